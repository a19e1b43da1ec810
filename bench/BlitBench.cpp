// The blit drivers against pixman on the same pixels: full-screen copies and conversions, alpha
// sprites over a full screen, and a compressed sprite through the run-length drivers. Each
// case reports megapixels per second ("MPix/s"); the pixman peer of a case has the same name
// with "Pixman" in place of "Engine".
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "blit/BlitNormal.h"
#include "blit/BlitNormalTo555.h"
#include "blit/BlitNormalWithGammaCorrection.h"
#include "blit/BlitNormalWrapAny.h"
#include "blit/BlitNormalWrapPow2.h"
#include "BlitTestFrame.h"
#include "blit/BlitTrans.h"
#include "image/BlitX.h"

namespace {

const int kScreenW = 800, kScreenH = 600, kSprite = 64;

// Straight (non-premultiplied) pixels in the engine's layout, and the same premultiplied for
// pixman's a8r8g8b8 (the same byte order on a little-endian machine).
struct CImage {
    int m_W = 0, m_H = 0;
    std::vector<uint32_t> m_Straight, m_Premultiplied;
};

// Soft-edged discs on a transparent ground: mostly fully transparent or fully opaque pixels,
// with translucent rims, like the game's sprites and overlays.
CImage MakeDiscs(int w, int h, int cell, uint32_t seed)
{
    CImage im;
    im.m_W = w;
    im.m_H = h;
    im.m_Straight.resize(size_t(w) * h);
    im.m_Premultiplied.resize(size_t(w) * h);
    std::mt19937 rng(seed);
    const float outer = float(cell) * 0.45f, inner = float(cell) * 0.3f;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = float(x % cell) - float(cell) / 2, dy = float(y % cell) - float(cell) / 2;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float a = d <= inner ? 1.0f : d >= outer ? 0.0f : (outer - d) / (outer - inner);
            const uint32_t alpha = uint32_t(a * 255.0f + 0.5f);
            const uint32_t r = rng() & 255, g = rng() & 255, b = rng() & 255;
            im.m_Straight[size_t(y) * w + x] = alpha << 24 | r << 16 | g << 8 | b;
            im.m_Premultiplied[size_t(y) * w + x] =
                alpha << 24 | (r * alpha / 255) << 16 | (g * alpha / 255) << 8 | (b * alpha / 255);
        }
    return im;
}

std::unique_ptr<CBlitTestFrame> Frame32(const CImage& im, bool premultiplied)
{
    std::unique_ptr<CBlitTestFrame> f(new CBlitTestFrame(32, unsigned(im.m_W), unsigned(im.m_H)));
    std::memcpy(f->Pixels(), (premultiplied ? im.m_Premultiplied : im.m_Straight).data(), size_t(im.m_W) * im.m_H * 4);
    return f;
}

std::unique_ptr<CBlitTestFrame> Screen(unsigned int depth)
{
    std::unique_ptr<CBlitTestFrame> f(new CBlitTestFrame(depth, kScreenW, kScreenH));
    std::mt19937 rng(9);
    f->FillRandom(rng);
    return f;
}

pixman_image_t* PixmanImage(CBlitTestFrame& f, pixman_format_code_t format)
{
    return pixman_image_create_bits(format, int(f.GetWidth()), int(f.GetHeight()),
                                    reinterpret_cast<uint32_t*>(f.Pixels()),
                                    int(f.GetScanWidth() * f.GetBytesPerPixel()));
}

