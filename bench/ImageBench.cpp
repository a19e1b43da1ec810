// The shipped images as the game loads them from their caches, against libpng reading the same
// pictures. The game is started once over a copy of the data folder (its first start, which
// builds the caches of what it loads), and every image its lists load on the way to the main
// menu is noted in the order of loading: the list (the stand-alone frames below "Resources", the
// window textures, the sequences) and the item. Two sets of loads are timed:
// - StartUp: the noted items, in the noted order, as a later start loads them, with nothing else
//   of those lists loaded;
// - EveryPicture: every item of the three lists (each list in the order the start-up builds
//   them, its items in list order), as the game loads them on first use during play; their
//   caches are built by loading each once, after the start-up's set has been timed.
// For each set:
// - <set>_Engine: each item unloaded, then loaded again through its own list (file times,
//   options file, sequence properties, the cache's decode, the final step);
// - <set>_Libpng: libpng reading, in the same order, a PNG file of each of the same pictures
//   (the picture the cache holds: a frame, or a sequence's atlas of frames), from disk, decoded
//   to B, G, R, A rows;
// and for the start-up's set also
// - CacheBody_Engine: the cache bodies alone (file opened and read, body decoded into a frame);
// - BuildCaches: the first start's build of the same items' caches from their sources.
// The PNG files are libpng's best configuration for these pictures: written at level 9 with the
// Sub filter on every row, they are smaller than with libpng's default adaptive filters and take
// about 30 % less time to decode (the simplified API and reads from memory decode no faster).
// Before any timing every picture is decoded by both sides and compared byte for byte, and the
// frames each list load made are compared with libpng's decode of their cache's picture; a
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
#include <utility>
#include <vector>

#include "StartedGame.h"
#include "image/FrameList.h"
#include "image/FrameStorage.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "runtime/File.h"

