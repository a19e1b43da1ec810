// Test player for scripted runs and the level benchmark: at each step it reads where the ship,
// the balls and the falling capsules are and answers with input only, as a player would: mouse
// motion that brings the ship's paddle under the ball about to come down (or under a capsule
// while no ball is coming), a click of the left button (the default "Shoot") while the ship
// holds a ball, and the right button ("Recall To Ship") held for a few steps when a fast ball
// would pass the paddle's top between two steps. It never changes the game's state. The ball is
// made to land where the paddle sends it towards a brick that must go (another one after every
// return, so that no rally repeats itself for ever); a designer testing a level's rings has it
// go for the gold rings not yet collected first.
#pragma once

#include <SDL/SDL.h>

#include <algorithm>
#include <cmath>

#include <vector>

#include "SdlEvents.h"
#include "app/ZimboFrolic.h"
#include "game/bricks/BrickCoin.h"
#include "game/core/BallAI.h"
#include "game/core/BrickBase.h"
#include "game/core/LayeredSprite.h"
#include "game/core/PlayerAI.h"
#include "game/core/Playfield.h"
#include "geometry/Polygon2D.h"

class CBallFollower {
public:
    // Pushes this step's input events; false when there is no ship to steer.
    bool Step()
    {
        CPlayfield* playfield = CPlayfield::Instance();
        CPlayfieldSimulationData* data = playfield->GetSimulationData();
        if (data->m_PlayerShips.GetCount() <= m_ShipIndex)
            return false;
        auto* ship = static_cast<CLayeredSprite*>(data->m_PlayerShips.GetSprite(m_ShipIndex));
        auto* player = dynamic_cast<CPlayerAI*>(ship->GetAI());
        if (m_ButtonDown) {
            Button(false);
            m_ButtonDown = false;
        } else if (player && player->m_pHeldBall && ++m_HeldSteps > kStepsBeforeLaunch) {
            Button(true);
            m_ButtonDown = true;
            m_HeldSteps = 0;
        }
        if (!m_Follow)
            return true;

        const CRect& field = playfield->m_PlayfieldRect;
        float target = ship->m_Position.x;
        bool coming = false;
        bool recall = false;
        CSprite* ball = LowestFallingBall(data->m_BallListA, &coming, m_pMouse ? ship : nullptr);
        // A ball about to pass the paddle's top without touching it (one that has just come in
        // at the ship's height) is lost: another one coming down is followed instead.
        if (ball && coming && !Bumper(playfield) && Lost(playfield, ball, player, ship)) {
            bool other = false;
            CSprite* next = LowestFallingBall(data->m_BallListA, &other, m_pMouse ? ship : nullptr, ball);
            if (next && other)
                ball = next;
        }
        if (ball && coming) {
            const CWalls walls = Walls(playfield, ball);
            const CCourse course = CourseOf(ball);
            const float contact = PaddleTop(player, ship) - walls.m_Radius;
            const CMeeting meeting = Meet(course, walls, contact);
            float side = 0.0f;
            if (meeting.m_Steps > 0 && !Returns(meeting, contact) && player && !Bumper(playfield))
                recall = PlanRecall(course, walls, contact, meeting, ship, &side);
            if (side > 0.0f) {
                target = side;
            } else {
                const CPolygon2D* ballShape = ball->GetCollisionPolygon();
                const float ballBottom = ballShape ? float(ballShape->GetBounds().bottom) : 0.0f;
                const float landing =
                    LandingX(ball, PaddleTop(player, ship) - ballBottom, float(field.left), float(field.right));
                // A ball that comes in flat would meet the end of the shield from the side: it
                // is taken near the middle.
                const bool flat = std::fabs(ball->m_Velocity.x) > 1.5f * ball->m_Velocity.y;
                const float limit = flat ? 4.0f : AimLimit(player, ship);
                target = landing - Aim(data->m_Bricks, landing, ship->m_Position.y, limit, field);
            }
        } else if (CSprite* capsule = m_CatchCapsules ? LowestSprite(data->m_PowerUps) : nullptr) {
            target = capsule->m_Position.x;
        } else if (ball) {
            target = ball->m_Position.x;
        }
        // A return: the next ball lands elsewhere on the paddle.
        if (ball && !coming && m_WasComing)
            ++m_Returns;
        m_WasComing = ball && coming;
        m_X = PointerFor(target);
        if (m_pMouse)
            m_pMouse->SetXPosition(m_X);
        else
            PushMouseMotion(m_X, kPointerY);
        if (recall != m_RecallDown)
            Recall(recall);
        return true;
    }

