// Timelines of layout items: their milestones, channel values, cache image and motion blur.
#include "layout/FrameOverlayTimeline.h"

#include <cmath>

#include "blit/BlitNormal.h"
#include "image/Frame.h"
#include "image/RespectDestAlphaProxyFrame.h"
#include "object/PropertyDeclaration.h"

// ======================================================================================
// Milestones
// ======================================================================================

IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CFrameOverlayMilestoneABC, 1.0f)

void CFrameOverlayMilestoneABC::AddProperties()
{
    using C = CFrameOverlayMilestoneABC;
    auto d = Declare<C>();
    // The time is counted from the end of the previous milestone of the same channel, so changing
    // one milestone shifts all that follow it in its list.
    d.Float("Time To Transition", &C::m_TimeToTransition).Default(1.0f);
    d.List("Interpolation Type", &C::m_InterpolationType, &InterpolationTypeTable).Default("Linear");
}

// Each class of the milestone family calls InitProperties in its own constructor and
// FreeProperties in its own destructor; a new milestone type needs the same pair.
CFrameOverlayMilestoneABC::CFrameOverlayMilestoneABC() { InitProperties(); }

CFrameOverlayMilestoneABC::~CFrameOverlayMilestoneABC() { FreeProperties(); }

// ChannelValue passes a fraction below 1, the time spent in the milestone over its duration. At
// 0.25 type 1 gives 0.5, ahead of linear, and type 2 gives 0.0625, behind it. All three curves
// meet at 0 and 1, so a channel joins its neighbouring milestones without a jump.
float CFrameOverlayMilestoneABC::Ease(float fraction) const
{
    switch (m_InterpolationType) {
    case 1: return std::sqrt(fraction);
    case 2: return fraction * fraction;
    default: return fraction;
    }
}

IMPLEMENT_PERSISTENT_CLASS(CFrameOverlayOffsetMilestone, 1.0f)

void CFrameOverlayOffsetMilestone::AddProperties()
{
    Declare<CFrameOverlayOffsetMilestone>().FPoint("Offset", &CFrameOverlayOffsetMilestone::m_TargetOffset);
}

CFrameOverlayOffsetMilestone::CFrameOverlayOffsetMilestone() { InitProperties(); }

CFrameOverlayOffsetMilestone::~CFrameOverlayOffsetMilestone() { FreeProperties(); }

IMPLEMENT_PERSISTENT_CLASS(CFrameOverlayScaleMilestone, 1.0f)

void CFrameOverlayScaleMilestone::AddProperties()
{
    Declare<CFrameOverlayScaleMilestone>()
        .Float("Scale", &CFrameOverlayScaleMilestone::m_TargetScale)
        .Default(1.0f)
        .Range(0.0f, 9.0f)
        .Step(0.1f);
}

CFrameOverlayScaleMilestone::CFrameOverlayScaleMilestone() { InitProperties(); }

CFrameOverlayScaleMilestone::~CFrameOverlayScaleMilestone() { FreeProperties(); }

IMPLEMENT_PERSISTENT_CLASS(CFrameOverlayOpacityMilestone, 1.0f)

void CFrameOverlayOpacityMilestone::AddProperties()
{
    Declare<CFrameOverlayOpacityMilestone>()
        .Float("Opacity", &CFrameOverlayOpacityMilestone::m_TargetOpacity)
        .Default(1.0f)
        .Range(0.0f, 1.0f)
        .Step(0.1f);
}

CFrameOverlayOpacityMilestone::CFrameOverlayOpacityMilestone() { InitProperties(); }

CFrameOverlayOpacityMilestone::~CFrameOverlayOpacityMilestone() { FreeProperties(); }

IMPLEMENT_PERSISTENT_CLASS(CFrameOverlayRotationMilestone, 1.0f)

void CFrameOverlayRotationMilestone::AddProperties()
{
    // No range is set, so an angle may exceed a full turn: going from 0 to 720 degrees spins the
    // group twice, because the raw angles are interpolated before GetRotationDegrees wraps the
    // result.
    Declare<CFrameOverlayRotationMilestone>()
        .Float("Rotation", &CFrameOverlayRotationMilestone::m_TargetRotation)
        .Units("degrees");
}

