// The program's start-up as the entry runs it: the game's set-up over a program folder holding
// the start-up items, the hooks every lower area leaves, class registration from the tables,
// "/exit", the quit path and what every quit writes, and start-up on a copy of the shipped data
// folder.
#include <gtest/gtest.h>

#include <SDL/SDL.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "FakeClocks.h"
#include "PeekHook.h"
#include "ProgramFolder.h"
#include "ProgramStartup.h"
#include "SdlEvents.h"
#include "TestGame.h"
#include "app/GameBase.h"
#include "app/GameBaseServices.h"
#include "app/GamePlugIn.h"
#include "app/Keyboard.h"
#include "app/MainLoop.h"
#include "app/Mouse.h"
#include "app/SlideShow.h"
#include "blit/BlitNormal.h"
#include "editors/PropertyEditorMakers.h"
#include "game/core/Backgrounds.h"
#include "game/core/BrickLayout.h"
#include "game/core/GameWindows.h"
#include "game/core/Orbalith.h"
#include "game/core/Playfield.h"
#include "game/core/RoundSet.h"
#include "game/progress/Stats.h"
#include "gui/JMessageBox.h"
#include "gui/JScreenWindow.h"
#include "gui/SkinTheme.h"
#include "image/DirtyRectFrame.h"
#include "image/Frame.h"
#include "image/FrameList.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "object/ClassInfoList.h"
#include "object/GeneralObjectArray.h"
#include "object/Property.h"
#include "platform/ScreenFrame.h"
#include "platform/UnixMain.h"
#include "platform/WindowSDL.h"
#include "runtime/Cheat.h"
#include "runtime/Fatal.h"
#include "runtime/Hal.h"
#include "runtime/LevelEditorState.h"
#include "runtime/LocalizedText.h"
#include "runtime/Message.h"
#include "runtime/SaveFailures.h"
#include "sound/Jukebox.h"
#include "sound/Sound.h"
#include "text/Font.h"

namespace {

using StartupTest = CProgramStartupTest;

}  // namespace

TEST_F(StartupTest, EveryHookTheLowerAreasLeftIsThePlatformsAfterStartUp)
{
    ASSERT_EQ(Start(), 0);
    ASSERT_NE(pOrbalithTheGame, nullptr);
    EXPECT_EQ(PeekHook(&HalSetTickSource), &PlatformTickSource);
    EXPECT_EQ(PeekHook(&HalSetQuitHook), &PlatformQuit);
    EXPECT_EQ(PeekHook(&HalSetDocumentOpener), &PlatformDocumentOpener);
    EXPECT_EQ(PeekHook(&HalSetLeaveFullScreenHook), &PlatformLeaveFullScreen);
    EXPECT_EQ(PeekHook(&SetSystemMouseShowHook), &PlatformShowSystemMouseForMessage);
    EXPECT_EQ(PeekHook(&SetSaveFailureReporter), &ShowSaveFailureInAMessageBox);
    EXPECT_EQ(PeekHook(&CCheatManager::SetKeyboardHookInstaller), &CKeyboard::InstallAsciiCharHookForCheats);
    EXPECT_EQ(PeekHook(&CMessage::SetBroadcastFunction), &CGamePlugInManager::BroadcastMessage);
    EXPECT_EQ(PeekHook(&CDirtyRectFrame::SetScreenGammaHook), &ScreenFrameGammaHook);
    EXPECT_EQ(PeekHook(&CFrame::SetErrorMessageHook), &ShowFrameErrorMessage);
    EXPECT_EQ(PeekHook(&CFont::SetMousePositionFunction), &CMouse::ReadForFontOverlay);
    EXPECT_EQ(PeekHook(&CSequence::SetProcessSystemEventsHook), &ProcessSystemEvents);
    EXPECT_EQ(GetSystemEventSink(), GetApplicationEventSink());
    EXPECT_EQ(PeekHook(&CProperty::SetEditorMaker), &MakePropertyEditor) << "the property window's rows";

    // The hooks do their work: a broadcast reaches the game's handlers, a quit posts SDL's event.
    CMessage message("No One Handles This");
    EXPECT_FALSE(CMessage::Broadcast(&message));
    DrainSdlEvents();
    QuitGame();
    SDL_Event e;
    ASSERT_EQ(SDL_PollEvent(&e), 1);
    EXPECT_EQ(e.type, SDL_QUIT);
    CJString trademark("Orbalith(TM)");
    LocalizedText.Translate(trademark);
    EXPECT_EQ(trademark.GetUnicode(trademark.GetLen() - 1), 0x2122u) << "the game's text hook";
}

