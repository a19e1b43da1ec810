// Text from the clipboard pasted into a text field, as outside data: the first byte sets the
// field up (multi-line, Enter allowed, digits only, a range of 0 to 100, 16-bit text, a length
// limit), the second is a refused character, the rest is the clipboard's text (16-bit pairs or
// bytes), pasted into the empty field, into the middle of what it holds, and over all of it.
// Whatever arrives, the field holds only what typing could have put there, its cursor
// and selection stay inside the text, and it draws.
#include <string>

#include "FuzzTarget.h"
#include "FuzzWindowScreen.h"
#include "gui/JEdit.h"
#include "gui/JScreenWindow.h"
#include "runtime/Clipboard.h"

namespace {

enum : uint8_t {
    eMultiLine = 1,
    eAllowEnter = 2,
    eDigitsOnly = 4,
    eRange = 8,
    eWide = 16,
    eLimitShift = 5,  // bits 5 to 7: a limit of 0 (none) or 4 x n characters
};

void RequireTypable(CJEdit& field, uint8_t flags, unsigned int refused)
{
    const CJString& text = field.GetTitleJ();
    const uint32_t length = text.GetLen();
    const unsigned int limit = 4u * (flags >> eLimitShift);
    OrbFuzz::Require(limit == 0 || length <= limit, "no longer than the limit");
    for (uint32_t i = 0; i < length; ++i) {
        const unsigned int c = text.GetCharacter(i);
        if (c == 10)
            OrbFuzz::Require((flags & eAllowEnter) != 0, "line breaks only where Enter is allowed");
        else
            OrbFuzz::Require(c >= 32, "no control codes");
        OrbFuzz::Require(c != refused || refused == 0, "no refused character");
        if (flags & eDigitsOnly)
            OrbFuzz::Require((c >= '0' && c <= '9') || c == '-' || c == '.' || c == 10, "digits only");
    }
    if (flags & eRange) {
        const double value = text.Atof();
        OrbFuzz::Require(text.IsEmpty() || (value >= 0.0 && value <= 100.0), "inside the range");
    }
    OrbFuzz::Require(field.GetCursorPos() <= length, "the cursor inside the text");
    OrbFuzz::Require(field.GetSelectAnchor() <= length && field.GetSelectEnd() <= length,
                     "the selection inside the text");
}

}  // namespace

ORB_FUZZ_TARGET(edit_paste)
{
    if (size < 2)
        return 0;
    OrbFuzz::CWindowScreen& screen = OrbFuzz::WindowScreen();
    const uint8_t flags = data[0];
    const unsigned int refused = data[1];
    CJString text;
    if (flags & eWide) {
        std::u16string wide;
        for (size_t i = 2; i + 1 < size; i += 2)
            wide.push_back(char16_t(data[i] | (data[i + 1] << 8)));
        for (char16_t& c : wide)
            if (c == 0)
                c = ' ';
        text = CJString(reinterpret_cast<const uint16_t*>(wide.c_str()));
    } else {
        std::string bytes(reinterpret_cast<const char*>(data + 2), size - 2);
        for (char& c : bytes)
            if (c == 0)
                c = ' ';
        text = CJString(bytes.c_str());
    }
    CClipboard::Instance()->SetText(text);

    CScreenWindow* root = new CScreenWindow(&screen.m_Target, &screen.m_Font);
    CJEdit* field = new CJEdit(root);
    root->AddChild(field, eWinPosTopLeft, nullptr, 0, 0, 0);
    if (flags & eMultiLine)
        field->SetMultiLineHeight(4);
    field->SetWidth(120);
    field->SetAllowEnterCharacters((flags & eAllowEnter) != 0);
    field->SetDigitsOnly((flags & eDigitsOnly) != 0);
    if (flags & eRange)
        field->SetRange(0.0f, 100.0f);
    field->SetMaxLength(4u * (flags >> eLimitShift));
    if (refused > 0)
        field->SetNotAllowedCharacters(std::string(1, char(refused)).c_str());
    root->ActivateChild(field);
    field->Paste(CJWindow::ePerform);
    RequireTypable(*field, flags, refused);
    field->SetCursorPos(field->GetTitleJ().GetLen() / 2, CJEdit::eCollapseSelection);
    field->Paste(CJWindow::ePerform);
    RequireTypable(*field, flags, refused);
    field->SelectAll();
    field->Paste(CJWindow::ePerform);
    RequireTypable(*field, flags, refused);
    root->Draw();
    const CJString displayed = field->GetDisplayedText();
    const CPoint inside(10, 10);
    OrbFuzz::Require(field->CalculateCursorCharPos(displayed, inside) <= field->GetTitleJ().GetLen(),
                     "a click lands inside the text");
    delete root;
    return 0;
}

ORB_FUZZ_SEEDS(edit_paste)
{
    const std::string plain = std::string("\x00\x00", 2) + "Hello, world";
    seeds.push_back(plain);
    seeds.push_back(std::string("\x03\x00", 2) + "first line\r\nsecond line\nthird\tend");
    seeds.push_back(std::string("\x2c/", 2) +
                    "-12.5 and 99\x08\x1a"
                    "7");
    seeds.push_back(std::string("\x11\x00", 2) + std::string("A\x00\xe9\x00\x0a\x00\x42\x26", 8));
    seeds.push_back(std::string("\x40\x00", 2) + std::string(300, 'x'));
}
