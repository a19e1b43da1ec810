// The service that finds the lists of the areas above for the player's records.
#include "game/progress/RecordLists.h"

CVirtualArray* CRecordLists::Find(ERecordList which)
{
    CRecordLists* lists = Get();
    return lists ? lists->GetList(which) : nullptr;
}
