// The experience points of one play of a level and their count on the rank screen.
#include "game/core/ExperiencePoints.h"

#include <algorithm>

#include "game/core/CommandQueue.h"
#include "game/core/GameWindows.h"
#include "game/core/Playfield.h"
#include "game/core/RoundSet.h"
#include "game/progress/Quests.h"
#include "game/progress/Ranks.h"
#include "game/progress/Stats.h"
#include "gui/JWindow.h"
#include "layout/FrameOverlayImageOverlays.h"
#include "layout/FrameOverlayOptions.h"
#include "layout/TextSubstitution.h"
#include "runtime/Command.h"
#include "sound/Audio.h"

namespace {

// Works out the points one play of a level earned and counts them onto the player one at a time.
// CalculateXpForThisPlay sets the total, which has to happen before the countdown in Update runs
// out and BeginDisplay takes back the rings and opens the rank screen. Queued commands then call
// TryToVisualyAwardOneOfTheEarnedXp, which reaches the record through the playfield and queues its
// own successor while points remain. The count, the texts and the destructor all work out what is
// still owed from m_TotalXp and m_AwardedSoFar.
void QueueCountStep(float delaySeconds)
{
    CCommandQueue::Instance()->Add(new CFunctionCommand(&TryToVisualyAwardOneOfTheEarnedXp), delaySeconds, 1);
}

}  // namespace

// The command carries no pointer to a record but looks up the one on display at each step. A step
// that finds none awards nothing and queues no successor, which ends the chain.
void TryToVisualyAwardOneOfTheEarnedXp()
{
    CExperiencePointsForLevel* shown = CPlayfield::Instance()->m_pExperienceOnDisplay;
    if (shown && shown->VisualyAwardOneOfTheEarnedXp())
        QueueCountStep(CRanks::Instance()->m_TimeBetweenPointsCounted);
}

// Settles what the display did not count. Take a total of 57, 7 of it rings: deleted before the
// display, the record adds 50, because the rings are already with the player; deleted after the
// rings were taken back and 20 points counted, it adds 37. A play that was never totalled has a
// total of 0, so it adds nothing and its rings stay credited.
CExperiencePointsForLevel::~CExperiencePointsForLevel()
{
    // Rings credited during play and not taken back for a count are the player's already.
    const unsigned int uncounted = m_TotalXp - std::min(m_TotalXp, m_AwardedSoFar);
    // The minimum keeps the unsigned subtraction below from wrapping when more rings were
    // collected than points are uncounted.
    const unsigned int credited = m_RingsTakenBack ? 0 : std::min(uncounted, m_RingsCollected);
    if (uncounted > credited)
        CInfo::AddToExperiencePoints(int(uncounted - credited));
}

// The constructor relies on this for every initial value, since the fields have no initialisers of
// their own; a new field must be cleared here too.
void CExperiencePointsForLevel::Zero()
{
    m_RoundCompleted = false;
    m_CompletedBefore = false;
    m_CompletionXp = 0;
    m_AllRingsThisPlay = false;
    m_AllRingsBefore = false;
    m_RingBonusXp = 0;
    m_RingsCollected = 0;
    m_TotalXp = 0;
    m_AwardedSoFar = 0;
    m_pDisplayWindow = nullptr;
    m_BeginCountdown = 0.0f;
    m_RingsTakenBack = false;
}

// Has to run before this play's results reach the player's records. Afterwards a first completion
// would look like a repeat, and CalculateXpForThisPlay would withhold the bonuses.
void CExperiencePointsForLevel::SetPreviousTimeData(unsigned int round)
{
    m_CompletedBefore = CInfo::GetWasRoundCompleted(round);
    m_AllRingsBefore = CStats::Instance()->GetCurrentPlayerStats()->GetMostRingsFound(round) > 4;
}

// Bonuses are paid only the first time, rings on every play. If the ranks give 50 for completion
// and 25 for all rings, a first perfect play with 7 rings totals 82, and repeating it totals 7.
void CExperiencePointsForLevel::CalculateXpForThisPlay()
{
    const CRanks* ranks = CRanks::Instance();
    m_CompletionXp = m_RoundCompleted && !m_CompletedBefore ? ranks->m_XpForCompletingLevel : 0;
    m_RingBonusXp = m_AllRingsThisPlay && !m_AllRingsBefore ? ranks->m_XpForGettingRings : 0;
    m_TotalXp = m_RingBonusXp + m_CompletionXp + m_RingsCollected;
    // A new total starts a new count, so a second call forgets the points already counted.
    m_AwardedSoFar = 0;
}

