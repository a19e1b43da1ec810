// The catalog server's reply record and the transfer that carries one request.
#include "game/catalog/WebTransfer.h"

#include <curl/curl.h>

#include <algorithm>
#include <type_traits>

#include "object/PropertyDeclaration.h"
#include "runtime/Command.h"
#include "runtime/Kestrovar.h"
#include "runtime/MemFile.h"
#include "runtime/Version.h"

// Sends one HTTP request through libcurl and turns the body that comes back into a reply record.
// Form fields and the size cap are set first; Begin then configures the easy handle and adds it to
// the multi handle, and each Update moves the request forward without waiting. During such a step
// libcurl calls back into the transfer to store the body and note progress. Once nothing is
// running, Update records the outcome, rewinds the body and runs the done command, where the owner
// can read the reply. The free functions at the end encode, shorten and check text for requests
// and replies.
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

CTranslatedJString HTTPResponseCodeString("HTTP Response code: ");

// The callback is declared with int64_t so that the header does not need libcurl's own. The types
// must match exactly, because libcurl calls it through a plain function pointer.
static_assert(std::is_same_v<curl_off_t, int64_t>, "the progress callback's byte counts are curl_off_t");

// This flag means that initialisation was tried, the next one that the try failed. ShutdownCurl
// needs both to know whether there is anything to clean up.
bool CWebTransfer::s_GlobalInitHasBeenDone = false;
bool CWebTransfer::s_GlobalInitFailed = false;

namespace {

CCallAtShutdown s_ShutdownCurl(&CWebTransfer::ShutdownCurl);

// These are long because curl_easy_setopt takes variable arguments and reads a long for such
// options; an int could be misread.
constexpr long ConnectTimeoutSeconds = 15;
constexpr long LowSpeedBytesPerSecond = 1;
constexpr long LowSpeedSeconds = 30;
constexpr long MaxRedirects = 5;

CURL* Easy(void* handle) { return static_cast<CURL*>(handle); }
CURLM* Multi(void* handle) { return static_cast<CURLM*>(handle); }

}  // namespace

CWebTransfer::CWebTransfer()
{
    if (!s_GlobalInitHasBeenDone) {
        // Set before the call, so a failed initialisation is not tried again by the next transfer.
        s_GlobalInitHasBeenDone = true;
        if (curl_global_init(CURL_GLOBAL_ALL) != CURLE_OK)
            s_GlobalInitFailed = true;
    }
    m_pMulti = curl_multi_init();
    m_pEasy = curl_easy_init();
    CVersion::GetVersionNumerWithProgramNameString(&m_UserAgent);
}

CWebTransfer::~CWebTransfer()
{
    // The easy handle leaves the multi handle before either is cleaned up, and the form is freed
    // after the easy handle that refers to it. libcurl accepts a null form.
    if (m_pEasy) {
        if (m_pMulti)
            curl_multi_remove_handle(Multi(m_pMulti), Easy(m_pEasy));
        curl_easy_cleanup(Easy(m_pEasy));
    }
    if (m_pMulti)
        curl_multi_cleanup(Multi(m_pMulti));
    curl_mime_free(m_pForm);
    delete m_pDoneCommand;
    delete m_pPageDownloaded;
}

void CWebTransfer::SetDoneCommand(CCommand* command)
{
    // Setting the same command again must not delete it, or the transfer would keep a dangling
    // pointer.
    if (command == m_pDoneCommand)
        return;
    delete m_pDoneCommand;
    m_pDoneCommand = command;
}

curl_mime* CWebTransfer::GetForm()
{
    // The form is made with the first field. Begin posts when there is a form, so a transfer
    // without fields stays a GET.
    if (!m_pForm && m_pEasy)
        m_pForm = curl_mime_init(Easy(m_pEasy));
    return m_pForm;
}

void CWebTransfer::AddFormField_LinkedListBased(const char* name, const char* value)
{
    curl_mime* form = GetForm();
    if (!form)
        return;
    curl_mimepart* part = curl_mime_addpart(form);
    curl_mime_name(part, name);
    // A null value is sent as an empty field.
    curl_mime_data(part, value ? value : "", CURL_ZERO_TERMINATED);
}

