// The player ship: its layers, the step (recall, the destroyed ship, timed powers, freeze,
// steering and firing), catching and launching, recall, the bomb hit, and resets.
#include "game/core/PlayerAI.h"

#include <algorithm>
#include <cmath>

#include "app/ConfigControl.h"
#include "app/JoyStick.h"
#include "app/Mouse.h"
#include "app/ZimboFrolic.h"
#include "game/core/BallAI.h"
#include "game/core/BallPlugIns.h"
#include "game/core/BrickLayout.h"
#include "game/core/GameType.h"
#include "game/core/LayeredSprite.h"
#include "game/core/ParticleGenerators.h"
#include "game/core/PlayerShipStyleSheet.h"
#include "game/core/Playfield.h"
#include "game/core/RivOZodeze.h"
#include "game/core/ShipAccessories.h"
#include "game/core/ShipPowerUps.h"
#include "game/progress/Stats.h"
#include "image/SequenceList.h"
#include "runtime/Message.h"
#include "runtime/MiscMath.h"
#include "runtime/Rand.h"
#include "sound/Sound.h"

// Runs one player's ship as the AI of a layered sprite, one fixed 1/60 second step per Update
// call. Update takes recall first, then branches on the state of the ship: an invisible ship
// counts towards its respawn, a frozen one waits, and otherwise pointer input moves the ship,
// shifts the shield layer, carries a held ball and may lead into Fire. Power-ups act by setting
// fields such as m_ShieldSize, m_BallCatcher or a stored type index, which later steps and ball
// contacts read. The offset of the shield layer is shared state: steering, the spring, ball hits,
// catching and the paddle position all work from it.
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CPlayerAI, 1.0f)

const float CPlayerAI::ShieldLinkageAnchorX[CPlayerAI::kNumShieldSizes] = {13.0f, 20.0f, 16.0f, 21.0f, 33.0f};
// Static, so ships without controls share one phase, and each of them advances it in
// AdvanceFrames.
float CPlayerAI::s_RockPhase = 0.0f;
// Optional source of collision polygons by shield size. While it is null, or when it returns null,
// GetCollisionPolygon falls back to the base class.
CPlayerAI::ShipPolygonLookup CPlayerAI::s_pShipPolygonLookup = nullptr;

namespace {

// Timers here are counted down by this constant, not by measured time, so their lengths in seconds
// hold at 60 updates a second.
constexpr float kStep = 1.0f / 60.0f;
// The pointer's whole width moves the ship over 567 pixels from x 35.
constexpr float kSteeringRange = 567.0f;
// Pointer fraction 0 puts the ship at x 35 and fraction 1 at 602. ReadPointerFraction subtracts
// the same 35, written as 11 and 24, to turn a position back into a fraction, so the two must
// change together.
constexpr float kSteeringLeft = 35.0f;
// The logical screen the pointer moves over.
constexpr float kScreenWidth = 800.0f;
// Limits how far one step of movement can shift the shield against the ship; a jump of 40 pixels
// shifts it by 15.
constexpr float kMaximumTrail = 15.0f;
// The sideways offset is multiplied by this each step, so 10 pixels shrink to 6, 3.6, 2.16 and so
// on once the ship stands still.
constexpr float kShieldSpring = 0.6f;
// Pixels regained per step: a dip of 3 is gone after 18 steps, the full 10 after 60.
constexpr float kShieldDipRecovery = 1.0f / 6.0f;
constexpr float kMaximumShieldDip = 10.0f;
// Brings a full lean of 0 or 1 back to the level 0.5 in 60 steps.
constexpr float kLeanRelax = 1.0f / 120.0f;
// An angle in radians per step, about 2.17 degrees, which adds up to about 130 degrees over 60
// steps.
constexpr float kRecallTurn = 0.037815467f;
constexpr float kForcedReleaseSeconds = 6.0f;
constexpr float kBombGuardSeconds = 1.0f;
constexpr float kBombRespawnSeconds = 5.0f;
const CFPoint kDefaultHeldBallOffset(20.0f, -23.0f);

// Indexed by m_ShieldSize, from smallest to biggest. ResetShip's size 2 relies on the normal
// shield being the third entry.
const char* const kShieldSequenceNames[CPlayerAI::kNumShieldSizes] = {
    "RS Small Shield", "RS Small Shield 2", "RS Normal Shield", "RS Long Shield", "RS Biggest Shield"};

CPlayfieldServices* Services() { return CPlayfield::GetServices(); }

unsigned int SequenceIndexNamed(const char* name) { return DefaultSequenceList.FindNoFail(name); }
CSequence* SequenceNamed(const char* name) { return DefaultSequenceList.GetObject(SequenceIndexNamed(name)); }

CParticleGeneratorInfo* GeneratorNamed(const char* name)
{
    return ParticleGeneratorInfoList.GetObject(ParticleGeneratorInfoList.FindNoFail(name));
}

// Gives null both for a null sprite and for one whose AI is not a ball, so callers need just one
// test.
CBallAI* BallOf(const CSprite* sprite) { return sprite ? dynamic_cast<CBallAI*>(sprite->GetAI()) : nullptr; }

void SetLayerOffset(CSpriteLayer* layer, const CFPoint& offset)
{
    // Both forms of the offset are written together. The float one keeps the fractions that the
    // shield's spring and dip build on from step to step; the pixel one is its rounded copy.
    if (!layer)
        return;
    layer->m_FloatOffset = offset;
    layer->m_PixelOffset.Set(int(std::lround(offset.x)), int(std::lround(offset.y)));
}

void ShowLayer(CSpriteLayer* layer, bool visible)
{
    if (!layer)
        return;
    if (visible)
        layer->m_Flags |= CSpriteLayer::kLayerVisible;
    else
        layer->m_Flags &= ~CSpriteLayer::kLayerVisible;
}

// A type of the registry by name, only when it exists and is of the class asked for.
template <class T>
T* OptionalType(const char* name)
{
    // Find may report NotFound, and the dynamic_cast turns a type of another class into null as
    // well, so callers must handle null.
    CPowerUpTypeArray* types = CPowerUpTypeArray::Instance();
    const unsigned int index = types->Find(name);
    return index == CVirtualArray::NotFound ? nullptr : dynamic_cast<T*>(types->GetObject(index));
}

// The registry's type at a stored index, of the class asked for; null for none.
template <class T>
T* TypeAt(unsigned int index)
{
    return dynamic_cast<T*>(CPlayerAI::PowerUpTypeAt(index));
}

}  // namespace

CPowerUpBase* CPlayerAI::PowerUpTypeAt(unsigned int index)
{
    // Accepts kNone and indices past the end of the registry by returning null, so stored power-up
    // fields can be passed in without a check first.
    CPowerUpTypeArray* types = CPowerUpTypeArray::Instance();
    return index != kNone && index < types->GetNumItems() ? types->GetObject(index) : nullptr;
}

CPowerUpFreeze* GetFreezeType() { return OptionalType<CPowerUpFreeze>("Freeze"); }
CPowerUpNuclearBeam* GetNuclearBeamType() { return OptionalType<CPowerUpNuclearBeam>("Nuclear Beam"); }
CPowerUpShipHelper* GetShipHelperType() { return OptionalType<CPowerUpShipHelper>("Ship Helper"); }

