// Ratings of level sets and the grade scale.
#include "game/catalog/Ratings.h"

#include <cmath>
#include <vector>

#include "game/catalog/CatalogData.h"
#include "game/catalog/WebTransfer.h"
#include "game/progress/Stats.h"
#include "image/SequenceList.h"
#include "object/PropertyDeclaration.h"

namespace {

// Holds a player's rating of a level set, turns number ratings into grade texts and pictures, and
// packs unsent ratings for upload. The flag m_DidSend ties it together: setters clear it when a
// grade or the tags change, and the CSV builders skip ratings where it is set. SyncRatingsData
// puts the CSV text in a form and notes the values sent in a file-wide list. SyncRatingsFinished,
// called after a successful reply, compares that list with the current ratings and sets the flag
// where nothing changed.
const CCodeStringTable GradesStrings[] = {
    {15, "A+", nullptr}, {14, "A", nullptr}, {13, "A-", nullptr}, {12, "B+", nullptr},   {11, "B", nullptr},
    {10, "B-", nullptr}, {9, "C+", nullptr}, {8, "C", nullptr},   {7, "C-", nullptr},    {6, "D+", nullptr},
    {5, "D", nullptr},   {4, "D-", nullptr}, {2, "F", nullptr},   {0, nullptr, nullptr},
};

}  // namespace

CCodeTableListNotOrdered GradesTable(GradesStrings);

IMPLEMENT_PERSISTENT_CLASS(CRatingData, 1.0f)

void CRatingData::AddProperties()
{
    auto d = Declare<CRatingData>();
    // OfSet resets a new rating to these defaults, so the true here keeps a rating nobody has
    // touched out of the upload.
    d.Bool("DidSend", &CRatingData::m_DidSend).Default(true);
    d.Int("overall_rating", &CRatingData::m_OverallRating);
    d.Int("fun_rating", &CRatingData::m_FunRating);
    d.Int("graphics_rating", &CRatingData::m_GraphicsRating);
    d.String("tags", &CRatingData::m_Tags);
    d.Int("percent_complete", &CRatingData::m_PercentComplete);
}

CRatingData::CRatingData() { InitProperties(); }
CRatingData::~CRatingData() { FreeProperties(); }

namespace {

// The comparison has to come before the store. Setting 12 over 12 leaves the flag alone, while 13
// over 12 clears it. Going back to 12 afterwards does not set it again.
void SetGrade(CRatingData* rating, int& field, int grade)
{
    if (field != grade)
        rating->m_DidSend = false;
    field = grade;
}

}  // namespace

void CRatingData::SetOverallRating(int grade) { SetGrade(this, m_OverallRating, grade); }
void CRatingData::SetFunRating(int grade) { SetGrade(this, m_FunRating, grade); }
void CRatingData::SetGraphicsRating(int grade) { SetGrade(this, m_GraphicsRating, grade); }

void CRatingData::SetTags(const CJString& tags)
{
    if (m_Tags.Compare(tags) != 0)
        m_DidSend = false;
    m_Tags = tags;
}

// Clamps to 15, rounds, then moves codes the table lacks onto 2. So 20 gives "A+", 12.5 rounds to
// 12 and gives "B+", 13.5 rounds to 14 and gives "A", and 3.4 becomes 3, then 2, which is "F".
CJString CRatingData::GetNameForRating(float rating)
{
    // Written as a negated test so that NaN, for which every comparison is false, also gives the
    // empty text.
    if (!(rating > 0.0f))
        return CJString();
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    float rounded = std::nearbyint(std::fmin(rating, 15.0f));
    int code = int(rounded);
    // A small positive rating such as 0.3 rounds to 0, yet it is still a rating, so it is lifted
    // to 1 and ends as "F" below.
    if (code < 1)
        code = 1;
    // The grade table has no entry for 1 or 3; both count as the "F" at 2.
    if (code == 1 || code == 3)
        code = 2;
    const unsigned int index = GradesTable.GetIndexForCode(unsigned(code));
    return index < GradesTable.GetNumItems() ? GradesTable.GetJString(index) : CJString();
}

// Builds the picture's name from the grade text, so 15 looks up "Rating A+". Index 0 stands for
// both no grade and no such picture, so callers cannot tell the two apart.
unsigned int CRatingData::GetSequenceIndexForRating(float rating)
{
    const CJString grade = GetNameForRating(rating);
    if (grade.IsEmpty())
        return 0;
    CJString name("Rating ");
    name += grade;
    const unsigned int index = DefaultSequenceList.Find(name.GetCharPtr());
    return index != CVirtualArray::NotFound ? index : 0;
}

// One list shared by all callers and owned here, so the pointer must not be deleted. "Kids" is
// added whenever the list is found empty, which also brings it back after the list has been
// cleared.
CDynamicList* CRatingData::GetTagList()
{
    static CDynamicList s_Tags;
    if (s_Tags.GetNumItems() == 0)
        s_Tags.Add("Kids");
    return &s_Tags;
}

namespace {

// A rating as it went into the last upload.
struct CSentRating {
    CJString m_Player;
    CJString m_Set;
    int m_Overall;
    int m_Fun;
    int m_Graphics;
    CJString m_Tags;
};

// Outlives the single call because the notes must last from SyncRatingsData until the reply
// arrives and SyncRatingsFinished reads them.
std::vector<CSentRating>& SentRatings()
{
    static std::vector<CSentRating> s_Sent;
    return s_Sent;
}

// Player input travels unquoted between commas, one rating per line.
CJString CsvField(const CJString& text)
{
    CJString field(text);
    // A comma would shift the columns after it. In the tags field the replacement is also the tag
    // separator, so "a,b" is sent as the two tags "a;b".
    field.ReplaceAllStrings(",", ";");
    field.ReplaceAllStrings("\r", " ");
    field.ReplaceAllStrings("\n", " ");
    return field;
}

}  // namespace

