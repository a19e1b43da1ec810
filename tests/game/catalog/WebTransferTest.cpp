// Web transfers against the loopback catalog server: what a request carries, how each kind of
// reply becomes a reply record, the done command's single run, progress, cancelling, redirects
// and the body cap.
#include <gtest/gtest.h>

#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "LoopbackCatalogServer.h"
#include "TempDataFolder.h"

#include "game/catalog/WebTransfer.h"
#include "runtime/Command.h"
#include "runtime/MemFile.h"
#include "runtime/Version.h"

namespace {

// Counts its runs and its deletion into integers the test keeps.
class CTallyCommand : public CCommand {
public:
    // Both integers are borrowed. They must outlive the command, because the destructor still
    // writes through m_pDeletions when the owner deletes it.
    CTallyCommand(int* runs, int* deletions) : m_pRuns(runs), m_pDeletions(deletions) {}
    ~CTallyCommand() override { ++*m_pDeletions; }
    void Execute() override { ++*m_pRuns; }

private:
    int* m_pRuns;
    int* m_pDeletions;
};

// Frames until the transfer is done; the bound only keeps a broken transfer from hanging the run.
bool RunToEnd(CWebTransfer& transfer)
{
    // With 2 ms of sleep a frame, 4000 frames give a stalled transfer at least 8 seconds before
    // the loop gives up. The second GetIsDone check skips the sleep after the update that finishes
    // the transfer.
    for (int frame = 0; frame < 4000 && !transfer.GetIsDone(); ++frame) {
        transfer.Update();
        if (!transfer.GetIsDone())
            usleep(2000);
    }
    return transfer.GetIsDone();
}

// Takes the page out of the transfer, so it works once per transfer: a second call finds no page
// and gives an empty string.
std::string PageText(CWebTransfer& transfer)
{
    std::unique_ptr<CMemFileBuf> page(transfer.DetachWebPageDownloaded());
    if (!page || page->GetLength() == 0)
        return std::string();
    // The length is passed explicitly, so a body with zero bytes in it is not cut short.
    return std::string(reinterpret_cast<const char*>(page->GetData()), size_t(page->GetLength()));
}

class WebTransfer : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs against a server
    // that did not start.
    void SetUp() override { ASSERT_TRUE(m_Server.Start()); }

    // A GET of the path, run to its end; the reply record it gives.
    std::unique_ptr<CWebResponse> Fetch(const std::string& path, CWebTransfer& transfer)
    {
        // The caller passes the transfer in, so it can set fields, a cap or a done command before
        // Begin and still examine the transfer after the record is made.
        transfer.Begin(CJString(m_Server.GetURL(path).c_str()));
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and so need
        // a void function.
        EXPECT_TRUE(RunToEnd(transfer)) << path;
        return std::unique_ptr<CWebResponse>(transfer.CreateWebResponseObjectFromPageDownloaded());
    }

    CLoopbackCatalogServer m_Server;
};

// Two verdicts are kept apart here. GetSucceeded judges the transfer and its status, m_Success
// judges the record. An empty body with status 200 gives true for the first and false for the
// second.
TEST_F(WebTransfer, RepliesThatAreNoReplyRecordGiveAPlainFailureWithTheStatus)
{
    struct Case {
        const char* name;
        CScriptedReply reply;
        const char* message;
        bool succeeded;
    };
    // The broken block has already given Success=1 when its closing brace turns out to be absent.
    // The half-read record must be dropped, or the failure would show up as a success.
    const std::vector<Case> cases = {
        {"empty", CScriptedReply::Empty(), "HTTP Response code: 200", true},
        {"unknown class", CScriptedReply::Text("CNoSuchReply\n{\n\tSuccess=1\n}\n"), "HTTP Response code: 200", true},
        // A real class that is not a reply: read, then thrown away (the sanitiser sees a leak).
        {"not a reply", CScriptedReply::Text("CRatingData\n{\n\tDidSend=0\n}\n"), "HTTP Response code: 200", true},
        {"broken block", CScriptedReply::Text("CWebResponse\n{\n\tSuccess=1\n"), "HTTP Response code: 200", true},
        {"server error", CScriptedReply::ServerError(), "HTTP Response code: 500", false},
        {"plain text", CScriptedReply::Text("Service unavailable\n", "text/html"), "HTTP Response code: 200", true},
    };
    for (const Case& c : cases) {
        m_Server.SetReply("/reply", c.reply);
        CWebTransfer transfer;
        std::unique_ptr<CWebResponse> response = Fetch("/reply", transfer);
        ASSERT_NE(response, nullptr) << c.name;
        // Compares the exact class, so the CRatingData that was read from the body cannot come
        // back in place of the plain record.
        EXPECT_EQ(response->GetClassInfo(), CWebResponse::SGetClassInfo()) << c.name;
        EXPECT_FALSE(response->m_Success) << c.name;
        EXPECT_STREQ(response->m_ErrorMessage.GetCharPtr(), c.message) << c.name;
        EXPECT_EQ(transfer.GetSucceeded(), c.succeeded) << c.name;
        // The error text stays empty even for status 500. The status line appears in the record's
        // message alone, which lets callers tell a bad reply from a failed connection.
        EXPECT_TRUE(transfer.GetErrorText().IsEmpty()) << c.name;
    }
}

