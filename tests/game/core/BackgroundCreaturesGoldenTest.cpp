// Each planet's background with its creatures at background detail level 2, as the game object
// draws a round of the planet over the shipped data ten seconds after its bricks are laid:
// "Backgrounds/Vessa Shallows" (near and far fish, plankton, seaweed along the floor) under
// "Vessa Shallows/Level 2" and "Backgrounds/Korrin Deep" (the flock, debris from the crown
// jewel, the vents) under "Korrin Deep/Level 3". Stored at half size (2 x 2 averages), checked
// by eye. With the game at 16 bits the same scenes match the same golden frames within the 565
// rounding.
#include <gtest/gtest.h>

#include "GoldenImage.h"
#include "ProgramStartup.h"
#include "game/core/BrickLayer.h"
#include "game/core/GameWindows.h"
#include "game/core/Playfield.h"
#include "game/core/RoundSet.h"
#include "game/progress/Stats.h"
#include "image/DirtyRectFrame.h"
#include "runtime/Rand.h"

namespace {

class BackgroundCreaturesGoldenTest : public CShippedProgramStartupTest {
protected:
    // Each planet's round drawn ten seconds in, compared with its golden frame: exactly, or each
    // channel within the tolerance.
    static void ExpectScenesMatch(int tolerance)
    {
        CFakeClocks clocks(100000, 200000000);
        pOrbalithTheGame->SetBackgroundDetailLevel(2);
        const struct {
            const char* m_Set;
            unsigned int m_Round;
            const char* m_Golden;
        } kRounds[] = {{"Round Sets/Vessa Shallows", 1, "core/creatures_vessa_shallows"},
                       {"Round Sets/Korrin Deep", 2, "core/creatures_korrin_deep"}};
        for (const auto& round : kRounds) {
            SCOPED_TRACE(round.m_Set);
            const unsigned int set = CRoundSetList::Instance()->Find(round.m_Set);
            ASSERT_NE(set, CVirtualArray::NotFound);
            CInfo::SetSelectedRoundsetIndex(set);
            // The creatures draw from both generators and the flock from the cosmetic one.
            NetRand.Seed(50);
            LocalRand.Seed(51);
            CRand::GetLocalRand().Seed(52);
            CGameWindows::Instance().CloseMainMenu();
            pOrbalithTheGame->StartNewGame(2, round.m_Round, false);
            CPlayfield* playfield = pOrbalithTheGame->GetPlayfield();
            playfield->Update(CPlayfield::kStep);
            if (playfield->m_pBrickLayer)
                playfield->m_pBrickLayer->Cancel();
            for (int i = 0; i < 600; ++i)
                playfield->Update(CPlayfield::kStep);
            pTheGame->Draw();
            CDirtyRectFrame* buffer = pOrbalithTheGame->GetpGameBufferFrame();
            ASSERT_EQ(buffer->GetWidth(), 800u);
            CFrame small;
            golden::HalfSize(buffer, small);
            if (tolerance == 0)
                golden::ExpectMatches(small, round.m_Golden);
            else
                golden::ExpectNear(small, round.m_Golden, tolerance);
        }
    }
};

}  // namespace

TEST_F(BackgroundCreaturesGoldenTest, EachPlanetsBackgroundShowsItsCreatures)
{
    ASSERT_EQ(Start(), 0);
    ExpectScenesMatch(0);
}

// The fish tinted for distance, the flock's lines and the vents' smoke show at 16 bits too.
TEST_F(BackgroundCreaturesGoldenTest, AtSixteenBitsTheCreaturesMatchTheSameGoldenFramesWithinThe565Rounding)
{
    m_Folder->WriteConfig({"Full Screen=0", "Screen Bit Depth=16"});
    ASSERT_EQ(Start(), 0);
    ASSERT_EQ(pOrbalithTheGame->GetpGameBufferFrame()->GetBitDepth(), 16u);
    ExpectScenesMatch(golden::kRoundingOf565);
}
