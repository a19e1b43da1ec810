// The demo draw stream: the value encodings its blocks use, a recorded frame played back to the
// same pixels (sprites that stay out of the stream absent), effect spawns and spark bursts that
// animate again in playback, and a stream read as outside data (cut short, unknown items, a
// frame the sequence lacks) that stops once and draws nothing it cannot name. Its bricks are made
// from a style sheet of a real kind, so it runs with the kinds.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CountingCommand.h"
#include "FrameTestSupport.h"
#include "FrontEndRecords.h"
#include "TempDataFolder.h"
#include "game/bricks/BrickKinds.h"
#include "game/core/BrickStyleSheet.h"
#include "game/core/DemoRecorder.h"
#include "game/core/LayeredSprite.h"
#include "game/core/ParticleGenerators.h"
#include "game/core/Playfield.h"
#include "image/Frame.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "object/NetworkMessageStream.h"
#include "object/ObjectArrayProperty.h"
#include "runtime/Rand.h"

namespace {

// The float nearest to two pi. It bounds the byte-coded directions below, and as a cone angle it
// opens a spark burst to the full circle.
constexpr float kTwoPi = 6.2831855f;

TEST(DemoStreamEncoding, SpriteCoordinatesTakeNineOrTenBitsAndEveryOneReadsBack)
{
    // The range holds 1021 values, so offsets run from 0 to 1020 and ten bits have three codes to
    // spare. Offsets 509, 510 and 511 get by with nine bits: a set tenth bit would make them 1021,
    // 1022 and 1023, which lie outside the range, so that bit carries no information. In values
    // these are 319, 320 and 321.
    for (int32_t value = -190; value <= 830; ++value) {
        // Eight copies take exactly as many bytes as one copy takes bits.
        CNetworkMessageStream s;
        for (int i = 0; i < 8; ++i)
            s.WriteIntAsBits(value, -190, 830);
        const int32_t d = value + 190;
        ASSERT_EQ(s.GetLength(), d >= 509 && d <= 511 ? 9u : 10u) << value;
        // The reader gets the same bounds as the writer, because the bounds alone decide how many
        // bits belong to a value; nothing in the stream says so.
        for (int i = 0; i < 8; ++i)
            ASSERT_EQ(s.ReadIntAsBits(-190, 830), value);
        ASSERT_FALSE(s.GetFailed());
    }
}

TEST(DemoStreamEncoding, FixedRangesTakeNoBitsValuesOutsideClampAndTheDirectionEndsAreExact)
{
    // bytesForEight is also the number of bits one value takes, since eight copies are written;
    // read is the value expected back after clamping.
    struct Case {
        int32_t value, min, max;
        uint32_t bytesForEight;
        int32_t read;
    };
    // A range of one value needs no bits, as the reader already knows the answer. 900 is clamped
    // to 830 and -500 to -190, offsets 1020 and 0, both ten bits. 31 is clamped to 30, and the 31
    // values of 0 to 30 take five bits there.
    const Case cases[] = {
        {5, 5, 5, 0, 5}, {0, 0, 0, 0, 0}, {900, -190, 830, 10, 830}, {-500, -190, 830, 10, -190}, {31, 0, 30, 5, 30},
    };
    for (const Case& c : cases) {
        CNetworkMessageStream s;
        for (int i = 0; i < 8; ++i)
            s.WriteIntAsBits(c.value, c.min, c.max);
        EXPECT_EQ(s.GetLength(), c.bytesForEight) << c.value;
        EXPECT_EQ(s.ReadIntAsBits(c.min, c.max), c.read) << c.value;
    }
    CNetworkMessageStream s;
    // The two ends are compared for equality, not nearness: a full turn either way has to survive
    // the single byte without a rounding error.
    s.WriteFloatAsByte(-kTwoPi, -kTwoPi, kTwoPi);
    s.WriteFloatAsByte(kTwoPi, -kTwoPi, kTwoPi);
    EXPECT_EQ(s.GetLength(), 2u);
    EXPECT_EQ(s.ReadFloatAsByte(-kTwoPi, kTwoPi), -kTwoPi);
    EXPECT_EQ(s.ReadFloatAsByte(-kTwoPi, kTwoPi), kTwoPi);
}

// Draws into one frame while recording and into a second one during playback, so a test can
// compare them pixel by pixel. The recorder and the lists of sequences, generators and style
// sheets are shared by the whole program, which is why both SetUp and TearDown empty the lists.
class DemoStream : public CTempDataFolderTest {
protected:
    void SetUp() override
    {
        CTempDataFolderTest::SetUp();
        AddDefaultFrontEndRecords();
        DefaultSequenceList.RemoveAll();
        ParticleGeneratorInfoList.RemoveAll();
        CBrickStyleSheetArray::Instance()->RemoveAll();
        // An entry without frames goes in ahead of the others, so neither Red nor Steps is the
        // first sequence added.
        AddSequence("!None", {});
        m_Red = AddSequence("Red", {CColor(255, 0, 0, 255)});
        m_Steps = AddSequence("Steps", {CColor(0, 0, 255, 255), CColor(0, 255, 0, 255), CColor(255, 255, 0, 255)});
        CBrickStyleSheetArray::Instance()->AddObjectToList(new CBrickStyleSheetNormal, CJString("Plain"));
        m_Playfield = std::make_unique<CPlayfield>();
        // Playback is handed a target frame but no playfield, so blocks that spawn effects have to
        // reach this one through the instance.
        ASSERT_EQ(CPlayfield::Instance(), m_Playfield.get());
        // DifferingPixels walks exactly 160 by 120 pixels; a change of size here has to be made
        // there too.
        m_Recorded.Initialize(160, 120, 32);
        m_Played.Initialize(160, 120, 32);
        Clear();
    }
    void TearDown() override
    {
        CDemoRecorder& recorder = CDemoRecorder::Instance();
        // The command goes first: it counts into a local variable of the test body, which no
        // longer exists here, and StopPlayback below could still report to it.
        recorder.SetPlaybackStoppedNotificaltionCommand(nullptr);
        recorder.StopRecording();
        if (recorder.IsPlayingBack())
            recorder.StopPlayback();
        // The playfield goes before the sequences, because the layers of its sprites were made
        // from sequences in that list.
        m_Playfield.reset();
        DefaultSequenceList.RemoveAll();
        ParticleGeneratorInfoList.RemoveAll();
        CBrickStyleSheetArray::Instance()->RemoveAll();
        CTempDataFolderTest::TearDown();
    }

