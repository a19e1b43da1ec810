// CProxyFrame: a drawing target that owns no pixels and forwards every drawing call and query
// to another target, its target; the base of the proxies that move, clip, fade or record.
#pragma once

#include <cstdint>

#include "image/FrameInterface.h"

class CProxyFrame : public CFrameInterface {
    DECLARE_PERSISTENT_CLASS(CProxyFrame, CFrameInterface)
public:
    using CFrameInterface::Blit;
    using CFrameInterface::Erase;
    using CFrameInterface::FillBox;
    using CFrameInterface::LineFloat;
    using CFrameInterface::TransBox;

    CProxyFrame();
    // The target is not owned and must outlive the proxy's use.
    explicit CProxyFrame(CFrameInterface* target);
    ~CProxyFrame() override;

    virtual void SetTarget(CFrameInterface* target) { m_pTarget = target; }
    CFrameInterface* GetTarget() const { return m_pTarget; }

    // The target's size plus that of the target pointer as stored files count it.
    uint32_t GetMemorySize() override;

    // ---- Forwarded unchanged (without a target: nothing, 0, false or null) ----
    bool Blit(const CFrameInterface* source, CRect* sourceRect, CRect* destRect, const CBlitType* blitType) override;
    bool Render(const CRenderableObject& object) override;
    void Erase() override;
    void Erase(const CRect* rect) override;
    void Fill(const CColor& color) override;
    void Fill8(unsigned int value) override;
    void FillBox(const CRect* rect, const CColor& color) override;
    unsigned int GetBitDepth() const override;
    unsigned int GetBytesPerPixel() const override;
    unsigned char* GetBuffer(const CRect* rect) const override;
    unsigned char* GetBuffer() const override;
    unsigned char* GetBuffer20() const override;
    unsigned char* GetBuffer40() const override;
    unsigned char* GetBuffer60() const override;
    unsigned char* GetBuffer80() const override;
    void GetClippingRect(CRect* rect) const override;
    CFrameInterface* GetFinalTarget() override;
    uint32_t GetFlags() const override;
    unsigned int GetHeight() const override;
    unsigned int GetScanWidth() const override;
    unsigned int GetShiftX() const override;
    unsigned int GetShiftY() const override;
    int32_t GetUpperLeftOffsetX() const override;
    int32_t GetUpperLeftOffsetY() const override;
    unsigned int GetWidth() const override;
    uint32_t* GetYTable() const override;
    uint32_t* GetYTable20() const override;
    uint32_t* GetYTable40() const override;
    uint32_t* GetYTable60() const override;
    uint32_t* GetYTable80() const override;
    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& color) override;
    void LineFloat(float x1, float y1, float x2, float y2, const CColor& color, float width) override;
    uint32_t PPoint(int32_t x, int32_t y) const override;
    bool PPoint(int32_t x, int32_t y, CColor* color) const override;
    void PSet(int32_t x, int32_t y, const CColor& color) override;
    bool Touching(int32_t x, int32_t y) const override;
    void TransBox(const CRect* rect, const CPalette* remap) override;

protected:
    CFrameInterface* m_pTarget = nullptr;
};

// The rectangle with left/right and top/bottom swapped where reversed: FillBox fills a
// reversed rectangle as its normal form, so a proxy clips that form.
inline CRect NormalizedRect(const CRect& r)
{
    return CRect(r.left < r.right ? r.left : r.right, r.top < r.bottom ? r.top : r.bottom,
                 r.left < r.right ? r.right : r.left, r.top < r.bottom ? r.bottom : r.top);
}

// Changes a renderable object's fields for one forwarded Render and puts them back afterwards.
// Renderables are drawing commands handed down by reference; the proxies adjust them in place
// as they pass, as every renderable is built to allow.
class CRenderableObjectAdjustment {
public:
    explicit CRenderableObjectAdjustment(const CRenderableObject& object)
        : m_Object(const_cast<CRenderableObject&>(object)), m_X(object.m_X), m_Y(object.m_Y), m_Clip(object.m_Clip),
          m_ClipRect(object.m_ClipRect)
    {
    }
    ~CRenderableObjectAdjustment()
    {
        m_Object.m_X = m_X;
        m_Object.m_Y = m_Y;
        m_Object.m_Clip = m_Clip;
        m_Object.m_ClipRect = m_ClipRect;
    }
    CRenderableObjectAdjustment(const CRenderableObjectAdjustment&) = delete;
    CRenderableObjectAdjustment& operator=(const CRenderableObjectAdjustment&) = delete;

    CRenderableObject& Get() { return m_Object; }

private:
    CRenderableObject& m_Object;
    float m_X;
    float m_Y;
    bool m_Clip;
    CRect m_ClipRect;
};
