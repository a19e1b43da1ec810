// Rings: the coin brick, its style sheet with the ring bookkeeping and the all-rings bonus, the
// ring-master screen and the completeness tests.
#include "game/bricks/BrickCoin.h"

#include "app/GameBase.h"
#include "game/bricks/BrickDestructible.h"
#include "game/core/BallAI.h"
#include "game/core/BrickLayout.h"
#include "game/core/CommandQueue.h"
#include "game/core/ExperiencePoints.h"
#include "game/core/FrameSelectors.h"
#include "game/core/GameType.h"
#include "game/core/GameWindows.h"
#include "game/core/LayeredSprite.h"
#include "game/core/Mascot.h"
#include "game/core/ParticleGenerators.h"
#include "game/core/Playfield.h"
#include "game/core/PowerUps.h"
#include "game/core/RivOZodeze.h"
#include "game/core/RoundSet.h"
#include "game/progress/Achievements.h"
#include "game/progress/Quests.h"
#include "game/progress/Stats.h"
#include "game/progress/Tutorials.h"
#include "game/progress/UILayout.h"
#include "game/script/BrickPlugInKinds.h"
#include "image/SequenceList.h"
#include "layout/FrameOverlayOptions.h"
#include "layout/TextSubstitution.h"
#include "object/PropertyDeclaration.h"
#include "runtime/File.h"
#include "runtime/LevelEditorState.h"
#include "runtime/LocalizedText.h"
#include "sound/Audio.h"

// Takes a ring from the start of a level to its reward. InitializeBrick draws a ring number from
// the level layout or swaps the coin to the silver style sheet, and the first hit passes the coin
// to GiveCoin on its sheet. GiveCoin writes the find to the player's statistics, and the count of
// found rings before and after that write decides whether the ring-master check runs and whether
// the level bonus is paid. The completeness tests at the end work from recorded finds, so the find
// has to be recorded before they are asked. PrepareRingMasterCheck belongs before play, as it does
// the reading those tests would otherwise cause.
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetCoin, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickCoin, 0.0f)

namespace {

CTranslatedJString s_CoinFriendlyName("Coin");

// How long the all-rings message is asked to stay up, in seconds.
constexpr float kAllCoinsMessageSeconds = 4.0f;

// Looks a frame layout up by name. A missing one gives null instead of indexing the list with
// NotFound, so the caller passes the null on to the slide screen.
CFrameOverlayOptions* Layout(const char* name)
{
    const unsigned int index = FrameOverlayOptionsList.Find(name);
    return index == CVirtualArray::NotFound ? nullptr : FrameOverlayOptionsList.GetObject(index);
}

// Turns a count into plain digits for the text placeholders, so 25 becomes "25" with no grouping
// or padding.
CJString Decimal(unsigned int value)
{
    CJString text;
    text.Format("%u", value);
    return text;
}

}  // namespace

// ======================================================================================
// The style sheet
// ======================================================================================

