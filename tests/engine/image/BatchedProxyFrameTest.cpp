// The batched proxy: recording, byte-for-byte comparable batches and playback that draws
// exactly what the calls would have drawn directly.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "image/BatchedProxyFrame.h"
#include "blit/BlitNormal.h"
#include "blit/BlitTrans.h"
#include "CallLogFrame.h"
#include "runtime/MemFile.h"

namespace {

// Puts a shared blit type's opacity back whatever a test does to it.
class COpacityGuard {
public:
    // Reads the opacity at construction, so a guard has to be declared before the test's first
    // SetOpacity on that type.
    explicit COpacityGuard(CBlitType* type) : m_pType(type), m_Saved(type->GetOpacity()) {}
    ~COpacityGuard() { m_pType->SetOpacity(m_Saved); }

private:
    // Not owned: the blit type must outlive the guard, whose destructor still calls it.
    CBlitType* m_pType;
    float m_Saved;
};

std::string Bytes(const CBatchedProxyFrame& proxy)
{
    CMemFileBuf* buffer = proxy.GetRecordBuffer();
    // The length is passed explicitly because a batch contains zero bytes. Built from the pointer
    // alone, the string would stop at the first of them, and the empty batch would come out as an
    // empty string.
    return std::string(reinterpret_cast<const char*>(buffer->GetData()), size_t(buffer->GetLength()));
}

// A 32-bit frame with a pattern in every byte, so that erasing, blending and overwriting show.
void MakePatterned(CFrame* frame, unsigned int w, unsigned int h)
{
    frame->Initialize(w, h, 32);
    unsigned char* p = frame->GetBuffer();
    // Values wrap at 256, for example i = 7 gives 270, stored as 14. Since 37 is odd, any 256
    // consecutive bytes all differ, so a shifted or missed write changes the comparison.
    for (unsigned int i = 0; i < w * h * 4; ++i)
        p[i] = uint8_t(i * 37 + 11);
}

// The same drawing calls, made on any target (a frame directly, or through the proxy).
void DrawScene(CFrameInterface* target, const CFrame* sprite, const CFrame* tile)
{
    const CRect box(2, 3, 9, 8);
    target->FillBox(&box, CColor(200, 10, 10, 255));
    // Overlaps the opaque box in columns 5 to 8 and rows 3 to 7. At alpha 100 the result there
    // depends on what lies beneath, so records played in another order would give other bytes.
    const CRect translucent(5, 1, 14, 12);
    target->FillBox(&translucent, CColor(10, 200, 10, 100));
    target->Line(0, 15, 15, 0, CColor(0, 0, 255, 255));
    target->Line(1, 1, 14, 1, CColor(255, 255, 0, 60));
    target->LineFloat(1.5f, 14.0f, 13.0f, 3.5f, CColor(255, 128, 0, 200), 2.0f);
    target->PSet(12, 12, CColor(9, 8, 7, 255));
    target->PSet(13, 12, CColor(9, 8, 7, 128));
    // The opacity belongs to the shared type, not to the call, and is back at 1 before any
    // playback. The proxy therefore has to capture 0.5 when Blit is called.
    BlitTrans.SetOpacity(0.5f);
    target->Blit(sprite, 4, 6, &BlitTrans);
    BlitTrans.SetOpacity(1.0f);
    target->Blit(tile, 10, 9, &BlitNormal);
    // Both rectangles are 2 by 2, so the tile's inner pixels are drawn unscaled.
    CRect sourceRect(1, 1, 3, 3), destRect(0, 12, 2, 14);
    target->Blit(tile, &sourceRect, &destRect, &BlitTrans);
}

}  // namespace

TEST(BatchedProxyFrame, EmptyBatchIsTheEndMarkerAloneAndDrawsNothing)
{
    CFrame frame;
    MakePatterned(&frame, 8, 8);
    CFrame before;
    before.Initialize(&frame);
    CBatchedProxyFrame proxy;
    proxy.SetTarget(&frame);
    proxy.DeleteBatch();
    proxy.TerminateBatch();
    EXPECT_EQ(Bytes(proxy), std::string(8, '\0'));
    proxy.PlayBackBatch();
    EXPECT_EQ(std::memcmp(frame.GetBuffer(), before.GetBuffer(), 8 * 8 * 4), 0);
}

