// Sequence, letter, cross-fade, array-index, thermometer, box and offset items of layouts.
#include "layout/FrameOverlayImageOverlays.h"

#include <algorithm>
#include <cmath>

#include "blit/BlitTrans.h"
#include "image/BlitX.h"
#include "image/ClippedProxyFrame.h"
#include "image/ColorProperty.h"
#include "image/FrameList.h"
#include "image/OffsetProxyFrame.h"
#include "image/OpacityProxyFrame.h"
#include "image/SequenceList.h"
#include "image/TransformedFrameCache.h"
#include "object/PropertyDeclaration.h"
#include "runtime/FileTools.h"
#include "runtime/Formulas.h"
#include "runtime/Hal.h"
#include "runtime/LevelEditorState.h"
#include "text/Font.h"

namespace {

// The file-name part of a list item's name ("" past the end of the list).
CJString ListItemFileName(CVirtualArray& list, unsigned int index)
{
    if (index >= list.GetNumItems())
        return CJString();
    // The local copy keeps the characters alive while the file-name part is taken through a
    // pointer into them.
    const CJString name = list.GetJString(index);
    return CJString(GetFileNameFromPathName(name.GetCharPtr()));
}

}  // namespace

// ======================================================================================
// Sequence
// ======================================================================================

IMPLEMENT_PERSISTENT_CLASS(CFrameOverlaySequenceOverlay, 0.0f)

void CFrameOverlaySequenceOverlay::AddProperties()
{
    using C = CFrameOverlaySequenceOverlay;
    auto d = Declare<C>();
    d.List("Sequence", &C::m_Sequence, &DefaultSequenceList);
    d.Point("Position", &C::m_Position);
    d.Float("Scale", &C::m_Scale).Units("X").Default(1.0f).Range(-10.0f, 10.0f).Step(0.02f);
    d.Float("Rotate", &C::m_Rotate).Units("Deg");
    d.Float("Speed Multiplier", &C::m_SpeedMultiplier).Default(1.0f);
    d.String("Tool Tip", &C::m_ToolTip);
}

// The item classes here all pair InitProperties in the constructor with FreeProperties in the
// destructor, so a new one needs both calls.
CFrameOverlaySequenceOverlay::CFrameOverlaySequenceOverlay() { InitProperties(); }

CFrameOverlaySequenceOverlay::~CFrameOverlaySequenceOverlay() { FreeProperties(); }

void CFrameOverlaySequenceOverlay::GetDescription(CJString& out, const char* suffix)
{
    Describe(out, suffix, ListItemFileName(DefaultSequenceList, m_Sequence));
}

void CFrameOverlaySequenceOverlay::Move(int dx, int dy) { m_Position += CPoint(dx, dy); }

