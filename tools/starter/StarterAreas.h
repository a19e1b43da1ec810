// The generator's tables, one function per area of the game. A later issue that adds a named
// item adds its recipe to the area's file (or a new file and a line here and in StarterData.cpp).
#pragma once

#include <string>
#include <vector>

#include "LayoutRecipes.h"
#include "ObjectRecords.h"

// Object records, written in this order after the fonts and pictures exist.
std::vector<CObjectRecord> FontRecords();    // RecordsFonts.cpp
std::vector<CObjectRecord> LayoutRecords();  // RecordsLayouts.cpp
std::vector<CObjectRecord> QuestEndRecords();  // RecordsQuestEnd.cpp: the experience display and completion screens
std::vector<CObjectRecord> ThemeRecords();   // RecordsThemes.cpp
std::vector<CObjectRecord> GameRecords();     // RecordsGame.cpp
std::vector<CObjectRecord> EffectRecords();   // RecordsEffects.cpp
std::vector<CObjectRecord> ParticleSystemRecords();  // RecordsParticleSystems.cpp
// The script keys of a level's brick cell that runs a particle system (none: empty).
std::vector<COverride> ParticleScriptKeys(const std::string& level, int column, int row, char key);  // ScriptsParticles.cpp
// The keys of the changer and change-area bricks (none: empty).
std::vector<COverride> ChangerScriptKeys(const std::string& level, int column, int row, char key);  // ScriptsChangers.cpp
// The tutorial pages the power-ups and bricks name, written before both (Tutorials.cpp), and the
// page of a power-up type's first capsule (empty for a type without one).
std::vector<CObjectRecord> TutorialRecords();
std::string PowerUpTutorial(const std::string& powerUp);
// The key naming the page of a brick kind's first hit ("Hit Tutorial"), none for a plain kind.
std::vector<COverride> BrickTutorialKeys(const std::string& styleSheet);
std::vector<CObjectRecord> PowerUpRecords();  // RecordsPowerUps.cpp
std::vector<CObjectRecord> BrickRecords();     // RecordsBricks.cpp: names the default break sound
std::vector<CObjectRecord> LevelRecords();     // RecordsLevels.cpp: the level files, from levels/
std::vector<CObjectRecord> LevelSetRecords();  // RecordsLevels.cpp: sets, brick layer, product record
std::vector<COverride> MovementScriptKeys(const std::string& level, int column,
                                          int row);  // ScriptsMovement.cpp: moving bricks of the maps
std::vector<CObjectRecord> FrontEndRecords();        // RecordsFrontEnd.cpp: the quest names the sets
std::vector<CObjectRecord> MenuRecords();            // RecordsMenus.cpp: names themes, sounds and layouts
std::vector<CObjectRecord> RateSetRecords();         // RecordsRating.cpp: the rate-set window's layout
std::vector<CObjectRecord> SubmitLevelSetRecords();  // RecordsSubmit.cpp: the submission window's layout
std::vector<CObjectRecord> HelpLayoutRecords();      // RecordsHelp.cpp: the help pages' layouts (name the theme)
std::vector<CObjectRecord> HelpMenuRecords();        // RecordsHelp.cpp: names the help pages' layouts
std::vector<CObjectRecord> TrophyRecords();          // RecordsTrophies.cpp: the trophy room names the achievements
std::vector<CObjectRecord> RotateAndScaleToolRecords();  // RecordsRotateAndScale.cpp: the editor box's handles
// The planets' background creatures and the brick names they start from (RecordsCreatures.cpp).
std::vector<CRecipeObject> VessaShallowsCreatures();
std::vector<CRecipeObject> KorrinDeepCreatures();
std::vector<COverride> CreatureBrickKeys(const std::string& level, int column, int row, char key);

// Items the tables share (the layout items are in LayoutRecipes.h). A nine-segment border over one of the "Skins/Orbalith" frames (PicturesInterface.cpp draws
// them with corners and edges of exactly these sizes; RecordsThemes.cpp).
CRecipeObject SegmentedBorder(const char* frame, const char* sideWidth, const char* capHeight);
