// The game object over a copy of the shipped data: main-menu mode and the menu levels, the level
// title, the pause menu, the detail level, screenshots, the loading slide, the old-edition
// rename and the order of one frame's layers.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "FakePlayfield.h"
#include "FrameTestSupport.h"
#include "ProgramStartup.h"
#include "game/core/Backgrounds.h"
#include "game/core/BallCountDownDisplayOptions.h"
#include "game/core/BrickLayout.h"
#include "game/core/GameWindows.h"
#include "game/core/LayeredSprite.h"
#include "game/core/Playfield.h"
#include "game/core/RivOZodeze.h"
#include "game/core/RoundSet.h"
#include "game/progress/Stats.h"
#include "game/progress/UILayout.h"
#include "gui/JFrameWindow.h"
#include "image/DirtyRectFrame.h"
#include "image/FrameList.h"
#include "image/Sequence.h"
#include "layout/FrameOverlayOptions.h"
#include "object/Object.h"
#include "runtime/Config.h"
#include "runtime/FolderListingCache.h"
#include "sound/SoundList.h"
#include "text/Font.h"
#include "text/FontList.h"

namespace {

class OrbalithTest : public CShippedProgramStartupTest {
protected:
    // The game started, its playfield on fake services with a brick layer that lays at once.
    void StartGame()
    {
        ASSERT_EQ(Start(), 0);
        ASSERT_NE(pOrbalithTheGame, nullptr);
        m_Services.emplace();
        Playfield()->m_pBrickLayer = &m_Layer;
    }
    void TearDown() override
    {
        if (pOrbalithTheGame)
            Playfield()->m_pBrickLayer = nullptr;
        m_Services.reset();
        CProgramStartupTest::TearDown();
    }
    static CPlayfield* Playfield() { return pOrbalithTheGame->GetPlayfield(); }
    static std::vector<std::string> BoardLines()
    {
        std::vector<std::string> lines;
        for (const CRivOZodeze::CLine& line : CRivOZodeze::Instance()->GetLines())
            lines.push_back(line.m_Text);
        return lines;
    }
    unsigned int Played(const char* audio) const
    {
        unsigned int count = 0;
        for (const std::string& name : m_Services->m_Audio)
            count += name == audio;
        return count;
    }
    std::string UserFile(const std::string& name) const { return m_Folder->User(name); }

    std::optional<CFakePlayfieldServices> m_Services;
    CFakeBrickLayer m_Layer;
};

}  // namespace

TEST_F(OrbalithTest, TheMainMenuComesOnceAndPlaysAMenuLevelNamingNoneOrElseMainMenuStart)
{
    StartGame();
    EXPECT_EQ(pOrbalithTheGame->GetMode(), unsigned(COrbalith::eModeMainMenu));
    pTheGame->Draw();
    EXPECT_TRUE(pOrbalithTheGame->GetInvalidBackground().IsEmpty());
    pOrbalithTheGame->ActivatMainMenu();
    EXPECT_TRUE(pOrbalithTheGame->GetInvalidBackground().IsEmpty()) << "no second main menu";

    m_Services->AddRound("Main Menu Start", true);
    m_Services->AddRound("Rounds/Main Menu Brick Patterns/Spiral", true);
    m_Services->AddRound("Rounds/Main Menu Brick Patterns/Drift", true);
    m_Services->AddRound("Rounds/Vessa Shallows/Level 1", true);
    for (int i = 0; i < 3; ++i) {
        pOrbalithTheGame->ChangeMenuAnimation(static_cast<const char*>(nullptr));
        EXPECT_EQ(Playfield()->m_MasterRoundIndex, 0u) << "\"Main Menu Start\" every time";
        EXPECT_TRUE(Playfield()->GetAMenuLevelIsPlaying());
    }
    EXPECT_EQ(pOrbalithTheGame->GetMenuRounds().size(), 2u) << "the levels of the menu folder";

    m_Services->m_MasterRoundNames[2] = "Rounds/Main Menu Brick Patterns/Drift None";
    for (int i = 0; i < 3; ++i) {
        pOrbalithTheGame->ChangeMenuAnimation(static_cast<const char*>(nullptr));
        EXPECT_EQ(Playfield()->m_MasterRoundIndex, 2u);
    }

    // Outside main-menu mode the menu levels change nothing.
    pOrbalithTheGame->SetModeLimbo();
    pOrbalithTheGame->ChangeMenuAnimation(0u);
    EXPECT_EQ(Playfield()->m_MasterRoundIndex, 2u);
}

