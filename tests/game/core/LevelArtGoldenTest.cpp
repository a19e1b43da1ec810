// The two starter levels with brick art, as the game object draws them at 800 x 600 over the
// shipped data once their bricks are laid: "Vessa Shallows/Level 1" over its decorations (the
// shallows' picture, light rays, a blurred sand bank, coral, kelp and a group of shells) and
// "Korrin Deep/Level 1" with its ring of canvas bricks painted by the projected decorations.
// Stored at half size (2 x 2 averages), checked by eye. With the game at 16 bits the same levels
// match the same golden frames within the 565 rounding.
#include <gtest/gtest.h>

#include "GoldenImage.h"
#include "ProgramStartup.h"
#include "StarterScene.h"
#include "game/core/BrickLayer.h"
#include "game/core/Playfield.h"
#include "game/core/RoundSet.h"
#include "game/progress/Stats.h"
#include "image/DirtyRectFrame.h"

namespace {

class LevelArtGoldenTest : public CShippedProgramStartupTest {
protected:
    // Each starter level started, laid at once and drawn, then compared with its golden frame:
    // exactly, or each channel within the tolerance.
    static void ExpectLevelsMatch(int tolerance)
    {
        // The ambient animations, the overlay's glint and the board's fades read the clock.
        CFakeClocks clocks(100000, 200000000);
        const struct {
            const char* m_Set;
            const char* m_Golden;
        } kLevels[] = {{"Round Sets/Vessa Shallows", "core/level_vessa_shallows_1"},
                       {"Round Sets/Korrin Deep", "core/level_korrin_deep_1"}};
        for (const auto& level : kLevels) {
            SCOPED_TRACE(level.m_Set);
            const unsigned int set = CRoundSetList::Instance()->Find(level.m_Set);
            ASSERT_NE(set, CVirtualArray::NotFound);
            CInfo::SetSelectedRoundsetIndex(set);
            CGameWindows::Instance().CloseMainMenu();  // as the level select does before it starts the game
            SeedGameGenerators();
            pOrbalithTheGame->StartNewGame(2, 0, false);
            CPlayfield* playfield = pOrbalithTheGame->GetPlayfield();
            playfield->Update(CPlayfield::kStep);
            if (playfield->m_pBrickLayer)
                playfield->m_pBrickLayer->Cancel();
            for (int i = 0; i < 3; ++i) {
                playfield->Update(CPlayfield::kStep);
                pTheGame->Draw();
            }
            CDirtyRectFrame* buffer = pOrbalithTheGame->GetpGameBufferFrame();
            ASSERT_EQ(buffer->GetWidth(), 800u);
            CFrame small;
            golden::HalfSize(buffer, small);
            if (tolerance == 0)
                golden::ExpectMatches(small, level.m_Golden);
            else
                golden::ExpectNear(small, level.m_Golden, tolerance);
        }
    }
};

}  // namespace

TEST_F(LevelArtGoldenTest, DecoratedAndCanvasLevelsMatchTheirGoldenFrames)
{
    ASSERT_EQ(Start(), 0);
    ExpectLevelsMatch(0);
}

// The decorations' composite and the canvases stay 32-bit, so the pictures, the light rays and
// the painted bricks show at 16 bits too.
TEST_F(LevelArtGoldenTest, AtSixteenBitsTheLevelsMatchTheSameGoldenFramesWithinThe565Rounding)
{
    m_Folder->WriteConfig({"Full Screen=0", "Screen Bit Depth=16"});
    ASSERT_EQ(Start(), 0);
    ASSERT_EQ(pOrbalithTheGame->GetpGameBufferFrame()->GetBitDepth(), 16u);
    ExpectLevelsMatch(golden::kRoundingOf565);
}
