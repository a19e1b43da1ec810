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
    // The credits scroll upwards in the credits window: "//" lines are notes, "FRAME:" shows a
    // picture of the frame list, "_" and "+" underline a heading in red and green, and a "~"
    // after the first character sets a role beside its name.
    const std::string credits = Lines({
        "// Orbalith credits. Lines starting with // are not shown.",
        "FRAME:Credits Emblem",
        "",
        "_ORBALITH QUENZARA",
        "A brick-breaking voyage through the outer lattice",
        "",
        "+THE ORBALITH TEAM",
        "Lead design ~ Ilse Quorrow",
        "Programming ~ Benedek Straal",
        "The Kestrovar engine ~ Maru Lindqvest",
        "Levels and planets ~ Oriane Tesk",
        "Pictures ~ Pell Armaranth",
        "Sounds and music ~ Jory Vantelle",
        "Testing ~ The Lattice Crew",
        "",
        "+MADE BY RECIPE",
        "Every picture, sound and tune is drawn,",
        "synthesised and composed by the game's own",
        "data generator from the team's recipes",
        "",
        "+TYPEFACES",
        "Their licence lies in the Licenses folder",
        "",
        "~ Thank you for playing ~",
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
