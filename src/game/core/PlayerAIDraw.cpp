// What the ship draws over itself: the catcher's field, the charger, the nuclear beam and its
// launcher, the freeze, the probe launcher, the shield linkage and the specialty overlay; and the
// electric arc the ship, bricks and ball plug-ins share.
#include "game/core/PlayerAI.h"

#include <algorithm>
#include <cmath>

#include "game/core/BallAI.h"
#include "game/core/BallPlugIns.h"
#include "game/core/DemoRecorder.h"
#include "game/core/LayeredSprite.h"
#include "game/core/Playfield.h"
#include "game/core/ShipPowerUps.h"
#include "image/BlitX.h"
#include "image/FrameInterface.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "runtime/MiscMath.h"
#include "runtime/Rand.h"
#include "sound/Sound.h"

namespace {

// Each frame, Draw runs one helper per effect, and each helper checks the ship's own state first
// and returns at once when its effect is off. The helpers take their picture and offsets from the
// power-up type, place them relative to the ship or its shield layer, and blit a frame or ask
// DrawElecticity for arcs. Timers, the shield size and the stored power-up indices are only read
// here. The catcher is the exception to pure drawing, as it also switches its two looped sounds,
// so those follow what was last drawn.
const CColor kCatcherColour(140, 140, 255, 255);
// A ball nearer than 90 pixels is in the catcher's reach.
constexpr float kCatcherReachSquared = 8100.0f;

// Rounds to the nearest pixel with halves away from zero, so 10.5 becomes 11 and -10.5 becomes
// -11; a plain int cast would cut towards zero instead.
CPoint Rounded(const CFPoint& point) { return CPoint(int(std::lround(point.x)), int(std::lround(point.y))); }

// The free-running animation's frame of the sequence at the point, with its blit type.
void DrawAmbientFrame(CFrameInterface* frame, unsigned int sequenceIndex, const CFPoint& at)
{
    CSequence* sequence = GetSequenceListItem(sequenceIndex);
    CFrameInterface* picture = sequence ? sequence->GetpFrameAmbientAnimation(1.0f) : nullptr;
    // A null picture also covers a null sequence, which makes the GetBlitType call below valid.
    if (!picture)
        return;
    const CPoint where = Rounded(at);
    frame->Blit(picture, where.x, where.y, sequence->GetBlitType());
}

// Draws a frame the caller picks, unlike the free-running DrawAmbientFrame; a missing sequence or
// frame draws nothing.
void DrawSequenceFrame(CFrameInterface* frame, CSequence* sequence, unsigned int index, const CPoint& at)
{
    CFrameInterface* picture = sequence ? sequence->GetpFrame(index) : nullptr;
    if (picture)
        frame->Blit(picture, at.x, at.y, sequence->GetBlitType());
}

void PlaySound(CSound* sound, bool play)
{
    // Acts only on a change of state, so callers may repeat the same request every frame without
    // restarting a loop that is already playing.
    if (!sound || sound->GetPlaying() == play)
        return;
    if (play)
        sound->Play(0);
    else
        sound->Stop();
}

// Null for a null sprite and for a sprite whose AI is not a ball's, so callers must test the
// result.
CBallAI* BallOf(const CSprite* sprite) { return sprite ? dynamic_cast<CBallAI*>(sprite->GetAI()) : nullptr; }

// One bolt between a and b: split at a midpoint pushed along p until the pieces are short. The
// bolts draw from the cosmetic generator, not LocalRand: drawing happens once per frame, not per
// step, and LocalRand also times the lightning ball's zaps, which must not hang on the frame rate.
void DrawSegment(CFrameInterface* frame, const CFPoint& a, const CFPoint& b, const CFPoint& p, const CColor& colour,
                 float length)
{
    CRand& random = CRand::GetLocalRand();
    const unsigned int n = 5 + random.Rand(5u);
    // The limit is redrawn for each piece and is at least 5, which ends the recursion because
    // length halves at every level. A bolt of 100 goes 50, 25, 12.5, 6.25; a piece of 6.25 is
    // drawn if n is 7 or more, else it splits once more into 3.125, which is always drawn. A
    // length of 0 draws at once.
    if (float(n) > length) {
        frame->LineFloat(a.x, a.y, b.x, b.y, colour, 1.0f);
        return;
    }
    CFPoint middle = (a + b) * 0.5f;
    // The push falls on either side of the line and shrinks with the piece: at length 100 a draw
    // of 0 moves the middle 50 along p, and a draw of 80 moves it 30 the other way. Length is at
    // least 5 here, so the bound given to Rand is never 0.
    const float push = length / 2.0f - float(random.Rand(uint32_t(std::lround(length))));
    middle += p * push;
    DrawSegment(frame, a, middle, p, colour, length / 2.0f);
    DrawSegment(frame, middle, b, p, colour, length / 2.0f);
}

}  // namespace

