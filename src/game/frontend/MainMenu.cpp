// The main menu and its designer record.
#include "game/frontend/MainMenu.h"

#include <cmath>

#include "app/Mouse.h"
#include "game/bricks/BrickKinds.h"
#include "game/bricks/BrickTeleporter.h"
#include "game/core/ActivePlayers.h"
#include "game/core/BallAI.h"
#include "game/core/GameType.h"
#include "game/core/LayeredSprite.h"
#include "game/core/MusicMixer.h"
#include "game/core/Playfield.h"
#include "game/core/PowerUps.h"
#include "game/core/RoundSet.h"
#include "game/frontend/FrontEndServices.h"
#include "game/frontend/MenuHelpers.h"
#include "game/frontend/MyStuff.h"
#include "game/frontend/OptionsMenu.h"
#include "game/frontend/PlayerWindows.h"
#include "game/frontend/QuestSelect.h"
#include "game/frontend/StartGameWindow.h"
#include "game/frontend/ZimboFrolicMenu.h"
#include "game/progress/GeneralObjects.h"
#include "game/progress/Stats.h"
#include "gui/SkinTheme.h"
#include "image/OffsetClippedProxyFrame.h"
#include "image/SequenceList.h"
#include "layout/FrameOverlayOptions.h"
#include "layout/TextSubstitution.h"
#include "object/PObjectProperty.h"
#include "object/PropertyArrayProperty.h"
#include "object/PropertyDeclaration.h"
#include "runtime/Command.h"
#include "runtime/Hal.h"
#include "runtime/LocalizedText.h"
#include "sound/Audio.h"
#include "sound/Jukebox.h"

namespace {

// PlayGame hands this to the player window by address, so it has to outlive that window.
CTranslatedJString s_NewPlayerTitle("New Player");

// Launched balls fly at 325 pixels per second.
constexpr float kLaunchSpeed = 5.4166665f;
// More balls than this in play: the oldest goes before the next is launched.
constexpr unsigned int kMostBallsBeforeLaunch = 7;

}  // namespace

// ======== Records ========

IMPLEMENT_PERSISTENT_CLASS(CMainMenuPowerupButton, 0.0f)

void CMainMenuPowerupButton::AddProperties()
{
    using C = CMainMenuPowerupButton;
    auto d = Declare<C>();
    // Stored as an index into the power-up types. ActivatePowerup checks it against the array
    // again before using it.
    d.List("Power-up", &C::m_PowerUp, CPowerUpTypeArray::Instance());
    d.Point("Position", &C::m_Position);
    d.Point("Size", &C::m_Size).Default(10, 10);
}

CMainMenuPowerupButton::CMainMenuPowerupButton() { InitProperties(); }
CMainMenuPowerupButton::~CMainMenuPowerupButton() { FreeProperties(); }

IMPLEMENT_PERSISTENT_CLASS(CMainMenuOptions, 0.0f)

void CMainMenuOptions::AddProperties()
{
    using C = CMainMenuOptions;
    auto d = Declare<C>();
    d.List("JWindow Skin Theme", &C::m_SkinTheme, CSkinThemeList::Instance());
    // The x value is the centre line of the button column, not its left edge: the menu's
    // constructor moves each button left by half its width. The y value is the top of the first
    // button.
    d.Point("First Button Position", &C::m_FirstButtonPosition);
    d.Int("Space Between Buttons", &C::m_SpaceBetweenButtons).Units("Pixels");
    d.String("Play Game", &C::m_PlayGame).Default("Play Game");
    d.String("Select Player", &C::m_SelectPlayer).Default("Select Player");
    d.String("High Scores", &C::m_HighScores).Default("High Scores");
    d.String("Options", &C::m_Options).Default("Options");
    d.String("Exit", &C::m_Exit).Default("Exit");
    d.Bool("Stretch All Buttons To Widest Width", &C::m_StretchAllButtonsToWidestWidth);
    d.PropertyArray("Power-up/Power-up Buttons", &C::m_NumPowerupButtons, &C::m_PowerupButtons,
                    CPObjectElement<CMainMenuPowerupButton>("Power-up/Power-up Button")
                        .DefaultClass(CMainMenuPowerupButton::SGetClassInfo()))
        .Capacity(&C::m_PowerupButtonsCapacity);
    d.String("Zimbo Frolic String", &C::m_ZimboFrolicString).Default("Zimbo Frolic(TM)");
    d.List("Ball Selected Audio", &C::m_BallSelectedAudio, CAudioArray::Instance());
    d.List("Ball Selected Sequence", &C::m_BallSelectedSequence, &DefaultSequenceList);
    d.List("Ship Selected Audio", &C::m_ShipSelectedAudio, CAudioArray::Instance());
    d.List("Ship Selected Sequence", &C::m_ShipSelectedSequence, &DefaultSequenceList);
    d.Point("Options Menu Position", &C::m_OptionsMenuPosition);
}

