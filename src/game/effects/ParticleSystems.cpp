// Particle systems: curves, the emitter step with its pool, emission points, particle motion and
// drawing, and the asset list.
#include "game/effects/ParticleSystems.h"

#include <cmath>

#include "geometry/Polygon2DProperty.h"
#include "image/BlitX.h"
#include "image/ColorProperty.h"
#include "image/Frame.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "object/PropertyDeclaration.h"
#include "runtime/LevelEditorState.h"
#include "runtime/MiscMath.h"
#include "runtime/Performance.h"
#include "runtime/Rand.h"

// Runs particle effects from a fixed pool per running system. A running CParticleSystem takes its
// settings from the system m_pDefinition points at, and keeps its own position, clocks and
// particle lists. UpdateParticles turns elapsed time into a number of due particles, has
// ActivateParticle move them from the free list to the active list, then ages and moves the active
// ones and returns the expired ones. Each particle reads its curves from its CParticleDefinition
// at m_T, the used fraction of its life. Drawing walks the active list and changes no particle.
IMPLEMENT_PERSISTENT_CLASS(CParticle, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CParticleDefinition, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CParticleSystem, 1.0f)

const CCodeStringTable DrawOrderTypeCodeTable[] = {
    {0, "Draw Before Owning Prop", nullptr},
    {1, "Draw After Owning Prop", nullptr},
    {0, nullptr, nullptr},
};
// DrawMarker compares these codes by order, so the polygon modes must stay below the position
// mode.
const CCodeStringTable EmitFromTypeCodeTable[] = {
    {0, "Emit From Inside Polygon", nullptr},
    {1, "Emit From Egde Of Polygon", nullptr},
    {2, "Emit Tracing Egde Of Polygon", nullptr},
    {3, "Emit Tracing Egde Of Polygon - Skip last line segment", nullptr},
    {4, "Emit From Particle System Position", nullptr},
    {0, nullptr, nullptr},
};
// The "Draw Blend Mode" property names "Intense" as its default, so that text and this entry must
// change together.
const CCodeStringTable DrawBlendModeCodeTable[] = {
    {0, "Intense", nullptr},
    {1, "Normal", nullptr},
    {0, nullptr, nullptr},
};
const CCodeStringTable InitialAngleTypeCodeTable[] = {
    {0, "Face Moving Direction", nullptr},
    {1, "Face Random Direction", nullptr},
    {0, nullptr, nullptr},
};
const CCodeStringTable AngleModifierTypeCodeTable[] = {
    {0, "Face Moving Direction Plus Offset", nullptr},
    {1, "Face Absolute Angle", nullptr},
    {2, "Add Relative Angle", nullptr},
    {0, nullptr, nullptr},
};
CCodeTableList DrawOrderTypeCodeTableList(DrawOrderTypeCodeTable);
CCodeTableList EmitFromTypeCodeTableList(EmitFromTypeCodeTable);
CCodeTableList DrawBlendModeCodeTableList(DrawBlendModeCodeTable);
CCodeTableList InitialAngleTypeCodeTableList(InitialAngleTypeCodeTable);
CCodeTableList AngleModifierTypeCodeTableList(AngleModifierTypeCodeTable);

static CPerformanceMonitor PMonParticleSystemUpdate("ParticleSystem_UpdateParticles");
static CPerformanceMonitor PMonParticleSystemDraw("ParticleSystem_Draw");

namespace {

constexpr float kDegreesPerRadian = 57.2957763671875f;
// Kept just below 1 so that the floor in the curve functions lands on a real segment: with 5
// entries, 4 * 0.9999 = 3.9996 picks segment 3, whose end is the last entry.
constexpr float kLastT = 0.9999f;

float Radians(float degrees) { return degrees / kDegreesPerRadian; }

// The heading of a velocity in degrees: 0 up, 90 right.
float Heading(float vx, float vy) { return MMATan2(vx, -vy) * kDegreesPerRadian; }

}  // namespace

