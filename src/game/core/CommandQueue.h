// CCommandQueue: commands run after a delay, optionally several times, polled once per update by
// the game object. The end-of-round experience display schedules its count-up here, and the
// lost-ball test waits while the queue is busy.
#pragma once

#include "runtime/List.h"

class CCommand;

class CCommandQueue {
public:
    // One queued command with its interval and what is left of it.
    class CItem {
    public:
        CItem(CCommand* command, float interval, unsigned int repeats);
        ~CItem();
        CItem(const CItem&) = delete;
        CItem& operator=(const CItem&) = delete;

        CCommand* m_pCommand;  // owned
        float m_Interval;      // seconds
        float m_SecondsLeft;
        unsigned int m_RepeatsLeft;
    };

    static CCommandQueue* Instance();
    CCommandQueue() = default;
    ~CCommandQueue();
    CCommandQueue(const CCommandQueue&) = delete;
    CCommandQueue& operator=(const CCommandQueue&) = delete;

    // Appends the command (owned from now on): it runs after delaySeconds and again every
    // delaySeconds, repeatCount times in all; with 0 repeats it never runs.
    void Add(CCommand* command, float delaySeconds, unsigned int repeatCount);
    // Runs what has fallen due (as many repeats as have, so an interval of 0 runs them all at
    // once), then removes the items without repeats left.
    void Update(float dt);
    // Runs every item's remaining repeats at once, in order, and removes every item.
    void ExecuteAllNow();
    bool GetHasCommandsPending() const { return m_Items.GetCount() != 0; }
    unsigned int GetCount() const { return m_Items.GetCount(); }

private:
    // Deletes the items without repeats left, last first (not while a run is in progress).
    void RemoveFinished();

    CArrayPOD<CItem*> m_Items;  // owned, in insertion order
    unsigned int m_Running = 0;
};
