// The poisonous spaceship, its bombing variant and the style sheet that spawns them.
#include "game/bricks/BrickSpaceship.h"

#include <cmath>

#include "game/bricks/BrickKinds.h"
#include "game/bricks/BrickPowerUps.h"
#include "game/bricks/BrickSlayer.h"
#include "game/bricks/BrickSwitch.h"
#include "game/core/BrickLayout.h"
#include "game/core/FrameSelectors.h"
#include "game/core/LayeredSprite.h"
#include "game/core/LevelBounds.h"
#include "game/core/ParticleGenerators.h"
#include "game/core/PlayerAI.h"
#include "game/core/Playfield.h"
#include "game/core/PowerUps.h"
#include "image/ColorProperty.h"
#include "image/FrameInterface.h"
#include "image/SequenceList.h"
#include "object/ClassInfoList.h"
#include "object/DynamicPropertyRegistry.h"
#include "object/PropertyDeclaration.h"
#include "runtime/LocalizedText.h"
#include "runtime/MiscMath.h"
#include "runtime/Rand.h"
#include "sound/Audio.h"
#include "sound/Sound.h"
#include "sound/SoundList.h"

// Spawns enemy ships on a timer and flies each one across the playfield and back, attaching a copy
// of a plug-in to the bricks it passes over. The style sheet found by name owns the countdown;
// when it runs out a ship is cloned from a template, initialized, placed at a side wall and added
// to the brick list. From then on UpdateBrick drives the ship: power-up drops, turn or exit,
// movement, animation, poisoning and jets, in that order. Every poison carries the serial of its
// ship, which lets DoDestroy remove that ship's own poisons and lets FindShipThatAdded trace one
// back.
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetPoisonousSpaceship, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickPoisonousSpaceship, 0.0f)

namespace {

CTranslatedJString s_SpaceshipFriendlyName("Poisonous Spaceship");
const char* const kPoisonousSheetName = "Poisonous Spaceship";
const char* const kBombingSheetName = "Bombing Spaceship";
// Seconds that one update stands for; both the spawn countdown and the drop timer advance by it,
// so 30 seconds take about 1800 updates.
constexpr float kStep = 1.0f / 60.0f;
// Where ships enter, turn and leave (polygon bounds).
constexpr float kLeftEntry = 1.0f, kRightEntry = 636.0f;
// Compared with the leading edge on the way out and the same edge on the way back. A ship 40 wide
// that enters from the left at x = 1 turns when its right edge reaches 616 (x = 596) and is gone
// when that edge is back at 1 (x = -19), fully outside.
constexpr int kLeftTurn = 21, kRightTurn = 616, kLeftExit = 1, kRightExit = 636;

// The serial of the ship that added a poison, carried by the poison itself.
CIntProperty* const g_pPoisonedByShip = CIntElement("Poisoned By Ship").Make();
// Registered as attached by code only: PoisonBrick sets it on the clone, and a plug-in without it
// is not treated as any ship's poison.
CAutoRegisterDynamicProperty s_RegisterPoisonedByShip(g_pPoisonedByShip, CBrickPlugIn::SGetClassInfo(),
                                                      CDynamicPropertyRegistry::eAttachedByCodeOnly,
                                                      "The spaceship that added this poison");
// Incremented before use, so the first ship gets 1. Two ships cloned from one template still
// differ by serial.
unsigned int s_NextShipSerial = 0;

// Looked up by name on the first call and kept for good, a null result included, so the class has
// to be registered before a ship is first destroyed. DoDestroy treats null as nothing to remove.
CClassInfo* PoisonedPlugInClass()
{
    static CClassInfo* const s_Class = GetClassInfoList()->Find("CBrickPlugInPoisoned", nullptr);
    return s_Class;
}

// Null both for a null sprite and for a sprite whose AI is not a brick, so callers need one test.
CBrickBase* BrickOfSprite(const CSprite* sprite)
{
    return sprite ? dynamic_cast<CBrickBase*>(sprite->GetAI()) : nullptr;
}

// Index 0 stands for no generator, and an index past the end gives null as well, so callers test
// just the pointer.
CParticleGeneratorInfo* GeneratorAt(unsigned int index)
{
    return index != 0 && index < ParticleGeneratorInfoList.GetNumItems() ? ParticleGeneratorInfoList.GetObject(index)
                                                                         : nullptr;
}

}  // namespace

