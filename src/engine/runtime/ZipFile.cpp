/*
 * Reads zip archives of stored entries, streams single entries, rewrites an existing entry and
 * appends new ones. CZipArchive loads the central directory at open or at first query into
 * m_Entries, kept in file order, and builds two name indexes over it. CZipFileBuf streams use the
 * archive's shared file handle or one of their own, and register with the archive so that closing
 * it can detach them. A rewritten entry goes to the end of the file, and the directory follows
 * once no stream uses the shared handle. CFileAppendedToZipArchiveFileBuf works on the file
 * directly, without a CZipArchive, and writes the directory in Close.
 */
#include "runtime/ZipFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include <zlib.h>

#include "runtime/Fatal.h"
#include "runtime/FileTools.h"
#include "runtime/Hal.h"

namespace {

// A stream with its own handle on the archive file instead of the shared one.
constexpr unsigned int kSeparateHandleFlag = 0x10;
// Added whenever the archive file itself is opened; the file layer gives it no meaning.
constexpr unsigned int kArchiveFileFlag = 0x400;

// The fixed parts of the three record kinds. A local header is followed by the name and extra
// field, a central record by the name, extra field and comment, so the distance to the next record
// has to be computed from the lengths stored inside.
constexpr size_t kLocalHeaderSize = 30;
constexpr size_t kCentralRecordSize = 46;
constexpr size_t kEndRecordSize = 22;
// Upper bound of the buffer CrcOfRange uses, so checking a large entry does not load it whole.
constexpr size_t kCrcChunkSize = 65536;
// Offsets in the format are 32-bit: nothing the engine writes may reach past this.
constexpr int64_t kMaxArchiveSize = 0xFFFFFFFFll;

// Replaces the system time for the dates written into archives; null means the system time.
CZipClock s_ZipClock = nullptr;

// Zip fields are little-endian and unaligned, so values are put together byte by byte instead of
// being read through a wider pointer.
uint16_t Get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Get32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}
void Put16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

// Both signatures mark the same 22-byte layout. A directory rewrite keeps whichever one was read,
// while a finished append writes the engine's own.
bool IsEndSignature(uint32_t signature)
{
    return signature == ZIP_END_SIGNATURE || signature == ZIP_ENGINE_END_SIGNATURE;
}

// Folds ASCII letters only; bytes from 0x80 up stay as they are. The lookup by folded name and the
// sorted index both build on this function, so a change here keeps them in agreement, which a
// change in only one of them would not.
int FoldCase(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }

// Byte by byte with ASCII case folding.
int CompareNoCase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        int ca = FoldCase(static_cast<unsigned char>(*a));
        int cb = FoldCase(static_cast<unsigned char>(*b));
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}