TEST_F(OrbalithTest, TheMenusFirstPictureIsPutTogetherBeforeTheSplashGoes)
{
    // What the first picture of the menu loads on first use loads under the splash, not on a
    // black screen after it.
    StartGame();
    EXPECT_TRUE(pOrbalithTheGame->GetInvalidBackground().IsEmpty()) << "the background composite is made";
    const unsigned int background = DefaultFrameList.Find("Main Menu Background");
    ASSERT_NE(background, CVirtualArray::NotFound);
    EXPECT_TRUE(DefaultFrameList.ObjectIsLoaded(background));
}

TEST_F(OrbalithTest, StartUpLoadsTheMenusLevelAndBackgroundAndNothingOfTheLevelSetsButTheSelectedOne)
{
    // What a start-up loads does not grow with the campaign: no level of a level set, no level
    // set but the player's own, no background definition but the menu's.
    StartGame();
    auto loaded = [](CVirtualArray* list) {
        std::vector<std::string> names;
        for (unsigned int i = 0; i < list->GetNumItems(); ++i)
            if (list->ObjectIsLoaded(i))
                names.push_back(list->GetJString(i).GetCharPtr());
        return names;
    };
    EXPECT_EQ(loaded(CRoundList::Instance()), std::vector<std::string>{"Main Menu Start"});
    EXPECT_EQ(loaded(CBackgroundDefinitionList::Instance()), std::vector<std::string>{"Main Menu"});
    CRoundSetList* sets = CRoundSetList::Instance();
    ASSERT_GT(sets->GetNumItems(), 1u);
    EXPECT_EQ(loaded(sets), std::vector<std::string>{sets->GetJString(CInfo::GetSelectedRoundsetIndex()).GetCharPtr()});
}

TEST_F(OrbalithTest, StartUpListsTheLevelsOfTheMenusLevelFolderAndOfTheSelectedSetOnly)
{
    // Listing every level of every set would make the start-up grow with the campaign. (A game
    // started before in this process leaves the list listed.)
    CRoundList::Instance()->BuildObjectList(nullptr, "Resources", 0);
    StartGame();
    CRoundList* levels = CRoundList::Instance();
    auto* set = dynamic_cast<CRoundSetSeparateFiles*>(CRoundSet::Active());
    ASSERT_NE(set, nullptr);
    ASSERT_GT(set->GetNumItems(), 0u);
    const std::string first = levels->GetName(set->m_Rounds[0]).GetCharPtr();
    const std::string setFolder = first.substr(0, first.rfind('/') + 1);
    ASSERT_FALSE(setFolder.empty());
    std::set<std::string> folders;
    const unsigned int listed = levels->GetNumItemsListed();
    for (unsigned int i = 0; i < listed; ++i) {
        const std::string name = levels->GetName(i).GetCharPtr();
        folders.insert(name.substr(0, name.rfind('/') + 1));
    }
    EXPECT_EQ(folders, (std::set<std::string>{"", setFolder}));
    EXPECT_EQ(std::string(levels->GetName(Playfield()->m_MasterRoundIndex).GetCharPtr()), "Main Menu Start");
    // What needs them all still finds every level.
    EXPECT_GT(levels->GetNumItems(), listed + 100);
    EXPECT_EQ(set->GetRound(0), levels->GetObject(first.c_str()));
}

namespace {

// The shipped data with many more level folders, each holding one level, as a larger campaign has.
class OrbalithLargerCampaignTest : public OrbalithTest {
protected:
    static constexpr int kExtraFolders = 150;
    void FillDataFolder() override
    {
        OrbalithTest::FillDataFolder();
        const std::filesystem::path rounds = m_Folder->Data("Resources/Rounds");
        for (int i = 0; i < kExtraFolders; ++i) {
            const std::filesystem::path folder = rounds / ("Korrin Deep " + std::to_string(i + 2));
            std::filesystem::create_directories(folder);
            std::filesystem::copy_file(rounds / "Korrin Deep/Level 1.Orbalith", folder / "Level 1.Orbalith");
        }
    }
    // The folders the game reads from the disk while it does what is asked.
    template <class F>
    static uint64_t FoldersRead(F&& step)
    {
        const uint64_t before = CFolderListingScope::GetFolderReadCount();
        step();
        return CFolderListingScope::GetFolderReadCount() - before;
    }
};

}  // namespace

