// The brick layer that brings a round's bricks in at its start (the general object "Brick Layer").
//
// Stand-in until the brick layers are built: Fetch answers a layer kept in memory (the general
// object is not looked up) that lays no bricks: StartLayingBricks makes it "laying" until its
// next Update, which calls CPlayfield::DoneSpawningBricks() as a layer that laid every brick;
// CancelLayingBricks ends the laying at once the same way. The operations the playfield calls
// are virtual, as the layers of the data's choosing fill them (and tests stand in for them).
#pragma once

#include "runtime/JString.h"

class CBrickLayout;
class CFrameInterface;

class CBrickLayer {
public:
    virtual ~CBrickLayer() = default;

    // The general object "Brick Layer".
    static CBrickLayer* Fetch();

    // Starts laying the level's bricks; applyMusic is passed on to the level's background.
    virtual void StartLayingBricks(CBrickLayout* level, bool applyMusic);
    virtual void Update();
    // Whether bricks are still being laid.
    virtual bool IsStillLaying() const { return m_Laying; }
    // Ends the laying at once (Enter, Space, Shoot or the level's skip flag).
    virtual void CancelLayingBricks();
    // Draws the layer's machinery over the score board (the stand-in draws nothing).
    virtual void Draw(CFrameInterface*) {}

private:
    void Finish();
    bool m_Laying = false;
};

// Switched by the debug codes: the board also names the last brick-layer effect at round start.
extern bool g_DisplayBrickLayerNames;
// The name of the last template the effect layer chose.
extern CJString g_NameOfLastBrickLayerEffect;
