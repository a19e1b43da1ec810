// From the level editor to another player's game through the catalog: player A ("Ada") makes a
// level set of two levels in the editor, test-plays both (their rings too), fills in what the
// submission window asks for and sends the set from it to the catalog server; player B ("Bea"),
// in a user data folder of her own, finds it in the catalog, downloads it, plays its first level
// and rates it; back in A's folder the catalog shows the set once, as one of A's own. Each
// player's run is a child process of this binary (the game keeps its lists and the player's
// statistics in memory) with a program folder, a user data folder, a HOME and an XDG_DATA_HOME of
// its own. The server is the stand-alone loopback catalog server serving a folder; the parent
// starts it, checks the files it and each player left, and reads its log of requests at the end.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <typeinfo>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CatalogEndToEnd.h"
#include "CatalogRun.h"
#include "ChildTestProcess.h"
#include "SdlEvents.h"
#include "TempDataFolder.h"
#include "editors/ObjectEditor.h"
#include "editors/PropertyEditor.h"
#include "game/bricks/BrickCoin.h"
#include "game/catalog/CatalogData.h"
#include "game/catalog/CatalogWindow.h"
#include "game/catalog/DownloadProgressWindow.h"
#include "game/catalog/RateSetWindow.h"
#include "game/catalog/SubmitLevelSetWindow.h"
#include "game/catalog/WebTransfer.h"
#include "game/core/BrickBase.h"
#include "game/core/BrickLayout.h"
#include "game/core/BrickStyleSheet.h"
#include "game/core/RoundSet.h"
#include "game/editor/BrickLayoutEditor.h"
#include "game/editor/BrickToolPalette.h"
#include "game/editor/RoundSetEditor.h"
#include "game/frontend/PauseMenu.h"
#include "game/frontend/SelectRoundSetMenu.h"
#include "game/progress/Ratings.h"
#include "game/progress/Tutorials.h"
#include "geometry/Polygon2D.h"
#include "gui/JComboBox.h"
#include "object/Property.h"
#include "runtime/MemFile.h"

