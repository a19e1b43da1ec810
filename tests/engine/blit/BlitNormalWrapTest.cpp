// The tiling modes: the power-of-two tilings and the any-size tiling against the per-pixel
// model over phases (negative and past the tile), the recolouring of a compressed frame, and
// how the any-size tiling draws its pieces.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BlitModeCheck.h"
#include "blit/BlitNormalWrapAny.h"
#include "blit/BlitNormalWrapPow2.h"
#include "BlitReference.h"
#include "BlitTablesScope.h"
#include "BlitTestFrame.h"
#include "blit/BlitTrans.h"
#include "blit/BlitTypeList.h"
#include "image/Frame.h"

using namespace BlitRef;
using namespace BlitCheck;

namespace {

// Checks tiled drawing by wrapping coordinates in a simple model. CheckTiling finds the source
// pixel for each destination pixel, lets TransPixel or WrapPixel change a copy of the destination,
// and compares that with what the registered function drew. Other tests spell out the expected
// columns, record the pieces of the any-size tiling through CPieceFrame, or parse the runs of a
// compressed destination to predict its new colours. The mode objects are global and the any-size
// tiling draws through BlitTrans, so the opacities of both have to be put back after use.
class BlitWrap : public testing::Test {
protected:
    CBlitTablesScope m_Tables{CBlitTablesScope::kTablesOnly};
};

// Says which coordinates wrap. AcrossOnly wraps columns and merely offsets rows, DownOnly wraps
// rows and ignores the horizontal phase, and AnySize wraps both by remainder instead of by mask.
enum class EDir { Both, AcrossOnly, DownOnly, AnySize };

// Rounds the size down to a power of two and returns it less one. 16 gives 15, 13 gives 7 and 1
// gives 0, so a 13-pixel tile repeats its first 8 columns only.
unsigned int Mask(unsigned int size)
{
    unsigned int p = 1;
    while (p * 2 <= size)
        p *= 2;
    return p - 1;
}

// The second addition is needed because % keeps the sign of x: -37 % 13 is -11, which becomes 2. m
// must be positive.
int Mod(int x, int m) { return ((x % m) + m) % m; }

// "Transparent Mask" of one source pixel over one destination pixel, for the pairs the any-size
// tiling draws through it.
void TransPixel(const CModelPixel& p)
{
    unsigned char* d = p.m_Dest;
    const unsigned char* s = p.m_Plain;
    const int L = p.m_Level;
    // Compressed sources are settled first, from the logical pixel; the switch below reads plain
    // bytes.
    if (p.m_SourceCompression == 4) {
        const int alpha = int(p.m_Logical.m_Alpha);
        if (alpha == 0 || p.m_SourceDepth == 8)
            return;  // "Transparent Mask" draws no 8-bit source with an alpha stream
        const bool copy = p.m_Full && alpha == 255;
        // Below full opacity an opaque pixel is weighted with the level itself, and any other
        // alpha goes through W.
        const int weight = p.m_Full ? alpha : (alpha == 255 ? L : W(L, alpha));
        const uint32_t c = p.m_Logical.m_Color;
        if (p.m_SourceDepth == 16) {
            Store16(d, copy ? c : Blend565(Load16(d), c, weight));
            return;
        }
        // Only three bytes are written, so a 32-bit destination keeps its fourth byte.
        const int sc[3] = {int(c & 255), int((c >> 8) & 255), int(c >> 16)};
        for (int i = 0; i < 3; ++i)
            d[i] = uint8_t(copy ? sc[i] : Blend24(d[i], sc[i], weight));
        return;
    }
    switch (p.m_SourceDepth << 8 | p.m_DestDepth) {
    case 8 << 8 | 8:
        // Index 0 is the key. The 8-, 16- and 24-bit plain cases do not look at the opacity at
        // all.
        if (s[0])
            d[0] = s[0];
        return;
    case 16 << 8 | 16:
        if (Load16(s))
            Store16(d, Load16(s));
        return;
    case 24 << 8 | 24:
        std::memcpy(d, s, 3);
        return;
    case 24 << 8 | 32:
        std::memcpy(d, s, 3);
        d[3] = 255;
        return;
    default: {  // 32 onto 32
        // Alpha 200 at level 128 gives 100, which blends with 50/128: destination 0 and source 128
        // become 50. Results below 4 leave the pixel alone.
        const int a = p.m_Full ? s[3] : (s[3] * L) >> 8;
        if (a >= 251)
            std::memcpy(d, s, 4);
        else if (a >= 4)
            for (int i = 0; i < 4; ++i)
                d[i] = uint8_t(d[i] + FloorDiv((s[i] - d[i]) * (a >> 1), 128));
        return;
    }
    }
}

// The tiled modes' own pixel rules: copy, convert 24 to 32, or (BlitNormalWrap only) blend 32
// over 32 below opacity 1.
void WrapPixel(const CModelPixel& p, bool blends)
{
    unsigned char* d = p.m_Dest;
    const unsigned char* s = p.m_Plain;
    if (p.m_SourceDepth == 24 && p.m_DestDepth == 32) {
        std::memcpy(d, s, 3);
        d[3] = 255;
    } else if (p.m_SourceDepth == 32 && !p.m_Full && blends) {
        // Reached only for BlitNormalWrap; the other modes modelled here copy 32-bit pixels at any
        // opacity.
        WrapBlend32(d, s, p.m_Level);
    } else {
        // Source and destination depth are equal here, so the source's byte count fits both.
        std::memcpy(d, s, p.m_SourceDepth / 8);
    }
}

// The source corner is a phase and may be negative or lie past the tile. The source rectangle
// takes its size from m_Dest.
struct CWrapCase {
    int m_SourceLeft, m_SourceTop;
    CRect m_Dest;
};

// Every registered pair with an uncompressed destination (or only those from sources of one
// depth), over sources of several sizes, phases and destination rectangles, at each opacity.
void CheckTiling(CBlitType* mode, EDir dir, const std::vector<float>& opacities, uint32_t seed,
                 unsigned int onlySourceDepth = 0)
{
    std::mt19937 rng(seed);
    struct Size {
        unsigned int w, h;
    };
    // Only 16 by 8 and 1 by 1 are full powers of two. With 13 by 6 the mask tilings use an 8 by 4
    // corner while the any-size tiling uses the whole tile.
    const Size sizes[] = {{16, 8}, {13, 6}, {1, 1}, {5, 3}};
    for (unsigned int e = 0; e < mode->GetNumBlitFunctions(); ++e) {
        const CBlitFuncInfo info = mode->GetBlitFuncInfo(e);
        // Compressed destinations are recoloured rather than drawn, so they have a test of their
        // own. A depth of 0 means no filter.
        if (info.m_DestCompression != 0 || (onlySourceDepth && info.m_SourceBitDepth != onlySourceDepth))
            continue;
        for (const Size& size : sizes) {
            CSource source = MakeSource(info.m_SourceBitDepth, info.m_SourceCompression, size.w, size.h, 3, rng);
            const unsigned int dd = info.m_DestBitDepth, destBytes = dd / 8;
            CBlitTestFrame dest(dd, 40, 22, 3);
            // The list mixes phases inside the tile, past it and below zero with the full frame, a
            // single row and a single pixel. All rectangles fit the 40 by 22 destination.
            const std::vector<CWrapCase> cases = {
                {0, 0, CRect(0, 0, 40, 22)},    {5, 3, CRect(2, 1, 37, 18)},   {70, 19, CRect(3, 2, 13, 9)},
                {-1, -2, CRect(1, 1, 30, 21)},  {-37, 7, CRect(0, 3, 40, 4)},  {int(size.w) - 1, 1, CRect(9, 9, 10, 10)},
            };
            for (float opacity : opacities) {
                mode->SetOpacity(opacity);
                for (const CWrapCase& wc : cases) {
                    dest.FillRandom(rng);
                    std::vector<unsigned char> expected(dest.Pixels(), dest.Pixels() + dest.PixelBytes());
                    const CRect& dr = wc.m_Dest;
                    const unsigned int xmask = Mask(size.w), ymask = Mask(size.h);
                    for (int r = 0; r < dr.GetHeight(); ++r)
                        for (int c = 0; c < dr.GetWidth(); ++c) {
                            int sx, sy;
                            switch (dir) {
                            case EDir::Both:
                                // Masking a negative int works in two's complement: -1 & 15 is 15
                                // and -37 & 15 is 11, so negative phases need no special case.
                                sx = (wc.m_SourceLeft + c) & int(xmask);
                                sy = (wc.m_SourceTop + r) & int(ymask);
                                break;
                            case EDir::AcrossOnly:
                                sx = (wc.m_SourceLeft + c) & int(xmask);
                                // Rows do not wrap here, so phases such as -2 or 19 reach rows the
                                // tile does not have; the range test below skips them.
                                sy = wc.m_SourceTop + r;
                                break;
                            case EDir::DownOnly:
                                // Each destination row starts at the tile's column 0, and columns
                                // past the tile's width stay undrawn.
                                sx = c;
                                sy = (wc.m_SourceTop + r) & int(ymask);
                                break;
                            default:
                                sx = Mod(wc.m_SourceLeft + c, int(size.w));
                                sy = Mod(wc.m_SourceTop + r, int(size.h));
                                break;
                            }
                            if (sx < 0 || sy < 0 || sx >= int(size.w) || sy >= int(size.h))
                                continue;  // what the source lacks is not drawn
                            CModelPixel p = ModelPixelAt(
                                info, *mode, opacity, source, size.w, size_t(sx), size_t(sy),
                                expected.data() +
                                    (size_t(dr.top + r) * dest.GetScanWidth() + size_t(dr.left + c)) * destBytes);
                            if (dir == EDir::AnySize)
                                TransPixel(p);
                            else
                                WrapPixel(p, mode == &BlitNormalWrap);
                        }
                    BlitFunction f = mode->GetBlitFunction(source.m_Frame.get(), &dest);
                    ASSERT_EQ(f, info.m_Function);
                    CRect sr(wc.m_SourceLeft, wc.m_SourceTop, wc.m_SourceLeft + dr.GetWidth(),
                             wc.m_SourceTop + dr.GetHeight());
                    // dr refers into the case list, which later opacities use again, so the
                    // function gets a copy.
                    CRect drCopy = dr;
                    f(source.m_Frame.get(), &sr, &dest, &drCopy, mode);
                    const size_t at = FirstDifference(expected, dest.Pixels());
                    if (at < expected.size()) {
                        const size_t pixel = at / destBytes;
                        ADD_FAILURE() << info.m_SourceBitDepth << "/" << info.m_SourceCompression << " -> " << dd
                                      << " source " << size.w << "x" << size.h << " phase " << wc.m_SourceLeft << ","
                                      << wc.m_SourceTop << " opacity " << opacity << ": first difference at ("
                                      << pixel % dest.GetScanWidth() << ", " << pixel / dest.GetScanWidth()
                                      << ") byte " << at % destBytes << ": expected " << int(expected[at])
                                      << ", drawn " << int(dest.Pixels()[at]);
                        // The modes are shared by the tests, so the early return restores the
                        // opacity too.
                        mode->SetOpacity(1.0f);
                        return;
                    }
                }
            }
        }
    }
    mode->SetOpacity(1.0f);
}

// A destination frame that records the pieces the any-size tiling draws through it.
class CPieceFrame : public CFrame {
public:
    // One recorded BlitFast call, with its rectangles copied, since the pointers passed in need
    // not outlive the call.
    struct CPiece {
        CRect m_Source, m_Dest;
        const CBlitType* m_Mode;
        // Read at the moment of the call. The any-size tiling changes BlitTrans only for the time
        // it draws, so a later look would miss the value.
        float m_TransOpacity;
    };
    std::vector<CPiece> m_Pieces;

