// The pixel work of the blur renderer over a bare buffer: the engine's stack blur and AGG's
// recursive blur, each a function-static object that keeps its work buffers between calls.
#include <cstdint>

#include "agg_basics.h"
#include "agg_renderer_base.h"
#include "agg_blur.h"
#include "agg_color_rgba.h"
#include "agg_pixfmt_transposer.h"
#include "agg_rendering_buffer.h"

#include "blit/BlurRenderer.h"
#include "blit/StackBlurRgba32.h"

namespace {

// The 32-bit pixels of a row accessor as both blurs read and write them: whole pixels copied,
// nothing blended. Colours carry their channels by name (B, G, R, A in memory).
class CBlurPixels {
public:
    typedef agg::rgba8 color_type;
    typedef agg::order_bgra order_type;
    typedef color_type::value_type value_type;
    typedef color_type::calc_type calc_type;
    typedef agg::row_accessor<agg::int8u> rbuf_type;
    typedef rbuf_type::row_data row_data;

    explicit CBlurPixels(rbuf_type& rb) : m_rbuf(&rb) {}

    unsigned width() const { return m_rbuf->width(); }
    unsigned height() const { return m_rbuf->height(); }
    int stride() const { return m_rbuf->stride(); }
    agg::int8u* pix_ptr(int x, int y) { return m_rbuf->row_ptr(y) + x * 4; }
    const agg::int8u* pix_ptr(int x, int y) const { return m_rbuf->row_ptr(y) + x * 4; }

    color_type pixel(int x, int y) const
    {
        const agg::int8u* p = pix_ptr(x, y);
        return color_type(p[order_type::R], p[order_type::G], p[order_type::B], p[order_type::A]);
    }

    void copy_color_hspan(int x, int y, unsigned len, const color_type* colors)
    {
        CopySpan(pix_ptr(x, y), 4, len, colors);
    }

    void copy_color_vspan(int x, int y, unsigned len, const color_type* colors)
    {
        CopySpan(pix_ptr(x, y), stride(), len, colors);
    }

private:
    static void CopySpan(agg::int8u* p, int step, unsigned len, const color_type* colors)
    {
        for (; len; --len, p += step, ++colors) {
            p[order_type::R] = colors->r;
            p[order_type::G] = colors->g;
            p[order_type::B] = colors->b;
            p[order_type::A] = colors->a;
        }
    }

    rbuf_type* m_rbuf;
};

// radius + 0.5 truncated, saturating at the largest unsigned value.
unsigned int StackBlurRadius(float radius)
{
    const double r = double(radius) + 0.5;
    if (r >= 4294967295.0)
        return 0xFFFFFFFFu;
    return unsigned(r);
}

}  // namespace

void BlurPixels32(unsigned char* buffer, unsigned int width, unsigned int height, int stride, float radius,
                  uint32_t flags)
{
    if (!(radius > 0.0f) || !buffer || width == 0 || height == 0)
        return;
    agg::row_accessor<agg::int8u> rows(buffer, width, height, stride);
    CBlurPixels image(rows);
    if (flags & CBlurRenderer::kRecursiveBlur) {
        static agg::recursive_blur<agg::rgba8, agg::recursive_blur_calc_rgba<double>> s_recursive_blur;
        s_recursive_blur.blur(image, double(radius));
    } else {
        const unsigned int r = StackBlurRadius(radius);
        static Kestrovar::stack_blur_rgba32 s_stack_blur;
        s_stack_blur.blur(image, r, r);
    }
}