CPowerUpShipSpecialty* GetShipSpecialtyType()
{
    // Looks the name up with FindNoFail, unlike the three lookups above, which test for NotFound.
    // The cast can still give null, and the callers check for it.
    CPowerUpTypeArray* types = CPowerUpTypeArray::Instance();
    return dynamic_cast<CPowerUpShipSpecialty*>(types->GetObject(types->FindNoFail("Ship Specialty")));
}

// ======================================================================================
// Construction and resets
// ======================================================================================

void CPlayerAI::AddProperties() {}

CPlayerAI::CPlayerAI(CLayeredSprite* ship, unsigned int shipStyle, unsigned int playerIndex,
                     CControlConfiguration* controls)
    : CSpriteAI(1, 1), m_pShip(ship), m_ShipStyle(shipStyle), m_pControls(controls), m_PlayerIndex(playerIndex)
{
    // Runs before any other set-up and is paired with FreeProperties at the end of the destructor.
    InitProperties();
    if (ship) {
        ship->m_Flags &= ~CSprite::kFrozen;
        // Other methods fetch layers by fixed indices such as eBodyLayer and eShieldLayer, so
        // these AddLayer calls must stay in the order body, shield, left and right thruster, left
        // and right recoil, guns. A layer inserted in between would shift the later ones.
        const unsigned int body = CPlayerShipStyleSheetArray::Instance()->GetShipSequenceIndexFromStyleSheet(shipStyle);
        ship->AddLayer(GetSequenceListItem(body));
        ship->AddLayer(SequenceNamed("RS Normal Shield"));
        const unsigned int left = ship->AddLayer(SequenceNamed("Player Parts/Thrust Left"));
        const unsigned int right = ship->AddLayer(SequenceNamed("Player Parts/Thrust Right"));
        CSequence* recoil = SequenceNamed("RS Small Guns Recoil Left");
        ship->AddLayer(recoil);
        ship->AddLayer(recoil);
        ship->AddLayer(SequenceNamed("RS Small Guns"));
        const CPlayerShipStyleSheet* sheet = GetShipStyleSheet();
        const bool larger = sheet && sheet->m_ShipHasLargerEngines;
        SetLayerOffset(ship->GetLayer(left), larger ? CFPoint(-4.0f, 5.0f) : CFPoint(3.0f, 12.0f));
        SetLayerOffset(ship->GetLayer(right), larger ? CFPoint(4.0f, 5.0f) : CFPoint(-3.0f, 12.0f));
        // Everything from the left thruster onwards starts hidden and takes no part in collisions,
        // which leaves the body and shield layers as the ones whose flags are untouched. ShowLayer
        // later changes visibility alone, so a shown thruster still does not collide.
        for (unsigned int i = left; i < ship->GetNumLayers(); ++i)
            ship->GetLayer(i)->m_Flags &= ~(CSpriteLayer::kLayerVisible | CSpriteLayer::kLayerCollides);
    }
    // Names are resolved once here; AdvanceShieldFrames then picks the sequence by index each
    // step.
    for (unsigned int size = 0; size < kNumShieldSizes; ++size)
        m_ShieldSequences[size] = SequenceIndexNamed(kShieldSequenceNames[size]);
    // Each sound locked here is released under the same name in the destructor, so a changed name
    // has to be changed in both places.
    CPlayfieldServices* services = Services();
    m_pCanCatchSound = services->LockPrivateSound("Electric/Can Catch.wav");
    m_pHoldSound = services->LockPrivateSound("Electric/Hold.wav");
    m_pRecallSound = services->LockPrivateSound("Recall.wav");
    for (CSound* sound : {m_pCanCatchSound, m_pHoldSound, m_pRecallSound})
        if (sound)
            sound->SetLooped(true);
}

CPlayerAI::~CPlayerAI()
{
    // The accessory belongs to this object. The ship sprite and the controls do not and are left
    // alone.
    delete m_pAccessory;
    m_pAccessory = nullptr;
    CPlayfieldServices* services = Services();
    services->ReleasePrivateSound("Electric/Can Catch.wav", m_pCanCatchSound);
    services->ReleasePrivateSound("Electric/Hold.wav", m_pHoldSound);
    services->ReleasePrivateSound("Recall.wav", m_pRecallSound);
    FreeProperties();
}

void CPlayerAI::ResetShip(CLayeredSprite* ship, unsigned int type)
{
    // A full reset also forgets the held ball, the movement history, the lean, the bomb timers and
    // the charger. Any other type clears only the powers below, so a held ball stays held and the
    // charger stays enabled.
    if (type == eFullReset) {
        m_pHeldBall = nullptr;
        // Negative means no previous position. The next step then takes its own x as the previous
        // one, so there is no shield shift, thrust or stretched sparks from a jump across the
        // screen.
        m_PreviousX = m_PreviousThrusterX = -1.0f;
        if (CSpriteLayer* shield = ship ? ship->GetLayer(eShieldLayer) : nullptr)
            SetLayerOffset(shield, CFPoint(shield->m_FloatOffset.x, 0.0f));
        m_BombGuardTime = m_BombRespawnTime = m_ForcedReleaseTime = 0.0f;
        m_Lean = 0.5f;
        // Lets this ship start the forced-release countdown for the others again with its next
        // launch.
        m_ForcedReleaseStarted = false;
        m_ChargerPowerUp = kNone;
        if (auto* gunner = dynamic_cast<CTailGunner*>(CGameType::Active()))
            gunner->ResetGun();
    }
    m_FreezeTime = 0.0f;
    m_NuclearBeamPowerUp = kNone;
    m_BeamsLeft = 0;
    DisableShipHelpers();
    m_BallCatcher = false;
    // Index of the normal shield. Just the number changes here; AdvanceShieldFrames swaps the
    // picture on a later step.
    m_ShieldSize = 2;
    // Probes on this player's balls, or on balls nobody has touched, are launched as the power
    // ends instead of staying attached.
    LaunchProbesForNormalShipPowerup();
    m_ProbePowerUp = kNone;
    SetAccessory(nullptr);
}

void CPlayerAI::ChangeShipStyle(unsigned int style)
{
    // The style is stored even when there is no ship or body layer; only the picture needs them.
    // Thruster offsets follow the new style in AdvanceFrames, which sets them again each step.
    m_ShipStyle = style;
    if (CSpriteLayer* body = m_pShip ? m_pShip->GetLayer(eBodyLayer) : nullptr)
        body->SetSequence(
            GetSequenceListItem(CPlayerShipStyleSheetArray::Instance()->GetShipSequenceIndexFromStyleSheet(style)));
}

CPlayerShipStyleSheet* CPlayerAI::GetShipStyleSheet() const
{
    // A style beyond the end of the list falls back to sheet 0, so a stale or foreign index still
    // yields a sheet.
    CPlayerShipStyleSheetArray* sheets = CPlayerShipStyleSheetArray::Instance();
    return sheets->GetObject(m_ShipStyle < sheets->GetNumItems() ? m_ShipStyle : 0);
}

float CPlayerAI::GetPaddleXPos(CLayeredSprite* ship) const
{
    if (!ship)
        return 0.0f;
    // The paddle is where the shield is, not the hull. With the ship at 300 and the shield
    // trailing by -6, the result is 294.
    const CSpriteLayer* shield = ship->GetLayer(eShieldLayer);
    return ship->m_Position.x + (shield ? shield->m_FloatOffset.x : 0.0f);
}

