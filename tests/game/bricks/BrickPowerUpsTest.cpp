// The power-up bricks: the capsule of the power-up brick (forced types, the level's weighted draw
// less the disallowed types, the infection countdown, the legacy key, the editor marks) and the
// instant power-up brick (uses, the balls inside it, pushed bricks, refused destruction).
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "BrickTestSupport.h"
#include "CallLogFrame.h"
#include "FakePlayfield.h"
#include "ObjectBytes.h"
#include "PolygonShapes.h"
#include "game/bricks/BrickPowerUps.h"
#include "game/core/BallPlugIns.h"
#include "game/core/OwnedArrays.h"
#include "game/core/PowerUps.h"
#include "object/ObjectStream.h"
#include "object/PropertyDeclaration.h"
#include "runtime/Rand.h"

// A type a single ball can receive, recording each activation.
class CInstantRecordingPowerUp : public CPowerUpBase {
    DECLARE_PERSISTENT_CLASS(CInstantRecordingPowerUp, CPowerUpBase)
    CInstantRecordingPowerUp() { InitProperties(); }
    ~CInstantRecordingPowerUp() override { FreeProperties(); }
    bool CanBeUsedAsInstantBallPopwerUp() override { return true; }
    void ActivatePowerup(CActivateParams* params) override
    {
        s_Balls.push_back(params->m_pInstantBall);
        EXPECT_TRUE(params->m_ApplyToAllShips);
        EXPECT_EQ(params->m_Ships.GetCount(), 0u);
    }
    static std::vector<CBallAI*> s_Balls;
};

IMPLEMENT_PERSISTENT_CLASS(CInstantRecordingPowerUp, 1.0f)
void CInstantRecordingPowerUp::AddProperties() {}
std::vector<CBallAI*> CInstantRecordingPowerUp::s_Balls;

namespace {

std::unique_ptr<CObject> Load(const std::string& text)
{
    CMemFileBuf* buffer = new CMemFileBuf();
    buffer->Write(text.data(), uint32_t(text.size()));
    buffer->SeekAbsolute(0);
    CJString error;
    return std::unique_ptr<CObject>(CObject::NewAndLoad(buffer, FILE_READ, nullptr, false, true, true, &error, false));
}

unsigned int TypeIndex(const char* name) { return CPowerUpTypeArray::Instance()->Find(name); }

}  // namespace

class BrickPowerUps : public CBrickWorldTest {
protected:
    void SetUp() override
    {
        CBrickWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        for (const char* sound : {"Clang", "Gone"})
            WriteResource(std::string("Test/") + sound + ".Audio.txt", "CRecordingAudio\n{\n}\n");
        WriteStyleSheet("Test/Power-Up", "CBrickStyleSheetPowerup\n{\n\tPrimary Sequence=Bricks/Normal/Red\n}\n");
        WriteStyleSheet("Test/Instant",
                        "CBrickStyleSheetInstantPowerUp\n{\n\tIdle Sequence=Bricks/Normal/Blue\n"
                        "\tInstantPowerUping Sequence=Bricks/Bonus\n\tIndestructible Sound=Test/Clang\n"
                        "\tDestroyed Sound Index=Test/Gone\n\tDestroyed Sequence=Bricks/Indestructible\n}\n");
        RebuildLists();
        CRecordingAudio::s_Played.clear();
        CInstantRecordingPowerUp::s_Balls.clear();
        m_InstantType =
            CPowerUpTypeArray::Instance()->AddObjectToList(new CInstantRecordingPowerUp, CJString("Test Instant"));
        NetRand.Seed(1234);
    }

