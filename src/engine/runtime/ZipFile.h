// Zip archives with stored (uncompressed) entries: the central directory, entry look-up,
// read streams over entries, rewriting an entry in place, and appending a new entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/File.h"

class CZipArchive;
class CZipFileBuf;

// ---- CRC-32: the standard one (reflected polynomial 0xEDB88320, zlib's table) ----
uint32_t InitCRC32();                                                  // 0xFFFFFFFF
uint32_t UpdateCRC32(uint32_t crc, const void* bytes, size_t count);    // folds bytes in
uint32_t FinishCRC32(uint32_t crc);                                    // the complement

// ---- DOS date and time words of the zip format, from a host time taken as local time ----
// date = (year - 1980) << 9 | month << 5 | day; time = hours << 11 | minutes << 5 | seconds / 2.
// Times before 1980 give 1 January 1980, 00:00:00.
void GetDosDateAndTimeFromTime(time_t when, uint16_t* date, uint16_t* time);
// The clock that dates every entry the engine writes. Tests install a fixed one; null
// restores the host clock. Returns the previous clock.
using CZipClock = time_t (*)();
CZipClock SetZipClock(CZipClock clock);

// Signatures (little-endian words).
constexpr uint32_t ZIP_LOCAL_HEADER_SIGNATURE = 0x04034B50;      // "PK\3\4"
constexpr uint32_t ZIP_CENTRAL_RECORD_SIGNATURE = 0x02014B50;    // "PK\1\2"
constexpr uint32_t ZIP_END_SIGNATURE = 0x06054B50;               // "PK\5\6"
constexpr uint32_t ZIP_ENGINE_END_SIGNATURE = 0x06054B51;        // "QK\5\6"

// Longest entry name that can be appended.
constexpr size_t ZIP_MAX_APPENDED_NAME_LENGTH = 255;

// One record of the central directory.
struct CFileEntry {
    // The archive's mount prefix followed by the name within the archive.
    std::string m_Name;

    // The 42 bytes of the central record after its signature, in file order.
    uint16_t m_VersionMadeBy = 0;
    uint16_t m_VersionNeeded = 0;
    uint16_t m_Flags = 0;
    uint16_t m_Method = 0;
    uint16_t m_Time = 0;
    uint16_t m_Date = 0;
    uint32_t m_CRC32 = 0;
    uint32_t m_CompressedSize = 0;
    uint32_t m_UncompressedSize = 0;
    uint16_t m_NameLength = 0;
    uint16_t m_ExtraLength = 0;
    uint16_t m_CommentLength = 0;
    uint16_t m_DiskStart = 0;
    uint16_t m_InternalAttributes = 0;
    uint32_t m_ExternalAttributes = 0;
    uint32_t m_LocalHeaderOffset = 0;

    uint8_t m_InUse = 0;   // a stream on the archive's shared file is open on it
    uint8_t m_Listed = 0;  // the last enumeration that reported it added its name to a list

    // A name that would leave the mount folder (rooted, "..", a drive, a zero byte): the
    // entry keeps its place in the file so a rewrite carries it over, but it is never
    // found, opened or listed.
    uint8_t m_Hidden = 0;
    // The record's extra field and comment, written back unchanged with the directory.
    std::vector<uint8_t> m_ExtraAndComment;

    // The name within the archive (the entry's name less the mount prefix).
    const char* GetNameInArchive() const { return m_Name.c_str() + (m_Name.size() - m_NameLength); }
};

// Orders entries by their local header offset (negative, 0, positive).
int CompareFileEntryPysicalPosition(const CFileEntry* a, const CFileEntry* b);
// Orders entries by name, case-insensitively (ASCII folding), byte by byte.
int CompareFileEntryNameIndirect(const CFileEntry* a, const CFileEntry* b);

// One mounted archive.
class CZipArchive {
public:
    enum CWriteOption : uint32_t { ReadOnly = 0, Writable = 1 };
    // Shipped data is trusted: damage found at first use, or a compressed entry, ends the
    // program with a system message. Outside data (downloaded, user files) never does: the
    // archive is refused or answers nothing, with a debug message.
    enum CDataSource : uint32_t { ShippedData = 0, OutsideData = 1 };

    CZipArchive();
    ~CZipArchive();

    // Closes whatever was open and records the archive. The mount path "/" (or any path
    // beginning with "/") mounts the entries under their bare names; otherwise it is a
    // folder path ending in "/" put before every entry name. With delayRead the directory
    // is read on first use and true is returned at once; otherwise it is read now (and
    // the archive file stays open) and the result says whether it could be read.
    bool OpenArchive(const char* path, CWriteOption writeOption, const char* mountPath, bool delayRead,
                     unsigned int flags, CDataSource source = ShippedData);
    // Closes the file and forgets everything. Open streams are detached (they read nothing
    // more); a rewrite in progress is finished and its directory written first, since its
    // entry may already have been moved.
    void CloseArchive();

