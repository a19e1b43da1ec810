/*
 * Builds the property window's rows for text, points, colours, numbers and check boxes.
 * AddControls makes a row's controls and fills them from the instance, ParentNotify turns a
 * control's notification into a stored value, and Refresh copies the stored value back into the
 * controls. These last two and SetEnabled check their control pointers first, so they do nothing
 * before AddControls has run. Text, point, colour and number edits open an undo checkpoint before
 * the store and notify the object after it. A picked colour takes the same way to the property as
 * a typed one, through the spins.
 */
#include "editors/ValuePropertyEditors.h"

#include <type_traits>
#include <cmath>

#include "editors/ColorPickerWindow.h"
#include "editors/ObjectEditor.h"
#include "gui/JEdit.h"
#include "gui/JSpin.h"
#include "gui/JWindowControls.h"
#include "image/OffsetClippedProxyFrame.h"
#include "object/EditorInfoProperty.h"
#include "object/Undo.h"
#include "runtime/Command.h"
#include "runtime/LocalizedText.h"

namespace {

CTranslatedEditorJString RedLabel("R:", "Red");
CTranslatedEditorJString GreenLabel("G:", "Green");
CTranslatedEditorJString BlueLabel("B:", "Blue");
CTranslatedEditorJString AlphaLabel("A:", "Alpha");
CTranslatedEditorJString ColorSpotTitle("Color Spot");

// Handed to PinWidth, so that a text field takes its width from this sample and not from the value
// it shows.
constexpr const char* kEditWidthSample = "Max Edit Field Width Example Text WWWWWWWWWWW";

// Shared by all colour rows and set through SetPickerOpener; while it is null, pressing a colour
// spot opens nothing.
CColorPropertyEditor::CPickerOpener s_pPickerOpener = nullptr;

// Translation checks are off while a row stores text typed into it.
class CValidationOffScope {
public:
    // The state found is kept, not assumed to be on, so scopes can nest: an inner one that finds
    // the checks off leaves them off for the outer one.
    CValidationOffScope() : m_Previous(CLocalizedText::s_ValidationEnabled)
    {
        CLocalizedText::s_ValidationEnabled = false;
    }
    ~CValidationOffScope() { CLocalizedText::s_ValidationEnabled = m_Previous; }
    // A copy would put the flag back a second time, at the end of its own life, so copying is
    // ruled out.
    CValidationOffScope(const CValidationOffScope&) = delete;
    CValidationOffScope& operator=(const CValidationOffScope&) = delete;

private:
    bool m_Previous;
};

// A number of the spin's range: unsigned values as their two 16-bit halves, so the float
// keeps the high part exact.
template <class T>
float RangeFloat(T value)
{
    // For 0xFFFF0001 the high half gives 65535 * 65536 = 4294901760, which a float holds exactly.
    // Adding the low half 1 then rounds back to the same number, because floats of that size are
    // 256 apart.
    if constexpr (std::is_same_v<T, unsigned int>)
        return float(value >> 16) * 65536.0f + float(value & 0xFFFFu);
    else
        return float(value);
}

// For int and long properties the answer is a typed null pointer, and if constexpr keeps
// GetSpecialValues from being compiled for them. Callers must test the result; in return the same
// row code serves all the number types.
template <class TProperty>
auto SpecialValuesOf(const TProperty* property)
{
    if constexpr (std::is_same_v<TProperty, CIntProperty> || std::is_same_v<TProperty, CLongProperty>)
        return static_cast<CDynamicList*>(nullptr);
    else
        return property->GetSpecialValues();
}

CJStatic* NewLabel(CJWindow* page, const CJString& text) { return new CJStatic(page, text); }

// True when the value is one of the property's named special values.
template <class TProperty, class T>
bool IsSpecialValue(const TProperty* property, T value)
{
    // A null list ends the loop before its first pass. Each entry is cast to the value's own type
    // before the comparison, so a float property compares floats.
    auto* list = SpecialValuesOf(property);
    for (unsigned int i = 0; list && i < list->GetNumItems(); ++i)
        if (static_cast<T>(list->GetData(i)) == value)
            return true;
    return false;
}

}  // namespace

