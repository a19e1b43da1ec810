// "Stats.dat": the compressed block and its object text, plain text read too, a missing file, a
// current player out of range, a damaged file kept aside and reported, a failed write reported
// (once, the store going on with what it holds; behind a fade when the write is done), names the
// lists no longer hold, and a store that writes the same bytes after reading them.
#include <SDL/SDL.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "FailingSaves.h"
#include "StatsTestSupport.h"
#include "game/progress/Achievements.h"
#include "game/progress/Ratings.h"
#include "game/progress/Tutorials.h"
#include "object/ClassInfo.h"
#include "object/ClassInfoList.h"
#include "object/ObjectStream.h"
#include "object/Property.h"
#include "platform/ScreenFrame.h"
#include "runtime/MemFile.h"

namespace {

uint32_t LittleEndian32(const std::string& bytes, size_t at)
{
    return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
           uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
}

// The text inside a compressed block {1, packed size, unpacked size, zlib stream}, unpacked by
// zlib itself; empty when the bytes are not such a block.
std::string Unpack(const std::string& block)
{
    if (block.size() < 9 || block[0] != 1 || LittleEndian32(block, 1) != block.size() - 9)
        return std::string();
    std::string text(LittleEndian32(block, 5), '\0');
    uLongf length = uLongf(text.size());
    if (uncompress(reinterpret_cast<Bytef*>(text.data()), &length, reinterpret_cast<const Bytef*>(block.data() + 9),
                   uLong(block.size() - 9)) != Z_OK ||
        length != text.size())
        return std::string();
    return text;
}

// The store's object text, as the writer makes it.
std::string TextOf(CObject& object)
{
    CObjectStream stream;
    stream.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE, CObjectStream::eReferencesOff);
    object.WriteAscii(&stream, true);
    auto* buffer = static_cast<CMemFileBuf*>(stream.GetFileBuf());
    return std::string(reinterpret_cast<const char*>(buffer->GetData()), size_t(buffer->GetLength()));
}

class StatsFile : public CStatsTest {
protected:
    // Ship style sheets "!None", "Default Player Ship" and "Fast Ship".
    static void AddShips()
    {
        for (const char* name : {"!None", "Default Player Ship", "Fast Ship"}) {
            auto* sheet = new CPlayerShipStyleSheet;
            sheet->ResetToDefault();
            CPlayerShipStyleSheetArray::Instance()->AddObjectToList(sheet, CJString(name));
        }
    }
};

TEST_F(StatsFile, WithoutAFileThereIsOneProfileWithTheFirstPreUnlockedShip)
{
    AddShips();
    AddRanks({0, 10}, CPlayerShipStyleSheetArray::Instance()->Find("Fast Ship"));
    CStats stats;
    EXPECT_EQ(stats.Load(), 0u);
    ASSERT_EQ(stats.GetNumPlayers(), 1u);
    CPlayerStats* player = stats.GetCurrentPlayer();
    EXPECT_TRUE(player->m_Name.IsEmpty());
    EXPECT_EQ(player->m_Difficulty, 2u);
    EXPECT_EQ(player->m_ShipArt, CPlayerShipStyleSheetArray::Instance()->Find("Fast Ship"));
    EXPECT_EQ(player->m_ExperiencePoints, 0u);
    EXPECT_EQ(stats.m_CurrentPlayer, 0u);
    EXPECT_EQ(stats.m_ProgramLaunchesSinceVersionCheck, 3u);
    EXPECT_TRUE(stats.GetLastLoadFailure().IsEmpty());
    EXPECT_FALSE(Exists(StatsPath()));

    // Without any pre-unlocked ship the profile flies the default ship.
    EmptyLists();
    AddShips();
    AddRanks({0});
    CStats plain;
    plain.Load();
    EXPECT_EQ(plain.GetCurrentPlayer()->m_ShipArt, CPlayerShipStyleSheetArray::Instance()->Find("Default Player Ship"));
}

