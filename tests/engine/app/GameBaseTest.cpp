// The application frame: start-up, the fixed-step scheduler, the engine draw, the message
// handlers, pauses and shutdown, with a test game over an empty program folder.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "FakeClocks.h"
#include "ProgramFolder.h"
#include "ScreenTestEnvironment.h"
#include "SdlEvents.h"
#include "TestGame.h"
#include "app/GameBase.h"
#include "app/MainLoop.h"
#include "app/VideoOptions.h"
#include "platform/ScreenFrame.h"
#include "platform/WindowSDL.h"
#include "runtime/Command.h"
#include "runtime/CoreMessages.h"
#include "runtime/Hal.h"
#include "runtime/Performance.h"
#include "runtime/PerformanceCounter.h"

namespace {

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new CScreenTestEnvironment);

// Owns what a game needs around it: a program folder and fake clocks, both in place before a game
// starts. A test may never start a game, so m_Game can still be null at TearDown.
class GameBaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Folder.emplace();
        m_Clocks.emplace(1000, 1000000);
    }
    void TearDown() override
    {
        // The game goes first, while the clocks and the folder it ran with still exist; those then
        // go in the reverse order of their making.
        DeleteTestGame(m_Game);
        m_Clocks.reset();
        m_Folder.reset();
        // The command line outlives the fixture, and one test sets it, so it is emptied for the
        // next one.
        HalSetCommandLine("");
    }
    // Not part of SetUp, because some tests must write files, set the command line or move the
    // clock before the game starts and reads them.
    void StartGame() { m_Game = new CTestGame; }

public:
    // Public because the stream operator outside the class names it. Comparing both counts at once
    // lets a test state a whole pass as one expected value, such as five updates and one draw.
    struct CPass {
        size_t updates;
        unsigned int draws;
        bool operator==(const CPass& o) const { return updates == o.updates && draws == o.draws; }
    };
    // One scheduler pass after the given microseconds.
    CPass Pass(uint64_t micros)
    {
        CFakeClocks::AdvanceMicros(micros);
        // The update list is emptied so that its size counts this pass alone. The draw counter
        // keeps running, so its value before the pass is subtracted instead.
        m_Game->m_Updates.clear();
        const unsigned int draws = m_Game->m_Draws;
        m_Game->UpdateInternal();
        return {m_Game->m_Updates.size(), m_Game->m_Draws - draws};
    }

protected:
    std::optional<CProgramFolder> m_Folder;
    std::optional<CFakeClocks> m_Clocks;
    CTestGame* m_Game = nullptr;
};

// GoogleTest finds this operator through the type's namespace and uses it to print a failed
// comparison in words.
std::ostream& operator<<(std::ostream& out, const GameBaseTest::CPass& p)
{
    return out << p.updates << " updates, " << p.draws << " draws";
}

}  // namespace

// Time is added to a remainder, and whole steps of 1/60 s (about 16.67 ms) are taken out of it.
// Two passes of 10 ms therefore give no update and then one, with 20 - 16.67 = 3.33 ms left over.
TEST_F(GameBaseTest, TheSchedulerRunsFixedStepsForTheElapsedTimeAndCarriesTheRest)
{
    StartGame();
    EXPECT_EQ(Pass(0), (CPass{5, 1})) << "the first pass sees the whole counter, clamped";
    const float step = 1.0f / 60.0f;
    for (float dt : m_Game->m_Updates)
        EXPECT_EQ(dt, step);

    EXPECT_EQ(Pass(10000), (CPass{0, 0})) << "10 ms: nothing";
    EXPECT_NEAR(m_Game->GetCarriedRemainder(), 0.010f, 1e-5f);
    EXPECT_EQ(Pass(10000), (CPass{1, 1})) << "the carried 10 ms count";

    // This stall is clamped too and drops the 3.33 ms left from before. The next 40 ms then start
    // from zero and leave 40 - 33.33 = 6.67 ms, which the remainder check relies on.
    Pass(500000);
    EXPECT_EQ(Pass(40000), (CPass{2, 1})) << "40 ms: two updates, one draw";
    EXPECT_NEAR(m_Game->GetCarriedRemainder(), 0.040f - 2 * step, 1e-5f);

    EXPECT_EQ(Pass(500000), (CPass{5, 1})) << "a stall is clamped to five updates";
    EXPECT_NEAR(m_Game->GetCarriedRemainder(), 0.0f, 1e-6f) << "and the rest is dropped";
    // The 18 steps are the sum of all passes so far: 5 + 0 + 1 + 5 + 2 + 5. Time dropped by the
    // clamp is not simulated.
    EXPECT_NEAR(m_Game->GetTotalSimulatedTime(), 18 * double(step), 1e-5);
}

