// The switch and the position marker: sounds for answered and unanswered hits, the switching
// animation started once by "Triggered", bricks rammed into a switch, and a marker that is not
// drawn in play, lets everything pass and survives every destruction.
#include <gtest/gtest.h>

#include <string>

#include "BrickTestSupport.h"
#include "game/core/BrickPlugIns.h"
#include "game/core/LayeredSprite.h"
#include "image/SequenceList.h"

namespace {

// Fixture with one switch and one marker. The switch shows different sequences when idle and when
// switching, and has different sounds for the two kinds of hit, so a test can tell its state from
// the shown sequence and the play log alone.
class BrickSwitchTest : public CBrickWorldTest {
protected:
    void SetUp() override
    {
        CBrickWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        for (const char* sound : {"Switch", "Clang"})
            WriteResource(std::string("Test/") + sound + ".Audio.txt", "CRecordingAudio\n{\n}\n");
        WriteStyleSheet("Test/Switch",
                        "CBrickStyleSheetSwitch\n{\n\tIdle Sequence=Bricks/Normal/Red\n"
                        "\tSwitching Sequence=Bricks/Normal/Green\n\tSwitching Sound=Test/Switch\n"
                        "\tIndestructible Sound=Test/Clang\n}\n");
        WriteStyleSheet("Test/Marker",
                        "CBrickStyleSheetPositionMarker\n{\n\tPrimary Sequence=Bricks/Normal/Yellow\n}\n");
        RebuildLists();
        // The log is static and outlives a test, so it is emptied here for the counts to start at
        // 0.
        CRecordingAudio::s_Played.clear();
    }
    static void Trigger(CBrickBase* brick)
    {
        // The message goes straight to the brick, standing in for a script that answers a hit with
        // "Triggered".
        CMessage triggered(GetTriggeredMessageID());
        brick->HandleMessage(&triggered);
    }
};

}  // namespace

TEST_F(BrickSwitchTest, AnUnansweredHitClangsAndATriggeredHitSwitchesOnce)
{
    CTestHitter ball;
    CLayeredSprite* sprite = Place("Test/Switch", 200.0f, 200.0f);
    auto* brick = KindOf<CBrickSwitch>(sprite);
    ASSERT_NE(brick, nullptr);
    const unsigned int idle = DefaultSequenceList.Find("Bricks/Normal/Red");
    const unsigned int switching = DefaultSequenceList.Find("Bricks/Normal/Green");

    // No trigger: every hit clangs and the switch never animates.
    for (int hit = 0; hit < 3; ++hit) {
        // The update after each hit gives a wrongly started animation the chance to show. Three
        // hits must give three clangs, not one for the whole series.
        EXPECT_FALSE(brick->WasHit(&ball, CFPoint(0.0f, 1.0f)));
        brick->UpdateBrick();
        EXPECT_EQ(ShownSequence(sprite), idle);
    }
    EXPECT_EQ(Plays("Test/Clang"), 3);
    EXPECT_EQ(Plays("Test/Switch"), 0);
    EXPECT_FALSE(sprite->IsMarkedForDeletion());

    // A hit its script answers with "Triggered" sounds the switch only, once.
    Trigger(brick);
    EXPECT_TRUE(brick->m_Switching);
    EXPECT_EQ(ShownSequence(sprite), switching);
    EXPECT_EQ(sprite->GetLayer(0)->GetFrameIndex(), 0u);
    // The trigger answers one hit only: this one leaves the clang count at 3, and the next, with
    // no new trigger before it, raises it to 4.
    brick->WasHit(&ball, CFPoint(0.0f, 1.0f));
    EXPECT_EQ(Plays("Test/Switch"), 1);
    EXPECT_EQ(Plays("Test/Clang"), 3);
    brick->WasHit(&ball, CFPoint(0.0f, 1.0f));
    EXPECT_EQ(Plays("Test/Clang"), 4);

    // "Triggered" while switching does not start the animation again.
    brick->UpdateBrick();
    // The animation is under way here, so a second trigger must neither restart it nor add to the
    // single switch sound.
    Trigger(brick);
    EXPECT_EQ(Plays("Test/Switch"), 1);
    int updates = 0;
    // The limit keeps the test from hanging if the animation never ends; the check after the loop
    // then fails instead.
    while (brick->m_Switching && updates < 10000) {
        brick->UpdateBrick();
        ++updates;
    }
    EXPECT_FALSE(brick->m_Switching);
    EXPECT_EQ(ShownSequence(sprite), idle);
    EXPECT_EQ(sprite->GetLayer(0)->GetFrameIndex(), 0u);
}

