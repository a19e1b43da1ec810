// The brick base: properties, the tick, hits and destruction, blasts and fuses, movement and
// pushing, the grid polygon, editor drawing, the checksum and the scripting-name cache.
#include "game/core/BrickBase.h"

#include <cmath>

#include "game/core/BallAI.h"
#include "game/core/BrickStyleSheet.h"
#include "game/core/Expressions.h"
#include "game/core/LayeredSprite.h"
#include "game/core/LevelEditorHooks.h"
#include "game/core/LevelEditorOptions.h"
#include "game/core/PlayLimits.h"
#include "game/core/PlayerAI.h"
#include "game/core/Playfield.h"
#include "game/core/PlayfieldObserver.h"
#include "game/progress/Stats.h"
#include "game/progress/Tutorials.h"
#include "geometry/Polygon2D.h"
#include "image/ColorProperty.h"
#include "image/FrameInterface.h"
#include "object/ObjectProperty.h"
#include "object/PropertyDeclaration.h"
#include "runtime/Formulas.h"
#include "runtime/ZipFile.h"

// Runs a brick from its placement on the playfield to its destruction: the step, hits, pushes,
// fuses and blasts. Initialize binds the brick to its sprite, and from then on the sprite's
// deletion mark tells whether the brick is gone. Hits, fuses and blasts end in DestroyInternal,
// which informs the scripts, lets the derived kind refuse, then scores and marks the sprite.
// Pushes go through ApplyMovement, which can call itself on the next brick in a chain. The
// transformed grid polygon and the name cache are kept between calls and are dropped when the
// brick changes.
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CBrickBase, 0.0f)

CBrickNameCache BrickNameCache;
bool g_BrickLayerSpecialUpdateInProgress = false;
// While this is set, Update binds the sprite and starts the scripts, then returns before any
// script step, movement or fuse count.
bool g_BrickLayerSpecialBeginOnlyUpdateInProgress = false;

namespace {

// Level coordinates are screen coordinates minus this.
const CFPoint kLevelOrigin(34.0f, 23.0f);
// The playfield rectangle bricks must stay inside.
constexpr int kPlayfieldLeft = 11, kPlayfieldTop = 10, kPlayfieldRight = 626, kPlayfieldBottom = 600;
constexpr float kTwoPi = 6.2831855f;

CPlayfield* Playfield() { return CPlayfield::Instance(); }

// Null for a null sprite, a sprite without AI and a sprite driven by something other than a brick,
// so one test covers the three cases.
CBrickBase* BrickOf(CSprite* sprite) { return sprite ? dynamic_cast<CBrickBase*>(sprite->GetAI()) : nullptr; }

// Deletion is deferred: a marked sprite can still stand in the brick list, so the loops over that
// list skip it by this test.
bool IsGone(const CSprite* sprite) { return !sprite || sprite->IsMarkedForDeletion(); }

// The angle brought into [0, 2 pi) by one turn either way.
float WrapOnce(float radians)
{
    if (radians < 0.0f)
        radians += kTwoPi;
    // Must come after the first test: a tiny negative angle plus a full turn can round to exactly
    // kTwoPi, and this brings it to 0.
    if (radians >= kTwoPi)
        radians -= kTwoPi;
    return radians;
}

}  // namespace

void CBrickBase::AddProperties()
{
    auto d = Declare<CBrickBase>();
    // The setter is needed because a changed name makes the entries of BrickNameCache stale.
    d.String("Name", &CBrickBase::m_ScriptingName).Setter(&CBrickBase::SetScriptingName).SkipInTextWhenEmpty();
    d.Bool("Spawned by Brick Layer", &CBrickBase::m_SpawnedByBrickLayer)
        .Default(true)
        .Editable(eNotEditable)
        .OmitFromTextIfDefault();
    d.FPoint("Debug/Brick Position", &CBrickBase::m_StartPosition);
    d.List("Debug/Style Sheet", &CBrickBase::m_StyleSheetIndex, CBrickStyleSheetArray::Instance())
        .Editable(eEditableDisabled);
    d.Float("Scale X", &CBrickBase::m_ScaleX).Default(1.0f).Range(0.0f, 3.0f).Step(0.01f);
    d.Float("Scale Y", &CBrickBase::m_ScaleY).Default(1.0f).Range(0.0f, 3.0f).Step(0.01f);
    // The member holds radians, as the rotation code expects; the formula turns them into degrees
    // for display.
    d.Float("Rotate", &CBrickBase::m_Rotation).Units("Rad").Range(0.0f, 360.0f).DisplayFormula(&RadToDegFormula);
    d.Add<CColorRow>("Tint", &CBrickBase::m_Tint).Default(255, 255, 255, 255).IncludeAlpha();
    d.Object("PlugIns", &CBrickBase::m_PlugIns).OmitFromTextIfDefault().SkipInTextWhenEmpty();
}

CBrickBase::CBrickBase() : CSpriteAI(1, 1)
{
    InitProperties();
    // A new brick can change which brick a name should find, so cached lookups are dropped.
    BrickNameCache.Flush();
}

CBrickBase::~CBrickBase()
{
    delete m_pTransformedGridPolygon;
    m_pTransformedGridPolygon = nullptr;
    FreeProperties();
    // The cache holds plain brick pointers, and without this flush it could still hand out the one
    // being destroyed.
    BrickNameCache.Flush();
}

void CBrickBase::ResetToDefault()
{
    CSpriteAI::ResetToDefault();
    // A reset can change the name, as can the network deltas and the read below, so each of the
    // three flushes after the base class has done its work.
    BrickNameCache.Flush();
}

void CBrickBase::ReadDeltasFromNetwork(const CNetworkMessageStream* stream)
{
    CSpriteAI::ReadDeltasFromNetwork(stream);
    BrickNameCache.Flush();
}

