// The active players of a game: how many take part and, for each, the mouse they steer with and
// the ship and ball art they chose. The party-mode menu fills the list, a new game reads it to
// give each player a ship and controls, and the balls read their art from it.
#pragma once

#include "runtime/List.h"

class CActivePlayer {
public:
    unsigned int m_MouseIndex = 0xFFFFFFFFu;  // the multi-mouse mouse; all ones none
    unsigned int m_ShipStyleSheetIndex = 0;   // item of the player-ship style-sheet list
    unsigned int m_BallSequenceIndex = 0;     // item of the sequence list
};

class CActivePlayerList {
public:
    static CActivePlayerList& Instance();
    ~CActivePlayerList();

    unsigned int GetNumberOfActivePlayers() const { return m_NumActive; }
    // Record i (below the number of records made).
    CActivePlayer* GetPlayer(unsigned int i) const { return m_Players[i]; }
    unsigned int GetNumberOfRecords() const { return m_Players.GetCount(); }
    // The count becomes n; records are made until there are n; existing ones keep their values.
    void SetNumberOfActivePlayers(unsigned int n);
    // The first active record with that mouse, or 0xFFFFFFFF.
    unsigned int FindPlayerWithMouseIndex(unsigned int mouse) const;
    // The active record of the mouse; else the first active record without a mouse takes it;
    // else the records take it in turn (the first overflow goes to record 1).
    unsigned int GetOrAddPlayerForMouseIndex(unsigned int mouse);
    // Records 0 and 1 change places (when both exist).
    void SwapPlayerPositions();
    // The ball art of player i: under a game type for several players, record i's (with own
    // balls) or record 1's; otherwise the current player's "Ball Art".
    unsigned int GetBallSequenceIndexForPlayer(unsigned int player) const;

    // Back to no records and the turn counter to 0 (for tests and a new program run).
    void Reset();

private:
    CActivePlayerList() = default;
    CArrayPOD<CActivePlayer*> m_Players;  // owned; never removed while the list lives
    unsigned int m_NumActive = 0;
    unsigned int m_RoundRobin = 0;
};
