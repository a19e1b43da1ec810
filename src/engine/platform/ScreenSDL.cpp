// The screen frame over SDL 1.2's software video surface.
#include "platform/ScreenFrame.h"

#include <SDL/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "blit/BlitNormal.h"
#include "blit/BlitNormalTo555.h"
#include "blit/BlitNormalWithGammaCorrection.h"
#include "blit/Blit.h"
#include "platform/WindowSDL.h"
#include "platform/X11FullScreen.h"
#include "runtime/BackgroundJobs.h"
#include "runtime/Config.h"
#include "runtime/Fatal.h"
#include "runtime/Hal.h"
#include "runtime/PerformanceCounter.h"

IMPLEMENT_PERSISTENT_CLASS(CScreenFrame, 1.0f)

#if defined(__SANITIZE_ADDRESS__)
// The leak checker of sanitised builds (the tests) is not told of memory SDL 2 allocates behind
// the 1.2 interface, or by the D-Bus library it talks to the desktop through: SDL keeps some of
// what it allocates while opening the video for the process's life and loses some at SDL_Quit.
// Their frames carry no frame pointers, so a report names only the library, not the call that
// led into it; the suppression is by library.
extern "C" const char* __lsan_default_suppressions() { return "leak:libSDL2-2.0.so\nleak:libdbus-1.so\n"; }
#endif

void CScreenFrame::AddProperties() {}

namespace {

// ---- Surfaces ----
SDL_Surface* screen = nullptr;        // the display surface
SDL_Surface* bgra_surface = nullptr;  // the drawing surface: screen, or a converting copy
CScreenModeGate s_ModeGate = nullptr;

bool s_ScreenIsInitialized = false;

// The picture last handed to SDL, as the drawing surface held it (empty: none yet, or the surface
// has changed since). A flip shows only what differs from it: the game marks every area it draws
// into, also where it draws the same pixels again (a window redrawn over itself), and showing a
// picture costs SDL a copy of the whole screen into its texture and one onto the window.
std::vector<unsigned char> s_Shown;

bool IsBgraSurface(const SDL_Surface* surface)
{
    const SDL_PixelFormat* f = surface->format;
    return f->BitsPerPixel == 32 && f->Rmask == 0xFF0000 && f->Gmask == 0xFF00 && f->Bmask == 0xFF;
}

bool SurfaceMustLock(const SDL_Surface* surface)
{
    return surface->offset != 0 || (surface->flags & (SDL_HWSURFACE | SDL_ASYNCBLIT | SDL_RLEACCEL)) != 0;
}

// ---- Dirty-rectangle pool ----
struct CDirtyRectEntry {
    int16_t x;
    int16_t y;
    uint16_t w;
    uint16_t h;
    CDirtyRectEntry* next;
};

CDirtyRectEntry m_allocatedRects[CScreenFrame::kMaxDirtyRects];
CDirtyRectEntry* m_freeDirtyRects = nullptr;
CDirtyRectEntry* m_dirtyRects = nullptr;
unsigned int m_dirtyRectCount = 0;
unsigned int maxDirtyRects = 0;

void ResetDirtyRects()
{
    for (unsigned int i = 0; i < CScreenFrame::kMaxDirtyRects; ++i)
        m_allocatedRects[i].next = i + 1 < CScreenFrame::kMaxDirtyRects ? &m_allocatedRects[i + 1] : nullptr;
    m_freeDirtyRects = &m_allocatedRects[0];
    m_dirtyRects = nullptr;
    m_dirtyRectCount = 0;
}

// ---- Palettes (768 bytes b, g, r) ----
CPalette BlackPalette;
CPalette StartPalette;
CPalette WorkPalette;
CPalette OriginalPalette;
CPalette GammaPalette;

void AllocatePalettes()
{
    for (CPalette* palette : {&BlackPalette, &StartPalette, &WorkPalette, &OriginalPalette, &GammaPalette})
        palette->Allocate(PaletteOperation_Palette);
    std::memset(BlackPalette.GetData(), 0, BlackPalette.GetSize());
}

CSystemEventSink* GameSink()
{
    CSystemEventSink* sink = GetSystemEventSink();
    return sink && sink->HasGame() ? sink : nullptr;
}

}  // namespace

// ---- Construction and mode ----

CScreenFrame& CScreenFrame::Instance()
{
    static CScreenFrame s_Screen;
    return s_Screen;
}

