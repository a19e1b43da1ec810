// What fonts, sequences and audio objects add to their property windows: the glyph preview of a
// font, the playing page of a sequence with its "File" menu, and the "Play" button of an audio
// object, each opened through the window over a real object.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CountingAudio.h"
#include "EditorTestSupport.h"
#include "SequenceTestSupport.h"
#include "SoundFiles.h"
#include "editors/FontEditor.h"
#include "editors/SequenceEditor.h"
#include "gui/JMenu.h"
#include "gui/MenuWindow.h"
#include "gui/WindowedBrowsableImage.h"
#include "image/SequenceList.h"
#include "object/PObjectProperty.h"
#include "sound/Sound.h"
#include "sound/SoundList.h"
#include "text/Font.h"

namespace {

// A 12-point font whose glyphs are solid red blocks 12 pixels high: 8 pixels wide, and 14 for
// "W", for the printable codes 32 to 127; none for the rest.
class CBlockFont : public CFont {
public:
    static constexpr unsigned int kWide = 'W';

    CBlockFont()
    {
        SetPointSize(12.0f);
        for (unsigned int code = 32; code <= 127; ++code) {
            m_Entries[code].m_pFrame = MakeSolidFrame(code == kWide ? 14 : 8, 12, 0xFFFF0000u);
            m_Entries[code].m_Advance = int(m_Entries[code].m_pFrame->GetWidth());
        }
    }
    ~CBlockFont() override
    {
        for (CFrameCacheEntry& entry : m_Entries)
            delete entry.m_pFrame;
    }
    CFrameCacheEntry* GetFrameCache(unsigned int code) override { return &m_Entries[code & 0xFF]; }
    using CFont::GetFrameCache;

private:
    CFrameCacheEntry m_Entries[256];
};

// The window font of these tests: the fixed test font, with no glyph at all below its first code
// (the bitmap font would look codes it lacks up in the TrueType file its family names, which a
// test's data folder does not hold).
class CPrintableOnlyTestFont : public CFixedTestFont {
public:
    CFrameCacheEntry* GetFrameCache(unsigned int code) override
    {
        if (code < kFirst) {
            m_None = CFrameCacheEntry();
            return &m_None;
        }
        return CFixedTestFont::GetFrameCache(code);
    }
    using CFixedTestFont::GetFrameCache;

private:
    CFrameCacheEntry m_None;
};

constexpr int kRowPitch = 12 + CFixedTestFont::kHeight + 6;
constexpr int kCellWidth = 14;

}  // namespace

class CCustomPagesTest : public CObjectEditorTest {
protected:
    void SetUp() override
    {
        CObjectEditorTest::SetUp();
        m_pFont = std::make_unique<CPrintableOnlyTestFont>();
        CJWindow::pGlobalSystemFont = m_pFont.get();
    }
    static void Press(CJButton* button)
    {
        CJWindowDispatchScope dispatch;
        button->Pressed();
    }
    // The open window's custom editor of the type.
    template <class TEditor>
    static TEditor* CustomEditor()
    {
        for (CCustomEditor* editor : Window()->GetCustomEditors())
            if (auto* typed = dynamic_cast<TEditor*>(editor))
                return typed;
        return nullptr;
    }
    // The page of the open window titled with the text.
    static CJWindow* PageTitled(const char* title)
    {
        CJTabControl* tabs = Window()->GetTabControl();
        for (unsigned int i = 0; i < tabs->GetNumPages(); ++i)
            if (std::string(tabs->GetPage(i)->GetTitleASCII()) == title)
                return tabs->GetPage(i);
        return nullptr;
    }
};

