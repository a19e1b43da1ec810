/*
 * Replaces a host file by writing the new contents to a temporary neighbour and renaming it over
 * the target, so the old file stays in place until the new one is complete. The calls go Begin,
 * Write as often as needed, then Commit; Abandon or the destructor drops an unfinished
 * replacement. The first error of a run is kept for the caller. Each entry created, renamed or
 * removed is reported with a folder stamp taken beforehand, either at once or through a list
 * passed on later.
 */
#include "runtime/HostFileReplacer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "runtime/FileTools.h"

namespace {

// Appended to the full target name, which keeps both files in one folder and lets the rename work
// within one file system.
constexpr const char kTemporarySuffix[] = ".~tmp";
// How deep below the folder leftovers are looked for.
constexpr int kMaxLeftoverDepth = 16;

size_t WriteToFile(const void* data, size_t size, FILE* file) { return std::fwrite(data, 1, size, file); }

CHostFileWriteFunction s_pWrite = &WriteToFile;

}  // namespace

CHostFileReplacer::~CHostFileReplacer() { Abandon(); }

CHostFileWriteFunction CHostFileReplacer::SetWriteFunction(CHostFileWriteFunction function)
{
    const CHostFileWriteFunction old = s_pWrite;
    s_pWrite = function ? function : &WriteToFile;
    return old;
}

void CHostFileReplacer::NoteFailure()
{
    // Only the first failure is recorded. Callers clear errno before the step, so a 0 here means
    // that no reason was given and EIO stands in.
    if (m_Error == 0)
        m_Error = errno ? errno : EIO;
}

bool CHostFileReplacer::Begin(const char* hostPath, bool durable)
{
    // Drops a replacement still open, so one object can be used for several files in turn.
    Abandon();
    m_Error = 0;
    if (!hostPath || !*hostPath) {
        m_Error = ENOENT;
        return false;
    }
    m_Target = hostPath;
    m_Temporary = m_Target + kTemporarySuffix;
    m_Durable = durable;
    // The stamp has to be taken before fopen changes the folder.
    const CFolderStamp before = GetFolderStamp(m_Temporary.c_str());
    errno = 0;
    m_pFile = std::fopen(m_Temporary.c_str(), "wb");
    m_Ok = m_pFile != nullptr;
    if (m_Ok)
        FolderChanged(before, nullptr, m_Temporary.c_str());
    else
        NoteFailure();
    return m_Ok;
}

bool CHostFileReplacer::Write(const void* data, size_t size)
{
    if (!m_pFile)
        return false;
    // After one failed write, later ones are skipped and also answer false; a size of 0 leaves the
    // state as it was.
    if (m_Ok && size > 0) {
        errno = 0;
        m_Ok = s_pWrite(data, size, m_pFile) == size;
        if (!m_Ok)
            NoteFailure();
    }
    return m_Ok;
}

bool CHostFileReplacer::Commit()
{
    if (!m_pFile)
        return false;
    bool ok = m_Ok;
    // Each step runs even after a failure (the file is closed whatever happened); the first
    // failure is the reason.
    const auto step = [this, &ok](bool done) {
        if (!done)
            NoteFailure();
        ok = done && ok;
    };
    errno = 0;
    step(std::fflush(m_pFile) == 0);
    // fsync comes after fflush because it covers only what has already left the stdio buffer.
    if (m_Durable && ok)
        step(::fsync(fileno(m_pFile)) == 0);
    struct stat existing;
    // Gives the new file the permission bits of the one it replaces; for a new target the defaults
    // stay.
    if (ok && ::stat(m_Target.c_str(), &existing) == 0)
        ::fchmod(fileno(m_pFile), existing.st_mode & 07777);
    errno = 0;
    // Closing can still report a write error, so it counts towards the result and comes before the
    // rename.
    step(std::fclose(m_pFile) == 0);
    // Cleared so that a later Abandon, also from the destructor, neither closes the file again nor
    // removes anything.
    m_pFile = nullptr;
    m_Ok = false;
    if (!ok) {
        RemoveTemporary();
        return false;
    }
    const CFolderStamp before = GetFolderStamp(m_Target.c_str());
    errno = 0;
    if (std::rename(m_Temporary.c_str(), m_Target.c_str()) != 0) {
        NoteFailure();
        RemoveTemporary();
        return false;
    }
    FolderChanged(before, m_Temporary.c_str(), m_Target.c_str());
    return true;
}

void CHostFileReplacer::Abandon()
{
    if (m_pFile) {
        std::fclose(m_pFile);
        m_pFile = nullptr;
        RemoveTemporary();
    }
    m_Ok = false;
}

void CHostFileReplacer::RemoveTemporary()
{
    const CFolderStamp before = GetFolderStamp(m_Temporary.c_str());
    if (std::remove(m_Temporary.c_str()) == 0)
        FolderChanged(before, m_Temporary.c_str(), nullptr);
}

void CHostFileReplacer::FolderChanged(const CFolderStamp& before, const char* removed, const char* added)
{
    // Without a list the change is reported immediately; with one it waits for
    // NoteFolderEntryChanges, where an empty name stands for null.
    if (!m_pChanges) {
        NoteFolderEntryChange(before, removed, added);
        return;
    }
    m_pChanges->push_back({before, removed ? removed : "", added ? added : ""});
}

void NoteFolderEntryChanges(const std::vector<CFolderEntryChange>& changes)
{
    for (const CFolderEntryChange& change : changes)
        NoteFolderEntryChange(change.m_Before, change.m_Removed.empty() ? nullptr : change.m_Removed.c_str(),
                              change.m_Added.empty() ? nullptr : change.m_Added.c_str());
}

bool CHostFileReplacer::ReplaceWith(const char* hostPath, const void* data, size_t size, bool durable, int* error)
{
    CHostFileReplacer replacer;
    // Stops at the first step that fails; after a failed write the destructor removes the
    // temporary file.
    const bool replaced = replacer.Begin(hostPath, durable) && replacer.Write(data, size) && replacer.Commit();
    if (error)
        *error = replacer.GetError();
    return replaced;
}

unsigned int CHostFileReplacer::RemoveLeftoverTemporaries(const char* folder)
{
    namespace fs = std::filesystem;
    if (!folder || !*folder)
        return 0;
    unsigned int removed = 0;
    std::error_code error;
    const size_t suffix = sizeof(kTemporarySuffix) - 1;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        // Entries directly in the folder have depth 0; folders at depth 16 are listed but not
        // entered.
        if (it.depth() >= kMaxLeftoverDepth)
            it.disable_recursion_pending();
        const std::string path = it->path().string();
        if (path.size() <= suffix || path.compare(path.size() - suffix, suffix, kTemporarySuffix) != 0)
            continue;
        std::error_code ignored;
        // Removes "save.dat.~tmp" only while "save.dat" exists as a regular file beside it; others
        // are left alone.
        if (!it->is_regular_file(ignored) || !fs::is_regular_file(path.substr(0, path.size() - suffix), ignored))
            continue;
        const CFolderStamp before = GetFolderStamp(path.c_str());
        if (std::remove(path.c_str()) == 0) {
            NoteFolderEntryChange(before, path.c_str(), nullptr);
            ++removed;
        }
    }
    return removed;
}
