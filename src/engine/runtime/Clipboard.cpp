// The clipboard: text conversions over named formats, and the in-process store behind them.
#include "runtime/Clipboard.h"

#include <cstring>
#include <new>

namespace {

// One entry of the store: a private copy of the bytes under a format name.
struct CClipData {
    // Copies both the name and the bytes, so the caller may free its own at once. A failed
    // allocation leaves the entry invalid, which the creator must check with IsValid before
    // linking it. Null data gives an entry of size 0, whatever size was passed.
    CClipData(const char* format, const unsigned char* data, size_t size)
    {
        size_t length = std::strlen(format);
        m_pFormat = new (std::nothrow) char[length + 1];
        // At least one byte is requested, so an empty entry still has a buffer and counts as
        // valid.
        m_pData = new (std::nothrow) unsigned char[size ? size : 1];
        if (!m_pFormat || !m_pData)
            return;
        std::memcpy(m_pFormat, format, length + 1);
        if (size && data)
            std::memcpy(m_pData, data, size);
        m_Size = data ? size : 0;
    }
    ~CClipData()
    {
        delete[] m_pData;
        delete[] m_pFormat;
    }
    // The entry owns two raw buffers; a copy would free them twice.
    CClipData(const CClipData&) = delete;
    CClipData& operator=(const CClipData&) = delete;

    bool IsValid() const { return m_pFormat && m_pData; }

    unsigned char* m_pData = nullptr;
    size_t m_Size = 0;
    char* m_pFormat = nullptr;
    // Link to the next entry, not owned by this one: the store's destructor walks the chain and
    // deletes each entry.
    CClipData* m_pNext = nullptr;
};

struct CClipStore {
    CClipData* m_pHead = nullptr;
    ~CClipStore()
    {
        while (m_pHead) {
            CClipData* next = m_pHead->m_pNext;
            delete m_pHead;
            m_pHead = next;
        }
    }
};

CClipStore& Store()
{
    static CClipStore s_Store;
    return s_Store;
}

// Format names are compared exactly, including case. The entry stays owned by the store and is
// gone once its format is replaced or removed.
CClipData* FindEntry(const char* format)
{
    for (CClipData* entry = Store().m_pHead; entry; entry = entry->m_pNext) {
        if (std::strcmp(entry->m_pFormat, format) == 0)
            return entry;
    }
    return nullptr;
}

void RemoveEntry(const char* format)
{
    // Walking the links rather than the entries lets the head be unlinked like any other. Stopping
    // at the first match is enough, since storing keeps one entry per format.
    for (CClipData** link = &Store().m_pHead; *link; link = &(*link)->m_pNext) {
        if (std::strcmp((*link)->m_pFormat, format) == 0) {
            CClipData* entry = *link;
            *link = entry->m_pNext;
            delete entry;
            return;
        }
    }
}

const char* const kUnicodeTextFormat = "UnicodeText";
const char* const kTextFormat = "Text";

}  // namespace

void CClipboard::HAL_SetClipboardData(const char* format, const unsigned char* data, size_t size)
{
    if (!format)
        return;
    // The new entry is built completely before the old one is touched, so running out of memory
    // leaves the earlier data in place.
    CClipData* entry = new (std::nothrow) CClipData(format, data, size);
    if (!entry)
        return;
    if (!entry->IsValid()) {
        delete entry;
        return;
    }
    for (CClipData** link = &Store().m_pHead;; link = &(*link)->m_pNext) {
        if (!*link) {
            *link = entry;
            return;
        }
        // The new entry takes over the old one's place in the chain; an unknown format goes to the
        // end.
        if (std::strcmp((*link)->m_pFormat, format) == 0) {
            entry->m_pNext = (*link)->m_pNext;
            delete *link;
            *link = entry;
            return;
        }
    }
}

// The caller owns the returned copy and frees it with delete[]. An entry of size 0 still gives a
// non-null pointer, which tells it from a missing format; when null is returned, the size is left
// unwritten.
unsigned char* CClipboard::HAL_GetClipboardData(const char* format, size_t* size)
{
    if (!format)
        return nullptr;
    CClipData* entry = FindEntry(format);
    if (!entry)
        return nullptr;
    unsigned char* copy = new (std::nothrow) unsigned char[entry->m_Size ? entry->m_Size : 1];
    if (!copy)
        return nullptr;
    if (entry->m_Size)
        std::memcpy(copy, entry->m_pData, entry->m_Size);
    if (size)
        *size = entry->m_Size;
    return copy;
}