// Spaces the entries evenly over t from 0 to 1 and interpolates linearly between neighbours. With
// entries 0, 10, 30 and t = 0.75 there are 2 segments, i = 1, the fraction within it is (0.75 -
// 0.5) * 2 = 0.5, and the answer is 10 + 0.5 * 20 = 20. t must not be negative, because the index
// is unsigned.
float EvaluateParticleCurve(const float* entries, unsigned int count, float t, float emptyValue)
{
    // The caller picks the value that stands for a missing curve, such as 1 for a multiplier or
    // 255 for alpha.
    if (count == 0)
        return emptyValue;
    if (count == 1)
        return entries[0];
    const unsigned int segments = count - 1;
    unsigned int i = count == 2 ? 0u : unsigned(MMFloorFloatToLong(float(segments) * t));
    if (i >= segments)  // t is at most 0.9999; this only guards a caller beyond it
        i = segments - 1;
    return entries[i] + (t - float(i) / float(segments)) * float(segments) * (entries[i + 1] - entries[i]);
}

// Picks the segment as EvaluateParticleCurve does, then blends each channel as a float and leaves
// rounding to the caller. The entries' alpha is not read, since opacity has its own curve; no
// entries mean white.
void EvaluateParticleColorCurve(const CColor* entries, unsigned int count, float t, float* red, float* green,
                                float* blue)
{
    if (count == 0) {
        *red = *green = *blue = 255.0f;
        return;
    }
    if (count == 1) {
        *red = float(entries[0].GetRed());
        *green = float(entries[0].GetGreen());
        *blue = float(entries[0].GetBlue());
        return;
    }
    const unsigned int segments = count - 1;
    unsigned int i = count == 2 ? 0u : unsigned(MMFloorFloatToLong(float(segments) * t));
    if (i >= segments)
        i = segments - 1;
    const float f = (t - float(i) / float(segments)) * float(segments);
    const CColor& a = entries[i];
    const CColor& b = entries[i + 1];
    *red = float(a.GetRed()) + f * (float(b.GetRed()) - float(a.GetRed()));
    *green = float(a.GetGreen()) + f * (float(b.GetGreen()) - float(a.GetGreen()));
    *blue = float(a.GetBlue()) + f * (float(b.GetBlue()) - float(a.GetBlue()));
}

// ======================================================================================
// Particles
// ======================================================================================

void CParticle::AddProperties() {}
CParticle::CParticle() { InitProperties(); }
CParticle::~CParticle() { FreeProperties(); }

// Expects m_Age already advanced by UpdateParticles and m_pDefinition set by ActivateParticle. The
// order counts: the position moves by the old velocity, then gravity changes it, then the angle
// follows the new one. From rest with gravity 60 and a 0.5 s step, the particle stays put and
// leaves with a downward velocity of 30.
void CParticle::Update(float seconds)
{
    const CParticleDefinition* def = m_pDefinition;
    // Avoids dividing by a zero lifetime; such a particle sits at the end of its curves.
    if (def->m_TimeToLive <= 0.0f) {
        m_T = kLastT;
    } else {
        m_T = m_Age / def->m_TimeToLive;
        m_T = m_T < 0.0f ? 0.0f : (m_T > kLastT ? kLastT : m_T);
    }

    // The multiplier scales only this step's move and is not written back to the velocity, so it
    // does not compound from step to step.
    const float speed = EvaluateParticleCurve(def->m_SpeedScaleArray, def->m_NumSpeedScales, m_T, 1.0f);
    m_X += speed * m_VelocityX * seconds;
    m_Y += speed * m_VelocityY * seconds;
    m_VelocityY += def->m_Gravity * seconds;

    // The same curve serves three meanings: an absolute angle in degrees, an offset in degrees
    // from the heading, or a turning rate in degrees per second, where 90 over a 0.5 s step adds
    // 45.
    const float a = EvaluateParticleCurve(def->m_AngleArray, def->m_NumAngles, m_T, 1.0f);
    switch (def->m_DirectionOverTime) {
    case CParticleDefinition::eFaceAbsoluteAngle: m_Angle = a; break;
    case CParticleDefinition::eFaceMovingDirectionPlusOffset: m_Angle = a + Heading(m_VelocityX, m_VelocityY); break;
    case CParticleDefinition::eAddRelativeAngle: m_Angle += a * seconds; break;
    default: break;
    }

    // Turns the velocity to point along m_Angle and keeps its length. With
    // eFaceMovingDirectionPlusOffset the next call starts from the turned heading and adds the
    // offset again, so the path keeps curving.
    if (def->m_ChangeMoveDirectionWithAngle) {
        const float length = std::sqrt(m_VelocityX * m_VelocityX + m_VelocityY * m_VelocityY);
        float s = 0.0f, c = 0.0f;
        // Angles here count from up, while sine and cosine count from the right, hence the 90
        // degrees: an angle of 90 becomes 0, cosine 1 and sine 0, a move to the right.
        MMSinCos(Radians(m_Angle - 90.0f), &s, &c);
        m_VelocityX = c * length;
        m_VelocityY = s * length;
    }
}

