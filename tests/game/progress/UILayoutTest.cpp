// The score board's highlighted numbers and the layout records' ranges.
#include <gtest/gtest.h>

#include <string>

#include "game/progress/UILayout.h"
#include "object/ClassInfo.h"
#include "object/PropertyTypes.h"

namespace {

// A change effect of 4 frames at 15 frames a second plays for 16 drawn frames.
constexpr unsigned int kEffectFrames = 4;
constexpr float kEffectFramesPerSecond = 15.0f;

class ScoreboardNumber : public ::testing::Test {
protected:
    void SetUp() override { m_Layout.ResetToDefault(); }

    // n draws of a right-justified value: 'E' effect drawn, 'H' highlighted font, '.' plain.
    std::string Draws(CScoreboardNumber& number, int n, unsigned int justification = 2)
    {
        std::string shown;
        for (int i = 0; i < n; ++i) {
            const CScoreboardNumber::CStep step =
                number.Advance(m_Layout, justification, kEffectFrames, kEffectFramesPerSecond);
            shown += step.m_EffectFrame >= 0 ? 'E' : step.m_Highlighted ? 'H' : '.';
        }
        return shown;
    }

    CScoreBoardLayout m_Layout;
};

TEST_F(ScoreboardNumber, AHighlightLastsOneHundredFiftyOneDrawsAndAlternatesEverySixteen)
{
    CScoreboardNumber number;
    EXPECT_EQ(Draws(number, 3), "...");  // never changed: nothing
    number.StartHighlight();
    const std::string shown = Draws(number, 160);
    std::string expected(16, 'E');
    for (int counter = 16; counter <= 150; ++counter)
        expected += (counter & 16) ? 'H' : '.';
    expected += std::string(9, '.');
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(number.m_FrameCounter, -1);
}

TEST_F(ScoreboardNumber, ASecondChangeRestartsTheEffectAfterItsRunAndTheFlash)
{
    CScoreboardNumber number;
    number.StartHighlight();
    EXPECT_EQ(Draws(number, 6), "EEEEEE");
    number.StartHighlight();  // while the effect plays
    EXPECT_TRUE(number.m_Restart);
    EXPECT_EQ(number.m_FrameCounter, 0);
    // The current run ends (10 draws left, then the draw that finds it over), then the effect
    // plays once more from its start.
    EXPECT_EQ(Draws(number, 11), std::string(10, 'E') + ".");
    EXPECT_EQ(Draws(number, 1), "E");
    EXPECT_FALSE(number.m_Restart);
    EXPECT_EQ(number.m_EffectPosition, 0.25f);
    // The flash started over with the second change: it ends 151 draws after it.
    Draws(number, 150 - 12);
    EXPECT_EQ(number.m_FrameCounter, 150);
    Draws(number, 1);
    EXPECT_EQ(number.m_FrameCounter, -1);
}

TEST_F(ScoreboardNumber, ALeftJustifiedValueMirrorsTheEffectOffset)
{
    for (unsigned int justification : {0u, 1u, 2u}) {
        CScoreboardNumber number;
        number.StartHighlight();
        const CScoreboardNumber::CStep step = number.Advance(m_Layout, justification, kEffectFrames, 15.0f);
        EXPECT_EQ(step.m_EffectFrame, 0);
        EXPECT_EQ(step.m_EffectOffset, CPoint(justification == 0 ? 15 : -15, 8)) << justification;
    }
    // Another flash duration: 1 second lasts 61 draws.
    m_Layout.m_NumbersFlashDuration = 1.0f;
    CScoreboardNumber number;
    number.StartHighlight();
    Draws(number, 60);
    EXPECT_EQ(number.m_FrameCounter, 60);
    Draws(number, 1);
    EXPECT_EQ(number.m_FrameCounter, -1);
}

TEST(UILayout, TheUpsellNumbersKeepToTheirRanges)
{
    struct Case {
        const char* key;
        unsigned int minimum, maximum, defaultValue;
    };
    for (const Case& c :
         {Case{"Planet To Suggest Other Modes", 1, 9, 1}, Case{"Level To Suggest Other Modes", 1, 14, 10}}) {
        auto* property = dynamic_cast<CUintProperty*>(CUILayout::SGetClassInfo()->FindProperty(c.key));
        ASSERT_NE(property, nullptr) << c.key;
        EXPECT_EQ(property->GetMinimum(), c.minimum) << c.key;
        EXPECT_EQ(property->GetMaximum(), c.maximum) << c.key;
        CUILayout edited;
        edited.ResetToDefault();
        property->SetValueFromAscii(AsInstanceData(&edited), "0", nullptr);
        EXPECT_EQ(property->GetFieldValue(AsInstanceData(&edited)), c.minimum) << c.key;
        property->SetValueFromAscii(AsInstanceData(&edited), std::to_string(c.maximum + 1).c_str(), nullptr);
        EXPECT_EQ(property->GetFieldValue(AsInstanceData(&edited)), c.maximum) << c.key;
    }
    CUILayout layout;
    layout.ResetToDefault();
    EXPECT_EQ(layout.m_PlanetToSuggestOtherModes, 1u);
    EXPECT_EQ(layout.m_LevelToSuggestOtherModes, 10u);
    EXPECT_EQ(layout.m_KidsBumperThickness, 10);
    EXPECT_EQ(layout.m_RivOZodezeLayout.m_Position, CPoint(648, 418));
    EXPECT_EQ(layout.m_OverlayTextLayout.m_DisplayTime, 4.0f);
    EXPECT_STREQ(layout.m_ScoreBoardLayout.m_CoinsOnLevelFormat.GetEnglishString().GetCharPtr(), "%d[PickedUpCount]/5");
}

}  // namespace
