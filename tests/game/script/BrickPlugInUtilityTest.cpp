// The utility plug-ins, hide and reveal, and the speed-up and poisoned plug-ins on a playfield:
// drop counts and timing in single precision, forced types, blasts with and without fuses, the
// tester's visibility, the printed value and the floating text; hiding timed in 1/60-s steps
// and fading; boost lengths, shots ignored and the poisoned look removed before deletion.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "FatalCatcher.h"
#include "FrameTestSupport.h"
#include "ObjectBytes.h"
#include "PlayfieldTestSupport.h"
#include "RecordingPrinter.h"
#include "ScriptTestSupport.h"
#include "TestBrick.h"
#include "blit/BlitTrans.h"
#include "game/script/BrickPlugInHide.h"
#include "game/script/BrickPlugInSpeedUp.h"
#include "game/script/BrickPlugInUtility.h"
#include "game/script/OrbalithExpressions.h"
#include "image/SequenceList.h"
#include "object/ClassInfoList.h"
#include "object/PropertyArrayProperty.h"

namespace {

// Appends an element to the object's property array of that key and answers its slot.
template <class T>
T* AddElement(CObject* owner, const char* key)
{
    // The cast is unchecked, so the key must name an array property and T must be that array's
    // element type. AddItem appends the element and hands back its address, and callers that store
    // a value do so at once, before the array is touched again.
    auto* array = static_cast<CPropertyArrayProperty*>(owner->GetClassInfo()->FindProperty(key));
    return reinterpret_cast<T*>(array->AddItem(AsInstanceData(owner)));
}

// A hitter that is no ball (a shot, as far as a brick's script can tell).
class CIdleShot : public CHitterOfBricks {
public:
    void Update(CSprite* sprite, unsigned int flags) override { UpdateNext(sprite, flags); }
    void CheckSync2() override {}
    // The shot has no sprite, so code handed this hitter gets null here and must not depend on a
    // sprite behind it.
    CLayeredSprite* GetOwnerSprite() override { return nullptr; }
    unsigned int GetPlayerIndex() override { return 0; }
};

// Fixture that gives each test a laid playfield and a small, known power-up list. Brick() places a
// brick with one plug-in ready to run; the tests then step that plug-in directly with UpdateOnce,
// which answers whether it is done.
class UtilityTest : public PlayfieldTest {
protected:
    // These are indexes into the power-up list, so they must keep the order in which SetUp
    // registers the names.
    enum { kNone = 0, kMultiBall = 1, kSlow = 2 };

    void SetUp() override
    {
        PlayfieldTest::SetUp();
        for (const char* name : {"!None", "Multi Ball", "Slow"})
            CPowerUpTypeArray::Instance()->AddObjectToList(new CPowerUpBase, CJString(name));
        StartLaidGame();
    }
    // A brick at the position whose script holds the plug-in, attached and restarted.
    CTestBrick* Brick(const CFPoint& position, CBrickPlugIn* plugIn = nullptr)
    {
        // The brick goes onto the playfield before the plug-in is attached and restarted, because
        // a restart may already act on the sprite: the hide-and-reveal test expects an invisible
        // sprite as soon as this method returns.
        auto* brick = new CTestBrick;
        AddBrick(brick, position);
        if (plugIn) {
            brick->GetScriptRoot()->AddPlugIn(plugIn);
            Restart(plugIn);
        }
        return brick;
    }
    unsigned int Capsules() { return Data()->m_PowerUps.GetCount(); }
};

}  // namespace

