// The level editor reached from the main menu: F7 opens it over the still playfield on the first
// level of the active set, one window however often it is asked for. Its keys are played as the
// player types them: Enter, Ctrl+Z and Ctrl+Shift+Z, F6 and F7 (the level is played and the
// editor comes back when that game ends), Esc (the level is saved and the main menu returns), the
// arrows (the palette's level buttons with nothing selected, else a move of the selection) and D
// (the selection's highlight); presses reach the window without a tool, and a read-only level
// refuses a painted brick. The editor over the first level is compared with a golden image.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "EndToEnd.h"
#include "GoldenImage.h"
#include "editors/ObjectEditor.h"
#include "game/core/BrickBase.h"
#include "game/core/BrickLayout.h"
#include "game/core/LevelEditorOptions.h"
#include "game/core/RoundSet.h"
#include "game/editor/BrickLayoutEditor.h"
#include "game/editor/BrickToolPalette.h"
#include "game/frontend/OptionsMenu.h"
#include "game/progress/Tutorials.h"
#include "object/SaveHack.h"
#include "runtime/File.h"

namespace {

class LevelEditorRun : public CEndToEndTest {
protected:
    static CBrickLayoutEditorWindow* Editor() { return pBrickLayoutEditorWindow; }
    static CBrickLayout* Level() { return Playfield()->GetBrickLayout(); }