TEST_F(OrbalithLargerCampaignTest, TheMenusLevelChangeAndQuittingReadNoFolderOfTheLevelsTheyDoNotNeed)
{
    // Listing every level (for the menu's patterns, or for what to unload) would read every level
    // folder of the campaign.
    CRoundList::Instance()->BuildObjectList(nullptr, "Resources", 0);
    ASSERT_EQ(Start(), 0);
    ASSERT_NE(pOrbalithTheGame, nullptr);
    CRoundList* levels = CRoundList::Instance();
    const unsigned int listedAtStart = levels->GetNumItemsListed();
    EXPECT_LT(listedAtStart, unsigned(kExtraFolders)) << "the start-up lists the levels of two folders";

    EXPECT_LT(FoldersRead([] { pOrbalithTheGame->ChangeMenuAnimation(static_cast<const char*>(nullptr)); }), 5u);
    ASSERT_FALSE(pOrbalithTheGame->GetMenuRounds().empty());
    for (unsigned int round : pOrbalithTheGame->GetMenuRounds())
        EXPECT_EQ(std::string(levels->GetName(round).GetCharPtr()).rfind("Rounds/Main Menu Brick Patterns/", 0), 0u);
    const unsigned int listedInTheMenu = levels->GetNumItemsListed();
    EXPECT_EQ(listedInTheMenu, listedAtStart + pOrbalithTheGame->GetMenuRounds().size());
    EXPECT_NE(std::string(levels->GetName(Playfield()->m_MasterRoundIndex).GetCharPtr()).find("None"),
              std::string::npos)
        << "a pattern plays";

    EXPECT_EQ(FoldersRead([] { DeleteTestGame(pTheGame); }), 0u);
    EXPECT_EQ(levels->GetNumItemsListed(), listedInTheMenu) << "quitting lists no more levels";
}

TEST_F(OrbalithTest, WhatARoundMayNeedOfTheShipsSoundsAndTheUntestedNoteIsReadBeforeItRuns)
{
    // The catch and the ship's looped sounds come from the sound list; the first catch of a round
    // (or a ship made for a test play) must find them read already, as must the note over an
    // untested level of a downloaded set.
    StartGame();
    Playfield()->PreloadNow();
    for (const char* name : {"Electric/Can Catch.wav", "Electric/Catch.wav", "Electric/Hold.wav", "Recall.wav"}) {
        const unsigned int sound = SoundList.Find(name);
        ASSERT_NE(sound, CVirtualArray::NotFound) << name;
        EXPECT_TRUE(SoundList.ObjectIsLoaded(sound)) << name;
    }
    const unsigned int note = FrameOverlayOptionsList.Find("Untested Level");
    ASSERT_NE(note, CVirtualArray::NotFound);
    EXPECT_TRUE(FrameOverlayOptionsList.ObjectIsLoaded(note));
}

TEST_F(OrbalithTest, TheTitleOfANamelessRoundSaysSoStartsNinetyNinePixelsEarlyAndWrapsAfterOneWidth)
{
    StartGame();
    m_Services->AddRound("");
    CGameWindows::Instance().CloseMainMenu();  // as the level select does before it starts the game
    pOrbalithTheGame->StartNewGame(2, 0, false);
    EXPECT_EQ(pOrbalithTheGame->GetMode(), unsigned(COrbalith::eModeGame));
    pOrbalithTheGame->RoundNumerChangedMessage();
    // The round is the test's; the set is the shipped default one.
    const std::string once = "Vessa Shallows Level 1 of 10: Round with no name -";
    EXPECT_EQ(std::string(pOrbalithTheGame->GetLevelTitle().GetCharPtr()), once + once);
    CFont* font = FontList.GetObject(CScoreBoardLayout::Instance().m_LevelNameFont);
    ASSERT_NE(font, nullptr);
    const int width = int(font->GetWidth(CJString(once.c_str())));
    ASSERT_GT(width, 100);
    EXPECT_EQ(pOrbalithTheGame->GetLevelTitleWidth(), width);
    EXPECT_EQ(pOrbalithTheGame->GetLevelTitleScroll(), -99);
    for (int i = 0; i < 99; ++i)
        pOrbalithTheGame->ScrollLevelTitle();
    EXPECT_EQ(pOrbalithTheGame->GetLevelTitleScroll(), 0);
    for (int i = 0; i < width; ++i)
        pOrbalithTheGame->ScrollLevelTitle();
    EXPECT_EQ(pOrbalithTheGame->GetLevelTitleScroll(), width);
    pOrbalithTheGame->ScrollLevelTitle();
    EXPECT_EQ(pOrbalithTheGame->GetLevelTitleScroll(), 1);
}

