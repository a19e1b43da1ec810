// The class check needs the TrueType face list and the jukebox's play list (see the header).
#include "ClassCheck.h"
#include "GameClassCheckLists.h"

static CClassCheckSetUp s_BuildGameLists(&BuildGameClassCheckLists);
