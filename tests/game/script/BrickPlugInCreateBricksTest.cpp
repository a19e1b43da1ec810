// Bricks that make bricks: the create-bricks plug-in's timing and count, escalating scales,
// facing, names from the count, the drawing order, local variables, bricks made while the layer
// lays (their scripts run), the cap on the brick list against a template that copies itself, and
// the created-count expression inside and outside its plug-in; the text form, and names no list
// holds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ObjectBytes.h"
#include "PlayfieldTestSupport.h"
#include "ScriptTestSupport.h"
#include "TestBrick.h"
#include "game/bricks/BrickKinds.h"
#include "game/core/BrickStyleSheet.h"
#include "game/core/LocalVariables.h"
#include "game/script/BrickPlugInCreateBricks.h"
#include "runtime/MiscMath.h"

namespace {

// Drives create-bricks plug-ins one update at a time and checks what lands in the playfield's
// brick list. A typical test takes a plug-in from NewCreator, changes its fields, hosts it on a
// brick through Creator, which also restarts it, then updates it and reads the outcome with Made.
// Made tells the created bricks from their creators by class. The style index registered in SetUp
// goes into the templates, so it has to exist before NewCreator runs. Evaluate runs an expression
// with the given brick, or null, as its context and returns the integer it yields.
long Evaluate(CExpression* expression, CObject* object)
{
    CScriptingContext context(object);
    CVariant value;
    expression->Evaluate(context, &value);
    return value.GetInteger();
}

class CreateBricksTest : public PlayfieldTest {
protected:
    void SetUp() override
    {
        PlayfieldTest::SetUp();
        auto* sheet = new CBrickStyleSheetNormal;
        // Not reset: its defaults name sounds this fixture has no list for.
        m_Style = CBrickStyleSheetArray::Instance()->AddObjectToList(sheet, CJString("Test Style"));
        StartLaidGame();
    }
    // A create-bricks plug-in of the test style (a template named "Made"), defaults otherwise.
    CBrickPlugInCreateBricks* NewCreator()
    {
        // The reset comes first so that it cannot undo the style and the template name set after
        // it.
        auto* create = new CBrickPlugInCreateBricks;
        create->ResetToDefault();
        create->SetStyleSheetToCreate(m_Style);
        create->m_pCreateBrickDetails->SetScriptingName(CJString("Made"));
        return create;
    }
    // The creator on a brick at the point, restarted.
    CTestBrick* Creator(CBrickPlugInCreateBricks* create, const CFPoint& at = CFPoint(300, 200))
    {
        // The host is a CTestBrick, not a CBrickNormal, which keeps it out of Made. The restart
        // comes last, once the plug-in sits on a placed brick; the caller then does the updates by
        // hand.
        auto* brick = new CTestBrick;
        AddBrick(brick, at);
        brick->GetScriptRoot()->AddPlugIn(create);
        Restart(create);
        return brick;
    }
    // The bricks in list order that the creator made (every brick of the test style).
    std::vector<CBrickBase*> Made()
    {
        std::vector<CBrickBase*> made;
        // Walking by index keeps the list's own order, which the drawing-order checks depend on.
        // The cast gives null for bricks of other classes, creators among them, and those are
        // skipped.
        for (unsigned int i = 0; i < Data()->m_Bricks.GetCount(); ++i)
            if (auto* brick = dynamic_cast<CBrickNormal*>(Data()->m_Bricks.GetSprite(i)->GetAI()))
                made.push_back(brick);
        return made;
    }

    // The index AddObjectToList returned for the test sheet. The initial 0 is the value that
    // stands for no style, with which a creator makes nothing visible.
    unsigned int m_Style = 0;
};

}  // namespace