    // A key as the player types it, then a few passes for the game to take it.
    void Type(SDLKey key, unsigned int character, unsigned int modifiers = KMOD_NONE)
    {
        PushKeyDown(key, character, modifiers);
        PushKeyUp(key);
        for (int i = 0; i < 3; ++i)
            Pass();
    }
    // F7 on the main menu, until the editor is open (its welcome page read and closed).
    void OpenEditorFromMainMenu()
    {
        ASSERT_NE(COrbalithMainMenu::sm_pInstance, nullptr);
        Type(SDLK_F7, 21);
        ASSERT_TRUE(RunUntil([] { return Editor() != nullptr && !Open<CTutorialWindow>(); }, 200))
            << "F7 on the main menu opened no editor";
    }
    static unsigned int EditorWindowsOpen()
    {
        unsigned int count = 0;
        for (CJWindow* child = pTheGame->GetRootJWindow()->GetFirstChild(); child; child = child->GetNext())
            count += dynamic_cast<CBrickLayoutEditorWindow*>(child) != nullptr;
        return count;
    }
    // The live brick sprites of the playfield.
    static unsigned int BrickSprites() { return Playfield()->GetSimulationData()->m_Bricks.GetCount(); }
    // The file that holds the edited level.
    static std::string LevelFile()
    {
        CJString path;
        CRoundSet* set = CRoundSet::Active();
        if (!set || !GetObjectPathName(set->GetParentObjectForRound(Playfield()->m_RoundIndex), &path))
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
    // Selects the brick as the designer's click does (the selection's own record).
    static void Select(CBrickBase* brick)
    {
        Editor()->GetSelection()->RemoveAll();
        if (brick)
            Editor()->GetSelection()->Add(eBrickLayer, brick);
    }
};

}  // namespace

TEST_F(LevelEditorRun, OpensOnceOverTheStillLevelAndEscSavesAndReturnsToTheMainMenu)
{
    StartProgram();
    OpenEditorFromMainMenu();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(IsLevelEditorActive());
    ASSERT_NE(Level(), nullptr);
    EXPECT_EQ(Playfield()->m_RoundIndex, 0u);
    EXPECT_EQ(BrickSprites(), Level()->GetNumBricks()) << "every brick spawned for editing";
    EXPECT_EQ(EditorWindowsOpen(), 1u);
    // The background and the bricks show, the canvas art is hidden; only bricks can be edited.
    EXPECT_TRUE(CBrickLayoutEditorWindow::GetIsEditingLayerVisable(eBackgroundLayer));
    EXPECT_TRUE(CBrickLayoutEditorWindow::GetIsEditingLayerVisable(eBrickLayer));
    EXPECT_FALSE(CBrickLayoutEditorWindow::GetIsEditingLayerVisable(eCanvasArtLayer));
    EXPECT_TRUE(CBrickLayoutEditorWindow::GetIsEditingLayer(eBrickLayer));
    EXPECT_FALSE(CBrickLayoutEditorWindow::GetIsEditingLayer(eBackgroundLayer));
    EXPECT_EQ(CBrickLayoutEditorWindow::GetFirstEditableDecorationLayer(), -1);
    CBrickLayoutEditorWindow::Activate();
    CBrickLayoutEditorWindow::Activate();
    Pass();
    EXPECT_EQ(EditorWindowsOpen(), 1u) << "activating again opens no second editor";

    // Nothing moves while the editor is open.
    ASSERT_GT(Level()->GetNumBricks(), 0u);
    CSprite* first = Playfield()->GetSimulationData()->m_Bricks.GetSprite(0);
    const CFPoint standing = first->m_Position;
    for (int i = 0; i < 30; ++i)
        Pass();
    EXPECT_EQ(Playfield()->GetSimulationData()->m_Bricks.GetSprite(0)->m_Position.x, standing.x);
    EXPECT_EQ(Playfield()->GetSimulationData()->m_Bricks.GetSprite(0)->m_Position.y, standing.y);

    // Enter: nothing with nothing selected, the property window on the selected brick.
    Type(SDLK_RETURN, 13);
    EXPECT_EQ(CObjectEditor::m_pGlobalObjectEditor, nullptr);
    CBrickBase* brick = Level()->GetBrick(0);
    Select(brick);
    Type(SDLK_RETURN, 13);
    ASSERT_NE(CObjectEditor::m_pGlobalObjectEditor, nullptr);
    EXPECT_EQ(CObjectEditor::m_pGlobalObjectEditor->GetParent(), Editor());
    Select(nullptr);

    // Esc writes the moved brick into the level's file, closes the property window and leaves for
    // the main menu.
    const std::string file = LevelFile();
    ASSERT_FALSE(file.empty());
    ASSERT_TRUE(Editor()->IsLevelWritable()) << file;
    const std::string before = Contents(file);
    brick->m_StartPosition = CFPoint(123.0f, 77.0f);
    Pass();
    Type(SDLK_ESCAPE, 27);
    EXPECT_TRUE(RunUntil([] { return Editor() == nullptr && COrbalithMainMenu::sm_pInstance; }, 60));
    EXPECT_FALSE(IsLevelEditorActive());
    EXPECT_EQ(CObjectEditor::m_pGlobalObjectEditor, nullptr);
    EXPECT_EQ(pOrbalithTheGame->GetMode(), unsigned(COrbalith::eModeMainMenu));
    EXPECT_TRUE(Contents(file) != before) << "the level was not saved";

    // F7 again, the welcome page seen: the key that opened the editor does not also reach it as
    // its own F7, which would play the level at once.
    Type(SDLK_F7, 21);
    bool stayed = Editor() != nullptr;
    for (int i = 0; i < 30 && stayed; ++i) {
        Pass();
        stayed = Editor() != nullptr && !Playfield()->m_ShowEditorOnlyBricks;
    }
    EXPECT_TRUE(stayed) << "the F7 that opened the editor also played the level";
    EXPECT_EQ(Open<CTutorialWindow>(), nullptr);
    Type(SDLK_ESCAPE, 27);
    EXPECT_TRUE(RunUntil([] { return Editor() == nullptr && COrbalithMainMenu::sm_pInstance; }, 60));
    Quit();
}

TEST_F(LevelEditorRun, UndoRedoAndTheBackgroundColourFollowTheLevel)
{
    StartProgram();
    OpenEditorFromMainMenu();
    ASSERT_FALSE(HasFatalFailure());
    CBrickBase* brick = Level()->GetBrick(0);
    ASSERT_NE(brick, nullptr);
    const CFPoint start = brick->m_StartPosition;

    // A change no named step covered becomes an undo step of its own at the next update.
    brick->m_StartPosition = CFPoint(start.x + 40.0f, start.y);
    Pass();
    ASSERT_TRUE(CBrickLayoutEditorWindow::CanDoUndo());
    Type(SDLK_z, 26, KMOD_LCTRL);
    brick = Level()->GetBrick(0);
    EXPECT_EQ(brick->m_StartPosition.x, start.x) << "Ctrl+Z undoes";
    ASSERT_TRUE(CBrickLayoutEditorWindow::CanDoRedo());
    PushKeyDown(SDLK_LSHIFT, 0, KMOD_LSHIFT);
    Type(SDLK_z, 26, KMOD_LCTRL | KMOD_LSHIFT);
    PushKeyUp(SDLK_LSHIFT);
    brick = Level()->GetBrick(0);
    EXPECT_EQ(brick->m_StartPosition.x, start.x + 40.0f) << "Ctrl+Shift+Z redoes";
    EXPECT_EQ(BrickSprites(), Level()->GetNumBricks()) << "the bricks spawned again";

    // The level's background colour, as the property window changes it, shows at the next update.
    const CColor changed(12, 34, 56, 255);
    if (Level()->GetBackgroundColor().GetRed() == 12)
        GTEST_SKIP() << "the level has that colour already";
    Level()->m_BlankBackgroundColor = changed;
    Level()->m_CanvasColor = changed;
    Pass();
    EXPECT_EQ(Playfield()->m_BackgroundColor.GetRed(), 12u);
    EXPECT_EQ(Playfield()->m_BackgroundColor.GetGreen(), 34u);
    EXPECT_EQ(Playfield()->m_BackgroundColor.GetBlue(), 56u);
    Type(SDLK_ESCAPE, 27);
    Quit();
}

TEST_F(LevelEditorRun, F6AndF7PlayTheLevelAndTheEditorReturnsWhenThatGameEnds)
{
    StartProgram();
    OpenEditorFromMainMenu();
    ASSERT_FALSE(HasFatalFailure());

    struct CCase {
        SDLKey m_Key;
        unsigned int m_Character;
        const char* m_HowItEnds;
    };
    const CCase cases[] = {{SDLK_F6, 28, "lost"}, {SDLK_F7, 21, "won"}, {SDLK_F6, 28, "abandoned"}};
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.m_HowItEnds);
        Select(Level()->GetBrick(0));
        Type(c.m_Key, c.m_Character);
        ASSERT_EQ(Editor(), nullptr) << "the level is played without the editor";
        EXPECT_TRUE(pOrbalithTheGame->IsGameMode());
        EXPECT_TRUE(Playfield()->m_TestPlayFromEditor);
        EXPECT_EQ(Playfield()->m_ShowEditorOnlyBricks, c.m_Character == 21) << "F7 shows the markers";
        EXPECT_EQ(Playfield()->m_RoundIndex, 0u);
        const std::string how = c.m_HowItEnds;
        if (how == "lost")
            Playfield()->SetStateGameOver(true);
        else if (how == "won")
            Playfield()->RoundComplete();
        else
            Playfield()->SetStateGameOver(false);
        ASSERT_TRUE(RunUntil([] { return Editor() != nullptr; }, 60)) << "the editor did not come back";
        EXPECT_EQ(Playfield()->m_RoundIndex, 0u);
        EXPECT_EQ(Editor()->GetSelection()->GetNumItems(), 0u) << "nothing selected";
        RunUntil([] { return !Open<CTutorialWindow>(); }, 100);
    }
    Type(SDLK_ESCAPE, 27);
    Quit();
}

