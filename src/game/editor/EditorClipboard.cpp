/*
 * Moves groups of level objects between the object clipboard and an edited level, and transfers
 * single properties from a clipboard object to the selection. A paste reads a new object from the
 * clipboard, refuses it if a brick name in it is too long, picks a routine by its class and puts
 * the contents into the level and the selection. The paste-special functions share one scheme:
 * find the source brick, plug-in or shape in the clipboard object, then write to each selected
 * object that fits. The CanDo functions test whether the level is writable; the transfers do not,
 * so callers must ask first.
 */
#include "game/editor/EditorClipboard.h"

#include <memory>

#include "game/bricks/BrickAreaKinds.h"
#include "game/bricks/Starfish.h"
#include "game/core/BrickBase.h"
#include "game/core/BrickLayout.h"
#include "game/core/BrickPlugIns.h"
#include "game/core/Decorations.h"
#include "game/core/Expressions.h"
#include "game/editor/FindReferencesToBrick.h"
#include "game/editor/SelectedObjects.h"
#include "object/ObjectClipboard.h"
#include "object/Undo.h"
#include "runtime/Clipboard.h"

// The extern declarations in the header give these constants external linkage; a const at
// namespace scope would otherwise be local to this file.
const char* const kDraggingCheckpoint = "DraggingCheckpoint";
const char* const kOrderChangeCheckpoint = "OrderChangeCheckpoint";
const char* const kChangeBrickTypeWithMouseWheelCheckpoint = "ChangeBrickTypeWithMouseWheelCheckpoint";

namespace {

// The snap distance of a paste: wider than a drag's, so a pasted group joins its neighbours.
constexpr int kPasteSnapDistance = 20;
// Beyond this a number at the end of a name is not counted on.
constexpr int kLastNameNumber = 9999;

CJString Trimmed(CJString text)
{
    text.LTrim();
    text.RTrim();
    return text;
}

// Case never matters. With strip on, " door 2" matches "Door 2 ", but spaces inside the name still
// count.
bool NamesMatch(CJString a, CJString b, bool strip)
{
    if (strip) {
        a = Trimmed(a);
        b = Trimmed(b);
    }
    return a.CompareNoCase(b) == 0;
}

// Whether a brick in the property tree carries a name longer than a name may be.
class COverLongBrickName : public CPropertyTreeSearchCallBack {
public:
    void ProcessObject(CObject* object) override
    {
        auto* brick = TemplateSafeCast<CBrickBase>(object);
        // The limit itself is allowed: a name of length 255 passes, one of 256 does not.
        if (brick && brick->GetScriptingName().GetLen() > kMaxPastedBrickNameLength)
            m_Found = true;
    }
    bool m_Found = false;
};

// The bricks of the selection in selection order.
template <class F>
void ForEachSelectedBrick(CSelectedObjects* selection, F f)
{
    // A null selection counts as empty, so callers need no test of their own.
    if (!selection)
        return;
    // The loop indexes the live selection, so f may change the bricks but must not add or remove
    // items.
    for (unsigned long i = 0; i < selection->GetNumItems(); ++i)
        if (auto* brick = TemplateSafeCast<CBrickBase>((*selection)[i]))
            f(brick);
}

// A plug-in copied on its own is the source; otherwise the script root of the source brick is. The
// result still belongs to the clipboard object, so callers clone it before giving it to a brick.
CBrickPlugIn* GetSourcePlugIn(CObject* clipboardObject)
{
    if (auto* plugIn = TemplateSafeCast<CBrickPlugIn>(clipboardObject))
        return plugIn;
    CBrickBase* source = GetSourceBrick(clipboardObject);
    return source ? source->GetScriptRoot() : nullptr;
}

CDecorationShape* GetSourceShape(CObject* clipboardObject)
{
    if (auto* shape = TemplateSafeCast<CDecorationShape>(clipboardObject))
        return shape;
    // Only the first item counts: when it is not a shape the result is null, even if shapes
    // follow.
    if (auto* objects = TemplateSafeCast<CSelectedObjects>(clipboardObject))
        return TemplateSafeCast<CDecorationShape>((*objects)[0]);
    return nullptr;
}

// The snapping and refresh that end every paste of bricks.
void FinishPaste(CEditorPasteTarget* target, bool brickPasted)
{
    // Refresh(1) spawns the bricks again; a paste that added only decorations does without it.
    if (brickPasted)
        target->Refresh(1);
    target->CenterSelectedDecorationOnMouse();
    // Centring has moved the selection, so the bricks are spawned once more at their new places.
    if (brickPasted)
        target->Refresh(1);
    target->SelectionChanged();
    // Snapping follows centring, because centring afterwards would pull the bricks off the corners
    // they had joined. The offset passed is zero, so only the snap itself moves them, and the
    // bricks are then spawned again.
    if (target->GetShouldSnap()) {
        CPoint carry(0, 0);
        target->MoveSelectedBricksSnapToPlayfieldBricksPolygonVertices(0, 0, &carry, kPasteSnapDistance);
        target->Refresh(1);
    }
}

}  // namespace

