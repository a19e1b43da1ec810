// "EditorOptions.txt" from the user data folder, as a designer may leave it: read by the level
// editor's options. A file that is refused leaves every option at its default; one that is taken
// holds the values the editor relies on, and written again reads back the same.
#include <cstdio>
#include <string>

#include "FuzzTarget.h"
#include "game/core/LevelEditorOptions.h"

namespace {

const char kName[] = "EditorOptions.txt";

void RemoveFiles()
{
    const std::string path = OrbFuzz::UserPath(kName);
    std::remove(path.c_str());
    std::remove((path + ".bad").c_str());
}

}  // namespace

ORB_FUZZ_TARGET(editor_options)
{
    RemoveFiles();
    if (!OrbFuzz::WriteHostFile(OrbFuzz::UserPath(kName), data, size))
        return 0;
    CLevelEditorOptions options;
    const bool loaded = options.Load();
    CLevelEditorOptions defaults;
    defaults.ResetToDefault();
    if (!loaded)
        OrbFuzz::Require(options.IsSame(&defaults), "a refused file leaves the defaults");
    OrbFuzz::Require(options.m_ShowMovementOption <= eShowMovementOfSelectedBricksOnly, "a movement option row");
    const float duration = options.m_DurationToShowSelection;
    OrbFuzz::Require(duration == kShowSelectionForever || (duration >= 0.0f && duration <= 99999.0f),
                     "the highlight lasts 0 to 99999 seconds or forever");

    // What the editor saves it reads again.
    if (loaded) {
        const std::string text = OrbFuzz::WriteObjectText(options, false);
        OrbFuzz::Require(OrbFuzz::WriteHostFile(OrbFuzz::UserPath(kName), reinterpret_cast<const uint8_t*>(text.data()),
                                                text.size()),
                         "the options file can be written");
        CLevelEditorOptions again;
        OrbFuzz::Require(again.Load(), "written options read back");
        OrbFuzz::Require(OrbFuzz::WriteObjectText(again, false) == text, "written options read back the same");
    }
    RemoveFiles();
    return 0;
}

ORB_FUZZ_SEEDS(editor_options)
{
    CLevelEditorOptions options;
    options.ResetToDefault();
    seeds.push_back(OrbFuzz::WriteObjectText(options, false));
    // Every option away from its default, the highlight forever.
    options.m_ShowCollisionsPolygons = options.m_ShowGridPolygons = options.m_ShowPathPolygons = true;
    options.m_ShowGrid = true;
    options.m_GridSize = CPoint(-3, 2147483647);
    options.m_GridOffset = CPoint(0, -7);
    options.m_GridColor = CColor(12, 34, 56, 78);
    options.m_SnapToNearestPoint = false;
    options.m_SnapDistance = 4294967295u;
    options.m_DurationToShowSelection = kShowSelectionForever;
    options.m_EnableUndo = false;
    options.m_AddRotateAndScaleHandlesToSelectedObjects = false;
    options.m_AutoAdjustNamesOfBricksWhenCopiedAsGroup = false;
    options.m_ShowMovementOption = eShowMovementOfSelectedBricksOnly;
    seeds.push_back(OrbFuzz::WriteObjectText(options, false));
    // A hand-written file: a few keys, values out of range, a font and a row that do not exist,
    // a key of another program.
    seeds.push_back(
        "CLevelEditorOptions\r\n{\r\n\tSnap Distance=-5\r\n\tDuration To Show Selection=1e30\r\n"
        "\tEditor Font=No Such Font\r\n\tShow Movement Option=Sideways\r\n\tGrid Size=1\r\n"
        "\tUnknown Key=1\r\n}\r\n");
    // Another class, and a block that never ends.
    seeds.push_back("CBrickLayout\r\n{\r\n}\r\n");
    seeds.push_back("CLevelEditorOptions\r\n{\r\n\tGrid Offset\r\n\t{\r\n\t\tx=1\r\n");
}
