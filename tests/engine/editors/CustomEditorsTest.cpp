// The colour picker on its own and opened from a colour row, the image preview a class adds
// beside its rows, and the information row, driven through their controls.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "CustomEditorTestClasses.h"
#include "EditorTestSupport.h"
#include "ObjectBytes.h"
#include "editors/ColorPickerWindow.h"
#include "editors/FrameEditor.h"
#include "editors/StaticTextPropertyEditor.h"
#include "editors/ValuePropertyEditors.h"
#include "gui/JEdit.h"
#include "gui/JSlider.h"
#include "gui/JSpin.h"
#include "gui/WindowedBrowsableImage.h"
#include "image/Frame.h"
#include "image/FrameList.h"
#include "object/EditorInfoProperty.h"
#include "text/Font.h"

namespace {

// The three value texts before the first change ("??" each; escaped, as "??/" spells a trigraph).
constexpr const char* kUnchanged = "?\?/?\?/?\?";

std::string Title(CJWindow* window) { return window ? window->GetTitleASCII() : "<none>"; }

std::string Channels(const CColor& colour)
{
    return std::to_string(colour.GetRed()) + "," + std::to_string(colour.GetGreen()) + "," +
           std::to_string(colour.GetBlue()) + "," + std::to_string(colour.GetAlpha());
}

std::string FieldPixel(const CHueGradientControl* gradient, int x, int y)
{
    CColor colour;
    if (!gradient->GetField()->PPoint(x, y, &colour))
        return "<outside>";
    return Channels(colour);
}

// The picker's three value texts, "hue/saturation/lightness".
std::string Texts(const CColorPickerWindow* picker)
{
    return Title(picker->GetHueText()) + "/" + Title(picker->GetSaturationText()) + "/" +
           Title(picker->GetLightnessText());
}

// A drag step over the gradient at a point given from its top left, as the dispatch reports it.
bool DragOnGradient(CHueGradientControl* gradient, int x, int y, unsigned int buttons = 1)
{
    CPoint point(gradient->GetScreenRect().left + x, gradient->GetScreenRect().top + y);
    CPoint delta(1, 0);
    CSequence* cursor = nullptr;
    return gradient->MouseDragged(&point, &delta, buttons, &cursor);
}

// How many colour pickers are open on the window's level.
int OpenPickers(CJWindow* root)
{
    int count = 0;
    for (CJWindow* child = root->GetFirstChild(); child; child = child->GetNext())
        if (dynamic_cast<CColorPickerWindow*>(child) && !child->IsMarkedForClose())
            ++count;
    return count;
}

}  // namespace

// ---- The picker on its own ----

class CColorPickerTest : public CGuiTest {
protected:
    CColorPickerWindow* OpenPicker()
    {
        auto* picker = new CColorPickerWindow(Screen());
        picker->SetValueChangedCommand(new CCountingCommand(&m_Changes));
        Screen()->OpenWindow(picker, eWinPosCentred);
        Step();
        return picker;
    }
    void MoveSlider(CColorPickerWindow* picker, unsigned int position)
    {
        picker->GetLightnessSlider()->SetValue(position, eNotifyParent);
    }

    int m_Changes = 0;
};

