// Pictures of the interface: the "!None" items, the list-box icons, the window textures (in
// "Interface/Textures", the list "User Interface Textures"), the theme's segmented frames in
// "Resources/Skins/Orbalith", the mouse cursor, the windows' other cursors, the loading spinner
// and the sound options icon.
#include <cmath>

#include "Pictures.h"

namespace {

// Tiles that wrap: opaque, power-of-two sizes, never run-length encoded.
const std::vector<COverride> kWrappingTile = {{"Run Length Encode", "0"}, {"Crop Color 0", "0"},
                                             {"Blended With Black", "0"}};

void DrawNothing(CCanvas& canvas)
{
    canvas.Fill(CRgba{0, 0, 0, 0});
}

// ---- List-box icons, 16 x 16 ----

void DrawFolderBack(CCanvas& canvas)
{
    // The folder's back with its tab.
    const Kestrovar::CShape2D back =
        PolygonShape({{1.5f, 3.5f}, {6.0f, 3.5f}, {7.5f, 5.0f}, {14.5f, 5.0f}, {14.5f, 13.5f}, {1.5f, 13.5f}});
    FillShapeWithGradient(canvas, back, 3.0f, 14.0f, {{0.0f, Hex(0xC98A2E)}, {1.0f, Hex(0x8A5416)}});
    canvas.StrokeShape(back, Hex(0x4A2A08, 0.9f), 1.0f);
}

void DrawFolderClosed(CCanvas& canvas)
{
    DrawFolderBack(canvas);
    const Kestrovar::CShape2D front = RoundedRectShape(1.5f, 6.5f, 14.5f, 13.5f, 1.0f);
    FillShapeWithGradient(canvas, front, 6.0f, 14.0f, {{0.0f, Hex(0xFFD77A)}, {1.0f, Hex(0xE09A32)}});
    canvas.StrokeShape(front, Hex(0x5A3309, 0.95f), 1.0f);
    canvas.Line(3.0f, 7.0f, 13.0f, 7.0f, Hex(0xFFF1C4, 0.8f));
}

void DrawFolderOpen(CCanvas& canvas)
{
    DrawFolderBack(canvas);
    // A sheet of paper standing in the open folder, and the front flap tipped forward.
    const Kestrovar::CShape2D paper = PolygonShape({{4.0f, 4.5f}, {13.0f, 4.5f}, {13.0f, 10.0f}, {4.0f, 10.0f}});
    canvas.FillShape(paper, Palette::Ice);
    const Kestrovar::CShape2D flap = PolygonShape({{3.5f, 8.0f}, {15.5f, 8.0f}, {13.5f, 13.5f}, {1.5f, 13.5f}});
    FillShapeWithGradient(canvas, flap, 8.0f, 14.0f, {{0.0f, Hex(0xFFE08C)}, {1.0f, Hex(0xE39B30)}});
    canvas.StrokeShape(flap, Hex(0x5A3309, 0.95f), 1.0f);
}

void DrawFile(CCanvas& canvas)
{
    const Kestrovar::CShape2D page =
        PolygonShape({{3.5f, 1.5f}, {10.0f, 1.5f}, {13.5f, 5.0f}, {13.5f, 14.5f}, {3.5f, 14.5f}});
    FillShapeWithGradient(canvas, page, 1.0f, 15.0f, {{0.0f, Hex(0xFFFFFF)}, {1.0f, Hex(0xC9D8EE)}});
    canvas.StrokeShape(page, Hex(0x26304F, 0.95f), 1.0f);
    const Kestrovar::CShape2D corner = PolygonShape({{10.0f, 1.5f}, {10.0f, 5.0f}, {13.5f, 5.0f}});
    canvas.FillShape(corner, Hex(0x9FB3D6));
    canvas.StrokeShape(corner, Hex(0x26304F, 0.9f), 1.0f);
    // Lines of text in the interface's accent (antialiased lines centre on whole pixels).
    for (int i = 0; i < 4; ++i) {
        const float y = 6.0f + float(i) * 2.0f;
        canvas.Line(5.0f, y, i == 3 ? 9.0f : 11.0f, y, WithAlpha(Palette::DeepTeal, 0.85f));
    }
}

// ---- Window textures: tiles that wrap seamlessly ----

// Brushed dark metal: noise stretched along x, periodic in both directions.
void DrawBrushed(CCanvas& canvas, const CRgba& dark, const CRgba& light)
{
    const int w = canvas.Width();
    const int h = canvas.Height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float streak = FractalNoise(float(x) / 16.0f, float(y) / 2.0f, canvas.Seed(), 3, w / 16, h / 2);
            const float grain = ValueNoise(float(x), float(y), canvas.Seed() + 17u, w, h);
            const float t = Clamp01(0.15f + 0.7f * streak + 0.15f * grain);
            canvas.Set(x, y, Mix(dark, light, t));
        }
}