void CBrickBase::PostReadCleanUp(CGenericTypedCObjectPointer* holder)
{
    CSpriteAI::PostReadCleanUp(holder);
    BrickNameCache.Flush();
}

void CBrickBase::EditorChangedTheValueOfAProperty(CEditorChangeNotification* notification)
{
    CSpriteAI::EditorChangedTheValueOfAProperty(notification);
    CLevelEditorHooks::Instance().RefreshKeepingSelection();
}

void CBrickBase::SetScriptingName(CJString name)
{
    m_ScriptingName = name;
    BrickNameCache.Flush();
}

// ======================================================================================
// The tick
// ======================================================================================

void CBrickBase::Update(CSprite* sprite, unsigned int flags)
{
    // Bound again in each step. A sprite that is not a CLayeredSprite leaves this null, and
    // IsDestroyed then answers true.
    m_pOwnerSprite = dynamic_cast<CLayeredSprite*>(sprite);
    // Scripts start once, in the first step the brick gets. This stands before the begin-only
    // return so that such a pass still starts them.
    if (!m_PlugInsStarted) {
        CBrickPlugIn::CRestartParams restart;
        m_PlugIns.RestartFromBegining(&restart);
        m_PlugInsStarted = true;
    }
    if (g_BrickLayerSpecialBeginOnlyUpdateInProgress)
        return;

    CPlayfield* playfield = Playfield();
    // While the level is still being laid scripts wait, except on bricks that are temporary during
    // the laying or have a level builder set. Movement and fuses below don't wait.
    const bool layerHoldsScripts = !m_TemporaryWhileLaying && !m_pLevelBuilder && playfield->IsBrickLayerStillLaying();
    if (!layerHoldsScripts && !playfield->m_RoundIsOver) {
        CBrickPlugIn::CUpdateParams update;
        // One step of a simulation that runs at 60 steps per second.
        update.m_Seconds = 0.016666668f;
        update.m_Done = false;
        m_PlugIns.Update(&update);
        // Runs after the ordinary script update, in a pass of its own, because a plug-in may
        // destroy the brick here and the rest of the step must then be skipped.
        CBrickPlugIn::CSelfDestructiveParams destructive;
        destructive.m_Destroyed = false;
        m_PlugIns.DoSelfDestructiveBehavior(&destructive);
        if (destructive.m_Destroyed)
            return;  // the brick may no longer exist in its old form
    }

    UpdateBrick();
    // The velocity is multiplied by 0.7 before it is applied: from 10 pixels per step the brick
    // moves 7, then 4.9, then 3.43.
    ApplyVelocityAndApplyDrag(&m_Velocity, 0.7f);
    // Zero means no fuse, and testing it first keeps the unsigned counter from wrapping. A fuse of
    // 1 expires in this step, after the brick has moved.
    if (m_Fuse && --m_Fuse == 0)
        FuseExpired();
    UpdateNext(sprite, flags);
}

void CBrickBase::CheckSync2() {}

void CBrickBase::Draw(CSpriteAIDrawParams* params)
{
    CBrickPlugIn::CDrawParams draw;
    draw.m_pBrickFrame = params ? params->m_pOffsetFrame : nullptr;
    draw.m_pFrame = params ? params->m_pFrame : nullptr;
    m_PlugIns.Draw(&draw);
    // The style sheet's plug-ins draw after the scripts, so their output lies on top. Null params
    // still reach both groups, with null frames.
    if (CBrickStyleSheet* sheet = GetBaseStyleSheet()) {
        CBrickStyleSheetPlugIn::CDrawParams plugInDraw;
        plugInDraw.m_pBrick = this;
        plugInDraw.m_pSpriteFrame = draw.m_pBrickFrame;
        plugInDraw.m_pFrame = draw.m_pFrame;
        for (unsigned int i = 0; i < sheet->GetNumPlugIns(); ++i)
            if (CBrickStyleSheetPlugIn* plugIn = sheet->GetPlugIn(i))
                plugIn->Draw(&plugInDraw);
    }
}

const CPolygon2D* CBrickBase::GetCollisionPolygon(CSprite*)
{
    CBrickStyleSheet* sheet = GetBaseStyleSheet();
    // The polygon belongs to the style sheet and is shared by the bricks that use it; it carries
    // none of this brick's own scale or rotation.
    return sheet ? sheet->GetCollisionPolygon() : nullptr;
}

// ======================================================================================
// Base answers
// ======================================================================================

void CBrickBase::AboutToInfect(CInfectParams*) {}

void CBrickBase::HitPaddle(CLayeredSprite* ship)
{
    if (!ShouldBeDestroyedIfHitByPlayerShip())
        return;
    // The player is noted now because the destruction, and with it the score, comes later when the
    // fuse runs out. Without a player AI the earlier value stays.
    if (auto* player = ship ? dynamic_cast<CPlayerAI*>(ship->GetAI()) : nullptr)
        m_HittingPlayer = player->GetPlayerIndex();
    // 0.01 seconds is 0.6 steps, which SetFuse raises to the minimum of 1. The brick is thus
    // destroyed from its own Update and not in the middle of the ship's collision.
    SetFuse(0.01f);
}

void CBrickBase::HandleMessage(CMessage* message)
{
    // Each message a brick's script is handed is taken from the step's budget of script actions.
    if (CPlayLimits::Spend(CPlayLimits::eScriptActions))
        m_PlugIns.HandleMessage(message);
}

