// A small position-based particle solver (point masses moved by movers and held together by stick
// constraints, relaxed in fixed 1/60 s steps) and the strand of seaweed built on it.
#pragma once

#include <vector>

#include "image/PixelTypes.h"
#include "object/Object.h"
#include "runtime/Rect.h"

class CFrameInterface;
class CMassParticleSystem;

// A point mass; its velocity is the move over the last step.
struct CMassParticle {
    float m_X = 0.0f;
    float m_Y = 0.0f;
    float m_Weight = 0.0f;  // inverse mass: 0 pins the point, 1 is free
    float m_PreviousX = 0.0f;
    float m_PreviousY = 0.0f;
    float m_VelocityX = 0.0f;
    float m_VelocityY = 0.0f;
    float m_CorrectionX = 0.0f;
    float m_CorrectionY = 0.0f;
    unsigned int m_CorrectionCount = 0;

    // Puts the point at rest there (the weight stays).
    void SetPosition(const CFPoint& position);
};

// Pushes the points once per step; amounts are per step, never per second.
class CMassParticleMover {
public:
    virtual ~CMassParticleMover() = default;
    virtual void Apply(CMassParticleSystem* system) const = 0;
    virtual void DrawDebug(CFrameInterface* frame, CMassParticleSystem* system) const;
};

// Adds corrections to the points it binds; the system moves them by the averaged sums.
class CMassParticleConstraint {
public:
    virtual ~CMassParticleConstraint() = default;
    virtual void Apply(CMassParticleSystem* system) const = 0;
    virtual void DrawDebug(CFrameInterface* frame, CMassParticleSystem* system) const;
};

class CMassParticleInertia : public CMassParticleMover {
public:
    // Every point moves on by its velocity.
    void Apply(CMassParticleSystem* system) const override;
};

class CMassParticleGravity : public CMassParticleMover {
public:
    CMassParticleGravity(float g, unsigned int firstIndex) : m_G(g), m_FirstIndex(firstIndex) {}
    // y += g from the first index on.
    void Apply(CMassParticleSystem* system) const override;

    float m_G;
    unsigned int m_FirstIndex;
};

class CMassParticleFriction : public CMassParticleMover {
public:
    explicit CMassParticleFriction(float k) : m_K(k) {}
    // Every point gives back k of its velocity.
    void Apply(CMassParticleSystem* system) const override;

    float m_K;
};

class CMassParticleAcceleration : public CMassParticleMover {
public:
    explicit CMassParticleAcceleration(unsigned int firstIndex) : m_FirstIndex(firstIndex) {}
    // The push from the first index on.
    void Apply(CMassParticleSystem* system) const override;

    float m_PushX = 0.0f;
    float m_PushY = 0.0f;
    unsigned int m_FirstIndex;
};

class CMassParticleStickConstraint : public CMassParticleConstraint {
public:
    CMassParticleStickConstraint(unsigned int a, unsigned int b, float restLength)
        : m_RestLength(restLength), m_A(a), m_B(b)
    {
    }
    // Corrections that bring a and b to the rest length, shared by their weights.
    void Apply(CMassParticleSystem* system) const override;
    // A line from a to b: white near the rest length, reddening when stretched, bluing when
    // compressed.
    void DrawDebug(CFrameInterface* frame, CMassParticleSystem* system) const override;
    // The debug line's colour for a stick of that length.
    CColor GetDebugColor(float length) const;

    float m_RestLength;
    unsigned int m_A;
    unsigned int m_B;
};

class CMassParticleSystem {
public:
    virtual ~CMassParticleSystem() = default;

    // Count new points at (0, 0), at rest.
    void Initialize(unsigned int count);
    void BeginConstraints() { m_InConstraintPass = true; }
    // Ends the step: each velocity becomes the move since the previous position.
    void EndConstraints();
    void ApplyMover(const CMassParticleMover& mover) { mover.Apply(this); }
    void ApplyConstraint(const CMassParticleConstraint& constraint) { constraint.Apply(this); }
    // Moves every corrected point by its averaged correction and clears the sums; the answer
    // is the largest squared move.
    float EndIterationAndGetLargestConstraintDisplacementSquared();

    std::vector<CMassParticle> m_Particles;
    bool m_InConstraintPass = false;
};

// A system that owns its movers and constraints and runs whole 1/60 s steps from the time fed.
class CAutoMassParticleSystem : public CMassParticleSystem {
public:
    CAutoMassParticleSystem() = default;
    CAutoMassParticleSystem(const CAutoMassParticleSystem&) = delete;
    CAutoMassParticleSystem& operator=(const CAutoMassParticleSystem&) = delete;
    // The movers, then the constraints, are deleted.
    ~CAutoMassParticleSystem() override;

