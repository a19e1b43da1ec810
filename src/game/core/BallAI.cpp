// The ball's stand-in: a behaviour that keeps its state and does nothing on its own.
#include "game/core/BallAI.h"

#include "game/core/LayeredSprite.h"
#include "game/core/Playfield.h"
#include "game/core/PlayerAI.h"
#include "game/powerups/BallPlugIns.h"

IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CHitterOfBricks, 1.0f)
IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CBallAI, 1.0f)

void CHitterOfBricks::AddProperties() {}
CHitterOfBricks::CHitterOfBricks() : CSpriteAI(1, 1) { InitProperties(); }
CHitterOfBricks::~CHitterOfBricks() { FreeProperties(); }
float CHitterOfBricks::GetHitterStrength() { return 1.0f; }

void CBallAI::AddProperties() {}

CBallAI::CBallAI(unsigned int artIndex) : m_ArtIndex(artIndex) { InitProperties(); }

CBallAI::~CBallAI()
{
    for (unsigned int i = m_PlugIns.GetCount(); i-- > 0;)
        delete m_PlugIns[i];
    m_PlugIns.Set(nullptr, 0);
    FreeProperties();
}

void CBallAI::Update(CSprite* sprite, unsigned int flags) { UpdateNext(sprite, flags); }
void CBallAI::CheckSync2() {}
float CBallAI::GetHitterStrength() { return m_SmallMode ? 0.5f : 1.0f; }

void CBallAI::Initialize(CLayeredSprite* sprite, const CArrayPOD<CBallPlugIn*>*, bool small)
{
    m_pOwnerSprite = sprite;
    m_SmallMode = small;
    if (sprite)
        sprite->AttachAI(this);
}

void CBallAI::DrawBackgroundEffects(CFrameInterface*) {}
void CBallAI::HandleMessage(CMessage*) {}
void CBallAI::HitBrick(CSprite*, CSprite*, bool, const CFPoint&) {}
void CBallAI::HitPaddle(CSprite*, CSprite*) {}
void CBallAI::GiveSpeedBoost(float, unsigned int) {}
unsigned int CBallAI::GetNumberOfSpecialAttributesBallHas() { return m_SmallMode ? 1 : 0; }

bool CBallAI::IsHeldByPlayerShip()
{
    CSpriteList* ships = CPlayfield::Instance()->GetSpriteByNumber(CPlayfield::kPlayerShipsList);
    for (unsigned int i = 0; ships && i < ships->GetCount(); ++i)
        if (auto* ship = dynamic_cast<CPlayerAI*>(ships->GetSprite(i)->GetAI()))
            if (ship->m_pHeldBall && ship->m_pHeldBall == m_pOwnerSprite)
                return true;
    return false;
}

void CBallAI::AdjustSpeed(float) {}
void CBallAI::EnableSmallMode() { m_SmallMode = true; }
void CBallAI::DisableSpecialMode2() { m_SmallMode = false; }

void CBallAI::AddPlugIn(CBallPlugIn* plugIn, bool, bool)
{
    // No plug-in can be carried yet.
    delete plugIn;
}

void CBallAI::RemovePlugIn(CBallPlugIn*) {}

CBallPlugIn* CBallAI::HasPlugIn(const CClassInfo*) const { return nullptr; }

void CBallAI::SetTemporaryParticles(unsigned int, unsigned int) {}

void CBallAI::SetLastTouchedByPlayerIndex(unsigned int player) { m_LastTouchedByPlayer = player; }

void CBallAI::ReselectPropertSpriteArt() {}
