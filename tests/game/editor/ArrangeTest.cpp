// The level editor's arrangement commands over levels built here: alignment and its menu tests,
// even spacing, the drawing-order commands and their undo, the automatic z-sort, mirroring,
// grouping and ungrouping decorations, moving them between layers, new decorations, the shape
// style paste, and every command refused on a read-only level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "BrickTestSupport.h"
#include "LevelEditorOverLevel.h"
#include "ObjectBytes.h"
#include "SequenceTestSupport.h"
#include "game/core/BrickLayout.h"
#include "game/core/Decorations.h"
#include "game/editor/BrickLayoutEditor.h"
#include "game/editor/EditorClipboard.h"
#include "game/editor/LayerList.h"
#include "image/Frame.h"
#include "object/Undo.h"

namespace {

// The editor over a test level that records the message boxes it would show.
class CArrangingEditor : public CLevelEditorOverLevel {
public:
    using CLevelEditorOverLevel::CLevelEditorOverLevel;
    // Collecting the boxes lets a test check their wording, and also check that a command showed
    // none.
    void ShowMessage(const char* title, const char* text) override { m_Messages.push_back({title, text}); }
    std::vector<std::pair<std::string, std::string>> m_Messages;
};

// A shape decoration of the default shape at the position.
CDecorationShape* NewShape(float x, float y)
{
    auto* shape = new CDecorationShape;
    // The defaults go in before the position, so that they cannot overwrite it. The tests pass the
    // shape on to a decoration set or a group and do not delete it themselves.
    shape->ResetToDefault();
    shape->SetPositionXY(x, y);
    return shape;
}

using CArrangeCommand = void (CBrickLayoutEditorWindow::*)();

// Joins a level, an editor window over it and the global undo hooks. The helpers build a level and
// read it back: BrickOrder and Decorations list the drawing order from the bottom up, while
// Selection lists objects in the order they were selected, which several commands depend on.
class EditorArrange : public CBrickWorldTest {
protected:
    void SetUp() override
    {
        CBrickWorldTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function, so the rest would
        // otherwise run on without a brick world.
        if (HasFatalFailure())
            return;
        CFrame::SetDefaultGraphicBitDepth(32);
        m_Level.ResetToDefault();
        SetEditableLayers({true, true, true});
        m_pEditor = new CArrangingEditor(&m_Level);
        // The undo hooks are lambdas without captures and cannot see the fixture, so they reach
        // the level through this static pointer. It is set before they are installed.
        s_pUndoLevel = &m_Level;
        CUndo::SetInstanceFunctionPointer([] { return s_pUndoLevel->GetUndo(); });
        CUndo::SetGetCurrentLevelStateFunction([]() -> CObject* { return s_pUndoLevel; });
    }
    void TearDown() override
    {
        // The editor goes first because it works on m_Level and its selection refers to objects in
        // it.
        delete m_pEditor;
        m_pEditor = nullptr;
        // The hooks are removed before s_pUndoLevel is cleared, since the first of them
        // dereferences it.
        CUndo::SetInstanceFunctionPointer(nullptr);
        CUndo::SetGetCurrentLevelStateFunction(nullptr);
        s_pUndoLevel = nullptr;
        // The brick sprites outlive this call's level unless they are destroyed here, and they
        // must not keep bricks of a level that dies with the fixture.
        CBrickLayout::DestroyAllBrickSpritesAndDetachAIs();
        // The layer flags are static, so they are emptied to keep one test's layers out of the
        // next.
        CLayerList::s_LayerVisability.Set(nullptr, 0);
        CLayerList::s_LayersEditing.Set(nullptr, 0);
        CBrickWorldTest::TearDown();
    }

    // Every layer shown; editable as given (background, bricks, canvas art).
    static void SetEditableLayers(std::vector<bool> editable)
    {
        // Both lists are emptied first because Add appends. A second call in one test would
        // otherwise put its flags at indexes 3 to 5 and leave the old ones in force.
        CLayerList::s_LayerVisability.Set(nullptr, 0);
        CLayerList::s_LayersEditing.Set(nullptr, 0);
        for (bool layer : editable) {
            CLayerList::s_LayerVisability.Add(true);
            CLayerList::s_LayersEditing.Add(layer);
        }
    }