void SetRate(benchmark::State& state, double pixelsPerIteration)
{
    state.counters["MPix/s"] =
        benchmark::Counter(pixelsPerIteration / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

// Blits a whole source frame through the engine, n times at spread positions.
void EngineBlit(benchmark::State& state, CBlitTestFrame& source, CBlitTestFrame& dest, CBlitType& mode,
                int positions)
{
    BlitFunction f = mode.GetBlitFunction(&source, &dest);
    const int w = int(source.GetWidth()), h = int(source.GetHeight());
    for (auto _ : state) {
        for (int i = 0; i < positions; ++i) {
            const int x = (i * 97) % (kScreenW - w + 1), y = (i * 53) % (kScreenH - h + 1);
            CRect sr(0, 0, w, h), dr(x, y, x + w, y + h);
            f(&source, &sr, &dest, &dr, &mode);
        }
        benchmark::ClobberMemory();
    }
    SetRate(state, double(w) * h * positions);
}

void PixmanBlit(benchmark::State& state, pixman_op_t op, pixman_image_t* source, pixman_image_t* dest, int w, int h,
                int positions)
{
    for (auto _ : state) {
        for (int i = 0; i < positions; ++i) {
            const int x = (i * 97) % (kScreenW - w + 1), y = (i * 53) % (kScreenH - h + 1);
            pixman_image_composite32(op, source, nullptr, dest, 0, 0, 0, 0, x, y, w, h);
        }
        benchmark::ClobberMemory();
    }
    SetRate(state, double(w) * h * positions);
}

struct CTables {
    CTables() { CBlitType::LoadAndSetGamePaletteFromBMP("GamePalette", "Palettes"); }
};
const CTables s_Tables;

// ---- Full-screen "Normal" 32-bit copy (pixman SRC) ----

void BM_Copy32_Engine(benchmark::State& state)
{
    std::unique_ptr<CBlitTestFrame> src = Frame32(MakeDiscs(kScreenW, kScreenH, 100, 1), false), dst = Screen(32);
    EngineBlit(state, *src, *dst, BlitNormal, 1);
}
void BM_Copy32_Pixman(benchmark::State& state)
{
    std::unique_ptr<CBlitTestFrame> src = Frame32(MakeDiscs(kScreenW, kScreenH, 100, 1), true), dst = Screen(32);
    pixman_image_t* s = PixmanImage(*src, PIXMAN_a8r8g8b8);
    pixman_image_t* d = PixmanImage(*dst, PIXMAN_a8r8g8b8);
    PixmanBlit(state, PIXMAN_OP_SRC, s, d, kScreenW, kScreenH, 1);
    pixman_image_unref(s);
    pixman_image_unref(d);
}

// ---- Full-screen "Transparent Mask" 32 on 32 with per-pixel alpha (pixman OVER) ----

void BM_AlphaScreen32_Engine(benchmark::State& state)
{
    std::unique_ptr<CBlitTestFrame> src = Frame32(MakeDiscs(kScreenW, kScreenH, 100, 2), false), dst = Screen(32);
    EngineBlit(state, *src, *dst, BlitTrans, 1);
}
void BM_AlphaScreen32_Pixman(benchmark::State& state)
{
    std::unique_ptr<CBlitTestFrame> src = Frame32(MakeDiscs(kScreenW, kScreenH, 100, 2), true), dst = Screen(32);
    pixman_image_t* s = PixmanImage(*src, PIXMAN_a8r8g8b8);
    pixman_image_t* d = PixmanImage(*dst, PIXMAN_a8r8g8b8);
    PixmanBlit(state, PIXMAN_OP_OVER, s, d, kScreenW, kScreenH, 1);
    pixman_image_unref(s);
    pixman_image_unref(d);
}

// ---- 64 x 64 "Transparent Mask" sprites, 32 on 32 (pixman OVER) ----

void BM_AlphaSprite32_Engine(benchmark::State& state)
{
    std::unique_ptr<CBlitTestFrame> src = Frame32(MakeDiscs(kSprite, kSprite, kSprite, 3), false), dst = Screen(32);
    EngineBlit(state, *src, *dst, BlitTrans, 100);
}
void BM_AlphaSprite32_Pixman(benchmark::State& state)
{
    std::unique_ptr<CBlitTestFrame> src = Frame32(MakeDiscs(kSprite, kSprite, kSprite, 3), true), dst = Screen(32);
    pixman_image_t* s = PixmanImage(*src, PIXMAN_a8r8g8b8);
    pixman_image_t* d = PixmanImage(*dst, PIXMAN_a8r8g8b8);
    PixmanBlit(state, PIXMAN_OP_OVER, s, d, kSprite, kSprite, 100);
    pixman_image_unref(s);
    pixman_image_unref(d);
}

// ---- Full-screen 32 to 16 conversion, "Normal" (pixman SRC to r5g6b5) ----

void BM_Convert32To16_Engine(benchmark::State& state)
{
    std::unique_ptr<CBlitTestFrame> src = Frame32(MakeDiscs(kScreenW, kScreenH, 100, 4), false), dst = Screen(16);
    EngineBlit(state, *src, *dst, BlitNormal, 1);
}
void BM_Convert32To16_Pixman(benchmark::State& state)
{
    std::unique_ptr<CBlitTestFrame> src = Frame32(MakeDiscs(kScreenW, kScreenH, 100, 4), false), dst = Screen(16);
    pixman_image_t* s = PixmanImage(*src, PIXMAN_x8r8g8b8);
    pixman_image_t* d = PixmanImage(*dst, PIXMAN_r5g6b5);
    PixmanBlit(state, PIXMAN_OP_SRC, s, d, kScreenW, kScreenH, 1);
    pixman_image_unref(s);
    pixman_image_unref(d);
}

// ---- A compressed 64 x 64 sprite with an alpha stream onto 16 bits, "Transparent Mask"
// (the run-length drivers); pixman draws the same sprite uncompressed with OVER. ----

std::vector<CBlitTestFrame::CLogicalPixel> Logical565(const CImage& im)
{
    std::vector<CBlitTestFrame::CLogicalPixel> out(im.m_Straight.size());
    for (size_t i = 0; i < out.size(); ++i) {
        const uint32_t v = im.m_Straight[i], a = v >> 24;
        // The compressor's split: alpha 0..5 transparent, above 250 opaque, translucent between.
        const uint32_t alpha = a <= 5 ? 0 : a > 250 ? 255 : a;
        out[i].m_Color = ((v >> 19) & 31) << 11 | ((v >> 10) & 63) << 5 | ((v >> 3) & 31);
        out[i].m_Alpha = alpha;
    }
    return out;
}

void BM_CompressedSprite16_Engine(benchmark::State& state)
{
    const CImage im = MakeDiscs(kSprite, kSprite, kSprite / 2, 5);
    std::unique_ptr<CBlitTestFrame> src(
        CBlitTestFrame::MakeRLEAlpha(16, kSprite, kSprite, Logical565(im), 8));
    std::unique_ptr<CBlitTestFrame> dst = Screen(16);
    EngineBlit(state, *src, *dst, BlitTrans, 100);
}
void BM_CompressedSprite16_Pixman(benchmark::State& state)
{
    std::unique_ptr<CBlitTestFrame> src = Frame32(MakeDiscs(kSprite, kSprite, kSprite / 2, 5), true), dst = Screen(16);
    pixman_image_t* s = PixmanImage(*src, PIXMAN_a8r8g8b8);
    pixman_image_t* d = PixmanImage(*dst, PIXMAN_r5g6b5);
    PixmanBlit(state, PIXMAN_OP_OVER, s, d, kSprite, kSprite, 100);
    pixman_image_unref(s);
    pixman_image_unref(d);
}


// ---- A 64 x 64 sprite turned 30 degrees and scaled 1.5 with bilinear filtering over 32 bits:
// the transformed blit's AGG road against pixman's bilinear transform (OVER), 100 sprites. ----

const float kTurnDegrees = 30.0f, kTurnScale = 1.5f;
const int kTurnBox = 132;  // the turned sprite's bounding square: ceil(96 x (cos 30 + sin 30))

int TurnX(int i) { return (i * 97) % (kScreenW - kTurnBox + 1) + kTurnBox / 2; }
int TurnY(int i) { return (i * 53) % (kScreenH - kTurnBox + 1) + kTurnBox / 2; }

void BM_RotatedSprite32_Engine(benchmark::State& state)
{
    std::unique_ptr<CBlitTestFrame> src = Frame32(MakeDiscs(kSprite, kSprite, kSprite, 6), false), dst = Screen(32);
    const bool filtering = g_RenderWithFiltering;
    g_RenderWithFiltering = true;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            CBlitXParams p(src.get(), float(TurnX(i)), float(TurnY(i)), kTurnDegrees, kTurnScale, kTurnScale,
                           CFrameInterface::WHITE, 0, kSprite / 2.0f, kSprite / 2.0f);
            p.Render(dst.get());
        }
        benchmark::ClobberMemory();
    }
    g_RenderWithFiltering = filtering;
    SetRate(state, double(kSprite) * kSprite * kTurnScale * kTurnScale * 100);
}
void BM_RotatedSprite32_Pixman(benchmark::State& state)
{
    std::unique_ptr<CBlitTestFrame> src = Frame32(MakeDiscs(kSprite, kSprite, kSprite, 6), true), dst = Screen(32);
    pixman_image_t* s = PixmanImage(*src, PIXMAN_a8r8g8b8);
    pixman_image_t* d = PixmanImage(*dst, PIXMAN_a8r8g8b8);
    // Destination box pixel (u, v) to source: about the box's centre, turned back, unscaled,
    // about the sprite's centre.
    const double a = double(kTurnDegrees) * 3.14159265358979 / 180.0, c = std::cos(a) / kTurnScale,
                 sn = std::sin(a) / kTurnScale, h = kTurnBox / 2.0, m = kSprite / 2.0;
    pixman_f_transform ft;
    pixman_f_transform_init_identity(&ft);
    ft.m[0][0] = c;
    ft.m[0][1] = sn;
    ft.m[0][2] = m - (c * h + sn * h);
    ft.m[1][0] = -sn;
    ft.m[1][1] = c;
    ft.m[1][2] = m - (-sn * h + c * h);
    pixman_transform t;
    pixman_transform_from_pixman_f_transform(&t, &ft);
    pixman_image_set_transform(s, &t);
    pixman_image_set_filter(s, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i)
            pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, d, 0, 0, 0, 0, TurnX(i) - kTurnBox / 2,
                                     TurnY(i) - kTurnBox / 2, kTurnBox, kTurnBox);
        benchmark::ClobberMemory();
    }
    pixman_image_unref(s);
    pixman_image_unref(d);
    SetRate(state, double(kSprite) * kSprite * kTurnScale * kTurnScale * 100);
}

