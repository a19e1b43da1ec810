// The level editor's tool palette.
#include "game/editor/BrickToolPalette.h"

#include <algorithm>

#include "editors/EditorTool.h"
#include "game/bricks/RoundValidation.h"
#include "game/core/Backgrounds.h"
#include "game/core/BrickBase.h"
#include "game/core/BrickLayout.h"
#include "game/core/BrickStyleSheet.h"
#include "game/core/LayeredSprite.h"
#include "game/core/LevelEditorOptions.h"
#include "game/core/Playfield.h"
#include "game/editor/BrickLayoutEditor.h"
#include "game/editor/LayerList.h"
#include "game/editor/SpriteWindow.h"
#include "gui/JComboBox.h"
#include "gui/JMenu.h"
#include "gui/JScreenWindow.h"
#include "gui/JWindowControls.h"
#include "image/Frame.h"
#include "object/VirtualTree.h"
#include "platform/ScreenFrame.h"
#include "runtime/Command.h"

namespace {

// Black pointers left and right: the level arrows' titles.
constexpr int kPreviousLevelGlyph = 0x25C4;
constexpr int kNextLevelGlyph = 0x25BA;
// The characters of the left and right arrow keys.
constexpr int kLeftArrowKey = 11;
constexpr int kRightArrowKey = 12;
// The level name label is as wide as this many characters; longer names are cut there.
constexpr unsigned int kLevelNameWidthInCharacters = 26;
// The palette's section of the window settings file.
constexpr const char* kPositionSection = "Brick Tool Palette";
// Seconds between two validation reports.
constexpr float kReportInterval = 1.0f;
// The key of both tools' check boxes.
constexpr unsigned int kToolHotKey = 'P';

// The index of the background definition "Common", or -1 when the data has none.
int CommonBackgroundSet()
{
    const unsigned int index = CBackgroundDefinitionList::Instance()->Find("Common");
    return index == CVirtualArray::NotFound ? -1 : int(index);
}

// The background set of the style sheet at the registry index (loading it), or -1 without one.
int BackgroundSetOf(unsigned int index)
{
    CBrickStyleSheetArray* registry = CBrickStyleSheetArray::Instance();
    const CBrickStyleSheet* sheet = index < registry->GetNumItems() ? registry->GetObject(index) : nullptr;
    return sheet ? int(sheet->GetBackgroundSet()) : -1;
}

const char* BrickClassNameOf(unsigned int index)
{
    CBrickStyleSheetArray* registry = CBrickStyleSheetArray::Instance();
    const CBrickStyleSheet* sheet = index < registry->GetNumItems() ? registry->GetObject(index) : nullptr;
    return sheet ? sheet->GetBrickClassName() : "";
}

int CompareIgnoringCase(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        const int ca = std::tolower(static_cast<unsigned char>(*a));
        const int cb = std::tolower(static_cast<unsigned char>(*b));
        if (ca != cb || !ca)
            return ca - cb;
    }
}

}  // namespace