void CBrickStyleSheetCoin::AddProperties()
{
    using C = CBrickStyleSheetCoin;
    using L = CFirstItemWhenMissingListProperty;
    // A ring is smaller than a brick but sits on a larger grid cell.
    static const CPolygon2D s_Collision = MakeCenteredRectangle(12.0f, 11.0f);
    static const CPolygon2D s_Grid = MakeCenteredRectangle(21.0f, 20.0f);
    // The polygons are handed over by address, which is why both are function statics: locals
    // would be gone once this function returns.
    SetDefaultPolygons(SGetClassInfo(), &s_Collision, &s_Grid);
    auto d = Declare<C>();
    d.List<L>("Primary Sequence", &C::m_PrimarySequence, &DefaultSequenceList);
    d.List<L>("Pickup Sound", &C::m_PickupSound, CAudioArray::Instance());
    d.List<L>("Pickup Seq", &C::m_PickupSeq, &DefaultSequenceList).Default("!None");
    d.List<L>("Pickup Particle Gen", &C::m_PickupParticleGen, &ParticleGeneratorInfoList);
    d.Bool("Is Gold", &C::m_IsGold).Default(true);
    // GiveCoin records rings 1 to 5 only, so a value above 5 asks for more rings than it can
    // record. With a lower value such as 3 the bonus comes at the third ring, while the
    // ring-master check still waits for the fifth.
    d.Uint("Got All On Level/Coins Per Level", &C::m_CoinsPerLevel).Units("Coins").Default(5);
    d.Uint("Got All On Level/Got All Coins Bonus Coins", &C::m_GotAllCoinsBonusCoins).Units("Coins").Default(5);
    d.Float("Got All On Level/Time Between Bonus Coin Count Up", &C::m_TimeBetweenBonusCoinCountUp)
        .Units("Seconds")
        .Default(1.0f);
    d.List<L>("Got All On Level/Bonus Count Up Sound", &C::m_BonusCountUpSound, CAudioArray::Instance());
    d.Uint("Got All On Level/Got All Coins Bonus Points", &C::m_GotAllCoinsBonusPoints).Units("Points").Default(5000);
    d.String("Got All On Level/Got All Coins On Level Message 1", &C::m_GotAllCoinsMessage1)
        .Default("All Rings Collected");
    d.String("Got All On Level/Got All Coins On Level Message 2", &C::m_GotAllCoinsMessage2)
        .Default("%d[BonusAmount] bonus rings awarded");
    d.List<L>("Got All On Level/Got All Coins On Level Sound", &C::m_GotAllCoinsSound, CAudioArray::Instance());
    d.List<L>("Got All On Level/Got All Coins On Level Tutorial", &C::m_GotAllCoinsTutorial,
              CTutorialArray::Instance());
    d.Uint("Extra Life/Coins Needed For Extra Life", &C::m_CoinsNeededForExtraLife).Units("Coins").Default(25);
    d.String("Extra Life/Extra Life Message 1", &C::m_ExtraLifeMessage1).Default("Ion Sphere");
    d.String("Extra Life/Extra Life Message 2", &C::m_ExtraLifeMessage2)
        .Default("%d[Quantity] Rings Redeemed for Additional Ion Sphere");
    d.List<L>("Extra Life/Extra Life Sound", &C::m_ExtraLifeSound, CAudioArray::Instance());
    d.List<L>("Extra Life/Earned Extra Life Tutorial", &C::m_EarnedExtraLifeTutorial, CTutorialArray::Instance());
    d.Float("Extra Life/Time Between Redeem Coins Count Down", &C::m_TimeBetweenRedeemCoinsCountDown)
        .Units("Seconds")
        .Default(1.0f);
    d.List<L>("Extra Life/Redeem Coins Count Down Sound", &C::m_RedeemCoinsCountDownSound, CAudioArray::Instance());
    d.List<L>("Extra Life/Received Extra Life Sound", &C::m_ReceivedExtraLifeSound, CAudioArray::Instance());
}

CBrickStyleSheetCoin::CBrickStyleSheetCoin() { InitProperties(); }
CBrickStyleSheetCoin::~CBrickStyleSheetCoin() { FreeProperties(); }
CClassInfo* CBrickStyleSheetCoin::GetBrickClass() const { return CBrickCoin::SGetClassInfo(); }

// Both the on-screen message and the floating power-up text use this string. With 5 bonus coins
// every "%d[BonusAmount]" becomes "5"; a text without the placeholder, such as the default, comes
// out unchanged.
CJString CBrickStyleSheetCoin::GetAllCoinsMessage() const
{
    CJString text = m_GotAllCoinsMessage1.GetLocalString();
    text.ReplaceAllStrings("%d[BonusAmount]", Decimal(m_GotAllCoinsBonusCoins).GetCharPtr());
    return text;
}