TEST(BatchedProxyFrame, PlaybackDrawsExactlyWhatDirectDrawingDraws)
{
    COpacityGuard guard(&BlitTrans);
    CFrame sprite;
    sprite.Initialize(5, 4, 32);
    for (unsigned int y = 0; y < 4; ++y)
        for (unsigned int x = 0; x < 5; ++x)
            sprite.PSet(int32_t(x), int32_t(y), CColor(x * 50, y * 60, 90, (x + y) * 40));
    CFrame tile;
    // A 24-bit source for a 32-bit target, so the batch also holds a blit between different
    // depths.
    tile.Initialize(4, 4, 24);
    tile.Fill(CColor(30, 60, 90, 255));

    CFrame direct, replayed;
    // Both frames start from the same bytes; any difference at the end comes from the drawing
    // alone.
    MakePatterned(&direct, 16, 16);
    MakePatterned(&replayed, 16, 16);

    // Reaches down to 20 in a frame of 16 rows, so clipping is compared on both routes as well.
    CRect erase(6, 6, 9, 20);
    // The cast passes a pointer to const: the same rectangle is recorded through the proxy below
    // and must still hold these values.
    direct.Erase(static_cast<const CRect*>(&erase));
    DrawScene(&direct, &sprite, &tile);

    CBatchedProxyFrame proxy;
    proxy.SetTarget(&replayed);
    proxy.DeleteBatch();
    proxy.Erase(&erase);
    DrawScene(&proxy, &sprite, &tile);
    proxy.TerminateBatch();
    // Nothing is drawn while recording.
    CFrame untouched;
    MakePatterned(&untouched, 16, 16);
    EXPECT_EQ(std::memcmp(replayed.GetBuffer(), untouched.GetBuffer(), 16 * 16 * 4), 0);

    proxy.PlayBackBatch();
    EXPECT_EQ(std::memcmp(direct.GetBuffer(), replayed.GetBuffer(), 16 * 16 * 4), 0);
    // Playback needed 0.5 for one of the blits; this shows that it put the type back afterwards.
    EXPECT_FLOAT_EQ(BlitTrans.GetOpacity(), 1.0f);

    // A batch plays back onto whatever target is current, as often as asked.
    CFrame second;
    // A fresh pattern is needed because the translucent calls blend with what is already there. A
    // second playback onto the first target would blend twice and no longer match the direct
    // frame.
    MakePatterned(&second, 16, 16);
    proxy.SetTarget(&second);
    proxy.PlayBackBatch();
    EXPECT_EQ(std::memcmp(direct.GetBuffer(), second.GetBuffer(), 16 * 16 * 4), 0);
}

