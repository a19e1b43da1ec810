// CScreenWindow, the root of the window tree: it covers its drawing target, turns the mouse and
// keyboard state into window input once per update, repeats presses of held buttons for windows
// that ask, owns the floating tool tip drawn above every window, and picks the mouse cursor.
#pragma once

#include "gui/JWindow.h"

class COffsetClippedProxyFrame;

class CScreenWindow : public CJWindow {
public:
    static constexpr unsigned int kNumButtons = 5;

    CScreenWindow(CFrameInterface* destination, CFont* font);
    ~CScreenWindow() override;

    // The first screen window made (null once it is deleted).
    static CScreenWindow* Active() { return s_pDefaultGlobalInstance; }

    // ---- Overrides ----
    void Update(float dt) override;
    void Draw(COffsetClippedProxyFrame* frame) override;
    // A character no window took: children, hot keys, the message bus, then the clipboard keys.
    bool KeyDown(unsigned int character) override;
    bool IsAScreenWindow() override { return true; }
    void GrowToFit(CJWindow*, unsigned int) override {}
    bool UpdateToolTip(const CPoint* point) override;
    // Draws the whole tree and the tool tip (DrawJWindows).
    virtual void Draw();

    void SetDestFrame(CFrameInterface* destination);
    CFrameInterface* GetDestFrame() const { return m_pDestination; }
    COffsetClippedProxyFrame* GetDrawProxy() const { return m_pDrawProxy; }
    void EnableUpdates();
    void DisableUpdates();
    bool GetUpdatesEnabled() const { return m_UpdatesEnabled; }
    void SetMouseEnabled(bool enabled) { m_MouseEnabled = enabled; }
    bool GetMouseEnabled() const { return m_MouseEnabled; }
    void SetLastKeyOrButtonTime();
    uint32_t GetLastKeyOrButtonTime() const { return m_LastKeyOrButtonTime; }

    // ---- Held-button repeats ----
    void RequestMouseAutoRepeats(CJWindow* window, unsigned long delay, unsigned long interval);
    bool ThisButtonHadAnAutoRepeat() const;
    unsigned int GetCurrentButton() const { return m_CurrentButton; }

    // ---- The tool tip ----
    void SetToolTip(CToolTipOption option, CJWindow* owner, unsigned int underlineStart, const CJString& text, int x,
                    int y, unsigned int underlineLength);
    void SetToolTip(CToolTipOption option, CJWindow* owner, const CJString& text, int x, int y);
    void SetToolTip(CToolTipOption option, CJWindow* owner, const char* text, int x, int y);
    void ClearToolTip();
    // False without a tool tip; else its rectangle grown by 1 on every side.
    bool GetToolTipBoundingRect(CRect* rect) const;
    const CJString& GetToolTipText() const { return m_ToolTipText; }
    const CJString& GetToolTipWrappedText() const { return m_ToolTipWrapped; }
    const CRect& GetToolTipRect() const { return m_ToolTipRect; }

    // ---- Pointer moves and the cursor ----
    void SendGetMouseCursorMessage();
    void GenerateMouseMoveMessageIfNeeded();
    // The pointer's place as last seen; a window that moves the pointer itself says where.
    void SetLastPointerPosition(const CPoint& point)
    {
        m_LastX = point.x;
        m_LastY = point.y;
    }

    // Forgets the button mask seen at the previous update (tests start from no buttons held).
    static void ResetLastMouseButtons();

private:
    struct CAutoRepeat {
        CJWindowPointer m_pWindow;  // null once the window is gone
        uint32_t m_NextTime = 0;
        uint32_t m_Interval = 0;
        bool m_HadRepeat = false;
    };

    void SetCursorIfChanged(CSequence* cursor);
    bool ClipboardKey(unsigned int character);

    COffsetClippedProxyFrame* m_pDrawProxy = nullptr;
    CFrameInterface* m_pDestination = nullptr;
    bool m_UpdatesEnabled = true;
    uint32_t m_LastKeyOrButtonTime = 0;
    bool m_MouseWasVisible = false;
    bool m_MouseEnabled = true;
    CFont* m_pToolTipFont = nullptr;
    CColor m_ToolTipBackground;
    CColor m_ToolTipBorder;
    CJString m_ToolTipText;
    CJString m_ToolTipWrapped;
    CRect m_ToolTipRect;
    bool m_ToolTipUnderline = false;
    int32_t m_UnderlineHeight = 0;
    int32_t m_UnderlineStartX = 0;
    int32_t m_UnderlineEndX = 0;
    int32_t m_LastX = 0;
    int32_t m_LastY = 0;
    CAutoRepeat m_AutoRepeat[kNumButtons];
    unsigned int m_CurrentButton = 0;

    static CScreenWindow* s_pDefaultGlobalInstance;
    // The button mask seen at the previous update.
    static unsigned int s_WordLastMouseButton;
};
