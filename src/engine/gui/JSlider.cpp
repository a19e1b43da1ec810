// The slider: paging keys and the wheel, the thumb dragged along the track, the cursors over it,
// and its built-in look (sunken track, groove, raised thumb), greyed when disabled.
#include "gui/JSlider.h"

#include <algorithm>

#include "blit/BlitBlackBias.h"
#include "blit/BlitNormalWrapPow2.h"
#include "blit/BlitTrans.h"
#include "image/Frame.h"
#include "image/OffsetClippedProxyFrame.h"

// Converts an integer position into a pixel offset for the thumb and back. Keys, the wheel and
// dragging all end in SetValue, which stores the number and reports a change, while drawing, the
// focus rectangle and the cursor read it through GetThumbRect. Both conversions use the same
// travel (width minus thumb length minus 1) and round to the nearest step, so a change to one
// needs the same change to the other.
CJSlider::CJSlider(const CJWindow* parent, unsigned int count, unsigned int pageStep)
    : CJWindow(parent, "~CJSlider"), m_Count(count)
{
    m_bTargetable = true;
    m_bFramed = true;
    // Adding 10 before dividing rounds to the nearest twentieth: a count of 49 gives 2 and 50
    // gives 3. A count of 5 gives 0, raised to 1 so that paging still moves.
    m_PageStep = pageStep ? pageStep : std::max((count + 10u) / 20u, 1u);
    const int fifth = m_pFont ? int(m_pFont->GetHeightWithoutDecenders()) / 5 : 0;
    const int titleWidth = m_pFont ? int(m_pFont->GetWidth(m_Title.IsEmpty() ? CJString("XXXXXXXXXXXX") : m_Title)) : 0;
    // The four fifths plus 2 in the height match what Draw takes off for the track, two fifths
    // plus 1 at the top and again at the bottom.
    SetSize(titleWidth + fifth * 4 + 2, ThumbLength() + fifth * 4 + 2);
}

CJSlider::~CJSlider() = default;

int CJSlider::ThumbLength() const { return m_pFont ? m_pFont->GetHeightBetweenBottomAndTopLine() : 0; }

void CJSlider::SetValue(unsigned int value, CNotifyParentOption option)
{
    const unsigned int old = m_Value;
    m_Value = value;
    // The new value is already stored when the parent hears of it. Setting the same value stays
    // silent, so a drag within one position sends nothing.
    if (value != old && option == eNotifyParent)
        NotifyParent(eNotifyValueChanged);
}

void CJSlider::GetThumbRect(CRect* thumb, const CRect* area) const
{
    if (!thumb || !area)
        return;
    const int length = ThumbLength();
    // Measured from the slider's own width, not from area, so area must be equally wide. The 1
    // pairs with the extra pixel in the thumb's width: at the last position the thumb ends exactly
    // at the right edge.
    const int64_t travel = int64_t(GetWidth()) - length - 1;
    const uint64_t last = Positions() - 1u;
    // Example: width 121 and length 20 give a travel of 100; with 11 positions, value 3 lands at
    // (3 * 100 + 5) / 10 = 30. SetValue does not limit what it stores, so the offset is capped to
    // fit an int.
    int offset = 0;
    // A slider no wider than its thumb has no travel: the thumb stays at the left.
    if (last > 0 && travel > 0)
        offset = int(std::min<uint64_t>((uint64_t(m_Value) * uint64_t(travel) + last / 2) / last, uint64_t(1) << 30));
    *thumb = CRect(area->left + offset, area->top, area->left + offset + length + 1, area->bottom);
}

// ---- Input ----

bool CJSlider::KeyDown(unsigned int key)
{
    if (CJWindow::KeyDown(key))
        return true;
    const unsigned int last = Positions() - 1u;
    unsigned int value = m_Value;
    switch (key) {
    // Compared before subtracting, because an unsigned value would wrap below zero: 3 with a page
    // step of 5 gives 0.
    case kCharLeft: value = m_Value > m_PageStep ? m_Value - m_PageStep : 0u; break;
    // The sum is made in 64 bits so that it cannot wrap. With 100 positions and a step of 5, value
    // 96 stops at 99.
    case kCharRight: value = uint64_t(m_Value) + m_PageStep >= Positions() ? last : m_Value + m_PageStep; break;
    case 5: value = 0; break;
    case 14: value = last; break;
    default: return false;
    }
    // At either end the key is still consumed, though SetValue finds no change and reports none.
    SetValue(value, eNotifyParent);
    return true;
}

// One page per call, however large delta is; a delta of 0 pages left.
bool CJSlider::MouseWheelMoved(int delta, CPoint*) { return KeyDown(delta < 1 ? kCharLeft : kCharRight); }

