// The loopback catalog server that the catalog's tests and whole runs of the game talk to: it
// lists and serves the sets of its folder, keeps a submitted set there under a name of its own
// choosing, refuses requests the protocol does not know, and bounds what it reads.
#include <gtest/gtest.h>

#include <unistd.h>

#include <zlib.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "LoopbackCatalogServer.h"
#include "TempDataFolder.h"

#include "game/catalog/CatalogData.h"
#include "game/catalog/WebTransfer.h"
#include "runtime/MemFile.h"

namespace {

// Runs a transfer to its end; the body as text, and the reply record in *response when asked.
std::string RunTransfer(CWebTransfer& transfer, const std::string& url,
                        std::unique_ptr<CWebResponse>* response = nullptr)
{
    transfer.Begin(CJString(url.c_str()));
    // Four thousand passes with a 2 ms sleep give a transfer at least eight seconds to finish, so
    // a server that never answers fails the expectation below instead of hanging the run.
    for (int frame = 0; frame < 4000 && !transfer.GetIsDone(); ++frame) {
        transfer.Update();
        usleep(2000);
    }
    EXPECT_TRUE(transfer.GetIsDone()) << url;
    // The reply record is made from the downloaded page, so it has to be asked for before the page
    // is detached from the transfer below.
    if (response)
        response->reset(transfer.CreateWebResponseObjectFromPageDownloaded());
    // Detaching hands the buffer over to this function, which frees it on return. A missing page
    // and an empty one both come back as an empty string.
    std::unique_ptr<CMemFileBuf> page(transfer.DetachWebPageDownloaded());
    return page && page->GetLength() ? std::string(reinterpret_cast<const char*>(page->GetData()), page->GetLength())
                                     : std::string();
}

// The form field is what makes the server answer with a catalog: the refusal cases further down
// request the same path without it and get a reply whose success flag is false.
std::string Catalog(CLoopbackCatalogServer& server, std::unique_ptr<CWebResponse>* response)
{
    CWebTransfer transfer;
    transfer.AddFormField_LinkedListBased("CCatalogWebResponse", "1");
    return RunTransfer(transfer, server.GetURL("/catalog"), response);
}

// Posts a set as a session the server knows: the email field carries the same "loopback-session"
// that the catalog reply hands out as its session ID. The file's own name travels with the file
// field, and the server derives the stored name from it.
std::unique_ptr<CWebResponse> Submit(CLoopbackCatalogServer& server, const std::string& path)
{
    CWebTransfer transfer;
    transfer.AddFormField_LinkedListBased("ispostback", "1");
    transfer.AddFormField_LinkedListBased("ResponseFormat", "Property");
    transfer.AddFormField_LinkedListBased("email", "loopback-session");
    transfer.AddFormFileField_LinkedListBased("file", path.c_str());
    std::unique_ptr<CWebResponse> response;
    RunTransfer(transfer, server.GetURL("/submit"), &response);
    return response;
}

TEST(LoopbackCatalogServer, ServesItsFolderAndKeepsASubmittedSetThereUnderASafeName)
{
    CTempFolder folder("catalogserver");
    WriteWholeFile(folder / "sets/Deep Dive.OrbalithQ", "deep bytes");
    WriteWholeFile(folder / "sets/notes.txt", "not a set");
    CLoopbackCatalogServer server;
    server.ServeFolder(folder / "sets");
    ASSERT_TRUE(server.Start());

    std::unique_ptr<CWebResponse> response;
    std::string body = Catalog(server, &response);
    auto* reply = TemplateSafeCast<CCatalogWebResponse>(response.get());
    ASSERT_NE(reply, nullptr);
    EXPECT_TRUE(reply->m_Success);
    EXPECT_STREQ(reply->m_SessionID.GetCharPtr(), "loopback-session");
    EXPECT_EQ(std::string(reply->m_DownloadURL.GetCharPtr()), server.GetURL("/sets/"));
    EXPECT_EQ(std::string(reply->m_RateURL.GetCharPtr()), server.GetURL("/rate"));
    // A row takes its name from the file name without the extension, and the single set here gets
    // ID 1 directly under the column line.
    EXPECT_NE(body.find("\nID,Name,Author,Description,Tags,Rounds,Date,GameVersion\n1,Deep Dive,"), std::string::npos);
    EXPECT_EQ(body.find("notes"), std::string::npos);

    // The server keeps only the safe characters of the announced name, and never overwrites.
    WriteWholeFile(folder / "Evil: Name!.OrbalithQ", "submitted bytes");
    // The same file is sent twice. The colon and the exclamation mark are dropped, so the first
    // copy becomes "Evil Name"; the second finds that name taken and becomes "Evil Name 2".
    for (int copy = 0; copy < 2; ++copy)
        EXPECT_TRUE(Submit(server, folder / "Evil: Name!.OrbalithQ")->m_Success);
    EXPECT_EQ(ReadWholeFile(folder / "sets/Evil Name.OrbalithQ"), "submitted bytes");
    EXPECT_EQ(ReadWholeFile(folder / "sets/Evil Name 2.OrbalithQ"), "submitted bytes");
    EXPECT_EQ(server.GetLevelSetNames(), (std::vector<std::string>{"Deep Dive", "Evil Name", "Evil Name 2"}));
    body = Catalog(server, &response);
    EXPECT_NE(body.find(",Evil Name 2,"), std::string::npos);

    // A second server over the same folder lists what the first stored.
    server.Stop();
    CLoopbackCatalogServer again;
    again.ServeFolder(folder / "sets");
    ASSERT_TRUE(again.Start());
    CWebTransfer download;
    // The request differs from the stored name in two ways: %20 stands for the space, and the
    // extension is .OrbalithZH while the file on disk ends in .OrbalithQ. The same bytes must
    // still be served.
    EXPECT_EQ(RunTransfer(download, again.GetURL("/sets/Evil%20Name.OrbalithZH")), "submitted bytes");
    EXPECT_STREQ(download.GetContentType().GetCharPtr(), "application/octet-stream");
}

TEST(LoopbackCatalogServer, ASubmittedSetIsListedWithItsLevelsAndTodaysDate)
{
    // The levels are the "Item Count" of the set's "Round List", in the text or in the engine's
    // packed block (format byte 1, packed size, unpacked size, zlib stream).
    const std::string text =
        "CRoundSetUserMade\r\n{\r\n\tBrick Layer Effects=Array\r\n\t{\r\n\t\tItem Count=7\r\n"
        "\t}\r\n\tRound List=Array\r\n\t{\r\n\t\tItem Count=3\r\n\t}\r\n}\r\n";
    std::string packed(compressBound(uLong(text.size())), '\0');
    // The size goes in as the room available and comes out as the bytes written, which is why the
    // string is cut to it afterwards.
    uLongf packedSize = uLongf(packed.size());
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                        reinterpret_cast<const Bytef*>(text.data()), uLong(text.size()), 9),
              Z_OK);
    packed.resize(packedSize);
    // Writes the number lowest byte first, whatever the byte order of the machine: 300 (0x12C)
    // becomes 2C 01 00 00.
    auto word = [](uint32_t value) {
        std::string bytes;
        for (int i = 0; i < 4; ++i)
            bytes += char((value >> (8 * i)) & 0xFF);
        return bytes;
    };
    const std::string block =
        std::string(1, '\x01') + word(uint32_t(packed.size())) + word(uint32_t(text.size())) + packed;

    CTempFolder folder("catalogserver");
    std::filesystem::create_directories(folder / "sets");
    CLoopbackCatalogServer server;
    server.ServeFolder(folder / "sets");
    ASSERT_TRUE(server.Start());
    WriteWholeFile(folder / "Plain.OrbalithQ", text);
    WriteWholeFile(folder / "Packed.OrbalithQ", block);
    // Without its last five bytes the block holds less than its packed size announces and the zlib
    // stream has no proper end. The set is still accepted, but listed with 0 levels.
    WriteWholeFile(folder / "Broken.OrbalithQ", block.substr(0, block.size() - 5));
    for (const char* name : {"Plain", "Packed", "Broken"})
        EXPECT_TRUE(Submit(server, folder / (std::string(name) + ".OrbalithQ"))->m_Success) << name;

    char today[16];
    // The listed date is in UTC, so the expected one is made with gmtime and not with local time.
    const std::time_t now = std::time(nullptr);
    std::strftime(today, sizeof today, "%Y-%m-%d", std::gmtime(&now));
    const std::string reply = server.MakeCatalogReply();
    // The pattern starts at the comma after the ID, leaving the ID open. Then come name, author,
    // an empty description, empty tags, rounds, date and game version.
    EXPECT_NE(reply.find(std::string(",Plain,Loopback,,,3,") + today + ",3\n"), std::string::npos) << reply;
    EXPECT_NE(reply.find(std::string(",Packed,Loopback,,,3,") + today + ",3\n"), std::string::npos) << reply;
    EXPECT_NE(reply.find(std::string(",Broken,Loopback,,,0,") + today + ",3\n"), std::string::npos) << reply;
}

