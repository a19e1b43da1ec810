// The reply record every request to the catalog server answers with (CWebResponse). The
// transfer object that carries a request comes with the catalog window.
#pragma once

#include "object/Object.h"

class CWebResponse : public CObject {
    DECLARE_PERSISTENT_CLASS(CWebResponse, CObject)
    CWebResponse();
    ~CWebResponse() override;

    CJString m_SessionID;     // "SessionID": the session the server gave the player
    bool m_Success = false;   // "Success": the server carried out the request
    CJString m_ErrorMessage;  // "ErrorMessage": why not, when "Success" is false
};
