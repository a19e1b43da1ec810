// The service that finds the lists of the areas above for the player's records.
#include "game/progress/RecordLists.h"

namespace {

// Constant-initialised, so a registration made while the program's objects are built is kept.
CRecordLists* s_pLists = nullptr;

}  // namespace

CRecordLists* CRecordLists::Get() { return s_pLists; }

void CRecordLists::Register(CRecordLists* lists) { s_pLists = lists; }

CVirtualArray* CRecordLists::Find(ERecordList which) { return s_pLists ? s_pLists->GetList(which) : nullptr; }