// ---- Text ----

template <class TProperty>
CTextPropertyEditor<TProperty>::CTextPropertyEditor(const TProperty* property, const CProperty* top,
                                                    CObjectEditor* editor, CInstanceData* instance)
    : CPropertyEditor(property, top, editor, instance), m_pTypedProperty(property)
{
}

template <class TProperty>
CTextPropertyEditor<TProperty>::~CTextPropertyEditor() = default;

template <class TProperty>
int CTextPropertyEditor<TProperty>::GetHeight()
{
    // Returns 0 for a single-line field and for a multi-line one that shows fewer than two lines;
    // only taller fields are measured.
    if (!m_pTypedProperty->GetIsMultiLine() || m_pTypedProperty->GetLinesOfTextToShow() < 2)
        return 0;
    // A temporary edit, given the same line count as the one AddControls makes, supplies the
    // height and goes when this method returns.
    CJEdit measure(GetWindow());
    measure.SetMultiLineHeight(m_pTypedProperty->GetLinesOfTextToShow());
    return measure.GetHeight();
}

template <class TProperty>
void CTextPropertyEditor<TProperty>::AddControls(bool enabled)
{
    CJWindow* page = GetWindow();
    CJString value;
    m_pTypedProperty->GetValueAsAscii(m_pInstance, value);
    m_pEdit = new CJEdit(page, CJString());
    m_pEdit->PinWidth(kEditWidthSample);
    m_pEdit->SetAllowZoom(true);
    if (m_pTypedProperty->GetIsMultiLine()) {
        m_pEdit->SetMultiLineHeight(m_pTypedProperty->GetLinesOfTextToShow());
        m_pEdit->SetAllowEnterCharacters(true);
    }
    // Set after the line mode, so that a value with line breaks meets a field that already accepts
    // them. Refresh uses the same GetText, which keeps both displays alike.
    m_pEdit->SetTitle(m_pTypedProperty->GetText(m_pInstance));
    m_pEdit->SetEnabled(enabled);
    AddControl(m_pEdit, eWinPosRightOfPrevious);
}

template <class TProperty>
bool CTextPropertyEditor<TProperty>::ParentNotify(CJWindow* child, unsigned int code)
{
    if (!m_pEdit || child != m_pEdit || code != eNotifyValueChanged)
        return false;
    // Opened before the store, so that the change falls inside the checkpoint. This scope and the
    // next last to the end of the method, so the object's answer to the notification also runs
    // inside the checkpoint and with translation checks off.
    CUndoCheckPoint checkpoint("TextPropertyCheckpoint", m_pTypedProperty->GetName());
    CValidationOffScope validation;
    m_pTypedProperty->SetInternalValue(m_pInstance, m_pEdit->GetTitleJ());
    NotifyObjectThatEditorChangedPropertyValue();
    return true;
}

template <class TProperty>
void CTextPropertyEditor<TProperty>::SetEnabled(bool enabled)
{
    if (m_pEdit)
        m_pEdit->SetEnabled(enabled);
}

template <class TProperty>
void CTextPropertyEditor<TProperty>::Refresh()
{
    if (m_pEdit)
        m_pEdit->SetTitle(m_pTypedProperty->GetText(m_pInstance));
}

// The member functions are defined in this source file, so a property type gets this row only
// through an explicit instantiation here; using another type without one fails at link time.
template class CTextPropertyEditor<CJStringProperty>;

// ---- Points ----

template <class TProperty, class TPoint>
CPointPropertyEditorTemplate<TProperty, TPoint>::CPointPropertyEditorTemplate(const TProperty* property,
                                                                              const CProperty* top,
                                                                              CObjectEditor* editor,
                                                                              CInstanceData* instance)
    : CPropertyEditor(property, top, editor, instance), m_pTypedProperty(property)
{
}

