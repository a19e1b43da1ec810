// The level-editor window: its life cycle, update, drawing, input dispatch and commands.
#include "game/editor/BrickLayoutEditor.h"

#include <algorithm>
#include <cmath>

#include "app/Keyboard.h"
#include "app/Mouse.h"
#include "editors/EditorTool.h"
#include "editors/ImageBrowser.h"
#include "editors/ImageBrowserBridges.h"
#include "editors/ObjectEditor.h"
#include "editors/PropertyEditorMakers.h"
#include "game/core/Backgrounds.h"
#include "game/core/BrickBase.h"
#include "game/core/BrickLayout.h"
#include "game/core/BrickStyleSheet.h"
#include "game/core/CatalogWindows.h"
#include "game/core/Decorations.h"
#include "game/core/LayeredSprite.h"
#include "game/core/Playfield.h"
#include "game/core/RoundSet.h"
#include "game/core/ScrollManager.h"
#include "game/editor/BrickPolygonEditor.h"
#include "game/editor/BrickToolPalette.h"
#include "game/editor/DecorationShapeEditor.h"
#include "game/editor/LayerList.h"
#include "game/frontend/SelectRoundSetMenu.h"
#include "game/progress/Stats.h"
#include "game/progress/Tutorials.h"
#include "geometry/Polygon2D.h"
#include "gui/ClassicTheme.h"
#include "gui/JMessageBox.h"
#include "gui/JScreenWindow.h"
#include "image/Frame.h"
#include "image/OffsetClippedProxyFrame.h"
#include "object/SaveHack.h"
#include "object/Undo.h"
#include "object/VirtualTree.h"
#include "runtime/Cheat.h"
#include "runtime/Command.h"
#include "runtime/Hal.h"
#include "text/FontList.h"

// Runs the level editor as a window over the playfield, with this pointer naming the one that is
// open. Activate creates it and Deactivate saves and ends it; switching levels, test play and
// leaving go through Deactivate and stop if the save fails. Most input goes to child windows, then
// the current tool, then the window's own handling, with points converted to playfield coordinates
// on the way. Changes to the level are followed by Refresh, which spawns the bricks again, while
// Update takes the undo checkpoints and notices changes made elsewhere.
CBrickLayoutEditorWindow* pBrickLayoutEditorWindow = nullptr;

// Update advances this and the sprite overlay hands it to the bricks, so the bricks drawn between
// two updates see the same number.
unsigned int EditorDrawFrameNumber = 0;

namespace {

CPlayfield* Playfield() { return CPlayfield::Instance(); }

// The round the editor works on: the playfield's current one while it is a level of the active
// set, else none (kNoRound).
constexpr unsigned int kNoRound = 0xFFFFFFFFu;
unsigned int EditedRoundIndex()
{
    // In a set of 20 rounds, index 19 is edited as it is and index 20 gives kNoRound.
    CPlayfield* playfield = Playfield();
    return playfield->m_RoundIndex < playfield->GetTotalNumberOfRounds() ? playfield->m_RoundIndex : kNoRound;
}

void DisplayTutorial(const char* name, bool force)
{
    // A name that is not in the tutorial list shows nothing and is not an error.
    CTutorialArray* tutorials = CTutorialArray::Instance();
    const unsigned int index = tutorials->FindNoFail(name);
    if (index != CVirtualArray::NotFound)
        CTutorial::Display(index, force);
}

// Installed as a hook by InstallObjectEditorHooks, so that other code can ask without knowing the
// window class.
bool LevelEditorIsOpen() { return pBrickLayoutEditorWindow != nullptr; }

// The key codes the editor reads while it handles a key or a drag.
bool EitherShiftIsDown()
{
    CKeyboard& keys = CKeyboard::Instance();
    return keys.KeyIsDown(42) || keys.KeyIsDown(54);
}

}  // namespace

// ======================================================================================
// Life cycle
// ======================================================================================

CBrickLayoutEditorWindow::CBrickLayoutEditorWindow() : CJWindow(CScreenWindow::Active(), "Editor")
{
    // Undo is connected before the round starts below. EndEditing takes both functions away again.
    CUndo::SetInstanceFunctionPointer(&GetUndoInstance);
    CUndo::SetGetCurrentLevelStateFunction(&CBrickLayoutEditorWindow::GetCurrentLevelState);

    m_CanvasArtChecksum = 0;
    m_SelectionMoved = false;
    m_HighlightTimeLeft = -1.0f;
    // Set early, because the static functions called during the rest of the construction find the
    // editor through this pointer.
    pBrickLayoutEditorWindow = this;
    CCheatManager::Instance()->DisableCheats();
    m_LevelWritable = false;
    m_ModificationRefused = false;
    m_pCurrentTool = nullptr;
    m_pToolPalette = nullptr;
    m_HighlightToggle = false;
    // The point (-1, -1) means that no rubber band is being dragged; Draw tests for exactly this
    // value.
    m_RubberBandStart = CPoint(-1, -1);

    // The polygon and shape tools live as long as the window; the rotate-and-scale tool is the
    // default.
    m_pPolygonTool = new CBrickPolygonEditor(this);
    m_pShapeTool = new CDecorationShapeEditor(this);
    m_pRotateAndScaleTool = new CRotateAndScaleTool(this, this);
    m_SnapCarry = CPoint(0, 0);
    m_pPickClient = nullptr;

    // The playfield asks which layers to draw as soon as the editor exists.
    CLayerList::SetUpFlagsOnce();

    SetSkinTheme(&CJWindowClassicTheme::Instance());
    const CLevelEditorOptions& options = CLevelEditorOptions::Instance();
    if (options.m_EditorFont < FontList.GetNumItems())
        if (CFont* font = FontList.GetObject(options.m_EditorFont))
            SetFont(font);

    CRect whole(0, 0, 9999, 9999);
    SetPos(&whole);

    SelectBrick(nullptr, eSelectReplace);

    CPlayfield* playfield = Playfield();
    // When the playfield is on no valid round, the editor opens the first one.
    const unsigned int round = EditedRoundIndex() == kNoRound ? 0 : EditedRoundIndex();
    playfield->StartNewGame(round, CInfo::GetLevelOfDifficulty(), false, true, false, false);

    m_pToolPalette = new CJBrickToolPalette(this);
    AddChild(m_pToolPalette, eWinPosKeep, nullptr, -1000, -1000, 0);
    ActivateChild(m_pToolPalette);

    CBrickLayout* level = playfield->GetBrickLayout();
    // Read only after StartNewGame, when the playfield has the round's layout. Without a layout
    // the level counts as not writable, and Insert, Paste and saving go by this flag.
    m_LevelWritable = level && level->GetIsWriteable();

    DisplayTutorial("Editor", false);

    // The simulation's brick list is emptied before Refresh spawns the bricks for editing.
    if (CPlayfieldSimulationData* lists = playfield->GetSimulationData())
        lists->m_Bricks.Destroy();

    SelectCustomTool(m_pRotateAndScaleTool);
    // Option 0 also clears the selection; the refreshes that follow an edit pass 1 to keep it.
    Refresh(CRefreshOptions{0});
}

