// The brick base's stand-in: the base rule answers, the script root, the hit and destroy protocol
// without score, statistics or effects.
#include "game/bricks/BrickBase.h"

#include "game/core/BallAI.h"
#include "game/core/LayeredSprite.h"
#include "game/core/Playfield.h"
#include "geometry/Polygon2D.h"

// Runs a brick's life in a round and supplies the default answers that brick kinds override.
// Initialize ties the brick to its sprite, and Update then runs the script ahead of the kind's own
// UpdateBrick. A hit passes through WasHit, where the script may absorb it before WasHitByHitter
// judges it; a destroy result leads on to Destroy, which asks DoDestroy and marks the sprite for
// deletion. The sprite pointer is shared by all these steps, and a missing or marked sprite counts
// as destroyed. The name cache at the end is global and is emptied whenever a brick is created or
// deleted.
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CBrickBase, 0.0f)

CBrickNameCache BrickNameCache;
bool g_BrickLayerSpecialUpdateInProgress = false;
bool g_BrickLayerSpecialBeginOnlyUpdateInProgress = false;

void CBrickBase::AddProperties() {}

CBrickBase::CBrickBase() : CSpriteAI(1, 1)
{
    InitProperties();
    // Drops every cached name, since the entries date from before this brick existed.
    BrickNameCache.Flush();
}

CBrickBase::~CBrickBase()
{
    delete m_pTransformedGridPolygon;
    m_pTransformedGridPolygon = nullptr;
    FreeProperties();
    // The cache holds plain pointers, so an entry for this brick would dangle if it outlived the
    // destructor.
    BrickNameCache.Flush();
}

// ---- The tick ----

void CBrickBase::Update(CSprite* sprite, unsigned int flags)
{
    // Refreshed on each tick; a sprite that isn't layered gives null, so code that runs from here
    // must allow for a missing sprite.
    m_pOwnerSprite = dynamic_cast<CLayeredSprite*>(sprite);
    // The script is started once, on the first tick, and before its first update.
    if (!m_PlugInsStarted) {
        CBrickPlugIn::CRestartParams restart;
        m_PlugIns.RestartFromBegining(&restart);
        m_PlugInsStarted = true;
    }
    // Stops after the start: the script isn't updated, and neither UpdateBrick nor UpdateNext
    // runs.
    if (g_BrickLayerSpecialBeginOnlyUpdateInProgress)
        return;
    CBrickPlugIn::CUpdateParams update;
    m_PlugIns.Update(&update);
    CBrickPlugIn::CSelfDestructiveParams destructive;
    m_PlugIns.DoSelfDestructiveBehavior(&destructive);
    // The script has destroyed the brick, so the kind's update and the rest of the chain must not
    // run on it.
    if (destructive.m_Destroyed)
        return;
    UpdateBrick();
    UpdateNext(sprite, flags);
}

void CBrickBase::CheckSync2() {}

void CBrickBase::Draw(CSpriteAIDrawParams* params)
{
    // The script is drawn even without parameters; both frames are then null.
    CBrickPlugIn::CDrawParams draw;
    draw.m_pBrickFrame = params ? params->m_pOffsetFrame : nullptr;
    draw.m_pFrame = params ? params->m_pFrame : nullptr;
    m_PlugIns.Draw(&draw);
}

const CPolygon2D* CBrickBase::GetCollisionPolygon(CSprite*) { return nullptr; }

// ---- Base answers ----

void CBrickBase::AboutToInfect(CInfectParams*) {}
void CBrickBase::HitPaddle(CLayeredSprite*) {}
void CBrickBase::HandleMessage(CMessage* message) { m_PlugIns.HandleMessage(message); }
void CBrickBase::EditorDraw(CBrickBaseEditorDrawParams*) {}
void CBrickBase::Rotate(float, const CFPoint*, bool) {}
void CBrickBase::Scale(float, float, const CFPoint*, bool) {}
CJString CBrickBase::GetPrefixForAutoScriptingName() { return CJString("Brick"); }
void CBrickBase::AboutToStartRound() {}
void CBrickBase::SetCollisionPolygon(const CPolygon2D*) {}
const CPolygon2D* CBrickBase::GetGridPolygon() { return nullptr; }
const CPolygon2D* CBrickBase::GetTransformedGridPolygon() { return nullptr; }

