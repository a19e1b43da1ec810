// The standard controls of the window toolkit: the push button and its on/off variants (check
// box, image check box, radio and toggle radio buttons), the text label and the framed box, the
// resize grip of frame windows and the close notification. Each draws through its theme's skin.
#pragma once

#include "gui/JWindow.h"

class CButtonSkin;
class CCommand;
class CFrame;
class CStaticTextSkin;

// ---- Buttons ----

class CJButton : public CJWindow {
public:
    explicit CJButton(const CJWindow* parent);
    CJButton(const CJWindow* parent, const CJString* title, CJButton* group);
    CJButton(const CJWindow* parent, const char* title, CJButton* group);
    CJButton(const CJWindow* parent, const CJString& title, CJButton* group);
    ~CJButton() override;

    // ---- Overrides ----
    void Update(float dt) override;
    void Draw(COffsetClippedProxyFrame* frame) override;
    bool GetLooksDisabled() override { return false; }
    bool MouseDoubleClick(CMouseButtonNumber button, const CPoint* point, bool* handled) override;
    bool MouseDown(CMouseButtonNumber button, CPoint* point) override;
    bool MouseUp(CMouseButtonNumber button, CPoint* point) override;
    bool MouseDownAutoRepeat(CMouseButtonNumber button, CPoint* point) override;
    bool MouseMoved(CPoint* point, CPoint* delta, CSequence** cursor) override;
    bool KeyDown(unsigned int character) override;
    bool ActivatedByShortcutMessage() override;
    void ActiveMessage(unsigned int active) override { CJWindow::ActiveMessage(active); }
    void AutoSetEnabled() override;
    bool UpdateToolTip(const CPoint* point) override;
    bool GetWantsHotkey() override { return true; }
    using CJWindow::Draw;

    // ---- Added operations ----
    virtual bool HandleSkinMessage(CMessage* message);
    virtual void FixSize();
    virtual void SetJustification(unsigned int justification) { m_Justification = justification; }
    virtual void SetValue(unsigned int value);
    virtual unsigned int GetValue() { return m_Value; }
    // The was-pressed latch: true once after each press.
    virtual bool WasPressed();
    // The press with its sound.
    virtual void Pressed();
    // The press without the sound: the command, or code 0 to the parent.
    virtual void PressedSilent();
    virtual bool IsLocalPointInImpage(const CPoint& point, CFrameInterface* image);
    virtual void PlayPressedSound();
    virtual void PlayHoverSound();
    virtual void PlayExitHoverSound();
    virtual bool IsLocalPointInPolygon(const CPoint&) { return false; }

    // ---- Commands (owned; the one replaced is deleted) ----
    void SetCommand(CCommand* command);
    void SetDoubleClickCommand(CCommand* command);
    void SetOnHoverCommand(CCommand* command);
    void SetOnExitHoverCommand(CCommand* command);
    CCommand* GetCommand() const { return m_pCommand; }

    // ---- Tool tip, images, look ----
    void SetToolTip(const CJString* text, CToolTipOption option);
    void SetToolTip(const char* text, CToolTipOption option);
    const CJString& GetToolTipText() const { return m_ToolTipText; }
    void SetForceTextOverlay(bool force);
    bool GetForceTextOverlay() const { return m_bForceTextOverlay; }
    void SetDrawHoverInBack(bool back) { m_bDrawHoverInBack = back; }
    bool GetDrawHoverInBack() const { return m_bDrawHoverInBack; }
    void SetHoverScaleMultiplier0to1(float scale, float adjustTime);
    float GetHoverScale() const { return m_HoverScale; }
    float GetHoverTime() const { return m_HoverTime; }
    // 1 + scale x hover time / adjust time (a zero adjust time counts as fully grown).
    float GetHoverGrowthFactor() const;
    void SetImage(CFrame* image, bool isPressedImage, bool isCentred);
    void SetImages(CFrame* normal, CFrame* pressed, CFrame* hover, bool isPositionedByImages, int x, int y);
    CFrame* GetNormalImage() const { return m_pNormalImage; }
    CFrame* GetPressedImage() const { return m_pPressedImage; }
    CFrame* GetHoverImage() const { return m_pHoverImage; }
    bool GetImageCentred() const { return m_bImageCentred; }
    unsigned int GetJustification() const { return m_Justification; }
    void SetAutoRepeat(bool repeat) { m_bAutoRepeat = repeat; }

