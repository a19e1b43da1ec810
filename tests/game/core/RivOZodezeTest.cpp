// The message board: its start-up text, display time and fade, extending, scrolling when full,
// word wrap, blinking, centring, and the blit modes' opacity it leaves behind.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BlitTablesScope.h"
#include "FixedTestFont.h"
#include "FrameTestSupport.h"
#include "FrontEndRecords.h"
#include "blit/BlitBlackBias.h"
#include "blit/BlitNormal.h"
#include "blit/BlitTrans.h"
#include "game/core/RivOZodeze.h"
#include "game/progress/UILayout.h"
#include "image/Frame.h"

namespace {

class RivOZodezeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AddDefaultFrontEndRecords();
        m_SavedPosition = Layout().m_Position;
        m_SavedSize = Layout().m_Size;
        m_Board = std::make_unique<CRivOZodeze>(&m_Small, &m_Medium, &m_Large);
        m_Target.Initialize(800, 600, 32);
    }
    void TearDown() override
    {
        m_Board.reset();
        Layout().m_Position = m_SavedPosition;
        Layout().m_Size = m_SavedSize;
    }
    static CRivOZodezeLayout& Layout() { return CRivOZodezeLayout::Instance(); }

    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        for (const CRivOZodeze::CLine& line : m_Board->GetLines())
            lines.push_back(line.m_Text);
        return lines;
    }
    void Set(const char* text, float seconds, bool blink = false, CRivOZodeze::CFontSize size = CRivOZodeze::eSmall)
    {
        const CJString value(text);
        m_Board->Set(&value, size, seconds, blink);
    }
    void Add(const char* text, CRivOZodeze::CFontSize size = CRivOZodeze::eSmall)
    {
        const CJString value(text);
        m_Board->AddLine(&value, size);
    }
    // One draw onto a cleared target.
    void Draw()
    {
        CRect all(0, 0, 800, 600);
        m_Target.FillBox(&all, CColor(64, 64, 64, 255));
        m_Board->Draw(&m_Target);
    }
    // The rows in [top, bottom) of the board's column span where something was drawn.
    std::vector<int> LitRows(int top, int bottom) const
    {
        std::vector<int> rows;
        for (int y = top; y < bottom; ++y)
            for (int x = 600; x < 800; ++x) {
                CColor c;
                if (m_Target.PPoint(x, y, &c) && (c.GetColor32() & 0xFFFFFF) != 0x404040) {
                    rows.push_back(y);
                    break;
                }
            }
        return rows;
    }

    CBlitTablesScope m_BlitTables{CBlitTablesScope::kTablesOnly};
    CFrameSettingsGuard m_Settings;
    const bool m_Depth = (CFrame::SetDefaultGraphicBitDepth(32), true);
    CFixedTestFont m_Small{1};
    CFixedTestFont m_Medium{1};
    CFixedTestFont m_Large{2};
    CPoint m_SavedPosition;
    CPoint m_SavedSize;
    std::unique_ptr<CRivOZodeze> m_Board;
    CFrame m_Target;
};

}  // namespace

TEST_F(RivOZodezeTest, TheStartUpTextShowsForFourSecondsFadingFromThreeAndAHalf)
{
    EXPECT_EQ(CRivOZodeze::Instance(), m_Board.get()) << "the first board made";
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Riv-O-Zodeze BIOS v4.31"}));
    EXPECT_EQ(m_Board->GetLines()[0].m_Size, CRivOZodeze::eMedium);
    EXPECT_EQ(m_Board->GetLineFont(0), &m_Medium);
    EXPECT_FLOAT_EQ(m_Board->GetRemainingTime(), 4.0f);
    m_Board->Update(3.5f);
    EXPECT_FLOAT_EQ(m_Board->GetFadeOpacity(), 1.0f);
    m_Board->Update(0.25f);
    EXPECT_FLOAT_EQ(m_Board->GetFadeOpacity(), 0.5f);
    EXPECT_EQ(Lines().size(), 1u);
    m_Board->Update(0.25f);
    EXPECT_EQ(m_Board->GetRemainingTime(), 0.0f);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(m_Board->GetTextHeight(), 0u);

    // A second board is not the instance; with none the instance is a board of its own.
    {
        CRivOZodeze other(&m_Small, &m_Medium, &m_Large);
        EXPECT_EQ(CRivOZodeze::Instance(), m_Board.get());
    }
    m_Board.reset();
    ASSERT_NE(CRivOZodeze::Instance(), nullptr);
    EXPECT_EQ(CRivOZodeze::Instance()->GetFont(CRivOZodeze::eMedium), nullptr);
}

