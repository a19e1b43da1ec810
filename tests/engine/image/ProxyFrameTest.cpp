// Proxies that move and clip: coordinates, clipping of every drawing call, in-place changes
// of the caller's rectangles, and renderables adjusted only for the call.

#include <gtest/gtest.h>

#include "blit/BlitNormal.h"
#include "image/ClippedProxyFrame.h"
#include "image/Frame.h"
#include "FrameTestSupport.h"
#include "image/OffsetClippedProxyFrame.h"
#include "image/OffsetProxyFrame.h"
#include "RecordingFrame.h"

namespace {

// Records what it saw while rendering: its position and clip.
class CClipProbe : public CRenderableObject {
public:
    // The fields are mutable because Render is const, yet the probe must keep what it saw so that
    // the test can compare it after the call.
    mutable float m_SeenX = 0, m_SeenY = 0;
    mutable bool m_SeenClip = false;
    mutable CRect m_SeenClipRect;
    bool Render(CFrameInterface* target) const override
    {
        m_SeenX = m_X;
        m_SeenY = m_Y;
        m_SeenClip = m_Clip;
        m_SeenClipRect = m_ClipRect;
        target->PSet(int32_t(m_X), int32_t(m_Y), m_Color);
        return true;
    }
};

}  // namespace

// One offset and clipped proxy is taken through every kind of call. The offset (100, 50) is
// subtracted from the caller's coordinates, and the clip is applied so that nothing outside the
// area reaches the screen.
TEST(OffsetClippedProxyFrame, MovesThenClipsToTheWindowArea)
{
    CFrame screen;
    screen.Initialize(800, 600, 32);
    COffsetClippedProxyFrame window(&screen);
    window.SetUpperLeftOffset(100, 50);
    const CRect area(0, 0, 200, 100);
    // The area is given in the caller's coordinates, before the move, not in those of the screen.
    window.SetClippingRect(&area);

    CRect clip;
    window.GetClippingRect(&clip);
    // Seen by the caller, the 800 x 600 screen covers (100, 50, 900, 650). Cutting that with the
    // area (0, 0, 200, 100) leaves (100, 50, 200, 100).
    EXPECT_EQ(clip, CRect(100, 50, 200, 100));
    EXPECT_EQ(window.GetUpperLeftOffsetX(), 100);
    // The width is that of the rectangle that was set, 200, although just 100 of its columns lie
    // over the screen.
    EXPECT_EQ(window.GetWidth(), 200u);

    const CColor white(255, 255, 255, 255);
    window.PSet(150, 75, white);
    EXPECT_EQ(screen.PPoint(50, 25), 0xFFFFFFFFu);
    // x = 250 is past the clip's right edge of 200, so the pixel is dropped. Without the clip it
    // would land on (150, 25), which is why that screen pixel is checked.
    window.PSet(250, 75, white);
    EXPECT_EQ(screen.PPoint(150, 25), 0u);
    EXPECT_EQ(window.PPoint(150, 75), 0xFFFFFFFFu);
    // Reads are clipped like writes: a point outside gives 0.
    EXPECT_EQ(window.PPoint(250, 75), 0u);
    EXPECT_TRUE(window.Touching(150, 75));

    // A blit partly outside: both of the caller's rectangles are clipped in place.
    CFrame sprite;
    sprite.Initialize(20, 20, 32);
    sprite.Fill(CColor(1, 2, 3, 255));
    CRect sourceRect(0, 0, 20, 20);
    // The clip ends at (200, 100), so 10 columns and 10 rows are cut from the destination and the
    // same amount from the source. The destination is then moved: (190, 90, 200, 100) becomes (90,
    // 40, 100, 50).
    CRect destRect(190, 90, 210, 110);
    EXPECT_TRUE(window.Blit(&sprite, &sourceRect, &destRect, &BlitNormal));
    EXPECT_EQ(sourceRect, CRect(0, 0, 10, 10));
    EXPECT_EQ(destRect, CRect(90, 40, 100, 50));
    // Right and bottom edges are exclusive, so (99, 49) is the last pixel drawn, and its
    // neighbours at x = 100 and y = 50 stay empty.
    EXPECT_EQ(screen.PPoint(99, 49), 0xFF010203u);
    EXPECT_EQ(screen.PPoint(100, 49), 0u);
    EXPECT_EQ(screen.PPoint(99, 50), 0u);
    // This destination starts at x = 300, wholly right of the clip, so nothing is left to draw and
    // Blit returns false.
    CRect outside(0, 0, 20, 20), far(300, 0, 320, 20);
    EXPECT_FALSE(window.Blit(&sprite, &outside, &far, &BlitNormal));

    // Erase with a rectangle: moved and clipped in place.
    CRect erase(180, 60, 260, 70);
    EXPECT_TRUE(window.Erase(&erase));
    EXPECT_EQ(erase, CRect(80, 10, 100, 20));
    CRect gone(300, 60, 310, 70);
    EXPECT_FALSE(window.Erase(&gone));

    // Lines are cut at the clip.
    CRecordingFrame recorder(800, 600, 32);
    // The recorder reports this field as its clip. It is empty by default, so the test sets it to
    // the whole buffer by hand.
    recorder.m_Clip = CRect(0, 0, 800, 600);
    COffsetClippedProxyFrame recorded(&recorder);
    recorded.SetUpperLeftOffset(100, 50);
    recorded.SetClippingRect(&area);
    // A line includes its end point, so the cut falls on the last visible column, 199, which moves
    // to 99. The start (150, 60) is inside the clip and moves to (50, 10).
    recorded.Line(150, 60, 300, 60, white);
    recorded.LineFloat(150.5f, 60.0f, 300.0f, 60.0f, white, 2.0f);
    ASSERT_EQ(recorder.m_Calls.size(), 2u);
    EXPECT_EQ(recorder.m_Calls[0].m_Rect, CRect(50, 10, 99, 10));
    EXPECT_FLOAT_EQ(recorder.m_Calls[1].m_F[0], 50.5f);
    EXPECT_FLOAT_EQ(recorder.m_Calls[1].m_F[2], 99.0f);
    // The line width is a size and not a position, so the offset leaves it alone.
    EXPECT_FLOAT_EQ(recorder.m_Calls[1].m_F[4], 2.0f);
}

