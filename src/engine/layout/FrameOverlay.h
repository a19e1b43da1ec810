// CFrameOverlay, the abstract item of a screen layout that every item kind derives from, with
// the parameters of one layout draw (CFrameOverlay::CDrawParams) and the helpers the kinds
// share: the code tables of their list properties, substituted value texts, the transform
// proxy and the restoring of the drawing target.
#pragma once

#include "image/OffsetRotateScaleProxyFrame.h"
#include "object/Object.h"
#include "object/PropertyArrayProperty.h"
#include "runtime/JString.h"
#include "runtime/Rect.h"
#include "runtime/VirtualArray.h"

class CFont;
class CFrameInterface;
class CFrameOverlayOptions;
class COpacityProxyFrame;
class CTextSubstitutionList;

class CFrameOverlay : public CObject {
    DECLARE_PERSISTENT_CLASS(CFrameOverlay, CObject)
public:
    // The parameters of one layout draw, handed to every item. Items that change a field put
    // it back before they return (the document's pass restores only the opacity).
    class CDrawParams {
    public:
        // The target of all drawing; items put proxies in front of it and restore it.
        CFrameInterface* m_pFrame = nullptr;
        // Applied to every item text; null: no substitution.
        CTextSubstitutionList* m_pSubstitutions = nullptr;
        // The document being drawn (set by its pass); text items read its "Text Font".
        const CFrameOverlayOptions* m_pOptions = nullptr;
        // Editor view: items draw their editing aids; timelines neither animate nor cache.
        bool m_bEditorView = false;
        // The mouse in target coordinates, for tool tips; x below 0: none.
        CPoint m_MousePosition{-1, -1};
        // The transform every drawing item applies.
        float m_Opacity = 1.0f;
        CFPoint m_Offset{0.0f, 0.0f};
        CFPoint m_Scale{1.0f, 1.0f};
        float m_RotationDegrees = 0.0f;
        // Seconds: the clock of the timelines (screens leave it at 0).
        float m_Time = 0.0f;
        // Set by a timeline channel between two milestones.
        bool m_bIsAnimating = false;
        // Added by timelines to the windows that button items draw in their place.
        CPoint m_WindowOffset{0, 0};
        // Out: the tool tip of the marker under the mouse, substituted.
        CJString m_ToolTip;

        // Scale (1, 1), offset (0, 0), rotation 0 and an opacity not below 1.
        bool IsIdentity() const;
        // The same without looking at the opacity.
        bool HasGeometricTransform() const;
    };

    CFrameOverlay();
    ~CFrameOverlay() override;

    // Draws the item with the parameters.
    virtual void Draw(CDrawParams* params) = 0;
    // Shifts the item's own position by (dx, dy) (the layout editor moves items with it).
    virtual void Move(int dx, int dy) = 0;
    // This item when its "ID" equals the name without regard to case, else null. Containers
    // search their children first; the substitutions choose among children, and the offset
    // (when given) comes back increased by the positions of nested layouts on the way.
    virtual CFrameOverlay* FindChildOverlay(const char* name, CTextSubstitutionList* substitutions, CPoint* offset);
    // Set by a timeline whose search found this item: a button item then makes a button that
    // the layout draws in its place. Never cleared.
    virtual void SetWantsToProxyJWindowDraw(bool wants);
    virtual bool GetWantsToProxyJWindowDraw();
    // Null: no kind answers a search by name alone.
    virtual CFrameOverlay* FindChildOverlay(const char* name);

    // Whether the "ID" equals the name without regard to case.
    bool HasID(const char* name) const;

protected:
    // The description editors show: the class's friendly name, a blank, then the detail.
    void Describe(CJString& out, const char* suffix, const CJString& detail) const;

public:
    CJString m_ID;
    float m_Opacity = 1.0f;
    bool m_bWantsToProxyJWindowDraw = false;  // not persistent
};

// Code tables of the items' list properties; a list property stores the row's text.
// 0 "Justify Left", 1 "Justify Center", 2 "Justify Right": the font printer's justifications.
extern const CCodeStringTable JustificationTable[];
extern CCodeTableList JustificationList;
// 0 "Linear", 1 "Fast", 2 "Slow": the easings of timeline milestones.
extern const CCodeStringTable InterpolationTypeStrings[];
extern CCodeTableList InterpolationTypeTable;

