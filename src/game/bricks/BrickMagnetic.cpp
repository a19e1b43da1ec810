// Magnetic bricks.
#include "game/bricks/BrickMagnetic.h"

#include "game/core/FrameSelectors.h"
#include "game/core/LayeredSprite.h"
#include "game/core/ParticleGenerators.h"
#include "game/core/Playfield.h"
#include "image/SequenceList.h"
#include "object/PropertyDeclaration.h"
#include "runtime/LocalizedText.h"
#include "sound/Audio.h"

// Lets hits switch bricks on and off and sends two switched-on bricks towards or away from each
// other. A hit on an idle magnet looks for a partner that is on; matching group names make the
// pair attract, others repel. LaunchMagnetic then sets a state and a velocity, which UpdateBrick
// applies step by step while the collision hooks destroy what the magnet meets. Partners are not
// remembered: each search walks the playfield's brick list. A magnet left on with no other magnet
// in that list destroys itself.
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetMagnetic, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickMagnetic, 0.0f)

namespace {

CTranslatedJString s_MagneticFriendlyName("Magnetic Brick");

// An attracted magnet starts at this part of its speed and gains a tenth of its velocity a step.
constexpr float kAttractStart = 0.15f;
// Applied after each step without an upper limit. Starting from 0.15, the speed passes the full
// "Move Speed" after 20 steps, as 0.15 times 1.1 to the 20th is about 1.01.
constexpr float kAttractGain = 1.1f;

// Null for a missing sprite and for bricks of other kinds, so the loops below can pass each sprite
// of the list through it.
CBrickMagnetic* MagnetOf(CSprite* sprite)
{
    return sprite ? TemplateSafeCast<CBrickMagnetic>(dynamic_cast<CBrickBase*>(sprite->GetAI())) : nullptr;
}

}  // namespace

void CBrickStyleSheetMagnetic::AddProperties()
{
    using C = CBrickStyleSheetMagnetic;
    using L = CFirstItemWhenMissingListProperty;
    auto d = Declare<C>();
    d.List<L>("Activated Sequence", &C::m_ActivatedSequence, &DefaultSequenceList);
    d.List<L>("Activated Sound", &C::m_ActivatedSound, CAudioArray::Instance())
        .Description("Played when a magnet is turned on");
    d.List<L>("Start Attracting Sound", &C::m_StartAttractingSound, CAudioArray::Instance());
    d.List<L>("Attracting Sequence", &C::m_AttractingSequence, &DefaultSequenceList);
    d.List<L>("Start Repelling Sound", &C::m_StartRepellingSound, CAudioArray::Instance());
    d.List<L>("Repelling Sequence", &C::m_RepellingSequence, &DefaultSequenceList);
    d.List<L>("Particles/Moving Particle Gen", &C::m_MovingParticleGenerator, &ParticleGeneratorInfoList);
    d.List<L>("Deactivated Sound", &C::m_DeactivatedSound, CAudioArray::Instance())
        .Description("Played when a magnet is turned off");
    d.String("Magnetic Group Name", &C::m_MagneticGroupName);
}

CBrickStyleSheetMagnetic::CBrickStyleSheetMagnetic() { InitProperties(); }
CBrickStyleSheetMagnetic::~CBrickStyleSheetMagnetic() { FreeProperties(); }
CClassInfo* CBrickStyleSheetMagnetic::GetBrickClass() const { return CBrickMagnetic::SGetClassInfo(); }

void CBrickMagnetic::AddProperties()
{
    using C = CBrickMagnetic;
    auto d = Declare<C>();
    // Stored per second and divided by 60 in LaunchMagnetic: 840 gives 14 pixels a step.
    d.Float("Move Speed", &C::m_MoveSpeed).Units("pixels per second").Default(840.0f);
    d.Bool("Activated", &C::m_Activated);
}

CBrickMagnetic::CBrickMagnetic() { InitProperties(); }
CBrickMagnetic::~CBrickMagnetic() { FreeProperties(); }
CJString CBrickMagnetic::GetFriendlyName() { return s_MagneticFriendlyName; }
CClassInfo* CBrickMagnetic::GetClassInfoForStyleSheet() const { return CBrickStyleSheetMagnetic::SGetClassInfo(); }

CBrickStyleSheetMagnetic* CBrickMagnetic::GetMagneticStyleSheet() const
{
    return TemplateSafeCast<CBrickStyleSheetMagnetic>(GetBaseStyleSheet());
}

