// The quest select window: the order of the quests, the catalog's quest, the second quest's
// lock, changing the player and the keys.
#include "FakeCatalogWindows.h"
#include "WindowTestSupport.h"
#include "game/frontend/FrontEndPictures.h"
#include "game/frontend/PlanetSelect.h"
#include "game/frontend/PlayerWindows.h"
#include "game/frontend/QuestSelect.h"
#include "gui/JListBox.h"
#include "image/SequenceList.h"
#include "layout/FrameOverlay.h"
#include "runtime/Config.h"

namespace {

// Fixture for the quest select window. Its helpers add quests to the global quest array, open the
// window on the test screen and read the button titles back, so a test can compare the whole list
// in one check.
class QuestSelect : public CFrontEndWindowTest {
protected:
    void TearDown() override
    {
        // The catalog test writes an address into the global ConfigFile, which outlives the
        // fixture. It is overwritten here because a leftover address would add the catalog's entry
        // to the list and shift the button counts that other tests rely on.
        ConfigFile.WriteString("Catalog URL", CJString(""));
        CFrontEndWindowTest::TearDown();
    }
    // A quest with that name, display name, rank and planet count, added to "Quests".
    static CQuest* AddQuest(const char* name, const char* display, int rank, unsigned int planets)
    {
        auto* quest = new CQuest;
        // The defaults go in before any field is set, since resetting later would wipe the display
        // name, rank and planets.
        quest->ResetToDefault();
        quest->m_DisplayName.GetEnglishString() = CJString(display);
        quest->m_DisplayName.EnglishChanged_FixLocal();
        quest->m_SortRank = rank;
        // With planets at 0 the quest stays empty, and the window takes such a quest for the
        // catalog's entry. Ordinary quests therefore need at least 1.
        for (unsigned int i = 0; i < planets; ++i) {
            auto* planet = new CPlanetInfo;
            planet->ResetToDefault();
            AppendToItemArray(quest, &CQuest::m_NumPlanets, &CQuest::m_Planets, planet);
        }
        CQuestArray::Instance().AddObjectToList(quest, CJString(name));
        return quest;
    }
    CQuestSelectWindow* OpenQuests()
    {
        auto* window = new CQuestSelectWindow(nullptr);
        m_pScreen->OpenModalWindow(window, eWinPosCentred);
        return window;
    }
    static std::vector<std::string> Titles(CQuestSelectWindow* window)
    {
        // Titles are taken from the buttons rather than from the quest array, so their order is
        // the one the window built.
        std::vector<std::string> titles;
        for (CJButton* button : window->GetQuestButtons())
            titles.push_back(button->GetTitleJ().GetCharPtr());
        return titles;
    }
    // Every level of every planet of the standard quest completed by the current player, with
    // all its rings when asked.
    void FinishStandardQuest(bool allRings)
    {
        // Works on whichever player is current, so the intended player must be selected before the
        // call.
        CQuest* quest = StandardQuest();
        for (unsigned int i = 0; i < quest->GetNumPlanets(); ++i) {
            const unsigned int set = quest->GetPlanet(i)->m_RoundSetIndex;
            CPlayerStatsForRoundSet* record = Player()->GetStatsForRoundSet(set);
            const unsigned int levels = LevelsIn(set);
            // One call with the last zero-based index stands for the whole set: a set of 3 levels
            // passes 2. The subtraction is unsigned, so a set must hold at least one level.
            record->SetRoundWasCompleted(levels - 1);
            // The flag sits in the loop condition, so without it no ring is recorded. Rounds count
            // from 0 but rings from 1 to 5.
            for (unsigned int round = 0; allRings && round < levels; ++round)
                for (unsigned int ring = 1; ring <= 5; ++ring)
                    record->SetWasCoinFound(round, ring, true, 0);
        }
    }
};

}  // namespace

