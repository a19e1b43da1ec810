// The grade badges of the catalog's ratings ("Rating A+" ... "Rating F"): a plate in the grade's
// colour with the letter and its plus or minus drawn in strokes.
#include <cmath>
#include <vector>

#include "Pictures.h"

namespace {

// Builds thirteen badge sequences, one for each grade from 0 to 12. Each recipe carries its own
// instantiation of the drawing template, which lays down a plate and then the letter and sign on
// top. Everything on the plate comes down to straight bars: letters combine bars and arcs, and an
// arc is itself a chain of short bars. The grade number alone picks letter, sign and colour, while
// the resource name is passed separately, so the two must be kept in step.
constexpr float kPi = 3.14159265f;
constexpr float kStroke = 2.0f;

// A bar of the stroke's width between two points.
void Bar(CCanvas& canvas, float x1, float y1, float x2, float y2, const CRgba& color)
{
    const float dx = x2 - x1, dy = y2 - y1;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Coinciding end points have no direction, and the division below would be by zero.
    if (length <= 0.0f)
        return;
    // The normal to the bar, scaled to half the stroke, so the bar straddles the line between its
    // points. A stem at x + 1 thus covers x to x + 2.
    const float nx = -dy / length * kStroke * 0.5f, ny = dx / length * kStroke * 0.5f;
    canvas.FillShape(PolygonShape({{x1 + nx, y1 + ny}, {x2 + nx, y2 + ny}, {x2 - nx, y2 - ny}, {x1 - nx, y1 - ny}}),
                     color);
}

// An arc of bars about the centre, from one angle to another (degrees, clockwise from the right).
void Arc(CCanvas& canvas, float cx, float cy, float rx, float ry, float from, float to, const CRgba& color)
{
    const int steps = 10;
    for (int i = 0; i < steps; ++i) {
        // Neighbouring bars share an end point, so the chain has no breaks. From -90 to 90 each
        // bar spans 18 degrees.
        const float a = (from + (to - from) * float(i) / steps) * kPi / 180.0f;
        const float b = (from + (to - from) * float(i + 1) / steps) * kPi / 180.0f;
        Bar(canvas, cx + rx * std::cos(a), cy + ry * std::sin(a), cx + rx * std::cos(b), cy + ry * std::sin(b), color);
    }
}

// The letter in a cell 9 wide and 12 high whose top-left is (x, y).
void Letter(CCanvas& canvas, char letter, float x, float y, const CRgba& color)
{
    const float w = 9.0f, h = 12.0f;
    switch (letter) {
    case 'A':
        Bar(canvas, x, y + h, x + w / 2, y, color);
        Bar(canvas, x + w / 2, y, x + w, y + h, color);
        Bar(canvas, x + 2.2f, y + 7.5f, x + w - 2.2f, y + 7.5f, color);
        break;
    case 'B':
        Bar(canvas, x + 1, y, x + 1, y + h, color);
        Bar(canvas, x + 1, y + 1, x + 5, y + 1, color);
        Bar(canvas, x + 1, y + 6, x + 5.5f, y + 6, color);
        Bar(canvas, x + 1, y + h - 1, x + 5.5f, y + h - 1, color);
        // Centre 3.5 and radius 2.5 run the bowl from y + 1 to y + 6, meeting the ends of the two
        // upper bars.
        Arc(canvas, x + 5, y + 3.5f, 3.0f, 2.5f, -90, 90, color);
        Arc(canvas, x + 5.5f, y + 8.5f, 3.2f, 2.5f, -90, 90, color);
        break;
    // Sweeps through the bottom, left and top, leaving 80 degrees open on the right.
    case 'C': Arc(canvas, x + w / 2, y + h / 2, w / 2 - 0.5f, h / 2 - 1, 40, 320, color); break;
    case 'D':
        Bar(canvas, x + 1, y, x + 1, y + h, color);
        Bar(canvas, x + 1, y + 1, x + 4, y + 1, color);
        Bar(canvas, x + 1, y + h - 1, x + 4, y + h - 1, color);
        Arc(canvas, x + 4, y + h / 2, w - 5, h / 2 - 1, -90, 90, color);
        break;
    default:  // 'F'
        Bar(canvas, x + 1, y, x + 1, y + h, color);
        Bar(canvas, x + 1, y + 1, x + w, y + 1, color);
        Bar(canvas, x + 1, y + 6, x + w - 2, y + 6, color);
        break;
    }
}

// Grade 0 to 12: "A+" down to "F".
template <int Grade>
void DrawRating(CCanvas& canvas)
{
    // The three tables are indexed together and need an entry for each grade: 5 gives 'B', '-' and
    // the green.
    static const char kLetters[] = "AAABBBCCCDDDF";
    static const char kSigns[] = "+ -+ -+ -+ - ";
    static const uint32_t kColours[] = {0x2FD0C8, 0x2FD0C8, 0x2FD0C8, 0x57C466, 0x57C466, 0x57C466, 0xF4C35A,
                                        0xF4C35A, 0xF4C35A, 0xE8734A, 0xE8734A, 0xE8734A, 0xD2364E};
    const float width = float(canvas.Width()), height = float(canvas.Height());
    canvas.FillShape(RoundedRectShape(0.5f, 0.5f, width - 0.5f, height - 0.5f, 4.0f), Palette::Ink);
    canvas.FillShape(RoundedRectShape(1.5f, 1.5f, width - 1.5f, height - 1.5f, 3.0f), Hex(kColours[Grade]));
    const bool sign = kSigns[Grade] != ' ';
    // On the 36 wide badge a signed letter starts at 8 and its sign ends at 27; a lone letter
    // spans 13.5 to 22.5.
    const float left = sign ? width / 2 - 10.0f : width / 2 - 4.5f;
    Letter(canvas, kLetters[Grade], left, 3.0f, Palette::Ink);
    if (kSigns[Grade] == '+')
        Bar(canvas, left + 15.0f, 5.0f, left + 15.0f, 13.0f, Palette::Ink);
    // Plus and minus share this horizontal bar; the plus has already drawn its upright.
    if (sign)
        Bar(canvas, left + 11.0f, 9.0f, left + 19.0f, 9.0f, Palette::Ink);
}

template <int Grade>
CSequenceRecipe RatingSequence(const char* name)
{
    return {std::string("Resources/Rating ") + name,
            {{"Badge", 36, 18, CImageFileType::eTGA, &DrawRating<Grade>, kTranslucentArt}},
            kTranslucentArt};
}

}  // namespace

std::vector<CSequenceRecipe> RatingSequences()
{
    return {RatingSequence<0>("A+"), RatingSequence<1>("A"),  RatingSequence<2>("A-"), RatingSequence<3>("B+"),
            RatingSequence<4>("B"),  RatingSequence<5>("B-"), RatingSequence<6>("C+"), RatingSequence<7>("C"),
            RatingSequence<8>("C-"), RatingSequence<9>("D+"), RatingSequence<10>("D"), RatingSequence<11>("D-"),
            RatingSequence<12>("F")};
}
