// The party menu over the shipped data, driven by two synthetic mice: the game type it opens
// on and the hover text, the choices that go to the player of the mouse that made them (and
// the swap under the tail gunner), the missing-choice errors, the per-mouse cursors, the
// message generator's replay of each mouse, and the system mouse taken and given back.
#include "FakeMice.h"
#include "WindowTestSupport.h"
#include "game/core/ActivePlayers.h"
#include "game/core/GameType.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/MenuHelpers.h"
#include "game/frontend/MyStuff.h"
#include "game/frontend/QuestSelect.h"
#include "game/frontend/ZimboFrolicMenu.h"
#include "image/Sequence.h"
#include "layout/FrameOverlayBasicOverlays.h"
#include "layout/FrameOverlayOptions.h"

namespace {

constexpr const char* kMiceHint = "You must have multiple mice connected to your computer to play Zimbo Frolic(TM)";
constexpr const char* kShipAndBall = "Each player must select a ship and ball before the game can begin.";
constexpr const char* kShipOrBall = "Each player must select a ship or ball before the game can begin.";

// A screen-filling window that records the mouse input the generator delivers, and which
// mouse was being delivered at the time.
class CMouseLog : public CJWindow {
public:
    explicit CMouseLog(const CJWindow* parent) : CJWindow(parent, "log") {}
    struct CEntry {
        char m_Kind;  // 'd' down, 'u' up, 'm' move, 'w' wheel
        int m_Button;
        CPoint m_Point;
        unsigned int m_Mouse;
        bool operator==(const CEntry&) const = default;
    };
    bool MouseDown(CMouseButtonNumber button, CPoint* point) override { return Log('d', int(button), *point); }
    bool MouseUp(CMouseButtonNumber button, CPoint* point) override { return Log('u', int(button), *point); }
    bool MouseMoved(CPoint* point, CPoint* delta, CSequence**) override
    {
        // The cursor query after each button comes with no movement.
        return delta->x == 0 && delta->y == 0 ? true : Log('m', 0, *point);
    }
    bool MouseWheelMoved(int delta, CPoint* point) override { return Log('w', delta, *point); }
    std::vector<CEntry> m_Entries;

private:
    bool Log(char kind, int button, const CPoint& point)
    {
        m_Entries.push_back({kind, button, point, CFrolzimboMessageGenerator::Instance()->GetCurrentMouseIndex()});
        return true;
    }
};

// Synthetic mice that say they are the system pointer itself.
class CSystemPointerMice : public CFakeMice {
public:
    using CFakeMice::CFakeMice;
    bool FollowsSystemPointer() const override { return true; }
};

class ZimboFrolicMenu : public CFrontEndWindowTest {
protected:
    void SetUp() override
    {
        CFrontEndWindowTest::SetUp();
        Player()->m_Name = CJString("Ada");
        CActivePlayerList::Instance().Reset();
        CFrolzimboMessageGenerator::Instance()->Reset();
    }
    void TearDown() override
    {
        CActivePlayerList::Instance().Reset();
        CFrolzimboMessageGenerator::Instance()->Reset();
        CFrontEndWindowTest::TearDown();
    }