void CParticle::Draw(CFrameInterface* target)
{
    CBlitXParams blit;
    Draw(target, &blit);
}

// Sets the same blit fields for every particle drawn, so one blit can serve a whole list; fields
// not set here keep the caller's values.
void CParticle::Draw(CFrameInterface* target, CBlitXParams* blit)
{
    const CParticleDefinition* def = m_pDefinition;
    // A particle whose sequence was not found has no frame: it still lives and moves but draws
    // nothing.
    if (!def || !m_pCurrentFrame)
        return;
    const float alpha = EvaluateParticleCurve(def->m_AlphaArray, def->m_NumAlphas, m_T, 255.0f);
    if (def->m_NumAlphas && alpha <= 0.0f)
        return;
    const float scale = EvaluateParticleCurve(def->m_ScaleArray, def->m_NumScales, m_T, 1.0f);
    if (def->m_NumScales && scale <= 0.0f)
        return;
    float red = 0.0f, green = 0.0f, blue = 0.0f;
    EvaluateParticleColorCurve(def->m_ColorArray, def->m_NumColors, m_T, &red, &green, &blue);

    blit->m_pSourceFrame = m_pCurrentFrame;
    blit->m_X = m_X;
    blit->m_Y = m_Y;
    blit->m_Rotation = m_Angle;
    blit->m_ScaleX = scale;
    blit->m_ScaleY = scale;
    // Rounds to the nearest level instead of truncating. m_T lies between 0 and 0.9999, so a blend
    // of entries within 0 to 255 stays within that range and fits a byte.
    blit->m_Color = CColor(uint8_t(std::lrint(red)), uint8_t(std::lrint(green)), uint8_t(std::lrint(blue)),
                           uint8_t(std::lrint(alpha)));
    blit->m_Flags = def->m_Additive ? CBlitXParams::kAdditive : 0u;
    blit->m_CenterX = 0.0f;
    blit->m_CenterY = 0.0f;
    target->Render(*blit);
}

// ======================================================================================
// Definitions
// ======================================================================================

void CParticleDefinition::AddProperties()
{
    using C = CParticleDefinition;
    auto d = Declare<C>();
    d.Float("Time To Live", &C::m_TimeToLive).Units("seconds").Default(1.0f).Range(0.0f, 9e9f);
    d.List("Sequence", &C::m_Sequence, &DefaultSequenceList).Default("ParticleBasicBlur");
    d.List("Draw Blend Mode", &C::m_DrawBlendMode, &DrawBlendModeCodeTableList).Default("Intense");
    d.Float("Gravity", &C::m_Gravity).Units("pixels per second per second");
    // Each array row ties together a count, an array and a capacity. The three must belong to the
    // same curve, because Update and Draw index the array by that count.
    d.PropertyArray("Scale/Scales", &C::m_NumScales, &C::m_ScaleArray, CFloatElement("Scale/Scale").Default(1.0f))
        .Capacity(&C::m_ScalesCapacity);
    d.PropertyArray("Color/Colors", &C::m_NumColors, &C::m_ColorArray,
                    CColorElement("Color/Color").Default(255, 255, 255, 255).IncludeAlpha())
        .Capacity(&C::m_ColorsCapacity)
        .PlainForm();
    // The only source of a particle's opacity; alpha stored with the colours does not reach Draw.
    d.PropertyArray("Alpha/Alphas", &C::m_NumAlphas, &C::m_AlphaArray,
                    CFloatElement("Alpha/Alpha").Default(255.0f).Range(0.0f, 255.0f))
        .Capacity(&C::m_AlphasCapacity);
    d.PropertyArray("Speed/Speed Multipliers", &C::m_NumSpeedScales, &C::m_SpeedScaleArray,
                    CFloatElement("Speed/Speed Multiplier").Default(1.0f))
        .Capacity(&C::m_SpeedScalesCapacity);
    d.List("Angle/Initial Direction", &C::m_InitialDirection, &InitialAngleTypeCodeTableList);
    d.List("Angle/Direction Over Time", &C::m_DirectionOverTime, &AngleModifierTypeCodeTableList);
    d.Bool("Angle/Change Move Direction With Angle", &C::m_ChangeMoveDirectionWithAngle);
    d.PropertyArray("Angle/Angles", &C::m_NumAngles, &C::m_AngleArray, CFloatElement("Angle/Angle").Default(0.0f))
        .Capacity(&C::m_AnglesCapacity);
}

