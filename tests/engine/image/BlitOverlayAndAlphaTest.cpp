// The overlay-and-alpha blit mode (a sprite recoloured by an animated overlay and cut out by an
// animated mask) and its tool modes: registrations, per-pixel models, the animation clock, and
// where mask and overlay land on the sprite.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "SequenceTestSupport.h"
#include "BlitModeCheck.h"
#include "image/BlitNormalWithOverlayAndAlpha.h"
#include "BlitReference.h"
#include "BlitTestFrame.h"
#include "image/SequenceList.h"

using BlitCheck::CModelPixel;
using BlitCheck::CPair;

namespace {

// ---- Frames built by hand ----

// Copies one stream of a test frame into buffers the frame takes over.
void GiveStream(CBlitTestFrame& from, int which, unsigned char** buffer, uint32_t** rows)
{
    CBlitTestFrame::CStream& s = from.Stream(which);
    *buffer = nullptr;
    *rows = nullptr;
    if (!s.Present())
        return;
    *buffer = new unsigned char[s.m_Bytes.size()];
    std::memcpy(*buffer, s.m_Bytes.data(), s.m_Bytes.size());
    *rows = new uint32_t[s.m_Rows.size()];
    std::memcpy(*rows, s.m_Rows.data(), s.m_Rows.size() * sizeof(uint32_t));
}

// A 16-bit run-length frame with an alpha stream from a logical image (565 colour, alpha
// 0 = none, 255 = opaque, else partly transparent), its hot spot offset as given.
CFrame* MakeRLE16Frame(unsigned int width, unsigned int height,
                       const std::vector<CBlitTestFrame::CLogicalPixel>& image, int offsetX = 0, int offsetY = 0)
{
    std::unique_ptr<CBlitTestFrame> encoded(CBlitTestFrame::MakeRLEAlpha(16, width, height, image));
    CFrame* frame = new CFrame;
    frame->SetFlags(CFrame::kDepth16 | CFrame::kCompressedAlpha);
    frame->SetSize(width, height);
    unsigned char* buffer;
    uint32_t* rows;
    GiveStream(*encoded, 0, &buffer, &rows);
    frame->SetBuffer(buffer);
    frame->SetYTable(rows);
    GiveStream(*encoded, 80, &buffer, &rows);
    frame->SetBuffer80(buffer);
    frame->SetYTable80(rows);
    GiveStream(*encoded, 60, &buffer, &rows);
    frame->SetBuffer60(buffer);
    frame->SetYTable60(rows);
    frame->SetUpperLeftOffset(offsetX, offsetY);
    return frame;
}

// A plain 32-bit frame from 0xAARRGGBB pixels, row by row.
CFrame* MakeFrame32(unsigned int width, unsigned int height, const std::vector<uint32_t>& argb, int offsetX = 0,
                    int offsetY = 0)
{
    CFrame* frame = new CFrame;
    frame->Initialize(width, height, 32);
    for (unsigned int y = 0; y < height; ++y)
        for (unsigned int x = 0; x < width; ++x) {
            const uint32_t v = argb[size_t(y) * width + x];
            std::memcpy(frame->GetBuffer() + (size_t(frame->GetYTable()[y]) + x) * 4, &v, 4);
        }
    frame->SetUpperLeftOffset(offsetX, offsetY);
    return frame;
}

uint32_t Raw(const CFrame& frame, int x, int y) { return frame.PPoint(x, y); }
unsigned int AlphaAt(const CFrame& frame, int x, int y)
{
    CColor c;
    frame.PPoint(x, y, &c);
    return c.GetAlpha();
}

// The 32-over-32 weighting through the alpha plane: e = (A * plane + 255) >> 8.
uint32_t PlaneBlend32(uint32_t d, uint32_t s, int plane)
{
    const int e = (int(s >> 24) * plane + 255) >> 8;
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const int dc = int((d >> shift) & 255), sc = int((s >> shift) & 255);
        out |= uint32_t(dc + ((sc - dc) * e + 255) / 256) << shift;
    }
    return out;
}

// "Transparent Mask" 32 over 32 at full opacity: below 4 nothing, from 251 all four bytes,
// else each byte, alpha included, d + floor((s - d) * (A >> 1) / 128).
uint32_t TransMask32(uint32_t d, uint32_t s)
{
    const int a = int(s >> 24);
    if (a < 4)
        return d;
    if (a >= 251)
        return s;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const int dc = int((d >> shift) & 255), sc = int((s >> shift) & 255);
        out |= uint32_t(dc + BlitRef::FloorDiv((sc - dc) * (a >> 1), 128)) << shift;
    }
    return out;
}

