// CNetworkMessageStream: a growable byte buffer of compact records (little-endian raw values,
// bit fields packed least-significant bit first, ranged integers, strings, named-list items
// sent by index with their names sent once, and typed blocks read by registered readers).
#pragma once

#include <cstdint>

#include "runtime/JString.h"
#include "runtime/List.h"
#include "runtime/Rect.h"
#include "runtime/VirtualArray.h"

class CNetworkMessageStream;
class CRemapListIndexManager;

// Reads one kind of block from a stream. Readers are static objects; each one puts itself on
// the list of all readers while it lives. Its name identifies the block kind on both ends.
class CBlockReaderObject {
public:
    CBlockReaderObject(const char* name, uint32_t flags);
    CBlockReaderObject(const CBlockReaderObject&) = delete;
    CBlockReaderObject& operator=(const CBlockReaderObject&) = delete;
    virtual ~CBlockReaderObject();

    // Reads one block; a reader that finds the block malformed calls the stream's Fail.
    virtual void ReadBlockFromNetworkMessageStream(const CNetworkMessageStream* stream) = 0;
    virtual void ResetForNewConnection();
    virtual int ReadBlockFromNetworkMessageStream(CNetworkMessageStream* stream);

    const char* GetName() const { return m_pName; }
    uint32_t GetFlags() const { return m_Flags; }

    // Every live reader, in construction order (until RegisterAllBlockReaders sorts it).
    static CArrayPOD<CBlockReaderObject*>& GetListOfAllBlockReaders();

protected:
    const char* m_pName;
    uint32_t m_Flags;
};

// A block reader made of plain functions.
class CBlockReaderFunction : public CBlockReaderObject {
public:
    typedef void (*CReadFunction)(const CNetworkMessageStream* stream);
    typedef void (*CResetFunction)();

    CBlockReaderFunction(const char* name, uint32_t flags, CReadFunction read, CResetFunction reset = nullptr);

    using CBlockReaderObject::ReadBlockFromNetworkMessageStream;
    void ReadBlockFromNetworkMessageStream(const CNetworkMessageStream* stream) override;
    void ResetForNewConnection() override;

private:
    CReadFunction m_pRead;
    CResetFunction m_pReset;
};

// The readers registered on one stream, seen as a named list, so a block kind travels by name.
class CBlockReaderVirtualArrayInterface : public CVirtualArray {
public:
    explicit CBlockReaderVirtualArrayInterface(const CArrayPOD<CBlockReaderObject*>* readers);

    using CVirtualArray::Find;
    const char* GetString(unsigned int i) override;
    CJString GetJString(unsigned int i) override;
    unsigned int Find(const char* name, unsigned int hint = NotFound) override;
    unsigned int GetNumItems() override;

private:
    const CArrayPOD<CBlockReaderObject*>* m_pReaders;
};

class CNetworkMessageStream {
public:
    CNetworkMessageStream();
    CNetworkMessageStream(const CNetworkMessageStream&) = delete;
    CNetworkMessageStream& operator=(const CNetworkMessageStream&) = delete;
    ~CNetworkMessageStream();

    // ---- Buffer ----
    // Empties the stream for the next batch (the buffer, the readers and the list records
    // stay) and forgets a failure.
    void Reset();
    // Appends n raw bytes; nothing when n is 0 or bytes is null.
    void FillBuffer(const void* bytes, uint32_t n);
    // True when at least n bytes remain to be read.
    bool CheckBufferHasData(uint32_t n) const;
    // Creates both list record managers, or forgets every list record so that list headers
    // and item names are sent again: both ends do this for each new party.
    void ReInitRemapManager();

    const uint8_t* GetBuffer() const { return m_pBuffer; }
    uint32_t GetLength() const { return m_Length; }
    uint32_t GetReadPosition() const { return m_ReadPosition; }
    uint32_t GetBytesConsumedBeforeReset() const { return m_BytesConsumed; }
    // Set by list headers, item names and blocks with delivery methods 0, 1 and 4.
    bool GetGuaranteedDelivery() const { return m_GuaranteedDelivery != 0; }

    // ---- Failure ----
    // A read past the end of the data, a malformed or unknown record, or a write that could
    // not be encoded marks the stream failed; the first failure's title and text are kept.
    // Reads go on answering filler values, so a reader checks once after its batch.
    bool GetFailed() const { return m_Failed != 0; }
    const CJString& GetFailureTitle() const { return m_FailureTitle; }
    const CJString& GetFailureText() const { return m_FailureText; }
    // Marks the stream failed (block readers call it on a malformed block).
    void Fail(const char* title, const char* text) const;

