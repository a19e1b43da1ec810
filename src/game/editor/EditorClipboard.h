// Copying, cutting and pasting groups of level objects through the object clipboard: the naming
// of pasted bricks, the paste rules, the paste-special transfers, and the editor's undo steps.
#pragma once

#include "runtime/JString.h"
#include "runtime/Rect.h"

class CBrickBase;
class CBrickLayout;
class CObject;
class CSelectedObjects;
class CUndo;

// What a paste needs of the level editor window: its level, its selection and the actions
// that follow a change of them.
class CEditorPasteTarget {
public:
    virtual ~CEditorPasteTarget() = default;

    virtual bool IsLevelWritable() = 0;
    // The level being edited (its "Bricks" and decoration sets).
    virtual CBrickLayout* GetBrickLayout() = 0;
    // Bricks of the playfield with that scripting name.
    virtual unsigned int CountBricksByScriptingName(const CJString& name, bool stripWhiteSpace) = 0;
    // The window's selection.
    virtual CSelectedObjects* GetSelection() = 0;
    // The canvas-art layer when it is editable, else the background layer when it is; false
    // when neither is.
    virtual bool GetFirstEditableDecorationLayer(unsigned int* layer) = 0;
    virtual bool GetShouldSnap() = 0;
    // "Auto Adjust Names Of Bricks When Copied As Group".
    virtual bool GetAutoAdjustNames() = 0;
    // 1 spawns the level's bricks again.
    virtual void Refresh(int respawn) = 0;
    // Moves the selection so that its centre lies under the pointer.
    virtual void CenterSelectedDecorationOnMouse() = 0;
    virtual void SelectionChanged() = 0;
    // Snaps the selected bricks' corners onto other bricks' corners within the distance.
    virtual void MoveSelectedBricksSnapToPlayfieldBricksPolygonVertices(int dx, int dy, CPoint* carry,
                                                                        int distance) = 0;
    virtual void ShowMessage(const char* title, const char* text) = 0;
};

// ---- Naming pasted bricks ----

// Strips the decimal digits at the end; when there were some, *number (if given) gets their
// value. True when there were digits.
bool RemoveNumberFromEndOfString(CJString* text, int* number);
// Bricks among the records named name, ignoring case (and surrounding white space on both
// sides when strip is true).
unsigned int CountBricksNamed(CSelectedObjects* objects, CJString name, bool strip);
// A name derived from name that no record brick and no brick of the target's level has:
// Door gives Door 2, Door7 gives Door8, Gate 12 gives Gate 13.
CJString FindAvailableNameForBrick(CEditorPasteTarget* target, CSelectedObjects* objects, CJString name);
// Renames every record brick named from (ignoring case); answers how many.
unsigned int SearchAndReplaceBrickName(CSelectedObjects* objects, CJString from, CJString to);
// With the option on: each pasted brick whose name the level already uses and which another
// object of the group refers to gets a new free name, and the references follow it.
void AddjustNamesToBeUniqueIfInternalyReferenced(CEditorPasteTarget* target, CSelectedObjects* objects);

// ---- Reading the clipboard ----

// The longest brick name a pasted object may carry.
constexpr unsigned int kMaxPastedBrickNameLength = 255;
// A new object read from an object block of the clipboard (outside data), or null when the
// block does not read, names an unknown class or carries a brick name that is too long.
CObject* NewEditorObjectFromClipboardBlock(const unsigned char* block, unsigned long size);
// The same from the object clipboard; null also when it holds no object.
CObject* GetEditorObjectFromClipboard();

// ---- Pasting ----

// Pastes the clipboard object (owned by the caller, who deletes it afterwards) into the
// target's level by its class; false when it is none of the accepted records or nothing was
// pasted.
bool PasteObjectsIntoLevel(CEditorPasteTarget* target, CSelectedObjects* copy);
bool PasteBricksIntoLevel(CEditorPasteTarget* target, class CSelectedBricks* copy);
bool PasteDecorationsIntoLevel(CEditorPasteTarget* target, class CSelectedDecorations* copy);
bool PasteClipboardObject(CEditorPasteTarget* target, CObject* copy);

// ---- The window's clipboard commands ----

// Copy: not possible with nothing selected; with query 1 the selection record goes to the
// object clipboard. True when possible.
bool CopySelectionToClipboard(CSelectedObjects* selection, int query);
// Whether the object clipboard holds one of the records a paste accepts.
bool CanPasteFromClipboard();
// Reads the clipboard and pastes it into the target's level. False when the clipboard holds
// nothing acceptable (refused outside data included: the caller plays the error sound) or
// nothing was pasted.
bool PasteFromClipboard(CEditorPasteTarget* target);
// "Paste Brick Name": text on the clipboard wins over a brick or selection record there.
// False when the command's test fails.
bool DoPasteBrickName(CEditorPasteTarget* target);

// ---- Paste-special transfers from a clipboard object to the selected bricks ----

// The brick the clipboard object gives: itself, or the first record's object of a selection.
CBrickBase* GetSourceBrick(CObject* clipboardObject);
// True when the selection holds a brick.
bool AtLeastOneBrickSelected(CSelectedObjects* selection);
bool AtLeastOneDecorationSelected(CSelectedObjects* selection);

bool CanDoPasteBrickName(bool writable, bool clipboardHasText, CObject* clipboardObject, CSelectedObjects* selection);
bool CanDoPasteBrickRotationScaleOrColor(bool writable, CObject* clipboardObject, CSelectedObjects* selection);
bool CanDoPasteReplaceChangeToStyle(bool writable, CObject* clipboardObject, CSelectedObjects* selection);
bool CanDoPasteReplacePlugIn(bool writable, CObject* clipboardObject, CSelectedObjects* selection);
bool CanDoPasteShapeStyle(bool writable, CObject* clipboardObject, CSelectedObjects* selection);

// The clipboard text when given, else the source brick's name, to every selected brick.
void PasteBrickName(const CJString* clipboardText, CObject* clipboardObject, CSelectedObjects* selection);
void PasteBrickRotation(CObject* clipboardObject, CSelectedObjects* selection);
void PasteBrickScale(CObject* clipboardObject, CSelectedObjects* selection);
void PasteColor(CObject* clipboardObject, CSelectedObjects* selection);
void PasteReplaceChangeToStyle(CObject* clipboardObject, CSelectedObjects* selection);
void PasteReplacePlugIn(CObject* clipboardObject, CSelectedObjects* selection);
void PasteAppendPlugIns(CObject* clipboardObject, CSelectedObjects* selection);
void DeleteAllPlugInFromSelectedBricks(CSelectedObjects* selection);
void AutoselectStarfishType(CSelectedObjects* selection);
void PasteShapeStyle(CObject* clipboardObject, CSelectedObjects* selection);

// ---- Undo ----

// The reasons of the editor's named checkpoints; consecutive ones with the same reason merge.
extern const char* const kDraggingCheckpoint;                       // "DraggingCheckpoint"
extern const char* const kOrderChangeCheckpoint;                    // "OrderChangeCheckpoint"
extern const char* const kChangeBrickTypeWithMouseWheelCheckpoint;  // "ChangeBrickTypeWithMouseWheelCheckpoint"
// The update's automatic checkpoint: with "Enable Undo" on, a level that differs from the last
// recorded state is recorded; off, nothing is, so only the named checkpoints can be undone.
void UpdateAutomaticUndoCheckpoint(CUndo* undo, const CObject* level, bool enableUndo);
