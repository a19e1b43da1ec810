// The catalog's directory of URLs, its lines, the catalog request and its cache, and its text
// helpers.
#include "game/catalog/CatalogData.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <unordered_set>

#include "game/core/OwnedArrays.h"
#include "game/core/RoundSet.h"
#include "game/frontend/FrontEndServices.h"
#include "game/progress/Quests.h"
#include "game/progress/Ratings.h"
#include "game/progress/Stats.h"
#include "game/progress/UserDataFiles.h"
#include "image/Frame.h"
#include "object/ClassInfo.h"
#include "object/ObjectStream.h"
#include "object/Property.h"
#include "object/PropertyDeclaration.h"
#include "runtime/Command.h"
#include "runtime/Config.h"
#include "runtime/FileTools.h"
#include "runtime/MemFile.h"
#include "runtime/SaveFailures.h"

// Gets the level catalog from the server or its cache and fills it with lines, one per level set.
// A request empties the catalog; its reply is an object followed by comma-separated text, whose
// first line names the columns. ProcessCatalogReply stores the reply, updates the addresses,
// caches the page and reads the lines; the cache path loads the same bytes and reads them the same
// way. Both end by adding the local sets, which must come last because they skip names already
// listed. Data from outside is bounded in line length, line count, list items and tags.
const CJString CommaString(",");
const char* const CatalogCacheFileName = "catalogx.bin";

IMPLEMENT_PERSISTENT_CLASS(CCatalogWebResponse, 1.0f)

void CCatalogWebResponse::AddProperties()
{
    // These strings are the keys in the server's reply and in the saved stats, so changing one
    // loses the values stored under it.
    auto d = Declare<CCatalogWebResponse>();
    d.String("Catalog URL", &CCatalogWebResponse::m_CatalogURL);
    d.String("Download URL", &CCatalogWebResponse::m_DownloadURL);
    d.String("Submit URL", &CCatalogWebResponse::m_SubmitURL);
    d.String("Image URL", &CCatalogWebResponse::m_ImageURL);
    d.String("Rate URL", &CCatalogWebResponse::m_RateURL);
    d.Bool("Can Test PreRelease Levels", &CCatalogWebResponse::m_CanTestPreReleaseLevels);
    d.Bool("Can Apply Star Tags", &CCatalogWebResponse::m_CanApplyStarTags);
    d.String("New Build Message", &CCatalogWebResponse::m_NewBuildMessage);
    d.String("Pop Up Message", &CCatalogWebResponse::m_PopUpMessage);
}

CCatalogWebResponse::CCatalogWebResponse() { InitProperties(); }
CCatalogWebResponse::~CCatalogWebResponse() { FreeProperties(); }

// Returns the directory held by the stats, making a new one when it is missing or of another
// class; the stats own it. The setting is written in on every call, so a catalog address taken
// from a reply lasts only until the next call.
CCatalogWebResponse* CCatalogWebResponse::URLDirectory(CStats* stats)
{
    auto* directory = TemplateSafeCast<CCatalogWebResponse>(stats->m_pURLDirectory);
    if (!directory) {
        directory = new CCatalogWebResponse;
        directory->ResetToDefault();
        delete stats->m_pURLDirectory;
        stats->m_pURLDirectory = directory;
    }
    // The catalog server has no address of its own here: the setting names it.
    CJString url;
    ConfigFile.GetString("Catalog URL", &url);
    directory->m_CatalogURL = url;
    return directory;
}