// ======================================================================================
// The style sheet and the spawn timer
// ======================================================================================

void CBrickStyleSheetPoisonousSpaceship::AddProperties()
{
    using C = CBrickStyleSheetPoisonousSpaceship;
    auto d = Declare<C>();
    d.Float("Behavior/Horizontal Movement Speed", &C::m_HorizontalMovementSpeed).Default(1.0f);
    d.Bool("Behavior/Show Posion Bricks Rect", &C::m_ShowPoisonBricksRect);
    d.FPoint("Behavior/Poison Bricks Offset", &C::m_PoisonBricksOffset);
    d.Uint("Behavior/Poison Bricks Rect Width", &C::m_PoisonBricksRectWidth).Default(20);
    d.Uint("Behavior/Poison Bricks Rect Height", &C::m_PoisonBricksRectHeight).Default(20);
    d.List<CFirstItemWhenMissingListProperty>("Effects/Remove Poisons Sound", &C::m_RemovePoisonsSound,
                                              CAudioArray::Instance());
    d.List<CFirstItemWhenMissingListProperty>("Effects/Remove Poison Particle Gen", &C::m_RemovePoisonParticleGen,
                                              &ParticleGeneratorInfoList)
        .Default("!None");
    d.List<CFirstItemWhenMissingListProperty>("Effects/Enter Sound Index", &C::m_EnterSoundIndex,
                                              CAudioArray::Instance());
    d.List<CFirstItemWhenMissingListProperty>("Effects/Exit Sound Index", &C::m_ExitSoundIndex,
                                              CAudioArray::Instance());
    d.List<CFirstItemWhenMissingListProperty>("Effects/On Screen Sound Index", &C::m_OnScreenSoundIndex, &SoundList);
    d.Add<CColorRow>("Effects/Touch Brick Line Color", &C::m_TouchBrickLineColor)
        .Default(0, 255, 255, 255)
        .IncludeAlpha();
    d.Uint("Effects/Lines Per Arm", &C::m_LinesPerArm).Default(1);
    d.List<CFirstItemWhenMissingListProperty>("Effects/Particle Generator", &C::m_ParticleGenerator,
                                              &ParticleGeneratorInfoList);
    d.Float("Effects/Particle Generator Radius", &C::m_ParticleGeneratorRadius)
        .Default(20.0f)
        .Range(0.0f, 999.0f)
        .Step(1.0f);
    d.FPoint("Effects/Left Arm Offset", &C::m_LeftArmOffset).Default(-23.0f, 20.0f);
    d.FPoint("Effects/Right Arm Offset", &C::m_RightArmOffset).Default(23.0f, 20.0f);
    d.Uint("Effects/Max Distance For Lines", &C::m_MaxDistanceForLines).Default(50);
    // Compared with the playfield's count of spawned ships; the count covers poisonous and bombing
    // ships together.
    d.Uint("Spawn/Max Spaceships To Spawn Per Level", &C::m_MaxSpaceshipsToSpawnPerLevel).Default(3);
    d.Float("Spawn/Min Seconds To Spawn", &C::m_MinSecondsToSpawn).Default(30.0f);
    d.Float("Spawn/Max Seconds To Spawn", &C::m_MaxSecondsToSpawn).Default(90.0f);
    d.Float("Spawn/Min Y Spawn Position", &C::m_MinYSpawnPosition).Default(10.0f);
    d.Float("Spawn/Max Y Spawn Position", &C::m_MaxYSpawnPosition).Default(450.0f);
    d.PObject("Spawn/Poisonous Spaceship To Spawn", &C::m_pPoisonousSpaceshipToSpawn);
    // Compared with a draw from 0 to 100, so 10 means about one ship in ten, provided the level
    // allows bombing ships and a template is set.
    d.Float("Spawn/Percent To Spawn Bombing Ship", &C::m_PercentToSpawnBombingShip).Default(10.0f);
    d.PObject("Spawn/Bombing Spaceship To Spawn", &C::m_pBombingSpaceshipToSpawn);
}

