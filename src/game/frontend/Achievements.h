// Achievements as the statistics keep them: the definitions (CAchievement, list "Achievement"),
// each player's earned record (CAchievementHistory) and award counters
// (CAchievementWorkVariables), both attached to the player's profile and saved with it, and the
// designer settings of the announcement (the general object "Achievement Display Options").
//
// Still a stand-in: the award rules. Every hook of the counters does nothing, nothing is ever
// earned (GetHasBeenEarnedByFileName answers false, SetHasBeenEarnedByFileName records nothing).
#pragma once

#include "object/LocalizedStringProperty.h"
#include "object/ObjectFileArray.h"

class CBallAI;
class CProperty;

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

    // The achievement (or trophy) of that file name has been earned by the current player.
    static bool GetHasBeenEarnedByFileName(const char* name);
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

    void Update(float seconds);
    void StartNewRound();
    void RoundComplete();
    void RoundSetComplete();
    void RoundSetCompleteCheckSolarTraveler();
    void BallLost();
    void LivesLostGameOver();
    // After a ball bounced off a ship's paddle (not when the ship caught it).
    void BallHitPaddle(CBallAI* ball);
    void BrickShot();
    void LoadSuspendedGame();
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
