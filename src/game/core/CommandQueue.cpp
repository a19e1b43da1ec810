// The command queue: delayed and repeated commands, polled once per update.
#include "game/core/CommandQueue.h"

#include "runtime/Command.h"

// Runs owned commands after a delay, and repeats them, from one shared queue. Add wraps a command
// in an item, Update counts each item's time down and executes what is due, and ExecuteAllNow runs
// the rest without waiting. Both raise m_Running while they walk the list, so that a nested run
// started by a command cannot delete items under the outer loop.
CCommandQueue::CItem::CItem(CCommand* command, float interval, unsigned int repeats)
    : m_pCommand(command), m_Interval(interval), m_SecondsLeft(interval), m_RepeatsLeft(repeats)
{
}

CCommandQueue::CItem::~CItem() { delete m_pCommand; }

CCommandQueue* CCommandQueue::Instance()
{
    static CCommandQueue s_Queue;
    return &s_Queue;
}

CCommandQueue::~CCommandQueue()
{
    for (unsigned int i = m_Items.GetCount(); i-- > 0;)
        delete m_Items[i];
    m_Items.Set(nullptr, 0);
}

void CCommandQueue::Add(CCommand* command, float delaySeconds, unsigned int repeatCount)
{
    if (command)
        m_Items.Add(new CItem(command, delaySeconds, repeatCount));
}

void CCommandQueue::Update(float dt)
{
    ++m_Running;
    // Items appended by a command while this runs are visited in the same pass.
    for (unsigned int i = 0; i < m_Items.GetCount(); ++i) {
        CItem* item = m_Items[i];
        item->m_SecondsLeft -= dt;
        // Adding the interval keeps the overshoot: with interval 1.0 and dt 2.5 the time goes
        // -1.5, -0.5, 0.5, which makes two runs.
        while (item->m_SecondsLeft <= 0.0f && item->m_RepeatsLeft > 0) {
            item->m_SecondsLeft += item->m_Interval;
            // Counted off before Execute, so a command that re-enters the queue does not find this
            // repeat still open.
            --item->m_RepeatsLeft;
            item->m_pCommand->Execute();
        }
    }
    --m_Running;
    RemoveFinished();
}

void CCommandQueue::ExecuteAllNow()
{
    ++m_Running;
    for (unsigned int i = 0; i < m_Items.GetCount(); ++i) {
        CItem* item = m_Items[i];
        while (item->m_RepeatsLeft > 0) {
            --item->m_RepeatsLeft;
            item->m_pCommand->Execute();
        }
    }
    --m_Running;
    RemoveFinished();
}

void CCommandQueue::RemoveFinished()
{
    if (m_Running)
        return;
    // Backwards, so a removal does not shift the items still to be checked.
    for (unsigned int i = m_Items.GetCount(); i-- > 0;) {
        if (m_Items[i]->m_RepeatsLeft == 0) {
            CItem* item = m_Items[i];
            m_Items.RemoveByIndex(i);
            delete item;
        }
    }
}
