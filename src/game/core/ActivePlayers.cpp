// The active-player list.
#include "game/core/ActivePlayers.h"

#include <utility>

#include "game/core/GameType.h"
#include "game/progress/Stats.h"

// Ties mice to player records and picks the ball art a player's ball shows. Records are made on
// demand and kept when the active count shrinks, so the mouse lookups stop at the smaller of the
// active count and the number of records. The list owns its records, and Reset frees them.
CActivePlayerList& CActivePlayerList::Instance()
{
    static CActivePlayerList s_List;
    return s_List;
}

CActivePlayerList::~CActivePlayerList() { Reset(); }

void CActivePlayerList::Reset()
{
    for (unsigned int i = m_Players.GetCount(); i-- > 0;)
        delete m_Players[i];
    m_Players.Set(nullptr, 0);
    m_NumActive = 0;
    m_RoundRobin = 0;
}

void CActivePlayerList::SetNumberOfActivePlayers(unsigned int n)
{
    m_NumActive = n;
    while (m_Players.GetCount() < n)
        m_Players.Add(new CActivePlayer);
}

unsigned int CActivePlayerList::FindPlayerWithMouseIndex(unsigned int mouse) const
{
    for (unsigned int i = 0; i < m_NumActive && i < m_Players.GetCount(); ++i)
        if (m_Players[i]->m_MouseIndex == mouse)
            return i;
    return 0xFFFFFFFFu;
}

unsigned int CActivePlayerList::GetOrAddPlayerForMouseIndex(unsigned int mouse)
{
    const unsigned int active = std::min(m_NumActive, m_Players.GetCount());
    if (active == 0)
        return 0xFFFFFFFFu;
    const unsigned int found = FindPlayerWithMouseIndex(mouse);
    if (found != 0xFFFFFFFFu)
        return found;
    // A record whose mouse is all ones is free, so the lowest free record is filled before one in
    // use is taken over.
    for (unsigned int i = 0; i < active; ++i)
        if (m_Players[i]->m_MouseIndex == 0xFFFFFFFFu) {
            m_Players[i]->m_MouseIndex = mouse;
            return i;
        }
    // The counter steps before use: with 2 active records and a counter of 0, the first overflow
    // takes record 1 and the next wraps to record 0. The record's former mouse loses its place.
    ++m_RoundRobin;
    if (m_RoundRobin >= active)
        m_RoundRobin = 0;
    m_Players[m_RoundRobin]->m_MouseIndex = mouse;
    return m_RoundRobin;
}

void CActivePlayerList::SwapPlayerPositions()
{
    if (m_Players.GetCount() >= 2)
        std::swap(m_Players[0], m_Players[1]);
}

unsigned int CActivePlayerList::GetBallSequenceIndexForPlayer(unsigned int player) const
{
    const CGameType* type = CGameType::Active();
    if (type && type->m_MaximumPlayers >= 2) {
        const unsigned int record = type->m_EachPlayerHasOwnBall ? player : 1;
        return record < m_Players.GetCount() ? m_Players[record]->m_BallSequenceIndex : 0;
    }
    return CStats::Instance()->GetCurrentPlayer()->m_BallArt;
}
