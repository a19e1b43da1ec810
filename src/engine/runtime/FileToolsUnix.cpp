#include "runtime/FileTools.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/Hal.h"
#include "runtime/JString.h"

namespace {

// Seconds between 1 January 1601 and 1 January 1970.
constexpr int64_t kFileTimeEpochOffset = 11644473600LL;
constexpr int64_t kFileTimeTicksPerSecond = 10000000LL;

char FoldCase(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// Case-insensitive comparison of ASCII letters only, so it never depends on the locale
// and a match always has the same length as the name searched for.
bool EqualNoCase(const char* a, const char* b)
{
    while (*a && *b) {
        if (FoldCase(*a) != FoldCase(*b))
            return false;
        ++a;
        ++b;
    }
    return *a == *b;
}

bool EndsWithNoCase(const char* text, size_t length, const char* ending, size_t endingLength)
{
    if (length < endingLength)
        return false;
    for (size_t i = 0; i < endingLength; ++i)
        if (FoldCase(text[length - endingLength + i]) != FoldCase(ending[i]))
            return false;
    return true;
}

bool PathExistsAsWritten(const char* path)
{
    struct stat st{};
    return stat(path, &st) == 0;
}

int64_t FileTimeFromUnixTime(int64_t seconds, int64_t nanoseconds)
{
    return (seconds + kFileTimeEpochOffset) * kFileTimeTicksPerSecond + nanoseconds / 100;
}

// Times examined in the current look-up pass (defined with the passes below).
bool RememberedModificationTime(const std::string& path, int64_t* time);
void RememberModificationTime(const std::string& path, int64_t time);

// The modification time of a path (corrected for case) as a file time, or 0 when it
// cannot be examined. In a look-up pass a file's time is examined once.
int64_t ModificationTime(const char* path)
{
    std::string copy = path;
    int64_t time = 0;
    if (RememberedModificationTime(copy, &time))
        return time;
    if (!findFileCase(copy.data()))
        return 0;
    struct stat st{};
    if (stat(copy.c_str(), &st) != 0)
        return 0;
    time = FileTimeFromUnixTime(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
    RememberModificationTime(path, time);
    return time;
}

// Days from 1 January 1970 to the given day of the proleptic Gregorian calendar (month 1..12).
int64_t DaysSince1970(int64_t year, unsigned month, unsigned day)
{
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

// Makes the C library read the time zone again when TZ changed since it last did. The
// conversions below use localtime_r, which, unlike mktime, does not reload the zone on
// every call (with TZ unset that is a look at the zone file each time).
void RefreshTimeZoneWhenChanged()
{
    static std::mutex s_Mutex;
    static bool s_Loaded = false;
    static bool s_HadTz = false;
    static std::string s_Tz;
    std::lock_guard<std::mutex> lock(s_Mutex);
    const char* tz = std::getenv("TZ");
    if (s_Loaded && s_HadTz == (tz != nullptr) && (!tz || s_Tz == tz))
        return;
    tzset();
    s_Loaded = true;
    s_HadTz = tz != nullptr;
    s_Tz = tz ? tz : "";
}

// The seconds since 1970 of a local wall-clock time (given as seconds since 1970 counted as
// if the local zone were UTC), with the answers mktime gives for tm_isdst = -1: a time that
// exists once is found exactly; a time that exists twice (clocks turned back) is taken in
// the offset found last; a time skipped by clocks turned forward is taken in the offset
// that holds summer time. False when the C library cannot convert.
bool LocalWallTimeToUnixTime(int64_t wall, int64_t* result)
{
    RefreshTimeZoneWhenChanged();
    thread_local int64_t s_LastOffset = 0;
    int64_t t = wall - s_LastOffset;
    int64_t previous = t;
    bool previousIsDst = false;
    for (int probe = 0; probe < 6; ++probe) {
        time_t asTime = time_t(t);
        tm local{};
        if (!localtime_r(&asTime, &local))
            return false;
        int64_t offset = int64_t(local.tm_gmtoff);
        if (wall - offset == t) {
            s_LastOffset = offset;
            *result = t;
            return true;
        }
        if (probe > 0 && wall - offset == previous) {
            // Two offsets send each other back and forth: the time lies in a gap. Take the
            // candidate whose local time is summer time (the later one when neither is).
            bool isDst = local.tm_isdst > 0;
            int64_t chosen = isDst == previousIsDst ? std::max(t, previous) : (isDst ? t : previous);
            s_LastOffset = wall - chosen;
            *result = chosen;
            return true;
        }
        previous = t;
        previousIsDst = local.tm_isdst > 0;
        t = wall - offset;
    }
    return false;
}

std::string CorrectedCase(const char* path)
{
    std::string copy = path ? path : "";
    findFileCase(copy.data());
    return copy;
}

// Creates one folder level with mode 0700 when it does not exist yet.
bool EnsureFolder(const std::string& path)
{
    const CFolderStamp before = GetFolderStamp(path.c_str());
    if (mkdir(path.c_str(), 0700) == 0) {
        NoteFolderEntryChange(before, nullptr, path.c_str());
        return true;
    }
    struct stat st{};
    return errno == EEXIST && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && *home)
        return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return ".";
}

// ---- Case index of folders ----
//
// A look-up whose case differs from the disk used to read the whole folder every time. Each
// folder read for that is now kept as an index from case-folded names to real names (and what
// each entry is, as the folder listing says), for a few folders at a time (the least recently
// used goes first).
//
// An index is checked against the folder's modification time, at full precision, at every
// look-up. File systems stamp that time from a clock that advances in steps (a kernel tick,
// or two seconds on some), so a change made within the same step as the reading can leave
// the time as it was. An index read while the folder's time was that recent may lack names:
// a name it does not hold makes the folder be read again, and a name it holds is confirmed
// on disk. Once a reading finds the folder's time older than the longest step, every later
// change moves the time, and the index answers alone.
//
// The engine's own creations, renames and deletions update the index in place. The folder's
// time is taken just before the change (CFolderStamp): when it is still the index's, no other
// change moved it since the index was checked, and the index takes the one name in or out and
// the folder's new time; when it is not, the index is dropped. A change made behind the
// engine's back within the clock step of the engine's own change leaves that new time as it
// was, but the engine knows when its change was made, so the step is surely over a few
// seconds later: until then a name held is confirmed on disk and a name not held is answered
// as missing without reading the folder, and the first look-up after that reads the folder
// again. Such a change is therefore seen a few seconds late at most, and writing many files
// into one folder, each after looking up its name, reads the folder once every few seconds
// instead of at every name. What an index may have lacked before the engine's change (it was
// read within the step of an outside change) it may still lack afterwards: such an index keeps
// reading the folder for names it lacks until a reading clears it. Callers that cannot take
// the stamp forget the index (ForgetFolderCaseIndex).
//
// Inside a look-up pass (CFolderLookupPass) an index that answered alone once is taken as it
// was for the rest of the pass, without examining the folder again; any change the engine
// makes ends that trust for every index.

// Folders kept, and names kept over all of them: a bigger folder is searched unkept.
constexpr size_t kMaxIndexedFolders = 16;
constexpr size_t kMaxIndexedNames = 100000;
// Longer than the coarsest modification-time step of the file systems the game runs on.
constexpr int64_t kSettledNanoseconds = 3000000000LL;

std::string FoldedName(const char* name)
{
    std::string folded = name;
    for (char& c : folded)
        c = FoldCase(c);
    return folded;
}

int64_t NanosecondsOf(int64_t seconds, int64_t nanoseconds) { return seconds * 1000000000LL + nanoseconds; }

int64_t WallClockNanoseconds()
{
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return int64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count());
}

std::atomic<FolderCaseClock> g_FolderCaseClock{nullptr};

int64_t FolderCaseNow()
{
    FolderCaseClock clock = g_FolderCaseClock.load();
    return clock ? clock() : WallClockNanoseconds();
}

// Look-up passes: the pass the calling thread is in (0 outside any), and the count of the
// engine's own changes, which ends every pass's trust in what it examined before.
std::atomic<uint64_t> g_NextLookupPass{1};
std::atomic<uint64_t> g_OwnChangeCount{0};
thread_local uint64_t t_LookupPass = 0;
thread_local unsigned int t_LookupPassDepth = 0;

// A stamp saying "examined in this pass, with no change by the engine since".
struct CPassStamp {
    uint64_t m_Pass = 0;
    uint64_t m_Changes = 0;

    bool IsCurrent() const
    {
        return t_LookupPass != 0 && m_Pass == t_LookupPass && m_Changes == g_OwnChangeCount.load();
    }
    void Set()
    {
        m_Pass = t_LookupPass;
        m_Changes = g_OwnChangeCount.load();
    }
};

// The last few file times examined in the current pass, by the path as asked for.
struct CRememberedTime {
    CPassStamp m_Stamp;
    std::string m_Path;
    int64_t m_Time = 0;
};
constexpr size_t kRememberedTimes = 4;

// The buffers a thread's look-ups reuse: look-ups are frequent and names long. A thread's
// thread-locals are destroyed when it ends, and for the main thread that is before the
// program's statics are; a static destructor may still look files up (the statistics store
// saves there), so from then on the thread works in buffers that are never destroyed.
struct CThreadScratch {
    std::string m_Folded;
    std::string m_Parent;
    std::string m_Real;
    std::string m_Written;
    std::string m_FolderText;
    CRememberedTime m_RememberedTimes[kRememberedTimes];
    size_t m_NextRememberedTime = 0;
};

thread_local bool t_ScratchGone = false;

struct CThreadScratchHolder {
    CThreadScratch m_Scratch;
    ~CThreadScratchHolder() { t_ScratchGone = true; }
};

// The buffers of threads that looked files up while ending, kept to the end of the process
// (few: each ending thread adds at most one) and chained from a plain global so that they stay
// reachable.
struct CLateScratch {
    CThreadScratch m_Scratch;
    CLateScratch* m_Next = nullptr;
};
std::atomic<CLateScratch*> g_LateScratches{nullptr};

CThreadScratch& Scratch()
{
    thread_local CThreadScratchHolder t_Holder;
    if (!t_ScratchGone)
        return t_Holder.m_Scratch;
    thread_local CLateScratch* t_Late = nullptr;
    if (!t_Late) {
        t_Late = new CLateScratch;
        t_Late->m_Next = g_LateScratches.load();
        while (!g_LateScratches.compare_exchange_weak(t_Late->m_Next, t_Late)) {
        }
    }
    return t_Late->m_Scratch;
}

bool RememberedModificationTime(const std::string& path, int64_t* time)
{
    if (t_LookupPass == 0)
        return false;
    for (const CRememberedTime& remembered : Scratch().m_RememberedTimes)
        if (remembered.m_Stamp.IsCurrent() && remembered.m_Path == path) {
            *time = remembered.m_Time;
            return true;
        }
    return false;
}

void RememberModificationTime(const std::string& path, int64_t time)
{
    if (t_LookupPass == 0)
        return;
    CThreadScratch& scratch = Scratch();
    CRememberedTime& slot = scratch.m_RememberedTimes[scratch.m_NextRememberedTime++ % kRememberedTimes];
    slot.m_Stamp.Set();
    slot.m_Path = path;
    slot.m_Time = time;
}

// The folder holding path ("." for a bare name, "/" for an entry of the root) and the entry's
// name, "\" taken as "/" and trailing separators ignored.
void SplitFolderAndName(const char* path, std::string* folder, std::string* name)
{
    std::string whole = path;
    for (char& c : whole)
        if (c == '\\')
            c = '/';
    while (whole.size() > 1 && whole.back() == '/')
        whole.pop_back();
    size_t slash = whole.rfind('/');
    if (slash == std::string::npos) {
        folder->assign(1, '.');
        *name = whole;
    } else {
        *folder = whole.substr(0, slash == 0 ? 1 : slash);
        *name = whole.substr(slash + 1);
    }
}

// One entry of a folder: its real name and its type as the listing gave it (DT_UNKNOWN when
// the engine put it in without a listing).
struct CCaseEntry {
    std::string m_Real;
    unsigned char m_Type = DT_UNKNOWN;
};

struct CFolderCaseIndex {
    dev_t m_Device = 0;
    ino_t m_Inode = 0;
    int64_t m_Modified = 0;  // nanoseconds since 1970
    // Read within the clock step of a change not the engine's: a name not held may exist.
    bool m_MayLackNames = false;
    // The wall time of the engine's own change that gave the folder m_Modified; 0 when that
    // time is not the engine's doing.
    int64_t m_OwnChangeAt = 0;
    // 0, or the wall time from which the next look-up reads the folder again, so that changes
    // made behind the engine's back within the clock step of its own change are seen.
    int64_t m_ReadAgainAt = 0;
    uint64_t m_LastUse = 0;
    // The folder path the index was last found by, and whether it answered alone for that
    // path in the current look-up pass.
    std::string m_LastPath;
    CPassStamp m_PassStamp;
    // Folded name -> real name; of entries that differ only in case, the smallest (strcmp)
    // is answered so the answer does not depend on the order the folder lists them in, and
    // the others wait in m_OtherCases for it to go.
    std::unordered_map<std::string, CCaseEntry> m_RealNames;
    std::unordered_multimap<std::string, CCaseEntry> m_OtherCases;

    size_t NameCount() const { return m_RealNames.size() + m_OtherCases.size(); }
    // Answers alone: neither possibly lacking names nor waiting to be read again.
    bool IsComplete() const { return !m_MayLackNames && m_ReadAgainAt == 0; }

    // Adding a name held already, or removing one not held, changes nothing.
    void Add(std::string real, unsigned char type)
    {
        std::string folded = FoldedName(real.c_str());
        auto [it, added] = m_RealNames.try_emplace(folded, CCaseEntry{real, type});
        if (added || it->second.m_Real == real)
            return;
        auto others = m_OtherCases.equal_range(folded);
        for (auto other = others.first; other != others.second; ++other)
            if (other->second.m_Real == real)
                return;
        CCaseEntry entry{std::move(real), type};
        if (entry.m_Real < it->second.m_Real)
            std::swap(entry, it->second);
        m_OtherCases.emplace(std::move(folded), std::move(entry));
    }

    void Remove(const std::string& real)
    {
        std::string folded = FoldedName(real.c_str());
        auto it = m_RealNames.find(folded);
        if (it == m_RealNames.end())
            return;
        auto others = m_OtherCases.equal_range(folded);
        if (it->second.m_Real != real) {
            for (auto other = others.first; other != others.second; ++other)
                if (other->second.m_Real == real) {
                    m_OtherCases.erase(other);
                    break;
                }
            return;
        }
        if (others.first == others.second) {
            m_RealNames.erase(it);
            return;
        }
        auto smallest = others.first;
        for (auto other = others.first; other != others.second; ++other)
            if (other->second.m_Real < smallest->second.m_Real)
                smallest = other;
        it->second = std::move(smallest->second);
        m_OtherCases.erase(smallest);
    }

    // The entry answered for name: with preferExact the entry of exactly that name when the
    // index holds it, else (and without preferExact) the smallest of its case twins.
    const CCaseEntry* Match(const std::string& folded, const char* name, bool preferExact) const
    {
        auto it = m_RealNames.find(folded);
        if (it == m_RealNames.end())
            return nullptr;
        if (preferExact && !m_OtherCases.empty() && it->second.m_Real != name) {
            auto others = m_OtherCases.equal_range(folded);
            for (auto other = others.first; other != others.second; ++other)
                if (other->second.m_Real == name)
                    return &other->second;
        }
        return &it->second;
    }
};

// What a look-up in one folder found.
enum class ECaseLookup {
    NoFolder,  // the folder cannot be examined or is not a folder
    NoIndex,   // asked not to read the folder, and no index could answer alone
    Missing,
    Found,
};

class CFolderCaseIndexes {
public:
    // Looks for name in folder without regard to case; on a match its real name goes into
    // real and its type as the listing gave it into type. With preferExact an entry of exactly
    // that name wins over its case twins. Without mayRead only an index kept for the folder
    // answers (NoIndex otherwise), so a folder never needed before is not read whole for one
    // name.
    ECaseLookup Lookup(const std::string& folder, const char* name, bool preferExact, bool mayRead,
                       std::string* real, unsigned char* type)
    {
        std::string& folded = Scratch().m_Folded;
        folded.assign(name);
        for (char& c : folded)
            c = FoldCase(c);
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            bool known = false;
            for (const auto& index : m_Indexes) {
                if (index->m_LastPath != folder)
                    continue;
                if (index->m_PassStamp.IsCurrent()) {
                    index->m_LastUse = ++m_UseCounter;
                    return Answer(*index, folded, name, preferExact, real, type);
                }
                known = true;
            }
            // A folder the indexes do not know by this path is not examined for nothing.
            if (!known && !mayRead)
                return ECaseLookup::NoIndex;
        }

        struct stat st{};
        if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return ECaseLookup::NoFolder;
        int64_t modified = NanosecondsOf(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);

        int64_t ownChangeAt = 0;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            if (CFolderCaseIndex* index = Current(st, modified)) {
                index->m_LastUse = ++m_UseCounter;
                index->m_LastPath = folder;
                ownChangeAt = index->m_OwnChangeAt;
                // A clock read after the folder was examined can only bring a reading sooner.
                if (index->m_ReadAgainAt == 0 || FolderCaseNow() < index->m_ReadAgainAt) {
                    if (index->IsComplete()) {
                        StampForPass(index, folder);
                        return Answer(*index, folded, name, preferExact, real, type);
                    }
                    const CCaseEntry* entry = index->Match(folded, name, preferExact);
                    // An exact name that an index which may lack names holds only a twin of
                    // is looked for on disk.
                    if (preferExact && entry && entry->m_Real != name && EntryExists(folder, name)) {
                        Fill(CCaseEntry{name, DT_UNKNOWN}, real, type);
                        return ECaseLookup::Found;
                    }
                    if (entry && EntryExists(folder, entry->m_Real)) {
                        Fill(*entry, real, type);
                        return ECaseLookup::Found;
                    }
                    if (!entry && !index->m_MayLackNames)
                        return ECaseLookup::Missing;
                }
            }
            if (!mayRead)
                return ECaseLookup::NoIndex;
        }

        // The clock is read before the folder is examined for the reading, so the new index
        // can only look older than it is, never younger.
        const int64_t now = FolderCaseNow();
        if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return ECaseLookup::NoFolder;
        modified = NanosecondsOf(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
        std::vector<CCaseEntry> names;
        if (!ReadFolder(folder, &names))
            return ECaseLookup::NoFolder;
        if (names.size() > kMaxIndexedNames)
            return SearchUnkept(names, folded, name, preferExact, real, type);

        auto index = std::make_unique<CFolderCaseIndex>();
        index->m_Device = st.st_dev;
        index->m_Inode = st.st_ino;
        index->m_Modified = modified;
        if (ownChangeAt != 0) {
            // The folder's time is the engine's own change's: this reading saw everything done
            // before it, and what is done later within that change's clock step shows from
            // the first look-up after the step.
            if (now < ownChangeAt + kSettledNanoseconds) {
                index->m_OwnChangeAt = ownChangeAt;
                index->m_ReadAgainAt = ownChangeAt + kSettledNanoseconds;
            }
        } else {
            index->m_MayLackNames = now < modified + kSettledNanoseconds;
        }
        index->m_RealNames.reserve(names.size());
        for (CCaseEntry& entry : names)
            index->Add(std::move(entry.m_Real), entry.m_Type);

        std::lock_guard<std::mutex> lock(m_Mutex);
        index->m_LastUse = ++m_UseCounter;
        index->m_LastPath = folder;
        const ECaseLookup answer = Answer(*index, folded, name, preferExact, real, type);
        if (index->IsComplete())
            StampForPass(index.get(), folder);
        Keep(std::move(index));
        return answer;
    }

    // Drops the index of the folder (nothing when it has none). A folder that can no longer
    // be examined drops every index: its entry cannot be told apart otherwise.
    void Forget(const std::string& folder)
    {
        struct stat st{};
        bool known = stat(folder.c_str(), &st) == 0;
        ++g_OwnChangeCount;
        std::lock_guard<std::mutex> lock(m_Mutex);
        for (size_t i = 0; i < m_Indexes.size();) {
            if (!known || (m_Indexes[i]->m_Device == st.st_dev && m_Indexes[i]->m_Inode == st.st_ino))
                Drop(i);
            else
                ++i;
        }
    }

    // The engine removed the entry removed and added the entry added (either may be empty)
    // in folder, whose state before was before.
    void Change(const std::string& folder, const CFolderStamp& before, const std::string& removed,
                const std::string& added)
    {
        ++g_OwnChangeCount;
        // Read after the change, so the step of the change's clock is over by the time
        // computed from it.
        const int64_t now = FolderCaseNow();
        struct stat st{};
        if (!before.m_Valid || stat(folder.c_str(), &st) != 0 || uint64_t(st.st_dev) != before.m_Device ||
            uint64_t(st.st_ino) != before.m_Inode) {
            Forget(folder);
            return;
        }
        const int64_t modified = NanosecondsOf(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);

        std::lock_guard<std::mutex> lock(m_Mutex);
        for (size_t i = 0; i < m_Indexes.size(); ++i) {
            CFolderCaseIndex* index = m_Indexes[i].get();
            if (index->m_Device != st.st_dev || index->m_Inode != st.st_ino)
                continue;
            // The folder's time moved before the engine's change: someone else changed it.
            if (index->m_Modified != before.m_Modified) {
                Drop(i);
                return;
            }
            m_NameCount -= index->NameCount();
            if (!removed.empty())
                index->Remove(removed);
            if (!added.empty())
                index->Add(added, DT_UNKNOWN);
            m_NameCount += index->NameCount();
            if (m_NameCount > kMaxIndexedNames) {
                Drop(i);
                return;
            }
            index->m_Modified = modified;
            index->m_OwnChangeAt = now;
            // An earlier wait still pending is kept, so a steady stream of the engine's own
            // changes cannot put the reading off for ever.
            const int64_t readAgainAt = now + kSettledNanoseconds;
            if (index->m_ReadAgainAt == 0 || readAgainAt < index->m_ReadAgainAt)
                index->m_ReadAgainAt = readAgainAt;
            return;
        }
    }

private:
    static void Fill(const CCaseEntry& entry, std::string* real, unsigned char* type)
    {
        if (real)
            *real = entry.m_Real;
        if (type)
            *type = entry.m_Type;
    }

    static ECaseLookup Answer(const CFolderCaseIndex& index, const std::string& folded, const char* name,
                              bool preferExact, std::string* real, unsigned char* type)
    {
        const CCaseEntry* entry = index.Match(folded, name, preferExact);
        if (!entry)
            return ECaseLookup::Missing;
        Fill(*entry, real, type);
        return ECaseLookup::Found;
    }

    static void StampForPass(CFolderCaseIndex* index, const std::string& folder)
    {
        if (t_LookupPass == 0 || index->m_LastPath != folder)
            return;
        index->m_PassStamp.Set();
    }

    // The folder's index when it is still valid; a stale one is dropped.
    CFolderCaseIndex* Current(const struct stat& st, int64_t modified)
    {
        for (size_t i = 0; i < m_Indexes.size(); ++i) {
            CFolderCaseIndex* index = m_Indexes[i].get();
            if (index->m_Device != st.st_dev || index->m_Inode != st.st_ino)
                continue;
            if (index->m_Modified == modified)
                return index;
            Drop(i);
            return nullptr;
        }
        return nullptr;
    }

    void Keep(std::unique_ptr<CFolderCaseIndex> index)
    {
        for (size_t i = 0; i < m_Indexes.size(); ++i)
            if (m_Indexes[i]->m_Device == index->m_Device && m_Indexes[i]->m_Inode == index->m_Inode) {
                Drop(i);
                break;
            }
        while (!m_Indexes.empty() &&
               (m_Indexes.size() >= kMaxIndexedFolders || m_NameCount + index->NameCount() > kMaxIndexedNames)) {
            size_t oldest = 0;
            for (size_t i = 1; i < m_Indexes.size(); ++i)
                if (m_Indexes[i]->m_LastUse < m_Indexes[oldest]->m_LastUse)
                    oldest = i;
            Drop(oldest);
        }
        m_NameCount += index->NameCount();
        m_Indexes.push_back(std::move(index));
    }

    void Drop(size_t i)
    {
        m_NameCount -= m_Indexes[i]->NameCount();
        m_Indexes.erase(m_Indexes.begin() + std::ptrdiff_t(i));
    }

    static bool EntryExists(const std::string& folder, const std::string& name)
    {
        std::string path = folder;
        if (path.back() != '/')
            path += '/';
        path += name;
        struct stat st{};
        return lstat(path.c_str(), &st) == 0;
    }

    // Every entry of the folder but "." and "..".
    static bool ReadFolder(const std::string& folder, std::vector<CCaseEntry>* names)
    {
        DIR* dir = opendir(folder.c_str());
        if (!dir)
            return false;
        while (const dirent* entry = readdir(dir)) {
            const char* n = entry->d_name;
            if (n[0] == '.' && (n[1] == 0 || (n[1] == '.' && n[2] == 0)))
                continue;
            names->push_back(CCaseEntry{n, entry->d_type});
        }
        closedir(dir);
        return true;
    }

    static ECaseLookup SearchUnkept(const std::vector<CCaseEntry>& names, const std::string& folded, const char* name,
                                    bool preferExact, std::string* real, unsigned char* type)
    {
        const CCaseEntry* best = nullptr;
        for (const CCaseEntry& entry : names) {
            if (!EqualNoCase(entry.m_Real.c_str(), folded.c_str()))
                continue;
            if (preferExact && entry.m_Real == name) {
                best = &entry;
                break;
            }
            if (!best || entry.m_Real < best->m_Real)
                best = &entry;
        }
        if (!best)
            return ECaseLookup::Missing;
        Fill(*best, real, type);
        return ECaseLookup::Found;
    }

    std::mutex m_Mutex;
    std::vector<std::unique_ptr<CFolderCaseIndex>> m_Indexes;
    size_t m_NameCount = 0;
    uint64_t m_UseCounter = 0;
};

CFolderCaseIndexes& CaseIndexes()
{
    static CFolderCaseIndexes s_Indexes;
    return s_Indexes;
}

// ---- Folder resolutions ----
//
// How each folder path, as callers write it, was last found: its real case and which of its
// components were found in another case. Checking that again costs one look-up in the index of
// the folder holding each such component (a path written in the real case needs none), instead
// of examining every component from the left. The folder itself is examined by the look-up of
// the name inside it, which also proves every component written in its real case still there.
// A path whose folder could not be found remembers the component that was missing.

struct CFolderResolution {
    std::string m_Real;  // the folder path with the real case of its found components
    // Start and end of each component found in another case than written, from the left.
    std::vector<std::pair<uint32_t, uint32_t>> m_Corrected;
    // The component that was missing ([start, end)), when the folder was not found.
    bool m_Missing = false;
    uint32_t m_MissingStart = 0;
    uint32_t m_MissingEnd = 0;
};
using CFolderResolutionPtr = std::shared_ptr<const CFolderResolution>;

class CFolderResolutions {
public:
    // The resolution remembered for the written folder path (null when none), and whether it
    // was checked in the current look-up pass.
    CFolderResolutionPtr Get(const std::string& written, bool* checkedInPass)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        auto it = m_Resolutions.find(written);
        if (it == m_Resolutions.end())
            return nullptr;
        *checkedInPass = it->second.m_PassStamp.IsCurrent();
        return it->second.m_pResolution;
    }
    void Put(const std::string& written, CFolderResolution resolution)
    {
        auto shared = std::make_shared<const CFolderResolution>(std::move(resolution));
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Resolutions.size() >= kMaxResolutions && !m_Resolutions.count(written))
            m_Resolutions.clear();
        m_Resolutions[written] = CEntry{std::move(shared), {}};
    }
    void Drop(const std::string& written)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Resolutions.erase(written);
    }
    void StampForPass(const std::string& written)
    {
        if (t_LookupPass == 0)
            return;
        std::lock_guard<std::mutex> lock(m_Mutex);
        auto it = m_Resolutions.find(written);
        if (it != m_Resolutions.end())
            it->second.m_PassStamp.Set();
    }

