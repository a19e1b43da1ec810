// The class check needs the lists the game's defaults name (see the header): the records' defaults
// name items of the lists of the areas above, which the binary links as the game does.
#include "ClassCheck.h"
#include "GameClassCheckLists.h"

static CClassCheckSetUp s_BuildGameLists(&BuildGameClassCheckLists);
