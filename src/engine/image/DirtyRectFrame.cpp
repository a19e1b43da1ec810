// CDirtyRectFrame: marking, erasing from the background, drawing only into dirty areas, and
// copying the union of this and the last showing's changes to the screen.

#include "image/DirtyRectFrame.h"

#include <cmath>

#include "blit/Blit.h"
#include "blit/BlitNormal.h"
#include "image/ProxyFrame.h"

// Keeps a drawing buffer together with grids of its changed areas, so that a new picture costs
// only the restoring and copying of what changed. Drawing goes to the base class and is then
// marked in the erase set, which Erase() restores, and in the current buffer's drawn set, which
// DrawDirtyRects copies. A picture runs Erase(), drawing, DrawDirtyRects, then SwitchBuffers,
// because each screen buffer still shows its own older picture and has its own records. The grids
// use buffer space, which is frame coordinates less the upper-left offset.
IMPLEMENT_PERSISTENT_CLASS(CDirtyRectFrame, 0.0f)

void CDirtyRectFrame::AddProperties() {}

namespace {

CDirtyRectFrame::CScreenGammaHook s_ScreenGammaHook = nullptr;

// A float coordinate as a whole pixel, kept inside the range rectangles can hold.
int32_t ToPixel(float v)
{
    // NaN fails both range tests below and would reach the cast, whose result is undefined for it.
    // The limit of 1e9 leaves headroom in 32 bits: LineFloatBounds adds up to two such values and
    // 1, which is 2,000,000,001.
    if (std::isnan(v))
        return 0;
    if (v > 1.0e9f)
        return 1000000000;
    if (v < -1.0e9f)
        return -1000000000;
    return static_cast<int32_t>(v);
}

}  // namespace

CDirtyRectFrame::CScreenGammaHook CDirtyRectFrame::SetScreenGammaHook(CScreenGammaHook hook)
{
    CScreenGammaHook old = s_ScreenGammaHook;
    s_ScreenGammaHook = hook;
    return old;
}

CDirtyRectFrame::CDirtyRectFrame()
{
    InitProperties();
    m_EraseColor.Zero();
    SetNumBuffers(3);
}

CDirtyRectFrame::~CDirtyRectFrame()
{
    delete[] m_pDrawn;
    delete[] m_pShown;
    delete[] m_pGamma;
    FreeProperties();
}

void CDirtyRectFrame::ResizeSets()
{
    m_EraseSet.SetSize(m_Width, m_Height);
    m_UnionSet.SetSize(m_Width, m_Height);
    for (unsigned int i = 0; i < m_NumBuffers; ++i) {
        m_pDrawn[i].SetSize(m_Width, m_Height);
        m_pShown[i].SetSize(m_Width, m_Height);
    }
}

void CDirtyRectFrame::Initialize(unsigned int width, unsigned int height, unsigned int depth)
{
    // The base call comes first because ResizeSets reads the frame size; marking comes last
    // because sizing a set leaves its cells clean.
    CFrame::Initialize(width, height, depth);
    ResizeSets();
    SetDirty(kEraseSet | kCurrentBuffer, nullptr);
}

void CDirtyRectFrame::SetNumBuffers(unsigned int count)
{
    if (count == 0)
        count = 1;
    delete[] m_pDrawn;
    delete[] m_pShown;
    delete[] m_pGamma;
    // The count must be stored before ResizeSets, which loops up to it over the new arrays.
    m_NumBuffers = count;
    m_CurrentBuffer = 0;
    m_pDrawn = new CDirtyRects[count];
    m_pShown = new CDirtyRects[count];
    m_pGamma = new float[count];
    for (unsigned int i = 0; i < count; ++i)
        m_pGamma[i] = 1.0f;
    ResizeSets();
}

// Must keep step with the screen flips, since the index picks the records of the buffer shown
// next. Three buffers run 0, 1, 2, 0.
void CDirtyRectFrame::SwitchBuffers()
{
    if (++m_CurrentBuffer >= m_NumBuffers)
        m_CurrentBuffer = 0;
}

void CDirtyRectFrame::SetDirty(uint32_t mask, const CRect* rect)
{
    if (!rect) {
        SetDirtyInBufferSpace(mask, nullptr);
        return;
    }
    CRect r = *rect;
    // With an offset of 10, a left edge of 30 in the frame is marked at 20. The copy keeps the
    // caller's rectangle unchanged.
    r.Offset(-m_UpperLeftOffsetX, -m_UpperLeftOffsetY);
    SetDirtyInBufferSpace(mask, &r);
}

void CDirtyRectFrame::SetDirtyInBufferSpace(uint32_t mask, const CDirtyRects& set) const
{
    set.ForEachRect([&](const CRect& run) { SetDirtyInBufferSpace(mask, &run); });
}