TEST(LoopbackCatalogServer, RequestsOutsideTheProtocolAreRefused)
{
    CLoopbackCatalogServer server;
    ASSERT_TRUE(server.Start());
    // Two kinds of refusal are told apart: a known path with missing fields answers 200 with an
    // error record, while an unknown path or file answers 404.
    struct Case {
        const char* path;
        std::vector<std::pair<const char*, const char*>> fields;
        int status;
        bool success;
    };
    // The two longer "/rate" cases differ only in the "ratings" field, so that field alone decides
    // between refusal and success.
    const std::vector<Case> cases = {
        {"/catalog", {}, 200, false},
        {"/rate", {{"action", "update"}, {"SessionID", "s"}}, 200, false},
        {"/rate", {{"action", "update"}, {"SessionID", "s"}, {"ratings", "x"}}, 200, true},
        {"/submit", {{"ispostback", "1"}, {"ResponseFormat", "Property"}, {"email", "s"}}, 200, false},
        {"/sets/Nothing.OrbalithQ", {}, 404, false},
        {"/sets/Deep%20Dive.zip", {}, 404, false},
        {"/images/none.jpg", {}, 404, false},
        {"/elsewhere", {}, 404, false},
    };
    for (const Case& c : cases) {
        CWebTransfer transfer;
        for (const auto& [name, value] : c.fields)
            transfer.AddFormField_LinkedListBased(name, value);
        std::unique_ptr<CWebResponse> response;
        RunTransfer(transfer, server.GetURL(c.path), &response);
        EXPECT_EQ(transfer.GetResponseCode(), c.status) << c.path;
        // The record is read for the 404 replies as well, so a refused page must also yield one,
        // with its success flag false.
        EXPECT_EQ(response->m_Success, c.success) << c.path;
        // A position of 0 means the message begins with the prefix and does not merely contain it.
        if (c.status == 200 && !c.success) {
            EXPECT_EQ(response->m_ErrorMessage.FindString("ERROR: "), 0) << c.path;
        }
    }
    // Of the two rating requests only the complete one leaves its text behind.
    EXPECT_EQ(server.GetRatingsReceived(), (std::vector<std::string>{"x"}));

    // Headers past 16 KiB are refused.
    CWebTransfer huge;
    // The query alone is 17 * 1024 = 17408 bytes, past the limit of 16384, so the request line is
    // enough to trigger the 431.
    RunTransfer(huge, server.GetURL("/catalog?" + std::string(17 * 1024, 'q')));
    EXPECT_EQ(huge.GetResponseCode(), 431);
    // The eight table cases are counted, the 404s among them, but the oversized request is not.
    EXPECT_EQ(server.GetRequestCount(), cases.size());
}

}  // namespace
