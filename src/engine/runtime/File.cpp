// The file stream CFile and the disk buffer CFileBuf: opening by name, typed little-endian
// I/O, line reading and writing, whole-file operations, pseudo names and the load-order log.
#include "runtime/File.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "runtime/FileTools.h"
#include "runtime/MemFile.h"
#include "runtime/Performance.h"
#include "runtime/ZLibCompressor.h"
#include "runtime/ZipArchiveTree.h"
#include "runtime/ZipFile.h"

namespace {

// ---- Pseudo names: a registry of live buffers keyed by an opaque token ----
const char kPseudoNamePrefix[] = "~CFileBuf 0x";
// sizeof counts the terminating zero, so one is taken off and only the visible prefix is compared.
constexpr size_t kPseudoNamePrefixLength = sizeof(kPseudoNamePrefix) - 1;

// The map does not own the buffers. An entry leaves it when its buffer is claimed or destroyed, so
// a pointer found here is still alive. m_NextToken is where the search for a free token starts.
struct SPseudoNameRegistry {
    std::map<uint32_t, CFileBuf*> m_Buffers;
    uint32_t m_NextToken = 1;
};
SPseudoNameRegistry& PseudoNames()
{
    // Never destroyed: buffers held by static objects may outlive every other static.
    static SPseudoNameRegistry* s_pRegistry = new SPseudoNameRegistry;
    return *s_pRegistry;
}

// Answers -1 for any other character, the terminating zero included; that stops
// ParsePseudoNameToken at the end of a short name before it reads beyond it.
int HexDigitValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The token of a pseudo name; false when the name does not have the form.
bool ParsePseudoNameToken(const char* name, uint32_t* token)
{
    if (!name || std::strncmp(name, kPseudoNamePrefix, kPseudoNamePrefixLength) != 0) return false;
    uint32_t value = 0;
    const char* p = name + kPseudoNamePrefixLength;
    // Exactly eight digits are needed, highest first: "0000001A" gives 26. What follows them is
    // not looked at, so the "/name" part is free text, and *token is written only on success.
    for (int i = 0; i < 8; ++i) {
        int d = HexDigitValue(p[i]);
        if (d < 0) return false;
        value = (value << 4) | static_cast<uint32_t>(d);
    }
    *token = value;
    return true;
}

// ---- Load-order log ----
CFileBuf::LoadOrderLogFunction s_LoadOrderLogFunction = nullptr;
// Depth of the open load sessions. LoadOrderLogAddFile reports a name only while this is 0.
int s_LoadOrderSessionCount = 0;

// Works on values rather than memory, so the bytes come out the same on any host: 0x12345678 is
// stored as 78 56 34 12.
void PutLE32(unsigned char* b, uint32_t v)
{
    b[0] = static_cast<unsigned char>(v);
    b[1] = static_cast<unsigned char>(v >> 8);
    b[2] = static_cast<unsigned char>(v >> 16);
    b[3] = static_cast<unsigned char>(v >> 24);
}

}  // namespace

// =====================================================================================
// CFileBuf
// =====================================================================================

CFileBuf::CFileBuf() : m_pFile(nullptr), m_Owned(false), m_PseudoNameToken(0), m_LastOp(LastOpNone) {}

// Wraps a stream that is already open. With owned false, Close merely forgets the stream and
// leaves it open for whoever supplied it.
CFileBuf::CFileBuf(FILE* file, bool owned) : m_pFile(file), m_Owned(owned), m_PseudoNameToken(0), m_LastOp(LastOpNone)
{
}

CFileBuf::~CFileBuf()
{
    // A pseudo name may outlive its buffer. Taking the entry out makes a later look-up answer null
    // instead of a dead pointer.
    if (m_PseudoNameToken != 0) PseudoNames().m_Buffers.erase(m_PseudoNameToken);
    CFileBuf::Close();
}

// Read and Write call this after their own null check, so m_pFile is set here. From LastOpNone
// either direction may start without the extra seek.
void CFileBuf::PrepareFor(int op)
{
    // Switching between reading and writing on one C stream needs a positioning call.
    if (m_LastOp != LastOpNone && m_LastOp != op) fseeko(m_pFile, 0, SEEK_CUR);
    m_LastOp = op == LastOpRead ? LastOpRead : LastOpWrite;
}

bool CFileBuf::IsBuffered() { return false; }

size_t CFileBuf::Write(const void* data, size_t count)
{
    if (!m_pFile || count == 0) return 0;
    PrepareFor(LastOpWrite);
    return fwrite(data, 1, count, m_pFile);
}

size_t CFileBuf::Read(void* data, size_t count)
{
    if (!m_pFile || count == 0) return 0;
    PrepareFor(LastOpRead);
    return fread(data, 1, count, m_pFile);
}

bool CFileBuf::SeekRelative(int64_t offset)
{
    if (!m_pFile) return false;
    // The seek below is itself the positioning call that C demands between reading and writing, so
    // the remembered direction can be dropped.
    m_LastOp = LastOpNone;
    return fseeko(m_pFile, static_cast<off_t>(offset), SEEK_CUR) == 0;
}

bool CFileBuf::SeekAbsolute(int64_t offset)
{
    if (!m_pFile || offset < 0) return false;
    m_LastOp = LastOpNone;
    return fseeko(m_pFile, static_cast<off_t>(offset), SEEK_SET) == 0;
}

int64_t CFileBuf::GetPosition()
{
    if (!m_pFile) return -1;
    return ftello(m_pFile);
}

int64_t CFileBuf::GetLength()
{
    if (!m_pFile) return 0;
    // A plain file's size comes from the system without moving the stream, once the writes
    // still in the stream's buffer have gone out.
    if (m_LastOp == LastOpWrite) fflush(m_pFile);
    struct stat st;
    if (fstat(fileno(m_pFile), &st) == 0 && S_ISREG(st.st_mode)) return st.st_size;
    // Anything but a regular file is measured by going to its end and back to where it stood. A
    // stream that cannot seek reports length 0.
    off_t here = ftello(m_pFile);
    if (fseeko(m_pFile, 0, SEEK_END) != 0) return 0;
    off_t end = ftello(m_pFile);
    fseeko(m_pFile, here, SEEK_SET);
    m_LastOp = LastOpNone;
    return end < 0 ? 0 : end;
}

