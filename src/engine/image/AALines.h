// RenderAALine: one-pixel antialiased lines between float end points, drawn into plain 8-, 16-,
// 24- and 32-bit targets by blending the colour into the two pixels that straddle the line.
#pragma once

#include <cstdint>

#include "image/FrameInterface.h"

// The blend of 8-bit targets: both palette indexes are turned into their game-palette colours,
// mixed by weight / 256 and looked up again through the 15-bit inverse game palette. Without
// an inverse table the destination stays as it is.
class CGetPixelWithAlpha8To8 {
public:
    static unsigned char GetBlendPixel(unsigned char dest, unsigned char color, unsigned int weight);
};

// Draws the line (coordinates in the target's own coordinates, as floats). Nothing is drawn
// outside the target's clipping rectangle, into a compressed target or at another depth.
void RenderAALine(CFrameInterface* frame, float x1, float y1, float x2, float y2, const CColor& color);

// Start-up and shut-down calls of the game base; drawing needs neither.
void AALinesInit();
void AALinesFree();
