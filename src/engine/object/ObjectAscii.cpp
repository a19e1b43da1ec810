// The text form of objects: the writer, the tolerant reader, keys that are no property, named
// files, flat memory blocks and XML.
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "object/ClassInfoList.h"
#include "runtime/FileTools.h"
#include "runtime/HostFileReplacer.h"
#include "runtime/SaveFailures.h"
#include "runtime/MemFile.h"
#include "object/Object.h"
#include "object/ObjectStream.h"
#include "runtime/Performance.h"
#include "object/ReferencePatcher.h"
#include "runtime/VirtualArray.h"
#include "runtime/ZLibCompressor.h"

namespace {

// Time spent in ReadAsciiNoReset is measured here, through one monitor shared by objects of all
// classes.
CPerformanceMonitor s_ReadAsciiMonitor("Object_ReadAsciiNoReset");

// Exit sits in the destructor because ReadAsciiNoReset returns from many places, and each must
// close the Enter made here. Copying is deleted, since a copy would call Exit a second time
// without its own Enter.
class CMonitorScope {
public:
    explicit CMonitorScope(CPerformanceMonitor& monitor) : m_Monitor(monitor) { m_Monitor.Enter(); }
    ~CMonitorScope() { m_Monitor.Exit(); }
    CMonitorScope(const CMonitorScope&) = delete;
    CMonitorScope& operator=(const CMonitorScope&) = delete;

private:
    CPerformanceMonitor& m_Monitor;
};

const char kObjectIDKey[] = "Object ID";
const char kListLocationKey[] = "Referenced Object List Location";
// The body loop of ReadAsciiNoReset skips lines that begin with these ten dashes. The length 10 is
// repeated in that comparison, so the two must change together.
const char kSeparator[] = "----------";

// Restores LastPropertyFileOpened on every way out of a load.
class CLastFileScope {
public:
    // The old path is saved before the new one is set. A load started inside another therefore
    // gives the outer file's path back when it ends, and messages that quote
    // LastPropertyFileOpened name the right file again.
    explicit CLastFileScope(const CJString& path) : m_Saved(LastPropertyFileOpened) { LastPropertyFileOpened = path; }
    ~CLastFileScope() { LastPropertyFileOpened = m_Saved; }
    CLastFileScope(const CLastFileScope&) = delete;
    CLastFileScope& operator=(const CLastFileScope&) = delete;

private:
    CJString m_Saved;
};

// One line of the body, taken apart: the text from its first non-white character, and, when
// it holds '=', the key before and the value after the first '=' (neither trimmed further).
// Keys and values are handed on as 8-bit text; a 16-bit value keeps its characters in the
// "UNICODE-HEX<" form that string values decode.
struct CBodyLine {
    CJString m_Text;  // from the first non-white character
    // Tells a line such as "Name=", whose value is empty, from a line with no '=' at all; m_Value
    // is empty in both cases.
    bool m_HasEquals = false;
    CJString m_Key;
    CJString m_Value;

