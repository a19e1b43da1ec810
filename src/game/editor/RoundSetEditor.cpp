// The level list editor: the levels of the active set in a table, and the commands that edit
// another level, reorder, insert, delete, copy and paste them.
#include "game/editor/RoundSetEditor.h"

#include <cerrno>

#include "app/GameBase.h"
#include "app/Keyboard.h"
#include "game/bricks/RoundValidation.h"
#include "game/core/Backgrounds.h"
#include "game/core/BrickLayout.h"
#include "game/core/Playfield.h"
#include "game/core/RoundSet.h"
#include "game/editor/BrickLayoutEditor.h"
#include "gui/Header.h"
#include "gui/JListBox.h"
#include "gui/JMessageBox.h"
#include "gui/JScreenWindow.h"
#include "gui/JWindowControls.h"
#include "object/ObjectClipboard.h"
#include "object/SaveHack.h"
#include "runtime/Command.h"
#include "runtime/File.h"
#include "runtime/FileTools.h"
#include "runtime/LocalizedText.h"
#include "runtime/SaveFailures.h"

namespace {

CTranslatedEditorJString s_Title("Levels");
CTranslatedEditorJString s_NumberColumn("#", "Number sign used for level number or round number");
CTranslatedEditorJString s_NameColumn("Name");
CTranslatedEditorJString s_EnvironmentColumn("Environment");
CTranslatedEditorJString s_WarningsColumn("Warnings");
CTranslatedEditorJString s_Edit("Edit");
// The bracketed tokens are placeholders inside the translatable text, not format arguments;
// WithArrows replaces them before a title or tool tip reaches a button.
CTranslatedEditorJString s_MoveUp("%s[UpArrow] Move Up %s[UpArrow]");
CTranslatedEditorJString s_MoveDown("%s[DownArrow] Move Down %s[DownArrow]");
CTranslatedEditorJString s_Insert("Insert");
CTranslatedEditorJString s_Delete("Delete");
CTranslatedEditorJString s_Copy("Copy");
CTranslatedEditorJString s_CopyAll("Copy All");
CTranslatedEditorJString s_Paste("Paste");
CTranslatedEditorJString s_MoveUpToolTip("Keyboard Shortcut is SHIFT + %s[UpArrow]");
CTranslatedEditorJString s_MoveDownToolTip("Keyboard Shortcut is SHIFT + %s[DownArrow]");
CTranslatedEditorJString s_DeleteTitle("Delete Round");
CTranslatedEditorJString
    s_DeleteQuestion("Are you sure you want to permanently delete this round?  Deleting a round can not be undone.");
CTranslatedEditorJString s_Cancel("Cancel");
CTranslatedEditorJString s_DeletePermanently("Delete Permanently");
CTranslatedEditorJString s_CannotDeleteTitle("Cannot Delete");
CTranslatedEditorJString s_CannotDeleteText("You must add at least one other level before you can delete this one.");

// Stands for "no level". DoNew, DoPaste and DoCopy compare it with the level count without testing
// for it first, so they need it to be larger than any count a set can reach.
constexpr unsigned int kNoIndex = CVirtualArray::NotFound;
constexpr int kTableWidth = 500;
constexpr int kListHeight = 360;
constexpr unsigned int kMessageWrapWidth = 500;

CPlayfield* Playfield() { return CPlayfield::Instance(); }

// The arrow tokens of the button titles and tool tips as the triangles they stand for.
CJString WithArrows(const CJString& text)
{
    // Works on a copy, so the shared translated string keeps its tokens. "%s[UpArrow] Move Up
    // %s[UpArrow]" comes out with an upward triangle at both ends.
    CJString out(text);
    out.ReplaceAllStrings(CJString("%s[UpArrow]"), CJString(0x25B2, 1));
    out.ReplaceAllStrings(CJString("%s[DownArrow]"), CJString(0x25BC, 1));
    return out;
}

bool EitherShiftIsDown()
{
    CKeyboard& keys = CKeyboard::Instance();
    return keys.KeyIsDown(42) || keys.KeyIsDown(54);
}

// The playfield's round index is shared with the level editor. Commands here that shift levels
// must adjust it too, or it would point at a neighbour of the level being edited.
unsigned int EditedIndex() { return Playfield()->m_RoundIndex; }
void SetEditedIndex(unsigned int index) { Playfield()->m_RoundIndex = index; }

}  // namespace

