// Level-set files from outside (".OrbalithQ" in the player's "Rounds/" folder, made by the
// editor or downloaded): compressed or plain text, a set of the player's own levels or of level
// files. The set is found through the level-set list as the game finds it, then its levels are
// counted, named, moved, inserted and removed, and what it writes reads back.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "FuzzTarget.h"
#include "game/core/BrickLayout.h"
#include "game/core/RoundSet.h"
#include "object/ObjectStream.h"
#include "runtime/MemFile.h"
#include "runtime/ZLibCompressor.h"

namespace {

// Gives the index of the first item marked as the player's, or NotFound. The target takes that
// item for its own file, so another player's set listed earlier would be tested instead.
unsigned int FindUserSet()
{
    CRoundSetList* sets = CRoundSetList::Instance();
    for (unsigned int i = 0; i < sets->GetNumItems(); ++i)
        if (sets->IsUserItem(i))
            return i;
    return CVirtualArray::NotFound;
}

// Leaves the set with as many levels as it came with, though the first and last may have changed
// places. The caller then writes the set in that state.
void Exercise(CRoundSet* set)
{
    const unsigned int levels = set->GetNumItems();
    set->GetTotalRings();
    set->GetNameForStats();
    set->GetName();
    // GetRound may give null, and such a level is passed over, yet it still counts towards the
    // total that the summary must match.
    for (unsigned int i = 0; i < levels; ++i)
        if (CBrickLayout* level = set->GetRound(i))
            level->CaulculateCRCForBrickLayout(CBrickLayout::eBricksOnly);
    CRoundSetInfoCacheItem summary;
    summary.ResetToDefault();
    summary.Update(set);
    OrbFuzz::Require(summary.m_TotalRoundsInSet == levels, "the summary counts the set's levels");
    // In an empty set, levels - 1 would wrap round to the largest unsigned value; with one level
    // there is nothing to swap.
    if (levels >= 2)
        set->Swap(0, levels - 1);
    if (auto* own = TemplateSafeCast<CRoundSetUserMade>(set)) {
        auto* level = new CBrickLayout;
        level->ResetToDefault();
        // With 2 levels the index asked for is 7, yet the new level must land at index 2 and make
        // the count 3. The set keeps the very pointer it was given, so nothing here deletes the
        // level.
        own->Insert(levels + 5, level);
        OrbFuzz::Require(own->GetNumItems() == levels + 1 && own->GetRound(levels) == level,
                         "a level inserted past the end is appended");
        // Takes the appended level out again, because the check after the next deletion expects
        // the starting count.
        own->Delete(levels);
    }
    // With 2 levels this asks for index 3, while the last valid one is 1.
    set->Delete(levels + 1);
    OrbFuzz::Require(set->GetNumItems() == levels, "a deletion past the end removes nothing");
}

}  // namespace

ORB_FUZZ_TARGET(level_set_file)
{
    if (size > 0x100000)
        return 0;
    OrbFuzz::Init();
    std::error_code ignored;
    // An error here is ignored because a missing folder makes the write below fail, which ends the
    // run early.
    std::filesystem::create_directories(OrbFuzz::UserPath("Rounds"), ignored);
    const std::string path = OrbFuzz::UserPath("Rounds/Fuzzed.OrbalithQ");
    if (!OrbFuzz::WriteHostFile(path, data, size))
        return 0;
    CRoundSetList* sets = CRoundSetList::Instance();
    // The file has to be on disk before the list is built, or FindUserSet would have nothing to
    // find.
    sets->BuildObjectList(nullptr, "Resources", 0);
    const unsigned int index = FindUserSet();
    OrbFuzz::Require(index != CVirtualArray::NotFound, "the player's set is listed");
    // The file must be listed whatever it holds, but its content need not load: a null set is
    // accepted and only skips the checks.
    if (CRoundSet* set = sets->GetObject(index)) {
        Exercise(set);
        const std::string text = OrbFuzz::WriteObjectText(*set, false);
        CObjectStream stream;
        auto* buffer = new CMemFileBuf();
        buffer->OpenReadOnly(text.data(), uint32_t(text.size()));
        stream.Open(buffer, FILE_READ, CObjectStream::eReferencesOff);
        stream.SetDataIsFromOutside(true);
        std::unique_ptr<CObject> again(CObject::NewFromAsciiFile(&stream));
        // Any kind of CRoundSet passes; the level count is not compared here.
        OrbFuzz::Require(again && !stream.GetLoadHasFailed() && again->IsA(CRoundSet::SGetClassInfo()),
                         "a written set reads back");
    }
    // The set belongs to the list, so the list is freed only after the last use of it.
    sets->FreeList();
    std::remove(path.c_str());
    return 0;
}

ORB_FUZZ_SEEDS(level_set_file)
{
    OrbFuzz::Init();
    CRoundSetUserMade own;
    own.ResetToDefault();
    own.m_Author.GetEnglishString() = "Pilot";
    for (int i = 0; i < 2; ++i) {
        auto* level = new CBrickLayout;
        level->ResetToDefault();
        level->m_Author = "Pilot";
        level->m_Note1 = i ? "" : "No Rings here";
        own.Insert(unsigned(i), level);
    }
    const std::string text = OrbFuzz::WriteObjectText(own, false);
    seeds.push_back(text);
    // The compressed form a player's set is saved in.
    CFile packed;
    packed.Open(new CMemFileBuf(), FILE_CREATE | FILE_WRITE);
    // The packed seed is added only if compression succeeds; its bytes are copied out of the
    // memory file that the CFile was opened on.
    if (CZLibCompressor::CompressAndWrite(&packed, reinterpret_cast<const unsigned char*>(text.data()),
                                          uint32_t(text.size()), 6)) {
        auto* block = static_cast<CMemFileBuf*>(packed.GetFileBuf());
        seeds.push_back(std::string(reinterpret_cast<const char*>(block->GetData()), size_t(block->GetLength())));
    }
    CRoundSetSeparateFiles separate;
    separate.ResetToDefault();
    seeds.push_back(OrbFuzz::WriteObjectText(separate, false) + "\n");
}
