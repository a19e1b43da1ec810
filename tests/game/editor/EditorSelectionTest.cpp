// The level editor's selection and mouse editing over levels built here: presses, Ctrl, the
// rubber band and its 1 x 1 click, the drag threshold, snapping onto corners (Shift off, Alt
// keeping scripted positions), painting and inserting, the wheel's style steps, the palette
// order, the select-all and find commands, hiding and showing, and read-only levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "BrickTestSupport.h"
#include "HeldKeys.h"
#include "LevelEditorOverLevel.h"
#include "app/Keyboard.h"
#include "app/Mouse.h"
#include "game/bricks/BrickAreaKinds.h"
#include "game/core/Backgrounds.h"
#include "game/core/BrickLayout.h"
#include "game/core/Decorations.h"
#include "game/core/ScrollManager.h"
#include "game/editor/BrickLayoutEditor.h"
#include "game/editor/LayerList.h"
#include "game/script/BrickPlugInBlendPositions.h"
#include "game/script/BrickPlugInChangers.h"
#include "game/script/ScriptActions.h"
#include "game/script/ScriptPosition.h"
#include "game/script/ScriptTriggers.h"
#include "image/Frame.h"
#include "object/Undo.h"

namespace {

constexpr unsigned int kLeftShift = 42;
constexpr unsigned int kLeftControl = 29;
constexpr unsigned int kLeftAlt = 56;

// A window that records the notifications it is sent.
class CRecordingWindow : public CJWindow {
public:
    CRecordingWindow() : CJWindow(nullptr, CJString("Client")) {}
    bool ParentNotify(CJWindow*, CNotifyMessage code) override
    {
        m_Codes.push_back(int(code));
        return true;
    }
    std::vector<int> m_Codes;
};

// A decoration that covers a fixed rectangle.
class CBoxDecoration : public CDecoration {
public:
    explicit CBoxDecoration(const CRect& rect) : m_Rect(rect) {}
    void EditorDraw(CEditorDrawParams*) override {}
    bool IsPointInDecoration(CPoint point) override { return m_Rect.PtInRect(point.x, point.y); }
    bool IsDecorationInRect(CRect rect) override
    {
        return m_Rect.left < rect.right && rect.left < m_Rect.right && m_Rect.top < rect.bottom &&
               rect.top < m_Rect.bottom;
    }
    void Rotate(float, const CFPoint*) override {}
    void Scale(float, float, const CFPoint*) override {}
    void GetBoundingRect(CRect* rect) override { *rect = m_Rect; }
    void Draw(CDrawParams*) override {}

    CRect m_Rect;
};

class EditorSelection : public CBrickWorldTest {
protected:
    void SetUp() override
    {
        CBrickWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        // The game draws at 32 bits, so the bricks' pixels carry the alpha the hit test reads.
        CFrame::SetDefaultGraphicBitDepth(32);
        m_Level.ResetToDefault();
        // Every layer shown and editable.
        CLayerList::s_LayerVisability.Set(nullptr, 0);
        CLayerList::s_LayersEditing.Set(nullptr, 0);
        for (unsigned int layer = 0; layer < kNumEditingLayers; ++layer) {
            CLayerList::s_LayerVisability.Add(true);
            CLayerList::s_LayersEditing.Add(true);
        }
        CLevelEditorOptions& options = CLevelEditorOptions::Instance();
        options.m_SnapToNearestPoint = false;
        options.m_SnapDistance = 6;
        m_pEditor = new CLevelEditorOverLevel(&m_Level);
        m_pEditor->m_PaletteStyle = StyleIndex("Normal/Red");
        // Undo checkpoints snapshot the level built here.
        s_pUndoLevel = &m_Level;
        CUndo::SetInstanceFunctionPointer([] { return s_pUndoLevel->GetUndo(); });
        CUndo::SetGetCurrentLevelStateFunction([]() -> CObject* { return s_pUndoLevel; });
    }
    void TearDown() override
    {
        delete m_pEditor;
        m_pEditor = nullptr;
        CUndo::SetInstanceFunctionPointer(nullptr);
        CUndo::SetGetCurrentLevelStateFunction(nullptr);
        s_pUndoLevel = nullptr;
        // The sprites must not take the level's bricks with them.
        CBrickLayout::DestroyAllBrickSpritesAndDetachAIs();
        CLayerList::s_LayerVisability.Set(nullptr, 0);
        CLayerList::s_LayersEditing.Set(nullptr, 0);
        CLevelEditorOptions::Instance().m_SnapToNearestPoint = true;
        CPlayfield::Instance()->GetScrollManager()->Reset();
        CBrickWorldTest::TearDown();
    }

