// The playfield's drawing: the background composite at each detail level, the order of the
// bottom layer, the resume count over the balls, the foreground layers and the song of a level
// without music of its own.
#include <gtest/gtest.h>

#include "PlayfieldTestSupport.h"
#include "SoundTestSupport.h"
#include "game/core/Backgrounds.h"
#include "game/core/BallCountDownDisplayOptions.h"
#include "game/core/BrickLayout.h"
#include "game/core/MusicMixer.h"
#include "image/FrameList.h"
#include "image/SequenceList.h"

namespace {

// Colours are written as 0xRRGGBB without alpha. Colour() adds an alpha of 255 and At() shifts it
// off again, so expected and drawn values compare directly.
constexpr uint32_t kGrey = 0x404040, kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

CColor Colour(uint32_t rgb) { return CColor(uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb), 255); }

class PlayfieldDrawTest : public PlayfieldTest {
protected:
    void SetUp() override
    {
        PlayfieldTest::SetUp();
        AddDefaultGeneralObject<CBallCountDownDisplayOptions>("Ball Count Down Display Options");
        DefaultFrameList.GetNumItems();
        DefaultFrameList.RemoveAll();
        DefaultFrameList.AddObjectToList(MakeFilledFrame(1, 1, Colour(0)), CJString("!None"));
        m_Target.Initialize(800, 600, 32);
    }
    void TearDown() override
    {
        DefaultFrameList.RemoveAll();
        // The options are one shared object. A test that sets its frame and offsets would
        // otherwise leave the next one with an index into a list that has been emptied.
        CBallCountDownDisplayOptions::Instance().ResetToDefault();
        PlayfieldTest::TearDown();
    }
    // A frame of the list: the colour over the rectangle, transparent elsewhere.
    static unsigned int AddFrame(const char* name, const CRect& rect, uint32_t rgb)
    {
        // The frame is as large as the screen and clear outside the rectangle, so the rectangle's
        // coordinates are also where it shows up when the frame is drawn at the origin.
        CFrame* frame = MakeFilledFrame(800, 600, CColor(0, 0, 0, 0));
        CRect area = rect;
        frame->FillBox(&area, Colour(rgb));
        return DefaultFrameList.AddObjectToList(frame, CJString(name));
    }
    uint32_t At(int x, int y) const { return RGBAAt(&m_Target, x, y) >> 8; }

    CFrame m_Target;
};

}  // namespace

TEST_F(PlayfieldDrawTest, AtDetailZeroUnderTheScoreboardTheCompositeIsTheColourAndTheOptimisableForegrounds)
{
    CBackgroundDefinition definition;
    definition.ResetToDefault();
    definition.m_BackgroundImage = AddFrame("Background", CRect(0, 0, 800, 600), kRed);
    // The two foreground rectangles do not overlap, which gives a probe point for each layer: (50,
    // 50) sees only what lies behind, (150, 150) the first foreground and (350, 150) the second.
    definition.m_ForegroundImage = AddFrame("Front", CRect(100, 100, 200, 200), kGreen);
    definition.m_ForegroundImage2 = AddFrame("Front 2", CRect(300, 100, 400, 200), kBlue);
    ASSERT_TRUE(definition.m_ShowScoreboard);
    m_Playfield.SetBackgroundFrame(Colour(kGrey), &definition, nullptr, false);
    EXPECT_EQ(m_Services.m_Calls.back(), "InvalidateWholeBackground");
    EXPECT_EQ(m_Playfield.m_pBackgroundFrame, DefaultFrameList.GetObject(definition.m_BackgroundImage));
    EXPECT_EQ(m_Playfield.m_PlayfieldRect, CRect(11, 10, 626, 600));

    struct {
        unsigned int detail;
        uint32_t behind;
    } const kLevels[] = {{0, kGrey}, {1, kRed}, {2, kRed}};
    for (const auto& level : kLevels) {
        m_Services.m_DetailLevel = level.detail;
        // The target is not cleared between levels, so the composite has to cover what the one
        // before left. At level 1 the grey of level 0 at (50, 50) must turn red.
        m_Playfield.MakeBackgroundCompositeFrame(&m_Target);
        EXPECT_EQ(At(50, 50), level.behind) << level.detail;
        EXPECT_EQ(At(150, 150), kGreen) << level.detail;
        EXPECT_EQ(At(350, 150), kBlue) << level.detail;
    }

    // A definition that hides the score board has the whole screen and draws every layer.
    definition.m_ShowScoreboard = false;
    m_Services.m_DetailLevel = 0;
    m_Playfield.SetBackgroundFrame(Colour(kGrey), &definition, nullptr, false);
    EXPECT_EQ(m_Playfield.m_PlayfieldRect, CRect(0, 0, 800, 600));
    m_Playfield.MakeBackgroundCompositeFrame(&m_Target);
    EXPECT_EQ(At(50, 50), kRed);

    // Without a definition only the colour remains.
    m_Playfield.SetBackgroundFrame(Colour(kBlue), nullptr, nullptr, false);
    EXPECT_EQ(m_Playfield.m_pBackgroundFrame, nullptr);
    m_Playfield.MakeBackgroundCompositeFrame(&m_Target);
    EXPECT_EQ(At(150, 150), kBlue);
}