// ---- Tiling, the screen's brightness and fades, and 555 displays ----

// One blit of a whole screen through the mode's function; before runs ahead of each (the screen
// sets a gamma amount right before its blit).
template <class TBefore>
void EngineScreenBlit(benchmark::State& state, CBlitTestFrame& source, const CRect& sourceRect,
                      CBlitTestFrame& dest, CBlitType& mode, TBefore before)
{
    BlitFunction f = mode.GetBlitFunction(&source, &dest);
    for (auto _ : state) {
        before();
        CRect sr = sourceRect, dr(0, 0, kScreenW, kScreenH);
        f(&source, &sr, &dest, &dr, &mode);
        benchmark::ClobberMemory();
    }
    SetRate(state, double(kScreenW) * kScreenH);
}
void NothingBefore() {}

std::unique_ptr<CBlitTestFrame> Random16(int w, int h)
{
    std::unique_ptr<CBlitTestFrame> f(new CBlitTestFrame(16, unsigned(w), unsigned(h)));
    std::mt19937 rng(12);
    f->FillRandom(rng);
    return f;
}

// A full screen filled from a 64 x 64 tile at 32 bits: BlitNormalWrap against pixman SRC with
// normal repeat.
void BM_Tile32_Engine(benchmark::State& state)
{
    std::unique_ptr<CBlitTestFrame> src = Frame32(MakeDiscs(64, 64, 32, 7), false), dst = Screen(32);
    EngineScreenBlit(state, *src, CRect(5, 9, 5 + kScreenW, 9 + kScreenH), *dst, BlitNormalWrap, NothingBefore);
}
void BM_Tile32_Pixman(benchmark::State& state)
{
    std::unique_ptr<CBlitTestFrame> src = Frame32(MakeDiscs(64, 64, 32, 7), true), dst = Screen(32);
    pixman_image_t* s = PixmanImage(*src, PIXMAN_a8r8g8b8);
    pixman_image_t* d = PixmanImage(*dst, PIXMAN_a8r8g8b8);
    pixman_image_set_repeat(s, PIXMAN_REPEAT_NORMAL);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 5, 9, 0, 0, 0, 0, kScreenW, kScreenH);
        benchmark::ClobberMemory();
    }
    SetRate(state, double(kScreenW) * kScreenH);
    pixman_image_unref(s);
    pixman_image_unref(d);
}