CBrickStyleSheetPoisonousSpaceship::CBrickStyleSheetPoisonousSpaceship() { InitProperties(); }
CBrickStyleSheetPoisonousSpaceship::~CBrickStyleSheetPoisonousSpaceship() { FreeProperties(); }
CClassInfo* CBrickStyleSheetPoisonousSpaceship::GetBrickClass() const
{
    return CBrickPoisonousSpaceship::SGetClassInfo();
}

// The static timer calls work on the sheet with this fixed name, so the bombing sheet's own spawn
// settings play no part in them. Null when no such sheet exists or it has another type, in which
// case ResetTimer and Update do nothing.
CBrickStyleSheetPoisonousSpaceship* CBrickStyleSheetPoisonousSpaceship::Instance()
{
    CBrickStyleSheetArray* sheets = CBrickStyleSheetArray::Instance();
    const unsigned int index = sheets->Find(kPoisonousSheetName, CVirtualArray::NotFound);
    if (index == CVirtualArray::NotFound || index >= sheets->GetNumItems())
        return nullptr;
    return TemplateSafeCast<CBrickStyleSheetPoisonousSpaceship>(sheets->GetObject(index));
}

void CBrickStyleSheetPoisonousSpaceship::ResetTimer()
{
    if (CBrickStyleSheetPoisonousSpaceship* sheet = Instance())
        sheet->ResetOwnTimer();
}

void CBrickStyleSheetPoisonousSpaceship::Update()
{
    if (CBrickStyleSheetPoisonousSpaceship* sheet = Instance())
        sheet->UpdateOwnTimer();
}

void CBrickStyleSheetPoisonousSpaceship::ResetOwnTimer()
{
    m_SpawnTimer = NetRand.Rand(m_MinSecondsToSpawn, m_MaxSecondsToSpawn);
}

// Once the level's quota is used up the countdown freezes at its current value instead of running
// on. The timer is redrawn after every attempt, even one that made no ship, so a refused spawn
// waits a whole new interval rather than trying again on the next update.
void CBrickStyleSheetPoisonousSpaceship::UpdateOwnTimer()
{
    if (CPlayfield::Instance()->m_PoisonousSpaceshipsSpawned < m_MaxSpaceshipsToSpawnPerLevel)
        m_SpawnTimer -= kStep;
    if (m_SpawnTimer > 0.0f)
        return;
    SpawnNewPoisonousSpaceship();
    ResetOwnTimer();
}

// Holds the level's permission check. ForceSpaceshipSpawn skips that check and the quota, but
// still needs a template and room for another brick, and still counts the ship it makes.
void CBrickStyleSheetPoisonousSpaceship::SpawnNewPoisonousSpaceship()
{
    CBrickLayout* level = CPlayfield::Instance()->GetBrickLayout();
    if (level && level->m_AllowPoisonousSpaceship && m_pPoisonousSpaceshipToSpawn)
        ForceSpaceshipSpawn();
}

