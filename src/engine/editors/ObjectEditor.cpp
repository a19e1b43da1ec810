#include "editors/ObjectEditor.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/Keyboard.h"
#include "editors/CustomEditor.h"
#include "editors/PropertyEditor.h"
#include "editors/PropertyEditorMakers.h"
#include "gui/JMenu.h"
#include "gui/JScreenWindow.h"
#include "gui/JScrollBar.h"
#include "gui/JTabControl.h"
#include "gui/JWindowControls.h"
#include "image/PixelTypes.h"
#include "object/DynamicPropertyRegistry.h"
#include "object/FileListList.h"
#include "object/PObjectProperty.h"
#include "object/SaveHack.h"
#include "runtime/Command.h"
#include "runtime/File.h"
#include "runtime/FileTools.h"
#include "runtime/SaveFailures.h"
#include "image/Frame.h"
#include "image/OffsetClippedProxyFrame.h"
#include "image/Palette.h"
#include "gui/JWindowServices.h"

CObjectEditor* CObjectEditor::m_pGlobalObjectEditor = nullptr;
CObject* CObjectEditor::s_ObjectBeingEdited = nullptr;
bool CObjectEditor::sm_RebuildingObjectEditorOnly = false;
CObjectEditorHistory CObjectEditor::History;

namespace {

CObjectEditor::CSelectObjectHook s_pSelectHook = nullptr;
CObjectEditor::CRefreshHook s_pRefreshHook = nullptr;
CObjectEditor::CDependencyBrowserOpener s_pDependencyOpener = nullptr;

constexpr const char* kGeneral = "General";
constexpr const char* kPositionSection = "Property Window";

// Objects being deleted leave the history (installed with the first window).
void ForgetDeletedObject(CObject* object)
{
    if (object && CObjectEditor::History.Holds(object))
        CObjectEditor::History.Reset();
}

// Without a game to place the window, it replaces itself beside the window it was in.
void ReplaceWindow(CObject* object, CObject* fileObject)
{
    CObjectEditor* open = CObjectEditor::m_pGlobalObjectEditor;
    CJWindow* host = open ? open->GetParent() : nullptr;
    if (!host) {
        if (open)
            open->Close(true);
        return;
    }
    CObjectEditor::Open(host, object, fileObject, true);
}

void DefaultSelect(CObject* object, CObject* fileObject, CObject*) { ReplaceWindow(object, fileObject); }

void DefaultRefresh(CObject* object, CObject* fileObject) { ReplaceWindow(object, fileObject); }

// The file's read-only mark: no write permission for anyone (whoever may write anyway).
bool HasReadOnlyMark(const std::string& path)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error || !std::filesystem::is_regular_file(status))
        return false;
    using std::filesystem::perms;
    return (status.permissions() & (perms::owner_write | perms::group_write | perms::others_write)) == perms::none;
}

// True when the host path lies inside the folder prefix (which ends with "/").
bool IsInsideFolder(const std::string& path, const CJString& prefix)
{
    const std::string folder = prefix.GetCharPtr();
    return !folder.empty() && path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           path.find("/../") == std::string::npos;
}

}  // namespace

// ---- CObjectEditorHistory ----

CObjectEditorHistory::CObjectEditorHistory() : m_pEntries(new CEntry[kMaxEntries]) {}

CObjectEditorHistory::~CObjectEditorHistory() { delete[] m_pEntries; }

void CObjectEditorHistory::Reset()
{
    for (uint32_t i = 0; i < m_Count; ++i) {
        m_pEntries[i].m_pObject = nullptr;
        m_pEntries[i].m_pFileObject = nullptr;
    }
    m_Count = 0;
}

void CObjectEditorHistory::ForgetDeleted()
{
    for (uint32_t i = 0; i < m_Count; ++i)
        if (!m_pEntries[i].m_pObject) {
            Reset();
            return;
        }
}

uint32_t CObjectEditorHistory::GetCount()
{
    ForgetDeleted();
    return m_Count;
}

CObjectEditorHistory::CEntry* CObjectEditorHistory::GetNewest()
{
    ForgetDeleted();
    return m_Count ? &m_pEntries[m_Count - 1] : nullptr;
}

