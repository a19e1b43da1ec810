// CNetworkMessageStream: compact records in a growable buffer, block readers and the list
// view of the registered readers.
#include "object/NetworkMessageStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "runtime/MiscMath.h"
#include "object/RemapListIndexManager.h"

namespace {

// What a bit read takes for a byte that lies past the end of the data.
constexpr uint8_t kFillerByte = 0xCF;

constexpr const char* kImproperlyFormattedTitle = "Improperly formatted network message";
constexpr const char* kMissingHandlerTitle = "Missing network message handler";
constexpr const char* kErrorPrefix =
    "Encountered fatal error while trying to process a message from a networked computer.  ";
constexpr const char* kErrorSuffix = "\r\n\r\nThis error could also be caused by a disruption in the network link.";

// Shifting a 32-bit value by 32 is undefined in C++, so the full mask is a separate case.
uint32_t LowBitsMask(uint32_t n)
{
    return n >= 32 ? 0xFFFFFFFFu : (1u << n) - 1u;
}

// Writes the lowest byte first by shifting, so the bytes are the same whatever the machine's own
// byte order: 0x1234 in 2 bytes becomes 34 12.
void PutLittleEndian(uint8_t* out, uint64_t value, uint32_t bytes)
{
    for (uint32_t i = 0; i < bytes; ++i)
        out[i] = uint8_t(value >> (8 * i));
}

uint64_t GetLittleEndian(const uint8_t* in, uint32_t bytes)
{
    uint64_t value = 0;
    for (uint32_t i = 0; i < bytes; ++i)
        value |= uint64_t(in[i]) << (8 * i);
    return value;
}

// A name worth quoting in a message: more than one character, all of them printable.
bool IsPrintableName(const char* name)
{
    // Names come from the network and may be garbage; ReportError quotes only those that pass
    // here.
    if (!name || std::strlen(name) <= 1)
        return false;
    for (const char* c = name; *c; ++c)
        if (*c < ' ' || *c > '~')
            return false;
    return true;
}

// Bits of a range and the split the ranged integers use: b bits when the range is all
// ones; otherwise b - 1 bits and, for offsets outside [range - m, m], one more.
struct SRangeCode {
    // The largest offset from min, that is max - min, not the number of values.
    uint32_t range;
    uint32_t bits;
    bool allOnes;
    // The largest number that fits in b - 1 bits; 0 and unused when the range is all ones.
    uint32_t m;
};

// For 0 to 5 the range is 5, bits is 3 and m is 3: offsets 2 and 3 take 2 bits, while 0, 1, 4 and
// 5 take 3. Callers must handle min == max first, as the split needs at least one bit.
SRangeCode MakeRangeCode(int32_t min, int32_t max)
{
    SRangeCode code;
    // Unsigned subtraction keeps the widest range, from the lowest to the highest int32_t, free of
    // signed overflow.
    code.range = uint32_t(max) - uint32_t(min);
    code.bits = MMGetNumBitsUsed(code.range);
    code.allOnes = code.range == LowBitsMask(code.bits);
    code.m = code.allOnes ? 0 : LowBitsMask(code.bits - 1);
    return code;
}

// value clamped to [min, max] and rounded to the nearest integer, ties to even.
int32_t RoundIntoRange(float value, int32_t min, int32_t max)
{
    double d = value;
    // The negated test also catches NaN, which becomes min. Clamping before the conversion matters
    // because converting an out-of-range double to int32_t is undefined.
    if (!(d >= double(min)))
        d = double(min);
    if (d > double(max))
        d = double(max);
    return int32_t(std::nearbyint(d));
}

}  // namespace

// ---- Block readers ----

CBlockReaderObject::CBlockReaderObject(const char* name, uint32_t flags) : m_pName(name), m_Flags(flags)
{
    // Each reader lists itself on construction, which is how RegisterAllBlockReaders finds it.
    GetListOfAllBlockReaders().Add(this);
}

CBlockReaderObject::~CBlockReaderObject()
{
    // Only the global list is updated. A stream that registered this reader still holds the raw
    // pointer, so the reader must outlive that use.
    GetListOfAllBlockReaders().RemoveByValue(this);
}

void CBlockReaderObject::ResetForNewConnection() {}

int CBlockReaderObject::ReadBlockFromNetworkMessageStream(CNetworkMessageStream*)
{
    return 0;
}

CArrayPOD<CBlockReaderObject*>& CBlockReaderObject::GetListOfAllBlockReaders()
{
    // A function-local static is built on first use, so readers that are globals in other source
    // files can add themselves whatever the order of static initialization.
    static CArrayPOD<CBlockReaderObject*> s_Readers;
    return s_Readers;
}

CBlockReaderFunction::CBlockReaderFunction(const char* name, uint32_t flags, CReadFunction read,
                                           CResetFunction reset)
    : CBlockReaderObject(name, flags), m_pRead(read), m_pReset(reset)
{
}

