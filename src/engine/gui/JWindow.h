// CJWindow, the base of everything on screen that takes input: the window tree (children in
// order, the first one active), titles with hot keys, colours, fonts and themes, input routing,
// placement and scrolling, the drawing pass and saved positions. CScreenWindow is the root.
#pragma once

#include <cstdint>

#include "image/PixelTypes.h"
#include "object/SmartPointerToBeNulled.h"
#include "runtime/JString.h"
#include "runtime/PooledClassBase.h"
#include "runtime/Rect.h"
#include "text/Font.h"

class CControlConfiguration;
class CFrameAlias;
class CFrameInterface;
class CFrameList;
class CJScrollBar;
class CJWindow;
class CMessage;
class COffsetClippedProxyFrame;
class CPalette;
class CScreenWindow;
class CSequence;
class CSequenceList;
class CSkinTheme;
class CFrame;

// The code a child passes to its parent's ParentNotify.
enum CNotifyMessage : int {
    eNotifyActivated = 0,     // a button without command pressed, a list item confirmed
    eNotifyValueChanged = 1,  // a scroll bar, edit field or header changed its value
    eNotifyFirstDraw = 2,     // sent once before the first draw, to the window itself
};

// Whether ShowWindow moves the focus.
enum CChangeFocusOption : int {
    eLeaveFocus = 0,
    eChangeFocus = 1,
};

// 0 changes the value and notifies the parent (code 1); any other value changes silently.
enum CNotifyParentOption : int {
    eNotifyParent = 0,
    eDoNotNotifyParent = 1,
};

// Placement kinds of AddChild and Position (see JWindowPlacement.cpp for each rule).
enum CWinPosType : unsigned int {
    eWinPosKeep = 0,
    eWinPosTopLeft = 1,
    eWinPosTopRight = 2,
    eWinPosTitleBarRight = 3,
    eWinPosBottomRight = 4,
    eWinPosTopLeftKeepInside = 5,
    eWinPosCentred = 6,
    eWinPosBelow = 7,
    eWinPosBelowPrevious = 8,
    eWinPosBelowRightAligned = 9,
    eWinPosBelowPreviousRightAligned = 10,
    eWinPosBelowCentredInParent = 11,
    eWinPosBelowPreviousCentredInParent = 12,
    eWinPosRightOf = 13,
    eWinPosRightOfPrevious = 14,
    eWinPosRightOfCentred = 15,
    eWinPosRightOfPreviousCentred = 16,
    eWinPosRightOfBottoms = 17,
    eWinPosRightOfPreviousBottoms = 18,
    eWinPosParentRightEdge = 19,
    eWinPosLeftOf = 20,
    eWinPosLeftOfPrevious = 21,
    eWinPosAtPointer = 22,
    eWinPosBottomLeft = 23,
    eWinPosAbove = 24,
    eWinPosAbovePrevious = 25,
    eWinPosCentredOn = 26,
    eWinPosCentredOnPrevious = 27,
};

// Style bits of a placement, ORed with the window's own m_PositionStyle.
enum : unsigned int {
    eWinStyleNoGrowParent = 1,  // do not grow the parent to fit
    eWinStylePixels = 2,        // offsets are pixels, not units
    eWinStyleGrowNoMargin = 4,  // grow the parent with spacing 0
    eWinStyleKeepInside = 8,    // kind 5 only: keep the window inside the parent
};

// The spacing value that means "the parent's default margin or gap".
constexpr int kDefaultSpacing = -1000;

// 0 sunken (top and left darkened), any other value raised.
enum CBox3DShadeDirection : int {
    eShadeSunken = 0,
    eShadeRaised = 1,
};

// 1 strong (the "extra" shading colours), any other value normal.
enum CShadeIntensity : int {
    eShadeNormal = 0,
    eShadeStrong = 1,
};

