// The sound options page: its texts and rows, values from the configuration brought into the
// sliders' ranges, every slider and mute box applied to the device and the jukebox at once and
// written back, the greyed sliders of muted volumes, and Enter and Escape closing it.
#include "GuiTestSupport.h"
#include "SoundFiles.h"
#include "gui/JSlider.h"
#include "gui/JWindowControls.h"
#include "gui/SoundOptionsDialog.h"
#include "sound/Jukebox.h"
#include "sound/Sound.h"

namespace {

// Key codes handed to Type. In these tests End takes a slider to its last position and Home takes
// it to position 0.
constexpr unsigned int kHome = 5, kEnd = 14;

// The sound device and the jukebox are reached through Instance() and shared between tests, so the
// fixture resets both before each test. Otherwise a device left muted by one test would change the
// starting volume of the next.
class CSoundOptionsDialogTest : public CSettingsGuiTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first because m_Folder, needed for the song file below, comes from
        // it.
        CSettingsGuiTest::SetUp();
        CJukeBox::ShutDownJukeBoxCallback();
        // A fatal failure here makes GoogleTest skip the test body, while TearDown still runs.
        ASSERT_TRUE(Device()->StartupSoundSystem()) << "no audio device (CTest runs with ALSOFT_DRIVERS=null)";
        // Volume 0 is the loud end of a scale that runs downwards: a slider at 3333 means 3333 -
        // 3333 = 0.
        Device()->SetMasterVolume(0);
        Device()->SetSFxRatio(1.0f);
        // PlayMusic(nullptr) names no song, so the music folder must hold one for the jukebox to
        // play.
        WriteWholeFile(m_Folder->Data("Music/Song.wav"), SoundFiles::ToneWave(2.0, 22050));
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse, so the jukebox is gone before the base fixture takes down what
        // it set up.
        CJukeBox::ShutDownJukeBoxCallback();
        CSettingsGuiTest::TearDown();
    }
    static CSoundDevice* Device() { return CSoundDevice::Instance(); }

    // The page, open on the screen.
    CSoundOptions* Open()
    {
        // The tests never delete this page: once opened it is left to the screen, which drops it
        // when it closes.
        CSoundOptions* page = new CSoundOptions(Screen());
        Screen()->OpenWindow(page, eWinPosCentred);
        return page;
    }
    // Keys typed into one control of the page.
    void TypeInto(CJWindow* page, CJWindow* control, std::initializer_list<unsigned int> keys)
    {
        // Typed keys go to the active control, so the target has to be activated first.
        page->ActivateChild(control);
        for (unsigned int key : keys) {
            Type(key);
            // One step per key lets the page catch up before the next key and before the caller's
            // checks.
            Step();
        }
    }
    void ClickOn(CJWindow* control)
    {
        // The click lands two pixels inside the top-left corner, in screen coordinates.
        const CRect& at = control->GetScreenRect();
        Click(at.left + 2, at.top + 2);
    }
};

}  // namespace

TEST_F(CSoundOptionsDialogTest, ThePageShowsThreeRowsWithTheDefaultsOfAnEmptyConfiguration)
{
    CSoundOptions* page = Open();
    EXPECT_STREQ(page->GetTitleASCII(), "Sound Options");
    std::vector<std::string> titles;
    // Walks the children backwards, from the last through GetPrev. Children without a title are
    // skipped, because a std::string cannot be built from a null pointer.
    for (CJWindow* c = page->GetLastChild(); c; c = c->GetPrev())
        if (c->GetTitleASCII())
            titles.push_back(c->GetTitleASCII());
    for (const char* title : {"Master Volume", "Sfx Volume", "Music Volume", "DONE"})
        EXPECT_NE(std::find(titles.begin(), titles.end(), title), titles.end()) << title;
    // The three boxes share one title, so they are counted; a search would be satisfied by a
    // single one.
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "Mute"), 3);
    EXPECT_EQ(page->GetDefaultButton(), page->GetDoneButton());
    EXPECT_EQ(page->GetCancelButton(), page->GetDoneButton());

    // A slider shows volume + 3333. The default music volume of -1112 therefore stands at 2221,
    // while full master volume stands at 3333.
    EXPECT_EQ(page->GetMasterSlider()->GetValue(), 3333u);
    EXPECT_EQ(page->GetSFxSlider()->GetValue(), 3333u);
    EXPECT_EQ(page->GetMusicSlider()->GetValue(), 3333u - 1112u);
    for (CJSlider* slider : {page->GetMasterSlider(), page->GetSFxSlider(), page->GetMusicSlider()}) {
        EXPECT_EQ(slider->GetCount(), 3333u);
        EXPECT_EQ(slider->GetWidth(), 125);
        EXPECT_FALSE(slider->GetLooksDisabled());
    }
    // Each row: mute box right of the label, slider right of the box, tops aligned; labels
    // right-aligned one below the other.
    EXPECT_EQ(page->GetMasterMute()->GetPos().top, page->GetMasterSlider()->GetPos().top);
    EXPECT_LT(page->GetMasterMute()->GetPos().right, page->GetMasterSlider()->GetPos().left);
    EXPECT_EQ(page->GetMasterSlider()->GetPos().left, page->GetSFxSlider()->GetPos().left);
    // Bottom less than top + 1 lets the two rows touch but not overlap.
    EXPECT_LT(page->GetMasterSlider()->GetPos().bottom, page->GetSFxSlider()->GetPos().top + 1);
    EXPECT_LT(page->GetMusicSlider()->GetPos().bottom, page->GetDoneButton()->GetPos().top);
    EXPECT_EQ(ConfigText(), "") << "opening the page writes nothing";
}

