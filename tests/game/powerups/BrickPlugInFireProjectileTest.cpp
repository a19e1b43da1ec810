// Bricks that shoot: the fire-projectile plug-in's timing (delays, bursts, conditions, counts),
// its three shot kinds with their player index, aim, art and the brick they never hit; the
// three aims; the gun angle kept by a gun brick or by a turret plug-in added on demand (never by
// the editor's drawing), and the turret and gun-brick frames chosen from the angle; the text
// form, and a shot type no list holds.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CallLogFrame.h"
#include "ObjectBytes.h"
#include "PowerUpTestSupport.h"
#include "game/bricks/BrickGun.h"
#include "game/core/LayeredSprite.h"
#include "game/core/ParticleGenerators.h"
#include "game/core/Shots.h"
#include "game/powerups/BrickPlugInFireProjectile.h"
#include "game/script/BrickPlugInGun.h"
#include "image/Sequence.h"
#include "runtime/MiscMath.h"

namespace {

// A brick that takes every hit without breaking and counts them.
class CCountingBrick : public CTestBrick {
public:
    // Reporting damage but never destruction keeps the brick alive, so a test can hit it
    // repeatedly and still read the count through its pointer.
    unsigned int WasHitByHitter(CHitterOfBricks*, const CFPoint&) override
    {
        ++m_Hits;
        return eDamaged;
    }
    unsigned int m_Hits = 0;
};

// The object a text form names, read as outside data.
std::unique_ptr<CObject> LoadText(const std::string& text)
{
    auto* buffer = new CMemFileBuf();
    buffer->Write(text.data(), uint32_t(text.size()));
    // Writing leaves the position at the end of the text, so it must go back to the start or the
    // load would find nothing to read.
    buffer->SeekAbsolute(0);
    CJString error;
    std::unique_ptr<CObject> object(CObject::NewAndLoad(buffer, FILE_READ, nullptr, false, true, true, &error, true));
    // Only an expectation, as a fatal assertion cannot be used in a function that returns a value;
    // callers therefore check for null themselves before using the object.
    EXPECT_NE(object, nullptr) << error.GetCharPtr();
    return object;
}

// Runs one step of the plug-in alone. The parameters are new each time, so the result says whether
// this very step reported done, not an earlier one.
bool UpdateOnce(CBrickPlugIn* plugIn)
{
    CBrickPlugIn::CUpdateParams update;
    plugIn->Update(&update);
    return update.m_Done;
}

}  // namespace

// Starts each test with no bricks on the playfield. The tests drive plug-ins step by step and then
// read the simulation's shot list, without running the playfield itself.
class FireProjectileTest : public CPowerUpTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, since Data() reaches the brick list through the
        // playfield. The base's brick pointer is cleared with the list so that nothing uses it
        // afterwards.
        CPowerUpTest::SetUp();
        Data()->m_Bricks.Destroy();
        m_pBrick = nullptr;
    }
    CPlayfieldSimulationData* Data() const { return m_Playfield->GetSimulationData(); }
    // A plug-in with its defaults on a new brick at the point, restarted.
    template <class TBrick = CCountingBrick>
    CBrickPlugInFireProjectile* Gun(const CFPoint& at, TBrick** brickOut = nullptr)
    {
        auto* brick = AddBrick<TBrick>(at);
        auto* fire = new CBrickPlugInFireProjectile;
        fire->ResetToDefault();
        brick->GetScriptRoot()->AddPlugIn(fire);
        CBrickPlugIn::CRestartParams restart;
        // Restarting comes after the defaults are set and the plug-in is on its brick. A test that
        // changes the timing fields later has to restart it again.
        fire->RestartFromBegining(&restart);
        if (brickOut)
            *brickOut = brick;
        return fire;
    }
    // The brick's art (layer 0, as its style sheet's primary sequence would be).
    static void Show(CBrickBase* brick, CSequence* sequence)
    {
        CLayeredSprite* sprite = brick->GetOwnerSprite();
        // A layer is added only when there is none, and the sequence is then set either way, so a
        // second call replaces the art instead of stacking another layer.
        if (!sprite->GetLayer(0))
            sprite->AddLayer(sequence);
        sprite->GetLayer(0)->SetSequence(sequence);
    }
    // Gives one entry per sprite in the player shot list, in list order. Bricks' shots are in this
    // list too. A sprite whose AI is not a shot would appear as null, not be skipped.
    std::vector<CShotAI*> Shots() const
    {
        std::vector<CShotAI*> found;
        CSpriteList& shots = Data()->m_PlayerShots;
        for (unsigned int i = 0; i < shots.GetCount(); ++i)
            found.push_back(dynamic_cast<CShotAI*>(shots.GetSprite(i)->GetAI()));
        return found;
    }
};

