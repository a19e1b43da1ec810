// The catalog window against the loopback catalog server: the connect prompt asked once per
// run, the catalog request and its failure box, the server's message, the preview images, the
// tag buttons, the columns and the ways the list's sort follows the header, the pop-up and the
// filter, and the download of a level set with its progress window.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "../frontend/WindowTestSupport.h"
#include "CatalogRun.h"
#include "LoopbackCatalogServer.h"
#include "TempDataFolder.h"

#include "game/catalog/CatalogData.h"
#include "game/catalog/CatalogFilter.h"
#include "game/catalog/CatalogWindow.h"
#include "game/catalog/DownloadProgressWindow.h"
#include "game/catalog/LevelSetDownload.h"
#include "game/catalog/PreviewImage.h"
#include "game/catalog/WebTransfer.h"
#include "game/core/BrickLayout.h"
#include "game/core/PlayLimits.h"
#include "game/frontend/MenuHelpers.h"
#include "game/frontend/StartGameWindow.h"
#include "game/progress/Ratings.h"
#include "gui/Header.h"
#include "gui/JComboBox.h"
#include "image/JPEGFileIO.h"
#include "layout/FrameOverlayBasicOverlays.h"
#include "layout/FrameOverlayImageOverlays.h"
#include "layout/FrameOverlayOptions.h"
#include "object/GeneralObjectArray.h"
#include "runtime/Config.h"
#include "runtime/Version.h"

namespace {

// A catalog reply of this server with the CSV text after it.
std::string CatalogReplyOf(const CLoopbackCatalogServer& server, const std::string& csv,
                           const std::vector<std::pair<std::string, std::string>>& extra = {})
{
    // The two addresses that files are fetched from end in a slash because the file's name follows
    // directly: "/sets/" becomes "/sets/Old%20Keep.OrbalithZH" and "/images/" becomes
    // "/images/coral.jpg". The session id is distinctive text, so that tests can search a shown
    // message for it.
    std::vector<std::pair<std::string, std::string>> fields = {{"SessionID", "secret-session-4711"},
                                                               {"Success", "1"},
                                                               {"Download URL", server.GetURL("/sets/")},
                                                               {"Image URL", server.GetURL("/images/")},
                                                               {"Rate URL", server.GetURL("/rate")}};
    // The caller's fields go in after the fixed ones. The tests use this to add the server's
    // messages, such as "Pop Up Message" or "New Build Message".
    fields.insert(fields.end(), extra.begin(), extra.end());
    return MakeReplyText("CCatalogWebResponse", fields) + csv;
}

// The rows are chosen so that different sorts give different orders. By downloads the order is
// 1200, 300, 45; by author it is Mira, Orrin, Tamsin, which puts Night Lattice before Deep Dive;
// by overall rating Deep Dive leads despite its 9 against 12, because it is the featured one. Deep
// Dive also has no image and the other GameVersion. Changing a value here changes expected lists
// in several tests.
const char* const ThreeSets =
    "ID,Name,Author,Description,Tags,Rounds,Date,GameVersion,overall_rating,overall_ratings,Downloads,Featured,"
    "Prerelease,imageurl\n"
    "1,Coral Steps,Mira,Gentle reefs to warm up on.,kids;reef,12,2026-02-01,3,12,40,1200,0,0,coral.jpg\n"
    "2,Deep Dive,Tamsin,Long falls and fast balls.,fast;puzzle;reef,20,2026-01-12,2,9,15,300,1,0,\n"
    "3,Night Lattice,Orrin,Dark levels lit by the ball.,dark,8,2025-12-24,3,6,3,45,0,1,night.jpg\n";

// Each test gets its own server, a fresh catalog run and a good default reply. A test that wants
// another answer replaces the reply for "/catalog" before it presses "Connect", since that is when
// the request goes out.
class CatalogWindow : public CFrontEndWindowTest {
protected:
    // The server starts before its addresses are put into the configuration and the reply. If it
    // does not start, the fatal assertion ends the set-up and googletest skips the test body.
    void SetUp() override
    {
        CFrontEndWindowTest::SetUp();
        ASSERT_TRUE(m_Server.Start());
        ResetCatalogRun();
        ConfigFile.WriteString("Catalog URL", CJString(m_Server.GetURL("/catalog").c_str()));
        m_Server.SetReply("/catalog", CScriptedReply::Text(CatalogReplyOf(m_Server, ThreeSets)));
    }
    // The configuration and the catalog outlive the fixture, so both are put back here. Otherwise
    // a later test would find the address of a server that is gone.
    void TearDown() override
    {
        ResetCatalogRun();
        ConfigFile.WriteString("Catalog URL", CJString());
        CFrontEndWindowTest::TearDown();
        // The other tests of this binary run without the shipped data: none of its records
        // may be looked for in their folders.
        CGeneralObjectArray::Instance()->RemoveAll();
        CQuestArray::Instance().RemoveAll();
        CRoundSetList::Instance()->RemoveAll();
        CRoundSetInfoCache::Instance()->RemoveAll();
    }
    // The player holds the filter through a more general pointer, hence the cast. Tests write its
    // members directly, either before the window opens or together with a "changed" flag that the
    // window picks up in its next step.
    static CCatalogFilter* Filter() { return TemplateSafeCast<CCatalogFilter>(Player()->m_pCatalogFilter); }

