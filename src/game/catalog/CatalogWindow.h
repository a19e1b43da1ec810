// The catalog window: the full-screen browser of the online level catalog. It asks once per run
// whether to go online, fetches the catalog and uploads the player's unsent ratings, lists every
// published and local level set in a sortable, filterable list (CCatalogListBox) and shows the
// selected set's preview, grades, tags and numbers with author and tag search buttons.
#pragma once

#include <vector>

#include "game/catalog/CatalogList.h"
#include "gui/JListBox.h"
#include "gui/MenuWindow.h"
#include "runtime/VirtualArray.h"

class CCatalogFilter;
class CCatalogLineFromServer;
class CFont;
class CFrame;
class CFrameOverlayOptions;
class CFrameOverlayPositionMarker;
class CJButton;
class CJEdit;
class CJImageCheckBox;
class CJPopUpMenu;
class CTextSubstitutionList;
class CWebTransfer;

// The player declined to connect during this run: the prompt is not shown again by itself.
extern bool g_HasDeclinedConnecting;

// The catalog list: the edition icon in the icon column (with its tool tip), a grade the player
// gave in the font "Catalog Rated", the name of a set not yet released in "Catalog Prerelease".
class CCatalogListBox : public CJListBox {
public:
    CCatalogListBox(const CJWindow* parent, CCatalogWindowVirtualArray* rows, unsigned int width);
    ~CCatalogListBox() override;

    CJString GetToolTipForCell(unsigned int row, unsigned int column) override;
    void DrawCell(COffsetClippedProxyFrame* frame, int x, int y, int line, int column, const CJString& text,
                  CFont* font) override;

    // The catalog line a list line shows, or null.
    CCatalogLineFromServer* GetCatalogLineOfListLine(uint32_t line) const;

private:
    CCatalogWindowVirtualArray* m_pRows;  // not owned
    CFont* m_pRatedFont = nullptr;
    CFont* m_pPrereleaseFont = nullptr;
    unsigned int m_QuenzaraIcon = 0;  // sequence list indexes; 0: none
    unsigned int m_ZarnHollowIcon = 0;
};

class CCatalogWindow : public CMenuWindow {
public:
    explicit CCatalogWindow(const CJWindow* parent);
    ~CCatalogWindow() override;

    static CJWindow* Create(CJWindow* parent);

    void Update(float dt) override;
    void Draw(COffsetClippedProxyFrame* frame) override;
    bool ParentNotify(CJWindow* sender, CNotifyMessage code) override;
    bool UpdateToolTip(const CPoint* point) override;
    using CJWindow::Draw;
    virtual void DrawStats(COffsetClippedProxyFrame* frame);

    // Columns and sorting.
    void AddColumn(CCatalogFilter::CCatalogColumns code);
    void AddColumns();
    unsigned int FindOrAddColumn(CCatalogFilter::CCatalogColumns code);
    void SetHeaderToSortIndex(unsigned int sortRow);
    void SortChangedByHeader();
    void SortChangedByMenu();

    // Going online.
    void DisplayGoOnlineOption();
    void DoSetWindowedMode();
    void DoGoOnline();
    void ReturnFromDecliningConnection();
    void ReturnToFullScreenIfNeeded();
    void InternetConnectOptionCheckBoxClicked();
    void ShowCheckFirewallSettingsMessageBox();
    void UpdateList();

    // The catalog and the ratings.
    void StartCatalogDownloadIfNeeded();
    void CatalogDownloadFinished();
    void StartRatingsSyncIfNeeded();
    void RatingsSyncFinished(CWebTransfer* transfer);
    void FillList(bool selectFirst);

    // Selection and the detail panel.
    void SelectionChanged();
    void SelectionMade();
    CCatalogLineFromServer* GetSelectedCatalogLine() const;
    void SetListboxSelectionToCurrentLevelSet();
    void DoShowMyStatsAndRating();
    void ReturnFromRateSetWindow();
    void DoShowFilter();
    void StartImageDownload();
    void JpegDownloadFinished(CWebTransfer* transfer, unsigned int lineIndex);
    void UpdateButtons();
    void PrepareTextSubstitutions(CTextSubstitutionList* list, CArrayNonPOD<CJString>* tags);

