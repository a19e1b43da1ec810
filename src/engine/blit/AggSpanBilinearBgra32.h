// The transformed blit's bilinear span generator for 32-bit B, G, R, A sources: the weights and
// rounding of span_image_filter_rgba32_bilinear_fast, reading the source rows in place.
// It pulls in AGG: include it only from the .cpp files of the renderers (and their tests).
#pragma once

#include <cstdint>

#include "blit/BlitSimd.h"
#if ORB_BLIT_SSE2
#include <emmintrin.h>
#endif

#include "agg_basics.h"
#include "agg_color_rgba.h"
#include "agg_image_filters.h"
#include "agg_rendering_buffer.h"

namespace agg {

// A 32-bit source as the generator reads it: rows of 4-byte pixels; whatever lies outside reads
// as transparent black (0, 0, 0, 0), as image_accessor_clip with that background gives it.
class bgra32_rows_source {
public:
    explicit bgra32_rows_source(const row_accessor<int8u>& rows) : m_rows(&rows) {}

    int width() const { return int(m_rows->width()); }
    int height() const { return int(m_rows->height()); }
    const int8u* row_ptr(int y) const { return m_rows->row_ptr(y); }

private:
    const row_accessor<int8u>* m_rows;
};

// Bilinear: the 2 x 2 block around each sample weighted by the subpixel fractions, rounded; the
// same sums as span_image_filter_rgba32_bilinear_fast over image_accessor_clip, bit for bit. A
// block wholly inside the source is read straight from its two rows; a block that reaches past
// an edge reads every pixel it cannot find as transparent black.
//
// The sum of the four pixels weighted (256 - fx)(256 - fy), fx (256 - fy), (256 - fx) fy and
// fx fy is formed as each row's pair weighted by 256 - fx and fx, then the two rows weighted by
// 256 - fy and fy: the products are the same integers, only grouped. A row's pair sum stays at
// most 255 x 256 (16 bits), the final sum with its rounding 32768 at most 255 x 65536 + 32768
// (24 bits), so several channels share a word or a vector register without any lane carrying
// into the next: two at a time in plain integers at the edges (mix), all four at once with SSE2
// inside (mix_rows).
template <class Source, class Interpolator>
class span_image_filter_rgba32_bilinear_rows {
public:
    typedef Source source_type;
    typedef rgba8 color_type;
    typedef Interpolator interpolator_type;

    span_image_filter_rgba32_bilinear_rows(source_type& src, interpolator_type& inter)
        : m_source(&src), m_interpolator(&inter)
    {
    }

    void prepare() {}

    void generate(color_type* span, int x, int y, unsigned len)
    {
        // Samples are taken at pixel centres, and the weights count from the centre of the
        // source pixel to the upper left: the offsets of AGG's image filters without a kernel.
        m_interpolator->begin(x + 0.5, y + 0.5, len);
        const int w = m_source->width();
        const int h = m_source->height();
        // Blocks whose upper-left pixel is below these lie wholly inside (none when the source
        // is narrower or lower than 2 pixels).
        const unsigned innerW = w > 1 ? unsigned(w - 1) : 0u;
        const unsigned innerH = h > 1 ? unsigned(h - 1) : 0u;
        static const int8u s_transparent[4] = {0, 0, 0, 0};
        for (; len; --len, ++span) {
            int sx = 0, sy = 0;
            m_interpolator->coordinates(&sx, &sy);
            sx -= image_subpixel_scale / 2;
            sy -= image_subpixel_scale / 2;
            const unsigned fx = unsigned(sx) & image_subpixel_mask;
            const unsigned fy = unsigned(sy) & image_subpixel_mask;
            const int x0 = sx >> image_subpixel_shift;
            const int y0 = sy >> image_subpixel_shift;

            if (unsigned(x0) < innerW && unsigned(y0) < innerH) {
                const int8u* row0 = m_source->row_ptr(y0) + x0 * 4;
                const int8u* row1 = m_source->row_ptr(y0 + 1) + x0 * 4;
                mix_rows(row0, row1, fx, fy, span);
            } else {
                const bool left = unsigned(x0) < unsigned(w);
                const bool right = unsigned(x0 + 1) < unsigned(w);
                const bool top = unsigned(y0) < unsigned(h);
                const bool bottom = unsigned(y0 + 1) < unsigned(h);
                const int8u* row0 = top ? m_source->row_ptr(y0) : nullptr;
                const int8u* row1 = bottom ? m_source->row_ptr(y0 + 1) : nullptr;
                mix(top && left ? row0 + x0 * 4 : s_transparent, top && right ? row0 + (x0 + 1) * 4 : s_transparent,
                    bottom && left ? row1 + x0 * 4 : s_transparent,
                    bottom && right ? row1 + (x0 + 1) * 4 : s_transparent, fx, fy, span);
            }
            ++*m_interpolator;
        }
    }

