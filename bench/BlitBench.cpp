// The blit drivers against their peers on the same pixels: full-screen copies and conversions
// and alpha blits against pixman's fast paths, 32-bit alpha sprites onto 565 against SDL 1.2's
// per-pixel-alpha blit, the colour-keyed 565 sprites the game draws at 16 bits against SDL's
// colour-key blit (plain and RLE-accelerated), and a compressed sprite through the run-length
// drivers against SDL's RLE-accelerated per-pixel-alpha blit of the same sprite (a path the game
// does not take: its set-up turns run-length compression off), at 16 x 16, 64 x 64 and a full
// frame. Each case reports megapixels per second ("MPix/s"); the peer of a case has the same
// name with "Pixman", "SDL" or "SDLRLE" in place of "Engine". Before any timing every pair draws
// the same work once into equal destinations and the results are compared: the tolerance of
// each case is stated beside it (the peers round differently); a difference beyond it aborts
// the run.
//
// The 565 screen copy at 16 bits ("Widen565To32") runs a third contender, a plain loop
// ("CLoop"), and is checked against each one's own rounding rule (see there).
//
// Cases with no peer path for the format pair are not timed against a generic slow path: SDL
// and pixman have no run-length source with its own alpha stream other than SDL's RLE, which is
// used; no peer draws five-level 8-bit run-length frames or the overlay-and-alpha modes.
#include <benchmark/benchmark.h>
#include <pixman.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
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

// ---- Output checks ----

[[noreturn]] void Disagree(const char* which, const std::string& what)
{
    std::fprintf(stderr, "BlitBench: %s: the engine and its peer disagree: %s\n", which, what.c_str());
    std::abort();
}

// The largest difference of any colour channel between two 32-bit screens (blue, green, red;
// the fourth byte is not compared). With premultiply, the engine's straight pixels are first
// multiplied by their alpha as pixman's are.
int MaxColourDifference32(const CBlitTestFrame& engine, const CBlitTestFrame& peer, bool premultiply = false)
{
    int worst = 0;
    for (unsigned int y = 0; y < engine.GetHeight(); ++y)
        for (unsigned int x = 0; x < engine.GetWidth(); ++x) {
            const unsigned char* e = engine.Pixels() + (size_t(y) * engine.GetScanWidth() + x) * 4;
            const unsigned char* p = peer.Pixels() + (size_t(y) * peer.GetScanWidth() + x) * 4;
            for (int c = 0; c < 3; ++c) {
                const int ev = premultiply ? e[c] * e[3] / 255 : e[c];
                worst = std::max(worst, std::abs(ev - int(p[c])));
            }
        }
    return worst;
}

// The largest difference between two 565 (or 555) screens, in steps of any one field.
int MaxFieldDifference16(const CBlitTestFrame& engine, const CBlitTestFrame& peer, bool is555 = false)
{
    int worst = 0;
    for (unsigned int y = 0; y < engine.GetHeight(); ++y)
        for (unsigned int x = 0; x < engine.GetWidth(); ++x) {
            uint16_t e, p;
            std::memcpy(&e, engine.Pixels() + (size_t(y) * engine.GetScanWidth() + x) * 2, 2);
            std::memcpy(&p, peer.Pixels() + (size_t(y) * peer.GetScanWidth() + x) * 2, 2);
            const int shifts[3] = {0, 5, is555 ? 10 : 11};
            const int masks[3] = {31, is555 ? 31 : 63, 31};
            for (int f = 0; f < 3; ++f)
                worst = std::max(worst, std::abs(int((e >> shifts[f]) & masks[f]) - int((p >> shifts[f]) & masks[f])));
        }
    return worst;
}

void Check(const char* which, int difference, int tolerance)
{
    if (difference > tolerance)
        Disagree(which, "a difference of " + std::to_string(difference) + " where " + std::to_string(tolerance) +
                            " is allowed");
}

// ---- Drawing loops ----

// Where the i-th of n copies of a w x h source lands on the screen.
int SpotX(int i, int w) { return (i * 97) % (kScreenW - w + 1); }
int SpotY(int i, int h) { return (i * 53) % (kScreenH - h + 1); }

void EngineDraw(CBlitTestFrame& source, CBlitTestFrame& dest, CBlitType& mode, int positions)
{
    BlitFunction f = mode.GetBlitFunction(&source, &dest);
    const int w = int(source.GetWidth()), h = int(source.GetHeight());
    for (int i = 0; i < positions; ++i) {
        CRect sr(0, 0, w, h), dr(SpotX(i, w), SpotY(i, h), SpotX(i, w) + w, SpotY(i, h) + h);
        f(&source, &sr, &dest, &dr, &mode);
    }
}

void PixmanDraw(pixman_op_t op, pixman_image_t* source, pixman_image_t* dest, int w, int h, int positions)
{
    for (int i = 0; i < positions; ++i)
        pixman_image_composite32(op, source, nullptr, dest, 0, 0, 0, 0, SpotX(i, w), SpotY(i, h), w, h);
}

// Times draw, one call per iteration, at positions copies of w x h pixels.
void Time(benchmark::State& state, const std::function<void()>& draw, double pixels)
{
    for (auto _ : state) {
        draw();
        benchmark::ClobberMemory();
    }
    SetRate(state, pixels);
}

