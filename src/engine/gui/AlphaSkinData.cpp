// The alpha theme's data: border kinds and their two drawing passes, the skin data record, and
// the power-of-two texture filter.
#include "gui/AlphaSkinData.h"

#include "blit/BlitNormalWrapAny.h"
#include "blit/BlitNormalWrapPow2.h"
#include "blit/BlitTrans.h"
#include "gui/AlphaTheme.h"
#include "gui/JWindow.h"
#include "image/ColorProperty.h"
#include "image/Frame.h"
#include "image/FrameList.h"
#include "image/OffsetClippedProxyFrame.h"
#include "object/PropertyDeclaration.h"
#include "sound/SoundList.h"
#include "text/FontList.h"

// The base carries the background properties shared by both border kinds and is registered as
// abstract; the classic and alpha borders supply the drawing.
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CSkinBorder, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CClassicSkinBorder, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CAlphaSkinBorder, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CAlphaSkinData, 0.0f)

CFrame* SkinFrame(unsigned int index) { return index ? DefaultFrameList.GetObject(index) : nullptr; }

namespace {

// The edges are relative to the frame's own origin and can be negative. A right-hand corner piece
// 16 wide with its origin on its right edge gives left -16 and right 0, which is why the border
// code adds such values to the width or height.
CRect ClipOf(const CFrame* frame)
{
    CRect r;
    frame->GetClippingRect(&r);
    return r;
}

// Works on local copies, so the callers' rectangles stay as they were and can be temporaries.
// Source and destination have the same size in every call here; the source position only sets
// where in the repeating texture the tiling starts.
void WrapBlit(COffsetClippedProxyFrame* target, const CFrame* source, const CRect& from, const CRect& to,
              const CBlitType* mode)
{
    CRect s = from;
    CRect d = to;
    target->Blit(source, &s, &d, mode);
}

}  // namespace

// ---- Parent clip ----

CParentClipScope::CParentClipScope(CJWindow* window, COffsetClippedProxyFrame* frame) : m_pFrame(frame)
{
    // Saved before the early return below, because the destructor puts this rectangle back even
    // when there is no parent and the clip was never changed.
    frame->GetClippingRect(&m_Saved);
    CJWindow* parent = window ? window->GetParent() : nullptr;
    if (!parent)
        return;
    const CPoint& scroll = parent->GetScrollOffset();
    const CRect& place = window->GetPos();
    // The parent's area is expressed in the window's own coordinates, so that border parts may
    // reach outside the window but not outside its parent. For an unscrolled parent of 200 by 100
    // and a window at (30, 20), the clip is (-30, -20, 170, 80).
    const int left = scroll.x - place.left;
    const int top = scroll.y - place.top;
    const CRect& parentPlace = parent->GetPos();
    const CRect clip(left, top, left + parentPlace.GetWidth(), top + parentPlace.GetHeight());
    frame->SetClippingRect(&clip);
}

// Restoring here covers every way out of a drawing pass, early returns included. The frame is
// borrowed and must outlive the scope.
CParentClipScope::~CParentClipScope() { m_pFrame->SetClippingRect(&m_Saved); }

// ---- Border base ----

void CSkinBorder::AddProperties()
{
    auto d = Declare<CSkinBorder>();
    // The background passes tile this texture with BlitNormalWrap, hence the power-of-two filter.
    // The highlight pieces are drawn with BlitNormalWrapSlow or BlitTrans and are listed
    // unfiltered.
    d.List("Background Texture", &CSkinBorder::m_BackgroundTexture, &DefaultFrameList)
        .Filter(CFilterFrameListToOnlyPowerOfTwo::Instance());
    d.Add<CColorRow>("Background Color", &CSkinBorder::m_BackgroundColor).Default(255, 255, 255, 24).IncludeAlpha();
}

CSkinBorder::CSkinBorder() { InitProperties(); }
CSkinBorder::~CSkinBorder() { FreeProperties(); }

