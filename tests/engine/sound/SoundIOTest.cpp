// The sound file readers: the reader chosen by content, the WAVE chunk walk and its bounds, Ogg
// Vorbis sizes and positions, blending for cross-fades, and the two pools.
#include <gtest/gtest.h>

#include <memory>

#include "SoundFiles.h"
#include "TempDataFolder.h"
#include "sound/SoundIO.h"

using namespace SoundFiles;

namespace {

// Writes small WAVE and Ogg files into a temporary data folder, opens them by name through
// CSoundReader::Open and checks the reader's type, size, format, position and bytes. OpenReader
// owns what Open returns and holds null when the file was refused, so a test asserts or branches
// on it before using it. ReadAll drains a reader from its current position, which lets the same
// helper check whole files and what remains after a Seek. The last tests call the static blending
// function and the two pool singletons directly.
std::unique_ptr<CSoundReader> OpenReader(const char* name) { return std::unique_ptr<CSoundReader>(CSoundReader::Open(name, 0)); }

std::string ReadAll(CSoundReader* reader)
{
    // The 64 spare bytes expose a reader that delivers more than GetSize promised; a buffer of the
    // exact size would hide the excess. Cutting the string to the returned count then exposes a
    // short read as well.
    std::string bytes(reader->GetSize() + 64, '\0');
    bytes.resize(reader->Read(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size()));
    return bytes;
}

}  // namespace

class SoundIOTest : public CTempDataFolderTest {};

TEST_F(SoundIOTest, TheReaderIsChosenByContentNotByExtension)
{
    const std::string wave = ToneWave(0.05, 22050);
    Write(Data("Fake.ogg"), wave);
    Write(Data("Plain.snd"), wave);
    Write(Data("Real.wav"), ToneOgg(0.05, 22050));
    for (const char* name : {"Fake.ogg", "Plain.snd"}) {
        auto reader = OpenReader(name);
        ASSERT_TRUE(reader) << name;
        EXPECT_NE(dynamic_cast<CWaveSoundReader*>(reader.get()), nullptr) << name;
        // The 44 bytes taken off are the 12-byte RIFF/WAVE header, the fmt chunk (8 + 16) and the
        // 8-byte header of the data chunk, so the size counts sound bytes only.
        EXPECT_EQ(reader->GetSize(), wave.size() - 44) << name;
    }
    auto ogg = OpenReader("Real.wav");
    ASSERT_TRUE(ogg);
    EXPECT_NE(dynamic_cast<COggSoundReader*>(ogg.get()), nullptr);

    // Bytes with neither signature and a file that does not exist end the same way, with a null
    // reader.
    Write(Data("Noise.wav"), std::string(500, 'x'));
    EXPECT_FALSE(OpenReader("Noise.wav"));
    EXPECT_FALSE(OpenReader("Missing.wav"));
}

TEST_F(SoundIOTest, WaveChunkWalk)
{
    // 300 mono 16-bit samples make 600 bytes, the exact content every accepted case has to give
    // back.
    const std::string pcm = PcmBytes(Sine(300, 440, 22050, 9000));
    const std::string fmt = Chunk("fmt ", FormatBody(1, 1, 22050, 16));
    // Each case is a whole file, and chunk order or extra chunks must not matter. The three-byte
    // LIST body is followed by a pad byte that its length does not count; a walk that forgot it
    // would go on one byte early and miss the chunks behind it.
    struct {
        const char* label;
        std::string file;
        bool opens;
    } cases[] = {
        {"fmt then data", Riff(fmt + Chunk("data", pcm)), true},
        {"data then fmt", Riff(Chunk("data", pcm) + fmt), true},
        {"18-byte fmt", Riff(Chunk("fmt ", FormatBody(1, 1, 22050, 16, true)) + Chunk("data", pcm)), true},
        {"odd chunk with pad before data", Riff(fmt + Chunk("LIST", "abc") + Chunk("fact", "\1\0\0\0") + Chunk("data", pcm)), true},
        {"float format", Riff(Chunk("fmt ", FormatBody(3, 1, 22050, 32)) + Chunk("data", pcm)), false},
        {"fmt shorter than 16", Riff(Chunk("fmt ", FormatBody(1, 1, 22050, 16).substr(0, 14)) + Chunk("data", pcm)), false},
        {"no data", Riff(fmt + Chunk("LIST", "abcd")), false},
        {"no fmt", Riff(Chunk("data", pcm)), false},
    };
    for (const auto& c : cases) {
        Write(Data("Case.wav"), c.file);
        auto reader = OpenReader("Case.wav");
        EXPECT_EQ(bool(reader), c.opens) << c.label;
        if (!reader)
            continue;
        CWaveFormatEx format;
        reader->GetFormat(&format);
        // The 16-byte and the 18-byte fmt chunk must yield the same record, with no extra size;
        // the block align of 2 is one channel of 16 bits.
        EXPECT_EQ(format.m_FormatTag, 1) << c.label;
        EXPECT_EQ(format.m_Channels, 1) << c.label;
        EXPECT_EQ(format.m_SamplesPerSec, 22050u) << c.label;
        EXPECT_EQ(format.m_BlockAlign, 2) << c.label;
        EXPECT_EQ(format.m_ExtraSize, 0) << c.label;
        // When data comes before fmt, the walk has already gone past the sound once both are
        // known, so equal bytes here also prove that reading starts back at the data chunk.
        EXPECT_EQ(ReadAll(reader.get()), pcm) << c.label;
    }
}

