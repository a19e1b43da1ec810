// The brick layer's stand-in: lays nothing and finishes at its next update.
#include "game/bricks/BrickLayer.h"

#include "game/core/Playfield.h"

bool g_DisplayBrickLayerNames = false;
CJString g_NameOfLastBrickLayerEffect;

CBrickLayer* CBrickLayer::Fetch()
{
    static CBrickLayer s_Layer;
    return &s_Layer;
}

void CBrickLayer::StartLayingBricks(CBrickLayout*, bool) { m_Laying = true; }

void CBrickLayer::Update()
{
    if (m_Laying)
        Finish();
}

void CBrickLayer::CancelLayingBricks()
{
    if (m_Laying)
        Finish();
}

void CBrickLayer::Finish()
{
    m_Laying = false;
    CPlayfield::Instance()->DoneSpawningBricks();
}