    // ---- State ----
    bool GetMouseInControl() const { return m_bMouseInControl; }
    bool GetPressedFlag() const { return m_bPressed; }
    bool GetPressFlash() const { return m_bPressFlash; }
    CJButton* GetNextInGroup() const { return m_pNextInGroup; }
    CButtonSkin* GetSkin() const { return m_pSkin; }
    bool IsLocalPointInControl(const CPoint& point);
    bool IsScreenPointInControl(const CPoint& point);

protected:
    // The part every constructor shares: defaults, the skin, the size, the group ring.
    void ConstructButton(CJButton* group);
    // An image button without a tool tip shows its title, its hot key underlined.
    void TakeTitleAsToolTip(int underlineLength);

    bool m_bPressed = false;
    bool m_bMouseInControl = false;
    bool m_bWasPressed = false;
    bool m_bPressFlash = false;
    unsigned int m_Value = 0;
    unsigned int m_Justification = eJustifyCenter;
    CJButton* m_pNextInGroup = nullptr;
    CFrame* m_pNormalImage = nullptr;
    CFrame* m_pPressedImage = nullptr;
    CFrame* m_pHoverImage = nullptr;
    bool m_bDrawHoverInBack = false;
    bool m_bImageCentred = false;
    CJString m_ToolTipText;
    CToolTipOption m_ToolTipOption = 1;
    int32_t m_UnderlineStart = -1;
    int32_t m_UnderlineLength = 0;
    bool m_bAutoRepeat = false;
    CCommand* m_pCommand = nullptr;
    CCommand* m_pDoubleClickCommand = nullptr;
    CCommand* m_pEnterCommand = nullptr;
    CCommand* m_pLeaveCommand = nullptr;
    bool m_bForceTextOverlay = false;
    CButtonSkin* m_pSkin = nullptr;
    float m_HoverScale = 0.0f;
    float m_HoverAdjustTime = 0.1f;
    float m_HoverTime = 0.0f;
};

// A button that, once on, cannot be turned off by pressing; it turns the rest of its group off.
class CJRadioButton : public CJButton {
public:
    CJRadioButton(const CJWindow* parent, const CJString* title, CJButton* group);
    CJRadioButton(const CJWindow* parent, const char* title, CJButton* group);
    CJRadioButton(const CJWindow* parent, const CJString& title, CJButton* group);
    ~CJRadioButton() override;
    bool ActivatedByShortcutMessage() override;
    void Pressed() override;
    void PlayPressedSound() override;
};

// A radio button that can also be turned off again.
class CJToggleRadioButton : public CJButton {
public:
    CJToggleRadioButton(const CJWindow* parent, const CJString& title, CJButton* group);
    ~CJToggleRadioButton() override;
    void Pressed() override;
    void PlayPressedSound() override;
};

// A button with a small box and a cross beside its title; each press toggles it.
class CJCheckBox : public CJButton {
public:
    explicit CJCheckBox(const CJWindow* parent);
    CJCheckBox(const CJWindow* parent, const char* title, CJButton* group);
    CJCheckBox(const CJWindow* parent, const CJString& title, CJButton* group);
    ~CJCheckBox() override;
    void Draw(COffsetClippedProxyFrame* frame) override;
    void SetTitle(const CJString& title) override;
    void Pressed() override;
    void PlayPressedSound() override;
    using CJWindow::SetTitle;

    virtual void DrawDownButton(COffsetClippedProxyFrame* frame, long x, long y);
    virtual void DrawHoverButton(COffsetClippedProxyFrame* frame, long x, long y);
    virtual void DrawUpButton(COffsetClippedProxyFrame* frame, long x, long y);
    virtual void DrawCheckIndicator(COffsetClippedProxyFrame* frame, long x, long y);
    virtual void DrawBackground(COffsetClippedProxyFrame* frame);

    int GetIndicatorSize() const { return m_IndicatorSize; }

protected:
    // Width from the title and the indicator, height from the indicator and the line pitch.
    void SizeToTitle();

    int32_t m_IndicatorSize = 0;
};

// A check box drawn from images (press, default and check images; not owned).
class CJImageCheckBox : public CJCheckBox {
public:
    explicit CJImageCheckBox(const CJWindow* parent);
    CJImageCheckBox(const CJWindow* parent, const CJString& title, CJButton* group);
    ~CJImageCheckBox() override;
    void DrawDownButton(COffsetClippedProxyFrame* frame, long x, long y) override;
    void DrawHoverButton(COffsetClippedProxyFrame* frame, long x, long y) override;
    void DrawUpButton(COffsetClippedProxyFrame* frame, long x, long y) override;
    void DrawCheckIndicator(COffsetClippedProxyFrame* frame, long x, long y) override;
    void DrawBackground(COffsetClippedProxyFrame* frame) override;
    virtual void AdjustSize();