TEST_F(LevelEditorRun, ARefusedChangeShowsItsPageOnlyOnceTheButtonIsReleased)
{
    StartProgram();
    OpenEditorFromMainMenu();
    ASSERT_FALSE(HasFatalFailure());
    const unsigned int page = CTutorialArray::Instance()->Find("Editor Cannot Modify");
    ASSERT_NE(page, CVirtualArray::NotFound);

    PushMouseButton(true, SDL_BUTTON_LEFT, 400, 590);
    Pass();
    Editor()->RefuseModification();
    for (int i = 0; i < 5; ++i)
        Pass();
    EXPECT_EQ(Open<CTutorialWindow>(), nullptr) << "shown while the button is held";
    PushMouseButton(false, SDL_BUTTON_LEFT, 400, 590);
    m_ClosingTutorials = false;
    EXPECT_TRUE(RunUntil([] { return Open<CTutorialWindow>() != nullptr; }, 10)) << "not shown after the release";
    m_ClosingTutorials = true;
    RunUntil([] { return !Open<CTutorialWindow>(); }, 200);
    EXPECT_FALSE(Editor()->GetModificationRefused()) << "shown once per refusal";
    Type(SDLK_ESCAPE, 27);
    Quit();
}

TEST_F(LevelEditorRun, ALevelThatCannotBeWrittenIsReportedAndTheEditorStaysOnIt)
{
    StartProgram();
    OpenEditorFromMainMenu();
    ASSERT_FALSE(HasFatalFailure());
    const std::string file = LevelFile();
    ASSERT_FALSE(file.empty());
    // A folder where the level's file was: no write can replace it, whoever runs the test.
    const std::string kept = Contents(file);
    ASSERT_EQ(std::remove(file.c_str()), 0);
    ASSERT_TRUE(std::filesystem::create_directory(file));
    Level()->GetBrick(0)->m_StartPosition = CFPoint(123.0f, 77.0f);
    Pass();

    Type(SDLK_ESCAPE, 27);
    EXPECT_NE(Editor(), nullptr) << "the editor closed over a level it could not write";
    EXPECT_EQ(COrbalithMainMenu::sm_pInstance, nullptr);
    CJMessageBox* box = Open<CJMessageBox>();
    ASSERT_NE(box, nullptr) << "the failed write was not reported";
    bool namesTheFile = false;
    for (CJWindow* child = box->GetFirstChild(); child; child = child->GetNext())
        namesTheFile |= std::string(child->GetTitleASCII()).find("Rounds") != std::string::npos ||
                        std::string(child->GetTitleASCII()).find(file.substr(file.rfind('/') + 1)) != std::string::npos;
    EXPECT_TRUE(namesTheFile) << "the message does not name the level's file";
    EXPECT_EQ(Level()->GetBrick(0)->m_StartPosition.x, 123.0f) << "the edit is still there";

    // Once the file can be written again, Esc saves and leaves.
    box->Close();
    Pass();
    std::filesystem::remove(file);
    {
        std::ofstream restore(file, std::ios::binary);
        restore << kept;
    }
    // The first key after the box closed goes to the toolkit's own handling of the closed box.
    for (int i = 0; i < 3 && Editor(); ++i)
        Type(SDLK_ESCAPE, 27);
    EXPECT_EQ(Open<CJMessageBox>(), nullptr) << "the level was not written again";
    EXPECT_TRUE(RunUntil([] { return Editor() == nullptr && COrbalithMainMenu::sm_pInstance; }, 60));
    EXPECT_TRUE(Contents(file) != kept) << "the level was not saved";
    Quit();
}