CFrameOverlayRotationMilestone::CFrameOverlayRotationMilestone() { InitProperties(); }

CFrameOverlayRotationMilestone::~CFrameOverlayRotationMilestone() { FreeProperties(); }

// ======================================================================================
// Timeline
// ======================================================================================

IMPLEMENT_PERSISTENT_CLASS(CFrameOverlayTimeline, 1.0f)

void CFrameOverlayTimeline::AddProperties()
{
    using C = CFrameOverlayTimeline;
    auto d = Declare<C>();
    d.FPoint("Initial Offset", &C::m_InitialOffset);
    // Count, list and capacity belong together, and the same pattern repeats for the other
    // channels. A channel added here also needs a getter, a place in GetTotalAnimationTime and a
    // step in GetModifiedDrawParams.
    d.PropertyArray("Offset Milestones", &C::m_NumOffsetMilestones, &C::m_OffsetMilestoneList,
                    CPObjectElement<CFrameOverlayOffsetMilestone>("Offset Milestone")
                        .DefaultClass(CFrameOverlayOffsetMilestone::SGetClassInfo()))
        .Capacity(&C::m_OffsetMilestoneCapacity);
    d.Float("Initial Scale X", &C::m_InitialScaleX).Default(1.0f).Range(0.0f, 9.0f).Step(0.1f);
    d.PropertyArray("ScaleX Milestones", &C::m_NumScaleXMilestones, &C::m_ScaleXMilestoneList,
                    CPObjectElement<CFrameOverlayScaleMilestone>("ScaleX Milestone")
                        .DefaultClass(CFrameOverlayScaleMilestone::SGetClassInfo()))
        .Capacity(&C::m_ScaleXMilestoneCapacity);
    d.Float("Initial Scale Y", &C::m_InitialScaleY).Default(1.0f).Range(0.0f, 9.0f).Step(0.1f);
    d.PropertyArray("ScaleY Milestones", &C::m_NumScaleYMilestones, &C::m_ScaleYMilestoneList,
                    CPObjectElement<CFrameOverlayScaleMilestone>("ScaleY Milestone")
                        .DefaultClass(CFrameOverlayScaleMilestone::SGetClassInfo()))
        .Capacity(&C::m_ScaleYMilestoneCapacity);
    d.Float("Initial Opacity", &C::m_InitialOpacity).Default(1.0f).Range(0.0f, 1.0f).Step(0.1f);
    d.PropertyArray("Opacity Milestones", &C::m_NumOpacityMilestones, &C::m_OpacityMilestoneList,
                    CPObjectElement<CFrameOverlayOpacityMilestone>("Opacity Milestone")
                        .DefaultClass(CFrameOverlayOpacityMilestone::SGetClassInfo()))
        .Capacity(&C::m_OpacityMilestoneCapacity);
    d.Float("Initial Rotation", &C::m_InitialRotation).Units("degrees");
    d.PropertyArray("Rotation Milestone List", &C::m_NumRotationMilestones, &C::m_RotationMilestoneList,
                    CPObjectElement<CFrameOverlayRotationMilestone>("Rotation Milestone")
                        .DefaultClass(CFrameOverlayRotationMilestone::SGetClassInfo()))
        .Capacity(&C::m_RotationMilestoneCapacity);
    // Unlike the milestone lists this one names no default class, and its elements are plain
    // CFrameOverlay pointers, so different kinds of item, nested timelines included, can stand
    // side by side.
    d.PropertyArray("Overlays/Overlay List", &C::m_NumOverlays, &C::m_ListOfOverlays,
                    CPObjectElement<CFrameOverlay>("Overlay"))
        .Capacity(&C::m_OverlayCapacity);
    d.Bool("Options/Should Cache Frame", &C::m_bShouldCacheFrame);
    d.Bool("Options/Should Use Timeline Center", &C::m_bShouldUseTimelineCenter);
    d.FPoint("Options/Center Of Scale And Rotation", &C::m_CenterOfScaleAndRotation);
    d.Bool("Options/Use Motion Blur", &C::m_bUseMotionBlur);
    // Zero steps turns the blur off in Draw, which also keeps the step length from being divided
    // by zero.
    d.Uint("Options/Motion Blur Time Steps", &C::m_MotionBlurTimeSteps).Default(15);
    d.Float("Options/First Step Opacity", &C::m_FirstStepOpacity).Default(0.5f).Range(0.0f, 1.0f);
    d.Float("Options/Additional Step Opacity Multiplier", &C::m_AdditionalStepOpacityMultiplier)
        .Default(0.8f)
        .Range(0.0f, 1.0f);
}

