// The on/off variants of the push button: radio buttons, toggle radio buttons, check boxes drawn
// with the bevel and a cross, and check boxes drawn from images.
#include <algorithm>
#include <cmath>

#include "blit/BlitTrans.h"
#include "gui/JWindowControls.h"
#include "image/Frame.h"
#include "image/OffsetClippedProxyFrame.h"

namespace {

// A missing image, or one less than a pixel wide, counts as 0, so the callers can take maximums
// without testing for null first.
int ImageWidth(const CFrame* image) { return image && image->GetWidth() >= 1 ? int(image->GetWidth()) : 0; }
int ImageHeight(const CFrame* image) { return image && image->GetHeight() >= 1 ? int(image->GetHeight()) : 0; }

}  // namespace

// ---- Radio buttons ----

CJRadioButton::CJRadioButton(const CJWindow* parent, const CJString* title, CJButton* group)
    : CJButton(parent, title, group)
{
}
CJRadioButton::CJRadioButton(const CJWindow* parent, const char* title, CJButton* group)
    : CJButton(parent, title, group)
{
}
CJRadioButton::CJRadioButton(const CJWindow* parent, const CJString& title, CJButton* group)
    : CJButton(parent, title, group)
{
}
CJRadioButton::~CJRadioButton() = default;

// A shortcut can only turn the button on. One that is already on, or disabled, returns false and
// leaves the key unhandled.
bool CJRadioButton::ActivatedByShortcutMessage()
{
    if (GetValue() || !m_bEnabled)
        return false;
    Pressed();
    return true;
}

void CJRadioButton::Pressed()
{
    // In a group, pressing the button that is already on does nothing, so a press cannot leave the
    // group without a choice. Outside a group the same press falls through and turns it off.
    if (GetValue() && m_pNextInGroup)
        return;
    PlayPressedSound();
    SetValue(GetValue() ? 0u : 1u);
    // Comes after SetValue, so whatever the press triggers reads the new value.
    PressedSilent();
}

void CJRadioButton::PlayPressedSound() { PlayInterfaceSound(kSoundButtonSwitch); }

CJToggleRadioButton::CJToggleRadioButton(const CJWindow* parent, const CJString& title, CJButton* group)
    : CJButton(parent, title, group)
{
}
CJToggleRadioButton::~CJToggleRadioButton() = default;

// Has no group test, unlike CJRadioButton::Pressed: pressing a button that is on turns it off even
// inside a group.
void CJToggleRadioButton::Pressed()
{
    PlayPressedSound();
    SetValue(GetValue() ? 0u : 1u);
    PressedSilent();
}

void CJToggleRadioButton::PlayPressedSound() { PlayInterfaceSound(kSoundButtonSwitch); }

// ---- Check boxes ----

CJCheckBox::CJCheckBox(const CJWindow* parent) : CJButton(parent) { SizeToTitle(); }

CJCheckBox::CJCheckBox(const CJWindow* parent, const char* title, CJButton* group) : CJButton(parent, title, group)
{
    SizeToTitle();
}

CJCheckBox::CJCheckBox(const CJWindow* parent, const CJString& title, CJButton* group) : CJButton(parent, title, group)
{
    SizeToTitle();
}

CJCheckBox::~CJCheckBox() = default;

// Derives the size from font and title. With a font height of 10 without descenders the box is 12
// square, and a title 40 wide makes the control 12 + 40 + 1 = 53 wide. Without a font the size
// stays as it was.
void CJCheckBox::SizeToTitle()
{
    m_bFramed = false;
    if (!m_pFont)
        return;
    m_IndicatorSize = int32_t(m_pFont->GetHeightWithoutDecenders()) + 2;
    // An empty title is measured as "XXX", so the control keeps some width beside its box.
    const int titleWidth = int(m_Title.IsEmpty() ? m_pFont->GetWidth("XXX") : m_pFont->GetWidth(m_Title));
    SetSize(titleWidth + m_IndicatorSize + 1,
            std::max(int(m_IndicatorSize), m_pFont->GetHeightBetweenBottomAndTopLine() + 2));
}

// The title must be stored first, because SizeToTitle measures m_Title.
void CJCheckBox::SetTitle(const CJString& title)
{
    CJWindow::SetTitle(title);
    SizeToTitle();
}

void CJCheckBox::Pressed()
{
    if (GetValue() && m_pNextInGroup)
        return;
    PlayPressedSound();
    SetValue(GetValue() ? 0u : 1u);
    PressedSilent();
}

void CJCheckBox::PlayPressedSound() { PlayInterfaceSound(kSoundButtonSwitch); }

void CJCheckBox::Draw(COffsetClippedProxyFrame* frame)
{
    // One image set on the underlying button is enough to hand the whole drawing to CJButton; the
    // bevel and cross below are then not used.
    if (m_pNormalImage || m_pPressedImage || m_pHoverImage) {
        CJButton::Draw(frame);
        return;
    }
    {
        // The inner block bounds the lifetime of this scope: background, box and cross are drawn
        // within it, the base class drawing at the end is not.
        const CDimmedDrawScope dim(!IsEnabledRecursive());
        DrawBackground(frame);
        // A press with the mouse over the control is tested before the value, so a held box shows
        // its down look without the separate check mark, even when it is on.
        if (m_bPressed && m_bMouseInControl) {
            DrawDownButton(frame, 0, 0);
        } else if (GetValue()) {
            DrawDownButton(frame, 0, 0);
            DrawCheckIndicator(frame, 0, 0);
        } else if (m_bMouseInControl) {
            DrawHoverButton(frame, 0, 0);
        } else {
            DrawUpButton(frame, 0, 0);
        }
    }
    m_bPressFlash = false;
    CJWindow::Draw(frame);
}

