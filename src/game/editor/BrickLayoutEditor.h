// The level editor: one window over the live playfield that edits the current level of the active
// level set. It draws no background of its own (the playfield keeps drawing the level, standing
// still, underneath) and puts the grid, the selection highlights, the rubber band and the tools'
// overlays on top. At most one exists, reached through pBrickLayoutEditorWindow; the game core and
// the bricks ask whether it is open (IsLevelEditorActive) and call its static drawing hooks.
//
// The window owns the selection, the clipboard and undo routing, the tool palette and the editing
// tools; the current tool sees mouse and key input before the window does. Main thread only.
#pragma once

// IsLevelEditorActive(): true while the level-editor window exists.
#include "runtime/LevelEditorState.h"

#include "game/editor/EditingLayers.h"
#include "game/editor/EditorClipboard.h"
#include "game/editor/EditorRefreshOptions.h"
// CLevelEditorOptions: the editor options the bricks read while they draw in the editor.
#include "game/core/LevelEditorOptions.h"
#include "game/editor/RotateAndScaleTool.h"
#include "game/editor/SelectedObjects.h"
#include "gui/JWindow.h"
#include "image/PixelTypes.h"
#include "runtime/List.h"
#include "runtime/Rect.h"

class CBrickBase;
class CBrickLayout;
class CBrickPolygonEditor;
class CDecoration;
class CDecorationSet;
class CDecorationShapeEditor;
class CEditorTool;
class CFrameInterface;
class CJBrickToolPalette;
class CObject;
class CSequence;
class CSprite;
class CUndo;

class CBrickLayoutEditorWindow : public CJWindow, public CEditorPasteTarget, public CRotateAndScaleToolEditor {
public:
    typedef void (CBrickBase::*CBrickFunction)();
    typedef void (CDecoration::*CDecorationFunction)();

    // Opens on the playfield's current round (round 0 when that is past the set's levels): starts
    // a game in editing state, creates the tools and the palette, spawns the bricks for editing.
    // Activate() is the way in; the window tree owns the window.
    CBrickLayoutEditorWindow();
    // Forgets the selection, switches cheat codes back on, deletes the tools and saves the level.
    ~CBrickLayoutEditorWindow() override;

    // ---- Opening, closing, switching levels ----
    // Opens the editor behind the loading screen; while it is open only the screen shows.
    static void Activate();
    // Closes the editor when it is open, saving the level first. A level that cannot be written
    // is reported and keeps the editor open on it (false).
    static bool Deactivate();
    // Moves the editor to level index of the active set; past the last level nothing happens.
    static void EditRound(unsigned int index);
    // Refresh on the open window; nothing while the editor is closed.
    static void SRefresh(CRefreshOptions options);
    // Closes the global property window when one is open. Virtual for the select-mode test double.
    virtual void CloseObjectPropertyEditor();
    static void CloseGlobalObjectPropertyEditor();
    // The property window on the active level set.
    static void DoEditRoundSetProperties();

    // ---- Drawing hooks the playfield and the layered sprites call while the editor is open ----
    static void LevelEditorDrawUnderlay(CFrameInterface* frame);
    static void LevelEditorDrawOverlay(CFrameInterface* frame);
    static void LevelEditorDrawSpriteUnderlay(CFrameInterface* target, CSprite* sprite);
    // A brick's editor drawing (selected mark, highlight), or a plain sprite's collision polygon.
    static void LevelEditorDrawSpriteOverlay(CFrameInterface* target, CSprite* sprite);
    // The level's background definition draws its sprite generators of that layer for the editor.
    static void EditorDrawBackgroundSprites(CFrameInterface* frame, unsigned int layer);

    // ---- Layers ----
    // The layer list's visible flag.
    static bool GetIsEditingLayerVisable(unsigned int layer);
    // Editable and visible.
    static bool GetIsEditingLayer(unsigned int layer);
    // The canvas-art layer when editable, else the background layer when editable, else -1.
    static int GetFirstEditableDecorationLayer();

