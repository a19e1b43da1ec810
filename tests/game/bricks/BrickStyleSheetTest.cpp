// Style sheets: making bricks by copy type, the pairing rule, scores as saved, the background set
// chosen by folder, and the legacy brick definitions.
#include <gtest/gtest.h>

#include <string>

#include "BrickTestSupport.h"
#include "game/core/Backgrounds.h"
#include "game/core/BrickInfo.h"
#include "image/FrameList.h"
#include "object/FileListList.h"

namespace {

// A script root child that the copies can be told apart by.
CBrickPlugInSimultaneous* AddMarkerScript(CBrickBase* brick)
{
    auto* marker = new CBrickPlugInSimultaneous;
    brick->GetScriptRoot()->AddPlugIn(marker);
    return marker;
}

}  // namespace

// Fixture whose three extra sheets cover what the shipped ones are not relied on for: a second
// brick class (exploder), a score written as 0, and a sheet with a Name but no score. Bricks made
// here through the style-sheet array belong to no sprite, so each test deletes them itself.
class BrickStyleSheets : public CBrickWorldTest {
protected:
    void SetUp() override
    {
        CBrickWorldTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the sheets would be written into a data copy that may not exist.
        if (HasFatalFailure())
            return;
        WriteStyleSheet("Test/Exploder", "CBrickStyleSheetExploder\n{\n\tPrimary Sequence=Bricks/Normal/Red\n}\n");
        WriteStyleSheet("Test/Zero Score", "CBrickStyleSheetNormal\n{\n\tScore=0\n}\n");
        WriteStyleSheet("Test/No Score", "CBrickStyleSheetNormal\n{\n\tName=Unscored\n}\n");
        // Files become list items only when the lists are enumerated, so this has to follow the
        // writes; otherwise StyleIndex would not find the "Test/..." names.
        RebuildLists();
    }

    // A normal red brick with a placement and a script.
    CBrickBase* NewPlacedBrick()
    {
        // With a null source there is nothing to copy from, so this yields a fresh brick of the
        // sheet's class.
        CBrickBase* brick = CBrickStyleSheetArray::Instance()->CreateNewBrickAIUsingStyleSheet(
            StyleIndex("Normal/Red"), CBrickStyleSheetArray::eCopy, nullptr);
        brick->SetScriptingName(CJString("Door"));
        brick->SetStartPositionInScreenSpace(CFPoint(120.0f, 80.0f));
        // The two axes differ (1.5 and 0.5), so a swapped or half-copied scale would show in the
        // comparisons.
        brick->SetScale(CFPoint(1.5f, 0.5f));
        brick->SetRadRotated(0.25f);
        brick->m_Tint = CColor(10, 20, 30, 255);
        return brick;
    }
};

TEST_F(BrickStyleSheets, CopyTypeZeroSwitchesTheSameClassAndReplacesAcrossClasses)
{
    CBrickStyleSheetArray* sheets = CBrickStyleSheetArray::Instance();
    CBrickBase* brick = NewPlacedBrick();
    CBrickPlugInSimultaneous* script = AddMarkerScript(brick);
    // Red and Blue are sheets of the same class, so the existing brick just changes its sheet: the
    // same pointer comes back and the brick with its marker script lives on for the next step.
    EXPECT_EQ(
        sheets->CreateNewBrickAIUsingStyleSheet(StyleIndex("Normal/Blue"), CBrickStyleSheetArray::eReplace, brick),
        brick);
    EXPECT_EQ(brick->GetStyleSheetIndex(), StyleIndex("Normal/Blue"));

    // The exploder sheet needs another brick class, so a new object is built, takes over the
    // placement and script, and the old brick is deleted. From here on the pointer "brick" dangles
    // and must not be used.
    CBrickBase* exploder =
        sheets->CreateNewBrickAIUsingStyleSheet(StyleIndex("Test/Exploder"), CBrickStyleSheetArray::eReplace, brick);
    ASSERT_NE(exploder, nullptr);
    ASSERT_NE(TemplateSafeCast<CBrickExploder>(exploder), nullptr);
    EXPECT_STREQ(exploder->GetScriptingName().GetCharPtr(), "Door");
    EXPECT_EQ(exploder->GetStartPositionInScreenSpace(), CFPoint(120.0f, 80.0f));
    EXPECT_EQ(exploder->GetScale(), CFPoint(1.5f, 0.5f));
    EXPECT_EQ(exploder->GetRadRotated(), 0.25f);
    EXPECT_EQ(exploder->m_Tint, CColor(10, 20, 30, 255));
    EXPECT_EQ(exploder->GetStyleSheetIndex(), StyleIndex("Test/Exploder"));
    // Fatal, because GetTarget(0) in the next check needs one target to be there.
    ASSERT_EQ(exploder->GetScriptRoot()->GetTotalNumberOfTargets(), 1u);
    EXPECT_EQ(exploder->GetScriptRoot()->GetTarget(0), script);  // moved, not copied
    delete exploder;                                             // the old brick is gone already
}