// ======================================================================================
// Naming pasted bricks
// ======================================================================================

bool RemoveNumberFromEndOfString(CJString* text, int* number)
{
    const uint32_t length = text->GetLen();
    uint32_t start = length;
    // Walks back over the digits: "Door12" ends with start at 4, which leaves "Door" as the text
    // and 12 as the number. A name made only of digits leaves an empty text.
    while (start > 0 && (*text)[start - 1] >= '0' && (*text)[start - 1] <= '9')
        --start;
    // Without digits neither the text nor *number is touched.
    if (start == length)
        return false;
    if (number) {
        // A run of digits too long for an int counts as the largest name number.
        long long value = 0;
        // Stopping once value exceeds 9999 keeps it at 99999 or less, so even a very long run of
        // digits cannot overflow. Leading zeros are lost: "Door007" gives 7.
        for (uint32_t i = start; i < length && value <= kLastNameNumber; ++i)
            value = value * 10 + ((*text)[i] - '0');
        *number = value > kLastNameNumber ? kLastNameNumber : int(value);
    }
    *text = text->Mid(0, start);
    return true;
}

unsigned int CountBricksNamed(CSelectedObjects* objects, CJString name, bool strip)
{
    unsigned int count = 0;
    ForEachSelectedBrick(objects, [&](CBrickBase* brick) {
        if (NamesMatch(brick->GetScriptingName(), name, strip))
            ++count;
    });
    return count;
}

// Puts rising numbers after the name's stem and takes the first result that is free both in the
// group and in the level. With Door8 already in the level, Door7 gives Door9.
CJString FindAvailableNameForBrick(CEditorPasteTarget* target, CSelectedObjects* objects, CJString name)
{
    int n = 1;
    int number = 0;
    if (RemoveNumberFromEndOfString(&name, &number)) {
        // The digits are already cut off, but a space before them stays: "Gate 12" has become
        // "Gate " and the search starts at 13.
        n = number + 1;
    } else {
        // Trimming first keeps a name that already ends in a space from getting two. The
        // unnumbered brick counts as number one, so the search starts at 2.
        name.RTrim();
        name += " ";
        n = 2;
    }
    // The upper bound makes the search end; 9998 is the highest number tried.
    for (int i = n; i < kLastNameNumber; ++i) {
        CJString candidate = name;
        candidate.AppendFormat("%d", i);
        // Outer spaces are ignored, so a candidate that differs from a used name only by them
        // counts as taken. With a null target only the group is searched.
        if (CountBricksNamed(objects, candidate, true) == 0 &&
            (!target || target->CountBricksByScriptingName(candidate, true) == 0))
            return candidate;
    }
    return name;
}

