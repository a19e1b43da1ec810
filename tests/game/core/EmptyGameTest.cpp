// The services the game core calls up into, run by a fake game loop with nothing loaded (no
// level set, no data lists, no windows): a playfield with a ship, a ball and a brick steps for
// a while, the round's windows and services are asked, and every answer is the empty default.
#include <gtest/gtest.h>

#include "BallShipItems.h"
#include "CountingCommand.h"
#include "FakePlayfield.h"
#include "FrontEndRecords.h"
#include "TestBrick.h"

#include "SpriteTestSupport.h"
#include "game/core/Backgrounds.h"
#include "game/core/BallAI.h"
#include "game/core/BallPlugIns.h"
#include "game/core/BrickBase.h"
#include "game/core/BrickLayer.h"
#include "game/core/BrickLayout.h"
#include "game/core/BrickPlugIns.h"
#include "game/core/CatalogWindows.h"
#include "game/core/DemoRecorder.h"
#include "game/core/ExperiencePoints.h"
#include "game/core/Expressions.h"
#include "game/core/GameWindows.h"
#include "game/core/Mascot.h"
#include "game/core/MusicMixer.h"
#include "game/core/ParticleGenerators.h"
#include "game/core/PlayerAI.h"
#include "game/core/Playfield.h"
#include "game/core/PowerUps.h"
#include "game/core/RivOZodeze.h"
#include "game/core/RoundSet.h"
#include "game/core/ShipAccessories.h"
#include "game/progress/Achievements.h"
#include "game/progress/Quests.h"
#include "game/progress/Stats.h"
#include "game/progress/Tutorials.h"
#include "runtime/Command.h"
#include "runtime/LevelEditorState.h"

namespace {

// A plug-in that counts what reaches it and never absorbs.
class CCountingPlugIn : public CBrickPlugIn {
public:
    void Update(CUpdateParams*) override { ++m_Updates; }
    void HandleMessage(CMessage*) override { ++m_Messages; }
    int m_Updates = 0;
    int m_Messages = 0;
};

}  // namespace