TEST_F(CColorPickerTest, OpensGreyWithUnknownValuesAtTheTopRightOfTheGameScreen)
{
    {
        CColorPickerWindow unopened(Screen());
        EXPECT_EQ(unopened.GetPos().left, 640 - unopened.GetWidth());
        EXPECT_EQ(unopened.GetPos().top, 0);
    }
    CColorPickerWindow* picker = OpenPicker();
    EXPECT_EQ(Title(picker), "Color");
    EXPECT_NE(picker->GetCloseButton(), nullptr);
    EXPECT_EQ(Texts(picker), kUnchanged);
    EXPECT_EQ(picker->GetHueText()->GetJustification(), unsigned(eJustifyLeft));
    EXPECT_EQ(picker->GetLightnessSlider()->GetCount(), 128u);
    EXPECT_EQ(picker->GetLightnessSlider()->GetValue(), 64u);
    EXPECT_FLOAT_EQ(picker->GetGradient()->GetLightness(), 0.5f);
    EXPECT_EQ(Channels(picker->GetSample()->GetColor()), "127,127,127,255");
    EXPECT_EQ(Channels(picker->GetColor()), "127,127,127,255");
    EXPECT_EQ(m_Changes, 0);

    // The field: 256 x 128, grey along the top, full colour along the bottom, hue left to right.
    CHueGradientControl* gradient = picker->GetGradient();
    EXPECT_EQ(gradient->GetWidth(), 256);
    EXPECT_EQ(gradient->GetHeight(), 128);
    EXPECT_EQ(FieldPixel(gradient, 0, 0), "127,127,127,255");
    EXPECT_EQ(FieldPixel(gradient, 200, 0), "127,127,127,255");
    EXPECT_EQ(FieldPixel(gradient, 0, 127), "255,0,0,255");
    EXPECT_EQ(FieldPixel(gradient, 255, 127), "255,0,0,255");
    EXPECT_EQ(FieldPixel(gradient, 85, 127), "0,255,0,255");

    // Laid out as a row of texts over the field and the slider, the sample beside the field.
    EXPECT_EQ(gradient->GetPos().left, picker->GetHueText()->GetPos().left);
    EXPECT_GT(gradient->GetPos().top, picker->GetHueText()->GetPos().bottom - 1);
    EXPECT_EQ(picker->GetLightnessSlider()->GetWidth(), gradient->GetWidth());
    EXPECT_GT(picker->GetLightnessSlider()->GetPos().top, gradient->GetPos().bottom - 1);
    EXPECT_EQ(picker->GetSample()->GetPos().top, gradient->GetPos().top);
    EXPECT_GT(picker->GetSample()->GetPos().left, gradient->GetPos().right - 1);
    EXPECT_NE(FindByTitle(picker, "Drag "), nullptr);
}

TEST_F(CColorPickerTest, TheSliderSetsTheLightnessFromItsFirstNotificationOn)
{
    CColorPickerWindow* picker = OpenPicker();
    CHueGradientControl* gradient = picker->GetGradient();

    // The slider starts at 64 (64 / 127, a little over a half) while the field was drawn at a
    // half: its first notification renders the field again even without a move.
    picker->ParentNotify(picker->GetLightnessSlider(), eNotifyValueChanged);
    EXPECT_NEAR(gradient->GetLightness(), 64.0f / 127.0f, 1e-6);
    EXPECT_EQ(FieldPixel(gradient, 0, 0), "128,128,128,255");
    EXPECT_EQ(Title(picker->GetLightnessText()), "128");
    EXPECT_EQ(Title(picker->GetHueText()), "??");
    EXPECT_EQ(Channels(picker->GetSample()->GetColor()), "128,128,128,255");
    EXPECT_EQ(m_Changes, 1);

    struct CCase {
        unsigned int m_Position;
        const char* m_Text;
        const char* m_Colour;  // every pixel of the field
    };
    const CCase cases[] = {{127, "255", "255,255,255,255"}, {0, "0", "0,0,0,255"}};
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Position);
        MoveSlider(picker, c.m_Position);
        EXPECT_EQ(Title(picker->GetLightnessText()), c.m_Text);
        // Every saturation row: a rounding slip in one of them shows as a not quite white line.
        for (int x : {0, 40, 128, 255})
            for (int y = 0; y < gradient->GetHeight(); ++y)
                EXPECT_EQ(FieldPixel(gradient, x, y), c.m_Colour) << x << "," << y;
        picker->SetValue(210.0f, 1.0f);
        EXPECT_EQ(Channels(picker->GetColor()), c.m_Colour);
    }
    EXPECT_EQ(m_Changes, 3);
}

