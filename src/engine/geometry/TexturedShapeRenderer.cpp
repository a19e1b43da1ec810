/*
 * Fills a shape with a tiled texture. Render turns away missing input, sets up the textured pass
 * and picks the wrap mode; DrawTiled then joins texture, wrap mode and offsets into a span
 * generator and rasterises the shape with it.
 */
#include "geometry/TexturedShapeRenderer.h"

#include "agg_image_accessors.h"
#include "agg_span_pattern_rgba.h"

#include "geometry/ShapeRenderSupport.h"

IMPLEMENT_PERSISTENT_CLASS(CShape2DTexturedShapeRenderer, 1.0f)

void CShape2DTexturedShapeRenderer::AddProperties() {}

CShape2DTexturedShapeRenderer::CShape2DTexturedShapeRenderer() { InitProperties(); }

CShape2DTexturedShapeRenderer::CShape2DTexturedShapeRenderer(const CShape2DTexturedShapeRenderer& other)
    : CRenderableObject(other), m_pTexture(other.m_pTexture), m_pShape(other.m_pShape),
      m_TextureOffsetX(other.m_TextureOffsetX), m_TextureOffsetY(other.m_TextureOffsetY)
{
    InitProperties();
}

CShape2DTexturedShapeRenderer::~CShape2DTexturedShapeRenderer() { FreeProperties(); }

namespace {

// Fills with the texture folded by one wrap mode on both axes.
template <class TWrap>
void DrawTiled(const CShape2DTexturedShapeRenderer& renderer, ShapeRender::CTexturedPass& pass)
{
    // As statics of a template, these exist once for each wrap mode and keep their memory between
    // calls. They hold nothing of the texture, whose views are built anew below.
    static agg::scanline_p8 scanline;
    static agg::rasterizer_scanline_aa<> scanline_rasterizer;
    static agg::span_allocator<agg::rgba8> span_allocator;

    typedef agg::image_accessor_wrap<agg::pixfmt_texture_bgra32, TWrap, TWrap> accessor_type;
    agg::pixfmt_texture_bgra32 texturePixels(pass.m_TextureRows);
    accessor_type accessor(texturePixels);
    // Destination-buffer pixel (bx, by) reads texture pixel (bx + these, by + these).
    agg::span_pattern_rgba<accessor_type> spans(accessor, unsigned(renderer.m_TextureOffsetX + pass.m_Offset.x),
                                                unsigned(renderer.m_TextureOffsetY + pass.m_Offset.y));
    // With neither blend bit set, packed colour 0xFFFFFFFF takes the untinted blender; an additive
    // renderer gets the additive one even when its colour is white.
    const ShapeRender::CBlend blend = ShapeRender::ChooseBlend(renderer.m_Flags, renderer.m_Color.m_Color32, true);
    ShapeRender::WithPixelFormat<true>(blend, [&](auto format) {
        typedef typename decltype(format)::type pixel_format;
        agg::CShapeRenderScanlines<pixel_format>::Draw(renderer.m_pShape, pass.m_Rows, pass.m_Offset,
                                                       scanline_rasterizer, scanline, spans, span_allocator, renderer);
    });
}

}  // namespace

bool CShape2DTexturedShapeRenderer::Render(CFrameInterface* target) const
{
    if (!m_pTexture || !m_pShape || m_pShape->GetNumCoordinates() == 0)
        return false;
    ShapeRender::CTexturedPass pass;
    if (!pass.Begin(*this, target, m_Texture32.Get(m_pTexture)))
        return false;
    // The wrap mode is a template argument, so it is chosen once a call and not for each pixel.
    // For a texture 4 wide, repeating reads columns 0 1 2 3 0 1 2 3 and mirroring reads 0 1 2 3 3
    // 2 1 0.
    if (m_Flags & ShapeRender::kMirroredTiling)
        DrawTiled<agg::wrap_mode_reflect_auto_pow2>(*this, pass);
    else
        DrawTiled<agg::wrap_mode_repeat_auto_pow2>(*this, pass);
    return true;
}
