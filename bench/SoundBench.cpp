// Music streaming: CStreamSound::Play of a 3-minute Ogg Vorbis file (opening it and decoding
// the 20-buffer pre-fill on the main thread) and the longest time one feeding pass holds the
// stream's lock while the music plays, beside bare vorbisfile decoding of the same file as the
// floor (the same pre-fill amount, one 10000-byte slice, and the whole file). OpenAL Soft's
// null device plays (ALSOFT_DRIVERS=null unless set).

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <vorbis/vorbisfile.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "SoundFiles.h"
#include "TempDataFolder.h"
#include "sound/Sound.h"
#include "sound/StreamSound.h"

namespace {

constexpr uint32_t kRate = 44100;
constexpr double kSeconds = 180.0;
constexpr unsigned long kPrefillBytes = CStreamSound::kNumBuffers * CStreamSound::kBufferBytes;

// Three minutes of stereo "music": a slow chord with a moving melody and a little noise, so
// the encoder has real work to do and the decoder too.
const std::string& MusicOgg()
{
    static const std::string s_Ogg = [] {
        const uint32_t frames = uint32_t(kSeconds * kRate);
        std::vector<int16_t> samples(size_t(frames) * 2);
        uint32_t seed = 7;
        for (uint32_t i = 0; i < frames; ++i) {
            const double t = double(i) / kRate;
            const double melody = 440.0 * std::pow(2.0, double((i / (kRate / 4)) % 12) / 12.0);
            seed = seed * 1664525u + 1013904223u;
            const double noise = (double(seed >> 16) / 65536.0 - 0.5) * 0.02;
            const double left = 0.2 * std::sin(2 * M_PI * 220.0 * t) + 0.15 * std::sin(2 * M_PI * melody * t) + noise;
            const double right = 0.2 * std::sin(2 * M_PI * 277.2 * t) + 0.15 * std::sin(2 * M_PI * melody * t) - noise;
            samples[2 * size_t(i)] = int16_t(left * 32767);
            samples[2 * size_t(i) + 1] = int16_t(right * 32767);
        }
        return SoundFiles::Ogg(samples, kRate, 2);
    }();
    return s_Ogg;
}

// The data folder with "Music.ogg", and the sound device, for the whole run.
struct CSoundBenchSetup {
    CSoundBenchSetup()
    {
        setenv("ALSOFT_DRIVERS", "null", 0);
        WriteWholeFile(m_Folder.Data("Music.ogg"), MusicOgg());
        m_DeviceOpen = CSoundDevice::Instance()->StartupSoundSystem();
        CSoundDevice::Instance()->SetSFxRatio(1.0f);
    }
    ~CSoundBenchSetup() { CSoundDevice::Instance()->ShutdownSoundSystem(); }

