// The change-area, concussion and exploder bricks.
#include "game/bricks/BrickAreaKinds.h"

#include <cmath>

#include "blit/Blit.h"
#include "game/bricks/BrickKinds.h"
#include "game/bricks/BrickPathPolygon.h"
#include "game/bricks/BrickSwitch.h"
#include "game/core/FrameSelectors.h"
#include "game/core/LayeredSprite.h"
#include "game/core/ParticleGenerators.h"
#include "game/core/Playfield.h"
#include "game/script/BrickPlugInKinds.h"
#include "geometry/ShapeDrawing.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "object/PropertyDeclaration.h"
#include "runtime/Hal.h"
#include "runtime/LocalizedText.h"

// Gives three destructible bricks an effect on their surroundings when they break, together with
// the style sheets that hold their radii, delays and forces. In each case DoDestroy first runs the
// base class's break and then acts on the neighbours. The change area and the concussion wave walk
// the playfield's brick list themselves, passing over the breaking brick and those already
// destroyed, while the exploder hands its numbers to ExplodeNeighbors. The two loops here break
// nothing on the spot: they leave a fuse, a plug-in or an added velocity on the neighbour.
// EditorDraw is a separate path that previews the reach of a selected brick and changes no brick.
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetChangeArea, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickChangeArea, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetConcussion, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickConcussion, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetExploder, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickExploder, 0.0f)

namespace {

// Null for a null sprite and also for a sprite whose AI is not a brick, so the loops below need
// only one test.
CBrickBase* BrickOf(CSprite* sprite) { return sprite ? dynamic_cast<CBrickBase*>(sprite->GetAI()) : nullptr; }

// Returned by reference, so the loops work on the playfield's live list and read its count afresh
// on each pass.
CSpriteList& Bricks() { return CPlayfield::Instance()->GetSimulationData()->m_Bricks; }

CTranslatedJString s_ChangeAreaName("Change Area");
CTranslatedJString s_ConcussionName("Concussion Wave Brick");
CTranslatedJString s_ExploderName("Exploder");

// The overlay's colour at the editor's highlight, or null when the brick is not selected or the
// highlight is off.
bool OverlayAlpha(const CBrickBaseEditorDrawParams* params, unsigned char* alpha)
{
    // Written as a negated "greater than" so that a NaN opacity counts as off, like zero or a
    // negative one.
    if (!params || !params->m_pFrame || !params->m_Selected || !(params->m_HighlightOpacity > 0.0f))
        return false;
    *alpha = (unsigned char)std::lround(std::fmin(params->m_HighlightOpacity, 1.0f) * 255.0f);
    // Above 1 the opacity is cut to 1, which keeps the result within a byte: 0.5 gives 127.5,
    // rounded to 128, and 3.0 gives 255. On a false return alpha is left untouched, so callers
    // must test the result before drawing.
    return true;
}

// The sprite handed in by the editor wins over the brick's own. Params must not be null here,
// which is why callers test it first; the result can still be null when neither sprite exists.
CLayeredSprite* EditorSprite(const CBrickBaseEditorDrawParams* params, CLayeredSprite* own)
{
    return params->m_pSprite ? params->m_pSprite : own;
}

}  // namespace

// ======================================================================================
// Change area
// ======================================================================================

void CBrickStyleSheetChangeArea::AddProperties()
{
    using C = CBrickStyleSheetChangeArea;
    // The defaults repeat the member initialisers in the class, so a change to one belongs in the
    // other too. For both lists index 0 means none: InitializeBrick and Update skip the overlay
    // and the particles at 0.
    auto d = Declare<C>();
    d.Float("Delay", &C::m_Delay).Units("Seconds").Default(0.25f);
    d.Float("Change X Radius", &C::m_ChangeXRadius).Units("pixels").Default(60.0f);
    d.Float("Change Y Radius", &C::m_ChangeYRadius).Units("pixels").Default(60.0f);
    d.List<CFirstItemWhenMissingListProperty>("Idle Particle Generator", &C::m_IdleParticleGenerator,
                                              &ParticleGeneratorInfoList);
    d.List<CFirstItemWhenMissingListProperty>("Overlay Sequence", &C::m_OverlaySequence, &DefaultSequenceList);
}

