// The playfield's effects: effect sprites and their behaviour, spark bursts (the weight dealing,
// the thinning above 1000 living effects, the shapes, cones and speeds, the replayed NetRand
// seed), the spark sound at a ball's contact point and the nuclear beam's flash.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "CountingAudio.h"
#include "FrontEndRecords.h"
#include "TempDataFolder.h"
#include "game/core/EffectSpriteAI.h"
#include "game/core/LayeredSprite.h"
#include "game/core/ParticleGenerators.h"
#include "game/core/Playfield.h"
#include "game/core/PowerUps.h"
#include "image/Frame.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "object/ObjectArrayProperty.h"
#include "runtime/Rand.h"
#include "sound/Audio.h"

namespace {

// A sequence of count 8 x 8 frames at the frame rate, added to the sequence list.
unsigned int AddSequence(const char* name, unsigned int count = 4, float fps = 15.0f)
{
    auto* sequence = new CSequence;
    sequence->ResetToDefault();
    sequence->m_FramesPerSecond = fps;
    for (unsigned int i = 0; i < count; ++i) {
        auto* frame = new CFrame;
        frame->Initialize(8, 8, 32);
        frame->Fill(CColor(255, 200, 100, 255));
        sequence->AddFrame(frame, false, true);
    }
    sequence->RecalculateBounds();
    return DefaultSequenceList.AddObjectToList(sequence, CJString(name));
}

// A generator of the count, speed and cone with (sequence, weight) types.
std::unique_ptr<CParticleGeneratorInfo> MakeGenerator(unsigned int particles, float velocity, float cone,
                                                      const std::vector<std::pair<unsigned int, unsigned int>>& types)
{
    auto generator = std::make_unique<CParticleGeneratorInfo>();
    generator->ResetToDefault();
    generator->m_Particles = particles;
    generator->m_Velocity = velocity;
    generator->m_ConeAngle = cone;
    // The array's elements are made by the descriptor, as reading a file makes them.
    static_cast<const CObjectArrayProperty*>(CParticleGeneratorInfo::SGetClassInfo()->FindProperty("Particle Types"))
        ->SetCount(AsInstanceData(generator.get()), unsigned(types.size()));
    // The elements exist only once the count is set, so types and weights are filled in
    // afterwards. With an empty type list the loop does nothing.
    for (size_t i = 0; i < types.size(); ++i) {
        generator->m_pParticleTypes[i].m_ParticleType = types[i].first;
        generator->m_pParticleTypes[i].m_Weight = types[i].second;
    }
    return generator;
}

// Effect behaviours that only raise the count of living ones.
struct CLivingEffects {
    // The behaviours belong to no sprite. Constructing them raises CEffectSpriteAI::s_SpriteCount
    // and destroying this object lowers it again, so the living count changes while the effect
    // lists stay as they are.
    explicit CLivingEffects(unsigned int count)
    {
        for (unsigned int i = 0; i < count; ++i)
            m_Effects.push_back(std::make_unique<CEffectSpriteAI>(1.0f, 0.0f));
    }
    std::vector<std::unique_ptr<CEffectSpriteAI>> m_Effects;
};

class PlayfieldEffects : public CTempDataFolderTest {
protected:
    void SetUp() override
    {
        CTempDataFolderTest::SetUp();
        AddDefaultFrontEndRecords();  // the playfield's update reads the ranks and the HUD layout
        DefaultSequenceList.RemoveAll();
        // "!None" takes index 0, which the weight test uses as a type that spawns nothing. The
        // sequences that follow get indices from 1.
        AddSequence("!None", 1);
        m_Spark = AddSequence("Spark", 4, 15.0f);
        m_Flame = AddSequence("Flame", 6, 30.0f);
        // The names of this sequence and the next matter: their sparks get an upward acceleration,
        // which the bubble part of the shapes test checks.
        m_Bubble = AddSequence("UnderwaterBlueParticle");
        m_Small = AddSequence("UnderwaterBlueSmall");
        m_Playfield = std::make_unique<CPlayfield>();
        ASSERT_EQ(CPlayfield::Instance(), m_Playfield.get());
        // A count left over from elsewhere would shift the thinning, which begins above 1000
        // living effects, so the tests have to start from 0.
        ASSERT_EQ(CEffectSpriteAI::s_SpriteCount, 0u);
        NetRand.Seed(1234);
    }
    void TearDown() override
    {
        // The playfield goes first, because the layers of its effect sprites point at sequences of
        // the list that is emptied next.
        m_Playfield.reset();
        DefaultSequenceList.RemoveAll();
        CTempDataFolderTest::TearDown();
    }

