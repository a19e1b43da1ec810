/*
 * Draws a hue and saturation field, a lightness slider, value texts and a colour sample, and turns
 * input on them into one colour. The field control holds the three values that GetColor converts;
 * the slider and texts are not read for it. A drag or slider move reaches ParentNotify, which
 * updates the field and texts first, then the sample, and last runs the owned command that hands
 * the colour to the row. That command may destroy the windows, so code after a notification checks
 * a CJWindowPointer before touching members.
 */
#include "editors/ColorPickerWindow.h"

#include <algorithm>

#include "blit/BlitNormal.h"
#include "editors/ObjectEditor.h"
#include "editors/ValuePropertyEditors.h"
#include "gui/JSlider.h"
#include "gui/JWindowControls.h"
#include "image/Frame.h"
#include "image/OffsetClippedProxyFrame.h"
#include "image/Palette.h"
#include "runtime/Command.h"
#include "runtime/LocalizedText.h"

namespace {

CTranslatedEditorJString PickerTitle("Color");
CTranslatedEditorJString HueLabel("H:", "Hue");
CTranslatedEditorJString SaturationLabel("S:", "Saturation");
CTranslatedEditorJString LightnessLabel("V:", "Lightness");
CTranslatedEditorJString DragHint("Drag ");

constexpr const char* kPositionSection = "ColorPickerWindow";
constexpr const char* kUnknownValue = "??";
// The widest value a text shows: texts keep their width when their value changes.
constexpr const char* kValueWidthSample = "3600";
// Slider values are divided by one less than this, so 127 is full lightness.
constexpr unsigned int kLightnessSteps = 128;

// A channel or value of 0..1 scaled to 0..255 (or a hue as it is): negatives 0, truncated.
unsigned int Whole(float value) { return value > 0.0f ? unsigned(value) : 0u; }

CColor ColorOf(float hue, float saturation, float lightness)
{
    float r = 0.0f, g = 0.0f, b = 0.0f;
    CPalette::HSL_to_RGB(hue, saturation, lightness, &r, &g, &b);
    return CColor(Whole(r * 255.0f), Whole(g * 255.0f), Whole(b * 255.0f), 255);
}

void ShowWhole(CJStatic* text, float value)
{
    CJString title;
    title.AppendDecimal(int32_t(Whole(value)));
    text->SetTitleWithoutResizing(title);
}

CJStatic* NewValueText(CJWindow* parent)
{
    // Shows the unknown mark until the first SetValue or SetBrightnessValue writes a number.
    CJStatic* text = new CJStatic(parent, kUnknownValue);
    text->PinWidth(kValueWidthSample);
    return text;
}

// A choice in the picker goes to the row that opened it.
class CPickerChoiceCommand : public CCommand {
public:
    CPickerChoiceCommand(CColorPropertyEditor* row, CColorPickerWindow* picker) : m_pRow(row), m_pPicker(picker) {}
    void Execute() override { m_pRow->ColorPicked(m_pPicker->GetColor()); }

private:
    // Both pointers are borrowed. The picker owns this command and deletes it in its destructor,
    // so m_pPicker stays valid as long as the command does.
    CColorPropertyEditor* m_pRow;
    CColorPickerWindow* m_pPicker;
};

}  // namespace

// ---- CHueGradientControl ----

CHueGradientControl::CHueGradientControl(const CJWindow* parent) : CJWindow(parent), m_pField(new CFrame)
{
    SetSize(kWidth, kHeight);
    // The frame needs its size and depth before the first rendering writes pixels into it.
    m_pField->Initialize(kWidth, kHeight, CFrame::GetDefaultGraphicBitDepth());
    RenderColorSelectionFrame();
}

CHueGradientControl::~CHueGradientControl() { delete m_pField; }