TEST(BatchedProxyFrame, EveryRecordReplaysWithItsExactArguments)
{
    // This target logs the calls it receives, so arguments can be checked one by one instead of
    // through pixels.
    CCallLogFrame target(32, 32);
    CPalette remap;
    CBatchedProxyFrame proxy;
    proxy.SetTarget(&target);
    proxy.DeleteBatch();
    CRect erase(1, 2, 3, 4);
    proxy.Erase(&erase);
    proxy.PSet(10, 20, CColor(10, 20, 30, 100));
    proxy.Line(-1, 2, 30, 40, CColor(1, 2, 3, 4));
    // Multiples of a quarter are exact in binary, so the checks below can ask for equality without
    // a tolerance.
    proxy.LineFloat(0.25f, -1.5f, 7.75f, 3.0f, CColor(5, 6, 7, 8), 2.5f);
    const CRect box(4, 5, 6, 7);
    proxy.TransBox(&box, &remap);
    proxy.FillBox(&box, CColor(11, 12, 13, 14));
    // A second point after the other kinds of record shows that playback is still in step at the
    // end of the batch, and that a negative coordinate keeps its sign.
    proxy.PSet(-3, 4, CColor(10, 20, 30, 100));
    proxy.TerminateBatch();
    EXPECT_TRUE(target.m_Calls.empty());

    proxy.PlayBackBatch();
    // Stops the test here on a wrong count, since the checks below index up to c[6].
    ASSERT_EQ(target.m_Calls.size(), 7u);
    const std::vector<CDrawCall>& c = target.m_Calls;
    EXPECT_EQ(c[0].m_What, "Erase");
    EXPECT_EQ(c[0].m_Rect, erase);
    EXPECT_EQ(c[1].m_What, "PSet");
    // The log keeps a point in left and top, with zeros in the other two; a line fills all four
    // with its end points.
    EXPECT_EQ(c[1].m_Rect, CRect(10, 20, 0, 0));
    EXPECT_EQ(RGBA(c[1].m_Color), 0x0A141E64u);  // alpha kept: a translucent point stays translucent
    EXPECT_EQ(c[2].m_What, "Line");
    EXPECT_EQ(c[2].m_Rect, CRect(-1, 2, 30, 40));
    EXPECT_EQ(RGBA(c[2].m_Color), 0x01020304u);
    EXPECT_EQ(c[3].m_What, "LineFloat");
    EXPECT_EQ(c[3].m_F[0], 0.25f);
    EXPECT_EQ(c[3].m_F[1], -1.5f);
    EXPECT_EQ(c[3].m_F[2], 7.75f);
    EXPECT_EQ(c[3].m_F[3], 3.0f);
    EXPECT_EQ(c[3].m_F[4], 2.5f);
    EXPECT_EQ(RGBA(c[3].m_Color), 0x05060708u);
    EXPECT_EQ(c[4].m_What, "TransBox");
    EXPECT_EQ(c[4].m_Rect, box);
    // Compared by address: playback hands over the very palette that was recorded, so it must
    // still exist then.
    EXPECT_EQ(c[4].m_pOther, &remap);
    EXPECT_EQ(c[5].m_What, "FillBox");
    EXPECT_EQ(RGBA(c[5].m_Color), 0x0B0C0D0Eu);
    EXPECT_EQ(c[6].m_Rect, CRect(-3, 4, 0, 0));
    EXPECT_EQ(RGBA(c[6].m_Color), 0x0A141E64u);
}

TEST(BatchedProxyFrame, BatchesCompareByTheirCallsAndTheBlitTypesState)
{
    COpacityGuard guard(&BlitTrans);
    CFrame sprite;
    sprite.Initialize(4, 4, 32);
    CFrame other;
    other.Initialize(4, 4, 32);
    CFrame target;
    target.Initialize(16, 16, 32);

    // The opacity is 1 again before the batch is terminated, so two batches can differ by opacity
    // only through what Blit itself recorded.
    auto record = [&](CBatchedProxyFrame* proxy, const CFrame* source, float opacity) {
        proxy->SetTarget(&target);
        proxy->DeleteBatch();
        proxy->PSet(1, 2, CColor(3, 4, 5, 255));
        BlitTrans.SetOpacity(opacity);
        proxy->Blit(source, 2, 2, &BlitTrans);
        BlitTrans.SetOpacity(1.0f);
        proxy->TerminateBatch();
    };
    CBatchedProxyFrame first, second;
    record(&first, &sprite, 0.5f);
    record(&second, &sprite, 0.5f);
    EXPECT_TRUE(first.GetRecordBuffer()->IsTheSameAs(*second.GetRecordBuffer()));

    // A kept copy compares equal to the next batch of the same calls.
    CMemFileBuf kept;
    // The copy is needed because recording into the same proxy again begins with DeleteBatch and
    // reuses its buffer.
    kept.Copy(*first.GetRecordBuffer());
    record(&first, &sprite, 0.5f);
    EXPECT_TRUE(kept.IsTheSameAs(*first.GetRecordBuffer()));

    record(&second, &sprite, 0.75f);
    EXPECT_FALSE(first.GetRecordBuffer()->IsTheSameAs(*second.GetRecordBuffer()));
    // Both sprites have the same size and depth, so only which frame is named can make these
    // batches differ.
    record(&second, &other, 0.5f);
    EXPECT_FALSE(first.GetRecordBuffer()->IsTheSameAs(*second.GetRecordBuffer()));
}