// ======================================================================================
// Rows
// ======================================================================================

CJString RoundSetEditorRowText(CBrickLayout* level, unsigned int index, bool withWarnings)
{
    // Builds one row as tab-separated fields in the order AddColumns sets up: number, name,
    // environment, then optionally warnings. The index counts from zero and the display from one,
    // so index 4 starts with "5". A null level leaves its name and environment blank but keeps the
    // tabs, so later fields stay in their columns.
    CJString text;
    text.Format("%u", index + 1);
    text += "\t";
    if (level) {
        // A tab in a name (a pasted level's is outside data) would shift the columns after it.
        CJString name = level->GetDisplayName();
        name.ReplaceChar('\t', ' ');
        text += name;
    }
    text += "\t";
    CBackgroundDefinitionList* backgrounds = CBackgroundDefinitionList::Instance();
    // A background type beyond the end of the list leaves the environment blank instead of looking
    // up an item that does not exist.
    if (level && level->m_BackgroundType < backgrounds->GetNumItems()) {
        const CJString item = backgrounds->GetJString(level->m_BackgroundType);
        text += GetFileNameFromPathName(item.GetCharPtr());
    }
    // Matches AddColumns, which leaves the warnings column out under the same flag.
    if (!withWarnings)
        return text;
    text += "\t";
    CJString warnings;
    CRingCounter rings;
    if (!rings.Evaluate(level))
        warnings = "Missing Rings";
    CBadBricksCounter badBricks;
    badBricks.Evaluate(level);
    // Both checks share one column: a level failing both reads "Missing Rings, " followed by the
    // bad-brick message, and one failing neither reads "none".
    if (badBricks.GetMessage().ContainsSomething()) {
        if (warnings.ContainsSomething())
            warnings += ", ";
        warnings += badBricks.GetMessage();
    }
    text += warnings.ContainsSomething() ? warnings : CJString("none");
    return text;
}

// Returns how many levels were added. On return *taken says who owns the pasted object: true means
// the set holds it and the caller must not delete it. That can happen with a single level; a
// pasted set is copied level by level and stays the caller's.
unsigned int InsertPastedLevels(CRoundSet* set, unsigned int index, CObject* pasted, unsigned int room, bool* taken)
{
    *taken = false;
    if (!set || !pasted)
        return 0;
    // Insert may refuse a level, so success here is measured by the change in the item count.
    const unsigned int before = set->GetNumItems();
    if (auto* level = TemplateSafeCast<CBrickLayout>(pasted)) {
        if (room == 0)
            return 0;
        set->Insert(index, level);
        // A set of separate level files takes only levels of its list: the level stays the caller's.
        *taken = set->GetNumItems() > before;
        return set->GetNumItems() - before;
    }
    auto* source = TemplateSafeCast<CRoundSet>(pasted);
    // A pasted set goes in whole or not at all: with room for 3 levels, a set of 4 adds nothing.
    // An object that is neither a level nor a set ends here as well.
    if (!source || source->GetNumItems() == 0 || source->GetNumItems() > room)
        return 0;
    for (unsigned int i = 0; i < source->GetNumItems(); ++i) {
        CBrickLayout* original = source->GetRound(i);
        if (!original)
            continue;
        auto* copy = static_cast<CBrickLayout*>(original->CloneObject(__FILE__, __LINE__));
        if (!copy)
            continue;
        const unsigned int count = set->GetNumItems();
        // The offset is the number of levels added so far, not i, so skipped entries leave no gap
        // and the order is kept. Pasting at 2 into a set of 5 puts the first copy at 2 + (5 - 5) =
        // 2 and the next at 2 + (6 - 5) = 3.
        set->Insert(index + (count - before), copy);
        // An unchanged count means the set refused the copy, which therefore still belongs to this
        // function. Copies inserted earlier stay and are counted in the result.
        if (set->GetNumItems() == count) {
            delete copy;
            break;
        }
    }
    return set->GetNumItems() - before;
}

