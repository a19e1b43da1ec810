// The power-up brick, the instant power-up brick and the filter of types a single ball can receive.
#include "game/bricks/BrickPowerUps.h"

#include <cstring>

#include "game/core/BallAI.h"
#include "game/core/LayeredSprite.h"
#include "game/core/OwnedArrays.h"
#include "game/core/ParticleGenerators.h"
#include "game/core/Playfield.h"
#include "game/core/PowerUps.h"
#include "image/FrameInterface.h"
#include "image/SequenceList.h"
#include "object/PropertyDeclaration.h"
#include "runtime/Hal.h"
#include "runtime/LocalizedText.h"
#include "runtime/Rand.h"
#include "sound/Audio.h"

// Implements a brick that drops a power-up capsule and a gate that applies a power-up directly to
// the ball touching it. The first spawns its capsule when destroyed or when an infection countdown
// ends, whichever comes first, and m_Spawned keeps it to one. The gate remembers the balls
// overlapping it in m_BallsInside, so a ball is served once per pass, and UpdateBrick drops those
// that have left. It refuses destruction until its last use has set m_MayBeDestroyed. The filter
// at the end limits the gate's list to types that work on a single ball.
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetPowerup, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickPowerup, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetInstantPowerUp, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickInstantPowerUp, 0.0f)

namespace {

CTranslatedJString s_PowerupFriendlyName("Power-Up");
CTranslatedJString s_InstantPowerUpFriendlyName("InstantPowerUp");

// The key of old levels that named the one power-up a brick dropped.
const char* const kLegacyWhichPowerUpKey = "Which Power-up";
// A forced type's icon stays this long before the next one shows in the editor.
constexpr uint32_t kEditorIconMilliseconds = 500;

// The gate's "Power-Up" property keeps using this object by address, so it lives at file scope.
CFilterPowerUpList s_InstantPowerUpFilter;

// Index 0 means no power-up and gives null, as does an index past the end of the registry; callers
// test the result before using it.
CPowerUpBase* PowerUpType(unsigned int index)
{
    CPowerUpTypeArray* types = CPowerUpTypeArray::Instance();
    return index != 0 && index < types->GetNumItems() ? types->GetObject(index) : nullptr;
}

CBallAI* BallOfSprite(const CSprite* sprite) { return sprite ? dynamic_cast<CBallAI*>(sprite->GetAI()) : nullptr; }

// Some sprite of the list carries the ball.
bool ListHoldsBall(const CSpriteList& list, const CBallAI* ball)
{
    // The ball must not be null: BallOfSprite answers null for a sprite without a ball, and that
    // would count as a match. Stored pointers are only compared here, so one whose ball is already
    // deleted can be passed.
    for (unsigned int i = 0; i < list.GetCount(); ++i)
        if (BallOfSprite(list.GetSprite(i)) == ball)
            return true;
    return false;
}

}  // namespace

// ======================================================================================
// Power-up brick
// ======================================================================================

void CBrickStyleSheetPowerup::AddProperties() {}
CBrickStyleSheetPowerup::CBrickStyleSheetPowerup() { InitProperties(); }
CBrickStyleSheetPowerup::~CBrickStyleSheetPowerup() { FreeProperties(); }
CClassInfo* CBrickStyleSheetPowerup::GetBrickClass() const { return CBrickPowerup::SGetClassInfo(); }

void CBrickPowerup::AddProperties()
{
    using C = CBrickPowerup;
    auto d = Declare<C>();
    d.PropertyArray("Forced Power-Ups", &C::m_NumPowerUpWhiteList, &C::m_PowerUpWhiteList,
                    CListElement("Forced Power-Up", CPowerUpTypeArray::Instance()))
        .Capacity(&C::m_PowerUpWhiteListCapacity)
        .Description("When not empty, the capsule is one of these.")
        .OmitFromTextIfDefault();
    d.Bool("Power-Ups/Disallowed Level Breakers", &C::m_DisallowLevelBreakers)
        .Default(false)
        .Description(
            "Level Breakers are power-ups suck as Big Missiles, Fire Ball, Rail Ball, Bomb Ball, or anything "
            "that can destroy otherwise indestructible bricks. Or it could be anything else what has a high "
            "chance of running a carefully planned level.")
        .OmitFromTextIfDefault();
    d.PropertyArray("Power-Ups/Disallowed Power-Ups", &C::m_NumPowerUpBlackList, &C::m_PowerUpBlackList,
                    CListElement("Power-Ups/Disallowed", CPowerUpTypeArray::Instance()))
        .Capacity(&C::m_PowerUpBlackListCapacity)
        .OmitFromTextIfDefault();
}