// ---- The model of the overlay-and-alpha blit, pixel by pixel ----

struct COverlayScene {
    const CFrame* m_Sprite;
    const CFrame* m_Mask;     // null: nothing is drawn
    const CFrame* m_Overlay;  // null: the sprite keeps its colours
    int m_OffsetX, m_OffsetY;
};

// The destination value of sprite point (fx, fy) over destination value d, or false when the
// blit leaves that destination pixel alone.
bool ModelPixel(const COverlayScene& scene, unsigned int depth, int fx, int fy, uint32_t d, uint32_t* out)
{
    if (!scene.m_Mask)
        return false;
    CRect sprite, mask, overlap;
    scene.m_Sprite->GetClippingRect(&sprite);
    scene.m_Mask->GetClippingRect(&mask);
    mask.Offset(scene.m_OffsetX, scene.m_OffsetY);
    if (!overlap.IntersectRect(&sprite, &mask) || fx < overlap.left || fx >= overlap.right || fy < overlap.top ||
        fy >= overlap.bottom)
        return false;
    const int mx = fx - scene.m_OffsetX, my = fy - scene.m_OffsetY;
    if (depth == 16) {
        uint32_t colour = Raw(*scene.m_Sprite, fx, fy);
        const unsigned int spriteAlpha = AlphaAt(*scene.m_Sprite, fx, fy);
        if (scene.m_Overlay) {
            const unsigned int oa = AlphaAt(*scene.m_Overlay, mx, my);
            const uint32_t o = Raw(*scene.m_Overlay, mx, my);
            if (oa == 255)
                colour = o;
            else if (oa > 0)
                colour = BlitRef::Blend565(colour, o, int(oa));
        }
        const unsigned int plane = std::min(spriteAlpha, AlphaAt(*scene.m_Mask, mx, my));
        *out = BlitRef::Blend565(d, colour, int(plane));
        return true;
    }
    uint32_t colour = Raw(*scene.m_Sprite, fx, fy);
    if ((colour >> 24) <= 7)
        colour = 0;
    if (scene.m_Overlay) {
        CColor unused;
        if (scene.m_Overlay->PPoint(mx, my, &unused))
            colour = TransMask32(colour, Raw(*scene.m_Overlay, mx, my));
    }
    const unsigned int spriteAlpha = (Raw(*scene.m_Sprite, fx, fy) >> 24) > 7 ? Raw(*scene.m_Sprite, fx, fy) >> 24 : 0;
    const unsigned int maskRaw = Raw(*scene.m_Mask, mx, my) >> 24;
    const unsigned int plane = std::min(spriteAlpha, maskRaw > 7 ? maskRaw : 0u);
    *out = PlaneBlend32(d, colour, int(plane));
    return true;
}

uint32_t LoadPixel(const unsigned char* p, unsigned int bytes)
{
    uint32_t v = 0;
    std::memcpy(&v, p, bytes);
    return v;
}

// The destination bytes expected after dest.Blit(sprite, sourceRect, destRect) (frame
// coordinates of sprite and destination; rectangles of equal size).
std::vector<unsigned char> ModelBlit(const COverlayScene& scene, const CFrame& dest, const CRect& sourceRect,
                                     const CRect& destRect)
{
    const unsigned int bytes = dest.GetBytesPerPixel();
    std::vector<unsigned char> expected(dest.GetBuffer(),
                                        dest.GetBuffer() + size_t(dest.GetScanWidth()) * dest.GetHeight() * bytes);
    CRect sprite;
    scene.m_Sprite->GetClippingRect(&sprite);
    for (int by = 0; by < int(dest.GetHeight()); ++by)
        for (int bx = 0; bx < int(dest.GetWidth()); ++bx) {
            const int px = bx + dest.GetUpperLeftOffsetX(), py = by + dest.GetUpperLeftOffsetY();
            if (px < destRect.left || px >= destRect.right || py < destRect.top || py >= destRect.bottom)
                continue;
            const int fx = px - destRect.left + sourceRect.left, fy = py - destRect.top + sourceRect.top;
            if (fx < sprite.left || fx >= sprite.right || fy < sprite.top || fy >= sprite.bottom)
                continue;
            unsigned char* at = expected.data() + (size_t(by) * dest.GetScanWidth() + size_t(bx)) * bytes;
            uint32_t value;
            if (ModelPixel(scene, dest.GetBitDepth(), fx, fy, LoadPixel(at, bytes), &value))
                std::memcpy(at, &value, bytes);
        }
    return expected;
}

