// The simple brick kinds and the start-up list of classes that only data files name.
#include "game/bricks/BrickKinds.h"

#include "game/bricks/BrickPathPolygon.h"
#include "game/core/BallAI.h"
#include "game/core/BallPlugIns.h"
#include "game/core/LayeredSprite.h"
#include "game/core/Playfield.h"
#include "game/script/BrickPlugInKinds.h"
#include "image/SequenceList.h"
#include "object/PropertyDeclaration.h"
#include "runtime/Rand.h"
#include "sound/Audio.h"
#include "sound/AudioStandardTypes.h"

// Gives each simple brick kind its reaction to being hit, as a result code from WasHitByHitter
// that says whether the brick is unharmed, damaged or to be destroyed. Settings shared by a kind
// live in its style sheet, while counters and switches live in the brick. On/off detonators also
// act on each other through the playfield's brick list: once no live one is inactive, the
// activated ones are destroyed together. The multi-hit brick chooses its reaction by the edge that
// was struck. The last function ties classes into the program that data files refer to by name.
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetNormal, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickNormal, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetNearlyIndestructible, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickNearlyIndestructible, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetOptional, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickOptional, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetShredder, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickShredder, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetOnOff, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickOnOff, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetNHitSide, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickNHitSide, 0.0f)

namespace {

CTranslatedJString s_NormalName("Normal");
CTranslatedJString s_NearlyIndestructibleName("Indestructible");
CTranslatedJString s_OptionalName("Optional");
CTranslatedJString s_ShredderName("Shredder");
CTranslatedJString s_OnOffName("On/Off Detonator");

// The 25th hit destroys a nearly indestructible brick.
constexpr unsigned int kHitsSurvived = 24;

CSprite* SpriteOf(CBrickBase* brick) { return brick ? brick->GetOwnerSprite() : nullptr; }

}  // namespace

// The marker "%d[HitCount]" is replaced as plain text by CBrickNHitSide::GetFriendlyName and is
// not a printf format, so the text and its translations must keep it letter for letter.
CTranslatedJString BrickFriendlyNameXHit("%d[HitCount] Hit");
CTranslatedJString BrickFriendlyIndestructibleEdge("Indestructible %s[EdgeName]");
CTranslatedJString TopString("Top");
CTranslatedJString BottomString("Bottom");

// These codes are what m_TopEdge and m_BottomEdge store, so they must agree with the style sheet's
// edge constants. The row without a name ends the table; its code cannot mark the end, since 0 is
// also the normal edge.
const CCodeStringTable EdgeHitTypeCodeStringTable[] = {
    {0, "Normal Edge", nullptr},
    {1, "Nearly Indestructible Edge", nullptr},
    {0, nullptr, nullptr},
};
CCodeTableList EdgeHitTypeArray(EdgeHitTypeCodeStringTable);

// ======================================================================================
// Normal
// ======================================================================================

void CBrickStyleSheetNormal::AddProperties() {}
CBrickStyleSheetNormal::CBrickStyleSheetNormal() { InitProperties(); }
CBrickStyleSheetNormal::~CBrickStyleSheetNormal() { FreeProperties(); }
CClassInfo* CBrickStyleSheetNormal::GetBrickClass() const { return CBrickNormal::SGetClassInfo(); }

void CBrickNormal::AddProperties() {}
CBrickNormal::CBrickNormal() { InitProperties(); }
CBrickNormal::~CBrickNormal() { FreeProperties(); }
CJString CBrickNormal::GetFriendlyName() { return s_NormalName; }
CClassInfo* CBrickNormal::GetClassInfoForStyleSheet() const { return CBrickStyleSheetNormal::SGetClassInfo(); }

// ======================================================================================
// Nearly indestructible
// ======================================================================================

void CBrickStyleSheetNearlyIndestructible::AddProperties()
{
    using C = CBrickStyleSheetNearlyIndestructible;
    auto d = Declare<C>();
    d.List("Indestructible Sound", &C::m_IndestructibleSound, CAudioArray::Instance()).LegacyName("Damaged Sound");
}

CBrickStyleSheetNearlyIndestructible::CBrickStyleSheetNearlyIndestructible() { InitProperties(); }
CBrickStyleSheetNearlyIndestructible::~CBrickStyleSheetNearlyIndestructible() { FreeProperties(); }