TEST_F(RivOZodezeTest, ATextSetForThreeSecondsFadesInItsLastHalfSecondThenGoes)
{
    Set("Score", 3.0f);
    struct {
        float step;
        float opacity;
        size_t lines;
    } const kSteps[] = {{1.0f, 1.0f, 1}, {1.5f, 1.0f, 1}, {0.25f, 0.5f, 1}, {0.125f, 0.25f, 1}, {0.125f, 1.0f, 0}};
    for (const auto& step : kSteps) {
        m_Board->Update(step.step);
        EXPECT_FLOAT_EQ(m_Board->GetFadeOpacity(), step.opacity) << m_Board->GetRemainingTime();
        EXPECT_EQ(Lines().size(), step.lines);
    }
    // A time of 0 is no limit: the text stays and nothing fades.
    Set("Paused", 0.0f);
    m_Board->Update(100.0f);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Paused"}));
    EXPECT_FLOAT_EQ(m_Board->GetFadeOpacity(), 1.0f);
}

TEST_F(RivOZodezeTest, ExtendingKeepsTheLongerTimeAndClearingKeepsTheTime)
{
    struct {
        float left, extend, expected;
    } const kCases[] = {{2.0f, 1.0f, 2.0f}, {0.5f, 1.0f, 1.0f}, {0.0f, 4.0f, 4.0f}};
    for (const auto& c : kCases) {
        Set("100", c.left);
        m_Board->ExtandDuration(c.extend);
        EXPECT_FLOAT_EQ(m_Board->GetRemainingTime(), c.expected) << c.left;
    }
    // The points display appends and extends; the time of the first text is not reset.
    Set("Level 1", 2.0f);
    Add("+100");
    EXPECT_FLOAT_EQ(m_Board->GetRemainingTime(), 2.0f);
    m_Board->Clear();
    EXPECT_TRUE(Lines().empty());
    EXPECT_FLOAT_EQ(m_Board->GetRemainingTime(), 2.0f);
}

TEST_F(RivOZodezeTest, TheFourteenthLineScrollsTheFirstAwayAndThirteenRemain)
{
    Set("Line 1", 4.0f);
    for (int i = 2; i <= 14; ++i)
        Add(("Line " + std::to_string(i)).c_str());
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines.front(), "Line 2");
    EXPECT_EQ(lines.back(), "Line 14");
    EXPECT_EQ(m_Board->GetTextHeight(), 130u);

    // An empty text adds nothing; white space around a text goes.
    Set("  Trimmed \t", 4.0f);
    Add("");
    Add("   ");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Trimmed"}));
    // A second line that does not fit an otherwise empty board is dropped.
    Layout().m_Size.y = 15;
    Add("Dropped");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Trimmed"}));
}

TEST_F(RivOZodezeTest, TextIsWrappedAtWordsAndALongWordIsCutBetweenCharacters)
{
    // 143 pixels hold 23 characters of 6 pixels (a word ending exactly at the width does not fit).
    Set("Points for the ball that hit the brick", 4.0f);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Points for the ball", "that hit the brick"}));
    Set("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 4.0f);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"ABCDEFGHIJKLMNOPQRSTUVW", "XYZ0123456789"}));
    // A board narrower than one character still moves on: a character per line.
    Layout().m_Size.x = 4;
    Set("AB C", 4.0f);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"A", "B", "C"}));
    // Lines given whole are cut to the length and trimmed.
    const CJString text("  Cut here and not further");
    m_Board->AddLineNoWrap(&text, 11, &m_Large);
    EXPECT_EQ(Lines().back(), "Cut here");
    EXPECT_EQ(m_Board->GetLines().back().m_Size, CRivOZodeze::eLarge);
}

