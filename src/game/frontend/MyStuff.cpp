// The My Stuff window and its picture button.
#include "game/frontend/MyStuff.h"

#include <cstdlib>

#include "app/Mouse.h"
#include "game/core/CatalogWindows.h"
#include "game/core/ExperiencePoints.h"
#include "game/core/PlayerShipStyleSheet.h"
#include "game/core/Playfield.h"
#include "game/core/RoundSet.h"
#include "game/frontend/FrontEndPictures.h"
#include "game/frontend/FrontEndServices.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/MenuHelpers.h"
#include "game/frontend/PlanetSelect.h"
#include "game/frontend/SuggestOtherModes.h"
#include "game/frontend/Trophies.h"
#include "game/progress/Quests.h"
#include "game/progress/Ranks.h"
#include "game/progress/Stats.h"
#include "image/OffsetClippedProxyFrame.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "layout/FrameOverlayBasicOverlays.h"
#include "layout/FrameOverlayImageOverlays.h"
#include "layout/FrameOverlayOptions.h"
#include "layout/TextSubstitution.h"
#include "runtime/Command.h"
#include "runtime/File.h"
#include "runtime/JString.h"
#include "runtime/LocalizedText.h"

// Shows the player's ship and ball with buttons for those unlocked at the current rank, and
// doubles as the rank screen while the playfield has an experience display.
// SetRankFromCurrentPlayer compares the rank with m_ShownRank and on a change has RefreshControls
// rebuild the buttons from the markers of the layout "MyStuff". A click goes through Choose, which
// stores the choice in the current player; Draw copies it back into the layout before painting.
// Update runs the fades and carries out a requested continue. Closing the rank screen deletes the
// window, so no member may be used after that.
CTranslatedJString SaveAndExitToolTipString(
    "This will save the game in progress\nand allow you to continue playing it\nat a later time.");

namespace {

constexpr float kFadeSeconds = 0.2f;

CFrameOverlayOptions* Layout(const char* name) { return LayoutNamed(name); }

// The number after the prefix of a marker's "ID" ("S_3" -> 3), when the ID has the prefix.
bool MarkerNumber(const CJString& id, const char* prefix, unsigned int* n)
{
    // Both prefixes in use are two characters long, which the fixed 2 here and in the number's
    // offset relies on. An ID of just "S_" passes and gives 0; on failure n is left untouched.
    if (id.GetLen() < 2 || id.ComparePartialNoCase(prefix, 2) != 0)
        return false;
    *n = unsigned(std::strtoul(id.GetCharPtr() + 2, nullptr, 10));
    return true;
}

// Writes into the layout object itself, which is shared through the layout list, so the value has
// to be set again before painting. An item that is missing or of another overlay type is left
// alone.
void SetSequenceOf(CFrameOverlayOptions* layout, const char* item, unsigned int sequence)
{
    CFrameOverlay* overlay = layout ? layout->FindOverlay(item, nullptr) : nullptr;
    if (overlay && overlay->IsA(CFrameOverlaySequenceOverlay::SGetClassInfo()))
        static_cast<CFrameOverlaySequenceOverlay*>(overlay)->m_Sequence = sequence;
}

void ApplyLayout(CFrameOverlayOptions* layout, COffsetClippedProxyFrame* frame, CTextSubstitutionList* substitutions,
                 float opacity)
{
    if (!layout)
        return;
    CFrameOverlay::CDrawParams params;
    params.m_pFrame = frame;
    params.m_pSubstitutions = substitutions;
    params.m_Opacity = opacity;
    layout->ApplyToFrame(&params);
}

// The choice's effect where the layout's sequence item shows the choice.
void PlayEffectAtItem(CJWindow* window, CFrameOverlayOptions* layout, const char* item, unsigned int sequence)
{
    CFrameOverlay* overlay = layout ? layout->FindOverlay(item, nullptr) : nullptr;
    if (overlay && overlay->IsA(CFrameOverlaySequenceOverlay::SGetClassInfo()))
        PlayEffectAt(window, static_cast<CFrameOverlaySequenceOverlay*>(overlay)->m_Position, sequence);
}

// The result is used without a null test; the constructor and RefreshOverlays check
// GetNumPlayers() before calling this.
CPlayerStats* CurrentPlayer() { return CStats::Instance()->GetCurrentPlayer(); }

}  // namespace