CMainMenuOptions::CMainMenuOptions() { InitProperties(); }
CMainMenuOptions::~CMainMenuOptions() { FreeProperties(); }

CMainMenuOptions* CMainMenuOptions::Instance() { return GeneralObjectNamed<CMainMenuOptions>("Main Menu Options"); }

// ======== Invisible button ========

CInvisableButton::CInvisableButton(const CJWindow* parent, const CJString& title) : CJButton(parent, title, nullptr)
{
    SetTargetable(false);
}

// ======== The menu ========

COrbalithMainMenu* COrbalithMainMenu::sm_pInstance = nullptr;

// The specifier takes the parent's place only while the menu is being constructed, which is how
// the designer's skin theme reaches it. It is deleted straight afterwards, so the menu must not
// hold on to its constructor's parent argument.
COrbalithMainMenu* COrbalithMainMenu::Create()
{
    CThemeSpecifier* theme = new CThemeSpecifier(CMainMenuOptions::Instance()->m_SkinTheme);
    auto* menu = new COrbalithMainMenu(theme);
    delete theme;
    return menu;
}

void COrbalithMainMenu::CloseIfOpen()
{
    if (sm_pInstance)
        sm_pInstance->Close();
}

void COrbalithMainMenu::HideThisAndOpen(CJWindow* window, bool centred)
{
    if (!window)
        return;
    // The cast is unchecked, so IsMenuWindowHack has to confirm first that the window really is a
    // menu page.
    CMenuWindow* page = window->IsMenuWindowHack() ? static_cast<CMenuWindow*>(window) : nullptr;
    // Only a menu page can take the place of the main menu, and only while the menu has a parent
    // to open it on. Everything else goes through the services, which delete a window they cannot
    // open. The qualifier names the base class's member, so that this static function of the same
    // name does not call itself.
    if (sm_pInstance && page && sm_pInstance->GetParent())
        sm_pInstance->CMenuWindow::HideThisAndOpen(page, centred);
    else
        CFrontEndServices::Get()->OpenWindow(window, centred);
}

