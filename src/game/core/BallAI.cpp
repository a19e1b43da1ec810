// The ball: speed and boosts, walls and the Kids bumper, ship and brick bounces, the spin of its
// picture, small mode, splitting and the plug-in hooks.
#include "game/core/BallAI.h"

#include <cmath>

#include "game/core/ActivePlayers.h"
#include "game/core/Backgrounds.h"
#include "game/core/BallPlugIns.h"
#include "game/core/BrickBase.h"
#include "game/core/BrickPlugIns.h"
#include "game/core/GameType.h"
#include "game/core/LayeredSprite.h"
#include "game/core/ParticleGenerators.h"
#include "game/core/PlayLimits.h"
#include "game/core/PlayerAI.h"
#include "game/core/Playfield.h"
#include "game/progress/UILayout.h"
#include "geometry/Polygon2D.h"
#include "gui/TinkerOption.h"
#include "image/SequenceList.h"
#include "object/ClassInfoList.h"
#include "runtime/Hal.h"
#include "runtime/Message.h"
#include "runtime/MiscMath.h"
#include "runtime/Rand.h"

// Runs a ball from its set-up until it leaves play. Initialize binds the behaviour to its sprite,
// then Update works in a fixed order: game type, plug-ins, speed, picture, walls and finally
// UpdateNext. HitPaddle, HitBrick and HitByObject change the sprite's velocity outside that order,
// and the next step measures the result into m_Speed. During a boost the roles are reversed and
// m_Speed sets the velocity. Plug-ins are owned by the ball and take part in updates, messages,
// drawing, passing through and destroyed bricks. A converted ball bounces without wall sounds,
// speed gain or brick damage until a ship catches it.
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CHitterOfBricks, 1.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CBallAI, 1.0f)

CTinkerCheckBox g_FixedImageBall("Ball Image Fixed", "Debug", false, "");

namespace {

// A step is a sixtieth of a second and velocities are distances per step, hence the factor 60
// wherever a speed per second is recorded: 5.4166665 per step is 325 per second.
constexpr float kStep = 1.0f / 60.0f;
// Serves both as the largest random turn at a bounce and as the half-width of the band that counts
// as nearly horizontal.
constexpr float kTenDegrees = 0.17453292f;
constexpr float kAntiStallTurnHigh = 0.13962634f;   // 8 degrees
constexpr float kAntiStallTurnLow = 0.034906585f;   // 2 degrees
constexpr unsigned int kAntiStallLimitHigh = 2000;  // milliseconds
constexpr unsigned int kAntiStallLimitLow = 8000;
// Below this y the ball gets the longer time limit and the gentler turn of the anti-stall rule in
// AdjustBallAfterBouce.
constexpr float kAntiStallLowLine = 466.0f;
constexpr unsigned int kRecentCloneSteps = 15;
// A split ball with no course goes straight up at the Normal start speed.
constexpr float kSplitDefaultSpeed = 5.4166665f;
// A spread above this (about 359 degrees) is a full circle: the balls are spread evenly.
constexpr float kFullCircleSpread = 6.265732f;

CParticleGeneratorInfo* GeneratorNamed(const char* name)
{
    return ParticleGeneratorInfoList.GetObject(ParticleGeneratorInfoList.FindNoFail(name));
}

// Answers null for a null sprite, for a sprite without a behaviour and for one whose behaviour is
// not a ship, so callers need a single test.
CPlayerAI* ShipOf(const CSprite* sprite) { return sprite ? dynamic_cast<CPlayerAI*>(sprite->GetAI()) : nullptr; }

// The paddle x of a ship sprite: its behaviour's answer, or the sprite's x without one.
float PaddleX(CLayeredSprite* ship)
{
    CPlayerAI* ai = ShipOf(ship);
    return ai ? ai->GetPaddleXPos(ship) : ship->m_Position.x;
}

CPlayfieldServices* Services() { return CPlayfield::GetServices(); }

// v scaled to the length (a zero vector stays zero).
CFPoint WithLength(const CFPoint& v, float length)
{
    const float current = v.GetLength();
    return current > 0.0f ? v * (length / current) : v;
}

bool IsRailBrick(const CBrickBase* brick)
{
    // The class is looked up by name at the first call only and the answer is kept, null included;
    // without the class no brick counts as a rail brick.
    static CClassInfo* s_pRail = GetClassInfoList()->Find("CBrickRail", nullptr);
    return s_pRail && brick->IsA(s_pRail);
}

CPolygon2D MakeBallPolygon(int sides, float radius)
{
    CPolygon2D polygon;
    for (int k = 0; k < sides; ++k) {
        // The corners lie evenly on the circle: 12 sides of radius 9 start at (9, 0) and follow
        // every 30 degrees.
        const float a = MM_2PI * float(k) / float(sides);
        polygon.AddPoint(radius * MMCos(a), radius * MMSin(a), CPolygon2D::kNone);
    }
    polygon.Close();
    return polygon;
}

}  // namespace

// ======================================================================================
// The hitter base
// ======================================================================================

void CHitterOfBricks::AddProperties() {}
CHitterOfBricks::CHitterOfBricks() : CSpriteAI(1, 1) { InitProperties(); }
CHitterOfBricks::~CHitterOfBricks() { FreeProperties(); }
float CHitterOfBricks::GetHitterStrength() { return 1.0f; }

// ======================================================================================
// Set-up
// ======================================================================================

void CBallAI::AddProperties() {}

float CBallAI::GetStartSpeed(unsigned int difficulty)
{
    // Speeds per step; times 60 they are 200, 200, 325, 410 and 520 per second. A difficulty past
    // the table gets 3.0, or 180 per second.
    static const float s_Speeds[5] = {10.0f / 3.0f, 10.0f / 3.0f, 5.4166665f, 6.8333335f, 8.666667f};
    return difficulty < 5 ? s_Speeds[difficulty] : 3.0f;
}

float CBallAI::GetSpeedGainPerBounce(unsigned int difficulty)
{
    // Added to the speed at each bounce: at difficulty 2, a hundred bounces raise 5.4167 per step
    // by 1.25 to about 6.67.
    static const float s_Gains[5] = {0.01f, 0.01f, 0.0125f, 0.014166667f, 0.015f};
    return difficulty < 5 ? s_Gains[difficulty] : 0.0f;
}

