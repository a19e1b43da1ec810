// The player statistics: the running game's record (CGameStats), the player profiles
// (CPlayerStats) with their per-set and per-quest records, the store that holds them all and
// keeps them in "Stats.dat" in the user data folder (CStats), and the static shortcuts to the
// current player (CInfo). Field names follow the file keys they are stored under. The catalog's
// records kept here (the filter, the directory of addresses) are objects of its classes, which
// the catalog reads and makes (game/catalog/CatalogFilter.h, CatalogData.h); a set's rating is a
// CRatingData (Ratings.h).
#pragma once

#include "object/Object.h"
#include "runtime/List.h"

// The statistics of one game, or the sum of many.
class CGameStats : public CObject {
    DECLARE_PERSISTENT_CLASS(CGameStats, CObject)
    CGameStats();
    CGameStats(const CGameStats& other);
    ~CGameStats() override;
    // Copies every field.
    CGameStats& operator=(const CGameStats& other);

    // Adds a finished game into this accumulator: counts and seconds summed, "Games Finished"
    // summed, "Ending Round Number" the larger, "Used Cheat" either, "Starting Round Number" and
    // "Level Of Difficulty" 0; the rest unchanged.
    void Add(const CGameStats* game);
    // Merges a finished game into this record of bests: the larger of each count, of the seconds,
    // of "Ending Round Number" and "Level Of Difficulty"; "Games Finished" summed, "Used Cheat"
    // either, "Starting Round Number" 0; the rest unchanged.
    void SetBest(const CGameStats* game);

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
    // 100-nanosecond intervals since 1 January 1601 UTC, at whole seconds.
    long long m_StartTime = 0;             // "Start Time"
    long long m_EndTime = 0;               // "End Time"
    unsigned int m_LevelOfDifficulty = 0;  // "Level Of Difficulty" (DifficultyType)
    bool m_UsedCheat = false;              // "Used Cheat"
    unsigned int m_GamesFinished = 0;      // "Games Finished"
    unsigned int m_GameType = 0;           // "Game Type": item of the game-type list
};

// A suspended game: the statistics taken when its level began, and the lives it resumes with.
class CSuspendedGameStats : public CGameStats {
    DECLARE_PERSISTENT_CLASS(CSuspendedGameStats, CGameStats)
    CSuspendedGameStats();
    ~CSuspendedGameStats() override;
    CSuspendedGameStats& operator=(const CGameStats& other)
    {
        CGameStats::operator=(other);
        return *this;
    }

    unsigned int m_BallsLeft = 0;  // "Balls Left"
};

// One player's record of one level set.
class CPlayerStatsForRoundSet : public CObject {
    DECLARE_PERSISTENT_CLASS(CPlayerStatsForRoundSet, CObject)
    CPlayerStatsForRoundSet();
    ~CPlayerStatsForRoundSet() override;

    // Level i counts as completed when i is below "Number Of Rounds Completed".
    bool GetWasRoundCompleted(unsigned int round) const { return round < m_NumberOfRoundsCompleted; }
    // Raises the count to round + 1, never lowers it (999 marks a whole set completed).
    void SetRoundWasCompleted(unsigned int round);
    // The set is in the level-set list and its summary's level count is at most the count of
    // completed levels (which is not 0).
    bool GetWasSetCompleated() const;

    // Gold rings 1 to 5 of a level, found under the level's checksum (0: any checksum).
    bool GetWasCoinFound(unsigned int round, unsigned int ring, unsigned int crc) const;
    // Rings found under another checksum are forgotten first.
    void SetWasCoinFound(unsigned int round, unsigned int ring, bool found, unsigned int crc);
    // How many of rings 1 to 5 of the level are found (under any checksum).
    unsigned int GetMostRingsFound(unsigned int round) const;
    bool GetFoundAllRings(unsigned int round) const { return GetMostRingsFound(round) == 5; }
    unsigned int GetTotalRingsFound() const;

