// File streams: the byte-stream buffer CFileBuf, the stream CFile with its open flags, typed
// little-endian I/O, line reading and writing, base folders, path resolution and folder enumeration.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "runtime/JString.h"

class CFile;
class CFileBuf;
class CEnumerateFilesCallback;
class CFileEnumInputs;

// ---- Open flags, shared by every caller of the file layer (combine with OR) ----
// A name with none of the three base flags is relative to the data folder.
constexpr unsigned int FILE_CREATE = 0x1;            // with FILE_WRITE: create or truncate ("wb")
constexpr unsigned int FILE_WRITE = 0x2;             // without CREATE and APPEND: update ("r+b")
constexpr unsigned int FILE_READ = 0x4;              // needed when FILE_WRITE is absent
constexpr unsigned int FILE_BASE_GAME = 0x20;        // relative to the game resources folder
constexpr unsigned int FILE_ARCHIVES_ONLY = 0x40;    // never look on disk
constexpr unsigned int FILE_NOT_LOGGED = 0x80;       // not reported to the load-order log
constexpr unsigned int FILE_MAKE_FOLDERS = 0x100;    // when creating, make missing folders first
constexpr unsigned int FILE_IN_MEMORY = 0x200;       // read the whole file into memory at open
constexpr unsigned int FILE_COMPRESSED = 0x800;      // one compressed block (CZLibCompressor)
constexpr unsigned int FILE_CLEAR_READ_ONLY = 0x1000;// clear the read-only attribute before writing
constexpr unsigned int FILE_APPEND = 0x2000;         // with FILE_WRITE: append ("ab")
constexpr unsigned int FILE_BASE_USER = 0x4000;      // relative to the user data folder
constexpr unsigned int FILE_PRE_ENUMERATED = 0x8000; // archive look-up limited to listed entries
constexpr unsigned int FILE_BASE_DESKTOP = 0x10000;  // relative to the desktop folder
constexpr unsigned int FILE_BASE_MASK = 0x14020;     // any base flag: also keeps archives out
// The name came from outside the code (a data file, an archive entry, a list item): it must
// be a plain relative name. Rooted names, drive names, "./" names, ".." components and
// memory-buffer pseudo names are refused, so such a name cannot leave its base folder.
constexpr unsigned int FILE_NAME_FROM_DATA = 0x100000;

// ---- Byte-stream buffer; the base class is a disk file ----
class CFileBuf {
public:
    CFileBuf();
    // Over a C library stream that someone else opened; with owned, Close closes it.
    explicit CFileBuf(FILE* file, bool owned);
    virtual ~CFileBuf();

    virtual bool IsBuffered();
    // Bytes written / read; 0 when closed.
    virtual size_t Write(const void* data, size_t count);
    virtual size_t Read(void* data, size_t count);
    virtual bool SeekRelative(int64_t offset);
    virtual bool SeekAbsolute(int64_t offset);
    // -1 when closed.
    virtual int64_t GetPosition();
    // 0 when closed.
    virtual int64_t GetLength();
    // Truncates or extends (with zeros) to length.
    virtual bool SetLength(int64_t length);
    // When owned: flush and close. Forgets the stream.
    virtual void Close();
    virtual bool GetCanDoVirtualRead();
    // Pointer to count bytes at the position, which advances (memory buffers only; null here).
    virtual unsigned char* VirtualRead(size_t count);
    // Hands out the memory array, which the buffer forgets (memory buffers only; null here).
    virtual unsigned char* DetachBuffer();
    // One 8-bit line. A line ends at CR LF, CR or LF (CR LF LF is a line end and an empty
    // line); a last line without line end is returned. False at the end.
    virtual bool ReadLine(CJString* line);
    // UTF-16 lines are read from memory buffers only: false here.
    virtual bool ReadUnicodeLine(CJString* line);
    virtual bool ReadLine(char* dst, size_t size);

    // Opens the resolved host file for the flags (read-only attribute, "\" to "/", modes
    // "rb", "r+b", "wb", "ab", folders made with FILE_MAKE_FOLDERS). True marks it owned.
    bool ProtectedOpen(const char* name, unsigned int flags);
    // The C library stream (null when closed or not a disk buffer).
    FILE* GetStdioFile() const { return m_pFile; }

    // The standard CRC-32 (zlib's) of the whole buffer, read from the start.
    uint32_t CalculateCRC32();

    // A new open buffer for the name and flags, searched in the master archive, on disk and
    // in the archive tree in the file layer's order; null when not found.
    static CFileBuf* NewOpen(const char* name, unsigned int flags);