// InitProperties in the constructor is paired with FreeProperties in the destructor, in all six
// classes here; a new class of this kind needs both.
CBrickStyleSheetChangeArea::CBrickStyleSheetChangeArea() { InitProperties(); }
CBrickStyleSheetChangeArea::~CBrickStyleSheetChangeArea() { FreeProperties(); }
// One half of a two-way link: the sheet names its brick class here, and the brick names its sheet
// class in GetClassInfoForStyleSheet. The two must stay in step.
CClassInfo* CBrickStyleSheetChangeArea::GetBrickClass() const { return CBrickChangeArea::SGetClassInfo(); }

void CBrickChangeArea::AddProperties()
{
    using C = CBrickChangeArea;
    auto d = Declare<C>();
    // The choices are the style sheets themselves, so the stored value is an index into
    // CBrickStyleSheetArray, which TargetSheet resolves.
    d.List<CFirstItemWhenMissingListProperty>("Change To Brick Style", &C::m_ChangeToStyle,
                                              CBrickStyleSheetArray::Instance())
        .HideEditButtons()
        .HideNewAssetButtons();
}

CBrickChangeArea::CBrickChangeArea() { InitProperties(); }
CBrickChangeArea::~CBrickChangeArea() { FreeProperties(); }
CJString CBrickChangeArea::GetFriendlyName() { return s_ChangeAreaName; }
CClassInfo* CBrickChangeArea::GetClassInfoForStyleSheet() const { return CBrickStyleSheetChangeArea::SGetClassInfo(); }
void CBrickChangeArea::AboutToInfect(CInfectParams* params) { RefuseInfection(params); }

// Callers test the result for null before reading a radius or a delay, and do without the effect
// when there is no sheet of this type.
CBrickStyleSheetChangeArea* CBrickChangeArea::GetChangeAreaStyleSheet() const
{
    return TemplateSafeCast<CBrickStyleSheetChangeArea>(GetBaseStyleSheet());
}

namespace {

// The target style's sheet, or null for none and for an index the list does not hold.
CBrickStyleSheet* TargetSheet(unsigned int style)
{
    CBrickStyleSheetArray* sheets = CBrickStyleSheetArray::Instance();
    // The upper bound matters because the index is stored data and the list may be shorter than it
    // expects; 0 is kept for "no target", in which case ChangeBrick lights fuses instead.
    return style != 0 && style < sheets->GetNumItems() ? sheets->GetObject(style) : nullptr;
}

}  // namespace

void CBrickChangeArea::InitializeBrick()
{
    CBrickBasicDestructible::InitializeBrick();
    // This leaves before the whole disguise, not just the random frame: with the selection
    // disabled, the target's sequence and the overlay layer are not set up either.
    if (CSpriteLayer::s_RandomFrameSelectionDisabled || !m_pOwnerSprite)
        return;
    if (CBrickStyleSheet* target = TargetSheet(m_ChangeToStyle))
        if (CSpriteLayer* layer = m_pOwnerSprite->GetLayer(0)) {
            // The target's primary sequence replaces the picture in layer 0, and the random start
            // frame keeps neighbouring bricks from animating in step.
            layer->SetSequence(BrickSequenceAt(target->GetPrimarySequenceIndex()));
            layer->SetCurFrameToRandom();
        }
    CBrickStyleSheetChangeArea* sheet = GetChangeAreaStyleSheet();
    if (sheet && sheet->m_OverlaySequence != 0) {
        const unsigned int overlay = m_pOwnerSprite->AddLayer(BrickSequenceAt(sheet->m_OverlaySequence));
        // The overlay is decoration, so its collision flag is cleared and the brick's outline is
        // not enlarged by it.
        if (CSpriteLayer* layer = m_pOwnerSprite->GetLayer(overlay))
            layer->m_Flags &= ~CSpriteLayer::kLayerCollides;
    }
}