    CBrickBase* AddBrick(const char* name, float x, float y)
    {
        CBrickBase* brick = CBrickStyleSheetArray::Instance()->CreateNewBrickAIUsingStyleSheet(
            StyleIndex("Normal/Red"), CBrickStyleSheetArray::eCopy, nullptr);
        // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded
        // here and the null is handled by hand.
        EXPECT_NE(brick, nullptr);
        if (!brick)
            return nullptr;
        brick->SetStartPositionInScreenSpace(CFPoint(x, y));
        brick->SetScriptingName(CJString(name));
        m_Level.AddBrick(brick);
        // Spawning is repeated for each brick added, so the newest one is also set up for editing
        // before a command runs.
        m_Level.SpawnAllBricksForEditing();
        return brick;
    }
    // Bricks named "A", "B", ... at the given x (y rising with x), in array order.
    std::vector<CBrickBase*> AddBricks(unsigned int count)
    {
        // One letter per name lets BrickOrder run the names together and still be readable, as in
        // "AECDB". The third brick, for example, is "C" at (220, 180). The count must stay within
        // the 26 letters.
        std::vector<CBrickBase*> bricks;
        for (unsigned int i = 0; i < count; ++i)
            bricks.push_back(AddBrick(std::string(1, char('A' + i)).c_str(), 100.0f + 60.0f * i, 100.0f + 40.0f * i));
        return bricks;
    }
    CDecoration* AddDecoration(unsigned int layer, CDecoration* decoration)
    {
        // Add puts the decoration on top of its layer, so the order of the calls in a test is the
        // drawing order from the bottom up. The tests pass only the background or the canvas art
        // layer.
        m_Level.GetDecorationSet(layer)->Add(decoration);
        return decoration;
    }
    void Select(std::initializer_list<CObject*> objects, unsigned int layer = eBrickLayer)
    {
        // Replacing the selection with null empties it. The objects are then added one at a time,
        // so the selection order is the argument order.
        m_pEditor->SelectObject(layer, nullptr, eSelectReplace);
        for (CObject* object : objects)
            m_pEditor->SelectObject(layer, object, eSelectAdd);
    }
    // The level's bricks by name, bottom of the drawing order first.
    std::string BrickOrder() const
    {
        std::string names;
        for (unsigned int i = 0; i < m_Level.GetNumBricks(); ++i)
            names += m_Level.GetBrick(i)->GetScriptingName().GetCharPtr();
        return names;
    }
    std::vector<CDecoration*> Decorations(unsigned int layer) const
    {
        std::vector<CDecoration*> decorations;
        const CDecorationSet* set = m_Level.GetDecorationSet(layer);
        for (unsigned int i = 0; i < set->GetNumDecorations(); ++i)
            decorations.push_back(set->GetDecoration(i));
        return decorations;
    }
    std::vector<CObject*> Selection() const
    {
        // Only the objects are returned; a test that cares about the layer of a record asks
        // GetLayer with the same index.
        std::vector<CObject*> objects;
        for (unsigned long i = 0; i < m_pEditor->GetSelection()->GetNumItems(); ++i)
            objects.push_back((*m_pEditor->GetSelection())[i]);
        return objects;
    }
    void Run(CArrangeCommand command)
    {
        CBrickLayoutEditorWindow* editor = m_pEditor;
        (editor->*command)();
    }
    // An empty level (the sprites let go of the old bricks first) and an empty selection.
    void ClearLevel()
    {
        // The selection is emptied while its bricks still exist; after the reset its records would
        // refer to bricks the level no longer has.
        m_pEditor->SelectObject(eBrickLayer, nullptr, eSelectReplace);
        CBrickLayout::DestroyAllBrickSpritesAndDetachAIs();
        m_Level.ResetToDefault();
    }
    static CFPoint At(const CBrickBase* brick) { return brick->GetStartPositionInScreenSpace(); }

    static inline CBrickLayout* s_pUndoLevel = nullptr;
    CBrickLayout m_Level;
    // A plain pointer, because the read-only test deletes the window and makes a new one for each
    // command. TearDown deletes whichever is current.
    CArrangingEditor* m_pEditor = nullptr;
};

}  // namespace

// The targets follow from the start positions: 10 is the smallest x, 40 the largest, and (10 + 40
// + 25) / 3 = 25 the mean. For y the extremes are 100 and 131.
TEST_F(EditorArrange, AlignmentPutsEveryReferencePointOnTheTargetAndLeavesTheOtherCoordinate)
{
    struct CCase {
        const char* m_Name;
        CArrangeCommand m_Command;
        // True when the command moves x, so that m_Target is an x and y must stay; false for the
        // reverse.
        bool m_Horizontal;
        float m_Target;
    } const cases[] = {
        {"left", &CBrickLayoutEditorWindow::AlignSelectedObjectsLeft, true, 10},
        {"right", &CBrickLayoutEditorWindow::AlignSelectedObjectsRight, true, 40},
        {"horizontal centre", &CBrickLayoutEditorWindow::AlignSelectedObjectsHorizontalCenter, true, 25},
        {"top", &CBrickLayoutEditorWindow::AlignSelectedObjectsTop, false, 100},
        {"bottom", &CBrickLayoutEditorWindow::AlignSelectedObjectsBottom, false, 131},
        // (100 + 131 + 115) / 3 = 115.33
        {"vertical centre", &CBrickLayoutEditorWindow::AlignSelectedObjectsVerticalCenter, false, 115},
    };
    const CFPoint start[] = {{10, 100}, {40, 131}, {25, 115}};
    CBrickBase* bricks[] = {AddBrick("A", 10, 100), AddBrick("B", 40, 131), AddBrick("C", 25, 115)};
    Select({bricks[0], bricks[1], bricks[2]});
    for (const CCase& c : cases) {
        // Each command starts from the same positions again. After "left" every x is 10, and
        // "right" would then find 10 as its largest x and not 40.
        for (int i = 0; i < 3; ++i)
            bricks[i]->SetStartPositionInScreenSpace(start[i]);
        Run(c.m_Command);
        for (int i = 0; i < 3; ++i) {
            const CFPoint expected = c.m_Horizontal ? CFPoint(c.m_Target, start[i].y) : CFPoint(start[i].x, c.m_Target);
            EXPECT_EQ(At(bricks[i]), expected) << c.m_Name << " brick " << i;
        }
    }
    EXPECT_FALSE(m_pEditor->GetModificationRefused());
}