    // ---- Writing: raw values are byte-aligned and little-endian ----
    void WriteRaw(bool value);  // one bit
    void WriteRaw(uint8_t value);
    void WriteRaw(uint16_t value);
    void WriteRaw(int32_t value);
    void WriteRaw(uint32_t value);
    // A long travels as 32 bits (int64_t is long here: use long long for 64-bit values).
    void WriteRaw(long value);
    void WriteRaw(long long value);
    void WriteRaw(unsigned long long value);
    void WriteRaw(float value);
    void WriteRaw(const CFPoint* point);
    void WriteRaw(const CPoint* point);
    void WriteRaw(const void* bytes, uint32_t n);
    // 8-bit text and a 0 byte; null is the empty string.
    void WriteString(const char* text);
    // 16-bit text as the mark FF FE, little-endian units and 0x0000; 8-bit text as above.
    void WriteString(const CJString& text);
    // The low n bits of value (n up to 32).
    void WriteBits(uint32_t value, uint32_t n);
    // value clamped to [min, max] in the bits the range needs; nothing when min = max.
    void WriteIntAsBits(int32_t value, int32_t min, int32_t max);
    // value as a fraction of [min, max] in one byte (0 to 255).
    void WriteFloatAsByte(float value, float min, float max);
    // The point rounded to integers, each in its range; minY = maxY = 0 takes the x range.
    void WriteAsIntigerBits(const CFPoint& point, int32_t minX, int32_t maxX, int32_t minY, int32_t maxY);
    // An item of a named list: the list's item count once per list, the index, and the
    // item's name the first time that index is sent. False (and the stream failed) when the
    // index is not one of the list's items as its header counted them.
    bool WriteTranslatableListIndexBits(uint32_t index, CVirtualArray* list);
    // Starts a block for the reader; false (and the stream failed) when the reader is not
    // registered on this stream, in which case nothing is written.
    bool WriteBlockBegin(CBlockReaderObject* reader, uint32_t deliveryMethod);
    bool WriteBlockReaderIndex(CBlockReaderObject* reader);

    // ---- Reading: only the read position moves ----
    // False, the target unchanged and the stream failed when too few bytes remain.
    bool ReadRaw(bool* value) const;  // one bit
    bool ReadRaw(uint8_t* value) const;
    bool ReadRaw(uint16_t* value) const;
    bool ReadRaw(int32_t* value) const;
    bool ReadRaw(uint32_t* value) const;
    bool ReadRaw(long* value) const;  // 32 bits, sign-extended
    bool ReadRaw(long long* value) const;
    bool ReadRaw(unsigned long long* value) const;
    bool ReadRaw(float* value) const;
    bool ReadRaw(CFPoint* point) const;
    bool ReadRaw(CPoint* point) const;
    bool ReadRaw(void* bytes, uint32_t n) const;
    // 8-bit text in place in the buffer (valid until the next write or Reset). "" and the
    // stream failed when the text is not terminated within the data or is 16-bit text.
    const char* ReadStringInline() const;
    // 8-bit or 16-bit text; false (and the stream failed) when it is not terminated within
    // the data.
    bool ReadStringJ(CJString& text) const;
    // n bits (up to 32); bytes past the end of the data read as 0xCF and fail the stream.
    uint32_t ReadBits(uint32_t n) const;
    int32_t ReadIntAsBits(int32_t min, int32_t max) const;
    float ReadFloatAsByte(float min, float max) const;
    void ReadAsIntigerBits(CFPoint* point, int32_t minX, int32_t maxX, int32_t minY, int32_t maxY) const;
    // The receiver's index of the item the sender sent; 0 (and the stream failed) when the
    // list holds no item of the sender's name or the record is malformed.
    uint32_t ReadAndTranslateListIndexBits(CVirtualArray* list) const;
    // The registered reader of the next block; null (and the stream failed) when the block
    // names a reader that is not registered here.
    CBlockReaderObject* GetBlockReaderFromStream() const;
    // Lets the next block's reader read it; false when there is none or the stream failed.
    bool ReadNextBlock() const;
    CBlockReaderObject* GetCurrentBlockReader() const { return m_pCurrentBlockReader; }

    // ---- Block readers ----
    void RegisterBlockReader(CBlockReaderObject* reader);
    // Orders the list of all readers by name, then registers, in that order, every reader
    // whose flags hold all bits of mask (0 takes all) and resets it for the new connection.
    void RegisterAllBlockReaders(uint32_t mask);
    CVirtualArray* GetBlockReaderList() const { return m_pBlockReaderList; }

    CRemapListIndexManager* GetReceiveRemapManager() const;
    CRemapListIndexManager* GetSendRemapManager() const;

    // Items a receiver accepts in one list header.
    static constexpr uint32_t MaxListCount = 50000;

private:
    uint8_t* AppendBytes(uint32_t n);  // null (and failed) when the buffer cannot grow
    void AppendByteAligned(const void* bytes, uint32_t n);
    // Copies n bytes out byte-aligned; false (and failed) when fewer remain.
    bool TakeByteAligned(void* bytes, uint32_t n) const;
    uint8_t ReadNextByteForBits() const;
    void EnsureRemapManagers() const;
    // The receiver's index, or NotFound when it cannot be given.
    uint32_t ReadListIndex(CVirtualArray* list) const;
    void ReportError(CVirtualArray* list, const char* name) const;
    void FailImproperlyFormatted() const;
    const char* GetCurrentReaderName() const;

    CArrayPOD<CBlockReaderObject*> m_BlockReaders;
    CBlockReaderVirtualArrayInterface* m_pBlockReaderList;
    uint8_t* m_pBuffer = nullptr;
    uint32_t m_Capacity = 0;
    uint8_t m_GuaranteedDelivery = 0;
    mutable uint32_t m_ReadPosition = 0;
    mutable uint32_t m_ReadBitsLeft = 0;
    // The byte whose high m_ReadBitsLeft bits are still unread (0xCF past the end).
    mutable uint8_t m_ReadCurrentByte = 0;
    uint32_t m_Length = 0;
    uint32_t m_WriteBitsFree = 0;
    uint32_t m_BytesConsumed = 0;
    mutable CRemapListIndexManager* m_pReceiveRemapManager = nullptr;
    mutable CRemapListIndexManager* m_pSendRemapManager = nullptr;
    mutable CBlockReaderObject* m_pCurrentBlockReader = nullptr;
    mutable uint8_t m_Failed = 0;
    mutable CJString m_FailureTitle;
    mutable CJString m_FailureText;
};
