// The generator's order of work: faces first (fonts name them), then the font records, the
// pictures with their options, the records that name fonts and frames, sounds, music and texts.
#include "StarterData.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "ActionBricks.h"
#include "Enemies.h"
#include "MascotArt.h"
#include "Music.h"
#include "Pictures.h"
#include "PlayBricks.h"
#include "Rings.h"
#include "ScriptBricks.h"
#include "SlotMachines.h"
#include "StarterAreas.h"
#include "StarterContext.h"
#include "StarterTexts.h"
#include "SteeringBricks.h"
#include "Synth.h"
#include "Thumbnails.h"
#include "game/core/Backgrounds.h"
#include "game/core/BrickLayout.h"
#include "game/core/BrickStyleSheet.h"
#include "game/core/Mascot.h"
#include "game/core/ParticleGenerators.h"
#include "game/core/PowerUps.h"
#include "game/core/RoundSet.h"
#include "game/effects/ParticleSystems.h"
#include "game/progress/Achievements.h"
#include "game/progress/Tutorials.h"
#include "gui/SkinTheme.h"
#include "image/AALines.h"
#include "image/Frame.h"
#include "image/FrameList.h"
#include "image/SequenceList.h"
#include "image/StandAloneFrame.h"
#include "layout/FrameOverlayOptions.h"
#include "runtime/Fatal.h"
#include "runtime/File.h"
#include "sound/Audio.h"
#include "sound/Jukebox.h"
#include "sound/SoundList.h"
#include "text/FontBitmap.h"
#include "text/FontList.h"
#include "text/FreeTypeFontFace.h"