// Since the brick is drawn as its target style, it also collides with that style's outline. A
// target without polygon points, or no target at all, falls back to the brick's own shape.
const CPolygon2D* CBrickChangeArea::GetCollisionPolygon(CSprite* sprite)
{
    CBrickStyleSheet* target = TargetSheet(m_ChangeToStyle);
    if (target && target->GetCollisionPolygon()->GetNumPoints() > 0)
        return target->GetCollisionPolygon();
    return CBrickBasicDestructible::GetCollisionPolygon(sprite);
}

// Follows the same rule as GetCollisionPolygon, so a disguised brick takes the grid shape of the
// style it shows.
const CPolygon2D* CBrickChangeArea::GetGridPolygon()
{
    CBrickStyleSheet* target = TargetSheet(m_ChangeToStyle);
    if (target && target->GetGridPolygon()->GetNumPoints() > 0)
        return target->GetGridPolygon();
    return CBrickBasicDestructible::GetGridPolygon();
}

void CBrickChangeArea::Update(CSprite* sprite, unsigned int flags)
{
    // Layer 1 is taken to be the overlay added by InitializeBrick. With a single layer there is no
    // overlay to advance, and layer 0 is left alone here.
    if (sprite && sprite->GetNumLayers() > 1)
        if (CSpriteLayer* overlay = m_pOwnerSprite ? m_pOwnerSprite->GetLayer(1) : nullptr)
            overlay->AdvanceFrameLooped();
    CBrickStyleSheetChangeArea* sheet = GetChangeAreaStyleSheet();
    // Sparks are asked for on each update while the sprite is collidable. The index is checked
    // against the list as well as against 0 before the generator is fetched.
    if (sprite && sheet && sprite->IsCollidable() && sheet->m_IdleParticleGenerator != 0 &&
        sheet->m_IdleParticleGenerator < ParticleGeneratorInfoList.GetNumItems())
        CPlayfield::Instance()->SpawnBrickSparks(
            sprite, ParticleGeneratorInfoList.GetObject(sheet->m_IdleParticleGenerator), nullptr, nullptr, 1.0f, 1.0f);
    CBrickBasicDestructible::Update(sprite, flags);
}

unsigned int CBrickChangeArea::DoDestroy(CDestroyParams* params)
{
    // Its effects show whatever destroyed it: a quiet end would hide why the bricks change.
    if (params)
        params->m_Quiet = false;
    CBrickBasicDestructible::DoDestroy(params);
    // Runs after the base break, and needs the owner sprite for the centre: ChangeNeighbors does
    // nothing if that pointer is null.
    ChangeNeighbors();
    return eDestroyed;
}

void CBrickChangeArea::ChangeNeighbors()
{
    CBrickStyleSheetChangeArea* sheet = GetChangeAreaStyleSheet();
    if (!sheet || !m_pOwnerSprite)
        return;
    const float rx = sheet->m_ChangeXRadius;
    const float ry = sheet->m_ChangeYRadius;
    // A flat or empty ellipse reaches no brick.
    if (!(ry != 0.0f) || !(rx != 0.0f))
        return;
    const CFPoint centre = m_pOwnerSprite->m_Position;
    CSpriteList& bricks = Bricks();
    for (unsigned int i = 0; i < bricks.GetCount(); ++i) {
        CSprite* sprite = bricks.GetSprite(i);
        CBrickBase* brick = BrickOf(sprite);
        if (!brick || brick == this || brick->IsDestroyed())
            continue;
        // Stretching y by rx / ry turns the ellipse into a circle of radius |rx|, so one distance
        // test serves. With radii 60 and 30, a brick 15 pixels below becomes (0, 30): 900 is
        // within 3600, so it is reached.
        const CFPoint d(sprite->m_Position.x - centre.x, (sprite->m_Position.y - centre.y) * rx / ry);
        const float distanceSquared = d.x * d.x + d.y * d.y;
        if (rx * rx >= distanceSquared && brick->CanBeChangedToDifferentTypeByChangerBricks())
            ChangeBrick(brick, std::sqrt(distanceSquared) / std::fabs(rx) * sheet->m_Delay);
    }
}

