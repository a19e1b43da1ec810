// The achievements' stand-in: nothing is counted or earned.
#include "game/frontend/Achievements.h"

CAchievementWorkVariables& CAchievementWorkVariables::Instance()
{
    static CAchievementWorkVariables s_Variables;
    return s_Variables;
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
void CAchievementWorkVariables::PowerUpCaught() {}
void CAchievementWorkVariables::ResetWorkVariables() {}

bool CAchievementHistory::GetHasBeenEarnedByFileName(const char*) { return false; }
void CAchievementHistory::SetHasBeenEarnedByFileName(const char*) {}
void CAchievementHistory::Reset() {}

CAchievementDisplayOptions& CAchievementDisplayOptions::Instance()
{
    static CAchievementDisplayOptions s_Options;
    return s_Options;
}
