// Ship accessories: the gun base with its barrels, cooldown and recoil, the four gun kinds and
// the ball-splitter power-up.
#include "game/core/ShipAccessories.h"

#include <cmath>

#include "game/core/LayeredSprite.h"
#include "game/core/ParticleGenerators.h"
#include "game/core/PlayerAI.h"
#include "game/core/Playfield.h"
#include "game/core/PropertylessClass.h"
#include "image/SequenceList.h"
#include "object/PropertyDeclaration.h"
#include "sound/Audio.h"

// Gives a ship its guns, which borrow the ship sprite's barrel layers and measure their muzzles
// from its position. Initialize binds the layers and resets the gun's level; after that Update
// counts the cooldown down and slides the barrels back, and Use fires a volley only once the
// cooldown is 0, then starts it again. FireShot turns each barrel's offset into clones of the shot
// type, each on a new sprite. The splitter gun adds a bolt of its own to that, and its power-up
// either raises the level of a splitter gun already fitted or fits a fresh clone.
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CShipAccessory, 1.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CAccessoryGunBasicDual, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CAccessoryGunLaser, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CAccessoryBigGun, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CAccessoryStingerMissileGun, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CAccessoryGunBallSplitter, 1.0f)
IMPLEMENT_PERSISTENT_CLASS(CPowerUpGunBallSplitter, 0.0f)

ORB_PROPERTYLESS_CLASS_MEMBERS(CShipAccessory)

void CShipAccessory::Initialize(CLayeredSprite* ship)
{
    m_pShip = ship;
    // The barrel layers are consecutive from eGunRecoilLeftLayer, so their order must match the
    // barrel indices. Without a ship the pointers become null, which the later loops skip.
    for (unsigned int i = 0; i < eNumBarrelLayers; ++i)
        m_pLayers[i] = ship ? ship->GetLayer(CPlayerAI::eGunRecoilLeftLayer + i) : nullptr;
}

// ======================================================================================
// The two-barrel gun
// ======================================================================================

void CAccessoryGunBasicDual::AddProperties()
{
    using C = CAccessoryGunBasicDual;
    auto d = Declare<C>();
    d.List("Left Gun Sequence", &C::m_LeftGunSequence, &DefaultSequenceList);
    d.List("Right Gun Sequence", &C::m_RightGunSequence, &DefaultSequenceList);
    d.List("Top Gun Sequence", &C::m_TopGunSequence, &DefaultSequenceList);
    d.Float("Min Time Between Shots", &C::m_MinTimeBetweenShots).Units("Seconds").Default(0.15f).Range(0.0f, 600.0f);
    d.PObject("Shot Type", &C::m_pShotType);
    d.Float("Recoil Recover Speed", &C::m_RecoilRecoverSpeed).Units("Pixels/Sec").Default(10.0f).Range(0.0f, 6000.0f);
    d.Float("Recoil Distance", &C::m_RecoilDistance).Units("Pixels").Default(3.5f).Range(-100.0f, 100.0f);
    // Half the distance between the outer barrels: Use fires the left one at minus this value and
    // the right one at plus it.
    d.Int("Shot Origin X", &C::m_ShotOriginX).Units("Pixel Offset").Default(33).Range(0, 200);
    d.Int("Shot Origin y", &C::m_ShotOriginY).Units("Pixel Offset").Default(-8).Range(-100, 100);
    d.List("Shot Sound", &C::m_ShotSound, CAudioArray::Instance());
    d.Uint("Maximum Number Of Guns", &C::m_MaximumNumberOfGuns).Units("Guns").Default(10);
}

CAccessoryGunBasicDual::CAccessoryGunBasicDual() { InitProperties(); }
CAccessoryGunBasicDual::~CAccessoryGunBasicDual() { FreeProperties(); }

// Spreads n extra barrels evenly between the outer two at -x and +x, with i counted from 1. For x
// = 33 and n = 2 the spacing is 66 / 3 = 22, giving -11 and 11; for n = 1 the barrel sits at 0.
int CAccessoryGunBasicDual::ExtraBarrelX(unsigned int i, unsigned int n, int x)
{
    const float spacing = float(2 * x) / float(n + 1);
    return int(std::nearbyint(float(-x) + float(i) * spacing));
}

// Turns seconds into Update calls at 60 per second, rounded to the nearest: 0.15 becomes 9, and 0
// becomes 0, which lets the gun fire at every Use.
unsigned int CAccessoryGunBasicDual::CooldownSteps(float seconds)
{
    return static_cast<unsigned int>(std::lrint(60.0f * seconds));
}

void CAccessoryGunBasicDual::Initialize(CLayeredSprite* ship)
{
    CShipAccessory::Initialize(ship);
    const unsigned int sequences[eNumBarrelLayers] = {m_LeftGunSequence, m_RightGunSequence, m_TopGunSequence};
    for (unsigned int i = 0; i < eNumBarrelLayers; ++i)
        if (CSpriteLayer* layer = m_pLayers[i]) {
            layer->m_Flags |= CSpriteLayer::kLayerVisible;
            layer->SetSequence(GetSequenceListItem(sequences[i]));
        }
    // A new gun starts at its lowest level, one barrel at a time with the right one first. The
    // cooldown of 1 means one Update has to pass before the first shot.
    m_FiringMode = eRightNext;
    m_ExtraBarrels = 0;
    m_ShotsPerBarrel = 1;
    m_Cooldown = 1;
}