struct CTables {
    CTables() { CBlitType::LoadAndSetGamePaletteFromBMP("GamePalette", "Palettes"); }
};
const CTables s_Tables;

// ---- Pairs: the engine's draw and its peer's, checked once against each other ----

struct CCase {
    std::function<void()> m_Engine, m_Peer;
    // For the comparison, when the timed draws overlap (each blend over the last widens the
    // gap between two roundings): one copy each.
    std::function<void()> m_EngineOnce, m_PeerOnce;
    // The difference between the two results after one draw each from equal starts.
    std::function<int()> m_Compare;
    int m_Tolerance = 0;
    double m_Pixels = 0;
    std::vector<std::shared_ptr<CBlitTestFrame>> m_Frames;
    std::vector<std::shared_ptr<void>> m_Peers;  // pixman images and SDL surfaces
};
using CCaseMaker = std::function<std::shared_ptr<CCase>()>;

std::shared_ptr<CBlitTestFrame> Keep(CCase& c, std::unique_ptr<CBlitTestFrame> frame)
{
    c.m_Frames.emplace_back(std::move(frame));
    return c.m_Frames.back();
}

pixman_image_t* KeepPixman(CCase& c, pixman_image_t* image)
{
    c.m_Peers.emplace_back(image, [](void* p) { pixman_image_unref(static_cast<pixman_image_t*>(p)); });
    return image;
}

// Registers name_Engine (unless timeEngine is false: a second peer of a case already timed) and
// name_<peer>; the case is made, and its results compared, once.
void RegisterPair(const std::string& name, const std::string& peer, CCaseMaker make, bool timeEngine = true)
{
    auto made = std::make_shared<std::shared_ptr<CCase>>();
    auto get = [made, make, name]() -> CCase& {
        if (!*made) {
            *made = make();
            CCase& c = **made;
            (c.m_EngineOnce ? c.m_EngineOnce : c.m_Engine)();
            (c.m_PeerOnce ? c.m_PeerOnce : c.m_Peer)();
            const int difference = c.m_Compare();
            std::fprintf(stderr, "BlitBench: %s: largest difference %d (%d allowed)\n", name.c_str(), difference,
                         c.m_Tolerance);
            Check(name.c_str(), difference, c.m_Tolerance);
        }
        return **made;
    };
    if (timeEngine)
        benchmark::RegisterBenchmark((name + "_Engine").c_str(), [get](benchmark::State& state) {
            CCase& c = get();
            Time(state, c.m_Engine, c.m_Pixels);
        });
    benchmark::RegisterBenchmark((name + "_" + peer).c_str(), [get](benchmark::State& state) {
        CCase& c = get();
        Time(state, c.m_Peer, c.m_Pixels);
    });
}

// A source drawn n times over a screen by the engine's mode and by pixman's operator. pixman
// takes the premultiplied form of the source; premultiplyToCompare says whether the engine's
// result is premultiplied before the comparison (copies) or both are compared as they are
// (blends over an opaque screen, where pixman's premultiplied result is the straight colour).
std::shared_ptr<CCase> PixmanPair(const CImage& image, unsigned int destDepth, pixman_format_code_t sourceFormat,
                                  pixman_format_code_t destFormat, CBlitType& mode, pixman_op_t op, int positions,
                                  bool premultiplyToCompare, int tolerance)
{
    auto c = std::make_shared<CCase>();
    auto engineSource = Keep(*c, Frame32(image, false)), engineDest = Keep(*c, Screen(destDepth));
    auto peerSource = Keep(*c, Frame32(image, sourceFormat == PIXMAN_a8r8g8b8)), peerDest = Keep(*c, Screen(destDepth));
    pixman_image_t* s = KeepPixman(*c, PixmanImage(*peerSource, sourceFormat));
    pixman_image_t* d = KeepPixman(*c, PixmanImage(*peerDest, destFormat));
    CBlitType* m = &mode;
    c->m_Engine = [=] { EngineDraw(*engineSource, *engineDest, *m, positions); };
    c->m_Peer = [=] { PixmanDraw(op, s, d, image.m_W, image.m_H, positions); };
    c->m_EngineOnce = [=] { EngineDraw(*engineSource, *engineDest, *m, 1); };
    c->m_PeerOnce = [=] { PixmanDraw(op, s, d, image.m_W, image.m_H, 1); };
    c->m_Compare = [=] {
        return destDepth == 16 ? MaxFieldDifference16(*engineDest, *peerDest)
                               : MaxColourDifference32(*engineDest, *peerDest, premultiplyToCompare);
    };
    c->m_Tolerance = tolerance;
    c->m_Pixels = double(image.m_W) * image.m_H * positions;
    return c;
}

// Screens whose alpha byte is 255, as a displayed screen is: a blend's result is then the
// straight colour for both the engine and pixman.
std::unique_ptr<CBlitTestFrame> OpaqueScreen()
{
    std::unique_ptr<CBlitTestFrame> f = Screen(32);
    for (size_t i = 3; i < f->PixelBytes(); i += 4)
        f->Pixels()[i] = 255;
    return f;
}