void CBrickBase::ClearTransformedGridPolygon()
{
    // Deleting null is harmless, and resetting the pointer keeps a later call or the destructor
    // from freeing the polygon twice.
    delete m_pTransformedGridPolygon;
    m_pTransformedGridPolygon = nullptr;
}

CFPoint CBrickBase::GetGridSize() { return CFPoint(); }
bool CBrickBase::IsAnIndestructibleObstacle(CHitterOfBricks*) { return false; }
bool CBrickBase::ShouldBePreSpawnedBeforeBrickLayerStarts() { return false; }
bool CBrickBase::CanBeChangedToDifferentTypeByChangerBricks() { return false; }
bool CBrickBase::HitterShouldPass(const CHitterOfBricks*) { return false; }
bool CBrickBase::CanBeMovedByPlugIns() const { return true; }
bool CBrickBase::CanBeSeen() { return true; }
bool CBrickBase::ShouldBeDestroyedIfHitByPlayerShip() { return false; }
bool CBrickBase::CanBeDestroyedByShootingFrom(const CFPoint&) { return true; }
bool CBrickBase::LooksLikeABrick() { return true; }
float CBrickBase::GetRadRotated() { return m_Rotation; }
// Changes the field only; a sprite already in use keeps its rotation until Initialize copies the
// value over.
void CBrickBase::SetRadRotated(float radians) { m_Rotation = radians; }
CFPoint CBrickBase::GetScale() { return CFPoint(m_ScaleX, m_ScaleY); }

// Like the rotation, the scale reaches the sprite in Initialize and not here.
void CBrickBase::SetScale(CFPoint scale)
{
    m_ScaleX = scale.x;
    m_ScaleY = scale.y;
}

void CBrickBase::InitializeBrick() {}
void CBrickBase::UpdateBrick() {}
// A kind that doesn't override this is destroyed by its first unabsorbed hit.
unsigned int CBrickBase::WasHitByHitter(CHitterOfBricks*, const CFPoint&) { return eDestroy; }
bool CBrickBase::CollidesWithBricks() { return true; }
void CBrickBase::WasHitByBrick(CBrickBase*, const CFPoint&, bool) {}
void CBrickBase::HitAnotherBrick(CBrickBase*, CFPoint*, bool) {}
bool CBrickBase::HitWall(bool) { return true; }
// Scales the caller's velocity in place, so drag is the share that is kept: 0.9 turns (10, 0) into
// (9, 0). The pointer must not be null.
void CBrickBase::ApplyVelocityAndApplyDrag(CFPoint* velocity, float drag)
{
    velocity->x *= drag;
    velocity->y *= drag;
}

void CBrickBase::FuseExpired()
{
    // The brick counts as its own cause, with no causing sprite, and the destruction isn't quiet.
    CDestroyParams params(this, nullptr, false);
    Destroy(&params);
}

unsigned int CBrickBase::DoDestroy(CDestroyParams*) { return eDestroyed; }
unsigned int CBrickBase::DoDestroy() { return 0; }
unsigned int CBrickBase::PullDateFromFloatingBrick(CFloatingBrick*) { return 0; }
unsigned int CBrickBase::PullDateFromFloatingBrick(CBrickLayout*, CFloatingBrick*) { return 0; }
bool CBrickBase::IsAnIndestructibleObstacle() { return false; }

// ---- Non-virtual operations ----

