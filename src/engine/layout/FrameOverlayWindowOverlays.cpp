// Painted frame windows and push buttons, and the button item that makes live buttons.
#include "layout/FrameOverlayWindowOverlays.h"

#include <memory>

#include "gui/JFrameWindow.h"
#include "gui/JWindowControls.h"
#include "gui/SkinTheme.h"
#include "image/FrameList.h"
#include "image/OffsetClippedProxyFrame.h"
#include "image/OpacityProxyFrame.h"
#include "image/SequenceList.h"
#include "object/PropertyDeclaration.h"
#include "runtime/LevelEditorState.h"

namespace {

// Draws a window that is in no window tree with its top-left corner where its rectangle puts it.
void DrawWindowInPlace(CJWindow* window, CFrameInterface* target)
{
    // The window paints from its own 0, 0. A proxy offset is subtracted from drawing coordinates,
    // hence the minus signs: a window at 30, 20 sets -30, -20, and its corner lands on 30, 20 of
    // the target.
    COffsetClippedProxyFrame frame(target);
    const CRect& rect = window->GetPos();
    frame.SetUpperLeftOffset(-rect.left, -rect.top);
    window->Draw(&frame);
}

// A size from a file, kept to what a window rectangle can hold.
int32_t LimitSize(int32_t size) { return ClampCoordinate(size); }

}  // namespace

// ======================================================================================
// Painted frame window
// ======================================================================================

IMPLEMENT_PERSISTENT_CLASS(CFrameOverlayJWindowOverlay, 0.0f)

void CFrameOverlayJWindowOverlay::AddProperties()
{
    using C = CFrameOverlayJWindowOverlay;
    auto d = Declare<C>();
    d.List("Skin Theme", &C::m_SkinTheme, CSkinThemeList::Instance());
    d.Point("Position", &C::m_Position);
    d.Point("Size", &C::m_Size).Default(100, 100);
    d.Bool("Transparent Background", &C::m_bTransparentBackground);
    d.String("Title", &C::m_Title).Lines(1);
    d.List("Icon Sequence", &C::m_IconSequence, &DefaultSequenceList);
}

CFrameOverlayJWindowOverlay::CFrameOverlayJWindowOverlay() { InitProperties(); }

CFrameOverlayJWindowOverlay::~CFrameOverlayJWindowOverlay() { FreeProperties(); }

void CFrameOverlayJWindowOverlay::GetDescription(CJString& out, const char* suffix)
{
    // The list label uses the English title, while Draw paints the local one.
    Describe(out, suffix, m_Title.GetEnglishString());
}

void CFrameOverlayJWindowOverlay::Move(int dx, int dy) { m_Position += CPoint(dx, dy); }

void CFrameOverlayJWindowOverlay::Draw(CDrawParams* params)
{
    const int32_t x = ClampCoordinate(m_Position.x), y = ClampCoordinate(m_Position.y);
    const int32_t width = LimitSize(m_Size.x), height = LimitSize(m_Size.y);
    // Taken before the proxies go in front, so that params gets its own target back on return
    // instead of keeping a pointer to locals that are gone.
    CDrawTargetScope restore(params);
    COpacityProxyFrame opacity;
    COffsetRotateScaleProxyFrame transform;
    // Fade, scale and rotation work about the middle of the window: position 10, 20 with size 100
    // by 100 gives 60, 70. The 64-bit sum cannot overflow near the coordinate limits.
    PutFadeAndTransformInFront(&opacity, &transform, params,
                               CFPoint(float(int64_t(x) + width / 2), float(int64_t(y) + height / 2)));

    const CJString title = SubstituteText(m_Title.GetLocalString(), params);
    CThemeSpecifier theme(m_SkinTheme);
    // The window lives only for this one draw and joins no window tree, so it takes no input and
    // leaves nothing to clean up.
    CJFrameWindow window(&theme, title);
    window.SetSize(width, height);
    window.SetXYPos(x, y);
    window.SetTransparentBackgroundFlag(m_bTransparentBackground);
    window.SetIconSequenceIndex(m_IconSequence);
    DrawWindowInPlace(&window, params->m_pFrame);
}