void CBrickStyleSheetPoisonousSpaceship::ForceSpaceshipSpawn()
{
    if (!m_pPoisonousSpaceshipToSpawn || !CPlayfield::Instance()->GetSimulationData()->MayAnotherBrickBeMade())
        return;
    CBrickStyleSheetArray* sheets = CBrickStyleSheetArray::Instance();
    const unsigned int poisonousIndex = sheets->Find(kPoisonousSheetName, CVirtualArray::NotFound);
    const unsigned int bombingIndex = sheets->Find(kBombingSheetName, CVirtualArray::NotFound);
    const float y = NetRand.Rand(m_MinYSpawnPosition, m_MaxYSpawnPosition);
    auto* sprite = new CLayeredSprite;

    CPlayfield* playfield = CPlayfield::Instance();
    CBrickLayout* level = playfield->GetBrickLayout();
    const CBrickPoisonousSpaceship* chosen = m_pPoisonousSpaceshipToSpawn;
    unsigned int sheetIndex = poisonousIndex;
    // The poisonous template and sheet are the fallback. The bombing pair replaces them together,
    // so a ship never gets the other kind's sheet here; with a setting of 10, a draw of 7.5 picks
    // the bomber and 12 does not.
    if (m_pBombingSpaceshipToSpawn && level && level->m_AllowBombingSpaceship) {
        const float r = NetRand.Rand(0.0f, 100.0f);
        if (m_PercentToSpawnBombingShip >= r && bombingIndex != CVirtualArray::NotFound) {
            chosen = m_pBombingSpaceshipToSpawn;
            sheetIndex = bombingIndex;
        }
    }
    // The template itself stays untouched; the clone is what flies. If cloning fails, the sprite
    // made above has no owner yet and must be deleted here.
    auto* ship = TemplateSafeCast<CBrickPoisonousSpaceship>(chosen->CloneObject(__FILE__, __LINE__));
    if (!ship) {
        delete sprite;
        return;
    }
    // The sheet has to be chosen before Initialize, because InitializeBrick reads the looped sound
    // and the body sequence from it.
    ship->UseThisStyleSheet(sheetIndex);
    ship->Initialize(sprite);

    // Set after Initialize, since InitializeBrick clears m_FromRight; set earlier, the choice
    // would be lost and a ship placed at the right wall would behave as one from the left.
    const bool fromRight = NetRand.Rand(0.0f, 1.0f) >= 0.5f;
    ship->m_FromRight = fromRight;
    sprite->SetPosition(CFPoint(fromRight ? kRightEntry : kLeftEntry, y));
    playfield->GetSimulationData()->m_Bricks.AddToEnd(sprite);
    ship->GetScriptRoot()->AttachToBrick(ship);
    // The enter sound comes from the spawning sheet, even for a bombing ship, while the exit sound
    // in Leave comes from the ship's own sheet.
    sprite->PlayAudio(m_EnterSoundIndex);
    ++playfield->m_PoisonousSpaceshipsSpawned;
}

// ======================================================================================
// The ship
// ======================================================================================

void CBrickPoisonousSpaceship::AddProperties()
{
    using C = CBrickPoisonousSpaceship;
    auto d = Declare<C>();
    d.PObject("Brick Plug In To Clone", &C::m_pBrickPlugInToClone);
    d.List<CFirstItemWhenMissingListProperty>("Power Up To Drop", &C::m_PowerUpToDrop, CPowerUpTypeArray::Instance());
    d.Float("Seconds To Drop Power Up", &C::m_SecondsToDropPowerUp).Default(2.0f);
    d.List<CFirstItemWhenMissingListProperty>("Bomb Sequence", &C::m_BombSequence, &DefaultSequenceList);
    d.Point("Bomb Position", &C::m_BombPosition);
    d.Int("Bomb Reload Y Offset", &C::m_BombReloadYOffset);
    d.Float("Seconds To Reload", &C::m_SecondsToReload);
}

CBrickPoisonousSpaceship::CBrickPoisonousSpaceship() { InitProperties(); }

// The looped sound is a private locked copy, so it has to be given back before the object goes.
CBrickPoisonousSpaceship::~CBrickPoisonousSpaceship()
{
    StopLoopedSound();
    FreeProperties();
}

CJString CBrickPoisonousSpaceship::GetFriendlyName() { return s_SpaceshipFriendlyName; }

CClassInfo* CBrickPoisonousSpaceship::GetClassInfoForStyleSheet() const
{
    return CBrickStyleSheetPoisonousSpaceship::SGetClassInfo();
}

CBrickStyleSheetPoisonousSpaceship* CBrickPoisonousSpaceship::GetSpaceshipStyleSheet() const
{
    return TemplateSafeCast<CBrickStyleSheetPoisonousSpaceship>(GetBaseStyleSheet());
}

// No separate flag exists: a ship is a bomber exactly when its bomb sequence resolves. This
// decides both how the layers are built and how they are animated.
bool CBrickPoisonousSpaceship::IsBombing() const { return BrickSequenceAt(m_BombSequence) != nullptr; }

// Anything with a brick AI lets the ship through; other sprites, and null, do not.
bool CBrickPoisonousSpaceship::GetIsPassable(const CSprite*, const CSprite* other, const CCollideInputs*)
{
    return BrickOfSprite(other) != nullptr;
}

