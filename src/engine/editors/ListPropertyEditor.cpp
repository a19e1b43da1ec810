/*
 * Builds the controls of one list-property row and turns what the user does with them into changes
 * of the stored index. AddControls decides which buttons exist from what the list and the property
 * offer, and ParentNotify then recognises the sender by comparing pointers, so a button that was
 * not made stays null and matches nothing. Changes of the index go through StoreValue, which wraps
 * them in an undo checkpoint. Creating a named item takes two steps that share the row's options
 * record: OpenNewItemDialog fills it and gives it a save command, and DoCreateNewFromOptions runs
 * when the dialog executes that command.
 */
#include "editors/ListPropertyEditor.h"

#include <cstdint>

#include "app/GameBase.h"
#include "editors/ObjectEditor.h"
#include "gui/JComboBox.h"
#include "gui/JWindowControls.h"
#include "object/FileListList.h"
#include "object/ListFilter.h"
#include "object/NewFileOptions.h"
#include "object/Object.h"
#include "object/ObjectFileArray.h"
#include "object/Undo.h"
#include "object/VirtualTree.h"
#include "runtime/Command.h"

namespace {

// Shared by all rows. While it is null, CanBrowse refuses and AddControls makes no "Browse"
// button.
CListPropertyEditor::CBrowserOpener s_pBrowserOpener = nullptr;

// The combo width, in layout units, that a list row asks for.
constexpr unsigned int kComboWidth = 75;

// A combo box that can report Enter to its parent as an activation.
class CListPropertyCombo : public CJComboBox {
public:
    CListPropertyCombo(const CJWindow* parent, CVirtualArray* list, const CListFilter* filter)
        : CJComboBox(parent, list, kComboWidth, filter)
    {
    }
    CListPropertyCombo(const CJWindow* parent, CVirtualTree* tree, const CListFilter* filter)
        : CJComboBox(parent, tree, kComboWidth, filter)
    {
    }
    bool KeyDown(unsigned int key) override
    {
        // Enter is taken only while the pop-up is closed; with it open the key goes on to
        // CJComboBox.
        if (m_bReportEnter && key == kCharEnter && !GetPopUp()) {
            NotifyParent(eNotifyActivated);
            return true;
        }
        return CJComboBox::KeyDown(key);
    }
    bool m_bReportEnter = false;
};

// Without a game object every feature counts as accessible.
bool IsFeatureAccessible(const char* feature) { return !pTheGame || pTheGame->GetIsEditorFeatureAccessible(feature); }

// The folder part of an item's name in its list ("UI/Button" gives "UI").
CJString FolderOfItemName(const char* name)
{
    CJString text(name ? name : "");
    // The test comes before the decrement, so the unsigned index never wraps inside the body.
    // "UI/Menu/Button" is scanned from the end, the separator is met at 7 and the first 7
    // characters, "UI/Menu", come back. A name with no separator gives an empty string, which
    // stands for the list's root folder.
    for (uint32_t i = text.GetLen(); i-- > 0;)
        if (text.GetCharacter(i) == '/' || text.GetCharacter(i) == '\\')
            return text.Mid(0, i);
    return CJString();
}

}  // namespace

CListPropertyEditor::CBrowserOpener CListPropertyEditor::SetBrowserOpener(CBrowserOpener opener)
{
    // The replaced opener is returned so that a caller can put it back later.
    CBrowserOpener previous = s_pBrowserOpener;
    s_pBrowserOpener = opener;
    return previous;
}

CListPropertyEditor::CListPropertyEditor(const CListPropertyABC* property, const CProperty* top, CObjectEditor* editor,
                                         CInstanceData* instance)
    : CPropertyEditor(property, top, editor, instance), m_pListProperty(property)
{
}

CListPropertyEditor::~CListPropertyEditor() { delete m_pNewFileOptions; }

// Asked of the property on each call and possibly null, so callers test the result.
CVirtualArray* CListPropertyEditor::GetList() const { return m_pListProperty->GetList(m_pInstance); }

