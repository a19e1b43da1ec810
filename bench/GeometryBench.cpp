// Polygon collision at game load: each step 100 moving balls (octagons of radius 6) ask for
// their earliest hit among 300 bricks (40 x 20 rectangles in a 20 x 15 grid). The first loop
// builds every edge cache; the measured steps then allocate nothing. Reported beside it: the
// same pairs put through the integer bounds test alone, the share of the step that rejects
// far pairs.
//
// Shape drawing: a closed 200-coordinate curved shape (99 quadratic curves) filled, outlined
// (3 pixels) and texture-filled (a 64 x 64 tile) into an 800 x 600 32-bit frame by the engine's
// renderers, each beside AGG's stock pipeline (pixfmt_bgra32 with AGG's own scanline, outline
// and span renderers) drawing the same shape into a buffer of the same size. Both flatten the
// shape's curves at every draw, as the engine's renderers do. Before the timing each pair draws
// once onto the same background and the pictures are compared within the tolerance stated with
// the pair; a difference beyond it aborts the run. The collision queries have no peer: no
// library at hand answers moving-circle queries against polygons.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "geometry/Polygon2D.h"

#include "agg_image_accessors.h"
#include "agg_pixfmt_rgba.h"
#include "agg_rasterizer_outline_aa.h"
#include "agg_rasterizer_scanline_aa.h"
#include "agg_renderer_base.h"
#include "agg_renderer_outline_aa.h"
#include "agg_renderer_scanline.h"
#include "agg_scanline_p.h"
#include "agg_scanline_u.h"
#include "agg_span_allocator.h"
#include "agg_span_pattern_rgba.h"

#include "image/Frame.h"
#include "geometry/Shape2D.h"
#include "geometry/ShapeOutlineRenderer.h"
#include "geometry/TexturedShapeRenderer.h"

namespace {

constexpr int kBallCount = 100;
constexpr int kBrickColumns = 20;
constexpr int kBrickRows = 15;

struct CBall {
    CFPoint m_Position;
    CCollideInputs m_Inputs;
};

struct CScene {
    CPolygon2D m_BallShape;
    CPolygon2D m_BrickShape;
    std::vector<CFPoint> m_Bricks;
    std::vector<CBall> m_Balls;

    CScene()
    {
        for (int i = 0; i <= 8; ++i) {
            float a = float(i % 8) * 6.2831855f / 8.0f;
            m_BallShape.AddPoint(6.0f * std::cos(a), 6.0f * std::sin(a), CPolygon2D::kNone);
        }
        for (CFPoint p : {CFPoint(0, 0), CFPoint(40, 0), CFPoint(40, 20), CFPoint(0, 20), CFPoint(0, 0)})
            m_BrickShape.AddPoint(p.x, p.y, CPolygon2D::kNone);
        for (int row = 0; row < kBrickRows; ++row)
            for (int column = 0; column < kBrickColumns; ++column)
                m_Bricks.push_back(CFPoint(float(column) * 40.0f, 40.0f + float(row) * 24.0f));

        // Balls scattered over the field, each moving about 5 pixels a step.
        std::mt19937 random(12345);
        std::uniform_real_distribution<float> x(0.0f, 800.0f), y(0.0f, 480.0f), angle(0.0f, 6.2831855f);
        for (int i = 0; i < kBallCount; ++i) {
            CBall ball;
            ball.m_Position = CFPoint(x(random), y(random));
            float a = angle(random);
            CFPoint move(5.0f * std::cos(a), 5.0f * std::sin(a));
            ball.m_Inputs.CalcNormalAndLength(&move);
            m_Balls.push_back(ball);
        }
    }

    // One simulation step's queries; answers how many balls hit something.
    int Step() const
    {
        int hits = 0;
        for (const CBall& ball : m_Balls) {
            CCollideOutputs result;
            bool hit = false;
            for (const CFPoint& brick : m_Bricks)
                hit |= m_BallShape.Collide(&ball.m_Position, &m_BrickShape, &brick, &ball.m_Inputs, &result);
            hits += hit ? 1 : 0;
        }
        return hits;
    }

