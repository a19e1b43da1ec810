// The planet select window: locked, revealed and finished planets with their animations, what
// choosing a planet opens, the layout's substitutions and the environment item.
#include "WindowTestSupport.h"
#include "game/core/Backgrounds.h"
#include "game/core/GameType.h"
#include "game/core/Playfield.h"
#include "game/frontend/FrontEndPictures.h"
#include "game/frontend/PlanetSelect.h"
#include "game/frontend/StartGameWindow.h"
#include "game/progress/UILayout.h"
#include "image/SequenceList.h"
#include "layout/TextSubstitution.h"

namespace {

// Each test first writes progress into the standard quest's planets and the player's records, then
// opens the window and steps, clicks or fills in text to see what it made of them. The window
// stores its own marks, such as "revealed" and "check marked", in the same records, so several
// tests close it and open a second one to see what a later visit shows. State that decides how the
// buttons look is therefore set before OpenPlanets.
class PlanetSelect : public CFrontEndWindowTest {
protected:
    void SetUp() override
    {
        CFrontEndWindowTest::SetUp();
        Player()->m_Name = CJString("Ada");
    }
    CPlanetSelectWindow* OpenPlanets()
    {
        // The pointer returned is for looking and clicking only: the tests end the window with
        // Close and do not use the old pointer afterwards.
        auto* window = new CPlanetSelectWindow(nullptr);
        m_pScreen->OpenModalWindow(window, eWinPosCentred);
        return window;
    }
    // This is the quest's own planet, not a copy, so a test can change unlock rules, backgrounds
    // or the round set through it.
    static CPlanetInfo* Planet(unsigned int i) { return StandardQuest()->GetPlanet(i); }
    static CPlayerStatsForRoundSet* Record(unsigned int i)
    {
        // The record is found through the planet's round set index on every call. A test that
        // gives the planet another set gets that set's record from the next call on.
        return Player()->GetStatsForRoundSet(Planet(i)->m_RoundSetIndex);
    }
    // The picture a button shows at the back (its planet or the padlock).
    static unsigned int Shown(CJWindow* button)
    {
        // A button without pictures gives 0, because back() must not be called on an empty vector.
        const std::vector<unsigned int> pictures = PicturesOn(button);
        return pictures.empty() ? 0 : pictures.back();
    }
    void Run(float seconds)
    {
        // Sixty steps make a second, and adding 0.5 rounds to the nearest whole step: 3.0 seconds
        // become int(180.5) = 180 steps.
        for (int i = 0; i < int(seconds * 60.0f + 0.5f); ++i)
            Step();
    }
    static std::string Substituted(CPlanetSelectWindow* window, const char* text)
    {
        // A new list is filled on every call, so a test can change a record and read the new text
        // without opening the window again.
        CTextSubstitutionList substitutions;
        window->FillTextSubstitutions(&substitutions);
        return substitutions.ApplyToString(CJString(text)).GetCharPtr();
    }
};

}  // namespace