    bool m_Follow = true;          // off: the ship stays where it is and the balls fall
    bool m_CatchCapsules = false;  // steer under capsules while no ball comes down
    // Aim at the level's gold rings not yet collected while there are any, then at the bricks
    // that must go: a test play that also tests the rings (a ring is passed through, not hit).
    bool m_RingsFirst = false;
    // A player of a game for several mice: the ship of the playfield's list it steers, and its
    // own mouse, which is moved and clicked in place of the system pointer; it follows the
    // balls its ship launched (any ball while none is left of them).
    unsigned int m_ShipIndex = 0;
    CZimboFrolicMouse* m_pMouse = nullptr;
    unsigned int m_Returns = 0;    // balls sent back up

private:
    static constexpr float kSteeringRange = 567.0f;  // the pointer's width moves the ship this far
    static constexpr float kSteeringLeft = 35.0f;
    static constexpr float kScreenWidth = 800.0f;
    static constexpr int kPointerY = 500;
    static constexpr int kStepsBeforeLaunch = 20;
    // How far a held recall turns the balls at each step, towards a point below the ship.
    static constexpr float kRecallTurn = 0.037815467f;
    static constexpr float kRecallBelowShip = 100.0f;
    // Steps between the last turn and the meeting, for the shield (which trails the ship when it
    // jumps) to come back under the ship.
    static constexpr int kSettleSteps = 4;
    // A longer recall turns the ball too far off its way.
    static constexpr int kMostTurns = 40;
    // How close to either end of the band where the paddle sends the ball back a foreseen
    // meeting may fall and still count: the shapes are met by their pixels, at whole positions.
    static constexpr float kBandMargin = 0.3f;

    // A ball as the game moves it: where it is, its velocity per step, and what is left of a
    // change of speed that wears off (the ball's speed then changes at every step).
    struct CCourse {
        CFPoint m_Position;
        CFPoint m_Velocity;
        float m_Speed = 0.0f;
        int m_BoostStepsLeft = 0;
        unsigned int m_BoostStepsTotal = 0;
        float m_BoostFactor = 1.0f;
    };
    // What turns a ball back on its way down: the top and side walls (for its radius) and the
    // speed each bounce adds.
    struct CWalls {
        float m_Radius = 0.0f;
        float m_Right = 0.0f;
        float m_Gain = 0.0f;
    };
    // When a ball coming down first reaches the shield's top (steps from now, 0: never), and
    // the height of its last step above the ship's side height.
    struct CMeeting {
        int m_Steps = 0;
        float m_LastY = -1.0f;
    };