    int BoundsOnly() const
    {
        int touching = 0;
        for (const CBall& ball : m_Balls)
            for (const CFPoint& brick : m_Bricks)
                touching += m_BallShape.BoundsTouching(&ball.m_Position, &m_BrickShape, &brick,
                                                       &ball.m_Inputs.m_Move, 1);
        return touching;
    }
};

void BM_CollideBallsAgainstBricks(benchmark::State& state)
{
    CScene scene;
    scene.Step();   // builds the edge caches
    int hits = 0;
    for (auto _ : state) {
        hits = scene.Step();
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits_per_step"] = hits;
    state.counters["pairs_per_s"] =
        benchmark::Counter(double(kBallCount) * kBrickColumns * kBrickRows, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CollideBallsAgainstBricks);

void BM_BoundsTestOnly(benchmark::State& state)
{
    CScene scene;
    int touching = 0;
    for (auto _ : state) {
        touching = scene.BoundsOnly();
        benchmark::DoNotOptimize(touching);
    }
    state.counters["pairs_touching"] = touching;
}
BENCHMARK(BM_BoundsTestOnly);

// ---- Shape drawing ----

constexpr unsigned kFrameWidth = 800;
constexpr unsigned kFrameHeight = 600;
constexpr unsigned kTileSize = 64;

// A wavy ring around the middle of the frame: one move, 99 quadratic curves, a closing line.
Kestrovar::CShape2D MakeCurvedShape()
{
    Kestrovar::CShape2D shape(Kestrovar::CShape2D::kNonZero, 200);
    const int curves = 99;
    auto at = [](float t, float radius) {
        const float a = t * 6.2831855f;
        return CFPoint(400.0f + radius * std::cos(a), 300.0f + radius * std::sin(a));
    };
    shape.MoveTo(at(0.0f, 250.0f));
    for (int i = 0; i < curves; ++i) {
        const float t = float(i) / curves;
        const float next = float(i + 1) / curves;
        shape.CubicCurveTo(at((t + next) * 0.5f, i % 2 ? 300.0f : 200.0f), at(next, 250.0f));
    }
    shape.Close();
    return shape;
}

struct CShapeScene {
    Kestrovar::CShape2D m_Shape = MakeCurvedShape();
    CFrame m_Frame;
    CFrame m_Tile;
    std::vector<agg::int8u> m_PeerPixels;
    std::vector<agg::int8u> m_PeerTile;
    agg::rendering_buffer m_PeerBuffer;
    agg::rendering_buffer m_PeerTileBuffer;
    agg::path_storage m_Path;

    CShapeScene()
        : m_PeerPixels(size_t(kFrameWidth) * kFrameHeight * 4, 0), m_PeerTile(size_t(kTileSize) * kTileSize * 4, 0)
    {
        m_Frame.Initialize(kFrameWidth, kFrameHeight, 32);
        m_Frame.Fill(CColor(20, 30, 40, 255));
        m_Tile.Initialize(kTileSize, kTileSize, 32);
        for (unsigned y = 0; y < kTileSize; ++y) {
            for (unsigned x = 0; x < kTileSize; ++x) {
                agg::int8u* p = m_Tile.GetBuffer() + size_t(y) * m_Tile.GetScanWidthBytes() + 4 * x;
                p[0] = agg::int8u(x * 4);
                p[1] = agg::int8u(y * 4);
                p[2] = agg::int8u((x ^ y) * 4);
                p[3] = 255;
                std::copy(p, p + 4, &m_PeerTile[(size_t(y) * kTileSize + x) * 4]);
            }
        }
        m_PeerBuffer.attach(m_PeerPixels.data(), kFrameWidth, kFrameHeight, int(kFrameWidth * 4));
        m_PeerTileBuffer.attach(m_PeerTile.data(), kTileSize, kTileSize, int(kTileSize * 4));
        ClearBoth();
    }

    // Both pictures back to the background colour.
    void ClearBoth()
    {
        m_Frame.Fill(CColor(20, 30, 40, 255));
        for (size_t i = 0; i < m_PeerPixels.size(); i += 4) {
            m_PeerPixels[i] = 40;
            m_PeerPixels[i + 1] = 30;
            m_PeerPixels[i + 2] = 20;
            m_PeerPixels[i + 3] = 255;
        }
    }

    // The path the peer draws, flattened from the shape again.
    agg::path_storage& Flattened()
    {
        m_Path.remove_all();
        m_Shape.Flatten(&m_Path);
        return m_Path;
    }
};

[[noreturn]] void Disagree(const char* which, int difference, int tolerance)
{
    std::fprintf(stderr, "GeometryBench: %s: the engine and AGG differ by %d where %d is allowed\n", which,
                 difference, tolerance);
    std::abort();
}

// The largest difference of any channel, alpha included, between the two pictures.
int LargestDifference(const CShapeScene& scene)
{
    int worst = 0;
    for (unsigned y = 0; y < kFrameHeight; ++y)
        for (unsigned x = 0; x < kFrameWidth; ++x) {
            const agg::int8u* e = scene.m_Frame.GetBuffer() + size_t(y) * scene.m_Frame.GetScanWidthBytes() + 4 * x;
            const agg::int8u* p = &scene.m_PeerPixels[(size_t(y) * kFrameWidth + x) * 4];
            for (int c = 0; c < 4; ++c)
                worst = std::max(worst, std::abs(int(e[c]) - int(p[c])));
        }
    return worst;
}

// Draws once with each, from the same background, and compares.
void CheckPair(CShapeScene& scene, const char* which, int tolerance, const std::function<void()>& engine,
               const std::function<void()>& peer)
{
    scene.ClearBoth();
    engine();
    peer();
    const int difference = LargestDifference(scene);
    std::fprintf(stderr, "GeometryBench: %s: largest difference %d (%d allowed)\n", which, difference, tolerance);
    if (difference > tolerance)
        Disagree(which, difference, tolerance);
}

// ---- The three pairs ----

void FillEngine(CShapeScene& scene)
{
    CShape2DFillRenderer fill;
    fill.m_pShape = &scene.m_Shape;
    fill.m_Color = CColor(255, 160, 0, 200);
    benchmark::DoNotOptimize(scene.m_Frame.Render(fill));
}

void FillPeer(CShapeScene& scene)
{
    agg::pixfmt_bgra32 pixf(scene.m_PeerBuffer);
    agg::renderer_base<agg::pixfmt_bgra32> rb(pixf);
    agg::renderer_scanline_aa_solid<agg::renderer_base<agg::pixfmt_bgra32>> ren(rb);
    ren.color(agg::rgba8(255, 160, 0, 200));
    agg::rasterizer_scanline_aa<> ras;
    agg::scanline_u8 sl;
    ras.add_path(scene.Flattened(), 0);
    agg::render_scanlines(ras, sl, ren);
    benchmark::DoNotOptimize(scene.m_PeerPixels.data());
}

void OutlineEngine(CShapeScene& scene)
{
    CShape2DOutlineRenderer outline;
    outline.m_pShape = &scene.m_Shape;
    outline.m_LineWidth = 3.0f;
    outline.m_Color = CColor(80, 255, 120, 255);
    benchmark::DoNotOptimize(scene.m_Frame.Render(outline));
}

void OutlinePeer(CShapeScene& scene)
{
    typedef agg::renderer_base<agg::pixfmt_bgra32> base_type;
    typedef agg::renderer_outline_aa<base_type> outline_type;
    agg::pixfmt_bgra32 pixf(scene.m_PeerBuffer);
    base_type rb(pixf);
    agg::line_profile_aa profile;
    profile.width(3.0);
    outline_type ren(rb, profile);
    ren.color(agg::rgba8(80, 255, 120, 255));
    agg::rasterizer_outline_aa<outline_type> ras(ren);
    ras.line_join(agg::outline_miter_accurate_join);
    ras.add_path(scene.Flattened(), 0);
    benchmark::DoNotOptimize(scene.m_PeerPixels.data());
}

void TextureEngine(CShapeScene& scene)
{
    CShape2DTexturedShapeRenderer tiles;
    tiles.m_pShape = &scene.m_Shape;
    tiles.m_pTexture = &scene.m_Tile;
    benchmark::DoNotOptimize(scene.m_Frame.Render(tiles));
}

void TexturePeer(CShapeScene& scene)
{
    typedef agg::image_accessor_wrap<agg::pixfmt_bgra32, agg::wrap_mode_repeat_auto_pow2,
                                     agg::wrap_mode_repeat_auto_pow2>
        accessor_type;
    typedef agg::span_pattern_rgba<accessor_type> span_type;
    typedef agg::renderer_base<agg::pixfmt_bgra32> base_type;
    agg::pixfmt_bgra32 pixf(scene.m_PeerBuffer);
    base_type rb(pixf);
    agg::pixfmt_bgra32 tilePixf(scene.m_PeerTileBuffer);
    accessor_type accessor(tilePixf);
    span_type spans(accessor, 0, 0);
    agg::span_allocator<agg::rgba8> allocator;
    agg::renderer_scanline_aa<base_type, agg::span_allocator<agg::rgba8>, span_type> ren(rb, allocator, spans);
    agg::rasterizer_scanline_aa<> ras;
    agg::scanline_p8 sl;
    ras.add_path(scene.Flattened(), 0);
    agg::render_scanlines(ras, sl, ren);
    benchmark::DoNotOptimize(scene.m_PeerPixels.data());
}

using CDraw = void (*)(CShapeScene&);

// Times one side of a pair, the pair having been compared once before.
void TimeShape(benchmark::State& state, const char* pair, int tolerance, CDraw engine, CDraw peer, bool engineSide)
{
    static std::vector<std::string> s_Checked;
    if (std::find(s_Checked.begin(), s_Checked.end(), pair) == s_Checked.end()) {
        CShapeScene scene;
        CheckPair(scene, pair, tolerance, [&] { engine(scene); }, [&] { peer(scene); });
        s_Checked.emplace_back(pair);
    }
    CShapeScene scene;
    for (auto _ : state)
        (engineSide ? engine : peer)(scene);
}

// The engine's blenders and AGG's plain pixel format weigh each pixel by coverage times alpha
// with their own divisions and roundings (and the engine's scanlines run its own cell
// accumulation): every pair stays within 4 levels of any channel.

// Registers the engine's side and AGG's of one pair.
void RegisterShapePair(const char* pair, CDraw engine, CDraw peer)
{
    for (bool engineSide : {true, false})
        benchmark::RegisterBenchmark((std::string("BM_") + pair + (engineSide ? "_Engine" : "_AggStock")).c_str(),
                                     [=](benchmark::State& state) {
                                         TimeShape(state, pair, 4, engine, peer, engineSide);
                                     });
}

// The fill, the outline (with the same line profile) and the tiled fill with an opaque tile.
const bool s_ShapePairs = [] {
    RegisterShapePair("ShapeFill", FillEngine, FillPeer);
    RegisterShapePair("ShapeOutline", OutlineEngine, OutlinePeer);
    RegisterShapePair("ShapeTextureFill", TextureEngine, TexturePeer);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
