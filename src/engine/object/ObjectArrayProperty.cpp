/*
 * Implements a property descriptor for an array of persistent objects held by value in one
 * contiguous block. The owning instance keeps only the block pointer and the count fields; the
 * descriptor adds the element class and an optional list of item names that fixes how many
 * elements there are and what each is called. Growing and shrinking go through SetCount, while the
 * readers can swap the whole block with ReplaceBlock. Both can fail to allocate, so code that
 * follows them checks the count or a null element. The text and binary writers mirror their
 * readers and must change together with them.
 */
#include "object/ObjectArrayProperty.h"

#include "object/ClassInfo.h"
#include "object/ObjectStream.h"
#include "runtime/VirtualArray.h"

namespace {

// The reader takes either count key, ignoring case, while the writer emits only the first. The "="
// belongs to the key, so the number starts right after the matched length.
const char kArrayCountKey[] = "Array Count=";
const char kItemCountKey[] = "Item Count=";
const char kArrayItemKey[] = "Array Item";

}  // namespace

// Copies the descriptor only. The copy shares the element class and the name list with the
// original and touches no instance's elements.
CObjectArrayProperty::CObjectArrayProperty(const CObjectArrayProperty* other)
    : CProperty(other), m_Counts(other->m_Counts), m_Items(other->m_Items), m_pElementClass(other->m_pElementClass),
      m_pItemNames(other->m_pItemNames)
{
}

// Does no bounds check; GetElement is the checked form.
CObject* CObjectArrayProperty::ElementOf(CObject* items, unsigned int index) const
{
    // Steps in bytes by the element class's real size, because CObject pointer arithmetic would
    // step by sizeof(CObject). With 40-byte elements, index 3 lies 120 bytes into the block. The
    // index is widened first so the product is not limited to 32 bits.
    return reinterpret_cast<CObject*>(reinterpret_cast<unsigned char*>(items) +
                                      std::size_t(index) * m_pElementClass->GetInstanceSize());
}

// Returns null for an empty array or an index past the count, even if spare capacity holds a
// constructed element there. The readers use that null to tell that an item has no place.
CObject* CObjectArrayProperty::GetElement(const CInstanceData* instance, unsigned int index) const
{
    CObject* items = GetItems(instance);
    if (!items || index >= GetCount(instance))
        return nullptr;
    return ElementOf(items, index);
}

// Notifies each element first, then passes the call down to its editable properties.
void CObjectArrayProperty::DoneCreatingEditors(CObjectEditor* editor, CInstanceData* instance) const
{
    const unsigned int count = GetCount(instance);
    for (unsigned int i = 0; i < count; ++i) {
        CObject* element = GetElement(instance, i);
        element->EditorDoneAttaching(editor);
        CClassInfo* record = element->GetClassInfo();
        for (uint32_t p = 0; p < record->GetPropertyCount(); ++p) {
            const CProperty* property = record->GetProperty(p);
            if (property->GetEditableFlag() != 0)
                property->DoneCreatingEditors(editor, AsInstanceData(element));
        }
    }
}

// Discards the old elements and makes exactly count default ones, with no spare capacity. The old
// block is freed first, so a failed allocation leaves the array empty, not unchanged.
void CObjectArrayProperty::ReplaceBlock(CInstanceData* instance, unsigned int count) const
{
    Free(instance);
    if (count == 0)
        return;
    CObject* items = m_pElementClass->ArrayNew(count, m_pAllocFile, m_AllocLine);
    if (!items)
        return;
    // Construction only initialises the fields; the declared defaults come from this second pass.
    for (unsigned int i = 0; i < count; ++i)
        ElementOf(items, i)->ResetToDefault();
    m_Items.Set(instance, items);
    m_Counts.Set(instance, count, count);
}

