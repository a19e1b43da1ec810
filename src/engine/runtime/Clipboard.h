// Clipboard: text and other data under named formats. On this platform the store is a
// list kept inside the process, so data copied can be pasted only inside the program.
#pragma once

#include <cstddef>

#include "runtime/JString.h"

class CClipboard {
public:
    static CClipboard* Instance();
    ~CClipboard();
    CClipboard(const CClipboard&) = delete;
    CClipboard& operator=(const CClipboard&) = delete;

    // 16-bit text goes out as "UnicodeText" (UTF-16 plus a 2-byte terminator), 8-bit
    // text as "Text" (its bytes plus the 0 byte).
    void SetText(const CJString& text);
    // Prefers "UnicodeText" (made 8-bit when it holds only characters up to 255), then
    // "Text"; false when neither is present.
    bool GetText(CJString* text);
    void Set(const char* format, const unsigned char* bytes, size_t count);
    // The bytes stored under the format, or null. The clipboard keeps the buffer until
    // the next Get; the caller must not free it.
    const unsigned char* Get(const char* format, size_t* count);

    // The platform store. Set keeps a copy of the bytes (an entry of the same format,
    // compared byte for byte, is replaced in place; a new format goes at the end).
    static void HAL_SetClipboardData(const char* format, const unsigned char* data, size_t size);
    // A new copy of the bytes under the format (free it with delete[]), or null; the
    // size is stored only when the format is present.
    static unsigned char* HAL_GetClipboardData(const char* format, size_t* size);

private:
    CClipboard() = default;

    unsigned char* m_pLastGet = nullptr;
};