CFPoint CPlayerAI::GetShieldPosition(CLayeredSprite* ship) const
{
    // Same idea as GetPaddleXPos but for both axes, so the dip counts too. The ship must not be
    // null here.
    const CSpriteLayer* shield = ship->GetLayer(eShieldLayer);
    return shield ? ship->m_Position + shield->m_FloatOffset : ship->m_Position;
}

const CPolygon2D* CPlayerAI::GetCollisionPolygon(CSprite* sprite)
{
    // The size is limited to the last entry before the lookup sees it. A null polygon from the
    // lookup is treated like having no lookup at all.
    if (s_pShipPolygonLookup)
        if (const CPolygon2D* polygon = s_pShipPolygonLookup(std::min(m_ShieldSize, kNumShieldSizes - 1)))
            return polygon;
    return CSpriteAI::GetCollisionPolygon(sprite);
}

void CPlayerAI::CheckSync2() {}

// ======================================================================================
// The step
// ======================================================================================

void CPlayerAI::Update(CSprite* sprite, unsigned int flags)
{
    // The order of the stages matters, because the destroyed and the frozen state each return
    // early and skip everything after them, including UpdateNext.
    CLayeredSprite* ship = m_pShip;
    // For a sprite other than the ship, this AI does nothing itself and just passes the update
    // along the chain.
    if (!ship || sprite != ship) {
        UpdateNext(sprite, flags);
        return;
    }
    CPlayfield* playfield = CPlayfield::Instance();
    const CGameType* type = CGameType::Active();
    // With a single player the style is copied from the player's stats on each step, so a change
    // there shows at once and a style set elsewhere is overwritten.
    if (type && type->m_MaximumPlayers == 1)
        ChangeShipStyle(CStats::Instance()->GetCurrentPlayer()->m_ShipArt);
    // Stands before the visibility test so that a destroyed ship can still recall balls.
    if (m_pControls)
        UpdateRecall(ship);
    if (!ship->IsVisible()) {
        UpdateDestroyedShip(ship);
        return;
    }
    // The beam and the specialty queue run before the freeze test, so both keep going while the
    // ship is frozen. The same holds for the forced release below.
    UpdateNuclearBeam(ship);
    UpdateShipSpecialtyActivation(ship);
    // The countdown was set by another player's launch. It runs only while this ship holds a ball
    // and has not yet made a launch of its own since the last full reset; at zero the ball is
    // launched for the player.
    if (m_pHeldBall && playfield->IsMultiPlayerMode() && type && type->m_EachPlayerHasOwnScore &&
        m_ForcedReleaseTime > 0.0f && !m_ForcedReleaseStarted) {
        m_ForcedReleaseTime -= kStep;
        if (m_ForcedReleaseTime <= 0.0f) {
            m_ForcedReleaseTime = 0.0f;
            LanunchBall(ship);
        }
    }
    if (m_FreezeTime > 0.0f) {
        UpdateFrozen(ship);
        return;
    }
    // The position is set directly from the pointer below, so no velocity may be left to move the
    // ship as well.
    ship->m_Velocity = CFPoint(0.0f, 0.0f);
    if (m_pControls) {
        // Worked through: a mouse at x 200 of 800 gives 0.25, then 141.75, rounded to 142, and the
        // ship stands at 177. With mirrored steering the fraction is 0.75 and the ship stands at
        // 460.
        float f = ReadPointerFraction(ship);
        if (m_MirroredSteering)
            f = 1.0f - f;
        const float x = std::round(kSteeringRange * f) + kSteeringLeft;
        ship->SetPosition(x, ship->m_Position.y);

        // On the first step after a full reset the ship's own x serves as the previous one, which
        // makes dx zero.
        const float previous = m_PreviousX < 0.0f ? x : m_PreviousX;
        const float dx = std::clamp(x - previous, -kMaximumTrail, kMaximumTrail);
        // Taking dx off the offset leaves the shield behind for a moment: a move of 10 to the
        // right gives -10, which AdvanceFrames shrinks to -6 in the same step. At the limit of 15
        // pixels a step the offset settles near -22.5 after the spring.
        if (CSpriteLayer* shield = ship->GetLayer(eShieldLayer))
            SetLayerOffset(shield, CFPoint(shield->m_FloatOffset.x - dx, shield->m_FloatOffset.y));
        // Moving left lights the right thruster and drives the lean towards 0; moving right does
        // the opposite, towards 1. Standing still changes neither, and AdvanceFrames lets the lean
        // return to 0.5.
        if (previous > x) {
            ShowThruster(ship, eRightThrustLayer);
            m_Lean = std::max(0.0f, m_Lean - ShipLeanTiltRate);
        } else if (previous < x) {
            ShowThruster(ship, eLeftThrustLayer);
            m_Lean = std::min(1.0f, m_Lean + ShipLeanTiltRate);
        }
        m_PreviousX = x;
        // Done after the shield offset is updated, because the ball is placed relative to the
        // shield. The jitter uses one NetRand draw on each step a ball is held, so the number of
        // draws depends on how long it is held.
        if (m_pHeldBall) {
            PlaceHeldBall(ship);
            CFPoint last = m_pHeldBall->m_Position;
            last.x += float(NetRand.Rand(-5, 5));
            m_pHeldBall->SetLastPosition(&last);
        }
        // Comes after steering, so a ball or beam leaves from this step's position and not from
        // the last one.
        if (m_pControls->GetActionBit(0))
            Fire(ship);
    }
    // Must follow steering: it relaxes the shield offset and uses up the movement that steering
    // has just produced.
    AdvanceFrames(ship);
    UpdateStarfishRespawns();
    // Gets the same value the body layer uses for its frame, so the accessory tilts with the hull.
    if (m_pAccessory)
        m_pAccessory->Update(1.0f - m_Lean);
    UpdateNext(sprite, flags);
    // Runs last because the helpers are placed from m_DrawnPosition and not from the position set
    // above.
    UpdateShipHelpers(ship);
}

float CPlayerAI::ReadPointerFraction(CLayeredSprite* ship)
{
    if (CJoyStick* joystick = m_pControls->GetJoystick()) {
        // A joystick gives a push and not a place, so the fraction starts from the ship's present
        // x. Deflection 1 adds 1/36, or 15.75 pixels a step; 0.25 adds about 2. The power of 1.5
        // makes small deflections finer, and at 0.1 the push of just under half a pixel is lost
        // when Update rounds the position.
        const float a = joystick->GetX();
        const float push = std::pow(std::fabs(a), 1.5f) / 36.0f;
        const float f = (ship->m_Position.x - 11.0f - 24.0f) / kSteeringRange + (a < 0.0f ? -push : push);
        return std::clamp(f, 0.0f, 1.0f);
    }
    int x = 0;
    // An assigned index selects that one mouse of several; without an index the shared system
    // mouse is read. If the indexed mouse is not found, x stays 0, the left end.
    if (m_pControls->GetZimboFrolikIndex() != CControlConfiguration::kNone) {
        if (CZimboFrolicMouse* mouse = CZimboFrolic::Instance().GetMouse(m_pControls->GetZimboFrolikIndex()))
            x = mouse->GetXPosition();
    } else {
        int y = 0;
        CMouse::Instance().Read(&x, &y);
    }
    return float(x) / kScreenWidth;
}

