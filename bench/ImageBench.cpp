// The shipped images loaded from their caches, as the game loads them, against libpng and
// libjpeg-turbo decoding the same pictures. The caches are first built from the sources of a
// copy of the data folder, by the game's own lists (the stand-alone frames below "Resources",
// the window textures and every sequence), which also times the first start's build. The caches
// then hold the two forms the shipped data has, and each form is timed on its own:
// - lossless caches (delta-coded planes) against libpng reading a PNG of the very picture the
//   cache holds, from disk, decoded to B, G, R, A bytes;
// - lossy caches (a JPEG and an alpha plane) against libjpeg-turbo decoding the cache's own JPEG
//   straight into B, G, R, X pixels and zlib inflating its alpha block, from the same file.
// The engine's side is timed twice: the cache body alone (file opened and read, body decoded
// into a frame), which is the peers' work, and the whole load of each list item as the game
// does it on a later start (file times, options file, sequence properties, the final step).
// Before any timing every cache body is decoded by both sides and compared byte for byte; a
// difference aborts the run.

#include <benchmark/benchmark.h>

#include <jpeglib.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ShippedData.h"
#include "image/FrameFilterRLEColor0.h"
#include "image/FrameFilters.h"
#include "image/FrameList.h"
#include "image/FrameStorage.h"
#include "image/SequenceList.h"
#include "image/StandAloneFrame.h"
#include "object/ClassRecordTable.h"
#include "runtime/File.h"

extern const CClassRecordTable g_ClassRecordTable_image;

namespace {

const char kDataCopy[] = "orbimagebench";

using CBytes = std::vector<unsigned char>;

[[noreturn]] void Fail(const std::string& item, const char* what)
{
    std::fprintf(stderr, "ImageBench: %s: %s\n", item.c_str(), what);
    std::abort();
}

uint32_t LE32(const unsigned char* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

CBytes ReadHostFile(const std::string& path)
{
    CBytes bytes;
    if (FILE* file = std::fopen(path.c_str(), "rb")) {
        std::fseek(file, 0, SEEK_END);
        bytes.resize(size_t(std::ftell(file)));
        std::fseek(file, 0, SEEK_SET);
        if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size())
            bytes.clear();
        std::fclose(file);
    }
    return bytes;
}

// ---- The lists the game loads its images through ----

// The window textures' list, with the chain the game gives it.
CFrameList& UiTextures()
{
    static CFrameList s_List(CStandAloneFrame::SGetClassInfo());
    return s_List;
}

struct CListOfImages {
    CObjectFileArray* m_pList;
    const char* m_Folder;     // the list's folder below the data folder
    const char* m_Extension;  // of its items' caches
};

std::vector<CListOfImages> ShippedLists()
{
    return {{&DefaultFrameList, "Resources", ".Frame"},
            {&UiTextures(), "Interface/Textures", ".Frame"},
            {&DefaultSequenceList, "Resources", ".Sequence"}};
}

// One list item with an image cache: a frame's ".Frame" or a sequence's cache, whose body (the
// atlas of its frames) follows its text block.
struct CCachedImage {
    CObjectFileArray* m_pList = nullptr;
    unsigned int m_Index = 0;
    std::string m_Item;       // for messages
    std::string m_CacheName;  // the engine's name, "Cache/..."
    std::string m_HostPath;
    size_t m_BodyAt = 0;
    bool m_Lossless = false;
    std::string m_PeerPNG;  // lossless: a PNG of the cached picture
    uint64_t m_Pixels = 0;
};

void LoadEveryItem()
{
    for (const CListOfImages& list : ShippedLists()) {
        for (unsigned int i = 0; i < list.m_pList->GetNumItems(); ++i)
            if (!list.m_pList->LoadItem(i))
                Fail(list.m_pList->GetString(i), "the list could not load it");
        list.m_pList->UnloadAllItems();
    }
}

std::filesystem::path DataCopy() { return std::filesystem::temp_directory_path() / kDataCopy; }

// The data copy, the game's settings for loading, the lists enumerated, and every cache built
// once (the first start).
void PrepareData()
{
    static bool s_Done = false;
    if (s_Done)
        return;
    s_Done = true;
    RegisterClassRecordTable(&g_ClassRecordTable_image);
    UseShippedDataCopy(kDataCopy);
    // The game's set-up: no run-length compression of loaded images.
    CFilterRLEColor0::GlobalEnableRLE(false);
    CFrameFilter chain;
    chain.Add(CFrameFilter::FilterType_ChangeDepthDither);
    UiTextures().SetStartingFrameFilter(&chain);
    DefaultFrameList.BuildObjectList(nullptr, "Resources", 0);
    UiTextures().BuildObjectList(nullptr, "Interface/Textures", 0);
    DefaultSequenceList.BuildObjectList(nullptr, "Resources", 0);
}

// Folders and caches written a moment ago make the file layer look at them again (their times
// may not have moved yet); a later start of the game finds them long settled.
void SettleFolders()
{
    const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::error_code ignored;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(DataCopy() / "Cache"))
        if (entry.is_directory())
            std::filesystem::last_write_time(entry.path(), past, ignored);
    std::filesystem::last_write_time(DataCopy() / "Cache", past, ignored);
}

