// Ball effects: the ball's brick hit with fire, rail and acid, the dissolving brick, the
// converter's small balls, the lightning ball's zaps and levels, and the dischargeable balls
// (replacing and charging, detonating on Shoot, the bomb's blast and the blossom's stream).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PowerUpTestSupport.h"
#include "game/bricks/BrickCoin.h"
#include "game/bricks/BrickKinds.h"
#include "game/core/BallAI.h"
#include "game/core/ShipAccessories.h"
#include "game/powerups/BallEffects.h"
#include "object/PropertyArrayProperty.h"
#include "runtime/MiscMath.h"
#include "runtime/Rand.h"

namespace {

// A required brick that counts its hits and, unless told otherwise, needs more than one.
class CToughBrick : public CTestBrick {
public:
    // Every call is counted, whatever the answer, so a test can tell a brick that was destroyed by
    // an effect from one that was also asked for its ordinary hit.
    unsigned int WasHitByHitter(CHitterOfBricks*, const CFPoint&) override
    {
        ++m_Hits;
        return m_HitAnswer;
    }
    // The acid asks here before it infects. The flag is written either way, so a brick accepts the
    // infection unless a test has set m_RefusesAcid.
    void AboutToInfect(CInfectParams* params) override { params->m_Refused = m_RefusesAcid; }
    bool IsAnIndestructibleObstacle(CHitterOfBricks*) override { return m_Indestructible; }
    bool NeedToDestroyToWin() override { return m_Required; }
    unsigned int m_Hits = 0;
    // With eDamaged an ordinary hit leaves the brick standing, so a test that finds it destroyed
    // knows the ball's effect did it. Tests that need one plain hit to be fatal set eDestroy.
    unsigned int m_HitAnswer = eDamaged;
    bool m_RefusesAcid = false;
    bool m_Indestructible = false;
    bool m_Required = true;
};

// A script plug-in that absorbs every hit message its brick gets.
class CAbsorbingPlugIn : public CBrickPlugIn {
public:
    void HandleMessage(CMessage* message) override
    {
        // The type ID is compared first because the cast below is unchecked; messages of other
        // types pass by untouched.
        if (message->GetTypeID() == CBrickHitByBallOrShotMessage::GetMessageID()) {
            static_cast<CBrickHitByBallOrShotMessage*>(message)->m_Absorbed = true;
            ++m_Absorbed;
        }
    }
    unsigned int m_Absorbed = 0;
};

// Fixture for the effects on a playfield whose brick list starts empty. Tests lay their own
// bricks, give a ball its plug-ins, and then call the hit, the detonation or the updates directly,
// so no ball has to fly into a brick for an effect to be seen.
class BallEffectsTest : public CPowerUpTest {
protected:
    void SetUp() override
    {
        CPowerUpTest::SetUp();
        // Both generators are seeded, so the countdowns and angles drawn at random repeat from run
        // to run.
        NetRand.Seed(4321);
        LocalRand.Seed(99);
        // Only the bricks each test lays.
        Data()->m_Bricks.Destroy();
        // Cleared along with the list, so that the base fixture's pointer does not go on naming a
        // brick that was in it.
        m_pBrick = nullptr;
    }
    CPlayfieldSimulationData* Data() const { return m_Playfield->GetSimulationData(); }
    CPlayerAI* Ship(unsigned int i) { return static_cast<CPlayerAI*>(m_Ships[i]->GetAI()); }

    // T is deduced from the brick when one is passed, so new CBrickRail comes back as a CBrickRail
    // pointer. Without one the default argument deduces nothing and T falls back to CToughBrick.
    template <class T = CToughBrick>
    T* AddBrick(const CFPoint& at, T* brick = nullptr)
    {
        return CPowerUpTest::AddBrick<T>(at, brick);
    }
    // Either T is named and a plug-in is made here, or a prepared one is passed and T follows from
    // it. When the ball already carries a lightning ball, a second one only raises its level and
    // the list stays at one entry, so tests go on using the pointer from the first call.
    template <class T>
    T* Give(CBallAI* ball, T* plugIn = nullptr)
    {
        if (!plugIn)
            plugIn = new T;
        ball->AddPlugIn(plugIn, false, true);
        return plugIn;
    }
    // Goes straight to the ball's brick hit with no collision search, so the positions matter only
    // to the effects that read them. The vector (0, 1) is a unit normal pointing down, as for a
    // ball that strikes the brick from below.
    static void Hit(CBallAI* ball, CBrickBase* brick, bool passedThrough = false)
    {
        ball->HitBrick(ball->GetOwnerSprite(), brick->GetOwnerSprite(), passedThrough, CFPoint(0.0f, 1.0f));
    }
    // Destroyed (marked), or already taken out of the brick list and freed.
    bool Gone(CSprite* sprite)
    {
        CSpriteList& bricks = Data()->m_Bricks;
        // The pointer is looked up in the list before anything is read through it, because the
        // sprite may already be freed. Callers must therefore take the sprite pointer while the
        // brick is still alive.
        for (unsigned int i = 0; i < bricks.GetCount(); ++i)
            if (bricks.GetSprite(i) == sprite)
                return sprite->IsMarkedForDeletion();
        return true;
    }
    // Advances the brick list alone, by 1/60 s a step. Balls, shots and their plug-ins stand still
    // meanwhile.
    void StepBricks(unsigned int steps)
    {
        for (unsigned int i = 0; i < steps; ++i)
            Data()->m_Bricks.Update();
    }
    // The velocities come in list order, which the blossom test relies on as the order of firing.
    std::vector<CFPoint> ShotVelocities()
    {
        std::vector<CFPoint> v;
        CSpriteList& shots = Data()->m_PlayerShots;
        for (unsigned int i = 0; i < shots.GetCount(); ++i)
            v.push_back(shots.GetSprite(i)->m_Velocity);
        return v;
    }
};

}  // namespace

