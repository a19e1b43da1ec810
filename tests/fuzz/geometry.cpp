// Polygons and shapes from outside, in every stored form. The first byte picks the form: the
// text or binary form of an object holding polygons and shapes (single and arrays), a
// polygon's own stored form, or its delta form.
#include <memory>
#include <string>

#include "FuzzTarget.h"
#include "geometry/GeometryTestClasses.h"
#include "geometry/Polygon2D.h"
#include "object/ObjectStream.h"
#include "runtime/File.h"
#include "runtime/MemFile.h"

namespace {

// Copies the input into a memory buffer and opens the stream on it. The stream is marked as
// outside data before the caller reads anything from it.
void OpenOutsideReader(CObjectStream& stream, const uint8_t* data, size_t size)
{
    CMemFileBuf* buffer = new CMemFileBuf();
    buffer->Write(data, size);
    // Writing leaves the position after the last byte, so without this rewind the reader would
    // start at the end.
    buffer->SeekAbsolute(0);
    stream.Open(buffer, FILE_READ, CObjectStream::eReferencesOff);
    stream.SetDataIsFromOutside(true);
}

}  // namespace

ORB_FUZZ_TARGET(geometry)
{
    if (size == 0)
        return 0;
    // The low two bits decide, so every byte value picks a form: 0x07 gives 3, the delta form.
    const uint8_t form = data[0] & 3;
    ++data;
    --size;
    if (form == 0 || form == 1) {
        CTestGeometryHolder holder;
        CObjectStream stream;
        OpenOutsideReader(stream, data, size);
        const bool ok = form == 0 ? holder.ReadAscii(&stream) : holder.ReadBin(&stream);
        // The object is written back only when both the read call and the stream report success.
        if (ok && !stream.GetLoadHasFailed()) {
            OrbFuzz::WriteObjectText(holder, false);
            OrbFuzz::WriteObjectBinary(holder, false);
        }
    } else if (form == 2) {
        CFile file;
        if (!OrbFuzz::OpenMemory(file, data, size))
            return 0;
        CPolygon2D polygon;
        if (polygon.Load(&file))
            polygon.CreateEdgeCache();
    } else {
        CPolygon2D polygon;
        size_t used = 0;
        polygon.ReadDeltaForm(data, size, &used);
    }
    return 0;
}

ORB_FUZZ_SEEDS(geometry)
{
    CTestGeometryHolder holder;
    holder.ResetToDefault();
    holder.m_Path = CTestGeometryHolder::DefaultPolygon();
    holder.m_Outline = CTestGeometryHolder::DefaultShape();
    // Built by count and character, because the literal "\0" would convert to an empty string and
    // lose the form byte.
    seeds.push_back(std::string(1, '\0') + OrbFuzz::WriteObjectText(holder, false));
    seeds.push_back(std::string(1, '\1') + OrbFuzz::WriteObjectBinary(holder, false));
    const CPolygon2D& polygon = CTestGeometryHolder::DefaultPolygon();
    CFile file;
    file.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE | FILE_READ);
    if (polygon.Save(&file)) {
        CMemFileBuf* buffer = static_cast<CMemFileBuf*>(file.GetFileBuf());
        seeds.push_back(std::string(1, '\2') +
                        std::string(reinterpret_cast<const char*>(buffer->GetData()), size_t(buffer->GetLength())));
    }
    // The string gets its full size first, since WriteDeltaForm fills it in place and cannot grow
    // it.
    std::string delta(polygon.GetDeltaFormSize(), '\0');
    polygon.WriteDeltaForm(delta.data());
    seeds.push_back(std::string(1, '\3') + delta);
}
