// The nine-segment border and the tiling blit.
#include "gui/SegmentedImageSkinBorder.h"

#include "blit/BlitTrans.h"
#include "image/Frame.h"
#include "image/FrameList.h"
#include "image/OffsetClippedProxyFrame.h"
#include "object/PropertyDeclaration.h"

// Draws a designed image over a rectangle of any size without scaling it: four border sizes cut
// the image into nine pieces, the corners are drawn once, and the edges and centre are repeated.
// Background and highlight differ only in the image they pass to DrawSegmentedImage, which works
// out the cuts and destinations, draws the corners itself and hands the other pieces to
// RepeatingBlit. Overhangs push the outer pieces beyond the rectangle, so drawing can reach
// outside it.
IMPLEMENT_PERSISTENT_CLASS(CSegmentedImageSkinBorder, 1.0f)

void CSegmentedImageSkinBorder::AddProperties()
{
    auto d = Declare<CSegmentedImageSkinBorder>();
    // Both images are held as indices into DefaultFrameList and looked up again at each draw;
    // index 0 draws nothing.
    d.List("Background Image To Segment", &CSegmentedImageSkinBorder::m_BackgroundImage, &DefaultFrameList);
    d.List("Overlay Image To Segment", &CSegmentedImageSkinBorder::m_OverlayImage, &DefaultFrameList);
    // The defaults of 20 match the member initialisers in the class; change both together.
    d.Int("Left Border Width", &CSegmentedImageSkinBorder::m_LeftBorderWidth).Default(20);
    d.Int("Right Border Width", &CSegmentedImageSkinBorder::m_RightBorderWidth).Default(20);
    d.Int("Top Border Height", &CSegmentedImageSkinBorder::m_TopBorderHeight).Default(20);
    d.Int("Bottom Border Height", &CSegmentedImageSkinBorder::m_BottomBorderHeight).Default(20);
    d.Int("Left Overhang", &CSegmentedImageSkinBorder::m_LeftOverhang);
    d.Int("Right Overhang", &CSegmentedImageSkinBorder::m_RightOverhang);
    d.Int("Top Overhang", &CSegmentedImageSkinBorder::m_TopOverhang);
    d.Int("Bottom Overhang", &CSegmentedImageSkinBorder::m_BottomOverhang);
    d.Bool("Draw Center", &CSegmentedImageSkinBorder::m_DrawCenter).Default(true);
}

CSegmentedImageSkinBorder::CSegmentedImageSkinBorder() { InitProperties(); }
CSegmentedImageSkinBorder::~CSegmentedImageSkinBorder() { FreeProperties(); }

void CSegmentedImageSkinBorder::DrawAnAlphaBackground(CJWindow* window, COffsetClippedProxyFrame* frame,
                                                      const CRect* rect, CJWindowAlphaTheme* theme) const
{
    DrawSegmentedImage(m_BackgroundImage, window, frame, rect, theme);
}

void CSegmentedImageSkinBorder::DrawABorderHighlight(CJWindow* window, COffsetClippedProxyFrame* frame,
                                                     const CRect* rect, CJWindowAlphaTheme* theme, bool) const
{
    DrawSegmentedImage(m_OverlayImage, window, frame, rect, theme);
}