bool CFileBuf::SetLength(int64_t length)
{
    if (!m_pFile || length < 0) return false;
    // Bytes still in the stream's buffer go out before the cut; flushed later, they could make the
    // file longer again. The stream position is not moved.
    fflush(m_pFile);
    m_LastOp = LastOpNone;
    return ftruncate(fileno(m_pFile), static_cast<off_t>(length)) == 0;
}

// Safe to repeat: the first call clears the pointer, so a second one finds nothing to close. The
// destructor and ProtectedOpen both rely on this.
void CFileBuf::Close()
{
    if (m_pFile && m_Owned) {
        fflush(m_pFile);
        fclose(m_pFile);
    }
    m_pFile = nullptr;
    m_Owned = false;
    m_LastOp = LastOpNone;
}

// A disk stream has no memory of its own to lend. Callers ask this first and fall back to Read, as
// WriteCompressedTarget does.
bool CFileBuf::GetCanDoVirtualRead() { return false; }
unsigned char* CFileBuf::VirtualRead(size_t) { return nullptr; }
unsigned char* CFileBuf::DetachBuffer() { return nullptr; }
bool CFileBuf::ReadUnicodeLine(CJString*) { return false; }
bool CFileBuf::ReadLine(char*, size_t) { return false; }

// Reads through the virtual Read, GetPosition and SeekAbsolute, so every buffer kind built
// on this one (a zip entry, an entry being appended) reads its lines from its own bytes.
bool CFileBuf::ReadLine(CJString* line)
{
    line->EmptyContentsButPreserveBuffer();
    // The loop reads in blocks and usually goes past the end of the line, so the start is kept to
    // work out where the next line begins.
    int64_t start = GetPosition();
    if (start < 0) return false;

    // The block size starts from the capacity the caller's string already has, but at least 80,
    // and doubles each round: a long line is read as 79 bytes, then 159, then 319.
    uint32_t room = line->GetCharacterCapacity();
    if (room < 80) room = 80;
    std::string bytes;
    // Everything before this index is known to hold no line end, so a long line is not searched
    // again from its beginning after each block.
    size_t searched = 0;
    for (;;) {
        size_t want = room - 1;
        size_t old = bytes.size();
        bytes.resize(old + want);
        size_t got = Read(&bytes[old], want);
        bytes.resize(old + got);

        size_t end = bytes.find_first_of("\r\n", searched);
        if (end != std::string::npos) {
            // CR LF, CR or LF ends the line: the same rule as memory buffers.
            size_t consumed = end + 1;
            if (bytes[end] == '\r') {
                // When the CR is the last byte of the block, one more byte must be read to see
                // whether an LF belongs to it. Without that, the LF would show up as an empty line
                // in the next call.
                if (end + 1 < bytes.size()) {
                    if (bytes[end + 1] == '\n') ++consumed;
                } else {
                    char next = 0;
                    if (Read(&next, 1) == 1 && next == '\n') ++consumed;
                }
            }
            // Puts the stream just behind the line end. For "ab\r\ncd" the end is at 2 and
            // consumed is 4, so the next call starts at "cd".
            SeekAbsolute(start + static_cast<int64_t>(consumed));
            line->Set(bytes.data(), static_cast<uint32_t>(end));
            return true;
        }
        searched = bytes.size();
        // A short read means the end of the data. A file that ends with a line break therefore
        // gives no extra empty line: the next call reads nothing and answers false.
        if (got < want) {
            // The end of the file: what was read is the last line (none when nothing was).
            if (bytes.empty()) return false;
            line->Set(bytes.data(), static_cast<uint32_t>(bytes.size()));
            return true;
        }
        room *= 2;
    }
}

// Opens a disk file for this buffer in two ways: reading and updating need a file that exists,
// while creating and appending may add one and its folders. Names are checked and turned into a
// host path first, and the buffer's own state changes only after an open has succeeded.
bool CFileBuf::ProtectedOpen(const char* name, unsigned int flags)
{
    static CPerformanceMonitor s_Monitor("fopen");
    CPerformanceMonitorScope section(s_Monitor);
    if (!name || !*name) return false;
    if ((flags & FILE_NAME_FROM_DATA) && !CFile::IsSafeRelativeName(name)) return false;

    // Host paths use "/".
    std::string turned(name);
    for (char& c : turned)
        if (c == '\\') c = '/';

    CJString resolved;
    CFile::MakeBasePathName(&resolved, turned.c_str(), flags);
    // Matched without regard to case: the real case of every existing component is put in.
    std::string path(resolved.GetCharPtr());
    // The call corrects the case inside path's own bytes, and its answer lets the branch for
    // existing files skip fopen for anything that is not a file.
    const EHostEntry found = findFileCaseAndKind(path.data());

    if ((flags & FILE_CLEAR_READ_ONLY) && (flags & FILE_WRITE)) {
        if (DoesFileHaveReadOnlyAttribute(path.c_str())) SetFileReadOnlyAttribute(path.c_str(), false);
    }

    FILE* file = nullptr;
    CFolderStamp folderBefore;
    // FILE_WRITE alone is not creating: it updates an existing file in place.
    bool creating = (flags & FILE_WRITE) && (flags & (FILE_CREATE | FILE_APPEND));
    if (!creating) {
        // "r+b" neither cuts the file to nothing nor creates a missing one, so updating a file
        // that is not there fails.
        const char* mode = (flags & FILE_WRITE) ? "r+b" : "rb";
        file = found == kHostEntryFile ? fopen(path.c_str(), mode) : nullptr;
        // Code may name a file relative to the working folder; a name from data may not.
        if (!file && !(flags & FILE_NAME_FROM_DATA)) file = fopen_if_not_dir(turned.c_str(), mode);
    } else {
        const char* mode = (flags & FILE_APPEND) ? "ab" : "wb";
        struct stat st;
        bool isFolder = stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        if (!isFolder) {
            // Taken before fopen can add an entry, because NoteFolderEntryChange below is given
            // the folder's state from before the change.
            folderBefore = GetFolderStamp(path.c_str());
            file = fopen(path.c_str(), mode);
            // Folders are made only after a first attempt has failed and no such file exists, so
            // the usual case costs nothing extra.
            if (!file && (flags & FILE_MAKE_FOLDERS) && !FileExists(path.c_str())) {
                std::string folder = path;
                size_t slash = folder.find_last_of('/');
                // For "a/b/c.txt" the folder is "a/b". A slash at position 0 means the root, which
                // needs no making.
                if (slash != std::string::npos && slash > 0) {
                    folder.resize(slash);
                    if (CreateDirectoryRecursive(folder.c_str())) {
                        // The new folders may have changed which components exist.
                        path = resolved.GetCharPtr();
                        findFileCase(path.data());
                        folderBefore = GetFolderStamp(path.c_str());
                        file = fopen(path.c_str(), mode);
                    }
                }
            }
        }
    }
    if (!file) return false;
    // A created file is a new entry of its folder (truncating or appending to an existing one
    // is not, but telling the folder's case index costs little).
    if (creating) NoteFolderEntryChange(folderBefore, nullptr, path.c_str());
    // The stream held before is let go only now; every failure above returns with it untouched.
    Close();
    m_pFile = file;
    m_Owned = true;
    m_LastOp = LastOpNone;
    return true;
}

