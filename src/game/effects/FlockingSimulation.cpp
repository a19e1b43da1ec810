// The flock of boids and its steering rules.
#include "game/effects/FlockingSimulation.h"

#include <cmath>

#include "game/core/LayeredSprite.h"
#include "image/FrameInterface.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "object/PropertyDeclaration.h"
#include "platform/ScreenFrame.h"
#include "runtime/Formulas.h"
#include "runtime/MiscMath.h"
#include "runtime/Rand.h"

// Steers and draws a flock of boids. An update walks the boid array once in order: each boid
// gathers the neighbours it sees, derives a target heading from them, lets the centre rule and
// then the bottom rule override it, turns by a limited amount and moves. Initialize fills the
// array with random boids, and the setters for count and velocity call it again, so changing
// either scatters the flock anew. Draw shows each heading as a sequence frame or as a pair of
// lines.
IMPLEMENT_PERSISTENT_CLASS(CFlockingSimulation, 1.0f)

const float CBoid::m_MaxPerceptionSquared = 2500.0f;
const float CBoid::m_MaxPerceptoinHalfAngle = 1.8325957f;

namespace {

// One turn either way at most: the differences here never exceed two turns.
float WrapToPlusMinusPi(float angle)
{
    // For example 3.5 becomes about -2.78, the same direction measured the other way round.
    if (angle > MM_PI)
        angle -= MM_2PI;
    if (angle < -MM_PI)
        angle += MM_2PI;
    return angle;
}

// The neighbours of the boid being updated; shared by every boid of every flock, so an update
// allocates nothing once it has grown.
std::vector<const CBoid*>& Neighbours()
{
    static std::vector<const CBoid*> s_Neighbours;
    return s_Neighbours;
}

}  // namespace

// ======================================================================================
// One boid
// ======================================================================================

void CBoid::Update(float seconds, std::vector<CBoid>& boids, const CFlockingSimulation& simulation)
{
    std::vector<const CBoid*>& neighbours = Neighbours();
    // The shared list still holds the pointers of the boid updated before, so it is emptied first.
    // The new pointers aim into boids, which must not be resized during the step.
    neighbours.clear();
    for (const CBoid& other : boids) {
        // A boid at exactly this position (this one among them) is not seen.
        if (other.m_X == m_X && other.m_Y == m_Y)
            continue;
        const float dx = other.m_X - m_X;
        const float dy = other.m_Y - m_Y;
        // Distances are compared squared, which saves a root. A neighbour offset by (30, 40) gives
        // exactly 2500 and is left out.
        if (dx * dx + dy * dy >= m_MaxPerceptionSquared)
            continue;
        // The direction to the neighbour relative to the boid's own heading, wrapped so that one
        // lying just across the zero direction reads as a small angle.
        const float bearing = WrapToPlusMinusPi(MMATan2(dy, dx) - m_Heading);
        if (bearing < m_MaxPerceptoinHalfAngle)
            neighbours.push_back(&other);
    }

    if (neighbours.empty()) {
        // With nobody in sight the boid wanders: each such update draws a new random target, which
        // the turning rate then limits.
        m_TargetHeading = CRand::GetLocalRand().Rand(0.0f, MM_2PI);
    } else {
        float meanX = 0.0f, meanY = 0.0f, meanHeading = 0.0f;
        // With the defaults this is 20 * 0.5 = 10 pixels. The perception distance serves only this
        // threshold here; how far a boid sees is fixed by m_MaxPerceptionSquared.
        const float tooClose = simulation.m_BoidPerceptionDistance * simulation.m_TooCloseRatio;
        const float tooCloseSquared = tooClose * tooClose;
        float nearestSquared = 0.0f;
        float awayX = 0.0f, awayY = 0.0f;
        bool crowded = false;
        for (const CBoid* other : neighbours) {
            meanX += other->m_X;
            meanY += other->m_Y;
            meanHeading += other->m_Heading;
            const float dx = other->m_X - m_X;
            const float dy = other->m_Y - m_Y;
            const float squared = dx * dx + dy * dy;
            // nearestSquared starts at zero, so the crowded flag is what lets the first close
            // neighbour in; after that only a nearer one replaces it.
            if (squared < tooCloseSquared && (!crowded || squared < nearestSquared)) {
                crowded = true;
                nearestSquared = squared;
                awayX = dx;
                awayY = dy;
            }
        }
        const float count = float(neighbours.size());
        meanX /= count;
        meanY /= count;
        meanHeading /= count;

        // Cohesion, replaced by separation when a neighbour is too close; then alignment.
        float vx = meanX - m_X;
        float vy = meanY - m_Y;
        // Boids at the same position were filtered out above, so a non-zero offset means that a
        // crowding neighbour was found. Steering then points directly away from the nearest one.
        if (awayX != 0.0f || awayY != 0.0f) {
            vx = -awayX;
            vy = -awayY;
        }
        // Scaled to length one so that this pull weighs the same as the alignment vector added
        // below, which also has length one. A zero length, when the neighbours' mean is the boid's
        // own position, is left undivided.
        const float length = std::sqrt(vx * vx + vy * vy);
        if (length > 0.0f) {
            vx /= length;
            vy /= length;
        }
        vx += MMCos(meanHeading);
        vy += MMSin(meanHeading);
        // If the two pulls cancel out, the target keeps its old value, which is the current
        // heading, and the boid flies straight on.
        if (vx != 0.0f || vy != 0.0f)
            m_TargetHeading = MMATan2(vy, vx);
    }

    const float toCentreX = float(simulation.m_CenterPosition.x) - m_X;
    const float toCentreY = float(simulation.m_CenterPosition.y) - m_Y;
    // Overrides whatever the neighbours suggested, so a boid outside the circle turns back even
    // when its flock does not.
    if (toCentreX * toCentreX + toCentreY * toCentreY > simulation.m_MaxDistFromCenter * simulation.m_MaxDistFromCenter)
        m_TargetHeading = MMATan2(toCentreY, toCentreX);
    // The bottom rule comes last: a boid low and far out heads straight up.
    if (m_Y > simulation.GetBottomLimit())
        m_TargetHeading = MMATan2(-1.0f, 0.0f);

    // The largest turn for this step. At the default rate a step of 1/90 s allows about 0.07 rad,
    // or 4 degrees.
    const float most = seconds * simulation.m_TurningRate;
    // Wrapping picks the shorter way round: from heading 0.1 to target 6.2 the difference of 6.1
    // becomes about -0.18.
    float turn = WrapToPlusMinusPi(m_TargetHeading - m_Heading);
    if (turn > most)
        turn = most;
    if (turn < -most)
        turn = -most;
    m_Heading += turn;
    // The turn is at most half a circle, so a single correction brings the heading back into [0, 2
    // pi), which GetFrameIndexForHeading relies on.
    if (m_Heading < 0.0f)
        m_Heading += MM_2PI;
    if (m_Heading >= MM_2PI)
        m_Heading -= MM_2PI;
    // Any turn still outstanding is dropped; the next update chooses its target afresh.
    m_TargetHeading = m_Heading;

    m_X += seconds * m_Speed * MMCos(m_Heading);
    m_Y += seconds * m_Speed * MMSin(m_Heading);
}

