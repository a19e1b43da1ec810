// The catalog window and its list box.
#include "game/catalog/CatalogWindow.h"

#include <algorithm>
#include <memory>

#include "app/Mouse.h"
#include "blit/BlitTypeList.h"
#include "game/catalog/CatalogData.h"
#include "game/catalog/CatalogFilterWindow.h"
#include "game/catalog/DownloadProgressWindow.h"
#include "game/catalog/LevelSetDownload.h"
#include "game/catalog/PreviewImage.h"
#include "game/catalog/RateSetWindow.h"
#include "game/catalog/RatingsUpload.h"
#include "game/catalog/WebTransfer.h"
#include "game/core/BrickLayout.h"
#include "game/core/Orbalith.h"
#include "game/core/ProductInfo.h"
#include "game/core/RoundSet.h"
#include "game/frontend/FrontEndServices.h"
#include "game/frontend/MainMenu.h"
#include "game/frontend/MenuHelpers.h"
#include "game/frontend/StartGameWindow.h"
#include "game/progress/Ratings.h"
#include "game/progress/Stats.h"
#include "gui/Header.h"
#include "gui/JComboBox.h"
#include "gui/JEdit.h"
#include "gui/JMessageBox.h"
#include "gui/JWindowControls.h"
#include "image/Frame.h"
#include "image/FrameList.h"
#include "image/OffsetClippedProxyFrame.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "layout/FrameOverlayBasicOverlays.h"
#include "layout/FrameOverlayImageOverlays.h"
#include "layout/FrameOverlayOptions.h"
#include "layout/TextSubstitution.h"
#include "platform/ScreenFrame.h"
#include "runtime/Command.h"
#include "runtime/Config.h"
#include "runtime/FileTools.h"
#include "runtime/LocalizedText.h"
#include "runtime/MemFile.h"
#include "runtime/MiscMath.h"
#include "runtime/Version.h"
#include "text/Font.h"
#include "text/FontList.h"

// Runs the catalog screen: lists the level sets the player's filter lets through, shows the
// selected one in a detail panel, and downloads, plays or rates it. Controls do not refill the
// list themselves; they change the current player's CCatalogFilter and raise its changed flags,
// and Update rebuilds columns and rows on the next frame through FillList. Update also drives the
// web transfers, whose done commands call back into the window and end by removing the transfer.
// Sorting is held in three places, header, sort pop-up and filter, which are kept in step. The
// flag below is global, so a refusal to connect outlasts the window.
bool g_HasDeclinedConnecting = false;

namespace {

CTranslatedJString ConnectTitleString("Connect to Internet");
CTranslatedJString ConnectWindowedString(
    "Would you like Orbalith Quenzara to connect to the Internet to display an up to date list of all the levels "
    "available to play?");
// Used in place of the shorter text when the prompt is opened from full screen, where a firewall's
// own window could not be seen.
CTranslatedJString ConnectFullScreenString(
    "Would you like Orbalith Quenzara to connect to the Internet to display an up to date list of all the levels "
    "available to play?\n \nIf you have a firewall program running, you may need to run Orbalith in Windowed mode "
    "to be able to see your firewall's confirmation window.");
CTranslatedJString ConnectString("Connect");
CTranslatedJString CancelString("Cancel");
CTranslatedJString SwitchToWindowedString("Switch To Windowed Mode");
CTranslatedJString AlwaysSwitchString("Always switch to windowed mode when connecting");
CTranslatedJString MessageTitleString("Message");
CTranslatedJString ErrorDownloadingCatalogString("Error downloading catalog");
CTranslatedJString ProblemCommunicatingString("There was a problem communicating with the Internet.");
CTranslatedJString ReasonString("Reason: ");
CTranslatedJString MakeSureConnectedString(
    "Make sure you are connected to the Internet. If you have a firewall program, you must configure it to allow the "
    "game to connect to the Internet.");
CTranslatedJString TryAgainString("Try Connecting Again");
CTranslatedJString CheckFirewallString("Check Firewall Setting");
CTranslatedJString FirewallNoteString(
    "If you have a firewall program, you must configure it to allow the game to connect to the Internet. If you have "
    "tried this and are still having problems, you may want to disable the firewall.");
CTranslatedJString SetContainsErrorTitleString("Level Set Contains Error");
// SelectionMade replaces the key %s[Error] with the load error, so the key has to stay in the text
// exactly as written there.
CTranslatedJString SetContainsErrorString(
    "The selected level set could not be loaded because it contains errors. The error is: %s[Error]");
CTranslatedJString UpgradeRequiredString("Upgrade Required");
CTranslatedJString UpgradeSentenceString(
    "The selected level set cannot be played with this version of the game.  A free update is required before the "
    "level set can be downloaded.");
CTranslatedJString ErrorDownloadingLevelsString("Error downloading levels");
CTranslatedJString UnsafeSetNameString("The level set's name cannot be used as a file name.");
CTranslatedJString NotALevelSetString("The downloaded file is not a level set.");
CTranslatedJString SetAlreadyExistsString("A level set of that name already exists.");
CTranslatedJString SetNotSavedString("The level set could not be saved.");
// Gives the category pop-up one entry while it is being constructed; FillCategoryList replaces it
// straight afterwards.
CTranslatedJString PlaceHolderItemString("Place Holder Item");
CTranslatedJString AllCategoriesString("All");
CTranslatedJString AllTagsToolTipString("Click to find ALL levels regardless of tags and authors.");
CTranslatedJString QuenzaraToolTipString("Levels designed for Orbalith Quenzara");
CTranslatedJString ZarnHollowToolTipString("Levels designed for Orbalith Zarn Hollow");

const char* const LayoutName = "LevelSet Download Overlays";
// The pixels the header keeps free for the list's scroll bar, and the widest an extra column
// starts.
constexpr int ScrollBarRoom = 18;
// Applied in AddColumns before the fill width is set, so it limits the width an extra column
// starts with, not what the header may give it afterwards.
constexpr int MaxExtraColumnWidth = 160;
// Added to a column code to make the sort pop-up's code for descending order. Column code 3
// descending is 259, and 259 & ~256 gives 3 back, which works as long as column codes stay below
// 256.
constexpr unsigned int DescendingSort = 256;

CFrameOverlayOptions* DownloadLayout() { return LayoutNamed(LayoutName); }

// Accepts a null layout, so the constructor can ask for each marker without testing first and fall
// back to fixed positions when it gets null.
CFrameOverlayPositionMarker* Marker(CFrameOverlayOptions* layout, const char* name)
{
    return layout ? layout->FindPositionMarker(name) : nullptr;
}

// Turns position and size into edges: position (16, 52) with size (744, 278) gives (16, 52, 760,
// 330). The marker must not be null.
CRect MarkerRect(const CFrameOverlayPositionMarker* marker)
{
    return CRect(marker->m_Position.x, marker->m_Position.y, marker->m_Position.x + marker->m_Size.x,
                 marker->m_Position.y + marker->m_Size.y);
}

// Null when there is no current player, so callers test the result before they read or change the
// filter. It is looked up anew at each use rather than kept, because it belongs to whichever
// player is current.
CCatalogFilter* CurrentFilter()
{
    CPlayerStats* player = CStats::Instance()->GetCurrentPlayer();
    return player ? TemplateSafeCast<CCatalogFilter>(player->m_pCatalogFilter) : nullptr;
}

CJString Fixed(const CJString& text) { return CProductInfo::FixProductName(text); }

// The index in the level-set list of the local set with that file name (ignoring case), or
// NotFound.
unsigned int FindLocalSet(const CJString& name)
{
    // The list's entries are path names, so the folder part is cut off before comparing. The first
    // match wins when two folders hold a set of the same name.
    CRoundSetList* list = CRoundSetList::Instance();
    for (unsigned int i = 0; i < list->GetNumItems(); ++i)
        if (CJString(GetFileNameFromPathName(list->GetJString(i).GetCharPtr())).CompareNoCase(name) == 0)
            return i;
    return CVirtualArray::NotFound;
}

// The local set loaded, or null when it does not load: the catalog never ends the program over a
// broken set, wherever it lies.
CRoundSet* LoadLocalSet(unsigned int index)
{
    // DrawStats and DoShowMyStatsAndRating pass FindLocalSet's result on unchecked, so the range
    // test here is what turns a failed search into null.
    CRoundSetList* list = CRoundSetList::Instance();
    if (index >= list->GetNumItems())
        return nullptr;
    // The list's setting is switched off for this one load and then put back to what it was, not
    // simply to true, so other users of the list keep the behaviour they chose.
    const bool die = list->GetDieWithMessageOnLoadError();
    list->SetDieWithMessageOnLoadError(false);
    CRoundSet* set = list->GetObject(index);
    list->SetDieWithMessageOnLoadError(die);
    return set;
}

// The player's record of the named set, or null (never made here).
CPlayerStatsForRoundSet* StatsFor(const CJString& name)
{
    // The lookup takes plain characters, so a copy of the name is converted and the caller's text
    // stays as it was. A name with characters outside ASCII counts as having no record.
    CJString name8 = name;
    if (!name8.GetContainsOnlyAsciiCharacters())
        return nullptr;
    name8.ConvertToASCII();
    return CStats::Instance()->GetCurrentPlayerStatsForRoundsetNamed(name8.GetCharPtr());
}

// A transfer's completion that hands the transfer (and a line index) to the window.
class CTransferDoneCommand : public CCommand {
public:
    using Member = void (CCatalogWindow::*)(CWebTransfer*, unsigned int);
    CTransferDoneCommand(CCatalogWindow* window, Member member, CWebTransfer* transfer, unsigned int index)
        : m_pWindow(window), m_pMember(member), m_pTransfer(transfer), m_Index(index)
    {
    }
    void Execute() override { (m_pWindow->*m_pMember)(m_pTransfer, m_Index); }

private:
    CCatalogWindow* m_pWindow;
    Member m_pMember;
    CWebTransfer* m_pTransfer;
    unsigned int m_Index;
};

using CWindowCommand = CObjectFunctionCommand<CCatalogWindow>;
using CTextCommand = CObjectFunctionLParamCommand<CCatalogWindow, CJString>;

bool ScreenIsFullScreen() { return CScreenFrame::IsInitialized() && CScreenFrame::Instance().GetFullScreen(); }

}  // namespace

