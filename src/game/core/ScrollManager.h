// CScrollManager: the offset by which the level editor scrolls the playfield view, and the
// shifted drawing target the playfield draws through while it is scrolled.
#pragma once

#include "image/OffsetProxyFrame.h"
#include "runtime/Rect.h"

class CFrameInterface;

class CScrollManager {
public:
    // Offset (0, 0) (at every round start).
    void Reset();
    // Adds to the offset (the level editor's drag).
    void AddScrollAmmount(const CPoint& amount);
    // An offset component is not 0.
    bool IsScrolled() const { return m_X != 0 || m_Y != 0; }
    // Subtracts the offset from a screen point.
    void AdjustScreenToLocal(CPoint* point) const;
    void AdjustScreenToLocal(CFPoint* point) const;
    // The target itself while not scrolled; else a proxy aimed at it with the upper-left offset
    // (-x, -y), valid until the next call.
    CFrameInterface* GetFrameToDrawTo(CFrameInterface* target);

    int GetX() const { return m_X; }
    int GetY() const { return m_Y; }

private:
    int m_X = 0;
    int m_Y = 0;
    COffsetProxyFrame m_Proxy;
};