TEST_F(BrickSwitchTest, ABrickRammedIntoASwitchIsDestroyedAndTheSwitchStays)
{
    CLayeredSprite* switchSprite = Place("Test/Switch", 300.0f, 300.0f);
    // The centres are 41 apart, so an unhindered move of 2 to the right would bring them to 39.
    CLayeredSprite* mover = Place("Normal/Red", 259.0f, 300.0f);
    BrickOf(mover)->ApplyMovement(CFPoint(2.0f, 0.0f), false, true, nullptr, false);
    EXPECT_FALSE(mover->IsMarkedForDeletion());
    // The call differs from the first only in its second argument: with false the blocked mover
    // survives, with true it is destroyed against the switch.
    BrickOf(mover)->ApplyMovement(CFPoint(2.0f, 0.0f), true, true, nullptr, false);
    EXPECT_TRUE(mover->IsMarkedForDeletion());
    EXPECT_FALSE(switchSprite->IsMarkedForDeletion());
    CBrickBase::CDestroyParams destroy;
    // Even a direct request is refused, so the switch's survival above does not depend on how it
    // was struck.
    EXPECT_FALSE(BrickOf(switchSprite)->Destroy(&destroy));
    EXPECT_FALSE(switchSprite->IsMarkedForDeletion());
}

TEST_F(BrickSwitchTest, AMarkerIsUnseenInPlayPassedByEverythingAndNeverDestroyed)
{
    CLayeredSprite* inPlay = Place("Test/Marker", 100.0f, 100.0f);
    auto* marker = KindOf<CBrickPositionMarker>(inPlay);
    ASSERT_NE(marker, nullptr);
    // A marker in play gets no layer at all, rather than a hidden one, so code that handles its
    // sprite must cope with GetLayer(0) having nothing to give.
    EXPECT_EQ(inPlay->GetNumLayers(), 0u);
    CTestHitter ball;
    EXPECT_TRUE(marker->HitterShouldPass(&ball));
    EXPECT_FALSE(marker->CollidesWithBricks());
    EXPECT_FALSE(marker->CanBeDestroyedByShootingFrom(CFPoint(100.0f, 500.0f)));
    EXPECT_FALSE(marker->NeedToDestroyToWin());
    // Either no polygon or one without points counts as having no shape to collide with.
    EXPECT_TRUE(marker->GetCollisionPolygon(inPlay) == nullptr ||
                marker->GetCollisionPolygon(inPlay)->GetNumPoints() == 0);
    CBrickBase::CDestroyParams destroy;
    EXPECT_FALSE(marker->Destroy(&destroy));
    CBrickBase::ExplodeNeighbors(inPlay, 100.0f, 100.0f, 0.0f, false, 0.0f, nullptr);
    EXPECT_FALSE(inPlay->IsMarkedForDeletion());
    EXPECT_STREQ(marker->GetPrefixForAutoScriptingName().GetCharPtr(), "Marker");

    // The level editor, and a playfield that shows editor-only bricks, draw it.
    m_pPlayfield->m_ShowEditorOnlyBricks = true;
    CLayeredSprite* shown = Place("Test/Marker", 150.0f, 100.0f);
    // The flag matters while the brick is being placed: the sprite keeps its layer after the flag
    // is off again, and the marker placed earlier gained none.
    m_pPlayfield->m_ShowEditorOnlyBricks = false;
    EXPECT_EQ(shown->GetNumLayers(), 1u);
    EXPECT_EQ(ShownSequence(shown), DefaultSequenceList.Find("Bricks/Normal/Yellow"));
    // This static switch is how the marker is told it is being edited. It is set back right after
    // placing, since it would otherwise carry over into later tests.
    CSpriteLayer::s_RandomFrameSelectionDisabled = true;
    CLayeredSprite* edited = Place("Test/Marker", 200.0f, 100.0f);
    CSpriteLayer::s_RandomFrameSelectionDisabled = false;
    EXPECT_EQ(edited->GetNumLayers(), 1u);
}
