// INI settings files from outside: values read by section and key, then one written back
// (the whole file is rewritten around it).
#include <cstdio>
#include <string>

#include "FuzzTarget.h"
#include "runtime/Config.h"
#include "runtime/File.h"

namespace {

const char kName[] = "Fuzz.INI";

}  // namespace

ORB_FUZZ_TARGET(ini_file)
{
    if (!OrbFuzz::WriteHostFile(OrbFuzz::UserPath(kName), data, size))
        return 0;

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
    const std::string path = OrbFuzz::UserPath(kName);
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
        seeds.push_back(OrbFuzz::ReadHostFile(path));
    }
    std::remove(path.c_str());
}
