// CSequenceWindow: a window that plays a sequence centred on its hot spot, looping or once
// (closing itself after the last frame); the game spawns one-shot animations over controls.
#pragma once

#include "gui/JWindow.h"

class CSequence;

class CSequenceWindow : public CJWindow {
public:
    // A looping window in parent (not added to it) playing the sequence (not owned).
    CSequenceWindow(const CJWindow* parent, CSequence* sequence, const char* title);
    ~CSequenceWindow() override;

    // Starts over with the sequence: frame 0, its rate, disabled (it takes no input), sized
    // twice the largest extent from the hot spot both ways so that every frame fits.
    void Init(CSequence* sequence);

    void Update(float seconds) override;
    void Draw(COffsetClippedProxyFrame* frame) override;
    bool UpdateToolTip(const CPoint* point) override;
    using CJWindow::Draw;

    void SetToolTip(const CJString& text) { m_ToolTip = text; }
    void SetDeleteWhenDone(bool deleteWhenDone) { m_bDeleteWhenDone = deleteWhenDone; }
    bool GetDeleteWhenDone() const { return m_bDeleteWhenDone; }
    float GetPosition() const { return m_Position; }
    // The frame shown: the position rounded to the nearest integer, halves to even.
    unsigned int GetFrameIndex() const;
    int GetDrawX() const { return m_DrawX; }
    int GetDrawY() const { return m_DrawY; }
    CSequence* GetSequence() const { return m_pSequence; }

    // Entry `index` of the default sequence list, played once centred over the control, as
    // the first child of the control's parent. Null without a parent or a sequence.
    static CSequenceWindow* SpawnOverControlAndDeleteWhenDonePlaying(unsigned int index, CJWindow* control);
    // The same with its centre at the point of parent.
    static CSequenceWindow* SpawnAtPositionAndDeleteWhenDonePlaying(unsigned int index, const CPoint& position,
                                                                    CJWindow* parent);

private:
    CSequence* m_pSequence = nullptr;
    float m_Position = 0.0f;
    float m_FramesPerSecond = 0.0f;
    CJString m_ToolTip;
    bool m_bDeleteWhenDone = false;
    int32_t m_DrawX = 0;
    int32_t m_DrawY = 0;
};
