/*
 * Supplies the fixtures of the property tests: two shared name lists, the property declarations of
 * the persistent test classes, and helpers that run an object through a memory stream. Each
 * AddProperties binds text keys to members of its class, with the defaults and array options the
 * tests exercise. The list getters return the same pointer on every call, so a change to the brick
 * list stays visible to later callers until ResetTestBrickList refills it.
 */
#include "PropertyTestClasses.h"

#include "object/ObjectStream.h"
#include "object/PropertyDeclaration.h"
#include "TestClasses.h"

namespace {

// Empties the list first, so the same code serves the first build and a later reset without
// doubling the entries. List properties store an index, so the order of the Add calls decides
// which brick a stored number means.
void FillBrickList(CDynamicList& list)
{
    list.RemoveAll();
    list.Add("Red Brick");
    list.Add("Blue Brick");
    list.Add("Gold Brick");
    list.Add("Stones/Grey Brick");
}

}  // namespace

CDynamicList* GetTestBrickList()
{
    // Built on the first call and never deleted, so the pointer stays valid until the process
    // ends.
    static CDynamicList* s_pList = [] {
        CDynamicList* list = new CDynamicList;
        FillBrickList(*list);
        return list;
    }();
    return s_pList;
}

// Refills the existing list in place, so pointers handed out earlier remain good.
void ResetTestBrickList() { FillBrickList(*GetTestBrickList()); }

CDynamicList* GetTestSlotList()
{
    static CDynamicList* s_pList = [] {
        CDynamicList* list = new CDynamicList;
        list->Add("Left");
        list->Add("Middle");
        list->Add("Right");
        return list;
    }();
    return s_pList;
}

IMPLEMENT_PERSISTENT_CLASS(CTestPart, 1.0f)

void CTestPart::AddProperties()
{
    auto d = Declare<CTestPart>();
    // The default 3 differs from the member initialiser 0, which makes it visible whether the
    // default was applied.
    d.Int("Strength", &CTestPart::m_Strength).Default(3);
    d.String("Label", &CTestPart::m_Label);
}

IMPLEMENT_PERSISTENT_CLASS(CTestFancyPart, 1.0f)

void CTestFancyPart::AddProperties()
{
    // Declares just the added key; Strength and Label are declared by CTestPart.
    auto d = Declare<CTestFancyPart>();
    d.Float("Glow", &CTestFancyPart::m_Glow).Default(0.25f);
}

IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CTestAbstractPart, 1.0f)

void CTestAbstractPart::AddProperties() {}

IMPLEMENT_PERSISTENT_CLASS(CTestStranger, 1.0f)

void CTestStranger::AddProperties()
{
    auto d = Declare<CTestStranger>();
    d.Int("Value", &CTestStranger::m_Value);
}

IMPLEMENT_PERSISTENT_CLASS(CTestElement, 1.0f)

void CTestElement::AddProperties()
{
    auto d = Declare<CTestElement>();
    d.String("Name", &CTestElement::m_Name).Default("nobody");
    d.Int("Score", &CTestElement::m_Score).Default(1);
}

IMPLEMENT_PERSISTENT_CLASS(CTestTexts, 1.0f)

void CTestTexts::AddProperties()
{
    auto d = Declare<CTestTexts>();
    // SetTitle counts its calls, so a test can tell a write through the setter from a direct write
    // to the member.
    d.String("Title", &CTestTexts::m_Title).Setter(&CTestTexts::SetTitle).Default("Untitled");
    d.String("Notes", &CTestTexts::m_Notes).Lines(4);
    d.String("Caption", &CTestTexts::m_Caption).Default("Hello");
}

IMPLEMENT_PERSISTENT_CLASS(CTestRoster, 1.0f)

void CTestRoster::AddProperties()
{
    auto d = Declare<CTestRoster>();
    d.ObjectArray("Members", &CTestRoster::m_NumMembers, &CTestRoster::m_pMembers)
        .Capacity(&CTestRoster::m_MembersCapacity);
    d.PropertyArray("Values", &CTestRoster::m_NumValues, &CTestRoster::m_pValues, CIntElement("Value"))
        .Capacity(&CTestRoster::m_ValuesCapacity);
}