// A bare window only registers itself as the open editor. It creates no tools, starts no round and
// installs no undo functions, so the destructor and Deactivate skip the normal ending for it.
CBrickLayoutEditorWindow::CBrickLayoutEditorWindow(const CJWindow* parent) : CJWindow(parent, "Editor"), m_Bare(true)
{
    pBrickLayoutEditorWindow = this;
}

CBrickLayoutEditorWindow::~CBrickLayoutEditorWindow()
{
    m_Selection.RemoveAll();
    if (m_Bare) {
        // The pointer is cleared only while it still names this window, since another editor may
        // have registered itself in the meantime.
        if (pBrickLayoutEditorWindow == this)
            pBrickLayoutEditorWindow = nullptr;
        return;
    }
    // After Deactivate the editing has already ended and nothing is left to do. A window destroyed
    // in another way ends its editing here and saves the level.
    if (!m_EditingEnded)
        EndEditing(true);
}

void CBrickLayoutEditorWindow::EndEditing(bool save)
{
    // Set first, so that the destructor does not run this ending a second time.
    m_EditingEnded = true;
    m_Selection.RemoveAll();
    CCheatManager::Instance()->EnableCheats();
    // The current tool may be one of the three deleted below. It has to receive its closing
    // message while it still exists, and m_pCurrentTool must not keep pointing at it.
    SelectCustomTool(nullptr);
    delete m_pRotateAndScaleTool;
    m_pRotateAndScaleTool = nullptr;
    delete m_pPolygonTool;
    m_pPolygonTool = nullptr;
    delete m_pShapeTool;
    m_pShapeTool = nullptr;
    // Bricks are brought back from off screen before the save, so that a save made here writes
    // their corrected places.
    if (EditedRoundIndex() != kNoRound) {
        if (CBrickLayout* level = Playfield()->GetBrickLayout())
            level->FixOffScreenBricks();
        if (save)
            SaveCurrentLevel();
    }
    CBrickLayout::DetachBrickBaseAIFromAllSprites();
    // Checkpoints made while no editor is open do not snapshot the level.
    CUndo::SetInstanceFunctionPointer(nullptr);
    CUndo::SetGetCurrentLevelStateFunction(nullptr);
    if (pBrickLayoutEditorWindow == this)
        pBrickLayoutEditorWindow = nullptr;
}

// Does nothing but show and hide the loading screen when an editor is already open or there is no
// active screen. The new window registers itself in the global pointer from its constructor; the
// local pointer serves only to add it to the screen.
void CBrickLayoutEditorWindow::Activate()
{
    CPlayfieldServices* services = CPlayfield::GetServices();
    services->ShowLoadingScreen();
    CScreenWindow* screen = CScreenWindow::Active();
    if (!pBrickLayoutEditorWindow && screen) {
        auto* editor = new CBrickLayoutEditorWindow;
        screen->AddChild(editor, eWinPosKeep, nullptr, -1000, -1000, 0);
    }
    services->HideLoadingScreen();
}

// True means that no full editor stands in the way any more, which includes having had none or
// only a bare one. False means that the save failed and the editor is still open and usable, so
// callers must stop there.
bool CBrickLayoutEditorWindow::Deactivate()
{
    CBrickLayoutEditorWindow* editor = pBrickLayoutEditorWindow;
    if (!editor || editor->m_Bare)
        return true;
    // A level that cannot be written keeps the editor open on it: nothing is lost.
    if (!editor->SaveCurrentLevel())
        return false;
    editor->SelectBrick(nullptr, eSelectReplace);
    // The editing ends now even when the window tree deletes the window only at the end of its
    // dispatch, so that a new editor can open at once (switching levels).
    editor->EndEditing(false);
    editor->Close();
    return true;
}

// The index is checked first, so a bad one leaves the current editor alone. The round number
// changes only after Deactivate, because saving looks up what to write by the playfield's current
// round.
void CBrickLayoutEditorWindow::EditRound(unsigned int index)
{
    if (index >= Playfield()->GetTotalNumberOfRounds())
        return;
    if (!Deactivate())
        return;
    Playfield()->EditorSetMasterRoundNumber(index, false);
    Activate();
}

// Lets code without a window pointer ask for a refresh; with no editor open the request is
// dropped.
void CBrickLayoutEditorWindow::SRefresh(CRefreshOptions options)
{
    if (pBrickLayoutEditorWindow)
        pBrickLayoutEditorWindow->Refresh(options);
}

// Returns false only when a write was tried and failed. Having no edited round, no active set, a
// read-only level or no holder object counts as success, so that none of these keeps the editor
// from closing.
bool CBrickLayoutEditorWindow::SaveCurrentLevel()
{
    const unsigned int round = EditedRoundIndex();
    CRoundSet* set = CRoundSet::Active();
    if (round == kNoRound || !set || !m_LevelWritable)
        return true;
    // The round set decides which object is written for the round, and the same object supplies
    // the path shown in the failure message.
    CObject* holder = set->GetParentObjectForRound(round);
    if (!holder || SaveObjectProperties(holder))
        return true;
    CJString path;
    GetObjectPathName(holder, &path);
    PlayInterfaceSound(kSoundPlayerError);
    ShowSaveFailureInAMessageBox(path.GetCharPtr(), "the file could not be written");
    return false;
}

