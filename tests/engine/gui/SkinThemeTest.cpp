// Skin themes: the default theme, the theme list, the classic and alpha skins, the borders, the
// segmented border and the tiling blit.
#include "FatalCatcher.h"
#include "FrameTestSupport.h"
#include "GuiTestSupport.h"
#include "RecordingFrame.h"
#include "blit/BlitTrans.h"
#include "gui/AlphaTheme.h"
#include "gui/ClassicTheme.h"
#include "gui/JFrameWindow.h"
#include "gui/JWindowControls.h"
#include "gui/SegmentedImageSkinBorder.h"
#include "image/OffsetClippedProxyFrame.h"
#include "runtime/Message.h"

using CSkinThemeTest = CGuiTest;

namespace {

// Draws a button's skin into a recording target and answers the calls.
std::vector<CDrawCall> SkinCalls(CJButton* button)
{
    // The clip covers the whole target, so no call is lost to clipping. Only the skin is drawn,
    // not the children, and the proxy gets no window offset.
    CRecordingFrame target(200, 200, 32);
    target.m_Clip = CRect(0, 0, 200, 200);
    COffsetClippedProxyFrame proxy(&target);
    button->GetSkin()->Draw(&proxy);
    return target.m_Calls;
}

std::vector<CDrawCall> Only(const std::vector<CDrawCall>& calls, const char* what)
{
    // The kept calls stay in drawing order, so front() on the result is the first call of that
    // kind.
    std::vector<CDrawCall> kept;
    for (const CDrawCall& c : calls)
        if (c.m_What == what)
            kept.push_back(c);
    return kept;
}

// An alpha theme with its defaults and plain borders told apart by their fill colours.
std::unique_ptr<CJWindowAlphaTheme> MakeAlphaTheme()
{
    auto theme = std::make_unique<CJWindowAlphaTheme>();
    theme->ResetToDefault();
    CAlphaSkinData* data = theme->GetSkinData();
    // The fill's red value serves as the border's name: 10 is normal, 20 pressed and 30 hovered.
    // FillRed reads it back from the recorded calls.
    auto border = [](unsigned int r) {
        CClassicSkinBorder* b = new CClassicSkinBorder;
        b->ResetToDefault();
        b->m_BackgroundColor = CColor(r, 0, 0, 255);
        return b;
    };
    delete data->m_pButtonBorder;
    data->m_pButtonBorder = border(10);
    data->m_pPressedButtonBorder = border(20);
    data->m_pHoverButtonBorder = border(30);
    // Three different values, so that a margin and a spacing mixed up by a window would show.
    data->m_Margin = 5;
    data->m_HorizontalSpaceBetweenControls = 6;
    data->m_VerticalSpaceBetweenControls = 7;
    return theme;
}

unsigned int FillRed(const std::vector<CDrawCall>& calls)
{
    const std::vector<CDrawCall> fills = Only(calls, "FillBox");
    // 0 stands for no fill at all. None of the test borders uses it as its red value.
    return fills.empty() ? 0u : fills.front().m_Color.GetRed();
}

}  // namespace

TEST_F(CSkinThemeTest, AWindowMadeBeforeAnyDefaultThemeIsClassicAndLaterOnesFollowTheDefault)
{
    // The default theme is a static shared by all windows, so this test has a meaning only if
    // nothing has set it before.
    ASSERT_EQ(CJWindow::s_DefaultSkinTheme, nullptr);
    // Constructing a window while no default exists also sets the default to the classic theme,
    // not just the window's own theme.
    CJWindow first(nullptr);
    EXPECT_EQ(first.GetSkinTheme(), &CJWindowClassicTheme::Instance());
    EXPECT_EQ(CJWindow::s_DefaultSkinTheme, &CJWindowClassicTheme::Instance());

    auto alpha = MakeAlphaTheme();
    CJWindow::s_DefaultSkinTheme = alpha.get();
    CJWindow second(nullptr);
    EXPECT_EQ(second.GetSkinTheme(), alpha.get());
    EXPECT_EQ(second.GetEdgeMargin(), 5) << "margin and spacing from the skin data";
    EXPECT_EQ(second.GetSpacingX(), 6);
    EXPECT_EQ(second.GetSpacingY(), 7);
    EXPECT_EQ(second.GetHighlightColor(), CColor(63, 154, 255, 255));
    // first was made under the classic theme and keeps it, although the default is now the alpha
    // theme. A child made now must follow its parent and not the default.
    CJWindow child(&first);
    EXPECT_EQ(child.GetSkinTheme(), first.GetSkinTheme()) << "the parent's theme wins";
    // alpha is deleted at the end of this test, and the static would otherwise keep pointing to
    // it.
    CJWindow::s_DefaultSkinTheme = nullptr;
}

