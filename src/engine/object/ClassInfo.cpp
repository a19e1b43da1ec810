/*
 * Builds and queries run-time class records, which form a tree through base pointers and derived
 * lists. A record links itself to its base on construction, clones the base's descriptors, then
 * lets the class append its own, so a base has to be complete before a class derived from it.
 * Lookups then walk the property list or climb the base chain, while dynamic properties travel the
 * other way, down into the derived records. The rest creates objects through the factories stored
 * in a record and manages the counted memory blocks behind object arrays.
 */
#include "object/ClassInfo.h"

#include <cstring>
#include <strings.h>

#include "object/ClassInfoList.h"
#include "object/DynamicPropertyRegistry.h"
#include "runtime/Hal.h"
#include "runtime/MemoryPoolArray.h"
#include "object/Object.h"
#include "runtime/StringParse.h"

namespace {

// Shared by every record: reading a file whose keys come in declaration order costs one
// comparison per key.
unsigned int s_NextPropertyGuess = 0;

// A null name counts as empty text, so null and "" compare equal.
bool NamesEqualNoCase(const char* a, const char* b) { return AsciiStricmp(a ? a : "", b ? b : "") == 0; }

// "BrickStyleSheet" gives "Brick Style Sheet": a space before every capital after the first.
void InsertSpacesBeforeCapitalLetters(CJString& text)
{
    // The result is built in a second string, so the indexes into the source text stay valid while
    // spaces are added. Each capital is treated alone: "HUDText" becomes "H U D Text".
    CJString spaced;
    const uint32_t length = text.GetLen();
    for (uint32_t i = 0; i < length; ++i) {
        const uint16_t c = text.GetCharacter(i);
        if (i > 0 && c >= 'A' && c <= 'Z')
            spaced += ' ';
        spaced.Concatenate(int(c), 1);
    }
    text = spaced;
}

// Object arrays keep their element count in a header as wide as the strictest alignment,
// so the elements stay aligned.
constexpr std::size_t kObjectArrayHeader = alignof(std::max_align_t);

}  // namespace

// ---- CClassInfo ----

CClassInfo::CClassInfo(const char* name, float version, CClassInfo* base, uint32_t size)
    : m_pClassName(name), m_Version(version), m_InstanceSize(size)
{
    // The global registry owns the descriptors every record's registry points to, so it is
    // made before the first record and outlives them all.
    CDynamicPropertyRegistry::GetGlobalInstance();
    // This must exist before the record is linked to its base, because AddDerivedClass immediately
    // registers the base's dynamic properties in it.
    m_pDynamicPropertyRegistry = new CDynamicPropertyRegistry(false);
    if (base == nullptr)
        base = CObject::SGetClassInfo();
    else if (base == NoBase())
        base = nullptr;
    m_pBase = base;
    if (m_pBase) {
        m_pBase->AddDerivedClass(this);
        // The groups are copied, not looked up later, so a change to the base's children group
        // reaches only the records constructed after it.
        m_Group = m_pBase->m_ChildrenGroup;
        m_ChildrenGroup = m_Group;
    } else {
        m_Group = "Miscellaneous";
        m_ChildrenGroup = "Miscellaneous";
    }
}

// The descriptors in the list are this record's own, inherited clones included, so deleting them
// leaves the base's list untouched. Descriptors in the dynamic registry belong elsewhere, and only
// the registry object goes here.
CClassInfo::~CClassInfo()
{
    for (uint32_t i = 0; i < m_PropertyCount; ++i)
        delete m_pProperties[i];
    delete[] m_pProperties;
    m_pProperties = nullptr;
    m_PropertyCount = 0;
    delete m_pDynamicPropertyRegistry;
    m_pDynamicPropertyRegistry = nullptr;
}

// Takes ownership, so the descriptor must come from new and be in no other record's list. A null
// descriptor is ignored.
void CClassInfo::AddProperty2(CProperty* property, const char* file, unsigned int line)
{
    if (!property)
        return;
    property->SetMemoryTrackingParams(file, line);
    // The list grows by exactly one entry per property: it is built once per class.
    CProperty** grown = new CProperty*[m_PropertyCount + 1];
    for (uint32_t i = 0; i < m_PropertyCount; ++i)
        grown[i] = m_pProperties[i];
    grown[m_PropertyCount] = property;
    delete[] m_pProperties;
    m_pProperties = grown;
    ++m_PropertyCount;
}