    // The screen takes the window over, so the tests close it with Close() and do not delete it.
    // The connect prompt is not expected yet when this returns: it is looked for after a Step().
    CCatalogWindow* OpenCatalog()
    {
        auto* window = new CCatalogWindow(nullptr);
        m_pScreen->OpenWindow(window, eWinPosTopLeft);
        return window;
    }
    // Steps the screen until the condition holds (the transfers advance once per frame).
    bool RunUntil(const std::function<bool()>& done)
    {
        // Each pass sleeps at least 2 ms, so 3000 passes give a transfer no less than 6 seconds
        // before the wait fails. The condition is tested before stepping, so one that already
        // holds costs no frame.
        for (int frame = 0; frame < 3000; ++frame) {
            if (done())
                return true;
            Step();
            usleep(2000);
        }
        // The last step may have met the condition, so it is tested once more after the loop.
        return done();
    }
    // Looks through the screen's direct children and returns the first message box with exactly
    // this title. Null means that there is none, which the tests use to show that a box did not
    // appear or has gone.
    CJMessageBox* BoxTitled(const char* title) const
    {
        for (CJWindow* child = m_pScreen->GetFirstChild(); child; child = child->GetNext())
            if (auto* box = dynamic_cast<CJMessageBox*>(child); box && box->GetTitleJ().Compare(title) == 0)
                return box;
        return nullptr;
    }
    // Presses a button of a box by its title.
    void Press(CJWindow* box, const char* button)
    {
        CJWindow* found = FindByTitle(box, button);
        // A fatal assertion leaves this helper but not the test that called it. The test runs on
        // and is still reported as failed.
        ASSERT_NE(found, nullptr) << button;
        ClickOn(found);
        Step();
    }
    // Opens the window, agrees to connect and waits for the catalog.
    CCatalogWindow* OpenOnline()
    {
        CCatalogWindow* window = OpenCatalog();
        Step();
        CJMessageBox* prompt = BoxTitled("Connect to Internet");
        // EXPECT is used together with an if, because googletest's fatal assertions need a
        // function that returns void.
        EXPECT_NE(prompt, nullptr);
        if (prompt)
            Press(prompt, "Connect");
        // A transfer that is already gone counts as finished, and so does one that failed. The
        // tests of failing replies can therefore use this helper too, and its return does not
        // promise a good catalog.
        EXPECT_TRUE(
            RunUntil([&] { return !window->GetCatalogTransfer() || window->GetCatalogTransfer()->GetIsDone(); }));
        // The transfer being done is not enough: the window needs one more step to act on the
        // result, which is to fill the list or to open the error box.
        Step();
        return window;
    }
    // Paths are compared as they were requested, still percent-encoded, so a set is counted under
    // "/sets/Old%20Keep.OrbalithZH" and not under its readable name. Each comparison adds 0 or 1.
    size_t RequestsTo(const std::string& path) const
    {
        size_t count = 0;
        for (const CRecordedRequest& request : m_Server.GetRequests())
            count += request.m_Path == path;
        return count;
    }
    // The listed rows' names in the list's order.
    static std::vector<std::string> ListedNames(CCatalogWindow* window)
    {
        // A list line that has no catalog line behind it is skipped, so the result can be shorter
        // than the list.
        std::vector<std::string> names;
        CCatalogListBox* list = window->GetList();
        for (uint32_t line = 0; line < list->GetNumLines(); ++line)
            if (const CCatalogLineFromServer* catalogLine = list->GetCatalogLineOfListLine(line))
                names.push_back(catalogLine->m_Name.GetCharPtr());
        return names;
    }
    static void Select(CCatalogWindow* window, const char* name)
    {
        EXPECT_TRUE(SelectCatalogLine(window, name)) << "no row " << name;
    }
    // These are column ids and not positions. The fixed columns have the ids 14, 11, 13 and 12
    // from left to right, while an extra column has the number of the filter value that chose it,
    // such as 1 for the author.
    static std::vector<unsigned int> ColumnIds(CCatalogWindow* window)
    {
        std::vector<unsigned int> ids;
        for (unsigned int i = 0; i < window->GetHeader()->GetNumColumns(); ++i)
            ids.push_back(window->GetHeader()->GetColumnID(i));
        return ids;
    }
    // A small JPEG of one colour.
    std::string Jpeg(unsigned int width, unsigned int height)
    {
        // The picture goes through a file because the encoder writes to a path. The file lies in
        // the test's own user folder, and a second call overwrites it.
        CFrame frame;
        frame.Initialize(width, height, 32);
        frame.Fill(CColor(40, 160, 200, 255));
        const std::string path = m_Folder->User("preview.jpg");
        EXPECT_TRUE(CJPEGFileIO::SaveJPEG(&frame, path.c_str(), 90, 0));
        return ReadWholeFile(path);
    }

    // googletest builds a new fixture for each test, so the request counts start from zero every
    // time and can be compared with exact numbers.
    CLoopbackCatalogServer m_Server;
};

}  // namespace

TEST_F(CatalogWindow, ThePromptIsAskedOnceAndUpdateBringsItBackAfterCancel)
{
    CCatalogWindow* window = OpenCatalog();
    Step();
    CJMessageBox* prompt = BoxTitled("Connect to Internet");
    ASSERT_NE(prompt, nullptr);
    EXPECT_NE(MessageText(prompt).find("connect to the Internet"), std::string::npos);
    EXPECT_EQ(m_Server.GetRequestCount(), 0u) << "nothing is asked before the player agrees";
    Press(prompt, "Cancel");
    EXPECT_EQ(BoxTitled("Connect to Internet"), nullptr);
    // The refusal is kept in a global and not in the window. That is why the second window opened
    // below does not ask either, and why the "Update" button is needed to get the prompt back.
    EXPECT_TRUE(g_HasDeclinedConnecting);
    Draw();
    ASSERT_NE(window->GetUpdateButton(), nullptr);
    EXPECT_TRUE(window->GetUpdateButton()->IsVisible());

    // Neither this window nor the next one asks again by itself.
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_EQ(BoxTitled("Connect to Internet"), nullptr);
    window->Close();
    Step();
    CCatalogWindow* again = OpenCatalog();
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_EQ(BoxTitled("Connect to Internet"), nullptr);

    ClickOn(again->GetUpdateButton());
    Step();
    prompt = BoxTitled("Connect to Internet");
    ASSERT_NE(prompt, nullptr);
    Press(prompt, "Connect");
    // The wait is for the catalog's own flag, which is set once a good catalog has been read. It
    // belongs to the run and not to a window.
    ASSERT_TRUE(RunUntil([&] { return CCatalog::Instance()->m_DownloadedThisRun; }));
    Draw();
    EXPECT_FALSE(again->GetUpdateButton()->IsVisible());
    // One request in total shows that the cancelled prompt and the second window's opening sent
    // nothing.
    EXPECT_EQ(RequestsTo("/catalog"), 1u);
}

TEST_F(CatalogWindow, EscLeavesTheCatalogForThePageItWasOpenedFrom)
{
    // Opened in place of a page, as the quest select opens it; the prompt declined.
    auto* page = new CMenuWindow(nullptr);
    m_pScreen->OpenWindow(page, eWinPosTopLeft);
    auto* window = new CCatalogWindow(nullptr);
    // The page is taken off the screen but must stay alive, because the check at the end expects
    // the very same object to come back.
    page->HideThisAndOpen(window, true);
    Step();
    CJMessageBox* prompt = BoxTitled("Connect to Internet");
    ASSERT_NE(prompt, nullptr);
    Press(prompt, "Cancel");
    ASSERT_EQ(Open<CCatalogWindow>(), window);
    ASSERT_EQ(page->GetParent(), nullptr) << "the page is hidden while the catalog shows";

    // The call is qualified because this fixture's own Press(), which takes a box and a button
    // title, hides the base class's Press() for keys.
    CFrontEndWindowTest::Press(kCharEscape);
    Step();
    EXPECT_EQ(Open<CCatalogWindow>(), nullptr) << "Esc (the \"cancel\" button) left the catalog open";
    EXPECT_EQ(Open<CMenuWindow>(), page) << "the page the catalog was opened from is back";
}

TEST_F(CatalogWindow, AGoodCatalogIsListedAndAskedForOncePerRun)
{
    CCatalogWindow* window = OpenOnline();
    EXPECT_EQ(ListedNames(window).size(), 3u);
    EXPECT_EQ(RequestsTo("/catalog"), 1u);
    window->Close();
    Step();

    CCatalogWindow* next = OpenCatalog();
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_EQ(BoxTitled("Connect to Internet"), nullptr);
    // The second window does not even create a transfer. It fills its list from the catalog that
    // the first download left behind for the rest of the run.
    EXPECT_EQ(next->GetCatalogTransfer(), nullptr);
    EXPECT_EQ(RequestsTo("/catalog"), 1u);
    EXPECT_EQ(ListedNames(next).size(), 3u);
}

// The line the catalog's arrival selects (the set played last) shows its author and tag buttons
// at once, not only once another line has been selected.
TEST_F(CatalogWindow, TheLineSelectedAsTheCatalogArrivesShowsItsAuthorAndTagButtons)
{
    // The set played last has to be chosen before the window opens, because the selection is made
    // as the catalog arrives. The record's path ends in "Deep Dive", which is how it is matched
    // with the server's line of that name.
    CInfo::SetSelectedRoundsetIndex(AddUnloadableSet("Rounds/Deep Dive", 20));
    CCatalogWindow* window = OpenOnline();
    ASSERT_NE(window->GetSelectedCatalogLine(), nullptr);
    EXPECT_STREQ(window->GetSelectedCatalogLine()->m_Name.GetCharPtr(), "Deep Dive");
    std::vector<std::string> titles;
    for (CJButton* button : window->GetSelectionButtons())
        titles.push_back(button->GetTitleJ().GetCharPtr());
    // The author comes first and "All" last, with the tags between them in the order of the reply.
    // The tags get a capital for the button, so "fast;puzzle;reef" gives "Fast", "Puzzle" and
    // "Reef".
    EXPECT_EQ(titles, (std::vector<std::string>{"by Tamsin", "Fast", "Puzzle", "Reef", "All"}));
}

