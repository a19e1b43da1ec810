// The text field: typing filters and the length limit, overwrite, selection with Shift, the
// numeric range, undo, the clipboard (pasted text without control codes), clicks in scrolled
// text, multi-line movement, the blinking cursor, the context menu and the zoomed editor.
#include <string>

#include "GuiTestSupport.h"
#include "blit/BlitBlackBias.h"
#include "blit/BlitTrans.h"
#include "gui/JEdit.h"
#include "gui/JMenu.h"
#include "gui/JWindowControls.h"
#include "runtime/Clipboard.h"

namespace {

// m_InsertMode is static and so shared by all fields. The overwrite test leaves it false, and
// without the reset in TearDown later tests would type over text instead of inserting it.
class CJEditTest : public CGuiTest {
protected:
    void TearDown() override
    {
        CJEdit::m_InsertMode = true;
        CGuiTest::TearDown();
    }
    // A focused field with the text in a probe window on the screen.
    CJEdit* MakeField(const char* text, int width = 0)
    {
        m_pParent = Add(Screen(), 10, 10, 390, 290);
        CJEdit* field = new CJEdit(m_pParent, CJString(text));
        if (width)
            field->SetWidth(width);
        PlaceFocused(m_pParent, field);
        // Whatever the parent was told while the field was placed and focused is dropped, so a
        // test can compare m_Notices with exactly what its own keys caused.
        m_pParent->m_Notices.clear();
        return field;
    }
    static std::string Text(CJEdit* field) { return field->GetTitleJ().GetCharPtr(); }
    static void TypeText(CJEdit* field, const char* text)
    {
        // Going through uint8_t keeps codes above 127 in the range 128 to 255. Where char is
        // signed, casting it straight to unsigned would give a huge value.
        for (const char* c = text; *c; ++c)
            field->KeyDown(unsigned(uint8_t(*c)));
    }
    void MoveCursorTo(CJEdit* field, unsigned int position)
    {
        // Activation leaves the whole text selected. Collapsing the selection here lets the next
        // key act at the position instead of replacing everything.
        field->SetCursorPos(position, CJEdit::eCollapseSelection);
    }

    CProbeWindow* m_pParent = nullptr;
};

}  // namespace

TEST_F(CJEditTest, AFieldIsSizedFromItsTextAndSelectsAllOfIt)
{
    CJEdit* field = MakeField("Name");
    EXPECT_TRUE(field->IsTargetable());
    EXPECT_TRUE(field->IsFramed());
    const int space = field->GetSpaceAroundText();
    // The first 24 is the text itself, four characters of 6 pixels. The empty field below has no
    // text width, and 72 stands where this sum has its second 24.
    EXPECT_EQ(field->GetWidth(), 24 + space + 1 + 24 + 2 * space);
    EXPECT_EQ(field->GetHeight(), 10 + 2 + 2 * space);
    EXPECT_EQ(field->GetSelectAnchor(), 0u);
    EXPECT_EQ(field->GetCursorPos(), 4u);
    CJEdit empty(nullptr);
    EXPECT_EQ(empty.GetWidth(), space + 1 + 72 + 2 * space);

    CJEdit amp(nullptr, CJString("Fish & Chips"));
    EXPECT_EQ(Text(&amp), "Fish & Chips") << "'&' is an ordinary character";
}

TEST_F(CJEditTest, RefusedAndNonDigitCharactersSoundTheErrorAndChangeNothing)
{
    CJEdit* field = MakeField("");
    field->SetNotAllowedCharacters("/\\");
    // A character refused by a filter makes KeyDown return false. The length limit and the numeric
    // range also refuse with the error sound, but there KeyDown returns true.
    EXPECT_FALSE(field->KeyDown('/'));
    EXPECT_EQ(Text(field), "");
    EXPECT_EQ(m_Sounds.m_Names, std::vector<std::string>{"Player Error.wav"});
    EXPECT_TRUE(field->KeyDown('a'));
    EXPECT_EQ(Text(field), "a");
    EXPECT_EQ(m_pParent->m_Notices, std::vector<int>{eNotifyValueChanged});

    CJEdit digits(nullptr);
    digits.SetDigitsOnly(true);
    for (unsigned int c : {'-', '1', '.', '5'})
        EXPECT_TRUE(digits.KeyDown(c));
    EXPECT_FALSE(digits.KeyDown('e'));
    EXPECT_EQ(Text(&digits), "-1.5");
}