TEST_F(CSkinThemeTest, APressedClassicButtonShiftsOnePixelAndSinks)
{
    CJWindow page(nullptr);
    CJButton* button = new CJButton(&page, "Go", nullptr);
    page.AddChild(button, eWinPosKeep, nullptr, 0, 0, 0);
    const std::vector<CDrawCall> up = SkinCalls(button);
    button->SetValue(1u);  // drawn pressed
    const std::vector<CDrawCall> down = SkinCalls(button);
    const std::vector<CDrawCall> upGlyphs = Only(up, "Blit");
    const std::vector<CDrawCall> downGlyphs = Only(down, "Blit");
    // Each of the two letters of the title is one Blit, so comparing the first glyphs shows how
    // far the whole title has moved.
    ASSERT_EQ(upGlyphs.size(), 2u);
    ASSERT_EQ(downGlyphs.size(), 2u);
    EXPECT_EQ(downGlyphs[0].m_Rect.left, upGlyphs[0].m_Rect.left + 1);
    EXPECT_EQ(downGlyphs[0].m_Rect.top, upGlyphs[0].m_Rect.top + 1);
    // The first fill is the top edge: a light one of alpha 24 when raised, a dark one of alpha 128
    // when pressed.
    EXPECT_EQ(Only(up, "FillBox").front().m_Color.GetAlpha(), 24u) << "raised: bright top";
    EXPECT_EQ(Only(down, "FillBox").front().m_Color.GetAlpha(), 128u) << "sunken: dark top";
    // Two glyphs of 6 pixels make 12, so the button is 12 + 8 + 2 = 22 wide and 10 + 8 + 2 = 20
    // high.
    EXPECT_EQ(button->GetWidth(), 12 + 2 * 4 + 2);
    EXPECT_EQ(button->GetHeight(), 10 + 2 * 4 + 2);
}

TEST_F(CSkinThemeTest, AClassicButtonWithAPressedImageHasNoBorderAndDrawsTheImageOnlyPressed)
{
    CJWindow page(nullptr);
    CJButton* button = new CJButton(&page, "", nullptr);
    page.AddChild(button, eWinPosKeep, nullptr, 0, 0, 0);
    // Measured as three glyphs, the title is 18 pixels wide, which gives 28 in all. A button with
    // an empty title thus does not collapse.
    EXPECT_EQ(button->GetWidth(), 18 + 2 * 4 + 2) << "an empty title measures as XXX";
    CFrame pressed;
    pressed.Initialize(8, 8, 32);
    // The second argument makes this the image of the pressed state. The button then gives up its
    // border, and while it is up it draws nothing at all.
    button->SetImage(&pressed, true, false);
    EXPECT_TRUE(Only(SkinCalls(button), "FillBox").empty());
    EXPECT_TRUE(Only(SkinCalls(button), "Blit").empty());
    button->SetValue(1u);
    EXPECT_EQ(Only(SkinCalls(button), "Blit").size(), 1u);

    CJButton* disabled = new CJButton(&page, "Img", nullptr);
    page.AddChild(disabled, eWinPosKeep, nullptr, 0, 0, 0);
    disabled->SetImage(&pressed, false, false);
    disabled->SetEnabled(false);
    // BlitTrans is shared by other drawing code, so an opacity that the disabled image is drawn
    // with must not be left behind in it. Starting from 1 makes such a leftover visible.
    BlitTrans.SetOpacity(1.0f);
    SkinCalls(disabled);
    EXPECT_FLOAT_EQ(BlitTrans.GetOpacity(), 1.0f);
}