// Update treats only a positive value as a running countdown. With steps of 0.02 s, the display
// begins in the third Update.
void CExperiencePointsForLevel::StartCountdownToBeginDisplay() { m_BeginCountdown = 0.05f; }

void CExperiencePointsForLevel::Update(float seconds)
{
    // Zero or less means idle, so one countdown begins the display only once.
    if (m_BeginCountdown <= 0.0f)
        return;
    m_BeginCountdown -= seconds;
    // BeginDisplay can delete this record, so it stays the last statement and no member is touched
    // after it.
    if (m_BeginCountdown <= 0.0f)
        BeginDisplay();
}

void CExperiencePointsForLevel::BeginDisplay()
{
    QueueCountStep(CRanks::Instance()->m_TimeBeforeCountingBegins);
    CPlayfield* playfield = CPlayfield::Instance();
    playfield->ResetForEndOfLevelWindows();
    CPlayfieldServices* services = CPlayfield::GetServices();
    services->FadeScreen(true, 0.25f, 5.0f, true);
    services->FadeScreen(false, 0.25f, 0.0f, false);
    // Written while the fade holds the game: the step does not wait for the disk.
    CStats::Instance()->SaveBehindFade();
    // Capped at the largest int so that the conversion and the negation stay in range. A player
    // who had 100 points and found 7 rings drops from 107 back to 100, and the count then adds the
    // full total.
    CInfo::AddToExperiencePoints(-int(std::min(m_RingsCollected, 0x7FFFFFFFu)));
    // Goes together with the subtraction above: without it the destructor would still treat the
    // rings as credited and leave the player short.
    m_RingsTakenBack = true;

    // The window remembers the player's points now, before the count, as its starting rank.
    CJWindow* window = CGameWindows::Instance().CreateRankScreen();
    if (services->OpenWindow(window, false)) {
        m_pDisplayWindow = window;
        return;
    }
    // No rank screen: the display ends as a closed rank screen ends it, which deletes this
    // record (crediting the whole total).
    if (playfield->m_pExperienceOnDisplay == this)
        playfield->CloseRankScreen();
}

void CExperiencePointsForLevel::AwardOneOfTheEarnedXp()
{
    // The limit makes surplus calls harmless: the player never gets more than the total.
    if (m_AwardedSoFar < m_TotalXp) {
        ++m_AwardedSoFar;
        CInfo::AddToExperiencePoints(1);
    }
}

// Answers false on the last point too, so no empty step is queued after it: a total of 3 answers
// true, true, false.
bool CExperiencePointsForLevel::VisualyAwardOneOfTheEarnedXp()
{
    if (m_AwardedSoFar >= m_TotalXp)
        return false;
    AwardOneOfTheEarnedXp();
    const unsigned int sound = CRanks::Instance()->m_PointCountedSound;
    // Zero stands for no sound; the point is counted all the same.
    if (sound != 0)
        CAudioArray::Instance()->Play(sound, CAudioPlayProperties());
    return m_AwardedSoFar < m_TotalXp;
}

void CExperiencePointsForLevel::AboutToEndDisplay()
{
    CPlayfieldServices* services = CPlayfield::GetServices();
    services->FadeScreen(true, 0.25f, 5.0f, true);
    services->FadeScreen(false, 0.25f, 0.0f, false);
    // The toolkit's deletion: at once, or at the end of an input dispatch still on the stack
    // (the rank screen's own "Stop" ends the display).
    if (m_pDisplayWindow)
        m_pDisplayWindow->Destroy();
    // Cleared so that a second call does not destroy the window again and Draw stops treating it
    // as open.
    m_pDisplayWindow = nullptr;
}