CParticleDefinition::CParticleDefinition() { InitProperties(); }
CParticleDefinition::~CParticleDefinition() { FreeProperties(); }

// RefreshAdditive runs after the base clean-up, so it sees the properties as read; Draw relies on
// m_Additive being up to date.
void CParticleDefinition::PostReadCleanUp(CGenericTypedCObjectPointer* holder)
{
    CParticle::PostReadCleanUp(holder);
    RefreshAdditive();
}

// ======================================================================================
// Systems
// ======================================================================================

namespace {

// A diamond reaching 6 pixels each way from the origin, built on the first call and shared after
// that. Its points are offsets from the system's position, like those of any emitter polygon.
const CPolygon2D& DefaultEmitterPolygon()
{
    static const CPolygon2D s_Polygon = [] {
        CPolygon2D polygon;
        polygon.AddPoint(0.0f, -6.0f, CPolygon2D::kNone);
        polygon.AddPoint(6.0f, 0.0f, CPolygon2D::kNone);
        polygon.AddPoint(0.0f, 6.0f, CPolygon2D::kNone);
        polygon.AddPoint(-6.0f, 0.0f, CPolygon2D::kNone);
        polygon.Close();
        return polygon;
    }();
    return s_Polygon;
}

}  // namespace

void CParticleSystem::AddProperties()
{
    using C = CParticleSystem;
    auto d = Declare<C>();
    d.PropertyArray("How Many/Generate Counts", &C::m_NumNumberToGenerateEachSecond,
                    &C::m_NumberToGenerateEachSecondArray, CFloatElement("How Many/Generate Count").Default(10.0f))
        .Capacity(&C::m_NumberToGenerateEachSecondCapacity);
    d.Float("How Long To Generate", &C::m_HowLongToGenerate).Units("seconds").Default(4.0f);
    d.Float("Speed", &C::m_Speed).Units("pixels per second").Default(16.0f);
    d.Float("Speed Range", &C::m_SpeedRange).Units("percent").Range(0.0f, 999999.0f).Step(1.0f);
    // The minimum's range ends at 0 and the maximum's starts there, so values within both ranges
    // cannot cross when ActivateParticle draws between them.
    d.Float("Angle Range Minimum", &C::m_AngleRangeMinimum).Units("degrees").Default(-179.0f).Range(-180.0f, 0.0f);
    d.Float("Angle Range Maximum", &C::m_AngleRangeMaximum).Units("degrees").Default(180.0f).Range(0.0f, 180.0f);
    d.Float("Emitter Angle Offset", &C::m_EmitterAngleOffset).Units("degrees").Range(-360.0f, 360.0f);
    d.List("Draw Order", &C::m_DrawOrder, &DrawOrderTypeCodeTableList);
    d.List("Emit From", &C::m_EmitFrom, &EmitFromTypeCodeTableList);
    // The lower bound keeps the trace phase division in UpdateParticles away from zero.
    d.Float("Time To Trace", &C::m_TimeToTrace).Units("seconds").Default(1.0f).Range(0.0001f, 9e9f);
    d.Add<CPolygon2DRow>("Emitter Polygon", &C::m_EmitterPolygon).Default(&DefaultEmitterPolygon());
    d.PropertyArray("Particles/Particle Definitions", &C::m_NumParticleDefinitions, &C::m_pParticleDefinitionArray,
                    CPObjectElement<CParticleDefinition>("Particles/Particle Definition")
                        .DefaultClass(CParticleDefinition::SGetClassInfo()))
        .Capacity(&C::m_ParticleDefinitionsCapacity);
    d.FPoint("Generate Velocity Offset", &C::m_GenerateVelocityOffset);
}

CParticleSystem::CParticleSystem() { InitProperties(); }

