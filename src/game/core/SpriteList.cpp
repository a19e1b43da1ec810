// Sprite lists: the update walk, drawing and the collision passes.
#include "game/core/SpriteList.h"

#include "game/core/ObstacleGrid.h"
#include "game/core/Sprite.h"
#include "geometry/Polygon2D.h"
#include "runtime/Performance.h"

// Keeps an ordered list of sprites that may be changed while it is being walked. Removed sprites
// are parked in m_Pending while any guard is alive, and the update walks on the m_pWalk stack have
// their cursors corrected by InsertIndex and UnlinkIndex. Collision comes in two kinds: overlap
// passes that report pairs, and a moving-polygon pass that finds a hit, bounces the rest of the
// move and then moves the mover. That pass can narrow its obstacles with a grid of list indices,
// tied to m_Generation and put in doubt after each hit handed to the game.
static CPerformanceMonitor PMonPolygonCheckCollide("PolygonCheckCollide");
static CPerformanceMonitor PMonAutoCollidePolygons("AutoCollidePolygons");

namespace {

// An exact comparison is enough, because the marker is a stored constant and not a computed value.
bool IsUnset(const CFPoint& p) { return p.x == CSprite::kUnsetPosition && p.y == CSprite::kUnsetPosition; }

bool IsLive(const CSprite* s) { return s->IsVisible() && !s->IsMarkedForDeletion(); }

}  // namespace

// One update walk in progress: the index of the sprite being updated, kept right while the list
// changes under it.
struct CSpriteListWalk {
    unsigned int m_Cursor = 0;
    // Set when the sprite at the cursor leaves the list. The cursor then already names its
    // successor and must not advance.
    bool m_CurrentRemoved = false;
    // Walks nest when a sprite's Update updates the same list again; the list corrects the cursors
    // of all of them.
    CSpriteListWalk* m_pOuter = nullptr;
};

// Keeps deletions deferred while a walk or a pass runs over the list; the last one out frees them.
class CSpriteListGuard {
public:
    explicit CSpriteListGuard(CSpriteList* list) : m_pList(list) { ++list->m_WalkDepth; }
    ~CSpriteListGuard()
    {
        // Passes nest, and an outer one may still hold a pointer to a parked sprite, so nothing is
        // freed before the depth is back at 0.
        if (--m_pList->m_WalkDepth == 0)
            m_pList->FreePending();
    }
    CSpriteListGuard(const CSpriteListGuard&) = delete;
    CSpriteListGuard& operator=(const CSpriteListGuard&) = delete;

private:
    CSpriteList* m_pList;
};

CSpriteList::CSpriteList() = default;

CSpriteList::~CSpriteList()
{
    for (unsigned int i = m_Sprites.GetCount(); i-- > 0;)
        delete m_Sprites[i];
    m_Sprites.Set(nullptr, 0);
    FreePending();
}

// ---- Contents ----

void CSpriteList::InsertIndex(unsigned int index, CSprite* sprite)
{
    m_Sprites.InsertAt(index, sprite);
    ++m_Generation;
    // An insertion at or before the cursor pushes the current sprite up by one: with the cursor at
    // 3, inserting at 0 makes it 4. If the current sprite has just been removed, one inserted at
    // its index takes the vacant place and is updated next, so the cursor stays.
    for (CSpriteListWalk* walk = m_pWalk; walk; walk = walk->m_pOuter)
        if (index <= walk->m_Cursor && !(index == walk->m_Cursor && walk->m_CurrentRemoved))
            ++walk->m_Cursor;
}

// Takes the entry out without deleting the sprite; the caller decides what becomes of it. Removing
// index 1 with the cursor at 3 moves the cursor to 2, still on the same sprite.
void CSpriteList::UnlinkIndex(unsigned int index)
{
    m_Sprites.RemoveByIndex(index);
    ++m_Generation;
    for (CSpriteListWalk* walk = m_pWalk; walk; walk = walk->m_pOuter) {
        if (index < walk->m_Cursor)
            --walk->m_Cursor;
        else if (index == walk->m_Cursor)
            walk->m_CurrentRemoved = true;
    }
}