// Rank and points are read from the player at each call, so the texts follow the count and the
// rank can rise while it runs. With 120 points and the next rank at 150, 30 are still needed.
void CExperiencePointsForLevel::AddXpAndRankStatsToSubstitutionList(CTextSubstitutionList* list) const
{
    const CRanks* ranks = CRanks::Instance();
    const unsigned int xp = CInfo::GetExperiencePoints();
    const unsigned int rankIndex = ranks->GetRankIndexExperiencePoints(xp);
    const CRank* rank = ranks->GetRankByIndex(rankIndex);
    const CRank* next = ranks->GetNextRankForExperiencePoints(xp);
    list->AddSubstitution("%s[PlayerName]", CInfo::GetPlayerName());
    list->AddSubstitution("%d[RankNumber]", int(rankIndex + 1));
    list->AddSubstitution("%s[RankName]", rank ? rank->m_Name.GetLocalString() : CJString());
    list->AddSubstitution("%d[TotalGoldRingsEverCollected]", int(xp));
    if (next)
        list->AddSubstitution("%d[GoldRingsNeededForNextRank]", int(next->m_ExperiencePoints - xp));
    else
        list->AddSubstitution("%d[GoldRingsNeededForNextRank]", FinishedString);
    const unsigned int notYet = m_TotalXp - std::min(m_TotalXp, m_AwardedSoFar);
    list->AddSubstitution("%d[GoldRingsCollected]", int(m_TotalXp));
    list->AddSubstitution("%d[GoldRingsAwardedSoFar]", int(m_AwardedSoFar));
    list->AddSubstitution("%d[GoldRingsCollectedButNotAwardedYet]", int(notYet));

    // The rings of this level already shown as counted: while more points remain to be counted
    // than rings were found, none is.
    CPlayfield* playfield = CPlayfield::Instance();
    const long long found = CInfo::GetNumberCoinFoundOnLevel(playfield->m_RoundIndex);
    // Signed and 64 bits wide, so the difference can fall below zero before it is raised to 0.
    // With 5 rings found and 3 points left, shown is 2 and the first two tokens become "1"; with
    // 20 points left, none does.
    const long long shown = std::max(0LL, found - (long long)notYet);
    static const char* const s_RingTokens[5] = {"%s[ShowRing1]", "%s[ShowRing2]", "%s[ShowRing3]", "%s[ShowRing4]",
                                                "%s[ShowRing5]"};
    for (int ring = 0; ring < 5; ++ring)
        list->AddSubstitution(s_RingTokens[ring], shown > ring ? "1" : "0");

    CRoundSet* set = CRoundSet::Active();
    CJString round;
    // Round indices start at 0, the number shown to the player at 1.
    round.AppendDecimal(int32_t(playfield->m_RoundIndex + 1));
    CJString rounds;
    rounds.AppendDecimal(int32_t(set ? set->GetNumRounds() : 0));
    list->AddSubstitution("%s[LevelSetName]", set ? set->GetName() : CJString());
    list->AddSubstitution("%s[LevelCompleted]", round);
    list->AddSubstitution("%s[TotalLevels]", rounds);
    list->AddSubstitution("%s[ShowPlanet]", CRoundSet::IsTrophySetActive() ? "1" : "0");
}

void CExperiencePointsForLevel::Draw(CFrameInterface* frame)
{
    if (m_BeginCountdown > 0.0f)
        return;
    // Built anew for each frame, so the texts keep up with the running count.
    CTextSubstitutionList substitutions;
    AddXpAndRankStatsToSubstitutionList(&substitutions);
    if (const CFrameOverlayOptions* layout =
            FrameOverlayOptionsList.GetObject(CRanks::Instance()->m_EndOfLevelXpDisplay))
        layout->ApplyToFrame(frame, &substitutions, false);
    // The right-side panel makes way for the first promotion's tutorial.
    if (!m_pDisplayWindow || CGameWindows::Instance().ShowsFirstPromotion(m_pDisplayWindow))
        return;
    // The text is a lookup key and must match the layout's name letter for letter, spelling
    // included.
    const unsigned int rightIndex = FrameOverlayOptionsList.Find("End Of Level Right Side Diplay");
    const CFrameOverlayOptions* right =
        rightIndex == CVirtualArray::NotFound ? nullptr : FrameOverlayOptionsList.GetObject(rightIndex);
    CFrameOverlay* planetItem = right ? right->FindOverlay("planet", nullptr) : nullptr;
    // The class is checked before the static_cast; a "planet" item of another kind keeps its own
    // content.
    if (planetItem && planetItem->IsA(CFrameOverlaySequenceOverlay::SGetClassInfo())) {
        CQuest* quest = CQuest::Active();
        const CPlanetInfo* planet =
            quest ? quest->GetPlanetInfoFromRoundSetIndex(CInfo::GetSelectedRoundsetIndex()) : nullptr;
        // This writes into the layout object held by the list, so it is set at every draw before
        // the layout is applied. Without a planet it becomes 0 and does not keep the one set
        // earlier.
        static_cast<CFrameOverlaySequenceOverlay*>(planetItem)->m_Sequence = planet ? planet->m_MediumPlanetImage : 0;
    }
    if (right)
        right->ApplyToFrame(frame, &substitutions, false);
}