// ======================================================================================
// Construction
// ======================================================================================

CRoundSetEditorWindow::CRoundSetEditorWindow(const CJWindow* parent) : CJFrameWindow(parent, s_Title)
{
    // Must be set before AddColumns and FillList run below, since both read it to decide on the
    // warnings column.
    m_ShowWarnings = true;
    AddCloseButton();
    CRoundSet* set = CRoundSet::Active();
    // Decided once for the life of the window. Moving, inserting, deleting, pasting and the save
    // in the destructor all depend on it; editing and copying work on a read-only set too.
    m_Writable = set && IsObjectPropertiesWritable(set);

    m_pHeader = new CJHeader(this);
    m_pHeader->SetSize(kTableWidth, m_pHeader->GetHeight());
    AddColumns();
    AddChild(m_pHeader, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);

    // The list starts without data; FillList attaches m_Rows once the header is in place.
    m_pList = new CJListBox(this, static_cast<CVirtualArray*>(nullptr), nullptr, 999999, CJListBox::eSort);
    m_pList->SetHeader(m_pHeader);
    FillList();
    m_pList->SetSize(kTableWidth, kListHeight);
    AddChild(m_pList, eWinPosBelowPrevious, nullptr, kDefaultSpacing, 1, eWinStylePixels);
    m_pList->SetCurSel(EditedIndex(), eDoNotNotifyParent);

    struct CButtonRow {
        CJButton** m_ppButton;
        const CJString* m_pTitle;
        void (CRoundSetEditorWindow::*m_Command)();
        const CJString* m_pToolTip;
    };
    // The order here is the order on screen: the first button goes to the right of the list and
    // the others go below one another. The members are filled in through the stored pointers.
    const CButtonRow buttons[] = {
        {&m_pEditButton, &s_Edit, &CRoundSetEditorWindow::DoEdit, nullptr},
        {&m_pUpButton, &s_MoveUp, &CRoundSetEditorWindow::DoMoveUp, &s_MoveUpToolTip},
        {&m_pDownButton, &s_MoveDown, &CRoundSetEditorWindow::DoMoveDown, &s_MoveDownToolTip},
        {&m_pInsertButton, &s_Insert, &CRoundSetEditorWindow::DoNew, nullptr},
        {&m_pDeleteButton, &s_Delete, &CRoundSetEditorWindow::ConfirmDelete, nullptr},
        {&m_pCopyButton, &s_Copy, &CRoundSetEditorWindow::DoCopy, nullptr},
        {&m_pCopyAllButton, &s_CopyAll, &CRoundSetEditorWindow::DoCopyAll, nullptr},
        {&m_pPasteButton, &s_Paste, &CRoundSetEditorWindow::DoPaste, nullptr},
    };
    bool first = true;
    for (const CButtonRow& row : buttons) {
        auto* button = new CJButton(this, WithArrows(*row.m_pTitle), nullptr);
        button->SetJustification(eJustifyLeft);
        button->SetCommand(new CObjectFunctionCommand<CRoundSetEditorWindow>(this, row.m_Command));
        if (row.m_pToolTip) {
            const CJString tip = WithArrows(*row.m_pToolTip);
            button->SetToolTip(&tip, 1);
        }
        AddChild(button, first ? eWinPosRightOfPrevious : eWinPosBelowPrevious, nullptr, kDefaultSpacing,
                 kDefaultSpacing, 0);
        *row.m_ppButton = button;
        first = false;
    }
    // Edit and Paste are the first and last rows of the table above, so adding a button at either
    // end means changing this call as well.
    m_pEditButton->StretchAllToWidestWidth(m_pPasteButton, eJustifyLeft);
    ActivateChild(m_pList);
}

