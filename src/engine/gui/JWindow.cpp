// The window object: construction, the child list and activation, showing, closing and
// deleting, titles and hot keys, colours, state, clipboard offers and the toolkit's statics.
#include "gui/JWindow.h"

#include <cctype>
#include <vector>

#include "blit/Blit.h"
#include "gui/ClassicTheme.h"
#include "gui/JScreenWindow.h"
#include "gui/JScrollBar.h"
#include "gui/SkinTheme.h"
#include "image/Frame.h"
#include "image/FrameList.h"
#include "image/Palette.h"
#include "image/SequenceList.h"

// Keeps a tree of windows joined by parent and sibling links, where the first child of a window is
// the one that receives activation. Construct gives a new window its font, theme, spacing and
// title, and AddChild or AddChildAsFirst later link and place it. Destroy deletes a window at
// once, or queues it while a dispatch scope is open, and the outermost scope empties that queue.
// The statics are shared by all windows: font and frame lists must be set before the first window
// is built, because spacing and textures are taken from them then.
CFont* CJWindow::pGlobalSystemFont = nullptr;
CSkinTheme* CJWindow::s_DefaultSkinTheme = nullptr;
CJString CJWindow::INIFileName;
CSequence* CJWindow::StandardMouseCursor[CJWindow::kNumCursorTypes] = {};
bool CJWindow::ShowFocusRect = false;
// 255 means that the padding has not been computed yet. Construct replaces it once, and later
// windows copy the stored pixel value.
uint8_t CJWindow::s_SpacePixelsAroundText = 255;
CControlConfiguration* CJWindow::m_pConfigControl = nullptr;
unsigned int CJWindow::m_ConfigControlPauseAction = 0;
unsigned int CJWindow::m_ConfigControlPrimaryAction = 0;
CFrameList* CJWindow::s_pFrameListWithUIElements = nullptr;
CFrameList* CJWindow::s_pFrameListWithUITextures = nullptr;

CFrame* g_pBackgroundTextureFrame = nullptr;
CFrame* g_pTitleBackgroundTextureFrame = nullptr;
CFrame* g_pInactiveBackgroundTextureFrame = nullptr;
CFrame* g_pInactiveTitleBackgroundTextureFrame = nullptr;
CColor BrightenColor(255, 255, 255, 24);
CColor ExtraBrightenColor(255, 255, 255, 48);
CColor DarkenColor(0, 0, 0, 128);
CColor ExtraDarkenColor(0, 0, 0, 160);
CPalette* ExtraDarkenTable = nullptr;
CPalette* DarkenTable = nullptr;
CPalette* BrightenTable = nullptr;
CPalette* ExtraBrightenTable = nullptr;

namespace {

// Set by the first LoadInterfaceArtOnce and cleared by ResetStatics, so the textures are looked up
// again for the first window built after a reset.
bool s_InterfaceArtLoaded = false;

// ---- Input dispatch and deferred deletion ----
int s_DispatchDepth = 0;
std::vector<CJWindow*>& PendingDeletes()
{
    static std::vector<CJWindow*> s_Pending;
    return s_Pending;
}

// Names of the special-key characters that SetHotKeyAddCharacterToTitleIfNotInTitleAlready
// appends to a title.
const char* SpecialKeyName(unsigned int key)
{
    switch (key) {
    case 5: return "Home";
    case 7: return "Page Up";
    case 13: return "Enter";
    case 14: return "End";
    case 15: return "Page Down";
    case 17: return "Delete";
    case 21: return "F7";
    case 28: return "F6";
    default: return nullptr;
    }
}

// Values above 255 pass through unchanged, because toupper is only defined for unsigned char
// values and EOF.
unsigned int UpperOf(unsigned int c) { return c < 256 ? unsigned(std::toupper(int(c))) & 0xFFu : c; }
unsigned int LowerOf(unsigned int c) { return c < 256 ? unsigned(std::tolower(int(c))) & 0xFFu : c; }

// The frame pointer ends up in a global that is used long after this call, so the entry is flagged
// to stay loaded before the frame is fetched. A name that is not in the list gives null.
CFrame* FetchTexture(CFrameList* list, const char* name)
{
    const unsigned int index = list->Find(name);
    if (index == CVirtualArray::NotFound)
        return nullptr;
    list->SetAlwaysKeepLoadedFlag(index, true);
    return list->GetObject(index);
}

// One level serves all three channels, so the fade keeps no tint of its own. The caller owns the
// new table; ResetStatics deletes the ones held in the globals.
CPalette* MakeFadeTable(int level)
{
    CPalette* game = CBlitType::GetGamePalette();
    CPalette* table = new CPalette;
    table->InitializeFadeLookup(game, level, level, level, 0, 256, 0, 256, game);
    return table;
}

}  // namespace