CClipboard* CClipboard::Instance()
{
    static CClipboard s_Clipboard;
    return &s_Clipboard;
}

CClipboard::~CClipboard()
{
    delete[] m_pLastGet;
}

void CClipboard::Set(const char* format, const unsigned char* bytes, size_t count)
{
    HAL_SetClipboardData(format, bytes, count);
}

// The returned bytes belong to the clipboard and last until the next Get, which GetText also
// calls.
const unsigned char* CClipboard::Get(const char* format, size_t* count)
{
    delete[] m_pLastGet;
    m_pLastGet = HAL_GetClipboardData(format, count);
    return m_pLastGet;
}

void CClipboard::SetText(const CJString& text)
{
    // A copy replaces whatever text was there in either form; otherwise a paste could
    // find the older text under the format it prefers.
    if (text.IsUnicode()) {
        uint32_t length = text.GetLen();
        // Two bytes per character plus a two-byte terminator: "Hi" takes 2 * 2 + 2 = 6 bytes.
        size_t size = size_t(length) * 2 + 2;
        unsigned char* bytes = new (std::nothrow) unsigned char[size];
        if (!bytes)
            return;
        for (uint32_t i = 0; i < length; ++i) {
            uint16_t c = text.GetCharacter(i);
            // The low byte goes first whatever the machine's byte order; GetText puts the
            // characters together the same way.
            bytes[2 * i] = uint8_t(c & 0xFF);
            bytes[2 * i + 1] = uint8_t(c >> 8);
        }
        bytes[size - 2] = 0;
        bytes[size - 1] = 0;
        HAL_SetClipboardData(kUnicodeTextFormat, bytes, size);
        delete[] bytes;
        RemoveEntry(kTextFormat);
    } else {
        // The extra byte stores the terminating zero too: "abc" is kept as 4 bytes.
        HAL_SetClipboardData(kTextFormat, reinterpret_cast<const unsigned char*>(text.GetCharPtr()),
                             size_t(text.GetLen()) + 1);
        RemoveEntry(kUnicodeTextFormat);
    }
}

// Prefers the Unicode form and falls back to plain text. Answers true for an empty text as well,
// and false when neither form can be read, leaving the target untouched. A null target only asks
// whether text is there.
bool CClipboard::GetText(CJString* text)
{
    size_t size = 0;
    if (const unsigned char* bytes = Get(kUnicodeTextFormat, &size)) {
        // Read only what is there: up to the first 0 character or the end of the data.
        size_t units = size / 2;
        // One more than the whole characters, for the terminator. An odd last byte is ignored: 7
        // bytes give 3 characters and an array of 4.
        uint16_t* characters = new (std::nothrow) uint16_t[units + 1];
        if (!characters)
            return false;
        size_t n = 0;
        for (; n < units; ++n) {
            uint16_t c = uint16_t(bytes[2 * n] | (bytes[2 * n + 1] << 8));
            if (c == 0)
                break;
            characters[n] = c;
        }
        characters[n] = 0;
        CJString result;
        if (n > 0)
            result.SetUnicode(characters, uint32_t(n));
        delete[] characters;
        // Text stored as Unicode but holding only ASCII characters is handed back in the narrow
        // form.
        if (result.GetContainsOnlyAsciiCharacters())
            result.ConvertToASCII();
        if (text)
            *text = result;
        return true;
    }
    if (const unsigned char* bytes = Get(kTextFormat, &size)) {
        const char* characters = reinterpret_cast<const char*>(bytes);
        size_t n = 0;
        // The size is tested first, so data stored through Set without a terminating zero is not
        // read past its end.
        while (n < size && characters[n])
            ++n;
        if (text) {
            if (n > 0)
                text->Set(characters, uint32_t(n));
            else
                text->Empty();
        }
        return true;
    }
    return false;
}
