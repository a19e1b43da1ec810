// The text label (sized to its text, wrapped inside a maximum width, its full text as tool tip
// when cut off, its hot key handed to the control after it) and the framed box.
#include <algorithm>

#include "gui/JWindowControls.h"
#include "gui/SkinTheme.h"
#include "image/OffsetClippedProxyFrame.h"

// ---- Label ----

CJStatic::CJStatic(const CJWindow* parent, const CJString& title) : CJWindow(parent) { ConstructStatic(&title); }
CJStatic::CJStatic(const CJWindow* parent, const CJString* title) : CJWindow(parent) { ConstructStatic(title); }

CJStatic::CJStatic(const CJWindow* parent, const char* title) : CJWindow(parent)
{
    const CJString text(title);
    ConstructStatic(&text);
}

CJStatic::CJStatic(const CJWindow* parent) : CJWindow(parent) { ConstructStatic(nullptr); }

void CJStatic::ConstructStatic(const CJString* title)
{
    // A skin is made only when a theme is present; the label owns it and deletes it in the
    // destructor.
    if (m_pSkinTheme)
        m_pSkin = m_pSkinTheme->CreateStaticTextSkin(this);
    // Holds whatever title the window has at this point. The copy keeps the argument from being a
    // reference to m_Title while that is being set.
    const CJString empty = m_Title;
    SetTitleJ(empty);
    const int pitch = m_pFont ? m_pFont->GetHeightBetweenBottomAndTopLine() : 0;
    // Gives the label the height of one line up front, because SetTitle leaves the size alone when
    // a single line already fits the width.
    SetHeight(pitch + 2 * Space() + 2);
    if (title)
        SetTitleJ(*title);
}

CJStatic::~CJStatic()
{
    delete m_pSkin;
    m_pSkin = nullptr;
}

void CJStatic::SetTitle(const CJString& title)
{
    // Only the assignment is skipped for an equal title; the measuring below still runs. SetFont
    // and SetMaxSize rely on this when they pass the current title back in.
    if (title.Compare(m_Title) != 0)
        CJWindow::SetTitle(title);
    if (!m_pFont)
        return;
    const int space = Space();
    if (m_MaxWidth != kNoLimit) {
        // The margins come off before wrapping and are added again to the size: a maximum of 100
        // with a space of 4 wraps at 90. The lower bound of 0 keeps a tiny maximum from becoming a
        // huge unsigned width.
        const unsigned int wrap = unsigned(std::max(0, int(m_MaxWidth) - 2 * space - 2));
        const unsigned int height = m_pFont->GetHeightMultiLineWrappedWithMargins(
            m_Title, wrap, space, CJustification(m_FirstJustification), m_FirstLeftMargin, m_FirstRightMargin,
            CJustification(m_LaterJustification), m_LaterLeftMargin, m_LaterRightMargin, 0);
        const unsigned int width = m_pFont->GetMaxWidthMultiLineWrappedWithMargins(
            m_Title, wrap, space, CJustification(m_FirstJustification), m_FirstLeftMargin, m_FirstRightMargin,
            CJustification(m_LaterJustification), m_LaterLeftMargin, m_LaterRightMargin, 0);
        SetSize(int(width) + 2 * space + 2, int(height) + 2 * space + 2);
    } else if (!m_Title.IsEmpty() && m_Title.FindCharacter(10, 0, true) >= 0) {
        // Character 10 is the line feed. The flag selects the printing method in Draw and turns
        // off the cut-off test in UpdateToolTip. The wrapped case above need not set it, since
        // both check m_MaxWidth as well.
        m_bMultiLine = true;
        const int width = int(m_pFont->GetWidthMultiLine(m_Title));
        const int height = m_pFont->GetHeightMultiLine(m_Title, int(m_pFont->GetHeightWithoutDecenders()) / 5 * 2);
        SetSize(width + 2 * space + 2, height + 2 * space + 2);
    } else {
        m_bMultiLine = false;
        // A single line only widens the label: text needing 60 in a label 80 wide leaves it at 80.
        // An empty title is measured as "XXX", so the label does not shrink to nothing.
        const int needed = int(m_Title.IsEmpty() ? m_pFont->GetWidth("XXX") : m_pFont->GetWidth(m_Title)) + 2 * space;
        if (needed > GetWidth())
            SetSize(needed, m_pFont->GetHeightBetweenBottomAndTopLine() + 2 * space + 2);
    }
    // Applied last, so the height limit holds whichever branch did the measuring.
    if (m_MaxHeight != kNoLimit && GetHeight() > int(m_MaxHeight))
        SetHeight(int(m_MaxHeight));
}

