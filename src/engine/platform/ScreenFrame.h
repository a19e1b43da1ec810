// CScreenFrame: the display, a frame whose pixels are SDL's 800 x 600 software video surface.
// It records every area drawn into a pool of at most 100 dirty rectangles, copies only those to
// the display at a flip, folds the brightness setting and gamma fades into its opaque blits,
// and switches between full screen and a window.
#pragma once

#include <cstdint>

#include "image/Frame.h"
#include "image/Palette.h"

class CBlitType;

// How a gamma fade returns: 1 waits until the fade is done, anything else returns at once.
enum CFadeControl : int {
    eFadeReturnAtOnce = 0,
    eFadeWaitUntilDone = 1,
};

class CScreenFrame : public CFrame {
    DECLARE_PERSISTENT_CLASS(CScreenFrame, CFrame)
public:
    using CFrame::Blit;
    using CFrame::FillBox;
    using CFrame::LineFloat;
    using CFrame::TransBox;
    using CFrameInterface::Box;
    using CFrameInterface::Box3DShade;

    static constexpr unsigned int kWidth = 800;
    static constexpr unsigned int kHeight = 600;
    static constexpr unsigned int kMaxDirtyRects = 100;

    // Fade modes.
    enum { eFadingUp = 0, eFadingDown = 1, eNoFade = 2 };

    // The one screen, made on first use.
    static CScreenFrame& Instance();
    // True once a video mode has been requested.
    static bool IsInitialized();
    static void SetInitialized(bool initialized);

    CScreenFrame();
    ~CScreenFrame() override;

    // ---- Mode ----
    // Sets 800 x 600 at the default graphic depth (32 falls back to 24, then 16) full screen
    // or in a window; tells the game (ChangedResolution) and writes INI "Full Screen". A switch
    // that fails puts the previous mode back and answers false.
    bool SetFullScreen(bool full);
    bool GetFullScreen() const { return m_FullScreen; }
    // Opens the video mode; false when SDL refuses it (the previous surfaces stay).
    bool SetResolution(unsigned int* width, unsigned int* height, unsigned int* depth, unsigned int requestedDepth);
    // Whether a display surface exists.
    bool HasSurface() const;
    unsigned int GetNumFullScreenModes() const { return m_NumModes; }
    bool GetVideoMemoryFlag() const { return m_VideoMemory; }
    bool Get565() const { return m_Is565; }
    unsigned int GetBufferCount() const { return m_BufferCount; }
    unsigned int GetAdditionalBufferCount() const { return m_AdditionalBufferCount; }

    // ---- Pixels ----
    // Points the frame at the drawing surface's pixels (locking SDL's surface when it must be).
    // Locks do not nest: the first UnlockBits releases.
    void LockBits();
    void UnlockBits();
    bool IsLocked() const { return m_SystemSurfaceLocked; }
    // Shows the dirty rectangles on the display (the whole surface past 99) and empties the
    // pool: of each, the rows whose pixels differ from the picture shown last; nothing when none
    // do. Always true.
    bool Flip();
    // Shows the whole picture again, as it is (the window was uncovered: the display lost its
    // pixels, and a flip shows only what changed): the picture last flipped, and where the screen
    // draws into SDL's display surface itself, what was drawn since, which the next flip then
    // counts as shown. Nothing without a surface.
    void ShowWholePictureAgain();
    // Clears the software surface (black) and flips it.
    void CLS();
    void FlushToHardware() {}

    // ---- Brightness and fades ----
    void SetGammaCorrection(float gamma);
    float GetGammaCorrection() const { return m_GammaCorrection; }
    // Gamma correction times the fade level.
    float GetScreenTotalGamma() const { return m_GammaCorrection * m_FadeLevel; }
    float GetFadeLevel() const { return m_FadeLevel; }
    int GetFadeMode() const { return m_FadeMode; }
    float GetSafetyTime() const { return m_SafetyTime; }
    // Advances the fade (and the safety rule that brings a dark screen back).
    void Update(float dt);
    void DoGammaFadeUp(float seconds, CFadeControl control);
    void DoGammaFadeDown(float seconds, float safetySeconds, CFadeControl control);
    // The waited fade down without a wait inside the caller: the copy of the screen is taken now,
    // and the main loop shows the wait's frames one pass at a time while it holds the game (no
    // events dispatched, nothing updated or drawn) until the fade is done. The player sees what
    // a waited fade shows, and no single pass lasts the whole fade. A fade asked for during the
    // hold starts when the hold ends, as it would after a waited fade.
    void HoldForGammaFadeDown(float seconds, float safetySeconds);
    bool IsHoldingForFade() const { return m_Holding; }
    // One round of the waited fade's loop (advance by the ticks since the last round, blit the
    // copy, flip); true while the hold goes on. The hold ends when the fade and the background
    // jobs begun meanwhile (CBackgroundJobs) are done: their completions run, and the fade asked
    // for meanwhile starts.
    bool ShowHeldFadeFrame();
    // A loop that shows a fade frame after frame shows one per refresh of the display (60 a
    // second), not as many as the processor can draw: waits (SleepForMicroseconds) until a
    // refresh has passed since the last frame so paced, by the tick count.
    void PaceFadeFrame();
    // Ends a hold without showing the rest of its fade (the game goes away): its background jobs
    // are finished, the fade asked for meanwhile starts.
    void EndHold();
    // The blit mode an opaque "Normal" blit onto this screen uses now, and the signed amount it
    // was chosen from (negative darkens; the chosen blit gets its magnitude).
    const CBlitType* ChooseNormalBlit(long* amount = nullptr) const;

