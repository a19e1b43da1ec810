// The text operations of CFont: measuring, word-wrapping with margins and bullets, and printing
// with justification, all read from the glyph cache; and the one-entry layout cache.
#include "text/Font.h"

#include <algorithm>

#include "image/Frame.h"
#include "image/FrameInterface.h"

namespace {

// Codes below this measure 0 in GetWidth and are skipped by Print, so newlines and other low codes
// never ask the glyph cache for a frame.
constexpr unsigned int kFirstDrawnCode = 20;
constexpr uint16_t kSpace = 32;
constexpr uint16_t kNewLine = 10;
constexpr uint16_t kBullet = 0x2022;

// width - (left + right), or 0 when the margins take all of it.
unsigned int WidthInsideMargins(unsigned int width, unsigned int left, unsigned int right)
{
    // The sum is taken in 64 bits so two large margins cannot wrap round to a small number. With
    // width 100, margins 60 and 50 give 0, and margins 20 and 10 give 70.
    const unsigned long long margins = (unsigned long long)left + right;
    return margins >= width ? 0u : unsigned(width - margins);
}

}  // namespace

// Counts the codes from the space upwards. Print multiplies the count by the cell width to get the
// width of fixed-width text.
unsigned int StrLenOfVisibleChars(const CJString& text)
{
    unsigned int count = 0;
    const uint32_t length = text.GetLen();
    for (uint32_t i = 0; i < length; ++i)
        if (text.GetCharacter(i) >= kSpace)
            ++count;
    return count;
}

// ---- Measuring ----

unsigned int CFont::GetWidth(unsigned int code)
{
    if (code < kFirstDrawnCode)
        return 0;
    // The advance is how far the pen moves, not the width of the glyph's image, so sums of it
    // agree with the positions Print uses.
    return unsigned(GetFrameCache(code)->m_Advance);
}

// Measures up to count characters and stops early at the terminator; null text measures 0. Each
// byte is one character code.
unsigned int CFont::GetWidth(const char* text, unsigned int count)
{
    unsigned int width = 0;
    if (!text)
        return 0;
    // The cast to unsigned char keeps bytes from 128 up as codes 128 to 255; a signed char would
    // turn into a huge code.
    for (unsigned int i = 0; i < count && text[i]; ++i)
        width += GetWidth(unsigned(static_cast<unsigned char>(text[i])));
    return width;
}

unsigned int CFont::GetWidth(const unsigned short* text, unsigned int count)
{
    unsigned int width = 0;
    if (!text)
        return 0;
    for (unsigned int i = 0; i < count && text[i]; ++i)
        width += GetWidth(unsigned(text[i]));
    return width;
}

// A count beyond the end is cut to the length, and a zero code inside the string ends the
// measuring, as in the pointer overloads.
unsigned int CFont::GetWidth(const CJString& text, unsigned int count)
{
    unsigned int width = 0;
    const uint32_t length = std::min<uint32_t>(text.GetLen(), count);
    for (uint32_t i = 0; i < length; ++i) {
        const uint16_t code = text.GetCharacter(i);
        if (code == 0)
            break;
        width += GetWidth(unsigned(code));
    }
    return width;
}

// Measures each piece between newlines and returns the widest. Empty text gives 0.
unsigned int CFont::GetWidthMultiLine(const CJString& text)
{
    unsigned int widest = 0;
    const uint32_t length = text.GetLen();
    uint32_t start = 0;
    while (start < length) {
        const int32_t newline = text.FindCharacter(kNewLine, start);
        const uint32_t end = newline < 0 ? length : uint32_t(newline);
        widest = std::max(widest, GetWidth(text.Mid(start, end - start)));
        // Steps over the newline. When none was found, end is the length, so this goes past it and
        // ends the loop; a newline at the very end therefore opens no further line.
        start = end + 1;
    }
    return widest;
}

unsigned int CFont::GetWidthMultiLine(const char* text)
{
    return GetWidthMultiLine(CJString(text));
}

