// The slot machine, its style sheet and its part of the level editor's property page.
#include "game/bricks/BrickLottery.h"

#include <algorithm>
#include <cmath>

#include "blit/BlitTrans.h"
#include "editors/ObjectEditor.h"
#include "game/bricks/BrickKinds.h"
#include "game/bricks/LotteryLists.h"
#include "game/core/BrickLayout.h"
#include "game/core/FrameSelectors.h"
#include "game/core/LayeredSprite.h"
#include "game/core/LevelEditorHooks.h"
#include "game/core/Mascot.h"
#include "game/core/Playfield.h"
#include "game/core/PowerUps.h"
#include "gui/JWindowControls.h"
#include "image/Frame.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "object/PropertyDeclaration.h"
#include "runtime/Hal.h"
#include "runtime/LevelEditorState.h"
#include "runtime/LocalizedText.h"
#include "runtime/MiscMath.h"
#include "runtime/Rand.h"
#include "sound/Audio.h"

// Runs a reel that steps through a lottery list shared by a group of machines and pays out once
// the group agrees. A hit only starts a countdown; UpdateBrick runs it down, advances the slot and
// checks for a match. A match puts the whole group into waiting, but the drop countdown runs on
// one machine, which later spawns the power-up and detonates the others along with itself.
// Machines hold no links to one another: the group is gathered afresh from the playfield's bricks
// by style sheet group name. State changes set m_Redraw, and Draw then repaints the reel picture
// shown on layer 0.
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetLottery, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickLottery, 0.0f)

namespace {

CTranslatedJString s_LotteryFriendlyName("Slot Machine");
CTranslatedJString s_PowerUpsLabel("Power-ups:");
CTranslatedJString s_EditListButton("Edit List");

// Gives null for a missing sprite, so callers need a single test before touching the layer that
// carries the reel picture.
CSpriteLayer* FirstLayer(CLayeredSprite* sprite) { return sprite ? sprite->GetLayer(0) : nullptr; }

// A countdown of the delay in seconds. A delay of 0 or less (or not a number) would never be
// counted down, and a matched group would then wait for ever, refusing destruction, so that the
// round could not be won: it takes one step instead.
float CountdownFor(float seconds) { return seconds > 0.0f ? seconds : CPlayfield::kStep; }

// Frame 0 of the sequence-list item, or null.
CFrame* FirstFrameOf(unsigned int sequenceIndex)
{
    CSequence* sequence = BrickSequenceAt(sequenceIndex);
    return sequence && sequence->GetTotalFrames() != 0 ? sequence->GetpFrame(0) : nullptr;
}

// The power-up type's symbol (the last frame of its capsule) with its hot spot at (x, y).
void DrawPowerUpSymbol(CFrameInterface* target, unsigned int type, int x, int y)
{
    CPowerUpTypeArray* types = CPowerUpTypeArray::Instance();
    // Type 0 stands for no power-up, and a type at or past the end of the array has no object to
    // draw; both leave the target untouched.
    if (type == 0 || type >= types->GetNumItems())
        return;
    CPowerUpBase::CEditorDrawParams draw;
    draw.m_X = x;
    draw.m_Y = y;
    draw.m_pFrame = target;
    draw.m_Animate = false;
    if (CPowerUpBase* powerUp = types->GetObject(type))
        powerUp->EditorDraw(&draw);
}

bool SameGroupName(const CBrickStyleSheetLottery* a, const CBrickStyleSheetLottery* b)
{
    // A missing style sheet matches nothing, not even another missing one, so a machine without a
    // sheet finds an empty group. Case is ignored: "Reels" and "reels" form one group.
    return a && b && a->m_GroupName.CompareNoCase(b->m_GroupName) == 0;
}

}  // namespace

// ======================================================================================
// The style sheet
// ======================================================================================

