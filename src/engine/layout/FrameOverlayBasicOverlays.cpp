// Text, image and position marker items of screen layouts.
#include "layout/FrameOverlayBasicOverlays.h"

#include <algorithm>

#include "blit/BlitTrans.h"
#include "image/ClippedProxyFrame.h"
#include "image/FrameList.h"
#include "image/OpacityProxyFrame.h"
#include "layout/FrameOverlayOptions.h"
#include "object/PropertyDeclaration.h"
#include "runtime/FileTools.h"
#include "text/Font.h"
#include "text/FontList.h"

namespace {

// Draws three kinds of layout items into the frame carried by the draw parameters. Text is
// measured with its font first, then printed as it is, shrunk or clipped, through a chain of proxy
// frames; the image is blitted after the fade and transform step; the marker may leave a tool tip
// and draws straight to the frame, in editor view alone. Proxies are chained by pointing
// params->m_pFrame at the next one, so the order of those steps decides which effect applies
// first. Box corners are added up in 64 bits and clamped only when handed to a drawing call.
const CColor kEditorRed(255, 0, 0, 255);
const CColor kEditorGreen(0, 255, 0, 255);
const CColor kMarkerGrey(127, 127, 127, 255);

}  // namespace

// ======================================================================================
// Text
// ======================================================================================

IMPLEMENT_PERSISTENT_CLASS(CFrameOverlayTextOverlay, 0.0f)

void CFrameOverlayTextOverlay::AddProperties()
{
    using C = CFrameOverlayTextOverlay;
    // The defaults for width (350) and line spacing (2) repeat the member initialisers in the
    // header, so a change has to be made in both places. A height of 0 lies outside the declared
    // range on purpose: Draw reads it as a box without a bottom edge.
    auto d = Declare<C>();
    d.String("Text String", &C::m_TextString).Default("* Some cool message to show").Lines(3);
    d.List("Text Font", &C::m_TextFont, &FontList);
    d.Point("Text Bounds Left", &C::m_TextBoundsLeft).LegacyName("Text HotSpot Coordinates");
    d.Uint("Text Bounds Width", &C::m_TextBoundsWidth).Units("pixels").Default(350).LegacyName("Text Wrapping Width");
    d.Uint("Text Bounds Height", &C::m_TextBoundsHeight).Units("pixels").Range(1, 9999).SpecialValue(0, "Unlimited");
    d.Bool("Scale Text To Fit Box", &C::m_bScaleTextToFitBox).LegacyName("Scale Text To Fit Height");
    d.Uint("Pixels Between Lines", &C::m_PixelsBetweenLines).Default(2);
    d.List("Justification", &C::m_Justification, &JustificationList).Default("Justify Left");
    d.Bool("Center Vertically", &C::m_bCenterVertically).LegacyName("m_CenterVertically");
    d.Uint("Margins and Folding/Initial Left Margin", &C::m_InitialLeftMargin);
    d.Uint("Margins and Folding/Initial Right Margin", &C::m_InitialRightMargin);
    d.Uint("Margins and Folding/Folded Left Margin", &C::m_FoldedLeftMargin);
    d.Uint("Margins and Folding/Folded Right Margin", &C::m_FoldedRightMargin);
    d.Uint("Margins and Folding/Bullet Margin", &C::m_BulletMargin);
}

CFrameOverlayTextOverlay::CFrameOverlayTextOverlay() { InitProperties(); }

CFrameOverlayTextOverlay::~CFrameOverlayTextOverlay() { FreeProperties(); }

// Uses the English text although Draw prints the local one, so the description does not change
// with the language shown.
void CFrameOverlayTextOverlay::GetDescription(CJString& out, const char* suffix)
{
    Describe(out, suffix, m_TextString.GetEnglishString());
}

void CFrameOverlayTextOverlay::Move(int dx, int dy) { m_TextBoundsLeft += CPoint(dx, dy); }