// Spacing is added after every line, the last included: 3 lines of height 20 with spacing 2 give
// 66. The cached wrapped layout counts spacing only between lines and would give 64.
int CFont::GetHeightMultiLine(const CJString& text, int spacing)
{
    return int(text.GetNumberOfLinesInString(0)) * (GetHeightBetweenBottomAndTopLine() + spacing);
}

int CFont::GetHeightMultiLine(const char* text, int spacing)
{
    return GetHeightMultiLine(CJString(text), spacing);
}

// Counts lines by running the wrapper without a buffer. Spaces at the start of a line are measured
// here rather than skipped, so the count can differ from the lines PrintWrap lays out.
unsigned int CFont::NumStringsIfWrapped(const char* text, unsigned int width)
{
    const CJString whole(text);
    const uint32_t length = whole.GetLen();
    unsigned int lines = 0;
    uint32_t position = 0;
    while (position < length) {
        const CJString rest = whole.Mid(position);
        const unsigned int consumed = WrapToBuffer(&rest, width, nullptr, true);
        // Nothing is consumed when the next character alone reaches the width. Without this stop
        // the loop would never end; the text left over is not counted.
        if (consumed == 0)
            break;
        ++lines;
        position += consumed;
    }
    return lines;
}

// ---- Wrapping ----

unsigned int CFont::WrapToBuffer(const CJString* text, unsigned int width, CJString* out, bool breakWords)
{
    // Takes one line from the start of the text and returns how many characters it used up,
    // including the space or newline that ends it. Callers must advance by that number, not by the
    // length of out, which is trimmed. Null text counts as empty.
    const uint32_t length = text ? text->GetLen() : 0;
    uint32_t position = 0;
    unsigned int lineWidth = 0;
    unsigned int count = 0;
    while (position < length) {
        // The word: up to the first space or newline, which belongs to it.
        uint32_t end = position;
        // The ending space is kept out of this sum, so it may hang over the edge. With width 50, a
        // word of 45 followed by a space of 6 fits; the line then stands at 51 and the next word
        // is refused.
        unsigned int bodyWidth = 0;
        // Stays 0 when the text ends without a space or newline after the word, so wordEnd then
        // adds no separator.
        uint16_t trailing = 0;
        for (; end < length; ++end) {
            const uint16_t code = text->GetCharacter(end);
            if (code == kSpace || code == kNewLine) {
                trailing = code;
                break;
            }
            bodyWidth += GetWidth(unsigned(code));
        }
        // A word that would end exactly at the width does not fit.
        if (lineWidth + bodyWidth >= width)
            break;
        const uint32_t wordEnd = trailing ? end + 1 : end;
        if (out)
            *out += text->Mid(position, wordEnd - position);
        count += wordEnd - position;
        position = wordEnd;
        // The newline has been consumed but ends the line. Text that starts with a newline thus
        // returns 1 with an empty line, which callers can tell from 0, where nothing fitted.
        if (trailing == kNewLine)
            break;
        lineWidth += bodyWidth + (trailing == kSpace ? GetWidth(unsigned(kSpace)) : 0u);
    }

    // Reached with a count of 0 when even the first word is too wide, or when the text is empty.
    // The word is then cut by characters: with width 50 and characters 12 wide, four are taken
    // (48) because a fifth would make 60. With width 48 only three are taken, since reaching the
    // width already counts as too wide.
    if (count == 0 && breakWords) {
        unsigned int sum = 0;
        uint32_t taken = 0;
        while (taken < length) {
            sum += GetWidth(unsigned(text->GetCharacter(taken)));
            // The first word was at least as wide as the line, so this stops inside it and the cut
            // never runs into the following space or newline. If the first character is already
            // too wide, taken stays 0.
            if (sum >= width)
                break;
            ++taken;
        }
        if (out && taken)
            *out += text->Mid(0, taken);
        count = taken;
    }
    // The trim acts on everything in out, including what was there before the call, so callers
    // that collect one line at a time empty it first. The returned count still includes the
    // trimmed characters.
    if (out)
        out->RTrim();
    return count;
}

