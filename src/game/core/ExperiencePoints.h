// CExperiencePointsForLevel: the experience points of one play of a level, owned by the
// playfield: zeroed when the level starts, rings counted during play, totalled when the level is
// completed, then handed to the display that counts them onto the player's points.
//
// The display: 0.05 s after the level ends the playfield is emptied, the statistics saved, the
// rings credited during play taken back and the rank screen (the My Stuff window) opened; the
// command queue then counts the total back onto the player one point at a time while Draw shows
// the count over the playfield. Closing the rank screen (CPlayfield::CloseRankScreen) ends the
// display and deletes the record, crediting whatever was not counted yet. When no rank screen
// can open, the display ends at once in BeginDisplay: the Update that begins it may delete the
// record, so the caller must not use the record after that Update. The player is left with every
// point of the level either way.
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
    // Queues the count, empties the playfield behind a fade, saves the statistics, takes back the
    // rings credited during play (so that the count adds the whole total) and opens the rank
    // screen; without one the display ends at once.
    void BeginDisplay();
    // Counts one point of the total onto the player.
    void AwardOneOfTheEarnedXp();
    // The same, with the counted-point sound; answers whether points remain to be counted.
    bool VisualyAwardOneOfTheEarnedXp();
    // Fades the screen down and up and deletes the rank screen.
    void AboutToEndDisplay();
    void AddXpAndRankStatsToSubstitutionList(CTextSubstitutionList* list) const;
    // Once the display has begun: the layout "Display/End Of Level Xp Display" of "Ranks", and
    // beside the rank screen (unless it shows the first promotion) "End Of Level Right Side
    // Diplay" with the planet of the selected level set.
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
    CJWindow* m_pDisplayWindow;     // the rank screen, owned; null when none
    float m_BeginCountdown;         // seconds before the display begins; idle when not positive
    bool m_RingsTakenBack;          // the rings credited during play were taken back for the count
};

// One step of the count, run from the command queue: the display record's next point, and the
// next step queued while points remain.
void TryToVisualyAwardOneOfTheEarnedXp();
