// HUD panels: a file with only a name and a size reads back with the defaults; the side picks
// the layout over the same background; the mascot panel draws its layout, then the mascot, then
// the message board. Drawn over the shipped data, call by call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramStartup.h"
#include "RecordingFrame.h"
#include "game/core/HudPanel.h"
#include "game/core/Mascot.h"
#include "game/core/RivOZodeze.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "layout/FrameOverlayImageOverlays.h"
#include "layout/FrameOverlayOptions.h"
#include "object/ObjectStream.h"
#include "runtime/MemFile.h"

namespace {

// Reads panels from text held in memory, and draws them into recording frames so that calls can be
// compared instead of pixels. The drawing test gives the shipped mascot panel a different marker
// layout for each side and looks for the marker in the recorded calls. The marker's index then
// divides the list: background before it, mascot and message board after it. Those last two are
// also recorded alone and matched call by call against the panel's tail. The program must have
// started first, since panel and sequences are looked up by name in the loaded data.
TEST(HudPanel, AFileWithOnlyANameAndASizeReadsBackWithTheDefaults)
{
    for (const char* className : {"CHudPanel", "CMascotHudPanel"}) {
        SCOPED_TRACE(className);
        const std::string text = std::string(className) + "\n{\n\tDisplay Name=Reef Panel\n\tSize=160,190\n}\n";
        CObjectStream stream;
        auto* buffer = new CMemFileBuf();
        // The buffer is opened over the string's own bytes; text is declared before the stream and
        // so outlives it.
        buffer->OpenReadOnly(text.data(), uint32_t(text.size()));
        stream.Open(buffer, FILE_READ, CObjectStream::eReferencesOff);
        // The object made has to be of the class named on the text's first line.
        CHudPanel* panel = std::string(className) == "CHudPanel" ? new CHudPanel : new CMascotHudPanel;
        ASSERT_TRUE(panel->ReadAscii(&stream));
        EXPECT_STREQ(panel->m_DisplayName.GetEnglishString().GetCharPtr(), "Reef Panel");
        EXPECT_EQ(panel->m_Size, CPoint(160, 190));
        EXPECT_EQ(panel->m_LeftLayout, 0u);
        EXPECT_EQ(panel->m_RightLayout, 0u);
        EXPECT_EQ(panel->m_SkinTheme, 0u);
        EXPECT_TRUE(panel->m_bShow);
        EXPECT_FALSE(panel->m_bLeft);
        delete panel;
    }
}

using HudPanelDrawTest = CShippedProgramStartupTest;

// Whether the frame is one of the sequence's.
bool IsFrameOf(const CFrameInterface* frame, const char* sequenceName)
{
    // An unknown name gives null, which ends the loop at once and answers false. Frames are
    // compared by address, not by content.
    CSequence* sequence = DefaultSequenceList.GetObject(sequenceName);
    for (unsigned int i = 0; sequence && i < sequence->GetTotalFrames(); ++i)
        if (sequence->GetpFrame(i) == frame)
            return true;
    return false;
}

// A layout of one sequence item at (20, 30).
unsigned int AddMarkerLayout(const char* name, const char* sequence)
{
    auto* layout = new CFrameOverlayOptions;
    layout->ResetToDefault();
    auto* item = new CFrameOverlaySequenceOverlay;
    item->ResetToDefault();
    item->m_Sequence = DefaultSequenceList.Find(sequence);
    item->m_Position = CPoint(20, 30);
    // Takes both the count and the list member, so the two grow together.
    AppendToItemArray(layout, &CFrameOverlayOptions::m_NumOverlays, &CFrameOverlayOptions::m_ListOfOverlays,
                      static_cast<CFrameOverlay*>(item));
    // The returned index is what a panel stores as its left or right layout.
    return FrameOverlayOptionsList.AddObjectToList(layout, CJString(name));
}

std::vector<CDrawCall> DrawPanel(CHudPanel* panel, bool left)
{
    CRecordingFrame target;
    CHudPanel::CDrawParams params;
    params.m_pTarget = &target;
    params.m_bLeftSide = left;
    panel->Draw(&params);
    return target.m_Calls;
}

bool SameCall(const CDrawCall& a, const CDrawCall& b)
{
    // Only the source frame and the hot spot count; other differences between two calls go
    // unnoticed.
    return a.m_pSource == b.m_pSource && a.m_HotSpot == b.m_HotSpot;
}

TEST_F(HudPanelDrawTest, TheSidePicksTheLayoutAndTheMascotPanelDrawsLayoutMascotBoard)
{
    ASSERT_EQ(Start(), 0);
    // With the clock held still, the separate draws below can be compared with each other.
    CFakeClocks clocks(100000, 200000000);
    CHudPanel* panel = CHudPanelArray::Instance()->GetObject("Mascot");
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->IsA(CMascotHudPanel::SGetClassInfo()));
    // A different sequence on each side, so the marker found tells which layout was drawn.
    panel->m_LeftLayout = AddMarkerLayout("Test Left Side", "MouseCursor");
    panel->m_RightLayout = AddMarkerLayout("Test Right Side", "Ball");

