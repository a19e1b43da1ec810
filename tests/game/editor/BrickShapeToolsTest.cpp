// The level editor's brick polygon and decoration shape tools over a level built here and the
// shipped style sheets in a copy of the data: whose polygon an edit changes and which file it
// writes (and when), what ends an edit, when the tools are enabled, where the mouse lands in the
// edited object's coordinates, and a click outside the edited shape.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BrickTestSupport.h"
#include "FailingSaves.h"
#include "LevelEditorOverLevel.h"
#include "app/Mouse.h"
#include "game/bricks/BrickPathPolygon.h"
#include "game/core/BrickLayout.h"
#include "game/core/Decorations.h"
#include "game/core/ScrollManager.h"
#include "game/editor/BrickLayoutEditor.h"
#include "game/editor/BrickPolygonEditor.h"
#include "game/editor/DecorationShapeEditor.h"
#include "game/editor/LayerList.h"
#include "image/Frame.h"
#include "object/SaveHack.h"
#include "object/Undo.h"

namespace {

// Gives each test a fresh level with an editor over it and one instance of each shape tool. Tests
// add objects with the Add helpers, pick them with Select, then hand a tool to
// m_pEditor->SelectCustomTool, which may refuse it, so they check GetCurrentTool afterwards. The
// layer lists, editor options, undo hooks and writable list are shared by the whole process, so
// whatever SetUp or a test changes there must be put back in TearDown.
class BrickShapeTools : public CBrickWorldTest {
protected:
    void SetUp() override
    {
        CBrickWorldTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so it has to be
        // checked here. Returning now leaves the editor and tool pointers null, which TearDown
        // allows for.
        if (HasFatalFailure())
            return;
        CFrame::SetDefaultGraphicBitDepth(32);
        m_Level.ResetToDefault();
        CLayerList::s_LayerVisability.Set(nullptr, 0);
        CLayerList::s_LayersEditing.Set(nullptr, 0);
        for (unsigned int layer = 0; layer < kNumEditingLayers; ++layer) {
            CLayerList::s_LayerVisability.Add(true);
            CLayerList::s_LayersEditing.Add(true);
        }
        // The tests expect exact coordinates, such as -29.75 after a drag, so points must not be
        // pulled to a neighbour. TearDown turns the option on again.
        CLevelEditorOptions::Instance().m_SnapToNearestPoint = false;
        m_pEditor = new CLevelEditorOverLevel(&m_Level);
        m_pPolygonTool = new CBrickPolygonEditor(m_pEditor);
        m_pShapeTool = new CDecorationShapeEditor(m_pEditor);
        // The hooks below are plain function pointers, so their lambdas cannot capture the
        // fixture. They reach the level through this static pointer, which must be set before
        // either can be called.
        s_pUndoLevel = &m_Level;
        CUndo::SetInstanceFunctionPointer([] { return s_pUndoLevel->GetUndo(); });
        CUndo::SetGetCurrentLevelStateFunction([]() -> CObject* { return s_pUndoLevel; });
    }
    void TearDown() override
    {
        // The current tool is left while the tools, the editor and the level all still exist. The
        // editor is null when SetUp returned early.
        if (m_pEditor)
            m_pEditor->SelectCustomTool(nullptr);
        // Both tools were constructed with a pointer to the editor, so they are deleted before it.
        delete m_pPolygonTool;
        delete m_pShapeTool;
        delete m_pEditor;
        // The installed lambdas dereference s_pUndoLevel, so they are taken out before it becomes
        // null.
        CUndo::SetInstanceFunctionPointer(nullptr);
        CUndo::SetGetCurrentLevelStateFunction(nullptr);
        s_pUndoLevel = nullptr;
        CBrickLayout::DestroyAllBrickSpritesAndDetachAIs();
        // Runs after every test, so a test that stops between adding the function and removing it
        // does not leave later tests with a read-only sheet.
        GetIsWritableFuncList().RemoveByValue(&ReadOnlySheet);
        CLayerList::s_LayerVisability.Set(nullptr, 0);
        CLayerList::s_LayersEditing.Set(nullptr, 0);
        CLevelEditorOptions::Instance().m_SnapToNearestPoint = true;
        CPlayfield::Instance()->GetScrollManager()->Reset();
        CBrickWorldTest::TearDown();
    }