template <class TProperty, class TPoint>
CPointPropertyEditorTemplate<TProperty, TPoint>::~CPointPropertyEditorTemplate() = default;

template <class TProperty, class TPoint>
void CPointPropertyEditorTemplate<TProperty, TPoint>::AddControls(bool enabled)
{
    CJWindow* page = GetWindow();
    AddControl(NewLabel(page, CJString("X:")), eWinPosRightOfPrevious);
    m_pX = new CJSpin(page, "", "10000");
    m_pX->SetEnabled(enabled);
    AddControl(m_pX, eWinPosRightOfPrevious);
    AddControl(NewLabel(page, CJString("Y:")), eWinPosRightOfPrevious);
    m_pY = new CJSpin(page, "", "10000");
    m_pY->SetEnabled(enabled);
    AddControl(m_pY, eWinPosRightOfPrevious);
    // The spins are made without a value; this fills both from the stored point.
    Refresh();
}

template <class TProperty, class TPoint>
bool CPointPropertyEditorTemplate<TProperty, TPoint>::ParentNotify(CJWindow* child, unsigned int code)
{
    // Both spins are made together in AddControls, so testing m_pX covers m_pY as well.
    if (!m_pX || (child != m_pX && child != m_pY) || code != eNotifyValueChanged)
        return false;
    constexpr bool isFloat = std::is_same_v<TPoint, CFPoint>;
    CUndoCheckPoint checkpoint(isFloat ? "FPointPropertyCheckpoint" : "PointPropertyCheckpoint",
                               m_pTypedProperty->GetName());
    // Both coordinates are read whichever spin changed, because the property is stored as a whole
    // point. The branch is chosen at compile time, so an integer point is never read through
    // floats.
    TPoint point;
    if constexpr (isFloat) {
        point.x = m_pX->GetFloatValue();
        point.y = m_pY->GetFloatValue();
    } else {
        point.x = m_pX->GetIntValue();
        point.y = m_pY->GetIntValue();
    }
    m_pTypedProperty->SetInternalValue(m_pInstance, point);
    NotifyObjectThatEditorChangedPropertyValue();
    return true;
}

template <class TProperty, class TPoint>
void CPointPropertyEditorTemplate<TProperty, TPoint>::SetEnabled(bool enabled)
{
    if (m_pX) {
        m_pX->SetEnabled(enabled);
        m_pY->SetEnabled(enabled);
    }
}

template <class TProperty, class TPoint>
void CPointPropertyEditorTemplate<TProperty, TPoint>::Refresh()
{
    if (!m_pX)
        return;
    const TPoint& point = m_pTypedProperty->GetFieldValue(m_pInstance);
    if constexpr (std::is_same_v<TPoint, CFPoint>) {
        m_pX->SetFloatValue(point.x);
        m_pY->SetFloatValue(point.y);
    } else {
        m_pX->SetValue(int(point.x));
        m_pY->SetValue(int(point.y));
    }
}

template class CPointPropertyEditorTemplate<CPointProperty, CPoint>;
template class CPointPropertyEditorTemplate<CFPointProperty, CFPoint>;

// ---- Colour spot ----

CColorSpot::CColorSpot(const CJWindow* parent, const CColor* colour, CCommand* command)
    : CJWindow(parent, CJString(ColorSpotTitle)), m_pColor(colour), m_pCommand(command)
{
    SetSize(22, 22);
}

// The spot owns its command, which must therefore come from new or be null. The colour is only
// pointed at and is not released here.
CColorSpot::~CColorSpot() { delete m_pCommand; }

void CColorSpot::Draw(COffsetClippedProxyFrame* frame)
{
    // The frame's offset and clip are saved before this window's own are set up and put back
    // afterwards, so that later drawing on the same frame is not shifted or cut off.
    COffsetClipState state(frame);
    SetupOffsetAndClipForDrawingThisWindow(frame);
    CRect whole(0, 0, GetWidth(), GetHeight());
    if (m_pColor)
        frame->FillBox(&whole, *m_pColor);
    state.Restore();
}