    uint16_t First() const { return m_Text.GetCharacter(0); }
    bool Is(const char* exact) const { return m_Text.Compare(exact) == 0; }
};

// Returns false only when the stream yields no further line. The line "  Size = 1=2" gives the
// text "Size = 1=2", the key "Size " and the value " 1=2": only the first '=' splits, and the
// blanks around it stay.
bool ReadBodyLine(CObjectStream* stream, CBodyLine& out)
{
    CJString line;
    if (!stream->ReadLineSkippingBlankLines(&line))
        return false;
    const uint32_t first = line.FindFirstNonWhiteSpace();
    out.m_Text = line.Mid(first);
    const int32_t equals = out.m_Text.FindCharacter('=', 0, true);
    out.m_HasEquals = equals >= 0;
    if (out.m_HasEquals) {
        out.m_Key = out.m_Text.Mid(0, uint32_t(equals));
        out.m_Value = out.m_Text.Mid(uint32_t(equals) + 1);
        if (out.m_Key.IsUnicode())
            out.m_Key.ConvertToASCII();
        if (out.m_Value.IsUnicode())
            out.m_Value = out.m_Value.EncodeUnicodeAsHex();
    } else {
        // Callers reuse one CBodyLine for many lines, so the key and value of an earlier line must
        // not survive into a line without '='.
        out.m_Key.Empty();
        out.m_Value.Empty();
    }
    return true;
}

// A class name as written on its own line, without surrounding white space.
CJString ClassNameOfLine(const CJString& line)
{
    CJString name(line);
    name.LTrim();
    name.RTrim();
    if (name.IsUnicode())
        name.ConvertToASCII();
    return name;
}

// The stream's load failure followed by the file it was read from and the line the reader had
// read last, so a fatal message about damaged data names where the damage is.
CJString FailureNamingTheFile(CObjectStream& stream, const CJString& path)
{
    CJString message = stream.GetLoadFailureMessage();
    CObjectStream::AppendWhere(&message, path, stream.GetLoadFailureLine());
    return message;
}

// Writes the bytes of a memory stream to the named file through a temporary file in the same
// folder that then replaces the file, so a crash never leaves half a file behind. Names inside
// mounted archives are written through the file layer.
bool WriteFileContents(const char* path, unsigned int flags, CFile* contents)
{
    // With a master archive in use and no base folder chosen in the flags, the name goes through
    // the file layer. Compressed and append writes go there too, because the replacer below only
    // puts a whole new file, byte for byte, in place of the old one.
    const bool archiveSearched = CFile::IsUsingAMasterArchiveFile() && !(flags & FILE_BASE_MASK);
    if (archiveSearched || CFileBuf::IsFileBufFileName(path) || CFile::IsFileInAnArchive(path, flags) ||
        (flags & (FILE_COMPRESSED | FILE_APPEND))) {
        CFile target;
        if (!target.Open(path, flags | FILE_CREATE | FILE_WRITE))
            return false;
        const bool copied = contents->CopyTo(&target);
        // CloseAndCheck comes first in the condition so that the file is closed, and its result
        // checked, even when the copy has already failed.
        return target.CloseAndCheck() && copied;
    }
    // A name that came out of loaded data is refused here, before any folder is made, attribute
    // changed or file replaced.
    if ((flags & FILE_NAME_FROM_DATA) && !CFile::IsSafeRelativeName(path))
        return false;

    std::string turned(path);
    for (char& c : turned)
        if (c == '\\')
            c = '/';
    CJString resolved;
    CFile::MakeBasePathName(&resolved, turned.c_str(), flags);
    std::string target(resolved.GetCharPtr());
    findFileCase(target.data());
    if (flags & FILE_MAKE_FOLDERS) {
        // For "/a/b.txt" the last slash is at 2 and the folder "/a" is made. For "/b.txt" it is at
        // 0, which is the root, so nothing is created. The case lookup is then repeated from the
        // resolved name, because the first one ran before the new folders existed.
        const size_t slash = target.find_last_of('/');
        if (slash != std::string::npos && slash > 0) {
            CreateDirectoryRecursive(target.substr(0, slash).c_str());
            std::string again(resolved.GetCharPtr());
            findFileCase(again.data());
            target = again;
        }
    }
    if ((flags & FILE_CLEAR_READ_ONLY) && DoesFileHaveReadOnlyAttribute(target.c_str()))
        SetFileReadOnlyAttribute(target.c_str(), false);

    CHostFileReplacer replacer;
    // The stream has just been written or compared, so its position is not at the start. Without
    // the rewind the copy would miss whatever lies before that position.
    bool ok = replacer.Begin(target.c_str()) && contents->SeekAbsolute(0);
    unsigned char chunk[65536];
    while (ok) {
        const size_t got = contents->Read(chunk, sizeof(chunk));
        if (got == 0)
            break;
        ok = replacer.Write(chunk, got);
    }
    // Commit is reached only if every chunk was written, so a failed write does not replace the
    // old file. The outcome is noted for failure as well as success.
    ok = ok && replacer.Commit();
    NoteSaveOutcome(target.c_str(), ok, replacer.GetError());
    return ok;
}

}  // namespace

