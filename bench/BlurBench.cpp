// Full-screen blur: the engine's alpha-weighted stack blur against AGG's own stack blur, both
// radius 8 over the same 800 x 600 32-bit picture, reported in pixels per second.
#include <benchmark/benchmark.h>

#include <cstdint>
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

void BM_EngineStackBlur(benchmark::State& state)
{
    std::vector<uint8_t> pixels = Picture();
    for (auto _ : state) {
        state.PauseTiming();
        pixels = Picture();
        state.ResumeTiming();
        BlurPixels32(pixels.data(), kWidth, kHeight, int(kWidth * 4), float(kRadius), 0);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_EngineStackBlur)->Unit(benchmark::kMillisecond);

void BM_AggStackBlur(benchmark::State& state)
{
    std::vector<uint8_t> pixels = Picture();
    agg::rendering_buffer rows(pixels.data(), kWidth, kHeight, int(kWidth * 4));
    agg::pixfmt_bgra32 pixf(rows);
    for (auto _ : state) {
        state.PauseTiming();
        pixels = Picture();
        state.ResumeTiming();
        agg::stack_blur_rgba32(pixf, kRadius, kRadius);
        benchmark::DoNotOptimize(pixels.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}
BENCHMARK(BM_AggStackBlur)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
