// What the player types to the game object: the pause menu, the switch to the level editor,
// screenshots, the thumbnail, the control window, the background detail level and the fast blit.
#include "app/ConfigControl.h"
#include "app/Keyboard.h"
#include "game/core/BrickLayout.h"
#include "game/core/DemoRecorder.h"
#include "game/core/GameWindows.h"
#include "game/core/LevelEditorHooks.h"
#include "game/core/Orbalith.h"
#include "game/core/Playfield.h"
#include "game/core/PowerUps.h"
#include "game/core/RivOZodeze.h"
#include "game/progress/Stats.h"
#include "gui/ConfigControlUI.h"
#include "gui/JMessageBox.h"
#include "image/DirtyRectFrame.h"
#include "image/JPEGFileIO.h"
#include "image/TGAFileIO.h"
#include "runtime/Command.h"
#include "runtime/File.h"
#include "runtime/LocalizedText.h"
#include "runtime/Performance.h"

namespace {

CTranslatedJString ScreenshotSavedString("Screenshot saved");
CTranslatedJString ScreenshotNotSavedString("Screenshot not saved");
CTranslatedJString EndGameTitleString("End Game Confirmation");
CTranslatedJString
    EndGameQuestionString("Do you really want to switch to edit mode? This will end the game in progress.");
CTranslatedJString ContinuePlayingString("&Continue Playing");
CTranslatedJString EditString("&Edit");
// The confirmation's question wraps at the width the game's other confirmation boxes use.
constexpr unsigned int kMessageBoxWrapWidth = 500;

void PlayAudio(const char* name) { CPlayfield::GetServices()->PlayAudio(name); }

// Opens the level editor over the playfield.
void ActivateLevelEditor() { CLevelEditorHooks::Instance().Activate(); }

// Lets the message box's button open the editor: a button is given a command object, not a
// function.
class CActivateLevelEditorCommand : public CCommand {
public:
    void Execute() override { ActivateLevelEditor(); }
};

}  // namespace

void PlayCheatSound() { PlayAudio("Score.wav"); }

// The character is offered in a fixed order: power-up codes, profiler, playfield, a running demo,
// then the commands here. The power-up codes see every character, even one that is used up later.
bool COrbalith::CharTyped(unsigned int character)
{
    CPowerUpTypeArray::Instance()->CheatCharTyped(character);
    if (CPerformanceMonitor::HandleKeyboardControl(character) || m_pPlayfield->CharTyped(character))
        return true;
    CDemoRecorder& demo = CDemoRecorder::Instance();
    if (demo.IsPlayingBack()) {
        // Any character that gets this far ends the playback and does nothing else. The flush
        // drops keys still waiting, so they do not act on the game that follows.
        demo.StopPlayback();
        CKeyboard::Instance().FlushKeys(eFlushPumpEvents);
        return true;
    }
    switch (character) {
    case 27: TryToOpenPauseMenu(); break;
    case 21:
        // True means the request was dealt with in game mode. On false the character goes on to
        // the base class like any other.
        if (DoConfirmSwitchToEditMode())
            return true;
        break;
    case 25:
        SaveScreenShot("Orbalith Screen Shot %02d.TGA", nullptr);
        PlayCheatSound();
        break;
    case 26:
        SaveScreenShot("Orbalith Screen Shot %02d.jpg", nullptr);
        PlayCheatSound();
        break;
    case 29:
        if (CBrickLayout* level = m_pPlayfield->GetBrickLayout())
            level->CaptureThumbnail(true);
        PlayCheatSound();
        break;
    case 31: {
        CKeyboard& keys = CKeyboard::Instance();
        // Either of the two keys held down selects the second player's configuration; otherwise
        // the first player's window opens.
        const unsigned int player = keys.KeyIsDown(42) || keys.KeyIsDown(54) ? 1 : 0;
        if (CJWindow* window = CConfigControlWindow::Create(GetRootJWindow(), m_pPlayerControls[player], false))
            OpenWindow(window, true);
        break;
    }
    case 2:
        // Steps 2, 1, 0 and back to 2. The zero case is separate because the level is unsigned and
        // would wrap below 0.
        SetBackgroundDetailLevel(m_BackgroundDetailLevel == 0 ? 2 : m_BackgroundDetailLevel - 1);
        PlayAudio("Button Switch.wav");
        break;
    case 126:
        UseFastBlitNoClip = !UseFastBlitNoClip;
        // The counters start afresh so that the displayed rate does not mix frames from both ways
        // of drawing.
        ResetFrameRateCounters();
        break;
    default: break;
    }
    // Commands that only break out of the switch pass their character on to the base class as
    // well, and its answer is the one returned.
    return CGameBase::CharTyped(character);
}