    CSpriteList& Capsules() { return m_pPlayfield->GetSimulationData()->m_PowerUps; }
    CSpriteList& Bricks() { return m_pPlayfield->GetSimulationData()->m_Bricks; }
    static unsigned int CapsuleType(CSprite* capsule)
    {
        auto* type = dynamic_cast<CPowerUpBase*>(capsule->GetAI());
        return type ? unsigned(type->m_TypeIndex) : 0xFFFFFFFFu;
    }
    // A power-up brick forcing the types (none: the weighted draw), disallowing the others.
    CLayeredSprite* PowerUpBrick(std::initializer_list<const char*> forced,
                                 std::initializer_list<const char*> disallowed = {})
    {
        CLayeredSprite* sprite = Place("Test/Power-Up", 300.0f, 200.0f);
        auto* brick = KindOf<CBrickPowerup>(sprite);
        CPropertyArrayProperty* white = OwnedArrayProperty(&CBrickPowerup::m_NumPowerUpWhiteList);
        for (const char* name : forced) {
            white->SetCount(AsInstanceData(brick), brick->m_NumPowerUpWhiteList + 1);
            brick->m_PowerUpWhiteList[brick->m_NumPowerUpWhiteList - 1] = TypeIndex(name);
        }
        CPropertyArrayProperty* black = OwnedArrayProperty(&CBrickPowerup::m_NumPowerUpBlackList);
        for (const char* name : disallowed) {
            black->SetCount(AsInstanceData(brick), brick->m_NumPowerUpBlackList + 1);
            brick->m_PowerUpBlackList[brick->m_NumPowerUpBlackList - 1] = TypeIndex(name);
        }
        return sprite;
    }
    // Breaks a fresh brick of each kind count times; answers the types of the capsules, in order.
    std::vector<unsigned int> Break(int count, std::initializer_list<const char*> forced,
                                    std::initializer_list<const char*> disallowed = {})
    {
        std::vector<unsigned int> types;
        CTestHitter ball;
        for (int i = 0; i < count; ++i) {
            CLayeredSprite* sprite = PowerUpBrick(forced, disallowed);
            const unsigned int before = Capsules().GetCount();
            EXPECT_TRUE(BrickOf(sprite)->WasHit(&ball, CFPoint(0.0f, 1.0f)));
            EXPECT_EQ(Capsules().GetCount(), before + 1);
            if (Capsules().GetCount() > before)
                types.push_back(CapsuleType(Capsules().GetSprite(before)));
        }
        return types;
    }

    CLayeredSprite* Instant(unsigned int uses, float x = 300.0f, float y = 300.0f)
    {
        CLayeredSprite* sprite = Place("Test/Instant", x, y);
        auto* brick = KindOf<CBrickInstantPowerUp>(sprite);
        brick->m_MaximumUses = uses;
        brick->m_PowerUp = m_InstantType;
        return sprite;
    }
    // A ball of the players' list, a 10 x 10 box at the point.
    CFakeBall* Ball(float x, float y)
    {
        auto* sprite = new CLayeredSprite;
        auto* ball = new CFakeBall(0);
        ball->Initialize(sprite, nullptr, false);
        ball->m_pPolygon = &m_BallBox;
        sprite->SetPosition(CFPoint(x, y));
        m_pPlayfield->GetSimulationData()->m_BallListA.AddToEnd(sprite);
        return ball;
    }
    static bool Hit(CSprite* brick, CHitterOfBricks* hitter)
    {
        return BrickOf(brick)->WasHit(hitter, CFPoint(0.0f, 1.0f));
    }

    unsigned int m_InstantType = 0;
    CPolygon2D m_BallBox = MakeBox(5.0f, 5.0f);
};

TEST_F(BrickPowerUps, ADestroyedBrickDropsOneOfItsForcedTypesOrDrawsFromTheLevelLessTheDisallowed)
{
    // Two forced types: every capsule is one of them, and both come up.
    const unsigned int expand = TypeIndex("Expand");
    const unsigned int slow = TypeIndex("Slow");
    std::vector<unsigned int> types = Break(40, {"Expand", "Slow"});
    EXPECT_EQ(std::set<unsigned int>(types.begin(), types.end()), (std::set<unsigned int>{expand, slow}));

    // None forced: the level's weights decide, and a disallowed type never comes.
    CFakePlayfieldServices services;
    CBrickLayout* level = services.AddRound("Weights");
    level->m_PowerUpWeights.Set(nullptr, 0);
    for (unsigned int i = 0; i < CPowerUpTypeArray::Instance()->GetNumItems(); ++i)
        level->m_PowerUpWeights.Add(i == expand || i == slow ? 5u : 0u);
    types = Break(40, {});
    EXPECT_EQ(std::set<unsigned int>(types.begin(), types.end()), (std::set<unsigned int>{expand, slow}));
    types = Break(40, {}, {"Expand"});
    EXPECT_EQ(std::set<unsigned int>(types.begin(), types.end()), (std::set<unsigned int>{slow}));

    // The same seed gives the same capsules.
    NetRand.Seed(99);
    const std::vector<unsigned int> first = Break(10, {"Expand", "Slow"});
    NetRand.Seed(99);
    EXPECT_EQ(Break(10, {"Expand", "Slow"}), first);
}

