// What the fuzz targets that drive windows share: a 320 x 200 32-bit frame to draw on and the
// fixed-metric test font as the system font, made once per process.
#pragma once

#include "FixedTestFont.h"
#include "gui/JWindow.h"
#include "image/Frame.h"

namespace OrbFuzz {

struct CWindowScreen {
    CWindowScreen()
    {
        CFrame::SetDefaultGraphicBitDepth(32);
        m_Target.Initialize(320, 200, 32);
        CJWindow::pGlobalSystemFont = &m_Font;
    }
    CFixedTestFont m_Font;
    CFrame m_Target;
};

inline CWindowScreen& WindowScreen()
{
    static CWindowScreen s_Screen;
    return s_Screen;
}

}  // namespace OrbFuzz