// A full screen tiled with a 30 x 20 alpha tile by BlitNormalWrapSlow (one "Transparent Mask"
// blit per piece) against pixman OVER with normal repeat.
void BM_TileAnySize32_Engine(benchmark::State& state)
{
    std::unique_ptr<CBlitTestFrame> src = Frame32(MakeDiscs(30, 20, 20, 8), false), dst = Screen(32);
    EngineScreenBlit(state, *src, CRect(0, 0, kScreenW, kScreenH), *dst, BlitNormalWrapSlow, NothingBefore);
}
void BM_TileAnySize32_Pixman(benchmark::State& state)
{
    std::unique_ptr<CBlitTestFrame> src = Frame32(MakeDiscs(30, 20, 20, 8), true), dst = Screen(32);
    pixman_image_t* s = PixmanImage(*src, PIXMAN_a8r8g8b8);
    pixman_image_t* d = PixmanImage(*dst, PIXMAN_a8r8g8b8);
    pixman_image_set_repeat(s, PIXMAN_REPEAT_NORMAL);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, d, 0, 0, 0, 0, 0, 0, kScreenW, kScreenH);
        benchmark::ClobberMemory();
    }
    SetRate(state, double(kScreenW) * kScreenH);
    pixman_image_unref(s);
    pixman_image_unref(d);
}

