// The alpha theme and its button, static-text and frame-window skins.
#include "gui/AlphaTheme.h"

#include <memory>

#include "blit/BlitTrans.h"
#include "gui/ClassicTheme.h"
#include "gui/JFrameWindow.h"
#include "gui/JWindowControls.h"
#include "image/Frame.h"
#include "image/OffsetClippedProxyFrame.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "object/PropertyDeclaration.h"
#include "runtime/Message.h"

// Draws windows, buttons, static text and frame windows from one shared set of skin data, the
// theme's options. The theme sets up new windows and makes a skin per control; each skin keeps a
// pointer to the theme and reads its data from there, so a null set of options has to be handled
// wherever it is read. Borders are painted through DrawABorder, which passes the work to the
// chosen border object. A frame window calls it twice, for the background and later for the
// highlight, while a button does both in one call.
IMPLEMENT_PERSISTENT_CLASS(CJWindowAlphaTheme, 0.0f)

namespace {

// Registered with the other message types when the program starts.
[[maybe_unused]] const unsigned int s_RemoveButtonBorderMessageID =
    CJWindowAlphaTheme::GetRemoveButtonBorderMessageID();

// Maps value into [start, start + size) for tiling. The second modulo is needed because % keeps
// the sign of a negative operand: Wrap(-3, 0, 8) gives (-3 + 8) % 8 = 5. The size must not be
// zero, which the caller ensures by returning early on empty rectangles.
int Wrap(int value, int start, int size) { return start + ((value - start) % size + size) % size; }

}  // namespace

void CJWindowAlphaTheme::AddProperties()
{
    auto d = Declare<CJWindowAlphaTheme>();
    d.PObject("Options", &CJWindowAlphaTheme::m_pOptions).DefaultClass(CAlphaSkinData::SGetClassInfo()).HideDelete();
}

CJWindowAlphaTheme::CJWindowAlphaTheme() { InitProperties(); }
CJWindowAlphaTheme::~CJWindowAlphaTheme() { FreeProperties(); }

unsigned int CJWindowAlphaTheme::GetRemoveButtonBorderMessageID()
{
    // The name is looked up on the first call only; later calls return the kept number.
    static const unsigned int s_Id = CMessage::GetMessageTypeID("Remove Button Border");
    return s_Id;
}

void CJWindowAlphaTheme::InitializeNewWindow(CJWindow* window, const CJWindow*)
{
    if (!window)
        return;
    const CAlphaSkinData* data = m_pOptions;
    // Without options the window gets just the system font, and its colours, spacing and margin
    // stay as they were.
    if (!data) {
        window->SetFont(CJWindow::pGlobalSystemFont);
        return;
    }
    window->SetFont(data->GetGeneralFont());
    window->SetHighlightColor(data->m_ShortcutKeyHighlightColor);
    window->SetBackgroundColor(data->m_BackgroundColor);
    window->SetSelectColor(data->m_SelectColor.GetRed(), data->m_SelectColor.GetGreen(), data->m_SelectColor.GetBlue());
    window->SetSpacing(data->m_HorizontalSpaceBetweenControls, data->m_VerticalSpaceBetweenControls);
    window->SetEdgeMargin(data->m_Margin);
}

CFrame* CJWindowAlphaTheme::GetBackgroundFrame(CJWindow*)
{
    if (!m_pOptions || !m_pOptions->m_pWindowBorder)
        return nullptr;
    return m_pOptions->m_pWindowBorder->GetBackgroundTexture();
}

CButtonSkin* CJWindowAlphaTheme::CreateButtonSkin(CJButton* button)
{
    return new CJWindowAlphaButtonSkin(button, this);
}

CStaticTextSkin* CJWindowAlphaTheme::CreateStaticTextSkin(CJStatic* control)
{
    return new CJWindowAlphaStaticTextSkin(control, this);
}

CFrameWindowSkin* CJWindowAlphaTheme::CreateFrameWindowSkin(CJFrameWindow* window)
{
    return new CJWindowAlphaFrameWindowSkin(window, this);
}