TEST_F(RivOZodezeTest, BlinkingShowsTheFirstLineThreeQuartersOfASecondFadesItAndHidesItHalfASecond)
{
    // The pause text: no time limit, blinking, no background.
    Set("Paused", 0.0f, true);
    Add("Press Esc");
    // 491: the top of two 10-pixel lines centred in the layout (418 + (166 - 20) / 2).
    struct {
        int draws;
        float opacity;
        bool firstLineShown;
    } const kDraws[] = {{30, 1.0f, true}, {52, 0.5333f, true}, {75, 0.0f, false}, {100, 1.0f, true}};
    int drawn = 0;
    for (const auto& at : kDraws) {
        for (; drawn < at.draws; ++drawn)
            Draw();
        EXPECT_NEAR(m_Board->GetBlinkOpacity(), at.opacity, 0.001f) << at.draws;
        EXPECT_EQ(!LitRows(491, 501).empty(), at.firstLineShown) << at.draws;
        EXPECT_EQ(LitRows(501, 511).size(), 7u) << "the second line stays at " << at.draws;

        EXPECT_TRUE(LitRows(400, 490).empty()) << "no background without a time";
    }
    EXPECT_NEAR(m_Board->GetBlinkPhase(), 100.0f / 60.0f - 1.5f, 1e-4f);
}

TEST_F(RivOZodezeTest, ALargeLineAfterSmallOnesScrollsAndTheTallerBlockOverflowsBothEdges)
{
    Layout().m_Size.y = 40;
    Set("One", 0.0f);
    Add("Two");
    Add("Three");
    Add("Four");
    EXPECT_EQ(m_Board->GetTextHeight(), 40u);
    Add("BIG", CRivOZodeze::eLarge);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Two", "Three", "Four", "BIG"}));
    EXPECT_EQ(m_Board->GetTextHeight(), 50u);
    Draw();
    // The block of 50 starts at 418 + (40 - 50) / 2 = 413: glyphs from row 414 to 457.
    const std::vector<int> rows = LitRows(400, 480);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), 414);
    EXPECT_EQ(rows.back(), 413 + 30 + 15);
}

TEST_F(RivOZodezeTest, AnImageIsCentredAndTheBlitModesAreAtFullOpacityAfterEveryDraw)
{
    CFrame image;
    image.Initialize(20, 10, 32);
    CRect all(0, 0, 20, 10);
    image.FillBox(&all, CColor(255, 0, 0, 255));
    m_Board->Set(&image, 2.0f, false);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(m_Board->GetImage(), &image);
    Draw();
    CColor c;
    // Centre (719, 501): the image spans (709, 496)-(729, 506).
    ASSERT_TRUE(m_Target.PPoint(709, 496, &c));
    EXPECT_EQ(c.GetColor32() & 0xFFFFFF, 0xFF0000u);
    ASSERT_TRUE(m_Target.PPoint(728, 505, &c));
    EXPECT_EQ(c.GetColor32() & 0xFFFFFF, 0xFF0000u);
    ASSERT_TRUE(m_Target.PPoint(729, 505, &c));
    EXPECT_NE(c.GetColor32() & 0xFFFFFF, 0xFF0000u);

    const auto fullOpacity = [] {
        return BlitTrans.GetOpacity() == 1.0f && BlitNormal.GetOpacity() == 1.0f && BlackBiasBlit.GetOpacity() == 1.0f;
    };
    EXPECT_TRUE(fullOpacity()) << "image";
    Set("Fading", 0.25f);
    Add("Second");
    Draw();
    EXPECT_TRUE(fullOpacity()) << "fading";
    Set("Hidden", 0.0f, true);
    for (int i = 0; i < 70; ++i)
        Draw();
    EXPECT_EQ(m_Board->GetBlinkOpacity(), 0.0f);
    EXPECT_TRUE(fullOpacity()) << "blinking, hidden";
    m_Board->Clear();
    Draw();
    EXPECT_TRUE(fullOpacity()) << "empty";
}
