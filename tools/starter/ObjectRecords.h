// Object records: the data generator's tables of objects to write, {class, item path, {{"Key",
// "value"}, ...}}, and the writer that turns one record into its object file through the engine.
#pragma once

#include <string>
#include <vector>

class CObject;
class CClassInfo;

struct CRecipeObject;

// One key of a record: the value as the object file would hold it after "=" (further lines of
// a multi-line value follow a "\n"), or nested objects for a key that holds objects (an object
// property, a pointer-to-object property, an array of objects).
struct COverride {
    // Defined below CRecipeObject: the vector member needs the whole type (clang insists).
    COverride(const char* key, const char* text);
    COverride(const char* key, const std::string& text);
    COverride(const char* key, CRecipeObject object);
    COverride(const char* key, std::vector<CRecipeObject> objects);

    std::string m_Key;
    std::string m_Text;
    std::vector<CRecipeObject> m_Objects;
    bool m_HoldsObjects = false;
};

// A nested object: its class and the keys that differ from the class's defaults.
struct CRecipeObject {
    std::string m_Class;
    std::vector<COverride> m_Overrides;
};

inline COverride::COverride(const char* key, const char* text) : m_Key(key), m_Text(text) {}
inline COverride::COverride(const char* key, const std::string& text) : m_Key(key), m_Text(text) {}

inline CRecipeObject Nested(const char* className, std::vector<COverride> overrides = {})
{
    return CRecipeObject{className, std::move(overrides)};
}

// One object file: the class, the file's path below the data folder, the overrides of the
// class's defaults in the order they are applied.
struct CObjectRecord {
    std::string m_Class;
    std::string m_Path;
    std::vector<COverride> m_Overrides;
};

// The file of a style sheet that level designers place: in the folder of the background "Common",
// so that the level editor's palette offers it with every background (RecordsBricks.cpp).
std::string DesignerStyleSheetPath(const std::string& name);

// Whether every class a record names (its own and its nested objects') is registered; the
// first missing class name in *missing.
bool RecordClassesAreRegistered(const CObjectRecord& record, std::string* missing);

// Makes the record's object: the class created by name and reset to its defaults, then each
// override handed to the property's own text parser on a stream whose lookups do not end the
// process. Null with the reason in *error (naming the key) when a class or key is unknown or
// a value fails to parse or a lookup fails. The caller deletes the object.
CObject* BuildRecordObject(const CObjectRecord& record, std::string* error);

// Builds the object and writes its file with the engine's text writer (the data path is the
// output folder). False with the reason, naming the file and the key, in *error.
bool WriteObjectRecord(const CObjectRecord& record, std::string* error);
