// The demo recorder's stand-in: always idle.
#include "game/core/DemoRecorder.h"

CDemoRecorder& CDemoRecorder::Instance()
{
    static CDemoRecorder s_Recorder;
    return s_Recorder;
}

void CDemoRecorder::WriteSpriteBlock(const CSequence*, unsigned int, int, int) {}
void CDemoRecorder::WriteElectricityBlock(const CColor&, unsigned int, const CFPoint&, const CFPoint&) {}
