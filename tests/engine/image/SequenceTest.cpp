// The animation sequence: frame choice by position, index and ambient time, drawing, hot spot and
// bounds, the load chain from the flags, the editor setters, the text and binary forms, copies.
#include <gtest/gtest.h>

#include <cstring>

#include <memory>

#include "FatalCatcher.h"
#include "blit/BlitTypeList.h"
#include "image/FrameFilterChangeDepth.h"
#include "image/FrameFilters.h"
#include "runtime/MemFile.h"
#include "object/ObjectStream.h"
#include "image/Sequence.h"
#include "SequenceTestSupport.h"

namespace {

// A sequence of count frames; frame i is (i + 1) pixels wide and 2 high, coloured 0xFF0000xx
// with xx = i + 1, its hot spot at its top left.
std::unique_ptr<CSequence> MakeSequence(unsigned int count)
{
    auto sequence = std::make_unique<CSequence>();
    // Several tests rely on these defaults without setting them, among them 15 frames a second and
    // the blit type "Transparent Mask".
    sequence->ResetToDefault();
    // Frames go in with both options off, so AddFrame neither centres nor crops them. Width and
    // colour then each identify the frame: frame 7 is 8 pixels wide and coloured 0xFF000008.
    for (unsigned int i = 0; i < count; ++i)
        sequence->AddFrame(MakeSolidFrame(i + 1, 2, 0xFF000000u | (i + 1)), false, false);
    return sequence;
}

// The index of a frame of MakeSequence, by its width; -1 for none.
int FrameNumber(const CFrame* frame) { return frame ? int(frame->GetWidth()) - 1 : -1; }

// Counts the rebuilds the editor setters ask for instead of rebuilding.
class CCountingSequence : public CSequence {
public:
    // The setters fetch their callback through this method, so overriding it replaces a real
    // rebuild with a count. The lambda captures nothing and cannot reach the object, so the
    // counter has to be static.
    CDeleteAndRebuildCallBack GetDeleteAndRebuildCallBack() override
    {
        return [](CSequence*) { ++s_Rebuilds; };
    }
    // Shared by all objects of the class and never reset by itself: a test sets it to 0 before it
    // starts counting.
    static inline int s_Rebuilds = 0;
};

// Looking the mode up by name keeps the tests independent of its place in the list. An unknown
// name does not stop the test here, so a caller that must be sure checks the index.
unsigned int BlitIndex(const char* name) { return CBlitTypeList::Instance()->Find(name); }

// Returns the whole content wherever the position was, and moves the position while doing so. It
// is therefore called once writing is finished.
std::string ReadBytes(CFile& file)
{
    std::string bytes(size_t(file.GetLength()), '\0');
    file.SeekAbsolute(0);
    file.Read(bytes.data(), bytes.size());
    return bytes;
}

}  // namespace

TEST(SequenceTest, FrameAtAPositionTruncatesAndTakesTheLastFrameOutsideTheAnimation)
{
    const auto ten = MakeSequence(10);
    // The index is position times count, cut toward zero. 0.55 of 10 gives 5, and -0.05 gives
    // -0.5, which becomes 0. -0.1 gives -1 and 1.0 gives 10; both lie outside, and the last frame
    // is used.
    const struct {
        float position;
        int frame;
    } cases[] = {{0.0f, 0}, {0.05f, 0}, {0.1f, 1}, {0.55f, 5}, {0.999f, 9}, {1.0f, 9},
                 {7.0f, 9}, {-0.05f, 0}, {-0.1f, 9}, {-3.0f, 9}};
    for (const auto& c : cases)
        EXPECT_EQ(FrameNumber(ten->GetpFrameFloat(c.position)), c.frame) << "position " << c.position;

    const auto none = MakeSequence(0);
    EXPECT_EQ(none->GetpFrameFloat(0.5f), nullptr);
    EXPECT_EQ(none->GetpFrame(0), nullptr);
    // Choosing by index is stricter than by position: one past the end gives null, not the last
    // frame.
    EXPECT_EQ(ten->GetpFrame(10), nullptr);
}