bool CScreenFrame::IsInitialized() { return s_ScreenIsInitialized; }

void CScreenFrame::SetInitialized(bool initialized) { s_ScreenIsInitialized = initialized; }

void CScreenFrameSetInited() { CScreenFrame::SetInitialized(true); }

CScreenFrame::CScreenFrame()
{
    ResetDirtyRects();
    InitProperties();
    AllocatePalettes();
    if (GetBitDepth() == 8)
        std::memset(AllocatePalette()->GetData(), 0, 768);
}

CScreenFrame::~CScreenFrame()
{
    // The pixels belong to SDL; the frame must not free them.
    SetBuffer(nullptr);
    m_SystemSurfaceLocked = false;
    s_ScreenIsInitialized = false;
    FreeProperties();
}

bool CScreenFrame::HasSurface() const { return screen != nullptr; }

namespace {

// The copy of the screen that a waited fade shows.
CFrame& FadeCopy()
{
    static CFrame s_Copy;
    return s_Copy;
}

}  // namespace

bool CScreenFrame::SetResolution(unsigned int* width, unsigned int* height, unsigned int* depth,
                                 unsigned int requestedDepth)
{
    (void)depth;
    m_VideoMemory = false;
    s_ScreenIsInitialized = true;
    const unsigned int w = width ? *width : kWidth;
    const unsigned int h = height ? *height : kHeight;
    if (screen && GetBitDepth() == requestedDepth && GetWidth() == w && GetHeight() == h &&
        ((screen->flags & SDL_FULLSCREEN) != 0) == m_FullScreen)
        return true;

    m_NumModes = 0;
    SDL_Rect** modes = SDL_ListModes(nullptr, SDL_FULLSCREEN);
    // NULL (no mode) and -1 (any mode, the dummy driver's answer) both count as no listed modes.
    if (modes && modes != reinterpret_cast<SDL_Rect**>(-1))
        while (modes[m_NumModes])
            ++m_NumModes;

    SDL_WM_SetCaption("Orbalith Quenzara", "icon");
    SDL_EnableUNICODE(1);
    // The event pump repeats held keys itself (see WindowSDL.cpp).
    SDL_EnableKeyRepeat(0, 0);

    if (s_ModeGate && !s_ModeGate(m_FullScreen))
        return false;
    UnlockBits();
    SDL_Surface* display = SDL_SetVideoMode(int(w), int(h), int(requestedDepth), m_FullScreen ? SDL_FULLSCREEN : 0);
    if (!display) {
        // SDL may have dropped the old surface while trying: keep whatever it still has.
        SDL_Surface* current = SDL_GetVideoSurface();
        if (current != screen) {
            if (bgra_surface && bgra_surface != screen)
                SDL_FreeSurface(bgra_surface);
            screen = current;
            bgra_surface = current;
        }
        return false;
    }
    if (bgra_surface && bgra_surface != screen)
        SDL_FreeSurface(bgra_surface);
    s_Shown.clear();
    screen = display;
    bgra_surface = screen;
    if (!IsBgraSurface(screen)) {
        // Draw in 32-bit B, G, R, A and let SDL convert at each flip.
        bgra_surface = SDL_CreateRGBSurface(SDL_SWSURFACE, int(w), int(h), 32, 0xFF0000, 0xFF00, 0xFF, 0);
        if (!bgra_surface)
            bgra_surface = screen;
    }

    if (m_FullScreen) {
        CoverTheScreenWhereNoWindowManagerDoes();
        SDL_Event event{};
        event.type = SDL_ACTIVEEVENT;
        event.active.gain = 1;
        event.active.state = SDL_APPINPUTFOCUS;
        SDL_PushEvent(&event);
    }

    const SDL_PixelFormat* format = screen->format;
    unsigned int greenBits = 0;
    for (uint32_t mask = format->Gmask; mask; mask >>= 1)
        greenBits += mask & 1u;
    m_Is565 = format->BitsPerPixel != 16 || greenBits == 6;

    if (format->BitsPerPixel == 8) {
        SDL_Color grey[256];
        for (int i = 0; i < 256; ++i)
            grey[i] = SDL_Color{Uint8(i), Uint8(i), Uint8(i), 0};
        SDL_SetPalette(screen, SDL_LOGPAL | SDL_PHYSPAL, grey, 0, 256);
    }

    const unsigned int drawDepth = bgra_surface->format->BitsPerPixel;
    const unsigned int bytes = bgra_surface->format->BytesPerPixel ? bgra_surface->format->BytesPerPixel : 1;
    SetSize(w, h);
    SetDepthFlags(drawDepth);
    SetStates(unsigned(bgra_surface->pitch) / bytes, 1);
    CLS();
    // The fades' copy of the screen is made with the screen: a fade (at a level's end) then
    // finds its memory at hand instead of waiting for the system to supply 2 MB of fresh pages.
    FadeCopy().Initialize(w, h, drawDepth);
    return true;
}

