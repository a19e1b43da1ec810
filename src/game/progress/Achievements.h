// Achievements as the statistics keep them: the definitions (CAchievement, list "Achievement"),
// each player's earned record (CAchievementHistory) and award counters
// (CAchievementWorkVariables), both attached to the player's profile and saved with it, and the
// designer settings of the announcement (the general object "Achievement Display Options").
// The counters' hooks are called by the game as things happen and award achievements by fixed
// rules; an award is recorded once per profile and, unless it is a trophy, handed to the game's
// announcer (CAchievementPlay), which shows it on the board with a sound and keeps it for the
// end-of-level trophy window.
#pragma once

#include "game/progress/RegisteredService.h"
#include "object/LocalizedStringProperty.h"
#include "object/ObjectFileArray.h"

class CAchievement;
class CProperty;

// What the award rules ask of the game being played, and the announcer of an award (the game
// core registers it). Without one the rules see no level (difficulty 0, one player, no ball) and
// awards are recorded unannounced.
class CAchievementPlay : public CRegisteredService<CAchievementPlay> {
public:
    // The running level's difficulty type (1 easy ... 4 insane); 0 without a level.
    virtual unsigned int GetDifficultyType() = 0;
    // Two players share the level.
    virtual bool IsMultiPlayerMode() = 0;
    // The balls in play while the first player ship is shown; 0 while it is hidden or absent.
    virtual unsigned int GetNumBallsWhileShipShown() = 0;
    // A just-earned achievement that is not a trophy, of that list index: kept for the level's
    // end-of-level window and announced (the display options' heading and the achievement's
    // name on the board for 4 seconds, and the display options' sound).
    virtual void Announce(unsigned int index, CAchievement* achievement) = 0;
};

// The achievements the award rules and the game's trophies name. The shipped data defines each:
// awarding a name the list lacks is a fatal data error.
namespace AchievementNames {
inline constexpr const char* kBrickShooter = "Brick Shooter";
inline constexpr const char* kPowerRush = "Power Rush";
inline constexpr const char* kFastBallSpecial = "Fast Ball Special";
inline constexpr const char* kHoardOfTheRings = "Hoard of the Rings";
inline constexpr const char* kSolarTraveler = "Solar Traveler";
inline constexpr const char* kLongevity = "Longevity";
inline constexpr const char* kAmazingBreathOfLife = "Amazing Breath of Life";
inline constexpr const char* kStraightJacket = "Straight Jacket";
inline constexpr const char* kHelpingHand = "Helping Hand";
inline constexpr const char* kPowerUpZenMaster = "Power-Up Zen Master";
inline constexpr const char* kFranticJuggler = "Frantic Juggler";
// The trophies: recorded without an announcement.
inline constexpr const char* kWorldCup = "World Cup";
inline constexpr const char* kDeltaCup = "Delta Cup";
inline constexpr const char* kRingTrophy = "Ring Trophy";

inline constexpr const char* kAll[] = {kBrickShooter,  kPowerRush,        kFastBallSpecial,     kHoardOfTheRings,
                                       kSolarTraveler, kLongevity,        kAmazingBreathOfLife, kStraightJacket,
                                       kHelpingHand,   kPowerUpZenMaster, kFranticJuggler,      kWorldCup,
                                       kDeltaCup,      kRingTrophy};
inline constexpr const char* kTrophies[] = {kWorldCup, kDeltaCup, kRingTrophy};
}  // namespace AchievementNames

// One achievement's definition (its list item name is its file name without extension).
class CAchievement : public CObject {
    DECLARE_PERSISTENT_CLASS(CAchievement, CObject)
    CAchievement();
    ~CAchievement() override;

    CLocalizedStringProperty m_DisplayName;            // "Display Name"
    CLocalizedStringProperty m_Description;            // "Description"
    CLocalizedStringProperty m_JustEarnedDescription;  // "Just Earned Description"
    bool m_IsClickableWhenEarned = false;              // "Is Clickable When Earned"
    unsigned int m_EarnedImage = 0;                    // "Earned Image": item of the sequence list
    unsigned int m_UnEarnedImage = 0;                  // "Un-Earned Image"
    unsigned int m_HoverSequence = 0;                  // "Hover Sequence"
    unsigned int m_360AchievementID = 0;               // "360 Achievement ID"
};

// The list "Achievement": files "*.Achievement.txt" below "Resources".
class CAchievementExtension {
public:
    static const char* GetSourceDataFileMask() { return "Achievement.txt"; }
    static const char* GetNativeDataFileMask() { return nullptr; }
    static bool CountSourceFilesOrFolders() { return false; }
    static const char* GetSaveExtension() { return nullptr; }
};

class CAchievementArray : public CObjectArrayTemplate<CAchievement, CAchievementExtension> {
public:
    // Built on the first call.
    static CAchievementArray* Instance();
    ~CAchievementArray() override;
};

// The achievements a player has earned, in the order earned, each once. A stored name that the
// list does not hold is dropped on reading.
class CAchievementHistory : public CObject {
    DECLARE_PERSISTENT_CLASS(CAchievementHistory, CObject)
    CAchievementHistory();
    ~CAchievementHistory() override;

