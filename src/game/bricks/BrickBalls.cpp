// The ball deflector, the ball factory and the floating ball.
#include "game/bricks/BrickBalls.h"

#include "game/bricks/BrickKinds.h"
#include <cmath>

#include "game/core/BallAI.h"
#include "game/core/FrameSelectors.h"
#include "game/core/LayeredSprite.h"
#include "game/core/PlayLimits.h"
#include "game/core/Playfield.h"
#include "game/core/ShipAccessories.h"
#include "image/SequenceList.h"
#include "object/PropertyDeclaration.h"
#include "runtime/LocalizedText.h"
#include "sound/Audio.h"

// Connects balls to bricks through the hit and destroy steps of the brick base. A hit reaches a
// kind's WasHitByHitter, whose result decides whether the base goes on to destroy the brick. The
// deflector answers with a sound and no damage; the factory spends one unit of stock per released
// ball and asks to be destroyed when the stock reaches zero; the floating ball stores a velocity
// at the hit and uses it in DoDestroy. The factory and the floating ball both release through
// ReleaseBallAt, with AwayFromHit turning the contact into a velocity. A factory also shuts out
// hits between GenerateBall and the end of its generate sequence, which UpdateBrick detects.
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetBallDeflector, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickBallDeflector, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetBallFactory, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickBallFactory, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickStyleSheetFloatingBall, 0.0f)
IMPLEMENT_PERSISTENT_CLASS(CBrickFloatingBall, 0.0f)

namespace {

CTranslatedJString s_DeflectorFriendlyName("Ball Deflector");
CTranslatedJString s_FactoryFriendlyName("Ball Factory");
CTranslatedJString s_FloatingBallFriendlyName("Floating Ball");

// Null for a null sprite, so callers need only the one test on the layer before they animate it.
CSpriteLayer* FirstLayer(CLayeredSprite* sprite) { return sprite ? sprite->GetLayer(0) : nullptr; }

// A new ball at the sprite's position (its last position there too, so it does not sweep in
// from elsewhere): moving by the velocity, its speed then the velocity's length, or straight up
// at its own speed for (0, 0).
CBallAI* ReleaseBallAt(const CSprite* at, const CFPoint& velocity)
{
    CPlayfield* playfield = CPlayfield::Instance();
    // The limit is checked before spawning, so a full ball list costs no ball and gives null.
    // Callers must test the result.
    if (!CPlayLimits::MayHoldAnother(CPlayLimits::eBalls, playfield->GetSimulationData()->m_BallListA.GetCount()))
        return nullptr;
    CBallAI* ball = playfield->SpawnNewBall();
    CLayeredSprite* sprite = ball ? ball->GetOwnerSprite() : nullptr;
    // A ball without a sprite is handed back as it is, with no position, velocity or speed set.
    if (!sprite)
        return ball;
    if (at)
        sprite->SetPosition(at->m_Position);
    sprite->CopyPositionToLastPosition();
    // Zero means no direction is known. Negative y is up, so a ball of speed 5 leaves with (0,
    // -5). Negated zeros from AwayFromHit compare equal to 0.0f and take this branch too.
    if (velocity.x == 0.0f && velocity.y == 0.0f) {
        sprite->m_Velocity = CFPoint(0.0f, -ball->m_Speed);
    } else {
        sprite->m_Velocity = velocity;
        // Keeps the speed field in step with the velocity: (3, -4) gives a speed of 5.
        ball->m_Speed = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y);
    }
    return ball;
}

// The velocity that sends a ball away from the hit at the ball's speed.
CFPoint AwayFromHit(const CFPoint& hitPoint, const CBallAI* ball)
{
    // Flips the contact vector and scales it: (0, 1) with a ball of speed 6 gives (0, -6). The
    // result has exactly the ball's speed only when the contact has length 1. With no ball the
    // flipped vector is used unscaled, and ReleaseBallAt takes its length as the new speed.
    return ball ? CFPoint(-hitPoint.x * ball->m_Speed, -hitPoint.y * ball->m_Speed) : CFPoint(-hitPoint.x, -hitPoint.y);
}

}  // namespace