// Does not stop at a zero byte: both sides must have n readable bytes.
bool EqualNoCaseN(const char* a, const char* b, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (FoldCase(static_cast<unsigned char>(a[i])) != FoldCase(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

bool StartsWithNoCase(const std::string& text, const std::string& start)
{
    return text.size() >= start.size() && EqualNoCaseN(text.data(), start.data(), start.size());
}

bool EndsWithNoCase(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && EqualNoCaseN(text.data() + text.size() - end.size(), end.data(), end.size());
}

// A name that stays inside the folder the archive is mounted at: not empty, no zero byte,
// not rooted, no drive, no ".." folder.
bool IsSafeEntryName(const char* name, size_t length)
{
    if (length == 0) return false;
    if (std::memchr(name, 0, length)) return false;
    if (name[0] == '/' || name[0] == '\\') return false;
    if (length >= 2 && name[1] == ':') return false;
    size_t start = 0;
    // Runs one step past the last character so that the final part of the name is checked too. For
    // "a/.." the separator at 1 sets start to 2, and at i = 4 the part is two characters long and
    // equals "..", so the name is refused; "a..b" passes because its only part is four long.
    for (size_t i = 0; i <= length; ++i) {
        if (i == length || name[i] == '/' || name[i] == '\\') {
            if (i - start == 2 && name[start] == '.' && name[start + 1] == '.') return false;
            start = i + 1;
        }
    }
    return true;
}

// The folder part of a name, separator kept ("" for a bare name).
std::string FolderOfName(const char* name)
{
    // Either separator may end the folder, whichever comes last: "Frames/a\b.txt" gives
    // "Frames/a\".
    const char* slash = std::strrchr(name, '/');
    const char* back = std::strrchr(name, '\\');
    if (back && (!slash || back > slash)) slash = back;
    return slash ? std::string(name, static_cast<size_t>(slash - name + 1)) : std::string();
}

// A folder path for comparing with entry names: ends with "/" unless empty.
std::string AsFolderPath(const char* path)
{
    // Null counts as the empty path, which stays empty and so matches from the top; "Frames"
    // becomes "Frames/", which keeps it from matching "Frames2/x.txt".
    std::string folder = path ? path : "";
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

time_t ZipNow() { return s_ZipClock ? s_ZipClock() : std::time(nullptr); }

void DebugMessage(const std::string& text) { HalOutputDebugString(text.c_str()); }

// A short read counts as failure. The file's position is left after the bytes read, so users of a
// shared handle must seek before their own access.
bool ReadAt(CFile* file, int64_t offset, void* data, size_t count)
{
    return file->SeekAbsolute(offset) && file->Read(data, count) == count;
}

// Zero bytes succeed without a call to the file, which covers entries that have neither extra
// field nor comment.
bool WriteAll(CFile* file, const void* data, size_t count) { return count == 0 || file->Write(data, count) == count; }

// The CRC-32 of count bytes from offset, read in chunks.
bool CrcOfRange(CFile* file, int64_t offset, int64_t count, uint32_t* crc)
{
    // The buffer is no larger than the range, 100 bytes for a 100-byte entry, and at least one
    // byte for an empty one. An empty range yields CRC 0, the complement of the initial register.
    std::vector<uint8_t> chunk(static_cast<size_t>(std::min<int64_t>(std::max<int64_t>(count, 1), kCrcChunkSize)));
    uint32_t value = InitCRC32();
    if (!file->SeekAbsolute(offset)) return false;
    while (count > 0) {
        size_t want = static_cast<size_t>(std::min<int64_t>(count, static_cast<int64_t>(chunk.size())));
        if (file->Read(chunk.data(), want) != want) return false;
        value = UpdateCRC32(value, chunk.data(), want);
        count -= static_cast<int64_t>(want);
    }
    *crc = FinishCRC32(value);
    return true;
}

// Fills the 30 fixed bytes only. The caller writes the name right after them and must pass lengths
// that match what it writes, since readers find the data by adding these lengths up.
void MakeLocalHeader(uint8_t* header, uint16_t versionNeeded, uint16_t flags, uint16_t method, uint16_t time,
                     uint16_t date, uint32_t crc, uint32_t compressedSize, uint32_t size, uint16_t nameLength,
                     uint16_t extraLength)
{
    Put32(header + 0, ZIP_LOCAL_HEADER_SIGNATURE);
    Put16(header + 4, versionNeeded);
    Put16(header + 6, flags);
    Put16(header + 8, method);
    Put16(header + 10, time);
    Put16(header + 12, date);
    Put32(header + 14, crc);
    Put32(header + 18, compressedSize);
    Put32(header + 22, size);
    Put16(header + 26, nameLength);
    Put16(header + 28, extraLength);
}

}  // namespace

// ---- CRC-32 ----

uint32_t InitCRC32() { return 0xFFFFFFFFu; }

// Can be called repeatedly for consecutive pieces. The initial register 0xFFFFFFFF complements to
// 0, which is the value zlib starts from, and the result is complemented back so that the next
// call can undo it again.
uint32_t UpdateCRC32(uint32_t crc, const void* bytes, size_t count)
{
    // zlib keeps the register complemented between calls; ours is the raw register.
    uLong value = ~crc & 0xFFFFFFFFu;
    const Bytef* p = static_cast<const Bytef*>(bytes);
    while (count > 0) {
        // zlib takes the length as uInt, which can be narrower than size_t, so longer input goes
        // through in steps of at most 1 GiB.
        uInt step = static_cast<uInt>(std::min<size_t>(count, 0x40000000u));
        value = crc32(value, p, step);
        p += step;
        count -= step;
    }
    return ~static_cast<uint32_t>(value);
}

uint32_t FinishCRC32(uint32_t crc) { return ~crc; }

// ---- DOS dates ----

void GetDosDateAndTimeFromTime(time_t when, uint16_t* date, uint16_t* time)
{
    struct tm local {};
    // tm_year counts from 1900 and the DOS format starts at 1980, so anything earlier, or a time
    // that cannot be converted, becomes the first day the format can hold, at midnight.
    if (!localtime_r(&when, &local) || local.tm_year < 80) {
        *date = (1 << 5) | 1;
        *time = 0;
        return;
    }
    // The year has seven bits, at most 127 past 1980, that is 2107 or tm_year 207. Later times are
    // held at the format's last moment, where seconds are stored halved: 29 stands for 58. By the
    // same packing 13:45:30 becomes 13 << 11 | 45 << 5 | 15 = 28079, and an odd second is rounded
    // down.
    if (local.tm_year > 207) {
        *date = static_cast<uint16_t>((127 << 9) | (12 << 5) | 31);
        *time = static_cast<uint16_t>((23 << 11) | (59 << 5) | 29);
        return;
    }
    *date = static_cast<uint16_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    *time = static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
}

// Returns the previous clock so that the caller can put it back.
CZipClock SetZipClock(CZipClock clock)
{
    CZipClock old = s_ZipClock;
    s_ZipClock = clock;
    return old;
}

// ---- Comparators ----

int CompareFileEntryPysicalPosition(const CFileEntry* a, const CFileEntry* b)
{
    // Compared rather than subtracted: the offsets are unsigned 32-bit values whose difference
    // need not fit an int.
    if (a->m_LocalHeaderOffset == b->m_LocalHeaderOffset) return 0;
    return a->m_LocalHeaderOffset < b->m_LocalHeaderOffset ? -1 : 1;
}

// The order of m_NameIndex. The binary search in GetCorrectFileEntry compares in the same way and
// depends on it.
int CompareFileEntryNameIndirect(const CFileEntry* a, const CFileEntry* b)
{
    return CompareNoCase(a->m_Name.c_str(), b->m_Name.c_str());
}

// ---- CZipArchive ----

CZipArchive::CZipArchive()
    : m_HasBeenRead(false), m_DirectoryChanged(false), m_KeepFileOpen(false), m_IsReading(false),
      m_FileIsWritable(false), m_ReadFailed(false), m_OpenFileCount(0), m_OpenFlags(0),
      m_EndSignature(ZIP_END_SIGNATURE), m_DirectoryOffset(0), m_WriteOption(ReadOnly), m_DataSource(ShippedData)
{
}

// Can write to disk, since closing finishes rewrites that are still in progress.
CZipArchive::~CZipArchive() { CloseArchive(); }

// Closes whatever was open first. With delayRead it returns true without touching the file, so a
// missing or damaged archive shows up only at the first query; otherwise the directory is read now
// and the result tells whether that worked.
bool CZipArchive::OpenArchive(const char* path, CWriteOption writeOption, const char* mountPath, bool delayRead,
                              unsigned int flags, CDataSource source)
{
    CloseArchive();
    if (!path || !*path) return false;
    m_WriteOption = writeOption;
    m_OpenFlags = flags;
    m_DataSource = source;
    m_Path = path;
    // A null mount path or one beginning with "/" mounts at the top with an empty prefix; "Data"
    // becomes "Data/", which is put in front of each entry name.
    m_MountPrefix = (mountPath && mountPath[0] != '/') ? AsFolderPath(mountPath) : std::string();
    // m_KeepFileOpen is still false here from CloseArchive, so an archive read late holds its file
    // open only while it is read or a stream needs it.
    if (delayRead) return true;
    m_KeepFileOpen = true;
    // An archive that cannot be read now stays empty rather than failing again at first use.
    if (ReadCentralDirector()) return true;
    m_ReadFailed = true;
    return false;
}

void CZipArchive::CloseArchive()
{
    // Streams still open lose their entry rather than point at freed records. A rewrite in
    // progress is finished first: its entry may have been moved, and a directory left
    // unwritten would no longer describe the file.
    std::vector<CZipFileBuf*> streams;
    // The list is emptied before the streams are told, and DetachFromArchive does not call back
    // into the archive, so nothing changes the list during the loop.
    streams.swap(m_OpenStreams);
    for (CZipFileBuf* stream : streams) stream->DetachFromArchive();
    // Has to come after the streams have stored their final sizes and CRC in their entries, and
    // before the file and m_Entries go, because the directory is written from both.
    if (m_DirectoryChanged) CommitChangesAndDisableWrites();
    m_pFile.reset();
    m_FileIsWritable = false;
    m_Entries.clear();
    m_NameIndex.clear();
    m_FoldedNames.clear();
    m_Path.clear();
    m_MountPrefix.clear();
    m_HasBeenRead = false;
    m_ReadFailed = false;
    m_DirectoryChanged = false;
    m_KeepFileOpen = false;
    m_OpenFileCount = 0;
    m_DirectoryOffset = 0;
    m_EndSignature = ZIP_END_SIGNATURE;
}

// Replaces the shared handle. Afterwards m_pFile is either null or open, and m_FileIsWritable
// tells whether it was opened for writing; the two must change together, since the write paths
// test both.
bool CZipArchive::OpenSharedFile(unsigned int extraFlags)
{
    m_pFile = std::make_unique<CFile>();
    m_FileIsWritable = false;
    if (!m_pFile->Open(m_Path.c_str(), m_OpenFlags | extraFlags)) {
        m_pFile.reset();
        return false;
    }
    m_FileIsWritable = (extraFlags & FILE_WRITE) != 0;
    return true;
}

// The gate in front of the queries: reads the directory on first use and remembers a failure, so a
// damaged archive is tried and reported once. A query that arrives while the directory is being
// read is answered with false instead of starting a second read.
bool CZipArchive::CheckArchiveHasBeenRead()
{
    if (m_HasBeenRead) return true;
    if (m_ReadFailed || m_IsReading || m_Path.empty()) return false;
    if (ReadCentralDirector()) return true;
    m_ReadFailed = true;
    // Shipped data that cannot be read is a fatal error; an archive from another source is only
    // logged and then behaves as if it held nothing.
    if (m_DataSource == ShippedData) {
        char message[1200];
        std::snprintf(message, sizeof(message), "There is something wrong with %s.  It may be an empty or damaged archive.",
                      m_Path.c_str());
        FatalSystemMessage("FATAL ERROR IN ZIP", message);
    }
    DebugMessage("Zip archive " + m_Path + " is empty or damaged; nothing in it is used.");
    return false;
}

// Drops everything a partial read may have left. The indexes hold plain pointers into m_Entries,
// so the three containers have to be emptied together.
void CZipArchive::FailRead(const char* why)
{
    DebugMessage("Zip archive " + m_Path + ": " + why);
    m_Entries.clear();
    m_NameIndex.clear();
    m_FoldedNames.clear();
    m_pFile.reset();
    m_FileIsWritable = false;
}

// Finds the directory in one of two ways. If the last 22 bytes are an end record with a usable
// offset, the directory is read from there; otherwise the local headers are walked from the start
// of the file until the first directory record. Either way ParseDirectory then builds the entries
// and Sort the indexes. A failure goes through FailRead and leaves the archive empty.
bool CZipArchive::ReadCentralDirector()
{
    // Clears m_IsReading on each of the many return paths.
    struct CReadingGuard {
        bool& m_Flag;
        explicit CReadingGuard(bool& flag) : m_Flag(flag) { m_Flag = true; }
        ~CReadingGuard() { m_Flag = false; }
    } guard(m_IsReading);

    m_Entries.clear();
    m_NameIndex.clear();
    m_FoldedNames.clear();
    m_HasBeenRead = false;
    // An existing read handle is reused; one open for writing is replaced by a read-only one.
    if (!m_pFile || m_FileIsWritable) {
        if (!OpenSharedFile(FILE_READ | FILE_NOT_LOGGED | kArchiveFileFlag)) {
            FailRead("cannot be opened");
            return false;
        }
    }
    CFile* file = m_pFile.get();
    int64_t fileLength = file->GetLength();
    if (fileLength < static_cast<int64_t>(kEndRecordSize)) {
        FailRead("too short for an end record");
        return false;
    }

    // The end record is the last 22 bytes unless the archive carries a comment.
    uint8_t end[kEndRecordSize];
    uint32_t count = 0;
    int64_t directoryOffset = -1;
    if (!ReadAt(file, fileLength - static_cast<int64_t>(kEndRecordSize), end, sizeof(end))) {
        FailRead("cannot read the end record");
        return false;
    }
    if (IsEndSignature(Get32(end))) {
        m_EndSignature = Get32(end);
        count = Get16(end + 10);
        // An offset of all ones means the offset is not given here, so directoryOffset stays -1
        // and the walk over the local headers is taken.
        if (Get32(end + 16) != 0xFFFFFFFFu) directoryOffset = Get32(end + 16);
    }

    std::vector<uint8_t> directory;
    if (directoryOffset >= 0) {
        if (directoryOffset > fileLength - static_cast<int64_t>(kEndRecordSize)) {
            FailRead("the directory offset lies past the end record");
            return false;
        }
        // Every record takes at least 46 bytes of the space before the end record.
        int64_t room = fileLength - static_cast<int64_t>(kEndRecordSize) - directoryOffset;
        // Checked before memory is reserved for count entries. With a 1000-byte file and a
        // directory at 900 the room is 1000 - 22 - 900 = 78 bytes: one record fits, and a count of
        // 2 would need 92 and is refused.
        if (static_cast<int64_t>(count) * static_cast<int64_t>(kCentralRecordSize) > room) {
            FailRead("more records than the directory can hold");
            return false;
        }
        // The buffer runs to the end of the file and so includes the end record, whose signature
        // can end the parsing.
        directory.resize(static_cast<size_t>(fileLength - directoryOffset));
        if (!ReadAt(file, directoryOffset, directory.data(), directory.size())) {
            FailRead("cannot read the directory");
            return false;
        }
    } else {
        // Walk the local headers from the start of the file to the first directory record.
        int64_t position = 0;
        // Each step skips header, name, extra field and data. A header at 0 with an 8-byte name,
        // no extra field and 100 bytes of data puts the next one at 138. The signature is read by
        // itself first, because it decides whether another entry or the directory follows.
        for (;;) {
            uint8_t header[kLocalHeaderSize];
            if (position + 4 > fileLength || !ReadAt(file, position, header, 4)) {
                FailRead("the entries run past the end of the file");
                return false;
            }
            uint32_t signature = Get32(header);
            if (signature == ZIP_CENTRAL_RECORD_SIGNATURE) break;
            if (signature != ZIP_LOCAL_HEADER_SIGNATURE ||
                position + static_cast<int64_t>(kLocalHeaderSize) > fileLength ||
                !ReadAt(file, position, header, kLocalHeaderSize)) {
                FailRead("not a zip archive");
                return false;
            }
            position += static_cast<int64_t>(kLocalHeaderSize) + Get16(header + 26) + Get16(header + 28) +
                        static_cast<int64_t>(Get32(header + 18));
        }
        directoryOffset = position;
        directory.resize(static_cast<size_t>(fileLength - directoryOffset));
        if (!ReadAt(file, directoryOffset, directory.data(), directory.size())) {
            FailRead("cannot read the directory");
            return false;
        }
        // Count the records up to the end record.
        size_t p = 0;
        // Whatever count the end record gave is dropped; on this path it comes from the records
        // themselves.
        count = 0;
        for (;;) {
            if (p + 4 > directory.size()) {
                FailRead("the directory has no end record");
                return false;
            }
            uint32_t signature = Get32(&directory[p]);
            if (IsEndSignature(signature)) {
                m_EndSignature = signature;
                break;
            }
            if (signature != ZIP_CENTRAL_RECORD_SIGNATURE || p + kCentralRecordSize > directory.size()) {
                FailRead("a damaged directory record");
                return false;
            }
            p += kCentralRecordSize + Get16(&directory[p + 28]) + Get16(&directory[p + 30]) +
                 Get16(&directory[p + 32]);
            ++count;
        }
    }
    // The walk adds up 64-bit positions and can get beyond 4 GiB in a large file, while
    // m_DirectoryOffset has 32 bits.
    if (directoryOffset > kMaxArchiveSize) {
        FailRead("the directory lies past what the format can address");
        return false;
    }
    m_DirectoryOffset = static_cast<uint32_t>(directoryOffset);
    if (!ParseDirectory(directory.data(), directory.size(), count, m_DirectoryOffset)) return false;

    m_HasBeenRead = true;
    Sort();
    // Keeps the handle if the archive was opened to stay open or a stream is using it.
    if (!m_KeepFileOpen && m_OpenFileCount == 0) {
        m_pFile.reset();
        m_FileIsWritable = false;
    }
    return true;
}

// Turns the raw records into entries, all or nothing: a bad record empties the archive through
// FailRead. The order is still that of the directory; Sort puts the entries in file order
// afterwards.
bool CZipArchive::ParseDirectory(const uint8_t* bytes, size_t size, uint32_t count, uint32_t directoryOffset)
{
    size_t p = 0;
    m_Entries.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        if (p + 4 > size) {
            FailRead("the directory is cut short");
            return false;
        }
        uint32_t signature = Get32(bytes + p);
        // An end record before count is reached ends the list without an error, with the entries
        // found so far.
        if (IsEndSignature(signature)) break;
        if (signature != ZIP_CENTRAL_RECORD_SIGNATURE || p + kCentralRecordSize > size) {
            FailRead("a damaged directory record");
            return false;
        }
        // r starts behind the signature, so offsets here are 4 less than in the record: the name
        // length at r + 24 is the same field as byte 28 in the counting loop above.
        const uint8_t* r = bytes + p + 4;
        auto entry = std::make_unique<CFileEntry>();
        entry->m_VersionMadeBy = Get16(r + 0);
        entry->m_VersionNeeded = Get16(r + 2);
        entry->m_Flags = Get16(r + 4);
        entry->m_Method = Get16(r + 6);
        entry->m_Time = Get16(r + 8);
        entry->m_Date = Get16(r + 10);
        entry->m_CRC32 = Get32(r + 12);
        entry->m_CompressedSize = Get32(r + 16);
        entry->m_UncompressedSize = Get32(r + 20);
        entry->m_NameLength = Get16(r + 24);
        entry->m_ExtraLength = Get16(r + 26);
        entry->m_CommentLength = Get16(r + 28);
        entry->m_DiskStart = Get16(r + 30);
        entry->m_InternalAttributes = Get16(r + 32);
        entry->m_ExternalAttributes = Get32(r + 34);
        entry->m_LocalHeaderOffset = Get32(r + 38);
        // Summed as size_t because three 16-bit lengths together can exceed 16 bits.
        size_t variable = static_cast<size_t>(entry->m_NameLength) + entry->m_ExtraLength + entry->m_CommentLength;
        if (p + kCentralRecordSize + variable > size) {
            FailRead("a directory record runs past the directory");
            return false;
        }
        const char* name = reinterpret_cast<const char*>(bytes + p + kCentralRecordSize);
        // Streams hand out the archive's bytes unchanged, so only method 0, stored, can be served.
        // One compressed entry rejects the whole archive, and in shipped data it is fatal.
        if (entry->m_Method != 0) {
            if (m_DataSource == ShippedData) {
                char message[1400];
                std::snprintf(message, sizeof(message),
                              "%s has been created using an unsupported type of compression.  All zip archives must be "
                              "created with compression set to none or a type of compression supported by the game "
                              "engine.",
                              m_Path.c_str());
                FatalSystemMessage("Compressed Zip File Found", message);
            }
            FailRead("holds a compressed entry; only stored entries can be read");
            return false;
        }
        // The header and the data must lie before the directory.
        if (static_cast<int64_t>(entry->m_LocalHeaderOffset) + static_cast<int64_t>(kLocalHeaderSize) +
                entry->m_NameLength + static_cast<int64_t>(entry->m_UncompressedSize) >
            static_cast<int64_t>(directoryOffset)) {
            FailRead("an entry lies past the start of the directory");
            return false;
        }
        // m_Name holds the mounted name, m_NameLength only the part inside the archive: with the
        // prefix "Data/" the entry "a.txt" is named "Data/a.txt" and has length 5. Writing back
        // relies on that difference.
        entry->m_Name = m_MountPrefix;
        entry->m_Name.append(name, entry->m_NameLength);
        // A hidden entry stays in m_Entries, because its bytes still take up room in the file and
        // a directory rewrite must list it. Sort leaves it out of the name indexes, so lookups and
        // listings do not see it.
        if (!IsSafeEntryName(name, entry->m_NameLength)) {
            entry->m_Hidden = 1;
            DebugMessage("Zip archive " + m_Path + ": entry skipped, its name leaves the archive's folder: " +
                         std::string(name, strnlen(name, entry->m_NameLength)));
        }
        const uint8_t* extra = bytes + p + kCentralRecordSize + entry->m_NameLength;
        // Extra field and comment share one buffer, extra field first; m_ExtraLength marks where
        // the comment begins.
        entry->m_ExtraAndComment.assign(extra, extra + entry->m_ExtraLength + entry->m_CommentLength);
        m_Entries.push_back(std::move(entry));
        p += kCentralRecordSize + variable;
    }
    return true;
}

// Puts m_Entries in file order, so that its last element is the entry nearest the directory, which
// rewriting and EndOfLastEntryData depend on, and rebuilds both name indexes. It must run again
// whenever offsets change.
void CZipArchive::Sort()
{
    std::stable_sort(m_Entries.begin(), m_Entries.end(),
                     [](const std::unique_ptr<CFileEntry>& a, const std::unique_ptr<CFileEntry>& b) {
                         return CompareFileEntryPysicalPosition(a.get(), b.get()) < 0;
                     });
    m_NameIndex.clear();
    m_FoldedNames.clear();
    for (const auto& entry : m_Entries)
        if (!entry->m_Hidden) m_NameIndex.push_back(entry.get());
    std::sort(m_NameIndex.begin(), m_NameIndex.end(),
              [](const CFileEntry* a, const CFileEntry* b) { return CompareFileEntryNameIndirect(a, b) < 0; });
    m_FoldedNames.reserve(m_NameIndex.size());
    for (CFileEntry* entry : m_NameIndex) {
        std::string folded = entry->m_Name;
        for (char& c : folded) c = static_cast<char>(FoldCase(static_cast<unsigned char>(c)));
        // Keeps the first of several names that differ only in case. That is also the one the
        // binary search over m_NameIndex finds, so both kinds of lookup return the same entry.
        m_FoldedNames.try_emplace(std::move(folded), entry);
    }
}

// Without position this is a plain lookup by folded name. With it, the sorted index is searched
// and position receives the first entry not ordered before name, even when nothing matches: for
// "Data/a.txt", "Data/b.txt", "Maps/c.map" and the name "Maps/" the result is null and position is
// 2, where that folder's entries begin.
CFileEntry* CZipArchive::GetCorrectFileEntry(const char* name, int* position)
{
    if (position) *position = 0;
    if (!name || !CheckArchiveHasBeenRead()) return nullptr;
    if (!position) {
        // A name alone is found by its folded form, without walking the sorted index.
        thread_local std::string t_Folded;
        t_Folded.assign(name);
        for (char& c : t_Folded) c = static_cast<char>(FoldCase(static_cast<unsigned char>(c)));
        auto found = m_FoldedNames.find(t_Folded);
        return found == m_FoldedNames.end() ? nullptr : found->second;
    }
    auto it = std::lower_bound(m_NameIndex.begin(), m_NameIndex.end(), name,
                               [](const CFileEntry* entry, const char* sought) {
                                   return CompareNoCase(entry->m_Name.c_str(), sought) < 0;
                               });
    if (position) *position = static_cast<int>(it - m_NameIndex.begin());
    if (it != m_NameIndex.end() && CompareNoCase((*it)->m_Name.c_str(), name) == 0) return *it;
    return nullptr;
}

// Compares the folder with the mount prefix over their common length. allowShorter serves listings
// that start above the mount point: for the prefix "Data/Maps/" the folder "Data/" matches on 5
// characters with it and fails without it. An empty prefix matches any folder.
bool CZipArchive::AvailablePathInfoMatches(const char* folderPath, size_t length, bool allowShorter) const
{
    size_t prefixLength = m_MountPrefix.size();
    if (!allowShorter && prefixLength > length) return false;
    size_t n = std::min(prefixLength, length);
    if (n == 0) return true;
    return folderPath && EqualNoCaseN(folderPath, m_MountPrefix.data(), n);
}

// Rejects names outside the mount folder before a lookup is made. The folder must reach at least
// as deep as the mount point.
bool CZipArchive::FolderOfNameMatches(const char* name) const
{
    std::string folder = FolderOfName(name);
    return AvailablePathInfoMatches(folder.c_str(), folder.size(), false);
}

// The flags are not looked at; the answer comes from the directory already in memory.
bool CZipArchive::IsFileInArchive(const char* name, unsigned int)
{
    if (!name || !CheckArchiveHasBeenRead() || !FolderOfNameMatches(name)) return false;
    return GetCorrectFileEntry(name) != nullptr;
}

bool CZipArchive::IsNewer(const char* name, const char* otherName)
{
    if (!name || !CheckArchiveHasBeenRead() || !FolderOfNameMatches(name)) return false;
    // The archive file itself is compared, under its own path and open flags; the date stored in
    // the entry plays no part.
    return CFile::IsNewer(m_Path.c_str(), m_OpenFlags, otherName, 0);
}

// The return value tells whether this archive holds the file; the answer goes to writable, which
// stays untouched when the result is false. An entry is writable only if the archive was opened as
// Writable and its file on disk can be written.
bool CZipArchive::IsWritable(const char* name, bool* writable)
{
    if (!name || !CheckArchiveHasBeenRead() || !FolderOfNameMatches(name)) return false;
    if (!GetCorrectFileEntry(name)) return false;
    bool answer = m_WriteOption == Writable && CFile::IsWritable(m_Path.c_str(), m_OpenFlags);
    if (writable) *writable = answer;
    return true;
}

// Goes through the sorted index once per requested extension and reports files or folders to the
// callback. The result is the number of extensions for which the look-in path matched the mount
// point, not the number of names reported.
int CZipArchive::EnumerateFiles(CEnumerateFilesCallback* callback, const CFileEnumInputs* inputs)
{
    if (!callback || !inputs || !CheckArchiveHasBeenRead()) return 0;
    const std::string lookIn = AsFolderPath(inputs->GetpLookInPath());
    const std::string folderPrefix = inputs->GetpFolderPrefix() ? inputs->GetpFolderPrefix() : "";
    const bool namesOnly = inputs->GetPathAndNameFlag() != CFileEnumInputs::PathRelativeToBase;
    const uint32_t recurse = inputs->GetRecurseFoldersFlag();
    const bool folders = inputs->GetFilesOrFolders() == CFileEnumInputs::ListFolders;

    int processed = 0;
    for (int e = 0; e < inputs->GetNumExtensions(); ++e) {
        const char* extension = inputs->GetpExtension(e);
        // "txt" becomes ".txt"; an empty extension stays empty, and since each name ends with the
        // empty string it lets all files through.
        std::string dotExtension = (extension && *extension) ? std::string(".") + extension : std::string();
        if (!AvailablePathInfoMatches(lookIn.c_str(), lookIn.size(), true)) continue;
        ++processed;

        int position = 0;
        // Only the position is wanted. Names under one folder lie next to each other in the sorted
        // index, so the loop can start here and stop at the first name outside the folder.
        GetCorrectFileEntry(lookIn.c_str(), &position);
        std::string lastCandidate;
        for (size_t i = static_cast<size_t>(position); i < m_NameIndex.size(); ++i) {
            CFileEntry* entry = m_NameIndex[i];
            const std::string& name = entry->m_Name;
            if (!StartsWithNoCase(name, lookIn)) break;
            const size_t restStart = lookIn.size();
            const size_t lastSlash = name.rfind('/');
            // For the look-in path "Data/" restStart is 5: "Data/x.txt" has its last slash at 4
            // and lies directly in the folder, "Data/Maps/x.txt" has it at 9 and lies below.
            const bool inSubFolder = lastSlash != std::string::npos && lastSlash >= restStart;

            if (!folders) {
                // A folder record ("Frames/") is not a file.
                if (name.size() == restStart || name.back() == '/') continue;
                if (!EndsWithNoCase(name, dotExtension)) continue;
                if (recurse == CFileEnumInputs::RecurseNone && inSubFolder) continue;
                if (recurse == CFileEnumInputs::RecurseSkipDashFolders && inSubFolder) {
                    // Looks at the first character of each folder between the look-in path and the
                    // file. "a/-b/x.txt" is skipped; "a/-x.txt" is kept, because the loop stops
                    // before the last slash and the file's own name does not count.
                    bool dashFolder = name[restStart] == '-';
                    for (size_t s = restStart; s < lastSlash && !dashFolder; ++s)
                        if (name[s] == '/' && name[s + 1] == '-') dashFolder = true;
                    if (dashFolder) continue;
                }
                const char* reported = namesOnly ? name.c_str() + (lastSlash == std::string::npos ? 0 : lastSlash + 1)
                                                 : name.c_str();
                // Remembers whether the callback accepted the file. FindEntryToOpen asks for this
                // mark when a file is opened with FILE_PRE_ENUMERATED, and a later listing that
                // reaches the entry overwrites it.
                entry->m_Listed = callback->ProcessFile(reported, entry->m_UncompressedSize,
                                                        GetFileTimeFromDosDateTime(entry->m_Date, entry->m_Time))
                                      ? 1
                                      : 0;
                continue;
            }

            // Folders below the look-in path, from the outermost.
            if (!inSubFolder) continue;
            // Each pass takes one folder of the name. For "a/b/x.txt" from the top, lastSlash is
            // 3: the first pass yields "a", the second starts at 2 and yields "b", reported as
            // "a/b" unless only names are wanted, and start = 4 ends the loop.
            size_t start = restStart;
            while (start <= lastSlash) {
                size_t slash = name.find('/', start);
                std::string folderName = name.substr(start, slash - start);
                if (!folderName.empty() && StartsWithNoCase(folderName, folderPrefix)) {
                    std::string candidate = namesOnly ? folderName : name.substr(0, slash);
                    // Neighbouring entries usually share their folder, so a candidate equal to the
                    // one just reported is not reported again: without recursion "a/x" and "a/y"
                    // give "a" once.
                    if (candidate.size() != lastCandidate.size() || CompareNoCase(candidate.c_str(), lastCandidate.c_str()) != 0) {
                        callback->ProcessFile(candidate.c_str(), 0, 0);
                        lastCandidate = candidate;
                    }
                }
                if (recurse == CFileEnumInputs::RecurseNone) break;
                // A folder beginning with "-" has been reported by now; what lies below it is not.
                if (recurse == CFileEnumInputs::RecurseSkipDashFolders && !folderName.empty() && folderName[0] == '-')
                    break;
                start = slash + 1;
            }
        }
    }
    return processed;
}

// Returns the position of the entry's first data byte in the archive file, or -1 if the local
// header cannot be read or is not one. A header at 100 with an 8-byte name and a 4-byte extra
// field gives 100 + 30 + 12 = 142. checkBounds also refuses data reaching past the directory; a
// rewrite turns it off, because its entry grows over the place where the old directory lay.
int64_t CZipArchive::GetEntryDataStart(CFileEntry* entry, CFile* file, bool checkBounds)
{
    if (!entry || !file) return -1;
    uint8_t header[kLocalHeaderSize];
    if (!ReadAt(file, entry->m_LocalHeaderOffset, header, sizeof(header))) return -1;
    if (Get32(header) != ZIP_LOCAL_HEADER_SIGNATURE) return -1;
    // The local header's own lengths: tools often put a different extra field there than
    // in the directory.
    int64_t start = static_cast<int64_t>(entry->m_LocalHeaderOffset) + static_cast<int64_t>(kLocalHeaderSize) +
                    Get16(header + 26) + Get16(header + 28);
    if (checkBounds && start + static_cast<int64_t>(entry->m_UncompressedSize) > static_cast<int64_t>(m_DirectoryOffset))
        return -1;
    return start;
}

// Shared checks before an open. With FILE_PRE_ENUMERATED the entry must also have been accepted by
// a listing callback.
CFileEntry* CZipArchive::FindEntryToOpen(const char* name, unsigned int flags)
{
    if (!name || !*name || !CheckArchiveHasBeenRead() || m_NameIndex.empty() || !FolderOfNameMatches(name))
        return nullptr;
    CFileEntry* entry = GetCorrectFileEntry(name);
    if (!entry) return nullptr;
    if ((flags & FILE_PRE_ENUMERATED) && !entry->m_Listed) return nullptr;
    return entry;
}

// Opens an existing entry, for reading or, with FILE_CREATE, for writing it anew; a name that is
// not in the archive gives null in both cases. The caller owns the returned stream.
CFileBuf* CZipArchive::OpenAFileWithinArchive(const char* name, unsigned int flags)
{
    CFileEntry* entry = FindEntryToOpen(name, flags);
    if (!entry) return nullptr;

    if (flags & FILE_CREATE) {
        if (!EnableWrites()) return nullptr;
        // Only the last entry can grow without running into another one. What follows it is the
        // old directory, which is held in memory and written again after the new data.
        if (entry != m_Entries.back().get()) {
            entry = MoveFileEntryToEndOfArchive(entry);
            if (!entry) {
                // Writes the directory if it has changed and gives up the write handle, so that
                // the archive goes back to reading.
                CommitChangesAndDisableWrites();
                return nullptr;
            }
        }
        entry->m_CompressedSize = 0;
        entry->m_UncompressedSize = 0;
        entry->m_CRC32 = 0;
        GetDosDateAndTimeFromTime(ZipNow(), &entry->m_Date, &entry->m_Time);
        entry->m_Method = 0;
        // The extra field goes (its contents would be stale); the comment stays.
        entry->m_ExtraAndComment.erase(entry->m_ExtraAndComment.begin(),
                                       entry->m_ExtraAndComment.begin() + entry->m_ExtraLength);
        // Cleared only after the erase above, which needs the old length.
        entry->m_ExtraLength = 0;
        m_DirectoryChanged = true;
        // The header must be in the file before the stream opens, because OpenEntry reads it back
        // to find where the data starts. The zero sizes in it are replaced when the stream closes.
        if (!WriteLocalFileHeader(entry)) {
            CommitChangesAndDisableWrites();
            return nullptr;
        }
    }

    auto stream = std::make_unique<CZipFileBuf>();
    if (!stream->OpenEntry(this, entry, flags)) {
        // If no stream holds the shared file, nothing later would trigger the commit, so it is
        // done here. After a failed open for reading this does nothing.
        if (m_OpenFileCount == 0) CommitChangesAndDisableWrites();
        return nullptr;
    }
    return stream.release();
}

// The list does not own the streams. It lets CloseArchive reach them and EnableWrites see that
// some are open.
void CZipArchive::RegisterStream(CZipFileBuf* stream) { m_OpenStreams.push_back(stream); }

void CZipArchive::UnregisterStream(CZipFileBuf* stream)
{
    auto it = std::find(m_OpenStreams.begin(), m_OpenStreams.end(), stream);
    if (it != m_OpenStreams.end()) m_OpenStreams.erase(it);
}

// Gets the shared handle ready for a rewrite. It refuses while a stream is open, so there is one
// writer at a time and no reader beside it.
bool CZipArchive::EnableWrites()
{
    // Streams with a file of their own count too: the rewrite moves the bytes they read.
    if (m_WriteOption == ReadOnly || m_OpenFileCount > 0 || !m_OpenStreams.empty()) return false;
    if (!CheckArchiveHasBeenRead()) return false;
    // The end record counts entries in 16 bits.
    if (m_Entries.size() > 0xFFFF) return false;
    if (m_pFile && m_FileIsWritable) return true;
    // The handle open for reading is given up before the file is opened again for both. Reading
    // stays necessary: the CRC is computed from the written data and local headers are read back.
    m_pFile.reset();
    if (!OpenSharedFile(FILE_READ | FILE_WRITE | FILE_NOT_LOGGED)) return false;
    return true;
}

// Returns true when there is nothing to commit. The next stream opens the shared file again for
// reading through IncrementOpenFileCount.
bool CZipArchive::CommitChangesAndDisableWrites()
{
    if (!m_pFile || !m_FileIsWritable) return true;
    bool ok = true;
    if (m_DirectoryChanged) ok = WriteCentrialDirectory();
    // CloseAndCheck stands first so that the file is closed even if writing the directory failed;
    // either failure makes the result false.
    ok = m_pFile->CloseAndCheck() && ok;
    m_pFile.reset();
    m_FileIsWritable = false;
    return ok;
}

// Opens the shared file on demand. The count goes up only on success, so a failed call must not be
// paired with DecrementOpenFileCount.
bool CZipArchive::IncrementOpenFileCount()
{
    if (!m_pFile && !OpenSharedFile(FILE_READ | FILE_NOT_LOGGED | kArchiveFileFlag)) return false;
    ++m_OpenFileCount;
    return true;
}

void CZipArchive::DecrementOpenFileCount()
{
    if (m_OpenFileCount > 0) --m_OpenFileCount;
    // The directory goes back only when no stream needs the shared file any more.
    if (m_OpenFileCount > 0) return;
    // Has to come before the handle is dropped below, since the directory is written through it.
    if (m_DirectoryChanged) CommitChangesAndDisableWrites();
    if (!m_KeepFileOpen) {
        m_pFile.reset();
        m_FileIsWritable = false;
    }
}

// Where the directory belongs: right after the data of the last entry in file order. The start is
// taken from the local header on disk, whose lengths may differ from the directory's. Entries are
// stored, so the uncompressed size is also the size in the file. An archive without entries uses
// the place its directory already has.
int64_t CZipArchive::EndOfLastEntryData()
{
    if (m_Entries.empty()) return m_DirectoryOffset;
    CFileEntry* last = m_Entries.back().get();
    int64_t start = GetEntryDataStart(last, m_pFile.get(), false);
    if (start < 0) return -1;
    return start + last->m_UncompressedSize;
}

// Closes the gap the entry leaves by moving the later entries down, then gives the entry the freed
// space at the end. With entries at 0, 100 and 250 and data ending at 400, moving the first has a
// span of 100: bytes 100 to 400 go to 0, the others now start at 0 and 150, and the entry at 300.
// Its own bytes are overwritten and not carried along, so the caller must write header and data
// anew.
CFileEntry* CZipArchive::MoveFileEntryToEndOfArchive(CFileEntry* entry)
{
    if (!m_pFile || !m_FileIsWritable) return nullptr;
    size_t index = 0;
    while (index < m_Entries.size() && m_Entries[index].get() != entry) ++index;
    if (index >= m_Entries.size()) return nullptr;
    if (index + 1 == m_Entries.size()) return entry;

    int64_t endOfLast = EndOfLastEntryData();
    uint32_t nextOffset = m_Entries[index + 1]->m_LocalHeaderOffset;
    // Requires strictly rising offsets and data that ends behind the next entry; otherwise the
    // unsigned subtraction for the span would wrap or the move would get a negative length.
    if (endOfLast < 0 || nextOffset <= entry->m_LocalHeaderOffset || endOfLast < nextOffset) return nullptr;
    uint32_t span = nextOffset - entry->m_LocalHeaderOffset;
    if (!m_pFile->MoveBytesWithinFile(entry->m_LocalHeaderOffset, nextOffset, endOfLast - nextOffset)) return nullptr;
    for (size_t i = index + 1; i < m_Entries.size(); ++i) m_Entries[i]->m_LocalHeaderOffset -= span;
    entry->m_LocalHeaderOffset = static_cast<uint32_t>(endOfLast - span);
    m_DirectoryChanged = true;
    // The entry now has the highest offset, and sorting makes it the last element of m_Entries
    // again in line with the file.
    Sort();
    return entry;
}

// Writes header and name over the entry's place but no extra field bytes. It is called for
// rewritten entries, whose extra length has been set to zero, so the data start stays the same
// when the header is written a second time on closing.
bool CZipArchive::WriteLocalFileHeader(CFileEntry* entry)
{
    if (!m_pFile || !m_FileIsWritable || !entry) return false;
    uint8_t header[kLocalHeaderSize];
    MakeLocalHeader(header, entry->m_VersionNeeded, entry->m_Flags, entry->m_Method, entry->m_Time, entry->m_Date,
                    entry->m_CRC32, entry->m_CompressedSize, entry->m_UncompressedSize, entry->m_NameLength,
                    entry->m_ExtraLength);
    if (!m_pFile->SeekAbsolute(entry->m_LocalHeaderOffset)) return false;
    if (!WriteAll(m_pFile.get(), header, sizeof(header))) return false;
    return WriteAll(m_pFile.get(), entry->GetNameInArchive(), entry->m_NameLength);
}

// Writes at the current file position; WriteCentrialDirectory seeks once and the records then
// follow one another. The field offsets mirror those in ParseDirectory.
bool CZipArchive::WriteACentrialDirectoryEntry(CFileEntry* entry)
{
    uint8_t record[kCentralRecordSize];
    Put32(record + 0, ZIP_CENTRAL_RECORD_SIGNATURE);
    uint8_t* r = record + 4;
    Put16(r + 0, entry->m_VersionMadeBy);
    Put16(r + 2, entry->m_VersionNeeded);
    Put16(r + 4, entry->m_Flags);
    Put16(r + 6, entry->m_Method);
    Put16(r + 8, entry->m_Time);
    Put16(r + 10, entry->m_Date);
    Put32(r + 12, entry->m_CRC32);
    Put32(r + 16, entry->m_CompressedSize);
    Put32(r + 20, entry->m_UncompressedSize);
    Put16(r + 24, entry->m_NameLength);
    Put16(r + 26, entry->m_ExtraLength);
    Put16(r + 28, entry->m_CommentLength);
    Put16(r + 30, entry->m_DiskStart);
    Put16(r + 32, entry->m_InternalAttributes);
    Put32(r + 34, entry->m_ExternalAttributes);
    Put32(r + 38, entry->m_LocalHeaderOffset);
    // Record, name, then extra field and comment together, in the order the format demands. The
    // name goes out without the mount prefix, as m_NameLength counts it.
    return WriteAll(m_pFile.get(), record, sizeof(record)) &&
           WriteAll(m_pFile.get(), entry->GetNameInArchive(), entry->m_NameLength) &&
           WriteAll(m_pFile.get(), entry->m_ExtraAndComment.data(), entry->m_ExtraAndComment.size());
}

// Writes the directory behind the last entry's data. The new offset is stored and the change mark
// cleared only after all parts have been written, so after a failure the directory still counts as
// changed.
bool CZipArchive::WriteCentrialDirectory()
{
    if (!m_pFile || !m_FileIsWritable) return false;
    int64_t start = EndOfLastEntryData();
    if (start < 0 || start > kMaxArchiveSize || !m_pFile->SeekAbsolute(start)) return false;
    for (const auto& entry : m_Entries)
        if (!WriteACentrialDirectoryEntry(entry.get())) return false;
    if (!WriteCentrialDirectoryEnd(static_cast<uint32_t>(start))) return false;
    m_DirectoryOffset = static_cast<uint32_t>(start);
    m_DirectoryChanged = false;
    return true;
}

// Expects the file position right behind the last record and takes the directory's size from it.
// Both disk numbers and the comment length are written as zero, so an archive comment is not
// carried over.
bool CZipArchive::WriteCentrialDirectoryEnd(uint32_t directoryOffset)
{
    int64_t position = m_pFile->GetPosition();
    if (position < directoryOffset || position + static_cast<int64_t>(kEndRecordSize) > kMaxArchiveSize) return false;
    uint8_t end[kEndRecordSize];
    Put32(end + 0, m_EndSignature);
    Put16(end + 4, 0);
    Put16(end + 6, 0);
    Put16(end + 8, static_cast<uint16_t>(m_Entries.size()));
    Put16(end + 10, static_cast<uint16_t>(m_Entries.size()));
    Put32(end + 12, static_cast<uint32_t>(position - directoryOffset));
    Put32(end + 16, directoryOffset);
    Put16(end + 20, 0);
    if (!WriteAll(m_pFile.get(), end, sizeof(end))) return false;
    // Cuts off what remains of an older, longer file. The end record then is the last 22 bytes,
    // where the reader looks first.
    return m_pFile->SetLength(position + static_cast<int64_t>(kEndRecordSize));
}

// ---- CZipFileBuf ----

CZipFileBuf::CZipFileBuf()
    : m_SeparateHandle(false), m_Position(0), m_DataStart(0), m_pEntry(nullptr), m_pArchiveFile(nullptr),
      m_pArchive(nullptr), m_OpenFlags(0), m_Rewriting(false)
{
}

// The qualified call makes it plain that this class's own Close runs: virtual dispatch does not
// reach derived classes in a destructor.
CZipFileBuf::~CZipFileBuf() { CZipFileBuf::Close(); }

// Fills in the stream's state and registers it only after all steps have succeeded, so a failed
// open leaves a closed stream and gives back the file or the count it took.
bool CZipFileBuf::OpenEntry(CZipArchive* archive, CFileEntry* entry, unsigned int flags)
{
    CZipFileBuf::Close();
    if (!archive || !entry) return false;
    m_Rewriting = (flags & FILE_CREATE) != 0;
    // A rewrite goes through the archive's shared file, which is the one open for writing.
    m_SeparateHandle = (flags & kSeparateHandleFlag) && !m_Rewriting;
    int64_t start;
    if (m_SeparateHandle) {
        m_pOwnFile = std::make_unique<CFile>();
        if (!m_pOwnFile->Open(archive->GetArchivePath(),
                              archive->GetOpenFlags() | FILE_READ | FILE_NOT_LOGGED | kArchiveFileFlag)) {
            m_pOwnFile.reset();
            return false;
        }
        start = archive->GetEntryDataStart(entry, m_pOwnFile.get(), true);
        if (start < 0) {
            m_pOwnFile.reset();
            return false;
        }
        m_pArchiveFile = m_pOwnFile.get();
    } else {
        if (!archive->IncrementOpenFileCount()) return false;
        // A rewrite skips the bounds check, because m_DirectoryOffset still describes the
        // directory from before the rewrite.
        start = archive->GetEntryDataStart(entry, archive->GetArchiveFile(), !m_Rewriting);
        if (start < 0) {
            archive->DecrementOpenFileCount();
            return false;
        }
        m_pArchiveFile = archive->GetArchiveFile();
        entry->m_InUse = 1;
    }
    m_pArchive = archive;
    m_pEntry = entry;
    m_OpenFlags = flags;
    m_DataStart = start;
    m_Position = start;
    // Streams with a handle of their own register as well: they do not raise the open count, and
    // this list is how EnableWrites learns of them.
    archive->RegisterStream(this);
    return true;
}

// Completes the entry after the last write. The CRC is computed by reading the data back, since
// seeks allow parts to be overwritten and a running value would not hold. It must run before the
// open count drops, because that can write the directory from this entry.
void CZipFileBuf::FinishRewrite()
{
    uint32_t crc = 0;
    if (CrcOfRange(m_pArchiveFile, m_DataStart, m_pEntry->m_UncompressedSize, &crc)) m_pEntry->m_CRC32 = crc;
    GetDosDateAndTimeFromTime(ZipNow(), &m_pEntry->m_Date, &m_pEntry->m_Time);
    m_pArchive->WriteLocalFileHeader(m_pEntry);
}

// Called by CloseArchive in place of Close. It finishes a rewrite but does not unregister or lower
// the open count, as the archive has emptied its list and resets the count itself. Afterwards
// reads return 0 and Close does nothing.
void CZipFileBuf::DetachFromArchive()
{
    if (m_pEntry && m_Rewriting) FinishRewrite();
    if (m_pEntry && !m_SeparateHandle) m_pEntry->m_InUse = 0;
    m_pEntry = nullptr;
    m_pArchive = nullptr;
    m_pArchiveFile = nullptr;
    m_pOwnFile.reset();
    m_Rewriting = false;
}

size_t CZipFileBuf::Read(void* data, size_t count)
{
    if (!m_pEntry || !m_pArchiveFile || !data) return 0;
    int64_t end = m_DataStart + m_pEntry->m_UncompressedSize;
    if (m_Position >= end) return 0;
    // Cuts the request at the end of the entry, behind which the next header or the directory
    // lies: with 100 bytes of data and 90 read, asking for 50 gives 10.
    size_t want = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(count), end - m_Position));
    // Seeks on each call because other streams may have moved the shared handle since. m_Position
    // is a position in the archive file, not in the entry.
    if (!m_pArchiveFile->SeekAbsolute(m_Position)) return 0;
    size_t got = m_pArchiveFile->Read(data, want);
    m_Position += static_cast<int64_t>(got);
    return got;
}