void CDirtyRectFrame::SetDirtyInBufferSpace(uint32_t mask, const CRect* rect) const
{
    // Rises even for a mask of 0 or an empty rectangle, so a changed count does not prove that a
    // cell became dirty.
    ++m_MarkCount;
    auto mark = [rect](CDirtyRects& set) {
        if (rect)
            set.SetDirty(rect);
        else
            set.SetDirty();
    };
    if (mask & kEraseSet)
        mark(m_EraseSet);
    if (mask & kAllBuffers) {
        for (unsigned int i = 0; i < m_NumBuffers; ++i)
            mark(m_pDrawn[i]);
    } else if (mask & kCurrentBuffer) {
        mark(m_pDrawn[m_CurrentBuffer]);
    }
}

void CDirtyRectFrame::SetEraseFrame(CFrameInterface* frame)
{
    // The pointer is kept and used by each later Erase(), so the frame must outlive its use here.
    // Marking everything makes the next Erase() lay down the new background throughout.
    m_pEraseFrame = frame;
    SetDirty(kEraseSet | kCurrentBuffer, nullptr);
}

void CDirtyRectFrame::SetEraseColor(unsigned int r, unsigned int g, unsigned int b, unsigned int a)
{
    m_EraseColor.SetFast(r, g, b, a);
}

void CDirtyRectFrame::SetClippingRect(const CRect* rect)
{
    m_HasClippingRect = rect != nullptr;
    if (rect)
        m_ClippingRect = *rect;
}

void CDirtyRectFrame::GetClippingRect(CRect* rect) const
{
    CFrame::GetClippingRect(rect);
    // Drawing never leaves the frame, whatever clip it was given.
    if (m_HasClippingRect && !rect->IntersectRect(rect, &m_ClippingRect)) {
        // Equal edges make the result empty whatever the failed intersection left in it.
        rect->right = rect->left;
        rect->bottom = rect->top;
    }
}

unsigned char* CDirtyRectFrame::GetBuffer(const CRect* rect) const
{
    // The mark is made before the caller writes its pixels, and the pointer returned is the start
    // of the whole buffer, not of rect.
    if (rect) {
        CRect r = *rect;
        r.Offset(-m_UpperLeftOffsetX, -m_UpperLeftOffsetY);
        SetDirtyInBufferSpace(m_DirtyMask, &r);
    }
    return m_pBuffer;
}

template <class TFunction>
void CDirtyRectFrame::ForEachEraseRunIn(const CRect& rect, TFunction function) const
{
    m_EraseSet.ForEachRectIn(rect, function);
}

// ---- Copying to the screen ----

void CDirtyRectFrame::DrawDirtyRects(CFrameInterface* target, const CBlitType* blitType)
{
    DrawDirtyRectsWithoutSettingClean(target, blitType);
    // Cleaning has to follow the copy, which also saves the drawn set as the shown set.
    m_pDrawn[m_CurrentBuffer].SetClean();
}

void CDirtyRectFrame::DrawDirtyRectsWithoutSettingClean(CFrameInterface* target, const CBlitType* blitType)
{
    if (!target)
        return;
    CDirtyRects& drawn = m_pDrawn[m_CurrentBuffer];
    float gamma = 1.0f;
    // Brightness is remembered per buffer because each one holds pixels copied at its own last
    // showing. After a change, each buffer is therefore copied whole when its turn comes.
    if (s_ScreenGammaHook && s_ScreenGammaHook(target, &gamma) && gamma != m_pGamma[m_CurrentBuffer]) {
        // A new brightness changes every pixel on the screen.
        drawn.SetDirty();
        m_pGamma[m_CurrentBuffer] = gamma;
    }
    // The shown set covers places where the old picture still stands on this screen buffer. If an
    // object moved from cell 2 to cell 5, both cells are copied: 5 for the object, 2 for the
    // background behind it.
    m_UnionSet = drawn;
    m_UnionSet += m_pShown[m_CurrentBuffer];
    const int32_t targetWidth = int32_t(target->GetWidth());
    const int32_t targetHeight = int32_t(target->GetHeight());
    const uint32_t across = m_UnionSet.GetCellsAcross();
    for (uint32_t cy = 0; cy < m_UnionSet.GetCellsDown(); ++cy) {
        for (uint32_t cx = 0; cx < across; ++cx) {
            if (!m_UnionSet.IsDirty(cx, cy))
                continue;
            int32_t l, t, r, b;
            m_UnionSet.BuildDirtyRect(&cx, cy, across, &l, &t, &r, &b);
            // Cells are rounded up, so a frame 100 pixels wide has four columns reaching to 128,
            // and a run can end past the target's edge.
            if (r > targetWidth)
                r = targetWidth;
            if (b > targetHeight)
                b = targetHeight;
            if (l >= r || t >= b)
                continue;
            CRect dest(l, t, r, b);
            CRect source = dest;
            source.Offset(m_UpperLeftOffsetX, m_UpperLeftOffsetY);
            target->Blit(this, &source, &dest, blitType);
        }
    }
    // The drawn set is saved, not the union: the older areas are now up to date on this buffer,
    // and keeping them would make the copied area grow with each showing.
    m_pShown[m_CurrentBuffer] = drawn;
}