// Where the drawn bytes first differ from the expected ones, for the failure message.
std::string FirstDifference(const CFrame& dest, const std::vector<unsigned char>& expected)
{
    const unsigned int bytes = dest.GetBytesPerPixel();
    for (size_t i = 0; i < expected.size(); ++i)
        if (expected[i] != dest.GetBuffer()[i]) {
            const size_t pixel = i / bytes;
            return "buffer pixel (" + std::to_string(pixel % dest.GetScanWidth()) + ", " +
                   std::to_string(pixel / dest.GetScanWidth()) + ") expected " +
                   std::to_string(LoadPixel(expected.data() + pixel * bytes, bytes)) + ", drawn " +
                   std::to_string(LoadPixel(dest.GetBuffer() + pixel * bytes, bytes));
        }
    return "none";
}

void FillRandom(CFrame& frame, std::mt19937& rng)
{
    const size_t size = size_t(frame.GetScanWidth()) * frame.GetHeight() * frame.GetBytesPerPixel();
    for (size_t i = 0; i < size; ++i)
        frame.GetBuffer()[i] = uint8_t(rng());
}

std::vector<unsigned char> Bytes(const CFrame& frame)
{
    const size_t size = size_t(frame.GetScanWidth()) * frame.GetHeight() * frame.GetBytesPerPixel();
    return std::vector<unsigned char>(frame.GetBuffer(), frame.GetBuffer() + size);
}

// Random ARGB pixels: a third transparent, a third opaque, the rest partly transparent.
std::vector<uint32_t> RandomArgb(unsigned int count, std::mt19937& rng)
{
    std::vector<uint32_t> pixels(count);
    for (uint32_t& p : pixels) {
        const uint32_t colour = rng() & 0xFFFFFFu;
        switch (rng() % 3) {
        case 0: p = 0; break;
        case 1: p = 0xFF000000u | colour; break;
        default: p = (1 + rng() % 254) << 24 | colour; break;
        }
    }
    return pixels;
}

}  // namespace

// ---- Registrations ----

TEST(BlitOverlayModes, EachModeRegistersExactlyItsPairs)
{
    CBlitNormalNoBlend noBlend;
    CBlitNormalMinAlpha minAlpha;
    CBlitNormalUsingAlphaChanel usingPlane;
    CBlitNormalWithOverlayAndAlpha overlay(0, 0, 0, 0);
    const struct {
        const CBlitType* m_Mode;
        std::vector<CPair> m_Pairs;
    } cases[] = {
        {&noBlend, {{16, 4, 8, 0}, {16, 4, 16, 0}, {32, 0, 8, 0}, {32, 0, 32, 0}}},
        {&minAlpha, {{8, 0, 8, 0}}},
        {&usingPlane, {{16, 0, 16, 0}, {32, 0, 32, 0}}},
        {&overlay, {{16, 4, 16, 0}, {32, 0, 32, 0}}},
    };
    for (const auto& c : cases)
        BlitCheck::ExpectRegistrations(*c.m_Mode, c.m_Pairs);
}

// ---- The tool modes against per-pixel models ----

TEST(BlitOverlayModes, NoBlendCopiesColoursOrAlphaWithoutBlendingAtEveryOpacity)
{
    CBlitNormalNoBlend mode;
    // Frames large enough that every alpha edge (7 and 8 among them) occurs.
    BlitCheck::COptions options;
    options.m_Width = 40;
    options.m_Height = 9;
    BlitCheck::CheckModeAgainstModel(&mode, {1.0f, 0.5f, 0.0f}, [](const CModelPixel& p) {
        if (p.m_SourceCompression == 4) {
            const uint32_t alpha = p.m_Logical.m_Alpha;
            if (alpha == 0)
                return true;  // a skipped pixel
            if (p.m_DestDepth == 8)
                p.m_Dest[0] = uint8_t(alpha);  // 255 for opaque runs
            else
                BlitRef::Store16(p.m_Dest, p.m_Logical.m_Color);
            return true;
        }
        const unsigned char a = p.m_Plain[3];
        if (a <= 7)
            return true;  // counts as absent
        if (p.m_DestDepth == 8)
            p.m_Dest[0] = a;
        else
            std::memcpy(p.m_Dest, p.m_Plain, 4);
        return true;
    }, options);
}