TEST_F(FireProjectileTest, ShotsLeaveAtTheirDelaysInBurstsAndDoneFollowsTheLast)
{
    // Steps count from 1 at 60 to the second, so a shot in step 1 and a one-second delay put the
    // next in step 61. A burst size of 0 means no bursts: the seven shots of that case stay half a
    // second apart and the 4-second pause never applies.
    struct CCase {
        const char* m_Name;
        unsigned int m_Count;
        float m_First, m_Between, m_BurstPause;
        unsigned int m_PerBurst;
        std::vector<int> m_Steps;  // the step of each shot
        // Done comes one step after the last shot, as with 780 and 781, even when one step fires
        // the whole count. With nothing to fire it comes in step 1.
        int m_DoneStep;
    } cases[] = {
        // One a second in bursts of 5; the 4-second pause makes 5 s between the 5th and 6th (the
        // single-precision sum runs out a step early there).
        {"defaults", 10, 0.0f, 1.0f, 4.0f, 5, {1, 61, 121, 181, 241, 540, 600, 660, 720, 780}, 781},
        {"no delays", 10, 0.0f, 0.0f, 0.0f, 5, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 2},
        // Single-precision sums: 0.5 s runs out in the 30th step, the next second in the 61st.
        {"first delay", 2, 0.5f, 1.0f, 4.0f, 5, {30, 91}, 92},
        {"no bursts", 7, 0.0f, 0.5f, 4.0f, 0, {1, 30, 60, 90, 120, 150, 180}, 181},
        {"nothing to fire", 0, 0.0f, 1.0f, 4.0f, 5, {}, 1},
        // A count stored past the range (the binary form keeps it) fires the most there is.
        {"count past the range", 0xFFFFFFFFu, 0.0f, 0.0f, 0.0f, 5, std::vector<int>(9999, 1), 2},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Name);
        CBrickPlugInFireProjectile* fire = Gun(CFPoint(300, 200));
        fire->m_NumberOfProjectilesToFire = c.m_Count;
        fire->m_DelayBeforeFirstFire = c.m_First;
        fire->m_DelayBetweenEachFire = c.m_Between;
        fire->m_DelayBetweenEachBurst = c.m_BurstPause;
        fire->m_ShotsPerBurst = c.m_PerBurst;
        CBrickPlugIn::CRestartParams restart;
        // The helper already restarted the plug-in with its default timing, so it is restarted
        // here to begin from the values of this case.
        fire->RestartFromBegining(&restart);
        Data()->m_PlayerShots.Destroy();
        std::vector<int> steps;
        int done = 0;
        // The longest case ends in step 781, so 1000 steps are enough. A gun that never finishes
        // leaves done at 0, which fails the comparison below instead of looping for ever.
        for (int step = 1; step <= 1000 && !done; ++step) {
            const unsigned int before = Data()->m_PlayerShots.GetCount();
            if (UpdateOnce(fire))
                done = step;
            // A step is recorded once for each shot added during it, so ten shots in one update
            // give ten equal entries.
            for (unsigned int i = before; i < Data()->m_PlayerShots.GetCount(); ++i)
                steps.push_back(step);
        }
        EXPECT_EQ(steps, c.m_Steps);
        EXPECT_EQ(done, c.m_DoneStep);
        Data()->m_Bricks.Destroy();
    }
}

