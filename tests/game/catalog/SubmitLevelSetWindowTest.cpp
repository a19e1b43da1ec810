// The level-set submission window in the running game over the shipped data, opened by the
// editor's "Share LevelSet" on a set of the player's own (the three starter levels, in "Rounds/"
// of the user data folder), against the loopback catalog server: what keeps a set from being
// sent, the cover level, "Edit", the upload with its status texts, the reply's verdict, "Cancel"
// during the upload, a set that cannot be saved, the request as the server received it, and the
// window's look.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../core/ProgramStartup.h"
#include "FailingSaves.h"
#include "LoopbackCatalogServer.h"
#include "app/GameBase.h"
#include "app/MainLoop.h"
#include "editors/ObjectEditor.h"
#include "game/catalog/CatalogData.h"
#include "game/catalog/SubmitLevelSetWindow.h"
#include "game/catalog/WebTransfer.h"
#include "game/core/BrickLayout.h"
#include "game/core/Playfield.h"
#include "game/core/RoundSet.h"
#include "game/editor/BrickLayoutEditor.h"
#include "game/frontend/TutorialWindow.h"
#include "game/progress/Stats.h"
#include "gui/JMessageBox.h"
#include "gui/JWindowControls.h"
#include "object/SaveHack.h"

namespace {

// SetUp names the set's file with it, StartEditing finds the set in the list by it as a substring,
// and the upload test expects it as the sent file's name.
constexpr const char* kSetName = "Shared Reefs";
// StartEditing stores it as the session id. The upload test looks for it in the request's "email"
// part, and the text test expects "..." in its place.
constexpr const char* kSession = "secret-session-4711";

// Fixture for the tests that need the running game. SetUp puts the set's file in place and starts
// the server, and StartEditing must then run before a test touches Set() or calls Share().
class SubmitLevelSet : public CShippedProgramStartupTest {
protected:
    void SetUp() override
    {
        CShippedProgramStartupTest::SetUp();
        // The set is assembled as text: each "Round=" is followed by the whole content of one
        // level file, which gives three rounds with the indices 0 to 2.
        std::string text = "CRoundSetUserMade\n{\n\tRound List=Array\n\t{\n";
        for (int i = 1; i <= 3; ++i)
            text += "\t\tRound=" +
                    ReadWholeFile(std::string(ORB_DATA_DIR) + "/Resources/Rounds/Vessa Shallows/Level " +
                                  std::to_string(i) + ".Orbalith") +
                    "\n";
        text += "\t}\n}\n";
        // The file has to exist before StartEditing builds the list of sets, or the search there
        // finds nothing.
        m_Folder->Write("user/Rounds/" + std::string(kSetName) + ".OrbalithQ", text);
        // Written as plain text, so that the test compares what was written and sent.
        DecideShouldUserMadeSetsBeCompressed(false);
        // The flag is static and keeps the value that earlier code in this process left in it, so
        // it is cleared before the game starts.
        CGameBase::s_GameIsShuttingDown = false;
        ASSERT_TRUE(m_Server.Start());
    }
    void TearDown() override
    {
        // The server stops first. The clocks are reset by hand because the fixture's members are
        // otherwise destroyed after TearDown, which would leave the fake time in place during the
        // base class's cleanup.
        m_Server.Stop();
        ResetShouldUserMadeSetsBeCompressed();
        m_Clocks.reset();
        CShippedProgramStartupTest::TearDown();
    }

