// The drawing pass: every frame the whole tree is drawn into the screen window's target, each
// window through the shared offset-and-clip proxy set to its own content coordinates; children
// from the last to the first, always-on-top ones after the rest. Also titles, focus rectangles
// and the bevel.
#include "blit/BlitBlackBias.h"
#include "blit/BlitNormalWrapPow2.h"
#include "blit/BlitTrans.h"
#include "gui/JWindow.h"
#include "image/Frame.h"
#include "image/OffsetClippedProxyFrame.h"
#include "image/OpacityProxyFrame.h"

// ---- Saved drawing state ----

COffsetClipState::COffsetClipState(COffsetClippedProxyFrame* frame) : m_pFrame(frame)
{
    // The proxy's getters report its offset with the target's own added in, so that part is taken
    // off (0 without a target). What is kept is the proxy's share alone, the value
    // SetUpperLeftOffset expects back in Restore.
    const CFrameInterface* target = frame->GetTarget();
    m_OffsetX = frame->GetUpperLeftOffsetX() - (target ? target->GetUpperLeftOffsetX() : 0);
    m_OffsetY = frame->GetUpperLeftOffsetY() - (target ? target->GetUpperLeftOffsetY() : 0);
    frame->GetClippingRect(&m_Clip);
}

// Must run after the last SetTarget on the frame, because setting a target resets the clip and
// would undo the rectangle put back here.
void COffsetClipState::Restore() const
{
    m_pFrame->SetUpperLeftOffset(m_OffsetX, m_OffsetY);
    m_pFrame->SetClippingRect(&m_Clip);
}

// Lowers the opacity of two blitters that all drawing shares, so the old values are kept and the
// destructor puts them back. Nested scopes work because the inner one saves and returns the outer
// one's values.
CDimmedDrawScope::CDimmedDrawScope(bool dim) : m_Dim(dim)
{
    if (!dim)
        return;
    m_TransOpacity = BlitTrans.GetOpacity();
    m_BlackBiasOpacity = BlackBiasBlit.GetOpacity();
    BlitTrans.SetOpacity(0.4f);
    BlackBiasBlit.SetOpacity(0.6f);
}

CDimmedDrawScope::~CDimmedDrawScope()
{
    // Without dimming the saved opacities were never filled in, so they must not be written back.
    if (!m_Dim)
        return;
    BlitTrans.SetOpacity(m_TransOpacity);
    BlackBiasBlit.SetOpacity(m_BlackBiasOpacity);
}

// ---- The pass ----

void CJWindow::SetupOffsetAndClipForDrawingThisWindow(COffsetClippedProxyFrame* frame)
{
    const CPoint& scroll = GetScrollOffset();
    // This is the same sum ScreenToLocal adds to a pointer position. A window at screen x 100
    // scrolled by 30 gets offset -70, so content x 30 lands on its left edge.
    frame->SetUpperLeftOffset(scroll.x - m_ScreenRect.left, scroll.y - m_ScreenRect.top);
    frame->SetClippingRect(&m_ClipRect);
}

// Expects the proxy to be set to this window already, as DrawChildren does before calling it.
// After the children it fills the corner square that is left where the two scroll bars meet.
void CJWindow::Draw(COffsetClippedProxyFrame* frame)
{
    DrawChildren(frame, false);
    DrawChildren(frame, true);
    if (m_pScrollData && m_pScrollData->m_pVerticalBar && m_pScrollData->m_pHorizontalBar) {
        CFrame* background = GetCurrentBackground();
        if (background) {
            const CPoint& scroll = GetScrollOffset();
            CRect square(GetOrigonLeft() + GetClientWidth(), GetOrigonTop() + GetClientHeight(), GetWidth(),
                         GetHeight());
            // The square is measured from the window's corner while the proxy works in content
            // coordinates, so the scroll is added to keep it in place on screen.
            square.Offset(scroll.x, scroll.y);
            CRect source = square;
            frame->Blit(background, &source, &square, &BlitNormalWrap);
        }
    }
}

