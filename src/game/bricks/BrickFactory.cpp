// The factory and factory-shutdown bricks.
#include "game/bricks/BrickFactory.h"

#include <cmath>

#include "game/core/FrameSelectors.h"
#include "game/core/LayeredSprite.h"
#include "game/core/LevelBounds.h"
#include "game/core/Playfield.h"
#include "image/SequenceList.h"
#include "object/PropertyDeclaration.h"
#include "runtime/LocalizedText.h"
#include "sound/Audio.h"

// Turns hits on a factory into new bricks, and the destruction of a shutdown brick into fuses on
// the factories around it. A hit goes through WasHitByHitter to GenerateBrick, which clones the
// template on top of the factory and stores two things: the clone in m_BrickBeingPushedOut and its
// whole way out in m_FactoryMovementLeftOver. Update then uses up that distance step by step, and
// until it is gone a live clone makes the factory refuse further hits, so one brick emerges at a
// time. The style sheets hold the sound, direction, sequence and delay, and a brick without its
// sheet falls back to defaults.
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetFactory, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickFactory, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetFactoryShutdown, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickFactoryShutdown, 0.0f)

namespace {

CTranslatedJString s_FactoryFriendlyName("Factory");
CTranslatedJString s_FactoryShutdownFriendlyName("Factory Shutdown");

CSpriteLayer* FirstLayer(CLayeredSprite* sprite) { return sprite ? sprite->GetLayer(0) : nullptr; }

// The bounds of the style sheet's grid polygon at offset (0, 0); empty without a style sheet.
CRect GridBounds(const CBrickStyleSheet* sheet)
{
    return sheet ? sheet->GetGridPolygon()->GetBounds(CFPoint()) : CRect();
}

// How far along the direction component the offset may go before it leaves [low, high].
float AxisLimit(float direction, float low, float high)
{
    // Dividing a bound by a component of the same sign gives a positive quotient: low -40 with
    // direction -0.5 gives 80, the multiple of the direction that reaches the bound.
    if (direction < 0.0f)
        return low / direction;
    if (direction > 0.0f)
        return high / direction;
    // The huge value loses the minimum taken by the caller, so an axis without movement leaves the
    // choice to the other one.
    return CBrickFactory::kNoLimit;
}

}  // namespace

// ======================================================================================
// Factory
// ======================================================================================

void CBrickStyleSheetFactory::AddProperties()
{
    using C = CBrickStyleSheetFactory;
    auto d = Declare<C>();
    d.List<CFirstItemWhenMissingListProperty>("Generate Sound", &C::m_GenerateSound, CAudioArray::Instance())
        .LegacyName("Damaged Sound");
    d.FPoint("Direction", &C::m_Direction).LegacyName("Movement");
    d.List<CFirstItemWhenMissingListProperty>("Generate Seq", &C::m_GenerateSeq, &DefaultSequenceList);
}

CBrickStyleSheetFactory::CBrickStyleSheetFactory() { InitProperties(); }
CBrickStyleSheetFactory::~CBrickStyleSheetFactory() { FreeProperties(); }
CClassInfo* CBrickStyleSheetFactory::GetBrickClass() const { return CBrickFactory::SGetClassInfo(); }

void CBrickFactory::AddProperties()
{
    using C = CBrickFactory;
    auto d = Declare<C>();
    // The setter rebuilds the template when the style changes; code that writes the field
    // directly, as PostReadCleanUp does, leaves the template alone.
    d.List<CFirstItemWhenMissingListProperty>("Generate Brick Style", &C::m_GenerateBrickStyle,
                                              CBrickStyleSheetArray::Instance())
        .Setter(&C::SetStyleSheetToGenerate)
        .HideEditButtons()
        .HideNewAssetButtons();
    d.PObject("Generate Brick Details", &C::m_pBrickToGenerate)
        .LegacyName("Brick To Generate")
        .HideDelete()
        .FixedClass();
    d.FPoint("Debug/Factory Movement Left Over", &C::m_FactoryMovementLeftOver).Editable(eEditableDisabled);
    // GenerateBrick counts this same field down, so it is both the setting and the remaining
    // stock.
    d.Uint("Number of bricks to generate", &C::m_NumberOfBricksToGenerate).Units("bricks").Default(20);
}