private:
    struct CEntry {
        CFolderResolutionPtr m_pResolution;
        CPassStamp m_PassStamp;
    };
    static constexpr size_t kMaxResolutions = 256;
    std::mutex m_Mutex;
    std::unordered_map<std::string, CEntry> m_Resolutions;
};

CFolderResolutions& Resolutions()
{
    static CFolderResolutions s_Resolutions;
    return s_Resolutions;
}

// The folder text of a component's parent inside a resolved path: "." before the first
// component of a relative path, "/" before the first of a rooted one.
const std::string& ParentOf(const std::string& real, uint32_t componentStart)
{
    std::string& parent = Scratch().m_Parent;
    size_t end = componentStart ? componentStart - 1 : 0;  // the separator before the component
    while (end > 0 && real[end - 1] == '/')
        --end;
    if (componentStart == 0)
        parent.assign(1, '.');
    else if (end == 0)
        parent.assign(1, '/');
    else
        parent.assign(real, 0, end);
    return parent;
}

EHostEntry KindOfType(unsigned char type, const char* path)
{
    if (type == DT_DIR)
        return kHostEntryFolder;
    if (type == DT_REG)
        return kHostEntryFile;
    // Links and entries whose type the listing did not give are examined themselves.
    struct stat st{};
    if (stat(path, &st) != 0)
        return kHostEntryMissing;
    return S_ISDIR(st.st_mode) ? kHostEntryFolder : kHostEntryFile;
}