// Runs over the virtual SeekAbsolute and Read, so derived buffers are summed over their own bytes.
// It starts at offset 0 wherever the position was and leaves it after the last byte read. Empty
// data, or a buffer that cannot seek, gives 0.
uint32_t CFileBuf::CalculateCRC32()
{
    uLong crc = crc32(0L, Z_NULL, 0);
    if (!SeekAbsolute(0)) return static_cast<uint32_t>(crc);
    std::vector<unsigned char> chunk(65536);
    for (;;) {
        size_t got = Read(chunk.data(), chunk.size());
        if (got == 0) break;
        crc = crc32(crc, chunk.data(), static_cast<uInt>(got));
        // A chunk that is not full was the last one, which saves a further read that would return
        // nothing.
        if (got < chunk.size()) break;
    }
    return static_cast<uint32_t>(crc);
}

// Finds and opens a name, and hands the new buffer to the caller, who must delete it. Reading
// tries the pre-enumerated archive tree, then the disk, then the tree once more without that flag;
// LocateForReading follows the same order and must be changed together with this.
CFileBuf* CFileBuf::NewOpen(const char* name, unsigned int flags)
{
    if (!name || !*name) return nullptr;
    if ((flags & FILE_NAME_FROM_DATA) && !CFile::IsSafeRelativeName(name)) return nullptr;
    // Logged before the search, so a name that is found nowhere is reported as well.
    if (CFile::GetShouldPrintToLoadOrderLog() && (flags & FILE_READ) && !(flags & FILE_NOT_LOGGED))
        LoadOrderLogAddFile(name);

    // A name asked for with any of the base flags bypasses the archive tree altogether.
    const bool useTree = CFile::IsUsingAMasterArchiveFile() && !(flags & FILE_BASE_MASK);
    CFileBuf* buffer = nullptr;

    auto tryDisk = [&]() -> CFileBuf* {
        // A buffer that could not open its file is deleted at once, so the steps below see either
        // an open buffer or null.
        CFileBuf* disk = new CFileBuf();
        if (disk->ProtectedOpen(name, flags)) return disk;
        delete disk;
        return nullptr;
    };

    if (!(flags & FILE_WRITE)) {
        // Flags with neither FILE_READ nor FILE_WRITE open nothing.
        if (!(flags & FILE_READ)) return nullptr;
        // Each search step is a profiler section of its own: their costs show at start-up.
        if (useTree) {
            static CPerformanceMonitor s_Monitor("OpenFromPreEnumeratedZipArchiveTree");
            CPerformanceMonitorScope section(s_Monitor);
            buffer = CZipArchiveTree::GetpZipArchiveTree()->OpenAFileWithinArchive(name, flags | FILE_PRE_ENUMERATED);
        }
        if (!buffer && !(flags & FILE_ARCHIVES_ONLY)) {
            static CPerformanceMonitor s_Monitor("OpenFileTryFOpenFirst");
            CPerformanceMonitorScope section(s_Monitor);
            buffer = tryDisk();
        }
        if (!buffer && useTree) {
            static CPerformanceMonitor s_Monitor("OpenFromZipArchiveTree");
            CPerformanceMonitorScope section(s_Monitor);
            buffer = CZipArchiveTree::GetpZipArchiveTree()->OpenAFileWithinArchive(name, flags);
        }
        if (!buffer) {
            static CPerformanceMonitor s_Monitor("OpenNeverFound");
            CPerformanceMonitorScope section(s_Monitor);
            return nullptr;
        }
    } else if (flags & FILE_CREATE) {
        // ";" is a plain character here: appending to an archive is OpenAppendToZipArchive.
        if (useTree) buffer = CZipArchiveTree::GetpZipArchiveTree()->OpenAFileWithinArchive(name, flags);
        // The disk is used when there is no tree or the tree gave no buffer, unless the caller
        // allows archives only.
        if (!buffer && !(flags & FILE_ARCHIVES_ONLY)) buffer = tryDisk();
    } else {
        // Updating or appending to a plain file works on disk only, so a request limited to
        // archives has nowhere to go.
        if (flags & FILE_ARCHIVES_ONLY) return nullptr;
        buffer = tryDisk();
    }
    if (buffer) buffer->m_Owned = true;
    return buffer;
}

// Gives the buffer a name that can pass through code which only takes file names. The token is
// made on the first call and kept, so later calls differ only in the trailing text: token 26 with
// "a.txt" gives "~CFileBuf 0x0000001A/a.txt". Ownership stays where it was until the name is
// claimed.
void CFileBuf::GetFileBufAsFileName(CJString* out, const char* name)
{
    SPseudoNameRegistry& registry = PseudoNames();
    if (m_PseudoNameToken == 0) {
        // Tokens are never 0 and never reused while their buffer lives.
        uint32_t token = registry.m_NextToken;
        while (token == 0 || registry.m_Buffers.count(token)) ++token;
        registry.m_NextToken = token + 1;
        m_PseudoNameToken = token;
        registry.m_Buffers[token] = this;
    }
    out->Format("%s%08X/%s", kPseudoNamePrefix, m_PseudoNameToken, name ? name : "");
}

// Tests the form of the name only; the buffer behind it may already be gone.
bool CFileBuf::IsFileBufFileName(const char* name)
{
    uint32_t token;
    return ParsePseudoNameToken(name, &token);
}