    // Pseudo file names "~CFileBuf 0x<8 hex digits>/<name>" let code that only takes a file
    // name read a buffer in memory. The digits are a token of a registry of live buffers,
    // never an address: a token that names no live buffer is simply not found.
    // The pseudo name of this buffer (registered on first use) with name after the "/".
    void GetFileBufAsFileName(CJString* out, const char* name);
    // The live buffer the pseudo name stands for; null for any other name.
    static CFileBuf* GetFileBufFromFileName(const char* name);
    // Deletes the buffer the pseudo name stands for (nothing for an unknown name).
    static void DeleteFileBufReferencedInFileName(const char* name);
    // True when the name has the pseudo-name form (whether or not its buffer still lives).
    static bool IsFileBufFileName(const char* name);
    // Takes the buffer out of the registry (its pseudo names then name nothing) and returns it.
    static CFileBuf* ClaimFileBufFromFileName(const char* name);

    // Load-order log: the installed function is told about every file opened for reading
    // outside a load session (names holding "Music/" excepted). Null removes it.
    using LoadOrderLogFunction = void (*)(const char* name);
    static void SetLoadOrderLogErrorMessageFunction(LoadOrderLogFunction function);
    static void LoadOrderLogBeginLoadSession(const char* name);
    static void LoadOrderLogEndSession();
    static void LoadOrderLogAddFile(const char* name);

    void SetOwned(bool owned) { m_Owned = owned; }
    bool GetOwned() const { return m_Owned; }

protected:
    FILE* m_pFile;
    bool m_Owned;

private:
    uint32_t m_PseudoNameToken;  // 0 while not registered
    // The C library needs a seek between a read and a write on one stream; remembered here.
    enum { LastOpNone, LastOpRead, LastOpWrite } m_LastOp;
    void PrepareFor(int op);

    CFileBuf(const CFileBuf&) = delete;
    CFileBuf& operator=(const CFileBuf&) = delete;
};

// ---- Folder enumeration ----

// What the file layer reports with each name; archive entries report 0 for both.
struct CFileInfo {
    uint32_t m_Size;  // low 32 bits of the size in bytes
    uint64_t m_Time;  // modification time as a file time (100 ns since 1601)
};

// A folder-enumeration request. The look-in path and folder prefix are not owned.
class CFileEnumInputs {
public:
    enum CRecurseFoldersFlags : uint32_t {
        RecurseAllFolders = 0,       // descend into every subfolder
        RecurseSkipDashFolders = 1,  // descend, except into folders whose names begin with "-"
        RecurseNone = 2              // do not descend
    };
    enum CFilesOrFolders : uint32_t { ListFiles = 0, ListFolders = 1 };
    enum CPathAndNameFlags : uint32_t {
        PathRelativeToBase = 0,  // the callback gets the path relative to the base folder
        NameOnly = 1             // the bare name
    };
    static constexpr int kMaxExtensions = 5;

    CFileEnumInputs();
    CFileEnumInputs(const CFileEnumInputs& other);
    CFileEnumInputs& operator=(const CFileEnumInputs& other);

    // Files in lookIn with one extension (without its dot; "" matches every name).
    void SetFileLookInAndExtension(const char* lookIn, const char* extension);
    // Folders in lookIn; only those whose names begin with "-" when dashFoldersOnly.
    void SetFolderLookIn(const char* lookIn, bool dashFoldersOnly);
    // Ignored when five are stored; a leading "." is dropped.
    void AppendAdditionalExtension(const char* extension);
    void ChangeLookIn(const char* path) { m_pLookInPath = path; }
    void SetRecurseOptions(CRecurseFoldersFlags option) { m_RecurseOption = option; }
    void SetPathAndNameFlag(CPathAndNameFlags option) { m_PathAndNameFlag = option; }

    const char* GetpLookInPath() const { return m_pLookInPath; }
    const char* GetpFolderPrefix() const { return m_pFolderPrefix; }
    int GetNumExtensions() const { return m_NumExtensions; }
    const char* GetpExtension(int i) const;
    uint32_t GetFilesOrFolders() const { return m_FilesOrFolders; }
    CRecurseFoldersFlags GetRecurseFoldersFlag() const { return m_RecurseOption; }
    CPathAndNameFlags GetPathAndNameFlag() const { return m_PathAndNameFlag; }

private:
    CRecurseFoldersFlags m_RecurseOption;
    uint32_t m_FilesOrFolders;
    CPathAndNameFlags m_PathAndNameFlag;
    const char* m_pLookInPath;
    const char* m_pFolderPrefix;
    int m_NumExtensions;
    CJString m_Extensions[kMaxExtensions];
};

