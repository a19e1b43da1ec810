// Test helpers: an object's text or binary form written into memory, and a reading stream over
// bytes, for tests of the object forms.
#pragma once

#include <string>

#include "object/Object.h"
#include "object/ObjectStream.h"
#include "runtime/MemFile.h"

// Everything a memory stream holds (the stream is completed first).
inline std::string StreamBytes(CObjectStream& stream)
{
    stream.Flush();
    std::string bytes(size_t(stream.GetLength()), '\0');
    stream.SeekAbsolute(0);
    if (!bytes.empty())
        stream.Read(bytes.data(), uint32_t(bytes.size()));
    return bytes;
}

// The text form (class line and braces) or the binary form of the object.
inline std::string WriteTextToMemory(CObject& object,
                                     CObjectStream::CReferenceOption option = CObjectStream::eReferencesOff)
{
    CObjectStream stream;
    stream.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE, option);
    object.WriteAscii(&stream, true);
    return StreamBytes(stream);
}
inline std::string WriteBinaryToMemory(CObject& object,
                                       CObjectStream::CReferenceOption option = CObjectStream::eReferencesOff)
{
    CObjectStream stream;
    stream.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE, option);
    object.WriteBin(&stream);
    return StreamBytes(stream);
}

// Opens a reading stream over a copy of the bytes.
inline void OpenMemoryReader(CObjectStream& stream, const std::string& bytes,
                             CObjectStream::CReferenceOption option = CObjectStream::eReferencesOff)
{
    CMemFileBuf* buffer = new CMemFileBuf();
    if (!bytes.empty())
        buffer->Write(bytes.data(), uint32_t(bytes.size()));
    buffer->SeekAbsolute(0);
    stream.Open(buffer, FILE_READ, option);
}