void DrawWindowTexture(CCanvas& canvas)
{
    DrawBrushed(canvas, Hex(0x0A1030), Hex(0x1B2457));
}

void DrawInactiveWindowTexture(CCanvas& canvas)
{
    DrawBrushed(canvas, Hex(0x0E1120), Hex(0x1D2133));
}

// A title band: a lit top edge, a gradient body and a dark bottom edge, uniform along x.
void DrawTitleBand(CCanvas& canvas, const CRgba& top, const CRgba& bottom, const CRgba& edge)
{
    const int w = canvas.Width();
    const int h = canvas.Height();
    for (int y = 0; y < h; ++y) {
        CRgba row = Mix(top, bottom, float(y) / float(h - 1));
        if (y == 0)
            row = edge;
        else if (y == 1)
            row = Mix(row, edge, 0.35f);
        else if (y == h - 1)
            row = Scaled(bottom, 0.55f);
        for (int x = 0; x < w; ++x) {
            const float grain = ValueNoise(float(x) / 2.0f, float(y) / 2.0f, canvas.Seed(), w / 2, h / 2);
            canvas.Set(x, y, Scaled(row, 0.94f + 0.12f * grain));
        }
    }
}

void DrawWindowTitleTile(CCanvas& canvas)
{
    DrawTitleBand(canvas, Hex(0x1A6E86), Hex(0x16205A), Hex(0x8FF3EC));
}

void DrawInactiveWindowTitleTile(CCanvas& canvas)
{
    DrawTitleBand(canvas, Hex(0x2C3550), Hex(0x171B2E), Hex(0x6C7896));
}

// ---- The theme's segmented frames ----
// Corners fit inside the segment widths the theme record gives (20 for the panel, 12 for the
// buttons); the straight parts between them are uniform along their edge so that they tile.

void DrawPanel(CCanvas& canvas)
{
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    // A soft outer glow, then the glass body and its rim.
    {
        auto glow = NewLayer(canvas, "glow");
        glow->StrokeShape(RoundedRectShape(3.0f, 3.0f, w - 3.0f, h - 3.0f, 11.0f), WithAlpha(Palette::Teal, 0.55f), 3.0f);
        glow->Blur(3.0f);
        Composite(canvas, *glow, 0.8f, false);
    }
    // An opaque body: a page opened over the main menu hides the menu's buttons and panels.
    const Kestrovar::CShape2D body = RoundedRectShape(3.0f, 3.0f, w - 3.0f, h - 3.0f, 11.0f);
    canvas.FillShape(body, Hex(0x0A1034));
    // The top cap catches light; the bottom cap falls into shadow (inside the caps only).
    for (int y = 4; y < 18; ++y)
        for (int x = 0; x < canvas.Width(); ++x) {
            const CRgba c = canvas.Get(x, y);
            if (c.a > 0.5f)
                canvas.Over(x, y, WithAlpha(Palette::Indigo, 0.5f * (1.0f - float(y - 4) / 14.0f)));
        }
    canvas.StrokeShape(RoundedRectShape(3.5f, 3.5f, w - 3.5f, h - 3.5f, 10.5f), WithAlpha(Palette::Teal, 0.85f), 1.3f);
    canvas.StrokeShape(RoundedRectShape(5.5f, 5.5f, w - 5.5f, h - 5.5f, 8.5f), WithAlpha(Palette::Ice, 0.12f), 1.0f);
}

