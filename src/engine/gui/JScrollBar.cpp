// The scroll bar: parts, thumb size and position, presses with repeats, thumb drags, the wheel,
// the link to a scrolled window, and drawing with the bevelled button painter.
#include "gui/JScrollBar.h"

#include <algorithm>
#include <cmath>

#include "blit/BlitNormalWrapPow2.h"
#include "image/Frame.h"
#include "image/OffsetClippedProxyFrame.h"

namespace {

// Keeps a value inside a range, shows it as a thumb on a track, and scrolls a linked window to
// match. Size changes recompute the rectangles of the buttons and track, and changes of range or
// value recompute the thumb; hit tests, cursors and drawing read those same rectangles. Presses,
// drags and the wheel go through SetValue, which clamps, notifies the parent and moves the
// scrolled window. SetFromWindow works the other way, taking range and position from the window,
// mostly without notifying so that the change does not echo back.
constexpr int kMinimumThumb = 9;
// Applies to bars linked to their parent, whatever thickness the constructor derived from the
// font.
constexpr int kAutoBarThickness = 15;

// The strings are built on the first call and live until the program ends, so the reference stays
// valid. A code not listed gives the right arrow.
const CJString& Arrow(unsigned short code)
{
    static const CJString s_Up(0x25B2, 1);
    static const CJString s_Left(0x25C4, 1);
    static const CJString s_Down(0x25BC, 1);
    static const CJString s_Right(0x25BA, 1);
    switch (code) {
    case 0x25B2: return s_Up;
    case 0x25C4: return s_Left;
    case 0x25BC: return s_Down;
    default: return s_Right;
    }
}

bool SameRect(const CRect& a, const CRect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

}  // namespace

CJScrollBar::CJScrollBar(const CJWindow* parent, COrientation orientation)
    : CJWindow(parent, "~CJScrollBar"), m_Orientation(orientation)
{
    // The division comes first and drops the remainder: font heights of 10 to 14 give 16, and one
    // below 5 gives 0. Without a font the bar has no thickness until it is sized.
    const int thickness = m_pFont ? int(m_pFont->GetHeightWithoutDecenders()) / 5 * 8 : 0;
    if (orientation == eVertical)
        SetSize(thickness, 415);
    else
        SetSize(415, thickness);
}

CJScrollBar::~CJScrollBar()
{
    // An automatic bar deleted on its own leaves its window without a dangling pointer.
    if (m_pParent)
        m_pParent->ForgetScrollBar(this);
}

// ---- Geometry ----

void CJScrollBar::SetSize(int width, int height)
{
    CJWindow::SetSize(width, height);
    // Must follow the base call, as it reads the new width and height.
    CalculateAllPositionRects();
}

void CJScrollBar::CalculateAllPositionRects()
{
    const int w = GetWidth();
    const int h = GetHeight();
    int size = 0;
    // The buttons are squares as wide as the bar is thick. A vertical bar of 15 by 200 has its
    // start button at (0, 0, 15, 15), its track at (0, 15, 15, 185) and its end button at (0, 185,
    // 15, 200).
    if (m_Orientation == eVertical) {
        size = w;
        m_TrackRect = CRect(0, size, w, h - size);
    } else {
        size = h;
        m_TrackRect = CRect(size, 0, w - size, h);
    }
    m_StartButtonRect = CRect(0, 0, size, size);
    m_EndButtonRect = CRect(w - size, h - size, w, h);
    CalculateThumbPositionRects();
}

void CJScrollBar::CalculateThumbPositionRects()
{
    // Starting from the track gives the thumb its sides across the bar; just the two edges along
    // it are replaced at the end.
    m_ThumbRect = m_TrackRect;
    const float range = m_Maximum - m_Minimum;
    const bool vertical = m_Orientation == eVertical;
    const int length = vertical ? m_TrackRect.GetHeight() : m_TrackRect.GetWidth();
    const float l = float(length);
    int thumb = length;
    m_PixelsPerUnit = 0.0f;
    int offset = 0;
    // A range of 0 (content that fits) gives the whole track as thumb: nothing to divide.
    if (range > 0.0f && std::isfinite(range)) {
        // The thumb takes the share of the track that the track has of range plus track. With a
        // track of 100 and a range of 100 it is 50 long, which leaves 50 pixels for 100 units, or
        // 0.5 per unit, so a value of 40 puts it 20 pixels along.
        const float scaled = l * (l / (range + l));
        thumb = std::isfinite(scaled) ? int(scaled) : 0;
        // Keeps the thumb large enough to grab in a very long range. This comes before the scale
        // is worked out, since the travel left depends on the final length.
        if (thumb <= 8)
            thumb = kMinimumThumb;
        m_PixelsPerUnit = (l - float(thumb)) / range;
        // A track no longer than the thumb leaves no travel. The scale then becomes 0, which keeps
        // the thumb at the start and tells MouseMoved to ignore drags. The negated test catches
        // NaN as well.
        if (!(m_PixelsPerUnit > 0.0f) || !std::isfinite(m_PixelsPerUnit))
            m_PixelsPerUnit = 0.0f;
        const float moved = m_PixelsPerUnit * (m_Value - m_Minimum);
        offset = std::isfinite(moved) ? int(moved) : 0;
    }
    if (vertical) {
        m_ThumbRect.top = m_TrackRect.top + offset;
        m_ThumbRect.bottom = m_ThumbRect.top + thumb;
    } else {
        m_ThumbRect.left = m_TrackRect.left + offset;
        m_ThumbRect.right = m_ThumbRect.left + thumb;
    }
}

bool CJScrollBar::GetPlacementInLinkedParent(CRect* place) const
{
    CJWindow* parent = m_pParent;
    // Placement applies only when the bar scrolls its own parent; a bar linked to another window
    // stays where it was put.
    if (!parent || m_pScrolledWindow != parent)
        return false;
    // The parent's scroll offset is added so that the bar stays put while the content moves. In a
    // parent of 300 by 200 scrolled down by 50, with a top origin of 0 and no second bar, a
    // vertical bar gets (285, 50, 300, 250).
    const CPoint& scroll = parent->GetScrollOffset();
    const int w = parent->GetWidth();
    const int h = parent->GetHeight();
    if (m_Orientation == eVertical) {
        // With a horizontal bar present, the vertical one ends 15 pixels earlier, so the two do
        // not overlap in the corner.
        const bool other = parent->GetHorizontalScrollBar() != nullptr;
        *place = CRect(scroll.x + w - kAutoBarThickness, scroll.y + parent->GetOrigonTop(), scroll.x + w,
                       scroll.y + h - (other ? kAutoBarThickness : 0));
    } else {
        const bool other = parent->GetVerticalScrollBar() != nullptr;
        *place = CRect(scroll.x + parent->GetOrigonLeft(), scroll.y + h - kAutoBarThickness,
                       scroll.x + w - (other ? kAutoBarThickness : 0), scroll.y + h);
    }
    return true;
}

void CJScrollBar::SetPos(CRect* rect)
{
    CJWindow::SetPos(rect);
    CalculateAllPositionRects();
    // A call made during placement just takes its rectangle. Without the flag, a scroll change
    // caused by SetFromWindow could start the placement over again.
    if (m_bPlacing)
        return;
    CRect place;
    // A bar already in place stops here, with no second move.
    if (!GetPlacementInLinkedParent(&place) || SameRect(place, m_Rect))
        return;
    // Linked to its parent: the bar stays on the parent's visible client edge.
    m_bPlacing = true;
    // Has to be worked out before the next SetPos, after which the size is already the new one.
    const bool lengthChanged =
        m_Orientation == eVertical ? place.GetHeight() != GetHeight() : place.GetWidth() != GetWidth();
    CJWindow::SetPos(&place);
    CalculateAllPositionRects();
    // Another length usually means that the parent was resized, which changes the range and the
    // page step.
    if (lengthChanged)
        SetFromWindow(m_pParent);
    m_bPlacing = false;
}

CJScrollBar::CPart CJScrollBar::GetPartAtLocalPos(const CPoint* point) const
{
    if (m_StartButtonRect.PtInRect(point->x, point->y))
        return ePartStartButton;
    if (m_EndButtonRect.PtInRect(point->x, point->y))
        return ePartEndButton;
    // The thumb lies within the track, so it is tested first; a point that reaches the track tests
    // is beside it, and comparing with the thumb's near edge is enough to tell the side.
    if (m_ThumbRect.PtInRect(point->x, point->y))
        return ePartThumb;
    if (!m_TrackRect.PtInRect(point->x, point->y))
        return ePartNone;
    if (m_Orientation == eVertical)
        return point->y > m_ThumbRect.top ? ePartTrackAfter : ePartTrackBefore;
    if (m_Orientation == eHorizontal)
        return point->x > m_ThumbRect.left ? ePartTrackAfter : ePartTrackBefore;
    return ePartTrackBefore;
}

bool CJScrollBar::ClipScrollBarFromRect(CRect& rect, const CPoint& origin) const
{
    // The bar is moved into the coordinates of rect, whose origin the caller passes in screen
    // coordinates.
    CRect bar = m_ScreenRect;
    bar.Offset(-origin.x, -origin.y);
    CRect overlap;
    if (!overlap.IntersectRect(&bar, &rect))
        return false;
    if (m_Orientation == eVertical) {
        // Cuts back the side of rect that lies in the bar. With a bar from 285 to 300 and a rect
        // from 0 to 300, the right side becomes 284. The min and max keep a rect covered by the
        // bar from turning inside out; it ends with no width. A bar strictly between both sides
        // leaves rect as it is and gives false.
        if (bar.left <= rect.left && rect.left <= bar.right) {
            rect.left = std::min(bar.right + 1, rect.right);
            return true;
        }
        if (bar.left <= rect.right && rect.right <= bar.right) {
            rect.right = std::max(bar.left - 1, rect.left);
            return true;
        }
        return false;
    }
    if (bar.top <= rect.top && rect.top <= bar.bottom) {
        rect.top = std::min(bar.bottom + 1, rect.bottom);
        return true;
    }
    if (bar.top <= rect.bottom && rect.bottom <= bar.bottom) {
        rect.bottom = std::max(bar.top - 1, rect.top);
        return true;
    }
    return false;
}

// ---- Range and value ----

void CJScrollBar::SetRange(float minimum, float maximum)
{
    m_Minimum = minimum;
    m_Maximum = maximum;
    CalculateThumbPositionRects();
    // The minimum is applied last and wins if the range is reversed. Content 200 wide in a window
    // of 300 gives a maximum of -100: a value of 0 first drops to -100 and then returns to 0.
    if (m_Value > m_Maximum)
        m_Value = m_Maximum;
    if (m_Value < m_Minimum)
        m_Value = m_Minimum;
    // The thumb was placed with the old value above, so it is placed again after the clamp.
    // Neither the parent nor the scrolled window hears of the change.
    CalculateThumbPositionRects();
}

void CJScrollBar::SetValue(float value, CNotifyParentOption option)
{
    // NaN is turned away here because it would pass both clamps below: comparisons with it are
    // false.
    if (value == m_Value || std::isnan(value))
        return;
    float stored = value;
    if (stored > m_Maximum)
        stored = m_Maximum;
    if (stored < m_Minimum)
        stored = m_Minimum;
    m_Value = stored;
    CalculateThumbPositionRects();
    // Without notification the scrolled window is left alone too, not just the parent.
    if (option != eNotifyParent)
        return;
    NotifyParent(eNotifyValueChanged);
    // The window gets the value asked for, cut to a whole number, not the clamped one: a step to
    // -10 from the top is passed on as -10 while m_Value stays 0. The limit of 2.0e9 lies inside
    // the range of a 32-bit int, beyond which the conversion is undefined.
    if (m_pScrolledWindow && std::isfinite(value) && std::fabs(value) < 2.0e9f) {
        if (m_Orientation == eHorizontal)
            m_pScrolledWindow->SetXScrollOffset(int(value));
        else
            m_pScrolledWindow->SetYScrollOffset(int(value));
    }
}

void CJScrollBar::SetFromWindow(CJWindow* window)
{
    if (!window)
        return;
    const int contentWidth = window->GetVirtualWidth();
    const int contentHeight = window->GetVirtualHeight();
    const int width = window->GetWidth();
    const int height = window->GetHeight();
    if (m_Orientation == eHorizontal) {
        SetRange(0.0f, float(contentWidth - width));
        // The window already stands at this offset, so telling it again would be an echo.
        SetValue(float(window->GetScrollOffset().x), eDoNotNotifyParent);
        m_PageStep = float(width);
    } else {
        // Pulls the window back when it shows space past its end: with content 500 high, a height
        // of 200 and an offset of 400, the offset becomes 300. A content height of 0 skips this.
        if (contentHeight && height + window->GetScrollOffset().y > contentHeight)
            window->SetYScrollOffset(contentHeight - height);
        // Content that fits gets an empty range and a thumb filling the track. Notifying sends the
        // window back to 0 if the bar stood elsewhere. The page and line steps keep their earlier
        // values.
        if (contentHeight <= height) {
            SetRange(0.0f, 0.0f);
            SetValue(0.0f, eNotifyParent);
            return;
        }
        SetRange(0.0f, float(contentHeight - height));
        SetValue(float(window->GetScrollOffset().y), eDoNotNotifyParent);
        // A page is one window height, so a press on the track moves on by exactly what is in
        // view.
        m_PageStep = float(height);
    }
    m_LineStep = 10.0f;
}

// ---- Input ----

bool CJScrollBar::MouseDown(CMouseButtonNumber button, CPoint* point)
{
    // Other buttons are taken but do nothing, so they do not reach a window behind the bar.
    if (button != eLeftButton)
        return true;
    CPoint local;
    // The part rectangles are relative to the bar, while the pointer comes in screen coordinates.
    ScreenToLocal(point, &local);
    const CPart part = GetPartAtLocalPos(&local);
    float next = m_Value;
    switch (part) {
    case ePartStartButton: next = m_Value - m_LineStep; break;
    case ePartEndButton: next = m_Value + m_LineStep; break;
    // Just marks the thumb as held; MouseMoved does the dragging, and no repeats are needed.
    case ePartThumb: m_PressedPart = ePartThumb; return true;
    case ePartTrackBefore:
    case ePartTrackAfter: {
        // Pages towards the pointer: with a page of 200 and a value of 300, a press beyond the
        // thumb asks for 500 and one before it for 100.
        const int along = m_Orientation == eVertical ? local.y : local.x;
        const int thumbStart = m_Orientation == eVertical ? m_ThumbRect.top : m_ThumbRect.left;
        if (along > thumbStart) {
            m_PressedPart = ePartTrackAfter;
            next = m_Value + m_PageStep;
        } else {
            m_PressedPart = ePartTrackBefore;
            next = m_Value - m_PageStep;
        }
        SetValue(next, eNotifyParent);
        // CScreenWindow::RequestMouseAutoRepeats reads a 0 as the keyboard's own repeat delay or
        // interval.
        CJWindow::RequestMouseAutoRepeats(0, 0);
        return true;
    }
    default: return true;
    }
    // Draw shows the button sunken while this is set, until MouseUp clears it.
    m_PressedPart = part;
    SetValue(next, eNotifyParent);
    CJWindow::RequestMouseAutoRepeats(0, 0);
    return true;
}

bool CJScrollBar::MouseUp(CMouseButtonNumber button, CPoint*)
{
    // False for a release whose press did not start on a part of this bar, leaving it open to
    // others.
    if (button != eLeftButton || m_PressedPart == ePartNone)
        return false;
    m_PressedPart = ePartNone;
    return true;
}

bool CJScrollBar::MouseMoved(CPoint*, CPoint* delta, CSequence** cursor)
{
    if (m_PressedPart != ePartThumb)
        return false;
    const bool vertical = m_Orientation == eVertical;
    // Without a range the thumb fills the track and a drag changes nothing.
    if (m_PixelsPerUnit > 0.0f) {
        const int along = vertical ? delta->y : delta->x;
        // Adds the movement to the value, not to a position: at 0.5 pixels per unit, 10 pixels are
        // 20 units. The zero-length moves from SendGetMouseCursorMessage leave the value alone and
        // just set the cursor.
        SetValue(m_Value + float(along) / m_PixelsPerUnit, eNotifyParent);
    }
    if (cursor)
        *cursor = GetStandardCursor(vertical ? eCursorMovingY : eCursorMovingX);
    return true;
}

bool CJScrollBar::MouseWheelMoved(int delta, CPoint*)
{
    // A positive delta scrolls towards the minimum: with a line step of 10, a delta of 1 takes off
    // 120. The wheel counts as handled even when the value is already at its end.
    SetValue(m_Value + float(delta) * m_LineStep * -12.0f, eNotifyParent);
    return true;
}

CSequence* CJScrollBar::GetMouseCursor(const CPoint* local)
{
    const bool vertical = m_Orientation == eVertical;
    // Without a point there is no part, and the base class chooses the cursor.
    switch (local ? GetPartAtLocalPos(local) : ePartNone) {
    case ePartThumb: return GetStandardCursor(vertical ? eCursorCanMoveY : eCursorCanMoveX);
    case ePartStartButton: return GetStandardCursor(vertical ? eCursorScrollUp : eCursorScrollLeft);
    case ePartEndButton: return GetStandardCursor(vertical ? eCursorScrollDown : eCursorScrollRight);
    case ePartTrackBefore: return GetStandardCursor(vertical ? eCursorPageUp : eCursorPageLeft);
    case ePartTrackAfter: return GetStandardCursor(vertical ? eCursorPageDown : eCursorPageRight);
    default: return CJWindow::GetMouseCursor(local);
    }
}

// ---- Drawing ----

void CJScrollBar::PaintButton(COffsetClippedProxyFrame* frame, const CRect& rect, const CJString* label,
                              CBox3DShadeDirection direction, bool thumb)
{
    if (rect.IsEmpty())
        return;
    if (!m_bTransparentBackground) {
        if (CFrame* texture = GetCurrentBackground()) {
            CRect dest = rect;
            // A sunken face starts one pixel further in at the left and top, in step with the
            // label, which moves by the same pixel.
            if (direction == eShadeSunken) {
                ++dest.left;
                ++dest.top;
            }
            int phaseX = 0;
            int phaseY = 0;
            // For a bar not linked to its parent, the texture starts at the piece's place in the
            // parent, so the pattern runs on from piece to piece: a bar at 200 with a piece at 5
            // starts at 205. The thumb and linked bars start at the texture's corner, so the thumb
            // carries its pattern along.
            if (m_pScrolledWindow != m_pParent && !thumb) {
                phaseX = m_Rect.left + dest.left;
                phaseY = m_Rect.top + dest.top;
            }
            CRect source(phaseX, phaseY, phaseX + dest.GetWidth(), phaseY + dest.GetHeight());
            if (!dest.IsEmpty())
                frame->Blit(texture, &source, &dest, &BlitNormalWrap);
        }
    }
    // Drawn after the texture, which would otherwise cover the edges.
    Box3DShade(m_pFont, frame, &rect, m_HighlightColor, m_ShadowColor, direction, eEdgeAll, eShadeNormal);
    if (label && !label->IsEmpty() && m_pFont) {
        const int sink = direction == eShadeSunken ? 1 : 0;
        m_pFont->Print(frame, rect.left + rect.GetWidth() / 2 + sink, rect.top + 2 + sink, *label, eJustifyCenter);
    }
}

// Serves the left button of a horizontal bar too; Draw picks the arrow.
void CJScrollBar::DrawUpButton(COffsetClippedProxyFrame* frame, CRect* rect, const CJString& label,
                               CBox3DShadeDirection direction)
{
    PaintButton(frame, *rect, &label, direction, false);
}

void CJScrollBar::DrawDownButton(COffsetClippedProxyFrame* frame, CRect* rect, const CJString& label,
                                 CBox3DShadeDirection direction)
{
    PaintButton(frame, *rect, &label, direction, false);
}

void CJScrollBar::DrawThumbButton(COffsetClippedProxyFrame* frame, CRect* rect)
{
    PaintButton(frame, *rect, nullptr, eShadeRaised, true);
}

void CJScrollBar::DrawBackground(COffsetClippedProxyFrame* frame, CRect* rect, const CColor& light, const CColor& dark,
                                 CBox3DShadeDirection direction)
{
    PaintButton(frame, *rect, nullptr, direction, false);
    // In 8-bit depth the darkening goes through the table if there is one; otherwise DarkenColor
    // is filled over the piece.
    if (CFrame::GetDefaultGraphicBitDepth() == 8 && DarkenTable)
        frame->TransBox(rect, DarkenTable);
    else
        frame->FillBox(rect, DarkenColor);
    // The edges are drawn again because the darkening went over those from PaintButton, this time
    // in the caller's two colours.
    Box3DShade(m_pFont, frame, rect, light, dark, direction, eEdgeAll, eShadeNormal);
}

void CJScrollBar::Draw(COffsetClippedProxyFrame* frame)
{
    const bool vertical = m_Orientation == eVertical;
    // The track goes first and the thumb last, as the thumb lies on top of it. Shadow and
    // highlight are passed in swapped order, as the light and dark colours.
    DrawBackground(frame, &m_TrackRect, m_ShadowColor, m_HighlightColor, eShadeSunken);
    DrawUpButton(frame, &m_StartButtonRect, Arrow(vertical ? 0x25B2 : 0x25C4),
                 m_PressedPart == ePartStartButton ? eShadeSunken : eShadeRaised);
    DrawDownButton(frame, &m_EndButtonRect, Arrow(vertical ? 0x25BC : 0x25BA),
                   m_PressedPart == ePartEndButton ? eShadeSunken : eShadeRaised);
    DrawThumbButton(frame, &m_ThumbRect);
}
