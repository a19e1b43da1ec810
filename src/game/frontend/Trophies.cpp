// The trophy room, the new-trophy window and the layout item of one achievement.
#include "game/frontend/Trophies.h"

#include "game/core/Playfield.h"
#include "game/core/ProductInfo.h"
#include "game/frontend/MenuHelpers.h"
#include "game/progress/Achievements.h"
#include "game/progress/Quests.h"
#include "game/progress/Stats.h"
#include "gui/JWindowControls.h"
#include "image/Frame.h"
#include "image/OffsetClippedProxyFrame.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "layout/FrameOverlayImageOverlays.h"
#include "layout/FrameOverlayOptions.h"
#include "layout/TextSubstitution.h"
#include "object/PropertyDeclaration.h"
#include "runtime/Command.h"
#include "runtime/LocalizedText.h"

// Draws the achievements in two layout-based windows and runs a trophy's action when it is
// clicked. The trophy room gives commands to named items of its layout; while drawing, each item
// picks its picture, tests the pointer, records itself as the selection in a shared static index
// and may run its command. The room turns that selection into texts at its next drawing, and takes
// its commands back when it is destroyed. The new-trophy window instead works through the
// playfield's list of achievements earned this round, removing the first entry at each Done.
CTranslatedJString TrophyWindowTitleString("Trophy Room");
CTranslatedJString ClickToViewString("Click on trophy to view more information");

