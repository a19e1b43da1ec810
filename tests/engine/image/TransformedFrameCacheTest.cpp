// The transformed-frame cache: which draws share a copy, what a copy holds, when copies are
// dropped, the cache's life with its frame, and the proxy that draws through it.
#include <gtest/gtest.h>

#include <cstdio>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "blit/Blit.h"
#include "image/BlitX.h"
#include "image/Frame.h"
#include "image/TransformedFrameCache.h"
#include "image/TransformedFrameCacheProxyFrame.h"

namespace {

constexpr uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return a << 24 | r << 16 | g << 8 | b;
}

CFrame* MakeFrame(unsigned int w, unsigned int h, const std::function<uint32_t(unsigned int, unsigned int)>& fn)
{
    CFrame* f = new CFrame;
    f->Initialize(w, h, 32);
    for (unsigned int y = 0; y < h; ++y)
        for (unsigned int x = 0; x < w; ++x)
            reinterpret_cast<uint32_t*>(f->GetBuffer())[f->GetYTable()[y] + x] = fn(x, y);
    return f;
}

CFrame* Solid(unsigned int w, unsigned int h, uint32_t value)
{
    return MakeFrame(w, h, [value](unsigned int, unsigned int) { return value; });
}

uint32_t At(const CFrameInterface* f, unsigned int x, unsigned int y)
{
    return reinterpret_cast<const uint32_t*>(f->GetBuffer())[f->GetYTable()[y] + x];
}

std::vector<uint32_t> Pixels(const CFrameInterface* f)
{
    std::vector<uint32_t> v;
    for (unsigned int y = 0; y < f->GetHeight(); ++y)
        for (unsigned int x = 0; x < f->GetWidth(); ++x)
            v.push_back(At(f, x, y));
    return v;
}

// Whether each byte of two raw pixels differs by at most tolerance.
bool Near(uint32_t a, uint32_t b, int tolerance)
{
    for (int shift = 0; shift < 32; shift += 8) {
        const int d = int((a >> shift) & 255) - int((b >> shift) & 255);
        if (d > tolerance || d < -tolerance)
            return false;
    }
    return true;
}

std::string RectText(const CRect& r)
{
    char text[64];
    std::snprintf(text, sizeof(text), "(%d, %d, %d, %d)", int(r.left), int(r.top), int(r.right), int(r.bottom));
    return text;
}

const CColor kWhite(255, 255, 255, 255);

// Each test starts from draw count 0 and puts the counter back.
class TransformedFrameCacheTest : public testing::Test {
protected:
    void SetUp() override
    {
        CBlitType::LoadAndSetGamePaletteFromBMP("GamePalette", "Palettes");
        m_Count = CTransformedFrameCache::GetScreenDrawCount();
        CTransformedFrameCache::SetScreenDrawCount(0);
    }
    void TearDown() override { CTransformedFrameCache::SetScreenDrawCount(m_Count); }

    uint32_t m_Count = 0;
};