TEST_F(StatsFile, TheFileIsOneCompressedBlockOfTheStoresTextWithItsKeysInOrder)
{
    CStats stats;
    stats.Load();
    stats.m_SessionID = "abc";
    ASSERT_TRUE(stats.Save());

    const std::string block = Read(StatsPath());
    ASSERT_GE(block.size(), 9u);
    EXPECT_EQ(block[0], 1);
    EXPECT_EQ(LittleEndian32(block, 1), block.size() - 9);
    const std::string text = Unpack(block);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.rfind("CStats", 0), 0u);
    EXPECT_EQ(text, TextOf(stats));

    size_t previous = 0;
    for (const char* key :
         {"Players=", "Current Player=", "Program Launches Since Version Check=", "All Players Totals=",
          "All Players Best=", "Current Game=", "SessionID=abc",
          "Program Launches=", "Frames Running=", "Frames Played=", "Frames Played Zimbo Frolic=", "URL Directory="}) {
        const size_t at = text.find(std::string("\n\t") + key);
        ASSERT_NE(at, std::string::npos) << key;
        EXPECT_GT(at, previous) << key;
        previous = at;
    }
}

TEST_F(StatsFile, APlainTextFileLoadsAndTheNextSaveCompressesIt)
{
    CStats written;
    written.Load();
    written.GetCurrentPlayer()->m_Name = "Plain";
    written.m_ProgramLaunches = 41;
    Write(StatsPath(), TextOf(written));

    CStats stats;
    stats.Load();
    EXPECT_TRUE(stats.GetLastLoadFailure().IsEmpty());
    EXPECT_STREQ(stats.GetCurrentPlayer()->m_Name.GetCharPtr(), "Plain");
    EXPECT_EQ(stats.m_ProgramLaunches, 41u);
    ASSERT_TRUE(stats.Save());
    EXPECT_EQ(Unpack(Read(StatsPath())), TextOf(written));
}

TEST_F(StatsFile, ACurrentPlayerBeyondTheProfilesBecomesTheLast)
{
    CStats written;
    written.Load();
    for (const char* name : {"B", "C"}) {
        auto* player = new CPlayerStats;
        player->ResetToDefault();
        player->m_Name = name;
        written.AddPlayer(player);
    }
    written.m_CurrentPlayer = 7;
    Write(StatsPath(), TextOf(written));

    CStats stats;
    EXPECT_EQ(stats.Load(), 2u);
    EXPECT_EQ(stats.GetNumPlayers(), 3u);
    EXPECT_EQ(stats.m_CurrentPlayer, 2u);
}

TEST_F(StatsFile, WrittenReadAndWrittenAgainTheStoreIsByteIdentical)
{
    AddSet("Round Sets/Vessa Shallows", 3);
    AddSet("Round Sets/Korrin Deep", 3);
    const unsigned int vessa = CRoundSetList::Instance()->Find("Round Sets/Vessa Shallows");
    CAchievementArray::Instance()->AddObjectToList(new CAchievement, CJString("Brick Shooter"));

    CStats stats;
    stats.Load();
    CPlayerStats* player = stats.GetCurrentPlayer();
    player->m_Name = "Ada";
    player->m_ExperiencePoints = 77;
    player->m_StandardQuestWinStats.m_RingPercent = "40";
    CPlayerStatsForRoundSet* set = player->GetStatsForRoundSet(vessa);
    set->SetWasCoinFound(2, 3, true, 0xDEADBEEF);
    set->SetRoundWasCompleted(1);
    set->m_pSuspendedGame = new CSuspendedGameStats;
    set->m_pSuspendedGame->ResetToDefault();
    set->m_pSuspendedGame->m_BallsLeft = 2;
    set->m_pSuspendedGame->m_StartTime = 132000000000000000LL;
    CRatingData::OfSet(set)->SetTags(CJString("fast;Kids"));
    set->m_CareerBest.m_SecondsPlayed = 61.5f;
    player->GetStatsForQuest(0)->m_NumLivesLeft = 4;
    CAchievementHistory* history = CAchievementHistory::GetHistory(player);
    auto* earned = static_cast<CPropertyArrayProperty*>(CAchievementHistory::SGetClassInfo()->FindPropertyByMember(
        &CAchievementHistory::m_NumAchievementIndexesHaveBeenEarned));
    earned->SetCount(AsInstanceData(history), 1);
    history->m_AchievementIndexesHaveBeenEarned[0] = 0;
    stats.m_CurrentGame.m_MultiPlayerPointsScored[2] = 900;
    // The catalog's directory of addresses rides on the store by its class name.
    CClassInfo* directoryClass = GetClassInfoList()->Find("CCatalogWebResponse", nullptr);
    ASSERT_NE(directoryClass, nullptr);
    CObject* directory = directoryClass->New(__FILE__, __LINE__);
    directory->ResetToDefault();
    directoryClass->FindProperty("Rate URL")
        ->SetValueFromAscii(AsInstanceData(directory), "http://127.0.0.1/rate", nullptr);
    delete stats.m_pURLDirectory;
    stats.m_pURLDirectory = directory;
    ASSERT_TRUE(stats.Save());
    const std::string first = Read(StatsPath());

    CStats again;
    again.Load();
    EXPECT_TRUE(again.GetLastLoadFailure().IsEmpty());
    EXPECT_EQ(again.m_CurrentGame.m_MultiPlayerPointsScored[2], 900u);
    ASSERT_NE(again.GetCurrentPlayer()->GetStatsForRoundSetNamed("vessa shallows"), nullptr);
    EXPECT_TRUE(
        again.GetCurrentPlayer()->GetStatsForRoundSetNamed("Vessa Shallows")->GetWasCoinFound(2, 3, 0xDEADBEEF));
    EXPECT_TRUE(CAchievementHistory::GetHistory(again.GetCurrentPlayer())->GetHasBeenEarnedByIndex(0));
    ASSERT_TRUE(again.Save());
    EXPECT_EQ(Read(StatsPath()), first);
    CAchievementArray::Instance()->RemoveAll();
}