// Never returns null: a missing rating is created and stored in the set, which then holds the
// pointer. Even callers that only read may therefore add a rating to the record.
CRatingData* CRatingData::OfSet(CPlayerStatsForRoundSet* set)
{
    if (auto* rating = TemplateSafeCast<CRatingData>(set->m_pRatingData))
        return rating;
    auto* rating = new CRatingData;
    rating->ResetToDefault();
    // Reached only when the cast failed, so this removes whatever else the slot held before it is
    // overwritten; deleting null does nothing.
    delete set->m_pRatingData;
    set->m_pRatingData = rating;
    return rating;
}

void CRatingData::GetCurrentPlayersTags(CStats* stats, CArrayNonPOD<CJString>* tags)
{
    CPlayerStats* player = stats->GetCurrentPlayer();
    CArrayNonPOD<CJString> pieces;
    for (unsigned int i = 0; i < player->m_NumLevelSets; ++i) {
        const CJString given = OfSet(player->m_LevelSets[i])->GetTags();
        if (given.IsEmpty())
            continue;
        // Tags are stored as one string, so "Kids;Hard" is split into two pieces, each checked
        // against the array before it is added.
        Explode(CJString(";"), given, &pieces);
        for (const CJString& piece : pieces) {
            bool held = false;
            for (const CJString& tag : *tags)
                held = held || tag.Compare(piece) == 0;
            if (held)
                continue;
            CJString titled(piece);
            titled.ConvertToTitleCase();
            tags->Add(titled);
        }
    }
}

CJString CRatingData::GetRatingDataForPlayerToSendToServer(CPlayerStats* player)
{
    CJString lines;
    if (!player)
        return lines;
    for (unsigned int i = 0; i < player->GetNumberOfRoundSetsWithStats(); ++i) {
        CPlayerStatsForRoundSet* set = player->GetStatsForRoundSetByOrder(i);
        const CRatingData* rating = CRatingData::OfSet(set);
        if (rating->m_DidSend)
            continue;
        lines += CsvField(player->m_Name);
        lines += ",";
        lines += CsvField(set->m_RoundSetName);
        // Grades 12, 0 and 15 for the set "Easy,Fun" by Ann, tagged "Kids" at 40 percent, give the
        // line "Ann,Easy;Fun,12,0,15,Kids,40".
        lines.AppendFormat(",%d,%d,%d,", rating->m_OverallRating, rating->m_FunRating, rating->m_GraphicsRating);
        lines += CsvField(rating->m_Tags);
        lines.AppendFormat(",%d\n", rating->m_PercentComplete);
    }
    return lines;
}

CJString CRatingData::GetRatingDataToSendToServer()
{
    CStats* stats = CStats::Instance();
    CJString lines;
    for (unsigned int i = 0; i < stats->GetNumPlayers(); ++i)
        lines += GetRatingDataForPlayerToSendToServer(stats->GetPlayerStats(i));
    // The header is added only after this test, since SyncRatingsData takes an empty text to mean
    // there is nothing to send.
    if (lines.IsEmpty())
        return lines;
    CJString text("player_name,roundset_name,overall_rating,fun_rating,graphics_rating,tags,percent_complete\n");
    text += lines;
    return text;
}

void CRatingData::MarkAllRatingForPlayerAsSent(CPlayerStats* player)
{
    if (!player)
        return;
    for (unsigned int i = 0; i < player->GetNumberOfRoundSetsWithStats(); ++i)
        CRatingData::OfSet(player->GetStatsForRoundSetByOrder(i))->m_DidSend = true;
}

void CRatingData::MarkAllRatingAsSent()
{
    CStats* stats = CStats::Instance();
    for (unsigned int i = 0; i < stats->GetNumPlayers(); ++i)
        MarkAllRatingForPlayerAsSent(stats->GetPlayerStats(i));
}

// Builds the text first and the notes second, both filtered by m_DidSend, so the notes cover
// exactly the ratings in the text. When nothing is unsent it returns before touching the notes.
CWebTransfer* CRatingData::SyncRatingsData()
{
    const CJString ratings = GetRatingDataToSendToServer();
    if (ratings.IsEmpty())
        return nullptr;
    CStats* stats = CStats::Instance();
    std::vector<CSentRating>& sent = SentRatings();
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

// Looks players and sets up by name instead of keeping pointers, so a profile or set record that
// has gone since the upload is simply skipped.
void CRatingData::SyncRatingsFinished()
{
    CStats* stats = CStats::Instance();
    for (const CSentRating& sent : SentRatings()) {
        for (unsigned int i = 0; i < stats->GetNumPlayers(); ++i) {
            CPlayerStats* player = stats->GetPlayerStats(i);
            if (player->m_Name.Compare(sent.m_Player) != 0)
                continue;
            CPlayerStatsForRoundSet* set = player->GetStatsForRoundSetNamed(sent.m_Set.GetCharPtr());
            if (!set)
                continue;
            CRatingData* rating = CRatingData::OfSet(set);
            // If the overall grade went out as 12 and is now 13, the flag stays false and the next
            // upload carries 13. The percentage is not compared, so a change in it alone does not
            // hold a rating back.
            if (rating->m_OverallRating == sent.m_Overall && rating->m_FunRating == sent.m_Fun &&
                rating->m_GraphicsRating == sent.m_Graphics && rating->m_Tags.Compare(sent.m_Tags) == 0)
                rating->m_DidSend = true;
        }
    }
    // With the notes gone, a second call without a new upload marks nothing.
    SentRatings().clear();
}