bool CColorSpot::MouseDown(CMouseButtonNumber button, CPoint* point)
{
    // Other buttons, and a spot without a command, are left to the base class.
    if (button == eLeftButton && m_pCommand) {
        m_pCommand->Execute();
        return true;
    }
    return CJWindow::MouseDown(button, point);
}

CSequence* CColorSpot::GetMouseCursor(const CPoint*) { return GetStandardCursor(eCursorSetXY); }

// ---- Colour ----

void CColorPropertyEditor::SetPickerOpener(CPickerOpener opener) { s_pPickerOpener = opener; }

CColorPropertyEditor::CColorPropertyEditor(const CColorProperty* property, const CProperty* top, CObjectEditor* editor,
                                           CInstanceData* instance)
    : CPropertyEditor(property, top, editor, instance), m_pTypedProperty(property)
{
}

CColorPropertyEditor::~CColorPropertyEditor()
{
    if (CJWindow* picker = m_pPicker) {
        // A picker whose window goes later must not reach this row any more.
        if (auto* colourPicker = dynamic_cast<CColorPickerWindow*>(picker))
            colourPicker->SetValueChangedCommand(nullptr);
        picker->Close();
    }
}

void CColorPropertyEditor::AddControls(bool enabled)
{
    CJWindow* page = GetWindow();
    const CJString* labels[4] = {&RedLabel, &GreenLabel, &BlueLabel, &AlphaLabel};
    // Without alpha no fourth spin is made; the other methods test m_pSpins[3] and take null to
    // mean that the row has no alpha channel.
    const unsigned int channels = m_pTypedProperty->GetIncludeAlpha() ? 4 : 3;
    for (unsigned int i = 0; i < channels; ++i) {
        AddControl(NewLabel(page, *labels[i]), eWinPosRightOfPrevious);
        m_pSpins[i] = new CJSpin(page, "", "2558");
        // StoreFromSpinners casts the spin values to unsigned with no check of its own, so the
        // channel limits are set here.
        m_pSpins[i]->SetRange(0.0f, 255.0f);
        m_pSpins[i]->SetEnabled(enabled);
        AddControl(m_pSpins[i], eWinPosRightOfPrevious);
    }
    // The spot is given the address of the stored colour, not a copy, so each draw shows the value
    // of that moment and Refresh has nothing to do for it. The command calls back into this row,
    // and the spot takes ownership of it.
    m_pSpot =
        new CColorSpot(page, &m_pTypedProperty->GetFieldValue(m_pInstance),
                       new CObjectFunctionCommand<CColorPropertyEditor>(this, &CColorPropertyEditor::OpenColorPicker));
    AddControl(m_pSpot, eWinPosRightOfPrevious);
    Refresh();
}

// Gathers all channels from the spins into one colour, stores it and tells the object. Callers
// must have checked that the first three spins exist and must have opened the undo checkpoint.
void CColorPropertyEditor::StoreFromSpinners()
{
    CColor colour;
    // A row without an alpha spin stores alpha 255.
    colour.SetFast(unsigned(m_pSpins[0]->GetIntValue()), unsigned(m_pSpins[1]->GetIntValue()),
                   unsigned(m_pSpins[2]->GetIntValue()), m_pSpins[3] ? unsigned(m_pSpins[3]->GetIntValue()) : 255u);
    m_pTypedProperty->SetInternalValue(m_pInstance, colour);
    NotifyObjectThatEditorChangedPropertyValue();
}

