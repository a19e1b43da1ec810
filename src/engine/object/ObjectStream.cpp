/*
 * Adds to the plain file stream the state that object reading and writing needs. Opening sets up
 * the reference patcher, and closing completes it before the file itself is closed, so that what
 * the patcher still has to write reaches an open file. A load failure is stored with the stream
 * position at that moment, from which the line number is worked out only when asked for. The
 * binary helpers go through the base stream's Read and Write, least significant byte first,
 * whatever the machine's own byte order.
 */
#include "object/ObjectStream.h"

#include <cstring>

#include "object/ClassInfoList.h"
#include "runtime/Fatal.h"
#include "object/Object.h"
#include "object/ReferencePatcher.h"
#include "runtime/VirtualArray.h"

CObjectStream::CObjectStream() : m_pPatcher(new CReferencePatcher) {}

CObjectStream::~CObjectStream()
{
    // Must come before the delete, because closing may still complete the patcher.
    CloseAndCheck();
    delete m_pPatcher;
    m_pPatcher = nullptr;
}

bool CObjectStream::Open(const char* path, unsigned int openFlags, CReferenceOption option)
{
    CloseAndCheck();
    if (!CFile::Open(path, openFlags))
        return false;
    m_ReferenceOption = option;
    m_pPatcher->Init(this, openFlags, option);
    // Cleared only once the file is open. After a failed open it stays true, so a later close does
    // not try to complete a patcher that was never set up.
    m_PatcherCompleted = false;
    return true;
}

bool CObjectStream::Open(CFileBuf* buffer, unsigned int openFlags, CReferenceOption option)
{
    CloseAndCheck();
    if (!CFile::Open(buffer, 0))
        return false;
    m_ReferenceOption = option;
    m_pPatcher->Init(this, openFlags, option);
    m_PatcherCompleted = false;
    return true;
}

bool CObjectStream::Flush()
{
    if (m_PatcherCompleted)
        return false;
    // Set before the result is known: a patcher whose Close fails is not completed a second time.
    m_PatcherCompleted = true;
    return m_pPatcher->Close();
}

bool CObjectStream::CloseAndCheck()
{
    bool ok = true;
    if (!m_PatcherCompleted && !Flush())
        ok = false;
    // The file is closed even when completing the patcher failed; either failure makes the answer
    // false.
    if (!CFile::CloseAndCheck())
        ok = false;
    return ok;
}

void CObjectStream::Close() { CloseAndCheck(); }

void CObjectStream::SetLoadHasFailed(const CJString& file, const CJString& message)
{
    m_LoadFailed = true;
    m_FailureFile = file;
    m_FailureMessage = message;
    // The position can be asked for only while the file is open; -1 later makes GetLoadFailureLine
    // answer 0.
    m_FailurePosition = IsOpen() ? GetPosition() : -1;
}

void CObjectStream::AppendWhere(CJString* message, const CJString& file, uint32_t line)
{
    CJString where;
    if (line)
        where.Format(" (\"%s\", line %u)", file.GetCharPtr(), line);
    else
        where.Format(" (\"%s\")", file.GetCharPtr());
    *message += where;
}

// Rereads the file from its start up to the failure position and counts line ends. For the text
// "a\nb\nc" failing at position 5 it finds two line ends and a last byte 'c', so the answer is 3;
// at position 4 the last byte is a line end and the answer is 2.
uint32_t CObjectStream::GetLoadFailureLine()
{
    if (!m_LoadFailed || m_FailurePosition < 0 || !IsOpen())
        return 0;
    const int64_t position = GetPosition();
    if (!SeekAbsolute(0))
        return 0;
    uint32_t line = 0;
    char last = '\n';
    char chunk[4096];
    for (int64_t left = m_FailurePosition; left > 0;) {
        const size_t got = Read(chunk, size_t(left < int64_t(sizeof chunk) ? left : int64_t(sizeof chunk)));
        if (got == 0)
            break;
        for (size_t i = 0; i < got; ++i)
            line += chunk[i] == '\n';
        last = chunk[got - 1];
        left -= int64_t(got);
    }
    // Puts the stream back where it was, so asking for the line does not disturb a reader.
    SeekAbsolute(position);
    // A line read without its end (the last of the file) counts too.
    return line + (last != '\n' ? 1 : 0);
}