    CSpriteList& Effects() { return m_Playfield->m_EffectSpriteLists[CPlayfield::kEffectList3]; }
    CLayeredSprite* Effect(unsigned int i) { return static_cast<CLayeredSprite*>(Effects().GetSprite(i)); }
    // Sprites of the foreground list by their sequence's item index.
    std::map<unsigned int, unsigned int> CountBySequence()
    {
        std::map<unsigned int, unsigned int> counts;
        // Only sequences that are found get an entry. A type that received no particles is missing
        // from the map, not there with 0, and the expected maps have to be written the same way.
        for (unsigned int i = 0; i < Effects().GetCount(); ++i)
            ++counts[DefaultSequenceList.GetObjectIndexForPObject(Effect(i)->GetLayer(0)->GetSequence())];
        return counts;
    }
    void Burst(CParticleGeneratorInfo* generator, CPlayfield::CSpawnSparksShape shape = CPlayfield::eSparksRectangle,
               float a = 10.0f, float b = 5.0f, float direction = 0.0f)
    {
        const CFPoint centre(300.0f, 200.0f);
        m_Playfield->SpawnSparks2(&centre, shape, a, b, direction, generator, nullptr, nullptr, nullptr, 1.0f, 1.0f);
    }

    std::unique_ptr<CPlayfield> m_Playfield;
    unsigned int m_Spark = 0;
    unsigned int m_Flame = 0;
    unsigned int m_Bubble = 0;
    unsigned int m_Small = 0;
};

}  // namespace

TEST_F(PlayfieldEffects, AnEffectSpriteTakesEverythingItIsGivenAndPlaysItsSequenceOnce)
{
    CSequence* flame = DefaultSequenceList.GetObject(m_Flame);
    const CFPoint at(40.0f, 50.0f);
    const CFPoint velocity(1.0f, -2.0f);
    const CFPoint acceleration(0.0f, 0.5f);
    CColor tint(10, 20, 30, 255);
    CLayeredSprite* sprite = m_Playfield->SpawnAnimatedEffectSprite(
        false, flame, &at, nullptr, &velocity, &acceleration, 2.0f, &tint, 0.25f, 0.5f, 2.0f, 3.0f);
    ASSERT_NE(sprite, nullptr);
    ASSERT_EQ(Effects().GetCount(), 1u) << "the foreground list when none is given";
    EXPECT_EQ(sprite->m_Position, at);
    EXPECT_EQ(sprite->m_Velocity, velocity);
    EXPECT_EQ(sprite->m_Acceleration, acceleration);
    // The drag is not among the arguments; the playfield sets 0.95 itself.
    EXPECT_FLOAT_EQ(sprite->m_Drag, 0.95f);
    ASSERT_EQ(sprite->GetNumLayers(), 1u);
    EXPECT_EQ(sprite->GetLayer(0)->GetSequence(), flame);
    EXPECT_FLOAT_EQ(sprite->m_Rotation, 0.5f);
    EXPECT_FLOAT_EQ(sprite->m_ScaleX, 2.0f);
    EXPECT_FLOAT_EQ(sprite->m_ScaleY, 3.0f);
    EXPECT_EQ(sprite->m_pBlitType, flame->GetBlitType());
    EXPECT_EQ(sprite->m_Color.GetColor32(), tint.GetColor32());
    auto* ai = dynamic_cast<CEffectSpriteAI*>(sprite->GetAI());
    ASSERT_NE(ai, nullptr);
    EXPECT_FLOAT_EQ(ai->m_Speed, 2.0f * 30.0f / 60.0f) << "speed factor times the sequence's frames per step";
    EXPECT_FLOAT_EQ(ai->m_Fade, 0.25f);
    EXPECT_EQ(CEffectSpriteAI::s_SpriteCount, 1u);

    // It plays the sequence once and ends; the living count follows.
    unsigned int steps = 0;
    // The cap of 100 steps turns an effect that does not end into a failed check instead of an
    // endless loop.
    while (Effects().GetCount() && steps < 100) {
        m_Playfield->Update(1.0f / 60.0f);
        ++steps;
    }
    EXPECT_EQ(Effects().GetCount(), 0u);
    EXPECT_LT(steps, 10u) << "six frames at one frame per step";
    EXPECT_EQ(CEffectSpriteAI::s_SpriteCount, 0u);

    // An explosion: at the sprite, played once at the sequence's own speed, in the foreground.
    CLayeredSprite ship;
    ship.SetPosition(120.0f, 560.0f);
    m_Playfield->CreateExplosion(&ship, flame, 0.0f, 1.0f, 1.0f);
    ASSERT_EQ(Effects().GetCount(), 1u);
    EXPECT_EQ(Effect(0)->m_Position, ship.m_Position);
    // The sequence runs at 30 frames a second and the playfield at 60 steps, so a speed factor of
    // 1 makes 30 / 60 = 0.5 frames per step.
    EXPECT_FLOAT_EQ(static_cast<CEffectSpriteAI*>(Effect(0)->GetAI())->m_Speed, 0.5f);
}