TEST_F(TransformedFrameCacheTest, DrawsShareACopyOnlyForTheSameTransformation)
{
    CFrame* source = Solid(16, 8, Argb(255, 200, 100, 50));
    const CBlitXParams base(source, 0.0f, 0.0f, 30.0f, 1.5f, 1.5f, CColor(255, 128, 64, 255), 0, 8.0f, 4.0f);
    CBlitXParams firstParams(base);
    CFrameInterface* first = CTransformedFrameCache::GetTransformedFrame(source, &firstParams);
    ASSERT_NE(first, nullptr);

    struct Case {
        const char* name;
        std::function<void(CBlitXParams&)> change;
        bool same;
    };
    const Case cases[] = {
        {"equal", [](CBlitXParams&) {}, true},
        {"position", [](CBlitXParams& p) { p.m_X = 37.5f; p.m_Y = -3.0f; }, true},
        {"clipping and draw flag",
         [](CBlitXParams& p) {
             p.m_Clip = true;
             p.m_ClipRect = CRect(0, 0, 1, 1);
             p.m_Draw = false;
         },
         true},
        {"centre", [](CBlitXParams& p) { p.m_CenterX = 0.0f; }, false},
        {"source rectangle", [](CBlitXParams& p) { p.m_SourceRect = CFRect(0, 0, 8, 8); }, false},
        {"colour alpha", [](CBlitXParams& p) { p.m_Color = CColor(255, 128, 64, 254); }, false},
        {"rotation", [](CBlitXParams& p) { p.m_Rotation = 30.5f; }, false},
        {"scale y", [](CBlitXParams& p) { p.m_ScaleY = 1.25f; }, false},
        {"flags", [](CBlitXParams& p) { p.m_Flags = CRenderableObject::kMirrorX; }, false},
    };
    for (const Case& c : cases) {
        CBlitXParams p(base);
        c.change(p);
        CFrameInterface* copy = CTransformedFrameCache::GetTransformedFrame(source, &p);
        EXPECT_EQ(copy == first, c.same) << c.name;
        // Asking again with the same change finds that copy.
        CBlitXParams again(base);
        c.change(again);
        EXPECT_EQ(CTransformedFrameCache::GetTransformedFrame(source, &again), copy) << c.name;
    }
    const CTransformedFrameCache* cache = CTransformedFrameCache::GetExistingCache(source);
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->GetNumEntries(), 7u);
    delete source;
}

TEST_F(TransformedFrameCacheTest, CopyHoldsTheTransformedImageAroundItsHotSpot)
{
    // A 16 x 16 opaque block, centre (8, 8), scaled 2 and tinted magenta: the copy is 32 x 32
    // with its hot spot in the middle; inside, green is tinted away, red and blue are scaled by
    // 255/256 (the filter's rounding may take one more), and the alpha is built up (nearly) to
    // full.
    CFrame* source = Solid(16, 16, Argb(255, 200, 100, 50));
    CBlitXParams p(source, 0.0f, 0.0f, 0.0f, 2.0f, 2.0f, CColor(255, 0, 255, 255), 0, 8.0f, 8.0f);
    CFrameInterface* copy = CTransformedFrameCache::GetTransformedFrame(source, &p);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetBitDepth(), 32u);
    EXPECT_EQ(copy->GetWidth(), 32u);
    EXPECT_EQ(copy->GetHeight(), 32u);
    EXPECT_EQ(copy->GetUpperLeftOffsetX(), -16);
    EXPECT_EQ(copy->GetUpperLeftOffsetY(), -16);
    EXPECT_TRUE(Near(At(copy, 16, 16), Argb(255, 199, 0, 50), 1)) << std::hex << At(copy, 16, 16);
    EXPECT_LT(At(copy, 0, 16) >> 24, 255u);  // the soft edge keeps partial alpha

    // Nothing to show, or nothing covered: a 1 x 1 frame.
    struct Case {
        const char* name;
        CColor colour;
        float scaleY;
        CFRect sourceRect;
    };
    const Case cases[] = {
        {"invisible colour", CColor(255, 255, 255, 0), 1.0f, CFRect()},
        {"no height", CColor(255, 0, 0, 255), 1.0f, CFRect(0, 0, 16, 0.5f)},
    };
    for (const Case& c : cases) {
        CBlitXParams q(source, 0.0f, 0.0f, 0.0f, 1.0f, c.scaleY, c.colour);
        q.m_SourceRect = c.sourceRect;
        CFrameInterface* empty = CTransformedFrameCache::GetTransformedFrame(source, &q);
        ASSERT_NE(empty, nullptr) << c.name;
        EXPECT_EQ(empty->GetWidth(), 1u) << c.name;
        EXPECT_EQ(empty->GetHeight(), 1u) << c.name;
    }
    delete source;
}

