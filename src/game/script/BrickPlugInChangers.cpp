// The brick changers.
#include "game/script/BrickPlugInChangers.h"

#include <cmath>

#include "game/core/BrickBase.h"
#include "game/core/BrickStyleSheet.h"
#include "game/core/FrameSelectors.h"
#include "game/core/LayeredSprite.h"
#include "game/core/ParticleGenerators.h"
#include "game/core/Playfield.h"
#include "image/ClippedProxyFrame.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "object/DynamicPropertyRegistry.h"
#include "object/PropertyDeclaration.h"
#include "runtime/Hal.h"
#include "sound/Audio.h"

// Swaps a brick for a new brick of another style sheet while play goes on. Update only counts time
// or steps down. The swap itself waits for DoSelfDestructiveBehavior and goes through the shared
// ChangeBrick, which moves the script to the new brick, so a plug-in that is to disappear has to
// leave the script first. Spreading works by giving fresh change plug-ins to nearby bricks through
// AddToAllBricksNearOrigonBrick; each of those later repeats the search around its own brick. A
// flag property on the brick marks a pending spread change, so that overlapping waves do not
// stack.
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInChangeBrick, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInChangeNeighborsWhenDestroyed, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickPlugInChangeSelfAfterDelay, 1.0f)

CBoolProperty* const g_AboutToChangeDueToNeighborsChangeProperty =
    CBoolElement("About To Change Due To Neighbors Change").Make();
static CAutoRegisterDynamicProperty s_RegisterAboutToChange(g_AboutToChangeDueToNeighborsChangeProperty,
                                                            CBrickBase::SGetClassInfo(),
                                                            CDynamicPropertyRegistry::eAttachedByCodeOnly,
                                                            "A spreading change is about to change this brick");

namespace {

const char* const kChangeSound = "Brick Change.wav";
const char* const kChangeParticleGenerator = "Effects/Particle Generators/Bricks/Brick Change Type";
// Seconds between the waves of a spreading change.
const float kWaveDelay = 0.1f;
// How far past its own grid size a brick's change spreads.
const float kSpreadReach = 1.3f;

// A brick is the AI object of its sprite; a null sprite, or one whose AI is something else, gives
// null.
CBrickBase* BrickOf(CSprite* sprite) { return sprite ? dynamic_cast<CBrickBase*>(sprite->GetAI()) : nullptr; }

// Index 0 stands for no generator and an index past the end of the list is treated the same way,
// so callers test only the pointer.
CParticleGeneratorInfo* ParticleGenerator(unsigned int index)
{
    return index != 0 && index < ParticleGeneratorInfoList.GetNumItems() ? ParticleGeneratorInfoList.GetObject(index)
                                                                         : nullptr;
}

CSequence* SequenceAt(unsigned int index)
{
    return index != 0 && index < DefaultSequenceList.GetNumItems() ? DefaultSequenceList.GetObject(index) : nullptr;
}

// The effect rows every changer shares, in their order.
template <class C>
void DeclareChangeEffects(CPropertyDeclaration<C>& d)
{
    // The template relies on the member names, so a class that uses it must have m_ChangeSound,
    // m_ChangeParticleGenerator and m_ChangeEffect.
    d.template List<CFirstItemWhenMissingListProperty>("Effects/Change Sound", &C::m_ChangeSound,
                                                       CAudioArray::Instance())
        .Default(kChangeSound);
    d.template List<CFirstItemWhenMissingListProperty>("Effects/Change Particle Generator",
                                                       &C::m_ChangeParticleGenerator, &ParticleGeneratorInfoList)
        .Default(kChangeParticleGenerator);
    // Unlike the two rows above, this one names no default item.
    d.template List<CFirstItemWhenMissingListProperty>("Effects/Change Effect", &C::m_ChangeEffect,
                                                       &DefaultSequenceList);
}

}  // namespace

// ======================================================================================
// Change brick
// ======================================================================================

