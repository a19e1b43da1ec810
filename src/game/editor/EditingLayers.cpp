/*
 * Pairs each editing layer id with its display name and builds the table that the layer list takes
 * its labels from.
 */
#include "game/editor/EditingLayers.h"

#include "runtime/VirtualArray.h"

namespace {

const CCodeStringTable LayerIDsStrings[] = {{eBackgroundLayer, "Background Layer", nullptr},
                                            {eBrickLayer, "Brick Layer", nullptr},
                                            {eCanvasArtLayer, "Canvas Art Layer", nullptr},
                                            {0, nullptr, nullptr}};

}  // namespace

CCodeTableList LayerIDsTable(LayerIDsStrings);