// Does the bookkeeping in a fixed order: experience and game counters, then the recorded find,
// then the checks that depend on the new total. Each early return leaves all of these untouched,
// and the caller still plays the pickup effects and destroys the coin.
void CBrickStyleSheetCoin::GiveCoin(const CFPoint& position, CHitterOfBricks* hitter, CBrickCoin* coin)
{
    CPlayfield* playfield = CPlayfield::Instance();
    if (!m_IsGold || playfield->GetAMenuLevelIsPlaying())
        return;
    // A coin that never took a ring number (a style sheet missing from the data kept it from
    // turning silver) is no ring of the level: the statistics keep rings 1 to 5 only.
    if (!coin || coin->m_GoldRingNumber == 0 || coin->m_GoldRingNumber > kRingsPerLevel)
        return;
    CBrickLayout* level = playfield->GetBrickLayout();
    if (!level)
        return;

    // Experience is withheld in one case only: the level was edited and its rings have not been
    // tested yet. The counters below and the recorded find are not affected by this test.
    if (!(level->m_HasBeenEditedInOrbalithQuenzara && !level->GetHasLevelBeenTestedForRings())) {
        if (playfield->m_pRoundExperience)
            ++playfield->m_pRoundExperience->m_RingsCollected;
        CInfo::AddToExperiencePoints(1);
    }
    CGameStats* game = CStats::Instance()->GetCurrentGameStats();
    ++game->m_CoinsCollected;
    ++game->m_GoldRingsCollectedThisLevelThisTime;
    TotalRings.StartHighlight();

    // The count is read on both sides of SetWasCoinFound so that the step to the fifth ring can be
    // told from a level that was already complete. Reading it only afterwards would lose that
    // difference.
    const unsigned int before = playfield->GetCoinsCollectedOnThisRound();
    // The find is keyed by round index, ring number and the level's saved CRC. InitializeBrick
    // asks with the same three values, so a change to the key here must be made there too, or
    // found rings would come back as gold.
    CInfo::SetWasCoinFound(playfield->m_RoundIndex, coin->m_GoldRingNumber, true, level->m_CRCWhenSaved);
    const unsigned int after = playfield->GetCoinsCollectedOnThisRound();

    // Reaching the needed count also proves that the level's rings can be collected. The whole
    // background is redrawn only when the layout answers true.
    if (after >= m_CoinsPerLevel && level->SetLevelsRingsHaveBeenTested(after))
        CPlayfield::GetServices()->InvalidateWholeBackground();
    // True only on the crossing: the fifth ring gives before 4 and after 5 and runs the check,
    // while before 5 and after 5 does not. This keeps the test of the whole level set out of
    // ordinary pickups.
    if (before < kRingsPerLevel && after >= kRingsPerLevel)
        DisplayRingMasterScreenIfAllRingsHaveBeenCollected();
    RingsOnLevel.StartHighlight();
    CCommandQueue::Instance()->ExecuteAllNow();
    AwardBonusForCollectingAllCoinsOnLevel(position, hitter);
}

// Reads the round's count again, so it must run after the find is recorded. It compares for
// equality: with 3 coins per level the third ring pays, and the fourth and fifth, at counts 4 and
// 5, do not pay again.
void CBrickStyleSheetCoin::AwardBonusForCollectingAllCoinsOnLevel(const CFPoint& position, CHitterOfBricks* hitter)
{
    CPlayfield* playfield = CPlayfield::Instance();
    if (playfield->GetCoinsCollectedOnThisRound() != m_CoinsPerLevel)
        return;
    CMascot::Instance()->AddAnimtionToQueue("Got All Rings On Level", true);
    CMascot::Instance()->PlayerReadyToLaunchBall();

    const CJString text = GetAllCoinsMessage();
    CRivOZodeze::Instance()->Set(&text, CRivOZodeze::eMedium, kAllCoinsMessageSeconds, false);
    CLayeredSprite::PlayAudio(m_GotAllCoinsSound);
    // GiveCoin has already returned on a menu level, so this test matters only to a direct caller.
    if (!playfield->GetAMenuLevelIsPlaying())
        CTutorial::Display(m_GotAllCoinsTutorial, false);
    // The points go to the player whose hitter took the ring. Without a hitter they are still
    // added, but under no particular player.
    playfield->AddToScore(hitter ? hitter->GetPlayerIndex() : CPlayfield::kNoParticularPlayer,
                          int(m_GotAllCoinsBonusPoints));

    CAchievementWorkVariables::Instance().AllCoinsOnLevelCollected();
    CPrintPowerUpTextAI::SpawnPowerUpText(position, text);
    if (playfield->m_pRoundExperience)
        playfield->m_pRoundExperience->m_AllRingsThisPlay = true;
}

