// The position-based particle solver and the seaweed strand.
#include "game/effects/MassParticles.h"

#include <cmath>

#include "app/GameBase.h"
#include "game/core/LayeredSprite.h"
#include "image/FrameInterface.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "object/PropertyDeclaration.h"
#include "runtime/Formulas.h"
#include "runtime/MiscMath.h"
#include "runtime/Rand.h"

// Solves linked points by moving their positions, and builds a seaweed strand on top. The strand's
// Update sets the tide push and passes the time to the system, which runs it in fixed steps:
// movers shift the points, stick constraints are relaxed repeatedly, and the net shift becomes the
// next velocity. The system deletes the movers and constraints given to it. Changing the strand's
// buoyancy, position, length or piece count rebuilds the chain in a straight line. Draw picks a
// sequence frame from each segment's angle.
IMPLEMENT_PERSISTENT_CLASS(CSeaWeed, 1.0f)

namespace {
// Velocities, gravity and friction are all applied per step without a time factor, so changing
// this value changes how fast everything moves.
constexpr float kStepSeconds = 0.016666668f;  // the solver's fixed step, 1/60 s
}  // namespace

// ======================================================================================
// Points, movers and constraints
// ======================================================================================

void CMassParticle::SetPosition(const CFPoint& position)
{
    // Previous and current position are set together, so the point starts at rest and the jump is
    // not read as velocity. The weight is untouched and must be set separately.
    m_X = m_PreviousX = position.x;
    m_Y = m_PreviousY = position.y;
    m_VelocityX = m_VelocityY = 0.0f;
    m_CorrectionX = m_CorrectionY = 0.0f;
    m_CorrectionCount = 0;
}

void CMassParticleMover::DrawDebug(CFrameInterface*, CMassParticleSystem*) const {}
void CMassParticleConstraint::DrawDebug(CFrameInterface*, CMassParticleSystem*) const {}

void CMassParticleInertia::Apply(CMassParticleSystem* system) const
{
    // Velocity is the distance covered in the last step, so it is added as it is.
    for (CMassParticle& p : system->m_Particles) {
        p.m_X += p.m_VelocityX;
        p.m_Y += p.m_VelocityY;
    }
}

void CMassParticleGravity::Apply(CMassParticleSystem* system) const
{
    std::vector<CMassParticle>& particles = system->m_Particles;
    // Points before m_FirstIndex are left alone; the strand starts at 1 to spare its anchor, which
    // nothing may move.
    for (size_t i = m_FirstIndex; i < particles.size(); ++i)
        particles[i].m_Y += m_G;
}

void CMassParticleFriction::Apply(CMassParticleSystem* system) const
{
    for (CMassParticle& p : system->m_Particles) {
        // Works on the velocity kept from the last step, not on the shifts made by other movers.
        // Together with inertia, a factor of 0.001 carries 0.999 of the velocity over.
        p.m_X -= p.m_VelocityX * m_K;
        p.m_Y -= p.m_VelocityY * m_K;
    }
}

void CMassParticleAcceleration::Apply(CMassParticleSystem* system) const
{
    std::vector<CMassParticle>& particles = system->m_Particles;
    for (size_t i = m_FirstIndex; i < particles.size(); ++i) {
        particles[i].m_X += m_PushX;
        particles[i].m_Y += m_PushY;
    }
}

void CMassParticleStickConstraint::Apply(CMassParticleSystem* system) const
{
    std::vector<CMassParticle>& particles = system->m_Particles;
    // A link to a point outside the array is ignored.
    if (m_A >= particles.size() || m_B >= particles.size())
        return;
    CMassParticle& a = particles[m_A];
    CMassParticle& b = particles[m_B];
    const float dx = b.m_X - a.m_X;
    const float dy = b.m_Y - a.m_Y;
    const float distance = MMSqrt(dx * dx + dy * dy);
    const float weights = a.m_Weight + b.m_Weight;
    // A pair that coincides has no direction to correct along; two pinned points cannot move.
    if (distance == 0.0f || weights == 0.0f)
        return;
    // Shares the error between the ends by weight. With rest length 10, distance 14 and both
    // weights 1, c is 4 / 28 and each end moves 2 inwards; if one weight is 0, the other end moves
    // the full 4.
    const float c = (distance - m_RestLength) / (weights * distance);
    a.m_CorrectionX += dx * a.m_Weight * c;
    a.m_CorrectionY += dy * a.m_Weight * c;
    b.m_CorrectionX -= dx * b.m_Weight * c;
    b.m_CorrectionY -= dy * b.m_Weight * c;
    // Corrections are only collected here and applied after the whole pass, so the links of one
    // pass all see the same positions. The counts let the pass average them.
    ++a.m_CorrectionCount;
    ++b.m_CorrectionCount;
}