TEST_F(LevelEditorRun, TheProgramEndingWithTheEditorOpenSavesTheLevel)
{
    StartProgram();
    OpenEditorFromMainMenu();
    ASSERT_FALSE(HasFatalFailure());
    const std::string file = LevelFile();
    const std::string before = Contents(file);
    Level()->GetBrick(0)->m_StartPosition = CFPoint(123.0f, 77.0f);
    Pass();
    EndProgram();
    EXPECT_EQ(pBrickLayoutEditorWindow, nullptr);
    EXPECT_TRUE(Contents(file) != before) << "the level was not saved";
}

TEST_F(LevelEditorRun, TheOptionsMenusEditLevelOpensTheEditorAndTheLevelButtonsSaveTheLevelLeft)
{
    StartProgram();
    Press(COrbalithMainMenu::sm_pInstance->GetOptionsButton());
    auto* options = Open<COrbalithOptionsMenu>();
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(options->GetEditLevelButton()->IsEnabled());
    Press(options->GetEditLevelButton());
    ASSERT_TRUE(RunUntil([] { return Editor() != nullptr && !Open<CTutorialWindow>(); }, 200))
        << "Edit Level opened no editor";
    EXPECT_EQ(Open<COrbalithOptionsMenu>(), nullptr);
    EXPECT_EQ(COrbalithMainMenu::sm_pInstance, nullptr);
    ASSERT_GT(Playfield()->GetTotalNumberOfRounds(), 1u);

    // Moving to the next level writes the level being left before the next one opens.
    const std::string file = LevelFile();
    const std::string before = Contents(file);
    Level()->GetBrick(0)->m_StartPosition = CFPoint(123.0f, 77.0f);
    Pass();
    CBrickLayoutEditorWindow::EditRound(1);
    Pass();
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Playfield()->m_RoundIndex, 1u);
    EXPECT_EQ(BrickSprites(), Level()->GetNumBricks());
    EXPECT_EQ(EditorWindowsOpen(), 1u);
    EXPECT_TRUE(Contents(file) != before) << "the level left was not saved";
    // Past the last level nothing happens.
    CBrickLayoutEditorWindow::EditRound(Playfield()->GetTotalNumberOfRounds());
    Pass();
    EXPECT_EQ(Playfield()->m_RoundIndex, 1u);
    Type(SDLK_ESCAPE, 27);
    Quit();
}