CBrickFactory::CBrickFactory() { InitProperties(); }
CBrickFactory::~CBrickFactory() { FreeProperties(); }
CJString CBrickFactory::GetFriendlyName() { return s_FactoryFriendlyName; }
CClassInfo* CBrickFactory::GetClassInfoForStyleSheet() const { return CBrickStyleSheetFactory::SGetClassInfo(); }

CBrickStyleSheetFactory* CBrickFactory::GetFactoryStyleSheet() const
{
    return TemplateSafeCast<CBrickStyleSheetFactory>(GetBaseStyleSheet());
}

CBrickBase* CBrickFactory::GetBrickBeingPushedOut() const
{
    // A destroyed brick can still be pointed to, so null alone is not enough of a test. Once the
    // clone is destroyed, hits are accepted again and Update drops the rest of the push.
    CBrickBase* pushed = m_BrickBeingPushedOut.Get();
    return pushed && !pushed->IsDestroyed() ? pushed : nullptr;
}

void CBrickFactory::PostReadCleanUp(CGenericTypedCObjectPointer* holder)
{
    CBrickBasicDestructible::PostReadCleanUp(holder);
    // The index is written directly and not through SetStyleSheetToGenerate, which would run the
    // template just read through the style sheet again.
    if (m_GenerateBrickStyle == 0 && m_pBrickToGenerate)
        m_GenerateBrickStyle = m_pBrickToGenerate->GetStyleSheetIndex();
}

void CBrickFactory::SetStyleSheetToGenerate(unsigned int index)
{
    // The index must be stored first, because the update reads it from the member.
    m_GenerateBrickStyle = index;
    UpdateBrickToGenerateFromStyleSheet();
}

void CBrickFactory::UpdateBrickToGenerateFromStyleSheet()
{
    // A style that makes no brick (none, or a missing class) leaves the template as it is.
    if (CBrickBase* made = CBrickStyleSheetArray::Instance()->CreateNewBrickAIUsingStyleSheet(
            m_GenerateBrickStyle, CBrickStyleSheetArray::eReplace, m_pBrickToGenerate))
        m_pBrickToGenerate = made;
}

void CBrickFactory::InitializeBrick()
{
    CBrickBasicDestructible::InitializeBrick();
    // A fresh start goes back to the looped primary sequence, even if the flag was left set in the
    // middle of "Generate Seq".
    m_Generating = false;
}

void CBrickFactory::Update(CSprite* sprite, unsigned int flags)
{
    // A zero vector means that no push is under way. A left-over 12 pixels long is used up in
    // three ticks, with steps of 5, 5 and 2.
    if (m_FactoryMovementLeftOver != CFPoint()) {
        auto* own = dynamic_cast<CLayeredSprite*>(sprite);
        CBrickBase* pushed = GetBrickBeingPushedOut();
        // With the clone destroyed there is nothing left to push, so the remaining distance is
        // dropped.
        if (!pushed || !own) {
            m_FactoryMovementLeftOver = CFPoint();
        } else {
            CFPoint step = m_FactoryMovementLeftOver;
            // Only a longer remainder is cut to kPushStep; a shorter one is taken whole, so the
            // last step does not overshoot.
            if (step.GetLength() > kPushStep) {
                step.Normalize();
                step = step * kPushStep;
            }
            // The factory stands aside, so only the bricks in front of the made one are pushed.
            const CFPoint at = own->m_Position;
            own->SetPosition(-99.0f, -99.0f);
            pushed->ApplyMovement(step, true, true, nullptr, false);
            // The real position is put back at once, before the base tick below can see the
            // temporary one.
            own->SetPosition(at);
            // The requested step is subtracted, whatever ApplyMovement made of it, so the push
            // ends after a fixed number of ticks.
            m_FactoryMovementLeftOver -= step;
            // Float residue under a tenth of a pixel is dropped on each axis, so the exact
            // comparison with zero below can succeed without an extra tick.
            if (std::fabs(m_FactoryMovementLeftOver.x) < 0.1f)
                m_FactoryMovementLeftOver.x = 0.0f;
            if (std::fabs(m_FactoryMovementLeftOver.y) < 0.1f)
                m_FactoryMovementLeftOver.y = 0.0f;
            // Clearing the pointer is what lets WasHitByHitter accept the next hit.
            if (m_FactoryMovementLeftOver == CFPoint())
                m_BrickBeingPushedOut = nullptr;
        }
    }
    CBrickBasicDestructible::Update(sprite, flags);
}

