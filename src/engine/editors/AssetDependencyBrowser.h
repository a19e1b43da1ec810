// The asset dependency browser: which assets refer to a chosen asset (through list properties
// anywhere in the data), and which assets it refers to. Two property-tree search callbacks do
// the finding; the window shows their rows in two tables and lets the user follow a row's asset
// in either direction, or open the property window on the chosen asset.
#pragma once

#include <cstdint>

#include "gui/JFrameWindow.h"
#include "object/Object.h"
#include "runtime/List.h"
#include "runtime/VirtualArray.h"

class CJButton;
class CJComboBox;
class CJHeader;
class CJListBox;
class CObjectFileArray;
class CProperty;

// One asset a dependency row stands for.
struct CAssetDependencyItem {
    uint32_t m_ItemIndex = 0;
    CObjectFileArray* m_pList = nullptr;
};

// Backward: every (asset, property) pair in the data that names the target through a list
// property. The search loads every object of every list that holds objects.
class CAssetDependencyFinder : public CPropertyTreeSearchCallBack {
public:
    typedef CAssetDependencyItem CItem;

    CAssetDependencyFinder();
    ~CAssetDependencyFinder() override;
    CAssetDependencyFinder(const CAssetDependencyFinder&) = delete;
    CAssetDependencyFinder& operator=(const CAssetDependencyFinder&) = delete;

    void ProcessObject(CObject* object) override;
    void ProcessListIndexProperty(unsigned int index, const CListPropertyABC* property,
                                  const CInstanceData* instance) override;

    // Empties the results and walks every object of every registered list, pumping the system
    // events once per list. A quit asked for meanwhile is carried out only after the search
    // returned, by the next pump of the main loop.
    void FindAllReferencesTo(CObjectFileArray* list, unsigned int index);

    unsigned int GetCount() const { return m_Items.GetCount(); }
    // Null past the end.
    const CItem* GetItem(unsigned int i) const;
    // One display row per item: type, name, property and path joined by tabs.
    CDynamicList* GetRows() { return &m_Rows; }
    CObjectFileArray* GetTargetList() const { return m_pTargetList; }
    uint32_t GetTargetIndex() const { return m_TargetIndex; }

private:
    CArrayPOD<CItem> m_Items;
    CDynamicList m_Rows;
    CObjectFileArray* m_pTargetList = nullptr;
    uint32_t m_TargetIndex = 0;
    int32_t m_CurrentIndex = -1;
    CObjectFileArray* m_pCurrentList = nullptr;
};

// Forward: every list-property reference inside one object to an item of a registered list.
// Item 0 of a list whose item 0 is named with a leading "!" is that list's "none" and is no
// reference.
class CAssetForwardDependencyFinder : public CPropertyTreeSearchCallBack {
public:
    typedef CAssetDependencyItem CItem;

    CAssetForwardDependencyFinder();
    ~CAssetForwardDependencyFinder() override;
    CAssetForwardDependencyFinder(const CAssetForwardDependencyFinder&) = delete;
    CAssetForwardDependencyFinder& operator=(const CAssetForwardDependencyFinder&) = delete;

    void ProcessObject(CObject* object) override;
    void ProcessListIndexProperty(unsigned int index, const CListPropertyABC* property,
                                  const CInstanceData* instance) override;

    // Empties the results; with an object, walks its property tree.
    void FindAllAssetReferencesIn(CObject* object);

    unsigned int GetCount() const { return m_Items.GetCount(); }
    const CItem* GetItem(unsigned int i) const;
    CDynamicList* GetRows() { return &m_Rows; }

private:
    CArrayPOD<CItem> m_Items;
    CDynamicList m_Rows;
};

class CAssetDependencyBrowserWindow : public CJFrameWindow {
public:
    // Column widths of both tables.
    static constexpr int kTypeColumnWidth = 120;
    static constexpr int kNameColumnWidth = 120;
    static constexpr int kPropertyColumnWidth = 90;
    static constexpr int kPathColumnWidth = 190;
    static constexpr int kTableWidth = 500;

    explicit CAssetDependencyBrowserWindow(const CJWindow* parent);
    // Saves the column widths.
    ~CAssetDependencyBrowserWindow() override;

    // Enter edits the chosen asset, Escape closes the window.
    bool KeyDown(unsigned int key) override;
    // Activation: "Edit" and the asset list edit, a result row becomes the new subject. A value
    // change: the chooser shows its list (and remembers it), the asset list recomputes both tables.
    bool ParentNotify(CJWindow* sender, CNotifyMessage code) override;
    // The list boxes, headers and chooser follow the window's width, the lower table its height.
    void SetPos(CRect* rect) override;

    // Selects the list and the item as if the user had clicked them: both tables are filled.
    void SelectedNewTargetAsset(unsigned int listIndex, unsigned int itemIndex);
    void SelectedNewTargetAsset(CObjectFileArray* list, unsigned int index);
    // The asset list box shows the chooser's list; "Edit" is enabled when it holds objects.
    void SetDataSource();
    // Recomputes both tables for the asset list box's selection (cleared without one).
    void NewTargetAssetSelected();
    // Opens the property window on the selected asset when it is an object.
    void Edit();

    CJHeader* GetReferrersHeader() const { return m_pReferrersHeader; }
    CJListBox* GetReferrersListBox() const { return m_pReferrersListBox; }
    CJHeader* GetReferencesHeader() const { return m_pReferencesHeader; }
    CJListBox* GetReferencesListBox() const { return m_pReferencesListBox; }
    CJComboBox* GetListChooser() const { return m_pListChooser; }
    CJListBox* GetAssetListBox() const { return m_pAssetListBox; }
    CJButton* GetEditButton() const { return m_pEditButton; }
    CObjectFileArray* GetChosenList() const { return m_pChosenList; }
    CAssetDependencyFinder& GetBackwardFinder() { return m_BackwardFinder; }
    CAssetForwardDependencyFinder& GetForwardFinder() { return m_ForwardFinder; }

private:
    CJHeader* NewTableHeader();
    CJListBox* NewTable(CJHeader* header);
    // The asset list box's selection when it is an item of the chosen list, else NotFound.
    unsigned int GetSelectedAssetIndex() const;

    CJHeader* m_pReferrersHeader = nullptr;
    CJListBox* m_pReferrersListBox = nullptr;
    CJHeader* m_pReferencesHeader = nullptr;
    CJListBox* m_pReferencesListBox = nullptr;
    CJComboBox* m_pListChooser = nullptr;
    CJListBox* m_pAssetListBox = nullptr;
    CJButton* m_pEditButton = nullptr;
    int32_t m_BottomGap = 0;
    // 0 until construction has finished: SetPos lays nothing out before.
    int32_t m_LowerGap = 0;
    CObjectFileArray* m_pChosenList = nullptr;
    CAssetDependencyFinder m_BackwardFinder;
    CAssetForwardDependencyFinder m_ForwardFinder;
};

// Opens a browser as the first child of host on item `index` of the list (none for a null list):
// the image browser's and the property window's way in. Null without a host.
CAssetDependencyBrowserWindow* OpenAssetDependencyBrowser(CJWindow* host, CObjectFileArray* list, unsigned int index);
// Makes the property window's "Brows Asset Dependencies" open a browser on its object.
void InstallAssetDependencyBrowserOpener();
