// The screen layouts' side of the application frame's seam (app/GameBaseServices.h): building
// the layout list, finding a layout by name and drawing one onto a slide. The game installs
// them before it loads its data, so the company logo and the splash show their layouts.
#pragma once

// Installs the layout services in the application frame.
void InstallFrameOverlayServices();