void CBlockReaderFunction::ReadBlockFromNetworkMessageStream(const CNetworkMessageStream* stream)
{
    // Both callbacks are optional. Without a read function the block's contents stay unread, so
    // the next read starts at them.
    if (m_pRead)
        m_pRead(stream);
}

void CBlockReaderFunction::ResetForNewConnection()
{
    if (m_pReset)
        m_pReset();
}

CBlockReaderVirtualArrayInterface::CBlockReaderVirtualArrayInterface(const CArrayPOD<CBlockReaderObject*>* readers)
    : m_pReaders(readers)
{
}

// The view reads the stream's own reader array, so an item's index is its place in registration
// order and later registrations show up at once.
const char* CBlockReaderVirtualArrayInterface::GetString(unsigned int i)
{
    if (i >= m_pReaders->GetCount())
        return nullptr;
    return (*m_pReaders)[i]->GetName();
}

CJString CBlockReaderVirtualArrayInterface::GetJString(unsigned int i)
{
    return CJString(GetString(i));
}

unsigned int CBlockReaderVirtualArrayInterface::Find(const char* name, unsigned int hint)
{
    return FindGeneric(CJString(name), hint);
}

unsigned int CBlockReaderVirtualArrayInterface::GetNumItems()
{
    return m_pReaders->GetCount();
}

// ---- Buffer ----

CNetworkMessageStream::CNetworkMessageStream()
    : m_pBlockReaderList(new CBlockReaderVirtualArrayInterface(&m_BlockReaders))
{
}

CNetworkMessageStream::~CNetworkMessageStream()
{
    // The stream owns the view, both managers and the buffer, but not the registered readers.
    delete m_pBlockReaderList;
    delete m_pReceiveRemapManager;
    delete m_pSendRemapManager;
    delete[] m_pBuffer;
}

// Prepares the stream for another message, keeping the buffer's memory, the registered readers and
// the remap managers. Keeping the managers is what lets later messages leave out list sizes and
// names that were already exchanged.
void CNetworkMessageStream::Reset()
{
    // Must come before the position is cleared, or the bytes read from this message would be
    // missing from the running total.
    m_BytesConsumed += m_ReadPosition;
    m_ReadPosition = 0;
    m_ReadBitsLeft = 0;
    m_ReadCurrentByte = 0;
    m_Length = 0;
    m_WriteBitsFree = 0;
    m_GuaranteedDelivery = 0;
    m_Failed = 0;
    m_FailureTitle.Empty();
    m_FailureText.Empty();
}

void CNetworkMessageStream::FillBuffer(const void* bytes, uint32_t n)
{
    if (!bytes || n == 0)
        return;
    AppendByteAligned(bytes, n);
}

bool CNetworkMessageStream::CheckBufferHasData(uint32_t n) const
{
    // Subtracting avoids the overflow that position + n could have with a huge n. It relies on the
    // read position never passing m_Length.
    return m_Length - m_ReadPosition >= n;
}

// Sending and receiving have separate managers, as each direction has its own record of which
// sizes and names were exchanged. They are created on first need, also from const reading methods.
void CNetworkMessageStream::EnsureRemapManagers() const
{
    if (!m_pReceiveRemapManager)
        m_pReceiveRemapManager = new CRemapListIndexManager;
    if (!m_pSendRemapManager)
        m_pSendRemapManager = new CRemapListIndexManager;
}

// Forgets what was exchanged, so list sizes and item names are sent again. Both sides must start
// over together: a receiver that still holds old records would not expect the repeated size and
// name.
void CNetworkMessageStream::ReInitRemapManager()
{
    if (m_pReceiveRemapManager)
        m_pReceiveRemapManager->ReInitAllLists();
    if (m_pSendRemapManager)
        m_pSendRemapManager->ReInitAllLists();
    EnsureRemapManagers();
}

CRemapListIndexManager* CNetworkMessageStream::GetReceiveRemapManager() const
{
    EnsureRemapManagers();
    return m_pReceiveRemapManager;
}

CRemapListIndexManager* CNetworkMessageStream::GetSendRemapManager() const
{
    EnsureRemapManagers();
    return m_pSendRemapManager;
}