void CBrickStyleSheetLottery::AddProperties()
{
    using C = CBrickStyleSheetLottery;
    using L = CFirstItemWhenMissingListProperty;
    auto d = Declare<C>();
    d.List<L>("Film Strip Layer", &C::m_FilmStripLayer, &DefaultSequenceList);
    d.List<L>("Blank Power Up Layer", &C::m_BlankPowerUpLayer, &DefaultSequenceList);
    d.List<L>("Brick Layer", &C::m_BrickLayer, &DefaultSequenceList);
    d.String("Group Name", &C::m_GroupName);
    // The count, the pointer and the capacity are three members describing one array, so they have
    // to be declared together and stay in step.
    d.PropertyArray("Default Lottery List", &C::m_NumDefaultLotteryList, &C::m_DefaultLotteryList,
                    CFirstItemWhenMissingListElement("Powerup", CPowerUpTypeArray::Instance()))
        .Capacity(&C::m_DefaultLotteryListCapacity);
    d.List<L>("Change Powerup Sound Index", &C::m_ChangePowerupSoundIndex, CAudioArray::Instance());
    // The default repeats the member's initialiser in the header, as do those of the match delay
    // and the centre distance; change both places together.
    d.Float("Change Powerup Delay For Effect", &C::m_ChangePowerupDelayForEffect).Units("Seconds").Default(0.5f);
    d.List<L>("Match Made Sequence", &C::m_MatchMadeSequence, &DefaultSequenceList);
    d.List<L>("Match Made Sound Index", &C::m_MatchMadeSoundIndex, CAudioArray::Instance());
    d.Float("Match Made Delay For Effect", &C::m_MatchMadeDelayForEffect).Units("Seconds").Default(1.0f);
    d.List<L>("Indestructible Sound Index", &C::m_IndestructibleSoundIndex, CAudioArray::Instance());
    d.List<L>("Drop Powerup Sound Index", &C::m_DropPowerupSoundIndex, CAudioArray::Instance());
    d.Int("Distance Between Power Up Centers", &C::m_DistanceBetweenPowerUpCenters).Units("pixels").Default(40);
}

CBrickStyleSheetLottery::CBrickStyleSheetLottery() { InitProperties(); }
CBrickStyleSheetLottery::~CBrickStyleSheetLottery() { FreeProperties(); }
// The counterpart of CBrickLottery::GetClassInfoForStyleSheet: the brick and its sheet name each
// other, so a new pairing has to be changed at both ends.
CClassInfo* CBrickStyleSheetLottery::GetBrickClass() const { return CBrickLottery::SGetClassInfo(); }

// ======================================================================================
// The slot machine
// ======================================================================================

void CBrickLottery::AddProperties()
{
    using C = CBrickLottery;
    // The machine is never tinted: its editor hides the inherited tint.
    SGetClassInfo()->FindPropertyByMember(&CBrickBase::m_Tint)->SetEditableFlag(eNotEditable);
    auto d = Declare<C>();
    // The two special values are 0xFFFFFFFE and 0xFFFFFFFF, far outside 0 to 99, so no ordinary
    // start number can be taken for one of them.
    d.Uint("Power-Up List Start Index", &C::m_PowerUpListStartIndex)
        .Default(kStartOff)
        .Range(0, 99)
        .SpecialValue(kStartOff, "Start Off")
        .SpecialValue(kRandom, "Random");
}

CBrickLottery::CBrickLottery() { InitProperties(); }

CBrickLottery::~CBrickLottery()
{
    // The machine owns the picture; the sprite's layer is merely given it to show. Deleting null
    // is harmless for a machine that was never initialized.
    delete m_pReelPicture;
    FreeProperties();
}

void CBrickLottery::AboutToInfect(CInfectParams* params) { RefuseInfection(params); }
CJString CBrickLottery::GetFriendlyName() { return s_LotteryFriendlyName; }
CClassInfo* CBrickLottery::GetClassInfoForStyleSheet() const { return CBrickStyleSheetLottery::SGetClassInfo(); }

CBrickStyleSheetLottery* CBrickLottery::GetLotteryStyleSheet() const
{
    return TemplateSafeCast<CBrickStyleSheetLottery>(GetBaseStyleSheet());
}

CLotteryList* CBrickLottery::GetLotteryList()
{
    CLotteryLists* lists = CLotteryLists::Instance();
    // The list is looked up on each call and no machine keeps the pointer, so callers test for
    // null and read the length anew each time.
    return lists ? lists->FindOrAddList(GetLotteryStyleSheet()) : nullptr;
}