    CZimboFrolicMenu* OpenMenu()
    {
        auto* menu = static_cast<CZimboFrolicMenu*>(CZimboFrolicMenu::Create(nullptr));
        m_pScreen->OpenWindow(menu, eWinPosKeep);
        Step();
        return menu;
    }
    // Mouse i moved to the window's centre, then pressed and released there (an update each).
    void ClickWith(unsigned int i, CJWindow* window)
    {
        Draw();  // screen rectangles are those of the last draw
        const CPoint at = CentreOf(window);
        m_Mice[i].MoveTo(at.x, at.y);
        Step();
        m_Mice[i].SetButtonStates(1);
        Step();
        m_Mice[i].SetButtonStates(0);
        Step();
    }
    void HoverWith(unsigned int i, CJWindow* window)
    {
        Draw();
        const CPoint at = CentreOf(window);
        m_Mice[i].MoveTo(at.x, at.y);
        Step();
    }
    // The chooser's first ship or ball button (the markers S_0 and B_0 of "MyStuff").
    static CJWindow* ChooserButton(CZimboFrolicMenu* menu, const char* marker)
    {
        CFrameOverlayPositionMarker* place = LayoutNamed("MyStuff")->FindPositionMarker(marker);
        for (CJWindow* child = menu->GetChooser()->GetFirstChild(); place && child; child = child->GetNext())
            if (dynamic_cast<CSpecialButton*>(child) && child->GetPos().left == place->m_Position.x &&
                child->GetPos().top == place->m_Position.y)
                return child;
        ADD_FAILURE() << "no chooser button at " << marker;
        return menu;
    }
    static CJWindow* Ship(CZimboFrolicMenu* menu) { return ChooserButton(menu, "S_0"); }
    static CJWindow* Ball(CZimboFrolicMenu* menu) { return ChooserButton(menu, "B_0"); }
    static CJButton* TypeButton(CZimboFrolicMenu* menu, const char* title)
    {
        for (CJButton* button : menu->GetGameTypeButtons())
            if (button->GetTitleJ().Compare(title) == 0)
                return button;
        ADD_FAILURE() << "no game-type button " << title;
        return menu->GetGameTypeButtons().front();
    }
    static unsigned int TypeIndex(const char* name) { return CGameTypeArray::Instance()->Find(name); }
    static std::string HoverText(CZimboFrolicMenu* menu) { return menu->GetHoverText().GetCharPtr(); }
    static std::string Described(const char* name)
    {
        const CGameType* type = CGameTypeArray::Instance()->GetObject(TypeIndex(name));
        return std::string(type->m_DisplayName.GetLocalString().GetCharPtr()) + ": " +
               type->m_Description.GetLocalString().GetCharPtr();
    }
    static CActivePlayer* PlayerOf(unsigned int mouse)
    {
        const unsigned int player = CActivePlayerList::Instance().FindPlayerWithMouseIndex(mouse);
        return player == 0xFFFFFFFFu ? nullptr : CActivePlayerList::Instance().GetPlayer(player);
    }

    CFakeMice m_Mice{2};
};

}  // namespace

TEST_F(ZimboFrolicMenu, OpensOnTheCompetitiveTypeWithTheMiceHintWhichNeverReturnsAfterAHover)
{
    CZimboFrolicMenu* menu = OpenMenu();
    EXPECT_STREQ(menu->GetTitleJ().GetCharPtr(), "Zimbo Frolic(TM) Options");
    EXPECT_EQ(CActivePlayerList::Instance().GetNumberOfActivePlayers(), 2u);
    ASSERT_EQ(menu->GetGameTypeButtons().size(), 2u) << "one button per MODE_ item of the layout";
    EXPECT_STREQ(menu->GetGameTypeButtons()[0]->GetTitleJ().GetCharPtr(), "Competitive");
    EXPECT_STREQ(menu->GetGameTypeButtons()[1]->GetTitleJ().GetCharPtr(), "Tail Gunner");
    EXPECT_EQ(menu->GetSelectedGameType(), TypeIndex("Competitive"));
    EXPECT_EQ(menu->GetDefaultButton(), menu->GetPlayButton());
    ASSERT_NE(menu->GetCancelButton(), nullptr);
    EXPECT_STREQ(menu->GetCancelButton()->GetTitleJ().GetCharPtr(), "Cancel");
    EXPECT_EQ(HoverText(menu), kMiceHint);
    EXPECT_FALSE(m_pScreen->GetMouseEnabled()) << "the mice drive the windows";

    // Mouse 2 hovers a type: its name and description; away from every type: nothing, and the
    // hint does not come back.
    HoverWith(1, TypeButton(menu, "Tail Gunner"));
    EXPECT_EQ(menu->GetHoveredGameType(), TypeIndex("Tail Gunner"));
    EXPECT_EQ(HoverText(menu), Described("Tail Gunner"));
    HoverWith(1, menu->GetPlayButton());
    EXPECT_EQ(menu->GetHoveredGameType(), CZimboFrolicMenu::kNone);
    EXPECT_EQ(HoverText(menu), "");
    HoverWith(0, TypeButton(menu, "Competitive"));
    EXPECT_EQ(HoverText(menu), Described("Competitive"));
    EXPECT_EQ(menu->GetSelectedGameType(), TypeIndex("Competitive")) << "hovering selects nothing";
}

