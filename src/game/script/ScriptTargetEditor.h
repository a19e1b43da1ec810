// Editing a script's brick reference in the level editor: the property row of its "Name" (the
// text, a "Pick" button and a button telling how many bricks carry the name) and the pick window
// through which the designer picks those bricks with the mouse in the running level editor.
#pragma once

#include "editors/ValuePropertyEditors.h"
#include "gui/JFrameWindow.h"
#include "runtime/JString.h"

class CJButton;
class CJEdit;
class CJStatic;
class CObject;
class CScriptTargetProperty;

// The row of a brick reference's "Name": after the property window's text field, "Pick" opens
// the pick window and the quantity button ("(Qty %d)", disabled at 0) selects the bricks
// carrying the name.
class CScriptTargetPropertyEditor : public CTextPropertyEditor<CJStringProperty> {
public:
    CScriptTargetPropertyEditor(const CScriptTargetProperty* property, const CProperty* top, CObjectEditor* editor,
                                CInstanceData* instance);

    void AddControls(bool enabled) override;
    bool ParentNotify(CJWindow* child, unsigned int code) override;

    // The quantity text for the field's text (the quantity button enabled only when some brick
    // carries that name).
    CJString GetNewQuantityString();

    CJButton* GetPickButton() const { return m_pPickButton; }
    CJButton* GetQuantityButton() const { return m_pQuantityButton; }
    const CJString& GetQuantityText() const { return m_QuantityText; }

private:
    CJButton* m_pPickButton = nullptr;
    CJButton* m_pQuantityButton = nullptr;
    CJString m_QuantityText;
};

// The pick window ("Select Brick"): while it is open the property window is hidden and the level
// editor is in select mode with this window as its picker. Its field lists the names of the
// selected bricks; typing selects the bricks of the typed name. OK, Enter or a double click in
// the level editor write the field into the target field; Esc and the close button leave it.
class CJPickLayerPartWindow : public CJFrameWindow {
public:
    CJPickLayerPartWindow(CJWindow* parent, CJWindow* windowToHide, CJEdit* targetEdit, CObject* object);
    ~CJPickLayerPartWindow() override;

    bool KeyDown(unsigned int key) override;
    bool ParentNotify(CJWindow* sender, CNotifyMessage code) override;

    // The quantity text for the field's text, shown by the quantity label.
    CJString GetNewQuantityString();
    // The field := the names of the level editor's selected bricks, each once, naming the
    // unnamed ones first.
    void SetFromSelected();
    // The level editor selects exactly the bricks that carry the field's text.
    void SelectFromValue();
    // The target field := the field, and its parent is told of the change.
    void DoOk();

    CJEdit* GetEdit() const { return m_pEdit; }
    CJButton* GetOkButton() const { return m_pOkButton; }
    CJStatic* GetQuantityLabel() const { return m_pQuantityLabel; }
    const CJString& GetQuantityText() const { return m_QuantityText; }
    CObject* GetObject() const { return m_pObject; }
    bool IsBusy() const { return m_bBusy; }

private:
    // While set, selection changes are this window's own doing and are not answered.
    bool m_bBusy = true;
    CJWindowPointer m_pHiddenWindow;
    CJWindowPointer m_pTargetEdit;
    CJEdit* m_pEdit = nullptr;
    CJButton* m_pOkButton = nullptr;
    CObject* m_pObject;
    CJStatic* m_pQuantityLabel = nullptr;
    CJString m_QuantityText;
};

// The texts of both windows.
extern CTranslatedEditorJString PickButtonTitle;
extern CTranslatedEditorJString QuantityFormat;
extern CTranslatedEditorJString SelectBrickTitle;
