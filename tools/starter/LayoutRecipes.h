// The layout items the recipes build screens from: texts, pictures, frames, boxes and items
// shown only while a substituted text is neither empty nor "0", and a layout record of them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ObjectRecords.h"

// A text item: its name, text, font, the top-left corner and width of its box and its
// justification ("Justify Left", "Justify Center" or "Justify Right").
inline CRecipeObject TextItem(const char* id, const char* text, const char* font, const std::string& topLeft,
                              const char* width, const char* justification = "Justify Left")
{
    return Nested("CFrameOverlayTextOverlay", {{"ID", id},
                                               {"Text String", text},
                                               {"Text Font", font},
                                               {"Text Bounds Left", topLeft},
                                               {"Text Bounds Width", width},
                                               {"Justification", justification}});
}

// A sequence item at its position (the frames' hot spot lands there); the code may set its
// sequence before drawing.
inline CRecipeObject SequenceItem(const char* id, const char* sequence, const std::string& position,
                                  const char* scale = "1")
{
    return Nested("CFrameOverlaySequenceOverlay",
                  {{"ID", id}, {"Sequence", sequence}, {"Position", position}, {"Scale", scale}});
}

// A frame of the frame list at its top-left corner.
inline CRecipeObject FrameItem(const char* frame, const std::string& position)
{
    return Nested("CFrameOverlayFrameOverlay", {{"Image", frame}, {"Position", position}});
}

inline CRecipeObject BoxItem(const std::string& position, const std::string& size, const char* fill,
                             const char* outline)
{
    return Nested("CBoxFrameOverlay",
                  {{"Positon", position}, {"Size", size}, {"Fill Color", fill}, {"Outline Color", outline}});
}

// The item shown while the token is neither empty nor "0"; the other one (when given) otherwise.
inline CRecipeObject ShownItem(const char* token, CRecipeObject shown)
{
    return Nested("CConditionalFrameOverlay",
                  {{"String To Check", token}, {"Overlay To Draw When String Is Not Empty", std::move(shown)}});
}
inline CRecipeObject EitherItem(const char* token, CRecipeObject shown, CRecipeObject otherwise)
{
    return Nested("CConditionalFrameOverlay", {{"String To Check", token},
                                               {"Overlay To Draw When String Is Not Empty", std::move(shown)},
                                               {"Overlay To Draw When String Is Empty", std::move(otherwise)}});
}

// "Resources/<name>.FOO" with the items in drawing order, texts in the font unless their own.
inline CObjectRecord LayoutRecord(const char* name, const char* font, std::vector<CRecipeObject> items,
                                  const char* previewFrame = nullptr)
{
    std::vector<COverride> keys = {{"Text Font", font}, {"Text Overlays", std::move(items)}};
    if (previewFrame)
        keys.push_back({"Frame To Preview On", previewFrame});
    return {"CFrameOverlayOptions", std::string("Resources/") + name + ".FOO", std::move(keys)};
}
