// The level select and resume menus.
#include "game/frontend/StartGameWindow.h"

#include "game/core/BrickLayout.h"
#include "game/core/GameType.h"
#include "game/core/Playfield.h"
#include "game/core/RoundSet.h"
#include "game/frontend/FrontEndPictures.h"
#include "game/frontend/FrontEndServices.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/MenuHelpers.h"
#include "game/progress/Achievements.h"
#include "game/progress/Stats.h"
#include "gui/SkinTheme.h"
#include "gui/WindowedBrowsableImage.h"
#include "image/OffsetClippedProxyFrame.h"
#include "image/SequenceList.h"
#include "layout/FrameOverlayBasicOverlays.h"
#include "layout/FrameOverlayOptions.h"
#include "layout/TextSubstitution.h"
#include "runtime/Command.h"
#include "runtime/LocalizedText.h"
#include "text/Font.h"

namespace {

CTranslatedJString s_SelectLevelTitle("Select Level and Difficulty");
CTranslatedJString s_Difficulty("&Difficulty:");
CTranslatedJString s_SelectLevelText("Select the level you would like to start from");
CTranslatedJString s_NotEnabledTitle("Level Not Enabled Yet");
CTranslatedJString s_NotEnabledText(
    "You cannot start from that level because you have not progressed that far in the game.  You must complete the "
    "previous levels before you can play this one.");
CTranslatedJString s_Completed("Completed");
CTranslatedJString s_NotCompleted("Not Completed");
CTranslatedJString s_Locked("Locked");
CTranslatedJString s_ResumeTitle("Resume Game");
CTranslatedJString s_PlayerMessage(
    "The selected player has a previously suspended game.  You can resume where you left off, or you can start a new "
    "game from any unlocked level in the selected level set which will delete the suspended one.");
CTranslatedJString s_SetMessage(
    "The selected level set has a previously suspended game.  You can resume where you left off with your previous "
    "score and lives, or you can start a new game from any previously played level.  Starting a new game will delete "
    "the suspended one.");
CTranslatedJString s_Cancel("&Cancel");
CTranslatedJString s_Resume("&Resume Where You Left Off");
CTranslatedJString s_StartNew("&Start New Game From Any Level");

// Used both to lay out the grid and to count the steps of the Up and Down keys, so one key press
// moves exactly one row.
constexpr int kRowLength = 5;
// Visible height of the level grid. The grid's full height is kept as the holder's virtual height,
// so the rows beyond this are reached by scrolling.
constexpr int kHolderHeight = 312;
constexpr int kScrollBarRoom = 20;

// Looked up by name at each call. The result can be null, so callers test it and do without the
// layout's parts.
CFrameOverlayOptions* LevelLayout() { return LayoutNamed("Level Select"); }

// The levels of the selected set, as the playfield plays them.
unsigned int NumLevels() { return CPlayfield::GetServices()->GetNumRounds(); }
CBrickLayout* Level(unsigned int index) { return CPlayfield::GetServices()->GetRound(index); }

// The level's thumbnail and its shown name.
CFrame* LevelThumbnail(CBrickLayout* level) { return level ? level->GetThumbnail() : nullptr; }
// A null level gives an empty name, so the text substitution is still made.
CJString LevelName(CBrickLayout* level) { return level ? level->GetDisplayName() : CJString(); }

// Lays a picture over a level button. The added style keeps the badge from enlarging the button,
// which would push the grid out of line. Returns null when no picture was made, so test the result
// before using it.
CWindowedBrowsableImage* AddBadge(CJButton* button, unsigned int sequence, CWinPosType kind, int dx, int dy,
                                  unsigned int style)
{
    CWindowedBrowsableImage* badge = MakeSequencePicture(button, sequence);
    if (badge)
        button->AddChild(badge, kind, nullptr, dx, dy, style | eWinStyleNoGrowParent);
    return badge;
}

}  // namespace

