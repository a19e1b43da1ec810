// The brick layers: the effect layer's fast-forward (bounded), the choice of a level-builder
// template, the builder scripts dealt round the bricks on screen, the scenery, the skip flag, the
// bricks given back whole when the laying ends, the 600-step limit; and the plotter visiting every
// brick once before the first ball.
#include <gtest/gtest.h>

#include <map>

#include "BrickTestSupport.h"
#include "FakePlayfield.h"
#include "app/Keyboard.h"
#include "game/core/BrickLayer.h"
#include "game/core/BrickLayout.h"
#include "game/core/OwnedArrays.h"
#include "game/core/RoundSet.h"
#include "image/Frame.h"
#include "object/PropertyDeclaration.h"

// A script step that tells which template it came from and reports done after its steps (never
// with 0 steps); every update is counted.
class CTaggedStepPlugIn : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CTaggedStepPlugIn, CBrickPlugIn)
    CTaggedStepPlugIn() { InitProperties(); }
    // The destructor pairs with InitProperties in the constructor; both calls sit in this class
    // itself, so a class derived from it needs its own pair.
    ~CTaggedStepPlugIn() override { FreeProperties(); }
    void Update(CUpdateParams* params) override
    {
        // Two counters go up together: the static one adds up the updates of all instances, the
        // member one decides when this instance is done.
        ++s_Updates;
        ++m_Updates;
        // The comparison is >= so that updates after the last step still report done. With 5
        // steps, the fifth update sets the flag first and the sixth sets it again.
        if (m_Steps && m_Updates >= m_Steps)
            params->m_Done = true;
    }

    unsigned int m_Tag = 0;    // "Tag"
    unsigned int m_Steps = 0;  // "Steps"
    // Unlike the two fields above it, this count is not declared in AddProperties, so it is not
    // part of the properties of the class.
    unsigned int m_Updates = 0;
    static unsigned int s_Updates;
};

IMPLEMENT_PERSISTENT_CLASS(CTaggedStepPlugIn, 1.0f)
unsigned int CTaggedStepPlugIn::s_Updates = 0;

void CTaggedStepPlugIn::AddProperties()
{
    auto d = Declare<CTaggedStepPlugIn>();
    d.Uint("Tag", &CTaggedStepPlugIn::m_Tag);
    d.Uint("Steps", &CTaggedStepPlugIn::m_Steps);
}

namespace {

// The fixture gives each test a fresh level, m_pLevel, as round 0 of the fake services. A test
// fills it through MakeBrick and MakeTemplate, starts a layer on it by hand and then reads the
// result from the brick list of the playfield.
class BrickLayers : public CBrickWorldTest {
protected:
    void SetUp() override
    {
        CBrickWorldTest::SetUp();
        m_pServices = std::make_unique<CFakePlayfieldServices>();
        m_pLevel = m_pServices->AddRound("Played");
        m_pLevel->ResetToDefault();
        m_pLevel->SetDisplayName(CJString("Played"));
        m_pPlayfield->m_RoundIndex = 0;
        // The counter and the effect name are global and outlive a test, so they are cleared here
        // or one test would see what the test before it left.
        CTaggedStepPlugIn::s_Updates = 0;
        g_NameOfLastBrickLayerEffect.Empty();
    }
    void TearDown() override
    {
        // The layers are local variables of the test bodies and are already destroyed here, so the
        // pointer has to go before anything else in the teardown can follow it.
        m_pPlayfield->m_pBrickLayer = nullptr;
        m_pPlayfield->GetSimulationData()->DestroyAllSprites();
        m_pServices.reset();
        // The Shift test holds this key down, and a failed ASSERT there returns before its own
        // release. Letting go here keeps the key from leaking into later tests.
        CKeyboard::Instance().SetKeyUp(42);
        CBrickWorldTest::TearDown();
    }