// ======== The list box ========

CCatalogListBox::CCatalogListBox(const CJWindow* parent, CCatalogWindowVirtualArray* rows, unsigned int width)
    : CJListBox(parent, rows, nullptr, width, eSort), m_pRows(rows)
{
    // The compare function reads column ids from CCatalogWindowVirtualArray::s_pListHeader, so the
    // window sets that header before it creates this list box.
    SetCompareNodesFunc(&CatalogListItemCompare);
    // Fonts and icons are looked up by name once, here, rather than for each cell drawn. A font
    // that is not found stays null and DrawCell then keeps the normal font.
    const unsigned int rated = FontList.Find("Catalog Rated");
    const unsigned int prerelease = FontList.Find("Catalog Prerelease");
    m_pRatedFont = rated != CVirtualArray::NotFound ? FontList.GetObject(rated) : nullptr;
    m_pPrereleaseFont = prerelease != CVirtualArray::NotFound ? FontList.GetObject(prerelease) : nullptr;
    const unsigned int quenzara = DefaultSequenceList.Find("IconQuenzara");
    const unsigned int zarnHollow = DefaultSequenceList.Find("IconZarnHollow");
    // Index 0 stands for "no icon" in DrawCell, so a failed search is stored as 0 and the cell
    // stays empty.
    m_QuenzaraIcon = quenzara != CVirtualArray::NotFound ? quenzara : 0;
    m_ZarnHollowIcon = zarnHollow != CVirtualArray::NotFound ? zarnHollow : 0;
}

CCatalogListBox::~CCatalogListBox() = default;

CCatalogLineFromServer* CCatalogListBox::GetCatalogLineOfListLine(uint32_t line) const
{
    if (line >= GetNumLines() || !m_pRows)
        return nullptr;
    const unsigned long listed = GetItemsOriginalItemNumber(line);
    if (listed >= m_pRows->GetNumItems())
        return nullptr;
    // While the catalog downloads the single row shows the download, not a line.
    if (m_pRows->GetShowsCatalogDownload())
        return nullptr;
    return CCatalog::Instance()->GetLevelSet(m_pRows->GetCatalogLineIndex(unsigned(listed)));
}

CJString CCatalogListBox::GetToolTipForCell(unsigned int row, unsigned int column)
{
    // Only the icon column has a tip of its own; the column is recognised by its id, not its
    // position. Game version 3 gets the Quenzara text and any other version the Zarn Hollow text,
    // the same split DrawCell uses for the picture.
    if (!m_pHeader || column >= m_pHeader->GetNumColumns() || m_pHeader->GetColumnID(column) != CCatalogFilter::eIcon)
        return CJString();
    const CCatalogLineFromServer* line = GetCatalogLineOfListLine(row);
    if (!line)
        return CJString();
    return Fixed(line->m_GameVersion == 3 ? static_cast<const CJString&>(QuenzaraToolTipString)
                                          : static_cast<const CJString&>(ZarnHollowToolTipString));
}

void CCatalogListBox::DrawCell(COffsetClippedProxyFrame* frame, int x, int y, int line, int column,
                               const CJString& text, CFont* font)
{
    // Without a header, or for a column past its end, the id is 0 and the cell goes through the
    // font tests below with that id.
    const unsigned int id =
        m_pHeader && unsigned(column) < m_pHeader->GetNumColumns() ? m_pHeader->GetColumnID(unsigned(column)) : 0;
    // Null for a negative line number and for the single row shown while the catalog downloads;
    // such cells skip the icon and the special fonts and are drawn as plain text.
    const CCatalogLineFromServer* catalogLine = line >= 0 ? GetCatalogLineOfListLine(uint32_t(line)) : nullptr;
    if (catalogLine && id == CCatalogFilter::eIcon) {
        const unsigned int icon = catalogLine->m_GameVersion == 3 ? m_QuenzaraIcon : m_ZarnHollowIcon;
        CSequence* sequence = icon ? DefaultSequenceList.GetObject(icon) : nullptr;
        // The picture is placed by half the row height: in a row 20 high it is drawn at x + 12, y
        // + 9.
        const int half = GetItemHeight() / 2;
        if (sequence && frame)
            sequence->DrawAmbientAnimation(frame, x + half + 2, y + half - 1, 1.0f);
        // Leaves even when there was no picture to draw, so the column's text never appears in the
        // icon cell.
        return;
    }
    if (catalogLine) {
        // Each rating column looks at its own flag, so a set the player rated for gameplay alone
        // has just that cell in the rated font. The prerelease font applies to the name column.
        CFont* special = nullptr;
        if (id == CCatalogFilter::eName && catalogLine->m_Prerelease)
            special = m_pPrereleaseFont;
        else if ((id == CCatalogFilter::eRating && catalogLine->m_RatedByMeOverall) ||
                 (id == CCatalogFilter::eGameplayRating && catalogLine->m_RatedByMeFun) ||
                 (id == CCatalogFilter::eVisualsRating && catalogLine->m_RatedByMeGraphics))
            special = m_pRatedFont;
        if (special)
            font = special;
    }
    CJListBox::DrawCell(frame, x, y, line, column, text, font);
}

// ======== The window ========

namespace {

CCatalogOpener s_CatalogOpener = nullptr;

}  // namespace

void SetCatalogOpener(CCatalogOpener opener) { s_CatalogOpener = opener; }

void OpenCatalogOverMainMenu()
{
    if (s_CatalogOpener) {
        s_CatalogOpener();
        return;
    }
    CFrontEndServices::Get()->ActivatMainMenu();
    COrbalithMainMenu::HideThisAndOpen(CCatalogWindow::Create(nullptr), true);
}

CJWindow* CCatalogWindow::Create(CJWindow* parent) { return new CCatalogWindow(parent); }