    CJString m_RoundSetName;                            // "Round Set Name": file name, no folders
    unsigned int m_LastSelectedStartingRound = 0;       // "Last Selected Starting Round"
    CSuspendedGameStats* m_pSuspendedGame = nullptr;    // "Suspended Game", owned; null when none
    CGameStats m_CareerTotals;                          // "Career Totals"
    CGameStats m_CareerBest;                            // "Career Best"
    CGameStats m_LastGamePlayed;                        // "Last Game Played"
    unsigned int m_NumberOfRoundsCompleted = 0;         // "Number Of Rounds Completed"
    unsigned int* m_WhichRingsFoundPerRound = nullptr;  // "Which Rings Found Each Round": bit r, ring r
    unsigned int m_NumWhichRingsFoundPerRound = 0;
    unsigned int m_WhichRingsFoundPerRoundCapacity = 0;
    unsigned int* m_CRCForRoundWhenRingFound = nullptr;  // "CRC For Ring Found Each Round"
    unsigned int m_NumCRCForRoundWhenRingFound = 0;
    unsigned int m_CRCForRoundWhenRingFoundCapacity = 0;
    CObject* m_pRatingData = nullptr;                 // "Rating Data", owned CRatingData; made on first use
    bool m_HasBeenCheckMarked = false;                // "Has Been Check Marked"
    bool m_HasBeenRevealed = false;                   // "Has Been Revealed"
    unsigned int m_ConsecutiveNonEasyLevelsBeat = 0;  // "Consecutive Non Easy Levels Beat"
    unsigned int m_ConsecutiveInsaneLevelsBeat = 0;   // "Consecutive Insane Levels Beat"
};

// One player's record of one quest.
class CPlayerStatsForQuest : public CObject {
    DECLARE_PERSISTENT_CLASS(CPlayerStatsForQuest, CObject)
    CPlayerStatsForQuest();
    ~CPlayerStatsForQuest() override;

    CJString m_QuestName;             // "Quest Name": file name, no folders
    unsigned int m_NumLivesLeft = 0;  // "Num Lives Left": carried into the quest's next game
};

// The text summary of a completed quest or ring hunt; its keys are the tokens of the screens
// that show it.
class CWinStats : public CObject {
    DECLARE_PERSISTENT_CLASS(CWinStats, CObject)
    CWinStats();
    CWinStats(const CWinStats& other);
    ~CWinStats() override;
    CWinStats& operator=(const CWinStats& other);

    // A new summary (owned by the caller) over the planets of the quest at that index of
    // "Quests"; the ring hunt's over the quests "Orbalith Quenzara" and "Radezaz 2".
    static CWinStats* CalculateQuestWinStats(unsigned int questIndex);
    static CWinStats* CalculateRingMasterWinStats();

    CJString m_DateAwarded, m_RingsFound, m_TotalRings, m_RingPercent, m_TournamentScore, m_BricksDestroyed,
        m_BallsLost, m_BallsRemaining, m_TotalTimePlayed;
};

// One player profile.
class CPlayerStats : public CObject {
    DECLARE_PERSISTENT_CLASS(CPlayerStats, CObject)
    CPlayerStats();
    ~CPlayerStats() override;

    // A new profile at its defaults with an empty name and the first pre-unlocked ship (the
    // default ship without one, or without the "Ranks" record); the caller owns it.
    static CPlayerStats* CreateDefaultProfile();

    // Drops empty entries and sorts the level-set records by name without regard to case.
    void PostReadCleanUp(CGenericTypedCObjectPointer* holder) override;

    unsigned int GetNumberOfRoundSetsWithStats() const { return m_NumLevelSets; }
    // Record i in name order.
    CPlayerStatsForRoundSet* GetStatsForRoundSetByOrder(unsigned int i) const
    {
        return i < m_NumLevelSets ? m_LevelSets[i] : nullptr;
    }
    // The record whose name equals name without regard to case, or null.
    CPlayerStatsForRoundSet* GetStatsForRoundSetNamed(const char* name) const;
    // The record of the level set at that index of the level-set list (-1: the selected set),
    // named by the entry's file name; made when missing, never null.
    CPlayerStatsForRoundSet* GetStatsForRoundSet(unsigned int index);
    // The same for the quest at that index of "Quests" (-1: the selected quest).
    CPlayerStatsForQuest* GetStatsForQuest(unsigned int index);
    unsigned int GetNumberOfQuestsWithStats() const { return m_NumQuests; }