TEST_F(SoundIOTest, WaveSizesAreBoundedByTheFileAndReadsStopAtTheDataChunk)
{
    const std::string pcm = PcmBytes(Sine(300, 440, 22050, 9000));
    // The data chunk claims far more than the file holds.
    std::string file = Riff(Chunk("fmt ", FormatBody(1, 1, 22050, 16)) + Chunk("data", pcm));
    // Offsets 40 to 43 are the data chunk's length (12 + 24 bytes before it, then its 4-byte tag).
    // In little-endian order they now read 0x7FFFFFFF, while only 600 bytes follow.
    file[40] = '\xFF';
    file[41] = '\xFF';
    file[42] = '\xFF';
    file[43] = '\x7F';
    Write(Data("Huge.wav"), file);
    auto huge = OpenReader("Huge.wav");
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->GetSize(), pcm.size());
    EXPECT_EQ(ReadAll(huge.get()), pcm);

    // A chunk after the data is not sound.
    Write(Data("Tail.wav"), Riff(Chunk("fmt ", FormatBody(1, 1, 22050, 16)) + Chunk("data", pcm) + Chunk("LIST", "tail")));
    auto tail = OpenReader("Tail.wav");
    ASSERT_TRUE(tail);
    EXPECT_EQ(ReadAll(tail.get()), pcm);
    // The reader stands at the end of the sound after ReadAll, so this also shows that it can go
    // back from there.
    EXPECT_TRUE(tail->Seek(100));
    EXPECT_EQ(tail->GetPosition(), 100u);
}

TEST_F(SoundIOTest, MonoOggReportsItsDecodedSizeAndFormat)
{
    const uint32_t samples = 12345;
    const uint32_t rate = 22050;
    Write(Data("Mono.ogg"), Ogg(Sine(samples, 440, rate, 8000), rate, 1));
    auto reader = OpenReader("Mono.ogg");
    ASSERT_TRUE(reader);
    // The size is that of the decoded 16-bit samples, not of the compressed file: 12345 samples
    // give 24690 bytes.
    EXPECT_EQ(reader->GetSize(), 2u * samples);
    CWaveFormatEx format;
    reader->GetFormat(&format);
    EXPECT_EQ(format.m_Channels, 1);
    EXPECT_EQ(format.m_BlockAlign, 2);
    EXPECT_EQ(format.m_AvgBytesPerSec, 2u * rate);
    EXPECT_EQ(format.m_BitsPerSample, 16);
    EXPECT_EQ(ReadAll(reader.get()).size(), 2u * samples);

    // Positions are decoded bytes too: 2000 bytes skip 1000 mono samples and leave 24690 - 2000 =
    // 22690 to read.
    EXPECT_TRUE(reader->Seek(2000));
    EXPECT_EQ(reader->GetPosition(), 2000u);
    EXPECT_EQ(ReadAll(reader.get()).size(), 2u * samples - 2000);

    Write(Data("Stereo.ogg"), ToneOgg(0.1, 44100, 2));
    auto stereo = OpenReader("Stereo.ogg");
    ASSERT_TRUE(stereo);
    // A stereo frame takes 4 bytes, so 0.1 s at 44100 is 4410 frames or 17640 bytes.
    EXPECT_EQ(stereo->GetSize(), uint32_t(0.1 * 44100) * 4u);
}

TEST_F(SoundIOTest, OnlyOggFilesOfOneLinkAreRead)
{
    const std::string mono = Ogg(Sine(4000, 440, 11025, 8000), 11025, 1, 1);
    const std::string stereo = Ogg(Sine(3000, 660, 22050, 8000, 2), 22050, 2, 2);
    const std::string other = Ogg(Sine(4000, 440, 11025, 8000), 11025, 1, 3);
    // A second logical stream that opens beside the first (its first page among the first
    // link's opening pages) is passed over by the decoder.
    const size_t firstPage = 58;  // header 28 + the 30-byte identification packet
    ASSERT_EQ(mono.compare(0, 4, "OggS"), 0);
    // Guards the constant above: were the first page of another length, no "OggS" would stand at
    // offset 58 and the splice below would cut through a page.
    ASSERT_EQ(stereo.compare(firstPage, 4, "OggS"), 0);
    // Ogg wants the first pages of all streams that run side by side before any other page, hence
    // both openings and then the rest of mono. The remainder of stereo is left out.
    const std::string beside = mono.substr(0, firstPage) + stereo.substr(0, firstPage) + mono.substr(firstPage);
    struct {
        const char* label;
        std::string file;
        unsigned long size;  // 0: refused
    } cases[] = {
        {"one stream", mono, 2u * 4000},
        {"a second stream opened beside it", beside, 2u * 4000},
        // One format record cannot describe links that change channels and rate.
        {"a second link of another format", mono + stereo, 0},
        {"a second link of the same format", mono + other, 0},
        // The decoder's search for links leaked what it read of a damaged one.
        {"a second link cut short", mono + stereo.substr(0, 600), 0},
    };
    for (const auto& c : cases) {
        Write(Data("Case.ogg"), c.file);
        auto reader = OpenReader("Case.ogg");
        // A refused file counts as size 0, so one comparison covers both the refusals and the
        // sizes of accepted files.
        EXPECT_EQ(reader ? reader->GetSize() : 0ul, c.size) << c.label;
        if (reader) {
            EXPECT_EQ(ReadAll(reader.get()).size(), c.size) << c.label;
        }
    }
}