// Closing the window is what saves the set: reordering, inserting, deleting and pasting change it
// in memory, and it is written here whether or not anything changed. During shutdown the save is
// skipped.
CRoundSetEditorWindow::~CRoundSetEditorWindow()
{
    if (m_Writable && !CGameBase::GetGameIsShuttingDown()) {
        CRoundSet* set = CRoundSet::Active();
        // Written through a temporary file; a set that could not be written is told to the
        // designer, whatever refused it (it stays in memory as edited).
        if (set && !SaveObjectProperties(set)) {
            PlayInterfaceSound(kSoundPlayerError);
            CJString path;
            // A set without a path name gets the error sound but no failure note, as there is no
            // file to name.
            if (GetObjectPathName(set, &path)) {
                const CJString host = CFile::MakeBasePathName(
                    path.GetCharPtr(), CFile::GetAdditionalFlagsFromPathName(path.GetCharPtr(), 0));
                // The error code separates the two cases: EACCES when the file is not writable, 0
                // when it is and the save failed for another reason.
                NoteSaveOutcome(host.GetCharPtr(), false, CFile::IsWritable(path.GetCharPtr(), 0) ? 0 : EACCES);
            }
        }
    }
    m_Rows.RemoveAll();
}

// The columns must follow the field order of RoundSetEditorRowText. The widths add up to 30 + 225
// + 75 + 125 = 455, which fits in the table width of 500. The number column is numeric so that 10
// sorts after 9 and not after 1.
void CRoundSetEditorWindow::AddColumns()
{
    m_pHeader->AddColumn(&s_NumberColumn, 30, nullptr, eJustifyRight, eColumnNumeric, eSortAscending, 0);
    m_pHeader->AddColumn(&s_NameColumn, 225, nullptr, eJustifyLeft, eColumnText, eSortAscending, 1);
    m_pHeader->AddColumn(&s_EnvironmentColumn, 75, nullptr, eJustifyLeft, eColumnText, eSortAscending, 2);
    if (m_ShowWarnings)
        m_pHeader->AddColumn(&s_WarningsColumn, 125, nullptr, eJustifyLeft, eColumnText, eSortAscending, 3);
}

// Rebuilds all rows from the active set, which also evaluates the warnings again. Each row carries
// its level's index as data, which is how GetSelectedIndex and SelectRow find the level once the
// table is sorted. Commands that change the set call this afterwards, because the row numbers and
// indices are then out of date.
void CRoundSetEditorWindow::FillList()
{
    m_Rows.RemoveAll();
    if (CRoundSet* set = CRoundSet::Active())
        for (unsigned int i = 0; i < set->GetNumItems(); ++i)
            m_Rows.Add(RoundSetEditorRowText(set->GetRound(i), i, m_ShowWarnings), i);
    if (!m_pList)
        return;
    // The flag is global, so its former value is put back afterwards rather than false.
    const bool keepScroll = g_CJListBox_HackToDisableScroll;
    g_CJListBox_HackToDisableScroll = true;
    m_pList->SetDataSource(&m_Rows, nullptr);
    g_CJListBox_HackToDisableScroll = keepScroll;
}

// ======================================================================================
// Selection and input
// ======================================================================================

unsigned int CRoundSetEditorWindow::GetSelectedIndex()
{
    // Turns the selected table row into a level index. The two can differ in a sorted table: row 0
    // may carry index 7, and 7 is the result. No list, no selection or a row past the end gives
    // kNoIndex.
    const unsigned long row = m_pList ? m_pList->GetCurSel() : CJListBox::kNone;
    if (row == CJListBox::kNone || row >= m_Rows.GetNumItems())
        return kNoIndex;
    return m_Rows.GetData(unsigned(row));
}

