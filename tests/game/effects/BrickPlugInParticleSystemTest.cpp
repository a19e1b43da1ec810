// The brick particle-system plug-in: which plug-in of a brick runs the emitter, what starts it,
// where it emits and draws, and the editor's polygon operations on the listed system.
#include <gtest/gtest.h>

#include <memory>

#include "CallLogFrame.h"
#include "FrameTestSupport.h"
#include "PropertyArrays.h"
#include "RecordingFrame.h"
#include "TestBrick.h"
#include "game/core/LayeredSprite.h"
#include "game/effects/BrickPlugInParticleSystem.h"
#include "game/effects/ParticleSystems.h"
#include "image/BlitX.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "runtime/Rand.h"

namespace {

// Used on a script root, which passes the restart on to its plug-ins, and on one plug-in alone.
void Restart(CBrickPlugIn* plugIn)
{
    CBrickPlugIn::CRestartParams restart;
    plugIn->RestartFromBegining(&restart);
}

// The number is an index into the list of particle systems and is not checked here, so a test can
// pass one past the end. AddPlugIn takes over the plug-in.
CBrickPlugInParticleSystem* PlugIn(unsigned int system)
{
    auto* plugIn = new CBrickPlugInParticleSystem;
    plugIn->ResetToDefault();
    plugIn->m_ParticleSystem = system;
    return plugIn;
}

// The list holds two systems ("!Default" and "Sparks", emitting 60 a second for 1 s each) and
// the brick a sprite at (100, 50).
class BrickPlugInParticleSystem : public ::testing::Test {
protected:
    void SetUp() override
    {
        DefaultSequenceList.RemoveAll();
        // The call to release hands the sequence to the list, which TearDown empties.
        DefaultSequenceList.AddObjectToList(MakeSequence(1, 4, 4).release(), CJString("ParticleBasicBlur"));
        CParticleSystemArray* list = CParticleSystemArray::Instance();
        list->RemoveAll();
        for (const char* name : {"!Default", "Sparks"}) {
            auto* system = new CParticleSystem;
            system->ResetToDefault();
            using S = CParticleSystem;
            // At 1/60 s an update, 60 a second comes to about one new particle per update, which
            // keeps the expected numbers easy to work out.
            SetArrayValues(system, &S::m_NumNumberToGenerateEachSecond, &S::m_NumberToGenerateEachSecondArray, {60.0f});
            auto* def = new CParticleDefinition;
            def->ResetToDefault();
            InsertOwned(system, &S::m_NumParticleDefinitions, &S::m_pParticleDefinitionArray, 0u, def);
            system->m_EmitFrom = CParticleSystem::eSystemPosition;
            system->m_Speed = 0.0f;
            list->AddObjectToList(system, CJString(name));
        }
        LocalRand.Seed(3);
        m_pBrick = new CTestBrick;  // owned by the sprite
        m_pBrick->Initialize(&m_Sprite);
        // The fractions would be lost if the position went through whole pixels, so the
        // comparisons with the emitter's position would notice it.
        m_Sprite.SetPosition(100.25f, 50.75f);
    }
    void TearDown() override
    {
        CParticleSystemArray::Instance()->RemoveAll();
        DefaultSequenceList.RemoveAll();
    }

    CParticleSystem* Listed(unsigned int i) { return CParticleSystemArray::Instance()->GetObject(i); }

