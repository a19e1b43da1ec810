// Pairs of formats the light, shadow, gamma, 555 and tiling modes do not draw: a frame blit
// with any of them leaves the destination exactly as it was.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

#include "blit/BlitAmplifyLight.h"
#include "blit/BlitAsShadow.h"
#include "blit/BlitBlackBias.h"
#include "BlitModeCheck.h"
#include "blit/BlitNormalTo555.h"
#include "blit/BlitNormalWithGammaCorrection.h"
#include "blit/BlitNormalWrapAny.h"
#include "blit/BlitNormalWrapPow2.h"
#include "BlitTablesScope.h"
#include "image/Frame.h"

using namespace BlitCheck;

namespace {
// Installed as the error message hook while the blits run; it drops whatever text it is handed.
void IgnoreMessage(const char*) {}
}  // namespace

// Tries each mode with each source kind and destination depth, passes over the pairs the mode has
// a function for, and checks that the rest change no destination byte.
TEST(BlitModePairs, UnregisteredPairsDrawNothing)
{
    CBlitTablesScope tables(CBlitTablesScope::kFill8BitTables);
    CBlitType* modes[] = {&BlendAmplifyLightBlit,
                          &BlitAsShadowBlit,
                          &BlackBiasBlit,
                          &BlendTestLightBlit,
                          &BlitNormalWithIncreasedGammaCorrection,
                          &BlitNormalWithDecreasedGammaCorrection,
                          &BlitNormalTo555,
                          &BlitNormalWithIncreasedGammaCorrectionTo555,
                          &BlitNormalWithDecreasedGammaCorrectionTo555,
                          &BlitNormalWrap,
                          &BlitNormalWrapX,
                          &BlitNormalWrapY,
                          &BlitNormalWrapSlow};
    // The order matters: sources is filled in this order, so one index names both a frame and its
    // depth and compression.
    struct Kind {
        unsigned int depth, compression;
    } kinds[] = {{8, 0}, {16, 0}, {24, 0}, {32, 0}, {8, 2}, {16, 4}, {24, 4}, {8, 4}};
    // The fixed seed gives the same source pixels on every run, so a failure can be repeated.
    std::mt19937 rng(3);
    std::vector<CSource> sources;
    for (const Kind& k : kinds) {
        if (k.depth == 8 && k.compression == 4) {
            CSource s;
            s.m_Logical = MakeLogicalImage(9, 4, 0xFF, false, rng);
            s.m_Frame.reset(CBlitTestFrame::MakeRLEAlpha(8, 9, 4, s.m_Logical));
            sources.push_back(std::move(s));
        } else {
            sources.push_back(MakeSource(k.depth, k.compression, 9, 4, 3, rng));
        }
    }
    // The previous hook is kept so that it can be put back after the loops.
    CFrame::CErrorMessageHook old = CFrame::SetErrorMessageHook(&IgnoreMessage);
    int skipped = 0;
    for (CBlitType* mode : modes) {
        for (size_t s = 0; s < sources.size(); ++s) {
            for (unsigned int dd : {8u, 16u, 24u, 32u}) {
                // A non-null function means the pair is registered, so it is not a case for this
                // test.
                if (mode->FindBlitFunction(kinds[s].depth, kinds[s].compression, dd, 0))
                    continue;
                ++skipped;
                // A new destination for each pair, so bytes changed by one blit cannot be blamed
                // on the next.
                CFrame dest;
                dest.Initialize(12, 6, dd);
                dest.Fill8(0x5A);
                // Both rectangles are 9 by 4 and the target lies wholly inside the 12 by 6 frame,
                // so nothing is scaled or clipped away.
                CRect sr(0, 0, 9, 4), dr(2, 1, 11, 5);
                dest.BlitFast(sources[s].m_Frame.get(), &sr, &dr, mode);
                const unsigned char* p = dest.GetBuffer();
                // Covers the whole buffer, margins included: at 24 bits, 12 * 6 * 24 / 8 = 216
                // bytes.
                for (size_t i = 0; i < size_t(12) * 6 * dd / 8; ++i)
                    ASSERT_EQ(p[i], 0x5A) << kinds[s].depth << "/" << kinds[s].compression << " -> " << dd;
            }
        }
    }
    CFrame::SetErrorMessageHook(old);
    // Guards against passing without testing: 13 modes, 8 kinds and 4 depths give 416
    // combinations, and more than 200 must have reached the blit.
    EXPECT_GT(skipped, 200);
}
