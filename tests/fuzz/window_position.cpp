// The window INI file read as outside data: windows on the screen and inside another window
// restore their size, place, visibility and transparency from it (windows of one section
// cascade off each other), a window without parent keeps to the screen, and every window
// writes its place back when it is deleted.
#include <cstdio>
#include <string>

#include "FuzzTarget.h"
#include "FuzzWindowScreen.h"
#include "gui/JScreenWindow.h"
#include "gui/JWindow.h"
#include "runtime/Config.h"

namespace {

const char kName[] = "Fuzz Editor.ini";

// The screen, with this target's window INI file (others of the process name their own).
OrbFuzz::CWindowScreen& Screen()
{
    CJWindow::INIFileName = kName;
    return OrbFuzz::WindowScreen();
}

// A window of the section, as an editor opens one: sized, added, then its place restored.
CJWindow* Open(CJWindow* parent, const char* section, bool size)
{
    CJWindow* window = new CJWindow(parent, section);
    window->SetSize(100, 60);
    parent->AddChild(window, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
    window->LoadPosition(nullptr, size);
    return window;
}

}  // namespace

ORB_FUZZ_TARGET(window_position)
{
    OrbFuzz::CWindowScreen& screen = Screen();
    if (!OrbFuzz::WriteHostFile(OrbFuzz::UserPath(kName), data, size))
        return 0;
    CScreenWindow* root = new CScreenWindow(&screen.m_Target, &screen.m_Font);
    CJWindow* palette = Open(root, "Palette", true);
    Open(root, "Palette", true);
    Open(palette, "Tools", false);
    Open(root, "Tools", true);
    {
        CJWindow alone(nullptr, "Palette");
        alone.LoadPosition(nullptr, true);
    }
    delete root;
    return 0;
}

ORB_FUZZ_SEEDS(window_position)
{
    // Files as the windows leave them: places only, and places with sizes.
    Screen();
    const std::string path = OrbFuzz::UserPath(kName);
    for (int round = 0; round < 2; ++round) {
        std::remove(path.c_str());
        CJWindow palette(nullptr, "Palette");
        palette.SetPosAndSize(40, 30, 180, 120);
        palette.SavePosition(nullptr, round == 1);
        CJWindow tools(nullptr, "Tools");
        tools.SetPosAndSize(-20, 250, 60, 300);
        tools.SetTransparentBackgroundFlag(round == 1);
        tools.SavePosition(nullptr, true);
        seeds.push_back(OrbFuzz::ReadHostFile(path));
    }
    std::remove(path.c_str());
}