    void BlitFast(const CFrameInterface* source, const CRect* sourceRect, const CRect* destRect,
                  const CBlitType* blitType) override
    {
        // Recorded before the base class draws. The tiling function calls BlitFast again for each
        // piece, so the outer call gets index 0 and the pieces follow it.
        m_Pieces.push_back(CPiece{*sourceRect, *destRect, blitType, BlitTrans.GetOpacity()});
        CFrame::BlitFast(source, sourceRect, destRect, blitType);
    }
};

// The row table counts in pixels, so the column is added before doubling to bytes.
unsigned Pixel16(const CFrameInterface& f, unsigned int x, unsigned int y)
{
    return Load16(f.GetBuffer() + (size_t(f.GetYTable()[y]) + x) * 2);
}

}  // namespace

// ---- Against the model ----

TEST_F(BlitWrap, PowerOfTwoTilingsMatchTheModel)
{
    CheckTiling(&BlitNormalWrap, EDir::Both, {0.5f, 1.0f}, 11);
    // The filter keeps the full range of opacities to the 32-bit source. The copying pairs do not
    // depend on the level, and two values are enough for them.
    CheckTiling(&BlitNormalWrap, EDir::Both, EveryOpacityLevel(), 10, 32);  // the one pair that blends
    CheckTiling(&BlitNormalWrapX, EDir::AcrossOnly, {0.5f, 1.0f}, 12);
    CheckTiling(&BlitNormalWrapY, EDir::DownOnly, {0.5f, 1.0f}, 13);
}

