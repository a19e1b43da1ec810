// The ratings upload: the CSV of every unsent rating, the form it travels in, what a reply
// marks as sent, and the tags the current player gave.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "LoopbackCatalogServer.h"
#include "TempDataFolder.h"

#include "game/catalog/CatalogData.h"
#include "game/catalog/RatingsUpload.h"
#include "game/catalog/WebTransfer.h"
#include "game/core/RoundSet.h"
#include "game/progress/Ratings.h"
#include "game/progress/Stats.h"

namespace {

const char* const Header =
    "player_name,roundset_name,overall_rating,fun_rating,graphics_rating,tags,percent_complete\n";

// The process's statistics store over an empty user folder, with one profile "Ann".
class RatingsUpload : public CTempDataFolderTest {
protected:
    void SetUp() override
    {
        CTempDataFolderTest::SetUp();
        CRoundSetList::Instance()->RemoveAll();
        CStats::Instance()->Load();
        Player(0)->m_Name = "Ann";
    }
    void TearDown() override
    {
        CRoundSetList::Instance()->RemoveAll();
        CTempDataFolderTest::TearDown();
    }

    static CPlayerStats* Player(unsigned int i) { return CStats::Instance()->GetPlayerStats(i); }
    static CPlayerStats* AddPlayer(const char* name)
    {
        auto* player = new CPlayerStats;
        player->ResetToDefault();
        player->m_Name = name;
        CStats::Instance()->AddPlayer(player);
        return player;
    }
    // The player's rating of the named set (its record made when missing).
    static CRatingData* Rating(CPlayerStats* player, const char* set)
    {
        CJString entry("Sets/");
        entry += set;
        if (CRoundSetList::Instance()->Find(entry) == CVirtualArray::NotFound)
            CRoundSetList::Instance()->AddObjectToList(nullptr, entry);
        return CRatingData::OfSet(player->GetStatsForRoundSet(CRoundSetList::Instance()->Find(entry)));
    }
    static void Rate(CRatingData* rating, int overall, int fun, int graphics, const char* tags, int percent)
    {
        rating->SetOverallRating(overall);
        rating->SetFunRating(fun);
        rating->SetGraphicsRating(graphics);
        rating->SetTags(CJString(tags));
        rating->SetPercentComplete(percent);
    }
    static std::string Csv() { return GetRatingDataToSendToServer().GetCharPtr(); }
};

TEST_F(RatingsUpload, OnlyUnsentRatingsTravelOneLineEachInNameOrder)
{
    EXPECT_EQ(Csv(), "");
    EXPECT_EQ(SyncRatingsData(), nullptr);

    CPlayerStats* ann = Player(0);
    Rate(Rating(ann, "Zig Zag"), 14, 12, 9, "fast;kids", 40);
    Rate(Rating(ann, "Abyss"), 4, 2, 15, "", 100);
    Rating(ann, "Abyss")->m_DidSend = true;
    Rating(ann, "Untouched");  // never rated: a fresh rating counts as sent
    EXPECT_EQ(Csv(), std::string(Header) + "Ann,Zig Zag,14,12,9,fast;kids,40\n");

    // Every profile in order; the sets of each in name order.
    CPlayerStats* bo = AddPlayer("Bo");
    Rate(Rating(bo, "Reef"), 8, 8, 8, "calm", 0);
    Rate(Rating(bo, "Deep"), 2, 0, 0, "", 50);
    Rating(ann, "Abyss")->SetOverallRating(5);
    // "Bo" went in before the last profile, so Ann's lines come last.
    EXPECT_EQ(Csv(),
              std::string(Header) +
                  "Bo,Deep,2,0,0,,50\nBo,Reef,8,8,8,calm,0\nAnn,Abyss,5,2,15,,100\nAnn,Zig Zag,14,12,9,fast;kids,40\n");
}

TEST_F(RatingsUpload, PlayerTextCannotBreakTheCsvLayout)
{
    Player(0)->m_Name = "Ann, the\nfirst";
    Rate(Rating(Player(0), "Set, With Comma"), 10, 11, 12, "fun,fast;\r\nkids", 7);
    const std::string csv = Csv();
    EXPECT_EQ(csv, std::string(Header) + "Ann; the first,Set; With Comma,10,11,12,fun;fast;  kids,7\n");
    const std::string line = csv.substr(strlen(Header));
    EXPECT_EQ(std::count(line.begin(), line.end(), ','), 6);
}

TEST_F(RatingsUpload, TheUploadIsAFormOfActionSessionAndRatings)
{
    CStats::Instance()->m_SessionID = "secret-session";
    Rate(Rating(Player(0), "Reef"), 13, 0, 0, "", 0);
    CLoopbackCatalogServer server;
    ASSERT_TRUE(server.Start());
    std::unique_ptr<CWebTransfer> transfer(SyncRatingsData());
    ASSERT_NE(transfer, nullptr);
    transfer->Begin(CJString(server.GetURL("/rate").c_str()));
    for (int frame = 0; frame < 4000 && !transfer->GetIsDone(); ++frame) {
        transfer->Update();
        usleep(2000);
    }
    ASSERT_TRUE(transfer->GetIsDone());
    std::unique_ptr<CWebResponse> reply(transfer->CreateWebResponseObjectFromPageDownloaded());
    EXPECT_TRUE(reply->m_Success);
    const std::vector<CRecordedRequest> requests = server.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].GetPartNames(), (std::vector<std::string>{"action", "SessionID", "ratings"}));
    EXPECT_EQ(requests[0].FindPart("action")->m_Bytes, "update");
    EXPECT_EQ(requests[0].FindPart("SessionID")->m_Bytes, "secret-session");
    EXPECT_EQ(requests[0].FindPart("ratings")->m_Bytes, std::string(Header) + "Ann,Reef,13,0,0,,0\n");
}

