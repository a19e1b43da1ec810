#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "FailingSaves.h"
#include "TempDataFolder.h"
#include "runtime/HostFileReplacer.h"

// Durable or not (the sync before the rename is all that differs), a replacement is whole.
TEST(HostFileReplacer, CommitReplacesWholeAndKeepsPermissions)
{
    for (bool durable : {true, false}) {
        CTempFolder dir;
        const std::string target = dir / "Settings.ini";
        std::ofstream(target) << "old";
        ::chmod(target.c_str(), 0640);

        CHostFileReplacer r;
        ASSERT_TRUE(r.Begin(target.c_str(), durable));
        ASSERT_TRUE(r.Write("new ", 4));
        ASSERT_TRUE(r.Write("text", 4));
        // Until the commit the old file is what a reader sees.
        EXPECT_EQ(ReadWholeFile(target), "old") << durable;
        ASSERT_TRUE(r.Commit());
        EXPECT_EQ(ReadWholeFile(target), "new text") << durable;
        struct stat st;
        ASSERT_EQ(::stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u) << durable;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1) << durable;

        const std::string fresh = dir / "Fresh.Frame";
        ASSERT_TRUE(CHostFileReplacer::ReplaceWith(fresh.c_str(), "abc", 3, durable));
        EXPECT_EQ(ReadWholeFile(fresh), "abc") << durable;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2) << durable;
    }
}

TEST(HostFileReplacer, AbandonedOrFailedReplacementLeavesTheOldFile)
{
    CTempFolder dir;
    const std::string target = dir / "Stats.dat";
    std::ofstream(target) << "precious";
    {
        CHostFileReplacer r;
        ASSERT_TRUE(r.Begin(target.c_str()));
        r.Write("half", 4);
    }  // destroyed without a commit
    EXPECT_EQ(ReadWholeFile(target), "precious");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);

    const std::string nowhere = dir / "missing/file.txt";
    EXPECT_FALSE(CHostFileReplacer::ReplaceWith(nowhere.c_str(), "x", 1));
    // An empty replacement is a real one.
    EXPECT_TRUE(CHostFileReplacer::ReplaceWith(target.c_str(), "", 0));
    EXPECT_EQ(ReadWholeFile(target), "");
}

// A disk that fills up part-way and a folder that refuses new files both leave the old file
// whole and no temporary behind, and say why.
TEST(HostFileReplacer, AFailedReplacementTellsWhy)
{
    CTempFolder dir;
    const std::string target = dir / "Stats.dat";
    std::ofstream(target) << "precious";
    const std::string bytes(100000, 'x');
    {
        CDiskFullAfter disk(30000);
        int error = 0;
        EXPECT_FALSE(CHostFileReplacer::ReplaceWith(target.c_str(), bytes.data(), bytes.size(), true, &error));
        EXPECT_EQ(error, ENOSPC);
    }
    EXPECT_EQ(ReadWholeFile(target), "precious");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);

    ::chmod(dir.Path().c_str(), 0555);
    {
        CWithoutPermissionOverride user;
        CHostFileReplacer r;
        EXPECT_FALSE(r.Begin(target.c_str()));
        EXPECT_EQ(r.GetError(), EACCES);
    }
    ::chmod(dir.Path().c_str(), 0755);
    EXPECT_EQ(ReadWholeFile(target), "precious");

    // A success clears the reason.
    int error = -1;
    EXPECT_TRUE(CHostFileReplacer::ReplaceWith(target.c_str(), "new", 3, true, &error));
    EXPECT_EQ(error, 0);
}

// Off the main thread the folder changes are collected, in order, for the main thread to note.
TEST(HostFileReplacer, AReplacementOnAnotherThreadCollectsItsFolderChanges)
{
    CTempFolder dir;
    const std::string target = dir / "Stats.dat";
    std::ofstream(target) << "old";
    std::vector<CFolderEntryChange> changes;
    bool replaced = false;
    std::thread writer([&] {
        CHostFileReplacer r;
        r.CollectFolderChanges(&changes);
        replaced = r.Begin(target.c_str()) && r.Write("new", 3) && r.Commit();
    });
    writer.join();
    ASSERT_TRUE(replaced);
    EXPECT_EQ(ReadWholeFile(target), "new");
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].m_Removed, "");
    EXPECT_EQ(changes[0].m_Added, target + ".~tmp") << "the temporary file made";
    EXPECT_EQ(changes[1].m_Removed, target + ".~tmp") << "then renamed over the file";
    EXPECT_EQ(changes[1].m_Added, target);
    EXPECT_TRUE(changes[0].m_Before.m_Valid);
    NoteFolderEntryChanges(changes);
}