    // The weighted sum of four pixels (upper left, upper right, lower left, lower right) at the
    // subpixel fractions fx, fy (0 .. 255), into one colour. (Both forms are public so that
    // tests can hold each to the formula.)
    static AGG_INLINE void mix(const int8u* p00, const int8u* p10, const int8u* p01, const int8u* p11, unsigned fx,
                               unsigned fy, color_type* out)
    {
        const uint32_t wx0 = image_subpixel_scale - fx, wx1 = fx;
        const uint32_t wy0 = image_subpixel_scale - fy, wy1 = fy;
        const uint32_t a00 = load(p00), a10 = load(p10), a01 = load(p01), a11 = load(p11);
        // Bytes 0 and 2 (blue, red), then bytes 1 and 3 (green, alpha), as 16-bit lanes.
        const uint32_t br0 = (a00 & 0x00FF00FFu) * wx0 + (a10 & 0x00FF00FFu) * wx1;
        const uint32_t ga0 = ((a00 >> 8) & 0x00FF00FFu) * wx0 + ((a10 >> 8) & 0x00FF00FFu) * wx1;
        const uint32_t br1 = (a01 & 0x00FF00FFu) * wx0 + (a11 & 0x00FF00FFu) * wx1;
        const uint32_t ga1 = ((a01 >> 8) & 0x00FF00FFu) * wx0 + ((a11 >> 8) & 0x00FF00FFu) * wx1;
        // Then as 32-bit lanes, with the rounding in each.
        const uint64_t round = 0x0000800000008000ull;
        const uint64_t br = widen(br0) * wy0 + widen(br1) * wy1 + round;
        const uint64_t ga = widen(ga0) * wy0 + widen(ga1) * wy1 + round;
        out->b = int8u(br >> 16);
        out->r = int8u(br >> 48);
        out->g = int8u(ga >> 16);
        out->a = int8u(ga >> 48);
    }

    // The same for a block inside the source: two neighbouring pixels from each of two rows.
    static AGG_INLINE void mix_rows(const int8u* row0, const int8u* row1, unsigned fx, unsigned fy, color_type* out)
    {
#if ORB_BLIT_SSE2
        const __m128i zero = _mm_setzero_si128();
        // Bytes of the upper pair, then of the lower pair, as 16-bit lanes.
        const __m128i block = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row0)),
                                                 _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row1)));
        const __m128i upper = _mm_unpacklo_epi8(block, zero);
        const __m128i lower = _mm_unpackhi_epi8(block, zero);
        // Left pixels times 256 - fx, right pixels times fx: at most 255 x 256 in a lane.
        const __m128i wx = spread(image_subpixel_scale - fx, fx);
        const __m128i upperW = _mm_mullo_epi16(upper, wx);
        const __m128i lowerW = _mm_mullo_epi16(lower, wx);
        // Each row's pair added: the upper row's four channels, then the lower row's.
        const __m128i rows =
            _mm_add_epi16(_mm_unpacklo_epi64(upperW, lowerW), _mm_unpackhi_epi64(upperW, lowerW));
        // Upper row times 256 - fy, lower row times fy, as full 32-bit products.
        const __m128i wy = spread(image_subpixel_scale - fy, fy);
        const __m128i productLow = _mm_mullo_epi16(rows, wy);
        const __m128i productHigh = _mm_mulhi_epu16(rows, wy);
        __m128i sum = _mm_add_epi32(_mm_unpacklo_epi16(productLow, productHigh),
                                    _mm_unpackhi_epi16(productLow, productHigh));
        sum = _mm_srli_epi32(_mm_add_epi32(sum, _mm_set1_epi32(32768)), 16);
        // B, G, R, A as 16-bit lanes, reordered to the colour's R, G, B, A, then bytes.
        const __m128i channels = _mm_shufflelo_epi16(_mm_packs_epi32(sum, sum), _MM_SHUFFLE(3, 0, 1, 2));
        const uint32_t v = uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(channels, channels)));
        out->r = int8u(v);
        out->g = int8u(v >> 8);
        out->b = int8u(v >> 16);
        out->a = int8u(v >> 24);
#else
        mix(row0, row0 + 4, row1, row1 + 4, fx, fy, out);
#endif
    }

private:
#if ORB_BLIT_SSE2
    // Four 16-bit lanes of a, then four of b.
    static AGG_INLINE __m128i spread(unsigned a, unsigned b)
    {
        const __m128i pair = _mm_cvtsi32_si128(int(a | b << 16));
        const __m128i doubled = _mm_unpacklo_epi16(pair, pair);
        return _mm_unpacklo_epi32(doubled, doubled);
    }
#endif

    // The pixel's bytes B, G, R, A as one number, byte 0 lowest.
    static AGG_INLINE uint32_t load(const int8u* p)
    {
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    }
    // Two 16-bit lanes as two 32-bit lanes.
    static AGG_INLINE uint64_t widen(uint32_t v) { return uint64_t(v & 0xFFFFu) | uint64_t(v >> 16) << 32; }

    source_type* m_source;
    interpolator_type* m_interpolator;
};

}  // namespace agg