// Measuring, scaling and the editor outline take the width from here rather than from the member,
// so they agree on where the text wraps.
unsigned int CFrameOverlayTextOverlay::GetBoxWidth() const
{
    return m_TextBoundsWidth < kCoordinateLimit ? m_TextBoundsWidth : unsigned(kCoordinateLimit);
}

// An index above eJustifyRight is treated as left-justified, so no other value is cast to the
// enumeration.
CJustification CFrameOverlayTextOverlay::GetJustification() const
{
    return m_Justification <= eJustifyRight ? CJustification(m_Justification) : eJustifyLeft;
}

CFrameOverlayTextOverlay::CTextLayout CFrameOverlayTextOverlay::GetTextLayout() const
{
    // Kept to what a font can lay out: a file may hold any number.
    auto margin = [](unsigned int value) { return std::min(value, unsigned(kCoordinateLimit)); };
    // The initialisers are matched to CTextLayout by position. The last five share one type, so
    // swapping two margins would still compile and merely lay the text out differently.
    return CTextLayout{int(std::min(m_PixelsBetweenLines, kMaxPixelsBetweenLines)),
                       GetJustification(),
                       margin(m_InitialLeftMargin),
                       margin(m_InitialRightMargin),
                       margin(m_FoldedLeftMargin),
                       margin(m_FoldedRightMargin),
                       margin(m_BulletMargin)};
}

// Passes the same layout values as WrappedWidth and the print call in Draw. The three argument
// lists must stay in step, or the measured lines would no longer break where the printed ones do.
unsigned int CFrameOverlayTextOverlay::WrappedHeight(CFont* font, const CJString& text, unsigned int width) const
{
    const CTextLayout l = GetTextLayout();
    return font->GetHeightMultiLineWrappedWithMargins(text, width, l.m_Spacing, l.m_Justification, l.m_FirstLeft,
                                                      l.m_FirstRight, l.m_Justification, l.m_LaterLeft, l.m_LaterRight,
                                                      l.m_Bullet);
}

unsigned int CFrameOverlayTextOverlay::WrappedWidth(CFont* font, const CJString& text, unsigned int width) const
{
    const CTextLayout l = GetTextLayout();
    return font->GetMaxWidthMultiLineWrappedWithMargins(text, width, l.m_Spacing, l.m_Justification, l.m_FirstLeft,
                                                        l.m_FirstRight, l.m_Justification, l.m_LaterLeft,
                                                        l.m_LaterRight, l.m_Bullet);
}

namespace {

// The box width widened for the scale the text is shrunk by.
unsigned int WidenedWidth(unsigned int width, float scale)
{
    // Text shrunk to half size has room for twice the width: 350 / 0.50005 is about 699.9, which
    // gives 700. A result of zero or less becomes 0, so that the cast cannot turn a negative
    // number into a huge width.
    const int32_t widened = RoundToPixel(float(width) / scale);
    return widened > 0 ? unsigned(widened) : 0u;
}

}  // namespace

// Bisects, moving low only to a scale that was tested and fits; that is why low is returned and
// not the last midpoint, which is untested. Six fits in a row end at about 0.984, so the result
// never reaches 1. If no step fits, the starting value 0.0001 comes back untested. The caller
// makes sure that the box has a height.
float CFrameOverlayTextOverlay::GetScaleForTextToFit(const CJString& text, CFont* font)
{
    float low = 0.0001f;
    float high = 1.0f;
    float scale = 0.50005f;
    for (int step = 0; step < 6; ++step) {
        // The text is wrapped afresh for each scale, because a wider line also changes the number
        // of lines. With a 350 by 100 box, the first step wraps at 700; a height of 180 there
        // shrinks to about 90 and fits, so the next scale tried is 0.750025, wrapped at 467.
        const unsigned int height = WrappedHeight(font, text, WidenedWidth(GetBoxWidth(), scale));
        if (float(m_TextBoundsHeight) >= float(height) * scale)
            low = scale;
        else
            high = scale;
        scale = (low + high) / 2.0f;
    }
    return low;
}

