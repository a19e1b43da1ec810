// The blur renderer: the alpha-weighted stack blur against a direct convolution, its radius
// rounding and clamp, edge repetition, negative strides, the recursive road and the renderable.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "agg_pixfmt_rgba.h"
#include "agg_renderer_base.h"
#include "agg_blur.h"

#include "blit/BlurRenderer.h"
#include "FlagsFrame.h"
#include "image/Frame.h"
#include "blit/StackBlurRgba32.h"

namespace {

using Px = std::array<int, 4>;  // bytes B, G, R, A

// Rows are packed without padding, top row first, and a new image is all zero, that is,
// transparent black.
class CImage {
public:
    CImage(unsigned w, unsigned h) : m_W(w), m_H(h), m_Bytes(size_t(w) * h * 4, 0) {}

    static CImage Random(unsigned w, unsigned h, uint32_t seed)
    {
        CImage img(w, h);
        // A fixed seed gives the same pixels on every run, so a failing case can be repeated.
        std::mt19937 rng(seed);
        for (unsigned i = 0; i < w * h; ++i) {
            // A third of the pixels fully transparent (with stray colour bytes), the rest any alpha.
            const bool clear = rng() % 3 == 0;
            for (int c = 0; c < 3; ++c)
                img.m_Bytes[i * 4 + c] = uint8_t(rng());
            img.m_Bytes[i * 4 + 3] = clear ? 0 : uint8_t(rng());
        }
        return img;
    }

