// The layout document: its drawing pass, its searches by name, and the layout list.
#include "layout/FrameOverlayOptions.h"

#include "image/FrameList.h"
#include "layout/FrameOverlayBasicOverlays.h"
#include "layout/TextSubstitution.h"
#include "object/PropertyDeclaration.h"
#include "text/FontList.h"

// Draws a layout by running through its items in list order, and finds items in it by name for
// callers that want a marker or a button. Both ApplyToFrame overloads end in the one that takes
// the draw parameters, and both typed lookups go through FindOverlay. Drawing and searching each
// hold a flag of their own on the layout, so a layout reached again from its own items stops there
// instead of recursing. The global layout list at the end can be built repeatedly.
IMPLEMENT_PERSISTENT_CLASS(CFrameOverlayOptions, 0.0f)

void CFrameOverlayOptions::AddProperties()
{
    auto d = Declare<CFrameOverlayOptions>();
    d.List("Text Font", &CFrameOverlayOptions::m_TextFont, &FontList);
    d.List("Preview/Frame To Preview On", &CFrameOverlayOptions::m_PreviewFrame, &DefaultFrameList);
    d.PropertyArray("Text Overlays", &CFrameOverlayOptions::m_NumOverlays, &CFrameOverlayOptions::m_ListOfOverlays,
                    CPObjectElement<CFrameOverlay>("Array Item"))
        .Capacity(&CFrameOverlayOptions::m_OverlayCapacity);
    d.PObject("Preview/Preview Text Substitution List", &CFrameOverlayOptions::m_pPreviewTextSubstitutionList);
}

CFrameOverlayOptions::CFrameOverlayOptions() { InitProperties(); }

CFrameOverlayOptions::~CFrameOverlayOptions() { FreeProperties(); }

namespace {

// Sets the flag for the lifetime of the scope.
class CFlagScope {
public:
    // The destructor clears the flag rather than restoring its old value, so a scope may only be
    // opened after the flag has been tested as clear.
    explicit CFlagScope(bool& flag) : m_Flag(flag) { m_Flag = true; }
    ~CFlagScope() { m_Flag = false; }
    CFlagScope(const CFlagScope&) = delete;
    CFlagScope& operator=(const CFlagScope&) = delete;

private:
    bool& m_Flag;
};

}  // namespace

void CFrameOverlayOptions::ApplyToFrame(CFrameInterface* frame, CTextSubstitutionList* substitutions, bool editorView,
                                        const CPoint* mousePosition) const
{
    CFrameOverlay::CDrawParams params;
    params.m_pFrame = frame;
    params.m_pSubstitutions = substitutions;
    params.m_bEditorView = editorView;
    // Without a mouse position the parameters keep their initial one. They are local to this call,
    // so a tool tip set by an item is only available to callers of the other overload.
    if (mousePosition)
        params.m_MousePosition = *mousePosition;
    ApplyToFrame(&params);
}

void CFrameOverlayOptions::ApplyToFrame(CFrameOverlay::CDrawParams* params) const
{
    if (m_bBeingDrawn)
        return;
    CFlagScope drawing(m_bBeingDrawn);
    params->m_pOptions = this;
    // Items added during the pass wait for the next one, and the second test in the loop stops it
    // early if the list shrinks.
    const unsigned int count = m_NumOverlays;
    for (unsigned int i = 0; i < count && i < m_NumOverlays; ++i) {
        CFrameOverlay* item = m_ListOfOverlays[i];
        if (!item)
            continue;
        // The opacity is saved and put back around each item, so one item's fade does not carry
        // over to the next. An item at 0.5 in a layout drawn at 0.8 gets 0.4.
        const float opacity = params->m_Opacity;
        params->m_bIsAnimating = false;
        if (item->m_Opacity < 1.0f || opacity < 1.0f)
            params->m_Opacity = item->m_Opacity * opacity;
        item->Draw(params);
        params->m_Opacity = opacity;
    }
}

CFrameOverlay* CFrameOverlayOptions::FindOverlay(const char* name, CTextSubstitutionList* substitutions,
                                                 CPoint* offset) const
{
    if (m_bBeingSearched)
        return nullptr;
    // The scope clears the flag on the early return from the loop too.
    CFlagScope searching(m_bBeingSearched);
    for (unsigned int i = 0; i < m_NumOverlays; ++i)
        if (CFrameOverlay* item = m_ListOfOverlays[i])
            if (CFrameOverlay* found = item->FindChildOverlay(name, substitutions, offset))
                return found;
    return nullptr;
}

CFrameOverlayPositionMarker* CFrameOverlayOptions::FindPositionMarker(const char* name) const
{
    // Both pointers are null here and reach the items unchanged, so every FindChildOverlay must
    // cope with that.
    CFrameOverlay* found = FindOverlay(name, nullptr, nullptr);
    return found && found->IsA(CFrameOverlayPositionMarker::SGetClassInfo())
               ? static_cast<CFrameOverlayPositionMarker*>(found)
               : nullptr;
}

CJButton* CFrameOverlayOptions::CreateButton(const char* name, CTextSubstitutionList* substitutions) const
{
    CPoint offset(0, 0);
    CFrameOverlay* found = FindOverlay(name, substitutions, &offset);
    // The cast gives null both when nothing was found and when the found item cannot make buttons,
    // so one test covers both.
    CFrameOverlayButtonSource* source = dynamic_cast<CFrameOverlayButtonSource*>(found);
    return source ? source->CreateButtonMovedBy(substitutions, offset) : nullptr;
}

// ---- The layout list ----

CFrameOverlayOptionsList FrameOverlayOptionsList;

void CFrameOverlayOptionsList::SetImageBrowserBridgeFactory(CImageBrowserBridgeFactory factory)
{
    m_pBrowserFactory = factory;
    // An entry that already exists is updated as well, so the factory may be set before or after
    // the list is registered.
    if (CFileListListItem* entry = CFileListList::Instance()->GetListInfo(this))
        entry->m_pImageBrowserBridgeFactory = factory;
}

void BuildFrameOverlayOptionsList()
{
    // The list registers under its name once; a later call only lists the folder afresh.
    static bool s_Registered = false;
    FrameOverlayOptionsList.BuildObjectList(s_Registered ? nullptr : "Frame Overlay Options", "Resources", 0);
    s_Registered = true;
}