TEST_F(BrickPowerUps, AnInfectedBrickDropsItsCapsule20StepsLaterAndNothingMoreWhenDestroyed)
{
    CLayeredSprite* sprite = PowerUpBrick({"Extra Ball"});
    CBrickBase::CInfectParams infect;
    BrickOf(sprite)->AboutToInfect(&infect);
    EXPECT_FALSE(infect.m_Refused);
    for (int step = 1; step < 20; ++step) {
        Bricks().Update();
        ASSERT_EQ(Capsules().GetCount(), 0u) << "step " << step;
    }
    Bricks().Update();
    ASSERT_EQ(Capsules().GetCount(), 1u);
    EXPECT_EQ(CapsuleType(Capsules().GetSprite(0)), TypeIndex("Extra Ball"));
    // A later infection and the destruction drop nothing more.
    BrickOf(sprite)->AboutToInfect(&infect);
    CBrickBase::CDestroyParams destroy;
    EXPECT_TRUE(BrickOf(sprite)->Destroy(&destroy));
    for (int step = 0; step < 30; ++step)
        Bricks().Update();
    EXPECT_EQ(Capsules().GetCount(), 1u);
}

TEST_F(BrickPowerUps, LevelFilesKeepTheListsAndOldLevelsForceTheirWhichPowerUp)
{
    // The legacy key (any case) adds its type; an unknown or empty type adds nothing.
    std::unique_ptr<CObject> old = Load(
        "CBrickPowerup\r\n{\r\n\tStyle Sheet=Test/Power-Up\r\n\twhich power-UP=Extra Ball\r\n"
        "\tWhich Power-up=No Such Type\r\n\tWhich Power-up=!None\r\n}\r\n");
    auto* brick = TemplateSafeCast<CBrickPowerup>(old.get());
    ASSERT_NE(brick, nullptr);
    ASSERT_EQ(brick->m_NumPowerUpWhiteList, 1u);
    EXPECT_EQ(brick->m_PowerUpWhiteList[0], TypeIndex("Extra Ball"));

    // The lists are written under their own keys and read back; defaults are left out.
    brick->m_DisallowLevelBreakers = true;
    const std::string text = WriteTextToMemory(*brick);
    EXPECT_NE(text.find("Forced Power-Up=Extra Ball"), std::string::npos) << text;
    EXPECT_NE(text.find("Disallowed Level Breakers=1"), std::string::npos) << text;
    EXPECT_EQ(text.find("Disallowed Power-Ups"), std::string::npos) << text;
    std::unique_ptr<CObject> again = Load(text);
    auto* read = TemplateSafeCast<CBrickPowerup>(again.get());
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->m_NumPowerUpWhiteList, 1u);
    EXPECT_EQ(read->m_PowerUpWhiteList[0], TypeIndex("Extra Ball"));
    EXPECT_TRUE(read->m_DisallowLevelBreakers);

    std::unique_ptr<CObject> instant = Load(
        "CBrickInstantPowerUp\r\n{\r\n\tStyle Sheet=Test/Instant\r\n\tMaximum Uses=Unlimited\r\n"
        "\tPower-Up=Slow\r\n}\r\n");
    auto* gate = TemplateSafeCast<CBrickInstantPowerUp>(instant.get());
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->m_MaximumUses, 0u);
    EXPECT_EQ(gate->m_PowerUp, TypeIndex("Slow"));
    // The editor offers only types a single ball can receive.
    CFilterPowerUpList filter;
    EXPECT_TRUE(filter.ShouldItemBeIncluded(CPowerUpTypeArray::Instance(), TypeIndex("Slow")));
    EXPECT_FALSE(filter.ShouldItemBeIncluded(CPowerUpTypeArray::Instance(), TypeIndex("Expand")));
    EXPECT_FALSE(filter.ShouldItemBeIncluded(CPowerUpTypeArray::Instance(), 0));
    EXPECT_FALSE(filter.ShouldItemBeIncluded(CPowerUpTypeArray::Instance(), 10000));
}