CClassInfo* CBrickStyleSheetNearlyIndestructible::GetBrickClass() const
{
    return CBrickNearlyIndestructible::SGetClassInfo();
}

void CBrickNearlyIndestructible::AddProperties() {}
CBrickNearlyIndestructible::CBrickNearlyIndestructible() { InitProperties(); }
CBrickNearlyIndestructible::~CBrickNearlyIndestructible() { FreeProperties(); }
CJString CBrickNearlyIndestructible::GetFriendlyName() { return s_NearlyIndestructibleName; }

CClassInfo* CBrickNearlyIndestructible::GetClassInfoForStyleSheet() const
{
    return CBrickStyleSheetNearlyIndestructible::SGetClassInfo();
}

void CBrickNearlyIndestructible::InitializeBrick()
{
    // The count belongs to one run of the brick, so each start gives it the full number of hits
    // again.
    m_HitCount = 0;
    CBrickBasicDestructible::InitializeBrick();
}

unsigned int CBrickNearlyIndestructible::WasHitByHitter(CHitterOfBricks*, const CFPoint&)
{
    // The count rises before the test: hits 1 to 24 play the sound and do no damage, and hit 25
    // finds 25 > 24 and destroys the brick without that sound. The hitter is not looked at, so
    // weak and strong ones count alike.
    if (++m_HitCount > kHitsSurvived)
        return eDestroy;
    // A sheet derived from this one, such as the gun's, passes the cast as well, so those bricks
    // play their sound here. Without a fitting sheet the hit is silent but has still been counted.
    if (auto* sheet = TemplateSafeCast<CBrickStyleSheetNearlyIndestructible>(GetBaseStyleSheet()))
        PlayStyleSheetAudio(sheet->m_IndestructibleSound);
    return eNoDamage;
}

// ======================================================================================
// Optional
// ======================================================================================

void CBrickStyleSheetOptional::AddProperties() {}
CBrickStyleSheetOptional::CBrickStyleSheetOptional() { InitProperties(); }
CBrickStyleSheetOptional::~CBrickStyleSheetOptional() { FreeProperties(); }
CClassInfo* CBrickStyleSheetOptional::GetBrickClass() const { return CBrickOptional::SGetClassInfo(); }

void CBrickOptional::AddProperties() {}
CBrickOptional::CBrickOptional() { InitProperties(); }
CBrickOptional::~CBrickOptional() { FreeProperties(); }

void CBrickOptional::AboutToInfect(CInfectParams* params)
{
    // The brick keeps out of an infection by setting the refusal flag in the caller's parameters.
    if (params)
        params->m_Refused = true;
}

CJString CBrickOptional::GetFriendlyName() { return s_OptionalName; }
CClassInfo* CBrickOptional::GetClassInfoForStyleSheet() const { return CBrickStyleSheetOptional::SGetClassInfo(); }

// ======================================================================================
// Shredder
// ======================================================================================

void CBrickStyleSheetShredder::AddProperties()
{
    using C = CBrickStyleSheetShredder;
    auto d = Declare<C>();
    d.List("Indestructible Sound", &C::m_IndestructibleSound, CAudioArray::Instance()).LegacyName("Damaged Sound");
}

CBrickStyleSheetShredder::CBrickStyleSheetShredder() { InitProperties(); }
CBrickStyleSheetShredder::~CBrickStyleSheetShredder() { FreeProperties(); }
CClassInfo* CBrickStyleSheetShredder::GetBrickClass() const { return CBrickShredder::SGetClassInfo(); }

void CBrickShredder::AddProperties() {}
CBrickShredder::CBrickShredder() { InitProperties(); }
CBrickShredder::~CBrickShredder() { FreeProperties(); }
CJString CBrickShredder::GetFriendlyName() { return s_ShredderName; }
CClassInfo* CBrickShredder::GetClassInfoForStyleSheet() const { return CBrickStyleSheetShredder::SGetClassInfo(); }

void CBrickShredder::InitializeBrick()
{
    // As with the nearly indestructible brick, every start begins a new count.
    m_HitCount = 0;
    CBrickBasicDestructible::InitializeBrick();
}