void CPlayerAI::UpdateRecall(CLayeredSprite* ship)
{
    // A visible ship recalls with action 1, since action 0 fires. A destroyed ship cannot fire, so
    // action 0 serves for recall there.
    const unsigned int action = ship->IsVisible() ? 1 : 0;
    if (m_pControls->GetActionBit(action)) {
        const CFPoint at = ship->m_Position;
        ApplyRecallToAllBalls(at);
        ApplyRecallEffectToShip(at);
        // Counts steps with recall held, not presses: one second of holding adds 60.
        if (CBrickLayout* level = Services()->GetRound(CPlayfield::Instance()->m_RoundIndex))
            ++level->GetPlayLogStats()->m_RecallUpdates;
        // The sound is looped, so it is started once and runs until the release below stops it.
        // Without the GetPlaying test it would be started again on each step.
        if (m_pRecallSound && !m_pRecallSound->GetPlaying())
            m_pRecallSound->Play(0);
    } else if (m_pRecallSound && m_pRecallSound->GetPlaying()) {
        m_pRecallSound->Stop();
    }
}

void CPlayerAI::UpdateDestroyedShip(CLayeredSprite* ship)
{
    CPlayfield* playfield = CPlayfield::Instance();
    // The clamp lands on exactly 0, which is what makes the equality test below reliable.
    m_BombGuardTime = std::max(0.0f, m_BombGuardTime - kStep);
    const CGameType* type = CGameType::Active();
    // Applies where the game type does not allow a respawn after a bomb hit. The guard time keeps
    // a click made at the moment of the hit from ending the play at once.
    if (m_BombGuardTime == 0.0f && !(type && type->m_AllowedToRespawnFromBombHit)) {
        playfield->m_ShowClickToRespawn = true;
        if (m_pControls && m_pControls->GetActionBit(0))
            DestroyAllBallsInPlayForBombHit();
    }
    // Making the ship visible again is what ends the destroyed state, as Update chooses its branch
    // by visibility. Zero means no respawn is pending, so the effect plays once.
    if (m_BombRespawnTime > 0.0f) {
        m_BombRespawnTime -= kStep;
        if (m_BombRespawnTime <= 0.0f) {
            m_BombRespawnTime = 0.0f;
            Services()->PlaySound("ShipRespawnedFromBombHit.ogg", ship);
            playfield->CreateExplosion(ship, SequenceNamed("RespawnShipFromMultiplayerBombHit"), 0.0f, 1.0f, 1.0f);
            ship->SetVisible(true);
        }
    }
}

void CPlayerAI::UpdateFrozen(CLayeredSprite* ship)
{
    // Puts the pointer back each step to where FreezeShip found it, so mouse movement during the
    // freeze does not make the ship jump when it ends.
    CMouse::Instance().SetPosition(m_FrozenMouseX, m_FrozenMouseY);
    m_FreezeTime -= kStep;
    if (m_FreezeTime > 0.0f)
        return;
    CPlayfield* playfield = CPlayfield::Instance();
    CPowerUpFreeze* freeze = GetFreezeType();
    // Sound and explosion mark the end of the freeze. The lines up to here run for each thaw; the
    // bonus below has further conditions.
    if (freeze) {
        Services()->PlayAudio(freeze->m_BreakFreezeSoundIndex);
        playfield->CreateExplosion(ship, GetSequenceListItem(freeze->m_BreakFreezeSequence), 0.0f, 1.0f, 1.0f);
    }
    m_FreezeTime = 0.0f;
    // Difficulty type 0 gets no bonus.
    if (!freeze || playfield->GetDifficultyType() == 0)
        return;
    // The bonus is for having a ball in play through the freeze: one in the list that this player
    // touched last and that is not simply being held.
    bool earned = false;
    CSpriteList& balls = playfield->GetSimulationData()->m_BallListA;
    for (unsigned int i = 0; i < balls.GetCount() && !earned; ++i) {
        CSprite* sprite = balls.GetSprite(i);
        const CBallAI* ball = BallOf(sprite);
        earned = sprite != m_pHeldBall && ball && ball->m_LastTouchedByPlayer == m_PlayerIndex;
    }
    if (!earned)
        return;
    const CJString board = freeze->m_FreezeBonusRivOZodezeString.GetLocalString();
    CRivOZodeze::Instance()->Set(&board, CRivOZodeze::eMedium, 4.0f, false);
    playfield->AddToScore(m_PlayerIndex, int(freeze->m_FreezeBonusPoints));
    Services()->PlayAudio(freeze->m_FreezeBonusAwardedSoundIndex);
    CPrintPowerUpTextAI::SpawnPowerUpText(ship->m_Position + freeze->m_FreezeBonusFloatingTextOffset,
                                          freeze->m_FreezeBonusFloatingTextString.GetLocalString());
}

void CPlayerAI::PlaceHeldBall(CLayeredSprite* ship)
{
    // The offset is kept relative to the shield, so the ball follows its trailing and its dip.
    if (m_pHeldBall)
        m_pHeldBall->SetPosition(GetShieldPosition(ship) + m_HeldBallOffset);
}

void CPlayerAI::UpdateStarfishRespawns()
{
    // At most one starfish of each kind is attached per step. The count drops only when
    // AttachToNearestBall succeeds, so the rest wait in the queue until a ball can take them.
    for (unsigned int kind = 0; kind < 2; ++kind)
        if (m_StarfishRespawns[kind] && CBallPlugInStarFish::AttachToNearestBall(nullptr, kind != 0))
            --m_StarfishRespawns[kind];
}

// ======================================================================================
// Thrusters, lean and the shield
// ======================================================================================

void CPlayerAI::ShowThruster(CLayeredSprite* ship, unsigned int layer)
{
    // A thruster already showing is left to finish, so steady movement does not restart its
    // animation or repeat the sound. AdvanceFrames hides it at the end, after which it can be lit
    // again.
    CSpriteLayer* thruster = ship->GetLayer(layer);
    if (!thruster || thruster->IsVisible())
        return;
    ShowLayer(thruster, true);
    thruster->SetCurFrame(0.0f);
    Services()->PlayAudio("Thrust.wav");
}

