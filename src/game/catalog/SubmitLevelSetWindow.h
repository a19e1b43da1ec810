// The window that shares the player's own level set with the catalog (CSubmitLevelSetWindow):
// the set's name, author, description, level count and cover level, what keeps it from being
// published, and the upload of its file as a multipart form with the reply's verdict. Laid out
// by the screen layout "Submit LevelSet": the buttons stand at its markers "Edit", "Submit" and
// "Cancel".
#pragma once

#include "gui/MenuWindow.h"
#include "runtime/JString.h"

class CJButton;
class CRoundSet;
class CWebTransfer;

class CSubmitLevelSetWindow : public CMenuWindow {
public:
    // Modal over the parent, 800 by 600; the active level set is the one shown and sent.
    explicit CSubmitLevelSetWindow(const CJWindow* parent);
    // A running transfer is deleted with the window; its reply is never looked at.
    ~CSubmitLevelSetWindow() override;

    void Update(float dt) override;
    void Draw(COffsetClippedProxyFrame* frame) override;
    using CJWindow::Draw;

    // What keeps the set from being published, one line each joined by "\r\n", at most 10 lines;
    // empty when it can be sent (and for no set at all there is nothing to send: one line).
    static CJString FindErrorsInLevelSet(CRoundSet* set);

    // The transfer's done command: reads the reply, shows it, and closes the window on success.
    void ProcessResultsFromServer();

    // ---- Button commands ----
    // Closes the window and opens the property window, its history emptied, on the active set.
    void DoEdit();
    // Saves the active set and uploads its file to the directory's submit address; nothing while a
    // transfer runs or while the set fails the checks. A set that cannot be saved is not sent (the
    // failed save is reported), nor one without an http or https address to send it to.
    void DoSubmit();
    // Closes the window; a running upload is dropped.
    void DoCancel();

    // ---- What the window shows (worked out again at every draw) ----
    // "%s[CoverLevel]": the cover level's number from 1 (the set's cover index held to the last
    // level), " - " and the level's name as typed; empty for a set without levels.
    static CJString GetCoverLevelText(CRoundSet* set);
    // The status text and whether "Submit" may be pressed, as the next draw shows them.
    CJString GetStatusText() const;
    CJButton* GetEditButton() const { return m_pEditButton; }
    CJButton* GetSubmitButton() const { return m_pSubmitButton; }
    CJButton* GetCancelButtonControl() const { return m_pCancelButtonControl; }
    CWebTransfer* GetTransfer() const { return m_pTransfer; }

    // The reply's error text as shown: "<br>" becomes a line break, "ERROR: " is dropped, markup
    // is not interpreted and the text is cut to a readable length.
    static CJString ErrorTextForDisplay(const CJString& errorMessage);

private:
    // Enables "Submit" only when the set passes and nothing is being sent.
    void RefreshSubmitButton();

    CJButton* m_pEditButton = nullptr;
    CJButton* m_pSubmitButton = nullptr;
    CJButton* m_pCancelButtonControl = nullptr;
    CWebTransfer* m_pTransfer = nullptr;  // owned; null while idle
};

// Opens the submission window for the active level set over the parent, modal and centred.
// Answers the window, or null when the layout is missing.
CSubmitLevelSetWindow* OpenSubmitLevelSetWindow(CJWindow* parent);
