// A small flock of boids circling a centre point, each drawn as the frame of a rotation sequence
// that matches its heading; background creatures host one and step it in 1/90 s steps.
#pragma once

#include <vector>

#include "object/Object.h"
#include "runtime/Rect.h"

class CFlockingSimulation;
class CFrameInterface;

// One boid: a plain record of five floats.
struct CBoid {
    float m_X = 0.0f;  // screen pixels
    float m_Y = 0.0f;
    float m_Heading = 0.0f;        // radians in [0, 2 pi)
    float m_Speed = 0.0f;          // pixels per second
    float m_TargetHeading = 0.0f;  // radians; equal to the heading between updates

    // A boid sees neighbours closer than 50 pixels ...
    static const float m_MaxPerceptionSquared;
    // ... at bearings below 105 degrees (a signed test: only one side is hidden).
    static const float m_MaxPerceptoinHalfAngle;

    // One step: steer by the neighbours (separation, cohesion, alignment), stay near the centre
    // and above the bottom, turn within the turning rate, move. Later boids of the same update
    // see this one's new state. Not reentrant: the neighbours go into one shared scratch array.
    void Update(float seconds, std::vector<CBoid>& boids, const CFlockingSimulation& simulation);
};

class CFlockingSimulation : public CObject {
    DECLARE_PERSISTENT_CLASS(CFlockingSimulation, CObject)
    // The defaults' flock: 20 boids around (400, 300).
    CFlockingSimulation();
    ~CFlockingSimulation() override;

    // Stores the parameters and builds a new flock; draws from CRand::GetLocalRand().
    void Initialize(unsigned int count, const CPoint& centre, float maxDistFromCentre, float velocity,
                    float perceptionDistance, float tooCloseRatio, float turningRate);
    // Each stores its value and rebuilds the flock from every current property.
    void SetNumBoids(unsigned int count);
    void SetBoidVelocity(float velocity);
    void SetSequenceIndex(unsigned int index);

    // ---- Own virtual operations ----
    // Every boid once, in array order.
    virtual void Update(float seconds);
    // Each boid as the frame of its heading, or as two white lines without a sequence.
    virtual void Draw(CFrameInterface* frame);

    // The lowest y a boid may fly at before it turns straight up.
    float GetBottomLimit() const;
    const std::vector<CBoid>& GetBoids() const { return m_Boids; }
    std::vector<CBoid>& GetBoids() { return m_Boids; }
    // The frame of a sequence of n frames that shows a heading.
    static unsigned int GetFrameIndexForHeading(float heading, unsigned int frames);

    unsigned int m_Sequence = 0;                 // "Sequence": 0 draws lines
    unsigned int m_NumBoids = 20;                // "Num Boids"
    CPoint m_CenterPosition{400, 300};           // "Center Position"
    float m_MaxDistFromCenter = 300.0f;          // "Max Dist From Center", pixels
    unsigned int m_MinDistanceFromBottom = 100;  // "Min Distance From Bottom", pixels
    float m_Velocity = 125.0f;                   // "Velocity", pixels per second
    float m_BoidPerceptionDistance = 20.0f;      // "Boid Perception Distance", pixels
    float m_TooCloseRatio = 0.5f;                // "Too Close Ratio"
    float m_TurningRate = 6.2831855f;            // "Turning Rate", radians per second

private:
    std::vector<CBoid> m_Boids;
};