// ======================================================================================
// Property window
// ======================================================================================

void CBrickLayoutEditorWindow::CloseObjectPropertyEditor() { CloseGlobalObjectPropertyEditor(); }

void CBrickLayoutEditorWindow::CloseGlobalObjectPropertyEditor()
{
    if (CObjectEditor* open = CObjectEditor::m_pGlobalObjectEditor)
        open->Close(true);
}

// Only the first selected object is shown, even when several are selected. An open property window
// is closed in either case, so calling this with an empty selection just closes it.
void CBrickLayoutEditorWindow::EditSelectedObjectProperties()
{
    CloseObjectPropertyEditor();
    CObject* object = m_Selection.GetNumItems() ? m_Selection[0] : nullptr;
    if (!object)
        return;
    auto* window = new CObjectEditor(this, object, object, false);
    AddChild(window, eWinPosKeep, nullptr, -1000, -1000, 0);
}

void CBrickLayoutEditorWindow::DoEditRoundSetProperties()
{
    CRoundSet* set = CRoundSet::Active();
    if (pBrickLayoutEditorWindow && set)
        ObjectEditorSaysToSelectObect(set, set, set);
}

// An index past the end of the sheet list opens nothing, and so does a call while no editor is
// open.
void OpenPropertiesForBrickStyleSheet(unsigned int index)
{
    CBrickStyleSheetArray* sheets = CBrickStyleSheetArray::Instance();
    CObject* sheet = index < sheets->GetNumItems() ? sheets->GetObject(index) : nullptr;
    if (pBrickLayoutEditorWindow && sheet)
        ObjectEditorSaysToSelectObect(sheet, sheet, sheet);
}

// ======================================================================================
// Drawing
// ======================================================================================

void CBrickLayoutEditorWindow::LevelEditorDrawUnderlay(CFrameInterface*) {}
void CBrickLayoutEditorWindow::LevelEditorDrawOverlay(CFrameInterface*) {}
void CBrickLayoutEditorWindow::LevelEditorDrawSpriteUnderlay(CFrameInterface*, CSprite*) {}

// A sprite driven by a brick is drawn by that brick, with its selection state and highlight. Other
// sprites get only the green outline of their collision polygon, if they have one.
void CBrickLayoutEditorWindow::LevelEditorDrawSpriteOverlay(CFrameInterface* target, CSprite* sprite)
{
    CBrickLayoutEditorWindow* editor = pBrickLayoutEditorWindow;
    if (!editor || !target || !sprite)
        return;
    if (CBrickBase* brick = TemplateSafeCast<CBrickBase>(sprite->GetAI())) {
        CBrickBaseEditorDrawParams params;
        params.m_pFrame = target;
        // The cast gives null when the sprite is not a layered one, and the brick receives that
        // null in its parameters.
        params.m_pSprite = dynamic_cast<CLayeredSprite*>(sprite);
        params.m_Selected = editor->m_Selection.IsInArray(brick);
        params.m_HighlightOpacity = editor->GetHighlightOpacity();
        params.m_FrameNumber = EditorDrawFrameNumber;
        brick->EditorDraw(&params);
        return;
    }
    if (const CPolygon2D* polygon = sprite->GetCollisionPolygon())
        polygon->Draw(target, sprite->m_Position.x, sprite->m_Position.y, CColor(0, 128, 0, 255));
}

// The level stores its background as an index into the definition list. An index outside the list,
// or an empty entry, draws nothing.
void CBrickLayoutEditorWindow::EditorDrawBackgroundSprites(CFrameInterface* frame, unsigned int layer)
{
    CBrickLayout* level = Playfield()->GetBrickLayout();
    CBackgroundDefinitionList* backgrounds = CBackgroundDefinitionList::Instance();
    if (!frame || !level || level->m_BackgroundType >= backgrounds->GetNumItems())
        return;
    if (CBackgroundDefinition* definition = backgrounds->GetObject(level->m_BackgroundType))
        definition->EditorDraw(frame, layer);
}

// Works out how strongly the selection is marked, from 0 for hidden to 1 for full. It is more than
// a getter: a toggle pressed during a fade is used up here, by whichever drawing call asks first.
float CBrickLayoutEditorWindow::GetHighlightOpacity()
{
    const float duration = CLevelEditorOptions::Instance().m_DurationToShowSelection;
    const bool forever = CLevelEditorOptions::Instance().GetShowSelectionForever();
    if (m_HighlightToggle) {
        if (forever)
            return 0.0f;
        if (!(m_HighlightTimeLeft > 0.0f))
            return 1.0f;
        // Pressed while fading: the highlight goes at once.
        m_HighlightTimeLeft = 0.0f;
        m_HighlightToggle = false;
    }
    // The constructor starts the time at -1, and Update stops its countdown at 0. A negative value
    // therefore means that no fade has been started, and the highlight stays full.
    if (m_HighlightTimeLeft < 0.0f)
        return 1.0f;
    if (!(duration > 0.0f))
        return 0.0f;
    // Long durations hold full strength and fade over the last second: with a duration of 3, 2
    // left gives 1.0 and 0.25 left gives 0.25.
    if (duration > 1.0f)
        return std::min(m_HighlightTimeLeft, 1.0f);
    // Short durations fade over their whole length: with a duration of 0.5, 0.25 left gives 0.5.
    return std::clamp(m_HighlightTimeLeft / duration, 0.0f, 1.0f);
}