size_t CZipFileBuf::Write(const void* data, size_t count)
{
    if (!m_Rewriting || !m_pEntry || !m_pArchiveFile || !data) return 0;
    // Room must stay for the directory's offsets, which are 32-bit.
    if (m_Position + static_cast<int64_t>(count) > kMaxArchiveSize - static_cast<int64_t>(kEndRecordSize)) return 0;
    if (!m_pArchiveFile->SeekAbsolute(m_Position)) return 0;
    size_t written = m_pArchiveFile->Write(data, count);
    m_Position += static_cast<int64_t>(written);
    int64_t relative = m_Position - m_DataStart;
    // Only writing past the end makes the entry longer: at 40 of 100 bytes, writing 30 leaves the
    // size at 100, writing 80 makes it 120. Both sizes change together because the entry is
    // stored.
    if (relative > static_cast<int64_t>(m_pEntry->m_UncompressedSize)) {
        m_pEntry->m_UncompressedSize = static_cast<uint32_t>(relative);
        m_pEntry->m_CompressedSize = static_cast<uint32_t>(relative);
    }
    return written;
}

// The end itself is a valid position, where a rewrite appends; anything beyond it is refused and
// the position stays.
bool CZipFileBuf::SeekAbsolute(int64_t offset)
{
    if (!m_pEntry || offset < 0 || offset > static_cast<int64_t>(m_pEntry->m_UncompressedSize)) return false;
    m_Position = m_DataStart + offset;
    return true;
}