TEST_F(BlitWrap, AnySizeTilingDrawsEachPixelTheTransparentMaskWay)
{
    CheckTiling(&BlitNormalWrapSlow, EDir::AnySize, {0.0f, 0.25f, 0.5f, 0.999f, 1.0f}, 14);
    // After runs at several opacities the borrowed mode must be back at 1.0, where it started.
    EXPECT_EQ(BlitTrans.GetOpacity(), 1.0f);
}

// ---- Phases ----

TEST_F(BlitWrap, ThePhaseWrapsPastTheTileAndBelowZero)
{
    // A 64 x 64 tile whose pixels hold their column: a 10-pixel row from phase 70 shows
    // columns 6 to 15; from phase -1 it starts with column 63.
    CBlitTestFrame tile(16, 64, 64);
    for (unsigned int y = 0; y < 64; ++y)
        for (unsigned int x = 0; x < 64; ++x)
            Store16(tile.PixelAt(x, y), x);
    struct Case {
        int left;
        std::vector<unsigned> columns;
    } cases[] = {{70, {6, 7, 8, 9, 10, 11, 12, 13, 14, 15}}, {-1, {63, 0, 1, 2, 3, 4, 5, 6, 7, 8}}};
    for (const Case& c : cases) {
        CBlitTestFrame dest(16, 10, 1);
        CRect sr(c.left, 0, c.left + 10, 1), dr(0, 0, 10, 1);
        BlitNormalWrap.GetBlitFunction(&tile, &dest)(&tile, &sr, &dest, &dr, &BlitNormalWrap);
        std::vector<unsigned> shown;
        for (unsigned int x = 0; x < 10; ++x)
            shown.push_back(Load16(dest.PixelAt(x, 0)));
        EXPECT_EQ(shown, c.columns) << c.left;
    }
}