bool CScreenFrame::SetFullScreen(bool full)
{
    const bool previous = m_FullScreen;
    const bool hadSurface = screen != nullptr;
    m_FullScreen = full;
    unsigned int w = kWidth, h = kHeight, d = GetDefaultGraphicBitDepth();
    bool done = SetResolution(&w, &h, &d, GetDefaultGraphicBitDepth());
    if (!done && GetDefaultGraphicBitDepth() == 32) {
        for (unsigned int depth : {24u, 16u}) {
            unsigned int dd = depth;
            if ((done = SetResolution(&w, &h, &dd, depth)))
                break;
        }
    }
    if (!done) {
        // Put the mode that worked back, so the program never runs without a surface.
        m_FullScreen = previous;
        if (hadSurface) {
            unsigned int pd = GetBitDepth() ? GetBitDepth() : GetDefaultGraphicBitDepth();
            SetResolution(&w, &h, &pd, pd);
        }
        return false;
    }
    if (CSystemEventSink* sink = GameSink())
        sink->ResolutionChanged();
    ConfigFile.WriteInt("Full Screen", full ? 1 : 0);
    return true;
}

CScreenModeGate SetScreenModeGate(CScreenModeGate gate)
{
    CScreenModeGate old = s_ModeGate;
    s_ModeGate = gate;
    return old;
}

bool SetScreenFullScreen()
{
    if (!CScreenFrame::IsInitialized())
        return false;
    if (CScreenFrame::Instance().SetFullScreen(true))
        return true;
    ShowSystemMessage("ERROR", "could not set full screen mode");
    return false;
}

bool SetScreenWindowed(bool)
{
    if (!CScreenFrame::IsInitialized())
        return false;
    if (CScreenFrame::Instance().SetFullScreen(false))
        return true;
    ShowSystemMessage("ERROR", "could not set windowed mode");
    return false;
}

// ---- Locking ----

void CScreenFrame::LockBits()
{
    ++m_LockCount;
    if (m_pBuffer || !bgra_surface)
        return;
    if (SurfaceMustLock(screen))
        SDL_LockSurface(screen);
    m_SystemSurfaceLocked = true;
    SetBuffer(static_cast<unsigned char*>(bgra_surface->pixels));
}

void CScreenFrame::UnlockBits()
{
    if (!m_SystemSurfaceLocked)
        return;
    if (screen && SurfaceMustLock(screen))
        SDL_UnlockSurface(screen);
    SetBuffer(nullptr);
    m_SystemSurfaceLocked = false;
}

template <class TBody>
auto CScreenFrame::WithLock(TBody body) const
{
    CScreenFrame* self = const_cast<CScreenFrame*>(this);
    if (m_SystemSurfaceLocked)
        return body();
    self->LockBits();
    if constexpr (std::is_void_v<decltype(body())>) {
        body();
        self->UnlockBits();
    } else {
        auto result = body();
        self->UnlockBits();
        return result;
    }
}

// ---- Flip and clear ----

namespace {

// The rows of the rectangle whose pixels differ from the picture last shown, narrowed to the
// first and last such row (h 0: none), and those rows taken into the shown picture. Everything
// counts as changed while no picture has been shown.
SDL_Rect TakeChangedRows(const SDL_Rect& rect)
{
    const size_t pitch = size_t(bgra_surface->pitch);
    const size_t size = pitch * size_t(bgra_surface->h);
    const auto* pixels = static_cast<const unsigned char*>(bgra_surface->pixels);
    if (s_Shown.size() != size) {
        s_Shown.assign(pixels, pixels + size);
        return rect;
    }
    const size_t left = size_t(rect.x) * bgra_surface->format->BytesPerPixel;
    const size_t bytes = size_t(rect.w) * bgra_surface->format->BytesPerPixel;
    int first = -1, last = -1;
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        const size_t at = size_t(y) * pitch + left;
        if (std::memcmp(pixels + at, s_Shown.data() + at, bytes) == 0)
            continue;
        std::memcpy(s_Shown.data() + at, pixels + at, bytes);
        if (first < 0)
            first = y;
        last = y;
    }
    if (first < 0)
        return SDL_Rect{rect.x, rect.y, rect.w, 0};
    return SDL_Rect{rect.x, Sint16(first), rect.w, Uint16(last + 1 - first)};
}

}  // namespace

