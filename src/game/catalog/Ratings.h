// A player's rating of one level set (CRatingData, kept in the player's record of the set in
// "Stats.dat"), the grade scale and the master tag list shared with the catalog, and the upload
// of every unsent rating.
#pragma once

#include "object/Object.h"
#include "runtime/VirtualArray.h"

class CPlayerStats;
class CPlayerStatsForRoundSet;
class CStats;
class CWebTransfer;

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
    // Adds the tags the store's current player gave any level set, title-cased, each once.
    static void GetCurrentPlayersTags(CStats* stats, CArrayNonPOD<CJString>* tags);

    // The grade text of a rating on the 1 to 15 scale: empty for 0 or less; otherwise the
    // nearest code (halves to even), within 1 to 15, 1 and 3 taken as 2.
    static CJString GetNameForRating(float rating);
    // The sequence-list index of the grade picture "Rating " + the grade text: 0 for a rating of
    // 0 or less, and for a grade whose picture is missing.
    static unsigned int GetSequenceIndexForRating(float rating);

    // The master list of known tags (look-up ignores case; never saved); it always holds "Kids".
    static CDynamicList* GetTagList();

    // The CSV lines of the player's unsent ratings, in the order of the player's level-set
    // records: name, set name, the three grades, tags, percentage. A "," in a text becomes ";"
    // and a line break a blank, so every line has exactly six commas.
    static CJString GetRatingDataForPlayerToSendToServer(CPlayerStats* player);
    // The header line and the lines of every profile of the statistics store; empty when no
    // rating is unsent.
    static CJString GetRatingDataToSendToServer();
    static void MarkAllRatingForPlayerAsSent(CPlayerStats* player);
    static void MarkAllRatingAsSent();
    // A form POST of every unsent rating ("action", "SessionID", "ratings"), not begun; the
    // caller owns it and begins it on the "Rate URL". Null when nothing is unsent. Notes which
    // ratings, with which values, went into it.
    static CWebTransfer* SyncRatingsData();
    // After a successful reply to the last SyncRatingsData: marks sent the ratings that went
    // into it and still hold the values sent (one changed meanwhile is sent next time).
    static void SyncRatingsFinished();

    bool m_DidSend = true;      // "DidSend": uploaded, or nothing to upload
    int m_OverallRating = 0;    // "overall_rating": grade code, 0 not rated
    int m_FunRating = 0;        // "fun_rating"
    int m_GraphicsRating = 0;   // "graphics_rating"
    CJString m_Tags;            // "tags": separated by ";"
    int m_PercentComplete = 0;  // "percent_complete"
};

// The grades by code: 15 "A+" down to 4 "D-", and 2 "F".
extern CCodeTableListNotOrdered GradesTable;
