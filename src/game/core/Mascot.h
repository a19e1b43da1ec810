// CMascot, the animated mascot beside the playfield, and its animations: a queue of indices into
// the asset list "Mascot Animation" with a few rules for moving from one scene to the next, and
// the general object "Mascot Options" that places it.
#pragma once

#include <vector>

#include "object/ObjectFileArray.h"
#include "runtime/Rect.h"

class CFrameInterface;

// A scene of the mascot, shared by every queue entry that names it.
class CMascotAnimation : public CObject {
    DECLARE_PERSISTENT_CLASS(CMascotAnimation, CObject)
    // What Update reports back.
    struct CUpdateAnimationParams {
        float m_ElapsedSeconds = 0.0f;
        bool m_Finished = false;       // played to its end
        bool m_Interruptible = false;  // may be cut short now
    };

    CMascotAnimation();
    ~CMascotAnimation() override;

    // The index of the animation to play instead, or -1 when this one plays itself.
    virtual int ResolveAlias();
    virtual void Begin();
    virtual void Draw(CFrameInterface* target);
    // -1 (all bits set) when the kind has no background.
    virtual unsigned int GetBackgroundSequenceIndex();
    virtual void Update(CUpdateAnimationParams* params);

    // The file names of the list: "<name>.Animation.txt".
    static const char* GetSourceDataFileMask() { return "Animation.txt"; }
    static const char* GetNativeDataFileMask() { return nullptr; }
    static bool CountSourceFilesOrFolders() { return false; }
    static const char* GetSaveExtension() { return nullptr; }
};

// Plays its main sequence once from the start, with an optional shadow under it and a
// free-running background behind.
class CMascotAnimationSimple : public CMascotAnimation {
    DECLARE_PERSISTENT_CLASS(CMascotAnimationSimple, CMascotAnimation)
    CMascotAnimationSimple();
    ~CMascotAnimationSimple() override;

    void Begin() override;
    void Draw(CFrameInterface* target) override;
    unsigned int GetBackgroundSequenceIndex() override { return m_BackgroundSequence; }
    void Update(CUpdateAnimationParams* params) override;

    // Frames of the main sequence (0 when it has none) and its frames per second.
    float GetNumFrames() const;
    float GetFramesPerSecond() const;

    unsigned int m_MainSequence = 0;        // "Main Sequence": item of the sequence list
    unsigned int m_ShadowSequence = 0;      // "Shadow Sequence": 0 none
    unsigned int m_BackgroundSequence = 0;  // "Background Sequence": 0 none
    unsigned int m_Sound = 0;               // "Sound": item of "Audio", 0 none
    float m_FramePosition = 0.0f;           // frames into the main sequence (not saved)
};

// Loops until something waits behind it; alone in the queue for a while, it fidgets once.
class CMascotAnimationIdle : public CMascotAnimationSimple {
    DECLARE_PERSISTENT_CLASS(CMascotAnimationIdle, CMascotAnimationSimple)
    CMascotAnimationIdle();
    ~CMascotAnimationIdle() override;

    void Begin() override;
    void Update(CUpdateAnimationParams* params) override;

    float m_FidgetDelay = 4.0f;   // "Fidget Delay", seconds
    float m_FidgetSpread = 2.0f;  // "Fidget Delay Plus Or Minus", seconds
    float m_FidgetTimer = 0.0f;   // seconds until the fidget (not saved)
};

// Looks towards the ball: the frame follows the ball's angle as seen from beside the playfield.
class CMascotAnimationTrackBall : public CMascotAnimationSimple {
    DECLARE_PERSISTENT_CLASS(CMascotAnimationTrackBall, CMascotAnimationSimple)
    // The mascot's eye, in screen pixels, and where it looks while no ball is in play.
    static constexpr float kEyeX = 951.0f;
    static constexpr float kEyeY = 500.0f;
    static constexpr float kNoBallX = 300.0f;
    static constexpr float kNoBallY = 2000.0f;

    CMascotAnimationTrackBall();
    ~CMascotAnimationTrackBall() override;

    void Begin() override;
    void Update(CUpdateAnimationParams* params) override;
    // The fraction of the frames, 0 to 0.999, that shows a ball at the point.
    float GetTrackingFraction(float ballX, float ballY) const;

    float m_MinAngle = 0.0f;           // "Min Ball Tracking Angle", radians
    float m_MaxAngle = 0.0f;           // "Max Ball Tracking Angle", radians
    float m_MaxLoopsPerSecond = 4.0f;  // "Max Loops Per Second"
    float m_InitialFraction = 0.5f;    // "Initial Fraction Into Animation"
};

// Never plays itself: queueing it queues one of its members, picked at random.
class CMascotAnimationGroup : public CMascotAnimation {
    DECLARE_PERSISTENT_CLASS(CMascotAnimationGroup, CMascotAnimation)
    CMascotAnimationGroup();
    ~CMascotAnimationGroup() override;

    int ResolveAlias() override;

    unsigned int* m_pMembers = nullptr;  // "Animations": items of the mascot-animation list
    unsigned int m_NumMembers = 0;
    unsigned int m_MembersCapacity = 0;
};

// The list "Mascot Animation": one "*.Animation.txt" file per animation in "Resources".
class CMascotAnimationArray : public CObjectArrayTemplate<CMascotAnimation, CMascotAnimation> {
public:
    // Built on first use.
    static CMascotAnimationArray* Instance();

private:
    CMascotAnimationArray() = default;
};

// The general object "Mascot Options".
class CMascotOptions : public CObject {
    DECLARE_PERSISTENT_CLASS(CMascotOptions, CObject)
    CMascotOptions();
    ~CMascotOptions() override;

    // Found by name once (a missing one ends the program), fetched by index on every call.
    static CMascotOptions& Instance();

    CPoint m_Position;                      // "Mascot Postion", screen pixels
    unsigned int m_TrackBallAnimation = 0;  // "Track Ball Animation"
    unsigned int m_IdleAnimation = 0;       // "Idle Animation": the first animation queued
};

class CMascot {
public:
    // A group naming groups is followed this many steps at most when queued.
    static constexpr unsigned int kMaxAliasSteps = 16;

    // Watches the game object's "Mascot View Option" (shown while there is no game object) and
    // queues the options' idle animation.
    CMascot();
    // Watches the option at that address instead (null: the game object's, as above).
    explicit CMascot(const unsigned int* viewOption);
    ~CMascot();
    CMascot(const CMascot&) = delete;
    CMascot& operator=(const CMascot&) = delete;

    // The game object's mascot: the first mascot made, until it is deleted; while none exists,
    // one that stays switched off.
    static CMascot* Instance();

    // View option 1 switches the mascot off.
    bool IsOn() const;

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
    unsigned int GetQueueLength() const { return unsigned(m_Queue.size()); }
    // Entry i of the queue (0 plays now); past the end NotFound.
    unsigned int GetQueueEntry(unsigned int i) const
    {
        return i < m_Queue.size() ? m_Queue[i] : CVirtualArray::NotFound;
    }

private:
    struct CDetached {};
    explicit CMascot(CDetached);
    // The animation at the index (an index past the list's end gives its first item).
    static CMascotAnimation* GetAnimation(unsigned int index);

    static CMascot* s_pInstance;
    std::vector<unsigned int> m_Queue;
    const unsigned int* m_pViewOption = nullptr;
    bool m_bDetached = false;
    unsigned int m_StaticIndex = CVirtualArray::NotFound;  // "Camera Change Static", found once
};