void CCatalogWebResponse::UpdateURLDirectory(CStats* stats, const CCatalogWebResponse* reply)
{
    if (!reply)
        return;
    // Copy brings over the whole reply, flags and messages included, so the five addresses are
    // saved before it and put back after it where needed. A reply with a good image address and an
    // empty rate address changes the first and keeps the old second.
    CCatalogWebResponse* directory = URLDirectory(stats);
    // Addresses come from outside and are kept in "Stats.dat": one that is not http or https
    // (a local file, another scheme, nothing at all) leaves the entry as it was.
    CJString CCatalogWebResponse::*const urls[] = {
        &CCatalogWebResponse::m_CatalogURL, &CCatalogWebResponse::m_DownloadURL, &CCatalogWebResponse::m_SubmitURL,
        &CCatalogWebResponse::m_ImageURL, &CCatalogWebResponse::m_RateURL};
    CJString kept[5];
    for (unsigned int i = 0; i < 5; ++i)
        kept[i] = directory->*urls[i];
    directory->Copy(reply);
    for (unsigned int i = 0; i < 5; ++i)
        if (!IsWebURL(reply->*urls[i]))
            directory->*urls[i] = kept[i];
}

// Empty pieces in the middle are kept, one at the end is not: "a,,b" gives "a", "", "b", while
// "a," gives just "a". The output is emptied first, so an array can be used again.
void Explode(const CJString& separator, const CJString& text, CArrayNonPOD<CJString>* out)
{
    out->Set(nullptr, 0);
    // An empty separator would not move the position forward, so it yields no pieces.
    if (separator.IsEmpty())
        return;
    uint32_t position = 0;
    for (;;) {
        const int32_t found = text.FindString(separator, position);
        if (found < 0)
            break;
        out->Add(text.Mid(position, uint32_t(found) - position));
        position = uint32_t(found) + separator.GetLen();
    }
    if (position < text.GetLen())
        out->Add(text.Mid(position));
}

// The reverse of Explode except for an empty last item: "a" and "" join to "a,", which splits back
// to "a" alone.
CJString Implode(const CJString& separator, const CArrayNonPOD<CJString>* items)
{
    CJString joined;
    for (uint32_t i = 0; i < items->GetCount(); ++i) {
        if (i > 0)
            joined += separator;
        joined += (*items)[i];
    }
    return joined;
}

// Accepts decimal digits with blanks around them; signs, letters and an empty text are refused. On
// failure *id is left untouched.
bool ReadAlsoLikeID(CJString text, unsigned int* id)
{
    text.LTrim();
    text.RTrim();
    if (text.IsEmpty())
        return false;
    uint64_t value = 0;
    for (uint32_t i = 0; i < text.GetLen(); ++i) {
        const uint16_t c = text.GetCharacter(i);
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
        // Tested after every digit, so the 64-bit value cannot wrap however long the text is.
        // 4294967295 is accepted, 4294967296 is not.
        if (value > std::numeric_limits<uint32_t>::max())
            return false;
    }
    *id = unsigned(value);
    return true;
}

void GetCurrentPlayersTags(CStats* stats, CArrayNonPOD<CJString>* tags)
{
    CPlayerStats* player = stats->GetCurrentPlayer();
    CArrayNonPOD<CJString> pieces;
    for (unsigned int i = 0; i < player->m_NumLevelSets; ++i) {
        const CJString given = CRatingData::OfSet(player->m_LevelSets[i])->GetTags();
        if (given.IsEmpty())
            continue;
        // One array serves all the sets, since Explode empties it before filling it.
        Explode(CJString(";"), given, &pieces);
        for (const CJString& piece : pieces) {
            bool held = false;
            for (const CJString& tag : *tags)
                held = held || tag.Compare(piece) == 0;
            if (held)
                continue;
            CJString titled(piece);
            titled.ConvertToTitleCase();
            tags->Add(titled);
        }
    }
}

// The session ID is looked for while the text is still whole. Bounding first could cut the ID, and
// the remaining part would no longer match.
CJString ServerTextForDisplay(const CJString& text, bool keepLineBreaks)
{
    return PlainBoundedText(WithoutSecret(text, CStats::Instance()->m_SessionID), keepLineBreaks);
}

// ---- CCatalogLineFromServer ----

IMPLEMENT_PERSISTENT_CLASS(CCatalogLineFromServer, 1.0f)

