// The level editor's layers and the palette's list of them: a view and an edit check box per
// layer, whose flags outlive the list so they hold for the rest of the run.
#pragma once

#include "game/editor/EditingLayers.h"
#include "gui/JFrameWindow.h"
#include "runtime/JString.h"
#include "runtime/List.h"

class CJCheckBox;

class CLayerList : public CJSolidWindow {
public:
    // Fills the flags on the first construction of the run (the canvas art layer hidden, only the
    // brick layer editable), then the rows.
    explicit CLayerList(const CJWindow* parent);
    ~CLayerList() override;

    // Rebuilds the rows from the flags, top to bottom canvas art, brick and background layer;
    // each row reads: view box, edit box, layer name.
    void FillList();
    // The table name of layers 0 to 2; a higher layer is named as the canvas art layer followed by
    // a blank and the layer number minus 1, so further canvas layers can be named.
    static CJString GetLayerName(unsigned int layer);

    // The boxes' commands: the layer's flag takes the box's state. Showing or hiding a layer
    // redraws the game's whole background, so the layer appears or vanishes at once.
    void ViewCheckedBoxClicked(int layer, CJCheckBox* box);
    void EditingCheckedBoxClicked(int layer, CJCheckBox* box);

    // What the editor window answers from the flags: a layer is visible when its view flag is set,
    // and editable only when its view flag and its edit flag are both set (a hidden layer cannot
    // be edited though its edit box stays checked). False for a layer without flags.
    static bool GetIsLayerVisible(unsigned int layer);
    static bool GetIsLayerEditable(unsigned int layer);

    // The first time (the first list, or the editor window opening without one): the background
    // and brick layers shown, the brick layer editable, the canvas-art layer hidden.
    static void SetUpFlagsOnce();

    // One flag per layer; empty until the first list is made or the editor opens.
    static CArrayPOD<bool> s_LayerVisability;
    static CArrayPOD<bool> s_LayersEditing;
};
