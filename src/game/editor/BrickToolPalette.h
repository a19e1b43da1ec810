// The level editor's floating tool palette: the editor's menu bar, moving between the levels of the
// active set, the level's name and background, the number of selected objects, the polygon and
// shape tools' check boxes, the editor options, the one-line validation report, the layer list
// and the style-sheet grid whose checked button names the style sheet the editor inserts and
// paints. The editor window makes one when it opens and keeps it as a child for its whole life.
// Main thread only.
#pragma once

#include "gui/JFrameWindow.h"
#include "runtime/List.h"

class CBrickBase;
class CEditorTool;
class CJButton;
class CJCheckBox;
class CJMenuBar;
class CJPopUpMenu;
class CJRadioButton;
class CJStatic;
class CLayerList;

// Palette order of two style-sheet indexes of the registry: style sheets of one background set
// by brick class name without regard to case, then by index; of two sets, the one of "Common"
// first. Negative when a goes first, 0 only for the same index.
int CompareBrickStyleSheetForPaletteSorting(unsigned int a, unsigned int b);

class CJBrickToolPalette : public CJToolPalette {
public:
    // Buttons of the style-sheet grid in one row.
    static constexpr unsigned int kButtonsPerRow = 5;
    // Size of a style-sheet button, pixels.
    static constexpr int kButtonWidth = 41;
    static constexpr int kButtonHeight = 25;

    // Builds the whole palette at the top right of the screen (or where the player last left it)
    // over the playfield's current level.
    explicit CJBrickToolPalette(const CJWindow* parent);
    ~CJBrickToolPalette() override;

    // ---- CJWindow ----
    // Follows the current level (arrows, number, name) and the polygon and shape tools (enabled,
    // current), and refreshes the validation report once a second.
    void Update(float dt) override;
    // The end of a drag that moved the palette: its position is kept for the next opening.
    void MouseDoneDragging(CPoint* point, unsigned int buttons) override;
    // The wheel and ordinary keys always go on to the editor window.
    bool MouseWheelMoved(int delta, CPoint* point) override;
    bool KeyDown(unsigned int character) override;
    // "Ed.Poly" and "Ed.Shape" both answer P: with both enabled P reaches "Ed.Poly". A hidden
    // palette (while the editor picks an object) takes no keys.
    bool ShortcutKeyDown(unsigned int character) override;
    // A new background from the pop-up; the level arrows, "Options" and the style-sheet buttons.
    bool ParentNotify(CJWindow* sender, CNotifyMessage code) override;

    // ---- The menu bar (BrickToolPaletteMenu.cpp) ----
    // The bar with "File", "Edit", "Select", "Align", "Decorations" and "Help"; its items run
    // commands of the open editor window or of this palette. The browser items come only where
    // the game grants the editor feature "Browsers".
    void BuildMenuBar();
    CJMenuBar* GetMenuBar() const { return m_pMenuBar; }

    // ---- The palette's own commands (BrickToolPaletteMenu.cpp) ----
    // Browsers opened in the editor window.
    void DoOpenAssetDependencyBrowser();
    void DoOpenListBrowser();
    void DoOpenImageBrowser();
    // The screen-layout editor.
    void DoOpenFooEdit();
    // The clipboard operations as the keys run them: handed from the screen down the active
    // windows to the one that takes them (normally the editor window).
    void DoCut();
    void DoCopy();
    void DoPaste();
    void DoDelete();
    void DoViewClipboard();
    void DoOpenScrapBook();
    // The property window on the current level, saved through the file of the set that holds it.
    void DoOpenLevelProperties();
    // The power-up odds of the current level.
    void DoOpenPowerupsWindow();

