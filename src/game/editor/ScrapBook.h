// The level editor's scrap book and clipboard view. The scrap book keeps clipboard objects
// ("scraps", newest first) between runs in "Scrap Book.object.txt" in the user data folder; its
// window adds the clipboard's object, puts a scrap back on the clipboard and deletes scraps. The
// clipboard view shows in one line what the clipboard holds. At most one window of each kind is
// open at a time. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "gui/JFrameWindow.h"
#include "object/Object.h"
#include "runtime/JString.h"
#include "runtime/VirtualArray.h"

class CJButton;
class CJHeader;
class CJListBox;

class CScrapBookData : public CObject {
    DECLARE_PERSISTENT_CLASS(CScrapBookData, CObject)
    CScrapBookData();
    ~CScrapBookData() override;

    // The file's name in the user data folder.
    static constexpr const char* kFileName = "Scrap Book.object.txt";
    // A larger file is not read at all: it is no scrap book this editor wrote.
    static constexpr int64_t kMaxFileBytes = int64_t(64) << 20;

    enum CLoadResult {
        eLoaded = 0,       // the whole file was read
        eNoFile = 1,       // there is no file yet: no scraps
        eNotReadWhole = 2  // the file is there but could not be read in full: the scraps read before the fault
    };
    // Empties the book and reads the file. The file is outside data: bounded in size, read in the
    // outside-data mode, and a fault keeps only the scraps whole before it. *why (when given)
    // tells why a file was not read in full.
    CLoadResult Load(CJString* why = nullptr);
    // Writes the file through a temporary file that replaces it (making the user data folder when
    // needed); a failed write is reported to the player. False when the file was not written.
    bool Save();
    // The file's host path.
    static std::string GetFileHostPath();

    unsigned int GetNumScraps() const { return m_NumScrapObjects; }
    CObject* GetScrap(unsigned int i) const { return i < m_NumScrapObjects ? m_pScrapObjects[i] : nullptr; }
    // The book owns the scrap from now on; inserted before index (appended past the end).
    void InsertScrap(unsigned int index, CObject* scrap);
    // Deletes the scrap at the index (nothing past the end).
    void DeleteScrap(unsigned int index);

    CObject** m_pScrapObjects = nullptr;  // "Scraps", owned, newest first
    unsigned int m_NumScrapObjects = 0;
    unsigned int m_ScrapObjectsCapacity = 0;
};

class CClipboardViewWindow : public CJFrameWindow {
public:
    // Opens at the bottom right of a 640 x 480 screen, or where the designer left it.
    explicit CClipboardViewWindow(const CJWindow* parent);
    ~CClipboardViewWindow() override;

    // The frame, the clipboard's text taken anew on every draw, then the children.
    void Draw(COffsetClippedProxyFrame* frame) override;
    using CJWindow::Draw;

    static bool IsOpen() { return s_pInstance != nullptr; }
    static CClipboardViewWindow* GetInstance() { return s_pInstance; }
    // The system clipboard's text when there is any; else the description of the object on the
    // object clipboard; else empty.
    static CJString GetText();

private:
    static CClipboardViewWindow* s_pInstance;
};

class CScrapBookWindow : public CJFrameWindow {
public:
    // Reads the scrap book (or takes the one a failed save left in memory) and lays out "Add",
    // the list of scraps with its header, "Delete" and "Copy".
    explicit CScrapBookWindow(const CJWindow* parent);
    // Saves the column widths and writes the scrap book. A book whose file could not be read is
    // not written over it, and one that could not be written stays in memory for the next
    // opening in this run.
    ~CScrapBookWindow() override;

    // The frame, what "Add" would store (the clipboard view's text) right of "Add", the children.
    void Draw(COffsetClippedProxyFrame* frame) override;
    // A double click (activation) on the list copies the scrap; before the first draw of a book
    // whose file could not be read the designer is told so.
    bool ParentNotify(CJWindow* sender, CNotifyMessage code) override;
    // Moving or resizing re-lays the controls once construction has finished.
    void SetPos(CRect* rect) override;
    using CJWindow::Draw;

    static bool IsOpen() { return s_pInstance != nullptr; }
    static CScrapBookWindow* GetInstance() { return s_pInstance; }
    // Forgets a book kept in memory after a failed write or an unreadable file (tests): the next
    // window reads the file again.
    static void DiscardScrapsKeptInMemory();
    // Writes the book now when it changed since it was last written, unless its file could not be
    // read. The quit path ends the process without destroying the window tree, so it calls this.
    void WriteChanges();

    // One row per scrap: its number from 1, its description and its comment (also the row's tool
    // tip), separated by tabs.
    void RefreshList();
    // The object clipboard's content (or its plain text as a string object) becomes the first
    // scrap and is selected; nothing without either (an empty text counts as none).
    void DoAdd();
    // The selected scrap goes back on the clipboard and stays in the book.
    void DoCopy();
    // The selected scrap is deleted; the rows are numbered anew.
    void DoDelete();
    // "Delete" and "Copy" at the bottom, the list filling the rest (kept when it would be 10
    // pixels high or less), the list and header as wide as the window.
    void FixControlLayout();

    CScrapBookData* GetData() const { return m_pData; }
    CJButton* GetAddButton() const { return m_pAddButton; }
    CJHeader* GetHeader() const { return m_pHeader; }
    CDynamicList* GetListContents() const { return m_pListContents; }
    CJListBox* GetListBox() const { return m_pListBox; }
    CJButton* GetDeleteButton() const { return m_pDeleteButton; }
    CJButton* GetCopyButton() const { return m_pCopyButton; }
    // Whether the file was there but could not be read in full (the book then shows what was
    // read and is not written over the file).
    bool GetReadFailed() const { return m_bReadFailed; }

private:
    // The selected scrap's index, or the scrap count when no row is selected.
    unsigned int GetSelectedScrap() const;

    CScrapBookData* m_pData = nullptr;
    CJButton* m_pAddButton = nullptr;
    CJHeader* m_pHeader = nullptr;
    CDynamicList* m_pListContents = nullptr;
    CJListBox* m_pListBox = nullptr;
    CJButton* m_pDeleteButton = nullptr;
    CJButton* m_pCopyButton = nullptr;
    bool m_bLayoutReady = false;
    bool m_bReadFailed = false;
    bool m_bChanged = false;
    CJString m_ReadFailure;

    static CScrapBookWindow* s_pInstance;
};