TEST_F(CreateBricksTest, BricksComeAtTheirDelaysAndDoneFollowsTheLast)
{
    // Each row holds the settings, the step in which each brick should appear and the step that
    // should report done. Three bricks with no first delay and a second between come in steps 1,
    // 61 and 121, and done comes with the last. With zero bricks the first step is already done.
    struct CCase {
        unsigned int m_Count;
        float m_First, m_Between;
        std::vector<int> m_Steps;
        int m_DoneStep;
    } cases[] = {
        // Single-precision sums of 1/60: a second runs out in the 60th step after the last.
        {3, 0.0f, 1.0f, {1, 61, 121}, 121},
        {2, 0.5f, 1.0f, {30, 91}, 91},
        {4, 0.0f, 0.0f, {1, 1, 1, 1}, 1},
        {0, 0.0f, 1.0f, {}, 1},
        // A count stored past the range (the binary form keeps it) makes the most there is.
        {0xFFFFFFFFu, 0.0f, 0.0f, std::vector<int>(999, 1), 1},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Count);
        // Each case starts from an empty list, so bricks left by an earlier row cannot use up room
        // under the brick cap.
        Data()->m_Bricks.Destroy();
        CBrickPlugInCreateBricks* create = NewCreator();
        create->m_NumberOfBricksToCreate = c.m_Count;
        create->m_DelayBeforeFirstCreation = c.m_First;
        create->m_DelayBetweenEachCreation = c.m_Between;
        Creator(create);
        std::vector<int> steps;
        int done = 0;
        // Stops after the step that reports done. The limit of 300 is well past the longest row,
        // 121, and a plug-in that does not finish leaves done at 0, which matches no row.
        for (int step = 1; step <= 300 && !done; ++step) {
            const size_t before = Made().size();
            if (UpdateOnce(create))
                done = step;
            // A step can make several bricks, so its number is stored once for each: four bricks
            // without delays give 1, 1, 1, 1. This follows the done check inside the same pass, so
            // bricks made in the final step are counted too.
            for (size_t i = before; i < Made().size(); ++i)
                steps.push_back(step);
        }
        EXPECT_EQ(steps, c.m_Steps);
        EXPECT_EQ(done, c.m_DoneStep);
    }
}

TEST_F(CreateBricksTest, EscalatingScalesAndNamesFollowTheCountAndFrontBricksComeLastInTheList)
{
    CBrickPlugInCreateBricks* create = NewCreator();
    create->m_NumberOfBricksToCreate = 4;
    create->m_DelayBetweenEachCreation = 0.0f;
    create->m_ZOrder = CBrickPlugInCreateBricks::eCreateInFront;
    create->m_pCreateBrickDetails->m_ScaleX = 2.0f;
    // The plug-in owns its scale object, so the default one is freed before another takes its
    // place.
    delete create->m_pScale;
    auto* scale = new CEscalatingScale;
    scale->ResetToDefault();
    create->m_pScale = scale;
    create->m_pNameSuffix = new CExpressionBricksCreated;
    CTestBrick* creator = Creator(create, CFPoint(250, 180));
    UpdateOnce(create);

    const std::vector<CBrickBase*> made = Made();
    ASSERT_EQ(made.size(), 4u);
    // Four bricks climb in equal steps of 0.125 and reach full size with the last. The scale
    // multiplies the template's own: with a template 2 wide and 1 high, the first brick is 1.25
    // wide and 0.625 high.
    const float scales[] = {0.625f, 0.75f, 0.875f, 1.0f};
    for (unsigned int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(made[i]->m_ScaleY, scales[i]);
        EXPECT_FLOAT_EQ(made[i]->m_ScaleX, 2.0f * scales[i]);
        // The suffix is worked out with the new brick already counted, so the names run from Made1
        // to Made4, not from 0.
        EXPECT_EQ(std::string(made[i]->GetScriptingName().GetCharPtr()), "Made" + std::to_string(i + 1));
        EXPECT_EQ(made[i]->GetOwnerSprite()->m_Position, CFPoint(250, 180));
        EXPECT_EQ(made[i]->GetStartPositionInScreenSpace(), CFPoint(250, 180));
        // The sprite must carry the scale as well as the brick, since the two hold it separately.
        EXPECT_FLOAT_EQ(made[i]->GetOwnerSprite()->m_ScaleY, scales[i]);
    }
    EXPECT_EQ(Data()->m_Bricks.GetSprite(0), creator->GetOwnerSprite()) << "in front: after every other brick";

    // In back: before every other brick, the newest first.
    CBrickPlugInCreateBricks* back = NewCreator();
    // The order is left at its default here, which puts each new brick at the start of the list.
    back->m_NumberOfBricksToCreate = 2;
    back->m_DelayBetweenEachCreation = 0.0f;
    back->m_pNameSuffix = new CExpressionBricksCreated;
    Creator(back);
    UpdateOnce(back);
    // The four bricks of the first creator are still there, so two more make six. Made2 went in
    // ahead of Made1 and therefore comes first.
    ASSERT_EQ(Made().size(), 6u);
    EXPECT_STREQ(Made()[0]->GetScriptingName().GetCharPtr(), "Made2");
    EXPECT_STREQ(Made()[1]->GetScriptingName().GetCharPtr(), "Made1");
    EXPECT_FLOAT_EQ(Made()[0]->m_ScaleX, 1.0f) << "the current scale keeps the template's";
}

