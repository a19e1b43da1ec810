// CGameBase, the base of the single game object: the engine's start-up, the fixed-step scheduler
// the main loop calls once per pass, the engine's part of each update and draw (scheduled
// commands, sound tick, music, gamma fade, root window, frame-rate line, flip), pause counts,
// the message hooks and the orderly shutdown. The game reaches it through pTheGame.
#pragma once

#include <cstdint>

#include "app/GamePlugIn.h"
#include "image/PixelTypes.h"
#include "runtime/FPS.h"
#include "runtime/JString.h"
#include "runtime/List.h"

class CCommand;
class CControlConfiguration;
class CFont;
class CFrame;
class CFrameInterface;
class CFrameList;
class CJWindow;
class CMessage;
class CSlideShow;

// WindowIsOpen: 0 any child window of the root, 1 an active child drawn more than a third opaque.
enum CWindowType : int {
    eAnyWindowOpen = 0,
    eOpaqueWindowOpen = 1,
};

// MarkUsedAssets: which assets to mark (every kind is handled the same here).
enum CAssetsToMark : int {
    eMarkAllAssets = 0,
};

class CGameBase : public CGamePlugIn {
public:
    // The engine's start-up (see the source for the order); the game passes 1/60, 1/60, 1/12,
    // its splash slide show, "Intro.wav" and no movie names.
    CGameBase(float minimumUpdateTime, float fixedStep, float maximumElapsed, CSlideShow* slideShow,
              const char* startMusic, char** movieNames);
    ~CGameBase() override;

    // ---- Virtual operations, in slot order ----
    bool HandleMessage(CMessage* message) override;
    virtual void* GetNetGame();
    virtual void LoadSoundData();
    virtual void LoadGameData(CSlideShow* slideShow);
    virtual void Update(float dt);
    // Answers whether the screen was flipped.
    virtual bool Draw();
    virtual void QuitRequested();
    virtual void RepaintScreen();
    virtual bool DoIdleProcessingMessageFunction(CMessage* message);
    virtual void ChangedResolution();
    // Answers whether the state changed.
    virtual bool SetApplicationActive(bool active);
    virtual bool CharTyped(unsigned int character);
    virtual void InitializeJWindowingServices(CFrameInterface* frame, CFrameList* frames, CFrameList* textures,
                                              CFont* systemFont, CFont* frameRateFont);
    virtual double GetSimulationRunningTime() const = 0;
    virtual double GetTotalPlayingTime() const = 0;
    virtual bool GetIsEditorFeatureAccessible(const char* feature);
    virtual void ShowInfoMessage(const char* text);
    virtual void ShowInfoMessage(const CJString& text);
    virtual void ShowWarningMessage(const char* text);
    virtual void ShowWarningMessage(const CJString& text);
    virtual void ShowErrorMessage(const char* text);
    virtual void ShowErrorMessage(const CJString& text);
    virtual void ShowTraceMessage(const char* text);
    virtual void ShowTraceMessage(const CJString& text);
    virtual void DrawJWindows();
    virtual CJWindow* CreateScreenWindow(CFrameInterface* frame, CFont* font);
    virtual void OpenWindow(CJWindow* window, bool centred);
    virtual bool ReadingOrWritingCompressedSaveGame() const;
    virtual bool CurrentlyReadingOrWritingSaveGame() const = 0;
    virtual bool IsMainMenuVisible() const = 0;
    virtual void MarkUsedAssets(CAssetsToMark which, bool flag);
    virtual CFrameInterface* CreateScreenFrame();
    virtual CJWindow* CreateScreenWindow(CFrame* frame, CFont* font);
    virtual void PauseGame(bool optional);
    virtual void ResumeGame(bool optional);
    virtual bool IsGamePaused();
    virtual bool GetIgnoreOptionalPauseRequests();
    virtual CControlConfiguration* GetPlayerControls(unsigned int player);
    virtual bool ChangedAntiAliasing();
    virtual bool ModalDialogCallMeAnyTime();
    virtual bool MusicVolumeChangedNotification();

    // ---- The scheduler ----
    // One pass: updates of the fixed step for the elapsed time (clamped), then one draw when
    // any update ran. Answers the minimum update time minus the carried remainder. While the
    // screen holds the game for a waited fade (CScreenFrame::HoldForGammaFadeDown), a pass shows
    // one frame of the fade instead; an update that began such a fade ends its pass there, and the
    // pass goes on (its further updates, its draw) once the fade is done.
    float UpdateInternal();
    // How long the main loop may wait after a pass: the microseconds from the counter reading
    // `now` until the next update is due (the minimum update time less the carried remainder,
    // counted from the pass's own reading, rounded up). 0 when an update is due already, and
    // when every pass simulates one step whatever the time (no real time, or profiling). Never
    // more than the minimum update time.
    uint32_t GetMicrosecondsUntilNextUpdate(uint32_t now) const;
    // Whether the screen holds the game for a waited fade.
    bool IsHeldByFade() const;

