/*
 * Shows the assets of a list as a scrollable grid of picture cells beside a folder list, for
 * opening, picking, dragging out or creating one. Choosing a folder refills the grid; objects not
 * loaded yet get a text placeholder, which Update later replaces one at a time on a timer. Changes
 * to the cells only mark the layout dirty, and CalculateLayout runs when drawing, hit testing or
 * scrolling next needs the places. The child controls report through ParentNotify, where the frame
 * window turns their news into folder changes, saved settings or the select command.
 */
#include "editors/ImageBrowser.h"

#include <algorithm>
#include <vector>

#include "app/GameBase.h"
#include "app/Keyboard.h"
#include "app/Mouse.h"
#include "editors/AssetDependencyBrowser.h"
#include "editors/ImageBrowserBridges.h"
#include "editors/ListPropertyEditor.h"
#include "editors/ObjectEditor.h"
#include "gui/JComboBox.h"
#include "gui/JListBox.h"
#include "gui/JMenu.h"
#include "gui/JWindowControls.h"
#include "gui/SkinTheme.h"
#include "image/FrameList.h"
#include "image/OffsetClippedProxyFrame.h"
#include "image/OpacityProxyFrame.h"
#include "image/SequenceList.h"
#include "layout/FrameOverlayOptions.h"
#include "object/NewFileOptions.h"
#include "object/ObjectFileArray.h"
#include "object/VirtualTree.h"
#include "runtime/Config.h"
#include "runtime/Hal.h"
#include "text/Font.h"
#include "text/FontBrowserItem.h"
#include "text/FontList.h"

namespace {

// A picture narrower than this is centred in a cell of this width.
constexpr int kMinimumPictureWidth = 80;
constexpr int kCellBorder = 2;
// Cells at least this wide print their name on one line, left-justified.
constexpr unsigned int kOneLineNameWidth = 1000;
// A drag shorter than 4 pixels is a click.
constexpr int kDragThresholdSquared = 16;
constexpr float kDragOpacity = 0.65f;
constexpr unsigned int kCharContextMenu = 18;
constexpr unsigned int kCharBackspace = 8;
// The popup-tree button's titles: closed, docked column; open, one-line drop-down.
constexpr unsigned int kDockedTreeMark = 0x25C4;
constexpr unsigned int kPopupTreeMark = 0x25BC;
constexpr int kSplitBarWidth = 8;

bool KeyHeld(unsigned int code) { return CKeyboard::Instance().ModifierKeyIsDown(code); }
bool CtrlHeld() { return KeyHeld(kKeyLeftCtrl) || KeyHeld(kKeyRightCtrl); }
bool AltHeld() { return KeyHeld(kKeyLeftAlt) || KeyHeld(kKeyRightAlt); }

// With no game object, every feature counts as accessible.
bool IsFeatureAccessible(const char* feature) { return !pTheGame || pTheGame->GetIsEditorFeatureAccessible(feature); }

// The text after the last folder separator.
CJString FilePart(const CJString& name)
{
    // Searches from the end, so "ui/buttons/ok" gives "ok". A name without a separator comes back
    // whole, and one that ends in a separator comes back empty.
    for (uint32_t i = name.GetLen(); i-- > 0;)
        if (name.GetCharacter(i) == '/' || name.GetCharacter(i) == '\\')
            return name.Mid(i + 1);
    return name;
}

// A font of the font list by name or index, or null when the list has none there (or its file
// does not load).
CFont* ListedFont(unsigned int index)
{
    // The loader's return value tells whether it handles this list, and the flag tells whether the
    // object loaded; both must hold. The range check comes first because NamedFont passes on
    // whatever Find gives for an unknown name.
    bool loaded = false;
    if (index >= FontList.GetNumItems() || !LoadAssetQuietly<CFont, CFont>(&FontList, index, &loaded) || !loaded)
        return nullptr;
    return FontList.GetObject(index);
}
CFont* NamedFont(const char* name) { return ListedFont(FontList.Find(name)); }

// The tree speaks in void pointers, the cells and list boxes in unsigned long. A node value below
// the list's item count is taken as an item index, so code that needs an item must check that
// range to keep folders out.
void* ToTreeNode(unsigned long node) { return reinterpret_cast<void*>(uintptr_t(node)); }
unsigned long FromTreeNode(void* node) { return static_cast<unsigned long>(reinterpret_cast<uintptr_t>(node)); }

// A tick value that is never 0, which means "no load pending".
uint32_t LoadTimeAfter(uint32_t wait)
{
    // The sum may wrap round the tick counter; should it land exactly on 0, the load is due one
    // tick later instead.
    const uint32_t when = GetSystemTickCount() + wait;
    return when ? when : 1;
}

std::vector<CImageBrowser::CQuietLoader>& QuietLoaders()
{
    // A local static is built on first use, so AddQuietLoader can be called at any point of the
    // start-up. Added loaders go to the end, so these five are asked first.
    static std::vector<CImageBrowser::CQuietLoader> s_Loaders = {
        &LoadAssetQuietly<CFrame, CFrame>,
        &LoadAssetQuietly<CSequence, CSequence>,
        &LoadAssetQuietly<CFont, CFont>,
        &LoadAssetQuietly<CSkinTheme, CSkinTheme>,
        &LoadAssetQuietly<CFrameOverlayOptions, CFrameOverlayOptions>,
    };
    return s_Loaders;
}

}  // namespace

// A loader returns true when it takes the list, whatever the outcome of the load, and the first
// one to do so decides the result. A list that no loader takes is loaded the ordinary way through
// GetCObject.
bool LoadQuietly(CVirtualArray* list, unsigned int index)
{
    bool loaded = false;
    for (CImageBrowser::CQuietLoader loader : QuietLoaders())
        if (loader(list, index, &loaded))
            return loaded;
    return list->GetCObject(index) != nullptr;
}

const char* const CImageBrowser::kNotLoadedText = "Not Loaded";
const char* const CImageBrowser::kNotLoadableText = "Not Loadable";

// ---- Cell ----

CImageBrowserItem::CImageBrowserItem(CImageBrowserItemBridge* bridge, CVirtualTree* tree, unsigned long node,
                                     CFont* nameFont, bool fixed)
    : m_pBridge(bridge), m_Node(node), m_bFixed(fixed)
{
    CRect bounds(0, 0, 0, 0);
    if (m_pBridge)
        m_pBridge->GetBoundingRect(&bounds);
    // An empty or reversed rectangle is replaced by a zero one, so the widths computed below are
    // not negative.
    if (!(bounds.left < bounds.right))
        bounds = CRect(0, 0, 0, 0);
    // A picture 32 wide at 0 gets half = 24 on both sides and spans -24 to 56. The border then
    // makes it -26 to 58: the cell is 84 wide and m_OffsetX is 26, the distance from the cell's
    // edge to the picture's origin. The halving rounds down, so a picture 33 wide is widened to
    // 79.
    if (bounds.GetWidth() < kMinimumPictureWidth) {
        const int half = (kMinimumPictureWidth - bounds.GetWidth()) / 2;
        bounds.left -= half;
        bounds.right += half;
    }
    bounds = CRect(bounds.left - kCellBorder, bounds.top - kCellBorder, bounds.right + kCellBorder,
                   bounds.bottom + kCellBorder);
    m_Width = unsigned(bounds.GetWidth());
    m_OffsetX = -bounds.left;
    m_OffsetY = -bounds.top;
    if (tree)
        m_Name = FilePart(tree->GetNodeText(ToTreeNode(node)));
    // The name is wrapped to the final cell width, so this must follow the width above. Draw
    // relies on the line count for the same font and width. Without a font or a name the text
    // takes no height.
    m_NameLines =
        nameFont && m_Name.ContainsSomething() ? nameFont->NumStringsIfWrapped(m_Name.GetCharPtr(), m_Width) : 0;
    const int nameHeight = nameFont ? nameFont->GetHeight() * int(m_NameLines) : 0;
    m_Height = unsigned(std::max(0, bounds.GetHeight() + nameHeight));
}