namespace {

// A game whose third update asks for a quarter-second fade down that waits (the screen holds the
// game while the main loop shows it), then for a fade up, as the end-of-level display does.
class CFadingTestGame : public CTestGame {
public:
    void Update(float dt) override
    {
        // The base class records the update first, so the update that begins the fade is itself
        // counted in the pass.
        CTestGame::Update(dt);
        // The test for equality makes the request once; later updates count past three and ask for
        // nothing.
        if (++m_Count == 3) {
            CScreenFrame::Instance().HoldForGammaFadeDown(0.25f, 5.0f);
            CScreenFrame::Instance().DoGammaFadeUp(0.25f, eFadeReturnAtOnce);
        }
    }
    unsigned int m_Count = 0;
};

// Events left in SDL's queue.
int QueuedEvents()
{
    // Peeking leaves the events where they are, so counting them does not change what the main
    // loop will find. The array bounds the answer at eight.
    SDL_Event events[8];
    return SDL_PeepEvents(events, 8, SDL_PEEKEVENT, SDL_ALLEVENTS);
}

}  // namespace

// Follows one pass of five updates that is cut in two by a fade: three updates before the hold,
// none while it lasts, then the remaining two and the draw.
TEST_F(GameBaseTest, AnUpdateThatBeginsAWaitedFadeHoldsThePassUntilTheMainLoopHasShownTheFade)
{
    m_Game = new CFadingTestGame;
    CScreenFrame& screen = FreshScreen();
    CFakeClocks::SetTickStep(10);
    EXPECT_EQ(Pass(0), (CPass{3, 0})) << "the pass stops at the update that began the fade";
    EXPECT_TRUE(m_Game->IsHeldByFade());

    // The queue is emptied before one key is pushed, so a count of exactly one shows that the main
    // loop left that key alone.
    DrainSdlEvents();
    PushKeyDown(SDLK_a, 'a');
    unsigned int held = 0;
    CPass pass{0, 0};
    // The limit of 100 turns a hold that never ends into a failed check after the loop instead of
    // an endless test.
    for (; held < 100 && m_Game->IsHeldByFade(); ++held) {
        ProcessSystemEvents();
        EXPECT_EQ(QueuedEvents(), 1) << "events wait while the game is held";
        pass = Pass(1000000 / 60);
        // The pass may itself end the hold, and then it does update and draw. Its result is kept
        // in pass and checked after the loop.
        if (m_Game->IsHeldByFade()) {
            EXPECT_EQ(pass, (CPass{0, 0})) << "nothing updates or draws during the fade";
        }
    }
    EXPECT_GE(held, 20u) << "a frame per pass for a quarter of a second of 10 ms frames";
    EXPECT_EQ(pass, (CPass{2, 1})) << "then the held pass goes on: its other two updates and its draw";
    EXPECT_EQ(screen.GetFadeMode(), int(CScreenFrame::eFadingUp)) << "the fade up asked for during the hold";
    ProcessSystemEvents();
    EXPECT_EQ(QueuedEvents(), 0);
    // At least 20 held passes of 16666 us went by, some 333 ms, while five steps cover only about
    // 83 ms. Hence the clamp.
    EXPECT_EQ(Pass(1000000 / 60), (CPass{5, 1})) << "the fade's time counts as a stall, clamped";
    FreshScreen();
}

TEST_F(GameBaseTest, APassWhoseCounterWrappedUsesOnlyTheCarriedTime)
{
    // Set before the game starts, 15 ms short of the wrap. The pass of 10 ms stops 5 ms before it,
    // and the pass of 20 ms ends 15 ms beyond it.
    m_Clocks->SetMicros((uint64_t(1) << 32) - 15000);
    StartGame();
    Pass(0);
    EXPECT_EQ(Pass(10000), (CPass{0, 0}));
    EXPECT_EQ(Pass(20000), (CPass{0, 0})) << "the 32-bit counter wrapped: only the carried 10 ms";
    // The 10 ms carried over the wrap and these 10 ms make 20 ms, enough for one step. Had the
    // wrapped pass counted its own 20 ms, it would already have updated.
    EXPECT_EQ(Pass(10000), (CPass{1, 1}));
}