// Mouse buttons 0 to 4; bit n of a button mask is button n.
enum CMouseButtonNumber : unsigned int {
    eLeftButton = 0,
    eRightButton = 1,
    eMiddleButton = 2,
    eButton4 = 3,
    eButton5 = 4,
};

// Character codes windows test (typed characters, not key codes).
enum : unsigned int {
    kCharUp = 6,
    kCharTab = 9,
    kCharDown = 10,
    kCharLeft = 11,
    kCharRight = 12,
    kCharEnter = 13,
    kCharEscape = 27,
    kCharDefaultAction = 250,
};

// Key codes of the modifier keys.
enum : unsigned int {
    kKeyLeftShift = 42,
    kKeyRightShift = 54,
    kKeyLeftCtrl = 29,
    kKeyRightCtrl = 285,
    kKeyLeftAlt = 56,
    kKeyRightAlt = 312,
};

// Edge bits of Box3DShade.
enum : unsigned int {
    eEdgeLeft = 1,
    eEdgeTop = 2,
    eEdgeRight = 4,
    eEdgeBottom = 8,
    eEdgeAll = 15,
};

// The interface sounds: a push button, an on/off switch or page change, refused input.
constexpr const char* kSoundButtonAction = "UI/Button Action.wav";
constexpr const char* kSoundButtonSwitch = "UI/Button Switch.wav";
constexpr const char* kSoundPlayerError = "Player Error.wav";

// Asks the application frame to play an interface sound from the sound list (a broadcast
// CPlaySoundMessage).
void PlayInterfaceSound(const char* name);

// Draws a bevel of rings inside rect, one ring per fifth of the font's cap height; the two
// colours are not used (the shading is the translucent shading colours).
void Box3DShade(CFont* font, COffsetClippedProxyFrame* frame, const CRect* rect, const CColor& colour1,
                const CColor& colour2, CBox3DShadeDirection direction, unsigned int edges, CShadeIntensity intensity);

class CJWindow : public CPooledClassBase {
public:
    // A window's scrolling state; exists only while one of its values is not zero.
    struct CScrollableWindowData : public CPooledClassBase {
        CPoint m_ScrollOffset;
        int32_t m_VirtualWidth = 0;
        int32_t m_VirtualHeight = 0;
        bool m_AutoScrollBars = false;
        CJScrollBar* m_pVerticalBar = nullptr;    // a child of the window
        CJScrollBar* m_pHorizontalBar = nullptr;  // a child of the window
        bool IsAllZero() const
        {
            return !m_ScrollOffset.x && !m_ScrollOffset.y && !m_VirtualWidth && !m_VirtualHeight && !m_AutoScrollBars &&
                   !m_pVerticalBar && !m_pHorizontalBar;
        }
    };

    // 0 only asks whether the clipboard operation is possible; 1 performs it.
    enum CClipboardQueryType : int {
        eQueryOnly = 0,
        ePerform = 1,
    };

    // Index into the standard cursor table (the game fills the entries from its sequences).
    enum CMouseCursorType : unsigned int {
        eCursorDefault = 0,
        eCursorText = 1,
        eCursorSetX = 2,
        eCursorSetY = 3,
        eCursorSetXY = 4,
        eCursorCanMove = 5,
        eCursorMoving = 6,
        eCursorCanMoveX = 7,
        eCursorMovingX = 8,
        eCursorCanMoveY = 9,
        eCursorMovingY = 10,
        eCursorCanResize = 11,
        eCursorResizing = 12,
        eCursorCanResizeOther = 13,
        eCursorResizingOther = 14,
        eCursorScrollUp = 15,
        eCursorPageUp = 16,
        eCursorScrollDown = 17,
        eCursorPageDown = 18,
        eCursorScrollLeft = 19,
        eCursorPageLeft = 20,
        eCursorScrollRight = 21,
        eCursorPageRight = 22,
        kNumCursorTypes = 23,
    };

    // How a control's tool tip is meant; the screen window shows every kind the same way.
    typedef unsigned int CToolTipOption;