    // A sequence of 6 x 4 frames, one of each colour, hot spots at their upper left corners, at
    // its default blit mode (effect sprites draw with it).
    static unsigned int AddSequence(const char* name, const std::vector<CColor>& colours)
    {
        auto* sequence = new CSequence;
        sequence->ResetToDefault();
        for (const CColor& colour : colours)
            sequence->AddFrame(MakeFilledFrame(6, 4, colour), false, false);
        return DefaultSequenceList.AddObjectToList(sequence, CJString(name));
    }
    // With hot spots at the upper left, the position is the first pixel covered: a sprite at (10,
    // 10) fills x 10 to 15 and y 10 to 13. The sprite list takes the new sprite over, and tests
    // clear it with DestryAllSprites.
    CLayeredSprite* AddSprite(CSpriteList& list, unsigned int sequence, unsigned int frame, float x, float y)
    {
        auto* sprite = new CLayeredSprite;
        sprite->AddLayer(DefaultSequenceList.GetObject(sequence));
        sprite->GetLayer(0)->SetCurFrameInt(frame);
        sprite->SetPosition(x, y);
        list.AddToEnd(sprite);
        return sprite;
    }
    // The fill is opaque black, so an untouched pixel reads 0x000000FF and not zero.
    void Clear()
    {
        m_Recorded.Fill(CColor(0, 0, 0, 255));
        m_Played.Fill(CColor(0, 0, 0, 255));
    }
    // Records what the calls draw into the recorded frame as one frame of the stream, and
    // answers the stream's bytes.
    template <class Draw>
    std::string RecordFrame(Draw draw, bool endOfFrame = true)
    {
        CDemoRecorder& recorder = CDemoRecorder::Instance();
        recorder.StartRecording();
        recorder.MarkBeginingOfFrame();
        draw(&m_Recorded);
        // Left out on request, to get a stream that simply ends after its draw blocks.
        if (endOfFrame)
            recorder.MarkEndOfFrame();
        recorder.StopRecording();
        const CNetworkMessageStream* stream = recorder.GetStream();
        EXPECT_FALSE(stream->GetFailed()) << stream->GetFailureText().GetCharPtr();
        // The buffer belongs to the recorder, so the bytes are copied out before the next
        // recording. The length is passed because binary data may hold zero bytes.
        return std::string(reinterpret_cast<const char*>(stream->GetBuffer()), stream->GetLength());
    }
    // Starts playing the bytes back into the played frame from a data file.
    void StartPlayback(const std::string& bytes)
    {
        Write(Data("Demo.bin"), bytes);
        CDemoRecorder::Instance().StartPlayback(&m_Played, "Demo.bin", 0);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(CDemoRecorder::Instance().IsPlayingBack());
    }
    // The name of every block reader of the bytes' blocks, in a stream of their own.
    static std::string FirstBlockName(const std::string& bytes)
    {
        CNetworkMessageStream stream;
        stream.RegisterAllBlockReaders(0);
        stream.FillBuffer(bytes.data(), uint32_t(bytes.size()));
        // One block is taken from the stream, so the answer names whatever was recorded first; it
        // is empty when no reader comes back.
        CBlockReaderObject* reader = stream.GetBlockReaderFromStream();
        return reader ? reader->GetName() : "";
    }
    unsigned int DifferingPixels()
    {
        unsigned int count = 0;
        // Alpha is compared along with the colours, and each differing pixel adds one through the
        // conversion from bool.
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x)
                count += RGBAAt(&m_Recorded, x, y) != RGBAAt(&m_Played, x, y);
        return count;
    }
    CSpriteList& Bricks() { return m_Playfield->GetSimulationData()->m_Bricks; }
    CSpriteList& Balls() { return m_Playfield->GetSimulationData()->m_BallListA; }
    // The animated effect and the sparks spawned by these tests both end up in this list.
    CSpriteList& Effects() { return m_Playfield->m_EffectSpriteLists[CPlayfield::kEffectList3]; }

