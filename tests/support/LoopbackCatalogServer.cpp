// The loopback catalog server: POSIX sockets, one thread, one request per connection.
#include "LoopbackCatalogServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// The first two limits bound what one client can make the server hold in memory: past 16384 header
// bytes HandleConnection answers 431, past 33554432 announced body bytes it answers 413.
// CountRounds applies the body limit again to the unpacked size a set file claims.
constexpr size_t MaxHeaderBytes = 16 * 1024;
constexpr size_t MaxBodyBytes = 32u * 1024 * 1024;
// Time for a whole request to arrive, counted from when its connection is taken up. It does not
// restart with each packet, and it does not cover the reply, so a slow scripted reply may take
// longer.
constexpr int RequestMilliseconds = 5000;
constexpr const char* SetExtension = ".OrbalithQ";
constexpr const char* SiblingSetExtension = ".OrbalithZH";

using CClock = std::chrono::steady_clock;

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a signed char gives for bytes above 127.
std::string Lower(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The length test must come first: with a tail longer than the text the subtraction would wrap
// around and compare would throw.
bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Turns "Deep%20Dive" into "Deep Dive". A "%" without two hex digits after it is copied as it
// stands, so malformed input never throws, and "+" stays a plus sign.
std::string PercentDecode(const std::string& text)
{
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            decoded += char(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            decoded += text[i];
        }
    }
    return decoded;
}

// A CSV field of the catalog: no separator and no line break survives.
std::string CsvField(std::string text)
{
    for (char& c : text) {
        if (c == ',')
            c = ';';
        else if (c == '\r' || c == '\n')
            c = ' ';
    }
    return text;
}

