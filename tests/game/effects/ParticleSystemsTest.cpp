// Particle systems: the curves, the emission counts over the generation time (bursts, rising
// rates, the pool and its cap), the definitions in turn, where particles start (tracing the
// polygon, a degenerate polygon, a moved emitter), and how particles are drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "CallLogFrame.h"
#include "FrameTestSupport.h"
#include "PropertyArrays.h"
#include "game/effects/ParticleSystems.h"
#include "image/BlitX.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "runtime/LevelEditorState.h"
#include "runtime/Rand.h"

namespace {

constexpr float kStep = 1.0f / 60.0f;

bool s_EditorOpen = false;

class ParticleSystems : public ::testing::Test {
protected:
    void SetUp() override
    {
        DefaultSequenceList.RemoveAll();
        auto none = std::make_unique<CSequence>();
        DefaultSequenceList.AddObjectToList(none.release(), CJString("!None"));
        auto blur = MakeSequence(1, 8, 8, CColor(255, 255, 255, 255));
        m_pBlurFrame = blur->GetpFrame(0);
        DefaultSequenceList.AddObjectToList(blur.release(), CJString("ParticleBasicBlur"));
        LocalRand.Seed(11);
        m_PreviousHook = SetLevelEditorActiveHook([] { return s_EditorOpen; });
        s_EditorOpen = false;
    }
    void TearDown() override
    {
        SetLevelEditorActiveHook(m_PreviousHook);
        DefaultSequenceList.RemoveAll();
    }

    // A listed system at its defaults with the counts and one definition per lifetime.
    static std::unique_ptr<CParticleSystem> MakeListed(std::initializer_list<float> counts,
                                                       std::initializer_list<float> lifetimes)
    {
        auto system = std::make_unique<CParticleSystem>();
        system->ResetToDefault();
        using S = CParticleSystem;
        SetArrayValues(system.get(), &S::m_NumNumberToGenerateEachSecond, &S::m_NumberToGenerateEachSecondArray,
                       counts);
        for (float lifetime : lifetimes) {
            auto* def = new CParticleDefinition;
            def->ResetToDefault();
            def->m_TimeToLive = lifetime;
            InsertOwned(system.get(), &S::m_NumParticleDefinitions, &S::m_pParticleDefinitionArray, 0xFFFFFFFFu, def);
        }
        return system;
    }

    // A running emitter of the listed system, made as the brick plug-in makes it.
    static std::unique_ptr<CParticleSystem> MakeEmitter(CParticleSystem* listed)
    {
        std::unique_ptr<CParticleSystem> emitter(
            static_cast<CParticleSystem*>(listed->CloneObject(__FILE__, __LINE__)));
        emitter->ResetToDefault();
        emitter->SetDefinition(listed);
        emitter->Activate();
        return emitter;
    }

    static std::vector<const CParticle*> Active(const CParticleSystem& emitter)
    {
        std::vector<const CParticle*> particles;
        for (const CParticle* p = emitter.GetActiveParticles(); p; p = p->m_pNext)
            particles.push_back(p);
        return particles;
    }

