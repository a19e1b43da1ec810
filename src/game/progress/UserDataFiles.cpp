// Objects in files of the user data folder.
#include "game/progress/UserDataFiles.h"

#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "object/Object.h"
#include "platform/ScreenFrame.h"
#include "runtime/BackgroundJobs.h"
#include "runtime/File.h"
#include "runtime/FileTools.h"
#include "runtime/HostFileReplacer.h"
#include "runtime/MemFile.h"
#include "runtime/SaveFailures.h"

std::string UserDataHostPath(const char* name)
{
    CJString resolved;
    CFile::MakeBasePathName(&resolved, name, FILE_BASE_USER);
    resolved.ReplaceChar('\\', '/');
    std::string path(resolved.GetCharPtr());
    std::string probe = path;
    if (findFileCase(probe.data()))
        return probe.c_str();
    return path;
}

namespace {

// The object's text with its class line, compressed at the level; false when it cannot be made.
bool PackObject(CObject* object, int level, std::vector<unsigned char>* bytes)
{
    CFile packed;
    packed.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE);
    if (!object->WritePackedAscii(&packed, level))
        return false;
    auto* block = static_cast<CMemFileBuf*>(packed.GetFileBuf());
    const auto* data = static_cast<const unsigned char*>(block->GetData());
    bytes->assign(data, data + block->GetLength());
    return true;
}

// The bytes in place of the file, a read-only one too; the folder changes collected when given
// (off the main thread), else noted. *error receives the errno of the failed step (0 when none).
bool ReplaceFile(const std::string& path, const std::vector<unsigned char>& bytes, bool durable,
                 std::vector<CFolderEntryChange>* changes, int* error)
{
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && !(existing.st_mode & S_IWUSR))
        ::chmod(path.c_str(), existing.st_mode | S_IWUSR);
    CHostFileReplacer replacer;
    replacer.CollectFolderChanges(changes);
    const bool replaced =
        replacer.Begin(path.c_str(), durable) && replacer.Write(bytes.data(), bytes.size()) && replacer.Commit();
    *error = replacer.GetError();
    return replaced;
}

}  // namespace

bool WriteObjectCompressedAtomically(CObject* object, const char* hostPath, int level, bool makeFolders, bool durable,
                                     int* error)
{
    int ignored = 0;
    int& failure = error ? *error : ignored;
    failure = 0;
    // Files are written in the order asked for: one still being written behind a fade first.
    CBackgroundJobs::Finish();
    std::vector<unsigned char> bytes;
    if (!object || !hostPath || !PackObject(object, level, &bytes))
        return false;
    const std::string path(hostPath);
    const size_t slash = path.rfind('/');
    errno = 0;
    if (makeFolders && slash != std::string::npos && slash > 0 &&
        !CreateDirectoryRecursive(path.substr(0, slash).c_str())) {
        failure = errno;
        return false;
    }
    const bool replaced = ReplaceFile(path, bytes, durable, nullptr, &failure);
    ForgetFolderCaseIndex(hostPath);
    return replaced;
}

bool WriteBytesAtomically(const char* hostPath, const void* data, size_t size, bool durable, int* error)
{
    int ignored = 0;
    int& failure = error ? *error : ignored;
    failure = 0;
    CBackgroundJobs::Finish();
    if (!hostPath || (!data && size > 0))
        return false;
    const auto* bytes = static_cast<const unsigned char*>(data);
    const bool replaced =
        ReplaceFile(hostPath, std::vector<unsigned char>(bytes, bytes + size), durable, nullptr, &failure);
    ForgetFolderCaseIndex(hostPath);
    return replaced;
}

bool SaveObjectCompressedAtomically(CObject* object, const char* hostPath, int level, bool makeFolders, bool durable)
{
    int error = 0;
    const bool written = WriteObjectCompressedAtomically(object, hostPath, level, makeFolders, durable, &error);
    NoteSaveOutcome(hostPath, written, error);
    return written;
}

bool SaveObjectCompressedBehindFade(CObject* object, const char* hostPath, int level)
{
    if (!CScreenFrame::IsInitialized() || !CScreenFrame::Instance().IsHoldingForFade())
        return SaveObjectCompressedAtomically(object, hostPath, level, false, true);
    auto bytes = std::make_shared<std::vector<unsigned char>>();
    if (!object || !hostPath || !PackObject(object, level, bytes.get())) {
        if (hostPath)
            NoteSaveOutcome(hostPath, false, 0);
        return false;
    }
    // The text is taken now, as the game has it; only the disk is waited for on the other thread,
    // and what became of the save is told on the main thread when it is done.
    struct CResult {
        std::vector<CFolderEntryChange> m_Changes;
        bool m_Written = false;
        int m_Error = 0;
    };
    auto result = std::make_shared<CResult>();
    const std::string path(hostPath);
    CBackgroundJobs::Start(
        [path, bytes, result] {
            result->m_Written = ReplaceFile(path, *bytes, true, &result->m_Changes, &result->m_Error);
        },
        [path, result] {
            NoteFolderEntryChanges(result->m_Changes);
            ForgetFolderCaseIndex(path.c_str());
            NoteSaveOutcome(path.c_str(), result->m_Written, result->m_Error);
        });
    return true;
}
