// Menu pages and picture windows.
#include "gui/MenuWindow.h"

#include "blit/BlitTrans.h"
#include "image/OffsetClippedProxyFrame.h"

// Lets menu pages replace each other in one parent, with the replaced page kept hidden until its
// successor goes. A page owns the window it holds: its destructor puts that window back into the
// parent, or deletes it if there is no parent. HideThisAndOpen adds a link to this chain,
// CloseThisAndOpen passes the link on to the next page, and
// DoNotShowThePreviusWindowWhenThisOneCloses deletes the chain. The picture window is a menu page
// sized to its picture.
const char* const JPictureWindowString = "CJPictureWindow";

// ---- Menu page ----

CMenuWindow::CMenuWindow(const CJWindow* parent) : CJFrameWindow(parent) { ConstructMenu(); }
CMenuWindow::CMenuWindow(const CJWindow* parent, const CJString& title) : CJFrameWindow(parent, title)
{
    ConstructMenu();
}
CMenuWindow::CMenuWindow(const CJWindow* parent, const CJString* title) : CJFrameWindow(parent, title)
{
    ConstructMenu();
}
CMenuWindow::CMenuWindow(const CJWindow* parent, const char* title) : CJFrameWindow(parent, CJString(title))
{
    ConstructMenu();
}

void CMenuWindow::ConstructMenu() { m_bDraggable = false; }

CMenuWindow::~CMenuWindow()
{
    CJWindow* held = m_pWindowToShowWhenClosed;
    m_pWindowToShowWhenClosed = nullptr;
    if (!held)
        return;
    if (m_pParent) {
        m_pParent->AddChildAsFirst(held, eWinPosKeep, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
        // The place is restored after the window is back in the tree, because SetPos derives the
        // screen rectangle from the parent.
        CRect rect = m_HiddenWindowRect;
        held->SetPos(&rect);
        held->ShowWindow(1, eLeaveFocus);
    } else {
        delete held;
    }
}

void CMenuWindow::SetHiddenWindowToShowWhenThisWindowCloses(CJWindow* window)
{
    // Passing the window already held does not delete it; passing null deletes the held one and
    // leaves none.
    if (m_pWindowToShowWhenClosed && m_pWindowToShowWhenClosed != window) {
        CJWindow* old = m_pWindowToShowWhenClosed;
        m_pWindowToShowWhenClosed = nullptr;
        delete old;
    }
    m_pWindowToShowWhenClosed = window;
    if (window) {
        // Remembered for the destructor. This method only hides the window, taking it out of the
        // tree is up to the caller.
        m_HiddenWindowRect = window->GetPos();
        window->ShowWindow(0, eLeaveFocus);
    }
}

void CMenuWindow::HideThisAndOpen(CMenuWindow* next, bool centred)
{
    if (!next)
        return;
    next->SetModalFlag(GetModalFlag());
    // Read before RemoveChild, as the parent is still needed to insert next.
    CJWindow* parent = m_pParent;
    if (parent)
        parent->RemoveChild(this);
    if (parent)
        parent->AddChildAsFirst(next, centred ? eWinPosCentred : eWinPosKeep, nullptr, kDefaultSpacing, kDefaultSpacing,
                                0);
    next->SetHiddenWindowToShowWhenThisWindowCloses(this);
}

void CMenuWindow::OpenInPlace(CJWindow* window)
{
    if (!window)
        return;
    // The cast relies on this answer, so only classes derived from CMenuWindow may return true.
    if (window->IsMenuWindowHack())
        HideThisAndOpen(static_cast<CMenuWindow*>(window), true);
    else
        OpenModalWindow(window, eWinPosCentred);
}

void CMenuWindow::CloseThisAndOpen(CMenuWindow* next, bool centred)
{
    if (!next)
        return;
    // The held window is handed over before Close(), otherwise this page's destructor would bring
    // it back. After Close() only locals and arguments are used, so it does not matter whether
    // this object still exists.
    CJWindow* held = m_pWindowToShowWhenClosed;
    m_pWindowToShowWhenClosed = nullptr;
    next->m_pWindowToShowWhenClosed = held;
    next->m_HiddenWindowRect = m_HiddenWindowRect;
    CJWindow* parent = m_pParent;
    Close();
    if (parent)
        parent->AddChildAsFirst(next, centred ? eWinPosCentred : eWinPosKeep, nullptr, kDefaultSpacing, kDefaultSpacing,
                                0);
}

void CMenuWindow::DoNotShowThePreviusWindowWhenThisOneCloses()
{
    if (!m_pWindowToShowWhenClosed)
        return;
    // The held page drops its own held page first, so when it is deleted next it has nothing to
    // bring back.
    m_pWindowToShowWhenClosed->DoNotShowThePreviusWindowWhenThisOneCloses();
    SetHiddenWindowToShowWhenThisWindowCloses(nullptr);
}

bool CMenuWindow::KeyDown(unsigned int character)
{
    if (CJWindow::KeyDown(character))
        return true;
    CJWindow* button = nullptr;
    switch (character) {
    case kCharDown:
    case kCharRight: return ActivateNextTargetableChild();
    case kCharUp:
    case kCharLeft: return ActivatePrevTargetableChild();
    case kCharEnter:
        // Enter goes to the first child before the default button; a page without children ignores
        // it.
        if (!m_pFirstChild)
            return false;
        if (m_pFirstChild->ActivatedByShortcutMessage())
            return true;
        button = m_pDefaultButton;
        break;
    case kCharDefaultAction: button = m_pDefaultButton; break;
    case kCharEscape: button = m_pCancelButton; break;
    default: return false;
    }
    if (!button)
        return false;
    // The key counts as handled once a button is set, whatever the button answers.
    button->ActivatedByShortcutMessage();
    return true;
}

// ---- Picture window ----

CJPictureWindow::CJPictureWindow(const CJWindow* parent, CFrameInterface* picture, int x, int y)
    : CMenuWindow(parent, JPictureWindowString), m_pPicture(picture), m_X(x), m_Y(y)
{
    // Without a picture the size is left alone.
    if (picture)
        SetSize(int(picture->GetWidth()), int(picture->GetHeight()));
    SetSpaceAroundText(2);
}

// The picture is not deleted here, so it must outlive the window's drawing.
CJPictureWindow::~CJPictureWindow() = default;

void CJPictureWindow::Draw(COffsetClippedProxyFrame* frame)
{
    // Drawn first, so that what CJWindow::Draw adds lies on top.
    if (m_pPicture)
        frame->Blit(m_pPicture, m_X, m_Y, &BlitTrans);
    CJWindow::Draw(frame);
}
