// The application frame's windowing through the toolkit: the root screen window, its update and
// draw, opening windows, the open-window queries, typed characters reaching the game.
#include "GuiTestSupport.h"
#include "ProgramFolder.h"
#include "ScreenTestEnvironment.h"
#include "TestGame.h"
#include "app/GameBaseServices.h"
#include "gui/JWindowServices.h"

namespace {

::testing::Environment* const s_Environment = ::testing::AddGlobalTestEnvironment(new CScreenTestEnvironment);

class JWindowServicesTest : public CGuiTest {
protected:
    // The windowing services are installed before the game is made, and the program folder is in
    // place before both.
    void SetUp() override
    {
        CGuiTest::SetUp();
        m_Folder.emplace();
        InstallJWindowingServices();
        m_pGame = new CTestGame;
    }
    // The game goes first, while the services its windows came from are still installed. Then the
    // services are cleared, so that later tests do not find them, and the folder and the base
    // class follow.
    void TearDown() override
    {
        DeleteTestGame(m_pGame);
        SetGameBaseWindowServices(nullptr);
        m_Folder.reset();
        CGuiTest::TearDown();
    }

    std::optional<CProgramFolder> m_Folder;
    CTestGame* m_pGame = nullptr;
};

}  // namespace

TEST_F(JWindowServicesTest, TheRootScreenWindowTakesInputDrawsAndOpensWindows)
{
    EXPECT_FALSE(m_pGame->WindowIsOpen(eAnyWindowOpen)) << "no root window yet";
    m_pGame->InitializeJWindowingServices(&m_Target, &DefaultFrameList, &TestUiTextures(), m_pFont.get(), nullptr);
    CJWindow* root = m_pGame->GetRootJWindow();
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->IsAScreenWindow());
    // The root window takes its size from the target frame, 400 x 300. Centring below follows from
    // it: (400 - 100) / 2 = 150 and (300 - 60) / 2 = 120.
    EXPECT_EQ(root->GetPos(), CRect(0, 0, 400, 300));
    EXPECT_EQ(m_pGame->GetFrameRateFont(), m_pFont.get()) << "the system font without a frame-rate font";
    EXPECT_EQ(CJWindow::pGlobalSystemFont, m_pFont.get());
    EXPECT_EQ(CJWindow::GetFrameListWithUITextures(), &TestUiTextures());

    CProbeWindow* window = new CProbeWindow(nullptr);
    window->SetSize(100, 60);
    m_pGame->OpenWindow(window, true);
    EXPECT_EQ(window->GetPos(), CRect(150, 120, 250, 180)) << "centred";
    EXPECT_TRUE(m_pGame->WindowIsOpen(eAnyWindowOpen));
    EXPECT_TRUE(m_pGame->WindowIsOpen(eOpaqueWindowOpen));
    // The window stays open but no longer counts as opaque, so the two queries can differ.
    window->SetOpacity(0.3f);
    EXPECT_FALSE(m_pGame->WindowIsOpen(eOpaqueWindowOpen));

    m_pGame->DrawJWindows();
    EXPECT_EQ(window->m_Draws, 1);

    MoveMouse(160, 130);
    HoldButtons(1);
    // The qualified name calls the base class's Update directly, whatever the test game overrides.
    m_pGame->CGameBase::Update(1.0f / 60.0f);
    EXPECT_EQ(window->m_Downs, 1) << "the root window's update dispatches input";
    HoldButtons(0);

    // While the probe takes input, a character would stop there; refusing it lets the character
    // pass on to the game.
    window->m_TakeInput = false;
    Type('q');
    m_pGame->CGameBase::Update(1.0f / 60.0f);
    EXPECT_EQ(m_pGame->m_Typed, std::vector<unsigned int>{'q'}) << "through the bus to CharTyped";

    CJWindowPointer watch;
    // The pointer is watched from before the deletion, since the window itself cannot be asked
    // afterwards. TearDown calls DeleteTestGame again, so that function has to cope with a game
    // already gone.
    watch.AcquireTarget(window);
    DeleteTestGame(m_pGame);
    EXPECT_EQ(watch.Get(), nullptr) << "the root window and its children go with the game";
}
