// Replays every committed fuzz input (the seed corpus and every input that once failed) through
// the targets' own entry points, so the sanitised test build catches what the fuzzers found.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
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

class FuzzCorpus : public testing::TestWithParam<CTarget> {};

}  // namespace

TEST_P(FuzzCorpus, EveryInputReadsWithoutAFatalExit)
{
    OrbFuzz::Init();
    const CTarget& target = GetParam();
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
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, testing::ValuesIn(kTargets),
                         [](const testing::TestParamInfo<CTarget>& info) { return std::string(info.param.m_Name); });
