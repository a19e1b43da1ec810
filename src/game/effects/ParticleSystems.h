// Particle systems: designer-made emitters (counts over a generation time, where and how particles
// start, and particle definitions with curves over a particle's life), the pooled particles they
// move and draw with transformed blits, and the asset list "ParticleSystem" they are stored in.
#pragma once

#include "game/core/PlayLimits.h"
#include "geometry/Polygon2D.h"
#include "image/PixelTypes.h"
#include "object/ObjectFileArray.h"
#include "runtime/Rect.h"
#include "runtime/VirtualArray.h"

class CBlitXParams;
class CFrame;
class CFrameInterface;
class CParticleDefinition;

// The code tables; a value is its row.
extern const CCodeStringTable DrawOrderTypeCodeTable[];
extern const CCodeStringTable EmitFromTypeCodeTable[];
extern const CCodeStringTable DrawBlendModeCodeTable[];
extern const CCodeStringTable InitialAngleTypeCodeTable[];
extern const CCodeStringTable AngleModifierTypeCodeTable[];
extern CCodeTableList DrawOrderTypeCodeTableList;
extern CCodeTableList EmitFromTypeCodeTableList;
extern CCodeTableList DrawBlendModeCodeTableList;
extern CCodeTableList InitialAngleTypeCodeTableList;
extern CCodeTableList AngleModifierTypeCodeTableList;

// A float curve over t in [0, 0.9999]: the default when empty, the one entry, else the linear
// interpolation between the two entries around t on n - 1 equal segments.
float EvaluateParticleCurve(const float* entries, unsigned int count, float t, float emptyValue);
// The same for red, green and blue of a colour curve (white when empty); alpha is not used.
void EvaluateParticleColorCurve(const CColor* entries, unsigned int count, float t, float* red, float* green,
                                float* blue);

// One pooled particle (no keys): where it is, how it moves, how old it is and what it shows.
class CParticle : public CObject {
    DECLARE_PERSISTENT_CLASS(CParticle, CObject)
    CParticle();
    ~CParticle() override;

    // Moves the particle by its speed curve and gravity and turns it by its angle curve; the
    // age has already been advanced.
    void Update(float seconds);
    // One transformed blit of the current frame by the alpha, scale and colour curves.
    void Draw(CFrameInterface* target);
    // The same with a blit record reused across particles (only its fields are set).
    void Draw(CFrameInterface* target, CBlitXParams* blit);

    float m_X = 0.0f;
    float m_Y = 0.0f;
    float m_VelocityX = 0.0f;  // pixels per second
    float m_VelocityY = 0.0f;
    float m_Age = 0.0f;                            // seconds
    float m_Angle = 0.0f;                          // degrees, 0 up, 90 right
    float m_T = 0.0f;                              // the age over the lifetime, 0 to 0.9999
    CParticleDefinition* m_pDefinition = nullptr;  // not owned
    CFrame* m_pCurrentFrame = nullptr;             // not owned
    CParticle* m_pNext = nullptr;                  // the free or active list
};

// What a particle system emits: lifetime, image, blend mode, gravity and the curves.
class CParticleDefinition : public CParticle {
    DECLARE_PERSISTENT_CLASS(CParticleDefinition, CParticle)
    enum CBlendMode { eIntense = 0, eNormal = 1 };
    enum CInitialAngle { eFaceMovingDirection = 0, eFaceRandomDirection = 1 };
    enum CAngleModifier { eFaceMovingDirectionPlusOffset = 0, eFaceAbsoluteAngle = 1, eAddRelativeAngle = 2 };

    CParticleDefinition();
    ~CParticleDefinition() override;

    // Takes the additive flag from "Draw Blend Mode".
    void PostReadCleanUp(CGenericTypedCObjectPointer* holder) override;
    void RefreshAdditive() { m_Additive = m_DrawBlendMode == eIntense; }

    float m_TimeToLive = 1.0f;         // "Time To Live", seconds; 0 or less emits nothing
    unsigned int m_Sequence = 0;       // "Sequence": item of the sequence list, frame 0 is drawn
    unsigned int m_DrawBlendMode = 0;  // "Draw Blend Mode"
    float m_Gravity = 0.0f;            // "Gravity", pixels per second per second
    float* m_ScaleArray = nullptr;     // "Scale/Scales"
    unsigned int m_NumScales = 0;
    unsigned int m_ScalesCapacity = 0;
    CColor* m_ColorArray = nullptr;  // "Color/Colors"
    unsigned int m_NumColors = 0;
    unsigned int m_ColorsCapacity = 0;
    float* m_AlphaArray = nullptr;  // "Alpha/Alphas", 0 to 255
    unsigned int m_NumAlphas = 0;
    unsigned int m_AlphasCapacity = 0;
    float* m_SpeedScaleArray = nullptr;  // "Speed/Speed Multipliers"
    unsigned int m_NumSpeedScales = 0;
    unsigned int m_SpeedScalesCapacity = 0;
    unsigned int m_InitialDirection = 0;          // "Angle/Initial Direction"
    unsigned int m_DirectionOverTime = 0;         // "Angle/Direction Over Time"
    bool m_ChangeMoveDirectionWithAngle = false;  // "Angle/Change Move Direction With Angle"
    float* m_AngleArray = nullptr;                // "Angle/Angles", degrees
    unsigned int m_NumAngles = 0;
    unsigned int m_AnglesCapacity = 0;

    bool m_Additive = true;  // not stored: "Intense" draws additively
};