void CBrickLayoutEditorWindow::DrawGrid(CFrameInterface* frame)
{
    const CLevelEditorOptions& options = CLevelEditorOptions::Instance();
    if (!frame || !options.m_ShowGrid)
        return;
    const int width = int(frame->GetWidth());
    const int height = int(frame->GetHeight());
    if (width <= 0 || height <= 0)
        return;
    // A step of 0 would keep the loops below from ever ending, so it is at least 2: a grid size of
    // 0 becomes 2, and 5000 on a frame 800 wide becomes 800. The inner max keeps the clamp's
    // bounds in order on a frame one pixel wide.
    const int stepX = std::clamp(options.m_GridSize.x, 2, std::max(2, width));
    const int stepY = std::clamp(options.m_GridSize.y, 2, std::max(2, height));
    // The first line starts no more than one step before the left edge and no later than the last
    // column. On a frame 800 wide, an offset of 900 becomes 799.
    const int firstX = std::clamp(options.m_GridOffset.x, -stepX, width - 1);
    const int firstY = std::clamp(options.m_GridOffset.y, -stepY, height - 1);
    for (int x = firstX; x < width; x += stepX)
        frame->Line(x, 0, x, height, options.m_GridColor);
    for (int y = firstY; y < height; y += stepY)
        frame->Line(0, y, width, y, options.m_GridColor);
}

// The order of the calls is the stacking order: grid, selected decorations, tool, rubber band,
// child windows and last the thumbnail area. What belongs to the level is drawn to the scroll
// manager's frame, while the child windows use the window's own frame.
void CBrickLayoutEditorWindow::Draw(COffsetClippedProxyFrame* frame)
{
    CFrameInterface* playfieldFrame = Playfield()->GetScrollManager()->GetFrameToDrawTo(frame);
    DrawGrid(playfieldFrame);
    const float opacity = GetHighlightOpacity();
    for (unsigned long i = 0; i < m_Selection.GetNumItems(); ++i) {
        // Only decorations are drawn here; selected bricks get their marking from the sprite
        // overlay.
        if (CDecoration* decoration = TemplateSafeCast<CDecoration>(m_Selection[i])) {
            CDecoration::CEditorDrawParams params;
            params.m_pTarget = playfieldFrame;
            params.m_Selected = true;
            params.m_HighlightOpacity = opacity;
            decoration->EditorDraw(&params);
        }
    }
    if (m_pCurrentTool) {
        COffsetClippedProxyFrame toolFrame(playfieldFrame);
        m_pCurrentTool->Draw(&toolFrame);
    }
    // The drag may run in any direction, so the corners are sorted first: from (50, 80) to (20,
    // 100) the box covers 20, 80 to 50, 100.
    if (m_RubberBandStart != CPoint(-1, -1)) {
        playfieldFrame->Box(std::min(m_RubberBandStart.x, m_RubberBandEnd.x),
                            std::min(m_RubberBandStart.y, m_RubberBandEnd.y),
                            std::max(m_RubberBandStart.x, m_RubberBandEnd.x),
                            std::max(m_RubberBandStart.y, m_RubberBandEnd.y), CColor(255, 255, 255, 255));
    }
    CJWindow::Draw(frame);
    if (CBrickLayout* level = Playfield()->GetBrickLayout())
        level->ShowThumbnailCaptureArea(playfieldFrame);
}

// ======================================================================================
// Update and refresh
// ======================================================================================

void CBrickLayoutEditorWindow::Update(float dt)
{
    CPlayfield* playfield = Playfield();
    CBrickLayout* level = playfield->GetBrickLayout();
    // Marked before the undo compare, so that the mark never shows as an undo step of its own.
    if (level && m_LevelWritable)
        level->m_HasBeenEditedInOrbalithQuenzara = true;
    UpdateAutomaticUndoCheckpoint(GetUndoInstance(), level, CLevelEditorOptions::Instance().m_EnableUndo);

    unsigned int frames = 1;
    // For a dt of 1.0 the product is 60, which the clamp cuts to 5. Smaller steps count as one
    // frame.
    if (dt >= 1.0f)
        frames = unsigned(std::clamp(std::floor(dt) * 60.0f, 1.0f, 5.0f));
    EditorDrawFrameNumber += frames;

    CJWindow::Update(dt);
    if (m_pCurrentTool)
        m_pCurrentTool->Update(dt);

    // Stops at exactly 0, because a negative time would show the highlight at full strength again.
    if (m_HighlightTimeLeft > 0.0f)
        m_HighlightTimeLeft = std::max(0.0f, m_HighlightTimeLeft - dt);

    // A drag can be refused many times before the button comes up. Waiting for the release turns
    // these refusals into one message.
    if (m_ModificationRefused && CMouse::Instance().ReadButtons() == 0) {
        m_ModificationRefused = false;
        DisplayTutorial("Editor Cannot Modify", true);
    }

    // Canvas art can change without going through this window's commands, so its checksum is
    // compared at each update. The refresh keeps the selection, since the user may be in the
    // middle of an edit.
    CDecorationSet* canvasArt = playfield->GetDecorationSet(eCanvasArtLayer);
    const std::uint32_t checksum = canvasArt ? canvasArt->GetCRCForThumbnail() : 0;
    if (checksum != m_CanvasArtChecksum) {
        m_CanvasArtChecksum = checksum;
        Refresh(CRefreshOptions{1});
    }

    // Fetched again, because the child windows and the tool have run since the first lookup and
    // may have changed the level.
    level = playfield->GetBrickLayout();
    if (level) {
        const CColor colour = level->GetBackgroundColor();
        const CColor& seen = m_BackgroundColorSeen;
        if (colour.GetRed() != seen.GetRed() || colour.GetGreen() != seen.GetGreen() ||
            colour.GetBlue() != seen.GetBlue() || colour.GetAlpha() != seen.GetAlpha()) {
            CBackgroundDefinitionList* backgrounds = CBackgroundDefinitionList::Instance();
            CBackgroundDefinition* definition = level->m_BackgroundType < backgrounds->GetNumItems()
                                                    ? backgrounds->GetObject(level->m_BackgroundType)
                                                    : nullptr;
            // Setting the background is left to the updates in which one of the four colour
            // channels differs from the last one seen. A background type outside the list passes a
            // null definition.
            playfield->SetBackgroundFrame(colour, definition, nullptr, true);
            m_BackgroundColorSeen = colour;
        }
    }
}