// ---- The peers ----

struct CPeerImage {
    std::unique_ptr<unsigned char[]> m_Pixels;  // B, G, R, A (or X) bytes
    std::unique_ptr<unsigned char[]> m_Alpha;   // lossy: the alpha block inflated (still delta-coded)
    uint32_t m_Width = 0, m_Height = 0;
};

// libpng: a file from disk to B, G, R, A rows.
bool LibpngDecode(const std::string& path, CPeerImage* out)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = png && info;
    std::vector<png_bytep> rows;
    if (ok && setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_read_info(png, info);
        png_set_bgr(png);
        png_read_update_info(png, info);
        out->m_Width = png_get_image_width(png, info);
        out->m_Height = png_get_image_height(png, info);
        out->m_Pixels.reset(new unsigned char[size_t(out->m_Width) * out->m_Height * 4]);
        rows.resize(out->m_Height);
        for (uint32_t y = 0; y < out->m_Height; ++y)
            rows[y] = out->m_Pixels.get() + size_t(y) * out->m_Width * 4;
        png_read_image(png, rows.data());
        png_read_end(png, nullptr);
    } else {
        ok = false;
    }
    png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr);
    std::fclose(file);
    return ok;
}

// A B, G, R, A picture written as an 8-bit RGBA PNG with libpng's defaults.
void WritePNG(const std::string& path, const unsigned char* bgra, uint32_t width, uint32_t height)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!file || !png || !info || setjmp(png_jmpbuf(png)))
        Fail(path, "the peer's PNG could not be written");
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_bgr(png);
    for (uint32_t y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(bgra + size_t(y) * width * 4));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

void OnJpegError(j_common_ptr info)
{
    char text[JMSG_LENGTH_MAX];
    info->err->format_message(info, text);
    Fail("libjpeg", text);
}

// libjpeg-turbo and zlib: the lossy body of a cache file read from disk; the JPEG decoded
// straight into B, G, R, X pixels, the alpha block inflated.
bool LibjpegDecode(const CCachedImage& image, CBytes* file, CPeerImage* out)
{
    FILE* stream = std::fopen(image.m_HostPath.c_str(), "rb");
    if (!stream)
        return false;
    std::fseek(stream, 0, SEEK_END);
    file->resize(size_t(std::ftell(stream)));
    std::fseek(stream, 0, SEEK_SET);
    const bool read = std::fread(file->data(), 1, file->size(), stream) == file->size();
    std::fclose(stream);
    if (!read)
        return false;
    const unsigned char* body = file->data() + image.m_BodyAt;
    const uint32_t length = LE32(body + 1);
    const unsigned char* jpeg = body + 5;

    jpeg_decompress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    error.error_exit = OnJpegError;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, jpeg, length - 4);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    out->m_Width = info.output_width;
    out->m_Height = info.output_height;
    out->m_Pixels.reset(new unsigned char[size_t(out->m_Width) * out->m_Height * 4]);
    JSAMPROW rows[16];
    while (info.output_scanline < info.output_height) {
        const unsigned int first = info.output_scanline;
        const unsigned int count = std::min(16u, info.output_height - first);
        for (unsigned int r = 0; r < count; ++r)
            rows[r] = out->m_Pixels.get() + size_t(first + r) * out->m_Width * 4;
        jpeg_read_scanlines(&info, rows, count);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);

    const unsigned char* block = body + 1 + length;
    const uint32_t packed = LE32(block + 1);
    uLongf unpacked = LE32(block + 5);
    out->m_Alpha.reset(new unsigned char[unpacked]);
    return block[0] == 1 && uncompress(out->m_Alpha.get(), &unpacked, block + 9, packed) == Z_OK;
}

