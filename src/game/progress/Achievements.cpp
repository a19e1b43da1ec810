// Achievements: definitions, each player's history and counters with their award rules, the
// just-earned announcement and its display options.
#include "game/progress/Achievements.h"

#include "game/progress/AttachedRecords.h"
#include "game/progress/FrontEndListProperties.h"
#include "game/progress/GeneralObjects.h"
#include "game/progress/Stats.h"
#include "image/SequenceList.h"
#include "object/PropertyArrayProperty.h"
#include "sound/Audio.h"

// Registered before any profile is read, so "Stats.dat" finds them by key.
CProperty* const g_pAchievementHistoryProperty =
    RegisterAttachedRecordProperty<CAchievementHistory>("Achievement History");
// The key string is how a saved profile finds these counters again, so changing it would cut them
// off from the profiles already written. ResetWorkVariables uses this same property to detach the
// record.
CProperty* const g_pAchievementWorkVariablesProperty =
    RegisterAttachedRecordProperty<CAchievementWorkVariables>("Achievement Work Variables");

// ======== Definitions ========

IMPLEMENT_PERSISTENT_CLASS(CAchievement, 1.0f)

void CAchievement::AddProperties()
{
    using C = CAchievement;
    auto d = Declare<C>();
    d.String("Display Name", &C::m_DisplayName);
    d.String("Description", &C::m_Description);
    d.String("Just Earned Description", &C::m_JustEarnedDescription);
    d.Bool("Is Clickable When Earned", &C::m_IsClickableWhenEarned);
    d.List("Earned Image", &C::m_EarnedImage, &DefaultSequenceList);
    d.List("Un-Earned Image", &C::m_UnEarnedImage, &DefaultSequenceList);
    d.List("Hover Sequence", &C::m_HoverSequence, &DefaultSequenceList);
    d.Uint("360 Achievement ID", &C::m_360AchievementID);
}

CAchievement::CAchievement() { InitProperties(); }
CAchievement::~CAchievement() { FreeProperties(); }

CAchievementArray* CAchievementArray::Instance()
{
    static CAchievementArray s_Array;
    // Both locals are function statics, so the array is constructed first and then filled once, on
    // the first call. The comma expression discards the build's result and stores true; s_Built
    // exists only to run that one-time build.
    static const bool s_Built = (s_Array.BuildObjectList("Achievement", "Resources", 0), true);
    (void)s_Built;
    return &s_Array;
}

CAchievementArray::~CAchievementArray() = default;

// ======== History ========

IMPLEMENT_PERSISTENT_CLASS(CAchievementHistory, 1.0f)

void CAchievementHistory::AddProperties()
{
    using C = CAchievementHistory;
    auto d = Declare<C>();
    // Ties the count, the array and its capacity into one property whose elements are stored as
    // names from the achievement list. Asking for the list here builds it if nothing has done so
    // yet. A stored name that the list lacks is read as NotFound and stays in the array until
    // PostReadCleanUp removes it.
    d.PropertyArray("Have Been Earned", &C::m_NumAchievementIndexesHaveBeenEarned,
                    &C::m_AchievementIndexesHaveBeenEarned,
                    CDroppedWhenMissingListElement("Has Been Earned", CAchievementArray::Instance()))
        .Capacity(&C::m_AchievementIndexesHaveBeenEarnedCapacity);
}

CAchievementHistory::CAchievementHistory() { InitProperties(); }
CAchievementHistory::~CAchievementHistory() { FreeProperties(); }

void CAchievementHistory::PostReadCleanUp(CGenericTypedCObjectPointer* holder)
{
    // The base class cleans up first, then the unknown names read as NotFound are squeezed out.
    // Without this step they would count as earned entries and hold slots in the array.
    CObject::PostReadCleanUp(holder);
    DropMissingItems(m_AchievementIndexesHaveBeenEarned, &m_NumAchievementIndexesHaveBeenEarned);
}

CAchievementHistory* CAchievementHistory::GetHistory(CObject* player)
{
    // The record is created and attached when the player has none, so even a mere query can add an
    // empty history to the profile.
    return AttachedRecord<CAchievementHistory>(player, g_pAchievementHistoryProperty);
}

