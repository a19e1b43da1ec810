// The level editor's settings: one object for the whole program, kept in "EditorOptions.txt" in
// the user data folder and edited in the property window.
#pragma once

#include <string>

#include "image/PixelTypes.h"
#include "object/Object.h"
#include "runtime/JString.h"
#include "runtime/Rect.h"

class CCodeTableList;

// "Show Movement Option": which bricks draw the editor overlays of their plug-ins.
enum CShowMovementOption : unsigned int {
    eShowAllBrickMovement = 0,
    eShowMovementOfSelectedBricksOnly = 1,
};
// The rows of "Show Movement Option" ("All Brick Movement", "Only Movement of Selected Bricks").
extern CCodeTableList ShowMovementOptionTable;

// The value of "Duration To Show Selection" that keeps the highlight on until 'D' is pressed.
constexpr float kShowSelectionForever = -1.0f;

class CLevelEditorOptions : public CObject {
    DECLARE_PERSISTENT_CLASS(CLevelEditorOptions, CObject)
    CLevelEditorOptions();
    ~CLevelEditorOptions() override;

    // The one options object: on the first call reset to its defaults, read from the file and its
    // file made known to the save hooks (GetFilePathName), so that the property window saves it
    // back there.
    static CLevelEditorOptions& Instance();
    // The options file's host path in the user data folder; the program folder may be read-only.
    static std::string GetFileHostPath();
    // For the one options object: its file's host path and true; false for any other object.
    static bool GetFilePathName(CObject* object, CJString* path);

    // Resets to the defaults and reads the options file. The file is outside data: a missing one
    // leaves the defaults silently; one that cannot be read whole leaves the defaults too, is
    // moved aside as "EditorOptions.txt.bad" and is reported (GetLastLoadFailure). False then.
    bool Load();
    // Writes the options to their file through a temporary file (making the user data folder
    // when needed); a failed write is reported to the player. False when the file was not written.
    bool Save();
    // Why the last Load refused the file; empty when it did not.
    const CJString& GetLastLoadFailure() const { return m_LastLoadFailure; }

    // The editor's 'X' key: flips "Add Rotate And Scale Handles To Selected Objects". The change
    // is kept only in memory until the options are saved.
    void ToggleRotateAndScaleHandles()
    {
        m_AddRotateAndScaleHandlesToSelectedObjects = !m_AddRotateAndScaleHandlesToSelectedObjects;
    }
    // Whether the selection highlight stays on until 'D' ("Forever").
    bool GetShowSelectionForever() const { return m_DurationToShowSelection < 0.0f; }

    bool m_ShowCollisionsPolygons = false;                      // "Show Collisions Polygons"
    bool m_ShowGridPolygons = false;                            // "Show Grid Polygons"
    bool m_ShowPathPolygons = false;                            // "Show Path Polygons"
    bool m_ShowGrid = false;                                    // "Grid/Show Grid"
    CPoint m_GridSize{40, 40};                                  // "Grid/Grid Size", pixels
    CPoint m_GridOffset{10, 10};                                // "Grid/Grid Offset", pixels
    CColor m_GridColor{0, 255, 0, 255};                         // "Grid/Grid Color"
    bool m_SnapToNearestPoint = true;                           // "Snap To Nearest Point"
    unsigned int m_SnapDistance = 6;                            // "Snap Distance", pixels
    unsigned int m_EditorFont = 0;                              // "Editor Font": item of the font list
    float m_DurationToShowSelection = 3.0f;                     // "Duration To Show Selection", seconds
    bool m_EnableUndo = true;                                   // "Enable Undo"
    bool m_AddRotateAndScaleHandlesToSelectedObjects = true;    // "Add Rotate And Scale Handles ..."
    bool m_AutoAdjustNamesOfBricksWhenCopiedAsGroup = true;     // "Auto Adjust Names Of Bricks ..."
    unsigned int m_ShowMovementOption = eShowAllBrickMovement;  // "Show Movement Option"

private:
    CJString m_LastLoadFailure;
};