// ---- The caches ----

bool EngineLoadBody(const CCachedImage& image, CFrame* frame)
{
    CFile file;
    if (!file.Open(image.m_CacheName.c_str(), FILE_READ | FILE_IN_MEMORY))
        return false;
    file.SeekAbsolute(int64_t(image.m_BodyAt));
    return CFrameStorage::LoadCompressedFromOpenFile(frame, &file);
}

// Every list item's cache, its form, and for the lossless ones the PNG of the same picture.
std::vector<CCachedImage> FindCaches()
{
    std::vector<CCachedImage> caches;
    const std::filesystem::path pngFolder = DataCopy() / "PeerPNG";
    std::filesystem::create_directories(pngFolder);
    for (const CListOfImages& list : ShippedLists()) {
        for (unsigned int i = 0; i < list.m_pList->GetNumItems(); ++i) {
            CCachedImage image;
            image.m_pList = list.m_pList;
            image.m_Index = i;
            image.m_Item = std::string(list.m_Folder) + "/" + list.m_pList->GetString(i);
            image.m_CacheName = "Cache/" + image.m_Item + list.m_Extension;
            image.m_HostPath = (DataCopy() / image.m_CacheName).string();
            const CBytes bytes = ReadHostFile(image.m_HostPath);
            if (bytes.size() < 9)
                Fail(image.m_Item, "it has no cache");
            // A sequence's text block comes first; a frame's two offsets.
            image.m_BodyAt = list.m_pList == &DefaultSequenceList ? 9 + LE32(bytes.data() + 1) : 8;
            if (image.m_BodyAt >= bytes.size())
                continue;  // a sequence without frames
            image.m_Lossless = bytes[image.m_BodyAt] == 1;

            CFrame frame;
            if (!EngineLoadBody(image, &frame))
                Fail(image.m_Item, "the engine could not read its cache");
            image.m_Pixels = uint64_t(frame.GetWidth()) * frame.GetHeight();
            if (image.m_Lossless) {
                image.m_PeerPNG = (pngFolder / (std::to_string(caches.size()) + ".png")).string();
                WritePNG(image.m_PeerPNG, frame.GetBuffer(), frame.GetWidth(), frame.GetHeight());
            }
            caches.push_back(image);
        }
    }
    return caches;
}

// Both decodes of every cache, byte for byte: libpng gives back the cached picture exactly, and
// libjpeg-turbo's decode of the same JPEG has the engine's colours, the inflated alpha (its
// deltas undone) the engine's alpha.
void CheckAgainstPeers(const std::vector<CCachedImage>& caches)
{
    CBytes file;
    for (const CCachedImage& image : caches) {
        CFrame frame;
        if (!EngineLoadBody(image, &frame))
            Fail(image.m_Item, "the engine could not read its cache");
        CPeerImage peer;
        if (!(image.m_Lossless ? LibpngDecode(image.m_PeerPNG, &peer) : LibjpegDecode(image, &file, &peer)))
            Fail(image.m_Item, "the peer could not decode it");
        if (peer.m_Width != frame.GetWidth() || peer.m_Height != frame.GetHeight() ||
            frame.GetScanWidth() != frame.GetWidth())
            Fail(image.m_Item, "the sizes differ");
        const size_t n = size_t(peer.m_Width) * peer.m_Height;
        if (!image.m_Lossless) {
            CFrameStorage::DeltaDecode(peer.m_Alpha.get(), n);
            for (size_t p = 0; p < n; ++p)
                peer.m_Pixels[p * 4 + 3] = peer.m_Alpha[p];
        }
        if (std::memcmp(peer.m_Pixels.get(), frame.GetBuffer(), n * 4) != 0)
            Fail(image.m_Item,
                 image.m_Lossless ? "differs from libpng's decode" : "differs from libjpeg-turbo's decode");
    }
}

struct CShipped {
    std::vector<CCachedImage> m_Caches;
    double m_BuildSeconds = 0;
};