// Resizes while keeping the surviving elements. The index is where the new elements go in or where
// the removed ones start. If the new block cannot be allocated, the array keeps its old count and
// contents.
void CObjectArrayProperty::SetCount(CInstanceData* instance, unsigned int count, unsigned int index) const
{
    const unsigned int oldCount = GetCount(instance);
    if (count == oldCount)
        return;
    const unsigned int oldCapacity = GetCapacity(instance);
    unsigned int capacity = count;
    // With a capacity field, growth past the capacity doubles the new count: capacity 4 and count
    // 5 give 10. Above 0x7FFFFFFF doubling would overflow, so the exact count is used. Shrinking
    // keeps the capacity, and without the field the block is sized to the count.
    if (m_Counts.HasCapacity())
        capacity = oldCapacity < count ? (count <= 0x7FFFFFFFu ? 2 * count : count) : oldCapacity;

    CObject* items = GetItems(instance);
    const bool removing = count < oldCount;
    const unsigned int changed = removing ? oldCount - count : count - oldCount;
    // The index is clamped so the range stays inside the array. Going from 5 to 3 at index 1 drops
    // elements 1 and 2; at index 4 it is clamped to 3 and drops the last two.
    unsigned int start = removing ? (index < count ? index : count) : (index < oldCount ? index : oldCount);

    if (capacity == oldCapacity && items) {
        if (removing) {
            // Elements past the new count stay constructed in the spare capacity.
            for (unsigned int j = start; j < count; ++j)
                ElementOf(items, j)->Copy(ElementOf(items, j + changed));
        } else {
            // Runs from the end down so no element is overwritten before it has moved. Going from
            // 3 to 4 at index 1 copies 2 to 3, then 1 to 2. Testing before the decrement lets the
            // unsigned loop end when start is 0.
            for (unsigned int j = oldCount; j-- > start;)
                ElementOf(items, j + changed)->Copy(ElementOf(items, j));
        }
    } else {
        // A capacity of zero needs no block, so a null pointer is a failure only when capacity is
        // nonzero.
        CObject* block = capacity ? m_pElementClass->ArrayNew(capacity, m_pAllocFile, m_AllocLine) : nullptr;
        if (capacity && !block)
            return;
        // Elements are carried over with Copy, since objects must not be moved bitwise. When
        // removing, those between start and start + changed match neither branch and are left
        // behind: from 5 to 3 at index 1, old 3 and 4 land at 1 and 2.
        for (unsigned int j = 0; j < oldCount; ++j) {
            if (removing) {
                if (j < start)
                    ElementOf(block, j)->Copy(ElementOf(items, j));
                else if (j >= start + changed)
                    ElementOf(block, j - changed)->Copy(ElementOf(items, j));
            } else {
                ElementOf(block, j < start ? j : j + changed)->Copy(ElementOf(items, j));
            }
        }
        if (items)
            m_pElementClass->ArrayDeleteAsCorrectType(items);
        items = block;
        m_Items.Set(instance, items);
    }
    // The opened gap may still hold values of shifted or earlier removed elements, so it is put
    // back to defaults.
    if (!removing)
        for (unsigned int j = start; j < start + changed; ++j)
            ElementOf(items, j)->ResetToDefault();
    m_Counts.Set(instance, count, capacity);
}

// Inserts one default element and returns it. An index past the end appends: with 3 elements,
// index 9 becomes 3.
CObject* CObjectArrayProperty::AddItem(CInstanceData* instance, unsigned int index) const
{
    const unsigned int count = GetCount(instance);
    if (index > count)
        index = count;
    SetCount(instance, count + 1, index);
    return GetElement(instance, index);
}

// The display text is the element count, as GetValueAsAscii gives it, so setting it resizes the
// array.
void CObjectArrayProperty::SetValueFromDisplayAscii(CInstanceData* instance, const char* text) const
{
    SetCount(instance, CArrayCountFields::ParseCount(text));
}

// ---- CProperty ----