TEST_F(BrickPowerUps, TheEditorShowsAForcedTypesIconAndCrossesOutARestrictedDraw)
{
    CCallLogFrame frame(640, 480);
    CBrickBaseEditorDrawParams params;
    params.m_pFrame = &frame;
    params.m_pSprite = PowerUpBrick({}, {});
    BrickOf(params.m_pSprite)->EditorDraw(&params);
    EXPECT_TRUE(frame.CallsOf("Line").empty());
    EXPECT_TRUE(frame.CallsOf("Blit").empty());

    params.m_pSprite = PowerUpBrick({"Expand"}, {"Slow"});
    BrickOf(params.m_pSprite)->EditorDraw(&params);
    EXPECT_EQ(frame.CallsOf("Blit").size(), 1u);
    const std::vector<CDrawCall> lines = frame.CallsOf("Line");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].m_Rect, CRect(280, 190, 320, 210));
    EXPECT_EQ(lines[1].m_Rect, CRect(280, 210, 320, 190));
    EXPECT_EQ(lines[0].m_Color, CColor(0, 0, 0, 255));
}

TEST_F(BrickPowerUps, AnInstantBrickGivesEachEnteringBallItsPowerUpUntilItsUsesAreSpent)
{
    // Two uses: two balls, the second use destroys it.
    CLayeredSprite* gate = Instant(2);
    CFakeBall* a = Ball(300.0f, 300.0f);
    CFakeBall* b = Ball(305.0f, 300.0f);
    EXPECT_TRUE(Hit(gate, a));
    EXPECT_FALSE(gate->IsMarkedForDeletion());
    EXPECT_TRUE(Hit(gate, b));
    EXPECT_TRUE(gate->IsMarkedForDeletion());
    EXPECT_EQ(CInstantRecordingPowerUp::s_Balls, (std::vector<CBallAI*>{a, b}));
    EXPECT_EQ(Plays("Test/Gone"), 1);
    EXPECT_EQ(Explosions().size(), 3u);  // two uses and the break

    // The same ball twice, leaving in between; a resting ball receives it once.
    CInstantRecordingPowerUp::s_Balls.clear();
    gate = Instant(2, 100.0f, 100.0f);
    CFakeBall* c = Ball(100.0f, 100.0f);
    for (int step = 0; step < 10; ++step) {
        EXPECT_TRUE(Hit(gate, c));
        Bricks().Update();
    }
    EXPECT_EQ(CInstantRecordingPowerUp::s_Balls.size(), 1u);
    EXPECT_FALSE(gate->IsMarkedForDeletion());
    c->GetOwnerSprite()->SetPosition(CFPoint(100.0f, 160.0f));
    Bricks().Update();
    c->GetOwnerSprite()->SetPosition(CFPoint(100.0f, 100.0f));
    EXPECT_TRUE(Hit(gate, c));
    EXPECT_EQ(CInstantRecordingPowerUp::s_Balls.size(), 2u);
    EXPECT_TRUE(gate->IsMarkedForDeletion());

    // Unlimited: never destroyed by uses.
    CInstantRecordingPowerUp::s_Balls.clear();
    gate = Instant(0, 500.0f, 100.0f);
    for (int i = 0; i < 12; ++i)
        Hit(gate, Ball(500.0f, 100.0f));
    EXPECT_EQ(CInstantRecordingPowerUp::s_Balls.size(), 12u);
    EXPECT_FALSE(gate->IsMarkedForDeletion());
    EXPECT_EQ(KindOf<CBrickInstantPowerUp>(gate)->m_MaximumUses, 0u);
}