TEST_F(WebTransfer, AReplyRecordIsReadAndTheBodyContinuesAfterIt)
{
    m_Server.SetReply("/fail", CScriptedReply::Failure("ERROR: Unknown session<br>Sign in again"));
    {
        CWebTransfer transfer;
        std::unique_ptr<CWebResponse> response = Fetch("/fail", transfer);
        EXPECT_FALSE(response->m_Success);
        // The markup comes through as sent; the transfer neither strips nor converts it.
        EXPECT_STREQ(response->m_ErrorMessage.GetCharPtr(), "ERROR: Unknown session<br>Sign in again");
    }
    // The catalog's lines follow the record: the body's position is left where they start.
    m_Server.SetReply("/list",
                      CScriptedReply::Text(MakeReplyText("CWebResponse", {{"SessionID", "s-1"}, {"Success", "1"}}) +
                                           "ID,Name\n7,Deep Dive\n"));
    CWebTransfer transfer;
    std::unique_ptr<CWebResponse> response = Fetch("/list", transfer);
    EXPECT_TRUE(response->m_Success);
    EXPECT_STREQ(response->m_SessionID.GetCharPtr(), "s-1");
    // Detaching hands the buffer to the caller together with its read position. Fetch has already
    // read the record, so the next ReadLine starts at the catalog's header line.
    std::unique_ptr<CMemFileBuf> page(transfer.DetachWebPageDownloaded());
    ASSERT_NE(page, nullptr);
    CJString line;
    ASSERT_TRUE(page->ReadLine(&line));
    EXPECT_STREQ(line.GetCharPtr(), "ID,Name");
    // The page was handed over above, so the transfer has nothing left to give and must not return
    // the same pointer twice.
    EXPECT_EQ(transfer.DetachWebPageDownloaded(), nullptr);
}

TEST_F(WebTransfer, ARefusedConnectionCarriesLibcurlsTextNotTheStatus)
{
    // Starting and then stopping a second server yields a URL whose port was just in use and now
    // has no listener, so the connection is refused at once instead of timing out.
    CLoopbackCatalogServer closed;
    ASSERT_TRUE(closed.Start());
    const std::string url = closed.GetURL("/catalog");
    closed.Stop();

    CWebTransfer transfer;
    transfer.Begin(CJString(url.c_str()));
    ASSERT_TRUE(RunToEnd(transfer));
    // No HTTP reply arrived, so there is no status to report and the code stays 0. That is why the
    // record's message has to come from the error text instead.
    EXPECT_EQ(transfer.GetResponseCode(), 0);
    EXPECT_FALSE(transfer.GetSucceeded());
    ASSERT_FALSE(transfer.GetErrorText().IsEmpty());
    std::unique_ptr<CWebResponse> response(transfer.CreateWebResponseObjectFromPageDownloaded());
    EXPECT_FALSE(response->m_Success);
    EXPECT_STREQ(response->m_ErrorMessage.GetCharPtr(), transfer.GetErrorText().GetCharPtr());
    EXPECT_EQ(response->m_ErrorMessage.FindString("HTTP Response code"), -1);
}

