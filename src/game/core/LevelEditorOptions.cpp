// The level editor's settings and their file in the user data folder.
#include "game/core/LevelEditorOptions.h"

#include "app/DamagedFileReport.h"
#include "app/GameBase.h"
#include "game/core/FrameSelectors.h"
#include "game/progress/UserDataFiles.h"
#include "image/ColorProperty.h"
#include "object/ObjectStream.h"
#include "object/PropertyDeclaration.h"
#include "object/SaveHack.h"
#include "runtime/File.h"
#include "runtime/FileTools.h"
#include "runtime/Hal.h"
#include "runtime/VirtualArray.h"
#include "text/FontList.h"

namespace {

const char kOptionsFileName[] = "EditorOptions.txt";

const CCodeStringTable ShowMovementOptionStrings[] = {
    {eShowAllBrickMovement, "All Brick Movement", nullptr},
    {eShowMovementOfSelectedBricksOnly, "Only Movement of Selected Bricks", nullptr},
    {0, nullptr, nullptr}};

// The property window saves the options object into its own file; every other object is left to
// the hooks after this one.
bool SaveOptionsObject(CObject* object, bool& saved)
{
    CLevelEditorOptions* options = dynamic_cast<CLevelEditorOptions*>(object);
    if (!options || options != &CLevelEditorOptions::Instance())
        return false;
    saved = options->Save();
    return true;
}

}  // namespace

CCodeTableList ShowMovementOptionTable(ShowMovementOptionStrings);

IMPLEMENT_PERSISTENT_CLASS(CLevelEditorOptions, 1.0f)

void CLevelEditorOptions::AddProperties()
{
    using C = CLevelEditorOptions;
    auto d = Declare<C>();
    d.Bool("Show Collisions Polygons", &C::m_ShowCollisionsPolygons);
    d.Bool("Show Grid Polygons", &C::m_ShowGridPolygons);
    d.Bool("Show Path Polygons", &C::m_ShowPathPolygons);
    d.Bool("Grid/Show Grid", &C::m_ShowGrid);
    d.Point("Grid/Grid Size", &C::m_GridSize).Default(40, 40);
    d.Point("Grid/Grid Offset", &C::m_GridOffset).Default(10, 10);
    d.Add<CColorRow>("Grid/Grid Color", &C::m_GridColor).Default(0, 255, 0, 255);
    d.Bool("Snap To Nearest Point", &C::m_SnapToNearestPoint).Default(true);
    d.Uint("Snap Distance", &C::m_SnapDistance).Units("pixels").Default(6);
    // Fonts differ between installations: a font the list lacks is its first item.
    d.List<CFirstItemWhenMissingListProperty>("Editor Font", &C::m_EditorFont, &FontList)
        .Default("Plain White 12")
        .Description("Will not take affect until the next time the editor is opened");
    d.Float("Duration To Show Selection", &C::m_DurationToShowSelection)
        .Units("Seconds")
        .Default(3.0f)
        .Range(0.0f, 99999.0f)
        .Step(0.25f)
        .SpecialValue(kShowSelectionForever, "Forever")
        .Description("Press 'D' to temporarily turn on or off the selection highlight");
    d.Bool("Enable Undo", &C::m_EnableUndo).Default(true);
    d.Bool("Add Rotate And Scale Handles To Selected Objects", &C::m_AddRotateAndScaleHandlesToSelectedObjects)
        .Default(true)
        .Description("Shortcut key to toggle on and off is 'X'");
    d.Bool("Auto Adjust Names Of Bricks When Copied As Group", &C::m_AutoAdjustNamesOfBricksWhenCopiedAsGroup)
        .Default(true)
        .Description(
            "When this option is on, copying and posting a group of bricks will cause the newly pasted "
            "bricks to automatically get new names if they are referenced by any bricks that were copied "
            "in the same group. All references will automatically be updated to use the new names.");
    d.List("Show Movement Option", &C::m_ShowMovementOption, &ShowMovementOptionTable).Default("All Brick Movement");
}

CLevelEditorOptions::CLevelEditorOptions() { InitProperties(); }
CLevelEditorOptions::~CLevelEditorOptions() { FreeProperties(); }

CLevelEditorOptions& CLevelEditorOptions::Instance()
{
    static CLevelEditorOptions* s_pOptions = [] {
        // Lives to the end of the process: bricks drawn while the program shuts down still ask.
        auto* options = new CLevelEditorOptions;
        options->Load();
        RegisterObjectPathNameFunc(&CLevelEditorOptions::GetFilePathName);
        GetSaveFuncList().Add(&SaveOptionsObject);
        return options;
    }();
    return *s_pOptions;
}

std::string CLevelEditorOptions::GetFileHostPath() { return UserDataHostPath(kOptionsFileName); }

bool CLevelEditorOptions::GetFilePathName(CObject* object, CJString* path)
{
    if (!object || object != &Instance())
        return false;
    if (path)
        *path = CJString(GetFileHostPath().c_str());
    return true;
}

bool CLevelEditorOptions::Load()
{
    m_LastLoadFailure.Empty();
    ResetToDefault();
    bool rejected = false;
    {
        CObjectStream stream;
        if (!stream.Open(kOptionsFileName, FILE_BASE_USER | FILE_READ, CObjectStream::eReferencesOff))
            return true;
        stream.SetDataIsFromOutside(true);
        // The class line (when there is one) must name this class; a file that holds no whole
        // options block is refused.
        if (!ReadAscii(&stream) || stream.GetLoadHasFailed()) {
            rejected = true;
            m_LastLoadFailure =
                stream.GetLoadHasFailed() ? stream.GetLoadFailureMessage() : CJString("the file holds no options");
        }
        stream.Close();
    }
    if (!rejected)
        return true;
    // Nothing of a file read part-way is kept.
    ResetToDefault();
    ReportDamagedFileKeptAside(
        CJString("The level editor options file \"EditorOptions.txt\" is damaged and the default options are used"),
        KeepDamagedFileAside(GetFileHostPath().c_str()), m_LastLoadFailure);
    return false;
}

bool CLevelEditorOptions::Save()
{
    // The writer reports a failed write to the player itself.
    return WriteAscii(GetFileHostPath().c_str(), FILE_MAKE_FOLDERS);
}