TEST_F(CColorPickerTest, DraggingInsideTheFieldPicksHueAndSaturationAndNowhereElse)
{
    CColorPickerWindow* picker = OpenPicker();
    CHueGradientControl* gradient = picker->GetGradient();

    // Outside, on the right or bottom edge (just past the field), or with another button:
    // nothing is picked.
    struct COutside {
        int m_X;
        int m_Y;
        unsigned int m_Buttons;
    };
    const COutside outside[] = {{256, 10, 1}, {10, 128, 1},  {256, 128, 1}, {-1, 10, 1},
                                {10, -1, 1},  {300, 200, 1}, {100, 50, 2}};
    for (const COutside& o : outside) {
        SCOPED_TRACE(std::to_string(o.m_X) + "," + std::to_string(o.m_Y));
        DragOnGradient(gradient, o.m_X, o.m_Y, o.m_Buttons);
        EXPECT_EQ(Texts(picker), kUnchanged);
        EXPECT_FLOAT_EQ(gradient->GetHue(), 0.0f);
        EXPECT_FLOAT_EQ(gradient->GetSaturation(), 0.0f);
        EXPECT_EQ(Channels(picker->GetSample()->GetColor()), "127,127,127,255");
    }
    EXPECT_EQ(m_Changes, 0);

    struct CInside {
        int m_X;
        int m_Y;
        const char* m_Texts;
        const char* m_Colour;
    };
    const CInside inside[] = {
        {128, 64, "180/127/??", "63,191,191,255"},
        {0, 0, "0/0/??", "127,127,127,255"},
        {255, 127, "358/253/??", "254,0,6,255"},
    };
    for (const CInside& i : inside) {
        SCOPED_TRACE(i.m_Texts);
        EXPECT_TRUE(DragOnGradient(gradient, i.m_X, i.m_Y));
        EXPECT_EQ(Texts(picker), i.m_Texts);
        EXPECT_EQ(Channels(picker->GetColor()), i.m_Colour);
        EXPECT_EQ(Channels(picker->GetSample()->GetColor()), i.m_Colour);
    }
    EXPECT_EQ(m_Changes, 3);

    // Through the screen: a press in the field and a drag across it.
    const CRect& field = gradient->GetScreenRect();
    Drag(CPoint(field.left + 10, field.top + 10), CPoint(field.left + 64, field.top + 32));
    HoldButtons(0);
    Step();
    EXPECT_EQ(Texts(picker), "90/63/??");
    EXPECT_GT(m_Changes, 3);
}

TEST_F(CColorPickerTest, ANewCommandReplacesTheOldAndAPickerWithoutOneStillPicks)
{
    CColorPickerWindow* picker = OpenPicker();
    int second = 0;
    picker->SetValueChangedCommand(new CCountingCommand(&second));
    EXPECT_TRUE(DragOnGradient(picker->GetGradient(), 10, 10));
    EXPECT_EQ(m_Changes, 0);
    EXPECT_EQ(second, 1);
    picker->SetValueChangedCommand(nullptr);
    EXPECT_TRUE(DragOnGradient(picker->GetGradient(), 20, 10));
    EXPECT_EQ(second, 1);
    EXPECT_EQ(Title(picker->GetHueText()), "28");
}

// ---- The picker opened from a colour row ----

class CColorRowPickerTest : public CObjectEditorTest {
protected:
    static void PressSpot(CColorPropertyEditor* row)
    {
        CPoint middle((row->GetSpot()->GetScreenRect().left + row->GetSpot()->GetScreenRect().right) / 2,
                      (row->GetSpot()->GetScreenRect().top + row->GetSpot()->GetScreenRect().bottom) / 2);
        row->GetSpot()->MouseDown(eLeftButton, &middle);
    }
    static void SpinTo(CJSpin* spin, const char* text)
    {
        spin->GetField()->SetTitle(CJString(text));
        spin->ParentNotify(spin->GetField(), eNotifyValueChanged);
    }
    static std::string Spinners(CColorPropertyEditor* row)
    {
        return Title(row->GetSpin(0)) + "," + Title(row->GetSpin(1)) + "," + Title(row->GetSpin(2)) + "," +
               Title(row->GetSpin(3));
    }
};

TEST_F(CColorRowPickerTest, TheSpotOpensOnePickerWhoseChoicesGoToTheRowWithItsAlpha)
{
    Open(&m_All);
    auto* tint = RowAs<CColorPropertyEditor>("Tint");
    ASSERT_NE(tint, nullptr);
    PressSpot(tint);
    auto* picker = dynamic_cast<CColorPickerWindow*>(tint->GetPicker());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->GetParent(), Screen());
    EXPECT_EQ(Texts(picker), kUnchanged);
    PressSpot(tint);
    EXPECT_EQ(tint->GetPicker(), picker);
    EXPECT_EQ(OpenPickers(Screen()), 1);

    // A spinner change stores the colour but leaves the picker where it is.
    SpinTo(tint->GetSpin(0), "200");
    EXPECT_EQ(m_All.m_Tint.GetRed(), 200u);
    EXPECT_EQ(Texts(picker), kUnchanged);
    EXPECT_FLOAT_EQ(picker->GetGradient()->GetHue(), 0.0f);
    EXPECT_FLOAT_EQ(picker->GetGradient()->GetLightness(), 0.5f);
    EXPECT_EQ(Channels(picker->GetSample()->GetColor()), "127,127,127,255");

    // A choice in the picker sets the three colour spinners and keeps the alpha.
    EXPECT_TRUE(DragOnGradient(picker->GetGradient(), 128, 64));
    EXPECT_EQ(Spinners(tint), "63,191,191,40");
    EXPECT_EQ(Channels(m_All.m_Tint), "63,191,191,40");
    picker->GetLightnessSlider()->SetValue(127, eNotifyParent);
    EXPECT_EQ(Spinners(tint), "255,255,255,40");
    EXPECT_EQ(Channels(m_All.m_Tint), "255,255,255,40");

    // A row without alpha stores its colour opaque.
    auto* shade = RowAs<CColorPropertyEditor>("Shade");
    PressSpot(shade);
    auto* shadePicker = dynamic_cast<CColorPickerWindow*>(shade->GetPicker());
    ASSERT_NE(shadePicker, nullptr);
    EXPECT_TRUE(DragOnGradient(shadePicker->GetGradient(), 0, 127));
    EXPECT_EQ(Channels(m_All.m_Shade), "254,0,0,255");
    EXPECT_EQ(Channels(m_All.m_Tint), "255,255,255,40");
}

