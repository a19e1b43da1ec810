// Suspending a game into the player's statistics and resuming it: the record holds the game as
// it stood when the current round began, so a resumed game replays that round from its start.
#include "game/core/Playfield.h"

#include <algorithm>

#include "game/core/RivOZodeze.h"
#include "game/progress/Achievements.h"
#include "game/core/ExperiencePoints.h"
#include "game/progress/Stats.h"
#include "runtime/FileTools.h"
#include "runtime/LocalizedText.h"

namespace {

// Copies a round's starting statistics into a record kept by the player's statistics, and rebuilds
// a running game from that record. UpdateStatsAtLevelStart refreshes the at-start copy that a save
// reads: the save calls it after stepping to the next round, the load once the game is restored.
// Both directions finish by writing the statistics file.
CTranslatedJString SuspendNotSavedString("The suspended game could not be saved.");

// Writes the statistics file; a failure is told on the board, never taken for success.
bool SaveStatistics()
{
    if (CStats::Instance()->Save())
        return true;
    CRivOZodeze::Instance()->Set(&SuspendNotSavedString, CRivOZodeze::eMedium, 4.0f, false);
    return false;
}

}  // namespace

void CPlayfield::UpdateStatsAtLevelStart()
{
    CStats* stats = CStats::Instance();
    CSuspendedGameStats* atStart = stats->GetCurrentGameStatsAtLevelStart();
    static_cast<CGameStats&>(*atStart) = *stats->GetCurrentGameStats();
    atStart->m_BallsLeft = m_NumLivesLeft;
    m_pRoundExperience->Zero();
    m_pRoundExperience->SetPreviousTimeData(m_RoundIndex);
}

bool CPlayfield::SaveGameStateToSuspendStructure(bool advanceToNextRound)
{
    CStats* stats = CStats::Instance();
    const unsigned int rounds = GetTotalNumberOfRounds();
    // Testing rounds first matters because rounds - 1 is unsigned and would wrap at zero. With 10
    // rounds, index 8 advances to 9, and index 9 stays.
    if (advanceToNextRound && rounds && m_RoundIndex < rounds - 1) {
        ++m_RoundIndex;
        UpdateStatsAtLevelStart();
    }
    CSuspendedGameStats* atStart = stats->GetCurrentGameStatsAtLevelStart();
    atStart->m_EndingRoundNumber = m_RoundIndex;
    atStart->m_EndTime = int64_t(GetCurrentDateAndTime());

    CPlayerStatsForRoundSet* record = stats->GetCurrentPlayerStats();
    delete record->m_pSuspendedGame;
    auto* suspended = new CSuspendedGameStats;
    *suspended = *atStart;
    // The smaller count wins: a round begun with 3 lives and now down to 1 resumes with 1, so
    // suspending does not win back lost lives.
    suspended->m_BallsLeft = std::min(suspended->m_BallsLeft, m_NumLivesLeft);
    suspended->m_GoldRingsCollectedThisLevelThisTime =
        stats->GetCurrentGameStats()->m_GoldRingsCollectedThisLevelThisTime;
    record->m_pSuspendedGame = suspended;
    return SaveStatistics();
}

void CPlayfield::LoadGameStateFromSuspendStructure()
{
    CStats* stats = CStats::Instance();
    CPlayerStatsForRoundSet* record = stats->GetCurrentPlayerStats();
    CSuspendedGameStats* suspended = record->m_pSuspendedGame;
    if (!suspended)
        return;
    *stats->GetCurrentGameStats() = *suspended;
    StartNewGame(suspended->m_EndingRoundNumber, CInfo::GetLevelOfDifficulty(), true, false, false, false);

    unsigned int lives = suspended->m_BallsLeft;
    if (GetServices()->IsTrophySetActive()) {
        CPlayerStatsForQuest* quest = stats->GetCurrentPlayerQuestStats();
        // With 2 lives suspended and 5 in the quest the game gets 5; zeroing the quest's count
        // keeps them from being handed out again.
        lives = std::max(lives, quest->m_NumLivesLeft);
        quest->m_NumLivesLeft = 0;
    }
    SetNumLivesLeft(lives);
    CAchievementWorkVariables::Instance().LoadSuspendedGame();
    // Has to follow SetNumLivesLeft, because it copies m_NumLivesLeft into the at-start record.
    UpdateStatsAtLevelStart();

    // Freed only now, since its round and lives were still needed above; the null pointer makes a
    // second load return early.
    delete suspended;
    record->m_pSuspendedGame = nullptr;
    SaveStatistics();
}
