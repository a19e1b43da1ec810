// Replaces a host file whole: the new bytes go to a temporary file beside it and are renamed
// over the old file, so a full disk never leaves half a file, nor does a crash when durable.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "runtime/FileTools.h"

// A change of a folder's entries made off the main thread, for the main thread to note in the
// folders' case indexes once it is done (NoteFolderEntryChanges).
struct CFolderEntryChange {
    CFolderStamp m_Before;
    std::string m_Removed;  // empty: none
    std::string m_Added;    // empty: none
};
// Notes the changes in the case indexes, in their order (main thread).
void NoteFolderEntryChanges(const std::vector<CFolderEntryChange>& changes);

// How the replacer hands bytes to its temporary file: fwrite's contract (the count written; errno
// says why when short). Tests put one in place that fails part-way.
using CHostFileWriteFunction = size_t (*)(const void* data, size_t size, FILE* file);

class CHostFileReplacer {
public:
    CHostFileReplacer() = default;
    ~CHostFileReplacer();  // an uncommitted replacement is abandoned; the old file stays
    CHostFileReplacer(const CHostFileReplacer&) = delete;
    CHostFileReplacer& operator=(const CHostFileReplacer&) = delete;

    // Opens the temporary file for hostPath. False when it cannot be created.
    // durable: the new bytes reach the disk before the rename, for files whose loss hurts
    // (settings, statistics, level sets, saved objects). Caches that are built again from
    // their sources pass false and skip that wait: after a crash such a file may be short
    // or empty, which their readers treat as a damaged cache and build again.
    bool Begin(const char* hostPath, bool durable = true);
    // Appends bytes; false once any write failed.
    bool Write(const void* data, size_t size);
    // Flushes (and, when durable, syncs), keeps the old file's permission bits and renames
    // over it. False (and the old file untouched) when anything failed.
    bool Commit();
    // Drops the temporary file.
    void Abandon();
    // Why the replacement failed: the errno of the first step that failed (0 while none has).
    int GetError() const { return m_Error; }

    // The whole replacement in one call; *error (when given) receives GetError.
    static bool ReplaceWith(const char* hostPath, const void* data, size_t size, bool durable = true,
                            int* error = nullptr);
    // Installs the write function (null: fwrite); answers the previous one.
    static CHostFileWriteFunction SetWriteFunction(CHostFileWriteFunction function);
    // Removes what replacements killed before their rename left in the folder and the folders
    // below it: each temporary beside an existing file, which the rename left whole. A temporary
    // without its file is kept: it may hold the only copy of a first save. Answers how many went.
    static unsigned int RemoveLeftoverTemporaries(const char* folder);
    // Off the main thread: the changes of the folder's entries are collected there instead of
    // noted in the case indexes, which belong to the main thread.
    void CollectFolderChanges(std::vector<CFolderEntryChange>* changes) { m_pChanges = changes; }

private:
    // Deletes the temporary file, telling its folder's case index.
    void RemoveTemporary();
    // Notes errno as the reason of the failure, unless an earlier step failed already.
    void NoteFailure();
    // Tells the folder's case index of a change, or collects it.
    void FolderChanged(const CFolderStamp& before, const char* removed, const char* added);

    std::string m_Target;
    std::string m_Temporary;
    FILE* m_pFile = nullptr;
    bool m_Durable = true;
    bool m_Ok = false;
    int m_Error = 0;
    std::vector<CFolderEntryChange>* m_pChanges = nullptr;
};
