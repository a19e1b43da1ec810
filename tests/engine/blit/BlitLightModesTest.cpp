// The "Blend Amplify Light", "Blit As Shadow", "Blend Black Bias" and "Blend Test Light" modes:
// every registered pair against the per-pixel model at every opacity level, the lookups of the
// 8-bit paths, and the values a light, a shadow and the two black-bias modes must give.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "blit/BlitAmplifyLight.h"
#include "blit/BlitAsShadow.h"
#include "blit/BlitBlackBias.h"
#include "BlitModeCheck.h"
#include "blit/BlitNormal.h"
#include "BlitReference.h"
#include "BlitTablesScope.h"
#include "BlitTestFrame.h"
#include "blit/BlitTrans.h"
#include "blit/BlitTypeList.h"

using namespace BlitRef;
using namespace BlitCheck;

namespace {

// Modes with a remap palette of their own (the global modes have none).
class CLookupBlackBias : public CBlitBlackBias {
public:
    CPalette& Remap() { return m_RemapPalette; }
};
class CLookupAmplifyLight : public CBlitAmplifyLight {
public:
    CPalette& Remap() { return m_RemapPalette; }
};

enum class EKind { Amplify, Shadow, BlackBias };

const unsigned char* Table(const CPalette* p, unsigned int bytes)
{
    return p && p->GetData() && p->GetSize() >= bytes ? p->GetData() : nullptr;
}

// The lookup an 8-bit blit reads: the mode's remap palette; for plain sources at full opacity
// the source's own palette may stand in. Only a table of 65,536 bytes counts.
const unsigned char* LookupFor(const CBlitType* mode, const CModelPixel& p)
{
    if (const unsigned char* remap = Table(mode->GetRemapPalette(), 65536))
        return remap;
    if (p.m_SourceCompression == 0 && p.m_Full && p.m_Source->HasPalette())
        return Table(p.m_Source->GetPaletteIfAllocated(), 65536);
    return nullptr;
}

unsigned LookupRow(unsigned int level, unsigned int s)
{
    const unsigned int* mix[5] = {nullptr, CBlitType::TransMul80Shift8, CBlitType::TransMul60Shift8,
                                  CBlitType::TransMul40Shift8, CBlitType::TransMul20Shift8};
    return level == 0 ? s << 8 : mix[level][s];
}

void Copy(unsigned char* d, const unsigned char* s, int bytes) { std::memcpy(d, s, size_t(bytes)); }

// "Transparent Mask" 32 to 16 and 32 to 24 (these modes share its functions).
void Trans32To16(const CModelPixel& p)
{
    const unsigned char* s = p.m_Plain;
    const CRGB e = From565(Load16(p.m_Dest));
    const int a = (s[3] * (p.m_Full ? 255 : p.m_Level) + 255) >> 8;
    const int ch[3] = {e.b, e.g, e.r};
    int out[3];
    for (int i = 0; i < 3; ++i)
        out[i] = a >= 253 ? s[i] : ch[i] + ((s[i] - ch[i]) * a + 255) / 256;
    Store16(p.m_Dest, Pack565Rounded(out[2], out[1], out[0]));
}
void Trans32To24(const CModelPixel& p)
{
    const unsigned char* s = p.m_Plain;
    unsigned char* d = p.m_Dest;
    if (p.m_Full) {
        if (s[3] >= 253)
            Copy(d, s, 3);
        else if (s[3] != 0)
            for (int i = 0; i < 3; ++i)
                d[i] = uint8_t(Blend32Over24(d[i], s[i], s[3]));
        return;
    }
    if (s[3] <= 5)
        return;
    const int a = W(p.m_Level, s[3]);
    for (int i = 0; i < 3; ++i)
        d[i] = uint8_t(a > 250 ? s[i] : Blend32Over24(d[i], s[i], a));
}
// "Transparent Mask" run-length sources with alpha, 16 and 24 bits.
void TransRLE(const CModelPixel& p)
{
    const int alpha = int(p.m_Logical.m_Alpha);
    if (alpha == 0)
        return;
    const bool copy = p.m_Full && alpha == 255;
    const int weight = p.m_Full ? alpha : (alpha == 255 ? p.m_Level : W(p.m_Level, alpha));
    const uint32_t c = p.m_Logical.m_Color;
    if (p.m_SourceDepth == 16) {
        Store16(p.m_Dest, copy ? c : Blend565(Load16(p.m_Dest), c, weight));
        return;
    }
    const int s[3] = {int(c & 255), int((c >> 8) & 255), int(c >> 16)};
    for (int i = 0; i < 3; ++i)
        p.m_Dest[i] = uint8_t(copy ? s[i] : Blend24(p.m_Dest[i], s[i], weight));
}

bool LightModel(EKind kind, const CBlitType* mode, const CModelPixel& p)
{
    const unsigned key = p.m_SourceDepth << 12 | p.m_SourceCompression << 8 | p.m_DestDepth;
    unsigned char* d = p.m_Dest;
    const int L = p.m_Level;
    if (kind == EKind::Shadow) {
        if (key == (16u << 12 | 4u << 8 | 16u)) {
            const int alpha = int(p.m_Logical.m_Alpha);
            if (alpha == 0)
                return true;
            int A = alpha == 255 ? ShadowOpaqueAlpha() : p.m_InFill ? ShadowFillAlpha(alpha) : ShadowCopyAlpha(alpha);
            if (!p.m_Full)
                A = W(L, A);
            Store16(d, Shadow565(Load16(d), A));
            return true;
        }
        if (key == (32u << 12 | 32u)) {
            Shadow32(d, p.m_Full ? p.m_Plain[3] : W(L, p.m_Plain[3]));
            return true;
        }
        return false;
    }
    switch (key) {
    case 8u << 12 | 8u:
        if (const unsigned char* lookup = LookupFor(mode, p))
            d[0] = lookup[(unsigned(p.m_Plain[0]) << 8) + d[0]];
        return true;
    case 8u << 12 | 2u << 8 | 8u: {
        const unsigned int band = p.m_Logical.m_Alpha;
        if (band > 4 || band + p.m_K6 > 4)
            return true;
        if (const unsigned char* lookup = LookupFor(mode, p))
            d[0] = lookup[LookupRow(band + p.m_K6, p.m_Logical.m_Color) + d[0]];
        return true;
    }
    case 16u << 12 | 16u:
        Store16(d, p.m_Full ? Load16(p.m_Plain) : Blend565(Load16(d), Load16(p.m_Plain), L));
        return true;
    case 32u << 12 | 16u:
        if (kind != EKind::BlackBias)
            return false;
        Trans32To16(p);
        return true;
    case 24u << 12 | 24u:
        Copy(d, p.m_Plain, 3);
        return true;
    case 32u << 12 | 24u:
        Trans32To24(p);
        return true;
    case 32u << 12 | 32u:
        Copy(d, p.m_Plain, 4);
        return true;
    case 16u << 12 | 4u << 8 | 16u:
        if (kind == EKind::Amplify) {
            const int alpha = int(p.m_Logical.m_Alpha);
            if (alpha == 255)
                Store16(d, p.m_Full ? Amplify565(Load16(d), p.m_Logical.m_Color)
                                    : Blend565(Load16(d), p.m_Logical.m_Color, L));
            else if (alpha != 0)
                Store16(d, 0xFFFF);  // partly transparent light is white
            return true;
        }
        TransRLE(p);
        return true;
    case 24u << 12 | 4u << 8 | 24u:
        TransRLE(p);
        return true;
    default:
        return false;
    }
}

CModel ModelOf(EKind kind, const CBlitType* mode)
{
    return [kind, mode](const CModelPixel& p) { return LightModel(kind, mode, p); };
}

void FillRandom(CPalette& p, uint32_t kind, std::mt19937& rng)
{
    p.Allocate(kind);
    for (uint32_t i = 0; i < p.GetSize(); ++i)
        p.GetData()[i] = uint8_t(rng());
}

class LightModes : public testing::Test {
protected:
    LightModes()
    {
        // The mix rows of the 8-bit lookups: any row of the table for each source index.
        std::mt19937 rng(41);
        for (unsigned int* t : {CBlitType::TransMul20Shift8, CBlitType::TransMul40Shift8, CBlitType::TransMul60Shift8,
                                CBlitType::TransMul80Shift8})
            for (unsigned int i = 0; i < 256; ++i)
                t[i] = (rng() & 255) << 8;
    }
    CBlitTablesScope m_Tables{CBlitTablesScope::kFill8BitTables};
};

// A one-row 16-bit run-length frame of the given pixels (alpha 0 transparent, 255 opaque).
std::unique_ptr<CBlitTestFrame> Row16(const std::vector<CBlitTestFrame::CLogicalPixel>& pixels, unsigned int minFill)
{
    return std::unique_ptr<CBlitTestFrame>(
        CBlitTestFrame::MakeRLEAlpha(16, unsigned(pixels.size()), 1, pixels, minFill));
}

unsigned Pixel565(CBlitTestFrame& f, unsigned int x) { return Load16(f.PixelAt(x, 0)); }

void BlitWhole(CBlitType& mode, CBlitTestFrame& source, CBlitTestFrame& dest)
{
    CRect sr(0, 0, int(source.GetWidth()), int(source.GetHeight()));
    CRect dr = sr;
    BlitFunction f = mode.GetBlitFunction(&source, &dest);
    ASSERT_NE(f, nullptr);
    f(&source, &sr, &dest, &dr, &mode);
}

unsigned Pack565(unsigned r, unsigned g, unsigned b) { return r << 11 | g << 5 | b; }

}  // namespace

