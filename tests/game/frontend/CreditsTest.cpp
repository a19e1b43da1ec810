// The credits over the shipped data: what "Credits.txt" lines become, where the lines are drawn
// (a "~" after the first character splits a line at the centre, one at the start does not), the
// fade and the restart, and the window with its "Close" button.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "WindowTestSupport.h"
#include "blit/BlitTrans.h"
#include "game/frontend/Credits.h"
#include "image/FrameList.h"
#include "image/OffsetClippedProxyFrame.h"
#include "text/Font.h"

namespace {

class CreditsTest : public CFrontEndWindowTest {
protected:
    // A credits file of the lines (CR LF ends) in the data folder.
    void WriteCredits(const char* name, const std::string& text) { WriteWholeFile(m_Folder->Data(name), text); }
    static CFont* Font() { return FontList.GetObject("OCR Monospaced Numbers"); }
    // Moves the clock on so that the text has scrolled that many more pixels.
    static void Scroll(int pixels) { CFakeClocks::AdvanceMicros(uint64_t(pixels) * 1000000u / 20u); }

    // The credits drawn into a clear 320 x 200 frame.
    static std::unique_ptr<CFrame> Drawn(CCredits& credits)
    {
        auto frame = Clear();
        COffsetClippedProxyFrame proxy(frame.get());
        credits.Draw(&proxy, nullptr);
        return frame;
    }
    static std::unique_ptr<CFrame> Clear()
    {
        auto frame = std::make_unique<CFrame>();
        frame->Initialize(kWidth, kHeight, 32);
        frame->Fill(CColor(0, 0, 0, 0));
        return frame;
    }
    static int DifferentPixels(const CFrame& a, const CFrame& b)
    {
        int count = 0;
        for (int y = 0; y < int(kHeight); ++y)
            for (int x = 0; x < int(kWidth); ++x)
                count += a.PPoint(x, y) != b.PPoint(x, y);
        return count;
    }
    static int InkedPixels(const CFrame& frame)
    {
        int count = 0;
        for (int y = 0; y < int(kHeight); ++y)
            for (int x = 0; x < int(kWidth); ++x) {
                CColor c;
                frame.PPoint(x, y, &c);
                count += c.GetAlpha() != 0;
            }
        return count;
    }

    static constexpr unsigned int kWidth = 320, kHeight = 200;
};

}  // namespace

TEST_F(CreditsTest, AMissingFileOrOneOfCommentsOnlyGivesAWindowThatDrawsNothing)
{
    WriteCredits("Comments.txt", "// first note\r\n//second note\r\n");
    for (const char* file : {"Nowhere.txt", "Comments.txt"}) {
        SCOPED_TRACE(file);
        CCredits credits(file, Font());
        EXPECT_EQ(credits.GetCount(), 0u);
        Scroll(50);
        EXPECT_EQ(InkedPixels(*Drawn(credits)), 0);

        // The window's credits area shows its background only.
        auto* window = new CCreditsWindow(nullptr, file);
        m_pScreen->OpenWindow(window, eWinPosCentred);
        Step();
        DrawScreen();
        const CRect& area = window->GetCreditsControl()->GetScreenRect();
        CColor first;
        m_Target.PPoint(int(area.left) + 8, int(area.top) + 8, &first);
        for (long y = area.top + 8; y < area.bottom - 8; ++y)
            for (long x = area.left + 8; x < area.right - 8; ++x)
                ASSERT_EQ(m_Target.PPoint(int(x), int(y)), m_Target.PPoint(int(area.left) + 8, int(area.top) + 8))
                    << x << "," << y;
        m_pScreen->CloseAllChildren();
    }
}

TEST_F(CreditsTest, LinesAreReadAsTextOrAsTheFrameTheyNameAndAnUnknownFrameShowsItsName)
{
    WriteCredits("Lines.txt",
                 "// a note\r\nFRAME:Credits Emblem\r\nFRAME: No Such Picture \r\n\r\n_Heading\r\nRole~Name\r\n");
    CCredits credits("Lines.txt", Font());
    ASSERT_EQ(credits.GetCount(), 5u);
    CFrame* emblem = DefaultFrameList.GetObject("Credits Emblem");
    ASSERT_NE(emblem, nullptr);
    EXPECT_EQ(credits[0].m_pFrame, emblem);
    EXPECT_EQ(credits[0].m_Height, int(emblem->GetHeight()));
    EXPECT_EQ(credits[1].m_pFrame, nullptr);
    EXPECT_STREQ(credits[1].m_Text.GetCharPtr(), "No Such Picture");
    EXPECT_EQ(credits[1].m_Height, Font()->GetHeight());
    EXPECT_STREQ(credits[2].m_Text.GetCharPtr(), "");
    EXPECT_STREQ(credits[3].m_Text.GetCharPtr(), "_Heading");
    EXPECT_STREQ(credits[4].m_Text.GetCharPtr(), "Role~Name");
}