void CSpriteList::AddToEnd(CSprite* sprite)
{
    if (sprite)
        InsertIndex(m_Sprites.GetCount(), sprite);
}

void CSpriteList::AddToBegining(CSprite* sprite)
{
    if (sprite)
        InsertIndex(0, sprite);
}

unsigned int CSpriteList::GetSpriteIndex(const CSprite* sprite) const
{
    for (unsigned int i = 0; i < m_Sprites.GetCount(); ++i)
        if (m_Sprites[i] == sprite)
            return i;
    // This value stands for "not in the list"; callers must test for it before using the index.
    return 0xFFFFFFFFu;
}

void CSpriteList::Replace(CSprite* oldSprite, CSprite* newSprite)
{
    const unsigned int i = GetSpriteIndex(oldSprite);
    if (i != 0xFFFFFFFFu && newSprite) {
        // The old sprite is not deleted and passes to the caller. No index shifts, so cursors
        // stay, but the generation must change because the grid knows obstacles by index.
        m_Sprites[i] = newSprite;
        ++m_Generation;
    }
}

void CSpriteList::ReplaceAndDelete(CSprite* oldSprite, CSprite* newSprite)
{
    const unsigned int i = GetSpriteIndex(oldSprite);
    // Replacing a sprite by itself must stop here, or the sprite would be discarded while still in
    // the list.
    if (i == 0xFFFFFFFFu || !newSprite || newSprite == oldSprite)
        return;
    m_Sprites[i] = newSprite;
    ++m_Generation;
    Discard(oldSprite);
}

void CSpriteList::Remove(CSprite* sprite)
{
    const unsigned int i = GetSpriteIndex(sprite);
    if (i != 0xFFFFFFFFu)
        UnlinkIndex(i);
}

void CSpriteList::RemoveAndDelete(CSprite* sprite)
{
    const unsigned int i = GetSpriteIndex(sprite);
    if (i == 0xFFFFFFFFu)
        return;
    UnlinkIndex(i);
    Discard(sprite);
}

void CSpriteList::Destroy()
{
    // Going from the last entry down, an unlink does not shift the entries still to be visited.
    for (unsigned int i = m_Sprites.GetCount(); i-- > 0;) {
        CSprite* sprite = m_Sprites[i];
        UnlinkIndex(i);
        Discard(sprite);
    }
}

// Expects a sprite that is already out of m_Sprites. Under a guard it stays allocated, since loops
// and hit functions may still hold its pointer, and the deletion mark makes the live checks skip
// it.
void CSpriteList::Discard(CSprite* sprite)
{
    if (!m_WalkDepth) {
        delete sprite;
        return;
    }
    sprite->MarkForDeletion();
    // This is how a sprite removed during its own Update is told to end that update.
    if (g_pSpriteBeingUpdated == sprite)
        g_pSpriteBeingUpdated = nullptr;
    m_Pending.Add(sprite);
}

void CSpriteList::FreePending()
{
    while (m_Pending.GetCount()) {
        const unsigned int last = m_Pending.GetCount() - 1;
        CSprite* sprite = m_Pending[last];
        // The entry leaves the array before the delete, so a nested FreePending started by a
        // sprite's destructor cannot delete it twice.
        m_Pending.RemoveByIndex(last);
        delete sprite;
    }
}

// ---- Update and drawing ----

