// CFolderListingScope: while one lives, the folder walk reads each folder from the disk once and
// answers later walks of it from the kept listing, so that start-up does not read the level
// folders again for every asset list that walks the resources.
#pragma once

#include <cstdint>

class CFolderListingScope {
public:
    CFolderListingScope();
    // The last scope to end forgets every kept listing: walks after it read the disk again.
    ~CFolderListingScope();
    CFolderListingScope(const CFolderListingScope&) = delete;
    CFolderListingScope& operator=(const CFolderListingScope&) = delete;

    static bool IsActive();
    // Whether scopes begun from now on have the kernel report changes to the kept folders
    // (the default), or check each kept folder's time of change at every walk, as they do
    // where the kernel cannot report them.
    static void SetUseChangeNotices(bool use);
    // How many times the folder walk has read a folder's entries from the disk, kept or not.
    static uint64_t GetFolderReadCount();
};