void CBrickBase::EditorDraw(CBrickBaseEditorDrawParams* params)
{
    if (!params)
        return;
    // Comes before the checks below, so the plug-ins get their call even without a frame or
    // sprite.
    EditorDrawPlugIns(params);
    CFrameInterface* frame = params->m_pFrame;
    CLayeredSprite* sprite = params->m_pSprite ? params->m_pSprite : m_pOwnerSprite;
    if (!frame || !sprite)
        return;
    const CLevelEditorOptions& options = CLevelEditorOptions::Instance();
    if (options.m_ShowGridPolygons)
        if (const CPolygon2D* grid = GetTransformedGridPolygon())
            grid->Draw(frame, sprite->m_Position.x, sprite->m_Position.y, CColor(0, 128, 0, 255));
    const CPolygon2D* collision = sprite->GetCollisionPolygon();
    if (options.m_ShowCollisionsPolygons && collision)
        collision->Draw(frame, sprite->m_Position.x, sprite->m_Position.y, CColor(155, 0, 0, 255));
    if (params->m_Selected && params->m_HighlightOpacity > 0.0f) {
        // An opacity of 0.5 gives 127.5, rounded to alpha 128. The scale expects at most 1, which
        // gives 255.
        const CColor highlight(255, 255, 255, (unsigned char)std::lround(params->m_HighlightOpacity * 255.0f));
        // With no collision outline of at least two points, a box around the position shows the
        // selection instead.
        if (collision && collision->GetNumPoints() >= 2) {
            collision->Draw(frame, sprite->m_Position.x, sprite->m_Position.y, highlight);
        } else {
            const int x = int(std::lrint(sprite->m_Position.x));
            const int y = int(std::lrint(sprite->m_Position.y));
            frame->Box(x - 10, y - 10, x + 11, y + 11, highlight);
        }
    }
}

void CBrickBase::Rotate(float angle, const CFPoint* centre, bool onlyPosition)
{
    // The centre comes in screen coordinates and is brought into level coordinates to match
    // m_StartPosition. Without a centre the level's origin is used.
    const CFPoint c = centre ? *centre - kLevelOrigin : CFPoint();
    if (!onlyPosition)
        m_Rotation = WrapOnce(m_Rotation + angle);
    // The position turns the same way as the brick (clockwise on screen for a positive angle).
    const double ca = std::cos(double(angle));
    const double sa = std::sin(double(angle));
    const double dx = double(m_StartPosition.x) - double(c.x);
    const double dy = double(m_StartPosition.y) - double(c.y);
    // With y growing downwards, a quarter turn takes an offset of (10, 0) to (0, 10): a brick to
    // the right of the centre ends up below it.
    m_StartPosition = CFPoint(float(double(c.x) + dx * ca - dy * sa), float(double(c.y) + dx * sa + dy * ca));
    // The cached polygon was built with the old rotation; the next GetTransformedGridPolygon
    // builds a new one when it needs it.
    ClearTransformedGridPolygon();
}

void CBrickBase::Scale(float sx, float sy, const CFPoint* centre, bool onlyPosition)
{
    const CFPoint c = centre ? *centre - kLevelOrigin : CFPoint();
    if (!onlyPosition) {
        m_ScaleX *= sx;
        m_ScaleY *= sy;
    }
    // A mirrored brick is shown rotated instead.
    if (m_ScaleX < 0.0f) {
        m_ScaleX = -m_ScaleX;
        m_Rotation = CLayeredSprite::WrapAngle(-m_Rotation);
    }
    if (m_ScaleY < 0.0f) {
        m_ScaleY = -m_ScaleY;
        m_Rotation = CLayeredSprite::WrapAngle(-m_Rotation);
    }
    // The offset from the centre is scaled by the signed factors even where the brick's own scale
    // was made positive: with sx of -1, a brick 10 to the right of the centre lands 10 to the
    // left.
    m_StartPosition = CFPoint(c.x + (m_StartPosition.x - c.x) * sx, c.y + (m_StartPosition.y - c.y) * sy);
    ClearTransformedGridPolygon();
}

CJString CBrickBase::GetPrefixForAutoScriptingName() { return CJString("Brick"); }
void CBrickBase::AboutToStartRound() {}

void CBrickBase::SetCollisionPolygon(const CPolygon2D* polygon)
{
    CBrickStyleSheet* sheet = GetBaseStyleSheet();
    if (!sheet || !polygon)
        return;
    // This writes into the shared style sheet, so it changes the outline of each brick that uses
    // the sheet. The polygon is copied, and the caller keeps its own.
    sheet->m_CollisionPoly = *polygon;
    sheet->m_GridPolygon = *polygon;
    // The grid outline is the collision outline grown by half a unit, so the two must be set
    // together.
    sheet->m_GridPolygon.UniformExpand(0.5f);
}

const CPolygon2D* CBrickBase::GetGridPolygon()
{
    CBrickStyleSheet* sheet = GetBaseStyleSheet();
    return sheet ? sheet->GetGridPolygon() : nullptr;
}

const CPolygon2D* CBrickBase::GetTransformedGridPolygon()
{
    const CPolygon2D* grid = GetGridPolygon();
    if (!grid)
        return nullptr;
    // The limits are 2 and 358 degrees, and below the scale may be off by 1 percent: a brick that
    // close to upright and full size uses the sheet's polygon without a copy.
    const bool rotated = m_Rotation >= 0.034906585f && m_Rotation <= 6.2482786f;
    const bool scaled = !(m_ScaleX > 0.99f && m_ScaleX < 1.01f && m_ScaleY > 0.99f && m_ScaleY < 1.01f);
    if (!rotated && !scaled)
        return grid;
    // Built on first need and kept until ClearTransformedGridPolygon runs, which Rotate, Scale,
    // Initialize and the destructor see to.
    if (!m_pTransformedGridPolygon) {
        const float scaleX = CLayeredSprite::ClampScale(m_ScaleX);
        const float scaleY = CLayeredSprite::ClampScale(m_ScaleY);
        CArrayPOD<CFPoint> points;
        for (const CFPoint& point : grid->GetPoints()) {
            // Scaling comes before turning, so the factors act along the brick's own axes and not
            // the screen's.
            CFPoint p(point.x * scaleX, point.y * scaleY);
            p.Rotate(m_Rotation);
            points.Add(p);
        }
        m_pTransformedGridPolygon = new CPolygon2D;
        m_pTransformedGridPolygon->BuildFromPointList(points);
    }
    // The caller gets a borrowed pointer: the brick's cached copy here, the sheet's own polygon on
    // the early return. The cached one dies with the next clear.
    return m_pTransformedGridPolygon;
}