void CFrameOverlayTextOverlay::Draw(CDrawParams* params)
{
    // Without a font nothing is drawn, not even the editor outline, since the measuring below
    // depends on it.
    CFont* font = GetLayoutFont(m_TextFont, params->m_pOptions);
    if (!font)
        return;
    // Placeholders are replaced once, before any measuring, so that the measured and the printed
    // text are the same string.
    const CJString text = SubstituteText(m_TextString.GetLocalString(), params);
    // Declared before the proxies and therefore destroyed after them; params->m_pFrame is pointed
    // at those locals below and must not keep their addresses once this function has returned.
    CDrawTargetScope restore(params);

    const int64_t left = m_TextBoundsLeft.x;
    const int64_t top = m_TextBoundsLeft.y;
    const unsigned int boxWidth = GetBoxWidth();
    const int64_t width = boxWidth;
    const int64_t boxHeight = m_TextBoundsHeight;
    const CJustification justification = GetJustification();

    if (params->m_bEditorView) {
        CFrameInterface* target = params->m_pFrame;
        // A box of unlimited height has no rectangle to show, so one pixel marks the top-left
        // corner and a stroke one line high marks the right edge where the text wraps.
        if (boxHeight) {
            const CRect box(ClampCoordinate(left), ClampCoordinate(top), ClampCoordinate(left + width),
                            ClampCoordinate(top + boxHeight));
            target->Box(&box, kEditorRed);
        } else {
            target->PSet(ClampCoordinate(left), ClampCoordinate(top), kEditorRed);
            target->Line(ClampCoordinate(left + width), ClampCoordinate(top), ClampCoordinate(left + width),
                         ClampCoordinate(top + font->GetHeightBetweenBottomAndTopLine()), kEditorRed);
        }
        if (m_bCenterVertically)
            target->Line(ClampCoordinate(left), ClampCoordinate(top + boxHeight / 2), ClampCoordinate(left + width),
                         ClampCoordinate(top + boxHeight / 2), kEditorGreen);
    }

    // Height at full size and at the box's own width. It decides whether the text overflows and is
    // not used for placing it, because shrinking changes the wrapping.
    const int64_t height = WrappedHeight(font, text, boxWidth);

    // This proxy, fit and clipped are declared outside their if blocks because params->m_pFrame
    // can point at them until the print call at the end.
    COffsetRotateScaleProxyFrame transform;
    if (!params->m_bEditorView && !params->IsIdentity()) {
        const int64_t widest = WrappedWidth(font, text, boxWidth);
        const int64_t shown = boxHeight && height > boxHeight ? boxHeight : height;
        // The horizontal centre is that of the widest line, not of the box, unless the text is
        // centred. With left 100, width 350 and a widest line of 200 it is 200 for left, 275 for
        // centred and 350 for right justification.
        int64_t centerX = left + widest / 2;
        if (justification == eJustifyCenter)
            centerX = left + width / 2;
        else if (justification == eJustifyRight)
            centerX = left + width - widest / 2;
        const int64_t centerY = m_bCenterVertically ? top : top + shown / 2;
        PutTransformProxyInFront(&transform, params, CFPoint(float(centerX), float(centerY)), true);
    }

    // Overflowing text is either shrunk or clipped, never both, and a box height of 0 rules out
    // both.
    const bool tooTall = boxHeight && height > boxHeight;
    const bool scaleToFit = tooTall && m_bScaleTextToFitBox;
    const bool clip = tooTall && !scaleToFit;

    unsigned int printWidth = boxWidth;
    float scale = 1.0f;
    if (scaleToFit) {
        scale = GetScaleForTextToFit(text, font);
        printWidth = WidenedWidth(boxWidth, scale);
    }
    // Measured again at the width that is really printed, in coordinates before shrinking. Without
    // scaling this equals the height above.
    const int64_t printedHeight = WrappedHeight(font, text, printWidth);

    int64_t x = left;
    int64_t y = top;
    CFPoint pivot{float(left), float(top)};
    if (justification == eJustifyCenter) {
        // Moves the wider, unshrunk block left by half the extra width so that its middle falls on
        // the pivot. With left 100, width 350 and print width 700, x is -75 and the pivot 275;
        // shrinking by half about 275 brings the left edge back to 100. Other justifications keep
        // x and the pivot at the left edge.
        x = left - RoundToPixel(float(int64_t(printWidth) - width) / 2.0f);
        pivot.x = float(left + width / 2);
    }
    if (m_bCenterVertically) {
        if (boxHeight) {
            pivot.y = float(top + boxHeight / 2);
            // Puts the middle of the unshrunk text on the pivot, so scaling keeps it centred. With
            // top 50, box height 100 and printed height 180, y is 10; at half size the text then
            // covers 55 to 145.
            y = RoundToPixel(float(top) + float(boxHeight) / 2.0f - float(printedHeight) / 2.0f);
        } else {
            // Without a box height the text is centred on the top coordinate itself. Scaling needs
            // a box height, so scale is 1 here.
            y = top - RoundToPixel(scale * float(printedHeight) / 2.0f);
        }
    }

    COffsetRotateScaleProxyFrame fit;
    if (scaleToFit) {
        fit.SetScale(scale);
        fit.SetCenterOfScaleAndRotation(pivot);
        // Takes the current m_pFrame as target before replacing it, so the text is shrunk to its
        // box first and any transform applies to the result.
        fit.SetTarget(params->m_pFrame);
        params->m_pFrame = &fit;
    }
    CClippedProxyFrame clipped;
    if (clip) {
        // Only the bottom edge of the box cuts; a vertically centred text that overflows
        // above and below is cut at the same edge.
        clipped.SetTarget(params->m_pFrame);
        const CRect below(-999, -999, 9999, ClampCoordinate(top + boxHeight));
        clipped.SetClippingRect(&below);
        params->m_pFrame = &clipped;
    }
    const CTextLayout l = GetTextLayout();
    font->PrintMultiLineWrappedWithMargins(params->m_pFrame, ClampCoordinate(x), ClampCoordinate(y), text, printWidth,
                                           l.m_Spacing, l.m_Justification, l.m_FirstLeft, l.m_FirstRight,
                                           l.m_Justification, l.m_LaterLeft, l.m_LaterRight, l.m_Bullet);
}

