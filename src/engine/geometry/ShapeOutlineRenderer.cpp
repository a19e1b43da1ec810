/*
 * Both drawing commands follow one course: turn away input with nothing to draw, check the target,
 * then run the AGG scanline code in the pixel format that flags and colour choose. Filling
 * flattens the shape into a path and rasterises it through a placement matrix; stroking hands the
 * shape itself over with a line profile. The path, rasteriser, scanline and profile are function
 * statics reused from call to call, so two calls of the same Render must not overlap. Start-up
 * code also installs the thick-line hook, through which a frame's line comes back as a temporary
 * shape and an outline command.
 */
#include "geometry/ShapeOutlineRenderer.h"

#include "image/Frame.h"
#include "runtime/Kestrovar.h"
#include "runtime/Performance.h"
#include "geometry/ShapeRenderSupport.h"

using Kestrovar::CShape2D;

namespace {

CPerformanceMonitor s_FillMonitor("CShape2DFill_Render");
CPerformanceMonitor s_OutlineMonitor("CShape2DOutline_Render");

// Frames draw their thick lines through the outline renderer as soon as it is part of the
// program; the frame's hook is a constant-initialised pointer, so no start-up order matters.
CKickStart s_InstallFrameLine(&CShape2DOutlineRenderer::InstallFrameLineRenderer);

}  // namespace

// ---- CShape2DFillRenderer ----

IMPLEMENT_PERSISTENT_CLASS(CShape2DFillRenderer, 1.0f)

void CShape2DFillRenderer::AddProperties() {}

CShape2DFillRenderer::CShape2DFillRenderer() { InitProperties(); }

CShape2DFillRenderer::CShape2DFillRenderer(const CShape2DFillRenderer& other)
    : CRenderableObject(other), m_pShape(other.m_pShape), m_Scale(other.m_Scale)
{
    // Copying runs InitProperties as the default constructor does, so every object has a
    // counterpart to the FreeProperties in its destructor.
    InitProperties();
}

CShape2DFillRenderer::~CShape2DFillRenderer() { FreeProperties(); }

bool CShape2DFillRenderer::Render(CFrameInterface* target) const
{
    if (!m_pShape || m_pShape->GetNumSegments() == 0)
        return false;
    if (!ShapeRender::AcceptsTarget(*this, target))
        return false;
    CPerformanceMonitorScope timed(s_FillMonitor);

    static agg::path_storage path;
    static agg::rasterizer_scanline_aa<> pf;
    static agg::scanline_u8 sl;
    // The static path still holds the vertices of the previous shape until it is emptied here.
    path.remove_all();
    m_pShape->Flatten(&path);

    agg::trans_affine mtx = agg::render_detail::placement(*this, m_Scale);
    agg::conv_transform<agg::path_storage> transformed(path, mtx);
    // The rectangle is set before the m_Draw test, so a call that only measures gets it too and
    // needs no target.
    agg::render_detail::set_bounding_rect(*this, transformed, 0);
    if (!m_Draw)
        return true;

    ShapeRender::CRows rows;
    ShapeRender::AttachRows(target, &rows);
    const CPoint offset = ShapeRender::UpperLeftOffset(target);
    // The transformed path refers to mtx rather than holding a copy, so this change also moves the
    // vertices that add_path reads below. It has to follow the bounding rectangle, which is taken
    // with the matrix as it was before.
    agg::render_detail::move_to_buffer(mtx, offset);
    pf.reset();
    pf.add_path(transformed, 0);
    ShapeRender::WithPixelFormat<false>(ShapeRender::ChooseBlend(m_Flags, m_Color.m_Color32, false), [&](auto format) {
        typedef typename decltype(format)::type pixel_format;
        agg::CShapeFillRenderScanlines<pixel_format>::Draw(pf, sl, rows, offset, *this);
    });
    return true;
}

// ---- CShape2DOutlineRenderer ----

IMPLEMENT_PERSISTENT_CLASS(CShape2DOutlineRenderer, 1.0f)

void CShape2DOutlineRenderer::AddProperties() {}

CShape2DOutlineRenderer::CShape2DOutlineRenderer() { InitProperties(); }

CShape2DOutlineRenderer::CShape2DOutlineRenderer(const CShape2DOutlineRenderer& other)
    : CRenderableObject(other), m_pShape(other.m_pShape), m_LineWidth(other.m_LineWidth), m_Scale(other.m_Scale)
{
    InitProperties();
}

CShape2DOutlineRenderer::~CShape2DOutlineRenderer() { FreeProperties(); }

bool CShape2DOutlineRenderer::Render(CFrameInterface* target) const
{
    // Written as a negated comparison so that an undefined width (NaN) is refused along with 0 and
    // negative ones.
    if (!(m_LineWidth > 0.0f) || !m_pShape || m_pShape->GetNumCoordinates() == 0)
        return false;
    if (!ShapeRender::AcceptsTarget(*this, target))
        return false;
    CPerformanceMonitorScope timed(s_OutlineMonitor);

    ShapeRender::CRows rows;
    // A measuring call may come with a null target, so the rows are attached only for drawing; the
    // offset below is then (0, 0).
    if (m_Draw)
        ShapeRender::AttachRows(target, &rows);
    const CPoint offset = ShapeRender::UpperLeftOffset(target);

    // The profile is the costly part of a stroke: it is rebuilt only when the width changes,
    // and never wider than an outline can be drawn.
    static agg::line_profile_aa line_profile;
    static float line_width = -1.0f;
    const float width = agg::render_detail::drawn_line_width(m_LineWidth);
    if (width != line_width) {
        line_profile.width(width);
        line_width = width;
    }

    ShapeRender::WithPixelFormat<false>(ShapeRender::ChooseBlend(m_Flags, m_Color.m_Color32, false), [&](auto format) {
        typedef typename decltype(format)::type pixel_format;
        agg::CShapeRenderScanlines<pixel_format>::Draw(m_pShape, rows, offset, line_profile, *this);
    });
    return true;
}

bool CShape2DOutlineRenderer::DrawFrameLine(CFrame* frame, float x1, float y1, float x2, float y2,
                                            const CColor& color, float width)
{
    if (!frame)
        return false;
    CShape2D line(CShape2D::kNonZero, 10);
    line.MoveTo(x1, y1);
    line.LineTo(x2, y2);
    CShape2DOutlineRenderer renderer;
    // The renderer only borrows the shape, so both can live on the stack: Render has finished with
    // them when it returns.
    renderer.m_pShape = &line;
    renderer.m_Color = color;
    renderer.m_LineWidth = width;
    return frame->Render(renderer);
}

void CShape2DOutlineRenderer::InstallFrameLineRenderer() { CFrame::SetOutlineLineHook(&DrawFrameLine); }
