// make-starter-data: writes the game's data folder from the recipes in tools/starter.
//
//     make-starter-data OUTPUT-FOLDER     make a fresh data folder there
//     make-starter-data --check           list the recipes that wait for their classes
//
// tools/regen-data runs it into a temporary folder and replaces data/ with the result.
#include <cstdio>
#include <cstring>
#include <string>

#include "StarterData.h"

int main(int argc, char** argv)
{
    CStarterOptions options;
    options.m_FontFolder = ORB_DEJAVU_FONT_DIR;
    options.m_FontLicense = ORB_DEJAVU_LICENSE;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--check") {
            options.m_CheckOnly = true;
        } else if (arg == "--fonts" && i + 1 < argc) {
            options.m_FontFolder = argv[++i];
        } else if (arg == "--font-license" && i + 1 < argc) {
            options.m_FontLicense = argv[++i];
        } else if (!arg.empty() && arg[0] != '-' && options.m_Output.empty()) {
            options.m_Output = arg;
        } else {
            std::fprintf(stderr, "usage: make-starter-data [--fonts DIR] [--font-license FILE] OUTPUT | --check\n");
            return 2;
        }
    }
    if (options.m_Output.empty() && !options.m_CheckOnly) {
        std::fprintf(stderr, "usage: make-starter-data [--fonts DIR] [--font-license FILE] OUTPUT | --check\n");
        return 2;
    }
    return RunStarterData(options);
}