// Null when no texture is chosen (index 0); the background passes then fill with the background
// colour.
CFrame* CSkinBorder::GetBackgroundTexture() const { return SkinFrame(m_BackgroundTexture); }

// ---- Classic border ----

void CClassicSkinBorder::AddProperties()
{
    auto d = Declare<CClassicSkinBorder>();
    d.Int("Texture Margin", &CClassicSkinBorder::m_TextureMargin).Units("Pixels");
    // The defaults, faint white for top and left and half-opaque black for bottom and right, make
    // the border look raised.
    d.Add<CColorRow>("Top Outer Color", &CClassicSkinBorder::m_TopOuterColor).Default(255, 255, 255, 24).IncludeAlpha();
    d.Add<CColorRow>("Top Inner Color", &CClassicSkinBorder::m_TopInnerColor).Default(255, 255, 255, 24).IncludeAlpha();
    d.Add<CColorRow>("Bottom Inner Color", &CClassicSkinBorder::m_BottomInnerColor)
        .Default(0, 0, 0, 128)
        .IncludeAlpha();
    d.Add<CColorRow>("Bottom Outer Color", &CClassicSkinBorder::m_BottomOuterColor)
        .Default(0, 0, 0, 128)
        .IncludeAlpha();
}

CClassicSkinBorder::CClassicSkinBorder() { InitProperties(); }
CClassicSkinBorder::~CClassicSkinBorder() { FreeProperties(); }

void CClassicSkinBorder::DrawAnAlphaBackground(CJWindow*, COffsetClippedProxyFrame* frame, const CRect* rect,
                                               CJWindowAlphaTheme*) const
{
    // A margin of 2 keeps the background just inside the two one-pixel rings of
    // DrawABorderHighlight; 0 lets it run beneath them.
    const int m = m_TextureMargin;
    // The same rectangle serves as source and destination, so the tiling is fixed to the frame's
    // coordinates: with left 10 and margin 2, the first column drawn is texture column 12, folded
    // into the texture.
    const CRect inner(rect->left + m, rect->top + m, rect->right - m, rect->bottom - m);
    if (const CFrame* texture = GetBackgroundTexture())
        WrapBlit(frame, texture, inner, inner, &BlitNormalWrap);
    else
        frame->FillBox(&inner, m_BackgroundColor);
}

void CClassicSkinBorder::DrawABorderHighlight(CJWindow*, COffsetClippedProxyFrame* frame, const CRect* rect,
                                              CJWindowAlphaTheme*, bool) const
{
    const int l = rect->left;
    const int t = rect->top;
    const int r = rect->right;
    const int b = rect->bottom;
    // The strips are cut so that light and dark never cover the same pixel, which matters because
    // the colours are translucent. In a 10 by 10 box at the origin, the light colour has all of
    // row 0 and column 0, while the dark one has column 9 in rows 1 to 8 and row 9 in columns 1 to
    // 9.
    frame->FillBox(l, t, r, t + 1, m_TopOuterColor);
    frame->FillBox(l, t, l + 1, b, m_TopOuterColor);
    frame->FillBox(r - 1, t + 1, r, b - 1, m_BottomOuterColor);
    frame->FillBox(l + 1, b - 1, r, b, m_BottomOuterColor);
    // The inner ring repeats the scheme one pixel further in: light on row 1 and column 1, dark on
    // column 8 and row 8 of that same box.
    frame->FillBox(l + 1, t + 1, r - 1, t + 2, m_TopInnerColor);
    frame->FillBox(l + 1, t + 1, l + 2, b - 1, m_TopInnerColor);
    frame->FillBox(r - 2, t + 2, r - 1, b - 2, m_BottomInnerColor);
    frame->FillBox(l + 2, b - 2, r - 1, b - 1, m_BottomInnerColor);
}

// ---- Alpha border ----

