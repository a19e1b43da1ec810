// Background jobs: the work runs on a thread of its own, the completions on the thread that
// finishes the jobs, in the order the jobs were started.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "runtime/BackgroundJobs.h"

TEST(BackgroundJobs, WorkRunsAsideAndTheCompletionsRunInOrderWhenTheJobsAreFinished)
{
    const std::thread::id main = std::this_thread::get_id();
    std::atomic<bool> release{false};
    std::vector<int> completions;
    std::thread::id workers[2];
    CBackgroundJobs::Start(
        [&] {
            workers[0] = std::this_thread::get_id();
            while (!release.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        },
        [&] {
            EXPECT_EQ(std::this_thread::get_id(), main);
            completions.push_back(1);
        });
    CBackgroundJobs::Start([&] { workers[1] = std::this_thread::get_id(); }, [&] { completions.push_back(2); });
    EXPECT_TRUE(CBackgroundJobs::AreWorking()) << "the first waits";
    EXPECT_TRUE(CBackgroundJobs::ArePending());
    EXPECT_TRUE(completions.empty()) << "nothing completes before Finish";
    release = true;
    CBackgroundJobs::Finish();
    EXPECT_EQ(completions, (std::vector<int>{1, 2}));
    EXPECT_NE(workers[0], main);
    EXPECT_NE(workers[1], main);
    EXPECT_FALSE(CBackgroundJobs::AreWorking());
    EXPECT_FALSE(CBackgroundJobs::ArePending());
    CBackgroundJobs::Finish();  // nothing left: nothing happens
    EXPECT_EQ(completions.size(), 2u);
}
