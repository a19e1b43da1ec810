// The brick changers: plug-ins that turn a brick into a brick of another style sheet (and so
// possibly another kind) during play, after a delay, spreading in waves to same-style neighbours,
// on the brick's destruction, or counted down in steps for the change-area brick.
#pragma once

#include <cstdint>

#include "game/core/BrickPlugIns.h"

class CBoolProperty;

// Set on a brick while a change handed to it by a spreading change is pending, so that it is
// not given a second one.
extern CBoolProperty* const g_AboutToChangeDueToNeighborsChangeProperty;

// Changes its own brick after "Delay Before Change" seconds; with "Also Change Similar
// Neighbors" the bricks of the same style around it follow 0.1 s later, each wave spreading on.
class CBrickPlugInChangeBrick : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInChangeBrick, CBrickPlugIn)
    CBrickPlugInChangeBrick();
    ~CBrickPlugInChangeBrick() override;

    // A new plug-in reset to its defaults with these values.
    static CBrickPlugInChangeBrick* Create(float delay, unsigned int style, bool deleteSelfWhenDone,
                                           bool alsoChangeSimilarNeighbors, unsigned int sound,
                                           unsigned int particleGenerator, unsigned int effect);
    // Gives a change plug-in to every live, changeable brick of fromStyle (0: any style) whose
    // centre lies in the ellipse of semi-axes rx and ry around the origin, turned by rotation,
    // that carries no pending spread change.
    static void AddToAllBricksNearOrigonBrick(CBrickBase* origin, unsigned int fromStyle, float rx, float ry,
                                              float delay, unsigned int toStyle, bool deleteSelf, bool spread,
                                              unsigned int sound, unsigned int particleGenerator, unsigned int effect,
                                              float rotation);
    // Replaces the brick by a new brick of the style in the playfield's brick list: at the old
    // sprite's position and drawing place, with the old brick's properties and its whole script,
    // which restarts at the new brick's first update. The old sprite and brick leave the list at
    // once and are freed when the running walk over the list ends, so a brick may change itself
    // from inside its own update. Nothing happens for style 0 (no style), a style that makes no
    // brick, or a brick outside the list; answers whether the brick was replaced.
    static bool ChangeBrick(CBrickBase* brick, unsigned int style);

    void Update(CUpdateParams* params) override;
    void RestartFromBegining(CRestartParams* params) override;
    void DoSelfDestructiveBehavior(CSelfDestructiveParams* params) override;
    void ExecuteChangeNow(CSelfDestructiveParams* params);

    float m_DelayBeforeChange = 0.0f;            // "Delay Before Change": seconds
    float m_SecondsRemaining = 0.0f;             // "Seconds Remaining Before Change"
    bool m_ChangeNow = false;                    // "It Is Time ToChange ASAP"
    unsigned int m_ChangeToStyle = 0;            // "Change To Brick Style": 0 none
    bool m_DeleteSelfWhenDone = false;           // "Delete Self When Done"
    bool m_AlsoChangeSimilarNeighbors = false;   // "Also Change Similar Neighbors"
    unsigned int m_ChangeSound = 0;              // "Effects/Change Sound": item of "Audio"
    unsigned int m_ChangeParticleGenerator = 0;  // "Effects/Change Particle Generator"
    unsigned int m_ChangeEffect = 0;             // "Effects/Change Effect": item of the sequence list
};

// Changes the bricks around its brick, in spreading waves, when its brick is destroyed; its brick
// shows a swaying preview of the style it will spread.
class CBrickPlugInChangeNeighborsWhenDestroyed : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInChangeNeighborsWhenDestroyed, CBrickPlugIn)
    CBrickPlugInChangeNeighborsWhenDestroyed();
    ~CBrickPlugInChangeNeighborsWhenDestroyed() override;

    void HandleMessage(CMessage* message) override;
    void Draw(CDrawParams* params) override;
    // The preview's left edge relative to the sprite's x at the tick count (milliseconds).
    static int PreviewLeftOffset(uint32_t ticks);

    unsigned int m_ChangeToStyle = 0;            // "Change To Brick Style"
    unsigned int m_ChangeFromStyle = 0;          // "Change From Brick Style": 0 any
    unsigned int m_ChangeSound = 0;              // "Effects/Change Sound"
    unsigned int m_ChangeParticleGenerator = 0;  // "Effects/Change Particle Generator"
    unsigned int m_ChangeEffect = 0;             // "Effects/Change Effect"
};

// Put on bricks by a destroyed change-area brick: turns its brick into the style after a number
// of steps.
class CBrickPlugInChangeSelfAfterDelay : public CBrickPlugIn {
    DECLARE_PERSISTENT_CLASS(CBrickPlugInChangeSelfAfterDelay, CBrickPlugIn)
    CBrickPlugInChangeSelfAfterDelay();
    ~CBrickPlugInChangeSelfAfterDelay() override;

    // A new plug-in for the delay (rounded to whole steps) and the style-sheet index.
    static CBrickPlugInChangeSelfAfterDelay* Create(float delaySeconds, unsigned int styleIndex);
    static bool ChangeBrick(CBrickBase* brick, unsigned int style)
    {
        return CBrickPlugInChangeBrick::ChangeBrick(brick, style);
    }

    void Update(CUpdateParams* params) override;
    void DoSelfDestructiveBehavior(CSelfDestructiveParams* params) override;

    unsigned int m_UpdatesUntilChange = 10;  // "Updates Until Change": steps
    unsigned int m_ChangeToStyle = 0;        // "Change To Brick Style"
};