TEST_F(CSoundOptionsDialogTest, StoredValuesOutsideTheirRangesAreBroughtInBeforeTheSlidersShowThem)
{
    // Each key has its own scale. The master key holds the slider position, 0 to 3333. The effects
    // key holds a ratio from 0.5 to 1: 0.75 gives (0.75 - 0.5) * 2 * 3333 = 1666.5, cut to 1666.
    // The music key holds a volume from -3333 to 0: -2000 gives 1333.
    struct {
        const char* master;
        const char* sfx;
        const char* music;
        unsigned int masterSlider, sfxSlider, musicSlider;
    } cases[] = {{"99999", "7", "-99999", 3333, 3333, 0},
                 {"-5", "0.2", "42", 0, 0, 3333},
                 {"1000", "0.75", "-2000", 1000, 1666, 1333},
                 {"abc", "nan", "", 0, 0, 3333}};
    for (const auto& c : cases) {
        ConfigFile.WriteString("Master Volume", CJString(c.master));
        ConfigFile.WriteString("SFx Voume", CJString(c.sfx));
        ConfigFile.WriteString("Music Volume", CJString(c.music));
        ConfigFile.WriteInt("Music Mute", 1);
        // The page lives on the stack and is never opened, so the constructor alone must read the
        // keys. Each round builds a new page from the values just written.
        CSoundOptions page(Screen());
        EXPECT_EQ(page.GetMasterSlider()->GetValue(), c.masterSlider) << c.master;
        EXPECT_EQ(page.GetSFxSlider()->GetValue(), c.sfxSlider) << c.sfx;
        EXPECT_EQ(page.GetMusicSlider()->GetValue(), c.musicSlider) << c.music;
        EXPECT_EQ(page.GetMusicMute()->GetValue(), 1u);
        EXPECT_TRUE(page.GetMusicSlider()->GetLooksDisabled()) << "a muted volume's slider is greyed";
        EXPECT_FALSE(page.GetMasterSlider()->GetLooksDisabled());
        EXPECT_EQ(Stored("SFx Voume"), c.sfx) << "the page itself rewrites nothing";
    }
}