// ======================================================================================
// Image
// ======================================================================================

IMPLEMENT_PERSISTENT_CLASS(CFrameOverlayFrameOverlay, 0.0f)

void CFrameOverlayFrameOverlay::AddProperties()
{
    using C = CFrameOverlayFrameOverlay;
    auto d = Declare<C>();
    d.List("Image", &C::m_Image, &DefaultFrameList);
    d.Point("Position", &C::m_Position);
}

CFrameOverlayFrameOverlay::CFrameOverlayFrameOverlay() { InitProperties(); }

CFrameOverlayFrameOverlay::~CFrameOverlayFrameOverlay() { FreeProperties(); }

void CFrameOverlayFrameOverlay::GetDescription(CJString& out, const char* suffix)
{
    // An index past the end of the list gives an empty name instead of a lookup.
    const CJString name = m_Image < DefaultFrameList.GetNumItems() ? DefaultFrameList.GetJString(m_Image) : CJString();
    Describe(out, suffix, CJString(GetFileNameFromPathName(name.GetCharPtr())));
}

void CFrameOverlayFrameOverlay::Move(int dx, int dy) { m_Position += CPoint(dx, dy); }

void CFrameOverlayFrameOverlay::Draw(CDrawParams* params)
{
    CFrame* frame = DefaultFrameList.GetObject(m_Image);
    if (!frame)
        return;
    CDrawTargetScope restore(params);
    COpacityProxyFrame opacity;
    COffsetRotateScaleProxyFrame transform;
    // The position is widened before half the size is added, so the sum cannot overflow an int.
    // Halving drops the remainder: position 20 and width 101 give 70.
    const CFPoint center(float(int64_t(m_Position.x) + frame->GetWidth() / 2),
                         float(int64_t(m_Position.y) + frame->GetHeight() / 2));
    PutFadeAndTransformInFront(&opacity, &transform, params, center);
    params->m_pFrame->Blit(frame, ClampCoordinate(m_Position.x), ClampCoordinate(m_Position.y), &BlitTrans);
}