CBrickPowerup::CBrickPowerup() { InitProperties(); }
CBrickPowerup::~CBrickPowerup() { FreeProperties(); }

CJString CBrickPowerup::GetFriendlyName() { return s_PowerupFriendlyName; }
CClassInfo* CBrickPowerup::GetClassInfoForStyleSheet() const { return CBrickStyleSheetPowerup::SGetClassInfo(); }

// Turns the old single-type key into an entry of the forced list; other keys go to the base class.
void CBrickPowerup::ReadCustomPropertyAscii(const char* name, const char* value, CObjectStream* stream)
{
    if (CJString(name).CompareNoCase(kLegacyWhichPowerUpKey) != 0) {
        CBrickBasicDestructible::ReadCustomPropertyAscii(name, value, stream);
        return;
    }
    // An old level names one type; a name the registry lacks (or "!None") forces nothing.
    const unsigned int type = CPowerUpTypeArray::Instance()->Find(value ? value : "");
    if (type == CVirtualArray::NotFound || type == 0)
        return;
    // The count is read before the array grows, because it is also the index of the new slot: with
    // 2 entries the array is set to 3 and the type goes to index 2.
    const unsigned int n = m_NumPowerUpWhiteList;
    OwnedArrayProperty(&CBrickPowerup::m_NumPowerUpWhiteList)->SetCount(AsInstanceData(this), n + 1);
    m_PowerUpWhiteList[n] = type;
}

// A second infection during the countdown does not restart it. One that comes after the capsule
// has spawned counts down again, but SpawnPowerup then does nothing.
void CBrickPowerup::AboutToInfect(CInfectParams*)
{
    if (m_InfectionCountdown == 0)
        m_InfectionCountdown = kInfectionSteps;
}

void CBrickPowerup::EditorDraw(CBrickBaseEditorDrawParams* params)
{
    CBrickBasicDestructible::EditorDraw(params);
    CFrameInterface* frame = params ? params->m_pFrame : nullptr;
    CLayeredSprite* sprite = params && params->m_pSprite ? params->m_pSprite : m_pOwnerSprite;
    if (!frame || !sprite)
        return;
    const int x = int(sprite->m_Position.x);
    const int y = int(sprite->m_Position.y);
    if (m_NumPowerUpWhiteList != 0) {
        // The clock chooses the icon, so no state is kept: with 3 types, tick 2300 gives 2300 /
        // 500 = 4 and 4 % 3 = 1, the second type. The count is tested first because a modulo by
        // zero is undefined.
        const unsigned int shown = (GetSystemTickCount() / kEditorIconMilliseconds) % m_NumPowerUpWhiteList;
        if (CPowerUpBase* type = PowerUpType(m_PowerUpWhiteList[shown])) {
            CPowerUpBase::CEditorDrawParams icon;
            icon.m_X = x;
            icon.m_Y = y;
            icon.m_pFrame = frame;
            type->EditorDraw(&icon);
        }
    }
    // A black cross over the brick marks that some power-ups are disallowed.
    if (m_DisallowLevelBreakers || m_NumPowerUpBlackList != 0) {
        const CColor black(0, 0, 0, 255);
        frame->Line(x - 20, y - 10, x + 20, y + 10, black);
        frame->Line(x - 20, y + 10, x + 20, y - 10, black);
    }
}

void CBrickPowerup::UpdateBrick()
{
    CBrickBasicDestructible::UpdateBrick();
    // 0 means that no infection is running, so it is tested before the decrement. The capsule
    // appears on the step that reaches 0, and the brick itself stays in place.
    if (m_InfectionCountdown != 0 && --m_InfectionCountdown == 0)
        SpawnPowerup();
}

unsigned int CBrickPowerup::DoDestroy(CDestroyParams* params)
{
    // The base class decides first; a refused or otherwise unfinished destruction must not release
    // the capsule.
    const unsigned int result = CBrickBasicDestructible::DoDestroy(params);
    if (result == eDestroyed && m_pOwnerSprite)
        SpawnPowerup();
    return result;
}