void CObjectEditorHistory::Push(CObject* object, CObject* fileObject)
{
    ForgetDeleted();
    if (m_Count == kMaxEntries) {
        for (uint32_t i = 1; i < kMaxEntries; ++i) {
            m_pEntries[i - 1].m_pObject = m_pEntries[i].m_pObject.Get();
            m_pEntries[i - 1].m_pFileObject = m_pEntries[i].m_pFileObject.Get();
            m_pEntries[i - 1].m_Page = m_pEntries[i].m_Page;
            m_pEntries[i - 1].m_Scroll = m_pEntries[i].m_Scroll;
        }
        --m_Count;
    }
    CEntry& entry = m_pEntries[m_Count++];
    entry.m_pObject = object;
    entry.m_pFileObject = fileObject;
    entry.m_Page = 0;
    entry.m_Scroll = 0;
}

void CObjectEditorHistory::PopNewest()
{
    if (!m_Count)
        return;
    CEntry& entry = m_pEntries[--m_Count];
    entry.m_pObject = nullptr;
    entry.m_pFileObject = nullptr;
}

bool CObjectEditorHistory::Holds(const CObject* object)
{
    for (uint32_t i = 0; i < m_Count; ++i)
        if (m_pEntries[i].m_pObject.Get() == object)
            return true;
    return false;
}

// ---- CPropertyPane ----

CPropertyPane::CPropertyPane(CObjectEditor* editor, const char* title)
    : CJSolidWindow(editor, CJString(title)), m_pObjectEditor(editor)
{
}

CPropertyPane::~CPropertyPane() = default;

void CPropertyPane::Draw(COffsetClippedProxyFrame* frame)
{
    if (IsActive()) {
        CPropertyEditor* current = m_pObjectEditor->GetCurPropertyEditor();
        if (current && current->GetLabel() && current->GetLabel()->GetParent() == this) {
            CRect row;
            m_pObjectEditor->GetPropetyEditorRect(current, &row);
            COffsetClipState state(frame);
            SetupOffsetAndClipForDrawingThisWindow(frame);
            CRect box(2, row.top, GetWidth() - 2, row.bottom);
            if (CFrame::GetDefaultGraphicBitDepth() == 8 && DarkenTable)
                frame->TransBox(&box, DarkenTable);
            else
                frame->FillBox(&box, DarkenColor);
            state.Restore();
        }
    }
    CJSolidWindow::Draw(frame);
}

bool CPropertyPane::MouseDown(CMouseButtonNumber button, CPoint* point)
{
    if (CJSolidWindow::MouseDown(button, point))
        return true;
    if (button != eLeftButton)
        return false;
    CPoint local;
    ScreenToLocal(point, &local);
    for (CPropertyEditor* editor : m_pObjectEditor->GetPropertyEditors()) {
        CJWindow* label = editor->GetLabel();
        if (!label || label->GetParent() != this)
            continue;
        CRect row;
        m_pObjectEditor->GetPropetyEditorRect(editor, &row);
        if (local.x >= row.left && local.x < row.right && local.y >= row.top && local.y < row.bottom) {
            m_pObjectEditor->SetCurPropertyEditor(editor);
            return true;
        }
    }
    return false;
}

void CPropertyPane::SetPos(CRect* rect) { CJWindow::SetPos(rect); }

// ---- CObjectEditor ----

void CObjectEditor::CWatchedObject::NullReference()
{
    CSmartPointerToBeNulled<CObject>::NullReference();
    m_pEditor->ObjectWasDeleted();
}

void CObjectEditor::SetHooks(CSelectObjectHook select, CRefreshHook refresh)
{
    s_pSelectHook = select;
    s_pRefreshHook = refresh;
}

void CObjectEditor::SelectObject(CObject* object, CObject* fileObject, CObject* current)
{
    (s_pSelectHook ? s_pSelectHook : &DefaultSelect)(object, fileObject, current);
}

void CObjectEditor::SetDependencyBrowserOpener(CDependencyBrowserOpener opener) { s_pDependencyOpener = opener; }