void CBrickLayoutEditorWindow::Refresh(CRefreshOptions options)
{
    // With random frame selection left on, bricks could change their look each time they are
    // spawned again. The earlier value is put back at the end instead of plain false, in case the
    // caller had already turned it off.
    const bool randomFrames = CSpriteLayer::s_RandomFrameSelectionDisabled;
    CSpriteLayer::s_RandomFrameSelectionDisabled = true;
    if (options.m_Options == 0)
        SelectBrick(nullptr, eSelectReplace);
    if (CBrickLayout* level = Playfield()->GetBrickLayout())
        level->SpawnAllBricksForEditing();
    if (m_pToolPalette)
        m_pToolPalette->UpdateValidationReport();
    // The centre is worked out only after the bricks have been spawned again, and once per move,
    // because the flag is cleared here.
    if (m_SelectionMoved && m_pRotateAndScaleTool) {
        m_pRotateAndScaleTool->UpdateCenterPointForSelection();
        m_SelectionMoved = false;
    }
    CSpriteLayer::s_RandomFrameSelectionDisabled = randomFrames;
}

// ======================================================================================
// Input
// ======================================================================================

namespace {

// The screen point in playfield coordinates (the view may be scrolled).
CPoint ToPlayfield(const CPoint* point)
{
    // A null point is treated as the screen's (0, 0) and then converted like any other.
    CPoint local = point ? *point : CPoint(0, 0);
    Playfield()->GetScrollManager()->AdjustScreenToLocal(&local);
    return local;
}

}  // namespace

// Neither the rotate-and-scale tool nor having no tool counts as special. For drags, double clicks
// and the wheel, a special tool's answer is final, while an event the default tool leaves
// unhandled goes on to the window's own handling.
bool CBrickLayoutEditorWindow::IsSpecialTool(const CEditorTool* tool) const
{
    return tool && tool != m_pRotateAndScaleTool;
}

bool CBrickLayoutEditorWindow::MouseDown(CMouseButtonNumber button, CPoint* point)
{
    // Children first, then the press as a first drag (the tool, then the window).
    if (CJWindow::MouseDown(button, point))
        return true;
    if (!m_pCurrentTool)
        return false;
    // The tool receives a converted copy, and the caller's point stays in screen coordinates. The
    // child windows above were given the unconverted point.
    CPoint local = ToPlayfield(point);
    return m_pCurrentTool->MouseDown(button, &local);
}

bool CBrickLayoutEditorWindow::MouseUp(CMouseButtonNumber button, CPoint* point)
{
    if (CJWindow::MouseUp(button, point))
        return true;
    if (!m_pCurrentTool)
        return false;
    CPoint local = ToPlayfield(point);
    return m_pCurrentTool->MouseUp(button, &local);
}

bool CBrickLayoutEditorWindow::MouseMoved(CPoint* point, CPoint* delta, CSequence** cursor)
{
    if (CJWindow::MouseMoved(point, delta, cursor))
        return true;
    if (!m_pCurrentTool)
        return false;
    CPoint local = ToPlayfield(point);
    return m_pCurrentTool->MouseMoved(&local, delta, cursor);
}

bool CBrickLayoutEditorWindow::MouseDragged(CPoint* point, CPoint* delta, unsigned int buttons, CSequence** cursor)
{
    // Unlike a press or a move, a drag is not offered to the base window first.
    CPoint local = ToPlayfield(point);
    if (m_pCurrentTool) {
        const bool handled = m_pCurrentTool->MouseDragged(&local, delta, buttons, cursor);
        if (IsSpecialTool(m_pCurrentTool) || handled)
            return handled;
    }
    return EditorMouseDragged(&local, delta, buttons, cursor);
}

// The end of a drag goes to both the tool and the window, whichever tool is active, so the window
// can finish what it began.
void CBrickLayoutEditorWindow::MouseDoneDragging(CPoint* point, unsigned int buttons)
{
    CPoint local = ToPlayfield(point);
    if (m_pCurrentTool)
        m_pCurrentTool->MouseDoneDragging(&local, buttons);
    EditorMouseDoneDragging(&local, buttons);
}

bool CBrickLayoutEditorWindow::MouseDoubleClick(CMouseButtonNumber button, const CPoint* point, bool* handled)
{
    if (CJWindow::MouseDoubleClick(button, point, handled))
        return true;
    CPoint local = ToPlayfield(point);
    if (m_pCurrentTool) {
        const bool toolHandled = m_pCurrentTool->MouseDoubleClick(button, &local, handled);
        if (IsSpecialTool(m_pCurrentTool) || toolHandled)
            return toolHandled;
    }
    return EditorMouseDoubleClick(button, &local, handled);
}

bool CBrickLayoutEditorWindow::MouseWheelMoved(int delta, CPoint* point)
{
    if (CJWindow::MouseWheelMoved(delta, point))
        return true;
    CPoint local = ToPlayfield(point);
    if (m_pCurrentTool) {
        const bool handled = m_pCurrentTool->MouseWheelMoved(delta, &local);
        if (IsSpecialTool(m_pCurrentTool) || handled)
            return handled;
    }
    return EditorMouseWheelMoved(delta, &local);
}

// While a tool is active it alone chooses the cursor, whatever it returns. The base window is
// asked only when there is none.
CSequence* CBrickLayoutEditorWindow::GetMouseCursor(const CPoint* point)
{
    if (m_pCurrentTool) {
        const CPoint local = ToPlayfield(point);
        return m_pCurrentTool->GetMouseCursor(&local);
    }
    return CJWindow::GetMouseCursor(point);
}

// Keys and clipboard commands ask this first, so that an open dialog receives them instead of the
// level behind it. A modal child that is hidden does not count.
CJWindow* CBrickLayoutEditorWindow::GetOpenModalChild() const
{
    for (CJWindow* child = GetFirstChild(); child; child = child->GetNext())
        if (child->GetModalFlag() && child->IsVisible())
            return child;
    return nullptr;
}