    // The program on the main menu, the player's set chosen, the editor open on its first level,
    // and the catalog's directory and session as a connection to the loopback server left them.
    void StartEditing()
    {
        CRoundSetList::Instance()->BuildObjectList(nullptr, "Resources", 0);
        ASSERT_EQ(Start(), 0);
        RunUntilFadedIn();
        // Start-up and the fade-in run before the fake clocks exist. From here on, Frame moves the
        // time forward.
        m_Clocks.emplace(2000, 10000000);
        CRoundSetList* sets = CRoundSetList::Instance();
        // NotFound doubles as "no match yet". The loop does not stop at a match, so the last one
        // counts, and the assertion below ends the set-up if there was none.
        unsigned int found = CVirtualArray::NotFound;
        for (unsigned int i = 0; i < sets->GetNumItems(); ++i)
            if (std::string(sets->GetJString(i).GetCharPtr()).find(kSetName) != std::string::npos)
                found = i;
        ASSERT_NE(found, CVirtualArray::NotFound);
        // The selection comes before the check of Set() and before the switch to the editor, since
        // both depend on the player's set being the active one.
        CStats::Instance()->SetRoundSetSelected(found);
        ASSERT_NE(Set(), nullptr);
        pOrbalithTheGame->DoConfirmSwitchToEditMode();
        CloseTutorials();
        ASSERT_NE(pBrickLayoutEditorWindow, nullptr);
        CStats::Instance()->m_SessionID = CJString(kSession);
        // The path "/submit" must agree with the one the tests give to SetReply and expect in the
        // recorded request.
        CCatalogWebResponse::URLDirectory(CStats::Instance())->m_SubmitURL =
            CJString(m_Server.GetURL("/submit").c_str());
    }
    static void CloseTutorials()
    {
        for (CJWindow* child = pTheGame->GetRootJWindow()->GetFirstChild(); child;) {
            // The next sibling is read before Close, so the walk does not rely on the child once
            // it has been closed.
            CJWindow* next = child->GetNext();
            if (dynamic_cast<CTutorialWindow*>(child))
                child->Close();
            child = next;
        }
    }

    static CRoundSet* Set() { return CRoundSet::Active(); }
    std::string SetFile() const { return m_Folder->User("Rounds/" + std::string(kSetName) + ".OrbalithQ"); }

    // The level counts as tested (completed and its rings found) in its present form.
    static void MarkTested(CBrickLayout* level)
    {
        // One checksum of the bricks goes into both fields. It describes the level as it is now,
        // so a test has to call this after its last change to the bricks. The tests write 0 to
        // make a level count as untested.
        level->m_HasBeenCompletedWithCRC = level->m_Got5RingsWithCRC =
            level->CaulculateCRCForBrickLayout(CBrickLayout::eBricksOnly);
    }
    static void SetText(CLocalizedStringProperty& property, const char* text)
    {
        // The English text is written through the returned reference, which by itself tells the
        // property nothing. The call that follows brings the local text in line with it.
        property.GetEnglishString() = CJString(text);
        property.EnglishChanged_FixLocal();
    }
    // Author, description and every level tested: nothing keeps the set from being sent.
    static void MakePublishable()
    {
        SetText(Set()->m_Author, "Ada Quill");
        SetText(Set()->m_Description, "Three reefs to share.");
        // The cover index counts from 0 while the window's text counts from 1: index 1 is shown as
        // "2 - Ring Reef".
        Set()->m_RoundToGetImageFrom = 0;
        for (unsigned int i = 0; i < Set()->GetNumRounds(); ++i)
            MarkTested(Set()->GetRound(i));
    }

    // The submission window as "Share LevelSet" opens it.
    static CSubmitLevelSetWindow* Share()
    {
        // The window is looked up by its type after the editor's command has run. The result is
        // null when none opened, so the tests check it first.
        pBrickLayoutEditorWindow->DoSubmitLevelSet();
        return Window();
    }
    template <class TWindow>
    static TWindow* OnScreen()
    {
        // Looks through the direct children of the root window. One that is marked for closing but
        // still in the list counts as gone, so a null result means closed or closing.
        for (CJWindow* child = pTheGame->GetRootJWindow()->GetFirstChild(); child; child = child->GetNext())
            if (auto* window = dynamic_cast<TWindow*>(child); window && !window->IsMarkedForClose())
                return window;
        return nullptr;
    }
    static CSubmitLevelSetWindow* Window() { return OnScreen<CSubmitLevelSetWindow>(); }
    static CJMessageBox* Box() { return OnScreen<CJMessageBox>(); }
    // The text of the open message box (its first static text).
    static std::string BoxText()
    {
        CJMessageBox* box = Box();
        // Without a box the loop starts at null and the result is an empty string, so a missing
        // box shows up as a failed text comparison and not as a crash.
        for (CJWindow* child = box ? box->GetFirstChild() : nullptr; child; child = child->GetNext())
            if (dynamic_cast<CJStatic*>(child))
                return child->GetTitleJ().GetCharPtr();
        return std::string();
    }
    static void Press(CJButton* button)
    {
        // The assertion returns from this helper alone. After a null button the calling test is
        // marked as failed but runs on.
        ASSERT_NE(button, nullptr);
        // Declared before the press so that the scope lasts until Pressed has returned.
        CJWindowDispatchScope scope;
        button->Pressed();
    }

