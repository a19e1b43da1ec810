// Layered sprites: layers, the transformed-frame cache, drawing and the rotated polygon.
#include "game/core/LayeredSprite.h"

#include "image/SequenceList.h"

#include <climits>
#include <cmath>

#include "blit/Blit.h"
#include "blit/BlitAsShadow.h"
#include "game/core/DemoRecorder.h"
#include "game/core/LevelEditorHooks.h"
#include "game/core/SpriteAI.h"
#include "image/BlitX.h"
#include "image/OffsetRotateScaleProxyFrame.h"
#include "image/Sequence.h"
#include "image/TransformedFrameCache.h"
#include "image/TransformedFrameCacheProxyFrame.h"
#include "object/Object.h"
#include "runtime/LevelEditorState.h"
#include "runtime/Performance.h"
#include "runtime/Rand.h"
#include "sound/Audio.h"

// Draws a sprite as a stack of sequence layers that share its position, scale, tint and blit mode,
// while each keeps its own frame, extra rotation and offset. A layer turns a position from 0 to 1
// into a frame index, and GetCurFrame returns that frame, transformed through the cache while
// g_CachedScaling is on. With it off the frame comes back raw and Draw applies the transform
// itself. Drawing, shadows and the bounding rectangle all start from GetCurFrame; the collision
// polygon is transformed separately, from the unrounded rotation and scale.
bool g_CachedScaling = true;
// Cached rotations snap to 64 steps per turn, so nearby angles ask the cache for the same image:
// 47 degrees is 8.36 steps, rounds to 8 and is drawn at 45.
float g_DegreeseToRoundTo = 5.625f;
float g_ScaleToRoundTo = 0.1f;
bool CSpriteLayer::s_RandomFrameSelectionDisabled = false;

static CPerformanceMonitor PMonGetTransformedFrame("CSpriteLayer_GetTransformedFrame");
static CPerformanceMonitor PMonGetTransformedFrameDoTransform("CSpriteLayer_GetTransformedFrame_DoTransform");
static CPerformanceMonitor PMonGetTransformedFrameNoTransform("CSpriteLayer_GetTransformedFrame_NoTransform");
static CPerformanceMonitor PMonDrawShadow("LayeredSprite_DrawShadow");

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kRadToDeg = 57.29578f;
constexpr float kDegToRad = 0.017453292f;

// A step of 0 or less switches the rounding off.
float RoundToMultiple(float value, float step) { return step > 0.0f ? std::round(value / step) * step : value; }

void FrameRect(const CFrameInterface* frame, CRect* rect)
{
    if (!frame->GetBoundingRect(rect))
        frame->GetClippingRect(rect);
}

// Sets a blit mode's global opacity for one blit and puts the old one back.
class CBlitOpacityScope {
public:
    // A null type is allowed and makes the scope do nothing.
    CBlitOpacityScope(const CBlitType* type, float opacity)
        : m_pType(const_cast<CBlitType*>(type)), m_Old(type ? type->GetOpacity() : 1.0f)
    {
        if (m_pType)
            m_pType->SetOpacity(opacity);
    }
    ~CBlitOpacityScope()
    {
        if (m_pType)
            m_pType->SetOpacity(m_Old);
    }
    // A copy would put the old opacity back a second time, at the wrong moment.
    CBlitOpacityScope(const CBlitOpacityScope&) = delete;
    CBlitOpacityScope& operator=(const CBlitOpacityScope&) = delete;

private:
    CBlitType* m_pType;
    float m_Old;
};

}  // namespace

// ---- Rotation and scale tests ----

float CLayeredSprite::WrapAngle(float radians)
{
    if (radians >= 0.0f && radians < kTwoPi)
        return radians;
    // fmod keeps the sign of its input, so -0.5 stays -0.5 and needs a full turn added to become
    // 5.78.
    float a = std::fmod(radians, kTwoPi);
    if (a < 0.0f)
        a += kTwoPi;
    // Adding a full turn to a tiny negative angle can round to exactly kTwoPi, which lies outside
    // the half-open range.
    if (a >= kTwoPi)
        a -= kTwoPi;
    return a;
}

// The limits are 2 and 358 degrees, so a tilt of less than 2 degrees either way counts as upright.
bool CLayeredSprite::IsRotated(float radians)
{
    const float a = WrapAngle(radians);
    return a >= 0.034906585f && a <= 6.2482786f;
}