void CSpriteList::Update()
{
    CSpriteListGuard guard(this);
    CSpriteListWalk walk;
    walk.m_pOuter = m_pWalk;
    m_pWalk = &walk;
    // The count is read again each time, so a sprite appended during the walk is still updated in
    // this step, while one inserted before the cursor is not.
    while (walk.m_Cursor < m_Sprites.GetCount()) {
        walk.m_CurrentRemoved = false;
        m_Sprites[walk.m_Cursor]->Update();
        // A sprite taken out of the list leaves the next one at the cursor.
        if (!walk.m_CurrentRemoved)
            ++walk.m_Cursor;
    }
    // The walk record lives on this stack frame and must be unlinked before the function returns.
    m_pWalk = walk.m_pOuter;

    for (unsigned int i = m_Sprites.GetCount(); i-- > 0;) {
        // A deleted sprite's destructor may take others out of the list, leaving the index past
        // the end.
        if (i >= m_Sprites.GetCount())
            continue;
        CSprite* sprite = m_Sprites[i];
        if (!sprite->IsMarkedForDeletion())
            continue;
        UnlinkIndex(i);
        // Still inside an outer walk or pass of this list: freed when that ends.
        if (m_WalkDepth > 1)
            m_Pending.Add(sprite);
        else
            delete sprite;
    }
}

// List order is drawing order: the last sprite is drawn over the earlier ones.
void CSpriteList::Draw(CFrameInterface* target)
{
    CSpriteListGuard guard(this);
    for (unsigned int i = 0; i < m_Sprites.GetCount(); ++i)
        m_Sprites[i]->Draw(target);
}

void CSpriteList::DrawShadows(CFrameInterface* target)
{
    CSpriteListGuard guard(this);
    for (unsigned int i = 0; i < m_Sprites.GetCount(); ++i)
        m_Sprites[i]->DrawShadow(target);
}

void CSpriteList::EditorDraw(CFrameInterface* target)
{
    CSpriteListGuard guard(this);
    for (unsigned int i = 0; i < m_Sprites.GetCount(); ++i)
        m_Sprites[i]->EditorDraw(target);
}

// ---- Overlap passes ----

bool CSpriteList::Collide(CHitFunction hit, int hitParam, CSpriteList* other, CHitFunction hitBack, int hitBackParam)
{
    if (!other)
        return false;
    // Both lists are guarded so that a and b stay allocated for hitBack even when hit removes one
    // of them from its list.
    CSpriteListGuard guard(this);
    CSpriteListGuard otherGuard(other);
    bool any = false;
    for (unsigned int i = 0; i < m_Sprites.GetCount(); ++i) {
        CSprite* a = m_Sprites[i];
        if (!a->IsVisible())
            continue;
        // Within one list the inner walk starts after a, so a pair is tested once, with the
        // earlier sprite as a.
        for (unsigned int j = other == this ? i + 1 : 0; j < other->m_Sprites.GetCount(); ++j) {
            CSprite* b = other->m_Sprites[j];
            if (b == a || !a->Collide(b))
                continue;
            any = true;
            if (hit)
                hit(a, b, hitParam);
            if (hitBack)
                hitBack(b, a, hitBackParam);
        }
    }
    return any;
}

// Reports once per sprite with all it touches, after its inner walk is done. If sprites 0, 1 and 2
// of one list all overlap, the calls are 0 with {1, 2} and 1 with {2}; sprite 2 gets none of its
// own. The array is reused for the next sprite, so the hit function must not keep it.
bool CSpriteList::Collide(CGatherHitFunction hit, int hitParam, CSpriteList* other)
{
    if (!other)
        return false;
    CSpriteListGuard guard(this);
    CSpriteListGuard otherGuard(other);
    bool any = false;
    CArrayPOD<CSprite*> touched;
    for (unsigned int i = 0; i < m_Sprites.GetCount(); ++i) {
        CSprite* a = m_Sprites[i];
        if (!a->IsVisible())
            continue;
        touched.Set(nullptr, 0);
        for (unsigned int j = other == this ? i + 1 : 0; j < other->m_Sprites.GetCount(); ++j) {
            CSprite* b = other->m_Sprites[j];
            if (b != a && a->Collide(b))
                touched.Add(b);
        }
        if (touched.GetCount()) {
            any = true;
            if (hit)
                hit(a, &touched, hitParam);
        }
    }
    return any;
}

