/*
 * Wraps the blur as a drawing command: Render checks the target's pixel format, then hands its
 * buffer, with the stored radius and flags, to BlurPixels32, which works in place.
 */
#include "blit/BlurRenderer.h"

#include "runtime/Performance.h"

IMPLEMENT_PERSISTENT_CLASS(CBlurRenderer, 1.0f)

void CBlurRenderer::AddProperties() {}

static CPerformanceMonitor s_BlurRendererMonitor("BlurRenderer_Render");

CBlurRenderer::CBlurRenderer()
{
    InitProperties();
}

CBlurRenderer::CBlurRenderer(float radius, uint32_t flags) : m_Radius(radius)
{
    InitProperties();
    m_Flags = flags;
}

CBlurRenderer::CBlurRenderer(const CBlurRenderer& other) : CRenderableObject(other), m_Radius(other.m_Radius)
{
    InitProperties();
}

CBlurRenderer& CBlurRenderer::operator=(const CBlurRenderer& other)
{
    CRenderableObject::operator=(other);
    m_Radius = other.m_Radius;
    return *this;
}

CBlurRenderer::~CBlurRenderer()
{
    FreeProperties();
}

bool CBlurRenderer::Render(CFrameInterface* target) const
{
    // Written as a negated test so that a NaN radius also ends here; this succeeds even with a
    // null target.
    if (!(m_Radius > 0.0f))
        return true;
    // The blur writes 4-byte pixels: any other target would be written past its end.
    unsigned char* buffer = target ? target->GetBuffer() : nullptr;
    if (!buffer || target->GetBitDepth() != 32 || target->GetBytesPerPixel() != 4) {
        m_BoundingRect = CRect(0, 0, 0, 0);
        return false;
    }
    // Opened after the early returns, so calls that blur nothing or refuse the target stay outside
    // the monitored scope.
    CPerformanceMonitorScope section(s_BlurRendererMonitor);
    BlurPixels32(buffer, target->GetWidth(), target->GetHeight(), target->GetScanWidthBytes(), m_Radius, m_Flags);
    return true;
}
