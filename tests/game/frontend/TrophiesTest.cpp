// The trophy room (pictures, hover texts, the trophies' click actions) and the new-trophy window
// at the end of a level, over the shipped layouts "Trophy Room" and "New Trophy Earned".
#include <algorithm>

#include "WindowTestSupport.h"
#include "game/core/Playfield.h"
#include "game/progress/Achievements.h"
#include "game/frontend/Trophies.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "layout/FrameOverlayImageOverlays.h"
#include "layout/FrameOverlayOptions.h"
#include "layout/TextSubstitution.h"

namespace {

namespace N = AchievementNames;

class Trophies : public CFrontEndWindowTest {
protected:
    void SetUp() override
    {
        CFrontEndWindowTest::SetUp();
        m_Playfield->m_pWindowTree = m_pScreen;
        CAchievementFrameOverlayOverlay::s_SelectedAchievementIndex = -1;
    }
    void TearDown() override
    {
        CPlayfield::Instance()->m_AchievementsEarnedThisRound.Set(nullptr, 0);
        CPlayfield::Instance()->m_pNewTrophyWindow = nullptr;
        CFrontEndWindowTest::TearDown();
    }

    static unsigned int Index(const char* name) { return CAchievementArray::Instance()->FindNoFail(name); }
    static CAchievement* Definition(const char* name) { return CAchievementArray::Instance()->GetObject(Index(name)); }
    static CAchievementFrameOverlayOverlay* RoomItem(const char* id)
    {
        CFrameOverlayOptions* layout =
            FrameOverlayOptionsList.GetObject(FrameOverlayOptionsList.FindNoFail("Trophy Room"));
        return dynamic_cast<CAchievementFrameOverlayOverlay*>(layout->FindOverlay(id, nullptr));
    }
    // The pointer on the centre of the room's item (where its picture is drawn).
    static void PointAt(const char* id)
    {
        const CPoint at = RoomItem(id)->m_Position;
        MoveMouse(at.x, at.y);
    }
    CTrophyWindow* OpenTrophyRoom()
    {
        auto* room = new CTrophyWindow(nullptr);
        m_pScreen->OpenWindow(room, eWinPosCentred);
        return room;
    }
    // The texts the room's next drawing shows: name, description and click message.
    static std::vector<std::string> RoomTexts()
    {
        CTextSubstitutionList substitutions;
        CTrophyWindow::FillTextSubstitutionList(&substitutions);
        return {substitutions.ApplyToString("%s[Name]").GetCharPtr(),
                substitutions.ApplyToString("%s[Description]").GetCharPtr(),
                substitutions.ApplyToString("%s[ClickMessage]").GetCharPtr()};
    }
    static std::string NewTrophyName()
    {
        CTextSubstitutionList substitutions;
        CNewTrophyEarnedWindow::FillTextSubstitutionList(&substitutions);
        return substitutions.ApplyToString("%s[TrophyName] / %s[TrophyReason]").GetCharPtr();
    }
    unsigned int Slides(const char* frame) const
    {
        const std::string call = std::string("Slide ") + frame + " kept";
        return unsigned(std::count(m_Playfield->m_Calls.begin(), m_Playfield->m_Calls.end(), call));
    }
    // A new-trophy window over the playfield's list of achievements earned this round, as the end
    // of a level opens it.
    CNewTrophyEarnedWindow* OpenNewTrophyWindow(std::initializer_list<const char*> earned)
    {
        CPlayfield* playfield = CPlayfield::Instance();
        for (const char* name : earned)
            playfield->SetAchievementHasBeenEarnedThisRound(Index(name));
        CJWindow* window = CNewTrophyEarnedWindow::Create(nullptr);
        EXPECT_TRUE(CPlayfield::GetServices()->OpenWindow(window, false));
        playfield->m_pNewTrophyWindow = window;
        return static_cast<CNewTrophyEarnedWindow*>(window);
    }
    static unsigned int Waiting() { return CPlayfield::Instance()->m_AchievementsEarnedThisRound.GetCount(); }
};

// Draws the item alone, and the sequence alone, onto frames of their own: the same pixels.
bool DrawsLikeSequence(CAchievementFrameOverlayOverlay& item, unsigned int sequence)
{
    CFrame drawn, expected;
    drawn.Initialize(200, 200, 32);
    expected.Initialize(200, 200, 32);
    drawn.Fill(CColor(0, 0, 0, 255));
    expected.Fill(CColor(0, 0, 0, 255));
    CFrameOverlay::CDrawParams params;
    params.m_pFrame = &drawn;
    item.Draw(&params);
    DefaultSequenceList.GetObject(sequence)->DrawAmbientAnimation(&expected, 100, 100, 1.0f);
    return std::equal(drawn.GetBuffer(), drawn.GetBuffer() + size_t(drawn.GetScanWidth()) * 200 * 4,
                      expected.GetBuffer());
}

}  // namespace

