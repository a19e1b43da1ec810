// Helpers of the layout tests: a temporary data folder with the shipped default face and fonts,
// frames and sequences made in memory and added to their lists, layouts added to the layout
// list, items appended to documents and containers, and the probe items that record what they
// were drawn or asked with.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "BlitTablesScope.h"
#include "FrameTestSupport.h"
#include "TempDataFolder.h"
#include "blit/BlitTypeList.h"
#include "gui/SkinTheme.h"
#include "image/Frame.h"
#include "image/FrameList.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "layout/FrameOverlay.h"
#include "layout/FrameOverlayBasicOverlays.h"
#include "layout/FrameOverlayOptions.h"
#include "object/FileListList.h"
#include "object/PropertyArrayProperty.h"
#include "text/FontList.h"

// The name to register a list under: the name the first time, null once the list is registered.
inline const char* RegistrationName(CObjectFileArray& list, const char* name)
{
    return CFileListList::Instance()->GetListInfo(&list) ? nullptr : name;
}

// The lists layout items name, built over the data folder as the program builds them.
inline void BuildLayoutLists()
{
    BuildFontLists();
    DefaultFrameList.BuildObjectList(RegistrationName(DefaultFrameList, "Frames"), "Resources", 0);
    DefaultSequenceList.BuildObjectList(RegistrationName(DefaultSequenceList, "Sequences"), "Resources", 0);
    CSkinThemeList::Instance()->BuildObjectList(RegistrationName(*CSkinThemeList::Instance(), "Skin Themes"),
                                                "Resources", 0);
    BuildFrameOverlayOptionsList();
}

// Frame i of the test frames: opaque, red 6 * i, green 255 - 6 * i, blue 40.
inline CColor TestFrameColor(unsigned int i) { return CColor(6 * i, 255 - 6 * i, 40, 255); }

// Sets a translatable text's English text and its translation.
inline void SetText(CLocalizedStringProperty* text, const char* english)
{
    text->GetEnglishString() = english;
    text->EnglishChanged_FixLocal();
}

// Appends a list index to an array of indexes of the item (the pictures of the cross-fades).
template <class T>
void AddIndex(T* item, unsigned int T::*count, unsigned int* T::*items, unsigned int value)
{
    auto* property = static_cast<CPropertyArrayProperty*>(T::SGetClassInfo()->FindPropertyByMember(count));
    property->AddItem(AsInstanceData(item));
    (item->*items)[item->*count - 1] = value;
}

inline CFrameOverlay* AddOverlay(CFrameOverlayOptions* document, CFrameOverlay* item)
{
    return AppendToItemArray(document, &CFrameOverlayOptions::m_NumOverlays, &CFrameOverlayOptions::m_ListOfOverlays,
                             item);
}

// A new item of the class with its defaults.
template <class T>
T* NewItem()
{
    T* item = new T;
    item->ResetToDefault();
    return item;
}

// A box item: its rectangle, a fill, no outline.
CFrameOverlay* NewBox(int x, int y, int w, int h, const CColor& fill, const char* id = "");
// A position marker.
CFrameOverlayPositionMarker* NewMarker(const char* id, int x, int y, int w, int h);

// A temporary data folder holding the shipped default face and the "!None" and "Editor" fonts,
// with 40 frames "F00" to "F39" (4 x 4, TestFrameColor(i), hot spot at the top-left corner)
// and the lists built, and the blitters' colour tables (translucent drawing needs them); every
// test leaves the lists empty.
class CLayoutTest : public CTempDataFolderTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A sequence of one frame of the size and colour, its hot spot at the top-left corner, drawn
    // with the blit mode; added to the sequence list under the name. Its index.
    static unsigned int AddSequence(const char* name, unsigned int width, unsigned int height, const CColor& color,
                                    const char* blitType = "Transparent Mask");
    // A frame added to the frame list under the name; its index.
    static unsigned int AddFrame(const char* name, CFrame* frame);
    // The document added to the layout list under the name (owned by the list); its index.
    static unsigned int AddLayout(const char* name, CFrameOverlayOptions* document);
    // A 32-bit frame of the size, all opaque black (kBlack): like the screen, it shows what
    // translucent drawing blends into it.
    static CFrame* NewTarget(unsigned int width, unsigned int height);

    // The index of the font list's "Editor" font.
    static unsigned int EditorFont();
    // The layout's FOO text is the one stored in tests/fixtures/layout under the name (with
    // ORB_GOLDEN_OUT set, it is also written there to be looked at), and the stored text reads
    // back into the same layout and writes the same text again.
    void ExpectStoredFooText(CFrameOverlayOptions& layout, const char* name);

private:
    unsigned int m_OldDepth = 32;
    std::optional<CBlitTablesScope> m_Tables;
};

// ---- Pixels ----

// A pixel of a fresh target, as RGBAAt gives it.
constexpr uint32_t kBlack = 0x000000FFu;

// The number of pixels that differ between two frames of one size (-1 for other sizes).
int CountDifferentPixels(const CFrame& a, const CFrame& b);
// The number of pixels of the rectangle (clipped to the frame) that are not kBlack.
int CountDrawnPixels(const CFrame& frame, const CRect& rect);
// The rectangle around every pixel that is not kBlack (all zero when there is none).
CRect DrawnBounds(const CFrame& frame);

// ---- Probes ----

// What a probe item was drawn with.
struct CProbeDraw {
    float m_Opacity;
    CFPoint m_Offset;
    CFPoint m_Scale;
    float m_Rotation;
    float m_Time;
    bool m_IsAnimating;
    CPoint m_WindowOffset;
    const CFrameOverlayOptions* m_pOptions;
    CFrameInterface* m_pFrame;
};

// An item that draws a 1 x 1 point in its colour at its position and records every draw.
class CTestProbeOverlay : public CFrameOverlay {
    DECLARE_PERSISTENT_CLASS(CTestProbeOverlay, CFrameOverlay)
public:
    CTestProbeOverlay();
    ~CTestProbeOverlay() override;
    using CFrameOverlay::FindChildOverlay;
    void Draw(CDrawParams* params) override;
    void Move(int dx, int dy) override;

    CPoint m_Position;
    std::vector<CProbeDraw> m_Draws;  // not persistent
};

// A button item of the window toolkit as the document sees it: a marker that makes buttons. It
// records the offsets it was asked to move its buttons by and makes none.
class CTestButtonOverlay : public CFrameOverlayPositionMarker, public CFrameOverlayButtonSource {
    DECLARE_PERSISTENT_CLASS(CTestButtonOverlay, CFrameOverlayPositionMarker)
public:
    CTestButtonOverlay();
    ~CTestButtonOverlay() override;
    CJButton* CreateButtonMovedBy(CTextSubstitutionList* substitutions, const CPoint& offset) override;

    std::vector<CPoint> m_Offsets;  // not persistent
    CTextSubstitutionList* m_pLastSubstitutions = nullptr;
};
