// The front end's shared page pieces.
#include "game/frontend/MenuHelpers.h"

#include "gui/JMessageBox.h"
#include "layout/FrameOverlayOptions.h"
#include "gui/JWindowControls.h"
#include "runtime/Command.h"

// Finds layouts with a fallback, puts up modal message boxes, builds button rows, and closes a
// page ahead of its follow-up command. The functions keep no state between calls and work on the
// window passed in.
CFrameOverlayOptions* LayoutNamed(const char* name)
{
    const unsigned int index = FrameOverlayOptionsList.Find(name);
    if (index != CVirtualArray::NotFound)
        return FrameOverlayOptionsList.GetObject(index);
    return FrameOverlayOptionsList.GetNumItems() ? FrameOverlayOptionsList.GetObject(0u) : nullptr;
}

void ShowFrontEndMessage(CJWindow* over, const CJString& title, const CJString& text)
{
    if (!over)
        return;
    auto* box = new CJMessageBox(over, &title, &text, nullptr, nullptr, nullptr, false, 500);
    over->OpenModalWindow(box, eWinPosCentred);
}

std::vector<CJButton*> AddDialogButtonRow(CJWindow* window, std::initializer_list<const CJString*> titles)
{
    std::vector<CJButton*> buttons;
    for (const CJString* title : titles) {
        auto* button = new CJButton(window, title, nullptr);
        // The first button goes below the previous child, the others to the right of the button
        // before.
        window->AddChild(button, buttons.empty() ? eWinPosBelowPrevious : eWinPosRightOfPrevious, nullptr,
                         kDefaultSpacing, kDefaultSpacing, 0);
        buttons.push_back(button);
    }
    if (!buttons.empty())
        window->ArrangeDialogButtons(buttons.front(), buttons.back(), 0, false, true, -999, true);
    return buttons;
}

void CloseThenRun(CJWindow* window, CCommand*& command)
{
    CCommand* taken = command;
    // The holder may be a member of the window, so it is copied and cleared before Close, whose
    // deletion of the window could otherwise take the command with it.
    command = nullptr;
    if (window)
        window->Close();
    if (taken) {
        taken->Execute();
        delete taken;
    }
}