TEST_F(PlayfieldEffects, AnEffectSpriteOfSpeedFactorZeroNeverEndsByItself)
{
    CSequence* spark = DefaultSequenceList.GetObject(m_Spark);
    CSpriteList* own = &m_Playfield->m_EffectSpriteLists[CPlayfield::kEffectList1];
    CLayeredSprite* sprite = m_Playfield->SpawnAnimatedEffectSprite(false, spark, nullptr, own, nullptr, nullptr, 0.0f,
                                                                    nullptr, 0.5f, 0.0f, 1.0f, 1.0f);
    ASSERT_NE(sprite, nullptr);
    // A factor of 0 gives the sprite no behaviour at all, so nothing counts its frames, ends it or
    // adds it to the living count, although a fade of 0.5 is passed.
    EXPECT_EQ(sprite->GetAI(), nullptr);
    EXPECT_EQ(CEffectSpriteAI::s_SpriteCount, 0u);
    // A menu round: no round is won, so nothing empties the lists for an end-of-level window.
    m_Playfield->m_MasterRoundIndex = 0;
    for (int i = 0; i < 600; ++i)
        m_Playfield->Update(1.0f / 60.0f);
    EXPECT_EQ(own->GetCount(), 1u) << "in the list it was given, until the list is emptied";
    // Nothing is made of a missing sequence.
    EXPECT_EQ(m_Playfield->SpawnAnimatedEffectSprite(false, nullptr, nullptr, nullptr, nullptr, nullptr, 1.0f, nullptr,
                                                     0.0f, 0.0f, 1.0f, 1.0f),
              nullptr);
}