CColor CMassParticleStickConstraint::GetDebugColor(float length) const
{
    const float off = std::fabs(length - m_RestLength);
    if (off <= 0.1f)
        return CColor(255, 255, 255, 255);
    // The shade grows from 0 at a deviation of 0.1 to the full 255 at 2.1. Stretched and squeezed
    // links fade from white towards different colours.
    float shade = std::rint((off - 0.1f) * 0.5f * 255.0f);
    // Must be limited before the cast, since converting a float beyond the range of unsigned char
    // is undefined.
    if (shade > 255.0f)
        shade = 255.0f;
    const auto c = static_cast<unsigned char>(shade);
    const auto rest = static_cast<unsigned char>(255 - c);
    return length > m_RestLength ? CColor(255, rest, rest, 255) : CColor(rest, rest, 255, 255);
}

void CMassParticleStickConstraint::DrawDebug(CFrameInterface* frame, CMassParticleSystem* system) const
{
    const std::vector<CMassParticle>& particles = system->m_Particles;
    if (!frame || m_A >= particles.size() || m_B >= particles.size())
        return;
    const CMassParticle& a = particles[m_A];
    const CMassParticle& b = particles[m_B];
    const float dx = b.m_X - a.m_X;
    const float dy = b.m_Y - a.m_Y;
    frame->LineFloat(a.m_X, a.m_Y, b.m_X, b.m_Y, GetDebugColor(MMSqrt(dx * dx + dy * dy)), 1.0f);
}

// ======================================================================================
// The systems
// ======================================================================================

void CMassParticleSystem::Initialize(unsigned int count)
{
    // Every particle is replaced by a fresh one, so positions and weights have to be set again
    // afterwards.
    m_Particles.assign(count, CMassParticle());
    m_InConstraintPass = false;
}

void CMassParticleSystem::EndConstraints()
{
    for (CMassParticle& p : m_Particles) {
        // Velocity has to be taken before the previous position is overwritten. It includes what
        // the constraints corrected, so a point held back by a link also loses speed.
        p.m_VelocityX = p.m_X - p.m_PreviousX;
        p.m_VelocityY = p.m_Y - p.m_PreviousY;
        p.m_PreviousX = p.m_X;
        p.m_PreviousY = p.m_Y;
    }
    m_InConstraintPass = false;
}

float CMassParticleSystem::EndIterationAndGetLargestConstraintDisplacementSquared()
{
    float largest = 0.0f;
    for (CMassParticle& p : m_Particles) {
        // A point that no link touched has nothing to average, and dividing by its count would be
        // a division by zero.
        if (p.m_CorrectionCount == 0)
            continue;
        // Averaging keeps a point shared by several links from overshooting: corrections of 2 and
        // 4 move it by 3.
        const float dx = p.m_CorrectionX / float(p.m_CorrectionCount);
        const float dy = p.m_CorrectionY / float(p.m_CorrectionCount);
        p.m_X += dx;
        p.m_Y += dy;
        const float squared = dx * dx + dy * dy;
        if (squared > largest)
            largest = squared;
        // Cleared so that the next iteration starts collecting from zero.
        p.m_CorrectionX = p.m_CorrectionY = 0.0f;
        p.m_CorrectionCount = 0;
    }
    return largest;
}

CAutoMassParticleSystem::~CAutoMassParticleSystem()
{
    DestroyMovers();
    DestroyConstraints();
}

