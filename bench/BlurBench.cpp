// Full-screen blur: the engine's alpha-weighted stack blur against AGG's own stack blur, both
// radius 8 over the same 800 x 600 32-bit picture, reported in pixels per second. The engine
// weighs each colour by its alpha; AGG's blur weighs every channel alike, so its peer blurs the
// premultiplied picture and divides the alpha out again (AGG's premultiply and demultiply), which
// is the same average. Before the timing both blur the picture once and are compared: alpha within
// 1 level, colour within 6 where the blurred alpha is 64 or more (below that AGG's 8-bit
// premultiplied colours keep too few steps for a close comparison); a difference beyond it
// aborts the run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "agg_pixfmt_rgba.h"
#include "agg_renderer_base.h"
#include "agg_blur.h"

#include "blit/BlurRenderer.h"

namespace {

constexpr unsigned kWidth = 800;
constexpr unsigned kHeight = 600;
constexpr unsigned kRadius = 8;

// A picture with every alpha, a fifth of it fully transparent; the same for every run.
const std::vector<uint8_t>& Picture()
{
    static const std::vector<uint8_t> s_Picture = [] {
        std::vector<uint8_t> bytes(size_t(kWidth) * kHeight * 4);
        std::mt19937 rng(1234);
        for (size_t i = 0; i < bytes.size(); i += 4) {
            bytes[i] = uint8_t(rng());
            bytes[i + 1] = uint8_t(rng());
            bytes[i + 2] = uint8_t(rng());
            bytes[i + 3] = rng() % 5 == 0 ? 0 : uint8_t(rng());
        }
        return bytes;
    }();
    return s_Picture;
}

void EngineBlur(std::vector<uint8_t>& pixels)
{
    BlurPixels32(pixels.data(), kWidth, kHeight, int(kWidth * 4), float(kRadius), 0);
}

void PeerBlur(std::vector<uint8_t>& pixels)
{
    agg::rendering_buffer rows(pixels.data(), kWidth, kHeight, int(kWidth * 4));
    agg::pixfmt_bgra32 pixf(rows);
    pixf.premultiply();
    agg::stack_blur_rgba32(pixf, kRadius, kRadius);
    pixf.demultiply();
}

void CheckAgainstPeer()
{
    static bool s_Checked = false;
    if (s_Checked)
        return;
    s_Checked = true;
    std::vector<uint8_t> engine = Picture(), peer = Picture();
    EngineBlur(engine);
    PeerBlur(peer);
    int alpha = 0, colour = 0;
    for (size_t i = 0; i < engine.size(); i += 4) {
        alpha = std::max(alpha, std::abs(int(engine[i + 3]) - int(peer[i + 3])));
        if (std::min(engine[i + 3], peer[i + 3]) >= 64)
            for (int c = 0; c < 3; ++c)
                colour = std::max(colour, std::abs(int(engine[i + c]) - int(peer[i + c])));
    }
    std::fprintf(stderr, "BlurBench: largest differences: alpha %d (1 allowed), colour %d (6 allowed)\n", alpha,
                 colour);
    if (alpha > 1 || colour > 6) {
        std::fprintf(stderr, "BlurBench: the engine and its peer disagree\n");
        std::abort();
    }
}

void BM_EngineStackBlur(benchmark::State& state)
{
    CheckAgainstPeer();
    std::vector<uint8_t> pixels = Picture();
    for (auto _ : state) {
        state.PauseTiming();
        pixels = Picture();
        state.ResumeTiming();
        EngineBlur(pixels);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_EngineStackBlur)->Unit(benchmark::kMillisecond);

void BM_AggStackBlur(benchmark::State& state)
{
    CheckAgainstPeer();
    std::vector<uint8_t> pixels = Picture();
    for (auto _ : state) {
        state.PauseTiming();
        pixels = Picture();
        state.ResumeTiming();
        PeerBlur(pixels);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_AggStackBlur)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
