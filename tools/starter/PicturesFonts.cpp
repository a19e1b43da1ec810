// Strips of the bitmap fonts: "Resources/Fonts/<name>" beside "<name>.FONT.TXT", found by the
// font through the frame list under the font file's name.
#include <algorithm>

#include "Pictures.h"
#include "text/Font.h"
#include "text/FontList.h"

namespace {

constexpr int kDigitCell = 20;
constexpr int kDigitHeight = 30;

// Gold digits with a dark rim and a soft drop shadow, each centred in a cell of the strip.
void DrawScoreDigits(CCanvas& canvas)
{
    CFont* face = FontList.GetObject("Heading");
    for (int digit = 0; digit < 10; ++digit) {
        // The digit in white on a scratch canvas, then measured.
        CCanvas glyph(60, 60, "digit");
        const char text[2] = {char('0' + digit), '\0'};
        glyph.Print(face, 30, 10, text, 1);
        int left = 60, right = -1, top = 60, bottom = -1;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
                if (glyph.Get(x, y).a > 0.0f) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        if (right < 0)
            continue;
        const int dx = digit * kDigitCell + (kDigitCell - (right - left + 1)) / 2 - left;
        const int dy = (kDigitHeight - (bottom - top + 1)) / 2 - top - 1;
        // Shadow and rim first (the glyph's coverage spread by a pixel), then the gold face.
        for (int y = top - 2; y <= bottom + 3; ++y)
            for (int x = left - 2; x <= right + 3; ++x) {
                float rim = 0.0f;
                for (int oy = -1; oy <= 1; ++oy)
                    for (int ox = -1; ox <= 1; ++ox)
                        rim = std::max(rim, glyph.Get(x + ox, y + oy).a);
                const float shadow = glyph.Get(x - 2, y - 2).a;
                canvas.Over(x + dx, y + dy, WithAlpha(Hex(0x000000), 0.45f * shadow));
                canvas.Over(x + dx, y + dy, WithAlpha(Hex(0x3A1A04), rim));
            }
        for (int y = top; y <= bottom; ++y) {
            const float t = float(y - top) / float(std::max(1, bottom - top));
            const CRgba gold = GradientAt({{0.0f, Hex(0xFFF4C2)}, {0.45f, Palette::Gold}, {1.0f, Hex(0xC7771E)}}, t);
            for (int x = left; x <= right; ++x) {
                const float coverage = glyph.Get(x, y).a;
                if (coverage > 0.0f)
                    canvas.Over(x + dx, y + dy, WithAlpha(gold, coverage));
            }
        }
    }
}

}  // namespace

std::vector<CPictureRecipe> FontPictures()
{
    return {
        {"Resources/Fonts/Score Digits", 10 * kDigitCell, kDigitHeight, CImageFileType::eTGA, &DrawScoreDigits,
         {{"Crop Color 0", "0"}, {"Blended With Black", "0"}}},
    };
}
