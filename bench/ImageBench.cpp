// Loading 200 small PNG images: the first load (libpng decode, load filters, ".Frame" cache
// written) and later loads from the cache, beside libpng reading and decoding the same files
// from disk. Before the timing, every image loaded from its cache is checked against libpng's
// decode of its source; a difference aborts the run.

#include <benchmark/benchmark.h>

#include <png.h>
#include <stdlib.h>
#include <zlib.h>

#include <cstdio>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/File.h"
#include "runtime/FileTools.h"
#include "image/Frame.h"
#include "image/FrameFilters.h"
#include "image/FrameStorage.h"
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

// The peer: libpng reading one file from disk into 8-bit RGBA rows.
bool PeerDecode(const std::string& path, std::vector<unsigned char>* rgba, uint32_t* width, uint32_t* height)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info;
    if (ok && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_read_info(png, info);
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
        png_read_update_info(png, info);
        *width = png_get_image_width(png, info);
        *height = png_get_image_height(png, info);
        rgba->resize(size_t(*width) * *height * 4);
        std::vector<png_bytep> rows(*height);
        for (uint32_t y = 0; y < *height; ++y)
            rows[y] = rgba->data() + size_t(y) * *width * 4;
        png_read_image(png, rows.data());
        png_read_end(png, nullptr);
    } else {
        ok = false;
    }
    png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr);
    std::fclose(file);
    return ok;
}

[[noreturn]] void Disagree(int image, uint32_t x, uint32_t y, const char* what)
{
    std::fprintf(stderr, "ImageBench: sprite%d differs from libpng's decode at (%u, %u): %s\n", image, x, y, what);
    std::abort();
}

// Every image as loaded from its cache against libpng's decode of its source: the caches of
// these sprites are lossless, so every visible pixel has the source's colour, and its alpha
// within the cache's alpha steps of 8; what the source leaves transparent stays transparent.
void CheckCachesAgainstPeer()
{
    for (int i = 0; i < kImages; ++i) {
        const std::string name = "sprite" + std::to_string(i);
        std::vector<unsigned char> rgba;
        uint32_t width = 0, height = 0;
        if (!PeerDecode(Data().m_Root + "/Art/" + name + ".png", &rgba, &width, &height))
            Disagree(i, 0, 0, "libpng could not read it");
        std::unique_ptr<CFrame> frame(CFrameStorage::NewAndLoadAndBuildIfRequired(
            "Art", name.c_str(), nullptr, true, 0, CStandAloneFrame::SGetClassInfo()));
        if (!frame)
            Disagree(i, 0, 0, "the engine could not load it");
        for (uint32_t y = 0; y < height; ++y)
            for (uint32_t x = 0; x < width; ++x) {
                const unsigned char* p = &rgba[(size_t(y) * width + x) * 4];
                CColor c;
                frame->PPoint(int32_t(x), int32_t(y), &c);
                if (p[3] == 0) {
                    if (c.GetAlpha() != 0)
                        Disagree(i, x, y, "visible where the source is transparent");
                    continue;
                }
                if (c.GetRed() != p[0] || c.GetGreen() != p[1] || c.GetBlue() != p[2])
                    Disagree(i, x, y, "another colour");
                if (c.GetAlpha() + 7 < p[3] || c.GetAlpha() > p[3] + 7u)
                    Disagree(i, x, y, "another alpha");
            }
    }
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

// Every image read from its ".Frame" cache, each on its own (as when an item of a list is
// first used), or all in one pass over their folders (as when a list loads all its items).
void LoadFromCache(benchmark::State& state, bool onePass)
{
    CBenchData& data = Data();
    data.RemoveCaches();
    LoadAll();
    data.SettleFolders();
    CheckCachesAgainstPeer();
    for (auto _ : state) {
        std::optional<CFolderLookupPass> pass;
        if (onePass)
            pass.emplace();
        benchmark::DoNotOptimize(LoadAll());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kImages);
}
void BM_LoadFromCache(benchmark::State& state) { LoadFromCache(state, false); }
void BM_LoadListFromCache(benchmark::State& state) { LoadFromCache(state, true); }

// The peer: libpng reading and decoding the same source files from disk.
void BM_LibpngFromDisk(benchmark::State& state)
{
    CBenchData& data = Data();
    std::vector<std::string> paths;
    for (int i = 0; i < kImages; ++i)
        paths.push_back(data.m_Root + "/Art/sprite" + std::to_string(i) + ".png");
    std::vector<unsigned char> rgba;
    for (auto _ : state) {
        for (const std::string& path : paths) {
            uint32_t width = 0, height = 0;
            benchmark::DoNotOptimize(PeerDecode(path, &rgba, &width, &height));
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kImages);
}

}  // namespace

BENCHMARK(BM_FirstLoadBuildsCaches)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadFromCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadListFromCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibpngFromDisk)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
