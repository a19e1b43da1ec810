// CEffectSpriteAI: the behaviour of an effect sprite (an explosion, a spark): it plays its
// sequence once, fading over the last part, and ends its sprite. The count of living ones thins
// spark bursts when the screen is already full of effects.
#pragma once

#include "game/core/SpriteAI.h"

class CEffectSpriteAI : public CSpriteAIPlayAnimationOnce {
public:
    // framesPerStep: frames advanced per 1/60 s step; fade: the fraction of its life spent fading.
    CEffectSpriteAI(float framesPerStep, float fade);
    ~CEffectSpriteAI() override;
    CEffectSpriteAI(const CEffectSpriteAI&) = delete;
    CEffectSpriteAI& operator=(const CEffectSpriteAI&) = delete;

    // Effect behaviours alive now.
    static unsigned int s_SpriteCount;
};