// Planet 1 is open from the start here but still wears the padlock on the first visit. That visit
// sets its revealed flag, and the second visit shows its picture.
TEST_F(PlanetSelect, AFirstVisitShowsLaterPlanetsLockedButPlayableAndTheNextVisitShowsThem)
{
    // With 0 finished planets needed, planet 1 opens for a new player. Planet 2 keeps its own
    // requirement and shows the contrast.
    Planet(1)->m_UnlockAfterCompleting = 0;
    CPlanetSelectWindow* window = OpenPlanets();
    const std::vector<CJButton*>& buttons = window->GetPlanetButtons();
    ASSERT_EQ(buttons.size(), 12u);
    EXPECT_EQ(Shown(buttons[0]), Planet(0)->m_SmallPlanetImage);
    EXPECT_TRUE(ShowsPicture(buttons[1], "Locked Checkpoint"));
    EXPECT_NE(buttons[1]->GetCommand(), nullptr) << "it can be chosen";
    EXPECT_TRUE(Record(1)->m_HasBeenRevealed);
    EXPECT_TRUE(ShowsPicture(buttons[2], "Locked Checkpoint"));
    EXPECT_EQ(buttons[2]->GetCommand(), nullptr) << "it opens after two finished planets";
    EXPECT_FALSE(Record(2)->m_HasBeenRevealed);
    // The row is centred on the layout's "Planet" x with gaps of a fifth of a button.
    const int w = buttons[0]->GetWidth();
    // The division drops the remainder: a button 52 wide would give a step of 52 + 10 = 62.
    EXPECT_EQ(buttons[1]->GetPos().left - buttons[0]->GetPos().left, w + w / 5);
    EXPECT_EQ(buttons[11]->GetPos().left - buttons[10]->GetPos().left, w + w / 5);
    // The midpoint is taken between the outer edges of the first and last buttons. Halving whole
    // numbers leaves one pixel of slack, since sums of 734 and 735 both give 367.
    EXPECT_EQ((buttons[0]->GetPos().left + buttons[11]->GetPos().right) / 2, 367);
    // The wait gives a delayed animation time to start, so that finding no effects means
    // something.
    Run(3.0f);
    EXPECT_EQ(EffectsIn(window), 0u) << "no planet was newly finished: no animation";
    EXPECT_TRUE(window->GetBackButton()->IsEnabled());
    window->Close();

    window = OpenPlanets();
    EXPECT_EQ(Shown(window->GetPlanetButtons()[1]), Planet(1)->m_SmallPlanetImage);
    EXPECT_TRUE(ShowsPicture(window->GetPlanetButtons()[2], "Locked Checkpoint"));
    EXPECT_FALSE(window->GetUnlockPending());
}

// The steps follow in a fixed order: padlock and no mark at opening, the check mark after its
// delay, then the reveal after the second delay. The back button stays disabled until both are
// done, so the player cannot leave halfway.
TEST_F(PlanetSelect, AFinishedPlanetGetsItsCheckMarkAfterTheDelayThenThePlanetsItOpenedAreRevealed)
{
    // The planet counts as finished when the completed rounds reach the number of levels in its
    // set. Its check-marked flag is still unset, which is why the mark is due.
    Record(0)->m_NumberOfRoundsCompleted = LevelsIn(SetOf(0));
    CInfo::SetSelectedRoundsetIndex(Planet(0)->m_RoundSetIndex);
    // Both delays come from the layout, so the test keeps its timing when the layout's values
    // change.
    const float checkDelay = CUILayout::Instance().m_PlanetCheckMarkDelay;
    const float unlockDelay = CUILayout::Instance().m_PlanetUnlockDelay;
    CPlanetSelectWindow* window = OpenPlanets();
    CJButton* first = window->GetPlanetButtons()[0];
    EXPECT_EQ(window->GetCheckMarkButton(), first);
    EXPECT_FALSE(ShowsPicture(first, "Planet Complete")) << "the mark waits";
    EXPECT_TRUE(ShowsPicture(window->GetPlanetButtons()[1], "Locked Checkpoint")) << "shown locked until revealed";
    EXPECT_NE(window->GetStatsButton(), nullptr) << "the selected planet is finished";
    Step();
    EXPECT_FALSE(window->GetBackButton()->IsEnabled()) << "the mark cannot be cut short";
    // Escape must not get round the disabled back button: the same window has to be open
    // afterwards.
    Press(kCharEscape);
    EXPECT_EQ(Open<CPlanetSelectWindow>(), window);

    Run(checkDelay);
    EXPECT_TRUE(ShowsPicture(first, "Planet Complete"));
    EXPECT_FALSE(window->GetBackButton()->IsEnabled()) << "the unlock follows";
    Run(unlockDelay);
    // The buttons are fetched again instead of using "first", so the checks hold even if the
    // reveal has replaced them. The size is asserted because the next lines index into the list.
    ASSERT_EQ(window->GetPlanetButtons().size(), 12u);
    EXPECT_EQ(Shown(window->GetPlanetButtons()[1]), Planet(1)->m_SmallPlanetImage);
    EXPECT_TRUE(ShowsPicture(window->GetPlanetButtons()[2], "Locked Checkpoint")) << "one finished planet opens one";
    EXPECT_TRUE(ShowsPicture(window->GetPlanetButtons()[0], "Planet Complete")) << "marked once and for all";
    EXPECT_EQ(EffectsIn(window), 1u) << "the unlock effect over the revealed planet";
    EXPECT_TRUE(window->GetBackButton()->IsEnabled());
    // This flag is kept in the player's record, beyond the life of the window, and the visit below
    // finds no mark left to play.
    EXPECT_TRUE(Record(0)->m_HasBeenCheckMarked);
    window->Close();

    // Neither animation plays again for this player.
    window = OpenPlanets();
    EXPECT_EQ(window->GetCheckMarkButton(), nullptr);
    EXPECT_FALSE(window->GetUnlockPending());
}