TEST_F(StatsFile, ADamagedFileIsKeptAsBadReportedAndWhatWasReadStays)
{
    CStats written;
    written.Load();
    written.GetCurrentPlayer()->m_Name = "Kept";
    written.m_FramesRunning = 12;
    std::string text = TextOf(written);
    // Cut the file inside the profile: its closing braces never come.
    text = text.substr(0, text.find("Ship Art"));
    Write(StatsPath(), text);

    CStats stats;
    stats.Load();
    EXPECT_FALSE(stats.GetLastLoadFailure().IsEmpty());
    EXPECT_EQ(Read(User("Stats.dat.bad")), text);
    EXPECT_FALSE(Exists(StatsPath()));
    ASSERT_EQ(stats.GetNumPlayers(), 1u);
    EXPECT_STREQ(stats.GetCurrentPlayer()->m_Name.GetCharPtr(), "Kept");
    EXPECT_EQ(stats.m_FramesRunning, 0u);  // after the fault: its default

    // A file of another class is no statistics at all; it is kept beside the first.
    Write(StatsPath(), "CPlayerStats\n{\n\tName=Intruder\n}\n");
    CStats other;
    other.Load();
    EXPECT_FALSE(other.GetLastLoadFailure().IsEmpty());
    EXPECT_TRUE(other.GetCurrentPlayer()->m_Name.IsEmpty());
    EXPECT_EQ(Read(User("Stats.dat.bad.1")), "CPlayerStats\n{\n\tName=Intruder\n}\n");
    EXPECT_EQ(Read(User("Stats.dat.bad")), text);
}

// Damaged files are never kept over one another: each goes one number above the highest kept,
// and of the copies the newest ten stay.
TEST_F(StatsFile, EveryDamagedFileIsKeptUnderANewNameAndTheNewestTenStay)
{
    const auto damaged = [](int i) { return "CStats\n{\n\tProgram Launches=" + std::to_string(i) + "\n"; };
    for (int i = 0; i < 12; ++i) {
        Write(StatsPath(), damaged(i));
        CStats stats;
        stats.Load();
        EXPECT_FALSE(stats.GetLastLoadFailure().IsEmpty()) << i;
    }
    EXPECT_FALSE(Exists(User("Stats.dat.bad")));
    EXPECT_FALSE(Exists(User("Stats.dat.bad.1")));
    for (int i = 2; i < 12; ++i)
        EXPECT_EQ(Read(User("Stats.dat.bad." + std::to_string(i))), damaged(i)) << i;
    // A copy removed by hand leaves a gap that is not filled, and room for one more.
    std::filesystem::remove(User("Stats.dat.bad.5"));
    Write(StatsPath(), damaged(12));
    CStats stats;
    stats.Load();
    EXPECT_EQ(Read(User("Stats.dat.bad.12")), damaged(12));
    EXPECT_FALSE(Exists(User("Stats.dat.bad.5")));
    EXPECT_EQ(Read(User("Stats.dat.bad.2")), damaged(2));
}

