// The list browser: any registered asset list, its items, and "Edit", "New" and "Duplicate".
#include "editors/ListBrowserWindow.h"

#include "editors/ObjectEditor.h"
#include "gui/JComboBox.h"
#include "gui/JListBox.h"
#include "gui/JWindowControls.h"
#include "gui/JWindowFunctionCommand.h"
#include "object/FileListList.h"
#include "object/NewFileOptions.h"
#include "object/Object.h"
#include "object/ObjectFileArray.h"
#include "object/VirtualTree.h"
#include "runtime/Config.h"
#include "runtime/LocalizedText.h"

namespace {

CTranslatedEditorJString ListBrowserTitle("List Browser");
CTranslatedEditorJString EditButtonLabel("Edit");
CTranslatedEditorJString NewButtonLabel("New");
CTranslatedEditorJString DuplicateButtonLabel("Duplicate");
CTranslatedEditorJString CreateNewTitle("Create new ");

// The window's section of the window settings file: its place, size and chosen list.
const char* const kSection = "List Browser";
// The chooser's text is stored under this key, not its index, so the choice survives a change in
// the registry's order.
const char* const kSelectedListKey = "Selected List";

// The chooser's width in layout units, and the item list's height in lines.
constexpr unsigned int kChooserWidth = 75;
constexpr uint32_t kItemListLines = 15;
// The item list never gets narrower or lower than this, nor the chooser narrower than the
// smallest width it can draw in.
constexpr int kMinimumListWidth = 11;
constexpr int kMinimumListHeight = 30;
constexpr int kMinimumChooserWidth = 31;

// What the window settings file remembers, or empty without one.
CJString ReadSelectedListName()
{
    CJString name;
    if (CJWindow::INIFileName.ContainsSomething())
        ReadValueStringFromIniFile(CJWindow::INIFileName.GetCharPtr(), kSection, kSelectedListKey, eINILocationUserData,
                                   name);
    return name;
}

}  // namespace

