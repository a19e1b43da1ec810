// CKeptLayer: drawing that stays in a dirty-rectangle frame from one frame to the next instead of
// being erased and drawn again at every frame (the window tree over the game's picture). The
// target's erase frame holds everything below the layer; each frame the layer's drawing is
// recorded, and played into the target only where the target takes pixels back from below, so
// the target shows the picture a full draw gives; what changed in the layer is found by comparing
// each call with the last frame's.
#pragma once

#include <cstdint>
#include <memory>

#include "image/DirtyRect.h"

class CDirtyRectFrame;
class CFrameInterface;
class CKeptLayerRecorder;

class CKeptLayer {
public:
    CKeptLayer();
    ~CKeptLayer();
    CKeptLayer(const CKeptLayer&) = delete;
    CKeptLayer& operator=(const CKeptLayer&) = delete;

    // The frame the layer draws into this frame, before the target's Erase: it records every
    // call and passes none on. The target (whose erase frame holds what lies below) is left in
    // its mark-only mode until EndRecording, so drawing that goes around the recorder straight
    // into the target shows as a mark and draws nothing.
    CFrameInterface* BeginRecording(CDirtyRectFrame* target);
    // Ends the recording, still before the target's Erase, and marks for erasing (in the erase
    // set and every buffer's drawn set) what must be drawn again: where a call differs from the
    // call at its place in the last recording, the old call's area and the new one's (the whole
    // layer's area the first time); and the whole area of a scaled blit or a line that meets what
    // is marked, since those are drawn whole. False when the layer read the target, drew what
    // cannot be recorded or went around the recorder: its old area is marked, the recording is
    // dropped and the caller draws the layer itself into the target after the Erase, as a full
    // draw does.
    bool EndRecording();
    // After the target's Erase: plays the recording into the areas the Erase took back from
    // below, and nowhere else. Marks nothing: those areas are marked already.
    void Draw();
    // The layer is drawn some other way from now on: its area is marked for erasing in the
    // target (when there is one) and the recording is forgotten.
    void Forget(CDirtyRectFrame* target);

    // Whether the layer is in the target from a recording (false until a recording was kept,
    // and again after a frame that drew it some other way).
    bool HasRecording() const { return m_HasLast; }

private:
    std::unique_ptr<CKeptLayerRecorder> m_pRecorder;
    CDirtyRectFrame* m_pTarget = nullptr;
    uint32_t m_MarksBefore = 0;
    uint32_t m_SavedDrawingMode = 0;
    bool m_HasLast = false;
    bool m_Kept = false;
    // Where the last kept recording drew (target buffer space): erased when the layer is drawn
    // some other way.
    CDirtyRects m_Area;
    // What the Erase took back from below this frame: where the recording is played.
    CDirtyRects m_Repaint;
};