// ---- Dispatch scope ----

CJWindowDispatchScope::CJWindowDispatchScope() { ++s_DispatchDepth; }

CJWindowDispatchScope::~CJWindowDispatchScope()
{
    // Only the outermost scope deletes: with two nested scopes the inner one takes the depth from
    // 2 to 1 and returns, the outer one reaches 0 and empties the queue. At depth 0 DeferDelete
    // refuses, so windows destroyed during this loop are deleted directly.
    if (--s_DispatchDepth > 0)
        return;
    // Deleting a window may destroy others (a page's held page); take them in turn.
    std::vector<CJWindow*>& pending = PendingDeletes();
    while (!pending.empty()) {
        CJWindow* window = pending.front();
        // The entry leaves the queue before the delete, because the window's destructor edits the
        // same vector. The loop therefore starts afresh from the front each time and holds no
        // iterator across the delete.
        pending.erase(pending.begin());
        delete window;
    }
}

bool CJWindowDispatchScope::IsDispatching() { return s_DispatchDepth > 0; }

// False means that no dispatch is running and the caller must delete the window itself. Duplicates
// are not looked for here; m_bDestroyPending in Destroy keeps a window from being queued twice.
bool CJWindowDispatchScope::DeferDelete(CJWindow* window)
{
    if (s_DispatchDepth <= 0)
        return false;
    PendingDeletes().push_back(window);
    return true;
}

// ---- Construction ----

CJWindow::CJWindow(const CJWindow* parent) { Construct(parent, nullptr); }
CJWindow::CJWindow(const CJWindow* parent, const CJString& title) { Construct(parent, &title); }
CJWindow::CJWindow(const CJWindow* parent, const CJString* title) { Construct(parent, title); }

CJWindow::CJWindow(const CJWindow* parent, const char* title)
{
    const CJString text(title);
    Construct(parent, title ? &text : nullptr);
}

// The parent serves here as the source of theme and transparency and is passed on to the theme,
// but m_pParent is not set: the window joins a child list only through AddChild or
// AddChildAsFirst. The font comes first because the spacing below is measured from it.
void CJWindow::Construct(const CJWindow* parent, const CJString* title)
{
    ClearHotKey();
    m_pFont = pGlobalSystemFont;
    CSkinTheme* theme = parent ? parent->m_pSkinTheme : nullptr;
    if (!theme) {
        if (!s_DefaultSkinTheme)
            s_DefaultSkinTheme = &CJWindowClassicTheme::Instance();
        theme = s_DefaultSkinTheme;
    }
    SetSkinTheme(theme);

    // -1 marks a distance as undecided. The theme may put its own value there in
    // InitializeNewWindow, and what is still -1 afterwards gets the default derived from the font.
    m_EdgeMargin = -1;
    m_SpacingX = -1;
    m_SpacingY = -1;
    m_ForegroundColor = CColor(186, 186, 186, 255);
    m_BackgroundColor = CColor(0, 0, 0, 255);
    m_ShadowColor = CColor(96, 86, 79, 255);
    m_SelectColor = CColor(101, 91, 85, 255);
    m_HasFocusColor = CColor(0, 0, 0, 255);
    m_HighlightColor = CColor(63, 154, 255, 255);
    m_bTransparentBackground = parent ? parent->m_bTransparentBackground : false;
    if (m_pSkinTheme)
        m_pSkinTheme->InitializeNewWindow(this, parent);

    // With a font height of 14 without descenders the unit is 14 / 5 = 2, so the default margin
    // and spacing are 8 pixels, not 11: the division is rounded down before the multiplication.
    const int fourFifths = GetUnit() * 4;
    if (m_EdgeMargin == -1)
        m_EdgeMargin = int8_t(fourFifths);
    if (m_SpacingX == -1)
        m_SpacingX = fourFifths;
    if (m_SpacingY == -1)
        m_SpacingY = fourFifths;

    // True only while the shared padding still holds its 255 marker. If no font is set at this
    // moment the unit is 0, the padding becomes 0, and later windows keep that 0 even when a font
    // has arrived.
    if (s_SpacePixelsAroundText > 254)
        SetSpaceAroundText(2);
    m_SpaceAroundText = int8_t(s_SpacePixelsAroundText);

    LoadInterfaceArtOnce();
    if (title)
        SetTitle(*title);
}