CFrameOverlayTimeline::CFrameOverlayTimeline() { InitProperties(); }

CFrameOverlayTimeline::~CFrameOverlayTimeline()
{
    // The cache image is built by ValidateCacheFrame and is not a declared property, so it is
    // deleted here by hand.
    delete m_pCacheFrame;
    m_pCacheFrame = nullptr;
    FreeProperties();
}

void CFrameOverlayTimeline::GetDescription(CJString& out, const char* suffix) { Describe(out, suffix, m_ID); }

void CFrameOverlayTimeline::Move(int dx, int dy)
{
    for (unsigned int i = 0; i < m_NumOverlays; ++i)
        if (m_ListOfOverlays[i])
            m_ListOfOverlays[i]->Move(dx, dy);
}

// Searches depth first in list order, so a descendant with the same name wins over the timeline
// itself. The search also leaves state behind for later drawing: the remembered offset and the
// mark on the item it found.
CFrameOverlay* CFrameOverlayTimeline::FindChildOverlay(const char* name, CTextSubstitutionList* substitutions,
                                                       CPoint* offset)
{
    for (unsigned int i = 0; i < m_NumOverlays; ++i) {
        CFrameOverlay* child = m_ListOfOverlays[i];
        if (!child)
            continue;
        if (CFrameOverlay* found = child->FindChildOverlay(name, substitutions, offset)) {
            // DrawChildren adds this offset to the window offset, which the button item uses to
            // place its live button. A search without an offset keeps the one remembered before.
            if (offset)
                m_ChildOffset = *offset;
            // CFrameOverlayButton::MakeButton reads this mark to choose the form painted by the
            // layout, so the search has to come before the button is made.
            found->SetWantsToProxyJWindowDraw(true);
            return found;
        }
    }
    // A hit on the timeline itself is not marked, since only its children can be buttons to paint.
    if (!HasID(name))
        return nullptr;
    if (offset)
        m_ChildOffset = *offset;
    return this;
}

// ---- Channels ----

namespace {

// The value of one channel at the parameters' time: the milestones are reached one after the
// other; inside one, the value eases from the previous one towards it and the parameters are
// marked animating. *inside tells whether the time fell inside a milestone.
template <class TMilestone, class TValue, class TTarget>
TValue ChannelValue(const TValue& initial, TMilestone* const* milestones, unsigned int count,
                    CFrameOverlay::CDrawParams* params, TTarget target, bool* inside = nullptr)
{
    // Example: a start of 0, then 10 after 1 s and 30 after 2 s more, all linear. At time 2 the
    // first milestone is used up, leaving value 10 and 1 s; the second is half done, so the result
    // is 10 + (30 - 10) * 0.5 = 20.
    TValue value = initial;
    float remaining = params->m_Time;
    for (unsigned int i = 0; i < count; ++i) {
        const TMilestone* milestone = milestones[i];
        if (!milestone)
            continue;
        const float duration = milestone->m_TimeToTransition;
        // The comparison is strict, so for times from 0 on a milestone of zero length is passed at
        // once and never divides by zero. At the exact end of the last milestone its target is
        // returned and the channel no longer counts as animating.
        if (duration > remaining) {
            const float fraction = milestone->Ease(remaining / duration);
            // The mark is only set, never cleared, so one moving channel is enough, and a nested
            // timeline at rest keeps the mark it got from a moving parent.
            params->m_bIsAnimating = true;
            if (inside)
                *inside = true;
            return value + (target(milestone) - value) * fraction;
        }
        remaining -= duration;
        value = target(milestone);
    }
    // Past the last milestone the channel holds its final target; with no milestones it stays at
    // the initial value.
    return value;
}

// The sum of the milestone times of one channel.
template <class TMilestone>
float ChannelTime(TMilestone* const* milestones, unsigned int count)
{
    // Milestones of one channel run in sequence, so their times add up; null entries count
    // nothing, as in ChannelValue.
    float total = 0.0f;
    for (unsigned int i = 0; i < count; ++i)
        if (milestones[i])
            total += milestones[i]->m_TimeToTransition;
    return total;
}

float ScaleOf(const CFrameOverlayScaleMilestone* milestone) { return milestone->m_TargetScale; }

}  // namespace

