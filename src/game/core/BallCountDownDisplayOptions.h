// CBallCountDownDisplayOptions, the general object "Ball Count Down Display Options": the frame
// and font of the count shown over each ball while a resumed game counts down.
#pragma once

#include "object/Object.h"

class CBallCountDownDisplayOptions : public CObject {
    DECLARE_PERSISTENT_CLASS(CBallCountDownDisplayOptions, CObject)
    CBallCountDownDisplayOptions();
    ~CBallCountDownDisplayOptions() override;

    // Found by name once (a missing one ends the program), fetched by index on every call.
    static CBallCountDownDisplayOptions& Instance();

    unsigned int m_FontToUse = 0;   // "Font To Use": item of the font list, 0 none
    int m_FontX = 0;                // "Font X", from the ball's position
    int m_FontY = -30;              // "Font Y"
    unsigned int m_FrameToUse = 0;  // "Frame To Use": item of the frame list, 0 none
    int m_FrameX = 0;               // "Frame X"
    int m_FrameY = -30;             // "Frame Y"
};
