// Test double of the level editor's select mode: put in pBrickLayoutEditorWindow for its
// lifetime, it keeps a selection of bricks, reports every change of it to the picker at once (as
// the editor does, so a picker's own selections come back to it) and names unnamed bricks
// "Brick#101", "Brick#102" ... The designer's clicks are played with DesignerSelects and
// DesignerDoubleClicks; the window given is the editor's window that picker windows open in.
#pragma once

#include <string>
#include <vector>

#include "game/core/BrickBase.h"
#include "game/editor/BrickLayoutEditor.h"
#include "gui/JWindow.h"

class CFakeLevelEditor : public CBrickLayoutEditorWindow {
public:
    explicit CFakeLevelEditor(CJWindow* window) : CBrickLayoutEditorWindow(window), m_pWindow(window) {}
    ~CFakeLevelEditor() override { pBrickLayoutEditorWindow = nullptr; }
    CFakeLevelEditor(const CFakeLevelEditor&) = delete;
    CFakeLevelEditor& operator=(const CFakeLevelEditor&) = delete;

    CJWindow* GetWindow() override { return m_pWindow; }
    void EnterSelectMode(CJWindow* picker) override
    {
        ++m_Enters;
        m_pPicker = CJWindowPointer(picker);
    }
    void ExitSelectMode() override
    {
        ++m_Exits;
        m_pPicker = CJWindowPointer();
    }
    void SelectAllFromArray(const CArrayPOD<CBrickBase*>& bricks, unsigned int layer) override
    {
        m_Layer = layer;
        SetSelection(std::vector<CBrickBase*>(bricks.GetData(), bricks.GetData() + bricks.GetCount()));
    }
    void GetSelectedBricks(CArrayPOD<CBrickBase*>* bricks) override
    {
        for (CBrickBase* brick : m_Selected)
            bricks->Add(brick);
    }
    void GenerateUniqueBrickName(CBrickBase* brick) override
    {
        brick->SetScriptingName(CJString(("Brick#" + std::to_string(++m_LastBrickId)).c_str()));
    }
    void CloseObjectPropertyEditor() override { ++m_PropertyWindowCloses; }

    // The designer changes the selection with the mouse.
    void DesignerSelects(const std::vector<CBrickBase*>& bricks) { SetSelection(bricks); }
    // A double click in the editor that leaves a current brick (the first selected one).
    void DesignerDoubleClicks()
    {
        if (m_Selected.empty())
            return;
        m_Selected.erase(m_Selected.begin() + 1, m_Selected.end());
        Report(eNotifyActivated);
    }

    CJWindow* Picker() const { return m_pPicker.Get(); }

    CJWindow* m_pWindow;
    std::vector<CBrickBase*> m_Selected;
    unsigned int m_Layer = 0;
    unsigned int m_Enters = 0;
    unsigned int m_Exits = 0;
    unsigned int m_PropertyWindowCloses = 0;
    // How many selection changes reached a picker.
    unsigned int m_Reports = 0;
    unsigned int m_LastBrickId = 100;

private:
    void SetSelection(const std::vector<CBrickBase*>& bricks)
    {
        m_Selected = bricks;
        Report(eNotifyValueChanged);
    }
    // Within an input dispatch, as the editor's mouse handling runs, so a picker that closes
    // is deleted only afterwards.
    void Report(CNotifyMessage code)
    {
        CJWindowDispatchScope scope;
        if (CJWindow* picker = m_pPicker.Get()) {
            m_Reports += code == eNotifyValueChanged;
            picker->ParentNotify(m_pWindow, code);
        }
    }

    CJWindowPointer m_pPicker;
};
