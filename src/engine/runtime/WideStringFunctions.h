// CWide: the C library's string functions for 16-bit (UCS-2) text, with 8-bit variants
// whose second text counts each byte as the character value 0 to 255.
#pragma once

#include <cstdint>

class CWide {
public:
    static uint32_t Strlen(const uint16_t* s);
    static uint16_t* Strcpy(uint16_t* dst, const uint16_t* src);
    static uint16_t* Strncpy(uint16_t* dst, const uint16_t* src, uint32_t n);

    static int Strcmp(const uint16_t* a, const uint16_t* b);
    static int Strcmp(const uint16_t* a, const char* b);
    static int Strncmp(const uint16_t* a, const uint16_t* b, uint32_t n);
    static int Strncmp(const uint16_t* a, const char* b, uint32_t n);
    static int Stricmp(const uint16_t* a, const uint16_t* b);
    static int Stricmp(const uint16_t* a, const char* b);
    static int Strnicmp(const uint16_t* a, const uint16_t* b, uint32_t n);
    static int Strnicmp(const uint16_t* a, const char* b, uint32_t n);

    static const uint16_t* Strstr(const uint16_t* s, const uint16_t* pattern);
    static const uint16_t* Strstr(const uint16_t* s, const char* pattern);
    static const uint16_t* Stristr(const uint16_t* s, const uint16_t* pattern);
    static const uint16_t* Stristr(const uint16_t* s, const char* pattern);

    // Copies min(length, max) units cut to their low byte, without a terminator.
    static uint32_t UnicodeToAscii(char* dst, const uint16_t* src, uint32_t max);

    static double Atof(const uint16_t* s);
    static int32_t Strtol(const uint16_t* s, const uint16_t** end, int base);
    static int32_t Atoi(const uint16_t* s);

    // a..z folded onto A..Z; nothing else.
    static uint16_t FoldCase(uint16_t c) { return (c >= 'a' && c <= 'z') ? uint16_t(c - 32) : c; }
};