// Returns the text with a newline put in at each wrap point. With keepTrailing false, "aa bb"
// wrapped after the first word becomes "aa\nbb"; with true it becomes "aa \nbb".
CJString CFont::InsertNewLineCharsToWrapToBuffer(const CJString& text, unsigned int width, bool keepTrailing)
{
    CJString result;
    CJString rest(text);
    uint32_t offset = 0;
    for (;;) {
        const unsigned int consumed = WrapToBuffer(&rest, width, nullptr, true);
        // The only way out of the loop: the rest is empty or its first character does not fit. In
        // the second case the result ends before that character.
        if (consumed == 0)
            return result;
        if (keepTrailing) {
            result += rest.Mid(0, consumed);
        } else {
            // The spaces and newlines that end the line go; each newline among them stays, so
            // blank lines survive.
            uint32_t kept = consumed;
            // The wrapper stops at the first newline, so a line holds at most one. For "ab \n",
            // consumed is 4, kept drops to 2 and newlines is 1, which gives "ab\n".
            unsigned int newlines = 0;
            while (kept > 0) {
                const uint16_t code = rest.GetCharacter(kept - 1);
                if (code != kSpace && code != kNewLine)
                    break;
                if (code == kNewLine)
                    ++newlines;
                --kept;
            }
            result += rest.Mid(0, kept);
            for (unsigned int i = 0; i < newlines; ++i)
                result += '\n';
        }
        // The offset counts characters of the source text, so newlines added to the result and
        // spaces dropped from it do not shift it.
        offset += consumed;
        rest = text.Mid(offset);
        // A break is added only when more text follows, so wrapping never puts an extra newline
        // after the last line.
        if (rest.ContainsSomething()) {
            const uint32_t resultLength = result.GetLen();
            // A line that already ends with its own newline must not get a second one, which would
            // show as a blank line.
            const bool endsWithNewline = resultLength > 0 && result.GetCharacter(resultLength - 1) == kNewLine;
            if (!endsWithNewline)
                result += '\n';
            else if (keepTrailing)
                result += ' ';
        }
    }
}

CJString CFont::InsertNewLineCharsToWrapToBuffer(const char* text, unsigned int width)
{
    return InsertNewLineCharsToWrapToBuffer(CJString(text), width, false);
}

// ---- Printing ----

void CFont::Print(CFrameInterface* dest, int x, int y, const CJString& text, CJustification justification,
                  unsigned int fixedWidthCharacter)
{
    // The advance of this character becomes the cell width for the whole string, which keeps
    // changing digits, for example, from shifting. A value of 0 selects normal spacing.
    const unsigned int fixedWidth = fixedWidthCharacter ? GetWidth(fixedWidthCharacter) : 0;
    const uint32_t length = text.GetLen();
    if (length == 0 || !dest)
        return;
    const unsigned int textWidth = fixedWidth ? StrLenOfVisibleChars(text) * fixedWidth : GetWidth(text);
    // The meaning of x depends on the justification: left edge, middle or right edge. For text 101
    // wide and x 200, centred text starts at 150 and right-justified text at 99.
    if (justification == eJustifyCenter)
        x -= int(textWidth / 2);
    else if (justification == eJustifyRight)
        x -= int(textWidth);

    for (uint32_t i = 0; i < length; ++i) {
        const unsigned int code = text.GetCharacter(i);
        // Skipped codes do not move the pen, which matches the 0 that GetWidth gives for them.
        if (code < kFirstDrawnCode)
            continue;
        const CFrameCacheEntry* entry = GetFrameCache(code);
        if (CFrame* glyph = entry->m_pFrame) {
            // Centres the glyph in its cell: in a cell of 10, a glyph 6 wide is moved right by 2.
            // A glyph 13 wide gets -1 and overhangs the cell on both sides.
            const int glyphX = fixedWidth ? x + (int(fixedWidth) - int(glyph->GetWidth())) / 2 : x;
            dest->Blit(glyph, glyphX, y, m_pBlitType);
            if (GetMouseDebugging()) {
                const unsigned int baseline = GetHeightWithoutDecenders();
                // The height may have generated a glyph; the entry still holds this one.
                DrawFontDebugInfo(dest, glyph, x, y, baseline, fixedWidth, code);
            }
        }
        // The pen moves even when the entry has no frame, so a character without an image still
        // takes up its space.
        x += fixedWidth ? int(fixedWidth) : entry->m_Advance;
    }
}

