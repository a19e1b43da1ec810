// INI settings: read and write one value at a time by file, section and key, and
// CConfigFile, which bundles a file, a section and a location (the global ConfigFile).
#pragma once

#include <cstdint>

#include "runtime/JString.h"

// Where an INI file lives: 1 = the game resources folder; every other value = the user
// data folder.
enum EINILocationType : int {
    eINILocationUserData = 0,
    eINILocationGameResources = 1,
};

// ---- Reading (a missing file or key leaves the caller's default) ----

// True when the key was found in the section; value then holds the value text.
bool ReadValueStringFromIniFile(const char* file, const char* section, const char* key,
                                EINILocationType location, CJString& value);
// When found, copies at most size - 1 characters into buffer and terminates it; otherwise
// the buffer is left as it was, so it supplies the default. Returns whether it was found.
bool ReadINIString(const char* file, const char* section, const char* key, char* buffer,
                   int size, EINILocationType location = eINILocationUserData);
// The value as a decimal integer (an empty value gives 0), or def when the key is missing.
int ReadINIInt(const char* file, const char* section, const char* key, int def,
               EINILocationType location = eINILocationUserData);
// The value as a float, or def when the key is missing.
float ReadINIFloat(const char* file, const char* section, const char* key, float def,
                   EINILocationType location = eINILocationUserData);
// ReadINIInt with def as 1 or 0; non-zero means true.
bool ReadINIBool(const char* file, const char* section, const char* key, bool def,
                 EINILocationType location = eINILocationUserData);

// ---- Change counter ----

// A number that changes whenever a value may have changed through this module: every write
// below, a CConfigFile pointed at another file, and a base folder moved (the file layer calls
// NoteINIFilesMayHaveChanged). Readers that cache a value re-read it when the number differs;
// a file edited behind the program's back is seen after the next such change.
uint32_t GetINIChangeCount();
void NoteINIFilesMayHaveChanged();

// ---- Writing (the whole file is rewritten; false when it could not be written or when
// the section, key or value would break the file's lines) ----

bool WriteValueStringToIniFile(const char* file, const char* section, const char* key,
                               EINILocationType location, const CJString& value);
bool WriteINIString(const char* file, const char* section, const char* key, const char* value,
                    EINILocationType location = eINILocationUserData);
// Writes "%d".
bool WriteINIInt(const char* file, const char* section, const char* key, int value,
                 EINILocationType location = eINILocationUserData);
// Writes "%f" (six decimals).
bool WriteINIFloat(const char* file, const char* section, const char* key, float value,
                   EINILocationType location = eINILocationUserData);
// Writes 1 or 0.
bool WriteINIBool(const char* file, const char* section, const char* key, bool value,
                  EINILocationType location = eINILocationUserData);

// One INI file, section and location; the free functions above do the work.
class CConfigFile {
public:
    enum { kNameSize = 256 };

    // "./Config.INI", section "Options", user data folder.
    CConfigFile();
    CConfigFile(const char* fileName, const char* section,
                EINILocationType location = eINILocationUserData);

    void SetFileName(const char* name);
    const char* GetFileName() const { return m_FileName; }
    const char* GetSection() const { return m_Section; }
    EINILocationType GetLocation() const { return m_Location; }

    // value holds the default on entry and keeps it when the key is missing. 16-bit text
    // travels through the file in its hex form; values are limited to 255 characters.
    void GetString(const char* section, const char* key, CJString* value) const;
    void GetString(const char* key, CJString* value) const;
    bool WriteString(const char* section, const char* key, const CJString& value) const;
    bool WriteString(const char* key, const CJString& value) const;

    // The INI functions on this object's file, section and location.
    int ReadInt(const char* key, int def) const;
    float ReadFloat(const char* key, float def) const;
    bool ReadBool(const char* key, bool def) const;
    // Whether the key is there (with any value, an empty one too).
    bool HasKey(const char* key) const;
    // The key's value when it is a whole number in the form WriteInt gives one (white space, a
    // sign, digits): true and *value set; false (*value untouched) when the key is missing or
    // holds anything else. Code that writes a setting back leaves a value that is no number as
    // it stands in the file.
    bool ReadIntIfNumber(const char* key, int* value) const;
    // The same for a number as WriteFloat or a person writes one ("0.75", "1e-1", "nan").
    bool ReadFloatIfNumber(const char* key, float* value) const;
    bool WriteInt(const char* key, int value) const;
    bool WriteFloat(const char* key, float value) const;
    bool WriteBool(const char* key, bool value) const;

private:
    char m_FileName[kNameSize];
    char m_Section[kNameSize];
    EINILocationType m_Location;
};

// The game's main settings; the game base points it at its own file at start-up.
extern CConfigFile ConfigFile;