    CLayeredSprite m_Sprite;
    CTestBrick* m_pBrick = nullptr;
};

TEST_F(BrickPlugInParticleSystem, ARestartRunsTheNamedSystemFromTheBrickAndAnIndexPastTheListNothing)
{
    CBrickPlugInParticleSystem* plugIn = PlugIn(1);
    // Set to something other than zero so that the check further down can see the restart clear
    // it.
    plugIn->m_OffsetFromOwner = CFPoint(5.0f, 7.0f);
    m_pBrick->GetScriptRoot()->AddPlugIn(plugIn);
    m_pBrick->GetScriptRoot()->AttachToBrick(m_pBrick);
    Restart(m_pBrick->GetScriptRoot());
    CParticleSystem* emitter = plugIn->GetEmitter();
    ASSERT_NE(emitter, nullptr);
    // The emitter is a separate object that refers to the listed system as its definition and
    // holds no particle definitions of its own, so a change in the list reaches a running emitter.
    EXPECT_EQ(emitter->GetDefinition(), Listed(1));
    EXPECT_EQ(emitter->m_NumParticleDefinitions, 0u);  // a clone reset to its defaults
    EXPECT_EQ(plugIn->m_OffsetFromOwner, CFPoint(0.0f, 0.0f));
    CFPoint position;
    emitter->GetPosition(&position);
    EXPECT_EQ(position, CFPoint(100.25f, 50.75f));

    // Updates run the emitter; it follows the brick only at the next restart.
    CBrickPlugIn::CUpdateParams update;
    for (unsigned int i = 0; i < 30; ++i)
        plugIn->Update(&update);
    EXPECT_FALSE(update.m_Done);
    // Thirty updates are half a second, at 60 a second about 30 particles; one more or less allows
    // for rounding of the time. The system emits for a full second, so the plug-in is not done
    // yet.
    EXPECT_NEAR(int(emitter->GetNumActiveParticles()), 30, 1);
    m_Sprite.SetPosition(10.0f, 20.0f);
    plugIn->Update(&update);
    emitter->GetPosition(&position);
    EXPECT_EQ(position, CFPoint(100.25f, 50.75f));
    Restart(plugIn);
    // Restarting reuses the emitter, so a pointer to it stays good. Its generation time goes back
    // to 0 and it takes the brick's new position, while the particles already out are kept.
    EXPECT_EQ(plugIn->GetEmitter(), emitter);  // the same emitter, restarted
    EXPECT_EQ(emitter->GetGenerationTime(), 0.0f);
    EXPECT_GT(emitter->GetNumActiveParticles(), 0u);  // particles in flight continue
    emitter->GetPosition(&position);
    EXPECT_EQ(position, CFPoint(10.0f, 20.0f));

    // Particles are drawn on the playfield target in screen coordinates, not on the brick's.
    CCallLogFrame screen(200, 200);
    CRecordingFrame brickSurface;
    CBrickPlugIn::CDrawParams draw;
    draw.m_pFrame = &screen;
    // Both targets are supplied, so drawing on the wrong one would show up as calls recorded
    // there.
    draw.m_pBrickFrame = &brickSurface;
    plugIn->Draw(&draw);
    // One render call for every active particle. This has to hold before the first call is looked
    // at on the next line.
    ASSERT_EQ(screen.CallsOf("Render").size(), emitter->GetNumActiveParticles());
    EXPECT_EQ(screen.CallsOf("Render")[0].m_Flags, CBlitXParams::kAdditive);  // "Intense", the default
    EXPECT_TRUE(brickSurface.m_Calls.empty());

    auto other = std::make_unique<CTestBrick>();
    // The list has two systems, so index 2 is the first one past its end. Such an index, like a
    // null brick, gives null.
    EXPECT_EQ(CBrickPlugInParticleSystem::ActivateParticleSystem(other.get(), 2), nullptr);
    EXPECT_EQ(CBrickPlugInParticleSystem::ActivateParticleSystem(nullptr, 0), nullptr);
    CBrickPlugInParticleSystem* past = PlugIn(2);
    other->GetScriptRoot()->AddPlugIn(past);
    other->GetScriptRoot()->AttachToBrick(other.get());
    Restart(other->GetScriptRoot());
    EXPECT_EQ(past->GetEmitter(), nullptr);
    // The failed start must not leave an extra plug-in behind; the root still has the one that was
    // added by hand.
    EXPECT_EQ(other->GetScriptRoot()->m_NumPlugIns, 1u);
}

TEST_F(BrickPlugInParticleSystem, EveryRestartActsOnTheFirstTopLevelPlugInAndANestedOneAddsIt)
{
    CBrickPlugInParticleSystem* first = PlugIn(0);
    CBrickPlugInParticleSystem* second = PlugIn(1);
    m_pBrick->GetScriptRoot()->AddPlugIn(first);
    m_pBrick->GetScriptRoot()->AddPlugIn(second);
    m_pBrick->GetScriptRoot()->AttachToBrick(m_pBrick);
    // The root restarts its plug-ins in order. The first starts system 0, then the second asks for
    // system 1, and that request goes to the first plug-in again, whose number changes from 0 to
    // 1.
    Restart(m_pBrick->GetScriptRoot());
    ASSERT_NE(first->GetEmitter(), nullptr);
    EXPECT_EQ(second->GetEmitter(), nullptr);
    EXPECT_EQ(first->GetEmitter()->GetDefinition(), Listed(1));  // the one restarted last
    EXPECT_EQ(first->m_ParticleSystem, 1u);
    EXPECT_EQ(CBrickPlugInParticleSystem::GetParticleSystemPlugin(m_pBrick, false), first);

    // Nested inside a container: the restart adds a top-level plug-in that runs the system.
    auto brick = std::make_unique<CTestBrick>();
    auto* container = new CBrickPlugInSimultaneous;
    CBrickPlugInParticleSystem* nested = PlugIn(1);
    container->AddPlugIn(nested);
    brick->GetScriptRoot()->AddPlugIn(container);
    brick->GetScriptRoot()->AttachToBrick(brick.get());
    // With false the search looks at the top level alone and adds nothing, so the nested plug-in
    // is not found.
    EXPECT_EQ(CBrickPlugInParticleSystem::GetParticleSystemPlugin(brick.get(), false), nullptr);
    Restart(brick->GetScriptRoot());
    EXPECT_EQ(nested->GetEmitter(), nullptr);
    // The container was the one entry; the added plug-in is the second. It runs the system the
    // nested one named, and the nested one stays without an emitter.
    ASSERT_EQ(brick->GetScriptRoot()->m_NumPlugIns, 2u);
    auto* added = dynamic_cast<CBrickPlugInParticleSystem*>(brick->GetScriptRoot()->m_PlugIns[1]);
    ASSERT_NE(added, nullptr);
    ASSERT_NE(added->GetEmitter(), nullptr);
    EXPECT_EQ(added->GetEmitter()->GetDefinition(), Listed(1));
    EXPECT_EQ(added->m_ParticleSystem, 1u);
    CFPoint position;
    added->GetEmitter()->GetPosition(&position);
    EXPECT_EQ(position, CFPoint(300.0f, 0.0f));  // no sprite: the emitter keeps its own
}

TEST_F(BrickPlugInParticleSystem, TheEditorEditsTheListedPolygonAndKeepsTheEmitterRunning)
{
    CBrickPlugInParticleSystem* plugIn = PlugIn(1);
    m_pBrick->GetScriptRoot()->AddPlugIn(plugIn);
    m_pBrick->GetScriptRoot()->AttachToBrick(m_pBrick);
    // The same pointer, not an equal polygon: the editor works on the listed system itself, so all
    // plug-ins that use this system see the change.
    EXPECT_EQ(plugIn->GetPolygon(), Listed(1)->GetPolygon());
    CPolygon2D triangle;
    triangle.AddPoint(0.0f, -10.0f, CPolygon2D::kNone);
    triangle.AddPoint(10.0f, 10.0f, CPolygon2D::kNone);
    triangle.AddPoint(-10.0f, 10.0f, CPolygon2D::kNone);
    triangle.Close();
    plugIn->SetPolygon(&triangle);
    EXPECT_EQ(Listed(1)->m_EmitterPolygon, triangle);
    EXPECT_NE(Listed(0)->m_EmitterPolygon, triangle);
    // An index past the list has no polygon to edit and gives null; the number is put back
    // afterwards for the rest of the test.
    plugIn->m_ParticleSystem = 7;
    EXPECT_EQ(plugIn->GetPolygon(), nullptr);
    plugIn->m_ParticleSystem = 1;

    plugIn->m_OffsetFromOwner = CFPoint(-3.5f, 2.75f);
    m_Sprite.SetPosition(40.0f, 30.0f);
    const CPoint* where = plugIn->GetPolygonPosition(m_pBrick);
    // The sprite's position plus the offset is (36.5, 32.75), and the fractions are dropped, not
    // rounded.
    EXPECT_EQ(*where, CPoint(36, 32));

    // Editor drawing starts an emitter, advances it by 1/60 s each time and draws only the marker.
    CBrickBaseEditorDrawParams brickParams;
    CCallLogFrame frame(200, 200);
    brickParams.m_pFrame = &frame;
    CBrickPlugIn::CEditorDrawParams params;
    params.m_pBrickParams = &brickParams;
    for (unsigned int i = 0; i < 3; ++i)
        plugIn->EditorDraw(&params);
    // No restart was sent in this test, so the first editor draw must have started the emitter.
    // Three draws of 1/60 s then make 0.05 s of generation time.
    ASSERT_NE(plugIn->GetEmitter(), nullptr);
    EXPECT_NEAR(plugIn->GetEmitter()->GetGenerationTime(), 3.0f / 60.0f, 1e-6f);
    // The emitter runs on and makes particles, but none of them is drawn; the lines checked next
    // are the marker.
    EXPECT_TRUE(frame.CallsOf("Render").empty());
    EXPECT_FALSE(frame.CallsOf("Line").empty());
}

}  // namespace