CAchievementHistory* CAchievementHistory::Instance() { return GetHistory(CStats::Instance()->GetCurrentPlayer()); }

bool CAchievementHistory::GetHasBeenEarnedByIndex(unsigned int index) const
{
    return HoldsItem(m_AchievementIndexesHaveBeenEarned, m_NumAchievementIndexesHaveBeenEarned, index);
}

void CAchievementHistory::SetHasBeenEarnedByIndex(unsigned int index)
{
    // This check keeps each index at most once in the array, and it lets the counter rules award
    // again on every later event without a second entry or announcement.
    if (GetHasBeenEarnedByIndex(index))
        return;
    // The array is grown through its property, found by the count member it was declared with,
    // because the property also manages the buffer behind the array.
    auto* property = static_cast<CPropertyArrayProperty*>(
        SGetClassInfo()->FindPropertyByMember(&CAchievementHistory::m_NumAchievementIndexesHaveBeenEarned));
    property->SetCount(AsInstanceData(this), m_NumAchievementIndexesHaveBeenEarned + 1);
    // The count already includes the new slot here, hence the minus one: with 2 earned, SetCount
    // makes it 3 and the index goes into slot 2.
    m_AchievementIndexesHaveBeenEarned[m_NumAchievementIndexesHaveBeenEarned - 1] = index;

    // Trophies are recorded silently: the trophy room shows them. They are looked up afresh at
    // each (rare) first award, so a list enumerated again never leaves stale indices behind; a
    // trophy the data lacks simply matches nothing here.
    CAchievementArray* list = CAchievementArray::Instance();
    // The award is already recorded at this point, so returning for a trophy skips only the
    // announcement.
    for (const char* trophy : AchievementNames::kTrophies)
        if (list->Find(trophy) == index)
            return;
    // With no game registered, or no definition at that index, the award stays recorded and
    // nothing is shown. It is not announced later, because the next call stops at the check above.
    CAchievementPlay* play = CAchievementPlay::Get();
    CAchievement* achievement = list->GetObject(index);
    if (play && achievement)
        play->Announce(index, achievement);
}

bool CAchievementHistory::GetHasBeenEarnedByFileName(const char* name)
{
    return Instance()->GetHasBeenEarnedByIndex(CAchievementArray::Instance()->FindNoFail(name));
}

void CAchievementHistory::SetHasBeenEarnedByFileName(const char* name)
{
    Instance()->SetHasBeenEarnedByIndex(CAchievementArray::Instance()->FindNoFail(name));
}

// Only the count is cleared; the buffer stays and is filled again from slot 0. The counters are a
// separate record and keep their values, so a rule already past its limit awards again at its next
// event.
void CAchievementHistory::Reset() { Instance()->m_NumAchievementIndexesHaveBeenEarned = 0; }

// ======== Counters ========

IMPLEMENT_PERSISTENT_CLASS(CAchievementWorkVariables, 1.0f)

void CAchievementWorkVariables::AddProperties()
{
    using C = CAchievementWorkVariables;
    auto d = Declare<C>();
    d.Uint("Powerups Caught", &C::m_PowerupsCaught);
    d.Float("Ball Speed Over 200 Duration", &C::m_BallSpeedOver200Duration);
    d.Uint("Ball Speed Over 200 Paddle Hits", &C::m_BallSpeedOver200PaddleHits);
    d.Uint("Bricks Shot With Laser Or Missile", &C::m_BricksShotWithLaserOrMissile);
    d.Uint("Total Level Sets Beaten", &C::m_TotalLevelSetsBeaten);
    d.Uint("Levels Collected All Rings", &C::m_LevelsCollectedAllRings);
    d.Bool("Has Collected All Rings This Round", &C::m_HasCollectedAllRingsThisRound);
    d.Float("Three Or More Balls Duration", &C::m_ThreeOrMoreBallsDuration);
    d.Uint("Consecutive Levels Without Power Ups", &C::m_ConsecutiveLevelsWithoutPowerUps);
    d.Bool("Has Power Up Been Picked Up This Level", &C::m_HasPowerUpBeenPickedUpThisLevel);
    d.Uint("Consecutive Non Easy Levels Beat Total", &C::m_ConsecutiveNonEasyLevelsBeatTotal);
    d.Uint("Consecutive Zimbo Frolic Levels Beat Total", &C::m_ConsecutiveZimboFrolicLevelsBeatTotal);
}

