// Failed saves: the reasons in a few words, the report made once per file until a save of it
// succeeds, and the default report as a system message.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "FailingSaves.h"
#include "FatalCatcher.h"
#include "runtime/SaveFailures.h"

// EACCES and EPERM are different error codes but share one text.
TEST(SaveFailures, TheReasonsAreShort)
{
    EXPECT_STREQ(DescribeSaveError(ENOSPC), "disk full");
    EXPECT_STREQ(DescribeSaveError(EACCES), "permission denied");
    EXPECT_STREQ(DescribeSaveError(EPERM), "permission denied");
    EXPECT_STREQ(DescribeSaveError(EROFS), "read-only file system");
}

TEST(SaveFailures, EachFileIsReportedOnceUntilASaveOfItSucceeds)
{
    // Collects the reports as "path: reason" strings, so the test can count them and check their
    // order.
    CRecordedSaveFailures recorded;
    std::vector<std::string>& reports = CRecordedSaveFailures::Reports();
    NoteSaveOutcome("/user/Stats.dat", false, ENOSPC);
    NoteSaveOutcome("/user/Stats.dat", false, ENOSPC);
    NoteSaveOutcome("/user/Levelsets.dat", false, EACCES);
    NoteSaveOutcome("/user/Levelsets.dat", true, 0);
    // Still silent although the reason is now EIO: what counts is that the file has been reported,
    // not why it failed. The success of Levelsets.dat clears only that file.
    NoteSaveOutcome("/user/Stats.dat", false, EIO);
    EXPECT_EQ(reports,
              (std::vector<std::string>{"/user/Stats.dat: disk full", "/user/Levelsets.dat: permission denied"}));
    // With both files now saved once, the next failure of each is new again, which brings the
    // total from 2 to 4.
    NoteSaveOutcome("/user/Stats.dat", true, 0);
    NoteSaveOutcome("/user/Levelsets.dat", false, ENOSPC);
    NoteSaveOutcome("/user/Stats.dat", false, ENOSPC);
    EXPECT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports[2], "/user/Levelsets.dat: disk full");
    EXPECT_EQ(reports[3], "/user/Stats.dat: disk full");
    // The record of reported files outlives the test, so both are marked as saved to leave nothing
    // behind for later tests.
    NoteSaveOutcome("/user/Stats.dat", true, 0);
    NoteSaveOutcome("/user/Levelsets.dat", true, 0);
}

TEST(SaveFailures, WithoutAWindowTheReportIsASystemMessage)
{
    const FatalResult shown = CatchFatal([] { ShowSaveFailureAsSystemMessage("/user/Stats.dat", "disk full"); });
    // Showing the message must return to the caller, as a failed save does not end the program.
    EXPECT_FALSE(shown.exited);
    EXPECT_EQ(shown.output, "SYSTEM MESSAGE: Could Not Save ... \"/user/Stats.dat\" could not be saved: disk full.\n");
}