    // A brick of the style sheet at the screen position, with a tagged script step and a name.
    CBrickBase* MakeBrick(float x, float y, unsigned int tag = 0, unsigned int steps = 0, const char* name = nullptr)
    {
        CBrickBase* brick = CBrickStyleSheetArray::Instance()->CreateNewBrickAIUsingStyleSheet(
            StyleIndex("Normal/Red"), CBrickStyleSheetArray::eCopy, nullptr);
        brick->SetStartPositionInScreenSpace(CFPoint(x, y));
        if (name)
            brick->SetScriptingName(CJString(name));
        // With tag and steps both 0 no step is added and the script stays empty, which the first
        // test relies on when it expects 0 targets after the laying.
        if (tag || steps) {
            auto* step = new CTaggedStepPlugIn;
            // The reset comes before the two assignments, as a reset after them could put the
            // defaults back.
            step->ResetToDefault();
            step->m_Tag = tag;
            step->m_Steps = steps;
            brick->GetScriptRoot()->AddPlugIn(step);
        }
        return brick;
    }
    // A level-builder template: builder bricks "Brick Layer 1" .. n, each running a step tagged
    // with its number for the steps given, and one brick of scenery.
    CBrickLayout* MakeTemplate(unsigned int builders, unsigned int steps, const char* name)
    {
        auto* layout = new CBrickLayout;
        layout->ResetToDefault();
        layout->SetDisplayName(CJString(name));
        // Numbering starts at 1 because TagOf returns 0 for a brick without a builder script. With
        // 3 builders the bricks stand at x 40, 80 and 120; with 0 the template holds scenery
        // alone.
        for (unsigned int n = 1; n <= builders; ++n)
            layout->AddBrick(
                MakeBrick(40.0f * float(n), 700.0f, n, steps, ("Brick Layer " + std::to_string(n)).c_str()));
        layout->AddBrick(MakeBrick(300.0f, 30.0f, 0, 0, "Scenery"));
        return layout;
    }
    void UseTemplateOfTheLevel(CBrickLayout* layout)
    {
        // The template goes in at index 0 of the level's own effects, which is why the first test
        // expects the name to say "Effect #1". The level owns it from here on.
        InsertOwned(m_pLevel, &CBrickLayout::m_NumBrickLayerEffects, &CBrickLayout::m_BrickLayerEffects, 0, layout);
    }
    CSpriteList& Bricks() { return m_pPlayfield->GetSimulationData()->m_Bricks; }
    // One step of the round as the playfield runs it: the bricks tick, then the layer.
    void Step(CBrickLayer& layer)
    {
        Bricks().Update();
        layer.Update();
    }
    static unsigned int TagOf(CBrickBase* brick)
    {
        // A null brick, a missing builder, an empty builder and a first target of another class
        // all give 0, so a test can call this on any brick of the list.
        CLevelBuilder* builder = brick ? brick->m_pLevelBuilder : nullptr;
        if (!builder || !builder->GetTotalNumberOfTargets())
            return 0;
        auto* step = dynamic_cast<CTaggedStepPlugIn*>(builder->GetTarget(0));
        return step ? step->m_Tag : 0;
    }

