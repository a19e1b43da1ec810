// The drawing that frames borrow from the shape renderers, which sit above them: rotated boxes
// and shape-renderer copies of the rotate-scale proxy, and the tiled textures of frame effects.
// Installed at start-up (as the thick-line renderer of frames is), so every program that links
// the shape renderers draws them.

#include "geometry/ShapeOutlineRenderer.h"
#include "geometry/TexturedShapeRenderer.h"
#include "image/Frame.h"
#include "image/FrameEffects.h"
#include "image/OffsetRotateScaleProxyFrame.h"
#include "runtime/Kestrovar.h"

using Kestrovar::CShape2D;

namespace {

void FillQuad(CFrameInterface* target, const CFPoint (&corners)[4], const CColor& color)
{
    CShape2D shape(CShape2D::kNonZero, 10);
    shape.MoveTo(corners[0]);
    shape.LineTo(corners[1]);
    shape.LineTo(corners[2]);
    shape.LineTo(corners[3]);
    shape.Close();
    CShape2DFillRenderer fill;
    fill.m_pShape = &shape;
    fill.m_Color = color;
    target->Render(fill);
}

template <class TRenderer>
bool DrawCopy(CFrameInterface* target, const CRenderableObject& object, const CFPoint& position, float scaleFactor,
              const CColor& color, bool* drawn)
{
    if (!object.IsA(TRenderer::SGetClassInfo()))
        return false;
    TRenderer copy(static_cast<const TRenderer&>(object));
    copy.m_X = position.x;
    copy.m_Y = position.y;
    copy.m_Scale *= scaleFactor;
    copy.m_Color = color;
    *drawn = target->Render(copy);
    return true;
}

bool DrawShapeCopy(CFrameInterface* target, const CRenderableObject& object, const CFPoint& position, float scaleFactor,
                   const CColor& color, bool* drawn)
{
    return DrawCopy<CShape2DFillRenderer>(target, object, position, scaleFactor, color, drawn) ||
           DrawCopy<CShape2DOutlineRenderer>(target, object, position, scaleFactor, color, drawn);
}

void TileTexture(CFrame* destination, const CRect& rect, const CFrame* texture, int32_t offsetX, int32_t offsetY,
                 uint32_t flags)
{
    CShape2D shape(CShape2D::kNonZero, 10);
    shape.MoveTo(float(rect.left), float(rect.top));
    shape.LineTo(float(rect.right), float(rect.top));
    shape.LineTo(float(rect.right), float(rect.bottom));
    shape.LineTo(float(rect.left), float(rect.bottom));
    shape.Close();
    CShape2DTexturedShapeRenderer renderer;
    renderer.m_Flags = flags;
    renderer.m_pTexture = const_cast<CFrame*>(texture);
    renderer.m_pShape = &shape;
    renderer.m_TextureOffsetX = offsetX;
    renderer.m_TextureOffsetY = offsetY;
    destination->Render(renderer);
}

void InstallFrameShapeHooks()
{
    COffsetRotateScaleProxyFrame::CShapeHooks hooks;
    hooks.m_pFillQuad = &FillQuad;
    hooks.m_pDrawShapeCopy = &DrawShapeCopy;
    COffsetRotateScaleProxyFrame::SetShapeHooks(hooks);
    CFrameEffectTileTexture::SetTileHook(&TileTexture);
}

// The hooks are constant-initialised pointers, so no start-up order matters.
CKickStart s_InstallFrameShapeHooks(&InstallFrameShapeHooks);

}  // namespace
