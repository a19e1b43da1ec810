// "Credits.txt", the data folder's read-me, the user manual ("readme.htm") and the level editor's
// guide ("Editor_Documentation.htm"), written line by
// line with CR LF line ends like every other text the game ships.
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

// The level editor's guide, opened from the editor's help commands.
std::string EditorDocumentation()
{
    return Lines({
        "<!DOCTYPE html>",
        "<html lang=\"en\">",
        "<head>",
        "<meta charset=\"utf-8\">",
        "<title>Orbalith Level Editor</title>",
        "</head>",
        "<body>",
        "<h1>The level editor</h1>",
        "<p>Press <kbd>F7</kbd> on the main menu to edit the first level of the level set you play. The level",
        "stands still under the editor; the palette at the side holds the bricks of the level's",
        "background.</p>",
        "<ul>",
        "<li>Click a brick to select it; drag to move the selection; drag on empty space for a",
        "rubber band. <kbd>Ctrl</kbd> adds to the selection, <kbd>Shift</kbd> stops snapping.</li>",
        "<li>The right button paints bricks of the palette's brick; <kbd>Insert</kbd> adds one at",
        "the pointer, <kbd>Delete</kbd> removes the selection.</li>",
        "<li>The arrow keys move the selection by a pixel, with <kbd>Shift</kbd> by ten.</li>",
        "<li><kbd>Enter</kbd> opens the properties of the selection.</li>",
        "<li><kbd>Ctrl</kbd>+<kbd>Z</kbd> undoes, <kbd>Ctrl</kbd>+<kbd>Y</kbd> redoes.</li>",
        "<li><kbd>D</kbd> shows or hides the selection highlight; <kbd>X</kbd> the rotate and scale",
        "handles.</li>",
        "<li><kbd>F6</kbd> plays the level, <kbd>F7</kbd> plays it with the position markers; when",
        "the game ends the editor opens again.</li>",
        "<li><kbd>Esc</kbd> saves the level and returns to the main menu.</li>",
        "</ul>",
        "<p>The level is saved whenever the editor closes, plays the level or moves to another",
        "level. Levels shipped with the game cannot be changed.</p>",
        "</body>",
        "</html>",
    });
}

// The user manual the options menu hands to the desktop's document opener.
std::string UserManual()
{
    return Lines({
        "<!DOCTYPE html>",
        "<html lang=\"en\">",
        "<head>",
        "<meta charset=\"utf-8\">",
        "<title>Orbalith User Manual</title>",
        "<style>",
        "body { font-family: sans-serif; max-width: 44em; margin: 2em auto; padding: 0 1em;",
        "       background: #0b1236; color: #e8f0ff; line-height: 1.5; }",
        "h1, h2 { color: #2fd0c8; }",
        "kbd { border: 1px solid #2fd0c8; border-radius: 3px; padding: 0 0.3em; }",
        "</style>",
        "</head>",
        "<body>",
        "<h1>Orbalith</h1>",
        "<p>Break the lattice. Free the stars. Orbalith is a brick-breaking voyage across the planets of",
        "the outer lattice: steer your ship, keep the ion sphere in play and clear every level.</p>",
        "",
        "<h2>Starting</h2>",
        "<p>Choose <b>Play Game</b> on the main menu, pick a quest and a planet, then a level. The first",
        "time, the game asks for your pilot name; each pilot keeps their own progress, ranks and",
        "trophies. <b>Zimbo Frolic</b> on the main menu opens the party games for two players.</p>",
        "",
        "<h2>Controls</h2>",
        "<ul>",
        "<li>Move the mouse to steer the ship.</li>",
        "<li>Click, or press <kbd>Space</kbd>, to launch the sphere and to fire the ship's guns.</li>",
        "<li>Hold <kbd>Down</kbd> to call the sphere back to the ship.</li>",
        "<li>Press <kbd>Esc</kbd> to pause.</li>",
        "</ul>",
        "<p>The keys can be changed under <b>Options</b>, <b>Control Options</b>.</p>",
        "",
        "<h2>Playing</h2>",
        "<p>Bounce the sphere into the bricks. A level is won when every breakable brick is gone. A",
        "sphere that falls past the ship is lost; when the last one is lost the game is over. Some",
        "bricks take several hits, move, teleport the sphere or wait for a switch.</p>",
        "<p>Broken bricks may drop capsules: catch them with the ship for their power. Every level",
        "also hides five golden rings; the level select shows the ones you have found.</p>",
        "",
        "<h2>The pause menu</h2>",
        "<p><kbd>Esc</kbd> stops the game and opens the pause menu:</p>",
        "<ul>",
        "<li><b>Continue</b> goes back to the game.</li>",
        "<li><b>Save and Exit</b> keeps the game to be continued later, from the start of the current",
        "level.</li>",
        "<li><b>Restart Level</b> plays the current level again from its start.</li>",
        "<li><b>Abort Game</b> ends the game.</li>",
        "<li><b>Options</b>, <b>Trophy Room</b> and <b>Help And Information</b> open those pages.</li>",
        "</ul>",
        "",
        "<h2>Options</h2>",
        "<p><b>Display Options</b> sets the brightness, how much of the level's background is drawn,",
        "whether the mascot is shown and whether the game plays full screen. <b>Sound Options</b>",
        "sets the volumes of the music and the effects.</p>",
        "",
        "<h2>Ranks and trophies</h2>",
        "<p>Finished levels and points earn experience; each new rank brings new ships and spheres to",
        "choose in <b>My Stuff</b> on the main menu. Special feats earn trophies, shown in the trophy",
        "room.</p>",
        "",
        "<h2>Your files</h2>",
        "<p>Progress and settings are kept in <code>~/.local/share/OrbalithQuenzara/</code> (or under",
        "<code>$XDG_DATA_HOME</code> when it is set).</p>",
        "</body>",
        "</html>",
    });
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
    if (!WriteDataFile("Credits.txt", credits) || !WriteDataFile("README.md", readme) ||
        !WriteDataFile("readme.htm", UserManual()) ||
        !WriteDataFile("Editor_Documentation.htm", EditorDocumentation())) {
        *error = "Credits.txt, README.md, readme.htm or Editor_Documentation.htm could not be written";
        return false;
    }
    return true;
}