// The screen brightened by 64 into 32 bits, from 565 and from 32 bits: the brightening copy
// against pixman SRC followed by ADD of a solid grey.
void PixmanCopyThenAdd(benchmark::State& state, CBlitTestFrame& source, pixman_format_code_t format)
{
    std::unique_ptr<CBlitTestFrame> dst = Screen(32);
    pixman_image_t* s = PixmanImage(source, format);
    pixman_image_t* d = PixmanImage(*dst, PIXMAN_x8r8g8b8);
    const pixman_color_t grey = {64 * 257, 64 * 257, 64 * 257, 0};
    pixman_image_t* add = pixman_image_create_solid_fill(&grey);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, 0, 0, kScreenW, kScreenH);
        pixman_image_composite32(PIXMAN_OP_ADD, add, nullptr, d, 0, 0, 0, 0, 0, 0, kScreenW, kScreenH);
        benchmark::ClobberMemory();
    }
    SetRate(state, double(kScreenW) * kScreenH);
    pixman_image_unref(add);
    pixman_image_unref(s);
    pixman_image_unref(d);
}
void BrightenBy64() { BlitNormalWithIncreasedGammaCorrection.SetGammaCorrection(64); }

void BM_Brighten16To32_Engine(benchmark::State& state)
{
    std::unique_ptr<CBlitTestFrame> src = Random16(kScreenW, kScreenH), dst = Screen(32);
    EngineScreenBlit(state, *src, CRect(0, 0, kScreenW, kScreenH), *dst, BlitNormalWithIncreasedGammaCorrection,
                     BrightenBy64);
}
void BM_Brighten16To32_Pixman(benchmark::State& state)
{
    std::unique_ptr<CBlitTestFrame> src = Random16(kScreenW, kScreenH);
    PixmanCopyThenAdd(state, *src, PIXMAN_r5g6b5);
}
void BM_Brighten32To32_Engine(benchmark::State& state)
{
    std::unique_ptr<CBlitTestFrame> src = Screen(32), dst = Screen(32);
    EngineScreenBlit(state, *src, CRect(0, 0, kScreenW, kScreenH), *dst, BlitNormalWithIncreasedGammaCorrection,
                     BrightenBy64);
}
void BM_Brighten32To32_Pixman(benchmark::State& state)
{
    std::unique_ptr<CBlitTestFrame> src = Screen(32);
    PixmanCopyThenAdd(state, *src, PIXMAN_x8r8g8b8);
}

