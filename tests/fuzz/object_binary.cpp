// The binary form of objects from outside. The form names no class, so the input starts with
// the class name on a line of its own ("*" before it: references on); the record follows.
#include <cstring>
#include <memory>
#include <string>

#include "FuzzTarget.h"
#include "geometry/GeometryTestClasses.h"
#include "image/Sequence.h"
#include "object/ObjectStream.h"
#include "object/PropertyTestClasses.h"
#include "runtime/MemFile.h"
#include "text/FontBitmap.h"

// The input must have its newline within the first 64 bytes, so the name line, "*" included, holds
// at most 63 characters. Longer lines, empty input and names that yield no object end the run
// before a stream is set up.
ORB_FUZZ_TARGET(object_binary)
{
    const uint8_t* end = static_cast<const uint8_t*>(std::memchr(data, '\n', size < 64 ? size : 64));
    if (!end)
        return 0;
    std::string name(reinterpret_cast<const char*>(data), size_t(end - data));
    const bool references = !name.empty() && name[0] == '*';
    if (references)
        name.erase(0, 1);
    std::unique_ptr<CObject> object(OrbFuzz::NewObjectOfClass(name.c_str()));
    if (!object)
        return 0;
    object->ResetToDefault();
    CObjectStream stream;
    // Counts the name line with its newline: for "*CSequence\n" the newline is at offset 10, so
    // the record starts at 11.
    const size_t skip = size_t(end - data) + 1;
    CMemFileBuf* buffer = new CMemFileBuf();
    if (size > skip)
        buffer->Write(data + skip, size - skip);
    // Writing moved the position past the record, so reading has to go back to its first byte.
    buffer->SeekAbsolute(0);
    stream.Open(buffer, FILE_READ, references ? CObjectStream::eReferencesOn : CObjectStream::eReferencesOff);
    stream.SetDataIsFromOutside(true);
    // Only an object read without failure is written again, in the same reference mode; the bytes
    // written are dropped.
    if (object->ReadBin(&stream) && !stream.GetLoadHasFailed())
        OrbFuzz::WriteObjectBinary(*object, references);
    return 0;
}

ORB_FUZZ_SEEDS(object_binary)
{
    // One flag sets both the "*" and the form of the record, so a seed's first line agrees with
    // what follows it.
    auto add = [&seeds](CObject& object, bool references) {
        std::string name = references ? "*" : "";
        name += object.GetClassInfo()->GetClassName();
        seeds.push_back(name + "\n" + OrbFuzz::WriteObjectBinary(object, references));
    };
    CTestEveryType every;
    every.ResetToDefault();
    every.m_Title = "Seed";
    add(every, false);
    add(every, true);
    CTestGeometryHolder geometry;
    geometry.ResetToDefault();
    add(geometry, false);
    CSequence sequence;
    sequence.ResetToDefault();
    add(sequence, false);
    CFontBitmap font;
    font.ResetToDefault();
    add(font, false);
}