unsigned int CBrickShredder::WasHitByHitter(CHitterOfBricks*, const CFPoint&)
{
    // This repeats the rule of CBrickNearlyIndestructible with a sheet type of its own. Both share
    // kHitsSurvived, but a change to the logic has to be made in both places.
    if (++m_HitCount > kHitsSurvived)
        return eDestroy;
    if (auto* sheet = TemplateSafeCast<CBrickStyleSheetShredder>(GetBaseStyleSheet()))
        PlayStyleSheetAudio(sheet->m_IndestructibleSound);
    return eNoDamage;
}

void CBrickShredder::WasHitByBrick(CBrickBase* mover, const CFPoint&, bool forced)
{
    // Only a forced contact shreds; a brick that merely touches this one is left alone.
    if (!forced || !mover)
        return;
    // The shredder is named as the cause, and it is the mover that gets destroyed. The shredder's
    // own hit count does not change.
    CDestroyParams params(this, SpriteOf(this), false);
    mover->Destroy(&params);
}

// ======================================================================================
// On/off detonator
// ======================================================================================

void CBrickStyleSheetOnOff::AddProperties()
{
    using C = CBrickStyleSheetOnOff;
    auto d = Declare<C>();
    d.List("Activated Sequence", &C::m_ActivatedSequence, &DefaultSequenceList);
    d.List("Activated Sound", &C::m_ActivatedSound, CAudioArray::Instance())
        .Description("Played when a Detonator is turned on");
    d.List("Deactivated Sound", &C::m_DeactivatedSound, CAudioArray::Instance())
        .Description("Played when a Detonator is turned off");
    // The blast needs both radii above zero; leaving either at 0 turns it off, as DoDestroy tests
    // them together.
    d.Float("Explosion/X Radius", &C::m_ExplosionXRadius).Units("pixels");
    d.Float("Explosion/Y Radius", &C::m_ExplosionYRadius).Units("pixels");
    d.Float("Explosion/Delay", &C::m_ExplosionDelay).Units("seconds").Default(0.1f);
    d.Bool("Activated By Default", &C::m_ActivatedByDefault);
}

CBrickStyleSheetOnOff::CBrickStyleSheetOnOff() { InitProperties(); }
CBrickStyleSheetOnOff::~CBrickStyleSheetOnOff() { FreeProperties(); }
CClassInfo* CBrickStyleSheetOnOff::GetBrickClass() const { return CBrickOnOff::SGetClassInfo(); }

void CBrickOnOff::AddProperties()
{
    auto d = Declare<CBrickOnOff>();
    // This is both the starting state set in the level and the live switch that hits flip during
    // play.
    d.Bool("Activated", &CBrickOnOff::m_Activated);
}

CBrickOnOff::CBrickOnOff() { InitProperties(); }
CBrickOnOff::~CBrickOnOff() { FreeProperties(); }
CJString CBrickOnOff::GetFriendlyName() { return s_OnOffName; }
CClassInfo* CBrickOnOff::GetClassInfoForStyleSheet() const { return CBrickStyleSheetOnOff::SGetClassInfo(); }

CBrickStyleSheetOnOff* CBrickOnOff::GetOnOffStyleSheet() const
{
    // Callers treat null as a detonator without images, sounds or blast; the switching and the
    // cascade work without a sheet.
    return TemplateSafeCast<CBrickStyleSheetOnOff>(GetBaseStyleSheet());
}

namespace {

// The detonator of a brick sprite, or null.
CBrickOnOff* DetonatorOf(CSprite* sprite)
{
    return sprite ? TemplateSafeCast<CBrickOnOff>(dynamic_cast<CBrickBase*>(sprite->GetAI())) : nullptr;
}

}  // namespace

// Destroyed detonators are left out, so one that was broken while switched off cannot hold back
// the cascade. A result of 0 is the signal to fire, and it also comes back when no detonator is
// left at all.
unsigned int CBrickOnOff::GetNumberOfInactiveDetonators()
{
    CSpriteList& bricks = CPlayfield::Instance()->GetSimulationData()->m_Bricks;
    unsigned int count = 0;
    for (unsigned int i = 0; i < bricks.GetCount(); ++i)
        if (CBrickOnOff* detonator = DetonatorOf(bricks.GetSprite(i)))
            if (!detonator->IsDestroyed() && !detonator->m_Activated)
                ++count;
    return count;
}