    std::unique_ptr<CFakePlayfieldServices> m_pServices;
    CBrickLayout* m_pLevel = nullptr;
};

TEST_F(BrickLayers, BuilderScriptsGoRoundTheBricksOnScreenAndEveryBrickComesBackWhole)
{
    // Seven bricks on screen with one below the playfield between them.
    const float xs[] = {60.0f, 100.0f, 140.0f, 0.0f, 180.0f, 220.0f, 260.0f, 300.0f};
    // An x of 0 is a marker and not a position: it puts the brick "Below" at (100, 640), as index
    // 3 of the list.
    for (float x : xs)
        m_pLevel->AddBrick(x ? MakeBrick(x, 100.0f, 0, 0, ("Own " + std::to_string(int(x))).c_str())
                             : MakeBrick(100.0f, 640.0f, 0, 0, "Below"));
    UseTemplateOfTheLevel(MakeTemplate(3, 5, "Wave"));

    CBrickLayerArms layer;
    m_pPlayfield->m_pBrickLayer = &layer;
    layer.StartLayingBricks(m_pLevel, false);
    EXPECT_EQ(std::string(g_NameOfLastBrickLayerEffect.GetCharPtr()), "from LEVEL - Effect #1: Wave");
    ASSERT_EQ(Bricks().GetCount(), 9u);  // the level's eight and the template's scenery
    std::vector<unsigned int> tags;
    for (unsigned int i = 0; i < 8; ++i) {
        CBrickBase* brick = BrickOf(Bricks().GetSprite(i));
        EXPECT_FALSE(Bricks().GetSprite(i)->IsVisible());
        EXPECT_TRUE(brick->m_WaitingForBrickLayer);
        // The bricks of the level have no name while they are laid, though each was given one
        // above; the loop after the laying checks that the names are back.
        EXPECT_TRUE(brick->GetScriptingName().IsEmpty());
        tags.push_back(TagOf(brick));
    }
    // Indexes 0 to 2 take scripts 1, 2, 3. Index 3 lies below the playfield and gets none, without
    // using up a turn, so index 4 starts again at 1 and index 7, the seventh brick on screen, gets
    // 1 once more.
    EXPECT_EQ(tags, (std::vector<unsigned int>{1, 2, 3, 0, 1, 2, 3, 1}));
    CBrickBase* scenery = BrickOf(Bricks().GetSprite(8));
    EXPECT_TRUE(scenery->m_TemporaryWhileLaying);
    EXPECT_EQ(std::string(scenery->GetScriptingName().GetCharPtr()), "Scenery");
    EXPECT_TRUE(layer.IsStillLaying());

    // A builder's script runs two updates a step: five updates take three steps.
    for (int step = 0; step < 3 && layer.IsStillLaying(); ++step)
        Step(layer);
    EXPECT_FALSE(layer.IsStillLaying());
    EXPECT_EQ(m_pServices->CountSound("Ball In Play.wav"), 1u);  // the first ball
    for (unsigned int i = 0; i < 8; ++i) {
        CSprite* sprite = Bricks().GetSprite(i);
        CBrickBase* brick = BrickOf(sprite);
        // xs holds the marker 0 at index 3, so the real place of that brick is written out here.
        const CFPoint expected = i == 3 ? CFPoint(100.0f, 640.0f) : CFPoint(xs[i], 100.0f);
        EXPECT_EQ(sprite->m_Position.x, expected.x) << i;
        EXPECT_EQ(sprite->m_Position.y, expected.y) << i;
        EXPECT_EQ(brick->GetStartPositionInScreenSpace().x, expected.x) << i;
        EXPECT_TRUE(sprite->IsVisible()) << i;
        EXPECT_EQ(brick->m_pLevelBuilder, nullptr);
        EXPECT_FALSE(brick->m_WaitingForBrickLayer);
        EXPECT_FALSE(brick->GetScriptingName().IsEmpty());
        EXPECT_EQ(brick->GetScriptRoot()->GetTotalNumberOfTargets(), 0u);  // its own (empty) script
    }
    // The scenery may have left the list or may only be marked. The count is tested first, so
    // index 8 is not read when just 8 bricks remain.
    EXPECT_TRUE(Bricks().GetCount() == 8 || Bricks().GetSprite(8)->IsMarkedForDeletion());
}

TEST_F(BrickLayers, ALevelThatSkipsTheLayerGetsNoSceneryAndAScriptThatNeverEndsStopsAt600Steps)
{
    m_pLevel->AddBrick(MakeBrick(100.0f, 100.0f));
    m_pLevel->m_SkipBrickLayer = true;
    // A step count of 0 never reports done, so only the limit on steps can end this laying.
    UseTemplateOfTheLevel(MakeTemplate(1, 0, "Forever"));
    CBrickLayerArms layer;
    m_pPlayfield->m_pBrickLayer = &layer;
    layer.StartLayingBricks(m_pLevel, false);
    // The skip flag keeps the scenery out, but the laying itself still runs, as the 600 steps
    // below show.
    EXPECT_EQ(Bricks().GetCount(), 1u);
    for (int step = 0; step < 600; ++step)
        Step(layer);
    EXPECT_TRUE(layer.IsStillLaying());
    // Two more steps are run before the check, so the test accepts an end at the 601st or the
    // 602nd step.
    Step(layer);
    Step(layer);
    EXPECT_FALSE(layer.IsStillLaying());
    EXPECT_TRUE(Bricks().GetSprite(0)->IsVisible());
}

TEST_F(BrickLayers, TheFastForwardRunsTheLevelsCountBoundedToOneMinute)
{
    // One count lies below the bound and must be run in full; the other lies far above it and must
    // be cut to kMaxFramesBeforeBrickLayer.
    for (unsigned int frames : {6u, 100000u}) {
        SCOPED_TRACE(frames);
        m_pLevel->m_NumberOfFramesToUpdateBeforeBrickLayer = frames;
        // The level is shared by both passes. Without emptying it, GetBrick(0) on the second pass
        // would return the brick of the first, and the new step could be counted beside the old
        // one.
        while (m_pLevel->GetNumBricks())
            RemoveOwned(m_pLevel, &CBrickLayout::m_NumBricks, &CBrickLayout::m_Bricks, 0, true);
        m_pLevel->AddBrick(MakeBrick(100.0f, 100.0f, 0, 0));
        CBrickBase* counted = m_pLevel->GetBrick(0);
        auto* step = new CTaggedStepPlugIn;
        step->ResetToDefault();
        counted->GetScriptRoot()->AddPlugIn(step);
        CTaggedStepPlugIn::s_Updates = 0;
        CBrickLayerArms layer;
        m_pPlayfield->m_pBrickLayer = &layer;
        // The fast-forward happens inside this call: the count is compared right after it, with no
        // Update of the layer between.
        layer.StartLayingBricks(m_pLevel, false);
        // The first update only restarts the scripts.
        EXPECT_EQ(CTaggedStepPlugIn::s_Updates, std::min(frames, CBrickLayout::kMaxFramesBeforeBrickLayer));
        layer.Cancel();
        // The layer dies at the end of this pass, so the playfield must let go of it first.
        m_pPlayfield->m_pBrickLayer = nullptr;
    }
}

TEST_F(BrickLayers, ShiftPicksTheFirstTemplateOfTheSetAndSourcesWithoutLevelsAreSkipped)
{
    std::string set = "CRoundSetUserMade\n{\n\tRound List=Array\n\t{\n";
    for (const char* name : {"First", "Second", "Third"})
        set += std::string("\t\tRound=CBrickLayout\n\t\t{\n\t\t\tDisplay Name=") + name + "\n\t\t}\n";
    WriteResource("Brick Layer Effects.OrbalithQ", set + "\t}\n}\n");
    RebuildLists();
    CBrickLayerArms layer;
    CKeyboard::Instance().SetKeyDown(42);
    // Five picks make luck unlikely: an even random choice among three templates would give
    // "First" five times in a row once in 243.
    for (int pick = 0; pick < 5; ++pick) {
        CBrickLayout* chosen = layer.SelectALevelBuilderTemplate();
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(std::string(g_NameOfLastBrickLayerEffect.GetCharPtr()), "1: First");
    }
    CKeyboard::Instance().SetKeyUp(42);
    std::map<std::string, int> seen;
    // If picks are even and independent, 60 of them miss a given template with a chance of
    // (2/3)^60, far below one in a billion, so all three names should turn up.
    for (int pick = 0; pick < 60; ++pick)
        ++seen[layer.SelectALevelBuilderTemplate()->GetDisplayName().GetCharPtr()];
    EXPECT_EQ(seen.size(), 3u);

    // An empty set: the shipped templates of "Davov Ezivez" instead.
    WriteResource("Brick Layer Effects.OrbalithQ", "CRoundSetUserMade\n{\n}\n");
    // The set was overwritten on disk, so the lists are built again before the next choice.
    RebuildLists();
    ASSERT_NE(layer.SelectALevelBuilderTemplate(), nullptr);
    EXPECT_EQ(std::string(g_NameOfLastBrickLayerEffect.GetCharPtr()), "1: Drop In");
}

TEST_F(BrickLayers, ATemplateWithoutBuilderBricksLetsTheLayerEndAtItsFirstUpdate)
{
    m_pLevel->AddBrick(MakeBrick(100.0f, 100.0f));
    UseTemplateOfTheLevel(MakeTemplate(0, 0, "Nothing"));
    CBrickLayerArms layer;
    m_pPlayfield->m_pBrickLayer = &layer;
    layer.StartLayingBricks(m_pLevel, false);
    EXPECT_TRUE(Bricks().GetSprite(0)->IsVisible());
    // The template's one brick of scenery is not added when there is no builder brick, even though
    // this level does not set the skip flag.
    EXPECT_EQ(Bricks().GetCount(), 1u);
    EXPECT_TRUE(layer.IsStillLaying());
    layer.Update();
    EXPECT_FALSE(layer.IsStillLaying());
}

TEST_F(BrickLayers, ThePlotterVisitsEveryBrickOnceThenParksAndGivesTheFirstBall)
{
    const CFPoint places[] = {{100.0f, 100.0f}, {500.0f, 300.0f}, {320.0f, 380.0f}, {60.0f, 420.0f}, {600.0f, 60.0f}};
    for (const CFPoint& place : places)
        m_pLevel->AddBrick(MakeBrick(place.x, place.y));
    CBrickLayerKradonPloter plotter;
    m_pPlayfield->m_pBrickLayer = &plotter;
    plotter.StartLayingBricks(m_pLevel, false);
    ASSERT_EQ(Bricks().GetCount(), 5u);
    for (unsigned int i = 0; i < 5; ++i)
        EXPECT_FALSE(Bricks().GetSprite(i)->IsVisible());
    // The nearest to (318, 400), vertical distance weighing 5/3, comes first.
    EXPECT_EQ(plotter.m_pTarget, Bricks().GetSprite(2));

    std::vector<unsigned int> order;
    int steps = 0;
    // The bound turns a plotter that never finishes into a failed check below instead of a test
    // that hangs.
    while (plotter.IsStillLaying() && steps < 20000) {
        plotter.Update();
        ++steps;
        // A brick is noted at the first step that shows it, and the search keeps it from being
        // noted again. The list therefore gives the order but cannot reveal a second visit.
        for (unsigned int i = 0; i < 5; ++i)
            if (Bricks().GetSprite(i)->IsVisible() && std::find(order.begin(), order.end(), i) == order.end())
                order.push_back(i);
    }
    EXPECT_FALSE(plotter.IsStillLaying());
    EXPECT_EQ(order.size(), 5u);
    EXPECT_EQ(order.front(), 2u);
    size_t placed = 0;
    // Each comparison adds 0 or 1. Five sounds for five bricks show that no brick was laid twice,
    // which the order list cannot tell.
    for (const std::string& audio : m_pServices->m_Audio)
        placed += audio == "Brick Placed.WAV";
    EXPECT_EQ(placed, 5u);
    EXPECT_EQ(m_pServices->CountSound("Ball In Play.wav"), 1u);
    EXPECT_NEAR(plotter.m_CarriageX, 34.0f, 0.1f);  // parked
    EXPECT_NEAR(plotter.m_BarY, 500.0f, 0.1f);
    for (unsigned int i = 0; i < 5; ++i)
        EXPECT_FALSE(BrickOf(Bricks().GetSprite(i))->m_WaitingForBrickLayer);
}

// A level's script (or a blast, or the code that clears a level) may take the brick being laid
// out of the list: the plotter goes on with the others and never touches it again.
TEST_F(BrickLayers, ThePlotterGoesOnWhenTheBrickBeingLaidIsGone)
{
    for (const CFPoint& place : {CFPoint(320.0f, 380.0f), CFPoint(100.0f, 100.0f), CFPoint(500.0f, 300.0f)})
        m_pLevel->AddBrick(MakeBrick(place.x, place.y));
    CBrickLayerKradonPloter plotter;
    m_pPlayfield->m_pBrickLayer = &plotter;
    plotter.StartLayingBricks(m_pLevel, false);
    // The target is already chosen when the start returns, so the test can delete it before the
    // first Update. The ASSERT stops here if there is none to delete.
    ASSERT_NE(plotter.m_pTarget, nullptr);
    Bricks().RemoveAndDelete(plotter.m_pTarget);
    int steps = 0;
    while (plotter.IsStillLaying() && steps < 20000) {
        plotter.Update();
        ++steps;
    }
    EXPECT_FALSE(plotter.IsStillLaying());
    // The count must hold before the loop reads two sprites by index.
    ASSERT_EQ(Bricks().GetCount(), 2u);
    for (unsigned int i = 0; i < 2; ++i)
        EXPECT_TRUE(Bricks().GetSprite(i)->IsVisible());
}

TEST_F(BrickLayers, ThePlotterDrawsItsBarGearsAndCarriageWhileItLays)
{
    // The art loads as the game's 32-bit screen has it.
    const unsigned int depth = CFrame::GetDefaultGraphicBitDepth();
    CFrame::SetDefaultGraphicBitDepth(32);
    m_pLevel->AddBrick(MakeBrick(320.0f, 380.0f));
    CBrickLayerKradonPloter plotter;
    m_pPlayfield->m_pBrickLayer = &plotter;
    CFrame screen;
    screen.Initialize(800, 600, 32);
    // Each call blackens the screen and draws again, so a pixel of an earlier call cannot count.
    // Any colour other than black means drawn; a pixel that cannot be read counts as not drawn.
    const auto drawn = [&](int x, int y) {
        screen.Fill(CColor(0, 0, 0, 255));
        plotter.Draw(&screen);
        CColor pixel;
        return screen.PPoint(x, y, &pixel) && (pixel.GetRed() || pixel.GetGreen() || pixel.GetBlue());
    };
    EXPECT_FALSE(drawn(320, 570));  // idle: nothing
    plotter.StartLayingBricks(m_pLevel, false);
    for (int step = 0; step < 20; ++step)
        plotter.Update();
    // This fixes the row that the pixel checks below read: they hold only while the bar stands at
    // y 570.
    EXPECT_NEAR(plotter.m_BarY, 570.0f, 0.01f);
    EXPECT_TRUE(drawn(320, 570));  // the bar
    EXPECT_TRUE(drawn(24, 570));   // the left gear
    EXPECT_TRUE(drawn(616, 570));  // the right gear
    // A point 30 rows above the bar stays black, so the checks before it did not pass merely
    // because the whole screen was painted.
    EXPECT_FALSE(drawn(320, 540));
    plotter.Cancel();
    CFrame::SetDefaultGraphicBitDepth(depth);
}

TEST_F(BrickLayers, CancellingThePlotterShowsEveryBrickAtOnce)
{
    m_pLevel->AddBrick(MakeBrick(100.0f, 100.0f));
    m_pLevel->AddBrick(MakeBrick(200.0f, 100.0f));
    CBrickLayerKradonPloter plotter;
    m_pPlayfield->m_pBrickLayer = &plotter;
    plotter.StartLayingBricks(m_pLevel, true);
    // No Update has run, so the plotter has reached neither brick; Cancel alone must show both and
    // give the first ball.
    plotter.Cancel();
    EXPECT_FALSE(plotter.IsStillLaying());
    EXPECT_TRUE(Bricks().GetSprite(0)->IsVisible());
    EXPECT_TRUE(Bricks().GetSprite(1)->IsVisible());
    EXPECT_EQ(m_pServices->CountSound("Ball In Play.wav"), 1u);
    plotter.Cancel();  // nothing more
    EXPECT_EQ(m_pServices->CountSound("Ball In Play.wav"), 1u);
}

}  // namespace