    explicit CJWindow(const CJWindow* parent);
    CJWindow(const CJWindow* parent, const CJString& title);
    CJWindow(const CJWindow* parent, const CJString* title);
    CJWindow(const CJWindow* parent, const char* title);
    CJWindow(const CJWindow&) = delete;
    CJWindow& operator=(const CJWindow&) = delete;

    // ---- Lifetime ----
    virtual ~CJWindow();
    virtual void SetSkinTheme(CSkinTheme* theme);
    virtual CSkinTheme* GetSkinTheme();
    // Children in order, automatic scroll bars, then a deferred close.
    virtual void Update(float dt);
    virtual void Draw(COffsetClippedProxyFrame* frame);
    virtual void DrawExtraBackground(COffsetClippedProxyFrame*) {}
    virtual bool GetLooksDisabled() { return false; }
    virtual void MarkForClose();
    // Destroy(); true. A subclass answers false to refuse.
    virtual bool Close();
    // Cancels a running drag and deletes the window (at the end of the input dispatch when
    // one is running, so no handler still on the stack runs on a deleted window).
    virtual void Destroy();
    virtual bool CloseAllChildren();
    virtual void DrawFocusRect(COffsetClippedProxyFrame* frame, const CColor& colour);

    // ---- Pointer (screen coordinates; true consumes) ----
    virtual bool MouseDoubleClick(CMouseButtonNumber button, const CPoint* point, bool* handled);
    virtual bool MouseDown(CMouseButtonNumber button, CPoint* point);
    virtual bool MouseUp(CMouseButtonNumber button, CPoint* point);
    virtual bool MouseDownAutoRepeat(CMouseButtonNumber button, CPoint* point);
    virtual bool MouseMoved(CPoint* point, CPoint* delta, CSequence** cursor);
    virtual bool MouseDragged(CPoint*, CPoint*, unsigned int, CSequence**) { return false; }
    virtual void MouseDoneDragging(CPoint*, unsigned int) {}
    virtual void MouseDragCanceled(unsigned int) {}
    virtual bool HandleMouseMessage(CPoint* point, CMessage* message);
    virtual bool MouseWheelMoved(int delta, CPoint* point);

    // ---- Keys and focus ----
    virtual bool KeyDown(unsigned int character);
    virtual bool ShortcutKeyDown(unsigned int character);
    virtual bool ActivatedByShortcutMessage() { return false; }
    virtual void ActiveMessage(unsigned int active);
    virtual void ShowMessage(bool) {}
    virtual bool ParentNotify(CJWindow* sender, CNotifyMessage code);
    virtual bool IsBoundedSubRegion() { return true; }

    // ---- Clipboard ----
    virtual bool Cut(CClipboardQueryType query);
    virtual bool Copy(CClipboardQueryType query);
    virtual bool Paste(CClipboardQueryType query);
    virtual bool Delete(CClipboardQueryType query);

    // ---- Tree and state ----
    virtual void ShowWindow(unsigned int show, CChangeFocusOption option);
    virtual bool IsVisible() { return m_bVisible; }
    virtual bool IsVisibleRecursive();
    virtual void AutoSetEnabled();
    virtual bool IsOnActiveSolidWindow() const;
    virtual void AddChild(CJWindow* child, CWinPosType kind, CJWindow* relativeTo, int dx, int dy, unsigned int style);
    virtual void AddChildAsFirst(CJWindow* child, CWinPosType kind, CJWindow* relativeTo, int dx, int dy,
                                 unsigned int style);
    virtual void RemoveChild(CJWindow* child);
    virtual bool GetShouldChildrenBeActivatedWhenClickedOn() { return true; }
    virtual void ActivateChild(CJWindow* child);
    virtual void DeactivateChild(CJWindow* child);
    virtual CJWindow* FindNextTargetableSibling();
    virtual CJWindow* FindPrevTargetableSibling();
    virtual void NotifyParent(CNotifyMessage code);
    virtual bool IsAScreenWindow() { return false; }