    // ---- Palettes (8-bit output and the 8-bit source lookups) ----
    void SetPalette(const CPalette* palette, bool includeTopEntries);
    void FadeToPalette(CFrame* frame, CRect* sourceRect, CRect* destRect, const CBlitType* blitType,
                       const CPalette* target, unsigned int milliseconds, bool includeTopEntries);
    void FadeToBlack(CFrame* frame, CRect* sourceRect, CRect* destRect, const CBlitType* blitType,
                     unsigned int milliseconds);

    // ---- Dirty rectangles (tests and the flip read them) ----
    unsigned int GetDirtyRectCount() const;
    // The i-th stored rectangle in list order (sorted by top); false past the end.
    bool GetDirtyRect(unsigned int i, CRect* rect) const;
    unsigned int GetMaxDirtyRects() const;
    // Whether the last flip copied and showed the whole surface.
    bool GetLastFlipWasWhole() const { return m_LastFlipWasWhole; }
    // The pixels the last flip showed (0: the picture had not changed).
    unsigned int GetLastFlipShownArea() const { return m_LastFlipShownArea; }
    unsigned int GetLockCount() const { return m_LockCount; }

    // ---- Drawing: each locks around the frame's own operation and records what it touches ----
    bool Blit(const CFrameInterface* source, CRect* sourceRect, CRect* destRect, const CBlitType* blitType) override;
    void BlitFast(const CFrameInterface* source, const CRect* sourceRect, const CRect* destRect,
                  const CBlitType* blitType) override;
    bool Render(const CRenderableObject& object) override;
    void Erase() override;
    // Opaque black over the rectangle.
    void Erase(const CRect* rect) override;
    void Fill(const CColor& color) override;
    void FillBox(const CRect* rect, const CColor& color) override;
    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& color) override;
    void LineFloat(float x1, float y1, float x2, float y2, const CColor& color, float width) override;
    uint32_t PPoint(int32_t x, int32_t y) const override;
    bool PPoint(int32_t x, int32_t y, CColor* color) const override;
    void PSet(int32_t x, int32_t y, const CColor& color) override;
    void TransBox(const CRect* rect, const CPalette* remap) override;
    void Box(const CRect* rect, const CColor& color);
    void Box3DShade(const CRect* rect, const CColor& light, const CColor& dark);

private:
    // Blits the copy of the screen until the fade is done.
    void ReDrawFrameUntilFadeIsDone();
    // The copy of the screen that the waited fade shows, and the tick its loop counts from.
    void CopyScreenForFade();
    // One round of the waited fade's loop.
    void ShowFadeFrame();
    // The hold's end: the background jobs finished, the fade asked for meanwhile started (a
    // waited fade down holds again: true).
    bool EndHeld();
    // Runs body with the surface locked, locking and unlocking only when it was not locked.
    template <class TBody>
    auto WithLock(TBody body) const;

    unsigned int m_BufferCount = 0;
    unsigned int m_AdditionalBufferCount = 0;
    unsigned int m_NumModes = 0;
    bool m_VideoMemory = false;
    bool m_Is565 = true;
    float m_GammaCorrection = 1.0f;
    bool m_FullScreen = true;
    int m_FadeMode = eNoFade;
    float m_FadeLevel = 1.0f;
    float m_FadeTotalTime = 0.0f;
    float m_FadeRemainingTime = 0.0f;
    float m_SafetyTime = 5.0f;
    bool m_Holding = false;
    uint32_t m_FadeFrameTick = 0;  // the tick of the waited fade's last round
    uint32_t m_PacedFadeFrameTick = 0;  // the tick of the last PaceFadeFrame
    // A fade asked for during a hold: mode (eNoFade for none), seconds, safety seconds, control.
    int m_HeldNextMode = eNoFade;
    float m_HeldNextSeconds = 0.0f;
    float m_HeldNextSafety = 0.0f;
    CFadeControl m_HeldNextControl = eFadeReturnAtOnce;
    unsigned int m_LockCount = 0;
    bool m_SystemSurfaceLocked = false;
    bool m_LastFlipWasWhole = false;
    unsigned int m_LastFlipShownArea = 0;
};

// Marks the screen initialised (the video settings call it before the first mode is set).
void CScreenFrameSetInited();
// Switch the screen when it is initialised; a failure shows the system message "ERROR" with
// "could not set full screen mode" or "could not set windowed mode" and answers false.
bool SetScreenFullScreen();
bool SetScreenWindowed(bool unused = false);
// Asked before every new video mode whether the display takes it (false: the mode is refused
// as a display without it refuses it). For the failure paths the dummy video driver never
// takes; null (the default) takes every mode. Answers the previous gate.
using CScreenModeGate = bool (*)(bool fullScreen);
CScreenModeGate SetScreenModeGate(CScreenModeGate gate);

// Adds a rectangle to the pool, splitting it around the rectangles it overlaps so that no two
// stored rectangles overlap; nothing past 99 stored or for an empty rectangle.
void AddDirtyRectAfterClipping(const CRect* rect);
// The same after clipping to the frame's clipping rectangle.
void AddDirtyRectClippedToFrame(const CScreenFrame* frame, const CRect* rect);

// The screen's brightness as the dirty-rectangle frames ask for it: true when target is the
// screen, with its total gamma.
bool ScreenFrameGammaHook(const CFrameInterface* target, float* totalGamma);
