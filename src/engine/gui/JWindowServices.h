// The window toolkit's side of the application frame's seam: the functions CGameBase calls for
// its root window (app/GameBaseServices.h). The game installs them before it loads its data.
#pragma once

// Installs the toolkit's window services in the application frame, and its message box as the
// report of failed saves.
void InstallJWindowingServices();