void CAlphaSkinBorder::AddProperties()
{
    auto d = Declare<CAlphaSkinBorder>();
    d.List("Texture/Top Left Alpha", &CAlphaSkinBorder::m_TopLeftAlpha, &DefaultFrameList);
    d.List("Texture/Top Right Alpha", &CAlphaSkinBorder::m_TopRightAlpha, &DefaultFrameList);
    d.List("Texture/Bottom Left Alpha", &CAlphaSkinBorder::m_BottomLeftAlpha, &DefaultFrameList);
    d.List("Texture/Bottom Right Alpha", &CAlphaSkinBorder::m_BottomRightAlpha, &DefaultFrameList);
    // Positive offsets push the tiled background outwards past the rectangle. They count only when
    // there is a background texture and at least one corner alpha frame.
    d.Int("Texture/Left Side Offset", &CAlphaSkinBorder::m_LeftSideOffset).Units("Pixels");
    d.Int("Texture/Top Side Offset", &CAlphaSkinBorder::m_TopSideOffset).Units("Pixels");
    d.Int("Texture/Right Side Offset", &CAlphaSkinBorder::m_RightSideOffset).Units("Pixels");
    d.Int("Texture/Bottom Side Offset", &CAlphaSkinBorder::m_BottomSideOffset).Units("Pixels");
    d.List("Frame/Top Left Highlight", &CAlphaSkinBorder::m_TopLeftHighlight, &DefaultFrameList);
    d.List("Frame/Top Center Highlight", &CAlphaSkinBorder::m_TopCenterHighlight, &DefaultFrameList);
    d.List("Frame/Top Right Highlight", &CAlphaSkinBorder::m_TopRightHighlight, &DefaultFrameList);
    d.List("Frame/Center Left Highlight", &CAlphaSkinBorder::m_CenterLeftHighlight, &DefaultFrameList);
    d.List("Frame/Center Right Highlight", &CAlphaSkinBorder::m_CenterRightHighlight, &DefaultFrameList);
    d.List("Frame/Bottom Left Highlight", &CAlphaSkinBorder::m_BottomLeftHighlight, &DefaultFrameList);
    d.List("Frame/Bottom Center Highlight", &CAlphaSkinBorder::m_BottomCenterHighlight, &DefaultFrameList);
    d.List("Frame/Bottom Right Highlight", &CAlphaSkinBorder::m_BottomRightHighlight, &DefaultFrameList);
    // With overlap on, the edge strips run the full length of their sides beneath the corner
    // pieces instead of stopping at them. The amount below lengthens the top strip at both ends,
    // with or without overlap.
    d.Bool("Frame/Overlap Corners", &CAlphaSkinBorder::m_OverlapCorners);
    d.Int("Frame/Top Overlap Ammount", &CAlphaSkinBorder::m_TopOverlapAmount);
    d.List("Frame/Special Top Right Highlight", &CAlphaSkinBorder::m_SpecialTopRightHighlight, &DefaultFrameList);
    d.List("Decals/Top Center Decal", &CAlphaSkinBorder::m_TopCenterDecal, &DefaultFrameList).LegacyName("Title Plate");
    d.List("Decals/Bottom Center Decal", &CAlphaSkinBorder::m_BottomCenterDecal, &DefaultFrameList);
    d.List("Decals/Left Center Decal", &CAlphaSkinBorder::m_LeftCenterDecal, &DefaultFrameList);
    d.List("Decals/Right Center Decal", &CAlphaSkinBorder::m_RightCenterDecal, &DefaultFrameList);
}

CAlphaSkinBorder::CAlphaSkinBorder() { InitProperties(); }
CAlphaSkinBorder::~CAlphaSkinBorder() { FreeProperties(); }