TEST_F(BrickPowerUps, AnInstantBrickIgnoresShotsAndClonesRefusesOtherDestructionAndCrushesPushedBricks)
{
    CLayeredSprite* gate = Instant(1);
    // A shot (no ball) rings the indestructible sound and does nothing.
    CTestHitter shot;
    EXPECT_FALSE(Hit(gate, &shot));
    EXPECT_EQ(Plays("Test/Clang"), 1);
    // A freshly split ball passes without a use.
    CFakeBall* clone = Ball(300.0f, 300.0f);
    clone->m_RecentCloneSteps = 3;
    EXPECT_TRUE(Hit(gate, clone));
    EXPECT_TRUE(CInstantRecordingPowerUp::s_Balls.empty());
    // Acid and other destruction are refused; the brick is not needed to win and lets balls pass.
    CBrickBase::CInfectParams infect;
    BrickOf(gate)->AboutToInfect(&infect);
    EXPECT_TRUE(infect.m_Refused);
    CBrickBase::CDestroyParams destroy;
    EXPECT_FALSE(BrickOf(gate)->Destroy(&destroy));
    EXPECT_FALSE(gate->IsMarkedForDeletion());
    EXPECT_FALSE(BrickOf(gate)->NeedToDestroyToWin());
    EXPECT_TRUE(BrickOf(gate)->HitterShouldPass(&shot));
    EXPECT_FALSE(BrickOf(gate)->CanBeDestroyedByShootingFrom(CFPoint()));
    // Without a power-up set a ball only rings.
    KindOf<CBrickInstantPowerUp>(gate)->m_PowerUp = 0;
    EXPECT_FALSE(Hit(gate, Ball(300.0f, 300.0f)));
    EXPECT_EQ(Plays("Test/Clang"), 2);

    // A brick forced into it is destroyed; an unforced touch does nothing.
    CLayeredSprite* mover = Place("Normal/Red", 259.0f, 300.0f);
    BrickOf(mover)->ApplyMovement(CFPoint(2.0f, 0.0f), false, true, nullptr, false);
    EXPECT_FALSE(mover->IsMarkedForDeletion());
    BrickOf(mover)->ApplyMovement(CFPoint(2.0f, 0.0f), true, true, nullptr, false);
    EXPECT_TRUE(mover->IsMarkedForDeletion());
    EXPECT_FALSE(gate->IsMarkedForDeletion());
}

TEST_F(BrickPowerUps, ANewInstantBrickGivesFireBallWhileALevelFileKeepsWhatItNames)
{
    // A gate placed anew gives "Fire Ball": the ball entering it burns.
    CBrickInstantPowerUp fresh;
    fresh.ResetToDefault();
    EXPECT_EQ(fresh.m_PowerUp, TypeIndex("Fire Ball"));
    CLayeredSprite* gate = Place("Test/Instant", 300.0f, 300.0f);
    EXPECT_EQ(KindOf<CBrickInstantPowerUp>(gate)->m_PowerUp, TypeIndex("Fire Ball"));
    CFakeBall* ball = Ball(300.0f, 300.0f);
    EXPECT_TRUE(Hit(gate, ball));
    EXPECT_NE(ball->HasPlugIn(CBallPlugInFireBall::SGetClassInfo()), nullptr);

    // Files: the type named, "!None", and a file naming none (written before the default
    // changed) each read as they say; the default is written out and read back.
    const struct {
        const char* line;
        unsigned int type;
    } files[] = {
        {"\tPower-Up=Slow\r\n", TypeIndex("Slow")},
        {"\tPower-Up=!None\r\n", 0},
        {"", 0},
        {"\tPower-Up=Fire Ball\r\n", TypeIndex("Fire Ball")},
    };
    for (const auto& file : files) {
        std::unique_ptr<CObject> read =
            Load(std::string("CBrickInstantPowerUp\r\n{\r\n\tStyle Sheet=Test/Instant\r\n") + file.line + "}\r\n");
        auto* brick = TemplateSafeCast<CBrickInstantPowerUp>(read.get());
        ASSERT_NE(brick, nullptr) << file.line;
        EXPECT_EQ(brick->m_PowerUp, file.type) << file.line;
        std::unique_ptr<CObject> again = Load(WriteTextToMemory(*brick));
        EXPECT_EQ(TemplateSafeCast<CBrickInstantPowerUp>(again.get())->m_PowerUp, file.type) << file.line;
    }
    std::unique_ptr<CObject> written = Load(WriteTextToMemory(fresh));
    EXPECT_EQ(TemplateSafeCast<CBrickInstantPowerUp>(written.get())->m_PowerUp, TypeIndex("Fire Ball"));
}
