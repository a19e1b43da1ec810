// Power-up types and capsules: the fall, the catch by ships, the activation on the third update
// after it with its sound, board text, floating name, tutorial and messages, the reduced
// activations (instant ball, silent), the names shown, the icon, the registry and cheat typing.
#include <gtest/gtest.h>

#include <filesystem>

#include "FatalCatcher.h"
#include "PowerUpTestSupport.h"
#include "RecordingFrame.h"
#include "game/core/BallAI.h"
#include "game/core/PlayerAI.h"
#include "game/progress/Tutorials.h"
#include "image/Frame.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "sound/Audio.h"

using Ships = std::vector<CLayeredSprite*>;

TEST_F(CPowerUpTest, ACapsuleFallsStraightDownAtItsDropSpeedAndEndsBelowTheScreen)
{
    CRecordingPowerUp* type = AddType("Expand", "Expand");
    type->m_DropSpeed = 120.0f;
    CRecordingPowerUp* capsule = DropCapsule(type, 300.0f, 590.0f);
    CLayeredSprite* sprite = capsule->m_pSprite;
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->GetAI(), capsule);
    EXPECT_EQ(sprite->m_Velocity, CFPoint(0.0f, 2.0f));
    EXPECT_FLOAT_EQ(sprite->m_Drag, 1.0f);
    EXPECT_EQ(sprite->GetNumLayers(), 1u);
    Step();
    EXPECT_EQ(sprite->m_Position, CFPoint(300.0f, 592.0f)) << "constant speed, straight down";
    // Each update looks at the place before the move: 600 is still on the screen.
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_EQ(sprite->m_Position.y, 602.0f);
    EXPECT_EQ(m_Playfield->GetSimulationData()->m_PowerUps.GetCount(), 1u);
    Step();
    EXPECT_EQ(m_Playfield->GetSimulationData()->m_PowerUps.GetCount(), 0u) << "deleted below y 600, uncaught";
    EXPECT_TRUE(CRecordingPowerUp::s_ShipParts.empty());
    EXPECT_EQ(Plays("Pickup"), 0u);
}

TEST_F(CPowerUpTest, TwoShipsOnOneCapsuleActivateItOnceOnTheThirdUpdateAfterTheCatch)
{
    CRecordingPowerUp* capsule = DropCapsule(AddType("Expand", "Expand"), 300.0f, 100.0f);
    Step();
    Step();  // falling: nothing counts yet
    capsule->HitPaddle(m_Ships[1]);
    capsule->HitPaddle(m_Ships[0]);
    capsule->HitPaddle(m_Ships[1]);  // a ship that keeps touching is recorded once
    ASSERT_EQ(capsule->m_CatchingShips.GetCount(), 2u);
    Step();
    capsule->HitPaddle(m_Ships[1]);
    Step();
    EXPECT_TRUE(CRecordingPowerUp::s_ShipParts.empty()) << "the second update after the catch";
    EXPECT_EQ(Plays("Pickup"), 0u);
    const CFPoint where = capsule->m_pSprite->m_Position;
    Step();

    // The sound once, "Collection Score" to each ship's player, the ship parts in touching order,
    // each ship once.
    EXPECT_EQ(Plays("Pickup"), 1u);
    EXPECT_EQ(Score(0), 50);
    EXPECT_EQ(Score(1), 50);
    EXPECT_EQ(CRecordingPowerUp::s_ShipParts, (Ships{m_Ships[1], m_Ships[0]}));
    // The name on the board with the "Power Up" line below it, for 4 seconds.
    EXPECT_EQ(BoardLines(), (std::vector<std::string>{"Expand@1", "Power Up@0"}));
    EXPECT_FLOAT_EQ(CRivOZodeze::Instance()->GetRemainingTime(), 4.0f);
    // The name floats up from the capsule.
    ASSERT_EQ(Texts().GetCount(), 1u);
    auto* text = dynamic_cast<CPrintPowerUpTextAI*>(Texts().GetSprite(0)->GetAI());
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->m_Text.GetCharPtr(), "Expand");
    EXPECT_EQ(Texts().GetSprite(0)->m_Position.x, where.x);
    // The tutorial is offered, the bricks hear of it, the capsule is gone.
    EXPECT_EQ(TutorialsSeen(), (std::vector<unsigned int>{7}));
    EXPECT_EQ(m_pBrick->m_Heard, (std::vector<std::string>{"PowerUp caught", "Expand caught"}));
    EXPECT_EQ(m_Playfield->GetSimulationData()->m_PowerUps.GetCount(), 0u);
}