void RegisterPixmanCases()
{
    // Full-screen "Normal" 32-bit copy against SRC: the same pixels (premultiplied to compare).
    RegisterPair("Copy32", "Pixman", [] {
        return PixmanPair(MakeDiscs(kScreenW, kScreenH, 100, 1), 32, PIXMAN_a8r8g8b8, PIXMAN_a8r8g8b8, BlitNormal,
                          PIXMAN_OP_SRC, 1, true, 0);
    });
    // "Transparent Mask" 32 on 32 with per-pixel alpha against OVER, a full screen and 100 sprites
    // of 64 x 64. The engine weighs by half the alpha over 128 and skips or copies near the ends
    // (below 4, from 251): up to 4 levels from pixman's exact blend, 1 more for its rounding.
    for (int sprite : {0, kSprite}) {
        const std::string name = sprite ? "AlphaSprite32" : "AlphaScreen32";
        RegisterPair(name, "Pixman", [sprite] {
            const CImage im = sprite ? MakeDiscs(sprite, sprite, sprite, 3) : MakeDiscs(kScreenW, kScreenH, 100, 2);
            std::shared_ptr<CCase> c = PixmanPair(im, 32, PIXMAN_a8r8g8b8, PIXMAN_a8r8g8b8, BlitTrans,
                                                  PIXMAN_OP_OVER, sprite ? 100 : 1, false, 5);
            // Opaque screens: the straight and the premultiplied colours are the same.
            std::unique_ptr<CBlitTestFrame> opaque = OpaqueScreen();
            std::memcpy(c->m_Frames[1]->Pixels(), opaque->Pixels(), opaque->PixelBytes());
            std::memcpy(c->m_Frames[3]->Pixels(), opaque->Pixels(), opaque->PixelBytes());
            return c;
        });
    }
    // Full-screen 32 to 565 conversion against SRC to r5g6b5: both truncate, the same pixels.
    RegisterPair("Convert32To16", "Pixman", [] {
        return PixmanPair(MakeDiscs(kScreenW, kScreenH, 100, 4), 16, PIXMAN_x8r8g8b8, PIXMAN_r5g6b5, BlitNormal,
                          PIXMAN_OP_SRC, 1, false, 0);
    });
}

// ---- 32-bit alpha and run-length sprites onto 565 against SDL 1.2 ----

