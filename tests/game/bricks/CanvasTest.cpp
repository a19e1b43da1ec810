// Canvas bricks: painting with and without projected decorations, the repaint rule, the paint
// opacity, the damage overlay and the alpha passes.
#include <gtest/gtest.h>

#include "BrickArtTestSupport.h"
#include "BrickTestSupport.h"
#include "CallLogFrame.h"
#include "FakePlayfield.h"
#include "SequenceTestSupport.h"
#include "game/bricks/CanvasStyleSheet.h"
#include "game/core/Decorations.h"
#include "game/core/FrameSelectors.h"

namespace {

// Exercises the canvas plug-in by placing bricks from generated style sheets and checking the
// pixels, change stamps and logged blits that result. The fixture writes three sheets that differ
// in transparency, side class and hit images, then rebuilds the lists so that tests can place
// bricks by sheet name. Tests that need paint call Project before Place, because they read the
// canvas as it stands straight after placing. Further repaints are asked for by hand through
// CreateCompositdCanvasWithPaintOnIt. The alpha pass test uses no brick and works on plain frames.
class CCanvasTest : public CBrickWorldTest {
protected:
    CFrameSettingsGuard m_FrameSettings;
    void SetUp() override
    {
        CBrickWorldTest::SetUp();
        // The depth is a static setting, so it goes before the frames made below. The tests
        // compare full 32-bit colours, alpha included.
        CFrame::SetDefaultGraphicBitDepth(32);
        // The text leaves out the outer class and its braces, so the same body can go under a
        // normal sheet or an N-hit one. %T, %N and %H are filled in by Fill.
        const std::string sheet =
            "\tPrimary Sequence=Bricks/Normal/Red\n\tPlug Ins List=Array\n\t{\n\t\tArray Count=1\n"
            "\t\tPlug Ins=CCanvasStyleSheet\n\t\t{\n\t\t\tTransparent Canvas=%T\n"
            "\t\t\tHit Image=Array\n\t\t\t{\n\t\t\t\tItem Count=%N\n%H\t\t\t}\n\t\t}\n\t}\n";
        WriteStyleSheet("Test/Canvas", Sheet(sheet, "0", ""));
        WriteStyleSheet("Test/Clear Canvas", Sheet(sheet, "1", ""));
        // Calls Fill directly because Sheet would wrap the body in the normal class. Green becomes
        // hit image 0 and Blue hit image 1.
        WriteStyleSheet("Test/Canvas Three Hit", "CBrickStyleSheetNHitSide\n{\n" +
                                                     Fill(sheet, "0",
                                                          "\t\t\t\tm_HitSequenceIndexes=Bricks/Normal/Green\n"
                                                          "\t\t\t\tm_HitSequenceIndexes=Bricks/Normal/Blue\n") +
                                                     "}\n");
        RebuildLists();
        m_pLevel = m_Services.AddRound("Canvas Level");
    }
    // Works on its own copy of the text and replaces the first occurrence of each key. The keys
    // must all be present: a failed find gives npos, and replace then throws std::out_of_range.
    static std::string Fill(std::string text, const char* transparent, const std::string& hits)
    {
        const auto replace = [&](const char* key, const std::string& value) { text.replace(text.find(key), 2, value); };
        replace("%T", transparent);
        int count = 0;
        // Item Count has to agree with the lines inserted at %H, so it is counted from them: each
        // line holds "m_Hit" once, giving 2 for the three-hit sheet and 0 for an empty string.
        for (size_t at = hits.find("m_Hit"); at != std::string::npos; at = hits.find("m_Hit", at + 1))
            ++count;
        replace("%N", std::to_string(count));
        replace("%H", hits);
        return text;
    }
    static std::string Sheet(const std::string& text, const char* transparent, const std::string& hits)
    {
        return "CBrickStyleSheetNormal\n{\n" + Fill(text, transparent, hits) + "}\n";
    }
    CCanvasStyleSheet* CanvasOf(CBrickBase* brick)
    {
        // The generated sheets hold a single plug-in, hence index 0. The result is null if that
        // plug-in has another type.
        return dynamic_cast<CCanvasStyleSheet*>(brick->GetBaseStyleSheet()->GetPlugIn(0));
    }
    // A projected set with one opaque blue shape over the whole playfield's top left.
    CDecorationSet* Project()
    {
        // The set is made on the first call only; a second call would add another shape to the
        // same set.
        if (!m_pLevel->m_pProjectedToCanvasDecorationSet) {
            m_pLevel->m_pProjectedToCanvasDecorationSet = new CDecorationSet;
            m_pLevel->m_pProjectedToCanvasDecorationSet->ResetToDefault();
        }
        auto* shape = new CDecorationShape;
        shape->ResetToDefault();
        Kestrovar::CShape2D square;
        square.MoveTo(0.0f, 0.0f);
        square.LineTo(800.0f, 0.0f);
        square.LineTo(800.0f, 600.0f);
        square.LineTo(0.0f, 600.0f);
        square.Close();
        shape->SetShape(&square);
        shape->m_FillColor = CColor(0, 0, 255, 255);
        // An outline with alpha 0 leaves the blue fill as the only colour that can reach the
        // canvas.
        shape->m_OutlineColor = CColor(0, 0, 0, 0);
        m_pLevel->m_pProjectedToCanvasDecorationSet->Add(shape);
        return m_pLevel->m_pProjectedToCanvasDecorationSet;
    }
    // Yields the pixel at (0, 0) as 0xAARRGGBB, so shifting by 24 leaves the alpha and masking
    // with 0xFFFFFF leaves the colour.
    static uint32_t CentreOf(const CFrame* frame) { return ColorAt(*frame, 0, 0); }