// ======================================================================================
// Painted push button
// ======================================================================================

IMPLEMENT_PERSISTENT_CLASS(CFrameOverlayJButtonOverlay, 0.0f)

void CFrameOverlayJButtonOverlay::AddProperties()
{
    using C = CFrameOverlayJButtonOverlay;
    auto d = Declare<C>();
    d.List("Skin Theme", &C::m_SkinTheme, CSkinThemeList::Instance());
    d.Point("Position", &C::m_Position);
    d.String("Title", &C::m_Title).Lines(1);
}

CFrameOverlayJButtonOverlay::CFrameOverlayJButtonOverlay() { InitProperties(); }

CFrameOverlayJButtonOverlay::~CFrameOverlayJButtonOverlay() { FreeProperties(); }

void CFrameOverlayJButtonOverlay::GetDescription(CJString& out, const char* suffix)
{
    Describe(out, suffix, m_Title.GetEnglishString());
}

void CFrameOverlayJButtonOverlay::Move(int dx, int dy) { m_Position += CPoint(dx, dy); }

// This item has no size of its own. The button is therefore built first, and its resulting width
// and height give the centre for the transform: at 10, 20 and 80 by 24 that is 50, 32.
void CFrameOverlayJButtonOverlay::Draw(CDrawParams* params)
{
    const int32_t x = ClampCoordinate(m_Position.x), y = ClampCoordinate(m_Position.y);
    const CJString title = SubstituteText(m_Title.GetLocalString(), params);
    CThemeSpecifier theme(m_SkinTheme);
    CJButton button(&theme, title, nullptr);
    button.SetXYPos(x, y);

    CDrawTargetScope restore(params);
    COpacityProxyFrame opacity;
    COffsetRotateScaleProxyFrame transform;
    PutFadeAndTransformInFront(
        &opacity, &transform, params,
        CFPoint(float(int64_t(x) + button.GetWidth() / 2), float(int64_t(y) + button.GetHeight() / 2)));
    DrawWindowInPlace(&button, params->m_pFrame);
}

// ======================================================================================
// Button item
// ======================================================================================

IMPLEMENT_PERSISTENT_CLASS(CFrameOverlayButton, 0.0f)

void CFrameOverlayButton::AddProperties()
{
    using C = CFrameOverlayButton;
    // Title, tool tip, position and size, which MakeButton also reads, are inherited and so are
    // not declared here.
    auto d = Declare<C>();
    d.Bool("Size Automatically", &C::m_bSizeAutomatically);
    d.List("Hot Spot Justification", &C::m_HotSpotJustification, &JustificationList).Default("Justify Left");
    d.List("Text Justification", &C::m_TextJustification, &JustificationList).Default("Justify Center");
    d.List("Skin Theme", &C::m_SkinTheme, CSkinThemeList::Instance());
    d.List("Normal Image", &C::m_NormalImage, &DefaultFrameList);
    d.List("Hover Image", &C::m_HoverImage, &DefaultFrameList);
    d.List("Pressed Image", &C::m_PressedImage, &DefaultFrameList);
    d.Bool("Draw Title And Image", &C::m_bDrawTitleAndImage);
    d.Bool("Get Position From Images", &C::m_bGetPositionFromImages);
    d.Bool("Draw Hover In Back", &C::m_bDrawHoverInBack);
    d.Bool("Draw In Foo Order", &C::m_bDrawInFooOrder);
    d.Bool("Is A Toggleable Check Box", &C::m_bIsAToggleableCheckBox);
    d.List("Check Box Checked Image", &C::m_CheckBoxCheckedImage, &DefaultFrameList);
    d.List("Check Box Unchecked Image", &C::m_CheckBoxUncheckedImage, &DefaultFrameList);
    d.Point("Maximum Size", &C::m_MaximumSize);
    d.Float("Hover Scale Multiplier", &C::m_HoverScaleMultiplier).Range(0.0f, 1.0f);
    d.Float("Hover Scale Adjust Time", &C::m_HoverScaleAdjustTime).Units("seconds").Default(0.1f);
}

