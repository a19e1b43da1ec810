// The level-set submission window's layout ("Submit LevelSet"), 800 by 600: the set's name,
// author, level count, cover level and description in one panel, the status (what keeps the set
// from being sent, the upload's progress or "Ready") in another, and the buttons "Edit",
// "Submit" and "Cancel" made from its button items.
#include "LayoutRecipes.h"
#include "StarterAreas.h"

namespace {

const char* const kTheme = "Orbalith";
const char* const kPanelFill = "11,18,54,215";
const char* const kPanelEdge = "47,208,200,255";

CRecipeObject Button(const char* id, const char* title, const char* position, const char* size)
{
    return Nested("CFrameOverlayButton",
                  {{"ID", id}, {"Title", title}, {"Position", position}, {"Size", size}, {"Skin Theme", kTheme}});
}

// A label in the left column and its value beside it, the smaller label lowered to share the
// value's line.
std::vector<CRecipeObject> Row(const char* id, const char* label, const char* value, int top)
{
    const std::string y = std::to_string(top);
    return {TextItem((std::string(id) + " Label").c_str(), label, "Fonts/Small Blue", "56," + std::to_string(top + 2),
                     "150"),
            TextItem(id, value, "Fonts/UI Text", "210," + y, "540")};
}

}  // namespace

std::vector<CObjectRecord> SubmitLevelSetRecords()
{
    std::vector<CRecipeObject> items = {
        BoxItem("0,0", "800,600", "6,10,34,255", kPanelEdge),
        TextItem("Title", "Share Your Level Set", "Fonts/Heading", "0,14", "800", "Justify Center"),
        TextItem("Intro",
                 "Your level set is sent to the catalog server. People look at every set before the catalog lists "
                 "it.",
                 "Fonts/Small Blue", "40,62", "720", "Justify Center"),
        BoxItem("30,96", "740,206", kPanelFill, kPanelEdge),
    };
    const struct {
        const char* id;
        const char* label;
        const char* value;
        int top;
    } rows[] = {
        {"Name", "Level set", "%s[LevelSetName]", 110},
        {"Author", "Author", "%s[Author]", 136},
        {"Levels", "Levels", "%s[Levels]", 162},
        {"Cover Level", "Cover level", "%s[CoverLevel]", 188},
        {"Description", "Description", "%s[Description]", 214},
    };
    for (const auto& row : rows)
        for (CRecipeObject& item : Row(row.id, row.label, row.value, row.top))
            items.push_back(std::move(item));
    items.push_back(BoxItem("30,314", "740,220", kPanelFill, kPanelEdge));
    items.push_back(TextItem("Status Label", "Status", "Fonts/Small Blue", "56,326", "150"));
    items.push_back(TextItem("Status", "%s[Status]", "Fonts/UI Text", "56,346", "690"));
    items.push_back(Button("Edit", "Edit", "30,550", "150,34"));
    items.push_back(Button("Submit", "Submit", "460,550", "150,34"));
    items.push_back(Button("Cancel", "Cancel", "620,550", "150,34"));
    return {LayoutRecord("Submit LevelSet", "Fonts/UI Text", std::move(items))};
}
