// Jobs that run on a thread of their own while the main thread goes on: the durable write of a
// file while the screen holds the game for a fade, so that no step waits for the disk. The
// screen's hold lasts until they are finished; their completions run on the main thread then.
#pragma once

#include <functional>

class CBackgroundJobs {
public:
    // Starts the work on a thread of its own; done runs on the thread that calls Finish. The
    // work touches nothing the main thread uses meanwhile.
    static void Start(std::function<void()> work, std::function<void()> done);
    // Whether any job started and not finished still works.
    static bool AreWorking();
    // Whether any job waits to be finished.
    static bool ArePending();
    // Waits for every job, then runs their completions in the order the jobs were started.
    static void Finish();
};
