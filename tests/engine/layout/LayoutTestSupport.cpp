// The layout tests' fixture and probe items.
#include "LayoutTestSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "FrameTestSupport.h"

#include "image/PixelTypes.h"
#include "layout/FrameOverlayImageOverlays.h"
#include "object/PropertyDeclaration.h"

// Puts a test's temporary data folder and the shared lists into a known state, makes items, frames
// and sequences in memory, and measures what a drawing left in a frame. The fixture's set-up
// builds the lists and its tear-down empties them, so an index returned by the Add functions holds
// within one test only. A test can draw onto an opaque black target and ask the pixel functions
// what changed, since they count a pixel other than kBlack as drawn. The probe items instead keep
// the values that the layout code passed to them.
CFrameOverlay* NewBox(int x, int y, int w, int h, const CColor& fill, const char* id)
{
    CBoxFrameOverlay* box = NewItem<CBoxFrameOverlay>();
    box->m_ID = id;
    box->m_Position = CPoint(x, y);
    box->m_Size = CPoint(w, h);
    box->m_FillColor = fill;
    box->m_OutlineWidth = 0;
    return box;
}

CFrameOverlayPositionMarker* NewMarker(const char* id, int x, int y, int w, int h)
{
    CFrameOverlayPositionMarker* marker = NewItem<CFrameOverlayPositionMarker>();
    marker->m_ID = id;
    marker->m_Position = CPoint(x, y);
    marker->m_Size = CPoint(w, h);
    return marker;
}

void CLayoutTest::SetUp()
{
    CTempDataFolderTest::SetUp();
    // A fatal assertion in the base set-up only returns from that function, so without this check
    // the steps below would run without a usable data folder.
    if (HasFatalFailure())
        return;
    m_Tables.emplace(CBlitTablesScope::kTablesOnly);
    // The default depth is shared by all frames, so the old value is kept for TearDown to put
    // back.
    m_OldDepth = CFrame::GetDefaultGraphicBitDepth();
    CFrame::SetDefaultGraphicBitDepth(32);
    const std::string shipped = ORB_DATA_DIR;
    std::filesystem::create_directories(Data("Resources/Fonts"));
    // The files must be in the data folder before BuildLayoutLists runs, because the lists are
    // built over it.
    for (const char* file :
         {"Resources/!default.ttf", "Resources/Fonts/!None.FONT.TXT", "Resources/Fonts/Editor.FONT.TXT"})
        std::filesystem::copy_file(shipped + "/" + file, Data(file));
    BuildLayoutLists();
    // The highest index, 39, gives red 6 * 39 = 234 and green 255 - 234 = 21, so every colour
    // stays within a byte and no two frames share one. The names have three characters and fit the
    // buffer.
    for (unsigned int i = 0; i < 40; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "F%02u", i);
        CFrame* frame = new CFrame;
        frame->Initialize(4, 4, 32);
        frame->Fill(TestFrameColor(i));
        AddFrame(name, frame);
    }
}

void CLayoutTest::TearDown()
{
    // The lists are emptied in the reverse of the order in which BuildLayoutLists fills them:
    // layouts first, as they name entries of the others, and fonts last.
    FrameOverlayOptionsList.RemoveAll();
    CSkinThemeList::Instance()->RemoveAll();
    DefaultSequenceList.RemoveAll();
    DefaultFrameList.RemoveAll();
    FontList.UnloadAllItems();
    CFrame::SetDefaultGraphicBitDepth(m_OldDepth);
    m_Tables.reset();
    CTempDataFolderTest::TearDown();
}

unsigned int CLayoutTest::AddSequence(const char* name, unsigned int width, unsigned int height, const CColor& color,
                                      const char* blitType)
{
    CSequence* sequence = new CSequence;
    // The defaults go in first and the blit mode and frame after them; the bounds are recalculated
    // last, once the sequence has its frame.
    sequence->ResetToDefault();
    sequence->m_BlitType = CBlitTypeList::Instance()->Find(blitType);
    CFrame* frame = new CFrame;
    frame->Initialize(width, height, 32);
    frame->Fill(color);
    sequence->AddFrame(frame, false, false);
    sequence->RecalculateBounds();
    return DefaultSequenceList.AddObjectToList(sequence, CJString(name));
}

unsigned int CLayoutTest::AddFrame(const char* name, CFrame* frame)
{
    return DefaultFrameList.AddObjectToList(frame, CJString(name));
}

unsigned int CLayoutTest::AddLayout(const char* name, CFrameOverlayOptions* document)
{
    return FrameOverlayOptionsList.AddObjectToList(document, CJString(name));
}

CFrame* CLayoutTest::NewTarget(unsigned int width, unsigned int height)
{
    CFrame* frame = new CFrame;
    frame->Initialize(width, height, 32);
    frame->Fill(CColor(0, 0, 0, 255));
    return frame;
}

unsigned int CLayoutTest::EditorFont() { return FontList.Find("Editor"); }

