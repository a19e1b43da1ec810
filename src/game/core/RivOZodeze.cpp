// The message board.
#include "game/core/RivOZodeze.h"

#include "blit/BlitBlackBias.h"
#include "blit/BlitNormal.h"
#include "blit/BlitTrans.h"
#include "game/progress/UILayout.h"
#include "gui/JFrameWindow.h"
#include "image/FrameInterface.h"
#include "image/OffsetClippedProxyFrame.h"
#include "image/OpacityProxyFrame.h"
#include "runtime/LocalizedText.h"
#include "text/Font.h"

// Keeps and draws a small message board: lines of text, each with its font and size, and possibly
// a borrowed image, for a limited or open time. Set empties the board and passes the text to
// AddLine, which wraps it and hands the pieces to AppendLine; that stores them and scrolls the
// oldest away when the board is full. Update takes time off and clears the content when it runs
// out, while Draw moves the blink phase itself. The running sum m_TextHeight ties the parts
// together: AppendLine limits by it and Draw centres by it.
CRivOZodeze* CRivOZodeze::s_pInstance = nullptr;

namespace {

CTranslatedJString StartUpString("Riv-O-Zodeze BIOS v4.31", "Riv-O-Zodeze startup message");

// The blink advances by a sixtieth of a second per Draw, not by measured time, so about 90 draws
// make one cycle of 1.5 seconds: 0.75 shown, 0.25 fading out and the remaining 0.5 dark.
constexpr float kBlinkStep = 1.0f / 60.0f;
constexpr float kBlinkCycle = 1.5f;
constexpr float kBlinkShown = 0.75f;
constexpr float kBlinkFade = 0.25f;

// The opacity of the three blit modes fonts and images draw with.
void SetTextOpacity(float opacity)
{
    // The blit modes are shared objects, so an opacity set here stays in force until it is set
    // again; Draw therefore puts it back to 1 at its end.
    BlitTrans.SetOpacity(opacity);
    BlitNormal.SetOpacity(opacity);
    BlackBiasBlit.SetOpacity(opacity);
}

// White space at both ends goes.
void Trim(CJString* text)
{
    text->LTrim();
    text->RTrim();
}

bool IsWhiteSpace(uint16_t code) { return code == ' ' || code == '\t' || code == '\r' || code == '\n'; }

// A null font counts as height 0, so lines without a font add nothing to the text height.
int FontHeight(CFont* font) { return font ? font->GetHeight() : 0; }

// A frame window of the layout's skin theme behind the text, drawn faded through an opacity
// proxy. The theme comes from an invisible parent that covers everything, so the window's own
// rectangle is its only clip.
void DrawBackground(CFrameInterface* target, const CRect& rect, unsigned int skinTheme, float opacity)
{
    CThemeSpecifier theme(skinTheme);
    CRect everywhere(-10000, -10000, 10000, 10000);
    theme.SetPos(&everywhere);
    CJFrameWindow window(&theme, CJString());
    CRect position = rect;
    window.SetPos(&position);
    COpacityProxyFrame faded(target, opacity);
    COffsetClippedProxyFrame proxy(&faded);
    window.SetupOffsetAndClipForDrawingThisWindow(&proxy);
    window.Draw(&proxy);
}

}  // namespace

CRivOZodeze::CRivOZodeze(CFont* small, CFont* medium, CFont* large)
    : m_pSmallFont(small), m_pMediumFont(medium), m_pLargeFont(large)
{
    // A later board does not replace a living instance; Instance() keeps giving the first.
    if (!s_pInstance)
        s_pInstance = this;
    Construct();
}

// This board does not enter itself in s_pInstance, so a board with fonts made later can still
// become the instance.
CRivOZodeze::CRivOZodeze(CWithoutFonts) { Construct(); }

void CRivOZodeze::Construct() { Set(&StartUpString, eMedium, 4.0f, false); }

