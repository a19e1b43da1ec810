// The generator's tables, one function per area of the game. A later issue that adds a named
// item adds its recipe to the area's file (or a new file and a line here and in StarterData.cpp).
#pragma once

#include <vector>

#include "ObjectRecords.h"

// Object records, written in this order after the fonts and pictures exist.
std::vector<CObjectRecord> FontRecords();    // RecordsFonts.cpp
std::vector<CObjectRecord> LayoutRecords();  // RecordsLayouts.cpp
std::vector<CObjectRecord> ThemeRecords();   // RecordsThemes.cpp
std::vector<CObjectRecord> GameRecords();     // RecordsGame.cpp
std::vector<CObjectRecord> EffectRecords();   // RecordsEffects.cpp
std::vector<CObjectRecord> PowerUpRecords();  // RecordsPowerUps.cpp
std::vector<CObjectRecord> FrontEndRecords();  // RecordsFrontEnd.cpp
std::vector<CObjectRecord> BrickRecords();     // RecordsBricks.cpp: names the default break sound
std::vector<CObjectRecord> MenuRecords();      // RecordsMenus.cpp: names themes, sounds and layouts
