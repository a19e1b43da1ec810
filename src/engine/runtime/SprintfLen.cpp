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
        uint32_t width = 0;
        bool hasWidth = false;
        bool inPrecision = false;
        bool hasPrecision = false;
        uint32_t precision = 0;
        uint32_t extra = 0;
        ELength length = ELength::None;
        bool ended = false;
        uint32_t count = 0;
        while (*p && !ended) {
            const char c = *p++;
            switch (c) {
            case ' ':
            case '+':
            case '-':
                break;
            case '#':
                extra += 2;
                break;
            case '.':
                inPrecision = true;
                hasPrecision = true;
                precision = 0;
                break;
            case '*': {
                const int value = va_arg(args, int);
                if (inPrecision) {
                    // A negative precision counts as none, as in printf.
                    hasPrecision = value >= 0;
                    precision = value >= 0 ? uint32_t(value) : 0;
                } else {
                    // A negative width means left alignment of the same width.
                    hasWidth = true;
                    width = value < 0 ? uint32_t(-(int64_t)value) : uint32_t(value);
                }
                break;
            }
            case '0':
                if (!inPrecision && !hasWidth)
                    break;  // the zero-padding flag
                [[fallthrough]];
            case '1': case '2': case '3': case '4': case '5': case '6': case '7': case '8': case '9': {
                uint32_t value = uint32_t(c - '0');
                while (*p >= '0' && *p <= '9') {
                    if (value < 100000000u)
                        value = value * 10 + uint32_t(*p - '0');
                    ++p;
                }
                if (inPrecision) {
                    precision = value;
                } else {
                    width = value;
                    hasWidth = true;
                }
                break;
            }
            case 'h':
                break;
            case 'l':
                length = length == ELength::Long ? ELength::LongLong : ELength::Long;
                break;
            case 'q':
                length = ELength::LongLong;
                break;
            case 'L':
                length = ELength::LongDouble;
                break;
            case 'j':
                length = ELength::IntMax;
                break;
            case 'z':
                length = ELength::Size;
                break;
            case 't':
                length = ELength::PtrDiff;
                break;
            case '%':
                count = 1;
                ended = true;
                break;
            case 'c':
                (void)va_arg(args, int);
                count = 1;
                ended = true;
                break;
            case 'd':
            case 'i':
            case 'u':
            // Hex and octal are not among the engine's listed conversions; counting them as
            // integers keeps the estimate above the text and the argument walk in step.
            case 'x':
            case 'X':
            case 'o':
                SkipIntegerArgument(args, length == ELength::LongDouble ? ELength::LongLong : length);
                count = 32;
                ended = true;
                break;
            case 'p':
                (void)va_arg(args, void*);
                count = 2 + 2 * uint32_t(sizeof(void*));  // "0x" and every hex digit of a pointer
                ended = true;
                break;
            case 'e':
            case 'E':
            case 'f':
            case 'F':
            case 'g':
            case 'G':
            case 'a':
            case 'A':
                if (length == ELength::LongDouble)
                    (void)va_arg(args, long double);
                else
                    (void)va_arg(args, double);
                count = 64;
                ended = true;
                break;
            case 's': {
                const char* text = va_arg(args, const char*);
                if (!text)
                    count = 6;  // "(null)"
                else if (hasPrecision)
                    count = uint32_t(strnlen(text, precision));
                else
                    count = uint32_t(std::strlen(text));
                ended = true;
                break;
            }
            case 'S':
                (void)va_arg(args, const void*);
                count = 0;
                ended = true;
                break;
            case 'C':
                (void)va_arg(args, int);
                count = 0;
                ended = true;
                break;
            default:
                break;  // anything else is skipped
            }
        }
        if (!ended)
            break;  // the format ended inside a conversion
        if (hasWidth && count < width)
            count = width;
        total += count + extra;
    }
    va_end(args);
    return total;
}