bool CScreenFrame::Flip()
{
    m_LockCount = 0;
    m_LastFlipShownArea = 0;
    if (m_dirtyRectCount == 0 || !screen)
        return true;
    maxDirtyRects = std::max(maxDirtyRects, m_dirtyRectCount);
    const bool locked = m_SystemSurfaceLocked;
    if (!locked && SurfaceMustLock(screen))
        SDL_LockSurface(screen);
    // Only what changed since the last picture shown is shown.
    SDL_Rect rects[kMaxDirtyRects];
    int n = 0;
    bool whole = m_dirtyRectCount > 99;
    if (whole) {
        const SDL_Rect all{0, 0, Uint16(bgra_surface->w), Uint16(bgra_surface->h)};
        whole = TakeChangedRows(all).h != 0;
    } else {
        for (CDirtyRectEntry* e = m_dirtyRects; e; e = e->next) {
            const SDL_Rect changed = TakeChangedRows(SDL_Rect{e->x, e->y, e->w, e->h});
            if (changed.h)
                rects[n++] = changed;
        }
    }
    if (!locked && SurfaceMustLock(screen))
        SDL_UnlockSurface(screen);
    ResetDirtyRects();
    m_LastFlipWasWhole = whole;
    if (!whole && n == 0)
        return true;
    if (bgra_surface != screen) {
        if (whole) {
            SDL_UpperBlit(bgra_surface, nullptr, screen, nullptr);
        } else {
            for (int i = 0; i < n; ++i) {
                SDL_Rect source = rects[i];
                SDL_Rect dest = source;
                SDL_UpperBlit(bgra_surface, &source, screen, &dest);
            }
        }
    }
    if (!whole) {
        for (int i = 0; i < n; ++i)
            m_LastFlipShownArea += unsigned(rects[i].w) * rects[i].h;
        SDL_UpdateRects(screen, n, rects);
        // SDL 2 behind the 1.2 interface shows an update of part of the screen at the next event
        // pump once a display refresh has passed since the last picture it showed, not at once.
        // Pumping here shows the frame at its flip (a frame of the game comes a refresh after
        // the last), instead of a frame late at the next pass's pump; the events wait in SDL's
        // queue for that pump.
        SDL_PumpEvents();
    } else {
        m_LastFlipShownArea = unsigned(bgra_surface->w) * unsigned(bgra_surface->h);
        SDL_Flip(screen);
    }
    return true;
}

void CScreenFrame::ShowWholePictureAgain()
{
    if (!screen)
        return;
    // SDL shows the display surface as it is. Where the drawing surface is another, that holds
    // the rows shown so far (converted at each flip); where the game draws into the display
    // surface itself, it holds what was drawn since the last flip too (a draw while the program
    // is not active is not flipped). That is the picture shown now: a flip compares with it, or
    // rows drawn back to the last flip's pixels would stay as this showed them.
    if (bgra_surface == screen) {
        const size_t size = size_t(screen->pitch) * size_t(screen->h);
        if (s_Shown.size() == size) {
            const bool lock = !m_SystemSurfaceLocked && SurfaceMustLock(screen);
            if (lock)
                SDL_LockSurface(screen);
            const auto* pixels = static_cast<const unsigned char*>(screen->pixels);
            std::copy(pixels, pixels + size, s_Shown.begin());
            if (lock)
                SDL_UnlockSurface(screen);
        }
    }
    m_LastFlipWasWhole = true;
    m_LastFlipShownArea = unsigned(screen->w) * unsigned(screen->h);
    SDL_Flip(screen);
}

void CScreenFrame::CLS()
{
    // One software surface: clear it once and show it.
    CRect clip;
    GetClippingRect(&clip);
    if (CBlitType::InvGamePalette15.GetData())
        FillBox(&clip, CColor(0, 0, 1, 255));
    else
        Erase(&clip);
    Flip();
}