// The passes of 40 ms would give two updates each in the normal mode; here the elapsed time does
// not decide the count. Draws fall on the second and fourth pass.
TEST_F(GameBaseTest, WithTwoUpdatesPerDrawEachPassUpdatesOnceAndEverySecondDraws)
{
    StartGame();
    Pass(0);
    m_Game->SetUpdatesPerDraw(2);
    EXPECT_EQ(Pass(40000), (CPass{1, 0}));
    EXPECT_EQ(Pass(40000), (CPass{1, 1}));
    EXPECT_EQ(Pass(40000), (CPass{1, 0}));
    EXPECT_EQ(Pass(40000), (CPass{1, 1}));
    m_Game->SetRealTime(false);
    // The alternation goes on across the change of mode: this is the fifth pass since the setting,
    // so it has no draw.
    EXPECT_EQ(Pass(900000), (CPass{1, 0})) << "without real time every pass simulates one step";
}

TEST_F(GameBaseTest, TheLoopWaitsUntilTheNextUpdateIsDueAndNeverLongerThanAStep)
{
    StartGame();
    EXPECT_EQ(Pass(0), (CPass{5, 1}));
    // Reads the counter anew at each call, so the answer includes the time that has gone by since
    // the last pass.
    auto wait = [this] { return m_Game->GetMicrosecondsUntilNextUpdate(GetPerformanceCounter()); };
    EXPECT_EQ(wait(), 16667u) << "nothing carried: a whole step (1/60 s rounded up), the longest wait";
    CFakeClocks::AdvanceMicros(3000);
    EXPECT_EQ(wait(), 13667u) << "the 3 ms the pass took count";
    EXPECT_EQ(Pass(7000), (CPass{0, 0}));
    // The 3 ms from before and the 7 ms of this pass are both carried now: 16667 - 10000 = 6667.
    EXPECT_EQ(wait(), 6667u) << "10 ms carried";
    CFakeClocks::AdvanceMicros(6666);
    EXPECT_EQ(wait(), 1u);
    CFakeClocks::AdvanceMicros(1);
    EXPECT_EQ(wait(), 0u) << "an update is due";
    CFakeClocks::AdvanceMicros(500000);
    EXPECT_EQ(wait(), 0u) << "long overdue";
    m_Clocks->SetMicros((uint64_t(1) << 32) - 1000);
    EXPECT_EQ(Pass(0), (CPass{5, 1}));
    // The counter goes from 1000 below its wrap to 2000 above it. The wait still sees 3000 us,
    // unlike a pass across the wrap, which ignores the elapsed time.
    CFakeClocks::AdvanceMicros(3000);
    EXPECT_EQ(wait(), 13667u) << "across the counter's wrap";

    // Modes that simulate one step at every pass whatever the time never wait.
    m_Game->SetRealTime(false);
    EXPECT_EQ(Pass(0), (CPass{1, 1}));
    EXPECT_EQ(wait(), 0u) << "no real time";
    m_Game->SetRealTime(true);
    Pass(0);
    // A wait above zero must be seen first, or the zero below would not show that the profiling
    // flag caused it.
    ASSERT_NE(wait(), 0u);
    CPerformanceMonitor::s_SomethingIsEnabled = true;
    EXPECT_EQ(wait(), 0u) << "profiling";
    // The flag is static and would otherwise stay set for the tests that follow.
    CPerformanceMonitor::s_SomethingIsEnabled = false;
}