void CBrickChangeArea::ChangeBrick(CBrickBase* brick, float delay)
{
    if (!brick)
        return;
    // With no target style the neighbour breaks instead of changing. The hitting player is passed
    // on before the fuse is set, so the later break already has its credit.
    if (m_ChangeToStyle == 0) {
        brick->SetHittingPlayer(m_HittingPlayer);
        brick->SetFuse(delay);
        return;
    }
    // The change is left to a plug-in under the brick's script root, which carries both delay and
    // style. If Create returns null, the brick stays as it is.
    if (CBrickPlugIn* plugIn = CBrickPlugInChangeSelfAfterDelay::Create(delay, m_ChangeToStyle))
        brick->GetScriptRoot()->AddPlugIn(plugIn);
}

void CBrickChangeArea::EditorDraw(CBrickBaseEditorDrawParams* params)
{
    CBrickBasicDestructible::EditorDraw(params);
    unsigned char alpha = 0;
    CBrickStyleSheetChangeArea* sheet = GetChangeAreaStyleSheet();
    CLayeredSprite* sprite = params ? EditorSprite(params, m_pOwnerSprite) : nullptr;
    if (!sheet || !sprite || !OverlayAlpha(params, &alpha))
        return;
    // One cycle is 6 frames of growth and 60 at rest: frame 3 gives 0.5, frame 6 gives 1, frames 7
    // to 65 stay at 1, and frame 66 starts again from 0.
    const unsigned int n = params->m_FrameNumber % 66;
    const float s = n < 7 ? float(n) / 6.0f : 1.0f;
    DrawCircle(params->m_pFrame, sprite->m_Position, s * sheet->m_ChangeXRadius, CColor(0, 255, 0, alpha));
    CBrickStyleSheet* target = TargetSheet(m_ChangeToStyle);
    CSequence* sequence = target ? BrickSequenceAt(target->GetPrimarySequenceIndex()) : nullptr;
    CFrameInterface* frame = sequence ? sequence->GetpFrame(0) : nullptr;
    const CBlitType* blit = sequence ? sequence->GetBlitType() : nullptr;
    if (!frame)
        return;
    // The style it makes fades in over one second of every two.
    const float fade = std::fmin(1.0f, float(GetSystemTickCountForAmbientAnimation() % 2000) / 1000.0f);
    // The blit type belongs to the sequence, not to this drawing, so its opacity is changed only
    // around the one Blit and then put back. Without the restore each redraw would multiply the
    // fade in again. At tick 500 of the cycle an opacity of 0.8 is drawn as 0.4.
    CBlitType* type = const_cast<CBlitType*>(blit);
    const float opacity = type ? type->GetOpacity() : 1.0f;
    if (type)
        type->SetOpacity(opacity * fade);
    params->m_pFrame->Blit(frame, sprite->m_DrawnPosition.x, sprite->m_DrawnPosition.y, type);
    if (type)
        type->SetOpacity(opacity);
}

// ======================================================================================
// Concussion
// ======================================================================================

