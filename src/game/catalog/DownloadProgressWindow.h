// The modal window shown while a level set downloads from the catalog: the set's name and how
// much has arrived, drawn by the layout "Download Progress", and "Cancel".
#pragma once

#include "gui/MenuWindow.h"

class CCommand;
class CWebTransfer;

class CDownloadProgressWindow : public CMenuWindow {
public:
    // The transfer is watched, not owned (the catalog window advances it); the cancel command is
    // owned and may delete this window.
    CDownloadProgressWindow(const CJWindow* parent, CJString fileName, CWebTransfer* transfer, CCommand* cancelCommand);
    ~CDownloadProgressWindow() override;

    // Runs the cancel command; nothing may touch the window afterwards (the command deletes it).
    void DoCancel();

    void Update(float dt) override;
    void Draw(COffsetClippedProxyFrame* frame) override;
    using CJWindow::Draw;

    CWebTransfer* GetTransfer() const { return m_pTransfer; }
    const CJString& GetFileName() const { return m_FileName; }

private:
    CJString m_FileName;
    CWebTransfer* m_pTransfer;   // not owned
    CCommand* m_pCancelCommand;  // owned
};
