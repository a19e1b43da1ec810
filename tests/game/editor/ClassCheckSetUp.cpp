// The class check needs the TrueType face list: a font's default family names "!default.ttf".
#include "ClassCheck.h"
#include "text/FontList.h"

static CClassCheckSetUp s_BuildFontLists(&BuildFontLists);
