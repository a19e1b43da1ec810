// Sequence windows.
#include "gui/SequenceWindow.h"

#include <algorithm>
#include <cmath>

#include "image/OffsetClippedProxyFrame.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"

// Plays a sequence as a window: Init sizes the window and resets the position, Update moves that
// fractional frame position by the elapsed time, and Draw shows the frame nearest to it. At the
// end the position wraps round, or the window closes itself if it was marked to be deleted. The
// two spawn functions make such one-shot windows from the default sequence list and add them as
// the parent's first child.
CSequenceWindow::CSequenceWindow(const CJWindow* parent, CSequence* sequence, const char* title)
    : CJWindow(parent, title)
{
    Init(sequence);
}

CSequenceWindow::~CSequenceWindow() = default;

void CSequenceWindow::Init(CSequence* sequence)
{
    m_bDeleteWhenDone = false;
    m_pSequence = sequence;
    SetEnabled(false);
    m_Position = 0.0f;
    m_FramesPerSecond = sequence ? sequence->GetFPS() : 0.0f;
    CRect bounds(0, 0, 0, 0);
    if (sequence)
        sequence->GetBoundingRect(&bounds);
    // A sequence without frames keeps bounds turned inside out: it gets an empty window.
    m_DrawX = std::max({bounds.right, -bounds.left, 0});
    m_DrawY = std::max({bounds.bottom, -bounds.top, 0});
    // The hot spot is drawn at the window's centre. Bounds from -30 to 50 give m_DrawX 50 and a
    // width of 100.
    SetSize(2 * m_DrawX, 2 * m_DrawY);
}

unsigned int CSequenceWindow::GetFrameIndex() const
{
    const float rounded = std::nearbyint(m_Position);
    return rounded > 0.0f ? unsigned(rounded) : 0u;
}

void CSequenceWindow::Update(float seconds)
{
    const float step = seconds * m_FramesPerSecond;
    // A clock that gave no number (or a rate that is none) does not move the animation.
    if (std::isfinite(step))
        m_Position += step;
    const unsigned int count = m_pSequence ? m_pSequence->GetTotalFrames() : 0;
    if (count == 0 || !std::isfinite(m_Position))
        return;
    // The end is judged on the rounded position, as in GetFrameIndex: with 10 frames, 9.4 still
    // shows frame 9 and 9.6 is past the end.
    if (std::nearbyint(m_Position) < float(count))
        return;
    if (m_bDeleteWhenDone) {
        Close();  // may delete this window: nothing may follow
        return;
    }
    // Wrapped in one step: a long pause (or a huge step) cannot keep the loop going.
    m_Position = std::fmod(m_Position, float(count));
    // fmod leaves 9.6 of 10 frames as it is, and that still rounds to 10; subtracting gives -0.4,
    // which GetFrameIndex shows as frame 0.
    while (std::nearbyint(m_Position) >= float(count))
        m_Position -= float(count);
}

void CSequenceWindow::Draw(COffsetClippedProxyFrame* frame)
{
    if (!m_pSequence || !frame)
        return;
    if (CFrame* image = m_pSequence->GetpFrame(GetFrameIndex()))
        frame->Blit(image, m_DrawX, m_DrawY, m_pSequence->GetBlitType());
}

bool CSequenceWindow::UpdateToolTip(const CPoint* point)
{
    if (m_ToolTip.IsEmpty())
        return CJWindow::UpdateToolTip(point);
    SetScreenToolTip(1, m_ToolTip, -1, -1);
    return true;
}

CSequenceWindow* CSequenceWindow::SpawnOverControlAndDeleteWhenDonePlaying(unsigned int index, CJWindow* control)
{
    CJWindow* parent = control ? control->GetParent() : nullptr;
    if (!parent || index >= DefaultSequenceList.GetNumItems())
        return nullptr;
    CSequenceWindow* window = new CSequenceWindow(parent, DefaultSequenceList.GetObject(index), "Sequence");
    // Must follow construction, because Init clears the flag. The returned pointer is good only
    // until the window closes itself.
    window->SetDeleteWhenDone(true);
    parent->AddChildAsFirst(window, eWinPosCentredOn, control, 0, 0, 0);
    return window;
}

CSequenceWindow* CSequenceWindow::SpawnAtPositionAndDeleteWhenDonePlaying(unsigned int index, const CPoint& position,
                                                                          CJWindow* parent)
{
    if (!parent || index >= DefaultSequenceList.GetNumItems())
        return nullptr;
    CSequenceWindow* window = new CSequenceWindow(parent, DefaultSequenceList.GetObject(index), "Sequence");
    window->SetDeleteWhenDone(true);
    CRect rect = window->GetPos();
    // The size is taken before the edges move. It is twice m_DrawX and m_DrawY, so halving it is
    // exact.
    const int width = rect.GetWidth(), height = rect.GetHeight();
    rect.left = position.x - width / 2;
    rect.top = position.y - height / 2;
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    window->SetPos(&rect);
    parent->AddChildAsFirst(window, eWinPosKeep, nullptr, 0, 0, 0);
    return window;
}