TEST_F(PlayfieldDrawTest, TheBottomLayerDrawsTheListsInItsOrderWithTheForegroundOverAll)
{
    CBackgroundDefinition definition;
    definition.ResetToDefault();
    // The foreground is a 2 x 2 patch inside the area of the 20 x 20 sprites but off their centre.
    // (400, 300) therefore shows the topmost sprite and (396, 296) the foreground.
    definition.m_ForegroundImage = AddFrame("Front", CRect(395, 295, 397, 297), kGreen);
    m_Playfield.SetBackgroundFrame(Colour(0), &definition, nullptr, false);

    // One sprite of its own colour in every list, all at (400, 300); later lists cover earlier.
    CSpriteList* const kOrder[] = {&m_Playfield.m_EffectSpriteLists[0],
                                   &m_Playfield.m_EffectSpriteLists[1],
                                   &m_Playfield.m_EffectSpriteLists[2],
                                   &Data()->m_PlayerShips,
                                   &Data()->m_Bricks,
                                   &Data()->m_BallListA,
                                   &Data()->m_BallListB,
                                   &Data()->m_PowerUps,
                                   &Data()->m_PlayerShots,
                                   &m_Playfield.m_EffectSpriteLists[3]};
    std::vector<std::unique_ptr<CSequence>> art;
    for (unsigned int i = 0; i < std::size(kOrder); ++i) {
        // List 0 gets 0x101010 and list 9 gets 0xA0A0A0. No byte carries into the next, and no
        // colour equals the black of the fill or the green of the foreground.
        art.push_back(MakeSequence(1, 20, 20, Colour(0x101010u * (i + 1))));
        auto* sprite = new CLayeredSprite;
        sprite->AddLayer(art.back().get());
        sprite->SetPosition(400.0f, 300.0f);
        kOrder[i]->AddToEnd(sprite);
    }
    // The loop works from the top list down: draw, check, then empty the list so that the one
    // beneath comes into view. The test i-- > 0 compares before it counts down, so the unsigned
    // index runs from 9 to 0 without wrapping inside the loop.
    for (unsigned int i = std::size(kOrder); i-- > 0;) {
        m_Target.Fill(Colour(0));
        m_Playfield.DrawBottom(&m_Target);
        EXPECT_EQ(At(400, 300), 0x101010u * (i + 1)) << "list " << i << " on top";
        EXPECT_EQ(At(396, 296), kGreen) << "the foreground over every list";
        kOrder[i]->Destroy();
    }
    // Nothing is drawn left of the playfield.
    art.push_back(MakeSequence(1, 20, 20, Colour(kRed)));
    auto* outside = new CLayeredSprite;
    outside->AddLayer(art.back().get());
    // At x = 5 the 20 px wide sprite reaches from about -5 to 15, across the playfield's left edge
    // at 11. Column 5 must stay black while column 12 shows red.
    outside->SetPosition(5.0f, 300.0f);
    Data()->m_PlayerShips.AddToEnd(outside);
    m_Target.Fill(Colour(0));
    m_Playfield.DrawBottom(&m_Target);
    EXPECT_EQ(At(5, 300), 0u);
    EXPECT_EQ(At(12, 300), kRed);
}

