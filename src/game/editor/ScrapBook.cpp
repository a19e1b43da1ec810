// The scrap book, its window and the clipboard view of the level editor.
#include "game/editor/ScrapBook.h"

#include "game/core/OwnedArrays.h"
#include "game/progress/UserDataFiles.h"
#include "gui/Header.h"
#include "gui/JListBox.h"
#include "gui/JWindowControls.h"
#include "image/OffsetClippedProxyFrame.h"
#include "object/ObjectClipboard.h"
#include "object/ObjectComment.h"
#include "object/ObjectStream.h"
#include "object/PropertyDeclaration.h"
#include "runtime/Clipboard.h"
#include "runtime/Command.h"
#include "runtime/File.h"
#include "runtime/LocalizedText.h"
#include "runtime/SaveAtQuit.h"

CTranslatedEditorJString ClipboardWindowTitle("Clipboard");

namespace {

const char NumberSignString[] = "#";
CTranslatedEditorJString ContentsString("Contents");
CTranslatedEditorJString CommentString("Comment");
CTranslatedEditorJString ScrapBookUnreadableTitle("Scrap Book");
CTranslatedEditorJString ScrapBookUnreadableText(
    "The scrap book \"%s\" could not be read in full (%s). It is left as it is: the scraps read before the fault are "
    "shown, and scraps added now are kept only until the game quits.");

constexpr int kStartWidth = 200;
constexpr int kStartHeight = 43;
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
constexpr int kScrapBookLeft = 200;
constexpr int kNarrowWidth = 100;
constexpr unsigned int kNumberColumnWidth = 20;
constexpr unsigned int kTextColumnWidth = 120;
constexpr uint32_t kListLines = 5;
// The list keeps its height rather than shrink to this or less.
constexpr int kLowestList = 10;

// A scrap book that could not be written (or whose file could not be read) when its window
// closed: the next window of this run takes it instead of the file, so no scrap is lost while the
// game runs.
CScrapBookData* s_pUnsavedData = nullptr;
bool s_bUnsavedDataFileUnreadable = false;
CJString s_UnsavedDataReadFailure;

// The two frame windows' margin and spacings: two layout units.
void SetMargins(CJWindow* window)
{
    const int margin = 2 * window->GetUnit();
    window->SetEdgeMargin(margin);
    window->SetSpacing(margin, margin);
}

// One cell of a row: tabs and line breaks would start another column or line.
CJString OneCell(CJString text)
{
    text.ReplaceChar('\t', ' ');
    text.ReplaceChar('\r', ' ');
    text.ReplaceChar('\n', ' ');
    return text;
}

CJString DescriptionOf(CObject* object)
{
    CJString description;
    if (object)
        object->GetDescription(description, nullptr);
    return description;
}

}  // namespace

// ======================================================================================
// CScrapBookData
// ======================================================================================

IMPLEMENT_PERSISTENT_CLASS(CScrapBookData, 1.0f)

void CScrapBookData::AddProperties()
{
    using C = CScrapBookData;
    auto d = Declare<C>();
    d.PropertyArray("Scraps", &C::m_NumScrapObjects, &C::m_pScrapObjects, CPObjectElement<CObject>("Scrap"))
        .Capacity(&C::m_ScrapObjectsCapacity);
}

CScrapBookData::CScrapBookData() { InitProperties(); }
CScrapBookData::~CScrapBookData() { FreeProperties(); }

std::string CScrapBookData::GetFileHostPath() { return UserDataHostPath(kFileName); }

CScrapBookData::CLoadResult CScrapBookData::Load(CJString* why)
{
    CJString ignored;
    CJString& reason = why ? *why : ignored;
    reason.Empty();
    ResetToDefault();
    // The size first: a file far beyond any scrap book is not read into memory.
    {
        CFile probe;
        if (!probe.Open(kFileName, FILE_BASE_USER | FILE_READ | FILE_NOT_LOGGED))
            return eNoFile;
        if (probe.GetLength() > kMaxFileBytes) {
            reason = "the file is too large";
            return eNotReadWhole;
        }
    }
    bool read = false;
    {
        CObjectStream stream;
        if (!stream.Open(kFileName, FILE_BASE_USER | FILE_IN_MEMORY | FILE_READ, CObjectStream::eReferencesOff)) {
            reason = "the file could not be opened";
            return eNotReadWhole;
        }
        stream.SetDataIsFromOutside(true);
        read = ReadAscii(&stream) && !stream.GetLoadHasFailed();
        if (!read)
            reason = stream.GetLoadFailureMessage();
        if (!read && reason.IsEmpty())
            reason = "the file holds no scrap book";
        stream.Close();
    }
    // Scraps a fault left empty are dropped; those read whole before it are kept.
    for (unsigned int i = m_NumScrapObjects; i-- > 0;)
        if (!m_pScrapObjects[i])
            RemoveOwned(this, &CScrapBookData::m_NumScrapObjects, &CScrapBookData::m_pScrapObjects, i, false);
    return read ? eLoaded : eNotReadWhole;
}

