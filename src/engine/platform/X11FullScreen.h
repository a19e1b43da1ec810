// Full screen on an X server without a window manager: the window put over the whole screen.
#pragma once

// Full screen on X is the window manager's to give: SDL asks it for the desktop's size and then
// draws the picture scaled to that size. Where no window manager runs, nobody answers: the window
// keeps its windowed size and place and shows a corner of a picture drawn for the whole desktop,
// the pointer off by the difference. Called after a full-screen mode was set, this moves and
// sizes the window over the whole screen as a window manager would (SDL takes the new size from
// the X server's notice of it). Nothing happens under another video driver or with a window
// manager running.
void CoverTheScreenWhereNoWindowManagerDoes();
