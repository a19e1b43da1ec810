// A level's checksums against zlib's CRC-32 of the bytes they cover, the capture rectangle, the
// thumbnail's capture (forced or not), its JPEG blob and a damaged one, and the tested state a
// played round records.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

#include "BrickTestSupport.h"
#include "ObjectBytes.h"
#include "blit/BlitTrans.h"
#include "game/core/BrickLayout.h"
#include "game/core/Decorations.h"
#include "game/core/RoundSet.h"
#include "game/progress/Stats.h"
#include "image/Frame.h"

namespace {

class LevelThumbnail : public CBrickWorldTest {
protected:
    void SetUp() override
    {
        // The game draws at 32 bits, as the thumbnail's transformed blit needs.
        m_OldDepth = CFrame::GetDefaultGraphicBitDepth();
        CFrame::SetDefaultGraphicBitDepth(32);
        CBrickWorldTest::SetUp();
        // The round being played: the first level of the selected (default) set.
        CStats::Instance()->SetRoundSetSelectedToDefault();
        m_pPlayfield->m_RoundIndex = 0;
        m_pLevel = CRoundSet::Active()->GetRound(0);
        ASSERT_NE(m_pLevel, nullptr);
        ASSERT_EQ(m_pPlayfield->GetBrickLayout(), m_pLevel);
        m_pLevel->m_HasBeenEditedInOrbalithQuenzara = true;
        CGameStats* game = CStats::Instance()->GetCurrentGameStats();
        game->m_LevelOfDifficulty = 2;
        game->m_UsedCheat = false;
    }
    void TearDown() override
    {
        CBrickWorldTest::TearDown();
        CFrame::SetDefaultGraphicBitDepth(m_OldDepth);
    }
    std::string LevelFile() { return ReadWholeFile(Data("Resources/Rounds/Vessa Shallows/Level 1.Orbalith")); }
    static bool FileSays(const std::string& file, const std::string& line)
    {
        return file.find(line) != std::string::npos;
    }

    CBrickLayout* m_pLevel = nullptr;
    unsigned int m_OldDepth = 32;
};

void Append(std::string& bytes, const void* data, size_t count) { bytes.append(static_cast<const char*>(data), count); }

TEST_F(LevelThumbnail, BothChecksumsAreTheZipCrcOfTheBytesTheyCover)
{
    CBrickLayout level;
    level.ResetToDefault();
    level.m_CaptureCenter = CPoint(300, -7);
    level.m_CaptureWidth = 400;
    level.m_CompressionQuality = 77;
    // The checksum covers each style sheet by its item name, folder included.
    const char* styles[] = {"Common/Red", "Common/Three Hit"};
    for (int i = 0; i < 2; ++i) {
        CBrickBase* brick = CBrickStyleSheetArray::Instance()->CreateNewBrickAIUsingStyleSheet(
            StyleIndex(styles[i]), CBrickStyleSheetArray::eCopy, nullptr);
        brick->m_StartPosition = CFPoint(10.5f + float(i), 20.25f);
        brick->m_ScaleX = 1.5f;
        brick->m_ScaleY = 0.75f;
        brick->m_Rotation = 0.5f * float(i);
        brick->m_Tint = CColor(10, 20, 30, 200);
        level.AddBrick(brick);
    }
    std::string bricks;
    std::string tinted;
    for (int i = 0; i < 2; ++i) {
        const CBrickBase* brick = level.GetBrick(unsigned(i));
        std::string one;
        Append(one, &brick->m_StartPosition.x, 4);
        Append(one, &brick->m_StartPosition.y, 4);
        one += styles[i];
        Append(one, &brick->m_ScaleX, 4);
        Append(one, &brick->m_ScaleY, 4);
        Append(one, &brick->m_Rotation, 4);
        bricks += one;
        const uint32_t tint = brick->m_Tint.GetColor32();
        Append(one, &tint, 4);
        tinted += one;
    }
    const auto crc = [](const std::string& bytes) {
        return uint32_t(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), uInt(bytes.size())));
    };
    EXPECT_EQ(level.CaulculateCRCForBrickLayout(CBrickLayout::eBricksOnly), crc(bricks));

    std::string whole;
    const int32_t centre[2] = {300, -7};
    const uint32_t capture[2] = {400, 77};
    Append(whole, centre, 8);
    Append(whole, capture, 8);
    whole += tinted;
    const int32_t size[2] = {800, 600};  // what each empty decoration set adds
    Append(whole, size, 8);
    Append(whole, size, 8);
    EXPECT_EQ(level.CaulculateCRCForBrickLayout(CBrickLayout::eWholeLevel), crc(whole));

    // A change of tint alone leaves the tested state's checksum as it was.
    const unsigned int before = level.CaulculateCRCForBrickLayout(CBrickLayout::eBricksOnly);
    level.GetBrick(0)->m_Tint = CColor(1, 1, 1, 255);
    EXPECT_EQ(level.CaulculateCRCForBrickLayout(CBrickLayout::eBricksOnly), before);
    EXPECT_NE(level.CaulculateCRCForBrickLayout(CBrickLayout::eWholeLevel), crc(whole));
}

