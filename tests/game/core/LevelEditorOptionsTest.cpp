// The level editor's options: their defaults, their file in the user data folder (read as outside
// data, written through a temporary file), "Forever" and the 'X' flip that is not saved.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "FailingSaves.h"
#include "FatalCatcher.h"
#include "TempDataFolder.h"
#include "game/core/LevelEditorOptions.h"
#include "object/SaveHack.h"
#include "text/FontList.h"

namespace {

// Runs CLevelEditorOptions through its text file in a temporary user folder and checks both the
// fields and what is left on disk. The tests work on local objects, except the property window
// one, which has to use the shared Instance() and puts back the field it changes. ExpectDefaults
// is the common yardstick for a missing file and for damaged ones, so a changed default shows up
// in both places. Tests that read options back do so into a second object, so the values can only
// have come from the file.
class LevelEditorOptionsTest : public CTempDataFolderTest {
protected:
    std::string OptionsFile() const { return User("EditorOptions.txt"); }
};

// Everything a designer notices first, as the options hold them without a file.
void ExpectDefaults(const CLevelEditorOptions& options)
{
    EXPECT_TRUE(options.m_SnapToNearestPoint);
    EXPECT_EQ(options.m_SnapDistance, 6u);
    EXPECT_FLOAT_EQ(options.m_DurationToShowSelection, 3.0f);
    EXPECT_FALSE(options.GetShowSelectionForever());
    EXPECT_TRUE(options.m_EnableUndo);
    EXPECT_TRUE(options.m_AddRotateAndScaleHandlesToSelectedObjects);
    EXPECT_TRUE(options.m_AutoAdjustNamesOfBricksWhenCopiedAsGroup);
    EXPECT_FALSE(options.m_ShowGrid);
    EXPECT_EQ(options.m_GridSize, CPoint(40, 40));
    EXPECT_EQ(options.m_GridOffset, CPoint(10, 10));
    EXPECT_EQ(options.m_GridColor.m_Color32.g, 255);
    EXPECT_EQ(options.m_GridColor.m_Color32.r, 0);
    EXPECT_FALSE(options.m_ShowCollisionsPolygons);
    EXPECT_FALSE(options.m_ShowGridPolygons);
    EXPECT_FALSE(options.m_ShowPathPolygons);
    EXPECT_EQ(options.m_ShowMovementOption, unsigned(eShowAllBrickMovement));
}

}  // namespace

TEST_F(LevelEditorOptionsTest, WithoutAFileTheDefaultsHold)
{
    CLevelEditorOptions options;
    // Two fields are moved off their defaults first, so the check below shows that Load itself
    // resets the object, not merely that the constructor did.
    options.m_SnapDistance = 99;
    options.m_EnableUndo = false;
    // A missing file counts as success and leaves no failure text, unlike an empty file, which the
    // damaged-file test expects to fail.
    EXPECT_TRUE(options.Load());
    EXPECT_TRUE(options.GetLastLoadFailure().IsEmpty());
    ExpectDefaults(options);
    EXPECT_FALSE(Exists(OptionsFile()));
}

TEST_F(LevelEditorOptionsTest, SavedOptionsLiveInTheUserFolderAndReadBack)
{
    CLevelEditorOptions options;
    options.Load();
    // The values differ from the defaults (12 against 6, 32 x 24 against 40 x 40), so a field that
    // was not written or not read back would show as its default.
    options.m_SnapDistance = 12;
    options.m_ShowGrid = true;
    options.m_GridSize = CPoint(32, 24);
    options.m_ShowMovementOption = eShowMovementOfSelectedBricksOnly;
    options.m_DurationToShowSelection = kShowSelectionForever;
    // The user folder is made when it does not exist yet.
    std::filesystem::remove_all(User(""));
    ASSERT_TRUE(options.Save());
    ASSERT_TRUE(Exists(OptionsFile()));
    EXPECT_FALSE(Exists(Game("EditorOptions.txt")));
    const std::string text = Read(OptionsFile());
    // The special duration and the movement option go into the file as words, not numbers, so
    // these texts are part of the file format.
    EXPECT_NE(text.find("Duration To Show Selection=Forever"), std::string::npos) << text;
    EXPECT_NE(text.find("Show Movement Option=Only Movement of Selected Bricks"), std::string::npos) << text;
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(User("")), std::filesystem::directory_iterator()), 1);

    CLevelEditorOptions again;
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(again.m_SnapDistance, 12u);
    EXPECT_TRUE(again.m_ShowGrid);
    EXPECT_EQ(again.m_GridSize, CPoint(32, 24));
    EXPECT_EQ(again.m_ShowMovementOption, unsigned(eShowMovementOfSelectedBricksOnly));
    EXPECT_TRUE(again.GetShowSelectionForever());
}

TEST_F(LevelEditorOptionsTest, AFileNamesOnlyWhatDiffersAndForeverIsReadByName)
{
    // Written by hand to hold two known keys and one unknown key. The unknown key must be skipped
    // without failing the load, and keys that are absent keep their defaults, such as the snap
    // distance of 6.
    Write(OptionsFile(),
          "CLevelEditorOptions\r\n{\r\n\tDuration To Show Selection=Forever\r\n"
          "\tSnap To Nearest Point=0\r\n\tSome Key From Elsewhere=5\r\n}\r\n");
    CLevelEditorOptions options;
    ASSERT_TRUE(options.Load()) << options.GetLastLoadFailure().GetCharPtr();
    EXPECT_TRUE(options.GetShowSelectionForever());
    EXPECT_FLOAT_EQ(options.m_DurationToShowSelection, kShowSelectionForever);
    EXPECT_FALSE(options.m_SnapToNearestPoint);
    EXPECT_EQ(options.m_SnapDistance, 6u);
    EXPECT_TRUE(options.m_EnableUndo);
}

