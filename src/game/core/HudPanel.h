// HUD panels: designer-made side panels for the area beside the playfield, each a skinned window
// background with a screen layout over it (one for either side), kept in the asset list
// "HudPanels"; the mascot panel also draws the mascot and the message board.
#pragma once

#include "object/LocalizedStringProperty.h"
#include "object/ObjectFileArray.h"
#include "runtime/Rect.h"

class CFrameInterface;
class CTextSubstitutionList;

class CHudPanel : public CObject {
    DECLARE_PERSISTENT_CLASS(CHudPanel, CObject)
    struct CDrawParams {
        CFrameInterface* m_pTarget = nullptr;  // the panel's surface; its origin is the top-left corner
        CTextSubstitutionList* m_pSubstitutions = nullptr;
        bool m_bLeftSide = false;
    };

    CHudPanel();
    ~CHudPanel() override;

    // The skin's empty window of the panel's size, then the side's layout over the whole target.
    virtual void Draw(CDrawParams* params);

    // The file names of the list: "<name>.HUDPanel.txt".
    static const char* GetSourceDataFileMask() { return "HUDPanel.txt"; }
    static const char* GetNativeDataFileMask() { return nullptr; }
    static bool CountSourceFilesOrFolders() { return false; }
    static const char* GetSaveExtension() { return nullptr; }

    CLocalizedStringProperty m_DisplayName;  // "Display Name"
    CPoint m_Size;                           // "Size", pixels
    unsigned int m_SkinTheme = 0;            // "JWindow Skin Theme": item of the skin-theme list
    unsigned int m_LeftLayout = 0;           // "Left Foo File": item of the layout list
    unsigned int m_RightLayout = 0;          // "Right Foo File"
    bool m_bShow = true;                     // "User Option/Show": kept for the player, never read here
    bool m_bLeft = false;                    // "User Option/Left": likewise
};

// A panel that also carries the game's mascot and message board.
class CMascotHudPanel : public CHudPanel {
    DECLARE_PERSISTENT_CLASS(CMascotHudPanel, CHudPanel)
    CMascotHudPanel();
    ~CMascotHudPanel() override;

    // The panel, then the mascot, then the board, onto the same target.
    void Draw(CDrawParams* params) override;
};

// The list "HudPanels": one "*.HUDPanel.txt" file per panel in "Resources".
class CHudPanelArray : public CObjectArrayTemplate<CHudPanel, CHudPanel> {
public:
    // Built on first use.
    static CHudPanelArray* Instance();

private:
    CHudPanelArray() = default;
};