// The message board's box: as small as a box of one short line allows (its corners and edges
// are 4 pixels), an opaque body with the interface's rim on its outermost pixels, so that a
// text two pixels inside the box stays inside the rim.
void DrawBoardPanel(CCanvas& canvas)
{
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    canvas.FillShape(RoundedRectShape(0.0f, 0.0f, w, h, 3.5f), Hex(0x0A1034));
    canvas.StrokeShape(RoundedRectShape(0.5f, 0.5f, w - 0.5f, h - 0.5f, 3.0f), Palette::Teal, 1.0f);
}

void DrawButtonShape(CCanvas& canvas, const CRgba& topCap, const CRgba& body, const CRgba& bottomCap,
                     const CRgba& rim, float glow)
{
    const float w = float(canvas.Width());
    const float h = float(canvas.Height());
    if (glow > 0.0f) {
        auto halo = NewLayer(canvas, "halo");
        halo->StrokeShape(RoundedRectShape(2.5f, 2.5f, w - 2.5f, h - 2.5f, 8.5f), WithAlpha(rim, 0.9f), 2.5f);
        halo->Blur(2.5f);
        Composite(canvas, *halo, glow, false);
    }
    const Kestrovar::CShape2D shape = RoundedRectShape(2.5f, 2.5f, w - 2.5f, h - 2.5f, 8.5f);
    // The middle rows stay one colour so that a tall button tiles them without bands.
    const float capTop = 12.0f;
    const float capBottom = h - 12.0f;
    FillShapeWithGradient(canvas, shape, 2.0f, h - 2.0f,
                          {{0.0f, topCap},
                           {(capTop - 2.0f) / (h - 4.0f), body},
                           {(capBottom - 2.0f) / (h - 4.0f), body},
                           {1.0f, bottomCap}});
    canvas.StrokeShape(shape, rim, 1.2f);
    canvas.Line(8.0f, 4.0f, w - 8.0f, 4.0f, WithAlpha(Palette::Ice, 0.35f));
}

void DrawButton(CCanvas& canvas)
{
    DrawButtonShape(canvas, Hex(0x2C4A8C, 0.95f), Hex(0x1B2A62, 0.95f), Hex(0x111942, 0.95f),
                    WithAlpha(Hex(0x5FA8D8), 0.9f), 0.0f);
}

void DrawButtonHover(CCanvas& canvas)
{
    DrawButtonShape(canvas, Hex(0x2F7FA6, 0.97f), Hex(0x1D4C7E, 0.97f), Hex(0x132C5A, 0.97f), Palette::Teal, 0.7f);
}

void DrawButtonPressed(CCanvas& canvas)
{
    DrawButtonShape(canvas, Hex(0x0B1238, 0.97f), Hex(0x13225A, 0.97f), Hex(0x1C3A72, 0.97f),
                    WithAlpha(Palette::DeepTeal, 1.0f), 0.0f);
}

// ---- Mouse cursor: an arrow whose tip is pixel (0, 0), the hot spot ----

// The system cursor's arrow with its body in the two colours (top, bottom) at the opacity.
void DrawArrowIn(CCanvas& canvas, CRgba top, CRgba bottom, float opacity)
{
    const Kestrovar::CShape2D arrow = PolygonShape({{0.5f, 0.5f},
                                                    {0.5f, 13.0f},
                                                    {3.6f, 10.2f},
                                                    {6.0f, 15.3f},
                                                    {8.3f, 14.3f},
                                                    {6.0f, 9.4f},
                                                    {10.3f, 9.4f}});
    // A faint shadow to the lower right, the body, then a crisp dark outline.
    {
        auto shadow = NewLayer(canvas, "shadow");
        shadow->FillShape(PolygonShape({{1.5f, 1.5f}, {1.5f, 14.0f}, {4.6f, 11.2f}, {7.0f, 16.0f}, {9.3f, 15.0f},
                                        {7.0f, 10.4f}, {11.3f, 10.4f}}),
                          Hex(0x000000, 0.45f));
        shadow->Blur(1.0f);
        Composite(canvas, *shadow, 1.0f, false);
    }
    auto faded = [opacity](CRgba colour) {
        colour.a *= opacity;
        return colour;
    };
    FillShapeWithGradient(canvas, arrow, 0.0f, 15.0f, {{0.0f, faded(top)}, {1.0f, faded(bottom)}});
    canvas.StrokeShape(arrow, faded(Palette::Ink), 1.0f);
}