// Esc asks for the pause menu only in a game with no window open; the timeout sound it plays
// first is the sign that it asked.
TEST_F(OrbalithTest, EscSoundsThePauseMenusTimeoutOnlyInAGameWithNoWindowOpen)
{
    StartGame();
    pTheGame->CharTyped(27);
    EXPECT_EQ(Played("Timeout.wav"), 0u) << "main menu";

    m_Services->AddRounds(2);
    CGameWindows::Instance().CloseMainMenu();  // as the level select does before it starts the game
    pOrbalithTheGame->StartNewGame(2, 0, false);
    CJWindow* root = pTheGame->GetRootJWindow();
    ASSERT_NE(root, nullptr);
    auto* window = new CJWindow(root);
    window->SetSize(100, 50);
    pTheGame->OpenWindow(window, false);
    ASSERT_TRUE(pTheGame->WindowIsOpen(eAnyWindowOpen));
    pTheGame->CharTyped(27);
    EXPECT_EQ(Played("Timeout.wav"), 0u) << "a window is open";
    delete window;
    ASSERT_FALSE(pTheGame->WindowIsOpen(eAnyWindowOpen));
    pTheGame->CharTyped(27);
    EXPECT_EQ(Played("Timeout.wav"), 1u);
}

TEST_F(OrbalithTest, ShiftF5CyclesTheDetailLevelTwoOneZeroTwoAndWritesEach)
{
    StartGame();
    ASSERT_EQ(pOrbalithTheGame->GetBackgroundDetailLevel(), 2u) << "the processor type is 8";
    for (const unsigned int expected : {1u, 0u, 2u}) {
        pTheGame->CharTyped(2);
        EXPECT_EQ(pOrbalithTheGame->GetBackgroundDetailLevel(), expected);
        EXPECT_EQ(ConfigFile.ReadInt("Background Detail Level", 99), int(expected));
    }
    EXPECT_EQ(Played("Button Switch.wav"), 3u);
}

TEST_F(OrbalithTest, ScreenshotsCountUpInTheUserFolderAndOneThatCannotBeWrittenSaysSo)
{
    StartGame();
    pTheGame->Draw();
    ASSERT_TRUE(pOrbalithTheGame->SaveScreenShot("Orbalith Screen Shot %02d.TGA", nullptr));
    EXPECT_EQ(BoardLines(), (std::vector<std::string>{"Screenshot saved", "Orbalith Screen Shot 00.TGA"}));
    pTheGame->CharTyped(25);
    EXPECT_EQ(BoardLines(), (std::vector<std::string>{"Screenshot saved", "Orbalith Screen Shot 01.TGA"}));
    EXPECT_EQ(Played("Score.wav"), 1u) << "the cheat sound";
    pTheGame->CharTyped(26);
    EXPECT_TRUE(std::filesystem::exists(UserFile("Orbalith Screen Shot 00.TGA")));
    EXPECT_TRUE(std::filesystem::exists(UserFile("Orbalith Screen Shot 01.TGA")));
    EXPECT_TRUE(std::filesystem::exists(UserFile("Orbalith Screen Shot 00.jpg")));
    EXPECT_EQ(std::filesystem::file_size(UserFile("Orbalith Screen Shot 00.TGA")) > 18, true);

    // A folder that cannot be made (a file has its name): no "Screenshot saved".
    std::ofstream(UserFile("Blocked")) << "a file";
    EXPECT_FALSE(pOrbalithTheGame->SaveScreenShot("Blocked/Shot %02d.TGA", nullptr));
    EXPECT_EQ(BoardLines(), (std::vector<std::string>{"Screenshot not saved"}));
}

