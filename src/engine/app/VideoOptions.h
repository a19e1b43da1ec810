// Video settings: CVideoOptions::Init, the start-up step that reads the screen keys of the
// configuration file and the command line and opens the screen.
#pragma once

class CVideoOptions {
public:
    // Writes "Screen Width" and "Screen Height" back (the mode itself is always 800 x 600),
    // takes the depth from "Screen Bit Depth" or "/ScreenBitDepth", opens the screen full screen
    // or in a window as "Full Screen" says (a refused full-screen mode falls back to a window; no
    // mode at all is fatal), makes the desired depth the depth of new frames unless
    // keepDefaultDepth, and applies "Screen Brightness". The other two values are not used.
    static void Init(unsigned int keepDefaultDepth, unsigned int, unsigned int);

    // "Screen Bit Depth" (32 by default), or the number after "/ScreenBitDepth".
    static unsigned int DesiredBitDepth;
};