// ---- Writing ----

void CObject::WriteAscii(CObjectStream* stream, bool writeClassLine)
{
    PreWriteCleanUp();
    // The setting belongs to the stream, so switching it on here also affects objects written into
    // the same stream by this object's properties. The saved value is put back at the end, so the
    // objects that follow are not affected.
    const bool savedSuppress = stream->GetSuppressDefaults();
    if (GetSupressDefaultValuesInASCIIFiles())
        stream->SetSuppressDefaults(true);

    CClassInfo* record = GetClassInfo();
    if (writeClassLine) {
        stream->WriteLine(record->GetClassName());
        stream->WriteLine("{");
        stream->Indent();
    }
    // The list location placeholder is written ahead of the object's ID. The reader relies on
    // this: it accepts "Object ID" only while no key other than the list location has been read.
    // An ID of 26 is written as "Object ID=0x0000001A".
    if (stream->GetAreReferencesEnabled()) {
        CReferencePatcher* patcher = stream->GetReferencePatcher();
        patcher->WriteReferencedObjectListPlaceHolderAscii();
        const uint32_t id = patcher->RecordAnObject(this);
        CJString line;
        line.Format("%s=0x%08X", kObjectIDKey, id);
        stream->WriteLine(line);
    }
    const CInstanceData* instance = AsInstanceData(this);
    // A property left out at its default is not lost, because ReadAscii resets the object to its
    // defaults before it reads. A caller that uses ReadAsciiNoReset directly gets no such reset,
    // and an omitted key then leaves the old value in place. A property can also ask for the
    // omission itself, whatever the stream's setting.
    const bool skipDefaults = stream->GetAreReferencesEnabled() || stream->GetSuppressDefaults();
    for (uint32_t i = 0; i < record->GetPropertyCount(); ++i) {
        const CProperty* property = record->GetProperty(i);
        if (!property->BelongsInTextOf(stream) || property->GetNameJ().IsEmpty())
            continue;
        if (!property->GetHasAValueThatShouldBeWrittenToAscii(instance))
            continue;
        if ((skipDefaults || property->GetOmmitFromAsciiFileIfDefaultValue()) && property->GetHasDefaultValue(instance))
            continue;
        property->WriteAsciiNameEquals(instance, stream);
        property->WriteAscii(instance, stream);
    }
    WriteCustomPropertiesAscii(stream);
    if (writeClassLine) {
        stream->Exdent();
        stream->WriteLine("}");
    }
    stream->SetSuppressDefaults(savedSuppress);
}

// ---- Reading ----

bool CObject::ReadAscii(CObjectStream* stream)
{
    // The order matters: clean-up and defaults come first, then the text overrides them, then
    // PostReadCleanUp sees the finished values. After a failed read PostReadCleanUp is not run and
    // the object keeps whatever was read so far; the functions here that created the object delete
    // it in that case.
    PreReadCleanUp();
    ResetToDefault();
    if (!ReadAsciiNoReset(stream, false))
        return false;
    if (stream->GetAreReferencesEnabled()) {
        PostReadCleanUp(nullptr);
    } else {
        // PostReadCleanUp gets null when references are on and a non-null holder when they are
        // off. The holder wraps a null pointer, so there is no object to be had from it, and it
        // lives only for the length of the call.
        CClassThatCanNotBeConstructedOrDerivedFrom* empty = nullptr;
        CTypedCObjectPointer<CClassThatCanNotBeConstructedOrDerivedFrom> holder(&empty);
        PostReadCleanUp(&holder);
    }
    return true;
}

