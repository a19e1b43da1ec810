// CJMessageBox, the modal dialog that shows a text and a row of buttons: the OK box of notices
// and questions whose buttons run commands. CJWindow::MessageBox opens the plain kind.
#pragma once

#include "gui/JFrameWindow.h"

class CCommand;
class CJButton;

class CJMessageBox : public CJFrameWindow {
public:
    CJMessageBox(const CJWindow* parent, const CJString* title, const CJString* text, CJWindow* openIn,
                 const CJString* buttonLabel, CCommand* command, bool closeOnCommand, unsigned int wrapWidth);
    ~CJMessageBox() override;

    // Enter and Esc press the default button; hot keys work without Alt.
    bool KeyDown(unsigned int character) override;
    // Code 0 from any child (a button without a command) closes the box.
    bool ParentNotify(CJWindow* sender, CNotifyMessage code) override;

    // Adds a ready-made button to the row, which is centred at the bottom (equal widths when
    // they fit; the box widens when the row needs it).
    void AddButton(CJWindow* button);
    // A new button that runs the command and then closes the box at the next update.
    CJButton* AddButton(const CJString* label, CCommand* command);

    CJWindow* GetFirstButton() const { return m_pFirstButton; }
    CJWindow* GetDefaultButton() const { return m_pDefaultButton; }
    // The button Enter and Esc press (the first one until this is called); the first button's
    // Enter hot key moves to it.
    void SetDefaultButton(CJWindow* button);
    void SetStretchButtons(bool stretch) { m_bStretchButtons = stretch; }
    // A box the player must answer with one of its buttons: Esc does nothing (Enter still
    // presses the default button).
    void SetEscapeIgnored(bool ignored) { m_bEscapeIgnored = ignored; }

private:
    CJWindow* m_pFirstButton = nullptr;
    CJWindow* m_pDefaultButton = nullptr;
    bool m_bStretchButtons = true;
    bool m_bEscapeIgnored = false;
};

extern CTranslatedJString OkButtonLabel;

// Tells the player that a file could not be saved ("Could Not Save", naming the file and the
// reason) in a message box over the screen window, or as a system message when there is none.
// The toolkit's services make it the reporter of failed saves (runtime/SaveFailures.h).
void ShowSaveFailureInAMessageBox(const char* hostPath, const char* reason);
