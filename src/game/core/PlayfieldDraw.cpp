// The playfield's drawing, backgrounds and preloading: stand-ins until playfield drawing is
// built. The background is remembered and the sprite lists are drawn in number order.
#include "game/core/Playfield.h"

#include "game/effects/Backgrounds.h"

void CPlayfield::SetBackgroundFrame(const CColor& colour, CBackgroundDefinition* definition, CMusicMixerData*, bool)
{
    m_BackgroundColor = colour;
    m_pBackgroundDefinition = definition;
    m_ShowScoreboard = definition ? definition->m_ShowScoreboard : true;
}

void CPlayfield::MakeBackgroundCompositeFrame(CFrameInterface*) {}

void CPlayfield::DrawBottom(CFrameInterface* target)
{
    for (unsigned int n = 0; n < kNumSpriteLists; ++n)
        GetSpriteByNumber(n)->Draw(target);
}

void CPlayfield::DrawTop(CFrameInterface*) {}

void CPlayfield::PreloadNow() {}