// Tests polygons at their present positions, without any motion. The hit function gets this list's
// sprite first and s second, with 0 as its parameter.
void CSpriteList::ArePolygonsTouching(CHitFunction hit, CSprite* s)
{
    if (!s)
        return;
    const CPolygon2D* polygon = s->GetCollisionPolygon();
    if (!polygon)
        return;
    CSpriteListGuard guard(this);
    for (unsigned int i = 0; i < m_Sprites.GetCount(); ++i) {
        CSprite* t = m_Sprites[i];
        // Checked inside the loop, so a sprite hidden or marked by an earlier hit is left out.
        // Being solid is not required here.
        if (t == s || !IsLive(t))
            continue;
        const CPolygon2D* own = t->GetCollisionPolygon();
        if (own && own->IsTouching(&t->m_Position, polygon, &s->m_Position) && hit)
            hit(t, s, 0);
    }
}

void CSpriteList::ArePolygonsTouching(CHitFunction hit, CSpriteList* other)
{
    if (!other)
        return;
    CSpriteListGuard otherGuard(other);
    for (unsigned int i = 0; i < other->m_Sprites.GetCount(); ++i) {
        CSprite* s = other->m_Sprites[i];
        if (IsLive(s))
            ArePolygonsTouching(hit, s);
    }
}

// ---- Moving polygons ----

void CSpriteList::CollidePolygonsAndBounce(CBounceHitFunction hit, CSpriteList* movers)
{
    if (!movers)
        return;
    CSpriteListGuard moversGuard(movers);
    // The obstacles have moved since the last pass: the grid is built again at the first test.
    ++m_BouncePassDepth;
    if (m_pGrid)
        m_pGrid->Invalidate();
    // A hit function may start another pass on this list, so the outer pass's count is kept and
    // put back at the end.
    const unsigned int moversBefore = m_BouncePassMovers;
    m_BouncePassMovers = 0;
    // The number of live movers still to come lets GridForTest judge whether building a grid pays.
    for (unsigned int i = 0; i < movers->m_Sprites.GetCount(); ++i)
        m_BouncePassMovers += IsLive(movers->m_Sprites[i]) ? 1 : 0;
    for (unsigned int i = 0; i < movers->m_Sprites.GetCount(); ++i) {
        CSprite* mover = movers->m_Sprites[i];
        // Asked again here because an earlier mover's hit may have hidden or marked this one.
        if (!IsLive(mover))
            continue;
        CCollideOutputs outputs;
        AutoCollidePolygonsAndBounce(hit, mover, &outputs);
        // Hits can add movers after the count was taken; the check keeps the unsigned count from
        // wrapping below 0.
        if (m_BouncePassMovers)
            --m_BouncePassMovers;
    }
    m_BouncePassMovers = moversBefore;
    --m_BouncePassDepth;
}

// Replays the mover's last step from its last position. Without a solid hit the mover keeps the
// position it already has. With one, velocity and position are set before the game hears of it, so
// the hit function sees the final state. The outputs must not be null.
void CSpriteList::AutoCollidePolygonsAndBounce(CBounceHitFunction hit, CSprite* mover, CCollideOutputs* outputs)
{
    CPerformanceMonitorScope section(PMonAutoCollidePolygons);
    CCollideInputs inputs;
    mover->InitCollide(&inputs);
    CFPoint position = mover->GetLastPosition();
    CSprite* hitSprite = nullptr;
    if (!PolygonCollideDoBounce(hit, &position, &inputs, outputs, &hitSprite, mover))
        return;
    // The mover moves (it may be one of the obstacles) and the game hears of the hit.
    ObstaclesMayHaveChanged();
    mover->ApplyCollision(outputs);
    mover->SetPosition(position);
    if (hit)
        hit(mover, hitSprite, false, *outputs);
}