// The index is returned unchecked; code that fetches an object with it compares it with
// GetNumItems first.
unsigned int CListPropertyEditor::GetCurrentValue() const { return m_pListProperty->GetFieldValue(m_pInstance); }

bool CListPropertyEditor::CanBrowse() const
{
    CVirtualArray* list = GetList();
    if (!s_pBrowserOpener || !list || m_pListProperty->GetListFilter() || !list->IsAnObjectFileArray())
        return false;
    // The cast is valid only because IsAnObjectFileArray was tested above.
    const CFileListListItem* entry = CFileListList::Instance()->GetListInfo(static_cast<const CObjectFileArray*>(list));
    return entry && entry->m_pImageBrowserBridgeFactory && list->GetVirtualTree();
}

void CListPropertyEditor::AddControls(bool enabled)
{
    CJWindow* page = GetWindow();
    CVirtualArray* list = GetList();
    if (!page || !list)
        return;

    // A list with a tree gets a combo that shows folders too, so the combo's selection may then be
    // a folder's handle instead of an item index.
    const CListFilter* filter = m_pListProperty->GetListFilter();
    CListPropertyCombo* combo = list->GetVirtualTree() ? new CListPropertyCombo(page, list->GetVirtualTree(), filter)
                                                       : new CListPropertyCombo(page, list, filter);
    // Only rows that rebuild the dialog report Enter; ParentNotify answers it with a rebuild even
    // when the choice is unchanged.
    combo->m_bReportEnter = m_bRebuildDialogOnChange;
    m_pCombo = combo;
    // Selecting the stored value reports it, and the report finds nothing changed.
    m_pCombo->SetCurSel(GetCurrentValue(), eNotifyParent);
    m_pCombo->SetEnabled(enabled);
    AddControl(m_pCombo, eWinPosRightOfPrevious);

    // This button and the preview button ignore the enabled flag: neither changes the stored
    // index.
    if (list->ContainsCObjects() && m_bOfferEdit && IsFeatureAccessible("Edit Asset")) {
        m_pEditButton = new CJButton(page, "Edit", nullptr);
        AddControl(m_pEditButton, eWinPosRightOfPrevious);
    }
    if (list->CanPreview()) {
        m_pPreviewButton = new CJButton(page, list->GetPreviewButtonName(), nullptr);
        AddControl(m_pPreviewButton, eWinPosRightOfPrevious);
    }
    if (CanBrowse()) {
        m_pBrowseButton = new CJButton(page, "Browse", nullptr);
        m_pBrowseButton->SetEnabled(enabled);
        AddControl(m_pBrowseButton, eWinPosRightOfPrevious);
    }

    // Nothing is deleted on the first call; a repeated call replaces the record instead of leaking
    // it.
    delete m_pNewFileOptions;
    m_pNewFileOptions = list->AlocateAndSetNewFileOptions();
    if (m_pNewFileOptions && m_bOfferNew && IsFeatureAccessible("Create New Asset")) {
        m_pNewButton = new CJButton(page, "New", nullptr);
        m_pNewButton->SetEnabled(enabled);
        AddControl(m_pNewButton, eWinPosRightOfPrevious);
        m_pDuplicateButton = new CJButton(page, "Duplicate", nullptr);
        m_pDuplicateButton->SetEnabled(enabled);
        AddControl(m_pDuplicateButton, eWinPosRightOfPrevious);
    }

    // The return value decides whether the button exists, the out value whether it can be pressed
    // now.
    bool allowedNow = false;
    if (list->CanAddBlank(&allowedNow) && IsFeatureAccessible("Create New Asset")) {
        m_pBlankItemButton = new CJButton(page, "New", nullptr);
        m_pBlankItemButton->SetEnabled(enabled && allowedNow);
        AddControl(m_pBlankItemButton, eWinPosRightOfPrevious);
    }
}

