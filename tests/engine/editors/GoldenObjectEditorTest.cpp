// Golden image of the property window over a brick-like class in the shipped theme "Orbalith",
// drawn by the screen window: its first page with a row of every kind (number spins with units
// and special-value boxes, check boxes, text and point rows, an array with its count, element
// and append rows, a list item and an owned object) beside its second page (colour rows with
// and without alpha).
#include <gtest/gtest.h>

#include <algorithm>

#include "EditorTestClasses.h"
#include "GoldenImage.h"
#include "GuiTestSupport.h"
#include "editors/ObjectEditor.h"
#include "gui/JTabControl.h"
#include "object/PropertyDeclaration.h"

// What a brick's window shows, on two pages.
class CEditorTestBrick : public CObject {
    DECLARE_PERSISTENT_CLASS(CEditorTestBrick, CObject)
    CEditorTestBrick() { InitProperties(); }
    ~CEditorTestBrick() override { FreeProperties(); }

    int m_HitPoints = 0;                   // "Hit Points", 1..100
    unsigned int m_Score = 0;              // "Score Value", special "Default"
    unsigned int m_Fuse = 0;               // "Fuse Delay" in "ms", special "Never"
    long m_Turn = 0;                       // "Turn", -360..360
    float m_Speed = 0.0f;                  // "Speed" in "pixels"
    long long m_Hits = 0;                  // "Total Hits"
    bool m_Breakable = false;              // "Breakable"
    unsigned int m_Flags = 0;              // "Glows": bit 1
    CJString m_Name;                       // "Name"
    CPoint m_Start;                        // "Start Position"
    CFPoint m_Drift;                       // "Drift"
    unsigned int m_Colour = 0;             // "Colour" of the test colour list
    CEditorTestPart* m_pDebris = nullptr;  // "Debris"
    unsigned int m_NumLevels = 0;          // "Levels"
    int* m_pLevels = nullptr;
    CColor m_Tint;    // "Art/Tint" with alpha
    CColor m_Shadow;  // "Art/Shadow"
};

IMPLEMENT_PERSISTENT_CLASS(CEditorTestBrick, 1.0f)

void CEditorTestBrick::AddProperties()
{
    auto d = Declare<CEditorTestBrick>();
    d.Int("Hit Points", &CEditorTestBrick::m_HitPoints).Default(3).Range(1, 100);
    d.Uint("Score Value", &CEditorTestBrick::m_Score).Range(0, 5000).SpecialValue(0xFFFFFFFFu, "Default").Default(250);
    d.Uint("Fuse Delay", &CEditorTestBrick::m_Fuse).Units("ms").Range(0, 10000).SpecialValue(0, "Never");
    d.Long("Turn", &CEditorTestBrick::m_Turn).Range(-360, 360).Default(-45);
    d.Float("Speed", &CEditorTestBrick::m_Speed).Units("pixels").Range(0.0f, 20.0f).Step(0.5f).Default(2.5f);
    d.LongLong("Total Hits", &CEditorTestBrick::m_Hits).Range(0, 1000000).Default(1200);
    d.Bool("Breakable", &CEditorTestBrick::m_Breakable).Default(true);
    d.Bit("Glows", &CEditorTestBrick::m_Flags, 1u);
    d.String("Name", &CEditorTestBrick::m_Name).Default("Red Brick");
    d.Point("Start Position", &CEditorTestBrick::m_Start);
    d.FPoint("Drift", &CEditorTestBrick::m_Drift);
    d.List("Colour", &CEditorTestBrick::m_Colour, GetEditorTestColourList()).Default("Blue");
    d.PObject("Debris", &CEditorTestBrick::m_pDebris).DefaultClass(CEditorTestPart::SGetClassInfo());
    d.PropertyArray("Levels", &CEditorTestBrick::m_NumLevels, &CEditorTestBrick::m_pLevels, CIntElement("Level"));
    d.Add<CColorRow>("Art/Tint", &CEditorTestBrick::m_Tint).Default(200, 40, 40, 255).IncludeAlpha();
    d.Add<CColorRow>("Art/Shadow", &CEditorTestBrick::m_Shadow).Default(0, 0, 0, 255);
}

namespace {

class CGoldenObjectEditorTest : public CShippedGuiTest {
protected:
    void SetUp() override
    {
        CShippedGuiTest::SetUp();
        // Tall enough that the first page needs no scroll bar (its greatest height is the
        // screen's less 140).
        m_Target.Initialize(800, 800, 32);
        CObjectEditor::History.Reset();
        CObjectEditor::SetHooks(nullptr, nullptr);
    }
    void TearDown() override
    {
        CShippedGuiTest::TearDown();
        CObjectEditor::History.Reset();
    }
    // The window with its page drawn on the screen over a dark blue, cut 8 pixels past it.
    void DrawWindow(CObjectEditor* window, CFrame* out)
    {
        MoveMouse(790, 790);
        Step();
        m_Target.Fill(CColor(8, 12, 24, 255));
        Draw();
        CRect part(0, 0, window->GetPos().right + 8, window->GetPos().bottom + 8);
        out->Initialize(&m_Target, &part);
    }
};

}  // namespace

TEST_F(CGoldenObjectEditorTest, ABrickLikeWindowOnBothPagesInTheOrbalithTheme)
{
    CEditorTestBrick brick;
    brick.ResetToDefault();
    brick.m_Start = CPoint(120, -8);
    brick.m_Drift = CFPoint(0.5f, 1.25f);
    auto* levels = static_cast<CPropertyArrayProperty*>(
        CEditorTestBrick::SGetClassInfo()->FindPropertyByMember(&CEditorTestBrick::m_NumLevels));
    levels->SetCount(AsInstanceData(&brick), 2);
    brick.m_pLevels[0] = 4;
    brick.m_pLevels[1] = 9;

    Screen()->SetSkinTheme(CSkinThemeList::Instance()->GetObject("Orbalith"));
    CObjectEditor* window = CObjectEditor::Open(Screen(), &brick, &brick, false);
    ASSERT_NE(window, nullptr);
    CJTabControl* tabs = window->GetTabControl();
    ASSERT_EQ(tabs->GetNumPages(), 2u);
    window->SetXYPos(8, 8);
    CFrame general, art;
    DrawWindow(window, &general);
    tabs->ActivatePage(1, true);
    DrawWindow(window, &art);
    window->Close(false);

    // The two side by side, opaque (the screen keeps no alpha).
    CFrame both;
    both.Initialize(general.GetWidth() + art.GetWidth(), std::max(general.GetHeight(), art.GetHeight()), 32);
    both.Fill(CColor(8, 12, 24, 255));
    for (unsigned int y = 0; y < both.GetHeight(); ++y)
        for (unsigned int x = 0; x < both.GetWidth(); ++x) {
            const bool left = x < general.GetWidth();
            const CFrame& from = left ? general : art;
            const unsigned int fromX = left ? x : x - general.GetWidth();
            if (y >= from.GetHeight())
                continue;
            CColor colour;
            from.PPoint(int(fromX), int(y), &colour);
            both.PSet(int(x), int(y), CColor(colour.GetRed(), colour.GetGreen(), colour.GetBlue(), 255));
        }
    golden::ExpectMatches(both, "editors/object-editor-orbalith");
}
