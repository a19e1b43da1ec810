// The menus' records: the main menu's designer record ("Main Menu Options"), the plain skin
// theme of the level grid ("Quenzara Plain") and the layouts of the main menu, the campaign's
// pages, the My Stuff window with its specialty and tutorial overlays and the
// suggest-other-modes page. Written after every list they name exists.
#include "StarterAreas.h"

namespace {

const char* const kTheme = "Orbalith";

// A button item: the live button a page makes from it.
CRecipeObject Button(const char* id, const char* title, const char* position, const char* size)
{
    return Nested("CFrameOverlayButton",
                  {{"ID", id}, {"Title", title}, {"Position", position}, {"Size", size}, {"Skin Theme", kTheme}});
}

CRecipeObject Marker(const char* id, const std::string& position, const char* size)
{
    return Nested("CFrameOverlayPositionMarker", {{"ID", id}, {"Position", position}, {"Size", size}});
}

// An item a page only takes its picture from: never drawn by the layout itself.
CRecipeObject PictureSource(const char* id, const char* sequence)
{
    return Nested("CFrameOverlaySequenceOverlay", {{"ID", id}, {"Sequence", sequence}, {"Opacity", "0"}});
}

CRecipeObject Environment(const char* id, const char* item, const char* position)
{
    return Nested("CPlanetEnvironmentFrameOverlayOverlay", {{"ID", id}, {"Iten Number", item}, {"Positon", position}});
}

CObjectRecord Layout(const char* name, std::vector<CRecipeObject> items)
{
    return {"CFrameOverlayOptions",
            std::string("Resources/") + name + ".FOO",
            {{"Text Font", "Fonts/UI Text"}, {"Text Overlays", std::move(items)}}};
}

const char* const kPanelFill = "11,18,54,215";
const char* const kPanelEdge = "47,208,200,255";

// The ship and ball rows of the My Stuff panel: six places each.
std::vector<CRecipeObject> MyStuffItems()
{
    std::vector<CRecipeObject> items = {
        // Drawn over the buttons: the frame only (the menu's own layout fills the panel).
        BoxItem("560,340", "224,248", "0,0,0,0", kPanelEdge),
        TextItem("Heading", "My Stuff", "Fonts/UI Heading", "560,346", "224", "Justify Center"),
        SequenceItem("Ship", "!None", "632,408", "0.6"),
        SequenceItem("Ball", "!None", "744,408"),
        TextItem("Ships", "Ships", "Fonts/Small Blue", "570,468", "100"),
        TextItem("Balls", "Balls", "Fonts/Small Blue", "570,524", "100"),
    };
    const char* ships[] = {"S_0", "S_1", "S_2", "S_3", "S_4", "S_5"};
    const char* balls[] = {"B_0", "B_1", "B_2", "B_3", "B_4", "B_5"};
    for (int n = 0; n < 6; ++n) {
        const std::string x = std::to_string(570 + 34 * n);
        items.push_back(Marker(ships[n], x + ",486", "32,32"));
        items.push_back(Marker(balls[n], x + ",542", "32,32"));
    }
    items.push_back(Button("Continue", "Continue", "565,300", "70,28"));
    items.push_back(Button("Trophies", "Trophies", "640,300", "70,28"));
    items.push_back(Button("Stop", "Stop", "715,300", "62,28"));
    return items;
}

std::vector<CRecipeObject> SpecialtyItems()
{
    std::vector<CRecipeObject> items = {
        TextItem("Heading", "Specialty", "Fonts/UI Heading", "570,206", "204"),
        SequenceItem("HoverShip", "!None", "606,262"),
    };
    const char* icons[] = {"Player0Item1Icon", "Player0Item2Icon", "Player0Item3Icon", "Player0Item4Icon"};
    const char* texts[] = {"%s[P0Item1] %s[P0x1]", "%s[P0Item2] %s[P0x2]", "%s[P0Item3] %s[P0x3]",
                           "%s[P0Item4] %s[P0x4]"};
    for (int k = 0; k < 4; ++k) {
        items.push_back(SequenceItem(icons[k], "!None", ("660," + std::to_string(240 + 22 * k)).c_str(), "0.5"));
        items.push_back(TextItem(texts[k], texts[k], "Fonts/Small Blue", ("676," + std::to_string(233 + 22 * k)).c_str(),
                             "100"));
    }
    return items;
}

// One player's column of the party menu: the chosen ship large, the ball beside it, the ship's
// specialty items below, and a prompt while a choice is missing.
std::vector<CRecipeObject> PartyPlayerItems(int player, int left)
{
    const std::string p = std::to_string(player);
    auto at = [left](int dx, int y) { return std::to_string(left + dx) + "," + std::to_string(y); };
    std::vector<CRecipeObject> items = {
        BoxItem(at(0, 100), "250,330", kPanelFill, kPanelEdge),
        TextItem(("Player " + p).c_str(), ("Player " + p).c_str(), "Fonts/Heading", at(0, 110), "250",
                 "Justify Center"),
        SequenceItem(("Player" + p + "Ship").c_str(), "!None", at(80, 210), "0.8"),
        SequenceItem(("Player" + p + "Ball").c_str(), "!None", at(200, 210)),
    };
    const std::string ship = "%s[SelectAShip" + p + "]", ball = "%s[SelectABall" + p + "]";
    items.push_back(ShownItem(ship.c_str(), TextItem("Pick Ship", "Click a ship", "Fonts/Small Blue", at(10, 260),
                                                     "140", "Justify Center")));
    items.push_back(ShownItem(ball.c_str(), TextItem("Pick Ball", "Click a ball", "Fonts/Small Blue", at(150, 260),
                                                     "90", "Justify Center")));
    for (int k = 1; k <= 4; ++k) {
        const std::string n = std::to_string(k);
        const std::string icon = "Player" + p + "Item" + n + "Icon";
        const std::string text = "%s[P" + p + "Item" + n + "] %s[P" + p + "X" + n + "]";
        items.push_back(SequenceItem(icon.c_str(), "!None", at(24, 298 + 26 * k), "0.5"));
        items.push_back(TextItem(text.c_str(), text.c_str(), "Fonts/Small Blue", at(42, 291 + 26 * k), "200"));
    }
    return items;
}

std::vector<CRecipeObject> PartyMenuItems()
{
    std::vector<CRecipeObject> items = {
        BoxItem("0,0", "800,600", "5,7,26,255", "5,7,26,0"),
        // The game types offered: one button each, "MODE_" and the game type's name.
        Button("MODE_Competitive", "Competitive", "110,48", "160,36"),
        Button("MODE_Tail Gunner", "Tail Gunner", "290,48", "160,36"),
        // The hovered game type told, or what is missing.
        BoxItem("560,100", "224,330", kPanelFill, kPanelEdge),
        TextItem("Game Type", "Game Type", "Fonts/UI Heading", "570,110", "204", "Justify Center"),
        TextItem("Hover Text", "%s[HoverText]", "Fonts/UI Text", "570,140", "204"),
    };
    for (CRecipeObject& item : PartyPlayerItems(1, 20))
        items.push_back(std::move(item));
    for (CRecipeObject& item : PartyPlayerItems(2, 290))
        items.push_back(std::move(item));
    // The second player of a tail-gunner game rides the ball: no ship of their own.
    items.push_back(ShownItem("%s[IsTailgunnerMode]", TextItem("Gunner", "Rides the ball and shoots",
                                                               "Fonts/Small Blue", "290,400", "250", "Justify Center")));
    // The ground of the ship-and-ball chooser, whose buttons the "MyStuff" layout places.
    items.push_back(BoxItem("560,440", "224,148", kPanelFill, kPanelEdge));
    items.push_back(TextItem("Choose", "Each player clicks with their own mouse", "Fonts/Small Blue", "570,446", "204",
                             "Justify Center"));
    items.push_back(TextItem("Ships", "Ships", "Fonts/Small Blue", "570,468", "100"));
    items.push_back(TextItem("Balls", "Balls", "Fonts/Small Blue", "570,524", "100"));
    items.push_back(Button("Play", "Play", "110,500", "160,40"));
    items.push_back(Button("Cancel", "Cancel", "290,500", "160,40"));
    return items;
}

}  // namespace