void CListPropertyEditor::StoreValue(unsigned int index)
{
    // The checkpoint object lives until the function ends, so it covers both the write and the
    // notification that follows.
    CUndoCheckPoint checkpoint("ListPropertyCheckpoint", m_pListProperty->GetName());
    m_pListProperty->SetInternalValue(m_pInstance, index);
    NotifyObjectThatEditorChangedPropertyValue();
    if (CVirtualArray* list = GetList())
        list->NotifyPreviewValueChanged(index);
}

bool CListPropertyEditor::ParentNotify(CJWindow* child, unsigned int code)
{
    if (!child)
        return false;
    CVirtualArray* list = GetList();
    if (child == m_pCombo) {
        if (code == eNotifyValueChanged) {
            const unsigned long chosen = m_pCombo->GetCurSel();
            // Filters out reports that must not store anything. With 12 items and 4 stored,
            // choosing 7 stores 7, while choosing 4 again does nothing and makes no undo
            // checkpoint. A folder's handle is an address and fails the range test, so opening a
            // folder leaves the value alone.
            if (list && chosen < list->GetNumItems() && chosen != GetCurrentValue()) {
                StoreValue(unsigned(chosen));
                if (m_bRebuildDialogOnChange)
                    RebuildPropertyEditorDialog();
            }
            return true;
        }
        if (code == eNotifyActivated) {
            if (m_bRebuildDialogOnChange)
                RebuildPropertyEditorDialog();
            return true;
        }
        return false;
    }
    // From here on the sender is a button and the list is not null, which the branches below rely
    // on.
    if (code != eNotifyActivated || !list)
        return false;

    if (child == m_pEditButton) {
        const unsigned int value = GetCurrentValue();
        CObject* item = value < list->GetNumItems() ? list->GetCObject(value) : nullptr;
        if (item)
            CObjectEditor::SelectObject(item, item, m_pObjectEditor ? m_pObjectEditor->GetObject() : nullptr);
        return true;
    }
    if (child == m_pBrowseButton) {
        // Tested again at the click, because SetBrowserOpener may have cleared the opener since
        // the button was made.
        if (CanBrowse())
            s_pBrowserOpener(this);
        return true;
    }
    if (child == m_pPreviewButton) {
        list->Preview(GetCurrentValue());
        return true;
    }
    if (child == m_pNewButton || child == m_pDuplicateButton) {
        OpenNewItemDialog(child == m_pDuplicateButton);
        return true;
    }
    if (child == m_pBlankItemButton) {
        // An index outside the list means that nothing was added, and the row keeps its value.
        const unsigned int index = list->Add("");
        if (index >= list->GetNumItems())
            return true;
        StoreValue(index);
        if (m_pCombo) {
            // The combo has to take in the new item before that item can be selected.
            m_pCombo->Refresh();
            m_pCombo->SetCurSel(index, eDoNotNotifyParent);
        }
        if (CObject* item = list->GetCObject(index))
            CObjectEditor::SelectObject(item, list->GetRootParentCObject(index),
                                        m_pObjectEditor ? m_pObjectEditor->GetObject() : nullptr);
        return true;
    }
    return false;
}