// Scales within about 1 percent of 1 count as unscaled; a negative (mirrored) scale always counts
// as scaled.
bool CLayeredSprite::IsScaled(float scaleX, float scaleY)
{
    return scaleX <= 0.99f || scaleX >= 1.01f || scaleY <= 0.99f || scaleY >= 1.01f;
}

// Negative scales also end up at 0.01, so a mirrored sprite's sign has to be taken off before the
// call, as GetTransformedFrame does for x.
float CLayeredSprite::ClampScale(float scale) { return scale < 0.01f ? 0.01f : (scale > 3.0f ? 3.0f : scale); }

// ======================================================================================
// Layers
// ======================================================================================

CSpriteLayer::CSpriteLayer(CSequence* sequence, CLayeredSprite* owner) : m_pSequence(sequence), m_pOwner(owner) {}

unsigned int CSpriteLayer::GetFrameCount() const { return m_pSequence ? m_pSequence->GetTotalFrames() : 0; }

CFrameInterface* CSpriteLayer::GetCurFrame()
{
    // An override frame wins over the sequence and is returned as it is, without the cached
    // transform.
    if (m_pOverrideFrame)
        return m_pOverrideFrame;
    // SetCurFrameInt stores its index unchecked, so the range is tested here; callers skip a layer
    // whose frame is null.
    if (!m_pSequence || m_FrameIndex >= m_pSequence->GetTotalFrames())
        return nullptr;
    CFrameInterface* frame = m_pSequence->GetpFrame(m_FrameIndex);
    return g_CachedScaling ? GetTransformedFrame(frame) : frame;
}

CFrameInterface* CSpriteLayer::GetTransformedFrame(CFrameInterface* frame)
{
    CPerformanceMonitorScope section(PMonGetTransformedFrame);
    if (!frame)
        return nullptr;
    const CColor& color = m_pOwner->m_Color;
    const bool tinted = color.GetRed() != 255 || color.GetGreen() != 255 || color.GetBlue() != 255;
    const float rotation = m_pOwner->m_Rotation + m_Rotation;
    float scaleX = m_pOwner->m_ScaleX;
    float scaleY = m_pOwner->m_ScaleY;
    // The exact comparison is a quick way out for the plain sprite, before any rounding work.
    if (rotation == 0.0f && scaleX == 1.0f && scaleY == 1.0f && !tinted)
        return frame;

    // Wrapping comes before rounding, so 359 degrees rounds up to 360; IsRotated wraps that again
    // and sees an upright sprite.
    const float degrees = RoundToMultiple(CLayeredSprite::WrapAngle(rotation) * kRadToDeg, g_DegreeseToRoundTo);
    // The sign becomes a mirror flag here because ClampScale would squash a negative scale to
    // 0.01.
    const bool flip = scaleX < 0.0f;
    if (flip)
        scaleX = -scaleX;
    scaleX = RoundToMultiple(CLayeredSprite::ClampScale(scaleX), g_ScaleToRoundTo);
    scaleY = RoundToMultiple(CLayeredSprite::ClampScale(scaleY), g_ScaleToRoundTo);
    // The tests use the rounded values: a rotation of 2 degrees with a scale of 1.04 rounds to 0
    // and 1.0, and an untinted frame is then returned unchanged.
    if (CLayeredSprite::IsRotated(degrees * kDegToRad) || CLayeredSprite::IsScaled(scaleX, scaleY) || flip || tinted) {
        CPerformanceMonitorScope transform(PMonGetTransformedFrameDoTransform);
        // Alpha is fixed at 255 because Draw and DrawShadow apply the opacity at the blit; a
        // fading sprite thus keeps asking for the same image.
        const CColor opaque(color.GetRed(), color.GetGreen(), color.GetBlue(), 255);
        CBlitXParams params(frame, 0.0f, 0.0f, degrees, scaleX, scaleY, opaque,
                            flip ? CRenderableObject::kMirrorX : 0u);
        return CTransformedFrameCache::GetTransformedFrame(frame, &params);
    }
    CPerformanceMonitorScope plain(PMonGetTransformedFrameNoTransform);
    return frame;
}