TEST(EmptyGame, AFakeGameLoopRunsWithNothingLoaded)
{
    CTempDataFolder folder;
    CBallShipItemsScope items;
    items.AddShipSounds(folder.Data(""));
    AddDefaultFrontEndRecords();  // the experience display reads the ranks
    CPlayfield playfield;
    ASSERT_EQ(CPlayfield::Instance(), &playfield);
    CFakeBrickLayer layer;
    playfield.m_pBrickLayer = &layer;
    playfield.StartNewGame(0, 2, false, false, false, false);
    EXPECT_EQ(playfield.GetBrickLayout(), nullptr);  // no level set is active
    EXPECT_EQ(playfield.GetTotalNumberOfRounds(), 0u);
    EXPECT_FALSE(playfield.GetAMenuLevelIsPlaying());

    // A ship, a ball and a brick, made as the round engine will make them.
    CPlayfieldSimulationData* data = playfield.GetSimulationData();
    auto* shipSprite = new CLayeredSprite;
    auto* ship = new CPlayerAI(shipSprite, 1, 0, nullptr);
    shipSprite->AttachAI(ship);
    data->m_PlayerShips.AddToEnd(shipSprite);
    auto* ballSprite = new CLayeredSprite;
    auto* ball = new CBallAI(0);
    ball->Initialize(ballSprite, nullptr, false);
    data->m_BallListA.AddToEnd(ballSprite);
    auto* brickSprite = new CLayeredSprite;
    auto* brick = new CTestBrick;
    brick->m_ScriptingName = CJString("Door");
    brick->Initialize(brickSprite);
    auto* plugIn = new CCountingPlugIn;
    brick->GetScriptRoot()->AddPlugIn(plugIn);
    data->m_Bricks.AddToEnd(brickSprite);
    EXPECT_EQ(playfield.FindARequiredBrick(), brickSprite);

    ship->CatchBall(shipSprite, ballSprite, true);
    EXPECT_TRUE(ball->IsHeldByPlayerShip());
    EXPECT_FALSE(ship->TryToCatchBall(shipSprite, ballSprite));
    ship->LanunchBall(shipSprite);
    EXPECT_FALSE(ball->IsHeldByPlayerShip());

    layer.StartLayingBricks(nullptr, true);
    EXPECT_TRUE(playfield.IsBrickLayerStillLaying());
    for (int step = 0; step < 120; ++step)
        playfield.Update(CPlayfield::kStep);
    EXPECT_FALSE(playfield.IsBrickLayerStillLaying());  // it laid nothing, at its first update

    // The brick's script ran its (counting) plug-in and absorbed nothing: the hit destroys. In the
    // first step the layer was still laying, and an ordinary brick's script waits for it.
    EXPECT_EQ(plugIn->m_Updates, 119);
    EXPECT_TRUE(brick->WasHit(ball, CFPoint(0.0f, -1.0f)));
    EXPECT_TRUE(brickSprite->IsMarkedForDeletion());
    EXPECT_EQ(plugIn->m_Messages, 2);  // the hit, then "BrickDestroyed"
    playfield.Update(CPlayfield::kStep);
    EXPECT_EQ(data->m_Bricks.GetCount(), 0u);
    EXPECT_EQ(playfield.FindARequiredBrick(), nullptr);

    // The round engine with nothing loaded: points count; no level, so no capsule; nothing found.
    const int before = playfield.GetScore();  // the destroyed brick's points, if any
    playfield.AddToScore(0, 500);
    EXPECT_EQ(playfield.GetScore(), before + 500);
    EXPECT_EQ(playfield.SpawnPowerUp(ballSprite, 0, false, CArrayPOD<unsigned int>()), nullptr);
    EXPECT_EQ(playfield.SpawnAnimatedEffectSprite(false, nullptr, &ballSprite->m_Position, nullptr, nullptr, nullptr,
                                                  1.0f, nullptr, 0.0f, 0.0f, 1.0f, 1.0f),
              nullptr);
    EXPECT_EQ(playfield.m_EffectSpriteLists[3].GetCount(), 0u);
    CScriptReferenceToTarget door;
    door.m_Name = CJString("Door");
    EXPECT_EQ(playfield.FindBrickByScriptingName(door), nullptr);
    CFPoint where(1.0f, 2.0f);
    EXPECT_FALSE(playfield.GetPositionOfBrickByScriptingName(door, &where, nullptr, nullptr));
    EXPECT_EQ(where, CFPoint(1.0f, 2.0f));
    EXPECT_EQ(playfield.GetPlayerIndexFromSpriteAI(ship), 0u);
    EXPECT_EQ(playfield.GetPlayerIndexFromSpriteAI(nullptr), CPlayfield::kNoPlayer);

    // The rate window is never opened; the end of a round goes on as if it had closed.
    EXPECT_EQ(CGameWindows::Instance().GetMainMenu(), nullptr);
    int runs = 0;
    EXPECT_EQ(CCatalogWindows::Instance().CreateRateSetWindow(nullptr, false, new CCountingCommand(&runs)), nullptr);
    EXPECT_EQ(runs, 1);
    playfield.m_pExperienceOnDisplay = new CExperiencePointsForLevel;
    playfield.m_pExperienceOnDisplay->StartCountdownToBeginDisplay();
    for (int step = 0; step < 4; ++step)
        playfield.Update(CPlayfield::kStep);
    EXPECT_EQ(playfield.m_pExperienceOnDisplay, nullptr);

    // Services asked on the way.
    EXPECT_FALSE(IsLevelEditorActive());
    EXPECT_EQ(CMascot::Instance()->GetQueueLength(), 0u);
    CMascot::Instance()->PlayerReadyToLaunchBall();
    EXPECT_EQ(CMascot::Instance()->GetQueueLength(), 0u);
    EXPECT_FALSE(CDemoRecorder::Instance().IsRecording());
    EXPECT_FALSE(CMusicMixer::Instance()->SwitchToTrack(2));
    EXPECT_FALSE(CAchievementHistory::GetHasBeenEarnedByFileName("World Cup"));
    CAchievementWorkVariables::Instance().BallHitPaddle(ball->m_Speed);
    EXPECT_EQ(CTutorialArray::Instance()->Find("Suggest Harder Setting"), CVirtualArray::NotFound);
    CTutorial::Display(3, true);
    EXPECT_EQ(CQuest::Active(), nullptr);
    EXPECT_EQ(CRoundSet::Active(), nullptr);
    EXPECT_EQ(CStats::Instance()->GetCurrentPlayer()->m_Difficulty, 2u);
    EXPECT_EQ(CPowerUpTypeArray::Instance()->GetObject(0u), nullptr);
    EXPECT_EQ(CBackgroundDefinitionList::Instance()->FindByName("Main Menu"), nullptr);
    EXPECT_EQ(ball->HasPlugIn(CBallPlugInFireBall::SGetClassInfo()), nullptr);
    EXPECT_EQ(ball->HasPlugIn(CPowerUpLaserSight::SGetClassInfo()), nullptr);

    CJString board("Level 1 of 6");
    CRivOZodeze::Instance()->Set(&board, CRivOZodeze::eMedium, 4.0f, false);
    CRivOZodeze::Instance()->ExtandDuration(2.0f);
    EXPECT_EQ(CRivOZodeze::Instance()->GetRemainingTime(), 4.0f);
    ASSERT_EQ(CRivOZodeze::Instance()->GetLines().size(), 1u);
    EXPECT_EQ(CRivOZodeze::Instance()->GetLines()[0].m_Text, "Level 1 of 6");
}
