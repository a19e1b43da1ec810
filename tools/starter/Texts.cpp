// "Credits.txt" and the data folder's read-me, written line by line with CR LF line ends like
// every other text the game ships.
#include <vector>

#include "DataFiles.h"
#include "StarterTexts.h"

namespace {

std::string Lines(const std::vector<const char*>& lines)
{
    std::string text;
    for (const char* line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

}  // namespace

bool WriteTexts(std::string* error)
{
    const std::string credits = Lines({
        "ORBALITH",
        "",
        "A brick-breaking voyage through the outer lattice.",
        "",
        "DESIGN AND PROGRAMMING",
        "  The Orbalith team",
        "",
        "ENGINE",
        "  Kestrovar, the game's own engine",
        "",
        "PICTURES, SOUNDS AND MUSIC",
        "  Drawn, synthesised and composed by the game's own data generator",
        "  from recipes written by the Orbalith team",
        "",
        "FONTS",
        "  DejaVu fonts, derived from Bitstream Vera",
        "  (see Licenses/DejaVu Fonts.txt)",
        "",
        "Thank you for playing.",
    });
    const std::string readme = Lines({
        "# The game's data folder (\"Data\")",
        "",
        "Everything here is made by the project's own generator, `make-starter-data`",
        "(`tools/starter/`), and replaced as a whole by `tools/regen-data`: object files are",
        "written by the engine from live objects, pictures are drawn by recipes, sounds are",
        "synthesised and music is encoded. Do not edit these files by hand: change the recipe",
        "or the class and regenerate. The fonts are DejaVu from Debian's fonts-dejavu-core",
        "(licence in `Licenses/`).",
    });
    if (!WriteDataFile("Credits.txt", credits) || !WriteDataFile("README.md", readme)) {
        *error = "Credits.txt or README.md could not be written";
        return false;
    }
    return true;
}