TEST_F(CCustomPagesTest, AFontPreviewShowsEveryCodeOfBothFontsInCellsOfTheWidestGlyph)
{
    CBlockFont font;
    Open(&font);
    CJWindow* page = PageTitled("Load");
    ASSERT_NE(page, nullptr);
    auto* editor = CustomEditor<CFontEditor>();
    ASSERT_NE(editor, nullptr);
    // "Preview:" opens the page (the font has no rows of its own there), the picture beside it.
    CJWindow* label = FindByTitle(page, "Preview:");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetPos().left, page->GetEdgeMargin());
    EXPECT_EQ(label->GetNext(), editor->GetPictureWindow());

    // 16 cells of the widest glyph (14) across; 16 rows of 12 + 10 + 6 down.
    const CFrame* preview = editor->GetPreviewFrame();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetWidth(), 224u);
    EXPECT_EQ(preview->GetHeight(), 448u);
    EXPECT_EQ(editor->GetPictureWindow()->GetWidth(), 224);
    EXPECT_EQ(editor->GetPictureWindow()->GetHeight(), 448);

    // The block font's top line and baseline both lie on a row's top: the marked lines are there
    // and at the font's height below it.
    const auto onLine = [](int y) { return y % kRowPitch == 0 || y % kRowPitch == 12; };
    // Codes 0 to 19 (rows 0 and 1) show only their white corner between the lines.
    for (unsigned int code = 0; code < 20; ++code) {
        const int left = int(code % 16) * kCellWidth;
        const int top = int(code / 16) * kRowPitch;
        EXPECT_EQ(ColorAt(*preview, left, top), 0xFFFFFFFFu) << code;
        for (int y = top; y < top + kRowPitch; ++y)
            for (int x = left; x < left + kCellWidth; ++x)
                if (!onLine(y) && ColorAt(*preview, x, y) != 0) {
                    ADD_FAILURE() << "code " << code << " has a pixel at " << x << "," << y;
                    return;
                }
    }
    // "W" (row 5, column 7) fills its whole cell from the row's top; "A" (row 4, column 1) is
    // centred in its cell, 3 pixels in from each side.
    const int wTop = 5 * kRowPitch;
    EXPECT_EQ(ColorAt(*preview, 7 * kCellWidth, wTop + 1), 0xFFFF0000u);
    EXPECT_EQ(ColorAt(*preview, 8 * kCellWidth - 1, wTop + 11), 0xFFFF0000u);
    const int aTop = 4 * kRowPitch;
    EXPECT_EQ(ColorAt(*preview, kCellWidth + 2, aTop + 5), 0u);
    EXPECT_EQ(ColorAt(*preview, kCellWidth + 3, aTop + 5), 0xFFFF0000u);
    EXPECT_EQ(ColorAt(*preview, kCellWidth + 10, aTop + 5), 0xFFFF0000u);
    EXPECT_EQ(ColorAt(*preview, kCellWidth + 11, aTop + 5), 0u);
    // The window's font prints its own "A" below, 3 pixels under the block font's height.
    bool referencePrinted = false;
    for (int y = aTop + 15; y < aTop + kRowPitch - 1; ++y)
        for (int x = kCellWidth; x < 2 * kCellWidth; ++x)
            referencePrinted = referencePrinted || ColorAt(*preview, x, y) == 0xFFFFFFFFu;
    EXPECT_TRUE(referencePrinted);
}

TEST_F(CCustomPagesTest, TheSequencePageStepsPausesAndShowsCoordinatesOnlyWhenTheSequenceHasThem)
{
    for (const bool withCoordinates : {false, true}) {
        CSequence sequence;
        for (int i = 0; i < 4; ++i)
            sequence.AddFrame(MakeSolidFrame(10, 6, 0xFF00FF00u), false, false);
        sequence.RecalculateBounds();
        if (withCoordinates)
            CSequenceOfCoordinates::GetProperty()->AddDefaultValueTo(&sequence);
        Open(&sequence);
        CJWindow* page = PageTitled("Image");
        ASSERT_NE(page, nullptr) << withCoordinates;
        auto* editor = CustomEditor<CSequenceEditor>();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(FindByTitle(page, "Show Coordinates") != nullptr, withCoordinates);
        EXPECT_EQ(editor->GetShowCoordinatesBox() != nullptr, withCoordinates);
        ASSERT_NE(FindByTitle(page, "10 X 6 X 4"), nullptr);
        ASSERT_NE(FindByTitle(Window()->GetMenuBar(), "File"), nullptr);

        CSequenceBrowserItem* item = editor->GetItem();
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(editor->GetPreview()->GetItem(), item);
        EXPECT_EQ(item->GetSequence(), &sequence);
        EXPECT_TRUE(item->IsPlaying());
        EXPECT_EQ(editor->GetPlayButton()->GetValue(), 1u);

        // "|<" while playing: paused, the pause button checked, the frame before shown.
        item->SetPosition(2.6f);
        Press(editor->GetPreviousButton());
        EXPECT_FALSE(item->IsPlaying());
        EXPECT_EQ(editor->GetPauseButton()->GetValue(), 1u);
        EXPECT_EQ(editor->GetPlayButton()->GetValue(), 0u);
        EXPECT_EQ(item->GetCurrentFrameIndex(), 1u);
        Press(editor->GetPreviousButton());
        Press(editor->GetPreviousButton());
        EXPECT_EQ(item->GetCurrentFrameIndex(), 3u);
        Press(editor->GetNextButton());
        EXPECT_EQ(item->GetCurrentFrameIndex(), 0u);

        // Play again.
        Press(editor->GetPlayButton());
        EXPECT_TRUE(item->IsPlaying());
        EXPECT_EQ(editor->GetPauseButton()->GetValue(), 0u);
        Window()->Close(false);
        Step();
    }
}