// A damaged file never ends the program: the defaults stay (nothing of a part-way read is
// kept), the player is told why and the file is kept aside instead of being overwritten.
TEST_F(LevelEditorOptionsTest, ADamagedFileLeavesTheDefaultsAndIsKeptAside)
{
    // Some cases hold valid keys before the damage: "no closing brace" sets the snap distance to 9
    // and undo to 0. A reader that applied values as it went would leave those behind and fail
    // ExpectDefaults.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"another class", "CBrickLayout\r\n{\r\n\tSnap Distance=9\r\n}\r\n"},
        {"an unknown class", "CNoSuchThing\r\n{\r\n\tSnap Distance=9\r\n}\r\n"},
        {"no closing brace", "CLevelEditorOptions\r\n{\r\n\tSnap Distance=9\r\n\tEnable Undo=0\r\n"},
        {"a block after a key", "CLevelEditorOptions\r\n{\r\n\tSnap Distance=9\r\n\tGrid Size\r\n\t{\r\n"},
        {"binary noise", std::string("\x01\xff\x00{{{=}", 8)},
        {"an empty file", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The file set aside by the case before is removed, so the last check can only see the one
        // this case produced.
        std::filesystem::remove(OptionsFile() + ".bad");
        Write(OptionsFile(), c.text);
        CLevelEditorOptions options;
        // Starts as true so that the check below passes only when Load really returned false, not
        // when it was cut short by a fatal exit.
        bool loaded = true;
        const FatalResult result = CatchFatal([&] { loaded = options.Load(); });
        EXPECT_FALSE(result.exited) << result.output;
        EXPECT_FALSE(loaded);
        EXPECT_FALSE(options.GetLastLoadFailure().IsEmpty());
        ExpectDefaults(options);
        // The damaged file is moved, not copied: its old name is free again and the ".bad" file
        // holds the same bytes, including the zero byte in the noise case.
        EXPECT_FALSE(Exists(OptionsFile()));
        EXPECT_EQ(Read(OptionsFile() + ".bad"), c.text);
    }
}

TEST_F(LevelEditorOptionsTest, TheXKeyFlipsTheHandlesOptionWithoutSavingIt)
{
    CLevelEditorOptions options;
    options.Load();
    ASSERT_TRUE(options.Save());
    // The text on disk is the reference: after the flip the member has changed, but the file must
    // still read the same.
    const std::string saved = Read(OptionsFile());
    options.ToggleRotateAndScaleHandles();
    EXPECT_FALSE(options.m_AddRotateAndScaleHandlesToSelectedObjects);
    EXPECT_EQ(Read(OptionsFile()), saved);
    options.ToggleRotateAndScaleHandles();
    EXPECT_TRUE(options.m_AddRotateAndScaleHandlesToSelectedObjects);

    // Saved, the flip is there the next time.
    options.ToggleRotateAndScaleHandles();
    ASSERT_TRUE(options.Save());
    CLevelEditorOptions again;
    again.Load();
    EXPECT_FALSE(again.m_AddRotateAndScaleHandlesToSelectedObjects);
}

// The property window saves the one options object through the save hooks into its file in the
// user folder; other objects are not claimed.
TEST_F(LevelEditorOptionsTest, ThePropertyWindowSavesTheOptionsIntoTheirFile)
{
    // The save hooks know the options by object identity, not by class. That is why the shared
    // instance is needed here and why the local object of the same class is refused below.
    CLevelEditorOptions& options = CLevelEditorOptions::Instance();
    CJString path;
    ASSERT_TRUE(GetObjectPathName(&options, &path));
    EXPECT_EQ(std::string(path.GetCharPtr()), OptionsFile());
    CLevelEditorOptions other;
    EXPECT_FALSE(CLevelEditorOptions::GetFilePathName(&other, &path));
    EXPECT_FALSE(SaveObjectProperties(&other));

    // The instance outlives this test, so its value is remembered and put back. The restore comes
    // after the save, so the file still says 17 while the object is back to its old value.
    const unsigned int before = options.m_SnapDistance;
    options.m_SnapDistance = 17;
    EXPECT_TRUE(IsObjectPropertiesWritable(&options));
    EXPECT_TRUE(SaveObjectProperties(&options));
    options.m_SnapDistance = before;
    EXPECT_NE(Read(OptionsFile()).find("Snap Distance=17"), std::string::npos);
}

TEST_F(LevelEditorOptionsTest, AWriteThatFailsIsReportedAndKeepsTheOldFile)
{
    CLevelEditorOptions options;
    options.Load();
    ASSERT_TRUE(options.Save());
    const std::string saved = Read(OptionsFile());
    options.m_SnapDistance = 30;
    // Created before the failing save so that its report is collected and can be counted.
    CRecordedSaveFailures reports;
    {
        // The simulated full disk lasts only for this block, so the reading below is not affected
        // by it.
        CDiskFullAfter full(4);
        EXPECT_FALSE(options.Save());
    }
    EXPECT_EQ(Read(OptionsFile()), saved);
    // One failed save gives exactly one report, and the report names the file.
    ASSERT_EQ(CRecordedSaveFailures::Reports().size(), 1u);
    EXPECT_NE(CRecordedSaveFailures::Reports()[0].find("EditorOptions.txt"), std::string::npos);
}