CFrameOverlayButton::CFrameOverlayButton()
{
    InitProperties();
    // Starts without a live button; Draw paints none until MakeButton links one.
    m_ProxyDrawButton.AcquireTarget(nullptr);
}

CFrameOverlayButton::~CFrameOverlayButton() { FreeProperties(); }

// The item holds a single link, so when several painted buttons are made from it, Draw paints the
// latest.
void CFrameOverlayButton::SetButtonToProxyDraw(CJWindowControlProxyDrawMixIn* target)
{
    m_ProxyDrawButton.AcquireTarget(target);
}

namespace {

// A button of the class, or of its layout-painted form; the painted form's mix-in goes to
// *painted.
template <class T>
T* NewButton(bool paintedByLayout, const CJWindow* parent, const CJString& title, CJButton* group,
             CJWindowControlProxyDrawMixIn** painted)
{
    // The plain form leaves *painted untouched, so the caller must set it to null beforehand.
    if (!paintedByLayout)
        return new T(parent, title, group);
    auto* button = new CJButtonProxyDrawTemplate<T>(parent, title, group);
    *painted = button;
    return button;
}

}  // namespace

CJButton* CFrameOverlayButton::CreateButton(CTextSubstitutionList* substitutions, CJButton* group)
{
    return MakeButton(substitutions, group, false);
}

// Builds the button in a fixed order: texts, class, size, size limits, position, then images and
// extras. The position must follow the size because centred and right-hand hot spots depend on the
// final width. A preview is built the same way but is never linked to the item.
CJButton* CFrameOverlayButton::MakeButton(CTextSubstitutionList* substitutions, CJButton* group, bool preview)
{
    CJString title = m_Title.GetLocalString();
    CJString toolTip = m_ToolTipText.GetLocalString();
    if (substitutions) {
        title = SubstituteText(title, substitutions);
        toolTip = SubstituteText(toolTip, substitutions);
    }
    CThemeSpecifier theme(m_SkinTheme);
    // The layout paints the button when a timeline search marked the item or when the item asks
    // for it. Previews and the level editor get the plain form.
    const bool paintedByLayout =
        !preview && (GetWantsToProxyJWindowDraw() || m_bDrawInFooOrder) && !IsLevelEditorActive();

    CJWindowControlProxyDrawMixIn* painted = nullptr;
    CJButton* button = nullptr;
    // Three kinds are possible: a push button, a check box with its own images when both are
    // chosen, and otherwise the standard check box. A single check image is not enough for the
    // second kind.
    if (!m_bIsAToggleableCheckBox) {
        button = NewButton<CJButton>(paintedByLayout, &theme, title, group, &painted);
    } else if (m_CheckBoxCheckedImage != 0 && m_CheckBoxUncheckedImage != 0) {
        CJImageCheckBox* box = NewButton<CJImageCheckBox>(paintedByLayout, &theme, title, group, &painted);
        CFrame* unchecked = DefaultFrameList.GetObject(m_CheckBoxUncheckedImage);
        box->SetCheckImage(DefaultFrameList.GetObject(m_CheckBoxCheckedImage));
        box->SetPressImage(unchecked);
        box->SetDefaultImage(unchecked);
        button = box;
    } else {
        button = NewButton<CJCheckBox>(paintedByLayout, &theme, title, group, &painted);
    }
    // For a plain button this stays null and an existing link is left alone, which is what lets
    // the editor preview run beside a live button.
    if (painted)
        SetButtonToProxyDraw(painted);

    button->SetJustification(m_TextJustification);
    // When sizing automatically, the button keeps the size it got on construction.
    if (!m_bSizeAutomatically)
        button->SetSize(LimitSize(m_Size.x), LimitSize(m_Size.y));
    // Applied after either way of sizing. A maximum of 5 or less means no limit; with 200, a
    // button 260 wide shrinks to 200 and a narrower one stays as it is.
    if (m_MaximumSize.x > 5 && m_MaximumSize.x < button->GetWidth())
        button->SetWidth(m_MaximumSize.x);
    if (m_MaximumSize.y > 5 && m_MaximumSize.y < button->GetHeight())
        button->SetHeight(m_MaximumSize.y);
    // The position names the hot spot, not always the left edge. With x at 300 and a width of 80,
    // the left edge becomes 300, 260 or 220 for codes 0, 1 and 2. The 64-bit type keeps the
    // subtraction from overflowing.
    const int64_t x = m_Position.x, width = button->GetWidth();
    const int32_t y = ClampCoordinate(m_Position.y);
    switch (m_HotSpotJustification) {
    case 0: button->SetXYPos(ClampCoordinate(x), y); break;
    case 1: button->SetXYPos(ClampCoordinate(x - width / 2), y); break;
    case 2: button->SetXYPos(ClampCoordinate(x - width), y); break;
    default: break;
    }
    // The normal image switches the whole set on: without it the pressed and hover images are
    // ignored. Index 0 stands for no image and is passed as null.
    if (m_NormalImage != 0) {
        auto image = [](unsigned int index) { return index ? DefaultFrameList.GetObject(index) : nullptr; };
        button->SetImages(image(m_NormalImage), image(m_PressedImage), image(m_HoverImage), m_bGetPositionFromImages, 0,
                          0);
    }
    if (m_bDrawHoverInBack)
        button->SetDrawHoverInBack(true);
    if (m_bDrawTitleAndImage)
        button->SetForceTextOverlay(true);
    // Tested after substitution, so a text that substitutes to nothing sets no tool tip.
    if (!toolTip.IsEmpty())
        button->SetToolTip(&toolTip, 0);
    // Zero leaves hover scaling off, and the adjust time then has no effect.
    if (m_HoverScaleMultiplier > 0.0f)
        button->SetHoverScaleMultiplier0to1(m_HoverScaleMultiplier, m_HoverScaleAdjustTime);
    return button;
}

