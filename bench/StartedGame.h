// For benchmarks of the whole game: the program started once per run in a program folder of its
// own in the temporary folder ("Data" is the repository's data folder; the home, the user data
// and the windowed settings beside it) on SDL's dummy video driver and OpenAL's null device, at
// the game's depth the player would choose with "/ScreenBitDepth" (the screen stays 32 bits).
// The player is one who has played before: every tutorial page counts as seen, since a page
// waits for a click that no benchmark gives and holds the round while it is open. RoundIsHeld
// tells a benchmark that a window holds the round all the same, so that it fails instead of
// timing steps in which nothing plays.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <typeinfo>

#include "app/GameBase.h"
#include "app/MainLoop.h"
#include "game/core/Orbalith.h"
#include "game/progress/Stats.h"
#include "game/progress/Tutorials.h"
#include "gui/JWindow.h"
#include "sound/SoundSystem.h"

// Every tutorial page recorded as seen by the current player.
inline void MarkEveryTutorialPageSeen()
{
    CTutorialHistory* history = CTutorialHistory::GetHistory(CStats::Instance()->GetCurrentPlayer());
    const unsigned int pages = CTutorialArray::Instance()->GetNumItems();
    for (unsigned int page = 1; page < pages; ++page)
        history->AddToHistory(page);
}

// The open windows, for a benchmark's error: each one's class and title.
inline std::string OpenWindows()
{
    std::string names;
    CJWindow* root = pOrbalithTheGame ? pOrbalithTheGame->GetRootJWindow() : nullptr;
    for (CJWindow* child = root ? root->GetFirstChild() : nullptr; child; child = child->GetNext())
        names += std::string(names.empty() ? "" : ", ") + typeid(*child).name() + " \"" + child->GetTitleASCII() + "\"";
    return names.empty() ? "none" : names;
}

// Whether a window holds the round: the game is in play and a window is open, so the playfield
// does not step.
inline bool RoundIsHeld()
{
    return pOrbalithTheGame && pOrbalithTheGame->IsGameMode() && pOrbalithTheGame->WindowIsOpen(eAnyWindowOpen);
}

// True once the game object runs. At exit the game's sound is shut down as the program's own
// shutdown does it (music streams, then the device), so no music thread still calls into OpenAL
// while the library cleans up; then the folder goes (its "Data" link, not the data). The depth
// counts at the first call only, and so does the data folder (the repository's unless given).
inline bool StartGameOnce(const char* name, unsigned int bitDepth = 32, const char* dataFolder = ORB_DATA_DIR)
{
    static const bool s_Started = [name, bitDepth, dataFolder] {
        namespace fs = std::filesystem;
        static const fs::path root = fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(::getpid()));
        fs::create_directories(root / "home");
        std::atexit([] {
            std::error_code error;
            fs::remove_all(root, error);
        });
        fs::create_symlink(dataFolder, root / "Data");
        ::setenv("HOME", (root / "home").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root / "home").c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("ALSOFT_DRIVERS", "null", 1);
        fs::create_directories(root / "home" / "OrbalithQuenzara");
        std::ofstream(root / "home" / "OrbalithQuenzara" / "Orbalith Zarn Hollow.CFG")
            << "[Options]\r\nFull Screen=0\r\n";
        static std::string program = (root / "Orbalith").string();
        static std::string option = "/ScreenBitDepth", depth = std::to_string(bitDepth);
        static char* arguments[] = {program.data(), option.data(), depth.data(), nullptr};
        if (RunGameStartup(3, arguments, &SetupGame) != 0 || !pOrbalithTheGame)
            return false;
        MarkEveryTutorialPageSeen();
        // Registered after start-up, so it runs before the clean-up of anything start-up made.
        std::atexit([] {
            SoundSystemRunPreShutdownCallbacks();
            SoundSystemShutdown();
        });
        return true;
    }();
    return s_Started;
}