// ======================================================================================
// Ball deflector
// ======================================================================================

void CBrickStyleSheetBallDeflector::AddProperties()
{
    using C = CBrickStyleSheetBallDeflector;
    auto d = Declare<C>();
    d.List<CFirstItemWhenMissingListProperty>("Primary Sequence", &C::m_PrimarySequence, &DefaultSequenceList);
    d.List<CFirstItemWhenMissingListProperty>("Indestructible Sound", &C::m_IndestructibleSound,
                                              CAudioArray::Instance());
    d.Bool("Shots Should Pass Through", &C::m_ShotsShouldPassThrough);
}

CBrickStyleSheetBallDeflector::CBrickStyleSheetBallDeflector() { InitProperties(); }
CBrickStyleSheetBallDeflector::~CBrickStyleSheetBallDeflector() { FreeProperties(); }
CClassInfo* CBrickStyleSheetBallDeflector::GetBrickClass() const { return CBrickBallDeflector::SGetClassInfo(); }

void CBrickBallDeflector::AddProperties() {}
CBrickBallDeflector::CBrickBallDeflector() { InitProperties(); }
CBrickBallDeflector::~CBrickBallDeflector() { FreeProperties(); }
void CBrickBallDeflector::AboutToInfect(CInfectParams* params) { RefuseInfection(params); }
CJString CBrickBallDeflector::GetFriendlyName() { return s_DeflectorFriendlyName; }

CClassInfo* CBrickBallDeflector::GetClassInfoForStyleSheet() const
{
    return CBrickStyleSheetBallDeflector::SGetClassInfo();
}

CBrickStyleSheetBallDeflector* CBrickBallDeflector::GetDeflectorStyleSheet() const
{
    return TemplateSafeCast<CBrickStyleSheetBallDeflector>(GetBaseStyleSheet());
}

bool CBrickBallDeflector::HitterShouldPass(const CHitterOfBricks* hitter)
{
    CBrickStyleSheetBallDeflector* sheet = GetDeflectorStyleSheet();
    // Only a shot can pass, and only with a style sheet that allows it; a null hitter or any other
    // kind of hitter is stopped.
    return sheet && sheet->m_ShotsShouldPassThrough && hitter && hitter->IsA(CShotAI::SGetClassInfo());
}

void CBrickBallDeflector::InitializeBrick()
{
    // Without a style sheet the sprite gets no layer here, which is why UpdateBrick tests for one.
    if (CBrickStyleSheetBallDeflector* sheet = GetDeflectorStyleSheet())
        AddRandomlyStartedLayer(m_pOwnerSprite, sheet->m_PrimarySequence);
}

void CBrickBallDeflector::UpdateBrick()
{
    if (CSpriteLayer* layer = FirstLayer(m_pOwnerSprite))
        layer->AdvanceFrameLooped();
}

unsigned int CBrickBallDeflector::WasHitByHitter(CHitterOfBricks*, const CFPoint&)
{
    CBrickStyleSheetBallDeflector* sheet = GetDeflectorStyleSheet();
    if (sheet && m_pOwnerSprite)
        m_pOwnerSprite->PlayAudio(sheet->m_IndestructibleSound);
    // With this result WasHit neither calls Destroy nor reports the hit as counted.
    return eNoDamage;
}

void CBrickBallDeflector::WasHitByBrick(CBrickBase* mover, const CFPoint&, bool forced)
{
    // An unforced touch leaves both bricks alone.
    if (!forced || !mover)
        return;
    // The deflector and its sprite are named as the cause. The mover's own DoDestroy still
    // decides, so another deflector pushed in here refuses and stays.
    CDestroyParams params(this, m_pOwnerSprite, false);
    mover->Destroy(&params);
}

// ======================================================================================
// Ball factory
// ======================================================================================

void CBrickStyleSheetBallFactory::AddProperties()
{
    using C = CBrickStyleSheetBallFactory;
    auto d = Declare<C>();
    d.Uint("Number of Balls to Generate", &C::m_NumberOfBallsToGenerate).Default(5);
    d.List<CFirstItemWhenMissingListProperty>("Generate Sound", &C::m_GenerateSound, CAudioArray::Instance());
    d.List<CFirstItemWhenMissingListProperty>("Generate Seq", &C::m_GenerateSeq, &DefaultSequenceList);
}

