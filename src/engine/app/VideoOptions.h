// Video settings: CVideoSettings::Init, the start-up step that reads the screen keys of the
// configuration file and the command line and opens the screen. The display options page
// (gui/VideoOptionsDialog.h) is CVideoOptions, which takes these statics as its own.
#pragma once

class CVideoSettings {
public:
    // Writes "Screen Width" and "Screen Height" back (the mode itself is always 800 x 600),
    // takes the depth from "Screen Bit Depth" or "/ScreenBitDepth", opens the screen full screen
    // or in a window as "Full Screen" says (a refused full-screen mode falls back to a window; no
    // mode at all is fatal), makes the desired depth the depth of new frames unless
    // keepDefaultDepth, and applies "Screen Brightness". The other two values are not used.
    static void Init(unsigned int keepDefaultDepth, unsigned int, unsigned int);

    // "Screen Bit Depth" (32 by default), or the number after "/ScreenBitDepth".
    static unsigned int DesiredBitDepth;

    // "Screen Brightness", the screen's gamma correction, read as outside data: brought into
    // 1.0..1.5, the range the brightness slider sets (a value that is no number gives 1.0).
    static float ReadScreenBrightness();
    static constexpr float kMinimumBrightness = 1.0f;
    static constexpr float kMaximumBrightness = 1.5f;
};