// SDL surfaces over the frames' own pixels.
SDL_Surface* SdlSurface32(CBlitTestFrame& f)
{
    return SDL_CreateRGBSurfaceFrom(f.Pixels(), int(f.GetWidth()), int(f.GetHeight()), 32,
                                    int(f.GetScanWidth() * 4), 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
}

SDL_Surface* SdlSurface565(CBlitTestFrame& f)
{
    return SDL_CreateRGBSurfaceFrom(f.Pixels(), int(f.GetWidth()), int(f.GetHeight()), 16,
                                    int(f.GetScanWidth() * 2), 0xF800, 0x07E0, 0x001F, 0);
}

SDL_Surface* KeepSdl(CCase& c, SDL_Surface* surface)
{
    if (!surface)
        Disagree("SDL", "a surface could not be made");
    c.m_Peers.emplace_back(surface, [](void* p) { SDL_FreeSurface(static_cast<SDL_Surface*>(p)); });
    return surface;
}

void SdlDraw(SDL_Surface* source, SDL_Surface* dest, int positions)
{
    for (int i = 0; i < positions; ++i) {
        SDL_Rect at{Sint16(SpotX(i, source->w)), Sint16(SpotY(i, source->h)), 0, 0};
        SDL_BlitSurface(source, nullptr, dest, &at);
    }
}

// The compressor's split of a straight image into a 565 picture with alpha: alpha 0..5
// transparent, above 250 opaque, translucent between; colours truncated to their fields.
std::vector<CBlitTestFrame::CLogicalPixel> Logical565(const CImage& im)
{
    std::vector<CBlitTestFrame::CLogicalPixel> out(im.m_Straight.size());
    for (size_t i = 0; i < out.size(); ++i) {
        const uint32_t v = im.m_Straight[i], a = v >> 24;
        out[i].m_Color = ((v >> 19) & 31) << 11 | ((v >> 10) & 63) << 5 | ((v >> 3) & 31);
        out[i].m_Alpha = a <= 5 ? 0 : a > 250 ? 255 : a;
    }
    return out;
}

// The same picture as SDL's 32-bit source: each field widened to 8 bits (which SDL's own
// truncation to 565 gives back exactly) and the alpha of the split.
std::unique_ptr<CBlitTestFrame> Straight32Of(const std::vector<CBlitTestFrame::CLogicalPixel>& logical, int w, int h)
{
    std::unique_ptr<CBlitTestFrame> f(new CBlitTestFrame(32, unsigned(w), unsigned(h)));
    for (size_t i = 0; i < logical.size(); ++i) {
        const uint32_t c = logical[i].m_Color;
        const uint32_t v = logical[i].m_Alpha << 24 | GetRed_16_0To255(c) << 16 | GetGreen_16_0To255(c) << 8 |
                           GetBlue_16_0To255(c);
        std::memcpy(f->Pixels() + 4 * i, &v, 4);
    }
    return f;
}

// How many copies of a side x side sprite one iteration draws: about a screen's worth of
// pixels for the small ones, one for the full frame.
int CopiesOf(int side) { return side >= kScreenH ? 1 : side == 16 ? 1000 : 100; }

// Sprites of the three sizes: the full frame is the whole screen.
const int kSides[] = {16, kSprite, kScreenW};

std::string SizeName(int side) { return side == kScreenW ? "Screen" : std::to_string(side); }

CImage SpriteImage(int side, uint32_t seed)
{
    return side == kScreenW ? MakeDiscs(kScreenW, kScreenH, 100, seed) : MakeDiscs(side, side, side, seed);
}

// The engine's source drawn by "Transparent Mask" and SDL's by its blit with the given flags
// (per-pixel alpha, RLE-accelerated or not), the copies of one iteration onto 565 screens; the
// check compares one copy of each, in steps of a field.
std::shared_ptr<CCase> SdlPair(std::unique_ptr<CBlitTestFrame> engineFrame, std::unique_ptr<CBlitTestFrame> peerFrame,
                               Uint32 flags, int tolerance)
{
    auto c = std::make_shared<CCase>();
    auto engineSource = Keep(*c, std::move(engineFrame)), engineDest = Keep(*c, Screen(16));
    auto peerSource = Keep(*c, std::move(peerFrame)), peerDest = Keep(*c, Screen(16));
    SDL_Surface* s = KeepSdl(*c, SdlSurface32(*peerSource));
    SDL_Surface* d = KeepSdl(*c, SdlSurface565(*peerDest));
    SDL_SetAlpha(s, flags, SDL_ALPHA_OPAQUE);
    const int copies = CopiesOf(int(engineSource->GetHeight()));
    c->m_Engine = [=] { EngineDraw(*engineSource, *engineDest, BlitTrans, copies); };
    c->m_Peer = [=] { SdlDraw(s, d, copies); };
    c->m_EngineOnce = [=] { EngineDraw(*engineSource, *engineDest, BlitTrans, 1); };
    c->m_PeerOnce = [=] { SdlDraw(s, d, 1); };
    c->m_Compare = [=] { return MaxFieldDifference16(*engineDest, *peerDest); };
    c->m_Tolerance = tolerance;
    c->m_Pixels = double(engineSource->GetWidth()) * engineSource->GetHeight() * copies;
    return c;
}

// A sprite as the game has it at 16 bits without run-length compression: each pixel's colour
// in 565 where it is at least half opaque, colour 0 (transparent) elsewhere.
std::unique_ptr<CBlitTestFrame> ColorKeyed565(const CImage& im)
{
    std::unique_ptr<CBlitTestFrame> f(new CBlitTestFrame(16, unsigned(im.m_W), unsigned(im.m_H)));
    for (size_t i = 0; i < im.m_Straight.size(); ++i) {
        const uint32_t v = im.m_Straight[i];
        const uint16_t c =
            (v >> 24) >= 128 ? uint16_t(((v >> 19) & 31) << 11 | ((v >> 10) & 63) << 5 | ((v >> 3) & 31)) : 0;
        std::memcpy(f->Pixels() + 2 * i, &c, 2);
    }
    return f;
}

// The colour-keyed 565 sprite drawn by "Transparent Mask" and by SDL's colour-key blit of a copy
// of the same pixels, the copies of one iteration onto 565 screens; the results must be equal.
std::shared_ptr<CCase> ColorKeyPair(const CImage& im, bool rle)
{
    auto c = std::make_shared<CCase>();
    auto engineSource = Keep(*c, ColorKeyed565(im)), engineDest = Keep(*c, Screen(16));
    auto peerSource = Keep(*c, ColorKeyed565(im)), peerDest = Keep(*c, Screen(16));
    SDL_Surface* s = KeepSdl(*c, SdlSurface565(*peerSource));
    SDL_Surface* d = KeepSdl(*c, SdlSurface565(*peerDest));
    SDL_SetColorKey(s, SDL_SRCCOLORKEY | (rle ? SDL_RLEACCEL : 0), 0);
    const int copies = CopiesOf(im.m_H);
    c->m_Engine = [=] { EngineDraw(*engineSource, *engineDest, BlitTrans, copies); };
    c->m_Peer = [=] { SdlDraw(s, d, copies); };
    c->m_Compare = [=] {
        return std::memcmp(engineDest->Pixels(), peerDest->Pixels(), engineDest->PixelBytes()) == 0 ? 0 : 1;
    };
    c->m_Tolerance = 0;
    c->m_Pixels = double(im.m_W) * im.m_H * copies;
    return c;
}

void RegisterSdlCases()
{
    for (int side : kSides) {
        // A 32-bit sprite with per-pixel alpha onto 565 ("Transparent Mask", the blend through
        // 8-bit channels with rounding) against SDL's per-pixel-alpha blit, which blends in the
        // fields with alpha cut to 5 bits, green's 6 bits too: up to 3 steps of a field apart.
        RegisterPair("Alpha32On565_" + SizeName(side), "SDL", [side] {
            const CImage im = SpriteImage(side, 20 + uint32_t(side));
            return SdlPair(Frame32(im, false), Frame32(im, false), SDL_SRCALPHA, 3);
        });
        // The same kind of sprite compressed (565 runs with an alpha stream) through the
        // run-length drivers, against SDL's RLE-accelerated per-pixel-alpha blit of the same
        // picture. Opaque runs are copied by both; translucent pixels are blended in the fields
        // by both, green with 6 bits of alpha here and 5 in SDL: up to 3 steps apart. Not the
        // game's path: its set-up turns run-length compression of loaded images off, so at 16
        // bits it draws the colour-keyed sprites below; kept for the editor's and tools' frames.
        RegisterPair("RLEAlpha565NotGamePath_" + SizeName(side), "SDL", [side] {
            const CImage im = side == kScreenW ? MakeDiscs(kScreenW, kScreenH, 100, 5)
                                               : MakeDiscs(side, side, side >= kSprite ? side / 2 : side, 5);
            const std::vector<CBlitTestFrame::CLogicalPixel> logical = Logical565(im);
            return SdlPair(std::unique_ptr<CBlitTestFrame>(
                               CBlitTestFrame::MakeRLEAlpha(16, unsigned(im.m_W), unsigned(im.m_H), logical, 8)),
                           Straight32Of(logical, im.m_W, im.m_H), SDL_SRCALPHA | SDL_RLEACCEL, 3);
        });
        // What the game draws at 16 bits: with run-length compression off, a loaded sprite is
        // converted to a plain 565 frame without alpha, its transparent pixels colour 0, and
        // "Transparent Mask" skips colour 0. SDL draws the same 565 picture with colour 0 as its
        // key, without and with RLE acceleration (its best configuration for sprites drawn
        // again and again). Both copy the other pixels as they are: no difference allowed.
        for (const bool rle : {false, true})
            RegisterPair(
                "ColorKey565_" + SizeName(side), rle ? "SDLRLE" : "SDL",
                [side, rle] { return ColorKeyPair(SpriteImage(side, 40 + uint32_t(side)), rle); }, !rle);
    }
}

// ---- A turned and scaled sprite, tiling, the screen's brightness and fades, 555 displays ----

// A 64 x 64 sprite turned 30 degrees and scaled 1.5 with bilinear filtering over 32 bits:
// the transformed blit's AGG road against pixman's bilinear transform (OVER), 100 sprites.
const float kTurnDegrees = 30.0f, kTurnScale = 1.5f;
const int kTurnBox = 132;  // the turned sprite's bounding square: ceil(96 x (cos 30 + sin 30))

int TurnX(int i) { return (i * 97) % (kScreenW - kTurnBox + 1) + kTurnBox / 2; }
int TurnY(int i) { return (i * 53) % (kScreenH - kTurnBox + 1) + kTurnBox / 2; }

std::shared_ptr<CCase> RotatedCase()
{
    auto c = std::make_shared<CCase>();
    const CImage im = MakeDiscs(kSprite, kSprite, kSprite, 6);
    auto engineSource = Keep(*c, Frame32(im, false)), engineDest = Keep(*c, OpaqueScreen());
    auto peerSource = Keep(*c, Frame32(im, true)), peerDest = Keep(*c, OpaqueScreen());
    pixman_image_t* s = KeepPixman(*c, PixmanImage(*peerSource, PIXMAN_a8r8g8b8));
    pixman_image_t* d = KeepPixman(*c, PixmanImage(*peerDest, PIXMAN_a8r8g8b8));
    // Destination box pixel (u, v) to source: about the box's centre, turned back, unscaled,
    // about the sprite's centre.
    const double a = double(kTurnDegrees) * 3.14159265358979 / 180.0, cs = std::cos(a) / kTurnScale,
                 sn = std::sin(a) / kTurnScale, h = kTurnBox / 2.0, m = kSprite / 2.0;
    pixman_f_transform ft;
    pixman_f_transform_init_identity(&ft);
    ft.m[0][0] = cs;
    ft.m[0][1] = sn;
    ft.m[0][2] = m - (cs * h + sn * h);
    ft.m[1][0] = -sn;
    ft.m[1][1] = cs;
    ft.m[1][2] = m - (-sn * h + cs * h);
    pixman_transform t;
    pixman_transform_from_pixman_f_transform(&t, &ft);
    pixman_image_set_transform(s, &t);
    pixman_image_set_filter(s, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    c->m_Engine = [=] {
        const bool filtering = g_RenderWithFiltering;
        g_RenderWithFiltering = true;
        for (int i = 0; i < 100; ++i) {
            CBlitXParams p(engineSource.get(), float(TurnX(i)), float(TurnY(i)), kTurnDegrees, kTurnScale, kTurnScale,
                           CFrameInterface::WHITE, 0, kSprite / 2.0f, kSprite / 2.0f);
            p.Render(engineDest.get());
        }
        g_RenderWithFiltering = filtering;
    };
    c->m_Peer = [=] {
        for (int i = 0; i < 100; ++i)
            pixman_image_composite32(PIXMAN_OP_OVER, s, nullptr, d, 0, 0, 0, 0, TurnX(i) - kTurnBox / 2,
                                     TurnY(i) - kTurnBox / 2, kTurnBox, kTurnBox);
    };
    c->m_Compare = [=] { return MaxColourDifference32(*engineDest, *peerDest); };
    c->m_Pixels = double(kSprite) * kSprite * kTurnScale * kTurnScale * 100;
    return c;
}

// One blit of a whole screen through the mode's function; before runs ahead of each (the screen
// sets a gamma amount right before its blit).
std::function<void()> ScreenBlit(std::shared_ptr<CBlitTestFrame> source, CRect sourceRect,
                                 std::shared_ptr<CBlitTestFrame> dest, CBlitType* mode, std::function<void()> before)
{
    return [=] {
        if (before)
            before();
        BlitFunction f = mode->GetBlitFunction(source.get(), dest.get());
        CRect sr = sourceRect, dr(0, 0, kScreenW, kScreenH);
        f(source.get(), &sr, dest.get(), &dr, mode);
    };
}

std::unique_ptr<CBlitTestFrame> Random16(int w, int h)
{
    std::unique_ptr<CBlitTestFrame> f(new CBlitTestFrame(16, unsigned(w), unsigned(h)));
    std::mt19937 rng(12);
    f->FillRandom(rng);
    return f;
}

// A full screen filled from a tile by the engine's tiling mode and by pixman's normal repeat.
std::shared_ptr<CCase> TileCase(const CImage& tile, CBlitType* mode, pixman_op_t op, CRect sourceRect, int tolerance)
{
    auto c = std::make_shared<CCase>();
    auto engineSource = Keep(*c, Frame32(tile, false)), engineDest = Keep(*c, OpaqueScreen());
    auto peerSource = Keep(*c, Frame32(tile, true)), peerDest = Keep(*c, OpaqueScreen());
    pixman_image_t* s = KeepPixman(*c, PixmanImage(*peerSource, PIXMAN_a8r8g8b8));
    pixman_image_t* d = KeepPixman(*c, PixmanImage(*peerDest, PIXMAN_a8r8g8b8));
    pixman_image_set_repeat(s, PIXMAN_REPEAT_NORMAL);
    c->m_Engine = ScreenBlit(engineSource, sourceRect, engineDest, mode, nullptr);
    c->m_Peer = [=] {
        pixman_image_composite32(op, s, nullptr, d, sourceRect.left, sourceRect.top, 0, 0, 0, 0, kScreenW, kScreenH);
    };
    c->m_Compare = [=] { return MaxColourDifference32(*engineDest, *peerDest, op == PIXMAN_OP_SRC); };
    c->m_Tolerance = tolerance;
    c->m_Pixels = double(kScreenW) * kScreenH;
    return c;
}

// The screen brightened by 64 into 32 bits, from 565 or 32 bits: the brightening copy against
// pixman SRC followed by ADD of a solid grey. From 32 bits both add 64 and clamp: 1 level apart
// at most. From 565 the engine adds in the fields (64 >> 3 or 64 >> 2 steps) before widening,
// pixman after: 3 levels apart at most.
std::shared_ptr<CCase> BrightenCase(bool from565)
{
    auto c = std::make_shared<CCase>();
    std::shared_ptr<CBlitTestFrame> source = Keep(*c, from565 ? Random16(kScreenW, kScreenH) : OpaqueScreen());
    auto engineDest = Keep(*c, OpaqueScreen()), peerDest = Keep(*c, OpaqueScreen());
    pixman_image_t* s = KeepPixman(*c, PixmanImage(*source, from565 ? PIXMAN_r5g6b5 : PIXMAN_x8r8g8b8));
    pixman_image_t* d = KeepPixman(*c, PixmanImage(*peerDest, PIXMAN_x8r8g8b8));
    const pixman_color_t grey = {64 * 257, 64 * 257, 64 * 257, 0};
    pixman_image_t* add = KeepPixman(*c, pixman_image_create_solid_fill(&grey));
    c->m_Engine = ScreenBlit(source, CRect(0, 0, kScreenW, kScreenH), engineDest,
                             &BlitNormalWithIncreasedGammaCorrection,
                             [] { BlitNormalWithIncreasedGammaCorrection.SetGammaCorrection(64); });
    c->m_Peer = [=] {
        pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, 0, 0, kScreenW, kScreenH);
        pixman_image_composite32(PIXMAN_OP_ADD, add, nullptr, d, 0, 0, 0, 0, 0, 0, kScreenW, kScreenH);
    };
    c->m_Compare = [=] { return MaxColourDifference32(*engineDest, *peerDest); };
    c->m_Tolerance = from565 ? 3 : 1;
    c->m_Pixels = double(kScreenW) * kScreenH;
    return c;
}

// The screen darkened by 64 (a fade), 32 to 32: against pixman's fast paths for it, a SRC copy
// then OVER with black of alpha 64. The engine scales by 191 / 256 rounding down, pixman by
// 191 / 255 rounding to nearest: 2 levels apart at most.
std::shared_ptr<CCase> DarkenCase()
{
    auto c = std::make_shared<CCase>();
    auto source = Keep(*c, OpaqueScreen());
    auto engineDest = Keep(*c, OpaqueScreen()), peerDest = Keep(*c, OpaqueScreen());
    pixman_image_t* s = KeepPixman(*c, PixmanImage(*source, PIXMAN_x8r8g8b8));
    pixman_image_t* d = KeepPixman(*c, PixmanImage(*peerDest, PIXMAN_x8r8g8b8));
    const pixman_color_t shade = {0, 0, 0, 64 * 257};
    pixman_image_t* black = KeepPixman(*c, pixman_image_create_solid_fill(&shade));
    c->m_Engine = ScreenBlit(source, CRect(0, 0, kScreenW, kScreenH), engineDest,
                             &BlitNormalWithDecreasedGammaCorrection,
                             [] { BlitNormalWithDecreasedGammaCorrection.SetGammaCorrection(64); });
    c->m_Peer = [=] {
        pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, 0, 0, kScreenW, kScreenH);
        pixman_image_composite32(PIXMAN_OP_OVER, black, nullptr, d, 0, 0, 0, 0, 0, 0, kScreenW, kScreenH);
    };
    c->m_Compare = [=] { return MaxColourDifference32(*engineDest, *peerDest); };
    c->m_Tolerance = 2;
    c->m_Pixels = double(kScreenW) * kScreenH;
    return c;
}