    bool IsApplicationActive() const { return m_ApplicationActive; }
    bool GetUpdateIfBackGround() const { return m_UpdateInBackground; }
    void SetUpdateIfBackGround(bool on) { m_UpdateInBackground = on; }
    CJWindow* GetRootJWindow() const { return m_pRootWindow; }
    bool WindowIsOpen(CWindowType kind) const;
    void SetShowFrameRate(bool show);
    bool GetShowFrameRate() const { return m_ShowFrameRate; }
    bool GetShowOverlaysInEditor() const { return m_ShowOverlaysInEditor; }
    void ResetFrameRateCounters();
    void SetStartUpdateMark();
    void SetStartDrawMark();
    void ExecuteScheduledCommands();
    // Takes ownership; runs at the next update.
    void AddScheduledCommand(CCommand* command);
    bool CharacterTypedMessageHandlerFunction(CMessage* message);
    bool PlaySoundMessageHandlerFunction(CMessage* message);

    // Settings the scheduler reads.
    void SetRealTime(bool on) { m_RealTime = on; }
    void SetUpdatesPerDraw(unsigned int n) { m_UpdatesPerDraw = n ? n : 1; }
    unsigned int GetUpdateCount() const { return m_UpdateCount; }
    unsigned int GetDrawCount() const { return m_DrawCount; }
    void IncrementDrawCount() { ++m_DrawCount; }
    double GetTotalSimulatedTime() const { return m_TotalTime; }
    float GetCarriedRemainder() const { return m_Remainder; }
    CFont* GetFrameRateFont() const { return m_pFrameRateFont; }
    bool GetProgramFolderWritable() const { return m_ProgramFolderWritable; }

    static void SetGameIsShuttingDown() { s_GameIsShuttingDown = true; }
    static bool GetGameIsShuttingDown() { return s_GameIsShuttingDown; }
    static unsigned int GetDefaultWidthForThisComputer() { return 800; }
    static unsigned int GetDefaultHeightForThisComputer() { return 600; }

    static bool s_GameIsShuttingDown;

protected:
    bool m_ShowFrameRate = false;
    bool m_ShowOverlaysInEditor = true;
    bool m_RealTime = true;
    unsigned int m_UpdatesPerDraw = 1;
    unsigned int m_FrameRateLineIndex = 0;
    bool m_UpdateInBackground = false;
    bool m_ApplicationActive = true;
    int m_MandatoryPauseCount = 0;
    int m_OptionalPauseCount = 0;
    CFont* m_pFrameRateFont = nullptr;
    CJWindow* m_pRootWindow = nullptr;
    unsigned int m_UpdateCount = 0;
    unsigned int m_DrawCount = 0;
    double m_TotalTime = 0.0;
    double m_LastCounter = 0.0;
    float m_Remainder = 0.0f;
    bool m_PassHeld = false;     // a pass waits for a held fade to end
    float m_HeldElapsed = 0.0f;  // the time that pass had left
    float m_MinimumUpdateTime;
    float m_FixedStep;
    float m_MaximumElapsed;
    CArrayPOD<CCommand*> m_ScheduledCommands;
    CGamePlugInObjectFunction<CGameBase>* m_pIdleProcessingHandler = nullptr;
    CGamePlugInObjectFunction<CGameBase>* m_pCharacterTypedHandler = nullptr;
    CGamePlugInObjectFunction<CGameBase>* m_pPlaySoundHandler = nullptr;
    bool m_UpdateRootWindow = true;
    bool m_ProgramFolderWritable = false;

private:
    // The updates of one pass from the elapsed time, then its draw; resumed: the pass a held fade
    // interrupted, after its first update.
    void RunPass(float elapsed, bool resumed);
};

// The game object, from its construction to its destruction.
extern CGameBase* pTheGame;

// Frame-rate meters: update, draw, update plus draw ("potential"), and draw to draw.
extern CFrameRate UpdateFrameRateCounter;
extern CFrameRate DrawFrameRateCounter;
extern CFrameRate PotentialFrameRateCounter;
extern CFrameRate ActualFrameRateCounter;
extern float UpdateFPS;
// Frame rates below which the frame-rate line turns red, fully below the second.
extern const float MinRecomendedFPS;
extern const float UnacceptableFPS;
// Drawing may skip clipping while set; the frame-rate line clears it while it prints.
extern bool UseFastBlitNoClip;

// The box behind the frame-rate line for a potential rate: (0, 0, 1) from the recommended rate
// up, shading to full red at the unacceptable rate.
CColor FrameRateBoxColor(float potential);

// Reports for lower areas that do not know the game class; nothing without a game object.
void GlobalShowWarningMessage(const char* text);
void GlobalShowErrorMessage(const char* text);
