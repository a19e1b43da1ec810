#include "runtime/Config.h"

#include <unistd.h>

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <limits>
#include <locale.h>
#include <string>
#include <string_view>

#include "runtime/File.h"
#include "runtime/FileTools.h"
#include "runtime/HostFileReplacer.h"
#include "runtime/SaveFailures.h"
#include "runtime/Hal.h"

CConfigFile ConfigFile;

namespace {

// INI files come from outside the game: a settings file larger than this is not read (and
// not rewritten, so nothing in it is lost).
constexpr int64_t kMaxIniFileSize = 4 * 1024 * 1024;

unsigned int ReadFlags(EINILocationType location)
{
    if (location == eINILocationGameResources)
        return FILE_READ | FILE_IN_MEMORY | FILE_BASE_GAME;
    return FILE_READ | FILE_IN_MEMORY | FILE_BASE_USER;
}

unsigned int WriteFlags(EINILocationType location)
{
    if (location == eINILocationGameResources)
        return FILE_CREATE | FILE_WRITE | FILE_BASE_GAME;
    return FILE_CREATE | FILE_WRITE | FILE_BASE_USER;
}

enum class ELoad { Missing, Loaded, Refused };

// The whole file as bytes. The size is checked before anything is read into memory.
ELoad LoadIniText(const char* file, EINILocationType location, std::string& text)
{
    if (!file || !*file)
        return ELoad::Missing;
    CFile f;
    if (!f.Open(file, ReadFlags(location) & ~FILE_IN_MEMORY))
        return ELoad::Missing;
    int64_t length = f.GetLength();
    if (length < 0 || length > kMaxIniFileSize)
        return ELoad::Refused;
    text.resize(static_cast<size_t>(length));
    size_t got = length ? f.Read(text.data(), text.size()) : 0;
    text.resize(got);
    return ELoad::Loaded;
}

// Calls fn(line) for each line; a line ends at CR LF, LF or CR.
template <class Fn>
void ForEachLine(std::string_view text, Fn&& fn)
{
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            fn(text.substr(pos));
            return;
        }
        fn(text.substr(pos, end - pos));
        pos = end + 1;
        if (text[end] == '\r' && pos < text.size() && text[pos] == '\n')
            ++pos;
    }
}

// A header line starts with "[" and holds a "]" later; the name lies between them.
bool ParseHeader(std::string_view line, std::string_view& name)
{
    if (line.empty() || line[0] != '[')
        return false;
    size_t close = line.find(']', 1);
    if (close == std::string_view::npos)
        return false;
    name = line.substr(1, close - 1);
    return true;
}

// A value line of key: the text before its first "=" is exactly key.
bool MatchKey(std::string_view line, std::string_view key, std::string_view* value)
{
    size_t eq = line.find('=');
    if (eq == std::string_view::npos || line.substr(0, eq) != key)
        return false;
    if (value) {
        std::string_view v = line.substr(eq + 1);
        while (!v.empty() && (v.back() == '\t' || v.back() == ' ' || v.back() == '\r' || v.back() == '\n'))
            v.remove_suffix(1);
        *value = v;
    }
    return true;
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// What can be written without changing the meaning of other lines of the file: no line
// breaks anywhere; no "]" in a section name (it would end the name early); no "=" in a key
// (it would split elsewhere when read back) and no key that starts with "[" (it could read
// as a header).
bool IsWritable(std::string_view section, std::string_view key, std::string_view value)
{
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value))
        return false;
    if (section.find(']') != std::string_view::npos)
        return false;
    if (key.find('=') != std::string_view::npos || (!key.empty() && key[0] == '['))
        return false;
    return true;
}