    CJString m_Name;                                  // "Name"
    unsigned int m_ShipArt = 0;                       // "Ship Art": item of the player-ship style-sheet list
    unsigned int m_BallArt = 0;                       // "Ball Art": item of the sequence list
    unsigned int m_Difficulty = 2;                    // "Difficulty" (DifficultyType)
    CPlayerStatsForRoundSet** m_LevelSets = nullptr;  // "Stats For Round Sets", owned, sorted by name
    unsigned int m_NumLevelSets = 0;
    unsigned int m_LevelSetsCapacity = 0;
    CPlayerStatsForQuest** m_Quests = nullptr;  // "Stats For Quests", owned, in order of creation
    unsigned int m_NumQuests = 0;
    unsigned int m_QuestsCapacity = 0;
    unsigned int m_QuestSelected = 0;         // "Quest Selected": item of "Quests"
    unsigned int m_SelectedRoundSet = 0;      // "Selected Round Set": item of the level-set list
    bool m_ARoundSetHasBeenSelected = false;  // "A RoundSet Has Been Selected"
    unsigned int m_ExperiencePoints = 0;      // "Experience Points"
    unsigned int m_LastSelectedGameType = 0;  // "Last Selected Game Type": item of the game-type list
    CObject* m_pCatalogFilter = nullptr;      // "CatalogFilter", owned CCatalogFilter
    CWinStats m_StandardQuestWinStats;        // "Standard Quest Win Stats"
    CWinStats m_Radezaz2QuestWinStats;        // "Radezaz 2 Quest Win Stats"
    CWinStats m_RingMasterWinStats;           // "Ring Master Win Stats"
    bool m_HasSeenSuggestOtherModes = false;  // "Has Seen Suggest Other Modes"
};

// The statistics store: the profiles and which is current, the running game, totals and bests,
// counters, the catalog's session and directory of URLs. Instance() is the one the game uses:
// loaded on its first use, saved when the program ends.
class CStats : public CObject {
    DECLARE_PERSISTENT_CLASS(CStats, CObject)
    // A store at its defaults (no profile); Load fills it.
    CStats();
    ~CStats() override;

    static CStats* Instance();
    static CStats* InstancePC() { return Instance(); }
    // Instance() as before its first use: its next use empties it and loads it from the user data
    // folder then in force, where the program's end saves it too. What it held and had not saved
    // is dropped. For a process that starts the program over one user data folder after another
    // (the tests); the game never calls it.
    static void ResetInstance();

    // Reads "Stats.dat" from the user data folder (compressed or plain text). No file: the
    // defaults. A file the reader rejects is moved aside ("Stats.dat.bad", then "Stats.dat.bad.1",
    // ".2" and so on; the newest ten are kept) and reported, and what was read before the fault
    // stays. Then a store without profiles gets one default profile, and
    // "Current Player" is brought within the profiles. Answers the current player's index.
    unsigned int Load();
    // Writes the store compressed through a temporary file renamed over "Stats.dat"; false
    // (the old file kept, the failure reported to the player) when anything failed.
    bool Save();
    // Save while the screen holds the game for a fade: the disk is waited for on a thread of its
    // own and the hold lasts until the file is written (SaveObjectCompressedBehindFade), a failure
    // reported to the player then; at once without a hold.
    void SaveBehindFade();
    // Why the last Load rejected the file (empty when it did not).
    const CJString& GetLastLoadFailure() const { return m_LastLoadFailure; }

    // ---- Profiles ----
    unsigned int GetNumPlayers() const { return m_NumPlayers; }
    CPlayerStats* GetPlayerStats(unsigned int i) const { return i < m_NumPlayers ? m_Players[i] : nullptr; }
    CPlayerStats* GetCurrentPlayer();
    void SelectCurrentPlayer(unsigned int i);
    // Takes the profile: appended to an empty list, else placed just before the last profile;
    // it becomes current.
    void AddPlayer(CPlayerStats* player);
    // Deletes profile i; the current player stays the same profile, or becomes 0 when it was i.
    // The last profile is never deleted (false).
    bool DeletePlayerStats(unsigned int i);

    // ---- The current player's records ----
    // Of the selected level set; made when missing.
    CPlayerStatsForRoundSet* GetCurrentPlayerStats();
    // Of the named level set, or null (never made).
    CPlayerStatsForRoundSet* GetCurrentPlayerStatsForRoundsetNamed(const char* name);
    // Of the selected quest; made when missing.
    CPlayerStatsForQuest* GetCurrentPlayerQuestStats();
    // The selected level set; the default set is selected first when none ever was.
    unsigned int GetRoundSetSelected();
    void SetRoundSetSelected(unsigned int index);
    void SetRoundSetSelectedToDefault();