    // A brick of the style whose sprite stands at the playfield point, in the level; the level is
    // spawned again.
    CBrickBase* AddBrick(const char* style, float x, float y, const char* name = "")
    {
        CBrickBase* brick = CBrickStyleSheetArray::Instance()->CreateNewBrickAIUsingStyleSheet(
            StyleIndex(style), CBrickStyleSheetArray::eCopy, nullptr);
        EXPECT_NE(brick, nullptr) << style;
        if (!brick)
            return nullptr;
        brick->SetStartPositionInScreenSpace(CFPoint(x, y));
        brick->SetScriptingName(CJString(name));
        m_Level.AddBrick(brick);
        m_Level.SpawnAllBricksForEditing();
        return brick;
    }
    static CFPoint At(const CBrickBase* brick) { return brick->GetStartPositionInScreenSpace(); }

    // The mouse as the window toolkit delivers it: a press is a first drag, moves while a button
    // is held are drags, the release ends the drag.
    void Press(CPoint at, CMouseButtonNumber button = eLeftButton)
    {
        m_Mouse = at;
        CMouse::Instance().SetPosition(unsigned(at.x), unsigned(at.y));
        m_pEditor->MouseDown(button, &at);
    }
    void MoveTo(CPoint at)
    {
        CPoint delta(at.x - m_Mouse.x, at.y - m_Mouse.y);
        m_Mouse = at;
        CMouse::Instance().SetPosition(unsigned(at.x), unsigned(at.y));
        CSequence* cursor = nullptr;
        m_pEditor->MouseMoved(&at, &delta, &cursor);
    }
    void Release(CMouseButtonNumber button = eLeftButton)
    {
        CPoint at = m_Mouse;
        m_pEditor->MouseUp(button, &at);
    }
    void Click(CPoint at, CMouseButtonNumber button = eLeftButton)
    {
        Press(at, button);
        Release(button);
    }
    static CPoint P(float x, float y) { return CPoint(int(x), int(y)); }

    std::vector<CObject*> Selection() const
    {
        std::vector<CObject*> objects;
        for (unsigned long i = 0; i < m_pEditor->GetSelection()->GetNumItems(); ++i)
            objects.push_back((*m_pEditor->GetSelection())[i]);
        return objects;
    }

    static inline CBrickLayout* s_pUndoLevel = nullptr;
    CBrickLayout m_Level;
    CLevelEditorOverLevel* m_pEditor = nullptr;
    CPoint m_Mouse;
};

}  // namespace

TEST_F(EditorSelection, PressesSelectReplaceKeepTheGroupAndCtrlToggles)
{
    CBrickBase* a = AddBrick("Normal/Red", 100, 100);
    CBrickBase* b = AddBrick("Normal/Red", 200, 100);
    CBrickBase* c = AddBrick("Normal/Blue", 300, 100);

    Click(P(100, 100));
    EXPECT_EQ(Selection(), (std::vector<CObject*>{a}));
    EXPECT_EQ(m_pEditor->GetCurrentBrick(), a);
    {
        CHeldKeys ctrl{kLeftControl};
        Click(P(200, 100));
        Click(P(300, 100));
    }
    EXPECT_EQ(Selection(), (std::vector<CObject*>{a, b, c}));
    // A press on a member of the group keeps the group, so the whole group can be dragged.
    Click(P(200, 100));
    EXPECT_EQ(Selection(), (std::vector<CObject*>{a, b, c}));
    {
        CHeldKeys ctrl{kLeftControl};
        Click(P(200, 100));
    }
    EXPECT_EQ(Selection(), (std::vector<CObject*>{a, c}));
    // A press on an object outside the selection replaces it.
    Click(P(200, 100));
    EXPECT_EQ(Selection(), (std::vector<CObject*>{b}));
    // A click on empty space empties it.
    Click(P(500, 400));
    EXPECT_TRUE(Selection().empty());
    EXPECT_EQ(m_pEditor->GetCurrentBrick(), nullptr);
}