void CObjectArrayProperty::Copy(CInstanceData* to, const CInstanceData* from, const CProperty* fromDescriptor) const
{
    const CObjectArrayProperty* source = this;
    // The source may be described by another array descriptor with its fields at other offsets, so
    // its count and elements are read through that one.
    if (fromDescriptor && fromDescriptor != this)
        if (const CObjectArrayProperty* typed = dynamic_cast<const CObjectArrayProperty*>(fromDescriptor))
            source = typed;
    // Copying a field onto itself must stop here, because the Free below would destroy the source.
    if (to == from && source->m_Items.GetOffset() == m_Items.GetOffset())
        return;
    Free(to);
    const unsigned int count = source->GetCount(from);
    SetCount(to, count);
    // A count that differs means the allocation failed; the loop would then use null elements.
    if (GetCount(to) != count)
        return;
    for (unsigned int i = 0; i < count; ++i)
        GetElement(to, i)->Copy(source->GetElement(from, i));
}

// Compares counts, then elements pairwise in order; capacity plays no part. Unlike Copy, a
// descriptor of another kind makes the result false.
bool CObjectArrayProperty::IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* bDescriptor) const
{
    const CObjectArrayProperty* other = this;
    if (bDescriptor && bDescriptor != this) {
        other = dynamic_cast<const CObjectArrayProperty*>(bDescriptor);
        if (!other)
            return false;
    }
    const unsigned int count = GetCount(a);
    if (count != other->GetCount(b))
        return false;
    for (unsigned int i = 0; i < count; ++i)
        if (!GetElement(a, i)->IsSame(other->GetElement(b, i)))
            return false;
    return true;
}

// Overwrites the fields without releasing anything, so it is meant for a new instance or after the
// block is gone, as in Free.
void CObjectArrayProperty::Init(CInstanceData* instance) const
{
    m_Items.Set(instance, nullptr);
    m_Counts.Set(instance, 0, 0);
}

// Ending with Init clears pointer, count and capacity, so a second call finds nothing to delete.
void CObjectArrayProperty::Free(CInstanceData* instance) const
{
    if (CObject* items = GetItems(instance))
        m_pElementClass->ArrayDeleteAsCorrectType(items);
    Init(instance);
}

// With a name list the default is one default element per name; without one it is an empty array.
void CObjectArrayProperty::ResetToDefault(CInstanceData* instance) const
{
    Free(instance);
    if (m_pItemNames)
        SetCount(instance, m_pItemNames->GetNumItems());
}

void CObjectArrayProperty::PostReadCleanUp(CInstanceData* instance, bool referencesOff) const
{
    const unsigned int count = GetCount(instance);
    for (unsigned int i = 0; i < count; ++i) {
        CObject* element = GetElement(instance, i);
        if (referencesOff) {
            // Elements live inside the block and cannot be swapped for another object. This
            // holder's class matches no object, so whatever an element stores through it becomes
            // null.
            CClassThatCanNotBeConstructedOrDerivedFrom* empty = nullptr;
            CTypedCObjectPointer<CClassThatCanNotBeConstructedOrDerivedFrom> holder(&empty);
            element->PostReadCleanUp(&holder);
        } else {
            element->PostReadCleanUp(nullptr);
        }
    }
}

void CObjectArrayProperty::GetValueAsAscii(const CInstanceData* instance, CJString& out) const
{
    out.Format("%u", GetCount(instance));
}

// Turns an unsuccessful element read into a failure of the whole stream, unless the stream has
// already recorded one.
void CObjectArrayProperty::ReadElement(CObject* element, CObjectStream* stream) const
{
    if (!element->ReadAscii(stream) && !stream->GetLoadHasFailed()) {
        // The owner's reader would otherwise take the rest of the element's block for its keys.
        CJString message("Corrupt file reading ");
        message += element->GetClassInfo()->GetClassName();
        stream->SetLoadHasFailed(message);
    }
}