unsigned int SearchAndReplaceBrickName(CSelectedObjects* objects, CJString from, CJString to)
{
    unsigned int count = 0;
    ForEachSelectedBrick(objects, [&](CBrickBase* brick) {
        // Outer spaces count here, unlike in the search for a free name: "Door " is not renamed
        // along with "Door".
        if (brick->GetScriptingName().CompareNoCase(from) == 0) {
            brick->SetScriptingName(to);
            ++count;
        }
    });
    return count;
}

// Works on the copy from the clipboard, so the clones made from it later carry the new names.
// Suppose the level has a Door, and the group holds a Door and a brick whose script names it: the
// group's brick and the reference both become Door 2, and the pasted script refers to the pasted
// brick instead of the level's.
void AddjustNamesToBeUniqueIfInternalyReferenced(CEditorPasteTarget* target, CSelectedObjects* objects)
{
    if (!target || !objects || !target->GetAutoAdjustNames())
        return;
    for (unsigned long i = 0; i < objects->GetNumItems(); ++i) {
        auto* brick = TemplateSafeCast<CBrickBase>((*objects)[i]);
        // An unnamed brick, or one whose name the level does not use, cannot clash and is left
        // alone.
        if (!brick || brick->GetScriptingName().IsEmpty() ||
            target->CountBricksByScriptingName(brick->GetScriptingName(), false) == 0)
            continue;
        CFindReferencesToBrick references(brick);
        // The walk starts at the whole group, so references in the brick's own scripts are found
        // as well as those in other bricks.
        objects->SearchPropertyTree(&references);
        // A brick that nothing in the group refers to keeps its name, even though the level uses
        // it too.
        if (references.m_References.GetCount() == 0)
            continue;
        // The old name is copied because the renaming below changes the brick's own name, while
        // the old one is still needed for comparing.
        const CJString oldName = brick->GetScriptingName();
        const CJString newName = FindAvailableNameForBrick(target, objects, oldName);
        // Bricks of the group that share the old name are renamed together, so a reference that
        // meant several of them still does.
        SearchAndReplaceBrickName(objects, oldName, newName);
        // The collected pointers lead into the group, which must therefore stay unchanged in
        // structure between the walk and this loop; only names change in between.
        for (unsigned int r = 0; r < references.m_References.GetCount(); ++r)
            references.m_References[r]->m_Name = newName;
    }
}

// ======================================================================================
// Reading the clipboard
// ======================================================================================

CObject* NewEditorObjectFromClipboardBlock(const unsigned char* block, unsigned long size)
{
    // The holder deletes the object on refusal; only a successful return releases it to the
    // caller.
    std::unique_ptr<CObject> object(CObject::NewFromFlatMemoryBlock(block, size));
    if (!object)
        return nullptr;
    // The walk also reaches bricks inside a selection record, so a single over-long name refuses
    // the whole object instead of dropping one brick.
    COverLongBrickName check;
    object->SearchPropertyTree(&check);
    return check.m_Found ? nullptr : object.release();
}

CObject* GetEditorObjectFromClipboard()
{
    std::unique_ptr<CObject> object(CObjectClipboard::Instance()->GetObjectFromClipboard(false));
    if (!object)
        return nullptr;
    COverLongBrickName check;
    object->SearchPropertyTree(&check);
    return check.m_Found ? nullptr : object.release();
}

// ======================================================================================
// Pasting
// ======================================================================================

