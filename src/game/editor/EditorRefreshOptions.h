// Small types of the level-editor window that its tools and the bricks name without the window.
#pragma once

// How the editor window refreshes itself: 0 empties the selection before the bricks are spawned
// again, 1 keeps it (bricks pass 1 after a property edit).
struct CRefreshOptions {
    unsigned int m_Options = 0;
};

// How a selection call treats the selection: 0 replaces it, 1 adds to it.
enum ESelectBrickMode : unsigned int {
    eSelectReplace = 0,
    eSelectAdd = 1,
};
