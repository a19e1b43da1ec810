/*
 * Shows, for one chosen asset, which assets refer to it and which assets it refers to. The list
 * chooser sets the source of the asset list, and selecting an asset runs two finders that walk
 * objects' property trees and fill the upper and lower tables. Activating a table row makes that
 * asset the new target, by sending the same notifications as a user's choice in the chooser and
 * the asset list. Each finder keeps its items and its display rows in step, so a row's data leads
 * back to a list and an index. The property window reaches the browser through an opener function
 * installed at the end.
 */
#include "editors/AssetDependencyBrowser.h"

#include <cstdio>

#include "editors/ImageBrowser.h"
#include "editors/ObjectEditor.h"
#include "gui/Header.h"
#include "gui/JComboBox.h"
#include "gui/JListBox.h"
#include "gui/JWindowControls.h"
#include "object/FileListList.h"
#include "object/ListProperty.h"
#include "object/ObjectFileArray.h"
#include "platform/WindowSDL.h"
#include "runtime/Config.h"
#include "runtime/FileTools.h"
#include "runtime/LocalizedText.h"

namespace {

CTranslatedEditorJString BrowserTitle("Asset Dependency Browser");
CTranslatedEditorJString EditButtonTitle("Edit");
CTranslatedEditorJString TypeString("Type");
CTranslatedEditorJString NameString("Name");
CTranslatedEditorJString PropertyString("Property");
CTranslatedEditorJString PathString("Path");

constexpr const char* kSelectedListKey = "Selected List";
// The longest list name read back from the settings.
constexpr int kMaxSelectedListName = 100;
constexpr uint32_t kTableLines = 9;
constexpr uint32_t kAssetLines = 7;
constexpr int kTableHeight = 100;
// The narrowest the tables, the asset list and the chooser follow the window, and the lowest
// the lower table does.
constexpr int kNarrowestTable = 10;
constexpr int kNarrowestChooser = 31;
constexpr int kLowestTable = 29;

// One display row: the item's list, the file-name part of its name, the referring property's
// key and the item's full name, joined by tabs. Its data is the row's index in the items.
void AddDependencyRow(CDynamicList* rows, CObjectFileArray* list, unsigned int index, const CProperty* property)
{
    // The four fields follow the column order set in NewTableHeader: type, name, property, path.
    // An item "art/door.png" of a list "Images" gives "Images", "door.png", the property key and
    // "art/door.png".
    CJString row = list->GetListName();
    row += "\t";
    row += GetFileNameFromPathName(list->GetString(index));
    row += "\t";
    row += property->GetNameJ();
    row += "\t";
    row += list->GetJString(index);
    // The row count before the add equals the index of the item the caller has just added. That
    // holds as long as items and rows are cleared together and each item gets exactly one row.
    rows->Add(row, rows->GetNumItems());
}

// Holds a quit event the pump sees while it lives: the pump keeps it pending as it does before
// the main loop runs, and the main loop's next pump carries it out once every handler returned.
class CQuitHeldWhileSearching {
public:
    // The old value is saved and put back, rather than set to true, so a search that runs before
    // the main loop, or inside another search, does not mark the loop as running.
    CQuitHeldWhileSearching() : m_bWasRunning(GetMainLoopIsRunning()) { SetMainLoopIsRunning(false); }
    ~CQuitHeldWhileSearching() { SetMainLoopIsRunning(m_bWasRunning); }
    // A copy would restore the flag a second time, and too early.
    CQuitHeldWhileSearching(const CQuitHeldWhileSearching&) = delete;
    CQuitHeldWhileSearching& operator=(const CQuitHeldWhileSearching&) = delete;

private:
    bool m_bWasRunning;
};

// Item i of a list of objects, loaded as the image browser loads it: a file of the player's that
// does not load (a damaged level set) is left out instead of ending the process.
CObject* QuietlyLoadedObject(CObjectFileArray* list, unsigned int i)
{
    // The bounds test comes before the load, so that neither the load nor the lookup sees an index
    // past the end. Callers treat null as an asset to pass over.
    if (!list || i >= list->GetNumItems() || !LoadQuietly(list, i))
        return nullptr;
    return list->GetCObject(i);
}

template <class TItem>
const TItem* ItemAt(const CArrayPOD<TItem>& items, unsigned int i)
{
    // An index past the end, such as the one of a table without a selection, gives null instead of
    // reading outside the array.
    return i < items.GetCount() ? &items[i] : nullptr;
}

}  // namespace