// A 565 screen copied to a 555 display against pixman SRC into x1r5g5b5: both drop green's
// lowest bit, the same pixels.
std::shared_ptr<CCase> Convert555Case()
{
    auto c = std::make_shared<CCase>();
    std::shared_ptr<CBlitTestFrame> source = Keep(*c, Random16(kScreenW, kScreenH));
    auto engineDest = Keep(*c, Screen(16)), peerDest = Keep(*c, Screen(16));
    pixman_image_t* s = KeepPixman(*c, PixmanImage(*source, PIXMAN_r5g6b5));
    pixman_image_t* d = KeepPixman(*c, PixmanImage(*peerDest, PIXMAN_x1r5g5b5));
    c->m_Engine = ScreenBlit(source, CRect(0, 0, kScreenW, kScreenH), engineDest, &BlitNormalTo555, nullptr);
    c->m_Peer = [=] { pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, 0, 0, kScreenW, kScreenH); };
    c->m_Compare = [=] { return MaxFieldDifference16(*engineDest, *peerDest, true); };
    c->m_Pixels = double(kScreenW) * kScreenH;
    return c;
}

// ---- The game buffer onto the screen at 16 bits ----

// The 565 game buffer widened onto the 32-bit screen, as every frame at 16 bits copies it: the
// engine's "Normal" blit, pixman's SRC from r5g6b5 into a8r8g8b8 (into x8r8g8b8 it takes the
// same time; a8r8g8b8 writes the fourth byte 255 as the engine does) and a plain loop, each over
// a whole screen of random 565 pixels. The rules differ: the engine (and the loop, written with
// the engine's closed forms) rounds each field to nearest, x * 255 / 31 or x * 255 / 63; pixman
// repeats the field's top bits below it ((x << 3) | (x >> 2)), which falls up to one level
// lower. Before timing, the engine's screen must equal the loop's byte for byte, and pixman's
// the repetition rule's; the largest difference between the two rules is reported.
uint32_t Widen565Rounded(uint32_t v)
{
    const uint32_t r = ((v >> 11) * kExpand5Mul + kExpand5Add) >> kExpand5Shift;
    const uint32_t g = (((v >> 5) & 63) * kExpand6Mul + kExpand6Add) >> kExpand6Shift;
    const uint32_t b = ((v & 31) * kExpand5Mul + kExpand5Add) >> kExpand5Shift;
    return 0xFF000000u | r << 16 | g << 8 | b;
}