CFPoint CFrameOverlayTimeline::GetOffset(CDrawParams* params) const
{
    return ChannelValue(m_InitialOffset, m_OffsetMilestoneList, m_NumOffsetMilestones, params,
                        [](const CFrameOverlayOffsetMilestone* m) { return m->m_TargetOffset; });
}

float CFrameOverlayTimeline::GetScaleX(CDrawParams* params) const
{
    return ChannelValue(m_InitialScaleX, m_ScaleXMilestoneList, m_NumScaleXMilestones, params, &ScaleOf);
}

float CFrameOverlayTimeline::GetScaleY(CDrawParams* params) const
{
    return ChannelValue(m_InitialScaleY, m_ScaleYMilestoneList, m_NumScaleYMilestones, params, &ScaleOf);
}

float CFrameOverlayTimeline::GetOpacity(CDrawParams* params) const
{
    return ChannelValue(m_InitialOpacity, m_OpacityMilestoneList, m_NumOpacityMilestones, params,
                        [](const CFrameOverlayOpacityMilestone* m) { return m->m_TargetOpacity; });
}

float CFrameOverlayTimeline::GetRotationDegrees(CDrawParams* params) const
{
    bool inside = false;
    float rotation = ChannelValue(
        m_InitialRotation, m_RotationMilestoneList, m_NumRotationMilestones, params,
        [](const CFrameOverlayRotationMilestone* m) { return m->m_TargetRotation; }, &inside);
    // At rest the angle is returned as stored, so a final target of 720 stays 720.
    if (!inside)
        return rotation;
    // Between two milestones the angle is brought into range: below 0 into [0, 360), above
    // 360 into (0, 360] (360 itself stays).
    if (rotation < 0.0f) {
        // fmod keeps the sign of its first argument: -450 becomes -90, and adding a full turn
        // gives 270.
        rotation = std::fmod(rotation, 360.0f);
        if (rotation < 0.0f)
            rotation += 360.0f;
    } else if (rotation > 360.0f) {
        // 450 becomes 90, while 720 leaves a remainder of 0 and is turned into 360.
        rotation = std::fmod(rotation, 360.0f);
        if (rotation == 0.0f)
            rotation = 360.0f;
    }
    return rotation;
}

// The channels run side by side from time 0, so the longest one decides: offsets of 1 s and 2 s
// beside an opacity fade of 2 s give 3 s. Draw uses the result to leave out ghosts from after the
// animation.
float CFrameOverlayTimeline::GetTotalAnimationTime() const
{
    const float times[] = {ChannelTime(m_OffsetMilestoneList, m_NumOffsetMilestones),
                           ChannelTime(m_ScaleXMilestoneList, m_NumScaleXMilestones),
                           ChannelTime(m_ScaleYMilestoneList, m_NumScaleYMilestones),
                           ChannelTime(m_OpacityMilestoneList, m_NumOpacityMilestones),
                           ChannelTime(m_RotationMilestoneList, m_NumRotationMilestones)};
    float longest = 0.0f;
    for (float time : times)
        if (time > longest)
            longest = time;
    return longest;
}