// A trophy set asks for the rings of both quests, not just those of the active set; any other set
// is judged alone. Nothing happens when the answer is no.
void CBrickStyleSheetCoin::DisplayRingMasterScreenIfAllRingsHaveBeenCollected()
{
    if (CPlayfield::GetServices()->IsTrophySetActive()) {
        if (GetHaveAllRingsHaveBeenCollectedInBothQuests())
            DisplayRingMasterScreen(true);
    } else if (GetHaveAllRingsHaveBeenCollected()) {
        DisplayRingMasterScreen(false);
    }
}

void CBrickStyleSheetCoin::DisplayRingMasterScreen(bool bothQuests)
{
    // The screen stops the play while it shows, and it is rare: its picture, layout and fanfare
    // are read now, as a load of their own, not kept in memory for every round that holds a ring.
    CFileBuf::LoadOrderLogBeginLoadSession("RingMasterScreen");
    CPlayfieldServices* services = CPlayfield::GetServices();
    // The pause menu is opened first so that play is halted behind the screen. The parent window
    // may be null when no game object exists, and no window is opened if the menu cannot be
    // created.
    if (CJWindow* menu = CGameWindows::Instance().CreatePauseMenu(pTheGame ? pTheGame->GetRootJWindow() : nullptr))
        services->OpenWindow(menu, false);
    services->PlayAudio("Completed Ring Game.wav");

    CTextSubstitutionList substitutions;
    CPlayfield::Instance()->FillTextSubstitutionListForCompletedGameScreen(&substitutions);
    const bool trophySet = services->IsTrophySetActive();
    const char* screen = "Completed Ring Generic";
    if (trophySet) {
        CAchievementHistory::SetHasBeenEarnedByFileName("Ring Trophy");
        // A reference into the current player's record, so the assignment below updates the stored
        // statistics and not just the text of this screen.
        CWinStats& win = CStats::Instance()->GetCurrentPlayer()->m_RingMasterWinStats;
        if (bothQuests) {
            // The calculated statistics belong to this function: they are copied into the player's
            // record and then deleted. This must come before the substitutions are filled from
            // win, or the screen would show the earlier figures. When bothQuests is false the
            // stored figures are shown as they are.
            CWinStats* fresh = CWinStats::CalculateRingMasterWinStats();
            win = *fresh;
            delete fresh;
        }
        AddTextSubstitutionForAllProperties(&substitutions, &win);
        screen = "Completed Ring Game";
    } else {
        // Without an active set the screen still opens, with an empty pack name and a total of 0.
        CRoundSet* set = CRoundSet::Active();
        substitutions.AddSubstitution("%s[roundPack]", set ? set->GetName() : CJString());
        substitutions.AddSubstitution("%s[TotalRings]", Decimal(set ? set->GetTotalRings() : 0));
    }
    // The slide waits at least its minimum time (a key or a click ends the wait); a trophy set's
    // screen stays in the game buffer behind what is drawn next.
    services->ShowSlideScreen(screen, Layout(screen), &substitutions, trophySet);
    services->InvalidateWholeBackground();
    // Closes the load session opened at the top; a return added in between would have to close it
    // as well.
    CFileBuf::LoadOrderLogEndSession();
}

// ======================================================================================
// The coin
// ======================================================================================

void CBrickCoin::AddProperties() {}