TEST_F(StartupTest, StartUpLoadsWhatItNeedsAndTheScreenShowsTheMainMenuOnceFadedIn)
{
    ASSERT_EQ(Start(), 0);
    EXPECT_EQ(pSplashScreenSlideShow, nullptr) << "faded out and deleted at the end of loading";
    EXPECT_NE(CMouse::Instance().GetSequence(), nullptr) << "the cursor \"MouseCursor\"";
    EXPECT_NE(pTheGame->GetFrameRateFont(), nullptr) << "\"Small Blue\"";
    EXPECT_EQ(pOrbalithTheGame->GetMode(), unsigned(COrbalith::eModeMainMenu));
    EXPECT_FALSE(CScreenFrame::Instance().GetFullScreen()) << "\"Full Screen\" 0";
    RunUntilFadedIn();
    EXPECT_FLOAT_EQ(CScreenFrame::Instance().GetFadeLevel(), 1.0f);
    CColor c;
    ASSERT_TRUE(CScreenFrame::Instance().PPoint(400, 300, &c));
    EXPECT_EQ(c.GetColor32() & 0xFFFFFF, 0x304050u) << "the main menu's sky behind everything";
}

TEST_F(StartupTest, LoadingMakesTheGamesThemeTheDefaultAndFillsTheCursorTable)
{
    ASSERT_EQ(Start(), 0);
    CSkinTheme* theme = CSkinThemeList::Instance()->GetObject("Orbalith");
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(CJWindow::s_DefaultSkinTheme, theme);
    CJWindow* root = pTheGame->GetRootJWindow();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->IsAScreenWindow());
    EXPECT_EQ(root->GetSkinTheme(), theme);
    CSequence* arrow = DefaultSequenceList.GetObject("MouseCursor");
    EXPECT_EQ(CJWindow::GetStandardCursor(CJWindow::eCursorDefault), arrow);
    EXPECT_EQ(CJWindow::GetStandardCursor(CJWindow::eCursorResizing), arrow) << "no shipped sequence: entry 0";
    EXPECT_STREQ(CJWindow::INIFileName.GetCharPtr(), "Orbalith Editor.ini");
    EXPECT_FALSE(IsLevelEditorActive());
    // The main menu is the one window open; it draws its own layout over the menu level.
    ASSERT_NE(CGameWindows::Instance().GetMainMenu(), nullptr);
    EXPECT_EQ(root->GetFirstChild(), CGameWindows::Instance().GetMainMenu());
    EXPECT_EQ(root->GetNumChildren(), 1u);
    CGameWindows::Instance().CloseMainMenu();
    EXPECT_FALSE(pTheGame->WindowIsOpen(eAnyWindowOpen));

    // A window the game opens is drawn with the game's picture.
    CJWindow* window = new CJWindow(root);
    window->SetSize(100, 50);
    pTheGame->OpenWindow(window, true);
    EXPECT_TRUE(pTheGame->WindowIsOpen(eAnyWindowOpen));
    pTheGame->Draw();
    EXPECT_TRUE(window->GetFirstDrawNotified());
}

TEST_F(StartupTest, AMissingGameThemeEndsTheProgram)
{
    std::filesystem::remove(m_Folder->Data("Resources/Orbalith.JWindowSkin"));
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            dup2(STDERR_FILENO, STDOUT_FILENO);  // the fatal message goes to standard output
            Start();
        },
        ::testing::ExitedWithCode(255),
        "SYSTEM MESSAGE: Fatal Not Found Error \\.\\.\\. [^\n]*\"Orbalith\" which should be in the \"[^\"]*\" list");
}

