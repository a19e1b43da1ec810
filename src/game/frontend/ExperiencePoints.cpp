// The experience points' stand-in: nothing counted, a display ends at once.
#include "game/frontend/ExperiencePoints.h"

#include "game/core/Playfield.h"

void CExperiencePointsForLevel::Zero()
{
    m_RoundCompleted = false;
    m_DisplayStarted = false;
}

void CExperiencePointsForLevel::SetPreviousTimeData(unsigned int) {}
void CExperiencePointsForLevel::CalculateXpForThisPlay() {}
void CExperiencePointsForLevel::StartCountdownToBeginDisplay() { m_DisplayStarted = true; }
void CExperiencePointsForLevel::AboutToEndDisplay() {}

void CExperiencePointsForLevel::Update(float)
{
    // No rank screen opens: the display ends as a closed rank screen ends it. This deletes the
    // record; nothing of it is touched afterwards.
    if (m_DisplayStarted)
        CPlayfield::Instance()->CloseRankScreen();
}

void CExperiencePointsForLevel::Draw(CFrameInterface*) {}