// A particle system. The listed objects are data only; a running emitter is a clone reset to
// its defaults that points to its listed system and takes every emission parameter from it.
class CParticleSystem : public CObject {
    DECLARE_PERSISTENT_CLASS(CParticleSystem, CObject)
    enum CEmitFrom {
        eInsidePolygon = 0,
        eEdgeOfPolygon = 1,
        eTracingEdgeOfPolygon = 2,
        eTracingEdgeSkipLastSegment = 3,
        eSystemPosition = 4
    };
    // The most particles one emitter pools, whatever its counts and lifetimes ask for.
    static constexpr unsigned int kMaxPoolSize = CPlayLimits::kMaxParticles;
    // Draws of a point inside the polygon before the emitter position is used instead.
    static constexpr unsigned int kMaxInsideTries = 100;

    CParticleSystem();
    ~CParticleSystem() override;

    virtual void UpdateParticles(float seconds);
    // The particles, then the emitter marker while the level editor is active.
    virtual void Draw(CFrameInterface* target);
    // The particles alone.
    virtual void DrawEditor(CFrameInterface* target);
    virtual CPolygon2D* GetPolygon();
    virtual void SetPolygon(const CPolygon2D* polygon);
    virtual void SetPosition(CFPoint position);
    virtual void GetPosition(CFPoint* position);
    // Takes the particle off the free list onto the front of the active list, started from
    // definition index of the listed system; false when there is no such definition.
    virtual bool ActivateParticle(CParticle* particle, unsigned int definitionIndex);

    // Restarts the generation; particles in flight continue.
    void Activate();
    void DrawParticles(CFrameInterface* target);
    // The emitter marker alone, opaque.
    void DrawParticlesEditor(CFrameInterface* target);
    // Definition i of the listed system, or null.
    CParticleDefinition* GetParticleDefinition(unsigned int i) const;

    void SetDefinition(CParticleSystem* definition) { m_pDefinition = definition; }
    CParticleSystem* GetDefinition() const { return m_pDefinition; }
    CParticle* GetActiveParticles() const { return m_pActiveList; }
    unsigned int GetNumActiveParticles() const;
    unsigned int GetPoolSize() const { return m_PoolSize; }
    float GetAccumulator() const { return m_Accumulator; }
    float GetTracePhase() const { return m_TracePhase; }
    float GetGenerationTime() const { return m_GenerationTime; }

    // What the asset list asks of its item class.
    static const char* GetSourceDataFileMask() { return "ParticleSystem.txt"; }
    static const char* GetNativeDataFileMask() { return nullptr; }
    static bool CountSourceFilesOrFolders() { return false; }
    static const char* GetSaveExtension() { return nullptr; }

    // ---- Keys ----
    float* m_NumberToGenerateEachSecondArray = nullptr;  // "How Many/Generate Counts"
    unsigned int m_NumNumberToGenerateEachSecond = 0;
    unsigned int m_NumberToGenerateEachSecondCapacity = 0;
    float m_HowLongToGenerate = 4.0f;     // "How Long To Generate", seconds; 0 or less: one burst
    float m_Speed = 16.0f;                // "Speed", pixels per second
    float m_SpeedRange = 0.0f;            // "Speed Range", ± percent
    float m_AngleRangeMinimum = -179.0f;  // "Angle Range Minimum", degrees
    float m_AngleRangeMaximum = 180.0f;   // "Angle Range Maximum"
    float m_EmitterAngleOffset = 0.0f;    // "Emitter Angle Offset"
    unsigned int m_DrawOrder = 0;         // "Draw Order": stored and edited only
    unsigned int m_EmitFrom = 0;          // "Emit From"
    float m_TimeToTrace = 1.0f;           // "Time To Trace", seconds once around
    CPolygon2D m_EmitterPolygon;          // "Emitter Polygon", relative to the position
    CParticleDefinition** m_pParticleDefinitionArray = nullptr;  // "Particles/Particle Definitions", owned
    unsigned int m_NumParticleDefinitions = 0;
    unsigned int m_ParticleDefinitionsCapacity = 0;
    CFPoint m_GenerateVelocityOffset;  // "Generate Velocity Offset": the emitter's own is added

private:
    // The point on the listed polygon's edge at the fraction of its length (of all edges but
    // the last when asked), relative to the emitter; false when no edge takes it.
    bool GetPointOnEdge(float fraction, bool skipLast, CFPoint* point);
    // A random integer point inside the listed polygon; false after kMaxInsideTries misses.
    bool GetPointInside(CFPoint* point);
    void AllocatePool(const CParticleSystem* definition);
    void DrawMarker(CFrameInterface* target, unsigned char alpha);

    float m_GenerationTime = 0.0f;
    float m_Circumference = -9e9f;  // -9e9: not computed yet
    float m_CircumferenceWithoutLastEdge = -9e9f;
    CParticleSystem* m_pDefinition = nullptr;  // the listed system run, not owned
    unsigned int m_NextDefinitionIndex = 0;
    float m_Accumulator = 0.0f;          // particles due
    CParticle* m_pActiveList = nullptr;  // most recently emitted first
    CParticle* m_pFreeList = nullptr;
    unsigned int m_PoolSize = 0;
    CParticle* m_pPool = nullptr;  // owned
    CFPoint m_Position{300.0f, 0.0f};
    bool m_Generating = true;
    float m_TracePhase = 0.0f;  // 0 to 1 around the polygon
};

// The asset list "ParticleSystem": every "<name>.ParticleSystem.txt" below "Resources".
class CParticleSystemArray : public CObjectArrayTemplate<CParticleSystem, CParticleSystem> {
public:
    // The list, made and armed on first use.
    static CParticleSystemArray* Instance();
};
