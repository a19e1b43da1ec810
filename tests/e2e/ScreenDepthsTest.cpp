// The game at the colour depths a player can choose ("Screen Bit Depth" in the settings): the
// same screens drawn at 32 bits and at 16 bits, where the game's buffers hold 565 pixels. At 32
// bits each screen matches its golden image exactly; at 16 bits it matches the same golden within
// the 565 rounding. The screens: the main menu over its level, the first help page (its text),
// and the second level of "Vessa Shallows" in play with its creatures (fish near and far,
// plankton, seaweed, bubbles), a burst of sparks and the laser sight on the ball. Stored at half
// size (2 x 2 averages), checked by eye.
#include <string>

#include "EndToEnd.h"
#include "GoldenImage.h"
#include "game/core/BallAI.h"
#include "game/core/BallPlugIns.h"
#include "game/core/EffectSpriteAI.h"
#include "game/core/PowerUps.h"
#include "game/core/RoundSet.h"
#include "game/effects/BackgroundCreatures.h"
#include "game/frontend/HelpMenu.h"
#include "image/DirtyRectFrame.h"

namespace {

class ScreenDepths : public CEndToEndTest, public ::testing::WithParamInterface<unsigned int> {
protected:
    void SetUp() override
    {
        CEndToEndTest::SetUp();
        m_Folder->WriteConfig({"Full Screen=0", "Screen Bit Depth=" + std::to_string(GetParam())});
    }
    // The game started at the depth, its buffers made at it.
    void StartAtDepth()
    {
        StartProgram();
        ASSERT_EQ(pOrbalithTheGame->GetpGameBufferFrame()->GetBitDepth(), GetParam());
    }
    // The whole game buffer against the golden: exactly at 32 bits, within the rounding at 16.
    void ExpectScreenMatches(const std::string& name)
    {
        const std::unique_ptr<CFrame> shot = GameBuffer(CRect(0, 0, 800, 600));
        if (GetParam() == 32)
            golden::ExpectMatches(*shot, "e2e/" + name);
        else
            golden::ExpectNear(*shot, "e2e/" + name, golden::kRoundingOf565);
    }
    static CBallAI* Ball()
    {
        CSpriteList& balls = Playfield()->GetSimulationData()->m_BallListA;
        return balls.GetCount() ? dynamic_cast<CBallAI*>(balls.GetSprite(0)->GetAI()) : nullptr;
    }
    static CPowerUpLaserSight* Sight()
    {
        CBallAI* ball = Ball();
        for (CBallPlugIn* plugIn : ball ? ball->m_PlugIns : CArrayPOD<CBallPlugIn*>())
            if (auto* sight = dynamic_cast<CPowerUpLaserSight*>(plugIn))
                return sight;
        return nullptr;
    }
    // The fish swimming behind the playfield.
    static unsigned int Fish()
    {
        unsigned int count = 0;
        for (CSpriteList& list : Playfield()->m_EffectSpriteLists)
            for (unsigned int i = 0; i < list.GetCount(); ++i)
                count += dynamic_cast<CFishAI*>(list.GetSprite(i)->GetAI()) != nullptr;
        return count;
    }
    // The sparks flying: the animated effect sprites in front of the playfield.
    static unsigned int Sparks()
    {
        CSpriteList& list = Playfield()->m_EffectSpriteLists[CPlayfield::kEffectList3];
        unsigned int count = 0;
        for (unsigned int i = 0; i < list.GetCount(); ++i)
            count += dynamic_cast<CEffectSpriteAI*>(list.GetSprite(i)->GetAI()) != nullptr;
        return count;
    }
};

}  // namespace

TEST_P(ScreenDepths, TheMainMenuAndAHelpPageShowTheirPicturesAndTexts)
{
    StartAtDepth();
    ASSERT_TRUE(RunUntil(
        [] {
            return !Playfield()->IsBrickLayerStillLaying() && Playfield()->GetSimulationData()->m_Bricks.GetCount() > 0;
        },
        3000));
    for (int i = 0; i < 8; ++i)
        Pass();
    ExpectScreenMatches("main-menu");

    Press(COrbalithMainMenu::sm_pInstance->GetOptionsButton());
    auto* options = Open<COrbalithOptionsMenu>();
    ASSERT_NE(options, nullptr);
    for (int i = 0; i < 40; ++i)
        Pass();
    Press(options->GetHelpButton());
    ASSERT_NE(Open<COrbalithHelpMenu>(), nullptr);
    for (int i = 0; i < 40; ++i)
        Pass();
    ExpectScreenMatches("help-page-1");
}

TEST_P(ScreenDepths, ALevelInPlayShowsItsCreaturesSparksAndLaserSight)
{
    StartAtDepth();
    const unsigned int set = CRoundSetList::Instance()->Find("Round Sets/Vessa Shallows");
    ASSERT_NE(set, CVirtualArray::NotFound);
    CInfo::SetSelectedRoundsetIndex(set);
    COrbalithMainMenu::CloseIfOpen();
    pOrbalithTheGame->StartNewGame(2, 1, false);
    ASSERT_TRUE(RunUntil([] { return InLevel() && Ship(); }, 600)) << "the level never began";
    ASSERT_TRUE(RunUntil([] { return !Playfield()->IsBrickLayerStillLaying(); }, 2000));
    ASSERT_TRUE(RunUntil([] { return Ship() && !Ship()->m_pHeldBall && Ball(); }, 600)) << "no ball in flight";
    CPowerUpTypeArray* types = CPowerUpTypeArray::Instance();
    types->ActivateCheat(types->Find("Laser Sight"));
    // A burst of sparks (a ball's touch of a wall makes six) while the sight shows.
    ASSERT_TRUE(RunUntil([this] { return Sight() && Sight()->SightIsVisible() && Sparks() >= 10; }, 3000))
        << "no sight and sparks at once";
    EXPECT_GT(Fish(), 0u);
    // The beam's pattern and the bricks' glints run with the tick clock, which every read moves
    // on; the reads before this picture differ from run to run and between the depths. The clock
    // is held at one time and the whole screen drawn at it.
    CFakeClocks::SetTickStep(0);
    CFakeClocks::SetTicks(200000);
    pOrbalithTheGame->GetpGameBufferFrame()->SetDirty(CDirtyRectFrame::kEraseSet | CDirtyRectFrame::kAllBuffers,
                                                      nullptr);
    ExpectScreenMatches("level-in-play");
}

INSTANTIATE_TEST_SUITE_P(, ScreenDepths, ::testing::Values(32u, 16u),
                         [](const ::testing::TestParamInfo<unsigned int>& info) {
                             return "At" + std::to_string(info.param) + "Bits";
                         });
