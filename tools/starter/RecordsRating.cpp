// The rate-set window's layout ("Roundset Stats and Rating"): the set's name, author button and
// description with the player's numbers on the left, its picture and the sets players also liked
// on the right, the three grade pop-ups, the player's tags with the add-tag place, the tag
// searches and "Continue". Every control of the window stands at one of its markers; the
// buttons are made from its button items.
#include "LayoutRecipes.h"
#include "StarterAreas.h"

namespace {

const char* const kTheme = "Orbalith";
const char* const kPanelFill = "11,18,54,215";
const char* const kPanelEdge = "47,208,200,255";

CRecipeObject Marker(const char* id, const char* position, const char* size, const char* title = "")
{
    return Nested("CFrameOverlayPositionMarker",
                  {{"ID", id}, {"Position", position}, {"Size", size}, {"Title", title}});
}

// A button item of fixed size, or sized to its title up to the size when it grows.
CRecipeObject Button(const char* id, const char* title, const char* position, const char* size, bool grows = false)
{
    std::vector<COverride> keys = {
        {"ID", id}, {"Title", title}, {"Position", position}, {"Size", size}, {"Skin Theme", kTheme}};
    if (grows) {
        keys.push_back({"Size Automatically", "1"});
        keys.push_back({"Maximum Size", size});
    }
    return Nested("CFrameOverlayButton", std::move(keys));
}

CRecipeObject Text(const char* id, const char* text, const char* font, const char* topLeft, const char* width,
                   const char* justification = "Justify Left")
{
    return TextItem(id, text, font, topLeft, width, justification);
}

}  // namespace

std::vector<CObjectRecord> RateSetRecords()
{
    return {
        LayoutRecord("Roundset Stats and Rating", "Fonts/UI Text",
                     {BoxItem("10,36", "300,216", kPanelFill, kPanelEdge),
                      BoxItem("320,36", "270,336", kPanelFill, kPanelEdge),
                      Text("Title", "%s[windowTitle]", "Fonts/Heading", "0,6", "600", "Justify Center"),
                      Text("Name", "%s[Name]", "Fonts/UI Heading", "20,44", "280"),
                      Button("AuthorSearch", "By %s[Author]", "20,68", "280,22", true),
                      Text("Description", "%s[Description]", "Fonts/UI Text", "20,96", "280"),
                      Text("Pilot", "Pilot: %s[PlayerName]", "Fonts/Small Blue", "20,140", "280"),
                      Text("Score", "Score: %d[Score]    Best: %d[BestScore]", "Fonts/UI Text", "20,158", "280"),
                      Text("Bricks", "Bricks destroyed: %d[bricksDestroyed]    Balls lost: %d[livesLost]",
                           "Fonts/UI Text", "20,176", "280"),
                      Text("Rings", "Golden rings: %d[RingsCollected] of %d[TotalRings] (%d[RingsCollectedPercent]%)",
                           "Fonts/UI Text", "20,194", "280"),
                      Text("Time", "Time played: %d[timePlayed]", "Fonts/UI Text", "20,212", "280"),
                      Text("Levels", "Levels: %s[Rounds]", "Fonts/UI Text", "20,230", "280"),
                      Marker("Image2", "330,44", "160,120"),
                      Text("Also Like Label", "Players also liked", "Fonts/Small Blue", "330,176", "250"),
                      Button("AlsoLike", "%s[AlsoLikeName]", "330,194", "250,20"),
                      Text("Grades Label", "Your grades", "Fonts/Small Blue", "20,262", "280"),
                      Text("Overall Label", "Overall", "Fonts/UI Text", "20,284", "90"),
                      Marker("OverallRatingPopUp", "110,280", "120,22"),
                      Text("Fun Label", "Gameplay", "Fonts/UI Text", "20,312", "90"),
                      Marker("FunRatingPopUp", "110,308", "120,22"),
                      Text("Graphics Label", "Visuals", "Fonts/UI Text", "20,340", "90"),
                      Marker("GraphicsRatingPopUp", "110,336", "120,22"),
                      Text("Tags Label", "Your tags", "Fonts/Small Blue", "20,374", "280"),
                      Marker("Tags", "20,392", "570,22"),
                      Marker("More Tags", "20,418", "570,22"),
                      Marker("Add Tag", "450,392", "140,22", "Add Tag"),
                      Button("AddTag", "Add", "0,0", "44,22"),
                      Button("DeleteTag", "x", "0,0", "20,20"),
                      Text("Search Label", "Find more sets tagged", "Fonts/Small Blue", "20,448", "280"),
                      Marker("TagSearchWrap", "20,466", "570,48"),
                      Button("TagSearch", "%s[Tag]", "20,466", "140,22", true),
                      Button("Continue", "Continue", "490,522", "100,30"),
                      Marker("Corner", "590,556", "10,10")})};
}
