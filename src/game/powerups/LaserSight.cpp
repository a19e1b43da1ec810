// The laser sight: its fade, the path it traces every simulation step (down off the side walls
// to the ship, then back up at the ship's return angle), the tallies that hide clearly worse
// sights when several are on screen, and its two drawing styles (thin line, textured beam).
#include <algorithm>
#include <cmath>

#include "blit/Blit.h"
#include "game/core/BallAI.h"
#include "game/core/BallPlugIns.h"
#include "game/core/LayeredSprite.h"
#include "game/core/Playfield.h"
#include "geometry/Shape2D.h"
#include "geometry/ShapeOutlineRenderer.h"
#include "geometry/TexturedOutlineRenderer.h"
#include "image/BlitX.h"
#include "image/ColorProperty.h"
#include "image/Frame.h"
#include "image/FrameList.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "object/PropertyDeclaration.h"
#include "runtime/Hal.h"
#include "sound/Audio.h"

// Predicts a ball's course and shows it as a beam that fades in. Tracing and drawing share the
// same methods: Update runs the fade and has TracePath fill m_Path with null draw parameters,
// which makes DrawSight merely mark the path complete; DrawBackgroundEffects later calls DrawSight
// with real parameters to render it. The sights also compare their misses through static tallies,
// so DoEndOfUpdateProcessing must run once per step, after the sights have updated.
IMPLEMENT_PERSISTENT_CLASS(CPowerUpLaserSight, 0.0f)

int CPowerUpLaserSight::s_ActiveThisFrame = 0;
// Sights compare themselves with the previous step's tallies because the current ones are
// incomplete until the last sight has traced.
int CPowerUpLaserSight::s_ActiveLastFrame = 0;
// 9999 stands for no miss measured yet; it is meant to lose to a real one.
float CPowerUpLaserSight::s_BestDistanceThisFrame = 9999.0f;
float CPowerUpLaserSight::s_BestDistanceLastFrame = 9999.0f;
const CPowerUpLaserSight* CPowerUpLaserSight::s_pBestThisFrame = nullptr;
// Compared by address only, never followed.
const CPowerUpLaserSight* CPowerUpLaserSight::s_pBestLastFrame = nullptr;

namespace {

// A far sight is hidden only when it misses its ship by more than this.
constexpr float kFarMiss = 100.0f;
// Each leg is traced this far before clipping.
constexpr float kReach = 1000.0f;
// The upward leg may run this far above the ball's clipping rectangle.
constexpr float kUpwardHeadroom = 50.0f;

CFPoint UnitVector(const CFPoint& v)
{
    CFPoint u = v;
    u.Normalize();
    return u;
}

CFrame* FrameItem(unsigned int index)
{
    // Index 0 means no image. It and an index past the list both give null, and callers then skip
    // that part of the drawing.
    return index != 0 && index < DefaultFrameList.GetNumItems() ? DefaultFrameList.GetObject(index) : nullptr;
}

// The segment from start along direction, clipped; its end (the start when nothing is left).
CFPoint ClippedEnd(const CFRect& clip, const CFPoint& start, const CFPoint& direction)
{
    // Clipping may move both ends, but only the far one is returned. From (100, 100) heading right
    // with the clip edge at 700, the far end goes from 1100 back to 700.
    float x1 = start.x, y1 = start.y;
    float x2 = start.x + kReach * direction.x, y2 = start.y + kReach * direction.y;
    if (!CFrameInterface::ClipLine(&clip, &x1, &y1, &x2, &y2))
        return start;
    return CFPoint(x2, y2);
}

}  // namespace