bool PasteObjectsIntoLevel(CEditorPasteTarget* target, CSelectedObjects* copy)
{
    CBrickLayout* level = target->GetBrickLayout();
    // These tests come before any change, so a refused paste leaves the old selection in place.
    if (!copy || !level || !target->IsLevelWritable())
        return false;
    CSelectedObjects* selection = target->GetSelection();
    if (copy->GetNumItems())
        selection->RemoveAll();
    // Must come before the cloning loop. Once the clones were in the level, their own names would
    // be counted there and each would look taken.
    AddjustNamesToBeUniqueIfInternalyReferenced(target, copy);
    selection->RemoveAll();
    bool brickPasted = false;
    bool pasted = false;
    for (unsigned long i = 0; i < copy->GetNumItems(); ++i) {
        CObject* object = (*copy)[i];
        // Each item carries its own layer, so decorations go back to the layer they were copied
        // from and one paste can fill several layers.
        const unsigned int layer = copy->GetLayer(i);
        if (auto* brick = TemplateSafeCast<CBrickBase>(object)) {
            // The level gets a clone, because the copy stays with the caller, who deletes it with
            // its contents.
            auto* clone = static_cast<CBrickBase*>(brick->CloneObject(__FILE__, __LINE__));
            if (!clone)
                continue;
            level->AddBrick(clone);
            selection->Add(layer, clone);
            brickPasted = pasted = true;
        } else if (auto* decoration = TemplateSafeCast<CDecoration>(object)) {
            CDecorationSet* set = level->GetDecorationSet(layer);
            if (!set)
                continue;  // a decoration on the brick layer has nowhere to go
            auto* clone = static_cast<CDecoration*>(decoration->CloneObject(__FILE__, __LINE__));
            if (!clone)
                continue;
            set->Add(clone);
            selection->Add(layer, clone);
            pasted = true;
        }
    }
    // Runs even when nothing was pasted: the selection was emptied above, and the window still has
    // to hear of it.
    FinishPaste(target, brickPasted);
    return pasted;
}

bool PasteBricksIntoLevel(CEditorPasteTarget* target, CSelectedBricks* copy)
{
    CBrickLayout* level = target->GetBrickLayout();
    if (!copy || !level || !target->IsLevelWritable())
        return false;
    CSelectedObjects* selection = target->GetSelection();
    selection->RemoveAll();
    bool pasted = false;
    for (unsigned int i = 0; i < copy->m_NumBricks; ++i) {
        CBrickBase* brick = copy->m_pBricks[i];
        // Empty slots and failed clones are skipped, so one of them does not stop the remaining
        // bricks.
        auto* clone = brick ? static_cast<CBrickBase*>(brick->CloneObject(__FILE__, __LINE__)) : nullptr;
        if (!clone)
            continue;
        level->AddBrick(clone);
        // No layer is read from this kind of record; its bricks are all selected under the brick
        // layer.
        selection->Add(eBrickLayer, clone);
        pasted = true;
    }
    FinishPaste(target, pasted);
    return pasted;
}

bool PasteDecorationsIntoLevel(CEditorPasteTarget* target, CSelectedDecorations* copy)
{
    CBrickLayout* level = target->GetBrickLayout();
    // A read-only level takes no decorations either: they would be lost when it is saved.
    if (!copy || !level || !target->IsLevelWritable())
        return false;
    unsigned int layer = eBackgroundLayer;
    // The decorations all go into the one layer found here, whichever layer they came from. Asking
    // before the selection is emptied means that a refusal leaves it as it was.
    if (!target->GetFirstEditableDecorationLayer(&layer)) {
        target->ShowMessage(
            "No Layer Select",
            "You must make one of the decoration layers editable before you can insert a new decoration");
        return false;
    }
    CDecorationSet* set = level->GetDecorationSet(layer);
    if (!set || !copy->m_NumDecorations)
        return false;
    CSelectedObjects* selection = target->GetSelection();
    selection->RemoveAll();
    // The decorations move from the copy into the level; the copy is left empty.
    while (copy->m_NumDecorations) {
        // Slot 0 is taken each time because the record shrinks from the front. The slot is set to
        // null before the removal, so RemoveDecoration finds nothing there and cannot affect the
        // decoration that the level is about to receive.
        CDecoration* decoration = copy->m_pDecorations[0];
        copy->m_pDecorations[0] = nullptr;
        copy->RemoveDecoration(0);
        if (!decoration)
            continue;
        set->Add(decoration);
        selection->Add(layer, decoration);
    }
    target->SelectionChanged();
    target->CenterSelectedDecorationOnMouse();
    // False when every slot of the record was null, since then nothing was added.
    return selection->GetNumItems() != 0;
}