void CObjectStream::SetLoadHasFailed(const CJString& message) { SetLoadHasFailed(LastPropertyFileOpened, message); }

bool CObjectStream::FailOrFatal(const char* title, const CJString& message)
{
    if (m_DataIsFromOutside) {
        SetLoadHasFailed(message);
        return false;
    }
    // This call does not return, which is why no value follows it.
    FatalSystemMessage(title, message.GetCharPtr());
}

CObject* CObjectStream::NewObjectOfClass(const char* className, const char* file, unsigned int line)
{
    const bool fatal = !GetClassLookupsNotFatal();
    CObject* object = GetClassInfoList()->New(className, file, line, fatal);
    if (!object) {
        CJString message("Tried to use an unknown class ");
        message += className ? className : "";
        SetLoadHasFailed(CJString(), message);
    }
    return object;
}

uint64_t CObjectStream::GetBytesLeft()
{
    if (!IsOpen())
        return 0;
    const int64_t length = GetLength();
    const int64_t position = GetPosition();
    // A position at or past the end gives 0; the plain subtraction would turn negative and become
    // a huge unsigned count.
    return (position < 0 || length <= position) ? 0 : uint64_t(length - position);
}

bool CObjectStream::CanHold(uint64_t count, uint64_t itemSize)
{
    if (itemSize == 0)
        return true;
    // Dividing avoids the overflow of count * itemSize: 2^62 items of 8 bytes would multiply to 0
    // and seem to fit. The division rounds down, so 10 bytes left hold two items of 4 but not
    // three.
    return count <= GetBytesLeft() / itemSize;
}

bool CObjectStream::EnterNestedRead()
{
    // Checked before counting, so a refused level is not counted and must not be left again;
    // CNestedReadScope keeps to this through its m_Entered flag.
    if (m_ReadNesting >= kMaxReadNesting) {
        CJString message;
        message.Format("Objects are nested more than %u deep", unsigned(kMaxReadNesting));
        SetLoadHasFailed(message);
        return false;
    }
    ++m_ReadNesting;
    return true;
}

void CObjectStream::LeaveNestedRead()
{
    if (m_ReadNesting)
        --m_ReadNesting;
}

void CObjectStream::WriteU8(uint8_t value) { Write(&value, 1); }

void CObjectStream::WriteU32(uint32_t value)
{
    // 0x12345678 is written as the bytes 78 56 34 12.
    const unsigned char bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    Write(bytes, 4);
}

void CObjectStream::WriteU64(uint64_t value)
{
    // The low half goes first, which keeps all eight bytes in the order ReadU64 expects.
    WriteU32(uint32_t(value));
    WriteU32(uint32_t(value >> 32));
}

void CObjectStream::WriteFloat(float value)
{
    uint32_t bits;
    // Copies the bit pattern unchanged, so ReadFloat restores exactly the same value.
    std::memcpy(&bits, &value, 4);
    WriteU32(bits);
}

bool CObjectStream::ReadU8(uint8_t& value)
{
    uint8_t byte;
    if (Read(&byte, 1) != 1)
        return false;
    value = byte;
    return true;
}

bool CObjectStream::ReadU32(uint32_t& value)
{
    unsigned char bytes[4];
    if (Read(bytes, 4) != 4)
        return false;
    value = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    return true;
}

bool CObjectStream::ReadU64(uint64_t& value)
{
    unsigned char bytes[8];
    if (Read(bytes, 8) != 8)
        return false;
    uint64_t v = 0;
    // Starts at the last byte, the most significant one, and shifts it up as the lower ones
    // follow.
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | bytes[i];
    value = v;
    return true;
}

bool CObjectStream::ReadFloat(float& value)
{
    uint32_t bits;
    if (!ReadU32(bits))
        return false;
    std::memcpy(&value, &bits, 4);
    return true;
}
