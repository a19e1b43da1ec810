// The play test in a real X window (CTest runs it under Xvfb with the label "xvfb"; elsewhere it
// is skipped): the built program, started as ./play starts it (an 800 x 600 window, a fresh user
// data folder), is played from outside with X input events (xdotool) on the real clock: through
// the menus into the first level of "Vessa Shallows", a few seconds of steering with the ball
// held, then the launch; then, in full screen, every ball lost with the pointer swept to the
// screen's edges, and the "Game Over" box's "Replay", and after a second Game Over "More
// Options" and a planet, each clicked with a short tap where the pointer was put by absolute
// positions (as a tablet or a virtual machine's pointer puts it). The screen is captured with
// xwd. The way in and out is found first on the dummy driver in this process: where each button
// sits and how the screen looks there, so that every click waits for its page. Checked against
// stored images, pixel by pixel: the playfield with the ball held, the score board at the start
// and after the first brick hit has scored; the bricks and the ball where the game puts them, the
// launch (the held ball gone, a ball in flight), and each click after a Game Over reaching the
// button under the pointer. A second run samples the screen from the program's start to the main menu and fails on
// a black screen of over half a second after the first picture. A third opens the level editor
// with F7 and selects a brick with a click: the palette as stored, and the box to rotate and scale
// the brick drawn around it. A fourth installs the game with cmake --install and plays it as a new
// player on a desktop of 1024 x 768 without a window manager: full screen covering the desktop,
// the user manual handed to the desktop's opener, full screen switched off and on, and the
// options' Edit Level opening the editor after the confirmation. Each run fails when the program
// warns of a file read during play.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

#include "EndToEnd.h"
#include "GoldenImage.h"
#include "XScreenCapture.h"
#include "game/core/BrickBase.h"
#include "game/core/VideoOptionsDialogOrbalith.h"
#include "game/editor/BrickLayoutEditor.h"
#include "game/editor/BrickToolPalette.h"
#include "game/frontend/OptionsMenu.h"
#include "game/frontend/PauseMenu.h"