void CAccessoryGunBasicDual::Update(float frameFraction)
{
    for (unsigned int i = 0; i < eNumBarrelLayers; ++i) {
        CSpriteLayer* layer = m_pLayers[i];
        if (!layer)
            continue;
        layer->SetCurFrame(frameFraction);
        // The top barrel is left out because Use recoils only the left and right ones. The float
        // offset carries the fraction between steps: at speed 10 a step is about 0.17 pixels, so a
        // recoil of 3.5 takes about 21 steps, while the drawn offset is that value cut to whole
        // pixels.
        if (i != eTopBarrel && layer->m_FloatOffset.y > 0.0f) {
            layer->m_FloatOffset.y = std::max(layer->m_FloatOffset.y - m_RecoilRecoverSpeed / 60.0f, 0.0f);
            layer->m_PixelOffset.y = int(layer->m_FloatOffset.y);
        }
    }
    // The counter is unsigned, so going below 0 would wrap and block the gun for a very long time.
    if (m_Cooldown > 0)
        --m_Cooldown;
}

void CAccessoryGunBasicDual::Recoil(CSpriteLayer* barrel)
{
    if (!barrel)
        return;
    barrel->m_FloatOffset.y = m_RecoilDistance;
    barrel->m_PixelOffset.y = int(m_RecoilDistance);
}

// Fires one volley if the cooldown has run out and otherwise does nothing, so it may be called at
// every step while the trigger is held.
void CAccessoryGunBasicDual::Use()
{
    if (m_Cooldown != 0)
        return;
    if (m_FiringMode == eLeftNext || m_FiringMode == eBoth) {
        Recoil(m_pLayers[eLeftBarrel]);
        FireShot(-m_ShotOriginX, m_ShotOriginY);
    }
    if (m_FiringMode == eRightNext || m_FiringMode == eBoth) {
        Recoil(m_pLayers[eRightBarrel]);
        FireShot(m_ShotOriginX, m_ShotOriginY);
    }
    // Extra barrels have no layer of their own and fire without recoil. IncrementLevel adds them
    // only after both outer barrels fire together.
    for (unsigned int i = 1; i <= m_ExtraBarrels; ++i)
        FireShot(ExtraBarrelX(i, m_ExtraBarrels, m_ShotOriginX), m_ShotOriginY);
    // Single fire swaps sides after each volley; eBoth matches neither test and stays as it is.
    if (m_FiringMode == eLeftNext)
        m_FiringMode = eRightNext;
    else if (m_FiringMode == eRightNext)
        m_FiringMode = eLeftNext;
    // The wait starts even when FireShot made no shot, for example at the shot limit, and the
    // sound plays once per volley rather than once per barrel.
    m_Cooldown = CooldownSteps(m_MinTimeBetweenShots);
    if (m_ShotSound != 0)
        CLayeredSprite::PlayAudio(m_ShotSound);
}

void CAccessoryGunBasicDual::FireShot(int dx, int dy)
{
    if (!m_pShotType || !m_pShip)
        return;
    auto* player = static_cast<CPlayerAI*>(m_pShip->FindAttachedAIOfType(CPlayerAI::SGetClassInfo()));
    const CFPoint muzzle(m_pShip->m_Position.x + float(dx), m_pShip->m_Position.y + float(dy));
    // The limit is asked again before each clone, so a volley can end partway through when it is
    // reached.
    for (unsigned int n = 0;
         n < m_ShotsPerBarrel && CPlayfield::Instance()->GetSimulationData()->MayAnotherShotBeFired(); ++n) {
        auto* shot = static_cast<CShotAI*>(m_pShotType->CloneObject(__FILE__, __LINE__));
        // Leaving before the sprite is made means a failed clone leaves no sprite without an
        // owner.
        if (!shot)
            return;
        auto* sprite = new CLayeredSprite;
        sprite->SetPosition(muzzle);
        // The last position equals the first, so the new sprite starts with no movement between
        // the two.
        sprite->SetLastPosition(&muzzle);
        shot->SetShotByPlayerIndex(player ? player->GetPlayerIndex() : CPlayerAI::kNone);
        shot->Initialize(sprite);
    }
}

// The first level joins the two outer barrels and later ones add an extra barrel each. The maximum
// counts the outer two, so 10 allows 8 extras. Adding 2 on the left, instead of subtracting it
// from the maximum, keeps a maximum of 0 or 1 from wrapping.
void CAccessoryGunBasicDual::IncrementLevel()
{
    if (m_FiringMode != eBoth)
        m_FiringMode = eBoth;
    else if (m_ExtraBarrels + 2 < m_MaximumNumberOfGuns)
        ++m_ExtraBarrels;
}