uint32_t Widen565Repeated(uint32_t v)
{
    const uint32_t r = v >> 11, g = (v >> 5) & 63, b = v & 31;
    return 0xFF000000u | (r << 3 | r >> 2) << 16 | (g << 2 | g >> 4) << 8 | (b << 3 | b >> 2);
}

// Every row of a 565 frame through widen into a 32-bit frame of the same size.
template <uint32_t (*Widen)(uint32_t)>
void WidenScreen(const CBlitTestFrame& source, CBlitTestFrame& dest)
{
    const unsigned int width = source.GetWidth(), height = source.GetHeight();
    const size_t sourceScan = source.GetScanWidth(), destScan = dest.GetScanWidth();
    const uint16_t* s = reinterpret_cast<const uint16_t*>(source.Pixels());
    uint32_t* d = reinterpret_cast<uint32_t*>(dest.Pixels());
    for (unsigned int y = 0; y < height; ++y, s += sourceScan, d += destScan)
        for (unsigned int x = 0; x < width; ++x)
            d[x] = Widen(s[x]);
}

bool SameScreen(const CBlitTestFrame& a, const CBlitTestFrame& b)
{
    return a.PixelBytes() == b.PixelBytes() && std::memcmp(a.Pixels(), b.Pixels(), a.PixelBytes()) == 0;
}

