// The rate-set window over the shipped layout: who may rate, the grades kept and saved, the
// player's tags (added from the list or typed, deleted), the tag and also-like searches, leaving
// (the done command, the way back to the catalog) and the window's look.
#include "../frontend/WindowTestSupport.h"

#include "game/catalog/CatalogData.h"
#include "game/catalog/CatalogFilter.h"
#include "game/catalog/CatalogWindow.h"
#include "game/catalog/RateSetWindow.h"
#include "game/core/RoundSet.h"
#include "game/progress/Ratings.h"
#include "gui/JComboBox.h"
#include "gui/JEdit.h"
#include "runtime/File.h"
#include "runtime/MiscMath.h"

namespace {

// The catalog opener is a plain function pointer that cannot carry state, so the count lives at
// file level and is set back before each test.
int s_CatalogOpened = 0;
void CountCatalogOpening() { ++s_CatalogOpened; }

// Prepares a named player, an empty catalog and an empty list of known tags, and replaces the
// opening of the catalog window with a counter. Tests fill in the catalog line and the player's
// record first and open the window afterwards, because they check what it reads from them on
// opening.
class RateSetWindow : public CFrontEndWindowTest {
protected:
    void SetUp() override
    {
        CFrontEndWindowTest::SetUp();
        Player()->m_Name = CJString("Ada");
        // The catalog and the tag list are shared by the whole process, so they are emptied before
        // and after each test; a leftover line or tag would change what the next window offers.
        CCatalog::Instance()->DeleteAllLevelSets();
        CRatingData::GetTagList()->RemoveAll();
        s_CatalogOpened = 0;
        SetCatalogOpener(&CountCatalogOpening);
    }
    void TearDown() override
    {
        // The opener is taken back and the shared data emptied while the base fixture still
        // stands; the base is torn down last.
        SetCatalogOpener(nullptr);
        CCatalog::Instance()->DeleteAllLevelSets();
        CRatingData::GetTagList()->RemoveAll();
        CFrontEndWindowTest::TearDown();
    }

