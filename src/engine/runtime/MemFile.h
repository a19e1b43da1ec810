// CMemFileBuf: the in-memory byte-stream buffer behind a file stream: whole files loaded
// at open, unpacked compressed files, data collected for a compressed write, object data
// kept in memory and caller memory read in place.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/File.h"

class CMemFileBuf : public CFileBuf {
public:
    // Empty and owning: grows on the first write.
    CMemFileBuf();
    // Reads and writes over length bytes of data (capacity = length). With owns the buffer
    // frees the array (delete[]) at close or destruction; without it the buffer never grows.
    CMemFileBuf(unsigned char* data, uint32_t length, bool owns);
    ~CMemFileBuf() override;

    // Closes, then serves length bytes of caller memory without owning them. Writes are
    // refused: the memory may be constant.
    void OpenReadOnly(const void* data, uint32_t length);
    // Closes, clears position and length, and allocates capacity bytes (owned).
    bool Create(uint32_t capacity);
    // Grows the array to hold at least required bytes: the largest of capacity * 1.5,
    // capacity + 4 and required. A buffer over caller memory with a capacity refuses.
    bool Expand(uint32_t required);
    // Position and length 0; the array and capacity are kept.
    void Zero();

    // True when both have data, equal lengths and equal bytes.
    bool IsTheSameAs(const CMemFileBuf& other) const;
    // Replaces the contents by the other buffer's whole data, written from position 0 (the
    // position ends after it).
    void Copy(const CMemFileBuf& other);

    // A new owning buffer holding the bytes from the stream's current position to its end;
    // null when the stream is closed or too large for a memory buffer.
    static CMemFileBuf* CreateFromFile(CFile* file);
    // Opens the file with flags, reads it whole and closes it; null when the open fails.
    static CMemFileBuf* CreateFromFile(const char* name, unsigned int flags);

    // ---- CFileBuf ----
    bool IsBuffered() override { return true; }
    // Count bytes; grows as needed. Over caller memory, only what fits the capacity is
    // stored, and that is what is answered. A gap left by a seek past the end reads as zeros.
    size_t Write(const void* data, size_t count) override;
    // min(count, length - position) bytes; nothing at or past the length.
    size_t Read(void* data, size_t count) override;
    // Any position from 0 to 0xFFFFFFFF is accepted (reading past the end reads nothing);
    // a position outside that range is refused and the position left as it was.
    bool SeekRelative(int64_t offset) override;
    bool SeekAbsolute(int64_t offset) override;
    int64_t GetPosition() override { return m_Position; }
    int64_t GetLength() override { return m_Length; }
    // Frees owned data; position, length and capacity become 0, data null.
    void Close() override;
    bool GetCanDoVirtualRead() override { return true; }
    // Pointer to count bytes at the position, which advances (a zero-copy read); null when
    // the bytes would pass the length.
    unsigned char* VirtualRead(size_t count) override;
    // The data array, which the buffer forgets before closing; the caller frees it with
    // delete[]. A buffer over caller memory hands out a copy (null when empty).
    unsigned char* DetachBuffer() override;
    // One 8-bit line: to the first CR or LF or the end; then one CR and one LF are skipped.
    bool ReadLine(CJString* line) override;
    // One UTF-16 line (FF FE at a line's start is skipped); CR and LF as for 8-bit lines.
    bool ReadUnicodeLine(CJString* line) override;
    using CFileBuf::ReadLine;

    // Direct access for readers of large binary data.
    unsigned char* GetData() const { return m_pData; }
    uint32_t GetCapacity() const { return m_Capacity; }
    bool GetOwnsData() const { return m_OwnsData; }

private:
    // A new owning buffer holding the whole plain file open on the descriptor (read from its
    // start), or null.
    static CMemFileBuf* ReadWholeDescriptor(int descriptor);
    void FreeData();

    uint32_t m_Position;
    uint32_t m_Length;
    uint32_t m_Capacity;
    unsigned char* m_pData;
    bool m_OwnsData;
    bool m_ReadOnly;
};
