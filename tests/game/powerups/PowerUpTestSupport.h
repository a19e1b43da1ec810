// What the power-up tests share: a data folder with the floating text's options and font and
// counting audio objects, a playfield with ships and a brick that records its messages, and a
// power-up kind that records the ships its ship part ran for.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BallShipItems.h"
#include "TempDataFolder.h"
#include "TestBrick.h"
#include "game/core/BallAI.h"
#include "game/core/LayeredSprite.h"
#include "game/core/PlayerAI.h"
#include "game/core/Playfield.h"
#include "game/core/PowerUps.h"
#include "game/core/RivOZodeze.h"
#include "object/FileListList.h"
#include "object/GeneralObjectArray.h"
#include "runtime/Message.h"
#include "text/FontList.h"

// A brick that keeps the type names of the messages it is sent.
class CListeningBrick : public CTestBrick {
public:
    void HandleMessage(CMessage* message) override
    {
        m_Heard.push_back(CMessage::GetMessageTypeName(message->GetTypeID()));
    }
    std::vector<std::string> m_Heard;
};

// A power-up kind whose ship part records the ships it ran for, in order.
class CRecordingPowerUp : public CPowerUpBase {
    DECLARE_PERSISTENT_CLASS(CRecordingPowerUp, CPowerUpBase)
    CRecordingPowerUp() { InitProperties(); }
    ~CRecordingPowerUp() override { FreeProperties(); }
    void ActivateShipPortionOfPowerup(CLayeredSprite* ship) override { s_ShipParts.push_back(ship); }
    using CPowerUpBase::ActivateShipPortionOfPowerup;

    static std::vector<CLayeredSprite*> s_ShipParts;
};

class CPowerUpTest : public CTempDataFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A type of the registry, as its file would give it.
    CRecordingPowerUp* AddType(const char* item, const char* name, const char* cheatCode = "");
    // A capsule of the type, falling from the point, in the playfield's capsule list.
    CRecordingPowerUp* DropCapsule(CRecordingPowerUp* type, float x, float y);
    // Updates the capsule list once.
    void Step() { m_Playfield->GetSimulationData()->m_PowerUps.Update(); }
    unsigned int Plays(const char* audio) const;
    // The tutorial pages the current player has been offered, in order.
    static std::vector<unsigned int> TutorialsSeen();
    // The player's own score in the fixture's two-player game.
    int Score(unsigned int player) const;
    static std::vector<std::string> BoardLines();
    CSpriteList& Texts() { return m_Playfield->m_EffectSpriteLists[CPlayfield::kEffectList3]; }
    // A ball last touched by the player, in the players' ball list, moving with the velocity.
    CBallAI* AddBall(const CFPoint& at, const CFPoint& velocity, unsigned int player = 0);
    // The brick (a new T unless one is given) on a sprite of its own at the point, last in the
    // brick list.
    template <class T>
    T* AddBrick(const CFPoint& at, T* brick = nullptr)
    {
        if (!brick)
            brick = new T;
        auto* sprite = new CLayeredSprite;
        brick->Initialize(sprite);
        sprite->SetPosition(at);
        sprite->SetLastPosition(&at);
        m_Playfield->GetSimulationData()->m_Bricks.AddToEnd(sprite);
        return brick;
    }

    std::unique_ptr<CBallShipItemsScope> m_Items;
    std::unique_ptr<CPlayfield> m_Playfield;
    CLayeredSprite* m_Ships[2] = {nullptr, nullptr};
    CListeningBrick* m_pBrick = nullptr;
    unsigned int m_PickupSound = 0;
};