CBallAI::CBallAI(unsigned int artIndex) : m_ArtIndex(artIndex)
{
    InitProperties();
    // Art index 0 means that no art was chosen, so the ball of player 0 stands in. Initialize
    // repeats the test.
    if (!m_ArtIndex)
        m_ArtIndex = CActivePlayerList::Instance().GetBallSequenceIndexForPlayer(0);
}

CBallAI::~CBallAI()
{
    for (unsigned int i = m_PlugIns.GetCount(); i-- > 0;)
        delete m_PlugIns[i];
    m_PlugIns.Set(nullptr, 0);
    FreeProperties();
}

// The sprite and its first layer must be in place before plug-ins and small mode are applied,
// because both end in ReselectPropertSpriteArt, which works on that layer. The ball's velocity is
// left to the caller.
void CBallAI::Initialize(CLayeredSprite* sprite, const CArrayPOD<CBallPlugIn*>* plugIns, bool small)
{
    m_pOwnerSprite = sprite;
    m_ConvertedBall = false;
    m_HorizontalRunStart = 0;
    if (sprite)
        sprite->AttachAI(this);
    m_Speed = GetStartSpeed(CPlayfield::Instance()->GetDifficultyType());
    m_SecondsSinceLastBrickHit = 0.0f;
    m_SmallMode = false;
    m_Stopped = false;
    m_HasBounced = false;
    m_LaunchTimer = 0.5f;
    RandomizeBallRotation(false);
    m_BoostStepsLeft = 0;
    m_BoostFactor = 1.0f;
    if (!m_ArtIndex)
        m_ArtIndex = CActivePlayerList::Instance().GetBallSequenceIndexForPlayer(0);
    if (sprite) {
        sprite->m_Drag = 1.0f;
        sprite->AddLayer(GetSequenceListItem(m_ArtIndex));
        // The starting angle comes from LocalRand, so it takes no number from NetRand, which the
        // bounces and spins draw on.
        m_RotationAngle = LocalRand.Rand(0.0f, MM_2PI);
        CSpriteLayer* layer = sprite->GetLayer(0);
        layer->m_Rotation = GetRoundedBallRotationAngleRad(m_RotationAngle);
        layer->SetCurFrameToRandom();
    }
    // Each plug-in is cloned, so the ball that lent the list keeps its own. A null entry or a
    // failed clone is passed over.
    if (plugIns)
        for (CBallPlugIn* plugIn : *plugIns)
            if (plugIn)
                if (auto* clone = static_cast<CBallPlugIn*>(plugIn->CloneObject(__FILE__, __LINE__)))
                    AddPlugIn(clone, false, true);
    if (small)
        EnableSmallMode();
    ReselectPropertSpriteArt();
}

// ======================================================================================
// The step
// ======================================================================================

void CBallAI::Update(CSprite* spriteIn, unsigned int flags)
{
    CLayeredSprite* sprite = m_pOwnerSprite;
    // Only the ball's own sprite gets the full step; for another sprite, or before Initialize, the
    // call is just passed on.
    if (!sprite || spriteIn != sprite) {
        UpdateNext(spriteIn, flags);
        return;
    }
    CPlayfield* playfield = CPlayfield::Instance();
    if (CGameType* type = CGameType::Active())
        type->UpdateBall(this);
    UpdatePlugIns();
    if (m_RecentCloneSteps)
        --m_RecentCloneSteps;
    // The speed is measured before the walls are tested, so a gain from a bounce in this step
    // reaches m_Speed in the next one.
    CalculateBallSpeed(sprite);
    CFPoint& v = sprite->m_Velocity;
    // When the round is over the ball keeps 80 percent of its velocity per step, about 11 percent
    // after ten steps. Its animation and spin fade more slowly, to about 40 percent after sixty.
    if (playfield->m_RoundIsOver) {
        v = v * 0.8f;
        m_FrameStepFactor *= 0.985f;
        m_SpinRate *= 0.985f;
    }
    // Comparing squares avoids a root: the timer runs only above a speed of 1 per step, so a
    // resting ball doesn't count as one that fails to hit bricks.
    if (!m_ConvertedBall && v.x * v.x + v.y * v.y > 1.0f)
        m_SecondsSinceLastBrickHit += kStep;
    AdvanceFrames(sprite);
    BounceOffWalls(sprite);
    // This radius is a static shared by all sprites, so it is set anew in each ball's step, ahead
    // of UpdateNext.
    CSprite::CollideCircleWithRectRadiusHack = GetCurrentCoreRadius();
    if (!m_Stopped && m_TemporaryParticleSteps > 0) {
        --m_TemporaryParticleSteps;
        playfield->SpawnBallSparks2(sprite, m_SmallMode ? 3 : 8, false, 0.0f,
                                    ParticleGeneratorInfoList.GetObject(m_TemporaryParticleGenerator));
    }
    if (m_LaunchTimer > 0.0f)
        m_LaunchTimer -= kStep;
    UpdateNext(sprite, flags);
}

float CBallAI::RightWallX(float radius)
{
    const CBackgroundDefinition* background = CPlayfield::Instance()->m_pBackgroundDefinition;
    // The scoreboard takes the strip from 626 to 800, and without a background it is assumed to
    // show. The radius is subtracted because the ball's centre is tested: for a radius of 9 the
    // answer is 617 or 791.
    return ((!background || background->m_ShowScoreboard) ? 626.0f : 800.0f) - radius;
}