TEST_F(CSkinThemeTest, AlphaButtonsChooseTheirBorderByState)
{
    // Declared before the windows, so it is destroyed after them; they refer to the theme and do
    // not own it.
    auto theme = MakeAlphaTheme();
    CJWindow holder(nullptr);
    // The theme is set on the holder before the page and the button are made, because a new window
    // takes over its parent's theme.
    holder.SetSkinTheme(theme.get());
    CJWindow page(&holder);
    CJButton* button = new CJButton(&page, "Go", nullptr);
    page.AddChild(button, eWinPosKeep, nullptr, 0, 0, 0);
    EXPECT_FALSE(button->IsFramed());
    EXPECT_EQ(FillRed(SkinCalls(button)), 10u) << "normal";
    button->SetValue(1u);
    EXPECT_EQ(FillRed(SkinCalls(button)), 20u) << "pressed";
    // The pressed state is taken back first, so that it cannot hide the hover border in the next
    // check.
    button->SetValue(0u);
    CRect area(0, 0, 100, 100);
    // The page needs an area around the button, or the mouse position (2, 2) would not count as
    // inside.
    page.SetPos(&area);
    CPoint inside(2, 2);
    CPoint delta(0, 0);
    button->MouseMoved(&inside, &delta, nullptr);
    ASSERT_TRUE(button->GetMouseInControl());
    EXPECT_EQ(FillRed(SkinCalls(button)), 30u) << "hovered";
    // The mouse is still inside, so this shows that the disabled state outranks hovering and
    // brings back the normal border.
    button->SetEnabled(false);
    EXPECT_EQ(FillRed(SkinCalls(button)), 10u) << "hovered but disabled";

    // The message is built from the name that belongs to the theme's message ID. Handling it
    // changes this one button's skin, not the theme's data.
    CMessage remove(CMessage::GetMessageTypeName(CJWindowAlphaTheme::GetRemoveButtonBorderMessageID()));
    EXPECT_TRUE(button->HandleSkinMessage(&remove));
    EXPECT_TRUE(Only(SkinCalls(button), "FillBox").empty()) << "no border, no background";
    EXPECT_TRUE(button->GetTransparentBackgroundFlag());
}

TEST_F(CSkinThemeTest, TheAlphaFrameWindowStartsItsClientAreaWhereTheDataSays)
{
    auto theme = MakeAlphaTheme();
    CJWindow holder(nullptr);
    holder.SetSkinTheme(theme.get());
    CJFrameWindow titled(&holder, CJString("Options"));
    // With the value ResetToDefault leaves in the data, the offset is computed: 10 + 8 + 2 = 20.
    EXPECT_EQ(titled.GetOrigonTop(), 10 + 8 + 2) << "computed from the cap height";
    // An explicit 0 is a real offset and not a request to compute one. The window made earlier
    // answers with it at once, so the data is read at each call.
    theme->GetSkinData()->m_WindowContentsOffsetWhenTitlePresent = 0;
    EXPECT_EQ(titled.GetOrigonTop(), 0);
    CJFrameWindow untitled(&holder);
    theme->GetSkinData()->m_WindowContentsOffsetWhenTitlePresent = 30;
    // The offset applies to windows with a title, so even 30 leaves an untitled one at 0.
    EXPECT_EQ(untitled.GetOrigonTop(), 0);
}

TEST_F(CSkinThemeTest, RepeatingBlitCutsTheLastTileAndNeverScales)
{
    CFrame source;
    source.Initialize(10, 10, 32);
    CRecordingFrame target(100, 100, 32);
    target.m_Clip = CRect(0, 0, 100, 100);
    const CRect from(0, 0, 10, 10);
    // The destination is 25 wide and 10 high, so one row of tiles 10 wide leaves 5 pixels for the
    // third.
    const CRect to(5, 5, 30, 15);
    RepeatingBlit(&target, &source, &from, &to, &BlitTrans);
    ASSERT_EQ(target.m_Calls.size(), 3u);
    const int widths[3] = {10, 10, 5};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(target.m_Calls[size_t(i)].m_Rect.GetWidth(), widths[i]);
        // The source is as wide as the destination in each call: the last tile is cut to 5
        // columns, not squeezed from 10.
        EXPECT_EQ(target.m_Calls[size_t(i)].m_SourceRect.GetWidth(), widths[i]);
    }
    target.m_Calls.clear();
    // A tile of width 0 would never advance across the destination, so an empty source has to end
    // the call before any tiling.
    const CRect empty(0, 0, 0, 10);
    RepeatingBlit(&target, &source, &empty, &to, &BlitTrans);
    EXPECT_TRUE(target.m_Calls.empty());
}