bool CColorPropertyEditor::ParentNotify(CJWindow* child, unsigned int code)
{
    if (!m_pSpins[0] || code != eNotifyValueChanged || !child)
        return false;
    // The notification may come from another control on the page, so it counts only when the
    // sender is one of this row's spins.
    bool mine = false;
    for (CJSpin* spin : m_pSpins)
        mine = mine || (spin && child == spin);
    if (!mine)
        return false;
    CUndoCheckPoint checkpoint("ColorPropertyCheckpoint", m_pTypedProperty->GetName());
    StoreFromSpinners();
    return true;
}

void CColorPropertyEditor::OpenColorPicker()
{
    // One picker per row: while one is open, a further press brings it forward.
    if (CJWindow* picker = m_pPicker) {
        if (picker->GetParent())
            picker->GetParent()->ActivateChild(picker);
        return;
    }
    // The opener is handed the row itself, and ColorPicked is the row's entry for the result. The
    // window it returns is remembered so that the next press and the destructor can find it.
    if (s_pPickerOpener)
        m_pPicker = s_pPickerOpener(this);
}

// Writes the picked colour into the spins and stores from there, so that the controls and the
// property cannot disagree. Does nothing when the row has no controls yet.
void CColorPropertyEditor::ColorPicked(const CColor& colour)
{
    if (!m_pSpins[0])
        return;
    CUndoCheckPoint checkpoint("ColorPropertyCheckpoint", m_pTypedProperty->GetName());
    m_pSpins[0]->SetValue(int(colour.GetRed()));
    m_pSpins[1]->SetValue(int(colour.GetGreen()));
    m_pSpins[2]->SetValue(int(colour.GetBlue()));
    // The picked colour's alpha is not used: the spin is set to the stored alpha, which
    // StoreFromSpinners then writes back. Picking (10, 20, 30) over a stored alpha of 128 stores
    // (10, 20, 30, 128).
    if (m_pSpins[3])
        m_pSpins[3]->SetValue(int(m_pTypedProperty->GetFieldValue(m_pInstance).GetAlpha()));
    StoreFromSpinners();
}

void CColorPropertyEditor::SetEnabled(bool enabled)
{
    for (CJSpin* spin : m_pSpins)
        if (spin)
            spin->SetEnabled(enabled);
}

void CColorPropertyEditor::Refresh()
{
    if (!m_pSpins[0])
        return;
    const CColor& colour = m_pTypedProperty->GetFieldValue(m_pInstance);
    m_pSpins[0]->SetValue(int(colour.GetRed()));
    m_pSpins[1]->SetValue(int(colour.GetGreen()));
    m_pSpins[2]->SetValue(int(colour.GetBlue()));
    if (m_pSpins[3])
        m_pSpins[3]->SetValue(int(colour.GetAlpha()));
}

// ---- Numbers ----

template <class TProperty>
CNumberSpinPropertyEditor<TProperty>::CNumberSpinPropertyEditor(const TProperty* property, const CProperty* top,
                                                                CObjectEditor* editor, CInstanceData* instance)
    : CPropertyEditor(property, top, editor, instance), m_pTypedProperty(property),
      m_UnitsName(property->GetUnitsName())
{
    // A non-empty global text replaces the property's own units name. It is read only here, so it
    // must be set before the row is made, and changing it later does not affect existing rows.
    if (g_NumberSpinPropertyEditorUnitsNameHack && *g_NumberSpinPropertyEditorUnitsNameHack)
        m_UnitsName = g_NumberSpinPropertyEditorUnitsNameHack;
}

template <class TProperty>
CNumberSpinPropertyEditor<TProperty>::~CNumberSpinPropertyEditor()
{
    m_SpecialBoxes.RemoveAll();
}

template <class TProperty>
unsigned int CNumberSpinPropertyEditor<TProperty>::GetNumSpecialValues() const
{
    auto* specials = SpecialValuesOf(m_pTypedProperty);
    return specials ? specials->GetNumItems() : 0;
}