void CWebTransfer::AddFormField_LinkedListBased(const char* name, const CJString& value)
{
    curl_mime* form = GetForm();
    if (!form)
        return;
    // The value's own length: a text may hold any byte.
    curl_mimepart* part = curl_mime_addpart(form);
    curl_mime_name(part, name);
    curl_mime_data(part, value.GetCharPtr(), value.GetLen());
}

void CWebTransfer::AddFormField_LinkedListBased(const char* name, unsigned int value)
{
    CJString text;
    text.Format("%u", value);
    // libcurl copies the value, so the local text may go when this returns.
    AddFormField_LinkedListBased(name, text.GetCharPtr());
}

void CWebTransfer::AddFormFileField_LinkedListBased(const char* name, const char* path)
{
    curl_mime* form = GetForm();
    if (!form || !path)
        return;
    curl_mimepart* part = curl_mime_addpart(form);
    curl_mime_name(part, name);
    curl_mime_filedata(part, path);
    CJString folder;
    CJString fileName;
    CJString::SplitPathName(path, &folder, &fileName);
    // This has to follow curl_mime_filedata, which sets a remote file name of its own.
    curl_mime_filename(part, fileName.GetCharPtr());
}

size_t CWebTransfer::s_CurlWriteCallback(char* data, size_t size, size_t count, void* target)
{
    auto* transfer = static_cast<CWebTransfer*>(target);
    const size_t bytes = size * count;
    // Any return other than the number of bytes offered makes libcurl fail the transfer, so data
    // without a buffer to hold it ends the request.
    if (bytes == 0 || !transfer->m_pPageDownloaded)
        return 0;
    CMemFileBuf* page = transfer->m_pPageDownloaded;
    // The sum is taken in 64 bits so that it cannot wrap. With the cap at 8388608, a position of
    // 8388000 and a block of 1000 make 8389000 and are refused; reaching the cap exactly is
    // allowed. Bytes kept from an earlier request count too, since the position includes them.
    if (uint64_t(page->GetPosition()) + bytes > transfer->m_MaxBodySize) {
        transfer->m_BodyTooLarge = true;
        return 0;  // libcurl ends the transfer with a write error
    }
    return page->Write(data, bytes);
}

int CWebTransfer::s_CurlProgressCallback(void* target, int64_t downloadTotal, int64_t downloaded, int64_t uploadTotal,
                                         int64_t uploaded)
{
    auto* transfer = static_cast<CWebTransfer*>(target);
    transfer->m_DownloadTotal = double(downloadTotal);
    transfer->m_Downloaded = double(downloaded);
    transfer->m_UploadTotal = double(uploadTotal);
    transfer->m_Uploaded = double(uploaded);
    // Zero lets the transfer go on; another value could make libcurl abort it.
    return 0;
}

void CWebTransfer::Begin(CJString url)
{
    m_URL = url;
    m_Done = false;
    m_BodyTooLarge = false;
    m_ResponseCode = 0;
    m_ErrorText.Empty();
    // A detached page is replaced by a new buffer here, because the write callback refuses data
    // without one.
    if (!m_pPageDownloaded)
        m_pPageDownloaded = new CMemFileBuf();
    // Nothing is reported yet: the next Update finds nothing running, ends the transfer with code
    // -1 and runs the done command.
    if (!m_pEasy)
        return;

    CURL* easy = Easy(m_pEasy);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &s_CurlWriteCallback);
    // libcurl keeps this pointer and hands it to the callbacks, so the transfer must stay at its
    // address; copying is deleted in the class.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    // Progress reports are off by default, and without this the callback set below would not be
    // called.
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &s_CurlProgressCallback);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, MaxRedirects);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, ConnectTimeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, LowSpeedBytesPerSecond);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, LowSpeedSeconds);
    // This refuses a reply whose announced length is over the cap. One that announces no length is
    // stopped by the write callback instead.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(m_MaxBodySize));
    // libcurl unpacks the body before the write callback sees it, so the callback's cap counts
    // unpacked bytes.
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip");
    curl_easy_setopt(easy, CURLOPT_USERAGENT, m_UserAgent.GetCharPtr());
    curl_easy_setopt(easy, CURLOPT_URL, m_URL.GetCharPtr());
    if (!m_PostData.IsEmpty()) {
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, long(m_PostData.GetLen()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, m_PostData.GetCharPtr());
    }
    if (m_pForm)
        curl_easy_setopt(easy, CURLOPT_MIMEPOST, m_pForm);
    // A transfer begun again leaves the multi handle first.
    curl_multi_remove_handle(Multi(m_pMulti), easy);
    // This only hands the request over; the work is done in Update through curl_multi_perform.
    curl_multi_add_handle(Multi(m_pMulti), easy);
}