void CBrickStyleSheetConcussion::AddProperties()
{
    using C = CBrickStyleSheetConcussion;
    // "Force at Wave Edge" is given no default here; its member initialiser is 0, so an untouched
    // wave fades to nothing at the rim.
    auto d = Declare<C>();
    d.Float("Concussion X Radius", &C::m_ConcussionXRadius).Units("pixels").Default(100.0f);
    d.Float("Concussion Y Radius", &C::m_ConcussionYRadius).Units("pixels").Default(100.0f);
    d.Float("Force at Wave Center", &C::m_ForceAtWaveCenter).Units("pixels/sec").Default(33.3f);
    d.Float("Force at Wave Edge", &C::m_ForceAtWaveEdge).Units("pixels/sec");
    d.Float("Concussion Delay", &C::m_ConcussionDelay).Units("sec/pixel").Default(0.0025f).Editable(eNotEditable);
}

CBrickStyleSheetConcussion::CBrickStyleSheetConcussion() { InitProperties(); }
CBrickStyleSheetConcussion::~CBrickStyleSheetConcussion() { FreeProperties(); }
CClassInfo* CBrickStyleSheetConcussion::GetBrickClass() const { return CBrickConcussion::SGetClassInfo(); }

void CBrickConcussion::AddProperties()
{
    using C = CBrickConcussion;
    auto d = Declare<C>();
    d.Float("Force Multiplier", &C::m_ForceMultiplier).Default(1.0f).Range(0.0f, 10.0f);
}

CBrickConcussion::CBrickConcussion() { InitProperties(); }
CBrickConcussion::~CBrickConcussion() { FreeProperties(); }
CJString CBrickConcussion::GetFriendlyName() { return s_ConcussionName; }
CClassInfo* CBrickConcussion::GetClassInfoForStyleSheet() const { return CBrickStyleSheetConcussion::SGetClassInfo(); }

unsigned int CBrickConcussion::DoDestroy(CDestroyParams* params)
{
    // Any answer other than eDestroyed is passed straight back without a push, so the wave belongs
    // only to a break that really happened.
    const unsigned int result = CBrickBasicDestructible::DoDestroy(params);
    if (result != eDestroyed)
        return result;
    // The brick's multiplier scales both ends of the force, which keeps the shape of the falloff;
    // at 0 the neighbours gain no velocity.
    if (const auto* sheet = TemplateSafeCast<CBrickStyleSheetConcussion>(GetBaseStyleSheet()))
        PushNeighbors(sheet->m_ConcussionXRadius, sheet->m_ConcussionYRadius,
                      sheet->m_ForceAtWaveCenter * m_ForceMultiplier, sheet->m_ForceAtWaveEdge * m_ForceMultiplier);
    return eDestroyed;
}

void CBrickConcussion::PushNeighbors(float xRadius, float yRadius, float forceAtCentre, float forceAtEdge)
{
    if (!(xRadius != 0.0f) || !(yRadius != 0.0f) || !m_pOwnerSprite)
        return;
    const CFPoint centre = m_pOwnerSprite->m_Position;
    CSpriteList& bricks = Bricks();
    for (unsigned int i = 0; i < bricks.GetCount(); ++i) {
        CSprite* sprite = bricks.GetSprite(i);
        CBrickBase* brick = BrickOf(sprite);
        if (!brick || brick == this || brick->IsDestroyed() || brick->IsA(CBrickPathPolygon::SGetClassInfo()) ||
            brick->IsA(CBrickPositionMarker::SGetClassInfo()) || brick->IsA(CBrickBallDeflector::SGetClassInfo()))
            continue;
        const CFPoint d = sprite->m_Position - centre;
        // The stretched offset e serves only for the reach and the falloff, while the push below
        // uses the true offset d. Taking the direction from e would tilt it whenever the radii
        // differ.
        const CFPoint e(d.x, d.y * xRadius / yRadius);
        const float reach = std::sqrt(e.x * e.x + e.y * e.y);
        // The negated test also drops a NaN reach, which would otherwise put NaN into a brick's
        // velocity.
        if (!(xRadius * xRadius >= reach * reach))
            continue;
        // t is 0 at the centre and 1 on the rim. With radii of 100, a centre force of 33.3 and an
        // edge force of 0, a brick 50 pixels away has t = 0.5 and gets 16.65.
        const float t = reach / std::fabs(xRadius);
        const float force = forceAtEdge * t + (1.0f - t) * forceAtCentre;
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        // At the centre point there is no direction to push in.
        const CFPoint direction = length > 0.0f ? CFPoint(d.x / length, d.y / length) : CFPoint();
        brick->AddVelocity(CFPoint(direction.x * force, direction.y * force));
    }
}