// Goes to the hit, bounces what is left of the move and tests again, for at most kBounceRounds
// rounds. The velocity is bounced beside the move but kept apart, since the move shrinks with each
// round and the velocity must not. The outputs and hitSprite end up describing the last hit.
bool CSpriteList::PolygonCollideDoBounce(CBounceHitFunction hit, CFPoint* position, const CCollideInputs* inputs,
                                         CCollideOutputs* outputs, CSprite** hitSprite, CSprite* mover)
{
    CCollideInputs move = *inputs;
    const CFPoint start = *position;
    CFPoint velocity = inputs->m_ExtraPoint;
    const float elasticity = inputs->m_ExtraValues[0];
    const float minBounce = inputs->m_ExtraValues[1];
    const float friction = inputs->m_ExtraValues[2];
    const float minSlide = inputs->m_ExtraValues[3];
    CCollideOutputs round;
    bool hitAny = false;
    int hits = 0;
    for (int i = 0; i < kBounceRounds; ++i) {
        round = CCollideOutputs();
        if (!PolygonCheckCollide(hit, position, &move, &round, hitSprite, mover)) {
            *position += move.m_Move;
            break;
        }
        hitAny = true;
        ++hits;
        if (round.m_ValidRatio <= 0.0f)
            round.m_ValidRatio = 0.0f;
        *position += round.m_AllowedMove;
        CFPoint remaining = move.m_Move - round.m_AllowedMove;
        ApplyFrictionsAndBounce(&remaining, round.m_Normal, elasticity, minBounce, friction, minSlide);
        ApplyFrictionsAndBounce(&velocity, round.m_Normal, elasticity, minBounce, friction, minSlide);
        // The bounced remainder becomes the next round's move; when nothing is left, the search
        // ends.
        const bool moves = move.CalcNormalAndLength(&remaining);
        if (outputs)
            *outputs = round;
        if (!moves)
            break;
    }
    // Set after the loop because each hit overwrites the outputs. ApplyCollision takes the new
    // velocity from here.
    if (outputs)
        outputs->m_ResponseVector = velocity;
    // A hit in every round counts as trapped, even if the last one used up the move. The position
    // goes back to the start, but the bounced velocity stays and the result is still a hit.
    if (hits == kBounceRounds) {
        // Trapped: the move is given up.
        if (outputs) {
            outputs->m_ValidRatio = 0.0f;
            outputs->m_AllowedMove = CFPoint();
            outputs->m_HitPoint = start;
        }
        *position = start;
    }
    return hitAny;
}

