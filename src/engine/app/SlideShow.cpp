// The loading-screen slide show.
#include "app/SlideShow.h"

#include <algorithm>

#include "app/GameBase.h"
#include "app/GameBaseServices.h"
#include "app/Keyboard.h"
#include "app/Mouse.h"
#include "blit/BlitNormal.h"
#include "image/Frame.h"
#include "image/FrameReference.h"
#include "platform/ScreenFrame.h"
#include "platform/WindowSDL.h"
#include "runtime/Hal.h"

namespace {

bool IsPaletteSlide(const CFrame* frame)
{
    const CPalette* palette = frame ? frame->GetPaletteIfAllocated() : nullptr;
    return palette && palette->GetData();
}

// A fade the screen holds for the main loop (the end of a round) waits for passes of a loop
// that does not run while slides are shown: the fades asked for meanwhile would never start,
// and the loops below would wait for them for ever. The slide replaces what the hold shows.
void EndHeldFade(CScreenFrame* screen)
{
    if (screen->IsHoldingForFade())
        screen->EndHold();
}

}  // namespace

CSlideShow::~CSlideShow() { delete m_pCurrent; }

CFrame* CSlideShow::GetCurrentFrame() const { return m_pCurrent ? m_pCurrent->m_pFrame : nullptr; }

void CSlideShow::WaitForMinElapsTime()
{
    CKeyboard& keyboard = CKeyboard::Instance();
    CMouse& mouse = CMouse::Instance();
    keyboard.FlushKeys(eFlushPumpEvents);
    uint32_t now = GetSystemTickCount();
    // A button counts only when pressed anew (one held since the start must be released first),
    // even when it is released again before it is looked at.
    CMouse::CButtonPresses presses;
    mouse.TakeButtonPresses(&presses);
    if (m_LastShownTime != 0) {
        const float seconds = std::max(0.0f, m_MinimumDisplayTime);
        const uint32_t minimum = uint32_t(seconds * 1000.0f);
        while (minimum > now - m_LastShownTime) {
            ProcessSystemEvents();
            now = GetSystemTickCount();
            if (keyboard.AnyKeyWasPressed()) {
                keyboard.FlushKeys(eFlushPumpEvents);
                break;
            }
            if (mouse.TakeButtonPresses(&presses)) {
                // The click ends the wait; it must not also press a button of the game.
                mouse.SetCurButtonsState(mouse.ReadButtons() & ~1u);
                mouse.ForgetButtonPresses();
                break;
            }
        }
    }
    keyboard.FlushKeys(eFlushPumpEvents);
    m_LastShownTime = now;
}

void CSlideShow::Draw(CFrame* screen)
{
    CFrame* frame = GetCurrentFrame();
    if (!screen || !frame)
        return;
    screen->Erase();
    CRect r;
    frame->GetClippingRect(&r);
    const long dx = (long(screen->GetWidth()) - long(frame->GetWidth())) / 2;
    const long dy = (long(screen->GetHeight()) - long(frame->GetHeight())) / 2;
    m_SourceRect = r;
    m_DestRect = r;
    m_DestRect.Offset(dx - r.left, dy - r.top);
    m_pBlitType = &BlitNormal;
    CRect source = m_SourceRect, dest = m_DestRect;
    screen->Blit(frame, &source, &dest, m_pBlitType);
}

void CSlideShow::DrawToScreenAndFlip()
{
    CScreenFrame& screen = CScreenFrame::Instance();
    const unsigned int buffers = screen.GetAdditionalBufferCount() + 1;
    for (unsigned int i = 0; i < buffers; ++i) {
        screen.LockBits();
        Draw(&screen);
        screen.UnlockBits();
        screen.Flip();
    }
    if (pTheGame)
        pTheGame->IncrementDrawCount();
}

void CSlideShow::Show(CFrame* frame, const CFrameOverlayOptions* layout, CTextSubstitutionList* substitutions)
{
    Show(new CFrameReference(frame, false), layout, substitutions);
}

void CSlideShow::Show(CFrameReference* slide, const CFrameOverlayOptions* layout, CTextSubstitutionList* substitutions)
{
    if (!slide)
        return;
    if (!slide->m_pFrame || !slide->m_pFrame->GetBuffer()) {
        delete slide;
        return;
    }
    FadeOutLast();
    m_pCurrent = slide;

    CFrame* frame = slide->m_pFrame;
    const unsigned int depth = CFrame::GetDefaultGraphicBitDepth();
    const bool copy = frame->IsCompressed() ||
                      (layout && (!slide->m_Owned || frame->GetBitDepth() != depth));
    if (copy) {
        // A frame of a list is never drawn on: the layout goes onto a private copy.
        CFrame* own = new CFrame;
        own->Initialize(frame->GetWidth(), frame->GetHeight(), depth);
        own->SetUpperLeftOffset(frame->GetUpperLeftOffsetX(), frame->GetUpperLeftOffsetY());
        own->Blit(frame, 0, 0, &BlitNormal);
        m_pCurrent = new CFrameReference(own, true);
        delete slide;
        frame = own;
    }
    if (layout)
        if (const CGameBaseLayoutServices* layouts = GetGameBaseLayoutServices())
            if (layouts->m_pApplyToFrame)
                layouts->m_pApplyToFrame(layout, frame, substitutions);

    CScreenFrame& screen = CScreenFrame::Instance();
    EndHeldFade(&screen);
    if (IsPaletteSlide(frame)) {
        DrawToScreenAndFlip();
        screen.FadeToPalette(frame, &m_SourceRect, &m_DestRect, m_pBlitType, frame->GetPaletteIfAllocated(), 250,
                             true);
        return;
    }
    screen.DoGammaFadeDown(0.25f, 5.0f, eFadeReturnAtOnce);
    screen.Update(1.0f);
    screen.DoGammaFadeUp(0.25f, eFadeReturnAtOnce);
    uint32_t last = GetSystemTickCount();
    while (screen.GetFadeLevel() < 1.0f && screen.GetFadeMode() == CScreenFrame::eFadingUp) {
        screen.PaceFadeFrame();
        DrawToScreenAndFlip();
        const uint32_t now = GetSystemTickCount();
        screen.Update(float(now - last) / 1000.0f);
        last = now;
    }
    DrawToScreenAndFlip();
}

void CSlideShow::FadeOutLast()
{
    WaitForMinElapsTime();
    CScreenFrame& screen = CScreenFrame::Instance();
    EndHeldFade(&screen);
    CFrame* frame = GetCurrentFrame();
    if (frame) {
        if (IsPaletteSlide(frame)) {
            screen.FadeToBlack(frame, &m_SourceRect, &m_DestRect, m_pBlitType, 250);
        } else {
            screen.DoGammaFadeDown(0.25f, 5.0f, eFadeReturnAtOnce);
            uint32_t last = GetSystemTickCount();
            while (screen.GetFadeLevel() > 0.0f && screen.GetFadeMode() == CScreenFrame::eFadingDown) {
                screen.PaceFadeFrame();
                const uint32_t now = GetSystemTickCount();
                screen.Update(float(now - last) / 1000.0f);
                last = now;
                DrawToScreenAndFlip();
            }
        }
        DrawToScreenAndFlip();
    } else {
        screen.FadeToBlack(nullptr, &m_SourceRect, &m_DestRect, m_pBlitType, 250);
    }
    delete m_pCurrent;
    m_pCurrent = nullptr;
}