void CBrickFactory::UpdateBrick()
{
    CSpriteLayer* layer = FirstLayer(m_pOwnerSprite);
    if (!layer)
        return;
    if (!m_Generating) {
        layer->AdvanceFrameLooped();
        return;
    }
    // A true result is taken as the end of "Generate Seq". The primary sequence then starts from
    // its beginning, not from the frame position the other one had reached.
    if (layer->AdvanceFrame()) {
        CBrickStyleSheetFactory* sheet = GetFactoryStyleSheet();
        layer->SetSequence(sheet ? BrickSequenceAt(sheet->m_PrimarySequence) : nullptr);
        layer->SetCurFrame(0.0f);
        m_Generating = false;
    }
}

unsigned int CBrickFactory::WasHitByHitter(CHitterOfBricks*, const CFPoint&)
{
    // This test comes before the stock test, so a factory that has just made its last brick cannot
    // be broken while that brick is still emerging. With a stock of 1, the first hit makes the
    // brick and a hit after the push destroys the factory.
    if (GetBrickBeingPushedOut())
        return eNoDamage;
    if (m_NumberOfBricksToGenerate == 0)
        return eDestroy;
    // The result is ignored: when the brick list is full the hit still counts as damage, but the
    // stock stays as it was.
    if (m_pBrickToGenerate)
        GenerateBrick();
    return eDamaged;
}

bool CBrickFactory::GenerateBrick()
{
    CLayeredSprite* own = m_pOwnerSprite;
    CPlayfieldSimulationData* simulation = CPlayfield::Instance()->GetSimulationData();
    // This asks for room for one object before the tree is counted; the second test below asks for
    // the whole tree, since a clone brings everything in it along.
    if (!m_pBrickToGenerate || !own || !simulation->MayAnotherBrickBeMade())
        return false;
    const unsigned int objects = CountObjectsInTree(m_pBrickToGenerate);
    if (!simulation->MayAnotherBrickBeMade(objects))
        return false;
    auto* made = TemplateSafeCast<CBrickBase>(m_pBrickToGenerate->CloneObject(__FILE__, __LINE__));
    if (!made)
        return false;
    auto* sprite = new CLayeredSprite;
    made->Initialize(sprite);
    // The clone inherits the player who hit the factory.
    made->SetHittingPlayer(m_HittingPlayer);

    sprite->SetPosition(own->m_Position);
    // The template's own rotation is added to the factory's, and the scales below are multiplied,
    // so a template turned by 0.5 in a factory turned by 1.0 comes out at 1.5.
    sprite->m_Rotation = GetRadRotated() + made->GetRadRotated();
    sprite->InvalidateTranslatedPolygon();
    const CFPoint scale = GetScale();
    const CFPoint madeScale = made->GetScale();
    sprite->m_ScaleX = scale.x * madeScale.x;
    sprite->m_ScaleY = scale.y * madeScale.y;
    sprite->InvalidateTranslatedPolygon();

    // Inserting at the front shifts the index of every brick already listed, which matters to a
    // loop that walks the list by index while bricks are made.
    simulation->m_Bricks.AddToBegining(sprite);
    simulation->CountMadeBrick(made, objects);
    made->GetScriptRoot()->AttachToBrick(made);

    CBrickStyleSheetFactory* sheet = GetFactoryStyleSheet();
    if (sheet)
        own->PlayAudio(sheet->m_GenerateSound);
    // The stock is used only here, after every early return. It must be above zero on entry, which
    // WasHitByHitter checks, because an unsigned 0 would wrap.
    --m_NumberOfBricksToGenerate;
    // This has to be set before the movement is worked out, because
    // DetermineMovementForGeneratedBrick reads the clone through it.
    m_BrickBeingPushedOut = made;

    DetermineMovementForGeneratedBrick(&m_FactoryMovementLeftOver);
    // Without a "Generate Seq" that plays through, the factory keeps showing its primary sequence.
    CSequence* generating = sheet ? BrickSequenceAt(sheet->m_GenerateSeq) : nullptr;
    CSpriteLayer* layer = FirstLayer(own);
    if (layer && SequencePlaysThrough(generating)) {
        m_Generating = true;
        layer->SetSequence(generating);
        layer->SetCurFrame(0.0f);
    }
    return true;
}