void CBrickBase::ClearTransformedGridPolygon()
{
    delete m_pTransformedGridPolygon;
    m_pTransformedGridPolygon = nullptr;
}

CFPoint CBrickBase::GetGridSize()
{
    // Measures the sheet's untransformed polygon, so the brick's scale and rotation don't enter
    // into the size. Without a polygon the size is (0, 0).
    const CPolygon2D* grid = GetGridPolygon();
    if (!grid)
        return CFPoint();
    const CFPoint at = m_pOwnerSprite ? m_pOwnerSprite->m_Position : CFPoint();
    CRect bounds;
    grid->GetBounds(&at, &bounds);
    return CFPoint(float(bounds.right - bounds.left), float(bounds.bottom - bounds.top));
}

bool CBrickBase::IsAnIndestructibleObstacle(CHitterOfBricks*) { return false; }
bool CBrickBase::ShouldBePreSpawnedBeforeBrickLayerStarts() { return false; }
bool CBrickBase::CanBeChangedToDifferentTypeByChangerBricks() { return false; }
bool CBrickBase::HitterShouldPass(const CHitterOfBricks*) { return false; }
bool CBrickBase::CanBeMovedByPlugIns() const { return true; }
bool CBrickBase::IsBonusBrick() { return false; }
bool CBrickBase::CanBeSeen() { return true; }
bool CBrickBase::HoldsOffFastForward() { return false; }
bool CBrickBase::ShouldBeDestroyedIfHitByPlayerShip() { return false; }
bool CBrickBase::CanBeDestroyedByShootingFrom(const CFPoint&) { return true; }
bool CBrickBase::IsStingerTarget() { return NeedToDestroyToWin(); }
bool CBrickBase::LooksLikeABrick() { return true; }
float CBrickBase::GetRadRotated() { return m_Rotation; }
// Changes the member alone, as SetScale does for the scale. The base hands both to the sprite in
// Initialize.
void CBrickBase::SetRadRotated(float radians) { m_Rotation = radians; }
CFPoint CBrickBase::GetScale() { return CFPoint(m_ScaleX, m_ScaleY); }

void CBrickBase::SetScale(CFPoint scale)
{
    m_ScaleX = scale.x;
    m_ScaleY = scale.y;
}

void CBrickBase::InitializeBrick() {}
void CBrickBase::UpdateBrick() {}
// By default one hit is enough. A kind that takes several returns another result, such as
// eDamaged, and WasHit then leaves the brick standing.
unsigned int CBrickBase::WasHitByHitter(CHitterOfBricks*, const CFPoint&) { return eDestroy; }
bool CBrickBase::CollidesWithBricks() { return true; }
void CBrickBase::WasHitByBrick(CBrickBase*, const CFPoint&, bool) {}

void CBrickBase::HitAnotherBrick(CBrickBase* other, CFPoint* delta, bool forced)
{
    if (!other || !delta)
        return;
    // The credit travels with the push, so a brick destroyed further down a chain scores for the
    // player who started it.
    other->m_HittingPlayer = m_HittingPlayer;
    // The delta is the caller's remaining move, so this slows the pusher as well. ApplyMovement
    // calls this per brick touched: a move of 10 becomes 6 after the first and 3.6 after the
    // second. The other brick gets velocity and moves in its own step.
    if (!forced) {
        *delta = *delta * 0.6f;
        other->AddVelocity(*delta);
    } else {
        // A forced push moves the other brick at once by the whole delta, and it may push on in
        // turn. The m_Moving guard ends a chain that comes back to a brick already moving.
        other->ApplyMovement(*delta, true, true, nullptr, false);
    }
}

bool CBrickBase::HitWall(bool forced)
{
    // A brick forced against the wall has nowhere to go and is crushed. The true result makes
    // ApplyMovement cancel the move in either case.
    if (forced) {
        CDestroyParams params(this, nullptr, false);
        Destroy(&params);
    }
    return true;
}

void CBrickBase::ApplyVelocityAndApplyDrag(CFPoint* velocity, float drag)
{
    *velocity = *velocity * drag;
    // Drag alone would never quite reach zero, so a speed of 0.01 or less per step is set to a
    // full stop, which also spares the contact search.
    if (velocity->x * velocity->x + velocity->y * velocity->y <= 0.0001f) {
        *velocity = CFPoint();
        return;
    }
    ApplyMovement(*velocity, false, true, nullptr, false);
}

void CBrickBase::FuseExpired()
{
    CDestroyParams params(this, nullptr, false);
    Destroy(&params);
}

// The result steers the callers: eRefused keeps the brick alive and unscored, and
// eDestroyedOwnBlast tells DestroyAndExplodeNeighbors to leave out its own blast.
unsigned int CBrickBase::DoDestroy(CDestroyParams*) { return eDestroyed; }
unsigned int CBrickBase::DoDestroy() { return 0; }
unsigned int CBrickBase::PullDateFromFloatingBrick(CFloatingBrick*) { return 0; }
unsigned int CBrickBase::PullDateFromFloatingBrick(CBrickLayout*, CFloatingBrick*) { return 0; }
bool CBrickBase::IsAnIndestructibleObstacle() { return false; }

// ======================================================================================
// Binding, hits and destruction
// ======================================================================================

