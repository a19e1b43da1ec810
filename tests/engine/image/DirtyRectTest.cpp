// Dirty rectangles: the split of rectangles over 32 x 32 cells, runs of cells, and the back
// buffer that marks, erases, draws only where asked and copies the changes per screen buffer.

#include <gtest/gtest.h>

#include <vector>

#include "blit/BlitNormal.h"
#include "image/DirtyRect.h"
#include "image/DirtyRectFrame.h"
#include "FrameTestSupport.h"
#include "RecordingFrame.h"

namespace {

struct CCellState {
    uint32_t x, y;
    CRect sub;
};

// Every dirty cell with its sub-rectangle, row by row.
std::vector<CCellState> DirtyCells(const CDirtyRects& rects)
{
    std::vector<CCellState> cells;
    for (uint32_t y = 0; y < rects.GetCellsDown(); ++y)
        for (uint32_t x = 0; x < rects.GetCellsAcross(); ++x)
            if (rects.IsDirty(x, y)) {
                const CDirtyRects::CCell* c = rects.GetCell(x, y);
                cells.push_back({x, y, CRect(c->m_Left, c->m_Top, c->m_Right, c->m_Bottom)});
            }
    return cells;
}

void ExpectCells(const CDirtyRects& rects, const std::vector<CCellState>& expected)
{
    const std::vector<CCellState> got = DirtyCells(rects);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].x, expected[i].x) << i;
        EXPECT_EQ(got[i].y, expected[i].y) << i;
        EXPECT_EQ(got[i].sub, expected[i].sub) << i;
    }
}

// The destination rectangles of the blits a recording target received.
std::vector<CRect> BlitRects(const CRecordingFrame& target)
{
    std::vector<CRect> rects;
    for (const CDrawCall& call : target.m_Calls)
        if (call.m_What == "Blit")
            rects.push_back(call.m_Rect);
    return rects;
}

}  // namespace

TEST(DirtyRects, RectanglesSplitOverCells)
{
    CDirtyRects rects;
    rects.SetSize(800, 600);
    EXPECT_EQ(rects.GetCellsAcross(), 25u);
    EXPECT_EQ(rects.GetCellsDown(), 19u);

    const CRect a(10, 10, 20, 20);
    rects.SetDirty(&a);
    ExpectCells(rects, {{0, 0, CRect(10, 10, 20, 20)}});
    const CRect b(5, 15, 12, 40);
    rects.SetDirty(&b);
    ExpectCells(rects, {{0, 0, CRect(5, 10, 20, 32)}, {0, 1, CRect(5, 0, 12, 8)}});

    CDirtyRects band;
    band.SetSize(800, 600);
    const CRect c(30, 0, 70, 10);
    band.SetDirty(&c);
    ExpectCells(band, {{0, 0, CRect(30, 0, 32, 10)}, {1, 0, CRect(0, 0, 32, 10)}, {2, 0, CRect(0, 0, 6, 10)}});
    uint32_t cellX = 0;
    int32_t l, t, r, bottom;
    band.BuildDirtyRect(&cellX, 0, band.GetCellsAcross(), &l, &t, &r, &bottom);
    EXPECT_EQ(CRect(l, t, r, bottom), CRect(30, 0, 70, 10));
    EXPECT_EQ(cellX, 2u);
    // The end cell limits the run.
    cellX = 0;
    band.BuildDirtyRect(&cellX, 0, 2, &l, &t, &r, &bottom);
    EXPECT_EQ(CRect(l, t, r, bottom), CRect(30, 0, 64, 10));
    EXPECT_EQ(cellX, 1u);
}

TEST(DirtyRects, EmptyRectanglesAndPartsOutsideMarkNothing)
{
    CDirtyRects rects;
    rects.SetSize(100, 100);
    const CRect cases[] = {{10, 10, 10, 20}, {10, 10, 20, 10}, {20, 20, 10, 10}, {-50, -50, -1, 10}, {200, 0, 300, 50}};
    for (const CRect& c : cases)
        rects.SetDirty(&c);
    EXPECT_TRUE(DirtyCells(rects).empty());
    // Partly outside: only what lies on the grid (which reaches 128 x 128).
    const CRect edge(-10, 120, 5, 140);
    rects.SetDirty(&edge);
    ExpectCells(rects, {{0, 3, CRect(0, 24, 5, 32)}});
}

