// Screen layouts ("FOO" files) read as outside data: the text form of a layout document, or,
// after a first line "*BIN", its binary form; a layout that reads is then used as the screens
// and the layout editor use one: asked for live buttons, drawn onto a small frame in play and in
// editor view (at time 0, as the screens draw) with those buttons painted in their places,
// searched by name and written again. The lists its items name hold a few frames, sequences, a
// font (also the windows' font) and a layout that nests the first layout of the list.
#include <cstring>
#include <memory>
#include <string>

#include "FuzzTarget.h"
#include "blit/Blit.h"
#include "blit/BlitTypeList.h"
#include "gui/JWindowControls.h"
#include "image/Frame.h"
#include "image/FrameList.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "layout/FrameOverlayBasicOverlays.h"
#include "layout/FrameOverlayContainers.h"
#include "layout/FrameOverlayImageOverlays.h"
#include "layout/FrameOverlayOptions.h"
#include "layout/FrameOverlayTimeline.h"
#include "layout/FrameOverlayWindowOverlays.h"
#include "layout/TextSubstitution.h"
#include "object/ObjectStream.h"
#include "object/PropertyArrayProperty.h"
#include "runtime/MemFile.h"
#include "text/FontList.h"

namespace {

template <class T>
T* New()
{
    T* item = new T;
    item->ResetToDefault();
    return item;
}

void SetText(CLocalizedStringProperty* text, const char* english)
{
    text->GetEnglishString() = english;
    text->EnglishChanged_FixLocal();
}

CFrameOverlay* AddItem(CFrameOverlayOptions* layout, CFrameOverlay* item)
{
    return AppendToItemArray(layout, &CFrameOverlayOptions::m_NumOverlays, &CFrameOverlayOptions::m_ListOfOverlays,
                             item);
}

// The items the layouts may name: frames "F0" to "F3", sequences "S0" and "S1", the font
// "Fuzz" (the default face) and the layout "Inner", which nests the list's first layout.
void MakeLists()
{
    static bool s_Made = false;
    if (s_Made)
        return;
    s_Made = true;
    CFrame::SetDefaultGraphicBitDepth(32);
    CBlitType::LoadAndSetGamePaletteFromBMP("GamePalette", "Palettes");
    for (int i = 0; i < 4; ++i) {
        CFrame* frame = new CFrame;
        frame->Initialize(6, 5, 32);
        frame->Fill(CColor(60 * i, 255 - 60 * i, 90, 255 - 40 * i));
        frame->SetUpperLeftOffset(-i, -1);
        const std::string name = 'F' + std::to_string(i);
        DefaultFrameList.AddObjectToList(frame, CJString(name.c_str()));
    }
    for (int i = 0; i < 2; ++i) {
        CSequence* sequence = New<CSequence>();
        sequence->m_BlitType = CBlitTypeList::Instance()->Find("Transparent Mask");
        CFrame* frame = new CFrame;
        frame->Initialize(8 + 8 * i, 6, 32);
        frame->Fill(CColor(200, 100 * i, 40, 200));
        sequence->AddFrame(frame, false, false);
        sequence->RecalculateBounds();
        DefaultSequenceList.AddObjectToList(sequence, CJString(i ? "S1" : "S0"));
    }
    CFont* font = New<CFont>();
    font->SetPointSize(8.0f);
    FontList.AddObjectToList(font, CJString("Fuzz"));
    CJWindow::pGlobalSystemFont = font;
    CFrameOverlayOptions* inner = New<CFrameOverlayOptions>();
    CBoxFrameOverlay* box = New<CBoxFrameOverlay>();
    box->m_Size = CPoint(5, 5);
    AddItem(inner, box);
    AddItem(inner, New<CNestedFooFrameOverlay>());
    FrameOverlayOptionsList.AddObjectToList(inner, CJString("Inner"));
}

CTextSubstitutionList* Values()
{
    static CTextSubstitutionList* s_pValues = [] {
        CTextSubstitutionList* values = New<CTextSubstitutionList>();
        values->AddSubstitution("%s[Value]", "3");
        values->AddSubstitution("%s[MaxValue]", "4");
        values->AddSubstitution("%s[Range]", "-8");
        values->AddSubstitution("%s[Something]", "1.5");
        values->AddSubstitution("%s[Number]", 1);
        values->AddSubstitution("%s[Name]", "Fuzz %s[Name]");
        return values;
    }();
    return s_pValues;
}

}  // namespace