TEST_F(EditorSelection, DragMovesNothingBeforeFivePixelsThenTheWholeDistanceAsOneStep)
{
    CBrickBase* a = AddBrick("Normal/Red", 100, 100);
    CBrickBase* b = AddBrick("Normal/Red", 200, 100);
    {
        CHeldKeys ctrl{kLeftControl};
        Click(P(100, 100));
        Click(P(200, 100));
    }
    Press(P(200, 100));
    for (int x = 201; x <= 204; ++x)
        MoveTo(P(x, 100));
    EXPECT_EQ(At(a).x, 100.0f);
    EXPECT_EQ(At(b).x, 200.0f);
    MoveTo(P(205, 100));
    EXPECT_EQ(At(a).x, 105.0f);
    EXPECT_EQ(At(b).x, 205.0f);
    MoveTo(P(207, 103));
    Release();
    EXPECT_EQ(At(a), CFPoint(107, 103));
    EXPECT_EQ(At(b), CFPoint(207, 103));
    // Going back under 5 pixels from the press point moves the group back: the threshold is
    // passed once per drag.
    Press(P(207, 103));
    for (int x = 208; x <= 212; ++x)
        MoveTo(P(x, 103));
    MoveTo(P(210, 103));
    Release();
    EXPECT_EQ(At(a), CFPoint(110, 103));
    // With no selection change in between, both drags are one undo step, which restores the
    // level as it was before them.
    CUndo* undo = m_Level.GetUndo();
    CBrickLayout::DestroyAllBrickSpritesAndDetachAIs();
    ASSERT_TRUE(undo->Undo(&m_Level));
    EXPECT_FALSE(undo->CanUndo());
    ASSERT_EQ(m_Level.GetNumBricks(), 2u);
    EXPECT_EQ(At(m_Level.GetBrick(0)), CFPoint(100, 100));
    EXPECT_EQ(At(m_Level.GetBrick(1)), CFPoint(200, 100));
}

TEST_F(EditorSelection, RubberBandSelectsBricksAndDecorationsAndACtrlBandToggles)
{
    CBrickBase* a = AddBrick("Normal/Red", 100, 100);
    CBrickBase* b = AddBrick("Normal/Red", 200, 100);
    CBrickBase* c = AddBrick("Normal/Red", 300, 100);
    auto* canvas = new CBoxDecoration(CRect(240, 200, 260, 220));
    auto* background = new CBoxDecoration(CRect(60, 200, 80, 220));
    m_Level.GetDecorationSet(eCanvasArtLayer)->Add(canvas);
    m_Level.GetDecorationSet(eBackgroundLayer)->Add(background);

    Press(P(150, 50));
    MoveTo(P(270, 80));
    EXPECT_EQ(m_pEditor->GetRubberBandEnd(), P(270, 80));
    MoveTo(P(255, 210));
    Release();
    EXPECT_EQ(Selection(), (std::vector<CObject*>{b, canvas}));
    EXPECT_EQ(m_pEditor->GetRubberBandStart(), P(-1, -1));
    {
        // With Ctrl a band toggles the bricks in it and adds the decorations.
        CHeldKeys ctrl{kLeftControl};
        Press(P(70, 95));
        MoveTo(P(310, 215));
        Release();
    }
    EXPECT_EQ(Selection(), (std::vector<CObject*>{canvas, a, c, background}));
}

TEST_F(EditorSelection, AClickOnEmptySpaceSelectsTheBrickWhoseFrameCoversThePixel)
{
    // A brick whose pixels leave a transparent point inside its frame rectangle.
    CBrickBase* brick = nullptr;
    CPoint transparent(-1, -1);
    for (const char* style : {"Normal/Red", "Ball Deflector", "Coin", "Floating Ball", "Switch"}) {
        brick = AddBrick(style, 300, 300);
        CLayeredSprite* sprite = brick ? brick->GetOwnerSprite() : nullptr;
        if (!sprite)
            continue;
        CRect frame(0, 0, 0, 0);
        sprite->GetBoundingRect(&frame);
        for (int y = frame.top; y < frame.bottom && transparent.x < 0; ++y)
            for (int x = frame.left; x < frame.right && transparent.x < 0; ++x) {
                const CPoint at(300 + x, 300 + y);
                const CRect pixel(at.x, at.y, at.x + 1, at.y + 1);
                if (!sprite->Collide(at.x, at.y) && sprite->Collide(&pixel))
                    transparent = at;
            }
        if (transparent.x >= 0)
            break;
        m_pEditor->SelectBrick(brick, eSelectReplace);
        m_pEditor->Delete();
    }
    ASSERT_GE(transparent.x, 0) << "no brick with a transparent pixel in its frame";
    EXPECT_EQ(m_pEditor->GetBrickAtPos(&transparent), nullptr);
    Click(transparent);
    EXPECT_EQ(Selection(), (std::vector<CObject*>{brick}));
}

