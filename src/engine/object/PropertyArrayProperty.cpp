/*
 * Implements a property whose value is a resizable array, with a single element property,
 * m_pElement, describing how to handle each item. The descriptor holds no array data: the item
 * pointer and the counts live in the instance and are reached through m_Items and m_Counts, which
 * is why const methods can change an array. Text, binary, network and copy code size the array
 * through SetCount, then hand the items one by one to m_pElement. Init has to run on fresh memory
 * before anything else, because SetCount and Free trust the stored pointer and counts. When
 * m_pItemNames is set, items are matched by name in text and binary data; otherwise they are
 * matched by position.
 */
#include "object/PropertyArrayProperty.h"

#include "object/ClassInfo.h"
#include "runtime/MemoryPoolArray.h"
#include "object/NetworkMessageStream.h"
#include "object/ObjectProperty.h"
#include "object/ObjectStream.h"
#include "runtime/Performance.h"
#include "runtime/VirtualArray.h"

namespace {

// This scope encloses the realloc one, so time spent moving to a new block is counted by both
// monitors.
CPerformanceMonitor s_SetCountMonitor("ArrayProperty_SetCount");
CPerformanceMonitor s_SetCountReallocMonitor("ArrayProperty_SetCount_Realloc");

// WriteAscii writes this key, while ReadBlock accepts either of the two.
const char kItemCountKey[] = "Item Count";
const char kArrayCountKey[] = "Array Count";

// Empties every property array of the object and of the objects embedded in it.
void EmptyPropertyArrays(CObject* object)
{
    // The recursion follows embedded objects only. Arrays held inside array items need no visit,
    // since freeing the outer array frees its items.
    CClassInfo* record = object->GetClassInfo();
    for (uint32_t i = 0; i < record->GetPropertyCount(); ++i) {
        const CProperty* property = record->GetProperty(i);
        if (const CPropertyArrayProperty* array = dynamic_cast<const CPropertyArrayProperty*>(property))
            array->Free(AsInstanceData(object));
        else if (const CObjectProperty* embedded = dynamic_cast<const CObjectProperty*>(property))
            EmptyPropertyArrays(embedded->GetEmbeddedObject(AsInstanceData(object)));
    }
}

// An empty name matches nothing, not even an empty key, so a property without a legacy name cannot
// pick up stray lines through it.
bool SameNameNoCase(const CJString& name, const char* key)
{
    return key && name.ContainsSomething() && name.CompareNoCase(key) == 0;
}

}  // namespace

// The element descriptor is cloned because the destructor deletes it; sharing the pointer would
// delete it twice. The clone then goes through SetUpElement like any new element.
CPropertyArrayProperty::CPropertyArrayProperty(const CPropertyArrayProperty* other)
    : CProperty(other), m_Counts(other->m_Counts), m_Items(other->m_Items), m_pElement(other->m_pElement->Clone()),
      m_pItemNames(other->m_pItemNames), m_PoolStorage(other->m_PoolStorage), m_WriteCountLine(other->m_WriteCountLine),
      m_BlockForm(other->m_BlockForm), m_pItemHeaderLine(other->m_pItemHeaderLine)
{
    SetUpElement();
}

CPropertyArrayProperty::~CPropertyArrayProperty() { delete m_pElement; }

void CPropertyArrayProperty::SetUpElement()
{
    m_pElement->SetPropertyIsAMemberOfACObject(false);
    // Whole objects are made and destroyed by their class's array factory: pool blocks would
    // hold no constructed objects.
    if (dynamic_cast<const CObjectProperty*>(m_pElement))
        m_PoolStorage = false;
}

// Gives null when there is no storage or the index is not below the count. Callers lean on this:
// they pass the result of a name lookup straight in and test the returned pointer instead of the
// index.
CInstanceData* CPropertyArrayProperty::GetElement(const CInstanceData* instance, unsigned int index) const
{
    unsigned char* items = m_Items.Get(instance);
    if (!items || index >= GetCount(instance))
        return nullptr;
    return ElementOf(items, index);
}