    void SetPressImage(CFrame* image);
    void SetDefaultImage(CFrame* image);
    void SetCheckImage(CFrame* image);

protected:
    CFrame* m_pPressImage = nullptr;
    CFrame* m_pDefaultImage = nullptr;
    CFrame* m_pCheckImage = nullptr;
};

// ---- Labels and boxes ----

// Where a label shows its tool tip: 1 over the text, any other value at the pointer.
typedef unsigned int CToolTipPosition;

class CJStatic : public CJWindow {
public:
    static constexpr unsigned int kNoLimit = 0xFFFFFFFFu;

    CJStatic(const CJWindow* parent, const CJString& title);
    CJStatic(const CJWindow* parent, const CJString* title);
    CJStatic(const CJWindow* parent, const char* title);
    explicit CJStatic(const CJWindow* parent);
    ~CJStatic() override;

    void Draw(COffsetClippedProxyFrame* frame) override;
    void SetTitle(const CJString& title) override;
    void SetFont(CFont* font) override;
    bool UpdateToolTip(const CPoint* point) override;
    bool GetWantsHotkey() override;
    using CJWindow::Draw;
    using CJWindow::SetTitle;

    virtual void SetJustification(unsigned int justification) { m_FirstJustification = justification; }
    virtual void SetTitleWithoutResizing(const CJString& title);
    virtual void SetFontWithoutResizing(CFont* font);
    virtual void SetTitleWithoutResizing(const char* title);

    void SetMaxSize(unsigned int width, unsigned int height);
    void SetToolTip(const CJString& text, CToolTipOption option, CToolTipPosition position);
    bool IsMultiLine() const { return m_bMultiLine; }
    unsigned int GetJustification() const { return m_FirstJustification; }

protected:
    void ConstructStatic(const CJString* title);
    int Space() const { return m_SpaceAroundText; }

    CJString m_ToolTipText;
    CToolTipOption m_ToolTipOption = 1;
    CToolTipPosition m_ToolTipPosition = 0;
    bool m_bMultiLine = false;
    unsigned int m_MaxWidth = kNoLimit;
    unsigned int m_MaxHeight = kNoLimit;
    unsigned int m_FirstJustification = eJustifyLeft;
    unsigned int m_FirstLeftMargin = 0;
    unsigned int m_FirstRightMargin = 0;
    unsigned int m_LaterJustification = eJustifyLeft;
    unsigned int m_LaterLeftMargin = 0;
    unsigned int m_LaterRightMargin = 0;
    CStaticTextSkin* m_pSkin = nullptr;
};

// A plain framed box that groups controls; a size of 0 fills the parent in that direction.
class CJStaticBox : public CJWindow {
public:
    CJStaticBox(const CJWindow* parent, int width, int height);
    ~CJStaticBox() override;
    void Draw(COffsetClippedProxyFrame* frame) override;
    void SetPos(CRect* rect) override;
    using CJWindow::Draw;

protected:
    void FixUpSize();

    int32_t m_FixedWidth;
    int32_t m_FixedHeight;
};

// ---- Grip, close notification, local rectangle ----

// The grip in a frame window's corner that resizes its parent when dragged.
class CJResize : public CJWindow {
public:
    explicit CJResize(const CJWindow* parent);
    ~CJResize() override;
    void Draw(COffsetClippedProxyFrame* frame) override;
    bool MouseDragged(CPoint* point, CPoint* delta, unsigned int buttons, CSequence** cursor) override;
    CSequence* GetMouseCursor(const CPoint* localPoint) override;
    using CJWindow::Draw;

    // The resize flags of the running drag of the frame window (1 left, 2 top, 4 right, 8 bottom).
    unsigned int m_ResizeFlags = 0;
};

// An invisible child that runs its command when it is destroyed with its window.
class CCloseNotification : public CJWindow {
public:
    explicit CCloseNotification(CCommand* command);
    ~CCloseNotification() override;
    void Destroy() override;

private:
    CCommand* m_pCommand;
};

// The size-only rectangle (0, 0, width, height) of hit tests in a window's own coordinates.
struct LocalPosCRect {
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    bool PtInRect(const CPoint* point) const
    {
        return point->x >= 0 && point->x < m_Width && point->y >= 0 && point->y < m_Height;
    }
    // The address of one shared rectangle set to (0, 0, width, height), overwritten by every call.
    const CRect* operator&() const;
};
