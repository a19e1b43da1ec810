// The shipped-data tests' fixture: a copy of the repository's data/ in a temporary data folder,
// the user-data folders pointed at temporary ones, the asset lists built over the copy as the
// program builds them at start-up, and a fatal exit turned into a test failure with its message.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "FatalCatcher.h"
#include "TempDataFolder.h"
#include "game/bricks/BrickStyleSheet.h"
#include "game/core/GameType.h"
#include "game/core/PlayerShipStyleSheet.h"
#include "game/effects/Backgrounds.h"
#include "game/effects/ParticleGenerators.h"
#include "game/powerups/PowerUps.h"
#include "game/frontend/Achievements.h"
#include "game/frontend/Quests.h"
#include "game/frontend/Tutorials.h"
#include "gui/SkinTheme.h"
#include "image/Frame.h"
#include "image/FrameFilters.h"
#include "image/FrameList.h"
#include "image/SequenceList.h"
#include "image/StandAloneFrame.h"
#include "layout/FrameOverlayOptions.h"
#include "object/FileListList.h"
#include "object/GeneralObjectArray.h"
#include "sound/Audio.h"
#include "sound/Jukebox.h"
#include "sound/SoundList.h"
#include "text/FontBitmap.h"
#include "text/FontList.h"

// The game's list of window textures, "User Interface Textures" over "Interface/Textures"
// (the game object builds it; until it exists the tests build it the same way).
inline CFrameList& UiTextureList()
{
    static CFrameList s_List(CStandAloneFrame::SGetClassInfo());
    return s_List;
}

// Every asset list the program builds over the data folder, in its start-up order. A later
// issue that adds a list the shipped data fills adds it here.
inline void BuildShippedLists()
{
    static bool s_Registered = false;
    const char* frames = s_Registered ? nullptr : "Frames";
    const char* sequences = s_Registered ? nullptr : "Sequences";
    const char* textures = s_Registered ? nullptr : "User Interface Textures";
    CStandAloneFrame::SGetClassInfo();
    CFontBitmap::SGetClassInfo();
    DefaultFrameList.BuildObjectList(frames, "Resources", 0);
    BuildFontLists();
    CFrameFilter chain;
    chain.Add(CFrame::GetDefaultGraphicBitDepth() == 8 ? CFrameFilter::FilterType_ChangeDepth
                                                       : CFrameFilter::FilterType_ChangeDepthDither);
    UiTextureList().SetStartingFrameFilter(&chain);
    UiTextureList().BuildObjectList(textures, "Interface/Textures", 0);
    DefaultSequenceList.BuildObjectList(sequences, "Resources", 0);
    CSkinThemeList::Instance()->BuildObjectList(s_Registered ? nullptr : "Skin Themes", "Resources", 0);
    BuildFrameOverlayOptionsList();
    // The game's rule lists register themselves on first use; later calls enumerate afresh.
    CGameTypeArray::Instance()->BuildObjectList(nullptr, "Resources", 0);
    CPlayerShipStyleSheetArray::Instance()->BuildObjectList(nullptr, "Resources", 0);
    CBrickStyleSheetArray::Instance()->BuildObjectList(nullptr, "Resources/Brick Style Sheets", 0);
    // The music first: background definitions and music pickers name songs of the play list.
    CJukeBox::BuildPlayList();
    CGeneralObjectArray::Instance()->BuildObjectList(s_Registered ? nullptr : "General Objects", "Resources", 0);
    CPowerUpTypeArray::Instance()->BuildObjectList(nullptr, "Resources/Power Ups", 0);
    CBackgroundDefinitionList::Instance()->BuildObjectList(s_Registered ? nullptr : "Background Definition",
                                                           "Resources", 0);
    // The audio objects: one for every file of the sound list, and the "Audio.txt" sets.
    SoundList.BuildFileList(nullptr, "Sounds", ".wav", ".ogg");
    CAudioArray::Instance()->BuildObjectList(s_Registered ? nullptr : "Audio", "Resources", 0);
    ParticleGeneratorInfoList.BuildObjectList(s_Registered ? nullptr : "Particle Generators", "Resources", 0);
    CQuestArray::Instance().BuildObjectList(nullptr, "Resources", 0);
    CAchievementArray::Instance()->BuildObjectList(nullptr, "Resources", 0);
    CTutorialArray::Instance()->BuildObjectList(nullptr, "Resources", 0);
    CFileListList::Instance()->TellEachListToBuildItselfNowIfItHasAnAutoBuildFromPathSet();
    s_Registered = true;
}

// The list registered under the name, or null.
inline CObjectFileArray* ShippedList(const char* name)
{
    CFileListList* lists = CFileListList::Instance();
    const unsigned int index = lists->Find(name);
    if (index == CVirtualArray::NotFound)
        return nullptr;
    CFileListListItem* entry = lists->GetListInfoByIndex(index);
    return entry ? entry->m_pList : nullptr;
}

// Every file below a folder (relative paths, '/' separated), Cache/ left out.
inline std::vector<std::string> FilesBelow(const std::string& root)
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file())
            continue;
        const std::string relative = std::filesystem::relative(entry.path(), root).generic_string();
        if (relative.rfind("Cache/", 0) != 0)
            files.push_back(relative);
    }
    std::sort(files.begin(), files.end());
    return files;
}

class CShippedDataTest : public CTempDataFolderTest {
protected:
    void SetUp() override
    {
        CTempDataFolderTest::SetUp();
        if (HasFatalFailure())
            return;
        const std::string shipped = ORB_DATA_DIR;
        for (const std::string& file : FilesBelow(shipped)) {
            std::filesystem::create_directories(std::filesystem::path(Data(file)).parent_path());
            std::filesystem::copy_file(shipped + "/" + file, Data(file));
        }
        m_OldDepth = CFrame::GetDefaultGraphicBitDepth();
        CFrame::SetDefaultGraphicBitDepth(32);
        WithoutFatal([] { BuildShippedLists(); });
    }
    void TearDown() override
    {
        // Nothing loaded from this copy may outlive it.
        CFileListList::Instance()->UnloadAllLists();
        CFrame::SetDefaultGraphicBitDepth(m_OldDepth);
        CTempDataFolderTest::TearDown();
    }

    // Runs the work; a fatal exit inside it fails the test with the message the engine showed.
    // What the work printed (failures of its assertions among it) is shown again when it failed.
    static void WithoutFatal(const std::function<void()>& work)
    {
        const bool failedBefore = ::testing::Test::HasFailure();
        const FatalResult result = CatchFatal(work);
        if (result.exited)
            ADD_FAILURE() << "fatal exit (status " << result.status << "):\n" << result.output;
        else if (!failedBefore && ::testing::Test::HasFailure())
            std::fputs(result.output.c_str(), stdout);
    }

private:
    unsigned int m_OldDepth = 32;
};