std::string Gzip(const std::string& bytes)
{
    // Adding 16 to the window bits of 15 makes zlib write a gzip header and trailer instead of its
    // own, which is what "Content-Encoding: gzip" promises the client.
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the largest size the output can reach, so the single deflate call with
    // Z_FINISH has room to finish; total_out then cuts the string to the bytes really written.
    std::string out(deflateBound(&stream, uLong(bytes.size())) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// The value of a header parameter (boundary, name, filename), unquoted.
std::string Parameter(const std::string& header, const std::string& key)
{
    const std::string lower = Lower(header);
    size_t at = 0;
    // A match counts only at the start or after a blank or semicolon. Looking for "name" in
    // "form-data; filename=a; name=b", the hit inside "filename" follows an "e" and is skipped, so
    // the result is "b". The search runs on the lowered copy while the value is cut from the
    // original, which keeps its case.
    while ((at = lower.find(key + "=", at)) != std::string::npos) {
        if (at == 0 || lower[at - 1] == ' ' || lower[at - 1] == ';')
            break;
        at += key.size();
    }
    if (at == std::string::npos)
        return std::string();
    at += key.size() + 1;
    if (at < header.size() && header[at] == '"') {
        const size_t end = header.find('"', at + 1);
        return header.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
    }
    const size_t end = header.find(';', at);
    return header.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// Tells a parameter that is present but empty from one that is missing, since Parameter returns an
// empty string for both. The submit check needs this difference for "filename".
bool HasParameter(const std::string& header, const std::string& key)
{
    const std::string lower = Lower(header);
    size_t at = 0;
    while ((at = lower.find(key + "=", at)) != std::string::npos) {
        if (at == 0 || lower[at - 1] == ' ' || lower[at - 1] == ';')
            return true;
        at += key.size();
    }
    return false;
}

// Splits a form body into its parts by walking from delimiter to delimiter. Malformed input ends
// the walk without an error: the parts completed so far are returned, and a part with no delimiter
// after it is dropped.
std::vector<CRecordedPart> ParseMultipart(const std::string& body, const std::string& boundary)
{
    std::vector<CRecordedPart> parts;
    if (boundary.empty())
        return parts;
    const std::string delimiter = "--" + boundary;
    size_t at = body.find(delimiter);
    while (at != std::string::npos) {
        at += delimiter.size();
        // Two dashes right after the delimiter mark the end of the form; a line break means
        // another part follows. Anything else stops the parse.
        if (body.compare(at, 2, "--") == 0)
            break;
        if (body.compare(at, 2, "\r\n") != 0)
            break;
        at += 2;
        const size_t headersEnd = body.find("\r\n\r\n", at);
        if (headersEnd == std::string::npos)
            break;
        CRecordedPart part;
        size_t line = at;
        while (line < headersEnd) {
            size_t lineEnd = body.find("\r\n", line);
            if (lineEnd == std::string::npos || lineEnd > headersEnd)
                lineEnd = headersEnd;
            const std::string header = body.substr(line, lineEnd - line);
            if (Lower(header).rfind("content-disposition:", 0) == 0) {
                part.m_Name = Parameter(header, "name");
                part.m_HasFileName = HasParameter(header, "filename");
                part.m_FileName = Parameter(header, "filename");
            }
            line = lineEnd + 2;
        }
        const size_t contentStart = headersEnd + 4;
        // The line break before the delimiter belongs to the delimiter and not to the content, so
        // it is searched for together with it and stays out of m_Bytes. Binary content with line
        // breaks of its own is therefore kept byte for byte.
        const size_t next = body.find("\r\n" + delimiter, contentStart);
        if (next == std::string::npos)
            break;
        part.m_Bytes = body.substr(contentStart, next - contentStart);
        parts.push_back(part);
        // Skips just the line break, so that "at" stands on the delimiter again as the top of the
        // loop expects.
        at = next + 2;
    }
    return parts;
}

// send may take fewer bytes than offered, hence the loop. MSG_NOSIGNAL turns a client that has
// hung up into a false return; without it the SIGPIPE signal would by default end the whole test
// process.
bool SendAll(int socket, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t sent = send(socket, data, size, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= size_t(sent);
    }
    return true;
}

bool SendAll(int socket, const std::string& text) { return SendAll(socket, text.data(), text.size()); }

const char* ReasonPhrase(int status)
{
    switch (status) {
    case 100: return "Continue";
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 307: return "Temporary Redirect";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 408: return "Request Timeout";
    case 411: return "Length Required";
    case 413: return "Content Too Large";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// The levels a set file holds, as a catalog line tells them: the "Item Count" of its "Round
// List", read from the text or from the engine's packed block (format byte 1, packed size,
// unpacked size, zlib stream). 0 when the bytes say nothing readable.
unsigned int CountRounds(const std::string& bytes)
{
    std::string text = bytes;
    // The packed form needs at least its nine header bytes; anything shorter, or with another
    // first byte, is read as plain text.
    if (bytes.size() >= 9 && static_cast<unsigned char>(bytes[0]) == 1) {
        // Reads four bytes with the lowest first, whatever the machine's byte order: 0x10 0x27
        // 0x00 0x00 gives 0x2710, which is 10000.
        auto word = [&bytes](size_t at) {
            uint32_t value = 0;
            for (size_t i = 0; i < 4; ++i)
                value |= uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
            return value;
        };
        const uint32_t packed = word(1);
        const uint32_t unpacked = word(5);
        // Both sizes come from the file and are checked before use: the packed size must fit in
        // what follows the header, and the unpacked size is limited before memory is taken for it.
        // The subtraction cannot wrap, as there are at least nine bytes here.
        if (packed > bytes.size() - 9 || unpacked > MaxBodyBytes)
            return 0;
        text.assign(unpacked, '\0');
        // uncompress takes the room available in length and leaves the bytes produced there. A
        // stream that unpacks to fewer bytes than the header claims is treated as unreadable.
        uLongf length = unpacked;
        if (uncompress(reinterpret_cast<Bytef*>(text.data()), &length, reinterpret_cast<const Bytef*>(bytes.data() + 9),
                       packed) != Z_OK ||
            length != unpacked)
            return 0;
    }
    // The count is looked for from the round list onward, so an "Item Count" of an earlier array
    // is not mistaken for it.
    const size_t list = text.find("Round List=");
    const size_t count = list == std::string::npos ? list : text.find("Item Count=", list);
    if (count == std::string::npos)
        return 0;
    unsigned int rounds = 0;
    // Starts behind the 11 characters of "Item Count=" and stops at the first non-digit. The limit
    // is tested before each digit, so the result has at most six digits and cannot overflow:
    // "1234567" gives 123456.
    for (size_t i = count + 11; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && rounds < 100000;
         ++i)
        rounds = rounds * 10 + unsigned(text[i] - '0');
    return rounds;
}

// Today as a catalog line writes dates ("%Y-%m-%d", UTC).
std::string Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
    return text;
}

// A name the server chooses for a submitted set: letters, digits, blanks, "-" and "_" of the
// announced file name without its extension, at most 64 of them.
std::string SafeSetName(const std::string& fileName)
{
    // Both kinds of slash are cut at, because a client may announce a full path in either style.
    // "C:\sets\My.Set.OrbalithQ" becomes "My.Set" after the last dot is cut, and then "MySet", as
    // the remaining dot is not among the kept characters.
    const size_t slash = fileName.find_last_of("/\\");
    std::string base = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    const size_t dot = base.rfind('.');
    if (dot != std::string::npos)
        base.resize(dot);
    std::string safe;
    for (char c : base) {
        if (std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '-' || c == '_')
            safe += c;
        if (safe.size() == 64)
            break;
    }
    while (!safe.empty() && safe.back() == ' ')
        safe.pop_back();
    while (!safe.empty() && safe.front() == ' ')
        safe.erase(safe.begin());
    // Answer joins this name to the served folder, so it must hold no separator and must not be
    // empty. A file name with no usable character gets the fixed name.
    return safe.empty() ? std::string("Submitted Set") : safe;
}

CScriptedReply Status(int status, const std::string& text)
{
    CScriptedReply reply = CScriptedReply::Text(text);
    reply.m_Status = status;
    return reply;
}

// What the request line and headers say.
struct CRequestHead {
    size_t m_BodyLength = 0;
    bool m_ExpectContinue = false;
    bool m_Chunked = false;
};

// Fills the request's recorded fields and returns what HandleConnection needs to receive the body.
// The head comes without its closing blank line, so the last header has no line break after it and
// that ends the loop. If a header is repeated, the last one wins.
CRequestHead ReadHead(const std::string& head, CRecordedRequest* request)
{
    CRequestHead read;
    size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    const size_t space1 = requestLine.find(' ');
    request->m_Method = requestLine.substr(0, space1);
    if (space1 != std::string::npos) {
        const size_t space2 = requestLine.find(' ', space1 + 1);
        // Without a second blank, space2 is npos and the length becomes huge; substr cuts it to
        // the end of the line, so "GET /catalog" still gives the path "/catalog".
        const std::string target = requestLine.substr(space1 + 1, space2 - space1 - 1);
        const size_t question = target.find('?');
        // The path is stored without its query but still percent-encoded. Scripted replies are
        // looked up by this raw form, and Answer decodes the file names itself.
        request->m_Path = target.substr(0, question);
        if (question != std::string::npos)
            request->m_Query = target.substr(question + 1);
    }
    while (lineEnd != std::string::npos) {
        const size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        const std::string line = head.substr(start, lineEnd == std::string::npos ? lineEnd : lineEnd - start);
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        const std::string key = Lower(line.substr(0, colon));
        const size_t valueStart = line.find_first_not_of(' ', colon + 1);
        const std::string value = valueStart == std::string::npos ? std::string() : line.substr(valueStart);
        if (key == "user-agent")
            request->m_UserAgent = value;
        else if (key == "accept-encoding")
            request->m_AcceptEncoding = value;
        else if (key == "content-type")
            request->m_ContentType = value;
        else if (key == "content-length")
            read.m_BodyLength = size_t(std::strtoull(value.c_str(), nullptr, 10));
        else if (key == "expect")
            read.m_ExpectContinue = Lower(value) == "100-continue";
        else if (key == "transfer-encoding")
            read.m_Chunked = Lower(value).find("chunked") != std::string::npos;
    }
    return read;
}

}  // namespace

// Returns the first part of that name, or null. The pointer refers into m_Parts and is valid only
// while the request lives and its parts are unchanged.
const CRecordedPart* CRecordedRequest::FindPart(const std::string& name) const
{
    for (const CRecordedPart& part : m_Parts)
        if (part.m_Name == name)
            return &part;
    return nullptr;
}

std::vector<std::string> CRecordedRequest::GetPartNames() const
{
    std::vector<std::string> names;
    for (const CRecordedPart& part : m_Parts)
        names.push_back(part.m_Name);
    return names;
}

// Writes the engine's text form, one tabbed line per field in the order given: "CWebResponse",
// "{", "Success=1", "}". Values are written as they are, so a line break in one would start a new
// line of the reply.
std::string MakeReplyText(const std::string& className, const std::vector<std::pair<std::string, std::string>>& fields)
{
    std::string text = className + "\n{\n";
    for (const auto& [key, value] : fields)
        text += "\t" + key + "=" + value + "\n";
    text += "}\n";
    return text;
}

CScriptedReply CScriptedReply::Text(const std::string& body, const std::string& contentType)
{
    CScriptedReply reply;
    reply.m_Body = body;
    reply.m_ContentType = contentType;
    return reply;
}

CScriptedReply CScriptedReply::Failure(const std::string& errorMessage)
{
    return Text(MakeReplyText("CWebResponse", {{"Success", "0"}, {"ErrorMessage", errorMessage}}));
}

// An empty session leaves the "SessionID" line out altogether instead of sending an empty value.
CScriptedReply CScriptedReply::Success(const std::string& sessionID)
{
    std::vector<std::pair<std::string, std::string>> fields;
    if (!sessionID.empty())
        fields.push_back({"SessionID", sessionID});
    fields.push_back({"Success", "1"});
    return Text(MakeReplyText("CWebResponse", fields));
}

CScriptedReply CScriptedReply::ServerError()
{
    CScriptedReply reply = Text("<html><body><h1>500 Internal Server Error</h1></body></html>\n", "text/html");
    reply.m_Status = 500;
    return reply;
}

CScriptedReply CScriptedReply::Empty() { return Text(std::string()); }

CScriptedReply CScriptedReply::OneByte() { return Text("x", "application/octet-stream"); }

// The body goes out in chunks with a pause between them, for clients that must cope with data
// trickling in. A chunk size of 0 is raised to 1, because SendReply advances by this size and
// would otherwise never get to the end.
CScriptedReply CScriptedReply::Slow(const std::string& body, size_t chunkBytes, int pauseMs)
{
    CScriptedReply reply = Text(body, "application/octet-stream");
    reply.m_Chunked = true;
    reply.m_ChunkBytes = std::max<size_t>(chunkBytes, 1);
    reply.m_ChunkPauseMs = pauseMs;
    return reply;
}

CScriptedReply CScriptedReply::Redirect(const std::string& location, int status)
{
    CScriptedReply reply = Text("Moved\n");
    reply.m_Status = status;
    reply.m_Location = location;
    return reply;
}

CLoopbackCatalogServer::CLoopbackCatalogServer() = default;

CLoopbackCatalogServer::~CLoopbackCatalogServer() { Stop(); }

// Calling this on a running server changes nothing and returns true, even for another port. Each
// failure after the pipe is made goes through Stop, which closes what was opened, so Start can be
// tried again.
bool CLoopbackCatalogServer::Start(uint16_t port)
{
    if (m_Listener >= 0)
        return true;
    // The pipe exists before the thread does, since every wait of the thread watches it for the
    // signal to stop.
    if (pipe2(m_WakePipe, O_CLOEXEC) != 0)
        return false;
    m_Listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_Listener < 0) {
        Stop();
        return false;
    }
    const int yes = 1;
    setsockopt(m_Listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Binding to the loopback address keeps the server reachable from this machine alone.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    socklen_t length = sizeof address;
    // With port 0 the system picks a free port, and getsockname reads back which one it was.
    // m_Port is set before the thread starts, so the thread can read it without the lock.
    if (bind(m_Listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(m_Listener, 16) != 0 ||
        getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        Stop();
        return false;
    }
    m_Port = ntohs(address.sin_port);
    m_Thread = std::thread([this] { Serve(); });
    return true;
}

// May be called more than once and without a successful Start: a thread that is not running is not
// joined, and handles already at -1 are not closed.
void CLoopbackCatalogServer::Stop()
{
    if (m_Thread.joinable()) {
        const char wake = 1;
        // The byte is never read, so the pipe stays readable and every later poll on it returns at
        // once. One write therefore ends whichever wait the thread is in: for a connection, for
        // request bytes or between chunks.
        [[maybe_unused]] ssize_t written = write(m_WakePipe[1], &wake, 1);
        m_Thread.join();
    }
    // The handles are closed after the join, because the thread polls them until it returns.
    for (int* handle : {&m_Listener, &m_WakePipe[0], &m_WakePipe[1]}) {
        if (*handle >= 0)
            close(*handle);
        *handle = -1;
    }
}

std::string CLoopbackCatalogServer::GetURL(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_Port) + path;
}

// A scripted reply takes the place of the built-in answer for that exact path, whatever the
// method, until ClearReply removes it. Setting it again replaces the earlier one.
void CLoopbackCatalogServer::SetReply(const std::string& path, const CScriptedReply& reply)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Script[path] = reply;
}

void CLoopbackCatalogServer::ClearReply(const std::string& path)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Script.erase(path);
}

void CLoopbackCatalogServer::SetSessionID(const std::string& sessionID)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_SessionID = sessionID;
}