TEST_F(PlayfieldEffects, ParticlesAreDealtToTheTypesByWeightNotAtRandom)
{
    const unsigned int a = m_Spark;
    const unsigned int b = m_Flame;
    const unsigned int c = m_Bubble;
    // A type gets the particles times its weight over the sum of weights: 8 particles with weights
    // 30 and 10 give 8 * 30 / 40 = 6 and 8 * 10 / 40 = 2. The share of item 0 is lost, not dealt
    // again, so 4 particles with equal weights leave 2.
    const struct {
        std::vector<std::pair<unsigned int, unsigned int>> types;
        unsigned int particles;
        std::map<unsigned int, unsigned int> expected;
    } cases[] = {
        {{}, 4, {}},  // no types, no particles
        {{{a, 1}, {b, 1}, {c, 2}}, 4, {{a, 1}, {b, 1}, {c, 2}}},
        {{{a, 30}, {b, 10}}, 8, {{a, 6}, {b, 2}}},
        {{{0, 1}, {a, 1}}, 4, {{a, 2}}},  // item 0 takes its share and spawns nothing
        {{{a, 0}, {b, 3}}, 3, {{b, 3}}},  // weight 0 gets none
        {{{a, 0}, {b, 0}}, 5, {}},        // weights summing to 0 make nothing
        {{{a, 1}, {b, 1}, {c, 1}}, 3, {{a, 1}, {b, 1}, {c, 1}}},
    };
    for (const auto& test : cases) {
        auto generator = MakeGenerator(test.particles, 30.0f, 6.2831855f, test.types);
        for (uint32_t seed : {1u, 77u, 999u}) {
            // Emptying the list also lowers the living count, so earlier bursts neither add to the
            // counts nor thin out this one.
            Effects().Destroy();
            NetRand.Seed(seed);
            Burst(generator.get());
            EXPECT_EQ(CountBySequence(), test.expected) << "particles " << test.particles << ", seed " << seed;
        }
    }
}

TEST_F(PlayfieldEffects, BurstsThinOutAboveAThousandLivingEffects)
{
    // Above 1000 the number is scaled by (2000 - living) / 1000: at 1500 half of 10 is 5, at 1900
    // a tenth is 1. From 2000 on the result is 0 and does not go negative.
    const struct {
        unsigned int living;
        unsigned int particles;
        unsigned int made;
    } cases[] = {
        {1000, 4, 4}, {1500, 4, 2}, {1500, 10, 5}, {1900, 10, 1}, {2000, 10, 0}, {2500, 10, 0},
    };
    for (const auto& test : cases) {
        Effects().Destroy();
        // The extra effects last for one turn of the loop and are made after the list is emptied,
        // so each case starts from its own number alone.
        CLivingEffects living(test.living);
        auto generator = MakeGenerator(test.particles, 30.0f, 6.2831855f, {{m_Spark, 1}});
        Burst(generator.get());
        EXPECT_EQ(Effects().GetCount(), test.made) << test.living << " living, " << test.particles << " particles";
    }
}

