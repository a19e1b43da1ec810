// The level editor's scroll of the playfield view.
#include "game/core/ScrollManager.h"

// Sums the editor's drags into one offset that the point conversions and the drawing proxy both
// apply negated.
void CScrollManager::Reset() { m_X = m_Y = 0; }

void CScrollManager::AddScrollAmmount(const CPoint& amount)
{
    m_X += amount.x;
    m_Y += amount.y;
}

void CScrollManager::AdjustScreenToLocal(CPoint* point) const
{
    if (!point)
        return;
    point->x -= m_X;
    point->y -= m_Y;
}

void CScrollManager::AdjustScreenToLocal(CFPoint* point) const
{
    if (!point)
        return;
    point->x -= float(m_X);
    point->y -= float(m_Y);
}

CFrameInterface* CScrollManager::GetFrameToDrawTo(CFrameInterface* target)
{
    if (!IsScrolled())
        return target;
    // The single member proxy is aimed anew here, so a frame returned by an earlier call changes
    // along with it.
    m_Proxy.SetTarget(target);
    m_Proxy.SetUpperLeftOffset(-m_X, -m_Y);
    return &m_Proxy;
}