    CFrame* m_pBlurFrame = nullptr;
    CLevelEditorActiveHook m_PreviousHook = nullptr;
};

TEST(ParticleCurves, InterpolateOnEqualSegmentsWithTheirDefaultsWhenEmpty)
{
    const float two[] = {0.0f, 100.0f};
    const float three[] = {0.0f, 10.0f, 30.0f};
    const float one[] = {42.0f};
    struct Case {
        const float* entries;
        unsigned int count;
        float t;
        float emptyValue;
        float expected;
    };
    const Case cases[] = {
        {nullptr, 0, 0.5f, 1.0f, 1.0f},     {nullptr, 0, 0.5f, 255.0f, 255.0f}, {one, 1, 0.7f, 1.0f, 42.0f},
        {two, 2, 0.0f, 1.0f, 0.0f},         {two, 2, 0.25f, 1.0f, 25.0f},       {two, 2, 0.9999f, 1.0f, 99.99f},
        {three, 3, 0.25f, 1.0f, 5.0f},      {three, 3, 0.5f, 1.0f, 10.0f},      {three, 3, 0.75f, 1.0f, 20.0f},
        {three, 3, 0.9999f, 1.0f, 29.996f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EvaluateParticleCurve(c.entries, c.count, c.t, c.emptyValue), c.expected, 1e-3f)
            << c.count << " entries at " << c.t;

    const CColor colours[] = {CColor(0, 100, 200, 255), CColor(200, 100, 0, 0)};
    float r = 0, g = 0, b = 0;
    EvaluateParticleColorCurve(colours, 2, 0.25f, &r, &g, &b);
    EXPECT_FLOAT_EQ(r, 50.0f);
    EXPECT_FLOAT_EQ(g, 100.0f);
    EXPECT_FLOAT_EQ(b, 150.0f);
    EvaluateParticleColorCurve(nullptr, 0, 0.25f, &r, &g, &b);
    EXPECT_EQ(r + g + b, 3 * 255.0f);
}

TEST_F(ParticleSystems, ABurstEmitsItsCountInTheFirstStepOnlyAndInTheEditorEverySecond)
{
    auto listed = MakeListed({30.0f}, {10.0f});
    listed->m_HowLongToGenerate = 0.0f;
    auto emitter = MakeEmitter(listed.get());
    emitter->UpdateParticles(kStep);
    EXPECT_EQ(emitter->GetNumActiveParticles(), 30u);
    EXPECT_EQ(emitter->GetPoolSize(), 5001u);  // 500 a second for the 10 s lifetime, plus one
    for (unsigned int i = 0; i < 120; ++i)
        emitter->UpdateParticles(kStep);
    EXPECT_EQ(emitter->GetNumActiveParticles(), 30u);

    // In the level editor the burst repeats once the generation time passes 1 s.
    s_EditorOpen = true;
    auto looping = MakeEmitter(listed.get());
    unsigned int bursts = 0, before = 0;
    for (unsigned int i = 0; i < 130; ++i) {
        looping->UpdateParticles(kStep);
        const unsigned int now = looping->GetNumActiveParticles();
        if (now > before)
            ++bursts;
        before = now;
    }
    EXPECT_EQ(bursts, 3u);  // at 0, just after 1 s and just after 2 s
    EXPECT_EQ(before, 90u);
}

TEST_F(ParticleSystems, ARisingCountCurveEmitsItsIntegralAndStopsWhenTheTimeIsUp)
{
    // Counts (0, 100) over 4 s: the rate rises from 0 to 100 a second; 25 t² particles by t.
    auto listed = MakeListed({0.0f, 100.0f}, {10.0f});
    auto emitter = MakeEmitter(listed.get());
    std::vector<unsigned int> emitted;
    for (unsigned int second = 1; second <= 6; ++second) {
        for (unsigned int i = 0; i < 60; ++i)
            emitter->UpdateParticles(kStep);
        emitted.push_back(emitter->GetNumActiveParticles());
    }
    const int expected[] = {12, 50, 112, 200, 200, 200};
    for (unsigned int i = 0; i < 6; ++i)
        EXPECT_NEAR(int(emitted[i]), expected[i], 1) << "after " << i + 1 << " s";
    EXPECT_EQ(emitted[4], emitted[3]);
    EXPECT_EQ(emitted[5], emitted[3]);
}

TEST_F(ParticleSystems, DefinitionsTakeTurnsAndASkippedOneUsesUpAParticleOfTheStep)
{
    auto listed = MakeListed({10.0f}, {5.0f, 5.0f});
    listed->m_HowLongToGenerate = 0.0f;
    auto emitter = MakeEmitter(listed.get());
    emitter->UpdateParticles(kStep);
    std::vector<const CParticle*> particles = Active(*emitter);
    ASSERT_EQ(particles.size(), 10u);
    // Most recently emitted first: B, A, B, A, ...
    for (unsigned int i = 0; i < 10; ++i)
        EXPECT_EQ(particles[i]->m_pDefinition, listed->m_pParticleDefinitionArray[i % 2 == 0 ? 1 : 0]) << i;

    // A without a lifetime: with the turn at A and 10 due, A is skipped, B emits one, A is
    // skipped again and the step ends after as many skips as there are definitions.
    listed->m_pParticleDefinitionArray[0]->m_TimeToLive = 0.0f;
    auto skipping = MakeEmitter(listed.get());
    skipping->UpdateParticles(kStep);
    particles = Active(*skipping);
    ASSERT_EQ(particles.size(), 1u);
    EXPECT_EQ(particles[0]->m_pDefinition, listed->m_pParticleDefinitionArray[1]);
    EXPECT_FLOAT_EQ(skipping->GetAccumulator(), 7.0f);
    EXPECT_EQ(skipping->GetDefinition(), listed.get());

    // No definition with a lifetime: no pool, nothing emitted.
    listed->m_pParticleDefinitionArray[1]->m_TimeToLive = -1.0f;
    auto none = MakeEmitter(listed.get());
    none->UpdateParticles(kStep);
    EXPECT_EQ(none->GetPoolSize(), 0u);
    EXPECT_EQ(none->GetNumActiveParticles(), 0u);
}

TEST_F(ParticleSystems, ThePoolIsCappedAndAFullPoolDefersEmissionUntilParticlesDie)
{
    // A lifetime near its limit would ask for billions of particles.
    auto huge = MakeListed({1e6f}, {9e9f});
    auto capped = MakeEmitter(huge.get());
    capped->UpdateParticles(kStep);
    EXPECT_EQ(capped->GetPoolSize(), CParticleSystem::kMaxPoolSize);

    // 500 a second for 0.01 s: a pool of 6. A burst of 30 emits 6, keeps 24 due, and emits the
    // next 6 in the step after the first ones died.
    auto listed = MakeListed({30.0f}, {0.01f});
    listed->m_HowLongToGenerate = 0.0f;
    auto emitter = MakeEmitter(listed.get());
    emitter->UpdateParticles(kStep);
    EXPECT_EQ(emitter->GetPoolSize(), 6u);
    EXPECT_EQ(emitter->GetNumActiveParticles(), 0u);  // they lived less than one step
    EXPECT_FLOAT_EQ(emitter->GetAccumulator(), 24.0f);
    emitter->UpdateParticles(kStep);
    EXPECT_FLOAT_EQ(emitter->GetAccumulator(), 18.0f);
}

TEST_F(ParticleSystems, TracingWalksOnceAroundThePolygonInTheTimeToTraceAndJumpsBack)
{
    // A 40 x 40 square from (0, 0), clockwise: 160 px around in 2 s. Speed 0 keeps every
    // particle where it started.
    auto listed = MakeListed({60.0f}, {100.0f});
    listed->m_HowLongToGenerate = 100.0f;
    listed->m_Speed = 0.0f;
    listed->m_EmitFrom = CParticleSystem::eTracingEdgeOfPolygon;
    listed->m_TimeToTrace = 2.0f;
    CPolygon2D square;
    for (const CFPoint& p : {CFPoint(0, 0), CFPoint(40, 0), CFPoint(40, 40), CFPoint(0, 40)})
        square.AddPoint(p.x, p.y, CPolygon2D::kNone);
    square.Close();
    listed->SetPolygon(&square);
    auto emitter = MakeEmitter(listed.get());
    emitter->SetPosition(CFPoint(100.0f, 200.0f));

    struct Check {
        unsigned int step;
        float x, y;
    };
    // Phase 0.25 at 0.5 s: the second corner; 0.5: the third; 0.875: half way up the last edge;
    // past 1 the phase restarts at 0: the first corner.
    const Check checks[] = {{30, 140, 200}, {60, 140, 240}, {105, 100, 220}, {121, 100, 200}};
    unsigned int step = 0;
    for (const Check& c : checks) {
        while (step < c.step) {
            emitter->UpdateParticles(kStep);
            ++step;
        }
        const CParticle* newest = emitter->GetActiveParticles();
        ASSERT_NE(newest, nullptr);
        EXPECT_NEAR(newest->m_X, c.x, 0.05f) << "step " << c.step;
        EXPECT_NEAR(newest->m_Y, c.y, 0.05f) << "step " << c.step;
    }

    // Skipping the last segment: the same phase covers only the first three edges (120 px).
    listed->m_EmitFrom = CParticleSystem::eTracingEdgeSkipLastSegment;
    auto skipping = MakeEmitter(listed.get());
    skipping->SetPosition(CFPoint(100.0f, 200.0f));
    for (unsigned int i = 0; i < 60; ++i)
        skipping->UpdateParticles(kStep);
    EXPECT_NEAR(skipping->GetActiveParticles()->m_X, 140.0f, 0.05f);  // 60 px along: half the second edge
    EXPECT_NEAR(skipping->GetActiveParticles()->m_Y, 220.0f, 0.05f);
}

TEST_F(ParticleSystems, EmissionPointsFollowTheEmitterButEmittedParticlesStay)
{
    auto listed = MakeListed({60.0f}, {100.0f});
    listed->m_Speed = 0.0f;
    listed->m_EmitFrom = CParticleSystem::eSystemPosition;
    auto emitter = MakeEmitter(listed.get());
    emitter->SetPosition(CFPoint(10.0f, 20.0f));
    for (unsigned int i = 0; i < 10; ++i)
        emitter->UpdateParticles(kStep);
    emitter->SetPosition(CFPoint(300.0f, 400.0f));
    CFPoint where;
    emitter->GetPosition(&where);
    EXPECT_EQ(where, CFPoint(300.0f, 400.0f));
    for (unsigned int i = 0; i < 10; ++i)
        emitter->UpdateParticles(kStep);
    unsigned int atOld = 0, atNew = 0;
    for (const CParticle* p : Active(*emitter)) {
        atOld += p->m_X == 10.0f && p->m_Y == 20.0f;
        atNew += p->m_X == 300.0f && p->m_Y == 400.0f;
    }
    EXPECT_GE(atOld, 9u);
    EXPECT_GE(atNew, 9u);
    EXPECT_EQ(atOld + atNew, emitter->GetNumActiveParticles());

    // Inside a polygon every start lies inside it (integer points).
    listed->m_EmitFrom = CParticleSystem::eInsidePolygon;
    auto inside = MakeEmitter(listed.get());
    for (unsigned int i = 0; i < 30; ++i)
        inside->UpdateParticles(kStep);
    ASSERT_GE(inside->GetNumActiveParticles(), 29u);
    for (const CParticle* p : Active(*inside)) {
        EXPECT_EQ(p->m_X - 300.0f, std::floor(p->m_X - 300.0f));
        EXPECT_TRUE(listed->m_EmitterPolygon.PointInPoly(p->m_X - 300.0f, p->m_Y));
    }
}

TEST_F(ParticleSystems, APolygonWithNothingInsideGivesUpAfterItsTriesAndUsesThePosition)
{
    auto listed = MakeListed({60.0f}, {100.0f});
    listed->m_Speed = 0.0f;
    CPolygon2D line;  // every point on one line: nothing lies inside
    for (float x : {0.0f, 10.0f, 20.0f})
        line.AddPoint(x, 0.0f, CPolygon2D::kNone);
    line.Close();
    listed->SetPolygon(&line);
    auto emitter = MakeEmitter(listed.get());
    emitter->SetPosition(CFPoint(50.0f, 60.0f));
    const uint32_t drawn = LocalRand.GetNumDrawn();
    emitter->UpdateParticles(kStep);
    ASSERT_EQ(emitter->GetNumActiveParticles(), 1u);
    EXPECT_EQ(emitter->GetActiveParticles()->m_X, 50.0f);
    EXPECT_EQ(emitter->GetActiveParticles()->m_Y, 60.0f);
    // Two draws per try, then the launch angle.
    EXPECT_EQ(LocalRand.GetNumDrawn() - drawn, 2 * CParticleSystem::kMaxInsideTries + 1);
}

TEST_F(ParticleSystems, ParticlesMoveAndTurnByTheirCurves)
{
    auto listed = MakeListed({60.0f}, {1.0f});
    listed->m_EmitFrom = CParticleSystem::eSystemPosition;
    listed->m_AngleRangeMinimum = 0.0f;  // straight up at 16 px/s
    listed->m_AngleRangeMaximum = 0.0f;
    // The listed system's offset never reaches particles: the running emitter's own, reset to
    // (0, 0), is the one added.
    listed->m_GenerateVelocityOffset = CFPoint(100.0f, 0.0f);
    CParticleDefinition* def = listed->m_pParticleDefinitionArray[0];
    def->m_Gravity = 60.0f;
    auto emitter = MakeEmitter(listed.get());
    emitter->SetPosition(CFPoint(0.0f, 0.0f));
    emitter->UpdateParticles(kStep);
    const CParticle* p = emitter->GetActiveParticles();
    ASSERT_NE(p, nullptr);
    EXPECT_NEAR(p->m_VelocityX, 0.0f, 1e-3f);
    // Moved first with the velocity it had, then gravity was added.
    EXPECT_NEAR(p->m_Y, -16.0f / 60.0f, 1e-4f);
    EXPECT_NEAR(p->m_VelocityY, -16.0f + 1.0f, 1e-4f);
    // "Face Moving Direction Plus Offset" with no angle curve adds 1 degree to the heading.
    EXPECT_NEAR(p->m_Angle, 1.0f, 1e-3f);

    // "Add Relative Angle" at 90 degrees a second with the velocity steered by the angle.
    def->m_DirectionOverTime = CParticleDefinition::eAddRelativeAngle;
    def->m_ChangeMoveDirectionWithAngle = true;
    def->m_Gravity = 0.0f;
    SetArrayValues(def, &CParticleDefinition::m_NumAngles, &CParticleDefinition::m_AngleArray, {90.0f});
    auto turning = MakeEmitter(listed.get());
    turning->SetPosition(CFPoint(0.0f, 0.0f));
    turning->UpdateParticles(kStep);
    const CParticle* q = turning->GetActiveParticles();
    for (unsigned int i = 0; i < 29; ++i)
        turning->UpdateParticles(kStep);
    // Born facing up (0), after 0.5 s facing 45 degrees: moving up and right at 16 px/s.
    EXPECT_NEAR(q->m_Angle, 45.0f, 1e-3f);
    EXPECT_NEAR(q->m_VelocityX, 16.0f * std::sqrt(0.5f), 1e-2f);
    EXPECT_NEAR(q->m_VelocityY, -16.0f * std::sqrt(0.5f), 1e-2f);
}

// Records the filtering switches each transformed blit saw.
class CFilteringLogFrame : public CCallLogFrame {
public:
    using CCallLogFrame::CCallLogFrame;
    using CFrame::Render;
    bool Render(const CRenderableObject& object) override
    {
        m_FilteringSeen.push_back(g_RenderWithFiltering || g_ForceRenderWithFiltering);
        return CCallLogFrame::Render(object);
    }
    std::vector<bool> m_FilteringSeen;
};

TEST_F(ParticleSystems, ParticlesDrawAsTintedTransformedBlitsThatFadeByTheAlphaCurve)
{
    auto listed = MakeListed({60.0f}, {1.0f});
    listed->m_Speed = 0.0f;
    listed->m_EmitFrom = CParticleSystem::eSystemPosition;
    CParticleDefinition* def = listed->m_pParticleDefinitionArray[0];
    using D = CParticleDefinition;
    SetArrayValues(def, &D::m_NumAlphas, &D::m_AlphaArray, {255.0f, 0.0f});
    SetArrayValues(def, &D::m_NumScales, &D::m_ScaleArray, {2.0f});
    SetArrayValues(def, &D::m_NumColors, &D::m_ColorArray, {CColor(10, 20, 30, 255)});
    def->m_DrawBlendMode = CParticleDefinition::eNormal;
    def->RefreshAdditive();                               // as reading the listed system from its file does
    listed->m_HowLongToGenerate = 1.0f / 60.0f + 0.001f;  // one step of emission: one particle
    auto emitter = MakeEmitter(listed.get());
    emitter->SetPosition(CFPoint(20.0f, 30.0f));
    emitter->UpdateParticles(kStep);
    ASSERT_EQ(emitter->GetNumActiveParticles(), 1u);

    g_RenderWithFiltering = true;
    std::vector<int> alphas;
    for (unsigned int step = 0; step < 4; ++step) {
        CFilteringLogFrame target(64, 64);
        emitter->Draw(&target);
        ASSERT_EQ(target.CallsOf("Render").size(), 1u);
        const CDrawCall call = target.CallsOf("Render")[0];
        EXPECT_EQ(call.m_pSource, m_pBlurFrame);
        EXPECT_EQ(call.m_X, 20.0f);
        EXPECT_EQ(call.m_ScaleX, 2.0f);
        EXPECT_EQ(call.m_ScaleY, 2.0f);
        EXPECT_EQ(call.m_Flags, 0u);  // "Normal"
        EXPECT_EQ(call.m_Color.GetRed(), 10);
        EXPECT_EQ(call.m_Color.GetBlue(), 30);
        EXPECT_FALSE(target.m_FilteringSeen[0]);
        alphas.push_back(int(call.m_Color.GetAlpha()));
        for (unsigned int i = 0; i < 15; ++i)
            emitter->UpdateParticles(kStep);
    }
    EXPECT_TRUE(g_RenderWithFiltering);  // restored
    g_RenderWithFiltering = false;
    // Linear from 255 by a quarter per 15 steps (the particle's t lags its first step).
    EXPECT_EQ(alphas, (std::vector<int>{251, 187, 123, 60}));

    // (255, 0, 0): the second half of the life is at alpha 0 and draws nothing.
    SetArrayValues(def, &D::m_NumAlphas, &D::m_AlphaArray, {255.0f, 0.0f, 0.0f});
    CFilteringLogFrame late(64, 64);
    emitter->Draw(&late);
    EXPECT_TRUE(late.CallsOf("Render").empty());
}

TEST_F(ParticleSystems, TheEditorMarkerShowsThePolygonAndTheCross)
{
    auto listed = MakeListed({60.0f}, {1.0f});
    auto emitter = MakeEmitter(listed.get());
    emitter->SetPosition(CFPoint(40.7f, 50.2f));
    CCallLogFrame plain(100, 100);
    emitter->Draw(&plain);
    EXPECT_TRUE(plain.CallsOf("Line").empty());

    CCallLogFrame marker(100, 100);
    emitter->DrawParticlesEditor(&marker);
    const std::vector<CDrawCall> lines = marker.CallsOf("Line");
    ASSERT_GE(lines.size(), 2u);
    const CDrawCall& a = lines[lines.size() - 2];
    const CDrawCall& b = lines[lines.size() - 1];
    EXPECT_EQ(a.m_Rect, CRect(16, 46, 64, 54));
    EXPECT_EQ(b.m_Rect, CRect(44, 26, 36, 74));
    EXPECT_EQ(b.m_Color, CColor(0, 0, 255, 255));
    EXPECT_EQ(b.m_Color.GetAlpha(), 255u);

    s_EditorOpen = true;
    CCallLogFrame inEditor(100, 100);
    emitter->Draw(&inEditor);
    ASSERT_FALSE(inEditor.CallsOf("Line").empty());
    EXPECT_EQ(inEditor.CallsOf("Line").back().m_Color, CColor(0, 0, 255, 64));
    EXPECT_EQ(inEditor.CallsOf("Line").back().m_Color.GetAlpha(), 64u);
}

TEST_F(ParticleSystems, TheListIsNamedAndFilesEndInTheirExtension)
{
    CParticleSystemArray* list = CParticleSystemArray::Instance();
    EXPECT_EQ(list, CParticleSystemArray::Instance());
    EXPECT_STREQ(CParticleSystem::GetSourceDataFileMask(), "ParticleSystem.txt");
    EXPECT_STREQ(list->GetListName().GetCharPtr(), "ParticleSystem");
}

}  // namespace