TEST(SequenceTest, FramesCarryTheMipMapChoiceAndAnEmptySlotCounts)
{
    auto sequence = MakeSequence(2);
    // A null frame takes up a slot. It counts in the total, and reading it gives null, just as an
    // index out of range does, so null alone does not tell the two apart.
    sequence->AddFrame(nullptr, false, false);
    EXPECT_EQ(sequence->GetTotalFrames(), 3u);
    EXPECT_EQ(sequence->GetpFrame(2), nullptr);

    // The choice is changed after the frames were added, and each check fetches the frame again.
    // It is thus a setting of the sequence that its frames follow, not one fixed when they are
    // added.
    sequence->m_MipMapForNativeVersion = false;
    EXPECT_FALSE(sequence->GetpFrame(1)->ShouldCreateMipmapWhenGeneratingNativeVersion());
    sequence->m_MipMapForNativeVersion = true;
    EXPECT_TRUE(sequence->GetpFrame(1)->ShouldCreateMipmapWhenGeneratingNativeVersion());
    EXPECT_EQ(sequence->GetFrameIndex(sequence->GetpFrame(1)), 1u);
}

TEST(SequenceTest, RateIsTheImageRateOverUseEvery)
{
    CSequence sequence;
    sequence.ResetToDefault();
    sequence.m_FramesPerSecond = 15.0f;
    sequence.m_UseEvery = 2;
    // 15 / 2 = 7.5. With every second image left out, the lower rate keeps the animation as long
    // as the full set of images would be.
    EXPECT_FLOAT_EQ(sequence.GetFPS(), 7.5f);

    // The copy was given no values of its own, so the 7.5 can only come from the copied rate
    // information.
    CSequence copy;
    copy.CopyFrameRateInfo(&sequence);
    EXPECT_FLOAT_EQ(copy.GetFPS(), 7.5f);
}

TEST(SequenceTest, AmbientAnimationFollowsTheTickClock)
{
    const auto ten = MakeSequence(10);
    ten->m_FramesPerSecond = 15.0f;
    // The clock counts milliseconds: the frame is ticks x rate / 1000, rounded, then taken modulo
    // the number of frames. 1034 ticks give 15.51, so 16, and 16 modulo 10 is 6.
    const struct {
        uint32_t ticks;
        unsigned long seed;
        unsigned int index;
    } cases[] = {
        {1000, 0, 5},               // 15 frames a second: frame 15 of a 10-frame loop
        {1033, 0, 5},               // 15.495 rounds down
        {1034, 0, 6},               // 15.51 rounds up
        {1100, 0, 6},               // 16.5: halves go to even
        {1166, 0, 7},               // 17.49
        {1000, 0x8000 + 100, 6},    // the seed's low 15 bits join the clock: 16.5
        {0x1000000 + 1000, 0, 5},   // the clock wraps at 24 bits
    };
    for (const auto& c : cases) {
        // The fake clock is local to the loop body, so each case runs with its own tick value.
        CFakeTicks ticks(c.ticks);
        EXPECT_EQ(CSequence::GetAmbientAnimationFrameIndexX(ten->GetFPS(), 10, c.seed), c.index)
            << "ticks " << c.ticks << " seed " << c.seed;
    }
    CFakeTicks ticks(1000);
    EXPECT_EQ(FrameNumber(ten->GetpFrameAmbientAnimation(1.0f)), 5);
    // The argument multiplies the rate, so one second at double speed is frame 30, which wraps to
    // 0.
    EXPECT_EQ(FrameNumber(ten->GetpFrameAmbientAnimation(2.0f)), 0);  // 30 frames
    // With no frames there is nothing to take the remainder by; the result is 0 instead of a
    // division by zero.
    EXPECT_EQ(CSequence::GetAmbientAnimationFrameIndexX(15.0f, 0, 0), 0u);
    EXPECT_EQ(MakeSequence(0)->GetpFrameAmbientAnimation(1.0f), nullptr);
}