    // ---- Hot keys, title and value ----
    virtual void SetHotKey(int character);
    virtual void SetHotKeyIfCharacterIsInTitle(unsigned int character);
    virtual void SetHotKeyAddCharacterToTitleIfNotInTitleAlready(unsigned int character);
    virtual unsigned int GetHotKey() { return m_HotKey; }
    virtual void ClearHotKey();
    virtual void SetTitle(const CJString& title);
    virtual const char* GetTitleASCII() { return m_Title.GetCharPtr(); }
    virtual const CJString& GetTitleJ() { return m_Title; }
    virtual CFont* GetFont() const { return m_pFont; }
    virtual void SetFont(CFont* font) { m_pFont = font; }
    virtual int GetIntValue() { return m_Title.Atol(); }
    virtual float GetFloatValue() { return float(m_Title.Atof()); }
    virtual void SetValue(int value);
    virtual void SetFloatValue(float value);

    // ---- Colours ----
    virtual void SetBackgroundColor(unsigned int r, unsigned int g, unsigned int b);
    virtual void SetBackgroundColor(const CColor& colour) { m_BackgroundColor = colour; }
    virtual const CColor& GetBackgroundColor() const { return m_BackgroundColor; }
    virtual void SetForegroundColor(unsigned int r, unsigned int g, unsigned int b);
    virtual void SetHighlightColor(const CColor& colour) { m_HighlightColor = colour; }
    virtual const CColor& GetHighlightColor() const { return m_HighlightColor; }
    virtual void SetShadowColor(unsigned int r, unsigned int g, unsigned int b);
    virtual void SetSelectColor(unsigned int r, unsigned int g, unsigned int b);
    virtual void SetHasFocusColor(unsigned int r, unsigned int g, unsigned int b);

    // ---- Geometry ----
    // The only operation that changes m_Rect; the derived rectangles of the subtree follow.
    virtual void SetPos(CRect* rect);
    virtual const CRect& GetPos() { return m_Rect; }
    virtual void SetSize(int width, int height);
    virtual int GetOrigonTop() const { return 0; }
    virtual int GetOrigonLeft() const { return 0; }
    virtual void Position(CWinPosType kind, CJWindow* relativeTo, int dx, int dy, unsigned int style);
    virtual void GrowToFit(CJWindow* child, unsigned int spacing);
    virtual bool HasChildAtScreenPos(CRect* screenRect, CJWindow* except);
    virtual bool HasChild() { return m_pFirstChild != nullptr; }

    // ---- Settings and look ----
    virtual void DoNotShowThePreviusWindowWhenThisOneCloses() {}
    virtual void RestorePosition();
    virtual void LoadPosition(const char* section, bool loadSize);
    virtual void SavePosition(const char* section, bool saveSize);
    // The section LoadPosition remembered (empty before it ran).
    const CJString& GetPositionSection() const { return m_PositionSection; }
    virtual CSequence* GetMouseCursor(const CPoint* localPoint);
    virtual bool UpdateToolTip(const CPoint* point);
    virtual CFrame* GetCurrentBackground();
    virtual bool GetWantsHotkey() { return false; }
    virtual bool IsMenuWindowHack() const { return false; }
    virtual void DrawTitle(COffsetClippedProxyFrame* frame, int x, int y, unsigned int justification);
    virtual void UpdateAutoScrollBars();
    virtual bool Draw(CFrameAlias*) { return false; }
    virtual bool SetTitle(const char*) { return false; }
    virtual const char* GetTitle() { return nullptr; }