// ---- Messages and commands ----

unsigned int CBrowserItemDroppedMessage::GetMessageID()
{
    // The id is asked for once, on the first call, and kept for the rest of the run.
    static const unsigned int s_ID = CMessage::GetMessageTypeID("CBrowserItemDroppedMessage");
    return s_ID;
}

void CParentNotifyCommand::Execute()
{
    // The target is the browser's parent, which can be null when the browser has none.
    if (m_pTarget)
        m_pTarget->ParentNotify(m_pSender, m_Message);
}

// ---- Browser ----

CImageBrowser::CImageBrowser(const CJWindow* parent) : CJWindow(parent, "Image Browser Window")
{
    m_pNameFont = NamedFont("Small Gold");
    if (!m_pNameFont)
        m_pNameFont = m_pFont;
}

CImageBrowser::~CImageBrowser()
{
    // The cells and the new-file options belong to the browser and go with it.
    RemoveAll();
    delete m_pNewFileOptions;
}

void CImageBrowser::AddQuietLoader(CQuietLoader loader)
{
    // A null loader or one already in the table is ignored, so registering twice does no harm.
    std::vector<CQuietLoader>& loaders = QuietLoaders();
    if (loader && std::find(loaders.begin(), loaders.end(), loader) == loaders.end())
        loaders.push_back(loader);
}

void CImageBrowser::SetDataSource(CVirtualArray* list) { SetDataSource(list ? list->GetVirtualTree() : nullptr); }

void CImageBrowser::SetDataSource(CVirtualTree* tree)
{
    // The old cells go first, because their bridges were made for the old tree. The grid stays
    // empty after this call; the caller fills it by adding a folder's items. The new-file options
    // depend on the list, so they are replaced as well, and are null when there is no list.
    RemoveAll();
    m_pTree = tree;
    m_pDataSource = tree ? tree->GetVirtualArray() : nullptr;
    delete m_pNewFileOptions;
    m_pNewFileOptions = m_pDataSource ? m_pDataSource->AlocateAndSetNewFileOptions() : nullptr;
}

void CImageBrowser::RemoveAll()
{
    // Removing from the end leaves the indices of the remaining cells unchanged during the loop.
    for (uint32_t i = m_Items.GetCount(); i-- > 0;) {
        delete m_Items[i];
        m_Items.RemoveByIndex(i);
    }
    // Selection, hover and the pending load all refer to cells by index, so they are reset with
    // the cells. The parent gets no notice of the lost selection.
    m_Selection = kNoCell;
    m_HoveredCell = kNoCell;
    m_NextLoadTime = 0;
    SetScrollOffset(0, 0);
    m_bLayoutDirty = true;
}

void CImageBrowser::SetPos(CRect* rect)
{
    CJWindow::SetPos(rect);
    // CalculateLayout sets the virtual size itself, and that can come back here. Marking the
    // layout dirty then would start the next layout for no reason, so such calls are left out.
    if (!m_bSettingVirtualSize)
        m_bLayoutDirty = true;
}

CFont* CImageBrowser::PlaceholderFont() const
{
    if (CFont* font = NamedFont("Character Dialog"))
        return font;
    if (CFont* font = NamedFont("Med Gold"))
        return font;
    // Whatever font stands at index 1 is tried before falling back to the window's own.
    if (CFont* font = ListedFont(1))
        return font;
    return m_pFont;
}

CImageBrowserItem* CImageBrowser::NewCell(CImageBrowserItemBridge* bridge, unsigned long node, bool fixed)
{
    return new CImageBrowserItem(bridge, m_pTree, node, m_pNameFont, fixed);
}

void CImageBrowser::AddItem(CImageBrowserBridgeFactory factory, unsigned long node)
{
    // The frame window sets the same factory on the browser. That matters, because LoadItem later
    // builds the real picture with m_pBridgeFactory and not with the factory passed here.
    if (!factory)
        factory = &NoImageBrowserBridgeFactory;
    CVirtualArray* list = m_pDataSource;
    const bool isItem = list && node < list->GetNumItems();
    const unsigned int index = unsigned(node);
    CImageBrowserItem* cell = nullptr;
    // A placeholder is used only for a list item whose object exists but is not loaded, and only
    // if a picture is wanted at all. In the other cases the bridge is made at once, and a factory
    // that returns null gives a "Not Loadable" cell.
    if (isItem && factory != &NoImageBrowserBridgeFactory && list->ContainsCObjects() && !list->ObjectIsLoaded(index)) {
        cell = NewCell(new CTextImageBrowserItemBridge(m_pTree, index, kNotLoadedText, PlaceholderFont()), node, false);
        cell->m_bNotLoaded = true;
        // Set again for each placeholder, so the delay counts from the last one added.
        m_NextLoadTime = LoadTimeAfter(kFirstLoadDelay);
    } else {
        CImageBrowserItemBridge* bridge = factory(m_pTree, index);
        if (!bridge)
            bridge = new CTextImageBrowserItemBridge(m_pTree, index, kNotLoadableText, PlaceholderFont());
        cell = NewCell(bridge, node, false);
    }
    m_Items.Add(cell);
    m_bLayoutDirty = true;
}

void CImageBrowser::AddAllItemsInTreeNode(CImageBrowserBridgeFactory factory, CVirtualTree* tree, void* node,
                                          bool recursive)
{
    if (!tree)
        return;
    // A node without children counts as an item, and one with children as a folder. Recursion adds
    // the items below a folder in tree order, as one flat run of cells without the folders
    // themselves.
    const unsigned int count = tree->GetNumChildren(node);
    for (unsigned int k = 0; k < count; ++k) {
        void* child = tree->GetChild(node, k);
        if (tree->GetNumChildren(child) == 0)
            AddItem(factory, FromTreeNode(child));
        else if (recursive)
            AddAllItemsInTreeNode(factory, tree, child, true);
    }
}

void CImageBrowser::AddAllFoldersInTreeNode(CVirtualTree* tree, void* node)
{
    if (!tree)
        return;
    // Kept for DoOpenNewDialog, which offers this folder as the location of a new file.
    m_FolderText = tree->GetNodeFullTextWithParentText(node);
    auto addFolder = [this, tree](const char* picture, void* folder) {
        // A picture name missing from the frame list gives the bridge a null frame; the folder
        // still gets its cell. The final true marks the cell as fixed, which keeps it from being
        // dragged or found by SetCurSel.
        const unsigned int index = DefaultFrameList.Find(picture);
        CFrame* frame = index < DefaultFrameList.GetNumItems() ? DefaultFrameList.GetObject(index) : nullptr;
        m_Items.Add(new CImageBrowserItem(new CFrameImageBrowserItemBridge(tree, 0, frame), tree, FromTreeNode(folder),
                                          m_pNameFont, true));
    };
    // The root has no parent to go to. Elsewhere this cell is added ahead of the subfolders.
    if (node != tree->GetRootNode())
        addFolder("Parent Folder", tree->GetParentNode(node));
    const unsigned int count = tree->GetNumChildren(node);
    for (unsigned int k = 0; k < count; ++k) {
        void* child = tree->GetChild(node, k);
        // The opposite test to the one in AddAllItemsInTreeNode, so calling both for one node adds
        // each child once.
        if (tree->GetNumChildren(child) > 0)
            addFolder("Large Folder", child);
    }
    m_bLayoutDirty = true;
}

bool CImageBrowser::SomeItemsNotLoaded() const
{
    for (uint32_t i = 0; i < m_Items.GetCount(); ++i)
        if (m_Items[i]->m_bNotLoaded)
            return true;
    return false;
}