    // Creates a brick of the named style, places it and adds it to the level, then spawns the
    // level's bricks, because tests go on to use the brick's owner sprite. An unknown style
    // records a failure and returns null.
    CBrickBase* AddBrick(const char* style, float x, float y)
    {
        CBrickBase* brick = CBrickStyleSheetArray::Instance()->CreateNewBrickAIUsingStyleSheet(
            StyleIndex(style), CBrickStyleSheetArray::eCopy, nullptr);
        // ASSERT_NE cannot be used in a function that returns a value, so the check is non-fatal
        // and null is handled by hand.
        EXPECT_NE(brick, nullptr) << style;
        if (!brick)
            return nullptr;
        brick->SetStartPositionInScreenSpace(CFPoint(x, y));
        m_Level.AddBrick(brick);
        m_Level.SpawnAllBricksForEditing();
        return brick;
    }
    // Adds a path brick with its own three-point polygon: (0, 0), (50, 0) and (50, 30), indexed 0
    // to 2 in that order. Returns null if the created brick is not a path polygon.
    CBrickPathPolygon* AddPath(float x, float y)
    {
        auto* path = TemplateSafeCast<CBrickPathPolygon>(AddBrick("Path Polygon", x, y));
        EXPECT_NE(path, nullptr);
        if (path) {
            path->m_Polygon.AddPoint(0.0f, 0.0f, CPolygon2D::kNone);
            path->m_Polygon.AddPoint(50.0f, 0.0f, CPolygon2D::kNone);
            path->m_Polygon.AddPoint(50.0f, 30.0f, CPolygon2D::kNone);
        }
        return path;
    }
    CDecorationShape* AddShape(float x, float y)
    {
        auto* shape = new CDecorationShape;
        shape->ResetToDefault();
        // Set after ResetToDefault, so that the reset cannot overwrite the position.
        shape->SetPositionXY(x, y);
        m_Level.GetDecorationSet(eBackgroundLayer)->Add(shape);
        return shape;
    }
    // A picture decoration, not a shape.
    CDecoration* AddDecal(float x, float y)
    {
        auto* decal = new CDecal;
        decal->ResetToDefault();
        decal->SetPositionXY(x, y);
        m_Level.GetDecorationSet(eBackgroundLayer)->Add(decal);
        return decal;
    }

    void Select(CBrickBase* brick) { m_pEditor->SelectBrick(brick, eSelectReplace); }
    // The layer named here must be the one AddShape and AddDecal put their decorations in.
    void Select(CDecoration* decoration) { m_pEditor->SelectObject(eBackgroundLayer, decoration, eSelectReplace); }
    bool PolygonToolEnabled()
    {
        // The enabled state is worked out anew before it is read, so the answer reflects the
        // present selection and writable state, not those of an earlier call.
        m_pPolygonTool->AutoSetEnabled();
        return m_pPolygonTool->IsEnabled();
    }
    bool ShapeToolEnabled()
    {
        m_pShapeTool->AutoSetEnabled();
        return m_pShapeTool->IsEnabled();
    }

    // The mouse as the window toolkit delivers it to the editor window.
    void Press(CPoint at)
    {
        // Remembered because MoveTo measures its delta from here and Release lets go here. The
        // position also goes to CMouse as unsigned values, so coordinates must not be negative.
        m_Mouse = at;
        CMouse::Instance().SetPosition(unsigned(at.x), unsigned(at.y));
        m_pEditor->MouseDown(eLeftButton, &at);
    }
    void MoveTo(CPoint at)
    {
        // Taken before m_Mouse is updated, so each move reports only its own step: pressing at
        // (80, 89) and moving to (75, 89) and then (70, 89) gives (-5, 0) twice.
        CPoint delta(at.x - m_Mouse.x, at.y - m_Mouse.y);
        m_Mouse = at;
        CMouse::Instance().SetPosition(unsigned(at.x), unsigned(at.y));
        CSequence* cursor = nullptr;
        m_pEditor->MouseMoved(&at, &delta, &cursor);
    }
    void Release()
    {
        CPoint at = m_Mouse;
        m_pEditor->MouseUp(eLeftButton, &at);
    }
    void Click(CPoint at)
    {
        Press(at);
        Release();
    }