COrbalithMainMenu::COrbalithMainMenu(const CJWindow* parent) : CMenuWindow(parent, CJString())
{
    // The newest menu becomes the instance. Close and the destructor clear the pointer only if it
    // still names their own menu, so an older menu going away does not unregister a newer one.
    sm_pInstance = this;
    SetSize(800, 600);
    CMainMenuOptions* options = CMainMenuOptions::Instance();
    const CPoint first = options->m_FirstButtonPosition;

    m_pPlayButton = new CJButton(this, options->m_PlayGame.GetLocalString(), nullptr);
    // Only this button has a position of its own. The next three are placed below the one added
    // before them, so the order of the AddChild calls is the order on screen.
    AddChild(m_pPlayButton, eWinPosTopLeftKeepInside, nullptr, first.x, first.y,
             eWinStylePixels | eWinStyleNoGrowParent);
    m_pPlayButton->SetHotKeyAddCharacterToTitleIfNotInTitleAlready('p');
    m_pPartyButton = new CJButton(this, options->m_ZimboFrolicString.GetLocalString(), nullptr);
    AddChild(m_pPartyButton, eWinPosBelowPrevious, nullptr, 0, options->m_SpaceBetweenButtons, eWinStyleNoGrowParent);
    // The letter p already belongs to the play button; m occurs in this button's default title.
    m_pPartyButton->SetHotKeyAddCharacterToTitleIfNotInTitleAlready('m');
    m_pOptionsButton = new CJButton(this, options->m_Options.GetLocalString(), nullptr);
    AddChild(m_pOptionsButton, eWinPosBelowPrevious, nullptr, 0, options->m_SpaceBetweenButtons, eWinStyleNoGrowParent);
    m_pOptionsButton->SetHotKeyAddCharacterToTitleIfNotInTitleAlready('o');
    m_pExitButton = new CJButton(this, options->m_Exit.GetLocalString(), nullptr);
    AddChild(m_pExitButton, eWinPosBelowPrevious, nullptr, 0, options->m_SpaceBetweenButtons, eWinStyleNoGrowParent);
    m_pExitButton->SetHotKeyAddCharacterToTitleIfNotInTitleAlready('x');

    // Has to come before the centring loop, which reads the final widths.
    if (options->m_StretchAllButtonsToWidestWidth)
        m_pPlayButton->StretchAllToWidestWidth(m_pExitButton, eJustifyLeft);
    // Walks the siblings from the play button to the exit button, so no other child may be added
    // between these four. Each is centred on first.x: with first.x at 400, a button 150 wide gets
    // its left edge at 400 - 75 = 325.
    for (CJWindow* button = m_pPlayButton; button; button = button->GetNext()) {
        button->SetXPos(first.x - button->GetWidth() / 2);
        if (button == m_pExitButton)
            break;
    }

    // It gets no command here; its use is as a place for the pointer to rest, which
    // UpdateHoverGame answers with an animation of its own.
    m_pBottomLeftHotSpot = new CInvisableButton(this, CJString());
    AddChild(m_pBottomLeftHotSpot, eWinPosTopLeftKeepInside, nullptr, 37, 544, eWinStylePixels | eWinStyleNoGrowParent);
    m_pBottomLeftHotSpot->SetSize(76, 26);

    m_pMyStuff = new CMyStuffWindow;
    m_pMyStuff->SetAlwaysOnTopFlag(true);
    AddChild(m_pMyStuff, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);

    for (unsigned int i = 0; i < options->m_NumPowerupButtons; ++i) {
        CMainMenuPowerupButton* record = options->m_PowerupButtons[i];
        // Empty entries are skipped, so a position in m_PowerupHotSpots need not match the
        // position in the record's array.
        if (!record)
            continue;
        auto* hotSpot = new CInvisableButton(this, CJString());
        hotSpot->SetSize(record->m_Size.x, record->m_Size.y);
        AddChild(hotSpot, eWinPosTopLeftKeepInside, nullptr, record->m_Position.x, record->m_Position.y,
                 eWinStylePixels | eWinStyleNoGrowParent);
        // The command carries the record, so ActivatePowerup knows which hot spot was pressed
        // without a search. It holds plain pointers: the options record must not drop its buttons
        // while the menu is open.
        hotSpot->SetCommand(new CObjectFunctionLParamCommand<COrbalithMainMenu, CMainMenuPowerupButton*>(
            this, &COrbalithMainMenu::ActivatePowerup, record));
        m_PowerupHotSpots.push_back(hotSpot);
    }

    const unsigned int theme = CJukeBox::PlayList.Find("Theme.ogg", CVirtualArray::NotFound);
    // If the play list has no Theme.ogg, the first song is used instead. The track gets its song
    // before the mixer switches to it, so that the switch starts the right one.
    CMusicMixer::Instance()->SetTrackToSongIndex(2, theme == CVirtualArray::NotFound ? 0 : theme);
    CMusicMixer::Instance()->SwitchToTrack(2);

    ActivateChild(m_pPlayButton);
    SetDefaultButton(m_pPlayButton);
}

COrbalithMainMenu::~COrbalithMainMenu()
{
    if (sm_pInstance == this)
        sm_pInstance = nullptr;
}

bool COrbalithMainMenu::Close()
{
    // Cleared here and not only in the destructor, so that CloseIfOpen and HideThisAndOpen stop
    // using a menu that has been closed but may not be destroyed yet. The destructor covers a menu
    // deleted without Close.
    if (sm_pInstance == this)
        sm_pInstance = nullptr;
    return CMenuWindow::Close();
}

void COrbalithMainMenu::Update(float dt)
{
    // While the menu is not active, neither the hover timing nor the children advance.
    if (!IsActive())
        return;
    UpdateHoverGame(dt);
    CJWindow::Update(dt);
}

