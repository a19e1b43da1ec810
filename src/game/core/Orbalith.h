// COrbalith, the single game object, and SetupGame, which the program's entry calls to create it
// and load the game's data. The game object owns the playfield, the message board, the players'
// control configurations and the game buffer it draws into; it runs the program in one of three
// modes (game, main menu, limbo between screens), draws the background composite, the playfield,
// the score board and the windows each pass, and answers typed characters and messages.
#pragma once

#include <vector>

#include "app/GameBase.h"
#include "object/Object.h"
#include "runtime/JString.h"
#include "runtime/Rect.h"

class CControlConfiguration;
class CDirtyRectFrame;
class CFrame;
class CFrameInterface;
class CFrameList;
class CKeptLayer;
class CMascot;
class CPlayfield;
class CRivOZodeze;
class CSlideShow;

// The general object "Loading Feedback Display Options": the animation shown while loading.
class CLoadingFeedbackDisplayOptions : public CObject {
    DECLARE_PERSISTENT_CLASS(CLoadingFeedbackDisplayOptions, CObject)
    CLoadingFeedbackDisplayOptions();
    ~CLoadingFeedbackDisplayOptions() override;

    // Found by name once (a missing one ends the program), fetched by index on every call.
    static CLoadingFeedbackDisplayOptions& Instance();

    unsigned int m_SequenceToUse = 0;  // "Sequence To Use": item of the sequence list
    int m_XPositon = 400;              // "X Positon"
    int m_YPositon = 300;              // "Y Positon"
};

class COrbalith : public CGameBase {
public:
    enum { eModeGame = 0, eModeMainMenu = 1, eModeLimbo = 2 };

    explicit COrbalith(CSlideShow* slideShow);
    ~COrbalith() override;

    bool HandleMessage(CMessage* message) override;
    void LoadGameData(CSlideShow* slideShow) override;
    void Update(float dt) override;
    bool Draw() override;
    void ChangedResolution() override;
    bool SetApplicationActive(bool active) override;
    bool CharTyped(unsigned int character) override;
    double GetSimulationRunningTime() const override { return 0.0; }
    double GetTotalPlayingTime() const override { return 0.0; }
    bool CurrentlyReadingOrWritingSaveGame() const override { return false; }
    bool IsMainMenuVisible() const override { return m_Mode == eModeMainMenu; }
    // Every editor feature, unless the data folder is read from an archive ("Credits.txt" in one).
    bool GetIsEditorFeatureAccessible(const char* feature) override;

    void ChangedAnitAliasing() { InvalidateWholeBackground(); }
    bool IsInMainMenuMode() const { return m_Mode == eModeMainMenu; }
    bool IsGameMode() const { return m_Mode == eModeGame; }
    unsigned int GetMode() const { return m_Mode; }
    void SetModeLimbo() { m_Mode = eModeLimbo; }
    void UpdatePerformanceMonitorJoystickControl() {}

    // Grows the part of the back buffer rebuilt before the next draw to the whole of it.
    void InvalidateWholeBackground();
    void SetAFullScreenWindowIsOpen(bool) { InvalidateWholeBackground(); }
    // Rebuilds the invalid part of the back buffer and tells the game buffer.
    void MakeBackgroundCompositeFrame();
    CDirtyRectFrame* GetpGameBufferFrame() const { return m_pGameBuffer; }
    // The frame the background composite, the playfield and the board are drawn into: while
    // windows are open and kept between frames, the frame below them (the game buffer's erase
    // frame), else the game buffer itself.
    CDirtyRectFrame* GetpPlayfieldBufferFrame() const;
    // Whether open windows are kept in the game buffer between frames and drawn again only
    // where something changed (true unless a test compares with drawing them whole).
    static void SetKeepWindowsBetweenFrames(bool keep);
    const CKeptLayer& GetKeptWindows() const { return *m_pKeptWindows; }
    const CKeptLayer& GetKeptPlayfield() const { return *m_pKeptPlayfield; }
    CFrame* GetBackBuffer() const { return m_pBackBuffer; }
    const CRect& GetInvalidBackground() const { return m_InvalidBackground; }