TEST_F(CJEditTest, TheFourteenthCharacterOfThirteenIsRefused)
{
    CJEdit* field = MakeField("1234567890123");
    field->SetMaxLength(13);
    MoveCursorTo(field, 13);
    // The key counts as handled although the text is full, so only the unchanged text and the
    // sound show the refusal.
    EXPECT_TRUE(field->KeyDown('x'));
    EXPECT_EQ(Text(field), "1234567890123");
    EXPECT_EQ(m_Sounds.m_Names, std::vector<std::string>{"Player Error.wav"});
    field->SetCursorPos(2, CJEdit::eCollapseSelection);
    // Positions 2 to 4 cover "34". Replacing two characters by one gives 13 - 2 + 1 = 12, so the
    // limit has to be checked against the length without the selection.
    field->SetCursorPos(4, CJEdit::eExtendSelection);
    field->KeyDown('x');
    EXPECT_EQ(Text(field), "12x567890123") << "a selection replaced by one character fits";
    EXPECT_EQ(field->GetCursorPos(), 3u);
}

TEST_F(CJEditTest, AfterInsertTypingOverwritesButAppendsAtTheEnd)
{
    CJEdit* field = MakeField("abcd");
    // Code 16 is Insert here. It flips the shared static flag, not a setting of this one field.
    EXPECT_TRUE(field->KeyDown(16));
    EXPECT_FALSE(CJEdit::m_InsertMode);
    MoveCursorTo(field, 1);
    field->KeyDown('X');
    EXPECT_EQ(Text(field), "aXcd");
    // At position 4 of "aXcd" there is no character to overwrite, so 'Y' makes the text longer
    // even in overwrite mode.
    MoveCursorTo(field, 4);
    field->KeyDown('Y');
    EXPECT_EQ(Text(field), "aXcdY");
    CKeyboard::Instance().SetKeyDown(kKeyLeftShift);
    EXPECT_FALSE(field->KeyDown(16)) << "Shift+Insert is left to the clipboard keys";
    CKeyboard::Instance().SetKeyUp(kKeyLeftShift);
}

TEST_F(CJEditTest, ShiftExtendsTheSelectionFromItsAnchor)
{
    CJEdit* field = MakeField("abcdef");
    MoveCursorTo(field, 4);
    CKeyboard::Instance().SetKeyDown(kKeyLeftShift);
    // Two steps left take the cursor from 4 to 2 while the anchor stays at 4. The anchor may
    // therefore lie after the cursor, and code that needs a range must not assume an order.
    field->KeyDown(kCharLeft);
    field->KeyDown(kCharLeft);
    EXPECT_EQ(field->GetSelectAnchor(), 4u);
    EXPECT_EQ(field->GetCursorPos(), 2u);
    field->KeyDown(5);
    EXPECT_EQ(field->GetSelectAnchor(), 4u);
    EXPECT_EQ(field->GetSelectEnd(), 0u);
    CKeyboard::Instance().SetKeyUp(kKeyLeftShift);
    // The step starts from the cursor at 0, not from the anchor at 4, and so ends at 1.
    field->KeyDown(kCharRight);
    EXPECT_FALSE(field->HasSelection()) << "without Shift the selection collapses";
    EXPECT_EQ(field->GetCursorPos(), 1u);
    field->KeyDown(15);
    EXPECT_EQ(field->GetCursorPos(), 6u) << "twenty steps right, held at the end";

    // Backspace at position 0 changes nothing, even with a selection.
    field->SetCursorPos(3, CJEdit::eCollapseSelection);
    field->SetCursorPos(0, CJEdit::eExtendSelection);
    EXPECT_TRUE(field->KeyDown(8));
    EXPECT_EQ(Text(field), "abcdef");
    MoveCursorTo(field, 3);
    // Backspace removes 'c', the character before position 3, and leaves the cursor at 2. Code 17
    // then removes the character after the cursor, which is 'd'.
    field->KeyDown(8);
    EXPECT_EQ(Text(field), "abdef");
    field->KeyDown(17);
    EXPECT_EQ(Text(field), "abef");
}

