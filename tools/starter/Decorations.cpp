/*
 * Builds nested records whose values are property text: Number formats the floats, Point and
 * Polygon join them, and Shape and Decal file them under their keys. Picture supplies the image a
 * Decal lays down, and Set gathers finished decorations in the order given.
 */
#include "Decorations.h"

#include <cstdio>

std::string Number(float value)
{
    // Keeps six significant digits at most and no trailing zeros: 0.5 gives "0.5", 1234567 gives
    // "1.23457e+06".
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(value));
    return text;
}

std::string Point(float x, float y) { return Number(x) + "," + Number(y); }

std::string Polygon(const std::vector<std::pair<float, float>>& points)
{
    std::string text = "[ ]";
    // The extra step wraps round to the first point and closes the outline: (0,0), (4,0), (4,2)
    // gives "[ ] :M 0, 0 :L 4, 0 :L 4, 2 :L 0, 0". Needs at least one point.
    for (size_t i = 0; i <= points.size(); ++i) {
        const auto& p = points[i % points.size()];
        text += std::string(i == 0 ? " :M " : " :L ") + Number(p.first) + ", " + Number(p.second);
    }
    return text;
}

CRecipeObject Shape(float x, float y, const std::string& shape, const char* fill, const char* outline, float blur,
                    const char* texture)
{
    std::vector<COverride> keys = {{"Position", Point(x, y)},
                                   {"Shape", shape},
                                   {"Fill Color", fill},
                                   {"Outline Color", outline},
                                   {"Blur Radius", Number(blur)}};
    if (texture)
        keys.push_back({"Fill Texture", texture});
    return Nested("CDecorationShape", std::move(keys));
}

CRecipeObject Decal(const CDecalPlacement& p)
{
    std::vector<COverride> keys = {{"Position", Point(p.m_X, p.m_Y)},
                                   {"Mirror", p.m_Mirror ? "1" : "0"},
                                   {"Scale X", Number(p.m_Scale)},
                                   {"Scale Y", Number(p.m_Scale)},
                                   {"Rotation", Number(p.m_Rotation)},
                                   {"Color", p.m_Color},
                                   {"Image Source", p.m_Image}};
    // The key is left out at 0, whereas Shape writes its blur even then.
    if (p.m_Blur > 0.0f)
        keys.push_back({"Blur Radius", Number(p.m_Blur)});
    return Nested("CDecal", std::move(keys));
}

CRecipeObject Picture(const char* frame) { return Nested("CFrameFrameSelector", {{"Frame", frame}}); }

CRecipeObject Set(std::vector<CRecipeObject> decorations)
{
    return Nested("CDecorationSet", {{"Decorations", std::move(decorations)}});
}