TEST_F(CSoundOptionsDialogTest, SlidersApplyAtOnceAndWriteTheirKeys)
{
    CJukeBox* jukebox = CJukeBox::Instance();
    // The same volume the page assumes for an empty configuration, so slider and jukebox start in
    // agreement at 2221.
    jukebox->SetMusicVolume(-1112);
    jukebox->PlayMusic(nullptr);
    jukebox->CheckOnTheMusic();
    ASSERT_TRUE(jukebox->IsPlaying());
    CSoundOptions* page = Open();

    // The slider opens at 3333, one past its last key position, so End moves it down by one and
    // the volume becomes 3332 - 3333 = -1.
    TypeInto(page, page->GetMasterSlider(), {kEnd});
    EXPECT_EQ(page->GetMasterSlider()->GetValue(), 3332u) << "the slider's last position";
    EXPECT_EQ(Device()->GetMasterVolume(), -1);
    EXPECT_EQ(Stored("Master Volume"), "3332");
    EXPECT_EQ(Stored("Master Mute"), "0");

    TypeInto(page, page->GetSFxSlider(), {kHome});
    EXPECT_FLOAT_EQ(Device()->GetSFxRatio(), 0.5f) << "the lowest position is half, not silence";
    EXPECT_EQ(Stored("SFx Voume"), "0.500000");
    EXPECT_EQ(Stored("SFx Mute"), "0");

    // The left arrow moves by a whole page step. Unlike the master key, the music key stores the
    // volume and not the position.
    TypeInto(page, page->GetMusicSlider(), {kCharLeft});
    const int volume = int(page->GetMusicSlider()->GetValue()) - 3333;
    EXPECT_EQ(volume, -1112 - int(page->GetMusicSlider()->GetPageStep()));
    EXPECT_EQ(jukebox->GetMusicVolume(), volume);
    EXPECT_EQ(jukebox->GetVolume(), volume) << "the playing song hears it at once";
    EXPECT_EQ(Stored("Music Volume"), std::to_string(volume));
    EXPECT_EQ(Stored("Music Mute"), "0");
    EXPECT_EQ(Stored("Stereo Sounds"), "<missing>") << "the stereo flag is a start-up setting";
}

TEST_F(CSoundOptionsDialogTest, MuteBoxesSilenceAndASliderMovedUnmutes)
{
    CJukeBox* jukebox = CJukeBox::Instance();
    jukebox->SetMusicVolume(-1112);
    jukebox->PlayMusic(nullptr);
    jukebox->CheckOnTheMusic();
    CSoundOptions* page = Open();

    ClickOn(page->GetMasterMute());
    EXPECT_EQ(page->GetMasterMute()->GetValue(), 1u);
    EXPECT_EQ(Device()->GetMasterVolume(), -10000);
    EXPECT_EQ(Stored("Master Mute"), "1");
    EXPECT_TRUE(page->GetMasterSlider()->GetLooksDisabled());
    // Greyed is only a look: the slider still takes keys while its volume is muted.
    TypeInto(page, page->GetMasterSlider(), {kCharLeft});
    EXPECT_EQ(page->GetMasterMute()->GetValue(), 0u) << "moving the slider unchecks the box";
    EXPECT_EQ(Stored("Master Mute"), "0");
    EXPECT_EQ(Device()->GetMasterVolume(), int(page->GetMasterSlider()->GetValue()) - 3333);
    EXPECT_FALSE(page->GetMasterSlider()->GetLooksDisabled());

    ClickOn(page->GetSFxMute());
    EXPECT_EQ(Device()->GetSFxRatio(), 0.0f);
    EXPECT_EQ(Stored("SFx Mute"), "1");
    // Unchecking takes the ratio back from the slider, which stayed at 3333, hence 1.0.
    ClickOn(page->GetSFxMute());
    EXPECT_FLOAT_EQ(Device()->GetSFxRatio(), 1.0f);

    ClickOn(page->GetMusicMute());
    EXPECT_EQ(Stored("Music Mute"), "1");
    EXPECT_EQ(jukebox->GetMusicVolume(), CJukeBox::kNoMusicVolume);
    jukebox->UpdateMusic(1.0f / 60.0f);
    EXPECT_FALSE(jukebox->IsPlaying()) << "the next check stops the music";
    ClickOn(page->GetMusicMute());
    EXPECT_EQ(Stored("Music Mute"), "0");
    jukebox->UpdateMusic(1.0f / 60.0f);
    EXPECT_TRUE(jukebox->IsPlaying()) << "unmuting starts a song again";
    // The slider kept its position during the mute, so the old volume returns: 2221 - 3333 =
    // -1112.
    EXPECT_EQ(jukebox->GetMusicVolume(), -1112);
}

TEST_F(CSoundOptionsDialogTest, EnterAndEscapeBothClose)
{
    // Done is both the default and the cancel button. The keys are typed with a slider active, so
    // they must get past it to reach the button.
    for (unsigned int key : {kCharEnter, kCharEscape}) {
        CSoundOptions* page = Open();
        page->ActivateChild(page->GetMasterSlider());
        Type(key);
        Step();
        Step();
        EXPECT_FALSE(Screen()->HasChild()) << key;
    }
}