// Each object serves once as the reference. The smallest x of 200 and 120 is the decoration's, so
// the brick moves to 120; the largest y of 150 and 90 is the brick's, so the decoration moves down
// to 150. This works only if both kinds use the same coordinates.
TEST_F(EditorArrange, BricksAndDecorationsAlignOnOnePlayfieldLine)
{
    CBrickBase* brick = AddBrick("A", 200, 150);
    CDecoration* shape = AddDecoration(eBackgroundLayer, NewShape(120, 90));
    m_pEditor->SelectObject(eBrickLayer, brick, eSelectReplace);
    m_pEditor->SelectObject(eBackgroundLayer, shape, eSelectAdd);
    m_pEditor->AlignSelectedObjectsLeft();
    EXPECT_EQ(At(brick), CFPoint(120, 150));
    EXPECT_EQ(shape->m_Position, CFPoint(120, 90));
    m_pEditor->AlignSelectedObjectsBottom();
    EXPECT_EQ(At(brick), CFPoint(120, 150));
    EXPECT_EQ(shape->m_Position, CFPoint(120, 150));
}

// The two questions count different things: alignment needs two selected objects of either kind,
// the brick test two bricks. A brick with a decoration therefore passes the first and fails the
// second, and a read-only level fails both.
TEST_F(EditorArrange, AlignmentAndSpacingAreOfferedForTwoObjectsOrBricksOfAWritableLevel)
{
    CBrickBase* a = AddBrick("A", 100, 100);
    CBrickBase* b = AddBrick("B", 200, 100);
    CDecoration* shape = AddDecoration(eBackgroundLayer, NewShape(120, 90));
    struct CCase {
        const char* m_Name;
        // The selection is a function because it has to be made anew for each row, replacing what
        // the row before left selected.
        std::function<void()> m_Select;
        bool m_Writable;
        bool m_Objects;
        bool m_Bricks;
    } const cases[] = {
        {"one brick", [&] { Select({a}); }, true, false, false},
        {"two bricks",
         [&] {
             Select({a, b});
         },
         true, true, true},
        {"a brick and a decoration",
         [&] {
             Select({a});
             m_pEditor->SelectObject(eBackgroundLayer, shape, eSelectAdd);
         },
         true, true, false},
        {"two bricks, read-only",
         [&] {
             Select({a, b});
         },
         false, false, false},
    };
    for (const CCase& c : cases) {
        c.m_Select();
        m_pEditor->m_Writable = c.m_Writable;
        EXPECT_EQ(m_pEditor->CanAlignSelectedObjects(), c.m_Objects) << c.m_Name;
        EXPECT_EQ(m_pEditor->CanAlignSelectedBrick(), c.m_Bricks) << c.m_Name;
    }
}

// In the first row x spans 300 and y only 200, so the bricks are ordered by x and placed 100 apart
// at 100, 200, 300 and 400. Meanwhile y falls from 300 to 100 in steps of 66.67, rounded to 233
// and 167.
TEST_F(EditorArrange, SpaceEvenlyPutsTheBricksInOrderOnTheLineBetweenTheOutermost)
{
    struct CCase {
        const char* m_Name;
        std::vector<CFPoint> m_Before;
        // The ends of the line come from the extremes of all the bricks, not from the end bricks
        // themselves. In the "taller" row the lowest brick stands at x 110 but ends at 130, the
        // largest x in the selection.
        std::vector<CFPoint> m_After;
    } const cases[] = {
        // Wider in x: ordered by x; the leftmost lies lower, so y falls from the largest.
        {"leftmost lower",
         {{250, 200}, {100, 300}, {400, 100}, {160, 150}},
         {{300, 167}, {100, 300}, {400, 100}, {200, 233}}},
        {"leftmost higher",
         {{250, 200}, {100, 100}, {400, 300}, {160, 150}},
         {{300, 233}, {100, 100}, {400, 300}, {200, 167}}},
        // Taller than wide: ordered by y.
        {"taller", {{110, 400}, {100, 100}, {130, 250}, {120, 160}}, {{130, 400}, {100, 100}, {120, 300}, {110, 200}}},
    };
    for (const CCase& c : cases) {
        ClearLevel();
        for (const CFPoint& p : c.m_Before)
            m_pEditor->SelectObject(eBrickLayer, AddBrick("", p.x, p.y), eSelectAdd);
        m_pEditor->SpaceSelectedBricksEvenly();
        // Spacing changes positions and not the drawing order, so brick i of the level still
        // belongs to entry i of the table.
        for (unsigned int i = 0; i < c.m_After.size(); ++i)
            EXPECT_EQ(At(m_Level.GetBrick(i)), c.m_After[i]) << c.m_Name << " brick " << i;
    }
}