namespace {

// The sequence of that list index; null for 0 (none) and past the end.
CSequence* SequenceAt(unsigned int index)
{
    if (index == 0 || index >= DefaultSequenceList.GetNumItems())
        return nullptr;
    return DefaultSequenceList.GetObject(index);
}

// The achievement of that list index; null past the end.
CAchievement* AchievementAt(unsigned int index)
{
    CAchievementArray* list = CAchievementArray::Instance();
    return index < list->GetNumItems() ? list->GetObject(index) : nullptr;
}

// The names and descriptions both windows show pass through here, so the product name is put right
// in each of them.
CJString Shown(const CLocalizedStringProperty& text) { return CProductInfo::FixProductName(text.GetLocalString()); }

CFrameOverlayOptions* TrophyRoomLayout() { return LayoutNamed("Trophy Room"); }
CFrameOverlayOptions* NewTrophyLayout() { return LayoutNamed("New Trophy Earned"); }

// The trophy items of the room, in the order their click actions are listed.
struct CTrophyItem {
    const char* m_Item;
    void (CTrophyWindow::*m_Show)();
};
// The room's constructor and destructor both walk this table, so an entry added here has its
// command both given and taken back.
constexpr CTrophyItem kTrophyItems[] = {
    {"WorldCup", &CTrophyWindow::ShowWorldCupScreen},
    {"DeltaCup", &CTrophyWindow::ShowDeltaCupScreen},
    {"RingTrophy", &CTrophyWindow::ShowRingTrophyScreen},
};

CAchievementFrameOverlayOverlay* AchievementItem(CFrameOverlayOptions* layout, const char* name)
{
    // The class is checked before the cast, because the layout could hold an item of that name but
    // of another kind.
    CFrameOverlay* item = layout ? layout->FindOverlay(name, nullptr) : nullptr;
    if (!item || !item->IsA(CAchievementFrameOverlayOverlay::SGetClassInfo()))
        return nullptr;
    return static_cast<CAchievementFrameOverlayOverlay*>(item);
}

// A button from the layout's marker, added keeping the marker's rectangle; null when the marker
// is missing.
CJButton* AddLayoutButton(CJWindow* window, CFrameOverlayOptions* layout, const char* marker)
{
    CTextSubstitutionList none;
    CJButton* button = layout ? layout->CreateButton(marker, &none) : nullptr;
    if (button)
        window->AddChild(button, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
    return button;
}

void ShowCompletedQuestAgain(const char* quest)
{
    CPlayfield* playfield = CPlayfield::Instance();
    if (!playfield)
        return;
    // Absent: an index no quest has, which shows nothing.
    playfield->ShowCompletedGameScreen(false, CQuestArray::Instance().Find(quest), false);
}

}  // namespace

// ======== The layout item of one achievement ========

IMPLEMENT_PERSISTENT_CLASS(CAchievementFrameOverlayOverlay, 1.0f)

int CAchievementFrameOverlayOverlay::s_SelectedAchievementIndex = -1;

// Only the achievement and the position are declared as properties; the command, its owner and the
// seen presses exist at run time only.
void CAchievementFrameOverlayOverlay::AddProperties()
{
    using C = CAchievementFrameOverlayOverlay;
    auto d = Declare<C>();
    d.List("Achievement", &C::m_Achievement, CAchievementArray::Instance());
    d.Point("Position", &C::m_Position);
}

CAchievementFrameOverlayOverlay::CAchievementFrameOverlayOverlay() { InitProperties(); }

CAchievementFrameOverlayOverlay::~CAchievementFrameOverlayOverlay()
{
    delete m_pCommand;
    m_pCommand = nullptr;
    FreeProperties();
}

void CAchievementFrameOverlayOverlay::SetCommand(CCommand* command, const void* owner)
{
    // Setting the same command again must not delete it, since the pointer is stored again just
    // below.
    if (m_pCommand != command)
        delete m_pCommand;
    m_pCommand = command;
    m_pCommandOwner = command ? owner : nullptr;
    // The result is dropped on purpose: the call moves m_Presses past the presses made so far, so
    // the click that opened a window cannot also count as a click on its trophy.
    CMouse::Instance().TakeButtonPresses(&m_Presses);
}

void CAchievementFrameOverlayOverlay::ForgetCommandOf(const void* owner)
{
    // The owner is only compared, never called through. If a second trophy room has set its own
    // command on the item, the first room's address no longer matches and the newer command
    // survives.
    if (m_pCommand && owner && m_pCommandOwner == owner)
        SetCommand(nullptr);
}

void CAchievementFrameOverlayOverlay::Move(int dx, int dy) { m_Position += CPoint(dx, dy); }

void CAchievementFrameOverlayOverlay::Draw(CDrawParams* params)
{
    // Every drawing takes the presses made since the last one, so a command runs on a new press
    // and never again while the button stays down.
    const bool pressed = (CMouse::Instance().TakeButtonPresses(&m_Presses) & 1u) != 0;
    // The early returns come after the presses are taken, so a press made while the pointer is
    // elsewhere is used up and does not fire when the pointer later reaches the picture.
    if (!params || !params->m_pFrame)
        return;
    CAchievement* achievement = AchievementAt(m_Achievement);
    if (!achievement)
        return;
    const bool earned = CAchievementHistory::Instance()->GetHasBeenEarnedByIndex(m_Achievement);
    // An image index of 0 gives no sequence, and the item then draws nothing and cannot be hovered
    // or clicked.
    CSequence* picture = SequenceAt(earned ? achievement->m_EarnedImage : achievement->m_UnEarnedImage);
    if (!picture)
        return;
    picture->DrawAmbientAnimation(params->m_pFrame, m_Position.x, m_Position.y, 1.0f);

    const CPoint& pointer = params->m_MousePosition;
    CFrame* first = picture->GetpFrame(0);
    // The hit test uses frame 0 whatever frame the animation shows, in the picture's own
    // coordinates: with the item at (300, 200), a pointer at (320, 215) tests the point (20, 15).
    // A negative pointer x counts as no hover.
    if (pointer.x < 0 || !first || !first->Touching(pointer.x - m_Position.x, pointer.y - m_Position.y))
        return;
    if (CSequence* hover = SequenceAt(achievement->m_HoverSequence))
        hover->DrawAmbientAnimation(params->m_pFrame, m_Position.x, m_Position.y, 1.0f);
    // Unearned achievements are selected too, so their texts can be shown. Where pictures overlap,
    // the item drawn last under the pointer wins.
    s_SelectedAchievementIndex = int(m_Achievement);
    // The command runs from within the drawing, as its last step, and never in the editor's view.
    if (m_pCommand && pressed && !params->m_bEditorView)
        m_pCommand->Execute();
}

// ======== The trophy room ========

CTrophyWindow::CTrophyWindow(const CJWindow* parent)
    : CMenuWindow(parent, static_cast<const CJString&>(TrophyWindowTitleString))
{
    SetSize(800, 600);
    CFrameOverlayOptions* layout = TrophyRoomLayout();
    CAchievementHistory* history = CAchievementHistory::Instance();
    // Whether a trophy can be clicked is settled once, here; one earned while the room is open
    // gets its command when the next room is built.
    for (const CTrophyItem& trophy : kTrophyItems) {
        CAchievementFrameOverlayOverlay* item = AchievementItem(layout, trophy.m_Item);
        if (!item)
            continue;
        // Only an earned trophy opens its screen.
        CCommand* command = history->GetHasBeenEarnedByIndex(item->m_Achievement)
                                ? new CObjectFunctionCommand<CTrophyWindow>(this, trophy.m_Show)
                                : nullptr;
        // Called with null as well, which clears a command another window may have left on the
        // item.
        item->SetCommand(command, this);
    }
    m_pDoneButton = AddLayoutButton(this, layout, "DoneButton");
    if (m_pDoneButton) {
        ActivateChild(m_pDoneButton);
        SetDefaultButton(m_pDoneButton);
        SetCancelButton(m_pDoneButton);
    }
}

CTrophyWindow::~CTrophyWindow()
{
    // The items outlive the window: a command left behind would call a window that is gone.
    CFrameOverlayOptions* layout = TrophyRoomLayout();
    // The items are looked up again by name because the window keeps no pointers to them. With no
    // layout the lookups give null and nothing is done.
    for (const CTrophyItem& trophy : kTrophyItems)
        if (CAchievementFrameOverlayOverlay* item = AchievementItem(layout, trophy.m_Item))
            item->ForgetCommandOf(this);
}

void CTrophyWindow::FillTextSubstitutionList(CTextSubstitutionList* substitutions)
{
    const int selected = CAchievementFrameOverlayOverlay::s_SelectedAchievementIndex;
    // The sign is tested before the conversion to unsigned, so -1 means no achievement.
    CAchievement* achievement = selected < 0 ? nullptr : AchievementAt(unsigned(selected));
    CJString name, description, clickMessage;
    if (achievement) {
        name = Shown(achievement->m_DisplayName);
        description = Shown(achievement->m_Description);
        // The hint needs both conditions: an achievement that is clickable when earned, and one
        // that has been earned.
        if (achievement->m_IsClickableWhenEarned &&
            CAchievementHistory::Instance()->GetHasBeenEarnedByIndex(unsigned(selected)))
            clickMessage = ClickToViewString;
    }
    // All three are added even when empty, so each marker has a value at every drawing.
    substitutions->AddSubstitution("%s[Name]", name);
    substitutions->AddSubstitution("%s[Description]", description);
    substitutions->AddSubstitution("%s[ClickMessage]", clickMessage);
}

void CTrophyWindow::Draw(COffsetClippedProxyFrame* frame)
{
    // The texts describe the item hovered at the last drawing; this drawing chooses anew.
    CTextSubstitutionList substitutions;
    FillTextSubstitutionList(&substitutions);
    CPoint pointer, local;
    CMouse::Instance().Read(&pointer);
    // The items compare the pointer with positions inside the window, so it is converted from
    // screen coordinates first.
    ScreenToLocal(&pointer, &local);
    // The place of this reset matters. Before the texts are filled it would leave them empty at
    // every drawing; after the layout is applied it would wipe the new selection. Without it the
    // last trophy would stay selected once the pointer had left.
    CAchievementFrameOverlayOverlay::s_SelectedAchievementIndex = -1;
    if (CFrameOverlayOptions* layout = TrophyRoomLayout())
        layout->ApplyToFrame(frame, &substitutions, false, &local);
    DrawChildren(frame, false);
    DrawChildren(frame, true);
}

bool CTrophyWindow::ParentNotify(CJWindow* sender, CNotifyMessage code)
{
    if (code == eNotifyActivated && sender && sender == m_pDoneButton) {
        Close();
        return true;
    }
    return CMenuWindow::ParentNotify(sender, code);
}

void CTrophyWindow::ShowWorldCupScreen() { ShowCompletedQuestAgain("Orbalith Quenzara"); }

void CTrophyWindow::ShowDeltaCupScreen() { ShowCompletedQuestAgain("Radezaz 2"); }

void CTrophyWindow::ShowRingTrophyScreen()
{
    CPlayfield* playfield = CPlayfield::Instance();
    if (!playfield)
        return;
    // The texts come from two sources: the playfield's values for the completed-game screen, then
    // the ring-master summary stored in the current player's profile.
    CTextSubstitutionList substitutions;
    playfield->FillTextSubstitutionListForCompletedGameScreen(&substitutions);
    AddTextSubstitutionForAllProperties(&substitutions, &CStats::Instance()->GetCurrentPlayer()->m_RingMasterWinStats);
    // Shown for at least 3 s (a key or a new click ends it sooner), then the game redraws.
    CPlayfield::GetServices()->ShowSlideScreen("Completed Ring Game", LayoutNamed("Completed Ring Game"),
                                               &substitutions, true);
}

// ======== The new-trophy window ========

namespace {

// The first achievement earned this round (item 0 when none waits) and its definition.
CAchievement* FirstEarnedThisRound()
{
    CPlayfield* playfield = CPlayfield::Instance();
    const bool waiting = playfield && playfield->m_AchievementsEarnedThisRound.GetCount() > 0;
    return AchievementAt(waiting ? playfield->m_AchievementsEarnedThisRound[0] : 0);
}

}  // namespace

CNewTrophyEarnedWindow::CNewTrophyEarnedWindow(const CJWindow* parent)
    : CMenuWindow(parent, static_cast<const CJString&>(TrophyWindowTitleString))
{
    SetSize(800, 600);
    CFrameOverlayOptions* layout = NewTrophyLayout();
    m_pDoneButton = AddLayoutButton(this, layout, "DoneButton");
    m_pTrophyRoomButton = AddLayoutButton(this, layout, "TrophyRoom");
    if (m_pDoneButton) {
        ActivateChild(m_pDoneButton);
        SetDefaultButton(m_pDoneButton);
        SetCancelButton(m_pDoneButton);
    }
}

CNewTrophyEarnedWindow::~CNewTrophyEarnedWindow()
{
    // However the window goes, the end of the level does not wait for it any more.
    CPlayfield* playfield = CPlayfield::Instance();
    // The comparison keeps a window the playfield does not hold from ending the wait for another
    // one.
    if (playfield && playfield->m_pNewTrophyWindow == this)
        playfield->CloseNewTrophyEarnedWindow();
}

void CNewTrophyEarnedWindow::FillTextSubstitutionList(CTextSubstitutionList* substitutions)
{
    // Read from the list at every drawing, so once Done has removed an entry the next drawing
    // shows the following trophy without rebuilding the window.
    CAchievement* achievement = FirstEarnedThisRound();
    substitutions->AddSubstitution("%s[TrophyName]", achievement ? Shown(achievement->m_DisplayName) : CJString());
    substitutions->AddSubstitution("%s[TrophyReason]",
                                   achievement ? Shown(achievement->m_JustEarnedDescription) : CJString());
}

void CNewTrophyEarnedWindow::Draw(COffsetClippedProxyFrame* frame)
{
    CTextSubstitutionList substitutions;
    FillTextSubstitutionList(&substitutions);
    if (CFrameOverlayOptions* layout = NewTrophyLayout()) {
        CFrameOverlay* trophy = layout->FindOverlay("trophy", nullptr);
        CAchievement* achievement = FirstEarnedThisRound();
        // The picture is written into the layout's own item, so this must come before
        // ApplyToFrame. The class check guards the cast; without a fitting item the layout is
        // drawn as it stands.
        if (achievement && trophy && trophy->IsA(CFrameOverlaySequenceOverlay::SGetClassInfo()))
            static_cast<CFrameOverlaySequenceOverlay*>(trophy)->m_Sequence = achievement->m_EarnedImage;
        layout->ApplyToFrame(frame, &substitutions, false);
    }
    DrawChildren(frame, false);
    DrawChildren(frame, true);
}

void CNewTrophyEarnedWindow::Done()
{
    CPlayfield* playfield = CPlayfield::Instance();
    CArrayPOD<unsigned int>* waiting = playfield ? &playfield->m_AchievementsEarnedThisRound : nullptr;
    // Decided before the removal below. With two entries waiting, one is removed and the window
    // stays for the other; with one or none, or with no playfield, the window closes.
    const bool last = !waiting || waiting->GetCount() < 2;
    if (waiting && waiting->GetCount() > 0)
        waiting->RemoveByIndex(0);
    if (!last)
        return;  // the window stays, showing the next one
    Close();
    // Tells the playfield that the last trophy has been dealt with, so the end of the level can go
    // on.
    if (playfield)
        playfield->CloseNewTrophyEarnedWindow();
}

bool CNewTrophyEarnedWindow::ParentNotify(CJWindow* sender, CNotifyMessage code)
{
    if (code == eNotifyActivated && sender && sender == m_pDoneButton) {
        Done();
        return true;
    }
    // Opening the room removes nothing from the list, so this window still has the same trophy to
    // show afterwards.
    if (code == eNotifyActivated && sender && sender == m_pTrophyRoomButton)
        OpenModalWindow(new CTrophyWindow(this), eWinPosCentred);
    return CMenuWindow::ParentNotify(sender, code);
}
