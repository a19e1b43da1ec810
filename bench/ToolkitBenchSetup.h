// For benchmarks of the window toolkit: a copy of the shipped data (without its cache) in a
// folder of its own with the lists the toolkit draws from, the fixed test font as the system
// font and an 800 x 600 32-bit back buffer; made once per program by the benchmark's Setup().
#pragma once

#include <filesystem>
#include <string>

#include "FixedTestFont.h"
#include "TempDataFolder.h"
#include "blit/Blit.h"
#include "gui/JWindow.h"
#include "gui/SkinTheme.h"
#include "image/Frame.h"
#include "image/FrameList.h"
#include "image/SequenceList.h"
#include "image/StandAloneFrame.h"
#include "text/FontList.h"

struct CToolkitBenchSetup {
    explicit CToolkitBenchSetup(const char* folderName) : m_Folder(folderName)
    {
        const std::filesystem::path shipped = ORB_DATA_DIR;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(shipped)) {
            const std::filesystem::path relative = std::filesystem::relative(entry.path(), shipped);
            if (*relative.begin() == "Cache" || !entry.is_regular_file())
                continue;
            const std::string target = m_Folder.Data(relative.generic_string());
            std::filesystem::create_directories(std::filesystem::path(target).parent_path());
            std::filesystem::copy_file(entry.path(), target);
        }
        CFrame::SetDefaultGraphicBitDepth(32);
        CBlitType::LoadAndSetGamePaletteFromBMP("GamePalette", "Palettes");
        DefaultFrameList.BuildObjectList("Frames", "Resources", 0);
        BuildFontLists();
        DefaultSequenceList.BuildObjectList("Sequences", "Resources", 0);
        m_Textures.BuildObjectList("User Interface Textures", "Interface/Textures", 0);
        CSkinThemeList::Instance()->BuildObjectList("Skin Themes", "Resources", 0);
        CJWindow::SetFrameLists(&DefaultFrameList, &m_Textures);
        CJWindow::pGlobalSystemFont = &m_Font;
        m_Target.Initialize(800, 600, 32);
    }

    CTempDataFolder m_Folder;
    CFrameList m_Textures{CStandAloneFrame::SGetClassInfo()};
    CFixedTestFont m_Font;
    CFrame m_Target;
};
