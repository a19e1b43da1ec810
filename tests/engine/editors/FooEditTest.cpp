// "Foo Edit": picking items pixel by pixel (the top-most drawn pixel, through transparent ones,
// through container children, without substitutions), the selection rules of presses with and
// without Ctrl, moving by arrows and drags with the writes they make, select-all, the property
// window opened from the update after a double click, the layout remembered between openings,
// the look switches, the surface following the frame's size, and a failed write told.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "FailingSaves.h"
#include "GuiTestSupport.h"
#include "HeldKeys.h"
#include "TempDataFolder.h"
#include "editors/FooEdit.h"
#include "editors/ObjectEditor.h"
#include "gui/JComboBox.h"
#include "gui/JWindowControls.h"
#include "layout/FrameOverlayBasicOverlays.h"
#include "layout/FrameOverlayContainers.h"
#include "layout/FrameOverlayImageOverlays.h"
#include "layout/FrameOverlayOptions.h"
#include "image/ColorProperty.h"
#include "object/PropertyDeclaration.h"
#include "object/SaveHack.h"

// A layout item that stores its colour as it is (alpha included) into a 2 x 2 square at its
// position, so that the hit test meets exactly the alpha a file gives.
class CFooEditTestSpot : public CFrameOverlay {
    DECLARE_PERSISTENT_CLASS(CFooEditTestSpot, CFrameOverlay)
public:
    CFooEditTestSpot() { InitProperties(); }
    ~CFooEditTestSpot() override { FreeProperties(); }
    void Draw(CDrawParams* params) override
    {
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x)
                params->m_pFrame->PSet(m_Position.x + x, m_Position.y + y, m_Color);
    }
    void Move(int dx, int dy) override { m_Position += CPoint(dx, dy); }

    CPoint m_Position;
    CColor m_Color;
};

IMPLEMENT_PERSISTENT_CLASS(CFooEditTestSpot, 0.0f)

void CFooEditTestSpot::AddProperties()
{
    auto d = Declare<CFooEditTestSpot>();
    d.Point("Position", &CFooEditTestSpot::m_Position);
    d.Add<CColorRow>("Color", &CFooEditTestSpot::m_Color).IncludeAlpha();
}

namespace {

// What the property window was asked to edit, in order.
struct CEdited {
    CObject* m_pObject;
    CObject* m_pFileObject;
    CObject* m_pCurrent;
};
std::vector<CEdited> s_Edited;

// The layouts the save hook saw, one entry per save asked for.
std::vector<const CObject*> s_Saves;

bool CountLayoutSave(CObject* object, bool&)
{
    if (dynamic_cast<CFrameOverlayOptions*>(object))
        s_Saves.push_back(object);
    return false;  // the file is written as usual
}

const CColor kRed(255, 0, 0, 255);
const CColor kGreen(0, 255, 0, 255);
const CColor kBlue(0, 0, 255, 255);

// A box without outline.
CBoxFrameOverlay* Box(int x, int y, int w, int h, const CColor& fill, const char* id)
{
    auto* box = new CBoxFrameOverlay;
    box->ResetToDefault();
    box->m_ID = id;
    box->m_Position = CPoint(x, y);
    box->m_Size = CPoint(w, h);
    box->m_FillColor = fill;
    box->m_OutlineWidth = 0;
    return box;
}

CFrameOverlay* Append(CFrameOverlayOptions* layout, CFrameOverlay* item)
{
    return AppendToItemArray(layout, &CFrameOverlayOptions::m_NumOverlays, &CFrameOverlayOptions::m_ListOfOverlays,
                             item);
}

}  // namespace