    // ---- Tree (non-virtual) ----
    bool IsActive() const { return m_bActive; }
    CJWindow* FindChildNamed(const CJString& title);
    CJWindow* GetChildAtPoint(const CPoint* point);
    CJWindow* GetRootParent() const;
    CScreenWindow* GetScreenWindow() const;
    // Opens the window as the first child of this window's parent (or of this window at the
    // root) with the placement kind.
    void OpenWindow(CJWindow* window, CWinPosType kind);
    void OpenModalWindow(CJWindow* window, CWinPosType kind);
    CJWindow* GetParent() const { return m_pParent; }
    CJWindow* GetFirstChild() const { return m_pFirstChild; }
    CJWindow* GetLastChild() const { return m_pLastChild; }
    CJWindow* GetNext() const { return m_pNext; }
    CJWindow* GetPrev() const { return m_pPrev; }
    unsigned int GetNumChildren() const;

    // ---- State ----
    void SetEnabled(bool enabled) { m_bEnabled = enabled; }
    bool IsEnabled() const { return m_bEnabled; }
    bool IsEnabledRecursive() const;
    void SetModalFlag(bool modal) { m_bModal = modal; }
    bool GetModalFlag() const { return m_bModal; }
    void SetAlwaysOnTopFlag(bool onTop) { m_bAlwaysOnTop = onTop; }
    void SetTransparentBackgroundFlag(bool transparent);
    bool GetTransparentBackgroundFlag() const { return m_bTransparentBackground; }
    bool IsMarkedForClose() const { return m_bMarkedForClose; }
    void SetTargetable(bool targetable) { m_bTargetable = targetable; }
    bool IsTargetable() const { return m_bTargetable; }
    void SetFramed(bool framed) { m_bFramed = framed; }
    bool IsFramed() const { return m_bFramed; }
    void SetOpacity(float opacity) { m_Opacity = opacity; }
    float GetOpacity() const { return m_Opacity; }
    void SetParseHotKey(bool parse) { m_bParseHotKey = parse; }
    void SetMouseMovesWhenDisabled(bool moves) { m_bMouseMovesWhenDisabled = moves; }
    void SetOwnToolTip(bool own) { m_bOwnToolTip = own; }
    void SetHotKeyTarget(bool target) { m_bHotKeyTarget = target; }

    // ---- Title forms that go through SetTitle ----
    void SetTitleJ(const CJString& title) { SetTitle(title); }
    void SetTitleASCII(const char* title) { SetTitle(CJString(title)); }
    void SetTitleBlank() { SetTitle(CJString()); }
    void SetTitleFromSingleChar(unsigned int character) { SetTitle(CJString(int(character), 1)); }
    unsigned int GetHotKeyIndex() const { return m_HotKeyIndex; }
    unsigned int GetHotKeyLength() const { return m_HotKeyLength; }

    // ---- Input helpers ----
    bool ActivateNextTargetableChild();
    bool ActivatePrevTargetableChild();
    void AutoAssignHotKeys();
    void CancelDrag();
    bool GetDragDeltaWithThreshold(const CPoint* point, const CPoint* delta, CPoint* out, unsigned int threshold);
    void ScreenToLocal(const CPoint* screen, CPoint* local) const;
    unsigned int GetDragButtons() const { return m_DragButtons; }

