// Small pieces the front end's pages share: a refusal or notice box, a row of dialog buttons,
// and closing a page before running the command it hands on.
#pragma once

#include <initializer_list>
#include <vector>

class CCommand;
class CFrameOverlayOptions;
class CJButton;
class CJString;
class CJWindow;

// The layout of that name, else the list's item 0 (the layout that draws nothing); null only
// while the list is empty. For the pages whose layouts are optional.
CFrameOverlayOptions* LayoutNamed(const char* name);
// A modal message box over the window (centred, wrapped at 500 pixels) with an OK button.
void ShowFrontEndMessage(CJWindow* over, const CJString& title, const CJString& text);
// Buttons with the titles below the window's last child, in one row arranged as its dialog
// buttons (stretched to the widest when they fit, the window grown to fit them).
std::vector<CJButton*> AddDialogButtonRow(CJWindow* window, std::initializer_list<const CJString*> titles);
// Takes the command out of its holder, closes the window, then runs the command (when there
// is one) and deletes it. Nothing of the window may be used afterwards.
void CloseThenRun(CJWindow* window, CCommand*& command);
