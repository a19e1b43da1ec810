// Achievement records: definitions, each player's history and counters, display options. The
// award rules are not built yet: the hooks do nothing.
#include "game/frontend/Achievements.h"

#include "game/frontend/AttachedRecords.h"
#include "game/frontend/FrontEndListProperties.h"
#include "game/core/GeneralObjects.h"
#include "game/frontend/Stats.h"
#include "image/SequenceList.h"
#include "sound/Audio.h"

// Registered before any profile is read, so "Stats.dat" finds them by key.
CProperty* const g_pAchievementHistoryProperty =
    RegisterAttachedRecordProperty<CAchievementHistory>("Achievement History");
// The text in quotes is the key the counters are attached under on a player's profile, so changing
// it cuts off counters already saved under the old key.
CProperty* const g_pAchievementWorkVariablesProperty =
    RegisterAttachedRecordProperty<CAchievementWorkVariables>("Achievement Work Variables");

// ======== Definitions ========

IMPLEMENT_PERSISTENT_CLASS(CAchievement, 1.0f)

void CAchievement::AddProperties()
{
    using C = CAchievement;
    // The quoted names are the keys the definition's values are stored under, so a renamed one no
    // longer matches existing definition files. A value the file leaves out keeps the default
    // given in the class.
    auto d = Declare<C>();
    d.String("Display Name", &C::m_DisplayName);
    d.String("Description", &C::m_Description);
    d.String("Just Earned Description", &C::m_JustEarnedDescription);
    d.Bool("Is Clickable When Earned", &C::m_IsClickableWhenEarned);
    // The three pictures are held as item indexes of the sequence list, with 0 as the default.
    d.List("Earned Image", &C::m_EarnedImage, &DefaultSequenceList);
    d.List("Un-Earned Image", &C::m_UnEarnedImage, &DefaultSequenceList);
    d.List("Hover Sequence", &C::m_HoverSequence, &DefaultSequenceList);
    d.Uint("360 Achievement ID", &C::m_360AchievementID);
}

CAchievement::CAchievement() { InitProperties(); }
CAchievement::~CAchievement() { FreeProperties(); }

CAchievementArray* CAchievementArray::Instance()
{
    // Two static locals split the work: the first constructs the empty list, the second exists
    // only so that its initialiser fills the list exactly once. The comma expression drops the
    // result of BuildObjectList and yields true. Nothing that runs during the build may call
    // Instance(), since entering the initialisation of a static local again is undefined
    // behaviour.
    static CAchievementArray s_Array;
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
    // Count, array and capacity belong together: the count says how many entries are valid, the
    // capacity how many the array has room for. Naming the element's list here calls
    // CAchievementArray::Instance(), so declaring these properties also builds the achievement
    // list if nothing has done so yet.
    d.PropertyArray("Have Been Earned", &C::m_NumAchievementIndexesHaveBeenEarned,
                    &C::m_AchievementIndexesHaveBeenEarned,
                    CDroppedWhenMissingListElement("Has Been Earned", CAchievementArray::Instance()))
        .Capacity(&C::m_AchievementIndexesHaveBeenEarnedCapacity);
}

CAchievementHistory::CAchievementHistory() { InitProperties(); }
CAchievementHistory::~CAchievementHistory() { FreeProperties(); }

void CAchievementHistory::PostReadCleanUp(CGenericTypedCObjectPointer* holder)
{
    // The base class finishes its own clean-up before the array is touched.
    CObject::PostReadCleanUp(holder);
    // The count goes in by address because it shrinks with each dropped entry. With three stored
    // achievements of which one is no longer in the list, two remain and the count becomes 2.
    DropMissingItems(m_AchievementIndexesHaveBeenEarned, &m_NumAchievementIndexesHaveBeenEarned);
}

CAchievementHistory* CAchievementHistory::GetHistory(CObject* player)
{
    // The property is both the key of the lookup and the place where a new record is attached, so
    // it must be the one registered for this class.
    return AttachedRecord<CAchievementHistory>(player, g_pAchievementHistoryProperty);
}