TEST_F(EditorSelection, HitTestsPreferCanvasArtThenTheNearestBrickThenTheBackground)
{
    CBrickBase* left = AddBrick("Normal/Red", 100, 100);
    CBrickBase* right = AddBrick("Normal/Red", 110, 100);
    auto* canvas = new CBoxDecoration(CRect(80, 90, 90, 110));
    auto* background = new CBoxDecoration(CRect(60, 60, 140, 140));
    m_Level.GetDecorationSet(eCanvasArtLayer)->Add(canvas);
    m_Level.GetDecorationSet(eBackgroundLayer)->Add(background);

    struct CCase {
        CPoint m_At;
        CObject* m_Expected;
        unsigned int m_Layer;
    } const cases[] = {
        {P(85, 100), canvas, eCanvasArtLayer},  // over the canvas art and a brick
        {P(104, 100), left, eBrickLayer},       // both bricks: the nearer centre
        {P(106, 100), right, eBrickLayer},      //
        {P(105, 100), left, eBrickLayer},       // equally near: the first in the list
        {P(100, 130), background, eBackgroundLayer},
        {P(300, 300), nullptr, 0},
    };
    for (const CCase& c : cases) {
        unsigned int layer = 99;
        CPoint at = c.m_At;
        EXPECT_EQ(m_pEditor->GetObjectAtPos(&at, &layer), c.m_Expected) << at.x << "," << at.y;
        if (c.m_Expected) {
            EXPECT_EQ(layer, c.m_Layer) << at.x << "," << at.y;
        }
    }
    // A layer that is not editable is passed over.
    CLayerList::s_LayersEditing[eCanvasArtLayer] = false;
    CPoint at(85, 100);
    unsigned int layer = 99;
    EXPECT_EQ(m_pEditor->GetObjectAtPos(&at, &layer), left);
    CLayerList::s_LayerVisability[eBrickLayer] = false;
    EXPECT_EQ(m_pEditor->GetObjectAtPos(&at, &layer), background);
}

TEST_F(EditorSelection, SnappingHoldsCornersTogetherUntilThePointerGoesBeyondTheSnapDistance)
{
    CLevelEditorOptions::Instance().m_SnapToNearestPoint = true;
    CBrickBase* moving = AddBrick("Normal/Red", 100, 100);
    AddBrick("Normal/Red", 200, 100);
    // The grid cells are 40 wide: the right corners of the moving brick touch the other's left
    // corners when it stands at 160.
    Press(P(100, 100));
    std::vector<float> positions;
    for (int x = 101; x <= 193; ++x) {
        MoveTo(P(x, 100));
        positions.push_back(At(moving).x);
    }
    Release();
    for (int x = 101; x <= 193; ++x) {
        // Where the pointer would put the brick without snapping (nothing moves under 5 pixels).
        const float free = x < 105 ? 100.0f : float(x);
        // The test runs on the position before each move: it catches the corner 6 pixels short
        // and lets go once the withheld movement has passed 6 pixels.
        const float expected = free >= 155.0f && free <= 167.0f ? 160.0f : free;
        EXPECT_EQ(positions[size_t(x - 101)], expected) << "pointer at " << x;
    }
}

TEST_F(EditorSelection, ShiftDragsWithoutSnappingAndAltKeepsScriptedPositionsInPlace)
{
    CLevelEditorOptions::Instance().m_SnapToNearestPoint = true;
    CBrickBase* moving = AddBrick("Normal/Red", 100, 100);
    AddBrick("Normal/Red", 155, 100);
    auto* blend = new CBrickPlugInBlendPositions;
    blend->ResetToDefault();
    auto* relative = new CScriptPositionPointRelativeToBrickStartingPosition(30, 0);
    blend->m_pPoint1 = relative;
    moving->GetScriptRoot()->AddPlugIn(blend);
    m_Level.SpawnAllBricksForEditing();

    {
        CHeldKeys shift{kLeftShift};
        Press(P(100, 100));
        for (int x = 101; x <= 110; ++x)
            MoveTo(P(x, 100));
        Release();
    }
    // Snapping would have put the corners together with the brick at 115.
    EXPECT_EQ(At(moving).x, 110.0f);
    EXPECT_EQ(relative->m_Position, CFPoint(30, 0));
    {
        CHeldKeys alt{kLeftAlt, kLeftShift};
        Press(P(110, 100));
        for (int x = 109; x >= 90; --x)
            MoveTo(P(x, 100));
        Release();
    }
    EXPECT_EQ(At(moving).x, 90.0f);
    // The point kept its place in the level: 30 right of where the brick was.
    EXPECT_EQ(relative->m_Position, CFPoint(50, 0));
    // Without Alt the point moves with the brick.
    Press(P(90, 100));
    for (int x = 89; x >= 80; --x)
        MoveTo(P(x, 100));
    Release();
    EXPECT_EQ(At(moving).x, 80.0f);
    EXPECT_EQ(relative->m_Position, CFPoint(50, 0));
}