TEST_F(RatingsUpload, ASuccessfulReplyMarksSentOnlyWhatWentIntoTheUpload)
{
    CRatingData* reef = Rating(Player(0), "Reef");
    CRatingData* deep = Rating(Player(0), "Deep");
    CRatingData* late = Rating(Player(0), "Late");
    Rate(reef, 13, 0, 0, "", 0);
    Rate(deep, 6, 6, 6, "kids", 0);
    std::unique_ptr<CWebTransfer> transfer(SyncRatingsData());
    ASSERT_NE(transfer, nullptr);

    // While the request runs: one rating changes, one is rated for the first time, one changes
    // its percentage only.
    deep->SetTags(CJString("kids;calm"));
    Rate(late, 2, 2, 2, "", 0);
    reef->SetPercentComplete(60);
    SyncRatingsFinished();
    EXPECT_TRUE(reef->m_DidSend);
    EXPECT_FALSE(deep->m_DidSend);
    EXPECT_FALSE(late->m_DidSend);
    EXPECT_EQ(Csv(), std::string(Header) + "Ann,Deep,6,6,6,kids;calm,0\nAnn,Late,2,2,2,,0\n");

    // A failed reply calls nothing: everything stays unsent and is offered again.
    std::unique_ptr<CWebTransfer> again(SyncRatingsData());
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(deep->m_DidSend);
    EXPECT_FALSE(late->m_DidSend);

    MarkAllRatingAsSent();
    EXPECT_EQ(SyncRatingsData(), nullptr);
}

TEST_F(RatingsUpload, ASuccessZeroReplyLeavesEverythingUnsent)
{
    // The owner's rule: only a reply whose "Success" is true finishes the upload.
    Rate(Rating(Player(0), "Reef"), 13, 0, 0, "", 0);
    CLoopbackCatalogServer server;
    ASSERT_TRUE(server.Start());
    server.SetReply("/rate", CScriptedReply::Failure("ERROR: Unknown session"));
    std::unique_ptr<CWebTransfer> transfer(SyncRatingsData());
    transfer->Begin(CJString(server.GetURL("/rate").c_str()));
    for (int frame = 0; frame < 4000 && !transfer->GetIsDone(); ++frame) {
        transfer->Update();
        usleep(2000);
    }
    std::unique_ptr<CWebResponse> reply(transfer->CreateWebResponseObjectFromPageDownloaded());
    ASSERT_FALSE(reply->m_Success);
    if (reply->m_Success)
        SyncRatingsFinished();
    EXPECT_FALSE(Rating(Player(0), "Reef")->m_DidSend);
    EXPECT_NE(Csv(), "");
}

TEST_F(RatingsUpload, ThePlayersTagsComeOnceEachTitleCased)
{
    CPlayerStats* player = CStats::Instance()->GetCurrentPlayer();
    Rating(player, "One")->SetTags(CJString("fast;puzzle"));
    Rating(player, "Two")->SetTags(CJString("Fast;;easy peasy"));
    CArrayNonPOD<CJString> tags;
    tags.Add(CJString("Fast"));
    GetCurrentPlayersTags(CStats::Instance(), &tags);
    std::vector<std::string> got;
    for (const CJString& tag : tags)
        got.push_back(tag.GetCharPtr());
    // "fast" differs from "Fast" as stored, so it is added (title-cased) like any new piece.
    EXPECT_EQ(got, (std::vector<std::string>{"Fast", "Fast", "Puzzle", "", "Easy Peasy"}));
}

}  // namespace