// The screen darkened by 64 (a fade), 32 to 32: against pixman SRC through a solid mask of
// alpha 191.
void BM_Darken32To32_Engine(benchmark::State& state)
{
    std::unique_ptr<CBlitTestFrame> src = Screen(32), dst = Screen(32);
    EngineScreenBlit(state, *src, CRect(0, 0, kScreenW, kScreenH), *dst, BlitNormalWithDecreasedGammaCorrection,
                     []() { BlitNormalWithDecreasedGammaCorrection.SetGammaCorrection(64); });
}
void BM_Darken32To32_Pixman(benchmark::State& state)
{
    std::unique_ptr<CBlitTestFrame> src = Screen(32), dst = Screen(32);
    pixman_image_t* s = PixmanImage(*src, PIXMAN_x8r8g8b8);
    pixman_image_t* d = PixmanImage(*dst, PIXMAN_x8r8g8b8);
    const pixman_color_t shade = {0, 0, 0, 191 * 257};
    pixman_image_t* mask = pixman_image_create_solid_fill(&shade);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, s, mask, d, 0, 0, 0, 0, 0, 0, kScreenW, kScreenH);
        benchmark::ClobberMemory();
    }
    SetRate(state, double(kScreenW) * kScreenH);
    pixman_image_unref(mask);
    pixman_image_unref(s);
    pixman_image_unref(d);
}

// A 565 screen copied to a 555 display: BlitNormalTo555 against pixman SRC into x1r5g5b5.
void BM_Convert16To555_Engine(benchmark::State& state)
{
    std::unique_ptr<CBlitTestFrame> src = Random16(kScreenW, kScreenH), dst = Screen(16);
    EngineScreenBlit(state, *src, CRect(0, 0, kScreenW, kScreenH), *dst, BlitNormalTo555, NothingBefore);
}
void BM_Convert16To555_Pixman(benchmark::State& state)
{
    std::unique_ptr<CBlitTestFrame> src = Random16(kScreenW, kScreenH), dst = Screen(16);
    pixman_image_t* s = PixmanImage(*src, PIXMAN_r5g6b5);
    pixman_image_t* d = PixmanImage(*dst, PIXMAN_x1r5g5b5);
    PixmanBlit(state, PIXMAN_OP_SRC, s, d, kScreenW, kScreenH, 1);
    pixman_image_unref(s);
    pixman_image_unref(d);
}

}  // namespace

BENCHMARK(BM_Copy32_Engine);
BENCHMARK(BM_Copy32_Pixman);
BENCHMARK(BM_AlphaScreen32_Engine);
BENCHMARK(BM_AlphaScreen32_Pixman);
BENCHMARK(BM_AlphaSprite32_Engine);
BENCHMARK(BM_AlphaSprite32_Pixman);
BENCHMARK(BM_Convert32To16_Engine);
BENCHMARK(BM_Convert32To16_Pixman);
BENCHMARK(BM_CompressedSprite16_Engine);
BENCHMARK(BM_CompressedSprite16_Pixman);
BENCHMARK(BM_RotatedSprite32_Engine);
BENCHMARK(BM_RotatedSprite32_Pixman);
BENCHMARK(BM_Tile32_Engine);
BENCHMARK(BM_Tile32_Pixman);
BENCHMARK(BM_TileAnySize32_Engine);
BENCHMARK(BM_TileAnySize32_Pixman);
BENCHMARK(BM_Brighten16To32_Engine);
BENCHMARK(BM_Brighten16To32_Pixman);
BENCHMARK(BM_Brighten32To32_Engine);
BENCHMARK(BM_Brighten32To32_Pixman);
BENCHMARK(BM_Darken32To32_Engine);
BENCHMARK(BM_Darken32To32_Pixman);
BENCHMARK(BM_Convert16To555_Engine);
BENCHMARK(BM_Convert16To555_Pixman);

BENCHMARK_MAIN();