TEST_F(CatalogWindow, WhileTheCatalogDownloadsTheListHoldsOneProgressRow)
{
    // The slow reply leaves frames in which the transfer is only partly done. The default reply
    // could be complete before the progress row is looked at.
    m_Server.SetReply("/catalog", CScriptedReply::Slow(CatalogReplyOf(m_Server, ThreeSets), 64, 30));
    CCatalogWindow* window = OpenCatalog();
    Step();
    Press(BoxTitled("Connect to Internet"), "Connect");
    ASSERT_NE(window->GetCatalogTransfer(), nullptr);
    // Waiting for the first bytes, and not for a number of frames, makes sure that the row already
    // reports progress.
    ASSERT_TRUE(RunUntil([&] { return window->GetCatalogTransfer()->GetDownloadedBytes() > 0; }));
    EXPECT_EQ(window->GetRows()->GetNumItems(), 1u);
    const std::string row = window->GetRows()->GetJString(0).GetCharPtr();
    // rfind with position 0 can match at the very start and nowhere else, so this is a "starts
    // with" test.
    EXPECT_EQ(row.rfind("\tDownloading catalog... ", 0), 0u) << row;
    // Both forms of progress are accepted, a percentage or an amount in KB, so the test does not
    // depend on whether the total size is known.
    EXPECT_TRUE(row.back() == '%' || row.substr(row.size() - 2) == "KB") << row;
    EXPECT_EQ(window->GetSelectionButtons().size(), 0u);
    ASSERT_TRUE(RunUntil([&] { return window->GetCatalogTransfer()->GetIsDone(); }));
    Step();
    // Three rows and not four: the progress row has made way for the sets and does not stay among
    // them.
    EXPECT_EQ(window->GetRows()->GetNumItems(), 3u);
}

TEST_F(CatalogWindow, AFailedReplyShowsItsReasonPlainlyAndAsksAgainLater)
{
    // The reason carries the session id, a line break and far too much text.
    const std::string reason = "Maintenance for secret-session-4711\n" + std::string(2000, 'x');
    // The id is put into the stats by hand here, because the first reply of this test is a failure
    // and not the catalog reply that normally hands it out.
    CStats::Instance()->m_SessionID = "secret-session-4711";
    m_Server.SetReply("/catalog", CScriptedReply::Failure(reason));
    OpenOnline();
    CJMessageBox* box = BoxTitled("Error downloading catalog");
    ASSERT_NE(box, nullptr);
    const std::string text = MessageText(box);
    EXPECT_EQ(text.rfind("There was a problem communicating with the Internet.", 0), 0u) << text;
    EXPECT_NE(text.find("Reason: Maintenance for"), std::string::npos) << text;
    EXPECT_EQ(text.find("secret-session-4711"), std::string::npos) << "the session id is never shown";
    // The reason alone has more than 2000 characters, so a text below 800 shows that it was cut.
    // The session id stands near the front of the reason, so its absence is not an effect of the
    // cutting.
    EXPECT_LT(text.size(), 800u) << "the server's text is bounded";
    // A failed reply must not count as having gone online and leaves no response behind. Otherwise
    // the catalog would be taken as already fetched in this run.
    EXPECT_FALSE(CCatalog::GetHasGoneOnline());
    EXPECT_EQ(CCatalog::Instance()->GetLastWebResponse(), nullptr);

    // Esc does not answer it; the player chooses a button.
    EXPECT_TRUE(box->KeyDown(kCharEscape));
    Step();
    // The pointer is compared, and not just the title, so a box that closed and was opened again
    // at once would not pass.
    ASSERT_EQ(BoxTitled("Error downloading catalog"), box) << "Esc closed the error box";

    // "Try Connecting Again" makes a new request.
    m_Server.SetReply("/catalog", CScriptedReply::Text(CatalogReplyOf(m_Server, ThreeSets)));
    Press(box, "Try Connecting Again");
    ASSERT_TRUE(RunUntil([&] { return CCatalog::Instance()->m_DownloadedThisRun; }));
    // The failed attempt and the repeated one make two.
    EXPECT_EQ(RequestsTo("/catalog"), 2u);
}

TEST_F(CatalogWindow, WithoutACatalogAddressConnectEndsInTheTransfersOwnError)
{
    // SetUp() has already written the server's address, so it is emptied again before the window
    // opens.
    ConfigFile.WriteString("Catalog URL", CJString());
    OpenOnline();
    CJMessageBox* box = BoxTitled("Error downloading catalog");
    ASSERT_NE(box, nullptr);
    const std::string text = MessageText(box);
    const size_t reason = text.find("Reason: ");
    // This has to be fatal: "not found" is the largest size_t, and adding 8 to it would wrap round
    // to 7 and read some other part of the text.
    ASSERT_NE(reason, std::string::npos);
    // "Reason: " is 8 characters long, so the two characters read are the first ones of the
    // reason. Two blanks there count as a missing reason.
    EXPECT_NE(text.substr(reason + 8, 2), "  ") << "the transfer says why: " << text;
    EXPECT_EQ(m_Server.GetRequestCount(), 0u);
}

TEST_F(CatalogWindow, TheServersMessageIsShownOncePerReply)
{
    m_Server.SetReply("/catalog",
                      CScriptedReply::Text(CatalogReplyOf(m_Server, ThreeSets, {{"Pop Up Message", "Welcome back!"}})));
    CCatalogWindow* window = OpenOnline();
    CJMessageBox* box = BoxTitled("Message");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageText(box), "Welcome back!");
    box->Close();
    Step();
    // A refill of the list (a filter change) shows nothing again.
    Filter()->m_FilterChanged = true;
    // The changed filter is picked up in a step and refills the list. The direct FillList()
    // further down covers the other way to a refill, and neither may bring the message back.
    Step();
    Step();
    EXPECT_EQ(BoxTitled("Message"), nullptr);
    window->FillList(false);
    EXPECT_EQ(BoxTitled("Message"), nullptr);
}

TEST_F(CatalogWindow, APreviewIsAskedForOncePerLineAndOnlyAGoodImageIsKept)
{
    m_Server.AddImage("coral.jpg", Jpeg(64, 48));
    // "night.jpg" answers with text: no picture.
    m_Server.SetReply("/images/night.jpg", CScriptedReply::Text("not a picture"));
    // This set is known to the player but not to the server. It adds a fourth line to the list,
    // one that has no image address at all.
    AddUnloadableSet("Rounds/Only Here", 4);
    CCatalogWindow* window = OpenOnline();
    ASSERT_EQ(ListedNames(window).size(), 4u);
    // Three rounds over four lines make twelve selections. Coming back to a line must not ask for
    // its image again, neither when a picture arrived nor when the answer was unusable.
    for (int round = 0; round < 3; ++round)
        for (const char* name : {"Coral Steps", "Deep Dive", "Night Lattice", "Only Here"}) {
            Select(window, name);
            Step();
        }
    ASSERT_TRUE(RunUntil([&] { return window->GetNumRunningTransfers() == 0; }));
    EXPECT_EQ(RequestsTo("/images/coral.jpg"), 1u);
    EXPECT_EQ(RequestsTo("/images/night.jpg"), 1u);
    EXPECT_EQ(m_Server.GetRequestCount(), 3u)
        << "the catalog and two images; a local line or one without imageurl asks nothing";
    CCatalog* catalog = CCatalog::Instance();
    const CCatalogLineFromServer* coral = catalog->GetLevelSetByName("Coral Steps");
    ASSERT_NE(coral->m_pImage, nullptr);
    EXPECT_EQ(coral->m_pImage->GetWidth(), 64u);
    // The image stays null although its request was answered. A null image alone therefore does
    // not mean that the request is still to be made.
    EXPECT_EQ(catalog->GetLevelSetByName("Night Lattice")->m_pImage, nullptr);
}

