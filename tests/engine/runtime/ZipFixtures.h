// Test helpers for zip archives: a small independent zip writer and reader (so the code under
// test never checks itself), and a bridge to Python's zipfile; fixtures live in a CTempFolder.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <strings.h>
#include <sys/wait.h>
#include <string>
#include <utility>
#include <vector>

#include "runtime/File.h"
#include "TempDataFolder.h"

namespace ZipFixtures {

// Reads two bytes, low byte first: the bytes 50 4B give 0x4B50. Each char goes through uint8_t
// because plain char may be signed, and a byte of 0x80 or more would then fill the high bits with
// ones. There is no range check, so the caller must make sure that at + 1 lies inside the string.
inline uint16_t Get16(const std::string& s, size_t at)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) | (static_cast<uint8_t>(s[at + 1]) << 8));
}
// Joins two Get16 reads, low half first, so the bytes 50 4B 05 06 give 0x06054B50.
inline uint32_t Get32(const std::string& s, size_t at)
{
    return static_cast<uint32_t>(Get16(s, at)) | (static_cast<uint32_t>(Get16(s, at + 2)) << 16);
}
// Appends the low byte first, which is the order Get16 expects.
inline void Put16(std::string& s, uint16_t v)
{
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}
inline void Put32(std::string& s, uint32_t v)
{
    Put16(s, static_cast<uint16_t>(v & 0xFFFF));
    Put16(s, static_cast<uint16_t>(v >> 16));
}

// Uses zlib's crc32 started at 0, so empty data gives 0.
inline uint32_t Crc(const std::string& data)
{
    return static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));
}

// One file for BuildZip. Nothing is compressed there: m_Method only goes into the headers, and
// m_Data is written byte for byte with its own length in both size fields.
struct CTestEntry {
    CTestEntry(std::string name, std::string data, uint16_t method = 0)
        : m_Name(std::move(name)), m_Data(std::move(data)), m_Method(method)
    {
    }
    std::string m_Name;
    std::string m_Data;
    uint16_t m_Method = 0;
    // Kept apart from m_CentralExtra because a zip stores the two separately. When their lengths
    // differ, a reader that finds the data by the central length lands on the wrong byte.
    std::string m_LocalExtra;
    std::string m_CentralExtra;
    std::string m_Comment;
};

struct CArchiveLayout {
    uint32_t m_EndSignature = 0x06054B50;  // "PK\5\6"; "QK\5\6" is 0x06054B51
    bool m_UnknownDirectoryOffset = false;  // write 0xFFFFFFFF: readers walk the file
    std::string m_Comment;                  // archive comment after the end record
};

// Numbers are stored low byte first, so the last hex pair is the first byte in the file: 0x50 is
// 'P', and 0x51 in kQK56 is 'Q'.
constexpr uint32_t kPK56 = 0x06054B50;
constexpr uint32_t kQK56 = 0x06054B51;

