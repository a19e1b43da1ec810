// One HTTP request to the catalog server, advanced once per frame without ever blocking
// (CWebTransfer over libcurl), and the reply record every such request answers with (CWebResponse).
#pragma once

#include <cstdint>

#include "object/Object.h"
#include "runtime/LocalizedText.h"

class CCommand;
class CFileBuf;
class CMemFileBuf;
struct curl_mime;

class CWebResponse : public CObject {
    DECLARE_PERSISTENT_CLASS(CWebResponse, CObject)
    CWebResponse();
    ~CWebResponse() override;

    CJString m_SessionID;     // "SessionID": the session the server gave the player
    bool m_Success = false;   // "Success": the server carried out the request
    CJString m_ErrorMessage;  // "ErrorMessage": why not, when "Success" is false
};

// A GET, or a multipart form POST once any form field was added. The owner calls Update once
// per frame after Begin; when the request has ended the outcome fields are valid, the body is
// rewound and the done command runs once (it may delete the transfer). Deleting a running
// transfer stops it without running the command.
//
// The request gives up on a connection that takes over 15 s, on a reply slower than 1 byte/s
// over 30 s and after 5 redirects; it speaks only http and https, redirects included, and keeps
// TLS verification on. A body larger than the cap fails the transfer.
class CWebTransfer {
public:
    // Body caps: the catalog and every reply record, a downloaded level set, a preview image.
    static constexpr uint32_t MaxReplyBytes = 8u << 20;
    static constexpr uint32_t MaxLevelSetBytes = 32u << 20;
    static constexpr uint32_t MaxImageBytes = 2u << 20;

    CWebTransfer();
    ~CWebTransfer();
    CWebTransfer(const CWebTransfer&) = delete;
    CWebTransfer& operator=(const CWebTransfer&) = delete;

    // Deletes the command set before and owns the new one (null allowed).
    void SetDoneCommand(CCommand* command);
    // Appends a multipart field; libcurl copies name and value at once. Before Begin.
    void AddFormField_LinkedListBased(const char* name, const char* value);
    void AddFormField_LinkedListBased(const char* name, const CJString& value);
    void AddFormField_LinkedListBased(const char* name, unsigned int value);
    // Appends a file field: the file's bytes, read while the request is sent, announced under
    // the part of path after the last folder separator.
    void AddFormFileField_LinkedListBased(const char* name, const char* path);
    // The most body bytes the transfer keeps (MaxReplyBytes unless set). Before Begin.
    void SetMaxBodySize(uint32_t bytes) { m_MaxBodySize = bytes; }

    // Starts the request. A page buffer left from before is appended to.
    void Begin(CJString url);
    // One non-blocking step; at the end records the outcome and runs the done command last.
    void Update();

    bool GetIsDone() const { return m_Done; }
    // Status 200 to 399 and no transport failure (a cut-off or over-cap body is no success).
    bool GetSucceeded() const;
    int GetResponseCode() const { return m_ResponseCode; }
    CJString GetContentType() const { return m_ContentType; }
    // libcurl's (or the cap's) message; empty when the transfer succeeded at that level.
    const CJString& GetErrorText() const { return m_ErrorText; }
    // Fractions from 0 to 1 (not percentages): 0 while the total is unknown.
    float GetDownloadPercentComplete() const;
    float GetUploadPercentComplete() const;
    double GetDownloadedBytes() const { return m_Downloaded; }

    // The body, rewound once the transfer is done; the caller owns it from now on (may be null).
    CMemFileBuf* DetachWebPageDownloaded();
    // A new reply record owned by the caller, never null: the object the body starts with when
    // it is a CWebResponse (the body's position is left just after its text); otherwise a plain
    // failed one whose "ErrorMessage" is the transport error or "HTTP Response code: " and the
    // code.
    CWebResponse* CreateWebResponseObjectFromPageDownloaded();
    // The same over any body (null: none) and outcome.
    static CWebResponse* ReadWebResponse(CFileBuf* page, int responseCode, const CJString& errorText);

    // libcurl's global clean-up, once, when its initialisation succeeded; runs at program exit.
    static void ShutdownCurl();

    static bool s_GlobalInitHasBeenDone;
    static bool s_GlobalInitFailed;

private:
    static size_t s_CurlWriteCallback(char* data, size_t size, size_t count, void* target);
    static int s_CurlProgressCallback(void* target, int64_t downloadTotal, int64_t downloaded, int64_t uploadTotal,
                                      int64_t uploaded);
    curl_mime* GetForm();

    void* m_pMulti = nullptr;      // libcurl multi handle, one per transfer
    void* m_pEasy = nullptr;       // libcurl easy handle; null when libcurl could not make one
    curl_mime* m_pForm = nullptr;  // the multipart form; null while no field was added
    bool m_Done = false;
    bool m_BodyTooLarge = false;
    CCommand* m_pDoneCommand = nullptr;
    CMemFileBuf* m_pPageDownloaded = nullptr;
    CJString m_PostData;  // a raw POST body; no request of the game sets one
    CJString m_URL;
    CJString m_UserAgent;
    double m_DownloadTotal = 0.0;
    double m_Downloaded = 0.0;
    double m_UploadTotal = 0.0;
    double m_Uploaded = 0.0;
    int m_ResponseCode = 0;  // 0 while running; -1 without an easy handle
    CJString m_ContentType;  // "none" without an easy handle
    CJString m_ErrorText;
    uint32_t m_MaxBodySize = MaxReplyBytes;
};

// The text percent-encoded by libcurl over its 8-bit characters (a level-set name in a URL).
CJString rawurlencode(CJString text);

// Whether the text is an http or https address (the scheme in any case), free of control
// characters: the only addresses taken from a reply.
bool IsWebURL(const CJString& url);

// Text from outside shown as plain text in a box: control characters become blanks (line
// breaks are kept when asked) and the text is cut to MaxShownReplyTextLength characters, "..."
// marking the cut. A server's text is never trusted to be short.
constexpr uint32_t MaxShownReplyTextLength = 300;
CJString PlainBoundedText(const CJString& text, bool keepLineBreaks = false);

// The text with every appearance of the secret (ignoring case) replaced by "...": a reason
// never shows the session id. A secret shorter than 4 characters is left alone.
CJString WithoutSecret(CJString text, const CJString& secret);

// "HTTP Response code: " (translated).
extern CTranslatedJString HTTPResponseCodeString;
