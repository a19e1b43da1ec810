// In-place operations on zero-terminated 8-bit text, hex conversion and 64-bit numbers.
// Case folding and white space are the C locale's, whatever the process locale is.
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <locale.h>

extern const char* const WhiteSpaceChars;   // "\t \r\n"
extern const char* const HexChar;           // "0123456789ABCDEF"

bool StripPrefixIfPresent(char* text, const char* prefix);
bool StripSufixIfPresent(char* text, const char* suffix);
bool IsWhiteSpace(int c);                    // the four white-space characters, or 0
char* FindFirstNonWhiteSpace(char* text);
const char* FindFirstNonWhiteSpace(const char* text);
char* FindFirstWhiteSpace(char* text);
const char* FindFirstWhiteSpace(const char* text);
bool IsAllWhiteSpace(const char* text);
void StripWhiteSpace(char* text);
void StripAllBut(char* text, const char* keep);
void ToLower(char* text);
void StringReplaceChar(char* text, char from, char to);
int Rstricmp(const char* a, const char* b);
const char* stristr(const char* text, const char* pattern);
char* stristr(char* text, const char* pattern);
char* AllocateDString(const char* text);     // new[] copy; the caller delete[]s it

int64_t Ratoi64(const char* text);
char* Ri64toa(int64_t value, char* buffer);
char* Ritoa(int32_t value, char* buffer, int radix = 10);

void BinToHexString(char* dst, const uint8_t* bytes, uint32_t count);
uint32_t HexStringToBin(uint8_t* out, const char* hex, uint32_t maxBytes);  // bytes written

// ASCII-only case helpers (the C locale's mapping).
inline int AsciiToLower(int c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }
inline int AsciiToUpper(int c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }
// strcasecmp/strncasecmp as in the C locale.
int AsciiStricmp(const char* a, const char* b);
int AsciiStrnicmp(const char* a, const char* b, uint32_t n);

// While alive, the calling thread formats and parses numbers in the C locale, so a
// decimal comma or grouping of the user's locale never reaches files or texts.
class CCLocaleScope {
public:
    CCLocaleScope();
    ~CCLocaleScope();
    CCLocaleScope(const CCLocaleScope&) = delete;
    CCLocaleScope& operator=(const CCLocaleScope&) = delete;

private:
    locale_t m_Previous;
};

// Locale-independent conversions for callers that parse or print numbers themselves.
double CLocaleStrtod(const char* text, char** end);
int CLocaleVsnprintf(char* buffer, std::size_t size, const char* format, va_list arguments);