CFrameOverlay::CDrawParams CFrameOverlayTimeline::GetModifiedDrawParams(const CDrawParams* params,
                                                                        float opacityMultiplier) const
{
    CDrawParams modified = *params;
    // Leaving before the channels are read also means that they cannot mark the copy as animating
    // in the editor.
    if (modified.m_bEditorView)
        return modified;
    // The getters receive the copy rather than the caller's parameters, so the animating mark
    // travels down to the children and does not leak to items drawn after this timeline.
    const CFPoint offset = GetOffset(&modified);
    const float scaleX = GetScaleX(&modified);
    const float scaleY = GetScaleY(&modified);
    const float opacity = GetOpacity(&modified) * opacityMultiplier;
    const float rotation = GetRotationDegrees(&modified);
    // Offsets add up and scales multiply with what came in, so nested timelines combine: an
    // incoming scale of 2 and a channel value of 0.5 give 1.
    if (offset.x != 0.0f || offset.y != 0.0f)
        modified.m_Offset += offset;
    if (scaleX != 1.0f || scaleY != 1.0f)
        modified.m_Scale = CFPoint(scaleX * params->m_Scale.x, scaleY * params->m_Scale.y);
    // The multiplier is a ghost's weight: a channel at 0.8 drawn with weight 0.5 reduces the
    // incoming opacity to 0.4 of itself. Values of 1 or more change nothing.
    if (opacity < 1.0f)
        modified.m_Opacity *= opacity;
    // A non-zero angle replaces the incoming one; zero leaves it in place.
    if (rotation != 0.0f)
        modified.m_RotationDegrees = rotation;
    return modified;
}

// ---- Drawing ----

void CFrameOverlayTimeline::DrawChildren(CDrawParams* params)
{
    const CPoint windowOffset = params->m_WindowOffset;
    // The sums are formed in 64 bits, so they cannot overflow before they are clamped.
    params->m_WindowOffset = CPoint(ClampCoordinate(int64_t(windowOffset.x) + m_ChildOffset.x),
                                    ClampCoordinate(int64_t(windowOffset.y) + m_ChildOffset.y));
    for (unsigned int i = 0; i < m_NumOverlays; ++i)
        if (CFrameOverlay* child = m_ListOfOverlays[i])
            child->Draw(params);
    // Put back so that the child offset holds for this timeline's children only.
    params->m_WindowOffset = windowOffset;
}

void CFrameOverlayTimeline::ValidateCacheFrame(CDrawParams* params)
{
    // Without a cache image DrawStuff falls through to drawing the children directly, so dropping
    // it here is all that switching the option off takes.
    if (!m_bShouldCacheFrame || params->m_bEditorView) {
        delete m_pCacheFrame;
        m_pCacheFrame = nullptr;
        return;
    }
    // The image is as large as the whole target, not just the children's area, so they draw at
    // their usual coordinates and DrawStuff can blit it at 0, 0.
    const unsigned int width = params->m_pFrame->GetWidth();
    const unsigned int height = params->m_pFrame->GetHeight();
    // Kept while the target keeps its size and the clock does not run back.
    if (m_pCacheFrame && !(m_CacheTime > params->m_Time) && m_pCacheFrame->GetWidth() == width &&
        m_pCacheFrame->GetHeight() == height)
        return;
    delete m_pCacheFrame;
    m_pCacheFrame = new CFrame;
    m_pCacheFrame->Initialize(width, height, 32);
    CRespectDestAlphaProxyFrame keepAlpha(m_pCacheFrame);
    // The children are drawn without any transform because DrawStuff applies it when it blits the
    // image; otherwise it would count twice. The time stays that of this draw, so whatever the
    // children animate themselves is frozen at this moment until a rebuild.
    CDrawParams untransformed = *params;
    untransformed.m_pFrame = &keepAlpha;
    untransformed.m_Opacity = 1.0f;
    untransformed.m_Offset = CFPoint(0.0f, 0.0f);
    untransformed.m_Scale = CFPoint(1.0f, 1.0f);
    untransformed.m_RotationDegrees = 0.0f;
    DrawChildren(&untransformed);
    // The children wrote their tool tip into the copy, so it is carried back to the caller.
    params->m_ToolTip = untransformed.m_ToolTip;
}