    // Looked up anew on each call instead of being kept, so that it follows the current player,
    // set and statistics store.
    static CPlayerStatsForRoundSet* Record() { return CStats::Instance()->GetCurrentPlayerStats(); }
    static CRatingData* Rating() { return CRatingData::OfSet(Record()); }
    // A line of the catalog (owned by it) for the selected set, published on the server.
    static CCatalogLineFromServer* LineForTheSet(const char* tags = "", const char* alsoLike = "")
    {
        // The name used for the statistics ties the line to the selected set. The ID 500 stays
        // clear of the small IDs the also-like tests use.
        return AddLine(CRoundSet::Active()->GetNameForStats(), 500, tags, alsoLike);
    }
    static CCatalogLineFromServer* AddLine(const CJString& name, unsigned int id, const char* tags = "",
                                           const char* alsoLike = "")
    {
        // The on-server flag is left as the constructor sets it, which the window treats as
        // published; tests that need a purely local line clear it themselves. Once added, the line
        // belongs to the catalog and must not be deleted here.
        auto* line = new CCatalogLineFromServer;
        line->m_Name = name;
        line->m_ID = id;
        line->m_Author = CJString("Ida Quill");
        line->m_Tags = CJString(tags);
        line->m_AlsoLike = CJString(alsoLike);
        line->m_Rounds = 3;
        CCatalog::Instance()->AddLevelSet(line);
        return line;
    }
    // A line the player may rate: on the server, its first level completed.
    static void MakeRatable(const char* tags = "", const char* alsoLike = "")
    {
        // Both conditions are needed: the table in WhoMayRateAndWhatTheGradePopUpsShow shows that
        // a line without a completed level, or the reverse, leaves rating disabled.
        LineForTheSet(tags, alsoLike);
        Record()->m_NumberOfRoundsCompleted = 1;
    }
    // The returned pointer is good only while the window stays open. Tests that close it check
    // Open<CRateSetWindow>() or the stored rating afterwards, not the pointer.
    CRateSetWindow* OpenWindow(bool returnToCatalog = false, CCommand* done = nullptr)
    {
        CJWindow* window = CRateSetWindow::Create(nullptr, returnToCatalog, done);
        m_pScreen->OpenModalWindow(window, eWinPosCentred);
        Step();
        return static_cast<CRateSetWindow*>(window);
    }
    static std::vector<std::string> Titles(const std::vector<CJButton*>& buttons)
    {
        std::vector<std::string> titles;
        for (CJButton* button : buttons)
            titles.push_back(button->GetTitleJ().GetCharPtr());
        return titles;
    }
    static std::vector<std::string> TagTexts(CRateSetWindow* window)
    {
        std::vector<std::string> texts;
        for (CJStatic* text : window->GetTagTexts())
            texts.push_back(text->GetTitleJ().GetCharPtr());
        return texts;
    }
    // Gives the rows as shown, including the prompt in the first row and "Other..." in the last,
    // so expected lists have to name those two as well.
    static std::vector<std::string> Offered(CRateSetWindow* window)
    {
        std::vector<std::string> rows;
        CDynamicList& list = window->GetAddTagList();
        for (unsigned int i = 0; i < list.GetNumItems(); ++i)
            rows.push_back(list.GetJString(i).GetCharPtr());
        return rows;
    }
    // Chooses the row of the add-tag pop-up as the player confirms it.
    static void ChooseToAdd(CRateSetWindow* window, const char* row)
    {
        // A failed ASSERT leaves only this helper, not the test that called it. The pop-up is
        // missing while the custom tag box stands in its place.
        CJPopUpMenu* popUp = window->GetAddTagPopUp();
        ASSERT_NE(popUp, nullptr);
        const unsigned int index = window->GetAddTagList().Find(row);
        ASSERT_NE(index, CVirtualArray::NotFound) << row;
        // Selecting the row and confirming it are two separate notifications; the activation is
        // sent to the window by hand, as the menu would send it.
        popUp->SetCurSel(index, eNotifyParent);
        window->ParentNotify(popUp, eNotifyActivated);
    }
    // Gives null when the player has no filter or one of another type, so a test may check it
    // before reading the search.
    static CCatalogFilter* Filter() { return TemplateSafeCast<CCatalogFilter>(Player()->m_pCatalogFilter); }
};

}  // namespace

namespace {
// The load-order callback is a plain function pointer too, so the names it reports are gathered at
// file level.
std::vector<std::string> s_LoadedDuringPlay;
// A null name is kept as an empty entry, so that read still makes the list non-empty and fails the
// test.
void RecordLoadedDuringPlay(const char* name) { s_LoadedDuringPlay.push_back(name ? name : ""); }
}  // namespace

TEST_F(RateSetWindow, OpenedAsPlayStopsItsLayoutIsNoFileReadDuringPlay)
{
    // Leaving a game through the pause menu opens the window while the round's warning about
    // files read during play is still in place.
    MakeRatable();
    // The data mounted as the program mounts it, with its reads logged.
    const std::string data = m_Folder->Data("");
    // The data path has to be closed before it can be set again with another logging choice. The
    // lambda is used twice: to switch logging on, and to put the ordinary mount back for what
    // follows.
    auto mount = [&data](CFile::CPrintOption print) {
        CFile::CloseDataPath();
        CFile::SetDataPath(data.substr(0, data.size() - 1).c_str(), print, CFile::DontSearchMasterArchives,
                           CFile::DontMountDataFolderZips);
    };
    mount(CFile::PrintToLoadOrderLog);
    s_LoadedDuringPlay.clear();
    // The recorder is in place only around the opening of the window, so neither the mounting
    // before it nor the remounting after it is counted as a read during play.
    CFileBuf::SetLoadOrderLogErrorMessageFunction(&RecordLoadedDuringPlay);
    CRateSetWindow* window = OpenWindow();
    CFileBuf::SetLoadOrderLogErrorMessageFunction(nullptr);
    mount(CFile::DontPrintToLoadOrderLog);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(s_LoadedDuringPlay, std::vector<std::string>{});
}