    // ---- Geometry helpers ----
    void SetXYPos(int x, int y);
    void SetXPos(int x);
    void SetYPos(int y);
    void SetWidth(int width);
    void SetHeight(int height);
    void SetPosAndSize(int x, int y, int width, int height);
    void CenterHorizontally();
    void CenterVertically();
    void PinWidth(unsigned int width);
    void PinWidth(const char* text);
    int GetClientWidth() const;
    int GetClientHeight() const;
    void StretchAllToWidestWidth(CJWindow* last, CJustification justification);
    void ArrangeDialogButtons(CJWindow* first, CJWindow* last, int offset, bool atBottom, bool stretch, int spacing,
                              bool grow);
    const CRect& GetScreenRect() const { return m_ScreenRect; }
    const CRect& GetVisibleRect() const { return m_VisibleRect; }
    const CRect& GetClipRect() const { return m_ClipRect; }
    int32_t GetContentWidth() const { return m_ContentWidth; }
    int32_t GetContentHeight() const { return m_ContentHeight; }
    int GetWidth() const { return m_Rect.GetWidth(); }
    int GetHeight() const { return m_Rect.GetHeight(); }
    void SetPositionStyle(unsigned int style) { m_PositionStyle = style; }
    unsigned int GetPositionStyle() const { return m_PositionStyle; }
    int GetEdgeMargin() const { return m_EdgeMargin; }
    int GetSpacingX() const { return m_SpacingX; }
    int GetSpacingY() const { return m_SpacingY; }
    void SetEdgeMargin(int margin) { m_EdgeMargin = int8_t(margin); }
    void SetSpacing(int x, int y)
    {
        m_SpacingX = x;
        m_SpacingY = y;
    }
    // One layout unit: a fifth of the font's height without descenders, rounded down.
    int GetUnit() const;
    bool DeflateClipRect(int dx, int dy, CRect* out, COffsetClippedProxyFrame* frame);

    // ---- Scrolling ----
    void SetVirtualSize(int width, int height);
    void SetVirtualWidth(int width);
    void SetVirtualHeight(int height);
    void SetScrollOffset(int x, int y);
    // The offset as given, negative values too (images drawn at their hot spots).
    void SetScrollOffsetUnclamped(int x, int y);
    void SetXScrollOffset(int x);
    void SetYScrollOffset(int y);
    const CPoint& GetScrollOffset() const;
    void SetAutoScrollBarsEnabled(bool on);
    bool GetAutoScrollBarsEnabled() const { return m_pScrollData && m_pScrollData->m_AutoScrollBars; }
    int GetVirtualWidth() const { return m_pScrollData ? m_pScrollData->m_VirtualWidth : 0; }
    int GetVirtualHeight() const { return m_pScrollData ? m_pScrollData->m_VirtualHeight : 0; }
    CJScrollBar* GetVerticalScrollBar() const { return m_pScrollData ? m_pScrollData->m_pVerticalBar : nullptr; }
    // An automatic scroll bar that goes is forgotten by its window.
    void ForgetScrollBar(const CJScrollBar* bar);
    CJScrollBar* GetHorizontalScrollBar() const { return m_pScrollData ? m_pScrollData->m_pHorizontalBar : nullptr; }

    // ---- Drawing ----
    void DrawChildren(COffsetClippedProxyFrame* frame, bool layer);
    void SetupOffsetAndClipForDrawingThisWindow(COffsetClippedProxyFrame* frame);
    static unsigned int GetWindowDrawOrder() { return 0; }
    bool GetFirstDrawNotified() const { return m_bFirstDrawNotified; }

    // ---- Space around text ----
    void SetSpaceAroundText(int fifths);
    int GetSpaceAroundText() const { return m_SpaceAroundText; }

    // ---- Colours (read) ----
    const CColor& GetForegroundColor() const { return m_ForegroundColor; }
    const CColor& GetShadowColor() const { return m_ShadowColor; }
    const CColor& GetSelectColor() const { return m_SelectColor; }
    const CColor& GetHasFocusColor() const { return m_HasFocusColor; }

    // ---- The screen window's services, for the calling window ----
    void RequestMouseAutoRepeats(unsigned long delay, unsigned long interval);
    bool ThisButtonHadAnAutoRepeat();
    void SetScreenToolTip(CToolTipOption option, unsigned int underlineStart, const CJString& text, int x, int y,
                          unsigned int underlineLength);
    void SetScreenToolTip(CToolTipOption option, const CJString& text, int x, int y);

    // ---- Message boxes ----
    // A modal box with an OK button, opened next to this window.
    void MessageBox(const CJString& title, const CJString& text);
    // The same with boxParent supplying the box's theme and font; the last argument is ignored.
    void MessageBox(const CJWindow* boxParent, const CJString* title, const CJString* text, CJWindow* ignored);

