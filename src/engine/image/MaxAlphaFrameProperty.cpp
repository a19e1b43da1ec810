// CMaxAlphaFrameProperty: the cached maximum alpha of a frame.

#include "image/MaxAlphaFrameProperty.h"

#include "object/DynamicPropertyRegistry.h"
#include "object/PObjectProperty.h"
#include "object/PropertyDeclaration.h"

// Keeps the largest alpha byte of a frame's pixels as a dynamic property attached to that frame.
// The first lookup for a frame scans its pixels and attaches the result; later lookups return the
// attached object without scanning, so the value dates from that first scan.
IMPLEMENT_PERSISTENT_CLASS(CMaxAlphaFrameProperty, 1.0f)

void CMaxAlphaFrameProperty::AddProperties() {}

CMaxAlphaFrameProperty::CMaxAlphaFrameProperty() { InitProperties(); }

CMaxAlphaFrameProperty::~CMaxAlphaFrameProperty() { FreeProperties(); }

CPObjectProperty* CMaxAlphaFrameProperty::GetDynamicProperty()
{
    // Built on the first call, so a lookup during static initialization gets the same descriptor
    // as the registration object below.
    static CPObjectProperty* s_pProperty = [] {
        // Derived from the pixels: never written to files.
        CPObjectProperty* property =
            CPObjectElement<CMaxAlphaFrameProperty>("Max Alpha Frame Property").Editable(eNotEditable).NotInText().NotInBinary().Make();
        property->RegisterForUseOn(CFrameInterface::SGetClassInfo(), CDynamicPropertyRegistry::eAttachedByCodeOnly);
        return property;
    }();
    return s_pProperty;
}

void RegisterMaxAlphaFramePropertyDynamicProperties() { CMaxAlphaFrameProperty::GetDynamicProperty(); }

namespace {
struct CRegisterMaxAlpha {
    CRegisterMaxAlpha() { RegisterMaxAlphaFramePropertyDynamicProperties(); }
} s_RegisterMaxAlpha;
}  // namespace

CMaxAlphaFrameProperty* CMaxAlphaFrameProperty::GetMaxAlphaFrameProperty(const CFrameInterface* frame)
{
    if (!frame)
        return nullptr;
    CObject* value = GetDynamicProperty()->GetValue(frame);
    if (value)
        return static_cast<CMaxAlphaFrameProperty*>(value);
    // Attaching the cache needs a non-const frame, though the scan only reads its pixels.
    return AddPropertyToFrameAndInitializeData(const_cast<CFrameInterface*>(frame));
}

CMaxAlphaFrameProperty* CMaxAlphaFrameProperty::AddPropertyToFrameAndInitializeData(CFrameInterface* frame)
{
    if (!frame)
        return nullptr;
    CMaxAlphaFrameProperty* property = new CMaxAlphaFrameProperty;
    property->CreateFrameData(frame);
    GetDynamicProperty()->SetValue(frame, property);
    // Read back from the frame, so the caller gets what the next lookup finds.
    return static_cast<CMaxAlphaFrameProperty*>(GetDynamicProperty()->GetValue(frame));
}

bool CMaxAlphaFrameProperty::CreateFrameData(const CFrameInterface* frame)
{
    // Frames that are not 32-bit, or have flag bit 0x2 or 0x4 set, leave m_MaxAlpha as constructed
    // and still return true.
    if (!frame || frame->GetBitDepth() != 32 || (frame->GetFlags() & 0x6))
        return true;
    const unsigned char* buffer = frame->GetBuffer();
    const uint32_t* rows = frame->GetYTable();
    if (!buffer || !rows)
        return true;
    uint32_t maxAlpha = 0;
    for (unsigned int y = 0; y < frame->GetHeight(); ++y) {
        // Row entries count pixels: with rows[y] = 640, the alpha at x = 2 is byte 2560 + 11 =
        // 2571.
        const unsigned char* p = buffer + size_t(rows[y]) * 4;
        for (unsigned int x = 0; x < frame->GetWidth(); ++x)
            if (p[x * 4 + 3] > maxAlpha)
                maxAlpha = p[x * 4 + 3];
    }
    m_MaxAlpha = maxAlpha;
    return true;
}