void CAlphaSkinBorder::DrawAnAlphaBackground(CJWindow* window, COffsetClippedProxyFrame* frame, const CRect* rect,
                                             CJWindowAlphaTheme* theme) const
{
    // Widens the clip to the parent's area, since corner pieces and side offsets can lie outside
    // the window.
    const CParentClipScope clip(window, frame);
    const CFrame* texture = GetBackgroundTexture();
    // Without a texture the rectangle is filled plainly, and corner frames and side offsets play
    // no part.
    if (!texture) {
        frame->FillBox(rect, m_BackgroundColor);
        return;
    }
    CFrame* tl = SkinFrame(m_TopLeftAlpha);
    CFrame* tr = SkinFrame(m_TopRightAlpha);
    CFrame* bl = SkinFrame(m_BottomLeftAlpha);
    CFrame* br = SkinFrame(m_BottomRightAlpha);
    // Without corner frames one tiled blit covers the rectangle and the side offsets are not used.
    // Its tiling is counted from the frame's origin, that of the bands below from the rectangle's
    // corner.
    if (!tl && !tr && !bl && !br) {
        WrapBlit(frame, texture, *rect, *rect, &BlitNormalWrap);
        return;
    }
    const int L = rect->left;
    const int T = rect->top;
    const int W = rect->GetWidth();
    const int H = rect->GetHeight();
    CRect TL, TR, BL, BR;
    // Each corner present is drawn at its own corner of the rectangle, and its extents, relative
    // to that point, are kept for the bands below. The extents of a missing corner are not read.
    if (tl) {
        CJWindowAlphaTheme::DrawAnAlphaFrameWithTextureBackground(window, frame, L, T, tl, texture);
        TL = ClipOf(tl);
    }
    if (tr) {
        CJWindowAlphaTheme::DrawAnAlphaFrameWithTextureBackground(window, frame, rect->right, T, tr, texture);
        TR = ClipOf(tr);
    }
    if (bl) {
        CJWindowAlphaTheme::DrawAnAlphaFrameWithTextureBackground(window, frame, L, rect->bottom, bl, texture);
        BL = ClipOf(bl);
    }
    if (br) {
        CJWindowAlphaTheme::DrawAnAlphaFrameWithTextureBackground(window, frame, rect->right, rect->bottom, br,
                                                                  texture);
        BR = ClipOf(br);
    }
    (void)theme;
    // The middle band starts below the deeper of the two top corners, and never above the
    // rectangle's top on account of the left one: corners reaching 12 and 20 pixels down give 20.
    int top = (tl && TL.bottom > 0) ? TL.bottom : 0;
    if (tr)
        top = std::max(top, TR.bottom);
    // Bottom corners reach upwards, so their top is negative: with a height of 100 and tops of -16
    // and -10, the middle band ends at 84.
    int bottom = H;
    if (bl)
        bottom = std::min(bottom, H + BL.top);
    if (br)
        bottom = std::min(bottom, H + BR.top);

    // The three bands are laid out relative to the rectangle's corner and shifted by (L, T) only
    // for the destination. As they share one source space, the tiling carries on across their
    // joins. With a width of 100 and side offsets of 4 and 3, this one runs from -4 to 103.
    const CRect middle(-m_LeftSideOffset, top, W + m_RightSideOffset, bottom);
    // On a small rectangle the top and bottom corners can meet or cross; the middle band is then
    // left out.
    if (bottom > top && middle.right > middle.left) {
        CRect to = middle;
        to.Offset(L, T);
        WrapBlit(frame, texture, middle, to, &BlitNormalWrap);
    }
    // The top band fills only the gap between the two corners, and a missing corner lets it run to
    // that side of the rectangle.
    const int topLeft = tl ? TL.right : 0;
    const int topRight = W + (tr ? TR.left : 0);
    const CRect topBand(topLeft, -m_TopSideOffset, topRight, top);
    if (top > -m_TopSideOffset && topRight > topLeft) {
        CRect to = topBand;
        to.Offset(L, T);
        WrapBlit(frame, texture, topBand, to, &BlitNormalWrap);
    }
    // The mirror image of the top band: between the bottom corners, from the end of the middle
    // band down to the bottom offset.
    const int bottomLeft = bl ? BL.right : 0;
    const int bottomRight = W + (br ? BR.left : 0);
    const CRect bottomBand(bottomLeft, bottom, bottomRight, H + m_BottomSideOffset);
    if (bottomBand.bottom > bottom && bottomRight > bottomLeft) {
        CRect to = bottomBand;
        to.Offset(L, T);
        WrapBlit(frame, texture, bottomBand, to, &BlitNormalWrap);
    }
}

