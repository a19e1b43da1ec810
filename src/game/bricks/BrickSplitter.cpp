// The splitter brick.
#include "game/bricks/BrickSplitter.h"

#include "game/bricks/BrickDestructible.h"
#include "game/core/FrameSelectors.h"
#include "game/core/LayeredSprite.h"
#include "game/core/LevelBounds.h"
#include "game/core/ParticleGenerators.h"
#include "game/core/Playfield.h"
#include "geometry/Polygon2DProperty.h"
#include "image/SequenceList.h"
#include "object/PropertyDeclaration.h"
#include "runtime/LocalizedText.h"
#include "sound/Audio.h"

// Runs a brick through three states: whole, splitting and ready to split. The first destroy
// request reaches DoDestroy, which starts the split; UpdateBrick then plays the animation and asks
// for destruction again when it ends. Only in the ready state does DoDestroy spawn the children
// and let the brick go. The sound, sequence, sparks and child list come from the style sheet,
// whose child bricks serve as templates and are cloned for each split.
IMPLEMENT_PERSISTENT_CLASS(CBrickSplitNChild, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetSplitN, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickSplitN, 0.0f)

namespace {

CTranslatedJString s_SplitterFriendlyName("Splitter");

}  // namespace

void CBrickSplitNChild::AddProperties()
{
    using C = CBrickSplitNChild;
    auto d = Declare<C>();
    d.PObject("Child Brick", &C::m_pChildBrick);
    d.FPoint("Drift Velocity", &C::m_DriftVelocity);
}

CBrickSplitNChild::CBrickSplitNChild() { InitProperties(); }
CBrickSplitNChild::~CBrickSplitNChild() { FreeProperties(); }

void CBrickStyleSheetSplitN::AddProperties()
{
    using C = CBrickStyleSheetSplitN;
    // Two bricks wide and two high.
    static const CPolygon2D s_Collision = MakeCenteredRectangle(39.5f, 22.0f);
    static const CPolygon2D s_Grid = MakeCenteredRectangle(40.0f, 40.0f);
    SetDefaultPolygons(SGetClassInfo(), &s_Collision, &s_Grid);
    auto d = Declare<C>();
    d.List<CFirstItemWhenMissingListProperty>("Primary Sequence", &C::m_PrimarySequence, &DefaultSequenceList);
    d.List<CFirstItemWhenMissingListProperty>("Splitting Seq", &C::m_SplittingSeq, &DefaultSequenceList)
        .Default("!None");
    d.List<CFirstItemWhenMissingListProperty>("Split Sound", &C::m_SplitSound, CAudioArray::Instance())
        .Default("Pop Brick.wav");
    d.List<CFirstItemWhenMissingListProperty>("Particles/Break Particle Gen", &C::m_BreakParticleGenerator,
                                              &ParticleGeneratorInfoList);
    // The list is held in three fields, pointer, count and capacity, which this one property ties
    // together. SpawnSplitChildren relies on the count matching the pointer.
    d.PropertyArray(
         "Split Into/Children", &C::m_NumChildSplitList, &C::m_ChildSplitList,
         CPObjectElement<CBrickSplitNChild>("Child to Spawn").DefaultClass(CBrickSplitNChild::SGetClassInfo()))
        .Capacity(&C::m_ChildSplitListCapacity);
}

CBrickStyleSheetSplitN::CBrickStyleSheetSplitN() { InitProperties(); }
CBrickStyleSheetSplitN::~CBrickStyleSheetSplitN() { FreeProperties(); }
CClassInfo* CBrickStyleSheetSplitN::GetBrickClass() const { return CBrickSplitN::SGetClassInfo(); }

void CBrickSplitN::AddProperties() {}
CBrickSplitN::CBrickSplitN() { InitProperties(); }
CBrickSplitN::~CBrickSplitN() { FreeProperties(); }
CJString CBrickSplitN::GetFriendlyName() { return s_SplitterFriendlyName; }
CClassInfo* CBrickSplitN::GetClassInfoForStyleSheet() const { return CBrickStyleSheetSplitN::SGetClassInfo(); }

// Callers must test the result: without a splitter style sheet there is no art, sound or child
// list to use.
CBrickStyleSheetSplitN* CBrickSplitN::GetSplitStyleSheet() const
{
    return TemplateSafeCast<CBrickStyleSheetSplitN>(GetBaseStyleSheet());
}

// The layer added here is the layer 0 that UpdateBrick animates and StartSplitAnimation switches
// to the splitting sequence.
void CBrickSplitN::InitializeBrick()
{
    if (CBrickStyleSheetSplitN* sheet = GetSplitStyleSheet())
        AddRandomlyStartedLayer(m_pOwnerSprite, sheet->m_PrimarySequence);
}