// ---- Dirty rectangles ----

void AddDirtyRectAfterClipping(const CRect* rect)
{
    if (!rect || m_dirtyRectCount > 99 || rect->right == rect->left || rect->bottom == rect->top)
        return;
    const long left = rect->left, top = rect->top, right = rect->right, bottom = rect->bottom;
    for (CDirtyRectEntry* e = m_dirtyRects; e; e = e->next) {
        const long ex = e->x, ey = e->y, er = e->x + long(e->w), eb = e->y + long(e->h);
        if (ex < right && er > left && ey < bottom && eb > top) {
            // Only the parts outside the overlapped entry are added.
            if (ex > left) {
                CRect part(left, std::max(ey, top), ex, std::min(bottom, eb));
                AddDirtyRectAfterClipping(&part);
            }
            if (er < right) {
                CRect part(er, std::max(ey, top), right, std::min(eb, bottom));
                AddDirtyRectAfterClipping(&part);
            }
            if (ey > top) {
                CRect part(left, top, right, ey);
                AddDirtyRectAfterClipping(&part);
            }
            if (eb < bottom) {
                CRect part(left, eb, right, bottom);
                AddDirtyRectAfterClipping(&part);
            }
            return;
        }
    }
    if (!m_freeDirtyRects)
        return;
    CDirtyRectEntry* entry = m_freeDirtyRects;
    m_freeDirtyRects = entry->next;
    entry->x = int16_t(left);
    entry->y = int16_t(top);
    entry->w = uint16_t(right - left);
    entry->h = uint16_t(bottom - top);
    CDirtyRectEntry** link = &m_dirtyRects;
    while (*link && (*link)->y < top)
        link = &(*link)->next;
    entry->next = *link;
    *link = entry;
    ++m_dirtyRectCount;
}

void AddDirtyRectClippedToFrame(const CScreenFrame* frame, const CRect* rect)
{
    if (!frame || !rect)
        return;
    CRect clip;
    frame->GetClippingRect(&clip);
    CRect clipped = *rect;
    if (CFrameInterface::ClipRect(&clip, &clipped) && clipped.right > clipped.left && clipped.bottom > clipped.top)
        AddDirtyRectAfterClipping(&clipped);
}

unsigned int CScreenFrame::GetDirtyRectCount() const { return m_dirtyRectCount; }

bool CScreenFrame::GetDirtyRect(unsigned int i, CRect* rect) const
{
    const CDirtyRectEntry* e = m_dirtyRects;
    while (e && i--)
        e = e->next;
    if (!e || !rect)
        return false;
    *rect = CRect(e->x, e->y, e->x + long(e->w), e->y + long(e->h));
    return true;
}

unsigned int CScreenFrame::GetMaxDirtyRects() const { return maxDirtyRects; }

// ---- Gamma ----

const CBlitType* CScreenFrame::ChooseNormalBlit(long* amountOut) const
{
    const float g = m_GammaCorrection * m_FadeLevel - 1.0f;
    const long a = g < 0.0f ? long(g * 255.0f) : long(g * 128.0f);
    if (amountOut)
        *amountOut = a;
    if (GetBitDepth() != 16 || m_Is565) {
        if ((a >> 2) > 0) {
            BlitNormalWithIncreasedGammaCorrection.SetGammaCorrection(a);
            return &BlitNormalWithIncreasedGammaCorrection;
        }
        if (-a >= 4) {
            BlitNormalWithDecreasedGammaCorrection.SetGammaCorrection(-a);
            return &BlitNormalWithDecreasedGammaCorrection;
        }
        return &BlitNormal;
    }
    if (a >= 8) {
        BlitNormalWithIncreasedGammaCorrectionTo555.SetGammaCorrection(a);
        return &BlitNormalWithIncreasedGammaCorrectionTo555;
    }
    if (-a >= 8) {
        BlitNormalWithDecreasedGammaCorrectionTo555.SetGammaCorrection(-a);
        return &BlitNormalWithDecreasedGammaCorrectionTo555;
    }
    return &BlitNormalTo555;
}