// Makes room for n bytes and returns where they go, or null after recording a failure. The bytes
// are uninitialized and the caller must fill them all. The pointer holds only until the next
// append, which may move the buffer.
uint8_t* CNetworkMessageStream::AppendBytes(uint32_t n)
{
    // Added in 64 bits so that a sum past 4 gigabytes is seen and does not wrap.
    uint64_t needed = uint64_t(m_Length) + n;
    if (needed > 0xFFFFFFFFu) {
        Fail(kImproperlyFormattedTitle, "The message grew beyond 4 gigabytes.");
        return nullptr;
    }
    if (needed > m_Capacity) {
        // At least doubles, so many small appends cost few copies: a full 100-byte buffer that
        // needs 1 more grows to 200, and one that needs 150 more grows to 250.
        uint64_t capacity = std::max(uint64_t(m_Capacity) + n, 2 * uint64_t(m_Capacity));
        capacity = std::min<uint64_t>(capacity, 0xFFFFFFFFu);
        uint8_t* buffer = new uint8_t[capacity];
        if (m_Length)
            std::memcpy(buffer, m_pBuffer, m_Length);
        delete[] m_pBuffer;
        m_pBuffer = buffer;
        m_Capacity = uint32_t(capacity);
    }
    uint8_t* out = m_pBuffer + m_Length;
    m_Length += n;
    return out;
}

void CNetworkMessageStream::AppendByteAligned(const void* bytes, uint32_t n)
{
    // Closes a partly filled byte; its unused high bits stay 0 and the data starts at the next
    // byte. The source must not lie in this stream's buffer, which AppendBytes may free before the
    // copy.
    m_WriteBitsFree = 0;
    if (n == 0)
        return;
    if (uint8_t* out = AppendBytes(n))
        std::memcpy(out, bytes, n);
}

bool CNetworkMessageStream::TakeByteAligned(void* bytes, uint32_t n) const
{
    // Mirrors AppendByteAligned: bits left in the current byte are dropped, even when n is 0. If
    // too few bytes remain, the position and the output stay unchanged.
    m_ReadBitsLeft = 0;
    if (!CheckBufferHasData(n)) {
        FailImproperlyFormatted();
        return false;
    }
    if (n)
        std::memcpy(bytes, m_pBuffer + m_ReadPosition, n);
    m_ReadPosition += n;
    return true;
}

// ---- Failure ----

void CNetworkMessageStream::Fail(const char* title, const char* text) const
{
    // The first failure is kept, since later ones are often only its consequences; it lasts until
    // Reset.
    if (m_Failed)
        return;
    m_Failed = 1;
    m_FailureTitle = title;
    m_FailureText = text;
}

const char* CNetworkMessageStream::GetCurrentReaderName() const
{
    if (m_pCurrentBlockReader && m_pCurrentBlockReader->GetName())
        return m_pCurrentBlockReader->GetName();
    return "(NULL)";
}

void CNetworkMessageStream::FailImproperlyFormatted() const
{
    // Checked here as well as in Fail, to avoid building a text that would be thrown away.
    if (m_Failed)
        return;
    CJString text(kErrorPrefix);
    text.AppendFormat("Received an improperly formatted message of type \"%s\"  This usually means there is a bug "
                      "in the code that generates and/or handles message of that type.",
                      GetCurrentReaderName());
    text += kErrorSuffix;
    Fail(kImproperlyFormattedTitle, text.GetCharPtr());
}

void CNetworkMessageStream::ReportError(CVirtualArray* list, const char* name) const
{
    if (m_Failed)
        return;
    // A missing or unprintable name points to damaged data, so the general message is used.
    if (!IsPrintableName(name)) {
        FailImproperlyFormatted();
        return;
    }
    CJString text;
    // The list of readers means an unknown message type, which gets its own title and text; for
    // other lists the name is a missing item.
    if (list == m_pBlockReaderList) {
        text = kErrorPrefix;
        text.AppendFormat("A message of type \"%s\" was received but no handler for such a message could be found.  "
                          "This usually means you do not have the same version of the game as the other networked "
                          "computer.  But this could also mean there is an error in the \"%s\" message handler code.",
                          name, GetCurrentReaderName());
        text += kErrorSuffix;
        Fail(kMissingHandlerTitle, text.GetCharPtr());
        return;
    }
    CJString listName = list->GetListName();
    listName.ConvertToASCII();
    text.Format("The game is looking for some data or a file but can not find it.  "
                "The item we are looking for is \"%s\"",
                name);
    if (listName.ContainsSomething())
        text.AppendFormat(" which should be in the \"%s\" list", listName.GetCharPtr());
    text.AppendFormat("\r\n\r\nThe item was referenced by \"Networked Computer %s\"", GetCurrentReaderName());
    Fail(kImproperlyFormattedTitle, text.GetCharPtr());
}

// ---- Writing ----

void CNetworkMessageStream::WriteRaw(bool value)
{
    // Takes a single bit, so consecutive bools share a byte. The other WriteRaw forms start on a
    // new byte: a bool followed by a uint8_t takes 2 bytes.
    WriteBits(value ? 1u : 0u, 1);
}

void CNetworkMessageStream::WriteRaw(uint8_t value)
{
    AppendByteAligned(&value, 1);
}

void CNetworkMessageStream::WriteRaw(uint16_t value)
{
    uint8_t bytes[2];
    PutLittleEndian(bytes, value, 2);
    AppendByteAligned(bytes, 2);
}