TEST_F(UtilityTest, DropsComeAtTheirDelaysAndDoneFollowsTheLast)
{
    struct CCase {
        unsigned int m_Count;
        float m_First;
        float m_Between;
        // One entry per capsule, holding the number of the update that dropped it. With a count of
        // 3, no first delay and 1 s between drops, capsules fall in updates 1, 61 and 121, and
        // done follows in 122. With no delays at all, four capsules share update 1.
        std::vector<int> m_DropUpdates;
        int m_DoneUpdate;
    } cases[] = {
        {0, 0.0f, 1.0f, {}, 1},
        {3, 0.0f, 1.0f, {1, 61, 121}, 122},
        {1, 0.5f, 1.0f, {30}, 31},
        {4, 0.0f, 0.0f, {1, 1, 1, 1}, 2},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Count);
        auto* drop = new CBrickPlugInDropPowerup;
        // The defaults are laid down first, so the settings of the case below are not overwritten
        // by them.
        drop->ResetToDefault();
        drop->m_NumberOfPowerupsToDrop = c.m_Count;
        drop->m_DelayBeforeFirstDrop = c.m_First;
        drop->m_DelayBetweenEachDrop = c.m_Between;
        *AddElement<unsigned int>(drop, "Forced Power-Ups") = kSlow;
        CTestBrick* brick = Brick(CFPoint(200.0f, 200.0f), drop);
        // Each case starts from an empty capsule list, so nothing dropped by the previous case is
        // left in it.
        Data()->m_PowerUps.Destroy();
        std::vector<int> drops;
        int done = 0;
        // The limit of 200 lies well past the latest expected finish, 122. A plug-in that never
        // finishes leaves done at 0, which matches no case.
        for (int update = 1; update <= 200 && !done; ++update) {
            const unsigned int before = Capsules();
            if (UpdateOnce(drop))
                done = update;
            // The count taken before the update marks where the new capsules begin, so several
            // drops in one update record the same number several times.
            for (unsigned int i = before; i < Capsules(); ++i)
                drops.push_back(update);
        }
        EXPECT_EQ(drops, c.m_DropUpdates);
        EXPECT_EQ(done, c.m_DoneUpdate);
        // The next case puts its own brick at the same position, so this one is retired.
        brick->GetOwnerSprite()->MarkForDeletion();
    }
}

TEST_F(UtilityTest, AForcedTypeDropsEvenWhenDisallowed)
{
    // The same type is both forced and disallowed, so a capsule of it can appear only if the
    // forced list takes precedence.
    auto* drop = new CBrickPlugInDropPowerup;
    drop->ResetToDefault();
    *AddElement<unsigned int>(drop, "Forced Power-Ups") = kSlow;
    *AddElement<unsigned int>(drop, "Disallowed Power-Ups") = kSlow;
    drop->m_DisallowedLevelBreakers = true;
    Brick(CFPoint(200.0f, 200.0f), drop);
    Data()->m_PowerUps.Destroy();
    UpdateOnce(drop);
    ASSERT_EQ(Capsules(), 1u);
    auto* capsule = dynamic_cast<CPowerUpBase*>(Data()->m_PowerUps.GetSprite(0)->GetAI());
    ASSERT_NE(capsule, nullptr);
    // The type is kept as a list index; 2 is "Slow", the third name registered in SetUp.
    EXPECT_EQ(capsule->m_TypeIndex, int(kSlow));

    // A type name the power-up list lacks reads as its first item.
    CMemFileBuf* buffer = new CMemFileBuf();
    const std::string text =
        "CBrickPlugInDropPowerup\r\n{\r\n\tForced Power-Ups=Array\r\n\t{\r\n"
        "\t\tForced Power-Up=No Such Power\r\n\t}\r\n}\r\n";
    buffer->Write(text.data(), uint32_t(text.size()));
    // Writing leaves the position at the end of the text, so it is rewound before the load reads
    // it.
    buffer->SeekAbsolute(0);
    CJString error;
    std::unique_ptr<CObject> read(CObject::NewAndLoad(buffer, FILE_READ, nullptr, false, true, true, &error, true));
    auto* loaded = TemplateSafeCast<CBrickPlugInDropPowerup>(read.get());
    ASSERT_NE(loaded, nullptr) << error.GetCharPtr();
    // The unknown name must still produce an element, and the count is asserted before entry 0 is
    // read. Index 0 is "!None" in this fixture's list.
    ASSERT_EQ(loaded->m_NumPowerUpWhiteList, 1u);
    EXPECT_EQ(loaded->m_PowerUpWhiteList[0], 0u);
}

