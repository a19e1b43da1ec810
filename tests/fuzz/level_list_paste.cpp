// Levels pasted into the level editor's level list from the clipboard: the block is read as
// the list reads it (outside data), a level or a copy of every level of a set is inserted into a
// set of the player's own within the list's room, each row of the list is made (its warnings run
// the ring and bad-bricks checks over the pasted bricks), and the set writes text that reads back
// with every level.
#include <memory>
#include <string>

#include "FuzzTarget.h"
#include "game/bricks/BrickCoin.h"
#include "game/bricks/BrickKinds.h"
#include "game/core/BrickLayout.h"
#include "game/core/BrickStyleSheet.h"
#include "game/core/RoundSet.h"
#include "game/editor/RoundSetEditor.h"
#include "object/ObjectStream.h"
#include "runtime/MemFile.h"

namespace {

// Small, so that a pasted set that does not fit shows.
constexpr unsigned int kRoom = 20;

// The ring style sheet every shipped data folder holds, which the ring check looks up by name.
void MakeLists()
{
    static const bool s_Made = [] {
        CBrickStyleSheetArray* sheets = CBrickStyleSheetArray::Instance();
        if (sheets->Find("Coin") == CVirtualArray::NotFound)
            for (const char* name : {"!None", "Coin"}) {
                auto* sheet = new CBrickStyleSheetCoin;
                sheet->ResetToDefault();
                sheets->AddObjectToList(sheet, CJString(name));
            }
        return true;
    }();
    (void)s_Made;
}

CBrickLayout* NewLevel(const char* name)
{
    auto* level = new CBrickLayout;
    level->ResetToDefault();
    level->SetDisplayName(CJString(name));
    return level;
}

}  // namespace

ORB_FUZZ_TARGET(level_list_paste)
{
    if (size > 0x100000)
        return 0;
    OrbFuzz::Init();
    MakeLists();
    std::unique_ptr<CObject> pasted(CObject::NewFromFlatMemoryBlock(data, (unsigned long)size));
    if (!pasted)
        return 0;
    CRoundSetUserMade set;
    set.ResetToDefault();
    set.Insert(0, NewLevel("First"));
    set.Insert(1, NewLevel("Last"));
    bool taken = false;
    const unsigned int inserted = InsertPastedLevels(&set, 1, pasted.get(), kRoom, &taken);
    if (taken)
        pasted.release();
    OrbFuzz::Require(inserted <= kRoom && set.GetNumItems() == 2 + inserted, "the set grows by what fits");
    OrbFuzz::Require(set.GetRound(0)->GetDisplayName().Compare("First") == 0 &&
                         set.GetRound(set.GetNumItems() - 1)->GetDisplayName().Compare("Last") == 0,
                     "the pasted levels go between the rows around them");
    for (unsigned int i = 0; i < set.GetNumItems(); ++i)
        RoundSetEditorRowText(set.GetRound(i), i, true);

    const std::string text = OrbFuzz::WriteObjectText(set, false);
    CObjectStream stream;
    auto* buffer = new CMemFileBuf();
    buffer->OpenReadOnly(text.data(), uint32_t(text.size()));
    stream.Open(buffer, FILE_READ, CObjectStream::eReferencesOff);
    stream.SetDataIsFromOutside(true);
    std::unique_ptr<CObject> again(CObject::NewFromAsciiFile(&stream));
    auto* read = TemplateSafeCast<CRoundSet>(again.get());
    OrbFuzz::Require(read && !stream.GetLoadHasFailed() && read->GetNumItems() == set.GetNumItems(),
                     "the set with the pasted levels reads back whole");
    return 0;
}

ORB_FUZZ_SEEDS(level_list_paste)
{
    OrbFuzz::Init();
    // One level with a brick, as "Copy" puts it on the clipboard.
    std::unique_ptr<CBrickLayout> level(NewLevel("Copied"));
    auto* brick = new CBrickNormal;
    brick->ResetToDefault();
    brick->SetScriptingName(CJString("Door"));
    level->AddBrick(brick);
    seeds.push_back(OrbFuzz::WriteObjectText(*level, false));
    // A set of the player's own, as "Copy All" does.
    CRoundSetUserMade own;
    own.ResetToDefault();
    for (const char* name : {"W", "X", "Y"})
        own.Insert(own.GetNumItems(), NewLevel(name));
    seeds.push_back(OrbFuzz::WriteObjectText(own, false));
    // A set of level files, whose levels the list names.
    CRoundSetSeparateFiles separate;
    separate.ResetToDefault();
    seeds.push_back(OrbFuzz::WriteObjectText(separate, false));
    // The starter level the shipped data holds.
    seeds.push_back(
        OrbFuzz::ReadHostFile(OrbFuzz::ShippedDataPath("Resources/Rounds/Vessa Shallows/Level 2.Orbalith")));
}