TEST(BlitOverlayModes, MinAlphaKeepsTheSmallerByteAndBelowFullOpacityCopiesNonZeroBytes)
{
    CBlitNormalMinAlpha mode;
    BlitCheck::CheckModeAgainstModel(&mode, {1.0f, 0.999f, 0.25f}, [](const CModelPixel& p) {
        const unsigned char s = p.m_Plain[0];
        if (p.m_Full)
            p.m_Dest[0] = std::min(s, p.m_Dest[0]);
        else if (s != 0)
            p.m_Dest[0] = s;
        return true;
    });
}

TEST(BlitOverlayModes, UsingAlphaChanelBlendsThroughTheSourcesAlphaPlane)
{
    CBlitNormalUsingAlphaChanel mode;
    BlitCheck::COptions options;
    // Every source carries a plane of random bytes (0 and 255 among them) at its own scan.
    options.m_PrepareSource = [](CBlitTestFrame& f, std::mt19937& rng) {
        std::vector<unsigned char>& plane = f.Stream(80).m_Bytes;
        plane.resize(size_t(f.GetScanWidth()) * f.GetHeight());
        for (unsigned char& b : plane)
            b = uint8_t(rng() % 4 == 0 ? (rng() % 2 ? 0 : 255) : rng());
    };
    BlitCheck::CheckModeAgainstModel(
        &mode, {1.0f, 0.5f},
        [](const CModelPixel& p) {
            const unsigned int bytes = p.m_SourceDepth / 8;
            const size_t index = size_t(p.m_Plain - p.m_Source->Pixels()) / bytes;
            const int plane = p.m_Source->GetBuffer80()[index];
            if (p.m_SourceDepth == 16) {
                const unsigned v = BlitRef::Blend565(BlitRef::Load16(p.m_Dest), BlitRef::Load16(p.m_Plain), plane);
                BlitRef::Store16(p.m_Dest, v);
            } else {
                const uint32_t v = PlaneBlend32(LoadPixel(p.m_Dest, 4), LoadPixel(p.m_Plain, 4), plane);
                std::memcpy(p.m_Dest, &v, 4);
            }
            return true;
        },
        options);

    // Without a plane there is nothing to blend by: nothing is drawn.
    CBlitTestFrame source(32, 4, 2), dest(32, 4, 2);
    std::mt19937 rng(5);
    source.FillRandom(rng);
    dest.FillRandom(rng);
    const std::vector<unsigned char> before(dest.Pixels(), dest.Pixels() + dest.PixelBytes());
    const CRect rect(0, 0, 4, 2);
    mode.GetBlitFunction(&source, &dest)(&source, &rect, &dest, &rect, &mode);
    EXPECT_EQ(std::vector<unsigned char>(dest.Pixels(), dest.Pixels() + dest.PixelBytes()), before);
}

// ---- The animation clock ----

TEST(BlitOverlayModes, CurrentFrameHoldsTheLastFrameOrLoops)
{
    CSequence tenFrames;  // 15 frames a second
    for (unsigned int i = 0; i < 10; ++i)
        tenFrames.AddFrame(MakeSolidFrame(1, 1, 0xFF000000u | i), false, false);
    CSequence noFrames;
    using P = CBlitNormalWithOverlayAndAlpha;
    const struct {
        P::PLAY_TYPE m_Type;
        float m_Time;
        const CSequence* m_Sequence;
        unsigned int m_Frame;
        bool m_Done;
    } cases[] = {
        {P::PLAY_ONCE, 0.0f, &tenFrames, 0, false},
        {P::PLAY_ONCE, 0.5f, &tenFrames, 7, false},
        {P::PLAY_ONCE, 0.6f, &tenFrames, 9, false},
        {P::PLAY_ONCE, 10.0f / 15.0f + 0.001f, &tenFrames, 9, true},
        {P::PLAY_ONCE, 1.0e12f, &tenFrames, 9, true},
        {P::PLAY_ONCE, -3.0f, &tenFrames, 0, false},
        {P::PLAY_LOOP, 1.0f, &tenFrames, 5, false},
        {P::PLAY_LOOP, 0.6f, &tenFrames, 9, false},
        {P::PLAY_LOOP, 10.0f / 15.0f + 0.001f, &tenFrames, 0, false},
        {P::PLAY_TYPE(7), 0.5f, &tenFrames, 0, false},
        {P::PLAY_ONCE, 5.0f, &noFrames, 0, false},
        {P::PLAY_LOOP, 5.0f, &noFrames, 0, false},
    };
    for (const auto& c : cases) {
        P mode(0, 0, 0, 0);
        mode.Update(c.m_Time);
        EXPECT_EQ(mode.GetCurrentFrame(c.m_Type, c.m_Sequence), c.m_Frame) << "time " << c.m_Time;
        EXPECT_EQ(mode.GetDone(), c.m_Done) << "time " << c.m_Time;
    }

    // The clock adds up; once done, a play-once mode stays done on its last frame.
    P mode(0, 0, 0, 0);
    mode.Update(0.5f);
    mode.Update(0.1f);
    EXPECT_EQ(mode.GetCurrentFrame(P::PLAY_ONCE, &tenFrames), 9u);
    EXPECT_FALSE(mode.GetDone());
    mode.Update(0.1f);
    EXPECT_EQ(mode.GetCurrentFrame(P::PLAY_ONCE, &tenFrames), 9u);
    EXPECT_TRUE(mode.GetDone());
    mode.Update(5.0f);
    EXPECT_EQ(mode.GetCurrentFrame(P::PLAY_ONCE, &tenFrames), 9u);
    EXPECT_TRUE(mode.GetDone());
}