// The order is border background, the window's extra background, then highlight, so the highlight
// lies on top. A null border still lets the window draw its extra background. The corner option
// matters only to the highlight, which receives it as a flag for the special top right piece.
void CJWindowAlphaTheme::DrawABorder(CJWindow* window, COffsetClippedProxyFrame* frame, const CRect* rect,
                                     const CSkinBorder* border, bool drawBackground, CTopRightCornerOption corner,
                                     bool drawHighlight)
{
    if (drawBackground) {
        if (border)
            border->DrawAnAlphaBackground(window, frame, rect, this);
        if (window)
            window->DrawExtraBackground(frame);
    }
    if (drawHighlight && border)
        border->DrawABorderHighlight(window, frame, rect, this, corner == eCloseButtonCorner);
}

// Paints the texture through the shape of alphaFrame at (x, y), pixel by pixel through a temporary
// frame made on each call, so the cost grows with the area of the shape.
void CJWindowAlphaTheme::DrawAnAlphaFrameWithTextureBackground(CJWindow*, COffsetClippedProxyFrame* frame, int x, int y,
                                                               const CFrameInterface* alphaFrame,
                                                               const CFrameInterface* texture)
{
    if (!frame || !alphaFrame || !texture)
        return;
    CRect shape;
    alphaFrame->GetClippingRect(&shape);
    CRect tile;
    texture->GetClippingRect(&tile);
    if (shape.IsEmpty() || tile.IsEmpty())
        return;
    // The scratch copy: the texture's colours as they lie on the target, the shape's alpha.
    std::unique_ptr<CFrame> scratch(new CFrame);
    scratch->Initialize(unsigned(shape.GetWidth()), unsigned(shape.GetHeight()), 32);
    // Giving the scratch frame the shape's own offset lets the loop write with the shape's
    // coordinates and the final blit use x and y unchanged.
    scratch->SetUpperLeftOffset(shape.left, shape.top);
    for (int row = shape.top; row < shape.bottom; ++row) {
        for (int column = shape.left; column < shape.right; ++column) {
            CColor cut;
            if (!alphaFrame->PPoint(column, row, &cut) || cut.GetAlpha() == 0)
                continue;
            CColor colour;
            // The texture is sampled by target position, not by position within the shape, so
            // pieces drawn at different places join without a seam. With x = 100 and a tile from 0
            // to 64, column 5 reads texture column 105 - 64 = 41.
            texture->PPoint(Wrap(column + x, tile.left, tile.GetWidth()), Wrap(row + y, tile.top, tile.GetHeight()),
                            &colour);
            colour.SetFast(colour.GetRed(), colour.GetGreen(), colour.GetBlue(), cut.GetAlpha());
            scratch->PSet(column, row, colour);
        }
    }
    frame->Blit(scratch.get(), x, y, &BlitTrans);
}

// ---- Button ----

CJWindowAlphaButtonSkin::CJWindowAlphaButtonSkin(CJButton* button, CJWindowAlphaTheme* theme)
    : CButtonSkin(button), m_pTheme(theme)
{
    button->SetFramed(false);
    const CAlphaSkinData* data = theme->GetSkinData();
    button->SetSpaceAroundText(data ? data->m_ButtonSpaceAroundText : 2);
}

// Handles only the border removal message and returns false for others, and for null. Once set,
// the flag is not cleared by this skin, and Draw then skips both the border and its background.
bool CJWindowAlphaButtonSkin::HandleMessage(CMessage* message)
{
    if (!message || message->GetTypeID() != CJWindowAlphaTheme::GetRemoveButtonBorderMessageID())
        return false;
    m_bBorderRemoved = true;
    m_pButton->SetTransparentBackgroundFlag(true);
    return true;
}

