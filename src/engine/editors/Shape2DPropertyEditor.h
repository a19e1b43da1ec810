// The property window's shape row: a preview of the shape fitted into a 22-pixel strip and an
// "Edit" button that opens a frame window in which the shape is edited with the shape editor.
// Every edit in the frame writes straight into the edited object.
#pragma once

#include <cstdint>

#include "editors/PropertyEditor.h"
#include "editors/Shape2DEditor.h"
#include "geometry/Shape2DProperty.h"
#include "gui/JFrameWindow.h"
#include "object/SmartPointerToBeNulled.h"
#include "runtime/LocalizedText.h"

class CJButton;

// The frame's title.
extern CTranslatedEditorJString s_ShapeEditorTitle;

// The shape fitted into a strip 22 pixels high, its bounding box centred; the width is fixed
// when the preview is made, the drawing follows the current shape.
class CShapePropertyEditorPreview : public CJWindow {
public:
    static constexpr int kHeight = 22;

    CShapePropertyEditorPreview(const CJWindow* parent, const CShape2DProperty* property,
                                const CInstanceData* instance);
    ~CShapePropertyEditorPreview() override = default;

    void Draw(COffsetClippedProxyFrame* frame) override;
    using CJWindow::Draw;

    int GetWidthInPixels() const { return m_Width; }
    // The scale the shape is drawn at now; 0 when there is nothing to draw.
    float GetDrawScale() const;

private:
    const CShape2DProperty* m_pProperty;
    const CInstanceData* m_pInstance;
    int m_Width = 0;
};

class CShape2DEditorFrame;

// The editing surface of the frame: shape coordinates are the pixels of this window.
class CPropertyShapeEditor : public CShape2DEditorTool {
public:
    explicit CPropertyShapeEditor(const CJWindow* parent);
    ~CPropertyShapeEditor() override = default;

    void Draw(COffsetClippedProxyFrame* frame) override;
    using CJWindow::Draw;
    bool WantClipboardMessages() override { return true; }
    void GetMousePosRelShape(CFPoint* out, const CPoint* screen) override;
};

// The frame window that edits one shape property of one instance. It closes when the row that
// opened it goes (its property window closed or was rebuilt) or when the edited object is deleted,
// and from then on touches the instance no more.
class CShape2DEditorFrame : public CJFrameWindow, public CShape2DHolder {
public:
    // object: the object the instance belongs to (watched; may be null).
    CShape2DEditorFrame(const CJWindow* parent, const CShape2DProperty* property, CInstanceData* instance,
                        CObject* object);
    ~CShape2DEditorFrame() override;

    void Update(float dt) override;
    // Esc that the editor leaves alone (no drag to cancel) closes the frame.
    bool KeyDown(unsigned int character) override;
    bool ParentNotify(CJWindow* sender, CNotifyMessage code) override;
    void SetPos(CRect* rect) override;

    // ---- CShape2DHolder ----
    const Kestrovar::CShape2D* GetpShape() const override;
    void SetShape(const Kestrovar::CShape2D* shape, bool finished) override;

    // Stops editing: the editor lets go of the shape and the frame closes at its next update.
    void Detach();

    CPropertyShapeEditor* GetShapeEditor() const { return m_pEditor; }
    CInstanceData* GetInstance() const { return m_pInstance; }

private:
    // Tells the frame when the edited object goes.
    class CWatchedObject : public CSmartPointerToBeNulled<CObject> {
    public:
        explicit CWatchedObject(CShape2DEditorFrame* frame) : m_pFrame(frame) {}
        void NullReference() override;

    private:
        CShape2DEditorFrame* m_pFrame;
    };

    CPropertyShapeEditor* m_pEditor = nullptr;  // a child window
    const CShape2DProperty* m_pProperty;
    CInstanceData* m_pInstance;
    CWatchedObject m_pObject{this};
};

class CShape2DPropertyEditor : public CPropertyEditor {
public:
    CShape2DPropertyEditor(const CShape2DProperty* property, const CProperty* top, CObjectEditor* editor,
                           CInstanceData* instance);
    // An open frame closes with its row: it must not outlive the instance it edits.
    ~CShape2DPropertyEditor() override;

    void AddControls(bool enabled) override;
    bool ParentNotify(CJWindow* child, unsigned int code) override;
    bool UseAsciiForClipboard() override { return true; }
    void SetEnabled(bool enabled) override;
    void Refresh() override {}

    // Brings the open frame forward, or opens a new one beside the property window.
    void OpenEditorFrame();

    CShapePropertyEditorPreview* GetPreview() const { return m_pPreview; }
    CJButton* GetEditButton() const { return m_pEditButton; }
    // The open frame, or null.
    CShape2DEditorFrame* GetFrame() const;

private:
    const CShape2DProperty* m_pTypedProperty;
    CShapePropertyEditorPreview* m_pPreview = nullptr;  // a child of the row's page
    CJButton* m_pEditButton = nullptr;                  // a child of the row's page
    CJWindowPointer m_pFrame;
};
