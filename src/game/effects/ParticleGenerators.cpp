// Particle generators' stand-in: records without properties, an empty list.
#include "game/effects/ParticleGenerators.h"

IMPLEMENT_PERSISTENT_CLASS(CParticleType, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CParticleGeneratorInfo, 1.0f)

CParticleGeneratorInfoList ParticleGeneratorInfoList;

void CParticleType::AddProperties() {}
CParticleType::CParticleType() { InitProperties(); }
CParticleType::~CParticleType() { FreeProperties(); }

unsigned int CParticleTypesList::GetTotalWeight() const
{
    unsigned int total = 0;
    for (const CParticleType* type : m_Types)
        total += type->m_Weight;
    return total;
}

void CParticleGeneratorInfo::AddProperties() {}
CParticleGeneratorInfo::CParticleGeneratorInfo() { InitProperties(); }
CParticleGeneratorInfo::~CParticleGeneratorInfo() { FreeProperties(); }
