// CExperiencePointsForLevel: the experience of one round, owned by the playfield, and its display
// after a completed round (the rank screen).
//
// Stand-in until experience points are built: nothing is counted or shown. A display that is
// started ends at once, as if the rank screen had been closed: the first Update after
// StartCountdownToBeginDisplay calls CPlayfield::CloseRankScreen(), which deletes the record, so
// the caller must not use the record after that Update.
#pragma once

class CFrameInterface;

class CExperiencePointsForLevel {
public:
    // The first field: the round was completed in this play.
    bool m_RoundCompleted = false;

    // Back to a new round's values.
    void Zero();
    void SetPreviousTimeData(unsigned int round);
    void CalculateXpForThisPlay();
    void StartCountdownToBeginDisplay();
    void AboutToEndDisplay();
    void Update(float seconds);
    void Draw(CFrameInterface* frame);

private:
    bool m_DisplayStarted = false;
};
