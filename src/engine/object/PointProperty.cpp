/*
 * Converts integer points between their field and text, binary and network streams. Text parsing
 * rests on ScanDecimalInt, which reads one number and moves a cursor that SetValueFromAscii then
 * checks for the comma. The binary and network readers fill locals first, so a failed read leaves
 * the field as it was.
 */
#include "object/PointProperty.h"

#include <climits>

#include "object/NetworkMessageStream.h"
#include "object/ObjectStream.h"

bool ScanDecimalInt(const char*& text, int32_t& value)
{
    if (!text)
        return false;
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f')
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    if (*p < '0' || *p > '9')
        return false;
    int64_t number = 0;
    // Digits stop being added once the total passes 2147483648, so the 64-bit number cannot
    // overflow, yet the remaining digits are still skipped. For 99999999999 the total stays at
    // 9999999999 and the clamp below gives 2147483647.
    for (; *p >= '0' && *p <= '9'; ++p)
        if (number <= int64_t(INT32_MAX) + 1)
            number = number * 10 + (*p - '0');
    if (negative)
        number = -number;
    if (number > INT32_MAX)
        number = INT32_MAX;
    if (number < INT32_MIN)
        number = INT32_MIN;
    value = int32_t(number);
    text = p;
    return true;
}

CPointProperty::CPointProperty(const char* name, uint32_t offset, uint32_t size, CPoint*, CEditableFlag editable,
                               int32_t x, int32_t y)
    : CValueProperty(name, offset, size, editable, CPoint(x, y))
{
}

void CPointProperty::GetValueAsAscii(const CInstanceData* instance, CJString& out) const
{
    const CPoint& point = GetFieldValue(instance);
    out.Format("%d,%d", int(point.x), int(point.y));
}

// The text 5 changes x alone. A space before the comma keeps y, while one after it is skipped by
// ScanDecimalInt.
void CPointProperty::SetValueFromAscii(CInstanceData* instance, const char* value, CObjectStream*) const
{
    CPoint* point = m_Field.Get(instance);
    const char* cursor = value;
    int32_t number;
    if (!ScanDecimalInt(cursor, number))
        return;
    point->x = number;
    if (*cursor != ',')
        return;
    ++cursor;
    if (ScanDecimalInt(cursor, number))
        point->y = number;
}

bool CPointProperty::GetHasDefaultValue(const CInstanceData* instance) const
{
    return GetFieldValue(instance) == m_Default;
}

void CPointProperty::WriteBin(const CInstanceData* instance, CObjectStream* stream) const
{
    const CPoint& point = GetFieldValue(instance);
    // Negative coordinates keep their bit pattern: -1 is written as 4294967295, and ReadBin casts
    // it back.
    stream->WriteU32(uint32_t(point.x));
    stream->WriteU32(uint32_t(point.y));
}

bool CPointProperty::ReadBin(CInstanceData* instance, CObjectStream* stream) const
{
    uint32_t x, y;
    if (!stream->ReadU32(x) || !stream->ReadU32(y))
        return false;
    *m_Field.Get(instance) = CPoint(int32_t(x), int32_t(y));
    return true;
}

void CPointProperty::WriteDeltasToNetwork(const CInstanceData* instance, CNetworkMessageStream* stream,
                                          const CInstanceData*) const
{
    // The reference instance is ignored, so an unchanged point is sent too.
    stream->WriteRaw(&GetFieldValue(instance));
}

void CPointProperty::ReadDeltasFromNetwork(CInstanceData* instance, const CNetworkMessageStream* stream) const
{
    CPoint point;
    if (stream->ReadRaw(&point))
        *m_Field.Get(instance) = point;
}