TEST(SequenceTest, DrawingPlacesTheChosenFrameAtItsHotSpot)
{
    auto ten = MakeSequence(10);
    ten->m_BlitType = BlitIndex("Normal");
    ASSERT_NE(ten->GetBlitType(), nullptr);
    // A frame choice by time: at 15 frames a second, 0.5 s into a 10-frame animation is frame 7.
    const float seconds = 0.5f;
    // 0.5 x 15 / 10 = 0.75, and 0.75 of 10 frames is 7.5, cut to 7. Frame 7 is 8 pixels wide and
    // has 8 in its blue byte.
    const float position = seconds * ten->GetFPS() / float(ten->GetTotalFrames());

    CFrame target;
    target.Initialize(20, 4, 32);
    ten->Draw(&target, position, 3, 1);
    // Drawn at (3, 1), the 8 x 2 frame covers x 3 to 10 and y 1 to 2. The checks take its first
    // pixel, its last one, and the neighbours just outside on either side.
    EXPECT_EQ(ColorAt(target, 3, 1), 0xFF000008u);
    EXPECT_EQ(ColorAt(target, 10, 2), 0xFF000008u);  // 8 pixels wide
    EXPECT_EQ(ColorAt(target, 11, 1), 0u);
    EXPECT_EQ(ColorAt(target, 2, 1), 0u);

    // The target is cleared between draws; otherwise pixels from an earlier frame could satisfy a
    // later check.
    target.Erase();
    ten->DrawByFrameIndex(&target, 2, 0, 0);
    EXPECT_EQ(ColorAt(target, 0, 0), 0xFF000003u);
    target.Erase();
    // These are the nearest values outside the range 0 to 9. Drawing by index ignores them, while
    // drawing by position would fall back on the last frame.
    for (int outside : {-1, 10})
        ten->DrawByFrameIndex(&target, outside, 0, 0);
    EXPECT_FALSE(target.HasBitsSet());

    CFakeTicks ticks(200);  // 3 frames at 15 a second
    ten->DrawAmbientAnimation(&target, 0, 0, 1.0f);
    // Frame 3 is 4 pixels wide and 2 high, so (3, 1) is its last pixel. A narrower frame would
    // leave it empty.
    EXPECT_EQ(ColorAt(target, 3, 1), 0xFF000004u);

    // No blit mode chosen: nothing is drawn.
    target.Erase();
    ten->m_BlitType = 0xFFFFFFFFu;
    ten->Draw(&target, 0.0f, 0, 0);
    EXPECT_FALSE(target.HasBitsSet());
}

TEST(SequenceTest, OffsetMovesEveryFrameAndUndoingItRestoresThemAndTheBounds)
{
    auto sequence = std::make_unique<CSequence>();
    sequence->ResetToDefault();
    sequence->AddFrame(MakeSolidFrame(4, 6, 0xFFFFFFFFu, -2, -3), false, false);
    sequence->AddFrame(MakeSolidFrame(10, 2, 0xFFFFFFFFu, 1, 0), false, false);
    sequence->AddFrame(nullptr, false, false);
    CRect bounds;
    sequence->GetBoundingRect(&bounds);
    // The first frame spans -2 to 2 and -3 to 3, the second 1 to 11 and 0 to 2. Their union is
    // (-2, -3, 11, 3); the empty slot adds nothing.
    EXPECT_EQ(bounds, CRect(-2, -3, 11, 3));

    // The offset is subtracted from each frame's corner, so a positive one moves the frames left:
    // -2 becomes -7 and 1 becomes -4. The bounds follow without a separate call.
    sequence->SetXOffset(5);
    EXPECT_EQ(sequence->GetpFrame(0)->GetUpperLeftOffsetX(), -7);
    EXPECT_EQ(sequence->GetpFrame(1)->GetUpperLeftOffsetX(), -4);
    sequence->GetBoundingRect(&bounds);
    EXPECT_EQ(bounds, CRect(-7, -3, 6, 3));
    sequence->SetYOffset(-1);
    // Subtracting -1 moves the frame down by one, from -3 to -2.
    EXPECT_EQ(sequence->GetpFrame(0)->GetUpperLeftOffsetY(), -2);

    // Offsets are absolute, not steps added to the last one. Setting 0 therefore undoes the
    // earlier 5 and -1 exactly.
    sequence->SetXOffset(0);
    sequence->SetYOffset(0);
    EXPECT_EQ(sequence->GetpFrame(0)->GetUpperLeftOffsetX(), -2);
    EXPECT_EQ(sequence->GetpFrame(0)->GetUpperLeftOffsetY(), -3);
    EXPECT_EQ(sequence->GetpFrame(1)->GetUpperLeftOffsetX(), 1);
    sequence->GetBoundingRect(&bounds);
    EXPECT_EQ(bounds, CRect(-2, -3, 11, 3));

    // With no frames the bounds keep their starting values.
    CSequence empty;
    empty.RecalculateBounds();
    empty.GetBoundingRect(&bounds);
    // The starting values are inverted, left far greater than right, so that the first real frame
    // replaces them all. A caller has to expect such a rectangle from a sequence without frames.
    EXPECT_EQ(bounds, CRect(99999, 999999, -999999, -999999));
}

