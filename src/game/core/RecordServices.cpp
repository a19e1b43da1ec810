// What the game core gives the player's records below it (game/progress): the lists of the game
// areas that the records name items of, the running game the statistics read, and the play the
// achievements' rules watch with the announcer of their awards. Registered
// while the program's objects are built, so every program and test that links the game core has
// them before its first record is read.
#include "game/core/Backgrounds.h"
#include "game/core/GameType.h"
#include "game/core/PlayerShipStyleSheet.h"
#include "game/core/Playfield.h"
#include "game/core/RivOZodeze.h"
#include "game/core/RoundSet.h"
#include "game/core/Sprite.h"
#include "game/core/SpriteList.h"
#include "game/progress/Achievements.h"
#include "game/progress/RecordLists.h"
#include "game/progress/StatsServices.h"

namespace {

class CGameRecordLists : public CRecordLists {
public:
    CVirtualArray* GetList(ERecordList which) override
    {
        switch (which) {
        case ERecordList::ePlayerShipStyleSheets: return CPlayerShipStyleSheetArray::Instance();
        case ERecordList::eGameTypes: return CGameTypeArray::Instance();
        case ERecordList::eRoundSets: return CRoundSetList::Instance();
        case ERecordList::eBackgroundDefinitions: return CBackgroundDefinitionList::Instance();
        }
        return nullptr;
    }
};

class CPlayfieldRunningGame : public CRunningGame {
public:
    unsigned int GetNumLivesLeft() override { return CPlayfield::Instance()->GetNumLivesLeft(); }
    CJString GetDateLongString() override { return CPlayfield::GetCurrentDateLongString(); }
};

class CPlayfieldAchievementPlay : public CAchievementPlay {
public:
    unsigned int GetDifficultyType() override
    {
        const CPlayfield* playfield = CPlayfield::Instance();
        return playfield ? playfield->GetDifficultyType() : 0;
    }
    bool IsMultiPlayerMode() override
    {
        const CPlayfield* playfield = CPlayfield::Instance();
        return playfield && playfield->IsMultiPlayerMode();
    }
    unsigned int GetNumBallsWhileShipShown() override
    {
        CPlayfield* playfield = CPlayfield::Instance();
        CPlayfieldSimulationData* data = playfield ? playfield->GetSimulationData() : nullptr;
        const CSprite* ship = data ? data->m_PlayerShips.GetFirst() : nullptr;
        return ship && ship->IsVisible() ? data->m_BallListA.GetCount() : 0;
    }
    void Announce(unsigned int index, CAchievement* achievement) override
    {
        if (CPlayfield* playfield = CPlayfield::Instance())
            playfield->SetAchievementHasBeenEarnedThisRound(index);
        const CAchievementDisplayOptions& options = CAchievementDisplayOptions::Instance();
        CRivOZodeze* board = CRivOZodeze::Instance();
        board->Set(&options.m_JustEarnedText.GetLocalString(), CRivOZodeze::eMedium, 4.0f, false);
        board->AddLine(&achievement->m_DisplayName.GetLocalString(), CRivOZodeze::eLarge);
        CPlayfield::GetServices()->PlayAudio(options.m_JustEarnedSound);
    }
};

// Never destroyed: records are still written while the program's objects go.
const bool s_RecordListsRegistered = (CRecordLists::Register(new CGameRecordLists), true);
const bool s_RunningGameRegistered = (CRunningGame::Register(new CPlayfieldRunningGame), true);
const bool s_AchievementPlayRegistered = (CAchievementPlay::Register(new CPlayfieldAchievementPlay), true);

}  // namespace
