// The image browser: CImageBrowser shows the items of one folder of an asset list as a grid of
// thumbnails with their names (folder cells first), loads unloaded assets gradually, selects by
// mouse and keys, offers a context menu and can drag an item out; CImageBrowserFrameWindow puts
// it beside the list's folders (and optionally a list chooser, a name line and a select button)
// and remembers its layout in the window INI file.
#pragma once

#include <cstdint>

#include "gui/JFrameWindow.h"
#include "object/FileListList.h"
#include "object/ImageBrowserItemBridge.h"
#include "object/ObjectFileArray.h"
#include "runtime/Command.h"
#include "runtime/List.h"
#include "runtime/Message.h"

class CCommand;
class CFont;
class CJButton;
class CJCheckBox;
class CJListBox;
class CJPopUpMenu;
class CJStatic;
class CListPropertyEditor;
class CNewFileOptions;
class CObjectFileArray;
class CPrunedTree;
class CVirtualArray;
class CVirtualTree;

// Nodes travel as the list box carries them: a leaf's item index, or a folder's handle kept
// whole; kNoNode is none.
constexpr unsigned long kNoBrowserNode = ~0ul;

// One cell of the browser; it owns its bridge.
class CImageBrowserItem {
public:
    // Measures the cell: the bridge's drawing widened to at least 80 pixels, a 2-pixel border,
    // and the node's name (folder part removed) word-wrapped to the cell width below it.
    CImageBrowserItem(CImageBrowserItemBridge* bridge, CVirtualTree* tree, unsigned long node, CFont* nameFont,
                      bool fixed);
    ~CImageBrowserItem() { delete m_pBridge; }
    CImageBrowserItem(const CImageBrowserItem&) = delete;
    CImageBrowserItem& operator=(const CImageBrowserItem&) = delete;

    CImageBrowserItemBridge* m_pBridge;
    unsigned long m_Node;  // the tree node the cell shows
    bool m_bFixed;         // a folder cell: never dragged
    bool m_bNotLoaded = false;
    unsigned int m_Width = 0;
    unsigned int m_Height = 0;
    int m_OffsetX = 0;
    int m_OffsetY = 0;
    CRect m_Rect;
    unsigned int m_RowExtra = 0;
    unsigned int m_NameLines = 0;
    CJString m_Name;
};

// Sent to the window under the pointer when a browser item is dropped outside its frame.
class CBrowserItemDroppedMessage : public CMessage {
public:
    CBrowserItemDroppedMessage(CJWindow* frameWindow, int x, int y)
        : CMessage(GetMessageID()), m_pFrameWindow(frameWindow), m_X(x), m_Y(y)
    {
    }
    static unsigned int GetMessageID();

    CJWindow* m_pFrameWindow;
    int m_X;
    int m_Y;
};

// Calls the target's ParentNotify with the sender and the message.
class CParentNotifyCommand : public CCommand {
public:
    CParentNotifyCommand(CJWindow* target, CJWindow* sender, CNotifyMessage message)
        : m_pTarget(target), m_pSender(sender), m_Message(message)
    {
    }
    void Execute() override;

private:
    CJWindow* m_pTarget;
    CJWindow* m_pSender;
    CNotifyMessage m_Message;
};

class CImageBrowser : public CJWindow {
public:
    static constexpr unsigned int kNoCell = 0xFFFFFFFFu;
    // Waits between background loads.
    static constexpr uint32_t kFirstLoadDelay = 1500;
    static constexpr uint32_t kLongestLoadDelay = 10000;

    explicit CImageBrowser(const CJWindow* parent);
    ~CImageBrowser() override;

    void Update(float dt) override;
    void Draw(COffsetClippedProxyFrame* frame) override;
    bool MouseDoubleClick(CMouseButtonNumber button, const CPoint* point, bool* handled) override;
    bool MouseDown(CMouseButtonNumber button, CPoint* point) override;
    bool MouseDragged(CPoint* point, CPoint* delta, unsigned int buttons, CSequence** cursor) override;
    void MouseDoneDragging(CPoint* point, unsigned int buttons) override;
    bool ShortcutKeyDown(unsigned int character) override;
    // A new size lays the cells out again (not the size the layout itself sets).
    void SetPos(CRect* rect) override;
    using CJWindow::Draw;
    // Draws the dragged cell onto the whole target behind the window's frame.
    virtual void DrawDrag(COffsetClippedProxyFrame* frame);

    // The list shown and the tree its names and folders come from (the list's own when none).
    void SetDataSource(CVirtualArray* list);
    void SetDataSource(CVirtualTree* tree);
    CVirtualArray* GetDataSource() const { return m_pDataSource; }
    CVirtualTree* GetTree() const { return m_pTree; }
    void SetBridgeFactory(CImageBrowserBridgeFactory factory) { m_pBridgeFactory = factory; }