void CSpriteLayer::IndexFromPosition()
{
    const unsigned int frames = GetFrameCount();
    // Position 1 would compute an index one past the end, so it is pinned to the last frame.
    if (m_FramePosition >= 1.0f) {
        m_FrameIndex = frames ? frames - 1 : 0;
        return;
    }
    // Each frame covers an equal share of 0 to 1: with 8 frames, position 0.3 gives 2.4 and so
    // frame 2. Negative positions show frame 0.
    const float at = m_FramePosition * float(frames);
    m_FrameIndex = at > 0.0f ? unsigned(at) : 0;
    if (frames && m_FrameIndex >= frames)
        m_FrameIndex = frames - 1;
}

void CSpriteLayer::SetCurFrame(float t)
{
    m_FramePosition = t;
    IndexFromPosition();
}

void CSpriteLayer::SetCurFrameInt(unsigned int index)
{
    m_FrameIndex = index;
    // -1 marks an index that was set directly and has no matching position; SetSequence tests for
    // exactly this value.
    m_FramePosition = -1.0f;
}

void CSpriteLayer::SetSequence(CSequence* sequence)
{
    // After a directly set index the new sequence starts at its first frame. Otherwise the
    // fraction carries over: position 0.5 is frame 5 of 10 and becomes frame 2 of 4.
    if (m_FramePosition == -1.0f)
        m_FramePosition = 0.0f;
    m_pSequence = sequence;
    IndexFromPosition();
}

void CSpriteLayer::SetCurFrameToRandom()
{
    // This path draws nothing from NetRand, so the switch also changes which numbers later callers
    // get.
    if (s_RandomFrameSelectionDisabled) {
        m_FramePosition = 0.0f;
        m_FrameIndex = 0;
        return;
    }
    SetCurFrame(NetRand.Rand(0.0f, 1.0f));
}

float CSpriteLayer::GetDefaultFrameAdvance() const
{
    const unsigned int frames = GetFrameCount();
    // The fraction to add per step at 60 steps a second: 30 frames at 15 per second give 15 /
    // 1800, so one pass takes 120 steps, or 2 seconds. A nonzero frame count also proves that the
    // sequence is not null.
    return frames ? m_pSequence->GetFPS() / (float(frames) * 60.0f) : 0.0f;
}

// Plays once and holds the last frame; further forward calls keep returning true, so a caller that
// wants the end only once must remember it.
bool CSpriteLayer::AdvanceFrame(float d)
{
    m_FramePosition += d;
    if (m_FramePosition >= 1.0f) {
        m_FramePosition = 1.0f;
        IndexFromPosition();
        return true;
    }
    IndexFromPosition();
    return false;
}

void CSpriteLayer::AdvanceFrameLooped(float d)
{
    m_FramePosition += d;
    // Loops rather than single tests, so a step longer than a whole cycle still lands in range.
    // Exactly 1 is left alone and shows the last frame, while 1.05 wraps to 0.05.
    while (m_FramePosition < 0.0f)
        m_FramePosition += 1.0f;
    while (m_FramePosition > 1.0f)
        m_FramePosition -= 1.0f;
    IndexFromPosition();
}

// ======================================================================================
// The layered sprite
// ======================================================================================

CLayeredSprite::CLayeredSprite() = default;

// The sprite owns its layers, which AddLayer created.
CLayeredSprite::~CLayeredSprite()
{
    for (unsigned int i = m_Layers.GetCount(); i-- > 0;)
        delete m_Layers[i];
    m_Layers.Set(nullptr, 0);
}

unsigned int CLayeredSprite::AddLayer(CSequence* sequence)
{
    // The layer keeps a pointer back to this sprite and reads tint, rotation and scale through it,
    // so it must not outlive the sprite.
    m_Layers.Add(new CSpriteLayer(sequence, this));
    return m_Layers.GetCount() - 1;
}

CFrameInterface* CLayeredSprite::GetCurFrame() { return m_Layers.GetCount() ? m_Layers[0]->GetCurFrame() : nullptr; }

CFrameInterface* CLayeredSprite::GetCurFrame(unsigned int layer)
{
    return layer < m_Layers.GetCount() ? m_Layers[layer]->GetCurFrame() : nullptr;
}

CPoint CLayeredSprite::GetLayerPosOffset(unsigned int layer) const
{
    return layer < m_Layers.GetCount() ? m_Layers[layer]->m_PixelOffset : CPoint();
}