void CHueGradientControl::RenderColorSelectionFrame()
{
    for (int y = 0; y < kHeight; ++y) {
        // Dividing by size minus one makes the last row exactly 1 and the last column exactly 360
        // degrees.
        const float saturation = float(y) / float(kHeight - 1);
        for (int x = 0; x < kWidth; ++x)
            m_pField->PSet(x, y, ColorOf(float(x) / float(kWidth - 1) * 360.0f, saturation, m_Lightness));
    }
}

void CHueGradientControl::SetLightness(float lightness)
{
    // Store the value first, since the rendering reads m_Lightness for every pixel.
    m_Lightness = lightness;
    RenderColorSelectionFrame();
}

void CHueGradientControl::Draw(COffsetClippedProxyFrame* frame)
{
    COffsetClipState state(frame);
    SetupOffsetAndClipForDrawingThisWindow(frame);
    if (m_bShow)
        frame->Blit(m_pField, 0, 0, &BlitNormal);
    CRect whole(0, 0, GetWidth(), GetHeight());
    frame->Box(&whole, GetShadowColor());
    state.Restore();
}

bool CHueGradientControl::MouseDragged(CPoint* point, CPoint* delta, unsigned int buttons, CSequence** cursor)
{
    const CRect& area = GetScreenRect();
    // The size checks also guard the divisions below against an empty rectangle.
    if (!(buttons & 1u) || !point || !area.PtInRect(point->x, point->y) || area.GetWidth() <= 0 ||
        area.GetHeight() <= 0)
        return CJWindow::MouseDragged(point, delta, buttons, cursor);
    // Measured from the control's screen corner: in a 256 by 128 area, an offset of 64, 32 gives
    // hue 90 and saturation 0.25.
    m_Hue = float(point->x - area.left) / float(area.GetWidth()) * 360.0f;
    m_Saturation = float(point->y - area.top) / float(area.GetHeight());
    // The parent's command may delete this control, so the cursor is set only if it still exists.
    CJWindowPointer alive(this);
    NotifyParent(eNotifyValueChanged);
    if (alive && cursor)
        *cursor = GetStandardCursor(eCursorMoving);
    return true;
}

CSequence* CHueGradientControl::GetMouseCursor(const CPoint*) { return GetStandardCursor(eCursorSetXY); }

// ---- CSelectedColorControl ----

CSelectedColorControl::CSelectedColorControl(const CJWindow* parent) : CJWindow(parent) { SetSize(20, 20); }

CSelectedColorControl::~CSelectedColorControl() = default;

void CSelectedColorControl::Draw(COffsetClippedProxyFrame* frame)
{
    COffsetClipState state(frame);
    SetupOffsetAndClipForDrawingThisWindow(frame);
    CRect whole(0, 0, GetWidth(), GetHeight());
    frame->FillBox(&whole, m_Color);
    frame->Box(&whole, GetShadowColor());
    state.Restore();
}

// ---- CColorPickerWindow ----