void CFrameOverlaySequenceOverlay::Draw(CDrawParams* params)
{
    // An index without a sequence, or a sequence without a current frame, draws nothing and leaves
    // the tool tip alone.
    CSequence* sequence = DefaultSequenceList.GetObject(m_Sequence);
    CFrame* frame = sequence ? sequence->GetpFrameAmbientAnimation(m_SpeedMultiplier) : nullptr;
    if (!frame)
        return;
    // Follows the picture that really reaches the target, so that the tool tip below is tested
    // against the scaled and turned shape and not the original frame. It becomes null when the
    // cache has no picture, which also skips the tool tip.
    const CFrameInterface* drawn = frame;
    const int32_t x = ClampCoordinate(m_Position.x), y = ClampCoordinate(m_Position.y);
    {
        // The scope is declared before the proxies and gives params its own target back at the end
        // of the block. Without it params would go on pointing at proxies that live only on this
        // stack.
        CDrawTargetScope restore(params);
        COpacityProxyFrame opacity;
        COffsetRotateScaleProxyFrame transform;
        PutFadeAndTransformInFront(&opacity, &transform, params, CFPoint(float(m_Position.x), float(m_Position.y)));
        // Binary files are not held to the editor's range: the scale is kept within it here.
        const float scale = m_Scale != m_Scale ? 1.0f : std::clamp(m_Scale, -10.0f, 10.0f);
        const float rotate = LimitRotation(m_Rotate);
        // Close to scale 1 and no rotation the frame is drawn directly, without the cache: 1.005
        // still counts as unscaled, while one editor step to 1.02 does not. The test reads the
        // unlimited m_Rotate, so 360 degrees takes the transformed path.
        if (scale >= 0.99f && scale <= 1.01f && m_Rotate >= -0.01f && m_Rotate <= 0.01f) {
            params->m_pFrame->Blit(frame, x, y, sequence->GetBlitType());
        } else {
            // The position is left at 0, 0 because the Blit below places the finished picture.
            // Moving the item therefore does not change the parameters handed to the cache.
            CBlitXParams transformed(frame, 0.0f, 0.0f, rotate, scale, scale, CFrameInterface::WHITE, 0);
            drawn = CTransformedFrameCache::GetTransformedFrame(frame, &transformed);
            if (drawn)
                params->m_pFrame->Blit(drawn, x, y, sequence->GetBlitType());
        }
    }
    const CJString& tip = m_ToolTip.GetLocalString();
    // A negative mouse x turns the tool tip test off.
    if (drawn && !tip.IsEmpty() && params->m_MousePosition.x >= 0) {
        CColor pixel;
        // The mouse is made relative to the item's position: a mouse at 110, 60 over an item at
        // 100, 50 reads pixel 10, 10. Alpha 5 and below counts as a miss, so faint edges show no
        // tip. A later item that also hits replaces the text.
        if (drawn->PPoint(params->m_MousePosition.x - x, params->m_MousePosition.y - y, &pixel) && pixel.GetAlpha() > 5)
            params->m_ToolTip = SubstituteText(tip, params);
    }
}

// ======================================================================================
// Letters made of images
// ======================================================================================

IMPLEMENT_PERSISTENT_CLASS(CFrameOverlayTextMadeOfImagesOverlay, 0.0f)

void CFrameOverlayTextMadeOfImagesOverlay::AddProperties()
{
    using C = CFrameOverlayTextMadeOfImagesOverlay;
    auto d = Declare<C>();
    d.String("Text String", &C::m_TextString).Default("* Some cool message to put in the slideshow!");
    d.List("Picture Of An A", &C::m_PictureOfAnA, &DefaultFrameList);
    d.Int("Space Between Letters", &C::m_SpaceBetweenLetters).Units("Pixels").Default(2);
    d.Point("Text Bounds Left", &C::m_TextBoundsLeft);
    d.Uint("Text Bounds Width", &C::m_TextBoundsWidth).Default(350);
    d.List("Justification", &C::m_Justification, &JustificationList).Default("Justify Left");
}

CFrameOverlayTextMadeOfImagesOverlay::CFrameOverlayTextMadeOfImagesOverlay() { InitProperties(); }

CFrameOverlayTextMadeOfImagesOverlay::~CFrameOverlayTextMadeOfImagesOverlay() { FreeProperties(); }

void CFrameOverlayTextMadeOfImagesOverlay::GetDescription(CJString& out, const char* suffix)
{
    // The English text is used here, while Draw shows the local one, so the description does not
    // change with the language.
    Describe(out, suffix, m_TextString.GetEnglishString());
}

void CFrameOverlayTextMadeOfImagesOverlay::Move(int dx, int dy) { m_TextBoundsLeft += CPoint(dx, dy); }