void CNetworkMessageStream::WriteRaw(int32_t value)
{
    WriteRaw(uint32_t(value));
}

void CNetworkMessageStream::WriteRaw(uint32_t value)
{
    uint8_t bytes[4];
    PutLittleEndian(bytes, value, 4);
    AppendByteAligned(bytes, 4);
}

void CNetworkMessageStream::WriteRaw(long value)
{
    // long is 32 or 64 bits depending on the platform, so 4 bytes are always sent; higher bits are
    // lost.
    WriteRaw(uint32_t(value));
}

void CNetworkMessageStream::WriteRaw(long long value)
{
    WriteRaw((unsigned long long)value);
}

void CNetworkMessageStream::WriteRaw(unsigned long long value)
{
    uint8_t bytes[8];
    PutLittleEndian(bytes, value, 8);
    AppendByteAligned(bytes, 8);
}

void CNetworkMessageStream::WriteRaw(float value)
{
    uint32_t bits;
    // Copies the bit pattern, so the float arrives exactly as it was, without rounding.
    std::memcpy(&bits, &value, 4);
    WriteRaw(bits);
}

void CNetworkMessageStream::WriteRaw(const CFPoint* point)
{
    WriteRaw(point->x);
    WriteRaw(point->y);
}

void CNetworkMessageStream::WriteRaw(const CPoint* point)
{
    WriteRaw(int32_t(point->x));
    WriteRaw(int32_t(point->y));
}

void CNetworkMessageStream::WriteRaw(const void* bytes, uint32_t n)
{
    // Null writes no bytes but still closes a partial byte. The length is not sent, so the reader
    // must already know n.
    if (!bytes)
        n = 0;
    AppendByteAligned(bytes, n);
}

void CNetworkMessageStream::WriteString(const char* text)
{
    if (!text)
        text = "";
    // The terminator is sent too; it is how the reader finds the end.
    AppendByteAligned(text, uint32_t(std::strlen(text)) + 1);
}

void CNetworkMessageStream::WriteString(const CJString& text)
{
    uint32_t length = text.GetLen();
    // 8-bit text that begins with the bytes of the 16-bit mark would read back as 16-bit
    // text; it goes in the 16-bit form, which carries the same characters.
    bool looksMarked = length >= 2 && text.GetCharacter(0) == 0xFF && text.GetCharacter(1) == 0xFE;
    if (!text.IsUnicode() && !looksMarked) {
        AppendByteAligned(text.GetCharPtr(), length + 1);
        return;
    }
    // Mark, two bytes per character and a two-byte terminator: a 16-bit "Hi" takes 2 + 4 + 2 = 8
    // bytes, FF FE 48 00 69 00 00 00.
    uint64_t bytes = 2 + 2 * uint64_t(length) + 2;
    if (bytes > 0xFFFFFFFFu) {
        Fail(kImproperlyFormattedTitle, "The message grew beyond 4 gigabytes.");
        return;
    }
    // AppendBytes does not align by itself; without this, the next WriteBits would put its bits
    // into the last byte of the terminator.
    m_WriteBitsFree = 0;
    uint8_t* out = AppendBytes(uint32_t(bytes));
    if (!out)
        return;
    out[0] = 0xFF;
    out[1] = 0xFE;
    for (uint32_t i = 0; i < length; ++i)
        PutLittleEndian(out + 2 + 2 * i, text.GetCharacter(i), 2);
    out[2 + 2 * length] = 0;
    out[3 + 2 * length] = 0;
}

// Packs bits from the lowest up, first into the free high bits of the last byte, then as whole
// bytes, then into a new partial byte. Writing 5 in 3 bits and then 3 in 2 bits gives one byte,
// 0x05 | 3 << 3 = 0x1D, with 3 bits free.
void CNetworkMessageStream::WriteBits(uint32_t value, uint32_t n)
{
    if (n > 32)
        n = 32;
    // Bits above n would otherwise spill into the space of later values.
    value &= LowBitsMask(n);
    if (m_WriteBitsFree > 0 && n > 0) {
        uint32_t k = std::min(m_WriteBitsFree, n);
        m_pBuffer[m_Length - 1] |= uint8_t((value & LowBitsMask(k)) << (8 - m_WriteBitsFree));
        m_WriteBitsFree -= k;
        value = k >= 32 ? 0 : value >> k;
        n -= k;
    }
    while (n >= 8) {
        uint8_t* out = AppendBytes(1);
        if (!out)
            return;
        *out = uint8_t(value);
        value = n > 8 ? value >> 8 : 0;
        n -= 8;
    }
    if (n > 0) {
        uint8_t* out = AppendBytes(1);
        if (!out)
            return;
        *out = uint8_t(value & LowBitsMask(n));
        // Remembers the free high bits; the next WriteBits fills them and the next aligned write
        // abandons them.
        m_WriteBitsFree = 8 - n;
    }
}