void CBrickBase::Initialize(CLayeredSprite* sprite)
{
    // Motion, fuse and cached polygon from an earlier use are cleared first, even when no sprite
    // follows.
    ClearTransformedGridPolygon();
    m_Velocity = CFPoint();
    m_Fuse = 0;
    m_Moving = false;
    m_pOwnerSprite = sprite;
    // A null sprite leaves the brick unbound, and IsDestroyed then answers true.
    if (!sprite)
        return;
    sprite->m_Acceleration = CFPoint();
    sprite->m_Velocity = CFPoint();
    // Level coordinates become screen coordinates by the same offset as in
    // GetStartPositionInScreenSpace: (100, 50) goes to (134, 73).
    sprite->SetPosition(m_StartPosition.x + 34.0f, m_StartPosition.y + 23.0f);
    sprite->m_ScaleX = m_ScaleX;
    sprite->m_ScaleY = m_ScaleY;
    sprite->m_Color = m_Tint;
    sprite->m_Rotation = m_Rotation;
    // Must follow the changes to position, scale and rotation, or a polygon translated with the
    // old values could stay in use.
    sprite->InvalidateTranslatedPolygon();
    sprite->AttachAI(this);
    // Runs once the sprite is bound and set up, because kinds add their layers to m_pOwnerSprite
    // here. The script is attached afterwards, to a finished brick.
    InitializeBrick();
    m_PlugIns.AttachToBrick(this);
}

bool CBrickBase::WasHit(CHitterOfBricks* hitter, const CFPoint& contact)
{
    // Stored before anything can destroy the brick, since DoDestroy overrides read it for credit.
    // A null hitter keeps the previous player.
    if (hitter)
        m_HittingPlayer = hitter->GetPlayerIndex();
    CBrickHitByBallOrShotMessage message(hitter);
    m_PlugIns.HandleMessage(&message);
    // An absorbed hit never reaches the kind and is reported as not counted, though the hitting
    // player has already been updated.
    if (message.m_Absorbed)
        return false;
    const unsigned int result = WasHitByHitter(hitter, contact);
    if (result == eDestroy) {
        CDestroyParams params(hitter, hitter ? static_cast<CSprite*>(hitter->GetOwnerSprite()) : nullptr, false);
        Destroy(&params);
    }
    // The answer rests on the kind's result and not on Destroy, so an eDestroy hit counts even if
    // DoDestroy then refuses.
    return result == eDamaged || result == eDestroy;
}

bool CBrickBase::Destroy(CDestroyParams* params)
{
    // A second call on the same brick reports success without repeating the message or DoDestroy.
    if (!m_pOwnerSprite || m_pOwnerSprite->IsMarkedForDeletion())
        return true;
    // Sent before DoDestroy, so the script hears it even when the kind goes on to refuse.
    CMessage destroyed(kBrickDestroyedMessage);
    m_PlugIns.HandleMessage(&destroyed);
    if (DoDestroy(params) == eRefused)
        return false;
    // Comes last so that DoDestroy can still work with an unmarked sprite; both eDestroyed and
    // eDestroyedOwnBlast end up here.
    m_pOwnerSprite->MarkForDeletion();
    return true;
}

bool CBrickBase::DestroyAndExplodeNeighbors(float, float, CSprite* cause)
{
    // The causing AI is taken from the sprite; with no sprite both causes are null.
    CDestroyParams params(cause ? cause->GetAI() : nullptr, cause, false);
    return Destroy(&params);
}

void CBrickBase::ExplodeNeighbors(CSprite*, float, float, float, bool, float, CSpriteAI*) {}
void CBrickBase::ExplodeNeighbors(float, float, float, bool, float, CSpriteAI*) {}
void CBrickBase::ExplodeInRect(CSprite*, CRect*) {}
void CBrickBase::SetFuse(float) {}
void CBrickBase::AddVelocity(const CFPoint&) {}
void CBrickBase::ApplyMovement(const CFPoint&, bool, bool, bool* movedFully, bool)
{
    if (movedFully)
        *movedFully = true;
}
void CBrickBase::MoveToPosition(const CFPoint&, bool, bool, bool* movedFully, bool)
{
    if (movedFully)
        *movedFully = true;
}
bool CBrickBase::CanUseThisStyleSheet(CBrickStyleSheet*) const { return false; }
bool CBrickBase::UseThisStyleSheet(unsigned int) { return false; }
CBrickStyleSheet* CBrickBase::GetBaseStyleSheet() const { return nullptr; }