// ======== Picture button ========

CSpecialButton::CSpecialButton(const CJWindow* parent, unsigned int sequenceIndex, const CJString* title)
    : CJButton(parent, title, nullptr), m_SequenceIndex(sequenceIndex)
{
    SetTargetable(false);
    if (m_SequenceIndex != 0 && m_SequenceIndex < DefaultSequenceList.GetNumItems())
        if (CSequence* sequence = DefaultSequenceList.GetObject(m_SequenceIndex))
            sequence->GetpFrame(0);
}

CSpecialButton::~CSpecialButton() = default;

void CSpecialButton::Draw(COffsetClippedProxyFrame* frame)
{
    // Index 0 stands for no picture, and an index past the end of the list is treated the same
    // way: the button then paints nothing.
    if (!frame || m_SequenceIndex == 0 || m_SequenceIndex >= DefaultSequenceList.GetNumItems())
        return;
    if (CSequence* sequence = DefaultSequenceList.GetObject(m_SequenceIndex))
        sequence->DrawAmbientAnimation(frame, GetWidth() / 2, GetHeight() / 2, 1.0f);
}

// ======== The window ========

CMyStuffWindow::CMyStuffWindow() : CJWindow(nullptr, "~MyStuff")
{
    SetSize(800, 600);
    CFileBuf::SetLoadOrderLogErrorMessageFunction(nullptr);
    // Taken before the first rank lookup, because that lookup can build the rank screen's buttons,
    // which compare this value with the points held now to decide whether a promotion has to be
    // celebrated.
    if (CStats::Instance()->GetNumPlayers() > 0)
        m_XpAtLastRankChange = CurrentPlayer()->m_ExperiencePoints;
    SetRankFromCurrentPlayer();
}

CMyStuffWindow::~CMyStuffWindow()
{
    // A rank screen closed by anything but its display (every window closed at once) leaves the
    // display without a screen to draw beside.
    CPlayfield* playfield = CPlayfield::Instance();
    if (playfield && playfield->m_pExperienceOnDisplay && playfield->m_pExperienceOnDisplay->m_pDisplayWindow == this)
        playfield->m_pExperienceOnDisplay->m_pDisplayWindow = nullptr;
    // The window owns both commands; see SetIsZimboFrolikMode, which takes them over.
    delete m_pShipChosenCommand;
    delete m_pBallChosenCommand;
}

// The first parameter is ignored and the window is built without a parent, so the caller has to
// open it. Mind the order of the commands: ball before ship here, ship before ball in
// SetIsZimboFrolikMode.
CJWindow* CMyStuffWindow::Create(CJWindow*, bool zimboFrolikMode, CCommand* ballChosen, CCommand* shipChosen)
{
    auto* window = new CMyStuffWindow;
    window->SetIsZimboFrolikMode(zimboFrolikMode, shipChosen, ballChosen);
    return window;
}

unsigned int CMyStuffWindow::GetBigShipSequenceIndexForShipSequenceIndex(unsigned int shipSequence)
{
    return CPlayerShipStyleSheet::GetBigShipPicture(shipSequence);
}

unsigned int CMyStuffWindow::GetSmallShipSequenceIndexForShipSequenceIndex(unsigned int shipSequence)
{
    return CPlayerShipStyleSheet::GetSmallShipPicture(shipSequence);
}

// Runs from the constructor and again at each Draw outside Zimbo Frolik mode, so a rank gained
// while the window is open rebuilds the buttons. With an unchanged rank it returns early, which
// keeps the buttons and their hover state alive between frames.
void CMyStuffWindow::SetRankFromCurrentPlayer()
{
    const int rank = int(CRanks::Instance()->GetRankIndexExperiencePoints(CInfo::GetExperiencePoints()));
    if (rank == m_ShownRank)
        return;
    m_ShownRank = rank;
    RefreshControls();
}