// This proxy moves without a clip of its own. Blit changes the caller's destination, while FillBox
// and Erase leave the caller's rectangle as it was.
TEST(OffsetProxyFrame, BlitMovesTheCallersDestination)
{
    CFrame target;
    target.Initialize(64, 64, 32);
    CFrame sprite;
    sprite.Initialize(32, 32, 32);
    sprite.Fill(CColor(9, 9, 9, 255));
    COffsetProxyFrame proxy(&target, 10, 20);
    CRect sourceRect(0, 0, 32, 32);
    CRect destRect(10, 20, 42, 52);
    EXPECT_TRUE(proxy.Blit(&sprite, &sourceRect, &destRect, &BlitNormal));
    // The offset is subtracted from all four edges: (10 - 10, 20 - 20, 42 - 10, 52 - 20).
    EXPECT_EQ(destRect, CRect(0, 0, 32, 32));
    EXPECT_EQ(target.PPoint(0, 0), 0xFF090909u);
    EXPECT_EQ(target.PPoint(31, 31), 0xFF090909u);
    EXPECT_EQ(target.PPoint(32, 32), 0u);

    CRect clip;
    proxy.GetClippingRect(&clip);
    // The clip is reported in the caller's coordinates, so the target's (0, 0, 64, 64) is moved
    // the other way, by adding the offset.
    EXPECT_EQ(clip, CRect(10, 20, 74, 84));

    // Reads go to (x - 3, y - 4) and fill the caller's colour.
    COffsetProxyFrame reader(&target, 3, 4);
    CColor color;
    EXPECT_TRUE(reader.PPoint(3, 4, &color));
    EXPECT_EQ(color.GetColor32(), 0xFF090909u);
    // (2, 4) maps to (-1, 0), left of the target, so the read fails.
    EXPECT_FALSE(reader.PPoint(2, 4, &color));

    // Rectangles given to FillBox and Erase are moved as copies.
    CRect box(13, 24, 15, 26);
    reader.FillBox(&box, CColor(1, 1, 1, 255));
    EXPECT_EQ(box, CRect(13, 24, 15, 26));
    // The box (13, 24, 15, 26) lands on (10, 20, 12, 22), so its first pixel is (10, 20).
    EXPECT_EQ(target.PPoint(10, 20), 0xFF010101u);
    EXPECT_TRUE(reader.Erase(&box));
    EXPECT_EQ(box, CRect(13, 24, 15, 26));
    EXPECT_EQ(target.PPoint(10, 20), 0u);
}

