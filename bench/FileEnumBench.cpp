// Folder enumeration and case-insensitive look-up: 5,000 mixed-case files listed from a
// folder on disk and from a stored zip archive mounted in the data folder, and 10,000 names
// (one in ten missing) looked up with a letter case other than their own, on disk and in the
// archive. Each is reported beside a plain peer on the same files (a std::filesystem listing, a
// stat of the name in its own case). The fixture is what a game finds at its start: folders
// long settled, and the archive listed once, as the asset lists list their folders. Before any
// timing, every engine answer is checked against its peer's; a disagreement aborts the run.
#include <benchmark/benchmark.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/File.h"

namespace {

constexpr int kFileCount = 5000;
constexpr int kLookupCount = 10000;

[[noreturn]] void Disagree(const std::string& what)
{
    std::fprintf(stderr, "FileEnumBench: the engine and its peer disagree: %s\n", what.c_str());
    std::abort();
}

// "File0001_Bench.Txt" with the letter case varied from name to name.
std::string MixedCaseName(int i)
{
    char text[64];
    std::snprintf(text, sizeof text, "file%04d_bench.txt", i);
    std::string name(text);
    for (size_t c = 0; c < name.size(); ++c)
        if (((i >> (c % 7)) ^ c) & 1) name[c] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[c])));
    return name;
}

std::string SwapCase(std::string name)
{
    for (char& c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        c = static_cast<char>(std::isupper(u) ? std::tolower(u) : std::toupper(u));
    }
    return name;
}

// The fixture: a data folder holding Bench/ (5,000 files) and Packed.zip (the same names),
// mounted once for the whole run.
struct SFixture {
    std::string m_Root;
    std::vector<std::string> m_Names;
    bool m_Ready = false;

    SFixture()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orbfilebench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return;
        m_Root = pattern;
        std::string data = m_Root + "/data";
        std::filesystem::create_directories(data + "/Bench");
        std::filesystem::create_directories(m_Root + "/user");
        for (int i = 0; i < kFileCount; ++i) {
            m_Names.push_back(MixedCaseName(i));
            std::ofstream(data + "/Bench/" + m_Names.back(), std::ios::binary) << "entry " << i;
        }
        // A stored archive of the same files, written by Python's zipfile.
        std::string command = "cd '" + data + "/Bench' && python3 -c 'import os,zipfile\n"
                              "z=zipfile.ZipFile(\"../Packed.zip\",\"w\",zipfile.ZIP_STORED)\n"
                              "[z.write(n) for n in sorted(os.listdir(\".\"))]\n"
                              "z.close()'";
        if (std::system(command.c_str()) != 0) return;

        // Folders written a moment ago may still change within their clock step unseen, so the
        // file layer confirms what it finds in them; a game's data folders are long settled.
        const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
        std::error_code ignored;
        for (const std::string& folder : {m_Root, data, data + "/Bench"})
            std::filesystem::last_write_time(folder, past, ignored);

        CFile::SetUserBasePrefix((m_Root + "/user").c_str());
        CFile::SetDataPath(data.c_str(), CFile::DontPrintToLoadOrderLog, CFile::DontSearchMasterArchives,
                           CFile::MountDataFolderZips);
        m_Ready = CFile::IsUsingAMasterArchiveFile();
        if (m_Ready) {
            CRoughFileCounter counter;
            CFileEnumInputs inputs;
            inputs.SetFileLookInAndExtension("Packed/", "txt");
            CFile::EnumerateFiles(&counter, &inputs, 0);
        }
    }
    ~SFixture()
    {
        CFile::CloseDataPath();
        std::error_code ignored;
        if (!m_Root.empty()) std::filesystem::remove_all(m_Root, ignored);
    }
};

SFixture& Fixture()
{
    static SFixture s_Fixture;
    return s_Fixture;
}

bool Ready(benchmark::State& state)
{
    if (Fixture().m_Ready) return true;
    state.SkipWithError("fixture could not be built (python3 missing?)");
    return false;
}

// The names the engine lists, folded to upper case and sorted.
class CNameList : public CEnumerateFilesCallback {
public:
    int GetCount() override { return int(m_Names.size()); }
    void ProcessFileCallBack(const char* name, CFileInfo*) override
    {
        std::string folded = name;
        for (char& c : folded) c = char(std::toupper(static_cast<unsigned char>(c)));
        m_Names.push_back(folded);
    }
    bool IsFileNameInList(const char*) override { return false; }
    std::vector<std::string> Sorted()
    {
        std::sort(m_Names.begin(), m_Names.end());
        return m_Names;
    }

private:
    std::vector<std::string> m_Names;
};

