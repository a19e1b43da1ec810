// Every asset list the program builds over the data folder, built the way the program builds it
// at start-up, for tests that run over a copy of the shipped data.
#pragma once

#include "game/core/Backgrounds.h"
#include "game/core/BrickInfo.h"
#include "game/core/BrickLayout.h"
#include "game/core/BrickStyleSheet.h"
#include "game/core/GameType.h"
#include "game/core/HudPanel.h"
#include "game/core/Mascot.h"
#include "game/core/ParticleGenerators.h"
#include "game/core/PlayerShipStyleSheet.h"
#include "game/core/PowerUps.h"
#include "game/core/RoundSet.h"
#include "game/effects/ParticleSystems.h"
#include "game/progress/Achievements.h"
#include "game/progress/Quests.h"
#include "game/progress/Tutorials.h"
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
    CParticleSystemArray::Instance()->BuildObjectList(nullptr, "Resources", 0);
    CQuestArray::Instance().BuildObjectList(nullptr, "Resources", 0);
    CAchievementArray::Instance()->BuildObjectList(nullptr, "Resources", 0);
    CTutorialArray::Instance()->BuildObjectList(nullptr, "Resources", 0);
    CBrickInfoList::Instance()->BuildObjectList(nullptr, "Resources", 0);
    CRoundList::Instance()->BuildObjectList(nullptr, "Resources", 0);
    CRoundSetList::Instance()->BuildObjectList(nullptr, "Resources", 0);
    CMascotAnimationArray::Instance()->BuildObjectList(nullptr, "Resources", 0);
    CHudPanelArray::Instance()->BuildObjectList(nullptr, "Resources", 0);
    CFileListList::Instance()->TellEachListToBuildItselfNowIfItHasAnAutoBuildFromPathSet();
    s_Registered = true;
}
