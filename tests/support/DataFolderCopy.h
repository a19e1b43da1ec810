// A copy of a data folder for a game started over the shipped data: every file but the caches,
// so that the game builds its caches in the copy and never writes into the source tree.
#pragma once

#include <filesystem>

// Copies every file below from (its "Cache" folder left out) to the same place below to.
inline void CopyDataFolderWithoutCaches(const std::filesystem::path& from, const std::filesystem::path& to)
{
    namespace fs = std::filesystem;
    for (auto entry = fs::recursive_directory_iterator(from); entry != fs::recursive_directory_iterator(); ++entry) {
        const fs::path relative = fs::relative(entry->path(), from);
        if (*relative.begin() == "Cache") {
            entry.disable_recursion_pending();
            continue;
        }
        if (!entry->is_regular_file())
            continue;
        const fs::path target = to / relative;
        fs::create_directories(target.parent_path());
        fs::copy_file(entry->path(), target, fs::copy_options::overwrite_existing);
    }
}