void CPlayerAI::AdvanceFrames(CLayeredSprite* ship)
{
    CSpriteLayer* body = ship->GetLayer(eBodyLayer);
    // A ship without controls only rocks: one sine wave per 240 calls moves the body's frame value
    // between 0 and 1. The shield, thrusters and lean are left untouched.
    if (!m_pControls) {
        s_RockPhase += 1.0f / 240.0f;
        if (body)
            body->SetCurFrame(0.5f + 0.5f * std::sin(MM_2PI * s_RockPhase));
        return;
    }
    // Sideways the offset shrinks by a factor; downwards it recovers at a constant rate and stops
    // at 0, so the shield does not rise above its rest position.
    if (CSpriteLayer* shield = ship->GetLayer(eShieldLayer))
        SetLayerOffset(shield, CFPoint(shield->m_FloatOffset.x * kShieldSpring,
                                       std::max(0.0f, shield->m_FloatOffset.y - kShieldDipRecovery)));

    const CPlayerShipStyleSheet* sheet = GetShipStyleSheet();
    const bool larger = sheet && sheet->m_ShipHasLargerEngines;
    const CFPoint sparkOffset = larger ? CFPoint(23.0f, 15.0f) : CFPoint(17.0f, 23.0f);
    // Set on each step and not just in the constructor, because the style, and with it the engine
    // size, can change during play.
    SetLayerOffset(ship->GetLayer(eLeftThrustLayer), larger ? CFPoint(-4.0f, 5.0f) : CFPoint(3.0f, 12.0f));
    SetLayerOffset(ship->GetLayer(eRightThrustLayer), larger ? CFPoint(4.0f, 5.0f) : CFPoint(-3.0f, 12.0f));

    // The min and max stop the lean at exactly 0.5, so it does not swing back and forth around the
    // level position.
    if (m_Lean < 0.5f)
        m_Lean = std::min(0.5f, m_Lean + kLeanRelax);
    else if (m_Lean > 0.5f)
        m_Lean = std::max(0.5f, m_Lean - kLeanRelax);

    const float x = ship->m_Position.x;
    const float y = ship->m_Position.y;
    // Movement since the last call that reached the end of this method; zero after a full reset.
    const float t = x - (m_PreviousThrusterX < 0.0f ? x : m_PreviousThrusterX);
    CPlayfield* playfield = CPlayfield::Instance();
    for (unsigned int layerIndex : {unsigned(eLeftThrustLayer), unsigned(eRightThrustLayer)}) {
        CSpriteLayer* thruster = ship->GetLayer(layerIndex);
        if (!thruster || !thruster->IsVisible())
            continue;
        // The step on which the animation ends hides the layer but still emits its sparks below.
        if (thruster->AdvanceFrame())
            ShowLayer(thruster, false);
        const bool left = layerIndex == eLeftThrustLayer;
        // The left thruster counts movement to the right only and the right one movement to the
        // left only. Width is therefore zero or more, and a thruster still burning after a change
        // of direction gets a width of 0.
        const float s = left ? std::max(t, 0.0f) : std::min(t, 0.0f);
        const float width = left ? s : -s;
        CParticleGeneratorInfo* generator = GeneratorNamed("Ship Thruster");
        if (!generator)
            continue;
        // The generator is shared by name, so its count is raised just for this call and restored
        // afterwards; leaving it raised would make the number grow from step to step. With 10
        // particles and 5 pixels of movement the factor is 1.9 and 19 are emitted; with no
        // movement it stays 10.
        const unsigned int particles = generator->m_Particles;
        generator->m_Particles = unsigned(std::lround(float(particles) * (width / 16.666666f * 3.0f + 1.0f)));
        const CFPoint at(left ? x - sparkOffset.x + s / 2.0f : x + sparkOffset.x + s / 2.0f, y + sparkOffset.y);
        playfield->SpawnRectSparks2(&at, width, 3.0f, left ? MM_PI : 0.0f, generator,
                                    &playfield->m_EffectSpriteLists[CPlayfield::kEffectList2]);
        generator->m_Particles = particles;
    }
    if (body)
        body->SetCurFrame(1.0f - m_Lean);
    AdvanceShieldFrames(ship);
    // Stored at the end, since t above needs the position of the previous step.
    m_PreviousThrusterX = x;
}

void CPlayerAI::AdvanceShieldFrames(CLayeredSprite* ship)
{
    CSpriteLayer* shield = ship->GetLayer(eShieldLayer);
    if (!shield)
        return;
    // Growing, shrinking and resetting change only m_ShieldSize; this is where the picture catches
    // up. The limit of 4 is the last index of m_ShieldSequences.
    CSequence* sequence = GetSequenceListItem(m_ShieldSequences[std::min(m_ShieldSize, 4u)]);
    if (shield->GetSequence() != sequence)
        shield->SetSequence(sequence);
    shield->AdvanceFrameLooped();
}

void CPlayerAI::ShieldWasHitByBall(CLayeredSprite* ship, CLayeredSprite* ball)
{
    CSpriteLayer* shield = ship ? ship->GetLayer(eShieldLayer) : nullptr;
    if (!shield)
        return;
    const CBallAI* ai = BallOf(ball);
    // Small balls push the shield down half as far. Quick hits add up to the limit: three normal
    // ones give 9, and a fourth gives 10 and not 12.
    const float dip = ai && ai->m_SmallMode ? 1.5f : 3.0f;
    SetLayerOffset(shield,
                   CFPoint(shield->m_FloatOffset.x, std::min(kMaximumShieldDip, shield->m_FloatOffset.y + dip)));
}

// ======================================================================================
// Firing, catching and launching
// ======================================================================================

void CPlayerAI::Fire(CLayeredSprite* ship)
{
    CPlayfield* playfield = CPlayfield::Instance();
    // Nothing can be fired during the resume countdown or while m_pExperienceOnDisplay is set, so
    // even a held ball stays put.
    if (playfield->m_ResumeCountdown > 0.0f || playfield->m_pExperienceOnDisplay)
        return;
    // One call does one thing, in this order: held ball, beam, charged balls and probes,
    // accessory. A later choice is reached only when the earlier ones had nothing to do.
    if (m_pHeldBall) {
        LanunchBall(ship);
        return;
    }
    if (StartNuclearBeamFiring(ship))
        return;
    if (BlowUpDischargeableBallAndLaunchProbes())
        return;
    if (m_pAccessory)
        m_pAccessory->Use();
}

void CPlayerAI::LanunchBall(CLayeredSprite* ship)
{
    if (!m_pHeldBall)
        return;
    if (CBallAI* ball = BallOf(m_pHeldBall)) {
        // These two values go with the test in TryToCatchBall: a ball that has not bounced is
        // refused while its timer runs, so a ball just launched is not caught again at once.
        ball->m_HasBounced = false;
        ball->m_LaunchTimer = 0.5f;
        ball->SetVelocityFromPaddle(ship);
    }
    // Cleared even if the sprite carries no ball AI, so the ship cannot be stuck holding it.
    m_pHeldBall = nullptr;
    StartMultiPlayerForceReleaseCountdown();
}

void CPlayerAI::StartMultiPlayerForceReleaseCountdown()
{
    CPlayfield* playfield = CPlayfield::Instance();
    const CGameType* type = CGameType::Active();
    // Works once per ship until a full reset, and only where players have separate scores. The
    // flag also exempts this ship from the forced release in Update.
    if (!playfield->IsMultiPlayerMode() || !(type && type->m_EachPlayerHasOwnScore) || m_ForcedReleaseStarted)
        return;
    m_ForcedReleaseStarted = true;
    CSpriteList& ships = playfield->GetSimulationData()->m_PlayerShips;
    // Gives each of the other ships six seconds to launch. The timer is harmless to one with empty
    // hands, as Update counts it down only while a ball is held.
    for (unsigned int i = 0; i < ships.GetCount(); ++i)
        if (auto* other = dynamic_cast<CPlayerAI*>(ships.GetSprite(i)->GetAI()))
            if (other->m_PlayerIndex != m_PlayerIndex)
                other->m_ForcedReleaseTime = kForcedReleaseSeconds;
}

