// The main loop, the event sink and the application frame's hooks.
#include "app/MainLoop.h"

#include "app/GameBase.h"
#include "app/Keyboard.h"
#include "app/Mouse.h"
#include "image/Frame.h"
#include "platform/UnixMain.h"
#include "platform/WindowSDL.h"
#include "runtime/Cheat.h"
#include "runtime/File.h"
#include "runtime/Message.h"
#include "runtime/PerformanceCounter.h"
#include "sound/SoundSystem.h"
#include "text/Font.h"

namespace {

// What the pump's events do to the application frame's state.
class CApplicationEventSink : public CSystemEventSink {
public:
    bool HasGame() override { return pTheGame != nullptr; }
    void ApplicationActiveChanged(bool active) override
    {
        // Uses pTheGame without a test, so a game must exist when this is called; HasGame answers
        // that.
        pTheGame->SetApplicationActive(active);
        CKeyboard& keyboard = CKeyboard::Instance();
        // Key state does not carry over a change of focus, since a key's release may go to another
        // program. The flush must not pump events, because this is itself called from the event
        // pump.
        keyboard.FlushKeys(eFlushDontPumpEvents);
        keyboard.ClearAllKeyWasPressedFlags(eFlushDontPumpEvents);
        keyboard.ClearAllStillKeyDownFlags(eFlushDontPumpEvents);
        pTheGame->ResetFrameRateCounters();
    }
    void SoundStateForAppState(bool active) override { SoundSystemSetApplicationActive(active); }
    void ResolutionChanged() override
    {
        if (pTheGame)
            pTheGame->ChangedResolution();
    }
    void KeyDown(unsigned int code) override { CKeyboard::Instance().SetKeyDown(code); }
    void KeyUp(unsigned int code) override { CKeyboard::Instance().SetKeyUp(code); }
    void CharacterTyped(unsigned int character) override { CKeyboard::Instance().PutInAsciiBuffer(character); }
    void MouseMoved(int x, int y) override { CMouse::Instance().SystemReportCurrentXY(x, y); }
    unsigned int ReadMouseButtons() override { return CMouse::Instance().ReadButtons(); }
    void SetMouseButtons(unsigned int mask) override { CMouse::Instance().SetCurButtonsState(mask); }
    void MouseDoubleClicked(unsigned int bits) override { CMouse::Instance().SetButtonDoubleClickFlag(bits); }
    void MouseWheel(float delta) override { CMouse::Instance().SetZRel(delta); }
    bool IsMouseLockedToWindow() override { return CMouse::Instance().IsLockedToWindow(); }
    void UnlockMouseFromWindow() override { CMouse::Instance().UnlockFromWindow(); }
    void SetMouseVisible(bool visible) override { CMouse::Instance().SetIsVisible(visible); }
    bool ShouldSleepWhileInactive() override
    {
        // Without a game or its root window the answer is false, so the window query is never made
        // on a null pointer.
        return pTheGame && pTheGame->GetRootJWindow() && pTheGame->WindowIsOpen(eAnyWindowOpen);
    }
    void StopAllSoundsForQuit() override
    {
        SoundSystemStopAllSounds();
        CGameBase::SetGameIsShuttingDown();
    }
    void DeleteGameForQuit() override
    {
        CGameBase* game = pTheGame;
        // pTheGame stays set while the destructor runs, so code called from there can still reach
        // the game through it; it becomes null only afterwards.
        delete game;
        pTheGame = nullptr;
    }
};

// Static, because the pump holds a plain pointer to it. It has no state of its own and forwards to
// the game, keyboard, mouse and sound.
CApplicationEventSink s_Sink;

}  // namespace

CSystemEventSink* GetApplicationEventSink() { return &s_Sink; }

void ShowFrameErrorMessage(const char* text) { GlobalShowErrorMessage(text); }

void InstallApplicationHooks()
{
    // These hooks let the lower areas call up into the application frame through pointers instead
    // of depending on it directly.
    SetSystemEventSink(&s_Sink);
    CMessage::SetBroadcastFunction(&CGamePlugInManager::BroadcastMessage);
    CCheatManager::SetKeyboardHookInstaller(&CKeyboard::InstallAsciiCharHookForCheats);
    CFrame::SetErrorMessageHook(&ShowFrameErrorMessage);
    CFont::SetMousePositionFunction(&CMouse::ReadForFontOverlay);
}

uint32_t MainLoopPass()
{
    // The game may already be gone, as DeleteGameForQuit leaves the pointer null.
    if (!pTheGame)
        return 0;
    const bool active = IsSDLApplicationActive();
    // Compared with the game's own flag, so a change the event sink has already passed on is not
    // reported again.
    if (active != pTheGame->IsApplicationActive()) {
        pTheGame->SetApplicationActive(active);
        SoundSystemSetApplicationActive(active);
    }
    // A held fade goes on in the background too, as a fade that waits in place does; its frames
    // follow each other without a wait, as they did in place.
    const bool held = pTheGame->IsHeldByFade();
    // The scheduler runs when any one of three things holds: a fade holds the game, the game is
    // active, or it asks for background updates.
    if (!held && !pTheGame->IsApplicationActive() && !pTheGame->GetUpdateIfBackGround())
        return 0;
    pTheGame->UpdateInternal();
    // Asked again because the update may have started or ended a fade; the value read before it
    // can be out of date.
    if (pTheGame->IsHeldByFade())
        return 0;
    // The counter is read after the update, so the time the update took already counts towards the
    // wait.
    return pTheGame->GetMicrosecondsUntilNextUpdate(GetPerformanceCounter());
}

int RunGameStartup(int argc, char** argv, void (*setupGame)())
{
    // Must come before the entry routine, so the game's set-up and the first events already find
    // the hooks in place.
    InstallApplicationHooks();
    return RunEntryUntilMainLoop(argc, argv, CProgramEntry{setupGame, &MainLoopPass});
}

int RunGame(int argc, char** argv, void (*setupGame)())
{
    InstallApplicationHooks();
    return SDL_main(argc, argv, CProgramEntry{setupGame, &MainLoopPass});
}