// With partial false this reads an optional class line and one braced block. With partial true the
// object's keys stand directly in the enclosing object's body, without braces, and reading ends
// successfully at the enclosing '}', at a key this class does not know, or when the first property
// comes round again. In each of these cases the stream is put back so that the enclosing reader
// gets that line.
bool CObject::ReadAsciiNoReset(CObjectStream* stream, bool partial)
{
    CallNotifyReadObjectCallback();
    CMonitorScope monitor(s_ReadAsciiMonitor);
    // The scope counts this read as one level of nesting on the stream for as long as the function
    // runs. If the level is not granted, the read fails before any line is consumed.
    CNestedReadScope nesting(stream);
    if (!nesting.Entered())
        return false;

    CClassInfo* record = GetClassInfo();
    CInstanceData* instance = AsInstanceData(this);
    CBodyLine line;

    if (!partial) {
        if (!ReadBodyLine(stream, line))
            return false;
        // The block may start without a class line, because NewAndLoad and NewFromAsciiFile have
        // already consumed it to choose the class. When the line is there, a base class name is
        // accepted too, so a block written for a base can be read into a derived object.
        if (!line.Is("{")) {
            // A class line: it must name this object's class or one it derives from.
            CClassInfo* named = GetClassInfoList()->Find(ClassNameOfLine(line.m_Text).GetCharPtr(), nullptr);
            if (!named || !IsA(named))
                return false;
            if (!ReadBodyLine(stream, line) || !line.Is("{"))
                return false;
        }
    }

    bool readOtherKey = false;  // a key other than the reference-list location was read
    const CProperty* firstInline = nullptr;
    bool closed = false;
    for (;;) {
        // Taken before the line is read, so that seeking here hands the whole line back. It is
        // also the mark that the progress check at the end of the pass compares against.
        const int64_t remembered = stream->GetPosition();
        if (!ReadBodyLine(stream, line))
            break;
        if (line.m_Text.IsEmpty() || line.m_Text.ComparePartial(kSeparator, 10) == 0)
            continue;
        const uint16_t first = line.First();
        if (first == '}') {
            if (partial) {
                stream->SeekAbsolute(remembered);
                return true;
            }
            // A line that starts with '}' but holds more text still ends the loop, yet leaves
            // closed false, so the read is reported as corrupt.
            closed = line.Is("}");
            break;
        }
        // A block belongs to the key above it and must be consumed by whoever handles that key.
        // Meeting its '{' here means that handler left it in the stream, and going on would take
        // the block's keys for this object's own.
        if (first == '{') {
            CJString message;
            message.Format("Found unexpected '{' while parsing class \"%s\" in file \"%s\".  ReadCustomProperties was "
                           "likely overridden without calling through to the base class for unhandled properties.",
                           record->GetClassName(), LastPropertyFileOpened.GetCharPtr());
            stream->FailOrFatal("Fatal Error", message);
            return false;
        }
        if (!line.m_HasEquals)
            continue;

        const char* key = line.m_Key.GetCharPtr();
        const char* value = line.m_Value.GetCharPtr();
        const bool isListLocation = line.m_Key.CompareNoCase(kListLocationKey) == 0;
        // Only an "Object ID" that comes before other keys is the reference ID; a later one is
        // looked up like any other key. Recording the address of this object under its ID lets the
        // patcher connect references to it.
        if (!readOtherKey && line.m_Key.CompareNoCase(kObjectIDKey) == 0) {
            readOtherKey = true;
            stream->GetReferencePatcher()->RecordNewAddress(ParseCNotationInteger(value), this);
            if (stream->GetLoadHasFailed())
                return false;
            continue;
        }
        if (!isListLocation)
            readOtherKey = true;

        // An exact property name wins; only then is a property sought that has a sub-property of
        // this name.
        const CProperty* property = record->FindProperty(key);
        if (!property)
            property = record->FindPropertyContainingASubPropertyNamed(key);
        if (partial && property) {
            // Inline elements have no braces, so a repeated first property marks the boundary.
            // With the keys X, Y, X, Y the second X is handed back and starts the next element. A
            // key that matches no property does not set the mark.
            if (!firstInline) {
                firstInline = property;
            } else if (property == firstInline) {
                // The next element of an inline sequence begins here.
                stream->SeekAbsolute(remembered);
                return true;
            }
        }

        if (property) {
            // The start of the key's line is passed along so that a property whose value is read
            // inline can go back and take this line as its first one.
            property->SetValueFromAsciiWithName(instance, key, value, stream, (unsigned long)remembered);
        } else {
            CJString shortKey(line.m_Key);
            bool handled = false;
            // A key may be qualified by a class name. In "CBase::Speed" the "::" is at 5, so the
            // text from 7 on, "Speed", is looked up. If that is no property either, the shortened
            // name is what the branches below work with.
            const int32_t colons = shortKey.FindString("::");
            if (colons >= 0) {
                shortKey = shortKey.Mid(uint32_t(colons) + 2);
                if (const CProperty* qualified = record->FindProperty(shortKey.GetCharPtr())) {
                    qualified->SetValueFromAscii(instance, value, stream);
                    handled = true;
                }
            }
            if (handled) {
                // done
            } else if (shortKey.CompareNoCase(kListLocationKey) == 0) {
                stream->GetReferencePatcher()->ReadReferencedObjectListAscii(value);
            } else if (partial) {
                // A key of the enclosing object.
                stream->SeekAbsolute(remembered);
                return true;
            } else {
                ReadCustomPropertyAscii(shortKey.GetCharPtr(), value, stream);
            }
        }
        // Property setters return nothing, so a failure inside a value, however deep, shows only
        // in the stream's flag.
        if (stream->GetLoadHasFailed())
            return false;
        // A value handed back to this same line (an inline read that took none of it) would be
        // read again forever: a pass must leave the stream past the line it started on.
        if (stream->GetPosition() <= remembered) {
            CJString message;
            message.Format("The value of \"%s\" in \"%s\" could not be read.", key, record->GetClassName());
            stream->SetLoadHasFailed(message);
            return false;
        }
    }

    // Reached when the stream ended before the closing brace, or when that line held more than the
    // brace.
    if (!closed) {
        CJString message("Corrupt file missing closing '}' in ");
        message += record->GetClassName();
        stream->SetLoadHasFailed(message);
        return false;
    }
    return true;
}