TEST_F(UtilityTest, DestroyNearFusesOrDestroysEveryBrickInRangeItsOwnIncluded)
{
    // The first round lights fuses, the second uses no delay and must destroy at once.
    for (float delay : {0.5f, 0.0f}) {
        SCOPED_TRACE(delay);
        auto* blast = new CBrickPlugInDestroyBricksNearPoint;
        blast->ResetToDefault();
        blast->m_Delay = delay;
        CTestBrick* own = Brick(CFPoint(300.0f, 300.0f), blast);
        CTestBrick* near = Brick(CFPoint(345.0f, 300.0f));  // exactly at the range
        // The neighbours stand 45 and 46 units from the plug-in's brick, which pins the default
        // range to 45 with the limit itself included.
        CTestBrick* far = Brick(CFPoint(346.0f, 300.0f));
        // The plug-in is done after one update in both rounds; it does not wait for the fuses it
        // lit to burn down.
        EXPECT_TRUE(UpdateOnce(blast));
        if (delay != 0.0f) {
            // A delay of 0.5 s is 30 steps of 1/60 s.
            EXPECT_EQ(own->GetFuse(), 30u);
            EXPECT_EQ(near->GetFuse(), 30u);
            EXPECT_FALSE(own->IsDestroyed());
        } else {
            // A destroyed brick remains a valid object here: it can still be queried, and its
            // sprite is marked for deletion only at the end of the round.
            EXPECT_TRUE(own->IsDestroyed());
            EXPECT_TRUE(near->IsDestroyed());
        }
        EXPECT_EQ(far->GetFuse(), 0u);
        EXPECT_FALSE(far->IsDestroyed());
        // Bricks left over from this round would stand within range of the next blast, which uses
        // the same positions.
        for (CTestBrick* brick : {own, near, far})
            brick->GetOwnerSprite()->MarkForDeletion();
    }
}

