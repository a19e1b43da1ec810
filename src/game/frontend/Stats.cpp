// The statistics' stand-in: one default profile in memory, nothing saved.
#include "game/frontend/Stats.h"

#include "game/core/GameType.h"
#include "game/core/PlayerShipStyleSheet.h"
#include "image/SequenceList.h"
#include "runtime/VirtualArray.h"

namespace {

// Keeps the player statistics in memory: one CStats object holds the running game's record and one
// profile, which in turn holds a single round-set record and a single quest record. CInfo's calls
// and CStats::GetCurrentPlayerStats end at that profile, so a completed round or added experience
// is seen by the next reader at once. The profile turns its default names into list indexes when
// it is built, with a name that is not found becoming 0. Ring queries and Save give fixed answers.
unsigned int IndexOrZero(unsigned int index) { return index == CVirtualArray::NotFound ? 0 : index; }

}  // namespace

// ---- Records ----

CPlayerStatsForRoundSet::~CPlayerStatsForRoundSet()
{
    delete m_pSuspendedGame;
    m_pSuspendedGame = nullptr;
}

void CPlayerStatsForRoundSet::SetRoundWasCompleted(unsigned int round)
{
    // Completing a round also counts the ones before it: with a count of 3, round 5 raises it to
    // 6, while round 1 leaves it at 3.
    if (m_NumberOfRoundsCompleted < round + 1)
        m_NumberOfRoundsCompleted = round + 1;
}

bool CPlayerStatsForRoundSet::GetWasSetCompleated() const { return false; }
unsigned int CPlayerStatsForRoundSet::GetTotalRingsFound() const { return 0; }
bool CPlayerStatsForRoundSet::GetFoundAllRings(unsigned int) const { return false; }
bool CPlayerStatsForRoundSet::GetWasCoinFound(unsigned int, unsigned int, unsigned int) const { return false; }
void CPlayerStatsForRoundSet::SetWasCoinFound(unsigned int, unsigned int, bool, unsigned int) {}

CWinStats* CWinStats::CalculateQuestWinStats(unsigned int) { return new CWinStats; }
CWinStats* CWinStats::CalculateRingMasterWinStats() { return new CWinStats; }

CPlayerStats::CPlayerStats()
{
    m_ShipArt = IndexOrZero(CPlayerShipStyleSheetArray::Instance()->Find("Default Player Ship"));
    m_BallArt = IndexOrZero(DefaultSequenceList.Find("Ball"));
    m_LastSelectedGameType = IndexOrZero(CGameTypeArray::Instance()->Find("Quest"));
}

// The index is ignored, so the 0xFFFFFFFF passed by GetCurrentPlayerStats reaches the same record
// as any other index.
CPlayerStatsForRoundSet* CPlayerStats::GetStatsForRoundSet(unsigned int) { return &m_RoundSet; }
CPlayerStatsForQuest* CPlayerStats::GetStatsForQuest(unsigned int) { return &m_Quest; }

// ---- The store ----

CStats* CStats::Instance()
{
    // Built on the first call, which also runs the profile's list lookups; an item added to those
    // lists later does not change the indexes already stored.
    static CStats s_Stats;
    return &s_Stats;
}

void CStats::BeginNewGame()
{
    // Taken out first because the assignment below resets the whole record, game type included.
    // The record is overwritten in place, so pointers from GetCurrentGameStats stay valid.
    const unsigned int gameType = m_CurrentGame.m_GameType;
    m_CurrentGame = CGameStats();
    m_CurrentGame.m_GameType = gameType;
}

void CStats::CloseCurrentGameStats() { m_CurrentGame.m_GamesFinished = 1; }

// Copies by value, so a later BeginNewGame leaves the stored last game as it was.
void CStats::SetLastGamePlayedToCurrentGameStats() { GetCurrentPlayerStats()->m_LastGamePlayed = m_CurrentGame; }

bool CStats::Save() { return false; }

CJString CStats::GetDifficultyName(unsigned int difficulty)
{
    static const char* const s_Names[] = {"Kids", "Easy", "Medium", "Hard", "Insane"};
    return CJString(difficulty < 5 ? s_Names[difficulty] : "");
}

void CStats::SetRoundSetSelectedToDefault() {}

// ---- Shortcuts ----

unsigned int CInfo::GetSelectedRoundsetIndex() { return 0; }
unsigned int CInfo::GetExperiencePoints() { return CStats::Instance()->GetCurrentPlayer()->m_ExperiencePoints; }

void CInfo::AddToExperiencePoints(unsigned int points)
{
    CStats::Instance()->GetCurrentPlayer()->m_ExperiencePoints += points;
}

// Reads the profile's difficulty, not the m_LevelOfDifficulty kept in a game's record.
unsigned int CInfo::GetLevelOfDifficulty() { return CStats::Instance()->GetCurrentPlayer()->m_Difficulty; }

void CInfo::SetRoundWasCompleted(unsigned int round)
{
    CStats::Instance()->GetCurrentPlayerStats()->SetRoundWasCompleted(round);
}

void CInfo::SetRoundWasCompleted(unsigned int, unsigned int, unsigned int, unsigned int round)
{
    SetRoundWasCompleted(round);
}

bool CInfo::GetWasCoinFound(unsigned int round, unsigned int ring, unsigned int levelCrc)
{
    return CStats::Instance()->GetCurrentPlayerStats()->GetWasCoinFound(round, ring, levelCrc);
}

void CInfo::SetWasCoinFound(unsigned int round, unsigned int ring, bool found, unsigned int levelCrc)
{
    CStats::Instance()->GetCurrentPlayerStats()->SetWasCoinFound(round, ring, found, levelCrc);
}