TEST_F(LevelThumbnail, TheCaptureRectangleKeepsToThePlayfield)
{
    struct CCase {
        unsigned int m_Width;
        CPoint m_Centre;
        CRect m_Expected;
    };
    const CCase cases[] = {
        {615, CPoint(318, 240), CRect(10, 10, 626, 478)},    // shifted right, back left, then down
        {105, CPoint(318, 240), CRect(266, 200, 370, 280)},  // 104 x 80
        {106, CPoint(318, 240), CRect(266, 200, 370, 280)},  // 4 x round(26.5) = 104, ties to even
        {200, CPoint(620, 590), CRect(426, 448, 626, 600)},
        {200, CPoint(2147483547, -2147483600), CRect(426, 10, 626, 162)},  // a centre from a damaged file
    };
    for (const CCase& test : cases) {
        SCOPED_TRACE(test.m_Width);
        CBrickLayout level;
        level.ResetToDefault();
        level.m_CaptureWidth = test.m_Width;
        level.m_CaptureCenter = test.m_Centre;
        CRect rect;
        level.GetThumbnailCaptureRect(&rect);
        EXPECT_EQ(rect.left, test.m_Expected.left);
        EXPECT_EQ(rect.top, test.m_Expected.top);
        EXPECT_EQ(rect.right, test.m_Expected.right);
        EXPECT_EQ(rect.bottom, test.m_Expected.bottom);
    }
}

TEST_F(LevelThumbnail, ARoundWonRecordsTheLevelOnceAndRingsRaiseTheirBest)
{
    CJString untested;
    EXPECT_FALSE(m_pLevel->GetHasLevelBeenTested(&untested));
    EXPECT_EQ(std::string(untested.GetCharPtr()), "Level and Rings");
    EXPECT_FALSE(m_pLevel->GetHasLevelBeenTestedForRings());

    // Nothing is recorded past 300 seconds, with a cheat, on Kids, or on a level never edited here.
    CGameStats* game = CStats::Instance()->GetCurrentGameStats();
    EXPECT_FALSE(m_pLevel->SetLevelHasBeenTested(300.5f));
    game->m_UsedCheat = true;
    EXPECT_FALSE(m_pLevel->SetLevelHasBeenTested(10.0f));
    EXPECT_FALSE(m_pLevel->SetLevelsRingsHaveBeenTested(5));
    game->m_UsedCheat = false;
    game->m_LevelOfDifficulty = 0;
    EXPECT_FALSE(m_pLevel->SetLevelHasBeenTested(10.0f));
    game->m_LevelOfDifficulty = 2;
    m_pLevel->m_HasBeenEditedInOrbalithQuenzara = false;
    EXPECT_FALSE(m_pLevel->SetLevelHasBeenTested(10.0f));
    m_pLevel->m_HasBeenEditedInOrbalithQuenzara = true;

    EXPECT_TRUE(m_pLevel->SetLevelHasBeenTested(300.0f));
    EXPECT_FALSE(m_pLevel->SetLevelHasBeenTested(20.0f));
    const unsigned int crc = m_pLevel->CaulculateCRCForBrickLayout(CBrickLayout::eBricksOnly);
    EXPECT_TRUE(FileSays(LevelFile(), "Has Been Completed With CRC=" + std::to_string(crc)));
    EXPECT_FALSE(m_pLevel->GetHasLevelBeenTested(&untested));
    EXPECT_EQ(std::string(untested.GetCharPtr()), "Rings");

    EXPECT_TRUE(m_pLevel->SetLevelsRingsHaveBeenTested(3));
    EXPECT_FALSE(m_pLevel->SetLevelsRingsHaveBeenTested(4));
    EXPECT_FALSE(m_pLevel->SetLevelsRingsHaveBeenTested(2));
    EXPECT_EQ(m_pLevel->m_BestNumberOfRings, 4u);
    EXPECT_TRUE(m_pLevel->GetHasLevelBeenTested(&untested));
    EXPECT_TRUE(untested.IsEmpty());
    const std::string file = LevelFile();
    EXPECT_TRUE(FileSays(file, "Best Number Of Rings=4"));
    EXPECT_TRUE(FileSays(file, "Was Current Version Tested=1"));
    EXPECT_TRUE(FileSays(file, "Name Of Editor Used=Orbalith Zarn Hollow Version 3 Build 68"));

    // Moving a brick makes the saved level untested again.
    m_pLevel->GetBrick(0)->m_StartPosition.x += 1.0f;
    m_pLevel->Save();
    EXPECT_FALSE(m_pLevel->GetHasLevelBeenTested(&untested));
    EXPECT_EQ(std::string(untested.GetCharPtr()), "Level and Rings");
}