bool CZipFileBuf::SeekRelative(int64_t offset)
{
    if (!m_pEntry) return false;
    // Converts to an offset within the entry, so the range check of SeekAbsolute applies to
    // relative moves too.
    return SeekAbsolute(m_Position - m_DataStart + offset);
}

// A closed or detached stream reports 0xFFFFFFFF, here and in GetLength, not a negative value.
int64_t CZipFileBuf::GetPosition() { return m_pEntry ? m_Position - m_DataStart : 0xFFFFFFFFll; }

int64_t CZipFileBuf::GetLength() { return m_pEntry ? static_cast<int64_t>(m_pEntry->m_UncompressedSize) : 0xFFFFFFFFll; }

// Works during a rewrite only and changes the recorded sizes, not the file. The file's own length
// is settled when the directory and end record are written behind the data.
bool CZipFileBuf::SetLength(int64_t length)
{
    if (!m_Rewriting || !m_pEntry || length < 0 ||
        m_DataStart + length > kMaxArchiveSize - static_cast<int64_t>(kEndRecordSize))
        return false;
    m_pEntry->m_UncompressedSize = static_cast<uint32_t>(length);
    m_pEntry->m_CompressedSize = static_cast<uint32_t>(length);
    // Keeps the position within the entry after shortening.
    if (m_Position > m_DataStart + length) m_Position = m_DataStart + length;
    return true;
}

