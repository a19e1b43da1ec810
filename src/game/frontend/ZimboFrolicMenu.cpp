// The party mode's menu and the generator of its mice's window messages.
#include "game/frontend/ZimboFrolicMenu.h"

#include <memory>

#include "app/Mouse.h"
#include "app/ZimboFrolic.h"
#include "game/core/ActivePlayers.h"
#include "game/core/GameType.h"
#include "game/core/Orbalith.h"
#include "game/core/PlayerShipStyleSheet.h"
#include "game/frontend/MyStuff.h"
#include "game/frontend/QuestSelect.h"
#include "game/progress/Stats.h"
#include "gui/JScreenWindow.h"
#include "gui/JWindowControls.h"
#include "image/DirtyRectFrame.h"
#include "image/OffsetClippedProxyFrame.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "layout/FrameOverlayOptions.h"
#include "layout/FrameOverlayWindowOverlays.h"
#include "layout/TextSubstitution.h"
#include "runtime/Command.h"
#include "runtime/LocalizedText.h"

namespace {

// Runs a menu that several mice operate at once. On each Update the generator compares every
// mouse's state with its last one and replays the differences to the active screen as ordinary
// mouse messages, publishing the index of the mouse being replayed. The ship and ball callbacks
// read that index to find the player who made the choice and store it in the active player list.
// Play checks those records against the selected game type, and Draw shows them through the
// layout. The screen's own mouse handling is off while the menu is active.
CTranslatedJString TitleString("Zimbo Frolic(TM) Options");
CTranslatedJString MiceHintString("You must have multiple mice connected to your computer to play Zimbo Frolic(TM)");
CTranslatedJString ShipAndBallString("Each player must select a ship and ball before the game can begin.");
CTranslatedJString ShipOrBallString("Each player must select a ship or ball before the game can begin.");

// The shipped layout: a missing one ends the program.
CFrameOverlayOptions* MenuLayout()
{
    return FrameOverlayOptionsList.GetObject(FrameOverlayOptionsList.FindNoFail("ZimboFrolicMenu"));
}

// The length test keeps the comparison inside the string. Case is ignored, so "mode_Competitive"
// passes, and the game type's name starts at character 5.
bool HasModePrefix(const CJString& id) { return id.GetLen() >= 5 && id.ComparePartialNoCase("MODE_", 5) == 0; }

// Player i's record, made when the list has fewer.
CActivePlayer* PlayerRecord(unsigned int i)
{
    CActivePlayerList& players = CActivePlayerList::Instance();
    // An index past the end of the list gives null, which each caller tests for.
    return i < players.GetNumberOfRecords() ? players.GetPlayer(i) : nullptr;
}

}  // namespace

// ======== The message generator ========

CFrolzimboMessageGenerator* CFrolzimboMessageGenerator::Instance()
{
    static CFrolzimboMessageGenerator s_Generator;
    return &s_Generator;
}

