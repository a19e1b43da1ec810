// The level debugger over bricks placed on the playfield: which bricks get a box, what the box
// says, where the box goes at the screen's edges; and the sprite window sized to every frame of
// its sprite's animation, which goes on animating inside it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BrickTestSupport.h"
#include "RecordingFrame.h"
#include "game/core/BrickLayout.h"
#include "game/core/LayeredSprite.h"
#include "game/editor/BrickLayoutEditor.h"
#include "game/editor/LevelDebugger.h"
#include "game/editor/SpriteWindow.h"
#include "game/script/BrickPlugInHide.h"
#include "image/Frame.h"
#include "image/Sequence.h"
#include "object/DynamicPropertyManager.h"
#include "object/JStringProperty.h"
#include "object/PropertyDeclaration.h"
#include "text/Font.h"

namespace {

class LevelDebugger : public CBrickWorldTest {
protected:
    void SetUp() override
    {
        CBrickWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        CFrame::SetDefaultGraphicBitDepth(32);
        m_Screen.m_Clip = CRect(0, 0, 800, 600);
        Debugger().Enable();
    }
    void TearDown() override
    {
        Debugger().Disable();
        CBrickWorldTest::TearDown();
    }
    static CLevelDebugger& Debugger() { return CLevelDebugger::Instance(); }

    // The boxes drawn (the rectangles filled), in drawing order.
    std::vector<CRect> Boxes() const
    {
        std::vector<CRect> boxes;
        for (const CDrawCall& call : m_Screen.m_Calls)
            if (call.m_What == "FillBox")
                boxes.push_back(call.m_Rect);
        return boxes;
    }
    // The box a text gets at a position while nothing has to move it.
    static CRect PlainBox(const char* text, int x, int y)
    {
        CFont* font = Debugger().GetFont();
        const int w = int(font->GetWidthMultiLine(CJString(text)));
        const int h = int(font->GetHeightMultiLineWrappedWithMargins(CJString(text), 99999, 2, eJustifyLeft, 0, 0,
                                                                     eJustifyLeft, 0, 0, 0));
        return CRect(x - 4, y - 4, x + w + 4, y + h + 4);
    }

    CRecordingFrame m_Screen{800, 600, 32};
};

// "Comment", the text any object may carry, attached to a brick.
void SetComment(CBrickBase* brick, const char* text)
{
    static CProperty* const s_pComment = [] {
        CProperty* property = CStringElement("Comment").Make();
        CBrickBase::SGetClassInfo()->RegisterDynamicProperty(property, CDynamicPropertyRegistry::eAttachedByCodeOnly);
        return property;
    }();
    CInstanceData* value = brick->AddWithDefaultValue(s_pComment);
    ASSERT_NE(value, nullptr);
    static_cast<const CJStringProperty*>(s_pComment)->SetInternalValue(value, CJString(text));
}

bool StartsWith(const CJString& text, const char* start) { return std::string(text.GetCharPtr()).rfind(start, 0) == 0; }
bool Contains(const CJString& text, const char* part)
{
    return std::string(text.GetCharPtr()).find(part) != std::string::npos;
}

}  // namespace

TEST_F(LevelDebugger, BoxesOnlyWhatIsLeftToWinAndTheRingsWhileSwitchedOn)
{
    ASSERT_NE(Debugger().GetFont(), nullptr) << "the font \"Plain White 12\" is shipped";
    Place("Indestructible", 100, 100);
    CLayeredSprite* ring = Place("Coin", 300, 200);
    Place("Indestructible", 500, 100);
    ASSERT_NE(ring, nullptr);

    // Only indestructible bricks and rings left: the rings alone are boxed.
    Debugger().Draw(&m_Screen);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].left, 300 - 4);
    EXPECT_EQ(Boxes()[0].top, 200 - 4);

    // A brick that must go is boxed; one marked for deletion is already gone.
    Place("Normal/Red", 150, 300);
    Place("Normal/Blue", 250, 300)->MarkForDeletion();
    m_Screen.m_Calls.clear();
    Debugger().Draw(&m_Screen);
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[1].left, 150 - 4);
    EXPECT_EQ(Boxes()[1].top, 300 - 4);
    // Black at alpha 150 under a white outline.
    for (const CDrawCall& call : m_Screen.m_Calls) {
        if (call.m_What == "FillBox") {
            EXPECT_EQ(call.m_Color.GetColor32(), CColor(0, 0, 0, 150).GetColor32());
        }
    }

    // Switched off (the second debug cheat code), nothing is drawn.
    Debugger().Disable();
    m_Screen.m_Calls.clear();
    Debugger().Draw(&m_Screen);
    EXPECT_TRUE(m_Screen.m_Calls.empty());
    Debugger().Update(1.0f);
    EXPECT_FALSE(Debugger().IsEnabled());
}