class CFooEditTest : public CGuiTest {
protected:
    void SetUp() override
    {
        CGuiTest::SetUp();
        m_Folder.emplace();
        ASSERT_TRUE(m_Folder->IsValid());
        CJWindow::INIFileName = "Windows.INI";
        s_Edited.clear();
        s_Saves.clear();
        CObjectEditor::SetHooks(
            [](CObject* object, CObject* fileObject, CObject* current) {
                s_Edited.push_back({object, fileObject, current});
            },
            nullptr);
        GetSaveFuncList().Add(&CountLayoutSave);

        // "Boxes": A and B overlap at (20..30, 20..30); D lies under E, too faint to draw (alpha
        // 1), and under a visible strip along its bottom.
        CFrameOverlayOptions boxes;
        Append(&boxes, Box(10, 10, 20, 20, kRed, "A"));
        Append(&boxes, Box(20, 20, 20, 20, kGreen, "B"));
        Append(&boxes, Box(60, 10, 10, 10, kBlue, "D"));
        Append(&boxes, Box(60, 10, 10, 10, CColor(255, 255, 255, 1), "E"));
        Append(&boxes, Box(60, 18, 10, 2, kRed, "E strip"));
        WriteLayout(boxes, "Boxes");
        // "Spots": a box under spots of alpha 0, 1 and 2.
        CFrameOverlayOptions spots;
        Append(&spots, Box(0, 0, 30, 10, kBlue, "under"));
        for (unsigned int alpha : {0u, 1u, 2u}) {
            auto* spot = new CFooEditTestSpot;
            spot->ResetToDefault();
            spot->m_ID.Format("alpha %u", alpha);
            spot->m_Position = CPoint(2 + 10 * int(alpha), 2);
            spot->m_Color = CColor(255, 255, 0, alpha);
            Append(&spots, spot);
        }
        WriteLayout(spots, "Spots");
        // "Empty": no items at all.
        CFrameOverlayOptions empty;
        WriteLayout(empty, "Empty");
        BuildFrameOverlayOptionsList();

        // "Containers": a conditional item whose text is a token: unreplaced it counts as not
        // empty (the child at 100, 100), while the preview list empties it (the child at 10, 10);
        // then "Boxes" nested at (150, 50) and a marker, drawn only in the editor view.
        CFrameOverlayOptions containers;
        auto* conditional = new CConditionalFrameOverlay;
        conditional->ResetToDefault();
        conditional->m_ID = "conditional";
        conditional->m_StringToCheck = "%s[Flag]";
        conditional->m_pOverlayWhenNotEmpty = Box(100, 100, 10, 10, kGreen, "not empty");
        conditional->m_pOverlayWhenEmpty = Box(10, 10, 10, 10, kRed, "empty");
        Append(&containers, conditional);
        auto* nested = new CNestedFooFrameOverlay;
        nested->ResetToDefault();
        nested->m_ID = "nested";
        nested->m_Position = CPoint(150, 50);
        nested->m_FooFile = FrameOverlayOptionsList.Find("Boxes");
        Append(&containers, nested);
        auto* marker = new CFrameOverlayPositionMarker;
        marker->ResetToDefault();
        marker->m_ID = "marker";
        marker->m_Position = CPoint(300, 10);
        marker->m_Size = CPoint(20, 20);
        Append(&containers, marker);
        containers.m_pPreviewTextSubstitutionList = new CTextSubstitutionList;
        containers.m_pPreviewTextSubstitutionList->AddSubstitution("%s[Flag]", "");
        WriteLayout(containers, "Containers");
        BuildFrameOverlayOptionsList();
    }
    void TearDown() override
    {
        delete m_pScreen;
        m_pScreen = nullptr;
        for (uint32_t i = GetSaveFuncList().GetCount(); i-- > 0;)
            if (GetSaveFuncList()[i] == &CountLayoutSave)
                GetSaveFuncList().RemoveByIndex(i);
        CObjectEditor::SetHooks(nullptr, nullptr);
        FrameOverlayOptionsList.RemoveAll();
        DefaultFrameList.RemoveAll();
        CGuiTest::TearDown();
        m_Folder.reset();
    }

    void WriteLayout(CFrameOverlayOptions& layout, const char* name)
    {
        const std::string file = std::string("Resources/") + name + ".FOO";
        std::filesystem::create_directories(m_Folder->Data("Resources"));
        ASSERT_TRUE(layout.WriteAscii(file.c_str(), 0)) << name;
    }
    static unsigned int LayoutIndex(const char* name) { return FrameOverlayOptionsList.Find(name); }
    static CFrameOverlayOptions* Layout(const char* name) { return FrameOverlayOptionsList.GetObject(name); }
    // Item "id" of the layout, searched by name.
    static CFrameOverlay* Item(const char* layout, const char* id)
    {
        CFrameOverlayOptions* document = Layout(layout);
        for (unsigned int i = 0; i < document->GetNumOverlays(); ++i)
            if (document->GetOverlay(i) && document->GetOverlay(i)->HasID(id))
                return document->GetOverlay(i);
        return nullptr;
    }
    static CPoint PositionOf(const char* layout, const char* id)
    {
        return static_cast<CBoxFrameOverlay*>(Item(layout, id))->m_Position;
    }