bool CPlayerAI::TryToCatchBall(CLayeredSprite* ship, CLayeredSprite* ballSprite)
{
    // A frozen ship neither catches nor charges nor equips the ball.
    if (m_FreezeTime > 0.0f)
        return false;
    CBallAI* ball = BallOf(ballSprite);
    // The charger and the probe act on each contact, whether or not the ball is then caught, so
    // they must stay ahead of the catcher test.
    if (auto* charger = TypeAt<CPowerUpDischargeableBall>(m_ChargerPowerUp))
        if (ball)
            charger->Charge(ball);
    if (auto* probe = TypeAt<CPowerUpBase>(m_ProbePowerUp)) {
        CPowerUpBase::CActivateParams params(ship);
        params.m_pInstantBall = ball;
        params.m_Silent = true;
        probe->ActivatePowerup(&params);
    }
    // Holding the fire button down lets the ball bounce instead of being caught. Balls just
    // launched and converted balls are refused too, as is a second ball while one is held.
    if (!m_BallCatcher || m_pHeldBall || !ball || (m_pControls && m_pControls->IsStillHeld(0)) ||
        (!ball->m_HasBounced && ball->m_LaunchTimer > 0.0f) || ball->m_ConvertedBall)
        return false;
    // A catch counts as a bounce off the ship.
    ++CPlayfield::Instance()->m_TimesBallBouncedOffShip;
    CatchBall(ship, ballSprite, false);
    if (m_pCanCatchSound)
        m_pCanCatchSound->Stop();
    Services()->PlaySound("Electric/Catch.wav", ship);
    return true;
}

void CPlayerAI::CatchBall(CLayeredSprite* ship, CLayeredSprite* ballSprite, bool atDefaultOffset)
{
    if (!ballSprite)
        return;
    // The pointer is not owned: the ball stays in the playfield's list while it is held.
    m_pHeldBall = ballSprite;
    ballSprite->m_Velocity = CFPoint(0.0f, 0.0f);
    CPlayfield* playfield = CPlayfield::Instance();
    if (CBallAI* ball = BallOf(ballSprite)) {
        const CGameType* type = CGameType::Active();
        // The sound tells players that the only ball in play has changed hands. The test needs the
        // previous owner, so it must come before SetLastTouchedByPlayerIndex.
        if (ball->m_LastTouchedByPlayer != m_PlayerIndex &&
            playfield->GetSimulationData()->m_BallListA.GetCount() == 1 && playfield->IsMultiPlayerMode() && type &&
            type->m_EachPlayerHasOwnScore)
            Services()->PlaySound("Multiplayer/Ball Change Possession.ogg", nullptr);
        ball->SetLastTouchedByPlayerIndex(m_PlayerIndex);
    }
    if (!ship)
        return;
    // Keeping the distance from the shield leaves a caught ball where it touched. The default
    // offset puts it 20 pixels to the right and 23 above instead, as y grows downwards.
    m_HeldBallOffset = atDefaultOffset ? kDefaultHeldBallOffset : ballSprite->m_Position - GetShieldPosition(ship);
    PlaceHeldBall(ship);
    // Lifted until it clears the ship (at most the screen's height).
    for (int lift = 0; lift < 600 && ballSprite->Collide(ship); ++lift) {
        // The stored offset is changed, not just the position, so the ball keeps the cleared
        // height on later steps.
        m_HeldBallOffset.y -= 1.0f;
        PlaceHeldBall(ship);
    }
}

// ======================================================================================
// Recall
// ======================================================================================

bool CPlayerAI::IsOwnOrFreeBall(CSprite* sprite) const
{
    // True implies that the sprite has a ball AI. Callers rely on this when they use the result of
    // BallOf without a null test.
    const CBallAI* ball = BallOf(sprite);
    return ball && (ball->m_LastTouchedByPlayer == m_PlayerIndex || ball->m_LastTouchedByPlayer == kNone);
}

void CPlayerAI::ApplyRecallToAllBalls(const CFPoint& point)
{
    CPlayfield* playfield = CPlayfield::Instance();
    CSpriteList& balls = playfield->GetSimulationData()->m_BallListA;
    for (unsigned int i = 0; i < balls.GetCount(); ++i) {
        CSprite* ball = balls.GetSprite(i);
        if (!IsOwnOrFreeBall(ball))
            continue;
        // A reference, so the rotation changes the ball itself. Only the direction turns; the
        // speed stays the same.
        CFPoint& v = ball->m_Velocity;
        CFPoint target = point - ball->m_Position;
        // The aim lies below the given point: 10 pixels for a rising ball, 100 for one that is
        // falling or level.
        target.y += v.y < 0.0f ? 10.0f : 100.0f;
        // The turn has a fixed size and is not cut down for a small angle, so a ball nearly on
        // course swings slightly from side to side around it.
        const float delta = v.GetDeltaAngle(target);
        if (delta > 0.0f)
            v.Rotate(kRecallTurn);
        else if (delta < 0.0f)
            v.Rotate(-kRecallTurn);
        playfield->SpawnBallSparks2(ball, 8, false, 0.0f, GeneratorNamed("Recall Balll"));
    }
}

void CPlayerAI::ApplyRecallEffectToShip(const CFPoint& point)
{
    CPlayfield* playfield = CPlayfield::Instance();
    CParticleGeneratorInfo* generator = GeneratorNamed("Ship Recall");
    CSpriteList& balls = playfield->GetSimulationData()->m_BallListA;
    for (unsigned int i = 0; i < balls.GetCount(); ++i) {
        CSprite* ball = balls.GetSprite(i);
        if (!IsOwnOrFreeBall(ball))
            continue;
        // Balls within 60 pixels get no ship sparks. Since the sparks start 50 pixels out, they
        // always start nearer to the ship than the ball is.
        const CFPoint away = ball->m_Position - point;
        if (!(away.GetLength() > 60.0f))
            continue;
        // For a ball straight to the right the direction is 0, the sparks start at 50 pixels to
        // the right, and their direction is turned by half a circle, back towards the ship.
        const float direction = away.GetAngle0To2PI();
        CFPoint at(50.0f, 0.0f);
        at.Rotate(direction);
        at += point;
        playfield->SpawnSparks2(&at, CPlayfield::eSparksDisc, 20.0f, 20.0f, direction - MM_PI, generator, nullptr,
                                nullptr, nullptr, 1.0f, 1.0f);
    }
}

// ======================================================================================
// Timed powers
// ======================================================================================

void CPlayerAI::ExpandShield(CLayeredSprite*) { m_ShieldSize = std::min(m_ShieldSize + 1, kNumShieldSizes - 1); }
// The size is unsigned, so shrinking at 0 has to be caught or it would wrap to a huge number.
void CPlayerAI::ShrinkShield(CLayeredSprite*) { m_ShieldSize = m_ShieldSize ? m_ShieldSize - 1 : 0; }
void CPlayerAI::EnableBallCatcher(CLayeredSprite*) { m_BallCatcher = true; }
// This and EnableProbe keep only an index into the type registry. It is resolved on each ball
// contact, and kNone means the power is off.
void CPlayerAI::EnableDischargeableBall(unsigned int powerUp) { m_ChargerPowerUp = powerUp; }
void CPlayerAI::EnableProbe(unsigned int powerUp) { m_ProbePowerUp = powerUp; }

void CPlayerAI::EnableNuclearBeam(unsigned int powerUp)
{
    // Beams add up, one per call, while the index holds just the latest type given.
    m_NuclearBeamPowerUp = powerUp;
    ++m_BeamsLeft;
}