TEST(SequenceTest, AddFrameCentresTheHotSpotThenCropsColour0)
{
    CFrame* frame = MakeSolidFrame(6, 4, 0u);
    // One opaque pixel at (4, 1).
    unsigned char* p = frame->GetBuffer() + (size_t(frame->GetYTable()[1]) + 4) * 4;
    // The row table counts in pixels, so row start and column are added first and then multiplied
    // by the 4 bytes of a pixel. Setting all four bytes gives opaque white.
    p[0] = p[1] = p[2] = p[3] = 0xFF;
    CSequence sequence;
    // The two options act in a fixed order: centring uses the full 6 x 4 size, and cropping then
    // moves the corner along with the pixel. Cropping first would centre a 1 x 1 frame and give
    // (0, 0).
    sequence.AddFrame(frame, true, true);
    const CFrame* added = sequence.GetpFrame(0);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetWidth(), 1u);
    EXPECT_EQ(added->GetHeight(), 1u);
    // Centred at (3, 2): the pixel lies at (1, -1) from the hot spot.
    EXPECT_EQ(added->GetUpperLeftOffsetX(), 1);
    EXPECT_EQ(added->GetUpperLeftOffsetY(), -1);
}

TEST(SequenceTest, LoadChainFollowsTheFlagsAndTheBlitType)
{
    using F = CFrameFilter;
    // The lists name only the filters a case is about; a filter in neither list is not checked.
    // Dithering and the dead-alpha level are compared for each case.
    struct CCase {
        unsigned int flags;
        const char* blitType;
        std::vector<F::FilterType> present;
        std::vector<F::FilterType> absent;
        bool dither;
        unsigned int deadAlpha;
    };
    // Bit 0x02 normally removes black blending. With the two blend modes at the end of the table
    // the blit type decides instead, and the same bit brings in the black bias or the zero-alpha
    // filter.
    const CCase cases[] = {
        // The defaults read from a file: 0x37.
        {0x37, "Transparent Mask", {F::FilterType_CenterHotSpot, F::FilterType_RemoveDeadAlpha, F::FilterType_CropColor0,
                                    F::FilterType_RemoveBlackBlending, F::FilterType_RLEColor0, F::FilterType_ChangeDepth},
         {F::FilterType_BlackBias, F::FilterType_ZeroAlphaOnBlack}, true, 5},
        {0x00, "Transparent Mask", {F::FilterType_RemoveDeadAlpha, F::FilterType_ChangeDepth},
         {F::FilterType_CenterHotSpot, F::FilterType_CropColor0, F::FilterType_RemoveBlackBlending,
          F::FilterType_RLEColor0},
         false, 5},
        // 8-bit alpha: the opacity stream and a dead-alpha level of 3.
        {0x18, "Transparent Mask", {F::FilterType_RLEColor0}, {}, false, 3},
        // 8-bit alpha without run-length encoding: neither stream.
        {0x08, "Transparent Mask", {}, {F::FilterType_RLEColor0}, false, 3},
        {0x02, "Blend Black Bias", {F::FilterType_BlackBias}, {F::FilterType_RemoveBlackBlending}, false, 5},
        {0x02, "Blend Amplify Light", {F::FilterType_ZeroAlphaOnBlack}, {F::FilterType_RemoveBlackBlending}, false, 5},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << " " << c.blitType);
        CSequence sequence;
        sequence.ResetToDefault();
        sequence.m_Flags = c.flags;
        sequence.m_BlitType = BlitIndex(c.blitType);
        // An unknown name would quietly turn the case into one without a blit type, so it has to
        // stop the test here.
        ASSERT_NE(sequence.m_BlitType, CVirtualArray::NotFound);
        const F* chain = sequence.SetFilterFromFlags(nullptr);
        for (F::FilterType type : c.present)
            EXPECT_TRUE(chain->CheckForFilter(type)) << "type " << type;
        for (F::FilterType type : c.absent)
            EXPECT_FALSE(chain->CheckForFilter(type)) << "type " << type;
        // The cast relies on the lookup by type returning a filter of the matching class. Both
        // filters fetched here belong to the chain whatever the flags are, so a null stops the
        // test.
        const auto* depth = static_cast<const CFilterChangeBitDepth*>(chain->GetpFilter(F::FilterType_ChangeDepth));
        ASSERT_NE(depth, nullptr);
        // Dithering follows bit 0x20, which among these cases only 0x37 contains.
        EXPECT_EQ(depth->GetDither(), c.dither);
        const auto* dead = static_cast<const CFilterRemoveDeadAlpha*>(chain->GetpFilter(F::FilterType_RemoveDeadAlpha));
        ASSERT_NE(dead, nullptr);
        // The level is 3 where bit 0x08 is set and 5 elsewhere: 0x18 and 0x08 give 3, while 0x37
        // and 0x02 give 5.
        EXPECT_EQ(dead->GetLevel(), c.deadAlpha);
    }
}