// Appends to the array without clearing it, so callers pass a fresh one. The result is a snapshot:
// destroying machines while walking it does not shift the entries.
void CBrickLottery::GetGroup(CArrayPOD<CBrickLottery*>* group)
{
    const CBrickStyleSheetLottery* own = GetLotteryStyleSheet();
    CSpriteList& bricks = CPlayfield::Instance()->GetSimulationData()->m_Bricks;
    for (unsigned int i = 0; i < bricks.GetCount(); ++i) {
        CSprite* sprite = bricks.GetSprite(i);
        auto* machine = sprite ? dynamic_cast<CBrickLottery*>(sprite->GetAI()) : nullptr;
        // A machine inside its own destruction is gone already for its group.
        if (machine && !machine->IsDestroyed() && !machine->m_Destroying &&
            SameGroupName(own, machine->GetLotteryStyleSheet()))
            group->Add(machine);
    }
}

unsigned int CBrickLottery::GetLotteryListStartIndex0Based()
{
    // The special values pass through unchanged. They are larger than any real slot, so later
    // "slot >= length" tests reject them without naming them.
    if (m_PowerUpListStartIndex == kRandom || m_PowerUpListStartIndex == kStartOff)
        return m_PowerUpListStartIndex;
    if (m_PowerUpListStartIndex == 0)
        return 0;
    CLotteryList* list = GetLotteryList();
    const unsigned int length = list ? list->GetNumPowerups() : 0;
    // The property counts from 1 and slots count from 0, and a number past the end is held at the
    // last entry. With 5 entries, 3 gives slot 2 and 9 gives slot 4. Both 0 and 1 mean the first
    // entry.
    return std::min(m_PowerUpListStartIndex - 1, length - 1);
}

// Picks by trial: draw a slot, reject it if a machine of the group already shows it, and try again
// up to kRandomStartTries times. This keeps a group from starting on a match where the list is
// long enough.
unsigned int CBrickLottery::GetValidRandomLotteryListIndex()
{
    CLotteryList* list = GetLotteryList();
    const unsigned int length = list ? list->GetNumPowerups() : 0;
    // With no entry or just one there is nothing to choose, so no random number is drawn.
    if (length < 2)
        return 0;
    CArrayPOD<CBrickLottery*> group;
    GetGroup(&group);
    for (unsigned int attempt = 0; attempt < kRandomStartTries; ++attempt) {
        const unsigned int r = LocalRand.Rand(uint32_t(length));
        // This machine is in the group too, but its own slot is still kRandom at this point and
        // can never equal a drawn index.
        bool shown = false;
        for (unsigned int i = 0; i < group.GetCount() && !shown; ++i)
            shown = group[i]->m_CurrentSlot == r;
        if (!shown)
            return r;
    }
    // Reached when the tries run out, as when three machines already show the three entries of a
    // list and a fourth still needs one. A repeated slot is then accepted, so the loop cannot run
    // for ever.
    return LocalRand.Rand(uint32_t(length));
}

void CBrickLottery::InitializeBrick()
{
    m_Tint = CColor(255, 255, 255, 255);
    if (m_pOwnerSprite)
        m_pOwnerSprite->m_Color = m_Tint;
    // May leave kStartOff or kRandom in the slot. kStartOff stays until the first turn ends, while
    // kRandom is replaced in the first UpdateBrick.
    m_CurrentSlot = GetLotteryListStartIndex0Based();

    CBrickStyleSheetLottery* sheet = GetLotteryStyleSheet();
    // Initialization can run again on the same machine, so the former picture is released before a
    // new one is made.
    delete m_pReelPicture;
    m_pReelPicture = new CFrame;
    if (CFrame* primary = sheet ? FirstFrameOf(sheet->m_PrimarySequence) : nullptr) {
        // 32 bits whatever the screen: the strip and the symbols carry alpha.
        m_pReelPicture->Initialize(primary->GetWidth(), primary->GetHeight(), 32);
        // The picture takes over the size and the offset of the primary frame, so it lies exactly
        // where that frame would when it replaces it on layer 0.
        m_pReelPicture->SetUpperLeftOffset(primary->GetUpperLeftOffsetX(), primary->GetUpperLeftOffsetY());
    }
    m_Detonated = false;

    CBrickBasicDestructible::InitializeBrick();
    if (sheet && m_pOwnerSprite) {
        // Added after the base class has set up the sprite, so that the brick's frame lands above
        // layer 0 and covers the edges of the scrolling reel.
        m_pOwnerSprite->AddLayer(BrickSequenceAt(sheet->m_BrickLayer));
        if (CSpriteLayer* layer = FirstLayer(m_pOwnerSprite))
            layer->SetOverrideFrame(m_pReelPicture);
    }
    // Has to come last: it reads the slot and paints into the picture, both prepared above.
    UpdateCompositBackgroundFrame();
}