CBrickStyleSheetBallFactory::CBrickStyleSheetBallFactory() { InitProperties(); }
CBrickStyleSheetBallFactory::~CBrickStyleSheetBallFactory() { FreeProperties(); }
CClassInfo* CBrickStyleSheetBallFactory::GetBrickClass() const { return CBrickBallFactory::SGetClassInfo(); }

void CBrickBallFactory::AddProperties()
{
    using C = CBrickBallFactory;
    auto d = Declare<C>();
    // The default lies outside the range of 0 to 9999, so it can't be confused with a count
    // someone entered.
    d.Uint("Balls To Generate", &C::m_BallsToGenerate)
        .Units("Balls")
        .Default(kDefaultCount)
        .Range(0, 9999)
        .SpecialValue(kDefaultCount, "Default");
}

CBrickBallFactory::CBrickBallFactory() { InitProperties(); }
CBrickBallFactory::~CBrickBallFactory() { FreeProperties(); }
CJString CBrickBallFactory::GetFriendlyName() { return s_FactoryFriendlyName; }
CClassInfo* CBrickBallFactory::GetClassInfoForStyleSheet() const
{
    return CBrickStyleSheetBallFactory::SGetClassInfo();
}

CBrickStyleSheetBallFactory* CBrickBallFactory::GetFactoryStyleSheet() const
{
    return TemplateSafeCast<CBrickStyleSheetBallFactory>(GetBaseStyleSheet());
}

void CBrickBallFactory::AboutToStartRound() { ResolveStock(); }

// With a sheet count of 5, a "Default" factory gets 5; with no sheet it falls to 0 and then to 1.
// An entered 3 stays 3, so calling this again on each hit doesn't refill the stock.
void CBrickBallFactory::ResolveStock()
{
    if (m_BallsToGenerate == kDefaultCount) {
        CBrickStyleSheetBallFactory* sheet = GetFactoryStyleSheet();
        m_BallsToGenerate = sheet ? sheet->m_NumberOfBallsToGenerate : 0;
    }
    // GenerateBall decrements an unsigned count, so it must start from at least 1 or it would wrap
    // around.
    if (m_BallsToGenerate == 0)
        m_BallsToGenerate = 1;
}

unsigned int CBrickBallFactory::WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& contact)
{
    // The hit isn't counted and uses no stock while the generate sequence runs.
    if (m_Generating)
        return eNoDamage;
    // A factory made during the round (by a factory or a changer) missed the round's start.
    ResolveStock();
    if (m_BallsToGenerate == 0)
        return eDestroy;
    GenerateBall(hitter, contact);
    // A stock of 2 gives eDamaged on the first hit and eDestroy on the second. The last ball is
    // already out by then, since its position comes from the factory's sprite.
    return m_BallsToGenerate == 0 ? eDestroy : eDamaged;
}

void CBrickBallFactory::GenerateBall(CHitterOfBricks* hitter, const CFPoint& hitPoint)
{
    CPlayfield* playfield = CPlayfield::Instance();
    // Leaves before the stock is touched, so a hit after the round can't use up the factory.
    if (playfield->m_RoundIsOver)
        return;
    // Spent before the release, so the hit costs one unit even when the ball limit lets no ball
    // out.
    --m_BallsToGenerate;
    CBrickStyleSheetBallFactory* sheet = GetFactoryStyleSheet();
    // Hits are ignored until "Generate Seq" has played: without one that plays through, the
    // factory keeps showing its primary sequence and takes the next hit at once.
    CSequence* generating = sheet ? BrickSequenceAt(sheet->m_GenerateSeq) : nullptr;
    CSpriteLayer* layer = FirstLayer(m_pOwnerSprite);
    // Only UpdateBrick clears m_Generating, and it needs a layer and a sequence that ends. Setting
    // the flag without both would make the factory ignore hits for good.
    if (layer && SequencePlaysThrough(generating)) {
        layer->SetSequence(generating);
        layer->SetCurFrame(0.0f);
        m_Generating = true;
    }
    if (sheet)
        PlayStyleSheetAudio(sheet->m_GenerateSound);

    auto* source = TemplateSafeCast<CBallAI>(hitter);
    // A hitter that isn't a ball, such as a shot, has no ball speed to pass on, so the first ball
    // in play lends its own. With no ball in play the source stays null and AwayFromHit works from
    // the contact alone.
    if (!source) {
        CSpriteList& balls = playfield->GetSimulationData()->m_BallListA;
        source = balls.GetCount() ? TemplateSafeCast<CBallAI>(balls.GetSprite(0)->GetAI()) : nullptr;
    }
    CBallAI* ball = ReleaseBallAt(m_pOwnerSprite, AwayFromHit(hitPoint, source));
    // Credit goes to the player behind the hitter, even when another ball supplied the speed.
    if (ball && hitter)
        ball->SetLastTouchedByPlayerIndex(hitter->GetPlayerIndex());
}

