// A small HTTP/1.1 catalog server of our own for the catalog's tests: listens on 127.0.0.1 only
// (an ephemeral port unless one is asked for), serves one request per connection on one
// thread, records every request and answers from a script, or else speaks the catalog's own
// requests over the level sets it holds (and, given one, a folder of set files).
//
//   CLoopbackCatalogServer server;
//   ASSERT_TRUE(server.Start());
//   server.SetReply("/catalog", CScriptedReply::Failure("Down for maintenance"));
//   transfer.Begin(server.GetURL("/catalog").c_str());   ...   server.GetRequests()
//
// Without a scripted reply for its path a request gets the protocol's answer:
//   POST /catalog with "CCatalogWebResponse" = "1": a CCatalogWebResponse (Success, the session
//        id, the URLs below on this server) then the CSV header and one line per held set;
//   GET  /sets/<encoded name>.OrbalithQ or .OrbalithZH: the set's bytes (application/octet-stream);
//   GET  /images/<name>: an image added with AddImage (image/jpeg);
//   POST /rate with "action" = "update", "SessionID", "ratings": Success=1, the CSV kept;
//   POST /submit with "ispostback" = "1", "ResponseFormat" = "Property", "email", "file": the set
//        stored under a safe name of the server's choosing and listed in later catalog replies,
//        dated today (UTC) with the levels its file holds (a folder's sets have their levels too);
//   anything else: 404. A malformed request of the protocol gets Success=0 with an ErrorMessage.
// Requests are bounded: headers 16 KiB, body 32 MiB, 5 s to arrive.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// One part of a multipart form, as the client sent it.
struct CRecordedPart {
    std::string m_Name;
    std::string m_FileName;  // the announced file name; empty for a plain field
    bool m_HasFileName = false;
    std::string m_Bytes;
};

struct CRecordedRequest {
    std::string m_Method;
    std::string m_Path;   // as sent, still percent-encoded
    std::string m_Query;  // after "?", without it
    std::string m_UserAgent;
    std::string m_AcceptEncoding;
    std::string m_ContentType;
    std::string m_Body;
    std::vector<CRecordedPart> m_Parts;  // in the order sent

    // The first part of that name, or null.
    const CRecordedPart* FindPart(const std::string& name) const;
    // The names of the parts in order.
    std::vector<std::string> GetPartNames() const;
};

// One scripted answer. A 3xx takes its target from m_Location; m_Gzip sends the body
// gzip-encoded; m_Chunked sends it chunked without a length, m_ChunkBytes at a time with a
// pause of m_ChunkPauseMs before each chunk after the first.
struct CScriptedReply {
    int m_Status = 200;
    std::string m_ContentType = "text/plain";
    std::string m_Body;
    std::string m_Location;
    bool m_Gzip = false;
    bool m_Chunked = false;
    size_t m_ChunkBytes = 0;
    int m_ChunkPauseMs = 0;

    // 200 with the text as it stands.
    static CScriptedReply Text(const std::string& body, const std::string& contentType = "text/plain");
    // 200 with a CWebResponse saying Success=0 and the message.
    static CScriptedReply Failure(const std::string& errorMessage);
    // 200 with a CWebResponse saying Success=1 (and the session id when given).
    static CScriptedReply Success(const std::string& sessionID = std::string());
    // 500 with an HTML page.
    static CScriptedReply ServerError();
    // 200 with an empty body.
    static CScriptedReply Empty();
    // 200, one byte, application/octet-stream.
    static CScriptedReply OneByte();
    // 200 with the bytes sent chunked without a length, chunkBytes at a time, pauseMs apart.
    static CScriptedReply Slow(const std::string& body, size_t chunkBytes, int pauseMs);
    // A redirect (302 unless given) to the location, which may be a path of this server.
    static CScriptedReply Redirect(const std::string& location, int status = 302);
};

// The object text of a reply record: the class line, "{", "key=value" lines, "}".
std::string MakeReplyText(const std::string& className, const std::vector<std::pair<std::string, std::string>>& fields);

// A level set the server publishes.
struct CServedLevelSet {
    unsigned int m_ID = 0;  // 0: numbered by the server
    std::string m_Name;     // its file name without the extension
    std::string m_Author;
    std::string m_Description;
    std::string m_Tags;
    std::string m_Date = "2026-01-01";
    unsigned int m_Rounds = 0;
    unsigned int m_GameVersion = 3;
    std::string m_Bytes;  // the set file
};

class CLoopbackCatalogServer {
public:
    CLoopbackCatalogServer();
    ~CLoopbackCatalogServer();
    CLoopbackCatalogServer(const CLoopbackCatalogServer&) = delete;
    CLoopbackCatalogServer& operator=(const CLoopbackCatalogServer&) = delete;

    // Binds 127.0.0.1 (port 0: an ephemeral one) and starts serving; false when it cannot.
    bool Start(uint16_t port = 0);
    // Stops serving and waits for the thread; a reply being sent is cut off.
    void Stop();
    uint16_t GetPort() const { return m_Port; }
    // "http://127.0.0.1:<port>" followed by the path.
    std::string GetURL(const std::string& path) const;

    // The reply to every request whose path (before "?") equals path, replacing any earlier.
    void SetReply(const std::string& path, const CScriptedReply& reply);
    void ClearReply(const std::string& path);

    // The protocol's state: the session id the catalog reply carries ("loopback-session" at
    // start), the sets held, images, and the ratings CSV texts the rate requests carried.
    void SetSessionID(const std::string& sessionID);
    void AddLevelSet(const CServedLevelSet& set);
    void AddImage(const std::string& name, const std::string& bytes);
    std::vector<std::string> GetRatingsReceived() const;
    // Set files ("<name>.OrbalithQ") of the folder are listed and served; submitted sets are
    // written there. Before Start.
    void ServeFolder(const std::string& folder);
    // The names of the sets held (folder ones included), in catalog order.
    std::vector<std::string> GetLevelSetNames() const;

    std::vector<CRecordedRequest> GetRequests() const;
    size_t GetRequestCount() const;
    void ClearRequests();

    // The catalog reply the server would send now.
    std::string MakeCatalogReply() const;

private:
    void Serve();
    void HandleConnection(int socket);
    CScriptedReply Answer(const CRecordedRequest& request);
    void SendReply(int socket, const CScriptedReply& reply);
    bool WaitForStop(int milliseconds);
    void ScanFolder() const;

    int m_Listener = -1;
    int m_WakePipe[2] = {-1, -1};
    uint16_t m_Port = 0;
    std::thread m_Thread;

    mutable std::mutex m_Mutex;  // everything below
    std::vector<CRecordedRequest> m_Requests;
    std::map<std::string, CScriptedReply> m_Script;
    std::string m_SessionID = "loopback-session";
    mutable std::vector<CServedLevelSet> m_Sets;
    std::map<std::string, std::string> m_Images;
    std::vector<std::string> m_Ratings;
    std::string m_Folder;
    mutable unsigned int m_NextID = 1;
};

// The catalog reply of a server that publishes two sets (a name with a comma, tags, an older
// edition): where the fuzz seeds of the catalog's readers start.
std::string MakeTwoSetCatalogReply();
