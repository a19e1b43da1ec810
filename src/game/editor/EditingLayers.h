// The layers of a level the editor edits: the background decorations, the bricks, the
// decorations drawn onto the canvas art. The layer list shows them, selection records name them.
#pragma once

class CCodeTableList;

enum CEditingLayerIDs : unsigned int {
    eBackgroundLayer = 0,
    eBrickLayer = 1,
    eCanvasArtLayer = 2,
    kNumEditingLayers = 3,
};
// The layers' display names ("Background Layer", "Brick Layer", "Canvas Art Layer").
extern CCodeTableList LayerIDsTable;