void DrawArrow(CCanvas& canvas) { DrawArrowIn(canvas, Hex(0xFFFFFF), Hex(0xCFE9F2), 1.0f); }
// The party menu's cursors: player 1 warm, player 2 teal, a mouse no player owns pale grey.
void DrawArrowPlayer1(CCanvas& canvas) { DrawArrowIn(canvas, Hex(0xFFD77A), Palette::Ember, 1.0f); }
void DrawArrowPlayer2(CCanvas& canvas) { DrawArrowIn(canvas, Hex(0xB8FFF6), Palette::Teal, 1.0f); }
void DrawArrowInactive(CCanvas& canvas) { DrawArrowIn(canvas, Palette::Steel, Palette::Slate, 0.6f); }

// ---- The windows' other cursors: 20 x 20, their hot spot in the middle ----

constexpr float kCursorCentre = 10.0f;

// An arrow head pointing along the angle (radians, 0 to the right, clockwise on screen) whose
// tip is the distance from the centre.
CFPoint Along(float angle, float distance)
{
    return CFPoint(kCursorCentre + std::cos(angle) * distance, kCursorCentre + std::sin(angle) * distance);
}

Kestrovar::CShape2D ArrowHead(float angle, float tip)
{
    const float side = angle + 2.6f;
    const float other = angle - 2.6f;
    const CFPoint point = Along(angle, tip);
    return PolygonShape({point,
                         {point.x + std::cos(side) * 5.5f, point.y + std::sin(side) * 5.5f},
                         {point.x + std::cos(other) * 5.5f, point.y + std::sin(other) * 5.5f}});
}

// Heads at each of the angles on shafts from the centre, in the fill colour with a dark outline.
void DrawCursorArrows(CCanvas& canvas, std::initializer_list<float> angles, const CRgba& fill)
{
    for (const float angle : angles) {
        const CFPoint end = Along(angle, 5.0f);
        canvas.Line(kCursorCentre, kCursorCentre, end.x, end.y, Palette::Ink);
    }
    for (const float angle : angles) {
        const Kestrovar::CShape2D head = ArrowHead(angle, 9.0f);
        canvas.FillShape(head, fill);
        canvas.StrokeShape(head, Palette::Ink, 1.0f);
    }
    canvas.FillShape(EllipseShape(kCursorCentre, kCursorCentre, 1.8f, 1.8f), fill);
}

constexpr float kPi = 3.14159265f;
const CRgba kIdleCursor = Hex(0xFFFFFF);
const CRgba kActiveCursor = Palette::Teal;

void DrawTextCursor(CCanvas& canvas)
{
    for (const float dx : {-0.5f, 0.5f})
        canvas.Line(10.0f + dx, 3.0f, 10.0f + dx, 17.0f, dx < 0.0f ? Palette::Ink : kIdleCursor);
    canvas.Line(7.0f, 2.5f, 13.0f, 2.5f, kIdleCursor);
    canvas.Line(7.0f, 17.5f, 13.0f, 17.5f, kIdleCursor);
}
void DrawSetXCursor(CCanvas& canvas) { DrawCursorArrows(canvas, {0.0f, kPi}, kIdleCursor); }
void DrawSetYCursor(CCanvas& canvas) { DrawCursorArrows(canvas, {-kPi / 2, kPi / 2}, kIdleCursor); }
void DrawSetXYCursor(CCanvas& canvas) { DrawCursorArrows(canvas, {0.0f, kPi / 2, kPi, -kPi / 2}, kIdleCursor); }
void DrawMovingCursor(CCanvas& canvas) { DrawCursorArrows(canvas, {0.0f, kPi / 2, kPi, -kPi / 2}, kActiveCursor); }
void DrawMovingXCursor(CCanvas& canvas) { DrawCursorArrows(canvas, {0.0f, kPi}, kActiveCursor); }
void DrawMovingYCursor(CCanvas& canvas) { DrawCursorArrows(canvas, {-kPi / 2, kPi / 2}, kActiveCursor); }
void DrawCanResizeCursor(CCanvas& canvas) { DrawCursorArrows(canvas, {kPi / 4, -3 * kPi / 4}, kIdleCursor); }
void DrawResizingCursor(CCanvas& canvas) { DrawCursorArrows(canvas, {kPi / 4, -3 * kPi / 4}, kActiveCursor); }
void DrawCanResizeOtherCursor(CCanvas& canvas) { DrawCursorArrows(canvas, {-kPi / 4, 3 * kPi / 4}, kIdleCursor); }
void DrawResizingOtherCursor(CCanvas& canvas) { DrawCursorArrows(canvas, {-kPi / 4, 3 * kPi / 4}, kActiveCursor); }
void DrawPageUpCursor(CCanvas& canvas) { DrawCursorArrows(canvas, {-kPi / 2}, kIdleCursor); }
void DrawPageDownCursor(CCanvas& canvas) { DrawCursorArrows(canvas, {kPi / 2}, kIdleCursor); }
void DrawPageLeftCursor(CCanvas& canvas) { DrawCursorArrows(canvas, {kPi}, kIdleCursor); }
void DrawPageRightCursor(CCanvas& canvas) { DrawCursorArrows(canvas, {0.0f}, kIdleCursor); }