// Receives every name an enumeration finds.
class CEnumerateFilesCallback {
public:
    virtual ~CEnumerateFilesCallback() = default;
    // Names accepted so far.
    virtual int GetCount() = 0;
    // Accepts one name.
    virtual void ProcessFileCallBack(const char* name, CFileInfo* info) = 0;
    // True when the name is already held.
    virtual bool IsFileNameInList(const char* name) = 0;

    // The entry the file layer calls: false (and nothing done) for a name already held,
    // else the name is accepted and the answer is true.
    bool ProcessFile(const char* name, uint32_t size, uint64_t time);
};

// Counts matches.
class CRoughFileCounter : public CEnumerateFilesCallback {
public:
    CRoughFileCounter() : m_Count(0) {}
    int GetCount() override { return m_Count; }
    void ProcessFileCallBack(const char*, CFileInfo*) override { ++m_Count; }
    bool IsFileNameInList(const char*) override { return false; }

private:
    int m_Count;
};

// Copies names into the caller's array of fixed-size slots (one every stride bytes) and,
// when given, sizes into the caller's size array. A name longer than maxNameLength
// (when not 0) ends the program with the "Illegal file name" message.
class CEnumerateFilesToStaticArray : public CEnumerateFilesCallback {
public:
    CEnumerateFilesToStaticArray(int maxNameLength, char* names, unsigned long* sizes, int maxCount,
                                 int stride);
    int GetCount() override { return m_Count; }
    void ProcessFileCallBack(const char* name, CFileInfo* info) override;
    bool IsFileNameInList(const char* name) override;

private:
    int m_Count;
    int m_MaxCount;
    int m_NextIndex;
    int m_MaxNameLength;
    char* m_pNames;
    unsigned long* m_pSizes;
    int m_Stride;
};

// Forwards the three callback operations to an owner object.
template <class TOwner>
class CEnumerateFilesCallbackTemplate : public CEnumerateFilesCallback {
public:
    explicit CEnumerateFilesCallbackTemplate(TOwner* owner) : m_pOwner(owner) {}
    int GetCount() override { return m_pOwner->EnumerateFilesCallbackGetCount(); }
    void ProcessFileCallBack(const char* name, CFileInfo* info) override
    {
        m_pOwner->EnumerateFilesCallbackProcessFileCallBack(name, info);
    }
    bool IsFileNameInList(const char* name) override
    {
        return m_pOwner->EnumerateFilesCallbackIsFileNameInList(name);
    }

private:
    TOwner* m_pOwner;
};

// Walks one host folder (and, by the request's recursion option, its subfolders), handing
// each match to the callback. Names are given from prefixLength characters of the folder
// text on (the path relative to the base folder) or bare, as the request says.
void BuildFileList(CEnumerateFilesCallback* callback, const CFileEnumInputs* inputs, size_t prefixLength);

// ---- The file stream ----
class CFile {
public:
    // Options of SetDataPath: the value 0 of each means "do it".
    enum CPrintOption { PrintToLoadOrderLog = 0, DontPrintToLoadOrderLog = 1 };
    enum CUseDatFileOption { SearchMasterArchives = 0, DontSearchMasterArchives = 1 };
    enum CEnumerateZipsOption { MountDataFolderZips = 0, DontMountDataFolderZips = 1 };

    // Chunk sizes of the whole-file operations.
    static constexpr size_t kCopyChunkSize = 0x80000;
    static constexpr size_t kCompareChunkSize = 65536;

    CFile();
    virtual ~CFile();
    // For a compressed write, writes the compressed file first; then closes and deletes
    // the buffer. The stream is always closed afterwards.
    virtual void Close();
    // Close, answering whether everything pending was written (the compressed block of a
    // FILE_COMPRESSED write, the flush of a disk file). A failed compressed write leaves no
    // target file behind.
    bool CloseAndCheck();

    // ---- Opening ----
    bool Open(const char* name, unsigned int flags);
    bool Open(const CJString& name, unsigned int flags);
    // Takes ownership of buffer (closing the current one); null gives false.
    bool Open(CFileBuf* buffer, unsigned int flags);
    // Appends a new entry named entryName to the zip archive archivePath (a name relative to
    // the game resources folder); Close finishes the archive. This is the only way to
    // append: an ordinary Open treats ";" in a name as a plain character.
    bool OpenAppendToZipArchive(const char* archivePath, const char* entryName);
    // The buffer, which the stream forgets (the caller owns it).
    CFileBuf* DetachFileBuf();
    CFileBuf* GetFileBuf() const { return m_pFileBuf; }
    bool IsOpen() const { return m_pFileBuf != nullptr; }
    // Whether an open for reading (base flags kept, not logged) would succeed, answered from
    // the archive tree's directory and the folders' case indexes without opening anything:
    // true for an archive entry or a file on disk (not a folder).
    static bool Exists(const char* name, unsigned int flags);
    // The same search; when found, info (when given) receives the file's size and time as an
    // enumeration reports them (an archive entry's unpacked size and stored date).
    static bool GetFileInfo(const char* name, unsigned int flags, CFileInfo* info);

