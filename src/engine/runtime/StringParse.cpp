/*
 * Compares, searches and edits zero-terminated text, and converts it to and from hex digits and
 * numbers. The case-insensitive functions all fold through AsciiToLower and the white-space
 * functions all ask IsSpaceChar, so neither follows the user's locale. Edits happen in the
 * caller's buffer and never lengthen the text; AllocateDString is the function that hands out new
 * memory. The floating-point parser and the formatter share one C locale object, which is either
 * passed to the call or installed on the calling thread for its duration.
 */
#include "runtime/StringParse.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

const char* const WhiteSpaceChars = "\t \r\n";
const char* const HexChar = "0123456789ABCDEF";

namespace {

bool IsSpaceChar(int c) { return c == '\t' || c == ' ' || c == '\r' || c == '\n'; }

locale_t GetCLocale()
{
    // Made on first use and kept, since every CCLocaleScope and CLocaleStrtod call uses the same
    // object.
    static locale_t s_CLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return s_CLocale;
}

}  // namespace

int AsciiStricmp(const char* a, const char* b)
{
    // Read as unsigned bytes, so characters above 127 order after ASCII whether or not char is
    // signed.
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b);
    for (;; ++x, ++y) {
        const int cx = AsciiToLower(*x);
        const int cy = AsciiToLower(*y);
        // Two zeros end both texts together and give 0. If one text ends first its 0 differs from
        // the other's character: "ab" against "abc" gives 0 - 99 = -99.
        if (cx != cy || cx == 0)
            return cx - cy;
    }
}

int AsciiStrnicmp(const char* a, const char* b, uint32_t n)
{
    const unsigned char* x = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* y = reinterpret_cast<const unsigned char*>(b);
    for (uint32_t i = 0; i < n; ++i) {
        const int cx = AsciiToLower(x[i]);
        const int cy = AsciiToLower(y[i]);
        if (cx != cy || cx == 0)
            return cx - cy;
    }
    return 0;
}

bool StripPrefixIfPresent(char* text, const char* prefix)
{
    const size_t n = std::strlen(prefix);
    // The comparison stops at the end of text, so a text shorter than the prefix just fails to
    // match.
    if (AsciiStrnicmp(text, prefix, uint32_t(n)) != 0)
        return false;
    // The ranges overlap, hence memmove; the + 1 brings the terminator along.
    std::memmove(text, text + n, std::strlen(text + n) + 1);
    return true;
}

bool StripSufixIfPresent(char* text, const char* suffix)
{
    const size_t n = std::strlen(suffix);
    const size_t length = std::strlen(text);
    if (n == 0 || n > length)
        return false;
    // The tail has exactly n characters: for "Map.TXT" and ".txt" it starts at 7 - 4 = 3, the dot.
    if (AsciiStricmp(text + length - n, suffix) != 0)
        return false;
    text[length - n] = 0;
    return true;
}

// Unlike IsSpaceChar, this counts the terminator as white space; the scanning loops need the
// stricter test to stop at the end.
bool IsWhiteSpace(int c) { return c == 0 || IsSpaceChar(c); }

const char* FindFirstNonWhiteSpace(const char* text)
{
    while (*text && IsSpaceChar((unsigned char)*text))
        ++text;
    return text;
}

char* FindFirstNonWhiteSpace(char* text)
{
    return const_cast<char*>(FindFirstNonWhiteSpace(static_cast<const char*>(text)));
}

const char* FindFirstWhiteSpace(const char* text)
{
    while (*text && !IsSpaceChar((unsigned char)*text))
        ++text;
    return text;
}

char* FindFirstWhiteSpace(char* text)
{
    return const_cast<char*>(FindFirstWhiteSpace(static_cast<const char*>(text)));
}

bool IsAllWhiteSpace(const char* text) { return *FindFirstNonWhiteSpace(text) == 0; }

void StripWhiteSpace(char* text)
{
    // out never gets ahead of in, so no character is overwritten before it has been read.
    char* out = text;
    for (const char* in = text; *in; ++in)
        if (!IsSpaceChar((unsigned char)*in))
            *out++ = *in;
    *out = 0;
}