// The detonator passed in is not skipped: when a hit switches on the last inactive one, the loop
// reaches that brick too and destroys it with the others.
void CBrickOnOff::DestroyActivatedDetonators(CBrickOnOff* from)
{
    CSpriteList& bricks = CPlayfield::Instance()->GetSimulationData()->m_Bricks;
    // Destroying only marks sprites, so the list keeps its order while it is walked.
    for (unsigned int i = 0; i < bricks.GetCount(); ++i)
        if (CBrickOnOff* detonator = DetonatorOf(bricks.GetSprite(i)))
            if (!detonator->IsDestroyed() && detonator->m_Activated) {
                // The player who set off the cascade is copied before the trigger, so the
                // destruction that follows already sees the right one.
                if (from)
                    detonator->m_HittingPlayer = from->m_HittingPlayer;
                detonator->TriggerDetonator();
            }
}

void CBrickOnOff::TriggerDetonator()
{
    // The flag goes up before Destroy because DoDestroy reads it: a triggered detonator must not
    // start a second cascade from inside the first.
    m_Triggered = true;
    if (IsDestroyed())
        return;
    // A detonator whose own destruction started the cascade is already going: Destroy answers at
    // once for it, so its effects, score and count are not repeated.
    CDestroyParams params(this, nullptr, m_Quiet);
    Destroy(&params);
}

void CBrickOnOff::AboutToStartRound()
{
    // A level whose detonators all begin activated sets them off as the round starts, without
    // waiting for a hit.
    if (GetNumberOfInactiveDetonators() != 0)
        return;
    // No hit caused this, so the neutral player is set first and then handed to the others by the
    // cascade.
    m_HittingPlayer = CPlayfield::kNoParticularPlayer;
    DestroyActivatedDetonators(this);
}

void CBrickOnOff::InitializeBrick()
{
    // Only the trigger mark is cleared. m_Activated keeps the value it was given, since it is the
    // level's starting state.
    m_Triggered = false;
    CBrickBasicDestructible::InitializeBrick();
    // The activated image is shown after the base start so that it replaces whatever sequence the
    // base chose.
    if (m_Activated)
        if (CBrickStyleSheetOnOff* sheet = GetOnOffStyleSheet())
            ShowSequence(sheet->m_ActivatedSequence);
}

unsigned int CBrickOnOff::WasHitByHitter(CHitterOfBricks*, const CFPoint&)
{
    CBrickStyleSheetOnOff* sheet = GetOnOffStyleSheet();
    // Switching off can only raise the number of inactive detonators, so this branch has no need
    // to look for a cascade.
    if (m_Activated) {
        m_Activated = false;
        if (sheet) {
            ShowSequence(sheet->m_PrimarySequence);
            PlayStyleSheetAudio(sheet->m_DeactivatedSound);
        }
        return eDamaged;
    }
    // The switch must be on before the count below, or this brick would count itself as inactive
    // and the cascade could not start.
    m_Activated = true;
    if (sheet) {
        ShowSequence(sheet->m_ActivatedSequence);
        PlayStyleSheetAudio(sheet->m_ActivatedSound);
    }
    // With three detonators and two already on, hitting the third brings the count to 0 and all
    // three go. The cascade runs inside this call, so the brick may already be destroyed when the
    // result is returned.
    if (GetNumberOfInactiveDetonators() == 0)
        DestroyActivatedDetonators(this);
    return eDamaged;
}