    // Selects the cell showing the node; kNoBrowserNode or an unknown node selects nothing.
    void SetCurSel(unsigned long node);
    void SelectItemByListPosition(unsigned int index);
    unsigned int GetSelection() const { return m_Selection; }
    // The selected cell's node, kNoBrowserNode when none.
    unsigned long GetSelectedNode() const;
    // The tree's text of the selected node; empty when nothing is selected.
    CJString GetSelectionName();

    void AddItem(CImageBrowserBridgeFactory factory, unsigned long node);
    void AddAllItemsInTreeNode(CImageBrowserBridgeFactory factory, CVirtualTree* tree, void* node, bool recursive);
    void AddAllFoldersInTreeNode(CVirtualTree* tree, void* node);
    void RemoveAll();

    void LoadItem(unsigned int index);
    void LoadNextItem();
    void ForceLoadAllNow();
    bool SomeItemsNotLoaded() const;
    void CalculateLayout();
    void BringSelectedItemIntoView();

    void ShowContextMenu();
    void DoBrowsAssetDependencies();
    void DoOpenNewDialog();
    void DoCreateNewFromOptions();

    // Off clears a pending load.
    void SetAutoLoad(bool on);
    bool GetAutoLoad() const { return m_bAutoLoad; }
    // A load is due at once when placeholders wait and none is pending.
    void MakeLoadDueIfNeeded();
    uint32_t GetNextLoadTime() const { return m_NextLoadTime; }
    void SetDragEnabled(bool on) { m_bDragEnabled = on; }
    bool GetDragEnabled() const { return m_bDragEnabled; }

    unsigned int GetNumItems() const { return m_Items.GetCount(); }
    CImageBrowserItem* GetItem(unsigned int index) const
    {
        return index < m_Items.GetCount() ? m_Items[index] : nullptr;
    }
    // The cell under a screen point, kNoCell when none.
    unsigned int GetItemAtScreenPoint(const CPoint* point);
    unsigned int GetHoveredCell() const { return m_HoveredCell; }
    const CJString& GetFolderText() const { return m_FolderText; }
    CNewFileOptions* GetNewFileOptions() const { return m_pNewFileOptions; }
    CFont* GetNameFont() const { return m_pNameFont; }
    // The selection colour (101, 91, 85).
    static CColor SelectionColor() { return CColor(101, 91, 85, 255); }

    // Loads item i of a list without letting a broken file end the process (the browser also
    // lists user folders, whose files are outside input); answers false when the list is not of
    // the loader's kind. The engine's asset lists have theirs; AddQuietLoader adds others.
    typedef bool (*CQuietLoader)(CVirtualArray* list, unsigned int index, bool* loaded);
    static void AddQuietLoader(CQuietLoader loader);

    // The text of placeholders and of items whose file could not be loaded.
    static const char* const kNotLoadedText;
    static const char* const kNotLoadableText;

private:
    CImageBrowserItem* NewCell(CImageBrowserItemBridge* bridge, unsigned long node, bool fixed);
    CFont* PlaceholderFont() const;
    void NotifySelection();

    CNewFileOptions* m_pNewFileOptions = nullptr;  // owned
    CArrayPOD<CImageBrowserItem*> m_Items;         // owned cells, in display order
    bool m_bLayoutDirty = true;
    bool m_bSettingVirtualSize = false;
    unsigned int m_Selection = kNoCell;
    CVirtualArray* m_pDataSource = nullptr;
    CVirtualTree* m_pTree = nullptr;
    uint32_t m_NextLoadTime = 0;
    CImageBrowserBridgeFactory m_pBridgeFactory = nullptr;
    unsigned int m_HoveredCell = kNoCell;
    bool m_bAutoLoad = true;
    CFont* m_pNameFont = nullptr;
    CJString m_FolderText;
    bool m_bDragEnabled = false;
    int m_DragMovementX = 0;
    int m_DragMovementY = 0;
    int m_GrabOffsetX = 0;
    int m_GrabOffsetY = 0;
};

// The vertical bar between the folder list and the browser; dragging moves its left edge
// within the range and tells the parent (code 1).
class CSplitBarVertical : public CJWindow {
public:
    explicit CSplitBarVertical(const CJWindow* parent);
    ~CSplitBarVertical() override;
    bool MouseDragged(CPoint* point, CPoint* delta, unsigned int buttons, CSequence** cursor) override;
    CSequence* GetMouseCursor(const CPoint* localPoint) override;

    void SetRange(int smallest, int greatest)
    {
        m_Smallest = smallest;
        m_Greatest = greatest;
    }
    int GetSmallest() const { return m_Smallest; }
    int GetGreatest() const { return m_Greatest; }

private:
    int m_Smallest = 0;
    int m_Greatest = 0x7FFFFFFF;
};