TEST_F(OrbalithTest, LoadingWithin250MillisecondsShowsNoSlideAndLongerLoadingShowsIt)
{
    StartGame();
    {
        CFakeClocks clocks(50000);
        pOrbalithTheGame->ShowLoadingScreen();
        CFakeClocks::SetTicks(50240);
        CObject::CallNotifyReadObjectCallback();
        EXPECT_FALSE(COrbalith::IsLoadingSlideShown());
        pOrbalithTheGame->HideLoadingScreen();
        EXPECT_EQ(pOrbalithTheGame->GetLoadingNesting(), 0u);
    }
    // Past 250 ms (on the real clock, which the slide's fades wait on) the slide comes.
    pOrbalithTheGame->ShowLoadingScreen();
    pOrbalithTheGame->ShowLoadingScreen();
    CObject::CallNotifyReadObjectCallback();
    EXPECT_FALSE(COrbalith::IsLoadingSlideShown());
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    CObject::CallNotifyReadObjectCallback();
    EXPECT_TRUE(COrbalith::IsLoadingSlideShown());
    pOrbalithTheGame->HideLoadingScreen();
    EXPECT_TRUE(COrbalith::IsLoadingSlideShown()) << "nested";
    pOrbalithTheGame->HideLoadingScreen();
    EXPECT_FALSE(COrbalith::IsLoadingSlideShown());
    EXPECT_EQ(pOrbalithTheGame->GetLoadingNesting(), 0u);
}

TEST_F(OrbalithTest, TheLoadingAnimationTurnsOnTheScreenOverTheLoadingSlide)
{
    StartGame();
    // The screen's pixels of a box, row by row.
    const auto pixels = [](const CRect& box) {
        std::vector<uint32_t> values;
        CScreenFrame& screen = CScreenFrame::Instance();
        screen.LockBits();
        for (long y = box.top; y < box.bottom; ++y)
            for (long x = box.left; x < box.right; ++x)
                values.push_back(RawAt(screen, unsigned(x), unsigned(y)) & 0xFFFFFFu);
        screen.UnlockBits();
        return values;
    };
    // The animation (40 x 40, 15 frames a second) centred at the loading options' position, and
    // a box of the slide beside it.
    const CLoadingFeedbackDisplayOptions& options = CLoadingFeedbackDisplayOptions::Instance();
    const CRect spinner(options.m_XPositon - 20, options.m_YPositon - 20, options.m_XPositon + 20,
                        options.m_YPositon + 20);
    const CRect beside(options.m_XPositon - 120, options.m_YPositon - 20, options.m_XPositon - 80,
                       options.m_YPositon + 20);

    CFakeClocks clocks(60000);
    CFakeClocks::SetTickStep(1);  // the slide's fades come to an end
    pOrbalithTheGame->ShowLoadingScreen();
    CFakeClocks::SetTicks(60300);
    CObject::CallNotifyReadObjectCallback();
    ASSERT_TRUE(COrbalith::IsLoadingSlideShown());
    std::vector<std::vector<uint32_t>> shown;
    std::vector<uint32_t> slide = pixels(beside);
    for (int step = 0; step < 4; ++step) {
        CFakeClocks::SetTicks(CFakeClocks::GetTicks() + 70);
        CObject::CallNotifyReadObjectCallback();
        shown.push_back(pixels(spinner));
        EXPECT_EQ(pixels(beside), slide) << "only the animation's box changes";
    }
    for (int step = 1; step < 4; ++step)
        EXPECT_NE(shown[size_t(step)], shown[size_t(step) - 1]) << "the animation turns at step " << step;
    pOrbalithTheGame->HideLoadingScreen();
    EXPECT_FALSE(COrbalith::IsLoadingSlideShown());
}