int CMyStuffWindow::GetShipStyleSheetIndexForUnlockableShipNumber(unsigned int n) const
{
    // A negative shown rank is taken as rank 0, since the cast to unsigned would otherwise turn it
    // into a huge rank. The result is -1 when the n-th ship is not to be had at this rank; the
    // ball lookup below works the same way.
    const unsigned int sheet = CRanks::Instance()->GetUnlockableShip(n, unsigned(m_ShownRank < 0 ? 0 : m_ShownRank));
    return sheet == CRanks::NotFound ? -1 : int(sheet);
}

int CMyStuffWindow::GetBallSequenceIndexForUnlockableBallNumber(unsigned int n) const
{
    const unsigned int ball = CRanks::Instance()->GetUnlockableBall(n, unsigned(m_ShownRank < 0 ? 0 : m_ShownRank));
    return ball == CRanks::NotFound ? -1 : int(ball);
}

// Deletes every child and builds the set anew, so pointers to the old buttons are invalid
// afterwards. The rank screen's buttons come last, because their unlock effect is placed over the
// newest ship or ball button made in the loop.
void CMyStuffWindow::RefreshControls()
{
    // Ends only because a deleted child leaves its parent's list, which makes the next one the
    // first.
    while (CJWindow* child = GetFirstChild())
        delete child;
    m_pFocusButton = nullptr;
    m_pNewestShipButton = m_pNewestBallButton = nullptr;
    m_pContinueButton = m_pTrophiesButton = m_pStopButton = nullptr;
    m_ShipButtonCount = 0;

    CFrameOverlayOptions* layout = Layout("MyStuff");
    CPlayerShipStyleSheetArray* sheets = CPlayerShipStyleSheetArray::Instance();
    for (unsigned int i = 0; layout && i < layout->GetNumOverlays(); ++i) {
        CFrameOverlay* item = layout->GetOverlay(i);
        if (!item || !item->IsA(CFrameOverlayPositionMarker::SGetClassInfo()))
            continue;
        auto* marker = static_cast<CFrameOverlayPositionMarker*>(item);
        // Only the marker's width counts: the buttons are square.
        const int side = marker->m_Size.x;
        unsigned int n = 0;
        if (MarkerNumber(marker->m_ID, "S_", &n)) {
            const int sheet = GetShipStyleSheetIndexForUnlockableShipNumber(n);
            if (sheet < 0)
                continue;
            // Counted before the picture is checked, so an unlocked ship without a valid picture
            // still takes up its cell in IsPointInButtonAreas.
            ++m_ShipButtonCount;
            const unsigned int ship = sheets->GetShipSequenceIndexFromStyleSheet(unsigned(sheet));
            if (ship == 0 || ship >= DefaultSequenceList.GetNumItems())
                continue;
            auto* button = new CSpecialButton(this, GetSmallShipSequenceIndexForShipSequenceIndex(ship));
            button->SetPosAndSize(marker->m_Position.x, marker->m_Position.y, side, side);
            // The commands carry the marker's number n, not the style sheet; Choose and Draw look
            // the sheet up again from n and the shown rank.
            button->SetCommand(
                new CObjectFunctionLParamCommand<CMyStuffWindow, unsigned int>(this, &CMyStuffWindow::ShipSelected, n));
            button->SetOnHoverCommand(new CObjectFunctionLParamCommand<CMyStuffWindow, unsigned int>(
                this, &CMyStuffWindow::StartShipHovering, n));
            button->SetOnExitHoverCommand(new CObjectFunctionLParamCommand<CMyStuffWindow, unsigned int>(
                this, &CMyStuffWindow::StopShipHovering, n));
            AddChild(button, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
            // Each button replaces the one before, so the last matching marker in the layout's
            // order counts as the newest.
            m_pNewestShipButton = button;
        } else if (MarkerNumber(marker->m_ID, "B_", &n)) {
            const int ball = GetBallSequenceIndexForUnlockableBallNumber(n);
            if (ball < 0)
                continue;
            auto* button = new CSpecialButton(this, unsigned(ball));
            button->SetPosAndSize(marker->m_Position.x, marker->m_Position.y, side, side);
            button->SetCommand(
                new CObjectFunctionLParamCommand<CMyStuffWindow, unsigned int>(this, &CMyStuffWindow::BallSelected, n));
            AddChild(button, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
            m_pNewestBallButton = button;
        }
    }

    CPlayfield* playfield = CPlayfield::Instance();
    if (playfield && playfield->m_pExperienceOnDisplay)
        MakeRankScreenButtons();
}

// A rank that unlocks no ship, or an index without a rank, gets the ball effect; the sound is the
// same for both.
void CMyStuffWindow::PlayUnlockEffect(unsigned int rankIndex)
{
    CRanks* ranks = CRanks::Instance();
    const CRank* rank = ranks->GetRankByIndex(rankIndex);
    if (rank && rank->m_ShipStyleSheetToUnlock != 0)
        PlayEffectOver(m_pNewestShipButton, ranks->m_ShipUnlockedSequence);
    else
        PlayEffectOver(m_pNewestBallButton, ranks->m_BallUnlockedSequence);
    CPlayfield::GetServices()->PlayAudio(ranks->m_ShipOrBallUnlockedAudio);
}

void CMyStuffWindow::MakeRankScreenButtons()
{
    CRanks* ranks = CRanks::Instance();
    const unsigned int xp = CInfo::GetExperiencePoints();
    const unsigned int rankIndex = ranks->GetRankIndexExperiencePoints(xp);
    // Ranks are compared, not points, so points gained within one rank play nothing. Storing the
    // new points right after the effect keeps a later rebuild from playing it again for the same
    // promotion.
    if (rankIndex != ranks->GetRankIndexExperiencePoints(m_XpAtLastRankChange)) {
        PlayUnlockEffect(rankIndex);
        m_XpAtLastRankChange = xp;
        // Reaching rank index 1 makes Draw add the unlock tutorial.
        if (rankIndex == 1)
            m_bFirstPromotion = true;
    }

    const unsigned int rounds = CPlayfield::GetServices()->GetNumRounds();
    // The test for 0 has to come first: rounds is unsigned, and 0 - 1 would wrap to the largest
    // value. With 50 rounds, round index 49 is the last level.
    const bool lastLevel = rounds == 0 || CPlayfield::Instance()->m_RoundIndex >= rounds - 1;

    CFrameOverlayOptions* layout = Layout("MyStuff");
    CTextSubstitutionList substitutions;
    m_pContinueButton = layout ? layout->CreateButton("Continue", &substitutions) : nullptr;
    if (m_pContinueButton) {
        m_pContinueButton->SetHotKey(kCharEnter);
        m_pContinueButton->SetCommand(
            new CObjectFunctionCommand<CMyStuffWindow>(this, &CMyStuffWindow::ContinuePressed));
        AddChild(m_pContinueButton, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
        // On the last level there is no Stop button, and the other two shift by 20 pixels:
        // Continue down, Trophies up.
        if (lastLevel)
            m_pContinueButton->SetYPos(m_pContinueButton->GetPos().top + 20);
        // Only marks the button; the next Draw moves the pointer onto it.
        m_pFocusButton = m_pContinueButton;
    }
    m_pTrophiesButton = layout ? layout->CreateButton("Trophies", &substitutions) : nullptr;
    if (m_pTrophiesButton) {
        m_pTrophiesButton->SetCommand(
            new CObjectFunctionCommand<CMyStuffWindow>(this, &CMyStuffWindow::OpenTrophyRoom));
        AddChild(m_pTrophiesButton, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
        if (lastLevel)
            m_pTrophiesButton->SetYPos(m_pTrophiesButton->GetPos().top - 20);
    }
    if (!lastLevel) {
        m_pStopButton = layout ? layout->CreateButton("Stop", &substitutions) : nullptr;
        if (m_pStopButton) {
            m_pStopButton->SetCommand(new CObjectFunctionCommand<CMyStuffWindow>(this, &CMyStuffWindow::StopForNow));
            m_pStopButton->SetToolTip(&SaveAndExitToolTipString, 1);
            AddChild(m_pStopButton, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
        }
    }
}

// The window is not closed from its own button's command. RequestContinue is handed on as the step
// to run after any suggestion, and the closing itself is left to Update, which acts on
// m_bContinueRequested.
void CMyStuffWindow::ContinuePressed()
{
    SuggestOtherModesIfNeededThenDoThis(
        new CObjectFunctionCommand<CMyStuffWindow>(this, &CMyStuffWindow::RequestContinue));
}

void CMyStuffWindow::RefreshOverlays()
{
    CFrameOverlayOptions* layout = Layout("MyStuff");
    if (!layout || CStats::Instance()->GetNumPlayers() == 0)
        return;
    CPlayerStats* player = CurrentPlayer();
    const unsigned int ship =
        CPlayerShipStyleSheetArray::Instance()->GetShipSequenceIndexFromStyleSheet(player->m_ShipArt);
    // Ship sequence 0 or one out of range sets the item to 0, so no picture of an earlier ship
    // stays behind in the shared layout.
    SetSequenceOf(
        layout, "Ship",
        ship != 0 && ship < DefaultSequenceList.GetNumItems() ? GetBigShipSequenceIndexForShipSequenceIndex(ship) : 0);
    SetSequenceOf(layout, "Ball", player->m_BallArt);
}

void CMyStuffWindow::ShipSelected(unsigned int n) { Choose(true, n); }

void CMyStuffWindow::BallSelected(unsigned int n) { Choose(false, n); }

void CMyStuffWindow::Choose(bool ship, unsigned int n)
{
    // Opens a log session that is closed at the end of the function; an early return in between
    // would leave it open.
    CFileBuf::LoadOrderLogBeginLoadSession("ShipSelected");
    if (ship) {
        // Drops the ship information at once instead of letting it fade, so that it does not cover
        // the choice just made.
        m_bHovering = false;
        m_ShipInfoOpacity = m_SpecialtyBackgroundOpacity = 0.0f;
    }
    CMainMenuOptions* options = CMainMenuOptions::Instance();
    CPlayfield::GetServices()->PlayAudio(ship ? options->m_ShipSelectedAudio : options->m_BallSelectedAudio);
    const int chosen =
        ship ? GetShipStyleSheetIndexForUnlockableShipNumber(n) : GetBallSequenceIndexForUnlockableBallNumber(n);
    // A number that is not unlocked gives -1 and leaves the player's present choice as it is.
    if (chosen >= 0)
        (ship ? CurrentPlayer()->m_ShipArt : CurrentPlayer()->m_BallArt) = unsigned(chosen);
    // In Zimbo Frolik mode the choice is also recorded in the window, with 0 for none, and no
    // effect is played: Draw does not paint the layout whose items the effect would be placed on.
    if (m_bZimboFrolikMode)
        (ship ? m_ChosenShip : m_ChosenBall) = chosen >= 0 ? unsigned(chosen) : 0;
    else
        PlayEffectAtItem(this, Layout("MyStuff"), ship ? "Ship" : "Ball",
                         ship ? options->m_ShipSelectedSequence : options->m_BallSelectedSequence);
    // The command is run but kept, so it runs again at each further choice.
    if (CCommand* command = ship ? m_pShipChosenCommand : m_pBallChosenCommand)
        command->Execute();
    RefreshOverlays();
    CFileBuf::LoadOrderLogEndSession();
}

void CMyStuffWindow::StartShipHovering(unsigned int n)
{
    m_bHovering = true;
    // Stays set after hovering ends, because Draw still needs the ship while its information fades
    // out.
    m_HoveredShip = int(n);
}

void CMyStuffWindow::StopShipHovering(unsigned int n)
{
    // When the pointer moves straight to another ship, that button's start may arrive before this
    // one's exit. Ignoring an exit for a ship no longer current keeps the new hover alive.
    if (int(n) == m_HoveredShip)
        m_bHovering = false;
}

// Takes ownership of both commands and deletes the ones held before. They must be two different
// objects, and neither may be one the window already holds, or it would be deleted twice or used
// after deletion. Null means no command.
void CMyStuffWindow::SetIsZimboFrolikMode(bool on, CCommand* shipCommand, CCommand* ballCommand)
{
    m_bZimboFrolikMode = on;
    delete m_pShipChosenCommand;
    delete m_pBallChosenCommand;
    m_pShipChosenCommand = shipCommand;
    m_pBallChosenCommand = ballCommand;
}

// Tells whether the pointer is over the cells of the unlocked ships, six to a row. Ships 1-6 and
// 13-18 lie in area 1, ships 7-12 and 19-24 in area 2; a marker's size is that of one cell. With
// 14 ships, area 1 has 6 cells in its first row and 14 - 12 = 2 below, and area 2 has 6 in its
// first row only.
bool CMyStuffWindow::IsPointInButtonAreas(const CPoint& point) const
{
    CFrameOverlayOptions* layout = Layout("ShipSpecialtyBackgroundOverlay");
    CFrameOverlayPositionMarker* area1 = layout ? layout->FindPositionMarker("ButtonArea1") : nullptr;
    CFrameOverlayPositionMarker* area2 = layout ? layout->FindPositionMarker("ButtonArea2") : nullptr;
    CFrameOverlayPositionMarker* lower = layout ? layout->FindPositionMarker("ButtonAreaLowerLimit") : nullptr;
    const int n = int(m_ShipButtonCount);
    // Left and top edges are inside, right and bottom edges outside, so adjoining cells do not
    // overlap.
    auto inside = [&point](int left, int top, int right, int bottom) {
        return point.x >= left && point.x < right && point.y >= top && point.y < bottom;
    };
    auto across = [](int count) { return count < 6 ? count : 6; };
    // The second rows reach down to this marker's y rather than by one cell height. Without the
    // marker the limit is 0, and those rows are empty for areas placed on the screen.
    const int lowerY = lower ? lower->m_Position.y : 0;
    if (area1) {
        const CPoint& p = area1->m_Position;
        const CPoint& s = area1->m_Size;
        if (inside(p.x, p.y, p.x + across(n) * s.x, p.y + s.y))
            return true;
        if (n > 12 && inside(p.x, p.y + s.y, p.x + across(n - 12) * s.x, lowerY))
            return true;
    }
    if (area2) {
        const CPoint& p = area2->m_Position;
        const CPoint& s = area2->m_Size;
        if (n > 6 && inside(p.x, p.y, p.x + across(n - 6) * s.x, p.y + s.y))
            return true;
        if (n > 18 && inside(p.x, p.y + s.y, p.x + across(n - 18) * s.x, lowerY))
            return true;
    }
    return false;
}

void CMyStuffWindow::Update(float dt)
{
    // A full fade takes 0.2 seconds: with dt = 0.05 the step is 0.25, so an opacity goes from 0 to
    // 1 in four updates. The clamps keep it within 0 to 1.
    const float step = dt / kFadeSeconds;
    if (m_bHovering) {
        m_ShipInfoOpacity = m_ShipInfoOpacity + step > 1.0f ? 1.0f : m_ShipInfoOpacity + step;
        m_SpecialtyBackgroundOpacity =
            m_SpecialtyBackgroundOpacity + step > 1.0f ? 1.0f : m_SpecialtyBackgroundOpacity + step;
    } else {
        m_ShipInfoOpacity = m_ShipInfoOpacity - step < 0.0f ? 0.0f : m_ShipInfoOpacity - step;
        CPoint pointer;
        CMouse::Instance().Read(&pointer);
        // The background holds its opacity while the pointer is over the ship cells, so it does
        // not flicker on the way from one button to the next; only the ship's information fades
        // there.
        if (!IsPointInButtonAreas(pointer))
            m_SpecialtyBackgroundOpacity =
                m_SpecialtyBackgroundOpacity - step < 0.0f ? 0.0f : m_SpecialtyBackgroundOpacity - step;
    }
    if (m_bContinueRequested) {
        // Closing the rank screen deletes this window.
        Continue();
        return;
    }
    CJWindow::Update(dt);
}

void CMyStuffWindow::Draw(COffsetClippedProxyFrame* frame)
{
    DrawChildren(frame, false);
    if (m_pFocusButton) {
        // Done here and not in RefreshControls, which already runs in the constructor, before the
        // window has been opened at its place on the screen. Clearing the pointer makes it a
        // single move, after which the player has the mouse again.
        const CRect& rect = m_pFocusButton->GetScreenRect();
        CMouse::Instance().SetPosition(unsigned((rect.left + rect.right) / 2), unsigned((rect.top + rect.bottom) / 2));
        m_pFocusButton = nullptr;
    }
    if (!m_bZimboFrolikMode) {
        // The rank comes first, since it may replace the buttons; the overlays have to be
        // refreshed before the layout is applied, because their sequences live in the shared
        // layout.
        SetRankFromCurrentPlayer();
        RefreshOverlays();
        CTextSubstitutionList substitutions;
        ApplyLayout(Layout("MyStuff"), frame, &substitutions, 1.0f);
        if (m_bFirstPromotion)
            ApplyLayout(Layout("BallShip Unlock tutorial"), frame, &substitutions, 1.0f);
        if (m_SpecialtyBackgroundOpacity > 0.0f)
            ApplyLayout(Layout("ShipSpecialtyBackgroundOverlay"), frame, &substitutions, m_SpecialtyBackgroundOpacity);
        // Looked up afresh from the number and the shown rank; -1 means no ship has been hovered
        // or it is not unlocked, and no information is painted.
        const int sheet =
            m_HoveredShip >= 0 ? GetShipStyleSheetIndexForUnlockableShipNumber(unsigned(m_HoveredShip)) : -1;
        if (m_ShipInfoOpacity > 0.0f && sheet >= 0) {
            CFrameOverlayOptions* specialty = Layout("ShipSpecialtyOverlay");
            CTextSubstitutionList details;
            // Fills the layout and its own substitution list for the hovered ship together with
            // the player's current ball, so it has to run right before the layout is applied.
            CPlayerShipStyleSheet::PrepareFrameOverlayOptions(unsigned(sheet), CurrentPlayer()->m_BallArt, specialty,
                                                              &details, 0, nullptr);
            ApplyLayout(specialty, frame, &details, m_ShipInfoOpacity);
        }
    }
    // The second pass over the children comes after the layouts, which therefore lie between the
    // two passes.
    DrawChildren(frame, true);
}

// The window may be gone on return, so a caller has to leave at once, as Update does.
void CMyStuffWindow::Continue()
{
    if (CPlayfield* playfield = CPlayfield::Instance())
        playfield->CloseRankScreen();
}

void CMyStuffWindow::StopForNow()
{
    CPlayfield* playfield = CPlayfield::Instance();
    // Saved first, while the rank screen is still open.
    playfield->SaveGameStateToSuspendStructure(true);
    // Closing the rank screen deletes this window: nothing of it is used from here on.
    playfield->CloseRankScreen();
    // Comes before the next window is opened, because HideThisAndOpen puts that window in the main
    // menu's place and brings the menu back when it closes.
    CFrontEndServices::Get()->ActivatMainMenu();
    CQuest* quest = CQuest::Active();
    // Planet selection opens only if a quest is active and has a planet for the selected round
    // set; otherwise the player gets the catalog.
    if (quest && quest->GetPlanetInfoFromRoundSetIndex(CInfo::GetSelectedRoundsetIndex()))
        COrbalithMainMenu::HideThisAndOpen(new CPlanetSelectWindow(nullptr), true);
    else
        COrbalithMainMenu::HideThisAndOpen(CCatalogWindows::Instance().CreateCatalogWindow(nullptr), true);
}

void CMyStuffWindow::OpenTrophyRoom()
{
    // If no trophy window is created, nothing opens and this window stays as it is.
    if (CJWindow* trophies = CTrophyWindow::Create(this))
        OpenWindow(trophies, eWinPosCentred);
}