TEST_F(UtilityTest, TheTesterDrawsOnlyInTestPlayWithMarkersAndTheDisplayPrintsItsValue)
{
    auto* tester = new CBrickPlugInExpressionTester;
    tester->ResetToDefault();
    AddElement<CExpression*>(tester, "Expressions");  // left null
    *AddElement<CExpression*>(tester, "Expressions") = new CExpressionScore;
    Brick(CFPoint(100.0f, 100.0f), tester);
    std::unique_ptr<CFrame> frame(MakeFilledFrame(64, 64, CColor(0, 0, 0, 255)));
    CBrickPlugIn::CDrawParams draw;
    draw.m_pFrame = frame.get();
    struct CCase {
        bool m_TestPlay;
        bool m_Markers;
        bool m_Draws;
    } cases[] = {{false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
    for (const CCase& c : cases) {
        m_Playfield.m_TestPlayFromEditor = c.m_TestPlay;
        m_Playfield.m_ShowEditorOnlyBricks = c.m_Markers;
        // The font list of this test lacks "Small Blue": using it is the list's fatal failure.
        const FatalResult result = CatchFatal([&] { tester->Draw(&draw); });
        // Reaching the font lookup is the sign that the tester tried to draw, so the fatal exit is
        // expected just when both flags are set.
        EXPECT_EQ(result.exited, c.m_Draws) << c.m_TestPlay << c.m_Markers;
    }
    // The playfield is shared with the rest of the test, so the display below is drawn with both
    // flags off again.
    m_Playfield.m_TestPlayFromEditor = false;
    m_Playfield.m_ShowEditorOnlyBricks = false;

    auto* display = new CBrickPlugInDisplayValue;
    display->ResetToDefault();
    auto* printer = new CRecordingPrinter;
    // With brick matching off, the printer gets the frame of the draw parameters and the brick's
    // position, which the checks below read. That frame is the only target set up here.
    printer->m_MatchBrick = false;
    // The plug-in holds its printer by raw pointer, so the default one is deleted before the
    // pointer is replaced.
    delete display->m_pDisplay;
    display->m_pDisplay = printer;
    CTestBrick* brick = Brick(CFPoint(150.0f, 120.0f), display);
    display->Draw(&draw);
    EXPECT_TRUE(printer->m_Draws.empty());  // no value
    auto* name = new CExpressionThisBricksName;
    display->m_pValue = name;
    // The name is given after the expression is in place, so the text can be right only if the
    // value is evaluated when drawing.
    brick->m_ScriptingName = CJString("Vessa");
    display->Draw(&draw);
    ASSERT_EQ(printer->m_Draws.size(), 1u);
    EXPECT_EQ(printer->m_Draws[0].m_Text, "Vessa");
    EXPECT_EQ(printer->m_Draws[0].m_Position, CFPoint(150.0f, 120.0f));
    EXPECT_EQ(printer->m_Draws[0].m_pTarget, frame.get());
}

TEST_F(UtilityTest, AFloatingTextRisesFromTheBrickPlusItsOffset)
{
    auto* text = new CBrickPlugInSpawnFloatingText;
    text->ResetToDefault();
    // The default message is deleted first, since overwriting the pointer would leak it.
    delete text->m_pMessage;
    text->m_pMessage = new CExpressionScriptingText(CJString("Bonus!"));
    text->m_PositionOffset = CFPoint(0.0f, -20.0f);
    Brick(CFPoint(200.0f, 150.0f), text);
    AddDefaultGeneralObject<CPowerUpTextDisplayOptions>("Power Up Text Display Options");
    CSpriteList& effects = m_Playfield.m_EffectSpriteLists[CPlayfield::kEffectList3];
    // The list is emptied so that sprite 0 is certain to be the text spawned below.
    effects.Destroy();
    EXPECT_TRUE(UpdateOnce(text));
    ASSERT_EQ(effects.GetCount(), 1u);
    CSprite* sprite = effects.GetSprite(0);
    // The offset is added to the brick's position: 150 - 20 = 130, and a smaller y is higher on
    // the screen.
    EXPECT_EQ(sprite->m_Position, CFPoint(200.0f, 130.0f));
    auto* ai = dynamic_cast<CPrintPowerUpTextAI*>(sprite->GetAI());
    ASSERT_NE(ai, nullptr);
    EXPECT_STREQ(ai->m_Text.GetCharPtr(), "Bonus!");
    EXPECT_TRUE(UpdateOnce(text));
    EXPECT_EQ(effects.GetCount(), 2u);  // one every update it runs
}

// ======================================================================================
// Hide and reveal
// ======================================================================================

TEST_F(UtilityTest, HiddenForASecondMeansSixtyUnhittableUpdates)
{
    auto* hide = new CBrickPlugInHideAndRevealAfterDelay;
    hide->ResetToDefault();
    CTestBrick* brick = Brick(CFPoint(100.0f, 100.0f), hide);
    CLayeredSprite* sprite = brick->GetOwnerSprite();
    // The restart done by Brick() hides the sprite by itself, before any update has run.
    EXPECT_FALSE(sprite->IsVisible());
    EXPECT_FALSE(sprite->IsCollidable());
    int shownAt = 0;
    for (int update = 1; update <= 100 && !shownAt; ++update) {
        const bool done = UpdateOnce(hide);
        // Done and visible must change in the same update; the sprite may not appear early or stay
        // hidden after the end.
        EXPECT_EQ(done, sprite->IsVisible());
        if (done)
            shownAt = update;
    }
    // Sixty updates pass hidden and the 61st reveals, because the delay is counted in
    // single-precision steps of 1/60 s.
    EXPECT_EQ(shownAt, 61);
    EXPECT_TRUE(sprite->IsCollidable());
    EXPECT_TRUE(UpdateOnce(hide));  // the end state holds
    EXPECT_TRUE(sprite->IsVisible());
    // A sprite that went away under a running plug-in is not touched.
    brick->m_pOwnerSprite = nullptr;
    Restart(hide);
    EXPECT_FALSE(UpdateOnce(hide));
    // The link is restored so that brick and sprite are joined again when the test is torn down.
    brick->m_pOwnerSprite = sprite;
}

TEST_F(UtilityTest, HideFadesOutThenVanishesAtFullOpacityAndRevealFadesIn)
{
    auto* hide = new CBrickPlugInHide;
    hide->ResetToDefault();
    CTestBrick* brick = Brick(CFPoint(100.0f, 100.0f), hide);
    CLayeredSprite* sprite = brick->GetOwnerSprite();
    // Only updates that have not finished record an alpha, so a fade of 30 updates leaves 29
    // values.
    std::vector<int> alphas;
    int doneAt = 0;
    for (int update = 1; update <= 40 && !doneAt; ++update) {
        if (UpdateOnce(hide))
            doneAt = update;
        else
            alphas.push_back(sprite->m_Color.m_Color32.a);
        EXPECT_EQ(sprite->IsVisible(), !doneAt);
    }
    ASSERT_EQ(doneAt, 30);
    ASSERT_EQ(alphas.size(), 29u);
    // 29/30 of full opacity down to 1/30, give or take the rounding of single-precision steps.
    EXPECT_NEAR(alphas.front(), 255.0f * 29.0f / 30.0f, 1.0f);
    // One thirtieth of 255 is 8.5, the last step before the sprite vanishes.
    EXPECT_NEAR(alphas.back(), 255.0f / 30.0f, 1.0f);
    // Sorted when read backwards means the alpha never rises during the fade.
    EXPECT_TRUE(std::is_sorted(alphas.rbegin(), alphas.rend()));
    // Opacity is put back once the sprite is invisible, so showing it again later does not bring
    // up a transparent brick.
    EXPECT_EQ(sprite->m_Color.m_Color32.a, 255);

    // The reveal runs on the same brick, which the hide has left invisible but at full opacity.
    auto* reveal = new CBrickPlugInReveal;
    reveal->ResetToDefault();
    brick->GetScriptRoot()->AddPlugIn(reveal);
    Restart(reveal);
    // The first update already makes the brick visible and hittable, at only 1/30 of full opacity;
    // collision does not wait for the fade to end.
    EXPECT_FALSE(UpdateOnce(reveal));
    EXPECT_TRUE(sprite->IsVisible());
    EXPECT_TRUE(sprite->IsCollidable());
    EXPECT_NEAR(sprite->m_Color.m_Color32.a, 255.0f / 30.0f, 1.0f);
    // The update above counts as the first. The loop adds one for each further unfinished update,
    // reaching 29, and the finishing update is not counted, hence the + 1 in the check for 30.
    int revealedAt = 1;
    while (!UpdateOnce(reveal) && revealedAt < 40)
        ++revealedAt;
    EXPECT_EQ(revealedAt + 1, 30);
    EXPECT_EQ(sprite->m_Color.m_Color32.a, 255);

    // The fade time is read at the restart only: a later change of the state does not alter it.
    auto* lives = new CExpressionLivesLeft;
    delete reveal->m_pFadeInTime;
    reveal->m_pFadeInTime = lives;
    // The number of lives serves as the fade time: one life gives 1 s at the restart. Dropping to
    // 0 afterwards would end the fade at once if the expression were evaluated again.
    m_Playfield.SetNumLivesLeft(1);
    Restart(reveal);
    m_Playfield.SetNumLivesLeft(0);
    EXPECT_FALSE(UpdateOnce(reveal));
    EXPECT_EQ(reveal->m_Total, 1.0f);
    // A fade time of 0 or below finishes at once without dividing.
    m_Playfield.SetNumLivesLeft(0);
    // This restart reads the time as 0, so the first update must already report done.
    Restart(reveal);
    EXPECT_TRUE(UpdateOnce(reveal));
}

// ======================================================================================
// Speed-up and poison
// ======================================================================================

TEST_F(UtilityTest, ABallHitBoostsForWholeSecondsAndAShotDoesNothing)
{
    // Seconds are cut to whole ones, turned into 60 steps each and kept within 1 to 3600; the
    // trail lasts half the steps, rounded down. So 2.9 s gives 2 * 60 = 120 steps and a trail of
    // 60, while 0.5 s gives 0, raised to 1, and a trail of 0. The value 1e30 fits no integer type,
    // yet must still end at the upper limit.
    struct CCase {
        float m_Seconds;
        unsigned int m_Steps;
        unsigned int m_Trail;
    } cases[] = {{2.0f, 120, 60},      {2.9f, 120, 60}, {0.5f, 1, 0},
                 {100.0f, 3600, 1800}, {-4.0f, 1, 0},   {1e30f, 3600, 1800}};
    const unsigned int trail = ParticleGeneratorInfoList.Find("Sparks", 0xFFFFFFFFu);
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Seconds);
        auto* speedUp = new CBrickPlugInSpeedUp;
        speedUp->ResetToDefault();
        speedUp->m_SpeedBoostTime = c.m_Seconds;
        speedUp->m_SpeedMultiplier = 1.5f;
        // Find answers its second argument when the name is missing; item 1 is used in that case.
        speedUp->m_ParticleGenToGiveToBall = trail != 0xFFFFFFFFu ? trail : 1;
        CTestBrick* brick = Brick(CFPoint(100.0f, 100.0f), speedUp);
        auto* ball = new CFakeBall;
        AddBall(Data()->m_BallListA, ball, CFPoint(100.0f, 130.0f));
        CBrickHitByBallOrShotMessage hit(ball);
        speedUp->HandleMessage(&hit);
        // The plug-in only reacts to the hit and leaves it unabsorbed, unlike the shielding wait
        // for hits.
        EXPECT_FALSE(hit.m_Absorbed);
        EXPECT_EQ(ball->m_Boosts, 1);
        EXPECT_EQ(ball->m_BoostSteps, c.m_Steps);
        EXPECT_EQ(ball->m_BoostFactor, 1.5f);
        EXPECT_EQ(ball->m_TemporaryParticleSteps, int(c.m_Trail));
        // Boosting is no step that completes: the plug-in is not done even after a hit.
        EXPECT_FALSE(UpdateOnce(speedUp));
        // A plain message of the hit's type name is no hit.
        CMessage plain(CBrickHitByBallOrShotMessage::MessageID);
        // A plain message carries no hitter, so comparing the name alone is not enough to treat it
        // as a hit.
        speedUp->HandleMessage(&plain);
        EXPECT_EQ(ball->m_Boosts, 1);
        brick->GetOwnerSprite()->MarkForDeletion();
    }

    auto* speedUp = new CBrickPlugInSpeedUp;
    speedUp->ResetToDefault();
    // An activation effect is set so that the unchanged sprite count below says something about
    // the shot.
    speedUp->m_ActivationParticleGen = 1;
    Brick(CFPoint(300.0f, 100.0f), speedUp);
    CIdleShot shot;
    CBrickHitByBallOrShotMessage shotHit(&shot);
    // All three effect lists are summed, so a new effect would show whichever of them it went
    // into.
    const unsigned int effectsBefore = m_Playfield.m_EffectSpriteLists[0].GetCount() +
                                       m_Playfield.m_EffectSpriteLists[1].GetCount() +
                                       m_Playfield.m_EffectSpriteLists[2].GetCount();
    speedUp->HandleMessage(&shotHit);
    EXPECT_EQ(m_Playfield.m_EffectSpriteLists[0].GetCount() + m_Playfield.m_EffectSpriteLists[1].GetCount() +
                  m_Playfield.m_EffectSpriteLists[2].GetCount(),
              effectsBefore);
}