void CFont::Print(CFrameInterface* dest, int x, int y, const char* text, CJustification justification,
                  unsigned int fixedWidthCharacter)
{
    Print(dest, x, y, CJString(text), justification, fixedWidthCharacter);
}

void CFont::Print(CFrameInterface* dest, int x, int y, int value, CJustification justification)
{
    CJString text;
    text.Itoa(value, 10);
    Print(dest, x, y, text, justification, 0);
}

// Prints one line per newline-separated piece, without wrapping, and returns the number of lines.
// An empty piece draws nothing but still moves y. With y 100, line height 20 and spacing 2,
// "a\n\nb" prints at 100 and 144, returns 3 and sets endY to 166.
int CFont::PrintMultiLine(CFrameInterface* dest, int x, int y, const CJString& text, int spacing,
                          CJustification justification, int* endY)
{
    const uint32_t length = text.GetLen();
    int lines = 0;
    uint32_t start = 0;
    while (start < length) {
        const int32_t newline = text.FindCharacter(kNewLine, start);
        const uint32_t end = newline < 0 ? length : uint32_t(newline);
        Print(dest, x, y, text.Mid(start, end - start), justification, 0);
        ++lines;
        y += GetHeightBetweenBottomAndTopLine() + spacing;
        start = end + 1;
    }
    if (endY)
        *endY = y;
    return lines;
}

int CFont::PrintMultiLine(CFrameInterface* dest, int x, int y, const char* text, int spacing,
                          CJustification justification, int* endY)
{
    return PrintMultiLine(dest, x, y, CJString(text), spacing, justification, endY);
}

// Wraps and prints, returning the height used, with spacing counted after each line. A null dest
// only measures.
int CFont::PrintWrap(CFrameInterface* dest, int x, int y, const CJString& text, unsigned int width, int spacing,
                     CJustification justification)
{
    const uint32_t length = text.GetLen();
    int height = 0;
    uint32_t position = 0;
    // How many leading spaces one pass may skip: at most what the line before consumed.
    uint32_t budget = length;
    CJString line;
    for (;;) {
        // The budget starts at the full length, so all spaces at the start of the text go. After a
        // line that consumed 3 characters, at most 3 spaces are skipped, and further ones stay at
        // the start of the next line.
        while (budget > 0 && position < length && text.GetCharacter(position) == kSpace) {
            ++position;
            --budget;
        }
        const CJString rest = text.Mid(position);
        // WrapToBuffer appends to its buffer, so the previous line must be cleared first.
        line.Empty();
        const unsigned int consumed = WrapToBuffer(&rest, width, &line, true);
        // Either the text is used up or the next character is too wide for any line; both end the
        // printing.
        if (consumed == 0)
            return height;
        position += consumed;
        if (dest)
            Print(dest, x, y + height, line, justification, 0);
        height += GetHeightBetweenBottomAndTopLine() + spacing;
        budget = consumed;
    }
}