namespace {

// The record tables in the order they are written; a table whose records name fonts or frames
// comes after those exist.
struct CRecordArea {
    const char* m_Name;
    std::vector<CObjectRecord> (*m_Records)();
    // The lists the area's records name items of, armed over what the earlier areas wrote.
    void (*m_ArmLists)() = nullptr;
};

// The sound list and the "Audio" list over the new folder, for the bricks' default break sound,
// the power-ups' activation sounds and the ranks' counted-point sound.
void ArmSoundLists()
{
    static bool s_Registered = false;
    SoundList.BuildFileList(s_Registered ? nullptr : "Sounds", "Sounds", ".wav", ".ogg");
    CAudioArray::Instance()->BuildObjectList(s_Registered ? nullptr : "Audio", "Resources", 0);
    s_Registered = true;
}

// The skin themes (written by the area before), the backgrounds, the level sets, the layouts
// and the sounds, for the front end.
void ArmFrontEndLists()
{
    static bool s_Registered = false;
    CSkinThemeList::Instance()->BuildObjectList(s_Registered ? nullptr : "Skin Themes", "Resources", 0);
    CBackgroundDefinitionList::Instance()->BuildObjectList(s_Registered ? nullptr : "Background Definition",
                                                           "Resources", 0);
    CRoundSetList::Instance()->BuildObjectList(nullptr, "Resources", 0);
    BuildFrameOverlayOptionsList();
    ArmSoundLists();
    s_Registered = true;
}

// The sounds and the tutorial pages (written by the area before) that the style sheets name.
void ArmBrickLists()
{
    ArmSoundLists();
    CTutorialArray::Instance()->BuildObjectList(nullptr, "Resources", 0);
}

// The brick style sheets the safety bumper and the ship helper spawn, and the particle generators
// the shots fly with.
void ArmPowerUpLists()
{
    static bool s_Registered = false;
    CBrickStyleSheetArray::Instance()->BuildObjectList(nullptr, "Resources/Brick Style Sheets", 0);
    ParticleGeneratorInfoList.BuildObjectList(s_Registered ? nullptr : "Particle Generators", "Resources", 0);
    s_Registered = true;
}

// The style sheets, power-up types, backgrounds and tutorial pages the levels name.
void ArmLevelLists()
{
    CTutorialArray::Instance()->BuildObjectList(nullptr, "Resources", 0);
    CBrickStyleSheetArray::Instance()->BuildObjectList(nullptr, "Resources/Brick Style Sheets", 0);
    CPowerUpTypeArray::Instance()->BuildObjectList(nullptr, "Resources/Power Ups", 0);
    CBackgroundDefinitionList::Instance()->BuildObjectList(nullptr, "Resources", 0);
    CParticleSystemArray::Instance()->BuildObjectList(nullptr, "Resources", 0);
}

// The level files the sets name, and what their embedded levels name.
void ArmLevelSetLists()
{
    ArmLevelLists();
    CRoundList::Instance()->BuildObjectList(nullptr, "Resources", 0);
}

// Everything the menus name: the themes, backgrounds and sounds armed before, and the layouts.
void ArmMenuLists()
{
    ArmFrontEndLists();
    ArmSoundLists();
    BuildFrameOverlayOptionsList();
}

// The achievements (written by the front end's area) that the trophy room's layout names.
void ArmTrophyLists()
{
    ArmMenuLists();
    CAchievementArray::Instance()->BuildObjectList(nullptr, "Resources", 0);
}

// The mascot's scenes (written by the area before) and the themes and layouts its panel names.
void ArmMascotLists()
{
    ArmFrontEndLists();
    CMascotAnimationArray::Instance()->BuildObjectList(nullptr, "Resources", 0);
}

const CRecordArea kLateRecordAreas[] = {
    {"layouts", &LayoutRecords},
    {"quest end layouts", &QuestEndRecords},
    {"skin themes", &ThemeRecords},
    {"game rules", &GameRecords},
    {"effects", &EffectRecords},
    {"particle systems", &ParticleSystemRecords},
    // Before the bricks and the power-ups: they name the pages.
    {"tutorials", &TutorialRecords, &BuildFrameOverlayOptionsList},
    {"bricks", &BrickRecords, &ArmBrickLists},
    {"script bricks", &ScriptBrickRecords},
    {"play bricks", &PlayBrickRecords, &ArmPowerUpLists},
    {"action bricks", &ActionBrickRecords},
    {"steering bricks", &SteeringBrickRecords, &ArmPowerUpLists},
    // After the sound lists are armed: the types name their activation sounds.
    {"power-ups", &PowerUpRecords, &ArmPowerUpLists},
    {"slot machines", &SlotMachineRecords, &ArmPowerUpLists},
    {"rings", &RingRecords},
    // After the power-ups: the spaceships drop capsules of named types.
    {"enemies", &EnemyRecords, &ArmPowerUpLists},
    {"levels", &LevelRecords, &ArmLevelLists},
    {"level sets", &LevelSetRecords, &ArmLevelSetLists},
    {"front end", &FrontEndRecords, &ArmFrontEndLists},
    {"help pages", &HelpLayoutRecords, &ArmFrontEndLists},
    {"menus", &MenuRecords, &ArmMenuLists},
    {"rate window", &RateSetRecords, &ArmMenuLists},
    {"submit window", &SubmitLevelSetRecords, &ArmMenuLists},
    {"help menu", &HelpMenuRecords, &ArmMenuLists},
    {"rotate and scale tool", &RotateAndScaleToolRecords},
    {"trophy room", &TrophyRecords, &ArmTrophyLists},
    {"mascot animations", &MascotAnimationRecords, &ArmSoundLists},
    // After the scenes: the fidget group, the options and the panel name them.
    {"mascot", &MascotRecords, &ArmMascotLists},
};

void StopOnFatal(int status)
{
    const std::string where = CStarterContext::Describe();
    std::fprintf(stderr, "make-starter-data: stopped by a fatal error%s%s (status %d)\n", where.empty() ? "" : " while making ",
                 where.c_str(), status);
    std::exit(2);
}

bool Fail(const std::string& error)
{
    std::fprintf(stderr, "make-starter-data: %s\n", error.c_str());
    return false;
}

// Writes the records whose classes are registered; the others wait for the issue that adds
// their class, with a note.
bool WriteRecords(const std::vector<CObjectRecord>& records)
{
    for (const CObjectRecord& record : records) {
        std::string missing;
        if (!RecordClassesAreRegistered(record, &missing)) {
            std::printf("note: %s waits for the class %s\n", record.m_Path.c_str(), missing.c_str());
            continue;
        }
        std::string error;
        if (!WriteObjectRecord(record, &error))
            return Fail(error);
    }
    return true;
}

// The engine's asset lists over the new folder, enumerated afresh at their next use.
void ArmAssetLists()
{
    static bool s_Registered = false;
    DefaultFrameList.BuildObjectList(s_Registered ? nullptr : "Frames", "Resources", 0);
    DefaultSequenceList.BuildObjectList(s_Registered ? nullptr : "Sequences", "Resources", 0);
    s_Registered = true;
    BuildFontLists();
}

int ListWaitingRecords()
{
    std::vector<std::vector<CObjectRecord>> tables = {FontRecords()};
    for (const CRecordArea& area : kLateRecordAreas)
        tables.push_back(area.m_Records());
    int active = 0;
    int waiting = 0;
    for (const auto& table : tables)
        for (const CObjectRecord& record : table) {
            std::string missing;
            if (RecordClassesAreRegistered(record, &missing)) {
                ++active;
            } else {
                ++waiting;
                std::printf("waiting: %s (class %s)\n", record.m_Path.c_str(), missing.c_str());
            }
        }
    std::printf("%d object records active, %d waiting for their classes\n", active, waiting);
    return 0;
}

bool MakeData(const CStarterOptions& options)
{
    std::string error;
    if (!CopyFontFiles(options.m_FontFolder, options.m_FontLicense, &error))
        return Fail(error);
    CFreeTypeFontFace::BuildTrueTypeFontList();
    if (!WriteRecords(FontRecords()))
        return false;
    ArmAssetLists();

    for (const auto& table : {ScreenPictures(), InterfacePictures(), FontPictures(), BackgroundPictures(), LevelPictures(),
                              MenuPictures(), DecorationPictures(), SpecialWeaponPictures()})
        for (const CPictureRecipe& picture : table)
            if (!WritePicture(picture, &error))
                return Fail(error);
    for (const auto& table :
         {InterfaceSequences(),   ShipSequences(),       PlayfieldSequences(),     EffectSequences(),
          FrontEndSequences(),    BrickSequences(),      BallShipSequences(),      PowerUpSequences(),
          ShotSequences(),        BallEffectSequences(), LevelSequences(),         MenuSequences(),
          RatingSequences(),      DecorationSequences(), SpecialWeaponSequences(), SmokeSequences(),
          ScriptBrickSequences(), PlayBrickSequences(),  ActionBrickSequences(),   SteeringBrickSequences()})
        for (const CSequenceRecipe& sequence : table)
            if (!WriteSequence(sequence, &error))
                return Fail(error);
    for (const CSequenceRecipe& sequence : EnemySequences())
        if (!WriteSequence(sequence, &error))
            return Fail(error);
    for (const CSequenceRecipe& sequence : CreatureSequences())
        if (!WriteSequence(sequence, &error))
            return Fail(error);
    for (const CSequenceRecipe& sequence : SlotMachineSequences())
        if (!WriteSequence(sequence, &error))
            return Fail(error);
    for (const CSequenceRecipe& sequence : MascotSequences())
        if (!WriteSequence(sequence, &error))
            return Fail(error);
    for (const CSequenceRecipe& sequence : AchievementSequences())
        if (!WriteSequence(sequence, &error))
            return Fail(error);
    for (const CSequenceRecipe& sequence : TutorialSequences())
        if (!WriteSequence(sequence, &error))
            return Fail(error);
    for (const CSequenceRecipe& sequence : RingSequences())
        if (!WriteSequence(sequence, &error))
            return Fail(error);
    for (const CSequenceRecipe& sequence : RotateAndScaleSequences())
        if (!WriteSequence(sequence, &error))
            return Fail(error);
    ArmAssetLists();

    // Sounds and music before the records that name them (songs of the jukebox's play list, the
    // bricks' default break sound of the "Audio" list).
    for (const auto& table :
         {SoundRecipes(), PlayfieldSoundRecipes(), BallShipSoundRecipes(), LevelSoundRecipes(), QuestEndSoundRecipes(),
          GunSoundRecipes(), BallEffectSoundRecipes(), SpecialWeaponSoundRecipes(), SteeringBrickSoundRecipes()})
        for (const CSoundRecipe& sound : table)
            if (!WriteSound(sound, &error))
                return Fail(error);
    for (const CSoundRecipe& sound : ChangerSoundRecipes())
        if (!WriteSound(sound, &error))
            return Fail(error);
    for (const CSoundRecipe& sound : SlotMachineSoundRecipes())
        if (!WriteSound(sound, &error))
            return Fail(error);
    for (const CSoundRecipe& sound : RingSoundRecipes())
        if (!WriteSound(sound, &error))
            return Fail(error);
    for (const CSoundRecipe& sound : TutorialSoundRecipes())
        if (!WriteSound(sound, &error))
            return Fail(error);
    for (const CTrackRecipe& track : MusicRecipes())
        if (!WriteMusic(track, &error))
            return Fail(error);
    CJukeBox::BuildPlayList();

    for (const CRecordArea& area : kLateRecordAreas) {
        if (area.m_ArmLists)
            area.m_ArmLists();
        if (!WriteRecords(area.m_Records()))
            return false;
    }
    if (!WriteTexts(&error))
        return Fail(error);
    CStarterContext::SetFile("");
    // Last: the game plays the finished folder to capture the levels' thumbnails.
    if (!CaptureLevelThumbnails(options.m_Self, std::filesystem::absolute(options.m_Output), LevelRecords(), &error))
        return Fail(error);
    return true;
}

}  // namespace

int RunStarterData(const CStarterOptions& options)
{
    SetFatalExitHandler(&StopOnFatal);
    // Classes that data files name must be registered before any file is read.
    CStandAloneFrame::SGetClassInfo();
    CFontBitmap::SGetClassInfo();
    CFrame::SetDefaultGraphicBitDepth(32);
    AALinesInit();
    // Shipped level sets are plain text: the general objects' list reads only plain text.
    DecideShouldUserMadeSetsBeCompressed(false);
    if (options.m_CheckOnly)
        return ListWaitingRecords();

    std::error_code failed;
    std::filesystem::create_directories(options.m_Output, failed);
    const std::filesystem::path output = std::filesystem::absolute(options.m_Output, failed);
    if (failed || !std::filesystem::is_directory(output)) {
        Fail(options.m_Output + ": the output folder cannot be made");
        return 1;
    }
    CFile::SetDataPath(output.c_str(), CFile::DontPrintToLoadOrderLog, CFile::DontSearchMasterArchives,
                       CFile::DontMountDataFolderZips);
    const bool made = MakeData(options);
    CFile::CloseDataPath();
    return made ? 0 : 1;
}
