// Loading 200 small PNG images: the first load (libpng decode, load filters, ".Frame" cache
// written) against later loads from the cache, with libpng's decode alone as the peer.

#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/File.h"
#include "image/Frame.h"
#include "image/FrameFilters.h"
#include "image/FrameStorage.h"
#include "image/PNGFileIO.h"
#include "image/StandAloneFrame.h"

namespace {

constexpr int kImages = 200;
constexpr uint32_t kSide = 32;

using CBytes = std::vector<unsigned char>;

void PutBE32(CBytes* out, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out->push_back(uint8_t(v >> shift));
}

void PutChunk(CBytes* out, const char* type, const CBytes& data)
{
    PutBE32(out, uint32_t(data.size()));
    CBytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out->insert(out->end(), body.begin(), body.end());
    PutBE32(out, uint32_t(crc32(0, body.data(), uInt(body.size()))));
}

// A small RGBA sprite: a shaded disc on a transparent square, different for each seed.
CBytes MakeSpritePNG(int seed)
{
    CBytes raw;
    for (uint32_t y = 0; y < kSide; ++y) {
        raw.push_back(0);
        for (uint32_t x = 0; x < kSide; ++x) {
            const int dx = int(x) - 16, dy = int(y) - 16;
            const bool inside = dx * dx + dy * dy < 14 * 14;
            raw.insert(raw.end(), {uint8_t(inside ? 40 + x * 6 : 0), uint8_t(inside ? (seed * 7 + y * 5) & 255 : 0),
                                   uint8_t(inside ? 200 - y * 3 : 0), uint8_t(inside ? 255 : 0)});
        }
    }
    uLongf packedSize = compressBound(uLong(raw.size()));
    CBytes packed(packedSize);
    compress(packed.data(), &packedSize, raw.data(), uLong(raw.size()));
    packed.resize(packedSize);

    CBytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    CBytes header;
    PutBE32(&header, kSide);
    PutBE32(&header, kSide);
    header.insert(header.end(), {8, 6, 0, 0, 0});
    PutChunk(&out, "IHDR", header);
    PutChunk(&out, "IDAT", packed);
    PutChunk(&out, "IEND", {});
    return out;
}

// A data folder of 200 PNG sources, made once.
class CBenchData {
public:
    CBenchData()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orbimagebench-XXXXXX").string();
        m_Root = mkdtemp(pattern.data());
        std::filesystem::create_directories(m_Root + "/Art");
        for (int i = 0; i < kImages; ++i) {
            m_Files.push_back(MakeSpritePNG(i));
            std::ofstream(m_Root + "/Art/sprite" + std::to_string(i) + ".png", std::ios::binary)
                .write(reinterpret_cast<const char*>(m_Files.back().data()), std::streamsize(m_Files.back().size()));
        }
        CFile::SetDataPath(m_Root.c_str(), CFile::DontPrintToLoadOrderLog, CFile::DontSearchMasterArchives,
                           CFile::DontMountDataFolderZips);
        CFrame::SetDefaultGraphicBitDepth(32);
    }
    ~CBenchData()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_Root, ignored);
    }
    void RemoveCaches()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_Root + "/Cache", ignored);
    }
    // Folders written a moment ago make the file layer re-read them for names they lack (their
    // times may not have moved yet); a later run of the game finds them long settled.
    void SettleFolders()
    {
        const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
        std::error_code ignored;
        for (const char* folder : {"", "/Art", "/Cache", "/Cache/Art"})
            std::filesystem::last_write_time(m_Root + folder, past, ignored);
    }

    std::string m_Root;
    std::vector<CBytes> m_Files;
};

CBenchData& Data()
{
    static CBenchData s_Data;
    return s_Data;
}

int LoadAll()
{
    int loaded = 0;
    for (int i = 0; i < kImages; ++i) {
        const std::string name = "sprite" + std::to_string(i);
        CFrame* frame = CFrameStorage::NewAndLoadAndBuildIfRequired("Art", name.c_str(), nullptr, true, 0,
                                                                    CStandAloneFrame::SGetClassInfo());
        loaded += frame != nullptr;
        delete frame;
    }
    return loaded;
}

// Every image built from its source: decode, filters, cache encoded and written, cache decoded.
void BM_FirstLoadBuildsCaches(benchmark::State& state)
{
    CBenchData& data = Data();
    for (auto _ : state) {
        state.PauseTiming();
        data.RemoveCaches();
        state.ResumeTiming();
        benchmark::DoNotOptimize(LoadAll());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kImages);
}

// Every image read from its ".Frame" cache.
void BM_LoadFromCache(benchmark::State& state)
{
    CBenchData& data = Data();
    data.RemoveCaches();
    LoadAll();
    data.SettleFolders();
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadAll());
    state.SetItemsProcessed(int64_t(state.iterations()) * kImages);
}

// The peer: libpng decoding the same files from memory, nothing else.
void BM_LibpngDecodeOnly(benchmark::State& state)
{
    CBenchData& data = Data();
    CPNGFileIO decoder;
    for (auto _ : state) {
        for (const CBytes& file : data.m_Files) {
            CFrame frame;
            benchmark::DoNotOptimize(decoder.ReadBitsFromBuffer(&frame, file.data(), file.size(), "sprite.PNG", 32));
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kImages);
}

}  // namespace

BENCHMARK(BM_FirstLoadBuildsCaches)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFromCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibpngDecodeOnly)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