// Finds the solid obstacle that stops one straight move. Passable ones met on the way are reported
// to the hit function and do not stop it. The outputs are written only when a solid obstacle was
// hit.
bool CSpriteList::PolygonCheckCollide(CBounceHitFunction hit, const CFPoint* start, const CCollideInputs* inputs,
                                      CCollideOutputs* outputs, CSprite** hitSprite, CSprite* mover)
{
    CPerformanceMonitorScope section(PMonPolygonCheckCollide);
    const CPolygon2D* moverPolygon = mover ? mover->GetCollisionPolygon() : nullptr;
    if (!moverPolygon || IsUnset(*start))
        return false;
    CSpriteListGuard guard(this);
    CCollideOutputs best = outputs ? *outputs : CCollideOutputs();
    bool hitSolid = false;
    bool handedOver = false;  // the game heard of a pair: the obstacles may have changed

    // One obstacle against the move; true when the test ends at once.
    auto test = [&](unsigned int i) {
        ++s_PairsTested;
        CSprite* obstacle = m_Sprites[i];
        if (obstacle == mover || !IsLive(obstacle) || !(obstacle->m_Flags & CSprite::kSolid))
            return false;
        const CPolygon2D* polygon = obstacle->GetCollisionPolygon();
        // Sprites that share one polygon object do not collide with each other in this test.
        if (!polygon || polygon == moverPolygon)
            return false;
        const CFPoint last = obstacle->GetLastPosition();
        if (last == *start || IsUnset(last))
            return false;
        // An obstacle that jumped this step (teleported, respawned) is not in the way.
        const CFPoint jump = obstacle->m_Position - last;
        if (jump.x * jump.x + jump.y * jump.y >= kJumpDistanceSquared)
            return false;
        // Subtracting the obstacle's motion lets the polygon test treat it as standing still. A
        // mover going (0, -6) against an obstacle going (0, 2) has the relative move (0, -8).
        const CFPoint relative = inputs->m_Move - jump;
        if (relative.x == 0.0f && relative.y == 0.0f)
            return false;
        // Far obstacles go before any inputs are made for them (the test's own first step).
        if (!moverPolygon->BoundsTouching(start, polygon, &last, &relative, 1))
            return false;
        CCollideInputs relativeInputs = *inputs;
        relativeInputs.CalcNormalAndLength(&relative);
        // Starts from the best hit so far. No ratios are compared below, so choosing between hits
        // rests on the polygon test.
        CCollideOutputs candidate = best;
        if (!moverPolygon->Collide(start, polygon, &last, &relativeInputs, &candidate))
            return false;
        float ratio = candidate.m_ValidRatio;
        ratio = ratio < 0.0f ? 0.0f : (ratio > 1.0f ? 1.0f : ratio);
        candidate.m_ValidRatio = ratio;
        // The ratio is a share of the step, so it applies to the mover's own move: at 0.5 a move
        // of (0, -6) is cut to (0, -3), not to half the relative move.
        candidate.m_AllowedMove = inputs->m_Move * ratio;
        candidate.m_HitPoint = mover->m_Position + candidate.m_AllowedMove;
        if (mover->GetIsPassable(obstacle, inputs)) {
            if (hit && outputs) {
                hit(mover, obstacle, true, candidate);
                handedOver = true;
            }
            return false;
        }
        best = candidate;
        hitSolid = true;
        if (hitSprite)
            *hitSprite = obstacle;
        // With neither outputs nor hitSprite the caller wants a plain yes or no, and the first
        // solid hit settles it.
        return !outputs && !hitSprite;
    };

    const std::vector<uint32_t>* candidates = nullptr;
    if (CObstacleGrid* grid = GridForTest()) {
        const CRect& bounds = moverPolygon->GetBounds();
        candidates =
            grid->Query(CObstacleGrid::SweptBox(bounds.left, bounds.top, bounds.right, bounds.bottom, start->x,
                                                start->y, start->x + inputs->m_Move.x, start->y + inputs->m_Move.y));
    }
    unsigned int next = 0;  // where the walk over the whole list goes on
    if (candidates) {
        // Once the candidates are used up, the walk over the whole list below has nothing left to
        // do.
        next = m_Sprites.GetCount();
        for (uint32_t i : *candidates) {
            if (test(i))
                return true;
            if (handedOver) {
                // The game may have changed the list: the rest as the walk over the whole list
                // would go on from here.
                ObstaclesMayHaveChanged();
                // This needs candidates in ascending order. With 2, 7 and 9, a report at 7 sends
                // every index from 8 on through the plain walk, 9 included.
                next = i + 1;
                break;
            }
        }
    }
    for (unsigned int i = next; i < m_Sprites.GetCount(); ++i)
        if (test(i))
            return true;
    // The early returns above cannot skip a needed call: they require null outputs, and then
    // handedOver is never set.
    if (handedOver)
        ObstaclesMayHaveChanged();
    if (hitSolid && outputs)
        *outputs = best;
    return hitSolid;
}