void CJWindow::LoadInterfaceArtOnce()
{
    if (s_InterfaceArtLoaded)
        return;
    // The lookup happens once, for the first window built. Frame lists handed to SetFrameLists
    // after that have no effect on these textures until ResetStatics clears the flag.
    s_InterfaceArtLoaded = true;
    if (CFrameList* textures = s_pFrameListWithUITextures) {
        g_pBackgroundTextureFrame = FetchTexture(textures, "Window Texture");
        g_pTitleBackgroundTextureFrame = FetchTexture(textures, "Window Title Tile");
        g_pInactiveBackgroundTextureFrame = FetchTexture(textures, "Inactive Window Texture");
        g_pInactiveTitleBackgroundTextureFrame = FetchTexture(textures, "Inactive Window Title Tile");
    }
    // Without art of their own, inactive windows share the active texture. This has to come after
    // all lookups, and the result is still null when neither texture was found.
    if (!g_pInactiveBackgroundTextureFrame)
        g_pInactiveBackgroundTextureFrame = g_pBackgroundTextureFrame;
    if (!g_pInactiveTitleBackgroundTextureFrame)
        g_pInactiveTitleBackgroundTextureFrame = g_pTitleBackgroundTextureFrame;
    // The fade tables exist only in 8-bit mode, where they map palette entries; at other depths
    // the four pointers stay null.
    if (CFrame::GetDefaultGraphicBitDepth() == 8) {
        ExtraDarkenTable = MakeFadeTable(40);
        DarkenTable = MakeFadeTable(80);
        BrightenTable = MakeFadeTable(200);
        ExtraBrightenTable = MakeFadeTable(245);
    }
    BrightenColor = CColor(255, 255, 255, 24);
    ExtraBrightenColor = CColor(255, 255, 255, 48);
    DarkenColor = CColor(0, 0, 0, 128);
    ExtraDarkenColor = CColor(0, 0, 0, 160);
}

int CJWindow::GetUnit() const { return m_pFont ? int(m_pFont->GetHeightWithoutDecenders()) / 5 : 0; }

// Changes this window and also the shared default, so windows built later start with the same
// padding while existing ones keep theirs. With a unit of 3, two fifths give 6 pixels.
void CJWindow::SetSpaceAroundText(int fifths)
{
    const int pixels = fifths * GetUnit();
    m_SpaceAroundText = int8_t(pixels);
    s_SpacePixelsAroundText = uint8_t(pixels);
}

// ---- Deletion ----

CJWindow::~CJWindow()
{
    // Must be set before the children go: Destroy in a child reads this flag and then deletes at
    // once instead of queueing a window whose parent is about to vanish.
    m_bDying = true;
    if (m_PositionSection.ContainsSomething())
        SavePosition(m_PositionSection.GetCharPtr(), m_bSavePositionSize);
    // Each child's destructor unlinks it through RemoveChild, which moves m_pFirstChild on and
    // lets the loop end. A child that was already queued returns early from Destroy and is still
    // first, so it is deleted here and takes itself off the queue.
    while (CJWindow* child = m_pFirstChild) {
        child->Destroy();  // the parent goes now: the child does not wait for the dispatch
        if (m_pFirstChild == child)
            delete child;  // it was already waiting, or refused to go
    }
    if (m_pParent)
        m_pParent->RemoveChild(this);
    delete m_pScrollData;
    m_pScrollData = nullptr;
    delete m_pPointerToBeNulledArray;  // nulls every weak pointer to this window
    m_pPointerToBeNulledArray = nullptr;
    std::vector<CJWindow*>& pending = PendingDeletes();
    // Removes the window from the deletion queue, otherwise the dispatch scope would delete it a
    // second time. Walking backwards keeps the remaining indices valid after an erase.
    for (size_t i = pending.size(); i-- > 0;)
        if (pending[i] == this)
            pending.erase(pending.begin() + long(i));
}

// Only sets a flag; the window closes at the end of its next Update, after its children have been
// updated.
void CJWindow::MarkForClose() { m_bMarkedForClose = true; }

bool CJWindow::Close()
{
    Destroy();
    return true;
}

void CJWindow::Destroy()
{
    // A queued window stays linked and can be told to go again, so a second call must not queue it
    // twice.
    if (m_bDestroyPending)
        return;
    CancelDrag();
    const bool parentDying = m_pParent && m_pParent->m_bDying;
    if (!parentDying && CJWindowDispatchScope::DeferDelete(this)) {
        m_bDestroyPending = true;
        return;
    }
    // The object is gone after this line, so a caller of Destroy or Close must not touch the
    // window again unless it knows that the deletion was deferred.
    delete this;
}

bool CJWindow::CloseAllChildren()
{
    // Works from the last child to the first. During a dispatch, Close only queues the child and
    // leaves it linked; the next round finds m_bDestroyPending set and unlinks it. A child that
    // refuses to close ends the loop with false, and those closed before it stay closed.
    while (m_pLastChild) {
        CJWindow* child = m_pLastChild;
        if (child->m_bDestroyPending) {
            // Already on its way out: take it out of the list now so the loop ends.
            RemoveChild(child);
            continue;
        }
        if (!child->Close())
            return false;
    }
    return true;
}