    std::unique_ptr<CPlayfield> m_Playfield;
    unsigned int m_Red = 0;
    unsigned int m_Steps = 0;
    CFrame m_Recorded;
    CFrame m_Played;
};

TEST_F(DemoStream, ARecordedFramePlaysBackToTheSamePixelsWithoutTheSpritesKeptOutOfIt)
{
    AddSprite(Bricks(), m_Red, 0, 10.0f, 10.0f);
    AddSprite(Bricks(), m_Steps, 2, 40.0f, 20.0f);
    // Of the six columns starting at 157, just 157 to 159 lie inside the 160 pixel wide frame, so
    // the block has to carry a position whose sprite is partly clipped.
    AddSprite(Balls(), m_Steps, 1, 157.0f, 100.0f);  // hangs over the frame's edge
    CLayeredSprite* hidden = AddSprite(Balls(), m_Red, 0, 80.0f, 60.0f);
    // The flag keeps the sprite out of the stream but not off the screen: it still shows in the
    // recorded frame, as the pixel at (82, 62) proves.
    hidden->m_Flags |= CSprite::kNotInDemoStream;
    const std::string bytes = RecordFrame([&](CFrameInterface* target) {
        m_Playfield->DrawSpriteList(&Bricks(), target);
        m_Playfield->DrawSpriteList(&Balls(), target);
    });
    // Playback draws from the stream alone: the playfield's lists are empty by then.
    m_Playfield->DestryAllSprites();
    int stops = 0;
    CDemoRecorder::Instance().SetPlaybackStoppedNotificaltionCommand(new CCountingCommand(&stops));
    StartPlayback(bytes);
    // During playback this call reads and draws the blocks of one frame, up to the end-of-frame
    // block. StartPlayback by itself has drawn nothing yet.
    CDemoRecorder::Instance().MarkBeginingOfFrame();
    EXPECT_TRUE(CDemoRecorder::Instance().IsPlayingBack()) << "the frame ended with its end-of-frame block";
    EXPECT_EQ(stops, 0);

    // RGBAAt puts red in the top byte and alpha in the lowest, so opaque red is 0xFF0000FF. The
    // next two pixels expect frame 2 of Steps, yellow, and frame 1, green.
    EXPECT_EQ(RGBAAt(&m_Played, 12, 12), 0xFF0000FFu);
    EXPECT_EQ(RGBAAt(&m_Played, 42, 22), 0xFFFF00FFu) << "the sprite's own frame of its sequence";
    EXPECT_EQ(RGBAAt(&m_Played, 159, 102), 0x00FF00FFu);
    EXPECT_EQ(RGBAAt(&m_Recorded, 82, 62), 0xFF0000FFu);
    EXPECT_EQ(RGBAAt(&m_Played, 82, 62), 0x000000FFu) << "a sprite with flag 16 is not in the stream";
    // The 24 pixels are the hidden sprite's 6 by 4 and nothing else, which also shows that the
    // clipped sprite came back unchanged.
    EXPECT_EQ(DifferingPixels(), 6u * 4u);

    // The next frame finds no more data: playback stops and says so once.
    CDemoRecorder::Instance().MarkBeginingOfFrame();
    // The second call comes after playback has stopped; the count of one shows that it does not
    // report again.
    CDemoRecorder::Instance().MarkBeginingOfFrame();
    EXPECT_FALSE(CDemoRecorder::Instance().IsPlayingBack());
    EXPECT_EQ(stops, 1);
}