TEST_F(TransformedFrameCacheTest, CopiesUnusedFor18000ScreenDrawsAreDropped)
{
    CFrame* source = Solid(4, 4, Argb(255, 1, 2, 3));
    CBlitXParams p(source, 0.0f, 0.0f, 45.0f, 1.0f, 1.0f, kWhite);
    CBlitXParams q(source, 0.0f, 0.0f, 90.0f, 1.0f, 1.0f, kWhite);

    // Early on the counter is below the age: nothing is old yet, whatever the arithmetic.
    CTransformedFrameCache::SetScreenDrawCount(5);
    CTransformedFrameCache::GetTransformedFrame(source, &p);
    CTransformedFrameCache::SetScreenDrawCount(0);
    CTransformedFrameCache::GetTransformedFrame(source, &q);
    const CTransformedFrameCache* cache = CTransformedFrameCache::GetExistingCache(source);
    ASSERT_NE(cache, nullptr);
    CTransformedFrameCache::SetScreenDrawCount(17999);
    CTransformedFrameCache::IncrementScreenDrawCount();  // 18000
    EXPECT_EQ(cache->GetNumEntries(), 2u);
    CTransformedFrameCache::IncrementScreenDrawCount();  // 18001: q, last used at 0, goes
    ASSERT_EQ(cache->GetNumEntries(), 1u);
    EXPECT_EQ(cache->GetEntry(0)->m_Key.m_Rotation, 45.0f);

    // r and t made at 100; r used again at 10,000. Both are kept through 18,100 (p, last used
    // at 5, goes); at 18,101 t goes; r lasts until 28,001.
    CTransformedFrameCache::SetScreenDrawCount(100);
    CBlitXParams r(source, 0.0f, 0.0f, 10.0f, 1.0f, 1.0f, kWhite);
    CBlitXParams t(source, 0.0f, 0.0f, 20.0f, 1.0f, 1.0f, kWhite);
    CFrameInterface* copy = CTransformedFrameCache::GetTransformedFrame(source, &r);
    CTransformedFrameCache::GetTransformedFrame(source, &t);
    CTransformedFrameCache::SetScreenDrawCount(10000);
    EXPECT_EQ(CTransformedFrameCache::GetTransformedFrame(source, &r), copy);
    CTransformedFrameCache::SetScreenDrawCount(18099);
    CTransformedFrameCache::IncrementScreenDrawCount();  // 18100
    ASSERT_EQ(cache->GetNumEntries(), 2u);
    CTransformedFrameCache::IncrementScreenDrawCount();  // 18101
    ASSERT_EQ(cache->GetNumEntries(), 1u);
    EXPECT_EQ(cache->GetEntry(0)->m_pFrame, copy);
    CTransformedFrameCache::SetScreenDrawCount(27999);
    CTransformedFrameCache::IncrementScreenDrawCount();  // 28000: still kept
    EXPECT_EQ(cache->GetNumEntries(), 1u);
    CTransformedFrameCache::IncrementScreenDrawCount();  // 28001
    EXPECT_EQ(cache->GetNumEntries(), 0u);
    delete source;
}

TEST_F(TransformedFrameCacheTest, TheCacheLivesAndDiesWithItsFrame)
{
    const unsigned int before = CTransformedFrameCache::GetNumCaches();
    CFrame* source = Solid(4, 4, Argb(255, 1, 2, 3));
    EXPECT_EQ(CTransformedFrameCache::GetExistingCache(source), nullptr);
    CBlitXParams p(source, 0.0f, 0.0f, 45.0f, 1.0f, 1.0f, kWhite);
    CTransformedFrameCache::GetTransformedFrame(source, &p);
    CTransformedFrameCache* cache = CTransformedFrameCache::GetExistingCache(source);
    ASSERT_NE(cache, nullptr);
    ASSERT_EQ(CTransformedFrameCache::GetNumCaches(), before + 1);
    EXPECT_EQ(CTransformedFrameCache::GetCache(before), cache);

    // A frame copied over another does not bring or keep pictures of other pixels.
    CFrame* other = Solid(4, 4, Argb(255, 9, 9, 9));
    CBlitXParams q(other, 0.0f, 0.0f, 45.0f, 1.0f, 1.0f, kWhite);
    CTransformedFrameCache::GetTransformedFrame(other, &q);
    CTransformedFrameCache* otherCache = CTransformedFrameCache::GetExistingCache(other);
    ASSERT_NE(otherCache, nullptr);
    otherCache->Copy(cache);
    EXPECT_EQ(otherCache->GetNumEntries(), 0u);

    delete source;
    delete other;
    EXPECT_EQ(CTransformedFrameCache::GetNumCaches(), before);
}