// The name of a deleted property is not offered to the dynamic properties, so its old value is
// dropped instead of coming back as a dynamic one. An override that does not handle a key should
// call this version, which also removes a block that follows the key; otherwise the body loop
// stops at its '{'.
void CObject::ReadCustomPropertyAscii(const char* name, const char* value, CObjectStream* stream)
{
    if (!GetClassInfo()->IsNameOfDeletedProperty(name) && ReadDynamicPropertyAscii(name, value, stream))
        return;
    SkipUnknownKeyBlock(stream);
}

// Expects the stream to stand just after the key's line. It looks ahead for a block and, if there
// is none, seeks back: after "Old=1" the next line "Size=2" is read, found not to open a block,
// and left for the body loop.
void CObject::SkipUnknownKeyBlock(CObjectStream* stream)
{
    if (!stream)
        return;
    const int64_t remembered = stream->GetPosition();
    CBodyLine line;
    if (!ReadBodyLine(stream, line)) {
        stream->SeekAbsolute(remembered);
        return;
    }
    // A class line is recognised by a leading 'C' and the absence of '='. If no '{' follows it,
    // the seek returns to before the class line, not merely before the line after it.
    if (line.First() == 'C' && !line.m_HasEquals) {
        // A class line: the block follows it.
        if (!ReadBodyLine(stream, line)) {
            stream->SeekAbsolute(remembered);
            return;
        }
    }
    if (line.First() != '{') {
        stream->SeekAbsolute(remembered);
        return;
    }
    // Counting braces needs no recursion, so any depth of nesting is skipped safely.
    uint64_t depth = 1;
    // The opening brace is already counted. The lines "A=1", "{", "}", "}" take depth through 1,
    // 2, 1, 0. Only a brace that begins a line counts, so one inside a value does not disturb the
    // balance. If the stream ends first, the loop stops and the body loop then reports the missing
    // brace.
    while (depth > 0 && ReadBodyLine(stream, line)) {
        if (line.First() == '{')
            ++depth;
        else if (line.First() == '}')
            --depth;
    }
}

