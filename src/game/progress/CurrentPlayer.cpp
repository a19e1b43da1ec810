// The service that finds the current player's profile for the player's records.
#include "game/progress/CurrentPlayer.h"

namespace {

// Constant-initialised, so a registration made while the program's objects are built is kept.
CCurrentPlayer* s_pPlayer = nullptr;

}  // namespace

CCurrentPlayer* CCurrentPlayer::Get() { return s_pPlayer; }

void CCurrentPlayer::Register(CCurrentPlayer* player) { s_pPlayer = player; }

CObject* CCurrentPlayer::Find() { return s_pPlayer ? s_pPlayer->GetProfile() : nullptr; }