TEST_F(OrbalithTest, OldEditionLevelSetsInTheUsersRoundsTakeTheCurrentExtensionUnlessTaken)
{
    std::filesystem::create_directories(m_Folder->User("Rounds/Sub"));
    std::ofstream(m_Folder->User("Rounds/Mine.OrbalithZH")) << "mine";
    std::ofstream(m_Folder->User("Rounds/Taken.OrbalithZH")) << "old";
    std::ofstream(m_Folder->User("Rounds/Taken.OrbalithQ")) << "new";
    std::ofstream(m_Folder->User("Rounds/Sub/Deeper.OrbalithZH")) << "deeper";
    StartGame();
    EXPECT_TRUE(std::filesystem::exists(m_Folder->User("Rounds/Mine.OrbalithQ")));
    EXPECT_FALSE(std::filesystem::exists(m_Folder->User("Rounds/Mine.OrbalithZH")));
    EXPECT_TRUE(std::filesystem::exists(m_Folder->User("Rounds/Taken.OrbalithZH")));
    EXPECT_EQ(std::filesystem::file_size(m_Folder->User("Rounds/Taken.OrbalithQ")), 3u) << "kept";
    EXPECT_TRUE(std::filesystem::exists(m_Folder->User("Rounds/Sub/Deeper.OrbalithZH")));
}

TEST_F(OrbalithTest, AFrameDrawsTheScoreBoardOverTheBottomLayerTheTopLayerOverItAndWindowsOverAll)
{
    StartGame();
    m_Services->AddRounds(2);
    CGameWindows::Instance().CloseMainMenu();  // as the level select does before it starts the game
    pOrbalithTheGame->StartNewGame(2, 0, false);
    // The test's layer spawns nothing: the round's background (with the score board) replaces
    // the main menu level's here, as a real layer's spawn does.
    Playfield()->SetBackgroundFrame(CColor(0, 0, 0, 255), CBackgroundDefinitionList::Instance()->FindByName("Common"),
                                    nullptr, false);
    pOrbalithTheGame->RoundNumerChangedMessage();
    for (int i = 0; i < 99; ++i)
        pOrbalithTheGame->ScrollLevelTitle();
    CDirtyRectFrame* buffer = pOrbalithTheGame->GetpGameBufferFrame();

    // The bottom layer: a sprite inside the playfield.
    std::unique_ptr<CFrame> green(MakeFilledFrame(20, 20, CColor(0, 255, 0, 255), 10, 10));
    CSequence greenArt;
    greenArt.AddFrame(green.release(), false, false);
    auto* sprite = new CLayeredSprite;
    sprite->AddLayer(&greenArt);
    sprite->SetPosition(300.0f, 300.0f);
    Playfield()->GetSimulationData()->m_BallListA.AddToEnd(sprite);
    pTheGame->Draw();
    EXPECT_EQ(RGBAAt(buffer, 300, 300) >> 8, 0x00FF00u);

    // The score board: the level title in its box. A pixel of it, over the background there.
    const CScoreBoardLayout& layout = CScoreBoardLayout::Instance();
    CFrame* back = pOrbalithTheGame->GetBackBuffer();
    int titleX = -1, titleY = -1;
    for (int y = layout.m_RoundNameBoxPosition.y; y < layout.m_RoundNameBoxPosition.y + 40 && titleX < 0; ++y)
        for (int x = 700; x < 720; ++x)
            if (RGBAAt(buffer, x, y) != RGBAAt(back, x, y)) {
                titleX = x;
                titleY = y;
                break;
            }
    ASSERT_GE(titleX, 0) << "the title is drawn";

    // The top layer: the count-down frame over a ball, covering the title there.
    CBallCountDownDisplayOptions& options = CBallCountDownDisplayOptions::Instance();
    const unsigned int red =
        DefaultFrameList.AddObjectToList(MakeFilledFrame(30, 30, CColor(255, 0, 0, 255)), CJString("Test Red"));
    options.m_FrameToUse = red;
    options.m_FrameX = -15;
    options.m_FrameY = -15;
    sprite->SetPosition(float(titleX), float(titleY));
    Playfield()->m_ResumeCountdown = 2.0f;
    pTheGame->Draw();
    EXPECT_EQ(RGBAAt(buffer, titleX, titleY) >> 8, 0xFF0000u);

    // A window over it all.
    auto* window = new CJFrameWindow(pTheGame->GetRootJWindow());
    CRect place(titleX - 20, titleY - 20, titleX + 20, titleY + 20);
    window->SetPos(&place);
    pTheGame->OpenWindow(window, false);
    Playfield()->m_ResumeCountdown = 2.0f;
    pTheGame->Draw();
    EXPECT_NE(RGBAAt(buffer, titleX, titleY) >> 8, 0xFF0000u);
    delete window;
    options.m_FrameToUse = 0;
    Playfield()->GetSimulationData()->m_BallListA.Destroy();
}