TEST_F(FireProjectileTest, AFalseConditionHoldsTheGunReadyAndTheLayersFastForwardFiresNothing)
{
    CBrickPlugInFireProjectile* fire = Gun(CFPoint(300, 200));
    // The pointer is kept so that the value can be switched after the plug-in holds the condition.
    auto* condition = new CExpressionNumber(0.0f);
    fire->m_pCondition = condition;
    // Ten seconds of steps. With a shot a second by default, a countdown that kept running would
    // owe about ten shots by the end; exactly one is expected later.
    for (int i = 0; i < 600; ++i)
        EXPECT_FALSE(UpdateOnce(fire));
    EXPECT_EQ(Data()->m_PlayerShots.GetCount(), 0u);
    EXPECT_EQ(fire->m_TimeUntilNext, 0.0f) << "held ready, not saving up shots";
    condition->m_Value = 1.0f;
    UpdateOnce(fire);
    EXPECT_EQ(Data()->m_PlayerShots.GetCount(), 1u) << "one shot the moment it turns true";

    // This flag is global, so it must be cleared again before the test ends or it would stop guns
    // in later tests. No fatal assertion stands between the two assignments.
    g_BrickLayerSpecialUpdateInProgress = true;
    const float waiting = fire->m_TimeUntilNext;
    // Two seconds, longer than the one-second delay between shots, so a running gun would have
    // fired. The exact comparison below also shows that the countdown stood still.
    for (int i = 0; i < 120; ++i)
        UpdateOnce(fire);
    g_BrickLayerSpecialUpdateInProgress = false;
    EXPECT_EQ(Data()->m_PlayerShots.GetCount(), 1u);
    EXPECT_EQ(fire->m_TimeUntilNext, waiting);
}

TEST_F(FireProjectileTest, EachShotKindFliesAlongTheAimForNoPlayerAndNeverHitsItsOwnBrick)
{
    const float aim = MM_PI / 2.0f;  // straight down
    // The missiles' own art, which their defaults name.
    CBallShipItemsScope::AddSequence("Player Ship/Big Shot", 6, 14);
    CBallShipItemsScope::AddSequence("Power Ups/Stinger Missile", 6, 14);
    ParticleGeneratorInfoList.AddObjectToList(new CParticleGeneratorInfo,
                                              CJString("Effects/Particle Generators/stinger missiles"));
    struct CCase {
        unsigned int m_Type;
        const char* m_Name;
    } cases[] = {
        {CBrickPlugInFireProjectile::eLaserBlasterGun, "laser"},
        {CBrickPlugInFireProjectile::eRivOBlasterGun, "big-gun missile"},
        {CBrickPlugInFireProjectile::eStingerMissile, "stinger"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Name);
        CCountingBrick* own = nullptr;
        CBrickPlugInFireProjectile* fire = Gun(CFPoint(300, 200), &own);
        fire->m_ShotType = c.m_Type;
        Data()->m_PlayerShots.Destroy();
        // Fires directly, past the timing, the condition and the direction object, so only the
        // shot kind varies. The all-ones index stands for no player and comes back as the
        // shot-by-brick index.
        fire->FireOneNow(aim, 0xFFFFFFFFu);
        std::vector<CShotAI*> shots = Shots();
        ASSERT_EQ(shots.size(), 1u);
        CShotAI* shot = shots[0];
        CLayeredSprite* sprite = shot->GetOwnerSprite();
        EXPECT_EQ(sprite->m_Position, CFPoint(300, 200));
        EXPECT_EQ(shot->GetPlayerIndex(), CShotAI::kShotByBrick);
        EXPECT_EQ(shot->m_pBrickToIgnore, own);
        EXPECT_FALSE(shot->ShotFromShip()) << "the bricks it breaks are not the player's shots";
        // The stinger is checked by its heading, the other two by their velocity.
        if (auto* stinger = dynamic_cast<CShotStingerMissile*>(shot)) {
            EXPECT_FLOAT_EQ(stinger->m_Heading, aim);
        } else {
            // The cosine of a single-precision quarter turn is not exactly zero, hence the
            // tolerance. Down is positive y, and 500 a second is about 8.33 a step.
            EXPECT_NEAR(sprite->m_Velocity.x, 0.0f, 1e-3f);
            EXPECT_NEAR(sprite->m_Velocity.y, 500.0f / 60.0f, 1e-3f);
        }
        if (c.m_Type == CBrickPlugInFireProjectile::eLaserBlasterGun) {
            EXPECT_NE(dynamic_cast<CShotBallLaser*>(shot), nullptr);
        }
        if (c.m_Type == CBrickPlugInFireProjectile::eRivOBlasterGun) {
            EXPECT_NE(dynamic_cast<CShotBigGunMissile*>(shot), nullptr);
            // The aim of a quarter turn gives a rotation of a half turn, because the unrotated art
            // points up while angle zero points right.
            EXPECT_FLOAT_EQ(sprite->m_Rotation, MM_PI) << "the missile's nose along the aim";
        }

        // The hit is delivered by hand, so no flight or collision is needed. The own brick has to
        // come first, because hitting the other one marks the shot for deletion.
        shot->HitBrick(own);
        EXPECT_EQ(own->m_Hits, 0u);
        EXPECT_FALSE(sprite->IsMarkedForDeletion()) << "flies on through its own brick";
        CCountingBrick* other = AddBrick<CCountingBrick>(CFPoint(300, 260));
        shot->HitBrick(other);
        // Either a counted hit or outright destruction will do, as the three kinds need not do
        // their damage in the same way.
        EXPECT_TRUE(other->m_Hits > 0 || other->IsDestroyed()) << "hits every other brick";
        EXPECT_TRUE(sprite->IsMarkedForDeletion());
        Data()->m_Bricks.Destroy();
    }
}