TEST_F(StartupTest, AClassThatOnlyDataNamesIsLinkedRegisteredAndLoads)
{
    // No code of this test refers to the class: only its name in the data.
    m_Folder->Write("Data/Resources/Outline.Object.txt", "CShape2DTexturedOutlineRenderer\r\n{\r\n}\r\n");
    ASSERT_EQ(Start(), 0);
    CClassInfo* record = GetClassInfoList()->Find("CShape2DTexturedOutlineRenderer", nullptr);
    ASSERT_NE(record, nullptr);
    CObject* loaded = CGeneralObjectArray::Instance()->GetObject("Outline");
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(loaded->GetClassInfo()->GetClassName(), "CShape2DTexturedOutlineRenderer");
    EXPECT_NE(GetClassInfoList()->Find("CScreenFrame", nullptr), nullptr);
    EXPECT_NE(GetClassInfoList()->Find("CFontBitmap", nullptr), nullptr);
}

TEST_F(StartupTest, TheExitSwitchEndsTheProcessWithZeroAfterLoading)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Start(true);
            std::fprintf(stderr, "still running");
        },
        ::testing::ExitedWithCode(0), "^$");
}

namespace {

class CReportingOrbalith : public COrbalith {
public:
    using COrbalith::COrbalith;
    ~CReportingOrbalith() override { std::fprintf(stderr, "game deleted;"); }
};

void SetupReportingGame()
{
    pSplashScreenSlideShow = new CSlideShow;
    pSplashScreenSlideShow->m_MinimumDisplayTime = 0.0f;
    (new CReportingOrbalith(pSplashScreenSlideShow))->LoadGameData(pSplashScreenSlideShow);
}

// A quit arrives while the game loads (the slide show pumps events meanwhile).
void SetupReportingGameAndQuitMeanwhile()
{
    PushQuitEvent();
    SetupReportingGame();
    std::fprintf(stderr, "loaded;");
}

}  // namespace

TEST_F(StartupTest, APushedQuitRunsTheGamesDestructorAndExitsWithZero)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Start(false, &SetupReportingGame);
            SetMainLoopIsRunning(true);
            PushQuitEvent();
            ProcessSystemEvents();
            std::fprintf(stderr, "still running");
        },
        ::testing::ExitedWithCode(0), "^game deleted;$");
}

TEST_F(StartupTest, AQuitDuringLoadingIsCarriedOutAtTheFirstMainLoopPass)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Start(false, &SetupReportingGameAndQuitMeanwhile);
            std::fprintf(stderr, "%s", IsQuitPendingFromEventPump() ? "pending;" : "lost;");
            SetMainLoopIsRunning(true);
            ProcessSystemEvents();
            std::fprintf(stderr, "still running");
        },
        ::testing::ExitedWithCode(0), "^loaded;pending;game deleted;$");
}

// ---- What the program saves when it quits ----

namespace {

enum class EQuitWay { eWindowClosed, eCommandQ, eQuitRequest, eExitSwitch };

std::string s_UserFolder;
unsigned int s_UpdatesRun = 0;

// Ends the quit path: says on standard error what the next start finds in the user folder.
[[noreturn]] void ReportWhatTheNextStartReads(int status)
{
    const bool stats = std::filesystem::exists(s_UserFolder + "/Stats.dat");
    CStats next;
    next.Load();
    CRoundSetInfoCache summaries;
    summaries.Load();
    const CRoundSetInfoCacheItem* set = summaries.GetNumEntries() == 1 ? summaries.GetEntry(0) : nullptr;
    std::fprintf(stderr, "%s launches %u frames %s player \"%s\"; %s", stats ? "Stats.dat" : "no Stats.dat",
                 next.m_ProgramLaunches, next.m_FramesRunning == s_UpdatesRun ? "as run" : "lost",
                 next.GetCurrentPlayer()->m_Name.GetCharPtr(),
                 set && set->m_FileName.Compare("Quit Set") == 0 && set->m_TotalRoundsInSet == 7 ? "Levelsets.dat"
                                                                                                 : "no summaries");
    std::fflush(stderr);
    _exit(status);
}

// A game started on a first start's store and a summary added since the cache was last written,
// run for a few updates with a named player, then quit that way (the "/exit" switch quits while
// it starts). Whatever was written before the quit is removed: what the next start finds is the
// quit's.
void StartRunAndQuit(EQuitWay way, int (*start)(bool, void (*)()), const std::string& userFolder)
{
    s_UserFolder = userFolder;
    SetProcessExitFunction(&ReportWhatTheNextStartReads);
    CStats::Instance()->Load();
    CRoundSetInfoCache::Instance()->RemoveAll();
    CRoundSetInfoCache::Instance()->AddOrUpdate(CJString("Quit Set"), 7);
    std::filesystem::remove(userFolder + "/Levelsets.dat");
    if (way == EQuitWay::eExitSwitch) {
        start(true, &SetupGame);
        return;
    }
    start(false, &SetupGame);
    CFakeClocks clocks(1000, 5000000);
    for (int i = 0; i < 3; ++i) {
        CFakeClocks::AdvanceMicros(50000);
        MainLoopPass();
    }
    s_UpdatesRun = CStats::Instance()->m_FramesRunning;
    CStats::Instance()->GetCurrentPlayer()->m_Name = "Quitter";
    std::filesystem::remove(userFolder + "/Stats.dat");
    std::filesystem::remove(userFolder + "/Levelsets.dat");
    SetMainLoopIsRunning(true);
    DrainSdlEvents();
    if (way == EQuitWay::eWindowClosed)
        PushQuitEvent();
    else if (way == EQuitWay::eCommandQ)
        PushKeyDown(SDLK_q, 'q', KMOD_LMETA);
    else
        pTheGame->QuitRequested();
    ProcessSystemEvents();
}

}  // namespace