// The order matters: the rewrite is finished while the file is open, then the stream leaves the
// list, and only then does the count drop, which may write the directory and close the shared
// file. Without an entry the call does nothing, so closing twice is harmless.
void CZipFileBuf::Close()
{
    if (!m_pEntry) return;
    if (m_Rewriting) FinishRewrite();
    CZipArchive* archive = m_pArchive;
    archive->UnregisterStream(this);
    if (m_SeparateHandle) {
        m_pOwnFile.reset();
    } else {
        m_pEntry->m_InUse = 0;
        archive->DecrementOpenFileCount();
    }
    m_pEntry = nullptr;
    m_pArchive = nullptr;
    m_pArchiveFile = nullptr;
    m_Rewriting = false;
}

// ---- Appending a new entry ----

CFileAppendedToZipArchiveFileBuf::CFileAppendedToZipArchiveFileBuf()
    : m_EntryName{}, m_EndRecord{}, m_EndSignature(ZIP_END_SIGNATURE), m_LocalHeaderOffset(0), m_DataStart(0),
      m_FinishedCleanly(false)
{
}

// Destroying an open stream completes the append just as an explicit Close does, but its outcome
// can then no longer be asked for.
CFileAppendedToZipArchiveFileBuf::~CFileAppendedToZipArchiveFileBuf() { CFileAppendedToZipArchiveFileBuf::Close(); }