// Reads an item that has no place in the array into a temporary object, which moves the stream
// past its block.
void CObjectArrayProperty::SkipElement(CObjectStream* stream) const
{
    CObject* scratch = m_pElementClass->New(m_pAllocFile, m_AllocLine);
    if (!scratch)
        return;
    ReadElement(scratch, stream);
    delete scratch;
}

// Without a stream the value is a plain count. With one, the value is ignored and the braced block
// is read. A name list places items by name and never resizes here, relying on the size set by
// ResetToDefault. Otherwise a count line sizes the block and items fill it in order, or, with no
// count line, each item appends one element.
void CObjectArrayProperty::SetValueFromAscii(CInstanceData* instance, const char* value, CObjectStream* stream) const
{
    if (!stream) {
        SetCount(instance, CArrayCountFields::ParseCount(value));
        return;
    }
    CVirtualArray* list = m_pItemNames;
    bool haveExpected = list != nullptr;
    bool sized = false;  // without a list: emptied or given a block by a count line
    unsigned int running = 0;

    CJString line;
    stream->ReadLine(&line);  // the "{"
    // Element reads consume their own braces, so a "}" seen here closes the array. An empty line
    // ends it too.
    while (!stream->GetLoadHasFailed() && stream->ReadLine(&line)) {
        const CJString text = line.Mid(line.FindFirstNonWhiteSpace());
        if (text.IsEmpty() || text.GetCharacter(0) == '}')
            break;
        const bool arrayCount = text.ComparePartialNoCase(kArrayCountKey, sizeof(kArrayCountKey) - 1) == 0;
        if (arrayCount || text.ComparePartialNoCase(kItemCountKey, sizeof(kItemCountKey) - 1) == 0) {
            CJString number = text.Mid(arrayCount ? sizeof(kArrayCountKey) - 1 : sizeof(kItemCountKey) - 1);
            if (number.IsUnicode())
                number.ConvertToASCII();
            const unsigned int expected = CArrayCountFields::ParseCount(number.GetCharPtr());
            haveExpected = true;
            if (!list) {
                // Every element takes at least a line of the file: a larger count is corrupt.
                if (!stream->CanHold(expected, 1)) {
                    CJString message;
                    message.Format("The array \"%s\" says it holds %u items, more than the rest of \"%s\" can hold",
                                   GetName(), expected, LastPropertyFileOpened.GetCharPtr());
                    stream->FailOrFatal("Fatal Error", message);
                    return;
                }
                // A block that already fits is reused, as each element resets itself before
                // reading.
                if (expected != GetCount(instance) || (m_Counts.HasCapacity() && expected != GetCapacity(instance)))
                    ReplaceBlock(instance, expected);
                sized = true;
                running = 0;
            }
            continue;
        }

        CObject* target = nullptr;
        if (list) {
            // An item line is the name, "=" and the class line, so the key is cut at the first
            // "=". A name not in the list yields no element and its block is skipped.
            CJString key = text;
            const int32_t equals = key.FindCharacter('=');
            if (equals >= 0)
                key = key.Mid(0, uint32_t(equals));
            const unsigned int item = list->Find(key, CVirtualArray::NotFound);
            target = GetElement(instance, item);
        } else if (!haveExpected) {
            // The first item without a count line discards the old contents, so the file's items
            // replace them instead of being added.
            if (!sized) {
                Free(instance);
                sized = true;
            }
            const unsigned int count = GetCount(instance);
            SetCount(instance, count + 1);
            target = GetElement(instance, count);
        } else {
            // Items beyond the announced count get a null target and are skipped.
            target = GetElement(instance, running++);
        }
        if (target)
            ReadElement(target, stream);
        else
            SkipElement(stream);
    }
    // A block with neither a count line nor items means an empty array.
    if (!list && !sized)
        Free(instance);
}

// Only the count matters: an array holding elements is not default, whatever their values.
bool CObjectArrayProperty::GetHasDefaultValue(const CInstanceData* instance) const { return GetCount(instance) == 0; }

