// The abstract layout item, the draw parameters, the code tables and the kinds' shared helpers.
#include "layout/FrameOverlay.h"

#include <cmath>

#include "image/FrameInterface.h"
#include "image/OpacityProxyFrame.h"
#include "layout/FrameOverlayOptions.h"
#include "layout/TextSubstitution.h"
#include "object/PropertyDeclaration.h"
#include "runtime/LevelEditorState.h"
#include "text/FontList.h"

IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CFrameOverlay, 0.0f)

void CFrameOverlay::AddProperties()
{
    auto d = Declare<CFrameOverlay>();
    d.String("ID", &CFrameOverlay::m_ID);
    d.Float("Opacity", &CFrameOverlay::m_Opacity).Default(1.0f).Range(0.0f, 1.0f).Step(0.5f);
}

CFrameOverlay::CFrameOverlay() { InitProperties(); }

CFrameOverlay::~CFrameOverlay() { FreeProperties(); }

// The base version treats the item as a leaf: it tests only its own ID, so the substitutions go
// unused and the offset is left as the caller passed it.
CFrameOverlay* CFrameOverlay::FindChildOverlay(const char* name, CTextSubstitutionList*, CPoint*)
{
    return HasID(name) ? this : nullptr;
}

void CFrameOverlay::SetWantsToProxyJWindowDraw(bool wants) { m_bWantsToProxyJWindowDraw = wants; }

bool CFrameOverlay::GetWantsToProxyJWindowDraw() { return m_bWantsToProxyJWindowDraw; }

CFrameOverlay* CFrameOverlay::FindChildOverlay(const char*) { return nullptr; }

// The null test comes first, so a null name matches no item and never reaches the comparison.
bool CFrameOverlay::HasID(const char* name) const { return name && m_ID.CompareNoCase(name) == 0; }

void CFrameOverlay::Describe(CJString& out, const char* suffix, const CJString& detail) const
{
    GetClassInfo()->GetFriendlyName(out, suffix);
    out += " ";
    out += detail;
}

bool CFrameOverlay::CDrawParams::HasGeometricTransform() const
{
    // Exact comparison is enough to spot untouched defaults. A field that is not a number differs
    // from everything, so it counts as a transform and is left to the limiting helpers.
    return m_Scale.x != 1.0f || m_Scale.y != 1.0f || m_Offset.x != 0.0f || m_Offset.y != 0.0f ||
           m_RotationDegrees != 0.0f;
}

// The negated test makes an opacity above 1, or one that is not a number, count as no fade.
bool CFrameOverlay::CDrawParams::IsIdentity() const { return !HasGeometricTransform() && !(m_Opacity < 1.0f); }

// ---- Code tables ----

const CCodeStringTable JustificationTable[] = {
    {0, "Justify Left", nullptr},
    {1, "Justify Center", nullptr},
    {2, "Justify Right", nullptr},
    {0, nullptr, nullptr},
};
CCodeTableList JustificationList(JustificationTable);

const CCodeStringTable InterpolationTypeStrings[] = {
    {0, "Linear", nullptr},
    {1, "Fast", nullptr},
    {2, "Slow", nullptr},
    {0, nullptr, nullptr},
};
CCodeTableList InterpolationTypeTable(InterpolationTypeStrings);

// ---- Helpers ----

CJString SubstituteText(const CJString& text, CTextSubstitutionList* substitutions)
{
    return substitutions ? substitutions->ApplyToString(text) : text;
}

CJString SubstituteText(const CJString& text, const CFrameOverlay::CDrawParams* params)
{
    return SubstituteText(text, params->m_pSubstitutions);
}

float ReadValueNumber(const CJString& text)
{
    CJString trimmed(text);
    trimmed.LTrim();
    // The sign has to be read before the stripping below, which drops the minus. " -1,250.5 pts"
    // trims to "-1,250.5 pts", strips to "1250.5" and returns -1250.5. A minus further in is
    // simply lost: "3-4" reads as 34.
    const bool negative = trimmed.GetCharacter(0) == '-';
    CJString digits(trimmed);
    digits.StripAllBut("0123456789.");
    const float value = float(digits.Atof());
    return negative ? -value : value;
}