void CFrameOverlayTextMadeOfImagesOverlay::FitLetters(int64_t count, int64_t letterWidth, int64_t boxWidth,
                                                      int64_t* gap, int64_t* total)
{
    *total = count * letterWidth + *gap * (count - 1);
    // Each one-pixel step of the gap takes count - 1 pixels off the total, until the letters
    // fit or their advance reaches 0 (worked out at once rather than step by step).
    if (*total <= boxWidth || *gap + letterWidth <= 0)
        return;
    // The number of one-pixel steps until the advance (letter width plus gap) is 0. It is the
    // upper bound, since any further step would make the letters run backwards.
    const int64_t stepsLeft = *gap + letterWidth;
    // With one letter the gap does not count towards the total, and the division below would be by
    // zero, so all steps are taken and the total stays the same. Otherwise the excess is divided
    // by count - 1, rounding up. Ten letters of 40 with a gap of 2 in a box of 350 make 418, which
    // is 68 too many: (68 + 8) / 9 = 8 steps, giving a gap of -6 and a total of 346.
    int64_t steps = stepsLeft;
    if (count > 1)
        steps = std::min(stepsLeft, (*total - boxWidth + (count - 2)) / (count - 1));
    *gap -= steps;
    *total -= steps * (count - 1);
}

void CFrameOverlayTextMadeOfImagesOverlay::Draw(CDrawParams* params)
{
    CFrame* letterA = DefaultFrameList.GetObject(m_PictureOfAnA);
    if (!letterA)
        return;
    // Widths and horizontal positions stay in 64 bits, so that a long text or an extreme position
    // cannot overflow the sums below.
    const int64_t w = letterA->GetWidth();
    const int32_t h = int32_t(letterA->GetHeight());
    const int64_t left = m_TextBoundsLeft.x;
    const int32_t top = ClampCoordinate(m_TextBoundsLeft.y);
    const int64_t boxWidth = m_TextBoundsWidth;
    CFrameInterface* target = params->m_pFrame;
    // The editor shows the ends of the text box as two white lines, each as tall as the picture of
    // the A.
    if (params->m_bEditorView) {
        target->Line(ClampCoordinate(left), top, ClampCoordinate(left), top + h, CFrameInterface::WHITE);
        target->Line(ClampCoordinate(left + boxWidth), top, ClampCoordinate(left + boxWidth), top + h,
                     CFrameInterface::WHITE);
    }

    // Substitution comes before measuring, because the fit must count the characters of the
    // finished text and not those of its tokens.
    const CJString text = SubstituteText(m_TextString.GetLocalString(), params);
    const int64_t n = text.GetLen();
    int64_t gap = m_SpaceBetweenLetters;
    int64_t total = 0;
    FitLetters(n, w, boxWidth, &gap, &total);

    int64_t x = left;
    // A total of 346 in a box of 350 starts 2 pixels in when centred and 4 when right-justified.
    // If even the shrunk line is wider than the box the difference is negative, and the line
    // starts left of the box. Any other justification value keeps the left end.
    if (m_Justification == eJustifyCenter)
        x += (boxWidth - total) / 2;
    else if (m_Justification == eJustifyRight)
        x += boxWidth - total;
    for (int64_t i = 0; i < n; ++i, x += w + gap) {
        unsigned int c = text.GetCharacter(uint32_t(i));
        // Small letters are folded to capitals, since the pictures cover A to Z only.
        if (c >= 'a' && c <= 'z')
            c -= 'a' - 'A';
        // Blanks, digits and signs draw nothing, but the loop header still advances x, so each of
        // them leaves an empty cell.
        if (c < 'A' || c > 'Z')
            continue;
        // Letters beyond the limit are left out rather than clamped, because clamping would pile
        // them up on one another at the limit. The test also makes the narrowing to 32 bits
        // lossless.
        if (x > -kCoordinateLimit && x < kCoordinateLimit)
            if (CFrame* letter = DefaultFrameList.GetObject(m_PictureOfAnA + (c - 'A')))
                target->Blit(letter, int32_t(x), top, &BlitTrans);
        // The Q's image carries the letter after it ("QU").
        if (c == 'Q')
            ++i;
    }
}

// ======================================================================================
// Cross-fades through arrays of sequences or frames
// ======================================================================================

