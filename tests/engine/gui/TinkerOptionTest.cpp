// Tinker options: the one list, the check-box kind's values in the configuration file (a stored
// value other than 0 or 1 counts as the default), its check box in a tools page, and its cheat
// code typed through the keyboard.
#include "GuiTestSupport.h"
#include "app/Keyboard.h"
#include "gui/JWindowControls.h"
#include "gui/TinkerOption.h"
#include "runtime/Cheat.h"

namespace {

// A tools page that lists every option's control and passes notices to the options.
class CTinkerPage : public CJWindow {
public:
    explicit CTinkerPage(const CJWindow* parent) : CJWindow(parent) {}
    // Offers the notice to the options in list order and stops at the first one that claims it. An
    // unclaimed notice goes on to the base window. Without this link a click on a check box would
    // not reach its option.
    bool ParentNotify(CJWindow* sender, CNotifyMessage code) override
    {
        CTinkerOptionsList* list = CTinkerOptionsList::Instance();
        for (unsigned int i = 0; i < list->GetCount(); ++i)
            if (list->Get(i)->ParentNotify(sender, unsigned(code)))
                return true;
        return CJWindow::ParentNotify(sender, code);
    }
};

class CTinkerOptionTest : public CSettingsGuiTest {};

}  // namespace

TEST_F(CTinkerOptionTest, OptionsJoinTheOneListAndLeaveItWhenGone)
{
    CTinkerOptionsList* list = CTinkerOptionsList::Instance();
    // Options defined elsewhere, such as EnableLoadingMessages, are already in the list, so the
    // checks count from here and not from zero.
    const unsigned int before = list->GetCount();
    EXPECT_NE(list->FindBySerial(EnableLoadingMessages.GetSerial()), nullptr);
    EXPECT_STREQ(EnableLoadingMessages.GetCategory().GetCharPtr(), "Debug");
    EXPECT_STREQ(EnableLoadingMessages.GetINIKey(), "Enable Loading Messages");
    EXPECT_FALSE(EnableLoadingMessages.GetValue());
    {
        // Constructing an option enters it at the end of the list and destroying it takes it out,
        // so the inner scope decides how long the two are listed.
        CTinkerCheckBox first("Show Grid", nullptr, false, "");
        CTinkerCheckBox twin("Show Grid", nullptr, true, "");
        EXPECT_EQ(list->GetCount(), before + 2) << "two options of one name are two entries";
        EXPECT_EQ(list->Get(before), &first);
        EXPECT_STREQ(first.GetCategory().GetCharPtr(), "Default");
        EXPECT_STREQ(twin.GetDisplayValueString().GetCharPtr(), "Yes");
        twin.Decrement();
        EXPECT_STREQ(twin.GetDisplayValueString().GetCharPtr(), "No") << "Decrement toggles too";
        twin.Increment();
        EXPECT_TRUE(twin.GetValue());
    }
    EXPECT_EQ(list->GetCount(), before);
}

TEST_F(CTinkerOptionTest, ValuesPersistUnderTheirKeyAndOddStoredValuesCountAsTheDefault)
{
    // The null second argument is the missing configuration key.
    CTinkerCheckBox keyless("No Key", nullptr, true, "");
    keyless.LoadInitialValueFromConfigFile();
    keyless.SetValue(false);
    keyless.SaveCurrentValueToConfigFile();
    EXPECT_FALSE(PathExists(m_Folder->User("Config.INI"))) << "an option without a key never touches the file";

    CTinkerCheckBox option("Show Hit Boxes", "Show Hit Boxes", "Debug", true, "");
    option.LoadInitialValueFromConfigFile();
    EXPECT_TRUE(option.GetValue()) << "a missing key keeps the value";
    struct {
        const char* stored;
        bool expected;
    } cases[] = {{"0", false}, {"1", true}, {" 0 ", false}, {"2", true}, {"-1", true}, {"yes", true}, {"", true}};
    for (const auto& c : cases) {
        // Starting from the opposite value makes a load that does nothing fail. For "2" the option
        // is first set to false, and only falling back to the default brings it to true.
        option.SetValue(!c.expected);
        ASSERT_TRUE(ConfigFile.WriteString("Show Hit Boxes", CJString(c.stored)));
        option.LoadInitialValueFromConfigFile();
        EXPECT_EQ(option.GetValue(), c.expected) << "'" << c.stored << "'";
    }
}

TEST_F(CTinkerOptionTest, TheCheckBoxAndTheCheatCodeToggleTheOptionAndTheFileKeepsIt)
{
    CTinkerCheckBox option("Slow Motion", "Slow Motion", "Debug", false, "tinkslow");
    CTinkerPage* page = new CTinkerPage(Screen());
    Screen()->AddChild(page, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
    CRect whole(0, 0, 400, 300);
    page->SetPos(&whole);
    // The option builds its own check box in the page, titled with the option's name, which is how
    // the next line finds it.
    option.AddControl(page);
    auto* box = dynamic_cast<CJCheckBox*>(page->FindChildNamed(CJString("Slow Motion")));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetValue(), 0u);

    const CRect& at = box->GetScreenRect();
    // The click travels from the box through the page's ParentNotify to the option, which takes
    // the new value and saves it at once.
    Click(at.left + 3, at.top + 3);
    EXPECT_EQ(box->GetValue(), 1u);
    EXPECT_TRUE(option.GetValue());
    EXPECT_EQ(Stored("Slow Motion"), "1");
    EXPECT_NE(ConfigText().find("[Options]"), std::string::npos);
    Click(at.left + 3, at.top + 3);
    EXPECT_FALSE(option.GetValue());
    EXPECT_EQ(Stored("Slow Motion"), "0");

    // The cheat code, typed as characters reach the keyboard, toggles the option and saves it.
    CCheatManager::HookInstaller previous =
        CCheatManager::SetKeyboardHookInstaller(&CKeyboard::InstallAsciiCharHookForCheats);
    // The option stands at false here. Were the code registered twice, typing it would toggle
    // twice and end at false again, and the check after the typing would fail.
    CTinkerOptionsList::Instance()->RegisterCheatCodes();
    CTinkerOptionsList::Instance()->RegisterCheatCodes();  // once per option, however often asked
    CCheatManager::Instance()->EnableCheats();
    // The code was given as "tinkslow" and is typed with capitals, so matching has to ignore case.
    for (const char* c = "TinkSlow"; *c; ++c)
        Type(unsigned(*c));
    EXPECT_TRUE(option.GetValue()) << "toggled once";
    EXPECT_EQ(Stored("Slow Motion"), "1");

    // A fresh start reads the value back.
    option.SetValue(false);
    // SetValue alone does not save, so the file still holds "1" and the load must bring true back.
    CTinkerOptionsList::Instance()->LoadAllFromConfigFile();
    EXPECT_TRUE(option.GetValue());
    // The cheat manager is shared, so cheats are switched off and the earlier hook installer put
    // back for later tests.
    CCheatManager::Instance()->DisableCheats();
    CCheatManager::SetKeyboardHookInstaller(previous);
}