// The bytes of a zip archive holding the entries in order.
inline std::string BuildZip(const std::vector<CTestEntry>& entries, const CArchiveLayout& layout = {})
{
    std::string out;
    // Where each local header starts, in entry order; the directory loop below needs these values
    // by the same index.
    std::vector<uint32_t> offsets;
    for (const CTestEntry& e : entries) {
        offsets.push_back(static_cast<uint32_t>(out.size()));
        Put32(out, 0x04034B50);
        Put16(out, 10);
        // With no flags set, the CRC and sizes stand in this header and no data descriptor follows
        // the data.
        Put16(out, 0);
        Put16(out, e.m_Method);
        // DOS time keeps the hour from bit 11 up: 12 << 11 is 0x6000. The date below packs years
        // since 1980, month and day: 45 << 9 | 1 << 5 | 1 is 0x5A21.
        Put16(out, 0x6000);  // 12:00:00
        Put16(out, 0x5A21);  // 2025-01-01
        Put32(out, Crc(e.m_Data));
        Put32(out, static_cast<uint32_t>(e.m_Data.size()));
        Put32(out, static_cast<uint32_t>(e.m_Data.size()));
        Put16(out, static_cast<uint16_t>(e.m_Name.size()));
        Put16(out, static_cast<uint16_t>(e.m_LocalExtra.size()));
        out += e.m_Name + e.m_LocalExtra + e.m_Data;
    }
    // Taken after the last entry's data, before any directory record is added; with no entries it
    // is 0.
    uint32_t directoryOffset = static_cast<uint32_t>(out.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const CTestEntry& e = entries[i];
        Put32(out, 0x02014B50);
        Put16(out, 20);
        Put16(out, 10);
        Put16(out, 0);
        Put16(out, e.m_Method);
        Put16(out, 0x6000);
        Put16(out, 0x5A21);
        Put32(out, Crc(e.m_Data));
        Put32(out, static_cast<uint32_t>(e.m_Data.size()));
        Put32(out, static_cast<uint32_t>(e.m_Data.size()));
        Put16(out, static_cast<uint16_t>(e.m_Name.size()));
        Put16(out, static_cast<uint16_t>(e.m_CentralExtra.size()));
        Put16(out, static_cast<uint16_t>(e.m_Comment.size()));
        // Disk number, internal attributes and external attributes are all zero.
        Put16(out, 0);
        Put16(out, 0);
        Put32(out, 0);
        Put32(out, offsets[i]);
        out += e.m_Name + e.m_CentralExtra + e.m_Comment;
    }
    // Must be worked out before the end record is appended, or that record would count as part of
    // the directory.
    uint32_t directorySize = static_cast<uint32_t>(out.size()) - directoryOffset;
    Put32(out, layout.m_EndSignature);
    Put16(out, 0);
    Put16(out, 0);
    // Entries on this disk and in total; they are equal because the archive has only one part.
    Put16(out, static_cast<uint16_t>(entries.size()));
    Put16(out, static_cast<uint16_t>(entries.size()));
    Put32(out, directorySize);
    Put32(out, layout.m_UnknownDirectoryOffset ? 0xFFFFFFFFu : directoryOffset);
    Put16(out, static_cast<uint16_t>(layout.m_Comment.size()));
    out += layout.m_Comment;
    return out;
}

// What a test reads back from an archive the engine wrote.
struct CParsedRecord {
    uint16_t m_VersionMadeBy, m_VersionNeeded, m_Flags, m_Method, m_Time, m_Date;
    uint32_t m_CRC, m_CompressedSize, m_Size, m_Offset;
    uint16_t m_ExtraLength, m_CommentLength;
    std::string m_Name;
    std::string m_Data;  // read through the local header
};
// m_Ok turns true only after every check in ParseZip has passed. On an early return the end
// record's fields and the records read so far stay filled in, so look at m_Ok before trusting the
// rest.
struct CParsedZip {
    bool m_Ok = false;
    uint32_t m_EndSignature = 0;
    uint16_t m_CountOnDisk = 0, m_Count = 0;
    uint32_t m_DirectorySize = 0, m_DirectoryOffset = 0;
    std::vector<CParsedRecord> m_Records;
};

