// Test helpers over the host's file system: a temporary folder removed with everything in it,
// whole-file reads and writes, and a scope (and a fixture) that points the file layer's base
// folders and data path into a temporary folder and puts the usual ones back afterwards.
#pragma once
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "runtime/File.h"

// The whole file as bytes; empty when it cannot be read.
inline std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the file by the bytes, making its folders as needed.
inline void WriteWholeFile(const std::string& path, const std::string& bytes)
{
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

inline bool PathExists(const std::string& path)
{
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

// A fresh folder under the system's temporary folder, removed with everything in it.
class CTempFolder {
public:
    explicit CTempFolder(const char* prefix = "orbtest")
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (const char* made = mkdtemp(pattern.data()))
            m_Path = made;
    }
    ~CTempFolder()
    {
        if (m_Path.empty())
            return;
        std::error_code ignored;
        // A folder a test made read-only must not stop the clean-up.
        std::filesystem::permissions(m_Path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                     ignored);
        std::filesystem::remove_all(m_Path, ignored);
    }
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    // False when no folder could be made (Path is then empty).
    bool IsValid() const { return !m_Path.empty(); }
    const std::string& Path() const { return m_Path; }
    // A path inside the folder.
    std::string operator/(const std::string& relative) const { return m_Path + "/" + relative; }
    // Writes a file inside the folder (its folders made as needed) and returns its full path.
    std::string Write(const std::string& relative, const std::string& bytes) const
    {
        const std::string full = *this / relative;
        WriteWholeFile(full, bytes);
        return full;
    }

private:
    std::string m_Path;
};

// Unmounts the data and puts the file layer's data path and base folders back to their defaults.
inline void RestoreDefaultFileFolders()
{
    CFile::CloseDataPath();
    CFile::SetDataPath("Contents/Resources/", CFile::DontPrintToLoadOrderLog, CFile::DontSearchMasterArchives,
                       CFile::DontMountDataFolderZips);
    CFile::SetGameBasePrefix(nullptr);
    CFile::SetUserBasePrefix(nullptr);
    CFile::SetDesktopBasePrefix(nullptr);
}

// For its lifetime, the file layer's data path is the temporary folder's "data" and its game,
// user and desktop base folders are "game/", "user/" and "desktop/" beside it. Afterwards the
// data path is closed and back at "Contents/Resources/" and the base folders are the defaults.
class CTempDataFolder {
public:
    explicit CTempDataFolder(const char* prefix = "orbdata") : m_Folder(prefix)
    {
        if (!m_Folder.IsValid())
            return;
        for (const char* folder : {"data", "game", "user", "desktop"})
            std::filesystem::create_directories(m_Folder / folder);
        CFile::CloseDataPath();
        CFile::SetGameBasePrefix(Game("").c_str());
        CFile::SetUserBasePrefix(User("").c_str());
        CFile::SetDesktopBasePrefix(Desktop("").c_str());
        CFile::SetDataPath((m_Folder / "data").c_str(), CFile::DontPrintToLoadOrderLog,
                           CFile::DontSearchMasterArchives, CFile::DontMountDataFolderZips);
    }
    ~CTempDataFolder()
    {
        if (m_Folder.IsValid())
            RestoreDefaultFileFolders();
    }
    CTempDataFolder(const CTempDataFolder&) = delete;
    CTempDataFolder& operator=(const CTempDataFolder&) = delete;

    bool IsValid() const { return m_Folder.IsValid(); }
    // The temporary folder holding the four.
    const std::string& Root() const { return m_Folder.Path(); }
    // Host paths below the data, game, user and desktop folders.
    std::string Data(const std::string& relative) const { return m_Folder / ("data/" + relative); }
    std::string Game(const std::string& relative) const { return m_Folder / ("game/" + relative); }
    std::string User(const std::string& relative) const { return m_Folder / ("user/" + relative); }
    std::string Desktop(const std::string& relative) const { return m_Folder / ("desktop/" + relative); }

private:
    CTempFolder m_Folder;
};

// A fixture whose every test runs inside a CTempDataFolder. Fixtures that keep more settings
// for a test call this SetUp first and this TearDown last.
class CTempDataFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_Folder.emplace();
        ASSERT_TRUE(m_Folder->IsValid());
        m_Root = m_Folder->Root();
    }
    void TearDown() override { m_Folder.reset(); }

    std::string Data(const std::string& relative) const { return m_Folder->Data(relative); }
    std::string Game(const std::string& relative) const { return m_Folder->Game(relative); }
    std::string User(const std::string& relative) const { return m_Folder->User(relative); }
    std::string Desktop(const std::string& relative) const { return m_Folder->Desktop(relative); }

    static void Write(const std::string& path, const std::string& bytes) { WriteWholeFile(path, bytes); }
    static std::string Read(const std::string& path) { return ReadWholeFile(path); }
    static bool Exists(const std::string& path) { return PathExists(path); }
    static void MakeFolder(const std::string& path) { std::filesystem::create_directories(path); }

    // The temporary folder holding data/, game/, user/ and desktop/.
    std::string m_Root;

private:
    std::optional<CTempDataFolder> m_Folder;
};