// Answers null both for a name of another form and for a token whose buffer has been claimed or
// destroyed. The pointer is lent, not given.
CFileBuf* CFileBuf::GetFileBufFromFileName(const char* name)
{
    uint32_t token;
    if (!ParsePseudoNameToken(name, &token)) return nullptr;
    auto& buffers = PseudoNames().m_Buffers;
    auto it = buffers.find(token);
    return it == buffers.end() ? nullptr : it->second;
}

// Passes the buffer to the caller, who must delete it from now on. The name finds nothing
// afterwards.
CFileBuf* CFileBuf::ClaimFileBufFromFileName(const char* name)
{
    CFileBuf* buffer = GetFileBufFromFileName(name);
    if (buffer) {
        PseudoNames().m_Buffers.erase(buffer->m_PseudoNameToken);
        // With the token at 0 the destructor leaves the registry alone, and a later
        // GetFileBufAsFileName gives out a new name.
        buffer->m_PseudoNameToken = 0;
    }
    return buffer;
}

// A name without a live buffer looks up as null, and deleting null does nothing.
void CFileBuf::DeleteFileBufReferencedInFileName(const char* name)
{
    delete GetFileBufFromFileName(name);  // the destructor takes it out of the registry
}

void CFileBuf::SetLoadOrderLogErrorMessageFunction(LoadOrderLogFunction function)
{
    s_LoadOrderLogFunction = function;
}

void CFileBuf::LoadOrderLogBeginLoadSession(const char*) { ++s_LoadOrderSessionCount; }

void CFileBuf::LoadOrderLogEndSession()
{
    // An end without a begin is ignored. A count of -1 would never equal 0 on its own and would
    // silence the log.
    if (s_LoadOrderSessionCount > 0) --s_LoadOrderSessionCount;
}

// Names are reported only outside a load session and only when a function is installed. A name
// with "Music/" anywhere in it, in exactly that case, is left out.
void CFileBuf::LoadOrderLogAddFile(const char* name)
{
    if (s_LoadOrderSessionCount == 0 && s_LoadOrderLogFunction && name && !std::strstr(name, "Music/"))
        s_LoadOrderLogFunction(name);
}

// =====================================================================================
// CFile: opening and closing
// =====================================================================================

CFile::CFile()
    : m_pFileBuf(nullptr),
      m_IndentLevel(0),
      m_IndentingEnabled(true),
      m_OpenFlags(0),
      m_IsUnicode(false),
      m_LineNumber(0)
{
}

CFile::~CFile() { CFile::Close(); }

// Drops the result. Code that must know whether its writes reached the file calls CloseAndCheck.
void CFile::Close() { CloseAndCheck(); }

// The order matters: the packed target is written while the buffer still holds its data, the flush
// result is taken before Close discards it, and an appended archive entry is asked for its verdict
// after Close but before the delete. A stream that is not open counts as success.
bool CFile::CloseAndCheck()
{
    if (!m_pFileBuf) return true;
    bool ok = true;
    if ((m_OpenFlags & FILE_COMPRESSED) && (m_OpenFlags & FILE_WRITE) && m_CompressedTargetName.ContainsSomething())
        ok = WriteCompressedTarget();
    FILE* stdioFile = m_pFileBuf->GetStdioFile();
    // A stream the buffer does not own is neither flushed nor closed here.
    if (stdioFile && m_pFileBuf->GetOwned()) {
        if (fflush(stdioFile) != 0) ok = false;
    }
    m_pFileBuf->Close();
    if (CFileAppendedToZipArchiveFileBuf* append = dynamic_cast<CFileAppendedToZipArchiveFileBuf*>(m_pFileBuf))
        if (!append->GetFinishedCleanly()) ok = false;
    delete m_pFileBuf;
    m_pFileBuf = nullptr;
    m_CompressedTargetName.Empty();
    return ok;
}

bool CFile::WriteCompressedTarget()
{
    // Without these two flags the inner Open makes a plain file. Keeping FILE_COMPRESSED would
    // collect the packed bytes in memory and start the packing over again at close.
    unsigned int targetFlags = m_OpenFlags & ~(FILE_COMPRESSED | FILE_IN_MEMORY);
    CFile target;
    if (!target.Open(m_CompressedTargetName, targetFlags)) return false;
    // Only a disk file has a C stream behind it. The clean-up at the end deletes a file in that
    // case alone, not an archive entry.
    bool onDisk = target.GetFileBuf()->GetStdioFile() != nullptr;

    int64_t length = GetLength();
    // The length is passed on as 32 bits below, so anything longer than 4 GiB minus one byte is
    // refused instead of being cut.
    bool ok = length >= 0 && length <= 0xFFFFFFFFll;
    std::vector<unsigned char> copy;
    const unsigned char* data = nullptr;
    if (ok && length > 0) {
        SeekAbsolute(0);
        // A buffer that can lend its memory saves a second copy of the whole data; otherwise, or
        // when it lends nothing, the bytes are read into the vector.
        if (m_pFileBuf->GetCanDoVirtualRead()) {
            data = m_pFileBuf->VirtualRead(static_cast<size_t>(length));
        }
        if (!data) {
            copy.resize(static_cast<size_t>(length));
            SeekAbsolute(0);
            ok = Read(copy.data(), copy.size()) == copy.size();
            data = copy.data();
        }
    }
    // An empty file has no data pointer, so the compressor gets a valid address together with
    // length 0.
    static const unsigned char s_Nothing = 0;
    if (ok) ok = CZLibCompressor::CompressAndWrite(&target, data ? data : &s_Nothing, static_cast<uint32_t>(length), 6);
    // Closed even after a failure, since the target must not be open when it is deleted; a close
    // that fails also spoils the result.
    if (!target.CloseAndCheck()) ok = false;
    // A half-written block would later read as garbage: leave no file rather than a bad one.
    if (!ok && onDisk) Delete(m_CompressedTargetName.GetCharPtr(), targetFlags);
    return ok;
}

bool CFile::Open(const CJString& name, unsigned int flags) { return Open(name.GetCharPtr(), flags); }

