// Selection records from the clipboard (the level editor's copied groups, or the older brick
// and decoration lists): read as the editor reads them, then pasted into a level with renaming
// on, so the names of the group, the references among its bricks and the layers it names are
// all used; what was pasted is written out again.
#include <memory>

#include "FuzzTarget.h"
#include "game/bricks/BrickKinds.h"
#include "game/core/BrickBase.h"
#include "game/core/BrickLayout.h"
#include "game/core/Decorations.h"
#include "game/editor/EditorClipboard.h"
#include "game/editor/SelectedObjects.h"
#include "game/script/ScriptActions.h"
#include "game/script/ScriptTriggers.h"

namespace {

// The editor window as a paste sees it: a level of its own whose bricks stand for the
// playfield's.
class CPasteIntoLevel : public CEditorPasteTarget {
public:
    CPasteIntoLevel()
    {
        m_Level.ResetToDefault();
        auto* door = new CBrickNormal;
        door->ResetToDefault();
        door->SetScriptingName(CJString("Door"));
        m_Level.AddBrick(door);
    }
    ~CPasteIntoLevel() override { m_Selection.RemoveAll(); }

    bool IsLevelWritable() override { return true; }
    CBrickLayout* GetBrickLayout() override { return &m_Level; }
    unsigned int CountBricksByScriptingName(const CJString& name, bool) override
    {
        unsigned int count = 0;
        for (unsigned int i = 0; i < m_Level.GetNumBricks(); ++i)
            if (m_Level.GetBrick(i)->GetScriptingName().CompareNoCase(name) == 0)
                ++count;
        return count;
    }
    CSelectedObjects* GetSelection() override { return &m_Selection; }
    bool GetFirstEditableDecorationLayer(unsigned int* layer) override
    {
        *layer = eCanvasArtLayer;
        return true;
    }
    bool GetShouldSnap() override { return true; }
    bool GetAutoAdjustNames() override { return true; }
    void Refresh(int) override {}
    void CenterSelectedDecorationOnMouse() override {}
    void SelectionChanged() override {}
    void MoveSelectedBricksSnapToPlayfieldBricksPolygonVertices(int, int, CPoint*, int) override {}
    void ShowMessage(const char*, const char*) override {}

    CBrickLayout m_Level;
    CSelectedObjects m_Selection;
};

}  // namespace

ORB_FUZZ_TARGET(editor_clipboard)
{
    if (size > 0x100000)
        return 0;
    std::unique_ptr<CObject> copy(NewEditorObjectFromClipboardBlock(data, (unsigned long)size));
    if (!copy)
        return 0;
    CPasteIntoLevel target;
    PasteClipboardObject(&target, copy.get());
    OrbFuzz::WriteObjectText(target.m_Level, false);
    return 0;
}

ORB_FUZZ_SEEDS(editor_clipboard)
{
    // A group of a brick, a brick that names it in its script, and a decoration on each
    // decoration layer.
    CSelectedObjects group;
    auto* door = new CBrickNormal;
    door->ResetToDefault();
    door->SetScriptingName(CJString("Door"));
    door->m_StartPosition = CFPoint(40.0f, 60.0f);
    group.Add(eBrickLayer, door);
    auto* lever = new CBrickNormal;
    lever->ResetToDefault();
    lever->SetScriptingName(CJString("Lever 7"));
    auto* trigger = new CBrickPlugInTriggerActionWhenDestroyed;
    trigger->ResetToDefault();
    auto* send = new CActionSendMessage;
    send->ResetToDefault();
    send->m_BrickToSendTo.m_Name = CJString("Door");
    trigger->m_pAction = send;
    lever->GetScriptRoot()->AddPlugIn(trigger);
    group.Add(eBrickLayer, lever);
    auto* background = new CDecorationShape;
    background->ResetToDefault();
    group.Add(eBackgroundLayer, background);
    auto* canvas = new CDecorationShape;
    canvas->ResetToDefault();
    group.Add(eCanvasArtLayer, canvas);
    seeds.push_back(OrbFuzz::WriteObjectText(group, false));
    // The older forms.
    CSelectedBricks bricks;
    auto* brick = new CBrickNormal;
    brick->ResetToDefault();
    brick->SetScriptingName(CJString("Gate 12"));
    bricks.AddBrick(brick);
    seeds.push_back(OrbFuzz::WriteObjectText(bricks, false));
    CSelectedDecorations decorations;
    auto* shape = new CDecorationShape;
    shape->ResetToDefault();
    decorations.AddDecoration(shape);
    seeds.push_back(OrbFuzz::WriteObjectText(decorations, false));
    // A record of a class the game lacks.
    seeds.push_back(
        "CSelectedObjects\r\n{\r\n\tObjects=Array\r\n\t{\r\n\t\tObject=CSelectedObjectInfo\r\n\t\t{\r\n"
        "\t\t\tSelected Object=CNoSuchBrick\r\n\t\t\t{\r\n\t\t\t}\r\n\t\t\tLayer Object Is On=Brick Layer\r\n"
        "\t\t}\r\n\t}\r\n}\r\n");
}