namespace {

// The cross-fade both array kinds draw: the value's whole part picks the picture drawn whole,
// its fraction the alpha of the next one over it. drawWhole(i) draws picture i at the
// position; frameOf(i) answers its current frame for the blend.
template <class TDrawWhole, class TFrameOf>
void DrawCrossFade(CFrameOverlay::CDrawParams* params, const CJString& valueText, const CPoint& position,
                   unsigned int count, TDrawWhole drawWhole, TFrameOf frameOf)
{
    // The value comes from text on each draw, so the cross-fade follows whatever the substitutions
    // give at that moment.
    double value = SubstituteText(valueText, params).Atof();
    // Written as a negated comparison so that NaN ends up as 0 along with the negative values.
    if (!(value > 0.0))
        value = 0.0;
    CDrawTargetScope restore(params);
    COffsetRotateScaleProxyFrame transform;
    // The transform is put in front of the target only when there is one to apply, and not while
    // the level editor is active.
    if (!IsLevelEditorActive() && !params->IsIdentity())
        PutTransformProxyInFront(&transform, params, CFPoint(float(position.x), float(position.y)), true);

    const double whole = std::floor(value);
    // Converting a double that is too large for unsigned is undefined in C++, so such values are
    // pinned to the largest index first. An infinite value would also make the fraction NaN, which
    // passes both limits below, but the pinned k is never less than count and the blend is
    // skipped.
    const unsigned int k = whole >= 4294967295.0 ? 0xFFFFFFFFu : unsigned(whole);
    float fraction = float(value - whole);
    if (fraction < 0.0f)
        fraction = 0.0f;
    if (fraction > 1.0f)
        fraction = 1.0f;
    // Values count pictures from 1 while the array counts from 0, hence k - 1. With three
    // pictures, 2.4 draws index 1 whole and index 2 over it with alpha 102. From 3 upwards index 2
    // stands alone, because the minimum holds it at the last entry. Below 1 nothing is drawn
    // whole, so the first picture fades in over the bare target.
    if (k > 0 && count > 0)
        drawWhole(params->m_pFrame, std::min(k - 1, count - 1));
    // The k < count test keeps frameOf inside the array and also covers an empty one.
    if (k < count && fraction > 0.0f)
        if (const CFrameInterface* frame = frameOf(k)) {
            // The tint is white so that only its alpha has an effect on the picture.
            const CColor tint(255, 255, 255, unsigned(RoundToPixel(fraction * 255.0f)));
            const CBlitXParams blend(frame, float(position.x), float(position.y), 0.0f, 1.0f, 1.0f, tint, 0);
            params->m_pFrame->Render(blend);
        }
}

}  // namespace

IMPLEMENT_PERSISTENT_CLASS(CArrayOfImagesFrameOverlayOverlay, 0.0f)

void CArrayOfImagesFrameOverlayOverlay::AddProperties()
{
    using C = CArrayOfImagesFrameOverlayOverlay;
    auto d = Declare<C>();
    d.String("Array Index", &C::m_ArrayIndex).Default("%s[Something]");
    // Draw indexes the array by the count alone, so the pointer and the count must change
    // together.
    d.PropertyArray("Sequences Array", &C::m_NumSequenceIndexes, &C::m_SequenceIndexArray,
                    CListElement("Sequence", &DefaultSequenceList))
        .Capacity(&C::m_SequenceIndexCapacity);
    d.Point("Position", &C::m_Position);
}

CArrayOfImagesFrameOverlayOverlay::CArrayOfImagesFrameOverlayOverlay() { InitProperties(); }

CArrayOfImagesFrameOverlayOverlay::~CArrayOfImagesFrameOverlayOverlay() { FreeProperties(); }

void CArrayOfImagesFrameOverlayOverlay::Move(int dx, int dy) { m_Position += CPoint(dx, dy); }

void CArrayOfImagesFrameOverlayOverlay::Draw(CDrawParams* params)
{
    // The position is clamped once and shared by the whole picture and the blended one, so both
    // land on the same spot.
    const CPoint position(ClampCoordinate(m_Position.x), ClampCoordinate(m_Position.y));
    const unsigned int* indexes = m_SequenceIndexArray;
    // The first callback draws to the target it is given and not to one remembered from before the
    // call, because DrawCrossFade may have put a transform in front. Both callbacks use speed 1,
    // which keeps the two ways of showing a sequence at the same pace. An index without a sequence
    // draws nothing in either.
    DrawCrossFade(
        params, m_ArrayIndex, position, m_NumSequenceIndexes,
        [&](CFrameInterface* target, unsigned int i) {
            if (CSequence* sequence = DefaultSequenceList.GetObject(indexes[i]))
                sequence->DrawAmbientAnimation(target, position.x, position.y, 1.0f);
        },
        [&](unsigned int i) -> const CFrameInterface* {
            CSequence* sequence = DefaultSequenceList.GetObject(indexes[i]);
            return sequence ? sequence->GetpFrameAmbientAnimation(1.0f) : nullptr;
        });
}