// Every road out of a running game ends the process without the destructors of the stores,
// so the quit path itself writes "Stats.dat" and "Levelsets.dat": the counters of the run and
// what changed since the last save come back at the next start.
TEST_F(StartupTest, EveryQuitWritesTheStatisticsAndTheLevelSetSummaries)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const char* const ran = "^Stats.dat launches 1 frames as run player \"Quitter\"; Levelsets.dat$";
    const struct {
        EQuitWay m_Way;
        const char* m_Expected;
    } ways[] = {
        {EQuitWay::eWindowClosed, ran},
        {EQuitWay::eCommandQ, ran},
        {EQuitWay::eQuitRequest, ran},
        {EQuitWay::eExitSwitch, "^Stats.dat launches 1 frames as run player \"\"; Levelsets.dat$"},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(int(way.m_Way));
        EXPECT_EXIT(StartRunAndQuit(way.m_Way, &Start, m_Folder->User("")), ::testing::ExitedWithCode(0),
                    way.m_Expected);
    }
}

// ---- Leftovers of saves killed before their rename ----

// A save killed between its write and its rename leaves "<file>.~tmp" beside the file. The next
// start removes such leftovers once it has read its files, wherever in the user folder they lie;
// one beside a file that is missing, or that was found damaged and moved aside, is kept.
TEST_F(StartupTest, AStartRemovesTheLeftoversOfKilledSavesBesideWholeFiles)
{
    std::filesystem::remove(m_Folder->User("Stats.dat"));
    CStats::Instance()->Load();
    ASSERT_TRUE(CStats::Instance()->Save());
    const std::string config = m_Folder->ConfigPath();
    const std::vector<std::string> whole = {"Levelsets.dat", "Rounds/Mine.OrbalithQ", "Cache/Deep/Picture.Frame"};
    for (const std::string& file : whole)
        m_Folder->Write("user/" + file, "whole");
    for (const std::string& file : whole)
        m_Folder->Write("user/" + file + ".~tmp", "half");
    m_Folder->Write("user/Stats.dat.~tmp", "half");
    WriteWholeFile(config + ".~tmp", "half");
    m_Folder->Write("user/First Save.dat.~tmp", "maybe all there is");
    ASSERT_EQ(Start(), 0);
    for (const std::string& file : whole)
        EXPECT_FALSE(std::filesystem::exists(m_Folder->User(file + ".~tmp"))) << file;
    EXPECT_FALSE(std::filesystem::exists(m_Folder->User("Stats.dat.~tmp")));
    EXPECT_FALSE(std::filesystem::exists(config + ".~tmp"));
    EXPECT_TRUE(std::filesystem::exists(m_Folder->User("First Save.dat.~tmp")));
    EXPECT_EQ(ReadWholeFile(m_Folder->User("Rounds/Mine.OrbalithQ")), "whole");
    DeleteTestGame(pTheGame);

    // A damaged "Stats.dat" is moved aside: the leftover beside it may be the better copy.
    m_Folder->Write("user/Stats.dat", "CStats\n{\n");
    m_Folder->Write("user/Stats.dat.~tmp", "half");
    CStats::Instance()->Load();
    ASSERT_EQ(Start(), 0);
    EXPECT_TRUE(std::filesystem::exists(m_Folder->User("Stats.dat.bad")));
    EXPECT_EQ(ReadWholeFile(m_Folder->User("Stats.dat.~tmp")), "half");
}