// Null means either that nothing was asked for or that the request failed, so the caller has to
// look at the capacity to tell the two apart.
unsigned char* CPropertyArrayProperty::AllocateStorage(unsigned int capacity) const
{
    if (capacity == 0)
        return nullptr;
    // The product is taken in 64 bits because it can pass 32: 0x40000000 items of 4 bytes make
    // 0x100000000, which would wrap to 0. The pool takes a 32-bit size, so larger requests are
    // refused below.
    const uint64_t bytes = uint64_t(capacity) * ElementSize();
    if (m_PoolStorage) {
        if (bytes == 0 || bytes > 0xFFFFFFFFull)
            return nullptr;
        return static_cast<unsigned char*>(CMemoryPoolArray::Instance()->Allocate(uint32_t(bytes)));
    }
    return reinterpret_cast<unsigned char*>(m_pElement->ArrayAlloc(capacity, m_pAllocFile, m_AllocLine));
}

// Gives back the block without calling Free on the items, so they must already have been freed or
// moved out. The capacity must be the one the block was allocated with, because the pool is told
// the byte size again.
void CPropertyArrayProperty::FreeStorage(unsigned char* items, unsigned int capacity) const
{
    if (!items)
        return;
    if (m_PoolStorage)
        CMemoryPoolArray::FreeToInstance(items, uint32_t(uint64_t(capacity) * ElementSize()));
    else
        m_pElement->ArrayDealloc(reinterpret_cast<CInstanceData*>(items));
}

// Init comes first because the memory may be raw and a reset may read it. When the element is
// itself an array, ResetToDefault starts with Free, which reads the pointer that Init has just
// cleared.
void CPropertyArrayProperty::InitElement(CInstanceData* element) const
{
    m_pElement->Init(element);
    m_pElement->ResetToDefault(element);
}

// Removes or inserts items at index, keeping the others in order. If new storage cannot be had,
// the old count stays, and that is the only sign of failure, so callers that need the size compare
// GetCount afterwards.
void CPropertyArrayProperty::SetCount(CInstanceData* instance, unsigned int count, unsigned int index,
                                      bool exactSize) const
{
    const unsigned int oldCount = GetCount(instance);
    if (count == oldCount)
        return;
    CPerformanceMonitorScope timed(s_SetCountMonitor);
    const unsigned int oldCapacity = GetCapacity(instance);
    unsigned int capacity = count;
    // With a stored capacity, growth doubles and small changes reuse the block. Going from 4 items
    // in a capacity of 4 to 5 items asks for 10. A block of more than 20 shrinks only when under a
    // sixteenth is used: at capacity 64, a count of 4 keeps the block, while 3 gives a capacity of
    // 3. Counts above 0x7FFFFFFF are not doubled, as that would overflow.
    if (m_Counts.HasCapacity() && !exactSize) {
        capacity = oldCapacity;
        if (oldCapacity > 20 && count < oldCapacity / 16)
            capacity = count + count / 16;
        if (oldCapacity < count)
            capacity = count <= 0x7FFFFFFFu ? 2 * count : count;
    }

    unsigned char* items = m_Items.Get(instance);
    const bool removing = count < oldCount;
    const unsigned int changed = removing ? oldCount - count : count - oldCount;
    // The index is clamped so that the changed range stays inside the array. Going from 5 items to
    // 3 at index 1 frees items 1 and 2 and moves 3 and 4 down; an index past the end frees 3 and 4
    // instead.
    const unsigned int start = removing ? (index < count ? index : count) : (index < oldCount ? index : oldCount);

    if (removing)
        for (unsigned int j = start; j < start + changed; ++j)
            m_pElement->Free(ElementOf(items, j));

    if (capacity == oldCapacity && items) {
        // Moving down runs from low to high, so each target slot has already been freed or
        // vacated.
        if (removing) {
            for (unsigned int j = start + changed; j < oldCount; ++j)
                m_pElement->MoveProperty(ElementOf(items, j - changed), ElementOf(items, j));
        } else {
            // Moving up runs from high to low, or an item would land on one not yet moved. Growing
            // from 3 to 5 at index 1 moves 2 to 4, then 1 to 3, leaving 1 and 2 to be initialised.
            // Testing before the decrement lets the unsigned loop end correctly when start is 0.
            for (unsigned int j = oldCount; j-- > start;)
                m_pElement->MoveProperty(ElementOf(items, j + changed), ElementOf(items, j));
        }
    } else {
        CPerformanceMonitorScope timedRealloc(s_SetCountReallocMonitor);
        unsigned char* block = AllocateStorage(capacity);
        // A null block is expected when the capacity is 0, so only a null for a nonzero capacity
        // counts as failure. The removed items were already freed above, so they come back as
        // defaults and not with their former values. The stored pointer and counts are still
        // untouched here.
        if (capacity && !block) {
            // Nothing can hold the new size: give back what was removed and keep the rest.
            if (removing)
                for (unsigned int j = start; j < start + changed; ++j)
                    InitElement(ElementOf(items, j));
            return;
        }
        for (unsigned int j = 0; j < oldCount; ++j) {
            unsigned int to;
            // Freed items are skipped, and those after them close the gap; when growing, the items
            // from start onwards leave a gap for the new ones.
            if (removing) {
                if (j >= start && j < start + changed)
                    continue;
                to = j < start ? j : j - changed;
            } else {
                to = j < start ? j : j + changed;
            }
            m_pElement->MoveProperty(ElementOf(block, to), ElementOf(items, j));
        }
        // The survivors now live in the new block: only the storage is given back.
        FreeStorage(items, oldCapacity);
        items = block;
        m_Items.Set(instance, items);
    }
    if (!removing)
        for (unsigned int j = start; j < start + changed; ++j)
            InitElement(ElementOf(items, j));
    // The counts are written last, because the failure path above relies on the old ones still
    // being in place.
    m_Counts.Set(instance, count, capacity);
}