// ---- The one-hit kinds in the ball's brick hit ----

TEST_F(BallEffectsTest, AFireBallDestroysAToughBrickAndItsEllipseButHitsARailBrickOrdinarily)
{
    struct CCase {
        bool small;
        float rx, ry;  // the blast's radii
    };
    // A small ball's radii are 0.6 of the normal ones: 50 and 30 become 30 and 18. Each neighbour
    // lies one pixel inside or outside its radius, for example at 49 and 51 across for the normal
    // ball.
    for (const CCase& c : {CCase{false, 50.0f, 30.0f}, CCase{true, 30.0f, 18.0f}}) {
        SCOPED_TRACE(c.small ? "small ball" : "normal ball");
        Data()->m_Bricks.Destroy();
        const CFPoint centre(300.0f, 200.0f);
        CToughBrick* target = AddBrick(centre);
        CToughBrick* insideX = AddBrick(centre + CFPoint(c.rx - 1.0f, 0.0f));
        CToughBrick* insideY = AddBrick(centre + CFPoint(0.0f, -(c.ry - 1.0f)));
        CToughBrick* outsideX = AddBrick(centre + CFPoint(c.rx + 1.0f, 0.0f));
        CToughBrick* outsideY = AddBrick(centre + CFPoint(0.0f, c.ry + 1.0f));
        // The ball sits 12 below the struck brick, which shows that the ellipse is centred on the
        // brick. Measured from the ball, the upper neighbour of the normal case would be 29 + 12 =
        // 41 away, beyond the radius of 30.
        CBallAI* ball = AddBall(centre + CFPoint(0.0f, 12.0f), CFPoint(0, -3));
        if (c.small)
            ball->EnableSmallMode();
        Give<CBallPlugInFireBall>(ball);
        Hit(ball, target);
        // The brick answers its hit with eDamaged, so only the blast can have destroyed it.
        EXPECT_TRUE(target->IsDestroyed());
        EXPECT_EQ(target->m_Hits, 1u);  // the ordinary hit still follows the blast
        EXPECT_TRUE(insideX->IsDestroyed());
        EXPECT_TRUE(insideY->IsDestroyed());
        EXPECT_FALSE(outsideX->IsDestroyed());
        EXPECT_FALSE(outsideY->IsDestroyed());
        EXPECT_EQ(insideX->GetHittingPlayer(), 0u);
        EXPECT_EQ(ball->m_SecondsSinceLastBrickHit, 0.0f);
        // Removes this pass's ball so that the next case starts with only its own.
        Data()->m_BallListA.Destroy();
    }

    // A rail brick takes an ordinary hit: no blast, not destroyed while its hit only damages.
    Data()->m_Bricks.Destroy();
    auto* rail = AddBrick(CFPoint(300, 200), new CBrickRail);
    // Only 10 away from the rail brick, far inside the 50 that a blast would reach, so its
    // survival shows that there was no blast.
    CToughBrick* neighbour = AddBrick(CFPoint(310, 200));
    CBallAI* ball = AddBall(CFPoint(300, 212), CFPoint(0, -3));
    Give<CBallPlugInFireBall>(ball);
    CBrickBase* railBrick = rail;
    Hit(ball, railBrick);
    EXPECT_FALSE(neighbour->IsDestroyed());
    EXPECT_EQ(neighbour->m_Hits, 0u);
}

