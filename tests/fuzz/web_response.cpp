// A reply body from the catalog server, read as the reply record it starts with (any reply
// class, or a plain failure for anything else); a record read is used and written again, and
// the rest of the body is read on by lines as the catalog reads its list.
#include <memory>
#include <string>

#include "FuzzTarget.h"
#include "LoopbackCatalogServer.h"
#include "game/catalog/WebTransfer.h"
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
}
