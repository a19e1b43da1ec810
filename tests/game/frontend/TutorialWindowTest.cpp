// The tutorial window over the shipped data: a page the game shows opens in it for the current
// player of the statistics, it swallows input until its continue delay has passed and then fades
// out with one close sound, places its parts by what the page has, and gives the pointer back as
// it found it. When a page shows at all is the records' rule (tests/game/progress).
#include <gtest/gtest.h>

#include "CountingAudio.h"
#include "WindowTestSupport.h"
#include "app/Mouse.h"
#include "game/frontend/TutorialWindow.h"
#include "game/progress/Tutorials.h"
#include "layout/FrameOverlayBasicOverlays.h"
#include "layout/FrameOverlayOptions.h"

namespace {

class TutorialWindow : public CFrontEndWindowTest {
protected:
    void SetUp() override
    {
        CFrontEndWindowTest::SetUp();
        Player()->Remove(g_pTutorialHistoryProperty);
    }

    static unsigned int Page(const char* name) { return CTutorialArray::Instance()->FindNoFail(name); }
    static std::vector<unsigned int> Seen()
    {
        const CTutorialHistory* history = CTutorialHistory::GetHistory(Player());
        return std::vector<unsigned int>(history->m_TutorialIndexesHaveBeenDisplayed,
                                         history->m_TutorialIndexesHaveBeenDisplayed +
                                             history->m_NumTutorialIndexesHaveBeenDisplayed);
    }
    unsigned int OpenPages() const
    {
        unsigned int pages = 0;
        for (CJWindow* child = m_pScreen->GetFirstChild(); child; child = child->GetNext())
            pages += dynamic_cast<CTutorialWindow*>(child) != nullptr;
        return pages;
    }
    // Closes every open page by its own rules: the delay runs out, a key, the fade.
    void CloseAllPages()
    {
        while (CTutorialWindow* page = Open<CTutorialWindow>()) {
            for (int i = 0; i < 200 && page->GetRemainingContinueDelay() > 0.0f; ++i)
                Step();
            Press('x');
            for (int i = 0; i < 200 && Open<CTutorialWindow>() == page; ++i)
                Step();
            ASSERT_NE(Open<CTutorialWindow>(), page) << "the page never closed";
        }
    }
    // A counting audio object in the "Audio" list.
    static CCountingAudio* CountingSound(const char* name)
    {
        auto* audio = new CCountingAudio;
        const unsigned int index = CAudioArray::Instance()->AddObjectToList(audio, CJString(name));
        return static_cast<CCountingAudio*>(CAudioArray::Instance()->GetObject(index));
    }
};

TEST_F(TutorialWindow, APageOpensInItsWindowAndIsSeenByTheCurrentPlayer)
{
    const unsigned int starfish = Page("Starfish");

    // Two causes in one step: one window, on that page, and one entry in the player's history.
    CTutorial::Display(starfish, false);
    CTutorial::Display(starfish, false);
    EXPECT_EQ(OpenPages(), 1u);
    EXPECT_EQ(Seen(), (std::vector<unsigned int>{starfish}));
    ASSERT_EQ(Open<CTutorialWindow>()->GetTutorial(), CTutorialArray::Instance()->GetObject(starfish));
    CloseAllPages();
    CTutorial::Display(starfish, false);
    EXPECT_EQ(OpenPages(), 0u) << "seen before";
    CTutorial::Display(starfish, true);
    EXPECT_EQ(OpenPages(), 1u) << "forced";
    CloseAllPages();
}

TEST_F(TutorialWindow, InputWaitsForTheContinueDelayThenStartsOneFadeWithOneCloseSound)
{
    CTutorialDisplayOptions& options = CTutorialDisplayOptions::Instance();
    CCountingAudio* openSound = CountingSound("Test Open");
    CCountingAudio* closeSound = CountingSound("Test Close");
    options.m_OpenSound = CAudioArray::Instance()->Find("Test Open");
    options.m_CloseSound = CAudioArray::Instance()->Find("Test Close");
    options.m_ContinueDelay = 0.75f;
    options.m_FadeInTime = 0.25f;
    options.m_FadeOutTime = 0.5f;

    CTutorial::Display(Page("Starfish"), false);
    CTutorialWindow* page = Open<CTutorialWindow>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(openSound->m_Plays, 1u);
    EXPECT_EQ(page->GetOpacity(), 0.0f);
    EXPECT_FALSE(page->GetContinueHint()->IsVisible());

    // Within the delay: clicks and keys do nothing, yet are taken.
    const float dt = 1.0f / 16.0f;  // exact in binary: the sums below are exact too
    for (int i = 0; i < 4; ++i)
        Step(62, dt);
    EXPECT_EQ(page->GetOpacity(), 1.0f) << "opaque after the fade-in time";
    ClickOn(page->GetText());
    Press(' ');
    CPoint inside = CentreOf(page);
    EXPECT_TRUE(page->MouseDown(eRightButton, &inside));
    EXPECT_TRUE(page->KeyDown('q'));
    EXPECT_FALSE(page->IsClosing());
    EXPECT_EQ(closeSound->m_Plays, 0u);
    EXPECT_FALSE(page->GetContinueHint()->IsVisible());
    while (page->GetRemainingContinueDelay() > 0.0f)
        Step(62, dt);
    EXPECT_TRUE(page->GetContinueHint()->IsVisible());

    // The first input after it starts the fade and the sound; more input adds neither.
    Press(' ');
    EXPECT_TRUE(page->IsClosing());
    EXPECT_EQ(closeSound->m_Plays, 1u);
    const float opacity = page->GetOpacity();
    Step(62, dt);
    EXPECT_FLOAT_EQ(page->GetOpacity(), opacity - dt / 0.5f);
    ClickOn(page->GetText());
    Press(' ');
    EXPECT_EQ(closeSound->m_Plays, 1u);
    while (Open<CTutorialWindow>())
        Step(62, dt);
    EXPECT_EQ(closeSound->m_Plays, 1u);
    EXPECT_EQ(openSound->m_Plays, 1u);
}

TEST_F(TutorialWindow, PartsArePlacedByWhatThePageHas)
{
    // The shipped page: picture and title centred, the text below them, the hint centred below
    // the text; the window centred on the designer's position.
    CTutorial::Display(Page("Starfish"), false);
    CTutorialWindow* page = Open<CTutorialWindow>();
    ASSERT_NE(page, nullptr);
    const CTutorialDisplayOptions& options = CTutorialDisplayOptions::Instance();
    const int width = page->GetWidth();
    ASSERT_NE(page->GetPicture(), nullptr);
    ASSERT_NE(page->GetTitleText(), nullptr);
    for (CJWindow* centred : {static_cast<CJWindow*>(page->GetPicture()), static_cast<CJWindow*>(page->GetTitleText()),
                              static_cast<CJWindow*>(page->GetContinueHint())})
        EXPECT_LE(std::abs(centred->GetPos().left + centred->GetPos().right - width), 1);
    EXPECT_GT(page->GetTitleText()->GetPos().top, page->GetPicture()->GetPos().bottom);
    EXPECT_GT(page->GetText()->GetPos().top, page->GetTitleText()->GetPos().bottom);
    EXPECT_GT(page->GetContinueHint()->GetPos().top, page->GetText()->GetPos().bottom);
    EXPECT_EQ(page->GetPos().left, int(options.m_HorizontalCenterPosition) - width / 2);
    EXPECT_EQ(page->GetPos().top, int(options.m_VerticalCenterPosition) - page->GetHeight() / 2);
    CloseAllPages();

    // Neither picture nor title: the text at the top left of the client area (no horizontal
    // offset, 10 units down), the hint centred below it.
    auto* bare = new CTutorial;
    bare->ResetToDefault();
    bare->m_Text.GetEnglishString() = "Nothing but words.";
    bare->m_Text.EnglishChanged_FixLocal();
    CTutorialArray::Instance()->AddObjectToList(bare, CJString("Bare Page"));
    CTutorial::Display(Page("Bare Page"), false);
    page = Open<CTutorialWindow>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetPicture(), nullptr);
    EXPECT_EQ(page->GetTitleText(), nullptr);
    EXPECT_EQ(page->GetText()->GetPos().left, page->GetOrigonLeft());
    EXPECT_EQ(page->GetText()->GetPos().top, page->GetOrigonTop() + 10 * page->GetUnit());
    const CRect& hint = page->GetContinueHint()->GetPos();
    EXPECT_LE(std::abs(hint.left + hint.right - page->GetWidth()), 1);
    EXPECT_GT(hint.top, page->GetText()->GetPos().bottom);
}

