// The colour picker: a small floating window choosing a colour by hue and saturation (a field
// to drag in) and lightness (a slider), with a sample of the chosen colour. The colour rows of
// the property window open it from their colour spot and are told of every change.
#pragma once

#include "gui/JFrameWindow.h"
#include "image/PixelTypes.h"

class CColorPropertyEditor;
class CCommand;
class CFrame;
class CJSlider;
class CJStatic;

// The hue and saturation field: hue runs left to right over 0..360, saturation grows downwards
// from grey to full, all at one lightness.
class CHueGradientControl : public CJWindow {
public:
    static constexpr int kWidth = 256;
    static constexpr int kHeight = 128;

    explicit CHueGradientControl(const CJWindow* parent);
    ~CHueGradientControl() override;

    void Draw(COffsetClippedProxyFrame* frame) override;
    // A left-button drag inside the field picks the hue and saturation under the pointer and
    // tells the parent; anywhere else the window's own dragging applies.
    bool MouseDragged(CPoint* point, CPoint* delta, unsigned int buttons, CSequence** cursor) override;
    CSequence* GetMouseCursor(const CPoint* localPoint) override;
    using CJWindow::Draw;

    // Renders the field again at the lightness.
    void SetLightness(float lightness);
    void SetHue(float hue) { m_Hue = hue; }
    void SetSaturation(float saturation) { m_Saturation = saturation; }
    void SetShow(bool show) { m_bShow = show; }
    float GetHue() const { return m_Hue; }
    float GetSaturation() const { return m_Saturation; }
    float GetLightness() const { return m_Lightness; }
    const CFrame* GetField() const { return m_pField; }

private:
    void RenderColorSelectionFrame();

    CFrame* m_pField;
    float m_Hue = 0.0f;
    float m_Saturation = 0.0f;
    float m_Lightness = 0.5f;
    bool m_bShow = true;
};

// The chosen colour, filled and outlined.
class CSelectedColorControl : public CJWindow {
public:
    explicit CSelectedColorControl(const CJWindow* parent);
    ~CSelectedColorControl() override;
    void Draw(COffsetClippedProxyFrame* frame) override;
    using CJWindow::Draw;

    void SetColor(const CColor& colour) { m_Color = colour; }
    const CColor& GetColor() const { return m_Color; }

private:
    CColor m_Color{255, 255, 255, 255};
};

class CColorPickerWindow : public CJFrameWindow {
public:
    explicit CColorPickerWindow(const CJWindow* parent);
    ~CColorPickerWindow() override;

    // Changes from the field or the slider update the texts, the sample and run the command.
    bool ParentNotify(CJWindow* sender, CNotifyMessage code) override;

    // Owned; the previous command is deleted. Run after every change (null: none).
    void SetValueChangedCommand(CCommand* command);
    // The colour of the field's hue, saturation and lightness, opaque.
    CColor GetColor() const;
    void SetValue(float hue, float saturation);
    // Renders the field again only when the lightness differs from the field's.
    void SetBrightnessValue(float lightness);

    CJStatic* GetHueText() const { return m_pHueText; }
    CJStatic* GetSaturationText() const { return m_pSaturationText; }
    CJStatic* GetLightnessText() const { return m_pLightnessText; }
    CJSlider* GetLightnessSlider() const { return m_pLightnessSlider; }
    CHueGradientControl* GetGradient() const { return m_pGradient; }
    CSelectedColorControl* GetSample() const { return m_pSample; }

private:
    CJStatic* m_pHueText = nullptr;
    CJStatic* m_pSaturationText = nullptr;
    CJStatic* m_pLightnessText = nullptr;
    CJSlider* m_pLightnessSlider = nullptr;
    CHueGradientControl* m_pGradient = nullptr;
    CSelectedColorControl* m_pSample = nullptr;
    CCommand* m_pValueChangedCommand = nullptr;
};

// Opens a picker beside the row's property window whose choices go to the row (what the colour
// rows' spot runs, installed with the other rows).
CJWindow* OpenColorPickerForRow(CColorPropertyEditor* row);