ORB_FUZZ_TARGET(layout_file)
{
    if (size > 0x10000)
        return 0;
    MakeLists();
    const bool binary = size >= 5 && std::memcmp(data, "*BIN\n", 5) == 0;
    std::unique_ptr<CObject> object;
    if (binary) {
        CFrameOverlayOptions* layout = New<CFrameOverlayOptions>();
        object.reset(layout);
        CObjectStream stream;
        CMemFileBuf* buffer = new CMemFileBuf();
        buffer->Write(data + 5, size - 5);
        buffer->SeekAbsolute(0);
        stream.Open(buffer, FILE_READ, CObjectStream::eReferencesOff);
        stream.SetDataIsFromOutside(true);
        if (!layout->ReadBin(&stream) || stream.GetLoadHasFailed())
            return 0;
    } else {
        unsigned char* copy = new unsigned char[size ? size : 1];
        std::memcpy(copy, data, size);
        CJString error;
        object.reset(CObject::NewAndLoad(new CMemFileBuf(copy, uint32_t(size), true), 0, nullptr, false, true, false,
                                         &error, true));
    }
    if (!object || !object->IsA(CFrameOverlayOptions::SGetClassInfo()))
        return 0;
    const CFrameOverlayOptions& layout = static_cast<const CFrameOverlayOptions&>(*object);

    // The buttons a screen asks for (a button item links itself to one it paints); deleted
    // before the layout.
    std::unique_ptr<CJButton> buttons[] = {std::unique_ptr<CJButton>(layout.CreateButton("Slot", Values())),
                                           std::unique_ptr<CJButton>(layout.CreateButton("Play", Values())),
                                           std::unique_ptr<CJButton>(layout.CreateButton("Check", nullptr))};
    CFrame target;
    target.Initialize(64, 48, 32);
    for (const bool editorView : {false, true}) {
        CFrameOverlay::CDrawParams params;
        params.m_pFrame = &target;
        params.m_pSubstitutions = Values();
        params.m_bEditorView = editorView;
        params.m_MousePosition = CPoint(10, 10);
        layout.ApplyToFrame(&params);
    }
    CPoint offset(0, 0);
    layout.FindOverlay("Slot", Values(), &offset);
    layout.FindPositionMarker("Slot");
    OrbFuzz::WriteObjectText(*object, false);
    return 0;
}