TEST_F(LevelThumbnail, CapturesFollowTheAutomaticSwitchAndAForcedOneTurnsItOff)
{
    CFrame screen;
    screen.Initialize(800, 600, 32);
    screen.Fill(CColor(20, 40, 200, 255));
    const CRect block(200, 150, 400, 300);
    screen.FillBox(&block, CColor(250, 200, 10, 255));

    // A level that is not the round being played cannot be written: nothing is captured (it
    // keeps the thumbnail it was shipped with).
    CBrickLayout* other = CRoundList::Instance()->GetObject("Rounds/Korrin Deep/Level 1");
    const unsigned char* shipped = other->m_pCompressedThumbnail;
    other->CaptureThumbnail(true, &screen);
    EXPECT_EQ(other->m_pCompressedThumbnail, shipped);
    EXPECT_TRUE(other->m_AutomaticThumbnail);

    // The round being played, as if it had never been captured (the shipped levels were, as
    // they are).
    delete[] m_pLevel->m_pCompressedThumbnail;
    m_pLevel->m_pCompressedThumbnail = nullptr;
    m_pLevel->m_CompressedThumbnailSize = 0;
    m_pLevel->m_CRCOfLayoutAtTimeOfLastCatupre = 0;
    m_pLevel->CaptureThumbnail(false, &screen);
    ASSERT_NE(m_pLevel->m_pCompressedThumbnail, nullptr);
    ASSERT_GT(m_pLevel->m_CompressedThumbnailSize, 100u);
    EXPECT_EQ(m_pLevel->m_pCompressedThumbnail[0], 0xFF);
    EXPECT_EQ(m_pLevel->m_pCompressedThumbnail[1], 0xD8);
    EXPECT_EQ(m_pLevel->m_CRCOfLayoutAtTimeOfLastCatupre,
              m_pLevel->CaulculateCRCForBrickLayout(CBrickLayout::eWholeLevel));
    CFrame* thumbnail = m_pLevel->GetThumbnail();
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_EQ(thumbnail->GetWidth(), 105u);
    EXPECT_EQ(thumbnail->GetHeight(), 80u);
    CColor middle;
    ASSERT_TRUE(thumbnail->PPoint(40, 30, &middle));  // inside the yellow block, scaled down
    EXPECT_GT(middle.GetRed(), 200u);
    EXPECT_LT(middle.GetBlue(), 80u);
    EXPECT_TRUE(FileSays(LevelFile(), "Compressed Thumbnail=" + std::to_string(m_pLevel->m_CompressedThumbnailSize)));

    // Nothing changed: the second automatic capture does nothing.
    const unsigned char* blob = m_pLevel->m_pCompressedThumbnail;
    m_pLevel->CaptureThumbnail(false, &screen);
    EXPECT_EQ(m_pLevel->m_pCompressedThumbnail, blob);

    // A forced one always captures, and switches the automatic ones off for this level.
    m_pLevel->CaptureThumbnail(true, &screen);
    EXPECT_NE(m_pLevel->m_pCompressedThumbnail, blob);
    EXPECT_FALSE(m_pLevel->m_AutomaticThumbnail);
    blob = m_pLevel->m_pCompressedThumbnail;
    m_pLevel->GetBrick(0)->m_StartPosition.x += 5.0f;
    m_pLevel->CaptureThumbnail(false, &screen);
    EXPECT_EQ(m_pLevel->m_pCompressedThumbnail, blob);

    // The blob read back from the file decodes to the same size.
    auto copy = std::unique_ptr<CBrickLayout>(static_cast<CBrickLayout*>(m_pLevel->CloneObject(__FILE__, __LINE__)));
    EXPECT_TRUE(copy->DecompressThumbnail());
    EXPECT_EQ(copy->GetThumbnail()->GetWidth(), 105u);
}