void CWebTransfer::Update()
{
    // Stays 0 when there is no easy handle, so such a transfer counts as ended at the first step.
    int running = 0;
    if (m_pEasy)
        curl_multi_perform(Multi(m_pMulti), &running);
    // Once the outcome is recorded, later calls stop here, which keeps the done command from
    // running twice.
    if (m_Done)
        return;
    m_Done = running == 0;
    if (!m_Done)
        return;

    int queued = 0;
    // A failed request shows up in this message queue and not in the count of running ones, so the
    // queue is read until it is empty.
    while (CURLMsg* message = m_pMulti ? curl_multi_info_read(Multi(m_pMulti), &queued) : nullptr) {
        if (message->msg != CURLMSG_DONE || message->data.result == CURLE_OK)
            continue;
        m_ErrorText = curl_easy_strerror(message->data.result);
        if (message->data.result == CURLE_FILESIZE_EXCEEDED)
            m_BodyTooLarge = true;  // announced too large: the same message as one that grew too large
    }
    // Replaces libcurl's general write error, which is what a refusal by the write callback would
    // otherwise show.
    if (m_BodyTooLarge)
        m_ErrorText.Format("The reply is larger than %u bytes", m_MaxBodySize);
    if (m_pEasy) {
        CURL* easy = Easy(m_pEasy);
        long code = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        m_ResponseCode = int(code);
        char* type = nullptr;
        curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &type);
        // The pointer belongs to the easy handle and is null when the reply named no type, so the
        // text is copied.
        m_ContentType = type ? type : "";
        // The last blocks may move after the last progress report.
        curl_off_t length = -1;
        curl_off_t received = 0;
        curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        curl_easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &received);
        // libcurl gives -1 for an unknown length; the total from the last progress report is then
        // kept.
        if (length > 0)
            m_DownloadTotal = double(length);
        m_Downloaded = double(received);
        curl_off_t uploadLength = -1;
        curl_off_t sent = 0;
        curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_UPLOAD_T, &uploadLength);
        curl_easy_getinfo(easy, CURLINFO_SIZE_UPLOAD_T, &sent);
        if (uploadLength > 0)
            m_UploadTotal = double(uploadLength);
        m_Uploaded = double(sent);
    } else {
        m_ContentType = "none";
        m_ResponseCode = -1;
    }
    // Writing left the position at the end, and readers start from the current position.
    if (m_pPageDownloaded)
        m_pPageDownloaded->SeekAbsolute(0);
    // The handler may delete this transfer and its command: nothing may follow.
    if (m_pDoneCommand)
        m_pDoneCommand->Execute();
}

bool CWebTransfer::GetSucceeded() const
{
    // Codes 0 and -1, for no reply and no handle, fail here as well as 404 does.
    return m_ErrorText.IsEmpty() && m_ResponseCode >= 200 && m_ResponseCode <= 399;
}

float CWebTransfer::GetDownloadPercentComplete() const
{
    return m_DownloadTotal > 0.0 ? float(m_Downloaded / m_DownloadTotal) : 0.0f;
}

float CWebTransfer::GetUploadPercentComplete() const
{
    // 300 of 1200 bytes give 0.25. The test also avoids a division by zero before the total is
    // known.
    return m_UploadTotal > 0.0 ? float(m_Uploaded / m_UploadTotal) : 0.0f;
}

