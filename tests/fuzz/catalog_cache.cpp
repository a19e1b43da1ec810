// "catalogx.bin" from the user data folder: the last good catalog reply kept for offline use,
// read as the catalog reads it when the player has not gone online. Only a good catalog reply
// gives lines, within the catalog's bounds; the directory and the session id are never touched.
#include <cmath>
#include <string>

#include "FuzzTarget.h"
#include "LoopbackCatalogServer.h"
#include "game/catalog/CatalogData.h"
#include "game/core/RoundSet.h"
#include "game/progress/Stats.h"

ORB_FUZZ_TARGET(catalog_cache)
{
    if (size > 0x100000)
        return 0;
    OrbFuzz::Init();
    const std::string path = OrbFuzz::UserPath(CatalogCacheFileName);
    if (!OrbFuzz::WriteHostFile(path, data, size))
        return 0;
    CCatalog* catalog = CCatalog::Instance();
    catalog->DeleteAllLevelSets();
    catalog->SetLastWebResponse(nullptr);
    CStats* stats = CStats::Instance();
    stats->m_SessionID = "kept";
    CCatalogWebResponse::URLDirectory(stats)->m_DownloadURL = "https://127.0.0.2/";

    ProcessCatalogDataFromCacheFile();
    const CWebResponse* reply = catalog->GetLastWebResponse();
    const unsigned int local = CRoundSetList::Instance()->GetNumItems();
    if (!reply || !reply->m_Success)
        OrbFuzz::Require(catalog->GetNumLevelSets() <= local, "a cache that is no good reply gives no lines");
    OrbFuzz::Require(catalog->GetNumLevelSets() <= MaxCatalogLines + local, "the lines are bounded");
    for (unsigned int i = 0; i < catalog->GetNumLevelSets(); ++i) {
        const CCatalogLineFromServer* line = catalog->GetLevelSet(i);
        OrbFuzz::Require(line != nullptr, "no empty catalog entries");
        OrbFuzz::Require(std::isfinite(line->m_OverallRating) && std::isfinite(line->m_FunRating) &&
                             std::isfinite(line->m_GraphicsRating),
                         "averages are numbers");
    }
    OrbFuzz::Require(stats->m_SessionID.Compare("kept") == 0, "the cache leaves the session id alone");
    OrbFuzz::Require(CCatalogWebResponse::URLDirectory(stats)->m_DownloadURL.Compare("https://127.0.0.2/") == 0,
                     "the cache leaves the directory alone");
    OrbFuzz::Require(!catalog->m_DownloadedThisRun, "the cache is no download");
    catalog->DeleteAllLevelSets();
    catalog->SetLastWebResponse(nullptr);
    std::remove(path.c_str());
    return 0;
}

ORB_FUZZ_SEEDS(catalog_cache)
{
    // A cache is a good catalog reply as the loopback server sends it, and the bodies the
    // catalog tests leave there.
    seeds.push_back(MakeTwoSetCatalogReply());
    seeds.push_back(MakeReplyText("CCatalogWebResponse", {{"Success", "1"}}) +
                    "Name,ID,Tags,also_like,fun_rating\nA; B,4,x;y,1;2,inf\r\n\r\n2,,,\n");
    seeds.push_back(MakeReplyText("CWebResponse", {{"Success", "1"}}) + "ID,Name\n1,A\n");
    seeds.push_back(MakeReplyText("CCatalogWebResponse", {{"Success", "0"}, {"ErrorMessage", "no"}}));
}
