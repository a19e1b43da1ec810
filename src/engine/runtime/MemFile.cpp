/*
 * Serves a byte stream from one contiguous array described by a position, a length of valid bytes
 * and a capacity. Writes that end past the length go through Expand first; reads and seeks just
 * move the position, and the line readers scan the array directly. An ownership flag decides
 * whether the array is released with delete[] and may be replaced by a larger one. The file
 * loaders allocate with Create, fill the array themselves and then set the length to the bytes
 * that really arrived.
 */
#include "runtime/MemFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

namespace {
// Position, length and capacity are 32-bit fields, so this is the highest value they hold. It is
// 64 bits wide so that sums can be compared with it before they are narrowed.
constexpr uint64_t kMaxPosition = 0xFFFFFFFFull;
}

CMemFileBuf::CMemFileBuf()
    : m_Position(0), m_Length(0), m_Capacity(0), m_pData(nullptr), m_OwnsData(true), m_ReadOnly(false)
{
}

// Null data gives an empty owning buffer whatever length and owns say, so a later write can
// allocate.
CMemFileBuf::CMemFileBuf(unsigned char* data, uint32_t length, bool owns)
    : m_Position(0),
      m_Length(data ? length : 0),
      m_Capacity(data ? length : 0),
      m_pData(data),
      m_OwnsData(owns || !data),
      m_ReadOnly(false)
{
}

CMemFileBuf::~CMemFileBuf() { FreeData(); }

void CMemFileBuf::FreeData()
{
    if (m_OwnsData)
        delete[] m_pData;
    m_pData = nullptr;
    m_Position = m_Length = m_Capacity = 0;
    // Back to owning and writable, because Expand refuses to replace an array that is not owned
    // once it has a capacity.
    m_OwnsData = true;
    m_ReadOnly = false;
}

void CMemFileBuf::Close() { FreeData(); }

void CMemFileBuf::OpenReadOnly(const void* data, uint32_t length)
{
    // An owned array is freed here, so data must not point into this buffer's own array.
    Close();
    if (!data)
        return;
    // The array is only read: writes are refused while it is served.
    m_pData = static_cast<unsigned char*>(const_cast<void*>(data));
    m_Length = m_Capacity = length;
    m_OwnsData = false;
    m_ReadOnly = true;
}

bool CMemFileBuf::Create(uint32_t capacity)
{
    Close();
    // No array is made for zero bytes; the first write allocates one through Expand.
    if (capacity == 0)
        return true;
    m_pData = new (std::nothrow) unsigned char[capacity];
    if (!m_pData)
        return false;
    m_Capacity = capacity;
    return true;
}

bool CMemFileBuf::Expand(uint32_t required)
{
    if (m_Capacity >= required)
        return true;
    if (m_Capacity > 0 && !m_OwnsData)
        return false;
    // Computed in 64 bits so large capacities do not wrap. Capacity 4 with 5 required gives 6 from
    // the half step but 8 from the plus-four step, so 8; capacity 100 with 101 required gives 150.
    uint64_t grown = uint64_t(m_Capacity) + m_Capacity / 2;
    uint64_t newCapacity = grown;
    if (uint64_t(m_Capacity) + 4 > newCapacity)
        newCapacity = uint64_t(m_Capacity) + 4;
    if (required > newCapacity)
        newCapacity = required;
    // Still enough room after the cut, since required is itself a 32-bit value.
    if (newCapacity > kMaxPosition)
        newCapacity = kMaxPosition;
    // The new array is obtained before the old one is released, so a failed allocation leaves the
    // contents untouched.
    unsigned char* data = new (std::nothrow) unsigned char[size_t(newCapacity)];
    if (!data)
        return false;
    if (m_Length)
        std::memcpy(data, m_pData, m_Length);
    if (m_OwnsData)
        delete[] m_pData;
    m_pData = data;
    m_Capacity = uint32_t(newCapacity);
    m_OwnsData = true;
    return true;
}

void CMemFileBuf::Zero() { m_Position = m_Length = 0; }