    // ---- Undo ----
    static bool CanDoUndo();
    static bool CanDoRedo();
    static bool CanDoShowAll() { return true; }
    void DoUndo();
    void DoRedo();

    // ---- Tools ----
    // The old tool is told it is inactive, the new one (when not null) that it is active.
    void SelectCustomTool(CEditorTool* tool);
    void SwitchFromSpecialToolModeToStandDefaultTool();
    CEditorTool* GetCurrentTool() const { return m_pCurrentTool; }
    CRotateAndScaleTool* GetRotateAndScaleTool() const { return m_pRotateAndScaleTool; }
    CJBrickToolPalette* GetToolPalette() const { return m_pToolPalette; }

    // ---- Commands ----
    // Respawns the level's bricks for editing; option 0 empties the selection first.
    void Refresh(CRefreshOptions options) override;
    // Saves, closes the editor and starts a game of the level that comes back to the editor when
    // it ends; refused while picking.
    void TestPlayCurrentRound(bool withMarkers);
    // Saves, closes the editor and returns to the main menu.
    void DoExit();
    void DoEditRoundSet();
    void DoSelectRoundSet();
    void DoSubmitLevelSet();
    void DoLevelEditorQuickStart();
    void DoLevelEditorDocumentation();
    void DoGameDocumentation();
    // The property window on the first selected object.
    void EditSelectedObjectProperties();
    // Writes the level (or the set that holds it) atomically; a failed write is reported in a
    // message box naming the file. False when the level could not be written.
    bool SaveCurrentLevel();

    // ---- Picking objects for another window ----
    // The editor's window: the parent of pick windows and the sender of what select mode reports
    // to the picker (ParentNotify code 1 at each selection change, code 0 at a double click that
    // leaves a current brick). Virtual for the select-mode test double.
    virtual CJWindow* GetWindow() { return this; }
    // Hides the palette and reports selection changes to the client until ExitSelectMode.
    virtual void EnterSelectMode(CJWindow* client);
    virtual void ExitSelectMode();
    CJWindow* GetPickClient() const { return m_pPickClient; }

    // ---- State the tools, the palette and tests read ----
    bool IsLevelWritable() override { return m_LevelWritable; }
    // A change was refused; "Editor Cannot Modify" follows once no mouse button is held.
    void RefuseModification();
    bool GetModificationRefused() const { return m_ModificationRefused; }
    float GetHighlightTimeLeft() const { return m_HighlightTimeLeft; }
    // 0 to 1: how strongly the selection is highlighted now (ends a fade the D key cut short).
    float GetHighlightOpacity();
    CBrickBase* GetCurrentBrick() const { return m_pCurrentBrick; }
    const CPoint& GetRubberBandStart() const { return m_RubberBandStart; }
    const CPoint& GetRubberBandEnd() const { return m_RubberBandEnd; }
    // The grid of the editor options over the playfield frame (when "Grid/Show Grid" is on).
    static void DrawGrid(CFrameInterface* frame);

    // ---- Window ----
    void Update(float dt) override;
    void Draw(COffsetClippedProxyFrame* frame) override;
    bool MouseDoubleClick(CMouseButtonNumber button, const CPoint* point, bool* handled) override;
    bool MouseDown(CMouseButtonNumber button, CPoint* point) override;
    bool MouseUp(CMouseButtonNumber button, CPoint* point) override;
    bool MouseMoved(CPoint* point, CPoint* delta, CSequence** cursor) override;
    bool MouseDragged(CPoint* point, CPoint* start, unsigned int buttons, CSequence** cursor) override;
    void MouseDoneDragging(CPoint* point, unsigned int buttons) override;
    void MouseDragCanceled(unsigned int) override {}
    bool MouseWheelMoved(int delta, CPoint* point) override;
    // While a modal window is open over the editor (the weight display, a dialog) the keys and the
    // clipboard commands are that window's alone: the editor does not act behind it, and Esc
    // closes it when it does not take Esc itself.
    bool KeyDown(unsigned int character) override;
    bool ShortcutKeyDown(unsigned int character) override;
    // The modal window open over the editor, or null.
    CJWindow* GetOpenModalChild() const;
    // Notifications of the editor's children stop here.
    bool ParentNotify(CJWindow*, CNotifyMessage) override { return false; }
    bool Cut(CClipboardQueryType query) override;
    bool Copy(CClipboardQueryType query) override;
    bool Paste(CClipboardQueryType query) override;
    bool Delete(CClipboardQueryType query) override;
    CSequence* GetMouseCursor(const CPoint* point) override;
    bool UpdateToolTip(const CPoint* point) override;
    using CJWindow::ShowMessage;