void RegisterWidenCases()
{
    struct CWiden {
        std::shared_ptr<CBlitTestFrame> m_Source, m_Engine, m_Pixman, m_Loop;
        std::shared_ptr<void> m_PixmanSource, m_PixmanDest;
    };
    const std::string name = "Widen565To32";
    auto made = std::make_shared<std::shared_ptr<CWiden>>();
    auto get = [made, name]() -> CWiden& {
        if (*made)
            return **made;
        auto w = std::make_shared<CWiden>();
        w->m_Source = Random16(kScreenW, kScreenH);
        w->m_Engine = Screen(32);
        w->m_Pixman = Screen(32);
        w->m_Loop = Screen(32);
        w->m_PixmanSource.reset(PixmanImage(*w->m_Source, PIXMAN_r5g6b5),
                                [](void* p) { pixman_image_unref(static_cast<pixman_image_t*>(p)); });
        w->m_PixmanDest.reset(PixmanImage(*w->m_Pixman, PIXMAN_a8r8g8b8),
                              [](void* p) { pixman_image_unref(static_cast<pixman_image_t*>(p)); });
        ScreenBlit(w->m_Source, CRect(0, 0, kScreenW, kScreenH), w->m_Engine, &BlitNormal, nullptr)();
        pixman_image_composite32(PIXMAN_OP_SRC, static_cast<pixman_image_t*>(w->m_PixmanSource.get()), nullptr,
                                 static_cast<pixman_image_t*>(w->m_PixmanDest.get()), 0, 0, 0, 0, 0, 0, kScreenW,
                                 kScreenH);
        WidenScreen<Widen565Rounded>(*w->m_Source, *w->m_Loop);
        if (!SameScreen(*w->m_Engine, *w->m_Loop))
            Disagree(name.c_str(), "the engine's screen is not the loop's (the rounded rule)");
        std::unique_ptr<CBlitTestFrame> repeated = Screen(32);
        WidenScreen<Widen565Repeated>(*w->m_Source, *repeated);
        if (!SameScreen(*w->m_Pixman, *repeated))
            Disagree(name.c_str(), "pixman's screen is not the repetition rule's");
        std::fprintf(stderr,
                     "BlitBench: %s: engine and loop equal (rounded rule), pixman equal to the repetition rule; "
                     "the two rules differ by up to %d\n",
                     name.c_str(), MaxColourDifference32(*w->m_Engine, *w->m_Pixman));
        *made = w;
        return *w;
    };
    const double pixels = double(kScreenW) * kScreenH;
    benchmark::RegisterBenchmark((name + "_Engine").c_str(), [get, pixels](benchmark::State& state) {
        CWiden& w = get();
        Time(state, ScreenBlit(w.m_Source, CRect(0, 0, kScreenW, kScreenH), w.m_Engine, &BlitNormal, nullptr), pixels);
    });
    benchmark::RegisterBenchmark((name + "_Pixman").c_str(), [get, pixels](benchmark::State& state) {
        CWiden& w = get();
        auto* s = static_cast<pixman_image_t*>(w.m_PixmanSource.get());
        auto* d = static_cast<pixman_image_t*>(w.m_PixmanDest.get());
        Time(
            state,
            [s, d] { pixman_image_composite32(PIXMAN_OP_SRC, s, nullptr, d, 0, 0, 0, 0, 0, 0, kScreenW, kScreenH); },
            pixels);
    });
    benchmark::RegisterBenchmark((name + "_CLoop").c_str(), [get, pixels](benchmark::State& state) {
        CWiden& w = get();
        Time(
            state, [&w] { WidenScreen<Widen565Rounded>(*w.m_Source, *w.m_Loop); }, pixels);
    });
}