TEST_F(EditorSelection, RightButtonPaintsReplacesAndSnapsNewBricks)
{
    CBrickBase* red = AddBrick("Normal/Red", 100, 100, "Keeper");
    CBrickBase* blue = AddBrick("Normal/Blue", 200, 100, "Door");
    auto* blend = new CBrickPlugInBlendPositions;
    blend->ResetToDefault();
    blue->GetScriptRoot()->AddPlugIn(blend);
    m_Level.SpawnAllBricksForEditing();
    const unsigned int redStyle = StyleIndex("Normal/Red");

    // Over a brick of the palette's style nothing happens.
    Press(P(100, 100), eRightButton);
    MoveTo(P(102, 101));
    Release(eRightButton);
    ASSERT_EQ(m_Level.GetNumBricks(), 2u);
    EXPECT_EQ(m_Level.GetBrick(0), red);

    // Over another style the brick is replaced, keeping name, position and script.
    Press(P(200, 100), eRightButton);
    Release(eRightButton);
    ASSERT_EQ(m_Level.GetNumBricks(), 2u);
    CBrickBase* painted = m_Level.GetBrick(1);
    EXPECT_EQ(painted->GetStyleSheetIndex(), redStyle);
    EXPECT_EQ(std::string(painted->GetScriptingName().GetCharPtr()), "Door");
    EXPECT_EQ(At(painted), CFPoint(200, 100));
    EXPECT_EQ(painted->GetScriptRoot()->m_NumPlugIns, 1u);
    EXPECT_EQ(Selection(), (std::vector<CObject*>{painted}));

    // In empty space a new brick; with snapping its corners join the neighbour's.
    CLevelEditorOptions::Instance().m_SnapToNearestPoint = true;
    Press(P(258, 103), eRightButton);
    Release(eRightButton);
    ASSERT_EQ(m_Level.GetNumBricks(), 3u);
    EXPECT_EQ(At(m_Level.GetBrick(2)), CFPoint(240, 100));
    // Under the joined brick: the corner snaps onto the first neighbour in the list, which puts
    // the new brick on the joined one, so it is dropped again.
    Press(P(240, 114), eRightButton);
    Release(eRightButton);
    EXPECT_EQ(m_Level.GetNumBricks(), 3u);
    EXPECT_EQ(At(m_Level.GetBrick(2)), CFPoint(240, 100));
}

TEST_F(EditorSelection, MiddleButtonScrollsOverEmptySpaceAndPicksOverABrick)
{
    AddBrick("Normal/Red", 100, 100);
    CScrollManager* scroll = CPlayfield::Instance()->GetScrollManager();
    Press(P(100, 100), eMiddleButton);
    MoveTo(P(110, 105));
    Release(eMiddleButton);
    EXPECT_EQ(scroll->GetX(), 0);
    EXPECT_EQ(scroll->GetY(), 0);

    Press(P(400, 400), eMiddleButton);
    MoveTo(P(410, 405));
    MoveTo(P(407, 406));
    Release(eMiddleButton);
    EXPECT_EQ(scroll->GetX(), 7);
    EXPECT_EQ(scroll->GetY(), 6);
    EXPECT_TRUE(Selection().empty());
}

TEST_F(EditorSelection, ReadOnlyLevelsRefuseEveryChangeWithTheRefusalFlag)
{
    CBrickBase* brick = AddBrick("Normal/Red", 100, 100);
    const unsigned int style = brick->GetStyleSheetIndex();
    struct CCase {
        const char* m_Name;
        std::function<void()> m_Change;
    } const cases[] = {
        {"paint", [&] { Click(P(300, 300), eRightButton); }},
        {"replace",
         [&] {
             m_pEditor->m_PaletteStyle = StyleIndex("Normal/Blue");
             Click(P(100, 100), eRightButton);
         }},
        {"insert", [&] { EXPECT_EQ(m_pEditor->Insert(), nullptr); }},
        {"drag",
         [&] {
             Press(P(100, 100));
             MoveTo(P(110, 100));
             Release();
         }},
        {"delete",
         [&] {
             m_pEditor->SelectBrick(brick, eSelectReplace);
             m_pEditor->Delete();
         }},
        {"wheel",
         [&] {
             m_pEditor->SelectBrick(brick, eSelectReplace);
             CPoint at(100, 100);
             m_pEditor->MouseWheelMoved(1, &at);
         }},
    };
    for (const CCase& c : cases) {
        // A fresh window each time: the flag is cleared only when the window shows the refusal.
        delete m_pEditor;
        m_pEditor = new CLevelEditorOverLevel(&m_Level);
        m_pEditor->m_PaletteStyle = StyleIndex("Normal/Red");
        m_pEditor->m_Writable = false;
        c.m_Change();
        EXPECT_TRUE(m_pEditor->GetModificationRefused()) << c.m_Name;
        ASSERT_EQ(m_Level.GetNumBricks(), 1u) << c.m_Name;
        EXPECT_EQ(m_Level.GetBrick(0), brick) << c.m_Name;
        EXPECT_EQ(At(brick), CFPoint(100, 100)) << c.m_Name;
        EXPECT_EQ(brick->GetStyleSheetIndex(), style) << c.m_Name;
    }
}

