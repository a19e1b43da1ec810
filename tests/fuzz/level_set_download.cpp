// A level set's body as the catalog window takes it from a download: read in memory as outside
// data, and when that accepts it, stored in the player's "Rounds/" folder, where the level-set
// list must read the very same set from the file (what the check let through is what the game
// plays). A body it refuses is never written.
#include <filesystem>
#include <memory>
#include <string>

#include "FuzzTarget.h"
#include "game/catalog/LevelSetDownload.h"
#include "game/core/BrickLayout.h"
#include "game/core/RoundSet.h"
#include "object/ObjectStream.h"
#include "runtime/MemFile.h"
#include "runtime/ZLibCompressor.h"

namespace {

const char* const StoredName = "Fuzzed Download";

}  // namespace

ORB_FUZZ_TARGET(level_set_download)
{
    if (size > 0x100000)
        return 0;
    OrbFuzz::Init();
    const std::string folder = OrbFuzz::UserPath("Rounds");
    const std::string file = folder + "/" + StoredName + ".OrbalithQ";
    std::error_code ignored;
    std::filesystem::remove(file, ignored);

    std::unique_ptr<CRoundSet> set(ReadDownloadedLevelSet(data, size));
    unsigned int levels = 0;
    CJString item;
    const EStoreLevelSet stored = StoreDownloadedLevelSet(CJString(StoredName), data, size, &levels, &item);
    if (!set) {
        OrbFuzz::Require(stored == EStoreLevelSet::eNotASet || stored == EStoreLevelSet::eRefusedLevel,
                         "a body that is no level set, or holds a level past the bounds, is refused");
        OrbFuzz::Require(!std::filesystem::exists(file, ignored), "a refused body is never written");
        return 0;
    }
    const unsigned int count = set->GetNumItems();
    for (unsigned int i = 0; i < count; ++i)
        set->GetRound(i);
    OrbFuzz::Require(stored == EStoreLevelSet::eStored, "an accepted set is stored");
    OrbFuzz::Require(levels == count, "the stored count is the set's");
    OrbFuzz::Require(OrbFuzz::ReadHostFile(file) == std::string(reinterpret_cast<const char*>(data), size),
                     "the file holds the body as it came");

    // The list finds the file as the game finds the player's sets, under the name the download
    // gives it.
    CRoundSetList* sets = CRoundSetList::Instance();
    sets->BuildObjectList(nullptr, "Resources", 0);
    const unsigned int index = sets->Find(item.GetCharPtr());
    OrbFuzz::Require(index != CVirtualArray::NotFound, "the list knows the stored set by its item name");
    CRoundSet* again = index != CVirtualArray::NotFound ? sets->GetObject(index) : nullptr;
    OrbFuzz::Require(again != nullptr, "the level-set list reads the stored set");
    if (again) {
        OrbFuzz::Require(again->GetNumItems() == count, "the list's read has the same levels");
        CRoundSetInfoCacheItem summary;
        summary.ResetToDefault();
        summary.Update(again);
    }
    sets->FreeList();
    std::filesystem::remove(file, ignored);
    return 0;
}

ORB_FUZZ_SEEDS(level_set_download)
{
    OrbFuzz::Init();
    CRoundSetUserMade own;
    own.ResetToDefault();
    own.m_Author.GetEnglishString() = "Pilot";
    for (int i = 0; i < 2; ++i) {
        auto* level = new CBrickLayout;
        level->ResetToDefault();
        level->m_Author = "Pilot";
        own.Insert(unsigned(i), level);
    }
    const std::string text = OrbFuzz::WriteObjectText(own, false);
    seeds.push_back(text);
    // The compressed form the server hands out.
    CFile packed;
    packed.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE);
    if (CZLibCompressor::CompressAndWrite(&packed, reinterpret_cast<const unsigned char*>(text.data()),
                                          uint32_t(text.size()), 6)) {
        auto* block = static_cast<CMemFileBuf*>(packed.GetFileBuf());
        seeds.push_back(std::string(reinterpret_cast<const char*>(block->GetData()), size_t(block->GetLength())));
    }
    // A set of the game's level files, and a reply that is no set.
    CRoundSetSeparateFiles separate;
    separate.ResetToDefault();
    seeds.push_back(OrbFuzz::WriteObjectText(separate, false));
    seeds.push_back("CWebResponse\r\n{\r\n\tSuccess=0\r\n\tErrorMessage=No such set\r\n}\r\n");
}
