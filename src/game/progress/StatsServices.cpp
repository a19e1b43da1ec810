// The services the player's statistics ask, answered without one registered.
#include "game/progress/StatsServices.h"

// Each static Find call fetches the registered service anew and forwards to its virtual method.
// With none registered it answers 0 or an empty string, so callers need no null test of their own.
unsigned int CLevelSetSummaries::FindNumLevels(unsigned int set)
{
    CLevelSetSummaries* summaries = Get();
    return summaries ? summaries->GetNumLevels(set) : 0;
}

CJString CLevelSetSummaries::FindDefaultSetName()
{
    CLevelSetSummaries* summaries = Get();
    return summaries ? summaries->GetDefaultSetName() : CJString();
}

unsigned int CRunningGame::FindNumLivesLeft()
{
    CRunningGame* game = Get();
    return game ? game->GetNumLivesLeft() : 0;
}

CJString CRunningGame::FindDateLongString()
{
    CRunningGame* game = Get();
    return game ? game->GetDateLongString() : CJString();
}
