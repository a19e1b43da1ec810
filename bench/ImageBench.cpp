// The shipped images as the game's start-up loads them, against libpng reading the same
// pictures. The game is started once over a copy of the data folder (its first start, which
// builds the caches of what it loads), and every image its lists load on the way to the main
// menu is noted in the order of loading: the list (the stand-alone frames below "Resources", the
// window textures, the sequences) and the item. A later start loads those items again, from
// their caches, in that order:
// - StartUp_Engine: each item unloaded, then loaded again through its own list in the noted
//   order, as a later start does it (file times, options file, sequence properties, the cache's
//   decode, the final step);
// - StartUp_Libpng: libpng reading, in the same order, a PNG file of each of the same pictures
//   (the picture the cache holds: a frame, or a sequence's atlas of frames), from disk, decoded
//   to B, G, R, A rows;
// - CacheBody_Engine: the cache bodies alone (file opened and read, body decoded into a frame);
// - BuildCaches: the first start's build of the same items' caches from their sources.
// Before any timing every picture is decoded by both sides and compared byte for byte; a
// difference aborts the run.

#include <benchmark/benchmark.h>

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "StartedGame.h"
#include "image/FrameList.h"
#include "image/FrameStorage.h"
#include "image/SequenceList.h"
#include "runtime/File.h"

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

std::filesystem::path DataCopy() { return std::filesystem::temp_directory_path() / kDataCopy; }

// ---- The start-up's loads ----

// One image the start-up loaded: its list and item, its cache and the cache body's place.
struct CStartUpImage {
    CObjectFileArray* m_pList = nullptr;
    unsigned int m_Index = 0;
    std::string m_Item;       // for messages
    std::string m_CacheName;  // the engine's name, "Cache/..."
    std::string m_HostPath;
    size_t m_BodyAt = 0;
    std::string m_PeerPNG;  // a PNG of the cached picture
    uint64_t m_Pixels = 0;
};

std::vector<std::pair<CObjectFileArray*, unsigned int>>& NotedLoads()
{
    static std::vector<std::pair<CObjectFileArray*, unsigned int>> s_Loads;
    return s_Loads;
}

// The image lists, each with its folder below the data folder and its caches' extension.
struct CImageList {
    CObjectFileArray* m_pList;
    const char* m_Folder;
    const char* m_Extension;
};

const CImageList* ImageListOf(const CObjectFileArray* list)
{
    static const CImageList s_Lists[] = {{&DefaultFrameList, "Resources", ".Frame"},
                                         {&UiTextureFrameList, "Interface/Textures", ".Frame"},
                                         {&DefaultSequenceList, "Resources", ".Sequence"}};
    for (const CImageList& known : s_Lists)
        if (known.m_pList == list)
            return &known;
    return nullptr;
}

