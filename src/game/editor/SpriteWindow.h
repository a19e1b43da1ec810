// A child window that shows one sprite, animated, sized to the whole extent of its animation: the
// face of a tool-palette button whose style sheet has no editor button image.
#pragma once

#include "gui/JWindow.h"

class CSprite;

class CSpriteWindow : public CJWindow {
public:
    // Updates of the sprite run to measure its animation: two seconds of game time.
    static constexpr unsigned int kMeasuringUpdates = 120;

    // Named "~SpriteWindow"; the sprite is owned from now on.
    CSpriteWindow(CJWindow* parent, CSprite* sprite);
    ~CSpriteWindow() override;

    // Deletes the sprite shown so far and shows this one (owned; null shows nothing): its
    // animation is run through once to find the rectangle that holds every frame, the sprite is
    // placed so that rectangle's top left corner is the window's origin, and the window takes the
    // rectangle's size.
    void SetSprite(CSprite* sprite);
    CSprite* GetSprite() const { return m_pSprite; }

    // One step of the sprite's animation. Only the look moves: the sprite's behaviour (a brick's
    // guns, factories or movement) never runs outside the playfield.
    void Update(float dt) override;
    void Draw(COffsetClippedProxyFrame* frame) override;
    using CJWindow::Draw;

private:
    CSprite* m_pSprite = nullptr;
};