CAchievementWorkVariables::CAchievementWorkVariables() { InitProperties(); }
CAchievementWorkVariables::~CAchievementWorkVariables() { FreeProperties(); }

CAchievementWorkVariables* CAchievementWorkVariables::GetWorkVariablesForPlayer(CObject* player)
{
    return AttachedRecord<CAchievementWorkVariables>(player, g_pAchievementWorkVariablesProperty);
}

CAchievementWorkVariables& CAchievementWorkVariables::Instance()
{
    return *GetWorkVariablesForPlayer(CStats::Instance()->GetCurrentPlayer());
}

void CAchievementWorkVariables::ResetWorkVariables()
{
    // Detaches the whole record instead of zeroing its fields. The next Instance() finds none and
    // attaches a new one with default values, so a reference taken before this call no longer
    // leads to the player's counters.
    CStats::Instance()->GetCurrentPlayer()->Remove(g_pAchievementWorkVariablesProperty);
}

namespace {

// The current player's record of the selected level set and the running game: the streaks the
// rules share with the statistics.
CPlayerStatsForRoundSet* SetRecord() { return CStats::Instance()->GetCurrentPlayerStats(); }
CGameStats* RunningGame() { return CStats::Instance()->GetCurrentGameStats(); }

void Award(const char* name) { CAchievementHistory::SetHasBeenEarnedByFileName(name); }

// The game's answers, or no level while none is registered.
unsigned int DifficultyType()
{
    CAchievementPlay* play = CAchievementPlay::Get();
    return play ? play->GetDifficultyType() : 0;
}
bool IsMultiPlayerMode()
{
    CAchievementPlay* play = CAchievementPlay::Get();
    return play && play->IsMultiPlayerMode();
}
unsigned int NumBallsWhileShipShown()
{
    CAchievementPlay* play = CAchievementPlay::Get();
    // Zero balls makes Update clear the juggling time, so hiding the ship restarts that run just
    // as losing the extra balls does.
    return play ? play->GetNumBallsWhileShipShown() : 0;
}

// 408 pixels per second is 100 %; a fast-ball run holds paddle hits at twice that or more.
constexpr float kFastBallPercent = 200.0f;
constexpr float kFastBallRunSeconds = 10.0f;
constexpr unsigned int kFastBallRunHits = 2;  // more than this
constexpr float kJugglingSeconds = 8.0f;
constexpr unsigned int kJugglingBalls = 2;  // more than this

// The difficulties as the running game keeps them.
constexpr unsigned int kEasy = 1;
constexpr unsigned int kInsane = 4;

}  // namespace

void CAchievementWorkVariables::Update(float seconds)
{
    // The clock runs only after a first fast paddle hit, so the duration measures the time since
    // that hit. Update never awards the fast-ball run itself; BallHitPaddle tests it at the next
    // fast hit.
    if (m_BallSpeedOver200PaddleHits != 0) {
        m_BallSpeedOver200Duration += seconds;
    } else {
        m_BallSpeedOver200Duration = 0.0f;
        m_BallSpeedOver200PaddleHits = 0;
    }
    // Two balls or fewer break the run at once, so the eight seconds must be unbroken. Returning
    // here is why the fast-ball clock has to be handled first.
    if (NumBallsWhileShipShown() <= kJugglingBalls) {
        m_ThreeOrMoreBallsDuration = 0.0f;
        return;
    }
    m_ThreeOrMoreBallsDuration += seconds;
    // With steps of 0.5 seconds and three balls in play, the sixteenth step reaches 8.0 and
    // awards. Later steps of the same run award again, which the history ignores.
    if (m_ThreeOrMoreBallsDuration >= kJugglingSeconds)
        Award(AchievementNames::kFranticJuggler);
}

