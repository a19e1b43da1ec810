// The end-of-planet and end-of-game screens: stand-ins that show nothing until they are built.
#include "game/core/Playfield.h"

void CPlayfield::ShowCompletedPlanetScreen(bool) {}
void CPlayfield::ShowCompletedGameScreen(bool, unsigned int, bool) {}
void CPlayfield::FillTextSubstitutionListForCompletedPlanetScreen(CTextSubstitutionList*) {}
void CPlayfield::FillTextSubstitutionListForCompletedGameScreen(CTextSubstitutionList*) {}
void CPlayfield::ResetForEndOfLevelWindows() {}
CJWindow* CPlayfield::CreateEndLevelCompetitiveWindow() { return nullptr; }
