// The front-end windows' stand-in: none opens.
#include "game/frontend/FrontEndWindows.h"

#include "runtime/Command.h"

CJWindow* CNewTrophyEarnedWindow::Create(CJWindow*) { return nullptr; }
CJWindow* CPlanetSelectWindow::Create(CJWindow*) { return nullptr; }
CJWindow* CQuestSelectWindow::Create(CJWindow*) { return nullptr; }
CJWindow* COrbalithPauseMenu::Create(CJWindow*) { return nullptr; }

CJWindow* COrbalithMainMenu::sm_pInstance = nullptr;
CJWindow* COrbalithMainMenu::Create() { return nullptr; }
void COrbalithMainMenu::CloseIfOpen() {}
void COrbalithMainMenu::HideThisAndOpen(CJWindow*, bool) {}

CJWindow* CMyStuffWindow::Create(CJWindow*, bool, CCommand* ballChosen, CCommand* shipChosen)
{
    // Nothing is chosen in a chooser that never opens: the commands are dropped unrun.
    delete ballChosen;
    delete shipChosen;
    return nullptr;
}

unsigned int CMyStuffWindow::GetBigShipSequenceIndexForShipSequenceIndex(unsigned int shipSequence)
{
    return shipSequence;
}

unsigned int CMyStuffWindow::GetSmallShipSequenceIndexForShipSequenceIndex(unsigned int shipSequence)
{
    return shipSequence;
}
