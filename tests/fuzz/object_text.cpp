// The text form of objects from outside (downloaded levels, user files, the clipboard): any
// registered class named by the first line, read with references off and on.
#include <memory>
#include <string>

#include "FuzzTarget.h"
#include "geometry/GeometryTestClasses.h"
#include "image/Sequence.h"
#include "object/PropertyTestClasses.h"
#include "runtime/MemFile.h"
#include "text/FontBitmap.h"

ORB_FUZZ_TARGET(object_text)
{
    if (size > 0x100000)
        return 0;
    for (bool references : {false, true}) {
        unsigned char* copy = new unsigned char[size ? size : 1];
        std::copy(data, data + size, copy);
        CJString error;
        std::unique_ptr<CObject> object(CObject::NewAndLoad(new CMemFileBuf(copy, uint32_t(size), true), 0, nullptr,
                                                            references, true, false, &error, true));
        // What was read can be written again.
        if (object)
            OrbFuzz::WriteObjectText(*object, references);
    }
    return 0;
}

ORB_FUZZ_SEEDS(object_text)
{
    CTestEveryType every;
    every.ResetToDefault();
    every.m_Title = "Seed";
    every.m_Notes = "two\nlines";
    seeds.push_back(OrbFuzz::WriteObjectText(every, false));
    seeds.push_back(OrbFuzz::WriteObjectText(every, true));
    CTestGeometryHolder geometry;
    geometry.ResetToDefault();
    seeds.push_back(OrbFuzz::WriteObjectText(geometry, false));
    CSequence sequence;
    sequence.ResetToDefault();
    seeds.push_back(OrbFuzz::WriteObjectText(sequence, false));
    CFontBitmap font;
    font.ResetToDefault();
    seeds.push_back(OrbFuzz::WriteObjectText(font, false));
    // The array that was once read forever.
    seeds.push_back("CTestEveryType\r\n{\r\n\tParts=A\r\n}\r\n");
}