void CBrickLottery::UpdateBrick()
{
    CBrickBasicDestructible::UpdateBrick();
    // A random start is resolved here, one machine after another, so each later machine sees the
    // slots the earlier ones have taken and can avoid them.
    if (m_CurrentSlot == kRandom) {
        m_CurrentSlot = GetValidRandomLotteryListIndex();
        m_Redraw = true;
    }
    // Repaints on each step of a turn, since the scroll offset follows the countdown. The slot
    // itself moves on only when the countdown runs out.
    if (m_TurnCountdown > 0.0f) {
        m_Redraw = true;
        m_TurnCountdown -= CPlayfield::kStep;
        if (m_TurnCountdown <= 0.0f)
            ChangePowerup();
    }
    // Stands after the turn block, so a match made by ChangePowerup above loses its first step in
    // this same update. A match delay of 0 becomes one step and therefore drops at once.
    if (m_DropCountdown > 0.0f) {
        m_DropCountdown -= CPlayfield::kStep;
        if (m_DropCountdown <= 0.0f) {
            m_Redraw = true;
            // The capsule is spawned from this machine's sprite and slot, so it must come before
            // the group, this machine included, is destroyed.
            SpawnPowerup();
            DestroyAllLotteryBricksInSameGroup();
            CMascot::Instance()->AddAnimtionToQueue("Got All Rings On Level", true);
            CMascot::Instance()->PlayerReadyToLaunchBall();
        }
    }
}

// Answers eDamaged when the hit starts a turn and eNoDamage otherwise. It never answers that the
// brick was destroyed, so hitters alone cannot remove a machine.
unsigned int CBrickLottery::WasHitByHitter(CHitterOfBricks*, const CFPoint&)
{
    if (IsDestroyed())
        return eNoDamage;
    CLotteryList* list = GetLotteryList();
    // The turn countdown is tested so that a second hit during a turn is not queued and does not
    // restart it. The waiting test keeps a matched reel from rolling away before the drop.
    if (list && list->GetNumPowerups() != 0 && !m_WaitingForDrop && !(m_TurnCountdown > 0.0f)) {
        StartChangingPowerup();
        return eDamaged;
    }
    if (CBrickStyleSheetLottery* sheet = GetLotteryStyleSheet())
        PlayStyleSheetAudio(sheet->m_IndestructibleSoundIndex);
    return eNoDamage;
}

void CBrickLottery::StartChangingPowerup()
{
    m_Redraw = true;
    CBrickStyleSheetLottery* sheet = GetLotteryStyleSheet();
    if (!sheet)
        return;
    // Just arms the countdown. The old slot stays current during the turn, and UpdateBrick calls
    // ChangePowerup at the end of it.
    m_TurnCountdown = CountdownFor(sheet->m_ChangePowerupDelayForEffect);
    PlayStyleSheetAudio(sheet->m_ChangePowerupSoundIndex);
}

void CBrickLottery::ChangePowerup()
{
    m_Redraw = true;
    CLotteryList* list = GetLotteryList();
    const unsigned int length = list ? list->GetNumPowerups() : 0;
    // Wraps after the last entry: in a list of 3 the slots run 0, 1, 2, 0. A machine that is off
    // starts at the first entry.
    if (m_CurrentSlot == kStartOff || m_CurrentSlot == kRandom || m_CurrentSlot + 1 >= length)
        m_CurrentSlot = 0;
    else
        ++m_CurrentSlot;
    // The check is made only here, at the end of a turn, so the machine that finishes last is the
    // one that carries the drop countdown.
    if (AllLotteryBricksInGroupHaveSameValueNonZero())
        StartPowerupCountDown();
}

// Compares slot numbers, not power-up types: if entries 0 and 1 hold the same type, machines on
// slots 0 and 1 still do not match. A machine that is alone in its group matches as soon as it
// reaches an entry other than type 0.
bool CBrickLottery::AllLotteryBricksInGroupHaveSameValueNonZero()
{
    CLotteryList* list = GetLotteryList();
    const unsigned int length = list ? list->GetNumPowerups() : 0;
    if (length == 0 || m_CurrentSlot == kStartOff)
        return false;
    CArrayPOD<CBrickLottery*> group;
    GetGroup(&group);
    for (unsigned int i = 0; i < group.GetCount(); ++i) {
        const unsigned int slot = group[i]->m_CurrentSlot;
        // The range test comes first, so GetPowerup is asked for real slots only. It also rejects
        // a machine that is still off or not yet resolved, because both markers lie beyond the
        // list's end.
        if (slot >= length || list->GetPowerup(slot) == 0 || slot != m_CurrentSlot)
            return false;
    }
    return true;
}