void CCatalogLineFromServer::AddProperties()
{
    using C = CCatalogLineFromServer;
    // CCsvReader finds these by the column names in the header, so the strings must match the
    // server's spelling. The installed and on-server marks and the image are not declared, so no
    // column can set them.
    auto d = Declare<C>();
    d.Uint("ID", &C::m_ID);
    d.String("Name", &C::m_Name);
    d.String("Description", &C::m_Description);
    d.String("Author", &C::m_Author);
    d.String("Tags", &C::m_Tags);
    d.String("imageurl", &C::m_ImageURL);
    d.Uint("Rounds", &C::m_Rounds);
    d.String("Date", &C::m_Date);
    d.Float("overall_rating", &C::m_OverallRating);
    d.Int("overall_ratings", &C::m_OverallRatings);
    d.Float("fun_rating", &C::m_FunRating);
    d.Int("fun_ratings", &C::m_FunRatings);
    d.Float("graphics_rating", &C::m_GraphicsRating);
    d.Int("graphics_ratings", &C::m_GraphicsRatings);
    d.Uint("Downloads", &C::m_Downloads);
    d.Uint("GameVersion", &C::m_GameVersion);
    d.Int("Featured", &C::m_Featured);
    d.Bool("Prerelease", &C::m_Prerelease);
    d.String("also_like", &C::m_AlsoLike);
    d.Uint("required_build", &C::m_RequiredBuild);
}

CCatalogLineFromServer::CCatalogLineFromServer() { InitProperties(); }

CCatalogLineFromServer::~CCatalogLineFromServer()
{
    // The image is no declared property, so FreeProperties does not know of it and it is deleted
    // by hand.
    delete m_pImage;
    FreeProperties();
}

namespace {

// Adds the tags of a ";" list that the master list lacks (ignoring case), in title case. seen,
// when given, holds the tags (in lower case) one reading has already looked up: the master list
// is searched item by item, so a reply's tags are each searched for once.
void AddTagsToMaster(const CJString& tagText, std::unordered_set<std::string>* seen)
{
    CDynamicList* master = CRatingData::GetTagList();
    CArrayNonPOD<CJString> tags;
    Explode(CJString(";"), tagText, &tags);
    for (uint32_t i = 0; i < tags.GetCount(); ++i) {
        // The list's growth from replies is bounded.
        if (master->GetNumItems() >= MaxMasterTags)
            return;
        if (tags[i].IsEmpty())
            continue;
        if (seen) {
            // Lower-cased for the lookup only, so "Fun" and "FUN" in one reply cost a single
            // search of the master list.
            std::string key(tags[i].GetCharPtr());
            for (char& c : key)
                c = char(std::tolower(static_cast<unsigned char>(c)));
            if (!seen->insert(std::move(key)).second)
                continue;
        }
        // With no seen set this is the sole guard against adding a tag twice.
        if (master->Find(tags[i]) != CVirtualArray::NotFound)
            continue;
        CJString tag = tags[i];
        tag.ConvertToTitleCase();
        master->Add(tag);
    }
}

}  // namespace

void CCatalogLineFromServer::AddTagsToMasterTagList() { AddTagsToMaster(m_Tags, nullptr); }

// ---- CCatalog ----

bool CCatalog::s_HasGoneOnline = false;

IMPLEMENT_PERSISTENT_CLASS(CCatalog, 1.0f)

void CCatalog::AddProperties()
{
    auto d = Declare<CCatalog>();
    d.PropertyArray("LevelSets", &CCatalog::m_NumLevelSets, &CCatalog::m_LevelSets,
                    CPObjectElement<CCatalogLineFromServer>("LevelSet"))
        .Capacity(&CCatalog::m_LevelSetsCapacity);
}

CCatalog::CCatalog() { InitProperties(); }

CCatalog::~CCatalog()
{
    delete m_pLastWebResponse;
    FreeProperties();
}

// Built at the first call and kept until the program ends; callers must not delete it.
CCatalog* CCatalog::Instance()
{
    static CCatalog s_Catalog;
    return &s_Catalog;
}

// Inserting at the present count appends. The catalog takes over the line, which must come from
// new, as DeleteAllLevelSets later frees it.
void CCatalog::AddLevelSet(CCatalogLineFromServer* line)
{
    InsertOwned(this, &CCatalog::m_NumLevelSets, &CCatalog::m_LevelSets, m_NumLevelSets, line);
}