IMPLEMENT_PERSISTENT_CLASS(CArrayOfFramesFrameOverlayOverlay, 1.0f)

void CArrayOfFramesFrameOverlayOverlay::AddProperties()
{
    using C = CArrayOfFramesFrameOverlayOverlay;
    auto d = Declare<C>();
    d.String("Array Index", &C::m_ArrayIndex).Default("%s[Something]");
    d.PropertyArray("Frames Array", &C::m_NumFrameIndexes, &C::m_FrameIndexArray,
                    CListElement("Frame", &DefaultFrameList))
        .Capacity(&C::m_FrameIndexCapacity);
    d.Point("Position", &C::m_Position);
}

CArrayOfFramesFrameOverlayOverlay::CArrayOfFramesFrameOverlayOverlay() { InitProperties(); }

CArrayOfFramesFrameOverlayOverlay::~CArrayOfFramesFrameOverlayOverlay() { FreeProperties(); }

void CArrayOfFramesFrameOverlayOverlay::Move(int dx, int dy) { m_Position += CPoint(dx, dy); }

void CArrayOfFramesFrameOverlayOverlay::Draw(CDrawParams* params)
{
    const CPoint position(ClampCoordinate(m_Position.x), ClampCoordinate(m_Position.y));
    const unsigned int* indexes = m_FrameIndexArray;
    // Works as in the sequence version, with still frames: the whole picture goes through Blit,
    // and a missing frame comes back as null, which skips the blend.
    DrawCrossFade(
        params, m_ArrayIndex, position, m_NumFrameIndexes,
        [&](CFrameInterface* target, unsigned int i) {
            if (CFrame* frame = DefaultFrameList.GetObject(indexes[i]))
                target->Blit(frame, position.x, position.y, &BlitTrans);
        },
        [&](unsigned int i) -> const CFrameInterface* { return DefaultFrameList.GetObject(indexes[i]); });
}

// ======================================================================================
// Child chosen by an index
// ======================================================================================

IMPLEMENT_PERSISTENT_CLASS(CArrayIndexFrameOverlay, 1.0f)

void CArrayIndexFrameOverlay::AddProperties()
{
    using C = CArrayIndexFrameOverlay;
    auto d = Declare<C>();
    d.String("String To Use As Index", &C::m_StringToUseAsIndex).Default("%s[Number]");
    d.PropertyArray("Overlay Array List", &C::m_NumOverlays, &C::m_pOverlayArray,
                    CPObjectElement<CFrameOverlay>("Overlay Array"))
        .Capacity(&C::m_OverlayCapacity);
}

CArrayIndexFrameOverlay::CArrayIndexFrameOverlay() { InitProperties(); }

CArrayIndexFrameOverlay::~CArrayIndexFrameOverlay() { FreeProperties(); }

CFrameOverlay* CArrayIndexFrameOverlay::GetChosenOverlay(CTextSubstitutionList* substitutions) const
{
    // A negative index becomes a large unsigned one: past the end.
    const unsigned int index = unsigned(SubstituteText(m_StringToUseAsIndex, substitutions).Atol());
    // A null entry inside the array looks the same to callers as an index past the end, so one
    // pointer test covers both.
    return index < m_NumOverlays ? m_pOverlayArray[index] : nullptr;
}

void CArrayIndexFrameOverlay::Draw(CDrawParams* params)
{
    // The child receives the same params, and with them the target, fade and substitutions this
    // item was given.
    if (CFrameOverlay* chosen = GetChosenOverlay(params->m_pSubstitutions))
        chosen->Draw(params);
}

