// The ship's stand-in: a behaviour that keeps its state and does nothing on its own.
#include "game/core/PlayerAI.h"

#include "game/core/LayeredSprite.h"
#include "game/core/PlayerShipStyleSheet.h"
#include "game/powerups/ShipAccessories.h"

IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CPlayerAI, 1.0f)

void CPlayerAI::AddProperties() {}

CPlayerAI::CPlayerAI(CLayeredSprite* ship, unsigned int shipStyle, unsigned int playerIndex,
                     CControlConfiguration* controls)
    : CSpriteAI(1, 1), m_pShip(ship), m_ShipStyle(shipStyle), m_PlayerIndex(playerIndex), m_pControls(controls)
{
    InitProperties();
    if (ship)
        ship->m_Flags &= ~CSprite::kFrozen;
}

CPlayerAI::~CPlayerAI()
{
    delete m_pAccessory;
    m_pAccessory = nullptr;
    FreeProperties();
}

void CPlayerAI::Update(CSprite* sprite, unsigned int flags) { UpdateNext(sprite, flags); }
void CPlayerAI::CheckSync2() {}

void CPlayerAI::ResetShip(CLayeredSprite*, unsigned int type)
{
    if (type == eFullReset)
        m_pHeldBall = nullptr;
    m_ShieldSize = 2;
    SetAccessory(nullptr);
}

bool CPlayerAI::TryToCatchBall(CLayeredSprite*, CLayeredSprite*) { return false; }
void CPlayerAI::CatchBall(CLayeredSprite*, CLayeredSprite* ball, bool) { m_pHeldBall = ball; }
void CPlayerAI::LanunchBall(CLayeredSprite*) { m_pHeldBall = nullptr; }
void CPlayerAI::ShieldWasHitByBall(CLayeredSprite*, CLayeredSprite*) {}

float CPlayerAI::GetPaddleXPos(CLayeredSprite* ship) const { return ship ? ship->m_Position.x : 0.0f; }

CPlayerShipStyleSheet* CPlayerAI::GetShipStyleSheet() const
{
    CPlayerShipStyleSheetArray* sheets = CPlayerShipStyleSheetArray::Instance();
    return sheets->GetObject(m_ShipStyle < sheets->GetNumItems() ? m_ShipStyle : 0);
}

void CPlayerAI::ChangeShipStyle(unsigned int style) { m_ShipStyle = style; }

void CPlayerAI::ExpandShield(CLayeredSprite*) {}
void CPlayerAI::ShrinkShield(CLayeredSprite*) {}
void CPlayerAI::EnableBallCatcher(CLayeredSprite*) {}
void CPlayerAI::EnableDischargeableBall(unsigned int) {}
void CPlayerAI::EnableProbe(unsigned int) {}
void CPlayerAI::EnableNuclearBeam(unsigned int) {}
void CPlayerAI::EnableShipHelpers(CSprite*, CSprite*) {}
void CPlayerAI::DisableShipHelpers() {}

void CPlayerAI::SetAccessory(CShipAccessory* accessory)
{
    if (accessory == m_pAccessory)
        return;
    delete m_pAccessory;
    m_pAccessory = accessory;
}

void CPlayerAI::FreezeShip() {}
void CPlayerAI::StartShipSpecialtyPowerUpCountdown(CLayeredSprite*) {}
void CPlayerAI::StartGuardTimeForDestroyingBallsAfterBombHit() {}
void CPlayerAI::StartCountdownToRespawnFromMultiplayerBombHit() {}
void CPlayerAI::AddLostStarfishToRespawnQueue(bool) {}
void CPlayerAI::FlushStarfishRespawnQueue() {}
