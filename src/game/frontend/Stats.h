// The player statistics the game core, the bricks and the scripts read and change: the running
// game's record (CGameStats), the current player's profile (CPlayerStats) with its per-set and
// per-quest records, the store that holds them (CStats) and the static shortcuts to the current
// player (CInfo).
//
// Stand-in until the statistics store is built: the store holds one default profile in memory
// (no name, difficulty 2, "Default Player Ship", the sequence "Ball", game type "Quest", each
// looked up in its list when the profile is made, item 0 when the list lacks it) and saves
// nothing; Save answers false. Rings are never recorded as found. The field names are the
// contract: each is the file key it will be stored under, written as a member name.
#pragma once

#include <cstdint>

#include "runtime/JString.h"
#include "runtime/List.h"

class CGameStats {
public:
    virtual ~CGameStats() = default;

    unsigned int m_StartingRoundNumber = 0;                  // "Starting Round Number"
    unsigned int m_EndingRoundNumber = 0;                    // "Ending Round Number"
    unsigned int m_BricksDestroyed = 0;                      // "Bricks Destroyed"
    unsigned int m_CoinsCollected = 0;                       // "Coins Collected"
    unsigned int m_NumLivesLeft = 0;                         // "Num Lives Left"
    unsigned int m_BallsLost = 0;                            // "Balls Lost"
    unsigned int m_PointsScored = 0;                         // "Points Scored"
    unsigned int m_GoldRingsCollectedThisLevelThisTime = 0;  // "Gold Rings Collected This Level This Time"
    unsigned int m_MultiPlayerPointsScored[3] = {0, 0, 0};   // "MultiPlayer Points Scored 0" to "2"
    float m_SecondsPlayed = 0.0f;                            // "Seconds Played"
    int64_t m_StartTime = 0;                                 // "Start Time"
    int64_t m_EndTime = 0;                                   // "End Time"
    unsigned int m_LevelOfDifficulty = 0;                    // "Level Of Difficulty" (DifficultyType)
    bool m_UsedCheat = false;                                // "Used Cheat"
    unsigned int m_GamesFinished = 0;                        // "Games Finished"
    unsigned int m_GameType = 0;                             // "Game Type": index into the game-type list
};

class CSuspendedGameStats : public CGameStats {
public:
    unsigned int m_BallsLeft = 0;  // "Balls Left"
};

// One player's record of one level set.
class CPlayerStatsForRoundSet {
public:
    ~CPlayerStatsForRoundSet();

    // Level i counts as completed when i is below "Number Of Rounds Completed".
    bool GetWasRoundCompleted(unsigned int round) const { return round < m_NumberOfRoundsCompleted; }
    // Raises the count to round + 1, never lowers it.
    void SetRoundWasCompleted(unsigned int round);
    bool GetWasSetCompleated() const;
    unsigned int GetTotalRingsFound() const;
    bool GetFoundAllRings(unsigned int round) const;
    bool GetWasCoinFound(unsigned int round, unsigned int ring, unsigned int crc) const;
    void SetWasCoinFound(unsigned int round, unsigned int ring, bool found, unsigned int crc);

    CJString m_RoundSetName;                          // "Round Set Name"
    unsigned int m_LastSelectedStartingRound = 0;     // "Last Selected Starting Round"
    CSuspendedGameStats* m_pSuspendedGame = nullptr;  // "Suspended Game", owned; null when none
    CGameStats m_CareerTotals;                        // "Career Totals"
    CGameStats m_CareerBest;                          // "Career Best"
    CGameStats m_LastGamePlayed;                      // "Last Game Played"
    unsigned int m_NumberOfRoundsCompleted = 0;       // "Number Of Rounds Completed"
};

// One player's record of one quest.
class CPlayerStatsForQuest {
public:
    CJString m_QuestName;             // "Quest Name"
    unsigned int m_NumLivesLeft = 0;  // "Num Lives Left"
};

// The text summary of a completed quest or ring hunt.
class CWinStats {
public:
    // A new summary, owned by the caller (the stand-in's texts are empty).
    static CWinStats* CalculateQuestWinStats(unsigned int questIndex);
    static CWinStats* CalculateRingMasterWinStats();