void CBrickBase::Initialize(CLayeredSprite* sprite)
{
    // Initialize can bind a brick again, so whatever an earlier life left behind goes first,
    // including a m_Moving guard still set from dying in mid-move.
    ClearTransformedGridPolygon();
    m_Velocity = CFPoint();
    m_Fuse = 0;
    m_Moving = false;
    m_pOwnerSprite = sprite;
    if (!sprite)
        return;
    sprite->m_Acceleration = CFPoint();
    sprite->m_Velocity = CFPoint();
    // The start position is in level coordinates and the sprite's in screen coordinates: level (0,
    // 0) becomes screen (34, 23).
    sprite->SetPosition(m_StartPosition + kLevelOrigin);
    sprite->m_ScaleX = m_ScaleX;
    sprite->m_ScaleY = m_ScaleY;
    sprite->m_Color = m_Tint;
    sprite->m_Rotation = m_Rotation;
    // Rotation and scale were written straight to the sprite's members, so a polygon it worked out
    // earlier no longer fits.
    sprite->InvalidateTranslatedPolygon();
    sprite->AttachAI(this);
    // An unfit style sheet changes nothing here: the level repairs such bricks when it is read.
    CBrickStyleSheet* sheet = GetBaseStyleSheet();
    // The derived kind sets itself up first, then the sheet's plug-ins, and the scripts are
    // attached last to a finished brick.
    InitializeBrick();
    if (sheet)
        for (unsigned int i = 0; i < sheet->GetNumPlugIns(); ++i)
            if (CBrickStyleSheetPlugIn* plugIn = sheet->GetPlugIn(i))
                plugIn->InitializeBrick(this);
    m_PlugIns.AttachToBrick(this);
}

bool CBrickBase::WasHit(CHitterOfBricks* hitter, const CFPoint& contact)
{
    // Set before the scripts see the hit, so whatever they set off is credited to this player.
    if (hitter)
        m_HittingPlayer = hitter->GetPlayerIndex();
    CBrickHitByBallOrShotMessage message(hitter);
    m_PlugIns.HandleMessage(&message);
    // A script can swallow the hit: the observer is not told, the derived kind doesn't see it, no
    // tutorial shows, and the hitter learns that nothing was damaged.
    if (message.m_Absorbed)
        return false;
    CPlayfieldObserver::Tell(CPlayfieldObserver::eBrickHit, *this);
    const unsigned int result = WasHitByHitter(hitter, contact);
    if (!Playfield()->GetAMenuLevelIsPlaying())
        if (CBrickStyleSheet* sheet = GetBaseStyleSheet())
            CTutorial::Display(sheet->m_HitTutorial, false);
    if (result == eDestroy) {
        CDestroyParams params(hitter, hitter ? static_cast<CSprite*>(hitter->GetOwnerSprite()) : nullptr, false);
        Destroy(&params);
    }
    // A destroying hit counts as damage even if the brick refused in DoDestroy, because the result
    // of Destroy is not looked at.
    return result == eDamaged || result == eDestroy;
}

unsigned int CBrickBase::DestroyInternal(CDestroyParams* params, bool scoreBySprite, CSprite* scoreSprite,
                                         bool* refused)
{
    // A script or DoDestroy may cause a blast that reaches this brick again; with the flag set,
    // that inner call returns at once and the brick can't score twice.
    m_Destroying = true;
    // Scripts hear of the destruction before DoDestroy decides, so they get the message even when
    // the brick then refuses.
    CMessage destroyed(GetBrickDestroyedMessageID());
    m_PlugIns.HandleMessage(&destroyed);
    const unsigned int result = DoDestroy(params);
    *refused = result == eRefused;
    if (*refused) {
        // Cleared so that a later hit can try again; left set, it would make each further Destroy
        // return early.
        m_Destroying = false;
        return result;
    }
    CPlayfieldObserver::Tell(CPlayfieldObserver::eBrickDestroyed, *this);
    CPlayfield* playfield = Playfield();
    if (!playfield->GetAMenuLevelIsPlaying()) {
        CBrickStyleSheet* sheet = GetBaseStyleSheet();
        const int score = sheet ? sheet->m_Score : 0;
        // DestroyAndExplodeNeighbors credits the sprite that caused the blast, while Destroy
        // credits the last hitting player.
        if (scoreBySprite)
            playfield->AddToScoreBySprite(scoreSprite, score);
        else
            playfield->AddToScore(m_HittingPlayer, score);
        ++CStats::Instance()->GetCurrentGameStats()->m_BricksDestroyed;
        if (sheet)
            CTutorial::Display(sheet->m_DestroyedTutorial, false);
    }
    // Both callers have ruled out a null sprite through IsDestroyed. The mark is set before the
    // flag is cleared, so that at each moment one of the two turns away a second destruction.
    m_pOwnerSprite->MarkForDeletion();
    m_Destroying = false;
    return result;
}

bool CBrickBase::Destroy(CDestroyParams* params)
{
    // A brick already gone, or on its way out, counts as destroyed. False is kept for a refusal.
    if (IsDestroyed() || m_Destroying)
        return true;
    CDestroyParams none;
    if (!params)
        params = &none;
    const unsigned int player = CPlayfield::GetPlayerIndexFromSpriteAI(params->m_pCauseAI);
    // A cause without a player leaves the last hitter in place, so a fuse lit by a player's hit
    // can still score for that player.
    if (player != CPlayfield::kNoPlayer)
        m_HittingPlayer = player;
    bool refused = false;
    DestroyInternal(params, false, nullptr, &refused);
    return !refused;
}

bool CBrickBase::DestroyAndExplodeNeighbors(float scale, float fuseSeconds, CSprite* cause)
{
    if (IsDestroyed() || m_Destroying)
        return true;
    CSpriteAI* causeAI = cause ? cause->GetAI() : nullptr;
    CDestroyParams params(causeAI, cause, false);
    CLayeredSprite* own = m_pOwnerSprite;
    bool refused = false;
    const unsigned int result = DestroyInternal(&params, true, cause, &refused);
    if (refused)
        return false;
    // At scale 1 the blast reaches 40 pixels sideways and 24 up and down, at scale 2 it reaches 80
    // and 48.
    if (result != eDestroyedOwnBlast)
        ExplodeNeighbors(own, 40.0f * scale, 24.0f * scale, fuseSeconds, false, 0.0f, causeAI);
    return true;
}