// The commands take the selected bricks one at a time in selection order, each working on the
// order the last one left. "Send to back" with "BD" moves B down to give BACDE, then D below it to
// give DBACE, which is why the last one selected ends up lowest.
TEST_F(EditorArrange, DrawingOrderCommandsMoveTheSelectedBricksPastUnselectedOnes)
{
    struct CCase {
        const char* m_Name;
        CArrangeCommand m_Command;
        // The letters are names from AddBricks. For "bring forward" with "AB", A skips the
        // selected B and passes C to give BCADE; then B passes C to give CBADE. With "CDE" no
        // unselected brick lies above, so nothing moves.
        const char* m_Selected;  // in selection order
        const char* m_After;
    } const cases[] = {
        // E lies on the selected C and D: it goes below B, the first unselected brick; C and D follow.
        {"send backward", &CBrickLayoutEditorWindow::SendBackward, "ECD", "AECDB"},
        {"send backward from the bottom", &CBrickLayoutEditorWindow::SendBackward, "A", "ABCDE"},
        {"send to back: the last selected lowest", &CBrickLayoutEditorWindow::SendToBack, "BD", "DBACE"},
        {"bring to front: the last selected on top", &CBrickLayoutEditorWindow::BringToFront, "DB", "ACEDB"},
        {"bring forward past selected", &CBrickLayoutEditorWindow::BringForward, "AB", "CBADE"},
        {"bring forward to the top", &CBrickLayoutEditorWindow::BringForward, "CDE", "ABCDE"},
    };
    for (const CCase& c : cases) {
        ClearLevel();
        const std::vector<CBrickBase*> bricks = AddBricks(5);
        // The letter less 'A' is the index into the bricks, so "D" picks bricks[3].
        for (const char* name = c.m_Selected; *name; ++name)
            m_pEditor->SelectObject(eBrickLayer, bricks[unsigned(*name - 'A')], eSelectAdd);
        Run(c.m_Command);
        EXPECT_EQ(BrickOrder(), c.m_After) << c.m_Name;
    }
}

// One command handles a mixed selection: the brick moves among the bricks and the decoration
// within its own set, and a single undo step covers both.
TEST_F(EditorArrange, DrawingOrderMovesDecorationsInTheirLayerAndIsOneUndoStep)
{
    const std::vector<CBrickBase*> bricks = AddBricks(3);
    CDecoration* low = AddDecoration(eCanvasArtLayer, NewShape(10, 10));
    CDecoration* high = AddDecoration(eCanvasArtLayer, NewShape(20, 20));
    // A record naming the wrong layer finds nothing to move.
    CDecoration* stray = AddDecoration(eBackgroundLayer, NewShape(30, 30));
    AddDecoration(eBackgroundLayer, NewShape(40, 40));
    m_pEditor->SelectObject(eBrickLayer, bricks[0], eSelectReplace);
    m_pEditor->SelectObject(eCanvasArtLayer, low, eSelectAdd);
    // The record deliberately names the canvas art layer although the decoration sits in the
    // background layer.
    m_pEditor->SelectObject(eCanvasArtLayer, stray, eSelectAdd);
    CUndo* undo = m_Level.GetUndo();
    // Building the level directly leaves no undo step, so the one found later can only come from
    // BringToFront.
    ASSERT_FALSE(undo->CanUndo());
    m_pEditor->BringToFront();
    EXPECT_EQ(BrickOrder(), "BCA");
    EXPECT_EQ(Decorations(eCanvasArtLayer), (std::vector<CDecoration*>{high, low}));
    // Had the stray decoration been raised in its real layer, it would now be at index 1.
    EXPECT_EQ(Decorations(eBackgroundLayer)[0], stray);
    ASSERT_TRUE(undo->CanUndo());
    ASSERT_TRUE(undo->Undo(&m_Level));
    EXPECT_EQ(BrickOrder(), "ABC");
    EXPECT_FALSE(undo->CanUndo()) << "one checkpoint for the whole command";
}