void CBrickLottery::StartPowerupCountDown()
{
    m_Redraw = true;
    AllLotteryBricksInGroupPlayEffectAndWaitForPowerupToDrop();
    // Matters when a destroyed neighbour completes the match and this machine is still turning:
    // without it the turn would end later and move the slot off the matched power-up.
    m_TurnCountdown = 0.0f;
    if (CBrickStyleSheetLottery* sheet = GetLotteryStyleSheet()) {
        m_DropCountdown = CountdownFor(sheet->m_MatchMadeDelayForEffect);
        PlayStyleSheetAudio(sheet->m_MatchMadeSoundIndex);
    }
}

void CBrickLottery::AllLotteryBricksInGroupPlayEffectAndWaitForPowerupToDrop()
{
    CArrayPOD<CBrickLottery*> group;
    GetGroup(&group);
    CPlayfield* playfield = CPlayfield::Instance();
    for (unsigned int i = 0; i < group.GetCount(); ++i) {
        CBrickLottery* machine = group[i];
        CBrickStyleSheetLottery* sheet = machine->GetLotteryStyleSheet();
        // The effect is taken from each machine's own sheet, since machines of one group may use
        // different sheets with the same group name. A machine without an effect still has to
        // wait.
        if (CSequence* effect = sheet ? BrickSequenceAt(sheet->m_MatchMadeSequence) : nullptr)
            playfield->CreateExplosion(machine->m_pOwnerSprite, effect, 0.0f, 1.0f, 1.0f);
        // From here on hits no longer turn the machine and DoDestroy refuses, until
        // DestroyAllLotteryBricksInSameGroup clears the flag.
        machine->m_WaitingForDrop = true;
    }
}

// Runs on a machine that has just been destroyed and asks whether the rest now agree. With slots
// 0, 2 and 2, losing the machine on 0 leaves two on slot 2, and a countdown begins if entry 2
// holds a power-up.
void CBrickLottery::StartPowerupCountDownIfAllOtherLotteryBricksInGroupHaveSameValueNonZero()
{
    m_Redraw = true;
    CLotteryList* list = GetLotteryList();
    const unsigned int length = list ? list->GetNumPowerups() : 0;
    if (length == 0)
        return;
    CArrayPOD<CBrickLottery*> group;
    GetGroup(&group);
    CBrickLottery* last = nullptr;
    for (unsigned int i = 0; i < group.GetCount(); ++i) {
        CBrickLottery* other = group[i];
        if (other == this)
            continue;
        const unsigned int slot = other->m_CurrentSlot;
        // Each machine is compared with the one before it, which is enough for all of them to be
        // equal. The first has no predecessor and is checked for range and type alone.
        if (slot >= length || list->GetPowerup(slot) == 0 || (last && slot != last->m_CurrentSlot))
            return;
        last = other;
    }
    // Nothing is left of the group, so there is no machine to drop a power-up.
    if (!last)
        return;
    // The survivor was not the one hit, so it takes over this machine's player before running the
    // countdown; it later hands that player on to the whole group.
    last->SetHittingPlayer(GetHittingPlayer());
    last->StartPowerupCountDown();
}

void CBrickLottery::SpawnPowerup()
{
    m_Redraw = true;
    // A machine drops at most one power-up; the flag is set below even when no capsule could be
    // spawned.
    if (m_PowerupDropped)
        return;
    CLotteryList* list = GetLotteryList();
    const unsigned int type = list ? list->GetPowerup(m_CurrentSlot) : 0;
    // Type 0 would ask the playfield for a drawn capsule instead of the one shown.
    if (type != 0 && m_pOwnerSprite) {
        const CArrayPOD<unsigned int> noExclusions;
        CPlayfield::Instance()->SpawnPowerUp(m_pOwnerSprite, type, false, noExclusions);
    }
    m_PowerupDropped = true;
    if (CBrickStyleSheetLottery* sheet = GetLotteryStyleSheet())
        PlayStyleSheetAudio(sheet->m_DropPowerupSoundIndex);
}

