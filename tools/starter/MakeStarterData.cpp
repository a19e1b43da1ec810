// make-starter-data: writes the game's data folder from the recipes in tools/starter.
//
//     make-starter-data OUTPUT-FOLDER     make a fresh data folder there
//     make-starter-data --check           list the recipes that wait for their classes
//
// It runs itself once more as "make-starter-data --capture-thumbnails OUTPUT WORK" to let the
// game capture the levels' thumbnails from the folder it made.
//
// tools/regen-data runs it into a temporary folder and replaces data/ with the result.
#include <cstdio>
#include <cstring>
#include <string>

#include "StarterData.h"
#include "Thumbnails.h"

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--capture-thumbnails") == 0)
        return RunThumbnailCapture(argv[2], argv[3]);
    CStarterOptions options;
    options.m_Self = "/proc/self/exe";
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