size_t CMemFileBuf::Write(const void* data, size_t count)
{
    if (m_ReadOnly || count == 0 || !data)
        return 0;
    // A write that would pass the 32-bit range is refused whole, not shortened.
    if (uint64_t(m_Position) + count > kMaxPosition)
        return 0;
    uint32_t end = uint32_t(m_Position + count);
    // A write inside the current length skips Expand. With a borrowed capacity of 10, position 8
    // and count 5, end is 13, Expand refuses, and 2 bytes are stored. A failed allocation takes
    // the same path.
    if (end > m_Length && !Expand(end)) {
        // Caller memory never grows: store what fits and answer that.
        if (m_Position >= m_Capacity)
            return 0;
        end = m_Capacity;
        count = end - m_Position;
    }
    // A seek past the end leaves a gap: it reads as zeros, never as stale bytes.
    if (m_Position > m_Length)
        std::memset(m_pData + m_Length, 0, m_Position - m_Length);
    std::memcpy(m_pData + m_Position, data, count);
    // Overwriting in the middle leaves the length alone; it grows only when the position passes
    // it.
    m_Position = end;
    if (m_Position > m_Length)
        m_Length = m_Position;
    return count;
}

size_t CMemFileBuf::Read(void* data, size_t count)
{
    // A seek may have left the position past the length, so this test must precede the unsigned
    // subtraction below.
    if (m_Position >= m_Length || count == 0 || !data)
        return 0;
    size_t available = m_Length - m_Position;
    if (count > available)
        count = available;
    std::memcpy(data, m_pData + m_Position, count);
    m_Position += uint32_t(count);
    return count;
}

bool CMemFileBuf::SeekRelative(int64_t offset)
{
    int64_t target = int64_t(m_Position) + offset;
    if (target < 0 || uint64_t(target) > kMaxPosition)
        return false;
    m_Position = uint32_t(target);
    return true;
}

bool CMemFileBuf::SeekAbsolute(int64_t offset)
{
    if (offset < 0 || uint64_t(offset) > kMaxPosition)
        return false;
    m_Position = uint32_t(offset);
    return true;
}

unsigned char* CMemFileBuf::VirtualRead(size_t count)
{
    // All or nothing, unlike Read: a short remainder gives null and the position stays. The
    // pointer returned is good only until the array is replaced or freed.
    if (!m_pData || m_Position > m_Length || count > size_t(m_Length - m_Position))
        return nullptr;
    unsigned char* at = m_pData + m_Position;
    m_Position += uint32_t(count);
    return at;
}

unsigned char* CMemFileBuf::DetachBuffer()
{
    unsigned char* data = nullptr;
    if (m_OwnsData) {
        data = m_pData;
        // Forgotten before Close, which would otherwise free the array being handed out.
        m_pData = nullptr;
    } else if (m_pData && m_Length) {
        // Caller memory belongs to the caller: hand out a copy the receiver may free.
        data = new (std::nothrow) unsigned char[m_Length];
        if (data)
            std::memcpy(data, m_pData, m_Length);
    }
    // Close also clears the length, so a caller that needs the size must ask for it before
    // detaching.
    Close();
    return data;
}

bool CMemFileBuf::IsTheSameAs(const CMemFileBuf& other) const
{
    // Two buffers without arrays do not count as the same, even though both are empty.
    if (!m_pData || !other.m_pData || m_Length != other.m_Length)
        return false;
    return std::memcmp(m_pData, other.m_pData, m_Length) == 0;
}

void CMemFileBuf::Copy(const CMemFileBuf& other)
{
    if (&other == this)
        return;
    // The array is kept, so a copy that fits the present capacity needs no allocation.
    m_Position = m_Length = 0;
    SeekAbsolute(0);
    if (other.m_pData && other.m_Length)
        Write(other.m_pData, other.m_Length);
}

CMemFileBuf* CMemFileBuf::ReadWholeDescriptor(int descriptor)
{
    struct stat st;
    // Only a regular file has a size that can be relied on for one allocation; for anything else
    // null sends the caller back to the stream route.
    if (fstat(descriptor, &st) != 0 || !S_ISREG(st.st_mode) || uint64_t(st.st_size) > kMaxPosition)
        return nullptr;
    CMemFileBuf* buffer = new CMemFileBuf();
    if (st.st_size == 0)
        return buffer;
    if (!buffer->Create(uint32_t(st.st_size))) {
        delete buffer;
        return nullptr;
    }
    size_t got = 0;
    // read may deliver less than asked, so the loop continues from got. An interrupted call is
    // retried; end of file or another error ends the loop with what has arrived.
    while (got < size_t(st.st_size)) {
        const ssize_t part = ::read(descriptor, buffer->m_pData + got, size_t(st.st_size) - got);
        if (part < 0 && errno == EINTR)
            continue;
        if (part <= 0)
            break;
        got += size_t(part);
    }
    buffer->m_Length = uint32_t(got);
    return buffer;
}