void StripAllBut(char* text, const char* keep)
{
    char* out = text;
    // strchr would also find the terminator of keep, but the loop ends before a 0 is looked up.
    for (const char* in = text; *in; ++in)
        if (std::strchr(keep, *in))
            *out++ = *in;
    *out = 0;
}

void ToLower(char* text)
{
    for (; *text; ++text)
        if (*text >= 'A' && *text <= 'Z')
            *text = char(*text + 32);
}

void StringReplaceChar(char* text, char from, char to)
{
    for (; *text; ++text)
        if (*text == from)
            *text = to;
}

int Rstricmp(const char* a, const char* b) { return AsciiStricmp(a, b); }

const char* stristr(const char* text, const char* pattern)
{
    // An empty text gives null even for an empty pattern; in any other text an empty pattern
    // matches at the start.
    if (!*text)
        return nullptr;
    const size_t n = std::strlen(pattern);
    for (const char* p = text; *p; ++p)
        if (AsciiStrnicmp(p, pattern, uint32_t(n)) == 0)
            return p;
    return nullptr;
}

char* stristr(char* text, const char* pattern)
{
    return const_cast<char*>(stristr(static_cast<const char*>(text), pattern));
}

char* AllocateDString(const char* text)
{
    if (!text)
        return nullptr;
    const size_t n = std::strlen(text);
    char* copy = new char[n + 1];
    std::memcpy(copy, text, n + 1);
    return copy;
}

int64_t Ratoi64(const char* text) { return std::strtoll(text, nullptr, 10); }

char* Ri64toa(int64_t value, char* buffer)
{
    // The buffer needs up to 21 bytes: a sign, 19 digits and the terminator.
    std::sprintf(buffer, "%lld", (long long)value);
    return buffer;
}

char* Ritoa(int32_t value, char* buffer, int /*radix*/)
{
    // The longest result, "-2147483648", needs 12 bytes with its terminator.
    std::sprintf(buffer, "%d", value);
    return buffer;
}

// Writes the high four bits of each byte first, so dst needs 2 * count + 1 bytes; 0x3F becomes
// "3F".
void BinToHexString(char* dst, const uint8_t* bytes, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i) {
        *dst++ = HexChar[bytes[i] >> 4];
        *dst++ = HexChar[bytes[i] & 15];
    }
    *dst = 0;
}

namespace {
int HexDigitValue(unsigned char c)
{
    // Characters are not validated: anything outside the digits gives some value.
    if (c >= 'a')
        return c - 87;
    // The ranges are tested from the highest character code down: 'a' is 97 - 87 = 10, 'A' is 65 -
    // 55 = 10 and '0' is 48 - 48 = 0.
    if (c >= 'A')
        return c - 55;
    return c - 48;
}
}  // namespace

uint32_t HexStringToBin(uint8_t* out, const char* hex, uint32_t maxBytes)
{
    // An odd last digit is dropped: "ABC" gives one byte.
    uint32_t count = uint32_t(std::strlen(hex) / 2);
    if (count > maxBytes)
        count = maxBytes;
    const unsigned char* in = reinterpret_cast<const unsigned char*>(hex);
    for (uint32_t i = 0; i < count; ++i)
        out[i] = uint8_t(HexDigitValue(in[2 * i]) * 16 + HexDigitValue(in[2 * i + 1]));
    return count;
}

// uselocale changes only the calling thread and answers the locale it replaced. Scopes can
// therefore nest, but each must end on the thread that began it.
CCLocaleScope::CCLocaleScope() : m_Previous(uselocale(GetCLocale())) {}

CCLocaleScope::~CCLocaleScope() { uselocale(m_Previous); }

double CLocaleStrtod(const char* text, char** end) { return strtod_l(text, end, GetCLocale()); }

int CLocaleVsnprintf(char* buffer, std::size_t size, const char* format, va_list arguments)
{
    // vsnprintf takes no locale argument, so the thread's locale is switched around the call.
    CCLocaleScope scope;
    return std::vsnprintf(buffer, size, format, arguments);
}