// Lays out one paragraph and serves both printing and measuring, so the two cannot disagree on
// line breaks. A null dest draws nothing. The y pointer must not be null; on return it has moved
// down by line height plus spacing for every line. The widest extent is only ever raised, so the
// caller sets its starting value and can carry it across paragraphs; the last extent is
// overwritten.
unsigned int CFont::LayOutParagraph(CFrameInterface* dest, int x, int* y, const CJString& text, unsigned int width,
                                    int spacing, CJustification firstJustification, unsigned int firstLeftMargin,
                                    unsigned int firstRightMargin, CJustification laterJustification,
                                    unsigned int laterLeftMargin, unsigned int laterRightMargin,
                                    unsigned int bulletLeftMargin, unsigned int* widestExtent,
                                    unsigned int* lastExtent)
{
    const uint32_t length = text.GetLen();
    unsigned int available = WidthInsideMargins(width, firstLeftMargin, firstRightMargin);

    // Leading spaces are passed over before the bullet test, so an indented bullet is recognised
    // too.
    uint32_t position = 0;
    while (position < length && text.GetCharacter(position) == kSpace)
        ++position;
    // The later lines of a bullet paragraph line up after the bullet.
    const unsigned int laterLeft =
        (position < length && text.GetCharacter(position) == kBullet) ? bulletLeftMargin : laterLeftMargin;
    // With width 300, a bullet margin of 20 and a right margin of 10, the later lines get 270.
    const unsigned int laterWidth = WidthInsideMargins(width, laterLeft, laterRightMargin);

    unsigned int lines = 0;
    int offsetY = 0;
    CJustification justification = firstJustification;
    unsigned int leftMargin = firstLeftMargin;
    unsigned int extent = 0;
    uint32_t budget = length - position;
    CJString line;
    auto noteExtent = [&]() {
        if (widestExtent && extent > *widestExtent)
            *widestExtent = extent;
        if (lastExtent)
            *lastExtent = extent;
    };
    // Every line after the first takes the later lines' justification and margins.
    auto moveToLaterLine = [&]() {
        // Run this only after the line has been printed and measured, because both use the margins
        // and justification it replaces.
        ++lines;
        offsetY += GetHeightBetweenBottomAndTopLine() + spacing;
        justification = laterJustification;
        leftMargin = laterLeft;
        available = laterWidth;
    };
    for (;;) {
        while (budget > 0 && position < length && text.GetCharacter(position) == kSpace) {
            ++position;
            --budget;
        }
        const CJString rest = text.Mid(position);
        line.Empty();
        // A first line narrower than the later ones never breaks a word: it moves down instead.
        const unsigned int consumed = WrapToBuffer(&rest, available, &line, available >= laterWidth);
        if (consumed > 0) {
            position += consumed;
            // Print takes x as the left edge, middle or right edge, so the anchor is placed
            // accordingly inside the margins. With x 10, left margin 20 and 200 available, it is
            // 30, 130 or 230.
            int lineX = x + int(leftMargin);
            if (justification == eJustifyCenter)
                lineX += int(available / 2);
            else if (justification == eJustifyRight)
                lineX += int(available);
            if (dest)
                Print(dest, lineX, *y + offsetY, line, justification, 0);
            // The line is measured a second time only when an extent is wanted, so plain printing
            // skips that work.
            if (widestExtent || lastExtent) {
                const unsigned int lineWidth = GetWidth(line);
                if (justification == eJustifyCenter)
                    extent = leftMargin + (lineWidth + available) / 2;
                else if (justification == eJustifyRight)
                    extent = leftMargin + available;
                else
                    extent = leftMargin + lineWidth;
                noteExtent();
            }
            moveToLaterLine();
            budget = consumed;
            continue;
        }
        // Can happen only on the first line, because moving on makes available equal to
        // laterWidth; that is what keeps the loop finite. An empty paragraph with a narrower first
        // line therefore still counts one line.
        if (available < laterWidth) {
            // An empty first line; the extent stays that of the line before it.
            noteExtent();
            moveToLaterLine();
            continue;
        }
        break;
    }
    *y += offsetY;
    return lines;
}

unsigned int CFont::PrintWrappedWithMargins(CFrameInterface* dest, int x, int* y, const CJString& text,
                                            unsigned int width, int spacing, CJustification firstJustification,
                                            unsigned int firstLeftMargin, unsigned int firstRightMargin,
                                            CJustification laterJustification, unsigned int laterLeftMargin,
                                            unsigned int laterRightMargin, unsigned int bulletLeftMargin)
{
    // Stands in for a null y, so the paragraph starts at 0 and the end position is dropped.
    int ignored = 0;
    return LayOutParagraph(dest, x, y ? y : &ignored, text, width, spacing, firstJustification, firstLeftMargin,
                           firstRightMargin, laterJustification, laterLeftMargin, laterRightMargin,
                           bulletLeftMargin, nullptr, nullptr);
}