void CBallAI::BounceOffWalls(CLayeredSprite* sprite)
{
    CPlayfield* playfield = CPlayfield::Instance();
    const float r = GetRadius();
    CFPoint& v = sprite->m_Velocity;

    // Top wall.
    const float top = TopWallY(r);
    // Each wall tests the direction as well as the position, so a ball already on its way back
    // isn't turned a second time.
    if (sprite->m_Position.y < top && v.y < 0.0f) {
        v.y = std::fabs(v.y);
        RandomizeBallRotation(true);
        // The ball returns to its last position rather than staying in the wall. If that lay
        // beyond the wall too, it is set 0.1 inside, so the next step starts in the field.
        CFPoint previous = sprite->GetLastPosition();
        if (previous.y < top)
            previous.y = top + 0.1f;
        sprite->SetLastPosition(&previous);
        sprite->SetPosition(previous);
        // The last argument points away from the wall, with y growing downwards: a quarter turn is
        // down from the top wall, 0 is right, half a turn is left and three quarters is up from
        // the bumper.
        WallBounced(sprite, "Bounce.wav", 0, MM_PI_OVER_2);
    }

    // The bumper over the floor of the youngest players.
    if (playfield->GetDifficultyType() == 0) {
        const CUILayout& layout = CUILayout::Instance();
        if (sprite->m_Position.y > 600.0f - r - float(layout.m_KidsBumperThickness) && v.y > 0.0f) {
            const CGameType* type = CGameType::Active();
            // Where each player has their own ball, the bumper takes the ball from its last
            // player, which also gives it the neutral art.
            if (type && type->m_EachPlayerHasOwnBall)
                SetLastTouchedByPlayerIndex(CPlayfield::kNoPlayer);
            v.y = -std::fabs(v.y);
            RandomizeBallRotation(true);
            CFPoint previous = sprite->GetLastPosition();
            if (previous.y > 600.0f - r)
                previous.y = 600.0f - r - 0.1f;
            sprite->SetLastPosition(&previous);
            sprite->SetPosition(previous);
            WallBounced(sprite, nullptr, layout.m_KidsBumperBounceAudio, 3.0f * MM_PI_OVER_2);
        }
    }

    // Out of play.
    if (sprite->m_Position.y > kOutOfPlayY) {
        // The sprite is only marked here, so it is still valid for the side walls below. The
        // message reaches the plug-ins through HandleMessage.
        sprite->MarkForDeletion();
        CMessage message("BallOutOfPlay");
        HandleMessage(&message);
    }

    // Left wall.
    const float left = LeftWallX(r);
    if (sprite->m_Position.x < left && v.x < 0.0f) {
        v.x = std::fabs(v.x);
        RandomizeBallRotation(true);
        CFPoint previous = sprite->GetLastPosition();
        if (previous.x < left) {
            const float old = previous.x;
            previous.x = left + 0.1f;
            // Moves y back along the incoming path to match the shift in x. With left at 20, an
            // old x of 18 and v now (3, 6), x becomes 20.1 and y changes by -2.1 * 6 / 3 = -4.2.
            // v.x can't be zero, as the wall test required it to be negative.
            if (v.y > 0.0f)
                previous.y += (old - previous.x) * v.y / v.x;
        }
        sprite->SetLastPosition(&previous);
        sprite->SetPosition(previous);
        WallBounced(sprite, "Bounce.wav", 0, 0.0f);
    }

    // Right wall.
    const float right = RightWallX(r);
    if (sprite->m_Position.x > right && v.x > 0.0f) {
        v.x = -std::fabs(v.x);
        CFPoint previous = sprite->GetLastPosition();
        const float old = previous.x;
        // Here x is set just inside the wall even if the last position was well inside. For a
        // descending ball y follows the path in either direction: right at 617, an old x of 610
        // and v now (-5, 5) give x 616.9 and y plus 6.9.
        previous.x = right - 0.1f;
        if (v.y > 0.0f)
            previous.y += (old - previous.x) * v.y / v.x;
        RandomizeBallRotation(true);
        sprite->SetLastPosition(&previous);
        sprite->SetPosition(previous);
        WallBounced(sprite, "Bounce.wav", 0, MM_PI);
    }
}

void CBallAI::WallBounced(CLayeredSprite* sprite, const char* sound, unsigned int audio, float direction)
{
    // The sound is either a named file or, where the name is null, an audio index; a converted
    // ball makes neither.
    if (!m_ConvertedBall) {
        if (sound)
            Services()->PlaySound(sound, sprite);
        else
            Services()->PlayAudio(audio);
    }
    SpawnSparks(sprite, true, direction, m_SmallMode ? "Ball Hit Wall Small" : "Ball Hit Wall");
    AdjustBallAfterBouce(true);
}

void CBallAI::SpawnSparks(CLayeredSprite* sprite, bool atContactPoint, float direction, const char* generator)
{
    CPlayfield::Instance()->SpawnBallSparks2(sprite, int(GetRadius()), atContactPoint, direction,
                                             GeneratorNamed(generator));
}

void CBallAI::CalculateBallSpeed(CSprite* sprite)
{
    if (m_ConvertedBall)
        return;
    CPlayfield* playfield = CPlayfield::Instance();
    CFPoint& v = sprite->m_Velocity;
    const float length = v.GetLength();
    // Without a boost the velocity leads and m_Speed follows. Below 1 per second the old m_Speed
    // is kept, so a ball that was stopped still has a speed to leave the paddle with.
    if (m_BoostStepsLeft < 1) {
        if (length * 60.0f > 1.0f) {
            m_Speed = length;
            playfield->RecordBallSpeed(m_Speed * 60.0f);
        }
        return;
    }
    if (length == 0.0f)
        return;
    // The boost fades in a straight line: factor 2 over 4 steps gives 1.75, 1.5, 1.25 and 1.0
    // times m_Speed. The length is set anew each step, so gains from bounces don't last while a
    // boost runs.
    --m_BoostStepsLeft;
    const float m = m_BoostStepsLeft > 0
                        ? (m_BoostFactor - 1.0f) * float(m_BoostStepsLeft) / float(m_BoostStepsTotal) + 1.0f
                        : 1.0f;
    v = v * (m_Speed * m / length);
    // A boost that scales the velocity to almost nothing would leave no direction to work with, so
    // the ball is sent straight up at its start speed.
    if (v.GetLength() < 0.001f)
        v = CFPoint(0.0f, -GetStartSpeed(playfield->GetDifficultyType()));
}

