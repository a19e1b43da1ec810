// The palette's layer list and the layers' view and edit flags.
#include "game/editor/LayerList.h"

#include <algorithm>
#include <string>

#include "game/core/Orbalith.h"
#include "gui/JWindowControls.h"
#include "image/FrameList.h"
#include "runtime/Command.h"
#include "runtime/VirtualArray.h"

namespace {

// The frame of the default frame list with the name, or null when it has none.
CFrame* FindFrame(const char* name)
{
    const unsigned int index = DefaultFrameList.Find(name);
    return index != CVirtualArray::NotFound ? DefaultFrameList.GetObject(index) : nullptr;
}

// An index past the end reads as off, so callers may ask about any layer number, even before the
// flags are set up.
bool FlagOf(const CArrayPOD<bool>& flags, unsigned int layer) { return layer < flags.GetCount() && flags[layer]; }

}  // namespace

// The flags are static: all layer lists share them, and they outlast the window, so a list opened
// later shows the same choices.
CArrayPOD<bool> CLayerList::s_LayerVisability;
CArrayPOD<bool> CLayerList::s_LayersEditing;

CLayerList::CLayerList(const CJWindow* parent) : CJSolidWindow(parent)
{
    // The flags must exist before FillList, which reads them for the state of the boxes.
    SetUpFlagsOnce();
    FillList();
}

void CLayerList::SetUpFlagsOnce()
{
    // Flags already present come from an earlier list and are kept, so opening another list does
    // not reset them.
    if (s_LayerVisability.GetCount() != 0)
        return;
    for (unsigned int layer = 0; layer < kNumEditingLayers; ++layer) {
        s_LayerVisability.Add(false);
        s_LayersEditing.Add(false);
    }
    // At the start the background and the bricks are visible and only the bricks can be edited;
    // the canvas art is neither.
    s_LayerVisability[eBackgroundLayer] = true;
    s_LayerVisability[eBrickLayer] = true;
    s_LayersEditing[eBrickLayer] = true;
}

CLayerList::~CLayerList() = default;

CJString CLayerList::GetLayerName(unsigned int layer)
{
    if (layer < kNumEditingLayers)
        return LayerIDsTable.GetJString(layer);
    CJString name = LayerIDsTable.GetJString(eCanvasArtLayer);
    name += " ";
    // Higher numbers are named as further canvas art layers. Layer 2 is the first and has no
    // number, so layer 3 becomes "Canvas Art Layer 2".
    name += CJString(std::to_string(layer - 1).c_str());
    return name;
}

void CLayerList::FillList()
{
    // This ends only because deleting a child takes it off the window's list, which makes the next
    // child the first.
    while (CJWindow* child = GetFirstChild())
        delete child;

    CFrame* viewChecked = FindFrame("ViewLayerChecked");
    CFrame* editChecked = FindFrame("EditLayerChecked");
    CFrame* unchecked = FindFrame("LayerUnchecked");
    // A square box of the images (those found), its state the layer's flag.
    auto makeBox = [&](int layer, bool checked, const char* verb, CFrame* checkedImage,
                       void (CLayerList::*clicked)(int, CJCheckBox*)) {
        auto* box = new CJImageCheckBox(this, CJString(), nullptr);
        // The command carries the layer and the box, so one handler per kind of box serves all the
        // rows.
        box->SetCommand(new CObjectFunction2ParamCommand<CLayerList, int, CJCheckBox*>(this, clicked, layer, box));
        box->SetValue(checked ? 1u : 0u);
        CJString tip(verb);
        tip += GetLayerName(unsigned(layer));
        box->SetToolTip(&tip, 1);
        if (checkedImage)
            box->SetCheckImage(checkedImage);
        if (unchecked) {
            box->SetDefaultImage(unchecked);
            box->SetPressImage(unchecked);
        }
        box->SetWidth(box->GetHeight());
        return box;
    };

    CJWindow* previousLabel = nullptr;
    // Counting down puts the canvas art in the top row and the background in the bottom one. The
    // counter is signed because an unsigned one could never fall below 0 to end the loop.
    for (int layer = eCanvasArtLayer; layer >= 0; --layer) {
        auto* label = new CJStatic(this, GetLayerName(unsigned(layer)));
        CJImageCheckBox* view = makeBox(layer, GetIsLayerVisible(unsigned(layer)), "View ", viewChecked,
                                        &CLayerList::ViewCheckedBoxClicked);
        CJImageCheckBox* edit = makeBox(layer, FlagOf(s_LayersEditing, unsigned(layer)), "Edit ", editChecked,
                                        &CLayerList::EditingCheckedBoxClicked);
        if (!previousLabel) {
            AddChild(label, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
            // Leaves room for the two boxes to the left of the label: with boxes 16 wide it moves
            // right by 36. The later labels are placed below this one.
            label->SetXPos(label->GetPos().left + edit->GetWidth() + view->GetWidth() + 4);
        } else {
            AddChild(label, eWinPosBelow, previousLabel, kDefaultSpacing, kDefaultSpacing, 0);
        }
        AddChild(edit, eWinPosLeftOfPrevious, nullptr, 1, kDefaultSpacing, 0);
        // Centres the box on its label: a box 16 high beside a label 20 high at top 10 is placed
        // at 12.
        edit->SetYPos(label->GetPos().top + (label->GetHeight() - edit->GetHeight()) / 2);
        // Added after the edit box, so it lands to the left of that box and a row reads view,
        // edit, name.
        AddChild(view, eWinPosLeftOfPrevious, nullptr, 1, kDefaultSpacing, 0);
        previousLabel = label;
    }

    // The list is as large as its rows.
    int right = 0;
    int bottom = 0;
    for (CJWindow* child = GetFirstChild(); child; child = child->GetNext()) {
        right = std::max(right, int(child->GetPos().right));
        bottom = std::max(bottom, int(child->GetPos().bottom));
    }
    SetSize(right + GetEdgeMargin(), bottom + GetEdgeMargin());
}

void CLayerList::ViewCheckedBoxClicked(int layer, CJCheckBox* box)
{
    if (layer < 0 || unsigned(layer) >= s_LayerVisability.GetCount() || !box)
        return;
    s_LayerVisability[unsigned(layer)] = box->GetValue() != 0;
    // Showing or hiding a layer changes the drawn background, so all of it is redrawn, provided
    // that the game object exists.
    if (pOrbalithTheGame)
        pOrbalithTheGame->InvalidateWholeBackground();
}

void CLayerList::EditingCheckedBoxClicked(int layer, CJCheckBox* box)
{
    if (layer < 0 || unsigned(layer) >= s_LayersEditing.GetCount() || !box)
        return;
    s_LayersEditing[unsigned(layer)] = box->GetValue() != 0;
}

bool CLayerList::GetIsLayerVisible(unsigned int layer) { return FlagOf(s_LayerVisability, layer); }

bool CLayerList::GetIsLayerEditable(unsigned int layer)
{
    // A hidden layer cannot be edited even when its edit box is ticked. The edit flag itself is
    // kept, so showing the layer makes it editable again.
    return FlagOf(s_LayersEditing, layer) && FlagOf(s_LayerVisability, layer);
}