TEST_F(EditorArrange, AutomaticZSortDrawsTheTopLeftOfADiagonalLast)
{
    AddBrick("Middle", 200, 200);
    AddBrick("Aside", 50, 400);
    CBrickBase* bottomRight = AddBrick("BottomRight", 300, 300);
    CBrickBase* topLeft = AddBrick("TopLeft", 100, 100);
    // Middle was added first and nothing has reordered the bricks yet, so it is at index 0.
    CBrickBase* middle = m_Level.GetBrick(0);
    Select({middle, topLeft, bottomRight});
    m_pEditor->AutomaticZSort();
    // The names are run together from the bottom up. The three selected bricks end in the order
    // bottom right, middle, top left, above Aside, which was not selected.
    EXPECT_EQ(BrickOrder(), "AsideBottomRightMiddleTopLeft");
}

// The centre of (100, 100) and (200, 160) is (150, 130), so a horizontal flip maps x to 300 - x
// and a vertical one maps y to 260 - y. The second flip starts from the positions the first one
// left, so each brick ends where the other began.
TEST_F(EditorArrange, FlipsMirrorBricksAboutTheSelectionCentre)
{
    CBrickBase* a = AddBrick("A", 100, 100);
    CBrickBase* b = AddBrick("B", 200, 160);
    Select({a, b});
    m_pEditor->FlipHorizontally();
    EXPECT_EQ(At(a), CFPoint(200, 100));
    EXPECT_EQ(At(b), CFPoint(100, 160));
    m_pEditor->FlipVertically();
    EXPECT_EQ(At(a), CFPoint(200, 160));
    EXPECT_EQ(At(b), CFPoint(100, 100));
    EXPECT_EQ(a->GetScale(), CFPoint(1, 1)) << "a mirrored brick keeps a positive scale";
}

TEST_F(EditorArrange, FlipVerticallyOfADecorationGivesTheVerticalMirrorPicture)
{
    auto* shape = static_cast<CDecorationShape*>(AddDecoration(eBackgroundLayer, NewShape(150, 140)));
    // Lopsided, so that a wrong mirror shows.
    shape->m_Shape.SetCoordinate(0, CFPoint(60.0f, -50.0f));
    // The bounds are taken before the flip and used for both pictures, because mirroring a lone
    // shape about its own centre leaves it in the same rectangle.
    CRect bounds;
    shape->GetBoundingRect(&bounds);
    const auto draw = [&](CFrame* frame) {
        // Each picture gets a new frame, so nothing of the first drawing can show up in the
        // second. Pixels the shape does not touch are expected to read 0.
        frame->Initialize(400, 400, 32);
        CDecoration::CDrawParams params;
        params.m_pTarget = frame;
        shape->PublicDraw(&params);
    };
    CFrame before, after;
    draw(&before);
    m_pEditor->SelectObject(eBackgroundLayer, shape, eSelectReplace);
    m_pEditor->FlipVertically();
    draw(&after);
    // Row r of the mirror is row (top + bottom - 1 - r) of the original; the edges' smoothing
    // may differ a little.
    int painted = 0, worst = 0;
    for (int y = bounds.top; y < bounds.bottom; ++y)
        for (int x = bounds.left; x < bounds.right; ++x) {
            // The bottom edge lies just outside the rectangle, hence the - 1: with top 90 and
            // bottom 190, row 90 is compared with row 189.
            const uint32_t expected = ColorAt(before, x, bounds.top + bounds.bottom - 1 - y);
            const uint32_t seen = ColorAt(after, x, y);
            painted += expected != 0;
            // The four bytes of a pixel are compared separately, since a difference of 1 in the
            // highest byte would look enormous in the whole 32-bit number.
            for (int shift = 0; shift < 32; shift += 8)
                worst = std::max(worst, std::abs(int((expected >> shift) & 0xFF) - int((seen >> shift) & 0xFF)));
        }
    // Two blank pictures would match perfectly, so this makes sure that the shape was drawn at
    // all.
    EXPECT_GT(painted, 1000);
    EXPECT_LE(worst, 8);
}

