// The catalog server's reply record.
#include "game/catalog/WebTransfer.h"

#include "object/PropertyDeclaration.h"

IMPLEMENT_PERSISTENT_CLASS(CWebResponse, 1.0f)

void CWebResponse::AddProperties()
{
    auto d = Declare<CWebResponse>();
    d.String("SessionID", &CWebResponse::m_SessionID);
    d.Bool("Success", &CWebResponse::m_Success);
    d.String("ErrorMessage", &CWebResponse::m_ErrorMessage);
}

CWebResponse::CWebResponse() { InitProperties(); }
CWebResponse::~CWebResponse() { FreeProperties(); }