namespace {

// The box an obstacle's polygon sweeps this step when the moving-polygon test can stop at it at
// all: the test's own checks that do not depend on the mover (visible, not marked, solid, with a
// polygon and a last position, not jumped), in the test's terms.
bool SweptBoxOf(CSprite* obstacle, CObstacleGrid::CBox* box)
{
    // These checks must not be stricter than those of PolygonCheckCollide, or the grid would hide
    // an obstacle that can stop a mover.
    if (!IsLive(obstacle) || !(obstacle->m_Flags & CSprite::kSolid))
        return false;
    const CPolygon2D* polygon = obstacle->GetCollisionPolygon();
    if (!polygon)
        return false;
    const CFPoint last = obstacle->GetLastPosition();
    if (IsUnset(last))
        return false;
    const CFPoint jump = obstacle->m_Position - last;
    if (jump.x * jump.x + jump.y * jump.y >= CSpriteList::kJumpDistanceSquared)
        return false;
    const CRect& bounds = polygon->GetBounds();
    *box = CObstacleGrid::SweptBox(bounds.left, bounds.top, bounds.right, bounds.bottom, last.x, last.y,
                                   obstacle->m_Position.x, obstacle->m_Position.y);
    return true;
}

}  // namespace

// Answers a grid fit for use now, or null to make the caller walk the whole list. A valid grid is
// used as it is, a suspect one is checked against the obstacles' present boxes, and otherwise it
// is rebuilt. Outside a bounce pass there is none.
CObstacleGrid* CSpriteList::GridForTest()
{
    if (!s_BroadPhase || m_BouncePassDepth == 0)
        return nullptr;
    if (!m_pGrid)
        m_pGrid = std::make_unique<CObstacleGrid>();
    if (m_pGrid->IsValid(m_Generation))
        return m_pGrid.get();
    // A build costs about what one mover's walk over the whole list costs: for the pass's last
    // movers the walk is cheaper.
    if (m_BouncePassMovers < kBroadPhaseMovers)
        return nullptr;
    CObstacleGrid::CBox box;
    if (m_pGrid->IsSuspect(m_Generation)) {
        // After a hit most obstacles are as they were: the grid stands when each one's box lies
        // inside what it holds for it.
        bool covered = true;
        for (unsigned int i = 0; i < m_Sprites.GetCount() && covered; ++i)
            covered = m_pGrid->Covers(i, SweptBoxOf(m_Sprites[i], &box) ? &box : nullptr);
        if (covered) {
            m_pGrid->Confirm();
            return m_pGrid.get();
        }
    }
    // Entries are list indices, so they hold only for the generation recorded here.
    m_pGrid->Begin(m_Generation, m_Sprites.GetCount());
    for (unsigned int i = 0; i < m_Sprites.GetCount(); ++i)
        if (SweptBoxOf(m_Sprites[i], &box))
            m_pGrid->Add(i, box);
    m_pGrid->Finish();
    return m_pGrid.get();
}

// Covers what the generation does not count: positions, flags or polygons changed by a hit.
// Suspect, unlike Invalidate, leaves GridForTest the chance to keep the grid.
void CSpriteList::ObstaclesMayHaveChanged()
{
    if (m_pGrid)
        m_pGrid->Suspect();
}

// Splits v into a part along the surface, reduced by friction, and a part into it, turned back by
// elasticity. The normal n must have length 1. With v (3, 4), n (0, -1), elasticity 1 and friction
// 0.5, d is -4, the slide is (1.5, 0) and the result is (1.5, -4).
void CSpriteList::ApplyFrictionsAndBounce(CFPoint* v, const CFPoint& n, float elasticity, float minBounce,
                                          float friction, float minSlide)
{
    const float d = v->x * n.x + v->y * n.y;
    // Written as a negation so that a d that is not a number also leaves v unchanged.
    if (!(d < 0.0f))
        return;  // not moving into the surface
    CFPoint slide(v->x - n.x * d, v->y - n.y * d);
    slide.x *= 1.0f - friction;
    slide.y *= 1.0f - friction;
    if (slide.GetLength() < minSlide)
        slide = CFPoint();
    // As d is negative, this vector points into the surface, and subtracting it sends v away. A
    // bounce no longer than minBounce is dropped, leaving just the slide.
    const CFPoint bounce(elasticity * d * n.x, elasticity * d * n.y);
    if (bounce.GetLength() > minBounce)
        slide -= bounce;
    *v = slide;
}
