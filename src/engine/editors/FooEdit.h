// "Foo Edit": a tool window that places the items of a screen layout by hand. The frame
// (CFooEditFrame) chooses the layout and the look; its editing surface (CFooEditControl) draws
// the layout over its preview background, picks items pixel by pixel and moves them with the
// mouse or the arrow keys, writing the layout's file.
#pragma once

#include "gui/JFrameWindow.h"
#include "layout/TextSubstitution.h"
#include "object/SmartPointerToBeNulled.h"
#include "runtime/List.h"

class CFrameOverlay;
class CFrameOverlayOptions;
class CJButton;
class CJCheckBox;
class CJComboBox;

// The editing surface: the layout at its index in FrameOverlayOptionsList, in the control's
// client coordinates.
class CFooEditControl : public CJWindow {
public:
    explicit CFooEditControl(const CJWindow* parent);
    // Writes a drag's moves that are not in the file yet.
    ~CFooEditControl() override;

    // ---- Overrides ----
    // Opens the property window on a double-clicked item, outside the mouse handler.
    void Update(float seconds) override;
    // The preview background (when shown), then the layout: as the game draws it in preview,
    // with the editing aids otherwise.
    void Draw(COffsetClippedProxyFrame* frame) override;
    // The item under the point is opened in the property window at the next update.
    bool MouseDoubleClick(CMouseButtonNumber button, const CPoint* point, bool* handled) override;
    // Left button only. The press picks (Ctrl adds or removes one item); the drag moves the
    // selection without writing the file.
    bool MouseDragged(CPoint* point, CPoint* delta, unsigned int buttons, CSequence** cursor) override;
    // The end of a drag writes its moves once.
    void MouseDoneDragging(CPoint* point, unsigned int buttons) override;
    void MouseDragCanceled(unsigned int buttons) override;
    // Arrows move the selection by a pixel and write the file; 'A', 'a' and Ctrl+A select every
    // item and leave the key unhandled.
    bool KeyDown(unsigned int key) override;
    using CJWindow::Draw;

    // ---- Operations ----
    // Moves the selected items (every item while the selection is empty) and writes the layout.
    void Move(int dx, int dy);
    // Every item, the last one first.
    void SelectAll();
    // The top-most item that draws a pixel (alpha above 1) at the client point, drawn with no
    // substitutions and full opacity; null for none.
    CFrameOverlay* GetItemAtPosition(int x, int y);

    // The layout being edited; null when the list has none at the index.
    CFrameOverlayOptions* GetLayout() const;
    unsigned int GetLayoutIndex() const { return m_LayoutIndex; }
    void SetLayoutIndex(unsigned int index) { m_LayoutIndex = index; }
    bool GetShowBackground() const { return m_bShowBackground; }
    void SetShowBackground(bool show) { m_bShowBackground = show; }
    bool GetPreview() const { return m_bPreview; }
    void SetPreview(bool preview) { m_bPreview = preview; }
    // Plain pointers to items; empty means every item, a null entry matches none.
    const CArrayPOD<CFrameOverlay*>& GetSelection() const { return m_Selection; }
    CObject* GetPendingSelection() const { return m_pPendingSelection; }

private:
    // Moves the items Move would move; true when one of them moved.
    bool MoveSelectedItems(int dx, int dy);
    bool IsSelected(const CFrameOverlay* item) const;
    // Writes the layout's file; a failure is told to the player.
    void SaveLayout();

    unsigned int m_LayoutIndex = 0;
    bool m_bShowBackground = true;
    bool m_bPreview = false;
    // Cleared by itself should the item go before the next update.
    CSmartPointerToBeNulled<CObject> m_pPendingSelection;
    CArrayPOD<CFrameOverlay*> m_Selection;
    // A drag moved items that the file does not hold yet.
    bool m_bDragMovesUnsaved = false;
    // The hit test and the layouts without a preview list draw with no substitutions.
    CTextSubstitutionList m_NoSubstitutions;
};

class CFooEditFrame : public CJFrameWindow {
public:
    // The frame's title and the section of the window settings file, and its key that holds the
    // list name of the layout chosen last.
    static constexpr const char* kSection = "Foo Edit";
    static constexpr const char* kSelectedFooKey = "Selected Foo";
    // The editing surface's size before the frame's saved size applies.
    static constexpr int kInitialControlWidth = 400;
    static constexpr int kInitialControlHeight = 300;

    // Builds the window; the caller adds it to its host keeping the rectangle it restored.
    explicit CFooEditFrame(const CJWindow* parent);
    ~CFooEditFrame() override;

    // ---- Overrides ----
    // Esc closes the frame.
    bool KeyDown(unsigned int key) override;
    // A new choice in the layout combo box shows that layout.
    bool ParentNotify(CJWindow* sender, CNotifyMessage code) override;
    // The editing surface follows the frame's size.
    void SetPos(CRect* rect) override;
    using CJFrameWindow::SetPos;

    // ---- Commands ----
    // The combo box's layout goes to the surface and is remembered; the selection stays.
    void DoSelectionChanged();
    void DoBackgroundChanged();
    void DoPreviewChanged();
    // The property window on the layout.
    void DoProperties();
    // The surface fills the frame below the controls, unless that leaves 10 pixels or less.
    void FixControlLayout();

    CJComboBox* GetLayoutComboBox() const { return m_pLayoutComboBox; }
    CJButton* GetPropertiesButton() const { return m_pPropertiesButton; }
    CJCheckBox* GetBackgroundCheckBox() const { return m_pBackgroundCheckBox; }
    CJCheckBox* GetPreviewCheckBox() const { return m_pPreviewCheckBox; }
    CFooEditControl* GetEditControl() const { return m_pEditControl; }

    static CTranslatedJString PropertiesString;
    static CTranslatedJString ShowBackgroundString;
    static CTranslatedJString PreviewString;

private:
    CJComboBox* m_pLayoutComboBox = nullptr;
    CJButton* m_pPropertiesButton = nullptr;
    CJCheckBox* m_pBackgroundCheckBox = nullptr;
    CJCheckBox* m_pPreviewCheckBox = nullptr;
    CFooEditControl* m_pEditControl = nullptr;
    // False while the constructor builds the children: SetPos lays nothing out until then.
    bool m_bLayoutReady = false;
};