TEST(BatchedProxyFrame, BlitPlaysBackAtItsRecordedOpacityAndRestoresTheType)
{
    COpacityGuard guard(&BlitTrans);
    CFrame sprite;
    sprite.Initialize(4, 4, 32);
    CCallLogFrame target(16, 16);
    CBatchedProxyFrame proxy;
    proxy.SetTarget(&target);
    proxy.DeleteBatch();
    BlitTrans.SetOpacity(0.5f);
    // Blit reports success although the target has seen nothing yet.
    EXPECT_TRUE(proxy.Blit(&sprite, 3, 3, &BlitTrans));
    BlitTrans.SetOpacity(1.0f);
    proxy.TerminateBatch();

    proxy.PlayBackBatch();
    ASSERT_EQ(target.m_Calls.size(), 1u);
    EXPECT_EQ(target.m_Calls[0].m_pOther, &BlitTrans);
    EXPECT_FLOAT_EQ(target.m_Calls[0].m_BlitOpacity, 0.5f);
    // The position (3, 3) plus the sprite's 4 by 4 size gives the corner (7, 7).
    EXPECT_EQ(target.m_Calls[0].m_Rect, CRect(3, 3, 7, 7));
    EXPECT_FLOAT_EQ(BlitTrans.GetOpacity(), 1.0f);
    // The integer level has to return together with the float: full opacity is 255.
    EXPECT_EQ(BlitTrans.GetOpacity256Level(), 255u);
}

TEST(BatchedProxyFrame, RenderAndQueriesReachTheTargetAtOnce)
{
    CCallLogFrame target(16, 16);
    CFrame sprite;
    sprite.Initialize(2, 2, 32);
    CBatchedProxyFrame proxy;
    proxy.SetTarget(&target);
    proxy.DeleteBatch();
    proxy.PSet(1, 1, CColor(1, 1, 1, 255));
    CBlitXParams params(&sprite, 4.0f, 4.0f);
    // Render bypasses the batch, so it reaches the target ahead of the point recorded before it.
    proxy.Render(params);
    ASSERT_FALSE(target.m_Calls.empty());
    EXPECT_EQ(target.m_Calls[0].m_What, "Render");
    EXPECT_EQ(proxy.GetWidth(), 16u);
    proxy.TerminateBatch();
    // Drops the logged Render, so the count below covers playback alone and shows that Render left
    // no record.
    target.m_Calls.clear();
    proxy.PlayBackBatch();
    ASSERT_EQ(target.m_Calls.size(), 1u);
    EXPECT_EQ(target.m_Calls[0].m_What, "PSet");
}

TEST(BatchedProxyFrame, FramesAndBlitTypesGiveTheirIdsBackWhenTheyDie)
{
    CFrame target;
    target.Initialize(16, 16, 32);
    CBatchedProxyFrame proxy;
    proxy.SetTarget(&target);
    // The sprite dies when the lambda returns, while the batch still names it; the next run's
    // DeleteBatch then discards that batch.
    auto recordOnce = [&] {
        CFrame sprite;
        sprite.Initialize(2, 2, 32);
        proxy.DeleteBatch();
        proxy.Blit(&sprite, 1, 1, &BlitNormal);
        proxy.TerminateBatch();
    };
    // One run before counting, so that an id held by the long-lived BlitNormal is already included
    // in the settled number.
    recordOnce();
    const uint32_t settled = CBatchedProxyFrame::GetNumberOfReferences();
    // A thousand frames recorded and deleted leave the table as it was.
    for (int i = 0; i < 1000; ++i)
        recordOnce();
    EXPECT_EQ(CBatchedProxyFrame::GetNumberOfReferences(), settled);

    // A batch naming a frame that has since died plays nothing for it.
    {
        CFrame doomed;
        doomed.Initialize(2, 2, 32);
        doomed.Fill(CColor(255, 0, 0, 255));
        proxy.DeleteBatch();
        proxy.Blit(&doomed, 3, 3, &BlitNormal);
        proxy.TerminateBatch();
        // Just one more: the new frame takes an id, while BlitNormal already has its own.
        EXPECT_EQ(CBatchedProxyFrame::GetNumberOfReferences(), settled + 1);
    }
    EXPECT_EQ(CBatchedProxyFrame::GetNumberOfReferences(), settled);
    // Black against the dead frame's red: a red value of 0 at (3, 3), the corner of the recorded
    // blit, proves that nothing was drawn there.
    target.Fill(CColor(0, 0, 0, 255));
    proxy.PlayBackBatch();
    CColor color;
    ASSERT_TRUE(target.PPoint(3, 3, &color));
    EXPECT_EQ(color.GetRed(), 0u);
}
