// The text and dot printers: plates, justification, wrapping and the row of dots that keeps its
// place while the count falls.
#include "game/bricks/PrintPlugIn.h"

#include <cmath>

#include "game/core/FrameSelectors.h"
#include "image/ColorProperty.h"
#include "image/FrameInterface.h"
#include "layout/FrameOverlay.h"
#include "object/PropertyDeclaration.h"
#include "object/PropertyTypes.h"
#include "runtime/LevelEditorState.h"
#include "text/FontList.h"

namespace {

// "Wrap Width": the property window shows 0 as "none", while files keep the number.
class CWrapWidthProperty : public CUintProperty {
public:
    using CUintProperty::CUintProperty;
    explicit CWrapWidthProperty(const CWrapWidthProperty* other) : CUintProperty(other) {}
    // Must create this class: a clone made as a plain CUintProperty would lose the WriteAscii
    // override below.
    CProperty* Clone() const override { return new CWrapWidthProperty(this); }
    void WriteAscii(const CInstanceData* instance, CObjectStream* stream) const override
    {
        CJString value;
        value.Format("%u", GetFieldValue(instance));
        stream->WriteLineUnicodeEnabled(&value);
    }
};

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
int RoundToInt(float v) { return int(std::lround(v)); }

}  // namespace

// ---- CPrintPlugIn ----

IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CPrintPlugIn, 1.0f)

void CPrintPlugIn::AddProperties()
{
    using C = CPrintPlugIn;
    auto d = Declare<C>();
    d.Bool("Match Bricks Size And Rotation", &C::m_MatchBrick).Default(true);
}

CPrintPlugIn::CPrintPlugIn() { InitProperties(); }
CPrintPlugIn::~CPrintPlugIn() { FreeProperties(); }
void CPrintPlugIn::Update(CUpdateParams*) {}

// ---- CPrintPlugInNone ----

IMPLEMENT_PERSISTENT_CLASS(CPrintPlugInNone, 1.0f)

void CPrintPlugInNone::AddProperties() {}
CPrintPlugInNone::CPrintPlugInNone() { InitProperties(); }
CPrintPlugInNone::~CPrintPlugInNone() { FreeProperties(); }

// ---- CPrintPlugInPrintFont ----

IMPLEMENT_PERSISTENT_CLASS(CPrintPlugInPrintFont, 1.0f)

void CPrintPlugInPrintFont::AddProperties()
{
    using C = CPrintPlugInPrintFont;
    auto d = Declare<C>();
    d.List<CFirstItemWhenMissingListProperty>("Font", &C::m_Font, &FontList).Default("Fonts/Big White");
    d.Point("Offset", &C::m_Offset);
    d.List("Justification", &C::m_Justification, &JustificationList).Default("Justify Center");
    d.Bool("Draw Background", &C::m_DrawBackground);
    d.Add<CColorRow>("Fill Color", &C::m_FillColor).Default(255, 255, 255, 80).IncludeAlpha();
    d.Add<CColorRow>("Outline Color", &C::m_OutlineColor).Default(255, 255, 255, 150).IncludeAlpha();
    // The range starts at 1, so 0 lies outside it and stays free to mean no wrapping.
    d.Uint<CWrapWidthProperty>("Wrap Width", &C::m_WrapWidth).Units("pixels").Range(1, 9999).SpecialValue(0, "none");
}

CPrintPlugInPrintFont::CPrintPlugInPrintFont() { InitProperties(); }
CPrintPlugInPrintFont::~CPrintPlugInPrintFont() { FreeProperties(); }

CRect CPrintPlugInPrintFont::GetPlateRect(const CJString& text, int x, int y)
{
    CFont* font = FontList.GetObject(m_Font);
    if (!font)
        return CRect();
    // The measuring calls need a width even without wrapping, so the top of the property's range
    // stands in for it.
    const unsigned int limit = m_WrapWidth ? m_WrapWidth : 9999u;
    const int w =
        int(font->GetMaxWidthMultiLineWrappedWithMargins(text, limit, 2, eJustifyLeft, 0, 0, eJustifyLeft, 0, 0, 0));
    const int h =
        int(font->GetHeightMultiLineWrappedWithMargins(text, limit, 2, eJustifyLeft, 0, 0, eJustifyLeft, 0, 0, 0));
    // Halving drops the odd pixel, and the plate is rebuilt from twice this half. A text 101 wide
    // gives half 50 and a plate 102 wide in each of the three placements, the same as a text 100
    // wide.
    const int half = w / 2;
    CRect plate;
    plate.top = y - 1;
    plate.bottom = y + h + 1;
    // Justification counts only without wrapping, because Draw prints wrapped text left-justified;
    // the plate has to follow the same rule or it would sit beside its text.
    if (m_Justification == eJustifyCenter && m_WrapWidth == 0) {
        plate.left = x - half - 1;
        plate.right = x + half + 1;
    } else if (m_Justification == eJustifyRight && m_WrapWidth == 0) {
        // The text ends at x here: with x = 200 and half = 50 the plate runs from 99 to 201.
        plate.left = x - 2 * half - 1;
        plate.right = x + 1;
    } else {
        // Also taken by wrapped text and by a justification value out of range, which Draw treats
        // as left too.
        plate.left = x - 1;
        plate.right = x + 2 * half + 1;
    }
    return plate;
}