EHostEntry KindOfStat(const struct stat& st) { return S_ISDIR(st.st_mode) ? kHostEntryFolder : kHostEntryFile; }

// The quick road of findFileCaseAndKind: the folder's remembered resolution, checked, then the
// name looked up in the folder's index. False when it cannot answer (the slow road then does).
bool ResolveFromRemembered(char* path, size_t folderLength, const std::string& folderText, const char* name,
                           EHostEntry* kind)
{
    bool trusted = false;
    const CFolderResolutionPtr remembered = Resolutions().Get(folderText, &trusted);
    if (!remembered)
        return false;
    const CFolderResolution& resolution = *remembered;
    std::string& real = Scratch().m_Real;
    unsigned char type = DT_UNKNOWN;
    if (!trusted) {
        std::string& written = Scratch().m_Written;
        for (const auto& [start, end] : resolution.m_Corrected) {
            written.assign(folderText, start, end - start);
            if (CaseIndexes().Lookup(ParentOf(resolution.m_Real, start), written.c_str(), true, true, &real, nullptr) !=
                    ECaseLookup::Found ||
                real.compare(0, std::string::npos, resolution.m_Real, start, end - start) != 0) {
                Resolutions().Drop(folderText);
                return false;
            }
        }
    }
    if (resolution.m_Missing) {
        const std::string written = folderText.substr(resolution.m_MissingStart,
                                                      resolution.m_MissingEnd - resolution.m_MissingStart);
        if (!trusted && CaseIndexes().Lookup(ParentOf(resolution.m_Real, resolution.m_MissingStart), written.c_str(),
                                             true, true, &real, nullptr) != ECaseLookup::Missing) {
            Resolutions().Drop(folderText);
            return false;
        }
        std::memcpy(path, resolution.m_Real.data(), resolution.m_MissingStart);
        Resolutions().StampForPass(folderText);
        *kind = kHostEntryMissing;
        return true;
    }

    // Inside a look-up pass the folder is read once if need be, and answers alone afterwards.
    ECaseLookup answer = CaseIndexes().Lookup(resolution.m_Real, name, true, t_LookupPass != 0, &real, &type);
    if (answer == ECaseLookup::NoIndex) {
        // No index is kept for the folder: the name as written is examined on its own, as a
        // look-up in a folder never read before always was, and the folder is read only when
        // that fails.
        std::string full = resolution.m_Real;
        if (full.back() != '/')
            full += '/';
        full += name;
        struct stat st{};
        if (stat(full.c_str(), &st) == 0) {
            std::memcpy(path, resolution.m_Real.data(), folderLength);
            *kind = KindOfStat(st);
            return true;
        }
        answer = CaseIndexes().Lookup(resolution.m_Real, name, true, true, &real, &type);
    }
    if (answer == ECaseLookup::NoFolder) {
        Resolutions().Drop(folderText);
        return false;
    }
    if (folderLength)
        std::memcpy(path, resolution.m_Real.data(), folderLength);
    Resolutions().StampForPass(folderText);
    if (answer == ECaseLookup::Missing || real.size() != std::strlen(name)) {
        *kind = kHostEntryMissing;
        return true;
    }
    std::memcpy(path + (name - path), real.data(), real.size());
    *kind = KindOfType(type, path);
    return true;
}

}  // namespace