// Both the infection and the destruction end here, so a brick that already released its capsule
// through infection gives none when it breaks.
void CBrickPowerup::SpawnPowerup()
{
    if (m_Spawned)
        return;
    // One entry of the forced list is drawn at random, and a type listed twice holds two of the
    // slots. With an empty list 0 is passed, which forces no type.
    const unsigned int type =
        m_NumPowerUpWhiteList != 0 ? m_PowerUpWhiteList[NetRand.Rand(uint32_t(m_NumPowerUpWhiteList))] : 0;
    CArrayPOD<unsigned int> excluded;
    excluded.Set(m_PowerUpBlackList, m_NumPowerUpBlackList);
    CPlayfield::Instance()->SpawnPowerUp(m_pOwnerSprite, type, m_DisallowLevelBreakers, excluded);
    m_Spawned = true;
}

// ======================================================================================
// Instant power-up brick
// ======================================================================================

void CBrickStyleSheetInstantPowerUp::AddProperties()
{
    using C = CBrickStyleSheetInstantPowerUp;
    auto d = Declare<C>();
    d.List("Idle Sequence", &C::m_IdleSequence, &DefaultSequenceList);
    d.List("InstantPowerUping Sequence", &C::m_InstantPowerUpingSequence, &DefaultSequenceList);
    d.List("InstantPowerUping Sound", &C::m_InstantPowerUpingSound, CAudioArray::Instance());
    d.List("Indestructible Sound", &C::m_IndestructibleSound, CAudioArray::Instance());
    d.List("Destroyed Sound Index", &C::m_DestroyedSoundIndex, CAudioArray::Instance());
    d.List("Destroyed Sequence", &C::m_DestroyedSequence, &DefaultSequenceList);
    d.List("Particles/Break Particle Gen", &C::m_BreakParticleGenerator, &ParticleGeneratorInfoList);
}

CBrickStyleSheetInstantPowerUp::CBrickStyleSheetInstantPowerUp() { InitProperties(); }
CBrickStyleSheetInstantPowerUp::~CBrickStyleSheetInstantPowerUp() { FreeProperties(); }
CClassInfo* CBrickStyleSheetInstantPowerUp::GetBrickClass() const { return CBrickInstantPowerUp::SGetClassInfo(); }

void CBrickInstantPowerUp::AddProperties()
{
    using C = CBrickInstantPowerUp;
    auto d = Declare<C>();
    // The property is also the live counter: WasHitByHitter lowers it, so during play it holds the
    // uses left. 0 stands for unlimited and lies outside the normal range.
    d.Uint("Maximum Uses", &C::m_MaximumUses)
        .Units("Uses")
        .Default(5)
        .Range(1, 9999999)
        .SpecialValue(0, "Unlimited")
        .Description(
            "This is how many times the brick will apply a power-up to the ball.  After this many hits it "
            "will be destroyed");
    d.List("Power-Up", &C::m_PowerUp, CPowerUpTypeArray::Instance())
        .Default("Fire Ball")
        .Filter(&s_InstantPowerUpFilter);
}

// Marks that a text read has begun; the ResetToDefault that follows consumes the mark.
void CBrickInstantPowerUp::PreReadCleanUp()
{
    CBrickBase::PreReadCleanUp();
    m_ReadingText = true;
}

void CBrickInstantPowerUp::ResetToDefault()
{
    // The base reset has to run first, since it puts the default type back and would overwrite the
    // 0 set below.
    CBrickBase::ResetToDefault();
    // Gates were written before "Fire Ball" became the default: one whose text names no power-up
    // gave none, and still does. Only a text read resets after PreReadCleanUp.
    if (m_ReadingText)
        m_PowerUp = 0;
    // Clearing the mark lets a later reset outside a text read keep the normal default.
    m_ReadingText = false;
}

CBrickInstantPowerUp::CBrickInstantPowerUp() { InitProperties(); }
CBrickInstantPowerUp::~CBrickInstantPowerUp() { FreeProperties(); }

CJString CBrickInstantPowerUp::GetFriendlyName() { return s_InstantPowerUpFriendlyName; }

CClassInfo* CBrickInstantPowerUp::GetClassInfoForStyleSheet() const
{
    return CBrickStyleSheetInstantPowerUp::SGetClassInfo();
}