// ---- Named files ----

bool CObject::ReadAscii(const char* path, unsigned long openFlags, bool dataIsFromOutside)
{
    CObjectStream stream;
    if (!stream.Open(path, unsigned(openFlags) | FILE_READ, CObjectStream::eReferencesOff)) {
        // A file that cannot be opened still leaves the object at its defaults, not with the
        // values it had before the call.
        ResetToDefault();
        return false;
    }
    stream.SetDataIsFromOutside(dataIsFromOutside);
    bool ok;
    {
        CLastFileScope last{CJString(path)};
        ok = ReadAscii(&stream);
    }
    stream.Close();
    return ok;
}

bool CObject::WritePackedAscii(CFile* packed, int level)
{
    CObjectStream text;
    text.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE, CObjectStream::eReferencesOff);
    if (!GetIndentAsciiFiles())
        text.DisableIndenting();
    WriteAscii(&text, true);
    // The flush must come before the length and data are taken from the memory buffer, or text
    // still held by the stream would be missing.
    if (!text.Flush())
        return false;
    auto* written = static_cast<CMemFileBuf*>(text.GetFileBuf());
    const int64_t length = written->GetLength();
    // Besides respecting the compressor's limit, this keeps the length within what the 32-bit size
    // passed below can hold.
    if (length < 0 || length > int64_t(CZLibCompressor::kMaxUnpackedSize))
        return false;
    return CZLibCompressor::CompressAndWrite(packed, written->GetData(), uint32_t(length), level);
}

bool CObject::WriteAscii(const char* path, unsigned long openFlags)
{
    const unsigned int flags = unsigned(openFlags | GetAdditionalWriteAsciiFileFlags());
    // Fails early, before the object is turned into text. With FILE_MAKE_FOLDERS the test is
    // skipped, since the folder may not exist yet.
    if (!(flags & FILE_MAKE_FOLDERS) && !CFile::IsWritable(path, flags))
        return false;
    const bool references = GetShouldEnableReferencesWhenSaving();
    const CObjectStream::CReferenceOption option =
        references ? CObjectStream::eReferencesOn : CObjectStream::eReferencesOff;

    if (flags & FILE_COMPRESSED) {
        // The compressed form has no room for a referenced-object list written afterwards.
        if (references)
            return false;
        // Packed in memory, then written whole the way the plain text is: a failed or interrupted
        // write never leaves half a block in place of the old file.
        CFile packed;
        packed.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE);
        if (!WritePackedAscii(&packed, 6))
            return false;
        // The bytes are already packed, so the flag is removed: otherwise they would be compressed
        // a second time, and the write would bypass the temporary file.
        return WriteFileContents(path, flags & ~FILE_COMPRESSED, &packed);
    }

    CObjectStream memory;
    memory.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE, option);
    if (!GetIndentAsciiFiles())
        memory.DisableIndenting();
    WriteAscii(&memory, true);
    if (!memory.Flush() && references)
        return false;
    if (!references) {
        // A file that already holds this text is not written again (its time stays too).
        CFile existing;
        // Only the flags that decide where the file is looked up are kept, so the comparison opens
        // the same file without creating anything.
        const unsigned int readFlags =
            (flags & (FILE_BASE_MASK | FILE_ARCHIVES_ONLY | FILE_NAME_FROM_DATA)) | FILE_READ | FILE_NOT_LOGGED;
        const bool identical = existing.Open(path, readFlags) && memory.FilesContentsAreIdentical(&existing);
        existing.Close();
        if (identical)
            return true;
    }
    return WriteFileContents(path, flags, &memory);
}