void CBallAI::AdvanceFrames(CSprite* spriteIn)
{
    CSpriteLayer* layer = static_cast<CLayeredSprite*>(spriteIn)->GetLayer(0);
    if (!layer)
        return;
    // With the debug box ticked the picture stands still at its first frame and angle 0, and the
    // kept angle is cleared too, so spinning starts from there once the box is off.
    if (g_FixedImageBall.GetValue()) {
        layer->SetCurFrame(0.0f);
        layer->m_Rotation = 0.0f;
        m_RotationAngle = 0.0f;
        return;
    }
    layer->AdvanceFrameLooped(layer->GetDefaultFrameAdvance() * m_FrameStepFactor);
    // A spin rate of 1 is one turn per second, or 6 degrees per step. The exact angle is kept
    // apart from the rounded one that is drawn; adding to the rounded angle would lose such small
    // steps.
    m_RotationAngle += m_SpinRate * MM_2PI / 60.0f;
    while (m_RotationAngle >= MM_2PI)
        m_RotationAngle -= MM_2PI;
    while (m_RotationAngle < 0.0f)
        m_RotationAngle += MM_2PI;
    layer->m_Rotation = GetRoundedBallRotationAngleRad(m_RotationAngle);
}

float CBallAI::GetRoundedBallRotationAngleRad(float angle)
{
    // Rounds to one of 16 directions, 22.5 degrees apart: 100 degrees is 4.44 parts and becomes
    // 90. 355 degrees rounds up to the full circle, which the loop below brings back to 0.
    float rounded = std::round(16.0f * angle / MM_2PI) * MM_2PI / 16.0f;
    while (rounded >= MM_2PI)
        rounded -= MM_2PI;
    while (rounded < 0.0f)
        rounded += MM_2PI;
    return rounded;
}

void CBallAI::RandomizeBallRotation(bool allowSpin)
{
    // The picture either spins with its frames held or plays its frames without spinning, each in
    // a random direction. With allowSpin false the first draw is skipped and the frames always
    // play.
    if (allowSpin && NetRand.Rand(2u) == 0) {
        m_FrameStepFactor = 0.0f;
        m_SpinRate = NetRand.Rand(2u) ? 1.0f : -1.0f;
    } else {
        m_FrameStepFactor = NetRand.Rand(2u) ? 1.0f : -1.0f;
        m_SpinRate = 0.0f;
    }
}

void CBallAI::AdjustBallAfterBouce(bool allowRandom)
{
    // While a laser sight is visible the random turn and the anti-stall turn are both left out, so
    // the bounce keeps its exact angle.
    if (auto* sight = static_cast<CPowerUpLaserSight*>(HasPlugIn(CPowerUpLaserSight::SGetClassInfo())))
        if (sight->SightIsVisible())
            allowRandom = false;
    m_HasBounced = true;
    if (!m_pOwnerSprite)
        return;
    CFPoint& v = m_pOwnerSprite->m_Velocity;
    if (allowRandom) {
        // About one bounce in ten is turned by up to 10 degrees either way, which breaks up
        // courses that would repeat.
        if (NetRand.Rand(10u) == 3)
            v.Rotate(NetRand.Rand(-kTenDegrees, kTenDegrees));
        const float a = v.GetAngle0To2PI();
        const bool rightward = a < kTenDegrees || a > MM_2PI - kTenDegrees;
        const bool leftward = std::fabs(a - MM_PI) < kTenDegrees;
        if (rightward || leftward) {
            const uint32_t now = GetSystemTickCount();
            // 0 means that no nearly horizontal run is under way. The first such bounce stores the
            // time, and a steeper bounce clears it again.
            if (!m_HorizontalRunStart)
                m_HorizontalRunStart = now;
            const bool low = m_pOwnerSprite->m_Position.y > kAntiStallLowLine;
            const unsigned int limit = low ? kAntiStallLimitLow : kAntiStallLimitHigh;
            const float turn = low ? kAntiStallTurnLow : kAntiStallTurnHigh;
            // The unsigned difference stays right when the tick count wraps. Up to y 466 the ball
            // must have run flat for more than 2 seconds, below it for more than 8.
            if (now - m_HorizontalRunStart > limit) {
                // The sign makes the course steeper in the vertical direction it already has: a
                // rightward ball at 5 degrees downwards goes to 13 with the 8 degree turn. That is
                // outside the band, so the next bounce can end the run.
                if (rightward)
                    v.Rotate(v.y < 0.0f ? -turn : turn);
                else
                    v.Rotate(v.y < 0.0f ? turn : -turn);
            }
        } else {
            m_HorizontalRunStart = 0;
        }
    }
    // The gain comes after the turns, which change only the direction, and applies even when the
    // random part was switched off.
    if (!m_ConvertedBall)
        v = WithLength(v, v.GetLength() + GetSpeedGainPerBounce(CPlayfield::Instance()->GetDifficultyType()));
}

// ======================================================================================
// Bounces and hits
// ======================================================================================

