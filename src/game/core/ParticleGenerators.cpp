// Particle generators, their weighted particle types and the list "Particle Generators".
#include "game/core/ParticleGenerators.h"

#include <cstdint>

#include "image/SequenceList.h"
#include "object/PropertyDeclaration.h"
#include "runtime/Formulas.h"

// Describes particle bursts to the property system and splits a burst among its weighted particle
// types. A generator owns an array of CParticleType, and CParticleTypesList is a view of such an
// array that does the sums. A brick style sheet can supply another list through the installed
// hook.
IMPLEMENT_PERSISTENT_CLASS(CParticleType, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CParticleGeneratorInfo, 1.0f)

CParticleGeneratorInfoList ParticleGeneratorInfoList;

namespace {
CParticleTypesList::CStyleSheetTypesHook s_StyleSheetTypesHook = nullptr;
}

// ---- Particle types ----

void CParticleType::AddProperties()
{
    auto d = Declare<CParticleType>();
    d.List("Particle Type", &CParticleType::m_ParticleType, &DefaultSequenceList);
    d.Uint("Weight", &CParticleType::m_Weight).Default(10u);
    d.Uint("", &CParticleType::m_Unused).Editable(eNotEditable);
}

CParticleType::CParticleType() { InitProperties(); }
CParticleType::~CParticleType() { FreeProperties(); }

unsigned int CParticleTypesList::GetTotalWeight() const
{
    unsigned int total = 0;
    for (unsigned int i = 0; i < m_Count; ++i)
        total += m_pTypes[i].m_Weight;
    return total;
}

void CParticleTypesList::DealParticles(unsigned int count, unsigned int* perType) const
{
    // perType needs room for m_Count entries. They are cleared before the early return, so a total
    // weight of 0 leaves zeros behind.
    for (unsigned int t = 0; t < m_Count; ++t)
        perType[t] = 0;
    // The total is 64 bits wide so that the products compared below don't overflow 32 bits.
    const uint64_t total = GetTotalWeight();
    if (m_Count == 0 || total == 0)
        return;
    unsigned int type = 0;
    uint64_t cumulative = m_pTypes[0].m_Weight;
    // Weights 1 and 1 with 3 particles: particle 1 stays with the first type (3 against 2),
    // particle 2 moves on (3 against 4), and particle 3 stays there, giving 1 and 2. A type of
    // weight 0 gets none.
    for (unsigned int i = 1; i <= count; ++i) {
        // cumulative / total reaches i / count, compared exactly.
        while (cumulative * count < uint64_t(i) * total && type + 1 < m_Count)
            cumulative += m_pTypes[++type].m_Weight;
        ++perType[type];
    }
}

void CParticleTypesList::SetStyleSheetTypesHook(CStyleSheetTypesHook hook) { s_StyleSheetTypesHook = hook; }

bool CParticleTypesList::GetStyleSheetTypes(CBrickStyleSheet* styleSheet, CParticleTypesList* types)
{
    return styleSheet && s_StyleSheetTypesHook && s_StyleSheetTypesHook(styleSheet, types);
}

// ---- Generators ----

void CParticleGeneratorInfo::AddProperties()
{
    using C = CParticleGeneratorInfo;
    auto d = Declare<C>();
    d.Uint("Particles", &C::m_Particles).Default(4u);
    d.Float("Velocity", &C::m_Velocity).Units("Pixels/Sec").Default(30.0f).Range(0.0f, 99999.0f);
    // The angle is kept in radians and shown in degrees; the default, a full circle, is also the
    // upper limit.
    d.Float("Cone Angle", &C::m_ConeAngle)
        .Units("Deg")
        .Default(6.2831855f)
        .Range(0.0f, 6.2831855f)
        .DisplayFormula(&RadToDegFormula);
    d.ObjectArray("Particle Types", &C::m_NumParticleTypes, &C::m_pParticleTypes).Capacity(&C::m_ParticleTypesCapacity);
    d.Float("Fraction Of Life Spent Fading Out", &C::m_FractionOfLifeSpentFadingOut)
        .Units("%")
        .DisplayFormula(&WholesToPercentageFormula);
}

CParticleGeneratorInfo::CParticleGeneratorInfo() { InitProperties(); }
CParticleGeneratorInfo::~CParticleGeneratorInfo() { FreeProperties(); }