void CLoopbackCatalogServer::AddLevelSet(const CServedLevelSet& set)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Sets.push_back(set);
    // An ID of 0 asks for the next free number. The counter then moves past the highest ID seen:
    // with the counter at 3, a set that brings ID 7 moves it to 8, while one that brings ID 2
    // leaves it at 3.
    if (m_Sets.back().m_ID == 0)
        m_Sets.back().m_ID = m_NextID;
    m_NextID = std::max(m_NextID, m_Sets.back().m_ID + 1);
}

void CLoopbackCatalogServer::AddImage(const std::string& name, const std::string& bytes)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Images[name] = bytes;
}

std::vector<std::string> CLoopbackCatalogServer::GetRatingsReceived() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Ratings;
}

void CLoopbackCatalogServer::ServeFolder(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Folder = folder;
}

std::vector<std::string> CLoopbackCatalogServer::GetLevelSetNames() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // The folder is read again on each call, so files put there while the server runs show up in
    // the next answer.
    ScanFolder();
    std::vector<std::string> names;
    for (const CServedLevelSet& set : m_Sets)
        names.push_back(set.m_Name);
    return names;
}

// Returns a copy made under the lock, so the caller can look through it while the thread records
// more requests.
std::vector<CRecordedRequest> CLoopbackCatalogServer::GetRequests() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Requests;
}