CBrickCoin::CBrickCoin() { InitProperties(); }
CBrickCoin::~CBrickCoin() { FreeProperties(); }
CJString CBrickCoin::GetFriendlyName() { return s_CoinFriendlyName; }
// Must name the sheet class that GetCoinStyleSheet casts to, just as the sheet's GetBrickClass
// names this brick.
CClassInfo* CBrickCoin::GetClassInfoForStyleSheet() const { return CBrickStyleSheetCoin::SGetClassInfo(); }

CBrickStyleSheetCoin* CBrickCoin::GetCoinStyleSheet() const
{
    return TemplateSafeCast<CBrickStyleSheetCoin>(GetBaseStyleSheet());
}

// Asks the sheet in use now, so the answer can change after the swap to silver. A coin without a
// coin sheet is not gold.
bool CBrickCoin::IsGold() const
{
    const CBrickStyleSheetCoin* sheet = GetCoinStyleSheet();
    return sheet && sheet->m_IsGold;
}

// Settles whether the coin is a ring before its picture is added. In the level editor the whole
// choice is skipped, so coins keep the sheet they were given and ring number 0.
void CBrickCoin::InitializeBrick()
{
    m_Collected = false;
    m_GoldRingNumber = 0;
    if (!IsLevelEditorActive() && IsGold()) {
        // A gold coin that carries one of these change plug-ins turns silver without drawing a
        // number, so it does not use up one of the level's five rings.
        bool silver = HasPlugIn(CBrickPlugInChangeBrick::SGetClassInfo()) ||
                      HasPlugIn(CBrickPlugInChangeSelfAfterDelay::SGetClassInfo());
        if (!silver) {
            CPlayfield* playfield = CPlayfield::Instance();
            CBrickLayout* level = playfield->GetBrickLayout();
            // The number is drawn before the other tests, so a ring already found, or one switched
            // off by the game type, still uses its number and the coins after it keep theirs. The
            // sixth gold coin draws 6 and turns silver.
            m_GoldRingNumber = level ? level->GetNextGoldCoinIDAndIncrement() : 0;
            const CGameType* type = CGameType::Active();
            // The order of the tests matters: without a level the number is 0, which ends the
            // expression before level is dereferenced in the last test.
            silver = (type && type->m_DisableGoldRings) || m_GoldRingNumber == 0 ||
                     m_GoldRingNumber > CBrickStyleSheetCoin::kRingsPerLevel ||
                     CInfo::GetWasCoinFound(playfield->m_RoundIndex, m_GoldRingNumber, level->m_CRCWhenSaved);
        }
        if (silver) {
            const unsigned int index = CBrickStyleSheetArray::Instance()->Find("CoinSilver");
            // If the silver sheet is not in the data the coin keeps its gold sheet; GiveCoin then
            // still turns away numbers 0 and above 5.
            if (index != CVirtualArray::NotFound)
                UseThisStyleSheet(index);
        }
    }
    // The sheet is fetched again here because the swap above may have replaced it; a sheet kept
    // from before would show the gold sequence on a silver ring.
    if (const CBrickStyleSheetCoin* sheet = GetCoinStyleSheet())
        AddRandomlyStartedLayer(m_pOwnerSprite, sheet->m_PrimarySequence);
}

// Tolerates a brick without a sprite or a layer, which is the state when InitializeBrick found no
// coin sheet or no sprite.
void CBrickCoin::UpdateBrick()
{
    if (CSpriteLayer* layer = m_pOwnerSprite ? m_pOwnerSprite->GetLayer(0) : nullptr)
        layer->AdvanceFrameLooped();
}