// The current player is asked for on each call, so a pointer kept across a change of player still
// refers to the earlier player's history.
CAchievementHistory* CAchievementHistory::Instance() { return GetHistory(CStats::Instance()->GetCurrentPlayer()); }

bool CAchievementHistory::GetHasBeenEarnedByIndex(unsigned int index) const
{
    // Only the counted entries matter: after Reset() the array may still hold old indexes beyond
    // the count.
    return HoldsItem(m_AchievementIndexesHaveBeenEarned, m_NumAchievementIndexesHaveBeenEarned, index);
}

bool CAchievementHistory::GetHasBeenEarnedByFileName(const char*) { return false; }
void CAchievementHistory::SetHasBeenEarnedByFileName(const char*) {}
// Setting the count to 0 is enough to empty the history. The array and its capacity stay for
// reuse, and the record itself stays attached, unlike the counters, which ResetWorkVariables()
// takes off the profile.
void CAchievementHistory::Reset() { Instance()->m_NumAchievementIndexesHaveBeenEarned = 0; }

// ======== Counters ========

IMPLEMENT_PERSISTENT_CLASS(CAchievementWorkVariables, 1.0f)

void CAchievementWorkVariables::AddProperties()
{
    using C = CAchievementWorkVariables;
    // These names are the keys of the counters in the saved profile, so renaming one loses the
    // value players have stored under it.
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
    // The result is dereferenced without a check, which relies on the lookup making a missing
    // record.
    return *GetWorkVariablesForPlayer(CStats::Instance()->GetCurrentPlayer());
}

void CAchievementWorkVariables::ResetWorkVariables()
{
    // Removing the whole record resets every counter at once, including ones added later, with no
    // list of fields to maintain here. References obtained from Instance() before this call must
    // be fetched again, because the next call makes a new record. A current player must exist.
    CStats::Instance()->GetCurrentPlayer()->Remove(g_pAchievementWorkVariablesProperty);
}

void CAchievementWorkVariables::Update(float) {}
void CAchievementWorkVariables::StartNewRound() {}
void CAchievementWorkVariables::RoundComplete() {}
void CAchievementWorkVariables::RoundSetComplete() {}
void CAchievementWorkVariables::RoundSetCompleteCheckSolarTraveler() {}
void CAchievementWorkVariables::BallLost() {}
void CAchievementWorkVariables::LivesLostGameOver() {}
void CAchievementWorkVariables::BallHitPaddle(CBallAI*) {}
void CAchievementWorkVariables::BrickShot() {}
void CAchievementWorkVariables::LoadSuspendedGame() {}
void CAchievementWorkVariables::AllCoinsOnLevelCollected() {}
void CAchievementWorkVariables::StartNewGameFromNewGameMenu() {}
void CAchievementWorkVariables::DeletedSavedGame() {}
void CAchievementWorkVariables::PowerUpCaught() {}

// ======== Display options ========

IMPLEMENT_PERSISTENT_CLASS(CAchievementDisplayOptions, 1.0f)

void CAchievementDisplayOptions::AddProperties()
{
    auto d = Declare<CAchievementDisplayOptions>();
    d.String("Just Earned Text", &CAchievementDisplayOptions::m_JustEarnedText);
    // The sound is kept as an index into the audio list, so that list is requested as soon as the
    // properties are declared.
    d.List("Just Earned Sound", &CAchievementDisplayOptions::m_JustEarnedSound, CAudioArray::Instance());
}

CAchievementDisplayOptions::CAchievementDisplayOptions() { InitProperties(); }
CAchievementDisplayOptions::~CAchievementDisplayOptions() { FreeProperties(); }

CAchievementDisplayOptions& CAchievementDisplayOptions::Instance()
{
    // The name must match the general object's exactly, and the result is dereferenced unchecked,
    // so the object has to be available before the first call.
    return *GeneralObjectNamed<CAchievementDisplayOptions>("Achievement Display Options");
}