// Works from the back, so no remaining entry has to move down. Pointers got from the look-ups
// below are dead after this.
void CCatalog::DeleteAllLevelSets()
{
    while (m_NumLevelSets)
        RemoveOwned(this, &CCatalog::m_NumLevelSets, &CCatalog::m_LevelSets, m_NumLevelSets - 1, true);
}

CCatalogLineFromServer* CCatalog::GetLevelSetByID(unsigned int id) const
{
    for (unsigned int i = 0; i < m_NumLevelSets; ++i)
        if (m_LevelSets[i] && m_LevelSets[i]->m_ID == id)
            return m_LevelSets[i];
    return nullptr;
}

// Ignores case and gives the first match, or -1. Empty slots are passed over, so the index is one
// into m_LevelSets and can be used directly.
int CCatalog::FindLevelSetByName(const CJString& name) const
{
    for (unsigned int i = 0; i < m_NumLevelSets; ++i)
        if (m_LevelSets[i] && m_LevelSets[i]->m_Name.CompareNoCase(name) == 0)
            return int(i);
    return -1;
}

CCatalogLineFromServer* CCatalog::GetLevelSetByName(const CJString& name) const
{
    const int index = FindLevelSetByName(name);
    return index < 0 ? nullptr : m_LevelSets[index];
}

// Takes ownership of the reply. Handing in the one already held is allowed and does not delete it.
// A null or failed reply clears s_HasGoneOnline; a good one does not set it here.
void CCatalog::SetLastWebResponse(CWebResponse* response)
{
    if (response != m_pLastWebResponse)
        delete m_pLastWebResponse;
    m_pLastWebResponse = response;
    if (!response || !response->m_Success)
        s_HasGoneOnline = false;
}

// ---- CWebConnectionInfo ----

CWebConnectionInfo* CWebConnectionInfo::s_pActiveWebConnectionInfo = nullptr;

IMPLEMENT_PERSISTENT_CLASS(CWebConnectionInfo, 1.0f)

void CWebConnectionInfo::AddProperties()
{
    auto d = Declare<CWebConnectionInfo>();
    d.String("Session ID", &CWebConnectionInfo::m_SessionID);
    d.String("Catalog URL", &CWebConnectionInfo::m_CatalogURL);
    d.String("Preview Image URL", &CWebConnectionInfo::m_PreviewImageURL);
    d.String("Download Roundset URL", &CWebConnectionInfo::m_DownloadRoundsetURL);
}

CWebConnectionInfo::CWebConnectionInfo()
{
    InitProperties();
    // The newest object becomes the active one.
    s_pActiveWebConnectionInfo = this;
}

CWebConnectionInfo::~CWebConnectionInfo()
{
    s_pActiveWebConnectionInfo = nullptr;
    FreeProperties();
}

// ---- Text helpers ----

void MergeArraysCaseInsensative(CArrayNonPOD<CJString>* into, const CArrayNonPOD<CJString>* from)
{
    // Items are compared with those present at the start, not with ones added here, so an item
    // that stands twice in from and was not in into is added twice.
    const uint32_t before = into->GetCount();
    for (uint32_t i = 0; i < from->GetCount(); ++i) {
        bool found = false;
        for (uint32_t j = 0; j < before && !found; ++j)
            found = (*into)[j].CompareNoCase((*from)[i]) == 0;
        if (!found)
            into->Add((*from)[i]);
    }
}

// ---- CCsvReader ----

namespace {

// The pieces of text between separators, at most max of them (the rest of the text is not split).
void SplitBounded(const CJString& separator, const CJString& text, unsigned int max, CArrayNonPOD<CJString>* out)
{
    // With a limit of 2, "a,b,c" gives "a" and "b". There is no quoting, so a separator inside a
    // value starts a new field. The separator must not be empty; the reader's constructor sees to
    // that.
    out->Set(nullptr, 0);
    uint32_t position = 0;
    while (out->GetCount() < max) {
        const int32_t found = text.FindString(separator, position);
        if (found < 0) {
            if (position < text.GetLen())
                out->Add(text.Mid(position));
            return;
        }
        out->Add(text.Mid(position, uint32_t(found) - position));
        position = uint32_t(found) + separator.GetLen();
    }
}

}  // namespace

