// The classic theme and its button and frame-window skins.
#include "gui/ClassicTheme.h"

#include "blit/BlitNormalWrapPow2.h"
#include "blit/BlitTrans.h"
#include "gui/JFrameWindow.h"
#include "gui/JWindowControls.h"
#include "image/Frame.h"
#include "image/OffsetClippedProxyFrame.h"
#include "object/PropertyDeclaration.h"

// Gives windows their built-in look: one shared theme object hands out a skin per button, static
// text and frame window, and the button and frame skins read their control's current state at
// every draw. Both paint from the back forwards, texture first, and use the toolkit's shading for
// their bevels. The height of a frame window's title area is worked out twice from the same font
// measure, in GetOrigonTop and in DrawBackground, so the two formulas must change together.
IMPLEMENT_PERSISTENT_CLASS(CJWindowClassicTheme, 0.0f)

void CJWindowClassicTheme::AddProperties() {}

CJWindowClassicTheme::CJWindowClassicTheme() { InitProperties(); }
CJWindowClassicTheme::~CJWindowClassicTheme() { FreeProperties(); }

CJWindowClassicTheme& CJWindowClassicTheme::Instance()
{
    static CJWindowClassicTheme s_Theme;
    return s_Theme;
}

void CJWindowClassicTheme::InitializeNewWindow(CJWindow* window, const CJWindow* parent)
{
    // Without a parent there is no font to inherit, and the window keeps the one it has.
    if (window && parent)
        window->SetFont(parent->GetFont());
}

CButtonSkin* CJWindowClassicTheme::CreateButtonSkin(CJButton* button)
{
    return new CJWindowClassicButtonSkin(button, this);
}

CStaticTextSkin* CJWindowClassicTheme::CreateStaticTextSkin(CJStatic* control)
{
    return new CJWindowClassicStaticSkin(control, this);
}

CFrameWindowSkin* CJWindowClassicTheme::CreateFrameWindowSkin(CJFrameWindow* window)
{
    return new CJWindowClassicFrameWindowSkin(window, this);
}

bool ButtonLooksPressed(CJButton* button)
{
    // Dragging the pointer off a held button makes it look raised again, unless it is flashing or
    // its value is nonzero. CConfigControlButton blinks by switching that value.
    return (button->GetPressedFlag() && button->GetMouseInControl()) || button->GetPressFlash() ||
           button->GetValue() != 0;
}

// ---- Button ----

void CJWindowClassicButtonSkin::Draw(COffsetClippedProxyFrame* frame)
{
    CJButton* b = m_pButton;
    CFont* font = b->GetFont();
    // p is a one-pixel shift right and down that makes the content move with the press.
    const int p = ButtonLooksPressed(b) ? 1 : 0;
    // The margin is read as a signed byte, so 0xFF counts as -1; CalculateSize must use the same
    // cast.
    const int m = int(int8_t(b->GetSpaceAroundText()));
    const int w = b->GetContentWidth();
    const int h = b->GetContentHeight();
    CFrame* normal = b->GetNormalImage();
    CFrame* pressed = b->GetPressedImage();
    CFrame* hover = b->GetHoverImage();

    // A normal image without a margin replaces the texture; with a margin, the texture is still
    // needed around it.
    if ((!normal || m != 0) && !b->GetTransparentBackgroundFlag()) {
        if (CFrame* texture = b->GetCurrentBackground()) {
            const CRect& place = b->GetPos();
            // The source starts at the button's own position, so neighbouring buttons show one
            // continuous texture. Both rectangles shrink by p: with left 10, w 50 and p 1, the
            // source spans 10 to 59 and the target 1 to 50, both 49 wide.
            CRect source(place.left, place.top, place.left + w - p, place.top + h - p);
            CRect dest(p, p, w, h);
            frame->Blit(texture, &source, &dest, &BlitNormalWrap);
        }
    }
    if (normal || pressed) {
        // BlitTrans is shared, so its opacity is put back after the images; otherwise later draws
        // would be dimmed too.
        const float previous = BlitTrans.GetOpacity();
        if (!b->IsEnabledRecursive())
            BlitTrans.SetOpacity(0.4f);
        if (pressed) {
            if (p)
                frame->Blit(pressed, m, m, &BlitTrans);
        } else if (b->GetImageCentred()) {
            // The normal image is certain to exist in this branch and the next, since the pressed
            // one is null here.
            frame->Blit(normal, w / 2 + p, h / 2 + p, &BlitTrans);
        } else {
            frame->Blit(normal, m + p, m + p, &BlitTrans);
        }
        BlitTrans.SetOpacity(previous);
    }
    if ((!normal || b->GetForceTextOverlay()) && font) {
        // Centres the text vertically: with h 20 and a text height of 12, y is 4, or 5 when
        // pressed.
        const int y = (h - font->GetHeightBetweenBottomAndTopLine()) / 2 + p;
        switch (b->GetJustification()) {
        case eJustifyLeft: b->DrawTitle(frame, p + m + 1, y, eJustifyLeft); break;
        case eJustifyCenter: b->DrawTitle(frame, w / 2 + p, y, eJustifyCenter); break;
        case eJustifyRight: b->DrawTitle(frame, p + (w - m) - 1, y, eJustifyRight); break;
        default: break;
        }
    }
    if (pressed)
        return;
    if (hover) {
        frame->Blit(hover, m, m, &BlitTrans);
        return;
    }
    const CRect whole(0, 0, w, h);
    Box3DShade(font, frame, &whole, b->GetHighlightColor(), b->GetShadowColor(), p ? eShadeSunken : eShadeRaised,
               eEdgeAll, eShadeNormal);
}

