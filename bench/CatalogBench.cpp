// The catalog: reading a catalog reply of 5,000 published level sets (the directory object text,
// the CSV header and one line per set) into the catalog, and one filtering pass over it with a
// search, a date limit and the list's sort by the default "Overall Rating" order; milliseconds
// per run. No peer library reads this reply or filters these records, so there is nothing to run
// beside them: the figures are absolute.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "TempDataFolder.h"

#include "game/catalog/CatalogData.h"
#include "game/catalog/CatalogFilter.h"
#include "game/catalog/CatalogList.h"
#include "game/progress/Stats.h"
#include "gui/Header.h"
#include "game/catalog/WebTransfer.h"
#include "object/ObjectStream.h"
#include "runtime/File.h"
#include "runtime/MemFile.h"
#include "object/VirtualTree.h"

namespace {

constexpr unsigned int kLines = 5000;
// 2026-03-15 12:00:00 UTC.
time_t FixedClock() { return 1773576000; }

// A reply as the catalog server sends it: the directory, the header and kLines sets with
// varied authors, dates, ratings and tags.
std::string MakeReply()
{
    std::string reply =
        "CCatalogWebResponse\n{\n\tSuccess=1\n\tSessionID=bench\n\tDownload URL=http://127.0.0.1/sets/\n}\n"
        "ID,Name,Description,Author,Tags,imageurl,Rounds,Date,overall_rating,overall_ratings,fun_rating,"
        "fun_ratings,graphics_rating,graphics_ratings,Downloads,GameVersion,Featured,Prerelease,also_like,"
        "required_build\n";
    const char* const authors[] = {"Ann Smith", "bob", "Carla Ray", "Dmitri", "eve", "Farah Quell", "Gus"};
    const char* const tags[] = {"Kids;Puzzle", "Fast", "Space;Hard", "", "Puzzle;Long", "Classic"};
    char line[512];
    for (unsigned int i = 1; i <= kLines; ++i) {
        std::snprintf(line, sizeof line,
                      "%u,Level Set %u; Part %u,A description of set %u with some words in it,%s,%s,img/%u.png,%u,"
                      "20%02u-%02u-%02u,%u.%u,%u,%u.5,%u,%u.25,%u,%u,%u,%u,%u,%u;%u;%u,%u\n",
                      i, i, i % 7, i, authors[i % 7], tags[i % 6], i, 5 + i % 40, 20 + i % 7, 1 + i % 12, 1 + i % 28,
                      1 + i % 15, i % 10, i % 300, 1 + i % 14, i % 200, 1 + i % 13, i % 150, i * 37,
                      i % 3 == 0 ? 2u : 3u, i % 97 == 0 ? 1u : 0u, i % 50 == 0 ? 1u : 0u, (i * 7) % kLines,
                      (i * 11) % kLines, (i * 13) % kLines, 100 + i % 5);
        reply += line;
    }
    return reply;
}

// The process's statistics over a temporary user folder, one profile.
struct Setting {
    Setting()
    {
        CStats::Instance()->Load();
        SetCatalogClock(&FixedClock);
    }
    CTempDataFolder m_Folder{"orbcatalogbench"};
};

// Reads the reply's directory record and then its lines into the catalog, as the catalog
// request's completion does (without its cache file and local sets).
void ReadReply(const std::string& reply)
{
    auto* page = new CMemFileBuf;
    page->OpenReadOnly(reply.data(), uint32_t(reply.size()));
    CWebResponse* response = CWebTransfer::ReadWebResponse(page, 200, CJString());
    const int64_t position = page->GetPosition();
    CObjectStream stream;
    stream.Open(page, FILE_READ, CObjectStream::eReferencesOff);
    stream.SetDataIsFromOutside(true);
    stream.GetFileBuf()->SeekAbsolute(position);
    if (response->m_Success)
        ProcessCatalogDataFromServerFile(&stream);
    stream.Close();
    delete response;
}

void BM_ReadCatalogReply(benchmark::State& state)
{
    Setting setting;
    const std::string reply = MakeReply();
    for (auto _ : state) {
        ReadReply(reply);
        benchmark::DoNotOptimize(CCatalog::Instance()->GetNumLevelSets());
    }
    if (CCatalog::Instance()->GetNumLevelSets() != kLines)
        state.SkipWithError("the reply did not read into 5,000 lines");
    CCatalog::Instance()->DeleteAllLevelSets();
}
BENCHMARK(BM_ReadCatalogReply)->Unit(benchmark::kMillisecond);

// The list box's sort of its rows (qsort over the rows, the compare reversed for a downward
// column), over the catalog list's rows.
void SortRows(CCatalogWindowVirtualArray* rows, unsigned int column, bool descending, std::vector<unsigned int>* order)
{
    static CVirtualTreeToVirtualArrayBridge* s_Source = nullptr;
    static unsigned int s_Column = 0;
    static bool s_Descending = false;
    CVirtualTreeToVirtualArrayBridge source(rows);
    s_Source = &source;
    s_Column = column;
    s_Descending = descending;
    order->resize(rows->GetNumItems());
    for (unsigned int i = 0; i < order->size(); ++i)
        (*order)[i] = i;
    std::qsort(order->data(), order->size(), sizeof(unsigned int), [](const void* a, const void* b) {
        const int r =
            CatalogListItemCompare(s_Column, s_Source, CVirtualTree::IndexToNode(*static_cast<const unsigned int*>(a)),
                                   CVirtualTree::IndexToNode(*static_cast<const unsigned int*>(b)));
        return s_Descending ? -r : r;
    });
}

void BM_FilterAndSortCatalog(benchmark::State& state)
{
    Setting setting;
    ReadReply(MakeReply());
    CJHeader header(nullptr);
    for (unsigned int code : {14u, 11u, 13u, 12u, 1u, 4u})
        AddCatalogColumn(&header, code);
    CCatalogWindowVirtualArray::s_pListHeader = &header;
    CCatalogFilter* filter = TemplateSafeCast<CCatalogFilter>(CStats::Instance()->GetCurrentPlayer()->m_pCatalogFilter);
    filter->m_SearchText = "a";  // in every description: the search reads every line's fields
    filter->m_DateRange = 7;     // "1 Year"
    CCatalogWindowVirtualArray rows;
    std::vector<unsigned int> order;
    for (auto _ : state) {
        rows.Rebuild();
        SortRows(&rows, 3, true, &order);
        benchmark::DoNotOptimize(order.data());
    }
    state.counters["listed"] = double(rows.GetNumItems());
    if (rows.GetNumItems() == 0 || rows.GetNumItems() == kLines)
        state.SkipWithError("the date limit should list some lines but not all");
    CCatalogWindowVirtualArray::s_pListHeader = nullptr;
    CCatalog::Instance()->DeleteAllLevelSets();
}
BENCHMARK(BM_FilterAndSortCatalog)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