namespace {

constexpr int kWidth = 800;
// The score board's panel of score, speed and spheres left (beside the playfield; the clock
// above it and the scrolling line below it change with real time).
constexpr long kScoreBoardLeft = 648, kScoreBoardTop = 226, kScoreBoardRight = 792, kScoreBoardBottom = 342;
// The rows of the score's value in it.
constexpr long kScoreValueTop = 241, kScoreValueBottom = 255;
constexpr int kHeight = 600;
// The level's name shown over the playfield at its start, for a few seconds.
constexpr long kLevelNameLeft = 226, kLevelNameTop = 280, kLevelNameRight = 412, kLevelNameBottom = 332;

// An RGB picture of the screen (3 bytes a pixel).
using CShot = CXShot;

// The screen frame the game drew last (dummy driver), as RGB.
CShot ShotOfScreenFrame()
{
    CShot shot;
    shot.m_Width = kWidth;
    shot.m_Height = kHeight;
    CScreenFrame& screen = CScreenFrame::Instance();
    if (screen.GetBitDepth() != 32)
        return shot;
    screen.LockBits();
    const std::vector<uint8_t> rgba = screen.GetBuffer() ? golden::RgbaOf(screen) : std::vector<uint8_t>();
    screen.UnlockBits();
    if (rgba.size() != size_t(kWidth) * kHeight * 4)
        return shot;
    for (size_t i = 0; i < rgba.size(); i += 4)
        shot.m_Rgb.insert(shot.m_Rgb.end(), {rgba[i], rgba[i + 1], rgba[i + 2]});
    return shot;
}

// The X screen's top left 800 x 600.
CShot CaptureXScreen(const std::string& folder) { return ::CaptureXScreen(folder, kWidth, kHeight); }

// Writes the picture as PNG into the folder ORB_XVFB_OUT names (to look at), when it is set.
void WriteShot(const CShot& shot, const char* name)
{
    const char* out = std::getenv("ORB_XVFB_OUT");
    if (!out || !shot.Valid())
        return;
    std::vector<uint8_t> rgba;
    for (size_t i = 0; i < shot.m_Rgb.size(); i += 3)
        rgba.insert(rgba.end(), {shot.m_Rgb[i], shot.m_Rgb[i + 1], shot.m_Rgb[i + 2], 255});
    golden::WritePng(std::string(out) + "/" + name + ".png", kWidth, kHeight, rgba);
}

// The mean difference per channel of two pictures over a rectangle.
double MeanDifference(const CShot& a, const CShot& b, const CRect& r)
{
    double sum = 0.0;
    long count = 0;
    for (int y = std::max(0, int(r.top)); y < std::min(kHeight, int(r.bottom)); ++y)
        for (int x = std::max(0, int(r.left)); x < std::min(kWidth, int(r.right)); ++x)
            for (int c = 0; c < 3; ++c, ++count)
                sum += std::abs(int(a.At(x, y)[c]) - int(b.At(x, y)[c]));
    return count ? sum / double(count) : 255.0;
}

// The share of a rectangle's pixels (outside the rectangle left out) whose every channel is within
// the tolerance of the other picture's: a per-pixel comparison, where one missing glyph counts.
double ShareWithin(const CShot& a, const CShot& b, const CRect& r, int tolerance, const CRect& leftOut = CRect())
{
    long within = 0, count = 0;
    for (int y = std::max(0, int(r.top)); y < std::min(kHeight, int(r.bottom)); ++y)
        for (int x = std::max(0, int(r.left)); x < std::min(kWidth, int(r.right)); ++x) {
            if (x >= leftOut.left && x < leftOut.right && y >= leftOut.top && y < leftOut.bottom)
                continue;
            const uint8_t* p = a.At(x, y);
            const uint8_t* q = b.At(x, y);
            bool close = true;
            for (int c = 0; c < 3; ++c)
                close = close && std::abs(int(p[c]) - int(q[c])) <= tolerance;
            within += close ? 1 : 0;
            ++count;
        }
    return count ? double(within) / double(count) : 0.0;
}

// The picture with a rectangle replaced by a stored image of it (tests/fixtures/e2e), or an invalid
// picture when the file is missing or of another size. With ORB_XVFB_OUT set, the picture's own
// rectangle is written there under the same name first (to look at, and to store when it changed
// on purpose).
CShot WithStored(const CShot& shot, const std::string& file, const CRect& r)
{
    const unsigned int width = unsigned(r.GetWidth()), height = unsigned(r.GetHeight());
    if (const char* out = std::getenv("ORB_XVFB_OUT")) {
        std::vector<uint8_t> crop;
        for (long y = r.top; y < r.bottom; ++y)
            for (long x = r.left; x < r.right; ++x) {
                const uint8_t* p = shot.At(int(x), int(y));
                crop.insert(crop.end(), {p[0], p[1], p[2], 255});
            }
        golden::WritePng(std::string(out) + "/" + file, width, height, crop);
    }
    unsigned int storedWidth = 0, storedHeight = 0;
    std::vector<uint8_t> stored;
    if (!golden::ReadPng(std::string(ORB_FIXTURES_DIR) + "/e2e/" + file, &storedWidth, &storedHeight, &stored) ||
        storedWidth != width || storedHeight != height)
        return CShot();
    CShot expected = shot;
    for (unsigned int y = 0; y < height; ++y)
        for (unsigned int x = 0; x < width; ++x)
            for (unsigned int c = 0; c < 3; ++c)
                expected.m_Rgb[((size_t(r.top) + y) * kWidth + size_t(r.left) + x) * 3 + c] =
                    stored[(size_t(y) * width + x) * 4 + c];
    return expected;
}

// The difference of the two pictures' mean colours over a rectangle (for a sprite that turns).
double MeanColourDifference(const CShot& a, const CShot& b, const CRect& r)
{
    double sums[2][3] = {};
    long count = 0;
    for (int y = std::max(0, int(r.top)); y < std::min(kHeight, int(r.bottom)); ++y)
        for (int x = std::max(0, int(r.left)); x < std::min(kWidth, int(r.right)); ++x, ++count)
            for (int c = 0; c < 3; ++c) {
                sums[0][c] += a.At(x, y)[c];
                sums[1][c] += b.At(x, y)[c];
            }
    double difference = 0.0;
    for (int c = 0; c < 3 && count; ++c)
        difference = std::max(difference, std::fabs(sums[0][c] - sums[1][c]) / double(count));
    return count ? difference : 255.0;
}

// Whether the picture reads as a black screen: nearly every pixel black.
bool LooksBlack(const CShot& shot)
{
    size_t lit = 0;
    for (const uint8_t* p = shot.m_Rgb.data(); p < shot.m_Rgb.data() + shot.m_Rgb.size(); p += 3)
        lit += p[0] > 16 || p[1] > 16 || p[2] > 16 ? 1 : 0;
    return lit * 100 < shot.m_Rgb.size() / 3;
}

// One step of the way in: wait until the region looks as the dummy run drew it, then click its
// centre (and type the text, if any).
struct CStep {
    CRect m_Region;
    CShot m_Expected;
    std::string m_Text;
};

int Shell(const std::string& command) { return std::system(command.c_str()); }

class XvfbPlay : public CEndToEndTest {
protected:
    // Remembers where the button of the dummy run's way in (or out) is and how it looks.
    void Remember(CJWindow* button, const char* text = "", std::vector<CStep>* steps = nullptr)
    {
        ASSERT_NE(button, nullptr);
        for (int i = 0; i < 40; ++i)
            Pass();
        (steps ? steps : &m_Steps)->push_back({button->GetScreenRect(), ShotOfScreenFrame(), text});
    }
    // Waits (real time) until the X screen shows the region as expected; answers the last shot.
    CShot WaitFor(const CRect& region, const CShot& expected, double tolerance, int seconds)
    {
        CShot shot;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            shot = CaptureXScreen(m_Folder->Root());
            if (shot.Valid() && MeanDifference(shot, expected, region) <= tolerance)
                return shot;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        return shot;
    }
    // Waits (real time) until the X screen's picture passes the check; answers the last shot.
    CShot WaitUntil(const std::function<bool(const CShot&)>& check, int seconds)
    {
        CShot shot;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            shot = CaptureXScreen(m_Folder->Root());
            if (shot.Valid() && check(shot))
                return shot;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return shot;
    }
    // Puts the pointer at the button's centre with absolute moves (from where it is, in a few
    // steps, as a hand or a tablet pen gets there), then taps it: pressed and released at once.
    void TapAt(const CRect& button)
    {
        const int x = int(button.left + button.right) / 2;
        const int y = int(button.top + button.bottom) / 2;
        for (const int fraction : {3, 2, 1, 0})
            Shell("xdotool mousemove " + std::to_string(x + fraction * 37) + " " + std::to_string(y - fraction * 23) +
                  " sleep 0.1");
        Shell("xdotool sleep 0.3 click 1 sleep 0.3");
    }
    // The program started on the dummy driver, then the way in as a new player goes it: the main
    // menu's "Play Game", the name "Ada" and "Save", the quest, the first planet and its first
    // level, each button remembered; the level begun, its bricks laid, the ball held.
    void RememberTheWayIntoTheFirstLevel()
    {
        m_Playing = false;
        StartProgram();
        Remember(COrbalithMainMenu::sm_pInstance->GetPlayButton());
        Press(COrbalithMainMenu::sm_pInstance->GetPlayButton());
        CPlayerEditWindow* name = Open<CPlayerEditWindow>();
        ASSERT_NE(name, nullptr);
        Remember(name->GetNameBox(), "Ada");
        name->GetNameBox()->SetTitle(CJString("Ada"));
        Remember(name->GetSaveButton());
        Press(name->GetSaveButton());
        CQuestSelectWindow* quests = Open<CQuestSelectWindow>();
        ASSERT_NE(quests, nullptr);
        CJButton* quest = QuestButton(quests, "Orbalith Quenzara");
        Remember(quest);
        Press(quest);
        CPlanetSelectWindow* planets = Open<CPlanetSelectWindow>();
        ASSERT_NE(planets, nullptr);
        Remember(planets->GetPlanetButtons()[0]);
        Press(planets->GetPlanetButtons()[0]);
        CNewGameMenu* levels = Open<CNewGameMenu>();
        ASSERT_NE(levels, nullptr);
        ASSERT_EQ(levels->GetDifficultyButtons().GetDifficulty(), 2u) << "Normal for a new player";
        Remember(levels->GetLevelButtons()[0]);
        Press(levels->GetLevelButtons()[0]);
        ASSERT_TRUE(RunUntil([] { return InLevel() && Ship() && !Playfield()->IsBrickLayerStillLaying(); }, 2000));
    }
    // Asks the program to end; one that has not ended half a minute later (a program stuck in a
    // loop never gets to its quit) is killed, so a run never outlives its test.
    void StopProgram()
    {
        if (m_Pid <= 0)
            return;
        kill(m_Pid, SIGTERM);
        int status = 0;
        bool ended = false;
        for (int i = 0; i < 300 && !ended; ++i) {
            ended = waitpid(m_Pid, &status, WNOHANG) == m_Pid;
            if (!ended)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (!ended) {
            ADD_FAILURE() << "the program did not end when asked to";
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, &status, 0);
        }
        m_Pid = -1;
    }
    // The program under X, as ./play starts it: a window of 800 x 600, a fresh user data folder,
    // its standard output kept.
    void StartXProgram()
    {
        const std::string xdg = m_Folder->Root() + "/xdg";
        WriteWholeFile(xdg + "/OrbalithQuenzara/Orbalith Zarn Hollow.CFG", "[Options]\r\nFull Screen=0\r\n");
        std::filesystem::create_directories(m_Folder->Root() + "/home");
        m_Output = m_Folder->Root() + "/program-output.txt";
        m_Pid = m_Folder->StartLinkedProgram(
            ORB_PROGRAM_PATH, {}, {"SDL_VIDEODRIVER=x11", "XDG_DATA_HOME=" + xdg, "HOME=" + m_Folder->Root() + "/home"},
            m_Output);
        ASSERT_GT(m_Pid, 0);
    }
    void TearDown() override
    {
        StopProgram();
        if (!m_Output.empty()) {
            std::ifstream in(m_Output);
            ExpectNoFileLoadedDuringPlay(
                std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
        }
        CEndToEndTest::TearDown();
    }

    std::vector<CStep> m_Steps;
    // After the level: "Replay" and "More Options" of the "Game Over" box, the planet select's
    // first planet and the level select's first level, as the dummy run showed them.
    std::vector<CStep> m_WayOut;
    pid_t m_Pid = -1;
    std::string m_Output;  // the program's standard output
};

}  // namespace

TEST_F(XvfbPlay, ALevelPlayedInARealWindowDrawsTheScoreBoardTheBallAndTheBricks)
{
    if (!std::getenv("ORB_XVFB_PLAY") || !std::getenv("DISPLAY"))
        GTEST_SKIP() << "runs under Xvfb only (CTest label xvfb)";

    // The way in on the dummy driver; the level's ball stays held.
    RememberTheWayIntoTheFirstLevel();
    ASSERT_FALSE(HasFatalFailure());
    // The ship steered to the middle with the ball held, as the X run will do.
    constexpr int kPointerX = 400;
    for (int i = 0; i < 60; ++i) {
        PushMouseMotion(kPointerX, 500);
        Pass();
    }
    ASSERT_NE(Ship()->m_pHeldBall, nullptr);
    const CFPoint ball = Ship()->m_pHeldBall->m_Position;
    std::vector<CFPoint> bricks;
    CSpriteList& list = Playfield()->GetSimulationData()->m_Bricks;
    for (unsigned int i = 0; i < list.GetCount(); ++i)
        if (dynamic_cast<CBrickBase*>(list.GetSprite(i)->GetAI()))
            bricks.push_back(list.GetSprite(i)->m_Position);
    ASSERT_GT(bricks.size(), 10u);
    const CShot level = ShotOfScreenFrame();
    ASSERT_TRUE(level.Valid());

    // The way out on the dummy driver: every ball lost (the test player launches each and lets
    // it fall), "Replay", every ball lost again, "More Options", the first planet.
    auto loseEveryBallOnTheDummy = [this] {
        m_Playing = true;
        m_Player.m_Follow = false;
        CJMessageBox* box = nullptr;
        RunUntil(
            [&box] {
                box = Open<CJMessageBox>();
                return box != nullptr;
            },
            12000);
        m_Playing = false;
        return box;
    };
    CJMessageBox* box = loseEveryBallOnTheDummy();
    ASSERT_NE(box, nullptr) << "no Game Over";
    ASSERT_STREQ(box->GetTitleASCII(), "Game Over");
    Remember(box->GetFirstButton(), "", &m_WayOut);
    Press(box->GetFirstButton());
    ASSERT_TRUE(RunUntil([] { return InLevel() && Ship() && !Playfield()->IsBrickLayerStillLaying(); }, 2000))
        << "Replay";
    box = loseEveryBallOnTheDummy();
    ASSERT_NE(box, nullptr) << "no second Game Over";
    Remember(box->GetDefaultButton(), "", &m_WayOut);
    Press(box->GetDefaultButton());
    ASSERT_TRUE(RunUntil([] { return Open<CPlanetSelectWindow>() != nullptr; }, 400)) << "More Options";
    CPlanetSelectWindow* planets = Open<CPlanetSelectWindow>();
    ASSERT_TRUE(RunUntil([planets] { return planets->GetBackButton()->IsEnabled(); }, 400));
    Remember(planets->GetPlanetButtons()[0], "", &m_WayOut);
    Press(planets->GetPlanetButtons()[0]);
    CNewGameMenu* levels = Open<CNewGameMenu>();
    ASSERT_NE(levels, nullptr) << "the planet's level select";
    Remember(levels->GetLevelButtons()[0], "", &m_WayOut);
    EndProgram();

    StartXProgram();
    for (const CStep& step : m_Steps) {
        const CShot shot = WaitFor(step.m_Region, step.m_Expected, 12.0, 20);
        WriteShot(shot, ("xvfb-step" + std::to_string(&step - m_Steps.data())).c_str());
        WriteShot(step.m_Expected, ("dummy-step" + std::to_string(&step - m_Steps.data())).c_str());
        ASSERT_LE(MeanDifference(shot, step.m_Expected, step.m_Region), 12.0)
            << "the page with the button at " << step.m_Region.left << "," << step.m_Region.top << " never showed";
        const int x = int(step.m_Region.left + step.m_Region.right) / 2;
        const int y = int(step.m_Region.top + step.m_Region.bottom) / 2;
        // Pointed at first, then pressed and released a few frames apart, as a hand does.
        ASSERT_EQ(Shell("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
                        " sleep 0.3 mousedown 1 sleep 0.15 mouseup 1 sleep 0.3"),
                  0);
        if (!step.m_Text.empty()) {
            ASSERT_EQ(Shell("xdotool type --delay 50 '" + step.m_Text + "'"), 0);
        }
    }

    // A few seconds of the level: the pointer sweeps and comes back to the middle, the ball held.
    const CRect field(11, 10, 626, 600);
    CRect laid(long(bricks[0].x), long(bricks[0].y), long(bricks[0].x), long(bricks[0].y));
    for (const CFPoint& at : bricks) {
        laid.left = std::min(laid.left, int(at.x) - 16);
        laid.top = std::min(laid.top, int(at.y) - 8);
        laid.right = std::max(laid.right, int(at.x) + 16);
        laid.bottom = std::max(laid.bottom, int(at.y) + 8);
    }
    ASSERT_LE(MeanDifference(WaitFor(laid, level, 8.0, 90), level, laid), 8.0) << "the bricks were never laid";
    for (int x = 100; x <= 700; x += 100)
        Shell("xdotool mousemove " + std::to_string(x) + " 500 sleep 0.2");
    Shell("xdotool mousemove " + std::to_string(kPointerX) + " 500 sleep 1");
    const CShot held = CaptureXScreen(m_Folder->Root());
    ASSERT_TRUE(held.Valid());
    WriteShot(held, "xvfb-level");
    WriteShot(level, "dummy-level");

    // The level with the ball held, as stored (tests/fixtures/e2e/held_level.png, the playfield
    // taken from such a run and checked by eye): nearly every pixel as it was, the water's slow
    // light aside. The level's name over the field is left out: it goes after a few seconds.
    const CShot storedLevel = WithStored(held, "held_level.png", field);
    ASSERT_TRUE(storedLevel.Valid()) << "tests/fixtures/e2e/held_level.png";
    const CRect levelName(kLevelNameLeft, kLevelNameTop, kLevelNameRight, kLevelNameBottom);
    EXPECT_GE(ShareWithin(held, storedLevel, field, 16, levelName), 0.99)
        << "the level with the ball held differs from the stored image";

    // The score board beside the playfield: as stored (tests/fixtures/e2e/score_board.png, taken
    // from such a run and checked by eye), pixel for pixel: a missing digit fails it.
    const CRect board(kScoreBoardLeft, kScoreBoardTop, kScoreBoardRight, kScoreBoardBottom);
    auto boardAs = [&board](const CShot& shot, const CShot& expected) {
        return ShareWithin(shot, expected, board, 16) >= 0.999;
    };
    const CShot expected = WithStored(held, "score_board.png", board);
    ASSERT_TRUE(expected.Valid()) << "tests/fixtures/e2e/score_board.png";
    EXPECT_TRUE(boardAs(held, expected)) << "the score board differs from the stored image";

    // The bricks and the held ball where the game puts them: each as the dummy run drew it.
    unsigned int bricksDrawn = 0;
    for (const CFPoint& at : bricks) {
        const CRect around(long(at.x) - 4, long(at.y) - 3, long(at.x) + 4, long(at.y) + 3);
        bricksDrawn += MeanDifference(held, level, around) <= 12.0 ? 1 : 0;
    }
    EXPECT_GE(bricksDrawn, bricks.size() * 9 / 10) << "of " << bricks.size() << " bricks";
    // The ball turns: its colours on the whole, and far from the water behind it.
    const CRect around(long(ball.x) - 9, long(ball.y) - 9, long(ball.x) + 9, long(ball.y) + 9);
    EXPECT_LE(MeanColourDifference(held, level, around), 10.0) << "the held ball";
    CShot besideMoved = held;
    for (long y = around.top; y < around.bottom; ++y)
        for (long x = around.left; x < around.right; ++x)
            for (int c = 0; c < 3; ++c)
                besideMoved.m_Rgb[(size_t(y) * kWidth + size_t(x)) * 3 + size_t(c)] = held.At(int(x) + 60, int(y))[c];
    EXPECT_GT(MeanDifference(held, besideMoved, around), 20.0) << "the ball stands out from the water beside it";

    // The launch: a moment after the click the ship holds no ball (the ball's colours are gone
    // from where it was held) and the ball flies over the water between the ship and the bricks.
    Shell("xdotool mousedown 1 sleep 0.15 mouseup 1 sleep 0.35");
    const CShot launched = CaptureXScreen(m_Folder->Root());
    ASSERT_TRUE(launched.Valid());
    WriteShot(launched, "xvfb-launched");
    EXPECT_GT(MeanColourDifference(launched, held, around), 10.0) << "the ball is still held";
    // The amber ball against the teal water: red well above blue.
    auto isBall = [](const uint8_t* p) { return p[0] >= 170 && p[1] >= 110 && p[0] >= p[2] + 70; };
    unsigned int ballPixels = 0;
    for (long y = laid.bottom + 4; y < long(ball.y) - 12; ++y)
        for (long x = field.left; x < field.right; ++x)
            ballPixels += isBall(launched.At(int(x), int(y))) ? 1 : 0;
    unsigned int heldBallPixels = 0;
    for (long y = around.top; y < around.bottom; ++y)
        for (long x = around.left; x < around.right; ++x)
            heldBallPixels += isBall(held.At(int(x), int(y))) ? 1 : 0;
    EXPECT_GE(heldBallPixels, 40u) << "the held ball is amber";
    EXPECT_GE(ballPixels, 40u) << "no ball in flight between the ship and the bricks";

    // The first hits: the score board shows their points (the ball flies the same way from the
    // ship in the middle on every run, through the same ring into the same brick), as stored. The
    // ring and the brick count a few frames apart, so the board is awaited as stored rather than
    // taken at its first change.
    const CRect scoreValue(kScoreBoardLeft, kScoreValueTop, kScoreBoardRight, kScoreValueBottom);
    const CShot hit = WaitUntil(
        [&](const CShot& shot) {
            const CShot stored = WithStored(shot, "score_board_hit.png", board);
            return ShareWithin(shot, expected, scoreValue, 16) < 0.999 && stored.Valid() && boardAs(shot, stored);
        },
        20);
    WriteShot(hit, "xvfb-first-hit");
    const CShot hitBoard = WithStored(hit, "score_board_hit.png", board);
    ASSERT_TRUE(hitBoard.Valid()) << "tests/fixtures/e2e/score_board_hit.png";
    EXPECT_TRUE(boardAs(hit, hitBoard)) << "the score board after the first brick hit differs from the stored image";

    // Full screen (where the window's lock of the pointer never ends), every ball lost: the
    // pointer swept over the playfield to the screen's edges and back, each held ball launched
    // with a tap. Then each button after a Game Over tapped where the pointer was put.
    Shell("xdotool key alt+Return sleep 1");
    ASSERT_EQ(m_WayOut.size(), 4u);
    auto loseEveryBallUnderX = [&](const CStep& box) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(240);
        for (int sweep = 0; std::chrono::steady_clock::now() < end; ++sweep) {
            const CShot shot = CaptureXScreen(m_Folder->Root());
            if (shot.Valid() && MeanDifference(shot, box.m_Expected, box.m_Region) <= 12.0)
                return shot;
            Shell(std::string("xdotool mousemove ") + (sweep % 2 ? "799" : "0") + " 590 sleep 0.3 mousemove 400 " +
                  (sweep % 2 ? "0" : "599") + " sleep 0.3 click 1 sleep 0.3");
        }
        return CaptureXScreen(m_Folder->Root());
    };
    const CStep& replay = m_WayOut[0];
    const CShot over = loseEveryBallUnderX(replay);
    WriteShot(over, "xvfb-game-over");
    WriteShot(replay.m_Expected, "dummy-game-over");
    ASSERT_LE(MeanDifference(over, replay.m_Expected, replay.m_Region), 12.0) << "no Game Over box";
    TapAt(replay.m_Region);
    const CShot again = WaitUntil([&](const CShot& shot) { return boardAs(shot, expected); }, 60);
    WriteShot(again, "xvfb-replay");
    ASSERT_TRUE(boardAs(again, expected)) << "Replay was not reached: the level did not start again";