// ---- The point editors' cursors: 16 x 16, their hot spot in the middle (8, 8) ----

// A plus of the colour over a dark outline, centred on (x, y), arms of the length.
void DrawPlus(CCanvas& canvas, float x, float y, float arm, const CRgba& colour)
{
    for (const float d : {-1.0f, 1.0f}) {
        canvas.Line(x - arm, y + d * 0.5f, x + arm, y + d * 0.5f, Palette::Ink);
        canvas.Line(x + d * 0.5f, y - arm, x + d * 0.5f, y + arm, Palette::Ink);
    }
    canvas.Line(x - arm + 0.5f, y, x + arm - 0.5f, y, colour);
    canvas.Line(x, y - arm + 0.5f, x, y + arm - 0.5f, colour);
}

// A fine cross hair with a small point box in its middle: a click puts a point there.
void DrawAddPointCursor(CCanvas& canvas)
{
    DrawPlus(canvas, 8.0f, 8.0f, 7.0f, kIdleCursor);
    canvas.FillShape(PolygonShape({{6.5f, 6.5f}, {9.5f, 6.5f}, {9.5f, 9.5f}, {6.5f, 9.5f}}), kActiveCursor);
    canvas.StrokeShape(PolygonShape({{6.5f, 6.5f}, {9.5f, 6.5f}, {9.5f, 9.5f}, {6.5f, 9.5f}}), Palette::Ink, 1.0f);
}

// A small outlined triangle up and to the right of a cross hair: the first click starts a new
// outline.
void DrawNewPolygonCursor(CCanvas& canvas)
{
    const Kestrovar::CShape2D outline = PolygonShape({{10.0f, 1.5f}, {14.5f, 6.5f}, {8.5f, 6.5f}});
    canvas.StrokeShape(outline, Palette::Ink, 2.0f);
    canvas.StrokeShape(outline, kActiveCursor, 1.0f);
    DrawPlus(canvas, 8.0f, 8.0f, 5.0f, kIdleCursor);
}

// A red cross: releasing here removes the dragged point.
void DrawDeleteCursor(CCanvas& canvas)
{
    const CRgba red = Hex(0xF03A3A);
    for (const float d : {-1.0f, 1.0f}) {
        canvas.Line(3.0f + d, 3.0f, 13.0f + d, 13.0f, Palette::Ink);
        canvas.Line(13.0f + d, 3.0f, 3.0f + d, 13.0f, Palette::Ink);
    }
    canvas.Line(3.0f, 3.0f, 13.0f, 13.0f, red);
    canvas.Line(13.0f, 3.0f, 3.0f, 13.0f, red);
    canvas.Line(3.5f, 3.0f, 13.5f, 13.0f, red);
    canvas.Line(12.5f, 3.0f, 2.5f, 13.0f, red);
}