std::vector<CObjectRecord> MenuRecords()
{
    return {
        // The level grid's plain look: no frames, a hover ring round the level under the pointer.
        {"CJWindowAlphaTheme",
         "Resources/Quenzara Plain.JWindowSkin",
         {{"Options",
           Nested("CAlphaSkinData",
                  {{"General Font", "Fonts/UI Text"},
                   {"Background Color", "11,18,54,255"},
                   {"Select Color", "17,101,111,255"},
                   {"Static Text Control", "Fonts/UI Text"},
                   {"Margin", "2"},
                   {"Hover Button Border", SegmentedBorder("Skins/Orbalith/Button Hover", "12", "12")},
                   {"Space Around Text", "0"}})}}},
        {"CMainMenuOptions",
         "Resources/Main Menu Options.Object.txt",
         {{"JWindow Skin Theme", kTheme},
          {"First Button Position", "400,250"},
          {"Space Between Buttons", "3"},
          {"Ball Selected Sequence", "Menus/Sparkle"},
          {"Ship Selected Sequence", "Menus/Sparkle"},
          // Hidden in the title's letters: the O, the A and the H give the menu level's balls
          // fire, lightning and a split.
          {"Power-up Buttons",
           std::vector<CRecipeObject>{
               Nested("CMainMenuPowerupButton", {{"Power-up", "Fire Ball"}, {"Position", "272,64"}, {"Size", "32,44"}}),
               Nested("CMainMenuPowerupButton",
                      {{"Power-up", "Lightning Ball"}, {"Position", "368,64"}, {"Size", "32,44"}}),
               Nested("CMainMenuPowerupButton", {{"Power-up", "Split Ball"}, {"Position", "498,64"}, {"Size", "32,44"}})}}}},

        // The title screen over the menu level (whose bricks lie below the subtitle): the game's
        // name, the pilot, the maker's tag on the bottom-left hot spot.
        Layout("Main Menu",
               {TextItem("Title", "ORBALITH", "Fonts/Title", "0,60", "800", "Justify Center"),
                TextItem("Subtitle", "Break the lattice. Free the stars.", "Fonts/UI Heading", "0,124", "800",
                     "Justify Center"),
                TextItem("Pilot", "Pilot: %s[Name]", "Fonts/UI Heading", "20,16", "360"),
                // The maker's tag on a plate of its own: the planet's bright rim runs behind it.
                BoxItem("37,544", "76,26", kPanelFill, "47,208,200,110"),
                TextItem("Maker", "Kestrovar", "Fonts/Small Blue", "37,550", "76", "Justify Center"),
                // The My Stuff panel's ground, under its buttons.
                BoxItem("560,340", "224,248", kPanelFill, "0,0,0,0")}),

        // The quest column on the left, the hovered quest on the right.
        Layout("Quest Select",
               {TextItem("Heading", "Choose Your Quest", "Fonts/Heading", "0,14", "560", "Justify Center"),
                TextItem("Pilot", "Pilot: %s[name]", "Fonts/UI Heading", "24,58", "300"),
                TextItem("Rank", "Rank: %s[rank]", "Fonts/UI Text", "24,80", "300"),
                Button("Quest", "", "24,108", "300,72"),
                TextItem("Quest Name", "%s[QuestName]", "Fonts/UI Heading", "344,108", "196"),
                TextItem("Quest Description", "%s[QuestDescription]", "Fonts/UI Text", "344,134", "196"),
                PictureSource("Locked", "Locked Checkpoint"),
                Button("Back", "Back", "24,344", "120,36"),
                Button("changeplayer", "Change Player", "160,344", "160,36"),
                Marker("Corner", "540,390", "20,10")}),

        // The selected planet large on the left with its numbers on the right, the row of
        // planets below, small enough that a quest of twelve fits across the page.
        Layout("Planet Select",
               {SequenceItem("PlanetImage", "!None", "156,184", "0.9"),
                TextItem("Planet Name", "%s[PlanetName]", "Fonts/Heading", "316,24", "344"),
                TextItem("Planet Info", "%s[PlanetInfo]", "Fonts/UI Text", "316,64", "344"),
                TextItem("Difficulty", "Difficulty: %s[PlanetDifficulty] of 10", "Fonts/UI Text", "316,132", "344"),
                TextItem("Played", "Levels played: %d[LevelsPlayed] of %d[TotalLevels] (%s[PercentPlayed]%)",
                     "Fonts/UI Text", "316,152", "344"),
                TextItem("Rings", "Golden rings found: %s[PercentGoldRingsFound]%", "Fonts/UI Text", "316,172", "344"),
                TextItem("Tournament", "Tournament score: %S[TournamentScore]", "Fonts/UI Text", "316,192", "344"),
                ShownItem("%S[ShowBestScore]",
                      TextItem("Best", "Best score here: %S[BestScore]", "Fonts/UI Text", "316,212", "344")),
                ShownItem("%s[NumLivesLeft]",
                      TextItem("Lives", "Lives carried: %s[NumLivesLeft]", "Fonts/UI Text", "316,232", "344")),
                TextItem("Ball Label", "Your ball", "Fonts/Small Blue", "316,262", "80"),
                SequenceItem("playerBall", "!None", "400,268"),
                TextItem("Environment Label", "Environments", "Fonts/Small Blue", "440,262", "120"),
                Environment("Environment 1", "0", "560,268"),
                Environment("Environment 2", "1", "610,268"),
                Button("Planet", "", "367,326", "48,48"),
                PictureSource("Locked", "Locked Checkpoint"),
                PictureSource("Finished", "Planet Complete"),
                Button("Back", "Back", "20,414", "120,34"),
                Button("Stats", "Stats", "594,414", "120,34"),
                Marker("Corner", "724,450", "10,10")}),

        // The grid of the planet's levels (five a row, two rows for a planet of ten) on the left,
        // the level under the pointer beside it on the right, the page as tall as the grid (the
        // title bar's height above the grid is not counted by the buttons, which sit in the
        // client area).
        Layout("Level Select",
               {BoxItem("572,100", "176,104", kPanelFill, "47,208,200,110"),
                TextItem("Level", "Level %s[LevelNumber]", "Fonts/Small Blue", "582,110", "156"),
                TextItem("Level Name", "%s[LevelName]", "Fonts/UI Heading", "582,128", "156"),
                TextItem("Status", "%s[Status]", "Fonts/UI Text", "582,156", "156"),
                TextItem("Rings", "Golden rings: %s[RingsFound] of 5", "Fonts/UI Text", "582,176", "156"),
                Button("close", "Close", "664,394", "84,30"),
                Marker("Corner", "758,430", "10,10")}),

        Layout("MyStuff", MyStuffItems()),
        Layout("ShipSpecialtyOverlay", SpecialtyItems()),
        Layout("ShipSpecialtyBackgroundOverlay",
               {BoxItem("560,200", "224,132", kPanelFill, kPanelEdge), Marker("ButtonArea1", "570,486", "34,34"),
                Marker("ButtonArea2", "570,520", "34,0"), Marker("ButtonAreaLowerLimit", "570,520", "10,10")}),
        Layout("BallShip Unlock tutorial",
               {BoxItem("560,150", "224,44", kPanelFill, "244,195,90,255"),
                TextItem("Tip", "Promotion! A new ship or ball is yours: click it below to fly with it.", "Fonts/Small Blue",
                     "568,156", "208")}),

        // The competitive end of a round: each player's ship, score and rounds won side by side,
        // the round's winner under the scores, the match winner and the trophies after the last
        // round.
        Layout("End Of Level Competitive Display",
               {BoxItem("40,60", "340,400", kPanelFill, kPanelEdge),
                BoxItem("420,60", "340,400", kPanelFill, kPanelEdge),
                TextItem("Player 1", "Player 1", "Fonts/Heading", "40,76", "340", "Justify Center"),
                TextItem("Player 2", "Player 2", "Fonts/Heading", "420,76", "340", "Justify Center"),
                SequenceItem("player1ship", "!None", "210,180"),
                SequenceItem("player2ship", "!None", "590,180"),
                TextItem("Score 1", "%s[player1score]", "Fonts/Heading", "40,250", "340", "Justify Center"),
                TextItem("Score 2", "%s[player2score]", "Fonts/Heading", "420,250", "340", "Justify Center"),
                TextItem("Won 1", "%s[player1won]", "Fonts/UI Heading", "40,300", "340", "Justify Center"),
                TextItem("Won 2", "%s[player2won]", "Fonts/UI Heading", "420,300", "340", "Justify Center"),
                Marker("P1WonPosition", "180,290", "60,40"),
                Marker("P2WonPosition", "560,290", "60,40"),
                TextItem("Wins 1", "Rounds won: %s[player1wins]", "Fonts/UI Text", "40,350", "340", "Justify Center"),
                TextItem("Wins 2", "Rounds won: %s[player2wins]", "Fonts/UI Text", "420,350", "340", "Justify Center"),
                SequenceItem("player1trophy", "!None", "210,410"),
                SequenceItem("player2trophy", "!None", "590,410"),
                TextItem("Played", "Levels played: %s[levelsplayed]   Ties: %s[ties]", "Fonts/UI Text", "0,36", "800",
                         "Justify Center"),
                TextItem("Match Winner", "%s[matchwinner]", "Fonts/Heading", "0,476", "800", "Justify Center"),
                Button("Continue", "Continue", "250,520", "140,36"),
                Button("endgame", "End Game", "410,520", "140,36")}),

        // The party mode's menu: the game types on top, each player's choice in a column, the
        // chooser on the right.
        Layout("ZimboFrolicMenu", PartyMenuItems()),

        Layout("SuggestOtherModes",
               {BoxItem("0,0", "800,600", "5,7,26,225", "5,7,26,0"),
                TextItem("Heading", "There is more to Orbalith", "Fonts/Heading", "0,150", "800", "Justify Center"),
                TextItem("Message",
                     "You have come a long way into the quest. Orbalith also plays level sets that other players "
                     "made: browse the online catalog and try them. Your quest is saved at the next level, ready "
                     "for when you come back.",
                     "Fonts/UI Text", "180,210", "440", "Justify Center"),
                Button("continue", "Continue the Quest", "220,360", "170,40"),
                Button("tryothermodes", "Browse Level Sets", "410,360", "170,40")}),

        // The catalog window (its client area, below its title bar): the category, search and
        // sort controls over the list of level sets, the selected set's preview, grades, tags and
        // numbers below it, the author button and the row of tag buttons (never past "TagStop"),
        // the window's buttons at the bottom.
        Layout("LevelSet Download Overlays",
               {TextItem("Category Label", "Category", "Fonts/Small Blue", "16,4", "180"),
                Marker("tag", "16,18", "180,20"),
                TextItem("Search Label", "Search", "Fonts/Small Blue", "208,4", "200"),
                Marker("search", "208,18", "200,20"),
                Button("ClearSearch", "Clear", "414,16", "60,24"),
                TextItem("Sort Label", "Sort by", "Fonts/Small Blue", "490,4", "270"),
                Marker("sort", "490,18", "270,20"),
                Marker("List", "16,48", "744,280"),
                BoxItem("16,334", "744,194", kPanelFill, kPanelEdge),
                Marker("Image", "24,342", "160,120"),
                TextItem("Name", "%s[Name]", "Fonts/UI Heading", "196,340", "556"),
                Button("AuthorSearch", "by %s[Author]", "196,362", "200,22"),
                TextItem("Description", "%s[Description]", "Fonts/UI Text", "196,390", "360"),
                TextItem("Overall Label", "Overall %s[overall]", "Fonts/UI Text", "576,390", "120"),
                SequenceItem("Overall", "!None", "720,396"),
                TextItem("Gameplay Label", "Gameplay %s[fun]", "Fonts/UI Text", "576,412", "120"),
                SequenceItem("Gameplay", "!None", "720,418"),
                TextItem("Visuals Label", "Visuals %s[Graphics]", "Fonts/UI Text", "576,434", "120"),
                SequenceItem("Visuals", "!None", "720,440"),
                TextItem("Numbers",
                     "%s[Rounds] levels, played %d[Played]%, rings %d[RingsPercent]%, %s[Downloads] downloads",
                     "Fonts/UI Text", "196,460", "556"),
                TextItem("Tags", "Tags: %s[AllTags]", "Fonts/Small Blue", "24,480", "728"),
                Button("TagSearch", "%s[Tag]", "24,498", "70,22"),
                Marker("TagStop", "24,498", "728,22"),
                TextItem("Totals", "%d[LevelSets] level sets, %d[SumOfLevels] levels", "Fonts/Small Blue", "16,542",
                     "280"),
                Button("update", "Update", "300,536", "84,28"),
                Button("options", "Options", "392,536", "84,28"),
                Button("rate", "Rate", "484,536", "84,28"),
                Button("Play", "Play", "576,536", "84,28"),
                Button("cancel", "Back", "668,536", "92,28")}),

        // The download of a level set from the catalog, modal over the catalog window: a window
        // of the theme (its "Frame" sizes the live window), the set's name, the percentage and
        // "Cancel".
        Layout("Download Progress",
               {Nested("CFrameOverlayJWindowOverlay", {{"ID", "Frame"},
                                                       {"Skin Theme", kTheme},
                                                       {"Position", "0,0"},
                                                       {"Size", "360,150"},
                                                       {"Title", "Downloading Levels"}}),
                TextItem("File Name", "%s[FileName]", "Fonts/UI Heading", "16,40", "328", "Justify Center"),
                BoxItem("40,72", "280,20", kPanelFill, kPanelEdge),
                TextItem("Percent", "%s[P]% downloaded", "Fonts/UI Text", "40,74", "280", "Justify Center"),
                Button("Cancel", "Cancel", "130,106", "100,28")}),
    };
}
