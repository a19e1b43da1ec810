// What a new player sees first, drawn by the program over the shipped data: the main menu over
// its background levels (the title, the subtitle, the maker's tag and the version clear of the
// bricks and inside the screen), the pages opened over the main menu (New Player, the quest,
// planet and level select: the menu does not read through their panels, the level select puts
// the level under the pointer beside its grid), and the message board's boxes in a level (every
// text inside its box, the "Out of bounds penalty" box over its whole life), a tutorial page
// over a level (centred on its position), the options menu with each help page and the display
// options, and the pause menu over a level. Each screen is also compared with a golden image
// (half size, the board at full size; checked by eye).
#include "EndToEnd.h"
#include "GoldenImage.h"
#include "blit/BlitNormal.h"
#include "game/core/BallAI.h"
#include "game/core/RivOZodeze.h"
#include "game/progress/Tutorials.h"
#include "game/core/VideoOptionsDialogOrbalith.h"
#include "game/frontend/HelpMenu.h"
#include "game/progress/UILayout.h"
#include "image/DirtyRectFrame.h"
#include "layout/FrameOverlayBasicOverlays.h"
#include "layout/TextSubstitution.h"
#include "runtime/Version.h"
#include "text/Font.h"
#include "text/FontList.h"

namespace {

// The rectangle of the pixels that are not clear (empty when there are none).
CRect InkOf(const CFrame& frame)
{
    CRect ink(int(frame.GetWidth()), int(frame.GetHeight()), -1, -1);
    for (int y = 0; y < int(frame.GetHeight()); ++y)
        for (int x = 0; x < int(frame.GetWidth()); ++x) {
            CColor c;
            frame.PPoint(x, y, &c);
            if (c.GetAlpha() == 0)
                continue;
            ink.left = std::min<long>(ink.left, x);
            ink.top = std::min<long>(ink.top, y);
            ink.right = std::max<long>(ink.right, x + 1);
            ink.bottom = std::max<long>(ink.bottom, y + 1);
        }
    return ink;
}

std::string Describe(const CRect& r)
{
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ")-(" + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

class FirstScreens : public CEndToEndTest {
protected:
    // Runs until the menu level behind the main menu has laid its bricks.
    void RunUntilMenuLevelLaid()
    {
        ASSERT_TRUE(RunUntil(
            [] {
                return !Playfield()->IsBrickLayerStillLaying() &&
                       Playfield()->GetSimulationData()->m_Bricks.GetCount() > 0;
            },
            3000))
            << "the menu level was never laid";
        for (int i = 0; i < 8; ++i)
            Pass();
    }
    // The main menu's layout alone, as the menu draws it, on a clear screen.
    static std::unique_ptr<CFrame> MainMenuLayout()
    {
        auto layer = std::make_unique<CFrame>();
        layer->Initialize(800, 600, 32);
        layer->Fill(CColor(0, 0, 0, 0));
        CTextSubstitutionList substitutions;
        substitutions.AddSubstitution("%s[Name]", "-");
        CFrameOverlayOptions* layout = FrameOverlayOptionsList.GetObject("Main Menu");
        EXPECT_NE(layout, nullptr);
        if (layout)
            layout->ApplyToFrame(layer.get(), &substitutions, false);
        return layer;
    }
    // Every brick of the running level against every drawn pixel of the layer.
    static void ExpectNoBrickCovers(const CFrame& layer, const std::string& level)
    {
        CSpriteList& bricks = Playfield()->GetSimulationData()->m_Bricks;
        ASSERT_GT(bricks.GetCount(), 0u) << level;
        for (unsigned int i = 0; i < bricks.GetCount(); ++i) {
            CRect rect;
            bricks.GetSprite(i)->GetBoundingRect(&rect);
            for (long y = std::max(0L, long(rect.top)); y < std::min(600L, long(rect.bottom)); ++y)
                for (long x = std::max(0L, long(rect.left)); x < std::min(800L, long(rect.right)); ++x) {
                    CColor c;
                    layer.PPoint(int(x), int(y), &c);
                    ASSERT_EQ(c.GetAlpha(), 0u) << level << ": the brick at " << Describe(rect)
                                                << " covers the menu's picture at " << x << "," << y;
                }
        }
    }
    // The page's golden image (half size) and its panel: the same pixels whether the menu behind
    // it is shown or hidden.
    void ExpectPageHidesTheMenu(CJWindow* page, const std::string& name)
    {
        SCOPED_TRACE(name);
        ASSERT_NE(page, nullptr);
        for (int i = 0; i < 40; ++i)
            Pass();
        golden::ExpectMatches(*GameBuffer(CRect(0, 0, 800, 600)), "e2e/" + name);
        // The panel inside its 20-pixel border, drawn over the menu and over nothing, the clock
        // held so that the page's animations show the same frame.
        CFakeClocks::SetTickStep(0);
        const CRect& screen = page->GetScreenRect();
        const CRect inside(screen.left + 20, screen.top + 20, screen.right - 20, screen.bottom - 20);
        const std::unique_ptr<CFrame> over = GameBuffer(inside, 1);
        COrbalithMainMenu* menu = COrbalithMainMenu::sm_pInstance;
        ASSERT_NE(menu, nullptr);
        const bool shown = menu->IsVisible();
        menu->ShowWindow(0, eLeaveFocus);
        pOrbalithTheGame->InvalidateWholeBackground();
        const std::unique_ptr<CFrame> without = GameBuffer(inside, 1);
        menu->ShowWindow(shown ? 1 : 0, eLeaveFocus);
        pOrbalithTheGame->InvalidateWholeBackground();
        CFakeClocks::SetTickStep(5);
        int differences = 0;
        for (int y = 0; y < int(over->GetHeight()); ++y)
            for (int x = 0; x < int(over->GetWidth()); ++x) {
                CColor a, b;
                over->PPoint(x, y, &a);
                without->PPoint(x, y, &b);
                differences += a.GetRed() != b.GetRed() || a.GetGreen() != b.GetGreen() || a.GetBlue() != b.GetBlue();
            }
        EXPECT_EQ(differences, 0) << "pixels of the page's panel that show the main menu through it";
    }
    // Every line the board shows, printed where the board prints it, lies inside the box's rim;
    // the board's region of the game as drawn now is compared with the golden image.
    static void ExpectBoardTextsInsideTheirBox(const std::string& name)
    {
        SCOPED_TRACE(name);
        CRivOZodeze* board = CRivOZodeze::Instance();
        const std::vector<CRivOZodeze::CLine> lines = board->GetLines();
        ASSERT_FALSE(lines.empty());
        ASSERT_GT(board->GetRemainingTime(), 0.0f) << "the board shows its box only while its time runs";
        const CRivOZodezeLayout& layout = CRivOZodezeLayout::Instance();
        const int height = int(board->GetTextHeight());
        const int cx = layout.m_Position.x + layout.m_Size.x / 2;
        int cy = layout.m_Position.y + (layout.m_Size.y - height) / 2;
        const CRect box(layout.m_Position.x, cy - 2, layout.m_Position.x + layout.m_Size.x, cy + height + 2);
        CFrame ink;
        ink.Initialize(800, 640, 32);
        ink.Fill(CColor(0, 0, 0, 0));
        for (unsigned int i = 0; i < lines.size(); ++i) {
            CFont* font = board->GetLineFont(i);
            ASSERT_NE(font, nullptr);
            font->Print(&ink, cx, cy, CJString(lines[i].m_Text.c_str()), eJustifyCenter);
            cy += font->GetHeight();
        }
        const CRect printed = InkOf(ink);
        // The box's outermost pixels are its rim.
        EXPECT_GE(printed.left, box.left + 1) << Describe(printed) << " in " << Describe(box);
        EXPECT_GE(printed.top, box.top + 1) << Describe(printed) << " in " << Describe(box);
        EXPECT_LE(printed.right, box.right - 1) << Describe(printed) << " in " << Describe(box);
        EXPECT_LE(printed.bottom, box.bottom - 1) << Describe(printed) << " in " << Describe(box);
        golden::ExpectMatches(*GameBuffer(CRect(640, 410, 800, 600), 1), "e2e/" + name);
    }
};

}  // namespace

TEST_F(FirstScreens, TheMainMenusTextsStayClearOfItsLevelsAndInsideTheScreen)
{
    StartProgram();
    RunUntilMenuLevelLaid();
    golden::ExpectMatches(*GameBuffer(CRect(0, 0, 800, 600)), "e2e/main-menu");

    // The title, the subtitle, the pilot, the maker's tag and the My Stuff panel: no brick of any
    // menu level lies over them.
    const std::unique_ptr<CFrame> layout = MainMenuLayout();
    ExpectNoBrickCovers(*layout, "Main Menu Start");
    CPlayfieldServices* rounds = CPlayfield::GetServices();
    unsigned int patterns = 0;
    for (unsigned int round = 0; round < rounds->GetNumMasterRounds(); ++round) {
        const std::string name = rounds->GetMasterRoundName(round).GetCharPtr();
        if (name.find("/Main Menu Brick Patterns/") == std::string::npos)
            continue;
        ++patterns;
        pOrbalithTheGame->ChangeMenuAnimation(round);
        RunUntilMenuLevelLaid();
        ExpectNoBrickCovers(*layout, name);
    }
    EXPECT_GT(patterns, 0u);

    // The version, printed as the game prints it in the main menu, ends inside the screen.
    CFont* small = FontList.GetObject("Small Blue");
    ASSERT_NE(small, nullptr);
    CJString version("Version ");
    CJString number;
    CVersion::GetVersionNumerString(&number);
    version += number;
    CFrame below;
    below.Initialize(800, 640, 32);
    below.Fill(CColor(0, 0, 0, 0));
    small->Print(&below, 800 - 6, 600 - small->GetHeight() + 2, version, eJustifyRight);
    const CRect printed = InkOf(below);
    EXPECT_LE(printed.bottom, 599) << "the version's letters reach " << Describe(printed);
    EXPECT_LE(printed.right, 800);
}

TEST_F(FirstScreens, PagesOverTheMainMenuHideItAndTheLevelSelectUsesItsWidth)
{
    StartProgram();
    RunUntilMenuLevelLaid();
    Press(COrbalithMainMenu::sm_pInstance->GetPlayButton());
    CPlayerEditWindow* name = Open<CPlayerEditWindow>();
    ExpectPageHidesTheMenu(name, "new-player");
    name->GetNameBox()->SetTitle(CJString("Ada"));
    Press(name->GetSaveButton());
    CQuestSelectWindow* quests = Open<CQuestSelectWindow>();
    ExpectPageHidesTheMenu(quests, "quest-select");
    Press(QuestButton(quests, "Orbalith Quenzara"));
    CPlanetSelectWindow* planets = Open<CPlanetSelectWindow>();
    ASSERT_NE(planets, nullptr);
    ASSERT_TRUE(RunUntil([planets] { return planets->GetBackButton()->IsEnabled(); }, 200));
    ExpectPageHidesTheMenu(planets, "planet-select");
    Press(planets->GetPlanetButtons()[0]);
    CNewGameMenu* levels = Open<CNewGameMenu>();
    ExpectPageHidesTheMenu(levels, "level-select");

    // The level under the pointer is told beside the grid, and the page ends where it ends.
    CFrameOverlayOptions* layout = FrameOverlayOptionsList.GetObject("Level Select");
    ASSERT_NE(layout, nullptr);
    const auto* levelName = dynamic_cast<const CFrameOverlayTextOverlay*>(layout->FindOverlay("Level Name", nullptr));
    ASSERT_NE(levelName, nullptr);
    const CRect& page = levels->GetScreenRect();
    const CRect& grid = levels->GetLevelHolder()->GetScreenRect();
    const long detailsLeft = page.left + levelName->m_TextBoundsLeft.x;
    const long detailsRight = detailsLeft + long(levelName->m_TextBoundsWidth);
    EXPECT_GT(detailsLeft, grid.right) << "the details beside the grid";
    EXPECT_LE(page.right - detailsRight, 40) << "the details reach the page's right side";
    EXPECT_LE(page.bottom - grid.bottom, 60) << "the page ends below the grid";
}

TEST_F(FirstScreens, TheMessageBoardsTextsFitTheirBoxesForTheirWholeLife)
{
    // The ball stays held: nothing but the test writes to the board.
    m_Playing = false;
    StartProgram();
    PlayFromMainMenu(0);
    ASSERT_TRUE(RunUntil([] { return !Playfield()->IsBrickLayerStillLaying(); }, 2000));
    // The round begins: the level, its name and "Begin" for 4 s.
    ASSERT_TRUE(RunUntil([] { return CRivOZodeze::Instance()->GetLines().size() == 3; }, 600));
    ExpectBoardTextsInsideTheirBox("board-begin");
    // Points scored append their line.
    Playfield()->AddToScore(0, 500);
    ASSERT_EQ(CRivOZodeze::Instance()->GetLines().back().m_Text, "500 Points");
    ExpectBoardTextsInsideTheirBox("board-points");
    // A lost ball's message, fresh, half way and fading out.
    const CJString penalty("Out of bounds penalty");
    CRivOZodeze::Instance()->Set(&penalty, CRivOZodeze::eMedium, 4.0f, false);
    ExpectBoardTextsInsideTheirBox("board-penalty-start");
    ASSERT_TRUE(RunUntil([] { return CRivOZodeze::Instance()->GetRemainingTime() <= 2.0f; }, 400));
    ExpectBoardTextsInsideTheirBox("board-penalty-middle");
    ASSERT_TRUE(RunUntil([] { return CRivOZodeze::Instance()->GetRemainingTime() <= 0.3f; }, 400));
    ExpectBoardTextsInsideTheirBox("board-penalty-fading");
}

TEST_F(FirstScreens, ATutorialPageOverALevelIsCentredOnItsPositionAndShowsItsHintOnceItMayBeClosed)
{
    m_Playing = false;
    m_ClosingTutorials = false;
    StartProgram();
    PlayFromMainMenu(0);
    ASSERT_TRUE(RunUntil([] { return !Playfield()->IsBrickLayerStillLaying(); }, 2000));
    CTutorial::Display(CTutorialArray::Instance()->FindNoFail("Starfish"), false);
    CTutorialWindow* page = Open<CTutorialWindow>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(RunUntil([page] { return page->GetContinueHint()->IsVisible(); }, 120));
    EXPECT_EQ(page->GetOpacity(), 1.0f);
    const CRect& where = page->GetScreenRect();
    const CTutorialDisplayOptions& options = CTutorialDisplayOptions::Instance();
    EXPECT_LE(std::abs(int(where.left + where.right) - 2 * int(options.m_HorizontalCenterPosition)), 1);
    EXPECT_LE(std::abs(int(where.top + where.bottom) - 2 * int(options.m_VerticalCenterPosition)), 1);
    // The page and a rim of the level around it (the ship below moves with the clock).
    const CRect around(where.left - 20 - (where.left & 1), where.top - 20 - (where.top & 1), where.right + 20,
                       where.bottom + 20);
    golden::ExpectMatches(*GameBuffer(around), "e2e/tutorial-starfish");
    EndProgram();
}

TEST_F(FirstScreens, TheOptionsMenuItsHelpPagesAndDisplayOptionsAndThePauseMenuDraw)
{
    StartProgram();
    RunUntilMenuLevelLaid();
    CJButton* optionsButton = COrbalithMainMenu::sm_pInstance->GetOptionsButton();
    ASSERT_TRUE(optionsButton->IsEnabled());
    Press(optionsButton);
    auto* options = Open<COrbalithOptionsMenu>();
    ASSERT_NE(options, nullptr);
    for (int i = 0; i < 40; ++i)
        Pass();
    // The menu alone: the main menu's background behind it follows the wall clock.
    golden::ExpectMatches(*GameBuffer(options->GetScreenRect()), "e2e/options-menu");

    Press(options->GetHelpButton());
    auto* help = Open<COrbalithHelpMenu>();
    ASSERT_NE(help, nullptr);
    for (unsigned int page = 1; page <= help->GetNumPages(); ++page) {
        // The pressed button's hover glow settles before the picture.
        for (int i = 0; i < 40; ++i)
            Pass();
        golden::ExpectMatches(*GameBuffer(CRect(0, 0, 800, 600)), "e2e/help-page-" + std::to_string(page));
        if (page < help->GetNumPages())
            Press(help->GetNextButton());
    }
    Press(help->GetDoneButton());
    EXPECT_EQ(Open<COrbalithHelpMenu>(), nullptr);

    Press(options->GetDisplayButton());
    auto* display = Open<CVideoOptionsOrbalith>();
    ASSERT_NE(display, nullptr);
    for (int i = 0; i < 40; ++i)
        Pass();
    golden::ExpectMatches(*GameBuffer(display->GetScreenRect()), "e2e/display-options");
    Press(display->GetDoneButton());
    Press(options->GetCloseButton());
    EXPECT_EQ(Open<COrbalithOptionsMenu>(), nullptr);

    // Esc in a level: the pause menu over the stopped playfield, "Timeout" on the board.
    PlayFromMainMenu(0);
    for (int i = 0; i < 60; ++i)
        Pass();
    pTheGame->CharTyped(27);
    Pass();
    auto* pause = Open<COrbalithPauseMenu>();
    ASSERT_NE(pause, nullptr);
    for (int i = 0; i < 40; ++i)
        Pass();
    // The menu alone: the ship's ambient animation behind it follows the wall clock.
    golden::ExpectMatches(*GameBuffer(pause->GetScreenRect()), "e2e/pause-menu");
    EXPECT_EQ(CRivOZodeze::Instance()->GetLines().size(), 1u);
    EXPECT_EQ(CRivOZodeze::Instance()->GetLines()[0].m_Text, "Timeout");
    Press(pause->GetContinueButton());
    EXPECT_EQ(Open<COrbalithPauseMenu>(), nullptr);
}

// Every menu level holds an exit teleporter: a click on the menu's empty space fires a ball from
// it, and each hot spot hidden in the title gives the balls in play its power-up (a plug-in on
// the ball, or more balls).
TEST_F(FirstScreens, AClickOnEmptySpaceFiresABallAndTheTitlesHotSpotsGiveItPowerUps)
{
    StartProgram();
    RunUntilMenuLevelLaid();
    COrbalithMainMenu* menu = COrbalithMainMenu::sm_pInstance;
    ASSERT_NE(menu, nullptr);
    CSpriteList& balls = Playfield()->GetSimulationData()->m_BallListA;
    auto plugIns = [&balls] {
        unsigned int count = 0;
        for (unsigned int i = 0; i < balls.GetCount(); ++i)
            if (auto* ball = dynamic_cast<CBallAI*>(balls.GetSprite(i)->GetAI()))
                count += ball->m_PlugIns.GetCount();
        return count;
    };
    CPlayfieldServices* rounds = CPlayfield::GetServices();
    std::vector<unsigned int> levels = {rounds->FindMasterRound("Main Menu Start")};
    for (unsigned int round = 0; round < rounds->GetNumMasterRounds(); ++round)
        if (std::string(rounds->GetMasterRoundName(round).GetCharPtr()).find("/Main Menu Brick Patterns/") !=
            std::string::npos)
            levels.push_back(round);
    ASSERT_GE(levels.size(), 4u) << "the start level and several patterns";
    for (unsigned int round : levels) {
        SCOPED_TRACE(rounds->GetMasterRoundName(round).GetCharPtr());
        pOrbalithTheGame->ChangeMenuAnimation(round);
        RunUntilMenuLevelLaid();
        const unsigned int before = balls.GetCount();
        CPoint empty(120, 420);
        menu->MouseDown(eLeftButton, &empty);
        Pass();
        EXPECT_EQ(balls.GetCount(), before + 1) << "no ball was fired";
    }
    ASSERT_GE(menu->GetNumPowerupHotSpots(), 3u);
    for (unsigned int i = 0; i < menu->GetNumPowerupHotSpots(); ++i) {
        SCOPED_TRACE(i);
        CPoint empty(120, 420);
        menu->MouseDown(eLeftButton, &empty);
        Pass();
        const unsigned int ballsBefore = balls.GetCount(), plugInsBefore = plugIns();
        Press(menu->GetPowerupHotSpot(i));
        EXPECT_TRUE(balls.GetCount() > ballsBefore || plugIns() > plugInsBefore) << "the hot spot changed nothing";
    }
}
