// CDemoRecorder, the demo draw stream's recorder and player: the drawing code asks it whether it
// records (then writes its blocks) and the playfield whether it plays a stream back.
//
// Stand-in until the demo draw stream is built: the recorder stays idle (mode 2), so nothing is
// ever recorded or played back and the block writers below are never reached.
#pragma once

#include "image/PixelTypes.h"
#include "runtime/Rect.h"

class CSequence;

class CDemoRecorder {
public:
    enum CMode { eRecord = 0, ePlayBack = 1, eIdle = 2 };

    static CDemoRecorder& Instance();

    CMode GetMode() const { return m_Mode; }
    bool IsRecording() const { return m_Mode == eRecord; }
    bool IsPlayingBack() const { return m_Mode == ePlayBack; }

    // One sprite block: the sequence's frame with its hot spot at (x, y).
    void WriteSpriteBlock(const CSequence* sequence, unsigned int frameIndex, int x, int y);
    // The game object's draw marks each frame's beginning and end while recording.
    void MarkFrameBegin() {}
    void MarkFrameEnd() {}
    // Ends a playback (a key or the first player's Timeout or Shoot).
    void StopPlayBack() { m_Mode = eIdle; }
    // One lightning block for the reader "!DrawElecticityFromStream": the colour (16-bit 565),
    // the strand count and the two end points.
    void WriteElectricityBlock(const CColor& colour, unsigned int strands, const CFPoint& from, const CFPoint& to);

private:
    CDemoRecorder() = default;
    CMode m_Mode = eIdle;
};