void CBrickPoisonousSpaceship::InitializeBrick()
{
    m_PoisonsAdded = 0;
    // A fresh serial on every initialization, so poisons stamped under an earlier one no longer
    // match this ship.
    m_Serial = ++s_NextShipSerial;
    m_Entered = m_FromRight = m_Dying = false;
    m_DropTimer = 0.0f;
    SetScriptingName(CJString("Enemy Spaceship"));
    StopLoopedSound();
    CBrickStyleSheetPoisonousSpaceship* sheet = GetSpaceshipStyleSheet();
    if (sheet && sheet->m_OnScreenSoundIndex != 0) {
        // The lock can yield null, and then the ship flies silently. The index is saved beside the
        // pointer so that StopLoopedSound unlocks the same entry even if the sheet's setting has
        // changed since.
        m_pOnScreenSound = SoundList.LockPrivateCopyOf(sheet->m_OnScreenSoundIndex);
        m_OnScreenSoundIndex = sheet->m_OnScreenSoundIndex;
        if (m_pOnScreenSound) {
            m_pOnScreenSound->SetLooped(true);
            m_pOnScreenSound->Play(0);
        }
    }
    if (!IsBombing()) {
        CBrickBasicDestructible::InitializeBrick();
        return;
    }
    if (!m_pOwnerSprite)
        return;
    // Layer order matters: UpdateBrick takes layer 0 as the bomb and layer 1 as the body.
    AddRandomlyStartedLayer(m_pOwnerSprite, m_BombSequence);
    AddRandomlyStartedLayer(m_pOwnerSprite, sheet ? sheet->m_PrimarySequence : 0);
}

// May be called any number of times, because the pointer is cleared at the end and a null pointer
// returns at once. Being hit, destroyed, leaving, reinitializing and destruction of the object all
// come through here.
void CBrickPoisonousSpaceship::StopLoopedSound()
{
    if (!m_pOnScreenSound)
        return;
    m_pOnScreenSound->Stop();
    SoundList.UnlockPrivateCopyOf(m_OnScreenSoundIndex);
    CSoundDevice::Instance()->DestroySound(m_pOnScreenSound);
    m_pOnScreenSound = nullptr;
}

// Centred on the sprite position plus the sheet's offset. With the centre at (100, 50) and the
// default 20 by 20 size it gives 90, 40, 110, 60. Without a sheet or sprite it is a default CRect.
CRect CBrickPoisonousSpaceship::GetPoisonRect() const
{
    CBrickStyleSheetPoisonousSpaceship* sheet = GetSpaceshipStyleSheet();
    if (!sheet || !m_pOwnerSprite)
        return CRect();
    const CFPoint c = m_pOwnerSprite->m_Position + sheet->m_PoisonBricksOffset;
    const float w = float(sheet->m_PoisonBricksRectWidth), h = float(sheet->m_PoisonBricksRectHeight);
    return CRect(int(std::lround(c.x - w / 2.0f)), int(std::lround(c.y - h / 2.0f)), int(std::lround(c.x + w / 2.0f)),
                 int(std::lround(c.y + h / 2.0f)));
}

// The temporary sprite serves to pass a position and is deleted right after the call. The point
// includes the full reload offset, which is where the bomb layer rests once its reload is
// complete. Needs an owner sprite, which UpdateBrick has checked.
void CBrickPoisonousSpaceship::DropPowerUp()
{
    auto* point = new CLayeredSprite;
    point->SetPosition(m_pOwnerSprite->m_Position +
                       CFPoint(float(m_BombPosition.x), float(m_BombPosition.y + m_BombReloadYOffset)));
    CArrayPOD<unsigned int> none;
    CPlayfield::Instance()->SpawnPowerUp(point, m_PowerUpToDrop, false, none);
    delete point;
}

