// Power-up spawning: the weighted draw with its exclusions and the extra-ball limit, the
// capsule's place, and replays of the gameplay generator.
#include "PlayfieldTestSupport.h"

#include "image/SequenceList.h"

namespace {

// The "Extra Ball" type has a class of its own, so that a falling one can be recognised.
class CTestExtraBall : public CPowerUpBase {
    DECLARE_PERSISTENT_CLASS(CTestExtraBall, CPowerUpBase)
    CTestExtraBall() { InitProperties(); }
    ~CTestExtraBall() override { FreeProperties(); }
};

}  // namespace

IMPLEMENT_PERSISTENT_CLASS(CTestExtraBall, 1.0f)
void CTestExtraBall::AddProperties() {}

namespace {

// Registers five power-up types and starts a game, so each test can call Spawn on one fixed source
// sprite and judge the result by the capsule's type index, its position, or how far NetRand has
// advanced.
class PlayfieldSpawnTest : public PlayfieldTest {
protected:
    // The values follow the order of the AddType calls in SetUp, and the weights passed to
    // SetWeights use the same positions. Moving one means moving all three.
    enum { kNone = 0, kMultiBall = 1, kExtraBall = 2, kBreaker = 3, kSlow = 4 };

    void SetUp() override
    {
        PlayfieldTest::SetUp();
        AddType("!None", new CPowerUpBase);
        AddType("Multi Ball", new CPowerUpBase);
        AddType("Extra Ball", new CTestExtraBall);
        auto* breaker = new CPowerUpBase;
        breaker->m_IsALevelBreaker = true;
        AddType("Level Breaker", breaker);
        AddType("Slow", new CPowerUpBase);
        StartLaidGame();
        m_pLevel = m_Playfield.GetBrickLayout();
        m_Source = AddSprite(m_Playfield.m_EffectSpriteLists[0], nullptr, CFPoint(300.0f, 200.0f));
    }
    void TearDown() override
    {
        m_Playfield.DestryAllSprites();
        PlayfieldTest::TearDown();
    }
    static void AddType(const char* name, CPowerUpBase* type)
    {
        CPowerUpTypeArray::Instance()->AddObjectToList(type, CJString(name));
    }
    void SetWeights(std::initializer_list<unsigned int> weights)
    {
        // Emptied first, because Add appends: a second call in one test would otherwise extend the
        // old table.
        m_pLevel->m_PowerUpWeights.Set(nullptr, 0);
        for (unsigned int weight : weights)
            m_pLevel->m_PowerUpWeights.Add(weight);
    }
    // The type index of a spawned capsule.
    static unsigned int TypeOf(CLayeredSprite* capsule)
    {
        // A missing capsule or a foreign AI gives 0xFFFFFFFF, which equals no enum value, so the
        // comparison fails instead of dereferencing null.
        auto* ai = capsule ? dynamic_cast<CPowerUpBase*>(capsule->GetAI()) : nullptr;
        return ai ? ai->m_TypeIndex : 0xFFFFFFFFu;
    }
    // Index 0 asks for the weighted draw, while any other index names the type directly.
    CLayeredSprite* Spawn(unsigned int index = 0, bool noBreakers = false,
                          std::initializer_list<unsigned int> excluded = {})
    {
        CArrayPOD<unsigned int> list;
        for (unsigned int type : excluded)
            list.Add(type);
        return m_Playfield.SpawnPowerUp(m_Source, index, noBreakers, list);
    }

    CBrickLayout* m_pLevel = nullptr;
    CLayeredSprite* m_Source = nullptr;
};

}  // namespace

TEST_F(PlayfieldSpawnTest, ANamedTypeIsClonedIntoACapsuleAtTheSource)
{
    CLayeredSprite* capsule = Spawn(kSlow);
    ASSERT_NE(capsule, nullptr);
    EXPECT_EQ(Data()->m_PowerUps.GetCount(), 1u);
    EXPECT_EQ(Data()->m_PowerUps.GetSprite(0), capsule);
    EXPECT_EQ(TypeOf(capsule), unsigned(kSlow));
    // The capsule carries its own copy, not the object registered in the type array.
    EXPECT_NE(capsule->GetAI(), CPowerUpTypeArray::Instance()->GetObject(kSlow));
    EXPECT_EQ(capsule->m_Position, CFPoint(300.0f, 200.0f));
    // Slow is a plain CPowerUpBase, so the extra ball's class is not found until one is spawned
    // below.
    EXPECT_TRUE(m_Playfield.PowerupIsInMidAir(CPowerUpBase::SGetClassInfo()));
    EXPECT_FALSE(m_Playfield.PowerupIsInMidAir(CTestExtraBall::SGetClassInfo()));
    EXPECT_TRUE(m_Playfield.PowerupIsInMidAir(Spawn(kExtraBall)->GetAI()->GetClassInfo()));
}

TEST_F(PlayfieldSpawnTest, ACapsuleKeepsAQuarterOfItsArtInsideThePlayfieldsSides)
{
    const unsigned int art =
        DefaultSequenceList.AddObjectToList(MakeSequence(1, 40, 20).release(), CJString("Spawn Test Capsule"));
    CPowerUpTypeArray::Instance()->GetObject(kSlow)->m_PrimarySequence = art;
    // Positions outside 21 to 616 are pulled to the nearer bound, so 0 becomes 21 and 700 becomes
    // 616. The bounds themselves and the height of 50 stay as they are.
    const struct {
        float x;
        float expected;
    } rows[] = {{0.0f, 21.0f}, {21.0f, 21.0f}, {300.0f, 300.0f}, {616.0f, 616.0f}, {700.0f, 616.0f}};
    for (const auto& row : rows) {
        m_Source->SetPosition(row.x, 50.0f);
        CLayeredSprite* capsule = Spawn(kSlow);
        ASSERT_NE(capsule, nullptr);
        EXPECT_EQ(capsule->m_Position, CFPoint(row.expected, 50.0f)) << row.x;
    }
    DefaultSequenceList.RemoveAll();
}