TEST_F(CCustomPagesTest, AnAudioObjectsPlayButtonBelowThePagesPlaysItAtFullVolumeCentred)
{
    CCountingAudio audio;
    Open(&audio);
    auto* play = dynamic_cast<CJButton*>(FindByTitle(Window(), "Play"));
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->GetParent(), Window());
    EXPECT_GE(play->GetPos().top, Window()->GetTabControl()->GetPos().bottom);
    EXPECT_EQ(audio.m_Plays, 0u);

    ClickOn(play);
    EXPECT_EQ(audio.m_Plays, 1u);
    EXPECT_FLOAT_EQ(audio.m_LastRequest.m_FrequencyRatio, 1.0f);
    EXPECT_FLOAT_EQ(audio.m_LastRequest.m_Volume, 1.0f);
    EXPECT_FLOAT_EQ(audio.m_LastRequest.m_Pan, 0.0f);
    EXPECT_FALSE(audio.m_LastRequest.m_DoNotPlay);

    // A taller window gives the pages the room, and the button stays below them.
    const int pagesBottom = Window()->GetTabControl()->GetPos().bottom;
    CRect taller = Window()->GetPos();
    taller.bottom += 100;
    Window()->SetPos(&taller);
    EXPECT_GE(play->GetPos().top, Window()->GetTabControl()->GetPos().bottom);
    EXPECT_LE(play->GetPos().bottom, Window()->GetHeight());
    EXPECT_EQ(Window()->GetTabControl()->GetPos().bottom, pagesBottom + 100);

    // Objects of other classes get no button.
    Open(&m_All);
    EXPECT_EQ(FindByTitle(Window(), "Play"), nullptr);
}

TEST_F(CCustomPagesTest, TheButtonOfASoundFilesAudioObjectSoundsItOnTheDevice)
{
    ASSERT_TRUE(CSoundDevice::Instance()->StartupSoundSystem())
        << "no audio device (CTest runs with ALSOFT_DRIVERS=null)";
    CSoundDevice::Instance()->SetMasterVolume(0);
    CSoundDevice::Instance()->IncrementTicCounter();
    WriteWholeFile(m_Folder->Data("Sounds/Beep.wav"), SoundFiles::ToneWave(0.5, 22050));
    ASSERT_EQ(SoundList.BuildFileList("Sounds", "Sounds", ".wav", ".ogg"), 1u);
    CSound* sound = SoundList.GetSound("Beep.wav");
    ASSERT_NE(sound, nullptr);
    {
        CAudioSound audio(SoundList.Find("Beep.wav"));
        Open(&audio);
        auto* play = dynamic_cast<CJButton*>(FindByTitle(Window(), "Play"));
        ASSERT_NE(play, nullptr);
        Press(play);
        EXPECT_TRUE(sound->GetPlaying());
        EXPECT_EQ(sound->GetFrequency(), 22050);
        EXPECT_EQ(sound->GetVolume(), 0);
        EXPECT_EQ(sound->GetPan(), 0);
        Window()->Close(false);
        Step();
    }
    CSoundDevice::Instance()->StopAllSounds();
    SoundList.RemoveAll();
}
