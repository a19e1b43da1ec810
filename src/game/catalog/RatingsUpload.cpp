// The upload of the players' unsent ratings.
#include "game/catalog/RatingsUpload.h"

#include <vector>

#include "game/catalog/WebTransfer.h"
#include "game/progress/Ratings.h"
#include "game/progress/Stats.h"

namespace {

// A rating as it went into the last upload.
struct CSentRating {
    // Sends unsent ratings through free functions that read each CRatingData from the statistics
    // store. SyncRatingsData turns the ratings whose m_DidSend is false into CSV text, notes their
    // values in a list private to this file and returns the form for the caller to send. After a
    // successful reply SyncRatingsFinished goes through that list and marks the unchanged ratings
    // as sent. The two must be used as a pair, since the list is their only link.
    CJString m_Player;
    CJString m_Set;
    int m_Overall;
    int m_Fun;
    int m_Graphics;
    CJString m_Tags;
};

// Separate from the list in Ratings.cpp, so an upload built by the function here must be finished
// by the one here, not by the CRatingData member of the same name.
std::vector<CSentRating>& SentRatings()
{
    static std::vector<CSentRating> s_Sent;
    return s_Sent;
}

// Player input travels unquoted between commas, one rating per line.
CJString CsvField(const CJString& text)
{
    // Works on a copy, so the stored name or tags keep their commas. A "\r\n" pair turns into two
    // blanks.
    CJString field(text);
    field.ReplaceAllStrings(",", ";");
    field.ReplaceAllStrings("\r", " ");
    field.ReplaceAllStrings("\n", " ");
    return field;
}

}  // namespace

CJString GetRatingDataForPlayerToSendToServer(CPlayerStats* player)
{
    CJString lines;
    if (!player)
        return lines;
    for (unsigned int i = 0; i < player->GetNumberOfRoundSetsWithStats(); ++i) {
        CPlayerStatsForRoundSet* set = player->GetStatsForRoundSetByOrder(i);
        const CRatingData* rating = CRatingData::OfSet(set);
        // Filters by the flag alone: a rating cleared back to 0 after a change is still unsent and
        // gets a line.
        if (rating->m_DidSend)
            continue;
        lines += CsvField(player->m_Name);
        lines += ",";
        lines += CsvField(set->m_RoundSetName);
        lines.AppendFormat(",%d,%d,%d,", rating->m_OverallRating, rating->m_FunRating, rating->m_GraphicsRating);
        lines += CsvField(rating->m_Tags);
        lines.AppendFormat(",%d\n", rating->m_PercentComplete);
    }
    return lines;
}

CJString GetRatingDataToSendToServer()
{
    CStats* stats = CStats::Instance();
    CJString lines;
    for (unsigned int i = 0; i < stats->GetNumPlayers(); ++i)
        lines += GetRatingDataForPlayerToSendToServer(stats->GetPlayerStats(i));
    if (lines.IsEmpty())
        return lines;
    CJString text("player_name,roundset_name,overall_rating,fun_rating,graphics_rating,tags,percent_complete\n");
    text += lines;
    return text;
}

// Sets the flag without comparing values, so a change not yet uploaded is no longer picked up.
// SyncRatingsFinished is the selective way.
void MarkAllRatingForPlayerAsSent(CPlayerStats* player)
{
    if (!player)
        return;
    for (unsigned int i = 0; i < player->GetNumberOfRoundSetsWithStats(); ++i)
        CRatingData::OfSet(player->GetStatsForRoundSetByOrder(i))->m_DidSend = true;
}

void MarkAllRatingAsSent()
{
    CStats* stats = CStats::Instance();
    for (unsigned int i = 0; i < stats->GetNumPlayers(); ++i)
        MarkAllRatingForPlayerAsSent(stats->GetPlayerStats(i));
}

CWebTransfer* SyncRatingsData()
{
    const CJString ratings = GetRatingDataToSendToServer();
    if (ratings.IsEmpty())
        return nullptr;
    CStats* stats = CStats::Instance();
    std::vector<CSentRating>& sent = SentRatings();
    // Drops the notes of an earlier upload, so a reply is matched only against the latest form
    // built.
    sent.clear();
    for (unsigned int i = 0; i < stats->GetNumPlayers(); ++i) {
        CPlayerStats* player = stats->GetPlayerStats(i);
        for (unsigned int j = 0; j < player->GetNumberOfRoundSetsWithStats(); ++j) {
            CPlayerStatsForRoundSet* set = player->GetStatsForRoundSetByOrder(j);
            const CRatingData* rating = CRatingData::OfSet(set);
            if (!rating->m_DidSend)
                sent.push_back({player->m_Name, set->m_RoundSetName, rating->m_OverallRating, rating->m_FunRating,
                                rating->m_GraphicsRating, rating->m_Tags});
        }
    }
    auto* transfer = new CWebTransfer;
    transfer->AddFormField_LinkedListBased("action", "update");
    transfer->AddFormField_LinkedListBased("SessionID", stats->m_SessionID);
    transfer->AddFormField_LinkedListBased("ratings", ratings);
    return transfer;
}

void SyncRatingsFinished()
{
    CStats* stats = CStats::Instance();
    for (const CSentRating& sent : SentRatings()) {
        for (unsigned int i = 0; i < stats->GetNumPlayers(); ++i) {
            CPlayerStats* player = stats->GetPlayerStats(i);
            if (player->m_Name.Compare(sent.m_Player) != 0)
                continue;
            // The lookup needs the set's name as stored, which is why the notes hold it without
            // the CSV replacements.
            CPlayerStatsForRoundSet* set = player->GetStatsForRoundSetNamed(sent.m_Set.GetCharPtr());
            if (!set)
                continue;
            CRatingData* rating = CRatingData::OfSet(set);
            // All three grades and the tags must still match. A player who edits the tags while
            // the upload is running keeps the rating unsent, and the new tags go out next time.
            if (rating->m_OverallRating == sent.m_Overall && rating->m_FunRating == sent.m_Fun &&
                rating->m_GraphicsRating == sent.m_Graphics && rating->m_Tags.Compare(sent.m_Tags) == 0)
                rating->m_DidSend = true;
        }
    }
    SentRatings().clear();
}
