// The shipped levels' thumbnails, captured as the game captures them: the finished data folder is
// started in a child process of the generator as the program starts it (headless, on a clock
// that stands still), each level of the level sets is played until its bricks are laid and drawn
// into the game buffer, and the level's own capture scales the capture area into its JPEG. The
// generator then writes those levels' files again with the JPEG and the checksum at capture.
#include "Thumbnails.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include "app/GameBase.h"
#include "app/MainLoop.h"
#include "game/core/BrickLayer.h"
#include "game/core/BrickLayout.h"
#include "game/core/Orbalith.h"
#include "game/core/OverlayText.h"
#include "game/core/Playfield.h"
#include "game/core/RoundSet.h"
#include "game/frontend/MainMenu.h"
#include "game/progress/Stats.h"
#include "image/DirtyRectFrame.h"
#include "runtime/Hal.h"
#include "runtime/PerformanceCounter.h"
#include "runtime/Rand.h"
#include "sound/SoundList.h"

extern "C" char** environ;

namespace {

namespace fs = std::filesystem;

const char* const kManifest = "thumbnails.txt";

// The ambient animations and fades read the clocks: they stand still, so that every run draws
// the same pictures.
uint32_t StillTicks() { return 100000; }
uint64_t StillMicros() { return 200000000; }

void SeedGenerators()
{
    NetRand.Seed(1);
    LocalRand.Seed(2);
    CRand::GetLocalRand().Seed(3);
}

bool Fail(std::string* error, const std::string& reason)
{
    *error = reason;
    return false;
}

// The child's environment: the program's own, with a software screen that opens no window, the
// null sound device and a home of its own, so that nothing reaches the user's files.
std::vector<std::string> ChildEnvironment(const fs::path& work)
{
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable) {
        const std::string text = *variable;
        const std::string name = text.substr(0, text.find('='));
        if (name != "SDL_VIDEODRIVER" && name != "ALSOFT_DRIVERS" && name != "HOME" && name != "XDG_DATA_HOME")
            variables.push_back(text);
    }
    variables.push_back("SDL_VIDEODRIVER=dummy");
    variables.push_back("ALSOFT_DRIVERS=null");
    variables.push_back("HOME=" + (work / "home").string());
    variables.push_back("XDG_DATA_HOME=" + (work / "home" / "share").string());
    return variables;
}

int RunChild(const std::string& self, const fs::path& output, const fs::path& work)
{
    std::vector<std::string> arguments = {self, "--capture-thumbnails", output.string(), work.string()};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = ChildEnvironment(work);
    std::vector<char*> envp;
    for (std::string& variable : environment)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0)
        return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One captured level: its name in the list "Rounds", the checksum at capture and the JPEG.
struct CCaptured {
    unsigned int m_Checksum = 0;
    std::string m_Jpeg;
};

std::map<std::string, CCaptured> ReadManifest(const fs::path& work)
{
    std::map<std::string, CCaptured> captured;
    std::ifstream manifest(work / kManifest);
    std::string line;
    while (std::getline(manifest, line)) {
        std::istringstream fields(line);
        std::string round, checksum, file;
        if (!std::getline(fields, round, '\t') || !std::getline(fields, checksum, '\t') || !std::getline(fields, file))
            continue;
        std::ifstream jpeg(work / file, std::ios::binary);
        CCaptured& level = captured[round];
        level.m_Checksum = unsigned(std::stoul(checksum));
        level.m_Jpeg.assign(std::istreambuf_iterator<char>(jpeg), std::istreambuf_iterator<char>());
    }
    return captured;
}

}  // namespace