TEST_F(RateSetWindow, WhoMayRateAndWhatTheGradePopUpsShow)
{
    // Each of the first three cases lacks exactly one condition (a line, its being on the server,
    // a completed level); only the last has all three.
    struct Case {
        const char* name;
        bool line, onServer;
        unsigned int completed;
        bool canRate;
    } cases[] = {
        {"no catalog line", false, true, 1, false},
        {"a line made from the local set", true, false, 1, false},
        {"no level completed yet", true, true, 0, false},
        {"on the server and a level completed", true, true, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The line of the case before would otherwise remain and make "no catalog line" or the
        // local line meaningless.
        CCatalog::Instance()->DeleteAllLevelSets();
        if (c.line)
            LineForTheSet()->m_OnServer = c.onServer;
        Record()->m_NumberOfRoundsCompleted = c.completed;
        CRateSetWindow* window = OpenWindow();
        EXPECT_EQ(window->GetCanRate(), c.canRate);
        for (CJPopUpMenu* popUp : {window->GetOverallPopUp(), window->GetFunPopUp(), window->GetGraphicsPopUp()}) {
            EXPECT_EQ(popUp->IsEnabled(), c.canRate);
            EXPECT_STREQ(popUp->GetCurSelString().GetCharPtr(), c.canRate ? "Select" : "Cannot Rate");
        }
        ASSERT_NE(window->GetAddTagPopUp(), nullptr);
        EXPECT_EQ(window->GetAddTagPopUp()->IsEnabled(), c.canRate);
        // The prompt row changes with the right to rate, but "Other..." stays in the list even
        // when the pop-up is disabled.
        EXPECT_EQ(Offered(window).front(), c.canRate ? "Add Tag" : "Cannot Add Tag");
        EXPECT_EQ(Offered(window).back(), "Other...");
        window->Close();
        Step();
    }
}

TEST_F(RateSetWindow, TheStoredGradesShowAndContinueSavesTheChosenOnesWithTheCompletion)
{
    MakeRatable();
    // Grades are stored as numbers and shown as letters: 12 shows as "B+", 2 as "F", and the
    // graphics grade, never set, as "Select".
    Rating()->SetOverallRating(12);
    Rating()->SetFunRating(2);
    // Starts as already sent, so that finding it false later proves the changed grade cleared it.
    Rating()->m_DidSend = true;
    Record()->m_NumberOfRoundsCompleted = 2;
    int runs = 0;
    CRateSetWindow* window = OpenWindow(false, new CCountingCommand(&runs));
    EXPECT_STREQ(window->GetOverallPopUp()->GetCurSelString().GetCharPtr(), "B+");
    EXPECT_STREQ(window->GetFunPopUp()->GetCurSelString().GetCharPtr(), "F");
    EXPECT_STREQ(window->GetGraphicsPopUp()->GetCurSelString().GetCharPtr(), "Select");

    // Only the graphics grade is changed; row 1 is stored as 15, and the overall grade must still
    // be 12 after saving.
    window->GetGraphicsPopUp()->SetCurSel(1, eNotifyParent);  // "A+"
    ClickOn(window->GetContinueButton());
    Step();
    EXPECT_EQ(Open<CRateSetWindow>(), nullptr);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Rating()->GetOverallRating(), 12);
    EXPECT_EQ(Rating()->GetGraphicsRating(), 15);
    EXPECT_FALSE(Rating()->m_DidSend) << "a changed grade is sent next time";
    const unsigned int levels = CRoundSet::Active()->GetNumRounds();
    // The two completed levels are taken against the set's real number of levels, through the same
    // rounding function, so the check does not depend on how many levels the shipped set has.
    EXPECT_EQ(Rating()->m_PercentComplete, ConvertFractionToPercentWithSpecialRounding(2.0f, float(levels)));
    EXPECT_EQ(s_CatalogOpened, 0) << "opened after a set: the catalog stays closed";

    // Saved to "Stats.dat": a fresh store reads the grade back.
    CStats::ResetInstance();
    EXPECT_EQ(CRatingData::OfSet(CStats::Instance()->GetCurrentPlayerStats())->GetGraphicsRating(), 15);
}