TEST_F(PlayfieldSpawnTest, ADrawFollowsTheWeightsAndAReplayedSeedRepeatsTheTypes)
{
    // The total is 10: r from 0 to 4 gives Multi Ball, 5 gives Level Breaker and 6 to 9 gives
    // Slow. Extra Ball has weight 0 and cannot come up.
    SetWeights({0, 5, 0, 1, 4});
    std::vector<unsigned int> first, second;
    for (std::vector<unsigned int>* run : {&first, &second}) {
        NetRand.Seed(77);
        for (int i = 0; i < 40; ++i)
            run->push_back(TypeOf(Spawn()));
    }
    EXPECT_EQ(first, second);
    // The same draws by hand: r below the total, then the first type whose running sum passes r.
    CRand replay(77);
    // One replayed number per capsule is enough because nothing is excluded in these spawns, so no
    // draw is repeated.
    for (unsigned int i = 0; i < first.size(); ++i) {
        const uint32_t r = replay.Rand(10u);
        EXPECT_EQ(first[i], r < 5 ? unsigned(kMultiBall) : r < 6 ? unsigned(kBreaker) : unsigned(kSlow)) << i;
    }
    // No level breakers when asked: they are drawn again.
    for (int i = 0; i < 40; ++i)
        EXPECT_NE(TypeOf(Spawn(0, true)), unsigned(kBreaker));
}

TEST_F(PlayfieldSpawnTest, OnlyExcludedTypesStillSpawnAfterTwentyDrawsOfTheLastTypeDrawn)
{
    // With a total of 6, r below 3 is Multi Ball and the rest is Slow. Both are excluded below, so
    // every draw is refused and the twentieth decides.
    SetWeights({0, 3, 0, 0, 3});
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        NetRand.Seed(seed);
        CRand replay(seed);
        uint32_t last = 0;
        for (int draw = 0; draw < 20; ++draw)
            last = replay.Rand(6u);
        EXPECT_EQ(TypeOf(Spawn(0, false, {kMultiBall, kSlow})), last < 3 ? unsigned(kMultiBall) : unsigned(kSlow));
        // Equal counts show that the spawn used exactly twenty numbers.
        EXPECT_EQ(NetRand.GetNumDrawn(), replay.GetNumDrawn());
    }
}

TEST_F(PlayfieldSpawnTest, TheExtraBallIsDrawnAgainWithThreeLivesOrOneFallingWhenTheLevelLimitsIt)
{
    // Extra Ball is the only type with a weight, so the type drawn cannot reveal a redraw; the
    // number of draws does.
    SetWeights({0, 0, 1});
    m_pLevel->m_AdditionalChanceOfGettingConditionalExtraLife = 1;
    // Three lives: redrawn every time up to the limit, then taken all the same.
    m_Playfield.m_NumLivesLeft = 3;
    NetRand.Seed(5);
    EXPECT_EQ(TypeOf(Spawn()), unsigned(kExtraBall));
    // A freshly seeded generator supplies the starting count, so the difference is the spawn's
    // draws alone.
    EXPECT_EQ(NetRand.GetNumDrawn(), CRand(5).GetNumDrawn() + 20);
    // Clears the falling extra ball, which would otherwise trigger the limit in the next case.
    Data()->m_PowerUps.Destroy();
    // Two lives: taken at the first draw, unless one is falling already.
    m_Playfield.m_NumLivesLeft = 2;
    NetRand.Seed(5);
    EXPECT_EQ(TypeOf(Spawn()), unsigned(kExtraBall));
    EXPECT_EQ(NetRand.GetNumDrawn(), CRand(5).GetNumDrawn() + 1);
    NetRand.Seed(5);
    // The capsule from the previous spawn is still falling, so two lives no longer avoid the
    // redraws.
    Spawn();
    EXPECT_EQ(NetRand.GetNumDrawn(), CRand(5).GetNumDrawn() + 20);
    // A level without the limit takes it at once.
    m_pLevel->m_AdditionalChanceOfGettingConditionalExtraLife = 0;
    m_Playfield.m_NumLivesLeft = 3;
    NetRand.Seed(5);
    Spawn();
    // One draw suffices here even with three lives and extra balls still in the air.
    EXPECT_EQ(NetRand.GetNumDrawn(), CRand(5).GetNumDrawn() + 1);
}

TEST_F(PlayfieldSpawnTest, ALevelWithoutWeightsOrAnUnknownTypeSpawnsNothing)
{
    SetWeights({0, 0, 0, 0, 0});
    NetRand.Seed(9);
    EXPECT_EQ(Spawn(), nullptr);
    // With a weight total of zero the spawn gives up before drawing, so the generator does not
    // move.
    EXPECT_EQ(NetRand.GetNumDrawn(), CRand(9).GetNumDrawn());
    // Only indices 0 to 4 are registered.
    EXPECT_EQ(Spawn(99), nullptr);
    EXPECT_EQ(Data()->m_PowerUps.GetCount(), 0u);
}
