// Persistent classes for the tests of the text, point, blob, list, array and object-pointer
// property types, and the named lists their list properties index.
#pragma once

#include <cstdint>
#include <string>

#include "object/BlobProperty.h"
#include "object/FPointProperty.h"
#include "object/JStringProperty.h"
#include "object/ListProperty.h"
#include "object/ObjectArrayProperty.h"
#include "object/PObjectProperty.h"
#include "object/PointProperty.h"
#include "object/PropertyArrayProperty.h"
#include "object/PropertyTypes.h"
#include "runtime/VirtualArray.h"

// "Red Brick", "Blue Brick", "Gold Brick", "Stones/Grey Brick" (tests may reorder it, and put
// it back with ResetTestBrickList).
CDynamicList* GetTestBrickList();
void ResetTestBrickList();
// "Left", "Middle", "Right": the item names of the named arrays.
CDynamicList* GetTestSlotList();

// The base class of the object-pointer fields: "Strength" (default 3), "Label".
class CTestPart : public CObject {
    DECLARE_PERSISTENT_CLASS(CTestPart, CObject)
    CTestPart() { InitProperties(); }
    ~CTestPart() override { FreeProperties(); }

    int m_Strength = 0;
    CJString m_Label;
};

// A part with one more key: "Glow" (default 0.25).
class CTestFancyPart : public CTestPart {
    DECLARE_PERSISTENT_CLASS(CTestFancyPart, CTestPart)
    CTestFancyPart() { InitProperties(); }
    ~CTestFancyPart() override { FreeProperties(); }

    float m_Glow = 0.0f;
};

// Abstract: cannot be made by name.
class CTestAbstractPart : public CTestPart {
    DECLARE_PERSISTENT_CLASS(CTestAbstractPart, CTestPart)
    CTestAbstractPart() { InitProperties(); }
    ~CTestAbstractPart() override { FreeProperties(); }
    virtual void Pure() = 0;
};

// Not a part at all.
class CTestStranger : public CObject {
    DECLARE_PERSISTENT_CLASS(CTestStranger, CObject)
    CTestStranger() { InitProperties(); }
    ~CTestStranger() override { FreeProperties(); }

    int m_Value = 0;  // "Value"
};

// The element of the object arrays: "Name" (default "nobody"), "Score" (default 1).
class CTestElement : public CObject {
    DECLARE_PERSISTENT_CLASS(CTestElement, CObject)
    CTestElement() { InitProperties(); }
    ~CTestElement() override { FreeProperties(); }

    CJString m_Name;
    int m_Score = 0;
};

// Texts: "Title" (default "Untitled"), "Notes" (4 lines shown), "Caption" (translatable).
class CTestTexts : public CObject {
    DECLARE_PERSISTENT_CLASS(CTestTexts, CObject)
    CTestTexts() { InitProperties(); }
    ~CTestTexts() override { FreeProperties(); }

    CJString SetTitle(CJString title)
    {
        ++m_TitleSetterCalls;
        m_Title = title;
        return m_Title;
    }

    CJString m_Title;
    CJString m_Notes;
    CLocalizedStringProperty m_Caption;
    int m_TitleSetterCalls = 0;  // not persistent
};

// Arrays with capacity members: "Members" (object array of CTestElement) and "Values"
// (property array of ints, element key "Value").
class CTestRoster : public CObject {
    DECLARE_PERSISTENT_CLASS(CTestRoster, CObject)
    CTestRoster() { InitProperties(); }
    ~CTestRoster() override { FreeProperties(); }

    CTestElement* m_pMembers = nullptr;
    unsigned int m_NumMembers = 0;
    unsigned int m_MembersCapacity = 0;
    int* m_pValues = nullptr;
    unsigned int m_NumValues = 0;
    unsigned int m_ValuesCapacity = 0;
};

// Arrays written as plain repeated keys of the owner: "Tags" (texts, key "Tag") and "Weights"
// (floats named by the slot list, default 1).
class CTestPlainArrays : public CObject {
    DECLARE_PERSISTENT_CLASS(CTestPlainArrays, CObject)
    CTestPlainArrays() { InitProperties(); }
    ~CTestPlainArrays() override { FreeProperties(); }

    int m_Before = 0;  // "Before"
    CJString* m_pTags = nullptr;
    unsigned int m_NumTags = 0;
    float* m_pWeights = nullptr;
    unsigned int m_NumWeights = 0;
    int m_After = 0;  // "After"
};

// Every property type of the object model's own folder, one field each, plus the arrays.
class CTestEveryType : public CObject {
    DECLARE_PERSISTENT_CLASS(CTestEveryType, CObject)
    CTestEveryType() { InitProperties(); }
    ~CTestEveryType() override { FreeProperties(); }

    CJString m_Title;                  // "Title", default "Untitled"
    CJString m_Notes;                  // "Notes", multi-line
    CPoint m_Position;                 // "Position", default 10,20
    CFPoint m_Velocity;                // "Velocity", default 0.5,-1.25
    unsigned char* m_pThumbnail = nullptr;  // "Thumbnail" (text files only)
    unsigned int m_ThumbnailSize = 0;
    unsigned int m_Brick = 0;          // "Brick", default "Blue Brick"
    CTestElement* m_pElements = nullptr;  // "Elements": object array, no capacity
    unsigned int m_NumElements = 0;
    CTestElement* m_pSlots = nullptr;  // "Slots": object array named by the slot list
    unsigned int m_NumSlots = 0;
    int* m_pNumbers = nullptr;         // "Numbers": ints ("Number") with a capacity, pooled
    unsigned int m_NumNumbers = 0;
    unsigned int m_NumbersCapacity = 0;
    CJString* m_pWords = nullptr;      // "Words": texts ("Word")
    unsigned int m_NumWords = 0;
    unsigned int* m_pBricks = nullptr; // "Bricks": list indexes ("Brick Name")
    unsigned int m_NumBricks = 0;
    CTestPart** m_pParts = nullptr;    // "Parts": object pointers ("Part", base CTestPart)
    unsigned int m_NumParts = 0;
    float* m_pSlotSpeeds = nullptr;    // "Slot Speeds": floats ("Speed", default 1) named by the slot list
    unsigned int m_NumSlotSpeeds = 0;
    CTestPart* m_pMainPart = nullptr;  // "Main Part", default class CTestPart
    CTestPart* m_pSpare = nullptr;     // "Spare", no default
};

// Reads the object's text (class line and block) from memory; outside marks user data. The
// failure message (when asked) is the stream's.
bool ReadObjectText(CObject& object, const std::string& text, bool outside = false, std::string* failure = nullptr,
                    bool references = false);
// Reads the object's binary form from memory.
bool ReadObjectBinary(CObject& object, const std::string& bytes);
// The text of the object with references off.
std::string ObjectText(CObject& object);
