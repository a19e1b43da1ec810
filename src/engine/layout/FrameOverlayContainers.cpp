// Conditional and nested layout items.
#include "layout/FrameOverlayContainers.h"

#include "image/OffsetProxyFrame.h"
#include "layout/FrameOverlayOptions.h"
#include "object/PropertyDeclaration.h"
#include "runtime/FileTools.h"

// ======================================================================================
// Conditional
// ======================================================================================

IMPLEMENT_PERSISTENT_CLASS(CConditionalFrameOverlay, 0.0f)

void CConditionalFrameOverlay::AddProperties()
{
    using C = CConditionalFrameOverlay;
    // Passes drawing and name searches on to other items. The conditional item evaluates its text
    // with the substitutions at hand each time, and both Draw and FindChildOverlay choose through
    // GetChosenOverlay, so equal substitutions lead both to the same child. The nested item looks
    // its layout up by index on each call and keeps no pointer to it. It applies its position
    // twice over: to the target frame when drawing and to the caller's offset when searching.
    auto d = Declare<C>();
    d.String("String To Check", &C::m_StringToCheck).Default("%s[Something]");
    d.PObject("Overlay To Draw When String Is Not Empty", &C::m_pOverlayWhenNotEmpty);
    d.PObject("Overlay To Draw When String Is Empty", &C::m_pOverlayWhenEmpty);
}

CConditionalFrameOverlay::CConditionalFrameOverlay() { InitProperties(); }

CConditionalFrameOverlay::~CConditionalFrameOverlay() { FreeProperties(); }

void CConditionalFrameOverlay::GetDescription(CJString& out, const char* suffix)
{
    Describe(out, suffix, m_StringToCheck);
}

CFrameOverlay* CConditionalFrameOverlay::GetChosenOverlay(CTextSubstitutionList* substitutions) const
{
    const CJString text = SubstituteText(m_StringToCheck, substitutions);
    // Only the exact text "0" counts as empty besides the empty string; "00" or a single blank
    // selects the not-empty child.
    const bool notEmpty = text.GetLen() > 0 && text.Compare("0") != 0;
    return notEmpty ? m_pOverlayWhenNotEmpty : m_pOverlayWhenEmpty;
}

void CConditionalFrameOverlay::Draw(CDrawParams* params)
{
    if (CFrameOverlay* chosen = GetChosenOverlay(params->m_pSubstitutions))
        chosen->Draw(params);
}

// Which child will be drawn depends on substitutions that are not known here, so both move;
// otherwise the item would jump when the text changes.
void CConditionalFrameOverlay::Move(int dx, int dy)
{
    if (m_pOverlayWhenEmpty)
        m_pOverlayWhenEmpty->Move(dx, dy);
    if (m_pOverlayWhenNotEmpty)
        m_pOverlayWhenNotEmpty->Move(dx, dy);
}

CFrameOverlay* CConditionalFrameOverlay::FindChildOverlay(const char* name, CTextSubstitutionList* substitutions,
                                                          CPoint* offset)
{
    // The child that is not chosen is never searched, so a name may be found with one substitution
    // list and missed with another.
    if (CFrameOverlay* chosen = GetChosenOverlay(substitutions))
        return chosen->FindChildOverlay(name, substitutions, offset);
    return HasID(name) ? this : nullptr;
}

// ======================================================================================
// Nested layout
// ======================================================================================

IMPLEMENT_PERSISTENT_CLASS(CNestedFooFrameOverlay, 1.0f)

void CNestedFooFrameOverlay::AddProperties()
{
    using C = CNestedFooFrameOverlay;
    auto d = Declare<C>();
    d.Point("Positon", &C::m_Position);
    d.List("Foo File", &C::m_FooFile, &FrameOverlayOptionsList);
}

CNestedFooFrameOverlay::CNestedFooFrameOverlay() { InitProperties(); }

CNestedFooFrameOverlay::~CNestedFooFrameOverlay() { FreeProperties(); }

void CNestedFooFrameOverlay::GetDescription(CJString& out, const char* suffix)
{
    CJString name;
    if (m_FooFile < FrameOverlayOptionsList.GetNumItems())
        name = FrameOverlayOptionsList.GetJString(m_FooFile);
    Describe(out, suffix, CJString(GetFileNameFromPathName(name.GetCharPtr())));
}

void CNestedFooFrameOverlay::Move(int dx, int dy) { m_Position += CPoint(dx, dy); }

void CNestedFooFrameOverlay::Draw(CDrawParams* params)
{
    const CFrameOverlayOptions* layout = FrameOverlayOptionsList.GetObject(m_FooFile);
    if (!layout)
        return;
    CDrawTargetScope restore(params);
    // The proxy takes the negated position: for items to appear 40 to the right and 10 down, it
    // gets (-40, -10). Negating in 64 bits avoids the overflow that the smallest int would cause.
    // It has to read m_pFrame before the next line replaces it.
    COffsetProxyFrame moved(params->m_pFrame, ClampCoordinate(-int64_t(m_Position.x)),
                            ClampCoordinate(-int64_t(m_Position.y)));
    params->m_pFrame = &moved;
    layout->ApplyToFrame(params);
}

CFrameOverlay* CNestedFooFrameOverlay::FindChildOverlay(const char* name, CTextSubstitutionList* substitutions,
                                                        CPoint* offset)
{
    const CPoint before = offset ? *offset : CPoint(0, 0);
    // Offsets add up through nested levels: an incoming (100, 0) and a position of (40, 10) give
    // (140, 10) for the search inside.
    if (offset)
        *offset = CPoint(ClampCoordinate(int64_t(before.x) + m_Position.x),
                         ClampCoordinate(int64_t(before.y) + m_Position.y));
    if (const CFrameOverlayOptions* layout = FrameOverlayOptionsList.GetObject(m_FooFile))
        if (CFrameOverlay* found = layout->FindOverlay(name, substitutions, offset))
            return found;
    // On a miss the saved value is put back, so that later searches by the caller do not start
    // displaced. Subtracting the position would not do, since the clamping may have changed the
    // sum. A match on this item's own ID therefore also reports the offset without its position.
    if (offset)
        *offset = before;
    return HasID(name) ? this : nullptr;
}
