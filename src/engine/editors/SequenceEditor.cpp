/*
 * Builds the page that previews a sequence and turns the activation of its controls into calls on
 * one browser item. Install registers AddToEditor, which gives a sequence's window the page and a
 * "File" menu. Attatch then creates the controls and the item that the preview shows, and
 * ParentNotify compares the notifying child with the stored control pointers to decide what to
 * tell that item.
 */
#include "editors/SequenceEditor.h"

#include "editors/ObjectEditor.h"
#include "gui/JMenu.h"
#include "gui/JWindowControls.h"
#include "gui/WindowedBrowsableImage.h"
#include "image/Sequence.h"
#include "image/SequenceList.h"
#include "runtime/Command.h"

namespace {

// The play button's title: a right-pointing triangle.
const uint16_t kPlayTitle[] = {0x25BA, 0};

// "Save As AVI": the frames written out (the answer is not needed; a failed export writes nothing).
class CSaveAsAVICommand : public CCommand {
public:
    explicit CSaveAsAVICommand(CSequence* sequence) : m_pSequence(sequence) {}
    void Execute() override { m_pSequence->SaveToAVI(); }

private:
    CSequence* m_pSequence;  // the window closes when the sequence goes
};

// With relativeTo left null, a kind such as eWinPosRightOfPrevious depends on what was added to
// the page before, so the order of the Place calls is part of the layout.
void Place(CJWindow* page, CJWindow* window, CWinPosType kind, CJWindow* relativeTo = nullptr)
{
    page->AddChild(window, kind, relativeTo, kDefaultSpacing, kDefaultSpacing, 0);
}

}  // namespace

void CSequenceEditor::AddToEditor(CSequence* sequence, CObjectEditor* editor)
{
    if (!sequence || !editor)
        return;
    editor->AddCustomEditor(new CSequenceEditor);
    CJMenuBar* bar = editor->GetMenuBar();
    // The page has been added by now; a window without a menu bar only goes without the export
    // menu.
    if (!bar)
        return;
    CJTextMenuItem* file = new CJTextMenuItem(bar, "File", nullptr, 0);
    CJPullDownMenu* menu = new CJPullDownMenu(bar);
    menu->AddItem(new CJTextMenuItem(menu, "Save As AVI", new CSaveAsAVICommand(sequence), 0));
    file->SetSubMenu(menu, false);
    bar->AddItem(file);
}

void CSequenceEditor::Install() { CSequence::SetSequenceEditorFactory(&CSequenceEditor::AddToEditor); }

void CSequenceEditor::Attatch(CJWindow* page, CJWindow* previous, CObject* object, CObject*)
{
    // An object that is no sequence gives null here: the page gets no controls, m_pItem stays null
    // and ParentNotify answers false.
    m_pSequence = dynamic_cast<CSequence*>(object);
    if (!page || !m_pSequence)
        return;

    CJStatic* preview = new CJStatic(page, "Preview:");
    preview->SetJustification(eJustifyRight);
    if (previous) {
        Place(page, preview, eWinPosBelow, previous);
        // Taking over the previous window's width makes the right-justified label end at the same
        // edge, so the controls to its right line up with those above.
        preview->SetWidth(previous->GetWidth());
    } else {
        Place(page, preview, eWinPosTopLeft);
    }

    m_pShowHotSpot = new CJCheckBox(page, "Show Hot Spot", nullptr);
    Place(page, m_pShowHotSpot, eWinPosRightOfPrevious);
    // The box exists only for a sequence with coordinates; otherwise its pointer stays null.
    if (CSequenceOfCoordinates::GetSequenceOfCoordinates(m_pSequence)) {
        m_pShowCoordinates = new CJCheckBox(page, "Show Coordinates", nullptr);
        Place(page, m_pShowCoordinates, eWinPosRightOfPrevious);
    }

    CRect bounds;
    m_pSequence->GetBoundingRect(&bounds);
    CJString size;
    // Width and height are differences of the edges, as the rectangle need not start at zero: left
    // -10, right 30, top -5, bottom 15 and 4 frames read "40 X 20 X 4".
    size.Format("%d X %d X %u", bounds.right - bounds.left, bounds.bottom - bounds.top, m_pSequence->GetTotalFrames());
    m_pSize = new CJStatic(page, size);
    // Anchored to the hot spot box by name, since the window added last may be the coordinates
    // box, further right.
    Place(page, m_pSize, eWinPosBelow, m_pShowHotSpot);

    m_pPlay = new CJRadioButton(page, CJString(kPlayTitle), nullptr);
    m_pPlay->SetToolTip("Play", 1);
    m_pPlay->SetValue(1);
    Place(page, m_pPlay, eWinPosBelow, m_pSize);
    m_pPause = new CJRadioButton(page, "||", m_pPlay);
    m_pPause->SetToolTip("Pause", 1);
    Place(page, m_pPause, eWinPosRightOfPrevious);
    m_pPrevious = new CJButton(page, "|<", nullptr);
    m_pPrevious->SetHotKey(int(kCharLeft));
    m_pPrevious->SetToolTip("Previous", 1);
    Place(page, m_pPrevious, eWinPosRightOfPrevious);
    m_pNext = new CJButton(page, ">|", nullptr);
    m_pNext->SetHotKey(int(kCharRight));
    m_pNext->SetToolTip("Next", 1);
    Place(page, m_pNext, eWinPosRightOfPrevious);

    m_pItem = SequenceToImageBrowserBridgeFactory(m_pSequence);
    // The preview takes over the item; m_pItem is kept only so that ParentNotify can steer it and
    // must not be deleted here.
    m_pPreview = new CWindowedBrowsableImage(page);
    m_pPreview->SetItem(m_pItem);
    Place(page, m_pPreview, eWinPosBelow, m_pPlay);
}

bool CSequenceEditor::ParentNotify(CJWindow* child, unsigned int code)
{
    if (code != eNotifyActivated || !child || !m_pItem)
        return false;
    if (child == m_pShowHotSpot) {
        m_pItem->SetShowHotSpot(m_pShowHotSpot->GetValue() != 0);
    } else if (m_pShowCoordinates && child == m_pShowCoordinates) {
        m_pItem->SetShowCoordinates(m_pShowCoordinates->GetValue() != 0);
    } else if (child == m_pPlay) {
        m_pItem->Play();
    } else if (child == m_pPause) {
        m_pItem->Pause();
    } else if (child == m_pPrevious || child == m_pNext) {
        // Stepping pauses first, so playback does not run on from the chosen frame, and the Pause
        // button is set to show that state.
        m_pItem->Pause();
        m_pPause->SetValue(1);
        if (child == m_pPrevious)
            m_pItem->PreviousFrame();
        else
            m_pItem->NextFrame();
    } else {
        return false;
    }
    return true;
}