void CAutoMassParticleSystem::Initialize(unsigned int count, float tolerance, unsigned int iterations)
{
    // Movers and constraints stay in place here; a caller that rebuilds must destroy the old ones
    // first, or they go on acting on the new particles.
    CMassParticleSystem::Initialize(count);
    m_Tolerance = tolerance;
    m_MaxIterations = iterations;
    m_Accumulator = 0.0f;
}

void CAutoMassParticleSystem::DestroyMovers()
{
    while (!m_Movers.empty()) {
        delete m_Movers.back();
        m_Movers.pop_back();
    }
}

void CAutoMassParticleSystem::DestroyConstraints()
{
    while (!m_Constraints.empty()) {
        delete m_Constraints.back();
        m_Constraints.pop_back();
    }
}

void CAutoMassParticleSystem::ApplyMovers()
{
    for (const CMassParticleMover* mover : m_Movers)
        ApplyMover(*mover);
}

float CAutoMassParticleSystem::ApplyConstraints(float tolerance, unsigned int iterations)
{
    // Remains 0 when no iterations are allowed, because the limit is tested before the first pass.
    float largest = 0.0f;
    unsigned int count = 0;
    // Repeats until the largest shift of a pass falls below the tolerance or the limit is reached.
    // Both sides are squared: a tolerance of 0.001 ends the loop once the squared shift is under
    // 0.000001. A tolerance of 0 always runs to the limit.
    do {
        if (count >= iterations)
            break;
        for (const CMassParticleConstraint* constraint : m_Constraints)
            ApplyConstraint(*constraint);
        largest = EndIterationAndGetLargestConstraintDisplacementSquared();
        ++count;
    } while (!(tolerance * tolerance > largest));
    m_LastIterationCount = count;
    return largest;
}

void CAutoMassParticleSystem::Update(float seconds)
{
    m_Accumulator += seconds;
    // Time too short for a step is kept for the next call: 0.04 s runs two steps and leaves about
    // 0.0067 s.
    while (m_Accumulator > kStepSeconds) {
        // The order matters: movers displace the points, constraints pull the links back to
        // length, and EndConstraints turns the result into velocity.
        BeginConstraints();
        ApplyMovers();
        ApplyConstraints(m_Tolerance, m_MaxIterations);
        EndConstraints();
        m_Accumulator -= kStepSeconds;
    }
}

// ======================================================================================
// Seaweed
// ======================================================================================

void CSeaWeed::AddProperties()
{
    using C = CSeaWeed;
    // Buoyancy, position, length and piece count have setters that rebuild the strand; the other
    // setters only store a value that Update or Draw reads later.
    auto d = Declare<C>();
    d.List("Sequence", &C::m_Sequence, &DefaultSequenceList).Setter(&C::SetSequenceIndex);
    d.Float("Sequence Starting Angle", &C::m_SequenceStartingAngle)
        .Units("Degrees")
        .Setter(&C::SetSequenceStartingAngleRadians)
        .Range(0.0f, 6.2831855f)
        .Step(1.0f)
        .DisplayFormula(&RadToDegFormula);
    d.Float("Sequence Ending Angle", &C::m_SequenceEndingAngle)
        .Units("Degrees")
        .Setter(&C::SetSequenceEndingAngleRadians)
        .Default(6.2831855f)
        .Range(0.0f, 6.2831855f)
        .Step(1.0f)
        .DisplayFormula(&RadToDegFormula);
    d.Point("Position", &C::m_Position).Setter(&C::SetAttachmentPosition);
    d.Float("Buoyancy", &C::m_Buoyancy).Setter(&C::SetBuoyancy).Default(0.2f).Range(-10.0f, 10.0f).Step(0.01f);
    d.Float("Tide Frequency", &C::m_TideFrequency)
        .Units("Seconds")
        .Setter(&C::SetTideFrequency)
        .Default(10.0f)
        .Range(0.0f, 100.0f)
        .Step(0.1f);
    d.Float("Tide Strength", &C::m_TideStrength)
        .Setter(&C::SetTideStrength)
        .Default(0.02f)
        .Range(0.0f, 100.0f)
        .Step(0.01f);
    d.Float("Random Current Strength", &C::m_RandomCurrentStrength)
        .Setter(&C::SetRandomCurrentStrength)
        .Default(0.04f)
        .Range(0.0f, 100.0f)
        .Step(0.01f);
    d.Float("Length", &C::m_Length).Units("Pixels").Setter(&C::SetLength).Default(10.0f).Range(1.0f, 100.0f);
    d.Uint("Num Pieces", &C::m_NumPieces).Setter(&C::SetNumPieces).Default(6u);
}

