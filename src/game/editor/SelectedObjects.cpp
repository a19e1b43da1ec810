/*
 * Holds the editor's selections in three persistent containers: one pairs each object with its
 * layer, the others hold bare bricks or bare decorations. Adding appends through InsertOwned, and
 * removal goes through RemoveOwned, whose last argument decides whether the element is deleted or
 * merely dropped from the array. The containers differ in ownership: the mixed selection detaches
 * objects before deleting its entries, the brick selection follows m_OwnsBricks, and the
 * decoration selection deletes what it removes.
 */
#include "game/editor/SelectedObjects.h"

#include "game/core/BrickBase.h"
#include "game/core/Decorations.h"
#include "game/core/OwnedArrays.h"
#include "object/DynamicPropertyManager.h"
#include "object/JStringProperty.h"
#include "object/ObjectComment.h"
#include "object/PropertyDeclaration.h"

// ======================================================================================
// One selected object
// ======================================================================================

IMPLEMENT_PERSISTENT_CLASS(CSelectedObjectInfo, 1.0f)

void CSelectedObjectInfo::AddProperties()
{
    using C = CSelectedObjectInfo;
    auto d = Declare<C>();
    d.PObject("Selected Object", &C::m_pSelectedObject);
    d.List("Layer Object Is On", &C::m_Layer, &LayerIDsTable);
}

CSelectedObjectInfo::CSelectedObjectInfo() { InitProperties(); }
CSelectedObjectInfo::~CSelectedObjectInfo() { FreeProperties(); }

// ======================================================================================
// A selection of bricks and decorations
// ======================================================================================

IMPLEMENT_PERSISTENT_CLASS(CSelectedObjects, 1.0f)

void CSelectedObjects::AddProperties()
{
    using C = CSelectedObjects;
    auto d = Declare<C>();
    d.PropertyArray("Objects", &C::m_NumObjects, &C::m_pObjects,
                    CPObjectElement<CSelectedObjectInfo>("Object").DefaultClass(CSelectedObjectInfo::SGetClassInfo()))
        .Capacity(&C::m_ObjectsCapacity);
}

CSelectedObjects::CSelectedObjects() { InitProperties(); }
// Nothing here clears the entries' object pointers first, as RemoveAll does; a selection that must
// leave its objects alone has to be emptied with RemoveAll before it is destroyed.
CSelectedObjects::~CSelectedObjects() { FreeProperties(); }

// Appends without looking for duplicates, so an object added twice has two entries; IsInArray can
// be asked first.
void CSelectedObjects::Add(unsigned int layer, CObject* object)
{
    auto* info = new CSelectedObjectInfo;
    // The reset has to come before the two assignments, or it would overwrite them with defaults.
    info->ResetToDefault();
    info->m_pSelectedObject = object;
    info->m_Layer = layer;
    InsertOwned(this, &CSelectedObjects::m_NumObjects, &CSelectedObjects::m_pObjects, m_NumObjects, info);
}

// Drops the first entry that holds the object and stops; a second entry for the same object would
// stay.
void CSelectedObjects::Remove(CObject* object)
{
    for (unsigned int i = 0; i < m_NumObjects; ++i) {
        if (m_pObjects[i] && m_pObjects[i]->m_pSelectedObject == object) {
            // The entry is deleted next, so its pointer is cleared first to keep the selected
            // object out of that deletion.
            m_pObjects[i]->m_pSelectedObject = nullptr;
            RemoveOwned(this, &CSelectedObjects::m_NumObjects, &CSelectedObjects::m_pObjects, i, true);
            return;
        }
    }
}

void CSelectedObjects::RemoveAll()
{
    // Detach every object in a first pass, so that the loop below deletes the entries alone.
    for (unsigned int i = 0; i < m_NumObjects; ++i)
        if (m_pObjects[i])
            m_pObjects[i]->m_pSelectedObject = nullptr;
    // Taking the last entry each time means no remaining entry has to move.
    while (m_NumObjects)
        RemoveOwned(this, &CSelectedObjects::m_NumObjects, &CSelectedObjects::m_pObjects, m_NumObjects - 1, true);
}