// The class line is consumed here to create the object, and ReadAscii then starts at the '{'. A
// file that cannot be opened or holds no line gives null without setting error. The caller owns
// the returned object.
CObject* CObject::NewAndLoad(CJString* path, unsigned long openFlags, bool resave, CObject** loaded, bool references,
                             bool fatalIfClassMissing, CJString* error, bool dataIsFromOutside)
{
    if (!path)
        return nullptr;
    CObjectStream stream;
    if (!stream.Open(path->GetCharPtr(), unsigned(openFlags) | FILE_IN_MEMORY | FILE_READ,
                     references ? CObjectStream::eReferencesOn : CObjectStream::eReferencesOff))
        return nullptr;
    stream.SetDataIsFromOutside(dataIsFromOutside);
    if (!fatalIfClassMissing)
        stream.SetClassLookupsNotFatal(true);
    CLastFileScope last(*path);

    CJString line;
    if (!stream.ReadLineSkippingBlankLines(&line))
        return nullptr;
    const CJString className = ClassNameOfLine(line);
    // For data from outside an unknown class is never fatal here, even if the caller asked for
    // that; it ends in the null return below.
    CObject* object = GetClassInfoList()->New(className.GetCharPtr(), nullptr, 0xFFFFFFFFu,
                                              fatalIfClassMissing && !dataIsFromOutside);
    if (!object) {
        stream.SetLoadHasFailed(CJString("Corrupt file (no class name)"));
        if (error)
            *error = FailureNamingTheFile(stream, *path);
        return nullptr;
    }
    // Set before the read so that code running during the load can already reach the object. On
    // failure the object is deleted, and the pointer is set back to null so that it does not
    // dangle.
    if (loaded)
        *loaded = object;
    const bool ok = object->ReadAscii(&stream);
    if (!ok || stream.GetLoadHasFailed()) {
        // The general message is used only when the reader recorded no more precise one, for
        // example when the opening brace is missing.
        if (!stream.GetLoadHasFailed()) {
            CJString message("Corrupt file reading ");
            message += className;
            stream.SetLoadHasFailed(message);
        }
        if (error)
            *error = FailureNamingTheFile(stream, *path);
        stream.Close();
        delete object;
        if (loaded)
            *loaded = nullptr;
        return nullptr;
    }
    stream.Close();
    // Written back to the file it came from: the same base folder as the read.
    if (resave)
        object->WriteAscii(path->GetCharPtr(), openFlags & (FILE_BASE_MASK | FILE_NAME_FROM_DATA));
    return object;
}

// Works like the path version but reads from a buffer and gives no file name in the error. When
// streamOwnsBuffer is false the caller keeps the buffer, on failure too.
CObject* CObject::NewAndLoad(CFileBuf* buffer, unsigned long openFlags, CObject** loaded, bool references,
                             bool streamOwnsBuffer, bool fatalIfClassMissing, CJString* error, bool dataIsFromOutside)
{
    if (!buffer)
        return nullptr;
    CObjectStream stream;
    stream.Open(buffer, unsigned(openFlags) | FILE_READ,
                references ? CObjectStream::eReferencesOn : CObjectStream::eReferencesOff);
    stream.SetDataIsFromOutside(dataIsFromOutside);
    if (!fatalIfClassMissing)
        stream.SetClassLookupsNotFatal(true);

    CObject* object = nullptr;
    bool ok = false;
    CJString line;
    if (stream.ReadLineSkippingBlankLines(&line)) {
        const CJString className = ClassNameOfLine(line);
        object = GetClassInfoList()->New(className.GetCharPtr(), nullptr, 0xFFFFFFFFu,
                                         fatalIfClassMissing && !dataIsFromOutside);
        if (object) {
            if (loaded)
                *loaded = object;
            ok = object->ReadAscii(&stream) && !stream.GetLoadHasFailed();
            if (!ok && !stream.GetLoadHasFailed()) {
                CJString message("Corrupt file reading ");
                message += className;
                stream.SetLoadHasFailed(message);
            }
        } else {
            CJString message("Tried to use an unknown class ");
            message += className;
            stream.SetLoadHasFailed(CJString(), message);
        }
    }
    stream.Flush();
    // Detaching must come before Close, which would otherwise dispose of a buffer that still
    // belongs to the caller.
    if (!streamOwnsBuffer)
        stream.DetachFileBuf();
    stream.Close();
    if (!ok) {
        delete object;
        if (loaded)
            *loaded = nullptr;
        if (error)
            *error = stream.GetLoadFailureMessage();
        return nullptr;
    }
    return object;
}