TEST_F(EditorSelection, InsertPlacesTheBrickAtThePointerAndAimsChangersAtPowerUpYellow)
{
    CPlayfield::Instance()->GetScrollManager()->AddScrollAmmount(CPoint(10, 5));
    CMouse::Instance().SetPosition(310, 205);
    CBrickBase* brick = m_pEditor->Insert();
    ASSERT_NE(brick, nullptr);
    EXPECT_EQ(At(brick), CFPoint(300, 200));
    EXPECT_EQ(brick->GetStyleSheetIndex(), StyleIndex("Normal/Red"));
    ASSERT_EQ(m_Level.GetNumBricks(), 1u);

    // Without "PowerUpYellow" (the shipped data has it) a new changer aims at nothing.
    const std::string yellow = Data("Resources/Brick Style Sheets/Common/PowerUpYellow.BrickStyleSheet.txt");
    const std::string yellowText = ReadWholeFile(yellow);
    std::remove(yellow.c_str());
    RebuildLists();
    m_pEditor->m_PaletteStyle = StyleIndex("Change Area");
    auto* changer = TemplateSafeCast<CBrickChangeArea>(m_pEditor->Insert());
    ASSERT_NE(changer, nullptr);
    EXPECT_EQ(changer->m_ChangeToStyle, 0u);

    WriteStyleSheet("Common/PowerUpYellow", yellowText);
    RebuildLists();
    m_pEditor->m_PaletteStyle = StyleIndex("Change Area");
    changer = TemplateSafeCast<CBrickChangeArea>(m_pEditor->Insert());
    ASSERT_NE(changer, nullptr);
    EXPECT_EQ(changer->m_ChangeToStyle, StyleIndex("PowerUpYellow"));

    // An empty palette inserts nothing.
    m_pEditor->m_PaletteStyle = 0;
    EXPECT_EQ(m_pEditor->Insert(), nullptr);
    EXPECT_EQ(m_Level.GetNumBricks(), 3u);
}

TEST_F(EditorSelection, TheWheelStepsThroughTheBackgroundsAndCommonStylesSkippingIndexZeroAndWrapping)
{
    CBrickStyleSheetArray* sheets = CBrickStyleSheetArray::Instance();
    CBackgroundDefinitionList* backgrounds = CBackgroundDefinitionList::Instance();
    const unsigned int common = backgrounds->Find("Common");
    const unsigned int alien = backgrounds->Find("Alien");
    ASSERT_NE(common, CVirtualArray::NotFound);
    ASSERT_NE(alien, CVirtualArray::NotFound);
    m_Level.m_BackgroundType = alien;
    const unsigned int count = sheets->GetNumItems();
    // Only the normal bricks belong to the level's background or "Common"; every other style
    // sheet to a third background.
    const unsigned int red = StyleIndex("Normal/Red"), blue = StyleIndex("Normal/Blue"),
                       yellow = StyleIndex("Normal/Yellow"), changer = StyleIndex("Change Area");
    for (unsigned int i = 0; i < count; ++i)
        sheets->GetObject(i)->SetBackgroundSet(alien + common + 1);
    sheets->GetObject(red)->SetBackgroundSet(alien);
    sheets->GetObject(blue)->SetBackgroundSet(common);
    sheets->GetObject(yellow)->SetBackgroundSet(alien);
    sheets->GetObject(changer)->SetBackgroundSet(alien);
    // The first compatible style sheet after the last index is found by wrapping past index 0.
    sheets->GetObject(0u)->SetBackgroundSet(alien);
    std::vector<unsigned int> ring{red, blue, yellow};
    std::sort(ring.begin(), ring.end());

    CBrickBase* brick = AddBrick("Normal/Red", 100, 100);
    CBrickBase* other = AddBrick("Normal/Red", 200, 100);
    m_pEditor->SelectBrick(brick, eSelectReplace);
    m_pEditor->SelectBrick(other, eSelectAdd);
    CPoint at(100, 100);
    for (int direction : {1, -1}) {
        std::vector<unsigned int> seen;
        for (size_t step = 0; step < ring.size(); ++step) {
            EXPECT_TRUE(m_pEditor->MouseWheelMoved(direction, &at));
            seen.push_back(brick->GetStyleSheetIndex());
            EXPECT_EQ(other->GetStyleSheetIndex(), brick->GetStyleSheetIndex());
        }
        // A full round over the three, back where it started, never index 0 or the changer.
        std::vector<unsigned int> sorted = seen;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, ring) << "direction " << direction;
        EXPECT_EQ(seen.back(), red);
        const size_t first = size_t(std::find(ring.begin(), ring.end(), red) - ring.begin());
        EXPECT_EQ(seen.front(), ring[(first + ring.size() + size_t(direction)) % ring.size()]);
    }
    // A brick with nothing compatible keeps its style.
    CBrickBase* lone = AddBrick("Change Area", 300, 100);
    m_pEditor->SelectBrick(lone, eSelectReplace);
    EXPECT_TRUE(m_pEditor->MouseWheelMoved(1, &at));
    EXPECT_EQ(lone->GetStyleSheetIndex(), changer);
    // Bricks of two classes: not handled.
    m_pEditor->SelectBrick(brick, eSelectAdd);
    EXPECT_FALSE(m_pEditor->MouseWheelMoved(1, &at));
}