CMemFileBuf* CMemFileBuf::CreateFromFile(CFile* file)
{
    if (!file || !file->IsOpen())
        return nullptr;
    int64_t length = file->GetLength();
    if (length < 0 || uint64_t(length) > kMaxPosition)
        return nullptr;
    CMemFileBuf* buffer = new CMemFileBuf();
    if (length > 0) {
        if (!buffer->Create(uint32_t(length))) {
            delete buffer;
            return nullptr;
        }
        size_t got = file->Read(buffer->m_pData, size_t(length));
        buffer->m_Length = uint32_t(got);
    }
    return buffer;
}

CMemFileBuf* CMemFileBuf::CreateFromFile(const char* name, unsigned int flags)
{
    CFile file;
    if (name && *name && !CFileBuf::IsFileBufFileName(name) && !(flags & (FILE_COMPRESSED | FILE_IN_MEMORY))) {
        // Opened as a bare buffer: the stream's look at the first bytes for a byte-order mark
        // would only be read again. A file on disk is read through its descriptor in one go.
        CFileBuf* raw = CFileBuf::NewOpen(name, flags | CFile::GetAdditionalFlagsFromPathName(name, flags));
        if (!raw)
            return nullptr;
        if (FILE* stream = raw->GetStdioFile()) {
            // Null here is not final: the open raw buffer is then read through the stream below.
            if (CMemFileBuf* buffer = ReadWholeDescriptor(fileno(stream))) {
                delete raw;
                return buffer;
            }
        }
        file.Open(raw, flags);
        return CreateFromFile(&file);
    }
    if (!file.Open(name, flags))
        return nullptr;
    CMemFileBuf* buffer = CreateFromFile(&file);
    file.Close();
    return buffer;
}

bool CMemFileBuf::ReadLine(CJString* line)
{
    // False means the end of the data. An empty line returns true, so callers can tell the two
    // apart.
    if (m_Position >= m_Length)
        return false;
    uint32_t start = m_Position;
    uint32_t end = start;
    while (end < m_Length && m_pData[end] != '\r' && m_pData[end] != '\n')
        ++end;
    uint32_t count = end - start;
    if (line) {
        if (count == 0) {
            line->EmptyContentsButPreserveBuffer();
        } else {
            // Keep the string's block when the line fits it; else leave some spare room
            // for the lines that follow.
            bool fits = !line->IsUnicode() && line->GetCharacterCapacity() >= count;
            char* dst = line->GetBufferDiscardOldData(fits ? count : count + 20);
            std::memcpy(dst, m_pData + start, count);
            line->ReleaseBuffer(count);
        }
    }
    // The order matters: CR then LF is one line end, but LF then CR is two. For "ab\r\ncd" the
    // first call yields "ab" and stops at 4, the next yields "cd", and the third returns false.
    m_Position = end;
    if (m_Position < m_Length && m_pData[m_Position] == '\r')
        ++m_Position;
    if (m_Position < m_Length && m_pData[m_Position] == '\n')
        ++m_Position;
    return true;
}

bool CMemFileBuf::ReadUnicodeLine(CJString* line)
{
    // The low byte comes first whatever the host's order, and reading byte by byte works at odd
    // addresses too.
    auto valueAt = [this](uint32_t at) -> uint16_t {
        return uint16_t(m_pData[at] | (m_pData[at + 1] << 8));
    };
    auto hasValueAt = [this](uint32_t at) { return uint64_t(at) + 2 <= m_Length; };

    if (m_Position >= m_Length)
        return false;
    if (!hasValueAt(m_Position)) {
        // A lone trailing byte holds no character.
        m_Position = m_Length;
        return false;
    }
    if (valueAt(m_Position) == 0xFEFF) {
        m_Position += 2;
        // Data holding nothing after the mark counts as the end, not as an empty line.
        if (!hasValueAt(m_Position)) {
            m_Position = m_Length;
            return false;
        }
    }
    std::vector<uint16_t> characters;
    uint32_t at = m_Position;
    while (hasValueAt(at)) {
        uint16_t c = valueAt(at);
        if (c == 13 || c == 10)
            break;
        characters.push_back(c);
        at += 2;
    }
    if (line) {
        if (characters.empty()) {
            line->Empty();
        } else {
            line->SetUnicode(characters.data(), uint32_t(characters.size()));
        }
    }
    m_Position = at;
    if (hasValueAt(m_Position) && valueAt(m_Position) == 13)
        m_Position += 2;
    if (hasValueAt(m_Position) && valueAt(m_Position) == 10)
        m_Position += 2;
    // An odd byte left after the line end is consumed now, so the next call reports the end. With
    // 7 bytes, the line "ab" and its LF take 6 and the position moves to 7.
    if (!hasValueAt(m_Position) && m_Position < m_Length)
        m_Position = m_Length;
    return true;
}