void CBrickFactory::DetermineMovementForGeneratedBrick(CFPoint* out)
{
    if (!out)
        return;
    CBrickStyleSheetFactory* sheet = GetFactoryStyleSheet();
    const CFPoint direction = sheet ? sheet->m_Direction : CFPoint();
    CBrickBase* made = m_BrickBeingPushedOut.Get();
    const CRect a = GridBounds(sheet);
    const CRect b = GridBounds(made ? made->GetBaseStyleSheet() : nullptr);
    // The offsets of the made brick at which the two outlines still overlap.
    const float left = float(a.left - b.right), top = float(a.top - b.bottom);
    const float right = float(a.right - b.left), bottom = float(a.bottom - b.top);
    // With both outlines 40 wide and 20 high around their origin, the limits are -40 to 40 and -20
    // to 20. Direction (1, 0) gives tx 40 and a move of (40, 0); direction (1, 1) gives 40 and 20.
    const float tx = AxisLimit(direction.x, left, right);
    const float ty = AxisLimit(direction.y, top, bottom);
    // The smaller quotient wins because parting on one axis is enough. The direction's length
    // cancels out: (2, 0) halves the quotient and gives the same move as (1, 0).
    const float t = tx < ty ? tx : ty;
    CFPoint move = direction * t;
    const CFPoint scale = GetScale();
    // Scaling comes before rotation because the direction belongs to the unrotated frame; with
    // unequal scales the other order would give a different move.
    move.x *= scale.x;
    move.y *= scale.y;
    move.Rotate(GetRadRotated());
    *out = move;
}

// ======================================================================================
// Factory shutdown
// ======================================================================================

void CBrickStyleSheetFactoryShutdown::AddProperties()
{
    using C = CBrickStyleSheetFactoryShutdown;
    auto d = Declare<C>();
    d.Float("Shutdown Delay", &C::m_ShutdownDelay).Units("seconds").Default(0.1f);
}

CBrickStyleSheetFactoryShutdown::CBrickStyleSheetFactoryShutdown() { InitProperties(); }
CBrickStyleSheetFactoryShutdown::~CBrickStyleSheetFactoryShutdown() { FreeProperties(); }
CClassInfo* CBrickStyleSheetFactoryShutdown::GetBrickClass() const { return CBrickFactoryShutdown::SGetClassInfo(); }

void CBrickFactoryShutdown::AddProperties() {}
CBrickFactoryShutdown::CBrickFactoryShutdown() { InitProperties(); }
CBrickFactoryShutdown::~CBrickFactoryShutdown() { FreeProperties(); }
CJString CBrickFactoryShutdown::GetFriendlyName() { return s_FactoryShutdownFriendlyName; }
CClassInfo* CBrickFactoryShutdown::GetClassInfoForStyleSheet() const
{
    return CBrickStyleSheetFactoryShutdown::SGetClassInfo();
}

unsigned int CBrickFactoryShutdown::DoDestroy(CDestroyParams* params)
{
    // The fuses are set before the base class takes this brick apart.
    DestroyAllFactories();
    CBrickBasicDestructible::DoDestroy(params);
    return eDestroyed;
}

void CBrickFactoryShutdown::DestroyAllFactories()
{
    auto* sheet = TemplateSafeCast<CBrickStyleSheetFactoryShutdown>(GetBaseStyleSheet());
    const float delay = sheet ? sheet->m_ShutdownDelay : 0.1f;
    CSpriteList& bricks = CPlayfield::Instance()->GetSimulationData()->m_Bricks;
    for (unsigned int i = 0; i < bricks.GetCount(); ++i) {
        CSprite* sprite = bricks.GetSprite(i);
        auto* brick = sprite ? dynamic_cast<CBrickBase*>(sprite->GetAI()) : nullptr;
        // The list also holds this brick, which is already being destroyed and needs no fuse.
        if (!brick || brick == this)
            continue;
        if (!brick->IsA(CBrickFactory::SGetClassInfo()) && !brick->IsA(CBrickFactoryShutdown::SGetClassInfo()))
            continue;
        brick->SetHittingPlayer(m_HittingPlayer);
        // Another shutdown brick fused here runs this same loop when it is destroyed, with the
        // delay of its own sheet.
        brick->SetFuse(delay);
    }
}