// Checks the wait to the microsecond. With 4321 us carried and 123 us spent, it is 16667 - 4444 =
// 12223: after 12222 the total is 16666, still short of a step, and one more microsecond completes
// it.
TEST_F(GameBaseTest, AfterTheWaitTheNextPassUpdatesOnceAndAWaitOneMicrosecondShorterDoesNot)
{
    StartGame();
    Pass(0);
    // Carried remainders and the time the pass itself took (microseconds).
    const struct {
        uint64_t carried, passTook;
    } cases[] = {{0, 0}, {0, 2500}, {1000, 0}, {4321, 123}, {10000, 5000}, {16000, 0}, {16666, 0}};
    for (const auto& c : cases) {
        Pass(500000);  // a stall: clamped, nothing carried
        ASSERT_EQ(Pass(c.carried), (CPass{0, 0})) << c.carried;
        CFakeClocks::AdvanceMicros(c.passTook);
        const uint32_t wait = m_Game->GetMicrosecondsUntilNextUpdate(GetPerformanceCounter());
        // The next line takes one from this unsigned value, so it has to be above zero. The
        // smallest case is 16666 us carried, with a wait of 1.
        EXPECT_GT(wait, 0u);
        EXPECT_EQ(Pass(wait - 1), (CPass{0, 0})) << c.carried << " + " << c.passTook << ": woke too early";
        EXPECT_EQ(Pass(1), (CPass{1, 1})) << c.carried << " + " << c.passTook << ": the step is due";
    }
}

TEST_F(GameBaseTest, AWaitThatOverrunsByALongStallStillEndsInAtMostFiveUpdates)
{
    StartGame();
    Pass(0);
    // This test goes through MainLoopPass and not through Pass, so it clears the updates and
    // subtracts the draws itself.
    m_Game->m_Updates.clear();
    CFakeClocks::AdvanceMicros(10000);
    EXPECT_EQ(MainLoopPass(), 6667u) << "the main loop's pass answers the wait";
    EXPECT_TRUE(m_Game->m_Updates.empty());
    const unsigned int draws = m_Game->m_Draws;
    CFakeClocks::AdvanceMicros(6667 + 700000);  // the wait, then a stall of 0.7 s
    // The full step as the answer shows that nothing of the 0.7 s is carried: a remainder would
    // shorten the wait.
    EXPECT_EQ(MainLoopPass(), 16667u);
    EXPECT_EQ(m_Game->m_Updates.size(), 5u);
    EXPECT_EQ(m_Game->m_Draws - draws, 1u);
    EXPECT_NEAR(m_Game->GetCarriedRemainder(), 0.0f, 1e-6f) << "the rest of the stall is dropped";
}

TEST_F(GameBaseTest, ASleepThatWakesLateDelaysTheNextStepButNeverDropsOrDoublesOne)
{
    StartGame();
    Pass(0);
    // How late the main loop's sleep ends, pass after pass (microseconds): none, the timer
    // slack, the scheduler's latency on a busy machine, most of a step.
    const uint32_t lateness[] = {0, 1, 55, 80, 250, 900, 5000, 16000, 60, 0};
    const float step = 1.0f / 60.0f;
    for (int round = 0; round < 30; ++round) {
        for (const uint32_t late : lateness) {
            const uint32_t wait = m_Game->GetMicrosecondsUntilNextUpdate(GetPerformanceCounter());
            ASSERT_GT(wait, 0u);
            ASSERT_LE(wait, 16667u);
            const CPass pass = Pass(uint64_t(wait) + late);
            ASSERT_EQ(pass, (CPass{1, 1})) << round << ", " << late << " us late";
            ASSERT_EQ(m_Game->m_Updates[0], step) << "a whole fixed step";
            // The tolerance leaves room for the wait being rounded up to a whole microsecond,
            // which adds a fraction to what is carried.
            EXPECT_NEAR(m_Game->GetCarriedRemainder(), float(late) * 1e-6f, 2e-6f) << "the lateness is carried";
        }
    }
}

TEST_F(GameBaseTest, AnInactiveDrawDoesNotFlip)
{
    StartGame();
    CScreenFrame& screen = CScreenFrame::Instance();
    // Flipping first clears the dirty rectangles, so the box filled next is the only one. A count
    // still at 1 after the inactive draw proves that no flip took place.
    screen.Flip();
    CRect box(0, 0, 10, 10);
    screen.FillBox(&box, CColor(255, 0, 0, 255));
    ASSERT_TRUE(m_Game->SetApplicationActive(false));
    // The return value tells whether the state changed, not what the state is.
    EXPECT_FALSE(m_Game->SetApplicationActive(false)) << "no change";
    EXPECT_FALSE(m_Game->Draw());
    EXPECT_EQ(screen.GetDirtyRectCount(), 1u);
    m_Game->SetApplicationActive(true);
    EXPECT_TRUE(m_Game->Draw());
    EXPECT_EQ(screen.GetDirtyRectCount(), 0u);
}