// Puts a new entry where the central directory begins and keeps the old directory in memory until
// Close writes it back behind the data. Checks on the name, the end record and each directory
// record come before the first write, so an archive refused by them is left as it was.
bool CFileAppendedToZipArchiveFileBuf::OpenArchiveAndAppend(const char* archivePath, const char* entryName)
{
    CFileAppendedToZipArchiveFileBuf::Close();
    m_FinishedCleanly = false;
    if (!archivePath || !*archivePath || !entryName) return false;
    size_t nameLength = std::strlen(entryName);
    if (nameLength > ZIP_MAX_APPENDED_NAME_LENGTH || !IsSafeEntryName(entryName, nameLength)) return false;

    auto file = std::make_unique<CFile>();
    if (!file->Open(archivePath, FILE_READ | FILE_WRITE | FILE_BASE_GAME)) return false;
    int64_t fileLength = file->GetLength();
    uint8_t end[kEndRecordSize];
    if (fileLength < static_cast<int64_t>(kEndRecordSize) ||
        !ReadAt(file.get(), fileLength - static_cast<int64_t>(kEndRecordSize), end, sizeof(end)))
        return false;
    // An archive with a comment has no end record in its last 22 bytes: not appended to.
    if (!IsEndSignature(Get32(end))) return false;
    uint16_t onDisk = Get16(end + 8);
    // Finish adds one to this 16-bit count, which is why 0xFFFF is refused below.
    uint16_t total = Get16(end + 10);
    uint32_t directorySize = Get32(end + 12);
    // The directory must end where the end record starts: in a 1000-byte file, offset 900 and size
    // 78 give 978 = 1000 - 22. This is also the place the new entry will start.
    uint32_t directoryOffset = Get32(end + 16);
    // Only a single-disk archive whose directory sits right before the end record.
    if (Get16(end + 4) != 0 || Get16(end + 6) != 0 || onDisk != total || total == 0xFFFF ||
        directoryOffset == 0xFFFFFFFFu ||
        static_cast<int64_t>(directoryOffset) + directorySize != fileLength - static_cast<int64_t>(kEndRecordSize))
        return false;

    std::vector<uint8_t> directory(directorySize);
    if (!ReadAt(file.get(), directoryOffset, directory.data(), directory.size())) return false;
    // Account for every record; a name already there (in any case) is not added again.
    size_t p = 0;
    uint32_t records = 0;
    while (p < directory.size()) {
        if (p + kCentralRecordSize > directory.size() || Get32(&directory[p]) != ZIP_CENTRAL_RECORD_SIGNATURE)
            return false;
        size_t length = Get16(&directory[p + 28]);
        size_t variable = length + Get16(&directory[p + 30]) + Get16(&directory[p + 32]);
        if (p + kCentralRecordSize + variable > directory.size()) return false;
        if (length == nameLength &&
            EqualNoCaseN(reinterpret_cast<const char*>(&directory[p + kCentralRecordSize]), entryName, length))
            return false;
        p += kCentralRecordSize + variable;
        ++records;
    }
    // The walk must use up the directory exactly and meet as many records as the end record
    // states, because Finish writes the saved bytes back unread and only raises the count.
    if (records != total) return false;

    uint16_t date = 0;
    uint16_t time = 0;
    GetDosDateAndTimeFromTime(ZipNow(), &date, &time);
    uint8_t header[kLocalHeaderSize];
    // A placeholder with zero CRC and sizes, which are not known yet; Finish writes the header
    // again in the same place with the same length.
    MakeLocalHeader(header, 10, 0, 0, time, date, 0, 0, 0, static_cast<uint16_t>(nameLength), 0);
    if (!file->SeekAbsolute(directoryOffset) || !WriteAll(file.get(), header, sizeof(header)) ||
        !WriteAll(file.get(), entryName, nameLength))
        return false;
    int64_t dataStart = static_cast<int64_t>(directoryOffset) + static_cast<int64_t>(kLocalHeaderSize) +
                        static_cast<int64_t>(nameLength);
    // Cuts off the rest of the old directory, so the file ends where the data starts and its
    // length measures the data. From here until Close the directory exists only in memory.
    if (!file->SetLength(dataStart)) return false;

    std::memcpy(m_EntryName, entryName, nameLength);
    m_EntryName[nameLength] = 0;
    // Holds the end record without its signature, so offsets into it are 4 less: the total count
    // at byte 10 is at m_EndRecord + 6.
    std::memcpy(m_EndRecord, end + 4, sizeof(m_EndRecord));
    m_EndSignature = Get32(end);
    m_SavedDirectory = std::move(directory);
    m_LocalHeaderOffset = directoryOffset;
    m_DataStart = dataStart;
    // Set last, because a non-null file is what marks this stream as open for the other methods
    // and for Close.
    m_pArchiveFile = std::move(file);
    return true;
}