void CBrickPlugInChangeBrick::AddProperties()
{
    using C = CBrickPlugInChangeBrick;
    SGetClassInfo()->SetGroupToPutThisIn("Script");
    SGetClassInfo()->SetClassDescription(
        "Change this bricks, and possibly its neighbors, to a new style/type of brick");
    auto d = Declare<C>();
    d.Float("Delay Before Change", &C::m_DelayBeforeChange).Units("second");
    // Run state: RestartFromBegining loads it from the delay and Update counts it down, which is
    // why it is not editable.
    d.Float("Seconds Remaining Before Change", &C::m_SecondsRemaining).Editable(eNotEditable);
    d.Bool("It Is Time ToChange ASAP", &C::m_ChangeNow).Editable(eNotEditable);
    d.Bool("Delete Self When Done", &C::m_DeleteSelfWhenDone).Editable(eNotEditable);
    d.Bool("Also Change Similar Neighbors", &C::m_AlsoChangeSimilarNeighbors);
    d.List<CFirstItemWhenMissingListProperty>("Change To Brick Style", &C::m_ChangeToStyle,
                                              CBrickStyleSheetArray::Instance());
    DeclareChangeEffects(d);
}

CBrickPlugInChangeBrick::CBrickPlugInChangeBrick() { InitProperties(); }
CBrickPlugInChangeBrick::~CBrickPlugInChangeBrick() { FreeProperties(); }

// The defaults are applied first because ResetToDefault would otherwise overwrite the values given
// here. The countdown is not set: the delay takes effect when RestartFromBegining copies it into
// m_SecondsRemaining.
CBrickPlugInChangeBrick* CBrickPlugInChangeBrick::Create(float delay, unsigned int style, bool deleteSelfWhenDone,
                                                         bool alsoChangeSimilarNeighbors, unsigned int sound,
                                                         unsigned int particleGenerator, unsigned int effect)
{
    auto* plugIn = new CBrickPlugInChangeBrick;
    plugIn->ResetToDefault();
    plugIn->m_DelayBeforeChange = delay;
    plugIn->m_ChangeToStyle = style;
    plugIn->m_DeleteSelfWhenDone = deleteSelfWhenDone;
    plugIn->m_AlsoChangeSimilarNeighbors = alsoChangeSimilarNeighbors;
    plugIn->m_ChangeSound = sound;
    plugIn->m_ChangeParticleGenerator = particleGenerator;
    plugIn->m_ChangeEffect = effect;
    return plugIn;
}

void CBrickPlugInChangeBrick::RestartFromBegining(CRestartParams*)
{
    // A delay of 0 must not stay 0. Update raises m_ChangeNow only on the way from above 0 down to
    // 0, so a countdown that began at 0 would be reported done without any change; the tiny value
    // below sends it through that branch once.
    m_SecondsRemaining = m_DelayBeforeChange;
    // Not above 0 (NaN included): the change falls due in the first step.
    if (!(m_SecondsRemaining > 0.0f))
        m_SecondsRemaining = 0.0001f;
    m_ChangeNow = false;
}

// Decides when the change is due but does not make it, since replacing the brick here would pull
// it away under its own update. With a delay of 0.1 and steps of 0.04 seconds the countdown goes
// 0.06, 0.02, then below 0, so the third update raises m_ChangeNow.
void CBrickPlugInChangeBrick::Update(CUpdateParams* params)
{
    if (m_SecondsRemaining > 0.0f) {
        m_SecondsRemaining -= params->m_Seconds;
        if (m_SecondsRemaining <= 0.0f) {
            m_SecondsRemaining = 0.0f;
            // Style 0, a missing brick or a brick that already has the wanted style raises no
            // flag; the plug-in is then done in this same update, with no effects and no
            // spreading.
            if (m_ChangeToStyle != 0 && m_pBrick && m_ChangeToStyle != m_pBrick->GetStyleSheetIndex())
                m_ChangeNow = true;
        }
    }
    // While a change is pending the plug-in does not report done, so an enclosing sequence is not
    // told to move on before the swap has happened.
    if (!(m_SecondsRemaining > 0.0f) && !m_ChangeNow)
        params->m_Done = true;
}