    // The window on the screen at (0, 0), active, showing the layout.
    CFooEditFrame* Open(const char* layout = "Boxes")
    {
        auto* frame = new CFooEditFrame(Screen());
        Screen()->AddChild(frame, eWinPosKeep, nullptr, kDefaultSpacing, kDefaultSpacing, eWinStyleNoGrowParent);
        frame->SetXYPos(0, 0);
        Screen()->ActivateChild(frame);
        if (layout) {
            CJWindowDispatchScope dispatch;
            frame->GetLayoutComboBox()->SetCurSel(LayoutIndex(layout), eNotifyParent);
        }
        m_pControl = frame->GetEditControl();
        return frame;
    }
    // A client point of the surface, on the screen.
    CPoint At(int x, int y) const
    {
        const CRect& place = m_pControl->GetScreenRect();
        return CPoint(place.left + x, place.top + y);
    }
    void ClickAt(int x, int y, std::initializer_list<unsigned int> held = {})
    {
        CHeldKeys keys(held);
        const CPoint p = At(x, y);
        Click(p.x, p.y);
    }
    void DragAt(int x, int y, int dx, int dy) { Drag(At(x, y), At(x + dx, y + dy)); }
    void Key(unsigned int character)
    {
        Type(character);
        Step();
    }
    std::vector<std::string> SelectedIds() const
    {
        std::vector<std::string> ids;
        for (const CFrameOverlay* item : m_pControl->GetSelection())
            ids.push_back(item ? item->m_ID.GetCharPtr() : "<none>");
        return ids;
    }
    std::string LayoutFile(const char* name) const
    {
        return ReadWholeFile(m_Folder->Data(std::string("Resources/") + name + ".FOO"));
    }

    std::optional<CTempDataFolder> m_Folder;
    CFooEditControl* m_pControl = nullptr;
};

TEST_F(CFooEditTest, TheHitIsTheTopMostDrawnPixelWithoutSubstitutions)
{
    Open("Boxes");
    struct CCase {
        const char* m_Layout;
        CPoint m_Point;
        const char* m_Expected;  // item ID; null: no item
    };
    const CCase cases[] = {
        {"Boxes", {12, 12}, "A"},
        {"Boxes", {25, 25}, "B"},  // the later of two overlapping items
        {"Boxes", {35, 35}, "B"},
        {"Boxes", {45, 45}, nullptr},
        {"Boxes", {65, 12}, "D"},  // E draws no pixel of its own there
        {"Boxes", {65, 19}, "E strip"},
        // Pixels of alpha 0 and 1 let the item below be hit; from 2 on they count.
        {"Spots", {2, 2}, "under"},
        {"Spots", {13, 3}, "under"},
        {"Spots", {22, 2}, "alpha 2"},
        // The conditional item is hit where its unsubstituted child draws, not where the
        // preview list puts it; the nested item through the pixels of its layout.
        {"Containers", {105, 105}, "conditional"},
        {"Containers", {15, 15}, nullptr},
        {"Containers", {162, 62}, "nested"},
        {"Containers", {175, 75}, "nested"},
        {"Containers", {145, 45}, nullptr},
        {"Containers", {310, 20}, "marker"},
    };
    for (const CCase& c : cases) {
        m_pControl->SetLayoutIndex(LayoutIndex(c.m_Layout));
        CFrameOverlay* hit = m_pControl->GetItemAtPosition(c.m_Point.x, c.m_Point.y);
        CFrameOverlay* expected = c.m_Expected ? Item(c.m_Layout, c.m_Expected) : nullptr;
        EXPECT_EQ(hit, expected) << c.m_Layout << " at " << c.m_Point.x << ", " << c.m_Point.y;
    }
    // In preview the marker draws nothing, so nothing is hit there.
    m_pControl->SetPreview(true);
    EXPECT_EQ(m_pControl->GetItemAtPosition(310, 20), nullptr);
}