namespace {

// Set in a child: which run it is ("A", "B" or "A-again").
constexpr const char* kRoleVariable = "ORB_EDITOR_CATALOG_RUN";
// The catalog's address and the folder the parent and the children share.
constexpr const char* kURLVariable = "ORB_EDITOR_CATALOG_URL";
constexpr const char* kSharedVariable = "ORB_EDITOR_CATALOG_SHARED";

constexpr const char* kSetName = "Ada Set";
constexpr const char* kSetFile = "Ada Set.OrbalithQ";
constexpr const char* kBrickName = "Keystone";
constexpr const char* kLevelName = "First Light";
constexpr const char* kAuthor = "Ada";
constexpr const char* kDescription = "Two short levels made in the editor.";

// A copy of the folder's files, kept when the child's own folder goes.
void CopyFolder(const std::string& from, const std::string& to)
{
    std::filesystem::create_directories(to);
    std::filesystem::copy(from, to,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
}

// The stand-alone catalog server (the program a newcomer runs) serving a folder: its address is
// the first line it prints. Stopped with SIGTERM, it writes its log of the requests it answered
// and a file for each ratings text it received.
class CStandAloneCatalogServer {
public:
    CStandAloneCatalogServer(const std::string& folder, const std::string& log) : m_Log(log), m_Output(log + ".out")
    {
        m_Pid = StartProgram(ORB_CATALOG_SERVER_PATH, {"--log", log, folder}, {}, m_Output);
        for (int i = 0; i < 500 && m_Pid > 0 && m_URL.empty(); ++i) {
            std::istringstream printed(ReadWholeFile(m_Output));
            std::string line;
            if (std::getline(printed, line) && printed.good())
                m_URL = line;
            else
                usleep(10000);
        }
    }
    ~CStandAloneCatalogServer() { Stop(); }
    const std::string& URL() const { return m_URL; }
    // The catalog as the game asks for it.
    std::string CatalogReply() const
    {
        CWebTransfer transfer;
        transfer.AddFormField_LinkedListBased("CCatalogWebResponse", "1");
        transfer.Begin(CJString(m_URL.c_str()));
        for (int i = 0; i < 4000 && !transfer.GetIsDone(); ++i) {
            transfer.Update();
            usleep(2000);
        }
        std::unique_ptr<CMemFileBuf> page(transfer.DetachWebPageDownloaded());
        return page ? std::string(reinterpret_cast<const char*>(page->GetData()), size_t(page->GetLength()))
                    : std::string();
    }
    // Ends the server; whether it ended by itself with status 0 (its log written).
    bool Stop()
    {
        if (m_Pid <= 0)
            return m_Stopped;
        kill(m_Pid, SIGTERM);
        int status = 0;
        m_Stopped = waitpid(m_Pid, &status, 0) == m_Pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        m_Pid = -1;
        return m_Stopped;
    }
    // After Stop: the requests ("POST /submit") and the ratings texts, in the order received.
    std::vector<std::string> Requests() const
    {
        std::vector<std::string> lines;
        std::istringstream log(ReadWholeFile(m_Log));
        for (std::string line; std::getline(log, line);)
            lines.push_back(line);
        return lines;
    }
    std::vector<std::string> RatingsReceived() const
    {
        std::vector<std::string> texts;
        for (int i = 1; std::filesystem::exists(m_Log + ".ratings-" + std::to_string(i)); ++i)
            texts.push_back(ReadWholeFile(m_Log + ".ratings-" + std::to_string(i)));
        return texts;
    }

private:
    std::string m_Log;
    std::string m_Output;
    std::string m_URL;
    pid_t m_Pid = -1;
    bool m_Stopped = false;
};

class EditorToCatalogRun : public CCatalogEndToEndTest {
protected:
    static CBrickLayoutEditorWindow* Editor() { return pBrickLayoutEditorWindow; }
    static CBrickLayout* Level() { return Playfield()->GetBrickLayout(); }
    static std::string Shared(const std::string& relative)
    {
        return std::string(std::getenv(kSharedVariable)) + "/" + relative;
    }

    // The program folder's configuration names the catalog server before the program starts.
    void StartWithCatalog()
    {
        m_Folder->WriteConfig({"Full Screen=0", std::string("Catalog URL=") + std::getenv(kURLVariable)});
        StartProgram();
    }

    // ---- The editor ----
    void OpenEditorFromMainMenu()
    {
        ASSERT_NE(COrbalithMainMenu::sm_pInstance, nullptr) << OpenWindows();
        Type(SDLK_F7, 21);
        ASSERT_TRUE(RunUntil([] { return Editor() != nullptr && !Open<CTutorialWindow>(); }, 200))
            << "F7 on the main menu opened no editor:" << OpenWindows();
    }
    void WaitForEditor()
    {
        ASSERT_TRUE(RunUntil([] { return Editor() != nullptr && !Open<CTutorialWindow>(); }, 400))
            << "the editor did not come back";
    }
    // The brick's corner on the playfield farthest up and left (-1) or down and right (1).
    static CPoint Corner(CBrickBase* brick, int direction)
    {
        const CPolygon2D* polygon = brick->GetTransformedGridPolygon();
        const CFPoint at = brick->GetOwnerSprite()->m_Position;
        CPoint best(0, 0);
        float bestScore = -1e30f;
        for (const CFPoint& p : polygon->GetPoints()) {
            const float score = float(direction) * (p.x + p.y);
            if (score > bestScore) {
                bestScore = score;
                best = CPoint(int(std::lround(at.x + p.x)), int(std::lround(at.y + p.y)));
            }
        }
        return best;
    }
    // A point where a press finds the brick (at its sprite), or (-1, -1).
    static CPoint PointOn(CBrickBase* brick)
    {
        CSpriteList& sprites = Playfield()->GetSimulationData()->m_Bricks;
        for (unsigned int i = 0; i < sprites.GetCount(); ++i) {
            CPoint point(int(sprites.GetSprite(i)->m_Position.x), int(sprites.GetSprite(i)->m_Position.y));
            if (Editor()->GetBrickAtPos(&point) == brick)
                return point;
        }
        return CPoint(-1, -1);
    }
    // The palette's first style sheet whose brick passes the test (~0u for none).
    static unsigned int PalettePosition(CJBrickToolPalette* palette, const std::function<bool(CBrickBase*)>& fits)
    {
        CBrickStyleSheetArray* registry = CBrickStyleSheetArray::Instance();
        for (unsigned int position = 0; palette->GetPaletteButton(position); ++position) {
            palette->GetPaletteButton(position)->Pressed();
            CBrickBase* brick = registry->CreateNewBrickAIUsingStyleSheet(palette->GetCurrentStyleSheet(),
                                                                          CBrickStyleSheetArray::eCopy, nullptr);
            const bool found = brick && fits(brick);
            delete brick;
            if (found)
                return position;
        }
        return ~0u;
    }
    // The style sheet a row is painted with: the first whose brick must be destroyed to win.
    static unsigned int PaintablePalettePosition(CJBrickToolPalette* palette)
    {
        return PalettePosition(palette, [](CBrickBase* brick) { return brick->NeedToDestroyToWin(); });
    }
    // Empties the level (A, then Del), chooses the style sheet in the palette and paints a row
    // with the right button held from left to right.
    void PaintRow(int y)
    {
        Type(SDLK_a, 'a');
        ASSERT_EQ(Editor()->GetNumberOfSelectedObjects(), Level()->GetNumBricks());
        Type(SDLK_DELETE, 127);
        ASSERT_EQ(Level()->GetNumBricks(), 0u) << "select all and delete leave bricks";
        CJBrickToolPalette* palette = Editor()->GetToolPalette();
        const unsigned int position = PaintablePalettePosition(palette);
        ASSERT_NE(position, ~0u) << "the palette has no brick to win a level with";
        Press(palette->GetPaletteButton(position));
        const unsigned int style = palette->GetCurrentStyleSheet();
        PushMouseMotion(200, y);
        PushMouseButton(true, SDL_BUTTON_RIGHT, 200, y);
        Pass();
        for (int x = 200; x <= 440; x += 8) {
            PushMouseMotion(x, y);
            Pass();
        }
        PushMouseButton(false, SDL_BUTTON_RIGHT, 440, y);
        Pass();
        ASSERT_GE(Level()->GetNumBricks(), 3u) << "the right button painted no row";
        for (unsigned int i = 0; i < Level()->GetNumBricks(); ++i)
            EXPECT_EQ(Level()->GetBrick(i)->GetStyleSheetIndex(), style) << i;
    }
    // The level's five rings: gold coins of the palette, each put down with a click of the right
    // button, apart from each other and from the bricks, below the painted row and left of the
    // palette.
    void PlaceRings(int y)
    {
        CJBrickToolPalette* palette = Editor()->GetToolPalette();
        const unsigned int position = PalettePosition(palette, [](CBrickBase* brick) {
            auto* coin = dynamic_cast<CBrickCoin*>(brick);
            return coin && coin->IsGold();
        });
        ASSERT_NE(position, ~0u) << "the palette offers no gold ring";
        Press(palette->GetPaletteButton(position));
        const unsigned int before = Level()->GetNumBricks();
        for (const int x : {60, 140, 320, 400, 480})
            Click(SDL_BUTTON_RIGHT, CPoint(x, y));
        ASSERT_EQ(Level()->GetNumBricks(), before + CBrickStyleSheetCoin::kRingsPerLevel)
            << "a click of the right button put down no ring";
        Editor()->SelectBrick(nullptr, eSelectReplace);
        Pass();
    }
    // F6: the level played by the test player, its rings collected first, until it is won, and
    // the editor back on it; the level counts as tested, rings and all. The last rings of the set
    // bring the ring-master screen, over a pause menu that "Continue" closes.
    void TestPlayToCompletion(bool lastRingsOfTheSet)
    {
        const unsigned int round = Playfield()->m_RoundIndex;
        m_Player.m_RingsFirst = true;
        Type(SDLK_F6, 28);
        ASSERT_EQ(Editor(), nullptr) << "F6 did not play the level";
        ASSERT_TRUE(Playfield()->m_TestPlayFromEditor);
        unsigned int rings = 0;
        unsigned int pauses = 0;
        ASSERT_TRUE(RunUntil(
            [&rings, &pauses] {
                if (Editor())
                    return true;
                if (InLevel())
                    rings = std::max(rings, Playfield()->GetCoinsCollectedOnThisRound());
                if (auto* pause = Open<COrbalithPauseMenu>()) {
                    ++pauses;
                    pause->GetContinueButton()->ActivatedByShortcutMessage();
                }
                return false;
            },
            40000))
            << "the test play never ended";
        EXPECT_EQ(pauses, lastRingsOfTheSet ? 1u : 0u) << "the ring-master screen's pause menus";
        m_Player.m_RingsFirst = false;
        WaitForEditor();
        EXPECT_EQ(rings, CBrickStyleSheetCoin::kRingsPerLevel) << "the rings collected in the test play";
        EXPECT_EQ(Playfield()->m_RoundIndex, round) << "the editor reopens on the level played";
        CJString untested;
        EXPECT_TRUE(Level()->GetHasLevelBeenTested(&untested))
            << "level " << round + 1 << " counts as untested: " << untested.GetCharPtr();
        const unsigned int crc = Level()->CaulculateCRCForBrickLayout(CBrickLayout::eBricksOnly);
        EXPECT_EQ(Level()->m_HasBeenCompletedWithCRC, crc);
        EXPECT_EQ(Level()->m_Got5RingsWithCRC, crc);
    }
    // The property window's row of that property, its value set as the row's own control does.
    static bool SetInPropertyWindow(const char* property, const char* value)
    {
        CObjectEditor* window = CObjectEditor::m_pGlobalObjectEditor;
        if (!window)
            return false;
        for (CPropertyEditor* row : window->GetPropertyEditors())
            if (row->GetProperty() && std::string(row->GetProperty()->GetName()) == property) {
                row->SetPropertyFromAscii(value);
                row->NotifyObjectThatEditorChangedPropertyValue();
                row->Refresh();
                return true;
            }
        return false;
    }

    // ---- The runs ----
    void RunPlayerA();
    void RunPlayerB();
    void RunPlayerAAgain();
    void Finish(const char* role) { CopyFolder(m_Folder->User(""), Shared(std::string(role) + "-user")); }

    static pid_t Spawn(const char* role, const std::string& url, const std::string& shared)
    {
        // HOME and XDG_DATA_HOME: every test process makes fresh ones of its own.
        return SpawnThisTestInAChild({std::string(kRoleVariable) + "=" + role, std::string(kURLVariable) + "=" + url,
                                      std::string(kSharedVariable) + "=" + shared});
    }
};

void EditorToCatalogRun::RunPlayerA()
{
    StartWithCatalog();
    ASSERT_FALSE(HasFatalFailure());
    NewPlayer("Ada");
    ASSERT_FALSE(HasFatalFailure());
    // Connected once: the reply's session id and addresses are kept.
    ASSERT_NE(OpenCatalogFromQuestSelect(), nullptr);
    EXPECT_STREQ(CCatalogWebResponse::URLDirectory(CStats::Instance())->m_SubmitURL.GetCharPtr(),
                 (std::string(std::getenv(kURLVariable)).substr(0, std::string(std::getenv(kURLVariable)).rfind('/')) +
                  "/submit")
                     .c_str());
    BackToMainMenu();
    ASSERT_FALSE(HasFatalFailure());

    // Edit mode, and a new set of the player's own through the level-set command.
    OpenEditorFromMainMenu();
    ASSERT_FALSE(HasFatalFailure());
    Editor()->DoSelectRoundSet();
    auto* menu = FindOpen<CSelectRoundSetMenu>(Editor());
    ASSERT_NE(menu, nullptr);
    Press(menu->GetNewButton());
    auto* dialog = FindOpen<CNewRoundSetDialog>(Editor());
    ASSERT_NE(dialog, nullptr) << "\"New\" opened no dialog";
    dialog->GetNameField()->SetTitle(CJString(kSetName));
    Press(dialog->GetSaveButton());
    WaitForEditor();
    ASSERT_FALSE(HasFatalFailure());
    CRoundSet* set = CRoundSet::Active();
    ASSERT_NE(set, nullptr);
    ASSERT_STREQ(set->GetName().GetCharPtr(), kSetName);
    ASSERT_GT(set->GetNumItems(), 2u);

    // The level list editor: rows deleted until two levels remain.
    Type(SDLK_BACKQUOTE, '`');
    auto* list = Anywhere<CRoundSetEditorWindow>();
    ASSERT_NE(list, nullptr) << "the menu's key opened no level list";
    while (set->GetNumItems() > 2) {
        list->SelectRow(set->GetNumItems() - 1);
        Press(list->GetDeleteButton());
        PressTitled("Delete Permanently");
        ASSERT_FALSE(HasFatalFailure());
    }
    EXPECT_EQ(list->GetRows().GetNumItems(), 2u);
    list->SelectRow(0);
    Press(list->GetEditButton());
    WaitForEditor();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(Playfield()->m_RoundIndex, 0u);

    // Level 1: a painted row, one brick dragged onto another's corner, one rotated.
    PaintRow(200);
    ASSERT_FALSE(HasFatalFailure());
    const unsigned int painted = Level()->GetNumBricks();
    // The last brick of the row dragged below the first, its upper left corner let go 2 pixels off
    // the first brick's lower right one: snapping puts the corner exactly onto the other.
    CBrickBase* moved = Level()->GetBrick(painted - 1);
    CBrickBase* target = Level()->GetBrick(0);
    const CPoint upperLeft = Corner(moved, -1);
    const CPoint lowerRight = Corner(target, 1);
    const CFPoint from = moved->m_StartPosition;
    const CPoint grab = PointOn(moved);
    ASSERT_NE(grab.x, -1) << "no point finds the last painted brick";
    const CPoint onto(lowerRight.x - upperLeft.x, lowerRight.y - upperLeft.y);
    const CPoint drop(grab.x + onto.x + 2, grab.y + onto.y + 2);
    PushMouseMotion(grab.x, grab.y);
    PushMouseButton(true, SDL_BUTTON_LEFT, grab.x, grab.y);
    Pass();
    for (int step = 1; step <= 12; ++step) {
        PushMouseMotion(grab.x + (drop.x - grab.x) * step / 12, grab.y + (drop.y - grab.y) * step / 12);
        Pass();
    }
    // The last pixel, as a hand slows down: the position reached is within the snap distance.
    PushMouseMotion(drop.x + 1, drop.y);
    Pass();
    PushMouseButton(false, SDL_BUTTON_LEFT, drop.x + 1, drop.y);
    Pass();
    moved = Level()->GetBrick(painted - 1);
    EXPECT_EQ(moved->m_StartPosition.x, from.x + float(onto.x)) << "the dragged corner did not snap";
    EXPECT_EQ(moved->m_StartPosition.y, from.y + float(onto.y)) << "the dragged corner did not snap";
    EXPECT_EQ(Corner(moved, -1).x, Corner(Level()->GetBrick(0), 1).x);
    EXPECT_EQ(Corner(moved, -1).y, Corner(Level()->GetBrick(0), 1).y);

    // Ctrl + wheel turns the selected brick; undo and redo once.
    CBrickBase* turned = Level()->GetBrick(1);
    const CPoint at = PointOn(turned);
    Click(SDL_BUTTON_LEFT, at);
    ASSERT_EQ(Editor()->GetFirstSelectedObject(), turned);
    const float angle = turned->m_Rotation;
    SetSdlKeyHeld(SDLK_LCTRL, true);
    PushKeyDown(SDLK_LCTRL, 0, KMOD_LCTRL);
    Pass();
    Click(SDL_BUTTON_WHEELUP, at);
    PushKeyUp(SDLK_LCTRL);
    SetSdlKeyHeld(SDLK_LCTRL, false);
    Pass();
    const float rotated = Level()->GetBrick(1)->m_Rotation;
    EXPECT_NE(rotated, angle) << "Ctrl + wheel did not turn the brick";
    Type(SDLK_z, 26, KMOD_LCTRL);
    EXPECT_EQ(Level()->GetBrick(1)->m_Rotation, angle) << "Ctrl+Z";
    PushKeyDown(SDLK_LSHIFT, 0, KMOD_LSHIFT);
    Type(SDLK_z, 26, KMOD_LCTRL | KMOD_LSHIFT);
    PushKeyUp(SDLK_LSHIFT);
    Pass();
    EXPECT_EQ(Level()->GetBrick(1)->m_Rotation, rotated) << "Ctrl+Shift+Z";

    // The property window: the brick renamed, then the level.
    Editor()->SelectBrick(Level()->GetBrick(1), eSelectReplace);
    Type(SDLK_RETURN, 13);
    ASSERT_NE(CObjectEditor::m_pGlobalObjectEditor, nullptr) << "Enter opened no property window";
    ASSERT_TRUE(SetInPropertyWindow("Name", kBrickName));
    Pass();
    Editor()->SelectBrick(nullptr, eSelectReplace);
    Type(SDLK_m, 'm');
    ASSERT_NE(CObjectEditor::m_pGlobalObjectEditor, nullptr);
    ASSERT_EQ(CObjectEditor::m_pGlobalObjectEditor->GetObject(), Level()) << "M opens the level's properties";
    ASSERT_TRUE(SetInPropertyWindow("Display Name", kLevelName));
    Pass();
    EXPECT_STREQ(Level()->GetBrick(1)->m_ScriptingName.GetCharPtr(), kBrickName);
    EXPECT_STREQ(Level()->GetDisplayName().GetCharPtr(), kLevelName);
    CObjectEditor::m_pGlobalObjectEditor->Close(true);
    Pass();

    PlaceRings(330);
    ASSERT_FALSE(HasFatalFailure());
    TestPlayToCompletion(false);
    ASSERT_FALSE(HasFatalFailure());

    // Level 2, reached with the palette's arrow: a row of its own, played the same way.
    Editor()->SelectBrick(nullptr, eSelectReplace);
    Type(SDLK_RIGHT, 0);
    ASSERT_TRUE(RunUntil([] { return Editor() && Playfield()->m_RoundIndex == 1 && !Open<CTutorialWindow>(); }, 200));
    PaintRow(160);
    ASSERT_FALSE(HasFatalFailure());
    PlaceRings(300);
    ASSERT_FALSE(HasFatalFailure());
    TestPlayToCompletion(true);
    ASSERT_FALSE(HasFatalFailure());

    // "Share LevelSet" saves the set and opens the submission window over the editor. Both levels
    // are tested, rings and all; the set still lacks what only its author can say.
    Editor()->DoSubmitLevelSet();
    Pass();
    CSubmitLevelSetWindow* submit = Open<CSubmitLevelSetWindow>();
    ASSERT_NE(submit, nullptr) << "Share LevelSet opened no submission window";
    std::string status = submit->GetStatusText().GetCharPtr();
    EXPECT_EQ(status.find(" untested "), std::string::npos) << status;
    EXPECT_NE(status.find("escription"), std::string::npos) << status;
    EXPECT_FALSE(submit->GetSubmitButton()->IsEnabled());

    // "Edit": the property window on the set, where the author and the description are filled in.
    Press(submit->GetEditButton());
    EXPECT_EQ(Open<CSubmitLevelSetWindow>(), nullptr) << "\"Edit\" leaves the submission window open";
    ASSERT_NE(CObjectEditor::m_pGlobalObjectEditor, nullptr) << "\"Edit\" opened no property window";
    ASSERT_EQ(CObjectEditor::m_pGlobalObjectEditor->GetObject(), CRoundSet::Active());
    ASSERT_TRUE(SetInPropertyWindow("Author", kAuthor));
    ASSERT_TRUE(SetInPropertyWindow("Description", kDescription));
    Pass();
    CObjectEditor::m_pGlobalObjectEditor->Close(true);
    Pass();

    // Back to the submission window: "Ready", then "Submit" and the reply's "Success" box, which
    // the window leaves behind as it closes.
    Editor()->DoSubmitLevelSet();
    Pass();
    submit = Open<CSubmitLevelSetWindow>();
    ASSERT_NE(submit, nullptr);
    status = submit->GetStatusText().GetCharPtr();
    EXPECT_EQ(status, "Ready");
    ASSERT_TRUE(submit->GetSubmitButton()->IsEnabled()) << status;
    Press(submit->GetSubmitButton());
    CJMessageBox* box = nullptr;
    ASSERT_TRUE(RunUntilOnline([&box] {
        box = Anywhere<CJMessageBox>();
        return box != nullptr;
    })) << "the upload got no answer";
    EXPECT_STREQ(box->GetTitleJ().GetCharPtr(), "Success");
    EXPECT_EQ(Open<CSubmitLevelSetWindow>(), nullptr) << "the window stays after a success";
    Press(box->GetDefaultButton());
    EXPECT_EQ(Anywhere<CJMessageBox>(), nullptr);

    // Esc leaves the editor for the main menu.
    ASSERT_NE(Editor(), nullptr);
    Type(SDLK_ESCAPE, 27);
    ASSERT_TRUE(RunUntil([] { return Editor() == nullptr && COrbalithMainMenu::sm_pInstance; }, 100));
    Quit();
    Finish("A");
}

void EditorToCatalogRun::RunPlayerB()
{
    StartWithCatalog();
    ASSERT_FALSE(HasFatalFailure());
    NewPlayer("Bea");
    ASSERT_FALSE(HasFatalFailure());
    CCatalogWindow* catalog = OpenCatalogFromQuestSelect();
    ASSERT_NE(catalog, nullptr);
    std::vector<CCatalogLineFromServer*> lines = CatalogLinesNamed(kSetName);
    ASSERT_EQ(lines.size(), 1u) << "the catalog lists the shared set once";
    EXPECT_FALSE(lines[0]->m_Installed);
    EXPECT_TRUE(lines[0]->m_OnServer);
    EXPECT_EQ(lines[0]->m_Rounds, 2u);
    ASSERT_TRUE(SelectCatalogLine(catalog, kSetName));
    Pass();

    // "Play": the progress window while the set comes down, then the set's new-game menu.
    CJWindow* play = FindTitled(catalog, "Play");
    ASSERT_NE(play, nullptr) << "the catalog has no \"Play\"";
    Press(play);
    EXPECT_NE(catalog->GetDownloadProgressWindow(), nullptr) << "no progress window";
    ASSERT_TRUE(RunUntilOnline([] { return Open<CNewGameMenu>() != nullptr; })) << "the set was never offered to play";
    const unsigned int listed = CRoundSetList::Instance()->Find(m_Folder->User("Rounds/Ada Set").c_str());
    ASSERT_NE(listed, CVirtualArray::NotFound);
    EXPECT_EQ(CInfo::GetSelectedRoundsetIndex(), listed);

    CNewGameMenu* levels = Open<CNewGameMenu>();
    Press(levels->GetDifficultyButtons().GetButton(2));
    ASSERT_FALSE(levels->GetLevelButtons().empty());
    Press(levels->GetLevelButtons()[0]);
    ASSERT_TRUE(RunUntil([] { return InLevel() && Ship(); }, 400)) << "the level never began";
    ASSERT_EQ(Playfield()->m_RoundIndex, 0u);
    PlayLevelThroughTheCount();
    ASSERT_FALSE(HasFatalFailure());

    // Leaving the game offers the rating of a set begun and not yet rated; the rate window goes
    // back to the catalog, which sends the rating.
    ASSERT_TRUE(RunUntil([] { return InLevel(); }, 400));
    Type(SDLK_ESCAPE, 27);
    auto* pause = Open<COrbalithPauseMenu>();
    ASSERT_NE(pause, nullptr) << "Esc paused nothing";
    Press(pause->GetAbortButton());
    ASSERT_TRUE(pause->GetRateOnExit()) << "the rating is not offered";
    PressTitled("Save and Exit");
    auto* rate = Anywhere<CRateSetWindow>();
    ASSERT_NE(rate, nullptr) << "no rate window";
    ASSERT_TRUE(rate->GetCanRate());
    rate->GetOverallPopUp()->SetCurSel(3, eNotifyParent);
    rate->GetFunPopUp()->SetCurSel(4, eNotifyParent);
    Pass();
    Press(rate->GetContinueButton());
    catalog = WaitForCatalog();
    ASSERT_NE(catalog, nullptr);
    lines = CatalogLinesNamed(kSetName);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0]->m_Installed) << "the downloaded set is not shown installed";
    BackToMainMenu();
    Quit();

