// The mascot's stand-in: as with no mascot shown.
#include "game/core/Mascot.h"

CMascot* CMascot::Instance()
{
    static CMascot s_Mascot;
    return &s_Mascot;
}

void CMascot::AddAnimtionToQueue(unsigned int, bool) {}
void CMascot::AddAnimtionToQueue(const char*, bool) {}
void CMascot::PurgeAnimtionQueue() {}
void CMascot::PurgePendingAnimtionsFromQueue() {}
void CMascot::PlayerReadyToLaunchBall() {}
void CMascot::PlayerLostLife() {}
void CMascot::PlayerLostLastLife() {}
void CMascot::PlayerFinishedRound() {}
void CMascot::Update(float) {}
void CMascot::Draw(CFrameInterface*) {}