void CPowerUpLaserSight::AddProperties()
{
    using C = CPowerUpLaserSight;
    auto d = Declare<C>();
    d.Float("OnRange", &C::m_OnRange).Units("Pixels").Default(500.0f);
    d.Float("Fade In Time", &C::m_FadeInTime).Default(0.5f).Range(0.0f, 99.0f).Step(0.01f);
    d.Float("Fade In Delay", &C::m_FadeInDelay).Default(0.5f).Range(0.0f, 99.0f).Step(0.01f);
    d.List("First Time Fade In Audio", &C::m_FirstTimeFadeInAudio, CAudioArray::Instance());
    d.Bool("Draw Single Line Laser", &C::m_DrawSingleLineLaser);
    d.Add<CColorRow>("Single Line Laser Color", &C::m_SingleLineLaserColor).Default(255, 100, 100, 255).IncludeAlpha();
    d.Uint("Multiplied Blend Alpha", &C::m_MultipliedBlendAlpha).Default(50u).Range(0u, 255u);
    d.Uint("Additive Blend Alpha", &C::m_AdditiveBlendAlpha).Default(205u).Range(0u, 255u);
    d.Float("Single Line Laser Width", &C::m_SingleLineLaserWidth)
        .Units("pixels")
        .Default(1.0f)
        .Range(0.0f, 99.0f)
        .Step(0.1f);
    d.List("Single Line Bounce Sequence", &C::m_SingleLineBounceSequence, &DefaultSequenceList);
    d.List("Laser Texture Image", &C::m_LaserTextureImage, &DefaultFrameList);
    d.List("Laser End Cap Image", &C::m_LaserEndCapImage, &DefaultFrameList);
    d.Float("Laser Texture Phase", &C::m_LaserTexturePhase).Default(0.0f);
    d.Float("Laser Texture Scale", &C::m_LaserTextureScale).Default(1.0f);
    d.Float("Laser End Cap Scale", &C::m_LaserEndCapScale).Default(1.0f);
    d.Float("Laser End Length", &C::m_LaserEndLength).Default(0.2f).Range(0.0f, 1.0f).Step(0.05f);
    d.Bool("Curved Laser Highlight", &C::m_CurvedLaserHighlight).Default(true);
    d.Float("Curve Radius", &C::m_CurveRadius).Default(10.0f);
}

CPowerUpLaserSight::CPowerUpLaserSight()
{
    InitProperties();
    // Must follow InitProperties, which supplies the two times: 0.5 + 0.5 gives a 1 second
    // countdown. Times changed afterwards take effect at the next HideSight.
    m_FadeCountdown = m_FadeInTime + m_FadeInDelay;
}

CPowerUpLaserSight::~CPowerUpLaserSight() { FreeProperties(); }

void CPowerUpLaserSight::Activate(CActivateParams*)
{
    HideSight();
    m_FirstAudioPlayed = false;
}

// Rewinds the fade instead of setting a flag: the sight must sit through the delay and fade in
// again before it is fully visible.
void CPowerUpLaserSight::HideSight() { m_FadeCountdown = m_FadeInTime + m_FadeInDelay; }

unsigned int CPowerUpLaserSight::GetAlpha() const
{
    // Without a fade time the division below is impossible, so the sight switches from 0 to 255
    // when the delay ends.
    if (!(m_FadeInTime > 0.0f))
        return m_FadeCountdown > 0.0f ? 0u : 255u;
    // With a fade time of 0.5, a countdown of 0.25 gives 127.5, rounded to 128. During the delay
    // the result is negative and is clamped to 0.
    const long alpha = std::lrint((m_FadeInTime - m_FadeCountdown) / m_FadeInTime * 255.0f);
    return unsigned(std::clamp(alpha, 0L, 255L));
}

void CPowerUpLaserSight::DoEndOfUpdateProcessing()
{
    s_ActiveLastFrame = s_ActiveThisFrame;
    s_ActiveThisFrame = 0;
    s_BestDistanceLastFrame = s_BestDistanceThisFrame;
    s_BestDistanceThisFrame = 9999.0f;
    s_pBestLastFrame = s_pBestThisFrame;
    s_pBestThisFrame = nullptr;
}

void CPowerUpLaserSight::ResetTallies()
{
    // The first pass moves the current tallies into the last-frame set; the second overwrites that
    // set with cleared values.
    DoEndOfUpdateProcessing();
    DoEndOfUpdateProcessing();
}

void CPowerUpLaserSight::Update(CUpdateParams*)
{
    // Assumes 60 calls a second, so the default countdown takes 60 steps. At 0 the sight stays
    // fully lit.
    m_FadeCountdown = std::max(0.0f, m_FadeCountdown - 1.0f / 60.0f);
    TracePath();
}