unsigned int CFont::PrintWrappedWithMargins(CFrameInterface* dest, int x, int* y, const char* text,
                                            unsigned int width, int spacing, CJustification firstJustification,
                                            unsigned int firstLeftMargin, unsigned int firstRightMargin,
                                            CJustification laterJustification, unsigned int laterLeftMargin,
                                            unsigned int laterRightMargin, unsigned int bulletLeftMargin)
{
    return PrintWrappedWithMargins(dest, x, y, CJString(text), width, spacing, firstJustification, firstLeftMargin,
                                   firstRightMargin, laterJustification, laterLeftMargin, laterRightMargin,
                                   bulletLeftMargin);
}

// Runs the layout with no target and a throwaway y. The spacing affects only that y, so it changes
// neither the line count nor the extents.
unsigned int CFont::GetNumLinesWrappedWithMargins(const CJString& text, unsigned int width, int spacing,
                                                  CJustification firstJustification, unsigned int firstLeftMargin,
                                                  unsigned int firstRightMargin, CJustification laterJustification,
                                                  unsigned int laterLeftMargin, unsigned int laterRightMargin,
                                                  unsigned int* widestExtent, unsigned int* lastExtent,
                                                  unsigned int bulletLeftMargin)
{
    int y = 0;
    return LayOutParagraph(nullptr, 0, &y, text, width, spacing, firstJustification, firstLeftMargin,
                           firstRightMargin, laterJustification, laterLeftMargin, laterRightMargin, bulletLeftMargin,
                           widestExtent, lastExtent);
}

// Each newline starts a new paragraph, which begins again with the first-line margins and its own
// bullet test. The local y is passed by address, so each paragraph starts where the one before
// ended.
unsigned int CFont::PrintMultiLineWrappedWithMargins(CFrameInterface* dest, int x, int y, const CJString& text,
                                                     unsigned int width, int spacing,
                                                     CJustification firstJustification, unsigned int firstLeftMargin,
                                                     unsigned int firstRightMargin,
                                                     CJustification laterJustification, unsigned int laterLeftMargin,
                                                     unsigned int laterRightMargin, unsigned int bulletLeftMargin)
{
    // An empty string would normally lay out as no lines at all, and the blank line would vanish.
    // A lone newline is consumed as one character and takes up a line.
    const CJString emptyParagraph("\n");
    const uint32_t length = text.GetLen();
    unsigned int lines = 0;
    uint32_t start = 0;
    while (start < length) {
        const int32_t newline = text.FindCharacter(kNewLine, start);
        const uint32_t end = newline < 0 ? length : uint32_t(newline);
        const CJString paragraph = end == start ? emptyParagraph : text.Mid(start, end - start);
        lines += PrintWrappedWithMargins(dest, x, &y, paragraph, width, spacing, firstJustification, firstLeftMargin,
                                         firstRightMargin, laterJustification, laterLeftMargin, laterRightMargin,
                                         bulletLeftMargin);
        start = end + 1;
    }
    return lines;
}

// ---- The layout cache ----