void COrbalith::TryToOpenPauseMenu()
{
    // Besides open windows, the experience display and the end-of-level window are tested
    // separately, through the playfield's own pointers. Any one of them keeps the menu from
    // opening.
    if (m_Mode == eModeMainMenu || m_pPlayfield->m_pExperienceOnDisplay || m_pPlayfield->m_pEndLevelWindow ||
        WindowIsOpen(eAnyWindowOpen))
        return;
    PlayAudio("Timeout.wav");
    if (CJWindow* menu = CGameWindows::Instance().CreatePauseMenu(GetRootJWindow()))
        OpenWindow(menu, false);
}

CJWindow* COrbalith::GetWindowInTheWayOfEditMode() const
{
    CJWindow* root = GetRootJWindow();
    // The main menu is passed over because DoConfirmSwitchToEditMode closes it itself. Without a
    // root window the loop never starts and the answer is null.
    for (CJWindow* child = root ? root->GetFirstChild() : nullptr; child; child = child->GetNext())
        if (child != CGameWindows::Instance().GetMainMenu())
            return child;
    return nullptr;
}

bool COrbalith::DoConfirmSwitchToEditMode()
{
    if (GetWindowInTheWayOfEditMode())
        return false;
    CJWindow* root = GetRootJWindow();
    if (m_Mode == eModeGame) {
        // Only a game with something to lose is asked about. A test game from the editor, a score
        // of 0 or a missing root window goes straight to the editor.
        if (!m_pPlayfield->m_TestPlayFromEditor && m_pPlayfield->GetScore() != 0 && root) {
            // Made unlinked: OpenWindow puts it on the screen, once.
            auto* box = new CJMessageBox(root, &EndGameTitleString, &EndGameQuestionString, nullptr,
                                         &ContinuePlayingString, nullptr, true, kMessageBoxWrapWidth);
            box->AddButton(&EditString, new CActivateLevelEditorCommand);
            OpenWindow(box, true);
        } else {
            ActivateLevelEditor();
        }
        // Also returned when only the question was put up; the editor then opens from the box's
        // button, or not at all.
        return true;
    }
    // Outside a game there is nothing to edit yet, so a new game at round 0 is started first and
    // the editor opened over it. The loading screen is nested, so each show needs its hide, and
    // this pair encloses both steps.
    CGameWindows::Instance().CloseMainMenu();
    ShowLoadingScreen();
    StartNewGame(CInfo::GetLevelOfDifficulty(), 0, true);
    ActivateLevelEditor();
    HideLoadingScreen();
    return false;
}

bool COrbalith::SaveScreenShot(const char* nameTemplate, CFrame* frame)
{
    // The session must be ended again below, so failures are carried in a flag instead of
    // returning early.
    CFileBuf::LoadOrderLogBeginLoadSession("SaveScreenShot");
    if (!frame)
        frame = m_pGameBuffer;
    // This writes into the frame itself, so a frame passed in by the caller keeps the opaque alpha
    // afterwards.
    ForceAlphaChannelToOpaque(frame);
    // Screenshots go to the user data folder: the program's folder may not be writable.
    constexpr unsigned int kFlags = FILE_BASE_USER | FILE_CREATE | FILE_WRITE | FILE_MAKE_FOLDERS;
    CJString name;
    bool saved = nameTemplate && frame && CFile::GetAvilableName(&name, nameTemplate, FILE_BASE_USER);
    if (saved) {
        // The format follows the finished name, whatever its case: "Orbalith Screen Shot %02d.jpg"
        // is written as JPEG, and any name without ".jpg" as TGA.
        if (name.FindStringNoCase(".JPG") >= 0) {
            saved = CJPEGFileIO::SaveJPEG(frame, name.GetCharPtr(), 90, kFlags);
        } else {
            CTGAFileIO writer;
            saved = writer.Save(frame, name.GetCharPtr(), kFlags);
        }
    }
    CFileBuf::LoadOrderLogEndSession();
    if (m_pBoard) {
        if (saved) {
            m_pBoard->Set(&ScreenshotSavedString, CRivOZodeze::eMedium, 4.0f, false);
            // Shows the name actually chosen, with its number filled in, so the player can find
            // the file.
            m_pBoard->AddLine(&name, CRivOZodeze::eSmall);
        } else {
            m_pBoard->Set(&ScreenshotNotSavedString, CRivOZodeze::eMedium, 4.0f, false);
        }
    }
    return saved;
}