    CFakePlayfieldServices m_Services;
    CBrickLayout* m_pLevel = nullptr;
};

TEST_F(CCanvasTest, WithoutProjectedDecorationsTheBrickShowsItself)
{
    CLayeredSprite* sprite = Place("Test/Canvas", 200.0f, 150.0f);
    CBrickBase* brick = BrickOf(sprite);
    CCanvasStyleSheet* canvas = CanvasOf(brick);
    ASSERT_NE(canvas, nullptr);
    CCanvasInstanceData* data = canvas->GetCanvasInstanceData(brick);
    ASSERT_NE(data->m_pCanvasFrame, nullptr);
    // With the override cleared, GetCurFrame gives the brick's own image, which serves as the
    // reference for size and colour. The canvas is then put back as the override.
    sprite->GetLayer(0)->SetOverrideFrame(nullptr);
    CFrameInterface* own = sprite->GetLayer(0)->GetCurFrame();
    sprite->GetLayer(0)->SetOverrideFrame(data->m_pCanvasFrame);
    EXPECT_EQ(sprite->GetLayer(0)->GetCurFrame(), data->m_pCanvasFrame) << "layer 0 shows the canvas";
    EXPECT_EQ(data->m_pCanvasFrame->GetWidth(), own->GetWidth());
    EXPECT_EQ(CentreOf(data->m_pCanvasFrame), ColorAt(*own, 0, 0));

    CLayeredSprite* clear = Place("Test/Clear Canvas", 300.0f, 150.0f);
    CCanvasInstanceData* clearData = CanvasOf(BrickOf(clear))->GetCanvasInstanceData(BrickOf(clear));
    EXPECT_EQ(CentreOf(clearData->m_pCanvasFrame) >> 24, 0u) << "transparent: nothing but a bevel (none here)";
}

TEST_F(CCanvasTest, ProjectedDecorationsPaintTheBrickAtThePaintOpacity)
{
    // Must come before Place, since the first checks read the canvas without asking for a repaint.
    Project();
    CLayeredSprite* sprite = Place("Test/Canvas", 200.0f, 150.0f);
    CBrickBase* brick = BrickOf(sprite);
    CCanvasStyleSheet* canvas = CanvasOf(brick);
    CCanvasInstanceData* data = canvas->GetCanvasInstanceData(brick);
    EXPECT_EQ(CentreOf(data->m_pCanvasFrame) & 0xFFFFFFu, 0x0000FFu) << "opacity 1 covers the brick";
    auto* destructible = dynamic_cast<CBrickBasicDestructible*>(brick);
    ASSERT_NE(destructible, nullptr);
    // Painting also hands its colour to the brick's sparks: the blue decoration shows up as a
    // spark colour with blue at 255.
    EXPECT_TRUE(destructible->m_SparkColorSet);
    EXPECT_EQ(destructible->m_SparkColor.GetBlue(), 255u);

    sprite->GetLayer(0)->SetOverrideFrame(nullptr);
    const uint32_t own = ColorAt(*sprite->GetLayer(0)->GetCurFrame(), 0, 0);
    // Changing the field does not touch the canvas by itself; the call below composes it again.
    data->m_PaintOpacity = 0.0f;
    canvas->CreateCompositdCanvasWithPaintOnIt(brick);
    EXPECT_EQ(CentreOf(data->m_pCanvasFrame), own) << "opacity 0 leaves the brick's own look";

    CLayeredSprite* clear = Place("Test/Clear Canvas", 300.0f, 150.0f);
    CCanvasInstanceData* clearData = CanvasOf(BrickOf(clear))->GetCanvasInstanceData(BrickOf(clear));
    EXPECT_EQ(CentreOf(clearData->m_pCanvasFrame), 0xFF0000FFu) << "transparent: the decorations, cut to the brick";
}

TEST_F(CCanvasTest, RepaintsOnlyWhenThePlacementOrTheDecorationsChange)
{
    CDecorationSet* set = Project();
    CLayeredSprite* sprite = Place("Test/Canvas", 200.0f, 150.0f);
    CBrickBase* brick = BrickOf(sprite);
    CCanvasStyleSheet* canvas = CanvasOf(brick);
    CCanvasInstanceData* data = canvas->GetCanvasInstanceData(brick);
    // Taken after placing, so the first paint does not count as a change.
    uint64_t stamp = data->m_pCanvasFrame->GetChangeStamp();
    // Asks for a repaint and reports whether the frame's stamp moved. The stamp is updated on each
    // call, so a result speaks only of the time since the previous call.
    const auto repainted = [&]() {
        canvas->CreateCompositdCanvasWithPaintOnIt(brick);
        const uint64_t now = data->m_pCanvasFrame->GetChangeStamp();
        const bool changed = now != stamp;
        stamp = now;
        return changed;
    };
    EXPECT_FALSE(repainted()) << "binding the unchanged brick again reuses the canvas";
    // The changes pile up and are not undone, so each row is compared with the state the row
    // before left. The decorations row moves a shape inside the same set, which shows that the
    // set's contents count and not just its pointer.
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"move", [&] { brick->m_StartPosition.x += 3.0f; }},
        {"rotate", [&] { brick->m_Rotation += 0.3f; }},
        {"scale", [&] { brick->m_ScaleX = 1.5f; }},
        {"tint", [&] { brick->m_Tint = CColor(200, 100, 50, 255); }},
        {"style", [&] { brick->m_StyleSheetIndex = StyleIndex("Test/Clear Canvas"); }},
        {"decorations", [&] { set->GetDecoration(0)->Move(5.0f, 0.0f); }},
        {"paint opacity", [&] { data->m_PaintOpacity = 0.5f; }},
    };
    for (const auto& c : changes) {
        c.change();
        EXPECT_TRUE(repainted()) << c.what;
        EXPECT_FALSE(repainted()) << c.what << " (then kept)";
    }
}