// Reads an archive without comment (end record in the last 22 bytes).
inline CParsedZip ParseZip(const std::string& s)
{
    CParsedZip z;
    // Also keeps the subtraction below from wrapping round for a short string.
    if (s.size() < 22) return z;
    size_t end = s.size() - 22;
    // Only reported, not checked, so a test can compare it with kPK56 or kQK56.
    z.m_EndSignature = Get32(s, end);
    z.m_CountOnDisk = Get16(s, end + 8);
    z.m_Count = Get16(s, end + 10);
    z.m_DirectorySize = Get32(s, end + 12);
    z.m_DirectoryOffset = Get32(s, end + 16);
    // The directory must end exactly where the end record begins. Adding as size_t keeps an offset
    // of 0xFFFFFFFF from wrapping on 64-bit builds, so an archive built with
    // m_UnknownDirectoryOffset is answered with m_Ok false.
    if (z.m_DirectoryOffset + static_cast<size_t>(z.m_DirectorySize) != end) return z;
    size_t p = z.m_DirectoryOffset;
    for (uint16_t i = 0; i < z.m_Count; ++i) {
        // 46 bytes is the fixed part of a directory record; name, extra field and comment follow
        // it.
        if (p + 46 > end || Get32(s, p) != 0x02014B50) return z;
        CParsedRecord r{};
        r.m_VersionMadeBy = Get16(s, p + 4);
        r.m_VersionNeeded = Get16(s, p + 6);
        r.m_Flags = Get16(s, p + 8);
        r.m_Method = Get16(s, p + 10);
        r.m_Time = Get16(s, p + 12);
        r.m_Date = Get16(s, p + 14);
        r.m_CRC = Get32(s, p + 16);
        r.m_CompressedSize = Get32(s, p + 20);
        r.m_Size = Get32(s, p + 24);
        uint16_t nameLength = Get16(s, p + 28);
        r.m_ExtraLength = Get16(s, p + 30);
        r.m_CommentLength = Get16(s, p + 32);
        r.m_Offset = Get32(s, p + 42);
        r.m_Name = s.substr(p + 46, nameLength);
        size_t local = r.m_Offset;
        if (local + 30 > s.size() || Get32(s, local) != 0x04034B50) return z;
        // Uses the name and extra lengths of the local header, not the directory's: offset 0, a
        // 5-byte name and a 4-byte extra field put the data at 39.
        size_t start = local + 30 + Get16(s, local + 26) + Get16(s, local + 28);
        if (start + r.m_Size > s.size()) return z;
        r.m_Data = s.substr(start, r.m_Size);
        // The local header must agree with the directory.
        if (Get32(s, local + 14) != r.m_CRC || Get32(s, local + 22) != r.m_Size || Get16(s, local + 8) != r.m_Method)
            return z;
        z.m_Records.push_back(r);
        p += 46 + nameLength + r.m_ExtraLength + r.m_CommentLength;
    }
    // Bytes left over after m_Count records make the archive fail.
    z.m_Ok = p == end;
    return z;
}

// Runs a short Python program with the arguments; its exit status (-1 when Python is missing).
inline int RunPython(const std::string& program, const std::vector<std::string>& arguments)
{
    // Probes first, so that a missing Python gives -1 and cannot be mistaken for the program's own
    // exit status.
    if (std::system("python3 -c 'import zipfile' >/dev/null 2>&1") != 0) return -1;
    // The shell sees the program in double quotes and each argument in single quotes. The program
    // must therefore hold no double quote, dollar sign or backtick, and an argument no single
    // quote.
    std::string command = "python3 -c \"" + program + "\"";
    for (const std::string& a : arguments) command += " '" + a + "'";
    command += " >/dev/null 2>&1";
    int status = std::system(command.c_str());
    // -2 means that the shell did not end by a normal exit, for example because of a signal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

inline bool PythonAvailable() { return std::system("python3 -c 'import zipfile' >/dev/null 2>&1") == 0; }

// Python's zipfile reads every entry and checks every CRC: 0 when the archive is sound.
inline int PythonTestZip(const std::string& path)
{
    // testzip names the first bad entry or gives None, hence 3 for a CRC mismatch. An archive that
    // zipfile cannot open raises an exception, and Python then exits with 1.
    return RunPython("import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); sys.exit(0 if z.testzip() is None else 3)",
                     {path});
}

// Collects what an enumeration reports; names already held (ignoring case) are refused.
class CCollectNames : public CEnumerateFilesCallback {
public:
    int GetCount() override { return static_cast<int>(m_Names.size()); }
    void ProcessFileCallBack(const char* name, CFileInfo* info) override
    {
        // Both vectors grow together, so the same index gives a file's name and size; without info
        // the size is 0.
        m_Names.push_back(name);
        m_Sizes.push_back(info ? info->m_Size : 0);
    }
    bool IsFileNameInList(const char* name) override
    {
        for (const std::string& held : m_Names)
            if (strcasecmp(held.c_str(), name) == 0) return true;
        return false;
    }
    std::vector<std::string> m_Names;
    std::vector<uint32_t> m_Sizes;
};

}  // namespace ZipFixtures