TEST_F(FireProjectileTest, TheAimsGiveTheirAnglesAndATargetNamesItsPlayer)
{
    CCountingBrick* own = nullptr;
    CBrickPlugInFireProjectile* fire = Gun(CFPoint(300, 200), &own);
    auto* fixed = new CProjectileAngleAbsoluteAngle;
    fixed->m_Angle = 1.25f;
    // Starts as no player, so that an aim which leaves it alone can be told from one that writes
    // it. Neither the fixed aim nor the target that is not found may change it.
    unsigned int player = 0xFFFFFFFFu;
    EXPECT_EQ(fixed->GetAngle(fire, &player), 1.25f);
    delete fixed;

    auto* towards = new CProjectileAngleTowardsTarget;
    towards->m_Target.m_Name = "Mark";
    EXPECT_EQ(towards->GetAngle(fire, &player), 0.0f) << "a target not found fires to the right";
    EXPECT_EQ(player, 0xFFFFFFFFu);
    // The mark lies 100 to the left of the gun at the same height, so the angle is a half turn.
    // The same aim object missed it a moment ago, so a failed search must not be remembered.
    CCountingBrick* mark = AddBrick<CCountingBrick>(CFPoint(200, 200));
    mark->SetScriptingName(CJString("Mark"));
    mark->SetHittingPlayer(1);
    EXPECT_FLOAT_EQ(towards->GetAngle(fire, &player), MM_PI);
    EXPECT_EQ(player, 1u) << "the target's player";

    // Fired through the plug-in, the shot counts for that player.
    delete fire->m_pDirection;
    // The plug-in takes over the aim, which is why the old one is deleted first and this one is
    // not deleted by the test itself.
    fire->m_pDirection = towards;
    Data()->m_PlayerShots.Destroy();
    UpdateOnce(fire);
    ASSERT_EQ(Shots().size(), 1u);
    EXPECT_EQ(Shots()[0]->GetPlayerIndex(), 1u);
    // Full speed is 500 / 60, about 8.33 a step, so less than -8 means practically all of it goes
    // to the left.
    EXPECT_LT(Shots()[0]->GetOwnerSprite()->m_Velocity.x, -8.0f);
    EXPECT_FLOAT_EQ(CBrickPlugInGun::GetGunAngle(own), MM_PI) << "the art follows the aim";

    // Without a direction object the gun fires to the right.
    delete fire->m_pDirection;
    fire->m_pDirection = nullptr;
    Data()->m_PlayerShots.Destroy();
    // The first shot started the wait for the next one. Clearing it lets the very next update
    // fire.
    fire->m_TimeUntilNext = 0.0f;
    UpdateOnce(fire);
    ASSERT_EQ(Shots().size(), 1u);
    EXPECT_GT(Shots()[0]->GetOwnerSprite()->m_Velocity.x, 8.0f);
    // The player named by the earlier target must not carry over to a shot fired without an aim.
    EXPECT_EQ(Shots()[0]->GetPlayerIndex(), CShotAI::kShotByBrick);
}

