// The level editor's rotate-and-scale box: its handle images and the rotator's cursors (the
// sequence list, "Resources/Editor"), and the general object "Rotate And Scale Tool Options"
// that names them for each of the ten handles. The scaling handles reuse the windows' resize
// and move cursors, whose arrows point the way each handle pulls.
#include <cmath>
#include <utility>

#include "Pictures.h"
#include "StarterAreas.h"

namespace {

constexpr float kPi = 3.14159265f;

// A square grip, 9 x 9, hot spot centred.
void DrawScaleHandle(CCanvas& canvas)
{
    const Kestrovar::CShape2D square = RoundedRectShape(1.5f, 1.5f, 7.5f, 7.5f, 0.5f);
    canvas.FillShape(square, Hex(0xFFFFFF));
    canvas.StrokeShape(square, Palette::Ink, 1.0f);
}

// A round grip, 11 x 11, in the interface's accent.
void DrawRotateHandle(CCanvas& canvas)
{
    const Kestrovar::CShape2D ring = EllipseShape(5.5f, 5.5f, 4.0f, 4.0f);
    canvas.FillShape(ring, Palette::Teal);
    canvas.StrokeShape(ring, Palette::Ink, 1.0f);
}

// A small cross marking the pivot, 9 x 9.
void DrawOriginHandle(CCanvas& canvas)
{
    canvas.Line(4.5f, 0.5f, 4.5f, 8.5f, Palette::Ink);
    canvas.Line(0.5f, 4.5f, 8.5f, 4.5f, Palette::Ink);
    canvas.Line(4.5f, 1.5f, 4.5f, 7.5f, Hex(0xFFFFFF));
    canvas.Line(1.5f, 4.5f, 7.5f, 4.5f, Hex(0xFFFFFF));
}

// Three quarters of a circle with an arrow head at its end, 20 x 20.
void DrawRotateArrow(CCanvas& canvas, const CRgba& fill)
{
    constexpr int kSegments = 18;
    constexpr float kRadius = 6.5f;
    // A dark arc with the fill's arc inside it.
    for (const auto& [radius, colour] : {std::pair{kRadius + 1.0f, Palette::Ink}, std::pair{kRadius, fill}})
        for (int i = 0; i < kSegments; ++i) {
            const float a0 = -kPi / 2 + 1.5f * kPi * float(i) / kSegments;
            const float a1 = -kPi / 2 + 1.5f * kPi * float(i + 1) / kSegments;
            canvas.Line(10.0f + radius * std::cos(a0), 10.0f + radius * std::sin(a0), 10.0f + radius * std::cos(a1),
                        10.0f + radius * std::sin(a1), colour);
        }
    // The head at the arc's end, at the left of the circle, pointing up.
    const Kestrovar::CShape2D head = PolygonShape({{0.0f, 10.5f}, {7.0f, 10.5f}, {3.5f, 5.5f}});
    canvas.FillShape(head, fill);
    canvas.StrokeShape(head, Palette::Ink, 1.0f);
}

void DrawCanRotateCursor(CCanvas& canvas) { DrawRotateArrow(canvas, Hex(0xFFFFFF)); }
void DrawRotatingCursor(CCanvas& canvas) { DrawRotateArrow(canvas, Palette::Teal); }

CSequenceRecipe Sequence(const char* name, unsigned int width, unsigned int height, void (*draw)(CCanvas&))
{
    return {std::string("Resources/Editor/") + name,
            {{"Picture", width, height, CImageFileType::eTGA, draw, kTranslucentArt}},
            {{"Blended With Black", "0"}, {"Crop Color 0", "0"}}};
}

CRecipeObject Handle(const char* image, const char* canDrag, const char* dragging, const char* toolTip)
{
    return Nested(
        "CRotateAndScaleToolHandleOptions",
        {{"Image", image}, {"Can Drag Cursor", canDrag}, {"Dragging Cursor", dragging}, {"Tool Tip", toolTip}});
}

// A handle that is only shown: no cursors, so it has no drag.
CRecipeObject ShownHandle(const char* image) { return Nested("CRotateAndScaleToolHandleOptions", {{"Image", image}}); }

}  // namespace

std::vector<CSequenceRecipe> RotateAndScaleSequences()
{
    return {
        Sequence("Scale Handle", 9, 9, &DrawScaleHandle),
        Sequence("Rotate Handle", 11, 11, &DrawRotateHandle),
        Sequence("Origin Handle", 9, 9, &DrawOriginHandle),
        Sequence("Can Rotate Cursor", 20, 20, &DrawCanRotateCursor),
        Sequence("Rotating Cursor", 20, 20, &DrawRotatingCursor),
    };
}

std::vector<CObjectRecord> RotateAndScaleToolRecords()
{
    const char* const corner = "Drag to scale the selection. Shift moves the bricks apart without resizing them.";
    const char* const edge = "Drag to stretch the selection. Shift moves the bricks apart without resizing them.";
    return {
        {"CRotateAndScaleToolOptions",
         "Resources/Rotate And Scale Tool Options.Object.txt",
         {{"Handle List",
           std::vector<CRecipeObject>{
               Handle("Editor/Scale Handle", "Can Resize Cursor", "Resizing Cursor", corner),
               Handle("Editor/Scale Handle", "Can Resize Other Cursor", "Resizing Other Cursor", corner),
               Handle("Editor/Scale Handle", "Can Resize Cursor", "Resizing Cursor", corner),
               Handle("Editor/Scale Handle", "Can Resize Other Cursor", "Resizing Other Cursor", corner),
               Handle("Editor/Scale Handle", "Can Move Y Cursor", "Moving Y Cursor", edge),
               Handle("Editor/Scale Handle", "Can Move Y Cursor", "Moving Y Cursor", edge),
               Handle("Editor/Scale Handle", "Can Move X Cursor", "Moving X Cursor", edge),
               Handle("Editor/Scale Handle", "Can Move X Cursor", "Moving X Cursor", edge),
               Handle("Editor/Rotate Handle", "Editor/Can Rotate Cursor", "Editor/Rotating Cursor",
                      "Drag to rotate the selection. Shift turns the bricks around without turning them."),
               ShownHandle("Editor/Origin Handle"),
           }}}},
    };
}