CFont* GetLayoutFont(unsigned int index, const CFrameOverlayOptions* document)
{
    // Index 0 stands for the document's choice; without a document it stays 0 and selects the
    // list's first entry.
    if (index == 0 && document)
        index = document->m_TextFont;
    return FontList.GetObject(index);
}

int32_t ClampCoordinate(int64_t value)
{
    // The comparison is done in 64 bits and the narrowing comes last, so it cannot lose bits:
    // 5,000,000 becomes 4,194,304.
    return int32_t(value < -kCoordinateLimit ? -kCoordinateLimit : value > kCoordinateLimit ? kCoordinateLimit : value);
}

int32_t RoundToPixel(float value)
{
    const float limit = float(kCoordinateLimit);
    // Written as a negated comparison because NaN fails every ordering test. Both limits are
    // applied before the rounding, so the integer conversion gets only values that fit.
    if (!(value > -limit))  // NaN too
        value = -limit;
    if (value > limit)
        value = limit;
    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return CFrameInterface::RoundHalfToEven(value);
}
namespace {

float Limit(float value, float limit, float notANumber)
{
    // Only NaN differs from itself. It must be caught here, since both comparisons below would be
    // false and let it through.
    if (value != value)
        return notANumber;
    return value < -limit ? -limit : value > limit ? limit : value;
}

}  // namespace

CFPoint LimitScale(const CFPoint& scale)
{
    // The sign survives, so mirroring scales still work: -2500 becomes -1000.
    return CFPoint(Limit(scale.x, kMaxTransformScale, 1.0f), Limit(scale.y, kMaxTransformScale, 1.0f));
}

CFPoint LimitPoint(const CFPoint& point)
{
    const float limit = float(kCoordinateLimit);
    return CFPoint(Limit(point.x, limit, 0.0f), Limit(point.y, limit, 0.0f));
}

float LimitRotation(float degrees)
{
    // Infinity minus itself is NaN, which also differs from 0; without this test fmod would return
    // NaN for an infinite angle.
    if (degrees != degrees || degrees - degrees != 0.0f)  // not a number, or infinite
        return 0.0f;
    // The result keeps the sign of the angle: -450 gives -90.
    return std::fmod(degrees, 360.0f);
}

// NaN fails the first comparison and so ends as 0, fully transparent.
float LimitOpacity(float opacity) { return opacity > 0.0f ? (opacity < 1.0f ? opacity : 1.0f) : 0.0f; }

void PutTransformProxyInFront(COffsetRotateScaleProxyFrame* proxy, CFrameOverlay::CDrawParams* params,
                              const CFPoint& center, bool withOpacity)
{
    // When not asked for, the proxy's opacity stays whatever it was before the call.
    if (withOpacity)
        proxy->SetOpacity(LimitOpacity(params->m_Opacity));
    proxy->SetCenterOfScaleAndRotation(LimitPoint(center));
    proxy->SetOffset(LimitPoint(params->m_Offset));
    proxy->SetScale(LimitScale(params->m_Scale));
    proxy->SetRotationDegrees(LimitRotation(params->m_RotationDegrees));
    // The current target must be handed over before the next line replaces it, or the proxy would
    // target itself. The parameters only borrow the proxy, so it has to live until the target is
    // restored.
    proxy->SetTarget(params->m_pFrame);
    params->m_pFrame = proxy;
}

void PutFadeAndTransformInFront(COpacityProxyFrame* opacity, COffsetRotateScaleProxyFrame* transform,
                                CFrameOverlay::CDrawParams* params, const CFPoint& center)
{
    if (IsLevelEditorActive())
        return;
    if (params->m_Opacity < 1.0f) {
        opacity->SetOpacity(params->m_Opacity);
        opacity->SetTarget(params->m_pFrame);
        // The fade goes in first, so a transform proxy added below targets it: drawing passes
        // through the transform, then the fade, then the original target.
        params->m_pFrame = opacity;
    }
    // The opacity is left out here because the fade proxy already applies it; passing true would
    // fade the item twice, 0.5 showing as 0.25.
    if (params->HasGeometricTransform())
        PutTransformProxyInFront(transform, params, center, false);
}