TEST_F(CreditsTest, ATildeAfterTheFirstCharacterSplitsTheLineAtTheCentreAndOneAtTheStartIsCentredWhole)
{
    CFont* font = Font();
    ASSERT_NE(font, nullptr);
    struct CCase {
        const char* m_Line;
        const char* m_Left;   // right-justified, ending at the centre
        const char* m_Right;  // left-justified from the centre (or centred whole when no left part)
    } cases[] = {
        {"~ Thank you ~", nullptr, "~ Thank you ~"},
        {"Pictures ~ Pell", "Pictures ", "~ Pell"},
        {"Plain line", nullptr, "Plain line"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Line);
        WriteCredits("One.txt", std::string(c.m_Line) + "\r\n");
        CCredits credits("One.txt", font);
        // The line's top half-way down: in the middle, it is drawn at full strength.
        Scroll(int(kHeight / 2) - font->GetHeight());
        const std::unique_ptr<CFrame> drawn = Drawn(credits);

        auto expected = Clear();
        const int centre = int(kWidth / 2), top = int(kHeight / 2);
        if (c.m_Left) {
            font->Print(expected.get(), centre, top, c.m_Left, eJustifyRight);
            font->Print(expected.get(), centre, top, c.m_Right, eJustifyLeft);
        } else {
            font->Print(expected.get(), centre, top, c.m_Right, eJustifyCenter);
        }
        EXPECT_GT(InkedPixels(*expected), 0);
        EXPECT_EQ(DifferentPixels(*drawn, *expected), 0);
    }
}

TEST_F(CreditsTest, LinesFadeInTheOuterEighthsUnderlinesAreRedOrGreenAndTheTextStartsAgainOnceGone)
{
    CFont* font = Font();
    WriteCredits("Heads.txt", "_Red\r\n+Green\r\n");
    CCredits credits("Heads.txt", font);
    ASSERT_EQ(credits.GetCount(), 2u);
    const int height = font->GetHeight();

    // At the start the first line stands whole at the bottom, where it is still wholly faded;
    // a few pixels up it shows dimmer than in the middle. The blit mode's opacity is back to 1
    // after every draw.
    auto alphaOfUnderline = [&](int top, uint8_t* red, uint8_t* green) {
        const std::unique_ptr<CFrame> drawn = Drawn(credits);
        EXPECT_EQ(BlitTrans.GetOpacity(), 1.0f);
        CColor c;
        drawn->PPoint(int(kWidth / 2), top + font->GetHeightBetweenBottomAndTopLine() + 1, &c);
        *red = c.GetRed();
        *green = c.GetGreen();
        return c.GetAlpha();
    };
    uint8_t red = 0, green = 0;
    EXPECT_EQ(alphaOfUnderline(int(kHeight) - height, &red, &green), 0);
    Scroll(12);
    const uint8_t lowAlpha = alphaOfUnderline(int(kHeight) - height - 12, &red, &green);
    EXPECT_GT(lowAlpha, 0);
    EXPECT_LT(lowAlpha, 255);
    Scroll(int(kHeight / 2) - 12);
    EXPECT_EQ(alphaOfUnderline(int(kHeight / 2) - height, &red, &green), 255);
    EXPECT_EQ(red, 156);
    EXPECT_EQ(green, 0);
    // The second line's green underline lies a line and two pixels lower.
    EXPECT_EQ(alphaOfUnderline(int(kHeight / 2) + 2, &red, &green), 255);
    EXPECT_EQ(red, 0);
    EXPECT_EQ(green, 156);

    // Once the last line has left at the top, the first comes in at the bottom again.
    Scroll(int(kHeight / 2) + 2 * height + 4);
    EXPECT_EQ(InkedPixels(*Drawn(credits)), 0) << "the draw that finds the text gone starts it again";
    Scroll(12);
    EXPECT_EQ(alphaOfUnderline(int(kHeight) - height - 12, &red, &green), lowAlpha);
}

TEST_F(CreditsTest, TheWindowShowsTheCreditsOverACloseButtonThatClosesIt)
{
    CJWindow* made = CCreditsWindow::Create(nullptr);
    auto* window = dynamic_cast<CCreditsWindow*>(made);
    ASSERT_NE(window, nullptr);
    m_pScreen->OpenWindow(window, eWinPosCentred);
    Step();
    EXPECT_STREQ(window->GetTitleASCII(), "Credits");
    ASSERT_NE(window->GetCreditsControl(), nullptr);
    EXPECT_STREQ(window->GetCreditsControl()->GetTitleASCII(), "~CJCreditsControl");
    EXPECT_GT(window->GetCreditsControl()->GetCredits()->GetCount(), 10u) << "the shipped credits";
    ASSERT_NE(window->GetDoneButton(), nullptr);
    EXPECT_TRUE(window->GetDoneButton()->IsActive());
    EXPECT_EQ(window->GetDefaultButton(), window->GetDoneButton());
    EXPECT_EQ(window->GetCancelButton(), window->GetDoneButton());
    // The whole window fits the screen.
    const CRect& rect = window->GetScreenRect();
    EXPECT_GE(rect.left, 0);
    EXPECT_GE(rect.top, 0);
    EXPECT_LE(rect.right, 800);
    EXPECT_LE(rect.bottom, 600);
    ClickOn(window->GetDoneButton());
    Step();
    EXPECT_EQ(m_pScreen->GetFirstChild(), nullptr);

    // Esc closes it as well.
    m_pScreen->OpenWindow(CCreditsWindow::Create(nullptr), eWinPosCentred);
    Step();
    Press(27);
    EXPECT_EQ(m_pScreen->GetFirstChild(), nullptr);
}