TEST_F(BrickStyleSheets, CopyTypeOneTakesTheScriptAndTwoCopiesIt)
{
    CBrickStyleSheetArray* sheets = CBrickStyleSheetArray::Instance();
    CBrickBase* original = NewPlacedBrick();
    CBrickPlugInSimultaneous* script = AddMarkerScript(original);

    // Unlike eReplace, eTakeScript leaves the source brick alive, so the test ends up owning both
    // bricks.
    CBrickBase* taker = sheets->CreateNewBrickAIUsingStyleSheet(StyleIndex("Test/Exploder"),
                                                                CBrickStyleSheetArray::eTakeScript, original);
    ASSERT_NE(taker, nullptr);
    // The marker changes owner: the original's root drops from 1 target to 0, and the taker's root
    // holds the very same pointer.
    EXPECT_EQ(original->GetScriptRoot()->GetTotalNumberOfTargets(), 0u);
    ASSERT_EQ(taker->GetScriptRoot()->GetTotalNumberOfTargets(), 1u);
    EXPECT_EQ(taker->GetScriptRoot()->GetTarget(0), script);

    // The source is the taker, not the original, whose script root is empty by now. The step also
    // crosses classes, from exploder back to normal.
    CBrickBase* copy =
        sheets->CreateNewBrickAIUsingStyleSheet(StyleIndex("Normal/Green"), CBrickStyleSheetArray::eCopy, taker);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(taker->GetScriptRoot()->GetTotalNumberOfTargets(), 1u);
    ASSERT_EQ(copy->GetScriptRoot()->GetTotalNumberOfTargets(), 1u);
    // A different pointer in the copy, while the taker still has its one target, shows the script
    // was duplicated. Each brick then has a script of its own, so all three can be deleted
    // independently.
    EXPECT_NE(copy->GetScriptRoot()->GetTarget(0), script);
    // The name has come through two steps, from original to taker to copy.
    EXPECT_STREQ(copy->GetScriptingName().GetCharPtr(), "Door");
    delete original;
    delete taker;
    delete copy;
}

TEST_F(BrickStyleSheets, UnfitStyleSheetsAreRefusedAndKeepTheOldOne)
{
    CBrickBase* brick = NewPlacedBrick();
    const unsigned int red = StyleIndex("Normal/Red");
    EXPECT_FALSE(brick->UseThisStyleSheet(StyleIndex("Test/Exploder")));
    // The item count is one past the last valid index, the smallest index that is out of range.
    EXPECT_FALSE(brick->UseThisStyleSheet(CBrickStyleSheetArray::Instance()->GetNumItems()));
    // Two refusals in a row leave the brick on its first sheet, so a caller may try a sheet and
    // carry on if it is refused.
    EXPECT_EQ(brick->GetStyleSheetIndex(), red);
    // Each kind accepts its own style-sheet class (and classes derived from it) only.
    CBrickExploder exploder;
    // The same rule from the other side: an exploder turns down a sheet of the normal class.
    EXPECT_FALSE(exploder.UseThisStyleSheet(red));
    CBrickNormal normal;
    // CanUseThisStyleSheet takes the sheet object and only answers, while UseThisStyleSheet takes
    // a list index and switches.
    EXPECT_FALSE(normal.CanUseThisStyleSheet(Style("Test/Exploder")));
    delete brick;
}

TEST_F(BrickStyleSheets, AScoreSavedAsZeroAddsNothingAndAMissingOneReadsAsOne)
{
    // A written 0 must survive loading. If 0 were treated as "not set", this sheet would read as 1
    // like the one below, which has no Score line.
    EXPECT_EQ(Style("Test/Zero Score")->m_Score, 0);
    EXPECT_EQ(Style("Test/No Score")->m_Score, 1);
    EXPECT_EQ(Style("Normal/Red")->m_Score, 10);
    // A sheet with a Name is displayed by it; one without falls back to its item name in the list.
    EXPECT_STREQ(CBrickStyleSheetArray::Instance()->GetDisplayString(StyleIndex("Test/No Score")).GetCharPtr(),
                 "Unscored");
    EXPECT_STREQ(CBrickStyleSheetArray::Instance()->GetDisplayString(StyleIndex("Test/Zero Score")).GetCharPtr(),
                 "Test/Zero Score");

    CLayeredSprite* sprite = Place("Test/Zero Score", 200.0f, 200.0f);
    CTestHitter ball(0);
    BrickOf(sprite)->WasHit(&ball, CFPoint(0.0f, 1.0f));
    // Deletion and the destroyed count prove the hit worked, so the score of 0 comes from the
    // sheet and not from a brick that stayed whole.
    EXPECT_TRUE(sprite->IsMarkedForDeletion());
    EXPECT_EQ(m_pPlayfield->GetScore(), 0);
    EXPECT_EQ(BricksDestroyed(), 1u);
}