CObjectEditor* CObjectEditor::Open(CJWindow* host, CObject* object, CObject* fileObject, bool keepHistory)
{
    if (CObjectEditor* open = m_pGlobalObjectEditor)
        open->Close(true);
    if (!host || !object)
        return nullptr;
    CObjectEditor* editor = new CObjectEditor(host, object, fileObject, keepHistory);
    host->AddChildAsFirst(editor, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
    host->ActivateChild(editor);
    return editor;
}

CObjectEditor::CObjectEditor(const CJWindow* parent, CObject* object, CObject* fileObject, bool keepHistory)
    : CJFrameWindow(parent, CJString(object ? object->GetClassInfo()->GetClassName() : ""))
{
    InstallPropertyEditorMakers();
    CJWindow* root = parent ? parent->GetRootParent() : nullptr;
    m_GreatestPageHeight = (root ? root->GetHeight() : 600) - 140;
    SetObjectEditorDeletedObjectHandler(&ForgetDeletedObject);
    m_pObject.AcquireTarget(object);
    m_pFileObject.AcquireTarget(fileObject);

    // History: a window over the newest entry's object takes that entry's page and scroll.
    if (!keepHistory)
        History.Reset();
    uint32_t restorePage = 0;
    int32_t restoreScroll = 0;
    CObjectEditorHistory::CEntry* newest = History.GetNewest();
    if (newest && newest->m_pObject.Get() == object) {
        restorePage = newest->m_Page;
        restoreScroll = newest->m_Scroll;
    } else {
        History.Push(object, fileObject);
    }

    SetTransparentBackgroundFlag(false);
    LoadPosition(kPositionSection, true);
    AddCloseButton();
    AddTransparentToggleButton();
    AddResizeControl();
    if (m_pGlobalObjectEditor && m_pGlobalObjectEditor != this) {
        // One window at a time: the one still open is saved and goes.
        m_pGlobalObjectEditor->Close(true);
    }
    m_pGlobalObjectEditor = this;
    m_pLastCurrentPropertyEditor = nullptr;

    // Shift held while the window opens lets a read-only file's rows be edited.
    const bool writable = !fileObject || IsObjectPropertiesWritable(fileObject);
    CKeyboard& keyboard = CKeyboard::Instance();
    const bool shift = keyboard.KeyIsDown(kKeyLeftShift) || keyboard.KeyIsDown(kKeyRightShift);
    m_bEditable = writable || shift;
    m_bReadOnlyOverridden = !writable && shift;

    CFont* font = GetFont();
    const int spacing = font ? int(font->GetHeightWithoutDecenders() / 5) * 2 : 4;
    SetSpacing(spacing, spacing);
    SetEdgeMargin(spacing);

    BuildMenu();
    m_pTabControl = new CJTabControl(this);

    if (object) {
        CClassInfo* record = object->GetClassInfo();
        for (uint32_t i = 0; i < record->GetPropertyCount(); ++i) {
            const CProperty* property = record->GetProperty(i);
            if (property->GetEditableFlag() != 0)
                property->CreateEditor(this, AsInstanceData(object), property, property->GetName());
        }
    }

    for (CObjectEditorCatagory* category : m_Catagories)
        if (category->m_pFirstLabel)
            category->m_pFirstLabel->StretchAllToWidestWidth(category->m_pLastLabel, eJustifyLeft);
    AutoAssignHotKeys();

    for (uint32_t i = 0; i < m_PropertyEditors.GetCount(); ++i) {
        CPropertyEditor* editor = m_PropertyEditors[i];
        const bool rowEditable = m_bEditable && editor->GetProperty()->GetEditableFlag() != eEditableDisabled;
        if (CJWindow* label = editor->GetLabel()) {
            CJWindow* pane = label->GetParent();
            pane->RemoveChild(label);
            pane->AddChild(label, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
            label->SetEnabled(rowEditable);
        }
        editor->AddControls(rowEditable);
    }

    AutoAssignHotKeys();
    if (object)
        object->NewCustomEditor(this);

    const int greatest = GetGreatestPageHeight();
    for (CObjectEditorCatagory* category : m_Catagories) {
        CPropertyPane* pane = category->m_pPane;
        if (pane->GetHeight() > greatest) {
            const int full = pane->GetHeight();
            pane->SetHeight(greatest);
            pane->SetVirtualHeight(full);
            pane->SetAutoScrollBarsEnabled(true);
            pane->UpdateAutoScrollBars();
        }
        m_pTabControl->AddPage(pane);
    }
    if (m_pTabControl->GetNumPages() > 0) {
        m_pTabControl->ActivatePage(std::min(restorePage, m_pTabControl->GetNumPages() - 1), true);
        if (CJWindow* page = m_pTabControl->GetPage(m_pTabControl->GetCurPage()))
            page->SetYScrollOffset(restoreScroll);
    }

    if (m_pMenuBar)
        AddChild(m_pTabControl, eWinPosBelow, m_pMenuBar, kDefaultSpacing, kDefaultSpacing, 0);
    else
        AddChild(m_pTabControl, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);

    if (History.GetCount() > 1) {
        static const uint16_t kBackTitle[] = {'&', 0x25C4, ' ', 'B', 'a', 'c', 'k', 0};
        m_pBackButton = new CJButton(this, CJString(kBackTitle), nullptr);
        m_pBackButton->SetHotKey(int(kCharLeft));
        AddChild(m_pBackButton, eWinPosTopLeft, nullptr, 2, 2, eWinStylePixels | eWinStyleNoGrowParent);
    }

    ShowWindow(1, eChangeFocus);
    ActivateChild(m_pTabControl);
    if (object) {
        object->EditorDoneAttaching(this);
        CClassInfo* record = object->GetClassInfo();
        for (uint32_t i = 0; i < record->GetPropertyCount(); ++i) {
            const CProperty* property = record->GetProperty(i);
            if (property->GetEditableFlag() != 0)
                property->DoneCreatingEditors(this, AsInstanceData(object));
        }
    }
    MakeTitle();
}

CObjectEditor::~CObjectEditor()
{
    Save();
    RememberPlace();
    for (uint32_t i = m_PropertyEditors.GetCount(); i-- > 0;)
        delete m_PropertyEditors[i];
    m_PropertyEditors.RemoveAll();
    for (uint32_t i = m_Catagories.GetCount(); i-- > 0;)
        delete m_Catagories[i];
    m_Catagories.RemoveAll();
    for (uint32_t i = m_CustomEditors.GetCount(); i-- > 0;)
        delete m_CustomEditors[i];
    m_CustomEditors.RemoveAll();
    m_pLastCurrentPropertyEditor = nullptr;
    if (m_pGlobalObjectEditor == this)
        m_pGlobalObjectEditor = nullptr;
}

void CObjectEditor::RememberPlace()
{
    if (m_bObjectLost || !m_pObject || !m_pTabControl || m_pTabControl->GetNumPages() == 0)
        return;
    CObjectEditorHistory::CEntry* newest = History.GetNewest();
    if (!newest || newest->m_pObject.Get() != m_pObject.Get())
        return;
    newest->m_Page = m_pTabControl->GetCurPage();
    CJWindow* page = m_pTabControl->GetPage(m_pTabControl->GetCurPage());
    newest->m_Scroll = page ? page->GetScrollOffset().y : 0;
}

void CObjectEditor::Close(bool save)
{
    RememberPlace();
    if (save)
        Save();
    else
        m_bSaved = true;
    Destroy();
}

void CObjectEditor::ObjectWasDeleted()
{
    // Nothing of the object may be touched again: no save, no history page, no rows.
    m_bObjectLost = true;
    m_bSaved = true;
    // Rows show the object's fields (the colour spots draw straight from them): hidden until
    // the close, nothing of the object is drawn either.
    m_bVisible = false;
    if (!IsMarkedForClose())
        MarkForClose();
}

void CObjectEditor::Save()
{
    if (m_bSaved)
        return;
    m_bSaved = true;
    CObject* object = m_pObject;
    CObject* fileObject = m_pFileObject;
    if (!object || m_bObjectLost)
        return;
    if (!sm_RebuildingObjectEditorOnly)
        object->EditorDoneEditing();
    if (!fileObject)
        return;

    CJString path;
    const bool known = GetObjectPathName(fileObject, &path);
    std::string host;
    if (known)
        host = CFile::MakeBasePathName(path.GetCharPtr(), CFile::GetAdditionalFlagsFromPathName(path.GetCharPtr(), 0))
                   .GetCharPtr();
    // Writing replaces the file, which takes its read-only mark with it: a file that Shift made
    // editable is written only inside the game's own folders (data and user data), whose marks
    // the data maker may clear; elsewhere the save is refused and reported.
    if (known && m_bReadOnlyOverridden && HasReadOnlyMark(host)) {
        if (!IsInsideFolder(host, CFile::GetDataBasePrefix()) && !IsInsideFolder(host, CFile::GetUserBasePrefix())) {
            NoteSaveOutcome(host.c_str(), false, EACCES);
            return;
        }
        SetFileReadOnlyAttribute(host.c_str(), false);
    }
    // A file the window could not write is told to the player, whatever refused it.
    SaveObjectPropertiesReportingFailure(fileObject);
}

void CObjectEditor::BuildMenu()
{
    m_pMenuBar = new CJMenuBar(this);
    AddChild(m_pMenuBar, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    CJTextMenuItem* edit = new CJTextMenuItem(m_pMenuBar, "Edit", nullptr, 0);
    CJPullDownMenu* menu = new CJPullDownMenu(m_pMenuBar);
    menu->AddItem(
        new CJTextMenuItem(menu, "Brows Asset Dependencies",
                           new CObjectFunctionCommand<CObjectEditor>(this, &CObjectEditor::DoBrowsAssetDependencies,
                                                                     &CObjectEditor::CanBrowsAssetDependencies),
                           0));
    CJTextMenuItem* insert = new CJTextMenuItem(menu, "Insert Property   ", new CNullCommand(), 0);
    CJPullDownMenu* properties = new CJPullDownMenu(menu);
    CObject* object = m_pObject;
    if (CDynamicPropertyRegistry* registry = object ? object->GetDynamicPropertyRegistry() : nullptr) {
        for (unsigned int i = 0; i < registry->GetNumItems(); ++i) {
            const CProperty* property = registry->GetPropertyDescriptor(i);
            const uint32_t options = registry->GetOptions(i);
            if (!property || object->HasA(property) || options > CDynamicPropertyRegistry::eOfferedByEditorDisabled)
                continue;
            CJTextMenuItem* item = new CJTextMenuItem(properties, registry->GetString(i),
                                                      new CObjectFunctionLParamCommand<CObjectEditor, unsigned int>(
                                                          this, &CObjectEditor::AddDynamicProperty, i),
                                                      0);
            item->SetEnabled(options == CDynamicPropertyRegistry::eOfferedByEditor);
            properties->AddItem(item);
        }
    }
    insert->SetSubMenu(properties, true);
    menu->AddItem(insert);
    edit->SetSubMenu(menu, false);
    m_pMenuBar->AddItem(edit);
}

void CObjectEditor::MakeTitle()
{
    CObject* object = m_pObject;
    CObject* fileObject = m_pFileObject;
    CJString path;
    if (fileObject)
        GetObjectPathName(fileObject, &path);
    std::string whole = path.GetCharPtr();
    for (char& c : whole)
        if (c == '\\')
            c = '/';
    const size_t slash = whole.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string() : whole.substr(0, slash);
    std::string name = slash == std::string::npos ? whole : whole.substr(slash + 1);
    name = name.size() > 4 ? name.substr(0, name.size() - 4) : std::string();
    if (CJString(name.c_str()).CompareNoCase("Properties") == 0) {
        const size_t up = folder.find_last_of('/');
        name = up == std::string::npos ? folder : folder.substr(up + 1);
        if (!name.empty() && name[0] == '-')
            name.erase(0, 1);
    }
    CJString title;
    title.Format("%s : %s", name.c_str(), object ? object->GetClassInfo()->GetClassName() : "");
    SetTitle(title);
}

int CObjectEditor::GetGreatestPageHeight() const { return m_GreatestPageHeight; }

// ---- Rows ----

void CObjectEditor::AddPropertyEditor(CPropertyEditor* editor, const char* name)
{
    if (!editor)
        return;
    m_PropertyEditors.Add(editor);
    CObjectEditorCatagory* category = GetCatagory(editor);
    if (!name || editor->GetProperty()->GetNoEditorLabel())
        return;
    const char* description = editor->GetTopProperty() ? editor->GetTopProperty()->GetDescription() : "";
    editor->SetLabel(AddStaticTextLabel(name, category, description, editor->GetHeight()));
}

CJWindow* CObjectEditor::AddStaticTextLabel(const char* name, CObjectEditorCatagory* category, const char* toolTip,
                                            int height)
{
    CJString text(name);
    if (text.IsEmpty())
        text = " ";
    else
        text += ":";
    CPropertyPane* pane = category->m_pPane;
    CJStatic* label = new CJStatic(pane, text);
    label->SetEnabled(m_bEditable);
    label->SetJustification(eJustifyRight);
    if (toolTip && *toolTip)
        label->SetToolTip(CJString(toolTip), 1, 0);
    CFont* font = GetFont();
    const int widest = font ? int(font->GetWidth(kMaxLabelSample)) : 0;
    if (widest > 0 && label->GetWidth() > widest)
        label->SetWidth(widest);
    if (height != 0)
        label->SetHeight(height);
    if (!category->m_pFirstLabel)
        pane->AddChild(label, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    else
        pane->AddChild(label, eWinPosBelowPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    if (!category->m_pFirstLabel)
        category->m_pFirstLabel = label;
    category->m_pLastLabel = label;
    return label;
}

void CObjectEditor::AddCustomEditor(CCustomEditor* editor)
{
    if (!editor)
        return;
    m_CustomEditors.Add(editor);
    CObjectEditorCatagory* category = GetCatagory(editor->GetCatagoryName());
    editor->Attatch(category->m_pPane, category->m_pLastLabel, m_pObject, m_pFileObject);
}

void CObjectEditor::AddBelowPages(CJWindow* control)
{
    if (!control || !m_pTabControl)
        return;
    m_pBelowPages = control;
    AddChild(control, eWinPosBelow, m_pTabControl, kDefaultSpacing, kDefaultSpacing, 0);
}

CObjectEditorCatagory* CObjectEditor::GetCatagory(const char* name)
{
    if (!name || !*name)
        name = kGeneral;
    for (CObjectEditorCatagory* category : m_Catagories)
        if (CJString(category->m_pName).CompareNoCase(name) == 0)
            return category;
    CObjectEditorCatagory* category = new CObjectEditorCatagory;
    category->m_pName = name;
    category->m_pPane = new CPropertyPane(this, name);
    m_Catagories.Add(category);
    return category;
}

CObjectEditorCatagory* CObjectEditor::GetCatagory(const CPropertyEditor* editor)
{
    const CProperty* named = editor->GetTopProperty() ? editor->GetTopProperty() : editor->GetProperty();
    return GetCatagory(named ? named->GetCatagory() : nullptr);
}

CJWindow* CObjectEditor::GetCatagoryWindow(const CPropertyEditor* editor) { return GetCatagory(editor)->m_pPane; }

CPropertyEditor* CObjectEditor::GetCurPropertyEditor()
{
    if (!m_pTabControl || m_pTabControl->GetNumPages() == 0 || m_PropertyEditors.GetCount() == 0)
        return nullptr;
    CJWindow* page = m_pTabControl->GetPage(m_pTabControl->GetCurPage());
    CJWindow* active = page ? page->GetFirstChild() : nullptr;
    if (!active)
        return nullptr;
    // A row's label was put right before its controls, and the toolkit keeps the children's
    // cyclic order when it brings the active one to the front: going back from the active
    // control, cyclically, meets the label of its own row first.
    CJWindow* window = active;
    do {
        for (CPropertyEditor* editor : m_PropertyEditors)
            if (editor->GetLabel() == window)
                return editor;
        window = window->GetPrev() ? window->GetPrev() : page->GetLastChild();
    } while (window != active);
    return nullptr;
}

void CObjectEditor::SetCurPropertyEditor(CPropertyEditor* editor)
{
    if (!editor || !m_pTabControl)
        return;
    CJWindow* pane = GetCatagoryWindow(editor);
    m_pTabControl->ActivatePageP(pane);
    CJWindow* label = editor->GetLabel();
    if (!label)
        return;
    if (CJWindow* control = label->FindNextTargetableSibling())
        pane->ActivateChild(control);
}

void CObjectEditor::GetPropetyEditorRect(const CPropertyEditor* editor, CRect* rect)
{
    CJWindow* label = editor->GetLabel();
    if (!label) {
        *rect = CRect(0, 0, 0, 0);
        return;
    }
    CJWindow* pane = label->GetParent();
    const int half = (pane ? std::max(pane->GetSpacingY(), 0) : 0) / 2;
    const CRect& place = label->GetPos();
    *rect = CRect(0, place.top - half, 99999, place.bottom + half);
}

CPropertyEditor* CObjectEditor::FindEditor(const CInstanceData* data, const CProperty* property, unsigned int n)
{
    return m_pGlobalObjectEditor ? m_pGlobalObjectEditor->FindEditorInternal(data, property, n) : nullptr;
}

CPropertyEditor* CObjectEditor::FindEditor(const CObject* object, const CProperty* property, unsigned int n)
{
    return FindEditor(AsInstanceData(object), property, n);
}

CPropertyEditor* CObjectEditor::FindEditorInternal(const CInstanceData* data, const CProperty* property, unsigned int n)
{
    for (CPropertyEditor* editor : m_PropertyEditors)
        if (editor->GetInstanceData() == data && editor->GetProperty() == property) {
            if (n == 0)
                return editor;
            --n;
        }
    return nullptr;
}

// ---- Window behaviour ----

void CObjectEditor::Update(float dt)
{
    if (m_bObjectLost) {
        CJFrameWindow::Update(dt);
        return;
    }
    for (uint32_t i = 0; i < m_CustomEditors.GetCount(); ++i)
        m_CustomEditors[i]->Update(dt);
    CJWindowPointer alive(this);
    CJFrameWindow::Update(dt);
    if (!alive || m_bObjectLost || IsMarkedForClose())
        return;
    CPropertyEditor* current = GetCurPropertyEditor();
    if (current != m_pLastCurrentPropertyEditor) {
        m_pLastCurrentPropertyEditor = current;
        for (uint32_t i = 0; i < m_PropertyEditors.GetCount(); ++i)
            m_PropertyEditors[i]->ParentNotify(m_pGlobalObjectEditor, eNotifyValueChanged);
        for (uint32_t i = 0; i < m_CustomEditors.GetCount(); ++i)
            m_CustomEditors[i]->ParentNotify(m_pGlobalObjectEditor, eNotifyValueChanged);
    }
}

bool CObjectEditor::MouseDown(CMouseButtonNumber button, CPoint* point)
{
    if (button == eButton4) {
        DoBackButton();
        return true;
    }
    return CJFrameWindow::MouseDown(button, point);
}

bool CObjectEditor::KeyDown(unsigned int key)
{
    if (CJFrameWindow::KeyDown(key))
        return true;
    if (key != kCharEscape)
        return false;
    Close();
    return true;
}

bool CObjectEditor::ParentNotify(CJWindow* sender, CNotifyMessage code)
{
    if (m_bObjectLost)
        return CJFrameWindow::ParentNotify(sender, code);
    s_ObjectBeingEdited = m_pObject;
    const bool handled = ParentNotifyPart2(sender, code);
    s_ObjectBeingEdited = nullptr;
    return handled;
}

bool CObjectEditor::ParentNotifyPart2(CJWindow* sender, CNotifyMessage code)
{
    if (code == eNotifyActivated && sender && sender == m_pBackButton) {
        DoBackButton();
        return true;
    }
    for (uint32_t i = 0; i < m_CustomEditors.GetCount(); ++i)
        if (m_CustomEditors[i]->ParentNotify(sender, code))
            return true;
    for (uint32_t i = 0; i < m_PropertyEditors.GetCount(); ++i)
        if (m_PropertyEditors[i]->ParentNotify(sender, code))
            return true;
    return CJFrameWindow::ParentNotify(sender, code);
}

namespace {

// A clipboard command the window's controls did not take goes to the current row.
template <bool (CPropertyEditor::*TRow)(bool)>
bool RouteToCurrentRow(CObjectEditor* window, CJWindow::CClipboardQueryType query)
{
    CPropertyEditor* current = window->GetCurPropertyEditor();
    if (!current)
        return false;
    return (current->*TRow)(query == CJWindow::eQueryOnly);
}

}  // namespace

bool CObjectEditor::Cut(CClipboardQueryType query)
{
    return CJFrameWindow::Cut(query) || RouteToCurrentRow<&CPropertyEditor::Cut>(this, query);
}

bool CObjectEditor::Copy(CClipboardQueryType query)
{
    return CJFrameWindow::Copy(query) || RouteToCurrentRow<&CPropertyEditor::Copy>(this, query);
}

bool CObjectEditor::Paste(CClipboardQueryType query)
{
    return CJFrameWindow::Paste(query) || RouteToCurrentRow<&CPropertyEditor::Paste>(this, query);
}

bool CObjectEditor::Delete(CClipboardQueryType query)
{
    return CJFrameWindow::Delete(query) || RouteToCurrentRow<&CPropertyEditor::Delete>(this, query);
}

void CObjectEditor::SetPos(CRect* rect)
{
    CJFrameWindow::SetPos(rect);
    const int spacing = std::max(GetSpacingX(), 0);
    if (m_pMenuBar)
        m_pMenuBar->SetWidth(GetWidth() - 2 * spacing);
    if (!m_pTabControl)
        return;
    CJWindow* below = m_pBelowPages;
    const int room = below ? below->GetHeight() + spacing : 0;
    m_pTabControl->SetSize(GetWidth() - 2 * spacing, GetHeight() - m_pTabControl->GetPos().top - spacing - room);
    if (below)
        below->SetYPos(m_pTabControl->GetPos().bottom + spacing);
}

void CObjectEditor::RebuildDialog()
{
    const bool previous = sm_RebuildingObjectEditorOnly;
    sm_RebuildingObjectEditorOnly = true;
    CObject* object = m_pObject;
    CObject* fileObject = m_pFileObject;
    (s_pRefreshHook ? s_pRefreshHook : &DefaultRefresh)(object, fileObject);
    sm_RebuildingObjectEditorOnly = previous;
}

void CObjectEditor::AddDynamicProperty(unsigned int index)
{
    CObject* object = m_pObject;
    CDynamicPropertyRegistry* registry = object ? object->GetDynamicPropertyRegistry() : nullptr;
    const CProperty* property = registry ? registry->GetPropertyDescriptor(index) : nullptr;
    if (!property)
        return;
    property->AddDefaultValueTo(object);
    RebuildDialog();
}

bool CObjectEditor::CanBrowsAssetDependencies()
{
    unsigned int list = 0;
    unsigned int item = 0;
    return s_pDependencyOpener && m_pObject && CFileListList::Instance()->FindAssetIndex(m_pObject, &list, &item);
}

void CObjectEditor::DoBrowsAssetDependencies()
{
    unsigned int list = 0;
    unsigned int item = 0;
    if (s_pDependencyOpener && m_pObject && CFileListList::Instance()->FindAssetIndex(m_pObject, &list, &item))
        s_pDependencyOpener(this, list, item);
}

void CObjectEditor::SelectObject(CObject* object)
{
    if (object)
        SelectObject(object, m_pFileObject, m_pObject);
}

void CObjectEditor::DoBackButton()
{
    if (History.GetCount() <= 1 || !IsVisible())
        return;
    CObject* current = m_pObject;
    History.PopNewest();
    CObjectEditorHistory::CEntry* previous = History.GetNewest();
    if (!previous)
        return;
    CObject* object = previous->m_pObject;
    CObject* fileObject = previous->m_pFileObject;
    (s_pSelectHook ? s_pSelectHook : &DefaultSelect)(object, fileObject, current);
}
