// Zip archives from outside: the directory is read and every listed entry opened and read
// to its end, as mounting a downloaded level set does.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "FuzzTarget.h"
#include "runtime/File.h"
#include "runtime/ZipFile.h"

namespace {

std::string ArchivePath()
{
    CJString path;
    CFile::MakeBasePathName(&path, "Fuzz.zip", FILE_BASE_USER);
    return path.GetCharPtr();
}

std::string ReadHostFile(const std::string& path)
{
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char chunk[4096];
        size_t got;
        while ((got = std::fread(chunk, 1, sizeof(chunk), f)) > 0)
            bytes.append(chunk, got);
        std::fclose(f);
    }
    return bytes;
}

}  // namespace

ORB_FUZZ_TARGET(zip_archive)
{
    const std::string path = ArchivePath();
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        if (size)
            std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        return 0;
    }
    CZipArchive archive;
    if (archive.OpenArchive(path.c_str(), CZipArchive::ReadOnly, "Pack/", false, 0, CZipArchive::OutsideData)) {
        for (uint32_t i = 0; i < archive.GetEntryCount(); ++i) {
            CFileEntry* entry = archive.GetEntry(i);
            archive.IsFileInArchive(entry->m_Name.c_str(), 0);
            std::unique_ptr<CFileBuf> stream(archive.OpenAFileWithinArchive(entry->m_Name.c_str(), FILE_READ));
            if (!stream)
                continue;
            unsigned char chunk[512];
            while (stream->Read(chunk, sizeof(chunk)) > 0) {
            }
        }
    }
    return 0;
}

ORB_FUZZ_SEEDS(zip_archive)
{
    // Archives the engine itself appends to: one entry, then three.
    const char* const entries[][2] = {{"Level.txt", "CLevel\r\n{\r\n\tName=One\r\n}\r\n"},
                                      {"Art/Ball.txt", "Radius=4\r\n"},
                                      {"Empty.txt", ""}};
    for (int count : {1, 3}) {
        const std::string name = "Seed" + std::to_string(count) + ".zip";
        CJString host;
        CFile::MakeBasePathName(&host, name.c_str(), FILE_BASE_GAME);
        // The appender starts from an empty archive: its end record alone.
        if (FILE* f = std::fopen(host.GetCharPtr(), "wb")) {
            const unsigned char end[22] = {'P', 'K', 5, 6};
            std::fwrite(end, 1, sizeof(end), f);
            std::fclose(f);
        }
        for (int i = 0; i < count; ++i) {
            CFile file;
            if (!file.OpenAppendToZipArchive(name.c_str(), entries[i][0]))
                break;
            file.Write(entries[i][1], std::string(entries[i][1]).size());
            file.Close();
        }
        seeds.push_back(ReadHostFile(host.GetCharPtr()));
        std::remove(host.GetCharPtr());
    }
}