TEST_F(BallEffectsTest, ARailBallPassesAndDestroysAllButIndestructibleObstacles)
{
    CToughBrick* tough = AddBrick(CFPoint(300, 200));
    CToughBrick* wall = AddBrick(CFPoint(340, 200));
    wall->m_Indestructible = true;
    // The two settings cover different questions: m_Indestructible answers whether the brick is an
    // obstacle, which decides about passing through, while this one refuses a request to destroy
    // it.
    wall->m_DestroyAnswer = CBrickBase::eRefused;
    CBallAI* ball = AddBall(CFPoint(300, 215), CFPoint(0, -3));
    auto* rail = Give<CBallPlugInRailBall>(ball);

    CBallPlugIn::CShouldPassThroughParams params;
    params.m_pOther = tough->GetOwnerSprite();
    EXPECT_TRUE(rail->GetShouldPassThrough(&params));
    // The same question put to the ball, whose answer has to agree with that of its plug-in.
    EXPECT_TRUE(ball->GetIsPassable(ball->GetOwnerSprite(), tough->GetOwnerSprite(), nullptr));
    params.m_pOther = wall->GetOwnerSprite();
    EXPECT_FALSE(rail->GetShouldPassThrough(&params));
    params.m_pOther = ball->GetOwnerSprite();  // not a brick
    EXPECT_FALSE(rail->GetShouldPassThrough(&params));

    // Kept to show that passing through a brick does not bounce the ball: the velocity must be
    // equal afterwards, not merely close.
    const CFPoint before = ball->GetOwnerSprite()->m_Velocity;
    Hit(ball, tough, true);
    EXPECT_TRUE(tough->IsDestroyed());
    EXPECT_EQ(tough->m_Hits, 1u);  // still asked for its ordinary hit
    EXPECT_EQ(ball->GetOwnerSprite()->m_Velocity, before);
    // Not passed through, in line with the answer above for an indestructible obstacle. The wall
    // still gets its ordinary hit.
    Hit(ball, wall, false);
    EXPECT_FALSE(wall->IsDestroyed());
    EXPECT_EQ(wall->m_Hits, 1u);
}

TEST_F(BallEffectsTest, AnAcidBallInfectsABrickThatDissolvesFromTheImpactPoint)
{
    const unsigned int mask = CBallShipItemsScope::AddSequence("Acid Mask", 20, 10, 6);
    const unsigned int overlay = CBallShipItemsScope::AddSequence("Acid Overlay", 20, 10, 6);
    // Done once all six frames have had their time.
    const float maskSeconds = 6.0f / GetSequenceListItem(mask)->GetFPS();
    // Keeps the mask's duration well below the 3 s that apply without a mask, so the two ways of
    // finishing cannot be confused.
    ASSERT_LT(maskSeconds, 2.0f);

    CToughBrick* brick = AddBrick(CFPoint(300, 200));
    CToughBrick* refusing = AddBrick(CFPoint(400, 200));
    refusing->m_RefusesAcid = true;
    // The fractions test the rounding of the impact offset. From the brick at (300, 200) the ball
    // is at (3.4, 11.6), which must be stored as 3 and 12; truncating would give 11.
    CBallAI* ball = AddBall(CFPoint(303.4f, 211.6f), CFPoint(0, -3), 1);
    auto* acid = Give<CBallPlugInAcidBall>(ball);
    acid->m_DissolveEffectMask = mask;
    acid->m_DissolveEffectOverlay = overlay;
    // Given only to make the infection's bookkeeping visible: a ball in m_BallListB means that the
    // converter was told of a destroyed brick, although the brick is still dissolving.
    auto* converter = Give<CBallConverterBall>(ball);
    (void)converter;

    Hit(ball, brick);
    // The infection takes the place of the ordinary hit, so the brick is not asked at all.
    EXPECT_EQ(brick->m_Hits, 0u);
    EXPECT_FALSE(brick->IsDestroyed());
    auto* plug = static_cast<CBrickPlugAcid*>(brick->HasPlugIn(CBrickPlugAcid::SGetClassInfo()));
    ASSERT_NE(plug, nullptr);
    EXPECT_EQ(plug->m_BlitType.m_OffsetX, 3);
    EXPECT_EQ(plug->m_BlitType.m_OffsetY, 12);
    CLayeredSprite* sprite = brick->GetOwnerSprite();
    // The sprite points at the blit type held inside the plug-in, so the plug-in has to live as
    // long as the sprite is drawn with it.
    EXPECT_EQ(sprite->m_pBlitType, &plug->m_BlitType);
    EXPECT_FALSE(sprite->m_Flags & CSprite::kSolid);  // balls pass through
    EXPECT_TRUE(sprite->m_Flags & CSprite::kNotInDemoStream);
    EXPECT_EQ(brick->GetHittingPlayer(), 1u);
    EXPECT_EQ(Data()->m_BallListB.GetCount(), 1u);  // the infection counts as destroying
    EXPECT_EQ(ball->m_SecondsSinceLastBrickHit, 0.0f);

    // Whole steps needed for the mask, rounded up. At 8 frames a second six frames take 0.75 s,
    // which is 45 steps: the brick must still be there after 43 and be gone after 46.
    const unsigned int maskSteps = unsigned(std::ceil(maskSeconds * 60.0f));
    // Taken before stepping, because afterwards the brick and its sprite may be freed and only the
    // pointer's value can be used.
    CSprite* dissolving = brick->GetOwnerSprite();
    StepBricks(maskSteps - 2);
    EXPECT_FALSE(Gone(dissolving));
    StepBricks(3);
    EXPECT_TRUE(Gone(dissolving));

    // A kind that refuses the infection takes a normal hit.
    Hit(ball, refusing);
    // Exactly one: the refusal falls back to the ordinary hit, and the brick stays solid with no
    // acid plug-in.
    EXPECT_EQ(refusing->m_Hits, 1u);
    EXPECT_EQ(refusing->HasPlugIn(CBrickPlugAcid::SGetClassInfo()), nullptr);
    EXPECT_TRUE(refusing->GetOwnerSprite()->m_Flags & CSprite::kSolid);

    // A script that absorbs hits still hears the acid's hit, but the infection goes ahead; the
    // same script spares the brick a plain ball's hit.
    CToughBrick* shielded = AddBrick(CFPoint(500, 200));
    // With this answer a single plain hit that got through would destroy the brick, so its
    // survival below is owed to the absorbing script.
    shielded->m_HitAnswer = CBrickBase::eDestroy;
    auto* absorber = new CAbsorbingPlugIn;
    shielded->GetScriptRoot()->AddPlugIn(absorber);
    CBallAI* plain = AddBall(CFPoint(500, 212), CFPoint(0, -3));
    Hit(plain, shielded);
    EXPECT_EQ(absorber->m_Absorbed, 1u);
    EXPECT_EQ(shielded->m_Hits, 0u);
    EXPECT_FALSE(shielded->IsDestroyed());
    Hit(ball, shielded);
    EXPECT_EQ(absorber->m_Absorbed, 2u);
    EXPECT_NE(shielded->HasPlugIn(CBrickPlugAcid::SGetClassInfo()), nullptr);

    // Without a mask that plays out the brick goes after 3 s.
    CToughBrick* slow = AddBrick(CFPoint(200, 200));
    // Affects only infections that start from here on. An index of 0 stands for no mask, which
    // leaves the fixed time to decide.
    acid->m_DissolveEffectMask = 0;
    acid->m_DissolveEffectOverlay = 0;
    Hit(ball, slow);
    CSprite* slowSprite = slow->GetOwnerSprite();
    // Three seconds are 180 steps, so the brick is looked at after 175 and again after 182.
    StepBricks(175);
    EXPECT_FALSE(Gone(slowSprite));
    StepBricks(7);
    EXPECT_TRUE(Gone(slowSprite));
}