CCsvReader::CCsvReader(CClassInfo* classInfo, CJString headerLine, CJString separator)
    : m_Separator(separator), m_pClassInfo(classInfo)
{
    if (m_Separator.IsEmpty())
        m_Separator = CommaString;
    CArrayNonPOD<CJString> names;
    SplitBounded(m_Separator, headerLine, MaxCatalogColumns, &names);
    // An unknown column gets a null entry and is not dropped, which keeps the columns in step with
    // the fields. With header "ID,Foo,Name", the line "7,x,Bob" still puts "Bob" into the name.
    for (uint32_t i = 0; i < names.GetCount(); ++i)
        m_Columns.push_back(classInfo ? classInfo->FindProperty(names[i].GetCharPtr()) : nullptr);
}

// The target goes back to its defaults first, so a line with too few fields leaves defaults and no
// values from an earlier line. Fields beyond the last column are ignored.
void CCsvReader::ExtracDataFromLine(CJString line, CObject* target)
{
    if (!target)
        return;
    target->ResetToDefault();
    CArrayNonPOD<CJString> fields;
    SplitBounded(m_Separator, line, unsigned(m_Columns.size()), &fields);
    for (uint32_t i = 0; i < fields.GetCount() && i < m_Columns.size(); ++i)
        if (m_Columns[i])
            m_Columns[i]->SetValueFromAscii(AsInstanceData(target), fields[i].GetCharPtr(), nullptr);
}

// ---- The catalog request and its reply ----

namespace {

// One line of at most MaxCatalogLineBytes bytes: ends at CR LF, CR or LF; a last line without
// an end is returned. A longer line is passed over without being kept (*tooLong). False at the
// end of the buffer.
bool ReadBoundedLine(CFileBuf* buffer, CJString* line, bool* tooLong)
{
    line->Empty();
    *tooLong = false;
    // The start is remembered because whole chunks are read, mostly past the end of the line; the
    // final seek goes to the start plus the bytes that belong to the line.
    const int64_t start = buffer->GetPosition();
    if (start < 0)
        return false;
    std::string bytes;
    int64_t consumed = 0;
    bool any = false;
    char chunk[4096];
    for (;;) {
        const size_t got = buffer->Read(chunk, sizeof chunk);
        // Nothing read at the first try means the end of the buffer. Later it means the last line
        // had no line end, and what was gathered is returned.
        if (got == 0) {
            if (!any)
                return false;
            break;
        }
        any = true;
        size_t end = 0;
        while (end < got && chunk[end] != '\r' && chunk[end] != '\n')
            ++end;
        if (!*tooLong) {
            // Checked before appending, so no more than the limit is held. From then on the line
            // is only skipped, and the swap releases its memory at once.
            if (bytes.size() + end > MaxCatalogLineBytes) {
                *tooLong = true;
                std::string().swap(bytes);
            } else {
                bytes.append(chunk, end);
            }
        }
        consumed += int64_t(end);
        if (end < got) {
            // The line end counts as consumed but is not kept: "ab" with CR LF takes 4 bytes and
            // returns 2.
            ++consumed;
            if (chunk[end] == '\r') {
                char next = 0;
                // A CR may be the last byte of the chunk, so one more byte is read to see whether
                // an LF follows. If it is another character, the seek below gives it back.
                if (end + 1 < got ? chunk[end + 1] == '\n' : (buffer->Read(&next, 1) == 1 && next == '\n'))
                    ++consumed;
            }
            break;
        }
    }
    buffer->SeekAbsolute(start + consumed);
    if (!*tooLong)
        line->Set(bytes.data(), uint32_t(bytes.size()));
    return true;
}

// Keeps the first MaxCatalogListItems items of a ";" list.
void BoundList(CJString* list)
{
    // Steps past one ";" per item. If the limit were 2, "a;b;c" would leave position at 4 and be
    // cut to its first 3 characters, "a;b". A list within the limit returns early, unchanged.
    uint32_t position = 0;
    for (unsigned int items = 0; items < MaxCatalogListItems; ++items) {
        const int32_t found = list->FindString(";", position);
        if (found < 0)
            return;
        position = uint32_t(found) + 1;
    }
    *list = list->Mid(0, position - 1);
}

// Averages from outside: anything but a finite number reads as no rating, so that orderings
// over them stay orderings.
float FiniteOrZero(float value) { return std::isfinite(value) ? value : 0.0f; }

// The file-name part of a level-set list name.
CJString SetNamePart(const CJString& listName) { return CJString(GetFileNameFromPathName(listName.GetCharPtr())); }

// The file names of the level-set list's sets: list names of the player's sets are whole
// paths, so the list's own look-up by name would never find them.
std::vector<CJString> LocalSetNames()
{
    // Gathered once per reply, so that checking each line does not go through the paths again.
    std::vector<CJString> names;
    CRoundSetList* list = CRoundSetList::Instance();
    for (unsigned int i = 0; i < list->GetNumItems(); ++i)
        names.push_back(SetNamePart(list->GetJString(i)));
    return names;
}

bool IsSetInstalled(const std::vector<CJString>& localNames, const CJString& name)
{
    for (const CJString& local : localNames)
        if (local.CompareNoCase(name) == 0)
            return true;
    return false;
}

// Hands the finished transfer to the reply's processing.
class CCatalogRequestDone : public CCommand {
public:
    // Holds a bare pointer, so the transfer must still exist when the command runs.
    explicit CCatalogRequestDone(CWebTransfer* transfer) : m_pTransfer(transfer) {}
    void Execute() override { ProcessCatalogDataFromServer(m_pTransfer); }

private:
    CWebTransfer* m_pTransfer;
};

}  // namespace

