// The building blocks of the levels' decorations (screen pixels), shared by the level recipes
// and the campaign's planets: numbers and points as property text, closed polygons for the shape
// decorations, shapes, pictures laid as decals and the sets that hold them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ObjectRecords.h"

// A number as a property's text, as short as it reads exactly ("%g").
std::string Number(float value);
std::string Point(float x, float y);

// A polygon as the shape property's text, relative to the decoration's position, closed.
std::string Polygon(const std::vector<std::pair<float, float>>& points);

// A filled and outlined shape decoration; the fill is textured when a texture is named.
CRecipeObject Shape(float x, float y, const std::string& shape, const char* fill, const char* outline, float blur,
                    const char* texture = nullptr);

// A picture laid on the level: its frame selector, position, scale (both ways), rotation in
// degrees, tint, whether it is mirrored and the blur of its edges (none at 0).
struct CDecalPlacement {
    CRecipeObject m_Image;
    float m_X, m_Y;
    float m_Scale = 1.0f;
    float m_Rotation = 0.0f;
    bool m_Mirror = false;
    const char* m_Color = "255,255,255,255";
    float m_Blur = 0.0f;
};
CRecipeObject Decal(const CDecalPlacement& placement);
// The frame selector of one still picture of the frame list.
CRecipeObject Picture(const char* frame);

CRecipeObject Set(std::vector<CRecipeObject> decorations);