CParticleSystem::~CParticleSystem()
{
    // The free and active lists only link entries of this one array, so deleting it releases both;
    // neither list may be walked afterwards.
    delete[] m_pPool;
    FreeProperties();
}

// Restarts only the emission clock and the owed count. Live particles, the pool, the trace phase
// and the turn among definitions carry on. A clock at 0 is also what lets a system with no
// duration emit its burst again.
void CParticleSystem::Activate()
{
    m_GenerationTime = 0.0f;
    m_Accumulator = 0.0f;
}

CPolygon2D* CParticleSystem::GetPolygon() { return &m_EmitterPolygon; }

void CParticleSystem::SetPolygon(const CPolygon2D* polygon) { m_EmitterPolygon = *polygon; }

void CParticleSystem::SetPosition(CFPoint position) { m_Position = position; }

void CParticleSystem::GetPosition(CFPoint* position) { *position = m_Position; }

// Reads the definition's array, not this system's own. The answer is null without a definition or
// past the end, and may also be null for an empty entry.
CParticleDefinition* CParticleSystem::GetParticleDefinition(unsigned int i) const
{
    if (!m_pDefinition || i >= m_pDefinition->m_NumParticleDefinitions)
        return nullptr;
    return m_pDefinition->m_pParticleDefinitionArray[i];
}

unsigned int CParticleSystem::GetNumActiveParticles() const
{
    unsigned int n = 0;
    for (const CParticle* p = m_pActiveList; p; p = p->m_pNext)
        ++n;
    return n;
}

// Sizes the pool for the highest rate held over the longest lifetime, then chains all entries into
// the free list. With rates up to 10 and a longest life of 2 s the floor of 500 applies: 500 * 2 +
// 1 = 1001 particles. Call it only while m_pPool is null, since it overwrites the pointer.
void CParticleSystem::AllocatePool(const CParticleSystem* d)
{
    float most = 500.0f;
    for (unsigned int i = 0; i < d->m_NumNumberToGenerateEachSecond; ++i)
        if (d->m_NumberToGenerateEachSecondArray[i] > most)
            most = d->m_NumberToGenerateEachSecondArray[i];
    float longest = 0.0f;
    for (unsigned int i = 0; i < d->m_NumParticleDefinitions; ++i)
        if (const CParticleDefinition* def = d->m_pParticleDefinitionArray[i])
            if (def->m_TimeToLive > longest)
                longest = def->m_TimeToLive;
    // With no lifetime above zero nothing could be emitted, so the pool stays null and
    // UpdateParticles asks again on its next emitting step.
    if (longest <= 0.0f)
        return;
    // Capped, so a lifetime near its limit or a huge count cannot exhaust memory: a full pool
    // only defers emission.
    const float wanted = std::trunc(most * longest) + 1.0f;
    // The limit is tested as a float, before the conversion, because a value too large for
    // unsigned must not be converted.
    m_PoolSize = wanted >= float(kMaxPoolSize) ? kMaxPoolSize : unsigned(wanted);
    m_pPool = new CParticle[m_PoolSize];
    for (unsigned int i = 0; i + 1 < m_PoolSize; ++i)
        m_pPool[i].m_pNext = &m_pPool[i + 1];
    m_pFreeList = m_pPool;
}