bool CSelectedObjects::IsInArray(CObject* object) const
{
    for (unsigned int i = 0; i < m_NumObjects; ++i)
        if (m_pObjects[i] && m_pObjects[i]->m_pSelectedObject == object)
            return true;
    return false;
}

CObject* CSelectedObjects::operator[](unsigned long i) const
{
    return i < m_NumObjects && m_pObjects[i] ? m_pObjects[i]->m_pSelectedObject : nullptr;
}

// Past the end or at an empty entry the answer is eBrickLayer, so a caller that must tell this
// from a real brick layer checks the index itself.
unsigned int CSelectedObjects::GetLayer(unsigned long i) const
{
    return i < m_NumObjects && m_pObjects[i] ? m_pObjects[i]->m_Layer : (unsigned int)eBrickLayer;
}

// Only the first object is described, with its comment in quotes before it. Three objects whose
// first has the comment Gate and the description Door give: 3 Objects: "Gate" Door... A single
// object gets neither the count nor the dots.
void CSelectedObjects::GetDescription(CJString& text, const char* indent)
{
    if (!m_NumObjects) {
        CObject::GetDescription(text, indent);
        return;
    }
    text = CJString();
    if (m_NumObjects > 1) {
        text.AppendFormat("%u Objects: ", m_NumObjects);
    }
    CObject* first = (*this)[0];
    const CJString comment = GetObjectComment(first);
    if (comment.GetLen()) {
        text += "\"";
        text += comment;
        text += "\" ";
    }
    if (first) {
        // An object's description replaces the text it is given.
        CJString own;
        first->GetDescription(own, indent);
        text += own;
    }
    if (m_NumObjects > 1)
        text += "...";
}

// ======================================================================================
// Bricks only
// ======================================================================================

IMPLEMENT_PERSISTENT_CLASS(CSelectedBricks, 1.0f)

void CSelectedBricks::AddProperties()
{
    using C = CSelectedBricks;
    auto d = Declare<C>();
    d.PropertyArray("Bricks", &C::m_NumBricks, &C::m_pBricks, CPObjectElement<CBrickBase>("Brick"))
        .Capacity(&C::m_BricksCapacity);
}

CSelectedBricks::CSelectedBricks() { InitProperties(); }

CSelectedBricks::~CSelectedBricks()
{
    // Borrowed bricks must leave the array before FreeProperties runs, since it releases what the
    // array still holds.
    if (!m_OwnsBricks)
        ForgetAll();
    FreeProperties();
}

void CSelectedBricks::AddBrick(CBrickBase* brick)
{
    InsertOwned(this, &CSelectedBricks::m_NumBricks, &CSelectedBricks::m_pBricks, m_NumBricks, brick);
}

// Empties the array without deleting a brick, whatever m_OwnsBricks says; if the selection owned
// them, the caller must already hold the pointers.
void CSelectedBricks::ForgetAll()
{
    while (m_NumBricks)
        RemoveOwned(this, &CSelectedBricks::m_NumBricks, &CSelectedBricks::m_pBricks, m_NumBricks - 1, false);
}

// ======================================================================================
// Decorations only
// ======================================================================================

IMPLEMENT_PERSISTENT_CLASS(CSelectedDecorations, 1.0f)

void CSelectedDecorations::AddProperties()
{
    using C = CSelectedDecorations;
    auto d = Declare<C>();
    d.PropertyArray("Decorations", &C::m_NumDecorations, &C::m_pDecorations, CPObjectElement<CDecoration>("Decoration"))
        .Capacity(&C::m_DecorationsCapacity);
}

CSelectedDecorations::CSelectedDecorations() { InitProperties(); }
CSelectedDecorations::~CSelectedDecorations() { FreeProperties(); }

void CSelectedDecorations::AddDecoration(CDecoration* decoration)
{
    InsertOwned(this, &CSelectedDecorations::m_NumDecorations, &CSelectedDecorations::m_pDecorations, m_NumDecorations,
                decoration);
}

// Deletes the decoration as well as its slot, and later ones move down by one: after removing
// index 1 of 4, the former index 2 is at 1. Removing several by index therefore works from the
// highest down.
void CSelectedDecorations::RemoveDecoration(unsigned int index)
{
    RemoveOwned(this, &CSelectedDecorations::m_NumDecorations, &CSelectedDecorations::m_pDecorations, index, true);
}