// Works from the base's finished list, which already holds the clones of its own ancestors, so one
// level of copying brings in the whole chain. The copy is taken once: a property added to the base
// afterwards does not appear here.
void CClassInfo::CopyBaseProperties()
{
    if (!m_pBase)
        return;
    for (uint32_t i = 0; i < m_pBase->m_PropertyCount; ++i)
        AddProperty2(m_pBase->m_pProperties[i]->Clone(), m_pBase->m_pProperties[i]->GetMemoryTrackingFile(),
                     m_pBase->m_pProperties[i]->GetMemoryTrackingLine());
    // Marks the boundary in the list: entries below this index are inherited, those from it on are
    // the class's own. It has to be taken before the class adds anything.
    m_InheritedPropertyCount = m_PropertyCount;
}

CProperty* CClassInfo::GetLastProperty() const { return m_PropertyCount ? m_pProperties[m_PropertyCount - 1] : nullptr; }

// Tries the shared guess, then current names, then legacy names. After a hit at position 4 the
// guess is 5, so a file that lists its keys in order matches at once on the next call.
CProperty* CClassInfo::FindProperty(const char* name, unsigned int* index) const
{
    unsigned int dummy;
    if (!index)
        index = &dummy;
    *index = 0xFFFFFFFFu;
    if (m_PropertyCount == 0 || !name)
        return nullptr;
    // The guess may come from a longer list of another class, or stand one past the end after the
    // last property matched. Either way it restarts at 0 before it is used as an index.
    if (s_NextPropertyGuess >= m_PropertyCount)
        s_NextPropertyGuess = 0;
    if (NamesEqualNoCase(m_pProperties[s_NextPropertyGuess]->GetName(), name)) {
        *index = s_NextPropertyGuess;
        return m_pProperties[s_NextPropertyGuess++];
    }
    for (uint32_t i = 0; i < m_PropertyCount; ++i) {
        if (NamesEqualNoCase(m_pProperties[i]->GetName(), name)) {
            *index = i;
            s_NextPropertyGuess = i + 1;
            return m_pProperties[i];
        }
    }
    // Legacy names are a separate, later pass, so a current name wins over an equal legacy name of
    // an earlier property. A hit here leaves the guess as it was.
    for (uint32_t i = 0; i < m_PropertyCount; ++i) {
        const CJString& legacy = m_pProperties[i]->GetLegacyNameJ();
        if (legacy.ContainsSomething() && legacy.CompareNoCase(name) == 0) {
            *index = i;
            return m_pProperties[i];
        }
    }
    return nullptr;
}

CProperty* CClassInfo::FindPropertyByDataMemberOffset(uint32_t offset) const
{
    // Inherited descriptors are met first, and the first one at the offset is returned.
    for (uint32_t i = 0; i < m_PropertyCount; ++i)
        if (m_pProperties[i]->GetFieldOffset() == offset)
            return m_pProperties[i];
    return nullptr;
}

CProperty* CClassInfo::FindPropertyContainingASubPropertyNamed(const char* name) const
{
    for (uint32_t i = 0; i < m_PropertyCount; ++i)
        if (m_pProperties[i]->GetDoesPropertyContainASubPropertyNamed(name))
            return m_pProperties[i];
    return nullptr;
}

bool CClassInfo::IsNameOfDeletedProperty(const char* name) const
{
    // Deleted names are not copied to derived records as descriptors are, so the base chain is
    // searched too.
    for (const CClassInfo* record = this; record; record = record->m_pBase)
        for (uint32_t i = 0; i < record->m_DeletedPropertyNames.GetCount(); ++i)
            if (NamesEqualNoCase(record->m_DeletedPropertyNames[i], name))
                return true;
    return false;
}

// The list holds the pointer, not the text, so the name must live as long as the record; a string
// literal does.
void CClassInfo::AddDeletedPropertyName(const char* name) { m_DeletedPropertyNames.Add(name); }