void CAlphaSkinBorder::DrawABorderHighlight(CJWindow* window, COffsetClippedProxyFrame* frame, const CRect* rect,
                                            CJWindowAlphaTheme*, bool special) const
{
    // The special piece replaces the usual top-right one only when the caller asks for it and one
    // is set; otherwise the usual piece serves.
    CFrame* topRight =
        special && m_SpecialTopRightHighlight ? SkinFrame(m_SpecialTopRightHighlight) : SkinFrame(m_TopRightHighlight);
    const CParentClipScope clip(window, frame);
    CFrame* topLeft = SkinFrame(m_TopLeftHighlight);
    // The top-left piece switches the whole highlight on: without it no edge, corner or decal is
    // drawn.
    if (!topLeft)
        return;
    CFrame* topCenter = SkinFrame(m_TopCenterHighlight);
    CFrame* centerLeft = SkinFrame(m_CenterLeftHighlight);
    CFrame* centerRight = SkinFrame(m_CenterRightHighlight);
    CFrame* bottomLeft = SkinFrame(m_BottomLeftHighlight);
    CFrame* bottomCenter = SkinFrame(m_BottomCenterHighlight);
    CFrame* bottomRight = SkinFrame(m_BottomRightHighlight);
    const int L = rect->left;
    const int T = rect->top;
    const int R = rect->right;
    const int B = rect->bottom;
    const int W = R - L;
    const int H = B - T;
    const bool o = m_OverlapCorners;
    const int a = m_TopOverlapAmount;
    const CRect tlh = ClipOf(topLeft);
    // Pieces left unset are skipped.
    if (topCenter && topRight) {
        const CRect tch = ClipOf(topCenter);
        const CRect trh = ClipOf(topRight);
        // Without overlap the strip starts one pixel under the left corner and stops where the
        // right one begins. With a width of 100, corners 16 wide and an amount of 0 it covers 15
        // to 84; an amount of 2 makes that 13 to 86. With overlap on, the same amount gives -2 to
        // 102.
        const int x0 = (o ? 0 : tlh.right - 1) - a;
        const int x1 = W + (o ? 0 : trh.left) + a;
        if (tch.bottom > tch.top && x1 > x0)
            WrapBlit(frame, topCenter, CRect(x0, tch.top, x1, tch.bottom),
                     CRect(L + x0, T + tch.top, L + x1, T + tch.bottom), &BlitNormalWrapSlow);
    }
    if (bottomCenter && bottomLeft && bottomRight) {
        const CRect bch = ClipOf(bottomCenter);
        // Laid out like the top strip but without the extra amount, and placed from the bottom
        // edge, so a piece that lies above its origin has a negative top here.
        const int x0 = o ? 0 : ClipOf(bottomLeft).right - 1;
        const int x1 = W + (o ? 0 : ClipOf(bottomRight).left);
        if (bch.bottom > bch.top && x1 > x0)
            WrapBlit(frame, bottomCenter, CRect(x0, bch.top, x1, bch.bottom),
                     CRect(L + x0, B + bch.top, L + x1, B + bch.bottom), &BlitNormalWrapSlow);
    }
    if (centerLeft && bottomLeft) {
        const CRect clh = ClipOf(centerLeft);
        // The side strips follow the same rule downwards: one pixel under the top corner, then as
        // far as the bottom corner's top edge.
        const int y0 = o ? 0 : tlh.bottom - 1;
        const int y1 = H + (o ? 0 : ClipOf(bottomLeft).top);
        if (y1 > y0 && clh.right > clh.left)
            WrapBlit(frame, centerLeft, CRect(clh.left, y0, clh.right, y1),
                     CRect(L + clh.left, T + y0, L + clh.right, T + y1), &BlitNormalWrapSlow);
    }
    if (centerRight && topRight && bottomRight) {
        const CRect crh = ClipOf(centerRight);
        const int y0 = o ? 0 : ClipOf(topRight).bottom - 1;
        const int y1 = H + (o ? 0 : ClipOf(bottomRight).top);
        // This strip takes one more column on its left than the piece has, and the test allows for
        // it. A piece from -8 to 0 is drawn as nine columns, from R - 9 up to R.
        if (y1 > y0 && crh.right > crh.left - 1)
            WrapBlit(frame, centerRight, CRect(crh.left - 1, y0, crh.right, y1),
                     CRect(R + crh.left - 1, T + y0, R + crh.right, T + y1), &BlitNormalWrapSlow);
    }
    // The corners come after the strips so that they cover the strip ends, both the one-pixel
    // overlap and the full-length strips of overlap mode. Each is placed by its own origin on its
    // corner of the rectangle.
    frame->Blit(topLeft, L, T, &BlitTrans);
    if (topRight)
        frame->Blit(topRight, R, T, &BlitTrans);
    if (bottomLeft)
        frame->Blit(bottomLeft, L, B, &BlitTrans);
    if (bottomRight)
        frame->Blit(bottomRight, R, B, &BlitTrans);
    // Decals go on last, over strips and corners, each with its origin at the middle of a side.
    // The halves are whole numbers: a width of 101 puts the decal at L + 50.
    if (CFrame* decal = SkinFrame(m_TopCenterDecal))
        frame->Blit(decal, L + W / 2, T, &BlitTrans);
    if (CFrame* decal = SkinFrame(m_BottomCenterDecal))
        frame->Blit(decal, L + W / 2, B, &BlitTrans);
    if (CFrame* decal = SkinFrame(m_LeftCenterDecal))
        frame->Blit(decal, L, T + H / 2, &BlitTrans);
    if (CFrame* decal = SkinFrame(m_RightCenterDecal))
        frame->Blit(decal, R, T + H / 2, &BlitTrans);
}