TEST_F(DemoStream, AStreamCutShortOrNamingWhatTheGameLacksStopsOnceAndDrawsNothingItCannotName)
{
    AddSprite(Bricks(), m_Red, 0, 10.0f, 10.0f);
    const std::string whole =
        RecordFrame([&](CFrameInterface* target) { m_Playfield->DrawSpriteList(&Bricks(), target); });
    const std::string withoutEnd =
        RecordFrame([&](CFrameInterface* target) { m_Playfield->DrawSpriteList(&Bricks(), target); }, false);
    // A frame index past the sequence's frame count: 3 frames take 2 bits, so 3 can be written.
    CDemoRecorder::Instance().StartRecording();
    // The block is written directly, without a sprite. Valid indexes are 0 to 2, and at (30, 30)
    // the picture would cover (32, 32), the pixel checked for every case below.
    CSprite::DrawToStream(CDemoRecorder::Instance().GetStream(), m_Steps, 3, 30, 30);
    CDemoRecorder::Instance().StopRecording();
    const CNetworkMessageStream* stream = CDemoRecorder::Instance().GetStream();
    const std::string pastLastFrame(reinterpret_cast<const char*>(stream->GetBuffer()), stream->GetLength());
    // The sprites go now, so that red pixels can only come from the stream and no sprite is left
    // pointing at a sequence when the list is emptied further down.
    m_Playfield->DestryAllSprites();

    struct Case {
        const char* what;
        std::string bytes;
        bool drawsTheSprite;
    };
    // Blocks take effect as they are read, so a sprite block that arrives whole stays drawn even
    // though the stream then ends without its end-of-frame block. One byte less and the sprite
    // block itself is incomplete, and nothing is drawn.
    const Case cases[] = {
        {"no end-of-frame block", withoutEnd, true},
        {"cut inside the sprite block", withoutEnd.substr(0, withoutEnd.size() - 1), false},
        {"a frame past the last", pastLastFrame, false},
        {"garbage", std::string("\xFF\xFF\xFF\xFF\x07", 5), false},
        {"empty", std::string(), false},
    };
    for (const Case& c : cases) {
        Clear();
        int stops = 0;
        // Each case gets a command of its own, because the counter it points to lives for one pass
        // of the loop.
        CDemoRecorder::Instance().SetPlaybackStoppedNotificaltionCommand(new CCountingCommand(&stops));
        StartPlayback(c.bytes);
        // Three frames are asked for though the stream holds at most one: playback must have
        // stopped by then, and the later calls must not raise the count past one.
        for (int frame = 0; frame < 3; ++frame)
            CDemoRecorder::Instance().MarkBeginingOfFrame();
        EXPECT_FALSE(CDemoRecorder::Instance().IsPlayingBack()) << c.what;
        EXPECT_EQ(stops, 1) << c.what;
        EXPECT_EQ(RGBAAt(&m_Played, 12, 12), c.drawsTheSprite ? 0xFF0000FFu : 0x000000FFu) << c.what;
        EXPECT_EQ(RGBAAt(&m_Played, 32, 32), 0x000000FFu) << c.what;
    }

    // A stream whose sequence the playing game does not have names nothing it can draw.
    DefaultSequenceList.RemoveAll();
    AddSequence("!None", {});
    // Other is added in the place Red had, right after the empty entry, and its colour is not
    // black. Were the recorded sequence matched by position alone, the pixel at (12, 12) would
    // show it.
    AddSequence("Other", {CColor(9, 9, 9, 255)});
    Clear();
    int stops = 0;
    CDemoRecorder::Instance().SetPlaybackStoppedNotificaltionCommand(new CCountingCommand(&stops));
    StartPlayback(whole);
    CDemoRecorder::Instance().MarkBeginingOfFrame();
    EXPECT_FALSE(CDemoRecorder::Instance().IsPlayingBack());
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(RGBAAt(&m_Played, 12, 12), 0x000000FFu);
}

