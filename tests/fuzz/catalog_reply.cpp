// A catalog reply body from the server: its reply record, then the CSV header and lines, read as
// the catalog request reads them. The catalog stays within its bounds, only web addresses enter
// the directory, a good reply is cached byte for byte and the cache gives the same lines again.
#include <cmath>
#include <string>

#include "FuzzTarget.h"
#include "LoopbackCatalogServer.h"
#include "game/catalog/CatalogData.h"
#include "game/core/RoundSet.h"
#include "game/progress/Stats.h"
#include "runtime/MemFile.h"

namespace {

// Takes no arguments because it reads the shared catalog and directory singletons, so the same
// checks serve both for the network reply and for the reload from the cache file.
void CheckCatalog()
{
    CCatalog* catalog = CCatalog::Instance();
    // Local round sets also count as catalog entries, so their number is added to the limit on
    // server lines.
    OrbFuzz::Require(catalog->GetNumLevelSets() <= MaxCatalogLines + CRoundSetList::Instance()->GetNumItems(),
                     "the catalog holds at most the bounded lines and the local sets");
    CArrayNonPOD<CJString> items;
    for (unsigned int i = 0; i < catalog->GetNumLevelSets(); ++i) {
        const CCatalogLineFromServer* line = catalog->GetLevelSet(i);
        OrbFuzz::Require(line != nullptr, "no empty catalog entries");
        OrbFuzz::Require(line->m_Name.GetLen() <= MaxCatalogLineBytes, "a name fits a line");
        Explode(CJString(";"), line->m_Tags, &items);
        OrbFuzz::Require(items.GetCount() <= MaxCatalogListItems + 1, "tags are bounded");
        Explode(CJString(";"), line->m_AlsoLike, &items);
        OrbFuzz::Require(items.GetCount() <= MaxCatalogListItems, "related sets are bounded");
        // A rating is text from the reply and may read "nan" or infinity, which would spoil
        // whatever is computed from it.
        OrbFuzz::Require(std::isfinite(line->m_OverallRating) && std::isfinite(line->m_FunRating) &&
                             std::isfinite(line->m_GraphicsRating),
                         "averages are numbers");
    }
    const CCatalogWebResponse* directory = CCatalogWebResponse::URLDirectory(CStats::Instance());
    // An empty address passes, since a reply may leave out any of the four.
    for (const CJString* url :
         {&directory->m_DownloadURL, &directory->m_SubmitURL, &directory->m_ImageURL, &directory->m_RateURL})
        OrbFuzz::Require(url->IsEmpty() || IsWebURL(*url), "only web addresses enter the directory");
}

// The catalog is a singleton that outlives one input, so entries, last response and downloaded
// flag must all be cleared or one input's result would leak into the next. The cache file on disk
// is left alone.
void ResetCatalog()
{
    CCatalog::Instance()->DeleteAllLevelSets();
    CCatalog::Instance()->SetLastWebResponse(nullptr);
    CCatalog::Instance()->m_DownloadedThisRun = false;
}

}  // namespace

ORB_FUZZ_TARGET(catalog_reply)
{
    if (size > 0x100000)
        return 0;
    OrbFuzz::Init();
    const std::string cache = OrbFuzz::UserPath(CatalogCacheFileName);
    // A cache file left from an earlier input would fail the check that a failed reply is not
    // cached.
    std::remove(cache.c_str());
    ResetCatalog();

    auto* page = new CMemFileBuf;
    page->Write(data, size);
    // Writing leaves the position at the end, so the buffer is rewound for the reader to start at
    // the first byte.
    page->SeekAbsolute(0);
    CWebResponse* reply = CWebTransfer::ReadWebResponse(page, 200, CJString());
    // Noted before processing, as the expected outcome for the checks below.
    const bool good = reply->m_Success;
    ProcessCatalogReply(reply, page);
    CheckCatalog();
    const unsigned int lines = CCatalog::Instance()->GetNumLevelSets();
    const std::string cached = OrbFuzz::ReadHostFile(cache);
    // The flag was cleared by the reset above, so it can be true here only if this reply set it.
    OrbFuzz::Require(good == CCatalog::Instance()->m_DownloadedThisRun, "only a good reply counts as downloaded");
    if (good && size > 0) {
        OrbFuzz::Require(cached == std::string(reinterpret_cast<const char*>(data), size),
                         "a good reply is cached byte for byte");
        // A plain CWebResponse can succeed and be cached too, but only a catalog response is
        // replayed. The class is read before the reset, which drops the last response.
        if (reply->GetClassInfo() == CCatalogWebResponse::SGetClassInfo()) {
            // Emptying the catalog first means the lines counted afterwards come from the cache,
            // not from the reply. Only their count is compared.
            ResetCatalog();
            ProcessCatalogDataFromCacheFile();
            CheckCatalog();
            OrbFuzz::Require(CCatalog::Instance()->GetNumLevelSets() == lines, "the cache gives the same lines");
        }
    } else {
        OrbFuzz::Require(cached.empty(), "a failed reply is not cached");
    }
    ResetCatalog();
    std::remove(cache.c_str());
    return 0;
}

ORB_FUZZ_SEEDS(catalog_reply)
{
    // What the loopback server answers, and the bodies the catalog tests script.
    CLoopbackCatalogServer server;
    seeds.push_back(MakeTwoSetCatalogReply());
    const std::string head = MakeReplyText("CCatalogWebResponse", {{"SessionID", "seed"},
                                                                   {"Success", "1"},
                                                                   {"Download URL", "file:///"},
                                                                   {"Image URL", server.GetURL("/images/")}});
    // The header has six columns, one of them unknown. "Short" fills one field, while "Long" has
    // seven, with an empty also_like and a rating of "nan".
    seeds.push_back(head +
                    "Name,Shoe Size,ID,Tags,also_like,overall_rating\nDeep Dive; Volume 2,44,17,kids;FAST,1;2;3,"
                    "12.5\nShort\nLong,1,9,fast;slow,,nan,extra\r\n\r\n");
    seeds.push_back(head +
                    "ID,Name,Description,Author,Tags,imageurl,Rounds,Date,overall_rating,overall_ratings,"
                    "fun_rating,fun_ratings,graphics_rating,graphics_ratings,Downloads,GameVersion,Featured,"
                    "Prerelease,also_like,required_build\n"
                    "7,Reef,A reef,Ann,kids,reef.jpg,12,2026-01-02,13.5,20,12,19,11,18,400,3,1,0,8;9,120\n");
    // Only the bodies become seeds; the target reads each of them with status 200.
    for (const CScriptedReply& reply :
         {CScriptedReply::Failure("Down for maintenance"), CScriptedReply::ServerError(), CScriptedReply::OneByte()})
        seeds.push_back(reply.m_Body);
    // Succeeds without being a catalog response, so it reaches the caching check but skips the
    // reload.
    seeds.push_back(MakeReplyText("CWebResponse", {{"Success", "1"}}) + "ID,Name\n1,A\n");
    seeds.push_back("CCatalogWebResponse\n{\n\tSuccess=1\n\tNo Such Key=1\n\t{\n\t}\n}\nID,Name\n1,A\n");
}
