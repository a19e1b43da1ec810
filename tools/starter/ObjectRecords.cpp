// Turning object records into object files: every value goes through the property's own text
// parser, every file through the engine's text writer, so keys, class names, defaults and list
// names always match the code they are built with.
#include "ObjectRecords.h"

#include "StarterContext.h"
#include "object/ClassInfoList.h"
#include "object/Object.h"
#include "object/ObjectArrayProperty.h"
#include "object/ObjectProperty.h"
#include "object/ObjectStream.h"
#include "object/PObjectProperty.h"
#include "object/PropertyArrayProperty.h"
#include "runtime/File.h"
#include "runtime/MemFile.h"
#include "runtime/VirtualArray.h"

// Builds a live engine object from a recipe tree of class names and key overrides, then writes it
// out as text. WriteObjectRecord calls BuildRecordObject, which leads through BuildObject to a
// freshly reset instance and ApplyOverrides. That function sends plain text to ApplyText and
// nested recipes to ApplyObjects, which recurses back into ApplyOverrides or BuildObject for each
// child. The first failure fills the error string and returns false or null up the whole chain.
// LastPropertyFileOpened and CStarterContext are shared state, set before building starts so that
// messages can name the file and key.
COverride::COverride(const char* key, CRecipeObject object) : m_Key(key), m_HoldsObjects(true)
{
    m_Objects.push_back(std::move(object));
}

// The flag is set even for an empty vector, so such an override still reaches ApplyObjects: it
// empties an array property, and is an error on a property that holds a single object.
COverride::COverride(const char* key, std::vector<CRecipeObject> objects)
    : m_Key(key), m_Objects(std::move(objects)), m_HoldsObjects(true)
{
}