void CNetworkMessageStream::WriteIntAsBits(int32_t value, int32_t min, int32_t max)
{
    // A range with a single value needs no bits, as the reader knows the answer.
    if (min == max)
        return;
    if (value < min)
        value = min;
    if (value > max)
        value = max;
    // Unsigned arithmetic gives the right offset for negative minimums too: -1 in the range -2 to
    // 2 is offset 1.
    uint32_t offset = uint32_t(value) - uint32_t(min);
    SRangeCode code = MakeRangeCode(min, max);
    if (code.allOnes) {
        WriteBits(offset, code.bits);
        return;
    }
    // For 0 to 4, m is 3. Offset 2 is sent as 2 bits only. Offsets 0 and 4 both have low bits 00,
    // so one more bit follows: 0 for offset 0, 1 for offset 4.
    WriteBits(offset & code.m, code.bits - 1);
    // These offsets have low bits that no other offset in the range shares, so the reader needs no
    // further bit.
    if (offset <= code.m && offset >= code.range - code.m)
        return;
    WriteBits(offset > code.m ? 1u : 0u, 1);
}

void CNetworkMessageStream::WriteFloatAsByte(float value, float min, float max)
{
    float t = (value - min) / (max - min) * 255.0f;
    // A NaN (also from an empty range) counts as below the range.
    if (!(t >= 0.0f))
        t = 0.0f;
    if (t > 255.0f)
        t = 255.0f;
    // Truncates: 0.5 in the range 0 to 1 becomes 127.5 and is sent as 127, which reads back as
    // about 0.498. It is a whole aligned byte, unlike WriteIntAsBits.
    WriteRaw(uint8_t(t));
}

void CNetworkMessageStream::WriteAsIntigerBits(const CFPoint& point, int32_t minX, int32_t maxX, int32_t minY,
                                               int32_t maxY)
{
    // A y range of 0 to 0 stands for "same as x". ReadAsIntigerBits applies the same rule, so both
    // sides must pass the same arguments.
    if (minY == 0 && maxY == 0) {
        minY = minX;
        maxY = maxX;
    }
    WriteIntAsBits(RoundIntoRange(point.x, minX, maxX), minX, maxX);
    WriteIntAsBits(RoundIntoRange(point.y, minY, maxY), minY, maxY);
}

// Sends an index in the sender's numbering, with the list's size before the first item and an
// item's name after its first use. For a 5-item list, the first use of item 3 sends the size in 4
// bytes, the index in 2 bits and the name; later uses send just the 2 bits. ReadListIndex follows
// the same steps in the same order.
bool CNetworkMessageStream::WriteTranslatableListIndexBits(uint32_t index, CVirtualArray* list)
{
    if (!list) {
        Fail(kImproperlyFormattedTitle, "An item of a missing list was sent.");
        return false;
    }
    CRemapListIndexManager* manager = GetSendRemapManager();
    if (!manager->GetListHeaderHasBeenSent(list)) {
        uint32_t count = list->GetNumItems();
        WriteRaw(count);
        manager->SetListHeaderHasBeenSent(list, count);
        // Later messages leave out the size, so the receiver could not read them if this one were
        // lost; the name below raises the flag for the same reason.
        m_GuaranteedDelivery = 1;
    }
    // The size first sent stays in force even if the list has grown since, because both sides
    // derive the number of index bits from it. Items added later are refused.
    uint32_t count = manager->GetOldListSize(list);
    if (index >= count) {
        CJString listName = list->GetListName();
        listName.ConvertToASCII();
        CJString text;
        text.Format("Item %u of the \"%s\" list was sent but the list had %u items when it was first sent.", index,
                    listName.GetCharPtr(), count);
        Fail(kImproperlyFormattedTitle, text.GetCharPtr());
        return false;
    }
    // With a single item the index must be 0, so nothing is sent.
    if (count > 1)
        WriteIntAsBits(int32_t(index), 0, int32_t(count - 1));
    if (!manager->GetListItemHasBeenSent(list, index)) {
        WriteString(list->GetString(index));
        manager->SetListItemHasBeenSent(list, index);
        m_GuaranteedDelivery = 1;
    }
    return true;
}

bool CNetworkMessageStream::WriteBlockBegin(CBlockReaderObject* reader, uint32_t deliveryMethod)
{
    // Other methods leave the flag alone; it can still be raised below when the reader's name or
    // the list size is sent for the first time.
    if (deliveryMethod == 0 || deliveryMethod == 1 || deliveryMethod == 4)
        m_GuaranteedDelivery = 1;
    return WriteBlockReaderIndex(reader);
}