void CPlayerAI::EnableShipHelpers(CSprite* left, CSprite* right)
{
    // Only the pointers are kept. The sprites live in the playfield's brick list, which
    // DisableShipHelpers consults.
    m_pShipHelpers[0] = left;
    m_pShipHelpers[1] = right;
}

void CPlayerAI::DisableShipHelpers()
{
    CSpriteList& bricks = CPlayfield::Instance()->GetSimulationData()->m_Bricks;
    for (CSprite*& helper : m_pShipHelpers) {
        // A helper may already have left the brick list, so the pointer is looked up there before
        // it is used. It is cleared either way.
        if (helper && bricks.GetSpriteIndex(helper) != 0xFFFFFFFFu)
            helper->MarkForDeletion();
        helper = nullptr;
    }
}

void CPlayerAI::UpdateShipHelpers(CLayeredSprite* ship)
{
    // Both helpers are used below without a test of their own, so the code depends on this call to
    // rule out missing ones.
    if (!GetIsShipHelperEnabled())
        return;
    const CPowerUpShipHelper* type = GetShipHelperType();
    if (!type)
        return;
    const CPoint at = ship->m_DrawnPosition;
    // The two stand mirrored about the ship: the x offset is subtracted on the left and added on
    // the right, while y is the same.
    m_pShipHelpers[0]->SetPosition(float(at.x - type->m_ShipOffset.x), float(at.y + type->m_ShipOffset.y));
    m_pShipHelpers[1]->SetPosition(float(at.x + type->m_ShipOffset.x), float(at.y + type->m_ShipOffset.y));
}

void CPlayerAI::SetAccessory(CShipAccessory* accessory)
{
    // Passing the current accessory again must do nothing; without this test it would be deleted
    // and then kept as a dangling pointer.
    if (accessory == m_pAccessory)
        return;
    // This object takes ownership and deletes the old accessory. The recoil and gun layers are
    // hidden with it, so null leaves a bare ship.
    if (m_pAccessory) {
        if (m_pShip)
            for (unsigned int layer = eGunRecoilLeftLayer; layer <= eGunsLayer; ++layer)
                ShowLayer(m_pShip->GetLayer(layer), false);
        delete m_pAccessory;
    }
    m_pAccessory = accessory;
}

void CPlayerAI::FreezeShip()
{
    CPowerUpFreeze* freeze = GetFreezeType();
    if (!freeze)
        return;
    // Freezing again while frozen starts the full time over. Without the Freeze type the call has
    // no effect.
    m_FreezeTime = freeze->m_SecondsToFreeze;
    int x = 0, y = 0;
    CMouse::Instance().Read(&x, &y);
    // The fields are unsigned, so a negative coordinate is raised to 0 before it is stored.
    m_FrozenMouseX = unsigned(std::max(0, x));
    m_FrozenMouseY = unsigned(std::max(0, y));
}

unsigned int CPlayerAI::GetCurrentFreezeFrameIndex() const
{
    const CPowerUpFreeze* freeze = GetFreezeType();
    CSequence* sequence = freeze ? GetSequenceListItem(freeze->m_ShipOverlaySequence) : nullptr;
    if (!sequence || !sequence->GetTotalFrames())
        return 0;
    // The frame follows from the time elapsed: with a freeze of 3 seconds, 2.5 left and 20 frames
    // a second, it is frame 10. The clamp holds the last frame if the freeze outlasts the
    // sequence.
    const long index = std::lround((freeze->m_SecondsToFreeze - m_FreezeTime) * sequence->GetFPS());
    return unsigned(std::clamp(index, 0L, long(sequence->GetTotalFrames()) - 1));
}

void CPlayerAI::StartGuardTimeForDestroyingBallsAfterBombHit() { m_BombGuardTime = kBombGuardSeconds; }
void CPlayerAI::StartCountdownToRespawnFromMultiplayerBombHit() { m_BombRespawnTime = kBombRespawnSeconds; }
// Slot 1 stands for true, which matches the flag UpdateStarfishRespawns passes back when it
// attaches one.
void CPlayerAI::AddLostStarfishToRespawnQueue(bool kind) { ++m_StarfishRespawns[kind ? 1 : 0]; }

void CPlayerAI::FlushStarfishRespawnQueue()
{
    m_StarfishRespawns[0] = 0;
    m_StarfishRespawns[1] = 0;
}

bool CPlayerAI::StartNuclearBeamFiring(CLayeredSprite* ship)
{
    // False tells Fire to go on to its next choice. That includes the time while a beam is already
    // showing, so holding the button does not use up the beams in a row.
    if (m_NuclearBeamPowerUp == kNone || m_NuclearBeamTime > 0.0f)
        return false;
    CPowerUpNuclearBeam* beam = TypeAt<CPowerUpNuclearBeam>(m_NuclearBeamPowerUp);
    if (!beam)
        return false;
    CPlayfield::Instance()->StartNuclearBeamFlash();
    Services()->PlayAudio(beam->m_LaunchSoundIndex);
    m_BeamOrigin = ship->m_Position;
    m_BeamShotFired = false;
    // One timer covers showing and fading: it counts down from the sum of both, and the fade is
    // the part below m_SecondsToFadeOut.
    m_NuclearBeamTime = beam->m_SecondsToShowBeam + beam->m_SecondsToFadeOut;
    // The type index is dropped with the last beam, which turns the power off. With two beams, the
    // first shot leaves one and the index stays.
    if (m_BeamsLeft)
        --m_BeamsLeft;
    if (!m_BeamsLeft)
        m_NuclearBeamPowerUp = kNone;
    return true;
}

void CPlayerAI::UpdateNuclearBeam(CLayeredSprite* ship)
{
    if (!(m_NuclearBeamTime > 0.0f))
        return;
    // Clamped so that the beam's last step sees exactly 0, the value that also releases a shot
    // still waiting.
    m_NuclearBeamTime = std::max(0.0f, m_NuclearBeamTime - kStep);
    CPowerUpNuclearBeam* beam = GetNuclearBeamType();
    // A delay as long as the show time or longer (the defaults: 0.5 and 0.5) would never be
    // passed: the shot then leaves on the beam's last step.
    const bool delayPassed =
        beam && (beam->m_SecondsToShowBeam - m_NuclearBeamTime > beam->m_ShotDelay || !(m_NuclearBeamTime > 0.0f));
    // The flag limits each beam to one shot, as the delay condition stays true on the steps that
    // follow.
    if (beam && !m_BeamShotFired && delayPassed) {
        beam->FireShot(ship);
        m_BeamShotFired = true;
    }
}

unsigned int CPlayerAI::GetNuclearBeamAlpha() const
{
    const CPowerUpNuclearBeam* beam = GetNuclearBeamType();
    // Full strength until the fade begins, and also when there is no fade time, which avoids a
    // division by zero. Halfway through the fade the result is 128, at its end 0.
    if (!beam || beam->m_SecondsToFadeOut == 0.0f || !(m_NuclearBeamTime < beam->m_SecondsToFadeOut))
        return 255;
    return unsigned(std::clamp(std::lround(m_NuclearBeamTime / beam->m_SecondsToFadeOut * 255.0f), 0L, 255L));
}

CSequence* CPlayerAI::GetSpecialtyOverlaySequence(const CPowerUpShipSpecialty* type) const
{
    if (!type)
        return nullptr;
    const CPlayerShipStyleSheet* sheet = GetShipStyleSheet();
    const bool larger = sheet && sheet->m_ShipHasLargerEngines;
    return GetSequenceListItem(larger ? type->m_LargeShipOverlaySequence : type->m_SmallShipOverlaySequence);
}