    CJString m_DateAwarded, m_RingsFound, m_TotalRings, m_RingPercent, m_TournamentScore, m_BricksDestroyed,
        m_BallsLost, m_BallsRemaining, m_TotalTimePlayed;
};

// One player profile.
class CPlayerStats {
public:
    CPlayerStats();

    // The record of the level set at that index of the level-set list (-1: the selected set);
    // made when missing, never null.
    CPlayerStatsForRoundSet* GetStatsForRoundSet(unsigned int index);
    CPlayerStatsForQuest* GetStatsForQuest(unsigned int index);

    CJString m_Name;                          // "Name"
    unsigned int m_ShipArt = 0;               // "Ship Art": index into the player-ship style-sheet list
    unsigned int m_BallArt = 0;               // "Ball Art": index into the sequence list
    unsigned int m_Difficulty = 2;            // "Difficulty" (DifficultyType)
    unsigned int m_ExperiencePoints = 0;      // "Experience Points"
    unsigned int m_LastSelectedGameType = 0;  // "Last Selected Game Type": index into the game-type list
    CWinStats m_StandardQuestWinStats;        // "Standard Quest Win Stats"
    CWinStats m_Radezaz2QuestWinStats;        // "Radezaz 2 Quest Win Stats"
    CWinStats m_RingMasterWinStats;           // "Ring Master Win Stats"

private:
    CPlayerStatsForRoundSet m_RoundSet;  // the stand-in keeps one record for every set
    CPlayerStatsForQuest m_Quest;
};

// The statistics store (one object; Instance and InstancePC are the same).
class CStats {
public:
    static CStats* Instance();
    static CStats* InstancePC() { return Instance(); }

    // The running game.
    CGameStats* GetCurrentGameStats() { return &m_CurrentGame; }
    // The running game as it stood when the current level started, with its lives then.
    CSuspendedGameStats* GetCurrentGameStatsAtLevelStart() { return &m_CurrentGameAtLevelStart; }
    CPlayerStats* GetCurrentPlayer() { return &m_Player; }
    // The current player's record of the active level set.
    CPlayerStatsForRoundSet* GetCurrentPlayerStats() { return m_Player.GetStatsForRoundSet(0xFFFFFFFFu); }
    CPlayerStatsForQuest* GetCurrentPlayerQuestStats() { return m_Player.GetStatsForQuest(0xFFFFFFFFu); }
    // The current game's record back to a new game's values (its game type kept).
    void BeginNewGame();
    // Marks the game finished and adds it to the totals; the stand-in saves nothing.
    void CloseCurrentGameStats();
    // The game's lives become the playfield's, and the set's "Last Game Played" a copy of it.
    void SetLastGamePlayedToCurrentGameStats();
    // Writes "Stats.dat"; the stand-in writes nothing and answers false.
    bool Save();
    // "Kids", "Easy", "Medium", "Hard", "Insane"; empty past the end.
    static CJString GetDifficultyName(unsigned int difficulty);
    void SetRoundSetSelectedToDefault();

    unsigned int m_FramesPlayed = 0;             // "Frames Played"
    unsigned int m_FramesPlayedZimboFrolic = 0;  // "Frames Played Zimbo Frolic"

private:
    CStats() = default;
    CGameStats m_CurrentGame;
    CSuspendedGameStats m_CurrentGameAtLevelStart;
    CPlayerStats m_Player;
};

// Static shortcuts to the current player's statistics.
class CInfo {
public:
    static unsigned int GetSelectedRoundsetIndex();
    static unsigned int GetExperiencePoints();
    static void AddToExperiencePoints(unsigned int points);
    static unsigned int GetLevelOfDifficulty();
    // Marks the round of the active level set completed for the current player.
    static void SetRoundWasCompleted(unsigned int round);
    static void SetRoundWasCompleted(unsigned int quest, unsigned int entry, unsigned int set, unsigned int round);
    // The current player's found-ring record of the active level set.
    static bool GetWasCoinFound(unsigned int round, unsigned int ring, unsigned int levelCrc);
    static void SetWasCoinFound(unsigned int round, unsigned int ring, bool found, unsigned int levelCrc);
};
