// The credits control and the credits window of the options menu.
#include <algorithm>

#include "game/frontend/Credits.h"
#include "gui/JWindowControls.h"
#include "image/OffsetClippedProxyFrame.h"
#include "runtime/LocalizedText.h"
#include "text/Font.h"

namespace {

CTranslatedJString CreditsTitleString("Credits");
CTranslatedJString CreditsCloseString("Close");

const char kCreditsFile[] = "Credits.txt";

}  // namespace

// ---- The control ----

CJCreditsControl::CJCreditsControl(const CJWindow* parent, bool bordered, const char* file)
    : CJWindow(parent, "~CJCreditsControl"), m_Bordered(bordered)
{
    // The control owns the credits and deletes them in its destructor. They take the control's
    // font, so it has to be set by the base class before this point.
    m_pCredits = new CCredits(file, m_pFont);
    // A screen-sized area in layout units (a fifth of the font's height without descenders).
    const int unit = m_pFont ? std::max(1, int(m_pFont->GetHeightWithoutDecenders()) / 5) : 1;
    // A height of 12 without descenders gives a unit of 2 and so 640 by 400. The minimum of 1
    // keeps a tiny font from producing an empty control.
    SetSize(unit * 320, unit * 200);
}

CJCreditsControl::~CJCreditsControl() { delete m_pCredits; }

void CJCreditsControl::Draw(COffsetClippedProxyFrame* frame)
{
    const CRect whole(0, 0, m_ContentWidth, m_ContentHeight);
    if (m_Bordered)
        Box3DShade(m_pFont, frame, &whole, m_HighlightColor, m_ShadowColor, eShadeSunken, eEdgeAll, eShadeNormal);
    const COffsetClipState saved(frame);
    // Two pixels on each side are left to the sunken border.
    CRect inside(whole.left + 2, whole.top + 2, whole.right - 2, whole.bottom - 2);
    CRect clip;
    CRect current;
    frame->GetClippingRect(&current);
    // Intersecting with the current clip keeps the credits from drawing where the caller has
    // forbidden it. If nothing remains, they are not drawn at all.
    if (!inside.IsEmpty() && clip.IntersectRect(&current, &inside)) {
        frame->SetClippingRect(&clip);
        if (m_Bordered)
            frame->FillBox(&inside, m_BackgroundColor);
        // The full inner area is passed, not the clipped one, because centring and fading are
        // measured from it. Clipping already limits what reaches the screen.
        m_pCredits->Draw(frame, &inside);
    }
    // The old clip returns before the base class draws, which would otherwise be confined to the
    // inner area.
    saved.Restore();
    CJWindow::Draw(frame);
}

void CJCreditsControl::RestorePosition() { CJWindow::RestorePosition(); }

// ---- The window ----

CCreditsWindow::CCreditsWindow(const CJWindow* parent, const char* file) : CMenuWindow(parent, CreditsTitleString)
{
    m_pCreditsControl = new CJCreditsControl(this, true, file);
    AddChild(m_pCreditsControl, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    m_pDoneButton = new CJButton(this, CreditsCloseString, nullptr);
    AddChild(m_pDoneButton, eWinPosBelowPreviousCentredInParent, nullptr, 0, 8, 0);
    ActivateChild(m_pDoneButton);
    // The one button serves as both default and cancel button, so either way of answering the
    // window arrives in ParentNotify() as its activation.
    SetDefaultButton(m_pDoneButton);
    SetCancelButton(m_pDoneButton);
    // This is a static member of CJWindow, so the change reaches beyond this window.
    CJWindow::ShowFocusRect = false;
}

CCreditsWindow::~CCreditsWindow() = default;

CJWindow* CCreditsWindow::Create(CJWindow* parent) { return new CCreditsWindow(parent, kCreditsFile); }

bool CCreditsWindow::ParentNotify(CJWindow* sender, CNotifyMessage code)
{
    if (code == eNotifyActivated && sender && sender == m_pDoneButton) {
        Close();  // may delete this window: nothing may follow
        return true;
    }
    return CMenuWindow::ParentNotify(sender, code);
}
