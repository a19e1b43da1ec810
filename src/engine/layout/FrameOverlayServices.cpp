// The layout functions the application frame calls.
#include "layout/FrameOverlayServices.h"

#include "app/GameBaseServices.h"
#include "image/Frame.h"
#include "layout/FrameOverlayOptions.h"

namespace {

// An unknown name gives null, which ApplyLayoutToFrame takes as nothing to draw.
const CFrameOverlayOptions* FindLayout(const char* name)
{
    const unsigned int index = FrameOverlayOptionsList.Find(name);
    return index == CVirtualArray::NotFound ? nullptr : FrameOverlayOptionsList.GetObject(index);
}

void ApplyLayoutToFrame(const CFrameOverlayOptions* layout, CFrame* frame, CTextSubstitutionList* substitutions)
{
    // Passing false for the editor view lets timelines apply their animated channels.
    if (layout && frame)
        layout->ApplyToFrame(frame, substitutions, false);
}

// Filled by position, so the order must match the struct's members; static because its address is
// handed over.
const CGameBaseLayoutServices s_Services = {&BuildFrameOverlayOptionsList, &FindLayout, &ApplyLayoutToFrame};

}  // namespace

void InstallFrameOverlayServices() { SetGameBaseLayoutServices(&s_Services); }