// A modal child takes the key before all else. Otherwise the tool is asked, then the child
// windows, and only a key that none of them wanted moves the selection.
bool CBrickLayoutEditorWindow::KeyDown(unsigned int character)
{
    if (CJWindow* modal = GetOpenModalChild()) {
        if (CJWindow::KeyDown(character))
            return true;
        // Escape closes the modal child only when the base window's handling did not already use
        // the key.
        if (character != kCharEscape)
            return false;
        modal->Close();
        return true;
    }
    if (m_pCurrentTool && m_pCurrentTool->KeyDown(character))
        return true;
    if (CJWindow::KeyDown(character))
        return true;
    if (m_Selection.GetNumItems() == 0)
        return false;
    // With Shift held, code 11 gives dx = -10 and dy = 0; without it dx is -1.
    const int step = EitherShiftIsDown() ? 10 : 1;
    int dx = 0;
    int dy = 0;
    switch (character) {
    case 6: dy = -step; break;
    case 10: dy = step; break;
    case 11: dx = -step; break;
    case 12: dx = step; break;
    default: return false;
    }
    MoveSelectedObjectsWithUndo(dx, dy);
    // The selection is kept, so that the next key press moves the same objects further.
    Refresh(CRefreshOptions{1});
    return true;
}

bool CBrickLayoutEditorWindow::ShortcutKeyDown(unsigned int character)
{
    if (GetOpenModalChild())
        return CJWindow::ShortcutKeyDown(character);
    if (m_pCurrentTool && m_pCurrentTool->ShortcutKeyDown(character))
        return true;
    if (CJWindow::ShortcutKeyDown(character))
        return true;
    switch (character) {
    case 13:
        if (m_Selection.GetNumItems() == 0)
            return false;
        EditSelectedObjectProperties();
        return true;
    case 16:
        // A level that cannot be written refuses the new brick as it refuses every change.
        if (m_LevelWritable)
            Insert();
        else
            RefuseModification();
        return false;
    case 17: Delete(); return false;
    // Test play and leaving the editor both end the editing of this window. Only a constant is
    // returned afterwards, and no member may be used after such a call.
    case 21: TestPlayCurrentRound(true); return true;
    case 28: TestPlayCurrentRound(false); return true;
    case 25: DoRedo(); return true;
    case 26:
        if (EitherShiftIsDown())
            DoRedo();
        else
            DoUndo();
        return true;
    case 27: DoExit(); return true;
    case 'D':
    // Only the flag changes here; the next drawing works out the new opacity from it.
    case 'd': m_HighlightToggle = !m_HighlightToggle; return true;
    case 'X':
    case 'x': CLevelEditorOptions::Instance().ToggleRotateAndScaleHandles(); return true;
    default: return false;
    }
}

// ======================================================================================
// Clipboard
// ======================================================================================

bool CBrickLayoutEditorWindow::Cut(CClipboardQueryType query)
{
    if (GetOpenModalChild())
        return CJWindow::Cut(query);
    if (m_pCurrentTool && m_pCurrentTool->WantClipboardMessages())
        return m_pCurrentTool->Cut(query);
    // The query goes along with the selection, so merely asking whether a cut is possible passes
    // here without deleting anything.
    if (!CopySelectionToClipboard(&m_Selection, query))
        return false;
    if (query == ePerform) {
        // On a read-only level the copy has already been made by now. Only the deletion is
        // refused, with a sound, and the command still counts as handled.
        if (!m_LevelWritable) {
            PlayInterfaceSound(kSoundPlayerError);
            return true;
        }
        Delete();
    }
    return true;
}

// Needs no check for a writable level, since copying leaves the level as it is.
bool CBrickLayoutEditorWindow::Copy(CClipboardQueryType query)
{
    if (GetOpenModalChild())
        return CJWindow::Copy(query);
    if (m_pCurrentTool && m_pCurrentTool->WantClipboardMessages())
        return m_pCurrentTool->Copy(query);
    return CopySelectionToClipboard(&m_Selection, query);
}

bool CBrickLayoutEditorWindow::Paste(CClipboardQueryType query)
{
    if (GetOpenModalChild())
        return CJWindow::Paste(query);
    if (m_pCurrentTool && m_pCurrentTool->WantClipboardMessages())
        return m_pCurrentTool->Paste(query);
    // A query is answered from the clipboard alone, so pasting can be reported as possible on a
    // read-only level and is then refused when performed.
    if (query != ePerform)
        return CanPasteFromClipboard();
    if (!m_LevelWritable) {
        RefuseModification();
        return true;
    }
    if (!PasteFromClipboard(this))
        PlayInterfaceSound(kSoundPlayerError);
    return true;
}

// Decides whether a deletion applies; the overload without an argument carries it out. An empty
// selection reports the command as not handled.
bool CBrickLayoutEditorWindow::Delete(CClipboardQueryType query)
{
    if (GetOpenModalChild())
        return CJWindow::Delete(query);
    if (m_pCurrentTool && m_pCurrentTool->WantClipboardMessages())
        return m_pCurrentTool->Delete(query);
    if (m_Selection.GetNumItems() == 0)
        return false;
    if (query == ePerform)
        Delete();
    return true;
}

// ======================================================================================
// Commands
// ======================================================================================

void CBrickLayoutEditorWindow::SelectCustomTool(CEditorTool* tool)
{
    // Choosing the active tool again sends it no messages. Otherwise the old tool is told to stop
    // while it is still current, and the new one is told to start once it is; null leaves the
    // window without a tool.
    if (tool == m_pCurrentTool)
        return;
    if (m_pCurrentTool)
        m_pCurrentTool->ActiveMessage(0);
    m_pCurrentTool = tool;
    if (m_pCurrentTool)
        m_pCurrentTool->ActiveMessage(1);
}

void CBrickLayoutEditorWindow::SwitchFromSpecialToolModeToStandDefaultTool()
{
    SelectCustomTool(m_pRotateAndScaleTool);
}