size_t CFileAppendedToZipArchiveFileBuf::Write(const void* data, size_t count)
{
    if (!m_pArchiveFile || !data) return 0;
    // What follows the data (directory, new record, end record) must stay within 32-bit offsets.
    int64_t tail = static_cast<int64_t>(m_SavedDirectory.size() + kCentralRecordSize + std::strlen(m_EntryName) +
                                        kEndRecordSize);
    // Writes go to the file's current position; this stream has the file to itself and keeps no
    // position of its own.
    int64_t position = m_pArchiveFile->GetPosition();
    if (position < 0 || position + static_cast<int64_t>(count) + tail > kMaxArchiveSize) return 0;
    return m_pArchiveFile->Write(data, count);
}

size_t CFileAppendedToZipArchiveFileBuf::Read(void* data, size_t count)
{
    // Needs no limit at the end of the entry: nothing follows the data in the file while the
    // stream is open.
    return m_pArchiveFile ? m_pArchiveFile->Read(data, count) : 0;
}

bool CFileAppendedToZipArchiveFileBuf::SeekRelative(int64_t offset)
{
    if (!m_pArchiveFile) return false;
    int64_t position = m_pArchiveFile->GetPosition();
    // Refuses to go in front of the data, where the new entry's header and the older entries lie.
    if (position < 0 || position + offset < m_DataStart) return false;
    return m_pArchiveFile->SeekAbsolute(position + offset);
}