// Counts magnets in any state and includes this one as long as its sprite is in the list;
// UpdateBrick and DoDestroy compare against 1 and 2 on that basis.
unsigned int CBrickMagnetic::GetNumberOfRemainingMagneticBricks()
{
    CSpriteList& bricks = CPlayfield::Instance()->GetSimulationData()->m_Bricks;
    unsigned int count = 0;
    for (unsigned int i = 0; i < bricks.GetCount(); ++i)
        count += MagnetOf(bricks.GetSprite(i)) != nullptr;
    return count;
}

CBrickMagnetic* CBrickMagnetic::GetActiveMagneticBrick()
{
    CSpriteList& bricks = CPlayfield::Instance()->GetSimulationData()->m_Bricks;
    for (unsigned int i = 0; i < bricks.GetCount(); ++i) {
        CBrickMagnetic* magnet = MagnetOf(bricks.GetSprite(i));
        // Takes the first match in list order, not the nearest. Magnets already flying are passed
        // over, since their state is no longer eOn.
        if (magnet && magnet != this && magnet->m_State == eOn)
            return magnet;
    }
    return nullptr;
}

void CBrickMagnetic::InitializeBrick()
{
    CBrickBasicDestructible::InitializeBrick();
    m_State = eOff;
    m_MagnetVelocity = CFPoint();
    // A magnet placed as activated shows its sequence but plays no sound, and it looks for no
    // partner here: two of them stay at rest until a hit changes something.
    if (m_Activated) {
        m_State = eOn;
        if (CBrickStyleSheetMagnetic* sheet = GetMagneticStyleSheet())
            ShowSequence(sheet->m_ActivatedSequence);
    }
}

void CBrickMagnetic::LaunchMagnetic(CState state, const CFPoint& target)
{
    // The direction always points at the target; repelling is expressed by the negative speed
    // below. Normalizing removes the distance, so far and near partners start equally fast.
    CFPoint direction = target - (m_pOwnerSprite ? m_pOwnerSprite->m_Position : CFPoint());
    direction.Normalize();
    m_State = state;
    const float speed = m_MoveSpeed / 60.0f;
    CBrickStyleSheetMagnetic* sheet = GetMagneticStyleSheet();
    auto show = [&](unsigned int sequence, unsigned int sound) {
        if (!sheet)
            return;
        ShowSequence(sequence);
        // A random start frame keeps the two magnets of a pair from animating in step.
        if (CSpriteLayer* layer = m_pOwnerSprite ? m_pOwnerSprite->GetLayer(0) : nullptr)
            layer->SetCurFrameToRandom();
        PlayStyleSheetAudio(sound);
    };
    if (state == eAttracting) {
        show(sheet ? sheet->m_AttractingSequence : 0, sheet ? sheet->m_StartAttractingSound : 0);
        // At the default speed of 14 pixels a step, attraction starts with 2.1 pixels and grows,
        // while repulsion moves at the full 14 from the start and stays constant.
        m_MagnetVelocity = direction * (kAttractStart * speed);
    } else if (state == eRepelling) {
        show(sheet ? sheet->m_RepellingSequence : 0, sheet ? sheet->m_StartRepellingSound : 0);
        m_MagnetVelocity = direction * -speed;
    } else {
        m_MagnetVelocity = direction * speed;
    }
}

unsigned int CBrickMagnetic::WasHitByHitter(CHitterOfBricks*, const CFPoint&)
{
    CBrickStyleSheetMagnetic* sheet = GetMagneticStyleSheet();
    if (m_State == eOff) {
        // Set before the search so that a magnet without a partner simply remains on and can be
        // found by the next one that is hit.
        m_State = eOn;
        if (CBrickMagnetic* partner = GetActiveMagneticBrick()) {
            // The partner was not hit itself, so it takes over the player for whatever it destroys
            // in flight.
            partner->m_HittingPlayer = m_HittingPlayer;
            CBrickStyleSheetMagnetic* other = partner->GetMagneticStyleSheet();
            // If either sheet is missing the two count as different groups and repel.
            const bool sameGroup =
                sheet && other && sheet->m_MagneticGroupName.CompareNoCase(other->m_MagneticGroupName) == 0;
            const CState mode = sameGroup ? eAttracting : eRepelling;
            const CFPoint mine = m_pOwnerSprite ? m_pOwnerSprite->m_Position : CFPoint();
            const CFPoint theirs = partner->m_pOwnerSprite ? partner->m_pOwnerSprite->m_Position : CFPoint();
            // Each magnet is aimed at the other's position, and both get the same mode, so they
            // either close in together or part together.
            LaunchMagnetic(mode, theirs);
            partner->LaunchMagnetic(mode, mine);
        } else if (sheet) {
            ShowSequence(sheet->m_ActivatedSequence);
            PlayStyleSheetAudio(sheet->m_ActivatedSound);
        }
        return eDamaged;
    }
    // A second hit switches a waiting magnet off again and brings back its primary sequence.
    if (m_State == eOn) {
        m_State = eOff;
        if (sheet) {
            ShowSequence(sheet->m_PrimarySequence);
            PlayStyleSheetAudio(sheet->m_DeactivatedSound);
        }
        return eDamaged;
    }
    // A flying magnet ignores hits and keeps its course.
    return eNoDamage;
}