IMPLEMENT_PERSISTENT_CLASS(CTestPlainArrays, 1.0f)

void CTestPlainArrays::AddProperties()
{
    auto d = Declare<CTestPlainArrays>();
    // Before and After enclose the two arrays in declaration order, so the repeated plain keys
    // have ordinary keys of the owner on both sides.
    d.Int("Before", &CTestPlainArrays::m_Before);
    d.PropertyArray("Tags", &CTestPlainArrays::m_NumTags, &CTestPlainArrays::m_pTags, CStringElement("Tag"))
        .PlainForm();
    d.PropertyArray("Weights", &CTestPlainArrays::m_NumWeights, &CTestPlainArrays::m_pWeights,
                    CFloatElement("Weight").Default(1.0f))
        .ItemNames(GetTestSlotList())
        .PlainForm();
    d.Int("After", &CTestPlainArrays::m_After);
}

IMPLEMENT_PERSISTENT_CLASS(CTestEveryType, 1.0f)

void CTestEveryType::AddProperties()
{
    typedef CTestEveryType E;
    auto d = Declare<E>();
    d.String("Title", &E::m_Title).Default("Untitled");
    d.String("Notes", &E::m_Notes).Lines(4);
    d.Point("Position", &E::m_Position).Default(10, 20);
    d.FPoint("Velocity", &E::m_Velocity).Default(0.5f, -1.25f);
    d.Blob("Thumbnail", &E::m_pThumbnail, &E::m_ThumbnailSize).NotInBinary();
    d.List("Brick", &E::m_Brick, GetTestBrickList()).Default("Blue Brick");
    d.ObjectArray("Elements", &E::m_NumElements, &E::m_pElements);
    d.ObjectArray("Slots", &E::m_NumSlots, &E::m_pSlots).ItemNames(GetTestSlotList());
    d.PropertyArray("Numbers", &E::m_NumNumbers, &E::m_pNumbers, CIntElement("Number"))
        .Capacity(&E::m_NumbersCapacity)
        .PoolStorage();
    d.PropertyArray("Words", &E::m_NumWords, &E::m_pWords, CStringElement("Word"));
    d.PropertyArray("Bricks", &E::m_NumBricks, &E::m_pBricks, CListElement("Brick Name", GetTestBrickList()));
    // The elements are pointers, so an entry can point to a derived CTestFancyPart; the Elements
    // array above holds CTestElement values side by side.
    d.PropertyArray("Parts", &E::m_NumParts, &E::m_pParts, CPObjectElement<CTestPart>("Part"));
    d.PropertyArray("Slot Speeds", &E::m_NumSlotSpeeds, &E::m_pSlotSpeeds, CFloatElement("Speed").Default(1.0f))
        .ItemNames(GetTestSlotList());
    d.PObject("Main Part", &E::m_pMainPart).DefaultClass(CTestPart::SGetClassInfo());
    d.PObject("Spare", &E::m_pSpare);
}

bool ReadObjectText(CObject& object, const std::string& text, bool outside, std::string* failure, bool references)
{
    CObjectStream stream;
    OpenMemoryReader(stream, text, references ? CObjectStream::eReferencesOn : CObjectStream::eReferencesOff);
    stream.SetDataIsFromOutside(outside);
    // Both checks are needed: the stream can carry a recorded load failure as well as ReadAscii
    // returning false.
    const bool ok = object.ReadAscii(&stream) && !stream.GetLoadHasFailed();
    // Copied out on success too, and before the local stream that holds the message is destroyed.
    if (failure)
        *failure = stream.GetLoadFailureMessage().GetCharPtr();
    return ok;
}

bool ReadObjectBinary(CObject& object, const std::string& bytes)
{
    CObjectStream stream;
    OpenMemoryReader(stream, bytes, CObjectStream::eReferencesOff);
    return object.ReadBin(&stream);
}

// References are off here as in ReadObjectText by default, so the text can be read back with the
// default arguments.
std::string ObjectText(CObject& object) { return WriteTextToMemory(object, CObjectStream::eReferencesOff); }
