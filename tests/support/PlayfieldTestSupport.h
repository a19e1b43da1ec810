// The round engine's fixture: a playfield over fake services holding five levels and a brick
// layer that lays until told, the two game types "Quest" and "Competitive", and the statistics,
// board, overlay text, active players and command queue back to a new program's state around
// every test. Sprites with solid frames for the collision passes come from the helpers here.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BallShipItems.h"
#include "FakePlayfield.h"
#include "FrameTestSupport.h"
#include "FrontEndRecords.h"
#include "game/core/ActivePlayers.h"
#include "game/core/BrickBase.h"
#include "game/core/CommandQueue.h"
#include "game/core/GameType.h"
#include "game/core/LayeredSprite.h"
#include "game/core/OverlayText.h"
#include "game/core/PowerUps.h"
#include "game/core/RivOZodeze.h"
#include "game/progress/Stats.h"
#include "runtime/Rand.h"

class PlayfieldTest : public ::testing::Test {
protected:
    static constexpr unsigned int kKids = 0, kEasy = 1, kNormal = 2, kHard = 3, kInsane = 4;

    void SetUp() override
    {
        AddDefaultFrontEndRecords();
        ResetWorld();
        m_QuestType = AddGameType("Quest", 1, false);
        m_CompetitiveType = AddGameType("Competitive", 2, true);
        m_Services.AddRounds(5);
        m_Playfield.m_pBrickLayer = &m_Layer;
        ASSERT_EQ(CPlayfield::Instance(), &m_Playfield);
    }
    void TearDown() override
    {
        m_Playfield.DestryAllSprites();
        ResetWorld();
    }

    // Everything a test may have changed in the game's singletons.
    static void ResetWorld()
    {
        for (CObjectFileArray* list :
             std::initializer_list<CObjectFileArray*>{CGameTypeArray::Instance(), CPowerUpTypeArray::Instance()}) {
            list->GetNumItems();
            list->RemoveAll();
        }
        CStats* stats = CStats::Instance();
        *stats->GetCurrentGameStats() = CGameStats();
        *stats->GetCurrentGameStatsAtLevelStart() = CSuspendedGameStats();
        stats->m_FramesPlayed = 0;
        stats->m_FramesPlayedZimboFrolic = 0;
        CPlayerStats* player = stats->GetCurrentPlayer();
        player->m_Difficulty = 2;
        player->m_LastSelectedGameType = 0;
        player->m_ShipArt = 0;
        CPlayerStatsForRoundSet* record = stats->GetCurrentPlayerStats();
        delete record->m_pSuspendedGame;
        record->m_pSuspendedGame = nullptr;
        record->m_NumberOfRoundsCompleted = 0;
        record->m_LastSelectedStartingRound = 0;
        stats->GetCurrentPlayerQuestStats()->m_NumLivesLeft = 0;
        CRivOZodeze::Instance()->Clear();
        const CJString nothing;
        COverlayText::Instance()->SetText(&nothing, 0.0f, 0);
        CActivePlayerList::Instance().Reset();
        CCommandQueue::Instance()->ExecuteAllNow();
        NetRand.Seed(1);
        BrickNameCache.Flush();
    }

    static unsigned int AddGameType(const char* name, unsigned int maximumPlayers, bool ownScores)
    {
        auto* type = new CGameType;
        type->ResetToDefault();
        type->m_MaximumPlayers = maximumPlayers;
        type->m_EachPlayerHasOwnScore = ownScores;
        type->m_EachPlayerHasOwnBall = ownScores;
        return CGameTypeArray::Instance()->AddObjectToList(type, CJString(name));
    }

    // A game at the round; the layer finishes at the first step unless told otherwise.
    void StartGame(unsigned int difficulty = kNormal, unsigned int round = 0)
    {
        m_Playfield.StartNewGame(round, difficulty, false, false, false, false);
    }
    // A game whose bricks are laid and whose first ball is held by the ship.
    void StartLaidGame(unsigned int difficulty = kNormal, unsigned int round = 0)
    {
        StartGame(difficulty, round);
        Step();
        ASSERT_FALSE(m_Playfield.IsBrickLayerStillLaying());
    }
    void Step(unsigned int steps = 1)
    {
        for (unsigned int i = 0; i < steps; ++i)
            m_Playfield.Update(CPlayfield::kStep);
    }

    CPlayfieldSimulationData* Data() { return m_Playfield.GetSimulationData(); }
    CGameStats* Game() { return CStats::Instance()->GetCurrentGameStats(); }
    static std::vector<std::string> BoardLines()
    {
        std::vector<std::string> lines;
        for (const CRivOZodeze::CLine& line : CRivOZodeze::Instance()->GetLines())
            lines.push_back(line.m_Text);
        return lines;
    }
    static bool BoardHas(const std::string& text)
    {
        for (const std::string& line : BoardLines())
            if (line == text)
                return true;
        return false;
    }

    // A sprite with one solid 16 x 16 layer at the position, the behaviour attached, appended to
    // the list (owned by it).
    CLayeredSprite* AddSprite(CSpriteList& list, CSpriteAI* ai, const CFPoint& position)
    {
        auto* sprite = new CLayeredSprite;
        sprite->AddLayer(m_Art.get());
        sprite->SetPosition(position);
        sprite->SetLastPosition(&position);
        if (ai)
            sprite->AttachAI(ai);
        list.AddToEnd(sprite);
        return sprite;
    }
    // The brick at the position (its start position in level coordinates), on a sprite with art.
    CLayeredSprite* AddBrick(CBrickBase* brick, const CFPoint& position)
    {
        brick->m_StartPosition = CFPoint(position.x - 34.0f, position.y - 23.0f);
        CLayeredSprite* sprite = AddSprite(Data()->m_Bricks, nullptr, position);
        brick->Initialize(sprite);
        sprite->SetLastPosition(&position);
        return sprite;
    }
    CLayeredSprite* AddBall(CSpriteList& list, CFakeBall* ball, const CFPoint& position)
    {
        CLayeredSprite* sprite = AddSprite(list, nullptr, position);
        ball->Initialize(sprite, nullptr, false);
        return sprite;
    }
    CLayeredSprite* AddShip(CFakeShip** out, unsigned int player, const CFPoint& position)
    {
        CLayeredSprite* sprite = AddSprite(Data()->m_PlayerShips, nullptr, position);
        auto* ship = new CFakeShip(sprite, player);
        sprite->AttachAI(ship);
        if (out)
            *out = ship;
        return sprite;
    }

    std::unique_ptr<CSequence> m_Art = MakeSequence(1, 16, 16);
    CBallShipItemsScope m_Items;
    CFakePlayfieldServices m_Services;
    CFakeBrickLayer m_Layer;
    CPlayfield m_Playfield;
    unsigned int m_QuestType = 0;
    unsigned int m_CompetitiveType = 0;
};
