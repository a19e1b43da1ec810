// The brick layer that brings a round's bricks in at its start (the general object "Brick Layer").
//
// Stand-in until the brick layers are built: Fetch answers a layer kept in memory (the general
// object is not looked up) that lays no bricks: StartLayingBricks makes it "laying" until its
// next Update, which calls CPlayfield::DoneSpawningBricks() as a layer that laid every brick;
// CancelLayingBricks ends the laying at once the same way.
#pragma once

class CBrickLayout;

class CBrickLayer {
public:
    // The general object "Brick Layer".
    static CBrickLayer* Fetch();

    // Starts laying the level's bricks; applyMusic is passed on to the level's background.
    void StartLayingBricks(CBrickLayout* level, bool applyMusic);
    void Update();
    // Whether bricks are still being laid.
    bool IsStillLaying() const { return m_Laying; }
    // Ends the laying at once (Enter, Space, Shoot or the level's skip flag).
    void CancelLayingBricks();

private:
    void Finish();
    bool m_Laying = false;
};
