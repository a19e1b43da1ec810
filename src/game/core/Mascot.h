// CMascot, the animated mascot beside the playfield, as the game queues its scenes.
//
// Stand-in until the mascot is built: it acts as with "Mascot View Option" 1 (no mascot shown):
// queueing does nothing, the queue stays empty and nothing is drawn.
#pragma once

class CFrameInterface;

class CMascot {
public:
    static CMascot* Instance();

    void AddAnimtionToQueue(unsigned int index, bool purge);
    void AddAnimtionToQueue(const char* name, bool purge);
    void PurgeAnimtionQueue();
    void PurgePendingAnimtionsFromQueue();
    void PlayerReadyToLaunchBall();
    void PlayerLostLife();
    void PlayerLostLastLife();
    void PlayerFinishedRound();
    void Update(float seconds);
    void Draw(CFrameInterface* target);
    unsigned int GetQueueLength() const { return 0; }

private:
    CMascot() = default;
};
