// CFontEditor: the preview page of a font in the property window: every character code of the
// font beside the same code in the window's own font, with the font's top line, baseline and
// height marked on each row.
#pragma once

#include "editors/CustomEditor.h"

class CFont;
class CFrame;
class CJPictureWindow;
class CObjectEditor;

class CFontEditor : public CCustomEditor {
public:
    CFontEditor() = default;
    ~CFontEditor() override;

    // On the page of the font's load settings.
    const char* GetCatagoryName() override { return "Load"; }
    // Builds the preview of the font (the object) and places it on the page.
    void Attatch(CJWindow* page, CJWindow* previous, CObject* font, CObject* fileObject) override;
    bool ParentNotify(CJWindow*, unsigned int) override { return false; }

    CFrame* GetPreviewFrame() const { return m_pPreview; }
    CJPictureWindow* GetPictureWindow() const { return m_pPictureWindow; }

    // Gives fonts their preview page (installed with the property window).
    static void Install();

private:
    // Draws the 16 x 16 codes of both fonts into a new preview frame.
    void BuildPreview();

    CFont* m_pFont = nullptr;
    CFont* m_pWindowFont = nullptr;
    CJPictureWindow* m_pPictureWindow = nullptr;
    CFrame* m_pPreview = nullptr;  // owned
};