    // ---- Raw access (nothing, 0 or false when closed) ----
    size_t Read(void* data, size_t count);
    size_t Write(const void* data, size_t count);
    size_t Write(char c);
    bool SeekAbsolute(int64_t offset);
    bool SeekRelative(int64_t offset);
    int64_t GetPosition();  // -1 when closed
    int64_t GetLength();
    bool SetLength(int64_t length);
    // Pointer to count bytes inside a memory buffer, advancing the position; null otherwise.
    unsigned char* VirtualRead(size_t count);

    // ---- Typed little-endian writes: int, unsigned int, long, unsigned long and float
    // write 4 bytes (long as its low 32 bits), long long 8, bool and unsigned char 1;
    // 8-bit text writes a 32-bit byte count and the bytes without terminator. int64_t is a
    // long on this platform and so writes 4 bytes: 8-byte values are written as long long. ----
    CFile& operator<<(int v);
    CFile& operator<<(unsigned int v);
    CFile& operator<<(long v);
    CFile& operator<<(unsigned long v);
    CFile& operator<<(long long v);
    CFile& operator<<(float v);
    CFile& operator<<(bool v);
    CFile& operator<<(unsigned char v);
    CFile& operator<<(const char* text);

    // ---- Typed reads of the same widths (long sign-extended). A short read leaves the
    // variable unchanged. ----
    CFile& operator>>(int& v);
    CFile& operator>>(unsigned int& v);
    CFile& operator>>(long& v);
    CFile& operator>>(unsigned long& v);
    CFile& operator>>(long long& v);
    CFile& operator>>(float& v);
    CFile& operator>>(bool& v);
    CFile& operator>>(unsigned char& v);
    // Counted 8-bit text into a character array: clears errno, reads the 32-bit count;
    // when the count is more than the bytes left or count + 1 does not fit the array,
    // sets errno to ERANGE and reads nothing more; else reads the text and a terminator.
    template <size_t N>
    CFile& operator>>(char (&dst)[N])
    {
        ReadCountedText(dst, N);
        return *this;
    }
    // The same with the destination's size given; true when the text was read.
    bool ReadCountedText(char* dst, size_t dstSize);

    // ---- Text ----
    // False at the end. In a UTF-16 file a line of characters up to 255 comes back 8-bit.
    bool ReadLine(CJString* line);
    bool ReadLineSkippingBlankLines(CJString* line);
    // Copies the line when its length + 1 fits size; false otherwise.
    bool ReadLineIntoFixedSizeBuffer(char* dst, size_t size);
    // The text (widened to 16 bits in a UTF-16 file); no terminator, no line end.
    void WriteString(const CJString& text);
    void WriteString(const char* text);
    // A 16-bit string in an 8-bit file is written in its "UNICODE-HEX<" form.
    void WriteStringUnicodeEnabled(const CJString* text);
    // The text, "\r\n", then one tab per indent level when indenting is enabled.
    void WriteLine(const char* text);
    void WriteLine(const CJString& text);
    void WriteLineUnicodeEnabled(const CJString* text);
    void Indent();
    void Exdent();
    void DisableIndenting() { m_IndentingEnabled = false; }
    void SetIndentingEnabled(bool enabled) { m_IndentingEnabled = enabled; }
    bool GetIndentingEnabled() const { return m_IndentingEnabled; }
    uint32_t GetIndentLevel() const { return m_IndentLevel; }
    const CJString& GetFileName() const { return m_FileName; }
    uint32_t GetLineNumber() const { return m_LineNumber; }
    unsigned int GetOpenFlags() const { return m_OpenFlags; }
    bool IsUnicode() const { return m_IsUnicode; }

    // ---- Whole-file operations ----
    using ProgressFunction = void (*)(float fraction);
    // Copies the whole file from its start to the target's start.
    bool CopyTo(CFile* target, ProgressFunction progress = nullptr);
    bool CopyTo(const char* name, unsigned int flags, ProgressFunction progress = nullptr);
    // Equal lengths and equal bytes.
    bool FilesContentsAreIdentical(CFile* other);
    // Moves count bytes from source to destination, towards the start only.
    bool MoveBytesWithinFile(int64_t destination, int64_t source, int64_t count);

