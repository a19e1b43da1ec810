// Ratings of level sets and the grade scale.
#include "game/progress/Ratings.h"

#include <cmath>

#include "game/progress/Stats.h"
#include "image/SequenceList.h"
#include "object/PropertyDeclaration.h"

namespace {

// Keeps a player's rating of a level set and turns numeric grades into texts and pictures. The
// setters for grades and tags compare before they store, and clear m_DidSend on a change so that
// the rating is known to need sending. The table has no entry for codes 1 and 3, so
// GetNameForRating moves both to 2 before looking up.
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

void SetGrade(CRatingData* rating, int& field, int grade)
{
    // Must run before the assignment. Setting the same grade again leaves the flag alone, so a
    // rating still waiting to be sent stays so.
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

CJString CRatingData::GetNameForRating(float rating)
{
    // Written as a negated test so that a NaN also gives the empty text.
    if (!(rating > 0.0f))
        return CJString();
    // nearbyint rounds halves to the even neighbour in the default rounding mode.
    float rounded = std::nearbyint(std::fmin(rating, 15.0f));
    // A rating of 12.5 becomes 12, "B+", and 13.5 becomes 14, "A".
    int code = int(rounded);
    // A small positive rating such as 0.3 rounds to 0; it is raised to 1 here and to 2 below,
    // giving "F".
    if (code < 1)
        code = 1;
    if (code == 1 || code == 3)
        code = 2;
    const unsigned int index = GradesTable.GetIndexForCode(unsigned(code));
    return index < GradesTable.GetNumItems() ? GradesTable.GetJString(index) : CJString();
}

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

CDynamicList* CRatingData::GetTagList()
{
    static CDynamicList s_Tags;
    // Tested on each call, so the tag comes back if the list has been emptied.
    if (s_Tags.GetNumItems() == 0)
        s_Tags.Add("Kids");
    return &s_Tags;
}

CRatingData* CRatingData::OfSet(CPlayerStatsForRoundSet* set)
{
    // The cast gives null for a missing object and for one of another class; both are replaced
    // below.
    if (auto* rating = TemplateSafeCast<CRatingData>(set->m_pRatingData))
        return rating;
    auto* rating = new CRatingData;
    rating->ResetToDefault();
    delete set->m_pRatingData;
    set->m_pRatingData = rating;
    return rating;
}