void CBrickPlugInChangeBrick::DoSelfDestructiveBehavior(CSelfDestructiveParams* params)
{
    if (m_ChangeNow)
        ExecuteChangeNow(params);
}

// Plays the effects, spreads to the neighbours and then swaps the brick. The order matters:
// effects and search need the old sprite where it stands, and ChangeBrick takes it out of the
// playfield's list. The plug-in may have deleted itself on return, so a caller must not touch its
// members afterwards.
void CBrickPlugInChangeBrick::ExecuteChangeNow(CSelfDestructiveParams* params)
{
    CBrickBase* brick = m_pBrick;
    CLayeredSprite* sprite = brick ? brick->GetOwnerSprite() : nullptr;
    if (!sprite) {
        // Without a sprite there is nothing to replace. Dropping the flag lets the next Update
        // report done instead of waiting for good.
        m_ChangeNow = false;
        return;
    }
    CPlayfield* playfield = CPlayfield::Instance();
    if (CParticleGeneratorInfo* sparks = ParticleGenerator(m_ChangeParticleGenerator))
        playfield->SpawnBrickSparks(sprite, sparks, nullptr, nullptr, 1.0f, 1.0f);
    if (m_ChangeSound != 0)
        sprite->PlayAudio(m_ChangeSound);
    if (CSequence* effect = SequenceAt(m_ChangeEffect))
        playfield->CreateExplosion(sprite, effect, 0.0f, 1.0f, 1.0f);
    if (m_AlsoChangeSimilarNeighbors) {
        const CFPoint size = brick->GetGridSize();
        const CFPoint scale = brick->GetScale();
        // The reach covers direct neighbours but not diagonal ones. For a 40 by 20 grid size at
        // scale 1 the semi-axes are 52 and 26: a brick 40 to the side is inside, one 80 away is
        // not, and one at (40, 20) falls outside. The two true arguments make each neighbour's
        // plug-in remove itself and spread further in turn.
        AddToAllBricksNearOrigonBrick(brick, brick->GetStyleSheetIndex(), size.x * kSpreadReach * scale.x,
                                      size.y * kSpreadReach * scale.y, kWaveDelay, m_ChangeToStyle, true, true,
                                      m_ChangeSound, m_ChangeParticleGenerator, m_ChangeEffect, brick->GetRadRotated());
    }
    // Cleared before the swap because a plug-in that is not deleted lives on in the new brick's
    // script and must not arrive there with a change still pending.
    m_ChangeNow = false;
    params->m_Destroyed = true;

    // Only a top-level plug-in can leave the script before the change; one nested in a container
    // goes over to the new brick with the rest of the script, whatever its data says, so the new
    // brick never holds a freed plug-in.
    CBrickPlugInSimultaneous* root = brick->GetScriptRoot();
    const bool deleteSelf = m_DeleteSelfWhenDone && root->Find(this) != 0xFFFFFFFFu;
    if (deleteSelf) {
        root->DetachPlugIns(this);
        // The new brick is built with the old one's properties, so the mark has to go before the
        // swap; carried over, it would keep later spreading changes from touching the new brick.
        g_AboutToChangeDueToNeighborsChangeProperty->RemoveFrom(brick);
    }
    ChangeBrick(brick, m_ChangeToStyle);
    // This has to stay the last statement, since no member may be read once the object is gone.
    if (deleteSelf)
        delete this;
}