void CBallAI::HitPaddle(CSprite* ballIn, CSprite* shipIn)
{
    auto* ball = static_cast<CLayeredSprite*>(ballIn);
    auto* shipSprite = static_cast<CLayeredSprite*>(shipIn);
    if (!ball || !shipSprite)
        return;
    CPlayfield* playfield = CPlayfield::Instance();
    CPlayerAI* ship = ShipOf(shipSprite);
    const unsigned int player = ship ? ship->GetPlayerIndex() : CPlayfield::kNoPlayer;

    // A converted ball is removed on touching the ship in any case; only while the round runs does
    // a new ball take its place.
    if (m_ConvertedBall) {
        if (!playfield->m_RoundIsOver)
            ConvertToPlayersBall(ball, player);
        ball->MarkForDeletion();
        return;
    }
    CFPoint& v = ball->m_Velocity;
    // Only a falling ball is hit. One that has just bounced is rising, so overlapping the ship for
    // another step doesn't bounce it again.
    if (!(v.y > 0.0f))
        return;

    const CGameType* type = CGameType::Active();
    // The change of possession must be noticed before the next call stores the new player. It
    // sounds only with a single ball in play and separate scores.
    if (m_LastTouchedByPlayer != player && playfield->GetSimulationData()->m_BallListA.GetCount() == 1 &&
        playfield->IsMultiPlayerMode() && type && type->m_EachPlayerHasOwnScore)
        Services()->PlaySound("Multiplayer/Ball Change Possession.ogg", ball);
    SetLastTouchedByPlayerIndex(player);
    const float dx = ball->m_Position.x - PaddleX(shipSprite);
    // A ball this low has missed the top of the ship and is not saved: it keeps its speed but goes
    // on downwards. At speed 5 and right of the paddle, it leaves with about (3.54, 3.54).
    if (ball->m_Position.y > kShipSideHitY) {
        // From the side: down at 45 degrees to the side it hit.
        CFPoint side(v.GetLength(), 0.0f);
        side.Rotate(dx > 0.0f ? MM_PI / 4.0f : 3.0f * MM_PI / 4.0f);
        v = side;
    } else {
        ++playfield->m_TimesBallBouncedOffShip;
        const float angle = SetVelocityFromPaddle(shipSprite);
        const CFPoint previous = ball->GetLastPosition();
        ball->SetPosition(previous);
        // The bounce angle is measured from straight up, whereas spark directions count from the
        // right, so a quarter turn is taken off.
        SpawnSparks(ball, true, angle - MM_PI_OVER_2, "Ball Hit Ship Small");
        // No random turn here, so the angle the player aimed for holds; the speed gain still
        // applies.
        AdjustBallAfterBouce(false);
        if (ship)
            ship->ShieldWasHitByBall(shipSprite, ball);
    }
    Services()->PlaySound("Bounce.wav", ball);
}

void CBallAI::ConvertToPlayersBall(CLayeredSprite* sprite, unsigned int player)
{
    m_ConvertedBall = false;
    CSpriteList& balls = CPlayfield::Instance()->GetSimulationData()->m_BallListA;
    // A full list takes no more: the small ball only goes.
    if (!CPlayLimits::MayHoldAnother(CPlayLimits::eBalls, balls.GetCount()))
        return;
    CFPoint velocity = sprite->m_Velocity;
    // The new ball takes the pace of the first ball in play, if that one is moving, and keeps its
    // own direction. Otherwise the small ball's velocity is used unchanged.
    if (CSprite* first = balls.GetFirst())
        if (auto* firstBall = dynamic_cast<CBallAI*>(first->GetAI()))
            if (firstBall->m_Speed > 0.1f)
                velocity = WithLength(velocity, firstBall->m_Speed);
    auto* fresh = new CLayeredSprite;
    fresh->SetPosition(sprite->m_Position);
    fresh->m_Velocity = velocity;
    // Art 0 lets the ball start with the default art; SetLastTouchedByPlayerIndex then changes it
    // to the catching player's.
    auto* ball = new CBallAI(0);
    ball->Initialize(fresh, nullptr, false);
    ball->SetLastTouchedByPlayerIndex(player);
    balls.AddToEnd(fresh);
}

float CBallAI::SetVelocityFromPaddle(CLayeredSprite* ship)
{
    const float angle = GetAngleToBounceOffPaddle(ship);
    // Starts from straight up at m_Speed and turns by the paddle angle, so the incoming direction
    // has no influence on the way the ball leaves.
    CFPoint v(0.0f, -m_Speed);
    v.Rotate(angle);
    if (m_pOwnerSprite)
        m_pOwnerSprite->m_Velocity = v;
    RandomizeBallRotation(true);
    return angle;
}

float CBallAI::GetAngleToBounceOffPaddle(CLayeredSprite* ship)
{
    return GetAngleToBounceOffPaddle(ship, m_pOwnerSprite ? m_pOwnerSprite->m_Position.x : 0.0f);
}

float CBallAI::GetAngleToBounceOffPaddle(CLayeredSprite* ship, float x)
{
    // The angle grows evenly with the distance from the paddle's middle: 31 to the right gives
    // 22.5 degrees and 62 gives 45. It is not limited, so a wider hit leaves flatter still.
    return ship ? (x - PaddleX(ship)) / 62.0f * (MM_PI / 4.0f) : 0.0f;
}

void CBallAI::HitBrick(CSprite* ballSprite, CSprite* brickSprite, bool passedThrough, const CFPoint& normal)
{
    // A ball that goes through the brick neither turns nor gains speed, but the damage below is
    // still dealt.
    if (!passedThrough) {
        RandomizeBallRotation(true);
        AdjustBallAfterBouce(true);
    }
    if (m_ConvertedBall)
        return;
    CBrickBase* brick = brickSprite ? dynamic_cast<CBrickBase*>(brickSprite->GetAI()) : nullptr;
    if (!brick)
        return;

    CBallPlugIn* fire = nullptr;
    CBallPlugIn* rail = nullptr;
    CBallPlugInAcidBall* acid = nullptr;
    // The three kinds are gathered first because they act in a set order, whatever their order in
    // the list.
    for (CBallPlugIn* plugIn : m_PlugIns) {
        if (!plugIn)
            continue;
        if (!fire && plugIn->IsA(CBallPlugInFireBall::SGetClassInfo()))
            fire = plugIn;
        if (!rail && plugIn->IsA(CBallPlugInRailBall::SGetClassInfo()))
            rail = plugIn;
        if (plugIn->IsA(CBallPlugInAcidBall::SGetClassInfo()))
            acid = static_cast<CBallPlugInAcidBall*>(plugIn);
    }

    bool result = false;
    bool acidTookIt = false;
    bool settled = false;
    // Acid is tried first and has three outcomes: the brick dissolves, it was already destroyed by
    // the message or the infection call, or it refuses. Only a refusal by a brick still standing
    // leads on to the ordinary hit below.
    if (acid) {
        CBrickHitByBallOrShotMessage message(this);
        brick->GetScriptRoot()->HandleMessage(&message);
        CBrickBase::CInfectParams infect;
        infect.m_pBall = this;
        brick->AboutToInfect(&infect);
        if (!brick->IsDestroyed() && !infect.m_Refused) {
            // The hitting player is set before the acid acts, so the brick already knows whose
            // ball it was.
            brick->SetHittingPlayer(GetPlayerIndex());
            acid->AcidDestoyedBrick(brick);
            result = acidTookIt = settled = true;
        } else if (brick->IsDestroyed()) {
            result = settled = true;
        }
    }
    if (!settled) {
        // A rail ball destroys the brick outright, and the ordinary hit still follows, so its
        // result decides whether the hit timer is reset.
        if (rail) {
            CBrickBase::CDestroyParams destroy(this, ballSprite, false);
            brick->Destroy(&destroy);
        }
        // With fire the result comes from the explosion and the answer of WasHit is not used. Rail
        // bricks are exempt and take a plain hit.
        if (fire && !IsRailBrick(brick)) {
            result = brick->DestroyAndExplodeNeighbors(m_SmallMode ? 0.75f : 1.25f, 0.0f, ballSprite);
            brick->WasHit(this, normal);
        } else {
            result = brick->WasHit(this, normal);
        }
    }

    // A brick taken by acid counts as destroyed for the plug-ins even if it does not say so itself
    // yet. Sparks are shown only when the brick stands.
    if (brick->IsDestroyed() || acidTookIt) {
        CBallPlugIn::CDestroyedBrickParams params;
        params.m_pBrick = brick;
        for (CBallPlugIn* plugIn : m_PlugIns)
            if (plugIn)
                plugIn->BallDestroyedBrick(&params);
    } else if (m_pOwnerSprite) {
        SpawnSparks(m_pOwnerSprite, true, normal.GetAngle0To2PI(),
                    m_SmallMode ? "Ball Hit Brick Small" : "Ball Hit Brick");
    }
    if (result)
        m_SecondsSinceLastBrickHit = 0.0f;
}