TEST_F(BlitWrap, AnySizeTilingDrawsWholeClippedPiecesAndGivesBlitTransItsOpacityBack)
{
    // 30 x 20 into 100 x 50: 4 x 3 pieces, the last column 10 wide and the last row 10 high,
    // each drawn with BlitTrans at this mode's opacity.
    CBlitTestFrame tile(16, 30, 20);
    // Bit 15 keeps all other pixels apart from the key 0, while row and column fill the low bits:
    // column 6 of row 3 holds 0x8066.
    for (unsigned int y = 0; y < 20; ++y)
        for (unsigned int x = 0; x < 30; ++x)
            Store16(tile.PixelAt(x, y), x == 5 ? 0 : 0x8000 | y << 5 | x);  // column 5 transparent
    CPieceFrame dest;
    dest.Initialize(100, 50, 16);
    dest.Fill8(0x11);
    // Two different values show both effects: the pieces must be drawn at 0.5, and BlitTrans must
    // come back to 0.25 rather than to 1.0.
    BlitTrans.SetOpacity(0.25f);
    BlitNormalWrapSlow.SetOpacity(0.5f);
    CRect sr(0, 0, 100, 50), dr(0, 0, 100, 50);
    dest.BlitFast(&tile, &sr, &dr, &BlitNormalWrapSlow);
    // Read before the two resets, which would overwrite the value being tested.
    const float transAfter = BlitTrans.GetOpacity();
    BlitNormalWrapSlow.SetOpacity(1.0f);
    BlitTrans.SetOpacity(1.0f);
    // The first recorded call is the tiling blit itself.
    ASSERT_EQ(dest.m_Pieces.size(), 1u + 12u);
    EXPECT_EQ(dest.m_Pieces[0].m_Mode, &BlitNormalWrapSlow);
    EXPECT_EQ(transAfter, 0.25f);
    for (size_t i = 1; i < dest.m_Pieces.size(); ++i) {
        const CPieceFrame::CPiece& piece = dest.m_Pieces[i];
        EXPECT_EQ(piece.m_Mode, &BlitTrans) << i;
        // Pieces are expected row by row after the outer call: index 5 is column 0 of row 1, and
        // index 12 is column 3 of row 2.
        const int col = int(i - 1) % 4, row = int(i - 1) / 4;
        EXPECT_EQ(piece.m_Dest.left, col * 30);
        EXPECT_EQ(piece.m_Dest.top, row * 20);
        EXPECT_EQ(piece.m_Dest.GetWidth(), col == 3 ? 10 : 30) << i;
        EXPECT_EQ(piece.m_Dest.GetHeight(), row == 2 ? 10 : 20) << i;
        EXPECT_EQ(piece.m_Source.left, 0);
        EXPECT_EQ(piece.m_Source.top, 0);
        EXPECT_EQ(piece.m_TransOpacity, 0.5f) << i;
    }
    // Colour 0 leaves the destination visible; a plain 16-bit tile is drawn opaque.
    EXPECT_EQ(Pixel16(dest, 35, 3), 0x1111u);
    // Destination column 36 is column 6 of the second piece. It shows 0x8066 unblended although
    // the mode stood at 0.5.
    EXPECT_EQ(Pixel16(dest, 36, 3), 0x8000u | 3 << 5 | 6);
}

