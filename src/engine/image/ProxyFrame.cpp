// CProxyFrame: plain forwarding of every operation to the target.

#include "image/ProxyFrame.h"

// Relays each drawing call and query through one pointer, m_pTarget, to whatever frame it names at
// that moment. The pointer is tested on every call, so SetTarget may replace or clear it between
// calls. The calls are made through the CFrameInterface interface, so a target may itself be a
// proxy and calls then run down the chain link by link. Derived proxies override the calls they
// want to change and inherit this relaying for the rest.
IMPLEMENT_PERSISTENT_CLASS(CProxyFrame, 1.0f)

void CProxyFrame::AddProperties() {}

CProxyFrame::CProxyFrame() { InitProperties(); }

// The target may be null: the proxy then answers with the empty results until SetTarget gives it
// one.
CProxyFrame::CProxyFrame(CFrameInterface* target) : m_pTarget(target) { InitProperties(); }

CProxyFrame::~CProxyFrame() { FreeProperties(); }

// The 4 is a fixed size, not sizeof the pointer: over a target of 100 bytes this gives 104, a
// second proxy on top gives 108, and a proxy without a target gives 4.
uint32_t CProxyFrame::GetMemorySize() { return (m_pTarget ? m_pTarget->GetMemorySize() : 0) + 4; }

bool CProxyFrame::Blit(const CFrameInterface* source, CRect* sourceRect, CRect* destRect, const CBlitType* blitType)
{
    return m_pTarget ? m_pTarget->Blit(source, sourceRect, destRect, blitType) : false;
}

bool CProxyFrame::Render(const CRenderableObject& object) { return m_pTarget ? m_pTarget->Render(object) : false; }

void CProxyFrame::Erase()
{
    if (m_pTarget)
        m_pTarget->Erase();
}

void CProxyFrame::Erase(const CRect* rect)
{
    if (m_pTarget)
        m_pTarget->Erase(rect);
}

void CProxyFrame::Fill(const CColor& color)
{
    if (m_pTarget)
        m_pTarget->Fill(color);
}

void CProxyFrame::Fill8(unsigned int value)
{
    if (m_pTarget)
        m_pTarget->Fill8(value);
}

void CProxyFrame::FillBox(const CRect* rect, const CColor& color)
{
    if (m_pTarget)
        m_pTarget->FillBox(rect, color);
}

unsigned int CProxyFrame::GetBitDepth() const { return m_pTarget ? m_pTarget->GetBitDepth() : 0; }
unsigned int CProxyFrame::GetBytesPerPixel() const { return m_pTarget ? m_pTarget->GetBytesPerPixel() : 0; }
// The pointers from this group lead into the target's own memory. Writing through them bypasses
// whatever a derived proxy does to drawing calls, and they describe the target set at the time, so
// fetch them again after SetTarget.
unsigned char* CProxyFrame::GetBuffer(const CRect* rect) const { return m_pTarget ? m_pTarget->GetBuffer(rect) : nullptr; }
unsigned char* CProxyFrame::GetBuffer() const { return m_pTarget ? m_pTarget->GetBuffer() : nullptr; }
unsigned char* CProxyFrame::GetBuffer20() const { return m_pTarget ? m_pTarget->GetBuffer20() : nullptr; }
unsigned char* CProxyFrame::GetBuffer40() const { return m_pTarget ? m_pTarget->GetBuffer40() : nullptr; }
unsigned char* CProxyFrame::GetBuffer60() const { return m_pTarget ? m_pTarget->GetBuffer60() : nullptr; }
unsigned char* CProxyFrame::GetBuffer80() const { return m_pTarget ? m_pTarget->GetBuffer80() : nullptr; }

// The rect must not be null: without a target it is emptied here, so that a caller never goes on
// with an unset rectangle.
void CProxyFrame::GetClippingRect(CRect* rect) const
{
    if (m_pTarget)
        m_pTarget->GetClippingRect(rect);
    else
        rect->SetEmpty();
}

// Each proxy asks the next one, so a chain that ends in a proxy without a target gives null.
CFrameInterface* CProxyFrame::GetFinalTarget() { return m_pTarget ? m_pTarget->GetFinalTarget() : nullptr; }
uint32_t CProxyFrame::GetFlags() const { return m_pTarget ? m_pTarget->GetFlags() : 0; }
unsigned int CProxyFrame::GetHeight() const { return m_pTarget ? m_pTarget->GetHeight() : 0; }
unsigned int CProxyFrame::GetScanWidth() const { return m_pTarget ? m_pTarget->GetScanWidth() : 0; }
unsigned int CProxyFrame::GetShiftX() const { return m_pTarget ? m_pTarget->GetShiftX() : 0; }
unsigned int CProxyFrame::GetShiftY() const { return m_pTarget ? m_pTarget->GetShiftY() : 0; }
int32_t CProxyFrame::GetUpperLeftOffsetX() const { return m_pTarget ? m_pTarget->GetUpperLeftOffsetX() : 0; }
int32_t CProxyFrame::GetUpperLeftOffsetY() const { return m_pTarget ? m_pTarget->GetUpperLeftOffsetY() : 0; }
unsigned int CProxyFrame::GetWidth() const { return m_pTarget ? m_pTarget->GetWidth() : 0; }
uint32_t* CProxyFrame::GetYTable() const { return m_pTarget ? m_pTarget->GetYTable() : nullptr; }
uint32_t* CProxyFrame::GetYTable20() const { return m_pTarget ? m_pTarget->GetYTable20() : nullptr; }
uint32_t* CProxyFrame::GetYTable40() const { return m_pTarget ? m_pTarget->GetYTable40() : nullptr; }
uint32_t* CProxyFrame::GetYTable60() const { return m_pTarget ? m_pTarget->GetYTable60() : nullptr; }
uint32_t* CProxyFrame::GetYTable80() const { return m_pTarget ? m_pTarget->GetYTable80() : nullptr; }

void CProxyFrame::Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& color)
{
    if (m_pTarget)
        m_pTarget->Line(x1, y1, x2, y2, color);
}

void CProxyFrame::LineFloat(float x1, float y1, float x2, float y2, const CColor& color, float width)
{
    if (m_pTarget)
        m_pTarget->LineFloat(x1, y1, x2, y2, color, width);
}

// A 0 may be a pixel value or the lack of a target; the overload below tells the two apart by its
// result.
uint32_t CProxyFrame::PPoint(int32_t x, int32_t y) const { return m_pTarget ? m_pTarget->PPoint(x, y) : 0; }

// Without a target the colour is left as the caller had it, so read it only after true.
bool CProxyFrame::PPoint(int32_t x, int32_t y, CColor* color) const
{
    return m_pTarget ? m_pTarget->PPoint(x, y, color) : false;
}

void CProxyFrame::PSet(int32_t x, int32_t y, const CColor& color)
{
    if (m_pTarget)
        m_pTarget->PSet(x, y, color);
}

bool CProxyFrame::Touching(int32_t x, int32_t y) const { return m_pTarget ? m_pTarget->Touching(x, y) : false; }

void CProxyFrame::TransBox(const CRect* rect, const CPalette* remap)
{
    if (m_pTarget)
        m_pTarget->TransBox(rect, remap);
}