    const std::vector<CDrawCall> left = DrawPanel(panel, true);
    const std::vector<CDrawCall> right = DrawPanel(panel, false);
    auto markerAt = [](const std::vector<CDrawCall>& calls, const char* sequence) {
        for (size_t i = 0; i < calls.size(); ++i)
            if (IsFrameOf(calls[i].m_pSource, sequence))
                return int(i);
        // No call drew a frame of the sequence. Otherwise the result is the index of the first
        // that did.
        return -1;
    };
    const int leftMarker = markerAt(left, "MouseCursor");
    const int rightMarker = markerAt(right, "Ball");
    ASSERT_GT(leftMarker, 0) << "the window's background comes first";
    // Equal indices mean equally many background calls on both sides, which the loop below relies
    // on when it indexes both lists.
    ASSERT_EQ(leftMarker, rightMarker);
    EXPECT_EQ(markerAt(left, "Ball"), -1);
    EXPECT_EQ(markerAt(right, "MouseCursor"), -1);
    for (int i = 0; i < leftMarker; ++i)
        EXPECT_TRUE(SameCall(left[size_t(i)], right[size_t(i)])) << "background call " << i;

    // After the layout: exactly the mascot's own calls, then exactly the board's.
    CRecordingFrame mascotAlone, boardAlone;
    // Queued so that the mascot has something to draw. The panel is drawn again afterwards,
    // because the earlier recordings were made before this.
    CMascot::Instance()->AddAnimtionToQueue("Idle", true);
    ASSERT_GT(CMascot::Instance()->GetQueueLength(), 0u);
    CMascot::Instance()->Draw(&mascotAlone);
    CRivOZodeze::Instance()->Draw(&boardAlone);
    ASSERT_FALSE(mascotAlone.m_Calls.empty());
    ASSERT_FALSE(boardAlone.m_Calls.empty());
    const std::vector<CDrawCall> drawn = DrawPanel(panel, true);
    // The marker is one call, so with it at index 3 the mascot's calls would start at 4. The exact
    // total rules out extra calls and keeps the indexing below within the list.
    ASSERT_EQ(drawn.size(), size_t(leftMarker) + 1 + mascotAlone.m_Calls.size() + boardAlone.m_Calls.size());
    size_t at = size_t(leftMarker) + 1;
    for (const CDrawCall& call : mascotAlone.m_Calls)
        EXPECT_TRUE(SameCall(drawn[at++], call)) << "mascot call " << at;
    for (const CDrawCall& call : boardAlone.m_Calls)
        EXPECT_TRUE(SameCall(drawn[at++], call)) << "board call " << at;
}

}  // namespace