TEST_F(LevelDebugger, BoxesAreMovedInsideTheScreenNeverResized)
{
    struct CCase {
        const char* what;
        CRect clip;
        CFPoint at;
        // Where the box's top left corner ends; its size stays.
        bool movedToRight, movedToBottom;
        CPoint expectedCorner;
    };
    const char* text = "Type: Brick\nLocation: 1,2";
    const CRect plain = PlainBox(text, 0, 0);
    const int w = plain.GetWidth();
    const int h = plain.GetHeight();
    const CCase cases[] = {
        {"in the open", CRect(0, 0, 800, 600), CFPoint(100, 100), false, false, CPoint(96, 96)},
        {"over the left and top edges", CRect(0, 0, 800, 600), CFPoint(1, 2), false, false, CPoint(0, 0)},
        {"near the right edge", CRect(0, 0, 800, 600), CFPoint(790, 100), true, false, CPoint(800 - w, 96)},
        {"near the bottom edge", CRect(0, 0, 800, 600), CFPoint(100, 598), false, true, CPoint(96, 600 - h)},
        // Larger than the clip: left edge first, then the right edge wins.
        {"larger than the clip", CRect(10, 10, 20, 20), CFPoint(15, 15), true, true, CPoint(20 - w, 20 - h)},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.what);
        m_Screen.m_Clip = c.clip;
        m_Screen.m_Calls.clear();
        Debugger().DrawItem(CJString(text), c.at, &m_Screen);
        ASSERT_EQ(Boxes().size(), 1u);
        const CRect box = Boxes()[0];
        EXPECT_EQ(box.GetWidth(), w);
        EXPECT_EQ(box.GetHeight(), h);
        EXPECT_EQ(CPoint(box.left, box.top), c.expectedCorner);
        if (c.movedToRight) {
            EXPECT_EQ(box.right, c.clip.right);
        }
        if (c.movedToBottom) {
            EXPECT_EQ(box.bottom, c.clip.bottom);
        }
    }
}

TEST_F(LevelDebugger, TheLabelNamesTheBrickItsKindPlacesAndPlugInsBySlot)
{
    CLayeredSprite* sprite = Place("Normal/Red", 100.4f, 49.6f);
    CBrickBase* brick = BrickOf(sprite);
    ASSERT_NE(brick, nullptr);
    brick->m_StartPosition = CFPoint(10.2f, 20.7f);

    // Without name and comment the first line is the kind.
    CJString label = CLevelDebugger::DescribeBrick(brick, sprite);
    EXPECT_TRUE(StartsWith(label, "Type: ")) << label.GetCharPtr();
    CJString kind = "Type: ";
    kind += brick->GetCompositedFriendlyName();
    kind += " - Red Brick\n";
    EXPECT_TRUE(StartsWith(label, kind.GetCharPtr())) << label.GetCharPtr();
    EXPECT_TRUE(Contains(label, "\nLocation: 100,50\nStart Pos: 10,21")) << label.GetCharPtr();
    EXPECT_FALSE(Contains(label, "Plug-In")) << label.GetCharPtr();

    // Name and comment come first; plug-ins are numbered by slot, an empty slot leaving a gap.
    brick->SetScriptingName(CJString("Keystone"));
    SetComment(brick, "Holds the level");
    CBrickPlugInSimultaneous* root = brick->GetScriptRoot();
    root->Append(new CBrickPlugInHide);
    root->Append(nullptr);
    root->Append(new CBrickPlugInHide);
    label = CLevelDebugger::DescribeBrick(brick, sprite);
    EXPECT_TRUE(StartsWith(label, "Name: Keystone\nComment: Holds the level\nType: ")) << label.GetCharPtr();
    EXPECT_TRUE(Contains(label, "Start Pos: 10,21\nPlug-In 1: Hide")) << label.GetCharPtr();
    EXPECT_FALSE(Contains(label, "Plug-In 2")) << label.GetCharPtr();
    EXPECT_TRUE(Contains(label, "\nPlug-In 3: Hide")) << label.GetCharPtr();
}

// ======================================================================================
// The sprite window
// ======================================================================================

namespace {

// A sequence whose frames grow (4 x 4, then 8 x 8) and then move right of the hot spot.
CSequence* GrowingAndMovingSequence()
{
    auto* sequence = new CSequence;
    sequence->ResetToDefault();
    struct CShape {
        unsigned int size;
        int offsetX, offsetY;
    };
    for (const CShape& shape : {CShape{4, -2, -2}, CShape{8, -4, -4}, CShape{4, 10, -2}}) {
        auto* frame = new CFrame;
        frame->Initialize(shape.size, shape.size, 32);
        frame->SetUpperLeftOffset(shape.offsetX, shape.offsetY);
        sequence->AddFrame(frame, false, false);
    }
    return sequence;
}

}  // namespace

TEST(SpriteWindow, AGrowingAndMovingAnimationGetsAWindowForAllOfItAndKeepsAnimating)
{
    CFrame::SetDefaultGraphicBitDepth(32);
    CSequence* sequence = GrowingAndMovingSequence();
    auto* sprite = new CLayeredSprite;
    sprite->AddLayer(sequence);
    ASSERT_EQ(sprite->GetLayer(0)->GetFrameIndex(), 0u);

    CSpriteWindow window(nullptr, sprite);
    EXPECT_EQ(window.GetSprite(), sprite);
    // Every frame fits: from (-4, -4) to (14, 4) around the hot spot.
    EXPECT_EQ(window.GetWidth(), 18);
    EXPECT_EQ(window.GetHeight(), 8);
    // The union's top left corner is the window's origin.
    EXPECT_EQ(sprite->m_DrawnPosition, CPoint(4, 4));
    EXPECT_FLOAT_EQ(sprite->m_Position.x, 4.0f);
    EXPECT_FLOAT_EQ(sprite->m_Position.y, 4.0f);

    // The preview goes on through its frames with the window's updates.
    std::vector<unsigned int> seen;
    for (int i = 0; i < 60; ++i) {
        window.Update(1.0f / 60.0f);
        const unsigned int index = sprite->GetLayer(0)->GetFrameIndex();
        if (seen.empty() || seen.back() != index)
            seen.push_back(index);
    }
    EXPECT_GE(seen.size(), 3u);

    // A new sprite replaces (and deletes) the old one; none empties the window's face.
    auto* plain = new CLayeredSprite;
    plain->AddLayer(sequence);
    window.SetSprite(plain);
    EXPECT_EQ(window.GetSprite(), plain);
    window.SetSprite(nullptr);
    EXPECT_EQ(window.GetSprite(), nullptr);
    window.Update(1.0f / 60.0f);
    delete sequence;
}