void CBrickConcussion::EditorDraw(CBrickBaseEditorDrawParams* params)
{
    CBrickBasicDestructible::EditorDraw(params);
    unsigned char alpha = 0;
    const auto* sheet = TemplateSafeCast<CBrickStyleSheetConcussion>(GetBaseStyleSheet());
    CLayeredSprite* sprite = params ? EditorSprite(params, m_pOwnerSprite) : nullptr;
    if (!sheet || !sprite || !OverlayAlpha(params, &alpha))
        return;
    // The delay is in seconds per pixel, so multiplying by the X radius gives the seconds the wave
    // takes to the rim: 0.0025 x 100 is 0.25 seconds, about 15 frames of growth.
    const float s =
        CBrickExploder::PulseScale(params->m_FrameNumber, sheet->m_ConcussionDelay * sheet->m_ConcussionXRadius);
    const float rx = s * sheet->m_ConcussionXRadius;
    const float ry = s * sheet->m_ConcussionYRadius;
    const CColor blue(0, 0, 255, alpha);
    // Corners of a unit octagon, 0.707 being the cosine of 45 degrees rounded. Each is scaled by
    // the two radii separately, and the modulo below joins the last corner to the first.
    const float unit[8][2] = {{1.0f, 0.0f},  {0.707f, 0.707f},   {0.0f, 1.0f},  {-0.707f, 0.707f},
                              {-1.0f, 0.0f}, {-0.707f, -0.707f}, {0.0f, -1.0f}, {0.707f, -0.707f}};
    const CFPoint c = sprite->m_Position;
    for (int i = 0; i < 8; ++i) {
        const float* a = unit[i];
        const float* b = unit[(i + 1) % 8];
        params->m_pFrame->LineFloat(c.x + a[0] * rx, c.y + a[1] * ry, c.x + b[0] * rx, c.y + b[1] * ry, blue, 1.0f);
    }
}

// ======================================================================================
// Exploder
// ======================================================================================

void CBrickStyleSheetExploder::AddProperties()
{
    using C = CBrickStyleSheetExploder;
    auto d = Declare<C>();
    d.Float("Explosion X Radius", &C::m_ExplosionXRadius).Units("pixels").Default(48.0f);
    d.Float("Explosion Y Radius", &C::m_ExplosionYRadius).Units("pixels").Default(27.0f);
    d.Float("Explosion Delay", &C::m_ExplosionDelay).Units("seconds").Default(0.1f).Range(0.0f, 500.0f).Step(0.1f);
}

CBrickStyleSheetExploder::CBrickStyleSheetExploder() { InitProperties(); }
CBrickStyleSheetExploder::~CBrickStyleSheetExploder() { FreeProperties(); }
CClassInfo* CBrickStyleSheetExploder::GetBrickClass() const { return CBrickExploder::SGetClassInfo(); }

// The brick adds no settings of its own; what varies between exploders sits in the style sheet,
// the scale and the rotation.
void CBrickExploder::AddProperties() {}

CBrickExploder::CBrickExploder() { InitProperties(); }
CBrickExploder::~CBrickExploder() { FreeProperties(); }
CJString CBrickExploder::GetFriendlyName() { return s_ExploderName; }
CClassInfo* CBrickExploder::GetClassInfoForStyleSheet() const { return CBrickStyleSheetExploder::SGetClassInfo(); }
void CBrickExploder::AboutToInfect(CInfectParams* params) { RefuseInfection(params); }