int CompareBrickStyleSheetForPaletteSorting(unsigned int a, unsigned int b)
{
    const int setA = BackgroundSetOf(a);
    const int setB = BackgroundSetOf(b);
    if (setA == setB) {
        const int byClass = CompareIgnoringCase(BrickClassNameOf(a), BrickClassNameOf(b));
        if (byClass)
            return byClass;
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    const int common = CommonBackgroundSet();
    if (setA == common)
        return -1;
    if (setB == common)
        return 1;
    // Two sets neither of which is "Common" (never both in one palette): by set, so that the
    // order stays one order whichever operand comes first.
    return setA < setB ? -1 : 1;
}

CJBrickToolPalette::CJBrickToolPalette(const CJWindow* parent) : CJToolPalette(parent, eHandleTop)
{
    CBrickLayout* level = CPlayfield::Instance()->GetBrickLayout();

    BuildMenuBar();
    AddChild(m_pMenuBar, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);

    m_pPreviousLevelButton = new CJButton(this, CJString(kPreviousLevelGlyph, 1), nullptr);
    m_pPreviousLevelButton->SetHotKey(kLeftArrowKey);
    AddChild(m_pPreviousLevelButton, eWinPosBelowPrevious, nullptr, 6, kDefaultSpacing, 0);

    CJString number;
    CPlayfield::FormatRoundNumber(&number, CurrentLevelIndex());
    m_pLevelNumberButton = new CJButton(this, number, nullptr);
    m_pLevelNumberButton->SetCommand(
        new CObjectFunctionCommand<CJBrickToolPalette>(this, &CJBrickToolPalette::OpenLevelList));
    AddChild(m_pLevelNumberButton, eWinPosRightOfPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);

    m_pNextLevelButton = new CJButton(this, CJString(kNextLevelGlyph, 1), nullptr);
    m_pNextLevelButton->SetHotKey(kRightArrowKey);
    AddChild(m_pNextLevelButton, eWinPosRightOfPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);

    m_pLevelNameLabel = new CJStatic(this, CJString('x', kLevelNameWidthInCharacters));
    AddChild(m_pLevelNameLabel, eWinPosRightOfPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);

    m_pBackgroundCaption = new CJStatic(this, "Background:");
    AddChild(m_pBackgroundCaption, eWinPosBelow, m_pPreviousLevelButton, kDefaultSpacing, kDefaultSpacing, 0);

    CBackgroundDefinitionList* backgrounds = CBackgroundDefinitionList::Instance();
    m_pBackgroundPopUp = new CJPopUpMenu(this, backgrounds->GetVirtualTree(), 30, nullptr);
    if (level)
        m_pBackgroundPopUp->SetCurSel(level->m_BackgroundType, eDoNotNotifyParent);
    m_pBackgroundPopUp->SetWidth(m_pNextLevelButton->GetPos().right - m_pPreviousLevelButton->GetPos().left);
    AddChild(m_pBackgroundPopUp, eWinPosRightOfPreviousCentred, nullptr, kDefaultSpacing, kDefaultSpacing, 0);

    m_pSelectedCountCaption = new CJStatic(this, "Qty. Selected:");
    AddChild(m_pSelectedCountCaption, eWinPosBelow, m_pBackgroundCaption, kDefaultSpacing, kDefaultSpacing, 0);
    m_pSelectedCountLabel = new CJStatic(this, "0");
    AddChild(m_pSelectedCountLabel, eWinPosRightOfPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);

    // A check box draws its square on its very left edge, where captions and buttons keep a margin
    // inside their own: the tool boxes are set in by the edge margin so that their squares stay
    // clear of the palette's frame. "Options" stands an edge margin right of the wider box,
    // centred on the two, and the report starts below whichever of them ends lower.
    const auto placeAt = [this](CJWindow* child, int x, int y) {
        child->SetXYPos(x, y);
        AddChild(child, eWinPosKeep, nullptr, 0, 0, 0);
    };
    const int left = m_pSelectedCountCaption->GetPos().left;
    m_pShapeToolCheckBox = new CJCheckBox(this, "Ed.Shape", nullptr);
    m_pShapeToolCheckBox->SetHotKeyAddCharacterToTitleIfNotInTitleAlready(kToolHotKey);
    placeAt(m_pShapeToolCheckBox, left + GetEdgeMargin(), m_pSelectedCountCaption->GetPos().bottom + GetSpacingY());
    m_pPolygonToolCheckBox = new CJCheckBox(this, "Ed.Poly", nullptr);
    m_pPolygonToolCheckBox->SetHotKeyAddCharacterToTitleIfNotInTitleAlready(kToolHotKey);
    placeAt(m_pPolygonToolCheckBox, left + GetEdgeMargin(), m_pShapeToolCheckBox->GetPos().bottom + GetSpacingY());
    // Until the editor says otherwise there is no tool to switch to.
    m_pShapeToolCheckBox->SetEnabled(false);
    m_pPolygonToolCheckBox->SetEnabled(false);

    const CRect& shape = m_pShapeToolCheckBox->GetPos();
    const CRect& polygon = m_pPolygonToolCheckBox->GetPos();
    m_pOptionsButton = new CJButton(this, "Options", nullptr);
    const int boxesHeight = polygon.bottom - shape.top;
    placeAt(m_pOptionsButton, std::max(shape.right, polygon.right) + GetEdgeMargin(),
            shape.top + std::max(0, (boxesHeight - m_pOptionsButton->GetHeight()) / 2));

    m_pValidationReportLabel = new CJStatic(this, "");
    placeAt(m_pValidationReportLabel, left,
            std::max(polygon.bottom, m_pOptionsButton->GetPos().bottom) + GetSpacingY());

    m_pLayerList = new CLayerList(this);
    AddChild(m_pLayerList, eWinPosBelowPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);

    FollowCurrentLevel();
    FillStyleSheetPalette();
    CreateSheetPaletteButtons();
    m_pMenuBar->SetWidth(GetWidth() - 2 * GetEdgeMargin());

    const CScreenWindow* screen = GetScreenWindow();
    const int screenWidth = screen ? screen->GetWidth() : int(CScreenFrame::kWidth);
    SetXYPos(screenWidth - GetWidth(), 0);
    LoadPosition(kPositionSection, false);
    // The position is written when the designer has moved the palette (below), while the editor
    // is open: the window tree would write it as the palette goes, after the editor has closed
    // into a game, where the game reports every file read as one made during play.
    m_PositionSection = CJString();
}

CJBrickToolPalette::~CJBrickToolPalette()
{
    m_ReportCountdown = 0.0f;
    m_PaletteButtons.Set(nullptr, 0);
    m_PaletteStyleSheets.Set(nullptr, 0);
}

// ---- CJWindow ----

void CJBrickToolPalette::Update(float dt)
{
    CJToolPalette::Update(dt);
    FollowTool(m_pPolygonToolCheckBox, pBrickLayoutEditorWindow ? pBrickLayoutEditorWindow->GetPolygonTool() : nullptr);
    FollowTool(m_pShapeToolCheckBox, pBrickLayoutEditorWindow ? pBrickLayoutEditorWindow->GetShapeTool() : nullptr);
    m_ReportCountdown -= dt;
    if (m_ReportCountdown < 0.0f) {
        m_ReportCountdown = kReportInterval;
        UpdateValidationReport();
    }
    FollowCurrentLevel();
}

void CJBrickToolPalette::MouseDoneDragging(CPoint* point, unsigned int buttons)
{
    CJToolPalette::MouseDoneDragging(point, buttons);
    SavePosition(kPositionSection, false);
}

bool CJBrickToolPalette::MouseWheelMoved(int, CPoint*) { return false; }

bool CJBrickToolPalette::KeyDown(unsigned int) { return false; }

bool CJBrickToolPalette::ShortcutKeyDown(unsigned int character)
{
    // Hidden while the editor picks an object for another window: its menu keys and level
    // arrows would change the selection or the level under the picker.
    if (!IsVisible())
        return false;
    // The toolkit would hand P to the first enabled box, "Ed.Shape". When both are enabled the
    // first selected object is a brick (the polygon tool edits the selection's first brick, the
    // shape tool its first decoration), and P goes to the box that edits the object picked first.
    const bool toolKey = (character & 0xFFu) == kToolHotKey || (character & 0xFFu) == 'p';
    if (toolKey && m_pPolygonToolCheckBox->IsEnabled() && m_pShapeToolCheckBox->IsEnabled()) {
        CJWindowDispatchScope scope;
        return m_pPolygonToolCheckBox->ActivatedByShortcutMessage();
    }
    return CJToolPalette::ShortcutKeyDown(character);
}

bool CJBrickToolPalette::ParentNotify(CJWindow* sender, CNotifyMessage code)
{
    if (!sender)
        return false;
    if (code == eNotifyValueChanged) {
        if (sender == m_pBackgroundPopUp)
            ApplyBackground(unsigned(m_pBackgroundPopUp->GetCurSel()));
        return true;
    }
    if (code != eNotifyActivated)
        return true;
    if (sender == m_pPolygonToolCheckBox) {
        ToolCheckBoxClicked(m_pPolygonToolCheckBox,
                            pBrickLayoutEditorWindow ? pBrickLayoutEditorWindow->GetPolygonTool() : nullptr);
        return true;
    }
    if (sender == m_pShapeToolCheckBox) {
        ToolCheckBoxClicked(m_pShapeToolCheckBox,
                            pBrickLayoutEditorWindow ? pBrickLayoutEditorWindow->GetShapeTool() : nullptr);
        return true;
    }
    if (sender == m_pOptionsButton) {
        CLevelEditorOptions* options = &CLevelEditorOptions::Instance();
        ObjectEditorSaysToSelectObect(options, options, nullptr);
        return true;
    }
    if (sender == m_pPreviousLevelButton || sender == m_pNextLevelButton) {
        const unsigned int index = CurrentLevelIndex();
        const unsigned int count = CPlayfield::Instance()->GetTotalNumberOfRounds();
        // The editor closes (saving the level being left) and opens again: this palette goes with
        // it, so nothing of it is touched afterwards.
        if (sender == m_pPreviousLevelButton && index != 0 && index < count)
            CBrickLayoutEditorWindow::EditRound(index - 1);
        else if (sender == m_pNextLevelButton && index + 1 < count)
            CBrickLayoutEditorWindow::EditRound(index + 1);
        return true;
    }
    for (unsigned int position = 0; position < m_PaletteButtons.GetCount(); ++position)
        if (sender == m_PaletteButtons[position]) {
            m_CurrentPalettePosition = position;
            break;
        }
    return true;
}

// ---- The style-sheet grid ----

void CJBrickToolPalette::FillStyleSheetPalette()
{
    m_PaletteStyleSheets.Set(nullptr, 0);
    CBrickLayout* level = CPlayfield::Instance()->GetBrickLayout();
    const int background = level ? int(level->m_BackgroundType) : -1;
    const int common = CommonBackgroundSet();
    CBrickStyleSheetArray* registry = CBrickStyleSheetArray::Instance();
    for (unsigned int i = 1; i < registry->GetNumItems(); ++i) {
        const int set = BackgroundSetOf(i);
        if (set >= 0 && (set == common || set == background))
            m_PaletteStyleSheets.Add(i);
    }
    std::sort(m_PaletteStyleSheets.begin(), m_PaletteStyleSheets.end(),
              [](unsigned int a, unsigned int b) { return CompareBrickStyleSheetForPaletteSorting(a, b) < 0; });
}

void CJBrickToolPalette::CreateSheetPaletteButtons()
{
    for (unsigned int i = m_PaletteButtons.GetCount(); i-- > 0;)
        delete m_PaletteButtons[i];
    m_PaletteButtons.Set(nullptr, 0);
    m_CurrentPalettePosition = 0;
    if (m_PaletteStyleSheets.GetCount() == 0) {
        FitToChildren();
        return;
    }

    CBrickStyleSheetArray* registry = CBrickStyleSheetArray::Instance();
    CPlayfield* playfield = CPlayfield::Instance();
    for (unsigned int position = 0; position < m_PaletteStyleSheets.GetCount(); ++position) {
        const unsigned int index = m_PaletteStyleSheets[position];
        CBrickStyleSheet* sheet = registry->GetObject(index);

        CJString toolTip;
        if (CBrickBase* brick =
                registry->CreateNewBrickAIUsingStyleSheet(index, CBrickStyleSheetArray::eCopy, nullptr)) {
            toolTip = brick->GetCompositedFriendlyName();
            delete brick;
        }

        CJButton* group = position ? m_PaletteButtons[position - 1] : nullptr;
        auto* button = new CJRadioButton(this, registry->GetDisplayString(index), group);
        button->SetDoubleClickCommand(new CObjectFunctionLParamCommand<CJBrickToolPalette, unsigned int>(
            this, &CJBrickToolPalette::OpenStyleSheetProperties, index));

        CSpriteWindow* preview = nullptr;
        if (auto* image = dynamic_cast<CFrame*>(sheet ? sheet->GetEditorButtonImage() : nullptr)) {
            button->SetImage(image, false, true);
        } else {
            button->SetTitleBlank();
            // A canvas brick shows its bevel, not a painting of the level's decorations.
            const bool painting = playfield->m_CreatingPlayfieldBricks;
            playfield->m_CreatingPlayfieldBricks = false;
            CLayeredSprite* sprite =
                registry->CreateNewBrickSpriteUsingStyleSheet(index, CBrickStyleSheetArray::eCopy, nullptr, nullptr);
            playfield->m_CreatingPlayfieldBricks = painting;
            preview = new CSpriteWindow(button, sprite);
            button->AddChild(preview, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
        }

        button->SetSize(kButtonWidth, kButtonHeight);
        if (preview)
            preview->SetXYPos((kButtonWidth - preview->GetWidth()) / 2, (kButtonHeight - preview->GetHeight()) / 2);
        button->SetToolTip(&toolTip, 1);
        m_PaletteButtons.Add(button);

        if (position == 0)
            AddChild(button, eWinPosBelow, m_pLayerList, kDefaultSpacing, kDefaultSpacing, 0);
        else if (position % kButtonsPerRow == 0)
            AddChild(button, eWinPosBelow, m_PaletteButtons[position - kButtonsPerRow], kDefaultSpacing,
                     kDefaultSpacing, 0);
        else
            AddChild(button, eWinPosRightOfPreviousBottoms, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    }
    m_PaletteButtons[0]->Pressed();
    FitToChildren();
}

void CJBrickToolPalette::FitToChildren()
{
    // Children sit below the drag grip: the palette's own growth while they were added leaves the
    // grip's height out, so the last row would lie under the frame's edge.
    int right = 0;
    int bottom = 0;
    for (CJWindow* child = GetFirstChild(); child; child = child->GetNext()) {
        right = std::max(right, int(child->GetPos().right));
        bottom = std::max(bottom, int(child->GetPos().bottom));
    }
    SetSize(GetOrigonLeft() + right + GetEdgeMargin(), GetOrigonTop() + bottom + GetEdgeMargin());
}

void CJBrickToolPalette::SelectBrickMatching(const CBrickBase* brick)
{
    if (!brick)
        return;
    for (unsigned int position = 0; position < m_PaletteStyleSheets.GetCount(); ++position)
        if (m_PaletteStyleSheets[position] == brick->GetStyleSheetIndex()) {
            if (position < m_PaletteButtons.GetCount())
                m_PaletteButtons[position]->Pressed();
            return;
        }
}

unsigned int CJBrickToolPalette::GetCurrentStyleSheet() const
{
    return m_CurrentPalettePosition < m_PaletteStyleSheets.GetCount() ? m_PaletteStyleSheets[m_CurrentPalettePosition]
                                                                      : 0;
}

// ---- What the editor window tells the palette ----

void CJBrickToolPalette::SelectionChanged()
{
    m_pSelectedCountLabel->SetValue(
        pBrickLayoutEditorWindow ? int(pBrickLayoutEditorWindow->GetNumberOfSelectedObjects()) : 0);
}

void CJBrickToolPalette::UpdateValidationReport()
{
    m_ReportCountdown = kReportInterval;
    CBrickLayout* level = CPlayfield::Instance()->GetBrickLayout();
    CRingCounter rings;
    const bool ringsPass = rings.Evaluate(level);
    CJString report("Rings:");
    report += rings.GetMessage();
    CBadBricksCounter badBricks;
    badBricks.Evaluate(level);
    report += "  Warnings:";
    if (!ringsPass)
        report += "Missing Rings";
    if (!badBricks.GetMessage().IsEmpty()) {
        if (!ringsPass)
            report += ", ";
        report += badBricks.GetMessage();
    } else if (ringsPass) {
        report += "none";
    }
    m_pValidationReportLabel->SetTitle(report);
    m_pValidationReportLabel->SetWidth(GetWidth() - 2 * GetEdgeMargin());
}

// ---- Private ----

unsigned int CJBrickToolPalette::CurrentLevelIndex()
{
    CPlayfield* playfield = CPlayfield::Instance();
    const unsigned int count = playfield->GetTotalNumberOfRounds();
    return playfield->m_RoundIndex < count ? playfield->m_RoundIndex : count;
}

void CJBrickToolPalette::FollowCurrentLevel()
{
    CPlayfield* playfield = CPlayfield::Instance();
    const unsigned int index = CurrentLevelIndex();
    const unsigned int count = playfield->GetTotalNumberOfRounds();
    m_pPreviousLevelButton->SetEnabled(index != 0 && index < count);
    m_pNextLevelButton->SetEnabled(index + 1 < count);
    CJString number;
    if (index < count)
        CPlayfield::FormatRoundNumber(&number, index);
    if (number.Compare(m_pLevelNumberButton->GetTitleJ()) != 0)
        m_pLevelNumberButton->SetTitle(number);
    CBrickLayout* level = playfield->GetBrickLayout();
    const CJString name = level ? level->GetDisplayName() : CJString();
    if (name.Compare(m_pLevelNameLabel->GetTitleJ()) != 0)
        m_pLevelNameLabel->SetTitleWithoutResizing(name);
}

void CJBrickToolPalette::FollowTool(CJCheckBox* box, CEditorTool* tool)
{
    if (tool)
        tool->AutoSetEnabled();
    box->SetEnabled(tool && tool->IsEnabled());
    const CEditorTool* current = pBrickLayoutEditorWindow ? pBrickLayoutEditorWindow->GetCurrentTool() : nullptr;
    if (box->GetValue() && (!tool || current != tool))
        box->SetValue(0u);
}

void CJBrickToolPalette::ToolCheckBoxClicked(CJCheckBox* box, CEditorTool* tool)
{
    if (!pBrickLayoutEditorWindow)
        return;
    if (box->GetValue() && tool)
        pBrickLayoutEditorWindow->SelectCustomTool(tool);
    else
        pBrickLayoutEditorWindow->SwitchFromSpecialToolModeToStandDefaultTool();
}

void CJBrickToolPalette::OpenLevelList()
{
    if (pBrickLayoutEditorWindow)
        pBrickLayoutEditorWindow->DoEditRoundSet();
}

void CJBrickToolPalette::OpenStyleSheetProperties(unsigned int styleSheet)
{
    OpenPropertiesForBrickStyleSheet(styleSheet);
}

void CJBrickToolPalette::ApplyBackground(unsigned int background)
{
    CBackgroundDefinitionList* backgrounds = CBackgroundDefinitionList::Instance();
    CPlayfield* playfield = CPlayfield::Instance();
    CBrickLayout* level = playfield->GetBrickLayout();
    if (!level)
        return;
    // A folder of the list is no background; a read-only level keeps its background, as it keeps
    // every other change, and the editor says why once the button is up. Either way the pop-up
    // shows the level's background again.
    const bool refused = pBrickLayoutEditorWindow && !pBrickLayoutEditorWindow->IsLevelWritable();
    if (background >= backgrounds->GetNumItems() || refused) {
        if (refused)
            pBrickLayoutEditorWindow->RefuseModification();
        m_pBackgroundPopUp->SetCurSel(level->m_BackgroundType, eDoNotNotifyParent);
        return;
    }
    level->m_BackgroundType = background;
    playfield->SetBackgroundFrame(level->GetBackgroundColor(), backgrounds->GetObject(background), nullptr, true);
    FillStyleSheetPalette();
    CreateSheetPaletteButtons();
}