// ---- Erasing ----

void CDirtyRectFrame::Erase()
{
    const uint32_t across = m_EraseSet.GetCellsAcross();
    for (uint32_t cy = 0; cy < m_EraseSet.GetCellsDown(); ++cy) {
        for (uint32_t cx = 0; cx < across; ++cx) {
            if (!m_EraseSet.IsDirty(cx, cy))
                continue;
            int32_t l, t, r, b;
            m_EraseSet.BuildDirtyRect(&cx, cy, across, &l, &t, &r, &b);
            CRect run(l, t, r, b);
            run.Offset(m_UpperLeftOffsetX, m_UpperLeftOffsetY);
            if (m_pEraseFrame) {
                CRect clip;
                GetClippingRect(&clip);
                CRect background;
                m_pEraseFrame->GetClippingRect(&background);
                // Only what both frames hold is copied back.
                if (!run.IntersectRect(&run, &clip) || !run.IntersectRect(&run, &background))
                    continue;
                // The run is in frame coordinates here, and each side subtracts its own offset. A
                // left edge of 50 with offsets of 0 for the background and 10 for this frame is
                // read at 50 and written at 40.
                CRect source = run;
                source.Offset(-m_pEraseFrame->GetUpperLeftOffsetX(), -m_pEraseFrame->GetUpperLeftOffsetY());
                CRect dest = run;
                dest.Offset(-m_UpperLeftOffsetX, -m_UpperLeftOffsetY);
                // The base version is called so that restoring marks nothing; the override could
                // mark the erase set while it is being walked. The restored pixels reach the
                // screen through the shown set.
                CFrame::BlitFast(m_pEraseFrame, &source, &dest, &BlitNormal);
            } else if (m_EraseColor.GetAlpha() != 0) {
                CFrame::FillBox(&run, m_EraseColor);
            } else {
                CFrame::Erase(static_cast<const CRect*>(&run));
            }
        }
    }
    m_EraseSet.SetClean();
}

bool CDirtyRectFrame::Erase(CRect* rect)
{
    if (!rect)
        return false;
    // Uses both sets whatever the dirty mask says, so a later Erase() also restores the background
    // here.
    SetDirty(kEraseSet | kCurrentBuffer, rect);
    CFrame::Erase(static_cast<const CRect*>(rect));
    return true;
}

// ---- Drawing ----

void CDirtyRectFrame::Fill(const CColor& color)
{
    CFrame::Fill(color);
    SetDirtyInBufferSpace(kEraseSet | kCurrentBuffer, nullptr);
}

void CDirtyRectFrame::FillBox(const CRect* rect, const CColor& color)
{
    if (!rect)
        return;
    const CRect r = NormalizedRect(*rect);
    // In eMarkOnly neither branch runs and only the marking at the end is done.
    if (m_DrawingMode == eNormal) {
        CFrame::FillBox(&r, color);
    } else if (m_DrawingMode == eOnlyIntoDirty) {
        CRect area = r;
        area.Offset(-m_UpperLeftOffsetX, -m_UpperLeftOffsetY);
        ForEachEraseRunIn(area, [&](CRect piece) {
            piece.Offset(m_UpperLeftOffsetX, m_UpperLeftOffsetY);
            CFrame::FillBox(&piece, color);
        });
    }
    // Marking comes after drawing: done first, it could put the whole box into the erase set, and
    // eOnlyIntoDirty would then fill all of it.
    SetDirty(m_DirtyMask, &r);
}

void CDirtyRectFrame::BlitFast(const CFrameInterface* source, const CRect* sourceRect, const CRect* destRect,
                               const CBlitType* blitType)
{
    if (!sourceRect || !destRect)
        return;
    if (m_DrawingMode == eNormal) {
        CFrame::BlitFast(source, sourceRect, destRect, blitType);
    } else if (m_DrawingMode == eOnlyIntoDirty) {
        ForEachEraseRunIn(*destRect, [&](const CRect& piece) {
            // Each source edge moves in as far as the piece's edge did. For source (0, 0, 100,
            // 50), destination (200, 100, 300, 150) and piece (224, 100, 256, 128), the part read
            // is (24, 0, 56, 28), the same 32 x 28 size.
            CRect from(sourceRect->left + (piece.left - destRect->left), sourceRect->top + (piece.top - destRect->top),
                       sourceRect->right + (piece.right - destRect->right),
                       sourceRect->bottom + (piece.bottom - destRect->bottom));
            CFrame::BlitFast(source, &from, &piece, blitType);
        });
    }
    // destRect is already in buffer space, so no offset is taken off, unlike in FillBox.
    SetDirtyInBufferSpace(m_DirtyMask, destRect);
}

