// A player's rating of one level set (CRatingData, kept in the player's record of the set in
// "Stats.dat"), the grade scale and the master tag list shared with the catalog. The catalog
// uploads the ratings not yet sent (catalog/RatingsUpload.h).
#pragma once

#include "object/Object.h"
#include "runtime/VirtualArray.h"

class CPlayerStatsForRoundSet;

class CRatingData : public CObject {
    DECLARE_PERSISTENT_CLASS(CRatingData, CObject)
    CRatingData();
    ~CRatingData() override;

    int GetOverallRating() const { return m_OverallRating; }
    int GetFunRating() const { return m_FunRating; }
    int GetGraphicsRating() const { return m_GraphicsRating; }
    // A grade code; a change marks the rating unsent.
    void SetOverallRating(int grade);
    void SetFunRating(int grade);
    void SetGraphicsRating(int grade);
    CJString GetTags() const { return m_Tags; }
    // A change (exact comparison) marks the rating unsent.
    void SetTags(const CJString& tags);
    // Never marks the rating unsent.
    void SetPercentComplete(int percent) { m_PercentComplete = percent; }

    // The rating kept in the player's record of a set, made (sent, nothing rated) when missing.
    static CRatingData* OfSet(CPlayerStatsForRoundSet* set);

    // The grade text of a rating on the 1 to 15 scale: empty for 0 or less; otherwise the
    // nearest code (halves to even), within 1 to 15, 1 and 3 taken as 2.
    static CJString GetNameForRating(float rating);
    // The sequence-list index of the grade picture "Rating " + the grade text: 0 for a rating of
    // 0 or less, and for a grade whose picture is missing.
    static unsigned int GetSequenceIndexForRating(float rating);

    // The master list of known tags (look-up ignores case; never saved); it always holds "Kids".
    static CDynamicList* GetTagList();

    bool m_DidSend = true;      // "DidSend": uploaded, or nothing to upload
    int m_OverallRating = 0;    // "overall_rating": grade code, 0 not rated
    int m_FunRating = 0;        // "fun_rating"
    int m_GraphicsRating = 0;   // "graphics_rating"
    CJString m_Tags;            // "tags": separated by ";"
    int m_PercentComplete = 0;  // "percent_complete"
};

// The grades by code: 15 "A+" down to 4 "D-", and 2 "F".
extern CCodeTableListNotOrdered GradesTable;
