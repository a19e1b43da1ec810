// The scrolling credits: reading "Credits.txt" into lines and drawing them, each faded by where it
// stands.
#include "game/frontend/Credits.h"

#include <algorithm>
#include <cmath>

#include "blit/BlitTrans.h"
#include "image/Frame.h"
#include "image/FrameList.h"
#include "image/OffsetClippedProxyFrame.h"
#include "runtime/File.h"
#include "runtime/PerformanceCounter.h"
#include "text/Font.h"

namespace {

const char kCommentPrefix[] = "//";
const char kFramePrefix[] = "FRAME:";

// The underline of a "_" or "+" line: one pixel high, one pixel below the baseline.
void DrawUnderline(COffsetClippedProxyFrame* target, CFont* font, int centre, int top, int width, uint8_t red,
                   uint8_t green, float opacity)
{
    // Both the line's position and its width come from the printed text, so the caller passes the
    // same top and centre it printed with.
    const int y = top + font->GetHeightBetweenBottomAndTopLine() + 1;
    // The right and bottom edges are exclusive. The extra 1 makes up for the halving of odd
    // widths: 101 gives 50 pixels left of the centre, the centre itself and 50 to the right.
    const CRect line(centre - width / 2, y, centre + width / 2 + 1, y + 1);
    // An 8-bit target has no alpha: the colour itself is dimmed.
    const CColor colour = target->GetBitDepth() == 8
                              ? CColor(uint8_t(float(red) * opacity), uint8_t(float(green) * opacity), 0, 255)
                              : CColor(red, green, 0, uint8_t(std::lround(opacity * 255.0f)));
    target->FillBox(&line, colour);
}

}  // namespace

// The speed is kept in pixels per counter tick, so that GetScrolled() needs a single
// multiplication. The font is set before ReadLines(), which takes the height of text lines from
// it.
CCredits::CCredits(const char* file, CFont* font)
    : m_pFont(font), m_Speed(kPixelsPerSecond / double(GetPerformanceFrequency()))
{
    ReadLines(file);
    Restart();
}

void CCredits::ReadLines(const char* file)
{
    // The old lines go first, so a file that cannot be read leaves the credits empty, and Draw()
    // then does nothing.
    RemoveAll();
    if (!file)
        return;
    // The size first: a file far beyond any credits is not read into memory.
    {
        CFile probe;
        if (!probe.Open(file, FILE_READ) || probe.GetLength() > kMaxFileBytes)
            return;
    }
    // Read from memory, where lines of 8-bit and of UTF-16 text are both understood.
    CFile in;
    if (!in.Open(file, FILE_READ | FILE_IN_MEMORY))
        return;
    const int fontHeight = m_pFont ? m_pFont->GetHeight() : 0;
    CJString text;
    // The line limit is tested before reading. Comment lines are skipped without counting towards
    // it, while empty lines are added and act as vertical gaps.
    while (GetCount() < kMaxLines && in.ReadLine(&text)) {
        if (text.ComparePartial(kCommentPrefix, 2) == 0)
            continue;
        CCreditLine line;
        line.m_Height = fontHeight;
        const uint32_t prefix = sizeof kFramePrefix - 1;
        // The length is checked first, so a line shorter than the prefix is never taken for a
        // frame. "FRAME: logo " leaves " logo " after the six characters, and trimming gives
        // "logo".
        if (text.GetLen() >= prefix && text.ComparePartial(kFramePrefix, prefix) == 0) {
            CJString name = text.Mid(prefix);
            name.LTrim();
            name.RTrim();
            // An empty name is not looked up at all and ends as a blank text line of the font's
            // height.
            const unsigned int index = name.IsEmpty() ? CVirtualArray::NotFound : DefaultFrameList.Find(name);
            CFrame* frame = index != CVirtualArray::NotFound ? DefaultFrameList.GetObject(index) : nullptr;
            if (frame) {
                line.m_pFrame = frame;
                line.m_Height = int(frame->GetHeight());
            } else {
                // A frame the list does not have is named instead, so the mistake shows.
                line.m_Text = name;
            }
        } else {
            line.m_Text = text;
        }
        Add(line);
    }
}