TEST_F(QuestSelect, QuestsOfEqualRankAreListedByNameWithoutRegardToCase)
{
    // Rank decides before the name does: "Zulu" leads with -3 and "Aardvark" ends the list with 5,
    // while "Amber Reach" and "zephyr" share rank 0 with the standard quest and are placed around
    // it by name.
    AddQuest("Zed", "zephyr", 0, 1);
    AddQuest("Amber", "Amber Reach", 0, 1);
    AddQuest("Late", "Aardvark", 5, 1);
    AddQuest("Early", "Zulu", -3, 1);
    CQuestSelectWindow* window = OpenQuests();
    // The shipped quests: the standard one at rank 0, "Radezaz 2" at 1.
    const std::vector<std::string> expected = {"Zulu",   "Amber Reach", "Orbalith Quenzara",
                                               "zephyr", "Radezaz 2",   "Aardvark"};
    EXPECT_EQ(Titles(window), expected);
    // Buttons stack a fifth of their height apart, from the layout's "Quest" item.
    const std::vector<CJButton*>& buttons = window->GetQuestButtons();
    const int height = buttons[0]->GetHeight();
    // The gap uses integer division: a button 52 high puts the next one 52 + 10 = 62 lower.
    EXPECT_EQ(buttons[1]->GetPos().top - buttons[0]->GetPos().top, height + height / 5);
    EXPECT_EQ(m_Services->Count("ShowLoadingScreen"), 1u);
    EXPECT_EQ(m_Services->Count("HideLoadingScreen"), 1u);
}

TEST_F(QuestSelect, AQuestWithoutPlanetsStandsForTheCatalogAndNeedsItsAddress)
{
    // The shipped data hold one, ranked after their two quests.
    EXPECT_EQ(Titles(OpenQuests()), (std::vector<std::string>{"Orbalith Quenzara", "Radezaz 2"}))
        << "hidden while the catalog has no address";
    // The list is built when the window opens, so the window is closed and opened again once the
    // address is set.
    Open<CQuestSelectWindow>()->Close();
    ASSERT_TRUE(ConfigFile.WriteString("Catalog URL", CJString("http://127.0.0.1/catalog")));
    CQuestSelectWindow* window = OpenQuests();
    ASSERT_EQ(Titles(window).size(), 3u);
    EXPECT_EQ(Titles(window)[2], "More Levels Online");
    // Choosing it opens the catalog window in this window's place.
    CFakeCatalogWindows catalog;
    // A button's position is not its quest's index. GetButtonQuests runs parallel to the buttons
    // and gives, for position 2, the index into the quest array that selecting expects.
    const unsigned int chosen = window->GetButtonQuests()[2];
    window->DoSelectQuestAndBegin(chosen);
    Step();
    EXPECT_EQ(catalog.m_Calls, std::vector<std::string>{"Catalog"});
    ASSERT_NE(catalog.CatalogWindow(), nullptr);
    EXPECT_EQ(Open<CMenuWindow>(), catalog.CatalogWindow());
    EXPECT_EQ(CInfo::GetSelectedQuestIndex(), chosen);
}

TEST_F(QuestSelect, TheSecondQuestIsLockedUntilTheStandardQuestIsFinished)
{
    CQuestSelectWindow* window = OpenQuests();
    ASSERT_EQ(window->GetQuestButtons().size(), 2u);
    CJButton* second = window->GetQuestButtons()[1];
    EXPECT_TRUE(ShowsPicture(second, "Locked Checkpoint"));
    // A locked quest's button still takes the click, but it answers with a message box instead of
    // opening the planet select.
    ClickOn(second);
    CJMessageBox* box = OpenMessageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->GetTitleJ().GetCharPtr(), "Quest Locked");
    EXPECT_EQ(MessageText(box),
              "You need to complete the Orbalith Quenzara Quest before you can play Zorudur 2: Uvo "
              "Zuvur Oziderur.");
    EXPECT_EQ(Open<CQuestSelectWindow>(), window) << "the window stays";
    EXPECT_EQ(Open<CPlanetSelectWindow>(), nullptr);
    // The box lies over the quest window and has to go before the next click can reach a quest
    // button.
    box->Close();

    // The standard quest opens the planet select in place of this window.
    ClickOn(window->GetQuestButtons()[0]);
    EXPECT_NE(Open<CPlanetSelectWindow>(), nullptr);
    EXPECT_EQ(Open<CQuestSelectWindow>(), nullptr);
    Open<CPlanetSelectWindow>()->Close();
    // The same object returns, so the window was only put aside while the planet select was open,
    // not destroyed and rebuilt.
    EXPECT_EQ(Open<CQuestSelectWindow>(), window) << "back again";
}

