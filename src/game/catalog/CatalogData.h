// The catalog's data: the reply that carries the server's directory of URLs (CCatalogWebResponse,
// kept in "Stats.dat"), the published level sets the catalog lists (CCatalogLineFromServer,
// CCatalog), and the helpers that split and join the ";" separated texts of the catalog (tags,
// related sets).
#pragma once

#include <vector>

#include "game/catalog/WebTransfer.h"
#include "runtime/List.h"

class CFrame;
class CStats;

class CCatalogWebResponse : public CWebResponse {
    DECLARE_PERSISTENT_CLASS(CCatalogWebResponse, CWebResponse)
    CCatalogWebResponse();
    ~CCatalogWebResponse() override;

    // The store's directory of URLs (made when missing), its "Catalog URL" the setting
    // "Catalog URL".
    static CCatalogWebResponse* URLDirectory(CStats* stats);
    // Copies every property of the reply into the store's directory; an address that is not http
    // or https keeps the entry it would replace.
    static void UpdateURLDirectory(CStats* stats, const CCatalogWebResponse* reply);

    CJString m_CatalogURL;                   // "Catalog URL" (the store puts its setting here on every read)
    CJString m_DownloadURL;                  // "Download URL": prefix of level-set downloads
    CJString m_SubmitURL;                    // "Submit URL"
    CJString m_ImageURL;                     // "Image URL": prefix of preview images
    CJString m_RateURL;                      // "Rate URL"
    CJString m_NewBuildMessage;              // "New Build Message"
    CJString m_PopUpMessage;                 // "Pop Up Message"
    bool m_CanTestPreReleaseLevels = false;  // "Can Test PreRelease Levels"
    bool m_CanApplyStarTags = false;         // "Can Apply Star Tags"
};

// Splits text at every separator (compared exactly, never empty): the pieces between two
// separators, empty ones included, then the rest when it is not empty. out is emptied first.
void Explode(const CJString& separator, const CJString& text, CArrayNonPOD<CJString>* out);
// The items with the separator between neighbours; empty for no items.
CJString Implode(const CJString& separator, const CArrayNonPOD<CJString>* items);
// One piece of an "also_like" list as a set's ID: a decimal number without sign that fits 32
// bits, blanks around it allowed. Any other piece names no set.
bool ReadAlsoLikeID(CJString text, unsigned int* id);
// Adds the tags the store's current player gave any level set (the ";" separated tags of each
// rating), title-cased, each once.
void GetCurrentPlayersTags(CStats* stats, CArrayNonPOD<CJString>* tags);

// A message the server sent (or a reason made from its reply), as a box shows it to the player:
// every appearance of the player's stored session id, in any capitals, replaced by "...", then
// plain and bounded (PlainBoundedText). Every such box of the catalog, the level-set download and
// the submission shows its text through here.
CJString ServerTextForDisplay(const CJString& text, bool keepLineBreaks = false);

// One published level set: a line of the catalog's CSV, or a line made from a local set. Every
// property is also a CSV column name.
class CCatalogLineFromServer : public CObject {
    DECLARE_PERSISTENT_CLASS(CCatalogLineFromServer, CObject)
    CCatalogLineFromServer();
    ~CCatalogLineFromServer() override;

    // Adds each ";" separated tag the master tag list lacks (ignoring case), in title case.
    void AddTagsToMasterTagList();

    unsigned int m_ID = 0;             // "ID": the server's number of the set (used by "also_like")
    CJString m_Name;                   // "Name": also the set's file name without extension
    CJString m_Description;            // "Description"
    CJString m_Author;                 // "Author"
    CJString m_Tags;                   // "Tags": separated by ";"
    CJString m_ImageURL;               // "imageurl": appended to the directory's "Image URL"
    unsigned int m_Rounds = 0;         // "Rounds": levels in the set
    CJString m_Date;                   // "Date": begins "%Y-%m-%d"; compared as text
    float m_OverallRating = 0.0f;      // "overall_rating": average on the 1 to 15 scale
    int m_OverallRatings = 0;          // "overall_ratings": times rated
    float m_FunRating = 0.0f;          // "fun_rating": average gameplay rating
    int m_FunRatings = 0;              // "fun_ratings"
    float m_GraphicsRating = 0.0f;     // "graphics_rating": average visuals rating
    int m_GraphicsRatings = 0;         // "graphics_ratings"
    unsigned int m_Downloads = 0;      // "Downloads"
    unsigned int m_GameVersion = 0;    // "GameVersion": 3 this edition, 2 "Zarn Hollow"
    int m_Featured = 0;                // "Featured": 1 or more puts the set in the spotlight
    bool m_Prerelease = false;         // "Prerelease"
    CJString m_AlsoLike;               // "also_like": IDs of related sets separated by ";"
    unsigned int m_RequiredBuild = 0;  // "required_build": lowest build that can play the set

    // Run-time state, never saved.
    CFrame* m_pImage = nullptr;           // the preview image, owned; null until loaded
    bool m_Installed = false;             // a local level set of the same name exists
    bool m_OnServer = true;               // false for lines made from local sets
    CWebTransfer* m_pDownload = nullptr;  // the running download, not owned
    bool m_RatedByMeOverall = false;      // the player's own rating is shown (filled per row)
    bool m_RatedByMeFun = false;
    bool m_RatedByMeGraphics = false;
    float m_MyOverallRating = 0.0f;  // the player's own ratings (filled per row)
    float m_MyFunRating = 0.0f;
    float m_MyGraphicsRating = 0.0f;
    unsigned int m_PercentPlayed = 0;  // filled per row
    CJString m_DisplayTags;            // filled per row
};

