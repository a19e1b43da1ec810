#include "TestClasses.h"

#include <cstdio>
#include <cstdlib>

#include "runtime/MemFile.h"
#include "object/ObjectStream.h"

IMPLEMENT_PERSISTENT_CLASS(CTestOneProperty, 1.0f)

void CTestOneProperty::AddProperties()
{
    AddProperty(new CIntProperty("Value", &CTestOneProperty::m_Value, eEditable, 0));
}

IMPLEMENT_PERSISTENT_CLASS(CTestValues, 2.0f)

void CTestValues::AddProperties()
{
    AddProperty(new CIntProperty("Count", &CTestValues::m_Count, eEditable, 5));
    AddProperty(new CIntProperty("Percent", "%", &CTestValues::m_Percent, eEditable, 50, &CTestValues::SetPercent, 0, 100));
    AddProperty(new CLongProperty("Long Value", &CTestValues::m_Long, eEditable, -1, nullptr, -10, 10));
    AddProperty(new CUintProperty("Mode", &CTestValues::m_Flags, eEditable, 0u, nullptr, 1u, 9u));
    static_cast<CUintProperty*>(SGetClassInfo()->GetLastProperty())->AddNamedSpecialValue(0, "none");
    AddProperty(new CUintProperty("Big", "units", &CTestValues::m_Big, eEditable, 7u));
    AddProperty(new CUintProperty("Huge", &CTestValues::m_Huge, eEditable, 8u));
    AddProperty(new CBoolProperty("Enabled", &CTestValues::m_Enabled, eEditable, true));
    AddProperty(new CBitProperty("Bit One", &CTestValues::m_Bits, 1u, eEditable, false));
    AddProperty(new CBitProperty("Bit Four", &CTestValues::m_Bits, 4u, eEditable, true));
    AddProperty(new CFloatProperty("Motion/Speed", "pixels", &CTestValues::m_Speed, eEditable, 2.5f, nullptr, 0.0f, 10.0f,
                                   0.5f));
    AddProperty(new CFloatProperty("Free Float", &CTestValues::m_Free, eEditable, 0.1f));
    static_cast<CFloatProperty*>(SGetClassInfo()->GetLastProperty())->AddNamedSpecialValue(-1.0f, "Unlimited");
    AddProperty(new CLongLongProperty("Wide", &CTestValues::m_Wide, eEditable, 1234567890123LL));
}

IMPLEMENT_PERSISTENT_CLASS(CTestDerived, 1.0f)

void CTestDerived::AddProperties()
{
    AddProperty(new CIntProperty("Extra", &CTestDerived::m_Extra, eEditable, 42));
}

IMPLEMENT_PERSISTENT_CLASS(CTestSibling, 1.0f)

void CTestSibling::AddProperties()
{
    AddProperty(new CFloatProperty("Other", &CTestSibling::m_Other, eEditable, 0.5f));
}

IMPLEMENT_PERSISTENT_CLASS(CTestCustomKeys, 1.0f)

void CTestCustomKeys::AddProperties()
{
    AddProperty(new CIntProperty("Number", &CTestCustomKeys::m_Number, eEditable, 0));
    SGetClassInfo()->GetLastProperty()->SetLegacyName("Numbr");
    SGetClassInfo()->AddDeletedPropertyName("Gone Key");
}

void CTestCustomKeys::ReadCustomPropertyAscii(const char* name, const char* value, CObjectStream* stream)
{
    if (std::string(name) == "Old Name") {
        m_OldNumber = std::atoi(value);
        return;
    }
    CObject::ReadCustomPropertyAscii(name, value, stream);
}

IMPLEMENT_PERSISTENT_CLASS(CTestSwallowsKeys, 1.0f)

void CTestSwallowsKeys::AddProperties()
{
    AddProperty(new CIntProperty("Number", &CTestSwallowsKeys::m_Number, eEditable, 0));
}

IMPLEMENT_PERSISTENT_CLASS(CTestWithReferences, 1.0f)

void CTestWithReferences::AddProperties()
{
    AddProperty(new CIntProperty("Number", &CTestWithReferences::m_Number, eEditable, 0));
}

IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CTestAbstractBase, 1.0f)

void CTestAbstractBase::AddProperties() {}

namespace {
std::string StreamBytes(CObjectStream& stream)
{
    stream.Flush();
    std::string bytes(size_t(stream.GetLength()), '\0');
    stream.SeekAbsolute(0);
    if (!bytes.empty())
        stream.Read(bytes.data(), bytes.size());
    return bytes;
}
}  // namespace

std::string WriteTextToMemory(CObject& object, CObjectStream::CReferenceOption option)
{
    CObjectStream stream;
    stream.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE, option);
    object.WriteAscii(&stream, true);
    return StreamBytes(stream);
}

std::string WriteBinaryToMemory(CObject& object, CObjectStream::CReferenceOption option)
{
    CObjectStream stream;
    stream.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE, option);
    object.WriteBin(&stream);
    return StreamBytes(stream);
}

void OpenMemoryReader(CObjectStream& stream, const std::string& bytes, CObjectStream::CReferenceOption option)
{
    CMemFileBuf* buffer = new CMemFileBuf();
    if (!bytes.empty())
        buffer->Write(bytes.data(), bytes.size());
    buffer->SeekAbsolute(0);
    stream.Open(buffer, FILE_READ, option);
}
