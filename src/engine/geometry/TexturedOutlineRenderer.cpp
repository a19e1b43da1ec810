/*
 * Strokes a shape with an image by preparing a textured pass (target rows, 32-bit texture rows,
 * offset) and handing it with a shared line pattern to the scanline code, in the pixel format that
 * flags and colour choose.
 */
#include "geometry/TexturedOutlineRenderer.h"

#include "geometry/ShapeRenderSupport.h"

IMPLEMENT_PERSISTENT_CLASS(CShape2DTexturedOutlineRenderer, 1.0f)

void CShape2DTexturedOutlineRenderer::AddProperties() {}

CShape2DTexturedOutlineRenderer::CShape2DTexturedOutlineRenderer() { InitProperties(); }

CShape2DTexturedOutlineRenderer::CShape2DTexturedOutlineRenderer(const CShape2DTexturedOutlineRenderer& other)
    : CRenderableObject(other), m_pTexture(other.m_pTexture), m_pShape(other.m_pShape),
      m_PatternStart(other.m_PatternStart), m_PatternScaleX(other.m_PatternScaleX),
      m_PatternScale(other.m_PatternScale)
{
    InitProperties();
}

CShape2DTexturedOutlineRenderer::~CShape2DTexturedOutlineRenderer() { FreeProperties(); }

bool CShape2DTexturedOutlineRenderer::Render(CFrameInterface* target) const
{
    if (!m_pTexture || !(m_PatternScale > 0.0f) || !m_pShape || m_pShape->GetNumCoordinates() == 0)
        return false;
    ShapeRender::CTexturedPass pass;
    // Get gives null for a texture without usable pixels, and Begin then fails before it looks at
    // the target, so the bounding rectangle keeps its value.
    if (!pass.Begin(*this, target, m_Texture32.Get(m_pTexture)))
        return false;

    typedef agg::pattern_filter_bilinear_rgba<agg::rgba8> filter_type;
    // The pattern keeps a pointer to the filter, so the filter is static as well and is declared
    // first.
    static filter_type filter;
    static agg::line_image_pattern<filter_type> line_pattern(filter);

    ShapeRender::WithPixelFormat<true>(ShapeRender::ChooseBlend(m_Flags, m_Color.m_Color32, true), [&](auto format) {
        typedef typename decltype(format)::type pixel_format;
        agg::CShapeRenderScanlines<pixel_format>::Draw(m_pShape, pass.m_Rows, pass.m_Offset, pass.m_TextureRows, *this,
                                                       line_pattern);
    });
    return true;
}