void CBrickBase::ExplodeNeighbors(CSprite* centre, float xRadius, float yRadius, float fuseSeconds, bool quiet,
                                  float angle, CSpriteAI* cause)
{
    // The vertical radius is a divisor below, so zero means no blast.
    if (!centre || yRadius == 0.0f)
        return;
    CSpriteList& bricks = Playfield()->GetSimulationData()->m_Bricks;
    // Stretching y turns the ellipse into a circle of xRadius. For 40 by 24 the factor is 1.67: a
    // brick 20 below the centre counts as 33.3 away and is hit, one 25 below counts as 41.7 and is
    // not.
    const float stretch = xRadius / yRadius;
    const unsigned int causePlayer = CPlayfield::GetPlayerIndexFromSpriteAI(cause);
    // Destroying a brick only marks it, so the list keeps its order while it is walked.
    for (unsigned int i = 0; i < bricks.GetCount(); ++i) {
        CSprite* sprite = bricks.GetSprite(i);
        CBrickBase* brick = BrickOf(sprite);
        if (!brick || IsGone(sprite))
            continue;
        CFPoint d = centre->m_Position - sprite->m_Position;
        // Turning the offset back by the blast's angle lines it up with the ellipse's axes, which
        // the stretch on y relies on.
        d.Rotate(-angle);
        d.y *= stretch;
        if (xRadius * xRadius < d.x * d.x + d.y * d.y)
            continue;
        // With a fuse the neighbours go off later, each from its own Update, so the player is
        // stored with them now. The centre brick is lit too unless it is already marked; an
        // immediate blast spares it.
        if (fuseSeconds != 0.0f) {
            brick->m_HittingPlayer = causePlayer;
            brick->SetFuse(fuseSeconds);
        } else if (sprite != centre) {
            CDestroyParams params(cause, centre, quiet);
            brick->Destroy(&params);
        }
    }
}

void CBrickBase::ExplodeNeighbors(float xRadius, float yRadius, float fuseSeconds, bool quiet, float angle,
                                  CSpriteAI* cause)
{
    ExplodeNeighbors(m_pOwnerSprite, xRadius, yRadius, fuseSeconds, quiet, angle, cause);
}

void CBrickBase::ExplodeInRect(CSprite* cause, CRect* rect)
{
    if (!rect)
        return;
    CSpriteList& bricks = Playfield()->GetSimulationData()->m_Bricks;
    for (unsigned int i = 0; i < bricks.GetCount(); ++i) {
        CSprite* sprite = bricks.GetSprite(i);
        CBrickBase* brick = BrickOf(sprite);
        if (!brick || IsGone(sprite))
            continue;
        const int x = int(sprite->m_Position.x);
        const int y = int(sprite->m_Position.y);
        // The left and top edges belong to the rectangle, the right and bottom don't. Just the
        // brick's position counts, cut to whole pixels, so a brick that merely reaches in is left
        // alone.
        if (x < rect->left || x >= rect->right || y < rect->top || y >= rect->bottom)
            continue;
        CDestroyParams params(cause ? cause->GetAI() : nullptr, cause, false);
        brick->Destroy(&params);
    }
}

void CBrickBase::SetFuse(float seconds)
{
    // Indestructible bricks take no fuse, so timed blasts pass over them.
    if (IsAnIndestructibleObstacle(nullptr))
        return;
    float steps = seconds * 60.0f;
    // Written as a negation so that NaN ends up at 0 along with negative times.
    if (!(steps > 0.0f))
        steps = 0.0f;
    // Half a second gives 30 steps, and 2 seconds would be 120 but are held at 99. Comparing as
    // float first keeps a huge value out of the conversion to unsigned.
    unsigned int fuse = steps >= 100.0f ? 99u : unsigned(steps);
    // A count of 0 means no fuse, so the shortest one is a single step.
    if (fuse == 0)
        fuse = 1;
    m_Fuse = fuse;
}

// ======================================================================================
// Movement
// ======================================================================================

void CBrickBase::AddVelocity(const CFPoint& velocity)
{
    auto sign = [](float v) { return v > 0.0f ? 1 : (v < 0.0f ? -1 : 0); };
    auto add = [&](float current, float added) {
        // Pushes in the same direction don't add up, the stronger one wins: 5 and 3 stay 5, -5 and
        // -8 give -8. Opposite ones cancel, so 5 and -3 give 2, and from rest the push is taken
        // whole. Each axis is handled alone.
        if (sign(current) == sign(added)) {
            const float larger = std::fabs(added) > std::fabs(current) ? std::fabs(added) : std::fabs(current);
            return current < 0.0f ? -larger : larger;
        }
        return current + added;
    };
    m_Velocity = CFPoint(add(m_Velocity.x, velocity.x), add(m_Velocity.y, velocity.y));
}