    // ---- What pasting and the rotate-and-scale tool ask of the window ----
    CBrickLayout* GetBrickLayout() override;
    unsigned int CountBricksByScriptingName(const CJString& name, bool stripWhiteSpace) override;
    CSelectedObjects* GetSelection() override { return &m_Selection; }
    bool GetFirstEditableDecorationLayer(unsigned int* layer) override;
    // "Snap To Nearest Point" and neither Shift key held.
    bool GetShouldSnap() override;
    bool GetAutoAdjustNames() override;
    void Refresh(int options) override { Refresh(CRefreshOptions{static_cast<unsigned int>(options)}); }
    void ShowMessage(const char* title, const char* text) override;
    void GetSelectedObjects(CArrayPOD<CObject*>* objects) override;

    // ---- Selection and mouse editing (BrickLayoutEditorSelection.cpp) ----
    // Mode 0 or a null object empties the selection first; a new object is added with its layer.
    void SelectObject(unsigned int layer, CObject* object, ESelectBrickMode mode);
    void SelectBrick(CBrickBase* brick, ESelectBrickMode mode);
    void DeSelectObject(CObject* object);
    // The highlight, the palette, the tool and the property window (or the pick client) follow.
    void SelectionChanged() override;
    bool IsObjectSelected(CObject* object) const;
    unsigned int GetNumberOfSelectedObjects() const;
    CObject* GetFirstSelectedObject() const;
    bool AtLeastOneObjectSelected() const;
    // The first entry when it is a brick, else null.
    CBrickBase* GetSelectedBrick() const;
    CBrickBase* GetFirstSelectedBrick() const;
    CDecoration* GetFirstSelectedDecoration() const;
    bool AtLeastOneBrickSelected() const;
    bool AtLeastOneEditableBrickSelected() const;
    // The selected bricks in selection order, in a record the window keeps (not owning them).
    CSelectedBricks* GetSelectedBricks();
    // The same appended to the array. Virtual for the select-mode test double.
    virtual void GetSelectedBricks(CArrayPOD<CBrickBase*>* bricks);
    bool AllSelectedBricksAreSameClass();
    void ForEachSelectedDecorationAndBrick(CDecorationFunction decorationFunction, CBrickFunction brickFunction);
    void ForEachSelectedDecoration(CDecorationFunction decorationFunction);
    // Replaces the selection with the bricks not hidden, in array order. Virtual for the
    // select-mode test double.
    virtual void SelectAllFromArray(const CArrayPOD<CBrickBase*>& bricks, unsigned int layer);
    // The object under the playfield point: canvas art, then bricks, then background decorations.
    CObject* GetObjectAtPos(const CPoint* point, unsigned int* layer);
    CBrickBase* GetBrickAtPos(const CPoint* point);
    float GetDistanceToNearestBrick(CBrickBase* brick);
    // A new brick of the palette's current style sheet at the pointer; null without one.
    CBrickBase* Insert();
    using CJWindow::Delete;
    void Delete();
    void DeleteSelectedObjects();
    void MoveSelectedObjectsWithoutUndo(int dx, int dy);
    void MoveSelectedObjectsWithUndo(int dx, int dy);
    void CenterSelectedDecorationOnMouse() override;
    void MoveSelectedBricksSnapToPlayfieldBricksPolygonVertices(int dx, int dy, CPoint* carry, int distance) override;
    void BeginMouseDragging(CPoint* point);
    unsigned int FindNextCompatibleStyleSheet(const CBrickBase* brick, int direction);
    // Palette order of two style-sheet indexes: "Common" first, then brick class name.
    static int CompareBrickStyleSheetForPaletteSorting(unsigned int* a, unsigned int* b);
    void SelectAll();
    void SelectAllBricks();
    void SelectAllDecoration(unsigned int layer);
    void InvertSelection();
    void InvertBrickSelection();
    void InvertDecorationSelection(unsigned int layer);
    void SelectBricksInRect(const CRect* rect);
    void SelectDecorationsInRect(CDecorationSet* set, const CRect* rect, unsigned int layer);
    void SelectAllWithSameName();
    void SelectAllWithSameStyle();
    void SelectAllWithSameType();
    void SelectAllWithSamePlugIns();
    void SelectAllWithSameColor();
    void SelectAllWithBadChangeTo();
    void SelectAllWithChangeSelfToInvisible();
    void SelectAllBrickWithReferencesToSelectedBrick();
    void DoHide();
    void HideBrick(CBrickBase* brick);
    void HideDecoration(CDecoration* decoration);
    void DoShowAll();
    void ShowAllBricks();
    void ShowAllDecorations(unsigned int layer);
    void ShowAllBricksAndDecorationsWithoutRefresh();
    // Gives the brick a "Name" unique in the edited level. Virtual for the select-mode test double.
    virtual void GenerateUniqueBrickName(CBrickBase* brick);
    // The window's own mouse handling after the current tool left the event to it.
    bool EditorMouseDragged(CPoint* point, CPoint* start, unsigned int buttons, CSequence** cursor);
    void EditorMouseDoneDragging(CPoint* point, unsigned int buttons);
    bool EditorMouseDoubleClick(CMouseButtonNumber button, const CPoint* point, bool* handled);
    bool EditorMouseWheelMoved(int delta, CPoint* point);
    // Members added for selection and mouse editing go here.
    // The style sheet the editor inserts and paints: the palette's current one, 0 without one.
    // Virtual so that tests choose it without a palette.
    virtual unsigned int GetPaletteStyleSheet();

private:
    // The palette follows the selection and picks the style sheet of a brick (no palette: nothing).
    void TellPaletteSelectionChanged();
    void PaletteSelectBrickMatching(CBrickBase* brick);
    // The left button: a press selects or starts the rubber band, a drag moves the selection.
    bool LeftButtonDragged(CPoint* point, CPoint* delta);
    // The right button: a new brick of the palette's style sheet, or an old brick restyled.
    void PaintBrickAt(CPoint* point);
    // The level's decoration set of a decoration layer, or null.
    CDecorationSet* GetDecorationSetOfLayer(unsigned int layer);

public:
    // ---- End of selection and mouse editing ----