// The undo object comes from the level, so without a level there is nothing to undo.
bool CBrickLayoutEditorWindow::CanDoUndo()
{
    CUndo* undo = GetUndoInstance();
    return undo && undo->CanUndo();
}

bool CBrickLayoutEditorWindow::CanDoRedo()
{
    CUndo* undo = GetUndoInstance();
    return undo && undo->CanRedo();
}

// The property window and the selection refer to objects of the level that the undo may change, so
// both are let go first. The brick sprites are destroyed for the same reason, and Refresh spawns
// them again from the restored state.
void CBrickLayoutEditorWindow::DoUndo()
{
    if (!CanDoUndo())
        return;
    CloseObjectPropertyEditor();
    SelectBrick(nullptr, eSelectReplace);
    CBrickLayout::DestroyAllBrickSpritesAndDetachAIs();
    GetUndoInstance()->Undo(Playfield()->GetBrickLayout());
    Refresh(CRefreshOptions{1});
}

void CBrickLayoutEditorWindow::DoRedo()
{
    if (!CanDoRedo())
        return;
    CloseObjectPropertyEditor();
    SelectBrick(nullptr, eSelectReplace);
    CBrickLayout::DestroyAllBrickSpritesAndDetachAIs();
    // Redo needs the same preparation as undo, in the same order, before the level's state is
    // replaced.
    GetUndoInstance()->Redo(Playfield()->GetBrickLayout());
    Refresh(CRefreshOptions{1});
}

void CBrickLayoutEditorWindow::TestPlayCurrentRound(bool withMarkers)
{
    // While another window waits for the user to pick an object, leaving the editor would take it
    // away from that window.
    if (m_pPickClient)
        return;
    ShowAllBricksAndDecorationsWithoutRefresh();
    SelectBrick(nullptr, eSelectReplace);
    CloseObjectPropertyEditor();
    // The window goes with Deactivate: nothing of it is used afterwards.
    if (!Deactivate())
        return;
    // The round is looked up again through the playfield, which outlives the editor window.
    const unsigned int round = EditedRoundIndex() == kNoRound ? 0 : EditedRoundIndex();
    Playfield()->StartNewGame(round, CInfo::GetLevelOfDifficulty(), false, true, withMarkers, false);
}

// The main menu opens only once the level has been saved; after a failed save the user stays in
// the editor.
void CBrickLayoutEditorWindow::DoExit()
{
    SelectBrick(nullptr, eSelectReplace);
    CloseObjectPropertyEditor();
    if (!Deactivate())
        return;
    CPlayfield::GetServices()->ActivateMainMenu();
}

namespace {

// Runs a plain function with a stored argument (the level the editor opens after a set change).
template <class P>
class CFunctionLParamCommand : public CCommand {
public:
    typedef void (*ActionFunction)(P);
    CFunctionLParamCommand(ActionFunction action, P value) : m_pAction(action), m_Value(value) {}
    void Execute() override
    {
        // A command built with a null function does nothing when it runs.
        if (m_pAction)
            m_pAction(m_Value);
    }

private:
    ActionFunction m_pAction;
    P m_Value;
};

}  // namespace

void CBrickLayoutEditorWindow::DoSelectRoundSet()
{
    // Another set must not become the active one while this level's edits are still unwritten.
    if (!SaveCurrentLevel())
        return;
    SelectBrick(nullptr, eSelectReplace);
    auto* menu = new CSelectRoundSetMenu(this, true);
    // The stored argument is 0, so the command opens the first round of whichever set was chosen.
    // EditRound also closes this editor, which is why the level was saved before the menu opened.
    menu->SetRoundChangedCommand(new CFunctionLParamCommand<unsigned int>(&CBrickLayoutEditorWindow::EditRound, 0u));
    // The modal flag is what makes GetOpenModalChild send keys and clipboard commands to the menu.
    menu->SetModalFlag(true);
    AddChildAsFirst(menu, eWinPosCentred, nullptr, 0, 0, 0);
}

void CBrickLayoutEditorWindow::DoSubmitLevelSet()
{
    // The set is sent as its file holds it, so the level on screen is written first.
    if (!SaveCurrentLevel())
        return;
    SelectBrick(nullptr, eSelectReplace);
    CCatalogWindows::Instance().OpenSubmitLevelSetWindow(this);
}

void CBrickLayoutEditorWindow::DoLevelEditorQuickStart() { DisplayTutorial("Editor", true); }
void CBrickLayoutEditorWindow::DoLevelEditorDocumentation() { OpenDocument("Editor_Documentation.htm"); }
void CBrickLayoutEditorWindow::DoGameDocumentation() { OpenDocument("readme.htm"); }

// Puts the editor at the service of another window that wants an object picked. The palette is
// hidden and the default tool chosen, so no special tool takes the clicks; ExitSelectMode must
// follow to bring the palette back.
void CBrickLayoutEditorWindow::EnterSelectMode(CJWindow* client)
{
    if (m_pToolPalette)
        m_pToolPalette->ShowWindow(0, CChangeFocusOption(1));
    SelectCustomTool(m_pRotateAndScaleTool);
    m_pPickClient = client;
}

// The tool chosen on entry stays active; the one in use before is not restored.
void CBrickLayoutEditorWindow::ExitSelectMode()
{
    if (m_pToolPalette)
        m_pToolPalette->ShowWindow(1, CChangeFocusOption(1));
    m_pPickClient = nullptr;
}

// Only sets a flag, so it can be called repeatedly during a drag. Update shows the message once
// the mouse buttons are up.
void CBrickLayoutEditorWindow::RefuseModification() { m_ModificationRefused = true; }

// ======================================================================================
// Layers and what pasting and the tools ask
// ======================================================================================

bool CBrickLayoutEditorWindow::GetIsEditingLayerVisable(unsigned int layer)
{
    return CLayerList::GetIsLayerVisible(layer);
}

// A layer that is editable but hidden does not count, so that nothing unseen is changed.
bool CBrickLayoutEditorWindow::GetIsEditingLayer(unsigned int layer)
{
    return CLayerList::GetIsLayerEditable(layer) && CLayerList::GetIsLayerVisible(layer);
}