// Returns null if the array could not grow, since the index asked for is then still outside the
// count.
CInstanceData* CPropertyArrayProperty::AddItem(CInstanceData* instance) const
{
    const unsigned int count = GetCount(instance);
    SetCount(instance, count + 1);
    return GetElement(instance, count);
}

void CPropertyArrayProperty::SetValueFromDisplayAscii(CInstanceData* instance, const char* text) const
{
    SetCount(instance, CArrayCountFields::ParseCount(text));
}

bool CPropertyArrayProperty::CheckCountFitsFile(unsigned int count, CObjectStream* stream) const
{
    // Every element takes at least one byte of the file: a larger count is corrupt.
    if (stream->CanHold(count, 1))
        return true;
    CJString message;
    message.Format("The array \"%s\" says it holds %u items, more than the rest of \"%s\" can hold", GetName(), count,
                   LastPropertyFileOpened.GetCharPtr());
    stream->FailOrFatal("Fatal Error", message);
    return false;
}

// ---- CProperty ----

void CPropertyArrayProperty::Copy(CInstanceData* to, const CInstanceData* from, const CProperty* fromDescriptor) const
{
    // The source may be laid out by another array descriptor, with its own offsets and element
    // property, so everything on the from side is read through source. A descriptor that is not an
    // array is ignored and this one is used.
    const CPropertyArrayProperty* source = this;
    if (fromDescriptor && fromDescriptor != this)
        if (const CPropertyArrayProperty* typed = dynamic_cast<const CPropertyArrayProperty*>(fromDescriptor))
            source = typed;
    // Copying an array onto itself stops here. Two different arrays in the same object have
    // different offsets and go on.
    if (to == from && source->m_Items.GetOffset() == m_Items.GetOffset())
        return;
    const unsigned int count = source->GetCount(from);
    SetCount(to, count);
    if (GetCount(to) != count)
        return;
    for (unsigned int i = 0; i < count; ++i)
        m_pElement->Copy(GetElement(to, i), source->GetElement(from, i), source->m_pElement);
}

// Unlike Copy, a descriptor that is not an array makes the two values differ. Items are compared
// by position, so the same items in another order are not equal.
bool CPropertyArrayProperty::IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* bDescriptor) const
{
    const CPropertyArrayProperty* other = this;
    if (bDescriptor && bDescriptor != this) {
        other = dynamic_cast<const CPropertyArrayProperty*>(bDescriptor);
        if (!other)
            return false;
    }
    const unsigned int count = GetCount(a);
    if (count != other->GetCount(b))
        return false;
    for (unsigned int i = 0; i < count; ++i)
        if (!m_pElement->IsSame(GetElement(a, i), other->GetElement(b, i), other->m_pElement))
            return false;
    return true;
}

