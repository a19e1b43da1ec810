// The spin control and the slider: stepping inside a range, arrows that repeat while held, the
// digits-only field, the right-button drag, paging keys, the thumb and the drag along the track,
// and the edge cases of empty counts and travels.
#include "GuiTestSupport.h"
#include "blit/BlitBlackBias.h"
#include "blit/BlitTrans.h"
#include "gui/JEdit.h"
#include "gui/JSlider.h"
#include "gui/JSpin.h"
#include "gui/JWindowControls.h"

namespace {

// Shared setup for the spin and slider tests. Make builds the control inside a probe window that
// records its notices, and Middle turns a part of the control into a point to click.
class CJSpinTest : public CGuiTest {
protected:
    // The control's constructor takes the parent first and then the arguments given here. Notices
    // caused by the setup are cleared at the end, so a test counts just what it triggers itself.
    template <class TControl, class... TArgs>
    TControl* Make(TArgs... args)
    {
        m_pParent = Add(Screen(), 10, 10, 390, 290);
        TControl* control = PlaceFocused(m_pParent, new TControl(m_pParent, args...));
        m_pParent->m_Notices.clear();
        return control;
    }
    // The centre in screen coordinates, which is what Click and MoveMouse expect.
    static CPoint Middle(const CJWindow* window)
    {
        const CRect& r = window->GetScreenRect();
        return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    CProbeWindow* m_pParent = nullptr;
};

}  // namespace

TEST_F(CJSpinTest, TheSpinIsAFieldWithTwoArrowsBesideIt)
{
    CJSpin* spin = Make<CJSpin>("7", "19999");
    CJEdit* field = spin->GetField();
    // "19999" is five characters of 6 pixels, which gives the 30; the starting value "7" alone
    // would need far less.
    EXPECT_EQ(field->GetWidth(), 30 + 4);
    // The spin takes the targeting while its inner field is the active window, as the last check
    // of this group shows.
    EXPECT_FALSE(field->IsTargetable());
    EXPECT_TRUE(spin->IsTargetable());
    const int h = field->GetHeight();
    EXPECT_EQ(spin->GetUpButton()->GetWidth(), h * 3 / 4);
    // Each arrow takes about half the field's height. The 2 added before halving makes the pair
    // slightly taller than the field, and the down arrow starts exactly where the up arrow ends.
    EXPECT_EQ(spin->GetUpButton()->GetHeight(), (h + 2) / 2);
    EXPECT_EQ(spin->GetUpButton()->GetPos().left, field->GetPos().right);
    EXPECT_EQ(spin->GetDownButton()->GetPos().top, spin->GetUpButton()->GetPos().bottom);
    // U+25B2 is the upward triangle, drawn as the button's title.
    EXPECT_EQ(spin->GetUpButton()->GetTitleJ().GetCharacter(0), 0x25B2);
    EXPECT_EQ(spin->GetIntValue(), 7);
    EXPECT_EQ(spin->GetTitleJ().Compare("7"), 0);
    EXPECT_TRUE(field->IsActive());

    spin->SetFloatValue(2.5f);
    EXPECT_FLOAT_EQ(spin->GetFloatValue(), 2.5f);

    // The field types digits only.
    EXPECT_FALSE(spin->KeyDown('x'));
    EXPECT_EQ(m_Sounds.m_Names, std::vector<std::string>{"Player Error.wav"});
}

TEST_F(CJSpinTest, AtTheTopOfItsRangeTheUpArrowSoundsTheErrorAndStillNotifies)
{
    CJSpin* spin = Make<CJSpin>("10", "19999");
    // The value already sits on the new maximum, so the next step up has nowhere to go.
    spin->SetRange(0.0f, 10.0f);
    EXPECT_EQ(spin->GetField()->GetMaximum(), 10.0f) << "typed values see the same range";
    int changes = 0;
    spin->SetValueChangedCommand(new CCountingCommand(&changes));
    Click(Middle(spin->GetUpButton()).x, Middle(spin->GetUpButton()).y);
    EXPECT_EQ(spin->GetIntValue(), 10);
    // The name is searched for in the whole list, so other sounds made by the click do not disturb
    // the check.
    EXPECT_NE(std::find(m_Sounds.m_Names.begin(), m_Sounds.m_Names.end(), "Player Error.wav"), m_Sounds.m_Names.end());
    // The blocked step still sends one notice and runs the command once, although the value stays
    // 10. Code that listens must not take a notice as proof of a change.
    EXPECT_EQ(m_pParent->m_Notices, std::vector<int>{eNotifyValueChanged});
    EXPECT_EQ(changes, 1);

    spin->KeyDown(kCharDown);
    EXPECT_EQ(spin->GetIntValue(), 9);
    CPoint over = Middle(spin);
    // The wheel steps down for 0 and up for 1, so the value goes from 9 to 8 and back.
    spin->MouseWheelMoved(0, &over);
    EXPECT_EQ(spin->GetIntValue(), 8);
    spin->MouseWheelMoved(1, &over);
    EXPECT_EQ(spin->GetIntValue(), 9);
    spin->GetDownButton()->SetEnabled(false);
    // The key is blocked together with the button, so disabling one arrow closes the keyboard's
    // way in that direction too.
    spin->KeyDown(kCharDown);
    EXPECT_EQ(spin->GetIntValue(), 9) << "a disabled arrow does nothing";
}

TEST_F(CJSpinTest, AHeldArrowRepeatsAShortClickStepsOnce)
{
    CJSpin* spin = Make<CJSpin>("0", "19999");
    const CPoint up = Middle(spin->GetUpButton());
    Click(up.x, up.y);
    EXPECT_EQ(spin->GetIntValue(), 1);
    MoveMouse(up.x, up.y);
    HoldButtons(1);
    Step();
    // The press alone has not stepped yet: the value is still the 1 left by the click before. A
    // short click therefore counts when it is released.
    EXPECT_EQ(spin->GetIntValue(), 1);
    Step(600);
    Step(40);
    // The 600 ms and 40 ms updates together add two repeats, from 1 to 3.
    EXPECT_EQ(spin->GetIntValue(), 3);
    HoldButtons(0);
    Step();
    // After repeats the release must not add the step that a short click would, or a hold would
    // end one too far.
    EXPECT_EQ(spin->GetIntValue(), 3);
}

TEST_F(CJSpinTest, ARightDragUpwardsAddsTheStepPerPixel)
{
    CJSpin* spin = Make<CJSpin>("0", "19999");
    spin->SetStep(0.5f);
    const CPoint up = Middle(spin->GetUpButton());
    MoveMouse(up.x, up.y);
    HoldButtons(2);
    Step();
    // Screen y grows downwards, so moving up by 5 pixels subtracts 5. The drag adds 5 * 0.5 = 2.5.
    MoveMouse(up.x, up.y - 5);
    Step();
    HoldButtons(0);
    Step();
    EXPECT_FLOAT_EQ(spin->GetFloatValue(), 2.5f);
    // The right button was used for a drag, so no menu may be left open on the field after the
    // release.
    EXPECT_EQ(spin->GetField()->GetOpenMenu(), nullptr);
}

TEST_F(CJSpinTest, ASliderPagesAndStopsAtItsEnds)
{
    // The first argument is a count of positions, so 100 gives the values 0 to 99.
    CJSlider* slider = Make<CJSlider>(100u, 0u);
    EXPECT_EQ(slider->GetPageStep(), 5u);
    EXPECT_EQ(slider->GetTitleJ().Compare("~CJSlider"), 0);
    // The default title has nine characters of 6 pixels, and the slider is sized around it.
    EXPECT_EQ(slider->GetWidth(), 9 * 6 + 8 + 2);
    EXPECT_EQ(slider->GetHeight(), 10 + 8 + 2);
    const struct {
        unsigned int from;
        unsigned int key;
        unsigned int to;
    } cases[] = {{97, kCharRight, 99}, {94, kCharRight, 99}, {50, kCharRight, 55}, {3, kCharLeft, 0},
                 {5, kCharLeft, 0},    {9, kCharLeft, 4},    {40, 14, 99},         {40, 5, 0}};
    for (const auto& c : cases) {
        slider->SetValue(c.from, eDoNotNotifyParent);
        EXPECT_TRUE(slider->KeyDown(c.key));
        EXPECT_EQ(slider->GetValue(), c.to) << c.from << " " << c.key;
    }
    EXPECT_FALSE(slider->KeyDown('a'));
    CPoint over(20, 20);
    slider->SetValue(10, eDoNotNotifyParent);
    slider->MouseWheelMoved(1, &over);
    EXPECT_EQ(slider->GetValue(), 15u);

    m_pParent->m_Notices.clear();
    // Sets the value silently first, so that the notifying call after it repeats the same value
    // and has nothing to report.
    slider->SetValue(5, eDoNotNotifyParent);
    slider->SetValue(5, eNotifyParent);
    EXPECT_TRUE(m_pParent->m_Notices.empty()) << "no change, no notice";
    slider->SetValue(6, eNotifyParent);
    EXPECT_EQ(m_pParent->m_Notices, std::vector<int>{eNotifyValueChanged});
    // The page is a twentieth of the count, 1000 / 20 = 50. For a count of 3 that division gives
    // 0, which is raised to 1 so that paging still moves.
    EXPECT_EQ(CJSlider(nullptr, 1000, 0).GetPageStep(), 50u);
    EXPECT_EQ(CJSlider(nullptr, 3, 0).GetPageStep(), 1u);
}

TEST_F(CJSpinTest, TheThumbFollowsTheValueAndTheDrag)
{
    CJSlider* slider = Make<CJSlider>(11u, 0u);
    // 11 positions have 10 gaps, so the 100 pixels of travel give 10 pixels per value.
    slider->SetWidth(111);  // a travel of 111 - 10 - 1 = 100 pixels
    const CRect area(0, 0, 111, 20);
    CRect thumb;
    for (unsigned int value : {0u, 5u, 10u}) {
        slider->SetValue(value, eDoNotNotifyParent);
        slider->GetThumbRect(&thumb, &area);
        EXPECT_EQ(thumb.left, int(value) * 10);
        EXPECT_EQ(thumb.GetWidth(), 11);
    }
    const int left = slider->GetScreenRect().left;
    // 5 pixels in is the middle of the 11-pixel thumb at value 0, so the press changes nothing.
    MoveMouse(left + 5, 15);
    HoldButtons(1);
    Step();
    EXPECT_EQ(slider->GetValue(), 0u);
    MoveMouse(left + 5 + 47, 15);
    Step();
    // 47 pixels at 10 per value are 4.7, which goes to the nearest position, 5, and not down to 4.
    EXPECT_EQ(slider->GetValue(), 5u);
    MoveMouse(left + 300, 15);
    Step();
    EXPECT_EQ(slider->GetValue(), 10u) << "held at the last position";
    MoveMouse(left - 300, 15);
    // The pointer is now left of the track. The negative distance must be held at 0 before it
    // becomes an unsigned value.
    Step();
    EXPECT_EQ(slider->GetValue(), 0u);
    HoldButtons(0);
    Step();

    // One position means no gaps, so dividing the travel by count - 1 would divide by zero.
    CJSlider one(nullptr, 1, 0);
    one.SetValue(7, eDoNotNotifyParent);
    const CRect oneArea(0, 0, one.GetWidth(), one.GetHeight());
    one.GetThumbRect(&thumb, &oneArea);
    EXPECT_EQ(thumb.left, 0) << "one position: the thumb stays at the left";
}

TEST_F(CJSpinTest, AnEmptyCountOrTravelDividesByNothing)
{
    CJSlider* empty = Make<CJSlider>(0u, 0u);
    EXPECT_EQ(empty->GetPageStep(), 1u);
    // Jumping to the last position means count - 1, which for an unsigned 0 would wrap to a huge
    // number.
    empty->KeyDown(14);
    EXPECT_EQ(empty->GetValue(), 0u) << "a count of 0 behaves as 1";
    empty->KeyDown(kCharRight);
    EXPECT_EQ(empty->GetValue(), 0u);

    CJSlider* narrow = new CJSlider(m_pParent, 50, 0);
    m_pParent->AddChild(narrow, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
    // The travel would be 8 - 11 = -3 pixels, which must count as none.
    narrow->SetPosAndSize(0, 100, 8, 20);  // narrower than its thumb
    narrow->SetValue(20, eDoNotNotifyParent);
    CRect thumb;
    const CRect area(0, 0, 8, 20);
    narrow->GetThumbRect(&thumb, &area);
    EXPECT_EQ(thumb.left, 0);
    CPoint point(narrow->GetScreenRect().left + 4, narrow->GetScreenRect().top + 5);
    CPoint delta(0, 0);
    // Calls the drag handler directly. The drag is taken, yet without travel there is no way to
    // turn a pixel into a value, so 20 stays.
    EXPECT_TRUE(narrow->MouseDragged(&point, &delta, 1, nullptr));
    EXPECT_EQ(narrow->GetValue(), 20u) << "no travel: nothing moves";
    Draw();
}

TEST_F(CJSpinTest, AGreyedSliderPutsTheShadingBackAfterItsDraw)
{
    CJSlider* slider = Make<CJSlider>(10u, 0u);
    slider->SetLooksDisabled(true);
    EXPECT_TRUE(slider->GetLooksDisabled());
    Draw();
    // These opacities and alphas are globals shared with the drawing of other controls. Values
    // left changed by a greyed draw would show in whatever is drawn next.
    EXPECT_EQ(BlitTrans.GetOpacity(), 1.0f);
    EXPECT_EQ(BlackBiasBlit.GetOpacity(), 1.0f);
    EXPECT_EQ(BrightenColor.GetAlpha(), 24u);
    EXPECT_EQ(ExtraBrightenColor.GetAlpha(), 48u);
    EXPECT_EQ(DarkenColor.GetAlpha(), 128u);
    EXPECT_EQ(ExtraDarkenColor.GetAlpha(), 160u);
    slider->SetLooksDisabled(false);
    // The second round greys the slider by really disabling it, not just by its looks; the shading
    // must be restored on that path too.
    slider->SetEnabled(false);
    Draw();
    EXPECT_EQ(DarkenColor.GetAlpha(), 128u);
}