TEST_F(WebTransfer, TheDoneCommandRunsOnceAndASecondOneReplacesTheFirst)
{
    m_Server.SetReply("/ok", CScriptedReply::Success());
    // Declared outside the inner block because the transfer's destructor deletes the command, and
    // that deletion is counted here.
    int firstRuns = 0, firstDeleted = 0, runs = 0, deleted = 0;
    {
        CWebTransfer transfer;
        transfer.SetDoneCommand(new CTallyCommand(&firstRuns, &firstDeleted));
        transfer.SetDoneCommand(new CTallyCommand(&runs, &deleted));
        // The transfer owns its command: setting another deletes the earlier one at once, without
        // running it.
        EXPECT_EQ(firstDeleted, 1);
        transfer.Begin(CJString(m_Server.GetURL("/ok").c_str()));
        ASSERT_TRUE(RunToEnd(transfer));
        EXPECT_EQ(runs, 1);
        // Frames go on after the end, as they would in a game loop. They must neither run the
        // command again nor send the request again, which the request count of 1 confirms below.
        for (int frame = 0; frame < 5; ++frame)
            transfer.Update();
        EXPECT_EQ(runs, 1);
        EXPECT_EQ(transfer.GetResponseCode(), 200);
        // Running the command does not delete it. It stays with the transfer until the block ends,
        // where the count goes from 0 to 1.
        EXPECT_EQ(deleted, 0);
    }
    EXPECT_EQ(firstRuns, 0);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(m_Server.GetRequestCount(), 1u);
}

// The handler of the done command deletes the transfer, as the catalog window's handlers do.
class CDeleteTransferCommand : public CCommand {
public:
    // The slot is the test's own pointer variable, so clearing it tells the test's loop that the
    // transfer is gone.
    CDeleteTransferCommand(CWebTransfer** slot, int* runs) : m_pSlot(slot), m_pRuns(runs) {}
    void Execute() override
    {
        // The run is counted and the slot cleared before the delete. The transfer owns this
        // command and may take it along, so no member may be touched afterwards.
        ++*m_pRuns;
        CWebTransfer* transfer = *m_pSlot;
        *m_pSlot = nullptr;
        delete transfer;
    }

private:
    CWebTransfer** m_pSlot;
    int* m_pRuns;
};

TEST_F(WebTransfer, TheDoneCommandMayDeleteItsTransfer)
{
    m_Server.SetReply("/ok", CScriptedReply::Success());
    int runs = 0;
    CWebTransfer* transfer = new CWebTransfer;
    transfer->SetDoneCommand(new CDeleteTransferCommand(&transfer, &runs));
    transfer->Begin(CJString(m_Server.GetURL("/ok").c_str()));
    // RunToEnd does not fit here, since it asks the transfer for GetIsDone after each Update. This
    // loop tests the pointer instead, which the command sets to null.
    for (int frame = 0; frame < 4000 && transfer; ++frame) {
        // The transfer can be deleted inside this call, so Update must not use its own members
        // once the command has run.
        transfer->Update();
        usleep(1000);
    }
    EXPECT_EQ(transfer, nullptr);
    EXPECT_EQ(runs, 1);
}

TEST_F(WebTransfer, DownloadProgressIsZeroWithoutALengthAndOneWhenAllArrived)
{
    const std::string body(3000, 'q');
    m_Server.SetReply("/slow", CScriptedReply::Slow(body, 1000, 50));
    CWebTransfer slow;
    slow.Begin(CJString(m_Server.GetURL("/slow").c_str()));
    bool sawBytes = false;
    // Written out instead of using RunToEnd so that the percentage is checked on each frame. With
    // no announced length there is nothing to divide by, and it must stay 0 while bytes arrive and
    // after the last one.
    while (!slow.GetIsDone()) {
        slow.Update();
        EXPECT_EQ(slow.GetDownloadPercentComplete(), 0.0f);
        // Requires one frame with bytes received and the transfer still running. Without it the
        // zero checks could pass merely because nothing had arrived yet.
        sawBytes = sawBytes || (slow.GetDownloadedBytes() > 0.0 && !slow.GetIsDone());
        usleep(2000);
    }
    EXPECT_TRUE(sawBytes);
    EXPECT_EQ(slow.GetDownloadPercentComplete(), 0.0f);
    EXPECT_EQ(PageText(slow), body);

    m_Server.SetReply("/whole", CScriptedReply::Text(body, "application/octet-stream"));
    CWebTransfer whole;
    whole.Begin(CJString(m_Server.GetURL("/whole").c_str()));
    ASSERT_TRUE(RunToEnd(whole));
    // An exact comparison is fine: with 3000 of 3000 bytes received the quotient is exactly 1.
    EXPECT_EQ(whole.GetDownloadPercentComplete(), 1.0f);
    EXPECT_STREQ(whole.GetContentType().GetCharPtr(), "application/octet-stream");
}

