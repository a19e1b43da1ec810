// The switch and the position marker.
#include "game/bricks/BrickSwitch.h"

#include "game/bricks/BrickDestructible.h"
#include "game/bricks/BrickKinds.h"
#include "game/core/BrickPlugIns.h"
#include "game/core/FrameSelectors.h"
#include "game/core/LayeredSprite.h"
#include "game/core/Playfield.h"
#include "geometry/Polygon2DProperty.h"
#include "image/SequenceList.h"
#include "object/PropertyDeclaration.h"
#include "runtime/LocalizedText.h"
#include "sound/Audio.h"

// Gives level scripts a brick that reacts to a trigger and a marker that is normally not drawn.
// Two flags hold the switch's state: a trigger message raises both, UpdateBrick lowers m_Switching
// when the switching animation ends, and WasHitByHitter lowers m_TriggeredThisHit after using it
// to decide on a sound. The trigger therefore has to arrive before WasHitByHitter runs for that
// hit to count as answered. Sequences and sounds are looked up in the style sheet at the moment of
// use, and each such use copes with a missing sheet.
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetSwitch, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickSwitch, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetPositionMarker, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickPositionMarker, 0.0f)

namespace {

CTranslatedJString s_SwitchFriendlyName("Switch");
CTranslatedJString s_PositionMarkerFriendlyName("Position Marker");

// Folds a missing sprite into the null result, so callers need one test before they touch the
// layer.
CSpriteLayer* FirstLayer(CLayeredSprite* sprite) { return sprite ? sprite->GetLayer(0) : nullptr; }

}  // namespace

// ======================================================================================
// Switch
// ======================================================================================

void CBrickStyleSheetSwitch::AddProperties()
{
    using C = CBrickStyleSheetSwitch;
    // The fields hold list indexes, not pointers. HandleMessage and UpdateBrick pass the sequence
    // ones through BrickSequenceAt, while the sound ones go to PlayAudio as they are.
    auto d = Declare<C>();
    d.List<CFirstItemWhenMissingListProperty>("Idle Sequence", &C::m_IdleSequence, &DefaultSequenceList);
    d.List<CFirstItemWhenMissingListProperty>("Switching Sequence", &C::m_SwitchingSequence, &DefaultSequenceList);
    d.List<CFirstItemWhenMissingListProperty>("Switching Sound", &C::m_SwitchingSound, CAudioArray::Instance());
    d.List<CFirstItemWhenMissingListProperty>("Indestructible Sound", &C::m_IndestructibleSound,
                                              CAudioArray::Instance());
}

CBrickStyleSheetSwitch::CBrickStyleSheetSwitch() { InitProperties(); }
CBrickStyleSheetSwitch::~CBrickStyleSheetSwitch() { FreeProperties(); }
// Has to stay in step with CBrickSwitch::GetClassInfoForStyleSheet, which names this class in
// return: GetSwitchStyleSheet casts to this type, and the brick gets no sequences or sounds when
// the cast gives null.
CClassInfo* CBrickStyleSheetSwitch::GetBrickClass() const { return CBrickSwitch::SGetClassInfo(); }

void CBrickSwitch::AddProperties() {}
CBrickSwitch::CBrickSwitch() { InitProperties(); }
CBrickSwitch::~CBrickSwitch() { FreeProperties(); }
void CBrickSwitch::AboutToInfect(CInfectParams* params) { RefuseInfection(params); }
CJString CBrickSwitch::GetFriendlyName() { return s_SwitchFriendlyName; }
CClassInfo* CBrickSwitch::GetClassInfoForStyleSheet() const { return CBrickStyleSheetSwitch::SGetClassInfo(); }

CBrickStyleSheetSwitch* CBrickSwitch::GetSwitchStyleSheet() const
{
    return TemplateSafeCast<CBrickStyleSheetSwitch>(GetBaseStyleSheet());
}

void CBrickSwitch::InitializeBrick()
{
    if (CBrickStyleSheetSwitch* sheet = GetSwitchStyleSheet())
        AddRandomlyStartedLayer(m_pOwnerSprite, sheet->m_IdleSequence);
}

void CBrickSwitch::HandleMessage(CMessage* message)
{
    // Accepts a trigger only while idle, so a second one during the animation neither restarts it
    // nor repeats the sound here. That second trigger also leaves m_TriggeredThisHit as it was.
    if (message && message->GetTypeID() == GetTriggeredMessageID() && !m_Switching) {
        CBrickStyleSheetSwitch* sheet = GetSwitchStyleSheet();
        if (sheet && m_pOwnerSprite)
            m_pOwnerSprite->PlayAudio(sheet->m_SwitchingSound);
        // Kept apart from m_Switching because the two end at different times: this one lasts until
        // the next hit, the other until the animation has run out.
        m_TriggeredThisHit = true;
        m_Switching = true;
        if (CSpriteLayer* layer = FirstLayer(m_pOwnerSprite)) {
            // Without a sheet the layer gets a null sequence instead of keeping the idle one.
            // Frame 0 is set explicitly, so the start of the animation does not depend on where
            // the idle loop stood.
            layer->SetSequence(sheet ? BrickSequenceAt(sheet->m_SwitchingSequence) : nullptr);
            layer->SetCurFrame(0.0f);
        }
        return;
    }
    CBrickBase::HandleMessage(message);
}