bool CLayeredSprite::CheckFlag(unsigned int layer, unsigned int mask) const
{
    // Every bit of the mask must be set; a missing layer gives false, even for an empty mask.
    return layer < m_Layers.GetCount() && (m_Layers[layer]->m_Flags & mask) == mask;
}

void CLayeredSprite::Update()
{
    // Saved before the base step, so that m_LastPosition holds where the sprite stood before it.
    m_LastPosition = m_Position;
    CSprite::Update();
}

void CLayeredSprite::CopyPositionToLastPosition() { m_LastPosition = m_Position; }

void CLayeredSprite::SetLastPosition(const CFPoint* position)
{
    if (position)
        m_LastPosition = *position;
}

void CLayeredSprite::GetBoundingRect(CRect* rect)
{
    // The union of the visible layers' frame rectangles. Neither the sprite's position nor the
    // layers' offsets are added.
    CRect all;
    bool any = false;
    for (unsigned int i = 0; i < m_Layers.GetCount(); ++i) {
        CSpriteLayer* layer = m_Layers[i];
        CFrameInterface* frame = layer->IsVisible() ? layer->GetCurFrame() : nullptr;
        if (!frame)
            continue;
        CRect one;
        FrameRect(frame, &one);
        if (!any) {
            all = one;
            any = true;
        } else {
            all.Set(std::min(all.left, one.left), std::min(all.top, one.top), std::max(all.right, one.right),
                    std::max(all.bottom, one.bottom));
        }
    }
    if (any)
        *rect = all;
    else
        rect->SetEmpty();
}

// Emptying the polygon is what forces GetCollisionPolygon to rebuild it, so this has to follow a
// change of rotation or scale.
void CLayeredSprite::InvalidateTranslatedPolygon() { m_TranslatedPolygon.DeleteAllPoints(); }

const CPolygon2D* CLayeredSprite::GetCollisionPolygon()
{
    const CPolygon2D* source = CSprite::GetCollisionPolygon();
    // An upright, unscaled sprite returns the source polygon itself, not a copy.
    if (!source || (!IsRotated(m_Rotation) && !IsScaled(m_ScaleX, m_ScaleY)))
        return source;
    // Only the point counts are compared, so a new angle or a different source with as many points
    // goes unnoticed until InvalidateTranslatedPolygon runs.
    if (m_TranslatedPolygon.GetNumPoints() != source->GetNumPoints()) {
        const float scaleX = ClampScale(m_ScaleX);
        const float scaleY = ClampScale(m_ScaleY);
        CArrayPOD<CFPoint> points;
        for (const CFPoint& point : source->GetPoints()) {
            // Scaling comes before rotation, so it acts along the sprite's own axes; the other
            // order would skew the shape when the two scales differ.
            CFPoint p(point.x * scaleX, point.y * scaleY);
            p.Rotate(m_Rotation);
            points.Add(p);
        }
        m_TranslatedPolygon.BuildFromPointList(points);
    }
    return &m_TranslatedPolygon;
}

void CLayeredSprite::PlayAudio(const char* name)
{
    CAudioArray::Instance()->Play(name, CAudioPlayProperties(1.0f, 1.0f, 0.0f, false));
}

void CLayeredSprite::PlayAudio(unsigned int index)
{
    CAudioArray::Instance()->Play(index, CAudioPlayProperties(1.0f, 1.0f, 0.0f, false));
}

void CLayeredSprite::PreCacheAllTransformedSpriteFrames()
{
    if (!g_CachedScaling)
        return;
    // The work covers the current rotation, scale and tint only; a later change to one of them can
    // need images not prepared here.
    CObject::CallNotifyReadObjectCallback();
    for (unsigned int i = 0; i < m_Layers.GetCount(); ++i) {
        CSpriteLayer* layer = m_Layers[i];
        CSequence* sequence = layer->GetSequence();
        if (!sequence)
            continue;
        for (unsigned int f = 0; f < sequence->GetTotalFrames(); ++f)
            layer->GetTransformedFrame(sequence->GetpFrame(f));
    }
}

// ---- Drawing ----