    std::string StyleSheetFile(const char* name) const
    {
        return Data(std::string("Resources/Brick Style Sheets/") + name + ".BrickStyleSheet.txt");
    }
    // Returns the whole file as text; a file that cannot be opened reads as an empty string.
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Cuts out the line from its key up to the line end, or returns an empty string if the key is
    // absent. On a last line with no line end, the oversized count is clamped by substr to the
    // rest of the text.
    static std::string CollisionLine(const std::string& text)
    {
        const size_t at = text.find("Collision Poly=");
        return at == std::string::npos ? std::string() : text.substr(at, text.find_first_of("\r\n", at) - at);
    }
    // Copies the selection in its own order, so comparing it with an expected vector checks order
    // as well as content.
    std::vector<CObject*> Selection() const
    {
        std::vector<CObject*> objects;
        for (unsigned long i = 0; i < m_pEditor->GetSelection()->GetNumItems(); ++i)
            objects.push_back((*m_pEditor->GetSelection())[i]);
        return objects;
    }

    // Registered in the writable function list. The return value says whether this function
    // answers for the object; for anything but s_pReadOnly it returns false and leaves writable
    // untouched.
    static bool ReadOnlySheet(CObject* object, bool& writable)
    {
        if (object != s_pReadOnly)
            return false;
        writable = false;
        return true;
    }

    static inline CObject* s_pReadOnly = nullptr;
    static inline CBrickLayout* s_pUndoLevel = nullptr;
    CBrickLayout m_Level;
    CLevelEditorOverLevel* m_pEditor = nullptr;
    CBrickPolygonEditor* m_pPolygonTool = nullptr;
    CDecorationShapeEditor* m_pShapeTool = nullptr;
    CPoint m_Mouse;
};

}  // namespace