// Offset 0 is the first byte of the entry's data, not of the archive file.
bool CFileAppendedToZipArchiveFileBuf::SeekAbsolute(int64_t offset)
{
    if (!m_pArchiveFile || offset < 0) return false;
    return m_pArchiveFile->SeekAbsolute(m_DataStart + offset);
}

int64_t CFileAppendedToZipArchiveFileBuf::GetPosition()
{
    if (!m_pArchiveFile) return -1;
    int64_t position = m_pArchiveFile->GetPosition();
    return position < 0 ? -1 : position - m_DataStart;
}

int64_t CFileAppendedToZipArchiveFileBuf::GetLength()
{
    // The data is the last thing in the file until Finish runs, so the file's length gives the
    // entry's.
    return m_pArchiveFile ? m_pArchiveFile->GetLength() - m_DataStart : 0;
}

bool CFileAppendedToZipArchiveFileBuf::SetLength(int64_t length)
{
    if (!m_pArchiveFile || length < 0) return false;
    return m_pArchiveFile->SetLength(m_DataStart + length);
}

// Turns the open append into a complete archive: final header, old directory, new record, end
// record. With the header at 900 and a 5-byte name the data starts at 935; 100 bytes of data put
// the directory at 1035, 78 saved bytes plus 46 + 5 new ones bring the end record to 1164, and the
// file ends at 1186. Close calls it with the file open and falls back to Restore when it returns
// false.
bool CFileAppendedToZipArchiveFileBuf::Finish()
{
    CFile* file = m_pArchiveFile.get();
    int64_t dataLength = file->GetLength() - m_DataStart;
    size_t nameLength = std::strlen(m_EntryName);
    int64_t directoryOffset = m_DataStart + dataLength;
    int64_t directorySize = static_cast<int64_t>(m_SavedDirectory.size() + kCentralRecordSize + nameLength);
    if (dataLength < 0 || directoryOffset + directorySize + static_cast<int64_t>(kEndRecordSize) > kMaxArchiveSize)
        return false;

    uint32_t crc = 0;
    if (!CrcOfRange(file, m_DataStart, dataLength, &crc)) return false;
    uint16_t date = 0;
    uint16_t time = 0;
    GetDosDateAndTimeFromTime(ZipNow(), &date, &time);
    // Fits 32 bits, as the limit on the whole archive was checked above.
    uint32_t size = static_cast<uint32_t>(dataLength);

    uint8_t header[kLocalHeaderSize];
    MakeLocalHeader(header, 10, 0, 0, time, date, crc, size, size, static_cast<uint16_t>(nameLength), 0);
    // Replaces the placeholder header only; the name behind it was written at opening and stays.
    if (!file->SeekAbsolute(m_LocalHeaderOffset) || !WriteAll(file, header, sizeof(header))) return false;

    uint8_t record[kCentralRecordSize];
    Put32(record + 0, ZIP_CENTRAL_RECORD_SIGNATURE);
    Put16(record + 4, 42);  // version made by
    Put16(record + 6, 10);  // version needed to extract
    Put16(record + 8, 0);
    Put16(record + 10, 0);  // stored
    Put16(record + 12, time);
    Put16(record + 14, date);
    Put32(record + 16, crc);
    Put32(record + 20, size);
    Put32(record + 24, size);
    Put16(record + 28, static_cast<uint16_t>(nameLength));
    Put16(record + 30, 0);
    Put16(record + 32, 0);
    Put16(record + 34, 0);
    Put16(record + 36, 0);
    Put32(record + 38, 0);
    // The records in the saved directory need no such update: the older entries have not moved, so
    // their offsets still hold.
    Put32(record + 42, static_cast<uint32_t>(m_LocalHeaderOffset));

    uint8_t end[kEndRecordSize];
    // A finished append carries the engine's signature whatever the archive had before; the old
    // one is kept for Restore.
    Put32(end + 0, ZIP_ENGINE_END_SIGNATURE);
    // Copies the old fields first, then overwrites the two counts, the size and the offset.
    std::memcpy(end + 4, m_EndRecord, sizeof(m_EndRecord));
    Put16(end + 8, static_cast<uint16_t>(Get16(m_EndRecord + 4) + 1));
    Put16(end + 10, static_cast<uint16_t>(Get16(m_EndRecord + 6) + 1));
    Put32(end + 12, static_cast<uint32_t>(directorySize));
    Put32(end + 16, static_cast<uint32_t>(directoryOffset));

    // The file ended where the directory now begins, so it grows exactly to the end record and
    // nothing has to be cut off.
    return file->SeekAbsolute(directoryOffset) && WriteAll(file, m_SavedDirectory.data(), m_SavedDirectory.size()) &&
           WriteAll(file, record, sizeof(record)) && WriteAll(file, m_EntryName, nameLength) &&
           WriteAll(file, end, sizeof(end));
}

void CFileAppendedToZipArchiveFileBuf::Restore()
{
    // Put the archive back as it was before the new entry, so that nothing in it is lost.
    CFile* file = m_pArchiveFile.get();
    uint8_t end[kEndRecordSize];
    Put32(end, m_EndSignature);
    std::memcpy(end + 4, m_EndRecord, sizeof(m_EndRecord));
    // The file is shortened only after directory and end record are back in their old place; this
    // removes the new entry's data and makes the end record the last 22 bytes again.
    if (file->SeekAbsolute(m_LocalHeaderOffset) && WriteAll(file, m_SavedDirectory.data(), m_SavedDirectory.size()) &&
        WriteAll(file, end, sizeof(end)))
        file->SetLength(m_LocalHeaderOffset + static_cast<int64_t>(m_SavedDirectory.size() + kEndRecordSize));
}

// The new entry becomes part of the archive here, not while it is written. Without an open file
// the call does nothing, so a second one keeps the result of the first.
void CFileAppendedToZipArchiveFileBuf::Close()
{
    if (!m_pArchiveFile) return;
    bool ok = Finish();
    if (!ok) Restore();
    // The file is closed even when ok is already false. m_FinishedCleanly is true only if the
    // entry was added and the close succeeded; an archive that was restored counts as not
    // finished.
    ok = m_pArchiveFile->CloseAndCheck() && ok;
    m_FinishedCleanly = ok;
    m_pArchiveFile.reset();
    m_SavedDirectory.clear();
    m_SavedDirectory.shrink_to_fit();
}

// Returns null when the archive or the name is refused. Otherwise the caller owns the stream and
// has to close or destroy it for the archive to get its directory back.
CFileAppendedToZipArchiveFileBuf* ZipFileOpenCreateAppendToArchive(const char* archivePath, const char* entryName)
{
    auto stream = std::make_unique<CFileAppendedToZipArchiveFileBuf>();
    if (!stream->OpenArchiveAndAppend(archivePath, entryName)) return nullptr;
    return stream.release();
}