// Opens a name by one of four routes: a pseudo name hands over its memory buffer, FILE_COMPRESSED
// packs or unpacks through memory, FILE_IN_MEMORY loads the file whole, and everything else goes
// to CFileBuf::NewOpen. Some routes call Open again with fewer flags or with a ready buffer.
bool CFile::Open(const char* name, unsigned int flags)
{
    static CPerformanceMonitor s_Monitor("CFile_Open");
    CPerformanceMonitorScope section(s_Monitor);
    // Whatever was open is finished first, so after a failed open the stream is closed and does
    // not still show the old file.
    CloseAndCheck();
    m_FileName.Set(name);
    m_LineNumber = 0;
    m_IsUnicode = false;
    if (!name || !*name) return false;
    if ((flags & FILE_NAME_FROM_DATA) && !IsSafeRelativeName(name)) return false;

    // A buffer in memory standing behind a pseudo name; the stream takes it over.
    if (CFileBuf::IsFileBufFileName(name)) {
        CFileBuf* buffer = CFileBuf::ClaimFileBufFromFileName(name);
        if (!buffer || !Open(buffer, flags)) return false;
        DetectByteOrderMark();
        return true;
    }

    if (flags & FILE_COMPRESSED) {
        if (flags & FILE_WRITE) {
            // Writes collect in memory; Close packs them into the target.
            Open(new CMemFileBuf(), flags);
            // Set after the Open above, because that call goes through CloseAndCheck, which
            // empties this name. CloseAndCheck packs only when the name is there.
            m_CompressedTargetName.Set(name);
            return true;
        }
        if (flags & FILE_READ) {
            CJString keptName(m_FileName);
            // The first step reads the packed bytes through this same stream; with both flags gone
            // the call cannot come back into this branch.
            if (!Open(name, flags & ~(FILE_COMPRESSED | FILE_IN_MEMORY))) return false;
            uint32_t unpackedSize = 0;
            uint8_t* unpacked = CZLibCompressor::ReadAndDecompress(this, &unpackedSize);
            if (unpacked) {
                // Replaces the packed file by the unpacked bytes. FILE_COMPRESSED stays in the
                // flags, but without FILE_WRITE nothing is packed at close.
                Open(new CMemFileBuf(unpacked, unpackedSize, true), flags);
            } else {
                // Not a compressed block: the raw bytes are the file.
                SeekAbsolute(0);
                if (flags & FILE_IN_MEMORY) {
                    // The copy has to be made while the raw file is still open; the Open below
                    // closes it.
                    CMemFileBuf* copy = CMemFileBuf::CreateFromFile(this);
                    if (!copy) {
                        CloseAndCheck();
                        return false;
                    }
                    Open(copy, flags);
                    DetectByteOrderMark();
                } else {
                    m_OpenFlags = flags;
                }
            }
            m_FileName = keptName;
            return true;
        }
    }

    if (!(flags & FILE_IN_MEMORY)) {
        // The name itself may call for further flags. They are joined before NewOpen and kept in
        // m_OpenFlags; LocateForReading does the same.
        flags |= GetAdditionalFlagsFromPathName(name, flags);
        CFileBuf* buffer = CFileBuf::NewOpen(name, flags);
        if (!buffer) return false;
        m_pFileBuf = buffer;
        m_OpenFlags = flags;
        DetectByteOrderMark();
        return true;
    }

    // FILE_IN_MEMORY is left out for the source, because the copy being made here is what it asks
    // for. The Open below still records it.
    CMemFileBuf* buffer = CMemFileBuf::CreateFromFile(name, flags & ~FILE_IN_MEMORY);
    if (!buffer) return false;
    Open(buffer, flags);
    DetectByteOrderMark();
    return true;
}

// The stream takes the buffer over, and CloseAndCheck will delete it. A null buffer is refused and
// leaves the current file open.
bool CFile::Open(CFileBuf* buffer, unsigned int flags)
{
    if (!buffer) return false;
    // Opening the buffer already held only changes the flags; closing first would delete the very
    // buffer being opened.
    if (buffer != m_pFileBuf) CloseAndCheck();
    m_pFileBuf = buffer;
    m_OpenFlags = flags;
    return true;
}

// The archive's path, not the entry's, becomes the file name. Both must be non-empty.
bool CFile::OpenAppendToZipArchive(const char* archivePath, const char* entryName)
{
    CloseAndCheck();
    m_FileName.Set(archivePath);
    m_LineNumber = 0;
    m_IsUnicode = false;
    if (!archivePath || !*archivePath || !entryName || !*entryName) return false;
    CFileBuf* buffer = ZipFileOpenCreateAppendToArchive(archivePath, entryName);
    if (!buffer) return false;
    buffer->SetOwned(true);
    return Open(buffer, FILE_CREATE | FILE_WRITE);
}

// The caller must delete the buffer from now on. Emptying the target name drops a pending
// compressed write, so nothing is packed when this stream closes.
CFileBuf* CFile::DetachFileBuf()
{
    CFileBuf* buffer = m_pFileBuf;
    m_pFileBuf = nullptr;
    m_CompressedTargetName.Empty();
    return buffer;
}

namespace {

// Where an open for reading with these flags would find the name, in the same order of search,
// found from the archive tree's directory and the folders' case indexes without opening
// anything; info (when given) receives what the enumeration reports for it.
bool LocateForReading(const char* name, unsigned int flags, CFileInfo* info)
{
    if (!name || !*name) return false;
    if ((flags & FILE_NAME_FROM_DATA) && !CFile::IsSafeRelativeName(name)) return false;
    flags |= CFile::GetAdditionalFlagsFromPathName(name, flags);
    // The same test as in NewOpen; if the two differed, Exists could promise a file that Open does
    // not find.
    const bool useTree = CFile::IsUsingAMasterArchiveFile() && !(flags & FILE_BASE_MASK);
    CZipArchiveTree* tree = CZipArchiveTree::GetpZipArchiveTree();
    auto inArchive = [&](unsigned int searchFlags) {
        const CFileEntry* entry = tree->FindFileEntry(name, searchFlags);
        if (entry && info) {
            // Size and time come from the archive's directory, so the entry need not be unpacked.
            info->m_Size = entry->m_UncompressedSize;
            info->m_Time = GetFileTimeFromDosDateTime(entry->m_Date, entry->m_Time);
        }
        return entry != nullptr;
    };
    if (useTree && inArchive(flags | FILE_PRE_ENUMERATED)) return true;
    if (!(flags & FILE_ARCHIVES_ONLY)) {
        // Buffers the thread keeps: look-ups come by the thousand while loading.
        thread_local std::string t_Turned, t_Path;
        // The contents are replaced on each call; only the memory is kept from one to the next.
        thread_local CJString t_Resolved;
        std::string& turned = t_Turned;
        std::string& path = t_Path;
        turned.assign(name);
        for (char& c : turned)
            if (c == '\\') c = '/';
        CFile::MakeBasePathName(&t_Resolved, turned.c_str(), flags);
        path.assign(t_Resolved.GetCharPtr(), t_Resolved.GetLen());
        EHostEntry found = findFileCaseAndKind(path.data());
        // Code may name a file relative to the working folder; a name from data may not.
        if (found != kHostEntryFile && !(flags & FILE_NAME_FROM_DATA)) {
            // The second try takes the name as it was given, without the base path, as
            // ProtectedOpen does with fopen_if_not_dir.
            path = turned;
            found = findFileCaseAndKind(path.data());
        }
        if (found == kHostEntryFile) {
            if (!info) return true;
            struct stat st{};
            // A file that has vanished since the look-up fails here, and the search goes on to the
            // archives.
            if (stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
                info->m_Size = uint32_t(st.st_size);
                info->m_Time = FileTimeFromStat(st);
                return true;
            }
        }
    }
    return useTree && inArchive(flags);
}

}  // namespace