size_t CLoopbackCatalogServer::GetRequestCount() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Requests.size();
}

void CLoopbackCatalogServer::ClearRequests()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Requests.clear();
}

// With the lock held: set files of the folder that are not held yet join the sets.
void CLoopbackCatalogServer::ScanFolder() const
{
    if (m_Folder.empty())
        return;
    std::error_code error;
    std::vector<std::filesystem::path> files;
    // The error code makes a missing or unreadable folder count as empty instead of throwing.
    // Files still being written end in ".part", so the extension test passes over them.
    for (const auto& entry : std::filesystem::directory_iterator(m_Folder, error))
        if (entry.is_regular_file(error) && entry.path().extension() == SetExtension)
            files.push_back(entry.path());
    // Directory order is unspecified; sorting gives new files their IDs in the same order on every
    // machine.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        const std::string name = file.stem().string();
        bool held = false;
        // A file is matched to a held set by name alone. This keeps a submitted set from being
        // added a second time from its own file, and it also means that later changes to a known
        // file are not picked up.
        for (const CServedLevelSet& set : m_Sets)
            held = held || set.m_Name == name;
        if (held)
            continue;
        CServedLevelSet set;
        set.m_ID = m_NextID++;
        set.m_Name = name;
        set.m_Author = "Loopback";
        std::ifstream in(file, std::ios::binary);
        set.m_Bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        set.m_Rounds = CountRounds(set.m_Bytes);
        m_Sets.push_back(set);
    }
}