void CJWindowClassicButtonSkin::CalculateSize()
{
    CJButton* b = m_pButton;
    CFont* font = b->GetFont();
    if (!font)
        return;
    const int m = int(int8_t(b->GetSpaceAroundText()));
    const CJString& title = b->GetTitleJ();
    // An untitled button is measured as if it read "XXX", so it does not collapse to its margins.
    const int textWidth = int(title.IsEmpty() ? font->GetWidth("XXX", 0xFFFFFFFFu) : font->GetWidth(title));
    // The extra 2 leaves one pixel on each side for the bevel: text 40 wide with a margin of 4
    // gives 50.
    b->SetSize(textWidth + 2 * m + 2, font->GetHeightBetweenBottomAndTopLine() + 2 * m + 2);
}

// ---- Frame window ----

int CJWindowClassicFrameWindowSkin::GetOrigonTop() const
{
    CJFrameWindow* w = m_pWindow;
    CFont* font = w->GetFont();
    if (w->GetTitleJ().IsEmpty() || !font)
        return 0;
    const int h = int(font->GetHeightWithoutDecenders());
    // The division comes first and drops the remainder: for h 12 this is 12 + 2 * 4 + 2 = 22,
    // which is DrawBackground's t plus 2.
    return h + (h / 5) * 4 + 2;
}

void CJWindowClassicFrameWindowSkin::DrawBackground(COffsetClippedProxyFrame* frame)
{
    CJFrameWindow* window = m_pWindow;
    CFont* font = window->GetFont();
    const int w = window->GetContentWidth();
    const int h = window->GetContentHeight();
    const bool transparent = window->GetTransparentBackgroundFlag();
    if (!transparent) {
        if (CFrame* texture = window->GetCurrentBackground()) {
            CRect source(0, 0, w, h);
            CRect dest(0, 0, w, h);
            frame->Blit(texture, &source, &dest, &BlitNormalWrap);
        }
    }
    const CRect whole(0, 0, w, h);
    Box3DShade(font, frame, &whole, window->GetHighlightColor(), window->GetShadowColor(), eShadeRaised, eEdgeAll,
               eShadeNormal);
    if (window->GetTitleJ().IsEmpty() || !font)
        return;
    const int cap = int(font->GetHeightWithoutDecenders());
    const int t = cap + (cap / 5) * 4;
    // The size tests keep the band, inset by 3 pixels, from being empty or inverted.
    if (g_pTitleBackgroundTextureFrame && w - 3 > 3 && t > 3 && !transparent) {
        CFrame* tile =
            window->IsOnActiveSolidWindow() ? g_pTitleBackgroundTextureFrame : g_pInactiveTitleBackgroundTextureFrame;
        // The outer test covers only the active texture; the inactive one may still be null.
        if (tile) {
            CRect source(0, 0, (w - 3) - 3, t - 3);
            CRect band(3, 3, w - 3, t);
            frame->Blit(tile, &source, &band, &BlitNormalWrap);
        }
    }
    const CRect& place = window->GetPos();
    font->Print(frame, (place.right - place.left) / 2, (cap / 5) * 2 + 1, window->GetTitleJ(), eJustifyCenter, 0);
    // The separator is a dark row with a bright row under it, which reads as a groove. At 8 bits
    // per pixel it is made through lookup tables, otherwise with plain colours.
    if (CFrame::GetDefaultGraphicBitDepth() == 8 && DarkenTable && BrightenTable) {
        frame->TransBox(1, t + 1, w, t + 2, DarkenTable);
        frame->TransBox(1, t + 2, w, t + 3, BrightenTable);
    } else {
        frame->FillBox(1, t + 1, w, t + 2, DarkenColor);
        frame->FillBox(1, t + 2, w, t + 3, BrightenColor);
    }
}