TEST_F(BrickShapeTools, AnOrdinaryBricksPolygonIsItsStylesAndIsWrittenWhenTheToolIsLeft)
{
    CBrickBase* edited = AddBrick("Normal/Red", 100, 100);
    // A second brick of the same style, never selected, shows whether an edit reaches the style or
    // only the edited brick.
    CBrickBase* other = AddBrick("Normal/Red", 300, 100);
    const std::string file = StyleSheetFile("Common/Red");
    const std::string before = ReadFile(file);
    // The rest of the test relies on these numbers: point 0 is the top left corner, and the last
    // point repeats it to close the outline.
    ASSERT_EQ(CollisionLine(before), "Collision Poly=-19.75, -11, 19.75, -11, 19.75, 11, -19.75, 11, -19.75, -11");

    Select(edited);
    EXPECT_TRUE(PolygonToolEnabled());
    m_pEditor->SelectCustomTool(m_pPolygonTool);
    ASSERT_EQ(m_pEditor->GetCurrentTool(), m_pPolygonTool);
    EXPECT_EQ(m_pPolygonTool->GetEditedBrick(), edited);
    EXPECT_EQ(m_pPolygonTool->GetStyleSheetBrick(), edited);
    EXPECT_EQ(m_pPolygonTool->GetPolygon(), *edited->GetCollisionPolygon(edited->GetOwnerSprite()));

    // The mouse is measured from the brick's sprite.
    CFPoint at;
    const CPoint screen(110, 95);
    m_pPolygonTool->GetMousePosRelPolygon(&at, &screen);
    // The brick stands at (100, 100), so screen point (110, 95) becomes (10, -5).
    EXPECT_EQ(at, CFPoint(10.0f, -5.0f));

    // The top left corner dragged 10 pixels left through the editor window.
    Press(CPoint(80, 89));
    MoveTo(CPoint(75, 89));
    MoveTo(CPoint(70, 89));
    Release();
    float x = 0.0f;
    float y = 0.0f;
    edited->GetCollisionPolygon(edited->GetOwnerSprite())->GetPoint(0, &x, &y);
    // The corner is drawn at 100 - 19.75 = 80.25, so the press at 80 is slightly off it. The point
    // moves by the distance dragged, -19.75 - 10 = -29.75; jumping to the cursor at 70 would have
    // given -30.
    EXPECT_FLOAT_EQ(x, -29.75f);
    EXPECT_FLOAT_EQ(y, -11.0f);
    // Every brick of the style has the new polygon; the file waits until the tool is left.
    EXPECT_EQ(*other->GetCollisionPolygon(other->GetOwnerSprite()),
              *edited->GetCollisionPolygon(edited->GetOwnerSprite()));
    EXPECT_EQ(ReadFile(file), before);

    m_pEditor->SwitchFromSpecialToolModeToStandDefaultTool();
    EXPECT_NE(m_pEditor->GetCurrentTool(), m_pPolygonTool);
    EXPECT_EQ(m_pPolygonTool->GetEditedBrick(), nullptr);
    EXPECT_EQ(m_pPolygonTool->GetPolygon().GetNumPoints(), 0u);
    // rfind with position 0 can match only at the start, so zero means the line begins with this
    // text. Only the first two points are checked: the moved corner and its unmoved neighbour.
    EXPECT_EQ(CollisionLine(ReadFile(file)).rfind("Collision Poly=-29.75, -11, 19.75, -11", 0), 0u)
        << CollisionLine(ReadFile(file));
}

TEST_F(BrickShapeTools, AStyleSheetThatCannotBeWrittenIsNeverEditedAndAFailedWriteIsReported)
{
    CBrickBase* brick = AddBrick("Normal/Blue", 100, 100);
    const std::string file = StyleSheetFile("Common/Blue");

    // No brick selected: nothing to edit.
    EXPECT_FALSE(PolygonToolEnabled());
    m_pEditor->SelectCustomTool(m_pPolygonTool);
    EXPECT_NE(m_pEditor->GetCurrentTool(), m_pPolygonTool);

    Select(brick);
    // The style sheet's file cannot be written (as its owner answers).
    s_pReadOnly = brick->GetBaseStyleSheet();
    // The object marked read-only is the brick's base style sheet, not the brick, so the tool is
    // refused because of where the polygon is stored.
    GetIsWritableFuncList().Add(&ReadOnlySheet);
    EXPECT_FALSE(PolygonToolEnabled());
    // Asked all the same (a hot key), the tool hands back to the default tool at once.
    m_pEditor->SelectCustomTool(m_pPolygonTool);
    EXPECT_NE(m_pEditor->GetCurrentTool(), m_pPolygonTool);
    EXPECT_EQ(m_pPolygonTool->GetEditedBrick(), nullptr);
    GetIsWritableFuncList().RemoveByValue(&ReadOnlySheet);
    EXPECT_TRUE(PolygonToolEnabled());

    // A write that fails when the tool is left is told to the player.
    m_pEditor->SelectCustomTool(m_pPolygonTool);
    ASSERT_EQ(m_pEditor->GetCurrentTool(), m_pPolygonTool);
    m_pPolygonTool->SetSelection({0});
    // Changes the polygon so that leaving the tool has something to write.
    m_pPolygonTool->AdjustSelectedPoint(-3.0f, 0.0f);
    const std::string before = ReadFile(file);
    CRecordedSaveFailures reports;
    {
        // Scoped so that the failure covers the save made on leaving the tool and is lifted before
        // the file is read back.
        CDiskFullAfter full(0);
        m_pEditor->SwitchFromSpecialToolModeToStandDefaultTool();
    }
    EXPECT_EQ(ReadFile(file), before) << "the old file is kept whole";
    // Fatal, because the next check indexes the first report.
    ASSERT_EQ(CRecordedSaveFailures::Reports().size(), 1u);
    EXPECT_NE(CRecordedSaveFailures::Reports()[0].find("Blue.BrickStyleSheet.txt"), std::string::npos)
        << CRecordedSaveFailures::Reports()[0];
}