    // One frame of the main loop, with a little real time for the server.
    static void Frame()
    {
        // The game's time moves 20 ms per frame while the real pause is 2 ms. The server answers
        // in real time, so waiting for it takes many frames.
        CFakeClocks::AdvanceMicros(20000);
        MainLoopPass();
        usleep(2000);
    }
    static bool RunUntil(const std::function<bool()>& done)
    {
        // The condition is tested before each frame and once more after the last. The limit of
        // 3000 frames is 60 seconds of game time and at least 6 seconds of real time.
        for (int frame = 0; frame < 3000; ++frame) {
            if (done())
                return true;
            Frame();
        }
        return done();
    }

    CLoopbackCatalogServer m_Server;
    // Optional because the clocks are to start in the middle of StartEditing and not when the
    // fixture is constructed.
    std::optional<CFakeClocks> m_Clocks;
};

std::vector<std::string> Lines(const CJString& text)
{
    std::vector<std::string> lines;
    std::string all = text.GetCharPtr();
    size_t start = 0;
    // For "a\r\nb" the break is found at 1, "a" is stored and the search goes on at 3, past both
    // characters. The rest, "b", is added after the loop.
    for (size_t at; (at = all.find("\r\n", start)) != std::string::npos; start = at + 2)
        lines.push_back(all.substr(start, at - start));
    // An empty text gives no lines at all, while a text that ends in a line break gives an empty
    // last line.
    if (!all.empty())
        lines.push_back(all.substr(start));
    return lines;
}

}  // namespace

TEST_F(SubmitLevelSet, ListsWhatKeepsTheSetFromBeingSentAndTheCoverLevel)
{
    StartEditing();
    // A failed assertion inside StartEditing ends that function but not the test, so the test has
    // to ask for it here before it uses the set or the editor.
    ASSERT_FALSE(HasFatalFailure());
    MakePublishable();
    EXPECT_EQ(CSubmitLevelSetWindow::FindErrorsInLevelSet(Set()).GetCharPtr(), std::string());

    // Without author and description and with 12 untested levels: the two fields and the first
    // 8 levels, 10 lines in all.
    SetText(Set()->m_Author, "");
    SetText(Set()->m_Description, "");
    // The model stays owned by the test and is freed at its end, so it is not inserted itself. The
    // set receives fresh copies of it.
    std::unique_ptr<CBrickLayout> model(
        static_cast<CBrickLayout*>(Set()->GetRound(0)->CloneObject(__FILE__, __LINE__)));
    // Cleared before the copying, so that the nine levels added to the first three all count as
    // untested.
    model->m_HasBeenCompletedWithCRC = model->m_Got5RingsWithCRC = 0;
    while (Set()->GetNumRounds() < 12)
        Set()->Insert(Set()->GetNumRounds(), static_cast<CBrickLayout*>(model->CloneObject(__FILE__, __LINE__)));
    // MakePublishable marked the three original levels as tested, and this takes that back.
    for (unsigned int i = 0; i < 3; ++i)
        Set()->GetRound(i)->m_HasBeenCompletedWithCRC = Set()->GetRound(i)->m_Got5RingsWithCRC = 0;
    // Level 2 was completed but its rings were not all found.
    Set()->GetRound(1)->m_HasBeenCompletedWithCRC =
        Set()->GetRound(1)->CaulculateCRCForBrickLayout(CBrickLayout::eBricksOnly);
    std::vector<std::string> expected = {"Please fill in an author name.", "Please fill in a description.",
                                         "Level 1 has untested Level and Rings", "Level 2 has untested Rings"};
    // Two field errors, the lines for levels 1 and 2 and these six make ten. Levels 9 to 12 are
    // untested as well but are not listed.
    for (int level = 3; level <= 8; ++level)
        expected.push_back("Level " + std::to_string(level) + " has untested Level and Rings");
    EXPECT_EQ(Lines(CSubmitLevelSetWindow::FindErrorsInLevelSet(Set())), expected);

    // Five levels, the cover index one past the last: the error, and the last level as cover.
    MakePublishable();
    // Levels are removed from the end, so the first five keep their indices and the last valid
    // cover index becomes 4.
    while (Set()->GetNumRounds() > 5)
        Set()->Delete(Set()->GetNumRounds() - 1);
    Set()->GetRound(4)->SetDisplayName(CJString("Last Lagoon"));
    Set()->m_RoundToGetImageFrom = 5;
    EXPECT_EQ(Lines(CSubmitLevelSetWindow::FindErrorsInLevelSet(Set())),
              (std::vector<std::string>{"Please select a valid cover level."}));
    EXPECT_STREQ(CSubmitLevelSetWindow::GetCoverLevelText(Set()).GetCharPtr(), "5 - Last Lagoon");
    Set()->m_RoundToGetImageFrom = 1;
    EXPECT_STREQ(CSubmitLevelSetWindow::GetCoverLevelText(Set()).GetCharPtr(), "2 - Ring Reef");

    // The window shows the same and keeps "Submit" disabled until the set passes.
    Set()->m_RoundToGetImageFrom = 5;
    CSubmitLevelSetWindow* window = Share();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->GetModalFlag());
    EXPECT_EQ(window->GetWidth(), 800);
    EXPECT_EQ(window->GetHeight(), 600);
    pTheGame->Draw();
    EXPECT_STREQ(window->GetStatusText().GetCharPtr(), "Please select a valid cover level.");
    EXPECT_FALSE(window->GetSubmitButton()->IsEnabled());
    // Index 4 is the last of five levels. The set changes while the window is open, and the draw
    // that follows lets the window show it before the status and the button are read.
    Set()->m_RoundToGetImageFrom = 4;
    pTheGame->Draw();
    EXPECT_STREQ(window->GetStatusText().GetCharPtr(), "Ready");
    EXPECT_TRUE(window->GetSubmitButton()->IsEnabled());
    EXPECT_NE(window->GetEditButton(), nullptr);
    EXPECT_NE(window->GetCancelButtonControl(), nullptr);
}