void CImageBrowser::LoadItem(unsigned int index)
{
    // Cells that are not placeholders are left alone, so callers may pass any index, kNoCell
    // included.
    if (index >= m_Items.GetCount() || !m_Items[index]->m_bNotLoaded)
        return;
    CImageBrowserItem* old = m_Items[index];
    const unsigned long node = old->m_Node;
    const uint32_t start = GetSystemTickCount();
    // Starts true because a list without objects has nothing to load and goes straight on to the
    // bridge.
    bool loaded = true;
    if (m_pDataSource && m_pDataSource->ContainsCObjects())
        loaded = LoadQuietly(m_pDataSource, unsigned(node));
    CImageBrowserItemBridge* bridge = nullptr;
    if (loaded && m_pBridgeFactory)
        bridge = m_pBridgeFactory(m_pTree, unsigned(node));
    // A failed load also replaces the placeholder, so the same item is not tried over and over.
    if (!bridge)
        bridge = new CTextImageBrowserItemBridge(m_pTree, unsigned(node), kNotLoadableText, PlaceholderFont());
    // The new cell takes the same index, so m_Selection and m_HoveredCell still point at the same
    // item. The old cell is deleted only after its replacement is in place.
    m_Items[index] = NewCell(bridge, node, false);
    delete old;
    m_bLayoutDirty = true;
    // Loading paces itself: it waits twice as long as the load took, so it takes at most
    // about a third of the time.
    const uint32_t took = GetSystemTickCount() - start;
    // A load that took 40 ticks is followed by a wait of 80. The length is compared with the limit
    // before it is doubled, so a very long load cannot overflow the product.
    m_NextLoadTime =
        LoadTimeAfter(std::min<uint32_t>(took > kLongestLoadDelay ? kLongestLoadDelay : 2 * took, kLongestLoadDelay));
}

// Loads at most one item per call: the selected cell first, then the one under the pointer, then
// the first placeholder in order. LoadItem sets the time of the next load, which keeps the chain
// going. When no placeholder is left, nothing sets it and the chain ends.
void CImageBrowser::LoadNextItem()
{
    auto isPlaceholder = [this](unsigned int i) { return i < m_Items.GetCount() && m_Items[i]->m_bNotLoaded; };
    if (isPlaceholder(m_Selection)) {
        LoadItem(m_Selection);
        return;
    }
    if (isPlaceholder(m_HoveredCell)) {
        LoadItem(m_HoveredCell);
        return;
    }
    for (uint32_t i = 0; i < m_Items.GetCount(); ++i)
        if (m_Items[i]->m_bNotLoaded) {
            LoadItem(i);
            return;
        }
}

void CImageBrowser::ForceLoadAllNow()
{
    // Runs to the end without returning to the message loop; LoadItem skips the cells that are
    // loaded already.
    for (uint32_t i = 0; i < m_Items.GetCount(); ++i)
        LoadItem(i);
}

void CImageBrowser::SetAutoLoad(bool on)
{
    m_bAutoLoad = on;
    // Switching off drops the pending load, while switching on has to start the chain anew, since
    // Update may have used up the time meanwhile.
    if (!on)
        m_NextLoadTime = 0;
    else
        MakeLoadDueIfNeeded();
}

void CImageBrowser::MakeLoadDueIfNeeded()
{
    // A load that is already pending keeps its time, so this does not cut its wait short.
    if (m_bAutoLoad && !m_NextLoadTime && SomeItemsNotLoaded())
        m_NextLoadTime = LoadTimeAfter(0);
}

void CImageBrowser::Update(float dt)
{
    // The signed difference keeps the test right when the tick counter wraps. Due at 0xFFFFFFF0
    // and read at 0x10, the difference is 32, so the load is due; due at 0x10 and read at
    // 0xFFFFFFE0, it is -48, so it is not.
    if (m_NextLoadTime && int32_t(GetSystemTickCount() - m_NextLoadTime) >= 0) {
        // Cleared before loading, because LoadItem stores the next time in the same field.
        m_NextLoadTime = 0;
        if (m_bAutoLoad)
            LoadNextItem();
    }
    for (uint32_t i = 0; i < m_Items.GetCount(); ++i)
        if (m_Items[i]->m_pBridge)
            m_Items[i]->m_pBridge->Update(dt);
    CJWindow::Update(dt);
}

// ---- Layout and drawing ----

void CImageBrowser::CalculateLayout()
{
    if (!m_bLayoutDirty)
        return;
    // Cells flow from left to right and wrap. With a spacing of 4 and a client width of 300,
    // available is 296: cells 84 wide start at 4, 88 and 172, and a fourth at 256 would end at
    // 340, so it opens the next row.
    const int s = std::max(0, GetSpacingX());
    const int available = GetClientWidth() - s;
    int x = s;
    int y = s;
    int rowHeight = 0;
    int widest = 0;
    uint32_t rowStart = 0;
    const uint32_t count = m_Items.GetCount();
    // Every cell of a closed row is as tall as its tallest: pictures and names sit at the bottom.
    auto closeRow = [&](uint32_t end) {
        // In a row with cells 60 and 48 high, the second gets m_RowExtra = 12 and its rectangle
        // grows by as much. Draw moves the picture down by that amount.
        for (uint32_t i = rowStart; i < end; ++i) {
            CImageBrowserItem* cell = m_Items[i];
            cell->m_RowExtra = unsigned(rowHeight) - cell->m_Height;
            cell->m_Rect.bottom += int(cell->m_RowExtra);
        }
    };
    for (uint32_t i = 0; i < count; ++i) {
        CImageBrowserItem* cell = m_Items[i];
        const int width = int(cell->m_Width);
        // The first cell of a row is placed even if it is wider than the window; without that test
        // an oversized cell would keep closing empty rows.
        if (i != rowStart && x + width > available) {
            closeRow(i);
            y += rowHeight;
            x = s;
            rowHeight = 0;
            rowStart = i;
        }
        cell->m_Rect = CRect(x, y, x + width, y + int(cell->m_Height));
        cell->m_RowExtra = 0;
        x += width;
        rowHeight = std::max(rowHeight, int(cell->m_Height));
        widest = std::max(widest, cell->m_Rect.right);
    }
    // The loop closes a row only when a further cell overflows it, so the last row is closed here.
    closeRow(count);
    // Tells SetPos that the size change comes from this layout. The sizes are set only when they
    // differ, which spares needless window updates.
    m_bSettingVirtualSize = true;
    if (GetVirtualHeight() != y + rowHeight + s)
        SetVirtualHeight(y + rowHeight + s);
    if (GetVirtualWidth() != widest)
        SetVirtualWidth(widest);
    m_bSettingVirtualSize = false;
    m_bLayoutDirty = false;
}

unsigned int CImageBrowser::GetItemAtScreenPoint(const CPoint* point)
{
    if (!point)
        return kNoCell;
    // A cell that was just loaded may have changed its size, so the places are brought up to date
    // before the test. The rectangles are in the scrolled content's coordinates, as is the
    // converted point.
    CalculateLayout();
    CPoint local;
    ScreenToLocal(point, &local);
    for (uint32_t i = 0; i < m_Items.GetCount(); ++i)
        if (m_Items[i]->m_Rect.PtInRect(local.x, local.y))
            return i;
    return kNoCell;
}