bool CNetworkMessageStream::WriteBlockReaderIndex(CBlockReaderObject* reader)
{
    int32_t index = m_BlockReaders.Find(reader);
    if (index < 0) {
        CJString text;
        text.Format("A message of type \"%s\" was sent but no handler for such a message is registered.",
                    reader && reader->GetName() ? reader->GetName() : "(NULL)");
        Fail(kMissingHandlerTitle, text.GetCharPtr());
        return false;
    }
    // A block starts on a whole byte, matching GetBlockReaderFromStream, which drops leftover bits
    // first.
    m_WriteBitsFree = 0;
    return WriteTranslatableListIndexBits(uint32_t(index), m_pBlockReaderList);
}

// ---- Reading ----

bool CNetworkMessageStream::ReadRaw(bool* value) const
{
    // Testing first leaves the output unchanged on failure; ReadBits alone would deliver a bit of
    // the filler byte.
    if (m_ReadBitsLeft == 0 && !CheckBufferHasData(1)) {
        FailImproperlyFormatted();
        return false;
    }
    *value = ReadBits(1) != 0;
    return true;
}

bool CNetworkMessageStream::ReadRaw(uint8_t* value) const
{
    return TakeByteAligned(value, 1);
}

bool CNetworkMessageStream::ReadRaw(uint16_t* value) const
{
    uint8_t bytes[2];
    if (!TakeByteAligned(bytes, 2))
        return false;
    *value = uint16_t(GetLittleEndian(bytes, 2));
    return true;
}

bool CNetworkMessageStream::ReadRaw(int32_t* value) const
{
    uint32_t bits;
    if (!ReadRaw(&bits))
        return false;
    *value = int32_t(bits);
    return true;
}

bool CNetworkMessageStream::ReadRaw(uint32_t* value) const
{
    uint8_t bytes[4];
    if (!TakeByteAligned(bytes, 4))
        return false;
    *value = uint32_t(GetLittleEndian(bytes, 4));
    return true;
}

bool CNetworkMessageStream::ReadRaw(long* value) const
{
    // Reads 4 bytes as a signed number, so a negative value keeps its sign where long is 64 bits.
    int32_t bits;
    if (!ReadRaw(&bits))
        return false;
    *value = bits;
    return true;
}

bool CNetworkMessageStream::ReadRaw(long long* value) const
{
    unsigned long long bits;
    if (!ReadRaw(&bits))
        return false;
    *value = (long long)bits;
    return true;
}

bool CNetworkMessageStream::ReadRaw(unsigned long long* value) const
{
    uint8_t bytes[8];
    if (!TakeByteAligned(bytes, 8))
        return false;
    *value = GetLittleEndian(bytes, 8);
    return true;
}

bool CNetworkMessageStream::ReadRaw(float* value) const
{
    uint32_t bits;
    if (!ReadRaw(&bits))
        return false;
    std::memcpy(value, &bits, 4);
    return true;
}

bool CNetworkMessageStream::ReadRaw(CFPoint* point) const
{
    uint8_t bytes[8];
    // Both coordinates are taken in one step, so a short message leaves the point as it was
    // instead of half changed.
    if (!TakeByteAligned(bytes, 8))
        return false;
    uint32_t x = uint32_t(GetLittleEndian(bytes, 4));
    uint32_t y = uint32_t(GetLittleEndian(bytes + 4, 4));
    std::memcpy(&point->x, &x, 4);
    std::memcpy(&point->y, &y, 4);
    return true;
}

bool CNetworkMessageStream::ReadRaw(CPoint* point) const
{
    uint8_t bytes[8];
    if (!TakeByteAligned(bytes, 8))
        return false;
    point->x = int32_t(uint32_t(GetLittleEndian(bytes, 4)));
    point->y = int32_t(uint32_t(GetLittleEndian(bytes + 4, 4)));
    return true;
}

bool CNetworkMessageStream::ReadRaw(void* bytes, uint32_t n) const
{
    // Returns false without recording a failure in the stream or moving the position.
    if (!bytes && n)
        return false;
    return TakeByteAligned(bytes, n);
}

// Returns a pointer into the stream's buffer, not a copy, so it must be used before the buffer is
// refilled, grows or is destroyed. On failure it returns an empty text, which a caller can tell
// from a real one only by the failure state.
const char* CNetworkMessageStream::ReadStringInline() const
{
    m_ReadBitsLeft = 0;
    uint32_t remaining = m_Length - m_ReadPosition;
    if (remaining == 0) {
        FailImproperlyFormatted();
        return "";
    }
    const uint8_t* start = m_pBuffer + m_ReadPosition;
    // The result is 8-bit text, so the 16-bit form that WriteString may produce is refused;
    // ReadStringJ reads both.
    if (remaining >= 2 && start[0] == 0xFF && start[1] == 0xFE) {
        Fail("Programming BUG",
             "Error 368:  A UNICODE string was found where the code was expecting an ASCII string. This is a bug in "
             "ht e programming.");
        return "";
    }
    // The search stops at the end of the data, so a text without a terminator fails and the read
    // does not run past the buffer.
    const void* terminator = std::memchr(start, 0, remaining);
    if (!terminator) {
        FailImproperlyFormatted();
        return "";
    }
    m_ReadPosition += uint32_t(static_cast<const uint8_t*>(terminator) - start) + 1;
    return reinterpret_cast<const char*>(start);
}