TEST_F(BrickStyleSheets, AStyleSheetTakesTheBackgroundNamedLikeItsFolder)
{
    // A definition answers to its last folder and its file name: ("Sand", "Desert"),
    // ("A", "ice") and ("ICE", "Polar"); the shipped ones answer to neither "Ice" nor "Plain".
    for (const char* name : {"Sand/Desert", "A/ice", "ICE/Polar"})
        WriteResource(std::string("Backgrounds/") + name + ".Background", "CBackgroundDefinition\n{\n}\n");
    WriteStyleSheet("Ice/Blue", "CBrickStyleSheetNormal\n{\n}\n");
    WriteStyleSheet("Plain", "CBrickStyleSheetNormal\n{\n}\n");
    RebuildLists();
    // The shipped definitions name pictures of the frame list.
    DefaultFrameList.BuildObjectList(CFileListList::Instance()->GetListInfo(&DefaultFrameList) ? nullptr : "Frames",
                                     "Resources", 0);
    CBackgroundDefinitionList* backgrounds = CBackgroundDefinitionList::Instance();
    // A name for the list is passed only if it is not yet registered; a registered list is
    // enumerated again with null.
    const bool registered = CFileListList::Instance()->GetListInfo(backgrounds) != nullptr;
    backgrounds->BuildObjectList(registered ? nullptr : "Background Definition", "Resources", 0);
    const unsigned int byFileName = backgrounds->Find("Backgrounds/A/ice");
    const unsigned int byFolder = backgrounds->Find("Backgrounds/ICE/Polar");
    ASSERT_NE(byFileName, CVirtualArray::NotFound);
    ASSERT_NE(byFolder, CVirtualArray::NotFound);
    // Both definitions match the folder "Ice", one by its file name "ice" and the other by its
    // folder "ICE". The first-match check below means something only if their order in the list is
    // known.
    ASSERT_LT(byFileName, byFolder);

    EXPECT_EQ(Style("Ice/Blue")->GetBackgroundSet(), byFileName);  // the first match, in either name, any case
    EXPECT_EQ(Style("Plain")->GetBackgroundSet(), 0u);             // no folder part
    // The match is made by the item names: a definition loads only when a level uses it.
    for (unsigned int i = 0; i < backgrounds->GetNumItems(); ++i)
        EXPECT_FALSE(backgrounds->ObjectIsLoaded(i)) << backgrounds->GetJString(i).GetCharPtr();
    CBrickStyleSheet* chosen = Style("Normal/Red");
    // The sheet's folder is "Normal", and the set given here is not 0, which is what the automatic
    // choice takes as already decided.
    chosen->SetBackgroundSet(byFolder);
    chosen->AutoSelectBackgroundSetBasedOnFolder();
    EXPECT_EQ(chosen->GetBackgroundSet(), byFolder);  // already chosen
    CBrickStyleSheetNormal outside;
    outside.AutoSelectBackgroundSetBasedOnFolder();
    EXPECT_EQ(outside.GetBackgroundSet(), 0u);  // not in the registry

    backgrounds->BuildObjectList(nullptr, "Resources", 0);
    CFileListList::Instance()->UnloadAllLists();
}

TEST_F(BrickStyleSheets, LegacyBrickDefinitionsLoadWithTheirTypeAndChangeNothing)
{
    WriteResource("Legacy/Boom.Brick.txt", "CBrickInfo\n{\n\tBrick Type=Detinator\n}\n");
    RebuildLists();
    CBrickInfoList* legacy = CBrickInfoList::Instance();
    legacy->BuildObjectList(nullptr, "Resources", 0);
    // Counted before the conversion attempt, so that a sheet added by it would show as a
    // difference at the end.
    const unsigned int styles = CBrickStyleSheetArray::Instance()->GetNumItems();
    ASSERT_EQ(legacy->GetNumItems(), 2u);  // the shipped "!None" and the old file
    const unsigned int boom = legacy->Find("Legacy/Boom");
    ASSERT_NE(boom, CVirtualArray::NotFound);
    EXPECT_EQ(legacy->GetObject(boom)->m_BrickType, 12u);
    // The file has no score line, so 3 is what a legacy definition reads as without one, whereas a
    // style sheet reads as 1.
    EXPECT_EQ(legacy->GetObject(boom)->m_ScoreValue, 3);
    // The conversion reports false, and the unchanged count afterwards shows that it registers no
    // new sheet either.
    EXPECT_FALSE(Style("Normal/Red")->ConvertFromBrickInfo(legacy->GetObject(boom)));
    EXPECT_EQ(CBrickStyleSheetArray::Instance()->GetNumItems(), styles);
    legacy->BuildObjectList(nullptr, "Resources", 0);
}
