#include "runtime/SprintfLen.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Length modifiers matter only for taking the right argument off the list; the counts
// themselves do not depend on them.
enum class ELength { None, Long, LongLong, IntMax, Size, PtrDiff, LongDouble };

void SkipIntegerArgument(va_list& args, ELength length)
{
    switch (length) {
    case ELength::Long: (void)va_arg(args, long); break;
    case ELength::LongLong: (void)va_arg(args, long long); break;
    case ELength::IntMax: (void)va_arg(args, intmax_t); break;
    case ELength::Size: (void)va_arg(args, size_t); break;
    case ELength::PtrDiff: (void)va_arg(args, ptrdiff_t); break;
    default: (void)va_arg(args, int); break;
    }
}

// One conversion's flags, width, precision and length modifier, as read so far.
struct CConversion {
    uint32_t m_Width = 0;
    bool m_HasWidth = false;
    bool m_InPrecision = false;
    bool m_HasPrecision = false;
    uint32_t m_Precision = 0;
    uint32_t m_Extra = 0;
    ELength m_Length = ELength::None;
};

// Reads a flag, width, precision or length modifier starting with c (p is past c) into the
// conversion, taking a '*' argument off the list; false when c is none of them.
bool ReadModifier(char c, const char*& p, va_list& args, CConversion& conversion)
{
    switch (c) {
    case ' ':
    case '+':
    case '-':
    case 'h': return true;
    case '#': conversion.m_Extra += 2; return true;
    case '.':
        conversion.m_InPrecision = true;
        conversion.m_HasPrecision = true;
        conversion.m_Precision = 0;
        return true;
    case '*': {
        const int value = va_arg(args, int);
        if (conversion.m_InPrecision) {
            // A negative precision counts as none, as in printf.
            conversion.m_HasPrecision = value >= 0;
            conversion.m_Precision = value >= 0 ? uint32_t(value) : 0;
        } else {
            // A negative width means left alignment of the same width.
            conversion.m_HasWidth = true;
            conversion.m_Width = value < 0 ? uint32_t(-(int64_t)value) : uint32_t(value);
        }
        return true;
    }
    case '0':
        if (!conversion.m_InPrecision && !conversion.m_HasWidth)
            return true;  // the zero-padding flag
        [[fallthrough]];
    case '1':
    case '2':
    case '3':
    case '4':
    case '5':
    case '6':
    case '7':
    case '8':
    case '9': {
        uint32_t value = uint32_t(c - '0');
        while (*p >= '0' && *p <= '9') {
            if (value < 100000000u)
                value = value * 10 + uint32_t(*p - '0');
            ++p;
        }
        if (conversion.m_InPrecision) {
            conversion.m_Precision = value;
        } else {
            conversion.m_Width = value;
            conversion.m_HasWidth = true;
        }
        return true;
    }
    case 'l':
        conversion.m_Length = conversion.m_Length == ELength::Long ? ELength::LongLong : ELength::Long;
        return true;
    case 'q': conversion.m_Length = ELength::LongLong; return true;
    case 'L': conversion.m_Length = ELength::LongDouble; return true;
    case 'j': conversion.m_Length = ELength::IntMax; return true;
    case 'z': conversion.m_Length = ELength::Size; return true;
    case 't': conversion.m_Length = ELength::PtrDiff; return true;
    default: return false;
    }
}

// The estimate for conversion character c, its argument taken off the list; false when c is
// no conversion (it is skipped and the conversion goes on).
bool ReadConversion(char c, va_list& args, const CConversion& conversion, uint32_t* count)
{
    switch (c) {
    case '%': *count = 1; return true;
    case 'c':
        (void)va_arg(args, int);
        *count = 1;
        return true;
    case 'd':
    case 'i':
    case 'u':
    // Hex and octal are not among the engine's listed conversions; counting them as
    // integers keeps the estimate above the text and the argument walk in step.
    case 'x':
    case 'X':
    case 'o':
        SkipIntegerArgument(args, conversion.m_Length == ELength::LongDouble ? ELength::LongLong : conversion.m_Length);
        *count = 32;
        return true;
    case 'p':
        (void)va_arg(args, void*);
        *count = 2 + 2 * uint32_t(sizeof(void*));  // "0x" and every hex digit of a pointer
        return true;
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
        if (conversion.m_Length == ELength::LongDouble)
            (void)va_arg(args, long double);
        else
            (void)va_arg(args, double);
        *count = 64;
        return true;
    case 's': {
        const char* text = va_arg(args, const char*);
        if (!text)
            *count = 6;  // "(null)"
        else if (conversion.m_HasPrecision)
            *count = uint32_t(strnlen(text, conversion.m_Precision));
        else
            *count = uint32_t(std::strlen(text));
        return true;
    }
    case 'S':
        (void)va_arg(args, const void*);
        *count = 0;
        return true;
    case 'C':
        (void)va_arg(args, int);
        *count = 0;
        return true;
    default: return false;  // anything else is skipped
    }
}

}  // namespace

uint32_t GetSprintfResultLen(const char* format, va_list arguments)
{
    va_list args;
    va_copy(args, arguments);
    uint32_t total = 0;
    const char* p = format;
    while (*p) {
        if (*p != '%') {
            ++total;
            ++p;
            continue;
        }
        ++p;
        CConversion conversion;
        bool ended = false;
        uint32_t count = 0;
        while (*p && !ended) {
            const char c = *p++;
            if (!ReadModifier(c, p, args, conversion))
                ended = ReadConversion(c, args, conversion, &count);
        }
        if (!ended)
            break;  // the format ended inside a conversion
        if (conversion.m_HasWidth && count < conversion.m_Width)
            count = conversion.m_Width;
        total += count + conversion.m_Extra;
    }
    va_end(args);
    return total;
}
