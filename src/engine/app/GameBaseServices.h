// What the application frame needs from the areas above it: the window toolkit (the root screen
// window: its creation, update, drawing and queries) and the screen layouts (the layout list,
// finding a layout by name, drawing one onto a slide). Those areas install their functions
// here; until they do the frame has no root window and no layouts.
#pragma once

class CFont;
class CFrame;
class CFrameInterface;
class CFrameList;
class CFrameOverlayOptions;
class CJWindow;
class CTextSubstitutionList;

struct CGameBaseWindowServices {
    // The toolkit's system font and its two frame lists (CJWindow::SetFrameLists).
    void (*m_pSetWindowingServices)(CFrameList* frames, CFrameList* textures, CFont* systemFont);
    // A new screen window over the frame (CScreenWindow).
    CJWindow* (*m_pCreateScreenWindow)(CFrameInterface* frame, CFont* font);
    void (*m_pDeleteWindow)(CJWindow* window);
    // The root window's update: input dispatch and the windows' polling work.
    void (*m_pUpdateWindow)(CJWindow* window, float dt);
    // The screen window's draw of the whole tree.
    void (*m_pDrawScreenWindow)(CJWindow* window);
    bool (*m_pHasChild)(CJWindow* window);
    // The opacity of the active child; negative when there is none.
    float (*m_pActiveChildOpacity)(CJWindow* window);
    // Opens the window as a child of the root with the placement kind.
    void (*m_pOpenWindow)(CJWindow* root, CJWindow* window, unsigned int placement);
};

struct CGameBaseLayoutServices {
    // Builds the layout list "Frame Overlay Options" under "Resources".
    void (*m_pBuildLayoutList)();
    // The layout of that name, or null when the list has none.
    const CFrameOverlayOptions* (*m_pFindLayout)(const char* name);
    // Draws the layout onto the frame with the substitutions (may be null).
    void (*m_pApplyToFrame)(const CFrameOverlayOptions* layout, CFrame* frame,
                            CTextSubstitutionList* substitutions);
};

// Install (null removes); the structures must outlive their use.
void SetGameBaseWindowServices(const CGameBaseWindowServices* services);
const CGameBaseWindowServices* GetGameBaseWindowServices();
void SetGameBaseLayoutServices(const CGameBaseLayoutServices* services);
const CGameBaseLayoutServices* GetGameBaseLayoutServices();