void CBrickMagnetic::UpdateBrick()
{
    if (m_State == eAttracting || m_State == eRepelling) {
        ApplyMovement(m_MagnetVelocity, true, true, nullptr, false);
        // The movement can run into another brick and destroy this magnet, in which case nothing
        // more may be done with it in this step.
        if (IsDestroyed())
            return;
        // The gain follows the movement, so the first step still uses the starting speed: 2.1,
        // then 2.31, then about 2.54 pixels at the default.
        if (m_State == eAttracting)
            m_MagnetVelocity = m_MagnetVelocity * kAttractGain;
        CBrickStyleSheetMagnetic* sheet = GetMagneticStyleSheet();
        // Item 0 means no generator, and the upper test keeps an index beyond the list from being
        // used.
        if (sheet && sheet->m_MovingParticleGenerator != 0 &&
            sheet->m_MovingParticleGenerator < ParticleGeneratorInfoList.GetNumItems())
            CPlayfield::Instance()->SpawnBrickSparks(
                m_pOwnerSprite, ParticleGeneratorInfoList.GetObject(sheet->m_MovingParticleGenerator), nullptr, nullptr,
                1.0f, 1.0f);
    }
    CBrickBasicDestructible::UpdateBrick();
    // This magnet is in the count itself, so 1 means it is the last. One that is off is left alone
    // and goes only after a hit has switched it on.
    if (m_State == eOn && GetNumberOfRemainingMagneticBricks() <= 1) {
        // A lone magnet cannot find a partner.
        CDestroyParams params(this, nullptr, false);
        Destroy(&params);
    }
}

void CBrickMagnetic::WasHitByBrick(CBrickBase* mover, const CFPoint& delta, bool forced)
{
    auto* magnet = TemplateSafeCast<CBrickMagnetic>(mover);
    if (!magnet) {
        CBrickBasicDestructible::WasHitByBrick(mover, delta, forced);
        return;
    }
    // When two magnets meet, both are destroyed, the moving one first, whatever their states or
    // groups.
    CDestroyParams moverParams(magnet, nullptr, false);
    magnet->Destroy(&moverParams);
    CDestroyParams ownParams(this, nullptr, false);
    Destroy(&ownParams);
}

void CBrickMagnetic::HitAnotherBrick(CBrickBase* other, CFPoint* delta, bool forced)
{
    // A flying magnet breaks what it runs into and leaves delta as it is, so this hook does not
    // shorten its movement. At rest it behaves like an ordinary brick.
    if ((m_State == eAttracting || m_State == eRepelling) && other) {
        CDestroyParams params(this, m_pOwnerSprite, false);
        other->Destroy(&params);
        return;
    }
    CBrickBasicDestructible::HitAnotherBrick(other, delta, forced);
}

void CBrickMagnetic::FuseExpired()
{
    // A burning fuse has no effect during flight, so it cannot end an attraction or repulsion
    // early.
    if (m_State == eAttracting || m_State == eRepelling)
        return;
    CBrickBasicDestructible::FuseExpired();
}

unsigned int CBrickMagnetic::DoDestroy(CDestroyParams* params)
{
    // Checked before the base class acts, while this magnet still counts: 2 means this one and one
    // other. If that other is on, UpdateBrick will destroy it as a lone magnet, so it is given the
    // player responsible first.
    if (GetNumberOfRemainingMagneticBricks() == 2)
        if (CBrickMagnetic* last = GetActiveMagneticBrick())
            last->m_HittingPlayer = m_HittingPlayer;
    return CBrickBasicDestructible::DoDestroy(params);
}