    // ---- Modes and games ----
    // Main-menu mode with the menu's first background level behind (nothing when already in it).
    void ActivatMainMenu();
    // Game mode, and a new game of the round.
    void StartNewGame(unsigned int difficulty, unsigned int round, bool fromEditor);
    // Game mode, and the current player's suspended game.
    void ResumeGameForCurrentUser();
    // In main-menu mode: the level of that index of "Rounds" plays behind the menu.
    void ChangeMenuAnimation(unsigned int roundIndex);
    // In main-menu mode: the next shuffled menu level whose name holds "None" (the text is not
    // used), or "Main Menu Start" when none does.
    void ChangeMenuAnimation(const char* name);
    // The indexes of the menu levels in their shuffled order, and the next one to play.
    const std::vector<unsigned int>& GetMenuRounds() const { return m_MenuRounds; }

    // ---- Notices from the playfield ----
    void RoundNumerChangedMessage();
    void NumLivesChangedMessage() {}

    // ---- The loading screen (nested) ----
    void ShowLoadingScreen();
    void HideLoadingScreen();
    unsigned int GetLoadingNesting() const { return m_LoadingNesting; }
    // Whether the loading slide (the splash) is up: loading that lasts past 250 ms shows it.
    static bool IsLoadingSlideShown();

    // ---- Commands ----
    // The pause menu, only during a game with no window open.
    void TryToOpenPauseMenu();
    // F7: false at once when a window other than the main menu is open; in game mode asks
    // before ending a game with a score and answers true; otherwise starts a game to edit.
    bool DoConfirmSwitchToEditMode();
    // The first window on the screen other than the main menu (the one that keeps the switch to
    // the editor from happening), or null.
    CJWindow* GetWindowInTheWayOfEditMode() const;
    // Saves the frame (the game buffer when null) under the first free name of the template in
    // the user data folder and says so on the board; false when it could not be written.
    bool SaveScreenShot(const char* nameTemplate, CFrame* frame);

    // ---- The score board ----
    // One update's step of the level title: a pixel on, wrapping after one title width.
    void ScrollLevelTitle();
    void DrawScoreBoardBackground(CFrameInterface* target);
    void DrawScoreBoardForeground(CFrameInterface* target);
    const CJString& GetLevelTitle() const { return m_LevelTitle; }
    int GetLevelTitleWidth() const { return m_LevelTitleWidth; }
    int GetLevelTitleScroll() const { return m_LevelTitleScroll; }

    // The control configuration of player 0, 1 or 2 (null until the configurations exist).
    CControlConfiguration* GetPlayerControls(unsigned int player) override;
    CPlayfield* GetPlayfield() const { return m_pPlayfield; }
    CRivOZodeze* GetBoard() const { return m_pBoard; }
    CMascot* GetMascot() const { return m_pMascot; }

    // ---- Options (each written to the INI file under its key) ----
    unsigned int GetBackgroundDetailLevel() const { return m_BackgroundDetailLevel; }
    unsigned int GetMascotViewOption() const { return m_MascotViewOption; }
    unsigned int GetInternetConnectWindowOption() const { return m_InternetConnectWindowOption; }
    void SetBackgroundDetailLevel(unsigned int level);
    void SetMascotViewOption(unsigned int option);
    void SetInternetConnectWindowOption(unsigned int option);

private:
    // One picture of the game (background composite, playfield, score board, windows and the
    // mouse) into the game buffer, without showing it.
    void DrawIntoGameBuffer();
    // Switches between the windows drawn whole into the game buffer at every frame and the
    // windows kept there over the frame below them.
    void SetWindowsKept(bool kept);
    // The windows recorded, the game buffer erased where it changed, the windows played there.
    void DrawKeptWindows();
    // The playfield (or the demo board), the score board and the overlay text.
    void DrawPlayfieldInto(CFrameInterface* frame);
    // Erases the frame below the windows (or the game buffer) and draws the playfield there whole.
    void DrawPlayfield(CDirtyRectFrame* below);
    // The playfield kept in the frame below the windows: recorded, the frame erased where the
    // recording differs from the last one, and the recording played there.
    void DrawKeptPlayfield(CDirtyRectFrame* below);
    // What the frame below kept windows takes back and draws anew (its erase set, before its Erase
    // and after the drawing), the game buffer takes from it.
    void TakeChangesBelowWindows(const CDirtyRectFrame* below);
    void BuildArrayOfMenuRounds();
    unsigned int GetNextMenuRound();
    void ShuffleMenuRounds();
    // Game mode over a black background, for a new or resumed game.
    void EnterGameMode();
    // The playfield runs in main-menu mode while the menu (when there is one) is the active window.
    bool MainMenuIsActive() const;
    static void UpdateLoadingScreen();
    static void UpdateLoadActiveImage();
    void RenameOldEditionLevelSets();
    static void RebuildRegistries();

