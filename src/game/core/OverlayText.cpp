// The overlay text over the game.
#include "game/core/OverlayText.h"

#include "blit/Blit.h"
#include "game/progress/UILayout.h"
#include "gui/JFrameWindow.h"
#include "gui/SkinTheme.h"
#include "image/FrameInterface.h"
#include "image/OffsetClippedProxyFrame.h"
#include "image/OpacityProxyFrame.h"
#include "text/Font.h"
#include "text/FontList.h"

namespace {

// Lines of the overlay are this many pixels apart.
constexpr int kLineSpacing = 2;

// A frame window of the theme around the text rectangle, grown by the window's own margin on
// every side, drawn faded through an opacity proxy.
void DrawSkinnedFrame(CFrameInterface* frame, const CRect& textRect, unsigned int skinTheme, float opacity)
{
    // The window lives for this one call, so a change of theme in the layout shows at the next
    // draw.
    CJFrameWindow window(nullptr);
    CSkinThemeList* themes = CSkinThemeList::Instance();
    // Theme 0, an index past the list or an empty entry leaves the window with its default look.
    if (skinTheme && skinTheme < themes->GetNumItems())
        if (CSkinTheme* theme = themes->GetObject(skinTheme))
            window.SetSkinTheme(theme);
    // The margin is read after the theme is set, since the theme may change it. A margin of 8
    // turns a text from 100 to 200 into a window from 92 to 208.
    const int border = window.GetEdgeMargin() > 0 ? window.GetEdgeMargin() : 0;
    CRect rect(textRect.left - border, textRect.top - border, textRect.right + border, textRect.bottom + border);
    window.SetPos(&rect);
    // The proxies are chained: the window draws into the clipping proxy, which passes to the
    // opacity proxy, which passes to the real frame.
    COpacityProxyFrame faded(frame, opacity);
    COffsetClippedProxyFrame proxy(&faded);
    window.SetupOffsetAndClipForDrawingThisWindow(&proxy);
    window.Draw(&proxy);
}

COverlayText::CFrameDrawer s_pFrameDrawer = &DrawSkinnedFrame;

const COverlayTextLayout& Layout() { return CUILayout::Instance().m_OverlayTextLayout; }

bool IsBlank(const CJString& text)
{
    CJString stripped(text);
    stripped.StripWhiteSpace();
    return stripped.GetLen() == 0;
}

}  // namespace

COverlayText* COverlayText::Instance()
{
    static COverlayText s_Text;
    return &s_Text;
}

COverlayText::CFrameDrawer COverlayText::SetFrameDrawer(CFrameDrawer drawer)
{
    // The old drawer is returned so that the caller can put it back later.
    CFrameDrawer previous = s_pFrameDrawer;
    s_pFrameDrawer = drawer ? drawer : &DrawSkinnedFrame;
    return previous;
}

CFont* COverlayText::GetLayoutFont()
{
    const unsigned int index = Layout().m_Font;
    return index && index < FontList.GetNumItems() ? FontList.GetObject(index) : nullptr;
}

void COverlayText::SetDisplayArea(const CRect* area)
{
    if (area)
        m_DisplayArea = *area;
}

void COverlayText::SetText(const CJString* text, float seconds, int y)
{
    // A null text clears the overlay just as a blank one does.
    if (!text || IsBlank(*text)) {
        m_Text.Empty();
        m_SecondsLeft = 0.0f;
        return;
    }
    if (seconds == -1.0f)
        seconds = Layout().m_DisplayTime;
    const int areaWidth = m_DisplayArea.GetWidth();
    int width = 0;
    int height = 0;
    if (CFont* font = GetLayoutFont()) {
        // The text is wrapped before it is measured, so height and width are those of the broken
        // lines. An area without width leaves it unwrapped.
        m_Text = areaWidth > 0 ? font->InsertNewLineCharsToWrapToBuffer(*text, unsigned(areaWidth), false) : *text;
        height = font->GetHeightMultiLine(m_Text, kLineSpacing);
        width = int(font->GetWidthMultiLine(m_Text));
    } else {
        m_Text = *text;
    }
    m_SecondsLeft = seconds;
    if (y == -1)
        y = m_DisplayArea.GetHeight() / 2;
    // y counts from the top of the display area. With the area's top at 50, y 200 and a text 40
    // high, the rectangle runs from 230 to 270.
    m_TextRect.top = y + m_DisplayArea.top - height / 2;
    m_TextRect.bottom = m_TextRect.top + height;
    m_TextRect.left = m_DisplayArea.left + (areaWidth - width) / 2;
    m_TextRect.right = m_TextRect.left + width;
}

void COverlayText::Update(float dt)
{
    m_SecondsLeft -= dt;
    if (m_SecondsLeft < 0.0f) {
        m_Text.Empty();
        m_SecondsLeft = 0.0f;
    }
}

float COverlayText::GetOpacity() const
{
    const float fade = Layout().m_FadeTime;
    // A fade time of 0 means full opacity to the end and avoids the division. With a fade of 0.5,
    // 0.2 seconds left give 0.4, while 2 seconds give 4, which is cut to 1.
    const float opacity = fade > 0.0f ? m_SecondsLeft / fade : 1.0f;
    return opacity < 1.0f ? opacity : 1.0f;
}

void COverlayText::Draw(CFrameInterface* frame)
{
    CFont* font = GetLayoutFont();
    if (!frame || !font || m_SecondsLeft <= 0.0f)
        return;
    if (m_DisplayArea.GetWidth() == 0)
        frame->GetClippingRect(&m_DisplayArea);
    const float opacity = GetOpacity();
    if (s_pFrameDrawer)
        s_pFrameDrawer(frame, m_TextRect, Layout().m_SkinTheme, opacity);
    // The blit type belongs to the font, so its opacity must go back to 1 after printing, or later
    // text in this font would stay faded.
    CBlitType* blit = font->GetBlitType();
    if (blit)
        blit->SetOpacity(opacity);
    font->PrintMultiLine(frame, (m_TextRect.left + m_TextRect.right) / 2, m_TextRect.top, m_Text, kLineSpacing,
                         eJustifyCenter, nullptr);
    if (blit)
        blit->SetOpacity(1.0f);
}