// ---- Helpers of the item kinds ----

// The text passed through the parameters' substitution list, or as it is without one.
CJString SubstituteText(const CJString& text, const CFrameOverlay::CDrawParams* params);
CJString SubstituteText(const CJString& text, CTextSubstitutionList* substitutions);

// A value text read as a number: every character but the digits and "." is dropped, except
// that a minus sign leading the text (after blanks) keeps the value negative. Not a number: 0.
float ReadValueNumber(const CJString& text);

// The font at the index of the font list; with index 0, the document's "Text Font" (which may
// be 0 too: the list's first font). Null when the list holds no font.
CFont* GetLayoutFont(unsigned int index, const CFrameOverlayOptions* document);

// Layout coordinates come from files and are added up along the way (positions and sizes,
// nested layouts, offsets): sums are worked out in 64 bits and brought within this distance of
// the origin, far outside any target, so that no chain of items and proxies can overflow.
constexpr int64_t kCoordinateLimit = 1 << 22;
int32_t ClampCoordinate(int64_t value);
// Rounds to the nearest integer, halves to even, within the coordinate limit (NaN: its low end).
int32_t RoundToPixel(float value);

// Appends an owned object to an array of object pointers of a layout object (a document's
// items, a timeline's children and milestones, an index item's candidates) through the array's
// descriptor, as reading a file grows it. Answers the object.
template <class C, class TSlot, class T>
T* AppendToItemArray(C* owner, unsigned int C::*count, TSlot** C::*items, T* item)
{
    auto* property = static_cast<CPropertyArrayProperty*>(C::SGetClassInfo()->FindPropertyByMember(count));
    const unsigned int before = owner->*count;
    property->AddItem(AsInstanceData(owner));
    if (owner->*count != before + 1) {
        delete item;
        return nullptr;
    }
    TSlot*& slot = (owner->*items)[before];
    delete slot;  // the fresh element's default object, if its class makes one
    slot = item;
    return item;
}

// Puts the parameters' target back when the item's draw ends, whatever proxies it put in front.
class CDrawTargetScope {
public:
    explicit CDrawTargetScope(CFrameOverlay::CDrawParams* params) : m_pParams(params), m_pTarget(params->m_pFrame) {}
    ~CDrawTargetScope() { m_pParams->m_pFrame = m_pTarget; }
    CDrawTargetScope(const CDrawTargetScope&) = delete;
    CDrawTargetScope& operator=(const CDrawTargetScope&) = delete;

private:
    CFrameOverlay::CDrawParams* m_pParams;
    CFrameInterface* m_pTarget;
};

// The transform a proxy is given, kept to what can be drawn: timelines multiply scales and add
// offsets along nested groups, so the products may grow without bound. Scales within
// +-kMaxTransformScale, offsets and centres within the coordinate limit, angles taken modulo
// 360 and opacities within 0 to 1; what is not a number counts as the identity's value (an
// opacity that is not a number as 0).
constexpr float kMaxTransformScale = 1000.0f;
CFPoint LimitScale(const CFPoint& scale);
CFPoint LimitPoint(const CFPoint& point);
float LimitRotation(float degrees);
float LimitOpacity(float opacity);

// Sets the proxy to the parameters' offset, scale and rotation about the centre (and their
// opacity when asked), each limited as above, targets the parameters' current target and puts
// the proxy in its place.
void PutTransformProxyInFront(COffsetRotateScaleProxyFrame* proxy, CFrameOverlay::CDrawParams* params,
                              const CFPoint& center, bool withOpacity);
// What the picture-like items (images, sequences, painted windows) do before they draw, unless
// the level editor is open: an opacity proxy when the parameters' opacity is below 1, then the
// transform proxy about the centre when the parameters move, scale or turn.
void PutFadeAndTransformInFront(COpacityProxyFrame* opacity, COffsetRotateScaleProxyFrame* transform,
                                CFrameOverlay::CDrawParams* params, const CFPoint& center);