    CDirtyRectFrame* m_pGameBuffer = nullptr;
    // What lies below the windows while they are kept, and the windows' recording.
    CDirtyRectFrame* m_pUnderWindowsBuffer = nullptr;
    CKeptLayer* m_pKeptWindows = nullptr;
    bool m_WindowsKept = false;
    // Frames left before windows that drew what cannot be kept are recorded again.
    unsigned int m_FramesBeforeRecordingWindows = 0;
    // The menu level's recording below the kept windows, and the frames left before a level
    // that drew what cannot be kept is recorded again.
    CKeptLayer* m_pKeptPlayfield = nullptr;
    unsigned int m_FramesBeforeRecordingPlayfield = 0;
    unsigned int m_BackgroundDetailLevel = 2;
    unsigned int m_MascotViewOption = 0;
    unsigned int m_InternetConnectWindowOption = 0;
    CFrame* m_pBackBuffer = nullptr;
    CRect m_InvalidBackground;
    CPlayfield* m_pPlayfield = nullptr;
    CRivOZodeze* m_pBoard = nullptr;
    CMascot* m_pMascot = nullptr;
    CControlConfiguration* m_pPlayerControls[3] = {nullptr, nullptr, nullptr};
    unsigned int m_Mode = eModeLimbo;
    CJString m_LevelTitle;  // the title twice in a row, for scrolling round
    int m_LevelTitleWidth = 0;
    int m_LevelTitleScroll = -99;
    std::vector<unsigned int> m_MenuRounds;
    unsigned int m_NextMenuRound = 0;
    unsigned int m_LoadingNesting = 0;

    bool m_GameBufferInitialized = false;
    bool m_WasFading = false;
    unsigned int m_LastBufferCount = 1;
    float m_SlowMotionDelay = 0.0f;
};

// The game object under its own type (null outside its lifetime).
extern COrbalith* pOrbalithTheGame;
// The splash slide show while the game loads.
extern CSlideShow* pSplashScreenSlideShow;
// The frame list "User Interface Textures" (stand-alone frames from "Interface/Textures").
extern CFrameList UiTextureFrameList;
// The displayed score is the score times this (the debug codes change it).
extern unsigned int PointsDisplayMultiplier;
// Whether the score board's frame is drawn.
extern bool ShowScoreboard;
// Switched by the debug codes.
extern bool g_AllowSlowMotion;
extern bool g_AllowShowDirtyRects;
extern bool g_ShowSafeZone;
// The tick count when the outermost open loading screen began.
extern uint32_t s_StartedLoadingTime;

// Creates the game object and loads the game's data; ends the process with status 0 when the
// switch "/exit" is given.
void SetupGame();

// The translation table's text hook: every "(TM)" in a displayed text becomes the trade-mark sign.
void DoTextSubstitutionForAnyDisplayedString(CJString* text);
// The cheat sound: "Score.wav" through the audio list.
void PlayCheatSound();
// Sets the alpha of every pixel of a 32-bit frame to 255; other depths are left alone.
void ForceAlphaChannelToOpaque(CFrame* frame);