TEST_F(CPowerUpTest, ACapsuleCaughtInAMenuLevelOffersNoTutorialButActivates)
{
    m_Playfield->m_MasterRoundIndex = 0;
    ASSERT_TRUE(m_Playfield->GetAMenuLevelIsPlaying());
    CRecordingPowerUp* capsule = DropCapsule(AddType("Slow", "Slow"), 300.0f, 100.0f);
    capsule->HitPaddle(m_Ships[0]);
    for (int i = 0; i < 3; ++i)
        Step();
    EXPECT_EQ(TutorialsSeen(), std::vector<unsigned int>{});
    EXPECT_EQ(CRecordingPowerUp::s_ShipParts, (Ships{m_Ships[0]}));
    EXPECT_EQ(Plays("Pickup"), 1u);
}

TEST_F(CPowerUpTest, WithoutTheHudCallTheBoardShowsTheNameAloneAndNothingFloats)
{
    CRecordingPowerUp* type = AddType("Fast", "Fast");
    type->m_CallAPowerUpInHUD = false;
    CPowerUpBase::CActivateParams params(m_Ships[0]);
    type->ActivatePowerup(&params);
    EXPECT_EQ(BoardLines(), (std::vector<std::string>{"Fast@1"}));
    EXPECT_EQ(Score(0), 50) << "the score is still added";
    EXPECT_EQ(Texts().GetCount(), 0u);
    EXPECT_EQ(Plays("Pickup"), 1u);
    EXPECT_EQ(CRecordingPowerUp::s_ShipParts, (Ships{m_Ships[0]}));
}

TEST_F(CPowerUpTest, InstantBallAndSilentActivationsGiveLessFeedback)
{
    CRecordingPowerUp* type = AddType("Fire Ball", "Fire Ball");
    CBallAI ball(0);

    // An instant power-up brick's ball: the sound only.
    CPowerUpBase::CActivateParams instant(m_Ships[0]);
    instant.m_pInstantBall = &ball;
    type->ActivatePowerup(&instant);
    EXPECT_EQ(Plays("Pickup"), 1u);
    EXPECT_EQ(Score(0), 0);
    EXPECT_TRUE(BoardLines().empty());
    EXPECT_EQ(Texts().GetCount(), 0u);
    EXPECT_EQ(CRecordingPowerUp::s_ShipParts, (Ships{m_Ships[0]}));

    // A silent one (the level's automatic power-ups, for every ship): no sound, text or score,
    // but the ship part runs for every ship.
    CRecordingPowerUp::s_ShipParts.clear();
    CPowerUpBase::CActivateParams silent(nullptr);
    silent.m_Silent = true;
    silent.m_ApplyToAllShips = true;
    type->ActivatePowerup(&silent);
    EXPECT_EQ(Plays("Pickup"), 1u);
    EXPECT_EQ(Score(0) + Score(1), 0);
    EXPECT_TRUE(BoardLines().empty());
    EXPECT_EQ(Texts().GetCount(), 0u);
    EXPECT_EQ(CRecordingPowerUp::s_ShipParts, (Ships{m_Ships[0], m_Ships[1]}));

    // The common feedback can be told to play "Score.wav", or nothing.
    CPowerUpBase::CActivateParams quiet(m_Ships[0]);
    type->StandardActivatePowerup(&quiet, CPowerUpBase::ePlayScoreSound);
    EXPECT_EQ(Plays("Score"), 1u);
    type->StandardActivatePowerup(&quiet, CPowerUpBase::eNoSound);
    EXPECT_EQ(Plays("Score"), 1u);
    EXPECT_EQ(Plays("Pickup"), 1u);
}