TEST_F(WebTransfer, DeletingARunningTransferStopsItWithoutItsDoneCommand)
{
    m_Server.SetReply("/slow", CScriptedReply::Slow(std::string(100000, 'z'), 100, 200));
    int runs = 0, deleted = 0;
    auto* transfer = new CWebTransfer;
    transfer->SetDoneCommand(new CTallyCommand(&runs, &deleted));
    transfer->Begin(CJString(m_Server.GetURL("/slow").c_str()));
    // Stops at the first received byte, so the delete below hits a transfer in the middle of its
    // body and not one still connecting.
    for (int frame = 0; frame < 4000 && transfer->GetDownloadedBytes() == 0.0; ++frame) {
        transfer->Update();
        usleep(2000);
    }
    EXPECT_GT(transfer->GetDownloadedBytes(), 0.0);
    EXPECT_FALSE(transfer->GetIsDone());
    delete transfer;
    // The command is destroyed with the transfer but not run, so a handler is not told of an end
    // that did not happen.
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(deleted, 1);
    // The server finds the connection gone and serves the next request.
    m_Server.SetReply("/ok", CScriptedReply::Success());
    CWebTransfer next;
    // The temporary record lives until the end of the full expression, long enough for m_Success
    // to be read.
    EXPECT_TRUE(Fetch("/ok", next)->m_Success);
}

TEST_F(WebTransfer, AFormPostCarriesItsFieldsInOrderWithTheFilesOwnBytes)
{
    CTempFolder folder("webform");
    // The explicit 20 covers the ten bytes up to the line feed, then the zero byte, \x01, \xff and
    // the seven characters of " binary". Without it the string would end at the zero byte, after
    // 10. The file has 70020 bytes in all.
    const std::string bytes = std::string("CRoundSet\n\0\x01\xff binary", 20) + std::string(70000, 'b');
    // The space and the comma in the name must reach the server unchanged in the part's file name.
    const std::string path = folder / "My Set, 2.OrbalithQ";
    WriteWholeFile(path, bytes);

    m_Server.SetReply("/form", CScriptedReply::Success());
    CWebTransfer transfer;
    transfer.AddFormField_LinkedListBased("ispostback", "1");
    transfer.AddFormField_LinkedListBased("email", CJString("session,\nwith bytes"));
    // Above 2147483647, the largest signed 32-bit value, so formatting it as signed would send a
    // negative number.
    transfer.AddFormField_LinkedListBased("count", 4000000000u);
    transfer.AddFormFileField_LinkedListBased("file", path.c_str());
    std::unique_ptr<CWebResponse> response = Fetch("/form", transfer);
    EXPECT_TRUE(response->m_Success);
    EXPECT_EQ(transfer.GetUploadPercentComplete(), 1.0f);

    const std::vector<CRecordedRequest> requests = m_Server.GetRequests();
    ASSERT_EQ(requests.size(), 1u);
    const CRecordedRequest& request = requests[0];
    EXPECT_EQ(request.m_Method, "POST");
    EXPECT_EQ(request.m_Path, "/form");
    CJString agent;
    CVersion::GetVersionNumerWithProgramNameString(&agent);
    EXPECT_EQ(request.m_UserAgent, agent.GetCharPtr());
    EXPECT_NE(request.m_AcceptEncoding.find("gzip"), std::string::npos);
    EXPECT_EQ(request.GetPartNames(), (std::vector<std::string>{"ispostback", "email", "count", "file"}));
    EXPECT_EQ(request.m_Parts[0].m_Bytes, "1");
    EXPECT_EQ(request.m_Parts[1].m_Bytes, "session,\nwith bytes");
    EXPECT_EQ(request.m_Parts[2].m_Bytes, "4000000000");
    // A text field must not carry a file name, or a server would take it for an uploaded file.
    EXPECT_FALSE(request.m_Parts[0].m_HasFileName);
    EXPECT_TRUE(request.m_Parts[3].m_HasFileName);
    EXPECT_EQ(request.m_Parts[3].m_FileName, "My Set, 2.OrbalithQ");
    EXPECT_EQ(request.m_Parts[3].m_Bytes, bytes);

    // Without fields a request is a GET.
    CWebTransfer get;
    Fetch("/form", get);
    EXPECT_EQ(m_Server.GetRequests().back().m_Method, "GET");
}