CSeaWeed::CSeaWeed()
{
    InitProperties();
    ResetToDefault();
    // Initialize works through m_pSystem, so the system must exist first. The call leaves a single
    // pinned point at the origin.
    m_pSystem = new CAutoMassParticleSystem;
    Initialize(0.0f, 1, CPoint(0, 0), 20.0f);
}

CSeaWeed::~CSeaWeed()
{
    // This also deletes the tide mover, so m_pTide must not be deleted separately.
    delete m_pSystem;
    FreeProperties();
}

void CSeaWeed::Initialize(float buoyancy, unsigned int pieces, const CPoint& position, float length)
{
    m_Buoyancy = buoyancy;
    m_NumPieces = pieces;
    m_Position = position;
    m_Length = length;

    // The old tide mover dies here, leaving m_pTide dangling until it is assigned again below.
    m_pSystem->DestroyMovers();
    m_pSystem->DestroyConstraints();
    m_pSystem->Initialize(pieces, 0.001f, 100);
    m_pSystem->AddMover(new CMassParticleInertia);
    // Screen y grows downwards, so the sign is flipped: a buoyancy of 0.2 lifts each free point by
    // 0.2 pixels per step.
    m_pSystem->AddMover(new CMassParticleGravity(-buoyancy, 1));
    m_pSystem->AddMover(new CMassParticleFriction(0.001f));
    // The system owns this mover; the pointer is kept so that Update can change its push.
    m_pTide = new CMassParticleAcceleration(1);
    m_pSystem->AddMover(m_pTide);

    // Without pieces there is no point to pin. The movers are already in place, so Update can
    // still write to the tide.
    if (pieces == 0)
        return;
    std::vector<CMassParticle>& particles = m_pSystem->m_Particles;
    particles[0].SetPosition(CFPoint(float(position.x), float(position.y)));
    // Corrections are scaled by weight, so zero pins the point against its link.
    particles[0].m_Weight = 0.0f;
    // A buoyant strand starts upwards and any other hangs down. With y 500, length 10 and positive
    // buoyancy, point 3 starts at 470.
    const float side = buoyancy > 0.0f ? -1.0f : 1.0f;
    for (unsigned int i = 1; i < pieces; ++i) {
        // Links each point to the one before it, so the strand has one link fewer than points.
        m_pSystem->AddConstraint(new CMassParticleStickConstraint(i - 1, i, length));
        particles[i].SetPosition(CFPoint(float(position.x), float(position.y) + float(i) * length * side));
        particles[i].m_Weight = 1.0f;
    }
}

void CSeaWeed::SetSequenceIndex(unsigned int index) { m_Sequence = index; }
void CSeaWeed::SetSequenceStartingAngleRadians(float radians) { m_SequenceStartingAngle = radians; }
void CSeaWeed::SetSequenceEndingAngleRadians(float radians) { m_SequenceEndingAngle = radians; }
void CSeaWeed::SetTideFrequency(float seconds) { m_TideFrequency = seconds; }
void CSeaWeed::SetTideStrength(float strength) { m_TideStrength = strength; }
void CSeaWeed::SetRandomCurrentStrength(float strength) { m_RandomCurrentStrength = strength; }

void CSeaWeed::SetAttachmentPosition(const CPoint* position)
{
    if (position)
        Initialize(m_Buoyancy, m_NumPieces, *position, m_Length);
}

void CSeaWeed::SetBuoyancy(float buoyancy) { Initialize(buoyancy, m_NumPieces, m_Position, m_Length); }
void CSeaWeed::SetLength(float length) { Initialize(m_Buoyancy, m_NumPieces, m_Position, length); }
void CSeaWeed::SetNumPieces(unsigned int pieces) { Initialize(m_Buoyancy, pieces, m_Position, m_Length); }