TEST_F(BrickShapeTools, APathPolygonBrickChangesAloneAndSavesNothing)
{
    CBrickPathPolygon* edited = AddPath(100, 100);
    CBrickPathPolygon* other = AddPath(300, 100);
    ASSERT_TRUE(edited && other);
    const std::string file = StyleSheetFile("Common/Path Polygon");
    const std::string before = ReadFile(file);
    // The timestamp also catches a rewrite with identical text, which comparing contents would
    // miss.
    const auto stamp = std::filesystem::last_write_time(file);

    Select(edited);
    EXPECT_TRUE(PolygonToolEnabled());
    m_pEditor->SelectCustomTool(m_pPolygonTool);
    ASSERT_EQ(m_pEditor->GetCurrentTool(), m_pPolygonTool);
    EXPECT_EQ(m_pPolygonTool->GetEditedBrick(), edited);
    // Null here, unlike for an ordinary brick, because the polygon is the brick's own and no style
    // sheet is being edited.
    EXPECT_EQ(m_pPolygonTool->GetStyleSheetBrick(), nullptr);

    m_pPolygonTool->SetSelection({1});
    m_pPolygonTool->AdjustSelectedPoint(0.0f, 7.0f);
    float x = 0.0f;
    float y = 0.0f;
    edited->m_Polygon.GetPoint(1, &x, &y);
    // Point 1 was (50, 0) and moves by (0, 7); the other path's point 1 must stay at (50, 0).
    EXPECT_EQ(CFPoint(x, y), CFPoint(50.0f, 7.0f));
    other->m_Polygon.GetPoint(1, &x, &y);
    EXPECT_EQ(CFPoint(x, y), CFPoint(50.0f, 0.0f));

    m_pEditor->SwitchFromSpecialToolModeToStandDefaultTool();
    EXPECT_EQ(ReadFile(file), before);
    EXPECT_EQ(std::filesystem::last_write_time(file), stamp);

    // The path belongs to the level: a level that cannot be changed keeps it as it is.
    m_pEditor->m_Writable = false;
    EXPECT_FALSE(PolygonToolEnabled());
    m_pEditor->SelectCustomTool(m_pPolygonTool);
    EXPECT_NE(m_pEditor->GetCurrentTool(), m_pPolygonTool);
}

TEST_F(BrickShapeTools, SelectingAnotherBrickEndsThePolygonEditTheSameBrickKeepsIt)
{
    CBrickBase* first = AddBrick("Normal/Red", 100, 100);
    CBrickBase* second = AddBrick("Normal/Green", 300, 100);
    CBrickPathPolygon* path = AddPath(200, 200);

    // One selection change made during an edit of the first brick. selectedAfter is applied in
    // order, and keeps says whether the edit must survive, as it does when the edited brick is
    // still selected.
    struct CCase {
        const char* what;
        std::vector<CObject*> selectedAfter;
        bool keeps;
    };
    const CCase cases[] = {
        {"the same brick again", {first}, true},
        {"another brick", {second}, false},
        {"the brick and then another", {first, second}, true},
        {"a path brick", {path}, false},
        {"nothing", {}, false},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.what);
        Select(first);
        m_pEditor->SelectCustomTool(m_pPolygonTool);
        ASSERT_EQ(m_pEditor->GetCurrentTool(), m_pPolygonTool);
        // With an empty list the loop below does nothing, so the selection has to be cleared
        // explicitly.
        if (c.selectedAfter.empty())
            m_pEditor->SelectBrick(nullptr, eSelectReplace);
        // The first brick replaces the selection and later ones are added to it. The cast is valid
        // because the table holds only bricks.
        for (size_t i = 0; i < c.selectedAfter.size(); ++i)
            m_pEditor->SelectBrick(static_cast<CBrickBase*>(c.selectedAfter[i]), i ? eSelectAdd : eSelectReplace);
        EXPECT_EQ(m_pEditor->GetCurrentTool() == m_pPolygonTool, c.keeps);
        EXPECT_EQ(m_pPolygonTool->GetEditedBrick(), c.keeps ? first : nullptr);
        // Where the edit was kept the tool is still active, so it is left here to make the next
        // case enter it afresh.
        m_pEditor->SelectCustomTool(nullptr);
    }
}