void RegisterScreenCases()
{
    RegisterPair("RotatedSprite32", "Pixman", [] {
        std::shared_ptr<CCase> c = RotatedCase();
        // Two bilinear filters that place their samples alike but weigh and round their own way,
        // most apart where a disc's rim meets the screen: within 12 levels.
        c->m_Tolerance = 12;
        return c;
    });
    // A full screen from a 64 x 64 tile, copied (both exact) and a 30 x 20 alpha tile blended by
    // one "Transparent Mask" blit per piece (the half-alpha rule, as for sprites).
    RegisterPair("Tile32", "Pixman", [] {
        return TileCase(MakeDiscs(64, 64, 32, 7), &BlitNormalWrap, PIXMAN_OP_SRC, CRect(5, 9, 5 + kScreenW, 9 + kScreenH),
                        0);
    });
    RegisterPair("TileAnySize32", "Pixman", [] {
        return TileCase(MakeDiscs(30, 20, 20, 8), &BlitNormalWrapSlow, PIXMAN_OP_OVER, CRect(0, 0, kScreenW, kScreenH),
                        5);
    });
    RegisterPair("Brighten16To32", "Pixman", [] { return BrightenCase(true); });
    RegisterPair("Brighten32To32", "Pixman", [] { return BrightenCase(false); });
    RegisterPair("Darken32To32", "Pixman", DarkenCase);
    RegisterPair("Convert16To555", "Pixman", Convert555Case);
}

}  // namespace

int main(int argc, char** argv)
{
    RegisterPixmanCases();
    RegisterSdlCases();
    RegisterScreenCases();
    RegisterWidenCases();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