TEST_F(CJEditTest, AnOutOfRangeNumberRollsBackSilentlyWithTheErrorSound)
{
    CJEdit* field = MakeField("10");
    field->SetRange(0.0f, 100.0f);
    MoveCursorTo(field, 2);
    // The key would make "105", which is above 100, so the old text comes back. KeyDown still
    // returns true, and the parent hears nothing because the value did not change.
    EXPECT_TRUE(field->KeyDown('5'));
    EXPECT_EQ(Text(field), "10");
    EXPECT_EQ(m_Sounds.m_Names, std::vector<std::string>{"Player Error.wav"});
    EXPECT_TRUE(m_pParent->m_Notices.empty()) << "no notice";
    MoveCursorTo(field, 2);
    // "100" equals the upper bound and is accepted, so the range includes its end.
    field->KeyDown('0');
    EXPECT_EQ(Text(field), "100");
    EXPECT_EQ(m_pParent->m_Notices, std::vector<int>{eNotifyValueChanged});

    field->SetTitleIfValid("250");
    EXPECT_EQ(Text(field), "100");
    field->SetTitleIfValid("");
    EXPECT_EQ(Text(field), "") << "an empty text is always valid";
}

TEST_F(CJEditTest, UndoSwapsWithTheTextAtActivation)
{
    CJEdit* field = MakeField("abc");
    // The undo text is taken when the field gets the focus, before any key. While it equals the
    // current text there is nothing to undo, and the query answers false.
    EXPECT_EQ(field->GetUndoText().Compare("abc"), 0);
    EXPECT_TRUE(field->HasSelection()) << "activation selected all";
    EXPECT_FALSE(field->Undo(CJWindow::eQueryOnly));
    field->KeyDown('x');
    EXPECT_EQ(Text(field), "x") << "typing replaced the selection";
    EXPECT_TRUE(field->Undo(CJWindow::eQueryOnly));
    // Code 26 is Undo. It exchanges the two texts: "abc" returns to the field and "x" becomes the
    // undo text, which is why the same key brings "x" back below. The restored text is selected
    // from 0 to 3.
    field->KeyDown(26);
    EXPECT_EQ(Text(field), "abc");
    EXPECT_EQ(field->GetSelectAnchor(), 0u);
    EXPECT_EQ(field->GetCursorPos(), 3u);
    field->KeyDown(26);
    EXPECT_EQ(Text(field), "x") << "a second undo restores the typed text";
}