// Skips the measuring, so the size and the multi-line flag stay as the last SetTitle left them.
void CJStatic::SetTitleWithoutResizing(const CJString& title) { CJWindow::SetTitle(title); }
void CJStatic::SetTitleWithoutResizing(const char* title) { SetTitleWithoutResizing(CJString(title)); }

void CJStatic::SetFont(CFont* font)
{
    CJWindow::SetFont(font);
    // SetTitle would keep the old width if the new font needed less; starting from zero makes it
    // measure afresh.
    SetSize(0, 0);
    const CJString title = m_Title;
    SetTitle(title);
}

void CJStatic::SetFontWithoutResizing(CFont* font) { CJWindow::SetFont(font); }

void CJStatic::SetMaxSize(unsigned int width, unsigned int height)
{
    // Both limits must be stored before SetTitle runs, as it reads them while measuring.
    m_MaxWidth = width;
    m_MaxHeight = height;
    const CJString title = m_Title;
    SetTitle(title);
}

void CJStatic::SetToolTip(const CJString& text, CToolTipOption option, CToolTipPosition position)
{
    m_ToolTipText = text;
    m_ToolTipOption = option;
    m_ToolTipPosition = position;
}

void CJStatic::Draw(COffsetClippedProxyFrame* frame)
{
    const int space = Space();
    if (m_pFont && m_MaxWidth != kNoLimit) {
        // Must stay the same formula as in SetTitle, or the lines would break at other places than
        // those the size was measured for.
        const unsigned int wrap = unsigned(std::max(0, int(m_MaxWidth) - 2 * space - 2));
        m_pFont->PrintMultiLineWrappedWithMargins(
            frame, space, space + 1, m_Title, wrap, space, CJustification(m_FirstJustification), m_FirstLeftMargin,
            m_FirstRightMargin, CJustification(m_LaterJustification), m_LaterLeftMargin, m_LaterRightMargin, 0);
    } else if (m_pFont) {
        // x is the anchor for the justification: the left end, the middle or the right end of the
        // text. At width 100 and space 4 these are 4, 50 and 95.
        int x = 0;
        switch (m_FirstJustification) {
        case eJustifyLeft: x = space; break;
        case eJustifyCenter: x = GetWidth() / 2; break;
        case eJustifyRight: x = GetWidth() - space - 1; break;
        default: break;
        }
        const int y = space + 1;
        if (!m_bMultiLine)
            DrawTitle(frame, x, y, m_FirstJustification);
        else
            m_pFont->PrintMultiLine(frame, x, y, m_Title, space, CJustification(m_FirstJustification), nullptr);
    }
    CJWindow::Draw(frame);
}