TEST_F(SubmitLevelSet, EditClosesTheWindowAndOpensTheSetInAFreshPropertyWindow)
{
    StartEditing();
    ASSERT_FALSE(HasFatalFailure());
    // The property window was on a level before: its history holds it.
    CBrickLayout* level = Set()->GetRound(0);
    // The level is put into the history on purpose. Without it, its absence after "Edit" would
    // prove nothing.
    CObjectEditor::History.Push(level, Set());
    ASSERT_TRUE(CObjectEditor::History.Holds(level));
    CSubmitLevelSetWindow* window = Share();
    ASSERT_NE(window, nullptr);
    Press(window->GetEditButton());
    Frame();
    EXPECT_EQ(Window(), nullptr);
    EXPECT_FALSE(CObjectEditor::History.Holds(level)) << "the history was emptied";
    CObjectEditor* properties = CObjectEditor::m_pGlobalObjectEditor;
    ASSERT_NE(properties, nullptr);
    // Together with the check for a newest entry this means exactly one entry, which must be the
    // set itself.
    EXPECT_TRUE(CObjectEditor::History.GetCount() <= 1u);
    ASSERT_NE(CObjectEditor::History.GetNewest(), nullptr);
    EXPECT_EQ(CObjectEditor::History.GetNewest()->m_pObject.Get(), static_cast<CObject*>(Set()));
}