    // ---- Arrangement commands (BrickLayoutEditorArrange.cpp) ----
    // Every command that changes the level is refused on a read-only level (RefuseModification).
    // More than one object (brick) selected in a writable level: the menu's tests.
    bool CanAlignSelectedObjects();
    bool CanAlignSelectedBrick();
    // Alignment puts the reference point (a brick's start position, a decoration's "Position",
    // both taken in playfield pixels) of every selected brick and decoration on one coordinate:
    // the smallest, the largest or the rounded mean.
    void AlignSelectedObjectsLeft();
    void AlignSelectedObjectsRight();
    void AlignSelectedObjectsTop();
    void AlignSelectedObjectsBottom();
    void AlignSelectedObjectsHorizontalCenter();
    void AlignSelectedObjectsVerticalCenter();
    // Puts the selected bricks at equal steps on the line from the leftmost to the rightmost.
    void SpaceSelectedBricksEvenly();
    // Drawing order of the selected bricks (the level's "Bricks" array) and decorations (their
    // layer's set), inside one "OrderChangeCheckpoint".
    void SendBackward();
    void SendToBack();
    void BringToFront();
    void BringForward();
    // The selected bricks go on top of the drawing order, the one nearest the top left last.
    void AutomaticZSort();
    // Mirrors about the rotate-and-scale tool's selection centre.
    void FlipHorizontally();
    void FlipVertically();
    // The selected decorations of each decoration layer become one selected group on top of it;
    // ungrouping puts the members back in the group's place, in their order, selected.
    void GroupDecorations();
    void UngroupDecorations();
    // Moves one decoration from the canvas-art set to the top of the background set (or back);
    // its selection record names the new layer.
    void MoveDecorationToBackgroundLayer(CDecoration* decoration);
    void MoveDecorationToProjectionLayer(CDecoration* decoration);
    // The same for every selected decoration (the menu's commands).
    void MoveSelectedDecorationsToBackgroundLayer();
    void MoveSelectedDecorationsToProjectionLayer();
    // A new decoration at the centre of the screen on the first editable decoration layer, the
    // only selection; "No Layer Select" when no decoration layer is editable.
    void NewDecalDecoration();
    void NewShapeDecoration();
    // The clipboard shape's fill and outline to every selected shape decoration (the menu's test
    // reads the clipboard).
    bool CanDoPasteShapeStyle();
    void DoPasteShapeStyle();
    // Sort orders: by x, by y (the difference truncated toward zero), and by decreasing x + y.
    static int CompareX(CBrickBase** a, CBrickBase** b);
    static int CompareY(CBrickBase** a, CBrickBase** b);
    static int CompareBrickPosition(CBrickBase** a, CBrickBase** b);

private:
    // One of the alignments (numbered in BrickLayoutEditorArrange.cpp), then the refresh.
    void AlignSelectedObjects(unsigned int alignment);
    void GroupDecorationsForLayer(unsigned int layer);
    void NewDecoration(CDecoration* decoration);

public:
    // ---- End of arrangement ----