    // Reads the directory when it has not been read yet. For a shipped archive a failure
    // ends the program ("FATAL ERROR IN ZIP"); for an outside one the archive then holds
    // nothing. True when the directory is available.
    bool CheckArchiveHasBeenRead();
    bool ReadCentralDirector();

    // The name's folder lies under the mount prefix and the entry exists (flags unused).
    bool IsFileInArchive(const char* name, unsigned int flags);
    // For a name under the mount prefix: whether the archive file is newer than otherName.
    bool IsNewer(const char* name, const char* otherName);
    // False when the entry is not here; otherwise true with writable set.
    bool IsWritable(const char* name, bool* writable);
    // Reports matching entries or folders; answers the number of extensions processed.
    int EnumerateFiles(CEnumerateFilesCallback* callback, const CFileEnumInputs* inputs);
    // A new stream over the entry (rewritten from empty with FILE_CREATE), or null.
    CFileBuf* OpenAFileWithinArchive(const char* name, unsigned int flags);
    // The entry OpenAFileWithinArchive would open for these flags (with FILE_PRE_ENUMERATED
    // only a listed one), found in the directory alone; null when there is none.
    CFileEntry* FindEntryToOpen(const char* name, unsigned int flags);

    // Binary search of the name index (case-insensitive). position, when given, receives
    // the index position of the first name not less than name.
    CFileEntry* GetCorrectFileEntry(const char* name, int* position = nullptr);
    void Sort();
    // Compares the mount prefix with the folder path (see the archive tree): with
    // allowShorter false the prefix must be no longer than length.
    bool AvailablePathInfoMatches(const char* folderPath, size_t length, bool allowShorter) const;

    // ---- Rewriting ----
    bool EnableWrites();
    bool CommitChangesAndDisableWrites();
    // Counts a stream on the shared file, opening the file for reading when it is closed.
    bool IncrementOpenFileCount();
    void DecrementOpenFileCount();
    CFileEntry* MoveFileEntryToEndOfArchive(CFileEntry* entry);
    bool WriteLocalFileHeader(CFileEntry* entry);
    bool WriteCentrialDirectory();
    bool WriteACentrialDirectoryEntry(CFileEntry* entry);
    bool WriteCentrialDirectoryEnd(uint32_t directoryOffset);

    // Where the entry's data start in the archive file, read from its local header through
    // file; -1 when the header is damaged or (with checkBounds) the data would run into the
    // directory.
    int64_t GetEntryDataStart(CFileEntry* entry, CFile* file, bool checkBounds);

    // Streams open on the archive, told when the archive closes under them.
    void RegisterStream(CZipFileBuf* stream);
    void UnregisterStream(CZipFileBuf* stream);

    // ---- State ----
    const char* GetArchivePath() const { return m_Path.c_str(); }
    const char* GetMountPrefix() const { return m_MountPrefix.c_str(); }
    bool HasBeenRead() const { return m_HasBeenRead; }
    bool IsDirectoryChanged() const { return m_DirectoryChanged; }
    uint32_t GetEntryCount() const { return static_cast<uint32_t>(m_Entries.size()); }
    // Entries in physical order (ascending local header offset).
    CFileEntry* GetEntry(uint32_t index) const { return m_Entries[index].get(); }
    uint32_t GetOpenFileCount() const { return m_OpenFileCount; }
    uint32_t GetEndSignature() const { return m_EndSignature; }
    CWriteOption GetWriteOption() const { return m_WriteOption; }
    CDataSource GetDataSource() const { return m_DataSource; }
    unsigned int GetOpenFlags() const { return m_OpenFlags; }
    // The shared archive file (null while closed).
    CFile* GetArchiveFile() const { return m_pFile.get(); }

private:
    bool OpenSharedFile(unsigned int extraFlags);
    bool FolderOfNameMatches(const char* name) const;
    void FailRead(const char* why);
    bool ParseDirectory(const uint8_t* bytes, size_t size, uint32_t count, uint32_t directoryOffset);
    int64_t EndOfLastEntryData();

