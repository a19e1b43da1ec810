// The shipped-data tests' fixture: a copy of the repository's data/ in a temporary data folder,
// the user-data folders pointed at temporary ones, the asset lists built over the copy as the
// program builds them at start-up, and a fatal exit turned into a test failure with its message.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "FatalCatcher.h"
#include "ShippedLists.h"
#include "TempDataFolder.h"
#include "image/Frame.h"
#include "image/FrameList.h"
#include "image/SequenceList.h"
#include "object/FileListList.h"

// The list registered under the name, or null.
inline CObjectFileArray* ShippedList(const char* name)
{
    CFileListList* lists = CFileListList::Instance();
    const unsigned int index = lists->Find(name);
    if (index == CVirtualArray::NotFound)
        return nullptr;
    CFileListListItem* entry = lists->GetListInfoByIndex(index);
    return entry ? entry->m_pList : nullptr;
}

// Every file below a folder (relative paths, '/' separated), Cache/ left out.
inline std::vector<std::string> FilesBelow(const std::string& root)
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file())
            continue;
        const std::string relative = std::filesystem::relative(entry.path(), root).generic_string();
        if (relative.rfind("Cache/", 0) != 0)
            files.push_back(relative);
    }
    std::sort(files.begin(), files.end());
    return files;
}

class CShippedDataTest : public CTempDataFolderTest {
protected:
    void SetUp() override
    {
        CTempDataFolderTest::SetUp();
        if (HasFatalFailure())
            return;
        const std::string shipped = ORB_DATA_DIR;
        for (const std::string& file : FilesBelow(shipped)) {
            std::filesystem::create_directories(std::filesystem::path(Data(file)).parent_path());
            std::filesystem::copy_file(shipped + "/" + file, Data(file));
        }
        m_OldDepth = CFrame::GetDefaultGraphicBitDepth();
        CFrame::SetDefaultGraphicBitDepth(32);
        WithoutFatal([] { BuildShippedLists(); });
    }
    void TearDown() override
    {
        // Nothing loaded from this copy may outlive it.
        CFileListList::Instance()->UnloadAllLists();
        CFrame::SetDefaultGraphicBitDepth(m_OldDepth);
        CTempDataFolderTest::TearDown();
    }

    // Runs the work; a fatal exit inside it fails the test with the message the engine showed.
    // What the work printed (failures of its assertions among it) is shown again when it failed.
    static void WithoutFatal(const std::function<void()>& work)
    {
        const bool failedBefore = ::testing::Test::HasFailure();
        const FatalResult result = CatchFatal(work);
        if (result.exited)
            ADD_FAILURE() << "fatal exit (status " << result.status << "):\n" << result.output;
        else if (!failedBefore && ::testing::Test::HasFailure())
            std::fputs(result.output.c_str(), stdout);
    }

private:
    unsigned int m_OldDepth = 32;
};