bool CNetworkMessageStream::ReadStringJ(CJString& text) const
{
    m_ReadBitsLeft = 0;
    uint32_t remaining = m_Length - m_ReadPosition;
    const uint8_t* start = m_pBuffer + m_ReadPosition;
    if (remaining >= 2 && start[0] == 0xFF && start[1] == 0xFE) {
        m_ReadPosition += 2;
        const uint8_t* units = start + 2;
        // Whole 16-bit units after the mark; an odd last byte is ignored. For the 8-byte "Hi"
        // there are 3 units and the terminator is found at length 2.
        uint32_t available = (remaining - 2) / 2;
        // The terminator is found before anything is allocated.
        uint32_t length = 0;
        while (length < available && (units[2 * length] | units[2 * length + 1]) != 0)
            ++length;
        if (length == available) {
            FailImproperlyFormatted();
            return false;
        }
        text.Empty();
        if (length > 0) {
            uint16_t* out = text.GetUnicodeBuffer(length);
            for (uint32_t i = 0; i < length; ++i)
                out[i] = uint16_t(GetLittleEndian(units + 2 * i, 2));
            text.ReleaseBuffer(length);
        }
        // The mark was already skipped, so this adds the characters and the terminator: 2 + 2 * 3
        // = 8 for "Hi".
        m_ReadPosition += 2 * (length + 1);
        return true;
    }
    const void* terminator = remaining ? std::memchr(start, 0, remaining) : nullptr;
    if (!terminator) {
        FailImproperlyFormatted();
        return false;
    }
    uint32_t length = uint32_t(static_cast<const uint8_t*>(terminator) - start);
    text.Set(reinterpret_cast<const char*>(start), length);
    m_ReadPosition += length + 1;
    return true;
}

uint8_t CNetworkMessageStream::ReadNextByteForBits() const
{
    // Bit reads have no success result, so running out of data records a failure and supplies a
    // filler; callers check the failure state afterwards.
    if (m_ReadPosition >= m_Length) {
        FailImproperlyFormatted();
        return kFillerByte;
    }
    return m_pBuffer[m_ReadPosition++];
}

// Reverses WriteBits: the unread high bits of the current byte become the lowest bits of the
// result, and later bytes go above them at position got.
uint32_t CNetworkMessageStream::ReadBits(uint32_t n) const
{
    if (n > 32)
        n = 32;
    uint32_t value = 0;
    uint32_t got = 0;
    if (m_ReadBitsLeft > 0 && n > 0) {
        uint32_t k = std::min(m_ReadBitsLeft, n);
        value = (uint32_t(m_ReadCurrentByte) >> (8 - m_ReadBitsLeft)) & LowBitsMask(k);
        m_ReadBitsLeft -= k;
        got = k;
        n -= k;
    }
    while (n >= 8) {
        value |= uint32_t(ReadNextByteForBits()) << got;
        got += 8;
        n -= 8;
    }
    if (n > 0) {
        // The byte is kept, as its remaining high bits belong to the next bit read.
        m_ReadCurrentByte = ReadNextByteForBits();
        value |= (uint32_t(m_ReadCurrentByte) & LowBitsMask(n)) << got;
        m_ReadBitsLeft = 8 - n;
    }
    return value;
}

int32_t CNetworkMessageStream::ReadIntAsBits(int32_t min, int32_t max) const
{
    if (min == max)
        return min;
    SRangeCode code = MakeRangeCode(min, max);
    uint32_t offset;
    if (code.allOnes) {
        offset = ReadBits(code.bits);
    } else {
        offset = ReadBits(code.bits - 1);
        // The extra bit is read only for low parts the writer had to tell apart. For 0 to 4, low
        // part 0 with a 1 after it gives 3 + 1 + 0 = 4. The result stays within min and max
        // whatever bits arrive, filler included.
        if (!(offset >= code.range - code.m && offset <= code.m) && ReadBits(1))
            offset = code.m + 1 + offset;
    }
    return int32_t(uint32_t(min) + offset);
}

float CNetworkMessageStream::ReadFloatAsByte(float min, float max) const
{
    uint8_t byte = 0;
    // If the read fails the byte stays 0 and the result is min.
    ReadRaw(&byte);
    return min + (max - min) * float(byte) / 255.0f;
}