    void PostReadCleanUp(CGenericTypedCObjectPointer* holder) override;

    // The history attached to the player (made with its defaults and attached when missing).
    static CAchievementHistory* GetHistory(CObject* player);
    // The current player's.
    static CAchievementHistory* Instance();
    bool GetHasBeenEarnedByIndex(unsigned int index) const;
    // Records the award of the achievement of that list index once: the first time, an
    // achievement that is not a trophy is handed to the announcer; later calls change nothing.
    void SetHasBeenEarnedByIndex(unsigned int index);

    // The achievement (or trophy) of that file name has been earned by the current player. The
    // name must be in the list (a missing one is a fatal data error).
    static bool GetHasBeenEarnedByFileName(const char* name);
    // Records the award on the current player's history (as SetHasBeenEarnedByIndex).
    static void SetHasBeenEarnedByFileName(const char* name);
    // Empties the current player's history.
    static void Reset();

    unsigned int* m_AchievementIndexesHaveBeenEarned = nullptr;  // "Have Been Earned": achievement items
    unsigned int m_NumAchievementIndexesHaveBeenEarned = 0;
    unsigned int m_AchievementIndexesHaveBeenEarnedCapacity = 0;
};

// A player's counters of the award rules.
class CAchievementWorkVariables : public CObject {
    DECLARE_PERSISTENT_CLASS(CAchievementWorkVariables, CObject)
    CAchievementWorkVariables();
    ~CAchievementWorkVariables() override;

    // The counters attached to the player (made and attached when missing).
    static CAchievementWorkVariables* GetWorkVariablesForPlayer(CObject* player);
    // The current player's.
    static CAchievementWorkVariables& Instance();
    // Removes the current player's counters, so the next Instance() starts afresh.
    static void ResetWorkVariables();

    // Every simulation step while the level runs and its bricks are laid.
    void Update(float seconds);
    // Each time a level starts.
    void StartNewRound();
    // A level completed (never for a test play from the level editor).
    void RoundComplete();
    // The end of a level set's last level, after its end-of-level windows.
    void RoundSetComplete();
    // A level set completed for the first time, without cheats, in a game type that unlocks levels.
    void RoundSetCompleteCheckSolarTraveler();
    // The last ball lost and a life taken (the game-ending loss included).
    void BallLost();
    // The last life lost, before BallLost.
    void LivesLostGameOver();
    // After a ball going at that many pixels per step bounced off a ship's paddle (not when the
    // ship caught it).
    void BallHitPaddle(float ballSpeed);
    // A brick destroyed by a shot fired from a ship.
    void BrickShot();
    void LoadSuspendedGame();
    // The last ring of the level collected (counts only when the game took all five this attempt).
    void AllCoinsOnLevelCollected();
    // A game started from the level select; a suspended game thrown away for a new one.
    void StartNewGameFromNewGameMenu();
    void DeletedSavedGame();
    // A caught power-up (one more towards "Power Rush", the no-power-up streak ends).
    void PowerUpCaught();

    unsigned int m_PowerupsCaught = 0;                         // "Powerups Caught"
    float m_BallSpeedOver200Duration = 0.0f;                   // "Ball Speed Over 200 Duration", seconds
    unsigned int m_BallSpeedOver200PaddleHits = 0;             // "Ball Speed Over 200 Paddle Hits"
    unsigned int m_BricksShotWithLaserOrMissile = 0;           // "Bricks Shot With Laser Or Missile"
    unsigned int m_TotalLevelSetsBeaten = 0;                   // "Total Level Sets Beaten"
    unsigned int m_LevelsCollectedAllRings = 0;                // "Levels Collected All Rings"
    bool m_HasCollectedAllRingsThisRound = false;              // "Has Collected All Rings This Round"
    float m_ThreeOrMoreBallsDuration = 0.0f;                   // "Three Or More Balls Duration", seconds
    unsigned int m_ConsecutiveLevelsWithoutPowerUps = 0;       // "Consecutive Levels Without Power Ups"
    bool m_HasPowerUpBeenPickedUpThisLevel = false;            // "Has Power Up Been Picked Up This Level"
    unsigned int m_ConsecutiveNonEasyLevelsBeatTotal = 0;      // "Consecutive Non Easy Levels Beat Total"
    unsigned int m_ConsecutiveZimboFrolicLevelsBeatTotal = 0;  // "Consecutive Zimbo Frolic Levels Beat Total"
};

// The designer settings of the just-earned announcement: the general object "Achievement
// Display Options".
class CAchievementDisplayOptions : public CObject {
    DECLARE_PERSISTENT_CLASS(CAchievementDisplayOptions, CObject)
    CAchievementDisplayOptions();
    ~CAchievementDisplayOptions() override;

    static CAchievementDisplayOptions& Instance();

    CLocalizedStringProperty m_JustEarnedText;  // "Just Earned Text"
    unsigned int m_JustEarnedSound = 0;         // "Just Earned Sound": item of the "Audio" list, 0 none
};

// The dynamic properties that carry the history and the counters on a player's profile.
extern CProperty* const g_pAchievementHistoryProperty;
extern CProperty* const g_pAchievementWorkVariablesProperty;
