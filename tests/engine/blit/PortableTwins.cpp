// The fast paths' headers compiled with their vector branches switched off (see the CMake file),
// inside a namespace of their own so they never meet the vector build of the same templates.
// Everything those headers include comes first, at global scope, so only the paths themselves
// are compiled again.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "agg_basics.h"
#include "agg_color_rgba.h"
#include "agg_image_filters.h"
#include "agg_pixfmt_rgba.h"
#include "agg_rendering_buffer.h"
#include "agg_span_interpolator_linear.h"
#include "agg_trans_affine.h"

#include "blit/BlitSimd.h"
#include "blit/BlitTemplateFuncs.h"
#include "image/PixelTypes.h"

#include "PortableTwins.h"

namespace Kestrovar {
}

#if ORB_BLIT_SSE2 || !defined(ORB_BLIT_VECTORS) || ORB_BLIT_VECTORS
#error "this file must be compiled without the vector branches"
#endif

namespace PortableTwin {
namespace {
// The copy of AGG's own namespace finds AGG's names.
namespace agg {
using namespace ::agg;
}
namespace Kestrovar {
using namespace ::Kestrovar;
}
#include "blit/AggSpanBilinearBgra32.h"
#include "blit/BlitTemplate16BitSource.h"
#include "blit/BlitTemplate32BitSource.h"
#include "blit/StackBlurRgba32.h"

}  // namespace

// Blurs in place through the copy of the template compiled in this file. Inside PortableTwin the
// plain name Kestrovar finds the nested namespace before the global one, which is what selects the
// portable class. That nested namespace sits in an unnamed one, so its templates have internal
// linkage and the linker cannot merge them with the vector build's.
void StackBlur(uint8_t* pixels, unsigned w, unsigned h, unsigned rx, unsigned ry)
{
    CBlurView view{pixels, w, h};
    Kestrovar::stack_blur_rgba32 blur;
    blur.blur(view, rx, ry);
}

// Rebuilds the caller's matrix from its six terms and writes len * 4 bytes to out. The const_cast
// is there because the row accessor takes a non-const pointer.
void BilinearSpan(const uint8_t* pixels, unsigned w, unsigned h, const double inverse[6], int x, int y, unsigned len,
                  uint8_t* out)
{
    // A leading ::agg names the library's own types, while plain agg reaches the nested namespace
    // holding the recompiled source and generator. Writing ::agg for those two would bypass the
    // portable copies.
    typedef ::agg::span_interpolator_linear<::agg::trans_affine, 8> interpolator_t;
    ::agg::row_accessor<::agg::int8u> rows(const_cast<uint8_t*>(pixels), w, h, int(w * 4));
    agg::bgra32_rows_source source(rows);
    ::agg::trans_affine matrix(inverse[0], inverse[1], inverse[2], inverse[3], inverse[4], inverse[5]);
    interpolator_t interpolator(matrix);
    agg::span_image_filter_rgba32_bilinear_rows<agg::bgra32_rows_source, interpolator_t> generator(source,
                                                                                                   interpolator);
    std::vector<::agg::rgba8> span(len);
    generator.generate(span.data(), x, y, len);
    // Stores the bytes as B, G, R, A, the order in which the test lays out its own span.
    for (unsigned i = 0; i < len; ++i) {
        out[i * 4 + 0] = span[i].b;
        out[i * 4 + 1] = span[i].g;
        out[i * 4 + 2] = span[i].r;
        out[i * 4 + 3] = span[i].a;
    }
}

// Blends count four-byte pixels into dest, whose existing contents are an input and must be set by
// the caller.
void HalfAlpha32To32(uint8_t* dest, const uint8_t* source, unsigned count)
{
    C32To32MMXStrip::DoStrip(reinterpret_cast<Pixel32*>(dest), reinterpret_cast<const Pixel32*>(source), count, nullptr,
                             0, 0);
}

// Takes no opacity argument: the level comes from the row CBlitType::pCurAlphaMullTable points to,
// which the caller must set first and keep alive during the call.
void ScaledHalfAlpha32To32(uint8_t* dest, const uint8_t* source, unsigned count)
{
    CSingleAlpha32To32MMXStrip::DoStrip(reinterpret_cast<Pixel32*>(dest), reinterpret_cast<const Pixel32*>(source),
                                        count, nullptr, 0, 0);
}

// Reads four bytes and writes two for each pixel, so dest needs room for count 16-bit values.
void NoBlend32To16(uint16_t* dest, const uint8_t* source, unsigned count)
{
    CNoBlend32To16Strip::DoStrip(dest, reinterpret_cast<const Pixel32*>(source), count, nullptr, 0, 0);
}

void Widen16To32(uint8_t* dest, const uint16_t* source, unsigned count)
{
    C16To32Strip::DoStrip(reinterpret_cast<Pixel32*>(dest), source, count, nullptr, 0, 0);
}

// Takes the source as bytes, unlike Widen16To32, so the 565 values may begin at an odd address.
void WidenRun16To32(uint8_t* dest, const uint8_t* source, unsigned count)
{
    CCopyOpaqueStrip16To32::DoStrip(dest, source, count);
}

// For each pixel two source bytes and one alpha byte become four destination bytes, so 10 pixels
// read 20 and 10 and write 40.
void WidenAlphaRun16To32(uint8_t* dest, const uint8_t* source, const uint8_t* alpha, unsigned count)
{
    CCopyAlphaStrip16To32NoBlend::DoStrip(dest, source, alpha, count);
}

}  // namespace PortableTwin