TEST_F(EditorSelection, PaletteOrderPutsCommonFirstThenClassNamesIgnoringCase)
{
    CBrickStyleSheetArray* sheets = CBrickStyleSheetArray::Instance();
    const unsigned int common = CBackgroundDefinitionList::Instance()->Find("Common");
    const unsigned int other = common + 1;
    // Class names: CBrickNormal, CBrickChangeArea, CBrickSwitch ...
    unsigned int red = StyleIndex("Normal/Red"), blue = StyleIndex("Normal/Blue"), area = StyleIndex("Change Area"),
                 toggle = StyleIndex("Switch");
    sheets->GetObject(red)->SetBackgroundSet(other);
    sheets->GetObject(blue)->SetBackgroundSet(other);
    sheets->GetObject(area)->SetBackgroundSet(other);
    sheets->GetObject(toggle)->SetBackgroundSet(common);
    auto compare = [](unsigned int a, unsigned int b) {
        return CBrickLayoutEditorWindow::CompareBrickStyleSheetForPaletteSorting(&a, &b);
    };
    EXPECT_LT(compare(toggle, red), 0);
    EXPECT_GT(compare(red, toggle), 0);
    EXPECT_LT(compare(area, red), 0);  // "CBrickChangeArea" before "CBrickNormal"
    EXPECT_GT(compare(red, area), 0);
    EXPECT_EQ(compare(red, blue) < 0, red < blue);  // one class: by index
    EXPECT_EQ(compare(red, red), 0);
}

TEST_F(EditorSelection, SelectAllInvertHideAndShowAll)
{
    CBrickBase* a = AddBrick("Normal/Red", 100, 100);
    CBrickBase* b = AddBrick("Normal/Red", 200, 100);
    CBrickBase* c = AddBrick("Normal/Blue", 300, 100);
    auto* background = new CBoxDecoration(CRect(10, 10, 20, 20));
    auto* canvas = new CBoxDecoration(CRect(30, 30, 40, 40));
    m_Level.GetDecorationSet(eBackgroundLayer)->Add(background);
    m_Level.GetDecorationSet(eCanvasArtLayer)->Add(canvas);

    m_pEditor->SelectAll();
    m_pEditor->SelectAll();
    EXPECT_EQ(Selection(), (std::vector<CObject*>{a, b, c, background, canvas}));

    m_pEditor->SelectBrick(b, eSelectReplace);
    m_pEditor->SelectObject(eCanvasArtLayer, canvas, eSelectAdd);
    m_pEditor->InvertSelection();
    EXPECT_EQ(Selection(), (std::vector<CObject*>{a, c, background}));
    m_pEditor->InvertSelection();
    EXPECT_EQ(Selection(), (std::vector<CObject*>{b, canvas}));

    // Hidden objects are neither found nor selected by "Select All"; "Show All" brings them back
    // selected.
    m_pEditor->DoHide();
    EXPECT_TRUE(Selection().empty());
    EXPECT_TRUE(b->m_HiddenInEditor);
    EXPECT_FALSE(canvas->m_Visible);
    CPoint over(200, 100);
    EXPECT_EQ(m_pEditor->GetBrickAtPos(&over), nullptr);
    m_pEditor->SelectAll();
    EXPECT_EQ(Selection(), (std::vector<CObject*>{a, c, background}));
    m_pEditor->DoShowAll();
    EXPECT_EQ(Selection(), (std::vector<CObject*>{b, canvas}));
    EXPECT_FALSE(b->m_HiddenInEditor);
    EXPECT_TRUE(canvas->m_Visible);
    EXPECT_EQ(m_pEditor->GetBrickAtPos(&over), b);

    // Layers that cannot be edited take no part.
    CLayerList::s_LayersEditing[eBackgroundLayer] = false;
    CLayerList::s_LayerVisability[eCanvasArtLayer] = false;
    m_pEditor->SelectAll();
    EXPECT_EQ(Selection(), (std::vector<CObject*>{a, b, c}));
}