TEST_F(EditorArrange, GroupingKeepsTheOrderAndUngroupingPutsTheMembersBackInTheGroupsPlace)
{
    std::vector<CDecoration*> background;
    for (int i = 0; i < 5; ++i)
        background.push_back(AddDecoration(eBackgroundLayer, NewShape(10.0f * i, 10)));
    CDecoration* canvas = AddDecoration(eCanvasArtLayer, NewShape(5, 5));
    CBrickBase* brick = AddBrick("A", 100, 100);
    // Selected out of drawing order: 3, 0, 2 of the background layer.
    m_pEditor->SelectObject(eBackgroundLayer, background[3], eSelectReplace);
    m_pEditor->SelectObject(eBackgroundLayer, background[0], eSelectAdd);
    m_pEditor->SelectObject(eBrickLayer, brick, eSelectAdd);
    m_pEditor->SelectObject(eBackgroundLayer, background[2], eSelectAdd);
    m_pEditor->SelectObject(eCanvasArtLayer, canvas, eSelectAdd);
    // One call makes a group for each decoration layer that has a selection. The brick is selected
    // in between to show that it is neither grouped nor dropped from the selection.
    m_pEditor->GroupDecorations();

    const std::vector<CDecoration*> layer0 = Decorations(eBackgroundLayer);
    // Five decorations less the three grouped ones, plus the group, make 3.
    ASSERT_EQ(layer0.size(), 3u);
    EXPECT_EQ(layer0[0], background[1]);
    EXPECT_EQ(layer0[1], background[4]);
    auto* group = dynamic_cast<CDecorationGroup*>(layer0[2]);
    ASSERT_NE(group, nullptr) << "the group goes on top of its layer";
    ASSERT_EQ(group->GetNumItems(), 3u);
    // The members were selected as 3, 0, 2 but sit in the group as 0, 2, 3: the drawing order
    // counts, not the selection order.
    EXPECT_EQ(group->GetItem(0), background[0]);
    EXPECT_EQ(group->GetItem(1), background[2]);
    EXPECT_EQ(group->GetItem(2), background[3]);
    ASSERT_EQ(Decorations(eCanvasArtLayer).size(), 1u);
    auto* canvasGroup = dynamic_cast<CDecorationGroup*>(Decorations(eCanvasArtLayer)[0]);
    ASSERT_NE(canvasGroup, nullptr) << "each layer groups its own";
    // The groups replace their members in the selection, after the brick and in layer order.
    EXPECT_EQ(Selection(), (std::vector<CObject*>{brick, group, canvasGroup}));
    EXPECT_EQ(m_pEditor->GetSelection()->GetLayer(1), unsigned(eBackgroundLayer));
    EXPECT_EQ(m_pEditor->GetSelection()->GetLayer(2), unsigned(eCanvasArtLayer));

    // A layer with nothing selected gets no empty group.
    m_pEditor->SelectObject(eCanvasArtLayer, canvasGroup, eSelectReplace);
    // A single selected decoration is grouped as well. Here that is a group itself, so the layer
    // still holds one item, but a new one.
    m_pEditor->GroupDecorations();
    EXPECT_EQ(Decorations(eBackgroundLayer).size(), 3u);
    ASSERT_EQ(Decorations(eCanvasArtLayer).size(), 1u);
    EXPECT_NE(Decorations(eCanvasArtLayer)[0], canvasGroup);

    m_pEditor->SelectObject(eBackgroundLayer, group, eSelectReplace);
    m_pEditor->UngroupDecorations();
    // The members return in their drawing order at the group's place, on top of 1 and 4, and not
    // to the places they had before grouping.
    EXPECT_EQ(Decorations(eBackgroundLayer),
              (std::vector<CDecoration*>{background[1], background[4], background[0], background[2], background[3]}));
    // The selection runs the other way, from the topmost member to the lowest.
    EXPECT_EQ(Selection(), (std::vector<CObject*>{background[3], background[2], background[0]}));
    for (unsigned long i = 0; i < 3; ++i)
        EXPECT_EQ(m_pEditor->GetSelection()->GetLayer(i), unsigned(eBackgroundLayer));
}

TEST_F(EditorArrange, DecorationsMoveBetweenTheLayersWithTheirSelection)
{
    CDecoration* first = AddDecoration(eCanvasArtLayer, NewShape(1, 1));
    CDecoration* second = AddDecoration(eCanvasArtLayer, NewShape(2, 2));
    CDecoration* below = AddDecoration(eBackgroundLayer, NewShape(3, 3));
    m_pEditor->SelectObject(eCanvasArtLayer, second, eSelectReplace);
    m_pEditor->SelectObject(eCanvasArtLayer, first, eSelectAdd);
    // The decorations are moved in selection order and each goes on top, so second lands above
    // below and first above second.
    m_pEditor->MoveSelectedDecorationsToBackgroundLayer();
    EXPECT_TRUE(Decorations(eCanvasArtLayer).empty());
    EXPECT_EQ(Decorations(eBackgroundLayer), (std::vector<CDecoration*>{below, second, first}));
    EXPECT_EQ(m_pEditor->GetSelection()->GetLayer(0), unsigned(eBackgroundLayer)) << "the record follows";
    // A later command finds them in their new set.
    m_pEditor->SendToBack();
    // Second is sent to the bottom and then first below it. With records still naming the canvas
    // art layer, the command would have found neither and left the order alone.
    EXPECT_EQ(Decorations(eBackgroundLayer), (std::vector<CDecoration*>{first, second, below}));

    // A decoration the source layer does not hold stays where it is.
    m_pEditor->MoveDecorationToBackgroundLayer(below);
    EXPECT_EQ(Decorations(eBackgroundLayer).size(), 3u);
    // The command named for the projection layer moves into the layer the tests call
    // eCanvasArtLayer.
    m_pEditor->MoveDecorationToProjectionLayer(below);
    EXPECT_EQ(Decorations(eCanvasArtLayer), (std::vector<CDecoration*>{below}));
}