// Canvas art comes before the background when both can be edited, and -1 means neither can.
int CBrickLayoutEditorWindow::GetFirstEditableDecorationLayer()
{
    if (GetIsEditingLayer(eCanvasArtLayer))
        return eCanvasArtLayer;
    if (GetIsEditingLayer(eBackgroundLayer))
        return eBackgroundLayer;
    return -1;
}

// When no layer can be edited, the caller's variable is left untouched. A null pointer is allowed
// for callers that want only the yes or no.
bool CBrickLayoutEditorWindow::GetFirstEditableDecorationLayer(unsigned int* layer)
{
    const int first = GetFirstEditableDecorationLayer();
    if (first < 0)
        return false;
    if (layer)
        *layer = unsigned(first);
    return true;
}

// Holding Shift suspends snapping without changing the stored option.
bool CBrickLayoutEditorWindow::GetShouldSnap()
{
    return CLevelEditorOptions::Instance().m_SnapToNearestPoint && !EitherShiftIsDown();
}

bool CBrickLayoutEditorWindow::GetAutoAdjustNames()
{
    return CLevelEditorOptions::Instance().m_AutoAdjustNamesOfBricksWhenCopiedAsGroup;
}

CBrickLayout* CBrickLayoutEditorWindow::GetBrickLayout() { return Playfield()->GetBrickLayout(); }

unsigned int CBrickLayoutEditorWindow::CountBricksByScriptingName(const CJString& name, bool stripWhiteSpace)
{
    return Playfield()->CountBricksByScriptingName(name, stripWhiteSpace);
}

void CBrickLayoutEditorWindow::ShowMessage(const char* title, const char* text)
{
    MessageBox(CJString(title ? title : ""), CJString(text ? text : ""));
}

// Adds to the caller's array without emptying it first, and skips empty entries of the selection.
void CBrickLayoutEditorWindow::GetSelectedObjects(CArrayPOD<CObject*>* objects)
{
    if (!objects)
        return;
    for (unsigned long i = 0; i < m_Selection.GetNumItems(); ++i)
        if (CObject* object = m_Selection[i])
            objects->Add(object);
}

CObject* CBrickLayoutEditorWindow::GetCurrentLevelState() { return GetCurrentBrickLayout(); }

bool EditingGameInProgress() { return false; }

// The history belongs to the layout, so changing levels changes the history too. Without a layout
// the result is null, which CanDoUndo and CanDoRedo check for.
CUndo* GetUndoInstance()
{
    CBrickLayout* level = GetCurrentBrickLayout();
    return level ? level->GetUndo() : nullptr;
}

CBrickLayout* GetCurrentBrickLayout() { return Playfield()->GetBrickLayout(); }

namespace {

// The open level-editor window, or null; also what the editing tools belong to.
CJWindow* OpenLevelEditorWindow() { return pBrickLayoutEditorWindow ? pBrickLayoutEditorWindow->GetWindow() : nullptr; }

// Where a new property window goes: the level-editor window, or while there is none the window
// that holds the open property window (null when none is open).
CJWindow* PropertyWindowHost()
{
    if (CJWindow* editor = OpenLevelEditorWindow())
        return editor;
    CObjectEditor* open = CObjectEditor::m_pGlobalObjectEditor;
    return open ? open->GetParent() : nullptr;
}

void CloseObjectEditor()
{
    if (CObjectEditor* open = CObjectEditor::m_pGlobalObjectEditor)
        open->Close(true);
}

// The asset browsers show a level as its thumbnail (the "Large Folder" picture while it has none).
CImageBrowserItemBridge* LevelToImageBrowserBridgeFactory(CVirtualTree* tree, unsigned int index)
{
    // A missing tree, an index past the end or an object that is not a level all end in a null
    // thumbnail, and a bridge is still returned.
    CVirtualArray* list = tree ? tree->GetVirtualArray() : nullptr;
    CBrickLayout* level =
        list && index < list->GetNumItems() ? TemplateSafeCast<CBrickLayout>(list->GetCObject(index)) : nullptr;
    return new CFrameImageBrowserItemBridge(tree, index, level ? level->GetThumbnail() : nullptr);
}

}  // namespace

void ObjectEditorSaysToSelectObect(CObject* object, CObject* fileObject, CObject*)
{
    // The host is found before the old window closes, because without an editor it is the parent
    // of that very window and could not be found afterwards.
    CJWindow* host = PropertyWindowHost();
    CloseObjectEditor();
    if (object && host)
        CObjectEditor::Open(host, object, fileObject, true);
}

// Selecting closes the open window first, which is all a refresh asks before it.
void ObjectEditorSaysToRefreshObjectEditorDialog(CObject* object, CObject* fileObject)
{
    ObjectEditorSaysToSelectObect(object, fileObject, object);
}

// Connects the general editing code to the level editor, so that this code can reach it through
// functions alone. The hooks look up the open window when called, so they can be installed before
// any editor exists.
void InstallObjectEditorHooks()
{
    SetLevelEditorActiveHook(&LevelEditorIsOpen);
    InstallPropertyEditorMakers();
    CObjectEditor::SetHooks(&ObjectEditorSaysToSelectObect, &ObjectEditorSaysToRefreshObjectEditorDialog);
    CEditorTool::SetLevelEditorWindowHook(&OpenLevelEditorWindow);
    InstallImageBrowserHooks();
    CImageBrowser::AddQuietLoader(&LoadAssetQuietly<CBrickLayout, CBrickLayoutExtension>);
    CImageBrowser::AddQuietLoader(&LoadAssetQuietly<CRoundSet, CRoundSetExtension>);
    CRoundList* levels = CRoundList::Instance();
    // Without an entry for the round list, no thumbnail factory is set and the other hooks still
    // stand.
    if (CFileListListItem* entry = CFileListList::Instance()->GetListInfo(levels))
        entry->m_pImageBrowserBridgeFactory = &LevelToImageBrowserBridgeFactory;
}
