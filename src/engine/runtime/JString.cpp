/*
 * Implements a copy-on-write string whose text sits in one reference-counted block of 8-bit or
 * 16-bit characters. Copies share a block; a change either writes in place once the block has a
 * single owner, or builds a new block, swaps it in and releases the old one last, so that
 * arguments pointing into the old text stay readable. A string turns 16-bit when a value above 255
 * or 16-bit text comes in. The length is not stored but measured up to the terminating 0.
 * Searching, placeholder formatting, path joining and a length-prefixed file form, which carries
 * 16-bit text as hex digits, are built on these blocks.
 */
#include "runtime/JString.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "runtime/Fatal.h"
#include "runtime/File.h"
#include "runtime/LocalizedText.h"
#include "runtime/MemoryPoolArray.h"
#include "runtime/StringParse.h"
#include "runtime/WideStringFunctions.h"

// The block header. The characters start right after it; the three bytes after the wide
// flag keep them 4-aligned, so 16-bit characters are read and written as aligned units.
struct CJString::SBlock {
    // Number of strings holding this block. Writing into the characters is allowed only while it
    // is 1, since other holders would see the change.
    uint32_t m_RefCount;
    // Fixed once the block is made: FreeBlock works out the size to give back from it. Room for 5
    // characters is stored as 5 in an 8-bit block and as 11 in a 16-bit one, and 11 / 2 gives 5
    // again.
    uint32_t m_Capacity;  // 8-bit: characters that fit; 16-bit: 2 x characters + 1
    uint8_t m_Wide;
    uint8_t m_Pad[3];
};
static_assert(sizeof(CJString::SBlock) == 12, "the character block header is 12 bytes");

// FormatTimeHMS and FormatNumber copy the separators they need into a plain CJString on each call
// instead of keeping a copy of their own.
CTranslatedJString HourMinuteSeparatorString(":", "Hours:Minutes separator");
CTranslatedJString MinuteSecondsSeparatorString(":", "Minutes:Seconds separator");
CTranslatedJString SecondsHundredthsSeparatorString(".", "Seconds.Hundredths separator");
CTranslatedJString DaysAbreviationString("d", "\"d\" is short for the days");
CTranslatedJString MinutesSuffixString("m", "suffix indicating minutes");
CTranslatedJString SecondsSuffixString("s", "suffix indicating seconds");
CTranslatedJString ThousandsSeparatorString(",", "Thousands Separator");

