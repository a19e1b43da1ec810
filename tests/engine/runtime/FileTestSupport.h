// Test helpers for the file layer: a temporary folder holding the four base folders, pointed
// at by the file layer for the length of a test, file helpers and stored zip fixtures.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "File.h"

inline std::string FileTestReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void FileTestWriteAll(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline bool FileTestExists(const std::string& path)
{
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

// Writes a zip archive of stored (uncompressed) entries with Python's zipfile, an
// implementation independent of the engine's own reader. False when Python is missing.
inline bool FileTestMakeStoredZip(const std::string& zipPath, const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::filesystem::create_directories(std::filesystem::path(zipPath).parent_path());
    std::string staging = zipPath + ".entries";
    std::filesystem::create_directories(staging);
    std::string command = "python3 -c 'import sys,zipfile\n"
                          "z=zipfile.ZipFile(sys.argv[1],\"w\",zipfile.ZIP_STORED)\n"
                          "a=sys.argv[2:]\n"
                          "for i in range(0,len(a),2): z.writestr(a[i],open(a[i+1],\"rb\").read())\n"
                          "z.close()' '" +
                          zipPath + "'";
    int index = 0;
    for (const auto& entry : entries) {
        std::string source = staging + "/" + std::to_string(index++);
        FileTestWriteAll(source, entry.second);
        command += " '" + entry.first + "' '" + source + "'";
    }
    int status = std::system(command.c_str());
    std::error_code ignored;
    std::filesystem::remove_all(staging, ignored);
    return status == 0;
}

// Lists the entries of a zip archive with Python ("name:contents" per line, in directory
// order). The engine ends archives it appended to with "QK\5\6", which other readers do not
// know: a copy with the usual "PK\5\6" is listed then.
inline std::string FileTestListZip(const std::string& archivePath)
{
    std::string zipPath = archivePath + ".copy";
    std::string bytes = FileTestReadAll(archivePath);
    if (bytes.size() >= 22 && bytes.compare(bytes.size() - 22, 4, "QK\5\6") == 0) bytes[bytes.size() - 22] = 'P';
    FileTestWriteAll(zipPath, bytes);
    std::string listing = zipPath + ".listing";
    std::string command = "python3 -c 'import sys,zipfile\n"
                          "z=zipfile.ZipFile(sys.argv[1])\n"
                          "o=open(sys.argv[2],\"w\")\n"
                          "[o.write(\"%s:%s\\n\"%(i.filename,z.read(i).decode(\"latin-1\"))) for i in z.infolist()]\n"
                          "o.close()' '" +
                          zipPath + "' '" + listing + "'";
    if (std::system(command.c_str()) != 0) return "<unreadable>";
    std::string text = FileTestReadAll(listing);
    std::filesystem::remove(listing);
    std::filesystem::remove(zipPath);
    return text;
}

// Points the file layer at fresh base folders under one temporary folder: data/ (the data
// path), game/, user/ and desktop/. Everything is put back afterwards.
class CFileLayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "orbfile-XXXXXX").string();
        char* made = mkdtemp(pattern.data());
        ASSERT_NE(made, nullptr);
        m_Root = made;
        for (const char* folder : {"data", "game", "user", "desktop"}) std::filesystem::create_directories(m_Root + "/" + folder);
        CFile::CloseDataPath();
        CFile::SetGameBasePrefix(Game("").c_str());
        CFile::SetUserBasePrefix(User("").c_str());
        CFile::SetDesktopBasePrefix(Desktop("").c_str());
        CFile::SetDataPath(Data("").substr(0, Data("").size() - 1).c_str(), CFile::DontPrintToLoadOrderLog,
                           CFile::DontSearchMasterArchives, CFile::DontMountDataFolderZips);
    }
    void TearDown() override
    {
        CFile::CloseDataPath();
        CFile::SetDataPath("Contents/Resources/", CFile::DontPrintToLoadOrderLog, CFile::DontSearchMasterArchives,
                           CFile::DontMountDataFolderZips);
        CFile::SetGameBasePrefix(nullptr);
        CFile::SetUserBasePrefix(nullptr);
        CFile::SetDesktopBasePrefix(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(m_Root, ignored);
    }

    std::string Data(const std::string& relative) const { return m_Root + "/data/" + relative; }
    std::string Game(const std::string& relative) const { return m_Root + "/game/" + relative; }
    std::string User(const std::string& relative) const { return m_Root + "/user/" + relative; }
    std::string Desktop(const std::string& relative) const { return m_Root + "/desktop/" + relative; }

    std::string m_Root;
};
