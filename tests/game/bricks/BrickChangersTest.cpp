// The brick changers: a change in place that keeps the brick's place, properties and script, a
// change from inside the brick's own update (freed only after the walk), targets that change
// nothing, spreading waves through same-style neighbours, the reach and its scale, the pending
// mark, the change on destruction, the counted change of the change area, and their text form.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "BrickTestSupport.h"
#include "ObjectBytes.h"
#include "game/bricks/BrickPathPolygon.h"
#include "game/core/Expressions.h"
#include "game/script/BrickPlugInKinds.h"
#include "object/PropertyTypes.h"
#include "runtime/MemFile.h"

namespace {

std::unique_ptr<CObject> Load(const std::string& text)
{
    CMemFileBuf* buffer = new CMemFileBuf();
    buffer->Write(text.data(), uint32_t(text.size()));
    buffer->SeekAbsolute(0);
    CJString error;
    std::unique_ptr<CObject> object(CObject::NewAndLoad(buffer, FILE_READ, nullptr, false, true, true, &error, true));
    EXPECT_NE(object, nullptr) << error.GetCharPtr();
    return object;
}

class BrickChangers : public CBrickWorldTest {
protected:
    void SetUp() override
    {
        CBrickWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        WriteResource("Test/Change.Audio.txt", "CRecordingAudio\n{\n}\n");
        RebuildLists();
        CRecordingAudio::s_Played.clear();
        m_Green = StyleIndex("Normal/Green");
        m_Red = StyleIndex("Normal/Red");
        m_ThreeHit = StyleIndex("Three Hit");
        m_ChangeSound = CAudioArray::Instance()->Find("Test/Change");
    }

    CSpriteList& Bricks() { return m_pPlayfield->GetSimulationData()->m_Bricks; }
    void Step(unsigned int steps = 1)
    {
        for (unsigned int i = 0; i < steps; ++i)
            Bricks().Update();
    }
    // The brick standing at the position (the one that replaced the placed brick, if any).
    CBrickBase* BrickAt(float x, float y)
    {
        for (unsigned int i = 0; i < Bricks().GetCount(); ++i) {
            CSprite* sprite = Bricks().GetSprite(i);
            if (sprite->m_Position.x == x && sprite->m_Position.y == y && !sprite->IsMarkedForDeletion())
                return BrickOf(sprite);
        }
        return nullptr;
    }
    unsigned int StyleAt(float x, float y)
    {
        CBrickBase* brick = BrickAt(x, y);
        return brick ? brick->GetStyleSheetIndex() : 0xFFFFFFFFu;
    }
    CBrickPlugInChangeBrick* ChangeTo(unsigned int style, float delay = 0.0f, bool spread = false)
    {
        return CBrickPlugInChangeBrick::Create(delay, style, false, spread, m_ChangeSound, 0, 0);
    }
    static unsigned int CountPlugIns(CBrickBase* brick, const CClassInfo* type)
    {
        unsigned int count = 0;
        CBrickPlugInSimultaneous* root = brick->GetScriptRoot();
        for (unsigned int i = 0; i < root->GetTotalNumberOfTargets(); ++i)
            count += root->GetTarget(i) && root->GetTarget(i)->IsA(type);
        return count;
    }
    // Steps until the brick at the position has the style; the step number, or 0 within the limit.
    unsigned int StepsUntilStyle(float x, float y, unsigned int style, unsigned int limit)
    {
        for (unsigned int step = 1; step <= limit; ++step) {
            Step();
            if (StyleAt(x, y) == style)
                return step;
        }
        return 0;
    }

    unsigned int m_Green = 0, m_Red = 0, m_ThreeHit = 0, m_ChangeSound = 0;
};

}  // namespace