// Walks the whole brick list and tests each centre against the turned ellipse. The new plug-ins
// only wait in the scripts of the bricks found; no brick is replaced here, so the list keeps its
// order during the walk.
void CBrickPlugInChangeBrick::AddToAllBricksNearOrigonBrick(CBrickBase* origin, unsigned int fromStyle, float rx,
                                                            float ry, float delay, unsigned int toStyle,
                                                            bool deleteSelf, bool spread, unsigned int sound,
                                                            unsigned int particleGenerator, unsigned int effect,
                                                            float rotation)
{
    CSprite* originSprite = origin ? origin->GetOwnerSprite() : nullptr;
    // No style changes nothing; a flat ellipse reaches no brick.
    if (!originSprite || toStyle == 0 || !(ry != 0.0f))
        return;
    CSpriteList& bricks = CPlayfield::Instance()->GetSimulationData()->m_Bricks;
    for (unsigned int i = 0; i < bricks.GetCount(); ++i) {
        CSprite* sprite = bricks.GetSprite(i);
        CBrickBase* brick = BrickOf(sprite);
        if (!brick || brick == origin || brick->IsDestroyed())
            continue;
        CFPoint d = sprite->m_Position - originSprite->m_Position;
        // Turning the distance back by the rotation lines it up with the ellipse's own axes.
        d.Rotate(-rotation);
        // Stretching y by rx / ry turns the ellipse into a circle of radius rx, so one comparison
        // is enough. With rx 52 and ry 26, an offset of (40, 20) becomes (40, 40), and 3200 is
        // more than 2704: out of reach.
        d.y = d.y * rx / ry;
        // Written as a negated test so that a NaN distance counts as out of reach.
        if (!(d.x * d.x + d.y * d.y <= rx * rx))
            continue;
        // This also keeps a wave from running back: bricks already turned from style 3 to style 5
        // no longer match a wave that looks for 3.
        if (fromStyle != 0 && fromStyle != brick->GetStyleSheetIndex())
            continue;
        if (!brick->CanBeChangedToDifferentTypeByChangerBricks() ||
            g_AboutToChangeDueToNeighborsChangeProperty->GetValue(brick))
            continue;
        // Each brick gets its own plug-in with its own delay, so the waves add up: at 0.1 seconds
        // each, a brick three places away changes about 0.3 seconds after the origin.
        brick->GetScriptRoot()->AddPlugIn(Create(delay, toStyle, deleteSelf, spread, sound, particleGenerator, effect));
        g_AboutToChangeDueToNeighborsChangeProperty->SetValue(brick, true);
    }
}

// Every way to refuse comes before the old sprite is replaced, so on false the playfield's list is
// as it was.
bool CBrickPlugInChangeBrick::ChangeBrick(CBrickBase* brick, unsigned int style)
{
    CLayeredSprite* oldSprite = brick ? brick->GetOwnerSprite() : nullptr;
    if (!oldSprite || style == 0)
        return false;
    CSpriteList& bricks = CPlayfield::Instance()->GetSimulationData()->m_Bricks;
    // Tested before the new brick is made, because making it takes the script away from the old
    // brick; a refusal after that would leave the old brick standing without one.
    if (bricks.GetSpriteIndex(oldSprite) == 0xFFFFFFFFu)
        return false;
    CLayeredSprite* sprite = CBrickStyleSheetArray::Instance()->CreateNewBrickSpriteUsingStyleSheet(
        style, CBrickStyleSheetArray::eTakeScript, brick, nullptr);
    if (!sprite)
        return false;
    const CFPoint at = oldSprite->m_Position;
    sprite->SetPosition(at);
    // The last position is made equal to the current one so that the new sprite does not seem to
    // have travelled from elsewhere in its first step.
    sprite->SetLastPosition(&at);
    // The old sprite (and the brick it owns) leaves the list at once and is freed when the
    // running walk ends: its update may be the one on the stack.
    bricks.ReplaceAndDelete(oldSprite, sprite);
    if (CBrickBase* changed = BrickOf(sprite)) {
        // The script came over from the old brick, which is about to be freed, so its plug-ins
        // have to be tied to the new one.
        changed->GetScriptRoot()->AttachToBrick(changed);
        // The script starts again from its beginning at the new brick's first update.
        changed->m_PlugInsStarted = false;
    }
    // Lookups cached by name could still lead to the replaced brick.
    BrickNameCache.Flush();
    return true;
}

// ======================================================================================
// Change neighbours when destroyed
// ======================================================================================