namespace {

const char kDataCopy[] = "orbimagebench";

using CBytes = std::vector<unsigned char>;
using CLoads = std::vector<std::pair<CObjectFileArray*, unsigned int>>;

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

// ---- The game's loads ----

// One image a list loaded: its list and item, its cache and the cache body's place.
struct CListImage {
    CObjectFileArray* m_pList = nullptr;
    unsigned int m_Index = 0;
    std::string m_Item;       // for messages
    std::string m_CacheName;  // the engine's name, "Cache/..."
    std::string m_HostPath;
    size_t m_BodyAt = 0;
    std::string m_PeerPNG;  // a PNG of the cached picture
    uint64_t m_Pixels = 0;
};

CLoads& NotedLoads()
{
    static CLoads s_Loads;
    return s_Loads;
}

// The image lists, each with its folder below the data folder and its caches' extension, in the
// order the start-up builds them.
struct CImageList {
    CObjectFileArray* m_pList;
    const char* m_Folder;
    const char* m_Extension;
};

const CImageList kImageLists[] = {{&DefaultFrameList, "Resources", ".Frame"},
                                  {&UiTextureFrameList, "Interface/Textures", ".Frame"},
                                  {&DefaultSequenceList, "Resources", ".Sequence"}};

const CImageList* ImageListOf(const CObjectFileArray* list)
{
    for (const CImageList& known : kImageLists)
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

void Unload(const CLoads& loads)
{
    for (const auto& [list, index] : loads)
        list->UnloadItem(index);
}

// Every item loaded again, in the order given, through its own list.
void Load(const CLoads& loads)
{
    for (const auto& [list, index] : loads)
        if (!list->LoadItem(index))
            Fail(list->GetString(index), "the list could not load it");
}

// Every item of the image lists, each list in the start-up's order, its items in list order.
CLoads EveryItem()
{
    CLoads loads;
    for (const CImageList& known : kImageLists)
        for (unsigned int i = 0, n = known.m_pList->GetNumItems(); i < n; ++i)
            loads.emplace_back(known.m_pList, i);
    return loads;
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

// A B, G, R, A picture written as an 8-bit RGBA PNG at level 9 with the Sub filter.
void WritePNG(const std::string& path, const unsigned char* bgra, uint32_t width, uint32_t height)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!file || !png || !info || setjmp(png_jmpbuf(png)))
        Fail(path, "the peer's PNG could not be written");
    png_init_io(png, file);
    png_set_compression_level(png, 9);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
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

bool EngineLoadBody(const CListImage& image, CFrame* frame)
{
    CFile file;
    if (!file.Open(image.m_CacheName.c_str(), FILE_READ | FILE_IN_MEMORY))
        return false;
    file.SeekAbsolute(int64_t(image.m_BodyAt));
    return CFrameStorage::LoadCompressedFromOpenFile(frame, &file);
}

// Whether a frame the list made holds, as plain 32-bit rows, the peer's pixels of the rectangle
// that starts at column left.
bool FrameShowsPeer(const CFrame* frame, const CPeerImage& peer, uint32_t left)
{
    if (!frame->GetBuffer() || frame->IsCompressed() || frame->GetBitDepth() != 32 || !frame->GetYTable() ||
        left + frame->GetWidth() > peer.m_Width || frame->GetHeight() > peer.m_Height)
        return false;
    for (unsigned int y = 0; y < frame->GetHeight(); ++y)
        if (std::memcmp(frame->GetBuffer() + size_t(frame->GetYTable()[y]) * 4,
                        peer.m_Pixels.get() + (size_t(y) * peer.m_Width + left) * 4,
                        size_t(frame->GetWidth()) * 4) != 0)
            return false;
    return true;
}

// What the list load made, against libpng's decode of the cache's picture: a frame is the whole
// picture; a sequence's frames stand side by side in it from the left, in slot order.
void CheckListLoad(const CListImage& image, const CPeerImage& peer)
{
    CObject* object = image.m_pList->LoadItem(image.m_Index);
    if (image.m_pList == &DefaultSequenceList) {
        CSequence* sequence = TemplateSafeCast<CSequence>(object);
        if (!sequence)
            Fail(image.m_Item, "the list made no sequence of it");
        uint32_t left = 0;
        for (unsigned int i = 0; i < sequence->GetTotalFrames(); ++i) {
            // An empty slot takes no room; a frame takes its width, rows or none.
            const CFrame* frame = sequence->GetpFrame(i);
            if (!frame)
                continue;
            if (frame->GetWidth() != 0 && frame->GetHeight() != 0 && !FrameShowsPeer(frame, peer, left))
                Fail(image.m_Item, "a frame of the loaded sequence differs from libpng's decode");
            left += frame->GetWidth();
        }
        if (left != peer.m_Width)
            Fail(image.m_Item, "the loaded sequence's frames do not fill its picture");
        return;
    }
    const CFrame* frame = TemplateSafeCast<CFrame>(object);
    if (!frame || frame->GetWidth() != peer.m_Width || frame->GetHeight() != peer.m_Height ||
        !FrameShowsPeer(frame, peer, 0))
        Fail(image.m_Item, "the loaded frame differs from libpng's decode");
}

// Each item's cache and a PNG of the picture it holds, in the order given; items whose cache
// holds no picture (a sequence of empty frames) are left out.
std::vector<CListImage> FindImages(const CLoads& loads, const char* setName)
{
    std::vector<CListImage> images;
    const std::filesystem::path pngFolder = DataCopy() / "PeerPNG" / setName;
    std::filesystem::create_directories(pngFolder);
    for (const auto& [list, index] : loads) {
        const CImageList* known = ImageListOf(list);
        CListImage image;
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
        if (image.m_BodyAt > bytes.size())
            Fail(image.m_Item, "its cache is cut short");
        if (image.m_BodyAt == bytes.size())
            continue;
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

// Both decodes of every picture, byte for byte, and the list's load against libpng's.
void CheckAgainstLibpng(const std::vector<CListImage>& images)
{
    for (const CListImage& image : images) {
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
        CheckListLoad(image, peer);
    }
}

// One set of loads: the items in their order, and the pictures libpng reads for them.
struct CLoadSet {
    CLoads m_Loads;
    std::vector<CListImage> m_Images;
    uint64_t m_Pixels = 0;
};

void MakeLoadSet(CLoadSet* set, CLoads loads, const char* name)
{
    set->m_Loads = std::move(loads);
    set->m_Images = FindImages(set->m_Loads, name);
    CheckAgainstLibpng(set->m_Images);
    for (const CListImage& image : set->m_Images)
        set->m_Pixels += image.m_Pixels;
    std::fprintf(stderr,
                 "ImageBench: %s: %zu loads, %zu pictures of %.1f million pixels, all equal to libpng's decodes "
                 "of them\n",
                 name, set->m_Loads.size(), set->m_Images.size(), double(set->m_Pixels) / 1e6);
}

// The loads, made again after every cache has settled, build nothing: every cache stays as it
// was.
void CheckNothingIsBuiltAgain(const CLoads& loads)
{
    namespace fs = std::filesystem;
    SettleFolders();
    std::vector<std::pair<std::string, fs::file_time_type>> times;
    for (const auto& entry : fs::recursive_directory_iterator(DataCopy() / "Cache"))
        if (entry.is_regular_file())
            times.emplace_back(entry.path().string(), entry.last_write_time());
    Unload(loads);
    Load(loads);
    for (const auto& [path, time] : times)
        if (fs::last_write_time(path) != time)
            Fail(path, "built again on a later load");
}

// The start-up's set, from the game's first start. Only what the start-up loads is loaded while
// it is timed (the benchmarks of every picture come after it), as in a later start; the
// allocator has then seen what a start has, not the pictures of a whole campaign.
const CLoadSet& StartUpSet()
{
    static const CLoadSet* s_pSet = [] {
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
        CheckNothingIsBuiltAgain(NotedLoads());
        auto* set = new CLoadSet;
        MakeLoadSet(set, NotedLoads(), "StartUp");
        return set;
    }();
    return *s_pSet;
}

// Every picture's set: the first load of each item builds its cache, as its first use in play
// does.
const CLoadSet* s_pEveryPictureSet = nullptr;

const CLoadSet& EveryPictureSet()
{
    if (!s_pEveryPictureSet) {
        StartUpSet();
        const CLoads every = EveryItem();
        Load(every);
        CheckNothingIsBuiltAgain(every);
        auto* set = new CLoadSet;
        MakeLoadSet(set, every, "EveryPicture");
        s_pEveryPictureSet = set;
    }
    return *s_pEveryPictureSet;
}

void SetRates(benchmark::State& state, const CLoadSet& set)
{
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(set.m_Loads.size()));
    state.counters["MPix/s"] =
        benchmark::Counter(double(set.m_Pixels) * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}

// The set's loads as the game makes them, through the game's lists.
void TimeEngine(benchmark::State& state, const CLoadSet& set)
{
    for (auto _ : state) {
        state.PauseTiming();
        Unload(set.m_Loads);
        state.ResumeTiming();
        Load(set.m_Loads);
    }
    SetRates(state, set);
}

// libpng reading the same pictures in the same order, each into new pixels.
void TimeLibpng(benchmark::State& state, const CLoadSet& set)
{
    for (auto _ : state)
        for (const CListImage& image : set.m_Images) {
            CPeerImage peer;
            benchmark::DoNotOptimize(LibpngDecode(image.m_PeerPNG, &peer));
        }
    SetRates(state, set);
}

void BM_StartUp_Engine(benchmark::State& state) { TimeEngine(state, StartUpSet()); }
BENCHMARK(BM_StartUp_Engine)->Unit(benchmark::kMillisecond);

void BM_StartUp_Libpng(benchmark::State& state) { TimeLibpng(state, StartUpSet()); }
BENCHMARK(BM_StartUp_Libpng)->Unit(benchmark::kMillisecond);

// The start-up's cache bodies alone, each read into a new frame.
void BM_CacheBody_Engine(benchmark::State& state)
{
    const CLoadSet& set = StartUpSet();
    for (auto _ : state)
        for (const CListImage& image : set.m_Images) {
            CFrame frame;
            benchmark::DoNotOptimize(EngineLoadBody(image, &frame));
        }
    SetRates(state, set);
}
BENCHMARK(BM_CacheBody_Engine)->Unit(benchmark::kMillisecond);

void BM_EveryPicture_Engine(benchmark::State& state) { TimeEngine(state, EveryPictureSet()); }
BENCHMARK(BM_EveryPicture_Engine)->Unit(benchmark::kMillisecond);

void BM_EveryPicture_Libpng(benchmark::State& state) { TimeLibpng(state, EveryPictureSet()); }
BENCHMARK(BM_EveryPicture_Libpng)->Unit(benchmark::kMillisecond);

// The first start: the start-up's items' caches built from their sources (decode, load filters,
// both encodings, the cache written and read back). Last: it removes the caches.
void BM_BuildCaches(benchmark::State& state)
{
    const CLoadSet& startUp = StartUpSet();
    for (auto _ : state) {
        state.PauseTiming();
        if (s_pEveryPictureSet)
            Unload(s_pEveryPictureSet->m_Loads);
        Unload(startUp.m_Loads);
        std::filesystem::remove_all(DataCopy() / "Cache");
        state.ResumeTiming();
        Load(startUp.m_Loads);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(startUp.m_Loads.size()));
}
BENCHMARK(BM_BuildCaches)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
