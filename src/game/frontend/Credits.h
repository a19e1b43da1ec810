// The credits window, opened from the options menu.
#pragma once

class CJWindow;

class CCreditsWindow {
public:
    static CJWindow* Create(CJWindow* parent);
};