bool PasteClipboardObject(CEditorPasteTarget* target, CObject* copy)
{
    if (auto* objects = TemplateSafeCast<CSelectedObjects>(copy))
        return PasteObjectsIntoLevel(target, objects);
    if (auto* bricks = TemplateSafeCast<CSelectedBricks>(copy))
        return PasteBricksIntoLevel(target, bricks);
    if (auto* decorations = TemplateSafeCast<CSelectedDecorations>(copy))
        return PasteDecorationsIntoLevel(target, decorations);
    // A single brick or plug-in ends here too: it can be a source for the paste-special functions,
    // but not for a plain paste.
    return false;
}

// ======================================================================================
// The window's clipboard commands
// ======================================================================================

bool CopySelectionToClipboard(CSelectedObjects* selection, int query)
{
    if (!selection || !selection->GetNumItems())
        return false;
    // Any other query value only asks whether copying is possible and leaves the clipboard as it
    // is.
    if (query == 1)
        CObjectClipboard::Instance()->CopyToClipboard(selection);
    return true;
}

// Tests for the same three classes that PasteClipboardObject accepts, so a new class must be added
// in both places. Only the class is looked at: the paste can still fail, for example on a
// read-only level or an over-long brick name.
bool CanPasteFromClipboard()
{
    CObjectClipboard* clipboard = CObjectClipboard::Instance();
    return clipboard->ObjectOnClipboardIsA(CSelectedObjects::SGetClassInfo()) ||
           clipboard->ObjectOnClipboardIsA(CSelectedBricks::SGetClassInfo()) ||
           clipboard->ObjectOnClipboardIsA(CSelectedDecorations::SGetClassInfo());
}

bool PasteFromClipboard(CEditorPasteTarget* target)
{
    // The copy is deleted when this function returns, so whatever the level keeps must have been
    // cloned or moved out of it by then.
    std::unique_ptr<CObject> copy(GetEditorObjectFromClipboard());
    return copy && PasteClipboardObject(target, copy.get());
}

bool DoPasteBrickName(CEditorPasteTarget* target)
{
    CJString text;
    const bool hasText = CClipboard::Instance()->GetText(&text);
    // The object is read only when there is no text. With text the copy is null, which the test
    // below accepts.
    std::unique_ptr<CObject> copy(hasText ? nullptr : GetEditorObjectFromClipboard());
    if (!CanDoPasteBrickName(target->IsLevelWritable(), hasText, copy.get(), target->GetSelection()))
        return false;
    PasteBrickName(hasText ? &text : nullptr, copy.get(), target->GetSelection());
    target->Refresh(1);
    return true;
}

// ======================================================================================
// Paste-special transfers
// ======================================================================================

CBrickBase* GetSourceBrick(CObject* clipboardObject)
{
    if (auto* brick = TemplateSafeCast<CBrickBase>(clipboardObject))
        return brick;
    // Only the first item counts: a selection that begins with a decoration gives null, even if
    // bricks follow.
    if (auto* objects = TemplateSafeCast<CSelectedObjects>(clipboardObject))
        return TemplateSafeCast<CBrickBase>((*objects)[0]);
    return nullptr;
}

bool AtLeastOneBrickSelected(CSelectedObjects* selection)
{
    bool found = false;
    ForEachSelectedBrick(selection, [&](CBrickBase*) { found = true; });
    return found;
}

bool AtLeastOneDecorationSelected(CSelectedObjects* selection)
{
    if (!selection)
        return false;
    for (unsigned long i = 0; i < selection->GetNumItems(); ++i)
        if (TemplateSafeCast<CDecoration>((*selection)[i]))
            return true;
    return false;
}