TEST_F(BlitWrap, AnySizeTilingWithANegativePhaseFillsTheWholeRectangle)
{
    // Phase -3 on a 30-wide tile: the first piece is the tile's last 3 columns.
    CBlitTestFrame tile(16, 30, 20);
    for (unsigned int y = 0; y < 20; ++y)
        for (unsigned int x = 0; x < 30; ++x)
            Store16(tile.PixelAt(x, y), 0x100 + x);
    CPieceFrame dest;
    dest.Initialize(100, 50, 16);
    CRect sr(-3, 0, 97, 50), dr(0, 0, 100, 50);
    dest.BlitFast(&tile, &sr, &dr, &BlitNormalWrapSlow);
    // Guards the access to index 1, which is the first piece after the outer call.
    ASSERT_GE(dest.m_Pieces.size(), 2u);
    // -3 wraps to 27, which leaves 3 columns before the tile's right edge; destination column 3
    // then shows tile column 0 again.
    EXPECT_EQ(dest.m_Pieces[1].m_Source.left, 27);
    EXPECT_EQ(dest.m_Pieces[1].m_Dest.GetWidth(), 3);
    for (unsigned int x = 0; x < 100; ++x)
        EXPECT_EQ(Pixel16(dest, x, 7), 0x100u + unsigned(Mod(int(x) - 3, 30))) << x;
}

// With a size of 0 there is no pixel to read and a remainder by the width would be undefined, so
// both tilings must leave before drawing.
TEST_F(BlitWrap, AnEmptyTileDrawsNothing)
{
    CBlitTestFrame tile(16, 0, 0), dest(16, 8, 8);
    std::memset(dest.Pixels(), 0x5A, dest.PixelBytes());
    CRect sr(0, 0, 8, 8), dr(0, 0, 8, 8);
    BlitNormalWrapSlow.GetBlitFunction(&tile, &dest)(&tile, &sr, &dest, &dr, &BlitNormalWrapSlow);
    BlitNormalWrap.GetBlitFunction(&tile, &dest)(&tile, &sr, &dest, &dr, &BlitNormalWrap);
    for (size_t i = 0; i < dest.PixelBytes() - 1; ++i)
        ASSERT_EQ(dest.Pixels()[i], 0x5A) << i;
}

// ---- Recolouring a compressed frame ----

