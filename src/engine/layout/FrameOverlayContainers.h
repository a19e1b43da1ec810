// Layout items that draw other items instead of themselves: the conditional item draws one of
// two children depending on whether a substituted text is empty (or "0"); the nested item
// draws a whole other layout of the layout list, displaced. Both hand the caller's parameters
// on unchanged and take part in the searches by name.
#pragma once

#include "layout/FrameOverlay.h"

class CConditionalFrameOverlay : public CFrameOverlay {
    DECLARE_PERSISTENT_CLASS(CConditionalFrameOverlay, CFrameOverlay)
public:
    CConditionalFrameOverlay();
    ~CConditionalFrameOverlay() override;

    using CFrameOverlay::FindChildOverlay;
    // The friendly class name, a blank and "String To Check" as stored.
    void GetDescription(CJString& out, const char* suffix) override;
    void Draw(CDrawParams* params) override;
    // Moves both children.
    void Move(int dx, int dy) override;
    // The chosen child's answer (null included); without a chosen child, this item by its "ID".
    CFrameOverlay* FindChildOverlay(const char* name, CTextSubstitutionList* substitutions, CPoint* offset) override;

    // The child for the substituted text: the not-empty one unless the text is empty or
    // exactly "0" (an unreplaced token counts as not empty). May be null.
    CFrameOverlay* GetChosenOverlay(CTextSubstitutionList* substitutions) const;

    CFrameOverlay* m_pOverlayWhenEmpty = nullptr;     // owned
    CFrameOverlay* m_pOverlayWhenNotEmpty = nullptr;  // owned
    CJString m_StringToCheck;
};

class CNestedFooFrameOverlay : public CFrameOverlay {
    DECLARE_PERSISTENT_CLASS(CNestedFooFrameOverlay, CFrameOverlay)
public:
    CNestedFooFrameOverlay();
    ~CNestedFooFrameOverlay() override;

    using CFrameOverlay::FindChildOverlay;
    // The friendly class name, a blank and the file-name part of the nested layout's name.
    void GetDescription(CJString& out, const char* suffix) override;
    // The nested layout's pass with the same parameters, everything drawn moved by "Positon".
    // A layout already being drawn on the current path is not entered again.
    void Draw(CDrawParams* params) override;
    // Moves "Positon"; the nested layout stays as it is.
    void Move(int dx, int dy) override;
    // A hit in the nested layout (the offset then holds "Positon" added); else this item by its
    // "ID". A layout already being searched on the current path is not entered again.
    CFrameOverlay* FindChildOverlay(const char* name, CTextSubstitutionList* substitutions, CPoint* offset) override;

    CPoint m_Position;           // displacement of the nested layout
    unsigned int m_FooFile = 0;  // FrameOverlayOptionsList index (not owned)
};
