// CMipMapFrameProperty: building the half-size levels and choosing one for a scale.

#include "image/MipMapFrameProperty.h"

#include <cstring>

#include "object/DynamicPropertyRegistry.h"
#include "image/Frame.h"
#include "object/PObjectProperty.h"
#include "object/PropertyDeclaration.h"

// Shrinks a frame by repeated halving and keeps the results with it, so a reduced draw can start
// from a picture near its final size. GetMipMapFrameProperty finds the property on the frame or
// makes one, and CreateFrameData fills the chain by calling DownSample2X on the level before. That
// picks a halving rule by bit depth, which Halve applies pixel by pixel; GetMipMapFrame later
// reads the finished chain. A slot may repeat an earlier pointer, so a level is owned only if it
// differs from both its predecessor and the source.
IMPLEMENT_PERSISTENT_CLASS(CMipMapFrameProperty, 1.0f)

void CMipMapFrameProperty::AddProperties() {}

CMipMapFrameProperty::CMipMapFrameProperty() { InitProperties(); }

CMipMapFrameProperty::~CMipMapFrameProperty()
{
    const CFrameInterface* before = m_pSourceFrame;
    for (const CFrameInterface* level : m_pLevels) {
        // A failed halving stores the previous pointer again, so repeats stand side by side and
        // comparing neighbours is enough to delete each level once. With a 4 x 4 source the slots
        // hold a 2 x 2 level, a 1 x 1 level and ten repeats of it, which gives two deletes.
        if (level && level != m_pSourceFrame && level != before)
            delete level;
        before = level;
    }
    FreeProperties();
}

CPObjectProperty* CMipMapFrameProperty::GetDynamicProperty()
{
    static CPObjectProperty* s_pProperty = [] {
        // Derived from the pixels: never written to files.
        CPObjectProperty* property =
            CPObjectElement<CMipMapFrameProperty>("Mip Map Frame Texture").Editable(eNotEditable).NotInText().NotInBinary().Make();
        property->RegisterForUseOn(CFrameInterface::SGetClassInfo(), CDynamicPropertyRegistry::eAttachedByCodeOnly);
        return property;
    }();
    return s_pProperty;
}

void RegisterMipMapFramePropertyDynamicProperties() { CMipMapFrameProperty::GetDynamicProperty(); }

namespace {
struct CRegisterMipMap {
    CRegisterMipMap() { RegisterMipMapFramePropertyDynamicProperties(); }
} s_RegisterMipMap;
}  // namespace

CMipMapFrameProperty* CMipMapFrameProperty::GetMipMapFrameProperty(const CFrameInterface* frame)
{
    if (!frame)
        return nullptr;
    // A property that was copied or read along with its frame holds no levels of this frame's
    // pixels: it is built anew.
    CMipMapFrameProperty* existing = static_cast<CMipMapFrameProperty*>(GetDynamicProperty()->GetValue(frame));
    if (existing && existing->m_pSourceFrame == frame)
        return existing;
    CMipMapFrameProperty* property = new CMipMapFrameProperty;
    property->CreateFrameData(frame);
    CFrameInterface* owner = const_cast<CFrameInterface*>(frame);
    GetDynamicProperty()->SetValue(owner, property);
    return static_cast<CMipMapFrameProperty*>(GetDynamicProperty()->GetValue(owner));
}

bool CMipMapFrameProperty::CreateFrameData(const CFrameInterface* frame)
{
    const CFrameInterface* before = frame;
    for (unsigned int i = 0; i < kNumLevels; ++i) {
        CFrame* level = new CFrame;
        if (before && DownSample2X(level, before)) {
            m_pLevels[i] = level;
        } else {
            delete level;
            m_pLevels[i] = before;
        }
        before = m_pLevels[i];
    }
    m_pSourceFrame = frame;
    return true;
}

const CFrameInterface* CMipMapFrameProperty::GetMipMapFrame(float* scaleX, float* scaleY) const
{
    // The last test covers a source that could not be halved at all: the scales stay as given
    // because the picture is still full size.
    if (*scaleX > 0.5f || *scaleY > 0.5f || m_pLevels[0] == m_pSourceFrame)
        return m_pSourceFrame;
    // Each pass doubles the scales to make up for one halving, so the drawn size stays about the
    // same. For 0.2 and 0.1 the first pass gives 0.4 and 0.2, the second 0.8 and 0.4, and the
    // quarter-size m_pLevels[1] is returned.
    for (unsigned int i = 0; i < kNumLevels; ++i) {
        *scaleX *= 2.0f;
        *scaleY *= 2.0f;
        if (*scaleX > 0.5f || *scaleY > 0.5f)
            return m_pLevels[i];
        // A repeat ahead means the chain has ended; stopping here keeps the scales from being
        // doubled for a halving that never took place.
        if (i + 1 < kNumLevels && m_pLevels[i + 1] == m_pLevels[i])
            return m_pLevels[i];
    }
    return m_pLevels[kNumLevels - 1];
}