TEST_F(CJEditTest, TheClipboardCopiesCutsAndPastesWithoutControlCodes)
{
    CJEdit* field = MakeField("hello world");
    // eQueryOnly asks whether the command could run now. It can, because activation selected the
    // whole text.
    EXPECT_TRUE(field->Copy(CJWindow::eQueryOnly));
    field->SetCursorPos(0, CJEdit::eCollapseSelection);
    field->SetCursorPos(5, CJEdit::eExtendSelection);
    EXPECT_TRUE(field->Cut(CJWindow::ePerform));
    EXPECT_EQ(Text(field), " world");
    CJString clip;
    ASSERT_TRUE(CClipboard::Instance()->GetText(&clip));
    EXPECT_EQ(clip.Compare("hello"), 0);
    // Cut left the cursor at 0 with nothing selected, so both queries answer false. Performing
    // Delete still removes the character after the cursor, here the space in front of "world".
    EXPECT_FALSE(field->Copy(CJWindow::eQueryOnly));
    EXPECT_FALSE(field->Delete(CJWindow::eQueryOnly));
    EXPECT_FALSE(field->Delete(CJWindow::ePerform)) << "without a selection: false, yet the character goes";
    EXPECT_EQ(Text(field), "world");

    // A pasted line feed would be Down, a pasted 8 a Backspace, 26 Undo: in a single-line
    // field codes below 32 go.
    CClipboard::Instance()->SetText(CJString("a\nb"));
    MoveCursorTo(field, 0);
    EXPECT_TRUE(field->Paste(CJWindow::ePerform));
    EXPECT_EQ(Text(field), "abworld");
    // The literal is split because a hexadecimal escape takes in all hex digits that follow:
    // "\x1ac" would be read as one escape and swallow the 'c'.
    CClipboard::Instance()->SetText(
        CJString("\x08\x1a"
                 "c"));
    // The cursor stands at 2, after the "ab" of the previous paste, so the remaining 'c' lands
    // between "ab" and "world".
    field->Paste(CJWindow::ePerform);
    EXPECT_EQ(Text(field), "abcworld");

    CJEdit lines(nullptr);
    lines.SetAllowEnterCharacters(true);
    CClipboard::Instance()->SetText(CJString("a\r\nb\rc\td"));
    // The pair \r\n becomes one line break and a lone \r becomes one too, while the tab is dropped
    // even though Enter is allowed.
    lines.Paste(CJWindow::ePerform);
    EXPECT_EQ(Text(&lines), "a\nb\ncd") << "line breaks stay where Enter is allowed";

    CJEdit digits(nullptr);
    digits.SetDigitsOnly(true);
    digits.SetMaxLength(4);
    CClipboard::Instance()->SetText(CJString("12ab345"));
    // The letters go first, leaving "12345", and the limit of 4 then cuts off the '5'.
    digits.Paste(CJWindow::ePerform);
    EXPECT_EQ(Text(&digits), "1234") << "the other filters still apply";

    CClipboard::Instance()->SetText(CJString());
    EXPECT_FALSE(field->Paste(CJWindow::eQueryOnly));
}

TEST_F(CJEditTest, AClickInScrolledTextFindsTheCharacterAsDrawn)
{
    CJEdit* field = MakeField("ABCDEFGHIJKLMNOPQRST", 60);
    MoveCursorTo(field, 20);
    Draw();
    // The text starts 4 pixels inside the field, so with a scroll of 70 its first character is
    // drawn at 4 - 70 = -66. A hit test that ignored the scroll would find a character near the
    // start instead.
    ASSERT_EQ(field->GetHScroll(), 70) << "the cursor at the end is kept in view";
    // The pointer is over the left edge of the 17th character as drawn (-66 + 6 x 16 = 30).
    Click(field->GetScreenRect().left + 30, field->GetScreenRect().top + 8);
    EXPECT_EQ(field->GetCursorPos(), 16u);
    EXPECT_FALSE(field->HasSelection());
    MoveCursorTo(field, 0);
    Draw();
    EXPECT_EQ(field->GetHScroll(), 0);

    // A double click selects the word under the pointer.
    field->SetTitle(CJString("one two three"));
    field->SetWidth(200);
    // The point is the left edge of character 5, the 'w' of "two". The word runs from 4 up to, but
    // not including, 7. At width 200 the 13 characters (78 pixels) fit without scrolling.
    const CPoint onTwo(field->GetScreenRect().left + 4 + 6 * 5, field->GetScreenRect().top + 8);
    bool handled = false;
    field->MouseDoubleClick(eLeftButton, &onTwo, &handled);
    EXPECT_EQ(field->GetSelectAnchor(), 4u);
    EXPECT_EQ(field->GetCursorPos(), 7u);
}

