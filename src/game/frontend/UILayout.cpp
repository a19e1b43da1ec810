// The layout records' stand-in: defaults in memory.
#include "game/frontend/UILayout.h"

// Holds the shared layout records, each created at its first Instance call, and the four
// scoreboard numbers.
CScoreboardNumber TotalRings;
CScoreboardNumber ExtraLives;
CScoreboardNumber RingsOnLevel;
CScoreboardNumber BallSpeed;

CRivOZodezeLayout& CRivOZodezeLayout::Instance()
{
    static CRivOZodezeLayout s_Layout;
    return s_Layout;
}

CUILayout& CUILayout::Instance()
{
    static CUILayout s_Layout;
    return s_Layout;
}

void CScoreboardNumber::Draw(CFrameInterface*, const CPoint&, const CJString&, unsigned int) {}
void CScoreboardNumber::Draw(CFrameInterface*, const CPoint&, int, unsigned int) {}

void CScoreboardNumber::Restart()
{
    m_ElapsedTime = 0.0f;
    // The timer starts at -1, so the first Restart only sets it to 0; the flag is set from the
    // second on.
    if (m_SecondTimer < 0.0f)
        m_SecondTimer = 0.0f;
    else
        m_Restart = true;
}