unsigned int CBrickOnOff::DoDestroy(CDestroyParams* params)
{
    const unsigned int effects = CBrickBasicDestructible::DoDestroy(params);
    // Any other result from the base means no ordinary destruction took place, so it is passed on
    // without a cascade or a blast.
    if (effects != eDestroyed)
        return effects;
    // Marking the brick as activated keeps it out of the inactive count below, so breaking the
    // last inactive detonator sets off the rest just as switching it on would.
    m_Activated = true;
    m_Quiet = params && params->m_Quiet;
    // A detonator destroyed by the cascade carries m_Triggered and skips this, because the loop
    // that triggered it is already walking the list.
    if (!m_Triggered && GetNumberOfInactiveDetonators() == 0)
        DestroyActivatedDetonators(this);
    CBrickStyleSheetOnOff* sheet = GetOnOffStyleSheet();
    if (sheet && sheet->m_ExplosionXRadius > 0.0f && sheet->m_ExplosionYRadius > 0.0f) {
        // The original cause is passed on to the neighbours, so a chain of explosions keeps its
        // source.
        ExplodeNeighbors(sheet->m_ExplosionXRadius, sheet->m_ExplosionYRadius, sheet->m_ExplosionDelay, false, 0.0f,
                         params ? params->m_pCauseAI : nullptr);
        // The separate code tells the caller that the brick has already set off a blast of its
        // own.
        return eDestroyedOwnBlast;
    }
    return eDestroyed;
}

// ======================================================================================
// Multi-hit brick with edges
// ======================================================================================

void CBrickStyleSheetNHitSide::AddProperties()
{
    using C = CBrickStyleSheetNHitSide;
    auto d = Declare<C>();
    // The number of images sets the toughness: a brick with n images breaks on hit n + 1.
    d.PropertyArray("Hit Image", &C::m_NumHitSequenceIndexes, &C::m_HitSequenceIndexes,
                    CListElement("Sequence", &DefaultSequenceList))
        .Capacity(&C::m_HitSequenceIndexesCapacity)
        .ItemName("m_HitSequenceIndexes");
    // A variation array takes effect only when it is as long as "Hit Image", because all three are
    // read with the same index.
    d.PropertyArray("Hit Image Variation A", &C::m_NumHitSequenceVariationAIndexes, &C::m_HitSequenceVariationAIndexes,
                    CListElement("Sequence", &DefaultSequenceList))
        .Capacity(&C::m_HitSequenceVariationAIndexesCapacity)
        .ItemName("m_HitSequenceVariationAIndexes");
    d.PropertyArray("Hit Image Variation B", &C::m_NumHitSequenceVariationBIndexes, &C::m_HitSequenceVariationBIndexes,
                    CListElement("Sequence", &DefaultSequenceList))
        .Capacity(&C::m_HitSequenceVariationBIndexesCapacity)
        .ItemName("m_HitSequenceVariationBIndexes");
    // The default is given by the row's name in the edge table, so renaming the row means changing
    // it here and for the bottom edge.
    d.List("Top", &C::m_TopEdge, &EdgeHitTypeArray).Default("Normal Edge");
    d.List("Bottom", &C::m_BottomEdge, &EdgeHitTypeArray).Default("Normal Edge");
    d.List("Indestructible Sound", &C::m_IndestructibleSound, CAudioArray::Instance());
    d.List("Small Ball Did Partial Damage Sound", &C::m_SmallBallDidPartialDamageSound, CAudioArray::Instance())
        .Description("Played when you hit a Nearly Indestructible Edge");
    d.List("Damaged Sound", &C::m_DamagedSound, CAudioArray::Instance())
        .Description("Played when a 3 hit brick is hit the first or second time");
}

CBrickStyleSheetNHitSide::CBrickStyleSheetNHitSide() { InitProperties(); }
CBrickStyleSheetNHitSide::~CBrickStyleSheetNHitSide() { FreeProperties(); }
CClassInfo* CBrickStyleSheetNHitSide::GetBrickClass() const { return CBrickNHitSide::SGetClassInfo(); }

void CBrickNHitSide::AddProperties()
{
    using C = CBrickNHitSide;
    auto d = Declare<C>();
    // Hits on ordinary edges, fractions of a hit and hits on nearly indestructible edges are
    // counted separately, so wear of one sort does not add to another.
    d.Uint("Debug/Hit Count", &C::m_HitCount).Editable(eEditableDisabled).OmitFromTextIfDefault();
    d.Float("Debug/Partial Hit Accumulation", &C::m_PartialHitAccumulation)
        .Editable(eEditableDisabled)
        .OmitFromTextIfDefault();
    d.Uint("Debug/Indestructible Hit Count", &C::m_IndestructibleHitCount)
        .Editable(eEditableDisabled)
        .OmitFromTextIfDefault();
}