// ---- Child list ----

unsigned int CJWindow::GetNumChildren() const
{
    unsigned int n = 0;
    for (CJWindow* c = m_pFirstChild; c; c = c->m_pNext)
        ++n;
    return n;
}

// Activation travels down through first children, so a hidden or disabled one in front would
// receive it. The callers run this before linking the window into its new parent.
void CJWindow::MoveFocusOffAnUnusableFirstChild()
{
    if (!m_pFirstChild || (m_pFirstChild->m_bEnabled && m_pFirstChild->m_bVisible))
        return;
    const bool keep = ShowFocusRect;  // not a keyboard move: the focus rectangles stay as they are
    ActivateNextTargetableChild();
    ShowFocusRect = keep;
}

void CJWindow::PlaceAsAddedChild(CWinPosType kind, CJWindow* relativeTo, int dx, int dy, unsigned int flags)
{
    if (kind == eWinPosKeep) {
        CRect rect = m_Rect;
        SetPos(&rect);  // only the derived rectangles follow the new parent
    } else {
        Position(kind, relativeTo, dx, dy, flags);
    }
}

// A window sits in one child list at most, once: linked a second time, its own links would close
// the list into a ring that every walk over the children follows for ever. A window already
// linked (here or under another parent) is refused, and so is this window or one it lies in;
// RemoveChild frees a window to be added again.
bool CJWindow::CannotTakeAsChild(const CJWindow* child) const
{
    if (child->m_pParent)
        return true;
    for (const CJWindow* w = this; w; w = w->m_pParent)
        if (w == child)
            return true;
    return false;
}

void CJWindow::AddChild(CJWindow* child, CWinPosType kind, CJWindow* relativeTo, int dx, int dy, unsigned int style)
{
    if (!child || CannotTakeAsChild(child))
        return;
    // The parent's standing position style is combined with the style of this call, so a flag set
    // in either one counts.
    const unsigned int flags = m_PositionStyle | style;
    child->MoveFocusOffAnUnusableFirstChild();
    const bool hadChildren = m_pFirstChild != nullptr;
    child->m_pParent = this;
    child->m_pPrev = m_pLastChild;
    child->m_pNext = nullptr;
    if (m_pLastChild)
        m_pLastChild->m_pNext = child;
    else
        m_pFirstChild = child;
    m_pLastChild = child;

    // Placed only after linking, since the placement relates to the new parent. Growing the parent
    // comes last because it needs the child's final rectangle.
    child->PlaceAsAddedChild(kind, relativeTo, dx, dy, flags);
    if (!(flags & eWinStyleNoGrowParent))
        GrowToFit(child, (flags & eWinStyleGrowNoMargin) ? 0u : unsigned(kDefaultSpacing));
    // A window appended at the end becomes active only if it is the sole child; otherwise the
    // present first child keeps the activation.
    if (!hadChildren && m_bActive)
        child->ActiveMessage(1);
}

void CJWindow::AddChildAsFirst(CJWindow* child, CWinPosType kind, CJWindow* relativeTo, int dx, int dy,
                               unsigned int style)
{
    if (!child || CannotTakeAsChild(child))
        return;
    const unsigned int flags = m_PositionStyle | style;
    child->MoveFocusOffAnUnusableFirstChild();
    CJWindow* oldFirst = m_pFirstChild;
    child->m_pParent = this;
    child->m_pNext = oldFirst;
    child->m_pPrev = nullptr;
    if (oldFirst)
        oldFirst->m_pPrev = child;
    else
        m_pLastChild = child;
    m_pFirstChild = child;

    child->PlaceAsAddedChild(kind, relativeTo, dx, dy, flags);
    // The newcomer takes over from the old first child, which is told to deactivate before the new
    // one is activated. In an inactive parent no message is sent; the child gets its activation
    // when the parent does. Unlike AddChild, this does not grow the parent.
    if (m_bActive) {
        if (oldFirst)
            oldFirst->ActiveMessage(0);
        child->ActiveMessage(1);
    }
}

void CJWindow::RemoveChild(CJWindow* child)
{
    if (!child || child->m_pParent != this)
        return;
    if (child->m_pPrev)
        child->m_pPrev->m_pNext = child->m_pNext;
    else
        m_pFirstChild = child->m_pNext;
    if (child->m_pNext)
        child->m_pNext->m_pPrev = child->m_pPrev;
    else
        m_pLastChild = child->m_pPrev;
    // Clearing the links makes the window acceptable to AddChild again. From here on the former
    // parent's destructor no longer deletes it, so the caller is responsible for it.
    child->m_pNext = nullptr;
    child->m_pPrev = nullptr;
    child->m_pParent = nullptr;
    // The new first child is activated before the removed one is deactivated. The flag is read
    // again because the first message may already have changed it.
    if (child->m_bActive) {
        if (m_pFirstChild)
            m_pFirstChild->ActiveMessage(1);
        if (child->m_bActive)
            child->ActiveMessage(0);
    }
}