CBrickPlugIn* CBrickBase::HasPlugIn(const CClassInfo* type)
{
    for (CBrickPlugIn* plugIn : m_PlugIns.m_PlugIns)
        if (plugIn && plugIn->IsA(type))
            return plugIn;
    return nullptr;
}

void CBrickBase::ReplaceAllPlugIns(CBrickPlugIn* plugIn) { m_PlugIns.ReplaceAllPlugIns(plugIn); }

void CBrickBase::TransferPluginsFrom(CBrickBase* other)
{
    if (!other)
        return;
    m_PlugIns.TransferPluginsFrom(&other->m_PlugIns);
    // The flag moves with the plug-ins, so a script already running on the other brick isn't
    // restarted by the next Update here.
    m_PlugInsStarted = other->m_PlugInsStarted;
}

float CBrickBase::GetValue(CExpression*) { return 0.0f; }

bool CBrickBase::IsDestroyed() const { return !m_pOwnerSprite || m_pOwnerSprite->IsMarkedForDeletion(); }

bool CBrickBase::IsOnScreen()
{
    if (!m_pOwnerSprite)
        return false;
    // A sprite without a collision polygon counts as off screen.
    const CPolygon2D* polygon = m_pOwnerSprite->GetCollisionPolygon();
    if (!polygon)
        return false;
    CRect bounds;
    polygon->GetBounds(&m_pOwnerSprite->m_Position, &bounds);
    // The limits are inclusive and one overlapping edge is enough: a brick whose right edge is at
    // 11 passes, one at 10 fails, whatever its width.
    return bounds.right >= 11 && bounds.left <= 626 && bounds.bottom >= 10 && bounds.top <= 600;
}

void CBrickBase::SetStartPositionInScreenSpace(const CFPoint& position)
{
    // Undoes the offset that Initialize adds: (134, 73) is stored as (100, 50). The sprite itself
    // isn't moved.
    m_StartPosition = CFPoint(position.x - 34.0f, position.y - 23.0f);
}

CFPoint CBrickBase::GetStartPositionInScreenSpace() const
{
    return CFPoint(m_StartPosition.x + 34.0f, m_StartPosition.y + 23.0f);
}

CJString CBrickBase::GetCompositedFriendlyName() { return GetFriendlyName(); }

unsigned int CBrickBase::UpdateCRCForBrick(unsigned int crc, unsigned int) { return crc; }

// ---- The scripting-name cache ----

CBrickNameCache::CBrickNameCache()
{
    m_Names.GrowToSize(50);
    m_Bricks.GrowToSize(50);
}

bool CBrickNameCache::Find(const CJString& name, CBrickBase** out) const
{
    for (unsigned int i = 0; i < m_Names.GetCount(); ++i)
        if (!m_Names[i].CompareNoCase(name)) {
            // The caller may pass null just to ask whether a name is cached. On a miss the target
            // is left untouched.
            if (out)
                *out = m_Bricks[i];
            return true;
        }
    return false;
}

void CBrickNameCache::Add(const CJString& name, CBrickBase* brick)
{
    // Both arrays must grow together, as Find pairs them by index. Duplicates aren't checked, so a
    // later entry with the same name stays hidden behind the first.
    m_Names.Add(name);
    m_Bricks.Add(brick);
}

void CBrickNameCache::Flush()
{
    // Empties the two arrays together to keep them paired. The bricks aren't deleted, as the cache
    // doesn't own them.
    m_Names.Set(nullptr, 0);
    m_Bricks.Set(nullptr, 0);
}
