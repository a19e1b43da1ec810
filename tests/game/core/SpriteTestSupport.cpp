// The game-core tests' behaviour classes.
#include "SpriteTestSupport.h"

IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CTestAI, 1.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(COtherTestAI, 1.0f)

void CTestAI::AddProperties() {}
void COtherTestAI::AddProperties() {}
