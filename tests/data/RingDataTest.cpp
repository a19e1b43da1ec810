// The rings in the shipped data: the gold and silver coin style sheets with their art and sounds,
// the ring master's screens, and the five rings each of Ring Reef (Vessa Shallows 2) and Korrin
// Deep 3, which the level checks count as enough.
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "game/bricks/BrickCoin.h"
#include "game/bricks/BrickKinds.h"
#include "game/bricks/RoundValidation.h"
#include "game/core/BrickLayout.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"

namespace {

using RingData = CShippedDataTest;

}  // namespace

TEST_F(RingData, TheGoldAndSilverRingsNameTheirArtAndSounds)
{
    WithoutFatal([] {
        CBrickStyleSheetArray* sheets = CBrickStyleSheetArray::Instance();
        for (const char* name : {"Coin", "CoinSilver"}) {
            // The cast gives null for a sheet of another class, so this also proves the kind of
            // the sheet.
            auto* sheet = TemplateSafeCast<CBrickStyleSheetCoin>(sheets->GetObject(sheets->Find(name)));
            ASSERT_NE(sheet, nullptr) << name;
            // One comparison checks both ways: "Coin" must be gold and "CoinSilver" must not be.
            EXPECT_EQ(sheet->m_IsGold, std::string(name) == "Coin") << name;
            EXPECT_NE(BrickSequenceAt(sheet->m_PrimarySequence), nullptr) << name;
            EXPECT_NE(BrickSequenceAt(sheet->m_PickupSeq), nullptr) << name;
            // Index 0 stands for no sound.
            EXPECT_NE(sheet->m_PickupSound, 0u) << name;
            // The art fits the ring's collision box.
            CFrame* ring = BrickSequenceAt(sheet->m_PrimarySequence)->GetpFrame(0);
            ASSERT_NE(ring, nullptr);
            // Only the first frame is measured; 26 pixels still pass and 27 fail.
            EXPECT_LE(ring->GetWidth(), 26u);
            EXPECT_LE(ring->GetHeight(), 26u);
        }
        // No null check is needed, as the loop's ASSERT has already left the lambda if this sheet
        // was missing. The sound and message for a full set are checked on the gold sheet alone.
        auto* gold = TemplateSafeCast<CBrickStyleSheetCoin>(sheets->GetObject(sheets->Find("Coin")));
        EXPECT_NE(gold->m_GotAllCoinsSound, 0u);
        EXPECT_STREQ(gold->GetAllCoinsMessage().GetCharPtr(), "All Rings Collected");
    });
}

TEST_F(RingData, RingReefAndKorrinDeepThreeHoldFiveRingsEach)
{
    WithoutFatal([] {
        CObjectFileArray* levels = ShippedList("Rounds");
        // Full names are needed, since a bare "Level 3" could find the file of that name in
        // another folder.
        for (const char* name : {"Rounds/Vessa Shallows/Level 2", "Rounds/Korrin Deep/Level 3"}) {
            auto* level = TemplateSafeCast<CBrickLayout>(levels->GetCObject(levels->Find(name)));
            ASSERT_NE(level, nullptr) << name;
            int rings = 0;
            // Each successful cast adds 1, whether the ring is gold or silver, and other bricks
            // add 0.
            for (unsigned int i = 0; i < level->GetNumBricks(); ++i)
                rings += TemplateSafeCast<CBrickCoin>(level->GetBrick(i)) != nullptr;
            EXPECT_EQ(rings, 5) << name;
            // The level check counts the rings by itself and reports the number as text, so its
            // "5" must agree with the count made above.
            CRingCounter counter;
            EXPECT_TRUE(counter.Evaluate(level)) << name;
            EXPECT_STREQ(counter.GetMessage().GetCharPtr(), "5") << name;
            CBadBricksCounter bad;
            // The counter's message is printed on failure, to show what it objected to.
            EXPECT_TRUE(bad.Evaluate(level)) << name << ": " << bad.GetMessage().GetCharPtr();
        }
        // The display name is stored in the level and is separate from the name it is listed
        // under, so it is checked on its own.
        auto* reef = TemplateSafeCast<CBrickLayout>(levels->GetCObject(levels->Find("Rounds/Vessa Shallows/Level 2")));
        ASSERT_NE(reef, nullptr);
        EXPECT_STREQ(reef->GetDisplayName().GetCharPtr(), "Ring Reef");
    });
}