    Px At(unsigned x, unsigned y) const
    {
        const uint8_t* p = &m_Bytes[(size_t(y) * m_W + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    void Set(unsigned x, unsigned y, const Px& v)
    {
        for (int c = 0; c < 4; ++c)
            m_Bytes[(size_t(y) * m_W + x) * 4 + c] = uint8_t(v[c]);
    }
    unsigned W() const { return m_W; }
    unsigned H() const { return m_H; }
    uint8_t* Data() { return m_Bytes.data(); }
    int Stride() const { return int(m_W * 4); }
    bool operator==(const CImage& o) const { return m_W == o.m_W && m_H == o.m_H && m_Bytes == o.m_Bytes; }

private:
    unsigned m_W, m_H;
    std::vector<uint8_t> m_Bytes;
};

// The blur written as a plain convolution: each output pixel is the triangle-weighted
// (1, 2, ..., r + 1, ..., 2, 1) sum of its line's pixels, the line's ends repeated; colours
// are averaged with alpha as the weight, alpha over (r + 1)^2, everything truncated.
CImage ReferencePass(const CImage& in, unsigned r, bool rows)
{
    // Results go into a copy while all reads come from in; a pass done in place would feed pixels
    // already blurred into the windows that follow.
    CImage out = in;
    const unsigned len = rows ? in.W() : in.H();
    const unsigned lines = rows ? in.H() : in.W();
    for (unsigned line = 0; line < lines; ++line) {
        for (unsigned i = 0; i < len; ++i) {
            uint64_t sum[4] = {0, 0, 0, 0};
            for (int j = -int(r); j <= int(r); ++j) {
                int k = int(i) + j;
                k = k < 0 ? 0 : (k >= int(len) ? int(len) - 1 : k);
                const Px p = rows ? in.At(unsigned(k), line) : in.At(line, unsigned(k));
                // The weight is r + 1 at the centre and 1 at distance r, times the pixel's alpha.
                // For r = 1 the weights are 1, 2, 1, with the sum 4 = (r + 1)^2. A transparent
                // pixel gets weight 0, so its stray colour bytes never show.
                const uint64_t w = uint64_t(r + 1 - unsigned(std::abs(j))) * unsigned(p[3]);
                for (int c = 0; c < 3; ++c)
                    sum[c] += w * unsigned(p[c]);
                sum[3] += w;
            }
            // Alpha is divided by the full triangle sum, but the colours by the alpha-weighted
            // sum. Where that sum is 0 the whole window is transparent, and the colours stay 0
            // instead of dividing by zero.
            Px v{0, 0, 0, int(sum[3] / ((r + 1) * (r + 1)))};
            if (sum[3] != 0)
                for (int c = 0; c < 3; ++c)
                    v[c] = int(sum[c] / sum[3]);
            if (rows)
                out.Set(i, line, v);
            else
                out.Set(line, i, v);
        }
    }
    return out;
}

// Rows come first, then columns. Each pass truncates to whole bytes, so the order can change the
// result and must match the renderer's.
CImage ReferenceBlur(const CImage& in, unsigned r)
{
    return ReferencePass(ReferencePass(in, r, true), r, false);
}

::testing::AssertionResult SameImage(const CImage& got, const CImage& expect)
{
    // Walks the size of expect only, so both images must have the same dimensions. It stops at the
    // first differing pixel and reports its bytes as B, G, R, A.
    for (unsigned y = 0; y < expect.H(); ++y)
        for (unsigned x = 0; x < expect.W(); ++x)
            if (got.At(x, y) != expect.At(x, y)) {
                const Px g = got.At(x, y), e = expect.At(x, y);
                return ::testing::AssertionFailure() << "at " << x << "," << y << ": got " << g[0] << " " << g[1] << " "
                                                     << g[2] << " " << g[3] << ", expected " << e[0] << " " << e[1]
                                                     << " " << e[2] << " " << e[3];
            }
    return ::testing::AssertionSuccess();
}

TEST(BlurTest, StackBlurMatchesTheConvolution)
{
    struct Case {
        unsigned w, h;
        float radius;     // as the renderer is given it
        unsigned actual;  // the whole radius it blurs with (0: nothing)
    };
    // The radius is rounded to the nearest whole number, with halves going up: 2.49 blurs with 2
    // and 0.5 with 1. At 0.4 it becomes 0 and the image stays untouched. Larger values stop at
    // 254, so 1000 and 254 blur alike.
    const Case cases[] = {
        {13, 7, 1.0f, 1},  {13, 7, 2.49f, 2}, {13, 7, 3.0f, 3},    {13, 7, 0.5f, 1},  {13, 7, 0.4f, 0},
        {5, 3, 8.0f, 8},   // lines shorter than the radius repeat their last pixel
        {1, 4, 2.0f, 2},   {300, 3, 1000.0f, 254},                  {300, 3, 254.0f, 254},
    };
    uint32_t seed = 1;
    for (const Case& c : cases) {
        // The blur works in place, so the original is kept aside as input for the reference.
        const CImage original = CImage::Random(c.w, c.h, seed++);
        CImage img = original;
        BlurPixels32(img.Data(), c.w, c.h, img.Stride(), c.radius, 0);
        const CImage expect = c.actual ? ReferenceBlur(original, c.actual) : original;
        EXPECT_TRUE(SameImage(img, expect)) << c.w << "x" << c.h << " radius " << c.radius;
    }
}

// The pixels of an image as the stack blur's view.
struct CTestView {
    // Borrowed, not owned: the image must outlive the view.
    CImage* m_pImage;
    unsigned width() const { return m_pImage->W(); }
    unsigned height() const { return m_pImage->H(); }
    int stride() const { return m_pImage->Stride(); }
    uint8_t* pix_ptr(int x, int y) { return m_pImage->Data() + y * stride() + x * 4; }
};

TEST(BlurTest, SingleRedPixelKeepsItsColourAndSpreadsItsAlpha)
{
    CImage img(5, 5);
    img.Set(2, 2, {0, 0, 255, 255});
    CTestView view{&img};
    Kestrovar::stack_blur_rgba32 blur;
    blur.blur(view, 1, 0);  // rows only
    // The centre has weight 2 of 4, so its alpha is 255 * 2 / 4 = 127. Red stays 255 because the
    // transparent neighbours carry no weight in the colour average.
    EXPECT_EQ(img.At(2, 2), (Px{0, 0, 255, 127}));
    EXPECT_EQ(img.At(3, 2), (Px{0, 0, 255, 63}));  // 255 x 1 / 4
    EXPECT_EQ(img.At(1, 2), (Px{0, 0, 255, 63}));
    // Two pixels from the source is beyond radius 1, and the row above is untouched because a
    // radius of 0 skips the column pass.
    EXPECT_EQ(img.At(4, 2), (Px{0, 0, 0, 0}));
    EXPECT_EQ(img.At(2, 1), (Px{0, 0, 0, 0}));

    blur.blur(view, 0, 1);  // then columns
    // The column pass starts from the row results: 127 * 2 / 4 = 63 at the centre, 63 * 2 / 4 = 31
    // beside it, 127 / 4 = 31 below it and 63 / 4 = 15 on the diagonal.
    EXPECT_EQ(img.At(2, 2), (Px{0, 0, 255, 63}));
    EXPECT_EQ(img.At(3, 2), (Px{0, 0, 255, 31}));
    EXPECT_EQ(img.At(2, 3), (Px{0, 0, 255, 31}));
    EXPECT_EQ(img.At(3, 3), (Px{0, 0, 255, 15}));
    for (unsigned y = 0; y < 5; ++y) {
        for (unsigned x = 0; x < 5; ++x) {
            if (x == 0 || y == 0 || x == 4 || y == 4) {
                EXPECT_EQ(img.At(x, y), (Px{0, 0, 0, 0})) << x << "," << y;
            }
        }
    }
}

TEST(BlurTest, NegativeStrideRunsTheRowsUpwards)
{
    const CImage original = CImage::Random(9, 6, 77);
    CImage forward = original;
    BlurPixels32(forward.Data(), 9, 6, forward.Stride(), 2.0f, 0);

    // The same rows stored last first: the buffer starts with the bottom row.
    CImage flipped(9, 6);
    for (unsigned y = 0; y < 6; ++y)
        for (unsigned x = 0; x < 9; ++x)
            flipped.Set(x, 5 - y, original.At(x, y));
    // The pointer passed is still the start of the buffer, not the top row, which is stored last.
    // With a negative stride the function finds the top row by itself, so a caller must not move
    // the pointer there first.
    BlurPixels32(flipped.Data(), 9, 6, -flipped.Stride(), 2.0f, 0);
    for (unsigned y = 0; y < 6; ++y)
        for (unsigned x = 0; x < 9; ++x)
            ASSERT_EQ(flipped.At(x, 5 - y), forward.At(x, y)) << x << "," << y;
}

TEST(BlurTest, RecursiveRoadIsAggsRecursiveBlurInBothDirections)
{
    const CImage original = CImage::Random(17, 11, 5);
    CImage img = original;
    // The flag selects the recursive blur, and this road uses the radius as given: 3.5 is matched
    // below without rounding to a whole number.
    BlurPixels32(img.Data(), 17, 11, img.Stride(), 3.5f, CBlurRenderer::kRecursiveBlur);

    CImage expect = original;
    agg::rendering_buffer rows(expect.Data(), 17, 11, expect.Stride());
    agg::pixfmt_bgra32 pixf(rows);
    agg::recursive_blur<agg::rgba8, agg::recursive_blur_calc_rgba<double>> reference;
    reference.blur(pixf, 3.5);
    EXPECT_TRUE(SameImage(img, expect));
    // Guards against a blur that does nothing on both sides, which the comparison above would
    // accept.
    EXPECT_FALSE(img == original);
}

// A 32-bit (or other) drawing target over an image's pixels.
class CPixelsFrame : public CFlagsFrame {
public:
    CPixelsFrame(CImage* image, uint32_t depthFlag) : CFlagsFrame(depthFlag), m_pImage(image) {}
    unsigned char* GetBuffer() const override { return m_pImage->Data(); }
    unsigned int GetWidth() const override { return m_pImage->W(); }
    unsigned int GetHeight() const override { return m_pImage->H(); }
    // Counted in pixels, and equal to the width because the image rows have no padding.
    unsigned int GetScanWidth() const override { return m_pImage->W(); }

private:
    CImage* m_pImage;
};

TEST(BlurTest, RendererBlursThirtyTwoBitTargetsOnly)
{
    const CImage original = CImage::Random(12, 8, 9);
    {
        CImage img = original;
        CPixelsFrame target(&img, 0x100);
        CBlurRenderer blur(1.5f, 2);  // flags 2 (respect alpha) do not matter to the blur
        EXPECT_TRUE(blur.Render(&target));
        // The radius 1.5 rounds to 2.
        EXPECT_TRUE(SameImage(img, ReferenceBlur(original, 2)));
    }
    {
        CImage img = original;
        CPixelsFrame target(&img, 0x100);
        // A default renderer leaves the image alone yet still returns true: false stands for a
        // refused target, not for nothing to blur.
        CBlurRenderer none;
        EXPECT_TRUE(none.Render(&target));
        EXPECT_TRUE(img == original);
    }
    for (uint32_t depthFlag : {0x20u, 0x40u, 0x80u}) {
        // A 16-bit target of these pixels would be written past its end: refused.
        CImage img = original;
        CPixelsFrame target(&img, depthFlag);
        CBlurRenderer blur(3.0f, 0);
        // Starts with a non-empty rectangle so that the reset shows: a refused Render must leave
        // it empty.
        blur.m_BoundingRect = CRect(1, 2, 3, 4);
        EXPECT_FALSE(blur.Render(&target)) << depthFlag;
        EXPECT_EQ(blur.m_BoundingRect, CRect(0, 0, 0, 0));
        EXPECT_TRUE(img == original);
    }
}

TEST(BlurTest, RendersIntoAFrame)
{
    // A frame draws the renderable into itself; its hot spot plays no part.
    CFrame frame;
    frame.Initialize(7, 5, 32);
    frame.SetUpperLeftOffset(-3, 2);
    // Only pixel (3, 2) is given red and alpha. The rest must be zero after Initialize, or the
    // values expected below would not hold.
    unsigned char* red = frame.GetBuffer() + 2 * frame.GetScanWidthBytes() + 3 * 4;
    red[2] = 255;
    red[3] = 255;
    EXPECT_TRUE(frame.Render(CBlurRenderer(1.0f, 0)));
    auto at = [&](int x, int y) {
        const unsigned char* p = frame.GetBuffer() + y * frame.GetScanWidthBytes() + x * 4;
        return Px{p[0], p[1], p[2], p[3]};
    };
    // Both passes have run here, so the centre goes from 255 to 127 and then to 63. It stays at
    // (3, 2) despite the offset of (-3, 2).
    EXPECT_EQ(at(3, 2), (Px{0, 0, 255, 63}));
    EXPECT_EQ(at(4, 2), (Px{0, 0, 255, 31}));
    EXPECT_EQ(at(4, 3), (Px{0, 0, 255, 15}));
    EXPECT_EQ(at(5, 2), (Px{0, 0, 0, 0}));

    // The frame passes on the renderer's refusal of a 16-bit target.
    CFrame shallow;
    shallow.Initialize(7, 5, 16);
    EXPECT_FALSE(shallow.Render(CBlurRenderer(1.0f, 0)));
}

TEST(BlurTest, ClassRecord)
{
    CBlurRenderer blur(2.5f, 4);
    EXPECT_STREQ(blur.GetClassInfo()->GetClassName(), "CBlurRenderer");
    EXPECT_TRUE(blur.IsA(CRenderableObject::SGetClassInfo()));
    CBlurRenderer copy(blur);
    // The radius is kept as given, 2.5; rounding happens when blurring, not in the constructor.
    EXPECT_EQ(copy.m_Radius, 2.5f);
    EXPECT_EQ(copy.m_Flags, 4u);
}

}  // namespace