// The stored game type is checked against the number of types before the lookup. An index out of
// range counts as a type that does not open locked levels. A current player must exist.
bool CurrentGameTypeAllowsLockedLevels()
{
    CGameTypeArray* types = CGameTypeArray::Instance();
    const unsigned int type = CStats::Instance()->GetCurrentPlayer()->m_LastSelectedGameType;
    const CGameType* gameType = type < types->GetNumItems() ? types->GetObject(type) : nullptr;
    return gameType && gameType->m_AllowedToPlayLockedLevelsAndEarlyPlanets;
}

// ======== Level button ========

CJButtonWithTextOnTop::CJButtonWithTextOnTop(const CJWindow* parent, const CJString* title, CJButton* radioGroup)
    : CJButton(parent, title, radioGroup)
{
}

CJButtonWithTextOnTop::~CJButtonWithTextOnTop() = default;

// The base class draws first so that the title lands on top of the picture. A negative edge margin
// is taken as 0, and without a font only the button appears.
void CJButtonWithTextOnTop::Draw(COffsetClippedProxyFrame* frame)
{
    CJButton::Draw(frame);
    CFont* font = GetFont();
    if (!frame || !font)
        return;
    const int margin = GetEdgeMargin() < 0 ? 0 : GetEdgeMargin();
    font->Print(frame, margin, margin, GetTitleJ());
}

// ======== Level select ========

bool CNewGameMenu::IsLevelCompleted(unsigned int level) { return CInfo::GetWasRoundCompleted(level); }

// Levels count from 0. Testing level 0 first keeps level - 1 from wrapping round to a huge index.
// Otherwise a level opens when the one before it is completed, so level 3 needs level 2, or when
// the game type opens everything.
bool CNewGameMenu::IsLevelUnlocked(unsigned int level)
{
    return level == 0 || CInfo::GetWasRoundCompleted(level - 1) || CurrentGameTypeAllowsLockedLevels();
}