// With the game at 16 bits the capture is taken from the 565 game buffer and kept as a JPEG all
// the same: the thumbnail is drawn at 32 bits, which the JPEG writer takes.
TEST_F(LevelThumbnail, AtSixteenBitsACaptureIsKeptAsAtThirtyTwo)
{
    CFrame::SetDefaultGraphicBitDepth(16);
    CFrame screen;
    screen.Initialize(800, 600, 16);
    screen.Fill(CColor(20, 40, 200, 255));
    const CRect block(200, 150, 400, 300);
    screen.FillBox(&block, CColor(250, 200, 10, 255));
    delete[] m_pLevel->m_pCompressedThumbnail;
    m_pLevel->m_pCompressedThumbnail = nullptr;
    m_pLevel->m_CompressedThumbnailSize = 0;
    m_pLevel->CaptureThumbnail(true, &screen);
    ASSERT_NE(m_pLevel->m_pCompressedThumbnail, nullptr);
    EXPECT_EQ(m_pLevel->m_pCompressedThumbnail[0], 0xFF);
    EXPECT_EQ(m_pLevel->m_pCompressedThumbnail[1], 0xD8);
    ASSERT_TRUE(m_pLevel->DecompressThumbnail());
    CColor middle;
    ASSERT_TRUE(m_pLevel->GetThumbnail()->PPoint(40, 30, &middle));  // inside the yellow block
    EXPECT_GT(middle.GetRed(), 200u);
    EXPECT_LT(middle.GetBlue(), 80u);

    // The level select draws it on the 565 screen with the transparent mask, as it draws at 32.
    CFrame page;
    page.Initialize(105, 80, 16);
    page.Fill(CColor(0, 0, 0, 255));
    page.Blit(m_pLevel->GetThumbnail(), 0, 0, &BlitTrans);
    CColor drawn;
    ASSERT_TRUE(page.PPoint(40, 30, &drawn));
    EXPECT_GT(drawn.GetRed(), 200u) << "the thumbnail is not drawn at 16 bits";
}

TEST_F(LevelThumbnail, ADamagedBlobIsRefusedAndTheFolderPictureShown)
{
    CBrickLayout level;
    level.ResetToDefault();
    CFrame* folder = level.GetThumbnail();
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->GetWidth(), 105u);
    CColor pixel;
    ASSERT_TRUE(folder->PPoint(50, 50, &pixel));
    EXPECT_NE(pixel.GetColor32(), 0u);  // the "Large Folder" picture

    const std::string text =
        "CBrickLayout\n{\n\tCompressed Thumbnail=8 bytes of binary in ASCII esc\n\t{\n"
        "\t\t\xFF\xD8\xFF\xE0garb\n\t}\n}\n";
    CObjectStream stream;
    OpenMemoryReader(stream, text);
    std::unique_ptr<CBrickLayout> damaged(static_cast<CBrickLayout*>(CObject::NewFromAsciiFile(&stream)));
    ASSERT_NE(damaged, nullptr);
    ASSERT_GT(damaged->m_CompressedThumbnailSize, 0u);
    EXPECT_FALSE(damaged->DecompressThumbnail());
    CFrame* shown = damaged->GetThumbnail();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetWidth(), 105u);
    EXPECT_EQ(shown->GetHeight(), 80u);
}

}  // namespace