void CBrickSwitch::UpdateBrick()
{
    CSpriteLayer* layer = FirstLayer(m_pOwnerSprite);
    if (!layer)
        return;
    if (!m_Switching) {
        layer->AdvanceFrameLooped();
        return;
    }
    // A true result is the cue that the single run is over. Idling then resumes at frame 0, not at
    // a random frame as in InitializeBrick, and clearing m_Switching lets the next trigger
    // through.
    if (layer->AdvanceFrame()) {
        CBrickStyleSheetSwitch* sheet = GetSwitchStyleSheet();
        layer->SetSequence(sheet ? BrickSequenceAt(sheet->m_IdleSequence) : nullptr);
        layer->SetCurFrame(0.0f);
        m_Switching = false;
    }
}

// Stays silent after an accepted trigger, because HandleMessage has already played the switching
// sound. Since the flag is cleared on every hit, one trigger silences one hit: of two hits after a
// single trigger, the second plays the indestructible sound.
unsigned int CBrickSwitch::WasHitByHitter(CHitterOfBricks*, const CFPoint&)
{
    if (!m_TriggeredThisHit) {
        CBrickStyleSheetSwitch* sheet = GetSwitchStyleSheet();
        if (sheet && m_pOwnerSprite)
            m_pOwnerSprite->PlayAudio(sheet->m_IndestructibleSound);
    }
    m_TriggeredThisHit = false;
    return eNoDamage;
}

void CBrickSwitch::WasHitByBrick(CBrickBase* mover, const CFPoint&, bool forced)
{
    if (!forced || !mover)
        return;
    // Names the switch and its sprite in the parameters for the mover's destruction. They live on
    // the stack, so the pointer is valid only during the Destroy call.
    CDestroyParams params(this, m_pOwnerSprite, false);
    mover->Destroy(&params);
}

// ======================================================================================
// Position marker
// ======================================================================================

void CBrickStyleSheetPositionMarker::AddProperties()
{
    using C = CBrickStyleSheetPositionMarker;
    // A marker is a point: nothing collides with it and it fills no grid cell.
    static const CPolygon2D s_NoPolygon;
    // Finds each property through its member pointer, so one loop body serves both polygons. The
    // empty polygon is static because the properties are given its address, which has to outlive
    // this call.
    for (CPolygon2D CBrickStyleSheet::*field : {&CBrickStyleSheet::m_CollisionPoly, &CBrickStyleSheet::m_GridPolygon})
        static_cast<CPolygon2DProperty*>(SGetClassInfo()->FindPropertyByMember(field))->SetDefaultPolygon(&s_NoPolygon);
    auto d = Declare<C>();
    d.List<CFirstItemWhenMissingListProperty>("Primary Sequence", &C::m_PrimarySequence, &DefaultSequenceList);
}

CBrickStyleSheetPositionMarker::CBrickStyleSheetPositionMarker() { InitProperties(); }
CBrickStyleSheetPositionMarker::~CBrickStyleSheetPositionMarker() { FreeProperties(); }
CClassInfo* CBrickStyleSheetPositionMarker::GetBrickClass() const { return CBrickPositionMarker::SGetClassInfo(); }

void CBrickPositionMarker::AddProperties() {}
CBrickPositionMarker::CBrickPositionMarker() { InitProperties(); }
CBrickPositionMarker::~CBrickPositionMarker() { FreeProperties(); }
void CBrickPositionMarker::AboutToInfect(CInfectParams* params) { RefuseInfection(params); }
CJString CBrickPositionMarker::GetFriendlyName() { return s_PositionMarkerFriendlyName; }
CClassInfo* CBrickPositionMarker::GetClassInfoForStyleSheet() const
{
    return CBrickStyleSheetPositionMarker::SGetClassInfo();
}

void CBrickPositionMarker::InitializeBrick()
{
    CPlayfield* playfield = CPlayfield::Instance();
    const bool editorOnlyShown = playfield && playfield->m_ShowEditorOnlyBricks;
    // Either flag alone is enough to get a layer. A missing playfield counts as not showing
    // editor-only bricks, so the marker then gets a layer only if random frame selection is
    // disabled.
    if (!CSpriteLayer::s_RandomFrameSelectionDisabled && !editorOnlyShown)
        return;
    if (auto* sheet = TemplateSafeCast<CBrickStyleSheetPositionMarker>(GetBaseStyleSheet()))
        AddRandomlyStartedLayer(m_pOwnerSprite, sheet->m_PrimarySequence);
}