ORB_FUZZ_SEEDS(layout_file)
{
    MakeLists();
    // One item of every kind, naming the lists' items.
    CFrameOverlayOptions layout;
    layout.ResetToDefault();
    layout.m_TextFont = FontList.Find("Fuzz");
    CFrameOverlayTextOverlay* text = New<CFrameOverlayTextOverlay>();
    text->m_TextBoundsHeight = 10;
    text->m_bScaleTextToFitBox = true;
    AddItem(&layout, text);
    AddItem(&layout, New<CFrameOverlayFrameOverlay>());
    CFrameOverlayPositionMarker* marker = New<CFrameOverlayPositionMarker>();
    marker->m_ID = "Slot";
    marker->m_Position = CPoint(4, 4);
    AddItem(&layout, marker);
    CFrameOverlaySequenceOverlay* sequence = New<CFrameOverlaySequenceOverlay>();
    sequence->m_Scale = 2.0f;
    AddItem(&layout, sequence);
    AddItem(&layout, New<CFrameOverlayTextMadeOfImagesOverlay>());
    CArrayOfImagesFrameOverlayOverlay* images = New<CArrayOfImagesFrameOverlayOverlay>();
    static_cast<CPropertyArrayProperty*>(CArrayOfImagesFrameOverlayOverlay::SGetClassInfo()->FindPropertyByMember(
                                             &CArrayOfImagesFrameOverlayOverlay::m_NumSequenceIndexes))
        ->AddItem(AsInstanceData(images));
    AddItem(&layout, images);
    AddItem(&layout, New<CArrayOfFramesFrameOverlayOverlay>());
    CArrayIndexFrameOverlay* chooser = New<CArrayIndexFrameOverlay>();
    AppendToItemArray(chooser, &CArrayIndexFrameOverlay::m_NumOverlays, &CArrayIndexFrameOverlay::m_pOverlayArray,
                      New<CBoxFrameOverlay>());
    AddItem(&layout, chooser);
    AddItem(&layout, New<CThermometerFrameOverlay>());
    COffsetScaledAmountFrameOverlay* moved = New<COffsetScaledAmountFrameOverlay>();
    moved->m_pOverlay = New<CBoxFrameOverlay>();
    AddItem(&layout, moved);
    CConditionalFrameOverlay* conditional = New<CConditionalFrameOverlay>();
    conditional->m_pOverlayWhenNotEmpty = New<CFrameOverlayPositionMarker>();
    AddItem(&layout, conditional);
    CNestedFooFrameOverlay* nested = New<CNestedFooFrameOverlay>();
    nested->m_FooFile = FrameOverlayOptionsList.Find("Inner");
    AddItem(&layout, nested);
    CFrameOverlayTimeline* timeline = New<CFrameOverlayTimeline>();
    timeline->m_bShouldCacheFrame = true;
    timeline->m_bUseMotionBlur = true;
    AppendToItemArray(timeline, &CFrameOverlayTimeline::m_NumOffsetMilestones,
                      &CFrameOverlayTimeline::m_OffsetMilestoneList, New<CFrameOverlayOffsetMilestone>());
    AppendToItemArray(timeline, &CFrameOverlayTimeline::m_NumOverlays, &CFrameOverlayTimeline::m_ListOfOverlays,
                      New<CBoxFrameOverlay>());
    // A button the timeline paints in its place.
    CFrameOverlayButton* play = New<CFrameOverlayButton>();
    play->m_ID = "Play";
    SetText(&play->m_Title, "%s[Name]");
    SetText(&play->m_ToolTipText, "Go");
    play->m_Position = CPoint(20, 10);
    play->m_HotSpotJustification = 1;
    play->m_HoverScaleMultiplier = 0.5f;
    AppendToItemArray(timeline, &CFrameOverlayTimeline::m_NumOverlays, &CFrameOverlayTimeline::m_ListOfOverlays,
                      static_cast<CFrameOverlay*>(play));
    AddItem(&layout, timeline);
    // The window items: a painted frame window and button, an image check box drawn in layout
    // order, and a button placed by its images.
    CFrameOverlayJWindowOverlay* window = New<CFrameOverlayJWindowOverlay>();
    window->m_Size = CPoint(40, 30);
    SetText(&window->m_Title, "%s[Name]");
    AddItem(&layout, window);
    CFrameOverlayJButtonOverlay* painted = New<CFrameOverlayJButtonOverlay>();
    SetText(&painted->m_Title, "OK");
    AddItem(&layout, painted);
    CFrameOverlayButton* check = New<CFrameOverlayButton>();
    check->m_ID = "Check";
    check->m_bIsAToggleableCheckBox = true;
    check->m_CheckBoxCheckedImage = 1;
    check->m_CheckBoxUncheckedImage = 2;
    check->m_bDrawInFooOrder = true;
    check->m_MaximumSize = CPoint(20, 8);
    AddItem(&layout, check);
    CFrameOverlayButton* pictured = New<CFrameOverlayButton>();
    pictured->m_NormalImage = 1;
    pictured->m_HoverImage = 2;
    pictured->m_PressedImage = 3;
    pictured->m_bGetPositionFromImages = true;
    pictured->m_bDrawTitleAndImage = true;
    AddItem(&layout, pictured);
    seeds.push_back(OrbFuzz::WriteObjectText(layout, false));
    seeds.push_back("*BIN\n" + OrbFuzz::WriteObjectBinary(layout, false));
    // The empty layout, as the shipped "!None" is.
    CFrameOverlayOptions none;
    none.ResetToDefault();
    seeds.push_back(OrbFuzz::WriteObjectText(none, false));
}