void CPowerUpLaserSight::TracePath()
{
    // Cleared before any early return, so a path left from an earlier step is not drawn.
    m_PathComplete = false;
    // Counted ahead of the tests below, so sights still waiting or hidden are part of the total.
    ++s_ActiveThisFrame;
    // Alpha is 0 throughout the delay, so there is no need to trace.
    if (m_FadeCountdown > m_FadeInTime)
        return;
    m_Path.Set(nullptr, 0);
    CLayeredSprite* sprite = m_pBall ? m_pBall->GetOwnerSprite() : nullptr;
    if (!sprite)
        return;
    CFPoint v = sprite->m_Velocity;
    // Negative y is upward: a rising ball has no fall to predict, and the fade starts over for its
    // next descent.
    if (v.y < 0.0f || CPlayfield::Instance()->m_RoundIsOver) {
        HideSight();
        return;
    }
    if (!m_FirstAudioPlayed) {
        m_FirstAudioPlayed = true;
        CLayeredSprite::PlayAudio(m_FirstTimeFadeInAudio);
    }
    CFPoint p = sprite->m_Position;
    // A ball nobody has touched yet (player 0xFFFFFFFF) has no ship to aim at.
    CSpriteList& ships = CPlayfield::Instance()->GetSimulationData()->m_PlayerShips;
    const unsigned int player = m_pBall->GetPlayerIndex();
    auto* ship = player < ships.GetCount() ? static_cast<CLayeredSprite*>(ships.GetSprite(player)) : nullptr;
    // The ball must be less than m_OnRange above its ship: with the default 500 and the ship at y
    // 550, a ball at y 100 qualifies and one at y 50 does not.
    if (!ship || ship->m_Position.y - p.y >= m_OnRange) {
        HideSight();
        return;
    }
    CFRect r;
    m_pBall->GetPlayfieldClippingRectForBallPosition(&r);
    // A ball at rest has no course down, so the path begins with the leg it would take off the
    // ship.
    if (v.x == 0.0f && v.y == 0.0f) {
        if (!(p.x > r.left && p.x < r.right)) {
            HideSight();
            return;
        }
        CFPoint direction(0.0f, -1.0f);
        direction.Rotate(m_pBall->GetAngleToBounceOffPaddle(ship));
        m_Path.Add(p);
        DrawSightGoingUp(nullptr, p, direction, kBounces);
        return;
    }
    // A ball outside its rectangle is brought back onto it along its course (straight back when
    // it moves vertically).
    if (p.x < r.left) {
        const float old = p.x;
        // The 0.1 puts the point just inside the edge. With the edge at 50 and a ball at (40, 100)
        // moving (-2, 4), x becomes 50.1 and y becomes 100 - 10.1 * 2 = 79.8, back up the incoming
        // course, while the reversed v.x sends the trace inward. The zero test avoids a division
        // by zero.
        p.x = r.left + 0.1f;
        v.x = std::fabs(v.x);
        if (v.x != 0.0f)
            p.y += (old - p.x) * v.y / v.x;
    }
    if (p.x > r.right) {
        const float old = p.x;
        v.x = -std::fabs(v.x);
        p.x = r.right - 0.1f;
        if (v.x != 0.0f)
            p.y += (old - p.x) * v.y / v.x;
    }
    m_Path.Add(p);
    DrawSightGoingDown(nullptr, p, UnitVector(v), kBounces);
}