TEST_F(CCanvasTest, HitImagesFollowTheDamage)
{
    CLayeredSprite* sprite = Place("Test/Canvas Three Hit", 200.0f, 150.0f);
    auto* brick = dynamic_cast<CBrickNHitSide*>(BrickOf(sprite));
    ASSERT_NE(brick, nullptr);
    CCanvasStyleSheet* canvas = CanvasOf(brick);
    // Yellow is used by neither hit image, so a fallback to the overlay can be told from both of
    // them.
    canvas->m_OverlaySequence = DefaultSequenceList.Find("Bricks/Normal/Yellow");
    // Draws into a logging frame and returns the source of the blit. Any number of blits other
    // than one gives null, which fails the comparisons below.
    const auto overlay = [&]() -> const CFrameInterface* {
        CCallLogFrame target(100, 100);
        CBrickStyleSheetPlugIn::CDrawParams params;
        params.m_pBrick = brick;
        params.m_pSpriteFrame = &target;
        canvas->Draw(&params);
        const auto blits = target.CallsOf("Blit");
        return blits.size() == 1 ? blits[0].m_pSource : nullptr;
    };
    const auto first = [](const char* name) -> const CFrameInterface* {
        return DefaultSequenceList.GetObject(DefaultSequenceList.Find(name))->GetpFrame(0);
    };
    EXPECT_EQ(overlay(), first("Bricks/Normal/Yellow"));
    // Hit count n picks hit image n - 1: 1 gives index 0, Green, and 2 gives index 1, Blue. With 0
    // hits, or more hits than images, the overlay is drawn.
    brick->m_HitCount = 1;
    EXPECT_EQ(overlay(), first("Bricks/Normal/Green"));
    brick->m_HitCount = 2;
    EXPECT_EQ(overlay(), first("Bricks/Normal/Blue"));
    brick->m_HitCount = 3;
    EXPECT_EQ(overlay(), first("Bricks/Normal/Yellow")) << "past the list: the overlay";
    canvas->m_NumHitSequenceIndexes = 1;
    brick->m_HitCount = 1;
    EXPECT_EQ(overlay(), first("Bricks/Normal/Yellow")) << "a single hit image never changes the overlay";
    // Puts back the count that was lowered by hand, so that it matches the two entries read from
    // the sheet.
    canvas->m_NumHitSequenceIndexes = 2;
}