TEST(FrameRateLine, TheBoxTurnsRedBelowTheRecommendedRate)
{
    // The red values fit 255 * (40 - rate) / 10, cut to a whole number and held at 255: 35 gives
    // 127, 39 gives 25 and 29 stays at 255. From 40 up there is no red.
    const struct {
        float potential;
        unsigned int red, blue;
    } cases[] = {{60.0f, 0, 1}, {40.0f, 0, 1}, {35.0f, 127, 0}, {30.0f, 255, 0}, {29.0f, 255, 0}, {39.0f, 25, 0}};
    for (const auto& c : cases) {
        const CColor color = FrameRateBoxColor(c.potential);
        EXPECT_EQ(color.GetRed(), c.red) << c.potential;
        EXPECT_EQ(color.GetGreen(), 0u);
        EXPECT_EQ(color.GetBlue(), c.blue) << c.potential;
    }
}

TEST_F(GameBaseTest, BusMessagesReachTheGamesHandlers)
{
    StartGame();
    CCharacterTypedMessage typed('y');
    EXPECT_TRUE(CMessage::Broadcast(&typed));
    CCharacterTypedMessage other('n');
    // False is the handler's answer and does not mean that nobody was reached: the list below
    // holds both characters.
    EXPECT_FALSE(CMessage::Broadcast(&other));
    EXPECT_EQ(m_Game->m_Typed, (std::vector<unsigned int>{'y', 'n'}));
    CPlaySoundMessage sound("UI/Button Action.wav");
    EXPECT_TRUE(CMessage::Broadcast(&sound));
    CMessage idle(GetDoIdleProcessingMessageID());
    EXPECT_TRUE(CMessage::Broadcast(&idle));
    EXPECT_EQ(CGamePlugInManager::Instance()->GetNumPlugIns(), 4u) << "the game and its three handlers";
}

namespace {

int s_Runs = 0;
void SecondCommand() { ++s_Runs; }
void FirstCommand()
{
    ++s_Runs;
    // Adds to the schedule while a scheduled command is running, which is the case under test.
    pTheGame->AddScheduledCommand(new CFunctionCommand(&SecondCommand));
}

}  // namespace

TEST_F(GameBaseTest, ScheduledCommandsRunOnceEvenWhenAddedWhileRunning)
{
    StartGame();
    s_Runs = 0;
    m_Game->AddScheduledCommand(new CFunctionCommand(&FirstCommand));
    m_Game->Update(1.0f / 60.0f);
    // Both commands run in the same update: the second was added during the run and is not left
    // for the next one. The unchanged count after another update shows that they were taken off
    // the schedule.
    EXPECT_EQ(s_Runs, 2);
    m_Game->Update(1.0f / 60.0f);
    EXPECT_EQ(s_Runs, 2);
    m_Game->AddScheduledCommand(new CFunctionCommand(&SecondCommand));  // deleted by the shutdown
}

// The argument chooses between two counts, true for optional and false for mandatory, and either
// one above zero means paused. Each resume here takes back a pause of its own kind.
TEST_F(GameBaseTest, PausesCountAndOptionalOnesCanBeIgnored)
{
    StartGame();
    EXPECT_FALSE(m_Game->IsGamePaused());
    m_Game->PauseGame(true);
    EXPECT_TRUE(m_Game->IsGamePaused()) << "mandatory 0, optional 1";
    m_Game->ResumeGame(true);
    m_Game->PauseGame(false);
    EXPECT_TRUE(m_Game->IsGamePaused());
    m_Game->ResumeGame(false);
    EXPECT_FALSE(m_Game->IsGamePaused());
}

