// The program itself under a real X server (CTest runs this under Xvfb with the label "xvfb";
// elsewhere it is skipped): on a copy of the shipped data it opens its window through SDL's X11
// driver, loads, and "/exit" ends it with status 0.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ProgramFolder.h"

extern char** environ;

TEST(XvfbSmoke, TheProgramOpensItsWindowUnderX11AndExitsWithZeroAfterLoading)
{
    if (!std::getenv("ORB_XVFB_SMOKE") || !std::getenv("DISPLAY"))
        GTEST_SKIP() << "runs under Xvfb only (CTest label xvfb)";
    CProgramFolder folder;
    folder.CopyShippedData();
    std::filesystem::create_symlink(ORB_PROGRAM_PATH, folder.ProgramPath());
    const std::string xdg = folder.Root() + "/xdg";
    WriteWholeFile(xdg + "/OrbalithQuenzara/Orbalith Zarn Hollow.CFG", "[Options]\r\nFull Screen=0\r\n");

    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("SDL_VIDEODRIVER=", 0) != 0 && entry.rfind("XDG_DATA_HOME=", 0) != 0)
            variables.push_back(entry);
    }
    variables.push_back("SDL_VIDEODRIVER=x11");
    variables.push_back("XDG_DATA_HOME=" + xdg);
    std::vector<char*> envp;
    for (std::string& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string program = folder.ProgramPath();
    std::string exitSwitch = "/exit";
    char* argv[] = {program.data(), exitSwitch.data(), nullptr};

    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