// ---- Drawing through sequences of the global list ----

class BlitOverlayDrawTest : public CSequenceFolderTest {
protected:
    void TearDown() override
    {
        DefaultSequenceList.FreeList();
        CSequenceFolderTest::TearDown();
    }

    // A sequence folder "Resources/-name" of PNG frames, hot spots as given by centre.
    void MakeSequenceFolder(const std::string& name, unsigned int width, unsigned int height,
                            const std::vector<std::vector<uint32_t>>& frames, bool centre)
    {
        for (size_t i = 0; i < frames.size(); ++i) {
            char file[32];
            std::snprintf(file, sizeof file, "/f%02zu.PNG", i);
            Write(Data("Resources/-" + name + file), MakePng(width, height, frames[i]));
        }
        Write(Data("Resources/-" + name + "/Properties.txt"),
              PropertiesText({"Loss Less 2=1", centre ? "Center Hot Spot=1" : "Center Hot Spot=0"}));
    }

    static unsigned int Index(const char* name)
    {
        const unsigned int index = DefaultSequenceList.Find(name);
        EXPECT_NE(index, CSequenceList::NotFound) << name;
        return index;
    }
    static CSequence* Sequence(const char* name) { return DefaultSequenceList.GetObject(name); }
    // Replaces a loaded sequence's frames by frames made here.
    static void SetFrames(const char* name, std::vector<CFrame*> frames)
    {
        CSequence* sequence = Sequence(name);
        sequence->FreeFrames();
        for (CFrame* frame : frames)
            sequence->AddFrame(frame, false, false);
    }
};

// Sprite, mask and overlay frames loaded from PNG images at 16 bits (run-length with alpha) and
// at 32 bits; every destination pixel against the model, over mask offsets that move the mask
// off the sprite's corner, partly clipped and offset destinations and cut source rectangles.
TEST_F(BlitOverlayDrawTest, BothPairsMatchThePerPixelModel)
{
    for (unsigned int depth : {16u, 32u}) {
        SCOPED_TRACE(depth);
        DefaultSequenceList.FreeList();
        std::filesystem::remove_all(Data("Resources"));
        std::filesystem::remove_all(Data("Cache"));
        if (depth == 16)
            UseCompressed16BitFrames();
        else
            CFrame::SetDefaultGraphicBitDepth(32);
        std::mt19937 rng(depth);
        MakeSequenceFolder("Sprite", 11, 8, {RandomArgb(88, rng)}, true);
        MakeSequenceFolder("Mask", 7, 6, {RandomArgb(42, rng)}, true);
        MakeSequenceFolder("Overlay", 5, 4, {RandomArgb(20, rng)}, false);
        DefaultSequenceList.BuildObjectList(nullptr, "Resources", 0);
        const CFrame* sprite = Sequence("Sprite")->GetpFrame(0);
        const CFrame* mask = Sequence("Mask")->GetpFrame(0);
        const CFrame* overlay = Sequence("Overlay")->GetpFrame(0);
        ASSERT_TRUE(sprite && mask && overlay);
        const uint32_t kind = depth == 16 ? (CFrame::kDepth16 | CFrame::kCompressedAlpha) : CFrame::kDepth32;
        for (const CFrame* f : {sprite, mask, overlay})
            ASSERT_EQ(f->GetFlags() & 0x1EE, kind);

        CBlitNormalWithOverlayAndAlpha mode(Index("Mask"), Index("Overlay"), 0, 0);
        const struct {
            int m_OffsetX, m_OffsetY;
        } offsets[] = {{0, 0}, {2, 1}, {-3, 2}, {4, -3}, {-9, -1}};
        CRect spriteRect;
        sprite->GetClippingRect(&spriteRect);
        const CRect cut(spriteRect.left + 2, spriteRect.top + 1, spriteRect.right - 1, spriteRect.bottom - 2);
        const struct {
            CRect m_Source;
            int m_X, m_Y;        // where the source rectangle's corner goes, in destination frame coordinates
            int m_DestOffsetX, m_DestOffsetY;
        } blits[] = {
            {spriteRect, 6, 5, 0, 0},
            {spriteRect, -3, 9, 0, 0},  // off the left and bottom edges
            {spriteRect, 8, 4, -5, 3},  // a destination with its own hot spot
            {cut, 7, 2, 2, -1},
        };
        for (const auto& o : offsets)
            for (const auto& b : blits) {
                mode.m_OffsetX = o.m_OffsetX;
                mode.m_OffsetY = o.m_OffsetY;
                CFrame dest;
                dest.Initialize(18, 14, depth);
                FillRandom(dest, rng);
                dest.SetUpperLeftOffset(b.m_DestOffsetX, b.m_DestOffsetY);
                CRect sourceRect = b.m_Source;
                CRect destRect(b.m_X, b.m_Y, b.m_X + sourceRect.GetWidth(), b.m_Y + sourceRect.GetHeight());
                const std::vector<unsigned char> expected =
                    ModelBlit(COverlayScene{sprite, mask, overlay, o.m_OffsetX, o.m_OffsetY}, dest, sourceRect,
                              destRect);
                dest.Blit(sprite, &sourceRect, &destRect, &mode);
                EXPECT_TRUE(Bytes(dest) == expected)
                    << "offset " << o.m_OffsetX << "," << o.m_OffsetY << " at " << b.m_X << "," << b.m_Y
                    << " dest offset " << b.m_DestOffsetX << "," << b.m_DestOffsetY << ": first difference at "
                    << FirstDifference(dest, expected);
            }
    }
}