TEST_F(CFooEditTest, ArrowsWithNothingClickedMoveEveryItemAndWriteEachTime)
{
    Open("Boxes");
    struct CCase {
        unsigned int m_Key;
        CPoint m_Delta;
    };
    const CCase cases[] = {{kCharLeft, {-1, 0}}, {kCharRight, {1, 0}}, {kCharUp, {0, -1}}, {kCharDown, {0, 1}}};
    for (const CCase& c : cases) {
        const CPoint a = PositionOf("Boxes", "A"), d = PositionOf("Boxes", "D");
        s_Saves.clear();
        Key(c.m_Key);
        EXPECT_EQ(PositionOf("Boxes", "A"), CPoint(a.x + c.m_Delta.x, a.y + c.m_Delta.y)) << c.m_Key;
        EXPECT_EQ(PositionOf("Boxes", "D"), CPoint(d.x + c.m_Delta.x, d.y + c.m_Delta.y)) << c.m_Key;
        EXPECT_EQ(s_Saves.size(), 1u) << c.m_Key;
    }
    Key(kCharRight);
    Key(kCharRight);
    EXPECT_NE(LayoutFile("Boxes").find("Positon=12,10"), std::string::npos) << LayoutFile("Boxes");
}

TEST_F(CFooEditTest, ADragMovesThePressedItemAndWritesTheFileOnceAtItsEnd)
{
    Open("Boxes");
    s_Saves.clear();
    DragAt(12, 12, 5, 3);
    EXPECT_EQ(PositionOf("Boxes", "A"), CPoint(15, 13));
    EXPECT_EQ(PositionOf("Boxes", "B"), CPoint(20, 20));
    EXPECT_EQ(SelectedIds(), std::vector<std::string>{"A"});
    EXPECT_EQ(s_Saves.size(), 1u);
    EXPECT_NE(LayoutFile("Boxes").find("Positon=15,13"), std::string::npos);

    // Arrows now move the selected item alone.
    Key(kCharDown);
    EXPECT_EQ(PositionOf("Boxes", "A"), CPoint(15, 14));
    EXPECT_EQ(PositionOf("Boxes", "B"), CPoint(20, 20));

    // A press on empty space selects nothing: neither drags nor arrows move anything.
    DragAt(150, 150, 6, 6);
    EXPECT_EQ(SelectedIds(), std::vector<std::string>{"<none>"});
    Key(kCharRight);
    EXPECT_EQ(PositionOf("Boxes", "A"), CPoint(15, 14));
    EXPECT_EQ(PositionOf("Boxes", "B"), CPoint(20, 20));
    EXPECT_EQ(PositionOf("Boxes", "D"), CPoint(60, 10));

    // Esc cancels a drag: the pointer goes back to where it was pressed, taking the item with
    // it, the file agrees with the layout again, and the frame stays open.
    s_Saves.clear();
    const CPoint b = At(35, 35);
    MoveMouse(b.x, b.y);
    Step();
    HoldButtons(1);
    Step();
    MoveMouse(b.x + 4, b.y + 2);
    Step();
    EXPECT_EQ(PositionOf("Boxes", "B"), CPoint(24, 22));
    EXPECT_TRUE(s_Saves.empty());
    Key(kCharEscape);
    HoldButtons(0);
    Step();
    EXPECT_EQ(PositionOf("Boxes", "B"), CPoint(20, 20));
    EXPECT_EQ(s_Saves.size(), 1u);
    EXPECT_NE(LayoutFile("Boxes").find("Positon=20,20"), std::string::npos);
    EXPECT_NE(FindByTitle(Screen(), "Foo Edit"), nullptr);
}

