// The game's display options page over the running game object: the three options stored by
// the game at once, and the full-screen box showing the screen's real state.
#include <gtest/gtest.h>

#include <optional>

#include "FakePlayfield.h"
#include "ProgramStartup.h"
#include "game/core/LayeredSprite.h"
#include "game/core/Playfield.h"
#include "game/core/VideoOptionsDialogOrbalith.h"
#include "game/core/GameWindows.h"
#include "gui/JComboBox.h"
#include "gui/JWindowControls.h"
#include "platform/ScreenFrame.h"
#include "runtime/Config.h"

namespace {

// Starts the shipped program, puts fake playfield services and a fake brick layer under it and
// begins a new game, so that the options page works on the real game object. The tests open the
// page, operate its controls and then read the outcome from the game, the configuration file or
// the screen.
class VideoOptionsTest : public CShippedProgramStartupTest {
protected:
    void SetUp() override
    {
        CShippedProgramStartupTest::SetUp();
        ASSERT_EQ(Start(), 0);
        ASSERT_NE(pOrbalithTheGame, nullptr);
        // The optional delays the fakes until the program has started; constructing them with the
        // fixture would be too early.
        m_Services.emplace();
        Playfield()->m_pBrickLayer = &m_Layer;
        m_Services->AddRounds(2);
        CGameWindows::Instance().CloseMainMenu();
        pOrbalithTheGame->StartNewGame(2, 0, false);
    }
    void TearDown() override
    {
        // TearDown also runs after a failed assertion in SetUp, so the game may not exist. The
        // pointer is cleared because m_Layer is a member that dies with the fixture.
        if (pOrbalithTheGame)
            Playfield()->m_pBrickLayer = nullptr;
        m_Services.reset();
        CProgramStartupTest::TearDown();
    }
    static CPlayfield* Playfield() { return pOrbalithTheGame->GetPlayfield(); }
    static CVideoOptionsOrbalith* OpenPage()
    {
        auto* page = new CVideoOptionsOrbalith(nullptr);
        pTheGame->OpenWindow(page, true);
        return page;
    }

    std::optional<CFakePlayfieldServices> m_Services;
    CFakeBrickLayer m_Layer;
};

TEST_F(VideoOptionsTest, EachPopUpShowsTheGamesOptionAndStoresAChoiceAtOnce)
{
    pOrbalithTheGame->SetMascotViewOption(1);
    CVideoOptionsOrbalith* page = OpenPage();
    EXPECT_EQ(page->GetBackgroundMenu()->GetCurSel(), 2ul);
    EXPECT_EQ(page->GetMascotMenu()->GetCurSel(), 1ul);
    EXPECT_EQ(page->GetInternetMenu()->GetCurSel(), 0ul);
    EXPECT_STREQ(CVideoOptionsOrbalith::BackgroundItems()->GetJString(0).GetCharPtr(), "No Background Image");
    EXPECT_STREQ(CVideoOptionsOrbalith::MascotItems()->GetJString(0).GetCharPtr(), "Show Orbo");
    EXPECT_STREQ(CVideoOptionsOrbalith::InternetItems()->GetJString(1).GetCharPtr(), "Do Not Switch To A Window");

    // eNotifyParent passes the choice on to the page as a notification. No button confirms it
    // afterwards, so the checks that follow show that the choice is stored at once.
    page->GetMascotMenu()->SetCurSel(0, eNotifyParent);
    page->GetInternetMenu()->SetCurSel(1, eNotifyParent);
    EXPECT_EQ(pOrbalithTheGame->GetMascotViewOption(), 0u);
    EXPECT_EQ(pOrbalithTheGame->GetInternetConnectWindowOption(), 1u);
    // The fallback 99 is no choice of this menu, so a missing entry cannot pass for a stored 0.
    EXPECT_EQ(ConfigFile.ReadInt("Mascot View Option", 99), 0);
    EXPECT_EQ(ConfigFile.ReadInt("Internet Connect Window Option", 99), 1);
}

TEST_F(VideoOptionsTest, NoBackgroundImageRemovesTheBackgroundEffectsAndRedrawsAtOnce)
{
    auto* effect = new CLayeredSprite;
    Playfield()->m_EffectSpriteLists[0].AddToEnd(effect);
    // Drawing first empties the invalid area, so whatever is invalid later comes from the option
    // change alone.
    pTheGame->Draw();
    ASSERT_TRUE(pOrbalithTheGame->GetInvalidBackground().IsEmpty()) << "the background is up to date";

    CVideoOptionsOrbalith* page = OpenPage();
    page->GetBackgroundMenu()->SetCurSel(0, eNotifyParent);
    EXPECT_EQ(pOrbalithTheGame->GetBackgroundDetailLevel(), 0u);
    EXPECT_EQ(ConfigFile.ReadInt("Background Detail Level", 99), 0);
    EXPECT_EQ(Playfield()->m_EffectSpriteLists[0].GetCount(), 0u) << "the effects are gone";
    const CRect& invalid = pOrbalithTheGame->GetInvalidBackground();
    EXPECT_EQ(invalid.GetWidth(), 800);
    EXPECT_EQ(invalid.GetHeight(), 600) << "the whole background is drawn again";
}

TEST_F(VideoOptionsTest, TheFullScreenBoxShowsTheScreensRealStateAfterASwitch)
{
    CScreenFrame& screen = CScreenFrame::Instance();
    ASSERT_FALSE(screen.GetFullScreen());
    CVideoOptionsOrbalith* page = OpenPage();
    CJImageCheckBox* box = page->GetFullScreenCheckBox();
    EXPECT_EQ(box->GetValue(), 0u);
    // A display without a full-screen mode: the switch fails and the box goes back to windowed.
    CScreenModeGate previous = SetScreenModeGate([](bool fullScreen) { return !fullScreen; });
    // The gate in force refuses full screen and allows a window, so this press asks for a mode it
    // cannot get.
    box->Pressed();
    EXPECT_FALSE(screen.GetFullScreen());
    EXPECT_EQ(box->GetValue(), 0u);
    EXPECT_TRUE(screen.HasSurface()) << "the window stays";
    // Only EXPECT is used while the gate is replaced, so a failed check cannot leave the test
    // before the old gate is back.
    SetScreenModeGate(previous);

    // A display that takes it: the box stays checked; unchecking goes back to a window.
    box->Pressed();
    EXPECT_TRUE(screen.GetFullScreen());
    EXPECT_EQ(box->GetValue(), 1u);
    box->Pressed();
    EXPECT_FALSE(screen.GetFullScreen());
    EXPECT_EQ(box->GetValue(), 0u);
}

}  // namespace