void CClassInfo::SetClassLegacyName(const char* name) { m_LegacyNames.Add(name); }

bool CClassInfo::IsLegacyNameForClass(const char* name) const
{
    for (uint32_t i = 0; i < m_LegacyNames.GetCount(); ++i)
        if (NamesEqualNoCase(m_LegacyNames[i], name))
            return true;
    return false;
}

bool CClassInfo::IsA(const CClassInfo* other) const
{
    if (!other)
        return true;
    for (const CClassInfo* record = this; record; record = record->m_pBase)
        if (record == other)
            return true;
    return false;
}

CJString CClassInfo::GetNameNoC() const
{
    const char* name = m_pClassName ? m_pClassName : "";
    // An empty name fails the first test, so the second character is read only when there is a
    // first.
    if (name[0] == 'C' && name[1] >= 'A' && name[1] <= 'Z')
        return CJString(name + 1);
    return CJString(name);
}

// Uses the name that was set, or else makes one from the class name. For "CBrickStyleSheet" and
// the suffix "Sheet" the steps give "BrickStyleSheet", "BrickStyle" and "Brick Style".
void CClassInfo::GetFriendlyName(CJString& out, const char* suffix) const
{
    out = m_FriendlyName;
    bool generated = false;
    if (out.IsEmpty()) {
        out = GetNameNoC();
        generated = true;
    }
    // A name that equals the suffix is kept, as removing it would leave nothing. The suffix is
    // removed before spaces are inserted, so it is matched against the unspaced class name.
    if (suffix && out.Compare(suffix) != 0) {
        if (!out.StripSufixIfPresent(suffix))
            out.ReplaceString(suffix, "", 0);
    }
    if (generated)
        InsertSpacesBeforeCapitalLetters(out);
}

void CClassInfo::SetGroupToPutThisIn(const char* group)
{
    m_Group = group;
    m_ChildrenGroup = group;
}

void CClassInfo::SetGroupToPutThisIn(const CJString& group)
{
    m_Group = group;
    m_ChildrenGroup = group;
}

// Starts again from the record's own group, so a second call replaces the first: "Bricks" with
// "Special" gives "Bricks/Special". An empty part on either side leaves the children in the
// record's group.
void CClassInfo::SetRelativeGroupToPutChildrenIn(const CJString& relative)
{
    m_ChildrenGroup = m_Group;
    if (m_Group.ContainsSomething() && relative.ContainsSomething()) {
        m_ChildrenGroup += "/";
        m_ChildrenGroup += relative;
    }
}

void CClassInfo::AddDerivedClass(CClassInfo* derived)
{
    if (!derived)
        return;
    m_DerivedClasses.Add(derived);
    for (unsigned int i = 0; i < m_pDynamicPropertyRegistry->GetNumItems(); ++i)
        derived->RegisterDynamicProperty(m_pDynamicPropertyRegistry->GetPropertyDescriptor(i),
                                         m_pDynamicPropertyRegistry->GetOptions(i));
}

// Recurses through the derived records, so one call covers the whole subtree. A refused descriptor
// returns before the recursion and reaches none of them.
void CClassInfo::RegisterDynamicProperty(CProperty* property, CDynamicPropertyRegistry::CDynamicPropertyOptions options)
{
    if (!property)
        return;
    if (!property->CanBeUsedByDynamicProperties()) {
        CJString message;
        message.Format("The property \"%s\" cannot be used as a dynamic property of %s.\n", property->GetName(),
                       m_pClassName ? m_pClassName : "");
        HalOutputDebugString(message.GetCharPtr());
        return;
    }
    property->SetIsRegisteredForuseByDynamicProperties();
    m_pDynamicPropertyRegistry->RegisterProperty(property, options);
    for (uint32_t i = 0; i < m_DerivedClasses.GetCount(); ++i)
        m_DerivedClasses[i]->RegisterDynamicProperty(property, options);
}

const char* CClassInfo::GetString(unsigned int i) { return i < m_PropertyCount ? m_pProperties[i]->GetName() : nullptr; }