TEST_F(BallEffectsTest, AConverterMakesFallingSmallBallsFromEveryBrickButCoins)
{
    CBallAI* ball = AddBall(CFPoint(300, 300), CFPoint(0, -3));
    auto* converter = Give<CBallConverterBall>(ball);
    auto* coin = AddBrick(CFPoint(100, 100), new CBrickCoin);
    // One parameter block serves both bricks; only m_pBrick is exchanged between the calls.
    CBallPlugIn::CDestroyedBrickParams params;
    params.m_pBrick = coin;
    converter->BallDestroyedBrick(&params);
    EXPECT_EQ(Data()->m_BallListB.GetCount(), 0u);

    CToughBrick* brick = AddBrick(CFPoint(250, 120));
    params.m_pBrick = brick;
    // Both start beyond the opposite end of the possible range of about -0.785 to 0.785, so the
    // first angle replaces them both.
    float lowest = 1.0f, highest = -1.0f;
    for (unsigned int i = 0; i < 200; ++i)
        converter->BallDestroyedBrick(&params);
    CSpriteList& small = Data()->m_BallListB;
    ASSERT_EQ(small.GetCount(), 200u);
    for (unsigned int i = 0; i < small.GetCount(); ++i) {
        CSprite* sprite = small.GetSprite(i);
        auto* made = dynamic_cast<CBallAI*>(sprite->GetAI());
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(made->m_ConvertedBall);
        EXPECT_TRUE(made->m_SmallMode);
        EXPECT_EQ(sprite->m_Position, CFPoint(250, 120));
        // Sprite velocities are per step, hence the factor 60: a converted ball falls at 200
        // pixels a second, whatever its angle.
        EXPECT_NEAR(sprite->m_Velocity.GetLength() * 60.0f, 200.0f, 0.01f);
        // The angle off straight down, in radians: positive to the left (x < 0).
        const float off = std::atan2(-sprite->m_Velocity.x, sprite->m_Velocity.y);
        // Straight down, with x = 0 and y > 0, gives 0; equal parts left and down give pi/4, the
        // widest angle allowed.
        lowest = std::min(lowest, off);
        highest = std::max(highest, off);
    }
    EXPECT_GE(lowest, -MM_PI / 4.0f - 1e-4f);
    EXPECT_LE(highest, MM_PI / 4.0f + 1e-4f);
    // With 200 balls the angles must come near both limits of about 0.785. A constant angle, or a
    // spread to one side only, would stay inside the limits and still fail here.
    EXPECT_LT(lowest, -0.6f);  // the spread is used on both sides
    EXPECT_GT(highest, 0.6f);
}

// ---- Lightning ----