// The planet's index is measured against the quest's count. Planet 1 is outside a count of 1 and
// inside a count of 2, where it gets a command and its own picture instead of the padlock.
TEST_F(PlanetSelect, ALockedPlanetIsPlayableOnlyWithinTheQuestsPlayableLockedPlanets)
{
    CGameTypeArray* types = CGameTypeArray::Instance();
    Player()->m_LastSelectedGameType = types->Find("Competitive");
    // The game type must allow locked planets at all. It does so in both passes, so only the
    // quest's count makes the difference.
    types->GetObject(Player()->m_LastSelectedGameType)->m_AllowedToPlayLockedLevelsAndEarlyPlanets = true;
    for (unsigned int playable : {1u, 2u}) {
        StandardQuest()->m_NumberOfPlayableLockedPlanets = playable;
        CPlanetSelectWindow* window = OpenPlanets();
        CJButton* locked = window->GetPlanetButtons()[1];
        EXPECT_EQ(locked->GetCommand() != nullptr, playable == 2) << playable;
        EXPECT_EQ(Shown(locked),
                  playable == 2 ? Planet(1)->m_SmallPlanetImage : DefaultSequenceList.Find("Locked Checkpoint"));
        window->Close();
    }
}

// The same click has three outcomes, depending on the state: a suspended game brings the resume
// menu, no suspended game brings the level select, and a quest with a single set just closes the
// window.
TEST_F(PlanetSelect, ChoosingAPlanetOpensTheResumeMenuOrTheLevelSelectOrClosesWithOneSet)
{
    CPlanetSelectWindow* window = OpenPlanets();
    // The first planet, the only one open, lies inside the page, where a click reaches it.
    ASSERT_GE(window->GetPlanetButtons()[0]->GetPos().left, 0);
    Record(0)->m_pSuspendedGame = new CSuspendedGameStats;
    ClickOn(window->GetPlanetButtons()[0]);
    CResumeGameMenu* resume = Open<CResumeGameMenu>();
    ASSERT_NE(resume, nullptr);
    EXPECT_NE(MessageText(resume).find("The selected level set has"), std::string::npos);
    // The planet's set is already selected while the resume menu is still waiting for an answer.
    EXPECT_EQ(CInfo::GetSelectedRoundsetIndex(), Planet(0)->m_RoundSetIndex);
    resume->Close();
    ASSERT_EQ(Open<CPlanetSelectWindow>(), window);

    // The pointer is cleared as well as freed, because a suspended game in the record would lead
    // the next click to the resume menu again.
    delete Record(0)->m_pSuspendedGame;
    Record(0)->m_pSuspendedGame = nullptr;
    ClickOn(window->GetPlanetButtons()[0]);
    CNewGameMenu* levels = Open<CNewGameMenu>();
    ASSERT_NE(levels, nullptr);
    levels->Close();
    window->Close();

    // With one set left there is nothing more to pick, so neither the planet window nor a level
    // select may be open after the click.
    KeepOnlyTheFirstSet();
    window = OpenPlanets();
    ClickOn(window->GetPlanetButtons()[0]);
    EXPECT_EQ(Open<CPlanetSelectWindow>(), nullptr);
    EXPECT_EQ(Open<CNewGameMenu>(), nullptr);
}