// ---- Skin data ----

void CAlphaSkinData::AddProperties()
{
    auto d = Declare<CAlphaSkinData>();
    d.List("General Font", &CAlphaSkinData::m_GeneralFont, &FontList);
    d.Add<CColorRow>("Shortcut Key Highlight Color", &CAlphaSkinData::m_ShortcutKeyHighlightColor)
        .Default(63, 154, 255, 255)
        .IncludeAlpha();
    d.Add<CColorRow>("Background Color", &CAlphaSkinData::m_BackgroundColor).Default(0, 0, 0, 255).IncludeAlpha();
    d.Add<CColorRow>("Select Color", &CAlphaSkinData::m_SelectColor).Default(101, 91, 85, 255).IncludeAlpha();
    d.List("Static Text Control", &CAlphaSkinData::m_StaticTextControlFont, &FontList);
    d.List("Window/Window Heading Font", &CAlphaSkinData::m_WindowHeadingFont, &FontList);
    d.Int("Window/Window Heading Offset", &CAlphaSkinData::m_WindowHeadingOffset);
    d.Int("Window/Window Contents Offset When Title Present", &CAlphaSkinData::m_WindowContentsOffsetWhenTitlePresent)
        .Units("Pixels")
        .Default(-1);
    d.Point("Window/Frame Window Icon Offset", &CAlphaSkinData::m_FrameWindowIconOffset);
    d.Int("Window/Vertical Space Between Controls", &CAlphaSkinData::m_VerticalSpaceBetweenControls)
        .Units("Pixels")
        .Default(8);
    d.Int("Window/Horizontal Space Between Controls", &CAlphaSkinData::m_HorizontalSpaceBetweenControls)
        .Units("Pixels")
        .Default(8);
    d.Int("Window/Margin", &CAlphaSkinData::m_Margin).Units("Pixels").Default(8);
    // Windows start with the textured border kind, list boxes and buttons with the classic bevel.
    d.PObject("Window/Window Border", &CAlphaSkinData::m_pWindowBorder).DefaultClass(CAlphaSkinBorder::SGetClassInfo());
    d.PObject("ListBox/ListBox Border", &CAlphaSkinData::m_pListBoxBorder)
        .DefaultClass(CClassicSkinBorder::SGetClassInfo());
    d.PObject("Button/Button Border", &CAlphaSkinData::m_pButtonBorder)
        .DefaultClass(CClassicSkinBorder::SGetClassInfo());
    // Unlike the borders above, the pressed and hover ones name no default class, so do not count
    // on an object being there.
    d.PObject("Button/Pressed Button Border", &CAlphaSkinData::m_pPressedButtonBorder);
    d.PObject("Button/Hover Button Border", &CAlphaSkinData::m_pHoverButtonBorder);
    d.Int("Button/Space Around Text", &CAlphaSkinData::m_ButtonSpaceAroundText).Units("Dialog Pixels").Default(2);
    d.Bool("Button/Apply Button Text Offset When Pressed", &CAlphaSkinData::m_ApplyButtonTextOffsetWhenPressed)
        .Default(true);
    d.List("Button/Enter Hover Sound", &CAlphaSkinData::m_EnterHoverSound, &SoundList);
    d.List("Button/Exit Hover Sound", &CAlphaSkinData::m_ExitHoverSound, &SoundList);
}