TEST_F(FireProjectileTest, AnOrdinaryBrickGainsOneTurretInPlayAGunBrickTurnsItsOwnFrame)
{
    CCountingBrick* plain = nullptr;
    CBrickPlugInFireProjectile* fire = Gun(CFPoint(300, 200), &plain);
    auto* fixed = new CProjectileAngleAbsoluteAngle;
    fixed->m_Angle = 2.0f;
    delete fire->m_pDirection;
    fire->m_pDirection = fixed;

    // The editor's arrow reads the angle without adding anything.
    auto* current = new CProjectileAngleCurrentAngle;
    CCallLogFrame canvas(640, 480);
    CBrickBaseEditorDrawParams brickParams;
    brickParams.m_pFrame = &canvas;
    CBrickPlugIn::CEditorDrawParams editor;
    editor.m_pBrickParams = &brickParams;
    current->EditorDraw(fire, &editor);
    EXPECT_EQ(plain->HasPlugIn(CBrickPlugInGun::SGetClassInfo()), nullptr);
    EXPECT_FALSE(canvas.m_Calls.empty()) << "the arrow is drawn";
    delete current;

    UpdateOnce(fire);
    // The second update meets the turret that the first one added and has to reuse it.
    UpdateOnce(fire);
    auto* turret = static_cast<CBrickPlugInGun*>(plain->HasPlugIn(CBrickPlugInGun::SGetClassInfo()));
    ASSERT_NE(turret, nullptr);
    EXPECT_EQ(turret->m_Angle, 2.0f);
    // Counts the turrets in the list, because finding one by class would not reveal a second.
    unsigned int turrets = 0;
    for (unsigned int i = 0; i < plain->GetScriptRoot()->m_NumPlugIns; ++i)
        turrets += plain->GetScriptRoot()->m_PlugIns[i]->IsA(CBrickPlugInGun::SGetClassInfo()) ? 1 : 0;
    EXPECT_EQ(turrets, 1u);

    // A gun brick keeps the angle itself and shows it in its frame.
    const unsigned int art = CBallShipItemsScope::AddSequence("Gun Directions", 8, 8, 8);
    CBrickGun* gun = nullptr;
    CBrickPlugInFireProjectile* gunFire = Gun<CBrickGun>(CFPoint(100, 100), &gun);
    Show(gun, GetSequenceListItem(art));
    delete gunFire->m_pDirection;
    auto* down = new CProjectileAngleAbsoluteAngle;
    down->m_Angle = MM_PI / 2.0f;
    gunFire->m_pDirection = down;
    UpdateOnce(gunFire);
    // The plug-in's update only stores the angle in the gun brick; the brick's own update then
    // turns it into a frame, so the order matters. A quarter turn of 8 frames is frame 2.
    gun->UpdateBrick();
    EXPECT_EQ(gun->HasPlugIn(CBrickPlugInGun::SGetClassInfo()), nullptr);
    EXPECT_FLOAT_EQ(gun->m_Angle, MM_PI / 2.0f);
    EXPECT_EQ(gun->GetOwnerSprite()->GetLayer(0)->GetFrameIndex(), 2u);
}