void CNetworkMessageStream::ReadAsIntigerBits(CFPoint* point, int32_t minX, int32_t maxX, int32_t minY,
                                              int32_t maxY) const
{
    if (minY == 0 && maxY == 0) {
        minY = minX;
        maxY = maxX;
    }
    // x is read in its own statement before y, because the order of the bits is fixed by the
    // writer.
    int32_t x = ReadIntAsBits(minX, maxX);
    int32_t y = ReadIntAsBits(minY, maxY);
    point->x = float(x);
    point->y = float(y);
}

// Translates the sender's index to this computer's: the size comes once per list, then the index,
// then the name on an item's first use, which AddMapping ties to the local list. A null list or a
// stream that has already failed gives NotFound without reading anything.
uint32_t CNetworkMessageStream::ReadListIndex(CVirtualArray* list) const
{
    if (!list || m_Failed)
        return CVirtualArray::NotFound;
    CRemapListIndexManager* manager = GetReceiveRemapManager();
    if (!manager->GetListHeaderHasBeenSent(list)) {
        uint32_t count = 0;
        if (!ReadRaw(&count))
            return CVirtualArray::NotFound;
        // The sender's count decides the size of the record made for it.
        if (count > MaxListCount) {
            ReportError(list, nullptr);
            return CVirtualArray::NotFound;
        }
        manager->SetListHeaderHasBeenSent(list, count);
    }
    uint32_t count = manager->GetOldListSize(list);
    if (count == 0) {
        // A sender never sends an item of a list that had none.
        ReportError(list, nullptr);
        return CVirtualArray::NotFound;
    }
    uint32_t index = 0;
    if (count > 1)
        index = uint32_t(ReadIntAsBits(0, int32_t(count - 1)));
    // ReadIntAsBits returns a plausible index even when the data ran out, so the failure must be
    // checked before the index is used.
    if (m_Failed)
        return CVirtualArray::NotFound;
    if (!manager->GetListItemHasBeenSent(list, index)) {
        const char* name = ReadStringInline();
        // An empty text is also what a failed read returns, so the flag decides, not the text.
        if (m_Failed)
            return CVirtualArray::NotFound;
        if (!manager->AddMapping(list, index, name)) {
            ReportError(list, name);
            return CVirtualArray::NotFound;
        }
    }
    return manager->GetNewIndex(list, index);
}

uint32_t CNetworkMessageStream::ReadAndTranslateListIndexBits(CVirtualArray* list) const
{
    uint32_t index = ReadListIndex(list);
    // Failure gives 0, which is also a valid index; callers that must know the difference check
    // the stream's failure state.
    return index == CVirtualArray::NotFound ? 0 : index;
}

CBlockReaderObject* CNetworkMessageStream::GetBlockReaderFromStream() const
{
    m_ReadBitsLeft = 0;
    uint32_t index = ReadListIndex(m_pBlockReaderList);
    // Covers both a lookup that failed and an index beyond the registered readers.
    if (index >= m_BlockReaders.GetCount())
        return nullptr;
    return m_BlockReaders[index];
}

bool CNetworkMessageStream::ReadNextBlock() const
{
    CBlockReaderObject* reader = GetBlockReaderFromStream();
    // Set before the block is read, so that failures inside it name this reader. If no reader was
    // found it becomes null, which messages show as "(NULL)".
    m_pCurrentBlockReader = reader;
    if (!reader)
        return false;
    // The stream is const here, so this calls the overload that takes a const stream.
    reader->ReadBlockFromNetworkMessageStream(this);
    return !m_Failed;
}

// ---- Block readers ----

void CNetworkMessageStream::RegisterBlockReader(CBlockReaderObject* reader)
{
    // Appends without looking for duplicates; the position becomes the reader's index when
    // sending.
    if (reader)
        m_BlockReaders.Add(reader);
}

void CNetworkMessageStream::RegisterAllBlockReaders(uint32_t mask)
{
    CArrayPOD<CBlockReaderObject*>& all = CBlockReaderObject::GetListOfAllBlockReaders();
    // Readers add themselves in construction order, which can vary between builds; sorting the
    // shared list by name makes the registration order depend on the names. Readers with equal
    // names keep their relative order.
    std::stable_sort(all.begin(), all.end(), [](const CBlockReaderObject* a, const CBlockReaderObject* b) {
        return std::strcmp(a->GetName() ? a->GetName() : "", b->GetName() ? b->GetName() : "") < 0;
    });
    for (uint32_t i = 0; i < all.GetCount(); ++i) {
        CBlockReaderObject* reader = all[i];
        // A reader must have every bit of the mask: with mask 6, flags 7 pass and flags 2 do not.
        // A mask of 0 accepts all readers.
        if ((reader->GetFlags() & mask) != mask)
            continue;
        RegisterBlockReader(reader);
        reader->ResetForNewConnection();
    }
}
