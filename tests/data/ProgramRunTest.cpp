// The program on a copy of the shipped data, as a player starts it: "/exit" loads everything
// under SDL's dummy video driver and OpenAL's null device and ends with status 0, with a home
// and a user data folder of its own.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <string>

#include "ProgramFolder.h"

TEST(ProgramRun, ExitAfterLoadingEndsWithZeroUnderTheDummyDrivers)
{
    CProgramFolder folder;
    folder.CopyShippedData();
    const std::string home = folder.Root() + "/home";
    const std::string xdg = folder.Root() + "/xdg";
    std::filesystem::create_directories(home);
    WriteWholeFile(xdg + "/OrbalithQuenzara/Orbalith Zarn Hollow.CFG", "[Options]\r\nFull Screen=0\r\n");
    const int status = folder.RunLinkedProgram(
        ORB_PROGRAM_PATH, {"/exit"},
        {"SDL_VIDEODRIVER=dummy", "ALSOFT_DRIVERS=null", "HOME=" + home, "XDG_DATA_HOME=" + xdg});
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