// Calls the base class's DoDestroy by name, bypassing this class's override. A ship that flies off
// therefore leaves its poisons on the bricks; they are lifted when the ship is destroyed through
// DoDestroy.
void CBrickPoisonousSpaceship::Leave()
{
    StopLoopedSound();
    if (CBrickStyleSheetPoisonousSpaceship* sheet = GetSpaceshipStyleSheet())
        m_pOwnerSprite->PlayAudio(sheet->m_ExitSoundIndex);
    m_pOwnerSprite->MarkForDeletion();
    CDestroyParams quiet(this, nullptr, true);
    CBrickBasicDestructible::DoDestroy(&quiet);
}

void CBrickPoisonousSpaceship::UpdateBrick()
{
    CBrickStyleSheetPoisonousSpaceship* sheet = GetSpaceshipStyleSheet();
    CLayeredSprite* sprite = m_pOwnerSprite;
    if (!sheet || !sprite || IsDestroyed())
        return;
    // 1. The drop timer.
    m_DropTimer += kStep;
    // The timer restarts even when no power-up is set, because the bomb's reload animation is
    // driven by it too. With the default 2 seconds this fires about every 120 updates.
    if (m_DropTimer >= m_SecondsToDropPowerUp) {
        m_DropTimer = 0.0f;
        if (m_PowerUpToDrop != 0)
            DropPowerUp();
    }
    // 2 and 3. Turn at the far wall, leave by the near one.
    if (const CPolygon2D* polygon = sprite->GetCollisionPolygon()) {
        CRect bounds;
        polygon->GetBounds(&sprite->m_Position, &bounds);
        bool leaves = false;
        // m_Entered really records that the far wall was reached. Without it a new ship, which
        // starts at the exit side, could count as leaving on its first update.
        if (m_FromRight) {
            if (bounds.left <= kLeftTurn)
                m_Entered = true;
            leaves = m_Entered && bounds.left >= kRightExit;
        } else {
            if (bounds.right >= kRightTurn)
                m_Entered = true;
            leaves = m_Entered && bounds.right <= kLeftExit;
        }
        if (leaves) {
            // The ship is destroyed and marked for deletion here, so nothing below may run for it.
            Leave();
            return;
        }
    }
    // 4. Flight: bricks ahead are touched, never in the way.
    const bool rightwards = m_FromRight == m_Entered;
    // Rightwards holds when m_FromRight equals m_Entered: a ship from the left starts with false
    // and false and flies right, then turns to false and true and flies left. A ship from the
    // right mirrors this.
    const CFPoint velocity(rightwards ? sheet->m_HorizontalMovementSpeed : -sheet->m_HorizontalMovementSpeed, 0.0f);
    ApplyMovement(velocity, false, true, nullptr, false);
    // The ship may have been destroyed during the move; stopping here keeps a dead ship from
    // animating or poisoning.
    if (IsDestroyed())
        return;
    // 5. Animation.
    if (IsBombing()) {
        // Fraction of the reload done, held between 0 and 1; a reload time of zero or less counts
        // as finished. With 1 second to reload and the drop timer at 0.5 it is 0.5, and from 1
        // second on the bomb waits at its full offset until the next drop resets the timer.
        float t = m_SecondsToReload > 0.0f ? m_DropTimer / m_SecondsToReload : 1.0f;
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        const float e = EaseInOut(t, 0.2f, 0.2f);
        if (CSpriteLayer* bomb = sprite->GetLayer(0)) {
            bomb->AdvanceFrameLooped();
            bomb->m_PixelOffset =
                CPoint(m_BombPosition.x, m_BombPosition.y + int(std::lround(float(m_BombReloadYOffset) * e)));
            bomb->m_FloatOffset = CFPoint(float(bomb->m_PixelOffset.x), float(bomb->m_PixelOffset.y));
        }
        if (CSpriteLayer* body = sprite->GetLayer(1))
            body->AdvanceFrameLooped();
    } else {
        CBrickBasicDestructible::UpdateBrick();
    }
    // 6. Poisoning.
    const CRect rect = GetPoisonRect();
    CSpriteList& bricks = CPlayfield::Instance()->GetSimulationData()->m_Bricks;
    // The ship is in this list itself, hence the test against its own sprite. The test runs every
    // update, so a brick is met many times during one pass; PoisonBrick turns the repeats away.
    for (unsigned int i = 0; i < bricks.GetCount(); ++i) {
        CSprite* other = bricks.GetSprite(i);
        if (other != sprite && !other->IsMarkedForDeletion() && other->Collide(&rect))
            if (CBrickBase* brick = BrickOfSprite(other))
                PoisonBrick(brick);
    }
    // 7. Jets at both arms.
    if (CParticleGeneratorInfo* jets = GeneratorAt(sheet->m_ParticleGenerator)) {
        CPlayfield* playfield = CPlayfield::Instance();
        for (const CFPoint& arm : {sheet->m_LeftArmOffset, sheet->m_RightArmOffset}) {
            const CFPoint at = sprite->m_Position + arm;
            playfield->SpawnSparks2(&at, CPlayfield::eSparksDisc, sheet->m_ParticleGeneratorRadius,
                                    sheet->m_ParticleGeneratorRadius, 1.5707964f, jets, nullptr, nullptr, nullptr, 1.0f,
                                    1.0f);
        }
    }
}

