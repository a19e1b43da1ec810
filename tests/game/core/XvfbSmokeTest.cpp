// The program itself under a real X server (CTest runs this under Xvfb with the label "xvfb";
// elsewhere it is skipped): on a copy of the shipped data it opens its window through SDL's X11
// driver, loads, and "/exit" ends it with status 0.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "ProgramFolder.h"

TEST(XvfbSmoke, TheProgramOpensItsWindowUnderX11AndExitsWithZeroAfterLoading)
{
    if (!std::getenv("ORB_XVFB_SMOKE") || !std::getenv("DISPLAY"))
        GTEST_SKIP() << "runs under Xvfb only (CTest label xvfb)";
    CProgramFolder folder;
    folder.CopyShippedData();
    const std::string xdg = folder.Root() + "/xdg";
    WriteWholeFile(xdg + "/OrbalithQuenzara/Orbalith Zarn Hollow.CFG", "[Options]\r\nFull Screen=0\r\n");
    const int status =
        folder.RunLinkedProgram(ORB_PROGRAM_PATH, {"/exit"}, {"SDL_VIDEODRIVER=x11", "XDG_DATA_HOME=" + xdg});
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