void CBrickPlugInChangeNeighborsWhenDestroyed::AddProperties()
{
    using C = CBrickPlugInChangeNeighborsWhenDestroyed;
    SGetClassInfo()->SetGroupToPutThisIn("Script");
    auto d = Declare<C>();
    d.List<CFirstItemWhenMissingListProperty>("Change To Brick Style", &C::m_ChangeToStyle,
                                              CBrickStyleSheetArray::Instance());
    d.List<CFirstItemWhenMissingListProperty>("Change From Brick Style", &C::m_ChangeFromStyle,
                                              CBrickStyleSheetArray::Instance())
        .Description("A value of !none means to allow any name to change regardless of style");
    DeclareChangeEffects(d);
}

CBrickPlugInChangeNeighborsWhenDestroyed::CBrickPlugInChangeNeighborsWhenDestroyed() { InitProperties(); }
CBrickPlugInChangeNeighborsWhenDestroyed::~CBrickPlugInChangeNeighborsWhenDestroyed() { FreeProperties(); }

void CBrickPlugInChangeNeighborsWhenDestroyed::HandleMessage(CMessage* message)
{
    if (!message || !m_pBrick || message->GetTypeID() != GetBrickDestroyedMessageID())
        return;
    // The destroyed brick still stands while the message travels; it is the origin, so it is
    // never changed itself. Its scale does not widen the reach.
    const CFPoint size = m_pBrick->GetGridSize();
    // A from-style of 0 lets the first wave take bricks of any style. Later waves are narrower:
    // each changed brick spreads through ExecuteChangeNow, which passes that brick's own old
    // style. With a to-style of 0 the call returns at once and nothing spreads.
    CBrickPlugInChangeBrick::AddToAllBricksNearOrigonBrick(
        m_pBrick, m_ChangeFromStyle, size.x * kSpreadReach, size.y * kSpreadReach, kWaveDelay, m_ChangeToStyle, true,
        true, m_ChangeSound, m_ChangeParticleGenerator, m_ChangeEffect, m_pBrick->GetRadRotated());
}

// A triangle wave with a period of 2.2 seconds that moves the edge between -5 and 5 pixels. At 0
// ms w is -0.125 and 0.375 * 39.5 rounds to 15, giving -5; at 550 ms the result is 0, and at 1100
// ms w is 0.125 and the result is 5.
int CBrickPlugInChangeNeighborsWhenDestroyed::PreviewLeftOffset(uint32_t ticks)
{
    const float u = std::fmod(float(ticks) / 1000.0f, 2.2f) / 2.2f;
    const float w = (0.5f - std::fabs(2.0f * u - 1.0f)) * 0.25f;
    return int(std::rint((0.5f + w) * 39.5f)) - 20;
}

// Draws a frame of the target style over the brick, cut off at a swaying left edge, so that both
// styles show side by side. Anything missing on the way, from sprite to frame, simply means no
// preview.
void CBrickPlugInChangeNeighborsWhenDestroyed::Draw(CDrawParams* params)
{
    CLayeredSprite* sprite = m_pBrick ? m_pBrick->GetOwnerSprite() : nullptr;
    CSpriteLayer* layer = sprite ? sprite->GetLayer(0) : nullptr;
    if (!params || !params->m_pFrame || !layer)
        return;
    CBrickStyleSheet* sheet = m_ChangeToStyle != 0 && m_ChangeToStyle < CBrickStyleSheetArray::Instance()->GetNumItems()
                                  ? CBrickStyleSheetArray::Instance()->GetObject(m_ChangeToStyle)
                                  : nullptr;
    CSequence* sequence = sheet ? SequenceAt(sheet->GetPrimarySequenceIndex()) : nullptr;
    const unsigned int frames = sequence ? sequence->GetTotalFrames() : 0;
    if (frames == 0)
        return;
    float fraction = layer->GetFramePosition();
    // A negative or NaN position becomes 0, since converting it to unsigned below would be
    // undefined.
    if (!(fraction > 0.0f))
        fraction = 0.0f;
    unsigned int index = unsigned(float(frames) * fraction);
    // A position of 1 would point one past the end: with 10 frames, 0.5 picks frame 5 and 1.0
    // gives 10, which is held at 9.
    if (index >= frames)
        index = frames - 1;
    CFrameInterface* frame = sequence->GetpFrame(index);
    // The frame goes through the brick's own layer, so the preview takes on the transformation of
    // the brick it covers.
    frame = frame ? layer->GetTransformedFrame(frame) : nullptr;
    if (!frame)
        return;
    const int x = sprite->m_DrawnPosition.x;
    const int y = sprite->m_DrawnPosition.y;
    // The sway follows the system clock and not the brick's age, so bricks drawn at the same tick
    // sway together.
    const int left = x + PreviewLeftOffset(GetSystemTickCount());
    // The rectangle is far larger than a brick on the other three sides; only its left edge is
    // meant to cut.
    CRect clip(left, y - 1000, left + 1020, y + 1000);
    CClippedProxyFrame clipped(params->m_pFrame);
    clipped.SetClippingRect(&clip);
    clipped.Blit(frame, x, y, sequence->GetBlitType());
}