CAlphaSkinData::CAlphaSkinData() { InitProperties(); }
CAlphaSkinData::~CAlphaSkinData() { FreeProperties(); }

void CAlphaSkinData::ReadCustomPropertyAscii(const char* name, const char* value, CObjectStream* stream)
{
    // One combined spacing value, its name matched in any letter case, sets both directions: "12"
    // makes the vertical and the horizontal space 12. Any other name, or a null one, has to go on
    // to the base class.
    if (name && CJString(name).CompareNoCase("Space Between Controls") == 0) {
        const int spacing = CJString(value).Atol();
        m_VerticalSpaceBetweenControls = spacing;
        m_HorizontalSpaceBetweenControls = spacing;
        return;
    }
    CObject::ReadCustomPropertyAscii(name, value, stream);
}

CFont* CAlphaSkinData::GetGeneralFont() const
{
    // Index 0 means that no font is chosen, and the window system's global font steps in.
    return m_GeneralFont ? FontList.GetObject(m_GeneralFont) : CJWindow::pGlobalSystemFont;
}

CFont* CAlphaSkinData::GetStaticTextControlFont() const
{
    // Falls back in steps: its own font, then the general font, then the global system font.
    // Changing the general font therefore also changes static text that has no font of its own.
    return m_StaticTextControlFont ? FontList.GetObject(m_StaticTextControlFont) : GetGeneralFont();
}

CFont* CAlphaSkinData::GetWindowHeadingFont() const
{
    // The same chain of fallbacks as for static text.
    return m_WindowHeadingFont ? FontList.GetObject(m_WindowHeadingFont) : GetGeneralFont();
}

// ---- Texture filter ----

CFilterFrameListToOnlyPowerOfTwo* CFilterFrameListToOnlyPowerOfTwo::Instance()
{
    // Built on the first call and shared by every property that asks for it; callers must not
    // delete it.
    static CFilterFrameListToOnlyPowerOfTwo s_Filter(&DefaultFrameList);
    return &s_Filter;
}

// Looks the index up in the filter's own list and ignores the array passed in. An index without a
// frame is left out.
bool CFilterFrameListToOnlyPowerOfTwo::ShouldItemBeIncluded(CVirtualArray*, unsigned int index) const
{
    CFrame* frame = m_pList ? m_pList->GetObject(index) : nullptr;
    // The same two flag bits make ShapeRender::CanDrawInto refuse a frame.
    if (!frame || (frame->GetFlags() & 6u))
        return false;
    // Holds only when both sizes are exactly the powers their shifts stand for: 64 with a shift of
    // 6 passes, while 100 fails whatever its shift.
    return frame->GetWidth() == (1u << frame->GetShiftX()) && frame->GetHeight() == (1u << frame->GetShiftY());
}