bool CDirtyRectFrame::Render(const CRenderableObject& object)
{
    CRenderableObject& o = const_cast<CRenderableObject&>(object);
    CRect bounding;
    if (m_DrawingMode == eNormal) {
        CFrame::Render(object);
        bounding = object.m_BoundingRect;
    } else {
        // Measure first: the object reports where it would draw.
        const bool draw = o.m_Draw;
        o.m_Draw = false;
        object.Render(this);
        o.m_Draw = draw;
        bounding = object.m_BoundingRect;
        if (m_DrawingMode == eOnlyIntoDirty) {
            CRect area;
            GetClippingRect(&area);
            // The object's own clip has to be folded in now, because the loop below overwrites it
            // with each piece.
            if (o.m_Clip)
                area.IntersectRect(&area, &o.m_ClipRect);
            if (area.IntersectRect(&area, &bounding)) {
                CRenderableObjectAdjustment adjust(object);
                area.Offset(-m_UpperLeftOffsetX, -m_UpperLeftOffsetY);
                ForEachEraseRunIn(area, [&](CRect piece) {
                    piece.Offset(m_UpperLeftOffsetX, m_UpperLeftOffsetY);
                    o.m_ClipRect = piece;
                    o.m_Clip = true;
                    CFrame::Render(object);
                });
            }
            // Rendering clipped pieces can change the bounds, so the measured ones are put back
            // for the caller.
            o.m_BoundingRect = bounding;
        }
    }
    // Bounds that end at or before the frame's left or top edge are not marked, and the answer is
    // false.
    if (bounding.right > m_UpperLeftOffsetX && bounding.bottom > m_UpperLeftOffsetY) {
        SetDirty(m_DirtyMask, &bounding);
        return true;
    }
    return false;
}

void CDirtyRectFrame::LineFloat(float x1, float y1, float x2, float y2, const CColor& color, float width)
{
    if (m_DrawingMode != eMarkOnly)
        CFrame::LineFloat(x1, y1, x2, y2, color, width);
    const CRect r = LineFloatBounds(x1, y1, x2, y2, width);
    SetDirty(m_DirtyMask, &r);
}

// The end points are rounded outwards with one spare pixel on each side. For x from 2.3 to 5.6 and
// width 3, extra is 1, the left edge is 2 - 1 - 1 = 0 and the right edge is 7 + 1 + 1 = 9.
CRect CDirtyRectFrame::LineFloatBounds(float x1, float y1, float x2, float y2, float width)
{
    const float minX = x1 < x2 ? x1 : x2, maxX = x1 < x2 ? x2 : x1;
    const float minY = y1 < y2 ? y1 : y2, maxY = y1 < y2 ? y2 : y1;
    // A wide line reaches half its width beyond the end points.
    const int32_t extra = width > 1.0f ? ToPixel(std::ceil((width - 1.0f) * 0.5f)) : 0;
    return CRect(ToPixel(std::floor(minX)) - 1 - extra, ToPixel(std::floor(minY)) - 1 - extra,
                 ToPixel(std::ceil(maxX + 1.0f)) + 1 + extra, ToPixel(std::ceil(maxY + 1.0f)) + 1 + extra);
}

void CDirtyRectFrame::PSet(int32_t x, int32_t y, const CColor& color)
{
    CFrame::PSet(x, y, color);
    const CRect r(x, y, x + 1, y + 1);
    SetDirty(m_DirtyMask, &r);
}

void CDirtyRectFrame::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& color)
{
    CFrame::Line(x1, y1, x2, y2, color);
    // The end points may come in either order and both belong to the line, while right and bottom
    // are exclusive. From (10, 5) to (4, 5) gives (4, 5, 11, 6); without the + 1 a level line
    // would be empty and mark nothing.
    const CRect r(x1 < x2 ? x1 : x2, y1 < y2 ? y1 : y2, (x1 < x2 ? x2 : x1) + 1, (y1 < y2 ? y2 : y1) + 1);
    SetDirty(kEraseSet | kCurrentBuffer, &r);
}

void CDirtyRectFrame::TransBox(const CRect* rect, const CPalette* remap)
{
    if (!rect)
        return;
    CFrame::TransBox(rect, remap);
    SetDirty(kEraseSet | kCurrentBuffer, rect);
}