TEST_F(WebTransfer, AGzipEncodedReplyArrivesDecoded)
{
    CScriptedReply reply =
        CScriptedReply::Text(MakeReplyText("CWebResponse", {{"Success", "1"}}) + std::string(5000, 'r') + "\n");
    // Packing applies to what is sent; m_Body keeps the plain text, which is what the decoded page
    // is compared with below.
    reply.m_Gzip = true;
    m_Server.SetReply("/packed", reply);
    CWebTransfer transfer;
    std::unique_ptr<CWebResponse> response = Fetch("/packed", transfer);
    EXPECT_TRUE(response->m_Success);
    // A second transfer gives a page from which no record has been read, so the whole decoded body
    // can be compared.
    CWebTransfer again;
    again.Begin(CJString(m_Server.GetURL("/packed").c_str()));
    ASSERT_TRUE(RunToEnd(again));
    EXPECT_EQ(PageText(again), reply.m_Body);
}

TEST_F(WebTransfer, RedirectsAreFollowedOnlyOverHttp)
{
    m_Server.SetReply("/old", CScriptedReply::Redirect("/new"));
    m_Server.SetReply("/new", CScriptedReply::Success("moved"));
    CWebTransfer transfer;
    std::unique_ptr<CWebResponse> response = Fetch("/old", transfer);
    EXPECT_TRUE(response->m_Success);
    EXPECT_STREQ(response->m_SessionID.GetCharPtr(), "moved");
    EXPECT_EQ(transfer.GetResponseCode(), 200);
    // One request for /old and one for /new. The status and the record above are those of the last
    // hop.
    EXPECT_EQ(m_Server.GetRequestCount(), 2u);

    for (const char* target : {"file:///etc/passwd", "ftp://127.0.0.1/"}) {
        // Cleared for each target, so the count of 1 below means that the redirect itself was the
        // last thing asked of this server.
        m_Server.ClearRequests();
        m_Server.SetReply("/away", CScriptedReply::Redirect(target));
        CWebTransfer away;
        std::unique_ptr<CWebResponse> refused = Fetch("/away", away);
        EXPECT_FALSE(away.GetSucceeded()) << target;
        // A refused redirect counts as a failed transfer with an error text, unlike the 500 reply,
        // which leaves the text empty.
        EXPECT_FALSE(away.GetErrorText().IsEmpty()) << target;
        EXPECT_FALSE(refused->m_Success) << target;
        EXPECT_EQ(m_Server.GetRequestCount(), 1u) << target;
    }

    // A loop ends after a bounded number of hops.
    m_Server.ClearRequests();
    m_Server.SetReply("/loop", CScriptedReply::Redirect("/loop"));
    CWebTransfer loop;
    Fetch("/loop", loop);
    EXPECT_FALSE(loop.GetSucceeded());
    // The first request plus five followed redirects make 6.
    EXPECT_EQ(m_Server.GetRequestCount(), 6u);
}

