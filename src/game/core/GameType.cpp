// Game types and their list.
#include "game/core/GameType.h"

#include "game/progress/Stats.h"
#include "object/PropertyDeclaration.h"

// Binds the rule fields of a game type to the keys of its text file and looks up the type of the
// running game by the index in its current stats. The list loads from "Resources" on the first
// Instance call, so a first call to Active can trigger that load. The drawing and update hooks do
// nothing here, which leaves a plain type as pure data.
IMPLEMENT_PERSISTENT_CLASS(CGameType, 1.0f)

void CGameType::AddProperties()
{
    auto d = Declare<CGameType>();
    d.String("Display Name", &CGameType::m_DisplayName);
    d.String("Description", &CGameType::m_Description);
    d.Uint("Maximum Players", &CGameType::m_MaximumPlayers);
    d.Bool("Each Player Has Own Score", &CGameType::m_EachPlayerHasOwnScore).Default(true);
    d.Bool("Disable Gold Rings", &CGameType::m_DisableGoldRings);
    d.Bool("Allowed To Unlock Levels", &CGameType::m_AllowedToUnlockLevels).Default(true);
    d.Bool("Allowed To Respawn From Bomb Hit", &CGameType::m_AllowedToRespawnFromBombHit);
    d.Bool("Each Player Has Own Ball", &CGameType::m_EachPlayerHasOwnBall);
    d.Bool("Allowed To Play Locked Levels And Early Planets", &CGameType::m_AllowedToPlayLockedLevelsAndEarlyPlanets);
}

CGameType::CGameType() { InitProperties(); }
CGameType::~CGameType() { FreeProperties(); }

CGameType* CGameType::Active()
{
    return CGameTypeArray::Instance()->GetObject(CStats::Instance()->GetCurrentGameStats()->m_GameType);
}

// Without own balls the roles are split: player 1 gets the ball, player 0 the ship, and an index
// of 2 or more gets neither.
bool CGameType::DoesPlayerGetABall(unsigned int player) const { return m_EachPlayerHasOwnBall || player == 1; }

bool CGameType::DoesPlayerGetAShip(unsigned int player) const { return m_EachPlayerHasOwnBall || player == 0; }

void CGameType::Draw(CFrameInterface*) {}
void CGameType::Update() {}
void CGameType::UpdateBall(CBallAI*) {}

CGameTypeArray* CGameTypeArray::Instance()
{
    static CGameTypeArray s_Array;
    static const bool s_Built = (s_Array.BuildObjectList("Game Type", "Resources", 0), true);
    (void)s_Built;
    return &s_Array;
}