bool CJStatic::UpdateToolTip(const CPoint* point)
{
    CJString tip;
    bool cutOff = false;
    // Only an unwrapped single line can count as cut off; its full title then comes first in the
    // tip, with the label's own tip text on a new line after it.
    if (m_pFont && !m_Title.IsEmpty() && !m_bMultiLine && m_MaxWidth == kNoLimit &&
        int(m_pFont->GetWidth(m_Title)) > m_Rect.GetWidth()) {
        tip = m_Title;
        cutOff = true;
    }
    if (!m_ToolTipText.IsEmpty()) {
        if (!tip.IsEmpty())
            tip += "\n";
        tip += m_ToolTipText;
    }
    if (tip.IsEmpty()) {
        // The base window gets its turn when the label has nothing to show, but the result is
        // false whatever it answers.
        CJWindow::UpdateToolTip(point);
        return false;
    }
    int x = -1;
    int y = -1;
    // A cut-off title's tip is laid over the label, in line with its text. For a label from 100 to
    // 200 and a tip 140 wide, centring gives x = 80; right justification with a space of 4 gives
    // 55, raised to the label's left edge, 100.
    if (cutOff || m_ToolTipPosition == 1) {
        const int space = Space();
        const int width = m_pFont ? int(m_pFont->GetWidthMultiLine(tip)) : 0;
        y = m_ScreenRect.top + space + 1;
        if (m_FirstJustification == eJustifyCenter)
            x = (m_ScreenRect.left + m_ScreenRect.right) / 2 - width / 2;
        else if (m_FirstJustification == eJustifyRight)
            x = std::max(int(m_ScreenRect.left), m_ScreenRect.right - space - width - 1);
        else
            x = m_ScreenRect.left + space;
    }
    SetScreenToolTip(m_ToolTipOption, tip, x, y);
    return true;
}

bool CJStatic::GetWantsHotkey()
{
    // The next window may be a label that would ask its own neighbour in turn. The flag, shared by
    // all labels, makes that inner call answer false at once, so the question goes only one window
    // far.
    static bool s_Asking = false;
    if (s_Asking || !m_pNext || !m_pNext->IsTargetable())
        return false;
    s_Asking = true;
    const bool nextWants = m_pNext->GetWantsHotkey();
    s_Asking = false;
    // The label takes the hot key only if the control after it does not want one itself.
    return !nextWants;
}

// ---- Box ----

CJStaticBox::CJStaticBox(const CJWindow* parent, int width, int height)
    : CJWindow(parent), m_FixedWidth(width), m_FixedHeight(height)
{
    if (width && height)
        SetSize(width, height);
    else
        FixUpSize();
}

CJStaticBox::~CJStaticBox() = default;

void CJStaticBox::FixUpSize()
{
    int left = m_Rect.left;
    int top = m_Rect.top;
    int width = m_FixedWidth;
    int height = m_FixedHeight;
    // A dimension of 0 follows the parent with a margin of 1 pixel on each side: in a parent 200
    // wide the box starts at 1 and is 198 wide.
    if (!width) {
        width = m_pParent ? m_pParent->GetWidth() - 2 : 2;
        left = 1;
    }
    if (!height) {
        height = m_pParent ? m_pParent->GetPos().GetHeight() - 2 : 2;
        top = 1;
    }
    // SetPos calls this method, so placing the box only on a difference lets a call that returns
    // here through SetPos come to an end.
    if (left != m_Rect.left || top != m_Rect.top || width != m_Rect.GetWidth() || height != m_Rect.GetHeight())
        SetPosAndSize(left, top, width, height);
}

void CJStaticBox::SetPos(CRect* rect)
{
    CJWindow::SetPos(rect);
    // The base stores the rectangle first, since FixUpSize compares against m_Rect. With either
    // dimension 0, the size asked for by the caller is overridden.
    if (!(m_FixedWidth && m_FixedHeight))
        FixUpSize();
}

void CJStaticBox::Draw(COffsetClippedProxyFrame* frame)
{
    CJWindow::Draw(frame);
    const int width = GetWidth();
    const int height = GetHeight();
    // A box one pixel wide or high has no room for a bevel and becomes a plain line: 1 by 50 is
    // drawn from 0, 0 to 0, 49.
    if (width != 1 && height != 1) {
        const CRect box(0, 0, width, height);
        Box3DShade(m_pFont, frame, &box, m_HighlightColor, m_ShadowColor, eShadeSunken, eEdgeAll, eShadeNormal);
    } else {
        frame->Line(0, 0, width - 1, height - 1, m_ShadowColor);
    }
}