// ---- Every pair against the model ----

TEST_F(LightModes, GlobalModesMatchTheModelAtEveryOpacityLevel)
{
    struct Case {
        EKind kind;
        CBlitType* mode;
        const char* name;
    } cases[] = {{EKind::Amplify, &BlendAmplifyLightBlit, "Blend Amplify Light"},
                 {EKind::Shadow, &BlitAsShadowBlit, "Blit As Shadow"},
                 {EKind::BlackBias, &BlackBiasBlit, "Blend Black Bias"},
                 {EKind::BlackBias, &BlendTestLightBlit, "Blend Test Light"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without a lookup the 8-bit paths draw nothing (the model leaves those pixels alone).
        COptions options;
        options.m_Seed = 1000;
        CheckModeAgainstModel(c.mode, EveryOpacityLevel(), ModelOf(c.kind, c.mode), options);
    }
}

TEST_F(LightModes, EightBitPathsCombineThroughTheLookupAtEveryOpacityLevel)
{
    CLookupBlackBias bias;
    CLookupAmplifyLight amplify;
    std::mt19937 rng(7);
    FillRandom(bias.Remap(), PaletteOperation_Table65536, rng);
    FillRandom(amplify.Remap(), PaletteOperation_Table65536, rng);
    COptions options;
    options.m_Seed = 2000;
    CheckModeAgainstModel(&bias, EveryOpacityLevel(), ModelOf(EKind::BlackBias, &bias), options);
    CheckModeAgainstModel(&amplify, EveryOpacityLevel(), ModelOf(EKind::Amplify, &amplify), options);
}

TEST_F(LightModes, ASourcesOwnLookupStandsInOnlyAtFullOpacityAndOnlyWhenLargeEnough)
{
    // Sources that report a lookup of their own: used at opacity 1.0 by the plain 8-to-8 blit
    // (never by the five-level one); an ordinary 768-byte colour palette is no lookup.
    const std::vector<float> opacities = {0.0f, 0.5f, 0.999f, 1.0f};
    for (uint32_t kind : {uint32_t(PaletteOperation_Table65536), uint32_t(PaletteOperation_Palette)}) {
        SCOPED_TRACE(kind);
        COptions options;
        options.m_Seed = 3000 + kind;
        options.m_PrepareSource = [kind](CBlitTestFrame& f, std::mt19937& rng) {
            FillRandom(f.m_OwnPalette, kind, rng);
            f.m_ReportsPalette = true;
        };
        CheckModeAgainstModel(&BlendTestLightBlit, opacities, ModelOf(EKind::BlackBias, &BlendTestLightBlit), options);
        CheckModeAgainstModel(&BlendAmplifyLightBlit, opacities, ModelOf(EKind::Amplify, &BlendAmplifyLightBlit),
                              options);
    }
}

TEST_F(LightModes, WideRowsUseEveryRunLengthAndLongSkips)
{
    // Rows of 150 pixels: runs up to 63, skips up to 127; fills of every length (minFill 1), the
    // usual mix (3), copies only (64).
    const std::vector<float> opacities = {0.25f, 0.5f, 0.999f, 1.0f};
    for (unsigned int minFill : {1u, 3u, 64u}) {
        SCOPED_TRACE(minFill);
        COptions options;
        options.m_Width = 150;
        options.m_Height = 3;
        options.m_MinFill = minFill;
        options.m_Seed = 4000 + minFill;
        CheckModeAgainstModel(&BlendAmplifyLightBlit, opacities, ModelOf(EKind::Amplify, &BlendAmplifyLightBlit),
                              options);
        CheckModeAgainstModel(&BlitAsShadowBlit, opacities, ModelOf(EKind::Shadow, &BlitAsShadowBlit), options);
    }
}

// ---- Registrations ----

TEST_F(LightModes, EachModeRegistersExactlyItsPairsAndSharesTheFunctionsOfTheModesItDrawsLike)
{
    ExpectRegistrations(BlendAmplifyLightBlit, {{8, 0, 8, 0},
                                                {16, 0, 16, 0},
                                                {24, 0, 24, 0},
                                                {32, 0, 24, 0},
                                                {32, 0, 32, 0},
                                                {8, 2, 8, 0},
                                                {16, 4, 16, 0},
                                                {24, 4, 24, 0}});
    ExpectRegistrations(BlitAsShadowBlit, {{16, 4, 16, 0}, {32, 0, 32, 0}});
    const std::vector<CPair> bias = {{8, 0, 8, 0},   {16, 0, 16, 0}, {32, 0, 16, 0}, {24, 0, 24, 0}, {32, 0, 24, 0},
                                     {32, 0, 32, 0}, {8, 2, 8, 0},   {16, 4, 16, 0}, {24, 4, 24, 0}};
    ExpectRegistrations(BlackBiasBlit, bias);
    ExpectRegistrations(BlendTestLightBlit, bias);

    struct Shared {
        const CBlitType& mode;
        const CBlitType& like;
        CPair pair;
    } shared[] = {
        {BlackBiasBlit, BlitTrans, {32, 0, 16, 0}},         {BlackBiasBlit, BlitTrans, {24, 0, 24, 0}},
        {BlackBiasBlit, BlitTrans, {32, 0, 24, 0}},         {BlackBiasBlit, BlitTrans, {16, 4, 16, 0}},
        {BlackBiasBlit, BlitTrans, {24, 4, 24, 0}},         {BlackBiasBlit, BlitNormal, {16, 0, 16, 0}},
        {BlackBiasBlit, BlitNormal, {32, 0, 32, 0}},        {BlendAmplifyLightBlit, BlitNormal, {16, 0, 16, 0}},
        {BlendAmplifyLightBlit, BlitTrans, {24, 4, 24, 0}}, {BlendAmplifyLightBlit, BlackBiasBlit, {8, 0, 8, 0}},
    };
    for (const Shared& s : shared)
        EXPECT_EQ(s.mode.FindBlitFunction(s.pair.sd, s.pair.sc, s.pair.dd, s.pair.dc),
                  s.like.FindBlitFunction(s.pair.sd, s.pair.sc, s.pair.dd, s.pair.dc))
            << s.pair.sd << "/" << s.pair.sc << " -> " << s.pair.dd;
    // The two black-bias objects draw every pair with the very same functions.
    for (unsigned int i = 0; i < BlackBiasBlit.GetNumBlitFunctions(); ++i)
        EXPECT_EQ(BlackBiasBlit.GetBlitFuncInfo(i).m_Function, BlendTestLightBlit.GetBlitFuncInfo(i).m_Function);
}

TEST(LightModesList, TheProgramListHoldsTheSixStandardModesInTheirOrder)
{
    CBlitTypeList* list = CBlitTypeList::Instance();
    const char* names[] = {"Blend Amplify Light", "Blit As Shadow", "Blend Black Bias",
                           "Blend Test Light",    "Normal",         "Transparent Mask"};
    CBlitType* modes[] = {&BlendAmplifyLightBlit, &BlitAsShadowBlit, &BlackBiasBlit,
                          &BlendTestLightBlit,    &BlitNormal,       &BlitTrans};
    ASSERT_GE(list->GetNumItems(), 6u);
    for (unsigned int i = 0; i < 6; ++i) {
        EXPECT_EQ(std::string(list->GetString(i)), names[i]);
        EXPECT_EQ(list->GetData(i), modes[i]) << names[i];
    }
}

// ---- Values a light must give ----

TEST_F(LightModes, ALightAmplifiesWhatIsUnderItsOpaquePixels)
{
    struct Case {
        unsigned dest, light, expected;
    } cases[] = {
        {Pack565(16, 0, 0), Pack565(15, 0, 0), Pack565(24, 0, 0)},        // 16 under 15 gives 24
        {Pack565(16, 32, 16), Pack565(16, 32, 16), Pack565(24, 48, 24)},  // the same pixel doubled and more
        {Pack565(10, 20, 10), 0xFFFF, Pack565(20, 40, 20)},               // white doubles each channel
        {Pack565(16, 33, 16), 0xFFFF, Pack565(31, 62, 31)},               // clamped; lowest green bit dropped
        {0x0000, 0xFFFF, 0x0000},                                         // black stays black
        {Pack565(5, 9, 31), 0x0000, Pack565(5, 8, 31)},                   // an unlit pixel: the green bit drops
    };
    for (unsigned int minFill : {1u, 64u}) {  // through the fill and the copy strip
        for (const Case& c : cases) {
            auto light = Row16({{c.light, 255}}, minFill);
            CBlitTestFrame dest(16, 1, 1);
            Store16(dest.PixelAt(0, 0), c.dest);
            BlitWhole(BlendAmplifyLightBlit, *light, dest);
            EXPECT_EQ(Pixel565(dest, 0), c.expected) << std::hex << c.dest << " under " << c.light;
        }
    }
}

TEST_F(LightModes, BelowFullOpacityALightIsATranslucentCopyAndItsSoftEdgesStayWhite)
{
    auto light = Row16({{Pack565(31, 0, 0), 255}, {0x1234, 128}, {0, 0}}, 64);
    CBlitTestFrame dest(16, 3, 1);
    for (unsigned int x = 0; x < 3; ++x)
        Store16(dest.PixelAt(x, 0), Pack565(0, 63, 0));
    BlendAmplifyLightBlit.SetOpacity(0.5f);
    BlitWhole(BlendAmplifyLightBlit, *light, dest);
    BlendAmplifyLightBlit.SetOpacity(1.0f);
    EXPECT_EQ(Pixel565(dest, 0), Blend565(Pack565(0, 63, 0), Pack565(31, 0, 0), 128));
    EXPECT_EQ(Pixel565(dest, 1), 0xFFFFu);
    EXPECT_EQ(Pixel565(dest, 2), Pack565(0, 63, 0));  // a skipped pixel is left alone
}

// ---- Values a shadow must give ----

TEST_F(LightModes, AShadowDarkensByItsStrengthWhateverTheColoursOfTheFrame)
{
    // The same shape in red and in blue: opaque, half transparent, transparent.
    std::vector<unsigned> shadows;
    for (unsigned colour : {Pack565(31, 0, 0), Pack565(0, 0, 31)}) {
        auto frame = Row16({{colour, 255}, {colour, 128}, {colour, 0}}, 64);
        CBlitTestFrame dest(16, 3, 1);
        for (unsigned int x = 0; x < 3; ++x)
            Store16(dest.PixelAt(x, 0), 0xFFFF);
        BlitWhole(BlitAsShadowBlit, *frame, dest);
        EXPECT_EQ(Pixel565(dest, 0), Pack565(19, 38, 19));  // white under an opaque pixel
        EXPECT_EQ(Pixel565(dest, 2), 0xFFFFu);
        for (unsigned int x = 0; x < 3; ++x)
            shadows.push_back(Pixel565(dest, x));
    }
    EXPECT_EQ(std::vector<unsigned>(shadows.begin(), shadows.begin() + 3),
              std::vector<unsigned>(shadows.begin() + 3, shadows.end()));
}

TEST_F(LightModes, PartlyTransparentShadowRunsWeightTheirAlphaByRunKind)
{
    // Alpha 255 in the alpha stream: A = 100 through a copy run, 99 through a fill run.
    struct Case {
        unsigned int minFill;
        int A;
    } cases[] = {{64, 100}, {1, 99}};
    for (const Case& c : cases) {
        // Two equal pixels, so minFill 1 makes them one fill run; alpha 254 stands for the
        // stream's top value (255 itself is opaque and goes to the main stream).
        auto frame = Row16({{0x1234, 254}, {0x1234, 254}}, c.minFill);
        ASSERT_EQ(frame->m_FillRun[0], c.minFill == 1 ? 1 : 0);
        // Put 255 into the alpha stream by hand: both runs keep one byte per stored alpha.
        for (size_t i = 4; i < frame->Stream(60).m_Bytes.size(); ++i)
            frame->Stream(60).m_Bytes[i] = 255;
        CBlitTestFrame dest(16, 2, 1);
        Store16(dest.PixelAt(0, 0), 0xFFFF);
        Store16(dest.PixelAt(1, 0), 0xFFFF);
        BlitWhole(BlitAsShadowBlit, *frame, dest);
        EXPECT_EQ(Pixel565(dest, 0), Blend565(0xFFFF, 0, c.A)) << c.minFill;
        EXPECT_EQ(Pixel565(dest, 1), Blend565(0xFFFF, 0, c.A)) << c.minFill;
    }
    EXPECT_NE(Blend565(0xFFFF, 0, 100), Blend565(0xFFFF, 0, 99));
}

TEST_F(LightModes, AThirtyTwoBitShadowSkipsFaintPixelsAndClearsTheFourthByte)
{
    struct Case {
        uint8_t alpha;
        float opacity;
        uint8_t b, g, r, a;
    } cases[] = {
        {7, 1.0f, 200, 100, 50, 77},    // left as it is
        {8, 1.0f, 196, 98, 49, 0},      // scaled by 252/256
        {255, 1.0f, 121, 60, 30, 0},    // f = 156
        {255, 0.5f, 160, 80, 40, 0},    // a = 128: f = 205, a lighter shadow
        {15, 0.5f, 200, 100, 50, 77},   // a = 7 after the opacity: left
    };
    for (const Case& c : cases) {
        CBlitTestFrame source(32, 1, 1), dest(32, 1, 1);
        const unsigned char s[4] = {1, 2, 3, c.alpha};
        std::memcpy(source.PixelAt(0, 0), s, 4);
        const unsigned char d[4] = {200, 100, 50, 77};
        std::memcpy(dest.PixelAt(0, 0), d, 4);
        BlitAsShadowBlit.SetOpacity(c.opacity);
        BlitWhole(BlitAsShadowBlit, source, dest);
        BlitAsShadowBlit.SetOpacity(1.0f);
        const unsigned char* out = dest.PixelAt(0, 0);
        EXPECT_EQ((std::vector<int>{out[0], out[1], out[2], out[3]}), (std::vector<int>{c.b, c.g, c.r, c.a}))
            << "alpha " << int(c.alpha) << " opacity " << c.opacity;
    }
}

TEST_F(LightModes, AShadowBelowFullOpacityIsFainterAndTheModeKeepsTheCallersOpacity)
{
    // A layered sprite draws its shadow at its own opacity: opaque pixels darken by
    // (100 x 128) div 255 = 50, partly transparent ones by their alpha weight scaled likewise.
    auto frame = Row16({{0x1234, 255}, {0x1234, 200}, {0x1234, 200}, {0x1234, 200}}, 3);
    CBlitTestFrame dest(16, 4, 1);
    for (unsigned int x = 0; x < 4; ++x)
        Store16(dest.PixelAt(x, 0), 0xFFFF);
    BlitAsShadowBlit.SetOpacity(0.5f);
    const unsigned int* before = CBlitType::pAlphaMullTable[7];
    CBlitType::pCurAlphaMullTable = before;
    BlitWhole(BlitAsShadowBlit, *frame, dest);
    EXPECT_EQ(BlitAsShadowBlit.GetOpacity(), 0.5f);
    EXPECT_EQ(BlitAsShadowBlit.GetOpacity256Level(), 128u);
    EXPECT_EQ(Pixel565(dest, 0), Blend565(0xFFFF, 0, 50));
    EXPECT_EQ(Pixel565(dest, 1), Blend565(0xFFFF, 0, W(128, ShadowFillAlpha(200))));

    // At full opacity the copy-alpha strip leaves the alpha-multiply row alone too.
    BlitAsShadowBlit.SetOpacity(1.0f);
    auto copies = Row16({{0x1234, 200}, {0x4321, 100}}, 64);
    CBlitType::pCurAlphaMullTable = before;
    BlitWhole(BlitAsShadowBlit, *copies, dest);
    EXPECT_EQ(CBlitType::pCurAlphaMullTable, before);
    EXPECT_EQ(BlitAsShadowBlit.GetOpacity(), 1.0f);
}

// ---- The two black-bias modes ----

TEST_F(LightModes, BlackBiasAndTestLightDrawAlikeButKeepOpacitiesOfTheirOwn)
{
    BlackBiasBlit.SetOpacity(0.5f);
    EXPECT_EQ(BlendTestLightBlit.GetOpacity(), 1.0f);
    // 16 onto 16: a copy at 1.0 (pixel 0 included), the 565 blend with the level below it.
    CBlitTestFrame source(16, 2, 1);
    Store16(source.PixelAt(0, 0), 0x0000);
    Store16(source.PixelAt(1, 0), 0xFFFF);
    CBlitTestFrame half(16, 2, 1), full(16, 2, 1);
    for (CBlitTestFrame* f : {&half, &full})
        for (unsigned int x = 0; x < 2; ++x)
            Store16(f->PixelAt(x, 0), Pack565(10, 20, 10));
    BlitWhole(BlackBiasBlit, source, half);
    BlitWhole(BlendTestLightBlit, source, full);
    BlackBiasBlit.SetOpacity(1.0f);
    EXPECT_EQ(Pixel565(full, 0), 0u);
    EXPECT_EQ(Pixel565(full, 1), 0xFFFFu);
    EXPECT_EQ(Pixel565(half, 0), Blend565(Pack565(10, 20, 10), 0, 128));
    EXPECT_EQ(Pixel565(half, 1), Blend565(Pack565(10, 20, 10), 0xFFFF, 128));
}

TEST_F(LightModes, FiveLevelSourcesDrawFewerAndFainterBandsAsTheOpacityFalls)
{
    // One pixel per band; the lookup marks which mix level drew a pixel: row r of the table is
    // r's low byte everywhere, and the mix tables name rows 0x81..0x84 for levels 1..4.
    CLookupBlackBias bias;
    bias.Remap().Allocate(PaletteOperation_Table65536);
    for (unsigned int i = 0; i < 65536; ++i)
        bias.Remap().GetData()[i] = uint8_t(i >> 8);
    for (unsigned int s = 0; s < 256; ++s) {
        CBlitType::TransMul80Shift8[s] = 0x81 << 8;
        CBlitType::TransMul60Shift8[s] = 0x82 << 8;
        CBlitType::TransMul40Shift8[s] = 0x83 << 8;
        CBlitType::TransMul20Shift8[s] = 0x84 << 8;
    }
    std::vector<CBlitTestFrame::CLogicalPixel> bands;
    for (uint32_t b = 0; b < 5; ++b)
        bands.push_back({0x10 + b, b});
    std::unique_ptr<CBlitTestFrame> source(CBlitTestFrame::MakeRLE5Level(5, 1, bands, 64));
    struct Case {
        float opacity;
        int expected[5];  // what each band's pixel becomes; -1 = not drawn
    } cases[] = {
        {1.0f, {0x10, 0x81, 0x82, 0x83, 0x84}},
        {0.5f, {0x82, 0x83, 0x84, -1, -1}},    // index 2
        {0.25f, {0x84, -1, -1, -1, -1}},       // level 64: index 4
        {0.1f, {-1, -1, -1, -1, -1}},          // index 5
    };
    for (const Case& c : cases) {
        CBlitTestFrame dest(8, 5, 1);
        std::memset(dest.Pixels(), 0xEE, dest.PixelBytes());
        bias.SetOpacity(c.opacity);
        BlitWhole(bias, *source, dest);
        for (unsigned int x = 0; x < 5; ++x)
            EXPECT_EQ(int(dest.PixelAt(x, 0)[0]), c.expected[x] < 0 ? 0xEE : c.expected[x])
                << "opacity " << c.opacity << " band " << x;
    }
}