CBrickNHitSide::CBrickNHitSide() { InitProperties(); }
CBrickNHitSide::~CBrickNHitSide() { FreeProperties(); }
CClassInfo* CBrickNHitSide::GetClassInfoForStyleSheet() const { return CBrickStyleSheetNHitSide::SGetClassInfo(); }

CBrickStyleSheetNHitSide* CBrickNHitSide::GetNHitStyleSheet() const
{
    return TemplateSafeCast<CBrickStyleSheetNHitSide>(GetBaseStyleSheet());
}

CJString CBrickNHitSide::GetFriendlyName()
{
    static CJString s_Name;
    // The static string keeps its text between calls, so it is emptied before the name is built up
    // again. Two images and two tough edges give "3 Hit Indestructible Top & Bottom" in the
    // untranslated text.
    s_Name.Empty();
    CBrickStyleSheetNHitSide* sheet = GetNHitStyleSheet();
    const unsigned int images = sheet ? sheet->m_NumHitSequenceIndexes : 0;
    // A brick without images breaks on the first hit and gets no hit count in its name.
    if (images + 1 > 1) {
        CJString hits(BrickFriendlyNameXHit);
        CJString count;
        count.AppendDecimal(int32_t(images + 1));
        hits.ReplaceAllStringsNoCase(CJString("%d[HitCount]"), count);
        if (s_Name.GetLen())
            s_Name += " ";
        s_Name += hits;
    }
    CJString edges;
    if (sheet && sheet->m_TopEdge == CBrickStyleSheetNHitSide::eNearlyIndestructibleEdge)
        edges += TopString;
    if (sheet && sheet->m_BottomEdge == CBrickStyleSheetNHitSide::eNearlyIndestructibleEdge) {
        if (edges.GetLen())
            edges += " & ";
        edges += BottomString;
    }
    // With two normal edges this part is left out, so a brick that also has no images ends up with
    // an empty name.
    if (edges.GetLen()) {
        CJString indestructible(BrickFriendlyIndestructibleEdge);
        indestructible.ReplaceAllStringsNoCase(CJString("%s[EdgeName]"), edges);
        if (s_Name.GetLen())
            s_Name += " ";
        s_Name += indestructible;
    }
    return s_Name;
}

// Tells whether a shot from the given point can reach an edge that takes ordinary damage. The
// offset is turned into the brick's own frame, where y grows downwards, so a positive d.y means
// the shooter is above the brick.
bool CBrickNHitSide::CanBeDestroyedByShootingFrom(const CFPoint& from)
{
    CBrickStyleSheetNHitSide* sheet = GetNHitStyleSheet();
    if (!sheet)
        return true;
    // Without a sprite the brick has no live position, so its starting place stands in.
    const CFPoint position = m_pOwnerSprite ? m_pOwnerSprite->m_Position : GetStartPositionInScreenSpace();
    CFPoint d = position - from;
    d.Rotate(-GetRadRotated());
    // A tough bottom calls for a shooter at least 30 above. With the brick at y 100 and the
    // shooter at y 400, d.y is -300 and the answer is no.
    if (sheet->m_BottomEdge == CBrickStyleSheetNHitSide::eNearlyIndestructibleEdge && d.y < 30.0f)
        return false;
    // A tough top calls for a shooter at least 30 below. If the bottom is tough too, d.y is
    // already 30 or more here, so the answer is no from every side.
    if (sheet->m_TopEdge == CBrickStyleSheetNHitSide::eNearlyIndestructibleEdge)
        return d.y <= -30.0f;
    return true;
}

