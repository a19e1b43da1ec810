// Sound files from outside (the sounds and music of downloaded level sets): WAVE or Ogg Vorbis
// told apart by their first bytes, opened from memory through a pseudo file name as the sound
// list's preload does. The file is then used as the game uses it: an effect reads the whole
// sound into one buffer of the size the reader announced; music reads slices from a start
// position with the same file blended in, and seeks back to the start to loop.
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "SoundFiles.h"
#include "runtime/File.h"
#include "runtime/MemFile.h"
#include "sound/SoundIO.h"
#include "sound/StreamSound.h"

namespace {

std::unique_ptr<CSoundReader> OpenFromMemory(const uint8_t* data, size_t size, unsigned long flags)
{
    unsigned char* copy = new unsigned char[size ? size : 1];
    std::copy(data, data + size, copy);
    CFileBuf* buffer = new CMemFileBuf(copy, uint32_t(size), true);
    CJString name;
    buffer->GetFileBufAsFileName(&name, "Fuzz.ogg");
    std::unique_ptr<CSoundReader> reader(CSoundReader::Open(name.GetCharPtr(), flags));
    // An open that failed before the file took the buffer over leaves it registered.
    CFileBuf::DeleteFileBufReferencedInFileName(name.GetCharPtr());
    return reader;
}

}  // namespace

ORB_FUZZ_TARGET(sound_file)
{
    if (size > 0x1000000)
        return 0;
    std::unique_ptr<CSoundReader> effect = OpenFromMemory(data, size, 0);
    if (!effect)
        return 0;
    CWaveFormatEx format;
    effect->GetFormat(&format);
    const unsigned long total = effect->GetSize();
    unsigned char* pcm = new (std::nothrow) unsigned char[total ? total : 1];
    if (pcm) {
        const unsigned long got = effect->Read(pcm, total);
        OrbFuzz::Require(got <= total, "a read delivers at most what was asked");
        delete[] pcm;
    }
    effect.reset();

    std::unique_ptr<CSoundReader> music = OpenFromMemory(data, size, CStreamSound::kStreamOpenFlags);
    std::unique_ptr<CSoundReader> second = OpenFromMemory(data, size, CStreamSound::kStreamOpenFlags);
    OrbFuzz::Require(music && second, "a file that opened once opens again");
    OrbFuzz::Require(music->GetSize() == total, "the size does not depend on the open");
    const unsigned long frame = std::max<unsigned long>(1, unsigned(format.m_Channels) * format.m_BitsPerSample / 8);
    const unsigned long start = total / 3 - total / 3 % frame;
    music->Seek(start);
    music->GetPosition();
    alignas(4) unsigned char slice[CStreamSound::kBufferBytes];
    float ratio = 0.75f;
    for (int slices = 0; slices < 4; ++slices) {
        const unsigned long got = music->Read(slice, sizeof slice);
        OrbFuzz::Require(got <= sizeof slice, "a slice delivers at most what was asked");
        if (got == 0)
            break;
        const unsigned long bytes = got - got % frame;
        second->ReadAndBlend(reinterpret_cast<short*>(slice), bytes, &ratio, -0.01f);
    }
    music->Seek(0);
    music->GetPosition();
    music->Read(slice, sizeof slice);
    return 0;
}

ORB_FUZZ_SEEDS(sound_file)
{
    // The test writers: WAVE chunks in an unusual order, 8-bit stereo with an 18-byte format
    // and a padded odd chunk; a mono tone and noise over many pages as Ogg Vorbis.
    using namespace SoundFiles;
    std::string eightBit;
    for (int i = 0; i < 301; ++i)
        eightBit.push_back(char(128 + (i % 40) - 20));
    seeds.push_back(
        Riff(Chunk("LIST", "abc") + Chunk("data", eightBit) + Chunk("fmt ", FormatBody(1, 2, 11025, 8, true))));
    seeds.push_back(Wave(Sine(200, 440, 8000, 12000), 8000));
    seeds.push_back(ToneOgg(0.05, 11025));
    seeds.push_back(Ogg(Noise(3000), 8000, 1));
    // The shipped format: 16-bit mono WAVE effects and stereo Ogg Vorbis music at 22,050 Hz.
    seeds.push_back(Wave(Sine(1102, 660, 22050, 16000), 22050));
    seeds.push_back(Ogg(Sine(2756, 220, 22050, 12000, 2), 22050, 2));
}