TEST_F(BrickShapeTools, TheShapeToolEditsTheFirstSelectedShapeDecorationAndAClickOutsidePicksNoOther)
{
    CDecorationShape* edited = AddShape(200, 200);
    CDecorationShape* other = AddShape(500, 200);
    CDecoration* decal = AddDecal(200, 400);

    // Only a shape decoration first in the selection enables the tool.
    EXPECT_FALSE(ShapeToolEnabled());
    Select(decal);
    EXPECT_FALSE(ShapeToolEnabled());
    m_pEditor->SelectCustomTool(m_pShapeTool);
    EXPECT_NE(m_pEditor->GetCurrentTool(), m_pShapeTool) << "back to the default tool at once";
    EXPECT_EQ(m_pShapeTool->GetEditedDecoration(), nullptr);

    Select(edited);
    EXPECT_TRUE(ShapeToolEnabled());
    m_pEditor->SelectCustomTool(m_pShapeTool);
    ASSERT_EQ(m_pEditor->GetCurrentTool(), m_pShapeTool);
    EXPECT_EQ(m_pShapeTool->GetEditedDecoration(), edited);
    EXPECT_TRUE(m_pShapeTool->GetEditor().GetWorkingShape() == edited->m_Shape);
    CFPoint at;
    const CPoint screen(250, 150);
    m_pShapeTool->GetMousePosRelShape(&at, &screen);
    // Measured from the decoration at (200, 200): 250 - 200 = 50 and 150 - 200 = -50.
    EXPECT_EQ(at, CFPoint(50.0f, -50.0f));

    // Edits go to the decoration.
    m_pShapeTool->GetEditor().Zoom(2.0f);
    EXPECT_TRUE(m_pShapeTool->GetEditor().GetWorkingShape() == edited->m_Shape);
    // The equality above would also hold if the zoom had done nothing, so this checks that the
    // shape really changed.
    EXPECT_FALSE(edited->m_Shape == *CDecorationShape::GetDefaultShape());

    // A click on the other shape decoration leaves the selection and the edit as they are.
    Click(CPoint(500, 200));
    EXPECT_EQ(Selection(), std::vector<CObject*>{edited});
    EXPECT_EQ(m_pEditor->GetCurrentTool(), m_pShapeTool);
    EXPECT_FALSE(m_pShapeTool->SelectAnotherShape(&screen));

    // Selecting it otherwise ends the edit; without the tool the same click picks it.
    Select(other);
    EXPECT_NE(m_pEditor->GetCurrentTool(), m_pShapeTool);
    EXPECT_EQ(m_pShapeTool->GetEditedDecoration(), nullptr);
    Select(edited);
    // The same point as the earlier click, now with the default tool active. It proves that the
    // point does hit the other shape, so it was the shape tool that held the selection before.
    Click(CPoint(500, 200));
    EXPECT_EQ(Selection(), std::vector<CObject*>{other});

    // The shape belongs to the level: not edited on a level that cannot be changed.
    m_pEditor->m_Writable = false;
    // A shape decoration is still selected after the click, so only the level's writable state can
    // disable the tool here.
    EXPECT_FALSE(ShapeToolEnabled());
    m_pEditor->SelectCustomTool(m_pShapeTool);
    EXPECT_NE(m_pEditor->GetCurrentTool(), m_pShapeTool);
}
