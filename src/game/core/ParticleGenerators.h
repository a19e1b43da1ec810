// Particle generators: the data of a spark burst (how many particles, how fast, in what cone,
// how they fade, which animations with what weights) and the list "Particle Generators" of named
// generators. The burst itself is made by the playfield (CPlayfield::SpawnSparks2).
#pragma once

#include "object/ObjectFileArray.h"

class CBrickStyleSheet;

// One weighted particle type: an animation of the sequence list and its share of a burst.
class CParticleType : public CObject {
    DECLARE_PERSISTENT_CLASS(CParticleType, CObject)
    CParticleType();
    ~CParticleType() override;

    unsigned int m_ParticleType = 0;  // "Particle Type": item of the sequence list, 0 none (spawns nothing)
    unsigned int m_Weight = 10;       // "Weight"
    unsigned int m_Unused = 0;        // declared with an empty key; read by nothing
};

// The weighted particle types of a burst, in file order: a view of an owner's array (a
// generator's "Particle Types", a brick style sheet's break particle types).
class CParticleTypesList {
public:
    CParticleTypesList() = default;
    CParticleTypesList(const CParticleType* types, unsigned int count) : m_pTypes(types), m_Count(count) {}

    unsigned int GetCount() const { return m_Count; }
    const CParticleType& GetType(unsigned int i) const { return m_pTypes[i]; }
    // The sum of the weights.
    unsigned int GetTotalWeight() const;
    // How many of count particles fall to each type: particle i (from 1) belongs to the first
    // type whose cumulative weight share reaches i / count. A total weight of 0 gives none.
    void DealParticles(unsigned int count, unsigned int* perType) const;

    // The types a brick style sheet gives its bursts instead of the generator's; the bricks
    // install the answer (until then a style sheet has none of its own). False: none.
    typedef bool (*CStyleSheetTypesHook)(CBrickStyleSheet* styleSheet, CParticleTypesList* types);
    static void SetStyleSheetTypesHook(CStyleSheetTypesHook hook);
    static bool GetStyleSheetTypes(CBrickStyleSheet* styleSheet, CParticleTypesList* types);

private:
    const CParticleType* m_pTypes = nullptr;
    unsigned int m_Count = 0;
};

// One burst description.
class CParticleGeneratorInfo : public CObject {
    DECLARE_PERSISTENT_CLASS(CParticleGeneratorInfo, CObject)
    CParticleGeneratorInfo();
    ~CParticleGeneratorInfo() override;

    CParticleTypesList GetParticleTypes() const { return CParticleTypesList(m_pParticleTypes, m_NumParticleTypes); }

    unsigned int m_Particles = 4;                 // "Particles"; may be changed for one spawn and restored
    float m_Velocity = 30.0f;                     // "Velocity", pixels per second
    float m_ConeAngle = 6.2831855f;               // "Cone Angle", radians
    float m_FractionOfLifeSpentFadingOut = 0.0f;  // "Fraction Of Life Spent Fading Out"
    CParticleType* m_pParticleTypes = nullptr;    // "Particle Types"
    unsigned int m_NumParticleTypes = 0;
    unsigned int m_ParticleTypesCapacity = 0;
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

// The game object builds it at start-up: BuildObjectList("Particle Generators", "Resources", 0).
extern CParticleGeneratorInfoList ParticleGeneratorInfoList;
