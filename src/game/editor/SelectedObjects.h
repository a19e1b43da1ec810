// The records that carry a selection of level objects: the editor window's selection, what
// copy puts on the object clipboard, and the two older clipboard forms paste still accepts.
#pragma once

#include "game/editor/EditingLayers.h"
#include "object/Object.h"
#include "runtime/JString.h"
#include "runtime/VirtualArray.h"

class CBrickBase;
class CDecoration;

// One selected object and the layer it belongs to; the record owns the object.
class CSelectedObjectInfo : public CObject {
    DECLARE_PERSISTENT_CLASS(CSelectedObjectInfo, CObject)
    CSelectedObjectInfo();
    ~CSelectedObjectInfo() override;

    CObject* m_pSelectedObject = nullptr;  // "Selected Object", owned
    unsigned int m_Layer = 0;              // "Layer Object Is On": item of LayerIDsTable
};

// Bricks and decorations in selection order.
class CSelectedObjects : public CObject {
    DECLARE_PERSISTENT_CLASS(CSelectedObjects, CObject)
    CSelectedObjects();
    ~CSelectedObjects() override;

    // Appends a fresh record of the object on the layer; the record owns the object.
    void Add(unsigned int layer, CObject* object);
    // The first record of the object goes; the object survives.
    void Remove(CObject* object);
    // Every record goes, last first; the objects survive.
    void RemoveAll();
    bool IsInArray(CObject* object) const;
    // The object of record i (null past the end).
    CObject* operator[](unsigned long i) const;
    unsigned long GetNumItems() const { return m_NumObjects; }
    // The layer of record i (the brick layer past the end).
    unsigned int GetLayer(unsigned long i) const;
    // "<n> Objects: " for more than one, the first object's quoted comment, its description,
    // and "..." for more than one.
    void GetDescription(CJString& text, const char* indent) override;

    CSelectedObjectInfo** m_pObjects = nullptr;  // "Objects", owned
    unsigned int m_NumObjects = 0;
    unsigned int m_ObjectsCapacity = 0;
};

// Bricks only (an older clipboard form). Without ownership the destruction forgets the bricks.
class CSelectedBricks : public CObject {
    DECLARE_PERSISTENT_CLASS(CSelectedBricks, CObject)
    CSelectedBricks();
    ~CSelectedBricks() override;

    // Appends the brick (owned or not as the flag says).
    void AddBrick(CBrickBase* brick);
    // Forgets every brick without deleting it.
    void ForgetAll();

    CBrickBase** m_pBricks = nullptr;  // "Bricks"
    unsigned int m_NumBricks = 0;
    unsigned int m_BricksCapacity = 0;
    bool m_OwnsBricks = true;  // not persistent
};

// Decorations only (an older clipboard form).
class CSelectedDecorations : public CObject {
    DECLARE_PERSISTENT_CLASS(CSelectedDecorations, CObject)
    CSelectedDecorations();
    ~CSelectedDecorations() override;

    void AddDecoration(CDecoration* decoration);
    // Removes entry index; its decoration is deleted unless the entry was cleared first.
    void RemoveDecoration(unsigned int index);

    CDecoration** m_pDecorations = nullptr;  // "Decorations", owned
    unsigned int m_NumDecorations = 0;
    unsigned int m_DecorationsCapacity = 0;
};