TEST_F(EditorArrange, NewDecorationsGoOnTheFirstEditableDecorationLayerAtTheScreenCentre)
{
    // The odd size shows how the centre is rounded: 801 / 2 and 603 / 2 are 400.5 and 301.5, and
    // the new decoration is expected at (400, 301).
    m_pEditor->SetPosAndSize(0, 0, 801, 603);
    struct CCase {
        const char* m_Name;
        std::vector<bool> m_Editable;
        CArrangeCommand m_Command;
        int m_Layer;  // -1: refused
    } const cases[] = {
        {"decal, every layer", {true, true, true}, &CBrickLayoutEditorWindow::NewDecalDecoration, eCanvasArtLayer},
        {"shape, background only",
         {true, true, false},
         &CBrickLayoutEditorWindow::NewShapeDecoration,
         eBackgroundLayer},
        {"decal, bricks only", {false, true, false}, &CBrickLayoutEditorWindow::NewDecalDecoration, -1},
    };
    for (const CCase& c : cases) {
        // With every layer editable the canvas art layer is chosen over the background, so the
        // search does not simply go up the layer indexes.
        SetEditableLayers(c.m_Editable);
        m_pEditor->m_Messages.clear();
        const size_t before = Decorations(eBackgroundLayer).size() + Decorations(eCanvasArtLayer).size();
        Run(c.m_Command);
        if (c.m_Layer < 0) {
            // This has to be an assertion, since the next lines read the first message.
            ASSERT_EQ(m_pEditor->m_Messages.size(), 1u) << c.m_Name;
            EXPECT_EQ(m_pEditor->m_Messages[0].first, "No Layer Select");
            EXPECT_EQ(m_pEditor->m_Messages[0].second,
                      "You must make one of the decoration layers editable before you can insert a new decoration");
            EXPECT_EQ(Decorations(eBackgroundLayer).size() + Decorations(eCanvasArtLayer).size(), before);
            continue;
        }
        EXPECT_TRUE(m_pEditor->m_Messages.empty()) << c.m_Name;
        // New decorations go on top of their layer, so the last one is the one just made.
        CDecoration* made = Decorations(unsigned(c.m_Layer)).back();
        EXPECT_EQ(Selection(), (std::vector<CObject*>{made})) << c.m_Name;
        EXPECT_EQ(m_pEditor->GetSelection()->GetLayer(0), unsigned(c.m_Layer)) << c.m_Name;
        EXPECT_EQ(made->m_Position, CFPoint(400, 301)) << c.m_Name;
    }
    // The kinds can be checked after the loop because each layer received its last decoration from
    // just one row: the decal on the canvas art layer, the shape on the background.
    EXPECT_TRUE(dynamic_cast<CDecal*>(Decorations(eCanvasArtLayer).back()));
    EXPECT_TRUE(dynamic_cast<CDecorationShape*>(Decorations(eBackgroundLayer).back()));
}

TEST_F(EditorArrange, PasteShapeStyleTakesTheClipboardShapesFillAndOutline)
{
    auto* source = static_cast<CDecorationShape*>(AddDecoration(eBackgroundLayer, NewShape(10, 10)));
    auto* target = static_cast<CDecorationShape*>(AddDecoration(eBackgroundLayer, NewShape(50, 50)));
    source->m_FillColor = CColor(1, 2, 3, 255);
    source->m_OutlineWidth = 7.0f;
    m_pEditor->SelectObject(eBackgroundLayer, source, eSelectReplace);
    // The copy has to be made while the source is selected; the paste then works on whatever is
    // selected at that time.
    ASSERT_TRUE(CopySelectionToClipboard(m_pEditor->GetSelection(), 1));
    m_pEditor->SelectObject(eBackgroundLayer, target, eSelectReplace);
    // Clipboard and selection are already in order here, so the writable flag alone decides
    // between the two answers.
    m_pEditor->m_Writable = false;
    EXPECT_FALSE(m_pEditor->CanDoPasteShapeStyle());
    m_pEditor->m_Writable = true;
    ASSERT_TRUE(m_pEditor->CanDoPasteShapeStyle());
    m_pEditor->DoPasteShapeStyle();
    EXPECT_EQ(target->m_FillColor, CColor(1, 2, 3, 255));
    EXPECT_EQ(target->m_OutlineWidth, 7.0f);
    // Only the style is taken over. Pasting the whole shape would have moved the target to (10,
    // 10).
    EXPECT_EQ(target->m_Position, CFPoint(50, 50));
}

