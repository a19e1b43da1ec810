// The playfield's effects, sparks and explosions: stand-ins that spawn nothing until effects are
// built.
#include "game/core/Playfield.h"

CLayeredSprite* CPlayfield::SpawnAnimatedEffectSprite(bool, CSequence*, const CFPoint*, CSpriteList*, const CFPoint*,
                                                      const CFPoint*, float, CColor*, float, float, float, float)
{
    return nullptr;
}

void CPlayfield::CreateExplosion(const CSprite*, CSequence*, float, float, float) {}

void CPlayfield::SpawnSparks2(const CFPoint*, CSpawnSparksShape, float, float, float, CParticleGeneratorInfo*, CColor*,
                              CBrickStyleSheet*, CSpriteList*, float, float)
{
}

void CPlayfield::SpawnRectSparks2(const CFPoint*, float, float, float, CParticleGeneratorInfo*, CSpriteList*) {}

void CPlayfield::SpawnBrickSparks(const CSprite*, CParticleGeneratorInfo*, CColor*, CBrickStyleSheet*, float, float) {}

void CPlayfield::SpawnBallSparks2(const CSprite*, int, bool, float, CParticleGeneratorInfo*) {}

void CPlayfield::StartNuclearBeamFlash() {}

unsigned int CPlayfield::GetAlphaForNuclearBeamFlash() const { return 0; }
