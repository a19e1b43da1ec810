// Object records of the skin themes ("Resources/<name>.JWindowSkin", the list "Skin Themes"):
// alpha themes of the window toolkit (gui/AlphaTheme.h) with their skin data and borders.
#include "StarterAreas.h"

CRecipeObject SegmentedBorder(const char* frame, const char* sideWidth, const char* capHeight)
{
    return Nested("CSegmentedImageSkinBorder", {{"Background Image To Segment", frame},
                                                {"Left Border Width", sideWidth},
                                                {"Right Border Width", sideWidth},
                                                {"Top Border Height", capHeight},
                                                {"Bottom Border Height", capHeight}});
}

std::vector<CObjectRecord> ThemeRecords()
{
    return {
        // The game's default theme.
        {"CJWindowAlphaTheme",
         "Resources/Orbalith.JWindowSkin",
         {{"Options",
           Nested("CAlphaSkinData",
                  {{"General Font", "Fonts/UI Text"},
                   {"Shortcut Key Highlight Color", "47,208,200,255"},
                   {"Background Color", "11,18,54,255"},
                   {"Select Color", "17,101,111,255"},
                   {"Static Text Control", "Fonts/UI Text"},
                   {"Window Heading Font", "Fonts/UI Heading"},
                   {"Window Heading Offset", "4"},
                   {"Margin", "10"},
                   {"Window Border", SegmentedBorder("Skins/Orbalith/Panel", "20", "20")},
                   {"Button Border", SegmentedBorder("Skins/Orbalith/Button", "12", "12")},
                   {"Pressed Button Border", SegmentedBorder("Skins/Orbalith/Button Pressed", "12", "12")},
                   {"Hover Button Border", SegmentedBorder("Skins/Orbalith/Button Hover", "12", "12")},
                   {"Space Around Text", "3"}})}}},
        // The message board's boxes: one line of its small font tall at the least.
        {"CJWindowAlphaTheme",
         "Resources/Riv-O-Zodeze.JWindowSkin",
         {{"Options",
           Nested("CAlphaSkinData", {{"General Font", "Fonts/Small Blue"},
                                     {"Background Color", "10,16,52,255"},
                                     {"Window Border", SegmentedBorder("Skins/Riv-O-Zodeze/Panel", "4", "4")}})}}},
    };
}