// Every command runs against a level where it would have something to do, so an unchanged level
// means the command was refused and not that it was idle.
TEST_F(EditorArrange, EveryCommandIsRefusedOnAReadOnlyLevelAndChangesNothing)
{
    CBrickBase* a = AddBrick("A", 100, 100);
    CBrickBase* b = AddBrick("B", 260, 180);
    // This brick stays unselected and lies above the other two, so the commands that raise bricks
    // have something to pass.
    AddBrick("C", 40, 300);
    CDecoration* canvas = AddDecoration(eCanvasArtLayer, NewShape(300, 300));
    CDecoration* back = AddDecoration(eBackgroundLayer, NewShape(200, 250));
    AddDecoration(eBackgroundLayer, NewShape(220, 150));
    auto* group = new CDecorationGroup;
    group->ResetToDefault();
    group->AddToBottom(NewShape(5, 5));
    AddDecoration(eBackgroundLayer, group);
    {
        // The record would own the shape: it forgets it again once the copy is made.
        CSelectedObjects record;
        record.Add(eBackgroundLayer, back);
        // With a shape on the clipboard, the paste command further down cannot stop merely for
        // lack of one.
        EXPECT_TRUE(CopySelectionToClipboard(&record, 1));
        record.RemoveAll();
    }

    struct CCase {
        const char* m_Name;
        std::function<void()> m_Run;
    } const cases[] = {
        {"align left", [&] { m_pEditor->AlignSelectedObjectsLeft(); }},
        {"align right", [&] { m_pEditor->AlignSelectedObjectsRight(); }},
        {"align top", [&] { m_pEditor->AlignSelectedObjectsTop(); }},
        {"align bottom", [&] { m_pEditor->AlignSelectedObjectsBottom(); }},
        {"align centre", [&] { m_pEditor->AlignSelectedObjectsHorizontalCenter(); }},
        {"align middle", [&] { m_pEditor->AlignSelectedObjectsVerticalCenter(); }},
        {"space evenly", [&] { m_pEditor->SpaceSelectedBricksEvenly(); }},
        {"send backward", [&] { m_pEditor->SendBackward(); }},
        {"send to back", [&] { m_pEditor->SendToBack(); }},
        {"bring to front", [&] { m_pEditor->BringToFront(); }},
        {"bring forward", [&] { m_pEditor->BringForward(); }},
        {"automatic z sort", [&] { m_pEditor->AutomaticZSort(); }},
        {"flip horizontally", [&] { m_pEditor->FlipHorizontally(); }},
        {"flip vertically", [&] { m_pEditor->FlipVertically(); }},
        {"group", [&] { m_pEditor->GroupDecorations(); }},
        {"ungroup",
         [&] {
             // This row replaces the common selection, because ungrouping needs the group itself
             // to be selected.
             m_pEditor->SelectObject(eBackgroundLayer, group, eSelectReplace);
             m_pEditor->UngroupDecorations();
         }},
        {"to background", [&] { m_pEditor->MoveSelectedDecorationsToBackgroundLayer(); }},
        {"to canvas", [&] { m_pEditor->MoveSelectedDecorationsToProjectionLayer(); }},
        {"new decal", [&] { m_pEditor->NewDecalDecoration(); }},
        {"new shape", [&] { m_pEditor->NewShapeDecoration(); }},
        {"paste shape style", [&] { m_pEditor->DoPasteShapeStyle(); }},
    };
    // The whole level as text is the reference for every command, so a change to any written
    // property shows, not just one to position or order.
    const std::string level = WriteTextToMemory(m_Level);
    for (const CCase& c : cases) {
        // A fresh window each time: the flag is cleared only when the window shows the refusal.
        delete m_pEditor;
        m_pEditor = new CArrangingEditor(&m_Level);
        m_pEditor->m_Writable = false;
        // The second brick is selected before the first, and a decoration from each layer follows,
        // so the same selection suits the brick commands and the decoration commands alike.
        m_pEditor->SelectObject(eBrickLayer, b, eSelectReplace);
        m_pEditor->SelectObject(eBrickLayer, a, eSelectAdd);
        m_pEditor->SelectObject(eCanvasArtLayer, canvas, eSelectAdd);
        m_pEditor->SelectObject(eBackgroundLayer, back, eSelectAdd);
        c.m_Run();
        EXPECT_TRUE(m_pEditor->GetModificationRefused()) << c.m_Name;
        EXPECT_EQ(WriteTextToMemory(m_Level), level) << c.m_Name;
        // A refusal for being read-only is only flagged. The layer message in particular must not
        // appear, as SetUp made every layer editable.
        EXPECT_TRUE(m_pEditor->m_Messages.empty()) << c.m_Name;
    }
}