// Takes the lock itself, and std::mutex cannot be locked twice by one thread, so callers must not
// hold it. The reply is a property block followed directly by the CSV lines, the first naming the
// columns.
std::string CLoopbackCatalogServer::MakeCatalogReply() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    ScanFolder();
    std::string text = MakeReplyText("CCatalogWebResponse", {{"SessionID", m_SessionID},
                                                             {"Success", "1"},
                                                             {"Catalog URL", GetURL("/catalog")},
                                                             {"Download URL", GetURL("/sets/")},
                                                             {"Submit URL", GetURL("/submit")},
                                                             {"Image URL", GetURL("/images/")},
                                                             {"Rate URL", GetURL("/rate")}});
    text += "ID,Name,Author,Description,Tags,Rounds,Date,GameVersion\n";
    for (const CServedLevelSet& set : m_Sets) {
        // Commas would shift the columns, so the text fields pass through CsvField: "Deep Dive,
        // Volume 2" is listed as "Deep Dive; Volume 2".
        text += std::to_string(set.m_ID) + "," + CsvField(set.m_Name) + "," + CsvField(set.m_Author) + "," +
                CsvField(set.m_Description) + "," + CsvField(set.m_Tags) + "," + std::to_string(set.m_Rounds) + "," +
                CsvField(set.m_Date) + "," + std::to_string(set.m_GameVersion) + "\n";
    }
    return text;
}

