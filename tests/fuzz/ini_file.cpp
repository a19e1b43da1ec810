// INI settings files from outside: values read by section and key, then one written back
// (the whole file is rewritten around it).
#include <cstdio>
#include <string>

#include "FuzzTarget.h"
#include "runtime/Config.h"
#include "runtime/File.h"

namespace {

const char kName[] = "Fuzz.INI";

std::string HostPath()
{
    CJString path;
    CFile::MakeBasePathName(&path, kName, FILE_BASE_USER);
    return path.GetCharPtr();
}

}  // namespace

ORB_FUZZ_TARGET(ini_file)
{
    const std::string path = HostPath();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    if (size)
        std::fwrite(data, 1, size, f);
    std::fclose(f);

    char buffer[64] = "default";
    ReadINIString(kName, "Options", "Name", buffer, int(sizeof(buffer)));
    ReadINIInt(kName, "Options", "Volume", 5);
    ReadINIFloat(kName, "Sound", "Gain", 1.0f);
    ReadINIBool(kName, "", "", false);
    CConfigFile config(kName, "Options");
    CJString text("x");
    config.GetString("Player", &text);
    WriteINIInt(kName, "Options", "Volume", 7);
    WriteINIString(kName, "New Section", "Key", "Value");
    return 0;
}

ORB_FUZZ_SEEDS(ini_file)
{
    // Files as the settings writer leaves them.
    const std::string path = HostPath();
    for (int round = 0; round < 2; ++round) {
        std::remove(path.c_str());
        WriteINIInt(kName, "Options", "Volume", 11);
        WriteINIString(kName, "Options", "Name", "Player One");
        if (round == 1) {
            WriteINIFloat(kName, "Sound", "Gain", 0.75f);
            WriteINIBool(kName, "Sound", "Muted", true);
            CConfigFile config(kName, "Options");
            config.WriteString("Player", CJString("Zo\xC3\xAB"));
        }
        std::string bytes;
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            char chunk[1024];
            size_t got;
            while ((got = std::fread(chunk, 1, sizeof(chunk), f)) > 0)
                bytes.append(chunk, got);
            std::fclose(f);
        }
        seeds.push_back(bytes);
    }
    std::remove(path.c_str());
}
