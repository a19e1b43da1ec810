// Background smoke: streams of puffs, each one playthrough of an animation drifting from a shared
// spawn point with a start velocity and a random wobble, and the collection that groups streams.
#pragma once

#include "object/Object.h"
#include "runtime/List.h"
#include "runtime/Rect.h"

class CFrameInterface;

// One puff in flight: screen position, velocity in pixels per second and the fractional frame
// index of its animation.
struct CSmokePuff {
    float x = 0.0f;
    float y = 0.0f;
    float vx = 0.0f;
    float vy = 0.0f;
    float frame = 0.0f;
};

// One stream of puffs.
class CSmokeGenerator : public CObject {
    DECLARE_PERSISTENT_CLASS(CSmokeGenerator, CObject)
    CSmokeGenerator();
    ~CSmokeGenerator() override;

    // Spawns at most one puff at the position, then moves every puff and drops those whose
    // animation has played through.
    virtual void Update(float seconds, CPoint const& position);
    // Every puff, oldest first, at its frame of the sequence.
    virtual void Draw(CFrameInterface* frame);

    // ---- Setters ----
    // A new animation clears the stream: the frame indexes of the old one mean nothing.
    void SetSequenceIndex(unsigned int index);
    void SetStartingVelocity(const CFPoint* velocity);
    void SetVelocityVariance(const CFPoint* variance);
    // A higher rate can bring the next puff forward, never delay it.
    void SetSpawnRate(float rate);

    unsigned int GetNumPuffs() const { return m_Puffs.GetCount(); }
    const CSmokePuff& GetPuff(unsigned int i) const { return m_Puffs[i]; }
    float GetTimeUntilNextPuff() const { return m_TimeUntilNextPuff; }

    unsigned int m_Sequence = 0;       // "Sequence": item of the sequence list
    CFPoint m_StartingVelocity;        // "Starting Velocity", pixels per second
    CFPoint m_VelocityVariance;        // "Velocity Variance", pixels per second per second
    float m_SpawnRate = 10.0f;         // "SpawnRate", puffs per second
    float m_SpawnRateVariance = 0.0f;  // "SpawnRate Variance", puffs per second

private:
    CArrayPOD<CSmokePuff> m_Puffs;  // oldest first; not stored
    float m_TimeUntilNextPuff = 0.0f;
};

// Streams sharing one spawn position.
class CSmokeGeneratorCollection : public CObject {
    DECLARE_PERSISTENT_CLASS(CSmokeGeneratorCollection, CObject)
    CSmokeGeneratorCollection();
    ~CSmokeGeneratorCollection() override;

    // Every generator that is set, in array order, from "Position".
    virtual void Update(float seconds);
    virtual void Draw(CFrameInterface* frame);

    void SetStartingPosition(const CPoint* position);

    CPoint m_Position;                               // "Position"
    CSmokeGenerator** m_pSmokeGenerators = nullptr;  // "Smoke Generator", owned; entries may be null
    unsigned int m_NumSmokeGenerators = 0;
    unsigned int m_SmokeGeneratorsCapacity = 0;
};
