// The help pages: a full-screen page that draws one screen layout per help page inside a frame
// layout holding the done, next and previous buttons and the page numbers. CHelpMenuOptions is
// the designer record that names them (the general object "Help Menu Options").
#pragma once

#include "gui/MenuWindow.h"
#include "object/Object.h"

class CJButton;
class CTextSubstitutionList;

class CHelpMenuOptions : public CObject {
    DECLARE_PERSISTENT_CLASS(CHelpMenuOptions, CObject)
    CHelpMenuOptions();
    ~CHelpMenuOptions() override;

    // The general object "Help Menu Options" (a missing one ends the program).
    static CHelpMenuOptions* Instance();

    unsigned int m_StructureOverlay = 0;          // "Structure Overlay": item of the layout list
    unsigned int* m_PageFrameOverlays = nullptr;  // "Page Frame Overlays List": the pages, in order
    unsigned int m_NumPageFrameOverlays = 0;
    unsigned int m_PageFrameOverlaysCapacity = 0;
};

class COrbalithHelpMenu : public CMenuWindow {
public:
    explicit COrbalithHelpMenu(const CJWindow* parent);
    ~COrbalithHelpMenu() override;

    void Draw(COffsetClippedProxyFrame* frame) override;
    bool ParentNotify(CJWindow* sender, CNotifyMessage code) override;
    using CJWindow::Draw;

    // What the frame layout is drawn with: the page number (from 1), the page count and
    // whether page numbers show (1 with two pages or more, else 0).
    void AddPageSubstitutions(CTextSubstitutionList* substitutions) const;

    unsigned int GetPage() const { return m_Page; }
    unsigned int GetNumPages() const;
    CJButton* GetDoneButton() const { return m_pDoneButton; }
    CJButton* GetNextButton() const { return m_pNextButton; }  // null with fewer than two pages
    CJButton* GetPrevButton() const { return m_pPrevButton; }  // null with fewer than two pages

private:
    CJButton* m_pNextButton = nullptr;
    CJButton* m_pPrevButton = nullptr;
    CJButton* m_pDoneButton = nullptr;
    unsigned int m_Page = 0;
};