CJString CClassInfo::GetJString(unsigned int i) { return i < m_PropertyCount ? m_pProperties[i]->GetNameJ() : CJString(); }

// ---- CNormalClassInfo ----

CNormalClassInfo::CNormalClassInfo(CClassInfo** classInfoSlot, const char* name, float version, CClassInfo* base,
                                   uint32_t size, bool abstract, CNewObjectFunction newObject,
                                   CArrayNewObjectFunction arrayNew, CArrayDeleteObjectFunction arrayDelete,
                                   CAddPropertiesFunction addProperties)
    : CClassInfo(name, version, base, size), m_ppClassInfoSlot(classInfoSlot), m_pNew(newObject),
      m_pArrayNew(arrayNew), m_pArrayDelete(arrayDelete)
{
    // The registry must outlive every record and every object, so it is made first.
    GetClassInfoList();
    // The slot is filled before addProperties runs, because declaring a property calls
    // SGetClassInfo(). With the slot still null, that call would start constructing a second
    // record.
    if (m_ppClassInfoSlot)
        *m_ppClassInfoSlot = this;
    m_Abstract = abstract;
    CopyBaseProperties();
    if (addProperties)
        addProperties();
    const float own = float(m_PropertyCount - m_InheritedPropertyCount);
    // A declared version of 1 with 2 own properties and a base at 10 gives 1 + 14 + 30 = 45. Until
    // this line the record holds the declared version only.
    m_Version = version + 7.0f * own + (m_pBase ? 3.0f * m_pBase->GetVersion() : 0.0f);
}

CNormalClassInfo::~CNormalClassInfo()
{
    // The slot is cleared only while it names this record, so destroying one record cannot unhook
    // another that took its place.
    if (m_ppClassInfoSlot && *m_ppClassInfoSlot == this)
        *m_ppClassInfoSlot = nullptr;
}

CObject* CNormalClassInfo::New(const char* file, unsigned int line)
{
    // Abstract classes are declared with null factories, so they answer null here.
    return m_pNew ? m_pNew(file, line) : nullptr;
}

CObject* CNormalClassInfo::ArrayNew(uint32_t count, const char* file, unsigned int line)
{
    return m_pArrayNew ? m_pArrayNew(count, file, line) : nullptr;
}

void CNormalClassInfo::ArrayDeleteAsCorrectType(CObject* array)
{
    if (array && m_pArrayDelete)
        m_pArrayDelete(array);
}

// ---- Registration ----

CAutoRegisterClassInfo::CAutoRegisterClassInfo(CClassInfo* (*getClassInfo)())
{
    // The call builds the record on first use, and its base records before it; only this record is
    // added to the list.
    GetClassInfoList()->Add(getClassInfo(), 0);
}

// ---- Object arrays ----

void* AllocateObjectArrayBlock(uint32_t count, std::size_t elementSize)
{
    const std::size_t bytes = kObjectArrayHeader + std::size_t(count) * elementSize;
    unsigned char* block = static_cast<unsigned char*>(CMemoryPoolArray::Instance()->Allocate(uint32_t(bytes)));
    std::memcpy(block, &count, sizeof(count));
    return block + kObjectArrayHeader;
}

uint32_t GetObjectArrayCount(const void* firstElement)
{
    uint32_t count;
    std::memcpy(&count, static_cast<const unsigned char*>(firstElement) - kObjectArrayHeader, sizeof(count));
    return count;
}

// Expects a non-null pointer from AllocateObjectArrayBlock whose elements are already destroyed.
// The size must be the one used to allocate, since the block's byte count is worked out again from
// it and the stored count.
void FreeObjectArrayBlock(void* firstElement, std::size_t elementSize)
{
    unsigned char* block = static_cast<unsigned char*>(firstElement) - kObjectArrayHeader;
    uint32_t count;
    std::memcpy(&count, block, sizeof(count));
    CMemoryPoolArray::FreeToInstance(block, uint32_t(kObjectArrayHeader + std::size_t(count) * elementSize));
}

// ---- The class no object can be of ----

IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CClassThatCanNotBeConstructedOrDerivedFrom, 0.0f)

void CClassThatCanNotBeConstructedOrDerivedFrom::AddProperties() {}