CShipped& Shipped()
{
    static CShipped* s_pShipped = [] {
        PrepareData();
        auto* shipped = new CShipped;
        const auto start = std::chrono::steady_clock::now();
        LoadEveryItem();
        shipped->m_BuildSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        SettleFolders();
        // A later start builds nothing again: every cache stays as it was.
        std::vector<std::pair<std::string, std::filesystem::file_time_type>> times;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(DataCopy() / "Cache"))
            if (entry.is_regular_file())
                times.emplace_back(entry.path().string(), entry.last_write_time());
        LoadEveryItem();
        for (const auto& [path, time] : times)
            if (std::filesystem::last_write_time(path) != time)
                Fail(path, "built again on a later start");
        shipped->m_Caches = FindCaches();
        CheckAgainstPeers(shipped->m_Caches);
        unsigned int counts[2] = {0, 0};
        for (const CCachedImage& image : shipped->m_Caches)
            ++counts[image.m_Lossless];
        std::fprintf(stderr, "ImageBench: %u lossless and %u lossy caches, all equal to their peers' decodes\n",
                     counts[1], counts[0]);
        return shipped;
    }();
    return *s_pShipped;
}

enum EForms { kLossless = 1, kLossy = 2, kBoth = 3 };

bool InForms(const CCachedImage& image, int forms) { return (forms & (image.m_Lossless ? kLossless : kLossy)) != 0; }

void SetRates(benchmark::State& state, int forms)
{
    int64_t images = 0;
    uint64_t pixels = 0;
    for (const CCachedImage& image : Shipped().m_Caches)
        if (InForms(image, forms)) {
            ++images;
            pixels += image.m_Pixels;
        }
    state.SetItemsProcessed(int64_t(state.iterations()) * images);
    state.counters["MPix/s"] =
        benchmark::Counter(double(pixels) * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

// The engine: each cache body read into a new frame.
void BM_CacheBody_Engine(benchmark::State& state, int forms)
{
    const std::vector<CCachedImage>& caches = Shipped().m_Caches;
    for (auto _ : state)
        for (const CCachedImage& image : caches)
            if (InForms(image, forms)) {
                CFrame frame;
                benchmark::DoNotOptimize(EngineLoadBody(image, &frame));
            }
    SetRates(state, forms);
}

// The peers on the same pictures: libpng for the lossless ones, libjpeg-turbo and zlib for the
// lossy ones, each into new pixels as a loaded image has them.
void BM_CacheBody_Peer(benchmark::State& state, int forms)
{
    const std::vector<CCachedImage>& caches = Shipped().m_Caches;
    CBytes file;
    for (auto _ : state)
        for (const CCachedImage& image : caches)
            if (InForms(image, forms)) {
                CPeerImage peer;
                benchmark::DoNotOptimize(image.m_Lossless ? LibpngDecode(image.m_PeerPNG, &peer)
                                                          : LibjpegDecode(image, &file, &peer));
            }
    SetRates(state, forms);
}

// The whole load of each item as a later start of the game does it (no peer loads the game's
// lists: beside the cache's decode this is the game's own bookkeeping).
void BM_ListLoad_Engine(benchmark::State& state, int forms)
{
    const std::vector<CCachedImage>& caches = Shipped().m_Caches;
    for (auto _ : state)
        for (const CCachedImage& image : caches)
            if (InForms(image, forms)) {
                benchmark::DoNotOptimize(image.m_pList->LoadItem(image.m_Index));
                image.m_pList->UnloadItem(image.m_Index);
            }
    SetRates(state, forms);
}

// The first start: every cache built from the sources (decode, load filters, both encodings,
// the cache written and read back).
void BM_BuildCaches(benchmark::State& state)
{
    Shipped();
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(DataCopy() / "Cache");
        state.ResumeTiming();
        LoadEveryItem();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(Shipped().m_Caches.size()));
}

}  // namespace

BENCHMARK_CAPTURE(BM_CacheBody_Engine, Lossless, kLossless)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CacheBody_Peer, Lossless_Libpng, kLossless)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CacheBody_Engine, Lossy, kLossy)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CacheBody_Peer, Lossy_Libjpeg, kLossy)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CacheBody_Engine, All, kBoth)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CacheBody_Peer, All, kBoth)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ListLoad_Engine, Lossless, kLossless)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ListLoad_Engine, Lossy, kLossy)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ListLoad_Engine, All, kBoth)->Unit(benchmark::kMillisecond);
// Last: it removes the caches and builds them again.
BENCHMARK(BM_BuildCaches)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