// Draws the children whose m_bAlwaysOnTop equals the given layer. Draw calls it twice, so each
// layer keeps its own back-to-front order.
void CJWindow::DrawChildren(COffsetClippedProxyFrame* frame, bool layer)
{
    CJWindow* child = m_pLastChild;
    while (child) {
        CJWindow* previous = child->m_pPrev;
        if (child->m_bAlwaysOnTop != layer) {
            child = previous;
            continue;
        }
        // Sent once per child and ahead of the visibility test, so a hidden child reports it too.
        // The flag is set first, so a draw started from within the notification does not send it
        // again.
        if (!child->m_bFirstDrawNotified) {
            child->m_bFirstDrawNotified = true;
            child->ParentNotify(nullptr, eNotifyFirstDraw);
        }
        if (!child->m_bVisible || child->m_VisibleRect.right < 1 || child->m_VisibleRect.bottom < 1) {
            child = previous;
            continue;
        }
        // The proxy is shared by the whole tree, and the child's own drawing moves it again, so
        // its state is saved for each child and put back before the next one.
        const COffsetClipState saved(frame);
        child->SetupOffsetAndClipForDrawingThisWindow(frame);
        if (child->m_Opacity != 1.0f) {
            COpacityProxyFrame translucent(frame->GetTarget(), child->m_Opacity);
            frame->SetTarget(&translucent);
            child->SetupOffsetAndClipForDrawingThisWindow(frame);  // setting a target resets the clip
            child->Draw(frame);
            // The opacity proxy is a local of this block, so the frame has to point at the real
            // target again before the block ends.
            frame->SetTarget(translucent.GetTarget());
        } else {
            child->Draw(frame);
        }
        if (child->m_bTargetable || child->m_bFramed) {
            // The focus rectangle lies in this window's coordinates and one pixel outside the
            // child, where the child's own clip would cut it off.
            SetupOffsetAndClipForDrawingThisWindow(frame);
            if (child->m_bActive && ShowFocusRect)
                child->DrawFocusRect(frame, m_ShadowColor);
            else if (child->m_bFramed)
                child->DrawFocusRect(frame, m_HasFocusColor);
        }
        saved.Restore();
        child = previous;
    }
}

// Uses m_Rect, which is relative to the parent, so the frame must be set up for the parent. A
// child at (10, 10, 50, 30) gets a box of (9, 9, 51, 31).
void CJWindow::DrawFocusRect(COffsetClippedProxyFrame* frame, const CColor& colour)
{
    CRect around(m_Rect.left - 1, m_Rect.top - 1, m_Rect.right + 1, m_Rect.bottom + 1);
    frame->Box(&around, colour);
}

// ---- Titles ----

bool CJWindow::TitleLooksDimmed() { return !m_bEnabled || (m_pParent && !m_pParent->m_bEnabled) || GetLooksDisabled(); }

void CJWindow::DrawTitle(COffsetClippedProxyFrame* frame, int x, int y, unsigned int justification)
{
    const bool dimmed = TitleLooksDimmed();
    // Lives until the function ends, so each early return below also restores the blitters.
    const CDimmedDrawScope dim(dimmed);
    if (m_Title.IsEmpty())
        return;
    // Three titles stand for small symbols drawn pixel by pixel: an arrow up, an arrow down and a
    // cross. They are tested before the font because they need none.
    if (m_Title.Compare("/\\") == 0) {
        for (const CPoint& p : {CPoint(x, y - 2), CPoint(x, y - 1), CPoint(x, y), CPoint(x, y + 1),
                                CPoint(x - 1, y - 1), CPoint(x + 1, y - 1)})
            frame->PSet(p.x, p.y, m_HighlightColor);
        return;
    }
    if (m_Title.Compare("\\/") == 0) {
        for (const CPoint& p :
             {CPoint(x, y - 2), CPoint(x, y - 1), CPoint(x, y), CPoint(x, y + 1), CPoint(x - 1, y), CPoint(x + 1, y)})
            frame->PSet(p.x, p.y, m_HighlightColor);
        return;
    }
    if (m_Title.Compare("><") == 0) {
        frame->Line(x - 3, y - 2, x + 1, y + 2, m_HighlightColor);
        frame->Line(x + 1, y - 2, x - 3, y + 2, m_HighlightColor);
        return;
    }
    if (!m_pFont)
        return;
    // From here x is the left edge of the text whatever the justification was, which is why the
    // print call at the end passes eJustifyLeft. Centred text 61 wide starts 30 to the left of x.
    if (justification == eJustifyCenter)
        x -= int(m_pFont->GetWidthMultiLine(m_Title)) / 2;
    else if (justification == eJustifyRight)
        x -= int(m_pFont->GetWidthMultiLine(m_Title));
    // Index 255 means the title has no hot key letter. A dimmed title gets no underline.
    if (m_HotKeyIndex != 255 && m_HotKeyLength && !dimmed && m_HotKeyIndex < m_Title.GetLen()) {
        // The line is inset one pixel at both ends of the letter: with x 10, 20 of text before it
        // and a letter 8 wide, it runs from 31 to 37.
        const int left = x + int(m_pFont->GetWidth(m_Title, m_HotKeyIndex)) + 1;
        int top = y + m_pFont->GetHeightBetweenBottomAndTopLine() + m_SpaceAroundText / 2;
        // Keeps the underline on the window's last row when the text sits too low for it.
        if (top > GetHeight() - 1)
            top = GetHeight() - 1;
        const int width = int(m_pFont->GetWidth(m_Title.Mid(m_HotKeyIndex, m_HotKeyLength)));
        CColor underline = m_HighlightColor;
        // The alpha follows the text blitter's current opacity, so 0.5 gives 127 and the line
        // fades along with the title.
        underline.SetFast(underline.GetRed(), underline.GetGreen(), underline.GetBlue(),
                          unsigned(BlitTrans.GetOpacity() * 255.0f));
        CRect box(left, top, left + width - 2, top + 1);
        frame->FillBox(&box, underline);
    }
    m_pFont->PrintMultiLine(frame, x, y, m_Title, 0, eJustifyLeft, nullptr);
}