// Emission comes before ageing, so a new particle is aged and moved by the full step in the call
// that creates it. One whose lifetime is no longer than the step expires in that same call, before
// any draw.
void CParticleSystem::UpdateParticles(float seconds)
{
    CParticleSystem* d = m_pDefinition;
    if (!d)
        return;
    CPerformanceMonitorScope section(PMonParticleSystemUpdate);

    // The phase is the fraction of the outline traced so far: a trace time of 2 s and a 0.5 s step
    // add 0.25. Past 1 it restarts at 0 and drops the excess. Particles emitted in the same step
    // share one phase.
    m_TracePhase += seconds / (d->m_TimeToTrace == 0.0f ? 1e-4f : d->m_TimeToTrace);
    if (m_TracePhase > 1.0f)
        m_TracePhase = 0.0f;

    if (m_Generating) {
        bool emit = true;
        const float duration = d->m_HowLongToGenerate;
        // Without a duration the system emits one burst: the first count is then a number of
        // particles, not a rate. It is loaded only while the clock is at 0, so the clock must
        // advance after this test. In the level editor the burst repeats once the clock has passed
        // one second.
        if (duration <= 0.0f) {
            if (IsLevelEditorActive() && m_GenerationTime > 1.0f)
                m_GenerationTime = 0.0f;
            if (m_GenerationTime <= 0.0f && d->m_NumNumberToGenerateEachSecond)
                m_Accumulator = d->m_NumberToGenerateEachSecondArray[0];
        }
        m_GenerationTime += seconds;
        if (duration > 0.0f) {
            // The counts form a rate curve over the duration. With counts 10 and 30 over 4 s, the
            // rate at 2 s is 20 per second, and a 0.1 s step adds 2 to the accumulator.
            const float u = m_GenerationTime / duration;
            if (u >= 1.0f) {
                // Over: nothing more is emitted (the editor loops the effect).
                if (IsLevelEditorActive())
                    m_GenerationTime = 0.0f;
                // Only emission ends here; the loop over the active list below still runs, so live
                // particles finish their lives.
                emit = false;
            } else {
                const float t = u > kLastT ? kLastT : u;
                m_Accumulator += EvaluateParticleCurve(d->m_NumberToGenerateEachSecondArray,
                                                       d->m_NumNumberToGenerateEachSecond, t, 1.0f) *
                                 seconds;
            }
        }
        // Allocated on the first step that emits, so a system that has not run yet holds no pool.
        if (emit && !m_pPool)
            AllocatePool(d);

        if (emit) {
            const unsigned int definitions = d->m_NumParticleDefinitions;
            // Only whole particles are emitted and the fraction carries over: 2.7 emits 2 and
            // keeps 0.7, so low rates stay right on average.
            const float due = m_Accumulator >= 0.0f ? std::floor(m_Accumulator) : 0.0f;
            unsigned int handled = 0;
            unsigned int skipped = 0;
            bool failed = false;
            // Also stops when the pool runs dry or when the skips in this step add up to the
            // number of definitions; without that limit, a list of unusable definitions would be
            // walked for the whole due count. Whatever was not handled stays in the accumulator
            // for a later step.
            while (float(handled) < due && m_pFreeList && definitions && skipped < definitions) {
                const unsigned int index = m_NextDefinitionIndex;
                // The index persists between steps, so it is checked again in case the list has
                // become shorter.
                const CParticleDefinition* def = index < definitions ? d->m_pParticleDefinitionArray[index] : nullptr;
                if (def && def->m_TimeToLive > 0.0f) {
                    // ActivateParticle takes the particle off the free list itself, so m_pFreeList
                    // already points at the next one on the following pass.
                    if (!ActivateParticle(m_pFreeList, index)) {
                        m_Accumulator = 0.0f;
                        failed = true;
                        break;
                    }
                } else {
                    // A skipped slot still counts as handled, so it uses up one due particle and
                    // the other definitions do not make up for it.
                    ++skipped;
                }
                // The definitions take turns, and the turn carries over to the next step: two
                // definitions with three particles due give 0, 1, 0, and the next step starts at
                // 1.
                m_NextDefinitionIndex = index + 1 >= definitions ? 0u : index + 1;
                ++handled;
            }
            if (!failed)
                m_Accumulator -= float(handled);
        }
    }

    // link addresses the pointer that leads to the current particle, so the head and later entries
    // unlink the same way. After a removal it stays in place, as it already holds the next
    // particle; the expired one must be unlinked before its m_pNext is reused.
    CParticle** link = &m_pActiveList;
    while (CParticle* particle = *link) {
        particle->m_Age += seconds;
        if (particle->m_Age >= particle->m_pDefinition->m_TimeToLive) {
            *link = particle->m_pNext;
            particle->m_pNext = m_pFreeList;
            m_pFreeList = particle;
        } else {
            particle->Update(seconds);
            link = &particle->m_pNext;
        }
    }
}

// Draws whole-number points in the polygon's bounds until one falls inside. After kMaxInsideTries
// misses it answers false and leaves the point as it was, which the caller relies on.
bool CParticleSystem::GetPointInside(CFPoint* point)
{
    const CPolygon2D& polygon = m_pDefinition->m_EmitterPolygon;
    const CRect& bounds = polygon.GetBounds();
    for (unsigned int tries = 0; tries < kMaxInsideTries; ++tries) {
        const float y = float(LocalRand.Rand(int32_t(bounds.top), int32_t(bounds.bottom)));
        const float x = float(LocalRand.Rand(int32_t(bounds.left), int32_t(bounds.right)));
        if (polygon.PointInPoly(x, y)) {
            point->Set(x, y);
            return true;
        }
    }
    return false;
}