TEST_F(PlayfieldEffects, ShapesConesAndSpeedsPlaceAndAimTheSparks)
{
    const float kTwoPi = 6.2831855f;
    const CFPoint centre(300.0f, 200.0f);

    // Velocity 0: sparks that do not move.
    auto still = MakeGenerator(6, 0.0f, 1.0f, {{m_Spark, 1}});
    Burst(still.get());
    for (unsigned int i = 0; i < Effects().GetCount(); ++i)
        EXPECT_EQ(Effect(i)->m_Velocity, CFPoint(0.0f, 0.0f));

    // A full circle from a point (a shape that is neither rectangle nor disc): all at rest there.
    Effects().Destroy();
    auto round = MakeGenerator(6, 60.0f, kTwoPi, {{m_Spark, 1}});
    Burst(round.get(), CPlayfield::CSpawnSparksShape(2));
    ASSERT_EQ(Effects().GetCount(), 6u);
    for (unsigned int i = 0; i < Effects().GetCount(); ++i) {
        EXPECT_EQ(Effect(i)->m_Position, centre);
        // With a full circle a spark flies away from the centre. One that starts exactly on the
        // centre has no such direction, so it stays at rest in spite of the speed of 60.
        EXPECT_EQ(Effect(i)->m_Velocity, CFPoint(0.0f, 0.0f));
    }

    // A full circle over a rectangle: every spark flies straight away from the centre, at 0.75
    // to 1.25 times the speed, inside the rectangle.
    Effects().Destroy();
    Burst(round.get(), CPlayfield::eSparksRectangle, 10.0f, 5.0f);
    ASSERT_EQ(Effects().GetCount(), 6u);
    for (unsigned int i = 0; i < Effects().GetCount(); ++i) {
        const CFPoint offset(Effect(i)->m_Position.x - centre.x, Effect(i)->m_Position.y - centre.y);
        const CFPoint v = Effect(i)->m_Velocity;
        EXPECT_LE(std::fabs(offset.x), 10.0f);
        EXPECT_LE(std::fabs(offset.y), 5.0f);
        // At 60 steps per second, 60 px per second is 1 px per step. The bounds are 0.75 and 1.25
        // of that, widened a little for rounding.
        const float speed = v.GetLength();
        EXPECT_GE(speed, 0.75f * 1.0f - 1e-5f);
        EXPECT_LE(speed, 1.25f * 1.0f + 1e-5f);
        // The cross product is 0 when offset and velocity lie on one line, but also when they
        // point opposite ways, so the dot product below must be positive too. For offset (6, 3)
        // and velocity (0.8, 0.4) they are 2.4 - 2.4 = 0 and 4.8 + 1.2 = 6.
        EXPECT_NEAR(offset.x * v.y - offset.y * v.x, 0.0f, 1e-3f) << "along the line from the centre";
        EXPECT_GT(offset.x * v.x + offset.y * v.y, 0.0f) << "away from it";
    }

    // A cone of 0: every spark flies along the direction.
    Effects().Destroy();
    auto narrow = MakeGenerator(6, 60.0f, 0.0f, {{m_Spark, 1}});
    // The direction is 1 radian, and with no cone the sparks keep it regardless of where in the
    // disc they start.
    Burst(narrow.get(), CPlayfield::eSparksDisc, 8.0f, 8.0f, 1.0f);
    ASSERT_EQ(Effects().GetCount(), 6u);
    for (unsigned int i = 0; i < Effects().GetCount(); ++i) {
        EXPECT_NEAR(Effect(i)->m_Velocity.GetAngle0To2PI(), 1.0f, 2e-3f);
        const CFPoint offset(Effect(i)->m_Position.x - centre.x, Effect(i)->m_Position.y - centre.y);
        EXPECT_LE(offset.GetLength(), 8.0f + 1e-3f) << "inside the disc";
    }

    // Bubbles rise: the two underwater sequences get their lift, every spark the drag.
    Effects().Destroy();
    // Three particles over three types of weight 1 make one of each, dealt in the order of the
    // types. The checks by index below depend on that order.
    auto bubbles = MakeGenerator(3, 30.0f, kTwoPi, {{m_Bubble, 1}, {m_Small, 1}, {m_Spark, 1}});
    Burst(bubbles.get());
    ASSERT_EQ(Effects().GetCount(), 3u);
    EXPECT_EQ(Effect(0)->m_Acceleration, CFPoint(0.0f, -0.066f));
    EXPECT_EQ(Effect(1)->m_Acceleration, CFPoint(0.0f, -0.04f));
    EXPECT_EQ(Effect(2)->m_Acceleration, CFPoint(0.0f, 0.0f));
    for (unsigned int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(Effect(i)->m_Drag, 0.95f);
}

TEST_F(PlayfieldEffects, AReplayedSeedRepeatsTheSparks)
{
    auto generator = MakeGenerator(12, 90.0f, 2.0f, {{m_Spark, 2}, {m_Flame, 1}});
    auto run = [&](uint32_t seed) {
        Effects().Destroy();
        NetRand.Seed(seed);
        Burst(generator.get(), CPlayfield::eSparksDisc, 12.0f, 0.0f, 0.7f);
        std::vector<float> values;
        for (unsigned int i = 0; i < Effects().GetCount(); ++i) {
            const CLayeredSprite* spark = Effect(i);
            // Five values per spark are kept, the behaviour's speed among them, so a difference in
            // the animation's pace is noticed as well as one in place or flight.
            values.insert(values.end(), {spark->m_Position.x, spark->m_Position.y, spark->m_Velocity.x,
                                         spark->m_Velocity.y, static_cast<CEffectSpriteAI*>(spark->GetAI())->m_Speed});
        }
        return values;
    };
    const std::vector<float> first = run(42);
    // Checking the length first keeps two empty bursts from counting as a repeat.
    ASSERT_EQ(first.size(), 12u * 5u);
    // Exact comparison of floats is right here: the same seed has to give the same draws and so
    // the same arithmetic, bit for bit.
    EXPECT_EQ(run(42), first);
    // Another seed has to differ, otherwise a burst that ignores the generator would pass.
    EXPECT_NE(run(43), first);
}

TEST_F(PlayfieldEffects, TheShortcutsPlaceTheirBursts)
{
    auto generator = MakeGenerator(20, 30.0f, 6.2831855f, {{m_Spark, 1}});
    CLayeredSprite brick;
    brick.SetPosition(100.0f, 80.0f);
    m_Playfield->SpawnBrickSparks(&brick, generator.get(), nullptr, nullptr, 2.0f, 2.0f);
    ASSERT_EQ(Effects().GetCount(), 20u);
    for (unsigned int i = 0; i < Effects().GetCount(); ++i) {
        EXPECT_LE(std::fabs(Effect(i)->m_Position.x - 100.0f), 19.75f);
        EXPECT_LE(std::fabs(Effect(i)->m_Position.y - 80.0f), 11.0f);
        EXPECT_FLOAT_EQ(Effect(i)->m_ScaleX, 2.0f);
        // Scale 2 doubles the speed: 0.5 px per step times 0.75 to 1.25.
        EXPECT_GE(Effect(i)->m_Velocity.GetLength(), 0.75f - 1e-4f);
    }

    // At a ball's contact point: the spark sound once, every spark starting r behind the ball
    // against the direction.
    Write(Data("Resources/!None.Audio.txt"), CCountingAudio::FileText());  // item 0 plays nothing
    Write(Data("Resources/Default Spark.Audio.txt"), CCountingAudio::FileText());
    CAudioArray* audio = CAudioArray::Instance();
    audio->BuildObjectList("Audio", "Resources", 0);
    const unsigned int sound = audio->Find("Default Spark");
    ASSERT_NE(sound, CVirtualArray::NotFound);
    Effects().Destroy();
    CLayeredSprite ball;
    ball.SetPosition(200.0f, 300.0f);
    // With a direction of 0 and a radius of 8, the sparks start 8 px behind the ball: x = 200 - 8
    // = 192, with y unchanged.
    m_Playfield->SpawnBallSparks2(&ball, 8, true, 0.0f, generator.get());
    EXPECT_EQ(static_cast<CCountingAudio*>(audio->GetObject(sound))->m_Plays, 1u);
    ASSERT_EQ(Effects().GetCount(), 20u);
    for (unsigned int i = 0; i < Effects().GetCount(); ++i)
        EXPECT_EQ(Effect(i)->m_Position, CFPoint(192.0f, 300.0f));
    // Around the ball: a disc of the radius, and no sound.
    Effects().Destroy();
    m_Playfield->SpawnBallSparks2(&ball, 8, false, 0.0f, generator.get());
    // The count runs on from the first burst, so a value that is still 1 means that this one
    // played nothing.
    EXPECT_EQ(static_cast<CCountingAudio*>(audio->GetObject(sound))->m_Plays, 1u);
    for (unsigned int i = 0; i < Effects().GetCount(); ++i) {
        const CFPoint offset(Effect(i)->m_Position.x - 200.0f, Effect(i)->m_Position.y - 300.0f);
        EXPECT_LE(offset.GetLength(), 8.0f + 1e-3f);
    }
    // The audio array is shared, so this test's entries are removed before the next test can meet
    // them.
    audio->RemoveAll();
}

TEST_F(PlayfieldEffects, AStyleSheetGivesItsOwnParticleTypesOnceTheBricksSaySo)
{
    CParticleType ownTypes[1];
    ownTypes[0].ResetToDefault();
    ownTypes[0].m_ParticleType = m_Flame;
    static CParticleTypesList s_Own;
    s_Own = CParticleTypesList(ownTypes, 1);
    // The style sheet is only an address here. The hook below casts it back to the list it really
    // points at, so nothing may read it as a real style sheet.
    auto* styleSheet = reinterpret_cast<CBrickStyleSheet*>(&s_Own);
    auto generator = MakeGenerator(3, 30.0f, 6.2831855f, {{m_Spark, 1}});
    CLayeredSprite brick;

    // Until the bricks answer, a style sheet has none of its own.
    m_Playfield->SpawnBrickSparks(&brick, generator.get(), nullptr, styleSheet, 1.0f, 1.0f);
    EXPECT_EQ(CountBySequence(), (std::map<unsigned int, unsigned int>{{m_Spark, 3}}));

    Effects().Destroy();
    CParticleTypesList::SetStyleSheetTypesHook([](CBrickStyleSheet* sheet, CParticleTypesList* types) {
        *types = *reinterpret_cast<CParticleTypesList*>(sheet);
        return true;
    });
    // Both bursts run with the hook in place. Only the one with a sheet changes to flames, and its
    // number of particles, 3, still comes from the generator.
    m_Playfield->SpawnBrickSparks(&brick, generator.get(), nullptr, styleSheet, 1.0f, 1.0f);
    m_Playfield->SpawnBrickSparks(&brick, generator.get(), nullptr, nullptr, 1.0f, 1.0f);
    // The hook is global, so it is cleared as soon as the bursts are done; otherwise later tests
    // would get this lambda for their style sheets.
    CParticleTypesList::SetStyleSheetTypesHook(nullptr);
    EXPECT_EQ(CountBySequence(), (std::map<unsigned int, unsigned int>{{m_Flame, 3}, {m_Spark, 3}}));
}

TEST_F(PlayfieldEffects, TheNuclearBeamFlashFadesFromTheTypesColourAlpha)
{
    // Without the type there is no flash.
    m_Playfield->StartNuclearBeamFlash();
    EXPECT_EQ(m_Playfield->m_NuclearBeamFlashTime, 0.0f);
    EXPECT_EQ(m_Playfield->GetAlphaForNuclearBeamFlash(), 0u);

    CPowerUpTypeArray* types = CPowerUpTypeArray::Instance();
    types->GetNumItems();
    types->RemoveAll();
    auto* beam = new CPowerUpNuclearBeam;
    beam->m_SecondsToFlashBeam = 0.5f;
    types->AddObjectToList(new CPowerUpBase, CJString("!None"));
    // The list holds this very object, so the change of its seconds further down reaches the
    // playfield through the same pointer.
    types->AddObjectToList(beam, CJString("Nuclear Beam"));
    m_Playfield->StartNuclearBeamFlash();
    EXPECT_FLOAT_EQ(m_Playfield->m_NuclearBeamFlashTime, 0.5f);
    // Alpha is 255 times the time over the beam's 0.5 seconds, rounded: 0.25 gives 127.5 and so
    // 128, 0.1 gives 51. Times above the full flash stop at 255 and those below zero at 0.
    const struct {
        float time;
        unsigned int alpha;
    } cases[] = {{0.5f, 255}, {0.25f, 128}, {0.1f, 51}, {0.0f, 0}, {0.9f, 255}, {-0.1f, 0}};
    for (const auto& test : cases) {
        m_Playfield->m_NuclearBeamFlashTime = test.time;
        EXPECT_EQ(m_Playfield->GetAlphaForNuclearBeamFlash(), test.alpha) << test.time;
    }
    // A beam that flashes for no time gives no flash rather than a division by zero.
    beam->m_SecondsToFlashBeam = 0.0f;
    // A time above 0 is needed here, since an expired flash would give 0 anyway and prove nothing.
    m_Playfield->m_NuclearBeamFlashTime = 0.2f;
    EXPECT_EQ(m_Playfield->GetAlphaForNuclearBeamFlash(), 0u);
    types->RemoveAll();
}