namespace {

// Halving rules of one pixel format over plain rows.
struct CHalve24 {
    static constexpr unsigned int kBytes = 3;
    static void Pair(unsigned char* d, const unsigned char* a, const unsigned char* b)
    {
        for (unsigned int k = 0; k < 3; ++k)
            d[k] = uint8_t((a[k] + b[k] + 1) >> 1);
    }
    static void Block(unsigned char* d, const unsigned char* a, const unsigned char* b, const unsigned char* c,
                      const unsigned char* e)
    {
        // Adding 2 before the shift rounds to nearest: 10, 10, 11 and 11 sum to 42, and 44 >> 2
        // gives 11.
        for (unsigned int k = 0; k < 3; ++k)
            d[k] = uint8_t((a[k] + b[k] + c[k] + e[k] + 2) >> 2);
    }
};

struct CHalve32 {
    static constexpr unsigned int kBytes = 4;
    static void Pair(unsigned char* d, const unsigned char* a, const unsigned char* b)
    {
        for (unsigned int k = 0; k < 4; ++k)
            d[k] = uint8_t((a[k] + b[k] + 1) >> 1);
    }
    // Colours weighted by their alphas, so transparent pixels lend the block no colour.
    static void Block(unsigned char* d, const unsigned char* a, const unsigned char* b, const unsigned char* c,
                      const unsigned char* e)
    {
        // One opaque pixel of value 200 beside three with alpha 0 gives (200 * 255 + 127) / 255 =
        // 200, so the colour holds while the alpha falls to (255 + 2) >> 2 = 64. A sum of 0 would
        // divide by zero, hence the separate branch.
        const unsigned int alphaSum = a[3] + b[3] + c[3] + e[3];
        for (unsigned int k = 0; k < 3; ++k) {
            if (alphaSum == 0)
                d[k] = a[k];
            else
                d[k] = uint8_t((a[k] * a[3] + b[k] * b[3] + c[k] * c[3] + e[k] * e[3] + alphaSum / 2) / alphaSum);
        }
        d[3] = uint8_t((alphaSum + 2) >> 2);
    }
};

template <class THalve>
void Halve(CFrame* destination, const CFrameInterface* source, unsigned int depth)
{
    const unsigned int w = source->GetWidth(), h = source->GetHeight();
    const unsigned char* s = source->GetBuffer();
    const uint32_t* rows = source->GetYTable();
    constexpr unsigned int n = THalve::kBytes;
    // The row table counts in pixels, so x is added before multiplying by the bytes per pixel.
    auto at = [&](unsigned int x, unsigned int y) { return s + (size_t(rows[y]) + x) * n; };
    unsigned int dw, dh;
    if (w == 1) {
        dw = 1;
        dh = h / 2 > 0 ? h / 2 : 1;
    } else if (h == 1) {
        dw = (w >> 1) > 0 ? (w >> 1) : 1;
        dh = 1;
    } else {
        // An odd last column or row is left out: a width of 5 gives 2, reading columns 0 to 3.
        dw = w >> 1;
        dh = h >> 1;
    }
    destination->Initialize(dw, dh, depth);
    unsigned char* d = destination->GetBuffer();
    const uint32_t* destRows = destination->GetYTable();
    if (!d || !destRows)
        return;
    for (unsigned int y = 0; y < dh; ++y) {
        unsigned char* out = d + size_t(destRows[y]) * n;
        for (unsigned int x = 0; x < dw; ++x, out += n) {
            if (w == 1)
                THalve::Pair(out, at(0, 2 * y), at(0, 2 * y + 1));
            else if (h == 1)
                THalve::Pair(out, at(2 * x, 0), at(2 * x + 1, 0));
            else
                THalve::Block(out, at(2 * x, 2 * y), at(2 * x + 1, 2 * y), at(2 * x, 2 * y + 1),
                              at(2 * x + 1, 2 * y + 1));
        }
    }
}

}  // namespace

bool CMipMapFrameProperty::DownSample2X(CFrame* destination, const CFrameInterface* source)
{
    if (!destination || !source)
        return false;
    const unsigned int w = source->GetWidth(), h = source->GetHeight();
    // A 1 x 1 source ends the chain. Refusing it here also guarantees Halve at least two pixels
    // along the side it pairs.
    if (w == 0 || h == 0 || (w == 1 && h == 1))
        return false;
    // Only plain 24- and 32-bit pixels can be averaged: palette indexes and 565 values of
    // other frames have no halving here, and a level without pixels would draw nothing.
    const unsigned int depth = source->GetBitDepth();
    if ((depth != 24 && depth != 32) || (source->GetFlags() & 0x6) || !source->GetBuffer() || !source->GetYTable())
        return false;
    if (depth == 24)
        Halve<CHalve24>(destination, source, depth);
    else
        Halve<CHalve32>(destination, source, depth);
    if (!destination->GetBuffer())
        return false;
    // The offset shrinks with the picture; integer division drops the fraction toward zero, so -3
    // becomes -1.
    destination->SetUpperLeftOffset(source->GetUpperLeftOffsetX() / 2, source->GetUpperLeftOffsetY() / 2);
    return true;
}
