// The brick particle-system plug-in.
#include "game/effects/BrickPlugInParticleSystem.h"

#include <cmath>

#include "game/core/BrickBase.h"
#include "game/core/LayeredSprite.h"
#include "game/core/PlayLimits.h"
#include "game/effects/ParticleSystems.h"
#include "object/PropertyDeclaration.h"

// Ties a particle emitter to a brick. The first activation clones a system from the shared list,
// and later starts reuse that clone. Script restarts and the editor both start it through
// ActivateParticleSystem, while Update and Draw forward to the emitter if there is one. A
// file-wide count of live emitters rises with each clone and falls in the destructor, and the cap
// is checked against it. Polygon edits go to the listed system, not to the clone.
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInParticleSystem, 1.0f)

void CBrickPlugInParticleSystem::AddProperties()
{
    using C = CBrickPlugInParticleSystem;
    auto d = Declare<C>();
    d.List("Particle System", &C::m_ParticleSystem, CParticleSystemArray::Instance());
    d.FPoint("Offset From Owner", &C::m_OffsetFromOwner);
}

CBrickPlugInParticleSystem::CBrickPlugInParticleSystem() { InitProperties(); }

namespace {

// The emitters of every particle plug-in alive.
unsigned int s_Emitters = 0;

}  // namespace

CBrickPlugInParticleSystem::~CBrickPlugInParticleSystem()
{
    // Mirrors the single increment made with the clone; a plug-in that got no emitter must not
    // lower the unsigned count.
    if (m_pEmitter)
        --s_Emitters;
    delete m_pEmitter;
    FreeProperties();
}

unsigned int CBrickPlugInParticleSystem::GetNumEmitters() { return s_Emitters; }

CBrickPlugInParticleSystem* CBrickPlugInParticleSystem::GetParticleSystemPlugin(CBrickBase* brick, bool create)
{
    if (!brick)
        return nullptr;
    // The lookup is by this class's info, which is what the static cast relies on.
    if (CBrickPlugIn* found = brick->HasPlugIn(SGetClassInfo()))
        return static_cast<CBrickPlugInParticleSystem*>(found);
    if (!create)
        return nullptr;
    auto* plugIn = new CBrickPlugInParticleSystem;
    // Defaults go in before the plug-in is attached, so the script root receives it ready set.
    plugIn->ResetToDefault();
    brick->GetScriptRoot()->AddPlugIn(plugIn);
    return plugIn;
}

CParticleSystem* CBrickPlugInParticleSystem::ActivateParticleSystem(CBrickBase* brick, unsigned int index)
{
    CParticleSystemArray* list = CParticleSystemArray::Instance();
    if (!brick || index >= list->GetNumItems())
        return nullptr;
    CParticleSystem* listed = list->GetObject(index);
    if (!listed)
        return nullptr;
    CBrickPlugInParticleSystem* plugIn = GetParticleSystemPlugin(brick, true);
    // The cap matters only when a new emitter is needed, so a plug-in that already has one can
    // restart or switch systems at the cap. A refusal leaves the plug-in on the brick, without an
    // emitter and with its old m_ParticleSystem.
    if (!plugIn->m_pEmitter) {
        // Past the cap of systems running at once the brick runs none.
        if (!CPlayLimits::MayHoldAnother(CPlayLimits::eParticleSystems, s_Emitters))
            return nullptr;
        ++s_Emitters;
        plugIn->m_pEmitter = static_cast<CParticleSystem*>(listed->CloneObject(__FILE__, __LINE__));
        plugIn->m_pEmitter->ResetToDefault();
        plugIn->m_OffsetFromOwner = CFPoint(0.0f, 0.0f);
    }
    plugIn->m_ParticleSystem = index;
    CParticleSystem* emitter = plugIn->m_pEmitter;
    // The clone may have been made from another list item, so it is pointed at the chosen one on
    // each start.
    emitter->SetDefinition(listed);
    emitter->Activate();
    // Without an owner sprite the emitter's position is not set here.
    if (CLayeredSprite* sprite = brick->GetOwnerSprite())
        emitter->SetPosition(sprite->m_Position);
    return emitter;
}

void CBrickPlugInParticleSystem::RestartFromBegining(CRestartParams*)
{
    ActivateParticleSystem(m_pBrick, m_ParticleSystem);
}

void CBrickPlugInParticleSystem::Update(CUpdateParams* params)
{
    if (m_pEmitter)
        m_pEmitter->UpdateParticles(params->m_Seconds);
}

void CBrickPlugInParticleSystem::Draw(CDrawParams* params)
{
    // Particles live in screen coordinates: the plain playfield target, not the brick's frame.
    if (m_pEmitter && params->m_pFrame)
        m_pEmitter->Draw(params->m_pFrame);
}

void CBrickPlugInParticleSystem::EditorDraw(CEditorDrawParams* params)
{
    if (!m_pEmitter) {
        CRestartParams restart;
        RestartFromBegining(&restart);
    }
    // The restart can fail, for instance at the cap or with an index past the list, so the pointer
    // is tested again.
    if (!m_pEmitter)
        return;
    // Each editor draw advances the particles by 1/60 s, whatever real time has passed.
    m_pEmitter->UpdateParticles(1.0f / 60.0f);
    if (params && params->m_pBrickParams && params->m_pBrickParams->m_pFrame)
        m_pEmitter->DrawParticlesEditor(params->m_pBrickParams->m_pFrame);
}

CPolygon2D* CBrickPlugInParticleSystem::GetPolygon()
{
    CParticleSystemArray* list = CParticleSystemArray::Instance();
    if (m_ParticleSystem >= list->GetNumItems())
        return nullptr;
    CParticleSystem* listed = list->GetObject(m_ParticleSystem);
    return listed ? listed->GetPolygon() : nullptr;
}

void CBrickPlugInParticleSystem::SetPolygon(const CPolygon2D* polygon)
{
    CParticleSystemArray* list = CParticleSystemArray::Instance();
    if (!polygon || m_ParticleSystem >= list->GetNumItems())
        return;
    if (CParticleSystem* listed = list->GetObject(m_ParticleSystem))
        listed->SetPolygon(polygon);
}

CPoint* CBrickPlugInParticleSystem::GetPolygonPosition(CBrickBase* brick)
{
    static CPoint s_Position;
    CPoint base;
    if (CLayeredSprite* sprite = brick ? brick->GetOwnerSprite() : nullptr)
        base = sprite->m_DrawnPosition;
    // Truncation goes toward zero: base 10 with offset -2.5 gives 7, base -10 with the same offset
    // gives -12.
    s_Position.Set(int(std::trunc(float(base.x) + m_OffsetFromOwner.x)),
                   int(std::trunc(float(base.y) + m_OffsetFromOwner.y)));
    return &s_Position;
}