TEST(SequenceTest, EditorSettersRebuildOnlyForARealChangeOutsideLoading)
{
    // Each row pairs a setter with the field it writes, so one loop covers all three. The last
    // value has to differ from the field's default, or the setter would rightly not ask for a
    // rebuild.
    const struct {
        const char* name;
        unsigned int (CSequence::*setter)(unsigned int);
        unsigned int CSequence::*field;
        unsigned int changed;
    } setters[] = {
        {"Blit Type", &CSequence::EditorSetBlitType, &CSequence::m_BlitType, 1},
        {"Use Every", &CSequence::EditorSetUseEveryXFrames, &CSequence::m_UseEvery, 3},
        {"JPEG Quality", &CSequence::EditorSetQuality, &CSequence::m_JPEGQuality, 50},
    };
    for (const auto& s : setters) {
        SCOPED_TRACE(s.name);
        CCountingSequence sequence;
        sequence.ResetToDefault();
        CCountingSequence::s_Rebuilds = 0;
        (sequence.*s.setter)(sequence.*s.field);
        // The field's own value was just written back, which is no change and so must not cost a
        // rebuild.
        EXPECT_EQ(CCountingSequence::s_Rebuilds, 0);
        EXPECT_EQ((sequence.*s.setter)(s.changed), s.changed);
        EXPECT_EQ(sequence.*s.field, s.changed);
        EXPECT_EQ(CCountingSequence::s_Rebuilds, 1);
    }

    // The flag bits: "Do Dither" stands for all of them.
    CCountingSequence sequence;
    sequence.ResetToDefault();
    // The counter is static and still holds the 1 from the loop above.
    CCountingSequence::s_Rebuilds = 0;
    sequence.EditorSetDoDither(1);
    EXPECT_EQ(CCountingSequence::s_Rebuilds, 0);
    sequence.EditorSetDoDither(0);
    EXPECT_EQ(sequence.m_Flags & CSequence::kDoDither, 0u);
    sequence.EditorSetLossLess(1);
    EXPECT_NE(sequence.m_Flags & CSequence::kLossLess, 0u);
    EXPECT_EQ(CCountingSequence::s_Rebuilds, 2);
    // From 0x37, clearing the dither bit 0x20 leaves 0x17, and setting the lossless bit 0x40 gives
    // 0x57. The other bits must come through untouched.
    EXPECT_EQ(sequence.m_Flags, 0x57u);

    // The real callback does nothing while loading, or for a sequence that has no file.
    CSequence plain;
    plain.ResetToDefault();
    plain.AddFrame(MakeSolidFrame(2, 2, 0xFFFFFFFFu), false, false);
    // This is a real change, so the callback is asked for. A rebuild would drop the frame added by
    // hand, since there is no file to load it from again.
    plain.EditorSetDoDither(0);
    EXPECT_EQ(plain.GetTotalFrames(), 1u);
}

TEST(SequenceTest, LoadBlackBiasKeyChoosesTheBlackBiasModeOnlyWhenSet)
{
    for (const char* value : {"1", "0"}) {
        CSequence sequence;
        CObjectStream stream;
        const std::string text =
            std::string("CSequence\r\n{\r\n\tBlit Type=Normal\r\n\tLoad Black Bias=") + value + "\r\n}\r\n";
        auto* buffer = new CMemFileBuf();
        buffer->Write(text.data(), text.size());
        buffer->SeekAbsolute(0);
        stream.Open(buffer, FILE_READ, CObjectStream::eReferencesOff);
        CSequenceLoadingScope loading;
        ASSERT_TRUE(sequence.ReadAscii(&stream));
        // The text names "Normal" first and the black bias key second. The value 1 overrides the
        // mode already read, while 0 leaves it alone rather than choosing some default.
        EXPECT_EQ(sequence.m_BlitType, BlitIndex(value[0] == '1' ? "Blend Black Bias" : "Normal")) << value;
    }
}