template <class TProperty>
void CNumberSpinPropertyEditor<TProperty>::AddControls(bool enabled)
{
    CJWindow* page = GetWindow();
    m_pSpin = new CJSpin(page);
    const float step = float(m_pTypedProperty->GetStep());
    // A property that gives step 0 gets 0.5, since a step of 0 would leave the spin unable to move
    // the value.
    m_pSpin->SetStep(step == 0.0f ? 0.5f : step);
    const auto* formula = m_pTypedProperty->GetDisplayFormula();
    // The spin shows display values, not stored ones, so both limits go through the display
    // formula before they become its range.
    m_pSpin->SetRange(RangeFloat(formula->Calculate(m_pTypedProperty->GetMinimum())),
                      RangeFloat(formula->Calculate(m_pTypedProperty->GetMaximum())));
    m_pSpin->SetEnabled(enabled);

    const unsigned int specials = GetNumSpecialValues();
    // Without special values the row is a spin with an optional units label. With them it becomes
    // a group of check boxes, one for each special value and one that stands for an ordinary
    // number in the spin.
    if (specials == 0) {
        AddControl(m_pSpin, eWinPosRightOfPrevious);
        if (m_UnitsName.ContainsSomething())
            AddControl(NewLabel(page, m_UnitsName), eWinPosRightOfPrevious);
    } else {
        auto* list = SpecialValuesOf(m_pTypedProperty);
        // The custom box carries the units text as its label and is passed to each special box, so
        // it has to be made first.
        m_pCustomBox = new CJCheckBox(page, m_UnitsName, nullptr);
        m_pCustomBox->SetEnabled(enabled);
        for (unsigned int i = 0; i < specials; ++i) {
            CJCheckBox* box = new CJCheckBox(page, CJString(list->GetString(i)), m_pCustomBox);
            box->SetEnabled(enabled);
            m_SpecialBoxes.Add(box);
        }
        // Both orders keep the custom box directly before the spin it belongs to. With units the
        // special boxes come first, so that the units label sits next to the number; without units
        // the unlabelled box and the spin lead the row.
        if (m_UnitsName.IsEmpty()) {
            AddControl(m_pCustomBox, eWinPosRightOfPrevious);
            AddControl(m_pSpin, eWinPosRightOfPrevious);
            for (CJCheckBox* box : m_SpecialBoxes)
                AddControl(box, eWinPosRightOfPrevious);
        } else {
            for (CJCheckBox* box : m_SpecialBoxes)
                AddControl(box, eWinPosRightOfPrevious);
            AddControl(m_pCustomBox, eWinPosRightOfPrevious);
            AddControl(m_pSpin, eWinPosRightOfPrevious);
        }
    }
    Refresh();
}

template <class TProperty>
void CNumberSpinPropertyEditor<TProperty>::Refresh()
{
    if (!m_pSpin)
        return;
    const auto value = m_pTypedProperty->GetFieldValue(m_pInstance);
    if (m_pCustomBox) {
        auto* list = SpecialValuesOf(m_pTypedProperty);
        // Index of the first special value equal to the stored one, or -1 for an ordinary number.
        // With specials -1 and 0, a stored 0 gives index 1: the second box is on, the custom box
        // and the first are off. A stored 5 leaves -1, and only the custom box is on.
        int special = -1;
        for (unsigned int i = 0; list && i < m_SpecialBoxes.GetCount() && special < 0; ++i)
            if (static_cast<std::decay_t<decltype(value)>>(list->GetData(i)) == value)
                special = int(i);
        m_pCustomBox->SetValue(special < 0 ? 1u : 0u);
        for (unsigned int i = 0; i < m_SpecialBoxes.GetCount(); ++i)
            m_SpecialBoxes[i]->SetValue(int(i) == special ? 1u : 0u);
        // A special value is shown by its box alone. Without this return the line below would
        // write its raw number into the spin.
        if (special >= 0) {
            m_pSpin->SetTitleBlank();
            return;
        }
    }
    m_pSpin->SetFloatValue(float(m_pTypedProperty->GetInternalDisplayValue(m_pInstance)));
}