// ---- CAssetDependencyFinder ----

CAssetDependencyFinder::CAssetDependencyFinder() = default;

CAssetDependencyFinder::~CAssetDependencyFinder() = default;

// Objects met during the walk need no action of their own; the results come from the list index
// properties alone.
void CAssetDependencyFinder::ProcessObject(CObject*) {}

const CAssetDependencyFinder::CItem* CAssetDependencyFinder::GetItem(unsigned int i) const
{
    return ItemAt(m_Items, i);
}

// Called back while an object's property tree is searched. Both the index and the list must match
// the target, since the same index in another list is another asset. An asset that refers to the
// target through two properties gets two rows.
void CAssetDependencyFinder::ProcessListIndexProperty(unsigned int index, const CListPropertyABC* property,
                                                      const CInstanceData* instance)
{
    if (!m_pTargetList || !m_pCurrentList || m_CurrentIndex < 0 || index != m_TargetIndex ||
        property->GetList(instance) != m_pTargetList)
        return;
    m_Items.Add(CItem{uint32_t(m_CurrentIndex), m_pCurrentList});
    AddDependencyRow(&m_Rows, m_pCurrentList, unsigned(m_CurrentIndex), property);
}

// Walks each object of each registered list that holds objects, loading them as it goes, so it can
// take long. A null target list matches nothing and leaves the results empty.
void CAssetDependencyFinder::FindAllReferencesTo(CObjectFileArray* list, unsigned int index)
{
    // Rows and items are emptied together, because a row's data is an index into the items.
    m_Rows.RemoveAll();
    m_Items.Set(nullptr, 0);
    m_pTargetList = list;
    m_TargetIndex = index;
    // Must live for the whole walk: the loop below pumps events, and a quit carried out there
    // would pull down the program under the search.
    CQuitHeldWhileSearching heldQuit;
    CFileListList* registry = CFileListList::Instance();
    for (unsigned int l = 0; l < registry->GetNumItems(); ++l) {
        // Pumped once per list, so the program keeps handling events during a long search.
        ProcessSystemEvents();
        // The pump may have run code that changed the registry.
        CFileListListItem* entry = registry->GetListInfoByIndex(l);
        CObjectFileArray* current = entry ? entry->m_pList : nullptr;
        // Lists without objects have no property trees, so nothing in them can refer to the
        // target.
        if (!current || !current->ContainsCObjects())
            continue;
        m_pCurrentList = current;
        for (unsigned int i = 0; i < current->GetNumItems(); ++i) {
            // Set before the tree is searched, because the callback reads it to record who the
            // referrer is.
            m_CurrentIndex = int32_t(i);
            if (CObject* object = QuietlyLoadedObject(current, i))
                object->SearchPropertyTree(this);
        }
    }
    // With no current list and index -1, ProcessListIndexProperty ignores calls made outside a
    // search.
    m_pCurrentList = nullptr;
    m_CurrentIndex = -1;
}

// ---- CAssetForwardDependencyFinder ----

CAssetForwardDependencyFinder::CAssetForwardDependencyFinder() = default;

CAssetForwardDependencyFinder::~CAssetForwardDependencyFinder() = default;

void CAssetForwardDependencyFinder::ProcessObject(CObject*) {}

const CAssetForwardDependencyFinder::CItem* CAssetForwardDependencyFinder::GetItem(unsigned int i) const
{
    return ItemAt(m_Items, i);
}

