// A shape pasted into the shape editor from the clipboard, as outside data: the bytes go on the
// clipboard as an object block and the editor pastes them. A refused paste changes nothing; a
// pasted shape becomes the working shape and then takes the editor's commands (keys, turns,
// scaling, smart align, curve order, breaking it open, deleting points, cutting it), after each
// of which the shape's segments and coordinates still agree.
#include <string>

#include "FuzzTarget.h"
#include "editors/Shape2DContainer.h"
#include "editors/Shape2DEditor.h"
#include "geometry/Shape2DProperty.h"
#include "object/ObjectClipboard.h"
#include "runtime/Clipboard.h"

using Kestrovar::CShape2D;

namespace {

class CFuzzShapeHolder : public CShape2DHolder {
public:
    const CShape2D* GetpShape() const override { return &m_Shape; }
    void SetShape(const CShape2D* shape, bool) override
    {
        m_Shape = *shape;
        ++m_Sets;
    }
    CShape2D m_Shape;
    int m_Sets = 0;
};

void RequireConsistent(const CShape2D& shape, const char* after)
{
    uint32_t owned = 0;
    for (uint32_t s = 0; s < shape.GetNumSegments(); ++s)
        owned += CShape2D::GetCoordinateCountForType(shape.GetSegmentType(s));
    OrbFuzz::Require(owned == shape.GetNumCoordinates(), after);
}

// Commands whose work grows with the square of the point count run on small shapes only.
constexpr uint32_t kSmallShape = 300;

}  // namespace

ORB_FUZZ_TARGET(shape_paste)
{
    CClipboard::Instance()->Set(CObjectClipboard::s_ObjectFormat, data, size);
    CFuzzShapeHolder holder;
    holder.m_Shape.MoveTo(1, 2);
    holder.m_Shape.LineTo(3, 4);
    CShape2DEditor editor;
    editor.SelectShape(&holder);
    const std::string before = [&] {
        CJString text;
        CShape2DProperty::GetShapeAsText(holder.m_Shape, &text);
        return std::string(text.GetCharPtr());
    }();

    if (!editor.Paste(CJWindow::ePerform)) {
        CJString text;
        CShape2DProperty::GetShapeAsText(editor.GetWorkingShape(), &text);
        OrbFuzz::Require(holder.m_Sets == 0 && before == text.GetCharPtr(), "a refused paste changes nothing");
        return 0;
    }
    const CShape2D& shape = editor.GetWorkingShape();
    OrbFuzz::Require(shape == holder.m_Shape, "the pasted shape is the working shape");
    OrbFuzz::Require(shape.GetNumSegments() <= CShape2DProperty::kMaxOutsideSegments, "the segments are bounded");
    RequireConsistent(shape, "paste");

    const CFPoint mouse = shape.GetNumCoordinates() > 0 ? shape.GetCoordinate(0) : CFPoint(0, 0);
    static const unsigned int s_Keys[] = {6, 11, 9, 9, 'a', 'h', 'v', '0', '3', 'r', '=', '-', '.', '.', ','};
    for (unsigned int code : s_Keys)
        editor.KeyDown(code, mouse);
    RequireConsistent(shape, "keys");
    editor.MouseWheelMoved(3, mouse);
    RequireConsistent(shape, "wheel");

    if (shape.GetNumCoordinates() <= kSmallShape) {
        editor.KeyDown('l', mouse);
        RequireConsistent(shape, "smart align");
    }
    const uint32_t segments = shape.GetNumSegments();
    if (segments > 2 && shape.IsSingleClosedShape()) {
        editor.BreakShapeAtSegment(segments / 2);
        RequireConsistent(shape, "break");
    }
    editor.DeletePoint(shape.GetNumCoordinates() / 2);
    RequireConsistent(shape, "delete point");
    if (shape.GetNumCoordinates() <= kSmallShape) {
        editor.KeyDown('a', mouse);
        editor.KeyDown(17, mouse);
        RequireConsistent(shape, "delete selected");
    }
    editor.Cut(CJWindow::ePerform);
    OrbFuzz::Require(holder.m_Shape.GetNumCoordinates() == 0, "cut empties the shape");
    return 0;
}

namespace {

// The bytes the editor's Copy puts on the clipboard.
std::string ClipboardBlock(CShape2DContainer& container)
{
    unsigned long size = 0;
    unsigned char* block = container.WriteToFlatMemoryBlock(&size);
    std::string bytes(reinterpret_cast<const char*>(block), size);
    delete[] block;
    return bytes;
}

}  // namespace

ORB_FUZZ_SEEDS(shape_paste)
{
    CShape2DContainer container;
    container.ResetToDefault();
    container.m_Shape.MoveTo(0, 0);
    container.m_Shape.LineTo(100, 0);
    container.m_Shape.CubicCurveTo(150, 50, 100, 100);
    container.m_Shape.QuadCurveTo(60, 120, 20, 120, 0, 100);
    container.m_Shape.Close();
    seeds.push_back(ClipboardBlock(container));
    container.m_Shape.SetWindingRule(CShape2D::kEvenOdd);
    container.m_Shape.MoveTo(10, 10);
    container.m_Shape.LineTo(20, 10);
    seeds.push_back(ClipboardBlock(container));
}