void COrbalithMainMenu::UpdateHoverGame(float dt)
{
    CPoint screen, local;
    CMouse::Instance().Read(&screen);
    ScreenToLocal(&screen, &local);
    CJWindow* child = GetChildAtPoint(&local);
    // During the start-up delay the child under the pointer is recorded with a time well above the
    // 0.1 second threshold, so it counts as already announced. A pointer that happens to rest on a
    // button when the menu appears changes nothing until it leaves and comes back.
    if (m_StartupDelay > 0.0f) {
        m_pHoveredChild = child;
        m_HoverTime = 1.1f;
        m_StartupDelay -= dt;
        return;
    }
    // Moving to another child starts the timing again, and empty background keeps it at zero, so
    // only an unbroken rest on one child counts.
    if (child != m_pHoveredChild || !child) {
        m_HoverTime = 0.0f;
        m_pHoveredChild = child;
        return;
    }
    // At or past the threshold this child has had its turn, so a rest triggers at most one change.
    // With updates of 0.04 seconds, the first one over a new child only resets the time; the next
    // three bring it to 0.04, 0.08 and 0.12, and the last of them goes on to pick the name.
    if (m_HoverTime >= 0.1f)
        return;
    m_HoverTime += dt;
    if (m_HoverTime < 0.1f)
        return;
    const char* name = nullptr;
    if (child == m_pPlayButton)
        name = "Start";
    else if (child == m_pPartyButton)
        name = "Other Games";
    else if (child == m_pOptionsButton)
        name = "Options";
    else if (child == m_pExitButton)
        name = "Exit";
    else if (child == m_pBottomLeftHotSpot)
        name = "Kestrovar";
    // Children without a name, such as the power-up hot spots, use up their hover time too but
    // leave the current animation running.
    if (name)
        CFrontEndServices::Get()->ChangeMenuAnimation(name);
}

void COrbalithMainMenu::Draw(COffsetClippedProxyFrame* frame)
{
    CTextSubstitutionList substitutions;
    CStats* stats = CStats::Instance();
    if (stats->GetPlayerStats(stats->m_CurrentPlayer))
        substitutions.AddSubstitution("%s[Name]", CInfo::GetPlayerName());
    else
        substitutions.AddSubstitution("%s[Name]", "-");
    // Drawn before the children so that the buttons appear over the layout.
    if (CFrameOverlayOptions* layout = LayoutNamed("Main Menu"))
        layout->ApplyToFrame(frame, &substitutions, false);
    CJWindow::Draw(frame);
}

bool COrbalithMainMenu::MouseDown(CMouseButtonNumber button, CPoint* point)
{
    // The children get the press first; only one that none of them takes can launch a ball.
    if (CJWindow::MouseDown(button, point))
        return true;
    if (button != eLeftButton)
        return false;
    // The point is passed on unconverted and LaunchBallFrom compares it with sprite positions, so
    // the menu and the playfield have to share the same origin and scale.
    if (point)
        LaunchBall(*point);
    // The press counts as handled even if no ball could be launched.
    return true;
}

bool COrbalithMainMenu::ParentNotify(CJWindow* sender, CNotifyMessage code)
{
    if (code == eNotifyActivated && sender) {
        if (sender == m_pOptionsButton) {
            // Opened over the menu, which stays in place, whereas the party page below is opened
            // through HideThisAndOpen and takes the menu's place.
            if (CJWindow* options = COrbalithOptionsMenu::Create(nullptr))
                OpenModalWindow(options, eWinPosCentred);
            return true;
        }
        if (sender == m_pPartyButton) {
            if (CJWindow* party = CZimboFrolicMenu::Create(nullptr))
                HideThisAndOpen(party, true);
            return CMenuWindow::ParentNotify(sender, code);
        }
        if (sender == m_pPlayButton) {
            PlayGame();
            return true;
        }
        if (sender == m_pExitButton) {
            Close();
            QuitGame();
            return true;
        }
    }
    return CMenuWindow::ParentNotify(sender, code);
}

