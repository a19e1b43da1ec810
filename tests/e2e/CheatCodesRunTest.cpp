// The cheat codes typed as a player types them, by key events alone, in a level of the shipped
// quest: the crazy score on and off in either case, the ball-killing code that leaves the held
// ball alone and loses a ball in flight, the profiler switched on and off with its overlay drawn,
// and the code that finishes the level for a cheated game.
#include <algorithm>
#include <cctype>

#include "EndToEnd.h"
#include "SdlEvents.h"
#include "game/core/OrbalithCheats.h"
#include "game/core/RivOZodeze.h"
#include "image/Frame.h"
#include "runtime/Performance.h"

namespace {

class CheatCodesRun : public CEndToEndTest {
protected:
    void TearDown() override
    {
        PointsDisplayMultiplier = 1;
        CEndToEndTest::TearDown();
    }
    // Each character as a key press and release (with Shift for capitals), a pass after each.
    void TypeKeys(const std::string& text)
    {
        for (char c : text) {
            const bool capital = std::isupper(static_cast<unsigned char>(c)) != 0;
            const auto symbol = SDLKey(std::tolower(static_cast<unsigned char>(c)));
            PushKeyDown(symbol, static_cast<unsigned char>(c), capital ? KMOD_LSHIFT : KMOD_NONE);
            PushKeyUp(symbol);
            Pass();
        }
    }
    // A pass bracketed as the program's main loop brackets it for the profiler.
    void ProfiledPass()
    {
        CPerformanceMonitor::BeginEverything();
        Pass();
        CPerformanceMonitor::EndEverything();
    }
    static std::string Upper(std::string text)
    {
        for (char& c : text)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }
    static bool BoardSays(const std::string& text)
    {
        for (const CRivOZodeze::CLine& line : CRivOZodeze::Instance()->GetLines())
            if (line.m_Text == text)
                return true;
        return false;
    }
};

}  // namespace

TEST_F(CheatCodesRun, CodesTypedByKeysActInALevelInEitherCase)
{
    StartProgram();
    m_Playing = false;  // the ship waits with its ball until the test lets it play
    PlayFromMainMenu(0);
    ASSERT_TRUE(RunUntil([] { return !Playfield()->IsBrickLayerStillLaying() && Ship() && Ship()->m_pHeldBall; }, 3000))
        << "no ball on the ship";

    // The crazy score, typed in capitals, then back in small letters.
    TypeKeys(Upper(CodeOf(&CrazyScoreCheatProc)));
    EXPECT_EQ(PointsDisplayMultiplier, 57u);
    EXPECT_TRUE(BoardSays("Crazy points display"));
    TypeKeys(CodeOf(&CrazyScoreCheatProc));
    EXPECT_EQ(PointsDisplayMultiplier, 1u);
    EXPECT_TRUE(BoardSays("Normal points display"));

    // The held ball is not killed.
    const unsigned int lives = Playfield()->GetNumLivesLeft();
    CSprite* held = Ship()->m_pHeldBall;
    TypeKeys(CodeOf(&KillBallCheatProc));
    for (int i = 0; i < 30; ++i)
        Pass();
    EXPECT_EQ(Ship()->m_pHeldBall, held);
    EXPECT_EQ(Playfield()->GetNumLivesLeft(), lives);

    // Launched, it is.
    m_Playing = true;
    ASSERT_TRUE(RunUntil([] { return Ship()->m_pHeldBall == nullptr; }, 300)) << "never launched";
    for (int i = 0; i < 20; ++i)
        Pass();
    TypeKeys(CodeOf(&KillBallCheatProc));
    EXPECT_TRUE(RunUntil([lives] { return Playfield()->GetNumLivesLeft() == lives - 1; }, 300)) << "no ball lost";

    // The profiler: on at the next frame's end, its lines drawn at the right; off again.
    TypeKeys(Upper(CodeOf(&TogglePrformaceCheatProc)));
    for (int i = 0; i < 20; ++i)
        ProfiledPass();
    EXPECT_TRUE(CPerformanceMonitor::s_SomethingIsEnabled);
    EXPECT_GT(CPerformanceMonitor::Everything().GetFramesRecorded(), 0u);
    // Its lines, drawn onto a clear screen: right-justified at 760, from a line below 30 down.
    CFrame overlay;
    overlay.Initialize(800, 600, 32);
    overlay.Fill(CColor(0, 0, 0, 0));
    DrawPerformanceData(&overlay);
    long left = 800, right = 0, top = 600;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            CColor c;
            overlay.PPoint(x, y, &c);
            if (c.GetAlpha() == 0)
                continue;
            left = std::min<long>(left, x);
            right = std::max<long>(right, x + 1);
            top = std::min<long>(top, y);
        }
    EXPECT_LT(left, 700) << "lines are drawn";
    EXPECT_LE(right, 760);
    EXPECT_GT(right, 740);
    EXPECT_GE(top, 30);
    TypeKeys(CodeOf(&TogglePrformaceCheatProc));
    ProfiledPass();
    EXPECT_FALSE(CPerformanceMonitor::s_SomethingIsEnabled);

    // The level finishes; the game counts as cheated.
    TypeKeys(CodeOf(&FinishLevelCheatProc));
    EXPECT_TRUE(CStats::Instance()->GetCurrentGameStats()->m_UsedCheat);
    EXPECT_TRUE(RunUntil([] { return Playfield()->m_RoundIsOver || CInfo::GetWasRoundCompleted(0); }, 600))
        << "the level did not finish";
    EXPECT_EQ(RequiredBricksLeft(), 0u);
}