TEST_F(PlanetSelect, TheLayoutsNumbersForTheSelectedPlanet)
{
    CInfo::SetSelectedRoundsetIndex(Planet(0)->m_RoundSetIndex);
    CPlanetSelectWindow* window = OpenPlanets();
    ASSERT_EQ(window->GetSelectedPlanet(), 0u);
    // The starting lives depend on the difficulty, so the number is asked for instead of written
    // here.
    const unsigned int lives = CPlayfield::GetDefaultStartingNumLivesLeft(CInfo::GetLevelOfDifficulty());
    CStats::Instance()->GetCurrentPlayerQuestStats()->m_NumLivesLeft = lives;
    // The outer brackets are plain text, there to make an empty substitution visible as "[]".
    EXPECT_EQ(Substituted(window, "[%s[NumLivesLeft]]"), "[]") << "nothing beyond the starting lives";
    CStats::Instance()->GetCurrentPlayerQuestStats()->m_NumLivesLeft = 1234;
    EXPECT_EQ(Substituted(window, "%s[NumLivesLeft]"), "1,234");

    Record(0)->m_NumberOfRoundsCompleted = 2;
    Record(0)->m_CareerBest.m_PointsScored = 5000;
    Record(1)->m_LastGamePlayed.m_PointsScored = 700;
    // Rounds count from 0 and rings from 1, so these are two rings of the first level and one of
    // the second.
    Record(0)->SetWasCoinFound(0, 1, true, 0);
    Record(0)->SetWasCoinFound(0, 2, true, 0);
    Record(0)->SetWasCoinFound(1, 1, true, 0);
    EXPECT_EQ(Substituted(window, "%d[LevelsPlayed] of %d[TotalLevels] %s[PercentPlayed]%"), "2 of 10 20%");
    // The tournament score adds up planets: 5,000 from the first one's career best and 700 from
    // the second one's last game make 5,700.
    EXPECT_EQ(Substituted(window, "%S[TournamentScore] %S[BestScore] %S[ShowBestScore]"), "5,700 5,000 0");
    // Three of the 50 rings of Vessa Shallows' ten levels.
    EXPECT_EQ(Substituted(window, "%s[PercentGoldRingsFound]"), "6");
    EXPECT_EQ(Substituted(window, "%s[PlanetName] %s[PlanetDifficulty]"), "Vessa Shallows 2");

    // A share of a level rounds to the nearest percent.
    Planet(0)->m_RoundSetIndex = AddUnloadableSet("Round Sets/Three", 3);
    // Record(0) now means the record of the new three-level set, so the count is written again. 2
    // of 3 is 66.7 %, which must give 67, where cutting off would give 66.
    Record(0)->m_NumberOfRoundsCompleted = 2;
    EXPECT_EQ(Substituted(window, "%d[LevelsPlayed] of %d[TotalLevels] %s[PercentPlayed]%"), "2 of 3 67%");

    // A set without levels has been played 0 %.
    Planet(0)->m_RoundSetIndex = AddUnloadableSet("Round Sets/Empty", 0);
    // The total is 0 here, so the percentage cannot come from a plain division.
    EXPECT_EQ(Substituted(window, "%s[PercentPlayed] %d[LevelsPlayed] %d[TotalLevels]"), "0 0 0");
}

// A button gets the coin only when no ring is missing. The second planet's loop marks every ring
// except ring 1 of round 0 as found, which costs it the coin; with 50 rings, 49 found make 98 %.
TEST_F(PlanetSelect, EveryRingThePlanetsLevelsHoldMarksItsButtonAndCountsAHundredPercent)
{
    // Every ring of Vessa Shallows' levels found.
    for (unsigned int round = 0; round < LevelsIn(SetOf(0)); ++round)
        for (unsigned int ring = 1; ring <= 5; ++ring)
            Record(0)->SetWasCoinFound(round, ring, true, 0);
    // Korrin Deep's levels hold five each: one short.
    for (unsigned int round = 0; round < LevelsIn(SetOf(1)); ++round)
        for (unsigned int ring = 1; ring <= 5; ++ring)
            Record(1)->SetWasCoinFound(round, ring, round > 0 || ring > 1, 0);
    CInfo::SetSelectedRoundsetIndex(SetOf(0));
    CPlanetSelectWindow* window = OpenPlanets();
    EXPECT_TRUE(ShowsPicture(window->GetPlanetButtons()[0], "Coin"));
    EXPECT_FALSE(ShowsPicture(window->GetPlanetButtons()[1], "Coin"));
    EXPECT_EQ(Substituted(window, "%s[PercentGoldRingsFound]"), "100");
    // Selecting the other planet is enough to change the numbers; the window stays open.
    window->DoSelectPlanet(1);
    EXPECT_EQ(Substituted(window, "%s[PercentGoldRingsFound]"), "98");
    window->Close();

    // This is the one ring left out above. With it the set is complete, and a newly opened window
    // shows the coin.
    Record(1)->SetWasCoinFound(0, 1, true, 0);
    window = OpenPlanets();
    EXPECT_TRUE(ShowsPicture(window->GetPlanetButtons()[1], "Coin"));
}

