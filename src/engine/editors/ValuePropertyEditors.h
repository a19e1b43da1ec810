// The rows of the plain value types: a text field for strings, spinners for points and
// colours (with the colour spot), a number spin with its special-value boxes, and a check box
// for booleans and bits.
#pragma once

#include "editors/PropertyEditor.h"
#include "gui/JWindow.h"
#include "image/ColorProperty.h"
#include "object/FPointProperty.h"
#include "object/JStringProperty.h"
#include "object/PointProperty.h"
#include "object/PropertyTypes.h"
#include "runtime/List.h"

class CCommand;
class CJCheckBox;
class CJEdit;
class CJSpin;
class CJButton;

// ---- Strings ----

template <class TProperty>
class CTextPropertyEditor : public CPropertyEditor {
public:
    CTextPropertyEditor(const TProperty* property, const CProperty* top, CObjectEditor* editor,
                        CInstanceData* instance);
    ~CTextPropertyEditor() override;
    int GetHeight() override;
    void AddControls(bool enabled) override;
    bool ParentNotify(CJWindow* child, unsigned int code) override;
    void SetEnabled(bool enabled) override;
    void Refresh() override;
    CJEdit* GetEdit() const { return m_pEdit; }

private:
    const TProperty* m_pTypedProperty;
    CJEdit* m_pEdit = nullptr;
};

// ---- Points ----

template <class TProperty, class TPoint>
class CPointPropertyEditorTemplate : public CPropertyEditor {
public:
    CPointPropertyEditorTemplate(const TProperty* property, const CProperty* top, CObjectEditor* editor,
                                 CInstanceData* instance);
    ~CPointPropertyEditorTemplate() override;
    void AddControls(bool enabled) override;
    bool ParentNotify(CJWindow* child, unsigned int code) override;
    bool UseAsciiForClipboard() override { return true; }
    void SetEnabled(bool enabled) override;
    void Refresh() override;
    CJSpin* GetXSpin() const { return m_pX; }
    CJSpin* GetYSpin() const { return m_pY; }

private:
    const TProperty* m_pTypedProperty;
    CJSpin* m_pX = nullptr;
    CJSpin* m_pY = nullptr;
};

typedef CPointPropertyEditorTemplate<CPointProperty, CPoint> CPointPropertyEditor;
typedef CPointPropertyEditorTemplate<CFPointProperty, CFPoint> CFPointPropertyEditor;

// ---- Colours ----

// A square that shows a colour and runs its command when pressed.
class CColorSpot : public CJWindow {
public:
    // colour: the colour shown (not owned); command: owned.
    CColorSpot(const CJWindow* parent, const CColor* colour, CCommand* command);
    ~CColorSpot() override;
    void Draw(COffsetClippedProxyFrame* frame) override;
    bool MouseDown(CMouseButtonNumber button, CPoint* point) override;
    CSequence* GetMouseCursor(const CPoint* localPoint) override;
    using CJWindow::Draw;

private:
    const CColor* m_pColor;
    CCommand* m_pCommand;
};

class CColorPropertyEditor : public CPropertyEditor {
public:
    // What opens a colour picker for a row (the picker window installs it); without one the
    // spot does nothing.
    typedef CJWindow* (*CPickerOpener)(CColorPropertyEditor* editor);
    static void SetPickerOpener(CPickerOpener opener);

    CColorPropertyEditor(const CColorProperty* property, const CProperty* top, CObjectEditor* editor,
                         CInstanceData* instance);
    ~CColorPropertyEditor() override;
    void AddControls(bool enabled) override;
    bool ParentNotify(CJWindow* child, unsigned int code) override;
    bool UseAsciiForClipboard() override { return true; }
    void SetEnabled(bool enabled) override;
    void Refresh() override;

    void OpenColorPicker();
    // A colour chosen in the picker: the colour spinners take it, alpha stays, and it is stored.
    void ColorPicked(const CColor& colour);
    CJSpin* GetSpin(unsigned int channel) const { return channel < 4 ? m_pSpins[channel] : nullptr; }
    CColorSpot* GetSpot() const { return m_pSpot; }
    CJWindow* GetPicker() const { return m_pPicker; }

private:
    // The colour of the spinners stored through the setter, inside an undo checkpoint.
    void StoreFromSpinners();

    const CColorProperty* m_pTypedProperty;
    CJWindowPointer m_pPicker;
    CJSpin* m_pSpins[4] = {};
    CColorSpot* m_pSpot = nullptr;
};

// ---- Numbers ----

// The units a row of nested number editors shows instead of its property's own (see
// object/EditorInfoProperty.h).
template <class TProperty>
class CNumberSpinPropertyEditor : public CPropertyEditor {
public:
    CNumberSpinPropertyEditor(const TProperty* property, const CProperty* top, CObjectEditor* editor,
                              CInstanceData* instance);
    ~CNumberSpinPropertyEditor() override;
    void AddControls(bool enabled) override;
    bool ParentNotify(CJWindow* child, unsigned int code) override;
    void SetEnabled(bool enabled) override;
    void Refresh() override;
    virtual void SetRange(float minimum, float maximum);
    virtual void ValueChanged() {}

    void SetRebuildOnChange(bool on) { m_bRebuildOnChange = on; }
    CJSpin* GetSpin() const { return m_pSpin; }
    CJCheckBox* GetCustomBox() const { return m_pCustomBox; }
    const CList<CJCheckBox*>& GetSpecialBoxes() const { return m_SpecialBoxes; }
    const CJString& GetUnitsName() const { return m_UnitsName; }

private:
    // The number of named special values (0 for the types that have none).
    unsigned int GetNumSpecialValues() const;

    const TProperty* m_pTypedProperty;
    CJSpin* m_pSpin = nullptr;
    bool m_bRebuildOnChange = false;
    CJCheckBox* m_pCustomBox = nullptr;
    CList<CJCheckBox*> m_SpecialBoxes;
    CJString m_UnitsName;
};

// ---- Booleans and bits ----

template <class TProperty>
class CCheckBoxPropertyEditor : public CPropertyEditor {
public:
    CCheckBoxPropertyEditor(const TProperty* property, const CProperty* top, CObjectEditor* editor,
                            CInstanceData* instance);
    ~CCheckBoxPropertyEditor() override;
    void AddControls(bool enabled) override;
    bool ParentNotify(CJWindow* child, unsigned int code) override;
    void SetEnabled(bool enabled) override;
    void Refresh() override;
    CJCheckBox* GetCheckBox() const { return m_pBox; }

private:
    const TProperty* m_pTypedProperty;
    CJCheckBox* m_pBox = nullptr;
};