TEST_F(RateSetWindow, LeavingRunsTheCommandOnceAndGoesBackToTheCatalogOnlyWhenAsked)
{
    // The command has to run once on both ways out; only the opening of the catalog depends on the
    // flag given to Create.
    for (bool toCatalog : {false, true}) {
        SCOPED_TRACE(toCatalog ? "back to the catalog" : "after a set");
        s_CatalogOpened = 0;
        int runs = 0;
        CRateSetWindow* window = OpenWindow(toCatalog, new CCountingCommand(&runs));
        Press(kCharEscape);  // "Continue" is the cancel button
        Step();
        EXPECT_EQ(Open<CRateSetWindow>(), nullptr);
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(s_CatalogOpened, toCatalog ? 1 : 0);
        (void)window;
    }
    // Closed any other way, the command is dropped unrun.
    int runs = 0;
    // Close goes around the "Continue" path, which is the one that runs the command.
    CRateSetWindow* window = OpenWindow(false, new CCountingCommand(&runs));
    window->Close();
    Step();
    EXPECT_EQ(runs, 0);
}

// The rating's tags come first, then those of the line that are not there yet, compared without
// regard to case: "space;puzzle" and "PUZZLE;kids" give Space, Puzzle, Kids. The tag texts list
// the rating's own tags only.
TEST_F(RateSetWindow, TagSearchesMergeTheRatingsAndTheLinesTagsOnceEachInTitleCase)
{
    MakeRatable("PUZZLE;kids");
    Rating()->SetTags(CJString("space;puzzle"));
    CRateSetWindow* window = OpenWindow(true);
    EXPECT_EQ(Titles(window->GetTagSearchButtons()), (std::vector<std::string>{"Space", "Puzzle", "Kids"}));
    EXPECT_EQ(TagTexts(window), (std::vector<std::string>{"Space", "Puzzle"}));
    // Left to right on one row.
    const std::vector<CJButton*>& buttons = window->GetTagSearchButtons();
    EXPECT_EQ(buttons[1]->GetPos().left, buttons[0]->GetPos().right + 2);
    EXPECT_EQ(buttons[1]->GetPos().top, buttons[0]->GetPos().top);

    // Button 2 is "Kids", a tag that only the catalog line has, so a search must work for tags the
    // player never gave.
    ClickOn(buttons[2]);
    Step();
    EXPECT_EQ(Open<CRateSetWindow>(), nullptr);
    ASSERT_NE(Filter(), nullptr);
    EXPECT_STREQ(Filter()->m_CategoryTag.GetCharPtr(), "Kids");
    // A tag search fills the category tag and leaves the free text empty, and marks the filter as
    // changed.
    EXPECT_TRUE(Filter()->m_SearchText.IsEmpty());
    EXPECT_TRUE(Filter()->m_FilterChanged);
    EXPECT_EQ(s_CatalogOpened, 1);
}

TEST_F(RateSetWindow, TagSearchButtonsWrapAndStopAtTheBottomOfTheirArea)
{
    // The tags run from Tag100 to Tag139: all different, so none is merged away, and all of one
    // length, so the rows break evenly.
    std::string many;
    for (int i = 0; i < 40; ++i)
        many += (i ? ";Tag" : "Tag") + std::to_string(100 + i);
    MakeRatable(many.c_str());
    CRateSetWindow* window = OpenWindow();
    const std::vector<CJButton*>& buttons = window->GetTagSearchButtons();
    ASSERT_GT(buttons.size(), 2u);
    EXPECT_LT(buttons.size(), 40u) << "the area is full before the tags end";
    int rows = 1;
    // Neighbouring buttons with different tops mark a row break; there the new button must return
    // to the left edge and sit 2 pixels below the row above.
    for (size_t i = 1; i < buttons.size(); ++i)
        if (buttons[i]->GetPos().top != buttons[i - 1]->GetPos().top) {
            ++rows;
            EXPECT_EQ(buttons[i]->GetPos().left, buttons.front()->GetPos().left) << "a new row starts at the marker";
            EXPECT_EQ(buttons[i]->GetPos().top, buttons[i - 1]->GetPos().bottom + 2);
        }
    EXPECT_EQ(rows, 2) << "the shipped area holds two rows";
}

