/*
 * Adds one row to an image's property pane: a right-justified label and, beside it, a browsable
 * view that gets the image wrapped in a CFrameBrowserItem.
 */
#include "editors/FrameEditor.h"

#include "gui/JWindowControls.h"
#include "gui/WindowedBrowsableImage.h"
#include "image/Frame.h"
#include "image/FrameList.h"
#include "runtime/LocalizedText.h"

namespace {

CTranslatedEditorJString PreviewLabel("Preview:");

}  // namespace

CFrameEditor::CFrameEditor() = default;

CFrameEditor::~CFrameEditor() = default;

void CFrameEditor::Attatch(CJWindow* pane, CJWindow* lastLabel, CObject* object, CObject*)
{
    // An object that is not a CFrame leaves this null. The row is still built, but its view gets a
    // null item instead of an image.
    m_pFrame = dynamic_cast<CFrame*>(object);
    if (!pane)
        return;
    m_pLabel = new CJStatic(pane, PreviewLabel);
    m_pLabel->SetJustification(eJustifyRight);
    if (lastLabel) {
        m_pLabel->SetWidth(lastLabel->GetWidth());
        pane->AddChild(m_pLabel, eWinPosBelow, lastLabel, kDefaultSpacing, kDefaultSpacing, 0);
    } else {
        pane->AddChild(m_pLabel, eWinPosTopLeft, nullptr, kDefaultSpacing, kDefaultSpacing, 0);
    }
    m_pPreview = new CWindowedBrowsableImage(pane);
    m_pPreview->SetItem(m_pFrame ? new CFrameBrowserItem(m_pFrame) : nullptr);
    pane->AddChild(m_pPreview, eWinPosRightOf, m_pLabel, kDefaultSpacing, kDefaultSpacing, 0);
}