// atoi rules without the locale: leading white space, a sign, then digits. Out-of-range
// values are clamped instead of overflowing.
int ParseInt(const char* s)
{
    while (*s == ' ' || (*s >= '\t' && *s <= '\r'))
        ++s;
    bool negative = false;
    if (*s == '+' || *s == '-')
        negative = *s++ == '-';
    long long v = 0;
    while (*s >= '0' && *s <= '9') {
        v = v * 10 + (*s++ - '0');
        if (v > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
            break;
    }
    if (negative)
        v = -v;
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// atof rules in the "C" locale, whatever the process's locale is; *end (when asked for) is where
// the number stopped.
float ParseFloat(const char* s, const char** end = nullptr)
{
    static locale_t s_CLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    char* stop = const_cast<char*>(s);
    const float value = s_CLocale ? static_cast<float>(strtod_l(s, &stop, s_CLocale)) : 0.0f;
    if (end)
        *end = stop;
    return value;
}

bool WriteTextReplacing(const char* file, EINILocationType location, const std::string& text);

// Whether the text is a whole number in the form the writers give one: white space, a sign,
// digits (the reader has taken off the white space after it).
bool IsWholeNumberText(const char* s)
{
    while (*s == ' ' || (*s >= '\t' && *s <= '\r'))
        ++s;
    if (*s == '+' || *s == '-')
        ++s;
    const char* digits = s;
    while (*s >= '0' && *s <= '9')
        ++s;
    return s != digits && *s == '\0';
}

}  // namespace

// ---- Reading ----

bool ReadValueStringFromIniFile(const char* file, const char* section, const char* key,
                                EINILocationType location, CJString& value)
{
    if (!section || !key)
        return false;
    std::string text;
    if (LoadIniText(file, location, text) != ELoad::Loaded)
        return false;
    std::string_view wantSection(section), wantKey(key);
    std::string_view current;  // lines before the first header belong to the empty name
    bool found = false;
    ForEachLine(text, [&](std::string_view line) {
        if (found)
            return;
        std::string_view name;
        if (ParseHeader(line, name)) {
            current = name;
            return;
        }
        std::string_view v;
        if (current == wantSection && MatchKey(line, wantKey, &v)) {
            value.Set(v.data(), static_cast<uint32_t>(v.size()));
            if (v.empty())
                value.Empty();
            found = true;
        }
    });
    return found;
}

bool ReadINIString(const char* file, const char* section, const char* key, char* buffer, int size,
                   EINILocationType location)
{
    CJString value;
    if (!ReadValueStringFromIniFile(file, section, key, location, value))
        return false;
    if (!buffer || size <= 0)
        return true;
    // The value of an 8-bit file is 8-bit text.
    size_t n = value.GetLen();
    if (n > static_cast<size_t>(size) - 1)
        n = static_cast<size_t>(size) - 1;
    if (n)
        std::memcpy(buffer, value.GetCharPtr(), n);
    buffer[n] = 0;
    return true;
}

int ReadINIInt(const char* file, const char* section, const char* key, int def, EINILocationType location)
{
    CJString value;
    if (!ReadValueStringFromIniFile(file, section, key, location, value))
        return def;
    return ParseInt(value.GetCharPtr());
}

float ReadINIFloat(const char* file, const char* section, const char* key, float def,
                   EINILocationType location)
{
    CJString value;
    if (!ReadValueStringFromIniFile(file, section, key, location, value))
        return def;
    return ParseFloat(value.GetCharPtr());
}

bool ReadINIBool(const char* file, const char* section, const char* key, bool def, EINILocationType location)
{
    return ReadINIInt(file, section, key, def ? 1 : 0, location) != 0;
}

// ---- Writing ----

namespace {

// Writes the text beside the file and renames it over the file, so that a failed write
// leaves the old settings whole.
bool WriteTextReplacing(const char* file, EINILocationType location, const std::string& text)
{
    unsigned int flags = WriteFlags(location);
    CJString target;
    CFile::MakeBasePathName(&target, file, flags);
    if (target.IsEmpty())
        return false;
    target.ReplaceChar('\\', '/');
    std::string path(target.GetCharPtr(), target.GetLen());
    // Names match without regard to case: replace the file that is there, in its real case.
    std::string probe = path;
    if (findFileCase(probe.data())) {
        path = probe.c_str();
    } else {
        size_t slash = path.rfind('/');
        std::string folder = path.substr(0, slash);
        if (!folder.empty() && findFileCase(folder.data()))
            path = std::string(folder.c_str()) + path.substr(slash);
    }
    int error = 0;
    const bool written = CHostFileReplacer::ReplaceWith(path.c_str(), text.data(), text.size(), true, &error);
    NoteSaveOutcome(path.c_str(), written, error);
    return written;
}

}  // namespace

namespace {
std::atomic<uint32_t> s_INIChangeCount{0};
}  // namespace

uint32_t GetINIChangeCount() { return s_INIChangeCount.load(std::memory_order_relaxed); }

void NoteINIFilesMayHaveChanged() { s_INIChangeCount.fetch_add(1, std::memory_order_relaxed); }

bool WriteValueStringToIniFile(const char* file, const char* section, const char* key,
                               EINILocationType location, const CJString& value)
{
    // Counted before the attempt: a write that fails half way may still have changed the file.
    NoteINIFilesMayHaveChanged();
    if (!file || !*file || !section || !key)
        return false;
    // The file is 8-bit text: 16-bit values are stored in their hex form.
    CJString stored = value.IsUnicode() ? value.EncodeUnicodeAsHex() : value;
    std::string_view wantSection(section), wantKey(key);
    std::string_view v(stored.GetCharPtr(), stored.GetLen());
    if (!IsWritable(wantSection, wantKey, v))
        return false;

    std::string keyLine;
    keyLine.append(wantKey).append("=").append(v);

    std::string text;
    ELoad load = LoadIniText(file, location, text);
    if (load == ELoad::Refused) {
        // Nothing in the file is lost, but the value is not stored either: say so.
        CJString message;
        message.Format("The INI file \"%s\" is larger than %lld bytes: the write of \"%s\" in [%s] was refused.", file,
                       static_cast<long long>(kMaxIniFileSize), key, section);
        HalOutputDebugString(message.GetCharPtr());
        return false;
    }
    std::string out;
    if (load == ELoad::Missing) {
        out.append("[").append(wantSection).append("]\r\n").append(keyLine).append("\r\n");
        return WriteTextReplacing(file, location, out);
    }

    out.reserve(text.size() + keyLine.size() + wantSection.size() + 16);
    std::string_view current;
    bool replaced = false;
    size_t insertAt = std::string::npos;
    ForEachLine(text, [&](std::string_view line) {
        if (replaced) {
            out.append(line).append("\r\n");
            return;
        }
        std::string_view name;
        if (ParseHeader(line, name)) {
            current = name;
            out.append(line).append("\r\n");
            if (insertAt == std::string::npos && current == wantSection)
                insertAt = out.size();
            return;
        }
        if (current == wantSection && MatchKey(line, wantKey, nullptr)) {
            out.append(keyLine).append("\r\n");
            replaced = true;
            return;
        }
        out.append(line).append("\r\n");
    });
    if (!replaced) {
        if (insertAt != std::string::npos)
            out.insert(insertAt, keyLine + "\r\n");
        else
            out.append("\r\n[").append(wantSection).append("]\r\n").append(keyLine).append("\r\n");
    }
    // A file that holds these very bytes already is left alone: the game writes its settings as
    // it starts, mostly the values they have, and each replacement waits for the disk.
    if (out == text)
        return true;
    return WriteTextReplacing(file, location, out);
}

bool WriteINIString(const char* file, const char* section, const char* key, const char* value,
                    EINILocationType location)
{
    return WriteValueStringToIniFile(file, section, key, location, CJString(value));
}

bool WriteINIInt(const char* file, const char* section, const char* key, int value, EINILocationType location)
{
    char text[16];
    std::to_chars_result r = std::to_chars(text, text + sizeof(text) - 1, value);
    *r.ptr = 0;
    return WriteINIString(file, section, key, text, location);
}

bool WriteINIFloat(const char* file, const char* section, const char* key, float value,
                   EINILocationType location)
{
    // "%f" of the value, with "." whatever the locale.
    char text[400];
    std::to_chars_result r =
        std::to_chars(text, text + sizeof(text) - 1, static_cast<double>(value), std::chars_format::fixed, 6);
    *r.ptr = 0;
    return WriteINIString(file, section, key, text, location);
}

bool WriteINIBool(const char* file, const char* section, const char* key, bool value, EINILocationType location)
{
    return WriteINIInt(file, section, key, value ? 1 : 0, location);
}

// ---- CConfigFile ----

namespace {
void CopyName(char* dst, const char* src)
{
    std::snprintf(dst, CConfigFile::kNameSize, "%s", src ? src : "");
}
}  // namespace

CConfigFile::CConfigFile() : m_Location(eINILocationUserData)
{
    CopyName(m_FileName, GetDefaultConfigFilename());
    CopyName(m_Section, "Options");
}

CConfigFile::CConfigFile(const char* fileName, const char* section, EINILocationType location)
    : m_Location(location)
{
    CopyName(m_FileName, fileName);
    CopyName(m_Section, section);
}

void CConfigFile::SetFileName(const char* name)
{
    CopyName(m_FileName, name);
    NoteINIFilesMayHaveChanged();
}

void CConfigFile::GetString(const char* section, const char* key, CJString* value) const
{
    if (!value)
        return;
    CJString stored;
    if (!ReadValueStringFromIniFile(m_FileName, section, key, m_Location, stored))
        return;  // the default stays as it was, 16-bit or not
    if (stored.GetLen() > kNameSize - 1)
        stored = stored.Mid(0, kNameSize - 1);
    stored.DecodeHexUnicode();
    *value = stored;
}

void CConfigFile::GetString(const char* key, CJString* value) const { GetString(m_Section, key, value); }

bool CConfigFile::WriteString(const char* section, const char* key, const CJString& value) const
{
    return WriteValueStringToIniFile(m_FileName, section, key, m_Location, value);
}

bool CConfigFile::WriteString(const char* key, const CJString& value) const
{
    return WriteString(m_Section, key, value);
}

bool CConfigFile::HasKey(const char* key) const
{
    CJString value;
    return ReadValueStringFromIniFile(m_FileName, m_Section, key, m_Location, value);
}

bool CConfigFile::ReadIntIfNumber(const char* key, int* value) const
{
    CJString text;
    if (!ReadValueStringFromIniFile(m_FileName, m_Section, key, m_Location, text) ||
        !IsWholeNumberText(text.GetCharPtr()))
        return false;
    *value = ParseInt(text.GetCharPtr());
    return true;
}

bool CConfigFile::ReadFloatIfNumber(const char* key, float* value) const
{
    CJString text;
    if (!ReadValueStringFromIniFile(m_FileName, m_Section, key, m_Location, text))
        return false;
    const char* end = nullptr;
    const float number = ParseFloat(text.GetCharPtr(), &end);
    while (*end == ' ' || (*end >= '\t' && *end <= '\r'))
        ++end;
    if (end == text.GetCharPtr() || *end != '\0')
        return false;
    *value = number;
    return true;
}

int CConfigFile::ReadInt(const char* key, int def) const
{
    return ReadINIInt(m_FileName, m_Section, key, def, m_Location);
}

float CConfigFile::ReadFloat(const char* key, float def) const
{
    return ReadINIFloat(m_FileName, m_Section, key, def, m_Location);
}

bool CConfigFile::ReadBool(const char* key, bool def) const
{
    return ReadINIBool(m_FileName, m_Section, key, def, m_Location);
}

bool CConfigFile::WriteInt(const char* key, int value) const
{
    return WriteINIInt(m_FileName, m_Section, key, value, m_Location);
}

bool CConfigFile::WriteFloat(const char* key, float value) const
{
    return WriteINIFloat(m_FileName, m_Section, key, value, m_Location);
}

bool CConfigFile::WriteBool(const char* key, bool value) const
{
    return WriteINIBool(m_FileName, m_Section, key, value, m_Location);
}