void CBrickLottery::DestroyAllLotteryBricksInSameGroup()
{
    CArrayPOD<CBrickLottery*> group;
    GetGroup(&group);
    for (unsigned int i = 0; i < group.GetCount(); ++i) {
        // Must be cleared before the detonator, because DoDestroy refuses as long as a machine is
        // waiting.
        group[i]->m_WaitingForDrop = false;
        group[i]->SetHittingPlayer(GetHittingPlayer());
        group[i]->TriggerDetonator();
    }
}

void CBrickLottery::TriggerDetonator()
{
    // Set before Destroy so that DoDestroy can tell the group's own explosion from another kind of
    // destruction. Otherwise the first machine to go would find the others still matching and
    // start a second countdown.
    m_Detonated = true;
    if (IsDestroyed())
        return;
    CDestroyParams params(this, nullptr, false);
    Destroy(&params);
}

unsigned int CBrickLottery::DoDestroy(CDestroyParams* params)
{
    if (m_WaitingForDrop)
        return eRefused;
    const unsigned int result = CBrickBasicDestructible::DoDestroy(params);
    // The match check follows only a destruction that really happened and did not come from the
    // group's own explosion.
    if (result != eDestroyed || m_Detonated)
        return result;
    StartPowerupCountDownIfAllOtherLotteryBricksInGroupHaveSameValueNonZero();
    return result;
}

void CBrickLottery::UpdateCompositBackgroundFrame()
{
    CBrickStyleSheetLottery* sheet = GetLotteryStyleSheet();
    if (!sheet || !m_pReelPicture)
        return;
    CFrame* picture = m_pReelPicture;
    picture->RemoveAllDynamicProperties();
    // The blits below leave transparent parts alone, so without clearing, the last step's symbols
    // would show through.
    picture->Fill(CColor(0, 0, 0, 0));

    const int distance = sheet->m_DistanceBetweenPowerUpCenters;
    const float delay = sheet->m_ChangePowerupDelayForEffect;
    // A delay of 0 still gives a countdown of one step, so the delay is tested as well: that turn
    // shows no scrolling and the division below never has a zero divisor.
    const bool turning = m_TurnCountdown > 0.0f && delay > 0.0f;
    int s = 0;
    if (turning) {
        // t runs from 0 at the start of a turn to 1 at its end. With a delay of 0.5 and 0.25 left
        // it is 0.5; if easing gives 0.5 as well, a distance of 40 makes s 20.
        const float t = (delay - m_TurnCountdown) / delay;
        s = int(std::lround(EaseInOut(t, 0.2f, 0.2f) * float(distance)));
    }
    if (CFrame* primary = FirstFrameOf(sheet->m_PrimarySequence))
        picture->Blit(primary, 0, 0, &BlitTrans);
    // The strip moves up by the same s as the symbols, so the two roll as one.
    if (CFrame* strip = FirstFrameOf(sheet->m_FilmStripLayer))
        picture->Blit(strip, 0, -s, &BlitTrans);

    CFrame* blank = FirstFrameOf(sheet->m_BlankPowerUpLayer);
    const bool editing = IsLevelEditorActive();
    CLotteryList* list = GetLotteryList();
    const unsigned int length = list ? list->GetNumPowerups() : 0;
    // The symbol is left out in the level editor, where EditorDraw puts the start symbol over the
    // brick instead.
    if (!editing) {
        const unsigned int type = length != 0 ? list->GetPowerup(m_CurrentSlot) : 0;
        if (type != 0)
            DrawPowerUpSymbol(picture, type, 0, -s);
        else if (blank)
            picture->Blit(blank, 0, -s, &BlitTrans);
    }
    // The incoming symbol starts one distance below the current one and ends at 0: with a distance
    // of 40 and s at 30 the two lie at 10 and -30. The choice of the next slot has to follow the
    // rule in ChangePowerup, or the reel would jump when the turn ends.
    if (turning && !editing && length != 0) {
        unsigned int next = kRandom;
        if (m_CurrentSlot == kStartOff)
            next = 0;
        else if (m_CurrentSlot != kRandom)
            next = m_CurrentSlot + 1 >= length ? 0 : m_CurrentSlot + 1;
        const unsigned int type = next == kRandom ? 0 : list->GetPowerup(next);
        if (type != 0)
            DrawPowerUpSymbol(picture, type, 0, distance - s);
        else if (blank)
            picture->Blit(blank, 0, distance - s, &BlitTrans);
    }
    if (CSpriteLayer* layer = FirstLayer(m_pOwnerSprite))
        layer->SetOverrideFrame(layer->GetTransformedFrame(picture));
}

