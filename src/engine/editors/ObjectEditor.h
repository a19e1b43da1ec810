// CObjectEditor, the engine's property window: one row per editable property of an object,
// grouped by category into the pages of a tab control, custom editors beside the rows,
// dynamic properties added from its menu, the clipboard routed to the focused row, a
// browsing history with "Back", and the object's file written when the window closes.
#pragma once

#include <cstdint>

#include "gui/JFrameWindow.h"
#include "object/SmartPointerToBeNulled.h"
#include "runtime/List.h"

class CCustomEditor;
class CJButton;
class CJMenuBar;
class CJTabControl;
class CObjectEditor;
class CPropertyEditor;

// One page of the window: the rows of one category.
class CPropertyPane : public CJSolidWindow {
public:
    CPropertyPane(CObjectEditor* editor, const char* title);
    ~CPropertyPane() override;
    // The current row is highlighted before the rows draw.
    void Draw(COffsetClippedProxyFrame* frame) override;
    // A press anywhere in a row's band takes the focus to that row.
    bool MouseDown(CMouseButtonNumber button, CPoint* point) override;
    void SetPos(CRect* rect) override;
    using CJWindow::Draw;

    CObjectEditor* GetObjectEditor() const { return m_pObjectEditor; }

private:
    CObjectEditor* m_pObjectEditor;
};

// A category and its page.
struct CObjectEditorCatagory {
    const char* m_pName = nullptr;  // not copied: the property's category text, or "General"
    CJWindow* m_pFirstLabel = nullptr;
    CJWindow* m_pLastLabel = nullptr;
    CPropertyPane* m_pPane = nullptr;  // a child window
};

// The objects edited one after another, newest last, with the page and scroll each window had
// when it closed. Entries forget deleted objects by themselves; a history that lost one is
// emptied at its next use.
class CObjectEditorHistory {
public:
    static constexpr uint32_t kMaxEntries = 100;

    struct CEntry {
        CSmartPointerToBeNulled<CObject> m_pObject;
        CSmartPointerToBeNulled<CObject> m_pFileObject;
        uint32_t m_Page = 0;
        int32_t m_Scroll = 0;
    };

    CObjectEditorHistory();
    ~CObjectEditorHistory();
    CObjectEditorHistory(const CObjectEditorHistory&) = delete;
    CObjectEditorHistory& operator=(const CObjectEditorHistory&) = delete;

    void Reset();
    uint32_t GetCount();
    // The newest entry, or null.
    CEntry* GetNewest();
    // A full history drops its oldest entry first.
    void Push(CObject* object, CObject* fileObject);
    void PopNewest();
    // True when an entry holds the object.
    bool Holds(const CObject* object);

private:
    // Empties the history when an entry's object was deleted.
    void ForgetDeleted();

    CEntry* m_pEntries;
    uint32_t m_Count = 0;
};

class CObjectEditor : public CJFrameWindow {
public:
    // What the window asks of whoever places it (the level editor, when the game runs): edit
    // another object, or rebuild the window on the same objects. Without hooks the window
    // replaces itself directly.
    typedef void (*CSelectObjectHook)(CObject* object, CObject* fileObject, CObject* current);
    typedef void (*CRefreshHook)(CObject* object, CObject* fileObject);
    static void SetHooks(CSelectObjectHook select, CRefreshHook refresh);
    // Asks whoever places the window to edit the object next (current: the one edited so far).
    static void SelectObject(CObject* object, CObject* fileObject, CObject* current);

    CObjectEditor(const CJWindow* parent, CObject* object, CObject* fileObject, bool keepHistory);
    ~CObjectEditor() override;

    // Closes the open window (saving) and opens a new one on the objects as the first child of
    // host; the window that is open answers the new one.
    static CObjectEditor* Open(CJWindow* host, CObject* object, CObject* fileObject, bool keepHistory);

    // ---- Overrides ----
    void Update(float dt) override;
    bool MouseDown(CMouseButtonNumber button, CPoint* point) override;
    bool KeyDown(unsigned int key) override;
    bool ParentNotify(CJWindow* sender, CNotifyMessage code) override;
    bool Cut(CClipboardQueryType query) override;
    bool Copy(CClipboardQueryType query) override;
    bool Paste(CClipboardQueryType query) override;
    bool Delete(CClipboardQueryType query) override;
    void SetPos(CRect* rect) override;
    virtual bool ParentNotifyPart2(CJWindow* sender, CNotifyMessage code);