TEST_F(BallEffectsTest, LightningLevelsUpOncePerColourWideningReachAndShorteningIntervals)
{
    CBallAI* ball = AddBall(CFPoint(300, 300), CFPoint(0, -3));
    auto* lightning = new CBallPlugInLightningBall;
    lightning->ResetToDefault();
    EXPECT_EQ(lightning->m_MaximumLightningReach, 20u);
    // The colour count is changed through its property, not by assigning the member, because the
    // colour array has to grow with it and the new items need their default colour.
    auto* array = static_cast<CPropertyArrayProperty*>(CBallPlugInLightningBall::SGetClassInfo()->FindPropertyByMember(
        &CBallPlugInLightningBall::m_NumLightningColors));
    ASSERT_NE(array, nullptr);
    array->SetCount(AsInstanceData(lightning), 3);
    EXPECT_EQ(lightning->m_pLightningColors[2], CColor(250, 217, 4, 255));  // a new item's colour
    const CColor colours[3] = {CColor(10, 0, 0, 255), CColor(20, 0, 0, 255), CColor(30, 0, 0, 255)};
    for (unsigned int i = 0; i < 3; ++i)
        lightning->m_pLightningColors[i] = colours[i];
    Give(ball, lightning);

    struct CLevel {
        unsigned int level, reach;
        float minimum, maximum;
    };
    // Each row is checked before the next plug-in is given, so the first is the untouched state. A
    // level scales both intervals by 0.8, as in 0.1, 0.08, 0.064. The last row repeats the third
    // because three colours allow no level above 2.
    const CLevel expected[] = {
        {0, 20, 0.1f, 0.3f}, {1, 24, 0.08f, 0.24f}, {2, 28, 0.064f, 0.192f}, {2, 28, 0.064f, 0.192f}};
    for (const CLevel& e : expected) {
        SCOPED_TRACE(e.level);
        EXPECT_EQ(lightning->m_Level, e.level);
        EXPECT_EQ(lightning->m_MaximumLightningReach, e.reach);
        EXPECT_NEAR(lightning->m_MinimumSecondsToDestroyBricks, e.minimum, 1e-6f);
        EXPECT_NEAR(lightning->m_MaximumSecondsToDestroyBricks, e.maximum, 1e-6f);
        EXPECT_EQ(lightning->GetLevelColor(), colours[e.level]);
        Give<CBallPlugInLightningBall>(ball);  // the same kind again levels it up
    }
    // Four more were given in the loop, the last one after the final check, and none of them
    // became an entry of its own.
    ASSERT_EQ(ball->m_PlugIns.GetCount(), 1u);

    // A split ball's copy keeps the widened reach and starts at level 0.
    auto* copy = static_cast<CBallPlugInLightningBall*>(lightning->CloneObject(__FILE__, __LINE__));
    EXPECT_EQ(copy->m_MaximumLightningReach, 28u);
    EXPECT_EQ(copy->m_Level, 0u);
    // The copy was never added to a ball, so it is deleted here.
    delete copy;

    // An empty colour list never levels and zaps in white.
    CBallAI* plain = AddBall(CFPoint(100, 300), CFPoint(0, -3));
    auto* white = Give<CBallPlugInLightningBall>(plain);
    // A second plug-in would normally raise the level, but with no colours there is no next level,
    // and the reach stays at 20 as well.
    Give<CBallPlugInLightningBall>(plain);
    EXPECT_EQ(white->m_Level, 0u);
    EXPECT_EQ(white->m_MaximumLightningReach, 20u);
    EXPECT_EQ(white->GetLevelColor(), CColor(255, 255, 255, 255));
}