TEST_F(SubmitLevelSet, UploadsOnceShowsItsProgressAndAnErrorReplyOnSeveralLinesAndStays)
{
    StartEditing();
    ASSERT_FALSE(HasFatalFailure());
    MakePublishable();
    // The reply trickles in, so that the request is seen waiting for it.
    m_Server.SetReply(
        "/submit",
        CScriptedReply::Slow(
            MakeReplyText("CWebResponse", {{"Success", "0"}, {"ErrorMessage", "ERROR: bad<br>line two"}}), 4, 40));
    CSubmitLevelSetWindow* window = Share();
    ASSERT_NE(window, nullptr);
    pTheGame->Draw();
    ASSERT_STREQ(window->GetStatusText().GetCharPtr(), "Ready");
    Press(window->GetSubmitButton());
    // This call goes past the button, and the press after it goes through the button again. The
    // single request counted at the end shows that neither started a second upload.
    window->DoSubmit();
    Press(window->GetSubmitButton());
    ASSERT_NE(window->GetTransfer(), nullptr);
    const std::string sending = window->GetStatusText().GetCharPtr();
    // A search from the back limited to position 0 tests for a prefix. The percentage after it
    // varies, so just its closing sign is checked.
    EXPECT_EQ(sending.rfind("Sending....Please Wait...", 0), 0u) << sending;
    EXPECT_EQ(sending.back(), '%') << sending;
    pTheGame->Draw();
    EXPECT_FALSE(window->GetSubmitButton()->IsEnabled()) << "nothing more is sent while one request runs";

    std::vector<std::string> seen;
    ASSERT_TRUE(RunUntil([&] {
        // The window is compared first, so that a closed one is not dereferenced. The wait also
        // ends when the window has dropped its transfer.
        if (Window() != window || !window->GetTransfer())
            return true;
        const std::string status = window->GetStatusText().GetCharPtr();
        // A status is recorded when it differs from the one before, which keeps the list short
        // enough to print on failure.
        if (seen.empty() || seen.back() != status)
            seen.push_back(status);
        return false;
    })) << ::testing::PrintToString(seen)
        << " requests " << m_Server.GetRequestCount();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "Waiting for reply....Please wait...."), seen.end());

    ASSERT_EQ(Window(), window) << "an error leaves the window open";
    pTheGame->Draw();
    EXPECT_STREQ(window->GetStatusText().GetCharPtr(), "Ready");
    EXPECT_TRUE(window->GetSubmitButton()->IsEnabled()) << "the set may be sent again";
    ASSERT_NE(Box(), nullptr);
    EXPECT_STREQ(Box()->GetTitleJ().GetCharPtr(), "Error");
    const std::string text = BoxText();
    EXPECT_EQ(text.find("ERROR"), std::string::npos) << text;
    EXPECT_NE(text.find("bad"), std::string::npos) << text;
    const size_t second = text.find("line two");
    ASSERT_NE(second, std::string::npos) << text;
    // If there were no line break, find would return the largest possible value and the comparison
    // would fail too.
    EXPECT_LT(text.find('\n'), second) << "the two parts stand on two lines: " << text;
    EXPECT_EQ(m_Server.GetRequestCount(), 1u);
}

TEST_F(SubmitLevelSet, ASuccessfulUploadSendsTheSavedFileWithTheSessionAndClosesTheWindow)
{
    StartEditing();
    ASSERT_FALSE(HasFatalFailure());
    MakePublishable();
    CSubmitLevelSetWindow* window = Share();
    ASSERT_NE(window, nullptr);
    Press(window->GetSubmitButton());
    ASSERT_TRUE(RunUntil([&] { return Window() == nullptr; }));
    ASSERT_NE(Box(), nullptr);
    EXPECT_STREQ(Box()->GetTitleJ().GetCharPtr(), "Success");
    EXPECT_EQ(BoxText().rfind("You have successfully submitted your levelset.", 0), 0u) << BoxText();

    const std::vector<CRecordedRequest> requests = m_Server.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    const CRecordedRequest& request = requests[0];
    EXPECT_EQ(request.m_Method, "POST");
    EXPECT_EQ(request.m_Path, "/submit");
    // The comparison covers the order of the parts as well as their names, and an additional part
    // would fail it.
    EXPECT_EQ(request.GetPartNames(), (std::vector<std::string>{"ispostback", "ResponseFormat", "email", "file"}));
    EXPECT_EQ(request.FindPart("ispostback")->m_Bytes, "1");
    EXPECT_EQ(request.FindPart("ResponseFormat")->m_Bytes, "Property");
    EXPECT_EQ(request.FindPart("email")->m_Bytes, kSession);
    const CRecordedPart* file = request.FindPart("file");
    EXPECT_TRUE(file->m_HasFileName);
    EXPECT_EQ(file->m_FileName, std::string(kSetName) + ".OrbalithQ");
    // The comparison of bytes relies on SetUp having switched compression off for the player's
    // sets.
    const std::string onDisk = ReadWholeFile(SetFile());
    EXPECT_EQ(file->m_Bytes, onDisk) << "the bytes sent are the file as saved";
    EXPECT_NE(onDisk.find("Ada Quill"), std::string::npos) << "the set was saved before it was sent";
}