    // ---- Base folders and path resolution ----
    // The prefix of the base folder the flags choose (game resources, user data, desktop,
    // or the data folder). Each ends with "/".
    static CJString GetBasePrefix(unsigned int flags);
    static CJString GetGameBasePrefix();
    static CJString GetUserBasePrefix();
    static CJString GetDesktopBasePrefix();
    static CJString GetDataBasePrefix();
    // Replace the computed prefixes (a folder; "/" is added when missing). Null goes back to
    // computing the folder from the host at the next use. The platform entry and tests use these.
    static void SetGameBasePrefix(const char* folder);
    static void SetUserBasePrefix(const char* folder);
    static void SetDesktopBasePrefix(const char* folder);

    // Extra flags for rooted names ("/", "\", "X:") and "./" names: 0x80 when flags has a
    // base flag, else 0xA0; 0 for every other name and for names shorter than 2 characters.
    static unsigned int GetAdditionalFlagsFromPathName(const char* name, unsigned int flags);
    // True when a name is a plain relative name that stays inside its base folder (what a
    // name from data must be): not rooted, no drive, no "./" start, no ".." component, not
    // a memory-buffer pseudo name, not empty.
    static bool IsSafeRelativeName(const char* name);
    // The host path of a name: rooted names are kept; else the base prefix and the name
    // (without a leading "./") joined with "/".
    static void MakeBasePathName(CJString* out, const char* name, unsigned int flags);
    static CJString MakeBasePathName(const char* name, unsigned int flags);
    // The same into a buffer of size bytes; false (dst empty) when it does not fit.
    static bool MakeBasePathName(char* dst, size_t size, const char* name, unsigned int flags);
    // The archive file holding the name in the newest archive root, else the host path.
    static CJString GetNativeFileName(const char* name, unsigned int flags);
    static bool Delete(const char* name, unsigned int flags);
    static bool FolderExists(const char* name, unsigned int flags);
    static bool CreateFolderRecursive(const char* name, unsigned int flags);
    static bool IsWritable(const char* name, unsigned int flags);
    // The first free name of format (one integer conversion) in the base folder of flags,
    // relative to that base folder. False when no free name could be made.
    static bool GetAvilableName(CJString* dst, const char* format, unsigned int flags);
    static bool IsNewer(const char* name, unsigned int flags, const char* otherName, unsigned int otherFlags);
    static bool IsNewer(const char* name, const char* otherName);
    static bool IsFileInAnArchive(const char* name, unsigned int flags);
    static const char* GetCacheFolderName();

    // Mounts the data: master archives, then the data path, then the zip files of the data
    // folder. A second call while archives are mounted ends the program with status -1.
    static void SetDataPath(const char* path, CPrintOption printOption, CUseDatFileOption useDatFileOption,
                            CEnumerateZipsOption enumerateZipsOption);
    // Unmounts every archive (when any is mounted) and clears the master-archive flag.
    static void CloseDataPath();
    // The current data path ("Contents/Resources/" until SetDataPath).
    static const char* GetDataPath();
    static bool IsUsingAMasterArchiveFile();
    // True when SetDataPath was asked to report reads to the load-order log.
    static bool GetShouldPrintToLoadOrderLog();

    // ---- Folder enumeration ----
    // Disk pass, then archive pass; the callback's count.
    static int EnumerateFiles(CEnumerateFilesCallback* callback, CFileEnumInputs* inputs, unsigned int flags);
    static int RoughCountFiles(CFileEnumInputs* inputs, unsigned int flags);
    // Names into maxCount slots of entrySize bytes (and sizes, when given); the number stored.
    static int EnumerateFiles(CFileEnumInputs* inputs, char* names, unsigned long* sizes, int entrySize,
                              int maxCount, unsigned int flags);

private:
    static bool IsNewerWorker(const char* name, unsigned int flags, const char* otherName, unsigned int otherFlags);
    void DetectByteOrderMark();
    bool WriteCompressedTarget();
    bool ReadExact(void* data, size_t count);

    CFileBuf* m_pFileBuf;
    uint32_t m_IndentLevel;
    bool m_IndentingEnabled;
    unsigned int m_OpenFlags;
    bool m_IsUnicode;
    CJString m_FileName;
    CJString m_CompressedTargetName;
    uint32_t m_LineNumber;

    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
};