void CAchievementWorkVariables::StartNewRound()
{
    // Clears only what belongs to a single level; the streaks that span levels are left alone.
    // RoundComplete reads the two flags cleared here, so it must run for the finished level before
    // this is called for the next.
    m_BallSpeedOver200Duration = 0.0f;
    m_BallSpeedOver200PaddleHits = 0;
    m_ThreeOrMoreBallsDuration = 0.0f;
    m_HasCollectedAllRingsThisRound = false;
    m_HasPowerUpBeenPickedUpThisLevel = false;
}

void CAchievementWorkVariables::RoundComplete()
{
    const unsigned int difficulty = DifficultyType();
    CPlayerStatsForRoundSet* set = SetRecord();
    // Difficulty 0, meaning no level, fails this test just as easy does. An insane level passes it
    // and also counts in the insane streak below.
    if (difficulty > kEasy) {
        // The count goes up before the comparison, so the eighth level in a row awards. This
        // streak is kept with the level set, while the total below carries on across sets and
        // awards at the thirtieth.
        if (++set->m_ConsecutiveNonEasyLevelsBeat > 7)
            Award(AchievementNames::kLongevity);
        if (++m_ConsecutiveNonEasyLevelsBeatTotal > 29)
            Award(AchievementNames::kAmazingBreathOfLife);
    }
    // The && keeps the counter from moving unless the level was insane; the tenth such level
    // awards.
    if (difficulty == kInsane && ++set->m_ConsecutiveInsaneLevelsBeat > 9)
        Award(AchievementNames::kStraightJacket);
    if (IsMultiPlayerMode() && ++m_ConsecutiveZimboFrolicLevelsBeatTotal > 19)
        Award(AchievementNames::kHelpingHand);
    // The ring count has to start from zero for the next level, because AllCoinsOnLevelCollected
    // accepts exactly five.
    RunningGame()->m_GoldRingsCollectedThisLevelThisTime = 0;
    // The streak was already raised when the last ring was taken, so here it is only broken, by a
    // level finished without all its rings.
    if (!m_HasCollectedAllRingsThisRound)
        m_LevelsCollectedAllRings = 0;
    // The streak grows only when the level ended without a catch, and the tenth such level awards.
    // A catch needs no handling here because PowerUpCaught has already zeroed the streak.
    if (!m_HasPowerUpBeenPickedUpThisLevel && ++m_ConsecutiveLevelsWithoutPowerUps > 9)
        Award(AchievementNames::kPowerUpZenMaster);
}

void CAchievementWorkVariables::RoundSetComplete()
{
    // The streaks kept with the level set and the ring streak end with the set.
    // m_ConsecutiveNonEasyLevelsBeatTotal is left out so that its thirty levels can span several
    // sets.
    CPlayerStatsForRoundSet* set = SetRecord();
    set->m_ConsecutiveInsaneLevelsBeat = 0;
    set->m_ConsecutiveNonEasyLevelsBeat = 0;
    m_LevelsCollectedAllRings = 0;
    m_HasCollectedAllRingsThisRound = false;
}

void CAchievementWorkVariables::RoundSetCompleteCheckSolarTraveler()
{
    // The twentieth counted set awards.
    if (++m_TotalLevelSetsBeaten > 19)
        Award(AchievementNames::kSolarTraveler);
}

void CAchievementWorkVariables::BallLost()
{
    // Ends both non-easy streaks, so a level finished after losing a ball counts as the first of a
    // new one. The insane and ring streaks survive a lost ball and end in LivesLostGameOver.
    m_ConsecutiveNonEasyLevelsBeatTotal = 0;
    SetRecord()->m_ConsecutiveNonEasyLevelsBeat = 0;
}

void CAchievementWorkVariables::LivesLostGameOver()
{
    // Repeats the resets of BallLost and adds the insane and ring streaks. Since all of them only
    // write zero, running both hooks for the final loss does no harm.
    m_ConsecutiveNonEasyLevelsBeatTotal = 0;
    CPlayerStatsForRoundSet* set = SetRecord();
    set->m_ConsecutiveNonEasyLevelsBeat = 0;
    set->m_ConsecutiveInsaneLevelsBeat = 0;
    m_LevelsCollectedAllRings = 0;
}