    // "Stats.dat" read afresh: Bea completed level 1 of the set.
    std::unique_ptr<CStats> stats = ReadStatsFile();
    CPlayerStatsForRoundSet* record = SetRecord(stats.get(), kSetName);
    ASSERT_NE(record, nullptr) << "no record of the set";
    EXPECT_TRUE(record->GetWasRoundCompleted(0));
    EXPECT_FALSE(record->GetWasRoundCompleted(1));
    Finish("B");
}

void EditorToCatalogRun::RunPlayerAAgain()
{
    CopyFolder(Shared("A-user"), m_Folder->User(""));
    StartWithCatalog();
    ASSERT_FALSE(HasFatalFailure());
    // The set file read afresh: the two tested levels with their bricks and names.
    {
        CJString path(m_Folder->User(std::string("Rounds/") + kSetFile).c_str());
        CJString error;
        std::unique_ptr<CObject> read(
            CObject::NewAndLoad(&path, FILE_READ | FILE_COMPRESSED, false, nullptr, false, false, &error, true));
        auto* set = dynamic_cast<CRoundSet*>(read.get());
        ASSERT_NE(set, nullptr) << "A's set file does not read: " << error.GetCharPtr();
        ASSERT_EQ(set->GetNumItems(), 2u);
        for (unsigned int i = 0; i < 2; ++i) {
            CBrickLayout* level = set->GetRound(i);
            ASSERT_NE(level, nullptr);
            EXPECT_GE(level->GetNumBricks(), 3u) << "level " << i + 1;
            EXPECT_NE(level->m_HasBeenCompletedWithCRC, 0u) << "level " << i + 1 << " untested";
            EXPECT_EQ(level->m_HasBeenCompletedWithCRC, level->m_CRCWhenSaved) << "level " << i + 1 << " untested";
            EXPECT_EQ(level->m_Got5RingsWithCRC, level->m_CRCWhenSaved) << "level " << i + 1 << "'s rings untested";
        }
        EXPECT_STREQ(set->GetAuthor().GetCharPtr(), kAuthor);
        EXPECT_STREQ(set->GetDescription().GetCharPtr(), kDescription);
        EXPECT_STREQ(set->GetRound(0)->GetDisplayName().GetCharPtr(), kLevelName);
        ASSERT_GT(set->GetRound(0)->GetNumBricks(), 1u);
        EXPECT_STREQ(set->GetRound(0)->GetBrick(1)->m_ScriptingName.GetCharPtr(), kBrickName);
    }
    Press(COrbalithMainMenu::sm_pInstance->GetPlayButton());
    if (auto* players = Open<CPlayerSelectWindow>())
        Press(players->GetSelectButton());
    ASSERT_NE(OpenCatalogFromQuestSelect(), nullptr);
    const std::vector<CCatalogLineFromServer*> lines = CatalogLinesNamed(kSetName);
    ASSERT_EQ(lines.size(), 1u) << "the shared set is listed once";
    EXPECT_TRUE(lines[0]->m_Installed) << "the player's own set";
    BackToMainMenu();
    Quit();

    // Her "Stats.dat" read afresh, as the program's quit wrote it: the ten rings she found in the
    // test plays of her levels.
    std::unique_ptr<CStats> stats = ReadStatsFile();
    CPlayerStatsForRoundSet* record = SetRecord(stats.get(), kSetName);
    ASSERT_NE(record, nullptr) << "no record of the set";
    EXPECT_EQ(record->GetTotalRingsFound(), 2 * CBrickStyleSheetCoin::kRingsPerLevel);
}

}  // namespace