TEST(CatalogPreview, OnlyAGoodPictureReplyIsDecoded)
{
    CFrame frame;
    // Width and height differ, so a decoder that swapped them would be noticed.
    frame.Initialize(8, 6, 32);
    frame.Fill(CColor(200, 10, 10, 255));
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "orb-preview-test.jpg";
    ASSERT_TRUE(CJPEGFileIO::SaveJPEG(&frame, path.c_str(), 90, 0));
    const std::string jpeg = ReadWholeFile(path);
    std::filesystem::remove(path);
    // The pointer refers into the string it is given. It stays valid here because each case owns
    // its body for the whole loop.
    auto bytes = [](const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); };
    // The two good cases show that the content type is compared without regard to capitals and to
    // what follows the semicolon. After them one thing goes wrong at a time: the status, then the
    // type, then the body, which is a single byte, half a picture, bytes that are no picture, or
    // one byte more than the limit.
    struct Case {
        int status;
        const char* type;
        std::string body;
        bool decoded;
    } cases[] = {
        {200, "image/jpeg", jpeg, true},
        {200, "Image/JPEG; charset=binary", jpeg, true},
        {404, "image/jpeg", jpeg, false},
        {0, "image/jpeg", jpeg, false},
        {200, "text/plain", jpeg, false},
        {200, "image/jpeg", jpeg.substr(0, 1), false},
        {200, "image/jpeg", jpeg.substr(0, jpeg.size() / 2), false},
        {200, "image/jpeg", std::string(500, '\xff'), false},
        {200, "image/jpeg", std::string(CWebTransfer::MaxImageBytes + 1, '\0'), false},
    };
    for (const Case& c : cases) {
        // The caller owns the decoded frame, so it goes straight into a unique_ptr. Null is the
        // answer for whatever is refused.
        std::unique_ptr<CFrame> image(DecodePreviewImage(c.status, CJString(c.type), bytes(c.body), c.body.size()));
        EXPECT_EQ(image != nullptr, c.decoded) << c.status << " " << c.type << " " << c.body.size();
        if (image) {
            EXPECT_EQ(image->GetWidth(), 8u);
            EXPECT_EQ(image->GetHeight(), 6u);
        }
    }
}

TEST_F(CatalogWindow, TagButtonsFollowTheMergedTagsAndStopBeforeTheLimit)
{
    // Builds "tag0;tag1;...;tag29". Thirty tags are more than the panel has room for.
    std::string tags;
    for (int i = 0; i < 30; ++i) {
        if (i)
            tags += ';';
        tags += "tag";
        tags += std::to_string(i);
    }
    m_Server.SetReply("/catalog",
                      CScriptedReply::Text(CatalogReplyOf(
                          m_Server, "ID,Name,Author,Tags,Rounds,GameVersion\n1,Few,Ann,kids;fast,3,3\n2,Many,Bo," +
                                        tags + ",3,3\n")));
    CCatalogWindow* window = OpenOnline();
    Select(window, "Few");
    std::vector<std::string> titles;
    for (CJButton* button : window->GetSelectionButtons())
        titles.push_back(button->GetTitleJ().GetCharPtr());
    EXPECT_EQ(titles, (std::vector<std::string>{"by Ann", "Kids", "Fast", "All"}));

    Select(window, "Many");
    const std::vector<CJButton*>& buttons = window->GetSelectionButtons();
    ASSERT_GT(buttons.size(), 2u);
    // With nothing left out there would be 32 buttons: the author, 30 tags and "All". Fewer than
    // that shows that the row was stopped.
    EXPECT_LT(buttons.size(), 32u) << "not every tag fits";
    EXPECT_NE(buttons.back()->GetTitleJ().Compare("All"), 0) << "the All button is the one left out";
    CFrameOverlayPositionMarker* stop = LayoutNamed("LevelSet Download Overlays")->FindPositionMarker("TagStop");
    ASSERT_NE(stop, nullptr);
    // The limit is the right edge of the "TagStop" marker, its x plus its width. The author's
    // button at index 0 is not measured, and the gap of 2 is checked from the second tag on,
    // because the first tag follows the author's button and not another tag.
    for (size_t i = 1; i < buttons.size(); ++i) {
        EXPECT_LE(buttons[i]->GetPos().right, stop->m_Position.x + stop->m_Size.x);
        if (i > 1) {
            EXPECT_EQ(buttons[i]->GetPos().left, buttons[i - 1]->GetPos().right + 2);
        }
    }

    // A tag button searches for its tag; "All" in the category pop-up clears it.
    ClickOn(buttons[1]);
    Step();
    // The filter takes the button's title, "Tag0" with its capital, while the set's own tag is
    // "tag0". That "Many" is still found shows that the search ignores capitals.
    EXPECT_STREQ(Filter()->m_CategoryTag.GetCharPtr(), "Tag0");
    EXPECT_EQ(ListedNames(window), std::vector<std::string>{"Many"});
    window->GetCategoryPopUp()->SetCurSel(0, eNotifyParent);
    Step();
    EXPECT_TRUE(Filter()->m_CategoryTag.IsEmpty());
    EXPECT_EQ(ListedNames(window).size(), 2u);
}

TEST_F(CatalogWindow, ColumnsAreTheFixedFourThenTheExtrasNarrowedTo160)
{
    // The extra columns are chosen before the window opens, so that its first header already has
    // them.
    Filter()->m_ConfigurableColumn1 = CCatalogFilter::eAuthor;
    Filter()->m_ConfigurableColumn2 = CCatalogFilter::eTimesRated;
    CCatalogWindow* window = OpenOnline();
    // The last two ids are the filter's values for the author, 1, and for the times rated, 8, in
    // the order of the two settings.
    EXPECT_EQ(ColumnIds(window), (std::vector<unsigned int>{14, 11, 13, 12, 1, 8}));
    for (unsigned int column : {4u, 5u})
        EXPECT_LE(window->GetHeader()->GetColumnWidth(column), 160);
    EXPECT_EQ(window->GetHeader()->GetColumnWidth(0), 18);
    EXPECT_FALSE(window->GetHeader()->GetColumn(5)->m_bDividerVisible);

    // "Blank" makes no column.
    Filter()->m_ConfigurableColumn2 = CCatalogFilter::eBlank;
    // AddColumns() builds the header anew. If it added to the old one, there would be more than
    // the five columns expected below.
    window->AddColumns();
    EXPECT_EQ(ColumnIds(window), (std::vector<unsigned int>{14, 11, 13, 12, 1}));
}

