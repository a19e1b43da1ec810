// The layouts of the trophy room ("Trophy Room": the three cups on a shelf, the medals of the
// other achievements in two rows, the hovered one's texts in a panel below) and of the window
// that shows the achievements earned in a level ("New Trophy Earned"). Written after the
// achievements, which the room's items name.
#include "StarterAreas.h"

namespace {

const char* const kTheme = "Orbalith";
const char* const kPanelFill = "11,18,54,215";
const char* const kPanelEdge = "47,208,200,255";

std::string At(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

CRecipeObject Button(const char* id, const char* title, const std::string& position, const char* size)
{
    return Nested("CFrameOverlayButton",
                  {{"ID", id}, {"Title", title}, {"Position", position}, {"Size", size}, {"Skin Theme", kTheme}});
}

// One achievement of the room, its picture centred on the point.
CRecipeObject AchievementItem(const char* id, const char* achievement, const std::string& position)
{
    return Nested("CAchievementFrameOverlayOverlay",
                  {{"ID", id}, {"Achievement", achievement}, {"Position", position}});
}

std::vector<CRecipeObject> TrophyRoomItems()
{
    std::vector<CRecipeObject> items = {
        BoxItem(At(0, 0), At(800, 600), "5,7,26,255", "5,7,26,0"),
        TextItem("Title", "TROPHY ROOM", "Fonts/Heading", At(0, 14), "800", "Justify Center"),
        // The shelf of the three cups, each named below it.
        BoxItem(At(150, 58), At(500, 164), kPanelFill, kPanelEdge),
        AchievementItem("WorldCup", "World Cup", At(270, 128)),
        AchievementItem("DeltaCup", "Delta Cup", At(400, 128)),
        AchievementItem("RingTrophy", "Ring Trophy", At(530, 128)),
        TextItem("World Cup Label", "World Cup", "Fonts/Small Blue", At(210, 196), "120", "Justify Center"),
        TextItem("Delta Cup Label", "Delta Cup", "Fonts/Small Blue", At(340, 196), "120", "Justify Center"),
        TextItem("Ring Trophy Label", "Ring Trophy", "Fonts/Small Blue", At(470, 196), "120", "Justify Center"),
    };
    // The medals: six above, five below, 112 pixels apart.
    const char* medals[] = {"Brick Shooter",  "Power Rush",          "Fast Ball Special",      "Hoard of the Rings",
                            "Solar Traveler", "Longevity",           "Amazing Breath of Life", "Straight Jacket",
                            "Helping Hand",   "Power-Up Zen Master", "Frantic Juggler"};
    for (int i = 0; i < 11; ++i) {
        const bool top = i < 6;
        const int x = top ? 120 + 112 * i : 176 + 112 * (i - 6);
        items.push_back(AchievementItem(medals[i], medals[i], At(x, top ? 290 : 394)));
    }
    // The hovered one told, or how to read about them.
    items.push_back(BoxItem(At(100, 450), At(600, 96), kPanelFill, kPanelEdge));
    items.push_back(EitherItem("%s[Name]",
                               TextItem("Name", "%s[Name]", "Fonts/UI Heading", At(100, 458), "600", "Justify Center"),
                               TextItem("Point", "Point at a trophy or a medal to read about it", "Fonts/UI Text",
                                        At(100, 486), "600", "Justify Center")));
    items.push_back(TextItem("Description", "%s[Description]", "Fonts/UI Text", At(120, 488), "560", "Justify Center"));
    items.push_back(TextItem("Click", "%s[ClickMessage]", "Fonts/Small Blue", At(100, 520), "600", "Justify Center"));
    items.push_back(Button("DoneButton", "Done", At(340, 556), "120,34"));
    return items;
}

std::vector<CRecipeObject> NewTrophyItems()
{
    return {
        BoxItem(At(0, 0), At(800, 600), "5,7,26,225", "5,7,26,0"),
        BoxItem(At(190, 110), At(420, 360), kPanelFill, kPanelEdge),
        TextItem("Heading", "NEW TROPHY EARNED", "Fonts/Heading", At(190, 124), "420", "Justify Center"),
        // The window shows the achievement's earned picture here.
        SequenceItem("trophy", "!None", At(400, 240)),
        TextItem("Name", "%s[TrophyName]", "Fonts/UI Heading", At(190, 306), "420", "Justify Center"),
        TextItem("Reason", "%s[TrophyReason]", "Fonts/UI Text", At(210, 338), "380", "Justify Center"),
        Button("DoneButton", "Done", At(250, 410), "140,36"),
        Button("TrophyRoom", "Trophy Room", At(410, 410), "140,36"),
    };
}

}  // namespace

std::vector<CObjectRecord> TrophyRecords()
{
    return {
        LayoutRecord("Trophy Room", "Fonts/UI Text", TrophyRoomItems()),
        LayoutRecord("New Trophy Earned", "Fonts/UI Text", NewTrophyItems()),
    };
}
