/*
 * Converts a two-float point field to and from text, the binary stream and network messages. Text
 * is scanned one coordinate at a time by ScanDecimalFloat, and each coordinate is stored as soon
 * as it is read. The binary and network readers fill local values first and touch the field only
 * once the whole point has arrived.
 */
#include "object/FPointProperty.h"

#include <cfloat>
#include <cmath>

#include "object/NetworkMessageStream.h"
#include "object/ObjectStream.h"
#include "object/PropertyTypes.h"
#include "runtime/StringParse.h"

bool ScanDecimalFloat(const char*& text, float& value)
{
    if (!text)
        return false;
    char* end = nullptr;
    const double number = CLocaleStrtod(text, &end);
    if (!end || end == text)
        return false;
    // Converting a finite double outside the float range is undefined in C++, so the sign picks an
    // infinity instead: 1e39 gives INFINITY and -1e39 gives -INFINITY. NaN and real infinities
    // take the plain cast.
    if (std::isfinite(number) && std::fabs(number) > double(FLT_MAX))
        value = number > 0 ? INFINITY : -INFINITY;
    else
        value = float(number);
    text = end;
    return true;
}

CFPointProperty::CFPointProperty(const char* name, uint32_t offset, uint32_t size, CFPoint*, CEditableFlag editable,
                                 float x, float y)
    : CValueProperty(name, offset, size, editable, CFPoint(x, y))
{
}

void CFPointProperty::GetValueAsAscii(const CInstanceData* instance, CJString& out) const
{
    const CFPoint& point = GetFieldValue(instance);
    CJString y;
    CStringFloatConverter::ConvertValueToString(&out, point.x);
    CStringFloatConverter::ConvertValueToString(&y, point.y);
    out += ",";
    out += y;
}

void CFPointProperty::SetValueFromAscii(CInstanceData* instance, const char* value, CObjectStream*) const
{
    CFPoint* point = m_Field.Get(instance);
    const char* cursor = value;
    float number;
    // "3,abc" sets x to 3 and keeps y. ",5" changes nothing, because the scan for x fails before
    // the comma is reached. "3 ,5" sets only x, since the comma must follow the number directly.
    if (!ScanDecimalFloat(cursor, number))
        return;
    point->x = number;
    if (*cursor != ',')
        return;
    ++cursor;
    if (ScanDecimalFloat(cursor, number))
        point->y = number;
}

bool CFPointProperty::GetHasDefaultValue(const CInstanceData* instance) const
{
    return GetFieldValue(instance) == m_Default;
}

void CFPointProperty::WriteBin(const CInstanceData* instance, CObjectStream* stream) const
{
    const CFPoint& point = GetFieldValue(instance);
    stream->WriteFloat(point.x);
    stream->WriteFloat(point.y);
}

bool CFPointProperty::ReadBin(CInstanceData* instance, CObjectStream* stream) const
{
    float x, y;
    // A stream that ends after x leaves the field as it was, not half updated.
    if (!stream->ReadFloat(x) || !stream->ReadFloat(y))
        return false;
    *m_Field.Get(instance) = CFPoint(x, y);
    return true;
}

// The reference instance is not consulted: the whole point is written even if it equals the
// reference.
void CFPointProperty::WriteDeltasToNetwork(const CInstanceData* instance, CNetworkMessageStream* stream,
                                           const CInstanceData*) const
{
    stream->WriteRaw(&GetFieldValue(instance));
}

void CFPointProperty::ReadDeltasFromNetwork(CInstanceData* instance, const CNetworkMessageStream* stream) const
{
    CFPoint point;
    if (stream->ReadRaw(&point))
        *m_Field.Get(instance) = point;
}
