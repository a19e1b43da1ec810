// The tutorial page's window.
#include "game/frontend/TutorialWindow.h"

#include "app/Mouse.h"
#include "game/frontend/FrontEndPictures.h"
#include "game/progress/Tutorials.h"
#include "gui/JWindowControls.h"
#include "gui/WindowedBrowsableImage.h"
#include "image/OffsetClippedProxyFrame.h"
#include "image/OffsetProxyFrame.h"
#include "layout/FrameOverlayBasicOverlays.h"
#include "layout/FrameOverlayOptions.h"
#include "layout/TextSubstitution.h"
#include "sound/Audio.h"
#include "text/FontList.h"

namespace {

// The page's layout, or null when it has none.
CFrameOverlayOptions* LayoutOf(const CTutorial* tutorial)
{
    // Index 0 stands for no layout, so the list is asked only when the page names one.
    return tutorial->m_FrameOverlayOptions ? FrameOverlayOptionsList.GetObject(tutorial->m_FrameOverlayOptions)
                                           : nullptr;
}

// The layout's marker "Corner", which places both the layout and the title; null without one.
CFrameOverlayPositionMarker* CornerOf(const CTutorial* tutorial)
{
    CFrameOverlayOptions* layout = LayoutOf(tutorial);
    return layout ? layout->FindPositionMarker("Corner") : nullptr;
}

// Index 0 means silence: a page event without a sound set passes through here without touching the
// audio list.
void PlaySound(unsigned int audio)
{
    if (audio)
        CAudioArray::Instance()->Play(audio, CAudioPlayProperties(1.0f, 1.0f, 0.0f, false));
}

}  // namespace

// Stacks picture, title, text and hint in that order. Each child is placed relative to the one
// before it, so the order of the AddChild calls is the layout, and a missing picture or title
// moves the next child to the top left. The page starts fully transparent; Update fades it in.
CTutorialWindow::CTutorialWindow(const CJWindow* parent, CTutorial* tutorial)
    : CJFrameWindow(parent), m_pTutorial(tutorial)
{
    const CTutorialDisplayOptions& options = CTutorialDisplayOptions::Instance();
    m_bModal = true;
    PlaySound(options.m_OpenSound);

    m_Opacity = 0.0f;
    m_bClosing = false;
    CMouse& mouse = CMouse::Instance();
    // Both reads must come before Show, or the destructor would bring back the visibility that
    // Show has just set.
    mouse.Read(&m_PointerX, &m_PointerY);
    m_bPointerWasVisible = mouse.GetIsVisible();
    mouse.Show();

    int cornerOffset = 0;
    // The marker's bottom edge: at y 20 with height 30 the offset is 50, and a title placed at 10
    // moves down to 60. Without a layout or marker the title stays where it was placed.
    if (const CFrameOverlayPositionMarker* corner = CornerOf(tutorial))
        cornerOffset = corner->m_Position.y + corner->m_Size.y;
    m_RemainingContinueDelay = options.m_ContinueDelay;

    m_pPicture = MakeSequencePicture(this, tutorial->m_Art);
    if (m_pPicture)
        AddChild(m_pPicture, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);

    const CJString& title = tutorial->m_TitleText.GetLocalString();
    if (!title.IsEmpty()) {
        m_pTitle = new CJStatic(this, title);
        if (options.m_TitleFont)
            if (CFont* font = FontList.GetObject(options.m_TitleFont))
                m_pTitle->SetFont(font);
        AddChild(m_pTitle, m_pPicture ? eWinPosBelowPrevious : eWinPosTopLeft, nullptr, 0, 10, 0);
        const CRect& placed = m_pTitle->GetPos();
        m_pTitle->SetYPos(placed.top + cornerOffset);
        // SetYPos moved the title after it was added, so the window is fitted again to enclose its
        // new place.
        GrowToFit(m_pTitle, unsigned(kDefaultSpacing));
    }

    m_pText = new CJStatic(this, tutorial->m_Text.GetLocalString());
    // The limit is set before AddChild, so that the text is placed at its limited width.
    m_pText->SetMaxSize(options.m_MaximumTextWidth, CJStatic::kNoLimit);
    AddChild(m_pText, (m_pPicture || m_pTitle) ? eWinPosBelowPrevious : eWinPosTopLeft, nullptr, 0, 10, 0);

    m_pContinueHint = new CJStatic(this, options.m_ContinueText.GetLocalString());
    AddChild(m_pContinueHint, eWinPosBelowPreviousCentredInParent, nullptr, 0, 10, 0);
    // Hidden only after it has been laid out: its place is already reserved when Update shows it.
    m_pContinueHint->ShowWindow(0, eLeaveFocus);

    // The hint too: one wider than the text has grown the window after it was centred.
    if (m_pPicture)
        m_pPicture->CenterHorizontally();
    if (m_pTitle)
        m_pTitle->CenterHorizontally();
    m_pContinueHint->CenterHorizontally();

    // Halves rounded toward zero, as the designer's centre position is meant.
    SetXYPos(int(options.m_HorizontalCenterPosition) - GetWidth() / 2,
             int(options.m_VerticalCenterPosition) - GetHeight() / 2);
}

