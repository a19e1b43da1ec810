// The catalog request against the loopback catalog server: the reply's object text and CSV lines
// become catalog lines, the player's local sets are merged in, the directory of URLs and the
// session id are taken from a good reply, and "catalogx.bin" keeps that reply for offline use.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FailingSaves.h"
#include "LoopbackCatalogServer.h"
#include "TempDataFolder.h"

#include "game/catalog/CatalogData.h"
#include "game/catalog/WebTransfer.h"
#include "game/core/RoundSet.h"
#include "game/progress/Ratings.h"
#include "game/progress/Stats.h"
#include "object/ObjectStream.h"
#include "runtime/Config.h"
#include "runtime/MemFile.h"

namespace {

// A good catalog reply's object text naming this server's addresses, then the CSV text.
std::string CatalogReply(const CLoopbackCatalogServer& server, const std::string& csv,
                         const std::string& sessionID = "loopback-session",
                         const std::string& downloadURL = std::string())
{
    // The CSV text follows the object block directly, so it has to begin with its header line. An
    // empty downloadURL stands for the server's own "/sets/", so this helper cannot send a reply
    // with an empty "Download URL".
    return MakeReplyText("CCatalogWebResponse",
                         {{"SessionID", sessionID},
                          {"Success", "1"},
                          {"Download URL", downloadURL.empty() ? server.GetURL("/sets/") : downloadURL},
                          {"Image URL", server.GetURL("/images/")},
                          {"Rate URL", server.GetURL("/rate")}}) +
           csv;
}

// The statistics store over an empty user folder, an empty level-set list and summary cache,
// an empty catalog and master tag list, and "Catalog URL" naming the loopback server.
class CatalogRequest : public CTempDataFolderTest {
protected:
    // The order matters: the base class sets up the data folder before the statistics are loaded
    // from it, and the server has to be running before its address goes into the setting. If the
    // server does not start, ASSERT_TRUE leaves SetUp, and gtest skips the test body but still
    // runs TearDown.
    void SetUp() override
    {
        CTempDataFolderTest::SetUp();
        ASSERT_TRUE(m_Server.Start());
        CRoundSetList::Instance()->RemoveAll();
        CRoundSetInfoCache::Instance()->RemoveAll();
        CStats::Instance()->Load();
        CStats::Instance()->m_SessionID.Empty();
        ConfigFile.WriteString("Catalog URL", CJString(m_Server.GetURL("/catalog").c_str()));
        ResetCatalog();
    }
    // The catalog, the set list, the summary cache and the configuration are shared by the whole
    // process, so what a test left in them is cleared here before the base class takes its folder
    // down.
    void TearDown() override
    {
        ResetCatalog();
        ConfigFile.WriteString("Catalog URL", CJString());
        CRoundSetList::Instance()->RemoveAll();
        CRoundSetInfoCache::Instance()->RemoveAll();
        CTempDataFolderTest::TearDown();
    }

    // Tests with several cases call this between passes as well. Passing nullptr to
    // SetLastWebResponse also clears the gone-online flag, while m_DownloadedThisRun has to be
    // cleared by hand. The local sets, the summary cache, the session id and the files on disk
    // stay as they are.
    static void ResetCatalog()
    {
        CCatalog* catalog = CCatalog::Instance();
        catalog->DeleteAllLevelSets();
        catalog->SetLastWebResponse(nullptr);
        catalog->m_DownloadedThisRun = false;
        CRatingData::GetTagList()->RemoveAll();
    }

    // A local set in the level-set list under that list name.
    static void AddLocalSet(const char* listName) { CRoundSetList::Instance()->AddObjectToList(nullptr, listName); }

    // The catalog request, run to its end (its done command processes the reply).
    void RunCatalogRequest()
    {
        // The transfer advances only through Update, so the loop plays the part of the game's
        // frames. With 4000 passes and 2 ms of sleep each, it gives up after about 8 seconds
        // instead of hanging. The transfer is deleted when this method returns, so tests look at
        // the catalog and not at the transfer.
        std::unique_ptr<CWebTransfer> transfer(BeginCatalogRequest());
        for (int frame = 0; frame < 4000 && !transfer->GetIsDone(); ++frame) {
            transfer->Update();
            if (!transfer->GetIsDone())
                usleep(2000);
        }
        // A fatal assertion in a helper returns from the helper only; the calling test is marked
        // as failed but carries on.
        ASSERT_TRUE(transfer->GetIsDone());
    }