TEST_F(DemoStream, EffectsAreRecordedOnceAsSpawnsAndAnimateAgainInPlayback)
{
    const std::string bytes = RecordFrame([&](CFrameInterface* target) {
        const CFPoint at(50.0f, 40.0f);
        const CFPoint velocity(1.5f, -0.5f);
        // Spawning while a recording runs writes a spawn block and marks the sprite as kept out of
        // the stream. Drawing the list afterwards therefore fills the recorded frame without
        // adding a second description of the same effect.
        m_Playfield->SpawnAnimatedEffectSprite(false, DefaultSequenceList.GetObject(m_Steps), &at, nullptr, &velocity,
                                               nullptr, 2.0f, nullptr, 0.0f, 0.0f, 1.0f, 1.0f);
        m_Playfield->DrawSpriteList(&Effects(), target);
    });
    ASSERT_EQ(Effects().GetCount(), 1u);
    EXPECT_NE(Effects().GetSprite(0)->m_Flags & CSprite::kNotInDemoStream, 0u);
    EXPECT_EQ(FirstBlockName(bytes), "!CPlayfield::SpawnAnimatedEffectSpriteFromStream");
    // Emptied so that the one effect counted after playback can only have come from the stream.
    m_Playfield->DestryAllSprites();

    StartPlayback(bytes);
    CDemoRecorder::Instance().MarkBeginingOfFrame();
    ASSERT_EQ(Effects().GetCount(), 1u) << "spawned by its block, drawn by the list block";
    auto* effect = static_cast<CLayeredSprite*>(Effects().GetSprite(0));
    // No update runs between spawn and check, and these coordinates are exact as floats, so
    // position and velocity can be compared for equality.
    EXPECT_EQ(effect->m_Position.x, 50.0f);
    EXPECT_EQ(effect->m_Position.y, 40.0f);
    EXPECT_EQ(effect->m_Velocity.x, 1.5f);
    EXPECT_EQ(effect->m_Velocity.y, -0.5f);
    EXPECT_EQ(effect->GetLayer(0)->GetSequence(), DefaultSequenceList.GetObject(m_Steps));
    // Blue is frame 0 of Steps: the replayed effect begins its animation at the start, as the
    // recorded one did.
    EXPECT_EQ(RGBAAt(&m_Played, 51, 41), 0x0000FFFFu);
    EXPECT_EQ(DifferingPixels(), 0u);
}