void NoteLoad(CObjectFileArray* list, unsigned int index)
{
    if (ImageListOf(list))
        NotedLoads().emplace_back(list, index);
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

void UnloadNoted()
{
    for (const auto& [list, index] : NotedLoads())
        list->UnloadItem(index);
}

// Every noted item loaded again, in the order noted, through its own list.
void LoadNoted()
{
    for (const auto& [list, index] : NotedLoads())
        if (!list->LoadItem(index))
            Fail(list->GetString(index), "the list could not load it");
}

// ---- libpng ----

struct CPeerImage {
    std::unique_ptr<unsigned char[]> m_Pixels;  // B, G, R, A bytes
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

// ---- The caches ----

bool EngineLoadBody(const CStartUpImage& image, CFrame* frame)
{
    CFile file;
    if (!file.Open(image.m_CacheName.c_str(), FILE_READ | FILE_IN_MEMORY))
        return false;
    file.SeekAbsolute(int64_t(image.m_BodyAt));
    return CFrameStorage::LoadCompressedFromOpenFile(frame, &file);
}

// Each noted item's cache and a PNG of the picture it holds, in the order noted.
std::vector<CStartUpImage> FindImages()
{
    std::vector<CStartUpImage> images;
    const std::filesystem::path pngFolder = DataCopy() / "PeerPNG";
    std::filesystem::create_directories(pngFolder);
    for (const auto& [list, index] : NotedLoads()) {
        const CImageList* known = ImageListOf(list);
        CStartUpImage image;
        image.m_pList = list;
        image.m_Index = index;
        image.m_Item = std::string(known->m_Folder) + "/" + list->GetString(index);
        image.m_CacheName = "Cache/" + image.m_Item + known->m_Extension;
        image.m_HostPath = (DataCopy() / image.m_CacheName).string();
        const CBytes bytes = ReadHostFile(image.m_HostPath);
        if (bytes.size() < 9)
            Fail(image.m_Item, "it has no cache");
        // A sequence's text block comes first; a frame's two offsets.
        image.m_BodyAt = list == &DefaultSequenceList ? 9 + LE32(bytes.data() + 1) : 8;
        if (image.m_BodyAt >= bytes.size())
            Fail(image.m_Item, "its cache holds no picture");
        CFrame frame;
        if (!EngineLoadBody(image, &frame))
            Fail(image.m_Item, "the engine could not read its cache");
        image.m_Pixels = uint64_t(frame.GetWidth()) * frame.GetHeight();
        image.m_PeerPNG = (pngFolder / (std::to_string(images.size()) + ".png")).string();
        WritePNG(image.m_PeerPNG, frame.GetBuffer(), frame.GetWidth(), frame.GetHeight());
        images.push_back(image);
    }
    return images;
}

// Both decodes of every picture, byte for byte.
void CheckAgainstLibpng(const std::vector<CStartUpImage>& images)
{
    for (const CStartUpImage& image : images) {
        CFrame frame;
        if (!EngineLoadBody(image, &frame))
            Fail(image.m_Item, "the engine could not read its cache");
        CPeerImage peer;
        if (!LibpngDecode(image.m_PeerPNG, &peer))
            Fail(image.m_Item, "libpng could not decode it");
        if (peer.m_Width != frame.GetWidth() || peer.m_Height != frame.GetHeight() ||
            frame.GetScanWidth() != frame.GetWidth())
            Fail(image.m_Item, "the sizes differ");
        if (std::memcmp(peer.m_Pixels.get(), frame.GetBuffer(), size_t(peer.m_Width) * peer.m_Height * 4) != 0)
            Fail(image.m_Item, "differs from libpng's decode");
    }
}

struct CShipped {
    std::vector<CStartUpImage> m_Images;
};

CShipped& Shipped()
{
    static CShipped* s_pShipped = [] {
        namespace fs = std::filesystem;
        fs::remove_all(DataCopy());
        fs::copy(ORB_DATA_DIR, DataCopy(), fs::copy_options::recursive);
        fs::remove_all(DataCopy() / "Cache");
        CObjectFileArray::SetItemLoadedObserver(&NoteLoad);
        const bool started = StartGameOnce("orb-imagebench", 32, DataCopy().c_str());
        CObjectFileArray::SetItemLoadedObserver(nullptr);
        if (!started)
            Fail("the game", "did not start");
        if (NotedLoads().empty())
            Fail("the game", "loaded no images on its way to the menu");
        SettleFolders();
        // A later start builds nothing again: every cache stays as it was.
        std::vector<std::pair<std::string, fs::file_time_type>> times;
        for (const auto& entry : fs::recursive_directory_iterator(DataCopy() / "Cache"))
            if (entry.is_regular_file())
                times.emplace_back(entry.path().string(), entry.last_write_time());
        UnloadNoted();
        LoadNoted();
        for (const auto& [path, time] : times)
            if (fs::last_write_time(path) != time)
                Fail(path, "built again on a later start");
        auto* shipped = new CShipped;
        shipped->m_Images = FindImages();
        CheckAgainstLibpng(shipped->m_Images);
        std::fprintf(stderr, "ImageBench: the start-up loads %zu images, all equal to libpng's decodes of them\n",
                     shipped->m_Images.size());
        return shipped;
    }();
    return *s_pShipped;
}

void SetRates(benchmark::State& state)
{
    uint64_t pixels = 0;
    for (const CStartUpImage& image : Shipped().m_Images)
        pixels += image.m_Pixels;
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(Shipped().m_Images.size()));
    state.counters["MPix/s"] =
        benchmark::Counter(double(pixels) * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

// The start-up's loads as a later start makes them, through the game's lists.
void BM_StartUp_Engine(benchmark::State& state)
{
    Shipped();
    for (auto _ : state) {
        state.PauseTiming();
        UnloadNoted();
        state.ResumeTiming();
        LoadNoted();
    }
    SetRates(state);
}
BENCHMARK(BM_StartUp_Engine)->Unit(benchmark::kMillisecond);

// libpng reading the same pictures in the same order, each into new pixels.
void BM_StartUp_Libpng(benchmark::State& state)
{
    const std::vector<CStartUpImage>& images = Shipped().m_Images;
    for (auto _ : state)
        for (const CStartUpImage& image : images) {
            CPeerImage peer;
            benchmark::DoNotOptimize(LibpngDecode(image.m_PeerPNG, &peer));
        }
    SetRates(state);
}
BENCHMARK(BM_StartUp_Libpng)->Unit(benchmark::kMillisecond);

// The cache bodies alone, each read into a new frame.
void BM_CacheBody_Engine(benchmark::State& state)
{
    const std::vector<CStartUpImage>& images = Shipped().m_Images;
    for (auto _ : state)
        for (const CStartUpImage& image : images) {
            CFrame frame;
            benchmark::DoNotOptimize(EngineLoadBody(image, &frame));
        }
    SetRates(state);
}
BENCHMARK(BM_CacheBody_Engine)->Unit(benchmark::kMillisecond);

// The first start: the same items' caches built from their sources (decode, load filters, both
// encodings, the cache written and read back). Last: it removes the caches.
void BM_BuildCaches(benchmark::State& state)
{
    Shipped();
    for (auto _ : state) {
        state.PauseTiming();
        UnloadNoted();
        std::filesystem::remove_all(DataCopy() / "Cache");
        state.ResumeTiming();
        LoadNoted();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(Shipped().m_Images.size()));
}
BENCHMARK(BM_BuildCaches)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