    // ---- Menu commands of the window (BrickLayoutEditorCommands.cpp) ----
    // The paste-special commands: one property of the clipboard's brick (or plug-in) goes to every
    // selected brick. Each test asks for a writable level, a selected brick and a clipboard that
    // can give the property; a command whose test fails changes nothing.
    bool CanDoPasteBrickName();
    void DoPasteBrickName();
    bool CanDoPasteBrickRotationScaleOrColor();
    void DoPasteBrickRotation();
    void DoPasteBrickScale();
    void DoPasteColor();
    bool CanDoPasteReplaceChangeToStyle();
    void DoPasteReplaceChangeToStyle();
    bool CanDoPasteReplacePlugIn();
    void DoPasteReplacePlugIn();
    void DoPasteAppendPlugIns();
    // The selected bricks' scripts emptied; refused on a read-only level.
    void DeleteAllPlugInFromSelectedBricks();
    // Every starfish of the selected bricks' scripts made "Automatic"; refused on a read-only level.
    void AutoselectStarfishType();
    // The brick polygon tool ("Ed.Poly") and the decoration shape tool ("Ed.Shape"): made with the
    // window and kept as long as it edits; null on a bare window. Virtual so that tests give the
    // palette tools of their own.
    virtual CEditorTool* GetPolygonTool() const;
    virtual CEditorTool* GetShapeTool() const;
    // Whether the game grants the editor the feature ("Browsers": the menu's browser items).
    // Virtual so that tests deny one.
    virtual bool GetIsEditorFeatureAccessible(const char* feature) const;
    // ---- End of menu commands ----

    // ---- Level list ----
    // ---- End of level list ----

    // ---- Level sets ----
    // ---- End of level sets ----