CRivOZodeze::~CRivOZodeze()
{
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

CRivOZodeze* CRivOZodeze::Instance()
{
    if (s_pInstance)
        return s_pInstance;
    static CRivOZodeze s_WithoutFonts{CWithoutFonts()};
    return &s_WithoutFonts;
}

CFont* CRivOZodeze::GetFont(CFontSize size) const
{
    switch (size) {
    case eSmall: return m_pSmallFont;
    case eMedium: return m_pMediumFont;
    case eLarge: return m_pLargeFont;
    }
    return m_pSmallFont;
}

CRivOZodeze::CFontSize CRivOZodeze::SizeOfFont(const CFont* font) const
{
    // When two sizes share one font the smaller size is reported: with the same font for medium
    // and large the answer is eMedium. A null or foreign font counts as small.
    if (font && font == m_pMediumFont && font != m_pSmallFont)
        return eMedium;
    if (font && font == m_pLargeFont && font != m_pSmallFont && font != m_pMediumFont)
        return eLarge;
    return eSmall;
}

std::vector<CRivOZodeze::CLine> CRivOZodeze::GetLines() const
{
    std::vector<CLine> lines;
    for (unsigned int i = 0; i < m_LineCount; ++i)
        lines.push_back(CLine{m_Lines[i].GetCharPtr(), m_LineSizes[i]});
    return lines;
}

void CRivOZodeze::RemoveContent()
{
    m_pImage = nullptr;
    for (unsigned int i = 0; i < m_LineCount; ++i) {
        m_Lines[i].Empty();
        m_pLineFonts[i] = nullptr;
    }
    m_LineCount = 0;
    m_TextHeight = 0;
}

void CRivOZodeze::Set(const CJString* text, CFontSize size, float seconds, bool blink)
{
    m_BlinkPhase = 0.0f;
    m_Blink = blink;
    // Emptying comes first because AddLine appends: with old lines still there, the new text would
    // follow them. A null or empty text leaves an empty board with its time running.
    RemoveContent();
    AddLine(text, size);
    m_RemainingTime = seconds;
}

void CRivOZodeze::Set(CFrameInterface* image, float seconds, bool blink)
{
    m_Blink = blink;
    m_BlinkPhase = 0.0f;
    RemoveContent();
    m_pImage = image;
    m_RemainingTime = seconds;
}

void CRivOZodeze::AddLine(const CJString* text, CFontSize size)
{
    if (!text || text->GetLen() == 0)
        return;
    CFont* font = GetFont(size);
    CJString copy(*text);
    Trim(&copy);
    // The length is taken after trimming, so a text of nothing but white space adds no line.
    const uint32_t length = copy.GetLen();
    // Without a font nothing can be measured: the text is one line.
    if (!font) {
        if (length)
            AppendLine(copy, nullptr, size);
        return;
    }
    const int width = CRivOZodezeLayout::Instance().m_Size.x;
    uint32_t position = 0;
    while (position < length && copy.GetCharacter(position) != 0) {
        if (IsWhiteSpace(copy.GetCharacter(position))) {
            // White space at a break is skipped, so a continuation line starts with a word and not
            // with the blank where the text was wrapped.
            ++position;
            continue;
        }
        const CJString rest = copy.Mid(position);
        unsigned int fit = font->WrapToBuffer(&rest, width > 0 ? unsigned(width) : 0u, nullptr, true);
        // Not even one character fits: it goes on a line of its own, so the text always moves on.
        if (fit == 0)
            fit = 1;
        CJString line = rest.Mid(0, fit);
        Trim(&line);
        AppendLine(line, font, size);
        // Moves on by the untrimmed count: if "ab " fits, position must advance by 3, although the
        // stored line has 2 characters.
        position += fit;
    }
}

void CRivOZodeze::AddLineNoWrap(const CJString* text, unsigned int length, CFont* font)
{
    if (!text)
        return;
    CJString line = text->Mid(0, length);
    Trim(&line);
    // Unlike in AddLine, an empty text is kept and makes a blank line as high as its font.
    AppendLine(line, font, SizeOfFont(font));
}

void CRivOZodeze::AppendLine(const CJString& text, CFont* font, CFontSize size)
{
    const unsigned int height = unsigned(FontHeight(font));
    // A line without a font has no height, so only the line count limits it.
    const bool fits =
        m_LineCount < kMaxLines && (!font || int(m_TextHeight + height) <= CRivOZodezeLayout::Instance().m_Size.y);
    if (fits) {
        m_Lines[m_LineCount] = text;
        m_pLineFonts[m_LineCount] = font;
        m_LineSizes[m_LineCount] = size;
        ++m_LineCount;
        m_TextHeight += height;
        return;
    }
    // With fewer than two lines nothing scrolls, and the new line is dropped.
    if (m_LineCount < 2)
        return;
    // Full: the oldest line scrolls away.
    m_TextHeight -= unsigned(FontHeight(m_pLineFonts[0]));
    // Text, font and size move together, as the three arrays share one index. On a board 100 high
    // with three lines of 30, a fourth would need 120, so the first goes and the height stays 90 -
    // 30 + 30 = 90.
    for (unsigned int i = 1; i < m_LineCount; ++i) {
        m_Lines[i - 1] = m_Lines[i];
        m_pLineFonts[i - 1] = m_pLineFonts[i];
        m_LineSizes[i - 1] = m_LineSizes[i];
    }
    m_Lines[m_LineCount - 1] = text;
    m_pLineFonts[m_LineCount - 1] = font;
    m_LineSizes[m_LineCount - 1] = size;
    m_TextHeight += height;
}

void CRivOZodeze::ExtandDuration(float seconds)
{
    if (seconds > m_RemainingTime)
        m_RemainingTime = seconds;
}

void CRivOZodeze::Clear() { RemoveContent(); }

void CRivOZodeze::Update(float seconds)
{
    // Time 0 stands for no limit; without this check the next update would remove such content.
    if (m_RemainingTime <= 0.0f)
        return;
    m_RemainingTime -= seconds;
    // A time that runs out exactly goes too: 0 would otherwise keep the content for ever.
    if (m_RemainingTime <= 0.0f) {
        m_RemainingTime = 0.0f;
        RemoveContent();
    }
}

float CRivOZodeze::GetFadeOpacity() const
{
    // With 0.25 seconds left the opacity is 0.5. A remaining time of 0 gives 1, since content
    // without a limit does not fade.
    return m_RemainingTime > 0.0f && m_RemainingTime <= 0.5f ? 2.0f * m_RemainingTime : 1.0f;
}

float CRivOZodeze::GetBlinkOpacity() const
{
    const float fade = GetFadeOpacity();
    if (!m_Blink || m_BlinkPhase <= kBlinkShown)
        return fade;
    const float p = m_BlinkPhase - kBlinkShown;
    // At phase 0.875, p is 0.125 and the opacity (0.25 - 0.125) x 4 = 0.5; past phase 1 it is 0
    // until the cycle starts again.
    return p <= kBlinkFade ? (kBlinkFade - p) * 4.0f : 0.0f;
}

void CRivOZodeze::Draw(CFrameInterface* target)
{
    const float fade = GetFadeOpacity();
    if (m_Blink) {
        // The phase moves on before the target is checked, so a draw without a target still keeps
        // the blink going.
        m_BlinkPhase += kBlinkStep;
        if (m_BlinkPhase > kBlinkCycle)
            m_BlinkPhase -= kBlinkCycle;
    }
    const float opacity = GetBlinkOpacity();
    if (!target)
        return;
    SetTextOpacity(opacity);

    const CRivOZodezeLayout& layout = CRivOZodezeLayout::Instance();
    const int cx = layout.m_Position.x + layout.m_Size.x / 2;
    // Centres the text block: in a layout at y 100 and 200 high, 60 of text starts at 100 + (200 -
    // 60) / 2 = 170, and the background reaches from 168 to 232.
    int cy = layout.m_Position.y + (layout.m_Size.y - int(m_TextHeight)) / 2;

    // Content without a time limit is drawn without the window background.
    if (m_RemainingTime > 0.0f) {
        const CRect rect(layout.m_Position.x, cy - 2, layout.m_Position.x + layout.m_Size.x,
                         cy - 2 + int(m_TextHeight) + 4);
        DrawBackground(target, rect, layout.m_SkinTheme, opacity);
    }
    if (m_pImage) {
        const unsigned int width = m_pImage->GetWidth();
        const unsigned int height = m_pImage->GetHeight();
        target->Blit(m_pImage, cx - int(width / 2), cy - int(height / 2), &BlitTrans);
        // The image is centred on cy, and any lines then start at its lower edge.
        cy += int(height / 2);
    }
    for (unsigned int i = 0; i < m_LineCount; ++i) {
        CFont* font = m_pLineFonts[i];
        if (font) {
            font->Print(target, cx, cy, m_Lines[i], eJustifyCenter);
            cy += font->GetHeight();
        }
        // Only the first line blinks with the background; the others only fade.
        SetTextOpacity(fade);
    }
    SetTextOpacity(1.0f);
}