TEST_F(BallEffectsTest, LightningZapsTheNearestEligibleBrickInReachAtItsIntervals)
{
    const CFPoint at(300, 300);
    CToughBrick* far = AddBrick(at + CFPoint(21, 0));         // just out of reach
    CToughBrick* hidden = AddBrick(at + CFPoint(3, 0));       // invisible
    CToughBrick* optional = AddBrick(at + CFPoint(0, 4));     // not needed to win
    // The distance is the square root of 144 + 256, exactly 20, so a brick right at the reach
    // counts. Of two equally near bricks the earlier in the list wins.
    CToughBrick* nearest = AddBrick(at + CFPoint(-12, 16));   // distance 20: at the reach
    CToughBrick* tieLoser = AddBrick(at + CFPoint(16, -12));  // also 20, later in the list
    hidden->GetOwnerSprite()->m_Flags &= ~CSprite::kVisible;
    optional->m_Required = false;
    CBallAI* ball = AddBall(at, CFPoint(0, -3));
    auto* lightning = Give<CBallPlugInLightningBall>(ball);
    // The bricks at 3 and 4 are much nearer but are skipped, one for being invisible and the other
    // for not being needed to win.
    EXPECT_EQ(lightning->GetNearestBrick(), nearest->GetOwnerSprite());

    // Counts down 1/60 per step; zaps when the countdown runs out, then draws a new one.
    EXPECT_GE(lightning->m_Countdown, 0.1f);
    EXPECT_LT(lightning->m_Countdown, 0.3f);
    // A countdown of 0.25 s gives 15 steps. The small subtraction keeps a product that lands just
    // above a whole number through rounding from adding a step.
    const unsigned int steps = unsigned(std::ceil(lightning->m_Countdown * 60.0f - 1e-3f));
    // Runs one step fewer than needed, so the zap must fall exactly on the update after the loop.
    // Adding to i avoids the unsigned wrap that steps - 1 would have at 0.
    for (unsigned int i = 0; i + 1 < steps; ++i)
        ball->UpdatePlugIns();
    EXPECT_EQ(nearest->m_Hits, 0u);
    ball->UpdatePlugIns();
    EXPECT_EQ(nearest->m_Hits, 1u);
    EXPECT_EQ(tieLoser->m_Hits + far->m_Hits + hidden->m_Hits + optional->m_Hits, 0u);
    EXPECT_GE(lightning->m_Countdown, 0.1f);

    // No brick in reach: the interval keeps being redrawn and nothing is zapped.
    Data()->m_Bricks.Destroy();
    CToughBrick* away = AddBrick(at + CFPoint(100, 0));
    // Two seconds are several times the longest interval of 0.3 s, so the countdown must run out
    // repeatedly without finding a brick.
    for (unsigned int i = 0; i < 120; ++i)
        ball->UpdatePlugIns();
    EXPECT_EQ(away->m_Hits, 0u);
    EXPECT_GT(lightning->m_Countdown, 0.0f);

    // A countdown drawn as 0 zaps on every step instead of stopping for good.
    lightning->m_MinimumSecondsToDestroyBricks = lightning->m_MaximumSecondsToDestroyBricks = 0.0f;
    CToughBrick* close = AddBrick(at + CFPoint(5, 0));
    // Draws the countdown anew from the changed limits; otherwise the one already running would
    // have to expire before the first zap.
    lightning->Activate(nullptr);
    for (unsigned int i = 0; i < 3; ++i)
        ball->UpdatePlugIns();
    EXPECT_EQ(close->m_Hits, 3u);
}

// ---- Dischargeable balls ----

TEST_F(BallEffectsTest, ADischargeablePowerUpReplacesAnotherKindAndChargesTheSameKind)
{
    auto* bombType = new CPowerUpDischargeableBall;
    bombType->ResetToDefault();
    EXPECT_EQ(bombType->m_ChargingEffectColor, CColor(255, 255, 255, 255));
    EXPECT_TRUE(bombType->CanBeUsedAsInstantBallPopwerUp());
    // The type names which plug-in its activation brings to the balls. The two types differ only
    // in this, and it decides between charging and replacing.
    bombType->m_pBallPlugIn = new CBallPlugInBombBall;
    const unsigned int bombIndex = CPowerUpTypeArray::Instance()->AddObjectToList(bombType, CJString("Bomb Ball"));
    auto* blossomType = new CPowerUpDischargeableBall;
    blossomType->ResetToDefault();
    blossomType->m_pBallPlugIn = new CBallPlugInBlossomBall;
    const unsigned int blossomIndex =
        CPowerUpTypeArray::Instance()->AddObjectToList(blossomType, CJString("Blossom Ball"));

    CBallAI* ball = AddBall(CFPoint(300, 300), CFPoint(0, -3));
    CPowerUpBase::CActivateParams first(m_Ships[0]);
    bombType->ActivatePowerup(&first);
    // Looked up by the base class yet expected to yield the bomb, so HasPlugIn also matches
    // derived classes. That is how any dischargeable kind can be found on a ball.
    auto* bomb = dynamic_cast<CBallPlugInBombBall*>(ball->HasPlugIn(CBallPlugInDischargeableBall::SGetClassInfo()));
    ASSERT_NE(bomb, nullptr);
    EXPECT_FALSE(bomb->IsCharged());
    EXPECT_EQ(Ship(0)->m_ChargerPowerUp, bombIndex);  // every ship holds the charger
    EXPECT_EQ(Ship(1)->m_ChargerPowerUp, bombIndex);

    CPowerUpBase::CActivateParams again(m_Ships[1]);
    bombType->ActivatePowerup(&again);
    // The same object as before: a repeated power-up charges the plug-in in place, even when the
    // other ship collects it.
    EXPECT_EQ(ball->HasPlugIn(CBallPlugInDischargeableBall::SGetClassInfo()), bomb);
    EXPECT_TRUE(bomb->IsCharged());

    CPowerUpBase::CActivateParams other(m_Ships[0]);
    blossomType->ActivatePowerup(&other);
    EXPECT_EQ(ball->HasPlugIn(CBallPlugInBombBall::SGetClassInfo()), nullptr);
    auto* blossom = ball->HasPlugIn(CBallPlugInBlossomBall::SGetClassInfo());
    ASSERT_NE(blossom, nullptr);
    // The bomb was charged when it was replaced, but the charge is not handed on to its successor.
    EXPECT_FALSE(static_cast<CBallPlugInBlossomBall*>(blossom)->IsCharged());
    EXPECT_EQ(Ship(0)->m_ChargerPowerUp, blossomIndex);

    // The ship's charger charges a touching ball.
    blossomType->Charge(ball);
    EXPECT_TRUE(static_cast<CBallPlugInBlossomBall*>(blossom)->IsCharged());
}