    // The points anew, the tolerance and the iteration limit; the accumulator empties. Movers
    // and constraints stay.
    void Initialize(unsigned int count, float tolerance, unsigned int iterations);
    // Both take ownership.
    void AddMover(CMassParticleMover* mover) { m_Movers.push_back(mover); }
    void AddConstraint(CMassParticleConstraint* constraint) { m_Constraints.push_back(constraint); }
    void DestroyMovers();
    void DestroyConstraints();
    void ApplyMovers();
    // Relaxation: every constraint, then the iteration's end, until the largest squared move
    // falls below tolerance squared or the iteration limit is reached; answers the last move.
    float ApplyConstraints(float tolerance, unsigned int iterations);
    // Whole steps while more than 1/60 s is in the accumulator; the rest carries over.
    void Update(float seconds);

    const std::vector<CMassParticleMover*>& GetMovers() const { return m_Movers; }
    const std::vector<CMassParticleConstraint*>& GetConstraints() const { return m_Constraints; }
    // Iterations the last relaxation ran.
    unsigned int GetLastIterationCount() const { return m_LastIterationCount; }

    float m_Accumulator = 0.0f;  // seconds
    float m_Tolerance = 0.1f;    // pixels
    unsigned int m_MaxIterations = 10;

private:
    std::vector<CMassParticleConstraint*> m_Constraints;  // owned
    std::vector<CMassParticleMover*> m_Movers;            // owned
    unsigned int m_LastIterationCount = 0;
};

// A strand of seaweed: a chain of sticks pinned at its attachment point, lifted by buoyancy and
// swayed by a tide and a random current; drawn as a column of frames chosen by each segment's
// direction.
class CSeaWeed : public CObject {
    DECLARE_PERSISTENT_CLASS(CSeaWeed, CObject)
    // A strand of one piece until its properties are set.
    CSeaWeed();
    ~CSeaWeed() override;

    // Stores the four values and rebuilds a straight strand: up from the attachment point when
    // it floats, down when it sinks.
    void Initialize(float buoyancy, unsigned int pieces, const CPoint& position, float length);

    void SetSequenceIndex(unsigned int index);
    void SetSequenceStartingAngleRadians(float radians);
    void SetSequenceEndingAngleRadians(float radians);
    void SetTideFrequency(float seconds);
    void SetTideStrength(float strength);
    void SetRandomCurrentStrength(float strength);
    // These four rebuild the strand.
    void SetAttachmentPosition(const CPoint* position);
    void SetBuoyancy(float buoyancy);
    void SetLength(float length);
    void SetNumPieces(unsigned int pieces);

    // ---- Own virtual operations ----
    // Sets the tide's push for this call (the game's simulated time and one LocalRand draw),
    // then runs the system.
    virtual void Update(float seconds);
    // The frames in a column above the attachment point; with the editor flag, the angle range
    // as two short lines when it is narrower than a whole turn.
    virtual void Draw(CFrameInterface* frame, bool editor);

    // The frame of a sequence of n frames that shows a segment's angle (radians, any turn).
    static unsigned int GetFrameIndexForAngle(float angle, float startingAngle, float endingAngle, unsigned int frames);
    CAutoMassParticleSystem* GetSystem() const { return m_pSystem; }
    const CMassParticleAcceleration* GetTide() const { return m_pTide; }

    unsigned int m_Sequence = 0;               // "Sequence"
    float m_SequenceStartingAngle = 0.0f;      // "Sequence Starting Angle", radians
    float m_SequenceEndingAngle = 6.2831855f;  // "Sequence Ending Angle", radians
    CPoint m_Position;                         // "Position": the attachment point
    float m_Buoyancy = 0.2f;                   // "Buoyancy", pixels per step
    float m_TideFrequency = 10.0f;             // "Tide Frequency": the tide's period, seconds
    float m_TideStrength = 0.02f;              // "Tide Strength", pixels per step
    float m_RandomCurrentStrength = 0.04f;     // "Random Current Strength", pixels per step
    float m_Length = 10.0f;                    // "Length", pixels per piece
    unsigned int m_NumPieces = 6;              // "Num Pieces"

private:
    CAutoMassParticleSystem* m_pSystem = nullptr;  // owned
    CMassParticleAcceleration* m_pTide = nullptr;  // owned by the system
};