// Overwrites the pointer and counts without releasing anything, so it is for raw memory or for an
// array that was just freed. On a live array it would lose the block.
void CPropertyArrayProperty::Init(CInstanceData* instance) const
{
    m_Items.Set(instance, nullptr);
    m_Counts.Set(instance, 0, 0);
}

// The capacity has to be read before Init clears it, as FreeStorage needs it. Ending with Init
// leaves a valid empty array, so a second Free does nothing harmful.
void CPropertyArrayProperty::Free(CInstanceData* instance) const
{
    unsigned char* items = m_Items.Get(instance);
    const unsigned int count = GetCount(instance);
    for (unsigned int i = 0; i < count; ++i)
        m_pElement->Free(ElementOf(items, i));
    FreeStorage(items, GetCapacity(instance));
    Init(instance);
}

// The default of an array with item names is one default item per name, not an empty array. Code
// that needs a truly empty array has to call Free instead.
void CPropertyArrayProperty::ResetToDefault(CInstanceData* instance) const
{
    Free(instance);
    if (m_pItemNames)
        SetCount(instance, m_pItemNames->GetNumItems());
}

void CPropertyArrayProperty::PostReadCleanUp(CInstanceData* instance, bool referencesOff) const
{
    const unsigned int count = GetCount(instance);
    for (unsigned int i = 0; i < count; ++i)
        m_pElement->PostReadCleanUp(GetElement(instance, i), referencesOff);
}

void CPropertyArrayProperty::GetValueAsAscii(const CInstanceData* instance, CJString& out) const
{
    out.Format("%u", GetCount(instance));
}

void CPropertyArrayProperty::SetValueFromAscii(CInstanceData* instance, const char* value, CObjectStream* stream) const
{
    // With a null key the name test is skipped, so the value alone decides between a block and a
    // single item.
    SetValueFromAsciiWithName(instance, nullptr, value, stream, (unsigned long)-1);
}

bool CPropertyArrayProperty::KeyIsMine(const char* key) const
{
    return SameNameNoCase(m_Name, key) || SameNameNoCase(m_LegacyName, key);
}

bool CPropertyArrayProperty::KeyIsElements(const CJString& key) const
{
    const char* text = key.GetCharPtr();
    return SameNameNoCase(m_pElement->GetNameJ(), text) || SameNameNoCase(m_pElement->GetLegacyNameJ(), text);
}

// Without a stream the value is just a count. With one, the property's own key and the value
// "Array" start a block; anything else is the value of one item, which is how items listed
// directly among the owner's keys arrive.
void CPropertyArrayProperty::SetValueFromAsciiWithName(CInstanceData* instance, const char* key, const char* value,
                                                       CObjectStream* stream, unsigned long linePosition) const
{
    if (!stream) {
        SetCount(instance, CArrayCountFields::ParseCount(value));
        return;
    }
    const bool isBlock = value && CJString(value).CompareNoCase("Array") == 0;
    if ((key && !KeyIsMine(key)) || !isBlock) {
        CInstanceData* element = nullptr;
        // An item-named element found among the owner's keys is that item's element; the
        // array keeps one element per item.
        if (m_pItemNames && key && !KeyIsMine(key))
            element = GetElement(instance, m_pItemNames->Find(key, CVirtualArray::NotFound));
        if (!element)
            element = AddItem(instance);
        if (element)
            m_pElement->SetValueFromAsciiWithName(element, key, value, stream, linePosition);
        return;
    }
    ReadBlock(instance, stream);
}