TEST(SequenceTest, TextFormKeepsTheCountOutAndReadsTheLegacyKey)
{
    auto sequence = MakeSequence(3);
    CObjectStream out;
    out.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE | FILE_READ, CObjectStream::eReferencesOff);
    sequence->WriteAscii(&out, true);
    const std::string text = ReadBytes(out);
    EXPECT_NE(text.find("Frames Per Second=15"), std::string::npos);
    EXPECT_NE(text.find("Blit Type=Transparent Mask"), std::string::npos);
    // The count belongs to a key without a name, so a written count would show up as a line with
    // just the equals sign and the 3 of these three frames.
    EXPECT_EQ(text.find("\t=3"), std::string::npos);

    // An old key, and a stray count line that must not change the frames.
    const std::string old = "CSequence\r\n{\r\n\tCrop Clor 0=0\r\n\t=7\r\n\tJPEG Quality=3\r\n}\r\n";
    CObjectStream in;
    auto* buffer = new CMemFileBuf();
    buffer->Write(old.data(), old.size());
    buffer->SeekAbsolute(0);
    in.Open(buffer, FILE_READ, CObjectStream::eReferencesOff);
    CSequenceLoadingScope loading;
    ASSERT_TRUE(sequence->ReadAscii(&in));
    // The old spelling still reaches the crop bit: 0x37 without 0x04 is 0x33.
    EXPECT_EQ(sequence->m_Flags, 0x33u);
    // The 3 in the text is not kept as it stands; reading turns it into 80.
    EXPECT_EQ(sequence->m_JPEGQuality, 80u);
    // Reading text into a sequence that has frames changes its options only. Neither the frames
    // nor the stored count follow the stray 7.
    EXPECT_EQ(sequence->GetTotalFrames(), 3u);
    EXPECT_EQ(sequence->m_FrameCount, 3u);
}

TEST(SequenceTest, BinaryFormWritesAZeroByteForAnEmptySlotAndReadsItBack)
{
    // The empty slot lies between two real frames, so a reader that lost its place after the zero
    // byte would fail on the third slot.
    auto sequence = MakeSequence(1);
    sequence->AddFrame(nullptr, false, false);
    sequence->AddFrame(MakeSolidFrame(3, 2, 0xFF123456u, -1, -1), false, false);
    sequence->m_BlitType = BlitIndex("Normal");

    CObjectStream out;
    out.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE | FILE_READ, CObjectStream::eReferencesOff);
    sequence->WriteBin(&out);
    const std::string bytes = ReadBytes(out);

    CObjectStream in;
    auto* buffer = new CMemFileBuf();
    buffer->Write(bytes.data(), bytes.size());
    buffer->SeekAbsolute(0);
    in.Open(buffer, FILE_READ, CObjectStream::eReferencesOff);
    CSequence read;
    ASSERT_TRUE(read.ReadBin(&in));
    ASSERT_EQ(read.GetTotalFrames(), 3u);
    EXPECT_EQ(read.GetpFrame(1), nullptr);
    ASSERT_NE(read.GetpFrame(2), nullptr);
    // The 3 x 2 frame starts at (-1, -1), so it spans x -1 to 1 and y -1 to 0, and (1, 0) is its
    // last pixel. That shows the pixels and the offset came back together.
    EXPECT_EQ(ColorAt(*read.GetpFrame(2), 1, 0), 0xFF123456u);
    EXPECT_EQ(read.GetpFrame(2)->GetUpperLeftOffsetX(), -1);
    EXPECT_EQ(read.m_BlitType, sequence->m_BlitType);
    CRect a, b;
    sequence->GetBoundingRect(&a);
    read.GetBoundingRect(&b);
    EXPECT_EQ(a, b);

    // Slot bytes 1, 0, 1: the empty slot's byte directly follows the first frame's record.
    const std::string emptyOnly = [&] {
        CSequence one;
        one.AddFrame(nullptr, false, false);
        CObjectStream s;
        s.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE | FILE_READ, CObjectStream::eReferencesOff);
        one.WriteBin(&s);
        return ReadBytes(s);
    }();
    // With one empty slot nothing follows its byte, so the zero has to be the last byte of the
    // record.
    EXPECT_EQ(emptyOnly.back(), '\0');

    // A count that the rest of the record cannot hold fails before anything is allocated.
    std::string truncated = bytes.substr(0, bytes.size() / 2);
    CObjectStream shortIn;
    auto* shortBuffer = new CMemFileBuf();
    shortBuffer->Write(truncated.data(), truncated.size());
    shortBuffer->SeekAbsolute(0);
    shortIn.Open(shortBuffer, FILE_READ, CObjectStream::eReferencesOff);
    CSequence broken;
    EXPECT_FALSE(broken.ReadBin(&shortIn));
    // A failed read leaves no partial result: the sequence has no frames, not just those that
    // fitted.
    EXPECT_EQ(broken.GetTotalFrames(), 0u);
}