// ---- The loading spinner: eight dots round a ring, the lit one moving on clockwise ----

template <int Frame>
void DrawSpinnerFrame(CCanvas& canvas)
{
    for (int dot = 0; dot < 8; ++dot) {
        const float angle = -kPi / 2 + float(dot) * kPi / 4;
        // The lit dot and a fading trail of the three before it.
        const int behind = (Frame - dot + 8) % 8;
        const float glow = behind < 4 ? 1.0f - 0.25f * float(behind) : 0.0f;
        const float cx = 20.0f + std::cos(angle) * 13.0f;
        const float cy = 20.0f + std::sin(angle) * 13.0f;
        canvas.FillShape(EllipseShape(cx, cy, 3.2f, 3.2f), Mix(WithAlpha(Palette::Slate, 0.8f), Palette::Teal, glow));
    }
}

// The sound options page's title icon: a loudspeaker sending out Waves + 1 arcs of sound.
template <int Waves>
void DrawSpeaker(CCanvas& canvas)
{
    const Kestrovar::CShape2D body =
        PolygonShape({{4.0f, 11.0f}, {9.0f, 11.0f}, {15.0f, 5.5f}, {15.0f, 22.5f}, {9.0f, 17.0f}, {4.0f, 17.0f}});
    FillShapeWithGradient(canvas, body, 5.0f, 23.0f, {{0.0f, Palette::Ice}, {1.0f, Palette::Steel}});
    canvas.StrokeShape(body, Palette::Ink, 1.0f);
    for (int wave = 0; wave <= Waves; ++wave) {
        const float radius = 4.0f + 3.5f * float(wave);
        const CRgba colour = WithAlpha(Palette::Teal, 1.0f - 0.22f * float(wave));
        // An arc of about 100 degrees around the cone's mouth, drawn as short segments.
        constexpr int kSegments = 10;
        for (int i = 0; i < kSegments; ++i) {
            const float a0 = -0.87f + 1.74f * float(i) / kSegments;
            const float a1 = -0.87f + 1.74f * float(i + 1) / kSegments;
            canvas.Line(15.5f + radius * std::cos(a0), 14.0f + radius * std::sin(a0), 15.5f + radius * std::cos(a1),
                        14.0f + radius * std::sin(a1), colour);
        }
    }
}

}  // namespace

std::vector<CPictureRecipe> InterfacePictures()
{
    using T = CImageFileType;
    return {
        // Item 0 of the frame list: one clear pixel.
        {"Resources/!None", 1, 1, T::eTGA, &DrawNothing, kTranslucentArt},
        // Icons of the list boxes' folder trees.
        {"Resources/Folder Open Icon", 16, 16, T::eTGA, &DrawFolderOpen, kTranslucentArt},
        {"Resources/Folder Closed Icon", 16, 16, T::eTGA, &DrawFolderClosed, kTranslucentArt},
        {"Resources/File Icon", 16, 16, T::eTGA, &DrawFile, kTranslucentArt},
        // Window backgrounds and title bars.
        {"Interface/Textures/Window Texture", 64, 64, T::eTGA, &DrawWindowTexture, kWrappingTile},
        {"Interface/Textures/Inactive Window Texture", 64, 64, T::eTGA, &DrawInactiveWindowTexture, kWrappingTile},
        {"Interface/Textures/Window Title Tile", 64, 32, T::eTGA, &DrawWindowTitleTile, kWrappingTile},
        {"Interface/Textures/Inactive Window Title Tile", 64, 32, T::eTGA, &DrawInactiveWindowTitleTile,
         kWrappingTile},
        // The "Orbalith" theme's borders.
        {"Resources/Skins/Orbalith/Panel", 64, 64, T::eTGA, &DrawPanel, kTranslucentArt},
        {"Resources/Skins/Orbalith/Button", 48, 32, T::eTGA, &DrawButton, kTranslucentArt},
        {"Resources/Skins/Orbalith/Button Hover", 48, 32, T::eTGA, &DrawButtonHover, kTranslucentArt},
        {"Resources/Skins/Orbalith/Button Pressed", 48, 32, T::eTGA, &DrawButtonPressed, kTranslucentArt},
        // The message board's theme.
        {"Resources/Skins/Riv-O-Zodeze/Panel", 16, 16, T::eTGA, &DrawBoardPanel, kTranslucentArt},
    };
}