void CBrickLottery::Draw(CSpriteAIDrawParams* params)
{
    if (m_Redraw) {
        UpdateCompositBackgroundFrame();
        // Cleared after painting; during a turn UpdateBrick sets it again on each step, so an idle
        // reel is not repainted.
        m_Redraw = false;
    } else if (CSpriteLayer* layer = FirstLayer(m_pOwnerSprite)) {
        // The picture's content is unchanged, but the layer's transformed version of it is still
        // fetched anew for each draw.
        if (m_pReelPicture)
            layer->SetOverrideFrame(layer->GetTransformedFrame(m_pReelPicture));
    }
    CBrickBasicDestructible::Draw(params);
}

void CBrickLottery::EditorDraw(CBrickBaseEditorDrawParams* params)
{
    CBrickBasicDestructible::EditorDraw(params);
    CLotteryList* list = GetLotteryList();
    const unsigned int length = list ? list->GetNumPowerups() : 0;
    if (!params || length == 0)
        return;
    const unsigned int start = GetLotteryListStartIndex0Based();
    // The system clock picks the slot, so machines with the same list cycle in step. With 3
    // entries, 1700 ms gives 3 and then slot 0. The level's own random start is not drawn here.
    const unsigned int slot = start == kRandom ? (GetSystemTickCount() / 500) % length : start;
    const unsigned int type = list->GetPowerup(slot);
    CLayeredSprite* sprite = params->m_pSprite ? params->m_pSprite : m_pOwnerSprite;
    if (type != 0) {
        if (params->m_pFrame && sprite)
            DrawPowerUpSymbol(params->m_pFrame, type, sprite->m_DrawnPosition.x, sprite->m_DrawnPosition.y);
        return;
    }
    CBrickStyleSheetLottery* sheet = GetLotteryStyleSheet();
    if (CFrame* blank = sheet && m_pReelPicture ? FirstFrameOf(sheet->m_BlankPowerUpLayer) : nullptr)
        m_pReelPicture->Blit(blank, 0, 0, &BlitTrans);
}

// ======================================================================================
// The property page's part
// ======================================================================================

void CBrickLottery::NewCustomEditor(CObjectEditor* editor)
{
    CBrickBasicDestructible::NewCustomEditor(editor);
    if (editor)
        editor->AddCustomEditor(new CBrickLotteryEditor);
}

void CBrickLotteryEditor::Attatch(CJWindow* pane, CJWindow* after, CObject* object, CObject*)
{
    // Stored before the pane is tested, so the brick is known even when no controls are made. An
    // object of another class gives null, and the button then does nothing.
    m_pBrick = dynamic_cast<CBrickLottery*>(object);
    if (!pane)
        return;
    m_pLabel = new CJStatic(pane, s_PowerUpsLabel);
    if (after)
        pane->AddChild(m_pLabel, eWinPosBelow, after, kDefaultSpacing, kDefaultSpacing, 0);
    else
        pane->AddChild(m_pLabel, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    // Stretches the label to the right margin: a client width of 300, a left edge of 10 and a
    // margin of 5 give 285. A negative margin counts as 0, and a pane that is too narrow gives a
    // width of 0.
    m_pLabel->SetWidth(
        std::max(pane->GetClientWidth() - m_pLabel->GetPos().left - std::max(pane->GetEdgeMargin(), 0), 0));
    m_pEditButton = new CJButton(pane, s_EditListButton, nullptr);
    pane->AddChild(m_pEditButton, eWinPosBelowPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
}

bool CBrickLotteryEditor::ParentNotify(CJWindow* child, unsigned int message)
{
    // Answering false leaves messages of other controls, and other messages of this button, to the
    // rest of the page.
    if (message != eNotifyActivated || !child || child != m_pEditButton || !m_pBrick)
        return false;
    // The list is fetched at the click, not in Attatch, so a group name edited in the meantime is
    // taken into account.
    m_pSelectedList = m_pBrick->GetLotteryList();
    CLevelEditorHooks::Instance().SelectInObjectEditor(m_pSelectedList, CPlayfield::Instance()->GetBrickLayout());
    return true;
}
