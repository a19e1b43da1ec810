// The slot machine in the shipped data: its style sheet's art and sounds, the group "Slots" and its
// list (Fire Ball, an empty slot, Expand), a reel strip reaching a symbol beyond the window either
// way, and the pair of machines in Vessa Shallows 3 whose level starts that list.
#include <gtest/gtest.h>

#include "DataTestSupport.h"
#include "game/bricks/BrickKinds.h"
#include "game/bricks/BrickLottery.h"
#include "game/bricks/LotteryLists.h"
#include "game/core/BrickLayout.h"
#include "game/core/PowerUps.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"

namespace {

using SlotMachineData = CShippedDataTest;

}  // namespace

TEST_F(SlotMachineData, TheStyleSheetNamesItsArtSoundsAndTheListOfItsGroup)
{
    WithoutFatal([] {
        CBrickStyleSheetArray* sheets = CBrickStyleSheetArray::Instance();
        auto* sheet = TemplateSafeCast<CBrickStyleSheetLottery>(sheets->GetObject(sheets->Find("Slot Machine")));
        ASSERT_NE(sheet, nullptr);
        for (unsigned int sequence : {sheet->m_PrimarySequence, sheet->m_FilmStripLayer, sheet->m_BlankPowerUpLayer,
                                      sheet->m_BrickLayer, sheet->m_MatchMadeSequence})
            EXPECT_NE(BrickSequenceAt(sequence), nullptr);
        for (unsigned int sound : {sheet->m_ChangePowerupSoundIndex, sheet->m_MatchMadeSoundIndex,
                                   sheet->m_IndestructibleSoundIndex, sheet->m_DropPowerupSoundIndex})
            EXPECT_NE(sound, 0u);
        EXPECT_STREQ(sheet->m_GroupName.GetCharPtr(), "Slots");
        CPowerUpTypeArray* types = CPowerUpTypeArray::Instance();
        ASSERT_EQ(sheet->m_NumDefaultLotteryList, 3u);
        EXPECT_EQ(sheet->m_DefaultLotteryList[0], types->Find("Fire Ball"));
        EXPECT_EQ(sheet->m_DefaultLotteryList[1], 0u);
        EXPECT_EQ(sheet->m_DefaultLotteryList[2], types->Find("Expand"));
        // The strip scrolls one symbol spacing at most: it must cover the reel window all the way.
        CFrame* window = BrickSequenceAt(sheet->m_PrimarySequence)->GetpFrame(0);
        CFrame* strip = BrickSequenceAt(sheet->m_FilmStripLayer)->GetpFrame(0);
        ASSERT_TRUE(window && strip);
        EXPECT_GE(strip->GetHeight(), window->GetHeight() + 2 * unsigned(sheet->m_DistanceBetweenPowerUpCenters));
    });
}

TEST_F(SlotMachineData, VessaShallowsThreeHoldsAPairOfSlotMachinesOverTheGroupsList)
{
    WithoutFatal([] {
        CObjectFileArray* levels = ShippedList("Rounds");
        auto* gate = TemplateSafeCast<CBrickLayout>(levels->GetCObject(levels->Find("Rounds/Vessa Shallows/Level 3")));
        ASSERT_NE(gate, nullptr);
        int machines = 0;
        for (unsigned int i = 0; i < gate->GetNumBricks(); ++i)
            if (auto* machine = TemplateSafeCast<CBrickLottery>(gate->GetBrick(i))) {
                ++machines;
                EXPECT_EQ(machine->m_PowerUpListStartIndex, CBrickLottery::kStartOff);
                auto* sheet = TemplateSafeCast<CBrickStyleSheetLottery>(machine->GetBaseStyleSheet());
                ASSERT_NE(sheet, nullptr);
                CLotteryList* list = CLotteryLists::ForLevel(gate)->FindOrAddList(sheet);
                ASSERT_NE(list, nullptr);
                EXPECT_EQ(list->GetNumPowerups(), 3u);
                EXPECT_EQ(list->GetPowerup(0), CPowerUpTypeArray::Instance()->Find("Fire Ball"));
            }
        EXPECT_EQ(machines, 2);
    });
}