void CLayeredSprite::Draw(CFrameInterface* target)
{
    // An x of INT_MIN is a marker that suppresses drawing, not a coordinate.
    if (!(m_Flags & kVisible) || m_DrawnPosition.x == INT_MIN)
        return;
    const bool editing = IsLevelEditorActive();
    if (editing)
        CLevelEditorHooks::Instance().DrawSpriteUnderlay(target, this);
    CDemoRecorder& recorder = CDemoRecorder::Instance();
    for (unsigned int i = 0; i < m_Layers.GetCount(); ++i) {
        CSpriteLayer* layer = m_Layers[i];
        if (!layer->IsVisible())
            continue;
        CFrameInterface* frame = layer->GetCurFrame();
        if (!frame)
            continue;
        const int x = m_DrawnPosition.x + layer->m_PixelOffset.x;
        const int y = m_DrawnPosition.y + layer->m_PixelOffset.y;
        if (g_CachedScaling) {
            // The frame is already turned, scaled and tinted, so only the opacity is left to
            // apply. The scope ends with this block, before another sprite can use the shared blit
            // mode.
            CBlitOpacityScope opacity(m_pBlitType, GetOpacity());
            target->Blit(frame, x, y, m_pBlitType);
        } else {
            const float angle = WrapAngle(m_Rotation + layer->m_Rotation);
            if (!IsRotated(angle) && !IsScaled(m_ScaleX, m_ScaleY) && IsOpaqueWhite()) {
                target->Blit(frame, x, y, m_pBlitType);
            } else {
                // This path places the frame by the fractional position and offset, not by the
                // whole-pixel ones used for the plain blits.
                CBlitXParams params(frame, m_Position.x + layer->m_FloatOffset.x, m_Position.y + layer->m_FloatOffset.y,
                                    angle * kRadToDeg, ClampScale(m_ScaleX), ClampScale(m_ScaleY), m_Color);
                target->Render(params);
            }
        }
        // Reached only for layers that were drawn, since hidden and frameless ones have already
        // been skipped.
        if (recorder.IsRecording() && !(m_Flags & kNotInDemoStream))
            DrawToStream(recorder.GetStream(), layer);
    }
    if (m_pAI) {
        // The behaviour draws in the sprite's own coordinates, turned and scaled as the sprite is
        // drawn (through the cache's quantised steps while cached scaling is on).
        CTransformedFrameCacheProxyFrame cached(target);
        COffsetRotateScaleProxyFrame view;
        view.SetTarget(g_CachedScaling ? static_cast<CFrameInterface*>(&cached) : target);
        view.SetOffset(m_Position);
        view.SetRotationDegrees(RoundToMultiple(WrapAngle(m_Rotation) * kRadToDeg, g_DegreeseToRoundTo));
        view.SetScale(CFPoint(RoundToMultiple(ClampScale(m_ScaleX), g_ScaleToRoundTo),
                              RoundToMultiple(ClampScale(m_ScaleY), g_ScaleToRoundTo)));
        // The behaviour gets the untransformed target beside the view, so it can also draw in the
        // target's own coordinates.
        CSpriteAIDrawParams params{this, &view, target};
        m_pAI->Draw(&params);
    }
    if (editing)
        CLevelEditorHooks::Instance().DrawSpriteOverlay(target, this);
}

void CLayeredSprite::DrawShadow(CFrameInterface* target)
{
    CPerformanceMonitorScope section(PMonDrawShadow);
    // kNoShadow also suppresses the behaviour's shadow, because the method returns before reaching
    // it.
    if (!(m_Flags & kVisible) || (m_Flags & kNoShadow))
        return;
    for (unsigned int i = 0; i < m_Layers.GetCount(); ++i) {
        CSpriteLayer* layer = m_Layers[i];
        CFrameInterface* frame = layer->IsVisible() ? layer->GetCurFrame() : nullptr;
        if (!frame)
            continue;
        // The shadow mode is one shared object, so each layer borrows it with the sprite's opacity
        // and puts the old value back after its blit.
        CBlitOpacityScope opacity(&BlitAsShadowBlit, GetOpacity());
        target->Blit(frame, m_DrawnPosition.x + layer->m_PixelOffset.x + s_GlobalShadowOffset.x,
                     m_DrawnPosition.y + layer->m_PixelOffset.y + s_GlobalShadowOffset.y, &BlitAsShadowBlit);
    }
    if (m_pAI)
        m_pAI->DrawShadow(this, target);
}

CSequence* GetSequenceListItem(unsigned int index)
{
    // An index past the end gives null, so callers have to test the result.
    return index < DefaultSequenceList.GetNumItems() ? DefaultSequenceList.GetObject(index) : nullptr;
}
