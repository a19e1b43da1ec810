// Objects in files of the user data folder.
#include "game/bricks/UserDataFiles.h"

#include <sys/stat.h>

#include <memory>
#include <vector>

#include "object/Object.h"
#include "object/ObjectStream.h"
#include "platform/ScreenFrame.h"
#include "runtime/BackgroundJobs.h"
#include "runtime/File.h"
#include "runtime/FileTools.h"
#include "runtime/HostFileReplacer.h"
#include "runtime/MemFile.h"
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

namespace {

// The object's text with its class line, compressed at the level; false when it cannot be made.
bool PackObject(CObject* object, int level, std::vector<unsigned char>* bytes)
{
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
    const auto* data = static_cast<const unsigned char*>(block->GetData());
    bytes->assign(data, data + block->GetLength());
    return true;
}

// The bytes in place of the file, a read-only one too; the folder changes collected when given
// (off the main thread), else noted.
bool ReplaceFile(const std::string& path, const std::vector<unsigned char>& bytes, bool durable,
                 std::vector<CFolderEntryChange>* changes)
{
    struct stat existing {};
    if (::stat(path.c_str(), &existing) == 0 && !(existing.st_mode & S_IWUSR))
        ::chmod(path.c_str(), existing.st_mode | S_IWUSR);
    CHostFileReplacer replacer;
    replacer.CollectFolderChanges(changes);
    return replacer.Begin(path.c_str(), durable) && replacer.Write(bytes.data(), bytes.size()) && replacer.Commit();
}

}  // namespace

bool WriteObjectCompressedAtomically(CObject* object, const char* hostPath, int level, bool makeFolders, bool durable)
{
    // Files are written in the order asked for: one still being written behind a fade first.
    CBackgroundJobs::Finish();
    std::vector<unsigned char> bytes;
    if (!object || !hostPath || !PackObject(object, level, &bytes))
        return false;
    const std::string path(hostPath);
    const size_t slash = path.rfind('/');
    if (makeFolders && slash != std::string::npos && slash > 0 &&
        !CreateDirectoryRecursive(path.substr(0, slash).c_str()))
        return false;
    const bool replaced = ReplaceFile(path, bytes, durable, nullptr);
    ForgetFolderCaseIndex(hostPath);
    return replaced;
}

bool WriteObjectCompressedBehindFade(CObject* object, const char* hostPath, int level, void (*failed)())
{
    if (!CScreenFrame::IsInitialized() || !CScreenFrame::Instance().IsHoldingForFade()) {
        const bool written = WriteObjectCompressedAtomically(object, hostPath, level, false, true);
        if (!written && failed)
            failed();
        return written;
    }
    auto bytes = std::make_shared<std::vector<unsigned char>>();
    if (!object || !hostPath || !PackObject(object, level, bytes.get())) {
        if (failed)
            failed();
        return false;
    }
    // The text is taken now, as the game has it; only the disk is waited for on the other thread.
    auto changes = std::make_shared<std::vector<CFolderEntryChange>>();
    auto written = std::make_shared<bool>(false);
    const std::string path(hostPath);
    CBackgroundJobs::Start(
        [path, bytes, changes, written] { *written = ReplaceFile(path, *bytes, true, changes.get()); },
        [path, changes, written, failed] {
            NoteFolderEntryChanges(*changes);
            ForgetFolderCaseIndex(path.c_str());
            if (!*written && failed)
                failed();
        });
    return true;
}
