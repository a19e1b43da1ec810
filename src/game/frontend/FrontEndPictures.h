// Pictures the front end's pages put on their buttons and over them: a sequence of the sequence
// list shown in a small window sized to the sequence (animated, or its first frame held), and an
// effect that plays a sequence once and closes itself. The engine's browsable-image window (an
// item of any asset list) comes with the asset browsers; these pages only ever show sequences.
#pragma once

#include "gui/JWindow.h"

class CFrame;
class CFrameOverlay;
class CSequence;

class CSequencePicture : public CJWindow {
public:
    // A picture of the sequence at that index of the sequence list (0 or a bad index: empty),
    // sized to the sequence's bounds.
    CSequencePicture(const CJWindow* parent, unsigned int sequenceIndex);
    // A picture of a still frame (not owned; null: empty), sized to it.
    CSequencePicture(const CJWindow* parent, CFrame* frame);
    ~CSequencePicture() override;

    void Draw(COffsetClippedProxyFrame* frame) override;
    // Clicks pass through to the window underneath.
    bool MouseDown(CMouseButtonNumber, CPoint*) override { return false; }
    bool UpdateToolTip(const CPoint* point) override;
    // Without a tool tip the picture does not count as being under the pointer.
    bool IsBoundedSubRegion() override { return !m_ToolTip.IsEmpty(); }
    using CJWindow::Draw;

    // Holds the first frame instead of running the animation.
    void Pause() { m_bPaused = true; }
    bool IsPaused() const { return m_bPaused; }
    void SetToolTip(const CJString& text, CToolTipOption option);
    const CJString& GetToolTipText() const { return m_ToolTip; }
    unsigned int GetSequenceIndex() const { return m_SequenceIndex; }

protected:
    CSequence* m_pSequence = nullptr;  // the list owns it
    CFrame* m_pFrame = nullptr;        // a still picture instead, not owned
    unsigned int m_SequenceIndex = 0;
    CPoint m_HotSpot;  // where the sequence's origin lies in the window
    bool m_bPaused = false;
    CJString m_ToolTip;
    CToolTipOption m_ToolTipOption = 0;
};

// Plays the sequence once from its first frame, centred on where it is placed, then closes
// itself (the toolkit deletes it on its next pass).
class CSequenceEffectWindow : public CSequencePicture {
public:
    CSequenceEffectWindow(const CJWindow* parent, unsigned int sequenceIndex);
    void Update(float dt) override;
    void Draw(COffsetClippedProxyFrame* frame) override;
    using CJWindow::Draw;

    float GetPosition() const { return m_Position; }
    // Where the sequence's origin lies inside the window.
    const CPoint& GetHotSpot() const { return m_HotSpot; }

private:
    float m_Position = 0.0f;  // frames played
};

// A picture of what a layout item shows: the image of an image item, the sequence of a
// sequence item; null for any other item (or none).
CSequencePicture* MakeItemPicture(const CJWindow* parent, const CFrameOverlay* item);
// Adds a picture of the sequence to the window, centred on it (placement 6, pixels); answers it
// (null for sequence 0).
CSequencePicture* AddCentredPicture(CJWindow* window, unsigned int sequenceIndex);
// Plays the sequence once as an always-on-top child of parent, centred on over (a child of
// parent); nothing without over or for sequence 0.
CSequenceEffectWindow* PlayEffectOver(CJWindow* parent, CJWindow* over, unsigned int sequenceIndex);
// Plays the sequence once as an always-on-top child of parent with its origin at the point
// (parent's coordinates).
CSequenceEffectWindow* PlayEffectAt(CJWindow* parent, const CPoint& origin, unsigned int sequenceIndex);