    // Name and tags of every catalog line, in catalog order.
    static std::vector<std::string> Lines()
    {
        // A set without tags comes out as "Name []", and one with two as "Name [a;b]", so a single
        // comparison checks names, tags, order and the number of lines.
        std::vector<std::string> lines;
        CCatalog* catalog = CCatalog::Instance();
        for (unsigned int i = 0; i < catalog->GetNumLevelSets(); ++i) {
            const CCatalogLineFromServer* line = catalog->GetLevelSet(i);
            lines.push_back(std::string(line->m_Name.GetCharPtr()) + " [" + line->m_Tags.GetCharPtr() + "]");
        }
        return lines;
    }

    static std::vector<std::string> MasterTags()
    {
        std::vector<std::string> tags;
        CDynamicList* list = CRatingData::GetTagList();
        for (unsigned int i = 0; i < list->GetNumItems(); ++i)
            tags.push_back(list->GetString(i));
        return tags;
    }

    std::string CachePath() const { return User("catalogx.bin"); }

    // gtest builds a new fixture object for each test, so scripted replies, served sets and
    // recorded requests do not carry over from one test to the next.
    CLoopbackCatalogServer m_Server;
};

TEST_F(CatalogRequest, TheRequestIsAFormPostToTheCatalogURL)
{
    RunCatalogRequest();
    const std::vector<CRecordedRequest> requests = m_Server.GetRequests();
    // Fatal on purpose: the lines below index the first request, and a second one would mean that
    // the catalog was asked for twice.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].m_Method, "POST");
    EXPECT_EQ(requests[0].m_Path, "/catalog");
    EXPECT_EQ(requests[0].GetPartNames(), std::vector<std::string>{"CCatalogWebResponse"});
    EXPECT_EQ(requests[0].FindPart("CCatalogWebResponse")->m_Bytes, "1");
    ASSERT_NE(CCatalog::Instance()->GetLastWebResponse(), nullptr);
    EXPECT_TRUE(CCatalog::Instance()->GetLastWebResponse()->m_Success);
    EXPECT_TRUE(CCatalog::Instance()->m_DownloadedThisRun);
}

TEST_F(CatalogRequest, ColumnsFollowTheHeaderWhateverItsOrder)
{
    // Added before the request so that the reply's "puzzle" meets an entry that differs in case
    // only. "Kids" is in the list even after RemoveAll, which is why the expected order is Kids,
    // Puzzle, and then the new Fast and Slow.
    CRatingData::GetTagList()->Add("Puzzle");
    m_Server.SetReply("/catalog", CScriptedReply::Text(CatalogReply(m_Server,
                                                                    "Name,Shoe Size,ID,Tags\n"
                                                                    "Deep Dive; Volume 2,44,17,kids;FAST;puzzle\n"
                                                                    "Short\n"
                                                                    "Long,1,9,fast;slow,extra,fields\n"
                                                                    "Empty Tags,,8,\n")));
    RunCatalogRequest();
    CCatalog* catalog = CCatalog::Instance();
    ASSERT_EQ(catalog->GetNumLevelSets(), 4u);
    const CCatalogLineFromServer* dive = catalog->GetLevelSet(0);
    EXPECT_STREQ(dive->m_Name.GetCharPtr(), "Deep Dive, Volume 2");
    EXPECT_EQ(dive->m_ID, 17u);
    EXPECT_STREQ(dive->m_Tags.GetCharPtr(), "kids;FAST;puzzle");  // only the name's ";" turn into ","
    EXPECT_TRUE(dive->m_OnServer);
    EXPECT_FALSE(dive->m_Installed);
    // A short line keeps the defaults of the columns it lacks; fields past the header are ignored.
    EXPECT_STREQ(catalog->GetLevelSet(1)->m_Name.GetCharPtr(), "Short");
    EXPECT_EQ(catalog->GetLevelSet(1)->m_ID, 0u);
    EXPECT_EQ(catalog->GetLevelSet(2)->m_ID, 9u);
    EXPECT_STREQ(catalog->GetLevelSet(2)->m_Tags.GetCharPtr(), "fast;slow");
    EXPECT_EQ(catalog->GetLevelSet(3)->m_ID, 8u);
    // The lookups by ID and by name give the same object as the lookup by index. The name is
    // compared in its final form, with the comma already in place of the semicolon, and without
    // regard to case.
    EXPECT_EQ(catalog->GetLevelSetByID(9), catalog->GetLevelSet(2));
    EXPECT_EQ(catalog->GetLevelSetByName(CJString("deep dive, VOLUME 2")), dive);
    EXPECT_EQ(catalog->FindLevelSetByName(CJString("Nowhere")), -1);

    // Each tag joins the master list once, title-cased, unless the list holds it in any case.
    EXPECT_EQ(MasterTags(), (std::vector<std::string>{"Kids", "Puzzle", "Fast", "Slow"}));
}

TEST_F(CatalogRequest, LocalSetsJoinOnceAndTheGamesOwnSetsNever)
{
    // The part after the last slash becomes the catalog name, so this one is listed as "Examples".
    // The path is what decides whether a set is left out: names beginning with "Rounds/Planet" in
    // any case are skipped, yet "/home/ann/Rounds/Mine" is kept although it has a "Rounds" folder
    // further in.
    AddLocalSet("Sets/Examples");
    AddLocalSet("Sets/deep dive, volume 2");  // published too: not added a second time
    AddLocalSet("Rounds/Planet 1/Orbit");   // a quest set
    AddLocalSet("rounds/planetary/Drift");  // a quest set, whatever the case
    AddLocalSet("Sets/Davov Ezivez");
    AddLocalSet("Sets/DAVOV EZIVEZ");
    AddLocalSet("/home/ann/Rounds/Mine");
    // The summary cache is keyed by the bare name "Mine", not by the path in the list. The 7
    // rounds and the author stored here are expected again on the catalog line below.
    CRoundSetInfoCache::Instance()->AddOrUpdate(CJString("Mine"), 7);
    CRoundSetInfoCache::Instance()->GetInfoForRoundSet("Mine")->m_Author = "Ann";

    struct Case {
        const char* name;
        CScriptedReply reply;
        std::vector<std::string> lines;
    };
    // In the first case the server's "Deep Dive; Volume 2" becomes "Deep Dive, Volume 2" and
    // matches the local "deep dive, volume 2" apart from case, so there is one line, in the
    // server's spelling. "Not on Server" is put on local sets only when the reply brought lines.
    // With none to compare against, as in the other two cases, the local sets appear with just
    // their own tags.
    const std::vector<Case> cases = {
        {"server lines",
         CScriptedReply::Text(CatalogReply(m_Server, "ID,Name\n4,Deep Dive; Volume 2\n")),
         {"Deep Dive, Volume 2 []", "Examples [Not on Server;Examples]", "Mine [Not on Server]"}},
        {"no server lines",
         CScriptedReply::Text(CatalogReply(m_Server, "ID,Name\n")),
         {"Examples [Examples]", "deep dive, volume 2 []", "Mine []"}},
        {"failed reply",
         CScriptedReply::Failure("Down for maintenance"),
         {"Examples [Examples]", "deep dive, volume 2 []", "Mine []"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The local sets stay registered between cases; the catalog is emptied so that each
        // expected list comes from this case's reply alone.
        ResetCatalog();
        m_Server.SetReply("/catalog", c.reply);
        RunCatalogRequest();
        EXPECT_EQ(Lines(), c.lines);
        CCatalog* catalog = CCatalog::Instance();
        const CCatalogLineFromServer* mine = catalog->GetLevelSetByName(CJString("Mine"));
        ASSERT_NE(mine, nullptr);
        EXPECT_TRUE(mine->m_Installed);
        EXPECT_FALSE(mine->m_OnServer);
        EXPECT_EQ(mine->m_Rounds, 7u);
        EXPECT_STREQ(mine->m_Author.GetCharPtr(), "Ann");
        EXPECT_EQ(mine->m_GameVersion, 3u);
        // A published set the player has is installed and stays on the server.
        const CCatalogLineFromServer* dive = catalog->GetLevelSetByName(CJString("Deep Dive, Volume 2"));
        ASSERT_NE(dive, nullptr);
        EXPECT_TRUE(dive->m_Installed);
    }
    // The catalog is still the one from the failed reply, so this line was built from the local
    // set and is found despite its lower-case name. The pointer cannot be null here, because the
    // ASSERT_NE in the last pass would have left the test.
    EXPECT_TRUE(CCatalog::Instance()->GetLevelSetByName(CJString("Deep Dive, Volume 2"))->m_Installed);
}

TEST_F(CatalogRequest, TheSessionIdIsStoredAndSavedOnlyWhenNewAndNotEmpty)
{
    struct Case {
        const char* stored;
        const char* sent;
        const char* kept;
        bool saved;
    };
    // Stored, sent, kept, and whether Stats.dat gets written. An id equal to the stored one causes
    // no write, and an empty one neither replaces "old" nor causes a write.
    for (const Case& c : {Case{"", "fresh", "fresh", true}, Case{"old", "new", "new", true},
                          Case{"same", "same", "same", false}, Case{"old", "", "old", false}}) {
        SCOPED_TRACE(std::string(c.stored) + " -> " + c.sent);
        ResetCatalog();
        CStats::Instance()->m_SessionID = c.stored;
        // Removed before each request, so that the file's existence afterwards tells whether this
        // very reply caused a save. Removing a file that does not exist is no error.
        std::filesystem::remove(User("Stats.dat"));
        m_Server.SetReply("/catalog", CScriptedReply::Text(CatalogReply(m_Server, "ID,Name\n", c.sent)));
        RunCatalogRequest();
        EXPECT_STREQ(CStats::Instance()->m_SessionID.GetCharPtr(), c.kept);
        EXPECT_EQ(Exists(User("Stats.dat")), c.saved);
    }
    // A failed reply carrying a session id changes nothing.
    std::filesystem::remove(User("Stats.dat"));
    // The stored id is still "old" from the fourth case, so taking "failed" from this reply would
    // show both in the id and in a new Stats.dat.
    m_Server.SetReply("/catalog", CScriptedReply::Text(MakeReplyText("CCatalogWebResponse",
                                                                     {{"SessionID", "failed"}, {"Success", "0"}})));
    RunCatalogRequest();
    EXPECT_STREQ(CStats::Instance()->m_SessionID.GetCharPtr(), "old");
    EXPECT_FALSE(Exists(User("Stats.dat")));
}

TEST_F(CatalogRequest, TheDirectoryOfUrlsAsksForTheConfiguredCatalog)
{
    ASSERT_TRUE(ConfigFile.WriteString("Catalog URL", CJString()));
    CStats* stats = CStats::Instance();
    // Filled in by hand and given straight to UpdateURLDirectory, with no request involved. The
    // reply names a catalog address of its own, which must not get into the directory: that one
    // address comes from the "Catalog URL" setting.
    CCatalogWebResponse reply;
    reply.ResetToDefault();
    reply.m_CatalogURL = "http://127.0.0.2/catalog";
    reply.m_DownloadURL = "http://127.0.0.2/get/";
    CCatalogWebResponse::UpdateURLDirectory(stats, &reply);
    CCatalogWebResponse* directory = CCatalogWebResponse::URLDirectory(stats);
    EXPECT_TRUE(directory->m_CatalogURL.IsEmpty());  // no server without the setting
    EXPECT_STREQ(directory->m_DownloadURL.GetCharPtr(), "http://127.0.0.2/get/");
    // No second update follows. URLDirectory itself brings the setting in, so a changed setting
    // shows at the next call.
    ASSERT_TRUE(ConfigFile.WriteString("Catalog URL", CJString("http://127.0.0.1/gateway/catalog.php")));
    EXPECT_STREQ(CCatalogWebResponse::URLDirectory(stats)->m_CatalogURL.GetCharPtr(),
                 "http://127.0.0.1/gateway/catalog.php");
}

TEST_F(CatalogRequest, OnlyWebAddressesEnterTheDirectory)
{
    CCatalogWebResponse* directory = CCatalogWebResponse::URLDirectory(CStats::Instance());
    // A known good address to start from. A refused address leaves the previous value in place, so
    // the first rows all expect this one.
    directory->m_DownloadURL = "https://127.0.0.1/sets/";
    struct Case {
        const char* sent;
        const char* kept;
    };
    for (const Case& c :
         {Case{"file:///", "https://127.0.0.1/sets/"}, Case{"ftp://127.0.0.1/", "https://127.0.0.1/sets/"},
          Case{"javascript:alert(1)", "https://127.0.0.1/sets/"}, Case{"http://", "https://127.0.0.1/sets/"},
          Case{"http://127.0.0.1/a\nb", "https://127.0.0.1/sets/"}, Case{"HTTP://Other.test/", "HTTP://Other.test/"},
          Case{"https://127.0.0.3/dl/", "https://127.0.0.3/dl/"}}) {
        SCOPED_TRACE(c.sent);
        ResetCatalog();
        m_Server.SetReply("/catalog", CScriptedReply::Text(CatalogReply(m_Server, "ID,Name\n", "s", c.sent)));
        RunCatalogRequest();
        if (std::string(c.sent).find('\n') != std::string::npos)
            continue;  // the reply text cannot carry a line break inside a value: nothing to see
        EXPECT_STREQ(CCatalogWebResponse::URLDirectory(CStats::Instance())->m_DownloadURL.GetCharPtr(), c.kept);
        // Each address is judged by itself: the reply's good rate address is taken even when its
        // download address is refused.
        EXPECT_STREQ(CCatalogWebResponse::URLDirectory(CStats::Instance())->m_RateURL.GetCharPtr(),
                     m_Server.GetURL("/rate").c_str());
    }
    // The same rule holds for every address a reply record hands over.
    CCatalogWebResponse reply;
    // Filling the record directly goes round the reply's text form, so a value with a line break,
    // which that form cannot carry, does reach the check.
    reply.ResetToDefault();
    reply.m_SubmitURL = "data:text/plain,x";
    reply.m_ImageURL = "http://127.0.0.5/";
    reply.m_RateURL = "http://127.0.0.4/\r\nX-Injected: 1";
    // A message and not an address, so the rule for addresses does not apply and it is taken as it
    // stands.
    reply.m_PopUpMessage = "Hello";
    // Good addresses are put in first to make a refusal visible: the "data:" address and the one
    // with a line break have to leave these two unchanged, while the image address is replaced.
    directory->m_SubmitURL = "https://127.0.0.6/";
    directory->m_RateURL = "https://127.0.0.4/";
    CCatalogWebResponse::UpdateURLDirectory(CStats::Instance(), &reply);
    EXPECT_STREQ(directory->m_SubmitURL.GetCharPtr(), "https://127.0.0.6/");
    EXPECT_STREQ(directory->m_ImageURL.GetCharPtr(), "http://127.0.0.5/");
    EXPECT_STREQ(directory->m_RateURL.GetCharPtr(), "https://127.0.0.4/");
    EXPECT_STREQ(directory->m_PopUpMessage.GetCharPtr(), "Hello");
}

TEST_F(CatalogRequest, TheCacheIsTheLastGoodBodyAndServesTheNextOfflineRun)
{
    CServedLevelSet set;
    set.m_Name = "Deep Dive, Volume 2";
    set.m_Tags = "kids;fast";
    set.m_Rounds = 12;
    m_Server.AddLevelSet(set);
    // The same object is changed and added again, so the second set keeps the tags and the 12
    // rounds of the first and differs in name and game version.
    set.m_Name = "Zarn Reef";
    set.m_GameVersion = 2;
    m_Server.AddLevelSet(set);
    const std::string body = m_Server.MakeCatalogReply();
    RunCatalogRequest();
    // The cache is compared byte for byte with the body the server sent, object block and CSV
    // together, so the file is the reply itself and not a new rendering of the catalog. It belongs
    // in the user folder and not in the game folder.
    EXPECT_EQ(Read(CachePath()), body);
    EXPECT_FALSE(Exists(Game("catalogx.bin")));
    // Written through a temporary file that is gone again.
    for (const auto& entry : std::filesystem::directory_iterator(User("")))
        EXPECT_EQ(entry.path().filename().string().find(".~tmp"), std::string::npos) << entry.path();
    const std::vector<std::string> online = Lines();

    // A failed reply leaves the cache as it was.
    m_Server.SetReply("/catalog", CScriptedReply::ServerError());
    RunCatalogRequest();
    EXPECT_EQ(Read(CachePath()), body);
    EXPECT_FALSE(CCatalog::GetHasGoneOnline());
    EXPECT_EQ(Lines(), std::vector<std::string>{});

    // The next run, offline: the same lines; the directory and the session id are not touched.
    ResetCatalog();
    // Both values are set to known ones after the good reply was processed, so that the cached
    // copy of that reply would visibly overwrite them if reading the cache touched the session id
    // or the directory.
    CStats::Instance()->m_SessionID = "kept";
    CCatalogWebResponse::URLDirectory(CStats::Instance())->m_DownloadURL = "https://127.0.0.2/";
    ProcessCatalogDataFromCacheFile();
    EXPECT_EQ(Lines(), online);
    ASSERT_NE(CCatalog::Instance()->GetLastWebResponse(), nullptr);
    EXPECT_TRUE(CCatalog::Instance()->GetLastWebResponse()->m_Success);
    EXPECT_STREQ(CStats::Instance()->m_SessionID.GetCharPtr(), "kept");
    EXPECT_STREQ(CCatalogWebResponse::URLDirectory(CStats::Instance())->m_DownloadURL.GetCharPtr(),
                 "https://127.0.0.2/");
    // This flag tells a fresh download from cached data: the lines and the successful reply are
    // there, but nothing was downloaded since the reset.
    EXPECT_FALSE(CCatalog::Instance()->m_DownloadedThisRun);
}

TEST_F(CatalogRequest, ACacheThatCannotBeWrittenIsToldAndKeepsThePreviousOne)
{
    CServedLevelSet set;
    set.m_Name = "Zarn Reef";
    m_Server.AddLevelSet(set);
    // Made before the second set is added, so it is the body that the first request caches and
    // that the failed write must leave in place.
    const std::string first = m_Server.MakeCatalogReply();
    RunCatalogRequest();
    ASSERT_EQ(Read(CachePath()), first);

    set.m_Name = "Korrin Drift";
    m_Server.AddLevelSet(set);
    CRecordedSaveFailures recorded;
    {
        // The inner block keeps the simulated full disk to the request alone, so that reading the
        // cache back and the checks below run without it.
        CDiskFullAfter disk(8);
        RunCatalogRequest();
    }
    EXPECT_EQ(Read(CachePath()), first);
    ASSERT_EQ(CRecordedSaveFailures::Reports().size(), 1u);
    EXPECT_NE(CRecordedSaveFailures::Reports()[0].find("catalogx.bin"), std::string::npos);
    // Kept in a variable because Lines() returns a new vector on each call, and std::find needs
    // both ends of the same one.
    const std::vector<std::string> lines = Lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Korrin Drift []"), lines.end())
        << "the reply itself is still read";
}

TEST_F(CatalogRequest, ACacheThatIsNoGoodCatalogReplyGivesOnlyTheLocalSets)
{
    AddLocalSet("Sets/Mine");
    const std::string csv = "ID,Name\n4,Published\n";
    // Except for the last two, the entries end in the same CSV, so a "Published" line in the
    // result would mean that lines were read behind a block that is not a successful catalog
    // reply. The binary entry gives its length of 4 because its first byte is zero, at which a
    // plain C string would end.
    const std::vector<std::pair<const char*, std::string>> caches = {
        {"plain reply", MakeReplyText("CWebResponse", {{"Success", "1"}}) + csv},
        {"failed reply", MakeReplyText("CCatalogWebResponse", {{"Success", "0"}}) + csv},
        {"unknown class", MakeReplyText("CNoSuchReply", {{"Success", "1"}}) + csv},
        {"unclosed block", "CCatalogWebResponse\n{\n\tSuccess=1\n" + csv},
        {"other class", MakeReplyText("CRatingData", {{"DidSend", "1"}}) + csv},
        {"nothing", ""},
        {"binary", std::string("\0\xff\x01\x02", 4)},
    };
    for (const auto& [name, bytes] : caches) {
        SCOPED_TRACE(name);
        ResetCatalog();
        Write(CachePath(), bytes);
        ProcessCatalogDataFromCacheFile();
        EXPECT_EQ(Lines(), std::vector<std::string>{"Mine []"});
    }
    // One larger than any reply is not read at all.
    ResetCatalog();
    // The text starts with a complete good reply, so only its size can be the reason to refuse it.
    // The padding alone is as long as the limit, which puts the whole file above it. No reply is
    // held afterwards, not even a failed one.
    Write(CachePath(), CatalogReply(m_Server, csv) + std::string(CWebTransfer::MaxReplyBytes, '#'));
    ProcessCatalogDataFromCacheFile();
    EXPECT_EQ(Lines(), std::vector<std::string>{"Mine []"});
    EXPECT_EQ(CCatalog::Instance()->GetLastWebResponse(), nullptr);
}

TEST_F(CatalogRequest, AFailedReplyLeavesNoServerLinesAndAsksAgain)
{
    struct Case {
        const char* name;
        CScriptedReply reply;
        const char* message;
    };
    // The server's own message is used when its block can be read. When the body yields no catalog
    // reply, the HTTP code is reported instead, and that is 200 where the transfer itself went
    // well. The size limit has its own text, with 8388608 bytes being 8 * 1024 * 1024.
    const std::vector<Case> cases = {
        {"Success=0", CScriptedReply::Failure("Down for maintenance"), "Down for maintenance"},
        {"HTTP 500", CScriptedReply::ServerError(), "HTTP Response code: 500"},
        {"empty body", CScriptedReply::Empty(), "HTTP Response code: 200"},
        {"unclosed block", CScriptedReply::Text("CCatalogWebResponse\n{\n\tSuccess=1\nID,Name\n1,A\n"),
         "HTTP Response code: 200"},
        {"unknown class", CScriptedReply::Text("CNoSuchReply\n{\n\tSuccess=1\n}\nID,Name\n1,A\n"),
         "HTTP Response code: 200"},
        {"old server record", CScriptedReply::Text("CWebConnectionInfo\n{\n\tSession ID=x\n}\nID,Name\n1,A\n"),
         "HTTP Response code: 200"},
        {"over the cap",
         CScriptedReply::Text(CatalogReply(m_Server, "ID,Name\n1,A\n" + std::string(CWebTransfer::MaxReplyBytes, '#'))),
         "The reply is larger than 8388608 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetCatalog();
        // Set after ResetCatalog, which clears it, so that the check below shows that the failed
        // reply cleared the flag and the player will be asked again.
        CCatalog::SetHasGoneOnline();
        m_Server.SetReply("/catalog", c.reply);
        RunCatalogRequest();
        CCatalog* catalog = CCatalog::Instance();
        EXPECT_EQ(catalog->GetNumLevelSets(), 0u);
        ASSERT_NE(catalog->GetLastWebResponse(), nullptr);
        EXPECT_FALSE(catalog->GetLastWebResponse()->m_Success);
        EXPECT_STREQ(catalog->GetLastWebResponse()->m_ErrorMessage.GetCharPtr(), c.message);
        EXPECT_FALSE(CCatalog::GetHasGoneOnline());
        EXPECT_FALSE(catalog->m_DownloadedThisRun);
        EXPECT_FALSE(Exists(CachePath()));
    }
    // A CWebConnectionInfo enters itself here when it is constructed and clears the pointer when
    // it is deleted, so null means that none read from the "old server record" reply is left
    // alive.
    EXPECT_EQ(CWebConnectionInfo::s_pActiveWebConnectionInfo, nullptr);
}

TEST_F(CatalogRequest, TheSessionIdReachesNoOutputAndNoMessage)
{
    const std::string secret = "catalog-secret-77";
    // The secret is placed where a parser might quote its input: in a good block, in a failed one,
    // in an unclosed block next to an unknown key, and in the CSV as both header and data.
    const std::vector<std::string> bodies = {
        CatalogReply(m_Server, "ID,Name\n1,A\n", secret),
        MakeReplyText("CCatalogWebResponse", {{"SessionID", secret}, {"Success", "0"}}),
        "CCatalogWebResponse\n{\n\tSessionID=" + secret + "\n\tNo Such Key=1\n\t{\n",
        "CCatalogWebResponse\n{\n\tSessionID=" + secret + "\n\tSuccess=1\n}\n" + secret + "\n" + secret + ",x\n",
    };
    for (const std::string& body : bodies) {
        ResetCatalog();
        m_Server.SetReply("/catalog", CScriptedReply::Text(body));
        // Both streams are captured around the request and the reading of the cache. Fetching the
        // text ends a capture, which has to happen before the next pass can start another.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        RunCatalogRequest();
        ProcessCatalogDataFromCacheFile();
        const std::string output = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
        EXPECT_EQ(output.find(secret), std::string::npos) << body;
        const CWebResponse* reply = CCatalog::Instance()->GetLastWebResponse();
        ASSERT_NE(reply, nullptr);
        EXPECT_EQ(std::string(reply->m_ErrorMessage.GetCharPtr()).find(secret), std::string::npos) << body;
    }
}

// The reply's lines read straight from memory, as the request and the cache read them.
class CatalogLines : public CatalogRequest {
protected:
    // The text begins at the CSV header, without an object block. Each call replaces the lines of
    // the one before, so no reset is needed between calls.
    static void ReadLines(const std::string& text)
    {
        CObjectStream stream;
        auto* page = new CMemFileBuf;
        page->Write(text.data(), text.size());
        // Writing leaves the position at the end of the text; without going back to the start
        // there would be nothing to read.
        page->SeekAbsolute(0);
        stream.Open(page, FILE_READ, CObjectStream::eReferencesOff);
        ProcessCatalogDataFromServerFile(&stream);
        stream.Close();
    }
};

TEST_F(CatalogLines, WhatAReplyCanHoldIsBounded)
{
    // Lines past the bound are not read.
    std::string many = "ID,Name\n";
    // IDs count from 1, so the line at index MaxCatalogLines - 1 has the ID MaxCatalogLines, which
    // shows that the first lines are kept and the last five dropped.
    for (unsigned int i = 0; i < MaxCatalogLines + 5; ++i)
        many += std::to_string(i + 1) + ",S" + std::to_string(i) + "\n";
    ReadLines(many);
    EXPECT_EQ(CCatalog::Instance()->GetNumLevelSets(), MaxCatalogLines);
    EXPECT_EQ(CCatalog::Instance()->GetLevelSet(MaxCatalogLines - 1)->m_ID, MaxCatalogLines);

    // A line over the bound is passed over, the lines around it read; line ends of every kind.
    ReadLines("ID,Name,Description\r\n1,Before\r" + std::string("2,Huge,") + std::string(MaxCatalogLineBytes, 'x') +
              "\n3,After\r\n\n4,Last");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Before []", "After []", "Last []"}));

    // Lists keep their first items; numbers saturate; averages that are no number read as none.
    std::string tags;
    for (unsigned int i = 0; i < MaxCatalogListItems + 10; ++i)
        tags += (i ? ";t" : "t") + std::to_string(i);
    // The ID is beyond 32 bits and becomes the largest unsigned value, and the rating count stops
    // at the lowest signed one. "nan", "inf" and "-1e999", which is too large for a float, are all
    // read as 0.
    ReadLines(
        "ID,Tags,also_like,Downloads,overall_ratings,overall_rating,fun_rating,graphics_rating\n"
        "99999999999999999999," +
        tags + "," + tags + ",-5,-99999999999999,nan,inf,-1e999\n");
    ASSERT_EQ(CCatalog::Instance()->GetNumLevelSets(), 1u);
    const CCatalogLineFromServer* line = CCatalog::Instance()->GetLevelSet(0);
    CArrayNonPOD<CJString> items;
    Explode(CJString(";"), line->m_Tags, &items);
    EXPECT_EQ(items.GetCount(), MaxCatalogListItems);
    // Explode replaces what the array held: the same array is used again, and the count is that of
    // the second list alone and not of both.
    Explode(CJString(";"), line->m_AlsoLike, &items);
    EXPECT_EQ(items.GetCount(), MaxCatalogListItems);
    EXPECT_STREQ(items[MaxCatalogListItems - 1].GetCharPtr(), ("t" + std::to_string(MaxCatalogListItems - 1)).c_str());
    EXPECT_EQ(line->m_ID, 0xFFFFFFFFu);
    EXPECT_EQ(line->m_OverallRatings, INT32_MIN);
    EXPECT_EQ(line->m_OverallRating, 0.0f);
    EXPECT_EQ(line->m_FunRating, 0.0f);
    EXPECT_EQ(line->m_GraphicsRating, 0.0f);

    // The master tag list grows from replies only up to its bound.
    std::string distinct = "ID,Tags\n";
    // Twice as many distinct tags as the master list may hold, spread over lines that each stay
    // within the limit for one list, so that it is the master list's bound that takes effect.
    for (unsigned int line = 0; line < 2 * MaxMasterTags / MaxCatalogListItems; ++line) {
        distinct += std::to_string(line + 1) + ",";
        for (unsigned int i = 0; i < MaxCatalogListItems; ++i)
            distinct += (i ? ";tag " : "tag ") + std::to_string(line * MaxCatalogListItems + i);
        distinct += "\n";
    }
    CRatingData::GetTagList()->RemoveAll();  // "Kids" only
    ReadLines(distinct);
    EXPECT_EQ(CRatingData::GetTagList()->GetNumItems(), MaxMasterTags);
    // "Kids" takes index 0 and "Tag 0" index 1, so index n holds "Tag n-1". The last index,
    // MaxMasterTags - 1, is therefore "Tag 998" when the bound is 1000.
    EXPECT_STREQ(CRatingData::GetTagList()->GetString(MaxMasterTags - 1), "Tag 998");

    // No header at all: no lines.
    ReadLines("");
    EXPECT_EQ(CCatalog::Instance()->GetNumLevelSets(), 0u);
}

TEST(CatalogText, MergeAppendsWhatTheTargetLackedIgnoringCase)
{
    struct Case {
        std::vector<const char*> into, from, merged;
    };
    // Items are compared with what the target held before the merge, not with those just appended.
    // With "a" as the target and "b", "B", "A" to add, "A" is dropped but "b" and "B" both go in,
    // and two equal "x" both enter an empty target.
    for (const Case& c : {Case{{}, {}, {}}, Case{{"Kids"}, {"kids", "Fast"}, {"Kids", "Fast"}},
                          Case{{"a"}, {"b", "B", "A"}, {"a", "b", "B"}}, Case{{}, {"x", "x"}, {"x", "x"}}}) {
        CArrayNonPOD<CJString> into, from;
        for (const char* item : c.into)
            into.Add(CJString(item));
        for (const char* item : c.from)
            from.Add(CJString(item));
        MergeArraysCaseInsensative(&into, &from);
        std::vector<std::string> merged;
        for (uint32_t i = 0; i < into.GetCount(); ++i)
            merged.push_back(into[i].GetCharPtr());
        EXPECT_EQ(merged, std::vector<std::string>(c.merged.begin(), c.merged.end()));
    }
}

TEST(CatalogText, TheLastReplyHeldDecidesWhetherThePlayerIsAskedAgain)
{
    CCatalog* catalog = CCatalog::Instance();
    CCatalog::SetHasGoneOnline();
    // The test never deletes the two replies it creates; they are handed to the catalog through
    // SetLastWebResponse.
    auto* good = new CCatalogWebResponse;
    good->ResetToDefault();
    good->m_Success = true;
    catalog->SetLastWebResponse(good);
    EXPECT_TRUE(CCatalog::GetHasGoneOnline());
    auto* bad = new CWebResponse;
    // m_Success is not set after the reset to defaults, so this reply counts as failed, and
    // holding it is enough to clear the gone-online flag.
    bad->ResetToDefault();
    catalog->SetLastWebResponse(bad);
    EXPECT_EQ(catalog->GetLastWebResponse(), bad);
    EXPECT_FALSE(CCatalog::GetHasGoneOnline());
    // Raised again so that the next check shows nullptr clearing it too. That call also leaves the
    // shared catalog without a reply, which matters because this test has no fixture to clean up
    // after it.
    CCatalog::SetHasGoneOnline();
    catalog->SetLastWebResponse(nullptr);
    EXPECT_FALSE(CCatalog::GetHasGoneOnline());

    CWebConnectionInfo* first = new CWebConnectionInfo;
    EXPECT_EQ(CWebConnectionInfo::s_pActiveWebConnectionInfo, first);
    delete first;
    EXPECT_EQ(CWebConnectionInfo::s_pActiveWebConnectionInfo, nullptr);
}

}  // namespace