// A sprite pixel of alpha 200 under a mask pixel of alpha 100, with no overlay pixel over it,
// blends with 100 at 16 bits; at 32 bits the colour frame keeps the sprite's alpha, so the
// weight is (200 * 100 + 255) >> 8 = 79. Its neighbour, under an opaque overlay pixel, takes
// the overlay's colour, still cut by the mask.
TEST_F(BlitOverlayDrawTest, SpriteAlphaUnderMaskAlphaAndAnOverlaySmallerThanTheSprite)
{
    std::mt19937 rng(3);
    MakeSequenceFolder("Mask", 2, 1, {RandomArgb(2, rng)}, false);
    MakeSequenceFolder("Overlay", 1, 1, {RandomArgb(1, rng)}, false);
    DefaultSequenceList.BuildObjectList(nullptr, "Resources", 0);
    CBlitNormalWithOverlayAndAlpha mode(Index("Mask"), Index("Overlay"), 0, 0);

    // 16 bits: sprite (0, 0) colour 0xF81F alpha 200, (1, 0) opaque 0x07E0; the overlay's one
    // pixel, opaque 0x001F, is its frame point (1, 0), so it lands on sprite point (1, 0).
    UseCompressed16BitFrames();
    {
        std::unique_ptr<CFrame> sprite(MakeRLE16Frame(2, 1, {{0xF81F, 200}, {0x07E0, 255}}));
        SetFrames("Mask", {MakeRLE16Frame(2, 1, {{0x1234, 100}, {0x4321, 100}})});
        SetFrames("Overlay", {MakeRLE16Frame(1, 1, {{0x001F, 255}}, 1, 0)});
        CFrame dest;
        dest.Initialize(2, 1, 16);
        reinterpret_cast<unsigned short*>(dest.GetBuffer())[0] = 0x0000;
        reinterpret_cast<unsigned short*>(dest.GetBuffer())[1] = 0xFFFF;
        EXPECT_TRUE(dest.Blit(sprite.get(), 0, 0, &mode));
        EXPECT_EQ(Raw(dest, 0, 0), BlitRef::Blend565(0x0000, 0xF81F, 100));
        EXPECT_EQ(Raw(dest, 1, 0), BlitRef::Blend565(0xFFFF, 0x001F, 100));
    }

    // 32 bits.
    CFrame::SetDefaultGraphicBitDepth(32);
    {
        std::unique_ptr<CFrame> sprite(MakeFrame32(2, 1, {0xC8F0A050u, 0xFF102030u}));
        SetFrames("Mask", {MakeFrame32(2, 1, {0x64FFFFFFu, 0x64000000u})});
        SetFrames("Overlay", {MakeFrame32(1, 1, {0xFF3060F0u}, 1, 0)});
        CFrame dest;
        dest.Initialize(2, 1, 32);
        reinterpret_cast<uint32_t*>(dest.GetBuffer())[0] = 0x00102030u;
        reinterpret_cast<uint32_t*>(dest.GetBuffer())[1] = 0x00FFFFFFu;
        EXPECT_TRUE(dest.Blit(sprite.get(), 0, 0, &mode));
        // Weight 79: red 0x10 + ((0xF0 - 0x10) * 79 + 255) / 256 = 0x56, and so on; alpha 255.
        EXPECT_EQ(Raw(dest, 0, 0), 0xFF56483Au);
        EXPECT_EQ(Raw(dest, 0, 0), PlaneBlend32(0x00102030u, 0xC8F0A050u, 100));
        // The opaque overlay pixel replaced the sprite's, alpha included: weight 100.
        EXPECT_EQ(Raw(dest, 1, 0), PlaneBlend32(0x00FFFFFFu, 0xFF3060F0u, 100));
    }
}