TEST_F(BallEffectsTest, ShootDetonatesTheChargedBallsOfThePlayerElseTheGunFires)
{
    auto* gun = new CAccessoryGunLaser;
    gun->ResetToDefault();
    gun->m_pShotType = new CShotGunLaser;
    Ship(0)->SetAccessory(gun);
    gun->Initialize(m_Ships[0]);

    CBallAI* own = AddBall(CFPoint(300, 300), CFPoint(0, -3), 0);
    CBallAI* others = AddBall(CFPoint(100, 300), CFPoint(0, -3), 1);
    auto* ownCharge = Give<CBallPlugInDischargeableBall>(own);
    auto* otherCharge = Give<CBallPlugInDischargeableBall>(others);
    otherCharge->Charge();

    gun->m_Cooldown = 0;
    Ship(0)->Fire(m_Ships[0]);  // nothing of player 0 is charged: the gun fires
    EXPECT_GT(Data()->m_PlayerShots.GetCount(), 0u);
    EXPECT_TRUE(otherCharge->IsCharged());
    Data()->m_PlayerShots.Destroy();

    ownCharge->Charge();
    // Reset again, so that the missing shot below is due to the detonation using up the press and
    // not to a gun that is still cooling down.
    gun->m_Cooldown = 0;
    Ship(0)->Fire(m_Ships[0]);
    EXPECT_EQ(Data()->m_PlayerShots.GetCount(), 0u);
    EXPECT_FALSE(ownCharge->IsCharged());
    EXPECT_TRUE(otherCharge->IsCharged());
    // Detonating spent the charge, so a second attempt reports false.
    EXPECT_FALSE(ownCharge->Detonate());
}

TEST_F(BallEffectsTest, ABombDestroysItsEllipseAtOnceOrThroughFuses)
{
    // Without a delay the brick is destroyed inside Detonate. With 0.1 s it only receives a fuse
    // of about six steps, which the seven steps further down outlast.
    for (const float delay : {0.0f, 0.1f}) {
        SCOPED_TRACE(delay);
        Data()->m_Bricks.Destroy();
        Data()->m_BallListA.Destroy();
        const CFPoint at(300, 300);
        CToughBrick* inside = AddBrick(at + CFPoint(90, 30));
        CToughBrick* outside = AddBrick(at + CFPoint(0, 101));
        CBallAI* ball = AddBall(at, CFPoint(0, -3), 1);
        auto* bomb = Give<CBallPlugInBombBall>(ball);
        bomb->m_ExplosionDelay = delay;
        // Detonation needs a charge: without one it returns false and leaves the bricks alone.
        EXPECT_FALSE(bomb->Detonate());
        EXPECT_FALSE(inside->IsDestroyed());
        bomb->Charge();
        EXPECT_TRUE(bomb->Detonate());
        EXPECT_EQ(inside->IsDestroyed(), delay == 0.0f);
        EXPECT_FALSE(outside->IsDestroyed());
        // The ball's player is credited at the moment of detonation, even while a fuse is still
        // burning.
        EXPECT_EQ(inside->GetHittingPlayer(), 1u);
        // Fetched while the brick is certain to exist, since the steps that follow may free it.
        CSprite* insideSprite = inside->GetOwnerSprite();
        StepBricks(7);
        EXPECT_TRUE(Gone(insideSprite));
        EXPECT_FALSE(outside->IsDestroyed());
    }
}

TEST_F(BallEffectsTest, ABlossomFiresTwoShotsThenOnePerStepTurningTenDegrees)
{
    // The ball stands still, so the velocities of the shots are those of the stream alone.
    CBallAI* ball = AddBall(CFPoint(300, 300), CFPoint(0, 0), 1);
    auto* blossom = Give<CBallPlugInBlossomBall>(ball);
    blossom->m_Direction = 0.0f;
    blossom->Charge();
    ASSERT_TRUE(blossom->Detonate());
    ball->UpdatePlugIns();
    EXPECT_EQ(Data()->m_PlayerShots.GetCount(), 2u);
    for (unsigned int i = 0; i < 17; ++i)
        ball->UpdatePlugIns();
    // The first update fired two and the next seventeen one each. Of the two updates that follow
    // only one fires, because this detonation ends at 20 shots.
    EXPECT_EQ(Data()->m_PlayerShots.GetCount(), 19u);
    ball->UpdatePlugIns();
    ball->UpdatePlugIns();
    const std::vector<CFPoint> v = ShotVelocities();
    ASSERT_EQ(v.size(), 20u);
    for (unsigned int i = 0; i < v.size(); ++i) {
        SCOPED_TRACE(i);
        // The factor is ten degrees in radians. Shot 0 goes straight down and shot 9, at 90
        // degrees, straight left at 500 / 60, about 8.33 pixels a step.
        const float angle = float(i) * 0.17453292f;
        EXPECT_NEAR(v[i].x, -std::sin(angle) * 500.0f / 60.0f, 1e-3f);
        EXPECT_NEAR(v[i].y, std::cos(angle) * 500.0f / 60.0f, 1e-3f);
    }
    auto* shot = dynamic_cast<CShotBallBlossom*>(Data()->m_PlayerShots.GetSprite(0)->GetAI());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->GetPlayerIndex(), 1u);
    EXPECT_FALSE(shot->ShotFromShip());
}