bool CFile::Exists(const char* name, unsigned int flags)
{
    // Of the caller's flags only the base and data-name ones count. FILE_WRITE and FILE_CREATE are
    // dropped, so the question is always about reading.
    flags = (flags & (FILE_BASE_MASK | FILE_NAME_FROM_DATA)) | FILE_READ | FILE_NOT_LOGGED;
    if (name && CFileBuf::IsFileBufFileName(name)) {
        CFile file;
        return file.Open(name, flags);
    }
    return LocateForReading(name, flags, nullptr);
}

bool CFile::GetFileInfo(const char* name, unsigned int flags, CFileInfo* info)
{
    CFileInfo found{0, 0};
    flags = (flags & (FILE_BASE_MASK | FILE_NAME_FROM_DATA)) | FILE_READ | FILE_NOT_LOGGED;
    if (name && CFileBuf::IsFileBufFileName(name)) {
        // A buffer in memory has a length and no time.
        CFile file;
        if (!file.Open(name, flags)) return false;
        found.m_Size = uint32_t(file.GetLength());
    } else if (!LocateForReading(name, flags, &found)) {
        return false;
    }
    // info is written only on success and may be null when the caller just wants the answer.
    if (info) *info = found;
    return true;
}

void CFile::DetectByteOrderMark()
{
    // A stream opened to create or append has nothing to read.
    if (!m_pFileBuf || ((m_OpenFlags & FILE_WRITE) && (m_OpenFlags & (FILE_CREATE | FILE_APPEND)))) return;
    // The bytes FF FE mark little-endian UTF-16. The position is put back whether they are found
    // or not, so they are still there for the first read. Files shorter than two bytes stay
    // narrow.
    int64_t here = GetPosition();
    unsigned char mark[2];
    if (Read(mark, 2) == 2 && mark[0] == 0xFF && mark[1] == 0xFE) m_IsUnicode = true;
    SeekAbsolute(here < 0 ? 0 : here);
}

// =====================================================================================
// CFile: raw and typed access
// =====================================================================================

size_t CFile::Read(void* data, size_t count)
{
    static CPerformanceMonitor s_Monitor("File_Read");
    CPerformanceMonitorScope section(s_Monitor);
    // A stream that is not open acts like an empty file: reads and writes give 0, the length is 0
    // and the position is -1.
    return m_pFileBuf ? m_pFileBuf->Read(data, count) : 0;
}
size_t CFile::Write(const void* data, size_t count) { return m_pFileBuf ? m_pFileBuf->Write(data, count) : 0; }
size_t CFile::Write(char c) { return Write(&c, 1); }
bool CFile::SeekAbsolute(int64_t offset) { return m_pFileBuf && m_pFileBuf->SeekAbsolute(offset); }
bool CFile::SeekRelative(int64_t offset) { return m_pFileBuf && m_pFileBuf->SeekRelative(offset); }
int64_t CFile::GetPosition() { return m_pFileBuf ? m_pFileBuf->GetPosition() : -1; }
int64_t CFile::GetLength() { return m_pFileBuf ? m_pFileBuf->GetLength() : 0; }
bool CFile::SetLength(int64_t length) { return m_pFileBuf && m_pFileBuf->SetLength(length); }

// Null tells the caller to use Read instead.
unsigned char* CFile::VirtualRead(size_t count)
{
    if (!m_pFileBuf || !m_pFileBuf->GetCanDoVirtualRead()) return nullptr;
    return m_pFileBuf->VirtualRead(count);
}

// A short read has still moved the position; it is not put back.
bool CFile::ReadExact(void* data, size_t count) { return Read(data, count) == count; }

// Signed values share the unsigned form: -1 is written as FF FF FF FF, and operator>>(int&) turns
// it back into -1.
CFile& CFile::operator<<(int v) { return *this << static_cast<unsigned int>(v); }

CFile& CFile::operator<<(unsigned int v)
{
    unsigned char b[4];
    PutLE32(b, v);
    Write(b, 4);
    return *this;
}

// A long takes four bytes in the file even where the host's has eight, so files do not depend on
// the platform. The upper half of a wider value is not stored.
CFile& CFile::operator<<(long v) { return *this << static_cast<unsigned int>(static_cast<uint32_t>(v)); }
CFile& CFile::operator<<(unsigned long v) { return *this << static_cast<unsigned int>(static_cast<uint32_t>(v)); }

CFile& CFile::operator<<(long long v)
{
    uint64_t u = static_cast<uint64_t>(v);
    unsigned char b[8];
    // The low half goes first, which makes all eight bytes little-endian.
    PutLE32(b, static_cast<uint32_t>(u));
    PutLE32(b + 4, static_cast<uint32_t>(u >> 32));
    Write(b, 8);
    return *this;
}

CFile& CFile::operator<<(float v)
{
    uint32_t bits;
    // memcpy takes over the bit pattern unchanged; reading a float through an integer pointer
    // would break the language's aliasing rules.
    std::memcpy(&bits, &v, 4);
    return *this << static_cast<unsigned int>(bits);
}

CFile& CFile::operator<<(bool v)
{
    unsigned char b = v ? 1 : 0;
    Write(&b, 1);
    return *this;
}

CFile& CFile::operator<<(unsigned char v)
{
    Write(&v, 1);
    return *this;
}

