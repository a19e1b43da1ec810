// The help pages: the frame every page is drawn in ("Help Frame": the panel, the page number
// and the done, next and previous buttons), the three pages, and the designer record that names
// them (the general object "Help Menu Options"). The layouts are written with the front end
// (they name the theme), the record with the menus (by then the layout list holds them).
#include "LayoutRecipes.h"
#include "StarterAreas.h"

namespace {

// Builds the help's records from fixed texts and pixel positions. Button, Layout and Page are the
// building blocks: Page turns a heading and title/text pairs into text items and hands them to
// Layout, which wraps them in a layout record. HelpLayoutRecords returns the shared frame and the
// pages, and HelpMenuRecords returns the one record that refers to them by name. The two functions
// share only those names, so a renamed or added page has to be changed in both.
const char* const kTheme = "Orbalith";
// The frame's backdrop also uses this colour with a last component of 0 for its edge, written out
// there as a literal; change both together.
const char* const kScreenFill = "5,7,26,255";
const char* const kPanelFill = "11,18,54,255";
const char* const kPanelEdge = "47,208,200,255";

// The ID is kept apart from the visible title, so a button's wording can change while its ID stays
// the same.
CRecipeObject Button(const char* id, const char* title, const char* position, const char* size)
{
    return Nested("CFrameOverlayButton",
                  {{"ID", id}, {"Title", title}, {"Position", position}, {"Size", size}, {"Skin Theme", kTheme}});
}

// The bare name becomes the path, so "Help Page 1" is stored as "Resources/Help Page 1.FOO", while
// other records refer to it without folder or extension.
CObjectRecord Layout(const char* name, std::vector<CRecipeObject> items)
{
    return {"CFrameOverlayOptions",
            std::string("Resources/") + name + ".FOO",
            {{"Text Font", "Fonts/UI Text"}, {"Text Overlays", std::move(items)}}};
}

// A page: its heading and its paragraphs, one below the other in the frame's panel.
CObjectRecord Page(const char* name, const char* heading, std::vector<std::pair<const char*, const char*>> lines)
{
    // The heading starts at x 40 and is 720 wide, so its centre is x 400, the middle of the
    // 800-wide page.
    std::vector<CRecipeObject> items = {
        TextItem("Heading", heading, "Fonts/Heading", "40,40", "720", "Justify Center"),
    };
    // Four paragraphs are the most that fit: their titles land at y 110, 202, 294 and 386. A fifth
    // would start at 478, on top of the frame's page number at 470 and its buttons at 490.
    int y = 110;
    for (const auto& [title, text] : lines) {
        items.push_back(TextItem(title, title, "Fonts/UI Heading", "70," + std::to_string(y), "660"));
        // The text sits 24 below its title, which leaves 68 of the 92 step before the next title.
        // A longer text would run into it, as nothing here measures the wrapped height.
        items.push_back(TextItem(title, text, "Fonts/UI Text", "70," + std::to_string(y + 24), "660"));
        y += 92;
    }
    return Layout(name, std::move(items));
}

}  // namespace

std::vector<CObjectRecord> HelpLayoutRecords()
{
    // The three buttons are 130 wide with gaps of 15, from x 190 to 610, so the row is centred on
    // x 400.
    return {
        Layout("Help Frame",
               {// Opaque over the whole page: nothing behind reads through the help.
                BoxItem("0,0", "800,600", kScreenFill, "5,7,26,0"), BoxItem("20,20", "760,520", kPanelFill, kPanelEdge),
                ShownItem("%d[showpagenumbers]", TextItem("Page Number", "Page %d[pagenumber] of %d[numpages]",
                                                          "Fonts/Small Blue", "20,470", "760", "Justify Center")),
                Button("PrevButton", "Previous", "190,490", "130,34"),
                Button("DoneButton", "Done", "335,490", "130,34"), Button("NextButton", "Next", "480,490", "130,34")}),
        Page("Help Page 1", "Playing Orbalith",
             {{"Your ship",
               "Move the mouse to steer your ship along the bottom of the playfield. Click or press Space to "
               "launch the ion sphere from the ship."},
              {"Breaking the lattice",
               "Bounce the sphere off your ship into the bricks. A level is won when every brick that can "
               "break is gone. Let the sphere fall past the ship and it is lost; lose the last one and the "
               "game is over."},
              {"Pausing",
               "Press Esc at any time to pause. The pause menu saves your game for later, restarts the level "
               "or ends the game, and opens the options and this help."},
              {"Rings",
               "Each level hides five golden rings. Catch them all for a bonus; the level select shows the "
               "rings you have found."}}),
        Page("Help Page 2", "Bricks and Power-Ups",
             {{"Capsules",
               "Some bricks drop a capsule when they break. Catch it with your ship to take its power: more "
               "spheres, guns on your ship, a slower or a stronger sphere."},
              {"Special bricks",
               "Not every brick breaks at once. Some take several hits, some move, some teleport the sphere "
               "and some only open when a switch is hit. Watch the message board beside the playfield."},
              {"Guns",
               "With a gun on your ship, click or press Space to fire. Shots break bricks without risking "
               "the sphere."},
              {"Bring it back", "Hold the Down arrow to call the sphere back to your ship when it wanders too far."}}),
        Page(
            "Help Page 3", "Quests, Ranks and Trophies",
            {{"Quests and planets",
              "A quest leads from planet to planet. Finish a planet's levels to open the next one; your "
              "progress is saved for each pilot."},
             {"Ranks",
              "Points and finished levels earn experience. New ranks bring new ships and spheres to choose "
              "in My Stuff on the main menu."},
             {"Trophies",
              "Special feats earn trophies. The trophy room in the options and pause menus shows the ones "
              "you have and the ones still waiting."},
             {"Options", "The options menu sets the sound, the display and the controls, and opens the user manual."}}),
    };
}

// Needs the names given to Layout and Page above, letter for letter.
std::vector<CObjectRecord> HelpMenuRecords()
{
    // The pages are listed in reading order, one entry to a line inside the braces. The last name
    // is split over two adjacent literals, which the compiler joins into "Help Page 3".
    return {
        {"CHelpMenuOptions",
         "Resources/Help Menu Options.Object.txt",
         {{"Structure Overlay", "Help Frame"},
          {"Page Frame Overlays List",
           "Array\n{\nPage Frame Overlay=Help Page 1\nPage Frame Overlay=Help Page 2\nPage Frame Overlay=Help Page "
           "3\n}"}}},
    };
}
