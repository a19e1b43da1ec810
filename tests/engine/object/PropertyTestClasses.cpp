#include "PropertyTestClasses.h"

#include "object/ObjectStream.h"
#include "TestClasses.h"

namespace {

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
    static CDynamicList* s_pList = [] {
        CDynamicList* list = new CDynamicList;
        FillBrickList(*list);
        return list;
    }();
    return s_pList;
}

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
    AddProperty(new CIntProperty("Strength", &CTestPart::m_Strength, eEditable, 3));
    AddProperty(new CJStringProperty("Label", &CTestPart::m_Label, eEditable, ""));
}

IMPLEMENT_PERSISTENT_CLASS(CTestFancyPart, 1.0f)

void CTestFancyPart::AddProperties()
{
    AddProperty(new CFloatProperty("Glow", &CTestFancyPart::m_Glow, eEditable, 0.25f));
}

IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CTestAbstractPart, 1.0f)

void CTestAbstractPart::AddProperties() {}

IMPLEMENT_PERSISTENT_CLASS(CTestStranger, 1.0f)

void CTestStranger::AddProperties()
{
    AddProperty(new CIntProperty("Value", &CTestStranger::m_Value, eEditable, 0));
}

IMPLEMENT_PERSISTENT_CLASS(CTestElement, 1.0f)

void CTestElement::AddProperties()
{
    AddProperty(new CJStringProperty("Name", &CTestElement::m_Name, eEditable, "nobody"));
    AddProperty(new CIntProperty("Score", &CTestElement::m_Score, eEditable, 1));
}

IMPLEMENT_PERSISTENT_CLASS(CTestTexts, 1.0f)

void CTestTexts::AddProperties()
{
    AddProperty(new CJStringProperty("Title", &CTestTexts::m_Title, eEditable, "Untitled", &CTestTexts::SetTitle));
    AddProperty(new CJStringProperty("Notes", &CTestTexts::m_Notes, eEditable, "", nullptr, 4));
    AddProperty(new CJStringProperty("Caption", &CTestTexts::m_Caption, eEditable, "Hello"));
}

IMPLEMENT_PERSISTENT_CLASS(CTestRoster, 1.0f)

void CTestRoster::AddProperties()
{
    AddProperty(new CObjectArrayProperty("Members", &CTestRoster::m_NumMembers, &CTestRoster::m_MembersCapacity,
                                         &CTestRoster::m_pMembers, eEditable));
    AddProperty(new CPropertyArrayProperty("Values", &CTestRoster::m_NumValues, &CTestRoster::m_ValuesCapacity,
                                           &CTestRoster::m_pValues,
                                           new CIntProperty("Value", 0, sizeof(int), (int*)nullptr, eEditable, 0),
                                           eEditable, nullptr, false));
}

IMPLEMENT_PERSISTENT_CLASS(CTestPlainArrays, 1.0f)

void CTestPlainArrays::AddProperties()
{
    AddProperty(new CIntProperty("Before", &CTestPlainArrays::m_Before, eEditable, 0));
    AddProperty(new CPropertyArrayProperty(
        "Tags", &CTestPlainArrays::m_NumTags, &CTestPlainArrays::m_pTags,
        new CJStringProperty("Tag", 0, sizeof(CJString), (CJString*)nullptr, eEditable), eEditable));
    static_cast<CPropertyArrayProperty*>(SGetClassInfo()->GetLastProperty())->SetBlockForm(false);
    AddProperty(new CPropertyArrayProperty(
        "Weights", &CTestPlainArrays::m_NumWeights, &CTestPlainArrays::m_pWeights,
        new CFloatProperty("Weight", 0, sizeof(float), (float*)nullptr, eEditable, 1.0f), eEditable,
        GetTestSlotList()));
    static_cast<CPropertyArrayProperty*>(SGetClassInfo()->GetLastProperty())->SetBlockForm(false);
    AddProperty(new CIntProperty("After", &CTestPlainArrays::m_After, eEditable, 0));
}