void CPlayerAI::UpdateShipSpecialtyActivation(CLayeredSprite* ship)
{
    // The countdown and the overlay animation both pause while play is about to resume.
    if (CPlayfield::Instance()->m_ResumeCountdown > 0.0f)
        return;
    if (m_SpecialtyCountdown > 0.0f) {
        m_SpecialtyCountdown -= kStep;
        if (m_SpecialtyCountdown <= 0.0f) {
            // Zeroed before the call, because ActivateAShipSpecialtyPowerup may set the delay for
            // the next award, and clearing afterwards would lose it.
            m_SpecialtyCountdown = 0.0f;
            ActivateAShipSpecialtyPowerup(ship);
        }
    }
    // A negative frame means that no overlay is playing.
    if (m_SpecialtyAnimationFrame < 0)
        return;
    CSequence* sequence = GetSpecialtyOverlaySequence(GetShipSpecialtyType());
    m_SpecialtyAnimationTime += kStep;
    const int last = sequence ? int(sequence->GetTotalFrames()) - 1 : 0;
    m_SpecialtyAnimationFrame = sequence ? int(std::lround(sequence->GetFPS() * m_SpecialtyAnimationTime)) : -1;
    // Ends on reaching the last frame, so that frame is not kept on show. Without a sequence the
    // animation ends at once.
    if (m_SpecialtyAnimationFrame >= last)
        m_SpecialtyAnimationFrame = -1;
}

void CPlayerAI::StartShipSpecialtyPowerUpCountdown(CLayeredSprite*)
{
    // Only an empty queue starts the delay and the overlay. Awards arriving while others wait are
    // added at the end, and the running countdown is left as it is.
    if (!m_SpecialtyQueue.GetCount()) {
        const CPowerUpShipSpecialty* type = GetShipSpecialtyType();
        m_SpecialtyCountdown = type ? type->m_AwardPowerupsDelay : 0.0f;
        m_SpecialtyAnimationTime = 0.0f;
        m_SpecialtyAnimationFrame = 0;
    }
    if (const CPlayerShipStyleSheet* sheet = GetShipStyleSheet())
        for (unsigned int i = 0; i < sheet->GetNumSpecialtyPowerUps(); ++i)
            m_SpecialtyQueue.Add(sheet->GetSpecialtyPowerUp(i));
}

void CPlayerAI::ActivateAShipSpecialtyPowerup(CLayeredSprite* ship)
{
    if (!m_SpecialtyQueue.GetCount())
        return;
    const CPowerUpShipSpecialty* specialty = GetShipSpecialtyType();
    // Kept after the entry is removed, since the loop below compares the rest of the queue against
    // it.
    const unsigned int first = m_SpecialtyQueue[0];
    m_SpecialtyQueue.RemoveByIndex(0);
    CPowerUpBase* type = TypeAt<CPowerUpBase>(first);
    CPlayfield* playfield = CPlayfield::Instance();
    if (type) {
        CPowerUpBase::CActivateParams params(ship);
        type->ActivatePowerup(&params);
        if (specialty) {
            auto* picture = new CLayeredSprite;
            picture->SetPosition(ship->m_Position.x, ship->m_Position.y + float(specialty->m_PowerupImageYOffset));
            // The style value is per second and is divided by 60 for movement per step.
            picture->m_Velocity = CFPoint(0.0f, specialty->m_PowerupImageVelocity / 60.0f);
            picture->m_Drag = 1.0f;
            picture->AddLayer(GetSequenceListItem(type->m_PrimarySequence));
            picture->AttachAI(new CSpriteAIPlayAnimationForSpecifiedTime(1.0f, specialty->m_PowerupImageFadeOutFraction,
                                                                         specialty->m_PowerupImageSecondsToLive));
            playfield->m_EffectSpriteLists[CPlayfield::kEffectList3].AddToEnd(picture);
        }
    }
    // Equal entries that follow directly are awarded together, silently and without another
    // picture. From A, A, B both A are given now and B after the delay; from A, B, A each waits
    // its turn.
    while (m_SpecialtyQueue.GetCount() && m_SpecialtyQueue[0] == first) {
        m_SpecialtyQueue.RemoveByIndex(0);
        if (type) {
            CPowerUpBase::CActivateParams params(ship);
            params.m_Silent = true;
            type->ActivatePowerup(&params);
        }
    }
    // Sets up the next award; with an empty queue the countdown stays at zero and the series is
    // over.
    if (m_SpecialtyQueue.GetCount() && specialty)
        m_SpecialtyCountdown = specialty->m_DelayBetweenEachPowerupAwarded;
}

bool CPlayerAI::BlowUpDischargeableBallAndLaunchProbes()
{
    bool acted = false;
    CSpriteList& balls = CPlayfield::Instance()->GetSimulationData()->m_BallListA;
    for (unsigned int i = 0; i < balls.GetCount(); ++i) {
        CSprite* sprite = balls.GetSprite(i);
        if (!IsOwnOrFreeBall(sprite))
            continue;
        CBallAI* ball = BallOf(sprite);
        // The call stands to the left of the or on purpose: with acted first, the short circuit
        // would skip the remaining charges and probes after one success.
        if (auto* charge = static_cast<CBallPlugInDischargeableBall*>(
                ball->HasPlugIn(CBallPlugInDischargeableBall::SGetClassInfo())))
            acted = charge->Detonate() || acted;
        if (auto* probe = static_cast<CBallPlugInProbe*>(ball->HasPlugIn(CBallPlugInProbe::SGetClassInfo())))
            acted = probe->Launch() || acted;
    }
    // True means the press was used up, so Fire leaves the accessory alone.
    return acted;
}

void CPlayerAI::LaunchProbesForNormalShipPowerup()
{
    CSpriteList& balls = CPlayfield::Instance()->GetSimulationData()->m_BallListA;
    for (unsigned int i = 0; i < balls.GetCount(); ++i) {
        CSprite* sprite = balls.GetSprite(i);
        if (!IsOwnOrFreeBall(sprite))
            continue;
        // The same selection of balls as in the method above, but charges are left alone and no
        // result is reported, since this runs from a reset and not from a press.
        if (auto* probe = static_cast<CBallPlugInProbe*>(BallOf(sprite)->HasPlugIn(CBallPlugInProbe::SGetClassInfo())))
            probe->Launch();
    }
}

void CPlayerAI::DestroyAllBallsInPlayForBombHit()
{
    CPlayfieldSimulationData* data = CPlayfield::Instance()->GetSimulationData();
    for (unsigned int i = 0; i < data->m_PlayerShips.GetCount(); ++i)
        if (data->m_PlayerShips.GetSprite(i)->IsVisible())
            return;
    CSpriteList& balls = data->m_BallListA;
    for (unsigned int i = 0; i < balls.GetCount(); ++i) {
        CSprite* sprite = balls.GetSprite(i);
        // The message goes to the ball's AI as well as the deletion mark, so the ball can handle
        // leaving play itself.
        sprite->MarkForDeletion();
        if (CBallAI* ball = BallOf(sprite)) {
            CMessage message("BallOutOfPlay");
            ball->HandleMessage(&message);
        }
    }
}