// 0: one given list; 1: every registered asset list, with a chooser.
enum CBrowsScope : int {
    eBrowsOneList = 0,
    eBrowsAllLists = 1,
};

class CImageBrowserFrameWindow : public CJFrameWindow {
public:
    // The split bar keeps this far from either side of the window.
    static constexpr int kSplitBarMargin = 20;
    static constexpr int kDefaultSplitBarPos = 130;

    // The select command is owned; a null list falls back to the first registered list.
    CImageBrowserFrameWindow(CJWindow* parent, const CJString& title, CBrowsScope scope, const char* selectButtonTitle,
                             CCommand* selectCommand, CObjectFileArray* list);
    ~CImageBrowserFrameWindow() override;

    void Update(float dt) override;
    bool MouseWheelMoved(int delta, CPoint* point) override;
    bool KeyDown(unsigned int character) override;
    bool ParentNotify(CJWindow* sender, CNotifyMessage code) override;
    void SetPos(CRect* rect) override;

    void SetDataSource(CVirtualTree* tree, CImageBrowserBridgeFactory factory);
    // Opens the node's folder, then selects the node in the browser.
    void SetCurSel(unsigned long node);
    unsigned long GetCurSel() const;
    void RefreshDataSourceAndSetCurSel(unsigned long node);
    void FixControlLayout();

    CImageBrowser* GetBrowser() const { return m_pBrowser; }
    CJListBox* GetFolderList() const { return m_pFolderList; }
    CJPopUpMenu* GetListChooser() const { return m_pListChooser; }
    CSplitBarVertical* GetSplitBar() const { return m_pSplitBar; }
    CJStatic* GetSelectionName() const { return m_pSelectionName; }
    CJButton* GetSelectButton() const { return m_pSelectButton; }
    CJButton* GetPopupTreeButton() const { return m_pPopupTreeButton; }
    CJCheckBox* GetAutoLoadBox() const { return m_pAutoLoadBox; }
    CJButton* GetLoadNowButton() const { return m_pLoadNowButton; }
    CVirtualTree* GetTree() const { return m_pTree; }
    CPrunedTree* GetPrunedTree() const { return m_pPrunedTree; }
    bool GetPopupTree() const { return m_bPopupTree; }

private:
    void FolderSelectionChanged();
    void OpenSelectedCell();
    void ShowListAt(unsigned int registryIndex);
    // The window's INI section (its title).
    const char* Section() const { return m_Title.GetCharPtr(); }

    CJPopUpMenu* m_pListChooser = nullptr;
    CJListBox* m_pFolderList = nullptr;
    CSplitBarVertical* m_pSplitBar = nullptr;
    CImageBrowser* m_pBrowser = nullptr;
    CJStatic* m_pSelectionName = nullptr;
    CJButton* m_pSelectButton = nullptr;
    CCommand* m_pSelectCommand = nullptr;  // owned
    CJButton* m_pPopupTreeButton = nullptr;
    CJCheckBox* m_pAutoLoadBox = nullptr;
    CJButton* m_pLoadNowButton = nullptr;
    CVirtualTree* m_pTree = nullptr;
    CImageBrowserBridgeFactory m_pBridgeFactory = nullptr;
    CPrunedTree* m_pPrunedTree = nullptr;  // owned
    bool m_bReady = false;
    int m_Top = 0;
    int m_Left = 0;
    CBrowsScope m_Scope;
    bool m_bPopupTree = false;
};

// The quiet loader of the asset lists of T (file masks from Ext).
template <class T, class Ext>
bool LoadAssetQuietly(CVirtualArray* list, unsigned int index, bool* loaded)
{
    auto* typed = dynamic_cast<CObjectArrayBaseTemplate<T, Ext>*>(list);
    if (!typed)
        return false;
    const bool die = typed->GetDieWithMessageOnLoadError();
    typed->SetDieWithMessageOnLoadError(false);
    *loaded = index < typed->GetNumItems() && typed->GetObject(index) != nullptr;
    typed->SetDieWithMessageOnLoadError(die);
    return true;
}

// Loads item i of the list through the quiet loader of its kind (CImageBrowser::AddQuietLoader),
// so that a broken file of the player's never ends the process; a list no loader knows loads as
// it always does. True when the item is loaded.
bool LoadQuietly(CVirtualArray* list, unsigned int index);

// Opens the list-property row's browser: "%s Browser" over the row's list with "Select", the
// current value selected, modal on the root window.
void OpenListPropertyBrowser(CListPropertyEditor* row);

// Installs what makes the browsers live: the list rows' "Browse", the browser items of the font
// and layout lists, and the dropped-item message type.
void InstallImageBrowserHooks();