ORB_PROPERTYLESS_CLASS_MEMBERS(CAccessoryGunLaser)
ORB_PROPERTYLESS_CLASS_MEMBERS(CAccessoryBigGun)
ORB_PROPERTYLESS_CLASS_MEMBERS(CAccessoryStingerMissileGun)

void CAccessoryStingerMissileGun::IncrementLevel()
{
    // After the step to both barrels, each level adds a shot per barrel instead of a barrel. There
    // is no cap here; the limit checked in FireShot bounds the volley.
    if (m_FiringMode != eBoth)
        m_FiringMode = eBoth;
    else
        ++m_ShotsPerBarrel;
}

// ======================================================================================
// The ball-splitter gun and its power-up
// ======================================================================================

void CAccessoryGunBallSplitter::AddProperties()
{
    using C = CAccessoryGunBallSplitter;
    auto d = Declare<C>();
    d.List("Shot Sequence", &C::m_ShotSequence, &DefaultSequenceList);
    d.Float("Shot Speed", &C::m_ShotSpeed).Units("Pixels/Sec").Default(400.0f).Range(1.0f, 6000.0f);
    d.Bool("Large Balls split to Small", &C::m_LargeBallsSplitToSmall).Default(true);
    d.Uint("Split Count for Large Balls", &C::m_SplitCountForLargeBalls).Units("X").Default(3).Range(1, 16);
    d.Float("Speed Increase on Large Ball Split", &C::m_SpeedIncreaseOnLargeBallSplit)
        .Units("Pixels/Sec")
        .Default(1.0f)
        .Range(0.1f, 10.0f);
    d.Uint("Split Count for Small Balls", &C::m_SplitCountForSmallBalls).Units("X").Default(1).Range(1, 16);
    d.Float("Speed Increase on Small Ball Split", &C::m_SpeedIncreaseOnSmallBallSplit)
        .Units("Pixels/Sec")
        .Default(1.0f)
        .Range(0.1f, 10.0f);
    d.Float("Particles/Time For Ball Particle Gen", &C::m_TimeForBallParticleGen)
        .Units("Sec")
        .Default(0.33f)
        .Range(0.1f, 10.0f);
    d.List("Particles/Temporary Split Ball Particle Gen", &C::m_TemporarySplitBallParticleGen,
           &ParticleGeneratorInfoList);
}

CAccessoryGunBallSplitter::CAccessoryGunBallSplitter() { InitProperties(); }
CAccessoryGunBallSplitter::~CAccessoryGunBallSplitter() { FreeProperties(); }

// Fires the ordinary shots first, then one splitter bolt from the same muzzle. The bolt does not
// depend on a shot type being set, nor on the number of shots per barrel.
void CAccessoryGunBallSplitter::FireShot(int dx, int dy)
{
    CAccessoryGunBasicDual::FireShot(dx, dy);
    if (!m_pShip)
        return;
    auto* player = static_cast<CPlayerAI*>(m_pShip->FindAttachedAIOfType(CPlayerAI::SGetClassInfo()));
    const CFPoint muzzle(m_pShip->m_Position.x + float(dx), m_pShip->m_Position.y + float(dy));
    auto* sprite = new CLayeredSprite;
    sprite->SetPosition(muzzle);
    sprite->SetLastPosition(&muzzle);
    auto* bolt = new CShotGunBallSplitter;
    bolt->SetShotByPlayerIndex(player ? player->GetPlayerIndex() : CPlayerAI::kNone);
    // Unlike the cloned shots, the bolt is also handed the gun that fired it.
    bolt->Initialize(sprite, this);
}

void CPowerUpGunBallSplitter::AddProperties()
{
    using C = CPowerUpGunBallSplitter;
    Declare<C>()
        .PObject("Ball Splitter Gun", &C::m_pBallSplitterGun)
        .DefaultClass(CAccessoryGunBallSplitter::SGetClassInfo())
        .FixedClass();
}

CPowerUpGunBallSplitter::CPowerUpGunBallSplitter() { InitProperties(); }
CPowerUpGunBallSplitter::~CPowerUpGunBallSplitter() { FreeProperties(); }

void CPowerUpGunBallSplitter::ActivateShipPortionOfPowerup(CLayeredSprite* ship)
{
    CPowerUpBase::ActivateShipPortionOfPowerup(ship);
    auto* player = ship ? static_cast<CPlayerAI*>(ship->FindAttachedAIOfType(CPlayerAI::SGetClassInfo())) : nullptr;
    if (!player)
        return;
    // The cast gives null both for no accessory and for another kind of gun, so either case goes
    // on to fit a new splitter gun.
    if (auto* gun = dynamic_cast<CAccessoryGunBallSplitter*>(player->GetAccessory())) {
        gun->IncrementLevel();
        return;
    }
    if (!m_pBallSplitterGun)
        return;
    // The ship gets a copy, so levels gained in play do not alter the gun held as this power-up's
    // property.
    auto* clone = static_cast<CShipAccessory*>(m_pBallSplitterGun->CloneObject(__FILE__, __LINE__));
    player->SetAccessory(clone);
    if (clone)
        clone->Initialize(ship);
}
