// The class check needs the lists the game's defaults name (see the header).
#include "ClassCheck.h"
#include "GameClassCheckLists.h"

static CClassCheckSetUp s_BuildGameLists(&BuildGameClassCheckLists);