    // ---- Polygon and shape tools ----
    // ---- End of polygon and shape tools ----

protected:
    // A window with no game, tools or palette that stands in for the editor where only its
    // selection and pick mode matter; it touches no level and saves nothing.
    explicit CBrickLayoutEditorWindow(const CJWindow* parent);

private:
    // The level the undo checkpoints snapshot (installed into CUndo).
    static CObject* GetCurrentLevelState();
    // Forgets the selection, switches cheat codes back on, deletes the tools, saves the level
    // when asked and leaves pBrickLayoutEditorWindow.
    void EndEditing(bool save);
    // The polygon and shape tools: their answers to the mouse are final.
    bool IsSpecialTool(const CEditorTool* tool) const;

    CJBrickToolPalette* m_pToolPalette = nullptr;
    CBrickBase* m_pCurrentBrick = nullptr;
    CSelectedObjects m_Selection;
    bool m_SelectionMoved = false;
    CPoint m_RubberBandStart{-1, -1};
    CPoint m_RubberBandEnd{-1, -1};
    CPoint m_SnapCarry{0, 0};
    CJWindow* m_pPickClient = nullptr;
    CEditorTool* m_pCurrentTool = nullptr;
    CBrickPolygonEditor* m_pPolygonTool = nullptr;
    CDecorationShapeEditor* m_pShapeTool = nullptr;
    CRotateAndScaleTool* m_pRotateAndScaleTool = nullptr;
    bool m_LevelWritable = false;
    bool m_ModificationRefused = false;
    float m_HighlightTimeLeft = -1.0f;
    std::uint32_t m_CanvasArtChecksum = 0;
    CColor m_BackgroundColorSeen;
    bool m_HighlightToggle = false;
    // The record GetSelectedBricks refills.
    CSelectedBricks m_SelectedBricks;
    // A bare window (the protected constructor): no game, no tools, nothing saved.
    bool m_Bare = false;
    // The editing ended (Deactivate, or the destructor): tools gone, cheats on, level saved.
    bool m_EditingEnded = false;
    // Fields added for selection and mouse editing go here.
    // ---- End of selection and mouse editing fields ----
    // ---- Arrangement fields ----
    // ---- End of arrangement fields ----
    // ---- Menu command fields ----
    // ---- End of menu command fields ----
    // ---- Level list fields ----
    // ---- End of level list fields ----
    // ---- Polygon and shape tool fields ----
    // ---- End of polygon and shape tool fields ----
};

// The open level-editor window, or null.
extern CBrickLayoutEditorWindow* pBrickLayoutEditorWindow;
// Advances with every editor update; the bricks' animated editor overlays follow it.
extern unsigned int EditorDrawFrameNumber;

// Always false: the object clipboard keeps its normal format.
bool EditingGameInProgress();
// The undo manager of the playfield's current level.
CUndo* GetUndoInstance();
// The playfield's current level.
CBrickLayout* GetCurrentBrickLayout();
// The property window on style sheet index (the palette's buttons run it on double click).
void OpenPropertiesForBrickStyleSheet(unsigned int index);

// CLevelDebugger: the overlay that labels the bricks still needed to finish a round (the playfield
// and the cheat codes reach it through this header).
#include "game/editor/LevelDebugger.h"

// The property window's callbacks (CObjectEditor::SetHooks). Select closes the open property
// window (saving it) and, for an object, opens a new one on it and its file object, keeping the
// history, as the first child of the level-editor window; while no level-editor window exists
// the new window goes where the closed one was, and with nothing open no window opens. The third
// argument is not used. Refresh closes the window and selects the same object again.
void ObjectEditorSaysToSelectObect(CObject* object, CObject* fileObject, CObject* current);
void ObjectEditorSaysToRefreshObjectEditorDialog(CObject* object, CObject* fileObject);
// Installs the callbacks above, the editor's IsLevelEditorActive answer and the property rows of
// the engine's types; the game's start-up runs it.
void InstallObjectEditorHooks();