// Without item names the old contents are dropped and rebuilt from the block. With names the
// existing items stay, so a name absent from the block keeps the value its item already had.
void CPropertyArrayProperty::ReadBlock(CInstanceData* instance, CObjectStream* stream) const
{
    CVirtualArray* list = m_pItemNames;
    if (!list)
        Free(instance);
    CJString line;
    stream->ReadLine(&line);  // the "{"
    // The opening brace was consumed above, so depth counts only braces nested inside the block,
    // and a closing brace at depth 0 is the array's own.
    unsigned int depth = 0;
    unsigned int running = 0;
    while (!stream->GetLoadHasFailed() && stream->ReadLine(&line)) {
        const CJString text = line.Mid(line.FindFirstNonWhiteSpace());
        if (text.IsEmpty())
            break;
        const uint16_t first = text.GetCharacter(0);
        if (first == '}') {
            if (depth == 0)
                break;
            --depth;
            continue;
        }
        if (first == '{') {
            ++depth;
            continue;
        }
        // The split is at the first equals sign, so a value may contain more of them: "Item=a=b"
        // gives the key "Item" and the value "a=b".
        const int32_t equals = text.FindCharacter('=');
        if (equals < 0)
            continue;
        CJString key = text.Mid(0, uint32_t(equals));
        CJString value = text.Mid(uint32_t(equals) + 1);
        if (key.IsUnicode())
            key.ConvertToASCII();
        // Element properties take their text as plain chars, so a Unicode value is passed on in
        // its hex form.
        if (value.IsUnicode())
            value = value.EncodeUnicodeAsHex();

        // The count line sizes the array in one step. It is checked against the stream first, so a
        // corrupt count fails the load before any large allocation is tried.
        if (key.CompareNoCase(kItemCountKey) == 0 || key.CompareNoCase(kArrayCountKey) == 0) {
            const unsigned int count = CArrayCountFields::ParseCount(value.GetCharPtr());
            if (!CheckCountFitsFile(count, stream))
                return;
            SetCount(instance, count);
            continue;
        }
        if (list) {
            if (CInstanceData* element = GetElement(instance, list->Find(key, CVirtualArray::NotFound)))
                m_pElement->SetValueFromAscii(element, value.GetCharPtr(), stream);
            continue;
        }
        if (!KeyIsElements(key))
            continue;
        // Grows one item at a time when the count line is absent or too small; WriteAscii itself
        // leaves that line out for a single item.
        if (running >= GetCount(instance))
            SetCount(instance, running + 1);
        if (CInstanceData* element = GetElement(instance, running++))
            m_pElement->SetValueFromAscii(element, value.GetCharPtr(), stream);
    }
    // The items actually read win over the stated count: a count of 3 followed by two items ends
    // as an array of 2.
    if (!list && GetCount(instance) > running)
        SetCount(instance, running);
}

bool CPropertyArrayProperty::GetHasAValueThatShouldBeWrittenToAscii(const CInstanceData* instance) const
{
    return GetCount(instance) != 0 || m_WriteEvenWhenEmpty;
}

bool CPropertyArrayProperty::GetHasDefaultValue(const CInstanceData* instance) const { return GetCount(instance) == 0; }

// Outside block form there is no line for the array itself. Each item writes its own name, and the
// reader appends an item for each such line.
void CPropertyArrayProperty::WriteAsciiNameEquals(const CInstanceData* instance, CObjectStream* stream) const
{
    if (m_BlockForm)
        CProperty::WriteAsciiNameEquals(instance, stream);
}

void CPropertyArrayProperty::WriteAscii(const CInstanceData* instance, CObjectStream* stream) const
{
    if (m_BlockForm) {
        stream->WriteLine("Array");
        stream->WriteLine("{");
        stream->Indent();
    }
    const unsigned int count = GetCount(instance);
    // The count line only helps the reader to size the array early, so it is left out for short
    // arrays. Named arrays do without it because their size comes from the name list.
    if (!m_pItemNames && m_WriteCountLine && count >= 2) {
        CJString line;
        line.Format("%s=%d", kItemCountKey, int(count));
        stream->WriteLine(line);
    }
    const unsigned int named = m_pItemNames ? m_pItemNames->GetNumItems() : 0;
    for (unsigned int i = 0; i < count; ++i) {
        const CInstanceData* element = GetElement(instance, i);
        if (m_pItemNames) {
            // Items past the end of the name list have no key to be written under.
            if (i >= named)
                break;
            if (stream->GetAreReferencesEnabled() && m_pElement->GetHasDefaultValue(element))
                continue;
        }
        if (m_pItemHeaderLine)
            stream->WriteLine(m_pItemHeaderLine);
        if (m_pItemNames) {
            const CJString name = m_pItemNames->GetJString(i);
            stream->WriteStringUnicodeEnabled(&name);
            stream->WriteString("=");
        } else {
            m_pElement->WriteAsciiNameEquals(element, stream);
        }
        m_pElement->WriteAscii(element, stream);
    }
    if (m_BlockForm) {
        stream->Exdent();
        stream->WriteLine("}");
    }
}