void CSeaWeed::Update(float seconds)
{
    // The property holds a period in seconds despite its name: 10 gives 0.1 cycles per second. A
    // period of 0 gives frequency 0, where the cosine stays at 1 and the tide pushes steadily at
    // full strength.
    const float frequency = m_TideFrequency > 0.0f ? 1.0f / m_TideFrequency : 0.0f;
    const float time = pTheGame ? float(pTheGame->GetTotalSimulatedTime()) : 0.0f;
    // Drawn once per call, so all solver steps run by this call share the same random current.
    const float current = LocalRand.Rand(-m_RandomCurrentStrength, m_RandomCurrentStrength);
    m_pTide->m_PushX = MMCos(time * MM_2PI * frequency) * m_TideStrength + current;
    m_pTide->m_PushY = 0.0f;
    m_pSystem->Update(seconds);
}

unsigned int CSeaWeed::GetFrameIndexForAngle(float angle, float startingAngle, float endingAngle, unsigned int frames)
{
    // Without a range every segment shows the first frame.
    if (frames == 0 || endingAngle == startingAngle)
        return 0;
    // Maps the angle linearly onto the frames: over a full circle with 8 frames, an angle of pi
    // gives frame 4.
    int index = int((angle - startingAngle) * float(frames) / (endingAngle - startingAngle));
    // The ending angle itself lands on the frame count and wraps to frame 0. Only one wrap is made
    // and the rest is clamped: with a range of 0 to pi / 2 and 8 frames, an angle of pi gives 16,
    // then 8, then 7.
    if (index >= int(frames))
        index -= int(frames);
    if (index < 0)
        index = 0;
    if (index > int(frames) - 1)
        index = int(frames) - 1;
    return unsigned(index);
}

void CSeaWeed::Draw(CFrameInterface* frame, bool editor)
{
    if (!frame)
        return;
    const std::vector<CMassParticle>& particles = m_pSystem->m_Particles;
    CSequence* sequence = GetSequenceListItem(m_Sequence);
    const unsigned int frames = sequence ? sequence->GetTotalFrames() : 0;
    // Each neighbouring pair of points is one segment, so a strand of one point draws none. A
    // missing sequence skips the loop but still allows the editor lines below.
    for (size_t i = 0; sequence && i + 1 < particles.size(); ++i) {
        float angle = MMATan2(particles[i + 1].m_Y - particles[i].m_Y, particles[i + 1].m_X - particles[i].m_X);
        // Brings the angle into [0, 2 pi), the range in which the starting and ending angles are
        // set.
        if (angle < 0.0f)
            angle += MM_2PI;
        if (angle >= MM_2PI)
            angle -= MM_2PI;
        const unsigned int index = GetFrameIndexForAngle(angle, m_SequenceStartingAngle, m_SequenceEndingAngle, frames);
        // The frames stand in a column above the attachment point, shifted only sideways.
        if (CFrame* picture = sequence->GetpFrame(index))
            frame->Blit(picture, int(std::lrint(particles[i].m_X)),
                        int(std::lrint(float(m_Position.y) - float(i) * m_Length)), sequence->GetBlitType());
    }
    // The editor shows the angle range as two rays of 30 pixels from the attachment point, but
    // only when it is narrower than a full circle.
    if (editor && (m_SequenceStartingAngle > 0.0f || m_SequenceEndingAngle < MM_2PI)) {
        const float x = float(m_Position.x);
        const float y = float(m_Position.y);
        frame->LineFloat(x, y, x + 30.0f * MMCos(m_SequenceStartingAngle), y + 30.0f * MMSin(m_SequenceStartingAngle),
                         CColor(200, 200, 255, 255), 1.0f);
        frame->LineFloat(x, y, x + 30.0f * MMCos(m_SequenceEndingAngle), y + 30.0f * MMSin(m_SequenceEndingAngle),
                         CColor(200, 255, 200, 255), 1.0f);
    }
}