    // ---- Rows ----
    // Appends the editor and gives it a row label (none for a null name, or when its property
    // asks for no label).
    void AddPropertyEditor(CPropertyEditor* editor, const char* name);
    void AddCustomEditor(CCustomEditor* editor);
    // A control below the pages (an audio object's "Play"): the pages leave room for it.
    void AddBelowPages(CJWindow* control);
    CObjectEditorCatagory* GetCatagory(const char* name);
    CObjectEditorCatagory* GetCatagory(const CPropertyEditor* editor);
    CJWindow* GetCatagoryWindow(const CPropertyEditor* editor);
    CPropertyEditor* GetCurPropertyEditor();
    void SetCurPropertyEditor(CPropertyEditor* editor);
    void GetPropetyEditorRect(const CPropertyEditor* editor, CRect* rect);
    // The n-th row (from 0) of the open window over the instance and property, or null.
    static CPropertyEditor* FindEditor(const CInstanceData* data, const CProperty* property, unsigned int n);
    static CPropertyEditor* FindEditor(const CObject* object, const CProperty* property, unsigned int n);
    CPropertyEditor* FindEditorInternal(const CInstanceData* data, const CProperty* property, unsigned int n);

    // ---- Window ----
    void RebuildDialog();
    void AddDynamicProperty(unsigned int index);
    bool CanBrowsAssetDependencies();
    void DoBrowsAssetDependencies();
    void DoBackButton();
    // A row asks to edit another object (one its field points to) in the object's file: the
    // window's place decides where it opens, and the history gains it.
    void SelectObject(CObject* object);
    // Writes the file object (see the destructor); once per window.
    void Save();
    // Keeps the page and scroll in the history, saves unless told not to, and goes (at the end
    // of the input dispatch when one runs).
    void Close(bool save);
    using CJFrameWindow::Close;

    CObject* GetObject() const { return m_pObject; }
    CObject* GetFileObject() const { return m_pFileObject; }
    bool GetEditable() const { return m_bEditable; }
    CJMenuBar* GetMenuBar() const { return m_pMenuBar; }
    CJTabControl* GetTabControl() const { return m_pTabControl; }
    CJButton* GetBackButton() const { return m_pBackButton; }
    const CList<CPropertyEditor*>& GetPropertyEditors() const { return m_PropertyEditors; }
    const CList<CCustomEditor*>& GetCustomEditors() const { return m_CustomEditors; }
    const CList<CObjectEditorCatagory*>& GetCatagories() const { return m_Catagories; }
    // The highest a page may be before it scrolls: the screen's height less 140.
    int GetGreatestPageHeight() const;

    // A label's widest text: longer names are cut to it.
    static constexpr const char* kMaxLabelSample = "Max Name Length 1234567890:";
    // The hook the asset-dependency browser installs (null: the menu item stays disabled).
    typedef void (*CDependencyBrowserOpener)(CObjectEditor* editor, unsigned int listIndex, unsigned int itemIndex);
    static void SetDependencyBrowserOpener(CDependencyBrowserOpener opener);

    static CObjectEditor* m_pGlobalObjectEditor;
    static CObject* s_ObjectBeingEdited;
    static bool sm_RebuildingObjectEditorOnly;
    static CObjectEditorHistory History;

private:
    // The label of a row, placed under the previous label of its category.
    CJWindow* AddStaticTextLabel(const char* name, CObjectEditorCatagory* category, const char* toolTip, int height);
    void BuildMenu();
    void MakeTitle();
    // The page and scroll of the newest history entry, when it is this window's object.
    void RememberPlace();
    // A watched object went away: the window closes without saving.
    void ObjectWasDeleted();

    // Self-clearing pointers that also tell the window when their object goes.
    class CWatchedObject : public CSmartPointerToBeNulled<CObject> {
    public:
        explicit CWatchedObject(CObjectEditor* editor) : m_pEditor(editor) {}
        void NullReference() override;

    private:
        CObjectEditor* m_pEditor;
    };

    CJMenuBar* m_pMenuBar = nullptr;
    CWatchedObject m_pObject{this};
    CWatchedObject m_pFileObject{this};
    bool m_bEditable = false;
    CList<CPropertyEditor*> m_PropertyEditors;
    CList<CCustomEditor*> m_CustomEditors;
    CPropertyEditor* m_pLastCurrentPropertyEditor = nullptr;
    CList<CObjectEditorCatagory*> m_Catagories;
    CJButton* m_pBackButton = nullptr;
    CJTabControl* m_pTabControl = nullptr;
    CJWindowPointer m_pBelowPages;
    // Whether Shift made a read-only file's rows editable.
    bool m_bReadOnlyOverridden = false;
    bool m_bSaved = false;
    int m_GreatestPageHeight = 460;
    bool m_bObjectLost = false;
};