CColorPickerWindow::CColorPickerWindow(const CJWindow* parent) : CJFrameWindow(parent, PickerTitle)
{
    AddCloseButton();

    CJStatic* hueLabel = new CJStatic(this, HueLabel);
    AddChild(hueLabel, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    m_pHueText = NewValueText(this);
    AddChild(m_pHueText, eWinPosRightOfPrevious, nullptr, 0, 0, 0);
    AddChild(new CJStatic(this, SaturationLabel), eWinPosRightOfPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    m_pSaturationText = NewValueText(this);
    AddChild(m_pSaturationText, eWinPosRightOfPrevious, nullptr, 0, 0, 0);
    AddChild(new CJStatic(this, LightnessLabel), eWinPosRightOfPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    m_pLightnessText = NewValueText(this);
    AddChild(m_pLightnessText, eWinPosRightOfPrevious, nullptr, 0, 0, 0);

    m_pGradient = new CHueGradientControl(this);
    AddChild(m_pGradient, eWinPosBelow, m_pHueText, kDefaultSpacing, kDefaultSpacing, 0);

    // The gradient must exist by now, because the slider copies its width.
    m_pLightnessSlider = new CJSlider(this, kLightnessSteps, 0);
    // Starts at 64, near the field's initial lightness of 0.5. Notifying here could reach
    // ParentNotify while m_pSample is still null.
    m_pLightnessSlider->SetValue(kLightnessSteps / 2, eDoNotNotifyParent);
    m_pLightnessSlider->SetWidth(m_pGradient->GetWidth());
    AddChild(m_pLightnessSlider, eWinPosBelowPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);

    m_pSample = new CSelectedColorControl(this);
    AddChild(m_pSample, eWinPosRightOf, m_pGradient, kDefaultSpacing, kDefaultSpacing, 0);
    m_pSample->SetColor(GetColor());

    AddChild(new CJStatic(this, DragHint), eWinPosBelow, m_pLightnessSlider, kDefaultSpacing, kDefaultSpacing, 0);

    m_pHueText->SetJustification(eJustifyLeft);
    // Puts the right edge at x 640, so a width of 300 gives x 340. LoadPosition runs afterwards,
    // so a position it applies replaces this one.
    SetXYPos(640 - GetWidth(), 0);
    LoadPosition(kPositionSection, false);
}

CColorPickerWindow::~CColorPickerWindow() { delete m_pValueChangedCommand; }

void CColorPickerWindow::SetValueChangedCommand(CCommand* command)
{
    // Setting the same command again must return early; otherwise it would be deleted and then
    // kept as a dangling pointer.
    if (command == m_pValueChangedCommand)
        return;
    delete m_pValueChangedCommand;
    m_pValueChangedCommand = command;
}

CColor CColorPickerWindow::GetColor() const
{
    return ColorOf(m_pGradient->GetHue(), m_pGradient->GetSaturation(), m_pGradient->GetLightness());
}

// Updates the texts and the field's values only; the sample and the command are left to
// ParentNotify.
void CColorPickerWindow::SetValue(float hue, float saturation)
{
    ShowWhole(m_pHueText, hue);
    ShowWhole(m_pSaturationText, saturation * 255.0f);
    m_pGradient->SetHue(hue);
    m_pGradient->SetSaturation(saturation);
}

void CColorPickerWindow::SetBrightnessValue(float lightness)
{
    // A new lightness recomputes all 256 by 128 pixels, so an unchanged one skips that and only
    // rewrites the text. The slider itself is not moved.
    if (lightness != m_pGradient->GetLightness())
        m_pGradient->SetLightness(lightness);
    ShowWhole(m_pLightnessText, lightness * 255.0f);
}

bool CColorPickerWindow::ParentNotify(CJWindow* sender, CNotifyMessage code)
{
    if (code == eNotifyValueChanged && sender && (sender == m_pGradient || sender == m_pLightnessSlider)) {
        if (sender == m_pGradient)
            SetValue(m_pGradient->GetHue(), m_pGradient->GetSaturation());
        else
            SetBrightnessValue(std::min(float(m_pLightnessSlider->GetValue()) / float(kLightnessSteps - 1), 1.0f));
        // Must follow the calls above, because GetColor reads the values they store in the field.
        m_pSample->SetColor(GetColor());
        if (m_pValueChangedCommand) {
            // The command may close this window (its row going with a rebuilt property window).
            CJWindowPointer alive(this);
            m_pValueChangedCommand->Execute();
            if (!alive)
                return true;
        }
    }
    return CJFrameWindow::ParentNotify(sender, code);
}

// ---- Opening from a colour row ----

CJWindow* OpenColorPickerForRow(CColorPropertyEditor* row)
{
    CObjectEditor* window = row ? row->GetObjectEditor() : nullptr;
    if (!window)
        return nullptr;
    CColorPickerWindow* picker = new CColorPickerWindow(window);
    // Created after the picker because the command keeps a pointer to it; the picker then takes
    // ownership.
    picker->SetValueChangedCommand(new CPickerChoiceCommand(row, picker));
    window->OpenWindow(picker, eWinPosCentred);
    return picker;
}