void CBrickSplitN::UpdateBrick()
{
    if (!m_pOwnerSprite)
        return;
    CSpriteLayer* layer = m_pOwnerSprite->GetLayer(0);
    switch (m_SplitState) {
    case eSplitting:
        // A missing layer counts as a finished animation, otherwise the brick would stay in this
        // state and refuse destruction for ever. The destroy request follows on the next step.
        if (!layer || layer->AdvanceFrame())
            m_SplitState = eReadyToSplit;
        break;
    case eReadyToSplit: {
        CDestroyParams params(this, m_pOwnerSprite, false);
        Destroy(&params);
        break;
    }
    default:
        if (layer)
            layer->AdvanceFrameLooped();
        break;
    }
}

// StartSplitAnimation picks the next state, so both tests here can act in one call. With a
// splitting sequence the first request is refused; without one the state is already ready and the
// children spawn at once.
unsigned int CBrickSplitN::DoDestroy(CDestroyParams*)
{
    if (m_SplitState == eWhole)
        StartSplitAnimation();
    if (m_SplitState == eSplitting)
        return eRefused;
    SpawnSplitChildren();
    return eDestroyed;
}

void CBrickSplitN::StartSplitAnimation()
{
    // Set before the early return, so a splitter lacking its sheet or sprite can still be
    // destroyed. Only a usable splitting sequence changes it to eSplitting below.
    m_SplitState = eReadyToSplit;
    CBrickStyleSheetSplitN* sheet = GetSplitStyleSheet();
    CLayeredSprite* sprite = m_pOwnerSprite;
    if (!sheet || !sprite)
        return;
    sprite->PlayAudio(sheet->m_SplitSound);
    if (CSequence* splitting = BrickSequenceAt(sheet->m_SplittingSeq)) {
        if (CSpriteLayer* layer = sprite->GetLayer(0)) {
            layer->SetSequence(splitting);
            layer->SetCurFrame(0.0f);
        }
        m_SplitState = eSplitting;
    }
    // Index 0 means no sparks, and an index past the list's end is skipped.
    if (sheet->m_BreakParticleGenerator != 0 &&
        sheet->m_BreakParticleGenerator < ParticleGeneratorInfoList.GetNumItems()) {
        // A copy is passed by address, so the call cannot alter the brick's own tint.
        CColor tint = m_Tint;
        CPlayfield::Instance()->SpawnBrickSparks(
            sprite, ParticleGeneratorInfoList.GetObject(sheet->m_BreakParticleGenerator), &tint, sheet, 1.0f, 1.0f);
    }
}

void CBrickSplitN::SpawnSplitChildren()
{
    CBrickStyleSheetSplitN* sheet = GetSplitStyleSheet();
    CLayeredSprite* own = m_pOwnerSprite;
    if (!sheet || !own)
        return;
    CPlayfieldSimulationData* simulation = CPlayfield::Instance()->GetSimulationData();
    for (unsigned int i = 0; i < sheet->m_NumChildSplitList; ++i) {
        // Asked again for each entry because every spawned child is counted. Once there is no
        // room, the rest of the list is dropped.
        if (!simulation->MayAnotherBrickBeMade())
            return;
        CBrickSplitNChild* entry = sheet->m_ChildSplitList[i];
        if (!entry || !entry->m_pChildBrick)
            continue;
        // Measured on the template, so a child too large for the remaining room is turned down
        // before it is cloned. Returning here also gives up on smaller children later in the list.
        const unsigned int objects = CountObjectsInTree(entry->m_pChildBrick);
        if (!simulation->MayAnotherBrickBeMade(objects))
            return;
        // Cloned because the template stays with the style sheet, ready for the next split.
        auto* child = TemplateSafeCast<CBrickBase>(entry->m_pChildBrick->CloneObject(__FILE__, __LINE__));
        if (!child)
            continue;
        auto* sprite = new CLayeredSprite;
        child->Initialize(sprite);
        // The child's own start position is its offset: a splitter at (100, 50) with a child at
        // (-10, 0) places it at (90, 50).
        sprite->SetPosition(own->m_Position + child->m_StartPosition);
        child->AddVelocity(entry->m_DriftVelocity);
        simulation->m_Bricks.AddToEnd(sprite);
        // Uses the same object count that was checked above, so the tally agrees with the limit
        // the next pass tests.
        simulation->CountMadeBrick(child, objects);
    }
}