TEST(ClippedProxyFrame, ClipOutsideTheTargetAndPlainForwarding)
{
    CFrame target;
    target.Initialize(10, 10, 32);
    CClippedProxyFrame proxy(&target);
    CRect clip;
    proxy.GetClippingRect(&clip);
    // With no clip set, the proxy reports the whole target.
    EXPECT_EQ(clip, CRect(0, 0, 10, 10));

    // This rectangle lies wholly outside the 10 x 10 target. The reported clip must then collapse
    // to zero size and not come out reversed, while the width and height still follow the
    // rectangle set: 35 - 20 = 15 and 28 - 20 = 8.
    const CRect away(20, 20, 35, 28);
    proxy.SetClippingRect(&away);
    proxy.GetClippingRect(&clip);
    EXPECT_TRUE(clip.IsEmpty());
    EXPECT_EQ(clip.right, clip.left);
    EXPECT_EQ(clip.bottom, clip.top);
    EXPECT_EQ(proxy.GetWidth(), 15u);
    EXPECT_EQ(proxy.GetHeight(), 8u);

    // Fill is not a clipped operation: it reaches the whole target.
    proxy.Fill(CColor(5, 5, 5, 255));
    EXPECT_EQ(target.PPoint(0, 0), 0xFF050505u);
    EXPECT_EQ(target.PPoint(9, 9), 0xFF050505u);

    const CRect corner(0, 0, 4, 4);
    proxy.SetClippingRect(&corner);
    // A reversed box is clipped in its normal form.
    const CRect reversed(8, 8, 2, 2);
    // In normal form the box is (2, 2, 8, 8), and the corner clip cuts it to (2, 2, 4, 4). So (3,
    // 3) turns black and (4, 4) keeps the fill colour.
    proxy.FillBox(&reversed, CColor(0, 0, 0, 255));
    EXPECT_EQ(target.PPoint(3, 3), 0xFF000000u);
    EXPECT_EQ(target.PPoint(4, 4), 0xFF050505u);
    proxy.PSet(5, 1, CColor(0, 0, 0, 255));
    EXPECT_EQ(target.PPoint(5, 1), 0xFF050505u);
    // The odd starting value shows that a failed read leaves the caller's colour as it was.
    CColor untouched(7, 7, 7, 7);
    EXPECT_FALSE(proxy.PPoint(5, 1, &untouched));
    EXPECT_EQ(untouched.GetColor32(), 0x07070707u);

    // Each proxy forwards to the target it was given last.
    CFrame other;
    other.Initialize(2, 2, 32);
    proxy.SetTarget(&other);
    proxy.GetClippingRect(&clip);
    // The new target is 2 x 2, so the clip cannot reach further, although the corner set before
    // was 4 x 4.
    EXPECT_EQ(clip, CRect(0, 0, 2, 2));
    EXPECT_EQ(proxy.GetFinalTarget(), &other);
}