TEST_F(RateSetWindow, TheAddListOffersKnownAndOwnTagsTheSetLacksAndAddingOneShowsIt)
{
    MakeRatable();
    // Of the known tags, "space" is left out because the set already has it in another case, and
    // "Not on Server" is never offered. "Arcade" remains.
    CDynamicList* master = CRatingData::GetTagList();
    master->Add("space");
    master->Add("Not on Server");
    // Tags given to other sets count as the player's own and are offered along with the known
    // ones, sorted in between the prompt and "Other...".
    master->Add("Arcade");
    // The player's tag on another set.
    CRatingData::OfSet(Player()->GetStatsForRoundSet(SetOf(1)))->SetTags(CJString("retro;kids"));
    Rating()->SetTags(CJString("Space"));
    CRateSetWindow* window = OpenWindow();
    EXPECT_EQ(Offered(window), (std::vector<std::string>{"Add Tag", "Arcade", "Kids", "Retro", "Other..."}));

    // The new tag goes to the end of the stored text, and the tag texts, the search buttons and
    // the offered rows must all follow within the same window.
    ChooseToAdd(window, "Retro");
    Step();
    EXPECT_STREQ(Rating()->GetTags().GetCharPtr(), "Space;Retro");
    EXPECT_EQ(TagTexts(window), (std::vector<std::string>{"Space", "Retro"}));
    EXPECT_EQ(Titles(window->GetTagSearchButtons()), (std::vector<std::string>{"Space", "Retro"}));
    EXPECT_EQ(Offered(window), (std::vector<std::string>{"Add Tag", "Arcade", "Kids", "Other..."}));
}

TEST_F(RateSetWindow, TheCustomTagRefusesTheSeparatorsAndIsStoredInTitleCase)
{
    MakeRatable();
    CRateSetWindow* window = OpenWindow();
    ChooseToAdd(window, "Other...");
    Step();
    CJEdit* edit = window->GetCustomTagEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(window->GetAddTagPopUp(), nullptr) << "the box stands in the pop-up's place";
    // The comma, the colon and the semicolon are dropped as they are typed. The semicolon
    // separates tags in the stored text, so one let through would split a tag in two: "deep,
    // space:one;x" leaves "deep spaceonex".
    TypeText("deep, space:one;x");
    EXPECT_STREQ(edit->GetTitleJ().GetCharPtr(), "deep spaceonex");
    Press(kCharEnter);  // the "AddTag" button's hot key
    Step();
    EXPECT_STREQ(Rating()->GetTags().GetCharPtr(), "Deep Spaceonex");
    EXPECT_EQ(TagTexts(window), (std::vector<std::string>{"Deep Spaceonex"}));
    EXPECT_EQ(window->GetCustomTagEdit(), nullptr);
    EXPECT_NE(CRatingData::GetTagList()->Find("Deep Spaceonex"), CVirtualArray::NotFound)
        << "a new tag joins the known ones";

    // Esc discards a box being typed in; nothing is added.
    ChooseToAdd(window, "Other...");
    Step();
    TypeText("gone");
    Press(kCharEscape);
    Step();
    EXPECT_EQ(window->GetCustomTagEdit(), nullptr);
    EXPECT_NE(window->GetAddTagPopUp(), nullptr);
    EXPECT_STREQ(Rating()->GetTags().GetCharPtr(), "Deep Spaceonex");
    EXPECT_NE(Open<CRateSetWindow>(), nullptr) << "Esc closed only the box";

    // Text left in the box when the window continues is added too, to the saved rating.
    ChooseToAdd(window, "Other...");
    Step();
    TypeText("late entry");
    // Continues with the box still open and no Enter pressed, so the pending text must be added
    // before the rating is saved. The result is read from the rating, as the window is on its way
    // out.
    window->DoContinue();
    Step();
    EXPECT_STREQ(Rating()->GetTags().GetCharPtr(), "Deep Spaceonex;Late Entry");
}