TEST_F(LevelEditorRun, ArrowsMoveTheSelectionOnePixelOrTenWithShiftAndARunOfThemIsOneUndoStep)
{
    StartProgram();
    OpenEditorFromMainMenu();
    ASSERT_FALSE(HasFatalFailure());

    // With nothing selected the arrows are the palette's: the next level and back.
    Type(SDLK_RIGHT, 0);
    ASSERT_TRUE(RunUntil([] { return Editor() && Playfield()->m_RoundIndex == 1 && !Open<CTutorialWindow>(); }, 200));
    Type(SDLK_LEFT, 0);
    ASSERT_TRUE(RunUntil([] { return Editor() && Playfield()->m_RoundIndex == 0 && !Open<CTutorialWindow>(); }, 200));

    CBrickBase* brick = Level()->GetBrick(0);
    ASSERT_NE(brick, nullptr);
    const CFPoint start = brick->m_StartPosition;
    Editor()->SelectBrick(brick, eSelectReplace);
    Pass();
    for (int i = 0; i < 3; ++i)
        Type(SDLK_RIGHT, 0);
    Type(SDLK_DOWN, 0);
    brick = Level()->GetBrick(0);
    EXPECT_EQ(brick->m_StartPosition.x, start.x + 3.0f);
    EXPECT_EQ(brick->m_StartPosition.y, start.y + 1.0f);
    PushKeyDown(SDLK_LSHIFT, 0, KMOD_LSHIFT);
    Type(SDLK_LEFT, 0, KMOD_LSHIFT);
    Type(SDLK_UP, 0, KMOD_LSHIFT);
    PushKeyUp(SDLK_LSHIFT);
    Pass();
    brick = Level()->GetBrick(0);
    EXPECT_EQ(brick->m_StartPosition.x, start.x + 3.0f - 10.0f) << "Shift: ten pixels";
    EXPECT_EQ(brick->m_StartPosition.y, start.y + 1.0f - 10.0f);

    // The six presses in a row are one undo step.
    Type(SDLK_z, 26, KMOD_LCTRL);
    brick = Level()->GetBrick(0);
    EXPECT_EQ(brick->m_StartPosition.x, start.x);
    EXPECT_EQ(brick->m_StartPosition.y, start.y);
    EXPECT_FALSE(CBrickLayoutEditorWindow::CanDoUndo()) << "nothing older to undo";
    Type(SDLK_ESCAPE, 27);
    Quit();
}

TEST_F(LevelEditorRun, WithoutAToolAPressStillSelectsAndTheHighlightFollowsItsDurationAndTheDKey)
{
    StartProgram();
    OpenEditorFromMainMenu();
    ASSERT_FALSE(HasFatalFailure());
    CLevelEditorOptions& options = CLevelEditorOptions::Instance();
    const float duration = options.m_DurationToShowSelection;

    // No tool: the toolkit hands the press to the window as a drag, and the brick is selected.
    Editor()->SelectCustomTool(nullptr);
    // A brick the pointer finds at its sprite's position, clear of the palette.
    CBrickBase* brick = nullptr;
    CPoint point;
    CSpriteList& sprites = Playfield()->GetSimulationData()->m_Bricks;
    const CRect palette = Editor()->GetToolPalette()->GetScreenRect();
    for (unsigned int i = 0; i < sprites.GetCount() && !brick; ++i) {
        point = CPoint(int(sprites.GetSprite(i)->m_Position.x), int(sprites.GetSprite(i)->m_Position.y));
        if (!palette.PtInRect(point.x, point.y))
            brick = Editor()->GetBrickAtPos(&point);
    }
    ASSERT_NE(brick, nullptr);
    PushMouseMotion(point.x, point.y);
    PushMouseButton(true, SDL_BUTTON_LEFT, point.x, point.y);
    Pass();
    PushMouseButton(false, SDL_BUTTON_LEFT, point.x, point.y);
    Pass();
    ASSERT_EQ(Editor()->GetNumberOfSelectedObjects(), 1u);
    EXPECT_EQ(Editor()->GetFirstSelectedObject(), brick);

    // Three seconds: shown in full, then fading over the last second; D shows it again after the
    // fade and hides it at once while it fades.
    options.m_DurationToShowSelection = 3.0f;
    Editor()->SelectBrick(brick, eSelectReplace);
    EXPECT_FLOAT_EQ(Editor()->GetHighlightOpacity(), 1.0f);
    for (int i = 0; i < 150; ++i)
        Pass();
    EXPECT_NEAR(Editor()->GetHighlightOpacity(), 0.5f, 0.05f) << "half way through the last second";
    for (int i = 0; i < 40; ++i)
        Pass();
    EXPECT_EQ(Editor()->GetHighlightOpacity(), 0.0f);
    Type(SDLK_d, 'd');
    EXPECT_EQ(Editor()->GetHighlightOpacity(), 1.0f) << "D after the fade shows it";
    Type(SDLK_d, 'd');
    EXPECT_EQ(Editor()->GetHighlightOpacity(), 0.0f) << "and D again hides it";
    Editor()->SelectBrick(brick, eSelectReplace);
    Pass();
    ASSERT_GT(Editor()->GetHighlightOpacity(), 0.0f);
    Type(SDLK_d, 'd');
    EXPECT_EQ(Editor()->GetHighlightOpacity(), 0.0f) << "D while it shows hides it at once";

    // "Forever": shown until D hides it, back with the next D.
    options.m_DurationToShowSelection = kShowSelectionForever;
    Editor()->SelectBrick(brick, eSelectReplace);
    for (int i = 0; i < 300; ++i)
        Pass();
    EXPECT_EQ(Editor()->GetHighlightOpacity(), 1.0f);
    Type(SDLK_d, 'd');
    EXPECT_EQ(Editor()->GetHighlightOpacity(), 0.0f);
    Type(SDLK_d, 'd');
    EXPECT_EQ(Editor()->GetHighlightOpacity(), 1.0f);
    options.m_DurationToShowSelection = duration;
    Type(SDLK_ESCAPE, 27);
    Quit();
}