// ======================================================================================
// The flock
// ======================================================================================

void CFlockingSimulation::AddProperties()
{
    using C = CFlockingSimulation;
    // Centre, distances, ratio and turning rate are read during each boid's update and need no
    // setter. Count and velocity shape the boid array itself, so their setters rebuild it.
    auto d = Declare<C>();
    d.List("Sequence", &C::m_Sequence, &DefaultSequenceList).Setter(&C::SetSequenceIndex);
    d.Uint("Num Boids", &C::m_NumBoids).Setter(&C::SetNumBoids).Default(20u);
    d.Point("Center Position", &C::m_CenterPosition).Default(400, 300);
    d.Float("Max Dist From Center", &C::m_MaxDistFromCenter)
        .Units("Pixels")
        .Default(300.0f)
        .Range(0.0f, 1000.0f)
        .Step(10.0f);
    d.Uint("Min Distance From Bottom", &C::m_MinDistanceFromBottom).Units("Pixels").Default(100u);
    d.Float("Velocity", &C::m_Velocity)
        .Units("Pixels/Sec")
        .Setter(&C::SetBoidVelocity)
        .Default(125.0f)
        .Range(0.0f, 1000.0f)
        .Step(1.0f);
    d.Float("Boid Perception Distance", &C::m_BoidPerceptionDistance)
        .Units("Pixels")
        .Default(20.0f)
        .Range(0.0f, 100.0f)
        .Step(0.5f);
    d.Float("Too Close Ratio", &C::m_TooCloseRatio)
        .Units("Percent")
        .Default(0.5f)
        .Range(0.0f, 0.8f)
        .DisplayFormula(&WholesToPercentageFormula);
    // Stored in radians per second and shown in degrees; the default is one full turn per second.
    d.Float("Turning Rate", &C::m_TurningRate)
        .Units("Degrees")
        .Default(6.2831855f)
        .Range(0.0f, 31.415928f)
        .Step(1.0f)
        .DisplayFormula(&RadToDegFormula);
}

CFlockingSimulation::CFlockingSimulation()
{
    InitProperties();
    ResetToDefault();
    Initialize(m_NumBoids, m_CenterPosition, m_MaxDistFromCenter, m_Velocity, m_BoidPerceptionDistance, m_TooCloseRatio,
               m_TurningRate);
}

CFlockingSimulation::~CFlockingSimulation() { FreeProperties(); }