    // ---- Statics ----
    static void SetFrameLists(CFrameList* uiElements, CFrameList* uiTextures);
    static CFrameList* GetFrameListWithUIElements() { return s_pFrameListWithUIElements; }
    static CFrameList* GetFrameListWithUITextures() { return s_pFrameListWithUITextures; }
    static void SetupConfigControl(CControlConfiguration* config, unsigned int pauseAction, unsigned int primaryAction);
    // The named sequence of list (the default sequence list when null); a name the list lacks
    // leaves the entry null, which GetStandardCursor answers with entry 0.
    static void SetStandardCursor(CMouseCursorType type, const char* name, CSequenceList* list);
    static CSequence* GetStandardCursor(CMouseCursorType type);
    // Back to the start state of the statics (tests; the windows must be gone).
    static void ResetStatics();

    static CFont* pGlobalSystemFont;
    static CSkinTheme* s_DefaultSkinTheme;
    static CJString INIFileName;
    static CSequence* StandardMouseCursor[kNumCursorTypes];
    static bool ShowFocusRect;
    static uint8_t s_SpacePixelsAroundText;
    static CControlConfiguration* m_pConfigControl;
    static unsigned int m_ConfigControlPauseAction;
    static unsigned int m_ConfigControlPrimaryAction;

    // Read by the weak-pointer accessor (CNonCObjectPointerToBeNulledArrayAccessor).
    CPointerToBeNulledArray* m_pPointerToBeNulledArray = nullptr;

protected:
    friend class CScreenWindow;

    // The shared part of every constructor.
    void Construct(const CJWindow* parent, const CJString* title);
    // One automatic scroll bar: made or deleted as shown; placed, ranged and set.
    void MakeOrDeleteAutoScrollBar(bool vertical, bool show);
    void PlaceAutoScrollBar(bool vertical);
    // A window already in a child list, or this window or one it lies in, is not added.
    bool CannotTakeAsChild(const CJWindow* child) const;
    // A window being added whose first child cannot take the focus moves it on.
    void MoveFocusOffAnUnusableFirstChild();
    // Places a window just linked as a child: kind 0 keeps its rectangle.
    void PlaceAsAddedChild(CWinPosType kind, CJWindow* relativeTo, int dx, int dy, unsigned int flags);
    // Offers the input to the children in order with the modal stop.
    bool OfferMouseDownToChildren(CMouseButtonNumber button, CPoint* point, bool activate);
    // The scroll record for a change (created when missing); TrimScrollData removes it when all
    // its values are 0.
    CScrollableWindowData* GetOrMakeScrollData();
    void TrimScrollData();
    // Loads the interface textures and shading the first time any window is made.
    static void LoadInterfaceArtOnce();
    // Whether the title dims (disabled window or parent, or a disabled look).
    bool TitleLooksDimmed();

