// A level played by the whole game as a player plays it, for the fuzz targets, the hostile-set
// benchmark and tools: the game started over a copy of the shipped data in a program folder of
// its own (on SDL's dummy driver and OpenAL's null device) at the depth asked for, a level file
// from outside read as the game reads a level of a downloaded set, and the game's own step and
// draw (the game object's Update and Draw) run step by step with the test player's input.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#define ORB_LEVEL_PLAY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORB_LEVEL_PLAY_ASAN 1
#endif
#endif
#if defined(ORB_LEVEL_PLAY_ASAN)
// The address sanitizer's own count of the heap (its runtime holds the allocator).
extern "C" size_t __sanitizer_get_current_allocated_bytes(void);
#else
#include <malloc.h>
#endif

#include "BallFollower.h"
#include "DataFolderCopy.h"
#include "TestGame.h"
#include "app/GameBase.h"
#include "app/MainLoop.h"
#include "game/core/BrickLayout.h"
#include "game/core/Orbalith.h"
#include "game/core/Playfield.h"
#include "gui/JWindow.h"
#include "object/ObjectStream.h"
#include "platform/UnixMain.h"
#include "platform/WindowSDL.h"
#include "runtime/MemFile.h"
#include "sound/SoundSystem.h"

namespace levelplay {

// Bytes the process's heap holds now.
inline size_t HeapInUse()
{
#if defined(ORB_LEVEL_PLAY_ASAN)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

// The one level the game plays: round 0 of a set of one; everything else as the game has it.
class COneLevelServices : public CPlayfieldServices {
public:
    CBrickLayout* GetRound(unsigned int index) override { return index == 0 ? m_pLevel : nullptr; }
    CBrickLayout* GetRoundIfLoaded(unsigned int index) override { return GetRound(index); }
    unsigned int GetNumRounds() override { return 1; }
    bool IsTrophySetActive() override { return false; }

    CBrickLayout* m_pLevel = nullptr;
};

// The game started in a program folder of its own (its "Data" a copy of the shipped data folder,
// where the game builds its caches), at the depth: once per process, or again when another depth
// is asked for (a process that replays both targets); false when it would not start.
inline bool StartGame(unsigned int depth)
{
    namespace fs = std::filesystem;
    static unsigned int s_Depth = 0;
    if (s_Depth == depth && pOrbalithTheGame)
        return true;
    static const fs::path root = [] {
        const fs::path folder = fs::temp_directory_path() / ("orbplay-" + std::to_string(::getpid()));
        fs::create_directories(folder / "home" / "OrbalithQuenzara");
        CopyDataFolderWithoutCaches(ORB_DATA_DIR, folder / "Data");
        std::ofstream(folder / "home" / "OrbalithQuenzara" / "Orbalith Zarn Hollow.CFG")
            << "[Options]\r\nFull Screen=0\r\n";
        ::setenv("HOME", (folder / "home").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (folder / "home").c_str(), 1);
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("ALSOFT_DRIVERS", "null", 1);
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(fs::temp_directory_path() / ("orbplay-" + std::to_string(::getpid())), ignored);
        });
        return folder;
    }();
    if (pTheGame) {
        DeleteTestGame(pTheGame);
        pOrbalithTheGame = nullptr;
        CJWindow::ResetStatics();
    }
    s_Depth = depth;
    static std::string program = (root / "Orbalith").string();
    static std::string option = "/ScreenBitDepth";
    static std::string bits;
    bits = std::to_string(depth);
    static char* arguments[] = {program.data(), option.data(), nullptr, nullptr};
    arguments[2] = bits.data();
    if (RunGameStartup(3, arguments, &SetupGame) != 0 || !pOrbalithTheGame)
        return false;
    // Registered after the first start, so it runs before the clean-up of anything start-up made:
    // the game's sound goes as the program's own shutdown takes it down.
    static const bool s_ShutdownRegistered = [] {
        std::atexit([] {
            SoundSystemRunPreShutdownCallbacks();
            SoundSystemShutdown();
        });
        return true;
    }();
    (void)s_ShutdownRegistered;
    return true;
}

// The level file read as outside data, as a level of a downloaded set is read; null when it does
// not read as a level.
inline std::unique_ptr<CBrickLayout> ReadLevel(const uint8_t* data, size_t size)
{
    CObjectStream stream;
    auto* buffer = new CMemFileBuf();
    buffer->OpenReadOnly(data, uint32_t(size));
    stream.Open(buffer, FILE_READ, CObjectStream::eReferencesOff);
    stream.SetDataIsFromOutside(true);
    std::unique_ptr<CObject> object(CObject::NewFromAsciiFile(&stream));
    if (stream.GetLoadHasFailed())
        return nullptr;
    return std::unique_ptr<CBrickLayout>(TemplateSafeCast<CBrickLayout>(object.release()));
}

inline void CloseWindows()
{
    if (CJWindow* root = pTheGame->GetRootJWindow())
        root->CloseAllChildren();
}

// Windows closed, sprites gone and the game in limbo, as between two games.
inline void EndGame()
{
    CloseWindows();
    CPlayfield* playfield = pOrbalithTheGame->GetPlayfield();
    playfield->DestryAllSprites();
    pOrbalithTheGame->SetModeLimbo();
}

// A game of the level: started on Normal at background detail 2, with the laying ended at once
// as a player who presses Space ends it; then step by step the test player's input, the step and
// the draw. The level must outlive the game; the game ends (windows closed, sprites gone, the game in
// limbo) when this is destroyed.
class CLevelGame {
public:
    explicit CLevelGame(CBrickLayout* level)
    {
        CloseWindows();
        m_Services.m_pLevel = level;
        m_pPrevious = CPlayfield::SetServices(&m_Services);
        pOrbalithTheGame->SetBackgroundDetailLevel(2);
        pOrbalithTheGame->StartNewGame(2, 0, false);
        pOrbalithTheGame->GetPlayfield()->CharTyped(' ');
    }
    ~CLevelGame()
    {
        EndGame();
        CPlayfield::SetServices(m_pPrevious);
    }
    CLevelGame(const CLevelGame&) = delete;
    CLevelGame& operator=(const CLevelGame&) = delete;

    // False once the game has left its level (the player lost, or the level ended).
    bool InGame() const { return pOrbalithTheGame && pOrbalithTheGame->IsGameMode(); }
    // The player's input of a step: a window that opened over the level (a tutorial page, the
    // start's menus) is closed, as a player closes it to go on playing.
    void Input()
    {
        CloseWindows();
        m_Player.Step();
        ProcessSystemEvents();
    }
    static void Update() { pTheGame->Update(CPlayfield::kStep); }
    static void Draw() { pTheGame->Draw(); }

private:
    COneLevelServices m_Services;
    CPlayfieldServices* m_pPrevious;
    CBallFollower m_Player;
};

}  // namespace levelplay
