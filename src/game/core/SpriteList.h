// CSpriteList, the owning list of sprites: it updates them (deleting the ones marked for
// deletion), draws them and their shadows, and runs the collision passes: pairwise overlap
// tests, polygon touching tests and the moving-polygon collision with bounce and friction.
//
// A list stays safe while it changes under its own update walk: a sprite marked for deletion
// during the walk is unlinked and freed at its end; one taken out (RemoveAndDelete,
// ReplaceAndDelete, Destroy) is unlinked at once but freed only when the walk ends, so no
// behaviour ever runs on a freed sprite. Sprites added during the walk are updated in the same
// pass when they land behind the sprite being updated, and no sprite is skipped or updated twice.
#pragma once

#include <cstdint>
#include <memory>

#include "runtime/List.h"
#include "runtime/Rect.h"

class CCollideInputs;
class CCollideOutputs;
class CFrameInterface;
class CObstacleGrid;
class CSprite;
struct CSpriteListWalk;

class CSpriteList {
public:
    typedef void (*CHitFunction)(CSprite* a, CSprite* b, int parameter);
    typedef void (*CGatherHitFunction)(CSprite* a, CArrayPOD<CSprite*>* touched, int parameter);
    typedef void (*CBounceHitFunction)(CSprite* mover, CSprite* obstacle, bool passed, const CCollideOutputs& outputs);

    // Moves of at least this squared length in one step are jumps: such obstacles are ignored.
    static constexpr float kJumpDistanceSquared = 160000.0f;
    // Rounds of one moving-polygon collision before the move is given up.
    static constexpr int kBounceRounds = 5;

    CSpriteList();
    // Deletes every sprite, last first.
    ~CSpriteList();
    CSpriteList(const CSpriteList&) = delete;
    CSpriteList& operator=(const CSpriteList&) = delete;

    // ---- Contents ----
    void AddToEnd(CSprite* sprite);
    void AddToBegining(CSprite* sprite);
    CSprite* GetFirst() const { return m_Sprites.GetCount() ? m_Sprites[0] : nullptr; }
    unsigned int GetCount() const { return m_Sprites.GetCount(); }
    CSprite* GetSprite(unsigned int i) const { return m_Sprites[i]; }
    // The index, or 0xFFFFFFFF when absent.
    unsigned int GetSpriteIndex(const CSprite* sprite) const;
    // New in place of the first occurrence of old; nothing when old is absent. Old is not deleted.
    void Replace(CSprite* oldSprite, CSprite* newSprite);
    // Replace, then old is deleted: at once, or at the end of the running update walk.
    void ReplaceAndDelete(CSprite* oldSprite, CSprite* newSprite);
    // Takes the sprite out of the list (nothing when absent) without deleting it.
    void Remove(CSprite* sprite);
    // Takes the sprite out at once (it is not updated again) and deletes it: at once, or when
    // the running walk or pass over the list ends.
    void RemoveAndDelete(CSprite* sprite);
    // Deletes every sprite, last first, and empties the list (during an update walk the sprites
    // are unlinked at once and freed when the walk ends).
    void Destroy();

    // ---- Update and drawing ----
    // Updates every sprite in order, then deletes the ones marked for deletion, last first.
    void Update();
    // In list order: later sprites are drawn on top.
    void Draw(CFrameInterface* target);
    void DrawShadows(CFrameInterface* target);
    void EditorDraw(CFrameInterface* target);
    // True while this list's update walk runs.
    bool IsUpdating() const { return m_WalkDepth > 0; }
    // Moves on at every change of the list's contents (a sprite added, taken out or replaced).
    uint32_t GetGeneration() const { return m_Generation; }