// Reads one object from the current position and leaves the stream after its closing brace. An
// unknown class also marks the stream as failed, which stops the reads around this one; whether it
// is fatal is the stream's setting, not a parameter.
CObject* CObject::NewFromAsciiFile(CObjectStream* stream)
{
    CJString line;
    if (!stream->ReadLineSkippingBlankLines(&line))
        return nullptr;
    const CJString className = ClassNameOfLine(line);
    CObject* object = GetClassInfoList()->New(className.GetCharPtr(), nullptr, 0xFFFFFFFFu,
                                              !stream->GetClassLookupsNotFatal());
    if (!object) {
        CJString message("Tried to use an unknown class ");
        message += className;
        stream->SetLoadHasFailed(CJString(), message);
        return nullptr;
    }
    if (object->ReadAscii(stream) && !stream->GetLoadHasFailed())
        return object;
    delete object;
    return nullptr;
}

// ---- Flat memory blocks (the clipboard) ----

CObject* CObject::NewFromFlatMemoryBlock(const unsigned char* data, unsigned long size)
{
    // The buffer takes a 32-bit size, so a larger block is refused instead of being cut short by
    // the cast.
    if (!data || size > 0xFFFFFFFFul)
        return nullptr;
    CMemFileBuf* buffer = new CMemFileBuf();
    buffer->OpenReadOnly(data, uint32_t(size));
    CObjectStream stream;
    stream.Open(buffer, FILE_READ, CObjectStream::eReferencesOn);
    // An unknown class in the block gives a null result instead of ending the program.
    stream.SetClassLookupsNotFatal(true);
    stream.SetDataIsFromOutside(true);
    CObject* object = NewFromAsciiFile(&stream);
    stream.Close();
    return object;
}

// The whole object is built and thrown away to learn its class, so a block with a known class line
// but a damaged body also gives null.
CClassInfo* CObject::GetClassInfoFromFlatMemoryBlock(const unsigned char* data, unsigned long size)
{
    CObject* object = NewFromFlatMemoryBlock(data, size);
    if (!object)
        return nullptr;
    CClassInfo* record = object->GetClassInfo();
    delete object;
    return record;
}

unsigned char* CObject::WriteToFlatMemoryBlock(unsigned long* size)
{
    CObjectStream stream;
    stream.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE,
                GetShouldEnableReferencesWhenSaving() ? CObjectStream::eReferencesOn : CObjectStream::eReferencesOff);
    WriteAscii(&stream, true);
    stream.Flush();
    // The length has to be asked for while the stream still has its buffer. The buffer then gives
    // up its memory, which passes to the caller, and only the emptied buffer object is deleted.
    const int64_t length = stream.GetLength();
    CFileBuf* buffer = stream.DetachFileBuf();
    unsigned char* data = buffer ? buffer->DetachBuffer() : nullptr;
    delete buffer;
    if (size)
        *size = data ? (unsigned long)length : 0;
    return data;
}

// ---- XML ----

void CObject::WriteXML(CObjectStream* stream)
{
    CClassInfo* record = GetClassInfo();
    const CJString tag = CProperty::GetLegalXmlName(CJString(record->GetClassName()));
    CJString opening("<");
    opening += tag;
    opening += ">";
    CJString closing("</");
    closing += tag;
    closing += ">";
    stream->WriteLine(opening);
    stream->Indent();
    const CInstanceData* instance = AsInstanceData(this);
    for (uint32_t i = 0; i < record->GetPropertyCount(); ++i) {
        const CProperty* property = record->GetProperty(i);
        // Unlike the text form, this does not test for default values, so a property at its
        // default is written as well.
        if (property->GetNameJ().IsEmpty() || !property->GetHasAValueThatShouldBeWrittenToAscii(instance))
            continue;
        property->WriteXML(instance, stream);
    }
    WriteCustomPropertiesXML(stream);
    stream->Exdent();
    stream->WriteLine(closing);
}