bool CanDoPasteBrickName(bool writable, bool clipboardHasText, CObject* clipboardObject, CSelectedObjects* selection)
{
    if (!writable)
        return false;
    // Text is enough by itself, while an object must both yield a source brick and find a selected
    // brick to name.
    return clipboardHasText || (AtLeastOneBrickSelected(selection) && GetSourceBrick(clipboardObject));
}

bool CanDoPasteBrickRotationScaleOrColor(bool writable, CObject* clipboardObject, CSelectedObjects* selection)
{
    return writable && AtLeastOneBrickSelected(selection) && GetSourceBrick(clipboardObject);
}

bool CanDoPasteReplaceChangeToStyle(bool writable, CObject* clipboardObject, CSelectedObjects* selection)
{
    return writable && AtLeastOneBrickSelected(selection) &&
           (TemplateSafeCast<CBrickBase>(clipboardObject) || TemplateSafeCast<CSelectedObjects>(clipboardObject));
}

bool CanDoPasteReplacePlugIn(bool writable, CObject* clipboardObject, CSelectedObjects* selection)
{
    return writable && AtLeastOneBrickSelected(selection) &&
           (TemplateSafeCast<CBrickPlugIn>(clipboardObject) || TemplateSafeCast<CBrickBase>(clipboardObject) ||
            TemplateSafeCast<CSelectedObjects>(clipboardObject));
}

bool CanDoPasteShapeStyle(bool writable, CObject* clipboardObject, CSelectedObjects* selection)
{
    return writable && AtLeastOneDecorationSelected(selection) &&
           (TemplateSafeCast<CDecorationShape>(clipboardObject) || TemplateSafeCast<CSelectedObjects>(clipboardObject));
}

void PasteBrickName(const CJString* clipboardText, CObject* clipboardObject, CSelectedObjects* selection)
{
    CJString name;
    if (clipboardText) {
        name = *clipboardText;
    } else if (CBrickBase* source = GetSourceBrick(clipboardObject)) {
        name = source->GetScriptingName();
    } else {
        // Going on without a source would overwrite the selected bricks' names with an empty one.
        return;
    }
    ForEachSelectedBrick(selection, [&](CBrickBase* brick) { brick->SetScriptingName(name); });
}

// Like the other transfers below, this changes the objects only and leaves the refresh to the
// caller, as DoPasteBrickName does for names.
void PasteBrickRotation(CObject* clipboardObject, CSelectedObjects* selection)
{
    if (CBrickBase* source = GetSourceBrick(clipboardObject)) {
        const float radians = source->GetRadRotated();
        // The angle replaces each brick's own instead of being added to it, so all selected bricks
        // end up turned alike.
        ForEachSelectedBrick(selection, [&](CBrickBase* brick) { brick->SetRadRotated(radians); });
    }
}

void PasteBrickScale(CObject* clipboardObject, CSelectedObjects* selection)
{
    if (CBrickBase* source = GetSourceBrick(clipboardObject)) {
        const CFPoint scale = source->GetScale();
        ForEachSelectedBrick(selection, [&](CBrickBase* brick) { brick->SetScale(scale); });
    }
}

void PasteColor(CObject* clipboardObject, CSelectedObjects* selection)
{
    if (CBrickBase* source = GetSourceBrick(clipboardObject)) {
        const CColor tint = source->m_Tint;
        ForEachSelectedBrick(selection, [&](CBrickBase* brick) { brick->m_Tint = tint; });
    }
}

void PasteReplaceChangeToStyle(CObject* clipboardObject, CSelectedObjects* selection)
{
    unsigned int style = 0;
    if (CBrickBase* source = GetSourceBrick(clipboardObject)) {
        // A change area passes on the style it changes to, any other brick its own style. Copying
        // a plain brick with style sheet index 5 thus sets m_ChangeToStyle to 5 in the selected
        // change areas.
        auto* changer = TemplateSafeCast<CBrickChangeArea>(source);
        style = changer ? changer->m_ChangeToStyle : source->GetStyleSheetIndex();
    }
    ForEachSelectedBrick(selection, [&](CBrickBase* brick) {
        // Selected bricks that are not change areas stay as they are.
        if (auto* changer = TemplateSafeCast<CBrickChangeArea>(brick))
            changer->m_ChangeToStyle = style;
    });
}