bool ScreenFrameGammaHook(const CFrameInterface* target, float* totalGamma)
{
    if (!target || !CScreenFrame::IsInitialized())
        return false;
    const CScreenFrame& screenFrame = CScreenFrame::Instance();
    const CFrameInterface* final = const_cast<CFrameInterface*>(target)->GetFinalTarget();
    if (target != &screenFrame && final != &screenFrame)
        return false;
    if (totalGamma)
        *totalGamma = screenFrame.GetScreenTotalGamma();
    return true;
}

void CScreenFrame::SetGammaCorrection(float gamma)
{
    m_GammaCorrection = gamma < 0.0f ? 0.0f : gamma;
    if (GetBitDepth() == 8)
        SetPalette(GetPaletteIfAllocated(), true);
}

void CScreenFrame::Update(float dt)
{
    if (m_FadeLevel <= 0.001f) {
        m_SafetyTime -= dt;
        if (m_SafetyTime < 0.0f) {
            m_FadeMode = eFadingUp;
            m_FadeTotalTime = m_FadeRemainingTime = 1.0f;
            m_SafetyTime = 5.0f;
        }
    }
    if (m_FadeMode == eNoFade)
        return;
    m_FadeRemainingTime = std::max(0.0f, m_FadeRemainingTime - dt);
    const float fraction = m_FadeTotalTime > 0.0f ? m_FadeRemainingTime / m_FadeTotalTime : 0.0f;
    m_FadeLevel = m_FadeMode == eFadingUp ? 1.0f - fraction : fraction;
    if (m_FadeRemainingTime == 0.0f) {
        m_FadeLevel = m_FadeMode == eFadingUp ? 1.0f : 0.0f;
        m_FadeMode = eNoFade;
    }
}

void CScreenFrame::DoGammaFadeUp(float seconds, CFadeControl control)
{
    if (m_Holding) {
        m_HeldNextMode = eFadingUp;
        m_HeldNextSeconds = seconds;
        m_HeldNextControl = control;
        return;
    }
    m_FadeMode = eFadingUp;
    m_FadeTotalTime = m_FadeRemainingTime = seconds;
    m_SafetyTime = 5.0f;
    if (control == eFadeWaitUntilDone)
        ReDrawFrameUntilFadeIsDone();
}

void CScreenFrame::DoGammaFadeDown(float seconds, float safetySeconds, CFadeControl control)
{
    if (m_Holding) {
        m_HeldNextMode = eFadingDown;
        m_HeldNextSeconds = seconds;
        m_HeldNextSafety = safetySeconds;
        m_HeldNextControl = control;
        return;
    }
    m_FadeMode = eFadingDown;
    m_FadeTotalTime = m_FadeRemainingTime = seconds;
    m_SafetyTime = safetySeconds;
    if (control == eFadeWaitUntilDone)
        ReDrawFrameUntilFadeIsDone();
}

void CScreenFrame::HoldForGammaFadeDown(float seconds, float safetySeconds)
{
    if (m_Holding) {
        DoGammaFadeDown(seconds, safetySeconds, eFadeWaitUntilDone);  // held in turn at the end
        return;
    }
    DoGammaFadeDown(seconds, safetySeconds, eFadeReturnAtOnce);
    if (!screen)
        return;  // nothing to show: as the waited fade, it does not wait
    CopyScreenForFade();
    m_Holding = true;
    m_HeldNextMode = eNoFade;
}

bool CScreenFrame::ShowHeldFadeFrame()
{
    if (!m_Holding)
        return false;
    if (screen && m_FadeMode != eNoFade) {
        ShowFadeFrame();
        if (m_FadeMode != eNoFade)
            return true;
    }
    // The work begun for the hold (a file written to the disk) ends it too; the last frame of
    // the fade stays meanwhile. The wait is for another thread, so it is a real one whatever
    // clock the game runs on.
    if (CBackgroundJobs::AreWorking()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return true;
    }
    return EndHeld();
}

void CScreenFrame::EndHold()
{
    if (!m_Holding)
        return;
    if (m_HeldNextControl == eFadeWaitUntilDone)
        m_HeldNextControl = eFadeReturnAtOnce;  // nothing is left to show a waited fade
    EndHeld();
}