TEST_F(DemoStream, SparkBurstsTakeTheSmallFormatOnlyAsPlainDiscsAndReplayAsTheirFormatSays)
{
    auto* generator = new CParticleGeneratorInfo;
    generator->ResetToDefault();
    generator->m_Particles = 6;
    generator->m_Velocity = 60.0f;
    generator->m_ConeAngle = kTwoPi;  // a full circle: the direction plays no part
    // The array is sized through its property before the element is filled in; the pointer has no
    // element 0 to write to until then.
    static_cast<const CObjectArrayProperty*>(CParticleGeneratorInfo::SGetClassInfo()->FindProperty("Particle Types"))
        ->SetCount(AsInstanceData(generator), 1);
    // With a single type there is nothing else to pick, so all six sparks use Red.
    generator->m_pParticleTypes[0].m_ParticleType = m_Red;
    generator->m_pParticleTypes[0].m_Weight = 1;
    ParticleGeneratorInfoList.AddObjectToList(generator, CJString("Burst"));
    CBrickStyleSheet* sheet = CBrickStyleSheetArray::Instance()->GetObject(0u);

    // a and b are passed on as the burst's two sizes; replayedShape is the shape a direct burst
    // needs to land its sparks where playback puts them.
    struct Case {
        CPlayfield::CSpawnSparksShape shape;
        float a, b;
        CBrickStyleSheet* styleSheet;
        const char* block;
        CPlayfield::CSpawnSparksShape replayedShape;
    };
    // The small format is expected for a disc whose second size is 0 and which has no style sheet.
    // A second size of 4, the rectangle shape or a style sheet each lead to the full format, and
    // that one replays as a rectangle even when a disc was recorded.
    const Case cases[] = {
        {CPlayfield::eSparksDisc, 10.0f, 0.0f, nullptr, "!CPlayfield::SpawnSparksFromStreamSmallFormat",
         CPlayfield::eSparksDisc},
        {CPlayfield::eSparksDisc, 10.0f, 4.0f, nullptr, "!CPlayfield::SpawnSparksFromStream",
         CPlayfield::eSparksRectangle},
        {CPlayfield::eSparksRectangle, 12.0f, 5.0f, nullptr, "!CPlayfield::SpawnSparksFromStream",
         CPlayfield::eSparksRectangle},
        {CPlayfield::eSparksDisc, 10.0f, 0.0f, sheet, "!CPlayfield::SpawnSparksFromStream",
         CPlayfield::eSparksRectangle},
    };
    const CFPoint centre(80.0f, 60.0f);
    for (const Case& c : cases) {
        // The target is ignored and nothing is drawn, so the burst is what the first block has to
        // describe.
        const std::string bytes = RecordFrame([&](CFrameInterface*) {
            m_Playfield->SpawnSparks2(&centre, c.shape, c.a, c.b, 0.0f, generator, nullptr, c.styleSheet, nullptr, 1.0f,
                                      1.0f);
        });
        EXPECT_EQ(FirstBlockName(bytes), c.block);
        EXPECT_EQ(Effects().GetCount(), 6u);
        for (unsigned int i = 0; i < Effects().GetCount(); ++i)
            EXPECT_NE(Effects().GetSprite(i)->m_Flags & CSprite::kNotInDemoStream, 0u)
                << "sparks come from their burst";
        m_Playfield->DestryAllSprites();

        // The replay makes the sparks a direct burst of the replayed shape makes from the same seed.
        StartPlayback(bytes);
        // Seeded after StartPlayback and right before the frame, and again right before the direct
        // burst, so both draw the same random numbers. Anything that used NetRand in between would
        // shift the positions.
        NetRand.Seed(77);
        CDemoRecorder::Instance().MarkBeginingOfFrame();
        // The positions are copied because the sprites are destroyed before the direct burst fills
        // the same list.
        std::vector<CFPoint> replayed;
        for (unsigned int i = 0; i < Effects().GetCount(); ++i)
            replayed.push_back(Effects().GetSprite(i)->m_Position);
        m_Playfield->DestryAllSprites();
        // The recorded frame ended properly, so playback is still running and has to be stopped
        // before the direct burst and the next recording.
        CDemoRecorder::Instance().StopPlayback();
        NetRand.Seed(77);
        m_Playfield->SpawnSparks2(&centre, c.replayedShape, c.a, c.b, 0.0f, generator, nullptr, c.styleSheet, nullptr,
                                  1.0f, 1.0f);
        // An ASSERT, because the loop below uses the list's count to index the copied positions.
        ASSERT_EQ(replayed.size(), Effects().GetCount()) << c.block;
        for (unsigned int i = 0; i < Effects().GetCount(); ++i) {
            EXPECT_EQ(replayed[i].x, Effects().GetSprite(i)->m_Position.x) << c.block << " " << i;
            EXPECT_EQ(replayed[i].y, Effects().GetSprite(i)->m_Position.y) << c.block << " " << i;
        }
        m_Playfield->DestryAllSprites();
    }
}

}  // namespace