void CFlockingSimulation::Initialize(unsigned int count, const CPoint& centre, float maxDistFromCentre, float velocity,
                                     float perceptionDistance, float tooCloseRatio, float turningRate)
{
    m_NumBoids = count;
    // The setters pass the member itself as centre, so this may assign it to itself; the reference
    // stays good for the loop below.
    m_CenterPosition = centre;
    m_MaxDistFromCenter = maxDistFromCentre;
    m_Velocity = velocity;
    m_BoidPerceptionDistance = perceptionDistance;
    m_TooCloseRatio = tooCloseRatio;
    m_TurningRate = turningRate;

    CRand& random = CRand::GetLocalRand();
    m_Boids.clear();
    m_Boids.reserve(count);
    for (unsigned int i = 0; i < count; ++i) {
        // Four draws per boid in a fixed order; reordering them gives another flock from the same
        // generator state.
        const float angle = random.Rand(0.0f, MM_2PI);
        const float distance = random.Rand(0.0f, m_MaxDistFromCenter);
        const float heading = random.Rand(0.0f, MM_2PI);
        // Spreads the speeds so that boids do not move in lockstep: a velocity of 125 gives about
        // 106 to 156 pixels per second.
        const float factor = random.Rand(0.85f, 1.25f);
        CBoid boid;
        boid.m_X = float(centre.x) + distance * MMCos(angle);
        boid.m_Y = float(centre.y) + distance * MMSin(angle);
        boid.m_Heading = heading;
        boid.m_TargetHeading = heading;
        boid.m_Speed = velocity * factor;
        m_Boids.push_back(boid);
    }
}

void CFlockingSimulation::SetNumBoids(unsigned int count)
{
    m_NumBoids = count;
    Initialize(m_NumBoids, m_CenterPosition, m_MaxDistFromCenter, m_Velocity, m_BoidPerceptionDistance, m_TooCloseRatio,
               m_TurningRate);
}

void CFlockingSimulation::SetBoidVelocity(float velocity)
{
    m_Velocity = velocity;
    Initialize(m_NumBoids, m_CenterPosition, m_MaxDistFromCenter, m_Velocity, m_BoidPerceptionDistance, m_TooCloseRatio,
               m_TurningRate);
}

void CFlockingSimulation::SetSequenceIndex(unsigned int index) { m_Sequence = index; }

float CFlockingSimulation::GetBottomLimit() const
{
    static const unsigned int s_ScreenHeight = CScreenFrame::kHeight;
    // Both values are unsigned, so they are compared before subtracting; otherwise a distance
    // above the screen height would wrap to a huge limit.
    return m_MinDistanceFromBottom > s_ScreenHeight ? float(s_ScreenHeight)
                                                    : float(s_ScreenHeight - m_MinDistanceFromBottom);
}

void CFlockingSimulation::Update(float seconds)
{
    for (CBoid& boid : m_Boids)
        boid.Update(seconds, m_Boids, *this);
}

unsigned int CFlockingSimulation::GetFrameIndexForHeading(float heading, unsigned int frames)
{
    // With 8 frames a heading of 1.6 gives 2.04, hence frame 2. Rounding close to a full turn can
    // yield the frame count itself, which the next test maps back to frame 0. Zero frames give 0.
    unsigned int index = unsigned(float(frames) * heading / MM_2PI);
    if (index >= frames)
        index -= frames;
    return index;
}

void CFlockingSimulation::Draw(CFrameInterface* frame)
{
    if (!frame)
        return;
    CSequence* sequence = m_Sequence ? GetSequenceListItem(m_Sequence) : nullptr;
    if (m_Sequence) {
        // A chosen sequence that cannot be fetched draws nothing; the lines appear only for index
        // 0.
        if (!sequence)
            return;
        const unsigned int frames = sequence->GetTotalFrames();
        for (const CBoid& boid : m_Boids) {
            CFrame* picture = sequence->GetpFrame(GetFrameIndexForHeading(boid.m_Heading, frames));
            if (picture)
                frame->Blit(picture, int(std::lrint(boid.m_X)), int(std::lrint(boid.m_Y)), sequence->GetBlitType());
        }
        return;
    }
    const CColor white(255, 255, 255, 255);
    for (const CBoid& boid : m_Boids) {
        const float c = MMCos(boid.m_Heading);
        const float s = MMSin(boid.m_Heading);
        // The body runs from 5 pixels ahead of the position to 10 behind it; the second line is a
        // 4-pixel crossbar at right angles. At heading 0 they span x - 10 to x + 5 and y - 2 to y
        // + 2.
        frame->LineFloat(boid.m_X + 5.0f * c, boid.m_Y + 5.0f * s, boid.m_X - 10.0f * c, boid.m_Y - 10.0f * s, white,
                         1.0f);
        frame->LineFloat(boid.m_X + 2.0f * s, boid.m_Y - 2.0f * c, boid.m_X - 2.0f * s, boid.m_Y + 2.0f * c, white,
                         1.0f);
    }
}
