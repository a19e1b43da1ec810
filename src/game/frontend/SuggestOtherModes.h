// The suggest-other-modes page: once per player, after the chosen level of the chosen planet of
// the standard quest, a full-screen page offers to go on as before ("continue") or to leave the
// quest for the online catalog ("tryothermodes"), the quest being saved at the next level.
#pragma once

#include "gui/MenuWindow.h"

class CCommand;
class CJButton;

// Shows the page (handing it the continuation) when it is due, else runs the continuation at
// once; owns the continuation from the call on.
void SuggestOtherModesIfNeededThenDoThis(CCommand* continuation);
// Forgets the level set found for the page, so the next decision looks it up again (tests).
void ResetSuggestOtherModesLevelSet();

class CSuggestOtherModesScreen : public CMenuWindow {
public:
    // continuation: owned from now on.
    CSuggestOtherModesScreen(const CJWindow* parent, CCommand* continuation);
    ~CSuggestOtherModesScreen() override;
    void Draw(COffsetClippedProxyFrame* frame) override;
    bool ParentNotify(CJWindow* sender, CNotifyMessage code) override;
    using CJWindow::Draw;

    CJButton* GetContinueButton() const { return m_pContinue; }
    CJButton* GetTryOtherModesButton() const { return m_pTryOtherModes; }

private:
    CJButton* m_pContinue = nullptr;
    CJButton* m_pTryOtherModes = nullptr;
    CCommand* m_pContinuation = nullptr;
};