// Pays first and destroys last, because the reward and the effects take their position from the
// sprite. The contact point is not used.
unsigned int CBrickCoin::WasHitByHitter(CHitterOfBricks* hitter, const CFPoint&)
{
    // A second hit on the same coin ends here, so one ring cannot be paid twice once it is marked
    // collected.
    if (m_Collected)
        return eNoDamage;
    CBrickStyleSheetCoin* sheet = GetCoinStyleSheet();
    CLayeredSprite* sprite = m_pOwnerSprite;
    if (sheet && sprite) {
        sheet->GiveCoin(sprite->m_Position, hitter, this);
        sprite->PlayAudio(sheet->m_PickupSound);
        CPlayfield* playfield = CPlayfield::Instance();
        if (CSequence* pickup = BrickSequenceAt(sheet->m_PickupSeq))
            playfield->CreateExplosion(sprite, pickup, 0.0f, 1.0f, 1.0f);
        // Index 0 means no particles, and the upper bound is tested before the list is read. The
        // sparks get no tint of their own and full scale.
        if (sheet->m_PickupParticleGen != 0 && sheet->m_PickupParticleGen < ParticleGeneratorInfoList.GetNumItems())
            if (CParticleGeneratorInfo* sparks = ParticleGeneratorInfoList.GetObject(sheet->m_PickupParticleGen))
                playfield->SpawnBrickSparks(sprite, sparks, nullptr, sheet, 1.0f, 1.0f);
    }
    // Must be set before Destroy, since DoDestroy refuses as long as it is false. It is set even
    // without a sheet or sprite, so such a coin is removed too, without a reward.
    m_Collected = true;
    CDestroyParams params(hitter, nullptr, false);
    Destroy(&params);
    return eDestroy;
}

// ======================================================================================
// Completeness
// ======================================================================================

bool GetHaveAllRingsHaveBeenCollected()
{
    CRoundSet* set = CRoundSet::Active();
    if (!set)
        return false;
    const unsigned int levels = set->GetNumRounds();
    const CPlayerStatsForRoundSet* record = CStats::Instance()->GetCurrentPlayerStats();
    if (!record || levels == 0)
        return false;
    for (unsigned int round = 0; round < levels; ++round) {
        if (record->GetFoundAllRings(round))
            continue;
        // Only a first level without rings may go unfound; its level is read only then.
        if (round != 0)
            return false;
        // The copy already in memory is preferred; GetRound is the fallback when there is none.
        const CBrickLayout* first = set->GetRoundIfLoaded(0);
        if (!first)
            first = set->GetRound(0);
        if (!CRoundSet::SaysItHoldsNoRings(first))
            return false;
    }
    return true;
}

// Quests missing from the data are skipped, so with one of the two present that one decides alone.
// The flag stops an empty search from counting as complete.
bool GetHaveAllRingsHaveBeenCollectedInBothQuests()
{
    CQuestArray& quests = CQuestArray::Instance();
    bool anyQuest = false;
    for (const char* name : {"Orbalith Quenzara", "Radezaz 2"}) {
        const unsigned int index = quests.Find(name);
        if (index == CVirtualArray::NotFound)
            continue;
        anyQuest = true;
        if (!GetHaveAllRingsHaveBeenCollectedInQuest(index))
            return false;
    }
    return anyQuest;
}

void PrepareRingMasterCheck()
{
    // The screen's texts count the rings of the quests too, whichever set plays.
    if (CRoundSet* set = CRoundSet::Active(); set && set->GetNumRounds() != 0)
        set->GetRound(0);
    CQuestArray& quests = CQuestArray::Instance();
    // The same two names as in GetHaveAllRingsHaveBeenCollectedInBothQuests; the lists have to
    // stay alike, or the check would need summaries that were not prepared here.
    for (const char* name : {"Orbalith Quenzara", "Radezaz 2"}) {
        const unsigned int index = quests.Find(name);
        const CQuest* quest = index == CVirtualArray::NotFound ? nullptr : quests.GetObject(index);
        // The quest pointer is tested in the loop condition, so a missing quest simply gives no
        // passes. The returned summary is dropped: the call is made to fill the cache.
        for (unsigned int i = 0; quest && i < quest->GetNumPlanets(); ++i)
            if (const CPlanetInfo* planet = quest->GetPlanet(i))
                CRoundSetInfoCache::Instance()->GetInfoForRoundSet(planet->m_RoundSetIndex);
    }
}