TEST_F(RateSetWindow, StarTagsAreOfferedAndTypedOnlyWhenTheServerAllowsThem)
{
    // Goes through both permissions with a star tag among the known tags, checking the list of
    // offered tags and the typing separately, since both have to respect the flag.
    for (bool allowed : {false, true}) {
        SCOPED_TRACE(allowed ? "allowed" : "not allowed");
        CCatalog::Instance()->DeleteAllLevelSets();
        MakeRatable();
        CRatingData::GetTagList()->Add("*Featured");
        // The permission is kept with the statistics, in the stored server reply, and is set
        // before the window opens and builds its list.
        CCatalogWebResponse::URLDirectory(CStats::Instance())->m_CanApplyStarTags = allowed;
        CRateSetWindow* window = OpenWindow();
        const std::vector<std::string> offered = Offered(window);
        EXPECT_EQ(std::find(offered.begin(), offered.end(), "*featured") != offered.end(), allowed)
            << "title case leaves the letter after the star small";
        ChooseToAdd(window, "Other...");
        Step();
        ASSERT_NE(window->GetCustomTagEdit(), nullptr);
        TypeText("*a*");
        // Without the permission the stars are dropped while typing, as the separators are: "*a*"
        // leaves "a".
        EXPECT_STREQ(window->GetCustomTagEdit()->GetTitleJ().GetCharPtr(), allowed ? "*a*" : "a");
        window->Close();
        Step();
    }
}

TEST_F(RateSetWindow, DeletingTheSecondOfThreeTagsKeepsTheOthersInOrder)
{
    MakeRatable();
    Rating()->SetTags(CJString("Alpha;Beta;Gamma"));
    CRateSetWindow* window = OpenWindow();
    ASSERT_EQ(TagTexts(window), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    // Each tag's delete button stands just right of its text.
    CJWindow* betaDelete = nullptr;
    // The delete buttons have no accessor, so Beta's is found by position: a button on the same
    // line as the second text whose left edge overlaps that text's right edge by 2 pixels.
    for (CJWindow* child = window->GetFirstChild(); child; child = child->GetNext())
        if (dynamic_cast<CJButton*>(child) && child->GetPos().top == window->GetTagTexts()[1]->GetPos().top &&
            child->GetPos().left == window->GetTagTexts()[1]->GetPos().right - 2)
            betaDelete = child;
    ASSERT_NE(betaDelete, nullptr);
    ClickOn(betaDelete);
    Step();
    EXPECT_STREQ(Rating()->GetTags().GetCharPtr(), "Alpha;Gamma");
    EXPECT_EQ(TagTexts(window), (std::vector<std::string>{"Alpha", "Gamma"}));

    // An index past the tags removes nothing.
    window->DoDeleteMyTag(5);
    Step();
    EXPECT_STREQ(Rating()->GetTags().GetCharPtr(), "Alpha;Gamma");
}

TEST_F(RateSetWindow, AlsoLikeGivesAtMostEightButtonsForTheIdsTheCatalogHoldsAndSearchesForThem)
{
    // Ten IDs; the third names no line, the ninth and tenth are past the eight considered.
    MakeRatable("", "11;12;99;14;15;16;17;18;19;20");
    // Lines exist for 19 and 20 as well, so their absence from the buttons can only come from the
    // limit of eight. ID 99 gets no line and still uses up one of the eight, which leaves seven
    // buttons.
    for (unsigned int id : {11u, 12u, 14u, 15u, 16u, 17u, 18u, 19u, 20u})
        AddLine(CJString(("Set " + std::to_string(id)).c_str()), id);
    CRateSetWindow* window = OpenWindow();
    const std::vector<CJButton*>& buttons = window->GetAlsoLikeButtons();
    EXPECT_EQ(Titles(buttons),
              (std::vector<std::string>{"Set 11", "Set 12", "Set 14", "Set 15", "Set 16", "Set 17", "Set 18"}));
    for (size_t i = 1; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->GetPos().left, buttons[0]->GetPos().left);
        EXPECT_EQ(buttons[i]->GetPos().top, buttons[i - 1]->GetPos().bottom + 2);
    }

    // The search names the set being rated, not the one clicked; the clicked set, "Set 12", only
    // becomes the row to highlight.
    ClickOn(buttons[1]);
    Step();
    EXPECT_EQ(Open<CRateSetWindow>(), nullptr);
    const std::string expected = std::string("Like:") + CRoundSet::Active()->GetNameForStats().GetCharPtr();
    EXPECT_EQ(Filter()->m_SearchText.GetCharPtr(), expected);
    EXPECT_STREQ(Filter()->m_HighlightName.GetCharPtr(), "Set 12");
}