CJButton* CFrameOverlayButton::CreateButtonMovedBy(CTextSubstitutionList* substitutions, const CPoint& offset)
{
    CJButton* button = CreateButton(substitutions, nullptr);
    // The position is read back from the finished button, so the hot spot shift is already in it:
    // a left edge of 220 and an offset of 40 give 260.
    const CRect& rect = button->GetPos();
    button->SetXYPos(ClampCoordinate(int64_t(rect.left) + offset.x), ClampCoordinate(int64_t(rect.top) + offset.y));
    return button;
}

// In the editor a temporary button is painted at the item's place. Otherwise the item paints only
// the live button linked by MakeButton, at its turn in the layout's order and under the transform
// of the enclosing timelines.
void CFrameOverlayButton::Draw(CDrawParams* params)
{
    if (params->m_bEditorView) {
        // A preview: it must not take the link of a live button the layout paints.
        const std::unique_ptr<CJButton> preview(MakeButton(params->m_pSubstitutions, nullptr, true));
        DrawWindowInPlace(preview.get(), params->m_pFrame);
    }
    CJWindowControlProxyDrawMixIn* live = m_ProxyDrawButton;
    // Normal for an item whose button was never made or was made in the plain form.
    if (!live)
        return;
    // A timeline above sets the animating mark while one of its channels is inside a milestone, so
    // the button is told it has finished only on a draw where everything above is at rest.
    if (!params->m_bIsAnimating)
        live->SetIsFinishedAnimating(true);
    CDrawTargetScope restore(params);
    COffsetRotateScaleProxyFrame transform;
    // The button turns and scales about its own centre, taken from the live button because that
    // may have been moved since it was made.
    if (!params->IsIdentity())
        PutTransformProxyInFront(&transform, params, live->GetCenter(), true);
    // CreateButtonMovedBy added the nested layouts' offset to the button's position, and the
    // window offset carries the amount the timeline remembered; subtracting it here keeps it from
    // counting twice. This proxy must come after the transform step, which may have replaced the
    // target it wraps.
    COffsetClippedProxyFrame timelineOffset(params->m_pFrame);
    timelineOffset.SetUpperLeftOffset(ClampCoordinate(params->m_WindowOffset.x),
                                      ClampCoordinate(params->m_WindowOffset.y));
    COffsetClippedProxyFrame frame(&timelineOffset);
    live->ProxyDraw(&frame);
}