TEST_F(CreateBricksTest, FacingTurnsTheTemplatesArtToTheAngle)
{
    // Rotation 0 means art that points up, and angles grow clockwise: right is a quarter turn,
    // below is half a turn. The direction's angle is added to the template's rotation, so a
    // missing target, which counts as facing right, gives 0.5 plus a quarter turn.
    struct CCase {
        const char* m_Name;
        CFaceAngle* m_pDirection;
        float m_TemplateRotation;
        float m_Rotation;
    } cases[] = {
        {"current", new CFaceAngleCurrentAngle, 0.25f, 0.25f},
        {"absolute right", new CFaceAngleAbsoluteAngle, 0.0f, MM_PI / 2.0f},
        {"towards a position below", new CFaceAngleTowardsPosition, 0.0f, MM_PI},
        {"towards a missing target", new CFaceAngleTowardsTarget, 0.5f, 0.5f + MM_PI / 2.0f},
    };
    // These casts go by row number, so the position row must stay third and the target row fourth.
    static_cast<CFaceAngleTowardsPosition*>(cases[2].m_pDirection)->m_Position = CFPoint(300, 400);
    static_cast<CFaceAngleTowardsTarget*>(cases[3].m_pDirection)->m_Target.m_Name = "Nobody";
    for (CCase& c : cases) {
        SCOPED_TRACE(c.m_Name);
        Data()->m_Bricks.Destroy();
        CBrickPlugInCreateBricks* create = NewCreator();
        delete create->m_pDirection;
        // The plug-in takes over the direction object, so each row's object serves one creator and
        // is not deleted by the test.
        create->m_pDirection = c.m_pDirection;
        create->m_pCreateBrickDetails->m_Rotation = c.m_TemplateRotation;
        Creator(create, CFPoint(300, 200));
        UpdateOnce(create);
        ASSERT_EQ(Made().size(), 1u);
        EXPECT_FLOAT_EQ(Made()[0]->m_Rotation, c.m_Rotation);
        EXPECT_FLOAT_EQ(Made()[0]->GetOwnerSprite()->m_Rotation, c.m_Rotation);
    }
}