// May run twice for one press: when the player has no name yet, the name window gets this same
// function as its command and comes back here. The steps before that check must therefore be
// harmless to repeat, as setting the player count and the game type is.
void COrbalithMainMenu::PlayGame()
{
    CActivePlayerList::Instance().SetNumberOfActivePlayers(1);
    CStats* stats = CStats::Instance();
    CPlayerStats* player = stats->GetPlayerStats(stats->m_CurrentPlayer);
    const unsigned int quest = CGameTypeArray::Instance()->Find("Quest");
    // Without a game type called Quest, the first one in the array is selected.
    if (player)
        player->m_LastSelectedGameType = quest == CVirtualArray::NotFound ? 0 : quest;
    // Checked again on the way back from the name window, so a name that is still empty opens the
    // window once more instead of starting a game.
    if (player && player->m_Name.IsEmpty()) {
        auto* edit =
            new CPlayerEditWindow(nullptr, &s_NewPlayerTitle, player,
                                  new CObjectFunctionCommand<COrbalithMainMenu>(this, &COrbalithMainMenu::PlayGame));
        OpenModalWindow(edit, eWinPosCentred);
        return;
    }
    // With fewer than two round sets there is no quest to choose, so the selection is skipped: a
    // suspended game leads to the resume menu, anything else to the new game menu.
    if (CRoundSetList::Instance()->GetNumItems() < 2) {
        CPlayerStatsForRoundSet* record = stats->GetCurrentPlayerStats();
        if (record && record->m_pSuspendedGame)
            CMenuWindow::HideThisAndOpen(new CResumeGameMenu(nullptr, false), true);
        else
            CMenuWindow::HideThisAndOpen(new CNewGameMenu(nullptr), true);
        return;
    }
    OpenModalWindow(new CQuestSelectWindow(nullptr), eWinPosCentred);
}

void COrbalithMainMenu::LaunchBall(const CPoint& point)
{
    // Without a teleporter exit on the playfield, a click launches nothing.
    if (CBrickTeleporter* exit = CBrickTeleporter::FindAnyExit())
        LaunchBallFrom(exit, point);
}

void COrbalithMainMenu::LaunchBallFrom(CBrickTeleporter* teleporter, const CPoint& point)
{
    CPlayfield* playfield = CPlayfield::Instance();
    CLayeredSprite* from = teleporter ? teleporter->GetOwnerSprite() : nullptr;
    if (!playfield || !from)
        return;
    CSpriteList* balls = playfield->GetSpriteByNumber(CPlayfield::kBallListA);
    // The test comes before the new ball is added: with 8 balls in play one is marked and one is
    // launched, which leaves 8 once the marked one has gone. With 7 nothing is removed.
    if (balls && balls->GetCount() > kMostBallsBeforeLaunch)
        balls->GetFirst()->MarkForDeletion();
    CBallAI* ball = playfield->SpawnNewBall();
    CLayeredSprite* sprite = ball ? ball->GetOwnerSprite() : nullptr;
    if (sprite) {
        sprite->SetPosition(from->m_Position);
        const CFPoint last = sprite->m_Position;
        // The last position is set to the same point, so that the jump from where the ball was
        // spawned to the teleporter does not count as movement.
        sprite->SetLastPosition(&last);
        CFPoint direction(float(point.x) - from->m_Position.x, float(point.y) - from->m_Position.y);
        const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
        // Scales the direction to length 1 so that the distance of the click does not affect the
        // speed. From (100, 100) to a click at (130, 140) the offset is (30, 40) with length 50,
        // giving (0.6, 0.8) and a velocity of about (3.25, 4.33). A click exactly on the
        // teleporter has length 0 and must not be divided by.
        if (length > 0.0f)
            direction = CFPoint(direction.x / length, direction.y / length);
        sprite->m_Velocity = CFPoint(direction.x * kLaunchSpeed, direction.y * kLaunchSpeed);
        // The ball's own speed has to agree with the length of the velocity just set.
        ball->m_Speed = kLaunchSpeed;
    }
    // Runs even if no ball could be made, so the teleporter reacts to every click that gets this
    // far.
    teleporter->Activate();
}

void COrbalithMainMenu::ActivatePowerup(CMainMenuPowerupButton* record)
{
    CPlayfield* playfield = CPlayfield::Instance();
    if (!record || !playfield)
        return;
    CPowerUpTypeArray* types = CPowerUpTypeArray::Instance();
    // The stored index may be out of date compared with the list of types, so it is checked before
    // the lookup.
    if (record->m_PowerUp >= types->GetNumItems())
        return;
    CSpriteList* ships = playfield->GetSpriteByNumber(CPlayfield::kPlayerShipsList);
    // The first ship in the list receives the power-up. With no ship, or a sprite of another
    // class, the pointer is null and the power-up is still activated with it.
    auto* ship = dynamic_cast<CLayeredSprite*>(ships ? ships->GetFirst() : nullptr);
    CPowerUpBase::CActivateParams params(ship);
    if (CPowerUpBase* type = types->GetObject(record->m_PowerUp))
        type->ActivatePowerup(&params);
}
