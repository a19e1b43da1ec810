// CExperiencePointsForLevel: the experience points of one play of a level, owned by the
// playfield: zeroed when the level starts, rings counted during play, totalled when the level is
// completed, then handed to the display that counts them onto the player's points.
//
// The display itself (the rank screen and the count-up drawn over the playfield) is not built
// yet: a display that begins ends at once, as if the rank screen had been closed, so the first
// Update after StartCountdownToBeginDisplay whose countdown runs out calls
// CPlayfield::CloseRankScreen(), which deletes the record: the caller must not use the record
// after that Update. The player is left with every point of the level either way.
#pragma once

class CFrameInterface;
class CJWindow;
class CTextSubstitutionList;

class CExperiencePointsForLevel {
public:
    CExperiencePointsForLevel() { Zero(); }
    // Credits the points not counted yet (see AboutToEndDisplay and the class comment).
    ~CExperiencePointsForLevel();
    CExperiencePointsForLevel(const CExperiencePointsForLevel&) = delete;
    CExperiencePointsForLevel& operator=(const CExperiencePointsForLevel&) = delete;

    // Every field back to nothing.
    void Zero();
    // Whether the round was completed, and all its rings held, before this play.
    void SetPreviousTimeData(unsigned int round);
    // The totals of a completed play: completion and ring bonuses earned for the first time,
    // plus the rings collected.
    void CalculateXpForThisPlay();
    void StartCountdownToBeginDisplay();
    void Update(float seconds);
    // Saves the statistics and takes back the rings credited during play, so that the count
    // adds the whole total; then (until the display is built) ends the display at once.
    void BeginDisplay();
    // Counts one point of the total onto the player.
    void AwardOneOfTheEarnedXp();
    // The same, with the counted-point sound; answers whether points remain to be counted.
    bool VisualyAwardOneOfTheEarnedXp();
    void AboutToEndDisplay();
    void AddXpAndRankStatsToSubstitutionList(CTextSubstitutionList* list) const;
    void Draw(CFrameInterface* frame);

    bool m_RoundCompleted;          // completed this play (not set for the menu's level)
    bool m_CompletedBefore;         // completed by this player before this play
    unsigned int m_CompletionXp;    // "XP For Completing Level" when earned by this play
    bool m_AllRingsThisPlay;        // all five rings collected in this play
    bool m_AllRingsBefore;          // all five rings held before this play
    unsigned int m_RingBonusXp;     // "XP For Getting Rings" when earned by this play
    unsigned int m_RingsCollected;  // rings collected in this play, each credited at once
    unsigned int m_TotalXp;         // ring bonus + completion + rings collected
    unsigned int m_AwardedSoFar;    // points counted by the display
    CJWindow* m_pDisplayWindow;     // the rank screen; null when none (none opens yet)
    float m_BeginCountdown;         // seconds before the display begins; idle when not positive
    bool m_RingsTakenBack;          // the rings credited during play were taken back for the count
};