// With the mask placed away from the sprite's corner (the overlap starts 4 columns and 2 rows
// into the sprite), every drawn pixel shows the sprite's own pixel at that place, cut by the
// mask pixel and recoloured by the overlay pixel placed there.
TEST_F(BlitOverlayDrawTest, MaskAndOverlayLandOnTheSpritesOwnPixelsWhenTheMaskIsOffset)
{
    std::mt19937 rng(4);
    MakeSequenceFolder("Mask", 3, 2, {RandomArgb(6, rng)}, false);
    MakeSequenceFolder("Overlay", 1, 1, {RandomArgb(1, rng)}, false);
    DefaultSequenceList.BuildObjectList(nullptr, "Resources", 0);
    CFrame::SetDefaultGraphicBitDepth(32);

    // Sprite 8 x 6, hot spot at its centre, every pixel an opaque colour of its own.
    std::vector<uint32_t> pixels;
    for (uint32_t i = 0; i < 48; ++i)
        pixels.push_back(0xFF000000u | (i * 5) << 16 | (200 - i) << 8 | i);
    std::unique_ptr<CFrame> sprite(MakeFrame32(8, 6, pixels, -4, -3));
    // The mask, opaque, covers sprite points (0..2, -1..0); the overlay pixel sits on (1, 0).
    SetFrames("Mask", {MakeFrame32(3, 2, std::vector<uint32_t>(6, 0xFF000000u))});
    SetFrames("Overlay", {MakeFrame32(1, 1, {0xFFFF0000u}, 1, 1)});
    CBlitNormalWithOverlayAndAlpha mode(Index("Mask"), Index("Overlay"), 0, -1);

    CFrame dest;
    dest.Initialize(20, 12, 32);
    EXPECT_TRUE(dest.Blit(sprite.get(), 10, 6, &mode));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 20; ++x) {
            const int fx = x - 10, fy = y - 6;  // sprite point
            uint32_t expected = 0;
            if (fx >= 0 && fx <= 2 && fy >= -1 && fy <= 0)
                expected = fx == 1 && fy == 0 ? 0xFFFF0000u : Raw(*sprite, fx, fy);
            EXPECT_EQ(Raw(dest, x, y), expected) << "sprite point " << fx << "," << fy;
        }
}

// The overlay sequence plays by the mode's clock: frames 7 and 9 at 0.5 and 0.6 seconds (15
// frames a second), and once the animation has played through it holds frame 9 and is done.
TEST_F(BlitOverlayDrawTest, TheOverlayPlaysOnceByTheModesClock)
{
    std::vector<std::vector<uint32_t>> overlayFrames;
    for (uint32_t i = 0; i < 10; ++i)
        overlayFrames.push_back({0xFF000000u | (20 * (i + 1)) << 16 | 0x40u});
    MakeSequenceFolder("Overlay", 1, 1, overlayFrames, false);
    // The mask plays alongside (either animation passing its end makes the mode done).
    MakeSequenceFolder("Mask", 1, 1, std::vector<std::vector<uint32_t>>(10, {0xFFFFFFFFu}), false);
    DefaultSequenceList.BuildObjectList(nullptr, "Resources", 0);
    CFrame::SetDefaultGraphicBitDepth(32);
    CSequence* overlay = Sequence("Overlay");
    ASSERT_EQ(overlay->GetTotalFrames(), 10u);
    ASSERT_EQ(overlay->GetFPS(), 15.0f);
    std::unique_ptr<CFrame> sprite(MakeFrame32(1, 1, {0xFF808080u}));
    CBlitNormalWithOverlayAndAlpha mode(Index("Mask"), Index("Overlay"), 0, 0);

    auto drawn = [&] {
        CFrame dest;
        dest.Initialize(1, 1, 32);
        dest.Blit(sprite.get(), 0, 0, &mode);
        return Raw(dest, 0, 0);
    };
    auto frameColour = [&](unsigned int i) { return Raw(*overlay->GetpFrame(i), 0, 0); };
    const struct {
        float m_Step;
        unsigned int m_Frame;
        bool m_Done;
    } steps[] = {{0.5f, 7, false}, {0.1f, 9, false}, {0.1f, 9, true}, {2.0f, 9, true}};
    for (const auto& s : steps) {
        mode.Update(s.m_Step);
        EXPECT_EQ(drawn(), frameColour(s.m_Frame)) << "time " << mode.m_Time;
        EXPECT_EQ(mode.GetDone(), s.m_Done) << "time " << mode.m_Time;
    }
}

