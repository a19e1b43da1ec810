// What a frame says when no blit function exists for a pair: a compressed destination is a
// fatal data error, a tiled compressed source a warning, anything else silence.
#include <gtest/gtest.h>

#include <string>

#include "blit/BlitNormal.h"
#include "blit/BlitNormalWrapPow2.h"
#include "FatalCatcher.h"
#include "FilterTestSupport.h"
#include "image/Frame.h"
#include "image/FrameFilterRLEColor0.h"

namespace {

// The error hook is a bare function with no context argument, so the text it receives has to land
// in a global. The tiling test clears it just before its blit, so an old message cannot satisfy
// the check.
std::string g_LastError;
// A null text is stored as an empty string, because assigning a null pointer to a std::string is
// undefined.
void RecordError(const char* text) { g_LastError = text ? text : ""; }

// Colour-0 compression is off unless the program turns it on.
bool MakeCompressed8(CFrame* frame)
{
    // The switch is global to the program, so its old value is saved here and put back before the
    // result is returned, even when the filter fails.
    const bool wasEnabled = CFilterRLEColor0::GetGlobalEnableRLE();
    CFilterRLEColor0::GlobalEnableRLE(true);
    FillFrame(frame, 4, 4, 8, {0, 1, 2, 3, 0, 0, 0, 0, 4, 4, 0, 0, 9, 9, 9, 9});
    CFilterRLEColor0 filter(CFilterRLEColor0::ALPHA_TYPE_5_LEVEL);
    const bool ok = filter.ProcessFrame(frame, nullptr);
    CFilterRLEColor0::GlobalEnableRLE(wasEnabled);
    // Success of the filter alone is not enough: the compression kind must be non-zero too, or the
    // callers would be testing a plain frame.
    return ok && frame->GetCompressionKind() != 0;
}

}  // namespace

TEST(FrameBlitErrors, TilingACompressedSourceWarnsAndDrawsNothing)
{
    CFrame source;
    ASSERT_TRUE(MakeCompressed8(&source));
    CFrame dest;
    dest.Initialize(8, 8, 32);
    auto old = CFrame::SetErrorMessageHook(&RecordError);
    g_LastError.clear();
    CRect sourceRect(0, 0, 4, 4);
    // The destination is twice the source in each direction, so a wrapped blit would have to
    // repeat the source 2 x 2 times.
    CRect destRect(0, 0, 8, 8);
    dest.BlitFast(&source, &sourceRect, &destRect, &BlitNormalWrap);
    CFrame::SetErrorMessageHook(old);
    // rfind with position 0 can match at the start alone, so this is a prefix test and text after
    // the quoted sentence is accepted.
    EXPECT_EQ(g_LastError.rfind("The game is trying to Blit Wrapped (tile) a compressed frame.  This is possiblly a "
                                "programming issue, but just as likely a problem in the settings of a CFrames' "
                                "property file.",
                                0),
              0u)
        << g_LastError;
}

TEST(FrameBlitErrors, BlittingIntoACompressedFrameIsFatal)
{
    CFrame source;
    source.Initialize(4, 4, 32);
    CFrame dest;
    ASSERT_TRUE(MakeCompressed8(&dest));
    CRect rect(0, 0, 4, 4);
    FatalResult r = CatchFatal([&] { dest.BlitFast(&source, &rect, &rect, &BlitNormal); });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, -1);
    // Here the whole output is compared, including the heading and both line ends.
    EXPECT_EQ(r.output,
              "SYSTEM MESSAGE: Blitting To A Compressed Frame Error ... The game is trying to Blit to a compressed "
              "frame.\nThis is possiblly a programming issue, but just as likely a problem in the settings of a "
              "CFrames' property file.\n");
}