// The mice are polled, so moves and clicks are derived by comparing with m_History. Without an
// active screen the history stays as it is, and the differences are delivered once there is one.
void CFrolzimboMessageGenerator::SendMessagesToJScreenWindow()
{
    CZimboFrolic& mice = CZimboFrolic::Instance();
    CMouse& system = CMouse::Instance();
    // Where the system pointer is the only mouse, parking it would hold that mouse still.
    if (!mice.FollowsSystemPointer())
        system.SetPosition(kParkX, kParkY);
    CScreenWindow* screen = CScreenWindow::Active();
    if (!screen)
        return;
    // A window a handler closes goes once every mouse has been delivered.
    CJWindowDispatchScope dispatch;
    const unsigned int count = mice.GetNumberOfMice();
    for (unsigned int i = 0; i < count; ++i) {
        CZimboFrolicMouse* mouse = mice.GetMouse(i);
        if (!mouse)
            continue;
        // Set before any message goes out, since a handler may end up in OnChoice, which asks for
        // it.
        m_CurrentMouseIndex = i;
        if (m_History.size() <= i)
            m_History.resize(i + 1);
        CPoint point(mouse->GetXPosition(), mouse->GetYPosition());
        const uint32_t buttons = mouse->GetButtonStates();
        const int wheel = mouse->GetScrollChange();
        // Everything the windows ask of the engine mouse answers for this mouse.
        system.SystemReportCurrentXY(point.x, point.y);
        system.SetCurButtonsState(buttons);
        screen->SetLastPointerPosition(point);
        if (wheel != 0)
            screen->MouseWheelMoved(wheel, &point);
        // The state before this round. The stored entry is replaced only after all messages are
        // sent, so the move test and the button tests compare with the same values.
        const CMouseHistory before = m_History[i];
        if (point.x != before.m_X || point.y != before.m_Y) {
            // A move from (100, 50) to (103, 48) gives the delta (3, -2).
            CPoint delta(point.x - before.m_X, point.y - before.m_Y);
            CSequence* cursor = nullptr;
            screen->MouseMoved(&point, &delta, &cursor);
            // The sequence is set only when a window named a different one, so an unchanged cursor
            // is not set again on each move.
            if (cursor && cursor != system.GetSequence())
                system.SetSequence(cursor, true, false, false);
        }
        // One message per changed bit: going from buttons 01 to 11 leaves bit 0 alone and sends
        // MouseDown for button 1.
        for (unsigned int b = 0; b <= 30; ++b) {
            const uint32_t bit = 1u << b;
            const bool now = (buttons & bit) != 0, was = (before.m_Buttons & bit) != 0;
            if (now == was)
                continue;
            screen->SetLastKeyOrButtonTime();
            if (now)
                screen->MouseDown(CMouseButtonNumber(b), &point);
            else
                screen->MouseUp(CMouseButtonNumber(b), &point);
            // A click can change what lies under a pointer that has not moved, so the cursor is
            // asked for again.
            screen->SendGetMouseCursorMessage();
        }
        m_History[i] = {point.x, point.y, buttons};
    }
    // Outside the delivery no mouse is current; a choice reported then must not go to the last
    // mouse handled.
    m_CurrentMouseIndex = kNoMouse;
}

// ======== The menu ========

