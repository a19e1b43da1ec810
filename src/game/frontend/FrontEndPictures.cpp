// The front end's sequence pictures and one-shot effects.
#include "game/frontend/FrontEndPictures.h"

#include "blit/BlitTrans.h"
#include "image/FrameInterface.h"
#include "image/FrameList.h"
#include "layout/FrameOverlayBasicOverlays.h"
#include "layout/FrameOverlayImageOverlays.h"
#include "image/OffsetClippedProxyFrame.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"

CSequencePicture::CSequencePicture(const CJWindow* parent, unsigned int sequenceIndex)
    : CJWindow(parent, "~CWindowedBrowsableImage"), m_SequenceIndex(sequenceIndex)
{
    if (sequenceIndex != 0 && sequenceIndex < DefaultSequenceList.GetNumItems())
        m_pSequence = DefaultSequenceList.GetObject(sequenceIndex);
    CRect bounds;
    bounds.SetEmpty();
    if (m_pSequence) {
        m_pSequence->GetpFrame(0);
        m_pSequence->GetBoundingRect(&bounds);
    }
    if (bounds.GetWidth() > 0 && bounds.GetHeight() > 0) {
        SetSize(bounds.GetWidth(), bounds.GetHeight());
        m_HotSpot = CPoint(-bounds.left, -bounds.top);
    } else {
        SetSize(0, 0);
    }
    SetTransparentBackgroundFlag(true);
}

CSequencePicture::CSequencePicture(const CJWindow* parent, CFrame* frame)
    : CJWindow(parent, "~CWindowedBrowsableImage"), m_pFrame(frame)
{
    SetSize(frame ? int(frame->GetWidth()) : 0, frame ? int(frame->GetHeight()) : 0);
    SetTransparentBackgroundFlag(true);
}

CSequencePicture::~CSequencePicture() = default;

void CSequencePicture::Draw(COffsetClippedProxyFrame* frame)
{
    if (frame && m_pFrame)
        frame->Blit(m_pFrame, 0, 0, &BlitTrans);
    if (!frame || !m_pSequence)
        return;
    if (m_bPaused)
        m_pSequence->DrawByFrameIndex(frame, 0, m_HotSpot.x, m_HotSpot.y);
    else
        m_pSequence->DrawAmbientAnimation(frame, m_HotSpot.x, m_HotSpot.y, 1.0f);
}

bool CSequencePicture::UpdateToolTip(const CPoint* point)
{
    if (m_ToolTip.IsEmpty())
        return CJWindow::UpdateToolTip(point);
    SetScreenToolTip(m_ToolTipOption, unsigned(-1), m_ToolTip, -1, -1, 1);
    return true;
}

void CSequencePicture::SetToolTip(const CJString& text, CToolTipOption option)
{
    m_ToolTip = text;
    m_ToolTipOption = option;
}

CSequenceEffectWindow::CSequenceEffectWindow(const CJWindow* parent, unsigned int sequenceIndex)
    : CSequencePicture(parent, sequenceIndex)
{
    SetAlwaysOnTopFlag(true);
}

void CSequenceEffectWindow::Update(float dt)
{
    const unsigned int frames = m_pSequence ? m_pSequence->GetTotalFrames() : 0;
    m_Position += (m_pSequence ? m_pSequence->GetFPS() : 0.0f) * dt;
    if (frames == 0 || !(m_Position < float(frames)))
        MarkForClose();
    CJWindow::Update(dt);
}

void CSequenceEffectWindow::Draw(COffsetClippedProxyFrame* frame)
{
    if (!frame || !m_pSequence || IsMarkedForClose())
        return;
    m_pSequence->DrawByFrameIndex(frame, int(m_Position), m_HotSpot.x, m_HotSpot.y);
}

CSequencePicture* MakeItemPicture(const CJWindow* parent, const CFrameOverlay* item)
{
    if (item && item->IsA(CFrameOverlayFrameOverlay::SGetClassInfo())) {
        const unsigned int image = static_cast<const CFrameOverlayFrameOverlay*>(item)->m_Image;
        return new CSequencePicture(parent, image != 0 ? DefaultFrameList.GetObject(image) : nullptr);
    }
    if (item && item->IsA(CFrameOverlaySequenceOverlay::SGetClassInfo()))
        return new CSequencePicture(parent, static_cast<const CFrameOverlaySequenceOverlay*>(item)->m_Sequence);
    return nullptr;
}

CSequencePicture* AddCentredPicture(CJWindow* window, unsigned int sequenceIndex)
{
    if (!window || sequenceIndex == 0)
        return nullptr;
    auto* picture = new CSequencePicture(window, sequenceIndex);
    window->AddChild(picture, eWinPosCentred, nullptr, 0, 0, eWinStylePixels | eWinStyleNoGrowParent);
    return picture;
}

CSequenceEffectWindow* PlayEffectOver(CJWindow* parent, CJWindow* over, unsigned int sequenceIndex)
{
    if (!parent || !over || sequenceIndex == 0)
        return nullptr;
    auto* effect = new CSequenceEffectWindow(parent, sequenceIndex);
    parent->AddChild(effect, eWinPosCentredOn, over, 0, 0, eWinStylePixels | eWinStyleNoGrowParent);
    return effect;
}

CSequenceEffectWindow* PlayEffectAt(CJWindow* parent, const CPoint& origin, unsigned int sequenceIndex)
{
    if (!parent || sequenceIndex == 0)
        return nullptr;
    auto* effect = new CSequenceEffectWindow(parent, sequenceIndex);
    parent->AddChild(effect, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
    effect->SetXYPos(origin.x - effect->GetHotSpot().x, origin.y - effect->GetHotSpot().y);
    return effect;
}
