/*
 * Moves one colour field between an object and its text, binary and network forms, and allocates
 * arrays of colours. The binary and network forms use opposite channel orders, so each writer must
 * stay in step with its own reader. No form records whether alpha is present: m_IncludeAlpha
 * decides it, and both sides must have it set alike. The readers collect the channels in locals
 * and store them with a single SetFast.
 */
#include "image/ColorProperty.h"

#include <new>

#include "object/NetworkMessageStream.h"
#include "object/ObjectStream.h"
#include "object/PointProperty.h"

namespace {

// The parameter is signed so that -5 becomes 0; taken as unsigned, it would be a huge number and
// end as 255.
unsigned int ClampChannel(int32_t value) { return value < 0 ? 0u : (value > 255 ? 255u : unsigned(value)); }

}  // namespace

// The unnamed CColor pointer is not used, so it may be null, as CColorElement::Make passes it.
CColorProperty::CColorProperty(const char* name, uint32_t offset, uint32_t size, CColor*, CEditableFlag editable,
                               unsigned int r, unsigned int g, unsigned int b, unsigned int a)
    : CValueProperty(name, offset, size, editable, AccurateColor(r, g, b, a))
{
}

CColorProperty::CColorProperty(const char* name, uint32_t offset, uint32_t size, CColor*, CEditableFlag editable,
                               const CColor* defaultColor)
    : CValueProperty(name, offset, size, editable, ColorOrBlack(defaultColor))
{
}

// The alpha setting must be copied too, or a clone would read three channels where the original
// wrote four.
CColorProperty::CColorProperty(const CColorProperty* other)
    : CValueProperty(other), m_IncludeAlpha(other->m_IncludeAlpha)
{
}

void CColorProperty::GetValueAsAscii(const CInstanceData* instance, CJString& out) const
{
    const CColor& color = GetFieldValue(instance);
    if (m_IncludeAlpha)
        out.Format("%d,%d,%d,%d", int(color.GetRed()), int(color.GetGreen()), int(color.GetBlue()),
                   int(color.GetAlpha()));
    else
        out.Format("%d,%d,%d", int(color.GetRed()), int(color.GetGreen()), int(color.GetBlue()));
}

void CColorProperty::SetValueFromAscii(CInstanceData* instance, const char* value, CObjectStream*) const
{
    CColor* color = m_Field.Get(instance);
    // Starts from the present colour so that short text changes only the channels it names. With
    // (10, 20, 30) in the field, "200,300" gives (200, 255, 30): 300 is clamped, and the missing
    // second comma ends the loop.
    unsigned int channels[4] = {color->GetRed(), color->GetGreen(), color->GetBlue(), 255};
    const int wanted = m_IncludeAlpha ? 4 : 3;
    const char* cursor = value;
    for (int i = 0; i < wanted; ++i) {
        if (i > 0) {
            if (!cursor || *cursor != ',')
                break;
            ++cursor;
        }
        int32_t number;
        if (!ScanDecimalInt(cursor, number))
            break;
        channels[i] = ClampChannel(number);
    }
    color->SetFast(channels[0], channels[1], channels[2], channels[3]);
}

// Comparisons ignore alpha, so a test by them would take a colour that differs from the default
// only in alpha for the default.
bool CColorProperty::GetHasDefaultValue(const CInstanceData*) const { return false; }

void CColorProperty::WriteBin(const CInstanceData* instance, CObjectStream* stream) const
{
    const CColor& color = GetFieldValue(instance);
    // (255, 128, 0) goes out as the bytes 0, 128, 255.
    stream->WriteU8(uint8_t(color.GetBlue()));
    stream->WriteU8(uint8_t(color.GetGreen()));
    stream->WriteU8(uint8_t(color.GetRed()));
    if (m_IncludeAlpha)
        stream->WriteU8(uint8_t(color.GetAlpha()));
}

bool CColorProperty::ReadBin(CInstanceData* instance, CObjectStream* stream) const
{
    uint8_t blue, green, red, alpha = 255;
    // A failed read returns before SetFast, so the field keeps its old colour whole.
    if (!stream->ReadU8(blue) || !stream->ReadU8(green) || !stream->ReadU8(red))
        return false;
    if (m_IncludeAlpha && !stream->ReadU8(alpha))
        return false;
    m_Field.Get(instance)->SetFast(red, green, blue, alpha);
    return true;
}

void CColorProperty::WriteDeltasToNetwork(const CInstanceData* instance, CNetworkMessageStream* stream,
                                          const CInstanceData*) const
{
    // The reference instance is ignored: the colour is sent whole, not as a difference.
    const CColor& color = GetFieldValue(instance);
    stream->WriteRaw(uint8_t(color.GetRed()));
    stream->WriteRaw(uint8_t(color.GetGreen()));
    stream->WriteRaw(uint8_t(color.GetBlue()));
    if (m_IncludeAlpha)
        stream->WriteRaw(uint8_t(color.GetAlpha()));
}

void CColorProperty::ReadDeltasFromNetwork(CInstanceData* instance, const CNetworkMessageStream* stream) const
{
    uint8_t red, green, blue, alpha = 255;
    // There is no result to report a short message with; the field just stays unchanged.
    if (!stream->ReadRaw(&red) || !stream->ReadRaw(&green) || !stream->ReadRaw(&blue))
        return;
    if (m_IncludeAlpha && !stream->ReadRaw(&alpha))
        return;
    m_Field.Get(instance)->SetFast(red, green, blue, alpha);
}

CInstanceData* CColorProperty::ArrayAlloc(unsigned long count, const char*, unsigned int) const
{
    // Without this test the byte count could wrap, and the loop below would construct colours past
    // the end of a too small block.
    if (count > ~std::size_t(0) / sizeof(CColor))
        return nullptr;
    // Raw memory with placement construction matches the plain operator delete in ArrayDealloc;
    // new[] would not. A count of 0 still gives a block that must be released.
    void* block = ::operator new(std::size_t(count) * sizeof(CColor));
    CColor* colors = static_cast<CColor*>(block);
    for (unsigned long i = 0; i < count; ++i)
        ::new (static_cast<void*>(colors + i)) CColor();
    return static_cast<CInstanceData*>(block);
}

void CColorProperty::ArrayDealloc(CInstanceData* array) const
{
    // Colours need no destruction.
    if (array)
        ::operator delete(static_cast<void*>(array));
}
