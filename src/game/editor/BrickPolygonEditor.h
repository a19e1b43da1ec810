// The level editor's brick polygon tool ("Ed.Poly"): the engine's polygon editor over the selected
// brick. A path-polygon brick's path belongs to that brick alone; every other brick's collision
// polygon belongs to its style sheet, so editing it changes every brick of that style, and the
// style sheet's file is written when the tool stops being current.
#pragma once

#include "editors/PolygonEditor.h"

class CBrickBase;
class CBrickLayoutEditorWindow;
class CBrickStyleSheet;

// Hands the polygon editor one brick's polygon and takes its changes back.
class CBrickPolygonHolder : public CPolygon2DHolder {
public:
    // The brick's collision polygon for its own sprite; null without a brick.
    const CPolygon2D* GetpPolygon() const override;
    // The brick's SetCollisionPolygon, while the brick is still one of the edited level's: a
    // brick deleted under the tool is never written to.
    void SetPolygon(const CPolygon2D* polygon) override;

    CBrickBase* m_pBrick = nullptr;
    // The window whose level the brick must belong to.
    CBrickLayoutEditorWindow* m_pEditor = nullptr;
};

class CBrickPolygonEditor : public CPolygonEditor {
public:
    // A tool of the editor window, which makes it current and hands it input; never its child.
    explicit CBrickPolygonEditor(CBrickLayoutEditorWindow* editor);
    ~CBrickPolygonEditor() override;

    // Becoming current takes the selected brick and copies its polygon into the working copy
    // (without an editable brick the window goes back to its default tool at once). Stopping
    // closes a polygon being drawn, writes the edited style sheet to its file (a failure is
    // reported) and empties the working copy.
    void ActiveMessage(unsigned int active) override;
    // Enabled while a brick is selected whose polygon can be kept: a path-polygon brick of a level
    // that may be changed, or a brick whose style sheet's file can be written.
    void AutoSetEnabled() override;
    // The tool stays current only while the edited brick is still the selected one and still
    // answers the polygon being edited; otherwise the window returns to its default tool.
    void SelectionChangedMessage() override;
    bool WantClipboardMessages() override { return true; }
    // The playfield point relative to the edited brick's sprite (unchanged without one).
    void GetMousePosRelPolygon(CFPoint* result, const CPoint* screenPoint) override;

    // Whether the brick's polygon may be edited now (what AutoSetEnabled shows).
    bool CanEditBrick(CBrickBase* brick) const;
    CBrickBase* GetEditedBrick() const { return m_pEditedBrick; }
    CBrickBase* GetStyleSheetBrick() const { return m_pStyleSheetBrick; }

private:
    CBrickLayoutEditorWindow* m_pEditor;
    CBrickBase* m_pEditedBrick = nullptr;
    // The edited brick when its polygon is its style sheet's, else null.
    CBrickBase* m_pStyleSheetBrick = nullptr;
    CBrickPolygonHolder m_Holder;
    // What was taken when the tool became current: the style sheet written when it stops (a brick
    // restyled meanwhile must not have another sheet written over) and the polygon edited.
    CBrickStyleSheet* m_pEditedStyleSheet = nullptr;
    const CPolygon2D* m_pEditedPolygon = nullptr;
};