void CArrayIndexFrameOverlay::Move(int dx, int dy)
{
    // All children move, not just the chosen one, so that they keep their places relative to each
    // other whichever index is drawn next.
    for (unsigned int i = 0; i < m_NumOverlays; ++i)
        if (m_pOverlayArray[i])
            m_pOverlayArray[i]->Move(dx, dy);
}

CFrameOverlay* CArrayIndexFrameOverlay::FindChildOverlay(const char* name, CTextSubstitutionList* substitutions,
                                                         CPoint* offset)
{
    // Only the child that the index chooses now is searched, so the same name can lead to
    // different items as the substitutions change. The offset is handed on and not altered here.
    if (CFrameOverlay* chosen = GetChosenOverlay(substitutions))
        if (CFrameOverlay* found = chosen->FindChildOverlay(name, substitutions, offset))
            return found;
    return HasID(name) ? this : nullptr;
}

// ======================================================================================
// Thermometer
// ======================================================================================

IMPLEMENT_PERSISTENT_CLASS(CThermometerFrameOverlay, 1.0f)

void CThermometerFrameOverlay::AddProperties()
{
    using C = CThermometerFrameOverlay;
    auto d = Declare<C>();
    d.String("Value", &C::m_Value).Default("%s[Value]");
    d.String("Range", &C::m_Range).Default("%s[MaxValue]");
    d.List("Background Sequence", &C::m_BackgroundSequence, &DefaultSequenceList);
    d.List("Fill Sequence", &C::m_FillSequence, &DefaultSequenceList);
    d.Point("Positon", &C::m_Position);
    d.String("Tool Tip", &C::m_ToolTip);
    d.Bool("Vertical", &C::m_bVertical);
}

CThermometerFrameOverlay::CThermometerFrameOverlay() { InitProperties(); }

CThermometerFrameOverlay::~CThermometerFrameOverlay() { FreeProperties(); }

void CThermometerFrameOverlay::Move(int dx, int dy) { m_Position += CPoint(dx, dy); }

void CThermometerFrameOverlay::Draw(CDrawParams* params)
{
    // Without a fill sequence the whole gauge is left out, its background included.
    CSequence* fill = DefaultSequenceList.GetObject(m_FillSequence);
    if (!fill)
        return;
    CRect shown;
    // The rectangle is relative to the sequence's own origin; the position is added only after the
    // unfilled part has been cut off.
    fill->GetBoundingRect(&shown);

    const float value = ReadValueNumber(SubstituteText(m_Value, params));
    const float range = ReadValueNumber(SubstituteText(m_Range, params));
    // The fraction stays 0 when the range is zero, negative or NaN, so there is no division by
    // such a range.
    float fraction = 0.0f;
    if (range > 0.0f)
        fraction = value / range;
    if (!(fraction > 0.0f))  // NaN too
        fraction = 0.0f;
    if (fraction > 1.0f)
        fraction = 1.0f;
    // In editor view the gauge sweeps from empty to full once a second.
    if (params->m_bEditorView)
        fraction = float(GetSystemTickCount() % 1000u) / 1000.0f;

    const int32_t x = ClampCoordinate(m_Position.x), y = ClampCoordinate(m_Position.y);
    // The background goes to the unclipped target, and before the fill, so that the fill covers
    // it.
    if (m_BackgroundSequence != 0)
        if (CSequence* background = DefaultSequenceList.GetObject(m_BackgroundSequence))
            background->DrawAmbientAnimation(params->m_pFrame, x, y, 1.0f);

    // A vertical gauge lowers the top edge and a horizontal one pulls in the right edge. At a
    // fraction of 0.25, a height from -100 to 100 moves the top by 150 to 50, leaving the lowest
    // 50 rows. A width from -50 to 50 ends at -25.
    if (m_bVertical)
        shown.top += RoundToPixel(float(shown.bottom - shown.top) * (1.0f - fraction));
    else
        shown.right = shown.left + RoundToPixel(float(shown.right - shown.left) * fraction);
    // The sums are made in 64 bits and then clamped, so a position near the limit cannot wrap the
    // rectangle round.
    shown = CRect(ClampCoordinate(int64_t(shown.left) + x), ClampCoordinate(int64_t(shown.top) + y),
                  ClampCoordinate(int64_t(shown.right) + x), ClampCoordinate(int64_t(shown.bottom) + y));
    // The fill is drawn at full size through a clipping proxy, so its picture is uncovered and not
    // stretched as the value grows. The rectangle must be set before the fill is drawn.
    CClippedProxyFrame clipped(params->m_pFrame);
    clipped.SetClippingRect(&shown);
    fill->DrawAmbientAnimation(&clipped, x, y, 1.0f);
}