void CJWindow::ActivateChild(CJWindow* child)
{
    if (!child || child->m_pParent != this || child->m_bActive)
        return;
    // The ancestors are activated first, so that m_bActive of this window is up to date when the
    // code below decides whether its children need messages.
    if (!m_bActive && m_pParent)
        m_pParent->ActivateChild(this);
    if (child == m_pFirstChild)
        return;
    if (m_bActive && m_pFirstChild)
        m_pFirstChild->ActiveMessage(0);
    // Rotate: the cyclic order stays, the child comes first.
    CJWindow* oldFirst = m_pFirstChild;
    // The list is closed into a ring for a moment and cut open before the chosen child. With A B C
    // D, activating C links D to A, ends the list after B and gives C D A B.
    CJWindow* oldLast = m_pLastChild;
    oldLast->m_pNext = oldFirst;
    oldFirst->m_pPrev = oldLast;
    CJWindow* newLast = child->m_pPrev;
    newLast->m_pNext = nullptr;
    m_pLastChild = newLast;
    child->m_pPrev = nullptr;
    m_pFirstChild = child;
    if (m_bActive)
        child->ActiveMessage(1);
}

// Goes down the first-child chain only, so one path through the tree is active. Losing activation
// also ends a drag in progress; the buttons are cleared after MouseDragCanceled has received them.
void CJWindow::ActiveMessage(unsigned int active)
{
    m_bActive = active != 0;
    if (m_pFirstChild)
        m_pFirstChild->ActiveMessage(active);
    if (!active && m_DragButtons) {
        MouseDragCanceled(m_DragButtons);
        m_DragButtons = 0;
    }
}

void CJWindow::DeactivateChild(CJWindow* child)
{
    if (!child || child->m_pParent != this || !m_pFirstChild || !m_pFirstChild->m_pNext)
        return;
    // Removing the child passes its activation to the new first child, and adding it again puts it
    // at the end. It keeps its rectangle and the parent does not grow. A sole child is left alone
    // above, as it would only be activated again.
    RemoveChild(child);
    AddChild(child, eWinPosKeep, nullptr, kDefaultSpacing, kDefaultSpacing, eWinStyleNoGrowParent);
}

CJWindow* CJWindow::FindNextTargetableSibling()
{
    // Searches to the end of the list, then wraps to the parent's first child and stops before
    // this window. Null therefore means that no other sibling is both targetable and visible.
    for (CJWindow* w = m_pNext; w; w = w->m_pNext)
        if (w->m_bTargetable && w->m_bVisible)
            return w;
    if (!m_pParent)
        return nullptr;
    for (CJWindow* w = m_pParent->m_pFirstChild; w && w != this; w = w->m_pNext)
        if (w->m_bTargetable && w->m_bVisible)
            return w;
    return nullptr;
}

CJWindow* CJWindow::FindPrevTargetableSibling()
{
    for (CJWindow* w = m_pPrev; w; w = w->m_pPrev)
        if (w->m_bTargetable && w->m_bVisible)
            return w;
    if (!m_pParent)
        return nullptr;
    for (CJWindow* w = m_pParent->m_pLastChild; w && w != this; w = w->m_pPrev)
        if (w->m_bTargetable && w->m_bVisible)
            return w;
    return nullptr;
}

void CJWindow::NotifyParent(CNotifyMessage code)
{
    if (m_pParent)
        m_pParent->ParentNotify(this, code);
}

bool CJWindow::ParentNotify(CJWindow* sender, CNotifyMessage code)
{
    // The first-draw notice stops at the direct parent. Other codes climb to the root with the
    // original sender unchanged, and the root answers true.
    if (code == eNotifyFirstDraw)
        return false;
    if (!m_pParent)
        return true;
    return m_pParent->ParentNotify(sender, code);
}

CJWindow* CJWindow::FindChildNamed(const CJString& title)
{
    for (CJWindow* c = m_pFirstChild; c; c = c->m_pNext)
        if (c->m_Title.Compare(title) == 0)
            return c;
    return nullptr;
}

CJWindow* CJWindow::GetChildAtPoint(const CPoint* point)
{
    if (!point)
        return nullptr;
    // Children are tested from the front of the list, so where two overlap the earlier one wins.
    // Only direct children are considered.
    for (CJWindow* c = m_pFirstChild; c; c = c->m_pNext)
        if (c->m_bVisible && c->GetPos().PtInRect(point->x, point->y))
            return c;
    return nullptr;
}

CJWindow* CJWindow::GetRootParent() const
{
    const CJWindow* w = this;
    while (w->m_pParent)
        w = w->m_pParent;
    return const_cast<CJWindow*>(w);
}