TEST_F(CJEditTest, MultiLineFieldsMoveBetweenLines)
{
    CJEdit* field = MakeField("");
    field->SetAllowEnterCharacters(true);
    field->SetMultiLineHeight(3);
    EXPECT_EQ(field->GetHeight(), 3 * 12 + 2 * field->GetSpaceAroundText());
    field->SetWidth(200);
    TypeText(field, "abc");
    field->KeyDown(kCharEnter);
    TypeText(field, "defg");
    EXPECT_EQ(Text(field), "abc\ndefg");
    // The wrapped text keeps a space after a line break of the text ("abc\n defg"): the
    // cursor goes to the character nearest to it as drawn.
    MoveCursorTo(field, 8);
    EXPECT_TRUE(field->KeyDown(kCharUp));
    // Position 8 is the end of "defg", drawn 5 x 6 = 30 pixels in because of the extra space.
    // "abc" is only 18 pixels wide, so the nearest place above is its end, 3.
    EXPECT_EQ(field->GetCursorPos(), 3u);
    field->KeyDown(kCharUp);
    EXPECT_EQ(field->GetCursorPos(), 3u) << "the first line has nothing above";
    field->KeyDown(kCharDown);
    // From 18 pixels in, the line " defg" has its space, 'd' and 'e' to the left, so the cursor
    // lands before 'f', index 6. Without the drawn space it would be 7.
    EXPECT_EQ(field->GetCursorPos(), 6u);

    CJEdit single(nullptr);
    EXPECT_FALSE(single.KeyDown(kCharUp)) << "a single-line field leaves Up to its window";
    EXPECT_FALSE(single.KeyDown(kCharEnter));
}

TEST_F(CJEditTest, TheCursorBlinksEvery256Milliseconds)
{
    CJEdit* field = MakeField("");
    const int x = field->GetScreenRect().left + field->GetSpaceAroundText();
    const int y = field->GetScreenRect().top + field->GetSpaceAroundText() + 2;
    // The cursor shows while bit 256 of the clock is set: 1280 is 5 x 256 and lit, 1536 to 1791 is
    // the sixth multiple and dark, and 1792 is lit again.
    for (uint32_t ticks : {1280u, 1024u, 1536u, 1791u, 1792u}) {
        CFakeClocks::SetTicks(ticks);
        // The target keeps its pixels between draws, so a cursor drawn at an earlier tick could
        // otherwise be taken for a lit one.
        m_Target.Fill(CColor(0, 0, 0, 255));
        Draw();
        CColor colour;
        m_Target.PPoint(x, y, &colour);
        const CColor& highlight = field->GetHighlightColor();
        const bool lit = colour.GetRed() == highlight.GetRed() && colour.GetGreen() == highlight.GetGreen() &&
                         colour.GetBlue() == highlight.GetBlue();
        EXPECT_EQ(lit, (ticks & 256u) != 0) << ticks;
    }

    // A disabled field with nothing left of its clip leaves the opacities at 1.0.
    field->SetEnabled(false);
    field->SetSize(2, 2);
    Draw();
    // Both blitters are global objects. An opacity left below 1.0 by this field would also dim
    // whatever is drawn after it.
    EXPECT_EQ(BlitTrans.GetOpacity(), 1.0f);
    EXPECT_EQ(BlackBiasBlit.GetOpacity(), 1.0f);
}

