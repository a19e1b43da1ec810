// The front end's pictures and one-shot effects.
#include "game/frontend/FrontEndPictures.h"

#include "gui/SequenceWindow.h"
#include "gui/WindowedBrowsableImage.h"
#include "image/FrameList.h"
#include "image/SequenceList.h"
#include "layout/FrameOverlayBasicOverlays.h"
#include "layout/FrameOverlayImageOverlays.h"

namespace {

// A picture window of the item; the pages' pictures never report clicks themselves, so a click
// on one reaches the button under it.
CWindowedBrowsableImage* MakePicture(CJWindow* parent, CImageBrowserItemBridge* item)
{
    auto* picture = new CWindowedBrowsableImage(parent);
    picture->SetNotifyOnClick(false);
    picture->SetItem(item);
    return picture;
}

// The casts let callers pass in whatever window they have: null, a window of another class, or a
// picture whose item is not a sequence all give null.
CSequenceBrowserItem* SequenceItemOf(const CJWindow* window)
{
    auto* picture = dynamic_cast<const CWindowedBrowsableImage*>(window);
    return picture ? dynamic_cast<CSequenceBrowserItem*>(picture->GetItem()) : nullptr;
}

}  // namespace

CWindowedBrowsableImage* MakeSequencePicture(CJWindow* parent, unsigned int sequenceIndex)
{
    // Index 0 stands for no sequence, and the upper bound keeps an index past the end from
    // reaching the item: with 40 entries in the list, 1 to 39 make a picture.
    if (sequenceIndex == 0 || sequenceIndex >= DefaultSequenceList.GetNumItems())
        return nullptr;
    return MakePicture(parent, new CSequenceBrowserItem(DefaultSequenceList.GetVirtualTree(), sequenceIndex));
}

// The item's run-time class decides. An image is looked up in the frame list here, while a
// sequence goes through MakeSequencePicture, which does its own range check. A null item fails
// both tests and ends at the last return.
CWindowedBrowsableImage* MakeItemPicture(CJWindow* parent, const CFrameOverlay* item)
{
    if (item && item->IsA(CFrameOverlayFrameOverlay::SGetClassInfo())) {
        const unsigned int image = static_cast<const CFrameOverlayFrameOverlay*>(item)->m_Image;
        if (image == 0 || image >= DefaultFrameList.GetNumItems())
            return nullptr;
        return MakePicture(parent, new CFrameBrowserItem(DefaultFrameList.GetVirtualTree(), image));
    }
    if (item && item->IsA(CFrameOverlaySequenceOverlay::SGetClassInfo()))
        return MakeSequencePicture(parent, static_cast<const CFrameOverlaySequenceOverlay*>(item)->m_Sequence);
    return nullptr;
}

CWindowedBrowsableImage* AddPicture(CJWindow* window, CWindowedBrowsableImage* picture, CWinPosType kind, bool inFront)
{
    // Passing a null picture through lets a caller nest the Make functions directly in this call.
    // With a null window the picture comes back without having been added, so it is still the
    // caller's to place or delete.
    if (!window || !picture)
        return picture;
    const unsigned int style = eWinStylePixels | eWinStyleNoGrowParent;
    if (inFront)
        window->AddChildAsFirst(picture, kind, nullptr, 0, 0, style);
    else
        window->AddChild(picture, kind, nullptr, 0, 0, style);
    return picture;
}

unsigned int GetPictureSequence(const CJWindow* window)
{
    CSequenceBrowserItem* item = SequenceItemOf(window);
    // An item without a tree counts as showing nothing, so its index is not reported.
    return item && item->GetTree() ? item->GetIndex() : 0;
}

void PausePicture(CWindowedBrowsableImage* picture)
{
    if (CSequenceBrowserItem* item = SequenceItemOf(picture))
        item->Pause();
}

bool IsPicturePaused(const CJWindow* window)
{
    CSequenceBrowserItem* item = SequenceItemOf(window);
    // False does not prove that something is playing: a window without a sequence item also
    // answers false.
    return item && !item->IsPlaying();
}

// The answered pointer is good only until the sequence has finished, because the window then
// deletes itself. A caller that keeps it must not use it after that.
CSequenceWindow* PlayEffectOver(CJWindow* control, unsigned int sequenceIndex)
{
    if (sequenceIndex == 0)
        return nullptr;
    CSequenceWindow* effect = CSequenceWindow::SpawnOverControlAndDeleteWhenDonePlaying(sequenceIndex, control);
    if (effect)
        effect->SetAlwaysOnTopFlag(true);
    return effect;
}

CSequenceWindow* PlayEffectAt(CJWindow* parent, const CPoint& centre, unsigned int sequenceIndex)
{
    if (sequenceIndex == 0)
        return nullptr;
    CSequenceWindow* effect = CSequenceWindow::SpawnAtPositionAndDeleteWhenDonePlaying(sequenceIndex, centre, parent);
    if (effect)
        effect->SetAlwaysOnTopFlag(true);
    return effect;
}