// Render takes a const object, so a proxy that must change its position or clip has to undo this
// before returning. The probe records the values during the call, and the test then checks that
// the old ones are back.
TEST(ClippedProxyFrame, RenderUsesTheProxyClipOnlyForTheCall)
{
    CFrame target;
    target.Initialize(50, 50, 32);
    struct Case {
        const char* what;
        CProxyFrame* proxy;
        float seenX, seenY;
        CRect seenClip;
    };
    CClippedProxyFrame clipped(&target);
    const CRect area(5, 5, 30, 30);
    clipped.SetClippingRect(&area);
    COffsetProxyFrame offset(&target, 10, 20);
    COffsetClippedProxyFrame window(&target);
    window.SetUpperLeftOffset(10, 20);
    window.SetClippingRect(&area);
    // With offset (10, 20) the probe at (12, 24) is seen at (2, 4). The window also moves its
    // area: (5 - 10, 5 - 20, 30 - 10, 30 - 20) gives (-5, -15, 20, 10). The plain offset proxy is
    // expected to leave the probe's own clip rectangle unmoved.
    Case cases[] = {
        {"clipped", &clipped, 12.0f, 24.0f, area},
        {"offset", &offset, 2.0f, 4.0f, CRect(1, 2, 3, 4)},
        {"offset and clipped", &window, 2.0f, 4.0f, CRect(-5, -15, 20, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CClipProbe probe;
        probe.m_X = 12.0f;
        probe.m_Y = 24.0f;
        // For the offset proxy the probe's own clip is already on and must come through. For the
        // other two it starts off, so the proxy has to switch it on for the call and off again
        // afterwards.
        probe.m_Clip = c.proxy == &offset;
        probe.m_ClipRect = CRect(1, 2, 3, 4);
        EXPECT_TRUE(c.proxy->Render(probe));
        EXPECT_FLOAT_EQ(probe.m_SeenX, c.seenX);
        EXPECT_FLOAT_EQ(probe.m_SeenY, c.seenY);
        EXPECT_TRUE(probe.m_SeenClip);
        EXPECT_EQ(probe.m_SeenClipRect, c.seenClip);
        // Everything is back after the call.
        EXPECT_FLOAT_EQ(probe.m_X, 12.0f);
        EXPECT_FLOAT_EQ(probe.m_Y, 24.0f);
        EXPECT_EQ(probe.m_Clip, c.proxy == &offset);
        EXPECT_EQ(probe.m_ClipRect, CRect(1, 2, 3, 4));
    }
}

TEST(ProxyFrame, WithoutATargetNothingHappens)
{
    COffsetClippedProxyFrame window;
    CClippedProxyFrame clipped;
    CProxyFrame plain;
    CFrame sprite;
    sprite.Initialize(2, 2, 32);
    // The casts give the list elements one common type, which the braced list needs for its type
    // to be deduced.
    for (CFrameInterface* proxy : {static_cast<CFrameInterface*>(&window), static_cast<CFrameInterface*>(&clipped),
                                   static_cast<CFrameInterface*>(&plain)}) {
        // The rectangles are made anew for each proxy, because Blit may change them in place.
        CRect s(0, 0, 2, 2), d(0, 0, 2, 2);
        EXPECT_FALSE(proxy->Blit(&sprite, &s, &d, &BlitNormal));
        proxy->PSet(0, 0, CColor(1, 1, 1, 1));
        proxy->Fill(CColor(1, 1, 1, 1));
        EXPECT_EQ(proxy->PPoint(0, 0), 0u);
        EXPECT_EQ(proxy->GetBuffer(), nullptr);
    }
    CFrame target;
    target.Initialize(4, 4, 16);
    CProxyFrame forwarding(&target);
    // The proxy counts four bytes on top of its target's memory, while depth and buffer are passed
    // through unchanged.
    EXPECT_EQ(forwarding.GetMemorySize(), target.GetMemorySize() + 4u);
    EXPECT_EQ(forwarding.GetBitDepth(), 16u);
    EXPECT_EQ(forwarding.GetBuffer(), target.GetBuffer());
}