TEST_F(StatsFile, AFailedWriteIsReportedAndTheOldFileKept)
{
    CStats stats;
    stats.Load();
    ASSERT_TRUE(stats.Save());
    const std::string before = Read(StatsPath());
    // Nothing can be renamed over a folder.
    std::filesystem::remove(StatsPath());
    MakeFolder(StatsPath() + "/x");
    stats.GetCurrentPlayer()->m_Name = "Lost";
    EXPECT_FALSE(stats.Save());
    EXPECT_TRUE(std::filesystem::is_directory(StatsPath()));
    std::filesystem::remove_all(StatsPath());

    // A file marked read-only is replaced all the same.
    Write(StatsPath(), before);
    std::filesystem::permissions(StatsPath(), std::filesystem::perms::owner_read);
    EXPECT_TRUE(stats.Save());
    EXPECT_NE(Read(StatsPath()), before);
}

// Adding a player to a read-only user folder or on a disk that fills up part-way: the store goes
// on with what it holds, the old file stays whole, and the player is told once per file until a
// save succeeds.
TEST_F(StatsFile, AFailedSaveIsToldOnceAndTheStoreGoesOnWithWhatItHolds)
{
    CRecordedSaveFailures recorded;
    const std::vector<std::string>& reports = CRecordedSaveFailures::Reports();
    CStats stats;
    stats.Load();
    ASSERT_TRUE(stats.Save());
    const std::string before = Read(StatsPath());
    auto* player = new CPlayerStats;
    player->ResetToDefault();
    player->m_Name = "Newcomer";
    stats.AddPlayer(player);

    std::filesystem::permissions(User(""), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    {
        CWithoutPermissionOverride user;
        EXPECT_FALSE(stats.Save());
        EXPECT_FALSE(stats.Save());
    }
    std::filesystem::permissions(User(""), std::filesystem::perms::owner_all);
    EXPECT_EQ(reports, std::vector<std::string>{StatsPath() + ": permission denied"});
    {
        CDiskFullAfter disk(40);
        EXPECT_FALSE(stats.Save());
    }
    EXPECT_EQ(reports.size(), 1u) << "no save succeeded since the last report";
    EXPECT_EQ(Read(StatsPath()), before);
    EXPECT_FALSE(Exists(StatsPath() + ".~tmp"));
    EXPECT_STREQ(stats.GetCurrentPlayer()->m_Name.GetCharPtr(), "Newcomer");

    ASSERT_TRUE(stats.Save());
    const std::string saved = Read(StatsPath());
    stats.m_FramesRunning = 5;
    {
        CDiskFullAfter disk(40);
        EXPECT_FALSE(stats.Save());
    }
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1], StatsPath() + ": disk full");
    EXPECT_EQ(Read(StatsPath()), saved);
    ASSERT_TRUE(stats.Save());
}

