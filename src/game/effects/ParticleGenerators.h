// Particle generators as the playfield, the bricks and the power-ups use them: the weighted
// particle types of a burst and the list "Particle Generators" of named generators.
//
// Stand-in until particle generators are built: the classes carry their fields with the declared
// defaults but declare no properties yet, and the list is never built, so it is empty: lookups by
// index answer null and Find answers NotFound. GetObject(name) and FindNoFail are the list's fatal
// lookups and must not be used until the list holds the shipped generators.
#pragma once

#include "object/ObjectFileArray.h"
#include "runtime/List.h"

// One weighted particle type: an animation of the sequence list and its share of a burst.
class CParticleType : public CObject {
    DECLARE_PERSISTENT_CLASS(CParticleType, CObject)
    CParticleType();
    ~CParticleType() override;

    unsigned int m_ParticleType = 0;  // "Particle Type": item of the sequence list, 0 none
    unsigned int m_Weight = 10;       // "Weight"
};

// The particle types of a burst, in file order.
class CParticleTypesList {
public:
    unsigned int GetCount() const { return m_Types.GetCount(); }
    const CParticleType* GetType(unsigned int i) const { return m_Types[i]; }
    // The sum of the weights.
    unsigned int GetTotalWeight() const;

private:
    CArrayPOD<CParticleType*> m_Types;
};

// One burst description.
class CParticleGeneratorInfo : public CObject {
    DECLARE_PERSISTENT_CLASS(CParticleGeneratorInfo, CObject)
    CParticleGeneratorInfo();
    ~CParticleGeneratorInfo() override;

    unsigned int m_Particles = 4;                 // "Particles"; may be changed for one spawn and restored
    float m_Velocity = 30.0f;                     // "Velocity", pixels per second
    float m_ConeAngle = 6.2831855f;               // "Cone Angle", radians
    float m_FractionOfLifeSpentFadingOut = 0.0f;  // "Fraction Of Life Spent Fading Out"
    CParticleTypesList m_ParticleTypes;           // "Particle Types"
};

// The asset list "Particle Generators" (folder "Resources", extension "PGen").
class CParticleGeneratorInfoExtension {
public:
    static const char* GetSourceDataFileMask() { return "PGen"; }
    static const char* GetNativeDataFileMask() { return nullptr; }
    static bool CountSourceFilesOrFolders() { return false; }
    static const char* GetSaveExtension() { return nullptr; }
};

class CParticleGeneratorInfoList
    : public CObjectArrayTemplate<CParticleGeneratorInfo, CParticleGeneratorInfoExtension> {};

extern CParticleGeneratorInfoList ParticleGeneratorInfoList;
