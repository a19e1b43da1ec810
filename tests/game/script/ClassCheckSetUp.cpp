// The class check needs the lists the game's defaults name: the TrueType faces of fonts, "!None" of
// the sequence list and the default break sound of the "Audio" list.
#include "ClassCheck.h"
#include "GameClassCheckLists.h"

static CClassCheckSetUp s_BuildLists(&BuildGameClassCheckLists);