TEST_F(ZimboFrolicMenu, PlayNeedsEveryChoiceTheGameTypeAsksForAndAnyChoiceClearsTheError)
{
    CZimboFrolicMenu* menu = OpenMenu();
    // Own balls: both players need a ship and a ball.
    ClickWith(0, Ship(menu));
    ASSERT_NE(PlayerOf(0), nullptr);
    EXPECT_NE(PlayerOf(0)->m_ShipStyleSheetIndex, 0u);
    ClickWith(0, menu->GetPlayButton());
    EXPECT_STREQ(menu->GetErrorText().GetCharPtr(), kShipAndBall);
    EXPECT_EQ(HoverText(menu), kShipAndBall) << "the error outranks the hint";
    EXPECT_EQ(Open<CZimboFrolicMenu>(), menu);
    ClickWith(1, Ball(menu));
    EXPECT_EQ(HoverText(menu), kMiceHint) << "a choice clears the error; no type was hovered yet";
    EXPECT_NE(PlayerOf(1), PlayerOf(0)) << "the second mouse got the second player";

    // The tail gunner: player 1 a ship, player 2 a ball; the ship player has one already.
    ClickWith(1, TypeButton(menu, "Tail Gunner"));
    EXPECT_EQ(menu->GetSelectedGameType(), TypeIndex("Tail Gunner"));
    CActivePlayerList::Instance().GetPlayer(1)->m_BallSequenceIndex = 0;
    ClickWith(0, menu->GetPlayButton());
    EXPECT_EQ(HoverText(menu), kShipOrBall);
    ClickWith(1, Ball(menu));
    EXPECT_EQ(HoverText(menu), "") << "the hint went with the hover over a type";
    ClickWith(0, menu->GetPlayButton());
    EXPECT_EQ(Open<CZimboFrolicMenu>(), nullptr) << "the quest selection takes its place";
    EXPECT_NE(Open<CQuestSelectWindow>(), nullptr);
    EXPECT_EQ(Player()->m_LastSelectedGameType, TypeIndex("Tail Gunner"));
    EXPECT_TRUE(m_pScreen->GetMouseEnabled()) << "the menu gave the system mouse back";
}

TEST_F(ZimboFrolicMenu, UnderTheTailGunnerTheMouseThatPicksABallBecomesTheBallPlayer)
{
    CZimboFrolicMenu* menu = OpenMenu();
    ClickWith(0, TypeButton(menu, "Tail Gunner"));
    // Mouse 1 picks first and would be player 1, the ship player: a ball makes it player 2.
    ClickWith(0, Ball(menu));
    CActivePlayerList& players = CActivePlayerList::Instance();
    EXPECT_EQ(players.FindPlayerWithMouseIndex(0), 1u);
    EXPECT_NE(players.GetPlayer(1)->m_BallSequenceIndex, 0u);
    ClickWith(1, Ship(menu));
    EXPECT_EQ(players.FindPlayerWithMouseIndex(1), 0u);
    EXPECT_NE(players.GetPlayer(0)->m_ShipStyleSheetIndex, 0u);
    EXPECT_EQ(players.FindPlayerWithMouseIndex(0), 1u) << "the ball player stays";
    // Under own balls nobody swaps: the ball player picks a ship and stays player 2.
    ClickWith(1, TypeButton(menu, "Competitive"));
    ClickWith(0, Ship(menu));
    EXPECT_EQ(players.FindPlayerWithMouseIndex(0), 1u);
    EXPECT_NE(players.GetPlayer(1)->m_ShipStyleSheetIndex, 0u);
}

TEST_F(ZimboFrolicMenu, EachMouseDrawsItsPlayersCursorAndAnUnownedMouseTheInactiveOne)
{
    CFakeMice mice(3);
    CZimboFrolicMenu* menu = OpenMenu();
    CActivePlayerList& players = CActivePlayerList::Instance();
    players.GetOrAddPlayerForMouseIndex(1);  // player 1
    players.GetOrAddPlayerForMouseIndex(0);  // player 2
    const CPoint at[3] = {CPoint(100, 120), CPoint(400, 300), CPoint(700, 480)};
    for (unsigned int i = 0; i < 3; ++i)
        mice[i].MoveTo(at[i].x, at[i].y);
    auto draw = [&](std::initializer_list<const char*> cursors) {
        auto frame = std::make_unique<CFrame>();
        frame->Initialize(800, 600, 32);
        frame->Fill(CColor(0, 0, 0, 255));
        unsigned int i = 0;
        for (const char* cursor : cursors) {
            DefaultSequenceList.GetObject(DefaultSequenceList.Find(cursor))
                ->DrawAmbientAnimation(frame.get(), at[i].x, at[i].y, 1.0f);
            ++i;
        }
        return frame;
    };
    auto same = [](const CFrame& a, const CFrame& b) {
        return std::equal(a.GetBuffer(), a.GetBuffer() + size_t(a.GetScanWidth()) * a.GetHeight() * 4, b.GetBuffer());
    };
    auto drawn = std::make_unique<CFrame>();
    drawn->Initialize(800, 600, 32);
    drawn->Fill(CColor(0, 0, 0, 255));
    menu->DrawMouseCursors(drawn.get());
    EXPECT_TRUE(same(*drawn, *draw({"MouseCursor P2", "MouseCursor P1", "MouseCursor P-Inactive"})));
    // The three pictures tell the players apart.
    EXPECT_FALSE(same(*drawn, *draw({"MouseCursor P1", "MouseCursor P2", "MouseCursor P-Inactive"})));
    EXPECT_FALSE(same(*drawn, *draw({"MouseCursor P2", "MouseCursor P1", "MouseCursor P1"})));
}