void CListPropertyEditor::OpenNewItemDialog(bool duplicate)
{
    CVirtualArray* list = GetList();
    CJWindow* page = GetWindow();
    CJWindow* root = page ? page->GetRootParent() : nullptr;
    if (!m_pNewFileOptions || !list || !root)
        return;
    // A selected item gives its own folder and a selected folder gives its full path. With nothing
    // selected the location stays as the record last had it, which may be what was typed into an
    // earlier dialog.
    const unsigned long chosen = m_pCombo ? m_pCombo->GetCurSel() : CJListBox::kNone;
    if (chosen != CJListBox::kNone) {
        if (chosen < list->GetNumItems())
            m_pNewFileOptions->m_Location = FolderOfItemName(list->GetString(unsigned(chosen)));
        else if (CVirtualTree* tree = list->GetVirtualTree())
            // A folder's handle is its node's address, kept whole.
            m_pNewFileOptions->m_Location =
                tree->GetNodeFullTextWithParentText(reinterpret_cast<void*>(uintptr_t(chosen)));
    }
    CObject* prototype = nullptr;
    if (duplicate) {
        const unsigned int value = GetCurrentValue();
        CObject* current = value < list->GetNumItems() ? list->GetCObject(value) : nullptr;
        // "Duplicate" without a current object stops here, before the prototype, title or save
        // command is touched.
        if (!current)
            return;
        prototype = current->CloneObject(__FILE__, __LINE__);
    }
    // Set even when null, so that the prototype of an earlier "Duplicate" does not carry over into
    // "New".
    m_pNewFileOptions->SetPrototypeToCopy(prototype);
    m_pNewFileOptions->m_Title = "Create new ";
    m_pNewFileOptions->m_Title += m_pNewFileOptions->m_TypeName;
    m_pNewFileOptions->SetSaveCommand(
        new CObjectFunctionCommand<CListPropertyEditor>(this, &CListPropertyEditor::DoCreateNewFromOptions));
    // The dialog's constructor reads the title, location and prototype from the options, so they
    // have to be filled in before this call.
    if (CJWindow* dialog = m_pNewFileOptions->CreateNewFileDialog(root)) {
        root->AddChildAsFirst(dialog, eWinPosCentred, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
        dialog->SetModalFlag(true);
        root->ActivateChild(dialog);
    }
}

void CListPropertyEditor::DoCreateNewFromOptions()
{
    CVirtualArray* list = GetList();
    if (!list || !m_pNewFileOptions)
        return;
    // Runs while the dialog is still open: it executes the save command before it closes itself.
    const unsigned int index = list->AddUsingNewFileOptions(m_pNewFileOptions);
    if (index >= list->GetNumItems())
        return;
    if (m_pCombo) {
        m_pCombo->Refresh();
        // Selected without a report, because StoreValue below does the storing. A report would
        // make ParentNotify store the index first and perhaps rebuild the dialog while this
        // function is still running.
        m_pCombo->SetCurSel(index, eDoNotNotifyParent);
    }
    StoreValue(index);
    if (list->ContainsCObjects())
        if (CObject* item = list->GetCObject(index))
            CObjectEditor::SelectObject(item, list->GetRootParentCObject(index),
                                        m_pObjectEditor ? m_pObjectEditor->GetObject() : nullptr);
}

void CListPropertyEditor::BrowserSelectedAndDone(unsigned int index)
{
    // Selecting reports the choice, which stores it.
    if (m_pCombo)
        m_pCombo->SetCurSel(index, eNotifyParent);
}

void CListPropertyEditor::SetEnabled(bool enabled)
{
    if (m_pCombo)
        m_pCombo->SetEnabled(enabled);
    if (m_pBrowseButton)
        m_pBrowseButton->SetEnabled(enabled);
}

// Brings the combo in line with a value that was changed elsewhere. The report this causes finds
// the chosen and stored indices equal, so it creates no undo checkpoint.
void CListPropertyEditor::Refresh()
{
    if (m_pCombo)
        m_pCombo->SetCurSel(GetCurrentValue(), eNotifyParent);
}

void CreateListPropertyEditor(const CListPropertyABC* property, CObjectEditor* editor, CInstanceData* instance,
                              const CProperty* top, const char* label)
{
    CListPropertyEditor* row = new CListPropertyEditor(property, top, editor, instance);
    // The flags have to be set before AddControls runs, since it reads them once to decide which
    // buttons to make and how the combo treats Enter.
    row->SetRebuildDialogWhenValueChanges(property->GetRebuildDialogWhenValueChanges());
    row->SetOfferEdit(property->GetShowEditButtons());
    row->SetOfferNew(property->GetShowNewAssetButtons());
    editor->AddPropertyEditor(row, label);
}