bool CScrapBookData::Save()
{
    // The writer replaces the file atomically and reports a failed write to the player itself.
    return WriteAscii(GetFileHostPath().c_str(), FILE_MAKE_FOLDERS);
}

void CScrapBookData::InsertScrap(unsigned int index, CObject* scrap)
{
    if (scrap)
        InsertOwned(this, &CScrapBookData::m_NumScrapObjects, &CScrapBookData::m_pScrapObjects, index, scrap);
}

void CScrapBookData::DeleteScrap(unsigned int index)
{
    RemoveOwned(this, &CScrapBookData::m_NumScrapObjects, &CScrapBookData::m_pScrapObjects, index, true);
}

// ======================================================================================
// CClipboardViewWindow
// ======================================================================================

CClipboardViewWindow* CClipboardViewWindow::s_pInstance = nullptr;

CClipboardViewWindow::CClipboardViewWindow(const CJWindow* parent) : CJFrameWindow(parent, ClipboardWindowTitle)
{
    s_pInstance = this;
    SetMargins(this);
    SetPosAndSize(kScreenWidth - kStartWidth, kScreenHeight - kStartHeight, kStartWidth, kStartHeight);
    LoadPosition("Clipboard", true);
    AddCloseButton();
    AddTransparentToggleButton();
    AddResizeControl();
}