TEST_F(CatalogWindow, SortingFollowsThePopUpTheHeaderAndTheFilter)
{
    Filter()->m_ConfigurableColumn1 = CCatalogFilter::eAuthor;
    Filter()->m_ConfigurableColumn2 = CCatalogFilter::eBlank;
    CCatalogWindow* window = OpenOnline();
    // Overall rating: the spotlight set first.
    EXPECT_EQ(ListedNames(window), (std::vector<std::string>{"Deep Dive", "Coral Steps", "Night Lattice"}));

    // A sort option whose column is not shown puts it into extra column 1 and sorts by it.
    window->GetSortPopUp()->SetCurSel(SortOptionTable.GetIndexForCode(256 + CCatalogFilter::eDownloads), eNotifyParent);
    Step();
    // The option's column, 5 for the downloads, has taken the place of the author in extra column
    // 1, so the header keeps five columns.
    EXPECT_EQ(ColumnIds(window), (std::vector<unsigned int>{14, 11, 13, 12, 5}));
    // In the option table the downloads stand under their column number plus 256 and sort from the
    // largest down: 1200, 300, 45. Name and author stand under the plain number and sort upwards.
    EXPECT_EQ(ListedNames(window), (std::vector<std::string>{"Coral Steps", "Deep Dive", "Night Lattice"}));
    EXPECT_EQ(Filter()->m_SortBy, SortOptionTable.GetIndexForCode(256 + CCatalogFilter::eDownloads));
    EXPECT_EQ(Filter()->m_ConfigurableColumn1, 5u);

    // The "Name" header: ascending, and the pop-up follows.
    CJHeader* header = window->GetHeader();
    // SetSortColumn() takes a position and not an id; position 1 is the name, id 11. The three
    // calls do what a click on the header would: set the column, set the order, then tell the
    // window.
    header->SetSortColumn(1);
    header->SetColumnSortOrder(1, eSortAscending);
    window->SortChangedByHeader();
    EXPECT_EQ(ListedNames(window), (std::vector<std::string>{"Coral Steps", "Deep Dive", "Night Lattice"}));
    // By name the order happens to be the same as by downloads, so it is the filter's option and
    // the pop-up's line that prove the sort has moved.
    EXPECT_EQ(Filter()->m_SortBy, SortOptionTable.GetIndexForCode(CCatalogFilter::eName));
    EXPECT_EQ(window->GetSortPopUp()->GetCurSel(), SortOptionTable.GetIndexForCode(CCatalogFilter::eName));

    // "Author" ascending has an option; descending (the second click) has none and changes
    // neither the pop-up nor "SortBy".
    window->GetSortPopUp()->SetCurSel(SortOptionTable.GetIndexForCode(CCatalogFilter::eAuthor), eNotifyParent);
    Step();
    // Choosing the author option has put that column into the first extra place, which is position
    // 4 after the four fixed ones.
    const unsigned int authorColumn = 4;
    EXPECT_EQ(header->GetColumnID(authorColumn), 1u);
    // The authors in order are Mira, Orrin and Tamsin. The descending order below is the exact
    // reverse.
    EXPECT_EQ(ListedNames(window), (std::vector<std::string>{"Coral Steps", "Night Lattice", "Deep Dive"}));
    header->SetColumnSortOrder(authorColumn, eSortDescending);
    window->SortChangedByHeader();
    EXPECT_EQ(ListedNames(window), (std::vector<std::string>{"Deep Dive", "Night Lattice", "Coral Steps"}));
    EXPECT_EQ(Filter()->m_SortBy, SortOptionTable.GetIndexForCode(CCatalogFilter::eAuthor));
    EXPECT_EQ(window->GetSortPopUp()->GetCurSel(), SortOptionTable.GetIndexForCode(CCatalogFilter::eAuthor));

    // Sorted by an extra column that the filter window changes: back to "Overall Rating".
    Filter()->m_ConfigurableColumn1 = CCatalogFilter::eLevels;
    Filter()->m_ColumnsChanged = true;
    // The flag is acted on in this step. The author column is gone afterwards, so the list can no
    // longer be sorted by it and falls back to option 0.
    Step();
    EXPECT_EQ(Filter()->m_SortBy, 0u);
    EXPECT_EQ(window->GetSortPopUp()->GetCurSel(), 0u);
    EXPECT_EQ(ColumnIds(window), (std::vector<unsigned int>{14, 11, 13, 12, 9}));
    // The sort column is a position, so it is translated into its id first. 12 is the overall
    // rating, one of the fixed columns, which is why it can serve as the fallback whatever the
    // extras are.
    EXPECT_EQ(header->GetColumnID(header->GetSortColumn()), 12u);
    EXPECT_EQ(ListedNames(window), (std::vector<std::string>{"Deep Dive", "Coral Steps", "Night Lattice"}));
}

TEST_F(CatalogWindow, TheIconColumnTellsTheEditionAndSpecialCellsUseTheirFonts)
{
    CCatalogWindow* window = OpenOnline();
    CCatalogListBox* list = window->GetList();
    std::vector<std::string> tips;
    for (uint32_t line = 0; line < list->GetNumLines(); ++line)
        tips.push_back(list->GetToolTipForCell(line, 0).GetCharPtr());
    // The tips follow the list's order, with Deep Dive on top. Its GameVersion is 2 and gives the
    // first text; the two sets with 3 give the other.
    EXPECT_EQ(tips, (std::vector<std::string>{"Levels designed for Orbalith Zarn Hollow",
                                              "Levels designed for Orbalith Quenzara",
                                              "Levels designed for Orbalith Quenzara"}));
    EXPECT_TRUE(list->GetToolTipForCell(0, 1).IsEmpty());
    EXPECT_TRUE(list->GetToolTipForCell(99, 0).IsEmpty());
    EXPECT_NE(FontList.Find("Catalog Rated"), CVirtualArray::NotFound);
    EXPECT_NE(FontList.Find("Catalog Prerelease"), CVirtualArray::NotFound);
    EXPECT_NE(DefaultSequenceList.Find("IconQuenzara"), CVirtualArray::NotFound);
    EXPECT_NE(DefaultSequenceList.Find("IconZarnHollow"), CVirtualArray::NotFound);
}

TEST_F(CatalogWindow, TheFilledWindowWithItsDetailPanel)
{
    m_Server.AddImage("coral.jpg", Jpeg(160, 120));
    CCatalogWindow* window = OpenOnline();
    Select(window, "Coral Steps");
    // The preview has to be in before the screen is drawn, or the panel would differ from the
    // stored picture depending on how fast the server answered.
    ASSERT_TRUE(RunUntil([&] { return window->GetNumRunningTransfers() == 0; }));
    // The mouse goes to a fixed place first, so that the drawing does not depend on where the
    // earlier clicks left it.
    MoveMouse(790, 5);
    Step();
    DrawScreen();
    ExpectTargetMatches("catalog/catalog-window");
}