void CImageBrowser::Draw(COffsetClippedProxyFrame* frame)
{
    const CPoint scroll = GetScrollOffset();
    // The frame draws in content coordinates, so the scroll offset is added to keep the sunken
    // border at the window's edge while the cells move.
    const CRect visible(scroll.x, scroll.y, scroll.x + GetClientWidth(), scroll.y + GetClientHeight());
    Box3DShade(m_pFont, frame, &visible, m_HighlightColor, m_ShadowColor, eShadeSunken, eEdgeAll, eShadeNormal);
    const COffsetClipState saved(frame);
    CRect inset;
    CRect current;
    frame->GetClippingRect(&current);
    CRect clip;
    // The clip is set 2 pixels in, so that cells scrolled half out of view do not paint over the
    // border. It is also cut with the clip already in force.
    if (DeflateClipRect(2, 2, &inset, frame) && clip.IntersectRect(&inset, &current)) {
        frame->SetClippingRect(&clip);
        CalculateLayout();
        CPoint pointer;
        CMouse::Instance().Read(&pointer);
        CPoint local;
        ScreenToLocal(&pointer, &local);
        // No hover effect while the left button alone is held, as in a drag.
        const bool hoverShows = IsEnabled() && CMouse::Instance().ReadButtons() != 1u;
        const int unit = GetUnit();
        // Found anew on each draw of the cells. LoadNextItem uses it later to load the cell under
        // the pointer early.
        m_HoveredCell = kNoCell;
        for (uint32_t i = 0; i < m_Items.GetCount(); ++i) {
            CImageBrowserItem* cell = m_Items[i];
            const CRect& place = cell->m_Rect;
            // Cells wholly outside the clip are skipped. They can be neither seen nor hovered.
            if (place.bottom <= clip.top || place.top >= clip.bottom || place.right <= clip.left ||
                place.left >= clip.right)
                continue;
            const CRect inner(place.left + unit, place.top + unit, place.right - unit, place.bottom - unit);
            if (i == m_Selection)
                frame->FillBox(&inner, SelectionColor());
            // The second test matters for a cell that is partly scrolled out: its rectangle may
            // hold the pointer although that spot is not shown.
            if (hoverShows && place.PtInRect(local.x, local.y) && clip.PtInRect(local.x, local.y)) {
                Box3DShade(m_pFont, frame, &place, m_HighlightColor, m_ShadowColor, eShadeSunken, eEdgeAll,
                           eShadeNormal);
                Box3DShade(m_pFont, frame, &inner, m_HighlightColor, m_ShadowColor, eShadeRaised, eEdgeAll,
                           eShadeNormal);
                m_HoveredCell = i;
            }
            // Adds the picture's origin within the cell and the row's spare height, so pictures in
            // one row stand just above their names.
            CPoint at(place.left + cell->m_OffsetX, place.top + cell->m_OffsetY + int(cell->m_RowExtra));
            if (cell->m_pBridge)
                cell->m_pBridge->Draw(frame, &at);
            if (!m_pNameFont || cell->m_Name.IsEmpty())
                continue;
            if (cell->m_Width < kOneLineNameWidth) {
                // Counted up from the bottom edge: two lines of a font 12 high start 25 pixels
                // above it.
                const int nameTop = place.bottom - m_pNameFont->GetHeight() * int(cell->m_NameLines) - 1;
                m_pNameFont->PrintWrap(frame, place.left + int(cell->m_Width) / 2, nameTop, cell->m_Name, cell->m_Width,
                                       0, eJustifyCenter);
            } else {
                m_pNameFont->Print(frame, place.left, place.bottom - m_pNameFont->GetHeight() - 2, cell->m_Name,
                                   eJustifyLeft);
            }
        }
    }
    // The clip must be back to what it was before the dragged picture and the base class draw.
    saved.Restore();
    DrawDrag(frame);
    CJWindow::Draw(frame);
}

void CImageBrowser::DrawDrag(COffsetClippedProxyFrame* frame)
{
    // The dragged cell is the selected one, because MouseDragged selects the cell on the press.
    if (m_Selection >= m_Items.GetCount() || !(m_DragButtons & 1u) || !frame || !frame->GetTarget())
        return;
    // Squared lengths spare a root: a movement of (3, 2) gives 13 and draws nothing, one of (4, 0)
    // gives 16 and draws.
    if (m_DragMovementX * m_DragMovementX + m_DragMovementY * m_DragMovementY < kDragThresholdSquared)
        return;
    CImageBrowserItem* cell = m_Items[m_Selection];
    if (!cell->m_pBridge)
        return;
    // Over everything, on the frame the screen is drawn into.
    COpacityProxyFrame faded(frame->GetTarget(), kDragOpacity);
    // Start, movement and grab offset are screen coordinates, so the picture keeps its distance
    // from the pointer and can be drawn outside the browser's window.
    CPoint at(m_DragStart.x + m_DragMovementX + m_GrabOffsetX, m_DragStart.y + m_DragMovementY + m_GrabOffsetY);
    cell->m_pBridge->Draw(&faded, &at);
}

// ---- Selection and input ----

unsigned long CImageBrowser::GetSelectedNode() const
{
    // An index that names no cell, kNoCell among them, gives kNoBrowserNode, which callers test
    // for.
    return m_Selection < m_Items.GetCount() ? m_Items[m_Selection]->m_Node : kNoBrowserNode;
}

CJString CImageBrowser::GetSelectionName()
{
    const unsigned long node = GetSelectedNode();
    if (node == kNoBrowserNode || !m_pTree)
        return CJString();
    return m_pTree->GetNodeText(ToTreeNode(node));
}

void CImageBrowser::SetCurSel(unsigned long node)
{
    unsigned int index = kNoCell;
    if (node != kNoBrowserNode)
        for (uint32_t i = 0; i < m_Items.GetCount(); ++i)
            if (m_Items[i]->m_Node == node && !m_Items[i]->m_bFixed) {
                index = i;
                break;
            }
    SelectItemByListPosition(index);
}

void CImageBrowser::SelectItemByListPosition(unsigned int index)
{
    // Apart from the reset in RemoveAll, the selection changes only here. An index out of range
    // clears it. A selected placeholder is loaded at once, without waiting for the timer or for
    // auto load, and the parent is notified last, even when the selection is the same as before.
    m_Selection = index < m_Items.GetCount() ? index : kNoCell;
    BringSelectedItemIntoView();
    if (m_Selection != kNoCell && m_Items[m_Selection]->m_bNotLoaded)
        LoadItem(m_Selection);
    NotifyParent(eNotifyValueChanged);
}

void CImageBrowser::BringSelectedItemIntoView()
{
    if (m_Selection >= m_Items.GetCount())
        return;
    CalculateLayout();
    const CRect& place = m_Items[m_Selection]->m_Rect;
    const CPoint scroll = GetScrollOffset();
    int y = scroll.y;
    // The bottom is tested first and the top last, so a cell taller than the window ends up
    // showing its top. With a client height of 200 and no scroll, a cell from 180 to 260 scrolls
    // the grid to 60.
    if (place.bottom > y + GetClientHeight())
        y = place.bottom - GetClientHeight();
    if (place.top < y)
        y = place.top;
    if (y != scroll.y)
        SetScrollOffset(scroll.x, y);
}

bool CImageBrowser::MouseDown(CMouseButtonNumber button, CPoint* point)
{
    // Read before the base class call, which may start a drag and change m_DragButtons. Comparing
    // before and after shows whether this press began one.
    const bool wasDragging = (m_DragButtons & 1u) != 0;
    CJWindow::MouseDown(button, point);
    // A press on a scroll bar is the bar's; a press that started a drag has selected already.
    for (CJWindow* child = GetFirstChild(); child; child = child->GetNext())
        if (child->IsVisible() && child->GetVisibleRect().PtInRect(point->x, point->y))
            return true;
    if (button == eLeftButton && !wasDragging && (m_DragButtons & 1u))
        return true;
    // The right button selects as well, so the menu opened next applies to the cell under the
    // pointer.
    if (button == eLeftButton || button == eRightButton)
        SelectItemByListPosition(GetItemAtScreenPoint(point));
    if (button == eRightButton)
        ShowContextMenu();
    return true;
}

bool CImageBrowser::MouseDoubleClick(CMouseButtonNumber button, const CPoint* point, bool* handled)
{
    if (CJWindow::MouseDoubleClick(button, point, handled))
        return true;
    // Relies on the press before it having set the selection; on empty space that cleared it, and
    // the click is not handled.
    if (button != eLeftButton || m_Selection == kNoCell)
        return false;
    NotifyParent(eNotifyActivated);
    return true;
}

