/*
 * Ties a CPolygon2D member of an instance to the property system for text, binary, network,
 * copying, comparison and property arrays. The descriptor keeps just the field's location and a
 * borrowed default pointer, so its methods are const and change the instance they are given. They
 * reach the polygon through GetPolygon and leave the formats to the polygon's own methods. Where
 * two instances meet, OtherPolygon finds the second polygon through that instance's own
 * descriptor.
 */
#include "geometry/Polygon2DProperty.h"

#include <cstring>
#include <new>
#include <vector>

#include "geometry/ConstructedArrayBlock.h"
#include "object/NetworkMessageStream.h"
#include "object/ObjectStream.h"

CPolygon2DProperty::CPolygon2DProperty(const char* name, uint32_t offset, uint32_t size, CPolygon2D*,
                                       CEditableFlag editable, const CPolygon2D* defaultPolygon)
    : CProperty(name, nullptr, offset, size, editable), m_Field(offset), m_pDefault(defaultPolygon)
{
}

CPolygon2DProperty::CPolygon2DProperty(const CPolygon2DProperty* other)
    : CProperty(other), m_Field(other->m_Field), m_pDefault(other->m_pDefault)
{
}

void CPolygon2DProperty::SetValue(CInstanceData* instance, const CPolygon2D& value) const
{
    *GetPolygon(instance) = value;
}

const CPolygon2D* CPolygon2DProperty::OtherPolygon(const CInstanceData* instance, const CProperty* descriptor) const
{
    // With no other descriptor given, the second instance is taken to have this descriptor's
    // layout. A different polygon descriptor may keep its field at another offset, so its own
    // GetPolygon must be used.
    if (!descriptor || descriptor == this)
        return GetPolygon(instance);
    const CPolygon2DProperty* typed = dynamic_cast<const CPolygon2DProperty*>(descriptor);
    return typed ? typed->GetPolygon(instance) : nullptr;
}

void CPolygon2DProperty::Copy(CInstanceData* to, const CInstanceData* from, const CProperty* fromDescriptor) const
{
    const CPolygon2D* source = OtherPolygon(from, fromDescriptor);
    CPolygon2D* target = GetPolygon(to);
    // A null source leaves the target untouched; IsSame reports such a pair as different.
    if (source && source != target)
        target->Copy(source);
}

bool CPolygon2DProperty::IsSame(const CInstanceData* a, const CInstanceData* b, const CProperty* bDescriptor) const
{
    const CPolygon2D* other = OtherPolygon(b, bDescriptor);
    return other && *GetPolygon(a) == *other;
}

void CPolygon2DProperty::ResetToDefault(CInstanceData* instance) const
{
    CPolygon2D* polygon = GetPolygon(instance);
    // Without a default this is the whole reset and the polygon stays empty.
    polygon->DeleteAllPoints();
    if (m_pDefault)
        polygon->Copy(m_pDefault);
}

void CPolygon2DProperty::GetValueAsAscii(const CInstanceData* instance, CJString& out) const
{
    out.Empty();
    GetPolygon(instance)->AppendAsText(&out);
}

void CPolygon2DProperty::SetValueFromAscii(CInstanceData* instance, const char* value, CObjectStream*) const
{
    // The text is the whole value: what the member held before never mixes with it.
    CPolygon2D* polygon = GetPolygon(instance);
    polygon->DeleteAllPoints();
    if (!value)
        return;
    polygon->AddPointsFromText(value);
    // Just a lower-case e counts, and a result of two or more points is kept whatever the text
    // holds.
    if (polygon->GetNumPoints() == 1 && std::strchr(value, 'e'))
        polygon->DeleteAllPoints();
}

void CPolygon2DProperty::WriteAscii(const CInstanceData* instance, CObjectStream* stream) const
{
    CJString value;
    GetValueAsAscii(instance, value);
    stream->WriteLine(value);
}

void CPolygon2DProperty::WriteBin(const CInstanceData* instance, CObjectStream* stream) const
{
    GetPolygon(instance)->Save(stream);
}

bool CPolygon2DProperty::ReadBin(CInstanceData* instance, CObjectStream* stream) const
{
    return GetPolygon(instance)->Load(stream);
}

void CPolygon2DProperty::WriteDeltasToNetwork(const CInstanceData* instance, CNetworkMessageStream* stream,
                                              const CInstanceData*) const
{
    const CPolygon2D* polygon = GetPolygon(instance);
    // Three points, for example, take 4 + 3 * 8 = 28 bytes.
    std::vector<unsigned char> bytes(polygon->GetDeltaFormSize());
    polygon->WriteDeltaForm(bytes.data());
    stream->WriteRaw(bytes.data(), uint32_t(bytes.size()));
}

void CPolygon2DProperty::ReadDeltasFromNetwork(CInstanceData* instance, const CNetworkMessageStream* stream) const
{
    uint32_t count = 0;
    if (!stream->ReadRaw(&count) || stream->GetFailed())
        return;
    // The count comes from the sender: nothing is allocated before the data is known to be there.
    const uint64_t pointBytes = uint64_t(count) * 8;
    // The product is formed in 64 bits because a count of 536870912 gives 4294967296 bytes, which
    // a 32-bit size would wrap to 0 and so pass the data check.
    if (pointBytes > 0xFFFFFFF0ull || !stream->CheckBufferHasData(uint32_t(pointBytes))) {
        stream->Fail("Polygon Delta", "The polygon's point count runs past the end of the record.");
        return;
    }
    // ReadDeltaForm takes the record with its count in front, so the count already read is put
    // back before the points.
    std::vector<unsigned char> bytes(4 + size_t(pointBytes));
    std::memcpy(bytes.data(), &count, 4);
    // A count of zero skips this read and still reaches ReadDeltaForm, with the four count bytes
    // alone.
    if (pointBytes && !stream->ReadRaw(bytes.data() + 4, uint32_t(pointBytes)))
        return;
    GetPolygon(instance)->ReadDeltaForm(bytes.data(), bytes.size(), nullptr);
}

CInstanceData* CPolygon2DProperty::ArrayAlloc(unsigned long count, const char*, unsigned int) const
{
    // Elements are whole polygons laid end to end.
    if (GetElementSize() != sizeof(CPolygon2D) || GetElementOffset() != 0)
        return nullptr;
    return static_cast<CInstanceData*>(
        ConstructedArrayBlock::Allocate<CPolygon2D>(count, [](void* place) { ::new (place) CPolygon2D(); }));
}

void CPolygon2DProperty::ArrayDealloc(CInstanceData* array) const
{
    ConstructedArrayBlock::Free<CPolygon2D>(array);
}

void CPolygon2DProperty::MoveProperty(CInstanceData* to, const CInstanceData* from) const
{
    if (to == from)
        return;
    // The const is cast away because a move has to empty the place it leaves.
    CPolygon2D* source = const_cast<CPolygon2D*>(GetPolygon(from));
    GetPolygon(to)->Copy(source);
    // Without the rebuild that follows, ArrayDealloc would destroy this place a second time.
    source->~CPolygon2D();
    ::new (static_cast<void*>(source)) CPolygon2D();
}
