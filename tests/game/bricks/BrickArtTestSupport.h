// Test sequences and frames for the brick-art tests (frame selectors, printers, decorations,
// canvases): sequences of plain 1 x 1 frames added to the engine's lists under test names.
#pragma once

#include <string>
#include <vector>

#include "FrameTestSupport.h"
#include "image/Frame.h"
#include "image/FrameList.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"

// A sequence of count frames (frame i a w x h frame of colour 0xFF000000 + i + 1) at fps,
// added to DefaultSequenceList; answers its index.
inline unsigned int AddTestSequence(const char* name, unsigned int count, float fps = 15.0f, unsigned int width = 1,
                                    unsigned int height = 1)
{
    CSequence* sequence = new CSequence;
    sequence->ResetToDefault();
    sequence->m_FramesPerSecond = fps;
    for (unsigned int i = 0; i < count; ++i) {
        CFrame* frame = new CFrame;
        frame->Initialize(width, height, 32);
        CColor color;
        color.SetAccurate((i + 1) & 0xFF, ((i + 1) >> 8) & 0xFF, 0, 255);
        frame->Fill(color);
        sequence->AddFrame(frame, false, false);
    }
    sequence->RecalculateBounds();
    return DefaultSequenceList.AddObjectToList(sequence, CJString(name));
}

inline CSequence* TestSequence(unsigned int index) { return DefaultSequenceList.GetObject(index); }