CBrickStyleSheetInstantPowerUp* CBrickInstantPowerUp::GetInstantStyleSheet() const
{
    return TemplateSafeCast<CBrickStyleSheetInstantPowerUp>(GetBaseStyleSheet());
}

void CBrickInstantPowerUp::AboutToInfect(CInfectParams* params)
{
    if (params)
        params->m_Refused = true;
}

// The icon goes on top of the brick's own art. No x or y is set, because the frame used is the
// offset one; CBrickPowerup::EditorDraw uses the plain frame and has to give the sprite's
// position.
void CBrickInstantPowerUp::Draw(CSpriteAIDrawParams* params)
{
    CBrickBase::Draw(params);
    CPowerUpBase* type = PowerUpType(m_PowerUp);
    if (!type || !params || !params->m_pOffsetFrame)
        return;
    CPowerUpBase::CEditorDrawParams icon;
    icon.m_pFrame = params->m_pOffsetFrame;
    icon.m_Animate = true;
    type->EditorDraw(&icon);
}

void CBrickInstantPowerUp::InitializeBrick()
{
    if (CBrickStyleSheetInstantPowerUp* sheet = GetInstantStyleSheet())
        AddRandomlyStartedLayer(m_pOwnerSprite, sheet->m_IdleSequence);
}

void CBrickInstantPowerUp::UpdateBrick()
{
    if (CSpriteLayer* layer = m_pOwnerSprite ? m_pOwnerSprite->GetLayer(0) : nullptr)
        layer->AdvanceFrameLooped();
    if (m_BallsInside.GetCount() != 0)
        RemoveBallsThatAreNoLongerColliding();
}

// Works in two passes. The first tests the remembered balls of m_BallListA for contact and forgets
// those that have left. The second forgets balls found in neither list; a ball that is only in
// m_BallListB is kept without a contact test. The second pass runs backwards so that a removal
// does not shift entries still to be visited.
void CBrickInstantPowerUp::RemoveBallsThatAreNoLongerColliding()
{
    CPlayfieldSimulationData* data = CPlayfield::Instance()->GetSimulationData();
    CSpriteList& balls = data->m_BallListA;
    for (unsigned int i = 0; i < balls.GetCount(); ++i) {
        CSprite* sprite = balls.GetSprite(i);
        CBallAI* ball = BallOfSprite(sprite);
        if (ball && m_BallsInside.Find(ball) >= 0)
            RemoveBallIfItIsNoLongerColliding(sprite, ball);
    }
    // A ball deleted since it entered is forgotten too: its address may be reused by a new ball,
    // which would otherwise pass through without receiving the power-up.
    for (uint32_t i = m_BallsInside.GetCount(); i-- > 0;)
        if (!ListHoldsBall(balls, m_BallsInside[i]) && !ListHoldsBall(data->m_BallListB, m_BallsInside[i]))
            m_BallsInside.RemoveByIndex(i);
}

// Without both sprites nothing can be tested and the ball stays remembered. When either polygon is
// missing the ball counts as gone.
void CBrickInstantPowerUp::RemoveBallIfItIsNoLongerColliding(CSprite* ballSprite, CBallAI* ball)
{
    if (!ballSprite || !m_pOwnerSprite)
        return;
    const CPolygon2D* own = m_pOwnerSprite->GetCollisionPolygon();
    const CPolygon2D* other = ballSprite->GetCollisionPolygon();
    if (own && other && own->IsTouching(&m_pOwnerSprite->m_Position, other, &ballSprite->m_Position))
        return;
    m_BallsInside.RemoveByValue(ball);
}