// Records what a property points at, where the other finder records who is pointing. An asset used
// by two properties is listed twice.
void CAssetForwardDependencyFinder::ProcessListIndexProperty(unsigned int index, const CListPropertyABC* property,
                                                             const CInstanceData* instance)
{
    // The type test has to come before the cast below, as a list property may index a plain array
    // that holds no files.
    CVirtualArray* indexed = property->GetList(instance);
    if (!indexed || !indexed->IsAnObjectFileArray())
        return;
    CObjectFileArray* list = static_cast<CObjectFileArray*>(indexed);
    CFileListList* registry = CFileListList::Instance();
    // Unregistered lists are dropped because the browser could not move to them. The range test
    // also guarantees that an item 0 exists before its name is read below.
    if (registry->GetListIndex(list) == CVirtualArray::NotFound || index >= list->GetNumItems())
        return;
    // Item 0 named "!..." is the list's "none".
    if (index == 0 && list->GetString(0)[0] == '!')
        return;
    m_Items.Add(CItem{index, list});
    AddDependencyRow(&m_Rows, list, index, property);
}

// Searches a single object that the caller has already loaded, so it needs neither event pumping
// nor a held quit. Null just empties the results.
void CAssetForwardDependencyFinder::FindAllAssetReferencesIn(CObject* object)
{
    m_Rows.RemoveAll();
    m_Items.Set(nullptr, 0);
    if (object)
        object->SearchPropertyTree(this);
}

// ---- CAssetDependencyBrowserWindow ----

