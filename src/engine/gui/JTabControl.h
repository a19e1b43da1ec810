// CJTabControl: several page windows in one place under a row of tabs, exactly one page visible.
// Pages are ordinary child windows titled with their tab text; tabs that do not fit overlap
// evenly, a click or Ctrl+Tab switches pages.
#pragma once

#include <vector>

#include "gui/JWindow.h"

class CJTabControl : public CJWindow {
public:
    explicit CJTabControl(const CJWindow* parent);
    ~CJTabControl() override;

    void Draw(COffsetClippedProxyFrame* frame) override;
    bool MouseDown(CMouseButtonNumber button, CPoint* point) override;
    bool KeyDown(unsigned int key) override;
    void SetPos(CRect* rect) override;
    using CJWindow::Draw;

    // The page becomes a child below the tab row and the visible page; returns its index.
    unsigned int AddPage(CJWindow* page);
    // Unless silent, the page switch sounds.
    void ActivatePage(unsigned int index, bool silent);
    void ActivatePage(unsigned int index) { ActivatePage(index, true); }
    void ActivatePageP(CJWindow* page);
    CJWindow* FindPageNamed(const CJString& title);
    // Grows the control to hold every page.
    void GrowUp();

    void SetShowTabs(bool show) { m_bShowTabs = show; }
    bool GetShowTabs() const { return m_bShowTabs; }
    unsigned int GetNumPages() const { return m_NumPages; }
    unsigned int GetCurPage() const { return m_CurPage; }
    CJWindow* GetPage(unsigned int index) const { return index < m_Pages.size() ? m_Pages[index] : nullptr; }
    // Local coordinates; an empty rectangle out of range.
    CRect GetTabRect(unsigned int index) const { return index < m_TabRects.size() ? m_TabRects[index] : CRect(); }
    int GetTabOverlap() const { return m_TabOverlap; }
    int GetTabRowHeight() const { return m_TabRowHeight; }

private:
    void CalculateButtonRects();

    bool m_bShowTabs = true;
    unsigned int m_NumPages = 0;
    std::vector<CJWindow*> m_Pages;  // the array is owned, the pages are children
    std::vector<CRect> m_TabRects;
    int32_t m_TabRowHeight = 0;
    unsigned int m_CurPage = 0;
    int32_t m_TabOverlap = 0;
};
