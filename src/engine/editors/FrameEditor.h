// CFrameEditor: the custom editor images add to their property window, a "Preview:" row that
// shows the image itself.
#pragma once

#include "editors/CustomEditor.h"

class CFrame;
class CJStatic;
class CWindowedBrowsableImage;

class CFrameEditor : public CCustomEditor {
public:
    CFrameEditor();
    ~CFrameEditor() override;

    // The label goes under the page's last row label, as wide as it (at the page's top left,
    // in its natural width, on a page without labels); the image to its right.
    void Attatch(CJWindow* pane, CJWindow* lastLabel, CObject* object, CObject* fileObject) override;
    bool ParentNotify(CJWindow*, unsigned int) override { return false; }

    CFrame* GetFrame() const { return m_pFrame; }
    CJStatic* GetPreviewLabel() const { return m_pLabel; }
    CWindowedBrowsableImage* GetPreview() const { return m_pPreview; }

private:
    CFrame* m_pFrame = nullptr;
    // Children of the page (the window deletes them).
    CJStatic* m_pLabel = nullptr;
    CWindowedBrowsableImage* m_pPreview = nullptr;
};
