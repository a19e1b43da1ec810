// The class check runs over the shipped data with the lists that layout items name built as the
// program builds them, so their list properties round-trip in every form.
#include "ClassCheck.h"
#include "LayoutTestSupport.h"

static CClassCheckSetUp s_BuildLayoutLists(&BuildLayoutLists);