void CBallAI::HitByObject(CSprite* other)
{
    if (!m_pOwnerSprite || !other)
        return;
    CFPoint& v = m_pOwnerSprite->m_Velocity;
    const float speed = v.GetLength();
    // The push alters only the direction, as the old length is restored below: a ball at (0, -5)
    // struck by an object at (5, 0) becomes (3, -5) and then about (2.57, -4.29).
    v += other->m_Velocity * 0.6f;
    // The sparks fly the way the push goes.
    SpawnSparks(m_pOwnerSprite, true, other->m_Velocity.GetAngle0To2PI(),
                m_SmallMode ? "Ball Hit Wall Small" : "Ball Hit Wall");
    v = WithLength(v, speed);
}

// ======================================================================================
// Speed
// ======================================================================================

void CBallAI::AdjustSpeed(float factor)
{
    if (!(m_Speed < kMaximumAdjustableSpeed))
        return;
    // Both values are scaled together: without a boost m_Speed would follow the velocity anyway,
    // but during one the velocity is rebuilt from m_Speed.
    if (m_pOwnerSprite)
        m_pOwnerSprite->m_Velocity = m_pOwnerSprite->m_Velocity * factor;
    m_Speed *= factor;
    CPlayfield::Instance()->RecordBallSpeed(m_Speed * 60.0f);
}

void CBallAI::GiveSpeedBoost(float factor, unsigned int steps)
{
    // A new boost replaces a running one instead of adding to it. m_Speed stays the base speed, to
    // which the ball returns when the steps run out.
    m_BoostStepsLeft = int(steps);
    m_BoostStepsTotal = steps;
    m_BoostFactor = factor;
    if (m_pOwnerSprite)
        m_pOwnerSprite->m_Velocity = WithLength(m_pOwnerSprite->m_Velocity, m_Speed * factor);
}

void CBallAI::SetTemporaryParticles(unsigned int generator, unsigned int steps)
{
    m_TemporaryParticleGenerator = generator;
    m_TemporaryParticleSteps = int(steps);
}

// ======================================================================================
// Splitting
// ======================================================================================

void CBallAI::Multiply(unsigned int count, unsigned int particleGenerator, unsigned int particleSteps, float spread,
                       float spacing)
{
    CPlayfield* playfield = CPlayfield::Instance();
    CSpriteList& balls = playfield->GetSimulationData()->m_BallListA;
    if (!CPlayLimits::MayHoldAnother(CPlayLimits::eBalls, balls.GetCount()) || playfield->m_RoundIsOver ||
        !m_pOwnerSprite)
        return;
    CFPoint v = m_pOwnerSprite->m_Velocity;
    if (v.GetLength() < 0.1f)
        v = CFPoint(0.0f, -kSplitDefaultSpeed);
    CFPoint direction = v;
    direction.Normalize();
    // The original counts as one of the balls, so at most count - 1 are made. The limit is tested
    // each time because each new ball lengthens the list.
    for (unsigned int i = 1; i < count && CPlayLimits::MayHoldAnother(CPlayLimits::eBalls, balls.GetCount()); ++i) {
        auto* sprite = new CLayeredSprite;
        CFPoint at = m_pOwnerSprite->m_Position;
        // Spaced balls trail behind the original: count 3 and spacing 20 put them 10 and 20 back
        // along its course.
        if (spacing >= 1.0f)
            at -= direction * (float(i) / float(count - 1) * spacing);
        sprite->SetPosition(at);
        sprite->SetLastPosition(&at);
        // A partial spread is centred on the course: 90 degrees with count 3 gives -15 and +15. A
        // full circle is not shifted: with count 4 the new balls go to 90, 180 and 270 degrees,
        // and the original holds 0.
        float turn = spread / float(count) * float(i);
        if (!(spread > kFullCircleSpread))
            turn -= spread / 2.0f;
        CFPoint velocity = v;
        velocity.Rotate(turn);
        sprite->m_Velocity = velocity;

        auto* ball = new CBallAI(m_ArtIndex);
        ball->m_LastTouchedByPlayer = m_LastTouchedByPlayer;
        ball->Initialize(sprite, &m_PlugIns, m_SmallMode);
        ball->m_RecentCloneSteps = kRecentCloneSteps;
        // The boost is copied after Initialize, which would have cleared it.
        ball->m_BoostStepsLeft = m_BoostStepsLeft;
        ball->m_BoostStepsTotal = m_BoostStepsTotal;
        ball->m_BoostFactor = m_BoostFactor;
        ball->m_TemporaryParticleSteps = m_TemporaryParticleSteps;
        ball->m_TemporaryParticleGenerator = m_TemporaryParticleGenerator;
        if (particleSteps)
            ball->SetTemporaryParticles(particleGenerator, particleSteps);
        balls.AddToEnd(sprite);
    }
    if (particleSteps)
        SetTemporaryParticles(particleGenerator, particleSteps);
}