TEST_F(EditorSelection, FindCommandsSelectTheMatchingShownBricksInListOrder)
{
    CBrickBase* door = AddBrick("Normal/Red", 100, 100, "Door");
    CBrickBase* doorToo = AddBrick("Normal/Blue", 200, 100, "Door");
    CBrickBase* door2 = AddBrick("Normal/Red", 300, 100, "door");
    CBrickBase* changer = AddBrick("Change Area", 100, 200, "Gate");
    CBrickBase* hidden = AddBrick("Normal/Red", 200, 200, "Door");
    CBrickBase* sender = AddBrick("Normal/Yellow", 300, 200, "Sender");
    hidden->m_HiddenInEditor = true;
    doorToo->m_Tint = CColor(1, 2, 3, 255);
    door2->m_Tint = CColor(1, 2, 3, 255);
    auto* change = new CBrickPlugInChangeSelfAfterDelay;
    change->ResetToDefault();
    door2->GetScriptRoot()->AddPlugIn(change);
    // The sender's script sends a message to the gate when it is destroyed.
    auto* trigger = new CBrickPlugInTriggerActionWhenDestroyed;
    trigger->ResetToDefault();
    auto* send = new CActionSendMessage;
    send->ResetToDefault();
    send->m_BrickToSendTo.m_Name = CJString("Gate");
    trigger->m_pAction = send;
    sender->GetScriptRoot()->AddPlugIn(trigger);
    m_Level.SpawnAllBricksForEditing();

    CLevelEditorOverLevel* editor = m_pEditor;
    struct CCase {
        const char* m_Name;
        CBrickBase* m_Reference;
        std::function<void()> m_Command;
        std::vector<CObject*> m_Expected;
    } const cases[] = {
        {"name", door, [editor] { editor->SelectAllWithSameName(); }, {door, doorToo}},
        {"style", door, [editor] { editor->SelectAllWithSameStyle(); }, {door, door2}},
        {"type", door, [editor] { editor->SelectAllWithSameType(); }, {door, doorToo, door2, sender}},
        {"plug-ins", door, [editor] { editor->SelectAllWithSamePlugIns(); }, {door, doorToo, changer}},
        {"colour", door2, [editor] { editor->SelectAllWithSameColor(); }, {doorToo, door2}},
        {"bad change-to", door, [editor] { editor->SelectAllWithBadChangeTo(); }, {changer}},
        {"changes to nothing", door, [editor] { editor->SelectAllWithChangeSelfToInvisible(); }, {door2}},
        {"references", changer, [editor] { editor->SelectAllBrickWithReferencesToSelectedBrick(); }, {sender}},
    };
    for (const CCase& c : cases) {
        m_pEditor->SelectBrick(c.m_Reference, eSelectReplace);
        c.m_Command();
        EXPECT_EQ(Selection(), c.m_Expected) << c.m_Name;
    }
}

TEST_F(EditorSelection, SelectionChangesResetTheHighlightAndReachThePickClient)
{
    CBrickBase* a = AddBrick("Normal/Red", 100, 100);
    CBrickBase* b = AddBrick("Normal/Red", 200, 100);
    CLevelEditorOptions::Instance().m_DurationToShowSelection = 2.5f;
    m_pEditor->SelectBrick(a, eSelectReplace);
    EXPECT_EQ(m_pEditor->GetHighlightTimeLeft(), 2.5f);
    CLevelEditorOptions::Instance().m_DurationToShowSelection = 3.0f;

    CRecordingWindow client;
    m_pEditor->EnterSelectMode(&client);
    m_pEditor->SelectBrick(b, eSelectAdd);
    EXPECT_EQ(client.m_Codes, (std::vector<int>{eNotifyValueChanged}));
    // A double click keeps the first selected brick only and reports it.
    bool handled = false;
    CPoint at(200, 100);
    m_pEditor->MouseDoubleClick(eLeftButton, &at, &handled);
    EXPECT_EQ(Selection(), (std::vector<CObject*>{a}));
    EXPECT_EQ(client.m_Codes.back(), int(eNotifyActivated));
    m_pEditor->ExitSelectMode();

    // Unique names come from the level's counter with the kind's prefix.
    m_pEditor->GenerateUniqueBrickName(b);
    EXPECT_EQ(std::string(b->GetScriptingName().GetCharPtr()), "Brick#101");
}
