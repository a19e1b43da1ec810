// Persistent classes the property window is tested over: one property of every engine type
// with a row (on three pages, "Art" and "art" sharing one), arrays of values and of objects, a
// class with nothing editable, and one with list and object-pointer fields for pasted text.
#pragma once

#include "image/ColorProperty.h"
#include "object/Object.h"
#include "runtime/JString.h"
#include "runtime/Rect.h"
#include "runtime/VirtualArray.h"

class CEditorTestPart : public CObject {
    DECLARE_PERSISTENT_CLASS(CEditorTestPart, CObject)
    CEditorTestPart() { InitProperties(); }
    ~CEditorTestPart() override { FreeProperties(); }

    int m_Size = 0;  // "Size", default 3
};

class CEditorTestAll : public CObject {
    DECLARE_PERSISTENT_CLASS(CEditorTestAll, CObject)
    CEditorTestAll() { InitProperties(); }
    ~CEditorTestAll() override { FreeProperties(); }

    // Refuses to show the object while it is locked.
    void SetVisible(bool visible)
    {
        ++m_VisibleSetterCalls;
        if (!m_Locked)
            m_Visible = visible;
    }
    void SetWhere(const CPoint* where)
    {
        ++m_WhereSetterCalls;
        m_Where = *where;
    }
    void EditorDoneEditing() override { ++m_DoneEditing; }

    int m_Count = 0;               // "Count", 0..50
    unsigned int m_Mode = 0;       // "Mode", 0..100, special "Auto" (1000, the default), "Off" (2000)
    unsigned int m_Delay = 0;      // "Delay" in "ms", 0..500, special "Never" (9999)
    long m_Long = 0;               // "Long Value", -10..10
    float m_Speed = 0.0f;          // "Speed", 0..20, step 0
    long long m_Big = 0;           // "Big", 0..100
    bool m_Visible = false;        // "Visible", setter
    unsigned int m_Flags = 0;      // "Glows": bit 2
    CJString m_Name;               // "Name"
    CPoint m_Where;                // "Where", setter
    CFPoint m_Aim;                 // "Aim"
    int m_Hidden = 0;              // "Hidden", not editable
    int m_Fixed = 0;               // "Fixed", shown read-only
    int m_Long2 = 0;               // a name longer than the widest label
    CColor m_Tint;                 // "Art/Tint" with alpha
    CColor m_Shade;                // "art/Shade"
    int m_Empty = 0;               // "/Plain": an empty category
    unsigned int m_NumLevels = 0;  // "Levels": ints
    int* m_pLevels = nullptr;
    unsigned int m_NumParts = 0;  // "Parts": objects
    CEditorTestPart* m_pParts = nullptr;

    bool m_Locked = false;
    int m_VisibleSetterCalls = 0;
    int m_WhereSetterCalls = 0;
    int m_DoneEditing = 0;
};

// Every property has editable flag 0.
class CEditorTestNothing : public CObject {
    DECLARE_PERSISTENT_CLASS(CEditorTestNothing, CObject)
    CEditorTestNothing() { InitProperties(); }
    ~CEditorTestNothing() override { FreeProperties(); }

    int m_Secret = 0;  // "Secret"
};

CDynamicList* GetEditorTestColourList();

// Fields whose text readers look names up: a list item, an owned object, an array of ints.
class CEditorTestLookups : public CObject {
    DECLARE_PERSISTENT_CLASS(CEditorTestLookups, CObject)
    CEditorTestLookups() { InitProperties(); }
    ~CEditorTestLookups() override { FreeProperties(); }

    unsigned int m_Colour = 0;           // "Colour" of the list "Red", "Green", "Blue"
    CEditorTestPart* m_pPart = nullptr;  // "Part", a CEditorTestPart
    unsigned int m_NumValues = 0;        // "Values"
    int* m_pValues = nullptr;
    CPoint m_Where;  // "Where"
};
