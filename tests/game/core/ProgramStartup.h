// The game-object tests' fixture: a program folder of its own (the start-up items, or a copy of
// the shipped data), the program's entry run up to the main loop with the game's set-up, and the
// game deleted afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "FakeClocks.h"
#include "GoldenImage.h"
#include "ProgramFolder.h"
#include "TestGame.h"
#include "app/MainLoop.h"
#include "app/Mouse.h"
#include "game/core/Orbalith.h"
#include "gui/JWindow.h"
#include "image/DirtyRectFrame.h"
#include "object/GeneralObjectArray.h"
#include "platform/ScreenFrame.h"
#include "platform/UnixMain.h"
#include "runtime/Hal.h"

class CProgramStartupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Folder.emplace();
        FillDataFolder();
        m_Folder->WriteConfig({"Full Screen=0"});
        std::snprintf(Program(), kProgramSize, "%s", m_Folder->ProgramPath().c_str());
    }
    // What the program's data folder holds: the items start-up fetches by name.
    virtual void FillDataFolder() { m_Folder->WriteStartupItems(); }
    void TearDown() override
    {
        DeleteTestGame(pTheGame);
        // The window toolkit's art went with the game's lists: the next start fetches it afresh.
        CJWindow::ResetStatics();
        HalSetProgramArguments(0, nullptr);
        HalSetCommandLine("");
        // The game listed its general objects from this folder; listed again over an empty one,
        // the list is empty as a process starts, so the next test's statistics find no rank
        // table of a folder that is gone.
        m_Folder.emplace();
        CGeneralObjectArray::Instance()->BuildObjectList(nullptr, "Resources", 0);
        m_Folder.reset();
    }
    // The entry up to the main loop, with or without "/exit".
    static int Start(bool exitSwitch = false, void (*setup)() = &SetupGame)
    {
        return RunGameStartup(exitSwitch ? 2 : 1, Arguments(), setup);
    }
    // Scheduler passes of 50 ms until the screen has faded in.
    static void RunUntilFadedIn()
    {
        CFakeClocks clocks(1000, 5000000);
        for (int i = 0; i < 40 && CScreenFrame::Instance().GetFadeLevel() < 1.0f; ++i) {
            CFakeClocks::AdvanceMicros(50000);
            MainLoopPass();
        }
        CFakeClocks::AdvanceMicros(50000);
        MainLoopPass();
    }

    std::optional<CProgramFolder> m_Folder;

private:
    static constexpr size_t kProgramSize = 1024;
    // The entry keeps the argument vector for the whole run.
    static char* Program()
    {
        static char s_Program[kProgramSize];
        return s_Program;
    }
    static char** Arguments()
    {
        static char s_ExitSwitch[] = "/exit";
        static char* s_Arguments[] = {Program(), s_ExitSwitch, nullptr};
        return s_Arguments;
    }
};

// The same over a copy of the data the program ships.
class CShippedProgramStartupTest : public CProgramStartupTest {
protected:
    void FillDataFolder() override { m_Folder->CopyShippedData(); }
    // Compares the window as the running game draws it with its golden image (tests/fixtures/
    // <name>.png), stored at half size; the pointer rests in the screen's corner, out of the picture.
    static void ExpectWindowMatchesGolden(CJWindow* window, const std::string& name)
    {
        CMouse::Instance().SetPosition(799, 599);
        CMouse::Instance().SystemReportCurrentXY(799, 599);
        for (int i = 0; i < 3; ++i)
            pTheGame->Draw();
        CFrame small;
        golden::HalveRegion(*pOrbalithTheGame->GetpGameBufferFrame(), window->GetScreenRect(), &small);
        golden::ExpectMatches(small, name);
    }
};