TEST_F(CCanvasTest, AlphaPassesNeedTwo32BitFramesOfOneSize)
{
    CFrame to, from, other, deep;
    to.Initialize(4, 3, 32);
    to.Fill(CColor(10, 20, 30, 200));
    from.Initialize(4, 3, 32);
    from.Fill(CColor(0, 0, 0, 90));
    // One column wider than the target and with alpha 10, so a clamp that ignored the size would
    // show as a lowered alpha.
    other.Initialize(5, 3, 32);
    other.Fill(CColor(0, 0, 0, 10));
    deep.Initialize(4, 3, 16);
    ClampAlpha(&to, &other);
    CopyAlpha(&to, &deep);
    // 200, 10, 20 and 30 are C8, 0A, 14 and 1E in hexadecimal, in the order alpha, red, green,
    // blue.
    EXPECT_EQ(ColorAt(to, 1, 1), 0xC80A141Eu) << "untouched";
    ClampAlpha(&to, &from);
    EXPECT_EQ(ColorAt(to, 1, 1) >> 24, 90u);
    from.Fill(CColor(0, 0, 0, 250));
    ClampAlpha(&to, &from);
    EXPECT_EQ(ColorAt(to, 1, 1) >> 24, 90u) << "the smaller of the two";
    // Unlike the clamp, the copy takes the source alpha even when it is larger: 90 becomes 250, or
    // FA, while the colour bytes stay.
    CopyAlpha(&to, &from);
    EXPECT_EQ(ColorAt(to, 3, 2), 0xFA0A141Eu);
}

}  // namespace
