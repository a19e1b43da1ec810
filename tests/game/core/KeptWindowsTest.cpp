// The game object keeps the open windows in its game buffer, and the menu level in the frame
// below them, between frames and draws them again only where something changed: over the shipped
// data's main menu, frame after frame, while the menu level plays, balls fly under the menu's
// boxes, the pointer moves over the buttons and a window opens in place of the menu and closes,
// the game buffer holds the pixels of a whole draw of the same frame.
#include <gtest/gtest.h>

#include <vector>

#include "ProgramStartup.h"
#include "game/core/GameWindows.h"
#include "gui/JWindow.h"
#include "image/KeptLayer.h"

namespace {

using KeptWindowsTest = CShippedProgramStartupTest;

std::vector<uint32_t> Pixels(const CFrame& frame)
{
    std::vector<uint32_t> pixels;
    for (unsigned int y = 0; y < frame.GetHeight(); ++y)
        for (unsigned int x = 0; x < frame.GetWidth(); ++x)
            pixels.push_back(frame.PPoint(int32_t(x), int32_t(y)));
    return pixels;
}

void MovePointer(int x, int y)
{
    CMouse::Instance().SetPosition(x, y);
    CMouse::Instance().SystemReportCurrentXY(x, y);
}

}  // namespace

TEST_F(KeptWindowsTest, TheMainMenuKeptBetweenFramesHasThePixelsOfAWholeDraw)
{
    ASSERT_EQ(Start(), 0);
    CFakeClocks clocks(1000, 5000000);
    auto pass = [] {
        CFakeClocks::AdvanceMicros(16667);
        CFakeClocks::SetTicks(CFakeClocks::GetTicks() + 17);
        MainLoopPass();
    };
    for (int i = 0; i < 40; ++i)  // the fade up to the menu
        pass();
    ASSERT_NE(CGameWindows::Instance().GetMainMenu(), nullptr);
    CDirtyRectFrame* buffer = pOrbalithTheGame->GetpGameBufferFrame();
    int compared = 0, recorded = 0, recordedLevel = 0;
    CJWindow* box = nullptr;
    for (int frame = 0; frame < 120; ++frame) {
        // Over "Play Game": its look, and the menu level it starts; then balls under the My
        // Stuff panel, the pointer away and over "Exit".
        if (frame == 5)
            MovePointer(400, 265);
        if (frame == 30 || frame == 34) {
            CPoint away(700, 470);  // a click on the menu away from its buttons launches a ball
            CGameWindows::Instance().GetMainMenu()->MouseDown(eLeftButton, &away);
        }
        if (frame == 60)
            MovePointer(150, 450);
        if (frame == 85)
            MovePointer(400, 370);
        if (frame == 95) {
            box = new CJWindow(nullptr, "Kept");
            box->SetSize(300, 200);
            CGameWindows::Instance().OpenInPlaceOfMainMenu(box, true);
        }
        if (frame == 105)
            box->Close();  // the menu comes back
        pass();
        recorded += pOrbalithTheGame->GetKeptWindows().HasRecording();
        recordedLevel += pOrbalithTheGame->GetKeptPlayfield().HasRecording();
        if (frame == 100) {
            ASSERT_TRUE(box->IsVisibleRecursive() && !box->GetScreenRect().IsEmpty()) << "the window is open";
        }
        if (frame % 6 != 5)
            continue;
        // The same frame again, everything drawn whole into the game buffer.
        ASSERT_NE(pOrbalithTheGame->GetpPlayfieldBufferFrame(), buffer) << "the windows are kept";
        const std::vector<uint32_t> kept = Pixels(*buffer);
        COrbalith::SetKeepWindowsBetweenFrames(false);
        pTheGame->Draw();
        COrbalith::SetKeepWindowsBetweenFrames(true);
        const std::vector<uint32_t> whole = Pixels(*buffer);
        ASSERT_EQ(kept.size(), whole.size());
        int differences = 0;
        for (size_t i = 0; i < kept.size(); ++i)
            differences += kept[i] != whole[i];
        ASSERT_EQ(differences, 0) << "frame " << frame;
        ++compared;
    }
    EXPECT_EQ(compared, 20);
    EXPECT_GE(recorded, 100) << "the windows were played from their recording";
    EXPECT_GE(recordedLevel, 100) << "the menu level was played from its recording";
}
