// Floating power-up text: its life, fading and ageing under the display options, where it is
// printed, and that its print leaves the shared blit mode's opacity as it found it.
#include <gtest/gtest.h>

#include "BlitTablesScope.h"
#include "PowerUpTestSupport.h"
#include "blit/BlitTrans.h"
#include "image/Frame.h"
#include "text/Font.h"

namespace {

class FloatingText : public CPowerUpTest {
protected:
    CPrintPowerUpTextAI* Spawn(const char* text, float x = 300.0f, float y = 400.0f)
    {
        CPrintPowerUpTextAI::SpawnPowerUpText(CFPoint(x, y), CJString(text));
        CSprite* sprite = Texts().GetSprite(Texts().GetCount() - 1);
        return static_cast<CPrintPowerUpTextAI*>(sprite->GetAI());
    }
    void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            Texts().Update();
    }
    static CPowerUpTextDisplayOptions& Options() { return *CPowerUpTextDisplayOptions::Instance(); }
};

}  // namespace

TEST_F(FloatingText, TheDefaultsKeepATextOpaqueForOneAndAHalfSecondsThenFadeItOverHalfASecond)
{
    CPrintPowerUpTextAI* text = Spawn("Expand");
    CSprite* sprite = Texts().GetSprite(0);
    EXPECT_FLOAT_EQ(sprite->m_Drag, 1.0f);
    EXPECT_FLOAT_EQ(text->m_TimeLeft, 2.0f);
    Steps(90);
    EXPECT_NEAR(text->m_TimeLeft, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(CPrintPowerUpTextAI::GetOpacity(Options(), text->m_TimeLeft + 1e-4f), 1.0f) << "opaque to 1.5 s";
    Steps(15);
    EXPECT_NEAR(CPrintPowerUpTextAI::GetOpacity(Options(), text->m_TimeLeft), 0.5f, 1e-3f) << "half faded at 1.75 s";
    EXPECT_EQ(sprite->m_Position, CFPoint(300.0f, 400.0f)) << "the sprite stays; the text rises as it is drawn";
    Steps(14);
    EXPECT_EQ(Texts().GetCount(), 1u);
    Steps(2);
    EXPECT_EQ(Texts().GetCount(), 0u) << "gone once its time is below 0";

    // The table of opacities: 1 while opaque, then linear to 0.
    const struct {
        float timeLeft;
        float opacity;
    } cases[] = {{2.0f, 1.0f}, {0.5f, 1.0f}, {0.25f, 0.5f}, {0.1f, 0.2f}, {0.0f, 0.0f}};
    for (const auto& test : cases)
        EXPECT_NEAR(CPrintPowerUpTextAI::GetOpacity(Options(), test.timeLeft), test.opacity, 1e-5f) << test.timeLeft;
}

TEST_F(FloatingText, EveryNewerTextMakesTheOlderOnesAgeFaster)
{
    CPrintPowerUpTextAI* first = Spawn("One");
    Steps(1);
    EXPECT_NEAR(first->m_TimeLeft, 2.0f - 1.0f / 60.0f, 1e-5f);
    CPrintPowerUpTextAI* second = Spawn("Two");
    float before = first->m_TimeLeft;
    Steps(1);
    EXPECT_NEAR(before - first->m_TimeLeft, 2.0f / 60.0f, 1e-5f) << "twice as fast after a second text";
    EXPECT_NEAR(second->m_TimeLeft, 2.0f - 1.0f / 60.0f, 1e-5f);
    Spawn("Three");
    before = first->m_TimeLeft;
    Steps(1);
    EXPECT_NEAR(before - first->m_TimeLeft, 3.0f / 60.0f, 1e-5f) << "three times after a third";

    // The increase per text is the options' own.
    Options().m_SpeedIncreasePerMultipleItems = 0.5f;
    before = first->m_TimeLeft;
    Steps(1);
    EXPECT_NEAR(before - first->m_TimeLeft, 2.0f / 60.0f, 1e-5f);
}

TEST_F(FloatingText, ATextRisesFromItsPlaceCappedAtTheLowestStartAndKeptInsideThePlayfield)
{
    const CRect playfield(11, 10, 626, 600);
    const int width = 100;
    const int height = 20;
    const struct {
        CPoint position;
        float timeLeft;
        CPoint origin;
    } cases[] = {
        {{300, 400}, 2.0f, {300, 380}},   // spawned: the top of the text a font height up
        {{300, 400}, 1.5f, {300, 375}},   // 10 pixels per second
        {{300, 400}, 1.05f, {300, 371}},  // whole pixels only: 9.5 rounds toward zero
        {{300, 650}, 2.0f, {300, 580}},   // below y 600 it starts at 600
        {{20, 300}, 2.0f, {65, 280}},     // 4 pixels from the left edge: 11 + 50 + 4
        {{620, 300}, 2.0f, {572, 280}},   // and from the right: 626 - 50 - 4
    };
    for (const auto& test : cases)
        EXPECT_EQ(CPrintPowerUpTextAI::GetTextOrigin(Options(), test.position, test.timeLeft, width, height, playfield),
                  test.origin)
            << test.position.x << "," << test.position.y << " with " << test.timeLeft << " s left";
    // An odd width halves toward zero; a text wider than the playfield ends at the right limit.
    EXPECT_EQ(CPrintPowerUpTextAI::GetTextOrigin(Options(), {0, 300}, 2.0f, 101, height, playfield).x, 65);
    EXPECT_EQ(CPrintPowerUpTextAI::GetTextOrigin(Options(), {300, 300}, 2.0f, 700, height, playfield).x, 272);
}

TEST_F(FloatingText, ATextWithNoFadingShareStaysOpaqueUntilItDisappears)
{
    Options().m_RemainOpaque = 100.0f;
    CPrintPowerUpTextAI* text = Spawn("Solid");
    for (int i = 0; i < 119; ++i) {
        EXPECT_FLOAT_EQ(CPrintPowerUpTextAI::GetOpacity(Options(), text->m_TimeLeft), 1.0f);
        Steps(1);
    }
    Steps(2);
    EXPECT_EQ(Texts().GetCount(), 0u);

    // No life at all: opaque, and gone at its first step.
    Options().m_RemainOpaque = 75.0f;
    Options().m_DisplayTime = 0.0f;
    text = Spawn("Blink");
    EXPECT_FLOAT_EQ(CPrintPowerUpTextAI::GetOpacity(Options(), text->m_TimeLeft), 1.0f);
    Steps(1);
    EXPECT_EQ(Texts().GetCount(), 0u);
}

TEST_F(FloatingText, PrintingFadesTheSharedBlitModeOnlyForTheText)
{
    // Glyphs made as the game makes them, in 32 bits, blended through the game's tables.
    CBlitTablesScope tables(CBlitTablesScope::kTablesOnly);
    const unsigned int depth = CFrame::GetDefaultGraphicBitDepth();
    CFrame::SetDefaultGraphicBitDepth(32);
    CPrintPowerUpTextAI* text = Spawn("Fade", 300.0f, 300.0f);
    text->m_TimeLeft = 0.25f;  // half faded
    CFrame screen;
    screen.Initialize(800, 600, 32);
    screen.Fill(CColor(0, 0, 0, 255));
    Texts().Draw(&screen);
    EXPECT_FLOAT_EQ(BlitTrans.GetOpacity(), 1.0f);
    // Something was printed around the risen place, at about half strength.
    CFont* font = FontList.GetObject(Options().m_FontToPrintWith);
    ASSERT_NE(font, nullptr);
    const CPoint at =
        CPrintPowerUpTextAI::GetTextOrigin(Options(), CPoint(300, 300), 0.25f, int(font->GetWidth(CJString("Fade"))),
                                           font->GetHeight(), m_Playfield->m_PlayfieldRect);
    unsigned int brightest = 0;
    for (int y = at.y; y < at.y + font->GetHeight(); ++y)
        for (int x = at.x - 40; x < at.x + 40; ++x) {
            CColor c;
            if (screen.PPoint(x, y, &c))
                brightest = std::max(brightest, unsigned(c.GetRed()));
        }
    EXPECT_GT(brightest, 60u);
    EXPECT_LT(brightest, 200u);
    FontList.UnloadAllItems();
    CFrame::SetDefaultGraphicBitDepth(depth);
}