TEST_F(CatalogWindow, TheDetailPanelShowsTheGradePictures)
{
    // Zero and negative ratings mean that there is no grade. They give index 0, which the panel
    // below treats as no picture.
    EXPECT_EQ(CRatingData::GetSequenceIndexForRating(0.0f), 0u);
    EXPECT_EQ(CRatingData::GetSequenceIndexForRating(-3.0f), 0u);
    // The numbers run from 15 for the best grade down to 1. Both 2 and 1 give an F, so the lowest
    // grade covers more than one number.
    for (const auto& [rating, grade] : std::vector<std::pair<float, const char*>>{
             {15.0f, "Rating A+"}, {12.0f, "Rating B+"}, {4.0f, "Rating D-"}, {1.0f, "Rating F"}, {2.0f, "Rating F"}}) {
        const unsigned int expected = DefaultSequenceList.Find(grade);
        ASSERT_NE(expected, CVirtualArray::NotFound) << grade;
        EXPECT_EQ(CRatingData::GetSequenceIndexForRating(rating), expected) << rating;
    }

    // "Coral Steps" is graded 12 overall; the player graded its visuals 4 themselves.
    CRoundSetList* sets = CRoundSetList::Instance();
    // The player's record has a folder in its name and the catalog's line has not. The grade still
    // has to reach the line "Coral Steps", so the two are matched by the name without the folder.
    sets->AddObjectToList(nullptr, CJString("Sets/Coral Steps"));
    CRatingData::OfSet(CStats::Instance()->GetCurrentPlayer()->GetStatsForRoundSet(sets->Find("Sets/Coral Steps")))
        ->SetGraphicsRating(4);
    CCatalogWindow* window = OpenOnline();
    Select(window, "Coral Steps");
    Draw();
    CFrameOverlayOptions* layout = LayoutNamed("LevelSet Download Overlays");
    // A missing overlay, or one of another kind, gives NotFound and not 0. It can therefore not be
    // mistaken for an overlay that shows no picture.
    auto shown = [&](const char* item) {
        auto* overlay = dynamic_cast<CFrameOverlaySequenceOverlay*>(layout->FindOverlay(item, nullptr));
        return overlay ? overlay->m_Sequence : CVirtualArray::NotFound;
    };
    // The overall grade is the 12 from the server's reply, while the D- for the visuals comes from
    // the player's own 4.
    EXPECT_EQ(shown("Overall"), DefaultSequenceList.Find("Rating B+"));
    EXPECT_EQ(shown("Gameplay"), 0u) << "not graded: no picture";
    EXPECT_EQ(shown("Visuals"), DefaultSequenceList.Find("Rating D-"));
}

// ======== Downloading a level set ========

namespace {

// The text of a small level set of the player's own kind (two empty levels).
std::string LevelSetBytes()
{
    CRoundSetUserMade set;
    set.ResetToDefault();
    for (unsigned int i = 0; i < 2; ++i) {
        auto* level = new CBrickLayout;
        level->ResetToDefault();
        // The levels are handed to the set and are not deleted here.
        set.Insert(i, level);
    }
    // The block is allocated for the caller, who has to free it with delete[]. It is copied by its
    // length and not as a text that ends at the first zero.
    unsigned long size = 0;
    unsigned char* block = set.WriteToFlatMemoryBlock(&size);
    std::string bytes(reinterpret_cast<const char*>(block), size);
    delete[] block;
    return bytes;
}

// The CSV has no quoting: the test gives the first set its comma.
const char* const DownloadableSets =
    "ID,Name,Author,Rounds,GameVersion,required_build\n"
    "1,Reef Wreck and Ruin,Mira,2,3,0\n"
    "2,Old Keep,Tamsin,2,2,68\n"
    "3,Future Keep,Orrin,2,3,69\n";

// Adds a real level set to serve and a catalog whose rows cover the cases of a download: no
// required build, exactly this build (68) and a newer one (69). The rows have no image address, so
// selecting one starts no transfer, and the counts of requests and running transfers in these
// tests belong to the catalog and the level sets alone.
class LevelSetDownload : public CatalogWindow {
protected:
    void SetUp() override
    {
        // The base set-up comes first because it starts the server. The reply it sets for
        // "/catalog" is then replaced by the one for these tests.
        CatalogWindow::SetUp();
        m_Set = LevelSetBytes();
        m_Server.SetReply("/catalog", CScriptedReply::Text(CatalogReplyOf(
                                          m_Server, DownloadableSets, {{"New Build Message", "Build 69 is out."}})));
    }
    // Opens the catalog online, selects the set and presses "Play".
    CCatalogWindow* StartDownloadOf(const char* name)
    {
        CCatalogWindow* window = OpenOnline();
        Select(window, name);
        Step();
        // The window's method is called directly in place of a click on the button. The steps
        // around it let the selection settle and the download get going.
        window->SelectionMade();
        Step();
        return window;
    }
    // True means that nothing is running any more, not that the set arrived. It would also be true
    // at once if no download had been started, so it belongs after SelectionMade().
    bool WaitForDownload(CCatalogWindow* window)
    {
        return RunUntil([&] { return window->GetNumRunningTransfers() == 0; });
    }
    std::string UserSet(const std::string& file) const { return m_Folder->User("Rounds/" + file); }
    // The first entry of that name decides, by its number of levels. A name that is not in the
    // cache gives false.
    static bool CacheHolds(const char* name, unsigned int levels)
    {
        CRoundSetInfoCache* cache = CRoundSetInfoCache::Instance();
        for (unsigned int i = 0; i < cache->GetNumEntries(); ++i)
            if (cache->GetEntry(i)->m_FileName.Compare(name) == 0)
                return cache->GetEntry(i)->m_TotalRoundsInSet == levels;
        return false;
    }
    // A folder that does not exist gives an empty list, so a test for "nothing written" holds
    // whether or not the folder was created. Subfolders are searched too, so a temporary file left
    // in one would show up.
    static std::vector<std::string> FilesIn(const std::string& folder)
    {
        std::vector<std::string> files;
        if (std::filesystem::exists(folder))
            for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
                files.push_back(entry.path().filename().string());
        // The directory iterator promises no order, and the tests compare whole lists.
        std::sort(files.begin(), files.end());
        return files;
    }

    std::string m_Set;
};

}  // namespace

TEST_F(LevelSetDownload, AGoodSetIsStoredUnderItsNameInstalledAndPlayedAtOnce)
{
    // A name with blanks and a comma: encoded in the address, kept in the file name.
    CCatalog* catalog = CCatalog::Instance();
    CCatalogWindow* window = OpenOnline();
    CCatalogLineFromServer* line = catalog->GetLevelSetByName("Reef Wreck and Ruin");
    ASSERT_NE(line, nullptr);
    // The line is renamed after the catalog has arrived, because a comma in the CSV would have
    // ended the field.
    line->m_Name = "Reef, Wreck and Ruin";
    // The comma is requested as %2C and the blanks as %20. The stored file further down has the
    // plain characters again.
    m_Server.SetReply("/sets/Reef%2C%20Wreck%20and%20Ruin.OrbalithQ",
                      CScriptedReply::Text(m_Set, "application/octet-stream"));
    Select(window, "Reef, Wreck and Ruin");
    window->SelectionMade();
    Step();
    auto* progress = dynamic_cast<CDownloadProgressWindow*>(window->GetDownloadProgressWindow());
    ASSERT_NE(progress, nullptr);
    EXPECT_STREQ(progress->GetFileName().GetCharPtr(), "Reef, Wreck and Ruin");
    // The line and the progress window refer to the same transfer. The line's pointer must be
    // cleared when the transfer ends, which is checked below.
    EXPECT_EQ(line->m_pDownload, progress->GetTransfer());
    // A second start while one runs is refused.
    window->DoStartDownload();
    EXPECT_EQ(window->GetNumRunningTransfers(), 1u);

    ASSERT_TRUE(WaitForDownload(window));
    Step();
    EXPECT_EQ(RequestsTo("/sets/Reef%2C%20Wreck%20and%20Ruin.OrbalithQ"), 1u);
    EXPECT_EQ(window->GetDownloadProgressWindow(), nullptr);
    EXPECT_EQ(line->m_pDownload, nullptr);
    // The file must hold exactly the bytes that were served, so the set is stored as received and
    // not written out anew.
    EXPECT_EQ(ReadWholeFile(UserSet("Reef, Wreck and Ruin.OrbalithQ")), m_Set);
    EXPECT_EQ(FilesIn(m_Folder->User("Rounds")), std::vector<std::string>{"Reef, Wreck and Ruin.OrbalithQ"})
        << "no temporary file is left";
    EXPECT_TRUE(line->m_Installed);
    EXPECT_TRUE(CacheHolds("Reef, Wreck and Ruin", 2));
    // The list of sets knows the new one by its full path, folder included, while the cache above
    // knows it by its bare name.
    const unsigned int listed = CRoundSetList::Instance()->Find(m_Folder->User("Rounds/Reef, Wreck and Ruin").c_str());
    ASSERT_NE(listed, CVirtualArray::NotFound);
    EXPECT_EQ(CInfo::GetSelectedRoundsetIndex(), listed);
    EXPECT_NE(Open<CNewGameMenu>(), nullptr) << "the new set is played at once";
    EXPECT_EQ(OpenMessageBox(), nullptr);
}