// Does nothing without a plug-in template, and never poisons slayers, instant power-ups or
// switches.
void CBrickPoisonousSpaceship::PoisonBrick(CBrickBase* brick)
{
    if (!brick || !brick->LooksLikeABrick() || !m_pBrickPlugInToClone)
        return;
    if (brick->IsA(CBrickSlayer::SGetClassInfo()) || brick->IsA(CBrickInstantPowerUp::SGetClassInfo()) ||
        brick->IsA(CBrickSwitch::SGetClassInfo()))
        return;
    // One plug-in of this class per brick. If a second ship passes over a poisoned brick, the
    // first ship's serial stays, so the poison goes on belonging to the first. The m_Dying test
    // keeps new poison from being added once DoDestroy has begun.
    if (m_Dying || brick->HasPlugIn(m_pBrickPlugInToClone->GetClassInfo()))
        return;
    // Each copy of the poison counts against the bound of what made things hold.
    CPlayfieldSimulationData* simulation = CPlayfield::Instance()->GetSimulationData();
    // The whole object tree of the template is charged, not just one object, and the charge is
    // booked only after the clone has succeeded.
    const unsigned int objects = CountObjectsInTree(m_pBrickPlugInToClone);
    if (!simulation->MayMoreObjectsBeMade(objects))
        return;
    auto* poison = TemplateSafeCast<CBrickPlugIn>(m_pBrickPlugInToClone->CloneObject(__FILE__, __LINE__));
    if (!poison)
        return;
    simulation->CountMadeBrick(brick, objects);
    // Both places that read the serial cast it back to unsigned, so the stored int compares equal
    // to m_Serial.
    g_pPoisonedByShip->SetValue(poison, int(m_Serial));
    brick->GetScriptRoot()->AddPlugIn(poison);
    ++m_PoisonsAdded;
}

// Searches by serial rather than holding a pointer, so a poison that outlives its ship gets null
// instead of a stale address. Ships already destroyed or marked for deletion do not count.
CBrickPoisonousSpaceship* CBrickPoisonousSpaceship::FindShipThatAdded(CBrickPlugIn* poison)
{
    if (!poison || !poison->HasA(g_pPoisonedByShip))
        return nullptr;
    const unsigned int serial = unsigned(g_pPoisonedByShip->GetValue(poison));
    CSpriteList& bricks = CPlayfield::Instance()->GetSimulationData()->m_Bricks;
    for (unsigned int i = 0; i < bricks.GetCount(); ++i) {
        CSprite* sprite = bricks.GetSprite(i);
        auto* ship = sprite ? dynamic_cast<CBrickPoisonousSpaceship*>(sprite->GetAI()) : nullptr;
        if (ship && ship->m_Serial == serial && !ship->IsDestroyed() && !sprite->IsMarkedForDeletion())
            return ship;
    }
    return nullptr;
}

