// COrbalith, the single game object, and SetupGame, which the program's entry calls to create it
// and load the game's data. This first game object holds what start-up needs: its settings,
// the game buffer over its back buffer, the splash slide show, the mouse cursors, the root
// window with the game's skin theme and the background it shows while nothing else runs.
#pragma once

#include "app/GameBase.h"
#include "runtime/Rect.h"

class CControlConfiguration;
class CDirtyRectFrame;
class CFrame;
class CFrameList;
class CPlayfield;
class CSlideShow;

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

    bool IsInMainMenuMode() const { return m_Mode == eModeMainMenu; }
    bool IsGameMode() const { return m_Mode == eModeGame; }
    unsigned int GetMode() const { return m_Mode; }
    void SetModeLimbo() { m_Mode = eModeLimbo; }

    // Grows the part of the back buffer rebuilt before the next draw to the whole of it.
    void InvalidateWholeBackground();
    // Rebuilds the invalid part of the back buffer and tells the game buffer.
    void MakeBackgroundCompositeFrame();
    CDirtyRectFrame* GetpGameBufferFrame() const { return m_pGameBuffer; }
    CFrame* GetBackBuffer() const { return m_pBackBuffer; }

    // ---- Game flow, as the playfield and the menus call it ----
    // Stand-ins until the game object's modes are built (see docs/architecture.md): the main
    // menu opens nothing, a new game or a resume only switches the mode, menu animations play
    // nothing, the loading screen shows nothing and the notices do nothing.
    void ActivatMainMenu();
    void StartNewGame(unsigned int difficulty, unsigned int round, bool fromEditor);
    void ResumeGameForCurrentUser();
    void ChangeMenuAnimation(unsigned int roundIndex);
    void ChangeMenuAnimation(const char* name);
    void ShowLoadingScreen();
    void HideLoadingScreen();
    void RoundNumerChangedMessage();
    void NumLivesChangedMessage();
    void TryToOpenPauseMenu();
    // The control configuration of player 0, 1 or 2 (null until the configurations exist).
    CControlConfiguration* GetPlayerControls(unsigned int player) const;
    CPlayfield* GetPlayfield() const { return m_pPlayfield; }

    unsigned int GetBackgroundDetailLevel() const { return m_BackgroundDetailLevel; }
    unsigned int GetMascotViewOption() const { return m_MascotViewOption; }
    unsigned int GetInternetConnectWindowOption() const { return m_InternetConnectWindowOption; }

private:
    CDirtyRectFrame* m_pGameBuffer = nullptr;
    unsigned int m_BackgroundDetailLevel = 2;
    unsigned int m_MascotViewOption = 0;
    unsigned int m_InternetConnectWindowOption = 0;
    CFrame* m_pBackBuffer = nullptr;
    CPlayfield* m_pPlayfield = nullptr;
    CControlConfiguration* m_pPlayerControls[3] = {nullptr, nullptr, nullptr};
    CRect m_InvalidBackground;
    unsigned int m_Mode = eModeLimbo;
    unsigned int m_LoadingNesting = 0;
    bool m_GameBufferInitialized = false;
    bool m_WasFading = false;
    unsigned int m_LastBufferCount = 1;
};

// The game object under its own type (null outside its lifetime).
extern COrbalith* pOrbalithTheGame;
// The splash slide show while the game loads.
extern CSlideShow* pSplashScreenSlideShow;
// The frame list "User Interface Textures" (stand-alone frames from "Interface/Textures").
extern CFrameList UiTextureFrameList;

// Creates the game object and loads the game's data; ends the process with status 0 when the
// switch "/exit" is given.
void SetupGame();

// The translation table's text hook: every "(TM)" in a displayed text becomes the trade-mark sign.
void DoTextSubstitutionForAnyDisplayedString(CJString* text);
