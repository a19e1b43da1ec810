// Frame windows: CJSolidWindow (opaque, shields the windows behind it from tool tips and the
// clipboard), CJFrameWindow (skinned background and title bar, close button, transparency
// toggle, resize grip; dragged by its body, resized by its edges) and CJToolPalette (a frame
// window with a drag handle for tool buttons).
#pragma once

#include "gui/JWindow.h"
#include "runtime/LocalizedText.h"

class CFrameWindowSkin;
class CJButton;
class CJResize;
class CJToggleRadioButton;

class CJSolidWindow : public CJWindow {
public:
    explicit CJSolidWindow(const CJWindow* parent);
    CJSolidWindow(const CJWindow* parent, const CJString& title);
    CJSolidWindow(const CJWindow* parent, const CJString* title);
    ~CJSolidWindow() override;
    // To the first child only; false without children.
    bool Cut(CClipboardQueryType query) override;
    bool Copy(CClipboardQueryType query) override;
    bool Paste(CClipboardQueryType query) override;
    bool Delete(CClipboardQueryType query) override;
    // Clears the screen's tool tip: windows behind show none.
    bool UpdateToolTip(const CPoint* point) override;
};

class CJFrameWindow : public CJSolidWindow {
public:
    // Resize flags of GetResizeFlags (0: no edge, the window moves).
    enum : unsigned int {
        eResizeLeft = 1,
        eResizeTop = 2,
        eResizeRight = 4,
        eResizeBottom = 8,
    };

    explicit CJFrameWindow(const CJWindow* parent);
    CJFrameWindow(const CJWindow* parent, const CJString& title);
    CJFrameWindow(const CJWindow* parent, const CJString* title);
    ~CJFrameWindow() override;

    // ---- Overrides ----
    void Draw(COffsetClippedProxyFrame* frame) override;
    bool MouseDoubleClick(CMouseButtonNumber button, const CPoint* point, bool* handled) override;
    bool MouseDown(CMouseButtonNumber button, CPoint* point) override;
    bool MouseUp(CMouseButtonNumber button, CPoint* point) override;
    bool MouseDragged(CPoint* point, CPoint* delta, unsigned int buttons, CSequence** cursor) override;
    bool ParentNotify(CJWindow* sender, CNotifyMessage code) override;
    bool IsOnActiveSolidWindow() const override { return m_bActive; }
    void SetPos(CRect* rect) override;
    int GetOrigonTop() const override;
    CSequence* GetMouseCursor(const CPoint* localPoint) override;
    using CJWindow::Draw;

    // ---- Added operations ----
    virtual void DrawBackground(COffsetClippedProxyFrame* frame);
    virtual void DrawForeground(COffsetClippedProxyFrame* frame);
    virtual CFont* GetTitleFont();
    virtual unsigned int GetResizeFlags(const CPoint* localPoint);

    void AddCloseButton();
    void AddTransparentToggleButton();
    void AddResizeControl();
    // The index of the name in the default sequence list, or -1 (nothing changes).
    int SetIconSequence(const char* name);
    void SetIconSequenceIndex(unsigned int index) { m_IconSequenceIndex = index; }
    unsigned int GetIconSequenceIndex() const { return m_IconSequenceIndex; }
    void SetDraggable(bool draggable) { m_bDraggable = draggable; }
    bool GetDraggable() const { return m_bDraggable; }
    // Applies the rectangle (at least the minimum size with a grip); when the minimum stopped
    // the resize, the window and the pointer stay on the dragged edge.
    void UserResizeWindow(CRect* rect, unsigned int flags, CPoint* pointer);

    CJButton* GetCloseButton() const { return m_pCloseButton; }
    CJResize* GetResizeControl() const { return m_pResizeControl; }
    CJToggleRadioButton* GetTransparencyToggle() const { return m_pTransparencyToggle; }
    CFrameWindowSkin* GetSkin() const { return m_pSkin; }
    int GetMinimumWidth() const { return m_MinimumWidth; }
    int GetMinimumHeight() const { return m_MinimumHeight; }

protected:
    void ConstructFrame();
    void PlaceTitleBarControls();

    unsigned int m_IconSequenceIndex = 0;
    CJButton* m_pCloseButton = nullptr;
    CJResize* m_pResizeControl = nullptr;
    CJToggleRadioButton* m_pTransparencyToggle = nullptr;
    bool m_bDraggable = true;
    int32_t m_MinimumWidth = 10;
    int32_t m_MinimumHeight = 10;
    CFrameWindowSkin* m_pSkin = nullptr;
};

// A dialog with one action and a Cancel button: Enter that no child takes, or the action button,
// runs the action; Esc or Cancel closes the dialog.
class CJActionDialog : public CJFrameWindow {
public:
    using CJFrameWindow::CJFrameWindow;
    bool KeyDown(unsigned int character) override;
    bool ParentNotify(CJWindow* sender, CNotifyMessage code) override;

    virtual CJButton* GetActionButton() const = 0;
    virtual CJButton* GetCancelButton() const = 0;

protected:
    virtual void RunAction() = 0;
};

class CJToolPalette : public CJFrameWindow {
public:
    // 0: the drag handle runs down the left side; 1: across the top.
    enum COrientation : int {
        eHandleLeft = 0,
        eHandleTop = 1,
    };

    CJToolPalette(const CJWindow* parent, COrientation orientation);
    ~CJToolPalette() override;
    void Draw(COffsetClippedProxyFrame* frame) override;
    int GetOrigonTop() const override;
    int GetOrigonLeft() const override;
    void DrawBackground(COffsetClippedProxyFrame* frame) override;
    using CJWindow::Draw;

private:
    COrientation m_Orientation;
};

// The frame window's texts.
extern CTranslatedJString CloseButtonToolTip;
extern CTranslatedEditorJString TransparencyButtonLabel;
extern CTranslatedEditorJString TransparencyButtonToolTip;