    // ---- Collision passes ----
    // Each visible sprite A of this list against each sprite B of the other (after A when the
    // other list is this one), B != A: when A collides with B, hit(A, B, hitParam) and
    // hitBack(B, A, hitBackParam), each when given. True when any pair collided.
    bool Collide(CHitFunction hit, int hitParam, CSpriteList* other, CHitFunction hitBack, int hitBackParam);
    // The same pairs; all B that A collides with are gathered and hit(A, gathered, hitParam)
    // runs once per A with at least one.
    bool Collide(CGatherHitFunction hit, int hitParam, CSpriteList* other);
    // Every visible live sprite T != s whose polygon touches s's gets hit(T, s, 0).
    void ArePolygonsTouching(CHitFunction hit, CSprite* s);
    // The above for every visible live sprite of the other list.
    void ArePolygonsTouching(CHitFunction hit, CSpriteList* other);
    // Moves each visible live mover against this list's polygons (AutoCollidePolygonsAndBounce).
    // With the broad phase on, each of the pass's moving-polygon tests looks only at the
    // obstacles whose swept box meets the mover's (CObstacleGrid: built at the pass's first test,
    // checked against every obstacle after each hit handed to the game and built again when one
    // has left its box, built again after a change of the list); the pairs, their order and
    // every result are the same either way. The passability query is a question: it changes no
    // sprite.
    void CollidePolygonsAndBounce(CBounceHitFunction hit, CSpriteList* movers);
    // One mover from its last position to its position: on a hit it takes the bounced velocity,
    // moves to the contact point and hit(mover, obstacle, false, outputs) runs.
    void AutoCollidePolygonsAndBounce(CBounceHitFunction hit, CSprite* mover, CCollideOutputs* outputs);
    // Up to kBounceRounds rounds of collide, slide and bounce from position; answers whether
    // anything was hit. Position ends where the mover may go.
    bool PolygonCollideDoBounce(CBounceHitFunction hit, CFPoint* position, const CCollideInputs* inputs,
                                CCollideOutputs* outputs, CSprite** hitSprite, CSprite* mover);
    // The nearest solid obstacle on the move from start; passable ones are reported to hit with
    // passed = true and do not stop the move. Answers whether something solid was hit.
    bool PolygonCheckCollide(CBounceHitFunction hit, const CFPoint* start, const CCollideInputs* inputs,
                             CCollideOutputs* outputs, CSprite** hitSprite, CSprite* mover);
    // Slide and bounce of v off a surface of normal n (see the source).
    static void ApplyFrictionsAndBounce(CFPoint* v, const CFPoint& normal, float elasticity, float minBounce,
                                        float friction, float minSlide);

    // ---- The broad phase of the moving-polygon passes ----
    // Movers a pass has yet to move for its grid to be built: with fewer, each test walks the
    // whole list (the results are the same either way).
    static constexpr unsigned int kBroadPhaseMovers = 3;
    // On by default; off, every test looks at every obstacle of the list.
    static void SetBroadPhase(bool on) { s_BroadPhase = on; }
    static bool GetBroadPhase() { return s_BroadPhase; }
    // Mover-obstacle pairs the moving-polygon tests have looked at (each obstacle once per round
    // of a mover's move), for benchmarks and tests.
    static uint64_t GetPairsTested() { return s_PairsTested; }
    static void ResetPairsTested() { s_PairsTested = 0; }

private:
    friend class CSpriteListGuard;

    // Inserts or unlinks at an index, keeping every running walk's cursor on its sprite.
    void InsertIndex(unsigned int index, CSprite* sprite);
    void UnlinkIndex(unsigned int index);
    // Deletes an unlinked sprite: at once, or when the last walk or pass over the list ends.
    void Discard(CSprite* sprite);
    void FreePending();

    // The grid of the running moving-polygon pass when it can be used for this test: built for
    // the list as it is now; null to look at every obstacle.
    CObstacleGrid* GridForTest();
    // The game heard of a pair (a hit): the grid is checked against the obstacles before its
    // next use.
    void ObstaclesMayHaveChanged();

    CArrayPOD<CSprite*> m_Sprites;
    CArrayPOD<CSprite*> m_Pending;       // unlinked during a walk, freed when it ends
    unsigned int m_WalkDepth = 0;        // update walks and passes running over the list
    CSpriteListWalk* m_pWalk = nullptr;  // the innermost update walk
    uint32_t m_Generation = 0;           // counts the changes of the list's contents
    unsigned int m_BouncePassDepth = 0;  // moving-polygon passes running over the list
    unsigned int m_BouncePassMovers = 0;  // the movers the running pass has yet to move
    std::unique_ptr<CObstacleGrid> m_pGrid;

    static inline bool s_BroadPhase = true;
    static inline uint64_t s_PairsTested = 0;
};