// ======================================================================================
// Box
// ======================================================================================

IMPLEMENT_PERSISTENT_CLASS(CBoxFrameOverlay, 1.0f)

void CBoxFrameOverlay::AddProperties()
{
    using C = CBoxFrameOverlay;
    auto d = Declare<C>();
    d.Point("Positon", &C::m_Position).Default(100, 100);
    d.Point("Size", &C::m_Size).Default(100, 100);
    d.Add<CColorRow>("Fill Color", &C::m_FillColor).Default(0, 0, 0, 255).IncludeAlpha();
    d.Add<CColorRow>("Outline Color", &C::m_OutlineColor).Default(255, 255, 255, 255).IncludeAlpha();
    d.Int("Outline Width", &C::m_OutlineWidth).Units("pixels").Default(1);
}

CBoxFrameOverlay::CBoxFrameOverlay() { InitProperties(); }

CBoxFrameOverlay::~CBoxFrameOverlay() { FreeProperties(); }

void CBoxFrameOverlay::Move(int dx, int dy) { m_Position += CPoint(dx, dy); }

void CBoxFrameOverlay::Draw(CDrawParams* params)
{
    CFrameInterface* target = params->m_pFrame;
    // Worked in 64 bits: a position and a size may be anything a file holds.
    int64_t left = m_Position.x, top = m_Position.y;
    int64_t right = left + m_Size.x, bottom = top + m_Size.y;
    CRect clip;
    target->GetClippingRect(&clip);
    // Each ring shrinks the box by a pixel on every side; the rings end when nothing is left
    // inside (an odd width or height would otherwise turn the box inside out and go on
    // drawing lines outside it). Rings whose four edges all lie outside the target cannot
    // show and are passed over at once, and once the box misses the target nothing more can.
    int64_t rings = m_OutlineWidth > 0 ? m_OutlineWidth : 0;
    // The smallest of the four distances by which the edges lie outside the target. It is positive
    // only when all four do, and then gives the number of rings that cannot show. In a target of
    // 800 by 600, a box from -50, -20 to 900, 700 gives the distances 50, 20, 100 and 100, so 20
    // rings are hidden.
    const int64_t hidden = std::min(std::min(int64_t(clip.left) - left, int64_t(clip.top) - top),
                                    std::min(right - int64_t(clip.right), bottom - int64_t(clip.bottom)));
    if (hidden > 0) {
        // No more rings are skipped than the outline has, so that the fill still begins just
        // inside the outline. This also spares the loop below from stepping through a huge outline
        // width one hidden ring at a time.
        const int64_t skipped = std::min(hidden, rings);
        left += skipped;
        top += skipped;
        right -= skipped;
        bottom -= skipped;
        rings -= skipped;
    }
    // These helpers capture the edges by reference, so each call sees the box as the rings have
    // shrunk it so far. A size of zero or less is empty from the start, and nothing is drawn.
    auto empty = [&] { return left >= right || top >= bottom; };
    // Right and bottom are exclusive, so a box that merely touches the clipping rectangle counts
    // as missing it.
    auto misses = [&] { return right <= clip.left || left >= clip.right || bottom <= clip.top || top >= clip.bottom; };
    auto visible = [&] {
        return CRect(ClampCoordinate(left), ClampCoordinate(top), ClampCoordinate(right), ClampCoordinate(bottom));
    };
    // A box 3 pixels wide gets the rings 0 to 3 and 1 to 2; the next step gives 2 to 1, which is
    // empty and ends the loop however many rings remain.
    for (; rings > 0 && !empty() && !misses(); --rings) {
        // An invisible outline still shrinks the box, so the fill keeps the same place whatever
        // the outline's alpha.
        if (m_OutlineColor.GetAlpha() != 0) {
            const CRect ring = visible();
            target->Box(&ring, m_OutlineColor);
        }
        ++left;
        ++top;
        --right;
        --bottom;
    }
    // The fill takes what the rings left over: a box from 100 to 200 with an outline of 1 is
    // filled from 101 to 199.
    if (m_FillColor.GetAlpha() != 0 && !empty() && !misses()) {
        const CRect inside = visible();
        target->FillBox(&inside, m_FillColor);
    }
}