bool CImageBrowser::MouseDragged(CPoint* point, CPoint* delta, unsigned int buttons, CSequence** cursor)
{
    if (!m_bDragEnabled || !(buttons & 1u))
        return CJWindow::MouseDragged(point, delta, buttons, cursor);
    CJWindow::MouseDragged(point, delta, buttons, cursor);
    // As long as the left bit is missing this is the press itself; the later calls only add up the
    // movement.
    if (!(m_DragButtons & 1u)) {
        // The press: the drag takes the cell under the pointer, unless it is a folder.
        m_DragMovementX = 0;
        m_DragMovementY = 0;
        const unsigned int cell = GetItemAtScreenPoint(point);
        SelectItemByListPosition(cell);
        if (cell >= m_Items.GetCount() || m_Items[cell]->m_bFixed)
            return false;
        const CImageBrowserItem* item = m_Items[cell];
        const CPoint scroll = GetScrollOffset();
        // The distance from the pointer to the picture's origin on the screen. With the window at
        // 100, the cell at 88, an offset of 26, no scroll and the pointer at 150, it is 64.
        m_GrabOffsetX = m_ScreenRect.left + item->m_Rect.left + item->m_OffsetX - scroll.x - point->x;
        m_GrabOffsetY =
            m_ScreenRect.top + item->m_Rect.top + item->m_OffsetY + int(item->m_RowExtra) - scroll.y - point->y;
        return true;
    }
    m_DragMovementX += delta->x;
    m_DragMovementY += delta->y;
    return true;
}

void CImageBrowser::MouseDoneDragging(CPoint* point, unsigned int buttons)
{
    if (!m_bDragEnabled || !(buttons & 1u) || !point)
        return;
    CJWindow* frameWindow = GetParent();
    // A release inside the browser's own frame window is not a drop.
    if (frameWindow && frameWindow->GetVisibleRect().PtInRect(point->x, point->y))
        return;
    if (m_DragMovementX * m_DragMovementX + m_DragMovementY * m_DragMovementY < kDragThresholdSquared)
        return;
    // Carries the screen position of the picture's origin, not of the pointer. The message lives
    // on the stack, so a receiver must copy what it wants to keep.
    CBrowserItemDroppedMessage message(frameWindow, m_DragStart.x + m_DragMovementX + m_GrabOffsetX,
                                       m_DragStart.y + m_DragMovementY + m_GrabOffsetY);
    if (CJWindow* root = GetRootParent())
        root->HandleMouseMessage(point, &message);
}

bool CImageBrowser::ShortcutKeyDown(unsigned int character)
{
    if (CJWindow::ShortcutKeyDown(character))
        return true;
    if (character == kCharContextMenu) {
        ShowContextMenu();
        return true;
    }
    const uint32_t count = m_Items.GetCount();
    // With no cells the keys are left to others, and count - 1 below cannot wrap round.
    if (count == 0)
        return false;
    const bool back = character == kCharUp || character == kCharLeft;
    const bool forward = character == kCharDown || character == kCharRight;
    if (m_Selection == kNoCell) {
        if (back)
            SelectItemByListPosition(0);
        else if (forward)
            SelectItemByListPosition(count - 1);
        return back || forward;
    }
    // The arrows step by one cell in list order, up and down included, not by a row. At either end
    // the key is still taken but the selection stays.
    if (back) {
        if (m_Selection > 0)
            SelectItemByListPosition(m_Selection - 1);
        return true;
    }
    if (forward) {
        if (m_Selection + 1 < count)
            SelectItemByListPosition(m_Selection + 1);
        return true;
    }
    // Reached only with a selection, because the branch for none has returned above.
    if (character == kCharEnter) {
        NotifyParent(eNotifyActivated);
        return true;
    }
    return false;
}

// ---- Context menu and its commands ----

void CImageBrowser::ShowContextMenu()
{
    CJWindow* root = GetRootParent();
    if (!root)
        return;
    CJPullDownMenu* menu = new CJPullDownMenu(root);
    const bool selected = m_Selection != kNoCell;
    // Sends the same notice as a double click, so both end in the parent's OpenSelectedCell.
    CJTextMenuItem* open =
        new CJTextMenuItem(menu, "Open", new CParentNotifyCommand(GetParent(), this, eNotifyActivated), 0);
    open->SetEnabled(selected);
    menu->AddItem(open);
    if (IsFeatureAccessible("Brows Asset Dependencies")) {
        CJTextMenuItem* dependencies = new CJTextMenuItem(
            menu, "Brows Asset Dependencies",
            new CObjectFunctionCommand<CImageBrowser>(this, &CImageBrowser::DoBrowsAssetDependencies), 0);
        dependencies->SetEnabled(selected);
        menu->AddItem(dependencies);
    }
    // The options are null when there is no list to create in, and the entry is then left out.
    if (m_pNewFileOptions && IsFeatureAccessible("Create New Asset")) {
        CJString title("Create new ");
        title += m_pNewFileOptions->m_TypeName;
        menu->AddItem(
            new CJTextMenuItem(menu, title.GetCharPtr(),
                               new CObjectFunctionCommand<CImageBrowser>(this, &CImageBrowser::DoOpenNewDialog), 0));
    }
    root->OpenWindow(menu, eWinPosAtPointer);
}

void CImageBrowser::DoBrowsAssetDependencies()
{
    const unsigned long node = GetSelectedNode();
    // A folder's node or kNoBrowserNode fails the range check, so only a real item goes on. The
    // list must be a file array before the cast below.
    if (!m_pDataSource || !m_pDataSource->IsAnObjectFileArray() || node >= m_pDataSource->GetNumItems())
        return;
    auto* list = static_cast<CObjectFileArray*>(m_pDataSource);
    // A list that is not in the registry has no dependencies to show here.
    if (CFileListList::Instance()->GetListIndex(list) == CVirtualArray::NotFound)
        return;
    CJWindow* frameWindow = GetParent();
    // Opens beside the browser's frame window, in that window's parent, or in the root when there
    // is none.
    OpenAssetDependencyBrowser(frameWindow && frameWindow->GetParent() ? frameWindow->GetParent() : GetRootParent(),
                               list, unsigned(node));
}