TEST_F(CPowerUpTest, TargetsThatAreNoShipsGetNoShipPartAndTheNameFloatsFromWhatThereIs)
{
    CRecordingPowerUp* type = AddType("Expand", "Expand");
    CLayeredSprite notAShip;
    notAShip.SetPosition(50.0f, 70.0f);
    CPowerUpBase::CActivateParams params(&notAShip);
    params.m_Ships.Add(nullptr);
    params.m_Ships.Add(m_Ships[1]);
    type->ActivatePowerup(&params);
    EXPECT_EQ(CRecordingPowerUp::s_ShipParts, (Ships{m_Ships[1]}));
    ASSERT_EQ(Texts().GetCount(), 1u);
    EXPECT_EQ(Texts().GetSprite(0)->m_Position, notAShip.m_Position) << "the first target, with no capsule";

    // No capsule and no target: from the first ship in play.
    Texts().Destroy();
    CPowerUpBase::CActivateParams none(nullptr);
    type->ActivatePowerup(&none);
    ASSERT_EQ(Texts().GetCount(), 1u);
    EXPECT_EQ(Texts().GetSprite(0)->m_Position, m_Ships[0]->m_Position);

    // With no ship anywhere there is nowhere for the name to rise from.
    Texts().Destroy();
    m_Playfield->GetSimulationData()->m_PlayerShips.Destroy();
    type->ActivatePowerup(&none);
    EXPECT_EQ(Texts().GetCount(), 0u);
    EXPECT_EQ(BoardLines().front(), "Expand@1");
}

TEST_F(CPowerUpTest, NamesFallBackToTheNameAndTheItemName)
{
    CRecordingPowerUp* type = AddType("Items/Shield", "Shield");
    EXPECT_STREQ(type->GetSpecialtyName().GetCharPtr(), "Shield");
    type->m_SpecialtyName.GetEnglishString() = "Guardian";
    type->m_SpecialtyName.EnglishChanged_FixLocal();
    EXPECT_STREQ(type->GetSpecialtyName().GetCharPtr(), "Guardian");

    CPowerUpTypeArray* types = CPowerUpTypeArray::Instance();
    const unsigned int shield = types->Find("Items/Shield");
    EXPECT_STREQ(types->GetDisplayString(shield).GetCharPtr(), "Shield");
    type->m_Name.GetEnglishString() = "";
    type->m_Name.EnglishChanged_FixLocal();
    EXPECT_STREQ(types->GetDisplayString(shield).GetCharPtr(), "Items/Shield");
    EXPECT_EQ(type->GetKarmaType(), unsigned(CPowerUpBase::eNeutralEffect));
    EXPECT_STREQ(KarmaTypeList.GetString(2), "Bad Effect");
}

TEST_F(CPowerUpTest, TheIconIsTheLastFrameOfTheCapsuleSequence)
{
    DefaultSequenceList.RemoveAll();
    auto* none = new CSequence;
    none->ResetToDefault();
    DefaultSequenceList.AddObjectToList(none, CJString("!None"));
    auto* spin = new CSequence;
    spin->ResetToDefault();
    std::vector<CFrame*> frames;
    for (int i = 0; i < 3; ++i) {
        frames.push_back(new CFrame);
        frames.back()->Initialize(6, 4, 32);
        spin->AddFrame(frames.back(), false, false);
    }
    const unsigned int index = DefaultSequenceList.AddObjectToList(spin, CJString("Spin"));

    CRecordingPowerUp* type = AddType("Expand", "Expand");
    CRecordingFrame target(100, 100, 32);
    CPowerUpBase::CEditorDrawParams params;
    params.m_X = 20;
    params.m_Y = 30;
    params.m_pFrame = &target;
    type->EditorDraw(&params);
    EXPECT_TRUE(target.m_Calls.empty()) << "no capsule sequence, no icon";
    type->m_PrimarySequence = index;
    type->EditorDraw(&params);
    ASSERT_EQ(target.m_Calls.size(), 1u);
    EXPECT_EQ(target.m_Calls[0].m_pSource, frames.back());
    EXPECT_EQ(target.m_Calls[0].m_HotSpot, CPoint(20, 30));
    DefaultSequenceList.RemoveAll();
}