// The size limit, the done command and the form field are set before Begin, as the transfer may
// use them from then on. The result arrives later through ProcessCatalogDataFromServer.
CWebTransfer* BeginCatalogRequest()
{
    // A reply that fails leaves no server lines behind.
    CCatalog::Instance()->DeleteAllLevelSets();
    auto* transfer = new CWebTransfer;
    transfer->SetMaxBodySize(CWebTransfer::MaxReplyBytes);
    transfer->SetDoneCommand(new CCatalogRequestDone(transfer));
    transfer->AddFormField_LinkedListBased("CCatalogWebResponse", "1");
    transfer->Begin(CCatalogWebResponse::URLDirectory(CStats::Instance())->m_CatalogURL);
    return transfer;
}

void ProcessCatalogDataFromServer(CWebTransfer* transfer)
{
    if (!transfer)
        return;
    // The object must be made before the page is detached: it is read from the page, and the
    // position it leaves marks where the catalog lines begin.
    CWebResponse* reply = transfer->CreateWebResponseObjectFromPageDownloaded();
    ProcessCatalogReply(reply, transfer->DetachWebPageDownloaded());
}

// Takes over both arguments: the catalog keeps the reply and the stream holds the page. Either may
// be null, and the local sets are added in that case too.
void ProcessCatalogReply(CWebResponse* reply, CMemFileBuf* page)
{
    CObjectStream stream;
    if (page) {
        // The reader stopped just after the object text: the lines follow from there.
        const int64_t position = page->GetPosition();
        stream.Open(page, FILE_READ, CObjectStream::eReferencesOff);
        stream.SetDataIsFromOutside(true);
        // Opening the page as a stream may move its position, so it is set back to the first byte
        // after the object text.
        stream.GetFileBuf()->SeekAbsolute(position);
    }
    CCatalog* catalog = CCatalog::Instance();
    catalog->SetLastWebResponse(reply);

    if (reply && reply->m_Success) {
        CStats* stats = CStats::Instance();
        // A plain reply carries no addresses, so the directory changes only for a catalog reply.
        if (reply->IsA(CCatalogWebResponse::SGetClassInfo()))
            CCatalogWebResponse::UpdateURLDirectory(stats, static_cast<CCatalogWebResponse*>(reply));
        if (page && page->GetLength() > 0) {
            // The cache is the body as it came, written whole or not at all; a failed write is
            // told as every other failed save is.
            const std::string path = UserDataHostPath(CatalogCacheFileName);
            int error = 0;
            const bool written =
                WriteBytesAtomically(path.c_str(), page->GetData(), size_t(page->GetLength()), false, &error);
            NoteSaveOutcome(path.c_str(), written, error);
        }
        // The stats are saved only when the server gives a new session ID, which spares a write
        // for every reply.
        if (!reply->m_SessionID.IsEmpty() && reply->m_SessionID.Compare(stats->m_SessionID) != 0) {
            stats->m_SessionID = reply->m_SessionID;
            stats->Save();
        }
        catalog->m_DownloadedThisRun = true;
        // Comes after the cache is written, since reading the lines moves on through the same
        // buffer.
        if (page)
            ProcessCatalogDataFromServerFile(&stream);
    }
    AddLocalLevelSetsToCatalog();
    stream.Close();
}