// ======================================================================================
// Plug-ins and art
// ======================================================================================

void CBallAI::AddPlugIn(CBallPlugIn* plugIn, bool append, bool levelUpSameKind)
{
    // The ball takes over the plug-in given: it either joins the list or, when one of the same
    // class only rises a level, is deleted at once. The caller's pointer must not be used after a
    // level-up.
    if (!plugIn)
        return;
    // Going backwards lets an incompatible plug-in be removed without skipping the one before it.
    for (unsigned int i = m_PlugIns.GetCount(); i-- > 0;) {
        CBallPlugIn* existing = m_PlugIns[i];
        if (levelUpSameKind && existing->GetClassInfo() == plugIn->GetClassInfo()) {
            CBallPlugIn::CIncrementLevelParams params;
            existing->IncrementLevel(&params);
            delete plugIn;
            return;
        }
        if (!existing->GetCanBeUsedAtSameTimeAs(plugIn)) {
            m_PlugIns.RemoveByIndex(i);
            delete existing;
        }
    }
    if (append)
        m_PlugIns.Add(plugIn);
    else
        m_PlugIns.InsertAt(0, plugIn);
    // Attaching comes before activating, so the plug-in has its ball when it starts, and the art
    // is chosen again last.
    plugIn->AttachToBall(this);
    CBallPlugIn::CActivateParams params;
    plugIn->Activate(&params);
    ReselectPropertSpriteArt();
}

void CBallAI::RemovePlugIn(CBallPlugIn* plugIn)
{
    for (unsigned int i = 0; i < m_PlugIns.GetCount(); ++i)
        if (m_PlugIns[i] == plugIn) {
            // Only a plug-in found in the list is deleted; an unknown pointer is left alone. The
            // loop ends here because the later entries have moved down.
            m_PlugIns.RemoveByIndex(i);
            delete plugIn;
            return;
        }
}

CBallPlugIn* CBallAI::HasPlugIn(const CClassInfo* type) const
{
    // IsA also accepts derived classes, and the first match in list order is the answer.
    for (CBallPlugIn* plugIn : m_PlugIns)
        if (plugIn && plugIn->IsA(type))
            return plugIn;
    return nullptr;
}

bool CBallAI::GetCanDestoyAnyDestructibleBrickInSingleHit()
{
    for (CBallPlugIn* plugIn : m_PlugIns)
        if (plugIn && plugIn->GetCanDestoyAnyDestructibleBrickInSingleHit())
            return true;
    return false;
}

void CBallAI::UpdatePlugIns()
{
    CBallPlugIn::CUpdateParams params;
    // The count is read again on each pass, so the loop stays within the list if an update changes
    // its length. HandleMessage does the same.
    for (unsigned int i = 0; i < m_PlugIns.GetCount(); ++i)
        if (m_PlugIns[i])
            m_PlugIns[i]->Update(&params);
}

void CBallAI::HandleMessage(CMessage* message)
{
    for (unsigned int i = 0; i < m_PlugIns.GetCount(); ++i)
        if (m_PlugIns[i])
            m_PlugIns[i]->HandleMessage(message);
}

void CBallAI::Draw(CSpriteAIDrawParams* params)
{
    CBallPlugIn::CDrawParams draw;
    draw.m_pSpriteFrame = params->m_pOffsetFrame;
    draw.m_pFrame = params->m_pFrame;
    // The plug-ins draw before the base class does, so whatever they paint comes first.
    for (CBallPlugIn* plugIn : m_PlugIns)
        if (plugIn)
            plugIn->Draw(&draw);
    CHitterOfBricks::Draw(params);
}

void CBallAI::DrawBackgroundEffects(CFrameInterface* frame)
{
    CBallPlugIn::CDrawParams draw;
    draw.m_pFrame = frame;
    for (CBallPlugIn* plugIn : m_PlugIns)
        if (plugIn)
            plugIn->DrawBackgroundEffects(&draw);
}

void CBallAI::EnableSmallMode()
{
    // Leaving early keeps a ball that is already small from restarting its animation.
    if (m_SmallMode)
        return;
    m_SmallMode = true;
    ReselectPropertSpriteArt();
}

void CBallAI::DisableSpecialMode2()
{
    m_SmallMode = false;
    // Each plug-in leaves the list before it is deleted, and the art is chosen only once they are
    // all gone, so none of them can still affect the picture.
    for (unsigned int i = m_PlugIns.GetCount(); i-- > 0;) {
        CBallPlugIn* plugIn = m_PlugIns[i];
        m_PlugIns.RemoveByIndex(i);
        delete plugIn;
    }
    ReselectPropertSpriteArt();
}

void CBallAI::ReselectPropertSpriteArt()
{
    if (!m_pOwnerSprite)
        return;
    if (CSpriteLayer* layer = m_pOwnerSprite->GetLayer(0)) {
        // The frame goes back to 0 before the switch, since the new sequence may have fewer
        // frames.
        layer->SetCurFrame(0.0f);
        layer->SetSequence(m_SmallMode ? GetSequenceListItem(DefaultSequenceList.FindNoFail("Small Ball"))
                                       : GetSequenceListItem(m_ArtIndex));
    }
    // The plug-ins come last, so they can replace the picture just set.
    CBallPlugIn::CReselectArtParams params;
    for (unsigned int i = 0; i < m_PlugIns.GetCount(); ++i)
        if (m_PlugIns[i])
            m_PlugIns[i]->ReselectPropertSpriteArt(&params);
}

void CBallAI::SetLastTouchedByPlayerIndex(unsigned int player)
{
    m_LastTouchedByPlayer = player;
    const unsigned int art = player == CPlayfield::kNoPlayer
                                 ? DefaultSequenceList.FindNoFail("Ball")
                                 : CActivePlayerList::Instance().GetBallSequenceIndexForPlayer(player);
    // The art is set again only when it differs, because ReselectPropertSpriteArt restarts the
    // animation.
    if (art != m_ArtIndex) {
        m_ArtIndex = art;
        ReselectPropertSpriteArt();
    }
}