TEST_F(BrickChangers, AChangeInTheFirstStepKeepsPlacePropertiesAndScriptAndFreesTheOldBrickAfterTheWalk)
{
    Place("Normal/Red", 100.0f, 100.0f);
    CLayeredSprite* sprite = Place("Normal/Green", 140.0f, 100.0f);
    Place("Normal/Blue", 180.0f, 100.0f);
    CBrickBase* old = BrickOf(sprite);
    old->SetScriptingName(CJString("Gate"));
    old->m_Tint = CColor(10, 20, 30, 255);
    sprite->m_Color = old->m_Tint;
    sprite->SetPosition(141.5f, 100.0f);  // moved since it was placed
    CBrickPlugInChangeBrick* change = ChangeTo(m_ThreeHit);
    old->GetScriptRoot()->AddPlugIn(change);
    CScriptReferenceToTarget gate;
    gate.ResetToDefault();
    gate.m_Name = CJString("Gate");
    ASSERT_EQ(m_pPlayfield->FindBrickByScriptingName(gate), old);  // now in the name cache

    // The change falls due in the first step and runs inside the brick's own update: the old
    // sprite and brick are freed only when the walk over the list ends (the sanitiser build
    // would report a use after free otherwise).
    Step();
    ASSERT_EQ(Bricks().GetCount(), 3u);
    CSprite* replaced = Bricks().GetSprite(1);
    EXPECT_NE(replaced, sprite);
    auto* changed = KindOf<CBrickNHitSide>(replaced);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->GetStyleSheetIndex(), m_ThreeHit);
    EXPECT_EQ(replaced->m_Position.x, 141.5f);
    EXPECT_STREQ(changed->GetScriptingName().GetCharPtr(), "Gate");
    EXPECT_EQ(changed->m_Tint, CColor(10, 20, 30, 255));
    EXPECT_EQ(Plays("Test/Change"), 1);
    // Scripts that name the brick find the new one, never the freed one.
    EXPECT_EQ(m_pPlayfield->FindBrickByScriptingName(gate), changed);

    // The script went over to the new brick and starts again from its beginning; the changer
    // finds its brick in the target style and only reports done.
    EXPECT_EQ(changed->GetScriptRoot()->Find(change), 0u);
    EXPECT_FALSE(changed->GetPlugInsStarted());
    Step(3);
    EXPECT_TRUE(changed->GetPlugInsStarted());
    EXPECT_EQ(Bricks().GetSprite(1), replaced);
    EXPECT_EQ(Plays("Test/Change"), 1);
}

TEST_F(BrickChangers, ATargetOfNoStyleOrTheBricksOwnStyleNeverChangesIt)
{
    struct {
        const char* name;
        unsigned int style;
    } const cases[] = {{"no style", 0}, {"its own style", 0xFFFFFFFFu}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CLayeredSprite* sprite = Place("Normal/Green", 100.0f, 100.0f);
        CBrickPlugInChangeBrick* change = ChangeTo(c.style == 0xFFFFFFFFu ? m_Green : c.style);
        BrickOf(sprite)->GetScriptRoot()->AddPlugIn(change);
        Step(10);
        EXPECT_EQ(Bricks().GetSprite(0), sprite);
        CBrickPlugIn::CUpdateParams update;
        change->Update(&update);
        EXPECT_TRUE(update.m_Done);
        EXPECT_EQ(Plays("Test/Change"), 0);
        Bricks().Destroy();
    }
}

TEST_F(BrickChangers, ASpreadingChangeMovesThroughConnectedSameStyleBricksInWavesATenthOfASecondApart)
{
    // A row of four greens, a red beyond them, a green below the second, and one below and left of
    // the first, out of every green's reach.
    for (float x : {100.0f, 140.0f, 180.0f, 220.0f})
        Place("Normal/Green", x, 100.0f);
    Place("Normal/Red", 260.0f, 100.0f);
    Place("Normal/Green", 140.0f, 124.0f);
    Place("Normal/Green", 60.0f, 132.0f);
    BrickAt(100.0f, 100.0f)->GetScriptRoot()->AddPlugIn(ChangeTo(m_ThreeHit, 0.0f, true));

    Step();
    EXPECT_EQ(StyleAt(100.0f, 100.0f), m_ThreeHit);
    // The wave reached the brick beside it: a change that removes itself and spreads on, once.
    CBrickBase* next = BrickAt(140.0f, 100.0f);
    EXPECT_EQ(CountPlugIns(next, CBrickPlugInChangeBrick::SGetClassInfo()), 1u);
    EXPECT_TRUE(g_AboutToChangeDueToNeighborsChangeProperty->GetValue(next));
    EXPECT_EQ(BrickAt(140.0f, 124.0f)->GetScriptRoot()->GetTotalNumberOfTargets(), 0u);

    // Each wave follows the one before by 0.1 s: six steps of 1/60 s.
    const unsigned int second = StepsUntilStyle(140.0f, 100.0f, m_ThreeHit, 20);
    const unsigned int third = StepsUntilStyle(180.0f, 100.0f, m_ThreeHit, 20);
    const unsigned int fourth = StepsUntilStyle(220.0f, 100.0f, m_ThreeHit, 20);
    EXPECT_EQ(second, 6u);
    EXPECT_EQ(third, 6u);
    EXPECT_EQ(fourth, 6u);
    // The changed bricks carry neither the changer nor the pending mark.
    EXPECT_FALSE(g_AboutToChangeDueToNeighborsChangeProperty->IsOn(BrickAt(140.0f, 100.0f)));
    EXPECT_EQ(CountPlugIns(BrickAt(140.0f, 100.0f), CBrickPlugInChangeBrick::SGetClassInfo()), 0u);

    // The brick below the second (in the second's reach) changed with the third wave; the red and
    // the brick out of reach never change, and each green changed exactly once.
    Step(30);
    EXPECT_EQ(StyleAt(140.0f, 124.0f), m_ThreeHit);
    EXPECT_EQ(StyleAt(260.0f, 100.0f), m_Red);
    EXPECT_EQ(StyleAt(60.0f, 132.0f), m_Green);
    EXPECT_EQ(Plays("Test/Change"), 5);
}

