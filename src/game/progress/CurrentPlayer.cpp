// The service that finds the current player's profile for the player's records.
#include "game/progress/CurrentPlayer.h"

CObject* CCurrentPlayer::Find()
{
    CCurrentPlayer* player = Get();
    return player ? player->GetProfile() : nullptr;
}