TEST_F(CFooEditTest, CtrlPressesAddAndRemoveAndAPressInTheGroupKeepsIt)
{
    Open("Boxes");
    ClickAt(12, 12);
    ClickAt(35, 35, {kKeyLeftCtrl});
    ClickAt(65, 12, {kKeyRightCtrl});
    EXPECT_EQ(SelectedIds(), (std::vector<std::string>{"A", "B", "D"}));
    // Ctrl on empty space changes nothing.
    ClickAt(150, 150, {kKeyLeftCtrl});
    EXPECT_EQ(SelectedIds(), (std::vector<std::string>{"A", "B", "D"}));

    // A press without Ctrl on one of the three keeps all three, and the drag moves them.
    DragAt(35, 35, 4, -2);
    EXPECT_EQ(SelectedIds(), (std::vector<std::string>{"A", "B", "D"}));
    EXPECT_EQ(PositionOf("Boxes", "A"), CPoint(14, 8));
    EXPECT_EQ(PositionOf("Boxes", "B"), CPoint(24, 18));
    EXPECT_EQ(PositionOf("Boxes", "D"), CPoint(64, 8));
    EXPECT_EQ(PositionOf("Boxes", "E strip"), CPoint(60, 18));

    // A press on an item outside the group makes it the selection alone.
    ClickAt(65, 19);
    EXPECT_EQ(SelectedIds(), std::vector<std::string>{"E strip"});
    // Ctrl on the only selected item empties the selection: every item moves again.
    ClickAt(65, 19, {kKeyLeftCtrl});
    EXPECT_TRUE(SelectedIds().empty());
    Key(kCharLeft);
    EXPECT_EQ(PositionOf("Boxes", "A"), CPoint(13, 8));
    EXPECT_EQ(PositionOf("Boxes", "E strip"), CPoint(59, 18));
}

TEST_F(CFooEditTest, ContainersMoveTheirChildrenOrTheirPosition)
{
    Open("Containers");
    auto* conditional = static_cast<CConditionalFrameOverlay*>(Layout("Containers")->GetOverlay(0));
    auto* nested = static_cast<CNestedFooFrameOverlay*>(Layout("Containers")->GetOverlay(1));
    ClickAt(105, 105);
    ClickAt(162, 62, {kKeyLeftCtrl});
    ASSERT_EQ(m_pControl->GetSelection().GetCount(), 2u);
    Key(kCharRight);
    EXPECT_EQ(static_cast<CBoxFrameOverlay*>(conditional->m_pOverlayWhenNotEmpty)->m_Position, CPoint(101, 100));
    EXPECT_EQ(static_cast<CBoxFrameOverlay*>(conditional->m_pOverlayWhenEmpty)->m_Position, CPoint(11, 10));
    EXPECT_EQ(nested->m_Position, CPoint(151, 50));
    // The nested layout itself stays where it is.
    EXPECT_EQ(PositionOf("Boxes", "A"), CPoint(10, 10));
}

TEST_F(CFooEditTest, SelectAllTakesEveryItemLastFirstAndLeavesTheKeyUnhandled)
{
    Open("Boxes");
    const std::vector<std::string> all{"E strip", "E", "D", "B", "A"};
    for (unsigned int key : {unsigned('A'), unsigned('a'), 1u}) {
        ClickAt(150, 150);
        ASSERT_EQ(SelectedIds(), std::vector<std::string>{"<none>"});
        EXPECT_FALSE(m_pControl->KeyDown(key)) << key;
        EXPECT_EQ(SelectedIds(), all) << key;
    }
    // Typed as the keyboard delivers it, Ctrl+A too.
    ClickAt(150, 150);
    Key(1);
    EXPECT_EQ(SelectedIds(), all);
}

TEST_F(CFooEditTest, ADoubleClickOpensThePropertyWindowOnTheItemAtTheNextUpdate)
{
    CFooEditFrame* frame = Open("Boxes");
    // The mouse handler only notes the item, unhandled; the update opens the window on it with
    // its layout as the file object.
    bool handled = false;
    const CPoint item = At(25, 25);
    EXPECT_FALSE(m_pControl->MouseDoubleClick(eLeftButton, &item, &handled));
    EXPECT_TRUE(s_Edited.empty());
    EXPECT_EQ(m_pControl->GetPendingSelection(), Item("Boxes", "B"));
    m_pControl->Update(0.0f);
    ASSERT_EQ(s_Edited.size(), 1u);
    EXPECT_EQ(s_Edited[0].m_pObject, Item("Boxes", "B"));
    EXPECT_EQ(s_Edited[0].m_pFileObject, Layout("Boxes"));
    EXPECT_EQ(s_Edited[0].m_pCurrent, nullptr);
    EXPECT_EQ(m_pControl->GetPendingSelection(), nullptr);
    m_pControl->Update(0.0f);
    EXPECT_EQ(s_Edited.size(), 1u);

    // The same through the mouse; on empty space nothing opens.
    s_Edited.clear();
    const CPoint a = At(12, 12);
    DoubleClick(a.x, a.y);
    ASSERT_EQ(s_Edited.size(), 1u);
    EXPECT_EQ(s_Edited[0].m_pObject, Item("Boxes", "A"));
    s_Edited.clear();
    const CPoint nothing = At(150, 150);
    DoubleClick(nothing.x, nothing.y);
    Step();
    EXPECT_TRUE(s_Edited.empty());

    // "Properties" opens the window on the layout itself.
    frame->GetPropertiesButton()->PressedSilent();
    ASSERT_EQ(s_Edited.size(), 1u);
    EXPECT_EQ(s_Edited[0].m_pObject, Layout("Boxes"));
    EXPECT_EQ(s_Edited[0].m_pFileObject, Layout("Boxes"));
}