// ======================================================================================
// Change self after delay
// ======================================================================================

void CBrickPlugInChangeSelfAfterDelay::AddProperties()
{
    using C = CBrickPlugInChangeSelfAfterDelay;
    SGetClassInfo()->SetGroupToPutThisIn("Internal");
    SGetClassInfo()->SetClassDescription(
        "This plug-in is automatically added to a bricks during game play when a Change Area brick is destroyed.  It "
        "is not design to be manually applied to brick in the level editor.");
    auto d = Declare<C>();
    d.Uint("Updates Until Change", &C::m_UpdatesUntilChange).Units("60ths of a second").Default(10u);
    d.List<CFirstItemWhenMissingListProperty>("Change To Brick Style", &C::m_ChangeToStyle,
                                              CBrickStyleSheetArray::Instance());
}

CBrickPlugInChangeSelfAfterDelay::CBrickPlugInChangeSelfAfterDelay() { InitProperties(); }
CBrickPlugInChangeSelfAfterDelay::~CBrickPlugInChangeSelfAfterDelay() { FreeProperties(); }

CBrickPlugInChangeSelfAfterDelay* CBrickPlugInChangeSelfAfterDelay::Create(float delaySeconds, unsigned int styleIndex)
{
    auto* plugIn = new CBrickPlugInChangeSelfAfterDelay;
    plugIn->ResetToDefault();
    plugIn->m_ChangeToStyle = styleIndex;
    // Rounded to whole steps; a delay from data that is negative, NaN or past the counter's
    // range is bounded first.
    const float steps = std::rint(delaySeconds * 60.0f);
    // A delay of 0.1 gives 6 steps and a negative or NaN one gives 0. The upper bound is the
    // largest float below 2 to the 32nd; converting anything greater to unsigned would be
    // undefined.
    plugIn->m_UpdatesUntilChange = !(steps > 0.0f) ? 0u : (steps >= 4294967040.0f ? 4294967040u : unsigned(steps));
    return plugIn;
}

// Stops at 0 instead of wrapping round. The class has no restart of its own, so restarting the
// script does not refill the counter.
void CBrickPlugInChangeSelfAfterDelay::Update(CUpdateParams*)
{
    if (m_UpdatesUntilChange > 0)
        --m_UpdatesUntilChange;
}

void CBrickPlugInChangeSelfAfterDelay::DoSelfDestructiveBehavior(CSelfDestructiveParams* params)
{
    // Style 0 is no style: the plug-in waits without acting rather than making a brick of "!None".
    if (m_UpdatesUntilChange > 0 || m_ChangeToStyle == 0 || !m_pBrick)
        return;
    CBrickBase* brick = m_pBrick;
    CBrickPlugInSimultaneous* root = brick->GetScriptRoot();
    // Only a plug-in directly under the script root can be detached here. One nested in a
    // container does nothing, because deleting it would leave its container with a dangling
    // pointer.
    if (root->Find(this) == 0xFFFFFFFFu)
        return;
    params->m_Destroyed = true;
    // Detached before the swap, since the script moves to the new brick and would otherwise take
    // along a pointer to the object deleted below.
    root->DetachPlugIns(this);
    ChangeBrick(brick, m_ChangeToStyle);
    delete this;
}