bool CaptureLevelThumbnails(const std::string& self, const fs::path& output, const std::vector<CObjectRecord>& levels,
                            std::string* error)
{
    char pattern[] = "/tmp/orb-thumbnails.XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made)
        return Fail(error, "the thumbnails' work folder cannot be made");
    const fs::path work = made;
    const int status = RunChild(self, output, work);
    const std::map<std::string, CCaptured> captured = ReadManifest(work);
    std::error_code ignored;
    fs::remove_all(work, ignored);
    // The frame and sequence caches the game wrote belong to no shipped data.
    fs::remove_all(output / "Cache", ignored);
    if (status != 0)
        return Fail(error, "the game could not capture the levels' thumbnails (status " + std::to_string(status) + ")");

    for (const CObjectRecord& record : levels) {
        // "Resources/Rounds/Vessa Shallows/Level 1.Orbalith" is the round "Rounds/Vessa Shallows/Level 1".
        const size_t dot = record.m_Path.rfind('.');
        const std::string round = record.m_Path.substr(10, dot - 10);
        const auto found = captured.find(round);
        if (found == captured.end())
            continue;
        CObject* object = BuildRecordObject(record, error);
        auto* level = dynamic_cast<CBrickLayout*>(object);
        if (!level) {
            delete object;
            return Fail(error, record.m_Path + ": " + *error);
        }
        const std::string& jpeg = found->second.m_Jpeg;
        level->m_pCompressedThumbnail = new unsigned char[jpeg.size()];
        std::copy(jpeg.begin(), jpeg.end(), level->m_pCompressedThumbnail);
        level->m_CompressedThumbnailSize = unsigned(jpeg.size());
        level->m_CRCOfLayoutAtTimeOfLastCatupre = found->second.m_Checksum;
        const bool written = level->WriteAscii(record.m_Path.c_str(), FILE_MAKE_FOLDERS);
        delete level;
        if (!written)
            return Fail(error, record.m_Path + ": the file could not be written");
    }
    return true;
}

int RunThumbnailCapture(const fs::path& output, const fs::path& work)
{
    // The program's folder: the program's path and "Data", the folder just made.
    const fs::path program = work / "program";
    std::error_code failed;
    fs::create_directories(program, failed);
    fs::create_directories(work / "home" / "share", failed);
    fs::create_symlink(output, program / "Data", failed);
    if (failed) {
        std::fprintf(stderr, "make-starter-data: %s: the program folder cannot be made\n", program.c_str());
        return 1;
    }
    HalSetTickSource(&StillTicks);
    SetPerformanceCounterClock(&StillMicros);
    // The generators start from the clock; background creatures draw their places from them
    // when the data loads and when a level starts, so they are seeded for every run to match.
    SeedGenerators();
    std::string path = (program / "Orbalith").string();
    char* argv[] = {path.data(), nullptr};
    if (RunGameStartup(1, argv, &SetupGame) != 0 || !pOrbalithTheGame)
        return 1;
    // The platform layer puts its own tick source in place while it starts: the clocks are
    // stopped again, so ambient animations (a canvas brick's glint) show the same frame in
    // every run.
    HalSetTickSource(&StillTicks);
    SetPerformanceCounterClock(&StillMicros);

    COrbalith* game = pOrbalithTheGame;
    CPlayfield* playfield = game->GetPlayfield();
    std::ofstream manifest(work / kManifest);
    CRoundSetList* sets = CRoundSetList::Instance();
    unsigned int count = 0;
    for (unsigned int s = 0; s < sets->GetNumItems(); ++s) {
        auto* set = dynamic_cast<CRoundSetSeparateFiles*>(sets->GetObject(s));
        if (!set)
            continue;
        CInfo::SetSelectedRoundsetIndex(s);
        for (unsigned int round = 0; round < set->GetNumRounds(); ++round) {
            // As the level select starts a game; the laying is skipped as a player may skip it,
            // and the level's name leaves the middle of the playfield.
            COrbalithMainMenu::CloseIfOpen();
            SeedGenerators();
            game->StartNewGame(2, round, false);
            playfield->Update(CPlayfield::kStep);
            if (playfield->m_pBrickLayer)
                playfield->m_pBrickLayer->Cancel();
            const CJString nothing;
            COverlayText::Instance()->SetText(&nothing, 0.0f, -1);
            game->InvalidateWholeBackground();
            for (int i = 0; i < 3; ++i)
                game->Draw();
            CBrickLayout* level = playfield->GetBrickLayout();
            if (!level || !level->TakeThumbnail(game->GetpGameBufferFrame())) {
                std::fprintf(stderr, "make-starter-data: level %u of set %u could not be captured\n", round, s);
                return 1;
            }
            const std::string file = std::to_string(count++) + ".jpg";
            std::ofstream(work / file, std::ios::binary)
                .write(reinterpret_cast<const char*>(level->m_pCompressedThumbnail),
                       std::streamsize(level->m_CompressedThumbnailSize));
            manifest << CRoundList::Instance()->GetJString(set->m_Rounds[round]).GetCharPtr() << '\t'
                     << level->m_CRCOfLayoutAtTimeOfLastCatupre << '\t' << file << '\n';
        }
    }
    manifest.close();
    delete game;
    pTheGame = nullptr;
    SoundList.RemoveAll();
    return manifest ? 0 : 1;
}
