// The level-set submission window.
#include "game/catalog/SubmitLevelSetWindow.h"

#include "game/catalog/WebTransfer.h"

CSubmitLevelSetWindow::CSubmitLevelSetWindow(const CJWindow* parent) : CMenuWindow(parent, "~SubmitLevelSetWindow") {}

CSubmitLevelSetWindow::~CSubmitLevelSetWindow() { delete m_pTransfer; }

void CSubmitLevelSetWindow::Update(float dt) { CMenuWindow::Update(dt); }

void CSubmitLevelSetWindow::Draw(COffsetClippedProxyFrame* frame) { CMenuWindow::Draw(frame); }

CJString CSubmitLevelSetWindow::FindErrorsInLevelSet(CRoundSet*) { return CJString(); }

void CSubmitLevelSetWindow::ProcessResultsFromServer() {}

void CSubmitLevelSetWindow::DoEdit() {}

void CSubmitLevelSetWindow::DoSubmit() {}

void CSubmitLevelSetWindow::DoCancel() {}

CJString CSubmitLevelSetWindow::GetStatusText() const { return CJString(); }

CJString CSubmitLevelSetWindow::ErrorTextForDisplay(const CJString& errorMessage) { return errorMessage; }

void CSubmitLevelSetWindow::RefreshSubmitButton() {}

CSubmitLevelSetWindow* OpenSubmitLevelSetWindow(CJWindow*) { return nullptr; }