CZimboFrolicMenu::CZimboFrolicMenu(const CJWindow* parent)
    : CMenuWindow(parent, static_cast<const CJString&>(TitleString))
{
    // Play and Draw read the records of players 0 and 1, so both are asked for before anything
    // else is set up.
    CActivePlayerList::Instance().SetNumberOfActivePlayers(2);
    CFrameOverlayOptions* layout = MenuLayout();
    CTextSubstitutionList none;
    m_pPlayButton = layout->CreateButton("Play", &none);
    // The layout may not have the button, so the pointer is tested here and again before Play is
    // made the default.
    if (m_pPlayButton) {
        m_pPlayButton->SetCommand(new CObjectFunctionCommand<CZimboFrolicMenu>(this, &CZimboFrolicMenu::Play));
        // The button keeps the position the layout gave it and does not grow the menu, whose size
        // is fixed by SetSize below.
        AddChild(m_pPlayButton, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
    }
    m_pCancelButton = layout->CreateButton("Cancel", &none);
    if (m_pCancelButton) {
        m_pCancelButton->SetCommand(new CObjectFunctionCommand<CZimboFrolicMenu>(this, &CZimboFrolicMenu::Cancel));
        AddChild(m_pCancelButton, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
    }

    CGameTypeArray* types = CGameTypeArray::Instance();
    CJButton* group = nullptr;
    CJButton* competitive = nullptr;
    // Each layout button whose ID starts with "MODE_" becomes a game type button; other overlays
    // are skipped. Adding a mode to the menu therefore takes a layout button named after a game
    // type.
    for (unsigned int i = 0; i < layout->GetNumOverlays(); ++i) {
        CFrameOverlay* item = layout->GetOverlay(i);
        if (!item || !item->IsA(CFrameOverlayButton::SGetClassInfo()))
            continue;
        auto* source = static_cast<CFrameOverlayButton*>(item);
        if (!HasModePrefix(source->m_ID))
            continue;
        const CJString name(source->m_ID.GetCharPtr() + 5);
        unsigned int index = types->Find(name);
        // A name the list does not know falls back to item 0. The title is replaced only if that
        // item exists, otherwise the layout's own stays.
        if (index == CVirtualArray::NotFound)
            index = 0;
        // Each button is created with the one before it as its group, null for the first, which
        // links the modes together.
        CJButton* button = source->CreateButton(&none, group);
        if (const CGameType* type = index < types->GetNumItems() ? types->GetObject(index) : nullptr)
            button->SetTitle(type->m_DisplayName.GetLocalString());
        using CIndexCommand = CObjectFunctionLParamCommand<CZimboFrolicMenu, unsigned int>;
        button->SetCommand(new CIndexCommand(this, &CZimboFrolicMenu::GameTypeSelected, index));
        button->SetOnHoverCommand(new CIndexCommand(this, &CZimboFrolicMenu::StartHoveringGameType, index));
        button->SetOnExitHoverCommand(new CIndexCommand(this, &CZimboFrolicMenu::StopHoveringGameType, index));
        AddChild(button, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
        m_GameTypeButtons.push_back(button);
        group = button;
        if (name.Compare("Competitive") == 0)
            competitive = button;
    }
    // The starting mode is picked by activating its button instead of writing m_SelectedGameType,
    // so that button and selection agree. This waits until the loop is done, when the command is
    // attached and the group is complete.
    if (competitive)
        competitive->ActivatedByShortcutMessage();

    m_pChooser = new CMyStuffWindow;
    // The two commands carry no player; OnChoice works that out from the mouse whose message is
    // being delivered.
    m_pChooser->SetIsZimboFrolikMode(
        true, new CObjectFunctionCommand<CZimboFrolicMenu>(this, &CZimboFrolicMenu::OnShipChange),
        new CObjectFunctionCommand<CZimboFrolicMenu>(this, &CZimboFrolicMenu::OnBallChange));
    m_pChooser->SetAlwaysOnTopFlag(true);
    AddChild(m_pChooser, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);

    if (m_pPlayButton) {
        ActivateChild(m_pPlayButton);
        SetDefaultButton(m_pPlayButton);
    }
    SetCancelButton(m_pCancelButton);
    SetSize(800, 600);
    // The generator delivers the mouse messages from here on. With the screen's own handling left
    // on, an action could reach the windows twice.
    if (CScreenWindow* screen = CScreenWindow::Active())
        screen->SetMouseEnabled(false);
}

CZimboFrolicMenu::~CZimboFrolicMenu()
{
    // Windows shown after the menu rely on the screen's own mouse handling, which the constructor
    // turned off.
    if (CScreenWindow* screen = CScreenWindow::Active())
        screen->SetMouseEnabled(true);
}

void CZimboFrolicMenu::Update(float seconds)
{
    // The messages go out last, because a handler can close this menu or open another window.
    CMenuWindow::Update(seconds);
    CFrolzimboMessageGenerator::Instance()->SendMessagesToJScreenWindow();
}

void CZimboFrolicMenu::ActiveMessage(unsigned int active)
{
    CMenuWindow::ActiveMessage(active);
    // When the menu loses activation the screen takes the mouse back, and when it becomes active
    // again the generator has it alone.
    if (CScreenWindow* screen = CScreenWindow::Active())
        screen->SetMouseEnabled(active == 0);
}

void CZimboFrolicMenu::GameTypeSelected(unsigned int index)
{
    m_SelectedGameType = index;
    // The message named what the previous mode lacked, which may not hold for the new one.
    m_ErrorText = CJString();
}

void CZimboFrolicMenu::StartHoveringGameType(unsigned int index)
{
    m_HoveredGameType = index;
    m_bMiceHint = false;
}

void CZimboFrolicMenu::StopHoveringGameType(unsigned int index)
{
    // With several mice, or when entering one button is reported before leaving another, the leave
    // may be late: entering 2 and then leaving 1 must keep 2.
    if (m_HoveredGameType == index)
        m_HoveredGameType = kNone;
}

const CGameType* CZimboFrolicMenu::SelectedType() const
{
    CGameTypeArray* types = CGameTypeArray::Instance();
    // Any index outside the list counts as no selection, so callers must test for null.
    return m_SelectedGameType < types->GetNumItems() ? types->GetObject(m_SelectedGameType) : nullptr;
}

void CZimboFrolicMenu::OnBallChange() { OnChoice(true); }

void CZimboFrolicMenu::OnShipChange() { OnChoice(false); }

void CZimboFrolicMenu::OnChoice(bool ball)
{
    // A new choice may settle the complaint, so the text goes at once; Play checks again.
    m_ErrorText = CJString();
    const unsigned int mouse = CFrolzimboMessageGenerator::Instance()->GetCurrentMouseIndex();
    if (mouse == CFrolzimboMessageGenerator::kNoMouse)
        return;
    CActivePlayerList& players = CActivePlayerList::Instance();
    unsigned int player = players.GetOrAddPlayerForMouseIndex(mouse);
    // In a game where only one player rides the ball, the mouse that picks a ball becomes that
    // player (and the one that picks a ship the other).
    if (const CGameType* type = SelectedType()) {
        // Say player 0 gets only a ship and player 1 only a ball. If player 0's mouse picks a
        // ball, the positions are swapped and that mouse becomes player 1, so the ball lands in a
        // record that uses it.
        const bool gets = ball ? type->DoesPlayerGetABall(player) : type->DoesPlayerGetAShip(player);
        if (!gets) {
            players.SwapPlayerPositions();
            // The swap changed which player this mouse belongs to, so the old number would now
            // name the other one.
            player = players.FindPlayerWithMouseIndex(mouse);
        }
    }
    CActivePlayer* record = PlayerRecord(player);
    if (!record)
        return;
    if (ball)
        record->m_BallSequenceIndex = m_pChooser->GetChosenBall();
    else
        record->m_ShipStyleSheetIndex = m_pChooser->GetChosenShip();
}

void CZimboFrolicMenu::Play()
{
    const CGameType* type = SelectedType();
    if (!type)
        return;
    const CActivePlayer* first = PlayerRecord(0);
    const CActivePlayer* second = PlayerRecord(1);
    // Index 0 means nothing chosen, and a missing record counts the same.
    const unsigned int s1 = first ? first->m_ShipStyleSheetIndex : 0, b1 = first ? first->m_BallSequenceIndex : 0;
    const unsigned int s2 = second ? second->m_ShipStyleSheetIndex : 0, b2 = second ? second->m_BallSequenceIndex : 0;
    // With own balls all four choices are needed; otherwise only the first player's ship and the
    // second player's ball. Ship 3 for the first and ball 5 for the second is enough in the latter
    // case, but gives an error in the former.
    if (type->m_EachPlayerHasOwnBall) {
        if (s1 == 0 || b1 == 0 || s2 == 0 || b2 == 0) {
            m_ErrorText = ShipAndBallString;
            return;
        }
    } else if (s1 == 0 || b2 == 0) {
        m_ErrorText = ShipOrBallString;
        return;
    }
    // Stored only once the choices are complete, so a refused start leaves the remembered mode
    // alone.
    if (CPlayerStats* player = CStats::Instance()->GetCurrentPlayer())
        player->m_LastSelectedGameType = m_SelectedGameType;
    HideThisAndOpen(new CQuestSelectWindow(nullptr), true);
}

void CZimboFrolicMenu::Cancel() { Close(); }

CJString CZimboFrolicMenu::GetHoverText() const
{
    // An error hides the mice hint, and the hint hides the description of the hovered mode.
    if (!m_ErrorText.IsEmpty())
        return m_ErrorText;
    if (m_bMiceHint)
        return MiceHintString;
    CGameTypeArray* types = CGameTypeArray::Instance();
    // Covers both no hover and an index outside the list, before GetObject is called.
    if (m_HoveredGameType >= types->GetNumItems())
        return CJString();
    const CGameType* type = types->GetObject(m_HoveredGameType);
    if (!type)
        return CJString();
    CJString text = type->m_DisplayName.GetLocalString();
    text += ": ";
    text += type->m_Description.GetLocalString();
    return text;
}

// The substitutions are built anew on each draw from the player records, so a choice shows without
// any further notice to the layout.
void CZimboFrolicMenu::Draw(COffsetClippedProxyFrame* frame)
{
    CFrameOverlayOptions* layout = MenuLayout();
    CTextSubstitutionList substitutions;
    const CGameType* type = SelectedType();
    const bool ownBalls = type && type->m_EachPlayerHasOwnBall;
    substitutions.AddSubstitution("%s[HoverText]", GetHoverText());

    const CActivePlayer* first = PlayerRecord(0);
    const CActivePlayer* second = PlayerRecord(1);
    const unsigned int s1 = first ? first->m_ShipStyleSheetIndex : 0;
    // Without own balls the first player's ball and the second player's ship read as 0 here, even
    // if chosen earlier. The records keep them, so they show again when the mode is switched back.
    const unsigned int b1 = first && ownBalls ? first->m_BallSequenceIndex : 0;
    const unsigned int s2 = second && ownBalls ? second->m_ShipStyleSheetIndex : 0;
    const unsigned int b2 = second ? second->m_BallSequenceIndex : 0;
    substitutions.AddSubstitution("%s[IsTailgunnerMode]", !ownBalls);
    // The ownBalls test is needed because b1 was forced to 0 above: without it the prompt would
    // ask for a ball the mode does not use. The second player's ship is handled the same way.
    substitutions.AddSubstitution("%s[SelectABall1]", unsigned(b1 == 0 && ownBalls));
    substitutions.AddSubstitution("%s[SelectABall2]", unsigned(b2 == 0));
    substitutions.AddSubstitution("%s[SelectAShip1]", unsigned(s1 == 0));
    substitutions.AddSubstitution("%s[SelectAShip2]", unsigned(s2 == 0 && ownBalls));
    substitutions.AddSubstitution("%s[Ship2]", s2);
    substitutions.AddSubstitution("%s[Ship1]", s1);
    CPlayerShipStyleSheet::PrepareFrameOverlayOptions(s1, b1, layout, &substitutions, 1, type);
    CPlayerShipStyleSheet::PrepareFrameOverlayOptions(s2, b2, layout, &substitutions, 2, type);

    DrawBackground(frame);
    layout->ApplyToFrame(frame, &substitutions, false);
    // Two passes over the children, so those drawn in the second lie above those of the first.
    DrawChildren(frame, false);
    DrawChildren(frame, true);
    DrawForeground(frame);
    // Above every window: into the game's back buffer where the game draws, else onto this
    // window's target.
    CFrameInterface* buffer = pOrbalithTheGame ? pOrbalithTheGame->GetpGameBufferFrame() : nullptr;
    DrawMouseCursors(buffer ? buffer : frame);
}

void CZimboFrolicMenu::DrawMouseCursors(CFrameInterface* frame)
{
    if (!frame)
        return;
    // Ordered so that a player number serves as the index, with the third entry for everyone else.
    const unsigned int cursors[3] = {DefaultSequenceList.FindNoFail("MouseCursor P1"),
                                     DefaultSequenceList.FindNoFail("MouseCursor P2"),
                                     DefaultSequenceList.FindNoFail("MouseCursor P-Inactive")};
    CZimboFrolic& mice = CZimboFrolic::Instance();
    CActivePlayerList& players = CActivePlayerList::Instance();
    for (unsigned int i = 0; i < mice.GetNumberOfMice(); ++i) {
        CZimboFrolicMouse* mouse = mice.GetMouse(i);
        if (!mouse)
            continue;
        const unsigned int player = players.FindPlayerWithMouseIndex(i);
        // Players 0 and 1 take the first two cursors; any other result of the lookup takes the
        // third, which also keeps the index inside the array.
        const unsigned int cursor = cursors[player < 2 ? player : 2];
        if (CSequence* sequence = DefaultSequenceList.GetObject(cursor))
            sequence->DrawAmbientAnimation(frame, mouse->GetXPosition(), mouse->GetYPosition(), 1.0f);
    }
}