unsigned int CBrickNHitSide::WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& contact)
{
    CBrickStyleSheetNHitSide* sheet = GetNHitStyleSheet();
    CFPoint v = contact;
    // Undoing the brick's rotation makes the edges turn with it: on a brick turned half round, a
    // contact on the upper side of the screen counts as the bottom edge.
    v.Rotate(-GetRadRotated());
    unsigned int edge = CBrickStyleSheetNHitSide::eNormalEdge;
    // The sign test takes the contact as an offset from the brick's middle. A contact at exactly 0
    // counts as the bottom edge.
    if (sheet)
        edge = v.y < 0.0f ? sheet->m_TopEdge : sheet->m_BottomEdge;
    if (edge == CBrickStyleSheetNHitSide::eNearlyIndestructibleEdge) {
        // A tough edge wears out by its own count, on the same 25th hit as the nearly
        // indestructible brick, and leaves the ordinary damage untouched.
        if (++m_IndestructibleHitCount > kHitsSurvived)
            return eDestroy;
        if (sheet)
            PlayStyleSheetAudio(sheet->m_IndestructibleSound);
        return eNoDamage;
    }

    const unsigned int images = sheet ? sheet->m_NumHitSequenceIndexes : 0;
    // Fractions of a hit matter only to a brick with images; a brick without them, or a call
    // without a hitter, takes a whole hit at once.
    if (hitter && images > 0) {
        // A hitter of strength 0.4 reaches 0.4, 0.8 and then 1.2, so its third hit is the first to
        // count. The 0.2 left over is lost, because the sum is set back to 0 below.
        m_PartialHitAccumulation += hitter->GetHitterStrength();
        if (m_PartialHitAccumulation < 1.0f) {
            PlayStyleSheetAudio(sheet->m_SmallBallDidPartialDamageSound);
            return eNoDamage;
        }
    }

    ++m_HitCount;
    m_PartialHitAccumulation = 0.0f;
    // With two images, hits 1 and 2 show images 0 and 1 and hit 3 destroys the brick. Without a
    // sheet the number of images is 0 and the first hit ends here, which is why the lines below
    // can use the sheet without a null test.
    if (m_HitCount >= images + 1)
        return eDestroy;

    PlayStyleSheetAudio(sheet->m_DamagedSound);
    // The count lies between 1 and the number of images at this point, so the index stays inside
    // the array.
    const unsigned int i = m_HitCount - 1;
    unsigned int sequence = sheet->m_HitSequenceIndexes[i];
    // Equal lengths make the index valid for the variations too. Variation B is looked at only
    // inside this test, so it has no effect without a matching A.
    if (sheet->m_NumHitSequenceVariationAIndexes == images) {
        // A pick of 0 keeps the plain image, 1 takes A and 2 takes B. Without a matching B, a 2
        // also keeps the plain image, which then appears in two of three cases.
        const uint32_t pick = NetRand.Rand(3u);
        if (pick == 1)
            sequence = sheet->m_HitSequenceVariationAIndexes[i];
        else if (pick == 2 && sheet->m_NumHitSequenceVariationBIndexes == images)
            sequence = sheet->m_HitSequenceVariationBIndexes[i];
    }
    ShowSequence(sequence);
    return eDamaged;
}

// ======================================================================================
// Classes that only data files name
// ======================================================================================

void ForceLooseBindingToLink()
{
    // The classes of the start-up list that exist so far, in its order; each kind built later
    // adds its own here.
    CBrickOnOff::SGetClassInfo();
    // The results are thrown away; the references are the point. A linker may drop a library's
    // object file that nothing refers to, and the class registered in it would then be unknown
    // when a data file names it.
    CBrickNudge::SGetClassInfo();
    CBrickMagnetic::SGetClassInfo();
    CBrickLottery::SGetClassInfo();
    CBrickFloatingBall::SGetClassInfo();
    CBrickConcussion::SGetClassInfo();
    CBrickSplitN::SGetClassInfo();
    CBrickShredder::SGetClassInfo();
    CBrickTrappedBall::SGetClassInfo();
    CBrickChangeArea::SGetClassInfo();
    // Plug-ins, balls and audio classes stand among the bricks here, since they too can be named
    // by data alone.
    CBrickPlugInMoveAlongPath::SGetClassInfo();
    CBrickPathPolygon::SGetClassInfo();
    CBrickFactoryShutdown::SGetClassInfo();
    CBallPlugInAcidBall::SGetClassInfo();
    CBallConverterBall::SGetClassInfo();
    CAudioAdjustFrequency::SGetClassInfo();
    CBrickSpeedChange::SGetClassInfo();
    CBrickExploder::SGetClassInfo();
    CBrickPositionMarker::SGetClassInfo();
    CBrickNormal::SGetClassInfo();
    CBrickPowerup::SGetClassInfo();
    CBrickFactory::SGetClassInfo();
    // A new class that only data files name needs a line of its own in this list.
    CBrickTeleporter::SGetClassInfo();
}