TEST_F(CJEditTest, TheContextMenuHoldsSixCommandsOrSevenWithZoom)
{
    for (bool zoom : {false, true}) {
        CJEdit* field = MakeField("text");
        field->SetAllowZoom(zoom);
        TypeText(field, "typed");
        // Code 1 selects the whole text, so that Copy in the menu has something to put on the
        // clipboard.
        field->KeyDown(1);
        const CRect& place = field->GetScreenRect();
        MoveMouse(place.left + 5, place.top + 5);
        // The right button is pressed in one step and released in the next, so that the window
        // system sees both changes.
        HoldButtons(2);
        Step();
        HoldButtons(0);
        Step();
        CJPullDownMenu* menu = field->GetOpenMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(Screen()->GetFirstChild(), menu);
        int commands = 0;
        int separators = 0;
        // The conditional picks the counter itself, and ++ then raises either separators or
        // commands. Children that are not menu items are skipped by the cast.
        for (CJWindow* child = menu->GetFirstChild(); child; child = child->GetNext())
            if (CJMenuItem* item = dynamic_cast<CJMenuItem*>(child))
                ++(item->IsSeparator() ? separators : commands);
        EXPECT_EQ(commands, zoom ? 7 : 6);
        EXPECT_EQ(separators, zoom ? 3 : 2);

        // Choosing Copy gives the focus back without taking a new undo text.
        CJWindow* copy = menu->GetFirstChild()->GetNext()->GetNext()->GetNext();
        ASSERT_EQ(copy->GetTitleJ().Compare("Copy"), 0);
        Click(copy->GetScreenRect().left + 3, copy->GetScreenRect().top + 3);
        EXPECT_EQ(field->GetOpenMenu(), nullptr) << "the field forgets the closed menu";
        CJString clip;
        CClipboard::Instance()->GetText(&clip);
        EXPECT_EQ(clip.Compare("typed"), 0);
        EXPECT_TRUE(field->IsActive());
        // If the returning focus had taken a new undo text, it would be "typed", the same as the
        // current text, and this query would answer false.
        EXPECT_TRUE(field->Undo(CJWindow::eQueryOnly)) << "the text at activation is still \"text\"";

        // Esc closes the menu the other way round: the same.
        MoveMouse(place.left + 5, place.top + 5);
        HoldButtons(2);
        Step();
        HoldButtons(0);
        Step();
        ASSERT_NE(field->GetOpenMenu(), nullptr);
        // The selection is collapsed while the menu is open, so that a select-all on the return of
        // the focus would be noticed below.
        field->SetCursorPos(2, CJEdit::eCollapseSelection);
        Type(kCharEscape);
        Step();
        EXPECT_EQ(field->GetOpenMenu(), nullptr);
        EXPECT_TRUE(field->IsActive());
        EXPECT_TRUE(field->Undo(CJWindow::eQueryOnly));
        EXPECT_FALSE(field->HasSelection()) << "nor selecting all again";
        // The second pass builds a new parent and field, and no window of the first pass may
        // remain on the screen beside them.
        delete m_pParent;
    }
}

TEST_F(CJEditTest, F2OpensTheTextEditorAndEscapeCopiesTheTextBack)
{
    CJEdit* field = MakeField("short");
    field->SetAllowZoom(true);
    field->SetAllowEnterCharacters(true);
    Type(30);
    Step();
    CTextEditZoomWindow* zoom = dynamic_cast<CTextEditZoomWindow*>(Screen()->GetFirstChild());
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->GetTitleJ().Compare("Text Editor"), 0);
    EXPECT_TRUE(zoom->GetModalFlag());
    EXPECT_EQ(zoom->GetField()->GetWidth(), 600);
    EXPECT_TRUE(zoom->GetField()->GetMultiLine());
    EXPECT_TRUE(zoom->GetField()->GetAllowEnterCharacters());
    EXPECT_EQ(Text(zoom->GetField()), "short");
    EXPECT_TRUE(zoom->GetField()->IsActive());
    // Code 14 puts the cursor behind "short" and drops the selection made at activation. Without
    // it, '!' would replace the text and the field would end up with "!" alone.
    Type(14);
    Type('!');
    Type(kCharEscape);
    Step();
    Step();
    EXPECT_EQ(Text(field), "short!");
    EXPECT_EQ(Screen()->GetFirstChild(), m_pParent) << "the editor closed";
}