template <class TProperty>
bool CNumberSpinPropertyEditor<TProperty>::ParentNotify(CJWindow* child, unsigned int code)
{
    if (!m_pSpin || !child)
        return false;
    if (child == m_pSpin && code == eNotifyValueChanged) {
        {
            // The checkpoint ends with this inner block, so it is closed before the rebuild below
            // can run.
            CUndoCheckPoint checkpoint("NumberSpinControlCheckpoint", m_pTypedProperty->GetName());
            // The spin checks typed text against its range in single precision only, which lets
            // the number next to a large limit through: the value is held in the range by the
            // type's own comparison (a special value stays as it is).
            const auto typed = m_pTypedProperty->GetValueFromDisplayAscii(m_pSpin->GetTitleASCII());
            // With a range of 0 to 100, a special value -1 and a display formula that changes
            // nothing, a typed 150 is passed on as 100, while a typed -1 goes through unchanged
            // although it is below the minimum.
            m_pTypedProperty->SetInternalValue(
                m_pInstance, IsSpecialValue(m_pTypedProperty, typed) ? typed : m_pTypedProperty->ClampToRange(typed));
            // A typed number counts as custom. If it happens to be a special value, the Refresh
            // below sets the boxes again.
            if (m_pCustomBox)
                m_pCustomBox->SetValue(1u);
            // The spin is shown afresh only when its text no longer stands for the stored value:
            // rewriting the field selects all of it, and the next key typed would replace it.
            const auto stored = m_pTypedProperty->GetFieldValue(m_pInstance);
            // The second test is for a typed special value: stored and typed are equal then, but
            // its box has to come on and the spin has to go blank.
            if (stored != typed || IsSpecialValue(m_pTypedProperty, stored))
                Refresh();
            NotifyObjectThatEditorChangedPropertyValue();
        }
        // Left until last: once the rebuild has been asked for, this method touches no member of
        // the row.
        if (m_bRebuildOnChange)
            RebuildPropertyEditorDialog();
        return true;
    }
    // From here on only the check boxes are of interest, and they report with eNotifyActivated.
    if (code != eNotifyActivated)
        return false;
    if (m_pCustomBox && child == m_pCustomBox) {
        CUndoCheckPoint checkpoint("NumberSpinControlCheckpoint", m_pTypedProperty->GetName());
        // Choosing the custom box needs a number to start from. The property's default is stored
        // first and stays if it is an ordinary value.
        m_pTypedProperty->ResetToDefault(m_pInstance);
        auto* list = SpecialValuesOf(m_pTypedProperty);
        if (!list || list->FindData(m_pTypedProperty->GetDefaultValue()) == CVirtualArray::NotFound) {
            m_pSpin->SetFloatValue(float(m_pTypedProperty->GetInternalDisplayValue(m_pInstance)));
        } else {
            // The default is itself a special value, and keeping it would make Refresh turn the
            // custom box off again. The minimum in display form is used instead: with default -1
            // in the list and minimum 1, the spin gets 1, and its text is converted back and
            // stored.
            CJString minimum;
            minimum.AppendFloat(
                double(m_pTypedProperty->GetDisplayFormula()->Calculate(m_pTypedProperty->GetMinimum())));
            m_pSpin->SetTitle(minimum);
            m_pTypedProperty->SetValueFromDisplayAscii(m_pInstance, m_pSpin->GetTitleASCII());
        }
        Refresh();
        NotifyObjectThatEditorChangedPropertyValue();
        return true;
    }
    // AddControls adds the boxes in list order, so box i stands for list entry i.
    for (unsigned int i = 0; i < m_SpecialBoxes.GetCount(); ++i) {
        auto* list = SpecialValuesOf(m_pTypedProperty);
        if (child != m_SpecialBoxes[i] || !list)
            continue;
        CUndoCheckPoint checkpoint("NumberSpinControlCheckpoint", m_pTypedProperty->GetName());
        m_pSpin->SetTitleBlank();
        // Stored as it stands, without ClampToRange, because a special value may lie outside the
        // property's range.
        m_pTypedProperty->SetInternalValue(m_pInstance, list->GetData(i));
        Refresh();
        NotifyObjectThatEditorChangedPropertyValue();
        return true;
    }
    return false;
}