void ProcessCatalogDataFromServerFile(CObjectStream* stream)
{
    CCatalog* catalog = CCatalog::Instance();
    CFileBuf* buffer = stream ? stream->GetFileBuf() : nullptr;
    CJString header;
    bool tooLong = false;
    // Without a usable header no field can be given a meaning, so the catalog is left empty and
    // not with old lines.
    if (!buffer || !ReadBoundedLine(buffer, &header, &tooLong) || tooLong) {
        catalog->DeleteAllLevelSets();
        return;
    }
    CCsvReader reader(CCatalogLineFromServer::SGetClassInfo(), header, CommaString);
    catalog->DeleteAllLevelSets();

    const std::vector<CJString> localNames = LocalSetNames();
    std::unordered_set<std::string> seenTags;
    CJString text;
    unsigned int made = 0;
    // Counts lines kept, so empty or overlong ones do not use up the limit.
    while (made < MaxCatalogLines && ReadBoundedLine(buffer, &text, &tooLong)) {
        // A line over the bound, or an empty one, describes no set.
        if (tooLong || text.IsEmpty())
            continue;
        auto* line = new CCatalogLineFromServer;
        reader.ExtracDataFromLine(text, line);
        // ";" parts the items of lists and may not stand in a name. It is replaced after the
        // split, because a comma put in before would start a new field. The installed check then
        // uses the changed name.
        line->m_Name.ReplaceChar(';', ',');
        BoundList(&line->m_Tags);
        BoundList(&line->m_AlsoLike);
        line->m_OverallRating = FiniteOrZero(line->m_OverallRating);
        line->m_FunRating = FiniteOrZero(line->m_FunRating);
        line->m_GraphicsRating = FiniteOrZero(line->m_GraphicsRating);
        line->m_Installed = IsSetInstalled(localNames, line->m_Name);
        AddTagsToMaster(line->m_Tags, &seenTags);
        // The catalog owns the line from here on.
        catalog->AddLevelSet(line);
        ++made;
    }
}