    CRect m_Rect;
    CRect m_VisibleRect;
    CRect m_ScreenRect;
    int32_t m_ContentWidth = 0;
    int32_t m_ContentHeight = 0;
    CRect m_ClipRect;
    unsigned int m_PositionStyle = 0;
    CSkinTheme* m_pSkinTheme = nullptr;
    CJString m_Title;
    CJString m_PositionSection;
    bool m_bSavePositionSize = false;
    uint8_t m_HotKeyIndex = 255;
    uint8_t m_HotKeyLength = 0;
    uint8_t m_HotKey = 0;
    bool m_bActive = false;
    bool m_bTargetable = false;
    bool m_bOwnToolTip = false;
    bool m_bHotKeyTarget = false;
    bool m_bVisible = true;
    bool m_bEnabled = true;
    bool m_bMouseMovesWhenDisabled = false;
    bool m_bFramed = false;
    bool m_bModal = false;
    bool m_bTransparentBackground = false;
    bool m_bAlwaysOnTop = false;
    bool m_bFirstDrawNotified = false;
    uint8_t m_DragButtons = 0;
    float m_Opacity = 1.0f;
    CPoint m_DragStart;
    uint32_t m_DragDistanceSquared = 0;
    int8_t m_EdgeMargin = -1;
    int32_t m_SpacingX = -1;
    int32_t m_SpacingY = -1;
    int8_t m_SpaceAroundText = 0;
    bool m_bParseHotKey = true;
    CFont* m_pFont = nullptr;
    CColor m_BackgroundColor;
    CColor m_ForegroundColor;
    CColor m_HighlightColor;
    CColor m_ShadowColor;
    CColor m_SelectColor;
    CColor m_HasFocusColor;
    CJWindow* m_pParent = nullptr;
    CJWindow* m_pFirstChild = nullptr;
    CJWindow* m_pLastChild = nullptr;
    CJWindow* m_pNext = nullptr;
    CJWindow* m_pPrev = nullptr;
    bool m_bMarkedForClose = false;
    bool m_bDestroyPending = false;
    bool m_bDying = false;
    CScrollableWindowData* m_pScrollData = nullptr;

    static CFrameList* s_pFrameListWithUIElements;
    static CFrameList* s_pFrameListWithUITextures;
};

// A weak pointer to a window: null once the window is deleted.
typedef CNonCObjectSmartPointerToBeNulled<CJWindow> CJWindowPointer;

// Holds input dispatch open: windows destroyed meanwhile are deleted when the outermost scope
// ends, after every handler on the stack has returned.
class CJWindowDispatchScope {
public:
    CJWindowDispatchScope();
    ~CJWindowDispatchScope();
    CJWindowDispatchScope(const CJWindowDispatchScope&) = delete;
    CJWindowDispatchScope& operator=(const CJWindowDispatchScope&) = delete;
    static bool IsDispatching();
    // Queues the window for deletion at the end of the dispatch; false when none is running.
    static bool DeferDelete(CJWindow* window);
};

// Remembers a window drawing target's own offset and clipping rectangle and puts them back.
class COffsetClipState {
public:
    explicit COffsetClipState(COffsetClippedProxyFrame* frame);
    void Restore() const;

private:
    COffsetClippedProxyFrame* m_pFrame;
    int32_t m_OffsetX;
    int32_t m_OffsetY;
    CRect m_Clip;
};

// While it lives, glyphs and images draw dimmed: the opacity of "Transparent Mask" is 0.4 and
// that of "Blend Black Bias" 0.6 (when dim is true); both come back at the end.
class CDimmedDrawScope {
public:
    explicit CDimmedDrawScope(bool dim);
    ~CDimmedDrawScope();
    CDimmedDrawScope(const CDimmedDrawScope&) = delete;
    CDimmedDrawScope& operator=(const CDimmedDrawScope&) = delete;

private:
    bool m_Dim;
    float m_TransOpacity = 1.0f;
    float m_BlackBiasOpacity = 1.0f;
};

// An invisible holder whose theme is entry n of the skin-theme list: windows made with it as
// their parent argument take that theme.
class CThemeSpecifier : public CJWindow {
public:
    explicit CThemeSpecifier(unsigned int themeIndex);
};

// Interface textures loaded by the first window (null when missing) and the shading.
extern CFrame* g_pBackgroundTextureFrame;
extern CFrame* g_pTitleBackgroundTextureFrame;
extern CFrame* g_pInactiveBackgroundTextureFrame;
extern CFrame* g_pInactiveTitleBackgroundTextureFrame;
extern CColor BrightenColor;
extern CColor ExtraBrightenColor;
extern CColor DarkenColor;
extern CColor ExtraDarkenColor;
// Palette fade tables, built only on 8-bit screens.
extern CPalette* ExtraDarkenTable;
extern CPalette* DarkenTable;
extern CPalette* BrightenTable;
extern CPalette* ExtraBrightenTable;
