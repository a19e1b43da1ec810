// What the game core gives the player's records below it (game/progress): the lists of the game
// areas that the records name items of. Registered while the program's objects are built, so
// every program and test that links the game core has it before its first record is read.
#include "game/core/PlayerShipStyleSheet.h"
#include "game/progress/RecordLists.h"

namespace {

class CGameRecordLists : public CRecordLists {
public:
    CVirtualArray* GetList(ERecordList which) override
    {
        switch (which) {
        case ERecordList::ePlayerShipStyleSheets: return CPlayerShipStyleSheetArray::Instance();
        }
        return nullptr;
    }
};

// Never destroyed: records are still written while the program's objects go.
const bool s_RecordListsRegistered = (CRecordLists::Register(new CGameRecordLists), true);

}  // namespace