TEST_F(SubmitLevelSet, CancelDuringTheUploadDropsTheRequestAndItsReply)
{
    StartEditing();
    ASSERT_FALSE(HasFatalFailure());
    MakePublishable();
    // The reply comes a byte a second: however slow the frames, the upload has been received
    // and still waits for its verdict when the player cancels.
    m_Server.SetReply("/submit", CScriptedReply::Slow(MakeReplyText("CWebResponse", {{"Success", "1"}}), 1, 1000));
    CSubmitLevelSetWindow* window = Share();
    ASSERT_NE(window, nullptr);
    Press(window->GetSubmitButton());
    ASSERT_NE(window->GetTransfer(), nullptr);
    // Waits until the server has counted the request, so the cancel falls between the received
    // upload and the end of its reply. The checks below confirm that the window still holds its
    // transfer.
    ASSERT_TRUE(RunUntil([&] { return m_Server.GetRequestCount() == 1; }));
    ASSERT_EQ(Window(), window);
    ASSERT_NE(window->GetTransfer(), nullptr);
    Press(window->GetCancelButtonControl());
    Frame();
    EXPECT_EQ(Window(), nullptr);
    for (int i = 0; i < 100; ++i)
        Frame();
    EXPECT_EQ(Box(), nullptr) << "nothing follows from the reply of a cancelled upload";
}

TEST_F(SubmitLevelSet, ASetThatCannotBeSavedIsNotSent)
{
    StartEditing();
    ASSERT_FALSE(HasFatalFailure());
    MakePublishable();
    CSubmitLevelSetWindow* window = Share();
    ASSERT_NE(window, nullptr);
    // Opening wrote the set; a change since then must be written before it can be sent.
    SetText(Set()->m_Description, "Changed after opening.");
    // Read after the change in memory but before the press, so it holds the file with the earlier
    // description.
    const std::string before = ReadWholeFile(SetFile());
    CRecordedSaveFailures failures;
    {
        // The block limits the full disk to the press itself. The recorder above is created
        // earlier and outlives it, so its reports can be read afterwards.
        CDiskFullAfter full(16);
        Press(window->GetSubmitButton());
    }
    EXPECT_EQ(window->GetTransfer(), nullptr);
    EXPECT_EQ(failures.Reports().size(), 1u) << "the failed save is told";
    // Twenty frames give a request that was started by mistake time to reach the server before the
    // count is read.
    for (int i = 0; i < 20; ++i)
        Frame();
    EXPECT_EQ(m_Server.GetRequestCount(), 0u);
    EXPECT_EQ(Window(), window);
    // Compared inside EXPECT_TRUE so that a failure does not print both files in full.
    EXPECT_TRUE(ReadWholeFile(SetFile()) == before) << "the file is left as it was";
}

// A plain test without the fixture, since the function is static and needs nothing from the
// running game but the session id.
TEST(SubmitLevelSetText, TheReplysErrorTextIsShownPlainAndBounded)
{
    CStats::Instance()->m_SessionID = CJString(kSession);
    // In the case with control characters the literal is split before "c", because "\x01c" would
    // be read as one longer hexadecimal escape.
    const struct {
        const char* name;
        std::string reply;
        std::string shown;
    } cases[] = {
        {"prefix and line break", "ERROR: bad<br>line two", "bad\r\nline two"},
        {"every prefix", "ERROR: one<br>ERROR: two", "one\r\ntwo"},
        {"control characters", std::string("a\tb\x01") + "c", "a b c"},
        {"the session id", std::string("no session ") + kSession, "no session ..."},
        {"a long text", std::string(1000, 'x'), std::string(MaxShownReplyTextLength, 'x') + "..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CSubmitLevelSetWindow::ErrorTextForDisplay(CJString(c.reply.c_str())).GetCharPtr(), c.shown);
    }
    // The statistics store is shared by the whole process, so the session id is cleared for the
    // tests that follow.
    CStats::Instance()->m_SessionID = CJString();
}

TEST_F(SubmitLevelSet, TheWindowMatchesItsGoldenImage)
{
    StartEditing();
    ASSERT_FALSE(HasFatalFailure());
    MakePublishable();
    // Two things are left wrong so that the picture shows a list of errors: the missing author and
    // the level at index 2, which the window counts as level 3. Its rings still count as found.
    SetText(Set()->m_Author, "");
    Set()->GetRound(2)->m_HasBeenCompletedWithCRC = 0;
    CSubmitLevelSetWindow* window = Share();
    ASSERT_NE(window, nullptr);
    ExpectWindowMatchesGolden(window, "catalog/submit-level-set");
}
