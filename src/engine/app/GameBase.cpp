// CGameBase: start-up, the fixed-step scheduler, the engine update and draw, and shutdown.
#include "app/GameBase.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "app/GameBaseServices.h"
#include "app/Keyboard.h"
#include "app/MainLoop.h"
#include "app/Mouse.h"
#include "app/SlideShow.h"
#include "app/VideoOptions.h"
#include "blit/Blit.h"
#include "image/AALines.h"
#include "image/Frame.h"
#include "image/FrameList.h"
#include "object/ClassInfoList.h"
#include "object/ClassRecordTable.h"
#include "object/FileListList.h"
#include "platform/ScreenFrame.h"
#include "platform/UnixMain.h"
#include "platform/WindowSDL.h"
#include "runtime/Command.h"
#include "runtime/Config.h"
#include "runtime/CoreMessages.h"
#include "runtime/File.h"
#include "runtime/FileTools.h"
#include "runtime/Hal.h"
#include "runtime/LocalizedText.h"
#include "runtime/Performance.h"
#include "runtime/PerformanceCounter.h"
#include "runtime/SystemSurfacePrinter.h"
#include "runtime/Version.h"
#include "sound/SoundOptions.h"
#include "sound/SoundSystem.h"
#include "text/Font.h"
#include "text/FontList.h"

extern const CClassRecordTable g_ClassRecordTable_app;

// Set early in the constructor and cleared near the end of the destructor. Code that can run
// outside that span has to test it for null, as the Global functions at the end do.
CGameBase* pTheGame = nullptr;
bool CGameBase::s_GameIsShuttingDown = false;

CFrameRate UpdateFrameRateCounter;
CFrameRate DrawFrameRateCounter;
CFrameRate PotentialFrameRateCounter;
CFrameRate ActualFrameRateCounter;
float UpdateFPS = 0.0f;
const float MinRecomendedFPS = 40.0f;
const float UnacceptableFPS = 30.0f;
bool UseFastBlitNoClip = false;

namespace {

// Each mark holds the m_UpdateCount at which its counter last began a measurement, so a counter
// begins at most once per count however often the marking functions are called.
unsigned int LastUpdateMark = 0;
unsigned int LastPotentialMark = 0;
unsigned int LastDrawMark = 0;

CPerformanceMonitor s_PMonUpdate("Update");
CPerformanceMonitor s_PMonDraw("Draw");
CPerformanceMonitor s_PMonDrawJWindows("DrawJWindows");
CPerformanceMonitor s_PMonJWindowUpdate("JWindow_Update");
CPerformanceMonitor s_PMonGameBaseUpdate("CGameBase_Update");
CPerformanceMonitor s_PMonFlip("Flip");
CPerformanceMonitor s_PMonGameBaseDraw("GameBase_Draw");

// Both the table and its single entries may be null, so callers test the two before each call.
const CGameBaseWindowServices* Windows() { return GetGameBaseWindowServices(); }

}  // namespace

// At 40 and above the box is nearly black and below 30 it is full red. Between them the red grows
// as the rate falls: 35 gives (40 - 35) * 255 / 10 = 127.5, cut to 127.
CColor FrameRateBoxColor(float potential)
{
    if (potential >= MinRecomendedFPS)
        return CColor(0, 0, 1, 255);
    if (potential < UnacceptableFPS)
        return CColor(255, 0, 0, 255);
    int red = int((MinRecomendedFPS - potential) * 255.0f / (MinRecomendedFPS - UnacceptableFPS));
    if (red < 0)
        red = 0;
    return CColor(unsigned(red), 0, 0, 255);
}

// ---- Start-up ----