// ======================================================================================
// Queries
// ======================================================================================

void CBallAI::CheckSync2() {}

float CBallAI::GetHitterStrength()
{
    // A small ball hits at half strength unless one of its plug-ins destroys a brick in a single
    // hit, which lifts it back to full.
    if (m_SmallMode && !GetCanDestoyAnyDestructibleBrickInSingleHit())
        return 0.5f;
    return 1.0f;
}

unsigned int CBallAI::GetNumberOfSpecialAttributesBallHas()
{
    unsigned int count = m_SmallMode ? 1 : 0;
    bool starfish = false;
    // Starfish count once however many there are: a small ball with two of them and a fire ball
    // has 3 special attributes.
    for (CBallPlugIn* plugIn : m_PlugIns) {
        if (!plugIn)
            continue;
        if (plugIn->IsA(CBallPlugInStarFish::SGetClassInfo()))
            starfish = true;
        else
            ++count;
    }
    return count + (starfish ? 1 : 0);
}

// The first rule that applies decides: a plug-in that wants to pass wins over the brick, a brick
// answers for itself, and other sprites are left to the base class.
bool CBallAI::GetIsPassable(const CSprite* self, const CSprite* other, const CCollideInputs* inputs)
{
    CBallPlugIn::CShouldPassThroughParams params;
    params.m_pOther = other;
    params.m_pInputs = inputs;
    for (CBallPlugIn* plugIn : m_PlugIns)
        if (plugIn && plugIn->GetShouldPassThrough(&params))
            return true;
    if (other)
        if (auto* brick = dynamic_cast<CBrickBase*>(other->GetAI()))
            return brick->HitterShouldPass(this);
    return CHitterOfBricks::GetIsPassable(self, other, inputs);
}

// A ship keeps a pointer to the sprite of the ball it holds, so that sprite must not be deleted
// until it is let go.
bool CBallAI::IsSafeToDelete(const CSprite*) { return !IsHeldByPlayerShip(); }

bool CBallAI::IsHeldByPlayerShip()
{
    if (!m_pOwnerSprite)
        return false;
    CSpriteList& ships = CPlayfield::Instance()->GetSimulationData()->m_PlayerShips;
    for (unsigned int i = 0; i < ships.GetCount(); ++i)
        if (CPlayerAI* ship = ShipOf(ships.GetSprite(i)))
            if (ship->m_pHeldBall == m_pOwnerSprite)
                return true;
    return false;
}

const CPolygon2D* CBallAI::GetNormalBallPolygon()
{
    // Built at the first call and shared by all normal balls, so the pointer stays valid and must
    // not be freed.
    static const CPolygon2D s_Polygon = MakeBallPolygon(12, 9.0f);
    return &s_Polygon;
}

const CPolygon2D* CBallAI::GetSmallBallPolygon()
{
    static const CPolygon2D s_Polygon = MakeBallPolygon(8, 3.0f);
    return &s_Polygon;
}

const CPolygon2D* CBallAI::GetCollisionPolygon(CSprite*)
{
    return m_SmallMode ? GetSmallBallPolygon() : GetNormalBallPolygon();
}

void CBallAI::GetPlayfieldClippingRectForBallPosition(CFRect* rect) const
{
    const float r = GetRadius();
    // These are limits for the ball's centre: a radius of 9 gives 20 on the left, 19 at the top
    // and 617 on the right. The bottom is the line where the ball leaves play, without the radius.
    rect->left = 11.0f + r;
    rect->top = 10.0f + r;
    rect->right = 626.0f - r;
    rect->bottom = kOutOfPlayY;
}

bool CBallAI::FindCollisionPointWithPlayerShip(unsigned int shipIndex, const CFPoint& step, const CFPoint& fromIn,
                                               const CFPoint& toIn, CFPoint* hit, float* distance)
{
    *distance = 9999.0f;
    CFrameInterface* frame = m_pOwnerSprite ? m_pOwnerSprite->GetCurFrame() : nullptr;
    CSpriteList& ships = CPlayfield::Instance()->GetSimulationData()->m_PlayerShips;
    if (!frame || shipIndex >= ships.GetCount())
        return false;
    CSprite* ship = ships.GetSprite(shipIndex);
    if (!ship->IsVisible())
        return false;
    const float r = GetRadius();
    CRect box;
    ship->GetBoundingRect(&box);
    // Growing the ship's box by the radius lets the ball be treated as a point in the rough tests
    // below.
    const CFRect grown(float(box.left + ship->m_DrawnPosition.x) - r, float(box.top + ship->m_DrawnPosition.y) - r,
                       float(box.right + ship->m_DrawnPosition.x) + r, float(box.bottom + ship->m_DrawnPosition.y) + r);
    CFPoint from = fromIn;
    CFPoint to = toIn;
    // A falling ball above the ship jumps along its course to the top of the box: from (100, 400)
    // with step (2, 4) and a top of 540, x becomes 170. The distance to the ship's middle is
    // reported even if the ball then misses.
    if (from.y < kShipSideHitY && step.y > 0.0f) {
        from.x += (grown.top - from.y) * step.x / step.y;
        from.y = grown.top;
        *distance = std::fabs(from.x - ship->m_Position.x);
        to.x = from.x + (grown.bottom - from.y) * step.x / step.y;
    }
    // When both ends of the path lie beyond the same side of the box, no point between them can
    // touch it.
    if (!(from.x < grown.right || to.x < grown.right))
        return false;
    if (!(from.x > grown.left || to.x > grown.left))
        return false;
    // The walk below advances by the step until it passes to.y, so a ball that isn't falling would
    // never end it.
    if (step.y <= 0.0f)
        return false;
    for (CFPoint point = from; point.y <= to.y; point += step) {
        if (point.y > kShipSideHitY)
            return false;
        // The exact test uses the ball's current frame at whole pixels, and the first touching
        // point along the path is the one answered.
        if (ship->Collide(frame, int(std::lround(point.x)), int(std::lround(point.y)))) {
            *hit = point;
            return true;
        }
    }
    return false;
}