void CImageBrowser::DoOpenNewDialog()
{
    CJWindow* root = GetRootParent();
    if (!m_pNewFileOptions || !root)
        return;
    // Location and title are filled in before the dialog is made from them. Its save command comes
    // back to DoCreateNewFromOptions, which reads the same options object.
    m_pNewFileOptions->m_Location = m_FolderText;
    m_pNewFileOptions->m_Title = "Create new ";
    m_pNewFileOptions->m_Title += m_pNewFileOptions->m_TypeName;
    m_pNewFileOptions->SetSaveCommand(
        new CObjectFunctionCommand<CImageBrowser>(this, &CImageBrowser::DoCreateNewFromOptions));
    if (CJWindow* dialog = m_pNewFileOptions->CreateNewFileDialog(root)) {
        root->AddChildAsFirst(dialog, eWinPosCentred, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
        dialog->SetModalFlag(true);
        root->ActivateChild(dialog);
    }
}

void CImageBrowser::DoCreateNewFromOptions()
{
    if (!m_pDataSource || !m_pNewFileOptions)
        return;
    const unsigned int index = m_pDataSource->AddUsingNewFileOptions(m_pNewFileOptions);
    // An index past the end means that nothing was added, so the grid stays as it is.
    if (index >= m_pDataSource->GetNumItems())
        return;
    if (auto* frameWindow = dynamic_cast<CImageBrowserFrameWindow*>(GetParent()))
        frameWindow->RefreshDataSourceAndSetCurSel(index);
}

// ---- Split bar ----

CSplitBarVertical::CSplitBarVertical(const CJWindow* parent) : CJWindow(parent, "Split Bar")
{
    SetSize(kSplitBarWidth, kSplitBarWidth);
}

CSplitBarVertical::~CSplitBarVertical() = default;

bool CSplitBarVertical::MouseDragged(CPoint*, CPoint* delta, unsigned int buttons, CSequence** cursor)
{
    if (!(buttons & 1u))
        return false;
    if (cursor)
        *cursor = GetStandardCursor(eCursorMovingX);
    // The upper bound is raised to at least the lower one, because std::clamp needs them in order.
    // In a window so narrow that the range runs from 60 to 40, the bar stays at 60.
    const int left = std::clamp(m_Rect.left + delta->x, m_Smallest, std::max(m_Smallest, m_Greatest));
    // The parent is told only of a real movement; it then saves the position and lays out again.
    if (left != m_Rect.left) {
        SetXPos(left);
        NotifyParent(eNotifyValueChanged);
    }
    return true;
}

CSequence* CSplitBarVertical::GetMouseCursor(const CPoint*) { return GetStandardCursor(eCursorCanMoveX); }

// ---- Frame window ----

CImageBrowserFrameWindow::CImageBrowserFrameWindow(CJWindow* parent, const CJString& title, CBrowsScope scope,
                                                   const char* selectButtonTitle, CCommand* selectCommand,
                                                   CObjectFileArray* list)
    : CJFrameWindow(parent, title), m_pSelectCommand(selectCommand), m_Scope(scope)
{
    AddCloseButton();
    AddTransparentToggleButton();
    AddResizeControl();
    SetSize(600, 400);
    SetXYPos(20, 20);

    CFileListList* registry = CFileListList::Instance();
    m_pFolderList = new CJListBox(this, static_cast<CVirtualTree*>(nullptr), nullptr, 999999, CJListBox::eDoNotSort);
    // A given list is shown by its registry entry, and without one the first entry serves. In the
    // scope of all lists the name saved in the settings, if still known, takes precedence.
    CFileListListItem* shown = list ? registry->GetListInfo(list) : nullptr;
    if (!list && registry->GetNumItems() > 0)
        shown = registry->GetListInfoByIndex(0);
    if (scope == eBrowsAllLists) {
        m_pListChooser = new CJPopUpMenu(this, registry, 30, nullptr);
        AddChild(m_pListChooser, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, eWinStyleNoGrowParent);
        AddChild(m_pFolderList, eWinPosBelowPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, eWinStyleNoGrowParent);
        m_Top = m_pListChooser->GetPos().top;
        m_Left = m_pListChooser->GetPos().left;
        CJString selected(registry->GetNumItems() > 0 ? registry->GetString(0) : "");
        if (INIFileName.ContainsSomething())
            ReadValueStringFromIniFile(INIFileName.GetCharPtr(), Section(), "Selected List", eINILocationUserData,
                                       selected);
        const unsigned int index = registry->Find(selected);
        if (index < registry->GetNumItems()) {
            // No notice here: ParentNotify would try to show the list in a browser that is not
            // built yet.
            m_pListChooser->SetCurSel(index, eDoNotNotifyParent);
            shown = registry->GetListInfoByIndex(index);
        } else if (shown) {
            m_pListChooser->SetCurSel(registry->GetListIndex(shown->m_pList), eDoNotNotifyParent);
        }
    } else {
        AddChild(m_pFolderList, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, eWinStyleNoGrowParent);
        m_Top = m_pFolderList->GetPos().top;
        m_Left = m_pFolderList->GetPos().left;
    }

    // The places given to the controls here are provisional; FixControlLayout sets the final ones,
    // and puts these two in the title bar.
    m_pAutoLoadBox = new CJCheckBox(this, "Auto Load", nullptr);
    AddChild(m_pAutoLoadBox, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, eWinStyleNoGrowParent);
    m_pLoadNowButton = new CJButton(this, "Load Now", nullptr);
    AddChild(m_pLoadNowButton, eWinPosRightOfPrevious, nullptr, kDefaultSpacing, kDefaultSpacing,
             eWinStyleNoGrowParent);

    m_pSplitBar = new CSplitBarVertical(this);
    AddChild(m_pSplitBar, eWinPosRightOf, m_pListChooser ? static_cast<CJWindow*>(m_pListChooser) : m_pFolderList,
             kDefaultSpacing, kDefaultSpacing, eWinStyleNoGrowParent);
    m_pPopupTreeButton = new CJButton(this, CJString(int(kDockedTreeMark), 1), nullptr);
    m_pPopupTreeButton->SetWidth(kSplitBarWidth);
    AddChild(m_pPopupTreeButton, eWinPosRightOf, m_pFolderList, kDefaultSpacing, kDefaultSpacing,
             eWinStyleNoGrowParent);
    m_pBrowser = new CImageBrowser(this);
    m_pBrowser->SetAutoScrollBarsEnabled(true);
    m_pBrowser->SetVirtualHeight(2001);
    AddChild(m_pBrowser, eWinPosRightOfPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, eWinStyleNoGrowParent);

    if (selectButtonTitle) {
        m_pSelectionName = new CJStatic(this, "");
        AddChild(m_pSelectionName, eWinPosBelow, m_pBrowser, kDefaultSpacing, kDefaultSpacing, eWinStyleNoGrowParent);
        m_pSelectButton = new CJButton(this, selectButtonTitle, nullptr);
        m_pSelectButton->SetEnabled(false);
        AddChild(m_pSelectButton, eWinPosRightOfPrevious, nullptr, kDefaultSpacing, kDefaultSpacing,
                 eWinStyleNoGrowParent);
    }

    // The window's size must be restored before the split bar is placed, because the bar's range
    // depends on the width. SetPos does no layout until m_bReady is set.
    LoadPosition(nullptr, true);
    int splitBarPos = kDefaultSplitBarPos;
    bool autoLoad = true;
    if (INIFileName.ContainsSomething()) {
        const char* file = INIFileName.GetCharPtr();
        splitBarPos = ReadINIInt(file, Section(), "Split Bar Pos", kDefaultSplitBarPos);
        m_bPopupTree = ReadINIBool(file, Section(), "Popup Tree", false);
        autoLoad = ReadINIBool(file, Section(), "Auto Load", true);
    }
    // The settings file is the user's to edit: the bar stays inside the window.
    m_pSplitBar->SetRange(kSplitBarMargin, GetWidth() - kSplitBarMargin - kSplitBarWidth);
    m_pSplitBar->SetXPos(std::clamp(splitBarPos, m_pSplitBar->GetSmallest(),
                                    std::max(m_pSplitBar->GetSmallest(), m_pSplitBar->GetGreatest())));
    m_pPopupTreeButton->SetTitleFromSingleChar(m_bPopupTree ? kPopupTreeMark : kDockedTreeMark);
    m_bReady = true;
    m_pAutoLoadBox->SetValue(autoLoad ? 1u : 0u);
    m_pBrowser->SetAutoLoad(autoLoad);

    FixControlLayout();
    // A list without a registry entry is still shown, but with no factory of its own, so its cells
    // get no pictures from one.
    if (shown && shown->m_pList)
        SetDataSource(shown->m_pList->GetVirtualTree(), shown->m_pImageBrowserBridgeFactory);
    else if (list)
        SetDataSource(list->GetVirtualTree(), nullptr);
    ActivateChild(m_pBrowser);
}

CImageBrowserFrameWindow::~CImageBrowserFrameWindow()
{
    delete m_pSelectCommand;
    // The folder list goes with the window's children, after the tree it shows: it must not
    // reach the tree any more.
    if (m_pFolderList)
        m_pFolderList->SetDataSource(static_cast<CVirtualTree*>(nullptr), nullptr, false);
    delete m_pPrunedTree;
}

void CImageBrowserFrameWindow::SetDataSource(CVirtualTree* tree, CImageBrowserBridgeFactory factory)
{
    if (!factory)
        factory = &NoImageBrowserBridgeFactory;
    m_pTree = tree;
    m_pBridgeFactory = factory;
    // The folder list must let go of the old pruned tree before that is deleted, so the deletion
    // waits until the new tree is in place.
    CPrunedTree* old = m_pPrunedTree;
    m_pPrunedTree = tree ? new CPrunedTree(tree) : nullptr;
    m_pFolderList->SetDataSource(m_pPrunedTree, nullptr, true);
    delete old;
    m_pBrowser->SetBridgeFactory(factory);
    m_pBrowser->SetDataSource(tree);
    // The notice runs FolderSelectionChanged, which fills the grid. Tree, factory and browser must
    // therefore be set up before this line.
    if (tree)
        m_pFolderList->SetCurSel(FromTreeNode(tree->GetRootNode()), eNotifyParent);
}

void CImageBrowserFrameWindow::RefreshDataSourceAndSetCurSel(unsigned long node)
{
    // A list that gained an item may have made its tree anew: ask the list for it again.
    CVirtualArray* list = m_pBrowser->GetDataSource();
    SetDataSource(list && list->GetVirtualTree() ? list->GetVirtualTree() : m_pTree, m_pBridgeFactory);
    SetCurSel(node);
}

void CImageBrowserFrameWindow::SetCurSel(unsigned long node)
{
    if (m_pTree && node != kNoBrowserNode) {
        // The grid holds the cells of the chosen folder only. Selecting the item's parent folder
        // first refills it through ParentNotify, and then the browser can find the item's cell.
        const unsigned long folder = FromTreeNode(m_pTree->GetParentNode(ToTreeNode(node)));
        m_pFolderList->ExpandToShowNode(folder);
        m_pFolderList->SetCurSel(folder, eNotifyParent);
    }
    m_pBrowser->SetCurSel(node);
}

unsigned long CImageBrowserFrameWindow::GetCurSel() const { return m_pBrowser->GetSelectedNode(); }

void CImageBrowserFrameWindow::FolderSelectionChanged()
{
    // With Ctrl held the new folder's cells are added to those already shown.
    if (!CtrlHeld())
        m_pBrowser->RemoveAll();
    const unsigned long selected = m_pFolderList->GetCurSel();
    if (selected == CJListBox::kNone || !m_pTree)
        return;
    void* folder = ToTreeNode(selected);
    // With Alt held the grid gets all items below the folder, through every level, and no folder
    // cells to step through.
    if (AltHeld()) {
        m_pBrowser->AddAllItemsInTreeNode(m_pBridgeFactory, m_pTree, folder, true);
    } else {
        m_pBrowser->AddAllFoldersInTreeNode(m_pTree, folder);
        m_pBrowser->AddAllItemsInTreeNode(m_pBridgeFactory, m_pTree, folder, false);
    }
}

void CImageBrowserFrameWindow::ShowListAt(unsigned int registryIndex)
{
    CFileListListItem* entry = CFileListList::Instance()->GetListInfoByIndex(registryIndex);
    if (entry && entry->m_pList)
        SetDataSource(entry->m_pList->GetVirtualTree(), entry->m_pImageBrowserBridgeFactory);
}

void CImageBrowserFrameWindow::OpenSelectedCell()
{
    const unsigned long node = GetCurSel();
    if (node == kNoBrowserNode || !m_pTree)
        return;
    void* treeNode = ToTreeNode(node);
    // A folder cell is entered rather than opened: selecting it in the folder list refills the
    // grid. The return keeps the select command from running on a folder.
    if (m_pTree->GetNumChildren(treeNode) > 0) {
        m_pFolderList->ExpandToShowNode(node);
        m_pFolderList->SetCurSel(node, eNotifyParent);
        return;
    }
    if (m_pSelectCommand) {
        // Runs before Close, because the command reads the choice from this window and belongs to
        // it.
        m_pSelectCommand->Execute();
        Close();
        return;
    }
    CVirtualArray* list = m_pTree->GetVirtualArray();
    // Without a select command the item opens in the property window; GetCObject may give null,
    // and then nothing opens.
    if (list && list->ContainsCObjects() && node < list->GetNumItems())
        if (CObject* object = list->GetCObject(unsigned(node)))
            CObjectEditor::SelectObject(object, object, nullptr);
}

bool CImageBrowserFrameWindow::ParentNotify(CJWindow* sender, CNotifyMessage code)
{
    // Controls that this window does not have are null members. Sending a null sender away here
    // keeps it from matching one of them below.
    if (!sender)
        return CJFrameWindow::ParentNotify(sender, code);
    const char* file = INIFileName.ContainsSomething() ? INIFileName.GetCharPtr() : nullptr;
    if (code == eNotifyValueChanged) {
        if (sender == m_pFolderList) {
            FolderSelectionChanged();
            return true;
        }
        if (sender == m_pSplitBar) {
            if (file)
                WriteINIInt(file, Section(), "Split Bar Pos", m_pSplitBar->GetPos().left);
            FixControlLayout();
            return true;
        }
        if (sender == m_pBrowser) {
            if (m_pSelectionName)
                m_pSelectionName->SetTitleWithoutResizing(FilePart(m_pBrowser->GetSelectionName()));
            if (m_pSelectButton) {
                const unsigned long node = GetCurSel();
                // The button works for items only. A folder can be entered by a double click but
                // not chosen.
                m_pSelectButton->SetEnabled(node != kNoBrowserNode && m_pTree &&
                                            m_pTree->GetNumChildren(ToTreeNode(node)) == 0);
            }
            return true;
        }
        if (sender == m_pListChooser) {
            const unsigned long chosen = m_pListChooser->GetCurSel();
            if (chosen != CJListBox::kNone) {
                ShowListAt(unsigned(chosen));
                if (file)
                    WriteINIString(file, Section(), "Selected List", m_pListChooser->GetCurSelString().GetCharPtr());
            }
            return true;
        }
    } else if (code == eNotifyActivated) {
        if (sender == m_pPopupTreeButton) {
            m_bPopupTree = !m_bPopupTree;
            if (file)
                WriteINIBool(file, Section(), "Popup Tree", m_bPopupTree);
            m_pPopupTreeButton->SetTitleFromSingleChar(m_bPopupTree ? kPopupTreeMark : kDockedTreeMark);
            FixControlLayout();
            return true;
        }
        if (sender == m_pAutoLoadBox) {
            const bool on = m_pAutoLoadBox->GetValue() != 0;
            if (file)
                WriteINIBool(file, Section(), "Auto Load", on);
            m_pBrowser->SetAutoLoad(on);
            return true;
        }
        if (sender == m_pLoadNowButton) {
            m_pBrowser->ForceLoadAllNow();
            return true;
        }
        if (sender == m_pSelectButton || sender == m_pBrowser) {
            OpenSelectedCell();
            return true;
        }
    }
    return CJFrameWindow::ParentNotify(sender, code);
}

void CImageBrowserFrameWindow::FixControlLayout()
{
    const int s = std::max(0, GetSpacingX());
    const int v = std::max(0, GetSpacingY());
    const int right = GetWidth() - s;
    const int bottom = GetHeight() - s;
    const int buttonHeight = m_pPopupTreeButton->GetHeight();
    const int nameLine = m_pSelectionName ? m_pSelectionName->GetHeight() + v : 0;
    // The range follows the window's width, so it is renewed before the bar's position is clamped
    // to it.
    m_pSplitBar->SetRange(kSplitBarMargin, GetWidth() - kSplitBarMargin - kSplitBarWidth);
    // A window made narrower keeps the bar inside too.
    const int split = std::clamp(m_pSplitBar->GetPos().left, m_pSplitBar->GetSmallest(),
                                 std::max(m_pSplitBar->GetSmallest(), m_pSplitBar->GetGreatest()));
    CRect browser;
    // Docked, with a width of 600, a spacing of 4 and the bar at 200: the chooser and the folder
    // list end at 200, the bar and its button take 200 to 208, and the browser runs from 208 to
    // 596.
    if (!m_bPopupTree) {
        int columnTop = m_Top;
        if (m_pListChooser) {
            m_pListChooser->SetPosAndSize(m_Left, m_Top, std::max(1, split - m_Left), m_pListChooser->GetHeight());
            columnTop = m_pListChooser->GetPos().bottom + v;
        }
        m_pFolderList->SetPosAndSize(m_Left, columnTop, std::max(1, split - m_Left), std::max(1, bottom - columnTop));
        m_pPopupTreeButton->SetPosAndSize(split, m_Top, kSplitBarWidth, buttonHeight);
        m_pSplitBar->ShowWindow(1, eLeaveFocus);
        m_pSplitBar->SetPosAndSize(split, m_Top + buttonHeight, kSplitBarWidth,
                                   std::max(1, bottom - m_Top - buttonHeight));
        browser = CRect(split + kSplitBarWidth, m_Top, right, bottom - nameLine);
    } else {
        const int lineLeft = m_pListChooser ? m_pListChooser->GetPos().right + s : m_Left;
        if (m_pListChooser)
            m_pListChooser->SetPosAndSize(m_Left, m_Top, std::max(1, split - m_Left), m_pListChooser->GetHeight());
        m_pFolderList->SetPosAndSize(lineLeft, m_Top, std::max(1, split - m_Left), buttonHeight);
        m_pPopupTreeButton->SetPosAndSize(m_pFolderList->GetPos().right, m_Top, buttonHeight, buttonHeight);
        m_pSplitBar->ShowWindow(0, eLeaveFocus);
        browser = CRect(m_Left, m_Top + buttonHeight + v, right, bottom - nameLine);
    }
    // Keeps at least one pixel each way, so a very small window does not give the browser a
    // reversed rectangle.
    browser.right = std::max(browser.left + 1, browser.right);
    browser.bottom = std::max(browser.top + 1, browser.bottom);
    m_pBrowser->SetPos(&browser);
    // The constructor makes both or neither, depending on whether it got a title for the button.
    if (m_pSelectionName && m_pSelectButton) {
        const int buttonWidth = m_pSelectButton->GetWidth();
        m_pSelectionName->SetPosAndSize(browser.left, browser.bottom + v,
                                        std::max(1, browser.GetWidth() - buttonWidth - s),
                                        m_pSelectionName->GetHeight());
        m_pSelectButton->SetXYPos(browser.right - buttonWidth, browser.bottom + v);
    }
    // "Load Now" and "Auto Load" sit in the title bar, left of the transparency toggle.
    if (CJWindow* toggle = GetTransparencyToggle()) {
        const CRect& place = toggle->GetPos();
        m_pLoadNowButton->SetHeight(place.GetHeight());
        m_pLoadNowButton->SetXYPos(place.left - s - m_pLoadNowButton->GetWidth(), place.top);
        m_pAutoLoadBox->SetXYPos(m_pLoadNowButton->GetPos().left - s - m_pAutoLoadBox->GetWidth(), place.top);
    }
}

void CImageBrowserFrameWindow::SetPos(CRect* rect)
{
    CJFrameWindow::SetPos(rect);
    // The base class constructor and the loading of the saved position can set the size before all
    // children exist; the layout uses them without further tests.
    if (m_bReady)
        FixControlLayout();
}

void CImageBrowserFrameWindow::Update(float dt)
{
    // Asked on each update, because the browser sends no notice when its last placeholder is gone.
    m_pLoadNowButton->SetEnabled(m_pBrowser->SomeItemsNotLoaded());
    CJFrameWindow::Update(dt);
}

bool CImageBrowserFrameWindow::MouseWheelMoved(int delta, CPoint* point)
{
    // Over the grid the frame window does not take the wheel.
    if (point && m_pBrowser->GetVisibleRect().PtInRect(point->x, point->y))
        return false;
    return CJFrameWindow::MouseWheelMoved(delta, point);
}

bool CImageBrowserFrameWindow::KeyDown(unsigned int character)
{
    if (CJFrameWindow::KeyDown(character))
        return true;
    if (character == kCharBackspace) {
        const unsigned long folder = m_pFolderList->GetCurSel();
        // Goes up one folder and stops at the root. The key counts as handled even when there is
        // nowhere to go.
        if (m_pTree && folder != CJListBox::kNone && ToTreeNode(folder) != m_pTree->GetRootNode()) {
            const unsigned long parent = FromTreeNode(m_pTree->GetParentNode(ToTreeNode(folder)));
            m_pFolderList->ExpandToShowNode(parent);
            m_pFolderList->SetCurSel(parent, eNotifyParent);
        }
        return true;
    }
    if (character == kCharEscape) {
        Close();
        return true;
    }
    return false;
}

// ---- The list rows' browser and the hooks ----

namespace {

// "Select" in a row's browser hands the chosen item to the row.
class CRowBrowserSelectCommand : public CCommand {
public:
    // The browser's constructor needs the command and the command needs the browser, so the
    // command is made first and SetBrowser closes the circle. The browser window deletes the
    // command in its destructor, so the command does not outlive it.
    explicit CRowBrowserSelectCommand(CListPropertyEditor* row) : m_pRow(row) {}
    void SetBrowser(CImageBrowserFrameWindow* browser) { m_pBrowser = browser; }
    void Execute() override
    {
        const unsigned long node = m_pBrowser ? m_pBrowser->GetCurSel() : kNoBrowserNode;
        CVirtualArray* list = m_pRow->GetList();
        // Rejects the value for no selection as well as folders, whose nodes are no item indices.
        if (list && node < list->GetNumItems())
            m_pRow->BrowserSelectedAndDone(unsigned(node));
    }

private:
    CListPropertyEditor* m_pRow;
    CImageBrowserFrameWindow* m_pBrowser = nullptr;
};

}  // namespace

void OpenListPropertyBrowser(CListPropertyEditor* row)
{
    CVirtualArray* list = row ? row->GetList() : nullptr;
    CJWindow* page = row ? row->GetWindow() : nullptr;
    CJWindow* root = page ? page->GetRootParent() : nullptr;
    // The cast below is valid only for a file array, and the window needs a root to open in. A row
    // that lacks any of these opens nothing.
    if (!list || !list->IsAnObjectFileArray() || !root)
        return;
    CObjectFileArray* assets = static_cast<CObjectFileArray*>(list);
    const CFileListListItem* entry = CFileListList::Instance()->GetListInfo(assets);
    CJString title;
    // A list without a registry entry gives its own name to the title.
    title.Format("%s Browser", entry ? entry->m_ListName.GetCharPtr() : list->GetListName().GetCharPtr());
    CRowBrowserSelectCommand* command = new CRowBrowserSelectCommand(row);
    CImageBrowserFrameWindow* browser =
        new CImageBrowserFrameWindow(root, title, eBrowsOneList, "Select", command, assets);
    command->SetBrowser(browser);
    // The row's present value is selected before the window opens. A value past the end of the
    // list selects nothing, and the browser stays at the root folder.
    const unsigned int value = row->GetListProperty()->GetFieldValue(row->GetInstanceData());
    if (value < list->GetNumItems())
        browser->SetCurSel(value);
    root->OpenModalWindow(browser, eWinPosKeep);
}

void InstallImageBrowserHooks()
{
    // Called for its effect alone: the message type has its id from the start, before the first
    // drop.
    CBrowserItemDroppedMessage::GetMessageID();
    CListPropertyEditor::SetBrowserOpener(&OpenListPropertyBrowser);
    // The layouts' items are installed with the property rows (InstallPropertyEditorMakers).
    FontList.SetImageBrowserBridgeFactory(&FontToImageBrowserBridgeFactory);
}