// Each element follows its key and "=" with its class line and braces. Elements beyond the name
// list get the generic key.
void CObjectArrayProperty::WriteAscii(const CInstanceData* instance, CObjectStream* stream) const
{
    stream->WriteLine("Array");
    stream->WriteLine("{");
    stream->Indent();
    const unsigned int count = GetCount(instance);
    CJString line;
    line.Format("Array Count=%u", count);
    stream->WriteLine(line);
    const unsigned int named = m_pItemNames ? m_pItemNames->GetNumItems() : 0;
    for (unsigned int i = 0; i < count; ++i) {
        if (i < named) {
            const CJString name = m_pItemNames->GetJString(i);
            stream->WriteStringUnicodeEnabled(&name);
        } else {
            stream->WriteString(kArrayItemKey);
        }
        stream->WriteString("=");
        GetElement(instance, i)->WriteAscii(stream, true);
    }
    stream->Exdent();
    stream->WriteLine("}");
}

// Names are written only when there is a name list. ReadBin decides by its own list whether to
// expect them, so both sides must agree.
void CObjectArrayProperty::WriteBin(const CInstanceData* instance, CObjectStream* stream) const
{
    const unsigned int count = GetCount(instance);
    stream->WriteU32(count);
    const unsigned int named = m_pItemNames ? m_pItemNames->GetNumItems() : 0;
    for (unsigned int i = 0; i < count; ++i) {
        if (m_pItemNames)
            *stream << (i < named ? m_pItemNames->GetJString(i) : CJString());
        GetElement(instance, i)->WriteBin(stream);
    }
}

bool CObjectArrayProperty::ReadBin(CInstanceData* instance, CObjectStream* stream) const
{
    uint32_t stored;
    if (!stream->ReadU32(stored))
        return false;
    // An element's binary form takes at least its two version floats; a name its length word.
    if (!stream->CanHold(stored, m_pItemNames ? 12 : 8))
        return false;
    // With a name list the list sets the size, not the stored number. If 5 names exist and 3 items
    // are stored, the other 2 keep the defaults from ReplaceBlock.
    const unsigned int count = m_pItemNames ? m_pItemNames->GetNumItems() : stored;
    ReplaceBlock(instance, count);
    if (GetCount(instance) != count)
        return false;
    if (!m_pItemNames) {
        for (unsigned int i = 0; i < count; ++i)
            if (!GetElement(instance, i)->ReadBin(stream))
                return false;
        return true;
    }
    char name[kMaxBinaryItemNameLength + 1];
    for (uint32_t s = 0; s < stored; ++s) {
        if (!stream->ReadCountedText(name, sizeof(name)))
            return false;
        // Stored items may come in another order, since the name picks the element. An unknown
        // name fails the read, because no stored length would allow skipping its data.
        CObject* element = GetElement(instance, m_pItemNames->Find(name, CVirtualArray::NotFound));
        if (!element || !element->ReadBin(stream))
            return false;
    }
    return true;
}

void CObjectArrayProperty::PreloadNow(const CInstanceData* instance) const
{
    const unsigned int count = GetCount(instance);
    for (unsigned int i = 0; i < count; ++i)
        GetElement(instance, i)->PreloadNow();
}

// Each element reports itself to the callback and then searches its own properties.
void CObjectArrayProperty::SearchPropertyTree(CInstanceData* instance, CPropertyTreeSearchCallBack* callback) const
{
    const unsigned int count = GetCount(instance);
    for (unsigned int i = 0; i < count; ++i)
        GetElement(instance, i)->SearchPropertyTree(callback);
}

// Hands out no storage, so ArrayDealloc has nothing to release.
CInstanceData* CObjectArrayProperty::ArrayAlloc(unsigned long, const char*, unsigned int) const { return nullptr; }

void CObjectArrayProperty::ArrayDealloc(CInstanceData*) const {}
