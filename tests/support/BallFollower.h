// Test player for scripted runs and the level benchmark: at each step it reads where the ship,
// the balls and the falling capsules are and answers with input only, as a player would: mouse
// motion that brings the ship's paddle under the ball about to come down (or under a capsule
// while no ball is coming), and a click of the left button (the default "Shoot") while the ship
// holds a ball. It never changes the game's state. The ball is made to land where the paddle
// sends it towards a brick that must go (another one after every return, so that no rally
// repeats itself for ever); a designer testing a level's rings has it go for the gold rings not
// yet collected first.
#pragma once

#include <SDL/SDL.h>

#include <algorithm>
#include <cmath>

#include <vector>

#include "SdlEvents.h"
#include "game/bricks/BrickBase.h"
#include "game/bricks/BrickCoin.h"
#include "app/ZimboFrolic.h"
#include "game/core/BallAI.h"
#include "game/core/LayeredSprite.h"
#include "game/core/PlayerAI.h"
#include "geometry/Polygon2D.h"
#include "game/core/Playfield.h"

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
        CSprite* ball = LowestFallingBall(data->m_BallListA, &coming, m_pMouse ? ship : nullptr);
        if (ball && coming) {
            const CPolygon2D* ballShape = ball->GetCollisionPolygon();
            const float ballBottom = ballShape ? float(ballShape->GetBounds().bottom) : 0.0f;
            const float landing =
                LandingX(ball, PaddleTop(player, ship) - ballBottom, float(field.left), float(field.right));
            // A ball that comes in flat would meet the end of the shield from the side: it is
            // taken near the middle.
            const bool flat = std::fabs(ball->m_Velocity.x) > 1.5f * ball->m_Velocity.y;
            const float limit = flat ? 4.0f : AimLimit(player, ship);
            target = landing - Aim(data->m_Bricks, landing, ship->m_Position.y, limit, field);
        } else if (CSprite* capsule = m_CatchCapsules ? LowestSprite(data->m_PowerUps) : nullptr) {
            target = capsule->m_Position.x;
        } else if (ball) {
            target = ball->m_Position.x;
        }
        // A return: the next ball lands elsewhere on the paddle.
        if (ball && !coming && m_WasComing)
            ++m_Returns;
        m_WasComing = ball && coming;
        m_X = std::clamp(int(std::lround((target - kSteeringLeft) * kScreenWidth / kSteeringRange)), 0, 799);
        if (m_pMouse)
            m_pMouse->SetXPosition(m_X);
        else
            PushMouseMotion(m_X, kPointerY);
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
            m_pMouse->SetButtonStates(down ? 1u : 0u);
        else
            PushMouseButton(down, SDL_BUTTON_LEFT, m_X, kPointerY);
    }
    // The lowest ball moving down (coming), else the lowest ball; of the owner's balls when it
    // has any.
    static CSprite* LowestFallingBall(CSpriteList& balls, bool* coming, CSprite* owner = nullptr)
    {
        CSprite* falling = nullptr;
        CSprite* lowest = nullptr;
        bool owned = false;
        for (unsigned int i = 0; owner && i < balls.GetCount(); ++i)
            owned = owned || OwnerOf(balls.GetSprite(i)) == owner;
        for (unsigned int i = 0; i < balls.GetCount(); ++i) {
            CSprite* ball = balls.GetSprite(i);
            if (owned && OwnerOf(ball) != owner)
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

    int m_X = 400;
    bool m_ButtonDown = false;
    int m_HeldSteps = 0;
    bool m_WasComing = false;
};
