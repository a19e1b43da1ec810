// Particle generators' stand-in: records without properties, an empty list.
#include "game/effects/ParticleGenerators.h"

#include "game/core/StandInClass.h"

// Registers the two particle record classes, defines the global generator list and adds up a
// burst's type weights, giving 0 for an empty list; no type pointer may be null.
IMPLEMENT_PERSISTENT_CLASS(CParticleType, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CParticleGeneratorInfo, 1.0f)

CParticleGeneratorInfoList ParticleGeneratorInfoList;

ORB_STAND_IN_CLASS_MEMBERS(CParticleType)

unsigned int CParticleTypesList::GetTotalWeight() const
{
    unsigned int total = 0;
    for (const CParticleType* type : m_Types)
        total += type->m_Weight;
    return total;
}

ORB_STAND_IN_CLASS_MEMBERS(CParticleGeneratorInfo)