TEST_F(WebTransfer, ABodyOverTheCapFailsWithAClearError)
{
    const std::string body(5000, 'x');
    // The same oversized body is served in two ways, with its length announced and without. The
    // first can be refused from the header, the second only by counting bytes as they arrive.
    m_Server.SetReply("/announced", CScriptedReply::Text(MakeReplyText("CWebResponse", {{"Success", "1"}}) + body));
    m_Server.SetReply("/unannounced",
                      CScriptedReply::Slow(MakeReplyText("CWebResponse", {{"Success", "1"}}) + body, 1000, 0));
    for (const char* path : {"/announced", "/unannounced"}) {
        CWebTransfer transfer;
        transfer.SetMaxBodySize(1000);
        std::unique_ptr<CWebResponse> response = Fetch(path, transfer);
        EXPECT_FALSE(transfer.GetSucceeded()) << path;
        // The record at the start says Success=1 and lies well within the first 1000 bytes, yet it
        // must not be believed once the body has broken the cap.
        EXPECT_FALSE(response->m_Success) << path;
        EXPECT_STREQ(response->m_ErrorMessage.GetCharPtr(), "The reply is larger than 1000 bytes") << path;

        // The same reply under a cap of 10000 succeeds, which shows that the cap alone caused the
        // failure above.
        CWebTransfer roomy;
        roomy.SetMaxBodySize(10000);
        EXPECT_TRUE(Fetch(path, roomy)->m_Success) << path;
    }
}

TEST_F(WebTransfer, ALevelSetNameIsPercentEncodedIntoItsDownloadURL)
{
    EXPECT_STREQ(rawurlencode(CJString("Deep Dive, Volume 2")).GetCharPtr(), "Deep%20Dive%2C%20Volume%202");
    EXPECT_STREQ(rawurlencode(CJString("a-b_c.d~e")).GetCharPtr(), "a-b_c.d~e");
    // Encoding works on bytes: \xe9 becomes the single escape %E9, without conversion to UTF-8 and
    // without sign extension of a negative char.
    EXPECT_STREQ(rawurlencode(CJString("\xe9/?&")).GetCharPtr(), "%E9%2F%3F%26");

    CServedLevelSet set;
    set.m_Name = "Deep Dive, Volume 2";
    set.m_Bytes = "level set bytes";
    m_Server.AddLevelSet(set);
    CWebTransfer transfer;
    CJString url(m_Server.GetURL("/sets/").c_str());
    // The name alone is encoded. Encoding the whole URL would turn its slashes into %2F as well.
    url += rawurlencode(CJString(set.m_Name.c_str()));
    url += ".OrbalithQ";
    transfer.Begin(url);
    ASSERT_TRUE(RunToEnd(transfer));
    EXPECT_TRUE(transfer.GetSucceeded());
    EXPECT_NE(transfer.GetContentType().FindStringNoCase("application"), -1);
    EXPECT_EQ(PageText(transfer), set.m_Bytes);
}

TEST_F(WebTransfer, TheSessionIdReachesNoOutputAndNoErrorText)
{
    const std::string secret = "top-secret-42";
    // Each body stops the reading of a plain reply record in its own way: a block left open, an
    // unknown key with a nested block, an unknown class, and a known class that is not a reply. A
    // parser's complaint could quote the secret in each case.
    const std::vector<std::string> bodies = {
        "CWebResponse\n{\n\tSessionID=" + secret + "\n\tSuccess=1\n",
        "CWebResponse\n{\n\tSessionID=" + secret + "\n\tNo Such Key=1\n\t{\n\t}\n}\n",
        "CNoSuchReply\n{\n\tSessionID=" + secret + "\n}\n",
        "CRatingData\n{\n\ttags=" + secret + "\n}\n",
    };
    for (const std::string& body : bodies) {
        m_Server.SetReply("/reply", CScriptedReply::Text(body));
        CWebTransfer transfer;
        // The secret also travels in the request, so a log of the outgoing fields would be caught
        // too.
        transfer.AddFormField_LinkedListBased("SessionID", secret.c_str());
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        std::unique_ptr<CWebResponse> response = Fetch("/reply", transfer);
        // Both captures end here, before the checks, so a failure message is printed normally and
        // is not swallowed or searched.
        const std::string output = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
        EXPECT_EQ(output.find(secret), std::string::npos) << body;
        EXPECT_EQ(std::string(response->m_ErrorMessage.GetCharPtr()).find(secret), std::string::npos) << body;
        EXPECT_EQ(std::string(transfer.GetErrorText().GetCharPtr()).find(secret), std::string::npos) << body;
    }
}

}  // namespace