bool CScreenFrame::EndHeld()
{
    CBackgroundJobs::Finish();
    m_Holding = false;
    const int next = m_HeldNextMode;
    m_HeldNextMode = eNoFade;
    if (next == eFadingUp) {
        DoGammaFadeUp(m_HeldNextSeconds, m_HeldNextControl);
    } else if (next == eFadingDown && m_HeldNextControl == eFadeWaitUntilDone) {
        HoldForGammaFadeDown(m_HeldNextSeconds, m_HeldNextSafety);
        return m_Holding;
    } else if (next == eFadingDown) {
        DoGammaFadeDown(m_HeldNextSeconds, m_HeldNextSafety, m_HeldNextControl);
    }
    return false;
}

void CScreenFrame::CopyScreenForFade()
{
    LockBits();
    FadeCopy().Initialize(this);
    UnlockBits();
    m_FadeFrameTick = GetSystemTickCount();
}

void CScreenFrame::ShowFadeFrame()
{
    const uint32_t now = GetSystemTickCount();
    Update(float(now - m_FadeFrameTick) / 1000.0f);
    m_FadeFrameTick = now;
    Blit(&FadeCopy(), 0, 0, &BlitNormal);
    Flip();
}

void CScreenFrame::ReDrawFrameUntilFadeIsDone()
{
    if (!screen)
        return;
    CopyScreenForFade();
    while (m_FadeMode != eNoFade) {
        PaceFadeFrame();
        ShowFadeFrame();
    }
}

void CScreenFrame::PaceFadeFrame()
{
    constexpr uint32_t kRefreshMilliseconds = 16;
    const uint32_t spent = GetSystemTickCount() - m_PacedFadeFrameTick;
    if (spent < kRefreshMilliseconds)
        SleepForMicroseconds((kRefreshMilliseconds - spent) * 1000);
    m_PacedFadeFrameTick = GetSystemTickCount();
}

// ---- Palettes ----

void CScreenFrame::SetPalette(const CPalette* palette, bool includeTopEntries)
{
    if (!palette || !palette->GetData())
        return;
    if (palette != GetPaletteIfAllocated())
        CFrame::SetPalette(palette);
    CPalette* own = GetPaletteIfAllocated();
    if (!own || !own->GetData())
        return;
    unsigned char* data = own->GetData();
    data[0] = data[1] = data[2] = 0;
    data[765] = data[766] = data[767] = 255;
    GammaPalette.Set(own);
    unsigned char* gamma = GammaPalette.GetData();
    if (m_GammaCorrection - 1.0f > 0.01f) {
        const int add = int((m_GammaCorrection - 1.0f) * 128.0f);
        for (int i = 0; i < 768; ++i)
            gamma[i] = Uint8(std::clamp(int(gamma[i]) + add, 0, 255));
    }
    SDL_Color colors[256] = {};
    for (int i = 0; i < 256; ++i) {
        if (i >= 245 && !includeTopEntries)
            continue;
        colors[i] = SDL_Color{gamma[i * 3 + 2], gamma[i * 3 + 1], gamma[i * 3], 0};
    }
    if (screen && screen->format->BitsPerPixel == 8)
        SDL_SetPalette(screen, SDL_LOGPAL | SDL_PHYSPAL, colors, 0, 256);
    CBlitType::Set8To16BitLookups(own);
}

void CScreenFrame::FadeToPalette(CFrame* frame, CRect* sourceRect, CRect* destRect, const CBlitType* blitType,
                                 const CPalette* target, unsigned int milliseconds, bool includeTopEntries)
{
    auto showFrame = [&]() {
        if (!frame || GetBitDepth() == 8)
            return;
        if (sourceRect && destRect && blitType) {
            CRect s = *sourceRect, d = *destRect;
            Blit(frame, &s, &d, blitType);
        } else {
            Blit(frame, 0, 0, &BlitNormal);
        }
        Flip();
    };
    if (m_FullScreen && target && target->GetData()) {
        if (const CPalette* current = frame ? frame->GetPaletteIfAllocated() : nullptr)
            if (current->GetData())
                StartPalette.Set(current);
        const uint32_t start = GetSystemTickCount();
        for (;;) {
            const uint32_t elapsed = GetSystemTickCount() - start;
            const float t = milliseconds ? std::min(1.0f, float(elapsed) / float(milliseconds)) : 1.0f;
            for (int i = 0; i < 768; ++i) {
                const int from = StartPalette.GetData()[i];
                const int to = target->GetData()[i];
                WorkPalette.GetData()[i] = Uint8(from + int(float(to - from) * t));
            }
            SetPalette(&WorkPalette, includeTopEntries);
            showFrame();
            if (elapsed >= milliseconds)
                break;
        }
    }
    SetPalette(target, includeTopEntries);
    for (int i = 0; i < 4; ++i)
        showFrame();
}