TEST_F(TutorialWindow, ALayoutsCornerMarkerLowersTheTitleByItsBottomAndALayoutWithoutOneDoesNot)
{
    const unsigned int starfish = Page("Starfish");
    CTutorial::Display(starfish, true);
    ASSERT_NE(Open<CTutorialWindow>(), nullptr);
    const int plain = Open<CTutorialWindow>()->GetTitleText()->GetPos().top;
    CloseAllPages();

    auto* layout = new CFrameOverlayOptions;
    auto* corner = new CFrameOverlayPositionMarker;
    corner->m_ID = "Corner";
    corner->m_Position = CPoint(12, 4);
    corner->m_Size = CPoint(150, 30);
    AppendToItemArray(layout, &CFrameOverlayOptions::m_NumOverlays, &CFrameOverlayOptions::m_ListOfOverlays, corner);
    CTutorialArray::Instance()->GetObject(starfish)->m_FrameOverlayOptions =
        FrameOverlayOptionsList.AddObjectToList(layout, CJString("Tutorial Frame"));
    CTutorial::Display(starfish, true);
    ASSERT_NE(Open<CTutorialWindow>(), nullptr);
    EXPECT_EQ(Open<CTutorialWindow>()->GetTitleText()->GetPos().top, plain + 4 + 30);
    DrawScreen();
    CloseAllPages();

    corner->m_ID = "Elsewhere";
    CTutorial::Display(starfish, true);
    ASSERT_NE(Open<CTutorialWindow>(), nullptr);
    EXPECT_EQ(Open<CTutorialWindow>()->GetTitleText()->GetPos().top, plain);
    DrawScreen();
}

TEST_F(TutorialWindow, ThePointerComesBackWhereItWasWithItsVisibility)
{
    for (bool visible : {false, true}) {
        SCOPED_TRACE(visible);
        CMouse& mouse = CMouse::Instance();
        mouse.SetPosition(123, 77);
        mouse.SetIsVisible(visible);
        CTutorial::Display(Page("Starfish"), true);
        CTutorialWindow* page = Open<CTutorialWindow>();
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(mouse.GetIsVisible()) << "shown as the page opens";
        DrawScreen();
        EXPECT_FALSE(mouse.GetIsVisible()) << "hidden while the page is drawn";
        // The pointer wanders meanwhile.
        MoveMouse(500, 400);
        CloseAllPages();
        int x = 0, y = 0;
        mouse.Read(&x, &y);
        EXPECT_EQ(x, 123);
        EXPECT_EQ(y, 77);
        EXPECT_EQ(mouse.GetIsVisible(), visible);
    }
}

}  // namespace