TEST_F(CPowerUpTest, CheatCodesAreTypedAgainstEveryTypeAtOnce)
{
    CRecordingPowerUp* expand = AddType("Expand", "Expand", "GROW");
    CRecordingPowerUp* shrink = AddType("Shrink", "Shrink", "grin");
    CPowerUpTypeArray* types = CPowerUpTypeArray::Instance();
    auto type = [&](const char* text) {
        for (const char* c = text; *c; ++c)
            types->CheatCharTyped(unsigned(*c));
    };

    // Mixed case completes a code: the type is activated for the first ship, and the game is
    // marked as cheated (the board says so).
    type("gRoW");
    EXPECT_EQ(CRecordingPowerUp::s_ShipParts, (Ships{m_Ships[0]}));
    EXPECT_EQ(BoardLines().front(), "You are cheating@1");
    EXPECT_EQ(expand->m_CheatCodeProgress, 0u);

    // One character advances every code; two codes can go along together.
    CRecordingPowerUp::s_ShipParts.clear();
    type("GR");
    EXPECT_EQ(expand->m_CheatCodeProgress, 2u);
    EXPECT_EQ(shrink->m_CheatCodeProgress, 2u);
    type("IN");
    EXPECT_EQ(expand->m_CheatCodeProgress, 0u);
    EXPECT_EQ(CRecordingPowerUp::s_ShipParts, (Ships{m_Ships[0]})) << "grin";
    EXPECT_EQ(shrink->m_CheatCodeProgress, 0u);

    // A broken code starts over without trying the breaking character as its first: typing the
    // first character twice and then the rest does not activate.
    CRecordingPowerUp::s_ShipParts.clear();
    type("GGROW");
    EXPECT_TRUE(CRecordingPowerUp::s_ShipParts.empty());

    // With no ship in play, typing does nothing and keeps no progress.
    m_Playfield->GetSimulationData()->m_PlayerShips.Destroy();
    type("GRO");
    EXPECT_EQ(expand->m_CheatCodeProgress, 0u);
    type("W");
    EXPECT_TRUE(CRecordingPowerUp::s_ShipParts.empty());
}

TEST_F(CPowerUpTest, TheRegistryReadsItsFolderAndMapsTheOldNameOfNone)
{
    CPowerUpTypeArray* types = CPowerUpTypeArray::Instance();
    types->RemoveAll();
    Write(Data("Resources/Power Ups/Zoom.PowerUp"),
          "CRecordingPowerUp\r\n{\r\n\tName=Zoom\r\n\tCheat Code=ZZ\r\n}\r\n");
    Write(Data("Resources/Power Ups/!None.PowerUp"), "CPowerUpBase\r\n{\r\n}\r\n");
    Write(Data("Resources/Power Ups/Broken.PowerUp"), "CTutorial\r\n{\r\n}\r\n");
    types->BuildObjectList(nullptr, "Resources/Power Ups", 0);
    ASSERT_EQ(types->GetNumItems(), 3u);
    EXPECT_STREQ(types->GetString(0), "!None") << "sorted first";
    const FatalResult mapped = CatchFatal([] { CPowerUpTypeArray::RegisterAtStartUp(); });
    ASSERT_FALSE(mapped.exited) << mapped.output;
    EXPECT_EQ(types->Find("No Power-Up"), 0u);
    CPowerUpBase* zoom = types->GetObject("Zoom");
    ASSERT_NE(zoom, nullptr);
    EXPECT_STREQ(zoom->m_CheatCode.GetCharPtr(), "ZZ");
    EXPECT_EQ(zoom->m_OccurrenceFrequencyWeighting, 10u);
    EXPECT_EQ(zoom->m_CollectionScore, 100);
    EXPECT_FLOAT_EQ(zoom->m_DropSpeed, 100.0f);
    EXPECT_TRUE(zoom->m_CallAPowerUpInHUD);
    EXPECT_STREQ(zoom->m_ForceFeedbackEffectName.GetCharPtr(), "PowerUp");

    // A file of another class is the list's fatal load error.
    const FatalResult broken = CatchFatal([&] { types->GetObject("Broken"); });
    EXPECT_TRUE(broken.exited);
    EXPECT_NE(broken.output.find("File contains invalid class type of CTutorial"), std::string::npos);

    // Without "!None" start-up cannot map the old name: fatal.
    types->RemoveAll();
    std::filesystem::remove(Data("Resources/Power Ups/!None.PowerUp"));
    types->BuildObjectList(nullptr, "Resources/Power Ups", 0);
    const FatalResult noNone = CatchFatal([] { CPowerUpTypeArray::RegisterAtStartUp(); });
    EXPECT_TRUE(noNone.exited);
    EXPECT_NE(noNone.output.find("Fatal Not Found Error ... The game is looking for some data or a file but can not "
                                 "find it.  The item we are looking for is \"!None\" which should be in the "
                                 "\"PowerUp\" list"),
              std::string::npos)
        << noNone.output;
}