// ---- Look-up passes ----

CFolderLookupPass::CFolderLookupPass()
{
    if (t_LookupPassDepth++ == 0)
        t_LookupPass = g_NextLookupPass++;
}

CFolderLookupPass::~CFolderLookupPass()
{
    if (--t_LookupPassDepth == 0)
        t_LookupPass = 0;
}

// ---- Existence and case ----

bool searchForCase(char* path)
{
    if (!path)
        return false;
    char* slash = std::strrchr(path, '/');
    char* name = slash ? slash + 1 : path;
    if (!*name)
        return false;
    std::string folder;
    if (!slash)
        folder.assign(1, '.');
    else if (slash == path)
        folder.assign(1, '/');
    else
        folder.assign(path, size_t(slash - path));

    std::string real;
    if (CaseIndexes().Lookup(folder, name, false, true, &real, nullptr) != ECaseLookup::Found ||
        real.size() != std::strlen(name))
        return false;
    std::memcpy(name, real.data(), real.size());
    return true;
}

void ForgetFolderCaseIndex(const char* path)
{
    if (!path || !*path)
        return;
    std::string folder, name;
    SplitFolderAndName(path, &folder, &name);
    CaseIndexes().Forget(folder);
}

CFolderStamp GetFolderStamp(const char* path)
{
    CFolderStamp stamp;
    if (!path || !*path)
        return stamp;
    std::string folder, name;
    SplitFolderAndName(path, &folder, &name);
    struct stat st{};
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return stamp;
    stamp.m_Device = uint64_t(st.st_dev);
    stamp.m_Inode = uint64_t(st.st_ino);
    stamp.m_Modified = NanosecondsOf(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
    stamp.m_Valid = true;
    return stamp;
}

void NoteFolderEntryChange(const CFolderStamp& before, const char* removedPath, const char* addedPath)
{
    std::string folder, removed, added;
    if (removedPath && *removedPath)
        SplitFolderAndName(removedPath, &folder, &removed);
    if (addedPath && *addedPath) {
        std::string addedFolder;
        SplitFolderAndName(addedPath, &addedFolder, &added);
        if (!removed.empty() && addedFolder != folder) {
            // Two folders were changed: neither index can be brought up to date from one stamp.
            CaseIndexes().Forget(folder);
            CaseIndexes().Forget(addedFolder);
            return;
        }
        folder = addedFolder;
    }
    if (removed.empty() && added.empty())
        return;
    CaseIndexes().Change(folder, before, removed, added);
}

FolderCaseClock SetFolderCaseClock(FolderCaseClock clock) { return g_FolderCaseClock.exchange(clock); }

EHostEntry findFileCaseAndKind(char* path)
{
    if (!path || !*path)
        return kHostEntryMissing;
    for (char* p = path; *p; ++p)
        if (*p == '\\')
            *p = '/';

    // The folder part and the name: an ordinary name goes the quick road first.
    char* slash = std::strrchr(path, '/');
    const char* name = slash ? slash + 1 : path;
    const size_t folderLength = slash ? size_t(slash - path) : 0;
    const bool ordinary = *name && std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0;
    std::string& folderText = Scratch().m_FolderText;
    if (ordinary) {
        if (!slash)
            folderText.assign(1, '.');
        else if (folderLength == 0)
            folderText.assign(1, '/');
        else
            folderText.assign(path, folderLength);
        EHostEntry kind = kHostEntryMissing;
        if (ResolveFromRemembered(path, folderLength, folderText, name, &kind))
            return kind;
    }

    // The slow road: the path as written, else each component from the left looked up, when
    // missing as written, without regard to case in the folder before it (already corrected).
    const std::string written = path;
    struct stat st{};
    if (stat(path, &st) == 0) {
        if (ordinary)
            Resolutions().Put(folderText, CFolderResolution{folderText, {}, false, 0, 0});
        return KindOfStat(st);
    }
    CFolderResolution resolution;
    size_t length = std::strlen(path);
    size_t start = path[0] == '/' ? 1 : 0;  // where the current component starts
    for (size_t i = 1; i <= length; ++i) {
        if (i < length && path[i] != '/')
            continue;
        if (path[i - 1] == '/') {
            start = i + 1;
            continue;  // empty component (a doubled separator)
        }
        char saved = path[i];
        path[i] = 0;
        bool found = PathExistsAsWritten(path) || searchForCase(path);
        path[i] = saved;
        const bool inFolder = ordinary && slash && i <= folderLength;
        if (!found) {
            if (inFolder) {
                resolution.m_Real.assign(path, folderLength);
                resolution.m_Missing = true;
                resolution.m_MissingStart = uint32_t(start);
                resolution.m_MissingEnd = uint32_t(i);
                Resolutions().Put(folderText, std::move(resolution));
            }
            return kHostEntryMissing;
        }
        if (inFolder && written.compare(start, i - start, path + start, i - start) != 0)
            resolution.m_Corrected.emplace_back(uint32_t(start), uint32_t(i));
        if (ordinary && i == folderLength) {
            resolution.m_Real.assign(path, folderLength);
            Resolutions().Put(folderText, resolution);
        }
        start = i + 1;
    }
    if (stat(path, &st) != 0)
        return kHostEntryMissing;
    return KindOfStat(st);
}

bool findFileCase(char* path) { return findFileCaseAndKind(path) != kHostEntryMissing; }

bool FileExists(const char* path)
{
    if (!path)
        return false;
    std::string copy = path;
    return findFileCase(copy.data());
}

FILE* fopen_if_not_dir(const char* path, const char* mode)
{
    if (!path || !mode)
        return nullptr;
    std::string copy = path;
    if (findFileCaseAndKind(copy.data()) != kHostEntryFile)
        return nullptr;
    return std::fopen(copy.c_str(), mode);
}
bool FileIsWritable(const char* path)
{
    if (!path)
        return false;
    std::string copy = path;
    if (findFileCase(copy.data()))
        return access(copy.c_str(), W_OK) == 0;
    std::string folder = path;
    for (char& c : folder)
        if (c == '\\')
            c = '/';
    size_t slash = folder.rfind('/');
    if (slash == std::string::npos)
        folder.assign(1, '.');
    else
        folder.erase(slash == 0 ? 1 : slash);
    return FileExists(folder.c_str());
}

bool DoesFileHaveReadOnlyAttribute(const char* path)
{
    if (!path)
        return false;
    std::string copy = path;
    return findFileCase(copy.data()) && access(copy.c_str(), W_OK) != 0;
}

void SetFileReadOnlyAttribute(const char* path, bool readOnly)
{
    if (!path)
        return;
    std::string copy = path;
    if (!findFileCase(copy.data()))
        return;
    struct stat st{};
    if (stat(copy.c_str(), &st) != 0)
        return;
    mode_t mode = st.st_mode & 07777;
    mode = readOnly ? (mode & ~mode_t(0222)) : (mode | 0200);
    chmod(copy.c_str(), mode);
}

// ---- Folders and copies ----

bool CreateDirectoryRecursive(const char* path)
{
    if (!path || !*path)
        return false;
    std::string work = path;
    for (char& c : work)
        if (c == '\\')
            c = '/';
    // Each level that exists in another case is corrected in the working copy, so the
    // levels below it are created inside the real folder.
    size_t length = work.size();
    for (size_t i = 1; i <= length; ++i) {
        if (i < length && work[i] != '/')
            continue;
        if (work[i - 1] == '/')
            continue;
        char saved = work[i];
        work[i] = 0;
        if (!findFileCase(work.data())) {
            const CFolderStamp before = GetFolderStamp(work.c_str());
            if (mkdir(work.c_str(), 0700) == 0)
                NoteFolderEntryChange(before, nullptr, work.c_str());
            else if (errno != EEXIST)
                return false;
        }
        work[i] = saved;
    }
    struct stat st{};
    return stat(work.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CopyFileOsDirct(const char* source, const char* target, bool failIfExists)
{
    if (!source || !target || !*source || !*target)
        return false;
    std::string from = CorrectedCase(source);
    std::string to = CorrectedCase(target);

    int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat srcStat{};
    if (fstat(in, &srcStat) != 0 || !S_ISREG(srcStat.st_mode)) {
        close(in);
        return false;
    }
    // Copying a file onto itself would truncate it before reading it.
    struct stat dstStat{};
    bool existed = stat(to.c_str(), &dstStat) == 0;
    if (existed && (failIfExists || (dstStat.st_dev == srcStat.st_dev && dstStat.st_ino == srcStat.st_ino))) {
        close(in);
        return false;
    }

    int flags = O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (failIfExists ? O_EXCL : 0);
    const CFolderStamp beforeCreation = GetFolderStamp(to.c_str());
    int out = open(to.c_str(), flags, srcStat.st_mode & 07777);
    if (out < 0) {
        close(in);
        return false;
    }
    // A new target gets exactly the source's permission bits, whatever the umask.
    if (!existed) {
        fchmod(out, srcStat.st_mode & 07777);
        NoteFolderEntryChange(beforeCreation, nullptr, to.c_str());
    }

    std::vector<char> chunk(10240);
    off_t remaining = srcStat.st_size;
    bool ok = true;
    while (ok && remaining > 0) {
        size_t want = remaining < off_t(chunk.size()) ? size_t(remaining) : chunk.size();
        ssize_t got = read(in, chunk.data(), want);
        if (got < 0 && errno == EINTR)
            continue;
        if (got != ssize_t(want)) {
            ok = false;
            break;
        }
        size_t done = 0;
        while (done < want) {
            ssize_t put = write(out, chunk.data() + done, want - done);
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0) {
                ok = false;
                break;
            }
            done += size_t(put);
        }
        remaining -= off_t(want);
    }
    close(in);
    if (close(out) != 0)
        ok = false;
    if (!ok) {
        const CFolderStamp beforeRemoval = GetFolderStamp(to.c_str());
        if (unlink(to.c_str()) == 0)
            NoteFolderEntryChange(beforeRemoval, to.c_str(), nullptr);
    }
    return ok;
}

bool GetAvilableFileName(char* dst, size_t dstSize, const char* format)
{
    if (!dst || dstSize == 0 || !format)
        return false;
    for (int n = 0; n < 100000; ++n) {
        int written = std::snprintf(dst, dstSize, format, n);
        if (written < 0 || size_t(written) >= dstSize) {
            dst[0] = 0;
            return false;
        }
        if (!FileExists(dst))
            return true;
    }
    dst[0] = 0;
    return false;
}

namespace {

// How many damaged copies of one file are kept.
constexpr size_t kDamagedCopiesKept = 10;

// The number of a kept copy's name: 0 for "<file>.bad", n for "<file>.bad.<n>", -1 for a name
// that is neither.
long long DamagedCopyNumber(const std::string& entry, const std::string& kept)
{
    if (entry.compare(0, kept.size(), kept) != 0)
        return -1;
    if (entry.size() == kept.size())
        return 0;
    if (entry[kept.size()] != '.' || entry.size() == kept.size() + 1 || entry.size() > kept.size() + 10)
        return -1;
    long long n = 0;
    for (size_t i = kept.size() + 1; i < entry.size(); ++i) {
        if (entry[i] < '0' || entry[i] > '9')
            return -1;
        n = n * 10 + (entry[i] - '0');
    }
    return n > 0 ? n : -1;
}

}  // namespace

std::string KeepDamagedFileAside(const char* path)
{
    if (!path || !*path)
        return std::string();
    const std::string damaged(path);
    const size_t slash = damaged.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : damaged.substr(0, slash);
    const std::string kept = damaged.substr(slash == std::string::npos ? 0 : slash + 1) + ".bad";

    // The copies kept so far, by number.
    std::vector<long long> numbers;
    if (DIR* dir = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(dir)) {
            const long long n = DamagedCopyNumber(entry->d_name, kept);
            if (n >= 0)
                numbers.push_back(n);
        }
        closedir(dir);
    }
    std::sort(numbers.begin(), numbers.end());
    const auto NameOf = [&](long long n) {
        return folder + "/" + kept + (n == 0 ? std::string() : "." + std::to_string(n));
    };
    const long long next = numbers.empty() ? 0 : numbers.back() + 1;
    const std::string target = NameOf(next);
    if (std::rename(damaged.c_str(), target.c_str()) != 0)
        return std::string();
    numbers.push_back(next);
    for (size_t i = 0; i + kDamagedCopiesKept < numbers.size(); ++i)
        std::remove(NameOf(numbers[i]).c_str());
    ForgetFolderCaseIndex(target.c_str());
    return target;
}

// ---- File times ----

bool FileIsNewer(const char* pattern, const char* file)
{
    if (!pattern || !file)
        return false;
    const char* star = std::strchr(pattern, '*');
    if (!star) {
        int64_t patternTime = ModificationTime(pattern);
        if (patternTime <= 0)
            return false;
        int64_t fileTime = ModificationTime(file);
        if (fileTime <= 0)
            return true;
        return patternTime > fileTime;
    }

    if (std::strchr(star + 1, '*'))
        return false;
    if (star != pattern && star[-1] != '/')
        return false;
    std::string folder(pattern, size_t(star - pattern));
    const char* ending = star + 1;
    size_t endingLength = std::strlen(ending);

    std::string openName = folder.empty() ? std::string(".") : CorrectedCase(folder.c_str());
    DIR* dir = opendir(openName.c_str());
    if (!dir)
        return false;
    if (!folder.empty() && openName.back() != '/')
        openName += '/';
    int64_t newest = 0;
    while (const dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        // "." and ".." are the folder itself and its parent, not entries of it.
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
            continue;
        size_t nameLength = std::strlen(name);
        if (endingLength && !EndsWithNoCase(name, nameLength, ending, endingLength))
            continue;
        std::string entryPath = folder.empty() ? std::string(name) : openName + name;
        if (entryPath.size() > 1024)
            continue;
        struct stat st{};
        if (stat(entryPath.c_str(), &st) != 0)
            continue;
        int64_t t = FileTimeFromUnixTime(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
        if (t > newest)
            newest = t;
    }
    closedir(dir);
    if (newest <= 0)
        return false;
    int64_t fileTime = ModificationTime(file);
    if (fileTime <= 0)
        return true;
    return fileTime < newest;
}

uint64_t FileTimeFromStat(const struct stat& st)
{
    const int64_t time = FileTimeFromUnixTime(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
    return time < 0 ? 0 : uint64_t(time);
}

uint64_t GetCurrentDateAndTime()
{
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    int64_t nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count();
    return uint64_t(FileTimeFromUnixTime(nanoseconds / 1000000000, nanoseconds % 1000000000));
}

uint64_t GetFileTimeFromDosDateTime(uint16_t date, uint16_t time)
{
    // Fields out of their ranges (month 0 or 13, day 0, hour 24 ...) carry over into the
    // next larger field, as the C library's conversion of a broken-down time does.
    int64_t year = 1980 + (date >> 9);
    int64_t month = int64_t((date >> 5) & 0x0F) - 1;
    year += month < 0 ? -1 : month / 12;
    month = month < 0 ? month + 12 : month % 12;
    int64_t days = DaysSince1970(year, unsigned(month + 1), 1) + (date & 0x1F) - 1;
    int64_t wall = days * 86400 + int64_t(time >> 11) * 3600 + int64_t((time >> 5) & 0x3F) * 60 + int64_t(time & 0x1F) * 2;
    int64_t seconds = 0;
    if (!LocalWallTimeToUnixTime(wall, &seconds))
        return 0;
    return uint64_t((seconds + kFileTimeEpochOffset) * kFileTimeTicksPerSecond);
}

void GetCurrentDosFileDateAndTime(uint16_t*, uint16_t*) {}

// ---- Game folders and configuration names ----

void GetGameResourcesDirectory(CJString& out)
{
    char folder[PATH_MAX];
    if (GetProgramPath(folder, sizeof folder))
        out = folder;
    else
        out = ".";
    if (out.GetLen() == 0 || out.GetCharacter(out.GetLen() - 1) != '/')
        out += "/";
}

void GetUsersGameDataDirectory(CJString& out)
{
    std::string path;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') {
        path = xdg;
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        CreateDirectoryRecursive(path.c_str());
    } else {
        path = HomeFolder();
        while (path.size() > 1 && path.back() == '/')
            path.pop_back();
        path += "/.local";
        EnsureFolder(path);
        path += "/share";
        EnsureFolder(path);
    }
    path += "/OrbalithQuenzara";
    EnsureFolder(path);
    path += "/";
    out = path.c_str();
}

const char* GetDefaultConfigFilename() { return "./Config.INI"; }

CJString GetGameConfigFilename(const char* name, bool programFolderWritable)
{
    CJString result;
    if (programFolderWritable)
        result.Format("./%s.CFG", name ? name : "");
    else
        result.Format("%sCD.INI", name ? name : "");
    return result;
}

// ---- Path text ----

const char* GetFileNameFromPathName(const char* path)
{
    if (!path)
        return "In Path Name Null!";
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\')
            name = p + 1;
    return name;
}

char* GetFileNameFromPathName(char* path)
{
    if (!path)
        return nullptr;
    return const_cast<char*>(GetFileNameFromPathName(static_cast<const char*>(path)));
}

void StripFileNameFromPathName(char* path)
{
    if (!path)
        return;
    *GetFileNameFromPathName(path) = 0;
}

const char* GetFileExtension(const char* path)
{
    if (!path)
        return nullptr;
    const char* name = GetFileNameFromPathName(path);
    const char* dot = std::strrchr(name, '.');
    return dot ? dot : name + std::strlen(name);
}

char* GetFileExtension(char* path)
{
    return const_cast<char*>(GetFileExtension(static_cast<const char*>(path)));
}

bool SetFileExtension(char* path, size_t size, const char* extension)
{
    if (!path || !extension)
        return false;
    char* at = GetFileExtension(path);
    size_t keep = size_t(at - path);
    size_t add = std::strlen(extension);
    if (keep + add + 1 > size)
        return false;
    std::memmove(at, extension, add + 1);
    return true;
}

char* AppendFileNameToDirectoryName(char* folder, size_t size, const char* name)
{
    if (!folder || !name)
        return nullptr;
    size_t length = std::strlen(folder);
    bool separator = length > 0 && folder[length - 1] != '/' && folder[length - 1] != '\\';
    size_t add = std::strlen(name);
    if (length + (separator ? 1 : 0) + add + 1 > size)
        return nullptr;
    if (separator)
        folder[length++] = '/';
    std::memcpy(folder + length, name, add + 1);
    return folder + length;
}

bool MakePathName(char* dst, size_t size, const char* folder, const char* name)
{
    if (!dst || size == 0)
        return false;
    const char* from = folder ? folder : "";
    size_t length = std::strlen(from);
    if (length + 1 > size)
        return false;
    std::memmove(dst, from, length + 1);
    return AppendFileNameToDirectoryName(dst, size, name ? name : "") != nullptr;
}
