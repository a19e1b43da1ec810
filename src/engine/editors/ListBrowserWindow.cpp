#include "editors/ListBrowserWindow.h"

#include "gui/JComboBox.h"
#include "gui/JListBox.h"
#include "gui/JWindowControls.h"
#include "object/NewFileOptions.h"
#include "object/ObjectFileArray.h"

CListBrowserWindow::CListBrowserWindow(const CJWindow* parent) : CJFrameWindow(parent, CJString("List Browser")) {}

CListBrowserWindow::~CListBrowserWindow() { delete m_pNewFileOptions; }

bool CListBrowserWindow::KeyDown(unsigned int character) { return CJFrameWindow::KeyDown(character); }

bool CListBrowserWindow::ParentNotify(CJWindow* sender, CNotifyMessage code)
{
    return CJFrameWindow::ParentNotify(sender, code);
}

void CListBrowserWindow::SetPos(CRect* rect) { CJFrameWindow::SetPos(rect); }

void CListBrowserWindow::SetDataSource() {}

void CListBrowserWindow::Edit() {}

void CListBrowserWindow::DoOpenNewItemOptionsDialog(CObject*) {}

void CListBrowserWindow::DoCreateNewFromOptions() {}

unsigned int CListBrowserWindow::GetSelectedItemIndex() const { return CVirtualArray::NotFound; }
