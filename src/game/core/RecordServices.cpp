// What the game core gives the player's records below it (game/progress): the lists of the game
// areas that the records name items of, and the running game the statistics read. Registered
// while the program's objects are built, so every program and test that links the game core has
// them before its first record is read.
#include "game/bricks/RoundSet.h"
#include "game/core/GameType.h"
#include "game/core/PlayerShipStyleSheet.h"
#include "game/core/Playfield.h"
#include "game/effects/Backgrounds.h"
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

// Never destroyed: records are still written while the program's objects go.
const bool s_RecordListsRegistered = (CRecordLists::Register(new CGameRecordLists), true);
const bool s_RunningGameRegistered = (CRunningGame::Register(new CPlayfieldRunningGame), true);

}  // namespace