CGameBase::CGameBase(float minimumUpdateTime, float fixedStep, float maximumElapsed, CSlideShow* slideShow,
                     const char* startMusic, char** /*movieNames*/)
    : m_MinimumUpdateTime(minimumUpdateTime), m_FixedStep(fixedStep), m_MaximumElapsed(maximumElapsed)
{
    // 1. On the bus (the CGamePlugIn base), then the three bound handlers.
    InstallApplicationHooks();
    // The three handlers hold this object's address and belong to it; the destructor deletes them.
    m_pIdleProcessingHandler = new CGamePlugInObjectFunction<CGameBase>(
        this, &CGameBase::DoIdleProcessingMessageFunction, GetDoIdleProcessingMessageID());
    m_pCharacterTypedHandler = new CGamePlugInObjectFunction<CGameBase>(
        this, &CGameBase::CharacterTypedMessageHandlerFunction, CCharacterTypedMessage::GetMessageID());
    m_pPlaySoundHandler = new CGamePlugInObjectFunction<CGameBase>(
        this, &CGameBase::PlaySoundMessageHandlerFunction, CPlaySoundMessage::GetMessageID());

    // 2. Every class linked into the program, sorted for look-ups by halves.
    RegisterClassRecordTable(&g_ClassRecordTable_app);
    // Has to follow the registration above, because a look-up by halves needs the complete list in
    // order.
    GetClassInfoList()->Sort();
    pTheGame = this;

    // 3.
    CFileBuf::LoadOrderLogBeginLoadSession("Game Startup");
    CMouse::Instance().Hide();

    // 4. Probed with a fresh name of our own: a file the player keeps there is never touched.
    m_ProgramFolderWritable = PlatformProbeFolderWritable(".");

    // 5. The configuration file named after the program.
    CJString programName;
    CVersion::GetProgramNameString(&programName);
    // Leaves only letters, digits and blanks, so the program name can be part of a file name: "My
    // Game: 2" becomes "My Game 2".
    programName.StripAllBut("abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    // Must come before the first use of ConfigFile; the display settings read in step 16 depend on
    // this name.
    ConfigFile.SetFileName(GetGameConfigFilename(programName.GetCharPtr(), m_ProgramFolderWritable).GetCharPtr());

    // 6.
    CFile::SetDataPath("Data", CFile::PrintToLoadOrderLog, CFile::SearchMasterArchives, CFile::MountDataFolderZips);

    // 7.
    if (CFile::Exists("Artist.txt", FILE_BASE_GAME) || HalGetCommandLineIsOptionPresent("/NoJPEG"))
        CFrame::SetForceLossLess(true);
    if (HalGetCommandLineIsOptionPresent("/NoCompression"))
        CFrame::SetDoCompression(false);

    // 8. The screen.
    CVideoSettings::Init(0, 0, 0);
    CMouse::Instance().Hide();
    // Takes its size from the screen, so it can only run once the video settings have been
    // initialised.
    CSystemSurfacePrinter::Instance().SetSurfaceWidthAndHeightAndEnable(CScreenFrame::Instance().GetWidth(),
                                                                        CScreenFrame::Instance().GetHeight());

    // 9. The engine's asset lists.
    DefaultFrameList.BuildObjectList("Frames", "Resources", 0);
    if (const CGameBaseLayoutServices* layouts = GetGameBaseLayoutServices())
        if (layouts->m_pBuildLayoutList)
            layouts->m_pBuildLayoutList();
    BuildFontLists();
    CFileListList::Instance()->TellEachListToBuildItselfNowIfItHasAnAutoBuildFromPathSet();

    // 10.
    CBlitType::LoadAndSetGamePaletteFromBMP("GamePalette", "Palettes");

    // 11. Sound: the default audio device (without one every sound stays silent), the sound
    // list and the volumes from the settings.
    SoundSystemStartDevice();
    // Inside this constructor the object is still a plain CGameBase, so this call runs the base
    // version below and not the override of a derived class.
    LoadSoundData();
    InitSoundOptions();

    // 12. The company logo, with its layout when there is one.
    if (slideShow) {
        const unsigned int logo = DefaultFrameList.Find("CompanyLogo");
        if (logo != CVirtualArray::NotFound) {
            const CFrameOverlayOptions* layout = nullptr;
            if (const CGameBaseLayoutServices* layouts = GetGameBaseLayoutServices())
                if (layouts->m_pFindLayout)
                    layout = layouts->m_pFindLayout("CompanyLogo");
            slideShow->Show(DefaultFrameList.GetObject(logo), layout, nullptr);
        }
    }

    // 13. The jukebox (made here even without start music) and the start music when its play
    // list has it.
    if (SoundSystemStartMusic(startMusic) && m_ProgramFolderWritable) {
        SoundSystemCheckMusic();
        ProcessSystemEvents();
    }

    // 14.
    std::srand(34695);

    // 15.
    AALinesInit();
    LocalizedText.Load();

    // 16.
    m_ShowFrameRate = ConfigFile.ReadInt("Display FPS", 0) != 0;
    m_ShowOverlaysInEditor = ConfigFile.ReadInt("Show Overlays In Editor", 1) != 0;

    // 17.
    CFileBuf::LoadOrderLogEndSession();
}

// ---- Shutdown ----

CGameBase::~CGameBase()
{
    // A hold for a fade ends with the game (its file writes finished).
    if (CScreenFrame::IsInitialized())
        CScreenFrame::Instance().EndHold();
    // The rest of an interrupted pass is given up; no update or draw follows for it.
    m_PassHeld = false;
    // Commands still waiting are deleted without being executed. The index is tested before it is
    // lowered, so the unsigned loop ends correctly at zero and also handles an empty list.
    for (uint32_t i = m_ScheduledCommands.GetCount(); i-- > 0;)
        delete m_ScheduledCommands[i];
    // The entries now point to deleted commands; with the count at zero nothing below can reach
    // them.
    m_ScheduledCommands.m_Count = 0;
    // Set before the sound, files and windows are taken down, so code called by those steps can
    // tell that the game is ending.
    s_GameIsShuttingDown = true;
    SoundSystemRunPreShutdownCallbacks();  // the music streams go
    CFile::CloseDataPath();
    // The windows were given frame lists and a font by InitializeJWindowingServices, so they go
    // before the asset lists are unloaded.
    if (m_pRootWindow) {
        if (Windows() && Windows()->m_pDeleteWindow)
            Windows()->m_pDeleteWindow(m_pRootWindow);
        m_pRootWindow = nullptr;
    }
    AALinesFree();
    CFileListList::Instance()->UnloadAllLists();
    SoundSystemShutdown();  // the audio device closes
    // Kept until now so that reports raised by the steps above still find a game. The comparison
    // leaves the pointer alone if another game object has taken it over since.
    if (pTheGame == this)
        pTheGame = nullptr;
    delete m_pIdleProcessingHandler;
    delete m_pCharacterTypedHandler;
    delete m_pPlaySoundHandler;
    m_pIdleProcessingHandler = m_pCharacterTypedHandler = m_pPlaySoundHandler = nullptr;
}

// ---- Base behaviour of the virtual operations ----

bool CGameBase::HandleMessage(CMessage*) { return false; }
void* CGameBase::GetNetGame() { return nullptr; }
void CGameBase::LoadSoundData() { SoundSystemLoadSoundList(); }
void CGameBase::LoadGameData(CSlideShow*) {}
void CGameBase::QuitRequested() { QuitGame(); }
void CGameBase::RepaintScreen() {}

bool CGameBase::DoIdleProcessingMessageFunction(CMessage*)
{
    SoundSystemCheckMusic();
    return true;
}

void CGameBase::ChangedResolution() {}
bool CGameBase::CharTyped(unsigned int) { return false; }
bool CGameBase::GetIsEditorFeatureAccessible(const char*) { return true; }

// Each of the four char versions only converts its text and forwards it to the CJString version,
// which does nothing here. Overriding the CJString version therefore catches both forms.
void CGameBase::ShowInfoMessage(const char* text) { ShowInfoMessage(CJString(text)); }
void CGameBase::ShowInfoMessage(const CJString&) {}
void CGameBase::ShowWarningMessage(const char* text) { ShowWarningMessage(CJString(text)); }
void CGameBase::ShowWarningMessage(const CJString&) {}
void CGameBase::ShowErrorMessage(const char* text) { ShowErrorMessage(CJString(text)); }
void CGameBase::ShowErrorMessage(const CJString&) {}
void CGameBase::ShowTraceMessage(const char* text) { ShowTraceMessage(CJString(text)); }
void CGameBase::ShowTraceMessage(const CJString&) {}

// Answers true only for a real change. A repeated report of the same state returns early, which
// keeps the mouse's lock and unlock calls to one per change. The state also decides whether Draw
// flips the screen.
bool CGameBase::SetApplicationActive(bool active)
{
    if (active == m_ApplicationActive)
        return false;
    CKeyboard::Instance().FlushKeys(eFlushDontPumpEvents);
    if (active)
        CMouse::Instance().UnlockSystemUse();
    else
        CMouse::Instance().LockSystemUse();
    m_ApplicationActive = active;
    return true;
}

void CGameBase::InitializeJWindowingServices(CFrameInterface* frame, CFrameList* frames, CFrameList* textures,
                                             CFont* systemFont, CFont* frameRateFont)
{
    if (Windows() && Windows()->m_pSetWindowingServices)
        Windows()->m_pSetWindowingServices(frames, textures, systemFont);
    // The system font stands in for a missing frame rate font. With neither, Draw skips the rate
    // counters as well as their display.
    m_pFrameRateFont = frameRateFont ? frameRateFont : systemFont;
    if (frame)
        m_pRootWindow = CreateScreenWindow(frame, systemFont);
}

void CGameBase::DrawJWindows()
{
    CPerformanceMonitorScope scope(s_PMonDrawJWindows);
    if (m_pRootWindow && Windows() && Windows()->m_pDrawScreenWindow)
        Windows()->m_pDrawScreenWindow(m_pRootWindow);
}

CJWindow* CGameBase::CreateScreenWindow(CFrameInterface* frame, CFont* font)
{
    // Without the service the result is null, the root window stays null, and the window functions
    // of this class then do nothing.
    if (Windows() && Windows()->m_pCreateScreenWindow)
        return Windows()->m_pCreateScreenWindow(frame, font);
    return nullptr;
}

void CGameBase::OpenWindow(CJWindow* window, bool centred)
{
    // A missing root window, window or service makes this a silent no-op; nothing tells the caller
    // that the window was not opened.
    if (m_pRootWindow && window && Windows() && Windows()->m_pOpenWindow)
        Windows()->m_pOpenWindow(m_pRootWindow, window, centred ? 6u : 0u);
}

bool CGameBase::ReadingOrWritingCompressedSaveGame() const { return false; }
// Only clears the flags and marks nothing. An override that marks assets has to call this first,
// since calling it afterwards would wipe its marks.
void CGameBase::MarkUsedAssets(CAssetsToMark, bool) { CFileListList::Instance()->ClearAllIsReferencedFlags(); }
CFrameInterface* CGameBase::CreateScreenFrame() { return nullptr; }
CJWindow* CGameBase::CreateScreenWindow(CFrame*, CFont*) { return nullptr; }

// Pauses are counted, so they can nest: after two mandatory pauses and one resume the count is 1
// and the game is still paused.
void CGameBase::PauseGame(bool optional) { ++(optional ? m_OptionalPauseCount : m_MandatoryPauseCount); }
// Must be paired with an earlier PauseGame of the same kind; the counts are kept apart and are not
// held at zero.
void CGameBase::ResumeGame(bool optional) { --(optional ? m_OptionalPauseCount : m_MandatoryPauseCount); }

bool CGameBase::IsGamePaused()
{
    // A mandatory pause wins outright. An optional one counts only while
    // GetIgnoreOptionalPauseRequests answers false, so an override answering true keeps the game
    // running through any number of optional pauses.
    if (m_MandatoryPauseCount > 0)
        return true;
    if (m_OptionalPauseCount >= 1)
        return !GetIgnoreOptionalPauseRequests();
    return false;
}

bool CGameBase::GetIgnoreOptionalPauseRequests() { return false; }
CControlConfiguration* CGameBase::GetPlayerControls(unsigned int) { return nullptr; }
bool CGameBase::ChangedAntiAliasing() { return false; }
bool CGameBase::ModalDialogCallMeAnyTime() { return false; }
bool CGameBase::MusicVolumeChangedNotification() { return false; }

// ---- Queries and settings ----

bool CGameBase::WindowIsOpen(CWindowType kind) const
{
    if (!m_pRootWindow || !Windows())
        return false;
    if (kind == eAnyWindowOpen)
        return Windows()->m_pHasChild && Windows()->m_pHasChild(m_pRootWindow);
    // The active child has to be more than about a third opaque: at 0.25 the answer is false, at
    // 0.5 it is true.
    if (kind == eOpaqueWindowOpen)
        return Windows()->m_pActiveChildOpacity && Windows()->m_pActiveChildOpacity(m_pRootWindow) > 0.333f;
    return false;
}

void CGameBase::SetShowFrameRate(bool show)
{
    // An unchanged value returns before the write, so repeated calls do not touch the
    // configuration. The constructor reads the same key back at the next start.
    if (show == m_ShowFrameRate)
        return;
    m_ShowFrameRate = show;
    ConfigFile.WriteInt("Display FPS", show ? 1 : 0);
}

void CGameBase::ResetFrameRateCounters()
{
    PotentialFrameRateCounter.Reset();
    DrawFrameRateCounter.Reset();
    ActualFrameRateCounter.Reset();
    UpdateFrameRateCounter.Reset();
}

// Update calls this before it raises m_UpdateCount. With a count of 5 and marks at 4 both counters
// begin and the marks become 5; a second call at count 5 does nothing, so the earliest call sets
// the start of the measurement.
void CGameBase::SetStartUpdateMark()
{
    if (m_UpdateCount > LastUpdateMark) {
        UpdateFrameRateCounter.MarkBegin();
        LastUpdateMark = m_UpdateCount;
    }
    if (m_UpdateCount > LastPotentialMark) {
        PotentialFrameRateCounter.MarkBegin();
        LastPotentialMark = m_UpdateCount;
    }
}

// Draw makes the same test itself, so calling this earlier moves the start of the draw measurement
// forward and Draw's own test then finds nothing to do.
void CGameBase::SetStartDrawMark()
{
    if (m_UpdateCount > LastDrawMark) {
        DrawFrameRateCounter.MarkBegin();
        LastDrawMark = m_UpdateCount;
    }
}

// Takes ownership: the command is deleted after it has run, or by the destructor if it never does.
// Null is ignored.
void CGameBase::AddScheduledCommand(CCommand* command)
{
    if (command)
        m_ScheduledCommands.Add(command);
}

void CGameBase::ExecuteScheduledCommands()
{
    // Commands added while one runs are run in the same call.
    while (m_ScheduledCommands.GetCount() > 0) {
        CCommand* command = m_ScheduledCommands[0];
        // Taken out of the list before it runs, because Execute may add commands and change the
        // list. A command that schedules a new one every time it runs would keep this loop from
        // ending.
        m_ScheduledCommands.RemoveByIndex(0);
        command->Execute();
        delete command;
    }
}

bool CGameBase::CharacterTypedMessageHandlerFunction(CMessage* message)
{
    // The cast relies on the constructor having bound this handler to the ID of
    // CCharacterTypedMessage; bound to another message it would read a wrong type.
    return CharTyped(static_cast<CCharacterTypedMessage*>(message)->m_Character);
}

bool CGameBase::PlaySoundMessageHandlerFunction(CMessage* message)
{
    SoundSystemPlaySound(static_cast<CPlaySoundMessage*>(message)->m_SoundName.GetCharPtr());
    return true;
}

// ---- The scheduler ----

float CGameBase::UpdateInternal()
{
    if (IsHeldByFade()) {
        // A waited fade shows its frames; the game stays as it is until the fade is done. Then
        // the pass the fade interrupted goes on as it would have after a fade that waited in place.
        if (CScreenFrame::Instance().ShowHeldFadeFrame() || !m_PassHeld)
            return m_MinimumUpdateTime - m_Remainder;
        // Cleared before the pass goes on, because RunPass sets it again when a further update
        // begins another waited fade.
        m_PassHeld = false;
        RunPass(m_HeldElapsed, true);
        return m_MinimumUpdateTime - m_Remainder;
    }
    // A hold that ended without coming through the branch above may have left the flag set; the
    // rest of that pass is dropped and an ordinary pass starts.
    m_PassHeld = false;
    const double now = double(GetPerformanceCounter());
    if (m_LastCounter > now)
        m_LastCounter = now;  // the counter wrapped: only the remainder counts this pass
    float elapsed;
    if (m_RealTime) {
        elapsed = float((now - m_LastCounter) / double(GetPerformanceFrequency())) + m_Remainder;
        // After a long stall, such as a waited fade, the game catches up by at most
        // m_MaximumElapsed; the time beyond that is lost to it.
        if (elapsed > m_MaximumElapsed) {
            m_Remainder = 0.0f;
            elapsed = m_MaximumElapsed;
        }
    } else {
        elapsed = m_FixedStep;
    }
    // While a performance monitor is on, every new pass covers the same game time, however long
    // the measured code takes.
    if (CPerformanceMonitor::s_SomethingIsEnabled)
        elapsed = m_FixedStep;
    // Stored as read before the pass, so the time spent updating and drawing counts towards the
    // next one.
    m_LastCounter = now;
    RunPass(elapsed, false);
    return m_MinimumUpdateTime - m_Remainder;
}

bool CGameBase::IsHeldByFade() const
{
    // The first test keeps Instance() from being called before the screen frame exists.
    return CScreenFrame::IsInitialized() && CScreenFrame::Instance().IsHoldingForFade();
}

// Cuts the elapsed time into updates, draws, and keeps what is left. With a minimum of 0.010, a
// fixed step of 0.020, one update per draw and 0.045 elapsed, two updates of 0.020 run, one draw
// follows and 0.005 becomes the remainder.
void CGameBase::RunPass(float elapsed, bool resumed)
{
    // A resumed pass has updated once already; with several updates per draw it ends there.
    bool updated = resumed;
    const bool more = !resumed || m_UpdatesPerDraw == 1;
    while (more && elapsed >= m_MinimumUpdateTime) {
        if (elapsed > m_FixedStep) {
            Update(m_FixedStep);
            m_TotalTime += m_FixedStep;
            elapsed -= m_FixedStep;
        } else {
            // A rest between the minimum and the fixed step is used up whole. With a monitor on, a
            // new pass starts with exactly m_FixedStep, so its update comes through here and is
            // timed.
            s_PMonUpdate.Enter();
            Update(elapsed);
            s_PMonUpdate.Exit();
            m_TotalTime += elapsed;
            elapsed = 0.0f;
        }
        updated = true;
        if (IsHeldByFade()) {
            // The update began a waited fade: the rest of the pass waits for its end.
            m_PassHeld = true;
            // The finished update is already subtracted, so only the unspent time is stored. The
            // draw has not happened yet; the resumed pass makes up for it.
            m_HeldElapsed = elapsed;
            return;
        }
        // With several updates per draw a pass updates once, and its unspent time goes into the
        // remainder for the next pass.
        if (m_UpdatesPerDraw != 1)
            break;
    }
    if (updated) {
        static unsigned int UpdatesPerDrawCounter = 0;
        // The counter lives across passes: with three updates per draw, two updated passes end
        // without drawing and the third draws.
        if (++UpdatesPerDrawCounter >= m_UpdatesPerDraw) {
            UpdatesPerDrawCounter = 0;
            CPerformanceMonitorScope scope(s_PMonDraw);
            Draw();
        }
    }
    // Also reached when no update ran, so passes shorter than the minimum add up until one is due.
    m_Remainder = elapsed;
}

uint32_t CGameBase::GetMicrosecondsUntilNextUpdate(uint32_t now) const
{
    // In these modes a pass does not depend on the time that went by, so there is nothing to wait
    // for.
    if (!m_RealTime || CPerformanceMonitor::s_SomethingIsEnabled)
        return 0;
    const double frequency = double(GetPerformanceFrequency());
    // Unsigned differences measure across the counter's wrap; a clock set back counts as late.
    const double sincePass = double(uint32_t(now - uint32_t(m_LastCounter)));
    // Worked in counter units: a minimum of 0.010, a remainder of 0.004 and a frequency of 1000000
    // give 6000; 2500 counts after the last pass leave 3500. Across the wrap, now 5 and a last
    // count of 0xFFFFFFFB are 10 apart.
    const double left = double(m_MinimumUpdateTime - m_Remainder) * frequency - sincePass;
    // Rounded up, because a wait cut short by a fraction would end in a pass with too little time
    // for an update.
    return left > 0.0 ? uint32_t(std::ceil(left)) : 0;
}

// ---- Engine update and draw ----

void CGameBase::Update(float dt)
{
    CPerformanceMonitorScope scope(s_PMonGameBaseUpdate);
    SetStartUpdateMark();
    ++m_UpdateCount;
    // Runs before the sound, screen and window updates, so what the commands change is already in
    // place for all of them in this update.
    ExecuteScheduledCommands();
    SoundSystemTick();
    SoundSystemUpdateMusic(dt);
    if (CScreenFrame::IsInitialized()) {
        CPerformanceMonitorScope windowScope(s_PMonJWindowUpdate);
        CScreenFrame::Instance().Update(dt);
    }
    if (m_pRootWindow && m_UpdateRootWindow && Windows() && Windows()->m_pUpdateWindow)
        Windows()->m_pUpdateWindow(m_pRootWindow, dt);
    UpdateFPS = UpdateFrameRateCounter.UpdateAndRead();
}

bool CGameBase::Draw()
{
    CPerformanceMonitorScope scope(s_PMonGameBaseDraw);
    if (m_UpdateCount > LastDrawMark) {
        DrawFrameRateCounter.MarkBegin();
        LastDrawMark = m_UpdateCount;
    }
    ++m_DrawCount;

    if (m_pFrameRateFont) {
        // The counters are read even while the display is off, so the figures are current when it
        // is switched on.
        const float potential = PotentialFrameRateCounter.UpdateAndRead();
        const float draw = DrawFrameRateCounter.UpdateAndRead();
        const float actual = ActualFrameRateCounter.UpdateAndRead();
        if (m_ShowFrameRate) {
            // The flag is global, so its value is put back once the box is drawn.
            const bool savedFastBlit = UseFastBlitNoClip;
            UseFastBlitNoClip = false;
            // Shows nothing while the actual rate is still zero.
            if (actual != 0.0f) {
                CJString text;
                text.Format("U:%3.1f D:%3.1f P:%3.1f A:%3.1f FPS", double(UpdateFPS), double(draw),
                            double(potential), double(actual));
                CScreenFrame& screen = CScreenFrame::Instance();
                const int lineHeight = m_pFrameRateFont->GetHeight();
                // Each use takes the next line down: with a height of 16, index 2 starts at 32.
                // The index returns to zero later in every draw.
                const int top = lineHeight * int(m_FrameRateLineIndex++);
                // Counts each character as wide as an X, so the box changes with the length of the
                // text and not with its digits: 30 characters of 8 pixels make 240, or 120 to each
                // side of the middle.
                const int width = int(text.GetLen() * m_pFrameRateFont->GetWidth(unsigned('X')));
                const int middle = int(screen.GetWidth()) / 2;
                screen.LockBits();
                CRect box(middle - width / 2, top, middle + width / 2, top + lineHeight);
                screen.FillBox(&box, FrameRateBoxColor(potential));
                m_pFrameRateFont->Print(&screen, middle, top, text, eJustifyCenter, unsigned('X'));
                screen.UnlockBits();
            }
            UseFastBlitNoClip = savedFastBlit;
        }
    }
    m_FrameRateLineIndex = 0;

    // An inactive application still counts the draw and its rates, but nothing is flipped and the
    // answer is false.
    if (!m_ApplicationActive)
        return false;
    CPerformanceMonitorScope flipScope(s_PMonFlip);
    return CScreenFrame::Instance().Flip();
}

// ---- Reports for the lower areas ----

void GlobalShowWarningMessage(const char* text)
{
    // Without a game object the text is dropped, so a caller that must leave a trace logs it as
    // well, as ReportDamagedFileKeptAside does.
    if (pTheGame)
        pTheGame->ShowWarningMessage(text);
}

void GlobalShowErrorMessage(const char* text)
{
    if (pTheGame)
        pTheGame->ShowErrorMessage(text);
}
