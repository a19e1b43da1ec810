// Antialiased lines: clipping in 16.16 fixed point and one drawing loop per pixel format.

#include "image/AALines.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "blit/Blit.h"
#include "blit/BlitTemplateFuncs.h"

namespace {

// One whole pixel in 16.16 fixed point: the upper 16 bits are the pixel, the lower 16 its
// fraction, so 2.5 is 163840.
constexpr int32_t kOne = 65536;

// The 32-bit blend: a = (colour alpha * weight + 255) >> 8; blue, green and red move toward the
// colour by ((c - d) * a + 255) / 256 (truncating toward zero); the result is opaque.
class CAALineBlend32 {
public:
    static Pixel32 GetBlendPixel(Pixel32 dest, Pixel32 color, unsigned int weight)
    {
        // Adding 255 lets full alpha at full weight reach exactly 255 ((65025 + 255) >> 8), while
        // weight 0 still gives 0 and leaves the three colour channels as they were.
        const int a = int((color.a * weight + 255) >> 8);
        auto channel = [a](int d, int c) { return uint8_t(d + ((c - d) * a + 255) / 256); };
        return Pixel32{channel(dest.b, color.b), channel(dest.g, color.g), channel(dest.r, color.r), 255};
    }
};

// Gives the shared 24-bit blend the interface CInnerDrawLine expects; the weight is the only
// coverage passed on.
class CAALineBlend24 {
public:
    static Pixel24 GetBlendPixel(Pixel24 dest, Pixel24 color, unsigned int weight)
    {
        return CGetPixelWithAlpha24To24::GetBlendPixel(dest, color, weight);
    }
};

class CAALineBlend16 {
public:
    static uint16_t GetBlendPixel(uint16_t dest, uint16_t color, unsigned int weight)
    {
        return CGetPixelWithAlpha16To16::GetBlendPixel(dest, color, weight);
    }
};

// The target's clipping rectangle in buffer pixels, limited to the buffer itself.
bool GetBufferClip(const CFrameInterface* frame, CRect* clip)
{
    frame->GetClippingRect(clip);
    // Subtracting the upper left offset turns frame coordinates into buffer ones: with an offset
    // of -100, a clip edge at 0 becomes 100. ToFixed shifts the line's ends the same way, so the
    // two stay comparable.
    clip->Offset(-frame->GetUpperLeftOffsetX(), -frame->GetUpperLeftOffsetY());
    // 16.16 coordinates hold pixel positions up to 32767.
    const int32_t width = frame->GetWidth() < 32767 ? int32_t(frame->GetWidth()) : 32767;
    const int32_t height = frame->GetHeight() < 32767 ? int32_t(frame->GetHeight()) : 32767;
    const CRect buffer(0, 0, width, height);
    // The result replaces the input rectangle; callers draw nothing when this is false.
    return clip->IntersectRect(clip, &buffer);
}

// Frame coordinate to 16.16 buffer coordinate; false for a value that is not a number.
bool ToFixed(float v, int32_t offset, int32_t* out)
{
    // Tested first because the limits below are comparisons, which a value that is not a number
    // would pass unchanged into the integer cast.
    if (std::isnan(v))
        return false;
    // For example 10.5 with an offset of -100 becomes 110.5 x 65536 = 7241728.
    float f = (v - float(offset)) * 65536.0f;
    // Far outside every target, and inside the 32-bit range the clipper works in.
    const float limit = 2.0e9f;
    // Infinite values are caught here as well, so the cast below stays within int32_t.
    if (f > limit)
        f = limit;
    if (f < -limit)
        f = -limit;
    *out = static_cast<int32_t>(f);
    return true;
}

// One drawing loop for every depth: TBlend mixes a single pixel and TPixel sets its type and size
// in the buffer.
template <class TBlend, class TPixel>
class CInnerDrawLine {
public:
    // Expects ends already clipped to the target, in 16.16 buffer coordinates. It walks the longer
    // axis a pixel at a time and shares the colour between the two pixels nearest the line on the
    // other axis.
    static void InnerDrawLine(CFrameInterface* frame, int32_t x1, int32_t y1, int32_t x2, int32_t y2, TPixel color)
    {
        unsigned char* buffer = frame->GetBuffer();
        const uint32_t* rows = frame->GetYTable();
        CRect clip;
        if (!buffer || !rows || !GetBufferClip(frame, &clip))
            return;
        auto plot = [&](int64_t column, int64_t row, unsigned int weight, bool test) {
            if (test && !(column >= clip.left && column < clip.right && row >= clip.top && row < clip.bottom))
                return;
            // The row table counts in pixels, not bytes, so row start and column are added before
            // scaling by the pixel size.
            unsigned char* p = buffer + (size_t(rows[row]) + size_t(column)) * sizeof(TPixel);
            TPixel d;
            // Copied bytewise because a pixel's address need not suit the alignment of its type.
            std::memcpy(&d, p, sizeof(TPixel));
            d = TBlend::GetBlendPixel(d, color, weight);
            std::memcpy(p, &d, sizeof(TPixel));
        };

        // 64 bits are needed for the slope: a difference of 100 pixels is 6553600, and multiplied
        // by 65536 it far exceeds 32 bits.
        int64_t dx = int64_t(x2) - x1;
        int64_t dy = int64_t(y2) - y1;
        const int64_t adx = dx < 0 ? -dx : dx;
        const int64_t ady = dy < 0 ? -dy : dy;
        // Following the longer axis keeps the slope at one pixel per step or less, so the line has
        // no gaps.
        if (adx < ady) {
            // Steep: one step per row, downwards.
            if (dy < 0) {
                std::swap(x1, x2);
                std::swap(y1, y2);
                // Only dx changes sign, as the steep branch uses dy from here on only through ady.
                dx = -dx;
            }
            // Change of column per row in 16.16: 10 columns over 40 rows give 16384, a quarter
            // pixel. ady cannot be 0 here, being greater than adx.
            int64_t step = dx * kOne / ady;
            if (std::llabs(step * (ady >> 16)) > adx)
                step += step < 0 ? 1 : -1;
            const int64_t extent = frame->GetWidth();
            // When both ends keep this margin, the test of each pixel is dropped. Whole-pixel
            // counting can carry the last step past the end by less than a pixel, hence the spare
            // column on each side: in a width of 640 an end lies at column 637 at most, may slip
            // to 638, and its right neighbour is 639, the last.
            const bool fast = x1 >= kOne && x2 >= kOne && (x1 >> 16) + 2 < extent && (x2 >> 16) + 2 < extent;
            int64_t m = x1;
            for (int64_t row = y1 >> 16; row <= (y2 >> 16); ++row, m += step) {
                // The top eight bits of the fraction. At column 2.25 (147456) w is 64, so column 2
                // gets weight 191 and column 3 gets 64; the two sum to 255.
                const unsigned int w = unsigned((m >> 8) & 0xFF);
                const int64_t column = m >> 16;
                plot(column, row, 255 - w, !fast);
                plot(column + 1, row, w, !fast);
            }
        } else {
            // Shallow (diagonals included): one step per column, rightwards.
            if (dx < 0) {
                std::swap(x1, x2);
                std::swap(y1, y2);
                dy = -dy;
            }
            // adx is 0 only when both ends coincide; the step is then 0 and the loop draws a
            // single column.
            int64_t step = adx ? dy * kOne / adx : 0;
            if (std::llabs(step * (adx >> 16)) > ady)
                step += step < 0 ? 1 : -1;
            const int64_t extent = frame->GetHeight();
            const bool fast = y1 >= kOne && y2 >= kOne && (y1 >> 16) + 2 < extent && (y2 >> 16) + 2 < extent;
            int64_t m = y1;
            for (int64_t column = x1 >> 16; column <= (x2 >> 16); ++column, m += step) {
                const unsigned int w = unsigned((m >> 8) & 0xFF);
                int64_t row = m >> 16;
                // The last step can go slightly beyond the end: x from 0.9 to 5.1 covers columns 0
                // to 5, five steps over 4.2 pixels. A line rising to the top edge could so reach
                // row -1.
                if (row < 0)
                    row = 0;
                plot(column, row, 255 - w, !fast);
                plot(column, row + 1, w, !fast);
            }
        }
    }
};

// Pixels here are palette indices, which cannot be mixed as numbers; the function below goes
// through their colours.
class CAALineBlend8 {
public:
    static uint8_t GetBlendPixel(uint8_t dest, uint8_t color, unsigned int weight)
    {
        return CGetPixelWithAlpha8To8::GetBlendPixel(dest, color, weight);
    }
};

}  // namespace