TEST_F(GameBaseTest, StartUpNamesTheSettingsFileWritesTheScreenKeysAndLeavesTestSaveAlone)
{
    // Written before the start, so that start-up meets a file of this name and can be shown to
    // leave its contents alone.
    m_Folder->Write("TestSave.dat", "kept");
    StartGame();
    EXPECT_TRUE(m_Game->GetProgramFolderWritable());
    EXPECT_EQ(ReadWholeFile(m_Folder->Root() + "/TestSave.dat"), "kept");
    EXPECT_STREQ(ConfigFile.GetFileName(), "./Orbalith Zarn Hollow.CFG");
    const std::string settings = ReadWholeFile(m_Folder->ConfigPath());
    EXPECT_NE(settings.find("Screen Width=800"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Screen Height=600"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Full Screen=1"), std::string::npos) << "full screen by default";
    EXPECT_TRUE(CScreenFrame::Instance().GetFullScreen());
    EXPECT_EQ(pTheGame, m_Game);
    EXPECT_FALSE(m_Game->GetShowFrameRate());
    EXPECT_TRUE(m_Game->GetShowOverlaysInEditor());

    // Deleted here and not left to TearDown, so that the effects of the shutdown can be checked.
    DeleteTestGame(m_Game);
    EXPECT_EQ(pTheGame, nullptr);
    EXPECT_EQ(CGamePlugInManager::Instance()->GetNumPlugIns(), 0u) << "the game and its handlers left the bus";
    EXPECT_TRUE(CGameBase::GetGameIsShuttingDown());
    // The flag is static and outlives the game, so it is put back by hand.
    CGameBase::s_GameIsShuttingDown = false;
}

TEST_F(GameBaseTest, TheVideoSettingsComeFromTheSettingsFileAndTheCommandLine)
{
    // The file and the command line must both be ready before the game is made, since start-up
    // reads them.
    m_Folder->WriteConfig({"Full Screen=0", "Screen Brightness=1.25", "Screen Width=640", "Display FPS=1"});
    HalSetCommandLine("Orbalith /ScreenBitDepth 16");
    StartGame();
    CScreenFrame& screen = CScreenFrame::Instance();
    EXPECT_FALSE(screen.GetFullScreen());
    EXPECT_EQ(screen.GetWidth(), 800u) << "the mode is always 800 x 600";
    EXPECT_EQ(screen.GetBitDepth(), 32u) << "the screen opens at 32 bits";
    EXPECT_EQ(CVideoSettings::DesiredBitDepth, 16u);
    EXPECT_EQ(CFrame::GetDefaultGraphicBitDepth(), 16u) << "new frames use the desired depth";
    EXPECT_FLOAT_EQ(screen.GetGammaCorrection(), 1.25f);
    EXPECT_TRUE(m_Game->GetShowFrameRate());
    EXPECT_EQ(ConfigFile.ReadInt("Screen Width", 0), 640) << "written back as read";
    // The gamma value and the default depth are not reset by the fixture, so the test restores
    // both for those that follow.
    screen.SetGammaCorrection(1.0f);
    CFrame::SetDefaultGraphicBitDepth(32);
}

// Screen sizes that are no numbers are left in the file as they stand (not written back as 0);
// the screen opens at 800 x 600 all the same.
TEST_F(GameBaseTest, ScreenSizesThatAreNoNumbersAreLeftAsTheyStand)
{
    m_Folder->WriteConfig({"Full Screen=0", "Screen Width=wide", "Screen Height=", "Screen Bit Depth=32"});
    StartGame();
    EXPECT_EQ(CScreenFrame::Instance().GetWidth(), 800u);
    EXPECT_EQ(CScreenFrame::Instance().GetHeight(), 600u);
    const std::string settings = ReadWholeFile(m_Folder->ConfigPath());
    // The line end in the search pins the whole value, so text added after the word would fail as
    // well.
    EXPECT_NE(settings.find("Screen Width=wide\r\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("Screen Height=\r\n"), std::string::npos) << settings;
    EXPECT_EQ(settings.find("Screen Width=0"), std::string::npos) << settings;
    EXPECT_EQ(settings.find("Screen Height=0"), std::string::npos) << settings;
}

TEST_F(GameBaseTest, AStoredBrightnessOutsideTheSlidersRangeIsBroughtIntoIt)
{
    // The slider's range is 1.0 to 1.5, and values beyond it go to the nearer end. "nan" needs its
    // own case because every ordered comparison with it is false, so a clamp made of comparisons
    // alone could let it through.
    struct {
        const char* stored;
        float gamma;
    } cases[] = {{"1.25", 1.25f}, {"9", 1.5f}, {"0.2", 1.0f}, {"-3", 1.0f}, {"nan", 1.0f}, {"inf", 1.5f}, {"", 1.0f}};
    for (const auto& c : cases) {
        // No game is started: the value is put straight into the settings object and read back
        // from there.
        ConfigFile.WriteString("Screen Brightness", CJString(c.stored));
        EXPECT_FLOAT_EQ(CVideoSettings::ReadScreenBrightness(), c.gamma) << c.stored;
    }
}