// At a level's end the file is written behind the fade: a write that fails there is told to the
// player when it is done, as every failed save is, and the old file stays.
TEST_F(StatsFile, ASaveBehindAFadeThatFailsIsToldWhenTheWriteIsDone)
{
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    CScreenFrameSetInited();
    CScreenFrame& screen = CScreenFrame::Instance();
    ASSERT_TRUE(screen.SetFullScreen(false));
    CRecordedSaveFailures recorded;
    const std::vector<std::string>& reports = CRecordedSaveFailures::Reports();
    CStats stats;
    stats.Load();
    ASSERT_TRUE(stats.Save());
    const std::string before = Read(StatsPath());
    stats.m_FramesRunning = 7;
    auto holdUntilWritten = [&screen] {
        bool held = true;
        for (int i = 0; i < 100000 && held; ++i)
            held = screen.ShowHeldFadeFrame();
        return !held;
    };
    {
        CDiskFullAfter disk(40);
        screen.HoldForGammaFadeDown(0.0f, 5.0f);
        ASSERT_TRUE(screen.IsHoldingForFade());
        stats.SaveBehindFade();
        EXPECT_TRUE(reports.empty()) << "told when the write is done, not before";
        ASSERT_TRUE(holdUntilWritten());
    }
    EXPECT_EQ(reports, std::vector<std::string>{StatsPath() + ": disk full"});
    EXPECT_EQ(Read(StatsPath()), before);
    EXPECT_FALSE(Exists(StatsPath() + ".~tmp"));

    screen.HoldForGammaFadeDown(0.0f, 5.0f);
    stats.SaveBehindFade();
    ASSERT_TRUE(holdUntilWritten());
    EXPECT_NE(Read(StatsPath()), before) << "the next save behind a fade writes the file";
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(StatsFile, NamesTheListsNoLongerHoldNeverRejectTheFile)
{
    AddGameTypes();
    CAchievementArray::Instance()->AddObjectToList(new CAchievement, CJString("Kept Achievement"));
    CAchievementArray::Instance()->AddObjectToList(new CAchievement, CJString("Old Achievement"));
    CTutorialArray::Instance()->GetNumItems();  // enumerates what the data folder holds, then forgets it
    CTutorialArray::Instance()->RemoveAll();
    CTutorialArray::Instance()->AddObjectToList(new CTutorial, CJString("Kept Page"));
    CTutorialArray::Instance()->AddObjectToList(new CTutorial, CJString("Old Page"));
    CStats written;
    written.Load();
    CPlayerStats* player = written.GetCurrentPlayer();
    CAchievementHistory* history = CAchievementHistory::GetHistory(player);
    auto* earned = static_cast<CPropertyArrayProperty*>(CAchievementHistory::SGetClassInfo()->FindPropertyByMember(
        &CAchievementHistory::m_NumAchievementIndexesHaveBeenEarned));
    earned->SetCount(AsInstanceData(history), 2);
    history->m_AchievementIndexesHaveBeenEarned[0] = 1;  // "Old Achievement"
    history->m_AchievementIndexesHaveBeenEarned[1] = 0;  // "Kept Achievement"
    CTutorialHistory* seen = CTutorialHistory::GetHistory(player);
    seen->AddToHistory(CTutorialArray::Instance()->Find("Old Page"));
    seen->AddToHistory(CTutorialArray::Instance()->Find("Kept Page"));
    player->m_LastSelectedGameType = CGameTypeArray::Instance()->Find("Competitive");
    std::string text = TextOf(written);
    ASSERT_NE(text.find("Has Been Displayed=Old Page"), std::string::npos);
    // An empty name (an edited file) names nothing either.
    const size_t kept = text.find("Has Been Earned=Kept Achievement");
    ASSERT_NE(kept, std::string::npos);
    text.insert(kept, "Has Been Earned=\r\n\t\t\t\t\t\t");
    Write(StatsPath(), text);

    // The data changed since: one achievement and the game type are gone.
    CAchievementArray::Instance()->RemoveAll();
    CAchievementArray::Instance()->AddObjectToList(new CAchievement, CJString("Kept Achievement"));
    CTutorialArray::Instance()->RemoveAll();
    CTutorialArray::Instance()->AddObjectToList(new CTutorial, CJString("Kept Page"));
    EmptyLists();
    auto* quest = new CGameType;
    quest->ResetToDefault();
    CGameTypeArray::Instance()->AddObjectToList(quest, CJString("Quest"));

    CStats stats;
    stats.Load();
    EXPECT_TRUE(stats.GetLastLoadFailure().IsEmpty());
    CAchievementHistory* read = CAchievementHistory::GetHistory(stats.GetCurrentPlayer());
    ASSERT_EQ(read->m_NumAchievementIndexesHaveBeenEarned, 1u);
    EXPECT_EQ(read->m_AchievementIndexesHaveBeenEarned[0], CAchievementArray::Instance()->Find("Kept Achievement"));
    CTutorialHistory* pages = CTutorialHistory::GetHistory(stats.GetCurrentPlayer());
    ASSERT_EQ(pages->m_NumTutorialIndexesHaveBeenDisplayed, 1u);
    EXPECT_EQ(pages->m_TutorialIndexesHaveBeenDisplayed[0], CTutorialArray::Instance()->Find("Kept Page"));
    EXPECT_EQ(stats.GetCurrentPlayer()->m_LastSelectedGameType, CGameTypeArray::Instance()->Find("Quest"));
    CAchievementArray::Instance()->RemoveAll();
    CTutorialArray::Instance()->RemoveAll();
}

}  // namespace