// A source rectangle that leaves the image is cut to it, and the destination by as much at the
// same sides; the tiles keep their places.
TEST_F(CSkinThemeTest, RepeatingBlitDrawsOnlyWhatTheImageHolds)
{
    CFrame source;
    source.Initialize(10, 10, 32);
    CRecordingFrame target(100, 100, 32);
    target.m_Clip = CRect(0, 0, 100, 100);
    const CRect taller(0, -6, 10, 16);  // 6 rows above the image, 6 below
    // 22 rows high, like the source rectangle. Cutting 6 rows at both ends moves the top from 5 to
    // 11 and the bottom from 27 to 21.
    const CRect to(5, 5, 30, 27);
    RepeatingBlit(&target, &source, &taller, &to, &BlitTrans);
    ASSERT_EQ(target.m_Calls.size(), 3u);
    for (const CDrawCall& call : target.m_Calls) {
        EXPECT_EQ(call.m_SourceRect.top, 0);
        EXPECT_EQ(call.m_SourceRect.bottom, 10);
        EXPECT_EQ(call.m_Rect.top, 11);
        EXPECT_EQ(call.m_Rect.bottom, 21);
    }
    // The third tile starts at 5 + 2 * 10, as it would without the cut.
    EXPECT_EQ(target.m_Calls[2].m_Rect.left, 25);
    target.m_Calls.clear();
    // Right edges are exclusive, so a rectangle starting at column 10 of an image 10 wide holds
    // none of its pixels.
    const CRect beside(10, 0, 20, 10);
    RepeatingBlit(&target, &source, &beside, &to, &BlitTrans);
    EXPECT_TRUE(target.m_Calls.empty());
}

TEST_F(CSkinThemeTest, TheAlphaCornerShapesAScratchCopyAndLeavesItsFrameAlone)
{
    CFrame corner;
    corner.Initialize(4, 4, 32);
    // From here on the frame's own x runs from -4 to -1, which is why the loop below starts at -4.
    corner.SetUpperLeftOffset(-4, 0);  // a top-right corner: its hot spot on its right edge
    // Counted from 0, column x + 4 is opaque where it is greater than the row: an upper right
    // triangle. The top right pixel is inside it and the bottom left one outside.
    for (int y = 0; y < 4; ++y)
        for (int x = -4; x < 0; ++x)
            corner.PSet(x, y, CColor(9, 9, 9, x + 4 > y ? 255u : 0u));
    CFrame texture;
    texture.Initialize(2, 2, 32);
    texture.Fill(CColor(0, 200, 0, 255));
    // 4 by 4 pixels of 4 bytes each: the whole buffer, so that a change to the alpha values would
    // show as well as one to the colours.
    const std::vector<uint8_t> before(corner.GetBuffer(), corner.GetBuffer() + 4 * 4 * 4);

    CFrame target;
    target.Initialize(20, 20, 32);
    target.Fill(CColor(0, 0, 0, 255));
    COffsetClippedProxyFrame proxy(&target);
    // With its hot spot at (10, 5) the corner covers columns 6 to 9 and rows 5 to 8.
    CJWindowAlphaTheme::DrawAnAlphaFrameWithTextureBackground(nullptr, &proxy, 10, 5, &corner, &texture);
    EXPECT_EQ(std::vector<uint8_t>(corner.GetBuffer(), corner.GetBuffer() + 4 * 4 * 4), before);
    // The pixel (9, 5) is the corner's (-1, 0), where 3 > 0 holds, so the texture's green of 200
    // (0xC8) arrives. The mask drops the target's alpha.
    EXPECT_EQ(target.PPoint(9, 5) & 0xFFFFFF, 0x00C800u) << "inside the shape: the texture";
    // This is the corner's (-4, 3), where 0 > 3 fails, so the black of the target stays.
    EXPECT_EQ(target.PPoint(6, 8) & 0xFFFFFF, 0u) << "outside the shape: untouched";
}