TEST_F(PlayfieldDrawTest, AResumeOfTwoAndAHalfSecondsCountsThreeTwoOneAndStillOneAtTheLastMoment)
{
    struct {
        float seconds;
        int shown;
    } const kCounts[] = {{2.5f, 3}, {2.001f, 3}, {2.0f, 2}, {1.5f, 2}, {1.0f, 1}, {0.5f, 1}, {0.0001f, 1}};
    for (const auto& c : kCounts) {
        m_Playfield.m_ResumeCountdown = c.seconds;
        // The number is the time rounded up: 2.001 gives 3, exactly 2.0 gives 2, and 0.0001 still
        // gives 1.
        EXPECT_EQ(m_Playfield.GetResumeCountdownNumber(), c.shown) << c.seconds;
    }

    // The count-down frame sits at each ball's truncated position plus the frame offset.
    CBallCountDownDisplayOptions& options = CBallCountDownDisplayOptions::Instance();
    options.m_FrameToUse = AddFrame("Count Down", CRect(0, 0, 4, 4), kRed);
    options.m_FrameX = 10;
    options.m_FrameY = -30;
    // Truncated, the ball is at (200, 300), and the offset (10, -30) puts the frame's corner at
    // (210, 270). Rounding would give (211, 271) and leave the first point black. The 4 px square
    // ends at 213, so (214, 274) is clear.
    AddBall(Data()->m_BallListA, new CFakeBall(0), CFPoint(200.7f, 300.9f));
    AddBall(Data()->m_BallListA, new CFakeBall(0), CFPoint(400.0f, 100.0f));
    m_Playfield.m_ResumeCountdown = 0.0001f;
    m_Target.Fill(Colour(0));
    m_Playfield.DrawTop(&m_Target);
    EXPECT_EQ(At(210, 270), kRed);
    EXPECT_EQ(At(213, 273), kRed);
    EXPECT_EQ(At(214, 274), 0u);
    EXPECT_EQ(At(410, 70), kRed);

    // Nothing once the countdown is over, or under a definition that hides the score board.
    m_Playfield.m_ResumeCountdown = 0.0f;
    m_Target.Fill(Colour(0));
    m_Playfield.DrawTop(&m_Target);
    EXPECT_EQ(At(210, 270), 0u);
    CBackgroundDefinition hidden;
    hidden.ResetToDefault();
    hidden.m_ShowScoreboard = false;
    m_Playfield.SetBackgroundFrame(Colour(0), &hidden, nullptr, false);
    // The countdown runs again, so the hidden score board is the only reason left for drawing
    // nothing. The target is still black from the draw before, so it needs no new fill.
    m_Playfield.m_ResumeCountdown = 1.0f;
    m_Playfield.DrawTop(&m_Target);
    EXPECT_EQ(At(210, 270), 0u);
}

// ---- The music of a level without its own ----