TEST_F(UtilityTest, ThePoisonedLookGoesWithTheRemovalMessageBeforeThePlugInIsDeleted)
{
    const unsigned int mask = DefaultSequenceList.Find("Ball", 0xFFFFFFFFu);
    // The sentinel means the sequence was not found; without it the look could not be set up, so
    // the test stops here.
    ASSERT_NE(mask, 0xFFFFFFFFu);
    auto* poison = new CBrickPlugInPoisoned;
    poison->ResetToDefault();
    poison->m_PoisonedEffectMask = mask;
    poison->m_PoisonedEffectOverlay = mask;
    CTestBrick* brick = Brick(CFPoint(100.0f, 100.0f), poison);
    CLayeredSprite* sprite = brick->GetOwnerSprite();
    // The sprite points at a blit type stored inside the plug-in, so the pointer would dangle if
    // the plug-in were deleted while the look was still on.
    EXPECT_EQ(sprite->m_pBlitType, &poison->m_BlitType);
    EXPECT_EQ(poison->m_BlitType.m_PlayType, CBlitNormalWithOverlayAndAlpha::PLAY_LOOP);
    EXPECT_FALSE(UpdateOnce(poison));
    EXPECT_FLOAT_EQ(poison->m_BlitType.m_Time, 1.0f / 60.0f);

    CMessage removing(GetRemovingPlugInMessageID());
    // The removal message is what puts the sprite back on the shared default blit type, so it has
    // to come before the detach and the delete.
    poison->HandleMessage(&removing);
    EXPECT_EQ(sprite->m_pBlitType, &BlitTrans);
    // Detaching first takes the plug-in out of the script root, which leaves this test to delete
    // it.
    brick->GetScriptRoot()->DetachPlugIns(poison);
    delete poison;

    // Without both sequences the look stays; balls are still sped up.
    auto* plain = new CBrickPlugInPoisoned;
    plain->ResetToDefault();
    // Only the mask is set and the overlay keeps its default, so the restart in Brick() must leave
    // the sprite's blit type alone.
    plain->m_PoisonedEffectMask = mask;
    CTestBrick* other = Brick(CFPoint(200.0f, 100.0f), plain);
    EXPECT_EQ(other->GetOwnerSprite()->m_pBlitType, &BlitTrans);
}

