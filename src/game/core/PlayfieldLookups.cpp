// The lookups level scripts use: bricks by scripting name (with the name cache), positions of
// bricks and of the balls and ships named by keywords, and messages broadcast to every brick.
#include "game/core/Playfield.h"

#include <unordered_set>

#include "game/core/BrickBase.h"
#include "game/core/Expressions.h"
#include "game/core/LayeredSprite.h"
#include "runtime/Message.h"

namespace {

// Scripts aim at these while the round starts and the objects are not placed yet.
const CFPoint kShipFallback(320.0f, 560.0f);
const CFPoint kNearestBallFallback(-328.0f, 517.0f);
const CFPoint kBallFallback(350.0f, 517.0f);
constexpr float kSettleTime = 0.05f;

CJString NameForCompare(const CJString& name, bool stripWhiteSpace)
{
    CJString copy(name);
    if (stripWhiteSpace)
        copy.StripWhiteSpace();
    return copy;
}

CBrickBase* BrickOf(CSprite* sprite) { return dynamic_cast<CBrickBase*>(sprite->GetAI()); }

// The number after a keyword prefix as an index: n - 1, 0 below 1, lowered to the last of count.
unsigned int IndexAfterPrefix(const CJString& name, unsigned int prefixLength, unsigned int count)
{
    const CJString rest = name.Mid(prefixLength);
    const int n = rest.Atol();
    const unsigned int index = n < 1 ? 0 : unsigned(n - 1);
    return index < count ? index : count - 1;
}

// The sprite of the list nearest to the point (the first of equally near ones), or null.
CSprite* Nearest(const CSpriteList& list, const CSprite* to)
{
    CSprite* best = nullptr;
    float bestDistance = 0.0f;
    for (unsigned int i = 0; i < list.GetCount(); ++i) {
        CSprite* sprite = list.GetSprite(i);
        const float distance = sprite->GetDistSqrdTo(to);
        if (!best || distance < bestDistance) {
            best = sprite;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace

void CPlayfield::FindBricksByScriptingName(const CJString& name, CArrayPOD<CBrickBase*>* found, bool stripWhiteSpace)
{
    const CJString wanted = NameForCompare(name, stripWhiteSpace);
    if (!wanted.GetLen() || !found)
        return;
    CSpriteList& bricks = m_pSimulationData->m_Bricks;
    for (unsigned int i = 0; i < bricks.GetCount(); ++i) {
        CBrickBase* brick = BrickOf(bricks.GetSprite(i));
        if (brick && !NameForCompare(brick->GetScriptingName(), stripWhiteSpace).CompareNoCase(wanted))
            found->Add(brick);
    }
}

unsigned int CPlayfield::CountBricksByScriptingName(const CJString& name, bool stripWhiteSpace)
{
    CArrayPOD<CBrickBase*> found;
    FindBricksByScriptingName(name, &found, stripWhiteSpace);
    return found.GetCount();
}

void CPlayfield::FindBricksByScriptingName(const CScriptReferenceToTarget& reference, CArrayPOD<CBrickBase*>* found,
                                           bool flag)
{
    if (!reference.GetName().GetLen() || !found)
        return;
    CSpriteList& bricks = m_pSimulationData->m_Bricks;
    for (unsigned int i = 0; i < bricks.GetCount(); ++i) {
        CBrickBase* brick = BrickOf(bricks.GetSprite(i));
        if (brick && reference.CheckForMatch(brick, flag))
            found->Add(brick);
    }
}

CBrickBase* CPlayfield::FindBrickByScriptingNameNoCache(const CScriptReferenceToTarget& reference)
{
    CSpriteList& bricks = m_pSimulationData->m_Bricks;
    for (unsigned int i = 0; i < bricks.GetCount(); ++i) {
        CBrickBase* brick = BrickOf(bricks.GetSprite(i));
        if (brick && reference.CheckForMatch(brick, false))
            return brick;
    }
    return nullptr;
}

CBrickBase* CPlayfield::FindBrickByScriptingName(const CScriptReferenceToTarget& reference)
{
    if (!reference.GetName().GetLen())
        return nullptr;
    CBrickBase* brick = nullptr;
    if (BrickNameCache.Find(reference.GetName(), &brick))
        return brick;
    brick = FindBrickByScriptingNameNoCache(reference);
    BrickNameCache.Add(reference.GetName(), brick);
    return brick;
}

bool CPlayfield::GetPositionOfBrickByScriptingName(const CScriptReferenceToTarget& reference, CFPoint* position,
                                                   CBrickBase* caller, unsigned int* playerIndex)
{
    if (!position)
        return false;
    if (CBrickBase* brick = FindBrickByScriptingName(reference)) {
        if (CLayeredSprite* sprite = brick->GetOwnerSprite()) {
            *position = sprite->m_Position;
            if (playerIndex)
                *playerIndex = brick->GetHittingPlayer();
            return true;
        }
    }
    const CJString& name = reference.GetName();
    CSprite* callerSprite = caller ? caller->GetOwnerSprite() : nullptr;
    if (!name.CompareNoCase("this") && callerSprite) {
        *position = callerSprite->m_Position;
        if (playerIndex)
            *playerIndex = caller->GetHittingPlayer();
        return true;
    }

    const bool settling = m_RoundTime < kSettleTime;
    CSpriteList& ships = m_pSimulationData->m_PlayerShips;
    CSpriteList& balls = m_pSimulationData->m_BallListA;
    const auto found = [&](CSprite* sprite) {
        *position = sprite->m_Position;
        if (playerIndex)
            *playerIndex = GetPlayerIndexFromSpriteAI(sprite->GetAI());
        return true;
    };
    const auto fallback = [&](const CFPoint& point) {
        *position = point;
        if (playerIndex)
            *playerIndex = kNoPlayer;
        return true;
    };

    if (!name.ComparePartialNoCase("PlayerShip", 10)) {
        if (settling && !IsBrickLayerStillLaying())
            return fallback(kShipFallback);
        if (ships.GetCount())
            return found(ships.GetSprite(IndexAfterPrefix(name, 10, ships.GetCount())));
    }
    if (!name.CompareNoCase("NearestBall")) {
        // The fallback's x is -328 where the "Ball" keyword's is 350: kept as scripts know it.
        if (!balls.GetCount() || settling || !callerSprite)
            return fallback(kNearestBallFallback);
        return found(Nearest(balls, callerSprite));
    }
    if (!name.CompareNoCase("NearestPlayerShip")) {
        if (!ships.GetCount() || settling || !callerSprite)
            return fallback(kShipFallback);
        return found(Nearest(ships, callerSprite));
    }
    if (!name.ComparePartialNoCase("Ball", 4)) {
        if (!balls.GetCount() || settling)
            return fallback(kBallFallback);
        return found(balls.GetSprite(IndexAfterPrefix(name, 4, balls.GetCount())));
    }
    return false;
}

void CPlayfield::BroadcastMessageToAllBricks(CMessage message)
{
    CSpriteList& bricks = m_pSimulationData->m_Bricks;
    // The bricks present now: bricks a receiver makes do not get this message.
    CArrayPOD<CSprite*> present;
    for (unsigned int i = 0; i < bricks.GetCount(); ++i)
        present.Add(bricks.GetSprite(i));
    // A sprite a receiver took out of the list (and perhaps deleted) gets nothing. While the list
    // is as it was, every sprite is still in it; after a change, the sprites in it are gathered
    // again once per change, so a broadcast costs one pass over the list, not one per brick.
    uint32_t generation = bricks.GetGeneration();
    bool changed = false;
    std::unordered_set<const CSprite*> inList;
    for (CSprite* sprite : present) {
        if (bricks.GetGeneration() != generation) {
            generation = bricks.GetGeneration();
            changed = true;
            inList.clear();
            for (unsigned int i = 0; i < bricks.GetCount(); ++i)
                inList.insert(bricks.GetSprite(i));
        }
        if (changed && !inList.count(sprite))
            continue;
        CBrickBase* brick = BrickOf(sprite);
        if (brick && !brick->IsDestroyed())
            brick->HandleMessage(&message);
    }
}
