// What the game core tells the achievement rules (the counters that award achievements during
// play and at the end of a level) and asks of the achievement history.
//
// Stand-in until achievements are built: every counter call does nothing, nothing is ever
// earned (GetHasBeenEarnedByFileName answers false, SetHasBeenEarnedByFileName records nothing)
// and the display options name no sound (index 0).
#pragma once

class CBallAI;

class CAchievementWorkVariables {
public:
    static CAchievementWorkVariables& Instance();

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
    // A caught power-up (one more towards "Power Rush", the no-power-up streak ends).
    void PowerUpCaught();
    void ResetWorkVariables();

private:
    CAchievementWorkVariables() = default;
};

class CAchievementHistory {
public:
    // The achievement (or trophy) of that file name has been earned by the current player.
    static bool GetHasBeenEarnedByFileName(const char* name);
    static void SetHasBeenEarnedByFileName(const char* name);
    static void Reset();
};

// The designer settings of the achievement display.
class CAchievementDisplayOptions {
public:
    static CAchievementDisplayOptions& Instance();

    unsigned int m_JustEarnedSound = 0;  // "Just Earned Sound": item of the "Audio" list, 0 none

private:
    CAchievementDisplayOptions() = default;
};