    // ---- The running game ----
    CGameStats* GetCurrentGameStats() { return &m_CurrentGame; }
    // The running game as it stood when the current level started.
    CSuspendedGameStats* GetCurrentGameStatsAtLevelStart() { return &m_CurrentGameAtLevelStart; }
    // "Current Game" back to its defaults.
    void BeginNewGame();
    // The game's lives become the playfield's, and the selected set's "Last Game Played" a copy
    // of it.
    void SetLastGamePlayedToCurrentGameStats();
    // A game that scored points is over: it counts as finished and is added into the set's and
    // everybody's totals and bests; then the store is saved (the result).
    bool CloseCurrentGameStats();

    // "Kids", "Easy", "Medium", "Hard", "Insane" (translated); "Medium" for any other value.
    static CJString GetDifficultyName(unsigned int difficulty);

    CPlayerStats** m_Players = nullptr;  // "Players", owned
    unsigned int m_NumPlayers = 0;
    unsigned int m_PlayersCapacity = 0;
    unsigned int m_CurrentPlayer = 0;                     // "Current Player"
    unsigned int m_ProgramLaunchesSinceVersionCheck = 3;  // "Program Launches Since Version Check"
    CGameStats m_AllPlayersTotals;                        // "All Players Totals"
    CGameStats m_AllPlayersBest;                          // "All Players Best"
    CGameStats m_CurrentGame;                             // "Current Game"
    CJString m_SessionID;                                 // "SessionID"
    unsigned int m_ProgramLaunches = 0;                   // "Program Launches"
    unsigned int m_FramesRunning = 0;                     // "Frames Running"
    unsigned int m_FramesPlayed = 0;                      // "Frames Played"
    unsigned int m_FramesPlayedZimboFrolic = 0;           // "Frames Played Zimbo Frolic"
    CObject* m_pURLDirectory = nullptr;                   // "URL Directory", owned CCatalogWebResponse

protected:
    // Writes the compressed store through a temporary file renamed over the host file; a
    // failure is not reported (the last save, made while the process's objects are destroyed).
    bool WriteTo(const char* hostPath);

private:
    // A store without profiles gets the default profile; "Current Player" is brought within
    // the profiles.
    void EnsureAProfile();
    // Deletes a profile's storage slot and its profile.
    void RemovePlayerAt(unsigned int i);

    CSuspendedGameStats m_CurrentGameAtLevelStart;  // never written
    CJString m_LastLoadFailure;
};

// Static shortcuts to the current player's profile and its record of the selected level set.
class CInfo {
public:
    static CJString GetPlayerName();
    static unsigned int GetSelectedQuestIndex();
    static void SetSelectedQuestIndex(unsigned int quest);
    static unsigned int GetSelectedRoundsetIndex();
    // The second number is not used.
    static void SetSelectedRoundsetIndex(unsigned int set, unsigned int unused = 0);
    static bool GetWasRoundCompleted(unsigned int round);
    static void SetRoundWasCompleted(unsigned int round);
    // Marks the round of the given set completed (quest and planet are not used).
    static void SetRoundWasCompleted(unsigned int quest, unsigned int planet, unsigned int set, unsigned int round);
    static unsigned int GetNumberOfRoundsCompleted(unsigned int quest, unsigned int planet, unsigned int set);
    static unsigned int GetExperiencePoints();
    // A negative amount takes points away (never below 0).
    static void AddToExperiencePoints(int points);
    static unsigned int GetLastSelectedLevelIndex();
    static void SetLastSelectedLevelIndex(unsigned int round);
    static unsigned int GetLevelOfDifficulty();
    static void SetLevelOfDifficulty(unsigned int difficulty);
    static bool GetWasCoinFound(unsigned int round, unsigned int ring, unsigned int levelCrc);
    static void SetWasCoinFound(unsigned int round, unsigned int ring, bool found, unsigned int levelCrc);
    // Rings 1 to 5 of the level found, under any checksum.
    static unsigned int GetNumberCoinFoundOnLevel(unsigned int round);
};