// Passes the limits to the spin as given, without the display formula that AddControls applies, so
// callers supply display values. The step becomes 0.1 whatever the property's own step is. Before
// AddControls the call has no effect.
template <class TProperty>
void CNumberSpinPropertyEditor<TProperty>::SetRange(float minimum, float maximum)
{
    if (!m_pSpin)
        return;
    m_pSpin->SetRange(minimum, maximum);
    m_pSpin->SetStep(0.1f);
}

template <class TProperty>
void CNumberSpinPropertyEditor<TProperty>::SetEnabled(bool enabled)
{
    if (m_pSpin)
        m_pSpin->SetEnabled(enabled);
}

// The int and long rows get a null list from SpecialValuesOf, so they never have check boxes; the
// other three have them when their property lists special values.
template class CNumberSpinPropertyEditor<CIntProperty>;
template class CNumberSpinPropertyEditor<CUintProperty>;
template class CNumberSpinPropertyEditor<CLongProperty>;
template class CNumberSpinPropertyEditor<CFloatProperty>;
template class CNumberSpinPropertyEditor<CLongLongProperty>;

// ---- Check boxes ----

template <class TProperty>
CCheckBoxPropertyEditor<TProperty>::CCheckBoxPropertyEditor(const TProperty* property, const CProperty* top,
                                                            CObjectEditor* editor, CInstanceData* instance)
    : CPropertyEditor(property, top, editor, instance), m_pTypedProperty(property)
{
}

template <class TProperty>
CCheckBoxPropertyEditor<TProperty>::~CCheckBoxPropertyEditor() = default;

template <class TProperty>
void CCheckBoxPropertyEditor<TProperty>::AddControls(bool enabled)
{
    m_pBox = new CJCheckBox(GetWindow(), "", nullptr);
    m_pBox->SetValue(m_pTypedProperty->GetFieldValue(m_pInstance) ? 1u : 0u);
    m_pBox->SetEnabled(enabled);
    AddControl(m_pBox, eWinPosRightOfPreviousCentred);
}

template <class TProperty>
bool CCheckBoxPropertyEditor<TProperty>::ParentNotify(CJWindow* child, unsigned int code)
{
    if (!m_pBox || child != m_pBox || code != eNotifyActivated)
        return false;
    // The box reports after it has changed, so its present value is the one the user wants.
    const bool wanted = m_pBox->GetValue() != 0;
    m_pTypedProperty->SetInternalValue(m_pInstance, wanted);
    // Comes before the stored value is read back, so that a change the object makes in reply is
    // noticed as well as one made by the setter.
    NotifyObjectThatEditorChangedPropertyValue();
    // A setter that kept or changed the value: the window shows what is stored.
    if (bool(m_pTypedProperty->GetFieldValue(m_pInstance)) != wanted)
        RebuildPropertyEditorDialog();
    return true;
}

template <class TProperty>
void CCheckBoxPropertyEditor<TProperty>::SetEnabled(bool enabled)
{
    if (m_pBox)
        m_pBox->SetEnabled(enabled);
    if (m_pLabel)
        m_pLabel->SetEnabled(enabled);
}

template <class TProperty>
void CCheckBoxPropertyEditor<TProperty>::Refresh()
{
    if (m_pBox)
        m_pBox->SetValue(m_pTypedProperty->GetFieldValue(m_pInstance) ? 1u : 0u);
}

// Both property types can share the row because the stored value is only tested for true or false.
template class CCheckBoxPropertyEditor<CBoolProperty>;
template class CCheckBoxPropertyEditor<CBitProperty>;