// Writes a four-byte count and then the characters without a terminating zero: "abc" becomes 03 00
// 00 00 61 62 63. Null is written like an empty text. ReadCountedText reads this form.
CFile& CFile::operator<<(const char* text)
{
    uint32_t length = text ? static_cast<uint32_t>(std::strlen(text)) : 0;
    *this << static_cast<unsigned int>(length);
    if (length) Write(text, length);
    return *this;
}

namespace {
// Reads count (4 or 8) little-endian bytes; false on a short read.
bool ReadLittleEndian(CFile& file, uint64_t* value, size_t count)
{
    unsigned char b[8];
    if (file.Read(b, count) != count) return false;
    uint64_t v = 0;
    // Goes from the last byte to the first because the last is the highest: 78 56 34 12 builds
    // 0x12, 0x1234, 0x123456, 0x12345678.
    for (size_t i = count; i-- > 0;) v = (v << 8) | b[i];
    *value = v;
    return true;
}
}  // namespace

// Like the other readers here, leaves v as it was when the data runs out and reports nothing, so
// callers should set v beforehand or use ReadExact to notice the end.
CFile& CFile::operator>>(int& v)
{
    uint64_t u;
    if (ReadLittleEndian(*this, &u, 4)) v = static_cast<int>(static_cast<int32_t>(static_cast<uint32_t>(u)));
    return *this;
}

CFile& CFile::operator>>(unsigned int& v)
{
    uint64_t u;
    if (ReadLittleEndian(*this, &u, 4)) v = static_cast<unsigned int>(u);
    return *this;
}

CFile& CFile::operator>>(long& v)
{
    uint64_t u;
    // The step through int32_t extends the sign where long has eight bytes: FF FF FF FF reads as
    // -1. The unsigned version reads the same bytes as 4294967295.
    if (ReadLittleEndian(*this, &u, 4)) v = static_cast<long>(static_cast<int32_t>(static_cast<uint32_t>(u)));
    return *this;
}

CFile& CFile::operator>>(unsigned long& v)
{
    uint64_t u;
    if (ReadLittleEndian(*this, &u, 4)) v = static_cast<unsigned long>(u);
    return *this;
}

CFile& CFile::operator>>(long long& v)
{
    uint64_t u;
    if (ReadLittleEndian(*this, &u, 8)) v = static_cast<long long>(u);
    return *this;
}

CFile& CFile::operator>>(float& v)
{
    uint64_t u;
    if (ReadLittleEndian(*this, &u, 4)) {
        uint32_t bits = static_cast<uint32_t>(u);
        std::memcpy(&v, &bits, 4);
    }
    return *this;
}

CFile& CFile::operator>>(bool& v)
{
    unsigned char b;
    // Any byte but 0 reads as true, although the writer stores only 0 and 1.
    if (Read(&b, 1) == 1) v = b != 0;
    return *this;
}

CFile& CFile::operator>>(unsigned char& v)
{
    unsigned char b;
    if (Read(&b, 1) == 1) v = b;
    return *this;
}

// Reads what operator<<(const char*) wrote and adds the terminating zero. Failure shows both as
// false and as ERANGE in errno, which is cleared first so that an older error is not mistaken for
// one of this call.
bool CFile::ReadCountedText(char* dst, size_t dstSize)
{
    errno = 0;
    uint64_t count = 0;
    if (!ReadLittleEndian(*this, &count, 4)) {
        errno = ERANGE;
        return false;
    }
    int64_t position = GetPosition();
    // The count comes from the file, so it is held against the bytes left before anything is
    // copied: 5 with 3 bytes left is refused. The destination needs one byte more than the count,
    // 6 for 5 characters.
    int64_t left = position < 0 ? 0 : GetLength() - position;
    // Neither past the end of the file nor past the end of the destination.
    if (static_cast<int64_t>(count) > left || !dst || count + 1 > dstSize) {
        errno = ERANGE;
        return false;
    }
    if (count && Read(dst, static_cast<size_t>(count)) != count) {
        errno = ERANGE;
        // The text came in only partly, so the destination is made an empty string.
        dst[0] = 0;
        return false;
    }
    dst[count] = 0;
    return true;
}

// =====================================================================================
// CFile: text
// =====================================================================================

bool CFile::ReadLine(CJString* line)
{
    static CPerformanceMonitor s_Monitor("ReadLine");
    CPerformanceMonitorScope section(s_Monitor);
    if (!m_pFileBuf) return false;
    bool ok;
    if (m_IsUnicode) {
        ok = m_pFileBuf->ReadUnicodeLine(line);
        // Lines of a UTF-16 file that hold only ASCII are handed out as narrow strings, so callers
        // meet wide text only where it is needed.
        if (ok && line->IsUnicode() && line->GetContainsOnlyAsciiCharacters()) line->ConvertToASCII();
    } else {
        ok = m_pFileBuf->ReadLine(line);
    }
    // Only lines really read are counted, so this is the number of the last line handed out,
    // starting at 1.
    if (ok) ++m_LineNumber;
    return ok;
}

// Skipped lines go through ReadLine too and are counted, so m_LineNumber still matches the file.
bool CFile::ReadLineSkippingBlankLines(CJString* line)
{
    while (ReadLine(line))
        if (!line->IsAllWhiteSpace()) return true;
    return false;
}

bool CFile::ReadLineIntoFixedSizeBuffer(char* dst, size_t size)
{
    CJString line;
    if (!ReadLine(&line)) return false;
    if (line.IsUnicode()) line.ConvertToASCII();
    size_t length = line.GetLen();
    // Room for the terminating zero is part of size: 80 takes 79 characters. A longer line is
    // refused, not cut, but it has been read and counted by then.
    if (!dst || length + 1 > size) return false;
    std::memcpy(dst, line.GetCharPtr(), length);
    dst[length] = 0;
    return true;
}

namespace {
// Characters as 16-bit little-endian units.
void WriteWide(CFile& file, const CJString& text)
{
    uint32_t length = text.GetLen();
    // The whole text is put together first and goes out in one Write; "A" becomes 41 00.
    std::vector<unsigned char> bytes(static_cast<size_t>(length) * 2);
    for (uint32_t i = 0; i < length; ++i) {
        uint16_t c = text.GetCharacter(i);
        bytes[2 * i] = static_cast<unsigned char>(c);
        bytes[2 * i + 1] = static_cast<unsigned char>(c >> 8);
    }
    if (!bytes.empty()) file.Write(bytes.data(), bytes.size());
}
}  // namespace