// Builds the grid at its full size first, then shrinks the holder to a scrolling view of it, and
// sets the menu's own size last, from the layout.
CNewGameMenu::CNewGameMenu(const CJWindow* parent)
    : CMenuWindow(parent, static_cast<const CJString&>(s_SelectLevelTitle))
{
    // Paired with the destructor, which sets this back to false.
    CFrontEndServices::Get()->SetAFullScreenWindowIsOpen(true);
    CFrameOverlayOptions* layout = LevelLayout();
    CFrameOverlayPositionMarker* corner = layout ? layout->FindPositionMarker("Corner") : nullptr;

    auto* difficultyLabel = new CJStatic(this, static_cast<const CJString&>(s_Difficulty));
    AddChild(difficultyLabel, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    m_Difficulty.Add(this, eWinPosRightOfPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, eWinPosRightOfPrevious,
                     CInfo::GetLevelOfDifficulty());
    m_pSelectLevelText = new CJStatic(this, static_cast<const CJString&>(s_SelectLevelText));
    AddChild(m_pSelectLevelText, eWinPosBelow, difficultyLabel, kDefaultSpacing, 7, 0);

    m_pLevelHolder = new CJWindow(this, "~StartingLevelButtonHolder");
    m_pLevelHolder->SetSkinTheme(CSkinThemeList::Instance()->GetObject("Quenzara Plain"));
    m_pLevelHolder->SetEdgeMargin(2);
    m_pLevelHolder->SetSpacing(2, 2);

    const unsigned int locked = DefaultSequenceList.FindNoFail("Locked Checkpoint");
    const unsigned int complete = DefaultSequenceList.FindNoFail("Planet Complete");
    const unsigned int coin = DefaultSequenceList.FindNoFail("Coin");
    // If the stored index is not below the number of levels, no button matches it: the selected
    // level stays 0 and no button is activated.
    const unsigned int lastSelected = CInfo::GetLastSelectedLevelIndex();
    CJButton* remembered = nullptr;
    const unsigned int levels = NumLevels();
    for (unsigned int i = 0; i < levels; ++i) {
        CJString number;
        CPlayfield::FormatRoundNumber(&number, i);
        auto* button = new CJButtonWithTextOnTop(m_pLevelHolder, &number, nullptr);
        button->SetImage(LevelThumbnail(Level(i)), false, true);
        button->SetToolTip("", 1);
        // Hovering over a button selects its level, so the layout's text, which Draw fills from
        // the selected level, follows the pointer before anything is clicked.
        button->SetOnHoverCommand(
            new CObjectFunctionLParamCommand<CNewGameMenu, unsigned int>(this, &CNewGameMenu::DoSelectLevel, i));
        // The locked and completed badges are decided separately. A completed level whose
        // predecessor is not completed gets both, unless the game type opens all levels.
        if (!IsLevelUnlocked(i))
            AddBadge(button, locked, eWinPosCentred, 0, 0, eWinStylePixels);
        if (IsLevelCompleted(i))
            AddBadge(button, complete, eWinPosBottomRight, 0, 0, eWinStylePixels);
        const unsigned int rings = CInfo::GetNumberCoinFoundOnLevel(i);
        // Five or more give a solid badge, one to four a paused one at 0.3 opacity, and none gives
        // no badge. A level with 3 found shows the faint one.
        if (rings >= 5) {
            AddBadge(button, coin, eWinPosBottomLeft, kDefaultSpacing, kDefaultSpacing, 0);
        } else if (rings > 0) {
            if (CWindowedBrowsableImage* faint =
                    AddBadge(button, coin, eWinPosBottomLeft, kDefaultSpacing, kDefaultSpacing, 0)) {
                PausePicture(faint);
                faint->SetOpacity(0.3f);
            }
        }
        // With rows of five, level 7 is in column 2 and goes to the right of button 6, while level
        // 5 is in column 0 and goes below button 0.
        const int column = int(i) % kRowLength;
        if (i == 0)
            m_pLevelHolder->AddChild(button, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
        else if (column != 0)
            m_pLevelHolder->AddChild(button, eWinPosRightOf, m_LevelButtons.back(), kDefaultSpacing, kDefaultSpacing,
                                     0);
        else
            m_pLevelHolder->AddChild(button, eWinPosBelow, m_LevelButtons[i - kRowLength], kDefaultSpacing,
                                     kDefaultSpacing, 0);
        // Added only after placing, so back() above is still the previous level's button. A
        // button's position in this vector is its level index, which the click and key handling
        // rely on.
        m_LevelButtons.push_back(button);
        if (i == lastSelected) {
            remembered = button;
            m_SelectedLevel = i;
        }
    }
    // The full height must be copied before the next line cuts the holder down, or the scroll
    // range would be lost.
    m_pLevelHolder->SetVirtualHeight(m_pLevelHolder->GetHeight());
    m_pLevelHolder->SetHeight(kHolderHeight);
    // Widens the holder beyond the grid to leave space for the scroll bar beside the last column.
    m_pLevelHolder->SetWidth(m_pLevelHolder->GetWidth() + kScrollBarRoom);
    m_pLevelHolder->SetAutoScrollBarsEnabled(true);

    // A box of its own size (a side of 0 would fill the menu), grown round the holder.
    auto* box = new CJStaticBox(this, 1, 1);
    box->SetEdgeMargin(2);
    box->AddChild(m_pLevelHolder, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    AddChild(box, eWinPosBelow, m_pSelectLevelText, kDefaultSpacing, 3, 0);

    // The active set's name replaces the general title given to the base class, which stays when
    // no set is active.
    if (CRoundSet* set = CRoundSet::Active())
        SetTitle(set->GetName());
    if (remembered)
        m_pLevelHolder->ActivateChild(remembered);

    CTextSubstitutionList substitutions;
    m_pCloseButton = layout ? layout->CreateButton("close", &substitutions) : nullptr;
    if (m_pCloseButton) {
        m_pCloseButton->SetCommand(new CObjectFunctionCommand<CNewGameMenu>(this, &CNewGameMenu::DoClose));
        // Keeps the position the layout gave the button, without letting it enlarge the menu.
        AddChild(m_pCloseButton, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
        SetCancelButton(m_pCloseButton);
    }
    // The far edge of the marker sets the size: a marker at 700, 500 measuring 20 by 10 gives a
    // menu of 720 by 510. It comes last so that children added earlier cannot change the result.
    if (corner)
        SetSize(corner->m_Position.x + corner->m_Size.x, corner->m_Position.y + corner->m_Size.y);
}

CNewGameMenu::~CNewGameMenu()
{
    CFrontEndServices::Get()->SetAFullScreenWindowIsOpen(false);
    m_LevelButtons.clear();
}

void CNewGameMenu::DoSelectLevel(unsigned int level) { m_SelectedLevel = level; }

void CNewGameMenu::DoClose() { Close(); }

// Starts the selected level without checking that it is unlocked, so callers must check first, as
// ParentNotify does. Both choices are stored so that the next level select opens with them.
void CNewGameMenu::DoStartGame()
{
    // Copied to locals because the game is started after Close, and nothing from there on uses the
    // menu's members.
    const unsigned int difficulty = m_Difficulty.GetDifficulty();
    const unsigned int level = m_SelectedLevel;
    CInfo::SetLevelOfDifficulty(difficulty);
    CInfo::SetLastSelectedLevelIndex(level);
    DoNotShowThePreviusWindowWhenThisOneCloses();
    COrbalithMainMenu::CloseIfOpen();
    Close();
    CFrontEndServices::Get()->StartNewGame(difficulty, level, false);
    CAchievementWorkVariables::Instance().StartNewGameFromNewGameMenu();
}

// Takes the holder's first child as the active one and brings the selected level into line with it
// after a key press, since keys do not run the hover command. If that child is not a level button,
// the selection is left alone.
void CNewGameMenu::SelectActiveLevelButton()
{
    CJWindow* active = m_pLevelHolder->GetFirstChild();
    for (unsigned int i = 0; i < m_LevelButtons.size(); ++i)
        if (m_LevelButtons[i] == active)
            m_SelectedLevel = i;
}

bool CNewGameMenu::KeyDown(unsigned int key)
{
    // The base window gets the key first; the grid handles only what it leaves.
    if (CJWindow::KeyDown(key))
        return true;
    switch (key) {
    case kCharUp:
    case kCharDown:
        for (int i = 0; i < kRowLength; ++i)
            if (key == kCharDown)
                m_pLevelHolder->ActivateNextTargetableChild();
            else
                m_pLevelHolder->ActivatePrevTargetableChild();
        SelectActiveLevelButton();
        return true;
    case kCharLeft:
        m_pLevelHolder->ActivatePrevTargetableChild();
        SelectActiveLevelButton();
        return true;
    case kCharRight:
        m_pLevelHolder->ActivateNextTargetableChild();
        SelectActiveLevelButton();
        return true;
    case kCharEnter:
        // Goes through the active button rather than calling DoStartGame, which has no lock check
        // of its own.
        if (CJWindow* active = m_pLevelHolder->GetFirstChild())
            active->ActivatedByShortcutMessage();
        return true;
    case kCharEscape: Close(); return true;
    default: return false;
    }
}

bool CNewGameMenu::ParentNotify(CJWindow* sender, CNotifyMessage code)
{
    if (code == eNotifyActivated && sender) {
        for (unsigned int i = 0; i < m_LevelButtons.size(); ++i) {
            if (m_LevelButtons[i] != sender)
                continue;
            // A locked level is answered with a message and the menu stays open.
            if (!IsLevelUnlocked(i)) {
                ShowFrontEndMessage(this, s_NotEnabledTitle, s_NotEnabledText);
                return true;
            }
            // Must be set before the call, because DoStartGame reads the level from this member.
            m_SelectedLevel = i;
            DoStartGame();
            return true;
        }
    }
    return CMenuWindow::ParentNotify(sender, code);
}

void CNewGameMenu::FillTextSubstitutions(CTextSubstitutionList* substitutions)
{
    const unsigned int level = m_SelectedLevel;
    // The index counts from 0 and the shown number from 1, so index 0 reads as 1.
    substitutions->AddSubstitution("%s[LevelNumber]", level + 1);
    substitutions->AddSubstitution("%s[LevelName]", LevelName(Level(level)));
    CJString status;
    // The status stays empty when the game type opens every level. Otherwise completion is tested
    // first, so a completed level reads as completed even if the one before it is not.
    if (!CurrentGameTypeAllowsLockedLevels())
        status = IsLevelCompleted(level) ? s_Completed : IsLevelUnlocked(level) ? s_NotCompleted : s_Locked;
    substitutions->AddSubstitution("%s[Status]", status);
    substitutions->AddSubstitution("%s[RingsFound]", int(CInfo::GetNumberCoinFoundOnLevel(level)));
}

void CNewGameMenu::Draw(COffsetClippedProxyFrame* frame)
{
    CMenuWindow::Draw(frame);
    if (CFrameOverlayOptions* layout = LevelLayout()) {
        CTextSubstitutionList substitutions;
        // Filled afresh at each draw, so a new selection needs no update of its own to show up in
        // the text.
        FillTextSubstitutions(&substitutions);
        layout->ApplyToFrame(frame, &substitutions, false);
    }
}

// ======== Resume menu ========

CResumeGameMenu::CResumeGameMenu(const CJWindow* parent, bool setMessage)
    : CMenuWindow(parent, static_cast<const CJString&>(s_ResumeTitle))
{
    AddCloseButton();
    auto* text = new CJStatic(this, static_cast<const CJString&>(setMessage ? s_SetMessage : s_PlayerMessage));
    text->SetMaxSize(600, 0xFFFFFFFFu);
    AddChild(text, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    // The buttons come back in the order of the labels, so the indexes below must change along
    // with this list.
    const std::vector<CJButton*> buttons = AddDialogButtonRow(this, {&s_Cancel, &s_StartNew, &s_Resume});
    m_pCancel = buttons[0];
    m_pStartNew = buttons[1];
    m_pResume = buttons[2];
    ActivateChild(m_pResume);
    // Resume is both the active and the default button, so the choice offered first is the one
    // that keeps the suspended game.
    SetDefaultButton(m_pResume);
    SetCancelButton(m_pCancel);
}

CResumeGameMenu::~CResumeGameMenu() = default;

bool CResumeGameMenu::ParentNotify(CJWindow* sender, CNotifyMessage code)
{
    if (code != eNotifyActivated || !sender)
        return CMenuWindow::ParentNotify(sender, code);
    if (sender == m_pCancel) {
        Close();
        return true;
    }
    if (sender == m_pResume) {
        DoNotShowThePreviusWindowWhenThisOneCloses();
        COrbalithMainMenu::CloseIfOpen();
        Close();
        CFrontEndServices::Get()->ResumeGameForCurrentUser();
        return true;
    }
    if (sender == m_pStartNew) {
        CPlayerStatsForRoundSet* record = CStats::Instance()->GetCurrentPlayerStats();
        // The suspended game is gone from here on, even if the player then closes the level select
        // without starting. The pointer is cleared so that the record does not keep the address of
        // a deleted object.
        delete record->m_pSuspendedGame;
        record->m_pSuspendedGame = nullptr;
        CAchievementWorkVariables::Instance().DeletedSavedGame();
        auto* levels = new CNewGameMenu(this);
        levels->SetModalFlag(true);
        CloseThisAndOpen(levels, true);
        return true;
    }
    return CMenuWindow::ParentNotify(sender, code);
}
