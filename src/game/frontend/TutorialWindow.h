// CTutorialWindow: the modal window that shows one tutorial page (picture, title, lesson and the
// continue hint, under the page's decorative layout), fading in and out, closable by any click
// or key once the continue delay has passed; the pointer comes back where it was afterwards.
#pragma once

#include "gui/JFrameWindow.h"

class CJStatic;
class CTutorial;
class CWindowedBrowsableImage;

class CTutorialWindow : public CJFrameWindow {
public:
    // Builds the page under parent (which supplies the skin theme), centred on the display
    // options' centre position, and plays the display options' "Open Sound".
    CTutorialWindow(const CJWindow* parent, CTutorial* tutorial);
    // Puts the pointer back where it was at opening, with the visibility it had.
    ~CTutorialWindow() override;

    void Update(float dt) override;
    void Draw(COffsetClippedProxyFrame* frame) override;
    // Any button and any key: closing starts once the delay has passed; handled either way, so
    // nothing behind the page receives it.
    bool MouseDown(CMouseButtonNumber button, CPoint* point) override;
    bool KeyDown(unsigned int character) override;
    using CJFrameWindow::Draw;

    CTutorial* GetTutorial() const { return m_pTutorial; }
    CWindowedBrowsableImage* GetPicture() const { return m_pPicture; }
    CJStatic* GetTitleText() const { return m_pTitle; }
    CJStatic* GetText() const { return m_pText; }
    CJStatic* GetContinueHint() const { return m_pContinueHint; }
    float GetRemainingContinueDelay() const { return m_RemainingContinueDelay; }
    bool IsClosing() const { return m_bClosing; }

private:
    // Plays "Close Sound" and sets the closing flag, the first time only.
    void StartClosing();

    CTutorial* m_pTutorial;                         // not owned
    CWindowedBrowsableImage* m_pPicture = nullptr;  // a child; null without "Art"
    CJStatic* m_pTitle = nullptr;                   // a child; null without a title
    CJStatic* m_pText = nullptr;                    // a child
    CJStatic* m_pContinueHint = nullptr;            // a child, hidden until the delay has passed
    float m_RemainingContinueDelay = 0.0f;          // seconds
    int m_PointerX = 0;                             // the pointer at opening
    int m_PointerY = 0;
    bool m_bPointerWasVisible = false;
    bool m_bClosing = false;
};
