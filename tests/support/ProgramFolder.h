// Test helper for tests that start the game: a program folder in a temporary folder, with the
// program's path inside it, its "Data" folder and a user data folder beside it. For the object's
// lifetime the working folder is the program folder and the file layer's user, game and desktop
// folders point into it; afterwards the data is unmounted and everything is put back. The start-up
// items the program fetches by name can be written into the data folder on demand, or the
// shipped data folder copied in.
#pragma once
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "ChildTestProcess.h"
#include "DataFolderCopy.h"
#include "PngWriter.h"
#include "TempDataFolder.h"
#include "runtime/Config.h"
#include "runtime/File.h"

// Starts the program at the path with the arguments, in the process's environment with the given
// "NAME=value" entries put in place of their names, its standard output into the file when one is
// named; answers its process id (-1 when it could not be started).
inline pid_t StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                          const std::vector<std::string>& environment, const std::string& outputFile = "")
{
    std::vector<std::string> variables = EnvironmentWith(environment);
    std::vector<char*> envp;
    for (std::string& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    std::vector<std::string> words = {program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!outputFile.empty())
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

// The same, waiting for the program; answers its wait status (-1 when it could not be started).
inline int RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::vector<std::string>& environment)
{
    const pid_t pid = StartProgram(program, arguments, environment);
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid ? status : -1;
}

class CProgramFolder {
public:
    CProgramFolder() : m_Folder("orbgame")
    {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd))
            m_PreviousFolder = cwd;
        for (const char* folder : {"Data/Resources", "user", "desktop"})
            std::filesystem::create_directories(m_Folder / folder);
        m_ProgramPath = m_Folder / "Orbalith";
        CFile::CloseDataPath();
        CFile::SetGameBasePrefix(m_Folder.Path().c_str());
        CFile::SetUserBasePrefix((m_Folder / "user").c_str());
        CFile::SetDesktopBasePrefix((m_Folder / "desktop").c_str());
        m_PreviousConfig = ConfigFile.GetFileName();
        if (chdir(m_Folder.Path().c_str()) != 0)
            ADD_FAILURE() << "cannot enter " << m_Folder.Path();
    }
    ~CProgramFolder()
    {
        RestoreDefaultFileFolders();
        ConfigFile.SetFileName(m_PreviousConfig.c_str());
        if (!m_PreviousFolder.empty() && chdir(m_PreviousFolder.c_str()) != 0)
            ADD_FAILURE() << "cannot go back to " << m_PreviousFolder;
    }
    CProgramFolder(const CProgramFolder&) = delete;
    CProgramFolder& operator=(const CProgramFolder&) = delete;

    const std::string& Root() const { return m_Folder.Path(); }
    // The program's path as the entry receives it (argv[0]); nothing needs to exist there.
    const std::string& ProgramPath() const { return m_ProgramPath; }
    std::string Data(const std::string& relative) const { return m_Folder / ("Data/" + relative); }
    std::string User(const std::string& relative) const { return m_Folder / ("user/" + relative); }
    std::string Write(const std::string& relative, const std::string& bytes) const
    {
        return m_Folder.Write(relative, bytes);
    }

    // An RGB PNG of one colour (0xRRGGBB).
    static std::string SolidPng(unsigned int width, unsigned int height, uint32_t rgb)
    {
        std::string rows;
        rows.reserve(size_t(width) * height * 3);
        for (size_t i = 0; i < size_t(width) * height; ++i) {
            rows += char((rgb >> 16) & 0xFF);
            rows += char((rgb >> 8) & 0xFF);
            rows += char(rgb & 0xFF);
        }
        return MakePngFile(width, height, 2, 8, rows);
    }

    // A frame of the "Frames" list (below "Resources").
    void WriteFrame(const std::string& name, unsigned int width, unsigned int height, uint32_t rgb) const
    {
        Write("Data/Resources/" + name + ".png", SolidPng(width, height, rgb));
    }
    // A one-frame sequence of the "Sequences" list.
    void WriteSequence(const std::string& name, unsigned int width, unsigned int height, uint32_t rgb) const
    {
        Write("Data/Resources/-" + name + "/f00.PNG", SolidPng(width, height, rgb));
        Write("Data/Resources/-" + name + "/Properties.txt",
              "CSequence\r\n{\r\n\tLoss Less 2=1\r\n\tBlit Type=Transparent Mask\r\n}\r\n");
    }
    // A TrueType font of the "Fonts" list over the repository's shipped face.
    void WriteFont(const std::string& name, unsigned int pointSize) const
    {
        if (!PathExists(Data("Resources/!default.ttf")))
            Write("Data/Resources/!default.ttf", ReadWholeFile(std::string(ORB_DATA_DIR) + "/Resources/!default.ttf"));
        Write("Data/Resources/Fonts/" + name + ".FONT.TXT",
              "CFont\r\n{\r\n\tFont Family=Resources/!default.ttf\r\n\tBlit Type=Transparent Mask\r\n"
              "\tGenerated Color=255,255,255,255\r\n\tPoint Size=" +
                  std::to_string(pointSize) + "\r\n\tGenerate All Caps=0\r\n}\r\n");
    }
    // What the game's start-up fetches by name: "Splash" (800 x 600), "CompanyLogo", the
    // sequence "MouseCursor", the fonts "OCR Monospaced Numbers" and "Small Blue", the skin
    // theme "Orbalith" (its defaults) and the mascot's options and scenes.
    void WriteStartupItems() const
    {
        WriteFrame("Splash", 800, 600, 0x203040);
        WriteFrame("CompanyLogo", 200, 100, 0xC08020);
        WriteSequence("MouseCursor", 16, 16, 0xFFFFFF);
        WriteFont("OCR Monospaced Numbers", 12);
        WriteFont("Small Blue", 10);
        // The power-up registry's item 0, which start-up maps the old "No Power-Up" to.
        Write("Data/Resources/Power Ups/!None.PowerUp", "CPowerUpBase\r\n{\r\n}\r\n");
        Write("Data/Resources/Orbalith.JWindowSkin", "CJWindowAlphaTheme\r\n{\r\n}\r\n");
        // What the game object loads and first draws: the board's medium font, the loading
        // animation's and the layouts' records, the main menu's sky and the score board's frame.
        WriteFont("Rivozodeze", 11);
        Write("Data/Resources/Loading Feedback Display Options.Object.txt",
              "CLoadingFeedbackDisplayOptions\r\n{\r\n}\r\n");
        Write("Data/Resources/UI Layout.Object.txt", "CUILayout\r\n{\r\n}\r\n");
        WriteFrame("Main Menu Background", 800, 600, 0x304050);
        WriteFrame("Score Board Frame", 1, 1, 0x405060);
        // The main menu's record and the rank table its My Stuff window reads.
        Write("Data/Resources/Main Menu Options.Object.txt", "CMainMenuOptions\r\n{\r\n}\r\n");
        Write("Data/Resources/Ranks.Object.txt", "CRanks\r\n{\r\n}\r\n");
        // The mascot's options and the scenes the game queues by name, each showing item 0.
        Write("Data/Resources/Mascot Options.Object.txt", "CMascotOptions\r\n{\r\n}\r\n");
        for (const char* scene : {"!None", "Idle", "Fidget 01", "Turn To Track Ball", "Track Ball", "Lost Ball",
                                  "Lost Last Life", "Finished Level", "Got All Rings On Level", "Camera Change Static"})
            Write(std::string("Data/Resources/Mascot/") + scene + ".Animation.txt",
                  "CMascotAnimationSimple\r\n{\r\n}\r\n");
    }
    // A copy of the repository's data folder as the program's "Data" (its Cache/ left out), so
    // the game starts on exactly what it ships without writing into the source tree.
    void CopyShippedData() const { CopyDataFolderWithoutCaches(ORB_DATA_DIR, m_Folder / "Data"); }
    // Starts the built program (linked into this folder as its program) with the arguments, in the
    // process's environment with the given "NAME=value" entries put in place of their names, its
    // standard output into the file when one is named; answers its process id (-1 when it could
    // not be started).
    pid_t StartLinkedProgram(const std::string& builtProgram, const std::vector<std::string>& arguments,
                             const std::vector<std::string>& environment, const std::string& outputFile = "") const
    {
        std::error_code ignored;
        std::filesystem::remove(m_ProgramPath, ignored);
        std::filesystem::create_symlink(builtProgram, m_ProgramPath, ignored);
        return StartProgram(m_ProgramPath, arguments, environment, outputFile);
    }
    // The same, waiting for the program; answers its wait status (-1 when it could not be started).
    int RunLinkedProgram(const std::string& builtProgram, const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment) const
    {
        const pid_t pid = StartLinkedProgram(builtProgram, arguments, environment);
        int status = 0;
        return pid > 0 && waitpid(pid, &status, 0) == pid ? status : -1;
    }
    // The configuration file the game writes (the program folder is writable).
    std::string ConfigPath() const { return User("Orbalith Zarn Hollow.CFG"); }
    // Writes the configuration file with these lines under [Options].
    void WriteConfig(const std::vector<std::string>& lines) const
    {
        std::string text = "[Options]\r\n";
        for (const std::string& line : lines)
            text += line + "\r\n";
        WriteWholeFile(ConfigPath(), text);
    }

private:
    CTempFolder m_Folder;
    std::string m_ProgramPath;
    std::string m_PreviousFolder;
    std::string m_PreviousConfig;
};