// Builds the controls from top to bottom, since most are placed relative to the child added
// before. The distances SetPos needs are measured once everything stands, and the saved position
// is loaded last.
CListBrowserWindow::CListBrowserWindow(const CJWindow* parent) : CJFrameWindow(parent, ListBrowserTitle)
{
    AddCloseButton();
    AddTransparentToggleButton();
    AddResizeControl();

    CFileListList* registry = CFileListList::Instance();
    m_pListChooser = new CJComboBox(this, registry, kChooserWidth, nullptr);
    AddChild(m_pListChooser, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    // A name the registry no longer holds chooses its first list.
    const CJString remembered = ReadSelectedListName();
    unsigned int chosen = remembered.ContainsSomething() ? registry->Find(remembered) : CVirtualArray::NotFound;
    if (chosen == CVirtualArray::NotFound)
        chosen = 0;
    // The parent must not be notified here: ParentNotify would call SetDataSource, which uses the
    // item list and buttons that do not exist yet. With an empty registry 0 is not below 0, so
    // nothing is selected.
    if (chosen < registry->GetNumItems())
        m_pListChooser->SetCurSel(chosen, eDoNotNotifyParent);

    // The list starts without a source; SetDataSource fills it below. The cast picks the array
    // overload for the null pointer.
    m_pItemList = new CJListBox(this, static_cast<CVirtualArray*>(nullptr), nullptr, 999999, CJListBox::eSort);
    m_pItemList->SetHeightInItems(kItemListLines);
    m_pItemList->SetWidth(m_pListChooser->GetWidth());
    AddChild(m_pItemList, eWinPosBelowPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);

    m_pEditButton = new CJButton(this, static_cast<const CJString&>(EditButtonLabel), nullptr);
    AddChild(m_pEditButton, eWinPosBelowPreviousCentredInParent, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    m_pNewButton = new CJButton(this, static_cast<const CJString&>(NewButtonLabel), nullptr);
    AddChild(m_pNewButton, eWinPosRightOfPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    m_pDuplicateButton = new CJButton(this, static_cast<const CJString&>(DuplicateButtonLabel), nullptr);
    AddChild(m_pDuplicateButton, eWinPosRightOfPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    ArrangeDialogButtons(m_pEditButton, m_pDuplicateButton, 0, false, true, -999, true);

    // Distance from the list's bottom edge to the window's, kept on every resize. A window 300
    // high with the list ending at 240 gives 60.
    m_SpaceBelowList = GetHeight() - m_pItemList->GetPos().bottom;
    // Measured from the button's top, so it includes the button's height. Until it is set, SetPos
    // leaves the controls alone.
    m_SpaceBelowEditButton = GetHeight() - m_pEditButton->GetPos().top;
    // Needs the item list and all three buttons, because it fills the one and enables the others.
    SetDataSource();
    ActivateChild(m_pItemList);
    LoadPosition(kSection, true);
}

// The options belong to this window; the list itself does not and is left alone.
CListBrowserWindow::~CListBrowserWindow()
{
    delete m_pNewFileOptions;
    m_pNewFileOptions = nullptr;
}

// Prefers the list's tree, which shows folders, and falls back to the flat array. With a tree the
// selection may be a folder's address instead of an item index. A null list empties the display.
void CListBrowserWindow::ShowList()
{
    if (m_pList && m_pList->GetVirtualTree())
        m_pItemList->SetDataSource(m_pList->GetVirtualTree(), nullptr, false);
    else
        m_pItemList->SetDataSource(static_cast<CVirtualArray*>(m_pList), nullptr);
}

// Makes the window follow the chooser: the list, its items, the new-file options and the buttons
// all change together. With no choice or no registry entry the list is null, and all three buttons
// go off.
void CListBrowserWindow::SetDataSource()
{
    const unsigned long chosen = m_pListChooser->GetCurSel();
    const CFileListListItem* entry =
        chosen == CJListBox::kNone ? nullptr : CFileListList::Instance()->GetListInfoByIndex(unsigned(chosen));
    m_pList = entry ? entry->m_pList : nullptr;
    ShowList();
    // The options were made by the previous list, so they are replaced whenever the list changes.
    delete m_pNewFileOptions;
    m_pNewFileOptions = m_pList ? m_pList->AlocateAndSetNewFileOptions() : nullptr;
    m_pEditButton->SetEnabled(m_pList && m_pList->ContainsCObjects());
    m_pNewButton->SetEnabled(m_pNewFileOptions != nullptr);
    m_pDuplicateButton->SetEnabled(m_pNewFileOptions != nullptr);
}

// Turns the selection into an item index, or NotFound when there is no list, no selection or a
// folder is selected. In a list of 40 items, 39 is accepted and anything from 40 up is refused.
unsigned int CListBrowserWindow::GetSelectedItemIndex() const
{
    const unsigned long selected = m_pItemList->GetCurSel();
    // A folder's node is its address, beyond every item index.
    if (!m_pList || selected == CJListBox::kNone || selected >= m_pList->GetNumItems())
        return CVirtualArray::NotFound;
    return unsigned(selected);
}

void CListBrowserWindow::Edit()
{
    // A valid index also proves that m_pList is not null, so the test after it can use the list.
    // The checks are repeated here because Enter and the item list reach this without the Edit
    // button, whose disabled state would not stop them.
    const unsigned int index = GetSelectedItemIndex();
    if (index == CVirtualArray::NotFound || !m_pList->ContainsCObjects())
        return;
    if (CObject* object = m_pList->GetCObject(index))
        CObjectEditor::SelectObject(object, object, nullptr);
}

// The base class gets the key first, so Enter and Escape act on the window only when it did not
// use them.
bool CListBrowserWindow::KeyDown(unsigned int character)
{
    if (CJFrameWindow::KeyDown(character))
        return true;
    if (character == kCharEnter) {
        Edit();
        return true;
    }
    if (character == kCharEscape) {
        Close();
        return true;
    }
    return false;
}

bool CListBrowserWindow::ParentNotify(CJWindow* sender, CNotifyMessage code)
{
    if (!sender)
        return CJFrameWindow::ParentNotify(sender, code);
    if (sender == m_pListChooser && code == eNotifyValueChanged) {
        // Saved as soon as the choice changes, so the next window opened starts with this list.
        if (INIFileName.ContainsSomething())
            WriteValueStringToIniFile(INIFileName.GetCharPtr(), kSection, kSelectedListKey, eINILocationUserData,
                                      m_pListChooser->GetCurSelString());
        SetDataSource();
        return true;
    }
    // Below this point only activation matters; other codes go to the base class.
    if (code != eNotifyActivated)
        return CJFrameWindow::ParentNotify(sender, code);
    if (sender == m_pEditButton || sender == m_pItemList) {
        Edit();
        return true;
    }
    if (sender == m_pNewButton) {
        DoOpenNewItemOptionsDialog(nullptr);
        return true;
    }
    if (sender == m_pDuplicateButton) {
        const unsigned int index = GetSelectedItemIndex();
        // Duplicate is enabled by the options alone, so whether the list holds objects is checked
        // here. The click counts as handled even when there is nothing to copy.
        if (index != CVirtualArray::NotFound && m_pList->ContainsCObjects())
            if (CObject* object = m_pList->GetCObject(index))
                DoOpenNewItemOptionsDialog(object);
        return true;
    }
    return CJFrameWindow::ParentNotify(sender, code);
}

// Prepares the shared options and opens their dialog, for New with a null prototype and for
// Duplicate with the object to copy. The dialog's save command leads to DoCreateNewFromOptions.
void CListBrowserWindow::DoOpenNewItemOptionsDialog(CObject* prototype)
{
    if (!m_pNewFileOptions || !m_pList)
        return;
    // The new item starts in the folder of the selected item, or in the selected folder itself.
    // Without a selection the location stays as the options had it.
    const unsigned long selected = m_pItemList->GetCurSel();
    if (selected != CJListBox::kNone) {
        if (selected < m_pList->GetNumItems())
            CJString::SplitPathName(m_pList->GetJString(unsigned(selected)), &m_pNewFileOptions->m_Location, nullptr);
        else if (CVirtualTree* tree = m_pList->GetVirtualTree())
            m_pNewFileOptions->m_Location = tree->GetNodeFullTextWithParentText(reinterpret_cast<void*>(selected));
    }
    // The options get a clone, not the list's own object. Null is passed on too, because one
    // options object serves both buttons until the list changes.
    m_pNewFileOptions->SetPrototypeToCopy(prototype ? prototype->CloneObject(__FILE__, __LINE__) : nullptr);
    // Assigned before the type name is appended, so the title does not grow each time the dialog
    // opens.
    m_pNewFileOptions->m_Title = CreateNewTitle;
    m_pNewFileOptions->m_Title += m_pNewFileOptions->m_TypeName;
    m_pNewFileOptions->SetSaveCommand(new CJWindowFunctionCommand(this, &CListBrowserWindow::DoCreateNewFromOptions));
    // The dialog is opened on this window's parent, or on this window when it has none.
    CJWindow* host = GetParent() ? GetParent() : this;
    if (CJWindow* dialog = m_pNewFileOptions->CreateNewFileDialog(host)) {
        OpenModalWindow(dialog, eWinPosCentred);
        host->ActivateChild(dialog);
    }
}

void CListBrowserWindow::DoCreateNewFromOptions()
{
    if (!m_pList || !m_pNewFileOptions)
        return;
    // Yields the new item's index; a value outside the list means there is nothing to select
    // below.
    const unsigned int index = m_pList->AddUsingNewFileOptions(m_pNewFileOptions);
    // The dialog that runs this still reads the options: they stay, only the items are shown
    // again.
    ShowList();
    // Comes after ShowList, since the item list must hold the new item before it can be selected.
    if (index < m_pList->GetNumItems())
        m_pItemList->SetCurSel(index, eNotifyParent);
}

void CListBrowserWindow::SetPos(CRect* rect)
{
    // Must run first: the layout below reads the window's new width and height.
    CJFrameWindow::SetPos(rect);
    // Nothing is laid out until the window is built.
    if (!m_SpaceBelowEditButton)
        return;
    const CRect& list = m_pItemList->GetPos();
    // The list keeps its left edge and ends one spacing short of the right side. A width of 200
    // with spacing 5 and left 5 gives 190. Below the minimum the old width stays.
    const int width = GetWidth() - GetSpacingX() - list.left;
    if (width >= kMinimumListWidth && width != list.GetWidth())
        m_pItemList->SetWidth(width);
    // Keeps the gap below the list. With height 400, top 40 and a gap of 60 the list becomes 300
    // high and ends at 340.
    const int height = GetHeight() - list.top - m_SpaceBelowList;
    if (height >= kMinimumListHeight && height != list.GetHeight())
        m_pItemList->SetHeight(height);
    // The chooser follows the width the list really has, not the one asked for, and keeps its own
    // when the list is narrower than 31.
    if (m_pItemList->GetWidth() >= kMinimumChooserWidth)
        m_pListChooser->SetWidth(m_pItemList->GetWidth());
    // The buttons stay at the same distance from the window's bottom, even when the list is at its
    // minimum height.
    const int buttonsTop = GetHeight() - m_SpaceBelowEditButton;
    for (CJButton* button : {m_pEditButton, m_pNewButton, m_pDuplicateButton})
        button->SetYPos(buttonsTop);
    ArrangeDialogButtons(m_pEditButton, m_pDuplicateButton, 0, false, false, -999, false);
}