// Looks up the colours of both indices, mixes them channel by channel, and finds a palette index
// for the result through a table keyed by 15-bit colour.
unsigned char CGetPixelWithAlpha8To8::GetBlendPixel(unsigned char dest, unsigned char color, unsigned int weight)
{
    CPalette& inverse = CBlitType::InvGamePalette15;
    unsigned char* table = inverse.GetData();
    // The table needs an entry for each of the 32768 keys; without it the target pixel stays as it
    // is.
    if (!table || inverse.GetSize() < 32768)
        return dest;
    const int w = int(weight);
    // The weight is out of 256: from 100 toward 200, weight 128 gives 150 and weight 255 gives
    // 199.
    auto mix = [w](unsigned int d, unsigned int c) { return unsigned(int(d) + (int(c) - int(d)) * w / 256) & 255; };
    const unsigned int r = mix(CBlitType::GamePalettIndexRedComponent[dest], CBlitType::GamePalettIndexRedComponent[color]);
    const unsigned int g =
        mix(CBlitType::GamePalettIndexGreenComponent[dest], CBlitType::GamePalettIndexGreenComponent[color]);
    const unsigned int b =
        mix(CBlitType::GamePalettIndexBlueComponent[dest], CBlitType::GamePalettIndexBlueComponent[color]);
    // Five bits per channel, blue lowest, then green, then red; the mask keeps the key inside the
    // table.
    const unsigned int key = (CBlitType::RoundingTable8To5Bit[b] + CBlitType::RoundingTable8To5BitShift5[g] +
                              CBlitType::RoundingTable8To5BitShift10[r]) &
                             0x7FFF;
    unsigned int index = table[key];
    // An inverse table filled on demand holds 0 where nothing was looked up yet.
    CPalette* parent = inverse.GetParent();
    // Index 0 can also be a real answer; such a key is simply looked up again each time.
    if (index == 0 && inverse.GetOperation() == PaletteOperation_Inverse15OnDemand && parent && parent != &inverse) {
        // The search uses the full mixed colour, so the first colour to meet a key decides the
        // index for others that round to it.
        index = parent->GetColorIndex(r, g, b, 1, 255);
        table[key] = static_cast<unsigned char>(index);
    }
    return static_cast<unsigned char>(index);
}