TEST_F(LevelSetDownload, NoTextOfTheServerShowsTheSessionIdInAnyCapitals)
{
    // The reply hands out "secret-session-4711"; its messages name it in other capitals.
    m_Server.SetReply("/catalog", CScriptedReply::Text(CatalogReplyOf(
                                      m_Server, DownloadableSets,
                                      {{"Pop Up Message", "Welcome back, SECRET-SESSION-4711!"},
                                       {"New Build Message", "Build 69 is out for Secret-Session-4711."}})));
    CCatalogWindow* window = OpenOnline();
    // Here the id comes from the catalog reply itself. The server's message in that same reply
    // must already be masked with it.
    ASSERT_STREQ(CStats::Instance()->m_SessionID.GetCharPtr(), "secret-session-4711");
    CJMessageBox* message = BoxTitled("Message");
    ASSERT_NE(message, nullptr);
    // Just the id is replaced by three dots; the words before it and the exclamation mark after it
    // stay.
    EXPECT_EQ(MessageText(message), "Welcome back, ...!");
    message->Close();
    Step();

    Select(window, "Future Keep");
    Step();
    window->SelectionMade();
    Step();
    CJMessageBox* upgrade = BoxTitled("Upgrade Required");
    ASSERT_NE(upgrade, nullptr);
    const std::string text = MessageText(upgrade);
    EXPECT_NE(text.find("Build 69 is out for ..."), std::string::npos) << text;
    EXPECT_EQ(text.find("4711"), std::string::npos) << text;
}

TEST_F(LevelSetDownload, TheSiblingEditionsSetIsAskedForByItsOwnExtensionAndStoredAsOurs)
{
    // The type is sent with capitals on purpose: it has to be recognised all the same.
    m_Server.SetReply("/sets/Old%20Keep.OrbalithZH", CScriptedReply::Text(m_Set, "Application/Octet-Stream"));
    CCatalogWindow* window = StartDownloadOf("Old Keep");
    ASSERT_TRUE(WaitForDownload(window));
    EXPECT_EQ(RequestsTo("/sets/Old%20Keep.OrbalithZH"), 1u);
    // The set has GameVersion 2, so it is requested with the ending "OrbalithZH" but stored with
    // "OrbalithQ". Its required build equals the running one, which is enough; a set that needs 69
    // is refused.
    EXPECT_EQ(ReadWholeFile(UserSet("Old Keep.OrbalithQ")), m_Set) << "required_build 68 is this build";
    EXPECT_EQ(CVersion::GetBuildNumber(), 68);
}

TEST_F(LevelSetDownload, ASetForANewerBuildAsksForTheUpgrade)
{
    CCatalogWindow* window = StartDownloadOf("Future Keep");
    CJMessageBox* box = BoxTitled("Upgrade Required");
    ASSERT_NE(box, nullptr);
    // The first two sentences are the game's own. The server's "New Build Message" follows after
    // the two line breaks.
    EXPECT_EQ(MessageText(box),
              "The selected level set cannot be played with this version of the game.  A free update is required "
              "before the level set can be downloaded.\r \r Build 69 is out.");
    EXPECT_EQ(window->GetNumRunningTransfers(), 0u);
    EXPECT_EQ(window->GetDownloadProgressWindow(), nullptr);
    EXPECT_EQ(RequestsTo("/sets/Future%20Keep.OrbalithQ"), 0u);
}

TEST_F(LevelSetDownload, AFailedDownloadTellsWhyAndWritesNothing)
{
    auto NotFound = [](const std::string& body) {
        CScriptedReply reply = CScriptedReply::Text(body);
        reply.m_Status = 404;
        return reply;
    };
    CStats::Instance()->m_SessionID = "secret-session-4711";
    // A set that reads, but whose level lays more bricks than a level may.
    std::string huge =
        "CRoundSetUserMade\n{\nRound List=Array\n{\nItem Count=1\nRound=CBrickLayout\n{\n"
        "Display Name=Huge\nBricks=Array\n{\nItem Count=2001\n";
    // The number of bricks written has to match the "Item Count" above, so that the set reads
    // without error and is refused for its size and nothing else.
    for (int i = 0; i < 2001; ++i)
        huge += "Brick=CBrickNormal\n{\nStyle Sheet=Common/Yellow\n}\n";
    // The four braces close the bricks, the level, the list of rounds and the set, in this order.
    huge += "}\n}\n}\n}\n";
    // The cases below keep a plain pointer into this string, so it has to outlive them.
    const std::string hugeReason =
        "Level \"Huge\" lays 2001 bricks; a level may lay " + std::to_string(CPlayLimits::kMaxBricks);
    // A failed reply that carries a reason of its own shows that reason, with the session id
    // masked, in place of the bare response code.
    const std::string notFound =
        MakeReplyText("CWebResponse", {{"Success", "0"}, {"ErrorMessage", "No set here, secret-session-4711"}});
    // The first three replies arrive with status 200 but are not a usable file, so the code is the
    // only thing to report. Two more have the right type and no readable level set, one being cut
    // in half. The last reads well but breaks a limit of the game.
    struct Case {
        CScriptedReply reply;
        const char* reason;
    } cases[] = {
        {CScriptedReply::Text(m_Set, "text/plain"), "HTTP Response code: 200"},
        {CScriptedReply::OneByte(), "HTTP Response code: 200"},
        {CScriptedReply::Empty(), "HTTP Response code: 200"},
        {NotFound(notFound), "No set here, ..."},
        {CScriptedReply::Text("not a level set at all", "application/octet-stream"),
         "The downloaded file is not a level set."},
        {CScriptedReply::Text(m_Set.substr(0, m_Set.size() / 2), "application/octet-stream"),
         "The downloaded file is not a level set."},
        {CScriptedReply::Text(huge, "application/octet-stream"), hugeReason.c_str()},
    };
    CCatalogWindow* window = OpenOnline();
    CCatalogLineFromServer* line = CCatalog::Instance()->GetLevelSetByName("Old Keep");
    // The cases share one window and one catalog line. Each failure must therefore leave both
    // ready for the next attempt, with no old transfer in the way.
    for (const Case& c : cases) {
        m_Server.SetReply("/sets/Old%20Keep.OrbalithZH", c.reply);
        Select(window, "Old Keep");
        window->SelectionMade();
        ASSERT_TRUE(WaitForDownload(window));
        Step();
        CJMessageBox* box = BoxTitled("Error downloading levels");
        ASSERT_NE(box, nullptr) << c.reason;
        EXPECT_EQ(MessageText(box), c.reason);
        box->Close();
        Step();
        EXPECT_FALSE(line->m_Installed);
        EXPECT_EQ(line->m_pDownload, nullptr);
        EXPECT_EQ(window->GetDownloadProgressWindow(), nullptr);
        EXPECT_TRUE(FilesIn(m_Folder->User("Rounds")).empty()) << c.reason;
    }
    // One request for each of the seven cases: a failed download is not repeated by itself.
    EXPECT_EQ(RequestsTo("/sets/Old%20Keep.OrbalithZH"), std::size(cases));
}