void DrawElecticity(CFrameInterface* frame, CFPoint* from, CFPoint* to, const CColor& colour, unsigned int strands)
{
    if (!frame || !from || !to)
        return;
    CDemoRecorder& recorder = CDemoRecorder::Instance();
    // The arc is recorded once by its ends, colour and strand count, before any bolt is drawn; the
    // random segments themselves are not written.
    if (recorder.IsRecording())
        recorder.WriteElectricityBlock(colour, strands, *from, *to);
    const CFPoint d = *to - *from;
    // A quarter turn from the arc's direction gives the unit vector p along which midpoints are
    // pushed. The sum can pass a full circle, so 350 degrees becomes 440 and wraps to 80.
    float angle = d.GetAngle0To2PI() + MM_PI_OVER_2;
    if (angle >= MM_2PI)
        angle -= MM_2PI;
    const CFPoint p(MMCos(angle), MMSin(angle));
    const float length = d.GetLength();
    for (unsigned int i = 0; i < strands; ++i)
        DrawSegment(frame, *from, *to, p, colour, length);
}

void CPlayerAI::Draw(CSprite* sprite, CFrameInterface* frame)
{
    CLayeredSprite* ship = m_pShip;
    // Only the ship this AI holds is decorated; any other sprite passed in is ignored.
    if (!ship || sprite != ship || !frame)
        return;
    DrawCatcher(ship, frame);
    DrawDischargeableBall(ship, frame);
    DrawNuclearBeamLauncher(ship, frame);
    DrawNuclearBeam(ship, frame);
    DrawFreeze(ship, frame);
    DrawProbeLauncher(ship, frame);
    DrawShieldLinkage(ship, frame);
    DrawShipSpecialtyActivating(ship, frame);
}

void CPlayerAI::DrawCatcher(CLayeredSprite* ship, CFrameInterface* frame)
{
    // Both loops are stopped here because this is where they are started; without it they would
    // play on after the catcher is lost.
    if (!m_BallCatcher) {
        PlaySound(m_pCanCatchSound, false);
        PlaySound(m_pHoldSound, false);
        return;
    }
    const CFPoint shield = GetShieldPosition(ship);
    // Clamping the size keeps the index inside the five-entry anchor table.
    const float half = ShieldLinkageAnchorX[std::min(m_ShieldSize, kNumShieldSizes - 1)];
    CFPoint left = shield + CFPoint(-half, ShieldLinkageAnchorY);
    CFPoint right = shield + CFPoint(half, ShieldLinkageAnchorY);
    bool near = false;
    CSpriteList& balls = CPlayfield::Instance()->GetSimulationData()->m_BallListA;
    for (unsigned int i = 0; i < balls.GetCount(); ++i) {
        CFPoint ball = balls.GetSprite(i)->m_Position;
        const CFPoint d = ball - shield;
        // Compares squared distances, which avoids a square root; a ball at exactly 90 pixels is
        // out of reach.
        if (!(d.x * d.x + d.y * d.y < kCatcherReachSquared))
            continue;
        near = true;
        DrawElecticity(frame, &left, &ball, kCatcherColour, 2);
        DrawElecticity(frame, &right, &ball, kCatcherColour, 2);
    }
    // Exactly one of the two loops is wanted while the catcher is on: the hold sound with a ball
    // in reach, the can-catch sound otherwise.
    PlaySound(m_pCanCatchSound, !near);
    PlaySound(m_pHoldSound, near);
    // With no ball in reach, the field idles as an arc between the two shield anchors.
    if (!near)
        DrawElecticity(frame, &right, &left, kCatcherColour, 4);
}