TEST_F(CColorRowPickerTest, AClosedPickerIsForgottenAndTheSpotOpensANewOne)
{
    Open(&m_All);
    auto* tint = RowAs<CColorPropertyEditor>("Tint");
    PressSpot(tint);
    auto* picker = dynamic_cast<CColorPickerWindow*>(tint->GetPicker());
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(DragOnGradient(picker->GetGradient(), 128, 64));
    picker->Close();
    Step();
    EXPECT_EQ(tint->GetPicker(), nullptr);
    EXPECT_EQ(OpenPickers(Screen()), 0);

    PressSpot(tint);
    auto* again = dynamic_cast<CColorPickerWindow*>(tint->GetPicker());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Texts(again), kUnchanged);
    EXPECT_EQ(OpenPickers(Screen()), 1);

    // The property window going takes its picker along; the picker's choices go nowhere.
    Window()->Close(true);
    Step();
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(OpenPickers(Screen()), 0);
}

// ---- The image preview ----

class CFrameEditorTest : public CObjectEditorTest {};

TEST_F(CFrameEditorTest, AnImageShowsItselfBesidePreviewAtTheTopLeftOfAPageWithoutLabels)
{
    CFrame image;
    image.Initialize(24, 10, 32);
    image.Fill(CColor(200, 10, 10, 255));
    Open(&image);
    ASSERT_EQ(Window()->GetCatagories().GetCount(), 1u);
    EXPECT_STREQ(Window()->GetCatagories()[0]->m_pName, "General");
    CJWindow* page = Page(0);
    CJWindow* label = FindByTitle(page, "Preview:");
    ASSERT_NE(label, nullptr);

    // Where a page's first row label goes, in its natural width.
    CEditorTestPreviewed rows;
    CJStatic measure(page, CJString("Preview:"));
    const int naturalWidth = measure.GetWidth();
    EXPECT_EQ(label->GetWidth(), naturalWidth);
    const CRect place = label->GetPos();
    Open(&rows);
    CObjectEditorCatagory* general = Window()->GetCatagory("General");
    EXPECT_EQ(place.left, general->m_pFirstLabel->GetPos().left);
    EXPECT_EQ(place.top, general->m_pFirstLabel->GetPos().top);
}

TEST_F(CFrameEditorTest, ThePreviewLinesUpUnderThePagesLastLabel)
{
    CEditorTestPreviewed rows;
    Open(&rows);
    CObjectEditorCatagory* general = Window()->GetCatagory("General");
    CJWindow* last = general->m_pLastLabel;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(Title(last), "Size:");
    auto* label = dynamic_cast<CJStatic*>(FindByTitle(general->m_pPane, "Preview:"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetPos().left, last->GetPos().left);
    EXPECT_GT(label->GetPos().top, last->GetPos().bottom - 1);
    EXPECT_EQ(label->GetWidth(), last->GetWidth());
    EXPECT_EQ(label->GetJustification(), unsigned(eJustifyRight));

    // The image window to the right, tops aligned; an object that is no image shows nothing.
    auto* preview = dynamic_cast<CWindowedBrowsableImage*>(label->GetNext());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetPos().top, label->GetPos().top);
    EXPECT_GT(preview->GetPos().left, label->GetPos().right - 1);
    EXPECT_EQ(preview->GetItem(), nullptr);
}