void ProcessCatalogDataFromCacheFile()
{
    CFrontEndServices::Get()->ShowLoadingScreen();
    const std::string path = UserDataHostPath(CatalogCacheFileName);
    struct stat status {};
    // The cache is outside data: one larger than any reply is not read into memory.
    if (::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0 &&
        uint64_t(status.st_size) <= CWebTransfer::MaxReplyBytes) {
        CObjectStream stream;
        if (stream.Open(CatalogCacheFileName, FILE_BASE_USER | FILE_IN_MEMORY | FILE_READ,
                        CObjectStream::eReferencesOff)) {
            stream.SetDataIsFromOutside(true);
            CFileBuf* buffer = stream.GetFileBuf();
            // Reads the object text at the front and leaves the buffer at the header line, just as
            // the transfer does for a fresh reply.
            CObject* object = CObject::NewAndLoad(buffer, FILE_READ, nullptr, false, false, false, nullptr, true);
            // Only a catalog reply is a cache: anything else (a plain reply too) is not used.
            if (object && object->GetClassInfo() == CCatalogWebResponse::SGetClassInfo()) {
                auto* reply = static_cast<CCatalogWebResponse*>(object);
                // The catalog now owns the reply, even one that failed; only the lines of a
                // successful reply are used.
                CCatalog::Instance()->SetLastWebResponse(reply);
                if (reply->m_Success)
                    ProcessCatalogDataFromServerFile(&stream);
            } else {
                // An object of another class was handed to no one and is freed here; deleting null
                // does nothing.
                delete object;
            }
            stream.Close();
        }
    }
    AddLocalLevelSetsToCatalog();
    CFrontEndServices::Get()->HideLoadingScreen();
}

void AddLocalLevelSetsToCatalog()
{
    CFrontEndServices::Get()->ShowLoadingScreen();
    CCatalog* catalog = CCatalog::Instance();
    // Asked before the loop, since the lines added there would make the count positive even with
    // no server reply.
    const bool serverLines = catalog->GetNumLevelSets() > 0;
    CRoundSetList* list = CRoundSetList::Instance();
    // The quests' planets play the game's own sets, whatever folder holds them.
    std::vector<unsigned int> questSets;
    // A quest that does not load names no set here.
    CQuestArray& quests = CQuestArray::Instance();
    // A quest that fails to load must not end the program here, so the setting is turned off for
    // the loop and then put back as it was.
    const bool die = quests.GetDieWithMessageOnLoadError();
    quests.SetDieWithMessageOnLoadError(false);
    for (unsigned int q = 0; q < quests.GetNumItems(); ++q)
        if (CQuest* quest = quests.GetObject(q))
            for (unsigned int p = 0; p < quest->GetNumPlanets(); ++p)
                questSets.push_back(quest->GetPlanet(p)->m_RoundSetIndex);
    quests.SetDieWithMessageOnLoadError(die);
    for (unsigned int i = 0; i < list->GetNumItems(); ++i) {
        const CJString listName = list->GetJString(i);
        const CJString name = SetNamePart(listName);
        // Left out are the planet sets (the prefix is 13 characters long), one set with a fixed
        // name, sets used by quests, and names that have a line already. The last test also keeps
        // two local sets with equal file names from both being listed.
        if (listName.Mid(0, 13).CompareNoCase("Rounds/Planet") == 0 || name.CompareNoCase("Davov Ezivez") == 0 ||
            std::find(questSets.begin(), questSets.end(), i) != questSets.end() ||
            catalog->FindLevelSetByName(name) >= 0)
            continue;
        auto* line = new CCatalogLineFromServer;
        line->ResetToDefault();
        // Without cached information the line is still added, with its default name and author.
        if (CRoundSetInfoCacheItem* info = CRoundSetInfoCache::Instance()->GetInfoForRoundSet(i)) {
            line->m_Name = info->m_FileName;
            line->m_Author = info->m_Author;
            line->m_Description = info->m_Description;
            line->m_Rounds = info->m_TotalRoundsInSet;
        }
        line->m_GameVersion = 3;
        // The tag makes sense only beside server lines; when the catalog had none, nothing is
        // known about what the server holds.
        if (serverLines)
            line->m_Tags = "Not on Server";
        if (name.CompareNoCase("Examples") == 0) {
            // The ";" goes in only after an earlier tag: with server lines the result is "Not on
            // Server;Examples", without them just "Examples".
            if (!line->m_Tags.IsEmpty())
                line->m_Tags += ";";
            line->m_Tags += "Examples";
        }
        line->m_Installed = true;
        line->m_OnServer = false;
        // Called once the tags are complete, as it copies them to the master list at that moment.
        line->AddTagsToMasterTagList();
        catalog->AddLevelSet(line);
    }
    CFrontEndServices::Get()->HideLoadingScreen();
}