TEST_F(PlanetSelect, AnEnvironmentItemPastThePlanetsEnvironmentsDrawsNothing)
{
    CBackgroundDefinitionList* backgrounds = CBackgroundDefinitionList::Instance();
    const unsigned int alien = backgrounds->Find("Alien");
    // Without an example brick sequence an empty drawing would prove nothing about the item
    // number.
    ASSERT_NE(backgrounds->GetObject(alien)->m_ExampleBrickSequence, 0u);
    CPlanetInfo* planet = Planet(0);
    // With exactly one environment, item 0 is the last valid one and item 1 the first past the
    // end.
    ASSERT_EQ(planet->m_NumBackgroundIndex, 1u);
    planet->m_BackgroundIndex[0] = alien;
    auto drawn = [&](unsigned int item, bool withPlanet) {
        CFrame frame;
        frame.Initialize(200, 200, 32);
        // Everything starts black, so a pixel with a colour in it must have been drawn.
        frame.Fill(CColor(0, 0, 0, 255));
        CPlanetEnvironmentFrameOverlayOverlay environment;
        environment.ResetToDefault();
        environment.m_ItemNumber = item;
        environment.m_Position = CPoint(100, 100);
        CTextSubstitutionList substitutions;
        // The overlay gets its planet through the substitution list, as the object attached to
        // "%s[PlanetInfo]". Leaving the entry out is how the case without a planet is made.
        if (withPlanet)
            substitutions.AddSubstitution("%s[PlanetInfo]", "Warm seas", planet);
        CFrameOverlay::CDrawParams params;
        params.m_pFrame = &frame;
        params.m_pSubstitutions = &substitutions;
        environment.Draw(&params);
        unsigned int lit = 0;
        // Pixels take four bytes, and the second one is tested. Rows are scan width apart, which
        // need not be 200: with a scan width of 208, x = 3 and y = 2 lie at (416 + 3) * 4 + 1 =
        // 1677.
        for (unsigned int y = 0; y < 200; ++y)
            for (unsigned int x = 0; x < 200; ++x)
                lit += frame.GetBuffer()[(size_t(y) * frame.GetScanWidth() + x) * 4 + 1] != 0;
        return lit;
    };
    EXPECT_GT(drawn(0, true), 0u);
    EXPECT_EQ(drawn(1, true), 0u);
    // Item 1 is past the end only of a planet's list; without a planet the same number still
    // draws.
    EXPECT_GT(drawn(1, false), 0u) << "without a planet: the \"Alien\" background";
}

TEST_F(PlanetSelect, GoldenImage)
{
    Record(0)->m_NumberOfRoundsCompleted = 3;
    // Both flags are set in advance, so the picture shows the settled window and does not depend
    // on when an animation runs.
    Record(0)->m_HasBeenCheckMarked = true;
    Record(1)->m_HasBeenRevealed = true;
    for (unsigned int round = 0; round < 3; ++round)
        for (unsigned int ring = 1; ring <= 5; ++ring)
            Record(0)->SetWasCoinFound(round, ring, true, 0);
    Record(0)->m_CareerBest.m_PointsScored = 12500;
    CInfo::SetSelectedRoundsetIndex(Planet(0)->m_RoundSetIndex);
    OpenPlanets();
    // The mouse is parked at a fixed place, so that no planet is lit up by chance.
    MoveMouse(10, 10);
    Step();
    ExpectScreenMatches("planet-select");
}
