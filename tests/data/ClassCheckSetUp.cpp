// The class check runs over the shipped data with every list the program builds at start-up, so
// default values that name list items (a font's "!default.ttf") resolve.
#include "ClassCheck.h"
#include "DataTestSupport.h"

static CClassCheckSetUp s_BuildShippedLists(&BuildShippedLists);