    // ---- The style-sheet grid ----
    // The style sheets offered with the level's background: those of the background's own set and
    // those of "Common", in palette order; index 0 never.
    void FillStyleSheetPalette();
    // One radio button per offered style sheet, five to a row below the layer list, and the first
    // one pressed.
    void CreateSheetPaletteButtons();
    // Presses the button of the brick's style sheet when the palette offers it.
    void SelectBrickMatching(const CBrickBase* brick);
    // The registry index of the style sheet the editor inserts and paints; 0 when the palette is
    // empty.
    unsigned int GetCurrentStyleSheet() const;
    unsigned int GetNumPaletteStyleSheets() const { return m_PaletteStyleSheets.GetCount(); }
    unsigned int GetPaletteStyleSheet(unsigned int position) const
    {
        return position < m_PaletteStyleSheets.GetCount() ? m_PaletteStyleSheets[position] : 0;
    }
    CJRadioButton* GetPaletteButton(unsigned int position) const
    {
        return position < m_PaletteButtons.GetCount() ? m_PaletteButtons[position] : nullptr;
    }
    unsigned int GetCurrentPalettePosition() const { return m_CurrentPalettePosition; }

    // ---- What the editor window tells the palette ----
    // The selected-count label takes the editor window's number of selected objects.
    void SelectionChanged();
    // The one-line report of the current level's rings and warnings: "Rings:" with the ring count,
    // then "  Warnings:" with "Missing Rings" and the problems found, or "none".
    void UpdateValidationReport();

    // ---- Children, for the editor window and tests ----
    CJButton* GetPreviousLevelButton() const { return m_pPreviousLevelButton; }
    CJButton* GetLevelNumberButton() const { return m_pLevelNumberButton; }
    CJButton* GetNextLevelButton() const { return m_pNextLevelButton; }
    CJStatic* GetLevelNameLabel() const { return m_pLevelNameLabel; }
    CJStatic* GetSelectedCountLabel() const { return m_pSelectedCountLabel; }
    CJStatic* GetValidationReportLabel() const { return m_pValidationReportLabel; }
    CJPopUpMenu* GetBackgroundPopUp() const { return m_pBackgroundPopUp; }
    CJButton* GetOptionsButton() const { return m_pOptionsButton; }
    CJCheckBox* GetPolygonToolCheckBox() const { return m_pPolygonToolCheckBox; }
    CJCheckBox* GetShapeToolCheckBox() const { return m_pShapeToolCheckBox; }
    CLayerList* GetLayerList() const { return m_pLayerList; }

private:
    // The playfield's current level index, or the level count when there is no current level.
    static unsigned int CurrentLevelIndex();
    // The arrows' enabled states, the level number and the level's name, from the playfield.
    void FollowCurrentLevel();
    // The level-number button: the editor window's level-list editor.
    void OpenLevelList();
    // The double click on a style-sheet button.
    void OpenStyleSheetProperties(unsigned int styleSheet);
    void ApplyBackground(unsigned int background);
    // Sized to hold every child below the grip, no larger.
    void FitToChildren();
    // A tool's check box follows its tool: enabled with it, unchecked once another is current.
    static void FollowTool(CJCheckBox* box, CEditorTool* tool);
    // The tool's check box was clicked: checked, the tool becomes current, else the default tool.
    static void ToolCheckBoxClicked(CJCheckBox* box, CEditorTool* tool);

    CJMenuBar* m_pMenuBar = nullptr;
    CJButton* m_pPreviousLevelButton = nullptr;
    CJButton* m_pLevelNumberButton = nullptr;
    CJButton* m_pNextLevelButton = nullptr;
    CJStatic* m_pLevelNameLabel = nullptr;
    CJStatic* m_pSelectedCountCaption = nullptr;
    CJStatic* m_pSelectedCountLabel = nullptr;
    CJStatic* m_pValidationReportLabel = nullptr;
    CJCheckBox* m_pPolygonToolCheckBox = nullptr;
    CJCheckBox* m_pShapeToolCheckBox = nullptr;
    CJStatic* m_pBackgroundCaption = nullptr;
    CJPopUpMenu* m_pBackgroundPopUp = nullptr;
    CJButton* m_pOptionsButton = nullptr;
    CArrayPOD<unsigned int> m_PaletteStyleSheets;
    CArrayPOD<CJRadioButton*> m_PaletteButtons;
    unsigned int m_CurrentPalettePosition = 0;
    float m_ReportCountdown = 0.0f;  // seconds to the next validation report
    CLayerList* m_pLayerList = nullptr;
};
