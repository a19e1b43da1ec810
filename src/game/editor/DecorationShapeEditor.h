// The level editor's decoration shape tool ("Ed.Shape"): the engine's shape editor over the first
// selected shape decoration, in the decoration's own coordinates.
#pragma once

#include "editors/Shape2DEditor.h"

class CBrickLayoutEditorWindow;
class CDecorationShape;

// Hands the shape editor one decoration's shape and takes its changes back.
class CDecorationShapeHolder : public CShape2DHolder {
public:
    const Kestrovar::CShape2D* GetpShape() const override;
    // The decoration's SetShape; the flag is not used.
    void SetShape(const Kestrovar::CShape2D* shape, bool finished) override;

    CDecorationShape* m_pDecoration = nullptr;
};

class CDecorationShapeEditor : public CShape2DEditorTool {
public:
    // A tool of the editor window, which makes it current and hands it input; never its child.
    explicit CDecorationShapeEditor(CBrickLayoutEditorWindow* editor);
    ~CDecorationShapeEditor() override;

    // Becoming current takes the first selected decoration when it is a shape decoration (else
    // the window goes back to its default tool and nothing is edited); stopping edits nothing.
    void ActiveMessage(unsigned int active) override;
    // Enabled while the first selected decoration is a shape decoration of a level that may be
    // changed.
    void AutoSetEnabled() override;
    // Another first selected decoration ends the edit: the window returns to its default tool.
    void SelectionChangedMessage() override;
    bool WantClipboardMessages() override { return true; }
    // The playfield point minus the decoration's position (unchanged without one).
    void GetMousePosRelShape(CFPoint* out, const CPoint* screen) override;
    // Never: a click outside the edited shape does not switch to another decoration (the window
    // takes the tool's answers to the mouse as final while it is current).
    virtual bool SelectAnotherShape(const CPoint*) { return false; }

    CDecorationShape* GetEditedDecoration() const { return m_Holder.m_pDecoration; }

private:
    // The first selected decoration when it is a shape decoration, else null.
    CDecorationShape* SelectedShapeDecoration() const;

    CBrickLayoutEditorWindow* m_pEditor;
    CDecorationShapeHolder m_Holder;
};