TEST_F(FireProjectileTest, TheTurretAndTheGunBrickPickTheNearestFrameAndMinusAFullTurnIsFrameZero)
{
    // The frame is the angle's share of a full turn times 8, rounded to the nearest and wrapped.
    // So 0.3 gives 0.38 and frame 0, 0.5 gives 0.64 and frame 1, 6.1 gives 7.77, which rounds to 8
    // and wraps to 0, and minus an eighth of a turn gives -1, which wraps to 7.
    struct CCase {
        float m_Angle;
        unsigned int m_Frame;
    } cases[] = {
        {0.0f, 0},          {-MM_2PI, 0}, {MM_2PI, 0}, {MM_PI / 2.0f, 2}, {MM_PI, 4},
        {-MM_PI / 4.0f, 7}, {0.3f, 0},    {0.5f, 1},   {6.1f, 0},
    };
    const unsigned int art = CBallShipItemsScope::AddSequence("Turret Directions", 8, 8, 8);
    CSequence* sequence = GetSequenceListItem(art);
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Angle);
        // The shared calculation is checked first, then the gun brick and the turret that should
        // agree with it.
        EXPECT_EQ(CBrickPlugInGun::FrameForAngle(c.m_Angle, 8), c.m_Frame);

        CBrickGun* gun = AddBrick<CBrickGun>(CFPoint(100, 100));
        Show(gun, sequence);
        gun->m_Angle = c.m_Angle;
        gun->SetFrameFromAngle();
        EXPECT_EQ(gun->GetOwnerSprite()->GetLayer(0)->GetFrameIndex(), c.m_Frame);

        // The overlay blits that frame at the brick's drawn position.
        CCountingBrick* plain = AddBrick<CCountingBrick>(CFPoint(200.4f, 150.6f));
        CBrickPlugInGun* turret = CBrickPlugInGun::GetOrAddGunPlugIn(plain);
        // The turret holds the index of its sequence in the list, not a pointer. The angle is then
        // set through the brick, which has to reach this same turret.
        turret->m_GunSequence = art;
        CBrickPlugInGun::SetGunAngle(plain, c.m_Angle);
        plain->GetOwnerSprite()->SetPosition(200.4f, 150.6f);
        CCallLogFrame canvas(640, 480);
        CBrickPlugIn::CDrawParams draw;
        draw.m_pFrame = &canvas;
        turret->Draw(&draw);
        const std::vector<CDrawCall> blits = canvas.CallsOf("Blit");
        ASSERT_EQ(blits.size(), 1u);
        // Comparing the frame's address, not its pixels, tells the frames apart even if their art
        // is alike.
        EXPECT_EQ(blits[0].m_pSource, sequence->GetpFrame(c.m_Frame));
        Data()->m_Bricks.Destroy();
    }

    // A sequence without frames gives no frame at all.
    const unsigned int empty = CBallShipItemsScope::AddSequence("Empty Turret", 8, 8, 0);
    CCountingBrick* plain = AddBrick<CCountingBrick>(CFPoint(200, 150));
    CBrickPlugInGun::GetOrAddGunPlugIn(plain)->m_GunSequence = empty;
    CCallLogFrame canvas(640, 480);
    CBrickPlugIn::CDrawParams draw;
    draw.m_pFrame = &canvas;
    // Returns the turret added above, with its empty sequence. Drawing must make no call on the
    // canvas, not merely no blit.
    CBrickPlugInGun::GetOrAddGunPlugIn(plain)->Draw(&draw);
    EXPECT_TRUE(canvas.m_Calls.empty());
    CBrickGun* gun = AddBrick<CBrickGun>(CFPoint(100, 100));
    Show(gun, GetSequenceListItem(empty));
    gun->SetFrameFromAngle();
    // With no frame to choose, the gun brick's layer stays at index 0.
    EXPECT_EQ(gun->GetOwnerSprite()->GetLayer(0)->GetFrameIndex(), 0u);
}

TEST_F(FireProjectileTest, AConfiguredPlugInRoundTripsThroughTextAndAnUnknownShotTypeIsTheLaser)
{
    auto* fire = new CBrickPlugInFireProjectile;
    fire->ResetToDefault();
    fire->m_ShotType = CBrickPlugInFireProjectile::eStingerMissile;
    fire->m_ShotsPerBurst = 3;
    fire->m_pCondition = new CExpressionNumber(1.0f);
    delete fire->m_pDirection;
    auto* towards = new CProjectileAngleTowardsTarget;
    towards->m_Target.m_Name = "NearestPlayerShip";
    fire->m_pDirection = towards;
    // The text is taken before the plug-in and the objects it holds are deleted, so the copy read
    // back shares nothing with the original.
    const std::string text = WriteTextToMemory(*fire);
    delete fire;

    std::unique_ptr<CObject> read = LoadText(text);
    ASSERT_NE(read, nullptr);
    // Equal texts alone would miss a field that is never written, since it would be absent from
    // both. The shot type and the aim's class are therefore checked directly below.
    EXPECT_EQ(WriteTextToMemory(*read), text);
    auto* back = TemplateSafeCast<CBrickPlugInFireProjectile>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_ShotType, unsigned(CBrickPlugInFireProjectile::eStingerMissile));
    ASSERT_NE(dynamic_cast<CProjectileAngleTowardsTarget*>(back->m_pDirection), nullptr);

    // Only the shot type is given, with a name that matches no kind. The load must still succeed
    // and fall back to the laser.
    std::unique_ptr<CObject> odd = LoadText("CBrickPlugInFireProjectile\r\n{\r\n\tShot Type=Catapult\r\n}\r\n");
    auto* oddFire = TemplateSafeCast<CBrickPlugInFireProjectile>(odd.get());
    ASSERT_NE(oddFire, nullptr);
    EXPECT_EQ(oddFire->m_ShotType, unsigned(CBrickPlugInFireProjectile::eLaserBlasterGun));
}