unsigned int CFont::GetHeightMultiLineWrappedWithMargins(const CJString& text, unsigned int width, int spacing,
                                                         CJustification firstJustification,
                                                         unsigned int firstLeftMargin, unsigned int firstRightMargin,
                                                         CJustification laterJustification,
                                                         unsigned int laterLeftMargin, unsigned int laterRightMargin,
                                                         unsigned int bulletLeftMargin)
{
    // The entry matches only for the same string object with unchanged text and equal layout
    // values. The address is compared first, without being followed; the text comparison then
    // catches a string edited in place or another one at the same address. An equal text in a
    // different object is laid out afresh.
    CMultiLineCache& cache = m_MultiLineCache;
    const bool hit = cache.m_pKey && cache.m_pKey == &text && text.Compare(cache.m_Text) == 0 &&
                     cache.m_Width == width && cache.m_Spacing == spacing &&
                     cache.m_FirstJustification == firstJustification && cache.m_FirstLeftMargin == firstLeftMargin &&
                     cache.m_FirstRightMargin == firstRightMargin &&
                     cache.m_LaterJustification == laterJustification && cache.m_LaterLeftMargin == laterLeftMargin &&
                     cache.m_LaterRightMargin == laterRightMargin && cache.m_BulletLeftMargin == bulletLeftMargin;
    if (!hit) {
        // The inputs must all be stored before the update call, which reads them from the cache
        // and copies the text through this pointer while the caller's string is still alive.
        cache.m_pKey = &text;
        cache.m_Width = width;
        cache.m_Spacing = spacing;
        cache.m_FirstJustification = firstJustification;
        cache.m_FirstLeftMargin = firstLeftMargin;
        cache.m_FirstRightMargin = firstRightMargin;
        cache.m_LaterJustification = laterJustification;
        cache.m_LaterLeftMargin = laterLeftMargin;
        cache.m_LaterRightMargin = laterRightMargin;
        cache.m_BulletLeftMargin = bulletLeftMargin;
        UpdateMultiLineWrappedWithMarginsCache();
    }
    return cache.m_Height;
}

unsigned int CFont::GetMaxWidthMultiLineWrappedWithMargins(const CJString& text, unsigned int width, int spacing,
                                                           CJustification firstJustification,
                                                           unsigned int firstLeftMargin,
                                                           unsigned int firstRightMargin,
                                                           CJustification laterJustification,
                                                           unsigned int laterLeftMargin,
                                                           unsigned int laterRightMargin,
                                                           unsigned int bulletLeftMargin)
{
    // Called for its effect on the cache: it leaves the entry matching these arguments, whether by
    // a hit or a new layout, so the widest extent can be read from it.
    GetHeightMultiLineWrappedWithMargins(text, width, spacing, firstJustification, firstLeftMargin, firstRightMargin,
                                         laterJustification, laterLeftMargin, laterRightMargin, bulletLeftMargin);
    return m_MultiLineCache.m_WidestExtent;
}

// Recomputes the results from the inputs held in the cache entry, splitting the text into
// paragraphs as PrintMultiLineWrappedWithMargins does.
void CFont::UpdateMultiLineWrappedWithMarginsCache()
{
    CMultiLineCache& cache = m_MultiLineCache;
    ++m_MultiLineCacheComputeCount;
    // The layout only raises this value, so without the reset the widest line of the previous text
    // would remain.
    cache.m_WidestExtent = 0;
    cache.m_LastLineExtent = 0;
    // The copy is what later lookups compare against. A null key leaves empty text, which gives no
    // lines and a height of 0.
    cache.m_Text = cache.m_pKey ? *cache.m_pKey : CJString();
    const CJString text(cache.m_Text);
    const uint32_t length = text.GetLen();
    unsigned int lines = 0;
    uint32_t start = 0;
    while (start < length) {
        const int32_t newline = text.FindCharacter(kNewLine, start);
        const uint32_t end = newline < 0 ? length : uint32_t(newline);
        // A blank line counts as one line without a layout call and leaves both extents as they
        // were.
        if (end == start)
            ++lines;
        else
            lines += GetNumLinesWrappedWithMargins(text.Mid(start, end - start), cache.m_Width, cache.m_Spacing,
                                                   cache.m_FirstJustification, cache.m_FirstLeftMargin,
                                                   cache.m_FirstRightMargin, cache.m_LaterJustification,
                                                   cache.m_LaterLeftMargin, cache.m_LaterRightMargin,
                                                   &cache.m_WidestExtent, &cache.m_LastLineExtent,
                                                   cache.m_BulletLeftMargin);
        start = end + 1;
    }
    cache.m_LineCount = lines;
    // Spacing goes between lines only: 3 lines of height 20 with spacing 2 give 64. The test for 0
    // is needed because lines is unsigned and lines - 1 would wrap round.
    const int height = lines ? GetHeightBetweenBottomAndTopLine() * int(lines) + int(lines - 1) * cache.m_Spacing : 0;
    cache.m_Height = unsigned(height);
}
