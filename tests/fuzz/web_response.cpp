// A reply body from the catalog server, read as the reply record it starts with (any reply
// class, or a plain failure for anything else); a record read is used and written again, its
// error text made into what the submission window shows, and the rest of the body is read on by
// lines as the catalog reads its list.
#include <memory>
#include <string>

#include "FuzzTarget.h"
#include "LoopbackCatalogServer.h"
#include "game/catalog/SubmitLevelSetWindow.h"
#include "game/catalog/WebTransfer.h"
#include "game/progress/Stats.h"
#include "runtime/MemFile.h"

ORB_FUZZ_TARGET(web_response)
{
    if (size > 0x100000)
        return 0;
    CMemFileBuf page;
    page.OpenReadOnly(data, uint32_t(size));
    std::unique_ptr<CWebResponse> response(CWebTransfer::ReadWebResponse(&page, 200, CJString()));
    OrbFuzz::Require(response != nullptr, "a body always gives a reply record");
    OrbFuzz::WriteObjectText(*response, false);
    // A session id to keep out of what is shown, as a player who connected has one.
    CStats::Instance()->m_SessionID = "session";
    const CJString shown = CSubmitLevelSetWindow::ErrorTextForDisplay(response->m_ErrorMessage);
    OrbFuzz::Require(shown.GetLen() <= MaxShownReplyTextLength + 3, "the shown error text is bounded");
    OrbFuzz::Require(shown.FindStringNoCase(CJString("session")) < 0,
                     "the shown error text never holds the session id");
    OrbFuzz::Require(page.GetPosition() <= int64_t(size), "the body's position stays inside it");
    CJString line;
    for (unsigned int lines = 0; lines < 100000 && page.ReadLine(&line); ++lines) {
    }
    return 0;
}

ORB_FUZZ_SEEDS(web_response)
{
    // What the loopback server answers, and the bodies the transfer tests script.
    seeds.push_back(MakeTwoSetCatalogReply());
    for (const CScriptedReply& reply : {CScriptedReply::Success("session"), CScriptedReply::Failure("ERROR: No<br>way"),
                                        CScriptedReply::ServerError(), CScriptedReply::OneByte()})
        seeds.push_back(reply.m_Body);
    seeds.push_back(MakeReplyText("CRatingData", {{"DidSend", "0"}, {"tags", "kids"}}));
    seeds.push_back("CWebResponse\r\n{\r\n\tSuccess=1\r\n");
    // A refusal whose text names the session, as a server's message may.
    seeds.push_back(
        MakeReplyText("CWebResponse", {{"Success", "0"}, {"ErrorMessage", "ERROR: Session<br>session expired"}}));
}