TEST_F(CFrameEditorTest, ThePreviewShowsTheImageItself)
{
    CFrame image;
    image.Initialize(24, 10, 32);
    Open(&image);
    CJWindow* label = FindByTitle(Page(0), "Preview:");
    ASSERT_NE(label, nullptr);
    auto* preview = dynamic_cast<CWindowedBrowsableImage*>(label->GetNext());
    ASSERT_NE(preview, nullptr);
    auto* item = dynamic_cast<CFrameBrowserItem*>(preview->GetItem());
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetFrame(), &image);
    EXPECT_EQ(preview->GetItemBounds().GetWidth(), 24);
    EXPECT_EQ(preview->GetItemBounds().GetHeight(), 10);
}

// ---- The information row ----

class CInfoRowTest : public CObjectEditorTest {};

TEST_F(CInfoRowTest, EachClassShowsItsOwnTextBesideTheLabel)
{
    CEditorTestInfoBase base;
    CEditorTestInfoLess less;
    CEditorTestInfoMore more;
    struct CCase {
        CObject* m_pObject;
        const char* m_Text;
    };
    const CCase cases[] = {{&base, "undefined"}, {&less, "< Is Less Than"}, {&more, "> Is More Than"}};
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_Text);
        Open(c.m_pObject);
        auto* row = RowAs<CStaticTextPropertyEditor>("Operator");
        ASSERT_NE(row, nullptr);
        ASSERT_NE(row->GetText(), nullptr);
        EXPECT_EQ(Title(row->GetText()), c.m_Text);
        EXPECT_EQ(row->GetText()->GetPrev(), row->GetLabel());
        EXPECT_GT(row->GetText()->GetPos().left, row->GetLabel()->GetPos().right - 1);
        const CRect& text = row->GetText()->GetPos();
        const CRect& label = row->GetLabel()->GetPos();
        EXPECT_LE(std::abs((text.top + text.bottom) - (label.top + label.bottom)), 1);
        EXPECT_NE(Row("Value"), nullptr);
    }
}

TEST_F(CInfoRowTest, TheRowHasNoValueToChangeDisableOrCopy)
{
    CEditorTestInfoLess less;
    less.m_Value = 4;
    Open(&less);
    auto* row = RowAs<CStaticTextPropertyEditor>("Operator");
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->ParentNotify(row->GetText(), eNotifyValueChanged));
    EXPECT_FALSE(row->ParentNotify(row->GetText(), eNotifyActivated));
    row->SetEnabled(false);
    EXPECT_TRUE(row->GetText()->IsEnabled());
    row->Refresh();
    EXPECT_EQ(Title(row->GetText()), "< Is Less Than");
    SetClipboardText("before");
    EXPECT_FALSE(row->Copy(false));
    EXPECT_EQ(ClipboardText(), "before");
    EXPECT_FALSE(row->Paste(false));
    EXPECT_EQ(Title(row->GetText()), "< Is Less Than");
    EXPECT_EQ(less.m_Value, 4);
}

TEST_F(CInfoRowTest, TheBinaryFormCarriesNothingOfItAndItNeverTellsObjectsApart)
{
    CEditorTestInfoLess less;
    less.m_Value = -37;
    const std::string bytes = WriteBinaryToMemory(less);
    CEditorTestInfoLess back;
    CObjectStream stream;
    OpenMemoryReader(stream, bytes);
    ASSERT_TRUE(back.ReadBin(&stream));
    EXPECT_EQ(back.m_Value, -37);
    EXPECT_TRUE(back.IsSame(&less));
    back.m_Value = 5;
    EXPECT_FALSE(back.IsSame(&less));

    // Two classes that differ only in the information text write the same value bytes.
    CEditorTestInfoMore more;
    more.m_Value = -37;
    const std::string moreBytes = WriteBinaryToMemory(more);
    EXPECT_EQ(moreBytes.size(), bytes.size());

    const CProperty* info = less.GetClassInfo()->FindProperty("Operator");
    ASSERT_NE(info, nullptr);
    CJString text("not empty");
    info->GetValueAsAscii(AsInstanceData(&less), text);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_FALSE(info->CanBeUsedByDynamicProperties());
    EXPECT_TRUE(info->GetAllowDuplicateOffsets());
    EXPECT_EQ(info->ArrayAlloc(4, __FILE__, __LINE__), nullptr);
    std::unique_ptr<CProperty> copy(info->Clone());
    auto* copied = dynamic_cast<CEditorInfoProperty*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_STREQ(copied->GetInfo().GetCharPtr(), "< Is Less Than");
    EXPECT_STREQ(copied->GetName(), "Operator");
}