void CBrickBase::ApplyMovement(const CFPoint& delta, bool forced, bool collide, bool* movedFully, bool stopOnTouch)
{
    // Set before the early return below, so a brick that is already moving or has no sprite
    // reports a full move.
    if (movedFully)
        *movedFully = true;
    // The guard against endless recursion: pushed bricks call this again, and a chain could lead
    // back to this one.
    if (m_Moving || !m_pOwnerSprite)
        return;
    m_Moving = true;
    CLayeredSprite* sprite = m_pOwnerSprite;
    const CFPoint oldPosition = sprite->m_Position;
    // The brick is put at its full target first and tested there; at the end it is set back to as
    // much of the move as was allowed.
    sprite->SetPosition(oldPosition + delta);
    if (!collide && !stopOnTouch) {
        m_Moving = false;
        return;
    }

    CFPoint allowed = delta;
    if (const CPolygon2D* polygon = sprite->GetCollisionPolygon()) {
        CRect bounds;
        polygon->GetBounds(&sprite->m_Position, &bounds);
        const bool inside = bounds.left >= kPlayfieldLeft && bounds.right < kPlayfieldRight + 1 &&
                            bounds.top > kPlayfieldTop - 1 && bounds.bottom < kPlayfieldBottom + 1;
        // HitWall has the say. True cancels the whole move on both axes, so the brick doesn't
        // slide along the wall; false lets it go on past the edge.
        if (!inside && HitWall(forced))
            allowed = CFPoint();
        if (IsGone(m_pOwnerSprite))
            return;  // the guard stays set on a dying brick
    }

    // Looking for the bricks this one touches costs one contact test per brick of the list, from
    // the step's budget: once it is spent, bricks move without touching one another (a push that
    // would push on in a chain stops there).
    CSpriteList& bricks = Playfield()->GetSimulationData()->m_Bricks;
    if (CollidesWithBricks() && CPlayLimits::Spend(CPlayLimits::eBrickContacts, bricks.GetCount())) {
        for (unsigned int i = 0; i < bricks.GetCount(); ++i) {
            // The cheap tests go first: about half the bricks lie behind the move, and finding
            // a sprite's brick is a cast.
            CSprite* otherSprite = bricks.GetSprite(i);
            if (otherSprite == sprite || IsGone(otherSprite))
                continue;
            const CFPoint towards = otherSprite->m_Position - oldPosition;
            // Measured from the position before the move. For a move of (5, 0), a brick at (-30,
            // 10) from here gives -150 and is skipped; one exactly abreast gives 0 and is still
            // tested.
            if (towards.x * delta.x + towards.y * delta.y < 0.0f)
                continue;  // it lies behind the move
            CBrickBase* other = BrickOf(otherSprite);
            if (!other || !other->CollidesWithBricks())
                continue;
            const CPolygon2D* mine = sprite->GetCollisionPolygon();
            const CPolygon2D* theirs = otherSprite->GetCollisionPolygon();
            // The sprite still stands at the full target, so contacts are judged by the whole move
            // even after an earlier brick has shortened it.
            if (!mine || !theirs || !mine->IsTouching(&sprite->m_Position, theirs, &otherSprite->m_Position))
                continue;
            // Passed on before WasHitByBrick, so that a brick that breaks on contact scores for
            // the right player.
            other->m_HittingPlayer = m_HittingPlayer;
            if (stopOnTouch) {
                // The first touch cancels the move, and the push that follows carries a zero
                // delta.
                allowed = CFPoint();
                other->WasHitByBrick(this, CFPoint(), forced);
            } else {
                other->WasHitByBrick(this, delta, forced);
            }
            if (IsGone(m_pOwnerSprite))
                return;
            // A brick that broke on contact is not pushed, and as long as nothing else shortens
            // the move this one goes on through its place.
            if (IsGone(otherSprite))
                continue;
            HitAnotherBrick(other, &allowed, forced);
            if (IsGone(m_pOwnerSprite))
                return;
        }
    }

    // Anything that cut the move, a wall, a touch or a damped push, leads here: the sprite goes
    // back to the allowed part and the caller is told the move fell short.
    if (allowed != delta) {
        sprite->SetPosition(oldPosition + allowed);
        if (movedFully)
            *movedFully = false;
    }
    m_Moving = false;
}

void CBrickBase::MoveToPosition(const CFPoint& position, bool forced, bool collide, bool* movedFully, bool stopOnTouch)
{
    // Without a sprite the start is (0, 0), which does no harm because ApplyMovement then returns
    // before using the delta.
    const CFPoint from = m_pOwnerSprite ? m_pOwnerSprite->m_Position : CFPoint();
    ApplyMovement(position - from, forced, collide, movedFully, stopOnTouch);
}

// ======================================================================================
// Style sheets, scripts and queries
// ======================================================================================

bool CBrickBase::CanUseThisStyleSheet(CBrickStyleSheet* styleSheet) const
{
    CClassInfo* accepted = GetClassInfoForStyleSheet();
    // A kind that names no sheet class accepts no sheet at all.
    return styleSheet && accepted && styleSheet->IsA(accepted);
}

bool CBrickBase::UseThisStyleSheet(unsigned int index)
{
    CBrickStyleSheetArray* registry = CBrickStyleSheetArray::Instance();
    // The range test must stand first, as it keeps GetObject to valid indexes. On failure the
    // brick keeps its present sheet.
    if (index >= registry->GetNumItems() || !CanUseThisStyleSheet(registry->GetObject(index)))
        return false;
    m_StyleSheetIndex = index;
    return true;
}

CBrickStyleSheet* CBrickBase::GetBaseStyleSheet() const
{
    CBrickStyleSheetArray* registry = CBrickStyleSheetArray::Instance();
    // An index past the end of the registry gives null, and callers must test for it.
    return m_StyleSheetIndex < registry->GetNumItems() ? registry->GetObject(m_StyleSheetIndex) : nullptr;
}

CBrickPlugIn* CBrickBase::HasPlugIn(const CClassInfo* type)
{
    for (unsigned int i = 0; i < m_PlugIns.m_NumPlugIns; ++i)
        if (CBrickPlugIn* plugIn = m_PlugIns.m_PlugIns[i])
            if (plugIn->IsA(type))
                return plugIn;
    return nullptr;
}

void CBrickBase::ReplaceAllPlugIns(CBrickPlugIn* plugIn) { m_PlugIns.ReplaceAllPlugIns(plugIn); }

void CBrickBase::TransferPluginsFrom(CBrickBase* other)
{
    if (!other || other == this)
        return;
    m_PlugIns.TransferPluginsFrom(&other->m_PlugIns);
    // The flag goes with the scripts: those already running are not restarted by the next Update,
    // and those not yet begun still get their start.
    m_PlugInsStarted = other->m_PlugInsStarted;
}