    // Where on the paddle the ball should land, right of its centre: the paddle sends a ball
    // (x - paddle) / 62 x 45 degrees off the vertical, so the offset that aims it at one of the
    // bricks that must go, changing with every return, with a little of a cycle of offsets added;
    // never beyond the limit (inside the shield).
    float Aim(CSpriteList& bricks, float landing, float shipY, float limit, const CRect& field) const
    {
        static const float s_Jitter[] = {-3.0f, 2.0f, 0.0f, 4.0f, -5.0f, 1.0f, 3.0f, -2.0f};
        std::vector<const CSprite*> required;
        std::vector<const CSprite*> rings;
        for (unsigned int i = 0; i < bricks.GetCount(); ++i) {
            CSprite* sprite = bricks.GetSprite(i);
            auto* brick = dynamic_cast<CBrickBase*>(sprite->GetAI());
            if (!brick || sprite->IsMarkedForDeletion())
                continue;
            if (brick->NeedToDestroyToWin())
                required.push_back(sprite);
            auto* coin = dynamic_cast<CBrickCoin*>(brick);
            if (m_RingsFirst && coin && !coin->m_Collected && coin->m_GoldRingNumber >= 1 &&
                coin->m_GoldRingNumber <= CBrickStyleSheetCoin::kRingsPerLevel)
                rings.push_back(sprite);
        }
        auto offsetTowards = [landing](float x, float rise) {
            return std::atan2(x - landing, std::max(rise, 1.0f)) / 0.7853982f * 62.0f;
        };
        // A ring is small and is left once it is collected: it is aimed at without the cycle of
        // offsets, the ring nearest the landing first.
        const bool forRings = !rings.empty();
        if (forRings)
            std::sort(rings.begin(), rings.end(), [landing](const CSprite* a, const CSprite* b) {
                return std::fabs(a->m_Position.x - landing) < std::fabs(b->m_Position.x - landing);
            });
        const std::vector<const CSprite*>& targets = forRings ? rings : required;
        float offset = 0.0f;
        if (!targets.empty()) {
            const CSprite* target = forRings ? targets.front() : targets[(m_Returns * 7u) % targets.size()];
            offset = offsetTowards(target->m_Position.x, shipY - target->m_Position.y);
            if (std::fabs(offset) > limit) {
                // Out of reach from here (a brick in a corner): the ball is sent up to the top
                // and down again so that it comes back under the brick, folded off the side
                // walls; from there the next return reaches it.
                const float left = float(field.left);
                const float width = std::max(float(field.right - field.left), 1.0f);
                const float rise = 2.0f * (shipY - float(field.top));
                for (int k = -2; k <= 2; ++k)
                    for (const float image : {target->m_Position.x, 2.0f * left - target->m_Position.x}) {
                        const float candidate = offsetTowards(image + 2.0f * float(k) * width, rise);
                        if (std::fabs(candidate) < std::fabs(offset))
                            offset = candidate;
                    }
            }
        }
        return std::clamp(offset + (forRings ? 0.0f : s_Jitter[m_Returns % 8]), -limit, limit);
    }
    // The height at which a ball meets the shield: the top of its collision shape (a ball that
    // comes down at an angle is that much further along when it gets there than at the ship's
    // centre).
    static float PaddleTop(CPlayerAI* player, CLayeredSprite* ship)
    {
        const CPolygon2D* shape = player ? player->GetCollisionPolygon(ship) : nullptr;
        const float y = player ? player->GetShieldPosition(ship).y : ship->m_Position.y;
        return shape ? y + float(shape->GetBounds().top) : y;
    }
    // How far off the paddle's centre a ball may be made to land: on the flat of the shield's
    // collision shape, whose top falls away towards its ends (a ball that meets it below the
    // ship's side height is sent down past it).
    static float AimLimit(CPlayerAI* player, CLayeredSprite* ship)
    {
        const CPolygon2D* shape = player ? player->GetCollisionPolygon(ship) : nullptr;
        if (!shape)
            return 12.0f;
        const CRect& bounds = shape->GetBounds();
        return std::clamp(float(bounds.right - bounds.left) * 0.33f, 4.0f, 26.0f);
    }
    void Button(bool down)
    {
        if (m_pMouse)
            m_pMouse->SetButtonStates((down ? 1u : 0u) | (m_RecallDown ? 2u : 0u));
        else
            PushMouseButton(down, SDL_BUTTON_LEFT, m_X, kPointerY);
    }
    void Recall(bool down)
    {
        m_RecallDown = down;
        if (m_pMouse)
            m_pMouse->SetButtonStates((m_ButtonDown ? 1u : 0u) | (down ? 2u : 0u));
        else
            PushMouseButton(down, SDL_BUTTON_RIGHT, m_X, kPointerY);
    }
    // The lowest ball moving down (coming), else the lowest ball; of the owner's balls when it
    // has any.
    static CSprite* LowestFallingBall(CSpriteList& balls, bool* coming, CSprite* owner = nullptr,
                                      const CSprite* except = nullptr)
    {
        CSprite* falling = nullptr;
        CSprite* lowest = nullptr;
        bool owned = false;
        for (unsigned int i = 0; owner && i < balls.GetCount(); ++i)
            owned = owned || OwnerOf(balls.GetSprite(i)) == owner;
        for (unsigned int i = 0; i < balls.GetCount(); ++i) {
            CSprite* ball = balls.GetSprite(i);
            if ((owned && OwnerOf(ball) != owner) || ball == except)
                continue;
            if (!lowest || ball->m_Position.y > lowest->m_Position.y)
                lowest = ball;
            if (ball->m_Velocity.y > 0.0f && (!falling || ball->m_Position.y > falling->m_Position.y))
                falling = ball;
        }
        *coming = falling != nullptr;
        return falling ? falling : lowest;
    }
    static CSprite* LowestSprite(CSpriteList& list)
    {
        CSprite* lowest = nullptr;
        for (unsigned int i = 0; i < list.GetCount(); ++i)
            if (!lowest || list.GetSprite(i)->m_Position.y > lowest->m_Position.y)
                lowest = list.GetSprite(i);
        return lowest;
    }
    static CSprite* OwnerOf(CSprite* ball)
    {
        auto* ai = dynamic_cast<CBallAI*>(ball->GetAI());
        return ai ? ai->GetOwnerSprite() : nullptr;
    }
    // Where the ball crosses the ship's height, folded back off the side walls.
    static float LandingX(const CSprite* ball, float shipY, float left, float right)
    {
        const float vy = std::max(ball->m_Velocity.y, 0.01f);
        float x = ball->m_Position.x + ball->m_Velocity.x * (shipY - ball->m_Position.y) / vy;
        const float width = std::max(right - left, 1.0f);
        float folded = std::fmod(x - left, 2.0f * width);
        if (folded < 0.0f)
            folded += 2.0f * width;
        x = left + (folded > width ? 2.0f * width - folded : folded);
        return x;
    }
    // The easiest difficulty has a bumper over the floor that sends back a ball the paddle let
    // through: no ball is lost there, and none needs the recall.
    static bool Bumper(CPlayfield* playfield) { return playfield->GetDifficultyType() == 0; }
    static bool Lost(CPlayfield* playfield, CSprite* ball, CPlayerAI* player, CLayeredSprite* ship)
    {
        const CWalls walls = Walls(playfield, ball);
        const float contact = PaddleTop(player, ship) - walls.m_Radius;
        const CMeeting meeting = Meet(CourseOf(ball), walls, contact);
        return meeting.m_Steps > 0 && meeting.m_Steps <= kSettleSteps && !Returns(meeting, contact);
    }
    static CWalls Walls(CPlayfield* playfield, CSprite* ball)
    {
        auto* ai = dynamic_cast<CBallAI*>(ball->GetAI());
        CWalls walls;
        walls.m_Radius = ai ? ai->GetRadius() : 11.0f;
        walls.m_Right = CBallAI::RightWallX(walls.m_Radius);
        walls.m_Gain = CBallAI::GetSpeedGainPerBounce(playfield->GetDifficultyType());
        return walls;
    }
    static CCourse CourseOf(CSprite* ball)
    {
        CCourse course;
        course.m_Position = ball->m_Position;
        course.m_Velocity = ball->m_Velocity;
        if (auto* ai = dynamic_cast<CBallAI*>(ball->GetAI())) {
            course.m_Speed = ai->m_Speed;
            course.m_BoostStepsLeft = ai->m_BoostStepsLeft;
            course.m_BoostStepsTotal = ai->m_BoostStepsTotal;
            course.m_BoostFactor = ai->m_BoostFactor;
        }
        return course;
    }
    // One step of the ball, as the game takes it: a change of speed wears off by one step; a
    // ball beyond a wall and moving on out is put back on the wall (where its path crossed it),
    // turned and sped up; then it moves. The odd random turn of a wall bounce is not foreseen;
    // the course is foreseen again at every step.
    static void Advance(CCourse* course, const CWalls& walls)
    {
        CFPoint& p = course->m_Position;
        CFPoint& v = course->m_Velocity;
        const float r = walls.m_Radius;
        if (course->m_BoostStepsLeft >= 1 && course->m_BoostStepsTotal > 0) {
            const float length = v.GetLength();
            if (length > 0.0f) {
                const int left = --course->m_BoostStepsLeft;
                const float m =
                    left > 0 ? (course->m_BoostFactor - 1.0f) * float(left) / float(course->m_BoostStepsTotal) + 1.0f
                             : 1.0f;
                v = v * (course->m_Speed * m / length);
            }
        }
        auto speedUp = [&v, &walls] {
            const float length = v.GetLength();
            if (length > 0.0f)
                v = v * ((length + walls.m_Gain) / length);
        };
        const float top = CBallAI::TopWallY(r);
        if (p.y < top && v.y < 0.0f) {
            v.y = -v.y;
            p.y = top + 0.1f;
            speedUp();
        }
        const float left = CBallAI::LeftWallX(r);
        if (p.x < left && v.x < 0.0f) {
            v.x = -v.x;
            const float old = p.x;
            p.x = left + 0.1f;
            if (v.y > 0.0f)
                p.y += (old - p.x) * v.y / v.x;
            speedUp();
        }
        if (p.x > walls.m_Right && v.x > 0.0f) {
            v.x = -v.x;
            const float old = p.x;
            p.x = walls.m_Right - 0.1f;
            if (v.y > 0.0f)
                p.y += (old - p.x) * v.y / v.x;
            speedUp();
        }
        p += v;
    }
    // When the ball meets the shield's top (its centre at `contact` then) and how high it was
    // at its last step above the ship's side height; with the recall held for `turns` steps
    // from its step `from` on, the ship standing at `at` at this step and at `x` from the next
    // on.
    static CMeeting Meet(CCourse course, const CWalls& walls, float contact, int from = 0, int turns = 0,
                         const CFPoint& at = CFPoint(), float x = 0.0f)
    {
        CMeeting meeting;
        for (int step = 1; step <= 600 && course.m_Velocity.y > 0.0f; ++step) {
            Advance(&course, walls);
            if (step >= from && step < from + turns)
                course.m_Velocity.Rotate(kRecallTurn * Sense(course, step == 1 ? at : CFPoint(x, at.y)));
            const CFPoint& p = course.m_Position;
            const bool below = p.y > CBallAI::kShipSideHitY - kBandMargin;
            if (!meeting.m_Steps && (below || p.y >= contact - 0.5f))
                meeting.m_Steps = step;
            if (below)
                return meeting;
            meeting.m_LastY = p.y;
        }
        return {};
    }
    // Whether the paddle sends the ball back: a ball that first touches the shield below the
    // ship's side height is sent down past it, and a fast ball moves further in one step than
    // that band is high. The shapes meet by their pixels at whole positions, and the ball's
    // picture turns: the ball's last step above the side height must be one pixel lower than
    // its radius says to be sure to touch.
    static bool Returns(const CMeeting& meeting, float contact)
    {
        return meeting.m_Steps > 0 && meeting.m_LastY >= contact + 0.5f + kBandMargin;
    }
    // The recall that makes a ball that would step over that band meet it: as few steps of it as
    // do, from this step or the next, the last of them some steps before the meeting, with the
    // ship standing meanwhile where it turns the ball the right way. A held recall turns the
    // ball towards a point below the ship where it stood at the step before, so this step's turn
    // is already given by where the ship is. Answers whether to hold the recall now; `side` is
    // where the ship goes meanwhile (0: under the ball as usual, for no more recall is wanted or
    // none helps).
    static bool PlanRecall(const CCourse& course, const CWalls& walls, float contact, const CMeeting& meeting,
                           CLayeredSprite* ship, float* side)
    {
        *side = 0.0f;
        const CFPoint at = ship->m_Position;
        CCourse next = course;
        Advance(&next, walls);
        // Places on either side of the line the ball comes down along, and the ends of the reach.
        const CFPoint& v = next.m_Velocity;
        const float along =
            next.m_Position.x + v.x * (at.y + kRecallBelowShip - next.m_Position.y) / std::max(v.y, 0.01f);
        float places[] = {at.x, along - 12.0f, along + 12.0f, along - 40.0f, along + 40.0f, 0.0f, 800.0f};
        for (float& x : places)
            x = ShipXFor(x);
        for (int turns = 1; turns + kSettleSteps < meeting.m_Steps && turns <= kMostTurns; ++turns)
            for (int from = 1; from <= 2; ++from)
                for (const float x : places) {
                    if (from + turns <= 2 && x != places[0])
                        continue;
                    const CMeeting turned = Meet(course, walls, contact, from, turns, at, x);
                    if (turned.m_Steps < from + turns + kSettleSteps || !Returns(turned, contact))
                        continue;
                    if (from + turns > 2)
                        *side = x;
                    return from == 1;
                }
        return false;
    }
    // Which way a held recall turns the ball (+1, -1, 0) with the ship at `at`.
    static float Sense(const CCourse& course, const CFPoint& at)
    {
        CFPoint towards = at - course.m_Position;
        towards.y += kRecallBelowShip;
        const float delta = course.m_Velocity.GetDeltaAngle(towards);
        return delta > 0.0f ? 1.0f : (delta < 0.0f ? -1.0f : 0.0f);
    }
    // Where the ship stands when the pointer is sent to bring it to x.
    static float ShipXFor(float x)
    {
        const int pointer = PointerFor(x);
        return std::round(kSteeringRange * float(pointer) / kScreenWidth) + kSteeringLeft;
    }
    static int PointerFor(float x)
    {
        return std::clamp(int(std::lround((x - kSteeringLeft) * kScreenWidth / kSteeringRange)), 0, 799);
    }

    int m_X = 400;
    bool m_ButtonDown = false;
    int m_HeldSteps = 0;
    bool m_WasComing = false;
    bool m_RecallDown = false;
};
