// The level-set download's progress window.
#include "game/catalog/DownloadProgressWindow.h"

#include "game/catalog/WebTransfer.h"
#include "game/core/ProductInfo.h"
#include "game/frontend/MenuHelpers.h"
#include "gui/JWindowControls.h"
#include "image/OffsetClippedProxyFrame.h"
#include "layout/FrameOverlayOptions.h"
#include "layout/FrameOverlayWindowOverlays.h"
#include "layout/TextSubstitution.h"
#include "runtime/Command.h"
#include "runtime/MiscMath.h"

namespace {

// Shows a running download in a window whose size, button and picture come from one named layout.
// The layout is looked up by name at construction and again at each draw, and a missing one just
// leaves those parts out. Draw reads the progress from the transfer, which the window itself does
// not advance. Cancelling runs the owner's command, which may end the window.
const char* const ProgressLayoutName = "Download Progress";
// How far the layout may draw beyond the window's own rectangle (a frame's shadow, a glow).
constexpr int DrawingMargin = 100;

}  // namespace

CDownloadProgressWindow::CDownloadProgressWindow(const CJWindow* parent, CJString fileName, CWebTransfer* transfer,
                                                 CCommand* cancelCommand)
    : CMenuWindow(parent), m_FileName(std::move(fileName)), m_pTransfer(transfer), m_pCancelCommand(cancelCommand)
{
    CFrameOverlayOptions* layout = LayoutNamed(ProgressLayoutName);
    CFrameOverlay* frameItem = layout ? layout->FindOverlay("Frame", nullptr) : nullptr;
    // An overlay named "Frame" could be of another kind, and the static_cast that reaches m_Size
    // is valid for a window overlay alone.
    if (frameItem && frameItem->IsA(CFrameOverlayJWindowOverlay::SGetClassInfo())) {
        const CPoint& size = static_cast<CFrameOverlayJWindowOverlay*>(frameItem)->m_Size;
        SetSize(size.x, size.y);
    }
    CTextSubstitutionList substitutions;
    if (CJButton* cancel = layout ? layout->CreateButton("Cancel", &substitutions) : nullptr) {
        cancel->SetCommand(
            new CObjectFunctionCommand<CDownloadProgressWindow>(this, &CDownloadProgressWindow::DoCancel));
        AddChild(cancel, eWinPosKeep, nullptr, 0, 0, eWinStyleNoGrowParent);
        SetCancelButton(cancel);
    }
}

CDownloadProgressWindow::~CDownloadProgressWindow() { delete m_pCancelCommand; }

void CDownloadProgressWindow::DoCancel()
{
    if (m_pCancelCommand)
        m_pCancelCommand->Execute();
}

void CDownloadProgressWindow::Update(float dt) { CMenuWindow::Update(dt); }

void CDownloadProgressWindow::Draw(COffsetClippedProxyFrame* frame)
{
    if (!frame)
        return;
    // The clip grows by the margin on each side: (0,0)-(300,200) becomes (-100,-100)-(400,300). It
    // is not put back here, so the children below are drawn with the wider clip too.
    CRect clip;
    frame->GetClippingRect(&clip);
    clip.left -= DrawingMargin;
    clip.top -= DrawingMargin;
    clip.right += DrawingMargin;
    clip.bottom += DrawingMargin;
    frame->SetClippingRect(&clip);

    CTextSubstitutionList substitutions;
    substitutions.AddSubstitution("%s[FileName]", CProductInfo::FixProductName(m_FileName));
    // A window without a transfer shows the text for 0.0.
    substitutions.AddSubstitution("%s[P]", Convert0To1ToPercentWithSpecialRounding(
                                               m_pTransfer ? m_pTransfer->GetDownloadPercentComplete() : 0.0f));
    if (CFrameOverlayOptions* layout = LayoutNamed(ProgressLayoutName))
        layout->ApplyToFrame(frame, &substitutions, false);
    // The children come after the layout, so the button lies over the picture.
    DrawChildren(frame, false);
    DrawChildren(frame, true);
}