TEST_F(BallEffectsTest, ABlossomKeepsItsMinimumSpeedAndPlaysItsSequenceWithoutShots)
{
    // A ball racing against the stream: the shot goes at the minimum speed along the stream.
    CBallAI* ball = AddBall(CFPoint(300, 300), CFPoint(0, -8.0f));
    auto* blossom = Give<CBallPlugInBlossomBall>(ball);
    blossom->m_Direction = 0.0f;  // straight down
    blossom->m_ShotsPerDetonation = 1;
    blossom->Charge();
    blossom->Detonate();
    ball->UpdatePlugIns();
    std::vector<CFPoint> v = ShotVelocities();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_NEAR(v[0].x, 0.0f, 1e-5f);
    // The stream's 8.33 a step less the ball's 8 upwards would leave 0.33, so the shot is raised
    // to the minimum of 100 pixels a second, about 1.67 a step.
    EXPECT_NEAR(v[0].y, 100.0f / 60.0f, 1e-5f);
    Data()->m_PlayerShots.Destroy();

    // No shots per detonation: nothing fired, the triggered sequence plays to its end.
    const unsigned int triggered = CBallShipItemsScope::AddSequence("Triggered", 8, 8, 3);
    blossom->m_ShotsTriggeredSequence = triggered;
    blossom->m_ShotsPerDetonation = 0;
    blossom->Charge();
    blossom->Detonate();
    EXPECT_EQ(blossom->m_TriggeredFrame, 0);
    // The time of three frames in steps, with two to spare. At 8 frames a second that is 0.375 s,
    // or 22.5 steps, rounded up to 23 and run for 25.
    const unsigned int steps = unsigned(std::ceil(3.0f / GetSequenceListItem(triggered)->GetFPS() * 60.0f)) + 2;
    unsigned int playing = 0;
    for (unsigned int i = 0; i < steps; ++i) {
        ball->UpdatePlugIns();
        // Counts the updates during which a frame is showing; -1 means that the sequence is not
        // playing.
        playing += blossom->m_TriggeredFrame >= 0;
    }
    EXPECT_GT(playing, 0u);
    EXPECT_EQ(blossom->m_TriggeredFrame, -1);
    EXPECT_EQ(Data()->m_PlayerShots.GetCount(), 0u);
}

TEST_F(BallEffectsTest, BlossomShotsLeaveThePlayfieldAndHitOneBrickEach)
{
    struct CCase {
        CFPoint at;
        bool removed;
    };
    // The positions straddle the limits: x = 10.5 is out but 11 is in, and y = 9.5 is out but 10
    // is in. The right and lower sides are tested just outside, at 626.5 and 600.5.
    const CCase cases[] = {{{300, 300}, false}, {{10.5f, 300}, true},  {{626.5f, 300}, true},
                           {{300, 9.5f}, true}, {{300, 600.5f}, true}, {{11, 10}, false}};
    for (const CCase& c : cases) {
        auto* sprite = new CLayeredSprite;
        sprite->SetPosition(c.at);
        auto* shot = new CShotBallBlossom;
        // No velocity, so the update judges the very position set above.
        shot->Initialize(sprite, 0, CFPoint(0, 0));
        shot->Update(sprite, 0);
        EXPECT_EQ(sprite->IsMarkedForDeletion(), c.removed) << c.at.x << "," << c.at.y;
    }
    Data()->m_PlayerShots.Destroy();

    CToughBrick* brick = AddBrick(CFPoint(300, 200));
    auto* sprite = new CLayeredSprite;
    sprite->SetPosition(300, 210);
    auto* shot = new CShotBallBlossom;
    shot->Initialize(sprite, 0, CFPoint(0, -5));
    shot->SetBrickToIgnore(brick);
    // A hit on the ignored brick is dropped and does not use up the shot, which can still strike
    // the same brick once it is no longer ignored.
    shot->HitBrick(brick);
    EXPECT_EQ(brick->m_Hits, 0u);
    shot->SetBrickToIgnore(nullptr);
    shot->HitBrick(brick);
    EXPECT_EQ(brick->m_Hits, 1u);
    // The shot is spent by the hit even though the brick was only damaged.
    EXPECT_TRUE(sprite->IsMarkedForDeletion());
}