CClipboardViewWindow::~CClipboardViewWindow()
{
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

CJString CClipboardViewWindow::GetText()
{
    // An empty text is no text: the object, when there is one, is shown.
    CJString text;
    if (CClipboard::Instance()->GetText(&text) && text.ContainsSomething())
        return text;
    // Built anew on every call in storage kept from call to call: the views ask on every draw.
    static CJString s_Description;
    s_Description.Empty();
    if (CObject* object = CObjectClipboard::Instance()->GetObjectFromClipboard(false)) {
        object->GetDescription(s_Description, nullptr);
        delete object;
    }
    return s_Description;
}

void CClipboardViewWindow::Draw(COffsetClippedProxyFrame* frame)
{
    DrawBackground(frame);
    if (CFont* font = GetFont())
        font->Print(frame, GetEdgeMargin(), GetOrigonTop() + GetEdgeMargin(), GetText(), eJustifyLeft);
    CJWindow::Draw(frame);
    DrawForeground(frame);
}

// ======================================================================================
// CScrapBookWindow
// ======================================================================================

CScrapBookWindow* CScrapBookWindow::s_pInstance = nullptr;

namespace {

// The quit path ends the process without the window tree's destructors: the open book is written
// then, and so is one kept in memory after a failed write (never one whose file could not be read).
void SaveScrapBookAtQuit()
{
    if (CScrapBookWindow* window = CScrapBookWindow::GetInstance()) {
        window->WriteChanges();
    } else if (s_pUnsavedData && !s_bUnsavedDataFileUnreadable && s_pUnsavedData->Save()) {
        delete s_pUnsavedData;
        s_pUnsavedData = nullptr;
    }
}

}  // namespace

CScrapBookWindow::CScrapBookWindow(const CJWindow* parent) : CJFrameWindow(parent, CJString("Scrap Book"))
{
    s_pInstance = this;
    RegisterSaveAtQuit(&SaveScrapBookAtQuit);
    if (s_pUnsavedData) {
        m_pData = s_pUnsavedData;
        m_bReadFailed = s_bUnsavedDataFileUnreadable;
        m_ReadFailure = s_UnsavedDataReadFailure;
        // It was changed since the file was last written.
        m_bChanged = true;
        s_pUnsavedData = nullptr;
    } else {
        m_pData = new CScrapBookData;
        m_bReadFailed = m_pData->Load(&m_ReadFailure) == CScrapBookData::eNotReadWhole;
    }

    SetMargins(this);
    SetPosAndSize(kScrapBookLeft, kScreenHeight - kStartHeight, kStartWidth, kStartHeight);
    AddCloseButton();
    AddTransparentToggleButton();
    AddResizeControl();

    m_pAddButton = new CJButton(this, "Add", nullptr);
    m_pAddButton->SetToolTip("Add the current contents of the clipboard to the scrap book", 1);
    m_pAddButton->SetCommand(new CObjectFunctionCommand<CScrapBookWindow>(this, &CScrapBookWindow::DoAdd));
    AddChild(m_pAddButton, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);

    m_pHeader = new CJHeader(this);
    m_pHeader->SetSize(kNarrowWidth, m_pHeader->GetHeight());
    const CJString number(NumberSignString);
    m_pHeader->AddColumn(&number, kNumberColumnWidth, nullptr, eJustifyLeft, eColumnNumeric, eSortAscending, 0);
    m_pHeader->AddColumn(&ContentsString, kTextColumnWidth, nullptr, eJustifyLeft, eColumnText, eSortAscending, 1);
    m_pHeader->AddColumn(&CommentString, kTextColumnWidth, nullptr, eJustifyLeft, eColumnText, eSortAscending, 2);
    m_pHeader->SetFillWidth(m_pHeader->GetWidth());
    m_pHeader->RecalculateColumns();
    AddChild(m_pHeader, eWinPosBelowPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);

    m_pListContents = new CDynamicList;
    m_pListBox = new CJListBox(this, m_pListContents, nullptr, 999999, CJListBox::eSort);
    m_pListBox->SetWidth(kNarrowWidth);
    m_pListBox->SetHeader(m_pHeader);
    m_pListBox->SetHeightInItems(kListLines);
    AddChild(m_pListBox, eWinPosBelowPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    RefreshList();

    m_pDeleteButton = new CJButton(this, "Delete", nullptr);
    m_pDeleteButton->SetToolTip("Delete the selected item from the scrap book", 1);
    m_pDeleteButton->SetCommand(new CObjectFunctionCommand<CScrapBookWindow>(this, &CScrapBookWindow::DoDelete));
    AddChild(m_pDeleteButton, eWinPosBelowPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);

    m_pCopyButton = new CJButton(this, "Copy", nullptr);
    m_pCopyButton->SetHotKey(kCharEnter);
    m_pCopyButton->SetToolTip("Copy the selected scrap to the clipboard (or just double click on item)", 1);
    m_pCopyButton->SetCommand(new CObjectFunctionCommand<CScrapBookWindow>(this, &CScrapBookWindow::DoCopy));
    AddChild(m_pCopyButton, eWinPosRightOfPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);

    LoadPosition("Scrap Book Window", true);
    m_pHeader->LoadColumnWidths();
    FixControlLayout();
    m_bLayoutReady = true;
}

CScrapBookWindow::~CScrapBookWindow()
{
    if (m_pHeader)
        m_pHeader->SaveColumnWidths();
    // The list box goes with the window tree after this body: it must not draw from the list.
    if (m_pListBox)
        m_pListBox->SetDataSource(static_cast<CVirtualArray*>(nullptr), nullptr);
    delete m_pListContents;
    m_pListContents = nullptr;

    // A file that could not be read in full is never written over; a failed write has been
    // reported. Either way the scraps stay in memory for the next window of this run.
    const bool keep = m_bReadFailed ? m_bChanged : !m_pData->Save();
    if (keep) {
        delete s_pUnsavedData;
        s_pUnsavedData = m_pData;
        s_bUnsavedDataFileUnreadable = m_bReadFailed;
        s_UnsavedDataReadFailure = m_ReadFailure;
    } else {
        delete m_pData;
    }
    m_pData = nullptr;
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

void CScrapBookWindow::DiscardScrapsKeptInMemory()
{
    delete s_pUnsavedData;
    s_pUnsavedData = nullptr;
    s_bUnsavedDataFileUnreadable = false;
    s_UnsavedDataReadFailure.Empty();
}

void CScrapBookWindow::WriteChanges()
{
    if (!m_bReadFailed && m_bChanged && m_pData->Save())
        m_bChanged = false;
}

void CScrapBookWindow::RefreshList()
{
    if (!m_pListContents || !m_pListBox)
        return;
    m_pListContents->RemoveAll();
    for (unsigned int i = 0; i < m_pData->GetNumScraps(); ++i) {
        CObject* scrap = m_pData->GetScrap(i);
        const CJString comment = OneCell(GetObjectComment(scrap));
        CJString row;
        row.AppendDecimal(int(i + 1));
        row += "\t";
        row += OneCell(DescriptionOf(scrap));
        row += "\t";
        row += comment;
        const unsigned int item = m_pListContents->Add(row, i);
        if (comment.ContainsSomething())
            m_pListContents->SetToolTip(item, comment);
    }
    m_pListBox->SetDataSource(m_pListContents, nullptr);
}

unsigned int CScrapBookWindow::GetSelectedScrap() const
{
    const unsigned long selected = m_pListBox ? m_pListBox->GetCurSel() : CJListBox::kNone;
    return selected < m_pData->GetNumScraps() ? unsigned(selected) : m_pData->GetNumScraps();
}

void CScrapBookWindow::DoAdd()
{
    CObject* scrap = CObjectClipboard::Instance()->GetObjectFromClipboard(true);
    // An empty text is nothing to keep.
    auto* text = dynamic_cast<CStringWrappedInAnObject*>(scrap);
    if (text && text->m_String.IsEmpty()) {
        delete scrap;
        return;
    }
    if (!scrap)
        return;
    m_pData->InsertScrap(0, scrap);
    m_bChanged = true;
    RefreshList();
    m_pListBox->SetCurSel(0, eNotifyParent);
}

void CScrapBookWindow::DoCopy()
{
    const unsigned int selected = GetSelectedScrap();
    if (selected < m_pData->GetNumScraps())
        CObjectClipboard::Instance()->CopyToClipboard(m_pData->GetScrap(selected));
}

void CScrapBookWindow::DoDelete()
{
    const unsigned int selected = GetSelectedScrap();
    if (selected >= m_pData->GetNumScraps())
        return;
    m_pListBox->Remove(selected);
    m_pData->DeleteScrap(selected);
    m_bChanged = true;
    RefreshList();
}

bool CScrapBookWindow::ParentNotify(CJWindow* sender, CNotifyMessage code)
{
    if (sender == m_pListBox && code == eNotifyActivated) {
        DoCopy();
        return true;
    }
    if (!sender && code == eNotifyFirstDraw && m_bReadFailed) {
        CJString text;
        text.Format(ScrapBookUnreadableText.GetCharPtr(), CScrapBookData::GetFileHostPath().c_str(),
                    m_ReadFailure.GetCharPtr());
        MessageBox(ScrapBookUnreadableTitle, text);
    }
    return CJFrameWindow::ParentNotify(sender, code);
}

void CScrapBookWindow::SetPos(CRect* rect)
{
    CJFrameWindow::SetPos(rect);
    if (m_bLayoutReady)
        FixControlLayout();
}

void CScrapBookWindow::FixControlLayout()
{
    if (!m_pCopyButton || !m_pDeleteButton || !m_pListBox || !m_pHeader)
        return;
    const int margin = GetEdgeMargin();
    const int y = GetHeight() - m_pCopyButton->GetHeight() - margin;
    m_pDeleteButton->SetYPos(y);
    m_pCopyButton->SetYPos(y);
    const int height = y - GetSpacingY() - m_pListBox->GetPos().top;
    if (height > kLowestList)
        m_pListBox->SetHeight(height);
    const int width = GetWidth() - margin - m_pListBox->GetPos().left;
    m_pListBox->SetWidth(width);
    m_pHeader->SetWidth(width);
    m_pHeader->SetFillWidth(width);
    m_pHeader->RecalculateColumns();
}

void CScrapBookWindow::Draw(COffsetClippedProxyFrame* frame)
{
    DrawBackground(frame);
    if (CFont* font = GetFont())
        font->Print(frame, GetEdgeMargin() + m_pAddButton->GetPos().right, GetOrigonTop() + GetEdgeMargin(),
                    CClipboardViewWindow::GetText(), eJustifyLeft);
    CJWindow::Draw(frame);
    DrawForeground(frame);
}
