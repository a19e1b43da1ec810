// Background jobs: one thread per job (they are few: a file at a level's end), joined by Finish.
#include "runtime/BackgroundJobs.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

struct CJob {
    std::thread m_Thread;
    std::atomic<bool> m_Working{true};
    std::function<void()> m_Done;
};

// Only the main thread starts and finishes jobs: the list itself needs no lock. It is never
// destroyed, so that writes at exit (from static destructors) can still finish it.
std::vector<std::unique_ptr<CJob>>& Jobs()
{
    static auto* s_Jobs = new std::vector<std::unique_ptr<CJob>>;
    return *s_Jobs;
}

}  // namespace

void CBackgroundJobs::Start(std::function<void()> work, std::function<void()> done)
{
    auto job = std::make_unique<CJob>();
    job->m_Done = std::move(done);
    CJob* running = job.get();
    job->m_Thread = std::thread([running, work = std::move(work)] {
        if (work)
            work();
        running->m_Working.store(false, std::memory_order_release);
    });
    Jobs().push_back(std::move(job));
}

bool CBackgroundJobs::AreWorking()
{
    for (const auto& job : Jobs())
        if (job->m_Working.load(std::memory_order_acquire))
            return true;
    return false;
}

bool CBackgroundJobs::ArePending() { return !Jobs().empty(); }

void CBackgroundJobs::Finish()
{
    // A completion may start a job of its own: it waits for the next Finish.
    std::vector<std::unique_ptr<CJob>> jobs;
    jobs.swap(Jobs());
    for (auto& job : jobs)
        job->m_Thread.join();
    for (auto& job : jobs)
        if (job->m_Done)
            job->m_Done();
}