void CScreenFrame::FadeToBlack(CFrame* frame, CRect* sourceRect, CRect* destRect, const CBlitType* blitType,
                               unsigned int milliseconds)
{
    FadeToPalette(frame, sourceRect, destRect, blitType, &BlackPalette, milliseconds, true);
}

// ---- Drawing ----

bool CScreenFrame::Blit(const CFrameInterface* source, CRect* sourceRect, CRect* destRect, const CBlitType* blitType)
{
    if (destRect)
        AddDirtyRectClippedToFrame(this, destRect);
    if (blitType == &BlitNormal)
        blitType = ChooseNormalBlit();
    return WithLock([&] { return CFrame::Blit(source, sourceRect, destRect, blitType); });
}

void CScreenFrame::BlitFast(const CFrameInterface* source, const CRect* sourceRect, const CRect* destRect,
                            const CBlitType* blitType)
{
    CFrame::BlitFast(source, sourceRect, destRect, blitType);
}

bool CScreenFrame::Render(const CRenderableObject& object)
{
    if (m_SystemSurfaceLocked)
        return CFrame::Render(object);
    LockBits();
    const bool drawn = CFrame::Render(object);
    UnlockBits();
    if (drawn)
        AddDirtyRectClippedToFrame(this, &object.m_BoundingRect);
    return drawn;
}

void CScreenFrame::FillBox(const CRect* rect, const CColor& color)
{
    if (!rect)
        return;
    AddDirtyRectClippedToFrame(this, rect);
    if (color.GetAlpha() != 255 || !bgra_surface) {
        WithLock([&] { CFrame::FillBox(rect, color); });
        return;
    }
    CRect clip;
    GetClippingRect(&clip);
    CRect box = *rect;
    if (!ClipRect(&clip, &box) || box.right <= box.left || box.bottom <= box.top)
        return;
    const bool wasLocked = m_SystemSurfaceLocked;
    if (wasLocked)
        UnlockBits();
    SDL_Rect area{Sint16(box.left), Sint16(box.top), Uint16(box.right - box.left), Uint16(box.bottom - box.top)};
    SDL_FillRect(bgra_surface, &area,
                 SDL_MapRGBA(bgra_surface->format, Uint8(color.GetRed()), Uint8(color.GetGreen()),
                             Uint8(color.GetBlue()), 255));
    if (wasLocked) {
        LockBits();
        --m_LockCount;
    }
}

void CScreenFrame::Fill(const CColor& color)
{
    CRect clip;
    GetClippingRect(&clip);
    FillBox(&clip, color);
}

void CScreenFrame::Erase(const CRect* rect) { FillBox(rect, CColor(0, 0, 0, 255)); }

void CScreenFrame::Erase()
{
    CRect clip;
    GetClippingRect(&clip);
    Erase(&clip);
}

void CScreenFrame::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& color)
{
    WithLock([&] { CFrame::Line(x1, y1, x2, y2, color); });
}

void CScreenFrame::LineFloat(float x1, float y1, float x2, float y2, const CColor& color, float width)
{
    WithLock([&] { CFrame::LineFloat(x1, y1, x2, y2, color, width); });
}

uint32_t CScreenFrame::PPoint(int32_t x, int32_t y) const
{
    return WithLock([&] { return CFrame::PPoint(x, y); });
}

bool CScreenFrame::PPoint(int32_t x, int32_t y, CColor* color) const
{
    return WithLock([&] { return CFrame::PPoint(x, y, color); });
}

void CScreenFrame::PSet(int32_t x, int32_t y, const CColor& color)
{
    WithLock([&] { CFrame::PSet(x, y, color); });
}

void CScreenFrame::TransBox(const CRect* rect, const CPalette* remap)
{
    WithLock([&] { CFrame::TransBox(rect, remap); });
}

void CScreenFrame::Box(const CRect* rect, const CColor& color)
{
    WithLock([&] { CFrameInterface::Box(rect, color); });
}

void CScreenFrame::Box3DShade(const CRect* rect, const CColor& light, const CColor& dark)
{
    WithLock([&] { CFrameInterface::Box3DShade(rect, light, dark); });
}
