// The level editor's polygon and shape tools and the level debugger in the running game: the
// editor opened from the main menu holds both tools, a brick's style polygon edited with the
// polygon tool is written to the style sheet's file when the editor closes with the tool still
// current, and the level debugger draws its boxes over the live playfield.
#include <fstream>
#include <sstream>
#include <string>

#include "EndToEnd.h"
#include "game/bricks/BrickPathPolygon.h"
#include "game/core/BrickBase.h"
#include "game/core/BrickLayout.h"
#include "game/core/BrickStyleSheet.h"
#include "game/editor/BrickLayoutEditor.h"
#include "game/editor/BrickPolygonEditor.h"
#include "game/editor/DecorationShapeEditor.h"
#include "game/editor/LevelDebugger.h"
#include "object/SaveHack.h"
#include "runtime/File.h"

namespace {

class LevelEditorToolsRun : public CEndToEndTest {
protected:
    static CBrickLayoutEditorWindow* Editor() { return pBrickLayoutEditorWindow; }

    void Type(SDLKey key, unsigned int character)
    {
        PushKeyDown(key, character, KMOD_NONE);
        PushKeyUp(key);
        for (int i = 0; i < 3; ++i)
            Pass();
    }
    static std::string HostFile(CObject* object)
    {
        CJString path;
        if (!object || !GetObjectPathName(object, &path))
            return {};
        CJString host;
        CFile::MakeBasePathName(&host, path.GetCharPtr(), 0);
        return host.GetCharPtr();
    }
    static std::string Contents(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

}  // namespace

TEST_F(LevelEditorToolsRun, TheEditorsPolygonToolWritesTheStyleSheetWhenTheEditorClosesOnIt)
{
    StartProgram();
    ASSERT_NE(COrbalithMainMenu::sm_pInstance, nullptr);
    Type(SDLK_F7, 21);
    ASSERT_TRUE(RunUntil([] { return Editor() != nullptr && !Open<CTutorialWindow>(); }, 200));
    ASSERT_NE(Editor()->GetPolygonTool(), nullptr);
    ASSERT_NE(Editor()->GetShapeTool(), nullptr);

    // The first brick whose polygon is its style sheet's.
    CBrickLayout* level = Playfield()->GetBrickLayout();
    ASSERT_NE(level, nullptr);
    CBrickBase* brick = nullptr;
    for (unsigned int i = 0; i < level->GetNumBricks() && !brick; ++i)
        if (!TemplateSafeCast<CBrickPathPolygon>(level->GetBrick(i)) && level->GetBrick(i)->GetBaseStyleSheet())
            brick = level->GetBrick(i);
    ASSERT_NE(brick, nullptr);
    const std::string file = HostFile(brick->GetBaseStyleSheet());
    ASSERT_FALSE(file.empty());
    const std::string before = Contents(file);

    Editor()->SelectBrick(brick, eSelectReplace);
    auto* tool = static_cast<CBrickPolygonEditor*>(Editor()->GetPolygonTool());
    tool->AutoSetEnabled();
    ASSERT_TRUE(tool->IsEnabled());
    Editor()->SelectCustomTool(tool);
    ASSERT_EQ(Editor()->GetCurrentTool(), tool);
    tool->SetSelection({0});
    tool->AdjustSelectedPoint(-2.0f, 0.0f);
    // The level debugger draws over the editor's playfield meanwhile.
    CLevelDebugger::Instance().Enable();
    for (int i = 0; i < 8; ++i)
        Pass();
    CLevelDebugger::Instance().Disable();
    EXPECT_EQ(Contents(file), before) << "written only when the tool is left";

    Type(SDLK_ESCAPE, 27);
    EXPECT_TRUE(RunUntil([] { return Editor() == nullptr && COrbalithMainMenu::sm_pInstance; }, 60));
    EXPECT_NE(Contents(file), before) << "the style sheet was not written";
    Quit();
}