void CJWindowAlphaButtonSkin::Draw(COffsetClippedProxyFrame* frame)
{
    CJButton* b = m_pButton;
    const CAlphaSkinData* data = m_pTheme->GetSkinData();
    CFont* font = b->GetFont();
    // p is both the pressed state and the one-pixel shift that moves the image and text of a
    // pressed button.
    const int p = ButtonLooksPressed(b) ? 1 : 0;
    // The low eight bits are read as signed, so a stored 254 means a margin of -2. CalculateSize
    // does the same, and the two must agree for the text to fit.
    const int m = int(int8_t(b->GetSpaceAroundText()));
    const int w = b->GetContentWidth();
    const int h = b->GetContentHeight();
    const CRect rect(0, 0, b->GetPos().GetWidth(), b->GetPos().GetHeight());
    CFrame* normal = b->GetNormalImage();
    CFrame* pressed = b->GetPressedImage();
    CFrame* hover = b->GetHoverImage();
    const bool looksDisabled = b->GetLooksDisabled();
    const bool hovering = b->GetMouseInControl();

    // A hover image replaces the skin border altogether, even while the mouse is elsewhere.
    if (!m_bBorderRemoved && !hover && data) {
        const CSkinBorder* border = nullptr;
        // A pressed button without a pressed border falls back to the normal one, never to the
        // hover border.
        if (p && data->m_pPressedButtonBorder)
            border = data->m_pPressedButtonBorder;
        else if (!p && hovering && b->IsEnabled() && !looksDisabled && data->m_pHoverButtonBorder)
            border = data->m_pHoverButtonBorder;
        else
            border = data->m_pButtonBorder;
        m_pTheme->DrawABorder(b, frame, &rect, border, !b->GetTransparentBackgroundFlag(),
                              CJWindowAlphaTheme::eNormalCorner, true);
    }
    if (hover && b->GetDrawHoverInBack() && hovering && !looksDisabled)
        frame->Blit(hover, m, m, &BlitTrans);
    if (normal || pressed) {
        // BlitTrans is shared with other drawing, so its opacity is saved here and put back after
        // the image. The hover image is drawn outside this span and is not dimmed.
        const float previous = BlitTrans.GetOpacity();
        if (!b->IsEnabledRecursive() || looksDisabled)
            BlitTrans.SetOpacity(0.4f);
        CFrame* image = pressed && p ? pressed : normal;
        // A pressed image is drawn at the plain margin, without shift or centring; the normal
        // image, when it stands in for a pressed one, moves by p instead.
        if (image == pressed && pressed) {
            frame->Blit(pressed, m, m, &BlitTrans);
        } else if (image) {
            if (b->GetImageCentred()) {
                CRect bounds;
                image->GetClippingRect(&bounds);
                // Subtracting the middle of the bounds also centres images whose bounds do not
                // start at zero. With w = 40 and bounds from 0 to 16, x is 20 - 8 = 12, or 13 when
                // pressed.
                frame->Blit(image, p + w / 2 - (bounds.left + bounds.right) / 2,
                            p + h / 2 - (bounds.top + bounds.bottom) / 2, &BlitTrans);
            } else {
                frame->Blit(image, m + p, m + p, &BlitTrans);
            }
        }
        BlitTrans.SetOpacity(previous);
    }
    if (hover && !b->GetDrawHoverInBack() && hovering && !looksDisabled)
        frame->Blit(hover, m, m, &BlitTrans);
    if ((!normal || b->GetForceTextOverlay()) && font) {
        // Without skin data the text shifts when pressed, the same as the data's default setting.
        const int d = (!data || data->m_ApplyButtonTextOffsetWhenPressed) ? p : 0;
        const int th = font->GetHeightMultiLine(b->GetTitleJ(), 2);
        const int y = (h - th) / 2 + d;
        switch (b->GetJustification()) {
        case eJustifyLeft: b->DrawTitle(frame, d + m + 1, y, eJustifyLeft); break;
        case eJustifyCenter: b->DrawTitle(frame, w / 2 + d, y, eJustifyCenter); break;
        case eJustifyRight: b->DrawTitle(frame, d + (w - m) - 1, y, eJustifyRight); break;
        default: break;
        }
    }
}

// Leaves the size alone when there is no font. The huge wrap width keeps long titles from being
// wrapped. The final 2 leaves one pixel on each side, matching the 1 that Draw adds beside left
// and right justified text: a 50 by 12 title with margin 2 gives 56 by 18.
void CJWindowAlphaButtonSkin::CalculateSize()
{
    CJButton* b = m_pButton;
    CFont* font = b->GetFont();
    if (!font)
        return;
    const int m = int(int8_t(b->GetSpaceAroundText()));
    const CJString& title = b->GetTitleJ();
    const int w =
        int(font->GetMaxWidthMultiLineWrappedWithMargins(title, 9999999, 2, eJustifyLeft, 0, 0, eJustifyLeft, 0, 0, 0));
    const int h = font->GetHeightMultiLine(title, 2);
    b->SetSize(w + 2 * m + 2, h + 2 * m + 2);
}

