// CSequenceEditor: the "Image" page of a sequence in the property window: the sequence playing,
// with play, pause and single steps, its size and frame count, and switches that mark the hot
// spot and the per-frame coordinates.
#pragma once

#include "editors/CustomEditor.h"

class CJButton;
class CJCheckBox;
class CJStatic;
class CObjectEditor;
class CSequence;
class CSequenceBrowserItem;
class CWindowedBrowsableImage;

class CSequenceEditor : public CCustomEditor {
public:
    CSequenceEditor() = default;
    ~CSequenceEditor() override = default;

    const char* GetCatagoryName() override { return "Image"; }
    // Builds the page's controls for the sequence (the object) below the previous window.
    void Attatch(CJWindow* page, CJWindow* previous, CObject* sequence, CObject* fileObject) override;
    bool ParentNotify(CJWindow* child, unsigned int code) override;

    CJCheckBox* GetShowHotSpotBox() const { return m_pShowHotSpot; }
    // Null for a sequence without a coordinate list.
    CJCheckBox* GetShowCoordinatesBox() const { return m_pShowCoordinates; }
    CJStatic* GetSizeLabel() const { return m_pSize; }
    CJButton* GetPlayButton() const { return m_pPlay; }
    CJButton* GetPauseButton() const { return m_pPause; }
    CJButton* GetPreviousButton() const { return m_pPrevious; }
    CJButton* GetNextButton() const { return m_pNext; }
    CWindowedBrowsableImage* GetPreview() const { return m_pPreview; }
    CSequenceBrowserItem* GetItem() const { return m_pItem; }

    // Adds the page and the "File" menu with "Save As AVI" to a sequence's window.
    static void AddToEditor(CSequence* sequence, CObjectEditor* editor);
    // Gives sequences their page (installed with the property window).
    static void Install();

private:
    // The windows are children of the page, which owns them.
    CJCheckBox* m_pShowHotSpot = nullptr;
    CJCheckBox* m_pShowCoordinates = nullptr;
    CJStatic* m_pSize = nullptr;
    CJButton* m_pPlay = nullptr;
    CJButton* m_pPause = nullptr;
    CJButton* m_pPrevious = nullptr;
    CJButton* m_pNext = nullptr;
    CWindowedBrowsableImage* m_pPreview = nullptr;
    CSequenceBrowserItem* m_pItem = nullptr;  // the preview owns it
    CSequence* m_pSequence = nullptr;
};
