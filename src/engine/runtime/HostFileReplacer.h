// Replaces a host file whole: the new bytes go to a temporary file beside it, reach the
// disk, and are renamed over the old file, so a crash or a full disk never leaves half a file.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

class CHostFileReplacer {
public:
    CHostFileReplacer() = default;
    ~CHostFileReplacer();  // an uncommitted replacement is abandoned; the old file stays
    CHostFileReplacer(const CHostFileReplacer&) = delete;
    CHostFileReplacer& operator=(const CHostFileReplacer&) = delete;

    // Opens the temporary file for hostPath. False when it cannot be created.
    bool Begin(const char* hostPath);
    // Appends bytes; false once any write failed.
    bool Write(const void* data, size_t size);
    // Flushes, syncs, keeps the old file's permission bits and renames over it.
    // False (and the old file untouched) when anything failed.
    bool Commit();
    // Drops the temporary file.
    void Abandon();

    // The whole replacement in one call.
    static bool ReplaceWith(const char* hostPath, const void* data, size_t size);

private:
    std::string m_Target;
    std::string m_Temporary;
    FILE* m_pFile = nullptr;
    bool m_Ok = false;
};