// Blits that draw nothing: no mask frame, a mask beside the sprite, a pair without a function,
// a sprite of another depth than the colour frames; a missing overlay keeps the sprite's colours.
TEST_F(BlitOverlayDrawTest, MissingPiecesAndForeignFormatsDrawNothingOrTheSpritesOwnColours)
{
    std::mt19937 rng(6);
    MakeSequenceFolder("Mask", 4, 4, {std::vector<uint32_t>(16, 0xFFFFFFFFu)}, false);
    MakeSequenceFolder("Overlay", 4, 4, {std::vector<uint32_t>(16, 0xFF00FF00u)}, false);
    Write(Data("Resources/-Void/Properties.txt"), PropertiesText({}));
    DefaultSequenceList.BuildObjectList(nullptr, "Resources", 0);
    CFrame::SetDefaultGraphicBitDepth(32);
    ASSERT_EQ(Sequence("Void")->GetTotalFrames(), 0u);
    // An index past the list must not fall back on the list's first item (the mask).
    ASSERT_EQ(Index("Mask"), 0u);
    const unsigned int past = DefaultSequenceList.GetNumItems();

    std::unique_ptr<CFrame> sprite32(MakeFrame32(4, 4, std::vector<uint32_t>(16, 0xFF112233u)));
    std::unique_ptr<CFrame> sprite24(new CFrame);
    sprite24->Initialize(4, 4, 24);
    const struct {
        const char* m_What;
        unsigned int m_Mask, m_Overlay;
        int m_OffsetX;
        const CFrame* m_Sprite;
        unsigned int m_DestDepth, m_ColourDepth;
        bool m_Draws;
    } cases[] = {
        {"empty mask sequence", Index("Void"), Index("Overlay"), 0, sprite32.get(), 32, 32, false},
        {"mask index past the list", past, Index("Overlay"), 0, sprite32.get(), 32, 32, false},
        {"mask beside the sprite", Index("Mask"), Index("Overlay"), 4, sprite32.get(), 32, 32, false},
        {"32-bit sprite onto 16 bits", Index("Mask"), Index("Overlay"), 0, sprite32.get(), 16, 32, false},
        {"24-bit sprite", Index("Mask"), Index("Overlay"), 0, sprite24.get(), 24, 24, false},
        {"16-bit colour frames for a 32-bit sprite", Index("Mask"), Index("Overlay"), 0, sprite32.get(), 32, 16,
         false},
        {"overlay index past the list", Index("Mask"), past, 0, sprite32.get(), 32, 32, true},
        {"empty overlay sequence", Index("Mask"), Index("Void"), 0, sprite32.get(), 32, 32, true},
    };
    for (const auto& c : cases) {
        CFrame::SetDefaultGraphicBitDepth(c.m_ColourDepth);
        CBlitNormalWithOverlayAndAlpha mode(c.m_Mask, c.m_Overlay, c.m_OffsetX, 0);
        CFrame dest;
        dest.Initialize(4, 4, c.m_DestDepth);
        FillRandom(dest, rng);
        const std::vector<unsigned char> before = Bytes(dest);
        dest.Blit(c.m_Sprite, 0, 0, &mode);
        if (!c.m_Draws) {
            EXPECT_TRUE(Bytes(dest) == before) << c.m_What;
            continue;
        }
        // Opaque sprite under an opaque mask: the sprite's colour at full weight.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(Raw(dest, x, y),
                          PlaneBlend32(LoadPixel(before.data() + (y * 4 + x) * 4, 4), 0xFF112233u, 255))
                    << c.m_What;
    }
}