namespace {

// Every level counts as read-only while one exists.
class CReadOnlyLevels {
public:
    CReadOnlyLevels() { GetIsWritableFuncList().InsertAt(0, &Answer); }
    ~CReadOnlyLevels() { GetIsWritableFuncList().RemoveByValue(&Answer); }

private:
    static bool Answer(CObject* object, bool& writable)
    {
        if (!dynamic_cast<CRoundSet*>(object) && !dynamic_cast<CBrickLayout*>(object))
            return false;
        writable = false;
        return true;
    }
};

}  // namespace

TEST_F(LevelEditorRun, PaintingAReadOnlyLevelChangesNothingAndShowsItsPageOnlyAfterTheRelease)
{
    CReadOnlyLevels readOnly;
    StartProgram();
    OpenEditorFromMainMenu();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_FALSE(Editor()->IsLevelWritable());
    const unsigned int bricks = Level()->GetNumBricks();
    ASSERT_NE(Editor()->GetPaletteStyleSheet(), 0u);

    // The right button over empty playfield would insert a brick of the palette's style sheet.
    CPoint empty(300, 450);
    ASSERT_EQ(Editor()->GetBrickAtPos(&empty), nullptr);
    PushMouseMotion(empty.x, empty.y);
    PushMouseButton(true, SDL_BUTTON_RIGHT, empty.x, empty.y);
    for (int i = 0; i < 5; ++i)
        Pass();
    EXPECT_EQ(Level()->GetNumBricks(), bricks) << "a brick was painted into a read-only level";
    EXPECT_EQ(Open<CTutorialWindow>(), nullptr) << "shown while the button is held";
    PushMouseButton(false, SDL_BUTTON_RIGHT, empty.x, empty.y);
    m_ClosingTutorials = false;
    EXPECT_TRUE(RunUntil([] { return Open<CTutorialWindow>() != nullptr; }, 10)) << "not shown after the release";
    m_ClosingTutorials = true;
    RunUntil([] { return !Open<CTutorialWindow>(); }, 200);
    EXPECT_EQ(Level()->GetNumBricks(), bricks);
    Type(SDLK_ESCAPE, 27);
    EXPECT_TRUE(RunUntil([] { return Editor() == nullptr && COrbalithMainMenu::sm_pInstance; }, 60));
    Quit();
}

// The editor over the first starter level as the designer sees it: a brick selected, with its
// rotate-and-scale box, the palette at the top right. Half size; checked by eye.
TEST_F(LevelEditorRun, TheEditorOverTheFirstLevelWithABrickSelectedLooksAsBefore)
{
    StartProgram();
    OpenEditorFromMainMenu();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GT(Level()->GetNumBricks(), 12u);
    Editor()->SelectBrick(Level()->GetBrick(12), eSelectReplace);
    PushMouseMotion(700, 560);
    for (int i = 0; i < 20; ++i)
        Pass();
    ASSERT_FLOAT_EQ(Editor()->GetHighlightOpacity(), 1.0f);
    golden::ExpectMatches(*GameBuffer(CRect(0, 0, 800, 600)), "e2e/level-editor");
    Type(SDLK_ESCAPE, 27);
    Quit();
}