void CPropertyArrayProperty::WriteXML(const CInstanceData* instance, CObjectStream* stream) const
{
    const unsigned int count = GetCount(instance);
    for (unsigned int i = 0; i < count; ++i)
        m_pElement->WriteXML(GetElement(instance, i), stream);
}

// The layout is a 32-bit count, then for each item its name, if the array uses names, and its
// value. Items beyond the list get an empty name so that every record has the same shape. ReadBin
// depends on this order.
void CPropertyArrayProperty::WriteBin(const CInstanceData* instance, CObjectStream* stream) const
{
    const unsigned int count = GetCount(instance);
    stream->WriteU32(count);
    const unsigned int named = m_pItemNames ? m_pItemNames->GetNumItems() : 0;
    for (unsigned int i = 0; i < count; ++i) {
        if (m_pItemNames)
            *stream << (i < named ? m_pItemNames->GetJString(i) : CJString());
        m_pElement->WriteBin(GetElement(instance, i), stream);
    }
}

// The old contents are freed before anything is read, so a failure leaves the array empty or
// partly filled, not as it was.
bool CPropertyArrayProperty::ReadBin(CInstanceData* instance, CObjectStream* stream) const
{
    Free(instance);
    uint32_t stored;
    if (!stream->ReadU32(stored))
        return false;
    // Every stored element takes at least a byte (and a name its length word).
    if (!stream->CanHold(stored, m_pItemNames ? 4 : 1))
        return false;
    // Named arrays take their size from the current name list, not from the data. With 3 names and
    // 2 stored records, the item that has no record keeps its default. The final size is known, so
    // exactSize avoids spare capacity.
    const unsigned int count = m_pItemNames ? m_pItemNames->GetNumItems() : stored;
    SetCount(instance, count, kAtEnd, true);
    if (GetCount(instance) != count)
        return false;
    if (!m_pItemNames) {
        for (unsigned int i = 0; i < count; ++i)
            if (!m_pElement->ReadBin(GetElement(instance, i), stream))
                return false;
        return true;
    }
    char name[kMaxBinaryItemNameLength + 1];
    for (uint32_t s = 0; s < stored; ++s) {
        if (!stream->ReadCountedText(name, sizeof(name)))
            return false;
        // An unknown name ends the read: without an element to read it, the length of the value is
        // not known and the next record cannot be found.
        CInstanceData* element = GetElement(instance, m_pItemNames->Find(name, CVirtualArray::NotFound));
        if (!element || !m_pElement->ReadBin(element, stream))
            return false;
    }
    return true;
}

// Writes a same-count flag, the count if it differs, then the items. An item that also exists in
// the reference is preceded by an unchanged flag; the others have none. For 3 items against 2,
// that is false, 3, two flagged items and one sent in full against null. ReadDeltasFromNetwork
// must consume exactly this sequence.
void CPropertyArrayProperty::WriteDeltasToNetwork(const CInstanceData* instance, CNetworkMessageStream* stream,
                                                  const CInstanceData* reference) const
{
    const unsigned int count = GetCount(instance);
    const unsigned int previousCount = reference ? GetCount(reference) : 0;
    const bool sameCount = reference && count == previousCount;
    stream->WriteRaw(sameCount);
    if (!sameCount)
        stream->WriteRaw(uint32_t(count));
    for (unsigned int i = 0; i < count; ++i) {
        const CInstanceData* element = GetElement(instance, i);
        const CInstanceData* previous = i < previousCount ? GetElement(reference, i) : nullptr;
        if (previous) {
            const bool unchanged = m_pElement->IsSame(element, previous, m_pElement);
            stream->WriteRaw(unchanged);
            if (unchanged)
                continue;
        }
        m_pElement->WriteDeltasToNetwork(element, stream, previous);
    }
}