CScreenWindow* CJWindow::GetScreenWindow() const
{
    CJWindow* root = GetRootParent();
    return root->IsAScreenWindow() ? static_cast<CScreenWindow*>(root) : nullptr;
}

void CJWindow::OpenWindow(CJWindow* window, CWinPosType kind)
{
    // The new window becomes a sibling in front of this one; a window without a parent takes it as
    // its own child instead.
    CJWindow* host = m_pParent ? m_pParent : this;
    host->AddChildAsFirst(window, kind, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
}

void CJWindow::OpenModalWindow(CJWindow* window, CWinPosType kind)
{
    if (!window)
        return;
    // The flag is set before the window is linked, so it already counts as modal while it is
    // placed and activated.
    window->SetModalFlag(true);
    OpenWindow(window, kind);
}

// ---- Showing and state ----

void CJWindow::ShowWindow(unsigned int show, CChangeFocusOption option)
{
    const bool visible = show != 0;
    // Asking for the state the window already has sends no ShowMessage and moves no activation.
    if (m_bVisible == visible)
        return;
    m_bVisible = visible;
    ShowMessage(visible);
    if (option != eChangeFocus || !m_pParent)
        return;
    if (visible)
        m_pParent->ActivateChild(this);
    else if (m_pNext)
        m_pParent->ActivateChild(m_pNext);
}

bool CJWindow::IsVisibleRecursive()
{
    for (CJWindow* w = this; w; w = w->m_pParent)
        if (!w->m_bVisible)
            return false;
    return true;
}

bool CJWindow::IsEnabledRecursive() const { return m_bEnabled && (!m_pParent || m_pParent->m_bEnabled); }

void CJWindow::AutoSetEnabled()
{
    for (CJWindow* c = m_pFirstChild; c; c = c->m_pNext)
        c->AutoSetEnabled();
}

bool CJWindow::IsOnActiveSolidWindow() const { return m_pParent ? m_pParent->IsOnActiveSolidWindow() : m_bActive; }

void CJWindow::SetTransparentBackgroundFlag(bool transparent)
{
    m_bTransparentBackground = transparent;
    for (CJWindow* c = m_pFirstChild; c; c = c->m_pNext)
        c->SetTransparentBackgroundFlag(transparent);
}

void CJWindow::SetSkinTheme(CSkinTheme* theme) { m_pSkinTheme = theme; }
CSkinTheme* CJWindow::GetSkinTheme() { return m_pSkinTheme; }

void CJWindow::Update(float dt)
{
    CJWindow* child = m_pFirstChild;
    while (child) {
        // The next link is read first, because a child marked for closing may delete itself inside
        // its Update.
        CJWindow* next = child->m_pNext;
        child->Update(dt);
        child = next;
    }
    if (m_pScrollData && m_pScrollData->m_AutoScrollBars)
        UpdateAutoScrollBars();
    // A window already waiting in the deletion queue is still updated, so the pending flag keeps
    // it from being closed again on each pass.
    if (m_bMarkedForClose && !m_bDestroyPending)
        Close();  // may delete this window: nothing may follow
}

// ---- Clipboard ----

namespace {

template <bool (CJWindow::*Operation)(CJWindow::CClipboardQueryType)>
bool OfferClipboard(CJWindow* window, CJWindow::CClipboardQueryType query)
{
    // Offers the operation from front to back until a child accepts it; each child in turn passes
    // it to its own children unless it handles it itself. Hidden children are skipped, but a modal
    // child shields the ones behind it even when hidden.
    for (CJWindow* c = window->GetFirstChild(); c;) {
        CJWindow* next = c->GetNext();
        if (c->IsVisible()) {
            if ((c->*Operation)(query))
                return true;
        }
        if (c->GetModalFlag())
            return false;
        c = next;
    }
    return false;
}

}  // namespace

bool CJWindow::Cut(CClipboardQueryType query) { return OfferClipboard<&CJWindow::Cut>(this, query); }
bool CJWindow::Copy(CClipboardQueryType query) { return OfferClipboard<&CJWindow::Copy>(this, query); }
bool CJWindow::Paste(CClipboardQueryType query) { return OfferClipboard<&CJWindow::Paste>(this, query); }
bool CJWindow::Delete(CClipboardQueryType query) { return OfferClipboard<&CJWindow::Delete>(this, query); }

// ---- Title and hot keys ----

void CJWindow::ClearHotKey()
{
    // 255 stands for no hot key in the title, which is why positions are capped at or limited to
    // 254 wherever an index is stored.
    m_HotKeyIndex = 255;
    m_HotKeyLength = 0;
    m_HotKey = 0;
}

void CJWindow::SetHotKey(int character) { m_HotKey = uint8_t(UpperOf(unsigned(character) & 0xFFu)); }

void CJWindow::SetTitle(const CJString& title)
{
    const CJString text(title);  // the argument may be this window's own title
    m_Title.Empty();
    ClearHotKey();
    if (text.IsEmpty())
        return;
    m_Title = text;
    if (!m_bParseHotKey)
        return;
    // The first ampersand marks the start of the hot key text and is removed. "&File" becomes
    // "File" with index 0, length 1 and key F.
    const int32_t first = m_Title.FindCharacter('&', 0, true);
    if (first < 0)
        return;
    const uint32_t i = uint32_t(first);
    m_HotKeyIndex = uint8_t(i < 255 ? i : 254);
    m_Title.RemovePartOfString(i, 1);
    if (i < m_Title.GetLen() && m_Title.GetCharacter(i) == 1)
        m_Title.RemovePartOfString(i, 1);
    const int32_t second = m_Title.FindCharacter('&', i, true);
    if (second < 0) {
        m_HotKeyLength = 1;
        m_HotKey = uint8_t(UpperOf(m_Title.GetCharElse0(i)));
        return;
    }
    // A second ampersand closes a longer marked stretch: "Press &Enter& now" becomes "Press Enter
    // now" with index 6 and length 11 - 6 = 5. The key stays 0 because several characters name no
    // single one; SetHotKey can supply it.
    m_HotKeyLength = uint8_t(uint32_t(second) - i);
    m_Title.RemovePartOfString(uint32_t(second), 1);
    m_HotKey = 0;
}

void CJWindow::SetHotKeyIfCharacterIsInTitle(unsigned int character)
{
    if (m_HotKeyIndex != 255)
        return;
    const unsigned int key = UpperOf(character);
    // The capital is tried first, then the small letter. For S, "Save as" is marked at 0, while
    // "Close" has only the small letter and is marked at 3.
    int32_t at = m_Title.FindCharacter(int(key), 0, true);
    if (at < 0)
        at = m_Title.FindCharacter(int(LowerOf(key)), 0, true);
    if (at < 0 || at > 254)
        return;
    m_HotKeyIndex = uint8_t(at);
    m_HotKeyLength = 1;
    m_HotKey = uint8_t(key);
}

void CJWindow::SetHotKeyAddCharacterToTitleIfNotInTitleAlready(unsigned int character)
{
    const unsigned int key = UpperOf(character) & 0xFFu;
    // The title already marks a hot key, so the text and the marked position stay and only the key
    // and the length change.
    if (m_HotKeyIndex != 255) {
        m_HotKey = uint8_t(key);
        m_HotKeyLength = 1;
        return;
    }
    int32_t at = m_Title.FindCharacter(int(key), 0, true);
    if (at < 0)
        at = m_Title.FindCharacter(int(LowerOf(key)), 0, true);
    if (at >= 0 && at < 255) {
        m_HotKeyIndex = uint8_t(at);
        m_HotKeyLength = 1;
        m_HotKey = uint8_t(key);
        return;
    }
    CJString name;
    if (const char* special = SpecialKeyName(key))
        name = special;
    else
        name = CJString(int(key), 1);
    CJString title = m_Title;
    title += " (";
    // The index is taken between the opening bracket and the name. "Close" with key 17 becomes
    // "Close (Delete)", marked from index 7 over 6 characters.
    const uint32_t index = title.GetLen();
    title += name;
    title += ")";
    SetTitle(title);
    // SetTitle clears the hot key fields, so they can only be filled in after it.
    m_HotKeyIndex = uint8_t(index < 255 ? index : 254);
    m_HotKeyLength = uint8_t(name.GetLen());
    m_HotKey = uint8_t(key);
}

void CJWindow::SetValue(int value)
{
    CJString text;
    text.AppendDecimal(value);
    SetTitle(text);
}

void CJWindow::SetFloatValue(float value)
{
    CJString text;
    text.AppendFloat(value, 0, 0, 0);
    SetTitle(text);
}

// ---- Colours ----

void CJWindow::SetBackgroundColor(unsigned int r, unsigned int g, unsigned int b)
{
    m_BackgroundColor = CColor(r, g, b, 255);
}
void CJWindow::SetForegroundColor(unsigned int r, unsigned int g, unsigned int b)
{
    m_ForegroundColor = CColor(r, g, b, 255);
}
void CJWindow::SetShadowColor(unsigned int r, unsigned int g, unsigned int b) { m_ShadowColor = CColor(r, g, b, 255); }
void CJWindow::SetSelectColor(unsigned int r, unsigned int g, unsigned int b) { m_SelectColor = CColor(r, g, b, 255); }
void CJWindow::SetHasFocusColor(unsigned int r, unsigned int g, unsigned int b)
{
    m_HasFocusColor = CColor(r, g, b, 255);
}

// ---- Look ----

CSequence* CJWindow::GetMouseCursor(const CPoint*) { return GetStandardCursor(eCursorDefault); }

CFrame* CJWindow::GetCurrentBackground()
{
    // The theme's frame has priority. The fallback depends on whether the window stands on an
    // active one, and is null if no texture was loaded.
    if (m_pSkinTheme)
        if (CFrame* frame = m_pSkinTheme->GetBackgroundFrame(this))
            return frame;
    return IsOnActiveSolidWindow() ? g_pBackgroundTextureFrame : g_pInactiveBackgroundTextureFrame;
}

void CJWindow::RestorePosition()
{
    if (!m_bVisible)
        return;
    for (CJWindow* c = m_pFirstChild; c; c = c->m_pNext)
        c->RestorePosition();
}

// ---- The screen window's services ----

void CJWindow::RequestMouseAutoRepeats(unsigned long delay, unsigned long interval)
{
    // A window whose root is not a screen window drops the request silently.
    if (CScreenWindow* screen = GetScreenWindow())
        screen->RequestMouseAutoRepeats(this, delay, interval);
}

bool CJWindow::ThisButtonHadAnAutoRepeat()
{
    CScreenWindow* screen = GetScreenWindow();
    return screen && screen->ThisButtonHadAnAutoRepeat();
}

void CJWindow::SetScreenToolTip(CToolTipOption option, unsigned int underlineStart, const CJString& text, int x, int y,
                                unsigned int underlineLength)
{
    if (CScreenWindow* screen = GetScreenWindow())
        screen->SetToolTip(option, this, underlineStart, text, x, y, underlineLength);
}

void CJWindow::SetScreenToolTip(CToolTipOption option, const CJString& text, int x, int y)
{
    if (CScreenWindow* screen = GetScreenWindow())
        screen->SetToolTip(option, this, text, x, y);
}

// ---- Statics ----

void CJWindow::SetFrameLists(CFrameList* uiElements, CFrameList* uiTextures)
{
    s_pFrameListWithUIElements = uiElements;
    s_pFrameListWithUITextures = uiTextures;
}

void CJWindow::SetupConfigControl(CControlConfiguration* config, unsigned int pauseAction, unsigned int primaryAction)
{
    m_pConfigControl = config;
    m_ConfigControlPauseAction = pauseAction;
    m_ConfigControlPrimaryAction = primaryAction;
}

void CJWindow::SetStandardCursor(CMouseCursorType type, const char* name, CSequenceList* list)
{
    if (type >= kNumCursorTypes)
        return;
    CSequenceList* from = list ? list : &DefaultSequenceList;
    const unsigned int index = name ? from->Find(name) : CVirtualArray::NotFound;
    // An unknown or null name empties the slot, and GetStandardCursor then answers with the
    // default cursor.
    StandardMouseCursor[type] = index == CVirtualArray::NotFound ? nullptr : from->GetObject(index);
}

CSequence* CJWindow::GetStandardCursor(CMouseCursorType type)
{
    CSequence* entry = type < kNumCursorTypes ? StandardMouseCursor[type] : nullptr;
    return entry ? entry : StandardMouseCursor[eCursorDefault];
}

void CJWindow::ResetStatics()
{
    pGlobalSystemFont = nullptr;
    s_DefaultSkinTheme = nullptr;
    INIFileName.Empty();
    for (CSequence*& entry : StandardMouseCursor)
        entry = nullptr;
    ShowFocusRect = false;
    s_SpacePixelsAroundText = 255;
    s_pFrameListWithUIElements = nullptr;
    s_pFrameListWithUITextures = nullptr;
    s_InterfaceArtLoaded = false;
    g_pBackgroundTextureFrame = g_pTitleBackgroundTextureFrame = nullptr;
    g_pInactiveBackgroundTextureFrame = g_pInactiveTitleBackgroundTextureFrame = nullptr;
    // The tables were allocated by MakeFadeTable and are deleted here, while the texture frames
    // belong to the frame lists and are only forgotten. Looping over the addresses lets the
    // globals themselves be set back to null.
    for (CPalette** table : {&ExtraDarkenTable, &DarkenTable, &BrightenTable, &ExtraBrightenTable}) {
        delete *table;
        *table = nullptr;
    }
}

// ---- Theme holder ----

CThemeSpecifier::CThemeSpecifier(unsigned int themeIndex) : CJWindow(static_cast<const CJWindow*>(nullptr))
{
    // Never meant to be seen: a window constructed with this one as parent picks up its theme in
    // Construct. If the index yields a null theme, such windows fall back to the default theme.
    m_bVisible = false;
    SetSkinTheme(CSkinThemeList::Instance()->GetObject(themeIndex));
}