float CBrickBase::GetValue(CExpression* expression)
{
    if (!expression)
        return 0.0f;
    // Evaluated with this brick as the context, so one expression can give different values on
    // different bricks.
    CScriptingContext context(this);
    CVariant value;
    CExpression::Run(expression, context, &value);
    return value.GetFloat();
}

bool CBrickBase::IsDestroyed() const { return IsGone(m_pOwnerSprite); }

bool CBrickBase::IsOnScreen()
{
    if (!m_pOwnerSprite)
        return false;
    const CPolygon2D* polygon = m_pOwnerSprite->GetCollisionPolygon();
    if (!polygon)
        return false;
    CRect bounds;
    polygon->GetBounds(&m_pOwnerSprite->m_Position, &bounds);
    // Any overlap with the playfield counts, down to a shared edge, so a brick hanging half
    // outside is still on screen.
    return bounds.right >= kPlayfieldLeft && bounds.left <= kPlayfieldRight && bounds.bottom >= kPlayfieldTop &&
           bounds.top <= kPlayfieldBottom;
}

void CBrickBase::SetStartPositionInScreenSpace(const CFPoint& position) { m_StartPosition = position - kLevelOrigin; }

CFPoint CBrickBase::GetStartPositionInScreenSpace() const { return m_StartPosition + kLevelOrigin; }

CJString CBrickBase::GetCompositedFriendlyName()
{
    CJString name = GetFriendlyName();
    if (CBrickStyleSheet* sheet = GetBaseStyleSheet())
        for (unsigned int i = 0; i < sheet->GetNumPlugIns(); ++i)
            if (CBrickStyleSheetPlugIn* plugIn = sheet->GetPlugIn(i)) {
                const CJString part = plugIn->GetFriendlyName();
                // The space goes in only between two non-empty parts: "Gold", "" and "Round" give
                // "Gold Round", with no double space.
                if (name.GetLen() && part.GetLen())
                    name += " ";
                name += part;
            }
    return name;
}

unsigned int CBrickBase::UpdateCRCForBrick(unsigned int crc, unsigned int options)
{
    // The raw bytes of the floats go in, so values that differ in the last bit give another
    // checksum, and the order of the fields is part of the result.
    crc = UpdateCRC32(crc, &m_StartPosition.x, 4);
    crc = UpdateCRC32(crc, &m_StartPosition.y, 4);
    // The item name, one byte per character (names of style sheets are plain 8-bit text).
    CBrickStyleSheetArray* registry = CBrickStyleSheetArray::Instance();
    if (m_StyleSheetIndex < registry->GetNumItems()) {
        // The sheet's name is used and not its index, so sorting the registry differently leaves
        // the checksum alone. An index outside the registry adds nothing.
        const CJString name = registry->GetJString(m_StyleSheetIndex);
        for (uint32_t i = 0; i < name.GetLen(); ++i) {
            const unsigned char byte = (unsigned char)name[i];
            crc = UpdateCRC32(crc, &byte, 1);
        }
    }
    crc = UpdateCRC32(crc, &m_ScaleX, 4);
    crc = UpdateCRC32(crc, &m_ScaleY, 4);
    crc = UpdateCRC32(crc, &m_Rotation, 4);
    // The tint counts with options 0 alone; any other value gives a checksum that ignores colour.
    if (options == 0) {
        const uint32_t packed = m_Tint.GetColor32();
        crc = UpdateCRC32(crc, &packed, 4);
    }
    return crc;
}

void CBrickBase::EditorDrawPlugIns(CBrickBaseEditorDrawParams* params)
{
    // At setting 1 only the selected brick shows its plug-ins, and null params count as not
    // selected.
    if (CLevelEditorOptions::Instance().m_ShowMovementOption == 1 && !(params && params->m_Selected))
        return;
    // Attached again before each editor draw, so the plug-ins know their brick whether or not
    // Initialize has run.
    m_PlugIns.AttachToBrick(this);
    CBrickPlugIn::CEditorDrawParams editorParams;
    editorParams.m_pBrickParams = params;
    m_PlugIns.EditorDraw(&editorParams);
}

void CBrickBase::DrawArrow(CFrameInterface* frame, const CFPoint& from, const CFPoint& vector, const CColor& colour)
{
    if (!frame)
        return;
    const CFPoint tip = from + vector;
    frame->Line(int(from.x), int(from.y), int(tip.x), int(tip.y), colour);
    const float angle = vector.GetAngle0To2PI();
    // The two strokes of the head run 5 back and 5 to either side in the arrow's own direction:
    // for a vector of (20, 0) they go from the tip at 20 to (15, 5) and (15, -5).
    for (float side : {5.0f, -5.0f}) {
        CFPoint head(-5.0f, side);
        head.Rotate(angle);
        const CFPoint end = tip + head;
        frame->Line(int(tip.x), int(tip.y), int(end.x), int(end.y), colour);
    }
}

// ======================================================================================
// The scripting-name cache
// ======================================================================================

CBrickNameCache::CBrickNameCache()
{
    // The two arrays run in parallel: the name at an index belongs to the brick at the same index,
    // so Add and Flush change both together.
    m_Names.GrowToSize(50);
    m_Bricks.GrowToSize(50);
}

bool CBrickNameCache::Find(const CJString& name, CBrickBase** out) const
{
    for (unsigned int i = 0; i < m_Names.GetCount(); ++i)
        if (!m_Names[i].CompareNoCase(name)) {
            if (out)
                *out = m_Bricks[i];
            return true;
        }
    return false;
}

void CBrickNameCache::Add(const CJString& name, CBrickBase* brick)
{
    // Doesn't look for an existing entry: a name added twice keeps finding the earlier brick until
    // the next flush. The cache doesn't own the bricks.
    m_Names.Add(name);
    m_Bricks.Add(brick);
}

void CBrickNameCache::Flush()
{
    m_Names.Set(nullptr, 0);
    m_Bricks.Set(nullptr, 0);
}
