// CSlideShow: full-screen still pictures shown while the main loop is not running (the company
// logo and the splash at start-up, loading and completion screens). Each slide is centred on a
// black screen and faded in; the previous one stays for the minimum display time (or until a
// key or a new mouse press) and is faded out first.
#pragma once

#include <cstdint>

#include "runtime/Rect.h"

class CBlitType;
class CFrame;
class CFrameOverlayOptions;
class CFrameReference;
class CTextSubstitutionList;

class CSlideShow {
public:
    CSlideShow() = default;
    // Deletes the current slide (no fade).
    ~CSlideShow();
    CSlideShow(const CSlideShow&) = delete;
    CSlideShow& operator=(const CSlideShow&) = delete;

    // Shows a frame the caller keeps; the layout (drawn onto a private copy) and the
    // substitutions may be null.
    void Show(CFrame* frame, const CFrameOverlayOptions* layout, CTextSubstitutionList* substitutions);
    // Takes the reference. A frame without pixels leaves the previous slide on screen.
    void Show(CFrameReference* slide, const CFrameOverlayOptions* layout, CTextSubstitutionList* substitutions);
    // Waits until the current slide has been shown for the minimum time, or a key or a new
    // mouse press ends the wait (that press's left button is then taken back). The first call
    // never waits; every call restarts the timer.
    void WaitForMinElapsTime();
    // Waits, fades the current slide out and drops it; the screen is left dark.
    void FadeOutLast();
    // Erases the screen and draws the slide centred.
    void Draw(CFrame* screen);
    void DrawToScreenAndFlip();

    // Seconds a slide stays at least (3.0; 0 for none).
    float m_MinimumDisplayTime = 3.0f;

    uint32_t GetLastShownTime() const { return m_LastShownTime; }
    CFrame* GetCurrentFrame() const;
    const CRect& GetDestinationRect() const { return m_DestRect; }

private:
    uint32_t m_LastShownTime = 0;
    CRect m_SourceRect;
    CRect m_DestRect;
    const CBlitType* m_pBlitType = nullptr;
    CFrameReference* m_pCurrent = nullptr;
};