    const CStep& moreOptions = m_WayOut[1];
    WriteShot(loseEveryBallUnderX(moreOptions), "xvfb-game-over-2");
    TapAt(moreOptions.m_Region);
    const CStep& planet = m_WayOut[2];
    const CShot planetSelect = WaitFor(planet.m_Region, planet.m_Expected, 12.0, 30);
    WriteShot(planetSelect, "xvfb-planet-select");
    WriteShot(planet.m_Expected, "dummy-planet-select");
    ASSERT_LE(MeanDifference(planetSelect, planet.m_Expected, planet.m_Region), 12.0)
        << "More Options was not reached: no planet select";
    TapAt(planet.m_Region);
    const CStep& level1 = m_WayOut[3];
    const CShot levelSelect = WaitFor(level1.m_Region, level1.m_Expected, 12.0, 30);
    WriteShot(levelSelect, "xvfb-level-select");
    WriteShot(level1.m_Expected, "dummy-level-select");
    EXPECT_LE(MeanDifference(levelSelect, level1.m_Expected, level1.m_Region), 12.0)
        << "the planet was not reached: no level select";
    StopProgram();
}

TEST_F(XvfbPlay, FromTheFirstPictureToTheMainMenuNoBlackScreenLastsOverHalfASecond)
{
    if (!std::getenv("ORB_XVFB_PLAY") || !std::getenv("DISPLAY"))
        GTEST_SKIP() << "runs under Xvfb only (CTest label xvfb)";

    // The main menu's "Play Game" as the dummy run draws it: the sign that start-up has ended.
    m_Playing = false;
    StartProgram();
    Remember(COrbalithMainMenu::sm_pInstance->GetPlayButton());
    EndProgram();
    const CStep& menu = m_Steps.front();

    // The screen taken as often as xwd goes, from the program's start until the menu shows: a first
    // start, without the frame caches the dummy run wrote.
    std::filesystem::remove_all(m_Folder->Data("Cache"));
    struct CSample {
        double m_Seconds;
        bool m_Black;
    };
    std::vector<CSample> samples;
    StartXProgram();
    const auto start = std::chrono::steady_clock::now();
    bool atMenu = false;
    while (!atMenu && std::chrono::steady_clock::now() - start < std::chrono::seconds(120)) {
        const CShot shot = CaptureXScreen(m_Folder->Root());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_TRUE(shot.Valid());
        samples.push_back({seconds, LooksBlack(shot)});
        atMenu = !samples.back().m_Black && MeanDifference(shot, menu.m_Expected, menu.m_Region) <= 12.0;
        if (const char* out = std::getenv("ORB_XVFB_OUT")) {  // kept to look at, as taken
            char name[32];
            std::snprintf(name, sizeof name, "/startup-%03zu.xwd", samples.size() - 1);
            std::filesystem::copy_file(m_Folder->Root() + "/screen.xwd", out + std::string(name),
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
    std::string timeline;
    for (const CSample& sample : samples)
        timeline += (sample.m_Black ? " -" : " #") + std::to_string(int(sample.m_Seconds * 100));
    std::printf("start-up, every sample's time in hundredths of a second (- black, # a picture):%s\n",
                timeline.c_str());
    ASSERT_TRUE(atMenu) << "the main menu never showed";

    // Every black stretch after the first picture: from its first black sample to the next picture.
    size_t i = 0;
    while (i < samples.size() && samples[i].m_Black)
        ++i;
    ASSERT_LT(i, samples.size());
    double longest = 0.0, longestFrom = 0.0;
    while (i < samples.size()) {
        if (!samples[i].m_Black) {
            ++i;
            continue;
        }
        const size_t from = i;
        while (i < samples.size() && samples[i].m_Black)
            ++i;
        const double gap = samples[std::min(i, samples.size() - 1)].m_Seconds - samples[from].m_Seconds;
        if (gap > longest) {
            longest = gap;
            longestFrom = samples[from].m_Seconds;
        }
    }
    EXPECT_LE(longest, 0.5) << "black for " << longest << " s from " << longestFrom << " s after the start";
    EXPECT_GE(samples.size(), 20u) << "too few samples to see a gap";
}

// The level editor in a real X window: F7 on the main menu, the welcome page closed with a key, a
// brick of the level selected with a click. Its own CTest entry (a run of its own under Xvfb).
class XvfbEditor : public XvfbPlay {
protected:
    // The brick nearest the playfield's middle that a press at its centre selects, and that point.
    static CBrickBase* MiddleBrick(CPoint* at)
    {
        CBrickLayoutEditorWindow* editor = pBrickLayoutEditorWindow;
        CSpriteList& sprites = Playfield()->GetSimulationData()->m_Bricks;
        CBrickBase* best = nullptr;
        float bestDistance = 1e30f;
        for (unsigned int i = 0; i < sprites.GetCount(); ++i) {
            const CFPoint p = sprites.GetSprite(i)->m_Position;
            CPoint point(int(p.x), int(p.y));
            CBrickBase* brick = editor->GetBrickAtPos(&point);
            const float distance = std::fabs(p.x - 320.0f) + std::fabs(p.y - 250.0f);
            if (brick && distance < bestDistance) {
                best = brick;
                bestDistance = distance;
                *at = CPoint(int(p.x), int(p.y));
            }
        }
        return best;
    }
};

TEST_F(XvfbEditor, F7OpensTheEditorWhosePaletteAndSelectionBoxAreDrawnInTheWindow)
{
    if (!std::getenv("ORB_XVFB_PLAY") || !std::getenv("DISPLAY"))
        GTEST_SKIP() << "runs under Xvfb only (CTest label xvfb)";

    // The way in on the dummy driver: the main menu, F7, the welcome page closed, then the brick
    // near the middle selected with a click of the left button.
    m_Playing = false;
    StartProgram();
    Remember(COrbalithMainMenu::sm_pInstance->GetPlayButton());
    const CStep& menu = m_Steps.front();
    PushKeyDown(SDLK_F7);
    PushKeyUp(SDLK_F7);
    ASSERT_TRUE(RunUntil([] { return pBrickLayoutEditorWindow && !Open<CTutorialWindow>(); }, 2000))
        << "F7 on the main menu opened no editor";
    for (int i = 0; i < 60; ++i)
        Pass();
    CBrickLayoutEditorWindow* editor = pBrickLayoutEditorWindow;
    const CRect palette = editor->GetToolPalette()->GetScreenRect();
    CPoint at;
    CBrickBase* brick = MiddleBrick(&at);
    ASSERT_NE(brick, nullptr) << "the level has no brick to select";
    PushMouseMotion(at.x, at.y);
    for (int i = 0; i < 10; ++i)
        Pass();
    const CShot unselected = ShotOfScreenFrame();
    PushMouseButton(true, SDL_BUTTON_LEFT, at.x, at.y);
    Pass();
    PushMouseButton(false, SDL_BUTTON_LEFT, at.x, at.y);
    for (int i = 0; i < 20; ++i)
        Pass();
    ASSERT_EQ(editor->GetFirstSelectedObject(), brick) << "the click selected another brick";
    const CShot selected = ShotOfScreenFrame();
    ASSERT_TRUE(unselected.Valid() && selected.Valid());
    EndProgram();

    // The selection box: the pixels around the brick that the selection changed on the dummy run.
    const CRect around(std::max(0, at.x - 90), std::max(0, at.y - 90), std::min(kWidth, at.x + 90),
                       std::min(kHeight, at.y + 90));
    std::vector<CPoint> box;
    for (int y = int(around.top); y < int(around.bottom); ++y)
        for (int x = int(around.left); x < int(around.right); ++x) {
            const uint8_t* p = selected.At(x, y);
            const uint8_t* q = unselected.At(x, y);
            int difference = 0;
            for (int c = 0; c < 3; ++c)
                difference = std::max(difference, std::abs(int(p[c]) - int(q[c])));
            if (difference >= 48)
                box.push_back(CPoint(x, y));
        }
    ASSERT_GE(box.size(), 40u) << "the dummy run drew no selection box";

    // Under X: the main menu, F7 with the pointer on the window, the welcome page closed with a
    // key once it may be (the editor behind it as the dummy run drew it), the click on the brick.
    StartXProgram();
    const CShot atMenu = WaitFor(menu.m_Region, menu.m_Expected, 12.0, 60);
    ASSERT_LE(MeanDifference(atMenu, menu.m_Expected, menu.m_Region), 12.0) << "the main menu never showed";
    ASSERT_EQ(Shell("xdotool mousemove 400 300 sleep 0.3 key F7"), 0);
    const CRect brickRect(at.x - 6, at.y - 4, at.x + 6, at.y + 4);
    CShot open;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < end) {
        open = CaptureXScreen(m_Folder->Root());
        if (open.Valid() && MeanDifference(open, unselected, palette) <= 12.0 &&
            MeanDifference(open, unselected, brickRect) <= 12.0)
            break;
        Shell("xdotool key space sleep 1");
    }
    WriteShot(open, "xvfb-editor-open");
    WriteShot(unselected, "dummy-editor-open");
    ASSERT_LE(MeanDifference(open, unselected, palette), 12.0) << "the editor's palette never showed";
    ASSERT_EQ(Shell("xdotool mousemove " + std::to_string(at.x) + " " + std::to_string(at.y) +
                    " sleep 0.3 mousedown 1 sleep 0.15 mouseup 1 sleep 0.5"),
              0);
    auto boxDrawn = [&](const CShot& shot) {
        size_t drawn = 0;
        for (const CPoint& p : box) {
            bool close = true;
            for (int c = 0; c < 3; ++c)
                close = close &&
                        std::abs(int(shot.At(int(p.x), int(p.y))[c]) - int(selected.At(int(p.x), int(p.y))[c])) <= 24;
            drawn += close ? 1 : 0;
        }
        return drawn;
    };
    const CShot shot = WaitUntil([&](const CShot& taken) { return boxDrawn(taken) * 10 >= box.size() * 9; }, 20);
    WriteShot(shot, "xvfb-editor-selected");
    WriteShot(selected, "dummy-editor-selected");
    EXPECT_GE(boxDrawn(shot) * 10, box.size() * 9)
        << boxDrawn(shot) << " of the selection box's " << box.size() << " pixels drawn";

    // The palette as stored (tests/fixtures/e2e/editor_palette.png, taken from such a run and
    // checked by eye), pixel by pixel with a small tolerance: a missing button or label fails it.
    const CShot stored = WithStored(shot, "editor_palette.png", palette);
    ASSERT_TRUE(stored.Valid()) << "tests/fixtures/e2e/editor_palette.png";
    EXPECT_GE(ShareWithin(shot, stored, palette, 16), 0.99) << "the palette differs from the stored image";
    StopProgram();
}

namespace {

// The game as a player installs it (cmake --install into a temporary prefix), started by a new
// player on a desktop of 1024 x 768 with no window manager: full screen from the start, as a new
// player's settings say. Its own CTest entry (a run of its own under Xvfb). The way is found
// first on the dummy driver; under X each picture is taken from wherever the window is, scaled
// back to the game's 800 x 600, and each click goes where the game shows its button.
class XvfbInstalledEditor : public XvfbPlay {
protected:
    static constexpr int kDesktopWidth = 1024, kDesktopHeight = 768;

    struct CGeometry {
        int x = -1, y = -1, width = 0, height = 0;
        bool operator==(const CGeometry&) const = default;
    };
    // The game's window as the X server has it.
    static CGeometry Window()
    {
        CGeometry g;
        std::string text;
        if (FILE* pipe = ::popen("xdotool search --name '^Orbalith Quenzara$' getwindowgeometry 2>/dev/null", "r")) {
            char buffer[256];
            while (std::fgets(buffer, sizeof buffer, pipe))
                text += buffer;
            ::pclose(pipe);
        }
        const size_t position = text.find("Position: "), geometry = text.find("Geometry: ");
        if (position != std::string::npos)
            std::sscanf(text.c_str() + position, "Position: %d,%d", &g.x, &g.y);
        if (geometry != std::string::npos)
            std::sscanf(text.c_str() + geometry, "Geometry: %dx%d", &g.width, &g.height);
        return g;
    }
    static bool Covers(const CGeometry& g) { return g == CGeometry{0, 0, kDesktopWidth, kDesktopHeight}; }
    // Where the game's picture lies in the window: scaled to fit, centred.
    static void Placement(const CGeometry& g, double* scale, double* left, double* top)
    {
        *scale = std::min(double(g.width) / kWidth, double(g.height) / kHeight);
        *left = g.x + (g.width - kWidth * *scale) / 2.0;
        *top = g.y + (g.height - kHeight * *scale) / 2.0;
    }
    // The game's picture as the X screen shows it, sampled back to 800 x 600 (invalid when the
    // window is not found).
    CShot Picture()
    {
        CShot picture;
        const CGeometry g = Window();
        const CShot screen = ::CaptureXScreen(m_Folder->Root(), kDesktopWidth, kDesktopHeight);
        if (g.width <= 0 || g.height <= 0 || !screen.Valid())
            return picture;
        double scale = 1.0, left = 0.0, top = 0.0;
        Placement(g, &scale, &left, &top);
        picture.m_Width = kWidth;
        picture.m_Height = kHeight;
        picture.m_Rgb.resize(size_t(kWidth) * kHeight * 3);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const int sx = std::clamp(int(left + (x + 0.5) * scale), 0, kDesktopWidth - 1);
                const int sy = std::clamp(int(top + (y + 0.5) * scale), 0, kDesktopHeight - 1);
                std::copy_n(screen.At(sx, sy), 3, &picture.m_Rgb[(size_t(y) * kWidth + size_t(x)) * 3]);
            }
        return picture;
    }
    // Waits until the picture shows the step's region as the dummy run drew it.
    CShot WaitForStep(const CStep& step, int seconds, const char* name)
    {
        CShot shot;
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        do {
            shot = Picture();
            if (shot.Valid() && MeanDifference(shot, step.m_Expected, step.m_Region) <= kTolerance)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        } while (std::chrono::steady_clock::now() < end);
        WriteShot(shot, (std::string("installed-") + name).c_str());
        return shot;
    }
    bool Shows(const CShot& shot, const CStep& step) const
    {
        return shot.Valid() && MeanDifference(shot, step.m_Expected, step.m_Region) <= kTolerance;
    }
    // The pointer put on the centre of the step's button where the game shows it, then a click.
    void Click(const CStep& step)
    {
        double scale = 1.0, left = 0.0, top = 0.0;
        Placement(Window(), &scale, &left, &top);
        const int x = int(left + (step.m_Region.left + step.m_Region.right) / 2.0 * scale);
        const int y = int(top + (step.m_Region.top + step.m_Region.bottom) / 2.0 * scale);
        Shell("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
              " sleep 0.3 mousedown 1 sleep 0.15 mouseup 1 sleep 0.3");
    }
    // Waits until the window is (or is not) full screen over the whole desktop.
    bool WaitForFullScreen(bool full, int seconds = 10)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        while (Covers(Window()) != full && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return Covers(Window()) == full;
    }

    // The game installed as `cmake --install` lays it out; a fake of the desktop's opener
    // first in the program's path, which writes down what it was handed.
    void Install()
    {
        m_Prefix = m_Folder->Root() + "/prefix";
        const int status =
            RunProgram(ORB_CMAKE_COMMAND, {"--install", ORB_BUILD_DIR, "--prefix", m_Prefix}, {"DESTDIR="});
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "cmake --install: status " << status;
        m_Opened = m_Folder->Root() + "/opened.txt";
        WriteWholeFile(m_Folder->Root() + "/bin/xdg-open", "#!/bin/sh\necho \"$1\" >> '" + m_Opened + "'\n");
        std::filesystem::permissions(m_Folder->Root() + "/bin/xdg-open", std::filesystem::perms::owner_all);
    }
    // The installed program under X for a new player: no settings, an empty user data folder.
    void StartInstalled()
    {
        const std::string home = m_Folder->Root() + "/home";
        std::filesystem::create_directories(home);
        m_Xdg = m_Folder->Root() + "/xdg";
        m_Output = m_Folder->Root() + "/program-output.txt";
        const char* path = std::getenv("PATH");
        m_Pid = ::StartProgram(m_Prefix + "/lib/orbalith/Orbalith", {},
                               {"SDL_VIDEODRIVER=x11", "XDG_DATA_HOME=" + m_Xdg, "HOME=" + home,
                                "PATH=" + m_Folder->Root() + "/bin:" + (path ? path : "/usr/bin:/bin")},
                               m_Output);
        ASSERT_GT(m_Pid, 0);
    }
    std::string Opened() const
    {
        std::ifstream in(m_Opened);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // Pictures scaled back from the desktop's size differ a little from the dummy run's.
    static constexpr double kTolerance = 14.0;
    std::string m_Prefix, m_Xdg, m_Opened;
};

}  // namespace

TEST_F(XvfbInstalledEditor, ANewPlayersFullScreenFitsTheDesktopAndEditLevelOpensTheEditorAfterEveryDetour)
{
    if (!std::getenv("ORB_XVFB_PLAY") || !std::getenv("DISPLAY"))
        GTEST_SKIP() << "runs under Xvfb only (CTest label xvfb)";

    // On the dummy driver: the way in; points scored; Esc and "Options" of the pause menu; the
    // options' "User Manual", "Display Options" and "Edit Level"; the display options' full
    // screen box and "Done"; the confirmation's "Edit"; the editor's palette. The display options
    // load their check box art when they first open, over the paused game.
    m_ReadOverThePausedGame = {"Resources/CheckBoxUnchecked.txt", "Resources/CheckBoxUnchecked.TGA",
                               "Resources/CheckBoxChecked.txt", "Resources/CheckBoxChecked.TGA"};
    RememberTheWayIntoTheFirstLevel();
    ASSERT_FALSE(HasFatalFailure());
    const CStep level = {CRect(kScoreBoardLeft, kScoreBoardTop, kScoreBoardRight, kScoreBoardBottom),
                         ShotOfScreenFrame(), ""};
    m_Playing = true;
    ASSERT_TRUE(RunUntil([] { return InLevel() && Playfield()->GetScore() > 0; }, 6000)) << "no points";
    m_Playing = false;
    PushKeyDown(SDLK_ESCAPE, 27);
    PushKeyUp(SDLK_ESCAPE);
    ASSERT_TRUE(RunUntil([] { return Open<COrbalithPauseMenu>() != nullptr; }, 20));
    std::vector<CStep> steps;
    Remember(Open<COrbalithPauseMenu>()->GetOptionsButton(), "", &steps);
    Press(Open<COrbalithPauseMenu>()->GetOptionsButton());
    auto* options = Open<COrbalithOptionsMenu>();
    ASSERT_NE(options, nullptr);
    Remember(options->GetUserManualButton(), "", &steps);
    Remember(options->GetDisplayButton(), "", &steps);
    Remember(options->GetEditLevelButton(), "", &steps);
    Press(options->GetDisplayButton());
    auto* display = Open<CVideoOptionsOrbalith>();
    ASSERT_NE(display, nullptr);
    Remember(display->GetFullScreenCheckBox(), "", &steps);
    Remember(display->GetDoneButton(), "", &steps);
    Press(display->GetDoneButton());
    ASSERT_TRUE(RunUntil([options] { return !Open<CVideoOptionsOrbalith>() && options->IsVisible(); }, 60));
    Press(options->GetEditLevelButton());
    Pass();
    auto* box = Open<CJMessageBox>();
    ASSERT_NE(box, nullptr) << "no confirmation";
    CJButton* edit = nullptr;
    for (CJWindow* child = box->GetFirstChild(); child; child = child->GetNext())
        if (std::string(child->GetTitleASCII()) == "Edit")
            edit = dynamic_cast<CJButton*>(child);
    ASSERT_NE(edit, nullptr);
    Remember(edit, "", &steps);
    Press(edit);
    ASSERT_TRUE(RunUntil([] { return pBrickLayoutEditorWindow && !Open<CTutorialWindow>(); }, 400));
    for (int i = 0; i < 60; ++i)
        Pass();
    steps.push_back({pBrickLayoutEditorWindow->GetToolPalette()->GetScreenRect(), ShotOfScreenFrame(), ""});
    EndProgram();
    ASSERT_EQ(steps.size(), 8u);
    const CStep &pauseOptions = steps[0], &manual = steps[1], &displayButton = steps[2], &editLevel = steps[3],
                &fullScreenBox = steps[4], &done = steps[5], &confirmEdit = steps[6], &palette = steps[7];

    // Installed, for a new player: full screen over the whole desktop, the menu as the dummy run
    // drew it (not a corner of it), and every click reaching the button under the pointer.
    Install();
    ASSERT_FALSE(HasFatalFailure());
    StartInstalled();
    const CStep& menu = m_Steps.front();
    ASSERT_TRUE(Shows(WaitForStep(menu, 90, "menu"), menu)) << "the main menu never showed as drawn";
    EXPECT_TRUE(Covers(Window())) << "full screen does not cover the desktop";
    for (const CStep& step : m_Steps) {
        ASSERT_TRUE(Shows(WaitForStep(step, 30, ("step" + std::to_string(&step - m_Steps.data())).c_str()), step))
            << "the page with the button at " << step.m_Region.left << "," << step.m_Region.top << " never showed";
        Click(step);
        if (!step.m_Text.empty())
            Shell("xdotool type --delay 50 '" + step.m_Text + "'");
    }

    // The level: the ball launched from the middle until the first points show on the board.
    ASSERT_TRUE(Shows(WaitForStep(level, 60, "level"), level)) << "the level never began";
    const CRect score(kScoreBoardLeft, kScoreValueTop, kScoreBoardRight, kScoreValueBottom);
    bool scored = false;
    for (int attempt = 0; attempt < 20 && !scored; ++attempt) {
        Shell("xdotool mousemove 512 640 sleep 1 mousedown 1 sleep 0.15 mouseup 1 sleep 2");
        const CShot shot = Picture();
        scored = shot.Valid() && MeanDifference(shot, level.m_Expected, score) > 4.0;
    }
    ASSERT_TRUE(scored) << "no points in the level";

    // Esc, "Options", "User Manual": the opener is handed the manual's copy in the user data
    // folder, the game leaves full screen for it, and the options stay.
    Shell("xdotool key Escape");
    ASSERT_TRUE(Shows(WaitForStep(pauseOptions, 20, "pause"), pauseOptions)) << "Esc opened no pause menu";
    Click(pauseOptions);
    ASSERT_TRUE(Shows(WaitForStep(manual, 20, "options"), manual)) << "no options menu";
    Click(manual);
    const std::string copy = m_Xdg + "/OrbalithQuenzara/readme.htm";
    for (int i = 0; i < 50 && Opened().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(Opened(), copy + "\n") << "the user manual was not handed to the opener";
    EXPECT_TRUE(std::filesystem::exists(copy));
    EXPECT_TRUE(WaitForFullScreen(false)) << "full screen was not left for the manual";
    ASSERT_TRUE(Shows(WaitForStep(manual, 20, "options-windowed"), manual));

    // Full screen again with Alt+Return; off and on with the display options' box; Alt+Return
    // twice more.
    Shell("xdotool key alt+Return");
    ASSERT_TRUE(WaitForFullScreen(true));
    ASSERT_TRUE(Shows(WaitForStep(displayButton, 20, "options-full"), displayButton));
    Click(displayButton);
    for (const bool full : {false, true}) {
        ASSERT_TRUE(Shows(WaitForStep(fullScreenBox, 20, full ? "display-full" : "display"), fullScreenBox));
        Click(fullScreenBox);
        EXPECT_TRUE(WaitForFullScreen(full)) << "the box did not switch full screen " << (full ? "on" : "off");
    }
    ASSERT_TRUE(Shows(WaitForStep(done, 20, "display-done"), done));
    Click(done);
    for (const bool full : {false, true}) {
        ASSERT_TRUE(Shows(WaitForStep(editLevel, 20, "options-again"), editLevel));
        Shell("xdotool key alt+Return");
        EXPECT_TRUE(WaitForFullScreen(full)) << "Alt+Return";
    }

    // "Edit Level": one confirmation, "Edit", the editor. The picture goes on (the welcome page
    // is closed with a key once it may be), and Esc leaves the editor for the main menu. The
    // page opens with the editor and fades in from nothing, so the editor's first pictures show
    // the palette with the page already over it, taking every key: the editor counts as shown
    // when the palette still shows a second after a picture showed it, with the key that closes
    // the page in between.
    ASSERT_TRUE(Shows(WaitForStep(editLevel, 20, "options-last"), editLevel));
    Click(editLevel);
    ASSERT_TRUE(Shows(WaitForStep(confirmEdit, 20, "confirmation"), confirmEdit)) << "no confirmation";
    Click(confirmEdit);
    CShot editor;
    bool shown = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!shown && std::chrono::steady_clock::now() < end) {
        const bool before = Shows(editor = Picture(), palette);
        Shell("xdotool key space sleep 1");
        shown = before && Shows(editor = Picture(), palette);
    }
    WriteShot(editor, "installed-editor");
    ASSERT_TRUE(shown) << "the editor never showed";
    Shell("xdotool key Escape sleep 0.5 mousemove 4 4");
    EXPECT_TRUE(Shows(WaitForStep(menu, 60, "menu-again"), menu)) << "the editor did not leave for the main menu";
    StopProgram();
}