namespace {

class PlayfieldMusicTest : public CSoundTest {
protected:
    void SetUp() override
    {
        CSoundTest::SetUp();
        m_Services.AddRounds(5);
        CBrickLayout* level = m_Services.m_Rounds[4].get();
        level->m_pMusicToPlay = new CMusicPickerDefault;
        level->m_BackgroundType = 0;
        m_Playfield.m_RoundIndex = 4;
        m_Playfield.m_MasterRoundIndex = 0xFFFFFFFFu;
        m_Definition.ResetToDefault();
    }
    void TearDown() override
    {
        CMusicMixer::ShutDownSoundMixerCallback();
        CSoundTest::TearDown();
        // The play list is static, so it is built again after the base class has cleaned up;
        // otherwise this test's songs would still be listed for the next one.
        CJukeBox::BuildPlayList();
    }
    void WriteSongs(std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            Write(Data(std::string("Music/") + name), SoundFiles::ToneWave(0.5, 22050));
        CJukeBox::BuildPlayList();
    }
    // The files are written as .wav but looked up in the play list under .ogg names.
    static unsigned int Song(const char* name) { return CJukeBox::PlayList.Find(name); }

    CFakePlayfieldServices m_Services;
    CPlayfield m_Playfield;
    CBackgroundDefinition m_Definition;
};

}  // namespace

TEST_F(PlayfieldMusicTest, ALevelWithoutMusicOnNoBackgroundPlaysTheOrdinarySongOfItsRound)
{
    WriteSongs({"!None.wav", "Ambient.wav", "Theme.wav", "Alien.wav", "Song 1.wav", "Song 2.wav"});
    // The ordinary songs in play-list order; round 4 takes the second of three.
    std::vector<unsigned int> ordinary;
    for (unsigned int i = 0; i < CJukeBox::PlayList.GetNumItems(); ++i)
        if (i != Song("!None.ogg") && i != Song("Ambient.ogg") && i != Song("Theme.ogg"))
            ordinary.push_back(i);
    ASSERT_EQ(ordinary.size(), 3u);

    std::unique_ptr<CMusicMixerData> data(m_Playfield.GetMusicMixerDataForNoneOrCommonBackground(7.0f));
    EXPECT_EQ(data->m_NumSecondsToSwitch, 7.0f);
    // Index 1 is 4 modulo 3, the round's index wrapped to the number of ordinary songs. The full
    // and medium mixes both get that song.
    EXPECT_EQ(data->GetSongIndex(0), ordinary[1]);
    EXPECT_EQ(data->GetSongIndex(1), ordinary[1]);
    EXPECT_EQ(data->GetSongIndex(2), Song("Ambient.ogg"));

    // Applied with the background: the mixer takes that song for its full and medium mixes.
    m_Playfield.SetBackgroundFrame(Colour(0), &m_Definition, nullptr, true);
    CMusicMixer* mixer = CMusicMixer::Instance();
    EXPECT_EQ(mixer->GetSongIndex(0), ordinary[1]);
    EXPECT_EQ(mixer->GetSongIndex(2), Song("Ambient.ogg"));
    // A level that picks its music keeps the background's.
    m_Services.m_Rounds[4]->m_BackgroundType = 3;
    // Theme serves as a marker. It is not the song that round 4 would take, so finding it again
    // shows that the mixer was left alone, unless the definition brings tracks of its own, in
    // which case those are expected.
    mixer->SetTrackToSongIndex(0, Song("Theme.ogg"));
    m_Playfield.SetBackgroundFrame(Colour(0), &m_Definition, nullptr, true);
    EXPECT_EQ(mixer->GetSongIndex(0),
              m_Definition.m_pMusicTracks ? m_Definition.m_pMusicTracks->GetSongIndex(0) : Song("Theme.ogg"));
}

TEST_F(PlayfieldMusicTest, APlayListOfOnlyTheThreeSpecialSongsPlaysTheTheme)
{
    WriteSongs({"!None.wav", "Ambient.wav", "Theme.wav"});
    // All three songs are special, so no ordinary song is left for the round index to choose from.
    // Slot 0 falls back to the theme and slot 2 keeps the ambient song.
    std::unique_ptr<CMusicMixerData> data(m_Playfield.GetMusicMixerDataForNoneOrCommonBackground(5.0f));
    EXPECT_EQ(data->GetSongIndex(0), Song("Theme.ogg"));
    EXPECT_EQ(data->GetSongIndex(2), Song("Ambient.ogg"));
}