void CLayoutTest::ExpectStoredFooText(CFrameOverlayOptions& layout, const char* name)
{
    SCOPED_TRACE(name);
    ASSERT_TRUE(layout.WriteAscii("Resources/Written.FOO", 0));
    const std::string written = Read(Data("Resources/Written.FOO"));
    // The copy is written before the stored text is checked, so a new layout without a fixture
    // still leaves its text to look at.
    if (const char* out = std::getenv("ORB_GOLDEN_OUT"))
        WriteWholeFile(std::string(out) + "/" + name, written);
    const std::string fixture = std::string(ORB_FIXTURES_DIR "/layout/") + name;
    const std::string stored = ReadWholeFile(fixture);
    ASSERT_FALSE(stored.empty()) << fixture;
    EXPECT_EQ(written, stored);

    // The stored text, read and written again, is the same text.
    WriteWholeFile(Data("Resources/Stored.FOO"), stored);
    CFrameOverlayOptions read;
    ASSERT_TRUE(read.ReadAscii("Resources/Stored.FOO", 0));
    EXPECT_TRUE(read.IsSame(&layout));
    ASSERT_TRUE(read.WriteAscii("Resources/Again.FOO", 0));
    EXPECT_EQ(Read(Data("Resources/Again.FOO")), stored);
}

// ---- Pixels ----

int CountDifferentPixels(const CFrame& a, const CFrame& b)
{
    // No count of differing pixels can be negative, so -1 makes a comparison with 0 fail for
    // frames of different sizes.
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight())
        return -1;
    int different = 0;
    for (int y = 0; y < int(a.GetHeight()); ++y)
        for (int x = 0; x < int(a.GetWidth()); ++x)
            if (RGBAAt(&a, x, y) != RGBAAt(&b, x, y))
                ++different;
    return different;
}

int CountDrawnPixels(const CFrame& frame, const CRect& rect)
{
    int drawn = 0;
    // Right and bottom are exclusive. A rectangle from -5 to 20 on a frame 16 wide is counted over
    // columns 0 to 15, and one wholly outside the frame gives 0.
    for (int y = std::max(0, rect.top); y < std::min(int(frame.GetHeight()), rect.bottom); ++y)
        for (int x = std::max(0, rect.left); x < std::min(int(frame.GetWidth()), rect.right); ++x)
            if (RGBAAt(&frame, x, y) != kBlack)
                ++drawn;
    return drawn;
}

CRect DrawnBounds(const CFrame& frame)
{
    CRect bounds;
    for (int y = 0; y < int(frame.GetHeight()); ++y)
        for (int x = 0; x < int(frame.GetWidth()); ++x)
            if (RGBAAt(&frame, x, y) != kBlack) {
                // One pixel is a 1 x 1 rectangle, so a lone pixel at (3, 4) gives the bounds (3,
                // 4, 4, 5). The starting rectangle is empty and must not count as a point at the
                // origin, or all bounds would reach back to (0, 0).
                const CRect pixel(x, y, x + 1, y + 1);
                bounds.GrowToIncludeSupportEmpty(&pixel);
            }
    return bounds;
}

// ---- Probes ----

IMPLEMENT_PERSISTENT_CLASS(CTestProbeOverlay, 0.0f)

void CTestProbeOverlay::AddProperties()
{
    Declare<CTestProbeOverlay>().Point("Position", &CTestProbeOverlay::m_Position);
}

CTestProbeOverlay::CTestProbeOverlay() { InitProperties(); }

CTestProbeOverlay::~CTestProbeOverlay() { FreeProperties(); }

void CTestProbeOverlay::Draw(CDrawParams* params)
{
    // The transform is only recorded. The point below goes to the plain m_Position, so a test
    // reads offset, scale and rotation from m_Draws and not from the pixels.
    m_Draws.push_back(CProbeDraw{params->m_Opacity, params->m_Offset, params->m_Scale, params->m_RotationDegrees,
                                 params->m_Time, params->m_bIsAnimating, params->m_WindowOffset, params->m_pOptions,
                                 params->m_pFrame});
    params->m_pFrame->PSet(m_Position.x, m_Position.y, CFrameInterface::WHITE);
}

void CTestProbeOverlay::Move(int dx, int dy) { m_Position += CPoint(dx, dy); }

IMPLEMENT_PERSISTENT_CLASS(CTestButtonOverlay, 0.0f)

void CTestButtonOverlay::AddProperties() {}

CTestButtonOverlay::CTestButtonOverlay() { InitProperties(); }

CTestButtonOverlay::~CTestButtonOverlay() { FreeProperties(); }

CJButton* CTestButtonOverlay::CreateButtonMovedBy(CTextSubstitutionList* substitutions, const CPoint& offset)
{
    // The offset is recorded before the null return, so a test can check what was asked for
    // although no button comes back.
    m_Offsets.push_back(offset);
    m_pLastSubstitutions = substitutions;
    return nullptr;
}
