// CBlurRenderer: a drawing command that blurs its 32-bit target in place, by the engine's
// alpha-weighted stack blur or by a recursive (Gaussian-like) blur; BlurPixels32 does the same
// work on a bare pixel buffer.
#pragma once

#include <cstdint>

#include "image/FrameInterface.h"

// Blurs width x height pixels of 4 bytes (B, G, R, A) in place. stride is the distance in bytes
// from one row's start to the next; when it is negative the rows run upwards from the end of
// the buffer (the first row at buffer - stride x (height - 1)). A radius of 0 or less does
// nothing; flags bit 4 (CBlurRenderer::kRecursiveBlur) selects the recursive blur with the radius
// as it is, otherwise the stack blur uses the radius rounded to a whole number (at most 254), so
// a radius below 0.5 does nothing. Not reentrant: the blurs keep their work buffers.
void BlurPixels32(unsigned char* buffer, unsigned int width, unsigned int height, int stride, float radius,
                  uint32_t flags);

class CBlurRenderer : public CRenderableObject {
    DECLARE_PERSISTENT_CLASS(CBlurRenderer, CRenderableObject)
public:
    // Flags bit selecting the recursive blur; every other bit is ignored.
    static constexpr uint32_t kRecursiveBlur = 0x4;

    // Radius 0, flags 0.
    CBlurRenderer();
    CBlurRenderer(float radius, uint32_t flags);
    CBlurRenderer(const CBlurRenderer& other);
    CBlurRenderer& operator=(const CBlurRenderer& other);
    ~CBlurRenderer() override;

    // Blurs the target's pixels. True, also when the radius is 0 or less (nothing to do); false
    // with an empty bounding rectangle for a target that is not 32 bits deep or has no pixels.
    // Position, colour, draw flag and clipping play no part. Main thread only.
    bool Render(CFrameInterface* target) const override;

    float m_Radius = 0.0f;  // pixels; 0 or less does nothing
};
