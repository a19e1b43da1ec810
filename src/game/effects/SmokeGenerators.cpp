// Smoke generators and their collections.
#include "game/effects/SmokeGenerators.h"

#include <cmath>

#include "image/FrameInterface.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "object/PropertyDeclaration.h"
#include "runtime/MiscMath.h"
#include "runtime/Rand.h"

// Each stream counts down to its next puff, spawns it, then moves, ages and expires its puffs in
// Update; Draw only reads them. Both look the sequence up by index on each call, so no sequence
// pointer is held between frames. The collection hands its one position to every stream it holds,
// while each stream keeps its own countdown and puffs.
IMPLEMENT_PERSISTENT_CLASS(CSmokeGenerator, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CSmokeGeneratorCollection, 1.0f)

// ======================================================================================
// Generator
// ======================================================================================

void CSmokeGenerator::AddProperties()
{
    using C = CSmokeGenerator;
    auto d = Declare<C>();
    d.List("Sequence", &C::m_Sequence, &DefaultSequenceList).Setter(&C::SetSequenceIndex);
    d.FPoint("Starting Velocity", &C::m_StartingVelocity).Setter(&C::SetStartingVelocity);
    d.FPoint("Velocity Variance", &C::m_VelocityVariance).Setter(&C::SetVelocityVariance);
    d.Float("SpawnRate", &C::m_SpawnRate)
        .Units("Per Second")
        .Default(10.0f)
        .Range(0.0f, 100.0f)
        .Step(0.1f)
        .Setter(&C::SetSpawnRate);
    // Needs no setter: the value is read only when a puff spawns, so a change shows from the next
    // spawn on.
    d.Float("SpawnRate Variance", &C::m_SpawnRateVariance).Units("Per Second").Range(0.0f, 100.0f).Step(0.1f);
}

CSmokeGenerator::CSmokeGenerator()
{
    InitProperties();
    ResetToDefault();
}

CSmokeGenerator::~CSmokeGenerator() { FreeProperties(); }

void CSmokeGenerator::SetSequenceIndex(unsigned int index)
{
    // Clears even when the index is unchanged. The countdown is left alone, so the next puff still
    // comes when it was due.
    m_Puffs.Set(nullptr, 0);
    m_Sequence = index;
}

void CSmokeGenerator::SetStartingVelocity(const CFPoint* velocity) { m_StartingVelocity = *velocity; }

void CSmokeGenerator::SetVelocityVariance(const CFPoint* variance) { m_VelocityVariance = *variance; }

void CSmokeGenerator::SetSpawnRate(float rate)
{
    m_SpawnRate = rate;
    // The rate is tested first to keep 0 out of the division. With 2 s left, a rate of 4 cuts the
    // wait to 0.25 s; with 0.1 s left it changes nothing.
    if (rate > 0.0f && 1.0f / rate < m_TimeUntilNextPuff)
        m_TimeUntilNextPuff = 1.0f / rate;
}

void CSmokeGenerator::Update(float seconds, CPoint const& position)
{
    // Runs down at a rate of 0 too, so a stream switched on after a long pause spawns on its next
    // update.
    m_TimeUntilNextPuff -= seconds;
    if (m_SpawnRate > 0.0f && m_TimeUntilNextPuff < 0.0f) {
        CSmokePuff puff;
        puff.x = float(position.x);
        puff.y = float(position.y);
        puff.vx = m_StartingVelocity.x;
        puff.vy = m_StartingVelocity.y;
        m_Puffs.Add(puff);
        // Set, not added to: the countdown's overshoot is dropped, so puffs come a whole number
        // of updates apart. A rate of 0 or less keeps it below 0 and spawns again next update.
        const float rate = m_SpawnRate + LocalRand.Rand(-m_SpawnRateVariance, m_SpawnRateVariance);
        // At rate 10 without variance and updates of 0.04 s, the countdown runs 0.1, 0.06, 0.02,
        // -0.02: a puff every third update.
        if (rate > 0.0f)
            m_TimeUntilNextPuff = 1.0f / rate;
    }

    CSequence* sequence = DefaultSequenceList.GetObject(m_Sequence);
    const float fps = sequence ? sequence->GetFPS() : 0.0f;
    // The absolute value keeps the random range ordered low to high for a negative variance. A
    // variance of 30 over 0.02 s changes the velocity by at most 0.6 either way.
    const float wobbleX = std::fabs(seconds * m_VelocityVariance.x);
    const float wobbleY = std::fabs(seconds * m_VelocityVariance.y);
    // Includes the puff just added, which is therefore already one step past the spawn position
    // when first drawn.
    for (CSmokePuff& puff : m_Puffs) {
        puff.vx += LocalRand.Rand(-wobbleX, wobbleX);
        puff.vy += LocalRand.Rand(-wobbleY, wobbleY);
        puff.x += seconds * puff.vx;
        puff.y += seconds * puff.vy;
        puff.frame += fps * seconds;
    }

    // Without a sequence this is 0, so every puff is dropped below.
    const float frames = sequence ? float(sequence->GetTotalFrames()) : 0.0f;
    // Runs backwards so that a removal does not shift entries still to be checked. With 8 frames,
    // a puff at 7.9 stays and one at 8.0 goes.
    for (unsigned int i = m_Puffs.GetCount(); i-- > 0;) {
        if (m_Puffs[i].frame >= frames)
            m_Puffs.RemoveByIndex(i);
    }
}

void CSmokeGenerator::Draw(CFrameInterface* frame)
{
    CSequence* sequence = DefaultSequenceList.GetObject(m_Sequence);
    if (!frame || !sequence)
        return;
    for (const CSmokePuff& puff : m_Puffs) {
        // Rounds down, so an image is held until the next whole index: 2.9 still shows frame 2.
        const int index = MMFloorFloatToLong(puff.frame);
        if (index < 0)
            continue;
        if (CFrame* image = sequence->GetpFrame(unsigned(index)))
            frame->Blit(image, int(std::lrint(puff.x)), int(std::lrint(puff.y)), sequence->GetBlitType());
    }
}

// ======================================================================================
// Collection
// ======================================================================================

void CSmokeGeneratorCollection::AddProperties()
{
    using C = CSmokeGeneratorCollection;
    auto d = Declare<C>();
    d.Point("Position", &C::m_Position).Setter(&C::SetStartingPosition);
    d.PropertyArray(
         "Smoke Generator", &C::m_NumSmokeGenerators, &C::m_pSmokeGenerators,
         CPObjectElement<CSmokeGenerator>("m_SmokeGenerators").DefaultClass(CSmokeGenerator::SGetClassInfo()))
        .Capacity(&C::m_SmokeGeneratorsCapacity);
}

CSmokeGeneratorCollection::CSmokeGeneratorCollection() { InitProperties(); }
CSmokeGeneratorCollection::~CSmokeGeneratorCollection() { FreeProperties(); }

// Puffs in flight keep their own coordinates; only later ones start here.
void CSmokeGeneratorCollection::SetStartingPosition(const CPoint* position) { m_Position = *position; }

void CSmokeGeneratorCollection::Update(float seconds)
{
    for (unsigned int i = 0; i < m_NumSmokeGenerators; ++i) {
        if (m_pSmokeGenerators[i])
            m_pSmokeGenerators[i]->Update(seconds, m_Position);
    }
}

// Later generators are drawn over earlier ones.
void CSmokeGeneratorCollection::Draw(CFrameInterface* frame)
{
    for (unsigned int i = 0; i < m_NumSmokeGenerators; ++i) {
        if (m_pSmokeGenerators[i])
            m_pSmokeGenerators[i]->Draw(frame);
    }
}