TEST(UtilityPlugIns, EveryClassReadsItsTextBackUnchanged)
{
    const char* kinds[] = {"CBrickPlugInDisplayValue",
                           "CBrickPlugInExpressionTester",
                           "CBrickPlugInDropPowerup",
                           "CBrickPlugInDestroyBricksNearPoint",
                           "CBrickPlugInSpawnFloatingText",
                           "CBrickPlugInHideAndRevealAfterDelay",
                           "CBrickPlugInHide",
                           "CBrickPlugInReveal",
                           "CBrickPlugInSpeedUp",
                           "CBrickPlugInPoisoned"};
    for (const char* kind : kinds) {
        SCOPED_TRACE(kind);
        // Classes are looked up by the name used in the text form, so a class that is not
        // registered under it stops the test here.
        CClassInfo* record = GetClassInfoList()->Find(kind, nullptr);
        ASSERT_NE(record, nullptr);
        std::unique_ptr<CObject> object(record->New(__FILE__, __LINE__));
        ASSERT_NE(object, nullptr);
        object->ResetToDefault();
        // The text of a freshly reset object is the reference; loading it and writing it again
        // must give the same characters.
        const std::string text = WriteTextToMemory(*object);
        CMemFileBuf* buffer = new CMemFileBuf();
        buffer->Write(text.data(), uint32_t(text.size()));
        buffer->SeekAbsolute(0);
        CJString error;
        std::unique_ptr<CObject> read(CObject::NewAndLoad(buffer, FILE_READ, nullptr, false, true, true, &error, true));
        ASSERT_NE(read, nullptr) << error.GetCharPtr();
        EXPECT_EQ(WriteTextToMemory(*read), text);
    }
}