void CPlayerAI::DrawDischargeableBall(CLayeredSprite* ship, CFrameInterface* frame)
{
    if (m_ChargerPowerUp == kNone)
        return;
    auto* charger = dynamic_cast<CPowerUpDischargeableBall*>(PowerUpTypeAt(m_ChargerPowerUp));
    if (!charger)
        return;
    const CSpriteLayer* shield = ship->GetLayer(eShieldLayer);
    CFPoint at =
        ship->m_Position + CFPoint(float(charger->m_ShipOverlayPosition.x), float(charger->m_ShipOverlayPosition.y));
    // The launcher picture follows the shield's own offset, and the charging arcs below start from
    // this same point.
    if (shield)
        at += shield->m_FloatOffset;
    DrawAmbientFrame(frame, charger->m_ChargerOverlayForShip, at);
    const float reach = charger->m_ChargingEffectLength;
    CSpriteList& balls = CPlayfield::Instance()->GetSimulationData()->m_BallListA;
    for (unsigned int i = 0; i < balls.GetCount(); ++i) {
        CSprite* sprite = balls.GetSprite(i);
        CBallAI* ball = BallOf(sprite);
        // The static_cast relies on HasPlugIn having been asked for exactly this plug-in class; a
        // null result stays null and is skipped below.
        auto* plugIn = ball ? static_cast<CBallPlugInDischargeableBall*>(
                                  ball->HasPlugIn(CBallPlugInDischargeableBall::SGetClassInfo()))
                            : nullptr;
        const CFPoint d = sprite->m_Position - at;
        // Arcs go only to balls that carry the plug-in, are not yet charged and lie within the
        // charger's reach, so an arc ends once its ball is charged.
        if (!plugIn || plugIn->IsCharged() || !(d.x * d.x + d.y * d.y < reach * reach))
            continue;
        CFPoint target = sprite->m_Position;
        DrawElecticity(frame, &at, &target, charger->m_ChargingEffectColor, charger->m_ChargingEffectLines);
    }
}

void CPlayerAI::DrawNuclearBeamLauncher(CLayeredSprite* ship, CFrameInterface* frame)
{
    if (m_NuclearBeamPowerUp == kNone)
        return;
    auto* beam = dynamic_cast<CPowerUpNuclearBeam*>(PowerUpTypeAt(m_NuclearBeamPowerUp));
    if (beam)
        DrawAmbientFrame(frame, beam->m_ShipOverlaySequence,
                         ship->m_Position +
                             CFPoint(float(beam->m_ShipOverlayPosition.x), float(beam->m_ShipOverlayPosition.y)));
}