TEST_F(BrickChangers, TheReachGrowsWithTheBricksScaleButNotOnDestructionAndRefusingBricksAreSkipped)
{
    struct {
        const char* name;
        float scale;
        bool onDestruction;
        bool reached;
    } const cases[] = {
        {"scale 1", 1.0f, false, false},
        {"scale 2", 2.0f, false, true},
        {"scale 2 on destruction", 2.0f, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CLayeredSprite* origin = Place("Normal/Green", 100.0f, 100.0f);
        CBrickBase* brick = BrickOf(origin);
        brick->m_ScaleX = brick->m_ScaleY = c.scale;
        Place("Normal/Green", 180.0f, 100.0f);  // 80 pixels: beyond 52, within 104
        Place("Path Polygon", 100.0f, 76.0f);   // in reach, but no changer changes it
        BrickAt(100.0f, 76.0f)->UseThisStyleSheet(m_Green);
        if (c.onDestruction) {
            auto* plugIn = new CBrickPlugInChangeNeighborsWhenDestroyed;
            plugIn->ResetToDefault();
            plugIn->m_ChangeToStyle = m_ThreeHit;
            brick->GetScriptRoot()->AddPlugIn(plugIn);
            brick->Destroy(nullptr);
        } else {
            brick->GetScriptRoot()->AddPlugIn(ChangeTo(m_ThreeHit, 0.0f, true));
            Step();
        }
        EXPECT_EQ(CountPlugIns(BrickAt(180.0f, 100.0f), CBrickPlugInChangeBrick::SGetClassInfo()), c.reached ? 1u : 0u);
        EXPECT_EQ(BrickAt(100.0f, 76.0f)->GetScriptRoot()->GetTotalNumberOfTargets(), 0u);
        Bricks().Destroy();
    }
}

TEST_F(BrickChangers, TwoWavesMeetingAtABrickGiveItOneChange)
{
    Place("Normal/Green", 100.0f, 100.0f);
    Place("Normal/Green", 140.0f, 100.0f);
    Place("Normal/Green", 180.0f, 100.0f);
    BrickAt(100.0f, 100.0f)->GetScriptRoot()->AddPlugIn(ChangeTo(m_ThreeHit, 0.0f, true));
    BrickAt(180.0f, 100.0f)->GetScriptRoot()->AddPlugIn(ChangeTo(m_ThreeHit, 0.0f, true));
    Step();
    EXPECT_EQ(CountPlugIns(BrickAt(140.0f, 100.0f), CBrickPlugInChangeBrick::SGetClassInfo()), 1u);
    Step(10);
    EXPECT_EQ(StyleAt(140.0f, 100.0f), m_ThreeHit);
    EXPECT_EQ(Plays("Test/Change"), 3);
}

TEST_F(BrickChangers, ADestroyedBrickChangesItsNeighboursOfTheChosenStyleButNotItself)
{
    CLayeredSprite* origin = Place("Normal/Red", 140.0f, 100.0f);
    Place("Normal/Green", 100.0f, 100.0f);
    Place("Normal/Green", 180.0f, 100.0f);
    Place("Normal/Blue", 140.0f, 124.0f);   // another style: left alone
    Place("Normal/Green", 180.0f, 124.0f);  // diagonal: out of reach
    auto* plugIn = new CBrickPlugInChangeNeighborsWhenDestroyed;
    plugIn->ResetToDefault();
    plugIn->m_ChangeToStyle = m_ThreeHit;
    plugIn->m_ChangeFromStyle = m_Green;
    plugIn->m_ChangeSound = m_ChangeSound;
    BrickOf(origin)->GetScriptRoot()->AddPlugIn(plugIn);

    EXPECT_TRUE(BrickOf(origin)->Destroy(nullptr));
    Step(7);
    EXPECT_EQ(StyleAt(100.0f, 100.0f), m_ThreeHit);
    EXPECT_EQ(StyleAt(180.0f, 100.0f), m_ThreeHit);
    EXPECT_EQ(StyleAt(140.0f, 124.0f), StyleIndex("Normal/Blue"));
    EXPECT_EQ(StyleAt(180.0f, 124.0f), m_Green);
    EXPECT_EQ(Plays("Test/Change"), 2);
}

TEST_F(BrickChangers, TheNeighbourPreviewSwaysFiveDotsEitherSideOfTheCentreEvery2Point2Seconds)
{
    // k - 20 with k = rint((0.5 + w) x 39.5): w runs from -0.125 through 0.125 and back.
    struct {
        uint32_t ticks;
        int left;
    } const cases[] = {{0, -5}, {550, 0}, {1100, 5}, {1650, 0}, {2200, -5}};
    for (const auto& c : cases)
        EXPECT_EQ(CBrickPlugInChangeNeighborsWhenDestroyed::PreviewLeftOffset(c.ticks), c.left) << c.ticks;
}

TEST_F(BrickChangers, TheChangeAreasCountedChangeRoundsItsDelayAndActsOnlyAtTheTopOfTheScript)
{
    struct {
        float seconds;
        unsigned int updates;
    } const counts[] = {
        {0.125f, 8u},        {0.25f, 15u}, {0.0f, 0u}, {-1.0f, 0u}, {std::numeric_limits<float>::quiet_NaN(), 0u},
        {1e12f, 4294967040u}};
    for (const auto& c : counts) {
        CBrickPlugInChangeSelfAfterDelay* plugIn = CBrickPlugInChangeSelfAfterDelay::Create(c.seconds, m_ThreeHit);
        EXPECT_EQ(plugIn->m_UpdatesUntilChange, c.updates) << c.seconds;
        EXPECT_EQ(plugIn->m_ChangeToStyle, m_ThreeHit);
        delete plugIn;
    }

    // At the top of the script: the brick changes in the step its count runs out.
    CLayeredSprite* top = Place("Normal/Green", 100.0f, 100.0f);
    BrickOf(top)->GetScriptRoot()->AddPlugIn(CBrickPlugInChangeSelfAfterDelay::Create(0.125f, m_ThreeHit));
    // No style (only hand-made data) and a place inside a container: the brick stays.
    CLayeredSprite* none = Place("Normal/Green", 200.0f, 100.0f);
    BrickOf(none)->GetScriptRoot()->AddPlugIn(CBrickPlugInChangeSelfAfterDelay::Create(0.0f, 0));
    CLayeredSprite* nested = Place("Normal/Green", 300.0f, 100.0f);
    auto* container = new CBrickPlugInSimultaneous;
    container->Append(CBrickPlugInChangeSelfAfterDelay::Create(0.0f, m_ThreeHit));
    BrickOf(nested)->GetScriptRoot()->AddPlugIn(container);

    Step(7);
    EXPECT_EQ(Bricks().GetSprite(0), top);
    Step();
    EXPECT_EQ(StyleAt(100.0f, 100.0f), m_ThreeHit);
    EXPECT_EQ(CountPlugIns(BrickAt(100.0f, 100.0f), CBrickPlugInChangeSelfAfterDelay::SGetClassInfo()), 0u);
    Step(5);
    EXPECT_EQ(Bricks().GetSprite(1), none);
    EXPECT_EQ(Bricks().GetSprite(2), nested);
}

TEST_F(BrickChangers, EachChangerRoundTripsItsTextUnchanged)
{
    const std::vector<std::string> texts = {
        "CBrickPlugInChangeBrick\n{\n\tDelay Before Change=0.5\n\tAlso Change Similar Neighbors=1\n"
        "\tChange To Brick Style=Three Hit\n\tChange Sound=Test/Change\n}\n",
        "CBrickPlugInChangeNeighborsWhenDestroyed\n{\n\tChange To Brick Style=Three Hit\n"
        "\tChange From Brick Style=Normal/Green\n}\n",
        "CBrickPlugInChangeSelfAfterDelay\n{\n\tUpdates Until Change=7\n\tChange To Brick Style=Normal/Red\n}\n",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        std::unique_ptr<CObject> object = Load(text);
        ASSERT_NE(object, nullptr);
        const std::string written = WriteTextToMemory(*object);
        std::unique_ptr<CObject> again = Load(written);
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(object->IsSame(again.get()));
        EXPECT_EQ(WriteTextToMemory(*again), written);
    }
    // The values read are the ones written, and a style no list holds reads as no style.
    std::unique_ptr<CObject> change = Load(texts[0]);
    auto* changer = TemplateSafeCast<CBrickPlugInChangeBrick>(change.get());
    ASSERT_NE(changer, nullptr);
    EXPECT_EQ(changer->m_DelayBeforeChange, 0.5f);
    EXPECT_TRUE(changer->m_AlsoChangeSimilarNeighbors);
    EXPECT_EQ(changer->m_ChangeToStyle, m_ThreeHit);
    EXPECT_EQ(changer->m_ChangeSound, m_ChangeSound);
    std::unique_ptr<CObject> unknown =
        Load("CBrickPlugInChangeSelfAfterDelay\n{\n\tChange To Brick Style=No Such Style\n}\n");
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(static_cast<CBrickPlugInChangeSelfAfterDelay*>(unknown.get())->m_ChangeToStyle, 0u);
}
