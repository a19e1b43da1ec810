// The layouts of a quest's milestones: the experience display drawn over the playfield while the
// gold rings of a completed level are counted (with the planet panel beside the rank screen),
// the completed-planet screen and the completed-game screen. Written after the fonts and
// pictures, before the "Ranks" record that names the display.
#include "LayoutRecipes.h"
#include "StarterAreas.h"

namespace {

// Builds six overlay layouts as lists of positioned items, for the ring count after a level and
// for the end of a planet, a quest or a ring hunt. QuestEndRecords is the one entry point: it
// calls a builder for each layout and wraps the returned list in a record. The builders share the
// panel colours and At, and those with label and value rows call AddLines after their fixed items.
// No state passes between them. Tokens such as %s[score] are handed on as plain text, so no
// player's numbers are worked out here.
const char* const kPanelFill = "11,18,54,215";
const char* const kPanelEdge = "47,208,200,255";

// Joins the pair with a comma and no space, so At(30, 100) gives "30,100". It serves for positions
// and for box sizes alike, so check which one an argument is before changing it.
std::string At(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

// The experience display, over the playfield's left part (the rank screen takes the right).
std::vector<CRecipeObject> XpDisplayItems()
{
    // The box covers x 30 to 530 and y 100 to 460. The centred texts repeat its left edge 30 and
    // width 500, so moving or resizing the panel means changing them too.
    std::vector<CRecipeObject> items = {
        BoxItem(At(30, 100), At(500, 360), kPanelFill, kPanelEdge),
        TextItem("Title", "LEVEL %s[LevelCompleted] OF %s[TotalLevels] COMPLETE", "Fonts/Heading", At(30, 116), "500",
                 "Justify Center"),
        TextItem("Set", "%s[LevelSetName]", "Fonts/UI Heading", At(30, 156), "500", "Justify Center"),
        TextItem("Rings Label", "Gold rings found on this level", "Fonts/Small Blue", At(30, 188), "500",
                 "Justify Center"),
    };
    // Five ring places, 48 pixels apart, centred on the panel; a ring is shown once counted.
    const char* tokens[] = {"%s[ShowRing1]", "%s[ShowRing2]", "%s[ShowRing3]", "%s[ShowRing4]", "%s[ShowRing5]"};
    // The places start at x 166, 214, 262, 310 and 358. Taken as left edges of pictures 36 wide,
    // they run from 166 to 394, whose middle is the panel's 280. Both pictures of a place share
    // one position, so the swap doesn't shift it. The bound must match the number of tokens, or
    // the loop reads past the array.
    for (int ring = 0; ring < 5; ++ring)
        items.push_back(EitherItem(tokens[ring], FrameItem("End Of Level/Gold Ring", At(166 + 48 * ring, 208)),
                                   FrameItem("End Of Level/Empty Ring", At(166 + 48 * ring, 208))));
    // Kept as a second list because the rings are pushed in a loop between the heading texts and
    // these lines.
    const std::vector<CRecipeObject> lines = {
        TextItem("Counted", "%d[GoldRingsAwardedSoFar] of %d[GoldRingsCollected] gold rings counted", "Fonts/UI Text",
                 At(30, 260), "500", "Justify Center"),
        TextItem("Rank", "Rank %d[RankNumber]: %s[RankName]", "Fonts/UI Heading", At(30, 304), "500", "Justify Center"),
        TextItem("Total", "%s[PlayerName] holds %d[TotalGoldRingsEverCollected] gold rings", "Fonts/UI Text",
                 At(30, 338), "500", "Justify Center"),
        TextItem("Next", "Gold rings to the next rank: %d[GoldRingsNeededForNextRank]", "Fonts/UI Text", At(30, 362),
                 "500", "Justify Center"),
        TextItem("Hint", "Choose Continue to fly on", "Fonts/Small Blue", At(30, 424), "500", "Justify Center"),
    };
    // Appends copies, which leaves the order as box, headings, rings, then text lines.
    items.insert(items.end(), lines.begin(), lines.end());
    return items;
}

// Above the rank screen's panel: the planet of the level set, when it is one.
std::vector<CRecipeObject> RightSideItems()
{
    // The box spans x 560 to 784, so the planet's x of 672 is its middle (560 + 224 / 2), in line
    // with the centred texts.
    return {
        BoxItem(At(560, 20), At(224, 266), kPanelFill, kPanelEdge),
        ShownItem("%s[ShowPlanet]", TextItem("Heading", "PLANET", "Fonts/UI Heading", At(560, 30), "224", "Justify Center")),
        SequenceItem("planet", "!None", At(672, 126)),
        TextItem("Set", "%s[LevelSetName]", "Fonts/UI Text", At(560, 204), "224", "Justify Center"),
        TextItem("Level", "Level %s[LevelCompleted] of %s[TotalLevels]", "Fonts/Small Blue", At(560, 232), "224",
                 "Justify Center"),
    };
}

// The lines of a statistics panel, one below the other: each label on the left, its value on
// the right.
void AddLines(std::vector<CRecipeObject>& items, int x, int y, int width, int step,
              std::initializer_list<std::pair<const char*, const char*>> lines)
{
    // A named string, so that the pointers from c_str() stay valid through the whole loop.
    const std::string w = std::to_string(width);
    // The label and the value text double as the IDs of their items, so a repeated label or value
    // within one layout would repeat an ID.
    for (const auto& [label, value] : lines) {
        items.push_back(TextItem(label, label, "Fonts/UI Text", At(x, y), w.c_str()));
        // Both texts get the same x and width, and right justification alone moves the value to
        // the far edge: with x 400 and width 340 it ends at 740. It starts 2 pixels higher than
        // its label to offset the different font.
        items.push_back(TextItem(value, value, "Fonts/UI Heading", At(x, y - 2), w.c_str(), "Justify Right"));
        // y is a by-value copy, so the caller's number is untouched and a further block of rows
        // needs its own start.
        y += step;
    }
}

// The left part holds the planet and the player's line, the right part the statistics panel, and
// the headings run across the full 800.
std::vector<CRecipeObject> CompletedPlanetItems()
{
    // The player's line spans x 50 to 350, so its middle is 200, the planet's own x.
    std::vector<CRecipeObject> items = {
        TextItem("Title", "PLANET COMPLETE", "Fonts/Title", At(0, 26), "800", "Justify Center"),
        TextItem("Planet", "%s[planetName]", "Fonts/Heading", At(0, 96), "800", "Justify Center"),
        TextItem("Quest", "%s[questName] - %s[difficulty]", "Fonts/UI Heading", At(0, 132), "800", "Justify Center"),
        SequenceItem("planetID", "!None", At(200, 330)),
        TextItem("Player", "Flown by %s[playerName], %s[currentDate]", "Fonts/Small Blue", At(50, 472), "300",
                 "Justify Center"),
        BoxItem(At(380, 176), At(380, 318), kPanelFill, kPanelEdge),
    };
    // Ten rows of 28 start at y 192, the last at 444, inside the box that ends at 494. The box
    // leaves 20 pixels on either side of the rows (380 to 760 against 400 to 740). One more row
    // would start at 472 and nearly touch the bottom edge.
    AddLines(items, 400, 192, 340, 28, {
        {"Score", "%s[score]"},
        {"Best score", "%s[bestScore]"},
        {"Career score", "%s[careerScore]"},
        {"Lives left", "%s[NumLivesLeft]"},
        {"Gold rings", "%s[Rings] of %s[TotalRings] (%s[PercentGoldRingsFound]%)"},
        {"Bricks destroyed", "%s[bricksDestroyed]"},
        {"Balls lost", "%s[ballsLost]"},
        {"Time played", "%s[timePlayed]"},
        {"Longest game", "%s[longestGame]"},
        {"Games played", "%s[totalGames]"},
    });
    items.push_back(ShownItem("%s[showCompletingQuestMessage]",
                              TextItem("Onward", "Finish every planet of %s[questName] to complete the quest.",
                                       "Fonts/UI Heading", At(0, 524), "800", "Justify Center")));
    items.push_back(TextItem("Any Key", "Press a key or click to go on", "Fonts/Small Blue", At(0, 566), "800",
                             "Justify Center"));
    return items;
}

// Same scheme as the planet's screen, but with a single centred panel and no picture.
std::vector<CRecipeObject> CompletedGameItems()
{
    std::vector<CRecipeObject> items = {
        TextItem("Title", "QUEST COMPLETE", "Fonts/Title", At(0, 40), "800", "Justify Center"),
        TextItem("Player", "Congratulations, %s[playerName]!", "Fonts/Heading", At(0, 112), "800", "Justify Center"),
        TextItem("Date", "Awarded %s[DateAwarded]", "Fonts/UI Heading", At(0, 150), "800", "Justify Center"),
        BoxItem(At(200, 190), At(400, 214), kPanelFill, kPanelEdge),
    };
    // Six rows from y 208 to 358 in a box that ends at 404. Token spelling differs from the
    // planet's screen (BricksDestroyed here, bricksDestroyed there), so don't copy rows across
    // unchanged.
    AddLines(items, 220, 208, 360, 30, {
        {"Tournament score", "%s[TournamentScore]"},
        {"Gold rings", "%s[RingsFound] of %s[TotalRings] (%s[RingPercent]%)"},
        {"Bricks destroyed", "%s[BricksDestroyed]"},
        {"Balls lost", "%s[BallsLost]"},
        {"Balls remaining", "%s[BallsRemaining]"},
        {"Total time played", "%s[TotalTimePlayed]"},
    });
    // The whole text comes from the token, and 72 pixels are left before the next item for it to
    // run over several lines.
    items.push_back(TextItem("Rings", "%s[NeedMoreRings]", "Fonts/UI Text", At(120, 424), "560", "Justify Center"));
    items.push_back(TextItem("Next", "%s[NowPlayDelta]", "Fonts/UI Heading", At(120, 496), "560", "Justify Center"));
    items.push_back(TextItem("Any Key", "Press a key or click to go on", "Fonts/Small Blue", At(0, 566), "800",
                             "Justify Center"));
    return items;
}

// The ring master's screen of a level set that is no quest's planet.
std::vector<CRecipeObject> CompletedRingGenericItems()
{
    // The sentence is split over two items, the ring count in the box's first line and the set's
    // name in the second, so they must stay together and in this order.
    return {
        TextItem("Title", "RING MASTER", "Fonts/Title", At(0, 250), "800", "Justify Center"),
        TextItem("Player", "Well done, %s[playerName]!", "Fonts/Heading", At(0, 320), "800", "Justify Center"),
        BoxItem(At(160, 366), At(480, 92), kPanelFill, kPanelEdge),
        TextItem("Rings", "Every one of the %s[TotalRings] gold rings of", "Fonts/UI Heading", At(160, 382), "480",
                 "Justify Center"),
        TextItem("Set", "%s[roundPack]", "Fonts/Heading", At(160, 414), "480", "Justify Center"),
        TextItem("More", "%s[NeedMoreRings]", "Fonts/UI Text", At(120, 490), "560", "Justify Center"),
        TextItem("Any Key", "Press a key or click to go on", "Fonts/Small Blue", At(0, 566), "800", "Justify Center"),
    };
}

// The ring master's screen of the quests: the ring hunt's summary.
std::vector<CRecipeObject> CompletedRingGameItems()
{
    // As on the generic ring screen, the texts start at y 250 and the space above holds no item.
    std::vector<CRecipeObject> items = {
        TextItem("Title", "RING MASTER", "Fonts/Title", At(0, 250), "800", "Justify Center"),
        TextItem("Player", "Every ring of every planet, %s[playerName]!", "Fonts/Heading", At(0, 316), "800",
                 "Justify Center"),
        TextItem("Date", "Awarded %s[DateAwarded]", "Fonts/UI Heading", At(0, 352), "800", "Justify Center"),
        BoxItem(At(200, 386), At(400, 124), kPanelFill, kPanelEdge),
    };
    // Rows at y 402, 432 and 462, in a box that ends at 510.
    AddLines(items, 220, 402, 360, 30,
             {
                 {"Gold rings", "%s[RingsFound] of %s[TotalRings]"},
                 {"Bricks destroyed", "%s[BricksDestroyed]"},
                 {"Total time played", "%s[TotalTimePlayed]"},
             });
    items.push_back(
        TextItem("Any Key", "Press a key or click to go on", "Fonts/Small Blue", At(0, 566), "800", "Justify Center"));
    return items;
}

}  // namespace

// The first argument is the record's name. The "Ranks" record refers to the display by name, so a
// rename here has to be made there as well. The four full-width screens also pass their own name
// as a last argument, which the two level-end panels leave out.
std::vector<CObjectRecord> QuestEndRecords()
{
    return {
        LayoutRecord("End Of Level Xp Display", "Fonts/UI Text", XpDisplayItems()),
        LayoutRecord("End Of Level Right Side Diplay", "Fonts/UI Text", RightSideItems()),
        LayoutRecord("Completed Planet", "Fonts/UI Text", CompletedPlanetItems(), "Completed Planet"),
        LayoutRecord("Completed Game", "Fonts/UI Text", CompletedGameItems(), "Completed Game"),
        LayoutRecord("Completed Ring Generic", "Fonts/UI Text", CompletedRingGenericItems(), "Completed Ring Generic"),
        LayoutRecord("Completed Ring Game", "Fonts/UI Text", CompletedRingGameItems(), "Completed Ring Game"),
    };
}