TEST(DirtyRects, CopyAndUnion)
{
    CDirtyRects a, b;
    a.SetSize(64, 32);
    b.SetSize(64, 32);
    const CRect ra(2, 2, 4, 4), rb(1, 3, 3, 9), rc(40, 0, 41, 1);
    a.SetDirty(&ra);
    b.SetDirty(&rb);
    b.SetDirty(&rc);
    a += b;
    ExpectCells(a, {{0, 0, CRect(1, 2, 4, 9)}, {1, 0, CRect(8, 0, 9, 1)}});
    a.SetClean();
    EXPECT_TRUE(DirtyCells(a).empty());
    a = b;
    ExpectCells(a, {{0, 0, CRect(1, 3, 3, 9)}, {1, 0, CRect(8, 0, 9, 1)}});
}

namespace {

// A back buffer of 128 x 64 pixels at 32 bits and a recording screen of the same size.
struct CBackBuffer {
    CDirtyRectFrame frame;
    CRecordingFrame screen{128, 64, 32};
    CBackBuffer()
    {
        frame.Initialize(128, 64, 32);
        screen.m_Clip = CRect(0, 0, 128, 64);
    }
    // One picture: erase, draw, copy, flip.
    std::vector<CRect> Picture(const std::vector<CRect>& boxes)
    {
        frame.Erase();
        for (const CRect& box : boxes)
            frame.FillBox(&box, CColor(255, 255, 255, 255));
        screen.m_Calls.clear();
        frame.DrawDirtyRects(&screen, &BlitNormal);
        frame.SwitchBuffers();
        return BlitRects(screen);
    }
};

}  // namespace

TEST(DirtyRectFrame, EachBufferGetsWhatChangedSinceItWasLastShown)
{
    CBackBuffer b;
    const std::vector<CRect> whole{{0, 0, 128, 32}, {0, 32, 128, 64}};
    // The new frame is all dirty in buffer 1, which copies it all twice: now and as what it
    // showed when it comes round again.
    EXPECT_EQ(b.Picture({}), whole);
    EXPECT_TRUE(b.Picture({}).empty());
    EXPECT_TRUE(b.Picture({}).empty());
    EXPECT_EQ(b.Picture({}), whole);
    const CRect a(4, 4, 12, 12), moved(40, 4, 48, 12);
    EXPECT_EQ(b.Picture({a}), (std::vector<CRect>{a}));
    EXPECT_EQ(b.Picture({moved}), (std::vector<CRect>{moved}));
    EXPECT_EQ(b.Picture({moved}), (std::vector<CRect>{moved}));
    // Buffer 2 again: where the sprite was then and where it is now.
    EXPECT_EQ(b.Picture({moved}), (std::vector<CRect>{a, moved}));
    EXPECT_EQ(b.frame.GetCurrentBuffer(), 2u);
    // The old place was restored from the erase colour (opaque black).
    EXPECT_EQ(b.frame.PPoint(5, 5), 0xFF000000u);
    EXPECT_EQ(b.frame.PPoint(41, 5), 0xFFFFFFFFu);
}

namespace {
float s_Gamma = 1.0f;
CFrameInterface* s_pScreen = nullptr;
bool TestScreenGamma(const CFrameInterface* target, float* gamma)
{
    if (target != s_pScreen)
        return false;
    *gamma = s_Gamma;
    return true;
}
}  // namespace

TEST(DirtyRectFrame, AGammaChangeCopiesEverythingOncePerBuffer)
{
    CBackBuffer b;
    s_pScreen = &b.screen;
    s_Gamma = 1.0f;
    CDirtyRectFrame::CScreenGammaHook old = CDirtyRectFrame::SetScreenGammaHook(&TestScreenGamma);
    for (int i = 0; i < 4; ++i)
        b.Picture({});
    s_Gamma = 0.5f;
    const std::vector<CRect> whole{{0, 0, 128, 32}, {0, 32, 128, 64}};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(b.Picture({}), whole) << i;
    // Each buffer once more for what it showed, then nothing: the new gamma is known.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(b.Picture({}), whole) << i;
    EXPECT_TRUE(b.Picture({}).empty());
    // Other targets are not the screen: no gamma of theirs is looked at.
    s_Gamma = 2.0f;
    CRecordingFrame other(128, 64, 32);
    other.m_Clip = CRect(0, 0, 128, 64);
    b.frame.DrawDirtyRects(&other, &BlitNormal);
    EXPECT_TRUE(BlitRects(other).empty());
    CDirtyRectFrame::SetScreenGammaHook(old);
}

