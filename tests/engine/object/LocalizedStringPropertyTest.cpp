// The value of a translatable text field: the English text and its translation.
#include <gtest/gtest.h>

#include <string>

#include "object/LocalizedStringProperty.h"
#include "runtime/LocalizedText.h"

namespace {

void Exclaim(CJString* text) { *text += "!"; }

// Leaves the game's translation table as it found it (no table, no hook). Only texts present
// in the table are translated while it exists, so nothing is appended to a translation file.
class LocalizedStringPropertyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(LocalizedText.GetCount(), 0);
        m_SavedHook = LocalizedText.GetProcessStringFunction();
        LocalizedText.SetProcessStringFunction(nullptr);
    }
    void TearDown() override
    {
        LocalizedText.RemoveTables();
        LocalizedText.SetProcessStringFunction(m_SavedHook);
    }

    CLocalizedText::ProcessStringFunction m_SavedHook = nullptr;
};

}  // namespace

TEST_F(LocalizedStringPropertyTest, LocalTextFollowsTheEnglishThroughTheTable)
{
    CLocalizedStringProperty text;
    EXPECT_TRUE(text.GetEnglishString().IsEmpty());
    EXPECT_TRUE(text.GetLocalString().IsEmpty());

    LocalizedText.Add(CJString("Hello"), CJString("Bonjour"), true);
    LocalizedText.Add(CJString("Line one\nLine two"), CJString("Ligne un\nLigne deux"), true);
    struct {
        const char* english;
        const char* local;
    } cases[] = {
        {"Hello", "Bonjour"},
        {"Line one\nLine two", "Ligne un\nLigne deux"},
        {"", ""},
    };
    for (const auto& c : cases) {
        text.GetEnglishString() = c.english;
        text.EnglishChanged_FixLocal();
        EXPECT_STREQ(text.GetEnglishString().GetCharPtr(), c.english);
        EXPECT_STREQ(text.GetLocalString().GetCharPtr(), c.local);
    }
}

TEST_F(LocalizedStringPropertyTest, WithoutATableTheHookStillProcessesTheText)
{
    LocalizedText.SetProcessStringFunction(&Exclaim);
    CLocalizedStringProperty text;
    text.GetEnglishString() = "Quit?";
    text.EnglishChanged_FixLocal();
    EXPECT_STREQ(text.GetLocalString().GetCharPtr(), "Quit?!");
    EXPECT_STREQ(text.GetEnglishString().GetCharPtr(), "Quit?");

    // The local text is made afresh from the English text each time, not from itself.
    text.EnglishChanged_FixLocal();
    EXPECT_STREQ(text.GetLocalString().GetCharPtr(), "Quit?!");
}