// ---- Static text ----

CJWindowAlphaStaticTextSkin::CJWindowAlphaStaticTextSkin(CJStatic* control, CJWindowAlphaTheme* theme)
    : CStaticTextSkin(control), m_pTheme(theme)
{
    const CAlphaSkinData* data = theme->GetSkinData();
    control->SetFontWithoutResizing(data ? data->GetStaticTextControlFont() : CJWindow::pGlobalSystemFont);
}

// ---- Frame window ----

CFont* CJWindowAlphaFrameWindowSkin::GetTitleFont()
{
    const CAlphaSkinData* data = m_pTheme->GetSkinData();
    return data ? data->GetWindowHeadingFont() : m_pWindow->GetFont();
}

// Gives the height kept free for the title, or 0 without one. An offset of -1 in the data means it
// is worked out from the window's font; other values, 0 included, are used as they are. A height
// of 14 gives 14 + (14 / 5) * 4 + 2 = 24, as the division drops the remainder.
int CJWindowAlphaFrameWindowSkin::GetOrigonTop() const
{
    CJFrameWindow* window = m_pWindow;
    if (window->GetTitleJ().IsEmpty())
        return 0;
    const CAlphaSkinData* data = m_pTheme->GetSkinData();
    if (data && data->m_WindowContentsOffsetWhenTitlePresent != -1)
        return data->m_WindowContentsOffsetWhenTitlePresent;
    CFont* font = window->GetFont();
    const int h = font ? int(font->GetHeightWithoutDecenders()) : 0;
    return h + (h / 5) * 4 + 2;
}

// Draws the background only; DrawForeground adds the highlight later, so that it can cover the
// children.
void CJWindowAlphaFrameWindowSkin::DrawBackground(COffsetClippedProxyFrame* frame)
{
    CJFrameWindow* window = m_pWindow;
    const CAlphaSkinData* data = m_pTheme->GetSkinData();
    const CRect rect(0, 0, window->GetPos().GetWidth(), window->GetPos().GetHeight());
    m_pTheme->DrawABorder(
        window, frame, &rect, data ? data->m_pWindowBorder : nullptr, !window->GetTransparentBackgroundFlag(),
        window->GetCloseButton() ? CJWindowAlphaTheme::eCloseButtonCorner : CJWindowAlphaTheme::eNormalCorner, false);
}

void CJWindowAlphaFrameWindowSkin::DrawForeground(COffsetClippedProxyFrame* frame)
{
    CJFrameWindow* window = m_pWindow;
    const CAlphaSkinData* data = m_pTheme->GetSkinData();
    const CRect& place = window->GetPos();
    const CRect rect(0, 0, place.GetWidth(), place.GetHeight());
    m_pTheme->DrawABorder(
        window, frame, &rect, data ? data->m_pWindowBorder : nullptr, false,
        window->GetCloseButton() ? CJWindowAlphaTheme::eCloseButtonCorner : CJWindowAlphaTheme::eNormalCorner, true);
    const bool titled = !window->GetTitleJ().IsEmpty();
    const unsigned int icon = window->GetIconSequenceIndex();
    if (!titled && icon == 0)
        return;
    CRect saved;
    frame->GetClippingRect(&saved);
    // The clip grows by 100 pixels to the left and top only, so a heading or icon placed at
    // negative offsets can overhang the window there. The saved rectangle must be restored at the
    // end, so an early return added below would leave the target with the wider clip.
    CRect widened(saved.left - 100, saved.top - 100, saved.right, saved.bottom);
    frame->SetClippingRect(&widened);
    if (titled) {
        if (CFont* heading = GetTitleFont())
            heading->Print(frame, (place.right - place.left) / 2, (data ? data->m_WindowHeadingOffset : 0) + 5,
                           window->GetTitleJ(), eJustifyCenter, 0);
    }
    if (icon) {
        if (CSequence* sequence = DefaultSequenceList.GetObject(icon)) {
            const CPoint at = data ? data->m_FrameWindowIconOffset : CPoint();
            sequence->DrawAmbientAnimation(frame, at.x, at.y, 1.0f);
        }
    }
    frame->SetClippingRect(&saved);
}