void CBrickBallFactory::UpdateBrick()
{
    CSpriteLayer* layer = FirstLayer(m_pOwnerSprite);
    if (!layer)
        return;
    if (!m_Generating) {
        layer->AdvanceFrameLooped();
        return;
    }
    // True marks the end of the generate sequence. The primary sequence comes back at a random
    // frame, and clearing the flag lets the next hit through.
    if (layer->AdvanceFrame()) {
        CBrickStyleSheetBallFactory* sheet = GetFactoryStyleSheet();
        layer->SetSequence(sheet ? BrickSequenceAt(sheet->m_PrimarySequence) : nullptr);
        layer->SetCurFrameToRandom();
        m_Generating = false;
    }
}

// ======================================================================================
// Floating ball
// ======================================================================================

void CBrickStyleSheetFloatingBall::AddProperties() {}
CBrickStyleSheetFloatingBall::CBrickStyleSheetFloatingBall() { InitProperties(); }
CBrickStyleSheetFloatingBall::~CBrickStyleSheetFloatingBall() { FreeProperties(); }
CClassInfo* CBrickStyleSheetFloatingBall::GetBrickClass() const { return CBrickFloatingBall::SGetClassInfo(); }

void CBrickFloatingBall::AddProperties() {}
CBrickFloatingBall::CBrickFloatingBall() { InitProperties(); }
CBrickFloatingBall::~CBrickFloatingBall() { FreeProperties(); }
void CBrickFloatingBall::AboutToInfect(CInfectParams* params) { RefuseInfection(params); }
CJString CBrickFloatingBall::GetFriendlyName() { return s_FloatingBallFriendlyName; }

CClassInfo* CBrickFloatingBall::GetClassInfoForStyleSheet() const
{
    return CBrickStyleSheetFloatingBall::SGetClassInfo();
}

unsigned int CBrickFloatingBall::WasHitByHitter(CHitterOfBricks* hitter, const CFPoint& contact)
{
    // Any other hitter leaves the stored velocity alone; at its initial (0, 0) the ball goes
    // straight up. WasHit calls Destroy right after this returns, so DoDestroy sees the value from
    // this same hit.
    if (auto* ball = TemplateSafeCast<CBallAI>(hitter))
        m_ReleaseVelocity = AwayFromHit(contact, ball);
    return eDestroy;
}

unsigned int CBrickFloatingBall::DoDestroy(CDestroyParams* params)
{
    // The base goes first because its result decides about the ball: a refusal or a destruction
    // with its own blast releases none.
    const unsigned int result = CBrickBasicDestructible::DoDestroy(params);
    if (result != eDestroyed || CPlayfield::Instance()->m_RoundIsOver)
        return result;
    // The sprite still gives the position here, because Destroy marks it for deletion only after
    // DoDestroy returns.
    CBallAI* ball = ReleaseBallAt(m_pOwnerSprite, m_ReleaseVelocity);
    // WasHit stored this player before the destruction began. The special index stands for nobody,
    // so it must not be credited.
    if (ball && m_HittingPlayer != kNoParticularPlayer)
        ball->SetLastTouchedByPlayerIndex(m_HittingPlayer);
    return result;
}