TEST_F(Trophies, AnItemShowsTheEarnedOrUnEarnedPictureOfItsAchievement)
{
    CAchievementFrameOverlayOverlay item;
    item.m_Achievement = Index(N::kRingTrophy);
    item.m_Position = CPoint(100, 100);
    EXPECT_TRUE(DrawsLikeSequence(item, Definition(N::kRingTrophy)->m_UnEarnedImage));
    CAchievementHistory::SetHasBeenEarnedByFileName(N::kRingTrophy);
    EXPECT_TRUE(DrawsLikeSequence(item, Definition(N::kRingTrophy)->m_EarnedImage));
    EXPECT_NE(Definition(N::kRingTrophy)->m_EarnedImage, Definition(N::kRingTrophy)->m_UnEarnedImage);
    // Moved as the layout editor moves items.
    item.Move(5, -3);
    EXPECT_EQ(item.m_Position, CPoint(105, 97));
}

TEST_F(Trophies, AnUnearnedTrophyTellsItselfWhenHoveredButRunsNothingWhenClicked)
{
    OpenTrophyRoom();
    EXPECT_EQ(RoomItem("RingTrophy")->GetCommand(), nullptr) << "not earned: no click action";
    PointAt("RingTrophy");
    DrawScreen();
    EXPECT_EQ(CAchievementFrameOverlayOverlay::s_SelectedAchievementIndex, int(Index(N::kRingTrophy)));
    EXPECT_EQ(RoomTexts(),
              (std::vector<std::string>{"Ring Trophy", "Find every ring on every level of both quests.", ""}));
    HoldButtons(1);
    DrawScreen();
    HoldButtons(0);
    EXPECT_EQ(Slides("Completed Ring Game"), 0u);
}

TEST_F(Trophies, AnEarnedAchievementTellsItsNameAndDescriptionAndOnlyAClickableOneInvitesAClick)
{
    CAchievementHistory* history = CAchievementHistory::Instance();
    history->SetHasBeenEarnedByIndex(Index(N::kPowerRush));
    history->SetHasBeenEarnedByIndex(Index(N::kWorldCup));
    ASSERT_FALSE(Definition(N::kPowerRush)->m_IsClickableWhenEarned);
    ASSERT_TRUE(Definition(N::kWorldCup)->m_IsClickableWhenEarned);
    OpenTrophyRoom();
    PointAt(N::kPowerRush);
    DrawScreen();
    EXPECT_EQ(RoomTexts(), (std::vector<std::string>{"Power Rush", "Catch 25 power-ups.", ""}));
    PointAt("WorldCup");
    DrawScreen();
    EXPECT_EQ(RoomTexts(), (std::vector<std::string>{"World Cup", "Complete the quest Orbalith Quenzara.",
                                                     "Click on trophy to view more information"}));
}

TEST_F(Trophies, LeavingEveryAchievementEmptiesTheTextsOnTheNextFrame)
{
    OpenTrophyRoom();
    PointAt(N::kLongevity);
    DrawScreen();
    ASSERT_EQ(RoomTexts()[0], "Longevity");
    // The frame drawn after the pointer left still tells the achievement (it was chosen by the
    // frame before); the frame after it tells nothing.
    MoveMouse(790, 590);
    CTextSubstitutionList shown;
    CTrophyWindow::FillTextSubstitutionList(&shown);
    EXPECT_EQ(std::string(shown.ApplyToString("%s[Name]").GetCharPtr()), "Longevity");
    DrawScreen();
    EXPECT_EQ(CAchievementFrameOverlayOverlay::s_SelectedAchievementIndex, -1);
    EXPECT_EQ(RoomTexts(), (std::vector<std::string>{"", "", ""}));
    // Between the pictures' pixels (the corner of the cup's square) nothing is hovered either.
    const CPoint cup = RoomItem("WorldCup")->m_Position;
    MoveMouse(cup.x - 46, cup.y - 46);
    DrawScreen();
    EXPECT_EQ(CAchievementFrameOverlayOverlay::s_SelectedAchievementIndex, -1);
}