void CSegmentedImageSkinBorder::DrawSegmentedImage(unsigned int frameIndex, CJWindow* window,
                                                   COffsetClippedProxyFrame* frame, const CRect* rect,
                                                   CJWindowAlphaTheme*) const
{
    if (frameIndex == 0 || !frame || !rect)
        return;
    const CFrame* image = DefaultFrameList.GetObject(frameIndex);
    if (!image)
        return;
    CRect imageClip;
    image->GetClippingRect(&imageClip);
    // The right and bottom edges serve as width and height, which holds for an image whose
    // clipping rectangle starts at 0, 0.
    const int iw = imageClip.right;
    const int ih = imageClip.bottom;
    const int lw = m_LeftBorderWidth;
    const int rw = m_RightBorderWidth;
    const int th = m_TopBorderHeight;
    const int bh = m_BottomBorderHeight;
    const int x0 = rect->left;
    const int y0 = rect->top;
    const int x1 = rect->right;
    const int y1 = rect->bottom;
    // A named local, so that it lives until the function returns and covers every blit below.
    const CParentClipScope clip(window, frame);

    // What the borders leave of the image. An image 30 wide with borders of 20 and 20 gives -10,
    // and the pieces of the middle column are then skipped.
    const int sw = iw - lw - rw;
    const int sh = ih - th - bh;
    // The gap between the corners, which ends exactly at rightX. With rect 0 to 100, borders 20
    // and overhangs 5, dw is 100 - 15 - 15 = 70, leftX is -5, middleX 15 and rightX 85 = 15 + 70.
    const int dw = (x1 - x0) - (lw - m_LeftOverhang) - (rw - m_RightOverhang);
    const int dh = (y1 - y0) - (th - m_TopOverhang) - (bh - m_BottomOverhang);
    const int leftX = x0 - m_LeftOverhang;
    const int middleX = leftX + lw;
    const int rightX = x1 + m_RightOverhang - rw;
    const int topY = y0 - m_TopOverhang;
    const int middleY = topY + th;
    const int bottomY = y1 + m_BottomOverhang - bh;

    // A corner keeps its size; what lies outside the image is cut from both rectangles alike, so
    // nothing is stretched.
    auto single = [&](const CRect& source, int x, int y) {
        CRect from = source;
        CRect to(x, y, x + source.GetWidth(), y + source.GetHeight());
        if (!CFrameInterface::ClipRects(&imageClip, &to, &from) || from.IsEmpty())
            return;
        frame->Blit(image, &from, &to, &BlitTrans);
    };
    auto tiled = [&](const CRect& source, const CRect& dest) {
        RepeatingBlit(frame, image, &source, &dest, &BlitTrans);
    };

    // Corners do not depend on dw or dh. In a rect 30 wide with borders of 20 and no overhang they
    // cover 0 to 20 and 10 to 30, the right one drawn over the left.
    if (lw > 0 && th > 0)
        single(CRect(0, 0, lw, th), leftX, topY);
    if (sw > 0 && th > 0 && dw > 0)
        tiled(CRect(lw, 0, iw - rw, th), CRect(middleX, topY, middleX + dw, topY + th));
    if (rw > 0 && th > 0)
        single(CRect(iw - rw, 0, iw, th), rightX, topY);
    if (sh > 0 && lw > 0 && dh > 0)
        tiled(CRect(0, th, lw, ih - bh), CRect(leftX, middleY, leftX + lw, middleY + dh));
    if (m_DrawCenter && sw > 0 && sh > 0 && dw > 0 && dh > 0)
        tiled(CRect(lw, th, iw - rw, ih - bh), CRect(middleX, middleY, middleX + dw, middleY + dh));
    if (rw > 0 && sh > 0 && dh > 0)
        tiled(CRect(iw - rw, th, iw, ih - bh), CRect(rightX, middleY, rightX + rw, middleY + dh));
    if (lw > 0 && bh > 0)
        single(CRect(0, ih - bh, lw, ih), leftX, bottomY);
    if (sw > 0 && bh > 0 && dw > 0)
        tiled(CRect(lw, ih - bh, iw - rw, ih), CRect(middleX, bottomY, middleX + dw, bottomY + bh));
    if (rw > 0 && bh > 0)
        single(CRect(iw - rw, ih - bh, iw, ih), rightX, bottomY);
}

void RepeatingBlit(CFrameInterface* target, const CFrameInterface* source, const CRect* sourceRect,
                   const CRect* destRect, const CBlitType* blitType)
{
    if (!target || !source || !sourceRect || !destRect)
        return;
    // Only what the image holds is drawn: the part of the source outside the image is cut, and
    // the destination loses as much at the same sides (the tiles between keep their places).
    CRect imageClip;
    source->GetClippingRect(&imageClip);
    CRect from;
    if (!from.IntersectRect(sourceRect, &imageClip))
        return;
    const CRect to(destRect->left + (from.left - sourceRect->left), destRect->top + (from.top - sourceRect->top),
                   destRect->right - (sourceRect->right - from.right),
                   destRect->bottom - (sourceRect->bottom - from.bottom));
    const int sw = from.GetWidth();
    const int sh = from.GetHeight();
    const int dw = to.GetWidth();
    const int dh = to.GetHeight();
    // sw and sh are the loop steps below: a step of zero would never end the loops.
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
        return;
    CRect targetClip;
    target->GetClippingRect(&targetClip);
    // With dw 70 and sw 20 the tiles start at 0, 20, 40 and 60; the last would span 60 to 80 and
    // is cut at 70.
    for (int y = 0; y < dh; y += sh) {
        for (int x = 0; x < dw; x += sw) {
            CRect tileFrom = from;
            CRect tileTo(to.left + x, to.top + y, to.left + x + sw, to.top + y + sh);
            // The first clip trims the last row and column to the destination, the second keeps to
            // the target; tileFrom shrinks along with tileTo.
            if (!CFrameInterface::ClipRects(&to, &tileFrom, &tileTo) || tileTo.IsEmpty())
                continue;
            if (!CFrameInterface::ClipRects(&targetClip, &tileFrom, &tileTo) || tileTo.IsEmpty())
                continue;
            target->Blit(source, &tileFrom, &tileTo, blitType);
        }
    }
}