// ======================================================================================
// Position marker
// ======================================================================================

IMPLEMENT_PERSISTENT_CLASS(CFrameOverlayPositionMarker, 0.0f)

void CFrameOverlayPositionMarker::AddProperties()
{
    using C = CFrameOverlayPositionMarker;
    // The defaults for position and size repeat the initialisers in the header and have to be
    // changed together with them.
    auto d = Declare<C>();
    d.String("Title", &C::m_Title).Lines(2);
    d.Point("Position", &C::m_Position).Default(300, 300);
    d.Point("Size", &C::m_Size).Default(10, 10);
    d.String("Tool Tip", &C::m_ToolTipText).Lines(1);
}

CFrameOverlayPositionMarker::CFrameOverlayPositionMarker() { InitProperties(); }

CFrameOverlayPositionMarker::~CFrameOverlayPositionMarker() { FreeProperties(); }

namespace {

// The first ten characters of the marker's English title.
CJString TitleStart(const CLocalizedStringProperty& title) { return title.GetEnglishString().Mid(0, 10); }

}  // namespace

void CFrameOverlayPositionMarker::GetDescription(CJString& out, const char* suffix)
{
    CJString detail(m_ID);
    if (!m_Title.GetEnglishString().IsEmpty()) {
        detail += ": ";
        detail += TitleStart(m_Title);
    }
    Describe(out, suffix, detail);
}

void CFrameOverlayPositionMarker::Move(int dx, int dy) { m_Position += CPoint(dx, dy); }

void CFrameOverlayPositionMarker::Draw(CDrawParams* params)
{
    const int64_t x = m_Position.x, y = m_Position.y, w = m_Size.x, h = m_Size.y;
    const CJString& tip = m_ToolTipText.GetLocalString();
    const CPoint& mouse = params->m_MousePosition;
    // The right and bottom edges are exclusive: x 300 with width 10 covers 300 to 309, and a size
    // of 0 is never hit. A negative mouse.x never hits either, even if the marker reaches left of
    // 0. A miss leaves m_ToolTip alone, while a hit replaces what was there. This runs before the
    // editor check, so it works in both modes.
    if (!tip.IsEmpty() && mouse.x >= 0 && x <= mouse.x && y <= mouse.y && mouse.x < x + w && mouse.y < y + h)
        params->m_ToolTip = SubstituteText(tip, params);

    if (!params->m_bEditorView)
        return;
    CFrameInterface* target = params->m_pFrame;
    target->FillBox(ClampCoordinate(x), ClampCoordinate(y), ClampCoordinate(x + w), ClampCoordinate(y + h),
                    kMarkerGrey);
    // Index 0 counts as no font here, which leaves the grey box without a label.
    if (!params->m_pOptions || params->m_pOptions->m_TextFont == 0)
        return;
    CFont* font = FontList.GetObject(params->m_pOptions->m_TextFont);
    if (!font)
        return;
    CJString label(m_ID);
    // The whole title is compared, not its first ten characters. An ID "Score" with the same title
    // gives just "Score", with the title "Player score box" it gives "Score: Player sco".
    if (m_Title.GetEnglishString().Compare(m_ID) != 0)
        label.AppendStringWithSeparatorIfNeeded(CJString(": "), TitleStart(m_Title));
    // A box this narrow, the default width of 10 included, gets one centred line that may stick
    // out on both sides; with height 10 and a font height of 16 it starts 3 pixels above the box.
    // Wider boxes wrap the label inside their width, which is at least 30 there and so never
    // negative when cast.
    if (w < 30)
        font->Print(target, ClampCoordinate(x + w / 2), ClampCoordinate(y + (h - font->GetHeight()) / 2), label,
                    eJustifyCenter);
    else
        font->PrintWrap(target, ClampCoordinate(x), ClampCoordinate(y), label, unsigned(ClampCoordinate(w)), 2,
                        eJustifyLeft);
}