void PasteReplacePlugIn(CObject* clipboardObject, CSelectedObjects* selection)
{
    CBrickPlugIn* source = GetSourcePlugIn(clipboardObject);
    // CanDoPasteReplacePlugIn accepts any selection record, even one that begins with a
    // decoration, so a missing source has to be caught here.
    if (!source)
        return;
    ForEachSelectedBrick(selection, [&](CBrickBase* brick) {
        // Each brick gets a clone of its own, so no two bricks share a plug-in and none depends on
        // the clipboard object.
        auto* clone = static_cast<CBrickPlugIn*>(source->CloneObject(__FILE__, __LINE__));
        // A failed clone must not be passed on: null tells ReplaceAllPlugIns to leave the brick
        // without plug-ins, and its scripts would be lost.
        if (clone)
            brick->ReplaceAllPlugIns(clone);
    });
}

void PasteAppendPlugIns(CObject* clipboardObject, CSelectedObjects* selection)
{
    CBrickPlugIn* source = GetSourcePlugIn(clipboardObject);
    if (!source)
        return;
    ForEachSelectedBrick(selection, [&](CBrickBase* brick) {
        auto* clone = static_cast<CBrickPlugIn*>(source->CloneObject(__FILE__, __LINE__));
        // The clone joins the plug-ins already under the brick's script root, where
        // PasteReplacePlugIn would discard them.
        if (clone)
            brick->GetScriptRoot()->AppendAllPlugIns(clone);
    });
}

void DeleteAllPlugInFromSelectedBricks(CSelectedObjects* selection)
{
    ForEachSelectedBrick(selection, [&](CBrickBase* brick) { brick->ReplaceAllPlugIns(nullptr); });
}

void AutoselectStarfishType(CSelectedObjects* selection)
{
    // Walking the property tree reaches starfish plug-ins nested inside other objects of a brick.
    // The callback keeps no state, so one instance serves all the bricks.
    class CStarfishes : public CPropertyTreeSearchCallBack {
    public:
        void ProcessObject(CObject* object) override
        {
            if (auto* starfish = TemplateSafeCast<CBrickPlugInStarFish>(object))
                starfish->m_Type = eAutomaticStarfish;
        }
    } starfishes;
    ForEachSelectedBrick(selection, [&](CBrickBase* brick) { brick->SearchPropertyTree(&starfishes); });
}

void PasteShapeStyle(CObject* clipboardObject, CSelectedObjects* selection)
{
    CDecorationShape* source = GetSourceShape(clipboardObject);
    if (!source || !selection)
        return;
    for (unsigned long i = 0; i < selection->GetNumItems(); ++i) {
        auto* shape = TemplateSafeCast<CDecorationShape>((*selection)[i]);
        // The source may itself be selected; it already has the style and is passed over, as are
        // items that are not shapes.
        if (!shape || shape == source)
            continue;
        // Only the fill and outline settings are copied, so the shape keeps its other properties.
        shape->m_FillTexture = source->m_FillTexture;
        shape->m_FillColor = source->m_FillColor;
        shape->m_OutlineTexture = source->m_OutlineTexture;
        shape->m_OutlineWidth = source->m_OutlineWidth;
        shape->m_OutlineColor = source->m_OutlineColor;
        // The cached frame still shows the old style and has to go before the new one can appear.
        shape->DeleteCacheFrame();
    }
}

// ======================================================================================
// Undo
// ======================================================================================

void UpdateAutomaticUndoCheckpoint(CUndo* undo, const CObject* level, bool enableUndo)
{
    // An unchanged level adds no checkpoint, so this can be called on every update without filling
    // the undo history.
    if (undo && level && enableUndo)
        undo->SetAutomaticCheckpointIfDifferentThanLastCheckpoint(level);
}