// Walks the edges until their summed length passes the given fraction of the whole. On a square
// with sides of 12, fraction 0.6 is 28.8 of 48: two edges cover 24, so the point lies 4.8 along
// the third. On failure the point is left untouched.
bool CParticleSystem::GetPointOnEdge(float fraction, bool skipLast, CFPoint* point)
{
    const CPolygon2D& polygon = m_pDefinition->m_EmitterPolygon;
    if (polygon.GetNumPoints() == 0)
        return false;
    float* cache = skipLast ? &m_CircumferenceWithoutLastEdge : &m_Circumference;
    // -9e9 marks a length not yet measured. The sum is taken once and reused, with separate caches
    // because the two modes measure different outlines.
    if (*cache == -9e9f) {
        if (!skipLast) {
            *cache = polygon.GetCircumference();
        } else {
            float sum = 0.0f;
            // Written as i + 1 < count so that a polygon without edges does not wrap the unsigned
            // count; the last edge is left out.
            for (unsigned int i = 0; i + 1 < polygon.GetNumEdges(); ++i)
                sum += polygon.GetSideLength(i);
            *cache = sum;
        }
    }
    const float target = fraction * *cache;
    float before = 0.0f;
    for (unsigned int i = 0; i < polygon.GetNumEdges(); ++i) {
        const float length = polygon.GetSideLength(i);
        const float after = before + length;
        // The strict test steps over edges of zero length, which have no direction to measure
        // along. A target at the very end of the outline may pass no edge and fall through to
        // false.
        if (after > target && length > 0.0f) {
            polygon.GetPointOnLine(i, target - before, point);
            return true;
        }
        before = after;
    }
    return false;
}

// Everything is checked before anything changes, so a false answer leaves both lists as they were.
// The particle must not be active already: linking it in again could make the active list loop.
bool CParticleSystem::ActivateParticle(CParticle* particle, unsigned int definitionIndex)
{
    CParticleSystem* d = m_pDefinition;
    CParticleDefinition* def = GetParticleDefinition(definitionIndex);
    if (!d || !def || !particle)
        return false;

    particle->m_Age = 0.0f;
    particle->m_T = 0.0f;
    particle->m_pDefinition = def;
    CSequence* sequence = DefaultSequenceList.GetObject(def->m_Sequence);
    particle->m_pCurrentFrame = sequence ? sequence->GetpFrame(0) : nullptr;
    // UpdateParticles passes the head of the free list, which unlinks at once; the search covers a
    // particle from further down.
    if (m_pFreeList == particle) {
        m_pFreeList = particle->m_pNext;
    } else {
        for (CParticle* p = m_pFreeList; p; p = p->m_pNext)
            if (p->m_pNext == particle) {
                p->m_pNext = particle->m_pNext;
                break;
            }
    }
    particle->m_pNext = m_pActiveList;
    m_pActiveList = particle;

    CFPoint offset;
    // The helpers' answers are not needed: on failure the offset keeps its initial value, the same
    // one the position mode uses.
    switch (d->m_EmitFrom) {
    case eInsidePolygon:
        // A polygon with no integer point inside (or a tiny one) falls back to the position
        // after a bounded number of draws, so it cannot hang the step.
        GetPointInside(&offset);
        break;
    case eEdgeOfPolygon: GetPointOnEdge(LocalRand.Rand(0.0f, 1.0f), false, &offset); break;
    case eTracingEdgeOfPolygon: GetPointOnEdge(m_TracePhase, false, &offset); break;
    case eTracingEdgeSkipLastSegment: GetPointOnEdge(m_TracePhase, true, &offset); break;
    default: break;
    }
    particle->m_X = m_Position.x + offset.x;
    particle->m_Y = m_Position.y + offset.y;

    // 0 degrees is straight up, as in Heading, and the 90 is taken off for sine and cosine. A
    // drawn angle of 0 with an emitter offset of 90 gives 0, a launch to the right.
    const float launch =
        LocalRand.Rand(d->m_AngleRangeMinimum, d->m_AngleRangeMaximum) + d->m_EmitterAngleOffset - 90.0f;
    float speed = d->m_Speed;
    // The range is a percentage either way: speed 16 with range 50 gives 8 to 24. Above 100 the
    // factor can turn negative, which launches the particle backwards.
    if (d->m_SpeedRange != 0.0f)
        speed *= 1.0f + LocalRand.Rand(-d->m_SpeedRange, d->m_SpeedRange) / 100.0f;
    float s = 0.0f, c = 0.0f;
    MMSinCos(Radians(launch), &s, &c);
    // The emitter's own offset: a running emitter is reset to its defaults, so it is (0, 0).
    particle->m_VelocityX = c * speed + m_GenerateVelocityOffset.x;
    particle->m_VelocityY = s * speed + m_GenerateVelocityOffset.y;

    // Must follow the velocity, because the heading includes the generate velocity offset.
    switch (def->m_InitialDirection) {
    case CParticleDefinition::eFaceMovingDirection:
        particle->m_Angle = Heading(particle->m_VelocityX, particle->m_VelocityY);
        break;
    case CParticleDefinition::eFaceRandomDirection:
        particle->m_Angle = float(LocalRand.Rand(int32_t(0), int32_t(359)));
        break;
    default: break;
    }
    return true;
}