// Draws the group in one of three ways: blitting the cached image through the transform, drawing
// the children through one shared transform, or handing each child the channel values to apply
// itself. The transform proxy is a local because it has to live until the drawing is done.
void CFrameOverlayTimeline::DrawStuff(CDrawParams* params, float weight)
{
    CDrawParams modified = GetModifiedDrawParams(params, weight);
    COffsetRotateScaleProxyFrame transform;
    if (m_pCacheFrame) {
        PutTransformProxyInFront(&transform, &modified, m_CenterOfScaleAndRotation, true);
        transform.Blit(m_pCacheFrame, 0, 0, &BlitNormal);
        // ValidateCacheFrame compares this with the next draw's time and rebuilds the image when
        // the clock has gone back, as when an animation restarts.
        m_CacheTime = params->m_Time;
        return;
    }
    if (m_bShouldUseTimelineCenter) {
        // The group turns and scales as one piece about the timeline's centre.
        if (!modified.IsIdentity())
            PutTransformProxyInFront(&transform, &modified, m_CenterOfScaleAndRotation, true);
        // The proxy now carries these values, so the children get neutral ones; otherwise each
        // would apply them again, about its own centre.
        modified.m_Opacity = 1.0f;
        modified.m_Scale = CFPoint(1.0f, 1.0f);
        modified.m_Offset = CFPoint(0.0f, 0.0f);
        modified.m_RotationDegrees = 0.0f;
    }
    DrawChildren(&modified);
    // A tool tip a child found under the mouse reaches the caller.
    params->m_ToolTip = modified.m_ToolTip;
}

void CFrameOverlayTimeline::Draw(CDrawParams* params)
{
    // Done once before the loop, so the current state and all its ghosts share one cache image.
    ValidateCacheFrame(params);
    if (m_bUseMotionBlur && m_MotionBlurTimeSteps != 0) {
        const float total = GetTotalAnimationTime();
        const float start = params->m_Time;
        // With 15 steps the ghosts lie 1/900 s apart. At the default weights 0.5, 0.4, 0.32 and so
        // on, 18 of them stay above the limit of 0.01 and reach back 0.02 s.
        const float step = (1.0f / 60.0f) / float(m_MotionBlurTimeSteps);
        float weight = 1.0f;
        // The current state first, then ghosts of earlier times at falling weights, over it.
        for (unsigned int k = 0;;) {
            params->m_Time = start - float(k) * step;
            // Once the animation is over, a ghost from after its end would look just like the
            // current state, so it is skipped while the loop goes on back in time. With a total of
            // 1 s and a start of 1.005 s, the first four are skipped and the fifth, at about
            // 0.9994 s, is drawn.
            if (weight == 1.0f || !(params->m_Time > total))
                DrawStuff(params, weight);
            // A weight of exactly 1 marks the first pass, which is followed by the first-step
            // opacity; later weights shrink by the multiplier.
            weight = weight == 1.0f ? m_FirstStepOpacity : weight * m_AdditionalStepOpacityMultiplier;
            ++k;
            // A first-step opacity of 1 never lets the weight fall: the ghosts are bounded.
            if (!(weight > 0.01f) || start - float(k) * step < 0.0f || k > kMaxMotionBlurGhosts)
                break;
        }
        // The loop moved the caller's clock back for the ghosts, and items drawn afterwards need
        // the real time.
        params->m_Time = start;
    } else {
        DrawStuff(params, 1.0f);
    }
    // The centre mark comes last so that it lies over the children. A centre at 100, 50 gets lines
    // from 92 to 107 across and from 42 to 57 down.
    if (params->m_bEditorView && m_bShouldUseTimelineCenter) {
        const int32_t x = RoundToPixel(m_CenterOfScaleAndRotation.x);
        const int32_t y = RoundToPixel(m_CenterOfScaleAndRotation.y);
        const CColor red(255, 0, 0, 255);
        params->m_pFrame->Line(x - 8, y, x + 7, y, red);
        params->m_pFrame->Line(x, y - 8, x, y + 7, red);
    }
}