    CTempDataFolder m_Folder{"orbsoundbench"};
    bool m_DeviceOpen = false;
};

CSoundBenchSetup& Setup()
{
    static CSoundBenchSetup s_Setup;
    return s_Setup;
}

// vorbisfile over the file's bytes in memory (what the engine's reader decodes from, too).
struct CMemoryOgg {
    const std::string* m_pBytes;
    size_t m_Position = 0;
};

size_t MemRead(void* out, size_t size, size_t count, void* source)
{
    auto* m = static_cast<CMemoryOgg*>(source);
    const size_t n = std::min(size * count, m->m_pBytes->size() - m->m_Position);
    std::memcpy(out, m->m_pBytes->data() + m->m_Position, n);
    m->m_Position += n;
    return size ? n / size : 0;
}

int MemSeek(void* source, ogg_int64_t offset, int origin)
{
    auto* m = static_cast<CMemoryOgg*>(source);
    const long long base = origin == SEEK_SET ? 0 : origin == SEEK_CUR ? (long long)m->m_Position : (long long)m->m_pBytes->size();
    const long long target = base + offset;
    if (target < 0 || target > (long long)m->m_pBytes->size())
        return -1;
    m->m_Position = size_t(target);
    return 0;
}

long MemTell(void* source) { return long(static_cast<CMemoryOgg*>(source)->m_Position); }

// Opens the file and decodes bytes of it with a bare ov_read loop; answers the bytes decoded.
unsigned long DecodeBare(unsigned long bytes)
{
    CMemoryOgg memory{&MusicOgg()};
    const ov_callbacks callbacks = {MemRead, MemSeek, nullptr, MemTell};
    OggVorbis_File file;
    if (ov_open_callbacks(&memory, &file, nullptr, 0, callbacks) != 0)
        return 0;
    static std::vector<char> s_Out(CStreamSound::kBufferBytes);
    unsigned long done = 0;
    while (done < bytes) {
        int section = 0;
        const long want = long(std::min<unsigned long>(bytes - done, s_Out.size()));
        const long got = ov_read(&file, s_Out.data(), int(want), 0, 2, 1, &section);
        if (got <= 0)
            break;
        done += (unsigned long)got;
    }
    ov_clear(&file);
    return done;
}

void BM_StreamPlay(benchmark::State& state)
{
    if (!Setup().m_DeviceOpen) {
        state.SkipWithError("no audio device");
        return;
    }
    CStreamSound stream;
    for (auto _ : state) {
        if (!stream.Play("Music.ogg", 0, false)) {
            state.SkipWithError("the stream did not play");
            return;
        }
        benchmark::DoNotOptimize(stream.GetPosition());
    }
    state.counters["prefill_bytes"] = double(stream.GetPosition());
    stream.Stop();
}
BENCHMARK(BM_StreamPlay)->Unit(benchmark::kMillisecond);

void BM_BareOvReadPrefill(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeBare(kPrefillBytes));
    state.counters["bytes"] = double(kPrefillBytes);
}
BENCHMARK(BM_BareOvReadPrefill)->Unit(benchmark::kMillisecond);

void BM_BareOvReadWholeFile(benchmark::State& state)
{
    unsigned long bytes = 0;
    for (auto _ : state)
        bytes = DecodeBare(~0ul);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_BareOvReadWholeFile)->Unit(benchmark::kMillisecond)->Iterations(3);

// One slice: what a feeding pass decodes for each buffer it refills (opening excluded).
void BM_BareOvReadSlice(benchmark::State& state)
{
    CMemoryOgg memory{&MusicOgg()};
    const ov_callbacks callbacks = {MemRead, MemSeek, nullptr, MemTell};
    OggVorbis_File file;
    if (ov_open_callbacks(&memory, &file, nullptr, 0, callbacks) != 0) {
        state.SkipWithError("vorbisfile refused the file");
        return;
    }
    std::vector<char> out(CStreamSound::kBufferBytes);
    for (auto _ : state) {
        unsigned long done = 0;
        while (done < out.size()) {
            int section = 0;
            long got = ov_read(&file, out.data() + done, int(out.size() - done), 0, 2, 1, &section);
            if (got <= 0) {
                ov_pcm_seek(&file, 0);
                continue;
            }
            done += (unsigned long)got;
        }
    }
    ov_clear(&file);
}
BENCHMARK(BM_BareOvReadSlice)->Unit(benchmark::kMicrosecond);

// The music plays for a few seconds; the feeding thread's passes are timed inside the lock.
void BM_StreamFeedingPassLongestLockHold(benchmark::State& state)
{
    if (!Setup().m_DeviceOpen) {
        state.SkipWithError("no audio device");
        return;
    }
    long long longest = 0;
    unsigned long passes = 0;
    for (auto _ : state) {
        CStreamSound stream;
        stream.Play("Music.ogg", 0, false);
        stream.ResetFeedingStatistics();
        std::this_thread::sleep_for(std::chrono::seconds(3));
        longest = std::max(longest, stream.GetLongestFeedingPassNanoseconds());
        passes += stream.GetFeedingPassCount();
        state.SetIterationTime(double(stream.GetLongestFeedingPassNanoseconds()) * 1e-9);
    }
    state.counters["longest_pass_us"] = double(longest) / 1000.0;
    state.counters["passes"] = double(passes);
}
BENCHMARK(BM_StreamFeedingPassLongestLockHold)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