// ---- Over the shipped data ----

using CShippedSkinThemeTest = CShippedGuiTest;

TEST_F(CShippedSkinThemeTest, TheListFindsOrbalithAndAMissingNameIsFatal)
{
    CSkinThemeList* list = CSkinThemeList::Instance();
    CSkinTheme* orbalith = list->GetObject("Orbalith");
    ASSERT_NE(orbalith, nullptr);
    EXPECT_TRUE(orbalith->IsA(CJWindowAlphaTheme::SGetClassInfo()));
    // An index past the end falls back to the first theme, while an unknown name ends the program.
    // Callers that look up by name therefore need no null check.
    EXPECT_EQ(list->GetObject(list->GetNumItems() + 5), list->GetObject(0u)) << "past the end: the first theme";
    const FatalResult r = CatchFatal([list] { list->GetObject("No Such Theme"); });
    EXPECT_TRUE(r.exited);
    // The message must contain the missing name, since it is what tells a user which theme to look
    // for.
    EXPECT_NE(r.output.find("No Such Theme"), std::string::npos);
}

TEST_F(CShippedSkinThemeTest, ABorderThatOverhangsItsButtonIsCutAtTheParent)
{
    CSegmentedImageSkinBorder border;
    border.ResetToDefault();
    border.m_BackgroundImage = DefaultFrameList.Find("Skins/Orbalith/Button");
    border.m_LeftBorderWidth = border.m_RightBorderWidth = 12;
    border.m_TopBorderHeight = border.m_BottomBorderHeight = 12;
    border.m_LeftOverhang = border.m_RightOverhang = 6;
    // The last four numbers are left, top, right and bottom, so the parent is 60 wide. The button
    // covers columns 130 to 160 and rows 110 to 130 of the screen.
    CProbeWindow* parent = Add(Screen(), 100, 100, 160, 140);
    CProbeWindow* button = Add(parent, 30, 10, 60, 30);  // its right edge on the parent's
    // The target is cleared to 0, so any colour found later was drawn by the border.
    m_Target.Fill(CColor(0, 0, 0, 0));
    COffsetClippedProxyFrame* proxy = Screen()->GetDrawProxy();
    // Sets the proxy to the button's place and clip. The drawing below can then use the button's
    // own coordinates, with (0, 0) at its top left corner.
    button->SetupOffsetAndClipForDrawingThisWindow(proxy);
    const CRect rect(0, 0, 30, 20);
    border.DrawAnAlphaBackground(button, proxy, &rect, nullptr);
    // The overhang of 6 reaches from column 124 to 130 on the left and from 160 to 166 on the
    // right. Columns 128 and 162 lie within these strips, and the parent ends at 160.
    EXPECT_NE(m_Target.PPoint(128, 120) & 0xFFFFFF, 0u) << "the left overhang is drawn, inside the parent";
    EXPECT_EQ(m_Target.PPoint(162, 120) & 0xFFFFFF, 0u) << "the right overhang is cut at the parent's edge";
}

namespace {

// The pixels of every frame the list has loaded, by index.
std::vector<std::vector<uint8_t>> LoadedFramePixels()
{
    // An entry stays empty for a frame that is not loaded or has no buffer. The comparison skips
    // entries that were empty at first.
    std::vector<std::vector<uint8_t>> pixels(DefaultFrameList.GetNumItems());
    for (unsigned int i = 0; i < pixels.size(); ++i) {
        if (!DefaultFrameList.ObjectIsLoaded(i))
            continue;
        const CFrame* f = DefaultFrameList.GetObject(i);
        if (f && f->GetBuffer()) {
            // The scan width is used instead of the width, so that any padding at the end of the
            // rows is compared too.
            const size_t bytes = size_t(f->GetScanWidth()) * f->GetHeight() * f->GetBytesPerPixel();
            pixels[i].assign(f->GetBuffer(), f->GetBuffer() + bytes);
        }
    }
    return pixels;
}

}  // namespace