// What the peer lists: the files of Bench/ ending in ".txt" without regard to case.
std::vector<std::string> PeerNames(const std::string& prefix)
{
    CNameList names;
    for (const auto& entry : std::filesystem::directory_iterator(Fixture().m_Root + "/data/Bench")) {
        const std::string name = entry.path().filename().string();
        if (name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".txt") == 0 && entry.is_regular_file())
            names.ProcessFileCallBack((prefix + name).c_str(), nullptr);
    }
    return names.Sorted();
}

void EnumerateEngine(benchmark::State& state, const char* folder)
{
    if (!Ready(state)) return;
    {
        CNameList names;
        CFileEnumInputs inputs;
        inputs.SetFileLookInAndExtension(folder, "txt");
        CFile::EnumerateFiles(&names, &inputs, 0);
        if (names.Sorted() != PeerNames(std::string(folder)))
            Disagree(std::string("the names listed in ") + folder);
    }
    int found = 0;
    for (auto _ : state) {
        CRoughFileCounter counter;
        CFileEnumInputs inputs;
        inputs.SetFileLookInAndExtension(folder, "txt");
        found = CFile::EnumerateFiles(&counter, &inputs, 0);
        benchmark::DoNotOptimize(found);
    }
    if (found != kFileCount) state.SkipWithError("wrong count");
    state.SetItemsProcessed(state.iterations() * kFileCount);
}

void BM_EnumerateDiskFolder(benchmark::State& state) { EnumerateEngine(state, "Bench/"); }
void BM_EnumerateStoredZip(benchmark::State& state) { EnumerateEngine(state, "Packed/"); }

// Peer: the standard library's listing of the same folder with the same extension test.
void BM_PeerEnumerateStdFilesystem(benchmark::State& state)
{
    if (!Ready(state)) return;
    std::string folder = Fixture().m_Root + "/data/Bench";
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".txt") == 0 && entry.is_regular_file())
                ++found;
        }
        benchmark::DoNotOptimize(found);
    }
    if (found != kFileCount) state.SkipWithError("wrong count");
    state.SetItemsProcessed(state.iterations() * kFileCount);
}

// The i-th name looked up, in its own case: every tenth one names no file.
std::string QueryName(int i)
{
    const std::string& name = Fixture().m_Names[size_t(i * 7919) % kFileCount];
    return i % 10 == 9 ? "missing_" + name : name;
}

int LookupCount() { return kLookupCount - kLookupCount / 10; }

void LookupEngine(benchmark::State& state, const char* folder)
{
    if (!Ready(state)) return;
    std::vector<std::string> queries;
    for (int i = 0; i < kLookupCount; ++i) {
        queries.push_back(std::string(folder) + SwapCase(QueryName(i)));
        struct stat st;
        const bool peer = stat((Fixture().m_Root + "/data/Bench/" + QueryName(i)).c_str(), &st) == 0;
        if (CFile::Exists(queries.back().c_str(), 0) != peer) Disagree("whether " + queries.back() + " exists");
    }
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (const std::string& query : queries) found += CFile::Exists(query.c_str(), 0) ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
    if (found != LookupCount()) state.SkipWithError("a name was not found");
    state.SetItemsProcessed(state.iterations() * kLookupCount);
}

void BM_LookupDiskFolderOtherCase(benchmark::State& state) { LookupEngine(state, "bENCH/"); }
void BM_LookupStoredZipOtherCase(benchmark::State& state) { LookupEngine(state, "pACKED/"); }

// Peer: stat of the same files named in their own case (what a case-sensitive look-up costs).
void BM_PeerLookupExactCaseStat(benchmark::State& state)
{
    if (!Ready(state)) return;
    std::vector<std::string> queries;
    for (int i = 0; i < kLookupCount; ++i) queries.push_back(Fixture().m_Root + "/data/Bench/" + QueryName(i));
    int found = 0;
    for (auto _ : state) {
        found = 0;
        struct stat st;
        for (const std::string& query : queries) found += stat(query.c_str(), &st) == 0 ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
    if (found != LookupCount()) state.SkipWithError("a name was not found");
    state.SetItemsProcessed(state.iterations() * kLookupCount);
}

}  // namespace

BENCHMARK(BM_EnumerateDiskFolder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnumerateStoredZip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerEnumerateStdFilesystem)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupDiskFolderOtherCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LookupStoredZipOtherCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PeerLookupExactCaseStat)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