CMemFileBuf* CWebTransfer::DetachWebPageDownloaded()
{
    CMemFileBuf* page = m_pPageDownloaded;
    // From here on the destructor no longer deletes the page, and a reply record asked for later
    // is a failed one for want of a body.
    m_pPageDownloaded = nullptr;
    return page;
}

CWebResponse* CWebTransfer::CreateWebResponseObjectFromPageDownloaded()
{
    return ReadWebResponse(m_pPageDownloaded, m_ResponseCode, m_ErrorText);
}

CWebResponse* CWebTransfer::ReadWebResponse(CFileBuf* page, int responseCode, const CJString& errorText)
{
    // A body cut off by a transport failure is not read: its text may end inside a reply.
    if (errorText.IsEmpty() && page && page->GetLength() > 0) {
        // The text decides which class is created, so the object is tested before the cast and
        // deleted if it is something else. A valid record is returned whatever the response code
        // was.
        CObject* object = CObject::NewAndLoad(page, 0, nullptr, false, false, false, nullptr, true);
        if (object && object->IsA(CWebResponse::SGetClassInfo()))
            return static_cast<CWebResponse*>(object);
        delete object;
    }
    auto* response = new CWebResponse;
    response->ResetToDefault();
    response->m_Success = false;
    // The transport error goes first, as the code says little then. An empty body with status 200
    // also ends up here, as a failure reading "HTTP Response code: 200".
    if (!errorText.IsEmpty()) {
        response->m_ErrorMessage = errorText;
    } else {
        response->m_ErrorMessage = HTTPResponseCodeString;
        response->m_ErrorMessage.AppendDecimal(responseCode);
    }
    return response;
}

void CWebTransfer::ShutdownCurl()
{
    // Clearing the flag makes a second call do nothing, and a failed initialisation is not cleaned
    // up.
    if (s_GlobalInitHasBeenDone && !s_GlobalInitFailed) {
        s_GlobalInitHasBeenDone = false;
        curl_global_cleanup();
    }
}

CJString rawurlencode(CJString text)
{
    CJString encoded;
    // Length 0 makes libcurl measure the text itself. "A/B 1" becomes "A%2FB%201", so this suits
    // one part of an address and not a whole one. The result is libcurl's memory and goes back
    // through curl_free.
    char* escaped = curl_easy_escape(nullptr, text.GetCharPtr(), 0);
    if (escaped) {
        encoded = escaped;
        curl_free(escaped);
    }
    return encoded;
}

CJString PlainBoundedText(const CJString& text, bool keepLineBreaks)
{
    CJString shown;
    const uint32_t length = std::min(text.GetLen(), MaxShownReplyTextLength);
    for (uint32_t i = 0; i < length; ++i) {
        const unsigned int c = text.GetCharacter(i);
        const bool lineBreak = c == '\r' || c == '\n';
        // A tab and code 127 become blanks; a line feed stays only when line breaks are kept.
        shown += CJString(int((c < 32 && !(keepLineBreaks && lineBreak)) || c == 127 ? ' ' : c), 1);
    }
    // A text of 305 characters ends as 300 and the dots, 303 in all, while one of exactly 300 is
    // left whole.
    if (text.GetLen() > length)
        shown += "...";
    return shown;
}

CJString WithoutSecret(CJString text, const CJString& secret)
{
    // Replacing a very short secret would tear up ordinary words that happen to contain it.
    if (secret.GetLen() >= 4)
        text.ReplaceAllStringsNoCase(secret, CJString("..."));
    return text;
}

bool IsWebURL(const CJString& url)
{
    const char* text = url.GetCharPtr();
    if (!text)
        return false;
    for (const char* c = text; *c; ++c)
        if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7F)
            return false;
    const CJString lower = url.Mid(0, 8);
    return (lower.CompareNoCase("https://") == 0 && url.GetLen() > 8) ||
           (url.Mid(0, 7).CompareNoCase("http://") == 0 && url.GetLen() > 7);
}