void CPrintPlugInPrintFont::Draw(CDrawParams* params)
{
    if (!params || !params->m_pTarget || m_Font == 0)
        return;
    CFont* font = FontList.GetObject(m_Font);
    if (!font)
        return;
    const int x = RoundToInt(params->m_Position.x) + m_Offset.x;
    // Raises the text by half of one line height, so a single line is centred on the position;
    // further lines extend downwards. A line height of 21 raises it by 10.
    const int y = RoundToInt(params->m_Position.y) + m_Offset.y - int(unsigned(font->GetHeight()) >> 1);
    if (m_DrawBackground) {
        // The plate is measured at the same x and y as the text and painted first, so that the
        // text lands on top of it.
        CRect plate = GetPlateRect(params->m_Text, x, y);
        params->m_pTarget->FillBox(&plate, m_FillColor);
        params->m_pTarget->Box(plate.left - 1, plate.top - 1, plate.right + 1, plate.bottom + 1, m_OutlineColor);
    }
    // The stored value is a plain number, so anything above eJustifyRight is printed as left
    // instead of being cast to an enumerator that does not exist.
    const CJustification justification =
        m_Justification <= eJustifyRight ? CJustification(m_Justification) : eJustifyLeft;
    if (m_WrapWidth == 0) {
        font->Print(params->m_pTarget, x, y, params->m_Text, justification);
    } else {
        // The wrapped print takes the line position by address, so it gets a copy of its own.
        int line = y;
        font->PrintWrappedWithMargins(params->m_pTarget, x, &line, params->m_Text, m_WrapWidth, 2, eJustifyLeft, 0, 0,
                                      eJustifyLeft, 0, 0, 0);
    }
}

// ---- CPrintPlugInDrawDots ----

IMPLEMENT_PERSISTENT_CLASS(CPrintPlugInDrawDots, 1.0f)

void CPrintPlugInDrawDots::AddProperties()
{
    using C = CPrintPlugInDrawDots;
    auto d = Declare<C>();
    d.Point("Position", &C::m_Position);
    d.Point("Spacing", &C::m_Spacing).Default(10, 0);
    d.PObject("Dot Image", &C::m_pDotImage)
        .DefaultClass(CLoopFrameSelector::SGetClassInfo())
        .ShowEditorInline()
        .HideDelete();
}

CPrintPlugInDrawDots::CPrintPlugInDrawDots() { InitProperties(); }
CPrintPlugInDrawDots::~CPrintPlugInDrawDots() { FreeProperties(); }

// Keeps this printer's own largest count across the base copy, so taking over another printer's
// settings neither adopts that printer's row length nor loses this one's.
void CPrintPlugInDrawDots::Copy(const CObject* source)
{
    const int largest = m_LargestCount;
    CPrintPlugIn::Copy(source);
    m_LargestCount = largest;
}

void CPrintPlugInDrawDots::Draw(CDrawParams* params)
{
    if (!params || !params->m_pTarget)
        return;
    const int count = int(params->m_Text.Atol());
    int rowCount = count;
    // During play the row is laid out for the largest count so far, which never falls, so the
    // remaining dots stay put as the count drops. The editor lays it out for the current count and
    // leaves the stored maximum alone, so trying out a large number there does not widen the row
    // later.
    if (!IsLevelEditorActive()) {
        if (count > m_LargestCount)
            m_LargestCount = count;
        rowCount = m_LargestCount;
    }
    if (count <= 0 || !m_pDotImage)
        return;
    // Counts come from level scripts: products are formed wide so no count overflows them.
    const long long rowWidth = (long long)rowCount * m_Spacing.x;
    // Each dot takes a full spacing, the last one included: 5 dots spaced by 10 make a row of 50,
    // not 40.
    const long long rowHeight = (long long)rowCount * m_Spacing.y;
    // Centres the row on the position. At x = 100 with no offset, spacing 10 and a largest count
    // of 5, x0 is 75; a count of 3 then draws at 75, 85 and 95, while in the editor the same 3
    // dots start at 85.
    const long long x0 = RoundToInt(params->m_Position.x) + m_Position.x - rowWidth / 2;
    const long long y0 = RoundToInt(params->m_Position.y) + m_Position.y - rowHeight / 2;
    CFrameSelector::CGetFrameParams frameParams;
    frameParams.m_pBrick = params->m_pBrick;
    // Runs to the current count, not to the row's length, so dots disappear from the end of the
    // row.
    for (int i = 0; i < count; ++i)
        m_pDotImage->Draw(params->m_pTarget, int(x0 + (long long)i * m_Spacing.x), int(y0 + (long long)i * m_Spacing.y),
                          &frameParams);
}

// One selector supplies the picture of the whole row, so it is advanced once per call here and not
// once per dot.
void CPrintPlugInDrawDots::Update(CUpdateParams* params)
{
    if (!m_pDotImage || !params)
        return;
    // The selector's own parameter type, not the printer's struct of the same name, so the values
    // are carried over one by one.
    CFrameSelector::CUpdateParams update;
    update.m_pBrick = params->m_pBrick;
    update.m_ElapsedSeconds = params->m_ElapsedSeconds;
    update.m_Wrapped = false;
    m_pDotImage->Update(&update);
}