TEST_F(LevelSetDownload, ANameThatIsNoPlainFileNameIsNeverAskedFor)
{
    CCatalogWindow* window = OpenOnline();
    CCatalogLineFromServer* line = CCatalog::Instance()->GetLevelSetByName("Old Keep");
    for (const char* name : {"../x", "/etc/x", ".hidden", "a\\b"}) {
        line->m_Name = name;
        // The line was renamed behind the list's back, so the list is filled again before the new
        // name is selected.
        window->FillList(false);
        Select(window, name);
        window->SelectionMade();
        Step();
        CJMessageBox* box = BoxTitled("Error downloading levels");
        ASSERT_NE(box, nullptr) << name;
        EXPECT_EQ(MessageText(box), "The level set's name cannot be used as a file name.");
        box->Close();
        Step();
        EXPECT_EQ(window->GetNumRunningTransfers(), 0u);
    }
    EXPECT_EQ(m_Server.GetRequestCount(), 1u) << "the catalog only";
    EXPECT_TRUE(FilesIn(m_Folder->User("Rounds")).empty());
    // This is where "../x" would have ended up: one step out of "Rounds", in the user folder
    // itself.
    EXPECT_FALSE(std::filesystem::exists(m_Folder->User("x.OrbalithQ")));
    EXPECT_FALSE(std::filesystem::exists(m_Folder->User("Rounds/.hidden.OrbalithQ")));

    // The checks that keep the name one file name in the folder.
    struct Case {
        // The length limit is 100 characters: 100 pass and 101 do not. A leading dot, either kind
        // of slash and the control characters 0x09, 0x7f and 0x85 are refused, while the accented
        // letter 0xe9 is allowed. Two literals are split before their "b" because the hex escape
        // would otherwise take it in as another digit.
        std::string name;
        bool safe;
    } cases[] = {
        {"Reef, Wreck and Ruin", true},
        {"Neon (v2) - 100% & more!", true},
        {std::string(100, 'a'), true},
        {std::string(101, 'a'), false},
        {"", false},
        {".", false},
        {"..", false},
        {"..x", false},
        {"a/b", false},
        {"a\\b", false},
        {std::string("a\tb"), false},
        {std::string("a\x7f"
                     "b"),
         false},
        {std::string("caf\xe9"), true},
        {std::string("a\x85"
                     "b"),
         false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSafeLevelSetFileName(CJString(c.name.c_str())), c.safe) << c.name;
    // The string is built from a character code here, because the table's plain char texts cannot
    // hold a character this wide.
    EXPECT_FALSE(IsSafeLevelSetFileName(CJString(0x263A, 1))) << "a character wider than 8 bits";
}

TEST_F(LevelSetDownload, AnExistingSetOfThatNameInOtherLettersIsNeverReplaced)
{
    CCatalogWindow* window = OpenOnline();
    // The player's file appears after the catalog was read.
    std::filesystem::create_directories(m_Folder->User("Rounds"));
    {
        // The stream is a temporary that is destroyed at the end of the statement, so the file is
        // written and closed before the download starts.
        std::ofstream(UserSet("OLD KEEP.OrbalithQ"), std::ios::binary) << "the player's own";
    }
    m_Server.SetReply("/sets/Old%20Keep.OrbalithZH", CScriptedReply::Text(m_Set, "application/octet-stream"));
    Select(window, "Old Keep");
    window->SelectionMade();
    ASSERT_TRUE(WaitForDownload(window));
    Step();
    CJMessageBox* box = BoxTitled("Error downloading levels");
    ASSERT_NE(box, nullptr);
    // On a file system that tells capitals apart, "Old Keep" and "OLD KEEP" could lie side by
    // side. The refusal therefore needs a comparison that ignores capitals, not just a look for
    // the exact file name.
    EXPECT_EQ(MessageText(box), "A level set of that name already exists.");
    EXPECT_EQ(ReadWholeFile(UserSet("OLD KEEP.OrbalithQ")), "the player's own");
    // The player's file is the only one in the folder, so the refused download has left no
    // temporary file either.
    EXPECT_EQ(FilesIn(m_Folder->User("Rounds")), std::vector<std::string>{"OLD KEEP.OrbalithQ"});
    EXPECT_FALSE(CCatalog::Instance()->GetLevelSetByName("Old Keep")->m_Installed);
}

TEST_F(LevelSetDownload, CancelClosesTheProgressWindowAndLeavesNoTransfer)
{
    // The slow reply keeps the download running long enough for the cancel to hit it midway.
    m_Server.SetReply("/sets/Old%20Keep.OrbalithZH", CScriptedReply::Slow(m_Set, 16, 50));
    CCatalogWindow* window = StartDownloadOf("Old Keep");
    CJWindow* progress = window->GetDownloadProgressWindow();
    ASSERT_NE(progress, nullptr);
    ASSERT_TRUE(RunUntil(
        [&] { return static_cast<CDownloadProgressWindow*>(progress)->GetTransfer()->GetDownloadedBytes() > 0; }));
    // The progress window closes on this, so the pointer to it must not be used any further. The
    // checks below ask the catalog window instead.
    Press(progress, "Cancel");
    Step();
    EXPECT_EQ(window->GetDownloadProgressWindow(), nullptr);
    EXPECT_EQ(Open<CDownloadProgressWindow>(), nullptr);
    EXPECT_EQ(window->GetNumRunningTransfers(), 0u);
    CCatalogLineFromServer* line = CCatalog::Instance()->GetLevelSetByName("Old Keep");
    EXPECT_EQ(line->m_pDownload, nullptr);
    EXPECT_FALSE(line->m_Installed);
    EXPECT_EQ(OpenMessageBox(), nullptr) << "a cancel says nothing";

    // The set may be downloaded again; closing the catalog meanwhile ends that download too.
    window->SelectionMade();
    Step();
    ASSERT_NE(window->GetDownloadProgressWindow(), nullptr);
    // Nobody presses "Cancel" this time: closing the catalog has to end the transfer and take the
    // progress window along.
    window->Close();
    Step();
    EXPECT_EQ(Open<CDownloadProgressWindow>(), nullptr);
    // The line belongs to the catalog and not to the window, so it can still be read after the
    // window has closed.
    EXPECT_EQ(line->m_pDownload, nullptr);
    EXPECT_TRUE(FilesIn(m_Folder->User("Rounds")).empty());
}

TEST_F(LevelSetDownload, TheProgressWindow)
{
    m_Server.SetReply("/sets/Old%20Keep.OrbalithZH", CScriptedReply::Slow(m_Set, 16, 50));
    CCatalogWindow* window = StartDownloadOf("Old Keep");
    auto* progress = dynamic_cast<CDownloadProgressWindow*>(window->GetDownloadProgressWindow());
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(progress->GetWidth(), 360);
    EXPECT_EQ(progress->GetHeight(), 150);
    EXPECT_NE(FindByTitle(progress, "Cancel"), nullptr);
    // A reply without a length stays at 0 %.
    MoveMouse(790, 5);
    // Because the display stays at 0 %, the drawing is the same however many bytes have arrived by
    // now.
    DrawScreen();
    ExpectTargetMatches("catalog/download-progress");
    // The slow download is ended here, so that it is not still running when the fixture is taken
    // down.
    progress->DoCancel();
    Step();
}
