// Test helpers for the asset and file lists: a temporary data folder the file layer is pointed
// at for one test (with game, user and desktop folders beside it), and file helpers.
#pragma once
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "File.h"

// Each test gets a fresh root folder: SetUp creates it and points the CFile statics at it, and
// TearDown points them back before deleting it. Those settings are process-wide, so a derived
// fixture that overrides either method must call this one too.
class CAssetFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so the pattern has to be a writable
        // string and not a literal. On failure ASSERT_NE leaves SetUp before any CFile setting has
        // changed.
        std::string pattern = (std::filesystem::temp_directory_path() / "orbassets-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        ASSERT_NE(made, nullptr);
        m_Root = made;
        for (const char* folder : {"data", "game", "user", "desktop"})
            std::filesystem::create_directories(m_Root + "/" + folder);
        CFile::CloseDataPath();
        CFile::SetGameBasePrefix((m_Root + "/game/").c_str());
        CFile::SetUserBasePrefix((m_Root + "/user/").c_str());
        CFile::SetDesktopBasePrefix((m_Root + "/desktop/").c_str());
        CFile::SetDataPath((m_Root + "/data").c_str(), CFile::DontPrintToLoadOrderLog, CFile::DontSearchMasterArchives,
                           CFile::DontMountDataFolderZips);
    }
    void TearDown() override
    {
        CFile::CloseDataPath();
        CFile::SetDataPath("Contents/Resources/", CFile::DontPrintToLoadOrderLog, CFile::DontSearchMasterArchives,
                           CFile::DontMountDataFolderZips);
        CFile::SetGameBasePrefix(nullptr);
        CFile::SetUserBasePrefix(nullptr);
        CFile::SetDesktopBasePrefix(nullptr);
        // With an error_code, remove_all reports a failed delete there instead of throwing out of
        // TearDown.
        std::error_code ignored;
        std::filesystem::remove_all(m_Root, ignored);
    }

    // A path below the data folder (or below the temporary folder itself, for Root).
    std::string Data(const std::string& relative) const { return m_Root + "/data/" + relative; }
    std::string User(const std::string& relative) const { return m_Root + "/user/" + relative; }
    const std::string& Root() const { return m_Root; }

    static void Write(const std::string& path, const std::string& bytes)
    {
        // An ofstream does not create missing folders, so the parents are made first.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string Read(const std::string& path)
    {
        // A missing file gives an empty string, the same as an empty file; use Exists to tell them
        // apart.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static bool Exists(const std::string& path)
    {
        std::error_code ignored;
        return std::filesystem::exists(path, ignored);
    }
    static void MakeFolder(const std::string& path) { std::filesystem::create_directories(path); }

    std::string m_Root;
};
