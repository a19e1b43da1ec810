// The level set's stand-in: none is active.
#include "game/bricks/RoundSet.h"

CRoundSet* CRoundSet::Active() { return nullptr; }
CJString CRoundSet::ActiveFileName() { return CJString(); }
bool CRoundSet::IsTrophySetActive() { return false; }
unsigned int CRoundSet::GetNumRounds() const { return 0; }
CBrickLayout* CRoundSet::GetRound(unsigned int) { return nullptr; }
CObject* CRoundSet::GetParentObjectForRound(unsigned int) { return nullptr; }
CJString CRoundSet::GetName() const { return CJString(); }
CJString CRoundSet::GetNameForStats() const { return CJString(); }