TEST_F(TransformedFrameCacheTest, ProxyDrawsIdentityDirectlyAndTransformsThroughTheCache)
{
    // Left half red, right half blue: a 32 x 32 sprite.
    CFrame* source =
        MakeFrame(32, 32, [](unsigned x, unsigned) { return x < 16 ? Argb(255, 255, 0, 0) : Argb(255, 0, 0, 255); });

    // Identity: straight to the target at the rounded position, no cache made.
    {
        CFrame* dest = Solid(100, 100, Argb(255, 0, 0, 0));
        CTransformedFrameCacheProxyFrame proxy(dest);
        CBlitXParams p(source, 10.5f, 20.5f, 0.0f, 1.0f, 1.0f, kWhite);
        EXPECT_TRUE(proxy.Render(p));
        EXPECT_EQ(RectText(p.m_BoundingRect), RectText(CRect(10, 20, 42, 52)));
        EXPECT_EQ(At(dest, 10, 20), Argb(255, 255, 0, 0));
        EXPECT_EQ(At(dest, 9, 20), Argb(255, 0, 0, 0));
        EXPECT_EQ(CTransformedFrameCache::GetExistingCache(source), nullptr);
        delete dest;
    }

    // Scaled, mirrored, about the sprite's middle: lands where the direct blit lands, mirrored
    // once, and only where the clipping allows.
    struct Case {
        const char* name;
        bool clip;
        bool draw;
    };
    for (const Case& c : {Case{"drawn", false, true}, Case{"clipped", true, true}, Case{"measured", false, false}}) {
        CFrame* direct = Solid(100, 100, Argb(255, 0, 0, 0));
        CFrame* proxied = Solid(100, 100, Argb(255, 0, 0, 0));
        const std::vector<uint32_t> untouched = Pixels(proxied);
        CTransformedFrameCacheProxyFrame proxy(proxied);
        CBlitXParams p(source, 50.0f, 50.0f, 0.0f, 2.0f, 2.0f, kWhite, CRenderableObject::kMirrorX, 16.0f, 16.0f,
                       c.draw);
        p.m_Clip = c.clip;
        p.m_ClipRect = CRect(0, 0, 50, 100);
        CBlitXParams d(p);
        d.Render(direct);
        proxy.Render(p);
        EXPECT_EQ(RectText(p.m_BoundingRect), RectText(d.m_BoundingRect)) << c.name;
        EXPECT_EQ(p.m_Clip, c.clip) << c.name;
        EXPECT_EQ(p.m_X, 50.0f) << c.name;
        if (!c.draw) {
            EXPECT_EQ(Pixels(proxied), untouched) << c.name;
        } else {
            // Mirrored: blue on the left of the middle, red on the right (unless clipped).
            // The copy is filtered, the direct blit bilinear: equal up to the filter's rounding.
            EXPECT_TRUE(Near(At(proxied, 30, 50), Argb(255, 0, 0, 255), 1)) << c.name;
            EXPECT_TRUE(Near(At(proxied, 70, 50), c.clip ? Argb(255, 0, 0, 0) : Argb(255, 255, 0, 0), 1)) << c.name;
            EXPECT_EQ(At(proxied, 17, 50), Argb(255, 0, 0, 0)) << c.name;
            EXPECT_EQ(At(proxied, 82, 50), Argb(255, 0, 0, 0)) << c.name;
            EXPECT_TRUE(Near(At(direct, 30, 50), At(proxied, 30, 50), 1)) << c.name;
            EXPECT_TRUE(Near(At(direct, 70, 50), At(proxied, 70, 50), 1)) << c.name;
        }
        delete direct;
        delete proxied;
    }
    delete source;
}

}  // namespace