TEST(DirtyRectFrame, DrawingModes)
{
    const uint32_t background = 0xFF000000u;  // the erase colour: opaque black
    CBackBuffer b;
    b.Picture({});
    b.frame.SetDrawingMode(CDirtyRectFrame::eMarkOnly);
    const CRect box(4, 4, 8, 8);
    b.frame.FillBox(&box, CColor(255, 255, 255, 255));
    EXPECT_EQ(b.frame.PPoint(5, 5), background);
    EXPECT_TRUE(b.frame.GetEraseSet().IsDirty(0, 0));
    EXPECT_TRUE(b.frame.GetDrawnSet(b.frame.GetCurrentBuffer()).IsDirty(0, 0));

    // Only into what is dirty in the erase set, the source moving with the destination.
    b.frame.SetDrawingMode(CDirtyRectFrame::eOnlyIntoDirty);
    CFrame sprite;
    sprite.Initialize(40, 8, 32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 40; ++x)
            sprite.PSet(x, y, CColor(0, unsigned(x), 0, 255));
    EXPECT_TRUE(b.frame.CFrameInterface::Blit(&sprite, 0, 0, &BlitNormal));
    EXPECT_EQ(b.frame.PPoint(5, 5), 0xFF000500u);
    EXPECT_EQ(b.frame.PPoint(7, 7), 0xFF000700u);
    EXPECT_EQ(b.frame.PPoint(3, 3), background);
    EXPECT_EQ(b.frame.PPoint(35, 5), background);
    // Marking still covers the whole blit.
    EXPECT_TRUE(b.frame.GetEraseSet().IsDirty(1, 0));
    const CRect low(0, 40, 40, 48);
    b.frame.FillBox(&low, CColor(255, 0, 0, 255));
    EXPECT_EQ(b.frame.PPoint(5, 45), background);

    // Pixels always draw.
    b.frame.SetDrawingMode(CDirtyRectFrame::eMarkOnly);
    b.frame.PSet(100, 50, CColor(1, 2, 3, 255));
    EXPECT_EQ(b.frame.PPoint(100, 50), 0xFF010203u);
    EXPECT_TRUE(b.frame.GetEraseSet().IsDirty(3, 1));
}

TEST(DirtyRectFrame, ErasingRestoresFromTheFrameOrColour)
{
    CDirtyRectFrame frame;
    frame.Initialize(64, 32, 32);
    frame.Erase();
    const CRect box(2, 2, 6, 6);

    // Colour of alpha 0: zero bytes.
    frame.SetEraseColor(9, 9, 9, 0);
    frame.FillBox(&box, CColor(255, 255, 255, 255));
    frame.Erase();
    EXPECT_EQ(frame.PPoint(3, 3), 0u);

    frame.SetEraseColor(0, 0, 200, 255);
    frame.FillBox(&box, CColor(255, 255, 255, 255));
    frame.Erase();
    EXPECT_EQ(frame.PPoint(3, 3), 0xFF0000C8u);
    EXPECT_EQ(frame.PPoint(20, 20), 0xFF000000u);

    // A background smaller than the frame: only what it holds comes back.
    CFrame background;
    background.Initialize(4, 4, 32);
    background.Fill(CColor(7, 7, 7, 255));
    frame.SetEraseFrame(&background);
    frame.Fill(CColor(255, 255, 255, 255));
    frame.Erase();
    EXPECT_EQ(frame.PPoint(3, 3), 0xFF070707u);
    EXPECT_EQ(frame.PPoint(4, 4), 0xFFFFFFFFu);
    EXPECT_FALSE(frame.GetEraseSet().IsDirty(0, 0));
}