TEST_F(CreateBricksTest, TheCreatedCountIsTheOwnPlugInsInsideItAndTheTopLevelOnesElsewhere)
{
    CBrickPlugInCreateBricks* create = NewCreator();
    create->m_NumberOfBricksToCreate = 3;
    create->m_DelayBetweenEachCreation = 0.0f;
    // Half a second is 30 updates, so the count can be read while it is still 0, and the 40
    // updates below are enough to make all three bricks.
    create->m_DelayBeforeFirstCreation = 0.5f;
    CTestBrick* creator = Creator(create);
    CExpressionBricksCreated count;
    EXPECT_EQ(Evaluate(&count, creator), 0) << "before the first";
    for (int i = 0; i < 40; ++i)
        UpdateOnce(create);
    EXPECT_EQ(Evaluate(&count, creator), 3) << "the final number after";
    CTestBrick plain;
    EXPECT_EQ(Evaluate(&count, &plain), 0) << "a brick without the plug-in";
    EXPECT_EQ(Evaluate(&count, nullptr), 0);

    // Nested in a container: its own name suffix sees it, the brick's scripts do not.
    Data()->m_Bricks.Destroy();
    // The suffix finds its own plug-in even inside a container and yields Made1 and Made2. The
    // same expression evaluated on the holder gives 0, because the plug-in is not at the top level
    // of that brick's scripts.
    CBrickPlugInCreateBricks* nested = NewCreator();
    nested->m_NumberOfBricksToCreate = 2;
    nested->m_DelayBetweenEachCreation = 0.0f;
    nested->m_pNameSuffix = new CExpressionBricksCreated;
    auto* container = new CBrickPlugInSimultaneous;
    container->Append(nested);
    auto* holder = new CTestBrick;
    AddBrick(holder, CFPoint(200, 200));
    holder->GetScriptRoot()->AddPlugIn(container);
    Restart(container);
    UpdateOnce(container);
    ASSERT_EQ(Made().size(), 2u);
    EXPECT_STREQ(Made()[0]->GetScriptingName().GetCharPtr(), "Made2");
    EXPECT_EQ(Evaluate(&count, holder), 0);
}

TEST_F(CreateBricksTest, CreatedBricksCarryTheCreatorsVariablesAndNothingComesOfStyleZero)
{
    CBrickPlugInCreateBricks* create = NewCreator();
    create->m_CopyLocalVariablesOntoCreatedBrick = true;
    CTestBrick* creator = Creator(create);
    CVariant seven;
    seven.SetInteger(7);
    // Set after the restart but before the update: the variables are copied when the brick is
    // made, so this value still reaches it.
    CLocalVariables::SetLocalVariable(creator, CJString("Ammo"), &seven);
    UpdateOnce(create);
    ASSERT_EQ(Made().size(), 1u);
    CVariant copied;
    EXPECT_TRUE(CLocalVariables::GetLocalVariable(Made()[0], CJString("Ammo"), &copied));
    EXPECT_EQ(copied.GetInteger(), 7);

    // Style 0, or no template: counted as made, but nothing appears.
    Data()->m_Bricks.Destroy();
    CBrickPlugInCreateBricks* none = NewCreator();
    none->m_CreateBrickStyle = 0;
    none->m_NumberOfBricksToCreate = 2;
    none->m_DelayBetweenEachCreation = 0.0f;
    Creator(none);
    // Done is reported even though no brick appears. The count still rises to 2, so a creator
    // without a style ends instead of trying for ever.
    EXPECT_TRUE(UpdateOnce(none));
    EXPECT_EQ(none->m_Created, 2u);
    EXPECT_TRUE(Made().empty());
}

TEST_F(CreateBricksTest, BricksMadeWhileTheLayerLaysRunTheirScriptsTheLevelsOwnDoNot)
{
    m_Playfield.DestryAllSprites();
    m_Layer.m_FinishAtNextUpdate = false;
    StartGame();
    Step();
    // Guards the test's premise: if the layer had already finished, the level's brick would run
    // its script too and the final count would prove nothing.
    ASSERT_TRUE(m_Playfield.IsBrickLayerStillLaying());
    Data()->m_Bricks.Destroy();

    // Each brick of the test style makes one more in its first update, when its script runs.
    auto makesOne = [this] {
        // The inner template has no script of its own, so the chain ends after one extra brick.
        CBrickPlugInCreateBricks* inner = NewCreator();
        inner->m_DelayBetweenEachCreation = 0.0f;
        return inner;
    };
    CBrickPlugInCreateBricks* create = NewCreator();
    create->m_pCreateBrickDetails->GetScriptRoot()->Append(makesOne());
    auto* level = new CBrickNormal;
    level->UseThisStyleSheet(m_Style);
    level->GetScriptRoot()->Append(makesOne());
    AddBrick(level, CFPoint(100, 100));
    Creator(create);
    UpdateOnce(create);
    ASSERT_EQ(Made().size(), 2u);  // the level's brick and the made one
    // The made brick is first in the list because the default order inserts at the start. The flag
    // is what sets it apart from the level's own brick while the layer is at work.
    EXPECT_TRUE(Made()[0]->m_TemporaryWhileLaying);
    EXPECT_FALSE(level->m_TemporaryWhileLaying);
    Step();
    // Had both scripts run, there would be four bricks.
    EXPECT_EQ(Made().size(), 3u) << "only the made brick's script ran";
}

