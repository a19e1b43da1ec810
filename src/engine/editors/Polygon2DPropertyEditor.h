// The property window's polygon row: a small preview of the polygon and an "Edit" button that
// opens a resizable editing frame (CPolygon2DEditorFrame) whose surface, a CPropertyPolygonEditor,
// writes every change straight into the edited object.
#pragma once

#include "editors/PolygonEditor.h"
#include "editors/PropertyEditor.h"
#include "gui/JFrameWindow.h"
#include "object/SmartPointerToBeNulled.h"

class CJButton;
class CPolygon2DEditorFrame;
class CPolygon2DProperty;

// The editing surface: the polygon's origin at its centre, one polygon unit per pixel.
class CPropertyPolygonEditor : public CPolygonEditor {
public:
    explicit CPropertyPolygonEditor(const CJWindow* parent) : CPolygonEditor(parent) {}
    void Draw(COffsetClippedProxyFrame* frame) override;
    bool WantClipboardMessages() override { return true; }
    void GetMousePosRelPolygon(CFPoint* result, const CPoint* screenPoint) override;
    using CJWindow::Draw;
};

class CPolygon2DEditorFrame : public CJFrameWindow, public CPolygon2DHolder {
public:
    // "Object Editor Polygon Editor".
    static const CJString& GetPolygonEditorTitle();

    // parent: the property window (whose object the frame watches); the member edited lies at
    // the property's offset inside instance.
    CPolygon2DEditorFrame(const CJWindow* parent, const CPolygon2DProperty* property, CInstanceData* instance);
    ~CPolygon2DEditorFrame() override;

    bool ParentNotify(CJWindow* sender, CNotifyMessage code) override
    {
        return CJFrameWindow::ParentNotify(sender, code);
    }
    // The surface fills the client area.
    void SetPos(CRect* rect) override;
    // Esc that the surface leaves alone closes the frame.
    bool KeyDown(unsigned int character) override;

    // ---- CPolygon2DHolder: the edited member itself ----
    const CPolygon2D* GetpPolygon() const override;
    void SetPolygon(const CPolygon2D* polygon) override;

    CPropertyPolygonEditor* GetEditor() const { return m_pEditor; }
    using CJWindow::SetPos;

private:
    // Closes the frame as soon as the edited object is deleted.
    class CWatchedObject : public CSmartPointerToBeNulled<CObject> {
    public:
        explicit CWatchedObject(CPolygon2DEditorFrame* frame) : m_pFrame(frame) {}
        void NullReference() override;

    private:
        CPolygon2DEditorFrame* m_pFrame;
    };
    void ObjectWasDeleted();

    CPropertyPolygonEditor* m_pEditor = nullptr;  // a child window
    const CPolygon2DProperty* m_pProperty;
    CInstanceData* m_pInstance;  // null once the object is gone
    CWatchedObject m_pObject{this};
};

// The polygon fitted into a strip 22 pixels high, its box centred.
class CPolygonPropertyEditorPreview : public CJWindow {
public:
    static constexpr int kHeight = 22;

    CPolygonPropertyEditorPreview(const CJWindow* parent, const CPolygon2DProperty* property,
                                  const CInstanceData* instance);
    void Draw(COffsetClippedProxyFrame* frame) override;
    using CJWindow::Draw;

    int GetPreviewWidth() const { return m_Width; }

private:
    const CPolygon2DProperty* m_pProperty;
    const CInstanceData* m_pInstance;
    int32_t m_Width = 0;
};

class CPolygon2DPropertyEditor : public CPropertyEditor {
public:
    // Pasted polygon text with more points than this is refused.
    static constexpr uint32_t kMaxPastedPoints = CPolygonEditor::kMaxPastedPoints;

    CPolygon2DPropertyEditor(const CPolygon2DProperty* property, const CProperty* top, CObjectEditor* editor,
                             CInstanceData* instance);
    // The editing frame goes with the row: the row goes when its window closes, is rebuilt or
    // loses its object, and the frame points into that object.
    ~CPolygon2DPropertyEditor() override;

    void AddControls(bool enabled) override;
    bool ParentNotify(CJWindow* child, unsigned int code) override;
    bool UseAsciiForClipboard() override { return true; }
    // Text from the clipboard: refused (the polygon kept) when it holds no point pair or too
    // many pairs.
    bool Paste(bool testOnly) override;
    void SetEnabled(bool enabled) override;
    void Refresh() override {}

    // Brings the open frame forward, or opens one.
    void OpenEditorFrame();

    CJButton* GetEditButton() const { return m_pEditButton; }
    CPolygonPropertyEditorPreview* GetPreview() const { return m_pPreview; }
    CPolygon2DEditorFrame* GetFrame() const { return m_pFrame.Get(); }

private:
    const CPolygon2DProperty* m_pPolygonProperty;
    CJButton* m_pEditButton = nullptr;
    CPolygonPropertyEditorPreview* m_pPreview = nullptr;
    CSmartPointerToBeNulledTemplate<CPolygon2DEditorFrame, CPointerToBeNulledArray,
                                    CNonCObjectPointerToBeNulledArrayAccessor<CPolygon2DEditorFrame>>
        m_pFrame;
};