CTutorialWindow::~CTutorialWindow()
{
    CMouse& mouse = CMouse::Instance();
    mouse.SetIsVisible(m_bPointerWasVisible);
    // A negative coordinate would turn into a huge unsigned one, so -5 goes back as 0.
    mouse.SetPosition(unsigned(m_PointerX < 0 ? 0 : m_PointerX), unsigned(m_PointerY < 0 ? 0 : m_PointerY));
}

void CTutorialWindow::Update(float dt)
{
    const CTutorialDisplayOptions& options = CTutorialDisplayOptions::Instance();
    if (m_bClosing) {
        // A fade time of 0 (or less) ends the fade at once.
        const float opacity = options.m_FadeOutTime > 0.0f ? m_Opacity + dt * (-1.0f / options.m_FadeOutTime) : 0.0f;
        // The fade-out starts from the opacity reached so far: closing at 0.6 with a fade time of
        // 0.3 s takes 0.18 s.
        if (opacity <= 0.0f)
            MarkForClose();
        else
            m_Opacity = opacity < 1.0f ? opacity : 1.0f;
    } else if (m_Opacity < 1.0f) {
        const float opacity = options.m_FadeInTime > 0.0f ? m_Opacity + dt / options.m_FadeInTime : 1.0f;
        m_Opacity = opacity < 0.0f ? 0.0f : (opacity > 1.0f ? 1.0f : opacity);
    }
    // The delay runs alongside the fade. The hint is shown on the one tick that crosses zero, and
    // the clamp to 0 keeps this block from running again.
    if (m_RemainingContinueDelay > 0.0f) {
        m_RemainingContinueDelay -= dt;
        if (m_RemainingContinueDelay <= 0.0f) {
            m_RemainingContinueDelay = 0.0f;
            m_pContinueHint->ShowWindow(1, eLeaveFocus);
        }
    }
    CJFrameWindow::Update(dt);  // may delete this window: nothing may follow
}

void CTutorialWindow::Draw(COffsetClippedProxyFrame* frame)
{
    CJFrameWindow::Draw(frame);
    if (CFrameOverlayPositionMarker* corner = CornerOf(m_pTutorial)) {
        // Centres the marker in the window: with its right edge at 300 in a window 400 wide, the
        // layout moves 50 to the right of the window's left edge.
        const int dx = (GetWidth() - corner->m_Position.x - corner->m_Size.x) / 2 + GetOrigonLeft();
        const int dy = GetOrigonTop();
        COffsetProxyFrame shifted(frame, -dx, -dy);
        CTextSubstitutionList none;
        // LayoutOf cannot be null here, since a corner is found only in an existing layout.
        LayoutOf(m_pTutorial)->ApplyToFrame(&shifted, &none, false);
    }
    // The page is read, not pointed at: the pointer stays hidden while it is on screen.
    CMouse::Instance().Hide();
}

// A click during the delay is swallowed and not remembered, so the player has to click again once
// it is over.
bool CTutorialWindow::MouseDown(CMouseButtonNumber, CPoint*)
{
    if (m_RemainingContinueDelay <= 0.0f)
        StartClosing();
    return true;
}

bool CTutorialWindow::KeyDown(unsigned int)
{
    if (m_RemainingContinueDelay <= 0.0f)
        StartClosing();
    return true;
}

void CTutorialWindow::StartClosing()
{
    // Clicks and keys still arrive during the fade-out; without this test each would replay the
    // sound. The window itself is closed later, by Update, when the opacity reaches 0.
    if (m_bClosing)
        return;
    PlaySound(CTutorialDisplayOptions::Instance().m_CloseSound);
    m_bClosing = true;
}