TEST_F(QuestSelect, ChangingThePlayerRebuildsTheListWithTheNewPlayersMarks)
{
    Player()->m_Name = CJString("Ada");
    CPlayerStats* second = CPlayerStats::CreateDefaultProfile();
    second->m_Name = CJString("Bo");
    CStats::Instance()->AddPlayer(second);  // current now
    // Runs while Bo is current, so the completed levels and rings go to Bo's records and Ada's
    // stay empty.
    FinishStandardQuest(true);
    // The selected quest is kept per player, which is why the focus is expected to move when the
    // player changes.
    second->m_QuestSelected = CQuestArray::Instance().Find("Radezaz 2");
    CStats::Instance()->SelectCurrentPlayer(1);  // Ada
    ASSERT_STREQ(Player()->m_Name.GetCharPtr(), "Ada");

    CQuestSelectWindow* window = OpenQuests();
    EXPECT_FALSE(ShowsPicture(window->GetQuestButtons()[0], "Planet Complete"));
    EXPECT_FALSE(ShowsPicture(window->GetQuestButtons()[0], "Coin"));
    EXPECT_EQ(window->GetFirstChild(), window->GetQuestButtons()[0]) << "Ada's selected quest has the focus";

    ClickOn(window->GetChangePlayerButton());
    CPlayerSelectWindow* select = Open<CPlayerSelectWindow>();
    ASSERT_NE(select, nullptr);
    // The list box has one row ahead of the profiles, so profile 0 sits at row 1. The parent is
    // not notified, which leaves the click on the select button as the only thing that changes the
    // player.
    select->GetListBox()->SetCurSel(0 + 1, eDoNotNotifyParent);  // Bo is profile 0
    ClickOn(select->GetSelectButton());
    EXPECT_EQ(Open<CPlayerSelectWindow>(), nullptr);
    ASSERT_STREQ(Player()->m_Name.GetCharPtr(), "Bo");
    // The buttons are fetched again because the rebuild replaces the list; button pointers taken
    // before the change must not be reused.
    ASSERT_EQ(window->GetQuestButtons().size(), 2u);
    EXPECT_TRUE(ShowsPicture(window->GetQuestButtons()[0], "Planet Complete"));
    EXPECT_TRUE(ShowsPicture(window->GetQuestButtons()[0], "Coin"));
    EXPECT_FALSE(ShowsPicture(window->GetQuestButtons()[1], "Locked Checkpoint")) << "Bo finished the standard quest";
    EXPECT_EQ(window->GetFirstChild(), window->GetQuestButtons()[1]) << "Bo's selected quest has the focus";
}

TEST_F(QuestSelect, EscapeActsAsBack)
{
    OpenQuests();
    Press(kCharEscape);
    EXPECT_EQ(Open<CQuestSelectWindow>(), nullptr);
}

TEST_F(QuestSelect, GoldenImage)
{
    AddQuest("Radezaz 2", "Radezaz 2", 1, 2);
    // The name and points are fixed so that the player's details drawn on the window match the
    // stored picture on each run.
    Player()->m_Name = CJString("Ada");
    Player()->m_ExperiencePoints = 30;
    OpenQuests();
    // A fixed mouse position keeps hover effects from varying the picture, and the step after it
    // lets the window take in the move before the comparison.
    MoveMouse(10, 10);
    Step();
    ExpectScreenMatches("quest-select");
}
