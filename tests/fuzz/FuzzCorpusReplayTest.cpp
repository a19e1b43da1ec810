// Replays every committed fuzz input (the seed corpus and every input that once failed) through
// the targets' own entry points, so the sanitised test build catches what the fuzzers found; no
// target writes into the shipped data folder (the play targets start the game over a copy).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "FuzzTargets.h"
#include "runtime/Fatal.h"

namespace {

struct CTarget {
    const char* m_Name;
    int (*m_Entry)(const uint8_t*, size_t);
};

#define ORB_FUZZ_ROW(name) CTarget{#name, &ORB_FUZZ_ENTRY_NAME(name)},
const CTarget kTargets[] = {ORB_FUZZ_TARGETS(ORB_FUZZ_ROW)};
#undef ORB_FUZZ_ROW

void PrintTo(const CTarget& target, std::ostream* out) { *out << target.m_Name; }

struct CFatalExit {
    int m_Status;
};

[[noreturn]] void ThrowOnFatal(int status) { throw CFatalExit{status}; }

std::vector<std::filesystem::path> InputsOf(const std::string& target)
{
    std::vector<std::filesystem::path> inputs;
    for (const char* kind : {"corpus", "regressions"}) {
        const std::filesystem::path folder = std::filesystem::path(ORB_FUZZ_DIR) / kind / target;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            if (entry.is_regular_file())
                inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

// Every file below the shipped data folder with its size and time.
using CFileStates = std::map<std::string, std::pair<uintmax_t, std::filesystem::file_time_type>>;

CFileStates ShippedDataFiles()
{
    CFileStates files;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator entry(ORB_DATA_DIR, error), end; !error && entry != end;
         entry.increment(error))
        if (entry->is_regular_file(error))
            files[entry->path().string()] = {entry->file_size(error), entry->last_write_time(error)};
    return files;
}

// The first file that was made, changed or removed between the two states; empty when none.
std::string FirstChange(const CFileStates& before, const CFileStates& after)
{
    for (const auto& [path, state] : after) {
        const auto was = before.find(path);
        if (was == before.end() || was->second != state)
            return path;
    }
    for (const auto& [path, state] : before)
        if (after.find(path) == after.end())
            return path;
    return {};
}

class FuzzCorpus : public testing::TestWithParam<CTarget> {};

}  // namespace

TEST_P(FuzzCorpus, EveryInputReadsWithoutAFatalExitOrAWriteIntoTheShippedData)
{
    OrbFuzz::Init();
    const CTarget& target = GetParam();
    const CFileStates shipped = ShippedDataFiles();
    const std::vector<std::filesystem::path> inputs = InputsOf(target.m_Name);
    // Every target has at least its seed corpus.
    ASSERT_FALSE(inputs.empty()) << target.m_Name;
    FatalExitHandler previous = SetFatalExitHandler(&ThrowOnFatal);
    for (const std::filesystem::path& path : inputs) {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        try {
            target.m_Entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        } catch (const CFatalExit& exit) {
            ADD_FAILURE() << path << " ended in a fatal exit (" << exit.m_Status << ")";
        }
    }
    SetFatalExitHandler(previous);
    EXPECT_EQ(FirstChange(shipped, ShippedDataFiles()), "") << target.m_Name << " wrote into the shipped data folder";
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, testing::ValuesIn(kTargets),
                         [](const testing::TestParamInfo<CTarget>& info) { return std::string(info.param.m_Name); });