void CRoundSetEditorWindow::SelectRow(unsigned int index)
{
    // The reverse of GetSelectedIndex: looks up the row that carries the level index. An index
    // without a row leaves the selection as it is.
    const unsigned int row = m_Rows.FindData(index);
    if (m_pList && row != CVirtualArray::NotFound)
        m_pList->SetCurSel(row, eDoNotNotifyParent);
}

// Up and Down move the level when Shift is held; without it they fall through to the base class. A
// shifted arrow counts as handled even when the move is refused, for instance at the end of the
// set.
bool CRoundSetEditorWindow::KeyDown(unsigned int character)
{
    switch (character) {
    case kCharDown:
        if (!EitherShiftIsDown())
            break;
        DoMoveDown();
        return true;
    case kCharUp:
        if (!EitherShiftIsDown())
            break;
        DoMoveUp();
        return true;
    // DoEdit and Close may delete this window, so the function returns at once without touching a
    // member.
    case kCharEnter: DoEdit(); return true;
    case kCharEscape: Close(); return true;
    default: break;
    }
    return CJWindow::KeyDown(character);
}

bool CRoundSetEditorWindow::ParentNotify(CJWindow* sender, CNotifyMessage code)
{
    if (sender == m_pList && code == eNotifyActivated) {
        DoEdit();
        return true;
    }
    return CJFrameWindow::ParentNotify(sender, code);
}

// ======================================================================================
// Commands
// ======================================================================================

void CRoundSetEditorWindow::DoEdit()
{
    // Both indices are read into locals before Close, because the members may be gone after it.
    // When the selected level is the one already being edited, closing the list is enough.
    const unsigned int selected = GetSelectedIndex();
    if (selected == kNoIndex)
        return;
    const unsigned int edited = EditedIndex();
    // Closing may delete the window at once (writing the set): nothing of it is used afterwards.
    Close();
    if (selected != edited)
        CBrickLayoutEditorWindow::EditRound(selected);
}

void CRoundSetEditorWindow::DoMoveUp()
{
    // The move follows the order of the set, not the order on screen, so in a table sorted by name
    // the row may not move by one place.
    const unsigned int selected = GetSelectedIndex();
    if (!m_Writable || selected == kNoIndex || selected == 0)
        return;
    Swap(selected, selected - 1);
    SelectRow(selected - 1);
}

void CRoundSetEditorWindow::DoMoveDown()
{
    CRoundSet* set = CRoundSet::Active();
    const unsigned int selected = GetSelectedIndex();
    // The last level has nothing below it: in a set of 5, index 4 gives 4 + 1 >= 5 and is refused.
    if (!m_Writable || !set || selected == kNoIndex || selected + 1 >= set->GetNumItems())
        return;
    Swap(selected, selected + 1);
    SelectRow(selected + 1);
}

void CRoundSetEditorWindow::Swap(unsigned int a, unsigned int b)
{
    CRoundSet* set = CRoundSet::Active();
    if (!set)
        return;
    set->Swap(a, b);
    // The edited index follows its level: while level 3 is being edited, swapping 3 and 2 makes it
    // 2, and if 2 was being edited it becomes 3. Any other index stays.
    const unsigned int edited = EditedIndex();
    if (edited == a)
        SetEditedIndex(b);
    else if (edited == b)
        SetEditedIndex(a);
    FillList();
}

// MoveEditorTo closes the editor window, which is this window's parent. Taking the list out first
// lets it outlive that change; ReattachToEditor has to follow once the move is done.
void CRoundSetEditorWindow::DetachFromEditor()
{
    if (CJWindow* parent = GetParent())
        parent->RemoveChild(this);
}