// The order of construction matters. The header and its columns come before the list box, the list
// box before FillList, and the sort order before the first fill. The pop-ups are set up while
// m_pList does not exist yet, which is why ParentNotify tests it before using it.
CCatalogWindow::CCatalogWindow(const CJWindow* parent) : CMenuWindow(parent, "")
{
    CCatalogFilter* filter = CurrentFilter();
    if (filter)
        filter->m_FilterChanged = false;
    CFrameOverlayOptions* layout = DownloadLayout();

    // The category pop-up, filled by FillCategoryList. The controls stand where the layout's
    // markers are, in the window's own coordinates as the layout is drawn.
    m_Categories.Add(PlaceHolderItemString);
    // A layout without the marker still gives a usable window: width and position both fall back
    // to fixed numbers.
    CFrameOverlayPositionMarker* tag = Marker(layout, "tag");
    m_pCategory = new CJPopUpMenu(this, &m_Categories, tag ? unsigned(tag->m_Size.x) : 180u, nullptr);
    m_pCategory->SetSortOption(CJListBox::eDoNotSort);
    Place(m_pCategory, tag, CPoint(16, 22));
    FillCategoryList();

    CFrameOverlayPositionMarker* search = Marker(layout, "search");
    m_pSearch = new CJEdit(this, filter ? filter->m_SearchText : CJString());
    // The size is set before Place, because Place builds the control's rectangle from its current
    // width and height.
    m_pSearch->SetSize(search ? search->m_Size.x : 200, m_pSearch->GetHeight());
    Place(m_pSearch, search, CPoint(212, 22));

    CFrameOverlayPositionMarker* sort = Marker(layout, "sort");
    m_pSort = new CJPopUpMenu(this, &SortOptionTable, sort ? unsigned(sort->m_Size.x) : 200u, nullptr);
    m_pSort->SetSortOption(CJListBox::eDoNotSort);
    // Set without notifying, since the list that a sort change acts on has not been created yet.
    m_pSort->SetCurSel(filter ? filter->m_SortBy : 0, eDoNotNotifyParent);
    Place(m_pSort, sort, CPoint(500, 22));

    CFrameOverlayPositionMarker* listMarker = Marker(layout, "List");
    const CRect listRect = listMarker ? MarkerRect(listMarker) : CRect(16, 52, 760, 330);
    m_pHeader = new CJHeader(this);
    m_pHeader->SetSize(listRect.GetWidth(), m_pHeader->GetHeight());
    Place(m_pHeader, nullptr, CPoint(listRect.left, listRect.top));
    // The row text and the compare function both read the columns through this static pointer, so
    // it has to be set before the rows are built or sorted.
    CCatalogWindowVirtualArray::s_pListHeader = m_pHeader;
    AddColumns();

    m_pList = new CCatalogListBox(this, &m_Rows, unsigned(listRect.GetWidth()));
    m_pList->SetHeader(m_pHeader);
    SetHeaderToSortIndex(filter ? filter->m_SortBy : 0);
    // Setting up the category and sort controls can raise these flags. With m_ColumnsChanged left
    // set, the first Update would build the columns again and, if the list is sorted by an extra
    // column, fall back to sort row 0.
    if (filter) {
        filter->m_FilterChanged = false;
        filter->m_ColumnsChanged = false;
    }
    m_pHeader->SetCommandToExecuteWhenColumnPressed(new CWindowCommand(this, &CCatalogWindow::SortChangedByHeader));

    // The catalog: asked for again once the player agreed this run, else what the cache holds.
    CCatalog* catalog = CCatalog::Instance();
    // Once the player has agreed in this run, no prompt is needed and both requests start at once.
    // The cache file is read only when the catalog is still empty, so lines already in memory from
    // an earlier window are used as they are.
    if (CCatalog::GetHasGoneOnline()) {
        StartCatalogDownloadIfNeeded();
        StartRatingsSyncIfNeeded();
    } else if (catalog->GetNumLevelSets() == 0) {
        ProcessCatalogDataFromCacheFile();
    }
    FillList(true);
    // The list takes what the header leaves of the marker's rectangle. With a header 20 high in
    // the rectangle from 52 to 330, the list runs from 72 to 329.
    CRect below(listRect.left, listRect.top + m_pHeader->GetHeight(), listRect.left + m_pHeader->GetWidth(),
                listRect.bottom - 1);
    m_pList->SetPos(&below);
    AddChild(m_pList, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
    // Replaces the first-row selection made by FillList when the set last chosen is listed. It
    // does not notify, so UpdateButtons has to be called further down.
    SetListboxSelectionToCurrentLevelSet();

    // Any of these may be null when the layout has no button of that name. Code that later changes
    // m_pUpdate or m_pRate tests for that.
    m_pClearSearch = MakeLayoutButton(layout, "ClearSearch", &CCatalogWindow::DoClearSearch);
    m_pPlay = MakeLayoutButton(layout, "Play", &CCatalogWindow::SelectionMade);
    m_pRate = MakeLayoutButton(layout, "rate", &CCatalogWindow::DoShowMyStatsAndRating);
    m_pOptions = MakeLayoutButton(layout, "options", &CCatalogWindow::DoShowFilter);
    m_pCancel = MakeLayoutButton(layout, "cancel", &CCatalogWindow::DoCancel);
    m_pUpdate = MakeLayoutButton(layout, "update", &CCatalogWindow::UpdateList);
    // Offered just to a player who declined to connect and has not gone online since; Draw keeps
    // the visibility up to date afterwards.
    if (m_pUpdate)
        m_pUpdate->ShowWindow(g_HasDeclinedConnecting && !CCatalog::GetHasGoneOnline() ? 1 : 0, eLeaveFocus);

    UpdateButtons();
    SetSize(800, 600);
    SetCancelButton(m_pCancel);
    SetDefaultButton(m_pPlay);
    ActivateChild(m_pList);
}

CCatalogWindow::~CCatalogWindow()
{
    // A new window starts unfiltered by text.
    if (CCatalogFilter* filter = CurrentFilter())
        filter->m_SearchText.Empty();
    // The progress window's cancel command names this window.
    if (CJWindow* progress = m_pDownloadProgressWindow) {
        // The member is cleared before Close, so anything that closing the window runs finds no
        // progress window to close a second time. The other places that close it do the same.
        m_pDownloadProgressWindow = nullptr;
        progress->Close();
    }
    // The catalog's lines outlive the window: none may keep a download that goes with it.
    CCatalog* catalog = CCatalog::Instance();
    // Only downloads found in m_Transfers are detached. The search has to run before the loop
    // below empties that vector, or the lines would keep pointers to deleted transfers.
    for (unsigned int i = 0; i < catalog->GetNumLevelSets(); ++i)
        if (CCatalogLineFromServer* line = catalog->GetLevelSet(i);
            line->m_pDownload &&
            std::find(m_Transfers.begin(), m_Transfers.end(), line->m_pDownload) != m_Transfers.end())
            line->m_pDownload = nullptr;
    while (!m_Transfers.empty()) {
        delete m_Transfers.back();
        m_Transfers.pop_back();
    }
    // The rows hold the same pointer without owning it, so they let go before the transfer is
    // deleted.
    m_Rows.SetCatalogTransfer(nullptr);
    delete m_pCatalogTransfer;
    m_pCatalogTransfer = nullptr;
    // Another catalog window may already have installed its own header; in that case the pointer
    // is left alone.
    if (CCatalogWindowVirtualArray::s_pListHeader == m_pHeader)
        CCatalogWindowVirtualArray::s_pListHeader = nullptr;
}

// Moves the control to the marker, or to the fallback point without one, and makes it a child at
// that place. Only the marker's position is used here; a control that should take the marker's
// size gets it before the call.
void CCatalogWindow::Place(CJWindow* control, const CFrameOverlayPositionMarker* marker, const CPoint& otherwise)
{
    const CPoint at = marker ? marker->m_Position : otherwise;
    CRect rect(at.x, at.y, at.x + control->GetWidth(), at.y + control->GetHeight());
    control->SetPos(&rect);
    AddChild(control, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
}

CJButton* CCatalogWindow::MakeLayoutButton(CFrameOverlayOptions* layout, const char* name,
                                           void (CCatalogWindow::*member)())
{
    // The list is empty because these buttons show fixed texts; the buttons that depend on the
    // selected line are made in UpdateButtons with real substitutions.
    CTextSubstitutionList substitutions;
    CJButton* button = layout ? layout->CreateButton(name, &substitutions) : nullptr;
    if (!button)
        return nullptr;
    // The command is attached only when a member is given; the button becomes a child of the
    // window either way.
    if (member)
        button->SetCommand(new CWindowCommand(this, member));
    AddChild(button, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
    return button;
}

// ---- Columns and sorting ----

void CCatalogWindow::AddColumn(CCatalogFilter::CCatalogColumns code) { AddCatalogColumn(m_pHeader, code); }

void CCatalogWindow::AddColumns()
{
    // Starts from an empty header each time, so the fixed columns always land at 0 to 3: icon,
    // name, played, rating. FindOrAddColumn and Update rely on the extra columns following from 4.
    m_pHeader->RemoveAllColumns();
    m_pHeader->SetFillWidth(0);
    m_pHeader->RecalculateColumns();
    for (CCatalogFilter::CCatalogColumns code :
         {CCatalogFilter::eIcon, CCatalogFilter::eName, CCatalogFilter::ePlayed, CCatalogFilter::eRating})
        AddColumn(code);
    if (CCatalogFilter* filter = CurrentFilter()) {
        // A setting that makes no column, such as the blank one, adds nothing. Comparing the count
        // before and after tells whether there is a new column to limit; without that test
        // GetColumnWidth would be asked for a column that is not there.
        for (unsigned int row : {filter->m_ConfigurableColumn1, filter->m_ConfigurableColumn2}) {
            const unsigned int before = m_pHeader->GetNumColumns();
            // The extra columns' table is numbered by code.
            AddColumn(CCatalogFilter::CCatalogColumns(row));
            if (m_pHeader->GetNumColumns() > before && m_pHeader->GetColumnWidth(before) > MaxExtraColumnWidth)
                m_pHeader->SetColumnWidth(before, MaxExtraColumnWidth, false);
        }
    }
    // Set after all columns are present and limited. A header 744 wide gives its columns 726,
    // which leaves 18 for the scroll bar.
    m_pHeader->SetFillWidth(m_pHeader->GetWidth() - ScrollBarRoom);
    m_pHeader->RecalculateColumns();
    // The last column has nothing to its right to be divided from.
    if (m_pHeader->GetNumColumns() > 0)
        m_pHeader->SetColumnVisibleDivider(m_pHeader->GetNumColumns() - 1, false);
}

unsigned int CCatalogWindow::FindOrAddColumn(CCatalogFilter::CCatalogColumns code)
{
    // A column already shown is used where it stands, so choosing a sort order does not disturb
    // the player's extra columns unless it has to.
    for (unsigned int i = 0; i < m_pHeader->GetNumColumns(); ++i)
        if (m_pHeader->GetColumnID(i) == code)
            return i;
    if (CCatalogFilter* filter = CurrentFilter()) {
        // The extra columns' table is numbered by code; the fixed columns are always shown.
        if (code < CatalogColumnsTable.GetNumItems())
            filter->m_ConfigurableColumn1 = code;
        // The row text is made for the header's columns, so a changed column needs new rows. The
        // flag has Update refill the list, and SortChangedByMenu sees it and leaves the sorting to
        // that refill.
        filter->m_FilterChanged = true;
    }
    AddColumns();
    // The first extra column comes right after the four fixed ones. The rebuild may not have
    // produced it, for instance without a current player, so the caller checks the result against
    // the column count.
    return 4;
}

void CCatalogWindow::SetHeaderToSortIndex(unsigned int sortRow)
{
    // Splits the pop-up's code into column and direction: 259 is column 3 descending, 3 is the
    // same column ascending. The direction is set on the column before it becomes the sort column.
    const unsigned int code = SortOptionTable.GetCodeForIndex(sortRow);
    const unsigned int column = FindOrAddColumn(CCatalogFilter::CCatalogColumns(code & ~DescendingSort));
    if (column >= m_pHeader->GetNumColumns())
        return;
    m_pHeader->SetColumnSortOrder(column, (code & DescendingSort) ? eSortDescending : eSortAscending);
    m_pHeader->SetSortColumn(column);
}

void CCatalogWindow::SortChangedByHeader()
{
    // The header already holds the new column and direction when this runs. The list is sorted
    // first, then shown from the top with its first line selected, and that selection notifies the
    // window so the detail panel and buttons follow.
    m_pList->SortByClickingHeader();
    m_pList->ResetScrollOffset();
    if (m_pList->GetNumLines() > 0)
        m_pList->SetCurSelBySortedItemNumber(0, eNotifyParent);
    const unsigned int column = m_pHeader->GetSortColumn();
    if (column >= m_pHeader->GetNumColumns())
        return;
    // The reverse of SetHeaderToSortIndex: column id, plus 256 for descending, looked up in the
    // sort table. An order the pop-up has no row for leaves the pop-up and the stored m_SortBy at
    // their last values.
    unsigned int code = m_pHeader->GetColumnID(column);
    if (m_pHeader->GetColumnSortOrder(column) == eSortDescending)
        code += DescendingSort;
    const unsigned int row = SortOptionTable.GetIndexForCode(code);
    if (row == CVirtualArray::NotFound)
        return;
    // Notifying here would come back through ParentNotify to SortChangedByMenu and sort the list a
    // second time.
    m_pSort->SetCurSel(row, eDoNotNotifyParent);
    if (CCatalogFilter* filter = CurrentFilter())
        filter->m_SortBy = row;
}

void CCatalogWindow::SortChangedByMenu()
{
    // No selection counts as row 0. The filter stores the row number, not the code, which is what
    // the constructor passes back to SetHeaderToSortIndex.
    const unsigned long selected = m_pSort->GetCurSel();
    const unsigned int row = selected == CJListBox::kNone ? 0 : unsigned(selected);
    SetHeaderToSortIndex(row);
    CCatalogFilter* filter = CurrentFilter();
    // With m_FilterChanged set, perhaps by FindOrAddColumn just now, Update is going to rebuild
    // the rows, so sorting the old ones would be wasted.
    if (!filter || !filter->m_FilterChanged) {
        m_pList->SortByClickingHeader();
        m_pList->ResetScrollOffset();
        if (m_pList->GetNumLines() > 0)
            m_pList->SetCurSelBySortedItemNumber(0, eNotifyParent);
    }
    if (filter)
        filter->m_SortBy = row;
    // Gives the keyboard back to the list after a choice in the pop-up, but does not activate
    // anything while another window is in front.
    if (IsActive())
        ActivateChild(m_pList);
}

// ---- Frames ----

void CCatalogWindow::Update(float dt)
{
    // Transfers advance only from here, so their done commands run inside this call, before the
    // filter flags are examined below. A completion that raises a flag is therefore answered in
    // the same frame.
    if (m_pCatalogTransfer)
        m_pCatalogTransfer->Update();
    // A completion may take its transfer out: walk down from the last one.
    for (size_t i = m_Transfers.size(); i-- > 0;)
        if (i < m_Transfers.size())
            m_Transfers[i]->Update();
    CMenuWindow::Update(dt);

    // m_bAsked keeps one window from asking twice, and g_HasDeclinedConnecting keeps a later
    // window from asking again after a refusal.
    if (!CCatalog::GetHasGoneOnline() && !m_bAsked && !g_HasDeclinedConnecting)
        DisplayGoOnlineOption();

    CCatalogFilter* filter = CurrentFilter();
    if (!filter)
        return;
    // The usual frame ends here. A highlight name set without any filter change still moves the
    // selection, which also uses the name up.
    if (!filter->m_FilterChanged && !filter->m_ColumnsChanged) {
        if (!filter->m_HighlightName.IsEmpty())
            SetListboxSelectionToCurrentLevelSet();
        return;
    }
    // The filter can be changed by code other than the edit field. The title is written only when
    // it differs, so typing is not disturbed by setting the same text again.
    if (m_pSearch->GetTitleJ().Compare(filter->m_SearchText) != 0)
        m_pSearch->SetTitle(filter->m_SearchText);
    if (filter->m_ColumnsChanged) {
        // Columns 4 and 5 are the extra ones and may be about to change or go. Sorting returns to
        // row 0 of the pop-up first, while the old columns are still there, so the header is not
        // left sorted by a column that has been replaced.
        const unsigned int sorted = m_pHeader->GetSortColumn();
        if (sorted == 4 || sorted == 5) {
            m_pSort->SetCurSel(0, eDoNotNotifyParent);
            SortChangedByMenu();
        }
        AddColumns();
        filter->m_ColumnsChanged = false;
    }
    // The old selection refers to a row of the previous filling. Clearing it also lets
    // FillList(true) choose the first line, which it does only when nothing is selected.
    m_pList->SetCurSel(CJListBox::kNone, eDoNotNotifyParent);
    m_pList->ResetScrollOffset();
    FillList(true);
    // Comes after the refill, so the name is searched for among the new rows and takes precedence
    // over the first line.
    if (!filter->m_HighlightName.IsEmpty())
        SetListboxSelectionToCurrentLevelSet();
}

void CCatalogWindow::Draw(COffsetClippedProxyFrame* frame)
{
    // The two conditions change while the window is open, when the player declines or goes online.
    // ShowWindow is called only on a real change, and without moving the focus.
    if (m_pUpdate) {
        const bool shown = g_HasDeclinedConnecting && !CCatalog::GetHasGoneOnline();
        if (shown != m_pUpdate->IsVisible())
            m_pUpdate->ShowWindow(shown ? 1 : 0, eLeaveFocus);
    }
    // The detail panel lies between the window's background and its controls.
    DrawBackground(frame);
    DrawStats(frame);
    CJWindow::Draw(frame);
    DrawForeground(frame);
}

bool CCatalogWindow::UpdateToolTip(const CPoint* point)
{
    // The text is the one DrawStats took from the layout during the last draw, so a tip of the
    // detail panel goes before those of the controls.
    if (!m_ToolTipText.IsEmpty()) {
        SetScreenToolTip(1, m_ToolTipText, -1, -1);
        return true;
    }
    return CMenuWindow::UpdateToolTip(point);
}

void CCatalogWindow::DrawStats(COffsetClippedProxyFrame* frame)
{
    CFrameOverlayOptions* layout = DownloadLayout();
    if (!frame || !layout)
        return;
    CTextSubstitutionList substitutions;
    // Has a side effect besides filling the list: it sets the grade pictures in the layout, so it
    // must run before ApplyToFrame.
    PrepareTextSubstitutions(&substitutions, nullptr);

    CFrame* image = nullptr;
    CCatalogLineFromServer* line = GetSelectedCatalogLine();
    if (line) {
        if (line->m_pImage && line->m_pImage->GetWidth() > 0 && line->m_pImage->GetHeight() > 0)
            image = line->m_pImage;
        // A set the server does not know, or an installed one while offline, shows the thumbnail
        // of a level from the local file. This replaces the downloaded picture if there is one;
        // when the set does not load, that picture stays.
        if (!line->m_OnServer || (line->m_Installed && !CCatalog::GetHasGoneOnline())) {
            const unsigned int index = FindLocalSet(line->m_Name);
            CRoundSet* set = LoadLocalSet(index);
            // The level number comes from the set itself, so it is checked against the number of
            // levels before it is used.
            if (set && set->m_RoundToGetImageFrom < set->GetNumRounds())
                if (CBrickLayout* level = set->GetRound(set->m_RoundToGetImageFrom))
                    image = level->GetThumbnail();
        }
    }

    CFrameOverlay::CDrawParams params;
    params.m_pFrame = frame;
    params.m_pSubstitutions = &substitutions;
    CPoint mouse;
    CMouse::Instance().Read(&mouse);
    // The layout works in window coordinates. With the window's corner at (112, 84) on the screen,
    // a mouse at (500, 300) becomes (388, 216).
    params.m_MousePosition = CPoint(mouse.x - GetScreenRect().left, mouse.y - GetScreenRect().top);
    layout->ApplyToFrame(&params);
    m_ToolTipText = params.m_ToolTip;

    CFrameOverlayPositionMarker* marker = Marker(layout, "Image");
    if (image && marker) {
        CRect source(0, 0, int(image->GetWidth()), int(image->GetHeight()));
        CRect target(marker->m_Position.x, marker->m_Position.y, marker->m_Position.x + int(image->GetWidth()),
                     marker->m_Position.y + int(image->GetHeight()));
        CBlitTypeList* modes = CBlitTypeList::Instance();
        if (const CBlitType* mode = modes->GetData(modes->Find("Normal")))
            frame->Blit(image, &source, &target, mode);
    }
    // Rating needs the set on this computer, as DoShowMyStatsAndRating also requires. Doing it
    // with each draw means no other code has to follow changes of selection or installation.
    if (m_pRate)
        m_pRate->SetEnabled(line && line->m_Installed);
}

// ---- Going online ----

void CCatalogWindow::OpenConnectPrompt(bool fullScreenText, bool switchButton, bool checkBox)
{
    const CJString title = Fixed(ConnectTitleString);
    const CJString text = Fixed(fullScreenText ? static_cast<const CJString&>(ConnectFullScreenString)
                                               : static_cast<const CJString&>(ConnectWindowedString));
    const CJString cancel = Fixed(CancelString);
    auto* box = new CJMessageBox(this, &title, &text, nullptr, &cancel,
                                 new CWindowCommand(this, &CCatalogWindow::ReturnFromDecliningConnection), true, 500);
    const CJString connect = Fixed(ConnectString);
    box->AddButton(&connect, new CWindowCommand(this, &CCatalogWindow::DoGoOnline));
    if (switchButton) {
        const CJString windowed = Fixed(SwitchToWindowedString);
        box->AddButton(&windowed, new CWindowCommand(this, &CCatalogWindow::DoSetWindowedMode));
    }
    // Cleared first because the pointer may still name the check box of an earlier prompt. It
    // stays null for a prompt without one, and InternetConnectOptionCheckBoxClicked tests for
    // that.
    m_pGoOnlineCheckBox = nullptr;
    if (checkBox) {
        COrbalith* game = pOrbalithTheGame;
        auto* check = new CJImageCheckBox(box, Fixed(AlwaysSwitchString), nullptr);
        const unsigned int checkedIndex = DefaultFrameList.Find("CheckBoxChecked");
        const unsigned int uncheckedIndex = DefaultFrameList.Find("CheckBoxUnchecked");
        CFrame* checked = checkedIndex != CVirtualArray::NotFound ? DefaultFrameList.GetObject(checkedIndex) : nullptr;
        CFrame* unchecked =
            uncheckedIndex != CVirtualArray::NotFound ? DefaultFrameList.GetObject(uncheckedIndex) : nullptr;
        check->SetCheckImage(checked);
        check->SetPressImage(unchecked);
        check->SetDefaultImage(unchecked);
        check->AdjustSize();
        // The stored option is 0 for "always switch to windowed mode" and 1 for "ask", so the box
        // is checked for 0. InternetConnectOptionCheckBoxClicked writes it back with the same
        // meaning.
        check->SetValue(game && game->GetInternetConnectWindowOption() == 0 ? 1 : 0);
        check->SetCommand(new CWindowCommand(this, &CCatalogWindow::InternetConnectOptionCheckBoxClicked));
        box->AddChild(check, eWinPosBelowPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
        m_pGoOnlineCheckBox = check;
    }
    OpenModalWindow(box, eWinPosCentred);
}

void CCatalogWindow::SwitchToWindowedForConnecting()
{
    SetScreenWindowed();
    if (COrbalith* game = pOrbalithTheGame)
        game->ChangedResolution();
    // Written after the switch so that the configuration still says full screen: the windowed mode
    // is meant to last for the connection, and a game ended meanwhile starts in full screen again.
    ConfigFile.WriteInt("Full Screen", 1);
    m_bReturnToFullScreen = true;
}

void CCatalogWindow::DisplayGoOnlineOption()
{
    // Set before the prompt opens, so Update does not open another one on the next frame.
    m_bAsked = true;
    const bool fullScreen = ScreenIsFullScreen();
    COrbalith* game = pOrbalithTheGame;
    // In full screen, option 1 offers a button for switching and leaves the mode alone; any other
    // value, or no game object, switches at once without asking. In a window neither happens.
    // fullScreen is read before the switch, so both full-screen cases show the longer text.
    const bool offerSwitch = fullScreen && game && game->GetInternetConnectWindowOption() == 1;
    if (fullScreen && !offerSwitch)
        SwitchToWindowedForConnecting();
    OpenConnectPrompt(fullScreen, offerSwitch, true);
}

void CCatalogWindow::DoSetWindowedMode()
{
    // Does nothing if the screen is windowed already. Otherwise it switches and asks again, this
    // time without the switch button and the check box, since that question has been settled.
    if (!ScreenIsFullScreen())
        return;
    SwitchToWindowedForConnecting();
    OpenConnectPrompt(false, false, false);
}

void CCatalogWindow::DoGoOnline()
{
    if (CCatalog::GetHasGoneOnline())
        return;
    // Recorded for the whole run, not for this window: the constructor of a later window reads it
    // and goes online without a prompt, and StartImageDownload refuses to load pictures until it
    // is set.
    CCatalog::SetHasGoneOnline();
    StartCatalogDownloadIfNeeded();
    StartRatingsSyncIfNeeded();
}

void CCatalogWindow::ReturnFromDecliningConnection()
{
    // Keeps Update from asking again, in this window and in later ones, and makes Draw show the
    // update button as the way back to the prompt.
    g_HasDeclinedConnecting = true;
    ReturnToFullScreenIfNeeded();
}

void CCatalogWindow::ReturnToFullScreenIfNeeded()
{
    // Does nothing unless this window itself left full screen. The flag is cleared at the end, so
    // the several paths that lead here restore the mode once.
    if (!m_bReturnToFullScreen)
        return;
    SetScreenFullScreen();
    if (COrbalith* game = pOrbalithTheGame)
        game->ChangedResolution();
    m_bReturnToFullScreen = false;
}

void CCatalogWindow::InternetConnectOptionCheckBoxClicked()
{
    COrbalith* game = pOrbalithTheGame;
    if (game && m_pGoOnlineCheckBox)
        game->SetInternetConnectWindowOption(m_pGoOnlineCheckBox->GetValue() ? 0 : 1);
}

void CCatalogWindow::ShowCheckFirewallSettingsMessageBox()
{
    ShowFrontEndMessage(this, Fixed(CheckFirewallString), Fixed(FirewallNoteString));
}

// Opens the prompt directly, without the tests in Update, so the player can change their mind
// after declining.
void CCatalogWindow::UpdateList() { DisplayGoOnlineOption(); }

void CCatalogWindow::DoCancel() { Close(); }

// ---- The catalog and the ratings ----

void CCatalogWindow::StartCatalogDownloadIfNeeded()
{
    CCatalog* catalog = CCatalog::Instance();
    // One successful download serves the whole run; later windows show the lines it left in the
    // catalog.
    if (catalog->m_DownloadedThisRun)
        return;
    // Clears the selection because the rows are about to be replaced by the download row. It does
    // not notify, and UpdateButtons at the end does what the notification would have done.
    m_pList->SetCurSel(CJListBox::kNone, eDoNotNotifyParent);
    // The rows drop the old transfer before it is deleted, then get the new one below. FillList
    // must come after that, because it sees the unfinished transfer and shows the single progress
    // row.
    m_Rows.SetCatalogTransfer(nullptr);
    delete m_pCatalogTransfer;
    m_pCatalogTransfer = BeginCatalogRequest();
    // The request's own completion reads the reply; the window then refills its list.
    m_pCatalogTransfer->SetDoneCommand(new CWindowCommand(this, &CCatalogWindow::CatalogDownloadFinished));
    m_Rows.SetCatalogTransfer(m_pCatalogTransfer);
    FillList(true);
    m_pList->ResetScrollOffset();
    // The buttons of the line selected before belong to a line that is gone.
    UpdateButtons();
}

void CCatalogWindow::CatalogDownloadFinished()
{
    ProcessCatalogDataFromServer(m_pCatalogTransfer);
    // The screen returns to full screen here only when the catalog arrived. After a failure
    // FillList opens the error box, and its cancel button returns to full screen instead, so the
    // player can still deal with the firewall in between.
    if (CCatalog::Instance()->m_DownloadedThisRun)
        ReturnToFullScreenIfNeeded();
    // Passes false because the next call selects the player's current level set; choosing the
    // first line as well would notify and ask for that line's picture for nothing.
    FillList(false);
    SetListboxSelectionToCurrentLevelSet();
    // The line selected now shows its author and tag buttons, as a line the player selects does.
    UpdateButtons();
}

void CCatalogWindow::StartRatingsSyncIfNeeded()
{
    // A null result means there is nothing to send, and no transfer is created for the window to
    // manage.
    CWebTransfer* transfer = SyncRatingsData();
    if (!transfer)
        return;
    transfer->SetDoneCommand(new CObjectFunctionLParamCommand<CCatalogWindow, CWebTransfer*>(
        this, &CCatalogWindow::RatingsSyncFinished, transfer));
    // Registered, and given its command, before Begin, so that RatingsSyncFinished and the
    // destructor can find it from the moment it runs.
    m_Transfers.push_back(transfer);
    transfer->Begin(CCatalogWebResponse::URLDirectory(CStats::Instance())->m_RateURL);
}

void CCatalogWindow::RatingsSyncFinished(CWebTransfer* transfer)
{
    std::unique_ptr<CWebResponse> reply(transfer->CreateWebResponseObjectFromPageDownloaded());
    // Ratings count as synchronised only after a reply that could be read and reports success.
    // After any other outcome they are not marked, and the transfer is removed just the same.
    if (reply && reply->m_Success)
        SyncRatingsFinished();
    RemoveTransfer(transfer);
}

void CCatalogWindow::RemoveTransfer(CWebTransfer* transfer)
{
    // Takes ownership back from m_Transfers and deletes the transfer, so callers make this their
    // last use of the pointer. A transfer that is not in the vector is deleted too.
    auto found = std::find(m_Transfers.begin(), m_Transfers.end(), transfer);
    if (found != m_Transfers.end())
        m_Transfers.erase(found);
    delete transfer;
}

void CCatalogWindow::FillList(bool selectFirst)
{
    // Must come before the flag is cleared: selecting the category notifies the window, and
    // CategoryChanged then raises m_FilterChanged. In the other order each fill would cause
    // another one on the next frame.
    FillCategoryList();
    CCatalogFilter* filter = CurrentFilter();
    if (filter)
        filter->m_FilterChanged = false;

    CCatalogWebResponse* directory = CCatalogWebResponse::URLDirectory(CStats::Instance());
    // The text is copied and the stored message emptied before the box opens, so the server's
    // message is shown once and not with every refill.
    if (!directory->m_PopUpMessage.IsEmpty()) {
        const CJString text = ServerTextForDisplay(directory->m_PopUpMessage);
        directory->m_PopUpMessage.Empty();
        ShowFrontEndMessage(this, Fixed(MessageTitleString), text);
    }

    CCatalog* catalog = CCatalog::Instance();
    // A failed request is reported from here, as each finished catalog request ends in a fill. The
    // reply is dropped at the end of the block, after its text has been copied, so later fills do
    // not open the box again.
    if (CWebResponse* reply = catalog->GetLastWebResponse(); reply && !reply->m_Success) {
        const CJString reason = ServerTextForDisplay(reply->m_ErrorMessage);
        CJString text = Fixed(ProblemCommunicatingString);
        text += "\n\n";
        text += Fixed(ReasonString);
        text += reason;
        text += "\n\n";
        text += Fixed(MakeSureConnectedString);
        const CJString title = Fixed(ErrorDownloadingCatalogString);
        const CJString cancel = Fixed(CancelString);
        auto* box = new CJMessageBox(this, &title, &text, nullptr, &cancel,
                                     new CWindowCommand(this, &CCatalogWindow::ReturnToFullScreenIfNeeded), true, 500);
        const CJString again = Fixed(TryAgainString);
        box->AddButton(&again, new CWindowCommand(this, &CCatalogWindow::DoGoOnline));
        // The firewall note opens over the error box, which stays.
        auto* firewall = new CJButton(box, Fixed(CheckFirewallString), nullptr);
        firewall->SetCommand(new CWindowCommand(this, &CCatalogWindow::ShowCheckFirewallSettingsMessageBox));
        box->AddButton(firewall);
        box->SetEscapeIgnored(true);
        OpenModalWindow(box, eWinPosCentred);
        catalog->SetLastWebResponse(nullptr);
    }

    // While the request runs there is one row showing its progress; otherwise the filter decides
    // the rows. The selection test at the end uses the same condition, so the progress row is not
    // selected as if it were a level set.
    if (m_pCatalogTransfer && !m_pCatalogTransfer->GetIsDone())
        m_Rows.RebuildSpecial1Item();
    else
        m_Rows.Rebuild();
    // Exchanging the data source must not scroll the list. The previous value is restored rather
    // than false, so a caller that had already set the flag keeps it.
    const bool hack = g_CJListBox_HackToDisableScroll;
    g_CJListBox_HackToDisableScroll = true;
    m_pList->SetDataSource(&m_Rows, nullptr);
    g_CJListBox_HackToDisableScroll = hack;

    // An existing selection is left alone. The new one notifies the window, which leads to
    // SelectionChanged and so to the picture and the buttons of that line.
    if (selectFirst && m_pList->GetCurSel() == CJListBox::kNone &&
        !(m_pCatalogTransfer && !m_pCatalogTransfer->GetIsDone()) && m_pList->GetNumLines() > 0)
        m_pList->SetCurSelBySortedItemNumber(0, eNotifyParent);
}

// ---- Selection ----

bool CCatalogWindow::ParentNotify(CJWindow* sender, CNotifyMessage code)
{
    // Activating a line means playing it. This test has to stand before the general one at the
    // end, where an activation by the list would be treated as a mere change of selection. The
    // tests for a null sender keep it from matching a control that does not exist yet.
    if (sender && sender == m_pList && code == eNotifyActivated) {
        SelectionMade();
        return true;
    }
    // The pop-ups report a choice as activated or as a changed value.
    if (sender && sender == m_pCategory && (code == eNotifyActivated || code == eNotifyValueChanged)) {
        CategoryChanged();
        if (m_pList)
            ActivateChild(m_pList);
        return true;
    }
    // The notification counts as handled even when there is no list yet, but nothing is sorted in
    // that case.
    if (sender && sender == m_pSort && (code == eNotifyActivated || code == eNotifyValueChanged)) {
        if (m_pList)
            SortChangedByMenu();
        return true;
    }
    if (sender && (code == eNotifyActivated || code == eNotifyValueChanged)) {
        if (sender == m_pSearch) {
            // Only the filter is changed here. Update refills the list on the next frame, so
            // several changes within one frame cost a single pass over the catalog.
            if (CCatalogFilter* filter = CurrentFilter()) {
                filter->m_SearchText = m_pSearch->GetTitleJ();
                filter->m_FilterChanged = true;
            }
            return true;
        }
        if (sender == m_pList) {
            SelectionChanged();
            return true;
        }
    }
    return CMenuWindow::ParentNotify(sender, code);
}

void CCatalogWindow::SelectionChanged()
{
    StartImageDownload();
    UpdateButtons();
}

CCatalogLineFromServer* CCatalogWindow::GetSelectedCatalogLine() const
{
    // Null with no list, with nothing selected, and for the download row. The callers treat these
    // alike, as no selected level set.
    if (!m_pList)
        return nullptr;
    const uint32_t line = m_pList->GetCurSelLine();
    if (line == CJListBox::kNoLine)
        return nullptr;
    return m_pList->GetCatalogLineOfListLine(line);
}

void CCatalogWindow::SetListboxSelectionToCurrentLevelSet()
{
    CJString name;
    const unsigned int selected = CInfo::GetSelectedRoundsetIndex();
    CRoundSetList* list = CRoundSetList::Instance();
    if (selected < list->GetNumItems())
        name = GetFileNameFromPathName(list->GetJString(selected).GetCharPtr());
    // A highlight name overrides the set last played. It is emptied even when the search below
    // finds nothing; otherwise Update would repeat the search each frame.
    if (CCatalogFilter* filter = CurrentFilter(); filter && !filter->m_HighlightName.IsEmpty()) {
        name = filter->m_HighlightName;
        filter->m_HighlightName.Empty();
    }
    const int index = CCatalog::Instance()->FindLevelSetByName(name);
    // The download row is no catalog line, so nothing is selected while the request is unfinished.
    if (index < 0 || (m_pCatalogTransfer && !m_pCatalogTransfer->GetIsDone()))
        return;
    for (unsigned int listed = 0; listed < m_Rows.GetNumItems(); ++listed)
        if (m_Rows.GetCatalogLineIndex(listed) == unsigned(index)) {
            // SetCurSel takes the row's number before sorting, which is what the loop counts.
            // SetCurSelBySortedItemNumber would take the position on screen. A set the filter
            // leaves out is not found, and the selection stays as it was.
            m_pList->SetCurSel(listed, eDoNotNotifyParent);
            return;
        }
}

void CCatalogWindow::SelectionMade()
{
    CCatalogLineFromServer* line = GetSelectedCatalogLine();
    if (!line)
        return;
    // Playing a set that is not installed starts its download. LevelSetDownloadFinished calls this
    // method again once the file is stored, and then the path below is taken.
    if (!line->m_Installed) {
        DoStartDownload();
        return;
    }
    const unsigned int index = FindLocalSet(line->m_Name);
    if (index == CVirtualArray::NotFound)
        return;
    CRoundSetList* list = CRoundSetList::Instance();
    // The set is loaded before it is made the selected one, so a broken file ends in a message
    // with the load error and the player's current selection remains.
    if (!LoadLocalSet(index)) {
        CTextSubstitutionList substitutions;
        substitutions.AddSubstitution("%s[Error]", ServerTextForDisplay(list->GetLastLoadError()));
        ShowFrontEndMessage(this, Fixed(SetContainsErrorTitleString),
                            substitutions.ApplyToString(Fixed(SetContainsErrorString)));
        return;
    }
    CStats::Instance()->SetRoundSetSelected(index);
    CPlayerStatsForRoundSet* stats = StatsFor(line->m_Name);
    // A suspended game is offered for resuming first. With fewer than two sets there is nothing to
    // choose from and the window just closes; otherwise the new-game menu opens in its place.
    if (stats && stats->m_pSuspendedGame)
        HideThisAndOpen(new CResumeGameMenu(nullptr, true), true);
    else if (list->GetNumItems() < 2)
        Close();
    else
        HideThisAndOpen(new CNewGameMenu(nullptr), true);
}

void CCatalogWindow::DoShowMyStatsAndRating()
{
    CCatalogLineFromServer* line = GetSelectedCatalogLine();
    if (!line || !line->m_Installed)
        return;
    const unsigned int index = FindLocalSet(line->m_Name);
    if (!LoadLocalSet(index))
        return;
    CStats::Instance()->SetRoundSetSelected(index);
    CJWindow* rate =
        CRateSetWindow::Create(this, false, new CWindowCommand(this, &CCatalogWindow::ReturnFromRateSetWindow));
    // Only a menu window may be cast and take this window's place; the test has to stay in front
    // of the static_cast.
    if (rate && rate->IsMenuWindowHack())
        HideThisAndOpen(static_cast<CMenuWindow*>(rate), true);
}

void CCatalogWindow::ReturnFromRateSetWindow()
{
    // Rating may have given the set new tags, so both the tag buttons of the selected line and the
    // list of categories are made again.
    UpdateButtons();
    FillCategoryList();
}

void CCatalogWindow::DoShowFilter()
{
    CJWindow* window = new CCatalogFilterWindow(this);
    m_pFilterWindow = window;
    OpenModalWindow(window, eWinPosCentred);
}

// ---- Level-set downloads ----

unsigned int CCatalogWindow::GetSelectedCatalogIndex()
{
    // Gives the index that transfer commands carry, where GetSelectedCatalogLine gives the line.
    // Both translate screen line to row to catalog index, and here each step is checked so that
    // the result is a valid index or NotFound.
    if (!m_pList || m_Rows.GetShowsCatalogDownload())
        return CVirtualArray::NotFound;
    const uint32_t line = m_pList->GetCurSelLine();
    if (line == CJListBox::kNoLine || line >= m_pList->GetNumLines())
        return CVirtualArray::NotFound;
    const unsigned long listed = m_pList->GetItemsOriginalItemNumber(line);
    if (listed >= m_Rows.GetNumItems())
        return CVirtualArray::NotFound;
    const unsigned int index = m_Rows.GetCatalogLineIndex(unsigned(listed));
    return index < CCatalog::Instance()->GetNumLevelSets() ? index : CVirtualArray::NotFound;
}

void CCatalogWindow::SelectCatalogLine(unsigned int lineIndex)
{
    // Returns early when the line is selected already. A line that the filter does not list leaves
    // the selection unchanged, and no notification is sent, so the caller updates the buttons.
    if (GetSelectedCatalogIndex() == lineIndex)
        return;
    for (unsigned int listed = 0; listed < m_Rows.GetNumItems(); ++listed)
        if (m_Rows.GetCatalogLineIndex(listed) == lineIndex) {
            m_pList->SetCurSel(listed, eDoNotNotifyParent);
            return;
        }
}

void CCatalogWindow::ShowLevelDownloadError(const CJString& reason)
{
    ShowFrontEndMessage(this, Fixed(ErrorDownloadingLevelsString), ServerTextForDisplay(reason));
}

void CCatalogWindow::DoStartDownload()
{
    const unsigned int index = GetSelectedCatalogIndex();
    CCatalogLineFromServer* line = CCatalog::Instance()->GetLevelSet(index);
    if (!line || line->m_Installed)
        return;
    CCatalogWebResponse* directory = CCatalogWebResponse::URLDirectory(CStats::Instance());
    // Compares the build the set needs with the running one: a set that needs build 120 is refused
    // by build 119 and accepted by 120. This comes before anything is requested, so no unusable
    // file is fetched.
    if (line->m_RequiredBuild > unsigned(CVersion::GetBuildNumber())) {
        CJString text = Fixed(UpgradeSentenceString);
        text += "\r\n\r\n";
        text += ServerTextForDisplay(directory->m_NewBuildMessage);
        ShowFrontEndMessage(this, Fixed(UpgradeRequiredString), text);
        return;
    }
    // One level-set download at a time: neither a second one for the same line nor one for another
    // line while a progress window is open.
    if (line->m_pDownload || m_pDownloadProgressWindow)
        return;
    // The name becomes a file name in the player's folder: one that could lead elsewhere is not
    // asked for at all.
    if (!IsSafeLevelSetFileName(line->m_Name)) {
        ShowLevelDownloadError(UnsafeSetNameString);
        return;
    }

    auto* transfer = new CWebTransfer;
    // Limits how much a reply may deliver; level sets and preview pictures have separate limits.
    transfer->SetMaxBodySize(CWebTransfer::MaxLevelSetBytes);
    line->m_pDownload = transfer;
    transfer->SetDoneCommand(
        new CTransferDoneCommand(this, &CCatalogWindow::LevelSetDownloadFinished, transfer, index));
    // Only the set's name is encoded. The directory part is used as the server gave it, and the
    // suffix depends on the game version, with 3 for one game and any other value for the other.
    CJString url = directory->m_DownloadURL;
    url += rawurlencode(line->m_Name);
    url += line->m_GameVersion == 3 ? ".OrbalithQ" : ".OrbalithZH";
    m_Transfers.push_back(transfer);
    transfer->Begin(url);

    // The cancel command carries the same transfer and index as the done command, so whichever
    // runs first can clear the line and remove the transfer.
    auto* progress = new CDownloadProgressWindow(
        this, line->m_Name, transfer,
        new CTransferDoneCommand(this, &CCatalogWindow::DoCancelLevelSetDownload, transfer, index));
    m_pDownloadProgressWindow = progress;
    OpenModalWindow(progress, eWinPosCentred);
}

void CCatalogWindow::LevelSetDownloadFinished(CWebTransfer* transfer, unsigned int lineIndex)
{
    if (CJWindow* progress = m_pDownloadProgressWindow) {
        m_pDownloadProgressWindow = nullptr;
        progress->Close();
    }
    // Looked up again by index. If the line is gone, the reply is ignored, but the transfer is
    // still removed below.
    CCatalogLineFromServer* line = CCatalog::Instance()->GetLevelSet(lineIndex);
    bool installed = false;
    if (line) {
        // Counts as a file with more than one byte, a successful transfer and a content type
        // containing "application" in any case. "application/octet-stream" passes; a "text/html"
        // page does not, and goes to the branch that reads it as a server reply with an error
        // message.
        const bool received = uint64_t(transfer->GetDownloadedBytes()) > 1 && transfer->GetSucceeded() &&
                              transfer->GetContentType().FindStringNoCase("application") >= 0;
        if (received) {
            // Detaching hands the body over, so it is freed here at the end of the block and does
            // not depend on the transfer any more. Without a body the result is treated as not
            // being a set.
            std::unique_ptr<CMemFileBuf> body(transfer->DetachWebPageDownloaded());
            unsigned int levels = 0;
            CJString item;
            CJString refusal;
            const EStoreLevelSet stored =
                body ? StoreDownloadedLevelSet(line->m_Name, body->GetData(), size_t(body->GetLength()), &levels, &item,
                                               &refusal)
                     : EStoreLevelSet::eNotASet;
            switch (stored) {
            case EStoreLevelSet::eStored:
                // The summary tells the levels the file holds.
                CRoundSetInfoCache::Instance()->AddOrUpdate(line->m_Name, levels);
                // Adds the new file to the list of local sets, where FindLocalSet looks. Without
                // this, SelectionMade at the end would find no set to play.
                CRoundSetList::Instance()->AddObjectToList(nullptr, item);
                line->m_Installed = true;
                installed = true;
                break;
            case EStoreLevelSet::eUnsafeName: ShowLevelDownloadError(UnsafeSetNameString); break;
            case EStoreLevelSet::eNotASet: ShowLevelDownloadError(NotALevelSetString); break;
            case EStoreLevelSet::eRefusedLevel: ShowLevelDownloadError(refusal); break;
            case EStoreLevelSet::eExists: ShowLevelDownloadError(SetAlreadyExistsString); break;
            case EStoreLevelSet::eWriteFailed: ShowLevelDownloadError(SetNotSavedString); break;
            }
        } else {
            // The page may not be readable as a reply, in which case the message box opens with an
            // empty reason.
            std::unique_ptr<CWebResponse> reply(transfer->CreateWebResponseObjectFromPageDownloaded());
            ShowLevelDownloadError(reply ? reply->m_ErrorMessage : CJString());
        }
        line->m_pDownload = nullptr;
    }
    // The transfer goes before SelectionMade is called, because that may open another window in
    // place of this one. Nothing may follow that call that needs the transfer or the line's
    // download pointer.
    RemoveTransfer(transfer);
    if (installed) {
        // The new set is played at once, whatever row the list shows meanwhile.
        SelectCatalogLine(lineIndex);
        UpdateButtons();
        SelectionMade();
    }
}

void CCatalogWindow::DoCancelLevelSetDownload(CWebTransfer* transfer, unsigned int lineIndex)
{
    if (CJWindow* progress = m_pDownloadProgressWindow) {
        m_pDownloadProgressWindow = nullptr;
        progress->Close();
    }
    // Cleared only when the line still points to this transfer, so a newer download of the same
    // line would not be forgotten.
    if (CCatalogLineFromServer* line = CCatalog::Instance()->GetLevelSet(lineIndex);
        line && line->m_pDownload == transfer)
        line->m_pDownload = nullptr;
    RemoveTransfer(transfer);
}

// ---- Preview images ----

void CCatalogWindow::StartImageDownload()
{
    CCatalogLineFromServer* line = GetSelectedCatalogLine();
    // A picture is requested only for a line that has none yet, has an address, is known to the
    // server, and only after the player agreed to go online.
    if (!line || line->m_pImage || line->m_ImageURL.IsEmpty() || !CCatalog::GetHasGoneOnline() || !line->m_OnServer)
        return;
    // The selection gives a line pointer, but the command needs an index, so the line is found
    // again by name.
    const int index = CCatalog::Instance()->FindLevelSetByName(line->m_Name);
    if (index < 0)
        return;
    auto* transfer = new CWebTransfer;
    transfer->SetMaxBodySize(CWebTransfer::MaxImageBytes);
    transfer->SetDoneCommand(
        new CTransferDoneCommand(this, &CCatalogWindow::JpegDownloadFinished, transfer, unsigned(index)));
    m_Transfers.push_back(transfer);
    CJString url = CCatalogWebResponse::URLDirectory(CStats::Instance())->m_ImageURL;
    url += line->m_ImageURL;
    transfer->Begin(url);
    // Each line's image is asked for at most once per run.
    line->m_ImageURL.Empty();
}

void CCatalogWindow::JpegDownloadFinished(CWebTransfer* transfer, unsigned int lineIndex)
{
    CCatalog* catalog = CCatalog::Instance();
    // The catalog may hold fewer lines now than when the request began, so the index is checked
    // before it is used.
    if (lineIndex < catalog->GetNumLevelSets()) {
        std::unique_ptr<CMemFileBuf> body(transfer->DetachWebPageDownloaded());
        // A failed transfer passes 0 in place of its response code, so the decoder does not take
        // an old or partial answer for a successful one.
        CFrame* image = body
                            ? DecodePreviewImage(transfer->GetSucceeded() ? transfer->GetResponseCode() : 0,
                                                 transfer->GetContentType(), body->GetData(), size_t(body->GetLength()))
                            : nullptr;
        // A reply that is no picture leaves what the line showed.
        if (image) {
            CCatalogLineFromServer* line = catalog->GetLevelSet(lineIndex);
            // The line owns its picture. The old one is deleted only after the new one has been
            // decoded.
            delete line->m_pImage;
            line->m_pImage = image;
        }
    }
    RemoveTransfer(transfer);
}

// ---- The detail panel ----

void CCatalogWindow::PrepareTextSubstitutions(CTextSubstitutionList* list, CArrayNonPOD<CJString>* tags)
{
    // Fills in the keys the layout's texts use for the selected line and hands back the merged
    // tags if asked. DrawStats calls it with each draw and passes null for the tags; UpdateButtons
    // needs them for its buttons.
    CCatalogLineFromServer* line = GetSelectedCatalogLine();
    float their[3] = {0.0f, 0.0f, 0.0f};
    float mine[3] = {0.0f, 0.0f, 0.0f};
    int ringsPercent = 0;
    int played = 0;
    CArrayNonPOD<CJString> merged;
    if (!line) {
        // A default line supplies a value for each property key, so with nothing selected the
        // panel shows default values instead of raw keys.
        CCatalogLineFromServer empty;
        empty.ResetToDefault();
        AddTextSubstitutionForAllProperties(list, &empty);
        list->AddSubstitution("%s[AllTags]", "");
        list->AddSubstitution("%d[RingsPercent]", "");
    } else {
        AddTextSubstitutionForAllProperties(list, line);
        their[0] = line->m_OverallRating;
        their[1] = line->m_FunRating;
        their[2] = line->m_GraphicsRating;
        CPlayerStatsForRoundSet* stats = StatsFor(line->m_Name);
        const CRatingData* rating = stats ? TemplateSafeCast<CRatingData>(stats->m_pRatingData) : nullptr;
        if (rating) {
            mine[0] = float(rating->GetOverallRating());
            mine[1] = float(rating->GetFunRating());
            mine[2] = float(rating->GetGraphicsRating());
            // The player's own tags go in first, so they lead the text and the row of buttons. The
            // server's tags are then merged ignoring case, so "Hard" and "hard" appear once.
            Explode(";", rating->GetTags(), &merged);
        }
        CArrayNonPOD<CJString> lineTags;
        Explode(";", line->m_Tags, &lineTags);
        MergeArraysCaseInsensative(&merged, &lineTags);
        CJString allTags = Implode(", ", &merged);
        // Ends the text with ALL, matching the extra button UpdateButtons adds. Tags "Easy" and
        // "Short" give "Easy, Short, ALL"; no tags give "ALL".
        allTags += allTags.IsEmpty() ? "ALL" : ", ALL";
        list->AddSubstitution("%s[AllTags]", allTags);
        // Tests the number of rounds because it is the divisor in both percentages.
        if (stats && line->m_Rounds > 0) {
            // Reckons with 5 rings in each round: a set of 20 rounds has 100 rings.
            ringsPercent =
                ConvertFractionToPercentWithSpecialRounding(float(stats->GetTotalRingsFound()), 5.0f * line->m_Rounds);
            // The completed rounds are limited to the line's count. With 25 recorded and 20 in the
            // line, 20 of 20 is used, so the figure cannot exceed the whole.
            played = ConvertFractionToPercentWithSpecialRounding(
                float(std::min(stats->m_NumberOfRoundsCompleted, line->m_Rounds)), float(line->m_Rounds));
        }
        list->AddSubstitution("%d[RingsPercent]", ringsPercent);
    }
    list->AddSubstitution("%d[Played]", played);
    static const char* const shownKeys[3] = {"%s[overall]", "%s[fun]", "%s[Graphics]"};
    static const char* const myKeys[3] = {"%s[my_overall]", "%s[my_fun]", "%s[my_graphics]"};
    static const char* const theirKeys[3] = {"%s[their_overall]", "%s[their_fun]", "%s[their_graphics]"};
    for (int i = 0; i < 3; ++i) {
        // The player's own rating goes before the public one, and 0 means not rated. Mine 0 and
        // theirs 3.5 shows 3.5; mine 4 and theirs 3.5 shows 4. The grade pictures below follow the
        // same rule.
        const float shown = mine[i] != 0.0f ? mine[i] : their[i];
        list->AddSubstitution(shownKeys[i], CRatingData::GetNameForRating(shown));
        list->AddSubstitution(myKeys[i], CRatingData::GetNameForRating(mine[i]));
        list->AddSubstitution(theirKeys[i], CRatingData::GetNameForRating(their[i]));
    }
    // The grade pictures of the shown values.
    if (CFrameOverlayOptions* layout = DownloadLayout()) {
        static const char* const pictures[3] = {"Overall", "Gameplay", "Visuals"};
        for (int i = 0; i < 3; ++i) {
            CFrameOverlay* item = layout->FindOverlay(pictures[i], nullptr);
            // The layout is data, so an overlay of that name could be of another kind; the class
            // is checked before the cast.
            if (item && item->IsA(CFrameOverlaySequenceOverlay::SGetClassInfo()))
                static_cast<CFrameOverlaySequenceOverlay*>(item)->m_Sequence =
                    CRatingData::GetSequenceIndexForRating(mine[i] != 0.0f ? mine[i] : their[i]);
        }
    }
    // The total is unsigned and the substitution takes an int, so it is held at the largest int
    // rather than turning negative.
    list->AddSubstitution("%d[SumOfLevels]", int(std::min(m_Rows.GetTotalLevels(), 0x7FFFFFFFu)));
    list->AddSubstitution("%d[LevelSets]", int(m_Rows.GetNumItems()));
    if (tags)
        *tags = merged;
}

void CCatalogWindow::UpdateButtons()
{
    // The author and tag buttons belong to one line, so they are closed before anything else, even
    // when no line is selected now. The vector is cleared so that the next call does not close
    // them again.
    for (CJButton* button : m_SelectionButtons)
        button->Close();
    m_SelectionButtons.clear();
    CCatalogLineFromServer* line = GetSelectedCatalogLine();
    CFrameOverlayOptions* layout = DownloadLayout();
    if (!line || !layout)
        return;
    CTextSubstitutionList substitutions;
    CArrayNonPOD<CJString> tags;
    PrepareTextSubstitutions(&substitutions, &tags);

    if (CJButton* author = layout->CreateButton("AuthorSearch", &substitutions)) {
        author->SetCommand(new CTextCommand(this, &CCatalogWindow::DoAuthorSearch, line->m_Author));
        AddChild(author, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
        m_SelectionButtons.push_back(author);
    }

    // An empty tag stands for ALL. It gets a button like the others, and DoTagSearch with an empty
    // text selects the "All" category.
    tags.Add(CJString());
    CFrameOverlayPositionMarker* stop = Marker(layout, "TagStop");
    // Tag buttons may reach the right edge of the TagStop marker, or the window's edge without
    // one. A marker at 600 with width 150 gives 750.
    const int limit = stop ? stop->m_Position.x + stop->m_Size.x : GetWidth();
    int x = 0;
    bool first = true;
    for (uint32_t i = 0; i < tags.GetCount(); ++i) {
        const CJString& tag = tags[i];
        CJString shown = tag;
        if (tag.IsEmpty())
            shown = AllCategoriesString;
        else
            shown.ConvertToTitleCase();
        CTextSubstitutionList tagSubstitutions;
        tagSubstitutions.AddSubstitution("%s[Tag]", shown);
        CJButton* button = layout->CreateButton("TagSearch", &tagSubstitutions);
        if (!button)
            break;
        // The first button keeps the layout's position. Each further one starts 2 pixels after the
        // one before: a button ending at 300 puts the next at 302.
        if (!first)
            button->SetXPos(x);
        if (button->GetPos().right > limit) {
            // This button has not become a child yet, so it is deleted directly instead of closed.
            // The loop ends with it, and no later tag is tried.
            delete button;
            break;
        }
        first = false;
        x = button->GetPos().right + 2;
        if (tag.IsEmpty())
            button->SetToolTip(AllTagsToolTipString.GetCharPtr(), 1);
        button->SetCommand(new CTextCommand(this, &CCatalogWindow::DoTagSearch, tag));
        AddChild(button, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
        m_SelectionButtons.push_back(button);
    }
}

// ---- Searches ----

void CCatalogWindow::DoAuthorSearch(CJString author)
{
    CCatalogFilter* filter = CurrentFilter();
    if (!filter)
        return;
    // The filter takes the author first, because the edit field then shows the search text the
    // filter made of it. Category 0 is selected with a notification, so the search covers all
    // categories and CategoryChanged marks the filter as changed.
    filter->SearchForAuthor(author);
    m_pSearch->SetTitle(filter->m_SearchText);
    m_pCategory->SetCurSel(0, eNotifyParent);
}

void CCatalogWindow::DoTagSearch(CJString tag)
{
    CCatalogFilter* filter = CurrentFilter();
    if (!filter)
        return;
    filter->SearchForTag(tag);
    unsigned int entry = 0;
    // Starts at 1, since entry 0 is "All". An empty tag, or one that is not among the categories,
    // leaves entry at 0.
    for (unsigned int i = 1; !tag.IsEmpty() && i < m_Categories.GetNumItems(); ++i)
        if (m_Categories.GetJString(i).CompareNoCase(tag) == 0) {
            entry = i;
            break;
        }
    m_pCategory->SetCurSel(entry, eNotifyParent);
    m_pSearch->SetTitle(CJString());
}

void CCatalogWindow::DoClearSearch()
{
    m_pSearch->SetTitle(CJString());
    if (CCatalogFilter* filter = CurrentFilter()) {
        // Read back from the field so both hold the same text. The category is not touched, so its
        // restriction stays in force.
        filter->m_SearchText = m_pSearch->GetTitleJ();
        filter->m_FilterChanged = true;
    }
}

void CCatalogWindow::CategoryChanged()
{
    CCatalogFilter* filter = CurrentFilter();
    if (!filter)
        return;
    // Entry 0 is "All" and means no restriction, so the tag stays empty for it and also when
    // nothing is selected. Any other entry is stored as displayed, in title case, which is why
    // FillCategoryList compares ignoring case.
    filter->m_CategoryTag.Empty();
    const unsigned long selected = m_pCategory->GetCurSel();
    if (selected != 0 && selected != CJListBox::kNone && selected < m_Categories.GetNumItems())
        filter->m_CategoryTag = m_Categories.GetJString(unsigned(selected));
    filter->m_FilterChanged = true;
}

void CCatalogWindow::FillCategoryList()
{
    if (!m_pCategory)
        return;
    // The list is built anew from the common tags and the current player's own, so tags added by
    // rating a set appear. Entry 0 must remain "All", as CategoryChanged and both searches for a
    // tag depend on it.
    m_Categories.RemoveAll();
    m_Categories.Add(AllCategoriesString);
    CDynamicList* master = CRatingData::GetTagList();
    for (unsigned int i = 0; i < master->GetNumItems(); ++i) {
        CJString tag = master->GetJString(i);
        tag.ConvertToTitleCase();
        m_Categories.Add(tag);
    }
    CArrayNonPOD<CJString> own;
    GetCurrentPlayersTags(CStats::Instance(), &own);
    for (uint32_t i = 0; i < own.GetCount(); ++i) {
        CJString tag = own[i];
        tag.ConvertToTitleCase();
        bool present = false;
        // The player's tags may repeat common ones in another case, so each is compared with all
        // entries so far, including the player's own tags added just before.
        for (unsigned int k = 0; k < m_Categories.GetNumItems() && !present; ++k)
            present = m_Categories.GetJString(k).CompareNoCase(tag) == 0;
        if (!present)
            m_Categories.Add(tag);
    }
    m_Categories.Sort(1);
    m_pCategory->SetDataSource(&m_Categories, nullptr);
    // Positions may have shifted, so the chosen category is found again by its text. If its tag is
    // no longer there, the selection falls back to "All", and the notification passes that on to
    // the filter.
    unsigned int entry = 0;
    CCatalogFilter* filter = CurrentFilter();
    for (unsigned int i = 1; filter && !filter->m_CategoryTag.IsEmpty() && i < m_Categories.GetNumItems(); ++i)
        if (m_Categories.GetJString(i).CompareNoCase(filter->m_CategoryTag) == 0) {
            entry = i;
            break;
        }
    m_pCategory->SetCurSel(entry, eNotifyParent);
}