TEST_F(EditorToCatalogRun, ALevelSetMadeInTheEditorIsSharedDownloadedPlayedAndRated)
{
    if (const char* role = std::getenv(kRoleVariable)) {
        const std::string run(role);
        if (run == "A")
            RunPlayerA();
        else if (run == "B")
            RunPlayerB();
        else
            RunPlayerAAgain();
        return;
    }

    CTempFolder shared("orbeditorcatalog");
    std::filesystem::create_directories(shared / "server");
    CStandAloneCatalogServer server(shared / "server", shared / "requests.log");
    ASSERT_FALSE(server.URL().empty()) << "the catalog server did not start";
    const std::string url = server.URL();

    // Player A makes, tests and shares the set.
    ASSERT_TRUE(ChildTestPassed(Spawn("A", url, shared.Path()))) << "player A's run failed";
    const std::string setFile = ReadWholeFile(shared / (std::string("A-user/Rounds/") + kSetFile));
    ASSERT_FALSE(setFile.empty()) << "A's set file is missing";
    EXPECT_EQ(ReadWholeFile(shared / (std::string("server/") + kSetFile)), setFile)
        << "the server received another file than A's";
    // The server publishes it as a catalog line of its own.
    const std::string catalogReply = server.CatalogReply();
    char today[16];
    const std::time_t now = std::time(nullptr);
    std::strftime(today, sizeof today, "%Y-%m-%d", std::gmtime(&now));
    EXPECT_NE(catalogReply.find(std::string(",") + kSetName + ","), std::string::npos) << catalogReply;
    EXPECT_NE(catalogReply.find(std::string(",2,") + today + ",3\n"), std::string::npos)
        << "the line does not say two levels, today and edition 3:\n"
        << catalogReply;

    // Player B downloads, plays and rates it.
    ASSERT_TRUE(ChildTestPassed(Spawn("B", url, shared.Path()))) << "player B's run failed";
    EXPECT_EQ(ReadWholeFile(shared / (std::string("B-user/Rounds/") + kSetFile)), setFile)
        << "B's copy differs from A's file";

    // Back in A's folder the set is listed once, as A's own.
    ASSERT_TRUE(ChildTestPassed(Spawn("A-again", url, shared.Path()))) << "player A's second run failed";

    // What the server was asked in the whole run: the set sent once, downloaded once (B's catalog
    // reopened and A's own asked for nothing), and one ratings upload with one line for "Bea".
    ASSERT_TRUE(server.Stop()) << "the catalog server did not end cleanly";
    size_t submissions = 0, downloads = 0;
    for (const std::string& request : server.Requests()) {
        submissions += request == "POST /submit";
        downloads += request.rfind("GET /sets/", 0) == 0;
    }
    EXPECT_EQ(submissions, 1u) << "the set is sent once";
    EXPECT_EQ(downloads, 1u) << "the set is downloaded once";
    const std::vector<std::string> ratings = server.RatingsReceived();
    ASSERT_EQ(ratings.size(), 1u) << "one ratings upload";
    size_t beaLines = 0;
    std::istringstream csv(ratings[0]);
    for (std::string line; std::getline(csv, line);)
        beaLines += line.find("Bea") != std::string::npos;
    EXPECT_EQ(beaLines, 1u) << ratings[0];
}