void CFile::WriteString(const CJString& text)
{
    if (text.IsEmpty()) return;
    if (m_IsUnicode) {
        WriteWide(*this, text);
    } else if (text.IsUnicode()) {
        // The caller's string is const, so a copy is narrowed.
        CJString narrow(text);
        narrow.ConvertToASCII();
        Write(narrow.GetCharPtr(), narrow.GetLen());
    } else {
        Write(text.GetCharPtr(), text.GetLen());
    }
}

void CFile::WriteString(const char* text)
{
    if (!text || !*text) return;
    if (m_IsUnicode)
        WriteWide(*this, CJString(text));
    else
        Write(text, std::strlen(text));
}

// Differs from WriteString in one case: wide text going into a narrow file is written in hex form
// instead of being narrowed.
void CFile::WriteStringUnicodeEnabled(const CJString* text)
{
    if (!text) return;
    if (!m_IsUnicode && text->IsUnicode())
        WriteString(text->EncodeUnicodeAsHex());
    else
        WriteString(*text);
}

namespace {
// The tabs written here belong to the next line: at level 2 the output is CR LF and two tabs, and
// the following text starts behind them. Indent and Exdent must therefore correct tabs that are
// already in the file.
void EndLine(CFile& file, bool indenting, uint32_t level)
{
    file.WriteString("\r\n");
    if (indenting)
        for (uint32_t i = 0; i < level; ++i) file.WriteString("\t");
}
}  // namespace

void CFile::WriteLine(const char* text)
{
    WriteString(text);
    EndLine(*this, m_IndentingEnabled, m_IndentLevel);
    ++m_LineNumber;
}

void CFile::WriteLine(const CJString& text)
{
    WriteString(text);
    EndLine(*this, m_IndentingEnabled, m_IndentLevel);
    ++m_LineNumber;
}

void CFile::WriteLineUnicodeEnabled(const CJString* text)
{
    WriteStringUnicodeEnabled(text);
    EndLine(*this, m_IndentingEnabled, m_IndentLevel);
    ++m_LineNumber;
}

void CFile::Indent()
{
    if (!m_IndentingEnabled) return;
    ++m_IndentLevel;
    // The current line got its tabs at the old level from EndLine, so the new one is added by
    // hand. This fits only directly after a WriteLine, before any text.
    WriteString("\t");
}

void CFile::Exdent()
{
    // At level 0 there is no tab to go back over, and the seek would land in the line break.
    if (!m_IndentingEnabled || m_IndentLevel == 0) return;
    --m_IndentLevel;
    // Back over the last tab written (two bytes in a UTF-16 file).
    SeekRelative(m_IsUnicode ? -2 : -1);
}

// =====================================================================================
// CFile: whole-file operations
// =====================================================================================

bool CFile::CopyTo(CFile* target, ProgressFunction progress)
{
    if (!m_pFileBuf || !target || !target->IsOpen()) return false;
    int64_t total = GetLength();
    // Both streams start from offset 0, whatever their positions were.
    bool ok = SeekAbsolute(0) && target->SeekAbsolute(0);
    if (progress) progress(0.0f);
    // A small file gets a buffer of its own size. For an empty one the loop below does not run,
    // and the copy succeeds.
    std::vector<unsigned char> chunk(static_cast<size_t>(total < static_cast<int64_t>(kCopyChunkSize) ? total : kCopyChunkSize));
    int64_t done = 0;
    while (ok && done < total) {
        if (progress) progress(static_cast<float>(static_cast<double>(done) / static_cast<double>(total)));
        size_t want = static_cast<size_t>(total - done < static_cast<int64_t>(kCopyChunkSize) ? total - done : kCopyChunkSize);
        // A short read or write is a failed copy, not a shorter one.
        if (Read(chunk.data(), want) != want || target->Write(chunk.data(), want) != want) ok = false;
        done += static_cast<int64_t>(want);
    }
    // Reported after a failed copy as well, so only the return value tells the outcome.
    if (progress) progress(1.0f);
    return ok;
}

bool CFile::CopyTo(const char* name, unsigned int flags, ProgressFunction progress)
{
    CFile target;
    if (!target.Open(name, flags | FILE_CREATE | FILE_WRITE)) return false;
    bool ok = CopyTo(&target, progress);
    // Bytes may still wait in the target's buffer, so the copy counts as good only once closing
    // has worked.
    if (!target.CloseAndCheck()) ok = false;
    return ok;
}

// Lengths are compared first, so files of different size are not read at all. A failed read also
// answers false. Both positions are moved, and two empty files are identical.
bool CFile::FilesContentsAreIdentical(CFile* other)
{
    if (!m_pFileBuf || !other || !other->IsOpen()) return false;
    int64_t length = GetLength();
    if (length != other->GetLength()) return false;
    if (!SeekAbsolute(0) || !other->SeekAbsolute(0)) return false;
    std::vector<unsigned char> a(kCompareChunkSize), b(kCompareChunkSize);
    int64_t done = 0;
    while (done < length) {
        size_t want = static_cast<size_t>(length - done < static_cast<int64_t>(kCompareChunkSize) ? length - done
                                                                                                  : kCompareChunkSize);
        if (Read(a.data(), want) != want || other->Read(b.data(), want) != want) return false;
        if (std::memcmp(a.data(), b.data(), want) != 0) return false;
        done += static_cast<int64_t>(want);
    }
    return true;
}

bool CFile::MoveBytesWithinFile(int64_t destination, int64_t source, int64_t count)
{
    if (destination == source || count == 0) return true;
    // Only moves towards the start are done. Going front to back, each write then covers bytes
    // that have already been read, so the two ranges may overlap.
    if (destination > source || destination < 0 || count < 0) return false;
    std::vector<unsigned char> chunk(static_cast<size_t>(count < 65536 ? count : 65536));
    while (count > 0) {
        size_t want = static_cast<size_t>(count < 65536 ? count : 65536);
        // Each step seeks anew because both ranges share one position. Moving 100000 bytes from 10
        // to 0 takes 65536 first, then 34464 from 65546 to 65536.
        if (!SeekAbsolute(source) || Read(chunk.data(), want) != want) return false;
        if (!SeekAbsolute(destination) || Write(chunk.data(), want) != want) return false;
        source += static_cast<int64_t>(want);
        destination += static_cast<int64_t>(want);
        count -= static_cast<int64_t>(want);
    }
    return true;
}