// Anything but a ball, or a gate with no power-up set, only causes the indestructible sound. A
// ball uses up one use when it enters; repeated hits during the same pass report damage but cost
// nothing.
unsigned int CBrickInstantPowerUp::WasHitByHitter(CHitterOfBricks* hitter, const CFPoint&)
{
    CBrickStyleSheetInstantPowerUp* sheet = GetInstantStyleSheet();
    auto* ball = dynamic_cast<CBallAI*>(hitter);
    if (!ball || m_PowerUp == 0) {
        if (sheet)
            CLayeredSprite::PlayAudio(sheet->m_IndestructibleSound);
        return eNoDamage;
    }
    // A recent clone is turned away without being remembered, so it can still be served by a later
    // hit once it no longer counts as recent.
    if (m_BallsInside.Find(ball) >= 0 || ball->GetIsRecentClone())
        return eDamaged;
    // From here on, further hits by this ball stop at the test above until UpdateBrick finds that
    // it has left.
    m_BallsInside.Add(ball);
    bool lastUse = false;
    if (m_MaximumUses != 0) {
        // Has to be read before the decrement, because the counter then reaches 0, which otherwise
        // means unlimited. Starting from 5, four hits leave 1; the fifth sees 1, sets lastUse and
        // returns eDestroy.
        lastUse = m_MaximumUses == 1;
        --m_MaximumUses;
    }
    if (sheet && m_pOwnerSprite)
        if (CSequence* flash = BrickSequenceAt(sheet->m_InstantPowerUpingSequence))
            CPlayfield::Instance()->CreateExplosion(m_pOwnerSprite, flash, 0.0f, 1.0f, 1.0f);
    ApplyPowerUp(ball);
    if (!lastUse)
        return eDamaged;
    // DoDestroy refuses while this is false, so it must be set before destruction is requested.
    m_MayBeDestroyed = true;
    return eDestroy;
}

void CBrickInstantPowerUp::ApplyPowerUp(CBallAI* ball)
{
    CPowerUpBase* type = PowerUpType(m_PowerUp);
    // The filter only limits what the property list offers; the type is tested again here because
    // the stored index may be 0, out of range or a type that does not work on a single ball.
    if (!type || !type->CanBeUsedAsInstantBallPopwerUp())
        return;
    CPowerUpBase::CActivateParams params(nullptr);
    params.m_pInstantBall = ball;
    params.m_ApplyToAllShips = true;
    type->ActivatePowerup(&params);
}

// A brick in a forced move, such as a flying magnet, is told to destroy itself against the gate,
// while the gate stays. Ordinary moves have no effect.
void CBrickInstantPowerUp::WasHitByBrick(CBrickBase* mover, const CFPoint&, bool forced)
{
    if (!forced || !mover)
        return;
    CDestroyParams params(this, m_pOwnerSprite, false);
    mover->Destroy(&params);
}

// Until the last use the gate refuses every destruction, whatever its source.
unsigned int CBrickInstantPowerUp::DoDestroy(CDestroyParams* params)
{
    if (!m_MayBeDestroyed)
        return eRefused;
    CBrickStyleSheetInstantPowerUp* sheet = GetInstantStyleSheet();
    // The gate still counts as destroyed when the sheet or sprite is missing or the request is
    // quiet; only the sound, explosion and sparks are left out.
    if (!sheet || !m_pOwnerSprite || (params && params->m_Quiet))
        return eDestroyed;
    CLayeredSprite::PlayAudio(sheet->m_DestroyedSoundIndex);
    CPlayfield* playfield = CPlayfield::Instance();
    if (CSequence* explosion = BrickSequenceAt(sheet->m_DestroyedSequence))
        playfield->CreateExplosion(m_pOwnerSprite, explosion, 0.0f, 1.0f, 1.0f);
    if (sheet->m_BreakParticleGenerator != 0 &&
        sheet->m_BreakParticleGenerator < ParticleGeneratorInfoList.GetNumItems())
        if (CParticleGeneratorInfo* sparks = ParticleGeneratorInfoList.GetObject(sheet->m_BreakParticleGenerator)) {
            // The sparks receive a pointer to a local copy, so the brick's own tint cannot be
            // changed through it.
            CColor tint = m_Tint;
            playfield->SpawnBrickSparks(m_pOwnerSprite, sparks, &tint, sheet, 1.0f, 1.0f);
        }
    return eDestroyed;
}

// ======================================================================================
// The filter
// ======================================================================================

CFilterPowerUpList::~CFilterPowerUpList() = default;

// The array argument is ignored and the index is looked up in the power-up registry, so this
// filter suits only lists built on that registry. It applies the same test as ApplyPowerUp, which
// keeps the offered types and the working types in step.
bool CFilterPowerUpList::ShouldItemBeIncluded(CVirtualArray*, unsigned int index) const
{
    CPowerUpTypeArray* types = CPowerUpTypeArray::Instance();
    CPowerUpBase* type = index < types->GetNumItems() ? types->GetObject(index) : nullptr;
    return type && type->CanBeUsedAsInstantBallPopwerUp();
}
