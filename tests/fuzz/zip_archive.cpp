// Zip archives from outside: the directory is read and every listed entry opened and read
// to its end, as mounting a downloaded level set does.
#include <cstdio>
#include <memory>
#include <string>

#include "FuzzTarget.h"
#include "runtime/File.h"
#include "runtime/ZipFile.h"

ORB_FUZZ_TARGET(zip_archive)
{
    const std::string path = OrbFuzz::UserPath("Fuzz.zip");
    if (!OrbFuzz::WriteHostFile(path, data, size))
        return 0;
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
    const char* const entries[][2] = {
        {"Level.txt", "CLevel\r\n{\r\n\tName=One\r\n}\r\n"}, {"Art/Ball.txt", "Radius=4\r\n"}, {"Empty.txt", ""}};
    // Dated by a fixed clock, so the seeds come out the same at every run.
    const CZipClock previous = SetZipClock([]() -> time_t { return 1700000000; });
    for (int count : {1, 3}) {
        const std::string name = "Seed" + std::to_string(count) + ".zip";
        CJString host;
        CFile::MakeBasePathName(&host, name.c_str(), FILE_BASE_GAME);
        // The appender starts from an empty archive: its end record alone.
        const uint8_t end[22] = {'P', 'K', 5, 6};
        OrbFuzz::WriteHostFile(host.GetCharPtr(), end, sizeof(end));
        for (int i = 0; i < count; ++i) {
            CFile file;
            if (!file.OpenAppendToZipArchive(name.c_str(), entries[i][0]))
                break;
            file.Write(entries[i][1], std::string(entries[i][1]).size());
            file.Close();
        }
        seeds.push_back(OrbFuzz::ReadHostFile(host.GetCharPtr()));
        std::remove(host.GetCharPtr());
    }
    SetZipClock(previous);
}