void CAchievementWorkVariables::BallHitPaddle(float ballSpeed)
{
    // In single precision and in this order, as the rule is defined.
    const float percent = ballSpeed * 60.0f / 408.0f * 100.0f;
    // The factor 60 turns pixels per step into pixels per second. A speed of 17 gives 1020 / 408 *
    // 100 = 250 percent and counts; a speed of 10 gives about 147 and ends the run, time included.
    if (percent < kFastBallPercent) {
        m_BallSpeedOver200Duration = 0.0f;
        m_BallSpeedOver200PaddleHits = 0;
        return;
    }
    ++m_BallSpeedOver200PaddleHits;
    // This hit is already counted, so the third fast hit is the earliest that can award, and only
    // if ten seconds have passed since the first. Passing ten seconds between hits awards nothing
    // until the ball meets a paddle again.
    if (m_BallSpeedOver200Duration >= kFastBallRunSeconds && m_BallSpeedOver200PaddleHits > kFastBallRunHits)
        Award(AchievementNames::kFastBallSpecial);
}

void CAchievementWorkVariables::BrickShot()
{
    // The hundredth brick awards. No hook in this class lowers the count, so it builds up over
    // levels and games.
    if (++m_BricksShotWithLaserOrMissile > 99)
        Award(AchievementNames::kBrickShooter);
}

void CAchievementWorkVariables::LoadSuspendedGame() {}

void CAchievementWorkVariables::AllCoinsOnLevelCollected()
{
    // Any count other than five leaves the streak and the flag untouched, and RoundComplete then
    // breaks the streak because the flag is still false.
    if (RunningGame()->m_GoldRingsCollectedThisLevelThisTime != 5)
        return;
    ++m_LevelsCollectedAllRings;
    // This flag is what makes RoundComplete keep the streak just raised. The fifteenth level in a
    // row awards.
    m_HasCollectedAllRingsThisRound = true;
    if (m_LevelsCollectedAllRings > 14)
        Award(AchievementNames::kHoardOfTheRings);
}

void CAchievementWorkVariables::StartNewGameFromNewGameMenu()
{
    // Clears the ring progress and the set's streaks, but not the streaks that run across level
    // sets; those end in DeletedSavedGame.
    RunningGame()->m_GoldRingsCollectedThisLevelThisTime = 0;
    CPlayerStatsForRoundSet* set = SetRecord();
    set->m_ConsecutiveNonEasyLevelsBeat = 0;
    set->m_ConsecutiveInsaneLevelsBeat = 0;
    m_LevelsCollectedAllRings = 0;
    m_HasCollectedAllRingsThisRound = false;
}

void CAchievementWorkVariables::DeletedSavedGame()
{
    m_ConsecutiveNonEasyLevelsBeatTotal = 0;
    m_ConsecutiveLevelsWithoutPowerUps = 0;
}

void CAchievementWorkVariables::PowerUpCaught()
{
    m_HasPowerUpBeenPickedUpThisLevel = true;
    // The flag stops RoundComplete from counting this level, and zeroing the streak drops the
    // levels before it. Both are needed for the streak to restart at the next level without a
    // catch.
    m_ConsecutiveLevelsWithoutPowerUps = 0;
    // The twenty-fifth catch awards.
    if (++m_PowerupsCaught > 24)
        Award(AchievementNames::kPowerRush);
}

// ======== Display options ========

IMPLEMENT_PERSISTENT_CLASS(CAchievementDisplayOptions, 1.0f)

void CAchievementDisplayOptions::AddProperties()
{
    auto d = Declare<CAchievementDisplayOptions>();
    d.String("Just Earned Text", &CAchievementDisplayOptions::m_JustEarnedText);
    d.List("Just Earned Sound", &CAchievementDisplayOptions::m_JustEarnedSound, CAudioArray::Instance());
}

CAchievementDisplayOptions::CAchievementDisplayOptions() { InitProperties(); }
CAchievementDisplayOptions::~CAchievementDisplayOptions() { FreeProperties(); }

CAchievementDisplayOptions& CAchievementDisplayOptions::Instance()
{
    return *GeneralObjectNamed<CAchievementDisplayOptions>("Achievement Display Options");
}