    bool m_HasBeenRead;
    bool m_DirectoryChanged;
    bool m_KeepFileOpen;
    bool m_IsReading;       // guards against reading the directory from inside its own read
    bool m_FileIsWritable;  // the shared file is open for reading and writing
    bool m_ReadFailed;      // a delayed read failed: the archive answers nothing
    std::unique_ptr<CFile> m_pFile;
    std::string m_Path;
    std::string m_MountPrefix;
    std::vector<std::unique_ptr<CFileEntry>> m_Entries;  // physical order
    std::vector<CFileEntry*> m_NameIndex;                 // name order; hidden entries left out
    // The same entries by their case-folded names, the first of m_NameIndex for twins.
    std::unordered_map<std::string, CFileEntry*> m_FoldedNames;
    std::vector<CZipFileBuf*> m_OpenStreams;
    uint32_t m_OpenFileCount;
    unsigned int m_OpenFlags;
    uint32_t m_EndSignature;
    uint32_t m_DirectoryOffset;  // where the directory starts (the end of the entries' data)
    CWriteOption m_WriteOption;
    CDataSource m_DataSource;

    CZipArchive(const CZipArchive&) = delete;
    CZipArchive& operator=(const CZipArchive&) = delete;
};

// A stream over one entry of a mounted archive. Positions count from the entry's data start;
// the length is the entry's uncompressed size. Only a stream that rewrites its entry (opened
// with FILE_CREATE, the entry then being physically last) may write.
class CZipFileBuf : public CFileBuf {
public:
    CZipFileBuf();
    ~CZipFileBuf() override;

    // Attaches the stream to the entry. With FILE_CREATE the stream rewrites the entry on the
    // archive's shared file; otherwise with 0x10 it opens a file of its own, else it shares
    // the archive's file.
    bool OpenEntry(CZipArchive* archive, CFileEntry* entry, unsigned int flags);
    // The archive is closing: a rewrite is finished, then the stream keeps nothing of the
    // archive and reads nothing more.
    void DetachFromArchive();

    size_t Write(const void* data, size_t count) override;
    size_t Read(void* data, size_t count) override;
    bool SeekRelative(int64_t offset) override;
    bool SeekAbsolute(int64_t offset) override;
    int64_t GetPosition() override;  // 0xFFFFFFFF when no entry is attached
    int64_t GetLength() override;    // 0xFFFFFFFF when no entry is attached
    bool SetLength(int64_t length) override;
    // A rewriting stream computes the entry's CRC-32 and rewrites its local header; the
    // directory is written back when the last stream on the archive closes.
    void Close() override;

    CFileEntry* GetEntry() const { return m_pEntry; }

private:
    // The entry's CRC-32, date and time into its local header.
    void FinishRewrite();

    bool m_SeparateHandle;
    int64_t m_Position;  // absolute, in the archive file
    int64_t m_DataStart;
    CFileEntry* m_pEntry;
    CFile* m_pArchiveFile;  // the archive's shared file, or m_pOwnFile
    std::unique_ptr<CFile> m_pOwnFile;
    CZipArchive* m_pArchive;
    unsigned int m_OpenFlags;
    bool m_Rewriting;
};

// A stream that writes one new entry at the end of an archive file. Positions count from
// the new entry's data start. Close finishes the archive: the entry's local header gets its
// size, CRC-32 and DOS date and time, the old directory and the new record follow, and the
// end record (signature "QK\5\6") counts one more entry.
class CFileAppendedToZipArchiveFileBuf : public CFileBuf {
public:
    CFileAppendedToZipArchiveFileBuf();
    ~CFileAppendedToZipArchiveFileBuf() override;

    // Opens the archive (relative to the game resources folder unless rooted) and writes the
    // new local header where the directory was. Fails, leaving the archive untouched, when
    // the archive is missing or has a comment or a directory it cannot account for, or when
    // the name is empty, longer than 255 bytes, would leave the archive's folder (rooted or
    // "..") or is already in the archive (compared without regard to case).
    bool OpenArchiveAndAppend(const char* archivePath, const char* entryName);

    size_t Write(const void* data, size_t count) override;
    size_t Read(void* data, size_t count) override;
    bool SeekRelative(int64_t offset) override;
    bool SeekAbsolute(int64_t offset) override;
    int64_t GetPosition() override;
    int64_t GetLength() override;
    bool SetLength(int64_t length) override;
    void Close() override;

    // False when the last Close could not finish the archive.
    bool GetFinishedCleanly() const { return m_FinishedCleanly; }

private:
    bool Finish();
    void Restore();

    std::unique_ptr<CFile> m_pArchiveFile;
    char m_EntryName[ZIP_MAX_APPENDED_NAME_LENGTH + 1];
    std::vector<uint8_t> m_SavedDirectory;
    uint8_t m_EndRecord[18];
    uint32_t m_EndSignature;
    int64_t m_LocalHeaderOffset;
    int64_t m_DataStart;
    bool m_FinishedCleanly;
};

// A new stream ready to write entryName at the end of the archive, or null.
CFileAppendedToZipArchiveFileBuf* ZipFileOpenCreateAppendToArchive(const char* archivePath, const char* entryName);
