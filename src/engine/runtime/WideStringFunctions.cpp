/*
 * Provides C-style length, copy, compare, search and number parsing for zero-terminated 16-bit
 * text, with the second operand of comparisons and searches either 16-bit or 8-bit. The
 * comparisons and searches all end in one template loop that reads both kinds of text through
 * Unit, so ordering and case folding agree between them. Integers are parsed directly from the
 * 16-bit units, while floating-point text is first narrowed to 8 bits.
 */
#include "runtime/WideStringFunctions.h"

#include <climits>
#include <cstdlib>

#include "runtime/StringParse.h"

namespace {

// The unit of either kind of text as a character value: 8-bit text counts 0 to 255.
inline int Unit(const uint16_t* s, uint32_t i) { return s[i]; }
// Without the cast, a signed char such as 0xE9 would read as -23 and never equal the 16-bit unit
// 0x00E9.
inline int Unit(const char* s, uint32_t i) { return static_cast<unsigned char>(s[i]); }

template <class T>
int CompareUnits(const uint16_t* a, const T* b, uint32_t n, bool fold)
{
    for (uint32_t i = 0; i < n; ++i) {
        int x = a[i];
        int y = Unit(b, i);
        if (fold) {
            x = CWide::FoldCase(uint16_t(x));
            y = CWide::FoldCase(uint16_t(y));
        }
        // Equal zeros also stop here and give 0, so passing UINT32_MAX as n means "up to the
        // terminator".
        if (x != y || x == 0)
            return x - y;
    }
    return 0;
}

template <class T>
uint32_t PatternLength(const T* pattern)
{
    uint32_t n = 0;
    while (Unit(pattern, n))
        ++n;
    return n;
}

template <class T>
const uint16_t* Find(const uint16_t* s, const T* pattern, bool fold)
{
    const uint32_t n = PatternLength(pattern);
    if (n == 0)
        return s;
    // A match running past the end of s fails at its terminator, because the n pattern units are
    // all nonzero.
    for (const uint16_t* p = s; *p; ++p)
        if (CompareUnits(p, pattern, n, fold) == 0)
            return p;
    return nullptr;
}

int DigitValue(uint16_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z')
        return c - 'A' + 10;
    // 99 exceeds the largest base, 36, so the terminator or any other non-digit ends the digit
    // loop in Strtol.
    return 99;
}

bool IsSpace(uint16_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

uint32_t CWide::Strlen(const uint16_t* s)
{
    uint32_t n = 0;
    while (s[n])
        ++n;
    return n;
}

uint16_t* CWide::Strcpy(uint16_t* dst, const uint16_t* src)
{
    uint32_t i = 0;
    do {
        dst[i] = src[i];
    } while (src[i++]);
    return dst;
}

uint16_t* CWide::Strncpy(uint16_t* dst, const uint16_t* src, uint32_t n)
{
    uint32_t i = 0;
    for (; i < n && src[i]; ++i)
        dst[i] = src[i];
    // Pads the rest with zeros; when src has n or more units, dst gets no terminator.
    for (; i < n; ++i)
        dst[i] = 0;
    return dst;
}

int CWide::Strcmp(const uint16_t* a, const uint16_t* b) { return CompareUnits(a, b, UINT32_MAX, false); }
int CWide::Strcmp(const uint16_t* a, const char* b) { return CompareUnits(a, b, UINT32_MAX, false); }
int CWide::Strncmp(const uint16_t* a, const uint16_t* b, uint32_t n) { return CompareUnits(a, b, n, false); }
int CWide::Strncmp(const uint16_t* a, const char* b, uint32_t n) { return CompareUnits(a, b, n, false); }
int CWide::Stricmp(const uint16_t* a, const uint16_t* b) { return CompareUnits(a, b, UINT32_MAX, true); }
int CWide::Stricmp(const uint16_t* a, const char* b) { return CompareUnits(a, b, UINT32_MAX, true); }
int CWide::Strnicmp(const uint16_t* a, const uint16_t* b, uint32_t n) { return CompareUnits(a, b, n, true); }
int CWide::Strnicmp(const uint16_t* a, const char* b, uint32_t n) { return CompareUnits(a, b, n, true); }

const uint16_t* CWide::Strstr(const uint16_t* s, const uint16_t* pattern) { return Find(s, pattern, false); }
const uint16_t* CWide::Strstr(const uint16_t* s, const char* pattern) { return Find(s, pattern, false); }
const uint16_t* CWide::Stristr(const uint16_t* s, const uint16_t* pattern) { return Find(s, pattern, true); }
const uint16_t* CWide::Stristr(const uint16_t* s, const char* pattern) { return Find(s, pattern, true); }

uint32_t CWide::UnicodeToAscii(char* dst, const uint16_t* src, uint32_t max)
{
    uint32_t n = 0;
    // Keeps the low byte only, so 0x0141 becomes 0x41, and writes no terminator; the caller adds
    // it at the returned count.
    for (; n < max && src[n]; ++n)
        dst[n] = char(src[n] & 0xFF);
    return n;
}

double CWide::Atof(const uint16_t* s)
{
    char text[256];
    // Reads at most 255 units, leaving room for the terminator; longer text is cut.
    const uint32_t n = UnicodeToAscii(text, s, 255);
    text[n] = 0;
    return CLocaleStrtod(text, nullptr);
}

int32_t CWide::Strtol(const uint16_t* s, const uint16_t** end, int base)
{
    const uint16_t* p = s;
    while (IsSpace(*p))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    // The prefix is skipped only when a hex digit follows: "0x1F" gives 31, but "0xg" gives 0 with
    // end at the "x".
    if ((base == 0 || base == 16) && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && DigitValue(p[2]) < 16) {
        p += 2;
        base = 16;
    } else if (base == 0) {
        base = p[0] == '0' ? 8 : 10;
    }
    if (base < 2 || base > 36) {
        if (end)
            *end = s;
        return 0;
    }
    // Negating in 64 bits allows 2147483648 for negative input, so INT32_MIN itself parses without
    // counting as overflow.
    const int64_t limit = negative ? -int64_t(INT32_MIN) : int64_t(INT32_MAX);
    int64_t value = 0;
    bool overflow = false;
    bool anyDigit = false;
    for (; DigitValue(*p) < base; ++p) {
        anyDigit = true;
        // After overflow the digits are still consumed, so end lands past the whole number, but
        // value stops growing and cannot exceed 64 bits.
        if (!overflow) {
            value = value * base + DigitValue(*p);
            if (value > limit)
                overflow = true;
        }
    }
    // With no digits, end returns to the very start, before any skipped spaces or sign.
    if (end)
        *end = anyDigit ? p : s;
    if (!anyDigit)
        return 0;
    if (overflow)
        return negative ? INT32_MIN : INT32_MAX;
    return int32_t(negative ? -value : value);
}

int32_t CWide::Atoi(const uint16_t* s) { return Strtol(s, nullptr, 10); }