bool CJSlider::MouseDragged(CPoint* point, CPoint* delta, unsigned int buttons, CSequence** cursor)
{
    if (!(buttons & 1u) || !point)
        return CJWindow::MouseDragged(point, delta, buttons, cursor);
    if (cursor)
        *cursor = GetStandardCursor(eCursorMovingX);
    const int64_t length = ThumbLength();
    const int64_t travel = int64_t(GetWidth()) - length - 1;
    // Also keeps the division below from dividing by zero.
    if (travel <= 0)
        return true;  // no travel: nothing moves
    const int64_t last = int64_t(Positions()) - 1;
    const int64_t x = int64_t(point->x) - m_ScreenRect.left;
    // The inverse of GetThumbRect, with the thumb's middle under the pointer. For width 121,
    // length 20 and 11 positions, x = 40 gives (30 * 10 + 50) / 100 = 3, whose thumb starts at 30.
    const int64_t value = ((x - (length + 1) / 2) * last + travel / 2) / travel;
    // A pointer left of the first position gives a negative number, so the clamp must come before
    // the unsigned cast.
    SetValue(unsigned(std::clamp<int64_t>(value, 0, last)), eNotifyParent);
    return true;
}

CSequence* CJSlider::GetMouseCursor(const CPoint* localPoint)
{
    if (!localPoint)
        return CJWindow::GetMouseCursor(localPoint);
    const CRect whole(0, 0, GetWidth(), GetHeight());
    CRect thumb;
    GetThumbRect(&thumb, &whole);
    // The thumb is tested first because it lies inside the whole rectangle, which would otherwise
    // claim the point.
    if (thumb.PtInRect(localPoint->x, localPoint->y))
        return GetStandardCursor(eCursorCanMoveX);
    if (whole.PtInRect(localPoint->x, localPoint->y))
        return GetStandardCursor(eCursorSetX);
    return CJWindow::GetMouseCursor(localPoint);
}

// ---- Drawing ----

void CJSlider::DrawFocusRect(COffsetClippedProxyFrame* frame, const CColor& colour)
{
    CRect thumb;
    // Based on m_Rect, while Draw starts from 0, 0: the frame passed here must use the coordinates
    // m_Rect is in.
    GetThumbRect(&thumb, &m_Rect);
    CRect around(thumb.left - 1, thumb.top - 1, thumb.right + 2, thumb.bottom + 1);
    frame->Box(&around, colour);
}

void CJSlider::Draw(COffsetClippedProxyFrame* frame)
{
    const bool dim = !IsEnabledRecursive() || GetLooksDisabled();
    const float transOpacity = BlitTrans.GetOpacity();
    const float blackBiasOpacity = BlackBiasBlit.GetOpacity();
    const CColor bright = BrightenColor;
    const CColor extraBright = ExtraBrightenColor;
    const CColor dark = DarkenColor;
    const CColor extraDark = ExtraDarkenColor;
    // These opacities and colours are globals shared with other drawing code. They are changed
    // only for a dimmed slider and put back at the end, so a return added in between would leave
    // later drawing dimmed.
    if (dim) {
        BlitTrans.SetOpacity(0.4f);
        BlackBiasBlit.SetOpacity(0.6f);
        BrightenColor = CColor(255, 255, 255, 12);
        ExtraBrightenColor = CColor(255, 255, 255, 24);
        DarkenColor = CColor(0, 0, 0, 64);
        ExtraDarkenColor = CColor(0, 0, 0, 80);
    }
    const int fifth = m_pFont ? int(m_pFont->GetHeightWithoutDecenders()) / 5 : 0;
    const int w = m_ContentWidth;
    const int h = m_ContentHeight;
    const CRect track(0, fifth * 2 + 1, w, h - fifth * 2 - 1);
    Box3DShade(m_pFont, frame, &track, m_HighlightColor, m_ShadowColor, eShadeSunken, eEdgeAll, eShadeStrong);
    const CRect shadow(fifth, h / 2, w - fifth + 1, h / 2 + 1);
    const CRect light(fifth, h / 2 + 1, w - fifth + 1, h / 2 + 2);
    // Up to 8 bits per pixel the groove is shaded through lookup tables instead of colours, and
    // left out when either table is missing.
    if (CFrame::GetDefaultGraphicBitDepth() > 8) {
        frame->FillBox(&shadow, ExtraDarkenColor);
        frame->FillBox(&light, ExtraBrightenColor);
    } else if (DarkenTable && BrightenTable) {
        frame->TransBox(&shadow, DarkenTable);
        frame->TransBox(&light, BrightenTable);
    }
    const CRect whole(0, 0, w, h);
    CRect thumb;
    GetThumbRect(&thumb, &whole);
    if (!m_bTransparentBackground) {
        // Painted after the groove so that it does not show through the thumb. Source and
        // destination are the same rectangle, which keeps the texture aligned with the slider's
        // origin wherever the thumb stands.
        if (CFrame* background = GetCurrentBackground()) {
            CRect source = thumb;
            CRect dest = thumb;
            frame->Blit(background, &source, &dest, &BlitNormalWrap);
        }
    }
    Box3DShade(m_pFont, frame, &thumb, m_HighlightColor, m_ShadowColor, eShadeRaised, eEdgeAll, eShadeStrong);
    if (dim) {
        BlitTrans.SetOpacity(transOpacity);
        BlackBiasBlit.SetOpacity(blackBiasOpacity);
        BrightenColor = bright;
        ExtraBrightenColor = extraBright;
        DarkenColor = dark;
        ExtraDarkenColor = extraDark;
    }
}