void CPowerUpLaserSight::DrawSightGoingDown(CDrawParams* params, const CFPoint& start, const CFPoint& direction,
                                            int bouncesLeft)
{
    CFRect r;
    m_pBall->GetPlayfieldClippingRectForBallPosition(&r);
    const CFPoint e = ClippedEnd(r, start, direction);
    CSpriteList& ships = CPlayfield::Instance()->GetSimulationData()->m_PlayerShips;
    // Stays at 9999 unless the collision test reports how far the course passes from a ship.
    float miss = 9999.0f;
    for (unsigned int i = 0; i < ships.GetCount(); ++i) {
        CFPoint hit;
        if (m_pBall->FindCollisionPointWithPlayerShip(i, direction, start, e, &hit, &miss)) {
            // A hit counts as distance 0, which the strict comparison below will not let a miss
            // replace.
            s_pBestThisFrame = this;
            s_BestDistanceThisFrame = 0.0f;
            m_Path.Add(hit);
            // The climb starts straight up, is turned by the return angle for the point of impact,
            // and gets a fresh allowance of bounces.
            CFPoint up(0.0f, -1.0f);
            up.Rotate(CBallAI::GetAngleToBounceOffPaddle(static_cast<CLayeredSprite*>(ships.GetSprite(i)), hit.x));
            DrawSightGoingUp(params, hit, up, kBounces);
            return;
        }
    }
    m_Path.Add(e);
    // The 1 pixel tolerance absorbs rounding in the clipped end.
    const bool atBottom = e.y >= r.bottom - 1.0f;
    if (atBottom) {
        if (miss < s_BestDistanceThisFrame) {
            s_pBestThisFrame = this;
            s_BestDistanceThisFrame = miss;
        }
        // With three sights that missed by 20, 90 and 250 in both steps, only the last is hidden:
        // 90 is worse than the best but within kFarMiss. The path is still marked complete
        // afterwards, but its alpha of 0 keeps it from being drawn.
        if (s_ActiveLastFrame > 2 && s_pBestLastFrame != this && miss > s_BestDistanceLastFrame && miss > kFarMiss)
            HideSight();
    }
    // A side wall mirrors x and keeps y. A course that uses up its bounces before reaching the
    // bottom, such as a level one, predicts nothing useful and is hidden.
    if (bouncesLeft != 0 && !atBottom)
        DrawSightGoingDown(params, e, CFPoint(-direction.x, direction.y), bouncesLeft - 1);
    else if (atBottom)
        DrawSight(params);
    else
        HideSight();
}

void CPowerUpLaserSight::DrawSightGoingUp(CDrawParams* params, const CFPoint& start, const CFPoint& direction,
                                          int bouncesLeft)
{
    CFRect r;
    m_pBall->GetPlayfieldClippingRectForBallPosition(&r);
    r.top -= kUpwardHeadroom;
    const CFPoint e = ClippedEnd(r, start, direction);
    m_Path.Add(e);
    // Unlike the way down, running out of bounces is a valid end here, and the path is kept.
    if (bouncesLeft != 0 && e.y > r.top + 1.0f)
        DrawSightGoingUp(params, e, CFPoint(-direction.x, direction.y), bouncesLeft - 1);
    else
        DrawSight(params);
}

void CPowerUpLaserSight::DrawBackgroundEffects(CDrawParams* params)
{
    if (m_PathComplete && params && params->m_pFrame && SightIsVisible())
        DrawSight(params);
}