TEST_F(ZimboFrolicMenu, EachMouseIsReplayedOnItsOwnAndThePointerWaitsParked)
{
    CMouseLog* log = new CMouseLog(m_pScreen);
    log->SetSize(800, 600);
    m_pScreen->AddChild(log, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
    CFrolzimboMessageGenerator* generator = CFrolzimboMessageGenerator::Instance();
    m_Mice[0].MoveTo(50, 60);
    m_Mice[1].MoveTo(500, 400);
    generator->SendMessagesToJScreenWindow();
    using E = CMouseLog::CEntry;
    EXPECT_EQ(log->m_Entries, (std::vector<E>{{'m', 0, CPoint(50, 60), 0}, {'m', 0, CPoint(500, 400), 1}}));
    EXPECT_EQ(generator->GetCurrentMouseIndex(), CFrolzimboMessageGenerator::kNoMouse);

    // Mouse 2's button 0 down and up: one down, one up, at its place; mouse 1 sends nothing.
    log->m_Entries.clear();
    m_Mice[1].SetButtonStates(1);
    generator->SendMessagesToJScreenWindow();
    m_Mice[1].SetButtonStates(0);
    generator->SendMessagesToJScreenWindow();
    generator->SendMessagesToJScreenWindow();
    EXPECT_EQ(log->m_Entries, (std::vector<E>{{'d', 0, CPoint(500, 400), 1}, {'u', 0, CPoint(500, 400), 1}}));
    // Its wheel goes with its own position.
    log->m_Entries.clear();
    m_Mice[1].m_Scroll = -2;
    generator->SendMessagesToJScreenWindow();
    EXPECT_EQ(log->m_Entries, (std::vector<E>{{'w', -2, CPoint(500, 400), 1}}));

    // The pointer is parked where the mice are devices of their own, left alone where the
    // mouse is the system pointer.
    struct Case {
        bool systemPointer;
        CPoint expected;
    };
    for (const Case& c : {Case{false, CPoint(300, 300)}, Case{true, CPoint(10, 20)}}) {
        std::unique_ptr<CFakeMice> none =
            c.systemPointer ? std::make_unique<CSystemPointerMice>(0) : std::make_unique<CFakeMice>(0);
        CMouse::Instance().SystemReportCurrentXY(10, 20);
        generator->SendMessagesToJScreenWindow();
        CPoint pointer;
        CMouse::Instance().Read(&pointer);
        EXPECT_EQ(pointer, c.expected) << c.systemPointer;
    }
}

TEST_F(ZimboFrolicMenu, TheSystemMouseComesBackUnderAMessageBoxAndWhenTheMenuCloses)
{
    COrbalithMainMenu* main = COrbalithMainMenu::Create();
    m_pScreen->OpenWindow(main, eWinPosKeep);
    ASSERT_TRUE(main->GetPartyButton()->IsEnabled());
    ClickOn(main->GetPartyButton());
    CZimboFrolicMenu* menu = Open<CZimboFrolicMenu>();
    ASSERT_NE(menu, nullptr) << "the party button opens the menu";
    Step();
    EXPECT_FALSE(m_pScreen->GetMouseEnabled());

    ShowFrontEndMessage(menu, CJString("Note"), CJString("A box over the menu"));
    CJMessageBox* box = OpenMessageBox();
    ASSERT_NE(box, nullptr);
    Step();
    EXPECT_TRUE(m_pScreen->GetMouseEnabled()) << "the box is clicked with the system mouse";
    box->Close();
    Step();
    EXPECT_FALSE(m_pScreen->GetMouseEnabled()) << "the menu active again takes it back";

    ClickWith(1, menu->GetCancelButton());
    EXPECT_EQ(Open<CZimboFrolicMenu>(), nullptr);
    EXPECT_TRUE(m_pScreen->GetMouseEnabled());
    EXPECT_TRUE(main->IsVisible()) << "the main menu comes back";
}