TEST_F(Trophies, AnEarnedTrophyShowsItsScreenOncePerPressNotOnEveryDrawingWhileHeld)
{
    CAchievementHistory::SetHasBeenEarnedByFileName(N::kRingTrophy);
    CAchievementHistory::SetHasBeenEarnedByFileName(N::kWorldCup);
    Player()->m_Name = CJString("Ada");
    Player()->m_RingMasterWinStats.m_RingsFound = CJString("30");
    m_Playfield->m_SlideProbe = "%s[playerName] found %s[RingsFound]";
    // A press made before the room opened is not the trophies'.
    HoldButtons(1);
    HoldButtons(0);
    CTrophyWindow* room = OpenTrophyRoom();
    ASSERT_NE(RoomItem("RingTrophy")->GetCommand(), nullptr);
    EXPECT_EQ(RoomItem("DeltaCup")->GetCommand(), nullptr);
    PointAt("RingTrophy");
    DrawScreen();
    EXPECT_EQ(Slides("Completed Ring Game"), 0u);

    HoldButtons(1);
    for (int frame = 0; frame < 4; ++frame)
        DrawScreen();
    EXPECT_EQ(Slides("Completed Ring Game"), 1u) << "held over four drawings: shown once";
    EXPECT_EQ(m_Playfield->m_SlideTexts, std::vector<std::string>{"Ada found 30"});
    HoldButtons(0);
    DrawScreen();
    HoldButtons(1);
    DrawScreen();
    HoldButtons(0);
    EXPECT_EQ(Slides("Completed Ring Game"), 2u) << "a new press shows it again";

    // The cup shows the quest's completed-game screen again.
    PointAt("WorldCup");
    HoldButtons(1);
    DrawScreen();
    HoldButtons(0);
    EXPECT_EQ(Slides("Completed Game"), 1u);
    EXPECT_TRUE(m_Playfield->m_Audio.empty()) << "shown again without the quest's tune";

    // Closed, the room leaves no command behind on the layout's items.
    room->Close();
    EXPECT_EQ(RoomItem("RingTrophy")->GetCommand(), nullptr);
    EXPECT_EQ(RoomItem("WorldCup")->GetCommand(), nullptr);
}

TEST_F(Trophies, ThreeAchievementsOfOneLevelAreShownOneByOneAndTheLastDoneLetsTheLevelEndGoOn)
{
    CNewTrophyEarnedWindow* window = OpenNewTrophyWindow({N::kPowerRush, N::kLongevity, N::kFranticJuggler});
    CFrameOverlayOptions* layout =
        FrameOverlayOptionsList.GetObject(FrameOverlayOptionsList.FindNoFail("New Trophy Earned"));
    auto* trophy = dynamic_cast<CFrameOverlaySequenceOverlay*>(layout->FindOverlay("trophy", nullptr));
    ASSERT_NE(trophy, nullptr);
    ASSERT_NE(window->GetDoneButton(), nullptr);
    ASSERT_NE(window->GetTrophyRoomButton(), nullptr);

    DrawScreen();
    EXPECT_EQ(NewTrophyName(), "Power Rush / You caught your 25th power-up.");
    EXPECT_EQ(trophy->m_Sequence, Definition(N::kPowerRush)->m_EarnedImage);
    // Enter acts as Done: the next one.
    Press(13);
    EXPECT_EQ(Waiting(), 2u);
    EXPECT_EQ(Open<CNewTrophyEarnedWindow>(), window);
    DrawScreen();
    EXPECT_EQ(NewTrophyName(), "Longevity / 8 levels in a row without losing a life.");
    EXPECT_EQ(trophy->m_Sequence, Definition(N::kLongevity)->m_EarnedImage);
    // Esc too.
    Press(27);
    EXPECT_EQ(Waiting(), 1u);
    DrawScreen();
    EXPECT_EQ(NewTrophyName(), "Frantic Juggler / You juggled three balls for 8 seconds.");
    EXPECT_EQ(CPlayfield::Instance()->m_pNewTrophyWindow, window) << "the level end still waits";
    // The last Done closes the window and the level end goes on.
    ClickOn(window->GetDoneButton());
    EXPECT_EQ(Open<CNewTrophyEarnedWindow>(), nullptr);
    EXPECT_EQ(Waiting(), 0u);
    EXPECT_EQ(CPlayfield::Instance()->m_pNewTrophyWindow, nullptr);
}

TEST_F(Trophies, TheTrophyRoomOverTheNewTrophyWindowReturnsToItWithItsQueueUnchanged)
{
    CNewTrophyEarnedWindow* window = OpenNewTrophyWindow({N::kPowerRush, N::kLongevity});
    ClickOn(window->GetTrophyRoomButton());
    auto* room = Open<CTrophyWindow>();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(m_pScreen->GetFirstChild(), room) << "in front";
    EXPECT_TRUE(room->GetModalFlag());
    EXPECT_EQ(Waiting(), 2u);
    // Keys go to the room: Esc closes it (its Done), and the new-trophy window is back as it was.
    Press(27);
    EXPECT_EQ(Open<CTrophyWindow>(), nullptr);
    EXPECT_EQ(m_pScreen->GetFirstChild(), window);
    EXPECT_EQ(Waiting(), 2u);
    DrawScreen();
    EXPECT_EQ(NewTrophyName(), "Power Rush / You caught your 25th power-up.");

    // Enter closes the room too.
    ClickOn(window->GetTrophyRoomButton());
    ASSERT_NE(Open<CTrophyWindow>(), nullptr);
    Press(13);
    EXPECT_EQ(Open<CTrophyWindow>(), nullptr);
    EXPECT_EQ(Waiting(), 2u);

    // However the window goes, the level end does not wait for it for ever.
    m_pScreen->CloseAllChildren();
    EXPECT_EQ(CPlayfield::Instance()->m_pNewTrophyWindow, nullptr);
}