TEST_F(CFooEditTest, TheChosenLayoutIsRememberedAndTheSelectionIsKept)
{
    CFooEditFrame* frame = Open(nullptr);
    EXPECT_STREQ(frame->GetTitleASCII(), "Foo Edit");
    EXPECT_STREQ(m_pControl->GetTitleASCII(), "Foo Edit Control");
    // Nothing remembered: the first layout.
    EXPECT_EQ(m_pControl->GetLayoutIndex(), 0u);

    {
        CJWindowDispatchScope dispatch;
        frame->GetLayoutComboBox()->SetCurSel(LayoutIndex("Boxes"), eNotifyParent);
    }
    EXPECT_EQ(m_pControl->GetLayoutIndex(), LayoutIndex("Boxes"));
    ClickAt(12, 12);
    EXPECT_EQ(SelectedIds(), std::vector<std::string>{"A"});
    // Another layout: the selection stays and matches none of its items, so nothing moves.
    {
        CJWindowDispatchScope dispatch;
        frame->GetLayoutComboBox()->SetCurSel(LayoutIndex("Containers"), eNotifyParent);
    }
    EXPECT_EQ(SelectedIds(), std::vector<std::string>{"A"});
    Key(kCharRight);
    EXPECT_EQ(static_cast<CNestedFooFrameOverlay*>(Layout("Containers")->GetOverlay(1))->m_Position, CPoint(150, 50));

    CJString stored;
    ASSERT_TRUE(ReadValueStringFromIniFile(CJWindow::INIFileName.GetCharPtr(), "Foo Edit", "Selected Foo",
                                           eINILocationUserData, stored));
    EXPECT_STREQ(stored.GetCharPtr(), "Containers");
    frame->Close();
    frame = Open(nullptr);
    EXPECT_EQ(m_pControl->GetLayoutIndex(), LayoutIndex("Containers"));
    EXPECT_EQ(frame->GetLayoutComboBox()->GetCurSel(), LayoutIndex("Containers"));

    // A name no layout has: the first layout.
    frame->Close();
    WriteINIString(CJWindow::INIFileName.GetCharPtr(), "Foo Edit", "Selected Foo", "Nowhere");
    Open(nullptr);
    EXPECT_EQ(m_pControl->GetLayoutIndex(), 0u);
}

TEST_F(CFooEditTest, TheSurfaceFollowsTheFrameUnlessTenPixelsOrLessRemain)
{
    CFooEditFrame* frame = Open("Boxes");
    const CRect place = m_pControl->GetPos();
    const int margin = frame->GetEdgeMargin();
    CRect rect = frame->GetPos();
    rect.right = rect.left + place.left + 200 + margin;
    rect.bottom = rect.top + place.top + 150 + margin;
    frame->SetPos(&rect);
    EXPECT_EQ(m_pControl->GetWidth(), 200);
    EXPECT_EQ(m_pControl->GetHeight(), 150);

    // Heights of 10 pixels or less leave the surface as it was, from 11 on it follows.
    for (int height : {10, 5, 11}) {
        rect.right = rect.left + place.left + 120 + margin;
        rect.bottom = rect.top + place.top + height + margin;
        frame->SetPos(&rect);
        EXPECT_EQ(m_pControl->GetWidth(), height > 10 ? 120 : 200) << height;
        EXPECT_EQ(m_pControl->GetHeight(), height > 10 ? 11 : 150) << height;
    }
    // The frame is never narrower than its title, so a width of 10 or less is left by a
    // surface placed far to the right.
    rect.right = rect.left + place.left + 200 + margin;
    rect.bottom = rect.top + place.top + 150 + margin;
    frame->SetPos(&rect);
    m_pControl->SetXPos(frame->GetWidth() - margin - 10);
    frame->FixControlLayout();
    EXPECT_EQ(m_pControl->GetWidth(), 200);
    EXPECT_EQ(m_pControl->GetHeight(), 150);

    // Esc closes the frame.
    Key(kCharEscape);
    EXPECT_EQ(FindByTitle(Screen(), "Foo Edit"), nullptr);
}

