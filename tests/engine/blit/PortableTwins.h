// The blit fast paths compiled a second time without their vector branches (PortableTwins.cpp
// is built with ORB_BLIT_VECTORS=0 and ORB_BLIT_SSE2=0), so the tests can compare the portable
// loops that other targets run with the vector ones this target runs, byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>

namespace PortableTwin {

// A B, G, R, A image as the stack blur views it.
struct CBlurView {
    uint8_t* m_Pixels;
    unsigned m_W, m_H;
    unsigned width() const { return m_W; }
    unsigned height() const { return m_H; }
    int stride() const { return int(m_W * 4); }
    uint8_t* pix_ptr(int x, int y) const { return m_Pixels + (size_t(y) * m_W + size_t(x)) * 4; }
};

// The stack blur of a B, G, R, A image of w x h pixels (rows of w x 4 bytes), in place.
void StackBlur(uint8_t* pixels, unsigned w, unsigned h, unsigned rx, unsigned ry);
// One bilinear span of len pixels (B, G, R, A bytes) from the image through the inverse
// transformation (a trans_affine's six terms) at (x, y).
void BilinearSpan(const uint8_t* pixels, unsigned w, unsigned h, const double inverse[6], int x, int y, unsigned len,
                  uint8_t* out);
// The 32-bit source strips with vector branches: the half-alpha blend at full and at scaled
// opacity (the current alpha row of the blit types), and the 32-to-565 conversion.
void HalfAlpha32To32(uint8_t* dest, const uint8_t* source, unsigned count);
void ScaledHalfAlpha32To32(uint8_t* dest, const uint8_t* source, unsigned count);
void NoBlend32To16(uint16_t* dest, const uint8_t* source, unsigned count);
// The 565 widening into 32 bits: the plain strip (the screen's copy at 16 bits, fourth byte 255)
// and the run-length copy strips, opaque and with their alpha bytes (source at any byte offset).
void Widen16To32(uint8_t* dest, const uint16_t* source, unsigned count);
void WidenRun16To32(uint8_t* dest, const uint8_t* source, unsigned count);
void WidenAlphaRun16To32(uint8_t* dest, const uint8_t* source, const uint8_t* alpha, unsigned count);

}  // namespace PortableTwin