namespace {

// Describes one run that stores pixels; skips produce no entry. A fill stores a single pixel for
// its whole length, a copy stores one for each position.
struct CRun {
    bool m_Fill;
    unsigned int m_X, m_Count;
    size_t m_PixelOffset;  // where the run's stored pixels start in the stream
};

// The copy and fill runs of every row of a 16-bit stream.
std::vector<std::vector<CRun>> Runs(const CBlitTestFrame::CStream& s, unsigned int width, unsigned int height)
{
    // Sized before the stream is tested, so an absent stream still gives one empty list for each
    // row.
    std::vector<std::vector<CRun>> rows(height);
    if (!s.Present())
        return rows;
    for (unsigned int y = 0; y < height; ++y) {
        size_t p = s.m_Rows[y];
        unsigned int x = 0;
        // Nothing in the bytes is read as a row end; the row is over when the runs and skips have
        // covered the width.
        while (x < width) {
            // Bit 7 marks a skip with its length in the low seven bits. Otherwise bit 6 tells copy
            // from fill and six bits hold the length: 0x85 skips 5, 0x43 copies 3 pixels, 0x03
            // fills 3.
            const unsigned int b = s.m_Bytes[p++];
            if (b & 0x80) {
                x += b & 0x7F;
                continue;
            }
            const unsigned int n = b & 0x3F;
            rows[y].push_back(CRun{(b & 0x40) == 0, x, n, p});
            // Passes over the stored pixels: a copy of 3 takes 6 bytes, a fill of any length takes
            // 2.
            p += (b & 0x40) ? 2 * n : 2;
            x += n;
        }
    }
    return rows;
}

}  // namespace

TEST_F(BlitWrap, RecolouringChangesOnlyTheColoursOfACompressedFrame)
{
    std::mt19937 rng(21);
    const unsigned int w = 37, h = 9;
    CBlitTestFrame texture(16, 16, 16);
    texture.FillRandom(rng);
    for (int phase : {0, 5, -3, 40}) {
        SCOPED_TRACE(phase);
        const std::vector<CBlitTestFrame::CLogicalPixel> image = MakeLogicalImage(w, h, 0xFFFF, false, rng);
        std::unique_ptr<CBlitTestFrame> sprite(CBlitTestFrame::MakeRLEAlpha(16, w, h, image, 3));
        // Copies are taken because the blit rewrites the sprite's streams in place.
        const CBlitTestFrame::CStream mainBefore = sprite->Stream(0), colorsBefore = sprite->Stream(80),
                                      alphasBefore = sprite->Stream(60);
        BlitFunction f = BlitNormalWrap.GetBlitFunction(&texture, sprite.get());
        ASSERT_NE(f, nullptr);
        // Whatever destination rectangle comes along, the whole frame is recoloured.
        CRect sr(phase, 2 * phase, phase + 3, 2 * phase + 2), dr(4, 4, 7, 6);
        f(&texture, &sr, sprite.get(), &dr, &BlitNormalWrap);

        EXPECT_EQ(sprite->Stream(60).m_Bytes, alphasBefore.m_Bytes);  // alpha bytes untouched
        for (int which : {0, 80}) {
            const CBlitTestFrame::CStream& before = which == 0 ? mainBefore : colorsBefore;
            const CBlitTestFrame::CStream& after = sprite->Stream(which);
            ASSERT_EQ(after.m_Bytes.size(), before.m_Bytes.size());
            // Begins as the old stream, and only stored pixels are replaced. Comparing all bytes
            // then proves that run headers and skips have not changed.
            std::vector<unsigned char> expected = before.m_Bytes;
            const std::vector<std::vector<CRun>> rows = Runs(before, w, h);
            for (unsigned int y = 0; y < h; ++y) {
                // The cast keeps the low bits of a negative sum, and 16 divides the unsigned
                // range, so phase -3 puts row 0 at (-6) & 15 = 10.
                const unsigned int ty = unsigned(2 * phase + int(y)) & 15;
                for (const CRun& run : rows[y]) {
                    // A fill run takes the texture pixel of its first position.
                    const unsigned int stored = run.m_Fill ? 1 : run.m_Count;
                    for (unsigned int i = 0; i < stored; ++i) {
                        // Uses the run's position in the row, not in the stream, so skipped pixels
                        // still advance the texture. At phase 40 column 0 takes texture column 8.
                        const unsigned int tx = unsigned(phase + int(run.m_X + i)) & 15;
                        Store16(expected.data() + run.m_PixelOffset + 2 * i, Load16(texture.PixelAt(tx, ty)));
                    }
                }
            }
            EXPECT_EQ(after.m_Bytes, expected) << "stream " << which;
        }
    }
}

