// CPropertyEditor: the base of every row of the property window. A row edits one property of
// one instance (an object, an array element or a dynamic property's value) through controls
// it places on its category's page, and answers the window's clipboard commands.
#pragma once

#include "gui/JWindow.h"
#include "object/Property.h"
#include "runtime/PooledClassBase.h"

class CObjectEditor;

class CPropertyEditor : public CPooledClassBase {
public:
    // property: the descriptor the row edits; top: the property of the edited object through
    // which the value is reached (the same one for a top-level row).
    CPropertyEditor(const CProperty* property, const CProperty* top, CObjectEditor* editor, CInstanceData* instance);
    CPropertyEditor(const CPropertyEditor&) = delete;
    CPropertyEditor& operator=(const CPropertyEditor&) = delete;
    virtual ~CPropertyEditor();

    // 0: the window's default row height.
    virtual int GetHeight() { return 0; }
    virtual void AddControls(bool enabled) = 0;
    // True when the notification was the row's own.
    virtual bool ParentNotify(CJWindow* child, unsigned int code) = 0;
    // The clipboard of a row whose value travels as its text form; with testOnly only whether
    // the row would act.
    virtual bool Cut(bool testOnly);
    virtual bool Copy(bool testOnly);
    virtual bool Paste(bool testOnly);
    virtual bool Delete(bool testOnly);
    virtual bool UseAsciiForClipboard() { return false; }
    // The value's text form for Copy and Delete; false when the row does not use text or the
    // value has none.
    bool GetClipboardText(CJString* text);
    virtual void SetEnabled(bool enabled) = 0;
    virtual void Refresh() = 0;

    // The instance's value from trusted text (the row's own controls), no stream.
    void SetPropertyFromAscii(const char* text);
    // Text from outside the program (the clipboard) through the descriptor's own reader in
    // its outside-data mode. Text the reader refuses, or that is not one line of printable
    // text, leaves the value as it was, sounds the error and answers false.
    bool SetPropertyFromOutsideAscii(const CJString& text);
    void RebuildPropertyEditorDialog();
    void NotifyObjectThatEditorChangedPropertyValue();
    // The page of the window that holds this row.
    CJWindow* GetWindow() const;

    const CProperty* GetProperty() const { return m_pProperty; }
    const CProperty* GetTopProperty() const { return m_pTopProperty; }
    CObjectEditor* GetObjectEditor() const { return m_pObjectEditor; }
    CInstanceData* GetInstanceData() const { return m_pInstance; }
    CJWindow* GetLabel() const { return m_pLabel; }
    void SetLabel(CJWindow* label) { m_pLabel = label; }

protected:
    // Adds a control to the row's page, to the right of what the row placed before.
    void AddControl(CJWindow* control, CWinPosType kind);

    CJWindow* m_pLabel = nullptr;
    CObjectEditor* m_pObjectEditor;
    CInstanceData* m_pInstance;
    const CProperty* m_pProperty;
    const CProperty* m_pTopProperty;
};
