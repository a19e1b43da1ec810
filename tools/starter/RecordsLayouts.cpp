// Object records of the screen layouts ("Resources/<name>.FOO", the list "Frame Overlay
// Options"), written through the layout classes of the layout area.
#include "LayoutRecipes.h"
#include "StarterAreas.h"

std::vector<CObjectRecord> LayoutRecords()
{
    return {
        // Item 0 of the list: the layout that draws nothing.
        {"CFrameOverlayOptions", "Resources/!None.FOO", {}},
        // The start-up slide shows the "CompanyLogo" frame with the layout of the same name.
        {"CFrameOverlayOptions", "Resources/CompanyLogo.FOO", {{"Frame To Preview On", "CompanyLogo"}}},
        // The splash screen: the title over the "Splash" picture's empty sky, the subtitle
        // below it and a status line at the bottom.
        {"CFrameOverlayOptions",
         "Resources/Splash.FOO",
         {{"Text Font", "Fonts/UI Text"},
          {"Frame To Preview On", "Splash"},
          {"Text Overlays",
           std::vector<CRecipeObject>{
               TextItem("Title", "ORBALITH", "Fonts/Title", "0,48", "800", "Justify Center"),
               TextItem("Subtitle", "Break the lattice. Free the stars.", "Fonts/UI Heading", "0,112", "800",
                        "Justify Center"),
               TextItem("Status", "Loading...", "Fonts/Small Blue", "0,566", "800", "Justify Center"),
           }}}},
        // Over an edited level that has not been played through: what is untested, at the foot
        // of the playfield.
        {"CFrameOverlayOptions",
         "Resources/Untested Level.FOO",
         {{"Text Overlays",
           std::vector<CRecipeObject>{TextItem("Untested Part", "%s[UntestedPart]", "Fonts/HUD Respawn", "11,570",
                                               "615", "Justify Center")}}}},
    };
}
