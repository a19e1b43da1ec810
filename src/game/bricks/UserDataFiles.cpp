// Objects in files of the user data folder.
#include "game/bricks/UserDataFiles.h"

#include <sys/stat.h>

#include <cerrno>

#include "object/Object.h"
#include "object/ObjectStream.h"
#include "runtime/File.h"
#include "runtime/FileTools.h"
#include "runtime/HostFileReplacer.h"
#include "runtime/MemFile.h"
#include "runtime/SaveFailures.h"
#include "runtime/ZLibCompressor.h"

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

bool WriteObjectCompressedAtomically(CObject* object, const char* hostPath, int level, bool makeFolders, bool durable,
                                     int* error)
{
    int ignored = 0;
    int& failure = error ? *error : ignored;
    failure = 0;
    if (!object || !hostPath)
        return false;
    CObjectStream text;
    text.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE, CObjectStream::eReferencesOff);
    object->WriteAscii(&text, true);
    if (!text.Flush())
        return false;
    auto* written = static_cast<CMemFileBuf*>(text.GetFileBuf());
    const int64_t length = written->GetLength();
    if (length < 0 || length > int64_t(CZLibCompressor::kMaxUnpackedSize))
        return false;

    CFile packed;
    packed.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE);
    if (!CZLibCompressor::CompressAndWrite(&packed, written->GetData(), uint32_t(length), level))
        return false;
    auto* block = static_cast<CMemFileBuf*>(packed.GetFileBuf());

    const std::string path(hostPath);
    const size_t slash = path.rfind('/');
    errno = 0;
    if (makeFolders && slash != std::string::npos && slash > 0 &&
        !CreateDirectoryRecursive(path.substr(0, slash).c_str())) {
        failure = errno;
        return false;
    }
    struct stat existing {};
    if (::stat(hostPath, &existing) == 0 && !(existing.st_mode & S_IWUSR))
        ::chmod(hostPath, existing.st_mode | S_IWUSR);
    const bool replaced =
        CHostFileReplacer::ReplaceWith(hostPath, block->GetData(), size_t(block->GetLength()), durable, &failure);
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