CAssetDependencyBrowserWindow::CAssetDependencyBrowserWindow(const CJWindow* parent)
    : CJFrameWindow(parent, BrowserTitle)
{
    AddCloseButton();
    AddTransparentToggleButton();
    AddResizeControl();

    m_pReferrersHeader = NewTableHeader();
    AddChild(m_pReferrersHeader, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    m_pReferrersListBox = NewTable(m_pReferrersHeader);
    AddChild(m_pReferrersListBox, eWinPosBelowPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);

    CFileListList* registry = CFileListList::Instance();
    // The registry itself is the chooser's data source, so a position in the chooser is also a
    // registry index. SetDataSource and SelectedNewTargetAsset depend on that.
    m_pListChooser = new CJComboBox(this, registry, 999999, nullptr);
    AddChild(m_pListChooser, eWinPosBelowPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);

    // The list shown last time, else the registry's first.
    char saved[kMaxSelectedListName + 1] = "";
    // The buffer is filled with the fallback name before the settings are read. With an empty
    // registry it stays an empty string.
    if (registry->GetNumItems() > 0) {
        const CJString first = registry->GetJString(0);
        std::snprintf(saved, sizeof saved, "%s", first.GetCharPtr());
    }
    if (INIFileName.ContainsSomething())
        ReadINIString(INIFileName.GetCharPtr(), GetTitleASCII(), kSelectedListKey, saved, sizeof saved);
    // A saved name that is no longer registered is not found, and the chooser then starts at index
    // 0.
    const unsigned int found = registry->Find(saved);
    // The parent is not notified, because the handler would call SetDataSource, which works on the
    // asset list and the Edit button, and these are not made yet. It is called by hand further
    // down.
    m_pListChooser->SetCurSel(found < registry->GetNumItems() ? found : 0, eDoNotNotifyParent);

    m_pAssetListBox = new CJListBox(this, static_cast<CVirtualArray*>(nullptr), nullptr, 999999, CJListBox::eSort);
    m_pAssetListBox->SetHeightInItems(kAssetLines);
    m_pAssetListBox->SetWidth(m_pListChooser->GetWidth());
    AddChild(m_pAssetListBox, eWinPosBelowPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);

    m_pReferencesHeader = NewTableHeader();
    AddChild(m_pReferencesHeader, eWinPosBelowPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    m_pReferencesListBox = NewTable(m_pReferencesHeader);
    AddChild(m_pReferencesListBox, eWinPosBelowPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);

    m_pEditButton = new CJButton(this, EditButtonTitle, nullptr);
    AddChild(m_pEditButton, eWinPosBelowPreviousCentredInParent, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    // Both gaps are measured from the window's bottom edge before the button is arranged. A
    // nonzero lower gap also tells SetPos that the controls exist.
    m_LowerGap = GetHeight() - m_pEditButton->GetPos().top;
    m_BottomGap = GetHeight() - m_pReferencesListBox->GetPos().bottom;
    ArrangeDialogButtons(m_pEditButton, m_pEditButton, 0, true, false, -999, true);

    // Needs the chooser, the asset list and the button, so it runs once all of them are in place.
    SetDataSource();
    ActivateChild(m_pAssetListBox);
    LoadPosition(GetTitleASCII(), true);
    m_pReferrersHeader->LoadColumnWidths();
    m_pReferencesHeader->LoadColumnWidths();
}

CAssetDependencyBrowserWindow::~CAssetDependencyBrowserWindow()
{
    if (m_pReferrersHeader)
        m_pReferrersHeader->SaveColumnWidths();
}

CJHeader* CAssetDependencyBrowserWindow::NewTableHeader()
{
    CJHeader* header = new CJHeader(this);
    header->SetSize(kTableWidth, header->GetHeight());
    // Titles and widths are parallel arrays in the order of the tab-separated fields made by
    // AddDependencyRow. A change to one needs the same change in the others.
    const CJString* titles[] = {&TypeString, &NameString, &PropertyString, &PathString};
    const int widths[] = {kTypeColumnWidth, kNameColumnWidth, kPropertyColumnWidth, kPathColumnWidth};
    for (unsigned int column = 0; column < 4; ++column)
        header->AddColumn(titles[column], unsigned(widths[column]), nullptr, eJustifyLeft, eColumnText, eSortAscending,
                          column);
    header->SetFillWidth(header->GetWidth());
    header->RecalculateColumns();
    // Column 3 is the last, so there is no column to its right to divide from.
    header->SetColumnVisibleDivider(3, false);
    return header;
}

CJListBox* CAssetDependencyBrowserWindow::NewTable(CJHeader* header)
{
    // The table starts without a data source; NewTargetAssetSelected supplies the rows. It sorts
    // them, so a line's place on screen need not be its index in the finder's items.
    CJListBox* table = new CJListBox(this, static_cast<CVirtualArray*>(nullptr), nullptr, 999999, CJListBox::eSort);
    table->SetHeader(header);
    table->SetSize(kTableWidth, kTableHeight);
    table->SetHeightInItems(kTableLines);
    return table;
}

bool CAssetDependencyBrowserWindow::KeyDown(unsigned int key)
{
    // The frame window gets the key first; Enter and Escape have their meaning here only if it
    // leaves them.
    if (CJFrameWindow::KeyDown(key))
        return true;
    if (key == kCharEnter) {
        Edit();
        return true;
    }
    if (key == kCharEscape) {
        Close();
        return true;
    }
    return false;
}

bool CAssetDependencyBrowserWindow::ParentNotify(CJWindow* sender, CNotifyMessage code)
{
    if (code == eNotifyActivated) {
        // Pressing the button and activating an asset do the same thing: open the asset selected
        // in the asset list.
        if (sender == m_pEditButton || sender == m_pAssetListBox) {
            Edit();
            return true;
        }
        if (sender == m_pReferrersListBox || sender == m_pReferencesListBox) {
            const unsigned long row = static_cast<CJListBox*>(sender)->GetCurSel();
            // The selection is an unsigned long, which may be wider than the finder's index.
            // Without the test, a value such as 0x100000000 would be cut to 0 and pick the first
            // item.
            const CAssetDependencyItem* item = row > 0xFFFFFFFFul              ? nullptr
                                               : sender == m_pReferrersListBox ? m_BackwardFinder.GetItem(unsigned(row))
                                                                               : m_ForwardFinder.GetItem(unsigned(row));
            // The list and the index are passed by value, which matters because the new search
            // empties the array that the item points into.
            if (item)
                SelectedNewTargetAsset(item->m_pList, item->m_ItemIndex);
            return true;
        }
    } else if (code == eNotifyValueChanged) {
        if (sender == m_pListChooser) {
            // The name is saved, not the position, so the choice still holds if lists are
            // registered in another order next time.
            if (INIFileName.ContainsSomething())
                WriteINIString(INIFileName.GetCharPtr(), GetTitleASCII(), kSelectedListKey,
                               m_pListChooser->GetCurSelString().GetCharPtr());
            SetDataSource();
            return true;
        }
        if (sender == m_pAssetListBox) {
            NewTargetAssetSelected();
            return true;
        }
    }
    return CJFrameWindow::ParentNotify(sender, code);
}

void CAssetDependencyBrowserWindow::SetPos(CRect* rect)
{
    CJFrameWindow::SetPos(rect);
    // The window can be placed while the constructor is still running, before there are controls
    // to resize.
    if (!m_LowerGap)
        return;
    // The width left between the asset list's left edge and the right margin: a window 600 wide
    // with a margin of 5 and the list at 5 gives 590.
    const int w = GetWidth() - GetEdgeMargin() - m_pAssetListBox->GetPos().left;
    if (w > kNarrowestTable && w != m_pAssetListBox->GetWidth()) {
        m_pAssetListBox->SetWidth(w);
        for (CJHeader* header : {m_pReferrersHeader, m_pReferencesHeader}) {
            // A header and its table must keep the same width, or the columns would no longer line
            // up with the rows.
            header->SetWidth(w);
            header->SetFillWidth(w);
            header->RecalculateColumns();
        }
        m_pReferrersListBox->SetWidth(w);
        m_pReferencesListBox->SetWidth(w);
    }
    // Keeps the space below the lower table as first measured. With a height of 600, the table's
    // top at 350 and a gap of 50, it becomes 200 high.
    const int h = GetHeight() - m_pReferencesListBox->GetPos().top - m_BottomGap;
    if (h > kLowestTable && h != m_pReferencesListBox->GetHeight())
        m_pReferencesListBox->SetHeight(h);
    if (w >= kNarrowestChooser && m_pListChooser && w != m_pListChooser->GetWidth())
        m_pListChooser->SetWidth(w);
    // Not growing the window: that would come back here with the button's width.
    ArrangeDialogButtons(m_pEditButton, m_pEditButton, 0, true, false, -999, false);
}

void CAssetDependencyBrowserWindow::SelectedNewTargetAsset(unsigned int listIndex, unsigned int itemIndex)
{
    // The list has to be chosen first: its notification gives the asset list a new source, and the
    // item index has a meaning only in that source. The second notification starts the searches.
    m_pListChooser->SetCurSel(listIndex, eNotifyParent);
    m_pAssetListBox->SetCurSel(itemIndex, eNotifyParent);
}

void CAssetDependencyBrowserWindow::SelectedNewTargetAsset(CObjectFileArray* list, unsigned int index)
{
    // A list that is not registered has no place in the chooser, so the request is dropped and the
    // selection stays.
    const unsigned int listIndex = CFileListList::Instance()->GetListIndex(list);
    if (listIndex != CVirtualArray::NotFound)
        SelectedNewTargetAsset(listIndex, index);
}

void CAssetDependencyBrowserWindow::SetDataSource()
{
    const unsigned long chosen = m_pListChooser->GetCurSel();
    CFileListListItem* entry =
        chosen <= 0xFFFFFFFFul ? CFileListList::Instance()->GetListInfoByIndex(unsigned(chosen)) : nullptr;
    // Stays null when nothing valid is chosen; the other methods take that to mean no asset can be
    // selected.
    m_pChosenList = entry ? entry->m_pList : nullptr;
    if (!m_pChosenList)
        m_pAssetListBox->SetDataSource(static_cast<CVirtualArray*>(nullptr), nullptr);
    else if (CVirtualTree* tree = m_pChosenList->GetVirtualTree())
        m_pAssetListBox->SetDataSource(tree, nullptr, false);
    else
        m_pAssetListBox->SetDataSource(m_pChosenList, nullptr);
    // Only assets that are objects can be opened in the object editor; for other lists the button
    // is off.
    m_pEditButton->SetEnabled(m_pChosenList && m_pChosenList->ContainsCObjects());
}

// Turns the list box selection into an index that is valid in the chosen list, or NotFound. A
// result other than NotFound therefore also proves that m_pChosenList is not null.
unsigned int CAssetDependencyBrowserWindow::GetSelectedAssetIndex() const
{
    const unsigned long selected = m_pAssetListBox->GetCurSel();
    if (!m_pChosenList || selected >= m_pChosenList->GetNumItems())
        return CVirtualArray::NotFound;
    return unsigned(selected);
}

void CAssetDependencyBrowserWindow::NewTargetAssetSelected()
{
    const unsigned int selected = GetSelectedAssetIndex();
    if (selected == CVirtualArray::NotFound) {
        // Searching for nothing clears both tables' results, so they don't go on showing the
        // previous asset.
        m_BackwardFinder.FindAllReferencesTo(nullptr, 0);
        m_ForwardFinder.FindAllAssetReferencesIn(nullptr);
    } else {
        m_BackwardFinder.FindAllReferencesTo(m_pChosenList, selected);
        // An asset that is not an object has no properties to search, so its lower table stays
        // empty, though other assets may still refer to it.
        m_ForwardFinder.FindAllAssetReferencesIn(
            m_pChosenList->ContainsCObjects() ? QuietlyLoadedObject(m_pChosenList, selected) : nullptr);
    }
    // The sources are set again after each search, since the finders refill the same row lists
    // that the tables already show.
    m_pReferrersListBox->SetDataSource(m_BackwardFinder.GetRows(), nullptr);
    m_pReferencesListBox->SetDataSource(m_ForwardFinder.GetRows(), nullptr);
}

void CAssetDependencyBrowserWindow::Edit()
{
    const unsigned int selected = GetSelectedAssetIndex();
    // Checked here as well as by the button's state, because Enter and activating an asset reach
    // this method without the button.
    if (selected == CVirtualArray::NotFound || !m_pChosenList->ContainsCObjects())
        return;
    if (CObject* object = QuietlyLoadedObject(m_pChosenList, selected))
        CObjectEditor::SelectObject(object, object, nullptr);
}

// ---- Opening ----

CAssetDependencyBrowserWindow* OpenAssetDependencyBrowser(CJWindow* host, CObjectFileArray* list, unsigned int index)
{
    if (!host)
        return nullptr;
    // The constructor brings back the last list, and that choice stands when no list is given.
    CAssetDependencyBrowserWindow* browser = new CAssetDependencyBrowserWindow(host);
    host->AddChildAsFirst(browser, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
    host->ActivateChild(browser);
    // Selecting an asset starts the full search, so it waits until the browser has its place in
    // the host.
    if (list)
        browser->SelectedNewTargetAsset(list, index);
    return browser;
}

namespace {

// The property window's menu item: a browser beside the window, on its object.
void OpenForObjectEditor(CObjectEditor* editor, unsigned int listIndex, unsigned int itemIndex)
{
    CFileListListItem* entry = CFileListList::Instance()->GetListInfoByIndex(listIndex);
    // The browser becomes a child of the editor's parent, not of the editor. An editor without a
    // parent or an unknown list index opens nothing.
    if (editor && editor->GetParent() && entry)
        OpenAssetDependencyBrowser(editor->GetParent(), entry->m_pList, itemIndex);
}

}  // namespace

// Hands the object editor a function pointer, so it can open the browser without knowing this
// class. It has to run before the menu item can have an effect.
void InstallAssetDependencyBrowserOpener() { CObjectEditor::SetDependencyBrowserOpener(&OpenForObjectEditor); }