// The instance must hold as many items as the writer's reference had, because the old count
// decides which items are preceded by a flag. A mismatch would shift every later read.
void CPropertyArrayProperty::ReadDeltasFromNetwork(CInstanceData* instance, const CNetworkMessageStream* stream) const
{
    const unsigned int oldCount = GetCount(instance);
    bool sameCount = false;
    if (!stream->ReadRaw(&sameCount))
        return;
    unsigned int count = oldCount;
    if (!sameCount) {
        uint32_t stored;
        if (!stream->ReadRaw(&stored))
            return;
        // The limit is tested before SetCount, so a bad count cannot cause a huge allocation.
        if (stored > kMaxDeltaCount) {
            stream->Fail("Improperly formatted data", "An array count beyond what a change record may hold");
            return;
        }
        count = stored;
    }
    SetCount(instance, count);
    if (GetCount(instance) != count)
        return;
    // New objects start from their defaults, where a nested named array already holds items. The
    // writer had no reference and sent no unchanged flags for those, so the nested arrays must be
    // empty or the reader would expect flags that are not there.
    const CObjectProperty* objectElement = dynamic_cast<const CObjectProperty*>(m_pElement);
    for (unsigned int i = 0; i < count; ++i) {
        if (i < oldCount) {
            bool unchanged = false;
            if (!stream->ReadRaw(&unchanged))
                return;
            if (unchanged)
                continue;
        } else if (objectElement) {
            // A new element was sent against nothing, its own arrays included.
            EmptyPropertyArrays(objectElement->GetEmbeddedObject(GetElement(instance, i)));
        }
        m_pElement->ReadDeltasFromNetwork(GetElement(instance, i), stream);
        if (stream->GetFailed())
            return;
    }
}

// Brings an object to the state that a null reference stands for on the writing side. The reset
// has to come first, because it can fill named arrays again; the emptying then removes those
// items.
void CPropertyArrayProperty::PrepareForDeltasAgainstNothing(CObject* object)
{
    if (!object)
        return;
    object->ResetToDefault();
    EmptyPropertyArrays(object);
}

// Besides checking, this passes the allocation tracking values on to the element. It fails if the
// class lists the element property as one of its own, since that property works on item memory
// inside the array and not on the object.
bool CPropertyArrayProperty::IsValid(CClassInfo* classInfo) const
{
    m_pElement->SetMemoryTrackingParams(m_pAllocFile, m_AllocLine);
    if (!classInfo)
        return true;
    for (uint32_t i = 0; i < classInfo->GetPropertyCount(); ++i)
        if (classInfo->GetProperty(i) == m_pElement)
            return false;
    return true;
}

bool CPropertyArrayProperty::GetDoesPropertyContainASubPropertyNamed(const char* name) const
{
    if (!name)
        return false;
    // For a named array the item names alone decide, and the element's own name is not considered.
    if (m_pItemNames)
        return m_pItemNames->Find(name, CVirtualArray::NotFound) != CVirtualArray::NotFound;
    if (KeyIsElements(CJString(name)))
        return true;
    // Outside block form the items' lines sit among the owner's keys, so names known to the
    // element count as well. In block form they are inside the braces and do not.
    if (!m_BlockForm)
        return m_pElement->GetDoesPropertyContainASubPropertyNamed(name);
    return false;
}

void CPropertyArrayProperty::PreloadNow(const CInstanceData* instance) const
{
    const unsigned int count = GetCount(instance);
    for (unsigned int i = 0; i < count; ++i)
        m_pElement->PreloadNow(GetElement(instance, i));
}

void CPropertyArrayProperty::SearchPropertyTree(CInstanceData* instance, CPropertyTreeSearchCallBack* callback) const
{
    const unsigned int count = GetCount(instance);
    for (unsigned int i = 0; i < count; ++i)
        m_pElement->SearchPropertyTree(GetElement(instance, i), callback);
}

// Blocks of whole arrays are not made here. An outer array that has this as its element and does
// not use pool storage gets null, so its SetCount leaves the count as it was.
CInstanceData* CPropertyArrayProperty::ArrayAlloc(unsigned long, const char*, unsigned int) const { return nullptr; }

void CPropertyArrayProperty::ArrayDealloc(CInstanceData*) const {}