TEST(SequenceTest, AnOversizedFrameInARecordFromOutsideFailsTheReadWithoutEndingTheProgram)
{
    auto sequence = MakeSequence(0);
    sequence->AddFrame(MakeSolidFrame(3, 2, 0xFF123456u, 0, 0), false, false);
    CObjectStream out;
    out.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE | FILE_READ, CObjectStream::eReferencesOff);
    sequence->WriteBin(&out);
    std::string bytes = ReadBytes(out);
    // The frame's record closes the sequence's: 36 header bytes, 3 x 2 pixels, two row entries.
    const size_t record = bytes.size() - (36 + 3 * 2 * 4 + 2 * 4);
    // Confirms that the sum above lands on the start of the frame's record. If the layout changed,
    // the patch below would otherwise hit some other byte and the test would prove nothing.
    ASSERT_EQ(uint8_t(bytes[record]), 0x35);
    const uint32_t oversized = 16000001;
    // Copied byte by byte because the offset in the string need not be aligned for a 32-bit value.
    std::memcpy(&bytes[record + 16], &oversized, 4);

    // The same bytes are read twice, so the difference in outcome can come only from the mark on
    // the stream.
    for (const bool outside : {true, false}) {
        CObjectStream in;
        auto* buffer = new CMemFileBuf();
        buffer->Write(bytes.data(), bytes.size());
        buffer->SeekAbsolute(0);
        in.Open(buffer, FILE_READ, CObjectStream::eReferencesOff);
        // The mark is set on the stream before reading, since it decides what the read does when
        // it meets the bad size.
        in.SetDataIsFromOutside(outside);
        CSequence read;
        // When the read ends in a fatal exit, nothing is assigned and ok keeps this value. It is
        // therefore checked only for outside data.
        bool ok = true;
        const FatalResult result = CatchFatal([&] { ok = read.ReadBin(&in); });
        // Shipped data keeps its fatal exit; outside data only fails.
        EXPECT_EQ(result.exited, !outside);
        // Position 0 means the output begins with the message. For outside data it must not appear
        // at all.
        EXPECT_EQ(result.output.find("SYSTEM MESSAGE: Fatal Error loading a frame ... The *.frm file is corrupt"),
                  outside ? std::string::npos : 0u)
            << result.output;
        if (outside) {
            EXPECT_FALSE(ok);
            EXPECT_EQ(read.GetTotalFrames(), 0u);
        }
    }
}

TEST(SequenceTest, CopyHasItsOwnFramesAndResetKeepsThem)
{
    auto original = MakeSequence(4);
    original->m_FramesPerSecond = 30.0f;
    CSequence copy;
    // The target gets a frame of its own first, to show that copying replaces what is there: the
    // total below is 4, not 5.
    copy.AddFrame(MakeSolidFrame(9, 9, 0xFFFFFFFFu), false, false);
    copy.Copy(original.get());
    // The source is destroyed before the checks. If the copy merely shared its frames, the pixel
    // read below would touch freed memory.
    original.reset();
    ASSERT_EQ(copy.GetTotalFrames(), 4u);
    EXPECT_EQ(copy.m_FrameCount, 4u);
    EXPECT_FLOAT_EQ(copy.m_FramesPerSecond, 30.0f);
    EXPECT_EQ(ColorAt(*copy.GetpFrame(3), 3, 1), 0xFF000004u);

    // Resetting puts the options back, here the rate from 30 to 15, but leaves the frames in
    // place. The stored count has to stay in step with them.
    copy.ResetToDefault();
    EXPECT_FLOAT_EQ(copy.m_FramesPerSecond, 15.0f);
    EXPECT_EQ(copy.GetTotalFrames(), 4u);
    EXPECT_EQ(copy.m_FrameCount, 4u);
}
