// The playfield's collision passes: which list meets which, in a fixed order, and what each
// contact is handed on to (balls, ships, bricks, capsules and shots decide what it means).
#include "game/core/Playfield.h"

#include "game/core/BallAI.h"
#include "game/core/BrickBase.h"
#include "game/core/LayeredSprite.h"
#include "game/core/PlayerAI.h"
#include "game/core/PowerUps.h"
#include "game/core/ShipAccessories.h"
#include "game/progress/Achievements.h"
#include "geometry/Polygon2D.h"
#include "runtime/Rand.h"

namespace {

// The result is null for a null sprite, a sprite without an AI and an AI of another class, so one
// test covers all three cases in the callbacks below.
template <class T>
T* FirstAI(CSprite* sprite)
{
    return sprite ? dynamic_cast<T*>(sprite->GetAI()) : nullptr;
}

}  // namespace

void CPlayfield::RunCollisionPasses()
{
    CPlayfieldSimulationData* data = m_pSimulationData;
    // The brick passes for both ball lists come first, so a ball touching a brick and a ship in
    // the same run has its brick contact handled before its ship contact.
    data->m_Bricks.CollidePolygonsAndBounce(&BallHitBrickCollideFunction, &data->m_BallListA);
    data->m_Bricks.CollidePolygonsAndBounce(&BallHitBrickCollideFunction, &data->m_BallListB);
    // Unlike the pair passes below, this one hands the callback the whole array of ships a ball
    // touches, because the callback has to pick one of them.
    data->m_BallListA.Collide(&BallHitPaddlesCollideFunction, 0, &data->m_PlayerShips);
    data->m_BallListB.Collide(&BallHitPaddlesCollideFunction, 0, &data->m_PlayerShips);
    data->m_Bricks.ArePolygonsTouching(&BrickHitPaddleCollideFunction, &data->m_PlayerShips);
    data->m_PowerUps.Collide(&PowerUpHitPaddleCollideFunction, 0, &data->m_PlayerShips, nullptr, 0);
    data->m_PowerUps.Collide(&PowerUpHitBallCollideFunction, 0, &data->m_BallListA, nullptr, 0);
    data->m_PowerUps.Collide(&PowerUpHitBallCollideFunction, 0, &data->m_BallListB, nullptr, 0);
    data->m_PlayerShots.Collide(&PlayerShotHitBrickCollideFunction, 0, &data->m_Bricks, nullptr, 0);
    // Shots pass through the small balls of list B.
    data->m_PlayerShots.Collide(&PlayerShotHitBallCollideFunction, 0, &data->m_BallListA, nullptr, 0);
}

void CPlayfield::BallHitBrickCollideFunction(CSprite* ball, CSprite* brick, bool passedThrough,
                                             const CCollideOutputs& outputs)
{
    if (CBallAI* ai = FirstAI<CBallAI>(ball))
        ai->HitBrick(ball, brick, passedThrough, outputs.m_Normal);
}

CPlayerAI* CPlayfield::FindShipHoldingBall(const CSprite* ball)
{
    CSpriteList& ships = m_pSimulationData->m_PlayerShips;
    for (unsigned int i = 0; i < ships.GetCount(); ++i) {
        auto* ship = FirstAI<CPlayerAI>(ships.GetSprite(i));
        // The test for a held ball comes first so that a null argument never matches a ship with
        // empty hands.
        if (ship && ship->m_pHeldBall && ship->m_pHeldBall == ball)
            return ship;
    }
    return nullptr;
}

void CPlayfield::BallHitPaddlesCollideFunction(CSprite* ball, CArrayPOD<CSprite*>* ships, int)
{
    // A ball held by any ship is left alone, even when the ship it touches is not the holder;
    // otherwise a held ball could be bounced or caught by a second ship.
    if (!ships || !ships->GetCount() || Instance()->FindShipHoldingBall(ball))
        return;
    CSprite* chosen = (*ships)[0];
    // With several ships touched, the first one of a player other than the ball's own is
    // preferred: a ball of player 0 touching ships of players 0 and 1 goes to player 1. If the
    // ball has no player, or no such ship is touched, the choice is drawn at random.
    if (ships->GetCount() > 1) {
        auto* hitter = FirstAI<CHitterOfBricks>(ball);
        const unsigned int player = hitter ? hitter->GetPlayerIndex() : kNoPlayer;
        chosen = nullptr;
        if (player != kNoPlayer) {
            for (CSprite* candidate : *ships) {
                auto* ship = FirstAI<CPlayerAI>(candidate);
                if (ship && ship->GetPlayerIndex() != player) {
                    chosen = candidate;
                    break;
                }
            }
        }
        if (!chosen)
            chosen = (*ships)[NetRand.Rand(uint32_t(ships->GetCount()))];
    }
    auto* shipSprite = static_cast<CLayeredSprite*>(chosen);
    auto* ballSprite = static_cast<CLayeredSprite*>(ball);
    auto* ship = FirstAI<CPlayerAI>(chosen);
    // A catch ends the contact here: the ball does not bounce, and the hit does not reach the
    // achievements.
    if (ship && ship->TryToCatchBall(shipSprite, ballSprite))
        return;
    auto* ai = FirstAI<CBallAI>(ball);
    if (!ai)
        return;
    ai->HitPaddle(ball, chosen);
    // The speed is read after HitPaddle, so the achievements see whatever speed the bounce left
    // the ball with.
    CAchievementWorkVariables::Instance().BallHitPaddle(ai->m_Speed);
}

void CPlayfield::BrickHitPaddleCollideFunction(CSprite* brick, CSprite* ship, int)
{
    if (auto* ai = FirstAI<CBrickBase>(brick))
        ai->HitPaddle(static_cast<CLayeredSprite*>(ship));
}

void CPlayfield::PowerUpHitPaddleCollideFunction(CSprite* capsule, CSprite* ship, int)
{
    if (auto* ai = FirstAI<CPowerUpBase>(capsule))
        ai->HitPaddle(static_cast<CLayeredSprite*>(ship));
}

void CPlayfield::PowerUpHitBallCollideFunction(CSprite* capsule, CSprite* ball, int)
{
    if (auto* ai = FirstAI<CPowerUpBase>(capsule))
        ai->HitBall(FirstAI<CBallAI>(ball));
}

void CPlayfield::PlayerShotHitBrickCollideFunction(CSprite* shot, CSprite* brick, int)
{
    auto* ai = FirstAI<CShotAI>(shot);
    auto* target = FirstAI<CBrickBase>(brick);
    if (!ai || !target)
        return;
    ai->HitBrick(target);
    // IsDestroyed is asked after HitBrick, so that this shot's own damage counts. Shots that did
    // not come from a ship can break bricks without adding to the achievement.
    if (target->IsDestroyed() && ai->ShotFromShip())
        CAchievementWorkVariables::Instance().BrickShot();
}

void CPlayfield::PlayerShotHitBallCollideFunction(CSprite* shot, CSprite* ball, int)
{
    if (auto* ai = FirstAI<CShotAI>(shot))
        ai->HitBall(FirstAI<CBallAI>(ball));
}