TEST_F(CFooEditTest, TheSwitchesShowTheBackgroundAndThePreview)
{
    // A preview background: a frame list with "!None" first and a magenta "Backdrop".
    auto makeFrame = [](const CColor& colour) {
        CFrame* frame = new CFrame;
        frame->Initialize(400, 300, 32);
        frame->Fill(colour);
        return frame;
    };
    RebuildList(&DefaultFrameList, "Frames", "Resources");
    DefaultFrameList.AddObjectToList(makeFrame(CColor(0, 0, 0, 0)), CJString("!None"));
    const unsigned int backdrop =
        DefaultFrameList.AddObjectToList(makeFrame(CColor(255, 0, 255, 255)), CJString("Backdrop"));
    Layout("Containers")->m_PreviewFrame = backdrop;

    m_Target.Initialize(640, 480, 32);
    m_Target.Fill(CColor(0, 0, 0, 255));
    CFooEditFrame* frame = Open("Containers");
    // The pixel of the surface's client point on the screen target.
    auto pixel = [&](int x, int y) {
        m_Target.Fill(CColor(0, 0, 0, 255));
        Draw();
        const CPoint p = At(x, y);
        CColor colour;
        m_Target.PPoint(p.x, p.y, &colour);
        return colour;
    };
    EXPECT_TRUE(m_pControl->GetShowBackground());
    EXPECT_FALSE(m_pControl->GetPreview());
    EXPECT_EQ(pixel(200, 150), CColor(255, 0, 255, 255));
    // The preview list empties the token: its child at (10, 10) draws; the marker draws grey.
    EXPECT_EQ(pixel(15, 15), kRed);
    const CColor marker = pixel(310, 20);
    EXPECT_NE(marker, CColor(255, 0, 255, 255));

    frame->GetBackgroundCheckBox()->Pressed();
    EXPECT_FALSE(m_pControl->GetShowBackground());
    EXPECT_NE(pixel(200, 150), CColor(255, 0, 255, 255));
    frame->GetPreviewCheckBox()->Pressed();
    EXPECT_TRUE(m_pControl->GetPreview());
    frame->GetBackgroundCheckBox()->Pressed();
    // In preview the marker is gone: the background shows where it was.
    EXPECT_EQ(pixel(310, 20), CColor(255, 0, 255, 255));
    EXPECT_EQ(pixel(15, 15), kRed);
}

TEST_F(CFooEditTest, AFailedWriteIsToldAndTheMoveStays)
{
    Open("Boxes");
    CRecordedSaveFailures failures;
    CWithoutPermissionOverride noOverride;
    const std::string folder = m_Folder->Data("Resources");
    ASSERT_EQ(chmod(folder.c_str(), 0500), 0);
    Key(kCharRight);
    chmod(folder.c_str(), 0700);
    EXPECT_EQ(PositionOf("Boxes", "A"), CPoint(11, 10));
    ASSERT_EQ(CRecordedSaveFailures::Reports().size(), 1u);
    EXPECT_NE(CRecordedSaveFailures::Reports()[0].find("Boxes.FOO"), std::string::npos);
    EXPECT_NE(LayoutFile("Boxes").find("Positon=10,10"), std::string::npos);
}

TEST_F(CFooEditTest, WithoutLayoutsNothingIsDrawnFoundOrMoved)
{
    FrameOverlayOptionsList.RemoveAll();
    std::filesystem::remove_all(m_Folder->Data("Resources"));
    BuildFrameOverlayOptionsList();
    ASSERT_EQ(FrameOverlayOptionsList.GetNumItems(), 0u);
    CFooEditFrame* frame = Open(nullptr);
    EXPECT_EQ(m_pControl->GetLayout(), nullptr);
    EXPECT_EQ(m_pControl->GetItemAtPosition(12, 12), nullptr);
    ClickAt(12, 12);
    Key(kCharRight);
    Draw();
    frame->DoProperties();
    EXPECT_TRUE(s_Saves.empty());
    EXPECT_TRUE(s_Edited.empty());
}