void RenderAALine(CFrameInterface* frame, float x1, float y1, float x2, float y2, const CColor& color)
{
    // Marked before any of the checks, so even a line that is clipped away entirely counts as a
    // change.
    if (frame)
        frame->MarkChanged();
    if (!frame || (frame->GetFlags() & 0x6) || !frame->GetBuffer() || !frame->GetYTable())
        return;
    CRect clip;
    if (!GetBufferClip(frame, &clip))
        return;
    // Cannot overflow, since GetBufferClip limits edges to 32767, and 32767 x 65536 still fits
    // int32_t.
    const CRect fixedClip(clip.left * kOne, clip.top * kOne, clip.right * kOne, clip.bottom * kOne);
    const int32_t ox = frame->GetUpperLeftOffsetX();
    const int32_t oy = frame->GetUpperLeftOffsetY();
    int32_t fx1, fy1, fx2, fy2;
    // One coordinate that is not a number drops the whole line.
    if (!ToFixed(x1, ox, &fx1) || !ToFixed(y1, oy, &fy1) || !ToFixed(x2, ox, &fx2) || !ToFixed(y2, oy, &fy2))
        return;
    // Moves the ends in place, so the drawing loops receive the shortened line.
    if (!CFrameInterface::ClipLine(&fixedClip, &fx1, &fy1, &fx2, &fy2))
        return;
    switch (frame->GetBitDepth()) {
    // The 32-bit colour carries its alpha into the blend, so translucent lines work at this depth.
    case 32:
        CInnerDrawLine<CAALineBlend32, Pixel32>::InnerDrawLine(frame, fx1, fy1, fx2, fy2, color.m_Color32);
        break;
    case 24:
        CInnerDrawLine<CAALineBlend24, Pixel24>::InnerDrawLine(frame, fx1, fy1, fx2, fy2, color.m_Color24);
        break;
    case 16:
        CInnerDrawLine<CAALineBlend16, uint16_t>::InnerDrawLine(frame, fx1, fy1, fx2, fy2,
                                                                 static_cast<uint16_t>(color.GetColor16()));
        break;
    case 8: {
        CColor copy = color;
        const uint8_t index = static_cast<uint8_t>(copy.GetColor8());
        // Whole pixels only: the palette has no in-between colours to spare.
        const int32_t mask = ~int32_t(0xFFFF);
        // The mask drops each end's fraction, 163840 (2.5) becoming 131072 (2.0), so horizontal
        // and vertical lines give their second pixel weight 0.
        CInnerDrawLine<CAALineBlend8, uint8_t>::InnerDrawLine(frame, fx1 & mask, fy1 & mask, fx2 & mask, fy2 & mask,
                                                               index);
        break;
    }
    default:
        break;
    }
}

// Nothing to set up or release: the drawing code has no tables of its own.
void AALinesInit() {}

void AALinesFree() {}