TEST_F(SoundIOTest, BlendingWeighsTheMainStreamByTheRatio)
{
    // The result is main * ratio + second * (1 - ratio): 1000 and 2000 at 0.25 give 250 + 1500 =
    // 1750. Two samples of -32768 come out as -32767, one above the lowest short.
    struct {
        short main;
        short second;
        float ratio;
        short expected;
    } cases[] = {
        {1000, 2000, 0.25f, 1750},   {1000, 2000, 1.0f, 1000},     {1000, 2000, 0.0f, 2000},
        {-1000, 1000, 0.5f, 0},      {-32768, -32768, 0.5f, -32767}, {100, -100, 0.75f, 50},
    };
    for (const auto& c : cases) {
        // The destination holds the main stream's sample on entry and the blend on return. The
        // ratio is written back through its pointer, so each case works on a copy.
        short destination = c.main;
        float ratio = c.ratio;
        CSoundReader::BlendSamples(&destination, &c.second, 1, &ratio, 0.0f);
        EXPECT_EQ(destination, c.expected) << c.main << " " << c.second << " " << c.ratio;
    }
    // The ratio moves by the step after each sample and stays in 0..1.
    short destination[4] = {0, 0, 0, 0};
    const short second[4] = {1000, 1000, 1000, 1000};
    float ratio = 0.5f;
    // The main stream is silence, so the second one fades in. The ratios used are 0.5, 0.25, 0 and
    // 0 again; without the lower bound the last sample would be weighed by 1.25 and come out as
    // 1250.
    CSoundReader::BlendSamples(destination, second, 4, &ratio, -0.25f);
    EXPECT_EQ(destination[0], 500);
    EXPECT_EQ(destination[1], 750);
    EXPECT_EQ(destination[2], 1000);
    EXPECT_EQ(destination[3], 1000);
    // The caller gets the ratio reached, so the next block can carry on the fade where this one
    // ended.
    EXPECT_EQ(ratio, 0.0f);

    // Through a reader: samples beyond what it holds stay as they were.
    Write(Data("Second.wav"), Wave({2000, 2000}, 22050));
    auto reader = OpenReader("Second.wav");
    ASSERT_TRUE(reader);
    short slice[3] = {1000, 1000, 1000};
    float sliceRatio = 0.25f;
    // Size and result are in bytes here, whereas BlendSamples counts samples: 6 bytes are asked
    // for and the file's two samples supply 4.
    EXPECT_EQ(reader->ReadAndBlend(slice, sizeof slice, &sliceRatio, 0.0f), 4u);
    EXPECT_EQ(slice[0], 1750);
    EXPECT_EQ(slice[1], 1750);
    EXPECT_EQ(slice[2], 1000);
}

TEST_F(SoundIOTest, PoolsKeepThreeEntriesFromTheStartAndReuseThem)
{
    // At least three rather than exactly three, since the pools are shared by the whole process
    // and may have grown before this test.
    EXPECT_GE(CStreamRingBufferList::Instance().GetNumBuffers(), 3u);
    EXPECT_GE(CVorbisFileList::Instance().GetNumStates(), 3u);
    const uint32_t before = CStreamRingBufferList::Instance().GetNumBuffers();
    unsigned char* a = CStreamRingBufferList::Instance().LockRingBuffer();
    CStreamRingBufferList::Instance().UnlockRingBuffer(a);
    // Getting the same pointer again shows that a released buffer is handed out before a new one
    // is made.
    EXPECT_EQ(CStreamRingBufferList::Instance().LockRingBuffer(), a);
    CStreamRingBufferList::Instance().UnlockRingBuffer(a);
    unsigned char stranger[4];
    CStreamRingBufferList::Instance().UnlockRingBuffer(stranger);  // ignored
    // Two locks, each released, and one foreign pointer must leave the pool at its earlier size.
    EXPECT_EQ(CStreamRingBufferList::Instance().GetNumBuffers(), before);
}