// The catalog: the published and local level sets in list order, the last reply, and whether a
// good catalog reply came in this run. Never written to a file.
class CCatalog : public CObject {
    DECLARE_PERSISTENT_CLASS(CCatalog, CObject)
    CCatalog();
    ~CCatalog() override;

    // The one catalog, made on first use and destroyed at program exit.
    static CCatalog* Instance();

    unsigned int GetNumLevelSets() const { return m_NumLevelSets; }
    CCatalogLineFromServer* GetLevelSet(unsigned int i) const { return i < m_NumLevelSets ? m_LevelSets[i] : nullptr; }
    // Appends the line (owned from now on).
    void AddLevelSet(CCatalogLineFromServer* line);
    // Deletes every line, last first.
    void DeleteAllLevelSets();

    // The first line of that "ID", or null.
    CCatalogLineFromServer* GetLevelSetByID(unsigned int id) const;
    // Index of the first line of that "Name" ignoring case, or -1.
    int FindLevelSetByName(const CJString& name) const;
    CCatalogLineFromServer* GetLevelSetByName(const CJString& name) const;

    CWebResponse* GetLastWebResponse() const { return m_pLastWebResponse; }
    // Deletes the reply held before and keeps this one (owned). A null or failed reply clears
    // the agreement to go online, so the player is asked again before the next attempt.
    void SetLastWebResponse(CWebResponse* response);

    static bool GetHasGoneOnline() { return s_HasGoneOnline; }
    static void SetHasGoneOnline() { s_HasGoneOnline = true; }

    CCatalogLineFromServer** m_LevelSets = nullptr;  // "LevelSets", elements "LevelSet", owned
    unsigned int m_NumLevelSets = 0;
    unsigned int m_LevelSetsCapacity = 0;
    CWebResponse* m_pLastWebResponse = nullptr;  // owned; null at start
    bool m_DownloadedThisRun = false;            // a good catalog reply was processed: no second request

    // The player agreed to go online in this run.
    static bool s_HasGoneOnline;
};

class CClassInfo;
class CObjectStream;
class CProperty;

// Reads lines of one CSV layout into objects of one class: the header names a property of the
// class for each column (an unknown name is an ignored column). There is no quoting.
class CCsvReader {
public:
    CCsvReader(CClassInfo* classInfo, CJString headerLine, CJString separator);
    // Resets the target to its defaults, then sets each column's property from the line's field
    // (a missing trailing field keeps its default; fields past the header's columns are ignored).
    void ExtracDataFromLine(CJString line, CObject* target);

    unsigned int GetNumColumns() const { return unsigned(m_Columns.size()); }

private:
    std::vector<CProperty*> m_Columns;  // null for a column that names no property
    CJString m_Separator;
    CClassInfo* m_pClassInfo;
};

// ",".
extern const CJString CommaString;

// An older server record, kept readable. The newest instance is the active one; nothing reads it.
class CWebConnectionInfo : public CObject {
    DECLARE_PERSISTENT_CLASS(CWebConnectionInfo, CObject)
    CWebConnectionInfo();
    ~CWebConnectionInfo() override;

    CJString m_SessionID;            // "Session ID"
    CJString m_CatalogURL;           // "Catalog URL"
    CJString m_PreviewImageURL;      // "Preview Image URL"
    CJString m_DownloadRoundsetURL;  // "Download Roundset URL"

    static CWebConnectionInfo* s_pActiveWebConnectionInfo;
};

// Appends each item of from that no item of into (as it stood before the call) equals ignoring
// case; duplicates inside from are all appended.
void MergeArraysCaseInsensative(CArrayNonPOD<CJString>* into, const CArrayNonPOD<CJString>* from);

// Bounds on what a catalog reply or its cache may hold: lines read, bytes in one line, columns,
// and items of a ";" list ("Tags", "also_like").
constexpr unsigned int MaxCatalogLines = 20000;
constexpr unsigned int MaxCatalogLineBytes = 64u << 10;
constexpr unsigned int MaxCatalogColumns = 256;
constexpr unsigned int MaxCatalogListItems = 64;
// The master tag list grows from replies only up to this many tags.
constexpr unsigned int MaxMasterTags = 1000;

// The catalog request: every line of the catalog deleted, then a form POST of "CCatalogWebResponse" = "1" to the
// directory's "Catalog URL", begun, whose done command runs ProcessCatalogDataFromServer on it. The caller owns it and
// calls its Update every frame.
CWebTransfer* BeginCatalogRequest();
// The catalog transfer's completion: keeps the reply as the catalog's last one; a good reply
// fills the directory of URLs (http and https addresses only), the session id, the cache file
// and the lines; the local sets are added in every case.
void ProcessCatalogDataFromServer(CWebTransfer* transfer);
// The same over a reply record and the body it was read from (its position just after the
// record's text); owns both from now on.
void ProcessCatalogReply(CWebResponse* reply, CMemFileBuf* page);
// Reads the CSV header and the lines after it from the stream's position into the catalog (its
// earlier lines deleted).
void ProcessCatalogDataFromServerFile(CObjectStream* stream);
// The last good reply from "catalogx.bin" (in the user data folder), without touching the
// directory of URLs or the session id; then the local sets.
void ProcessCatalogDataFromCacheFile();
// Appends a line for each local level set the catalog lacks (the game's quest sets and the
// level builder's templates excepted).
void AddLocalLevelSetsToCatalog();

// "catalogx.bin".
extern const char* const CatalogCacheFileName;