namespace {

// Declared ahead because the recursion is mutual: BuildObject and the nested-object functions call
// it, and it calls them.
bool ApplyOverrides(CObject* object, const std::vector<COverride>& overrides, std::string* error);

// Returns a new object with its defaults set, owned by the caller, or null with the error filled
// in.
CObject* NewResetObject(const std::string& className, std::string* error)
{
    CClassInfo* record = GetClassInfoList()->Find(className.c_str(), nullptr);
    // The second test demands the registered spelling exactly, even if the lookup itself accepts
    // another form of the name.
    if (!record || className != record->GetClassName()) {
        *error = "unknown class \"" + className + "\"";
        return nullptr;
    }
    if (record->IsAbstract()) {
        *error = "the class \"" + className + "\" is abstract";
        return nullptr;
    }
    CObject* object = record->New(__FILE__, __LINE__);
    if (object)
        object->ResetToDefault();
    else
        *error = "the class \"" + className + "\" made no object";
    return object;
}

// An object whose overrides fail partway is deleted here, so callers never receive a half-filled
// one.
CObject* BuildObject(const CRecipeObject& recipe, std::string* error)
{
    CObject* object = NewResetObject(recipe.m_Class, error);
    if (object && !ApplyOverrides(object, recipe.m_Overrides, error)) {
        delete object;
        return nullptr;
    }
    return object;
}

// The value's first line goes to the parser as the text after "="; any further lines are what
// the parser reads from the stream, as it would from a file.
bool ApplyText(CInstanceData* instance, const CProperty* property, const std::string& key, const std::string& text,
               std::string* error)
{
    // For "A\r\nB" the first line becomes "A" and the rest "B". Without a newline, find gives
    // npos, substr takes the whole text and the rest stays empty.
    const size_t newline = text.find('\n');
    std::string first = text.substr(0, newline);
    if (!first.empty() && first.back() == '\r')
        first.pop_back();
    // Declared before the stream, so these bytes outlive it; the buffer is opened over them by
    // pointer and length.
    const std::string rest = newline == std::string::npos ? std::string() : text.substr(newline + 1);

    CMemFileBuf* buffer = new CMemFileBuf();
    if (!rest.empty())
        buffer->OpenReadOnly(rest.data(), uint32_t(rest.size()));
    CObjectStream stream;
    stream.Open(buffer, FILE_READ, CObjectStream::eReferencesOff);
    // A name a list lacks, a class nobody registered or one of the wrong kind is reported here
    // instead of ending the process: the stream treats the value as it treats outside data.
    stream.SetClassLookupsNotFatal(true);
    stream.SetDataIsFromOutside(true);
    CStarterContext::SetKey(key);
    property->SetValueFromAsciiWithName(instance, key.c_str(), first.c_str(), &stream, 0);
    if (stream.GetLoadHasFailed()) {
        *error = std::string("key \"") + key + "\": " + stream.GetLoadFailureMessage().GetCharPtr();
        return false;
    }
    // Unread lines would otherwise vanish silently from the written file. A value such as "5\n"
    // passes, since nothing follows its newline and the rest is empty.
    if (!rest.empty() && stream.GetPosition() < stream.GetLength()) {
        *error = std::string("key \"") + key + "\": the value has lines its parser did not read";
        return false;
    }
    return true;
}

// A nested object for a property that holds one: an embedded object takes the keys directly;
// a pointer-to-object property parses the nested object's text, class line first.
bool ApplyNestedObject(CInstanceData* instance, const CProperty* property, const CRecipeObject& child,
                       std::string* error)
{
    if (const auto* embedded = dynamic_cast<const CObjectProperty*>(property)) {
        CObject* target = embedded->GetEmbeddedObject(instance);
        // The embedded object already exists with a fixed class, so the recipe must name exactly
        // that class; a derived one is refused too.
        if (child.m_Class != target->GetClassInfo()->GetClassName()) {
            *error = std::string("key \"") + property->GetName() + "\" holds a " + target->GetClassInfo()->GetClassName() +
                     ", not a " + child.m_Class;
            return false;
        }
        return ApplyOverrides(target, child.m_Overrides, error);
    }
    if (!dynamic_cast<const CPObjectProperty*>(property)) {
        *error = std::string("key \"") + property->GetName() + "\" holds no objects";
        return false;
    }
    // The child is built as a separate object, serialised, and parsed back into the property. The
    // temporary object and the memory block are both released here, the block only after its bytes
    // are copied into the string.
    CObject* built = BuildObject(child, error);
    if (!built)
        return false;
    unsigned long size = 0;
    unsigned char* block = built->WriteToFlatMemoryBlock(&size);
    delete built;
    const std::string text(reinterpret_cast<const char*>(block), size);
    delete[] block;
    return ApplyText(instance, property, property->GetName(), text, error);
}

// Handles three shapes in turn: an array of properties, an array of objects, and otherwise a
// property holding a single object.
bool ApplyObjects(CInstanceData* instance, const CProperty* property, const COverride& override, std::string* error)
{
    if (const auto* array = dynamic_cast<const CPropertyArrayProperty*>(property)) {
        // Emptying the array first makes the recipe's list replace the default items instead of
        // adding to them.
        array->SetCount(instance, 0);
        for (const CRecipeObject& child : override.m_Objects)
            if (!ApplyNestedObject(array->AddItem(instance), array->GetElementProperty(), child, error))
                return false;
        return true;
    }
    if (const auto* objects = dynamic_cast<const CObjectArrayProperty*>(property)) {
        objects->SetCount(instance, 0);
        for (const CRecipeObject& child : override.m_Objects) {
            // The array creates the element itself, so the recipe's class can only be checked
            // against what it made, not chosen. A null element is reported with the same message.
            CObject* element = objects->AddItem(instance, CObjectArrayProperty::kAtEnd);
            if (!element || child.m_Class != element->GetClassInfo()->GetClassName()) {
                *error = "key \"" + override.m_Key + "\" holds " + objects->GetElementClass()->GetClassName() +
                         " objects, not " + child.m_Class;
                return false;
            }
            // Starts the element from its class defaults, as NewResetObject does for separate
            // objects, so keys the recipe leaves out keep their default values.
            element->ResetToDefault();
            if (!ApplyOverrides(element, child.m_Overrides, error))
                return false;
        }
        return true;
    }
    if (override.m_Objects.size() != 1) {
        *error = "key \"" + override.m_Key + "\" holds one object";
        return false;
    }
    return ApplyNestedObject(instance, property, override.m_Objects.front(), error);
}

// Applies overrides in list order and stops at the first failure, leaving the earlier ones in
// place; BuildObject then discards the object.
bool ApplyOverrides(CObject* object, const std::vector<COverride>& overrides, std::string* error)
{
    CClassInfo* record = object->GetClassInfo();
    for (const COverride& override : overrides) {
        const CProperty* property = record->FindProperty(override.m_Key.c_str());
        // Keys are written as the class declares them: no other letter case, no legacy key.
        if (!property || override.m_Key != property->GetName()) {
            *error = "unknown key \"" + override.m_Key + "\" for " + record->GetClassName();
            // A property found under another spelling gets a hint with the declared key; a key
            // that matches nothing gets only the first part of the message.
            if (property)
                *error += std::string(" (the key is \"") + property->GetName() + "\")";
            return false;
        }
        const bool applied = override.m_HoldsObjects
                                 ? ApplyObjects(AsInstanceData(object), property, override, error)
                                 : ApplyText(AsInstanceData(object), property, override.m_Key, override.m_Text, error);
        if (!applied)
            return false;
    }
    return true;
}

// Walks the recipe tree depth first, parent before children, without creating objects. Only the
// first missing class is reported, and classes named inside text values are not examined.
bool ClassesAreRegistered(const std::string& className, const std::vector<COverride>& overrides, std::string* missing)
{
    if (!GetClassInfoList()->Find(className.c_str(), nullptr)) {
        *missing = className;
        return false;
    }
    for (const COverride& override : overrides)
        for (const CRecipeObject& child : override.m_Objects)
            if (!ClassesAreRegistered(child.m_Class, child.m_Overrides, missing))
                return false;
    return true;
}

}  // namespace

bool RecordClassesAreRegistered(const CObjectRecord& record, std::string* missing)
{
    return ClassesAreRegistered(record.m_Class, record.m_Overrides, missing);
}

// The caller owns the returned object and must delete it; null means the error is set.
CObject* BuildRecordObject(const CObjectRecord& record, std::string* error)
{
    // Messages of the engine's lookups name the file being made.
    const CJString saved = LastPropertyFileOpened;
    LastPropertyFileOpened = record.m_Path.c_str();
    CStarterContext::SetFile(record.m_Path);
    CObject* object = BuildObject(CRecipeObject{record.m_Class, record.m_Overrides}, error);
    // Runs after success and failure alike, since BuildObject reports errors by its return value,
    // so the global gets its previous name back either way.
    LastPropertyFileOpened = saved;
    CStarterContext::SetKey("");
    return object;
}

bool WriteObjectRecord(const CObjectRecord& record, std::string* error)
{
    CObject* object = BuildRecordObject(record, error);
    if (!object) {
        *error = record.m_Path + ": " + *error;
        return false;
    }
    const bool written = object->WriteAscii(record.m_Path.c_str(), FILE_MAKE_FOLDERS);
    // The object is needed only until the write ends, so it is deleted before the result is
    // examined and neither outcome leaks it.
    delete object;
    if (!written)
        *error = record.m_Path + ": the file could not be written";
    return written;
}