// ---- Start-up on the data the program ships ----

namespace {

using ShippedStartupTest = CShippedProgramStartupTest;

// What the start music is doing when the sound device shuts down (its callback is registered
// before the jukebox's, so it runs while the jukebox still exists).
void ReportTheMusicAtShutdown()
{
    CJukeBox* jukebox = CJukeBox::GetIfExists();
    const char* song = jukebox ? CJukeBox::PlayList.GetCurrentFilePartialPathName() : nullptr;
    std::fprintf(stderr, "%s %s;", song ? song : "no song", jukebox && jukebox->IsPlaying() ? "playing" : "silent");
}

void SetupGameReportingTheMusic()
{
    CSoundDevice::Instance()->AddPreShutdownCallback(&ReportTheMusicAtShutdown);
    SetupGame();
}

// Every slide the loading screens showed, copied the first time the clock is read with it fully
// faded in (the slide show reads the clock while it fades, and it draws the layout before).
// A slide is told from the one before by its place and a sample of its pixels (a new slide's
// copy may take the memory of the one just faded out).
std::vector<std::unique_ptr<CFrame>> s_SlidesSeen;
std::vector<uint32_t> s_LastSlideKey;

std::vector<uint32_t> SlideKey(const CFrame* slide)
{
    std::vector<uint32_t> key{uint32_t(reinterpret_cast<uintptr_t>(slide)), slide->GetWidth(), slide->GetHeight()};
    for (unsigned int y = 0; y < slide->GetHeight(); y += slide->GetHeight() / 8 + 1)
        for (unsigned int x = 0; x < slide->GetWidth(); x += slide->GetWidth() / 8 + 1)
            key.push_back(slide->PPoint(int(x), int(y)));
    return key;
}

unsigned int WatchTheSlides()
{
    CFrame* slide = pSplashScreenSlideShow ? pSplashScreenSlideShow->GetCurrentFrame() : nullptr;
    if (slide && CScreenFrame::Instance().GetFadeLevel() >= 1.0f && SlideKey(slide) != s_LastSlideKey) {
        s_LastSlideKey = SlideKey(slide);
        auto copy = std::make_unique<CFrame>();
        copy->Initialize(slide->GetWidth(), slide->GetHeight(), slide->GetBitDepth());
        copy->SetUpperLeftOffset(slide->GetUpperLeftOffsetX(), slide->GetUpperLeftOffsetY());
        copy->Blit(slide, 0, 0, &BlitNormal);
        s_SlidesSeen.push_back(std::move(copy));
    }
    return PlatformTickSource();
}

void SetupGameWatchingTheSlides()
{
    s_SlidesSeen.clear();
    s_LastSlideKey.clear();
    HalSetTickSource(&WatchTheSlides);
    SetupGame();
    HalSetTickSource(&PlatformTickSource);
}

// The rows in [top, bottom) where the two frames of one size differ.
int DifferentRows(const CFrame& a, const CFrame& b, int top, int bottom)
{
    int rows = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < int(a.GetWidth()); ++x) {
            CColor ca, cb;
            a.PPoint(x, y, &ca);
            b.PPoint(x, y, &cb);
            if ((ca.GetColor32() & 0xFFFFFF) != (cb.GetColor32() & 0xFFFFFF)) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

}  // namespace

TEST_F(ShippedStartupTest, TheShippedMainMenuSkyFillsThePlayfieldAndTheJukeboxPlaysTheIntro)
{
    ASSERT_EQ(Start(), 0);
    CJukeBox* jukebox = CJukeBox::GetIfExists();
    ASSERT_NE(jukebox, nullptr);
    EXPECT_TRUE(jukebox->IsPlaying());
    ASSERT_NE(CJukeBox::PlayList.GetCurrentFilePartialPathName(), nullptr);
    EXPECT_STREQ(CJukeBox::PlayList.GetCurrentFilePartialPathName(), "Intro.ogg") << "asked for as \"Intro.wav\"";
    const auto shippedTracks = std::distance(std::filesystem::directory_iterator(std::string(ORB_DATA_DIR) + "/Music"),
                                             std::filesystem::directory_iterator());
    EXPECT_EQ(CJukeBox::PlayList.GetNumItems(), unsigned(shippedTracks)) << "the shipped tracks";

    // The main menu's page draws its own layout over the sky: hidden here, the sky itself shows.
    ASSERT_NE(CGameWindows::Instance().GetMainMenu(), nullptr) << "the main menu is open";
    CGameWindows::Instance().GetMainMenu()->ShowWindow(0, eLeaveFocus);
    RunUntilFadedIn();
    // Inside the playfield, above the menu level's bricks and the brick layer's machinery (which
    // comes up from the bottom): the picture of the menu level's background.
    CBrickLayout* level = CPlayfield::Instance()->GetBrickLayout();
    ASSERT_NE(level, nullptr);
    CBackgroundDefinition* background = CBackgroundDefinitionList::Instance()->GetObject(level->m_BackgroundType);
    ASSERT_NE(background, nullptr);
    CFrame* splash = DefaultFrameList.GetObject(background->m_BackgroundImage);
    ASSERT_NE(splash, nullptr);
    const CScreenFrame& screen = CScreenFrame::Instance();
    std::set<uint32_t> colours;
    for (int y = 15; y < 80; y += 20) {
        for (int x = 15; x < 620; x += 25) {
            CColor shown, shipped;
            ASSERT_TRUE(screen.PPoint(x, y, &shown));
            if (!splash->PPoint(splash->GetUpperLeftOffsetX() + x, splash->GetUpperLeftOffsetY() + y, &shipped))
                continue;
            EXPECT_EQ(shown.GetColor32() & 0xFFFFFF, shipped.GetColor32() & 0xFFFFFF) << x << "," << y;
            colours.insert(shown.GetColor32() & 0xFFFFFF);
        }
    }
    EXPECT_GT(colours.size(), 20u) << "a picture, not a plain screen";
    EXPECT_EQ(pOrbalithTheGame->GetMode(), unsigned(COrbalith::eModeMainMenu));
}

TEST_F(ShippedStartupTest, TheExitSwitchLoadsEverythingWithTheIntroPlayingAndEndsWithZero)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            Start(true, &SetupGameReportingTheMusic);
            std::fprintf(stderr, "still running");
        },
        ::testing::ExitedWithCode(0), "^Intro.ogg playing;$");
}