    // Downloading the selected set: the progress window while it runs, then the set played.
    void DoStartDownload();
    void LevelSetDownloadFinished(CWebTransfer* transfer, unsigned int lineIndex);
    void DoCancelLevelSetDownload(CWebTransfer* transfer, unsigned int lineIndex);

    // "cancel" (Esc): the window closes and the page it was opened over shows again.
    void DoCancel();

    // Searches.
    void DoAuthorSearch(CJString author);
    void DoTagSearch(CJString tag);
    void DoClearSearch();
    void CategoryChanged();
    void FillCategoryList();

    CJHeader* GetHeader() const { return m_pHeader; }
    CCatalogListBox* GetList() const { return m_pList; }
    CCatalogWindowVirtualArray* GetRows() { return &m_Rows; }
    CJPopUpMenu* GetCategoryPopUp() const { return m_pCategory; }
    CJPopUpMenu* GetSortPopUp() const { return m_pSort; }
    CJEdit* GetSearchEdit() const { return m_pSearch; }
    CJButton* GetUpdateButton() const { return m_pUpdate; }
    CJButton* GetRateButton() const { return m_pRate; }
    const std::vector<CJButton*>& GetSelectionButtons() const { return m_SelectionButtons; }
    CWebTransfer* GetCatalogTransfer() const { return m_pCatalogTransfer; }
    unsigned int GetNumRunningTransfers() const { return unsigned(m_Transfers.size()); }
    CJWindow* GetDownloadProgressWindow() const { return m_pDownloadProgressWindow; }
    bool GetAsked() const { return m_bAsked; }
    bool GetReturnToFullScreen() const { return m_bReturnToFullScreen; }

private:
    // Adds the control at the marker's position (or the given one without the marker).
    void Place(CJWindow* control, const CFrameOverlayPositionMarker* marker, const CPoint& otherwise);
    CJButton* MakeLayoutButton(CFrameOverlayOptions* layout, const char* name, void (CCatalogWindow::*member)());
    // Deletes the transfer (already done) and takes it out of the running ones.
    void RemoveTransfer(CWebTransfer* transfer);
    // The catalog index of the selected row, or CVirtualArray::NotFound.
    unsigned int GetSelectedCatalogIndex();
    // Selects the row of the catalog line without telling the window.
    void SelectCatalogLine(unsigned int lineIndex);
    // The level-download failure box with the reason (shown plainly, bounded, without the session id).
    void ShowLevelDownloadError(const CJString& reason);
    // The modal connect prompt, with or without the check box.
    void OpenConnectPrompt(bool fullScreenText, bool switchButton, bool checkBox);
    // The screen to windowed mode, the game told, "Full Screen" = 1 kept for the next start.
    void SwitchToWindowedForConnecting();

    CCatalogWindowVirtualArray m_Rows;
    CJHeader* m_pHeader = nullptr;
    CCatalogListBox* m_pList = nullptr;
    CDynamicList m_Categories;
    CJPopUpMenu* m_pCategory = nullptr;
    CJPopUpMenu* m_pSort = nullptr;
    CJEdit* m_pSearch = nullptr;
    CJButton* m_pClearSearch = nullptr;
    CJButton* m_pPlay = nullptr;
    CJButton* m_pRate = nullptr;
    CJButton* m_pOptions = nullptr;
    CJButton* m_pCancel = nullptr;
    CJButton* m_pUpdate = nullptr;
    CWebTransfer* m_pCatalogTransfer = nullptr;  // owned
    std::vector<CWebTransfer*> m_Transfers;      // owned: previews, the ratings upload, level sets
    std::vector<CJButton*> m_SelectionButtons;   // children of the window
    CJWindowPointer m_pFilterWindow;             // the last one opened; nulled when it goes
    CJWindowPointer m_pDownloadProgressWindow;   // while a level set downloads; nulled when it goes
    CJImageCheckBox* m_pGoOnlineCheckBox = nullptr;
    bool m_bAsked = false;
    bool m_bReturnToFullScreen = false;
    CJString m_ToolTipText;
};

// Opens the catalog window over the main menu, as the rate-set window does when it closes with
// the way back to the catalog, or after a search. The catalog window may install its own; null
// restores the default: the game goes to the main menu and CCatalogWindow::Create opens there.
using CCatalogOpener = void (*)();
void SetCatalogOpener(CCatalogOpener opener);
void OpenCatalogOverMainMenu();