// Newer particles sit at the head of the list and are drawn first, so older ones land on top. The
// two filtering flags are global: they are off for this loop only, and an early return before the
// restore would leave them off for later drawing.
void CParticleSystem::DrawParticles(CFrameInterface* target)
{
    CPerformanceMonitorScope section(PMonParticleSystemDraw);
    const bool filtering = g_RenderWithFiltering;
    const bool forceFiltering = g_ForceRenderWithFiltering;
    g_RenderWithFiltering = false;
    g_ForceRenderWithFiltering = false;
    for (unsigned int i = 0; i < m_NumParticleDefinitions; ++i)
        if (CParticleDefinition* def = m_pParticleDefinitionArray[i])
            def->RefreshAdditive();
    CBlitXParams blit;
    for (CParticle* particle = m_pActiveList; particle; particle = particle->m_pNext)
        particle->Draw(target, &blit);
    g_RenderWithFiltering = filtering;
    g_ForceRenderWithFiltering = forceFiltering;
}

// Works for a running system and for a definition drawn directly: without m_pDefinition it uses
// its own fields.
void CParticleSystem::DrawMarker(CFrameInterface* target, unsigned char alpha)
{
    const unsigned int emitFrom = m_pDefinition ? m_pDefinition->m_EmitFrom : m_EmitFrom;
    const CColor blue(0, 0, 255, alpha);
    if (emitFrom <= eTracingEdgeSkipLastSegment) {
        const CPolygon2D& polygon = m_pDefinition ? m_pDefinition->m_EmitterPolygon : m_EmitterPolygon;
        polygon.Draw(target, m_Position.x, m_Position.y, blue);
    }
    // This test admits the polygon modes too, so they show both the outline and the cross, while
    // the position mode shows the cross alone.
    if (emitFrom <= eSystemPosition) {
        const int x = int(m_Position.x);
        const int y = int(m_Position.y);
        target->Line(x - 24, y - 4, x + 24, y + 4, blue);
        target->Line(x + 4, y - 24, x - 4, y + 24, blue);
    }
}

// In the level editor a faint marker goes over the particles. DrawEditor and DrawParticlesEditor
// split the two parts: the first draws only the particles, the second only the marker, at full
// opacity.
void CParticleSystem::Draw(CFrameInterface* target)
{
    DrawParticles(target);
    if (IsLevelEditorActive())
        DrawMarker(target, 64);
}

void CParticleSystem::DrawEditor(CFrameInterface* target) { DrawParticles(target); }

void CParticleSystem::DrawParticlesEditor(CFrameInterface* target) { DrawMarker(target, 255); }

// ======================================================================================
// The list
// ======================================================================================

CParticleSystemArray* CParticleSystemArray::Instance()
{
    static CParticleSystemArray s_List;
    // A static initialiser runs once, so the list is built on the first call only. s_List is
    // declared first because the build needs it, and the comma makes the flag true whatever the
    // build answers.
    static const bool s_Built = (s_List.BuildObjectList("ParticleSystem", "Resources", 0), true);
    (void)s_Built;
    return &s_List;
}
