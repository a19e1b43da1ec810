// Ranks: the rank table (the general object "Ranks" of class CRanks, each rank a CRank) that
// turns a player's experience points into a rank, the award values and display settings of the
// end-of-level count, the ships and balls every player owns and those that ranks unlock; and
// the layout item CFrameOverlayRankImage that layouts may hold.
#pragma once

#include "layout/FrameOverlay.h"
#include "object/LocalizedStringProperty.h"
#include "object/Object.h"
#include "runtime/LocalizedText.h"

class CRank : public CObject {
    DECLARE_PERSISTENT_CLASS(CRank, CObject)
    CRank();
    ~CRank() override;

    CLocalizedStringProperty m_Name;            // "Name"
    unsigned int m_ExperiencePoints = 0;        // "Experience Points" needed to hold the rank
    unsigned int m_ShipStyleSheetToUnlock = 0;  // "Ship Style Sheet To Unlock": 0 none
    unsigned int m_BallToUnlock = 0;            // "Ball To Unlock": item of the sequence list, 0 none
};

class CRanks : public CObject {
    DECLARE_PERSISTENT_CLASS(CRanks, CObject)
    CRanks();
    ~CRanks() override;

    // The general object "Ranks" (a missing one ends the program).
    static CRanks* Instance();

    unsigned int GetNumRanks() const { return m_NumRanks; }
    // The rank held with xp points: the last whose "Experience Points" are not above xp (rank
    // 0 from 0 points, whatever its own value).
    unsigned int GetRankIndexExperiencePoints(unsigned int xp) const;
    // Null past the end (and for an empty entry).
    CRank* GetRankByIndex(unsigned int i) const { return i < m_NumRanks ? m_Ranks[i] : nullptr; }
    CRank* GetCurrentRankForExperiencePoints(unsigned int xp) const;
    // The rank after the current one, or null at the last.
    CRank* GetNextRankForExperiencePoints(unsigned int xp) const;

    // Unlockable ship number n with the ranks up to and including rankShown reached: the nth
    // pre-unlocked ship, else the ship of the (n - pre-unlocked count)th rank that unlocks one;
    // NotFound beyond. Balls alike.
    unsigned int GetUnlockableShip(unsigned int n, unsigned int rankShown) const;
    unsigned int GetUnlockableBall(unsigned int n, unsigned int rankShown) const;

    static constexpr unsigned int NotFound = 0xFFFFFFFFu;

    CRank** m_Ranks = nullptr;  // "Ranks", owned, lowest first
    unsigned int m_NumRanks = 0;
    unsigned int m_RanksCapacity = 0;
    unsigned int m_XpForCompletingLevel = 5;     // "XP For Completing Level"
    unsigned int m_XpForGettingRings = 5;        // "XP For Getting Rings"
    unsigned int m_EndOfLevelXpDisplay = 0;      // "Display/End Of Level Xp Display": a screen layout
    float m_OpacityOfPastRankIcon = 0.6f;        // "Display/Opacity Of Past Rank Icon"
    float m_TimeBeforeCountingBegins = 3.5f;     // "Display/Time Before Counting Begins", seconds
    float m_TimeBetweenPointsCounted = 0.75f;    // "Display/Time Between Points Counted", seconds
    unsigned int m_PointCountedSound = 0;        // "Display/Point Counted Sound": item of "Audio"
    unsigned int m_ShipUnlockedSequence = 0;     // "Display/Ship Unlocked Sequence"
    unsigned int m_BallUnlockedSequence = 0;     // "Display/Ball Unlocked Sequence"
    unsigned int m_ShipOrBallUnlockedAudio = 0;  // "Display/Ship Or Ball Unlocked Audio"
    unsigned int* m_PreUnlockedShips = nullptr;  // "PreUnlocked Ships": ship style sheets
    unsigned int m_NumPreUnlockedShips = 0;
    unsigned int m_PreUnlockedShipsCapacity = 0;
    unsigned int* m_PreUnlockedBalls = nullptr;  // "PreUnlocked Balls": sequences
    unsigned int m_NumPreUnlockedBalls = 0;
    unsigned int m_PreUnlockedBallsCapacity = 0;
};

// A rank's icon in a layout; nothing in the game draws it.
class CFrameOverlayRankImage : public CFrameOverlay {
    DECLARE_PERSISTENT_CLASS(CFrameOverlayRankImage, CFrameOverlay)
public:
    CFrameOverlayRankImage();
    ~CFrameOverlayRankImage() override;

    void Draw(CDrawParams* params) override;
    void Move(int dx, int dy) override;

    unsigned int m_Rank = 0;  // "Rank", counted from 0
    CPoint m_Position;        // "Position"
};

// "Finished": shown in place of the points needed for the next rank past the last rank.
extern CTranslatedJString FinishedString;