IMPLEMENT_PERSISTENT_CLASS(CTestEveryType, 1.0f)

void CTestEveryType::AddProperties()
{
    AddProperty(new CJStringProperty("Title", &CTestEveryType::m_Title, eEditable, "Untitled"));
    AddProperty(new CJStringProperty("Notes", &CTestEveryType::m_Notes, eEditable, "", nullptr, 4));
    AddProperty(new CPointProperty("Position", &CTestEveryType::m_Position, eEditable, 10, 20));
    AddProperty(new CFPointProperty("Velocity", &CTestEveryType::m_Velocity, eEditable, 0.5f, -1.25f));
    AddProperty(new CBlobProperty("Thumbnail", &CTestEveryType::m_pThumbnail, &CTestEveryType::m_ThumbnailSize,
                                  eEditable));
    SGetClassInfo()->GetLastProperty()->SetWriteToBinary(false);
    AddProperty(new CListProperty("Brick", &CTestEveryType::m_Brick, GetTestBrickList(), eEditable, "Blue Brick"));
    AddProperty(new CObjectArrayProperty("Elements", &CTestEveryType::m_NumElements, nullptr,
                                         &CTestEveryType::m_pElements, eEditable));
    AddProperty(new CObjectArrayProperty("Slots", &CTestEveryType::m_NumSlots, nullptr, &CTestEveryType::m_pSlots,
                                         eEditable, GetTestSlotList()));
    AddProperty(new CPropertyArrayProperty(
        "Numbers", &CTestEveryType::m_NumNumbers, &CTestEveryType::m_NumbersCapacity, &CTestEveryType::m_pNumbers,
        new CIntProperty("Number", 0, sizeof(int), (int*)nullptr, eEditable, 0), eEditable, nullptr, true));
    AddProperty(new CPropertyArrayProperty(
        "Words", &CTestEveryType::m_NumWords, &CTestEveryType::m_pWords,
        new CJStringProperty("Word", 0, sizeof(CJString), (CJString*)nullptr, eEditable), eEditable));
    AddProperty(new CPropertyArrayProperty("Bricks", &CTestEveryType::m_NumBricks, &CTestEveryType::m_pBricks,
                                           new CListProperty("Brick Name", 0, sizeof(unsigned int),
                                                             (unsigned int*)nullptr, GetTestBrickList(), eEditable),
                                           eEditable));
    AddProperty(new CPropertyArrayProperty("Parts", &CTestEveryType::m_NumParts, &CTestEveryType::m_pParts,
                                           new CPObjectProperty("Part", 0, sizeof(CObject*), (CObject**)nullptr,
                                                                CTestPart::SGetClassInfo(), eEditable),
                                           eEditable));
    AddProperty(new CPropertyArrayProperty(
        "Slot Speeds", &CTestEveryType::m_NumSlotSpeeds, &CTestEveryType::m_pSlotSpeeds,
        new CFloatProperty("Speed", 0, sizeof(float), (float*)nullptr, eEditable, 1.0f), eEditable,
        GetTestSlotList()));
    AddProperty(new CPObjectProperty("Main Part", &CTestEveryType::m_pMainPart, CTestPart::SGetClassInfo(), eEditable,
                                     CTestPart::SGetClassInfo()));
    AddProperty(new CPObjectProperty("Spare", &CTestEveryType::m_pSpare, CTestPart::SGetClassInfo(), eEditable));
}

bool ReadObjectText(CObject& object, const std::string& text, bool outside, std::string* failure, bool references)
{
    CObjectStream stream;
    OpenMemoryReader(stream, text, references ? CObjectStream::eReferencesOn : CObjectStream::eReferencesOff);
    stream.SetDataIsFromOutside(outside);
    const bool ok = object.ReadAscii(&stream) && !stream.GetLoadHasFailed();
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

std::string ObjectText(CObject& object) { return WriteTextToMemory(object, CObjectStream::eReferencesOff); }