// ---- Registrations and the frame's blit ----

TEST_F(BlitWrap, EachTilingModeRegistersExactlyItsPairsAndNoneIsNamed)
{
    // Only BlitNormalWrap accepts a compressed destination, and only BlitNormalWrapSlow accepts
    // compressed sources.
    ExpectRegistrations(BlitNormalWrap, {{8, 0, 8, 0},
                                         {16, 0, 16, 0},
                                         {24, 0, 24, 0},
                                         {24, 0, 32, 0},
                                         {32, 0, 32, 0},
                                         {16, 0, 16, 4}});
    ExpectRegistrations(BlitNormalWrapX, {{8, 0, 8, 0}, {16, 0, 16, 0}, {24, 0, 24, 0}, {24, 0, 32, 0}});
    ExpectRegistrations(BlitNormalWrapY,
                        {{8, 0, 8, 0}, {16, 0, 16, 0}, {24, 0, 24, 0}, {24, 0, 32, 0}, {32, 0, 32, 0}});
    // The entry for 8-bit sources with an alpha stream is registered although TransPixel expects
    // it to draw nothing.
    ExpectRegistrations(BlitNormalWrapSlow, {{8, 0, 8, 0},
                                             {16, 0, 16, 0},
                                             {24, 0, 24, 0},
                                             {24, 0, 32, 0},
                                             {32, 0, 32, 0},
                                             {8, 4, 8, 0},
                                             {16, 4, 16, 0},
                                             {24, 4, 24, 0},
                                             {24, 4, 32, 0}});
    for (const CBlitType* mode : {static_cast<const CBlitType*>(&BlitNormalWrap),
                                  static_cast<const CBlitType*>(&BlitNormalWrapX),
                                  static_cast<const CBlitType*>(&BlitNormalWrapY),
                                  static_cast<const CBlitType*>(&BlitNormalWrapSlow)})
        EXPECT_EQ(CBlitTypeList::Instance()->Find(mode), CBlitTypeList::NotFound);
}

namespace {
// Kept outside the test because the hook is a plain function pointer and cannot carry a reference
// to a local list.
std::vector<std::string> s_Messages;
// A null text is stored as an empty string, since building a std::string from a null pointer is
// undefined.
void RecordMessage(const char* text) { s_Messages.push_back(text ? text : ""); }
}  // namespace

TEST_F(BlitWrap, TheFrameReportsTilingACompressedSourceAndOtherwiseDrawsNothing)
{
    // Each pixel is opaque and differs from the destination's fill, so anything drawn would be
    // seen.
    std::vector<CBlitTestFrame::CLogicalPixel> image(16 * 4, CBlitTestFrame::CLogicalPixel{0x1234, 255});
    std::unique_ptr<CBlitTestFrame> compressed(CBlitTestFrame::MakeRLEAlpha(16, 16, 4, image));
    CFrame dest;
    dest.Initialize(16, 4, 16);
    dest.Fill8(0x33);
    s_Messages.clear();
    // The earlier hook is kept and put back before the first assertion, so a failure cannot leave
    // this one installed.
    CFrame::CErrorMessageHook old = CFrame::SetErrorMessageHook(&RecordMessage);
    CRect sr(0, 0, 16, 4), dr(0, 0, 16, 4);
    dest.BlitFast(compressed.get(), &sr, &dr, &BlitNormalWrap);
    dest.BlitFast(compressed.get(), &sr, &dr, &BlitNormalWrapX);  // not reported
    CFrame::SetErrorMessageHook(old);
    ASSERT_EQ(s_Messages.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the message and allows any text after it.
    EXPECT_EQ(s_Messages[0].rfind("The game is trying to Blit Wrapped (tile) a compressed frame.", 0), 0u);
    for (unsigned int y = 0; y < 4; ++y)
        for (unsigned int x = 0; x < 16; ++x)
            ASSERT_EQ(Pixel16(dest, x, y), 0x3333u);
}