// ---- The bevel ----

void Box3DShade(CFont* font, COffsetClippedProxyFrame* frame, const CRect* rect, const CColor&, const CColor&,
                CBox3DShadeDirection direction, unsigned int edges, CShadeIntensity intensity)
{
    if (!font || !frame || !rect || rect->IsEmpty())
        return;
    // The bevel is a fifth of the letter height, so a height of 12 gives 2 rings and one below 5
    // draws nothing.
    const int thickness = int(font->GetHeightWithoutDecenders()) / 5;
    const bool strong = intensity == eShadeStrong;
    const bool raised = direction != eShadeSunken;
    // Palette tables are used only at 8 bits and only if all four exist; otherwise the edges are
    // filled with the matching colours.
    const bool tables = CFrame::GetDefaultGraphicBitDepth() == 8 && DarkenTable && BrightenTable && ExtraDarkenTable &&
                        ExtraBrightenTable;
    const CColor& bright = strong ? ExtraBrightenColor : BrightenColor;
    const CColor& dark = strong ? ExtraDarkenColor : DarkenColor;
    const CColor& topLeft = raised ? bright : dark;
    const CColor& bottomRight = raised ? dark : bright;
    const CPalette* brightTable = strong ? ExtraBrightenTable : BrightenTable;
    const CPalette* darkTable = strong ? ExtraDarkenTable : DarkenTable;
    const CPalette* topLeftTable = raised ? brightTable : darkTable;
    const CPalette* bottomRightTable = raised ? darkTable : brightTable;
    const int stopBelow = tables ? 3 : 4;
    const int l = rect->left;
    const int t = rect->top;
    const int r = rect->right;
    const int b = rect->bottom;
    auto shade = [&](const CRect& part, bool lightSide) {
        if (tables)
            frame->TransBox(&part, lightSide ? topLeftTable : bottomRightTable);
        else
            frame->FillBox(&part, lightSide ? topLeft : bottomRight);
    };
    // Each pass draws a ring one pixel further in. Right and bottom start one pixel late, so the
    // top right and bottom left corners belong to the top and left edges and are not shaded from
    // both sides.
    for (int i = 0; i < thickness; ++i) {
        if (edges & eEdgeTop)
            shade(CRect(l + i, t + i, r - i, t + i + 1), true);
        if (edges & eEdgeLeft)
            shade(CRect(l + i, t + i, l + i + 1, b - i), true);
        if (edges & eEdgeRight)
            shade(CRect(r - i - 1, t + i + 1, r - i, b - i - 1), false);
        if (edges & eEdgeBottom)
            shade(CRect(l + i + 1, b - i - 1, r - i, b - i), false);
        // Tested after drawing, so a small box still gets its first ring. Without tables, a box 7
        // wide has rings of 7, 5 and 3, and stops there because 3 is below 4.
        if (r - l - 2 * i < stopBelow || b - t - 2 * i < stopBelow)
            break;
    }
}