void CPowerUpLaserSight::DrawSight(CDrawParams* params)
{
    if (!params) {
        // A beam needs at least two points.
        m_PathComplete = m_Path.GetCount() >= 2;
        return;
    }
    CFrameInterface* frame = params->m_pFrame;
    const unsigned int n = m_Path.GetCount();
    if (!frame || n < 2)
        return;
    const unsigned int alpha = GetAlpha();
    if (m_DrawSingleLineLaser) {
        CSequence* bounce = m_SingleLineBounceSequence ? GetSequenceListItem(m_SingleLineBounceSequence) : nullptr;
        const CColor& c = m_SingleLineLaserColor;
        for (unsigned int i = 0; i + 1 < n; ++i) {
            Kestrovar::CShape2D segment;
            segment.MoveTo(m_Path[i]);
            segment.LineTo(m_Path[i + 1]);
            CShape2DOutlineRenderer line;
            line.m_pShape = &segment;
            line.m_LineWidth = m_SingleLineLaserWidth;
            // Each segment is drawn twice, blended normally and then additively, with both
            // strengths scaled by the fade: at alpha 128 the default 50 becomes 25.
            line.m_Color = CColor(c.GetRed(), c.GetGreen(), c.GetBlue(), (alpha * m_MultipliedBlendAlpha) / 255);
            frame->Render(line);
            line.m_Flags = 1;  // additive
            line.m_Color = CColor(c.GetRed(), c.GetGreen(), c.GetBlue(), (alpha * m_AdditiveBlendAlpha) / 255);
            frame->Render(line);
            // Point 0 is the ball itself and the loop stops short of the last point, so bounce art
            // appears only at the turns.
            if (i == 0 || !bounce)
                continue;
            CFrame* art = bounce->GetpFrameAmbientAnimation(1.0f);
            CBlitType* blit = const_cast<CBlitType*>(bounce->GetBlitType());
            if (!art || !blit)
                continue;
            // The blit type comes from the sequence, so its opacity is restored after drawing;
            // otherwise the fade would stick to it.
            const float opacity = blit->GetOpacity();
            blit->SetOpacity(std::clamp(float(alpha) / 255.0f, 0.0f, 1.0f));
            frame->Blit(art, int(std::lrint(m_Path[i].x)), int(std::lrint(m_Path[i].y)), blit);
            blit->SetOpacity(opacity);
        }
    }
    // Separate from the thin line: with a texture set, the beam is drawn as well.
    CFrame* texture = FrameItem(m_LaserTextureImage);
    if (!texture)
        return;
    Kestrovar::CShape2D beam;
    BuildBeamShape(&beam);
    DrawEndCap(params, m_Path[0], (m_Path[1] - m_Path[0]).GetAngle0To2PI());
    // Taken from the shape because a curved beam runs slightly past the last path point. Both caps
    // are turned to face along the beam, inward.
    const CFPoint end = beam.GetCoordinate(beam.GetNumCoordinates() - 1);
    DrawEndCap(params, end, (m_Path[n - 2] - end).GetAngle0To2PI());
    CShape2DTexturedOutlineRenderer renderer;
    renderer.m_pShape = &beam;
    renderer.m_pTexture = texture;
    // A phase of 0 (the default) keeps the pattern still rather than dividing by it.
    renderer.m_PatternStart =
        m_LaserTexturePhase != 0.0f ? float(GetSystemTickCount() % 50000u) / m_LaserTexturePhase : 0.0f;
    renderer.m_PatternScaleX = m_LaserTextureScale;
    renderer.m_PatternScale = m_LaserTextureScale;
    renderer.m_Color = CColor(255, 255, 255, alpha);
    frame->Render(renderer);
}

void CPowerUpLaserSight::BuildBeamShape(Kestrovar::CShape2D* shape) const
{
    const unsigned int n = m_Path.GetCount();
    shape->Empty();
    if (n == 0)
        return;
    shape->MoveTo(m_Path[0]);
    for (unsigned int k = 1; k < n; ++k) {
        const CFPoint& pk = m_Path[k];
        if (!m_CurvedLaserHighlight) {
            shape->LineTo(pk);
            continue;
        }
        const bool last = k + 1 == n;
        // The last point has no successor, so the previous leg is extended straight on.
        const CFPoint q = last ? pk + (pk - m_Path[k - 1]) : m_Path[k + 1];
        // Cuts the corner with one point on either side of it: for (0, 0), (0, 100), (100, 100)
        // and a radius of 10 they are (0, 90) and (10, 100). At the end of the path the second
        // point instead overshoots by 8 * 0.2 = 1.6 pixels by default.
        shape->LineTo(pk + UnitVector(m_Path[k - 1] - pk) * m_CurveRadius);
        shape->LineTo(pk + UnitVector(q - pk) * (last ? 8.0f * m_LaserEndLength : m_CurveRadius));
    }
}

void CPowerUpLaserSight::DrawEndCap(CDrawParams* params, CFPoint point, float angle)
{
    CFrame* cap = FrameItem(m_LaserEndCapImage);
    if (!cap || !params || !params->m_pFrame)
        return;
    // The angle arrives in radians and is passed on in degrees: pi/2 becomes 90.
    CBlitXParams blit(cap, point.x, point.y, angle * 57.295776f, m_LaserEndCapScale, m_LaserEndCapScale,
                      CColor(255, 255, 255, GetAlpha()));
    params->m_pFrame->Render(blit);
}