// ======================================================================================
// Child moved by a fraction of an offset
// ======================================================================================

IMPLEMENT_PERSISTENT_CLASS(COffsetScaledAmountFrameOverlay, 1.0f)

void COffsetScaledAmountFrameOverlay::AddProperties()
{
    using C = COffsetScaledAmountFrameOverlay;
    auto d = Declare<C>();
    d.String("Value", &C::m_Value).Default("%s[Value]");
    d.String("Range", &C::m_Range).Default("%s[Range]");
    // Stored as fractions, shown and edited as percentages.
    d.Float("Min", &C::m_Min).Units("%").Range(0.0f, 1.0f).DisplayFormula(&WholesToPercentageFormula);
    d.Float("Max", &C::m_Max).Units("%").Default(1.0f).Range(0.0f, 1.0f).DisplayFormula(&WholesToPercentageFormula);
    d.FPoint("Offset", &C::m_Offset);
    d.PObject("Overlayo Offset", &C::m_pOverlay);
}

COffsetScaledAmountFrameOverlay::COffsetScaledAmountFrameOverlay() { InitProperties(); }

COffsetScaledAmountFrameOverlay::~COffsetScaledAmountFrameOverlay() { FreeProperties(); }

void COffsetScaledAmountFrameOverlay::Move(int dx, int dy)
{
    // This item has no position of its own, so a move goes to the child; the offset is a
    // displacement and stays as it is.
    if (m_pOverlay)
        m_pOverlay->Move(dx, dy);
}

float COffsetScaledAmountFrameOverlay::GetFraction(CTextSubstitutionList* substitutions) const
{
    const float value = ReadValueNumber(SubstituteText(m_Value, substitutions));
    const float range = ReadValueNumber(SubstituteText(m_Range, substitutions));
    // A range of zero or less counts as a fraction of 0, which the lower limit may still raise.
    const float fraction = range > 0.0f ? value / range : 0.0f;
    // Taking the smaller of the two limits keeps the result defined when they are swapped: it is
    // then always m_Max.
    const float low = std::min(m_Min, m_Max);
    // 30 of 40 gives 0.75, which limits of 0 and 0.5 cut to 0.5. A NaN quotient fails the
    // comparison and comes out as m_Max, which depends on the order of the arguments to std::min.
    return fraction < low ? low : std::min(m_Max, fraction);
}

void COffsetScaledAmountFrameOverlay::Draw(CDrawParams* params)
{
    if (!m_pOverlay)
        return;
    const float fraction = GetFraction(params->m_pSubstitutions);
    // The scope puts the old target back after the child has drawn, since the proxy exists only
    // within this call.
    CDrawTargetScope restore(params);
    // The proxy takes the displacement negated and in whole pixels: an offset of 40, 0 at a
    // fraction of 0.5 passes -20, 0. Only the target is shifted and the child's stored position is
    // untouched, so repeated draws do not add up.
    COffsetProxyFrame moved(params->m_pFrame, RoundToPixel(-m_Offset.x * fraction),
                            RoundToPixel(-m_Offset.y * fraction));
    params->m_pFrame = &moved;
    m_pOverlay->Draw(params);
}