void CBrickPoisonousSpaceship::DrawInfectingLinesFromBrick(CFrameInterface* frame, CBrickBase* brick)
{
    CBrickStyleSheetPoisonousSpaceship* sheet = GetSpaceshipStyleSheet();
    CLayeredSprite* target = brick ? brick->GetOwnerSprite() : nullptr;
    if (!frame || !sheet || !m_pOwnerSprite || !target)
        return;
    const CFPoint at = m_pOwnerSprite->m_Position;
    const CFPoint d = target->m_Position - at;
    const float reach = float(sheet->m_MaxDistanceForLines);
    // Compares squared distances, measured from the ship's centre and not from its arms. At the
    // default reach of 50, a brick offset by (30, 30) gives 1800 against 2500 and is drawn; one at
    // (40, 30) gives exactly 2500 and is not.
    if (!(d.x * d.x + d.y * d.y < reach * reach))
        return;
    for (const CFPoint& arm : {sheet->m_LeftArmOffset, sheet->m_RightArmOffset}) {
        CFPoint from = at + arm;
        CFPoint to = target->m_Position;
        DrawElecticity(frame, &from, &to, sheet->m_TouchBrickLineColor, sheet->m_LinesPerArm);
    }
}

// The looped sound ends on any hit, before the base class decides what the hit does.
unsigned int CBrickPoisonousSpaceship::WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& contact)
{
    StopLoopedSound();
    return CBrickBasicDestructible::WasHitByHitter(hitter, contact);
}

unsigned int CBrickPoisonousSpaceship::DoDestroy(CDestroyParams* params)
{
    StopLoopedSound();
    // Set before the poisons are lifted, so PoisonBrick refuses to put new ones back.
    m_Dying = true;
    CBrickStyleSheetPoisonousSpaceship* sheet = GetSpaceshipStyleSheet();
    CClassInfo* poisoned = PoisonedPlugInClass();
    // Removal applies only when the template is of the poisoned class; copies of other plug-ins
    // stay on their bricks. The count of poisons added spares the scan for a ship that never
    // poisoned anything.
    if (m_pBrickPlugInToClone && poisoned && m_pBrickPlugInToClone->IsA(poisoned) && m_PoisonsAdded != 0) {
        CPlayfield* playfield = CPlayfield::Instance();
        CSpriteList& bricks = playfield->GetSimulationData()->m_Bricks;
        for (unsigned int i = 0; i < bricks.GetCount(); ++i) {
            CSprite* other = bricks.GetSprite(i);
            CBrickBase* brick = BrickOfSprite(other);
            if (!brick || brick == this)
                continue;
            // Finding the plug-in is not enough: it must carry this ship's serial, so poison from
            // another ship, or from no ship, is left alone.
            CBrickPlugIn* poison = brick->HasPlugIn(m_pBrickPlugInToClone->GetClassInfo());
            if (!poison || !poison->HasA(g_pPoisonedByShip) ||
                unsigned(g_pPoisonedByShip->GetValue(poison)) != m_Serial)
                continue;
            // The order matters: the plug-in is told of its removal while still attached, then
            // detached, and only then deleted, so the brick is not left holding a freed plug-in.
            CMessage removing(GetRemovingPlugInMessageID());
            poison->HandleMessage(&removing);
            brick->GetScriptRoot()->DetachPlugIns(poison);
            delete poison;
            // A missing sheet costs only the sound and sparks; the poison is already gone by now.
            if (!sheet)
                continue;
            if (auto* at = dynamic_cast<CLayeredSprite*>(other))
                at->PlayAudio(sheet->m_RemovePoisonsSound);
            if (CParticleGeneratorInfo* sparks = GeneratorAt(sheet->m_RemovePoisonParticleGen))
                playfield->SpawnBrickSparks(other, sparks, nullptr, nullptr, 1.0f, 1.0f);
        }
    }
    return CBrickBasicDestructible::DoDestroy(params);
}

void CBrickPoisonousSpaceship::Draw(CSpriteAIDrawParams* params)
{
    // The base draws first so that the outline of the poisoned area lands on top of the ship.
    CBrickBasicDestructible::Draw(params);
    CBrickStyleSheetPoisonousSpaceship* sheet = GetSpaceshipStyleSheet();
    if (!sheet || !sheet->m_ShowPoisonBricksRect || !params || !params->m_pFrame)
        return;
    const CRect rect = GetPoisonRect();
    params->m_pFrame->Box(&rect, CColor(255, 255, 255, 255));
}