namespace {

// A one-frame cursor sequence of size x size (20 unless told) with its hot spot in the middle.
CSequenceRecipe Cursor(const char* name, void (*draw)(CCanvas&), unsigned int size = 20)
{
    return {std::string("Resources/") + name,
            {{"Cursor", size, size, CImageFileType::eTGA, draw, kTranslucentArt}},
            {{"Blended With Black", "0"}, {"Crop Color 0", "0"}}};
}

}  // namespace

std::vector<CSequenceRecipe> InterfaceSequences()
{
    using T = CImageFileType;
    // Cursors keep their hot spot where it is drawn (the arrow's tip), not at the centre.
    const std::vector<COverride> cursor = {{"Center Hot Spot", "0"}, {"Blended With Black", "0"}, {"Crop Color 0", "0"}};
    return {
        // Item 0 of the sequence list: one clear frame.
        {"Resources/!None", {{"Blank", 1, 1, T::eTGA, &DrawNothing, kTranslucentArt}}, cursor},
        {"Resources/MouseCursor", {{"Arrow", 16, 16, T::eTGA, &DrawArrow, kTranslucentArt}}, cursor},
        {"Resources/MouseCursor P1", {{"Arrow", 16, 16, T::eTGA, &DrawArrowPlayer1, kTranslucentArt}}, cursor},
        {"Resources/MouseCursor P2", {{"Arrow", 16, 16, T::eTGA, &DrawArrowPlayer2, kTranslucentArt}}, cursor},
        {"Resources/MouseCursor P-Inactive", {{"Arrow", 16, 16, T::eTGA, &DrawArrowInactive, kTranslucentArt}}, cursor},
        // The windows' cursors, hot spot in the middle.
        Cursor("Text Cursor", &DrawTextCursor),
        Cursor("Set X Cursor", &DrawSetXCursor),
        Cursor("Set Y Cursor", &DrawSetYCursor),
        Cursor("Set XY Cursor", &DrawSetXYCursor),
        Cursor("Can Move Cursor", &DrawSetXYCursor),
        Cursor("Moving Cursor", &DrawMovingCursor),
        Cursor("Can Move X Cursor", &DrawSetXCursor),
        Cursor("Moving X Cursor", &DrawMovingXCursor),
        Cursor("Can Move Y Cursor", &DrawSetYCursor),
        Cursor("Moving Y Cursor", &DrawMovingYCursor),
        Cursor("Can Resize Cursor", &DrawCanResizeCursor),
        Cursor("Resizing Cursor", &DrawResizingCursor),
        Cursor("Can Resize Other Cursor", &DrawCanResizeOtherCursor),
        Cursor("Resizing Other Cursor", &DrawResizingOtherCursor),
        Cursor("Page Up Cursor", &DrawPageUpCursor),
        Cursor("Page Down Cursor", &DrawPageDownCursor),
        Cursor("Page Left Cursor", &DrawPageLeftCursor),
        Cursor("Page Right Cursor", &DrawPageRightCursor),
        // The polygon and shape editors' cursors.
        Cursor("Add Point", &DrawAddPointCursor, 16),
        Cursor("New Polygon", &DrawNewPolygonCursor, 16),
        Cursor("Delete", &DrawDeleteCursor, 16),
        // What loading shows below the splash's status line.
        {"Resources/Loading Spinner",
         AnimationFrames<8>(
             "Spinner", 40, 40, [](auto frame) { return &DrawSpinnerFrame<decltype(frame)::value>; }, kTranslucentArt),
         {{"Blended With Black", "0"}, {"Crop Color 0", "0"}}},
        // The sound options page's title icon, sending out one, two and three waves.
        {"Resources/MenuScreen_Button_Sound",
         AnimationFrames<3>(
             "Speaker", 28, 28, [](auto frame) { return &DrawSpeaker<decltype(frame)::value>; }, kTranslucentArt),
         {{"Frames Per Second", "3"}, {"Blended With Black", "0"}, {"Crop Color 0", "0"}}},
    };
}