void CPlayerAI::DrawNuclearBeam(CLayeredSprite*, CFrameInterface* frame)
{
    // Depends on the time left alone, not on the stored power-up index, so the beam and its
    // launcher show independently. It is placed from the stored origin and does not follow the
    // ship.
    if (!(m_NuclearBeamTime > 0.0f))
        return;
    const CPowerUpNuclearBeam* beam = GetNuclearBeamType();
    if (!beam)
        return;
    // Time left is turned into time elapsed: with 2 seconds of show, 1 of fade and 2.5 left,
    // elapsed is 0.5.
    const float elapsed = beam->m_SecondsToShowBeam + beam->m_SecondsToFadeOut - m_NuclearBeamTime;
    // An overlap of 40 shrinking at 20 per second is 30 after half a second; the floor of 0 keeps
    // the halves from parting once they meet.
    const float spread = std::max(beam->m_OverlapDistance - elapsed * beam->m_BeamSpreadVelocity, 0.0f);
    const CColor white(255, 255, 255, (unsigned char)GetNuclearBeamAlpha());
    const float y = m_BeamOrigin.y + float(beam->m_NuclearBeamYOffset);
    CSequence* left = GetSequenceListItem(beam->m_LeftNuclearBeamSequence);
    CSequence* right = GetSequenceListItem(beam->m_RightNuclearBeamSequence);
    if (CFrame* half = left ? left->GetpFrame(0) : nullptr) {
        // Puts the left half's right edge spread pixels past the origin. The right half mirrors
        // this, so the two overlap by twice the spread and meet at the origin when it reaches 0.
        const float x = m_BeamOrigin.x - float(half->GetWidthRightOfOrigin()) + spread;
        frame->Render(CBlitXParams(half, x, y, 0.0f, 1.0f, 1.0f, white));
    }
    if (CFrame* half = right ? right->GetpFrame(0) : nullptr) {
        const float x = m_BeamOrigin.x + float(half->GetWidthLeftOfOrigin()) - spread;
        frame->Render(CBlitXParams(half, x, y, 0.0f, 1.0f, 1.0f, white));
    }
}

void CPlayerAI::DrawFreeze(CLayeredSprite* ship, CFrameInterface* frame)
{
    if (!(m_FreezeTime > 0.0f))
        return;
    const CPowerUpFreeze* freeze = GetFreezeType();
    if (!freeze)
        return;
    DrawSequenceFrame(frame, GetSequenceListItem(freeze->m_ShipOverlaySequence), GetCurrentFreezeFrameIndex(),
                      Rounded(ship->m_Position +
                              CFPoint(float(freeze->m_ShipOverlayOffset.x), float(freeze->m_ShipOverlayOffset.y))));
}

void CPlayerAI::DrawProbeLauncher(CLayeredSprite* ship, CFrameInterface* frame)
{
    if (m_ProbePowerUp == kNone)
        return;
    auto* probe = dynamic_cast<CPowerUpProbe*>(PowerUpTypeAt(m_ProbePowerUp));
    if (!probe)
        return;
    CFPoint at =
        ship->m_Position + CFPoint(float(probe->m_ShipOverlayPosition.x), float(probe->m_ShipOverlayPosition.y));
    // Attached launchers move with the shield layer's offset; the others stay fixed to the ship's
    // position.
    if (probe->m_AttachToShield)
        if (const CSpriteLayer* shield = ship->GetLayer(eShieldLayer))
            at += shield->m_FloatOffset;
    DrawAmbientFrame(frame, probe->m_ProbeLauncherSequence, at);
}

void CPlayerAI::DrawShieldLinkage(CLayeredSprite* ship, CFrameInterface* frame)
{
    const CFPoint shield = GetShieldPosition(ship);
    const float half = ShieldLinkageAnchorX[std::min(m_ShieldSize, kNumShieldSizes - 1)];
    // The sign mirrors both ends, giving one arc per side: for a ship at (400, 560) they start at
    // (388, 550) and (412, 550).
    for (float s : {-1.0f, 1.0f}) {
        CFPoint from = ship->m_Position + CFPoint(12.0f * s, -10.0f);
        CFPoint to = shield + CFPoint(s * half, ShieldLinkageAnchorY);
        DrawElecticity(frame, &from, &to, kCatcherColour, 1);
    }
}

void CPlayerAI::DrawShipSpecialtyActivating(CLayeredSprite* ship, CFrameInterface* frame)
{
    // A negative frame means no animation, and must be ruled out before the cast to unsigned
    // below.
    if (m_SpecialtyAnimationFrame < 0)
        return;
    // Uses the position the ship was drawn at, rather than rounding m_Position as the freeze
    // overlay does, so the overlay lines up with the ship picture.
    DrawSequenceFrame(frame, GetSpecialtyOverlaySequence(GetShipSpecialtyType()), unsigned(m_SpecialtyAnimationFrame),
                      ship->m_DrawnPosition);
}