TEST_F(CreateBricksTest, ATemplateThatCopiesItselfStopsAtTheBrickCap)
{
    // Three generations deep, each brick making 999 of the next: without the cap, about a
    // billion bricks.
    CBrickPlugInCreateBricks* create = nullptr;
    // Built from the inside out: the first pass makes the innermost creator, and each later pass
    // puts the previous one into the script of its own template. The last one made is the
    // outermost and goes on the real brick.
    for (int generation = 0; generation < 3; ++generation) {
        CBrickPlugInCreateBricks* outer = NewCreator();
        outer->m_NumberOfBricksToCreate = 999;
        outer->m_DelayBetweenEachCreation = 0.0f;
        if (create)
            outer->m_pCreateBrickDetails->GetScriptRoot()->Append(create);
        create = outer;
    }
    Creator(create);
    // Whole playfield steps are needed here, since updating the outer plug-in alone would not run
    // the scripts of the bricks it made.
    for (int i = 0; i < 4; ++i)
        Step();
    EXPECT_EQ(Data()->m_Bricks.GetCount(), CPlayfieldSimulationData::kMaxBricks);
    EXPECT_FALSE(Data()->MayAnotherBrickBeMade());
}

TEST_F(CreateBricksTest, AConfiguredPlugInRoundTripsThroughTextAndUnknownNamesReadAsItemZero)
{
    CBrickPlugInCreateBricks* create = NewCreator();
    create->m_NumberOfBricksToCreate = 4;
    create->m_ZOrder = CBrickPlugInCreateBricks::eCreateInFront;
    delete create->m_pDirection;
    auto* towards = new CFaceAngleTowardsPosition;
    towards->m_Position = CFPoint(10, 20);
    create->m_pDirection = towards;
    delete create->m_pScale;
    auto* scale = new CEscalatingScale;
    scale->m_FirstScale = 0.25f;
    create->m_pScale = scale;
    create->m_pNameSuffix = new CExpressionBricksCreated;
    const std::string text = WriteTextToMemory(*create);
    // This plug-in was not put on a brick, so the test has to free it.
    delete create;

    std::unique_ptr<CObject> read = LoadText(text);
    ASSERT_NE(read, nullptr);
    // Comparing the two texts also covers settings not checked one by one below, such as the
    // position 10, 20 and the first scale of 0.25.
    EXPECT_EQ(WriteTextToMemory(*read), text);
    auto* back = TemplateSafeCast<CBrickPlugInCreateBricks>(read.get());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_CreateBrickStyle, m_Style);
    ASSERT_NE(dynamic_cast<CBrickNormal*>(back->m_pCreateBrickDetails), nullptr);
    EXPECT_STREQ(back->m_pCreateBrickDetails->GetScriptingName().GetCharPtr(), "Made");

    // A level from outside naming a style and an order no list holds: item 0, no template made.
    std::unique_ptr<CObject> odd = LoadText(
        "CBrickPlugInCreateBricks\r\n{\r\n\tCreate Brick Style=No Such Style\r\n"
        "\tZ Order=Sideways\r\n}\r\n");
    auto* oddCreate = TemplateSafeCast<CBrickPlugInCreateBricks>(odd.get());
    ASSERT_NE(oddCreate, nullptr);
    EXPECT_EQ(oddCreate->m_CreateBrickStyle, 0u);
    EXPECT_EQ(oddCreate->m_ZOrder, 0u);
}