TEST_F(CShippedSkinThemeTest, DrawingInTheAlphaThemeNeverChangesAFrameOfTheList)
{
    // An alpha theme whose window and button borders cut a texture by alpha corners taken
    // from the frame list (the shipped frames have translucent rounded edges), with
    // highlight pieces from the same list.
    const unsigned int button = DefaultFrameList.Find("Skins/Orbalith/Button");
    const unsigned int hover = DefaultFrameList.Find("Skins/Orbalith/Button Hover");
    const unsigned int pressed = DefaultFrameList.Find("Skins/Orbalith/Button Pressed");
    const unsigned int panel = DefaultFrameList.Find("Skins/Orbalith/Panel");
    // Find answers with an index, and 0 is taken as not found. Without this check a renamed file
    // would let the test run on the wrong frame.
    for (unsigned int index : {button, hover, pressed, panel})
        ASSERT_NE(index, 0u);
    // The same list frames serve as texture, alpha corner and highlight, so shaping a corner in
    // place would change a frame that other pieces also draw from.
    auto border = [&](unsigned int texture) {
        CAlphaSkinBorder* b = new CAlphaSkinBorder;
        b->ResetToDefault();
        b->m_BackgroundTexture = texture;
        b->m_TopLeftAlpha = button;
        b->m_TopRightAlpha = hover;
        b->m_BottomLeftAlpha = pressed;
        b->m_BottomRightAlpha = button;
        b->m_TopCenterHighlight = b->m_CenterLeftHighlight = hover;
        return b;
    };
    std::unique_ptr<CJWindowAlphaTheme> theme = MakeAlphaTheme();
    CAlphaSkinData* data = theme->GetSkinData();
    delete data->m_pWindowBorder;
    data->m_pWindowBorder = border(panel);
    delete data->m_pButtonBorder;
    data->m_pButtonBorder = border(panel);
    delete data->m_pPressedButtonBorder;
    // The pressed border gets a different texture from the normal one, so the held button cuts its
    // corners from another frame.
    data->m_pPressedButtonBorder = border(button);

    // Set before the frame window and its buttons are made, so that they take over the alpha theme
    // from their parents.
    Screen()->SetSkinTheme(theme.get());
    CJFrameWindow* frame = new CJFrameWindow(Screen(), CJString("Tools"));
    Screen()->AddChild(frame, eWinPosKeep, nullptr, 0, 0, 0);
    CJButton* down = new CJButton(frame, "Pressed", nullptr);
    frame->AddChild(down, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    CJButton* up = new CJButton(frame, "Up", nullptr);
    frame->AddChild(up, eWinPosRightOfPrevious, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    frame->SetXYPos(20, 20);
    // The lookups make sure the four frames are loaded before the first snapshot, since a frame
    // loaded later would not be compared.
    for (unsigned int index : {button, hover, pressed, panel})
        ASSERT_NE(DefaultFrameList.GetObject(index), nullptr);
    const std::vector<std::vector<uint8_t>> before = LoadedFramePixels();

    // Up and pressed, then at another place: the texture under a corner depends on where the
    // corner lies.
    Draw();
    const CRect& at = down->GetScreenRect();
    MoveMouse(at.left + 3, at.top + 3);
    // The button stays held through both of the following draws, so the pressed border is drawn at
    // the old place and at the new one.
    HoldButtons(1);
    Step();
    Draw();
    frame->SetXYPos(33, 47);
    Draw();
    const std::vector<std::vector<uint8_t>> after = LoadedFramePixels();
    // Frames loaded during the drawing have no earlier pixels to compare with and are passed over.
    for (unsigned int i = 0; i < before.size(); ++i)
        if (!before[i].empty()) {
            EXPECT_EQ(after[i], before[i]) << DefaultFrameList.GetString(i);
        }
    HoldButtons(0);
    Step();
    // The windows refer to the theme, so they are deleted while it still exists. The screen
    // outlives this test and goes back to the classic theme, which is a lasting instance.
    delete frame;
    Screen()->SetSkinTheme(&CJWindowClassicTheme::Instance());
}

TEST_F(CShippedSkinThemeTest, ASegmentedBorderSmallerThanItsSidesDrawsOnlyItsCorners)
{
    CSegmentedImageSkinBorder border;
    border.ResetToDefault();
    border.m_BackgroundImage = DefaultFrameList.Find("Skins/Orbalith/Button");
    const CFrame* image = DefaultFrameList.GetObject(border.m_BackgroundImage);
    ASSERT_NE(image, nullptr);
    border.m_LeftBorderWidth = border.m_RightBorderWidth = 12;
    border.m_TopBorderHeight = border.m_BottomBorderHeight = 12;
    CRecordingFrame target(100, 100, 32);
    target.m_Clip = CRect(0, 0, 100, 100);
    COffsetClippedProxyFrame proxy(&target);
    // The sides need 12 + 12 = 24 pixels but there are only 20. Nothing is left for edges or
    // centre, and the four corners overlap by 4 pixels.
    const CRect small(0, 0, 20, 20);
    border.DrawSegmentedImage(border.m_BackgroundImage, nullptr, &proxy, &small, nullptr);
    EXPECT_EQ(target.m_Calls.size(), 4u);
    target.m_Calls.clear();
    // Borders of 0 leave the centre as the only piece. Across 60 pixels, the image 48 wide fits
    // once and then gives a cut tile of 12.
    border.m_LeftBorderWidth = border.m_RightBorderWidth = 0;
    border.m_TopBorderHeight = border.m_BottomBorderHeight = 0;
    const CRect large(0, 0, 60, 30);
    border.DrawSegmentedImage(border.m_BackgroundImage, nullptr, &proxy, &large, nullptr);
    EXPECT_EQ(target.m_Calls.size(), 2u) << "the 48 x 32 image tiled twice over the centre only";
    // With no borders and no centre there is nothing left to draw, and no empty call may be issued
    // either.
    border.m_DrawCenter = false;
    target.m_Calls.clear();
    border.DrawSegmentedImage(border.m_BackgroundImage, nullptr, &proxy, &large, nullptr);
    EXPECT_TRUE(target.m_Calls.empty());

    // The same by pixels: what the border draws against the image's pieces blitted by hand, in
    // the border's order (the corners of the small one overlap).
    struct CPiece {
        CRect m_From;
        CPoint m_At;
    };
    auto pixels = [](const CFrame& frame) {
        std::vector<uint32_t> all;
        for (unsigned int y = 0; y < 100; ++y)
            for (unsigned int x = 0; x < 100; ++x)
                all.push_back(RawAt(frame, x, y));
        return all;
    };
    auto blank = [] {
        auto frame = std::make_unique<CFrame>();
        frame->Initialize(100, 100, 32);
        // A background that is not plain zero, so that pieces drawn in black would still differ
        // from it.
        frame->Fill(CColor(0, 0, 64, 255));
        return frame;
    };
    // Sets the shared border object again on each call, so the comparisons do not depend on what
    // the checks above left in it.
    auto drawn = [&](int sides, bool centre, const CRect& rect) {
        border.m_LeftBorderWidth = border.m_RightBorderWidth = sides;
        border.m_TopBorderHeight = border.m_BottomBorderHeight = sides;
        border.m_DrawCenter = centre;
        auto frame = blank();
        COffsetClippedProxyFrame onFrame(frame.get());
        border.DrawSegmentedImage(border.m_BackgroundImage, nullptr, &onFrame, &rect, nullptr);
        return pixels(*frame);
    };
    auto byHand = [&](const std::vector<CPiece>& pieces) {
        auto frame = blank();
        for (const CPiece& piece : pieces) {
            CRect from = piece.m_From;
            // The destination takes its size from the source piece, so a piece drawn by hand is
            // never scaled.
            CRect to(piece.m_At.x, piece.m_At.y, piece.m_At.x + from.GetWidth(), piece.m_At.y + from.GetHeight());
            frame->Blit(image, &from, &to, &BlitTrans);
        }
        return pixels(*frame);
    };
    const int iw = image->GetWidth();
    const int ih = image->GetHeight();
    const std::vector<uint32_t> nothing = byHand({});
    // The right and lower corners start at 20 - 12 = 8. They overlap the earlier ones, so the
    // order of this list decides which pixels end up on top.
    const std::vector<uint32_t> corners = byHand({{CRect(0, 0, 12, 12), CPoint(0, 0)},
                                                  {CRect(iw - 12, 0, iw, 12), CPoint(8, 0)},
                                                  {CRect(0, ih - 12, 12, ih), CPoint(0, 8)},
                                                  {CRect(iw - 12, ih - 12, iw, ih), CPoint(8, 8)}});
    // If the corners left no trace on the background, the comparison after this would pass without
    // proving anything.
    ASSERT_NE(corners, nothing);
    EXPECT_EQ(drawn(12, true, small), corners);
    // The pieces below are written for a width of 48: one full tile, then 60 - 48 = 12 columns.
    // Both use 30 of the image's 32 rows.
    ASSERT_EQ(iw, 48);
    EXPECT_EQ(drawn(0, true, large),
              byHand({{CRect(0, 0, 48, 30), CPoint(0, 0)}, {CRect(0, 0, 12, 30), CPoint(48, 0)}}));
    EXPECT_EQ(drawn(0, false, large), nothing);
}

// The shipped panel image is 64 pixels high: top and bottom borders of 86 and 70 pixels (or of
// 5000) ask for rows it does not have. Every piece, tiled ones included, draws only the image's
// rows, and the drawing reads nothing beyond the image (the sanitised build checks that).
TEST_F(CShippedSkinThemeTest, ABorderTallerThanItsImageDrawsWhatTheImageHolds)
{
    CSegmentedImageSkinBorder border;
    border.ResetToDefault();
    border.m_BackgroundImage = DefaultFrameList.Find("Skins/Orbalith/Panel");
    const CFrame* panel = DefaultFrameList.GetObject(border.m_BackgroundImage);
    ASSERT_NE(panel, nullptr);
    CRect image;
    panel->GetClippingRect(&image);
    ASSERT_EQ(image.GetHeight(), 64);
    // Both heights exceed the 64 rows of the image. 86 and 70 still fit the 200 rows of the
    // rectangle and leave 44 for the middle, while 5000 leaves nothing.
    for (const int height : {86, 5000}) {
        border.m_TopBorderHeight = height;
        border.m_BottomBorderHeight = height == 86 ? 70 : height;
        CRecordingFrame recorded(400, 300, 32);
        recorded.m_Clip = CRect(0, 0, 400, 300);
        COffsetClippedProxyFrame recordingProxy(&recorded);
        const CRect rect(0, 0, 300, 200);
        border.DrawSegmentedImage(border.m_BackgroundImage, nullptr, &recordingProxy, &rect, nullptr);
        // The loop below proves nothing if no call was recorded, so a border that gives up drawing
        // must fail here.
        EXPECT_FALSE(recorded.m_Calls.empty()) << height;
        for (const CDrawCall& call : recorded.m_Calls) {
            EXPECT_GE(call.m_SourceRect.top, image.top) << height;
            EXPECT_LE(call.m_SourceRect.bottom, image.bottom) << height;
            EXPECT_GE(call.m_SourceRect.left, image.left) << height;
            EXPECT_LE(call.m_SourceRect.right, image.right) << height;
        }
        // The recording frame notes the calls, whereas this real target makes the blits read the
        // image's pixels. It needs no check of its own: a read out of bounds shows up in the
        // sanitised build.
        CFrame target;
        target.Initialize(400, 300, 32);
        COffsetClippedProxyFrame proxy(&target);
        border.DrawSegmentedImage(border.m_BackgroundImage, nullptr, &proxy, &rect, nullptr);
    }
}

namespace {

// Runs on the shipped data with one texture held back, so the loading code meets a file that does
// not exist.
class CMissingInactiveTextureTest : public CShippedGuiTest {
protected:
    bool SkipFile(const std::string& path) const override
    {
        // Matches a part of the path, so the folder and the file extension do not matter.
        return path.find("Inactive Window Texture") != std::string::npos;
    }
};

}  // namespace

TEST_F(CMissingInactiveTextureTest, TheInactiveBackgroundFallsBackToTheWindowTexture)
{
    // Making the first window is what loads the background textures, so the three globals are read
    // after it.
    CJWindow first(nullptr);
    ASSERT_NE(g_pBackgroundTextureFrame, nullptr);
    // Both globals then point to the same frame, so code that releases them must not free it
    // twice.
    EXPECT_EQ(g_pInactiveBackgroundTextureFrame, g_pBackgroundTextureFrame);
    EXPECT_NE(g_pInactiveTitleBackgroundTextureFrame, nullptr);
}