void CCredits::Restart()
{
    const uint32_t now = GetPerformanceCounter();
    // Without lines there is no first height to use, and a speed of zero would be divided by
    // below.
    if (GetCount() == 0 || m_Speed <= 0.0) {
        m_StartTime = now;
        return;
    }
    // Started that far back, the first line stands whole at the bottom.
    m_StartTime = now - uint32_t(std::lround(double((*this)[0].m_Height) / m_Speed));
}

int CCredits::GetScrolled() const
{
    // The unsigned difference stays right when the 32-bit counter wraps once between start and
    // now.
    const uint32_t elapsed = GetPerformanceCounter() - m_StartTime;
    return int(std::lround(m_Speed * double(elapsed)));
}

void CCredits::Draw(COffsetClippedProxyFrame* target, CRect* area)
{
    if (!target || GetCount() == 0)
        return;
    CRect box;
    if (area)
        box = *area;
    else
        box = CRect(0, 0, long(target->GetWidth()), long(target->GetHeight()));
    const int h = int(box.GetHeight());
    const int c = int(box.left) + int(box.GetWidth()) / 2;
    const float eighth = float(h) / 8.0f;
    // All line positions are relative to the top of the box, and its screen offset is added only
    // when drawing. The text enters at the bottom edge and moves up as the scrolled distance
    // grows.
    int y = h - GetScrolled();
    int lastBottom = 0;
    for (const CCreditLine& line : *this) {
        const int top = y;
        const int bottom = y + line.m_Height;
        // Recorded before the visibility test, so that after the loop it holds the bottom of the
        // last line even when that line was skipped.
        lastBottom = bottom;
        y += line.m_Height + 2;
        if (bottom < 0 || top > h)
            continue;
        // Lines fade in over the lowest eighth and out over the highest. With a height of 400 the
        // eighth is 50: a top at 25 gives 0.5, and a bottom at 375 gives 1 - 25 / 50, also 0.5.
        // Lines partly outside the box come out below 0 and are clamped.
        float opacity = 1.0f;
        if (float(top) < eighth)
            opacity = eighth > 0.0f ? float(top) / eighth : 1.0f;
        else if (float(bottom) > 7.0f * eighth)
            opacity = eighth > 0.0f ? 1.0f - (float(bottom) - 7.0f * eighth) / eighth : 1.0f;
        opacity = std::clamp(opacity, 0.0f, 1.0f);
        BlitTrans.SetOpacity(opacity);

        const int screenTop = int(box.top) + top;
        if (line.m_pFrame) {
            target->Blit(line.m_pFrame, c - int(line.m_pFrame->GetWidth()) / 2, screenTop, &BlitTrans);
            continue;
        }
        if (!m_pFont || line.m_Text.IsEmpty())
            continue;
        const CJString& text = line.m_Text;
        const int32_t tilde = text.FindCharacter('~');
        // A tilde splits the line into two columns that meet at the centre: the part before it
        // ends there, the rest from the tilde on starts there. A tilde in first place does not
        // split.
        if (tilde >= 1) {
            m_pFont->Print(target, c, screenTop, text.Mid(0, uint32_t(tilde)), eJustifyRight);
            m_pFont->Print(target, c, screenTop, text.Mid(uint32_t(tilde)), eJustifyLeft);
        } else if (text.GetCharacter(0) == '_' || text.GetCharacter(0) == '+') {
            // The first character only selects the style, red for "_" and green for "+", and is
            // not printed.
            const CJString rest = text.Mid(1);
            m_pFont->Print(target, c, screenTop, rest, eJustifyCenter);
            const bool red = text.GetCharacter(0) == '_';
            DrawUnderline(target, m_pFont, c, screenTop, int(m_pFont->GetWidth(rest)), red ? 156 : 0, red ? 0 : 156,
                          opacity);
        } else {
            m_pFont->Print(target, c, screenTop, text, eJustifyCenter);
        }
    }
    // BlitTrans is shared, so the last line's fade must not carry over to whatever is drawn with
    // it next.
    BlitTrans.SetOpacity(1.0f);
    // Once the last line has left through the top, the credits begin again from the first.
    if (lastBottom < 0)
        Restart();
}
