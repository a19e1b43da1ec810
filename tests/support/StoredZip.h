// Test helper: zip archives of stored entries written by Python's zipfile, an implementation
// independent of the engine's own zip code.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "TempDataFolder.h"

// Writes the archive (its folder made as needed) holding the entries (name, bytes) in order,
// uncompressed. False when Python is missing.
inline bool MakeStoredZip(const std::string& zipPath, const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::filesystem::create_directories(std::filesystem::path(zipPath).parent_path());
    const std::string staging = zipPath + ".entries";
    std::filesystem::create_directories(staging);
    std::string command = "python3 -c 'import sys,zipfile\n"
                          "z=zipfile.ZipFile(sys.argv[1],\"w\",zipfile.ZIP_STORED)\n"
                          "a=sys.argv[2:]\n"
                          "for i in range(0,len(a),2): z.writestr(a[i],open(a[i+1],\"rb\").read())\n"
                          "z.close()' '" +
                          zipPath + "'";
    int index = 0;
    for (const auto& entry : entries) {
        const std::string source = staging + "/" + std::to_string(index++);
        WriteWholeFile(source, entry.second);
        command += " '" + entry.first + "' '" + source + "'";
    }
    const int status = std::system(command.c_str());
    std::error_code ignored;
    std::filesystem::remove_all(staging, ignored);
    return status == 0;
}
