// The background sprite behaviour base: a persistent class with no properties of its own.
#include "game/core/BackgroundSprite.h"

IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CSpriteAIBackground, 1.0f)

void CSpriteAIBackground::AddProperties() {}
CSpriteAIBackground::CSpriteAIBackground() { InitProperties(); }
CSpriteAIBackground::~CSpriteAIBackground() { FreeProperties(); }
