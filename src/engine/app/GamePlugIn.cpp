// The broadcast message bus.
#include "app/GamePlugIn.h"

#include "runtime/Message.h"

// Receivers enter the one shared manager's list in their constructor and leave it in their
// destructor, and a broadcast walks that list and merges the receivers' answers into one.
CGamePlugIn::CGamePlugIn() { CGamePlugInManager::Instance()->RegisterPlugIn(this); }

CGamePlugIn::~CGamePlugIn() { CGamePlugInManager::Instance()->UnRegisterPlugIn(this); }

CGamePlugInManager* CGamePlugInManager::Instance()
{
    static CGamePlugInManager s_Manager;
    return &s_Manager;
}

bool CGamePlugInManager::HandleMessage(CMessage* message)
{
    bool handled = false;
    // The |= does not short-circuit, so a receiver that answers true does not keep the message
    // from later ones.
    for (uint32_t i = 0; i < m_PlugIns.GetCount(); ++i)
        handled |= m_PlugIns[i]->HandleMessage(message);
    return handled;
}

void CGamePlugInManager::UnRegisterPlugIn(CGamePlugIn* plugIn) { m_PlugIns.RemoveByValue(plugIn); }

bool CGamePlugInManager::BroadcastMessage(CMessage* message)
{
    return message && Instance()->HandleMessage(message);
}