namespace {

using SBlock = CJString::SBlock;

// The shared empty block: constant-initialised, so strings built during static
// initialisation of any file can use it. Its count never reaches 0.
struct SEmptyBlock {
    // The characters must follow the header directly, because Chars8 and Chars16 look for them
    // there. Two zero units make the text read as empty at either width.
    SBlock m_Header;
    uint16_t m_Chars[2];
};
// The count starts at 1 for the block itself, so balanced AddRef and ReleaseBlock calls from
// strings bring it back to 1 at the lowest. Room 0 makes every writer that needs space move to a
// block of its own.
SEmptyBlock s_EmptyBlock = {{1, 0, 0, {0, 0, 0}}, {0, 0}};

inline SBlock* EmptyBlock() { return &s_EmptyBlock.m_Header; }

// Added to m_Capacity this gives the whole allocation. For 5 characters: 5 + 13 = 18 bytes in
// 8-bit form (12 + 6), and 11 + 13 = 24 in 16-bit form (12 + 2 x 6).
constexpr uint32_t kBlockOverhead = uint32_t(sizeof(SBlock)) + 1;  // header and last terminator byte
// A 16-bit block of this many characters takes just under 2^31 bytes, and an index into it also
// fits the int32_t the searches answer.
constexpr uint32_t kMaxCharacters = 0x3FFFFFF0u;                    // keeps every size in 32 bits

inline char* Chars8(SBlock* b) { return reinterpret_cast<char*>(b + 1); }
inline const char* Chars8(const SBlock* b) { return reinterpret_cast<const char*>(b + 1); }
inline uint16_t* Chars16(SBlock* b) { return reinterpret_cast<uint16_t*>(b + 1); }
inline const uint16_t* Chars16(const SBlock* b) { return reinterpret_cast<const uint16_t*>(b + 1); }

inline bool IsWide(const SBlock* b) { return b->m_Wide != 0; }
inline uint32_t CharCapacity(const SBlock* b) { return IsWide(b) ? b->m_Capacity / 2 : b->m_Capacity; }

// Walks the text up to its 0 each time, so the cost grows with the text; loops in this file read
// the length once and keep it.
inline uint32_t BlockLength(const SBlock* b)
{
    return IsWide(b) ? CWide::Strlen(Chars16(b)) : uint32_t(std::strlen(Chars8(b)));
}

inline uint16_t CharAt(const SBlock* b, uint32_t i)
{
    // The cast through unsigned char makes an 8-bit 0xE4 read as 228 rather than -28, so it equals
    // the same character in a 16-bit block.
    return IsWide(b) ? Chars16(b)[i] : uint16_t(static_cast<unsigned char>(Chars8(b)[i]));
}

// Writes one character value; in an 8-bit block the value must be 255 or below.
inline void PutAt(SBlock* b, uint32_t i, uint16_t c)
{
    if (IsWide(b))
        Chars16(b)[i] = c;
    else
        Chars8(b)[i] = char(c);
}

// A new block with room for n characters, holding the empty text, count 1.
SBlock* NewBlock(uint32_t n, bool wide)
{
    // Tested before the sizes are computed: 2 * n + 1 for a very large n would wrap in 32 bits and
    // give a block far too small.
    if (n > kMaxCharacters)
        FatalSystemMessage("FATAL ERROR!", "A string grew past the largest size a string can have.");
    const uint32_t capacity = wide ? 2 * n + 1 : n;
    void* memory = CMemoryPoolArray::Instance()->Allocate(capacity + kBlockOverhead);
    SBlock* b = new (memory) SBlock;
    b->m_RefCount = 1;
    b->m_Capacity = capacity;
    b->m_Wide = wide ? 1 : 0;
    b->m_Pad[0] = b->m_Pad[1] = b->m_Pad[2] = 0;
    // The first character and the terminator after the last character are both 0.
    if (wide) {
        Chars16(b)[0] = 0;
        Chars16(b)[n] = 0;
    } else {
        Chars8(b)[0] = 0;
        Chars8(b)[n] = 0;
    }
    return b;
}

// The size passed must be the one NewBlock asked for, which is why it is derived from m_Capacity
// in the same way.
void FreeBlock(SBlock* b)
{
    CMemoryPoolArray::FreeToInstance(b, b->m_Capacity + kBlockOverhead);
}

inline SBlock* AddRef(SBlock* b)
{
    ++b->m_RefCount;
    return b;
}

inline void ReleaseBlock(SBlock* b)
{
    // The test against the empty block keeps static memory from ever being handed to the pool.
    if (--b->m_RefCount == 0 && b != EmptyBlock())
        FreeBlock(b);
}

// Copies n characters of either width into a block at index at (the block must be wide
// enough for them).
void CopyInto(SBlock* b, uint32_t at, const SBlock* from, uint32_t start, uint32_t n)
{
    if (n == 0)
        return;
    // With equal widths the bytes are moved in one go, and memmove allows both ranges to lie in
    // one block. With different widths each value is converted singly; going from 16 to 8 bits
    // would keep just the low byte, so callers choose a wide target when either source is wide.
    if (IsWide(b) == IsWide(from)) {
        if (IsWide(b))
            std::memmove(Chars16(b) + at, Chars16(from) + start, size_t(n) * 2);
        else
            std::memmove(Chars8(b) + at, Chars8(from) + start, n);
    } else {
        for (uint32_t i = 0; i < n; ++i)
            PutAt(b, at + i, CharAt(from, start + i));
    }
}

inline void Terminate(SBlock* b, uint32_t at)
{
    // The empty block is shared by many strings and must not be written; its text already ends at
    // 0.
    if (b == EmptyBlock())
        return;
    PutAt(b, at, 0);
}

// A plain char holding 0xE4 arrives as -28 and becomes 228, the value CharAt reads for it.
// Positive values keep their low 16 bits.
inline int NormaliseCharacter(int c)
{
    // A negative value is a sign-extended 8-bit character.
    return c < 0 ? (c & 0xFF) : (c & 0xFFFF);
}

// These four values are the whole notion of white space for trimming, stripping and title case;
// the terminator 0 is not among them, so scans over spaces stop at the end of the text.
inline bool IsSpaceValue(uint32_t c) { return c == '\t' || c == ' ' || c == '\r' || c == '\n'; }

inline bool IsAsciiLetter(uint32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Generic comparison of character values over at most n characters.
template <class A, class B>
int CompareValues(A a, B b, uint32_t n, bool fold)
{
    // Passing UINT32_MAX for n means no limit, which works because the loop also stops at the
    // first 0. "ab" against "abc" gets to index 2 and answers 0 - 'c', a negative number. Callers
    // may rely on the sign, not the size. With n = 0 the texts count as equal.
    for (uint32_t i = 0; i < n; ++i) {
        int x = a(i);
        int y = b(i);
        if (fold) {
            x = CWide::FoldCase(uint16_t(x));
            y = CWide::FoldCase(uint16_t(y));
        }
        if (x != y || x == 0)
            return x - y;
    }
    return 0;
}

// A view of 8-bit text as character values, with null counting as empty.
struct STextView {
    const char* m_pText;
    // For a null text each index reads as 0, so a comparison sees an empty string at once without
    // a separate test in the callers.
    int operator()(uint32_t i) const { return m_pText ? static_cast<unsigned char>(m_pText[i]) : 0; }
};

struct SBlockView {
    const SBlock* m_pBlock;
    int operator()(uint32_t i) const { return CharAt(m_pBlock, i); }
};

// EncodeUnicodeAsHex writes this marker and DecodeHexUnicode looks for it; the length below must
// be kept equal to its 12 characters.
const char kHexMarker[] = "UNICODE-HEX<";
constexpr uint32_t kHexMarkerLength = 12;

}  // namespace

// ---- Construction and assignment ----------------------------------------------------

CJString::CJString() : m_pBlock(AddRef(EmptyBlock())) {}

// The string starts on the empty block, as the other constructors do, because Set releases
// whatever block the member holds and so needs a valid one there.
CJString::CJString(const char* text) : m_pBlock(AddRef(EmptyBlock()))
{
    if (text && *text)
        Set(text, uint32_t(std::strlen(text)));
}

CJString::CJString(const char* text, uint32_t length) : m_pBlock(AddRef(EmptyBlock()))
{
    Set(text, length);
}

CJString::CJString(const uint16_t* text) : m_pBlock(AddRef(EmptyBlock())) { SetUnicode(text); }

// A zero length leaves the 8-bit empty block in place, where SetUnicode would allocate a 16-bit
// block without room.
CJString::CJString(const uint16_t* text, uint32_t length) : m_pBlock(AddRef(EmptyBlock()))
{
    if (text && length)
        SetUnicode(text, length);
}

// Joins two texts with a single allocation. The lengths are upper limits: strnlen stops at an
// earlier 0, and a null text counts as length 0.
CJString::CJString(const char* first, uint32_t firstLength, const char* second, uint32_t secondLength)
    : m_pBlock(AddRef(EmptyBlock()))
{
    const uint32_t a = first ? uint32_t(strnlen(first, firstLength)) : 0;
    const uint32_t b = second ? uint32_t(strnlen(second, secondLength)) : 0;
    if (a + b == 0)
        return;
    SBlock* block = NewBlock(a + b, false);
    if (a)
        std::memcpy(Chars8(block), first, a);
    if (b)
        std::memcpy(Chars8(block) + a, second, b);
    Chars8(block)[a + b] = 0;
    ReleaseBlock(m_pBlock);
    m_pBlock = block;
}

CJString::CJString(int character, uint32_t count) : m_pBlock(AddRef(EmptyBlock()))
{
    Concatenate(character, count);
}

CJString::CJString(const CJString& other) : m_pBlock(AddRef(other.m_pBlock)) {}

// The source is put on the empty block instead of null, so it remains a usable string. The count
// of the moved block does not change, since one holder replaced another.
CJString::CJString(CJString&& other) noexcept : m_pBlock(other.m_pBlock)
{
    other.m_pBlock = AddRef(EmptyBlock());
}

CJString::~CJString()
{
    Release();
    m_pBlock = nullptr;
}

void CJString::Release()
{
    if (m_pBlock)
        ReleaseBlock(m_pBlock);
}

CJString& CJString::operator=(const CJString& other)
{
    Set(other);
    return *this;
}

// Without the self test, moving a string onto itself would put it on the empty block and then
// release its own text.
CJString& CJString::operator=(CJString&& other) noexcept
{
    if (this != &other) {
        SBlock* old = m_pBlock;
        m_pBlock = other.m_pBlock;
        other.m_pBlock = AddRef(EmptyBlock());
        ReleaseBlock(old);
    }
    return *this;
}

CJString& CJString::operator=(const char* text)
{
    Set(text);
    return *this;
}

// Overwrites the block pointer without releasing it. It is meant for storage that holds no block
// yet; on a live string the old block's count would never come down.
void CJString::InitHack() { m_pBlock = AddRef(EmptyBlock()); }

// Counterpart of InitHack: gives the text back but leaves a valid empty string, so a destructor
// that runs later does no harm.
void CJString::FreeHack()
{
    if (m_pBlock == EmptyBlock())
        return;
    Release();
    m_pBlock = AddRef(EmptyBlock());
}

// Shares the other string's block without copying characters. The early return also covers
// assigning a string to itself.
void CJString::Set(const CJString& other)
{
    if (other.m_pBlock == m_pBlock)
        return;
    SBlock* old = m_pBlock;
    m_pBlock = AddRef(other.m_pBlock);
    ReleaseBlock(old);
}

void CJString::Set(const char* text)
{
    if (!text) {
        Empty();
        return;
    }
    if (IsWide(m_pBlock)) {
        // The text may live in this block: keep it until the new one is built.
        CJString keep(*this);
        // Empty goes back to the 8-bit empty block, so Concatenate takes its path for empty
        // strings and the result is 8-bit although the string was 16-bit before.
        Empty();
        Concatenate(text, uint32_t(std::strlen(text)));
        return;
    }
    Set(text, uint32_t(std::strlen(text)));
}

// The length is the room wanted, while the text may end sooner. For "abc" with length 5, three
// characters are copied and indices 3 to 5 are zeroed, and the block has room for at least 5.
void CJString::Set(const char* text, uint32_t length)
{
    if (!text || length == 0) {
        Empty();
        return;
    }
    const uint32_t copied = uint32_t(strnlen(text, length));
    SBlock* b = m_pBlock;
    // The block is reused only with a single owner, 8-bit characters and enough room. The empty
    // block is excluded by name, because its count can stand at 1 or above without it being
    // writable.
    if (b != EmptyBlock() && b->m_RefCount == 1 && !IsWide(b) && length <= b->m_Capacity) {
        // The text may be a part of this very block, as when a string is set to its own tail, so
        // the ranges may overlap and memcpy would not do.
        std::memmove(Chars8(b), text, copied);
        std::memset(Chars8(b) + copied, 0, size_t(length - copied) + 1);
        return;
    }
    SBlock* block = NewBlock(length, false);
    std::memcpy(Chars8(block), text, copied);
    std::memset(Chars8(block) + copied, 0, size_t(length - copied) + 1);
    // The old block is released after the copy, since the text may have been lying in it.
    m_pBlock = block;
    ReleaseBlock(b);
}

// Takes the first characters of another string and keeps their width. When the length covers the
// whole text the block is shared instead. The other string may be this one, as the old block goes
// last.
void CJString::Set(const CJString& other, uint32_t length)
{
    const uint32_t otherLength = other.GetLen();
    if (length >= otherLength) {
        Set(other);
        return;
    }
    if (length == 0) {
        Empty();
        return;
    }
    SBlock* block = NewBlock(length, IsWide(other.m_pBlock));
    CopyInto(block, 0, other.m_pBlock, 0, length);
    Terminate(block, length);
    SBlock* old = m_pBlock;
    m_pBlock = block;
    ReleaseBlock(old);
}

void CJString::SetUnicode(const uint16_t* text)
{
    if (!text) {
        Empty();
        return;
    }
    SetUnicode(text, CWide::Strlen(text));
}

// The result is a 16-bit block even when the values would fit 8 bits or the length is 0. Copying
// ends at an earlier 0 and the rest, including the terminator, is zeroed.
void CJString::SetUnicode(const uint16_t* text, uint32_t length)
{
    if (!text) {
        Empty();
        return;
    }
    SBlock* block = NewBlock(length, true);
    uint32_t i = 0;
    for (; i < length && text[i]; ++i)
        Chars16(block)[i] = text[i];
    for (; i <= length; ++i)
        Chars16(block)[i] = 0;
    SBlock* old = m_pBlock;
    m_pBlock = block;
    ReleaseBlock(old);
}

// Gives up the block with its room and its width: afterwards the string is 8-bit again.
void CJString::Empty()
{
    if (m_pBlock == EmptyBlock())
        return;
    SBlock* old = m_pBlock;
    m_pBlock = AddRef(EmptyBlock());
    ReleaseBlock(old);
}

// Keeps the room and the width for the next text, but only for a sole owner. In a shared block,
// writing the 0 would empty the other strings as well, so this string leaves it.
void CJString::EmptyContentsButPreserveBuffer()
{
    if (m_pBlock == EmptyBlock() || m_pBlock->m_RefCount >= 2)
        Empty();
    else
        PutAt(m_pBlock, 0, 0);
}

// ---- Buffer access ------------------------------------------------------------------

const char* CJString::GetCharPtr() const { return Chars8(m_pBlock); }
// No conversion takes place: the pointer is meaningful as 16-bit text only when IsUnicode is true
// or the string is on the empty block. GetCharPtr likewise returns the raw bytes of a 16-bit
// string.
const uint16_t* CJString::GetUnicodePtr() const { return Chars16(m_pBlock); }
bool CJString::IsUnicode() const { return IsWide(m_pBlock); }
bool CJString::IsEmpty() const { return CharAt(m_pBlock, 0) == 0; }

// Indexes bytes, not characters: in a 16-bit string index 2 is the first byte of the second
// character.
char CJString::GetChar(uint32_t byteIndex) const { return Chars8(m_pBlock)[byteIndex]; }

// Only the empty string is guarded; otherwise the index must not go past the terminator.
// GetCharElse0 checks the index, at the price of measuring the text.
uint16_t CJString::GetCharacter(uint32_t index) const
{
    if (IsEmpty())
        return 0;
    return CharAt(m_pBlock, index);
}

uint16_t CJString::GetUnicode(uint32_t index) const { return GetCharacter(index); }
uint16_t CJString::operator[](uint32_t index) const { return CharAt(m_pBlock, index); }

uint16_t CJString::GetCharElse0(uint32_t index) const
{
    return index >= GetLen() ? 0 : GetCharacter(index);
}

uint32_t CJString::GetLen() const { return BlockLength(m_pBlock); }

uint32_t CJString::GetLengthInBytes() const { return IsWide(m_pBlock) ? 2 * GetLen() : GetLen(); }

// Counts the terminator, which GetLengthInBytes leaves out: three characters give 4 against 3 in
// 8-bit form, and 8 against 6 in 16-bit form.
uint32_t CJString::GetSizeInBytes() const
{
    return IsWide(m_pBlock) ? 2 * GetLen() + 2 : GetLen() + 1;
}

uint32_t CJString::GetAvailableSpaceLeftInBuffer() const { return CharCapacity(m_pBlock) - GetLen(); }

uint32_t CJString::GetCharacterCapacity() const { return CharCapacity(m_pBlock); }

// The limit is 255 rather than 127: the question answered is whether ConvertToASCII would keep
// each character.
bool CJString::GetContainsOnlyAsciiCharacters() const
{
    if (!IsWide(m_pBlock))
        return true;
    for (const uint16_t* p = Chars16(m_pBlock); *p; ++p)
        if (*p > 255)
            return false;
    return true;
}

int32_t CJString::Atol() const
{
    if (IsWide(m_pBlock))
        return CWide::Atoi(Chars16(m_pBlock));
    const long value = std::strtol(Chars8(m_pBlock), nullptr, 10);
    // long can be wider than 32 bits, where a plain cast would wrap. "99999999999" gives
    // 2147483647.
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return int32_t(value);
}

double CJString::Atof() const
{
    if (IsWide(m_pBlock))
        return CWide::Atof(Chars16(m_pBlock));
    return CLocaleStrtod(Chars8(m_pBlock), nullptr);
}

// For callers about to overwrite the text. A block that can be reused still holds the old text,
// while a new one starts empty, so the contents must not be relied on.
void CJString::ExpandReplaceUnique(uint32_t length)
{
    SBlock* b = m_pBlock;
    if (b != EmptyBlock() && b->m_RefCount < 2 && CharCapacity(b) >= length)
        return;
    m_pBlock = NewBlock(length, IsWide(b));
    ReleaseBlock(b);
}

// The gate before writing: afterwards this string is the sole owner of a block with room for
// length characters, the text and width unchanged. Pointers taken earlier into the text may no
// longer be valid.
void CJString::ExpandPreserveUnique(uint32_t length)
{
    SBlock* b = m_pBlock;
    if (b != EmptyBlock() && b->m_RefCount < 2 && CharCapacity(b) >= length)
        return;
    SBlock* block = NewBlock(length, IsWide(b));
    // A shared block is copied even when it is large enough, so length can be below the text's
    // length; the text is then cut. Shared "hello" with length 3 becomes "hel".
    uint32_t keep = BlockLength(b);
    if (keep > length)
        keep = length;
    CopyInto(block, 0, b, 0, keep);
    Terminate(block, keep);
    m_pBlock = block;
    ReleaseBlock(b);
}

void CJString::MakeUnique()
{
    // Keeps the capacity, so indices that were valid for writing stay valid.
    ExpandPreserveUnique(CharCapacity(m_pBlock));
}

// Returns writable memory for at least length characters plus the terminator, never shrinking the
// room. A 16-bit string is not converted, so the pointer then addresses raw bytes. After writing,
// ReleaseBuffer sets the end of the text.
char* CJString::GetBuffer(uint32_t length)
{
    const uint32_t capacity = CharCapacity(m_pBlock);
    ExpandPreserveUnique(length > capacity ? length : capacity);
    return Chars8(m_pBlock);
}

uint16_t* CJString::GetUnicodeBuffer(uint32_t length)
{
    // Converted before the capacity is read, because conversion makes a new block whose room
    // equals the text length.
    ConvertToUnicode();
    const uint32_t capacity = CharCapacity(m_pBlock);
    ExpandPreserveUnique(length > capacity ? length : capacity);
    return Chars16(m_pBlock);
}

// Like GetBuffer but without copying the old text, and the result is 8-bit whatever the string was
// before. A reused block still shows the old characters until they are overwritten.
char* CJString::GetBufferDiscardOldData(uint32_t length)
{
    SBlock* b = m_pBlock;
    const uint32_t capacity = CharCapacity(b);
    // Nothing was asked for and there is no room, so no block is allocated. The pointer may then
    // be that of the shared empty block and must not be written through.
    if (length == 0 && capacity == 0)
        return Chars8(b);
    const uint32_t wanted = length > capacity ? length : capacity;
    if (b != EmptyBlock() && b->m_RefCount < 2 && !IsWide(b) && capacity >= wanted)
        return Chars8(b);
    m_pBlock = NewBlock(wanted, false);
    ReleaseBlock(b);
    return Chars8(m_pBlock);
}

void CJString::ReleaseBuffer(uint32_t length)
{
    if (m_pBlock == EmptyBlock())
        return;
    // The string may have been copied since GetBuffer; placing the terminator in a shared block
    // would cut the copies too.
    if (m_pBlock->m_RefCount >= 2)
        MakeUnique();
    const uint32_t capacity = CharCapacity(m_pBlock);
    // This value asks for the length to be measured, so the caller must have written a 0 after the
    // text.
    if (length == 0xFFFFFFFF)
        length = GetLen();
    if (length > capacity)
        length = capacity;
    Terminate(m_pBlock, length);
}

// Only grows. Unlike ExpandPreserveUnique it leaves a shared block shared when the room suffices,
// so it does not prepare the string for writing.
void CJString::Expand(uint32_t length)
{
    if (CharCapacity(m_pBlock) < length)
        ExpandPreserveUnique(length);
}

// ---- Comparison ---------------------------------------------------------------------

int CJString::Compare(const CJString& other) const
{
    // Two 8-bit texts are read directly, without testing the block's width for each character.
    if (!IsWide(m_pBlock) && !IsWide(other.m_pBlock))
        return CompareValues(STextView{Chars8(m_pBlock)}, STextView{Chars8(other.m_pBlock)}, UINT32_MAX, false);
    return CompareValues(SBlockView{m_pBlock}, SBlockView{other.m_pBlock}, UINT32_MAX, false);
}

int CJString::Compare(const char* text) const
{
    return CompareValues(SBlockView{m_pBlock}, STextView{text}, UINT32_MAX, false);
}

// Case is folded in two places: AsciiStricmp for two 8-bit texts, CWide::FoldCase as soon as one
// is 16-bit. A change to the folding has to cover both.
int CJString::CompareNoCase(const CJString& other) const
{
    if (!IsWide(m_pBlock) && !IsWide(other.m_pBlock))
        return AsciiStricmp(Chars8(m_pBlock), Chars8(other.m_pBlock));
    return CompareValues(SBlockView{m_pBlock}, SBlockView{other.m_pBlock}, UINT32_MAX, true);
}

int CJString::CompareNoCase(const char* text) const
{
    if (!IsWide(m_pBlock))
        return AsciiStricmp(Chars8(m_pBlock), text ? text : "");
    return CompareValues(SBlockView{m_pBlock}, STextView{text}, UINT32_MAX, true);
}

int CJString::ComparePartial(const CJString& other, uint32_t count) const
{
    return CompareValues(SBlockView{m_pBlock}, SBlockView{other.m_pBlock}, count, false);
}

int CJString::ComparePartial(const char* text, uint32_t count) const
{
    return CompareValues(SBlockView{m_pBlock}, STextView{text}, count, false);
}

int CJString::ComparePartialNoCase(const CJString& other, uint32_t count) const
{
    return CompareValues(SBlockView{m_pBlock}, SBlockView{other.m_pBlock}, count, true);
}

int CJString::ComparePartialNoCase(const char* text, uint32_t count) const
{
    return CompareValues(SBlockView{m_pBlock}, STextView{text}, count, true);
}

// ---- Searching ----------------------------------------------------------------------

namespace {

template <class P>
int32_t SearchValues(const SBlock* b, uint32_t length, P pattern, uint32_t patternLength, uint32_t start,
                     bool fold)
{
    // Tested before the empty pattern, so searching for "" in an empty string answers -1, while in
    // "abc" from index 1 it answers 1.
    if (start >= length)
        return -1;
    if (patternLength == 0)
        return int32_t(start);
    // The bound keeps i + j inside the text. In "abcabc" with a pattern of 2 the last index tried
    // is 4; "ca" is found at 2.
    for (uint32_t i = start; i + patternLength <= length; ++i) {
        uint32_t j = 0;
        for (; j < patternLength; ++j) {
            uint16_t x = CharAt(b, i + j);
            uint16_t y = uint16_t(pattern(j));
            if (fold) {
                x = CWide::FoldCase(x);
                y = CWide::FoldCase(y);
            }
            if (x != y)
                break;
        }
        if (j == patternLength)
            return int32_t(i);
    }
    return -1;
}

}  // namespace

int32_t CJString::FindString(const CJString& pattern, uint32_t start) const
{
    return SearchValues(m_pBlock, GetLen(), SBlockView{pattern.m_pBlock}, pattern.GetLen(), start, false);
}

int32_t CJString::FindString(const char* pattern, uint32_t start) const
{
    const char* text = pattern ? pattern : "";
    return SearchValues(m_pBlock, GetLen(), STextView{text}, uint32_t(std::strlen(text)), start, false);
}

int32_t CJString::FindStringNoCase(const CJString& pattern, uint32_t start) const
{
    return SearchValues(m_pBlock, GetLen(), SBlockView{pattern.m_pBlock}, pattern.GetLen(), start, true);
}

int32_t CJString::FindStringNoCase(const char* pattern, uint32_t start) const
{
    const char* text = pattern ? pattern : "";
    return SearchValues(m_pBlock, GetLen(), STextView{text}, uint32_t(std::strlen(text)), start, true);
}

// Searching backward looks at start itself and then down to 0. A start at or past the end answers
// -1 in both directions, so a search from the end must pass GetLen() - 1.
int32_t CJString::FindCharacter(int character, uint32_t start, bool forward) const
{
    const uint32_t length = GetLen();
    if (start >= length)
        return -1;
    const uint16_t c = uint16_t(NormaliseCharacter(character));
    if (forward) {
        for (uint32_t i = start; i < length; ++i)
            if (CharAt(m_pBlock, i) == c)
                return int32_t(i);
    } else {
        // The index is unsigned, so it is tested before being lowered: start 2 visits 2, 1 and 0
        // and then stops without wrapping.
        for (uint32_t i = start + 1; i-- > 0;)
            if (CharAt(m_pBlock, i) == c)
                return int32_t(i);
    }
    return -1;
}

uint32_t CJString::CountOccurrencesOfCharacter(int character, uint32_t start) const
{
    const uint32_t length = GetLen();
    const uint16_t c = uint16_t(NormaliseCharacter(character));
    uint32_t count = 0;
    for (uint32_t i = start; i < length; ++i)
        if (CharAt(m_pBlock, i) == c)
            ++count;
    return count;
}

// Counts one line more than there are line feeds: an empty string has 1 line and "a\nb\n" has 3.
uint32_t CJString::GetNumberOfLinesInString(uint32_t start) const
{
    return 1 + CountOccurrencesOfCharacter('\n', start);
}

bool CJString::IsWhiteSpace(uint32_t index) const { return IsSpaceValue(CharAt(m_pBlock, index)); }

// An empty string counts as all white space, since both sides are 0.
bool CJString::IsAllWhiteSpace() const { return FindFirstNonWhiteSpace() == GetLen(); }

bool CJString::ContainsSomethingOtherThanWhiteSpace() const { return !IsAllWhiteSpace(); }

// Answers the length of the text, not -1, when there is nothing but white space; LTrim relies on
// this to remove everything.
uint32_t CJString::FindFirstNonWhiteSpace() const
{
    uint32_t i = 0;
    for (uint16_t c; (c = CharAt(m_pBlock, i)) != 0 && IsSpaceValue(c);)
        ++i;
    return i;
}

// ---- Substrings ---------------------------------------------------------------------

CJString CJString::Mid(uint32_t start) const
{
    if (start == 0)
        return *this;
    const uint32_t length = GetLen();
    if (start >= length)
        return CJString();
    return Mid(start, length - start);
}

// The whole text is shared and a part is copied into a new block. A count past the end is cut:
// Mid(3, 10) of "hello" gives "lo".
CJString CJString::Mid(uint32_t start, uint32_t count) const
{
    const uint32_t length = GetLen();
    if (start == 0 && count == length)
        return *this;
    // Must come before the next test, where length - start would wrap for a start past the end.
    if (start >= length)
        return CJString();
    if (count > length - start)
        count = length - start;
    if (count == 0)
        return CJString();
    SBlock* block = NewBlock(count, IsWide(m_pBlock));
    CopyInto(block, 0, m_pBlock, start, count);
    Terminate(block, count);
    return CJString(block);
}

CJString CJString::Right(uint32_t count) const
{
    const uint32_t length = GetLen();
    if (count >= length)
        return *this;
    return Mid(length - count, count);
}

// ---- Changing the text --------------------------------------------------------------

void CJString::SetCharsAt(uint32_t index, uint16_t value)
{
    // An 8-bit block cannot hold the value, so the string is widened first; this happens before
    // MakeUnique, as the conversion replaces the block.
    if (value > 255)
        ConvertToUnicode();
    MakeUnique();
    // Writing past the room of the block would overrun it: such a write is dropped.
    if (index < CharCapacity(m_pBlock))
        PutAt(m_pBlock, index, value);
}

void CJString::SetCharacter(uint32_t index, int character)
{
    SetCharsAt(index, uint16_t(NormaliseCharacter(character)));
}

void CJString::InsertCharacter(uint32_t index, int character)
{
    ReplaceString(index, 0, CJString(character, 1));
}

void CJString::InsertString(uint32_t index, const CJString& text) { ReplaceString(index, 0, text); }

void CJString::RemovePartOfString(uint32_t start, uint32_t count)
{
    if (count == 0)
        return;
    ReplaceString(start, count, CJString());
}

// The common step behind inserting, removing and replacing. Start and count are cut to the text,
// so inserting past the end appends. The result is always a new block, so the text given may be
// this string itself.
void CJString::ReplaceString(uint32_t start, uint32_t count, const CJString& text)
{
    const uint32_t length = GetLen();
    if (start > length)
        start = length;
    if (count > length - start)
        count = length - start;
    const uint32_t insertLength = text.GetLen();
    if (count == 0 && insertLength == 0)
        return;
    const uint32_t newLength = length - count + insertLength;
    if (newLength == 0) {
        Empty();
        return;
    }
    // One 16-bit part makes the whole result 16-bit; CopyInto widens the others.
    const bool wide = IsWide(m_pBlock) || IsWide(text.m_pBlock);
    SBlock* block = NewBlock(newLength, wide);
    // Front, inserted text and tail are laid one after another. Replacing 3 characters at 1 of
    // "hello" by "ipp" copies "h", then "ipp" to index 1, then the one character from index 4 to
    // index 4: "hippo".
    CopyInto(block, 0, m_pBlock, 0, start);
    CopyInto(block, start, text.m_pBlock, 0, insertLength);
    CopyInto(block, start + insertLength, m_pBlock, start + count, length - start - count);
    Terminate(block, newLength);
    SBlock* old = m_pBlock;
    m_pBlock = block;
    ReleaseBlock(old);
}

// Replaces the first match at or after start. An empty search text matches at start, so the new
// text is then inserted there; ReplaceAllStrings treats it as no match.
bool CJString::ReplaceString(const CJString& find, const CJString& with, uint32_t start)
{
    const int32_t at = FindString(find, start);
    if (at < 0)
        return false;
    ReplaceString(uint32_t(at), find.GetLen(), with);
    return true;
}

bool CJString::ReplaceString(const char* find, const char* with, uint32_t start)
{
    return ReplaceString(CJString(find), CJString(with), start);
}

namespace {

// Replaces every match findFrom(pattern, start) answers, searching on behind each replacement;
// the number replaced. The texts are copied first: either may be the text being changed.
template <class TFind>
uint32_t ReplaceEveryMatch(CJString& text, const CJString& find, const CJString& with, uint32_t start, TFind findFrom)
{
    // An empty search text would match everywhere forever: nothing is replaced.
    if (find.IsEmpty())
        return 0;
    const CJString findCopy(find);
    const CJString withCopy(with);
    const uint32_t findLength = findCopy.GetLen();
    const uint32_t withLength = withCopy.GetLen();
    uint32_t count = 0;
    for (int32_t at; (at = findFrom(findCopy, start)) >= 0; ++count) {
        text.ReplaceString(uint32_t(at), findLength, withCopy);
        // Going on behind the inserted text keeps it from being searched again. Replacing "a" by
        // "aa" in "aba" works at index 0, goes on from 2, works at 3, and ends with "aabaa" and a
        // count of 2.
        start = uint32_t(at) + withLength;
    }
    return count;
}

}  // namespace

uint32_t CJString::ReplaceAllStrings(const CJString& find, const CJString& with, uint32_t start)
{
    return ReplaceEveryMatch(*this, find, with, start,
                             [this](const CJString& pattern, uint32_t from) { return FindString(pattern, from); });
}

uint32_t CJString::ReplaceAllStrings(const char* find, const char* with, uint32_t start)
{
    return ReplaceAllStrings(CJString(find), CJString(with), start);
}

uint32_t CJString::ReplaceAllStringsNoCase(const CJString& find, const CJString& with, uint32_t start)
{
    return ReplaceEveryMatch(*this, find, with, start,
                             [this](const CJString& pattern, uint32_t from) { return FindStringNoCase(pattern, from); });
}

void CJString::AppendCharacters8(const uint8_t* text, uint32_t count)
{
    if (count == 0)
        return;
    const uint32_t length = GetLen();
    // May move the text to a new block, so the source must not depend on this string's block. Both
    // Concatenate overloads that call this see to it beforehand.
    ExpandPreserveUnique(length + count);
    if (IsWide(m_pBlock)) {
        uint16_t* dst = Chars16(m_pBlock) + length;
        for (uint32_t i = 0; i < count; ++i)
            dst[i] = text[i];
    } else {
        std::memcpy(Chars8(m_pBlock) + length, text, count);
    }
    Terminate(m_pBlock, length + count);
}

void CJString::AppendCharacters16(const uint16_t* text, uint32_t count)
{
    if (count == 0)
        return;
    // Comes first because the append below works in 16-bit units; an 8-bit string is thereby
    // widened as a whole.
    ConvertToUnicode();
    const uint32_t length = GetLen();
    ExpandPreserveUnique(length + count);
    std::memcpy(Chars16(m_pBlock) + length, text, size_t(count) * 2);
    Terminate(m_pBlock, length + count);
}

void CJString::Concatenate(const CJString& text, uint32_t count)
{
    if (count == 0)
        return;
    const uint32_t available = text.GetLen();
    if (count > available)
        count = available;
    if (count == 0)
        return;
    // An empty string takes over the source's block or a part of it, and with it the source's
    // width.
    if (IsEmpty()) {
        Set(text, count);
        return;
    }
    // Holding the other block keeps it alive even when it is this string's own block.
    const CJString source(text);
    // For a string appended to itself the copy above also raises the count to 2, so the append
    // builds a new block instead of writing into the one it reads from.
    if (IsWide(source.m_pBlock))
        AppendCharacters16(Chars16(source.m_pBlock), count);
    else
        AppendCharacters8(reinterpret_cast<const uint8_t*>(Chars8(source.m_pBlock)), count);
}

void CJString::Concatenate(const char* text, uint32_t count)
{
    if (!text || count == 0)
        return;
    if (IsEmpty()) {
        Set(text, count);
        return;
    }
    count = uint32_t(strnlen(text, count));
    // Text inside this string's block would move when the block grows: copy it first.
    const uintptr_t begin = reinterpret_cast<uintptr_t>(Chars8(m_pBlock));
    // The stored capacity plus 1 is the byte size of the characters with their terminator at
    // either width. The addresses are compared as integers because ordering pointers into
    // unrelated objects is not defined.
    const uintptr_t end = begin + m_pBlock->m_Capacity + 1;
    const uintptr_t at = reinterpret_cast<uintptr_t>(text);
    if (at >= begin && at < end) {
        const CJString copy(text, count);
        Concatenate(copy, count);
        return;
    }
    AppendCharacters8(reinterpret_cast<const uint8_t*>(text), count);
}

// Appends the character count times, widening the string first when its value is above 255.
void CJString::Concatenate(int character, uint32_t count)
{
    if (count == 0)
        return;
    const uint16_t c = uint16_t(NormaliseCharacter(character));
    if (c > 255)
        ConvertToUnicode();
    const uint32_t length = GetLen();
    ExpandPreserveUnique(length + count);
    for (uint32_t i = 0; i < count; ++i)
        PutAt(m_pBlock, length + i, c);
    Terminate(m_pBlock, length + count);
}

void CJString::Concatenate(const CJString& text) { Concatenate(text, text.GetLen()); }

void CJString::Concatenate(const char* text)
{
    if (text)
        Concatenate(text, uint32_t(std::strlen(text)));
}

CJString& CJString::operator+=(const CJString& text)
{
    Concatenate(text);
    return *this;
}

CJString& CJString::operator+=(const char* text)
{
    Concatenate(text);
    return *this;
}

CJString& CJString::operator+=(char character)
{
    Concatenate(static_cast<unsigned char>(character), 1);
    return *this;
}

void CJString::AppendStringWithSeparatorIfNeeded(const CJString& separator, const CJString& text)
{
    if (ContainsSomething() && text.ContainsSomething()) {
        // Makes the room for both appends at once, so the string need not move twice. The
        // separator goes in only between two texts that both have characters: "" with "b" gives
        // "b".
        Expand(GetLen() + separator.GetLen() + text.GetLen());
        Concatenate(separator);
    }
    Concatenate(text);
}

void CJString::LTrim()
{
    const uint32_t first = FindFirstNonWhiteSpace();
    if (first)
        RemovePartOfString(0, first);
}

void CJString::RTrim()
{
    uint32_t length = GetLen();
    // Checked before MakeUnique, so a shared block is not copied when there is nothing to trim.
    if (length == 0 || !IsSpaceValue(CharAt(m_pBlock, length - 1)))
        return;
    MakeUnique();
    while (length > 0 && IsSpaceValue(CharAt(m_pBlock, length - 1)))
        PutAt(m_pBlock, --length, 0);
}

CJString CJString::Trimmed() const
{
    CJString trimmed(*this);
    trimmed.LTrim();
    trimmed.RTrim();
    return trimmed;
}

// Each byte becomes the 16-bit character of the same value; no multi-byte encoding is decoded. The
// new block has room for just the present text, so spare capacity is gone afterwards.
void CJString::ConvertToUnicode()
{
    if (IsWide(m_pBlock))
        return;
    const uint32_t length = GetLen();
    SBlock* block = NewBlock(length, true);
    CopyInto(block, 0, m_pBlock, 0, length);
    Terminate(block, length);
    SBlock* old = m_pBlock;
    m_pBlock = block;
    ReleaseBlock(old);
}

// Values above 255 become '*' and cannot be recovered; values up to 255 are kept.
void CJString::ConvertToASCII()
{
    if (!IsWide(m_pBlock))
        return;
    const uint32_t length = GetLen();
    SBlock* block = NewBlock(length, false);
    for (uint32_t i = 0; i < length; ++i) {
        const uint16_t c = Chars16(m_pBlock)[i];
        Chars8(block)[i] = c > 255 ? '*' : char(c);
    }
    Chars8(block)[length] = 0;
    SBlock* old = m_pBlock;
    m_pBlock = block;
    ReleaseBlock(old);
}

// Changes ASCII letters alone. A word starts only at the beginning or after white space, so "(abc
// DEF" becomes "(abc Def": the bracket has already used up the start of the first word.
void CJString::ConvertToTitleCase()
{
    const uint32_t length = GetLen();
    if (length == 0)
        return;
    MakeUnique();
    bool startOfWord = true;
    for (uint32_t i = 0; i < length; ++i) {
        uint16_t c = CharAt(m_pBlock, i);
        if (IsAsciiLetter(c)) {
            c = uint16_t(startOfWord ? AsciiToUpper(c) : AsciiToLower(c));
            PutAt(m_pBlock, i, c);
        }
        startOfWord = IsSpaceValue(c);
    }
}

// ---- 8-bit text operations ----------------------------------------------------------
// On a 16-bit string these work on the character values the same way.

void CJString::ReplaceChar(char from, char to)
{
    const uint16_t f = static_cast<unsigned char>(from);
    const uint16_t t = static_cast<unsigned char>(to);
    // Looking first avoids copying a shared block when there is nothing to replace.
    if (FindCharacter(f) < 0)
        return;
    MakeUnique();
    for (uint32_t i = 0, n = GetLen(); i < n; ++i)
        if (CharAt(m_pBlock, i) == f)
            PutAt(m_pBlock, i, t);
}

void CJString::ToLower()
{
    if (IsEmpty())
        return;
    MakeUnique();
    for (uint32_t i = 0, n = GetLen(); i < n; ++i) {
        const uint16_t c = CharAt(m_pBlock, i);
        if (c >= 'A' && c <= 'Z')
            PutAt(m_pBlock, i, uint16_t(c + 32));
    }
}

void CJString::StripAllBut(const char* keep)
{
    // The filter works on 8-bit text, so characters above 255 are '*' by the time they are
    // compared with the ones to keep.
    ConvertToASCII();
    if (IsEmpty())
        return;
    ::StripAllBut(GetBuffer(0), keep ? keep : "");
    ReleaseBuffer();
}

// Removes white space inside the text as well as at its ends: "a b\tc" becomes "abc".
void CJString::StripWhiteSpace()
{
    if (IsEmpty())
        return;
    MakeUnique();
    uint32_t out = 0;
    for (uint32_t i = 0, n = GetLen(); i < n; ++i) {
        // The write index never gets ahead of the read index, so packing the text in place does
        // not overwrite characters still to be read.
        const uint16_t c = CharAt(m_pBlock, i);
        if (!IsSpaceValue(c))
            PutAt(m_pBlock, out++, c);
    }
    Terminate(m_pBlock, out);
}

// Compares without regard to case and answers whether something was removed. A null or empty
// prefix answers false.
bool CJString::StripPrefixIfPresent(const char* prefix)
{
    const uint32_t n = prefix ? uint32_t(std::strlen(prefix)) : 0;
    if (n == 0 || GetLen() < n || ComparePartialNoCase(prefix, n) != 0)
        return false;
    RemovePartOfString(0, n);
    return true;
}

bool CJString::StripSufixIfPresent(const char* suffix)
{
    const uint32_t n = suffix ? uint32_t(std::strlen(suffix)) : 0;
    const uint32_t length = GetLen();
    if (n == 0 || n > length)
        return false;
    if (Right(n).CompareNoCase(suffix) != 0)
        return false;
    // The cut only moves the terminator, so the block must be unshared first.
    MakeUnique();
    Terminate(m_pBlock, length - n);
    return true;
}

uint32_t CJString::HexStringToBin(uint8_t* out, uint32_t maxBytes) const
{
    // The converter takes 8-bit text, and this method is const, so a 16-bit string is converted in
    // a copy.
    if (IsWide(m_pBlock)) {
        CJString ascii(*this);
        ascii.ConvertToASCII();
        return ::HexStringToBin(out, ascii.GetCharPtr(), maxBytes);
    }
    return ::HexStringToBin(out, Chars8(m_pBlock), maxBytes);
}

// ---- Formatting ---------------------------------------------------------------------

void CJString::FormatV(const char* format, va_list arguments)
{
    // The text is measured by the formatter itself, so no conversion can overrun the
    // block, and written into a new block, so arguments that point into this string's
    // own text stay valid while it is formatted.
    va_list measure;
    // A va_list can be walked only once, and the arguments are needed for both measuring and
    // writing, so each pass gets its own copy.
    va_copy(measure, arguments);
    const int length = CLocaleVsnprintf(nullptr, 0, format ? format : "", measure);
    va_end(measure);
    // A formatter error and an empty result are treated alike: the string ends up empty.
    if (length <= 0) {
        Empty();
        return;
    }
    SBlock* block = NewBlock(uint32_t(length), false);
    va_list write;
    va_copy(write, arguments);
    // A null format was measured as "" and has already returned, so format is valid here. The size
    // includes the terminator, for which NewBlock adds a byte.
    CLocaleVsnprintf(Chars8(block), size_t(length) + 1, format, write);
    va_end(write);
    SBlock* old = m_pBlock;
    m_pBlock = block;
    ReleaseBlock(old);
}

void CJString::AppendFormatV(const char* format, va_list arguments)
{
    CJString text;
    text.FormatV(format, arguments);
    Concatenate(text);
}

void CJString::Format(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    FormatV(format, arguments);
    va_end(arguments);
}

void CJString::AppendFormat(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    AppendFormatV(format, arguments);
    va_end(arguments);
}

// Turns the first "%%" into "%", one pair per call: "50%% of %d" becomes "50% of %d". The Replace
// methods for text and numbers run it before filling their placeholder.
void CJString::CleanUpFormatString()
{
    const int32_t at = FindString("%%");
    if (at >= 0)
        RemovePartOfString(uint32_t(at), 1);
}

// The order of the list decides, not the position in the text: with "%d" listed before "%u", the
// text "%u %d" has its "%d" filled first. Answers false when none is present.
bool CJString::ReplaceFirst(const char* const* placeholders, int count, const CJString& with)
{
    for (int i = 0; i < count; ++i) {
        const int32_t at = FindString(placeholders[i]);
        if (at >= 0) {
            // The fixed 2 means that each placeholder in a list must be exactly two characters
            // long.
            ReplaceString(uint32_t(at), 2, with);
            return true;
        }
    }
    return false;
}

bool CJString::ReplaceString(const CJString& text)
{
    // The text may be this string, which the next call can change.
    const CJString with(text);
    CleanUpFormatString();
    static const char* const s_Placeholders[] = {"%s"};
    return ReplaceFirst(s_Placeholders, 1, with);
}

// Width and zero padding come from the parameters, not from the placeholder, which must be a bare
// "%d", "%u" or "%i". With leadingZero 1 and width 2 the format built is "%02d", so 7 is written
// as "07".
bool CJString::ReplaceDecimal(int32_t value, int leadingZero, int width)
{
    CleanUpFormatString();
    CJString format("%");
    if (leadingZero == 1)
        format += "0";
    if (width != 0)
        format.AppendFormat("%d", width);
    format += "d";
    CJString number;
    number.Format(format.GetCharPtr(), value);
    static const char* const s_Placeholders[] = {"%d", "%u", "%i"};
    return ReplaceFirst(s_Placeholders, 3, number);
}

bool CJString::ReplaceFloat(double value, int leadingZero, int width, int precision)
{
    CleanUpFormatString();
    CJString format("%");
    // Chooses among three forms. All zero gives "%g". A width of 0 or more gives fixed decimals:
    // 1, 6 and 2 build "%06.2f", so 1.5 becomes "001.50", and precision 0 builds "%6.f" style
    // formats without decimals. A negative width gives "%g" with the precision, as in "%.3g".
    if (leadingZero == 0 && width == 0 && precision == 0) {
        format += "g";
    } else {
        if (leadingZero == 1)
            format += "0";
        if (width >= 0) {
            format.AppendFormat("%d.", width);
            if (precision != 0)
                format.AppendFormat("%d", precision);
            format += "f";
        } else {
            if (precision != 0)
                format.AppendFormat(".%d", precision);
            format += "g";
        }
    }
    CJString number;
    number.Format(format.GetCharPtr(), value);
    static const char* const s_Placeholders[] = {"%f", "%g"};
    return ReplaceFirst(s_Placeholders, 2, number);
}

void CJString::AppendDecimal(int32_t value, int leadingZero, int width)
{
    // The placeholder is appended and then filled, so padding follows ReplaceDecimal. The first
    // "%d" in the text is the one filled, so the string should hold none beforehand.
    Concatenate("%d");
    ReplaceDecimal(value, leadingZero, width);
}

void CJString::AppendFloat(double value, int leadingZero, int width, int precision)
{
    Concatenate("%f");
    ReplaceFloat(value, leadingZero, width, precision);
}

void CJString::FormatNumber(int32_t value)
{
    Format("%d", value);
    const CJString separator(ThousandsSeparatorString);
    const int32_t firstDigit = GetCharacter(0) == '-' ? 1 : 0;
    // Goes from the right so that an insertion does not shift the places still to come: 1234567
    // becomes "1234,567" and then "1,234,567". The bound prevents a separator before the first
    // digit or right after a minus sign, so -123456 becomes "-123,456".
    for (int32_t p = int32_t(GetLen()) - 3; p > firstDigit; p -= 3)
        InsertString(uint32_t(p), separator);
}

// The format receives three ints in this order: minutes, seconds, hundredths. 75.5 gives 1, 15 and
// 50. Fractions are cut off, not rounded, and minutes run on past 59.
void CJString::FormatTime(const char* format, float seconds)
{
    const int minutes = int(seconds / 60.0f);
    const float rest = seconds - 60.0f * float(minutes);
    const int wholeSeconds = int(rest);
    const int hundredths = int((rest - float(wholeSeconds)) * 100.0f);
    Format(format, minutes, wholeSeconds, hundredths);
}

void CJString::FormatTimeHMS(float seconds)
{
    const int hours = int(seconds / 3600.0f);
    float rest = seconds - 3600.0f * float(hours);
    const int minutes = int(rest / 60.0f);
    rest -= 60.0f * float(minutes);
    const int wholeSeconds = int(rest);
    const CJString hourMinute(HourMinuteSeparatorString);
    const CJString minuteSecond(MinuteSecondsSeparatorString);
    // Each call below fills the first placeholder still left, so their order is the order in the
    // text. With ":" as separators, 3725 seconds give 1, 2 and 5 and the text goes from
    // "01%s%d%s%d" to "01:02:05".
    Set("%d%s%d%s%d");
    ReplaceDecimal(hours, 1, 2);
    ReplaceString(hourMinute);
    ReplaceDecimal(minutes, 1, 2);
    ReplaceString(minuteSecond);
    ReplaceDecimal(wholeSeconds, 1, 2);
}

void CJString::Itoa(int32_t value, int /*radix*/) { Format("%d", value); }

// ---- Paths --------------------------------------------------------------------------

void CJString::AppendFileToFolder(const char* name)
{
    AppendFileToFolder(name, name ? uint32_t(std::strlen(name)) : 0);
}

// Joins with exactly one '/' unless the string is empty, in which case the name stands alone: "a"
// and "b" give "a/b", "" and "b" give "b". Only '/' at the end counts as a separator already
// there.
void CJString::AppendFileToFolder(const char* name, uint32_t length)
{
    const CJString keep(*this);  // name may point into this string
    const uint32_t current = GetLen();
    if (current && CharAt(m_pBlock, current - 1) != '/')
        Concatenate('/', 1);
    if (name && length)
        Concatenate(name, length);
}

void CJString::AppendFileToFolder(const CJString& name)
{
    // Keeps the name unchanged when it is this string, which gets its '/' first.
    const CJString keep(name);
    const uint32_t current = GetLen();
    if (current && CharAt(m_pBlock, current - 1) != '/')
        Concatenate('/', 1);
    Concatenate(keep);
}

void CJString::MakePathName(const CJString& folder, const CJString& name)
{
    // Setting the folder would change the name if the name is this string, so it is held first.
    const CJString keepName(name);
    Set(folder);
    AppendFileToFolder(keepName);
}

void CJString::MakePathName(const CJString& folder, const CJString& name, const CJString& tail)
{
    const CJString keepTail(tail);
    MakePathName(folder, name);
    // The tail is added without a '/', which suits a file extension.
    Concatenate(keepTail);
}

// Splits at the last '/' or '\\', which goes to neither part: "a/b/c.txt" gives "a/b" and "c.txt".
// Without a separator the whole path is the name and the folder is emptied. Either output may be
// null.
void CJString::SplitPathName(const CJString& path, CJString* folder, CJString* name)
{
    const CJString keep(path);  // an output may be the path itself
    int32_t separator = -1;
    for (uint32_t i = 0, n = keep.GetLen(); i < n; ++i) {
        const uint16_t c = keep.GetCharacter(i);
        if (c == '/' || c == '\\')
            separator = int32_t(i);
    }
    if (name)
        *name = separator < 0 ? keep : keep.Mid(uint32_t(separator) + 1);
    if (folder) {
        if (separator < 0)
            folder->Empty();
        else
            *folder = keep.Mid(0, uint32_t(separator));
    }
}

void CJString::SplitPathName(const char* path, CJString* folder, CJString* name)
{
    SplitPathName(CJString(path), folder, name);
}

// Puts a '-' before the file name and uses the result as a folder. Base "out", path "maps/a.bin",
// sub "x" and tail ".t" give "out/maps/-a.bin/x.t". Sub and tail are copied before Set, since they
// may refer to this string.
void CJString::MakeDashFolderPathName(const CJString& base, const CJString& path, const CJString& sub,
                                      const char* tail)
{
    CJString folder;
    CJString name;
    SplitPathName(path, &folder, &name);
    const CJString keepSub(sub);
    const CJString keepTail(tail);
    CJString dashName("-");
    dashName += name;
    Set(base);
    AppendFileToFolder(folder);
    AppendFileToFolder(dashName);
    AppendFileToFolder(keepSub);
    Concatenate(keepTail);
}

CJString operator+(const CJString& left, const char* right)
{
    CJString result(left);
    result += right;
    return result;
}

// ---- Hex form of 16-bit text --------------------------------------------------------

CJString CJString::EncodeUnicodeAsHex() const
{
    if (!IsWide(m_pBlock))
        return *this;
    CJString result(*this);
    // 16-bit text whose values all fit 8 bits needs no hex form: the conversion loses nothing
    // here.
    if (GetContainsOnlyAsciiCharacters()) {
        result.ConvertToASCII();
        return result;
    }
    const uint32_t length = GetLen();
    // The result began as a 16-bit copy; setting it from 8-bit text makes it 8-bit, as the byte
    // pointer below requires.
    result.Set(kHexMarker);
    char* out = result.GetBuffer(kHexMarkerLength + 4 * length + 1) + kHexMarkerLength;
    // Four digits for each character, low byte first: 0x20AC is written as the digits of AC and
    // then 20. With the marker and the closing '>' that one character takes 12 + 4 + 1 = 17
    // characters.
    for (uint32_t i = 0; i < length; ++i) {
        const uint16_t c = Chars16(m_pBlock)[i];
        *out++ = HexChar[(c >> 4) & 15];
        *out++ = HexChar[c & 15];
        *out++ = HexChar[(c >> 12) & 15];
        *out++ = HexChar[(c >> 8) & 15];
    }
    *out++ = '>';
    *out = 0;
    result.ReleaseBuffer(kHexMarkerLength + 4 * length + 1);
    return result;
}

void CJString::DecodeHexUnicode()
{
    if (IsWide(m_pBlock))
        return;
    // Each pass replaces one marked section by fewer characters than it had, so the loop comes to
    // an end. The text around the sections is kept.
    for (;;) {
        const int32_t marker = FindString(kHexMarker);
        if (marker < 0)
            return;
        const uint32_t hexStart = uint32_t(marker) + kHexMarkerLength;
        const int32_t close = FindCharacter('>', hexStart);
        // A marker without its '>' is left as ordinary text, together with whatever follows it.
        if (close < 0)
            return;
        CJString hex = Mid(hexStart, uint32_t(close) - hexStart);
        // After the first pass this string is 16-bit and so is the part cut from it, while the hex
        // converter reads 8-bit text.
        hex.ConvertToASCII();
        // Digits beyond the last full group of four are dropped; with fewer than four the section
        // is replaced by nothing.
        const uint32_t characters = hex.GetLen() / 4;
        CJString decoded;
        if (characters) {
            uint8_t* bytes = new uint8_t[size_t(characters) * 2];
            ::HexStringToBin(bytes, hex.GetCharPtr(), characters * 2);
            uint16_t* units = decoded.GetUnicodeBuffer(characters);
            for (uint32_t i = 0; i < characters; ++i)
                units[i] = uint16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
            decoded.ReleaseBuffer(characters);
            delete[] bytes;
        }
        ReplaceString(uint32_t(marker), uint32_t(close) + 1 - uint32_t(marker), decoded);
        // Needed when the decoded text was empty, which would leave the string 8-bit: once a
        // section has been decoded the result is 16-bit in every case.
        ConvertToUnicode();
    }
}

// ---- Shared statics -----------------------------------------------------------------

const CJString& CJString::GetGlobalEmptyString()
{
    // Built on the first call, so it can be used while other static objects are still being
    // initialised.
    static const CJString s_Empty;
    return s_Empty;
}

const CJString& CJString::GetWhiteSpaceChars()
{
    static const CJString s_WhiteSpace("\t \r\n");
    return s_WhiteSpace;
}

// ---- Binary form --------------------------------------------------------------------

CFile& operator<<(CFile& file, const CJString& text)
{
    // An empty string is written as the count alone. Otherwise the count is followed by that many
    // bytes, without a terminator.
    if (text.IsEmpty()) {
        file << (unsigned int)0;
        return file;
    }
    const CJString bytes = text.EncodeUnicodeAsHex();
    // Counts the bytes of the encoded form, not the characters of the original, since this is what
    // the reader must fetch.
    const uint32_t count = bytes.GetLen();
    file << (unsigned int)count;
    file.Write(bytes.GetCharPtr(), count);
    return file;
}

CFile& operator>>(CFile& file, CJString& text)
{
    // The file is returned in any case, so failure is told through errno: ERANGE for a short read
    // or an impossible count. In those cases the caller's string keeps its old text.
    errno = 0;
    uint8_t countBytes[4];
    if (file.Read(countBytes, 4) != 4) {
        errno = ERANGE;
        return file;
    }
    // Put together low byte first, whatever the byte order of the machine: 05 01 00 00 is 261.
    const uint32_t count = uint32_t(countBytes[0]) | (uint32_t(countBytes[1]) << 8) |
                           (uint32_t(countBytes[2]) << 16) | (uint32_t(countBytes[3]) << 24);
    const int64_t left = file.GetLength() - file.GetPosition();
    // Checked before anything is allocated, so a damaged count cannot ask for a huge block or
    // reach NewBlock's fatal size limit.
    if (int64_t(count) > left || count > kMaxCharacters) {
        errno = ERANGE;
        return file;
    }
    if (count == 0) {
        text.Empty();
        return file;
    }
    CJString read;
    // Reads into a local string so that a short read leaves the caller's untouched. The count is
    // at least 1 here, so the buffer is a private block and not the shared empty one.
    char* buffer = read.GetBufferDiscardOldData(count);
    const size_t got = file.Read(buffer, count);
    if (got != count) {
        errno = ERANGE;
        return file;
    }
    read.ReleaseBuffer(count);
    // Undoes the writer's hex form; text without the marker stays 8-bit as read.
    read.DecodeHexUnicode();
    text = read;
    return file;
}
