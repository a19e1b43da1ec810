// Window position settings in the window INI file of the user's data folder.
#include <optional>

#include "GuiTestSupport.h"
#include "TempDataFolder.h"
#include "runtime/Config.h"

namespace {

class CJWindowPositionTest : public CGuiTest {
protected:
    // The base class goes first and the folder follows, so that it exists before a test reads or
    // writes the INI file named here.
    void SetUp() override
    {
        CGuiTest::SetUp();
        m_Folder.emplace();
        CJWindow::INIFileName = "Orbalith Editor.ini";
    }
    // The order is the reverse of SetUp. A window that loaded its place writes it back when it is
    // deleted, so the folder has to outlast the windows that go with the base class.
    void TearDown() override
    {
        CGuiTest::TearDown();
        m_Folder.reset();
    }
    std::string IniText() const { return ReadWholeFile(m_Folder->User("Orbalith Editor.ini")); }

    // Being optional, the folder can be made and removed at the exact points SetUp and TearDown
    // choose, not with the fixture object.
    std::optional<CTempDataFolder> m_Folder;
};

}  // namespace

TEST_F(CJWindowPositionTest, SavingWritesFourKeysOrSixWithTheSize)
{
    CJWindow window(nullptr, "Palette");
    window.SetPosAndSize(30, 40, 120, 90);
    // Without a section name the window's title serves as one, hence the [Palette] read below.
    window.SavePosition(nullptr, false);
    EXPECT_EQ(ReadINIInt("Orbalith Editor.ini", "Palette", "Position X", -1), 30);
    EXPECT_EQ(ReadINIInt("Orbalith Editor.ini", "Palette", "Show Window", -1), 1);
    // The default of -1 coming back means that the key was not written, since this save left out
    // the size.
    EXPECT_EQ(ReadINIInt("Orbalith Editor.ini", "Palette", "Width", -1), -1);
    window.SavePosition("Sized", true);
    EXPECT_EQ(ReadINIInt("Orbalith Editor.ini", "Sized", "Width", -1), 120);
    EXPECT_EQ(ReadINIInt("Orbalith Editor.ini", "Sized", "Height", -1), 90);
    EXPECT_EQ(ReadINIInt("Orbalith Editor.ini", "Sized", "Transparent Window", -1), 0);
}

TEST_F(CJWindowPositionTest, LoadingKeepsTheWindowReachableAndCascadesTwins)
{
    // The screen is 400 wide, so a window saved at 900 would be out of reach; it is pulled back to
    // 400 - 100 = 300. The y of 20 is kept.
    WriteINIInt("Orbalith Editor.ini", "Far", "Position X", 900);
    WriteINIInt("Orbalith Editor.ini", "Far", "Position Y", 20);
    WriteINIInt("Orbalith Editor.ini", "Far", "Width", 100);
    WriteINIInt("Orbalith Editor.ini", "Far", "Height", 50);
    CJWindow* far = Add<CJWindow>(Screen(), 0, 0, 10, 10);
    far->LoadPosition("Far", true);
    EXPECT_EQ(far->GetPos(), CRect(300, 20, 400, 70)) << "its right edge on the screen's right edge";

    // The second window reads the same section and would land exactly on the first, at (300, 20).
    // The shift takes its right edge to 410, so the cascade may go past the screen's edge by its
    // 10 pixels.
    CJWindow* twin = Add<CJWindow>(Screen(), 0, 0, 10, 10);
    twin->LoadPosition("Far", true);
    EXPECT_EQ(twin->GetPos().left, 310) << "moved by (10, 10) off its twin";
    EXPECT_EQ(twin->GetPos().top, 30);

    WriteINIInt("Orbalith Editor.ini", "Hidden", "Show Window", 0);
    WriteINIInt("Orbalith Editor.ini", "Hidden", "Transparent Window", 1);
    CJWindow* hidden = Add<CJWindow>(Screen(), 50, 50, 60, 60);
    CJWindow* child = Add<CJWindow>(hidden, 0, 0, 5, 5);
    // The section has no place or size, just the two flags. The transparency is checked on the
    // child, as loading hands it down to the children already there.
    hidden->LoadPosition("Hidden", false);
    EXPECT_FALSE(hidden->IsVisible());
    EXPECT_TRUE(child->GetTransparentBackgroundFlag());

    // Deleting a window that loaded its place saves it again.
    far->SetXYPos(200, 100);
    delete far;
    // The file held 900 until now, so 200 can come only from the save made during the deletion.
    EXPECT_EQ(ReadINIInt("Orbalith Editor.ini", "Far", "Position X", -1), 200);
    EXPECT_NE(IniText().find("[Far]"), std::string::npos);
}

TEST_F(CJWindowPositionTest, ExtremeSavedValuesStillLeaveAReachableWindow)
{
    // The file is the user's to edit: sizes and places at the ends of the integer range.
    struct Case {
        const char* x;
        const char* y;
        const char* width;
        const char* height;
    };
    const Case cases[] = {
        {"2147483647", "2147483647", "2147483647", "2147483647"},
        {"-2147483648", "-2147483648", "2147483647", "1"},
        {"-2147483648", "100", "50", "2147483647"},
        {"99999999999999", "-99999999999999", "100", "100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        for (bool inParent : {true, false}) {
            // All four keys are written anew in every round: the window of the round before saved
            // its corrected place into this section when it was deleted.
            WriteINIString("Orbalith Editor.ini", "Odd", "Position X", c.x);
            WriteINIString("Orbalith Editor.ini", "Odd", "Position Y", c.y);
            WriteINIString("Orbalith Editor.ini", "Odd", "Width", c.width);
            WriteINIString("Orbalith Editor.ini", "Odd", "Height", c.height);
            Screen();
            // The window without a parent is owned here and goes at the end of the round; the one
            // on the screen belongs to its parent.
            std::unique_ptr<CJWindow> alone;
            CJWindow* window = nullptr;
            if (inParent) {
                window = Add<CJWindow>(Screen(), 0, 0, 10, 10);
            } else {
                alone = std::make_unique<CJWindow>(nullptr, "Odd");
                window = alone.get();
            }
            window->LoadPosition("Odd", true);
            const CRect& at = window->GetPos();
            // The size is limited as well as the place; with a width near the integer maximum,
            // left + width could not be formed without overflow.
            EXPECT_LE(at.GetWidth(), 16384);
            EXPECT_LE(at.GetHeight(), 16384);
            // On the screen or touching its edge, as the reachability rule has it.
            EXPECT_GE(at.right, 0);
            EXPECT_GE(at.bottom, 0);
            EXPECT_LE(at.left, 400);
            EXPECT_LE(at.top, 300);
            // Left on the screen, the window would be there as a twin in later rounds and could
            // shift the place being checked.
            if (inParent)
                delete window;
        }
    }
}
