// Legacy brick definitions: the brick records that came before style sheets (a numeric brick
// type, art, sounds, score and a collision polygon), still registered with their list "Brick
// Info" so that old data files load; no game behaviour reads them.
#pragma once

#include "geometry/Polygon2D.h"
#include "object/ObjectFileArray.h"
#include "runtime/VirtualArray.h"

class CParticleType;

// The legacy brick types, 0 "Normal" to 19 "Trapped Ball".
extern const CCodeStringTable BrickTypeTable[];
extern CCodeTableList BrickTypeList;

class CBrickInfo : public CObject {
    DECLARE_PERSISTENT_CLASS(CBrickInfo, CObject)
    CBrickInfo();
    ~CBrickInfo() override;

    // The file names of the list: "<name>.Brick.txt".
    static const char* GetSourceDataFileMask() { return "Brick.txt"; }
    static const char* GetNativeDataFileMask() { return nullptr; }
    static bool CountSourceFilesOrFolders() { return false; }
    static const char* GetSaveExtension() { return nullptr; }

    unsigned int m_BrickType = 0;                    // "Brick Type": item of BrickTypeList
    unsigned int m_PrimarySequence = 0;              // "Primary Sequence"
    unsigned int m_Sequence2 = 0;                    // "Sequence 2"
    unsigned int m_Sequence3 = 0;                    // "Sequence 3"
    unsigned int m_DestroyedSeq = 0;                 // "Destroyed Seq"
    unsigned int m_DestroyedSound = 0;               // "Destroyed Sound": item of "Audio"
    unsigned int m_IndestructibleSound = 0;          // "Indestructible Sound"
    unsigned int m_DamagedSound = 0;                 // "Damaged Sound"
    int m_ScoreValue = 3;                            // "Score Value"
    unsigned int m_BreakParticleGenerator = 0;       // "Particles/Break Particle Gen"
    CParticleType* m_pBreakParticleTypes = nullptr;  // "Particles/Break Particle Types"
    unsigned int m_NumBreakParticleTypes = 0;
    unsigned int m_BreakParticleTypesCapacity = 0;
    CPolygon2D m_CollisionPolygon;  // "Collision Polygon"
};

// The asset list "Brick Info" over "Resources", built on first use.
class CBrickInfoList : public CObjectArrayTemplate<CBrickInfo, CBrickInfo> {
public:
    static CBrickInfoList* Instance();

private:
    CBrickInfoList() = default;
};