unsigned int CBrickExploder::DoDestroy(CDestroyParams* params)
{
    // Used when the style sheet is not an exploder's: the sheet's default radii, but the shortest
    // fuse and no scaling.
    float rx = 48.0f, ry = 27.0f, delay = kShortestDelay;
    if (const auto* sheet = TemplateSafeCast<CBrickStyleSheetExploder>(GetBaseStyleSheet())) {
        const CFPoint scale = GetScale();
        rx = sheet->m_ExplosionXRadius * scale.x;
        ry = sheet->m_ExplosionYRadius * scale.y;
        // Never at once (a NaN from data included): the neighbours break one step later at the
        // earliest, so every brick of a chain is destroyed once, by its own fuse.
        if (sheet->m_ExplosionDelay > kShortestDelay)
            delay = sheet->m_ExplosionDelay;
    }
    // Read before the base call, which receives the same modifiable params. Null params count as
    // not quiet and carry no cause.
    const bool quiet = params && params->m_Quiet;
    CBrickBasicDestructible::DoDestroy(params);
    ExplodeNeighbors(rx, ry, delay, !quiet, GetRadRotated(), params ? params->m_pCauseAI : nullptr);
    // Differs from the eDestroyed of the other two bricks, telling the caller that this brick has
    // already set off its own blast.
    return eDestroyedOwnBlast;
}

float CBrickExploder::PulseScale(unsigned int frameNumber, float growthSeconds)
{
    const float frames = growthSeconds * 60.0f;
    // The limit of 99 is applied before the cast because converting a float too large for unsigned
    // is undefined. Zero, negative and NaN times give 0, raised to 1 below so the division has a
    // valid divisor.
    unsigned int growth = !(frames > 0.0f) ? 0u : (frames >= 99.0f ? 99u : unsigned(frames));
    if (growth == 0)
        growth = 1;
    // A fuse of 0.1 seconds gives 6 frames of growth in a cycle of 66: frame 3 returns 0.5, frames
    // 6 to 65 return 1, and frame 66 is back at 0.
    const unsigned int n = frameNumber % (growth + 60);
    return n <= growth ? float(n) / float(growth) : 1.0f;
}

void CBrickExploder::EditorDraw(CBrickBaseEditorDrawParams* params)
{
    CBrickBasicDestructible::EditorDraw(params);
    unsigned char alpha = 0;
    const auto* sheet = TemplateSafeCast<CBrickStyleSheetExploder>(GetBaseStyleSheet());
    CLayeredSprite* sprite = params ? EditorSprite(params, m_pOwnerSprite) : nullptr;
    if (!sheet || !sprite || !OverlayAlpha(params, &alpha))
        return;
    const float s = PulseScale(params->m_FrameNumber, sheet->m_ExplosionDelay);
    const CFPoint scale = GetScale();
    const float rx = s * sheet->m_ExplosionXRadius * scale.x;
    const float ry = s * sheet->m_ExplosionYRadius * scale.y;
    // The oval is given as an X radius and a ratio, so rx must not be 0, which it is on the first
    // frame of each pulse. The pulse cancels out of the ratio: 27 / 48 stays 0.5625 at any size
    // when the scale is even.
    if (rx != 0.0f)
        DrawOval(params->m_pFrame, sprite->m_Position, rx, ry / rx, GetRadRotated(), CColor(255, 0, 0, alpha));
}

// An unforced hit has no effect here. A forced one goes through Destroy with the mover as the
// cause, which DoDestroy then hands on to the neighbours; a null mover is allowed and gives a null
// sprite.
void CBrickExploder::WasHitByBrick(CBrickBase* mover, const CFPoint&, bool forced)
{
    if (!forced)
        return;
    CDestroyParams params(mover, mover ? mover->GetOwnerSprite() : nullptr, false);
    Destroy(&params);
}