TEST_F(ShippedStartupTest, TheSplashSlideShowsItsLayoutsTitleSubtitleAndStatus)
{
    ASSERT_EQ(Start(false, &SetupGameWatchingTheSlides), 0);
    const CGameBaseLayoutServices* layouts = GetGameBaseLayoutServices();
    ASSERT_NE(layouts, nullptr) << "installed by the game's set-up";
    ASSERT_NE(layouts->m_pFindLayout("Splash"), nullptr);
    EXPECT_EQ(layouts->m_pFindLayout("Missing"), nullptr);

    // The last slide of loading is the splash with its three texts drawn onto a copy; the
    // list's own picture stays as it is.
    ASSERT_FALSE(s_SlidesSeen.empty());
    const CFrame& shown = *s_SlidesSeen.back();
    CFrame* splash = DefaultFrameList.GetObject("Splash");
    ASSERT_NE(splash, nullptr);
    ASSERT_EQ(shown.GetWidth(), splash->GetWidth());
    ASSERT_EQ(shown.GetHeight(), splash->GetHeight());
    const int height = int(splash->GetHeight());
    EXPECT_GT(DifferentRows(shown, *splash, 48, 110), 20) << "the title";
    EXPECT_GT(DifferentRows(shown, *splash, 112, 150), 8) << "the subtitle";
    EXPECT_GT(DifferentRows(shown, *splash, 566, height), 6) << "the status";
    EXPECT_EQ(DifferentRows(shown, *splash, 0, 48), 0);
    EXPECT_EQ(DifferentRows(shown, *splash, 200, 540), 0);
    s_SlidesSeen.clear();
}