// A pause that Stop can cut short: true means the server is stopping, false that the time went by.
bool CLoopbackCatalogServer::WaitForStop(int milliseconds)
{
    pollfd wake{m_WakePipe[0], POLLIN, 0};
    return poll(&wake, 1, milliseconds) > 0;
}

// The thread's loop. Connections are handled one after another, so while one is being served the
// others wait in the listener's queue. The stop signal is checked before the listener, so no new
// connection is taken once Stop has been called.
void CLoopbackCatalogServer::Serve()
{
    for (;;) {
        pollfd waits[2] = {{m_WakePipe[0], POLLIN, 0}, {m_Listener, POLLIN, 0}};
        if (poll(waits, 2, -1) < 0)
            continue;
        if (waits[0].revents)
            return;
        if (!(waits[1].revents & POLLIN))
            continue;
        const int connection = accept4(m_Listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        HandleConnection(connection);
        close(connection);
    }
}

// Receives one request, records it and sends the answer. Serve closes the socket afterwards, so
// each early return just leaves. Requests that are refused, cut off or too slow do not appear in
// GetRequests.
void CLoopbackCatalogServer::HandleConnection(int socket)
{
    const CClock::time_point deadline = CClock::now() + std::chrono::milliseconds(RequestMilliseconds);
    std::string received;
    size_t headerEnd = std::string::npos;
    CRequestHead head;
    CRecordedRequest request;
    for (;;) {
        // Each pass first examines what has arrived and then receives more. Once the end of the
        // headers is found this block is not entered again, so the head is read once and "100
        // Continue" is sent at most once.
        if (headerEnd == std::string::npos) {
            headerEnd = received.find("\r\n\r\n");
            const bool complete = headerEnd != std::string::npos;
            // While the end of the headers is missing, everything received counts as header, so a
            // client that never ends them is stopped too.
            if (complete ? headerEnd > MaxHeaderBytes : received.size() > MaxHeaderBytes) {
                SendReply(socket, Status(431, "Header too large\n"));
                return;
            }
            if (complete) {
                head = ReadHead(received.substr(0, headerEnd), &request);
                // The body's end is known from Content-Length alone, so a chunked request cannot
                // be received and is refused.
                if (head.m_Chunked) {
                    SendReply(socket, Status(411, "A length is required\n"));
                    return;
                }
                // Refused before "100 Continue" goes out, so a client that waits for it does not
                // send the large body.
                if (head.m_BodyLength > MaxBodyBytes) {
                    SendReply(socket, Status(413, "Too large\n"));
                    return;
                }
                if (head.m_ExpectContinue)
                    SendAll(socket, "HTTP/1.1 100 Continue\r\n\r\n");
            }
        }
        // The 4 is the blank line that ends the headers: with headerEnd at 120 and a body of 30
        // bytes, the request is complete at 154. Bytes beyond that are ignored, as a connection
        // carries one request.
        if (headerEnd != std::string::npos && received.size() >= headerEnd + 4 + head.m_BodyLength) {
            request.m_Body = received.substr(headerEnd + 4, head.m_BodyLength);
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - CClock::now()).count();
        if (left <= 0)
            return;  // too slow: dropped without an answer
        pollfd waits[2] = {{m_WakePipe[0], POLLIN, 0}, {socket, POLLIN, 0}};
        if (poll(waits, 2, int(left)) <= 0 || waits[0].revents)
            return;
        char buffer[65536];
        const ssize_t got = recv(socket, buffer, sizeof buffer, 0);
        if (got <= 0)
            return;
        received.append(buffer, size_t(got));
    }
    if (Lower(request.m_ContentType).rfind("multipart/form-data", 0) == 0)
        request.m_Parts = ParseMultipart(request.m_Body, Parameter(request.m_ContentType, "boundary"));
    {
        // Recorded before the answer is sent, so a test that has received its reply will find the
        // request in the list. The lock is released before Answer, which takes it again.
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Requests.push_back(request);
    }
    SendReply(socket, Answer(request));
}

// Chooses the reply: a scripted one first, then the built-in catalog, downloads, images, ratings
// and submissions. Shared state is read and changed under the lock, and replies are returned as
// copies, so sending them does not hold up the test's own calls.
CScriptedReply CLoopbackCatalogServer::Answer(const CRecordedRequest& request)
{
    {
        // This inner block gives the lock back before the paths below, which lock for themselves
        // or call MakeCatalogReply, which does.
        std::lock_guard<std::mutex> lock(m_Mutex);
        const auto scripted = m_Script.find(request.m_Path);
        if (scripted != m_Script.end())
            return scripted->second;
    }
    // A missing part and an empty one both give an empty string. Where a field may be empty but
    // has to be sent, the checks below use FindPart instead.
    auto field = [&](const char* name) {
        const CRecordedPart* part = request.FindPart(name);
        return part ? part->m_Bytes : std::string();
    };
    const CScriptedReply notFound = Status(404, "Not found\n");

    if (request.m_Path == "/catalog") {
        if (request.m_Method != "POST" || field("CCatalogWebResponse") != "1")
            return CScriptedReply::Failure("ERROR: Not a catalog request");
        return CScriptedReply::Text(MakeCatalogReply());
    }
    if (request.m_Path.rfind("/sets/", 0) == 0 && request.m_Method == "GET") {
        const std::string file = PercentDecode(request.m_Path.substr(6));
        std::string name;
        // Both extensions lead to the same set and the same bytes. The name is then compared
        // exactly, including its case.
        if (EndsWith(file, SetExtension))
            name = file.substr(0, file.size() - std::strlen(SetExtension));
        else if (EndsWith(file, SiblingSetExtension))
            name = file.substr(0, file.size() - std::strlen(SiblingSetExtension));
        else
            return notFound;
        std::lock_guard<std::mutex> lock(m_Mutex);
        ScanFolder();
        for (const CServedLevelSet& set : m_Sets)
            if (set.m_Name == name)
                return CScriptedReply::Text(set.m_Bytes, "application/octet-stream");
        return notFound;
    }
    if (request.m_Path.rfind("/images/", 0) == 0 && request.m_Method == "GET") {
        std::lock_guard<std::mutex> lock(m_Mutex);
        const auto image = m_Images.find(PercentDecode(request.m_Path.substr(8)));
        if (image == m_Images.end())
            return notFound;
        return CScriptedReply::Text(image->second, "image/jpeg");
    }
    if (request.m_Path == "/rate") {
        if (request.m_Method != "POST" || field("action") != "update" || !request.FindPart("SessionID") ||
            !request.FindPart("ratings"))
            return CScriptedReply::Failure("ERROR: Not a ratings update");
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Ratings are kept as the raw text sent, in order of arrival, for GetRatingsReceived to
        // return.
        m_Ratings.push_back(field("ratings"));
        return CScriptedReply::Success();
    }
    if (request.m_Path == "/submit") {
        const CRecordedPart* file = request.FindPart("file");
        if (request.m_Method != "POST" || field("ispostback") != "1" || field("ResponseFormat") != "Property" ||
            !request.FindPart("email") || !file || !file->m_HasFileName || file->m_Bytes.empty())
            return CScriptedReply::Failure("ERROR: No level set was sent.<br>Please try again.");
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Files already in the folder join the sets first, so their names count as taken. The lock
        // is held from here until the set is added, so the chosen name stays free.
        ScanFolder();
        const std::string base = SafeSetName(file->m_FileName);
        std::string name = base;
        // Numbers are tried on the base name: with "Reef" and "Reef 2" held, a new "reef" becomes
        // "reef 3". Case is ignored here, unlike in downloads, so no submission gets a name that
        // differs from a held one by case alone.
        for (int n = 2;; ++n) {
            bool taken = false;
            for (const CServedLevelSet& set : m_Sets)
                taken = taken || Lower(set.m_Name) == Lower(name);
            if (!taken)
                break;
            name = base + " " + std::to_string(n);
        }
        CServedLevelSet set;
        set.m_ID = m_NextID++;
        set.m_Name = name;
        set.m_Author = "Loopback";
        set.m_Bytes = file->m_Bytes;
        set.m_Rounds = CountRounds(set.m_Bytes);
        set.m_Date = Today();
        m_Sets.push_back(set);
        if (!m_Folder.empty()) {
            // Written whole, then renamed, so a listing never sees half a file.
            const std::filesystem::path target = std::filesystem::path(m_Folder) / (name + SetExtension);
            const std::filesystem::path temporary = target.string() + ".part";
            {
                // The inner block closes the stream, and so writes out its buffer, before the file
                // is renamed.
                std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
                out.write(set.m_Bytes.data(), std::streamsize(set.m_Bytes.size()));
            }
            // A failed rename is not reported: the set is already in m_Sets and is served from
            // memory either way.
            std::error_code error;
            std::filesystem::rename(temporary, target, error);
        }
        return CScriptedReply::Success();
    }
    return notFound;
}

// Sends the body in one piece with its length, or in chunks. Compression is decided by the reply
// alone, not by what the client said it accepts, and happens first, so lengths and chunks count
// the compressed bytes.
void CLoopbackCatalogServer::SendReply(int socket, const CScriptedReply& reply)
{
    const std::string body = reply.m_Gzip ? Gzip(reply.m_Body) : reply.m_Body;
    std::string head = "HTTP/1.1 " + std::to_string(reply.m_Status) + " " + ReasonPhrase(reply.m_Status) + "\r\n";
    head += "Content-Type: " + reply.m_ContentType + "\r\n";
    head += "Connection: close\r\n";
    if (!reply.m_Location.empty())
        head += "Location: " + reply.m_Location + "\r\n";
    if (reply.m_Gzip)
        head += "Content-Encoding: gzip\r\n";
    if (!reply.m_Chunked) {
        head += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
        SendAll(socket, head + body);
        return;
    }
    head += "Transfer-Encoding: chunked\r\n\r\n";
    if (!SendAll(socket, head))
        return;
    // A body of 10 bytes with chunks of 4 goes out as 4, 4 and 2. The pause comes before each
    // chunk but the first, and a stop during it leaves without the closing chunk, so the client
    // sees a reply that was cut off.
    for (size_t at = 0; at < body.size(); at += reply.m_ChunkBytes) {
        if (at > 0 && reply.m_ChunkPauseMs > 0 && WaitForStop(reply.m_ChunkPauseMs))
            return;
        const size_t count = std::min(reply.m_ChunkBytes, body.size() - at);
        char size[32];
        // Chunk sizes are written in hexadecimal, as HTTP requires: 16 bytes are announced as
        // "10".
        std::snprintf(size, sizeof size, "%zx\r\n", count);
        if (!SendAll(socket, size) || !SendAll(socket, body.data() + at, count) || !SendAll(socket, "\r\n"))
            return;
    }
    // A chunk of size 0 marks the end of the body; for an empty body it is the only one sent.
    SendAll(socket, "0\r\n\r\n");
}

// Builds the reply without starting the server, so no socket or thread is involved. AddLevelSet
// stores a copy and numbers that copy, so the same local set can be changed and added again: the
// second one keeps the author, tags and 12 rounds of the first.
std::string MakeTwoSetCatalogReply()
{
    CLoopbackCatalogServer server;
    CServedLevelSet set;
    set.m_Name = "Deep Dive, Volume 2";
    set.m_Author = "Seed";
    set.m_Tags = "kids;fast";
    set.m_Rounds = 12;
    server.AddLevelSet(set);
    set.m_Name = "Zarn Reef";
    set.m_GameVersion = 2;
    server.AddLevelSet(set);
    return server.MakeCatalogReply();
}
