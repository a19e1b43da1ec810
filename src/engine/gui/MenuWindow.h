// Menu pages: CMenuWindow, a frame window the user does not drag, driven by the keyboard as well
// as the mouse, that replaces another page and brings it back when it closes; and
// CJPictureWindow, a page that shows one picture.
#pragma once

#include "gui/JFrameWindow.h"

class CMenuWindow : public CJFrameWindow {
public:
    explicit CMenuWindow(const CJWindow* parent);
    CMenuWindow(const CJWindow* parent, const CJString& title);
    CMenuWindow(const CJWindow* parent, const CJString* title);
    CMenuWindow(const CJWindow* parent, const char* title);
    ~CMenuWindow() override;

    bool KeyDown(unsigned int character) override;
    void DoNotShowThePreviusWindowWhenThisOneCloses() override;
    bool IsMenuWindowHack() const override { return true; }

    // Opens next in place of this page; this page comes back when next closes.
    void HideThisAndOpen(CMenuWindow* next, bool centred);
    // Opens a menu page in place of this page (this page comes back when it closes), any other
    // window as a modal window centred over it; null opens nothing.
    void OpenInPlace(CJWindow* window);
    // Closes this page and opens next, handing over the page this one was holding.
    void CloseThisAndOpen(CMenuWindow* next, bool centred);
    // Holds the window (a window held already is deleted first) outside the tree, hidden.
    void SetHiddenWindowToShowWhenThisWindowCloses(CJWindow* window);
    CJWindow* GetHiddenWindow() const { return m_pWindowToShowWhenClosed; }

    void SetDefaultButton(CJWindow* button) { m_pDefaultButton = button; }
    void SetCancelButton(CJWindow* button) { m_pCancelButton = button; }
    CJWindow* GetDefaultButton() const { return m_pDefaultButton; }
    CJWindow* GetCancelButton() const { return m_pCancelButton; }

protected:
    void ConstructMenu();

    CJWindow* m_pWindowToShowWhenClosed = nullptr;
    CJWindow* m_pDefaultButton = nullptr;
    CJWindow* m_pCancelButton = nullptr;
    CRect m_HiddenWindowRect;
};

class CJPictureWindow : public CMenuWindow {
public:
    CJPictureWindow(const CJWindow* parent, CFrameInterface* picture, int x, int y);
    ~CJPictureWindow() override;
    void Draw(COffsetClippedProxyFrame* frame) override;
    bool MouseDragged(CPoint*, CPoint*, unsigned int, CSequence**) override { return false; }
    using CJWindow::Draw;

private:
    CFrameInterface* m_pPicture;
    int32_t m_X;
    int32_t m_Y;
};

extern const char* const JPictureWindowString;