void CRoundSetEditorWindow::ReattachToEditor()
{
    // Still having a parent means there is nothing to reattach.
    if (GetParent())
        return;
    if (pBrickLayoutEditorWindow) {
        // The global may now refer to another editor window than the one the list was taken from,
        // so the parent is looked up afresh rather than remembered.
        pBrickLayoutEditorWindow->AddChildAsFirst(this, eWinPosKeep, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
        return;
    }
    // Without an editor there is nothing to list levels for: the window goes (writing the set).
    Destroy();
}

// Switches the editor to another level and returns false if it stayed where it was. The range is
// tested first, so a bad index does not close the editor. Callers must have the set and the edited
// index in agreement beforehand, because the level being left is written under that index.
bool CRoundSetEditorWindow::MoveEditorTo(unsigned int index)
{
    if (index >= Playfield()->GetTotalNumberOfRounds())
        return false;
    // The level being left is written first; when that fails the editor stays open on it.
    if (!CBrickLayoutEditorWindow::Deactivate())
        return false;
    CBrickLayoutEditorWindow::EditRound(index);
    return true;
}

void CRoundSetEditorWindow::DoNew()
{
    CRoundSet* set = CRoundSet::Active();
    if (!m_Writable || !set)
        return;
    const unsigned int count = set->GetNumItems();
    const unsigned int selected = GetSelectedIndex();
    // The new level goes in front of the selected one, or at the end when nothing is selected,
    // because kNoIndex is not below the count.
    const unsigned int at = selected < count ? selected : count;
    const unsigned int edited = EditedIndex();
    set->Insert(at, nullptr);
    if (set->GetNumItems() == count) {
        // A set of separate level files has no level to add ("Template" belongs to no set).
        PlayInterfaceSound(kSoundPlayerError);
        return;
    }
    // The edited level moved down with the rows after it: the editor leaves it where it is now.
    if (edited < count && at <= edited)
        SetEditedIndex(edited + 1);
    DetachFromEditor();
    if (!MoveEditorTo(at)) {
        // Undoes the insertion when the editor could not leave its level. With level 3 edited and
        // an insertion at 1, the index had become 4; deleting 1 again puts that level back at 3.
        set->Delete(at);
        SetEditedIndex(edited);
    }
    FillList();
    SelectRow(at);
    ReattachToEditor();
}

void CRoundSetEditorWindow::ConfirmDelete()
{
    CRoundSet* set = CRoundSet::Active();
    if (!m_Writable || !set || GetSelectedIndex() == kNoIndex)
        return;
    // A set keeps at least one level, so the last one gets an explanation instead of the question.
    if (set->GetNumItems() < 2) {
        auto* box = new CJMessageBox(this, &s_CannotDeleteTitle, &s_CannotDeleteText, nullptr, nullptr, nullptr, false,
                                     kMessageWrapWidth);
        OpenModalWindow(box, eWinPosCentred);
        return;
    }
    auto* box = new CJMessageBox(this, &s_DeleteTitle, &s_DeleteQuestion, nullptr, &s_Cancel, nullptr, false,
                                 kMessageWrapWidth);
    // Cancel was given no command, so DoDelete is reached through this button alone.
    box->AddButton(&s_DeletePermanently,
                   new CObjectFunctionCommand<CRoundSetEditorWindow>(this, &CRoundSetEditorWindow::DoDelete));
    if (CScreenWindow* screen = CScreenWindow::Active())
        screen->OpenModalWindow(box, eWinPosCentred);
    else
        OpenModalWindow(box, eWinPosCentred);
}

void CRoundSetEditorWindow::DoDelete()
{
    CRoundSet* set = CRoundSet::Active();
    const unsigned int selected = GetSelectedIndex();
    const unsigned int count = set ? set->GetNumItems() : 0;
    // Repeats the checks of ConfirmDelete, as this runs later, as a command from the message box.
    if (!m_Writable || !set || selected == kNoIndex || selected >= count || count < 2)
        return;
    DetachFromEditor();
    const unsigned int edited = EditedIndex();
    if (selected == edited) {
        // The editor moves off the level first (writing it); a level that could not be written
        // keeps the editor open on it, and then nothing is deleted.
        const bool last = edited + 1 == count;
        // In a set of 5, deleting edited level 4 opens level 3, whose index does not change.
        // Deleting edited level 2 opens level 3, which then slides down to 2, hence the correction
        // after the deletion.
        if (MoveEditorTo(last ? count - 2 : edited + 1)) {
            // Uses the index saved before the move; EditedIndex() refers to the newly opened level
            // by now.
            set->Delete(edited);
            // The next level has moved into the deleted one's place.
            if (!last)
                SetEditedIndex(edited);
        }
    } else {
        set->Delete(selected);
        // The editor stays on its level, which moves down one index if it came after the deleted
        // one: deleting 1 while editing 3 gives 2. An edited index outside the set is left alone.
        if (edited != kNoIndex && edited > selected && edited < count)
            SetEditedIndex(edited - 1);
    }
    FillList();
    ReattachToEditor();
}

void CRoundSetEditorWindow::DoCopy()
{
    CRoundSet* set = CRoundSet::Active();
    const unsigned int selected = GetSelectedIndex();
    if (set && selected < set->GetNumItems())
        if (CBrickLayout* level = set->GetRound(selected))
            CObjectClipboard::Instance()->CopyToClipboard(level);
}

void CRoundSetEditorWindow::DoCopyAll()
{
    // Pasting this later goes through the set branch of InsertPastedLevels, which needs room for
    // all of its levels at once.
    if (CRoundSet* set = CRoundSet::Active())
        CObjectClipboard::Instance()->CopyToClipboard(set);
}

unsigned int CRoundSetEditorWindow::InsertLevelsFromClipboard(unsigned int index)
{
    CRoundSet* set = CRoundSet::Active();
    if (!set)
        return 0;
    // The clipboard is read as outside data: a block that does not read gives nothing.
    CObject* pasted = CObjectClipboard::Instance()->GetObjectFromClipboard(false);
    if (!pasted)
        return 0;
    const unsigned int count = set->GetNumItems();
    // The test keeps the unsigned subtraction from wrapping: a set already at or above the limit
    // has room 0, not a huge number.
    const unsigned int room = count < kMaxLevelsInSet ? kMaxLevelsInSet - count : 0;
    bool taken = false;
    const unsigned int inserted = InsertPastedLevels(set, index, pasted, room, &taken);
    // Whatever the set did not take is released here: a refused level, a pasted set whose levels
    // were cloned, or an object of another kind.
    if (!taken)
        delete pasted;
    return inserted;
}

void CRoundSetEditorWindow::DoPaste()
{
    CRoundSet* set = CRoundSet::Active();
    if (!m_Writable || !set)
        return;
    const unsigned int count = set->GetNumItems();
    const unsigned int selected = GetSelectedIndex();
    const unsigned int at = selected < count ? selected : count;
    const unsigned int edited = EditedIndex();
    // The insertion comes before any change to the edited index or the window's parent, so when
    // nothing is inserted there is nothing to undo.
    const unsigned int inserted = InsertLevelsFromClipboard(at);
    if (inserted == 0) {
        PlayInterfaceSound(kSoundPlayerError);
        return;
    }
    // Pasting 2 levels at 1 while level 3 is edited moves that level to 5.
    if (edited < count && at <= edited)
        SetEditedIndex(edited + inserted);
    DetachFromEditor();
    if (!MoveEditorTo(at)) {
        // Deletes at the same position each time, since the next pasted level slides into the
        // place of the one just removed.
        for (unsigned int i = 0; i < inserted; ++i)
            set->Delete(at);
        SetEditedIndex(edited);
    }
    FillList();
    SelectRow(at);
    // Has to come last: without an editor window it destroys this one.
    ReattachToEditor();
}

// ======================================================================================
// The editor window's command
// ======================================================================================

void CBrickLayoutEditorWindow::DoEditRoundSet()
{
    // A level that could not be written has its failure on screen: the list waits for another try.
    if (!SaveCurrentLevel())
        return;
    // The list is created as a child of the editor window, the link that DetachFromEditor breaks
    // and ReattachToEditor restores while the editor changes levels.
    auto* window = new CRoundSetEditorWindow(this);
    window->SetModalFlag(true);
    AddChildAsFirst(window, eWinPosCentred, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
}