TEST_F(RateSetWindow, AlsoLikeSkipsEntriesThatAreNoIdAsTheCatalogsSearchDoes)
{
    // A player's own set is a line without a server number (0); an entry that is no number must
    // not read as that 0, nor as the number it begins with.
    MakeRatable("", "abc;;12x;+12; 13 ;-1;12");
    // This line has the ID 0, so an entry wrongly read as 0 would show up as a "My Own Set"
    // button.
    CCatalogLineFromServer* own = AddLine(CJString("My Own Set"), 0);
    own->m_OnServer = false;
    AddLine(CJString("Set 12"), 12);
    AddLine(CJString("Set 13"), 13);
    CRateSetWindow* window = OpenWindow();
    EXPECT_EQ(Titles(window->GetAlsoLikeButtons()), (std::vector<std::string>{"Set 13", "Set 12"}));
}

TEST_F(RateSetWindow, WithoutACatalogLineTheAuthorIsTheSetsAndThereIsNothingAlike)
{
    // No catalog line is made here, so the author can only come from the set itself.
    CRoundSet::Active()->m_Author.GetEnglishString() = CJString("Orla Vance");
    CRoundSet::Active()->m_Author.EnglishChanged_FixLocal();
    CRateSetWindow* window = OpenWindow();
    EXPECT_TRUE(window->GetAlsoLikeButtons().empty());
    window->DoAlsoLikeSearch(CJString("Anything"));
    EXPECT_NE(Open<CRateSetWindow>(), nullptr) << "nothing to search for: the window stays";
    ASSERT_NE(window->GetAuthorButton(), nullptr);
    EXPECT_STREQ(window->GetAuthorButton()->GetTitleJ().GetCharPtr(), "By Orla Vance");
    ClickOn(window->GetAuthorButton());
    Step();
    EXPECT_EQ(Open<CRateSetWindow>(), nullptr);
    // "By " belongs to the button's title alone; the search is built from the bare name behind
    // "Author:".
    EXPECT_STREQ(Filter()->m_SearchText.GetCharPtr(), "Author:Orla Vance");
}

TEST_F(RateSetWindow, LooksAsDrawn)
{
    // The line and the rating share "Puzzle" and each have one tag of their own, so the picture
    // covers merged tags, the player's tags and two also-like buttons at once.
    MakeRatable("Puzzle;Space", "11;12");
    AddLine(CJString("Nebula Drift"), 11);
    AddLine(CJString("Comet Lanes"), 12);
    Rating()->SetTags(CJString("Puzzle;Retro"));
    Rating()->SetOverallRating(14);
    // The last game's figures are fixed so that the picture comes out the same on each run; 754
    // seconds are 12 minutes 34 seconds. They have to be set before the window opens.
    Record()->m_LastGamePlayed.m_PointsScored = 12500;
    Record()->m_LastGamePlayed.m_SecondsPlayed = 754.0f;
    OpenWindow();
    ExpectScreenMatches("rate-set-window");
}
