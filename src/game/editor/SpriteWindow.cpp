// The sprite window of the tool palette's style-sheet buttons.
#include "game/editor/SpriteWindow.h"

#include <algorithm>

#include "game/core/LayeredSprite.h"
#include "image/OffsetClippedProxyFrame.h"

namespace {

// One animation step of every layer of a layered sprite, each at its sequence's own speed and
// wrapping at its end. A brick's behaviour is what moves its sprite in play; it is left out.
void AnimateLooks(CSprite* sprite)
{
    auto* layered = dynamic_cast<CLayeredSprite*>(sprite);
    if (!layered)
        return;
    for (unsigned int i = 0; i < layered->GetNumLayers(); ++i)
        if (CSpriteLayer* layer = layered->GetLayer(i))
            layer->AdvanceFrameLooped();
}

}  // namespace

CSpriteWindow::CSpriteWindow(CJWindow* parent, CSprite* sprite) : CJWindow(parent, "~SpriteWindow")
{
    SetSprite(sprite);
}

CSpriteWindow::~CSpriteWindow()
{
    delete m_pSprite;
    m_pSprite = nullptr;
}

void CSpriteWindow::SetSprite(CSprite* sprite)
{
    delete m_pSprite;
    m_pSprite = sprite;
    if (!sprite)
        return;
    CRect all;
    sprite->GetBoundingRect(&all);
    for (unsigned int i = 0; i < kMeasuringUpdates; ++i) {
        AnimateLooks(sprite);
        CRect one;
        sprite->GetBoundingRect(&one);
        if (one.IsEmpty())
            continue;
        if (all.IsEmpty())
            all = one;
        else
            all.Set(std::min(all.left, one.left), std::min(all.top, one.top), std::max(all.right, one.right),
                    std::max(all.bottom, one.bottom));
    }
    sprite->SetPosition(float(-all.left), float(-all.top));
    SetSize(all.GetWidth(), all.GetHeight());
}

void CSpriteWindow::Update(float dt)
{
    CJWindow::Update(dt);
    if (m_pSprite)
        AnimateLooks(m_pSprite);
}

void CSpriteWindow::Draw(COffsetClippedProxyFrame* frame)
{
    if (m_pSprite)
        m_pSprite->Draw(frame);
    CJWindow::Draw(frame);
}