void CJCheckBox::DrawBackground(COffsetClippedProxyFrame* frame) { DrawTitle(frame, m_IndicatorSize, 1, eJustifyLeft); }

void CJCheckBox::DrawUpButton(COffsetClippedProxyFrame* frame, long x, long y)
{
    const CRect box{int32_t(x), int32_t(y), int32_t(x) + m_IndicatorSize, int32_t(y) + m_IndicatorSize};
    Box3DShade(m_pFont, frame, &box, m_HighlightColor, m_ShadowColor, eShadeSunken, eEdgeAll, eShadeStrong);
}

void CJCheckBox::DrawDownButton(COffsetClippedProxyFrame* frame, long x, long y)
{
    // Names the class to bypass virtual dispatch. An image check box without a press image falls
    // back to this method and must get the plain bevel here, not its own default image.
    CJCheckBox::DrawUpButton(frame, x, y);
}
// Goes through the virtual DrawUpButton, so a subclass that replaces only the up look changes the
// hover look too.
void CJCheckBox::DrawHoverButton(COffsetClippedProxyFrame* frame, long x, long y) { DrawUpButton(frame, x, y); }

void CJCheckBox::DrawCheckIndicator(COffsetClippedProxyFrame* frame, long x, long y)
{
    const int l = int(x);
    const int t = int(y);
    const int s = m_IndicatorSize;
    // The two diagonals stay one pixel inside the box: with size 12 at the origin they run from
    // (1,1) to (10,10) and from (10,1) to (1,10).
    frame->Line(l + 1, t + 1, l + s - 2, t + s - 2, m_ForegroundColor);
    frame->Line(l + s - 2, t + 1, l + 1, t + s - 2, m_ForegroundColor);
}

// ---- Image check boxes ----

CJImageCheckBox::CJImageCheckBox(const CJWindow* parent) : CJCheckBox(parent) {}

CJImageCheckBox::CJImageCheckBox(const CJWindow* parent, const CJString& title, CJButton* group)
    : CJCheckBox(parent, title, group)
{
}

CJImageCheckBox::~CJImageCheckBox() = default;

void CJImageCheckBox::SetPressImage(CFrame* image)
{
    m_pPressImage = image;
    AdjustSize();
}

void CJImageCheckBox::SetDefaultImage(CFrame* image)
{
    m_pDefaultImage = image;
    AdjustSize();
}

void CJImageCheckBox::SetCheckImage(CFrame* image)
{
    m_pCheckImage = image;
    AdjustSize();
}

// Replaces the size taken from the font. Image widths of 16, 16 and 20 with a title 40 wide give
// an indicator of 20 and a control 61 wide. The height is that of the tallest image alone; the
// font does not count.
void CJImageCheckBox::AdjustSize()
{
    m_IndicatorSize = std::max({ImageWidth(m_pPressImage), ImageWidth(m_pDefaultImage), ImageWidth(m_pCheckImage)});
    const int height = std::max({ImageHeight(m_pPressImage), ImageHeight(m_pDefaultImage), ImageHeight(m_pCheckImage)});
    const int titleWidth = m_pFont ? int(m_Title.IsEmpty() ? m_pFont->GetWidth("XXX") : m_pFont->GetWidth(m_Title)) : 0;
    SetSize(m_IndicatorSize + titleWidth + 1, height);
}

void CJImageCheckBox::DrawUpButton(COffsetClippedProxyFrame* frame, long x, long y)
{
    if (!m_pDefaultImage) {
        CJCheckBox::DrawUpButton(frame, x, y);
        return;
    }
    frame->Blit(m_pDefaultImage, int32_t(x), int32_t(y), &BlitTrans);
}

void CJImageCheckBox::DrawHoverButton(COffsetClippedProxyFrame* frame, long x, long y) { DrawUpButton(frame, x, y); }

void CJImageCheckBox::DrawDownButton(COffsetClippedProxyFrame* frame, long x, long y)
{
    if (!m_pPressImage) {
        CJCheckBox::DrawDownButton(frame, x, y);
        return;
    }
    // While the box is on, the check image takes the place of the press image. Without a check
    // image the press image stays, and DrawCheckIndicator falls back to lines across it.
    CFrame* image = GetValue() && m_pCheckImage ? m_pCheckImage : m_pPressImage;
    frame->Blit(image, int32_t(x), int32_t(y), &BlitTrans);
}

void CJImageCheckBox::DrawCheckIndicator(COffsetClippedProxyFrame* frame, long x, long y)
{
    if (!m_pCheckImage) {
        CJCheckBox::DrawCheckIndicator(frame, x, y);
        return;
    }
    frame->Blit(m_pCheckImage, int32_t(x), int32_t(y), &BlitTrans);
}

void CJImageCheckBox::DrawBackground(COffsetClippedProxyFrame* frame)
{
    const int fontHeight = m_pFont ? m_pFont->GetHeight() : 0;
    // Centres the title on the check image, rounding halves up: an image 20 high with a font 13
    // high gives floor(3.5 + 0.5) = 4. A font taller than the image gives a negative offset, such
    // as -1 for 10 and 13.
    const int y = int(std::floor(float(ImageHeight(m_pCheckImage) - fontHeight) * 0.5f + 0.5f));
    DrawTitle(frame, m_IndicatorSize, y, eJustifyLeft);
}
