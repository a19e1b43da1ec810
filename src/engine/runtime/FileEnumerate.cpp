// Folder enumeration: the request CFileEnumInputs, the callbacks, the host folder walk
// BuildFileList and CFile::EnumerateFiles over the disk and the mounted archives.
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/Fatal.h"
#include "runtime/File.h"
#include "runtime/FileTools.h"
#include "runtime/FolderListingCache.h"
#include "runtime/LocalizedText.h"
#include "runtime/Performance.h"
#include "runtime/ZipArchiveTree.h"

CTranslatedJString FileNameTooLongMessage("\"%s\" is an illegal file name because it is more than %d characters long");
CTranslatedJString FileNameTooLongMessageTitle("Illegal file name");

namespace {

// The folders being walked, so that a folder reached again through a link is not re-entered.
struct SAncestor {
    dev_t m_Device;
    ino_t m_Inode;
};

// One entry of a folder, its status looked up once, when first asked for (so a kept listing
// answers with the sizes and times its files had then: the data read at start-up is not
// rewritten in place while it starts).
struct SFolderEntry {
    std::string m_Name;
    mutable int m_StatState = 0;  // 0 not looked up, 1 found, -1 gone
    mutable struct stat m_Stat = {};
};

// A folder's entries (without the dotted ones, which no walk reports or enters) and the
// folder's identity and time of change when they were read.
struct SFolderListing {
    std::string m_Folder;
    dev_t m_Device = 0;
    ino_t m_Inode = 0;
    struct timespec m_Changed {};
    std::vector<SFolderEntry> m_Entries;
    // Set when the kernel reports every change to the folder (see s_ChangeNotices).
    bool m_Watched = false;

    // The entry's status, relative to the folder.
    const struct stat* Stat(const SFolderEntry& entry) const
    {
        if (entry.m_StatState == 0) {
            const std::string path = (m_Folder.empty() ? std::string("./") : m_Folder) + entry.m_Name;
            entry.m_StatState = stat(path.c_str(), &entry.m_Stat) == 0 ? 1 : -1;
        }
        return entry.m_StatState == 1 ? &entry.m_Stat : nullptr;
    }
};

int s_ListingScopes = 0;
uint64_t s_FolderReads = 0;
std::unordered_map<std::string, SFolderListing> s_Listings;

// While a scope lives, the kernel reports the changes to the folders whose listings are kept
// (inotify), and the reports are read at the start of every walk: a kept listing of a watched
// folder is then used without looking at the folder again, where an unwatched one is checked
// against the folder's time of change at every walk. A folder is watched before it is read,
// so no change after the read goes unreported. Without reports (no inotify, or no watch left
// for the user), every kept listing is checked as an unwatched one.
bool s_UseChangeNotices = true;
int s_ChangeNotices = -1;
std::unordered_map<int, std::vector<std::string>> s_WatchedFolders;  // watch -> kept listings

void StartChangeNotices()
{
    if (s_UseChangeNotices)
        s_ChangeNotices = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
}

void StopChangeNotices()
{
    if (s_ChangeNotices >= 0)
        close(s_ChangeNotices);
    s_ChangeNotices = -1;
    s_WatchedFolders.clear();
}

// A watch on the folder for every change to its entries or to itself; -1 when there is none.
int WatchFolder(const std::string& folder)
{
    if (s_ChangeNotices < 0)
        return -1;
    return inotify_add_watch(s_ChangeNotices, folder.empty() ? "." : folder.c_str(),
                             IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF |
                                 IN_ONLYDIR);
}

// Forgets the kept listings of the folders the kernel reported changed since the last call.
void ReadChangeNotices()
{
    if (s_ChangeNotices < 0)
        return;
    alignas(struct inotify_event) char buffer[16384];
    for (;;) {
        const ssize_t got = read(s_ChangeNotices, buffer, sizeof buffer);
        if (got <= 0)
            return;
        for (ssize_t at = 0; at < got;) {
            const auto* event = reinterpret_cast<const struct inotify_event*>(buffer + at);
            at += ssize_t(sizeof(struct inotify_event) + event->len);
            if (event->mask & IN_Q_OVERFLOW) {
                // Reports were lost: no kept listing can be trusted.
                s_Listings.clear();
                s_WatchedFolders.clear();
                continue;
            }
            auto watched = s_WatchedFolders.find(event->wd);
            if (watched == s_WatchedFolders.end())
                continue;
            for (const std::string& folder : watched->second)
                s_Listings.erase(folder);
            s_WatchedFolders.erase(watched);
        }
    }
}

// A folder changed this recently may change again within the file system's clock step without
// its time of change moving on, so its listing is never kept.
constexpr time_t kSettledSeconds = 2;

bool IsSettled(const struct timespec& changed)
{
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    return changed.tv_sec + kSettledSeconds < now.tv_sec;
}

// Reads the folder's entries from the disk into listing; false when it cannot be opened.
bool ReadFolder(const std::string& folder, SFolderListing* listing)
{
    const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st;
    DIR* dir = fstat(fd, &st) == 0 ? fdopendir(fd) : nullptr;
    if (!dir) {
        close(fd);
        return false;
    }
    ++s_FolderReads;
    listing->m_Folder = folder;
    listing->m_Device = st.st_dev;
    listing->m_Inode = st.st_ino;
    listing->m_Changed = st.st_mtim;
    listing->m_Entries.clear();
    while (const dirent* entry = readdir(dir))
        if (entry->d_name[0] != '.')
            listing->m_Entries.push_back(SFolderEntry{entry->d_name});
    closedir(dir);
    return true;
}

// The folder's listing: inside a listing scope the kept one while the folder is the same and
// has not changed since, otherwise read now (into scratch outside a scope). Null when the
// folder cannot be read.
const SFolderListing* ListFolder(const std::string& folder, SFolderListing* scratch)
{
    if (s_ListingScopes == 0)
        return ReadFolder(folder, scratch) ? scratch : nullptr;
    auto kept = s_Listings.find(folder);
    if (kept != s_Listings.end() && kept->second.m_Watched)
        return &kept->second;
    struct stat st;
    if (stat(folder.empty() ? "." : folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return nullptr;
    if (kept != s_Listings.end() && kept->second.m_Device == st.st_dev && kept->second.m_Inode == st.st_ino &&
        kept->second.m_Changed.tv_sec == st.st_mtim.tv_sec && kept->second.m_Changed.tv_nsec == st.st_mtim.tv_nsec)
        return &kept->second;
    const int watch = WatchFolder(folder);
    if (!ReadFolder(folder, scratch)) {
        if (watch >= 0 && !s_WatchedFolders.count(watch))
            inotify_rm_watch(s_ChangeNotices, watch);
        return nullptr;
    }
    scratch->m_Watched = watch >= 0;
    if (!scratch->m_Watched && !IsSettled(scratch->m_Changed))
        return scratch;
    if (scratch->m_Watched) {
        std::vector<std::string>& folders = s_WatchedFolders[watch];
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    SFolderListing& entry = s_Listings[folder];
    entry = std::move(*scratch);
    return &entry;
}

bool EndsWithExtension(const std::string& name, const char* extension, size_t extensionLength)
{
    if (name.size() <= extensionLength) return false;
    if (strcasecmp(name.c_str() + name.size() - extensionLength, extension) != 0) return false;
    // "zip" matches a.zip but not azip; an extension that brings its own dot needs no more.
    if (extension[0] != '.' && name[name.size() - extensionLength - 1] != '.') return false;
    return true;
}

void Walk(CEnumerateFilesCallback* callback, const CFileEnumInputs* inputs, size_t prefixLength,
          std::vector<SAncestor>& ancestors)
{
    const char* lookIn = inputs->GetpLookInPath() ? inputs->GetpLookInPath() : "";
    std::string folder(lookIn);
    struct stat st;
    if (!folder.empty() && folder.back() != '/' && stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        folder += '/';  // a look-in folder named without its "/"
    else
        folder.resize(folder.find_last_of('/') == std::string::npos ? 0 : folder.find_last_of('/') + 1);

    SFolderListing scratch;
    const SFolderListing* listing = ListFolder(folder, &scratch);
    if (!listing)
        return;
    for (const SAncestor& a : ancestors)
        if (a.m_Device == listing->m_Device && a.m_Inode == listing->m_Inode)
            return;
    ancestors.push_back({listing->m_Device, listing->m_Inode});

    const bool wantFolders = inputs->GetFilesOrFolders() == CFileEnumInputs::ListFolders;
    const char* folderPrefix = inputs->GetpFolderPrefix() ? inputs->GetpFolderPrefix() : "";
    const size_t folderPrefixLength = std::strlen(folderPrefix);
    const std::string relativeFolder = folder.size() > prefixLength ? folder.substr(prefixLength) : std::string();

    for (int e = 0; e < inputs->GetNumExtensions(); ++e) {
        const char* extension = inputs->GetpExtension(e);
        const size_t extensionLength = std::strlen(extension);
        for (const SFolderEntry& entry : listing->m_Entries) {
            const std::string& name = entry.m_Name;
            if (folderPrefixLength && name.compare(0, folderPrefixLength, folderPrefix) != 0) continue;
            if (extensionLength && !EndsWithExtension(name, extension, extensionLength)) continue;
            const struct stat* found = listing->Stat(entry);
            if (!found || S_ISDIR(found->st_mode) != wantFolders)
                continue;
            std::string reported =
                inputs->GetPathAndNameFlag() == CFileEnumInputs::PathRelativeToBase ? relativeFolder + name : name;
            callback->ProcessFile(reported.c_str(), static_cast<uint32_t>(found->st_size), FileTimeFromStat(*found));
        }
    }

    const CFileEnumInputs::CRecurseFoldersFlags recurse = inputs->GetRecurseFoldersFlag();
    if (recurse == CFileEnumInputs::RecurseAllFolders || recurse == CFileEnumInputs::RecurseSkipDashFolders) {
        // The zip listing at start-up stays out of the caches.
        const bool skipCache =
            !wantFolders && inputs->GetNumExtensions() == 1 && strcasecmp(inputs->GetpExtension(0), "ZIP") == 0;
        for (const SFolderEntry& entry : listing->m_Entries) {
            const std::string& name = entry.m_Name;
            if (name.find('.') != std::string::npos) continue;
            if (recurse == CFileEnumInputs::RecurseSkipDashFolders && name[0] == '-') continue;
            if (skipCache && strcasecmp(name.c_str(), "cache") == 0) continue;
            const struct stat* found = listing->Stat(entry);
            if (!found || !S_ISDIR(found->st_mode))
                continue;
            std::string subFolder = folder + name + "/";
            CFileEnumInputs sub(*inputs);
            sub.ChangeLookIn(subFolder.c_str());
            Walk(callback, &sub, prefixLength, ancestors);
        }
    }
    ancestors.pop_back();
}

}  // namespace

// ---- Kept listings ----

CFolderListingScope::CFolderListingScope()
{
    if (s_ListingScopes++ == 0)
        StartChangeNotices();
}

CFolderListingScope::~CFolderListingScope()
{
    if (--s_ListingScopes == 0) {
        s_Listings.clear();
        StopChangeNotices();
    }
}

void CFolderListingScope::SetUseChangeNotices(bool use) { s_UseChangeNotices = use; }

bool CFolderListingScope::IsActive() { return s_ListingScopes > 0; }

uint64_t CFolderListingScope::GetFolderReadCount() { return s_FolderReads; }

// ---- CFileEnumInputs ----

CFileEnumInputs::CFileEnumInputs()
    : m_RecurseOption(RecurseSkipDashFolders),
      m_FilesOrFolders(ListFiles),
      m_PathAndNameFlag(PathRelativeToBase),
      m_pLookInPath(nullptr),
      m_pFolderPrefix(nullptr),
      m_NumExtensions(0)
{
}

CFileEnumInputs::CFileEnumInputs(const CFileEnumInputs& other) { *this = other; }

CFileEnumInputs& CFileEnumInputs::operator=(const CFileEnumInputs& other)
{
    m_RecurseOption = other.m_RecurseOption;
    m_FilesOrFolders = other.m_FilesOrFolders;
    m_PathAndNameFlag = other.m_PathAndNameFlag;
    m_pLookInPath = other.m_pLookInPath;
    m_pFolderPrefix = other.m_pFolderPrefix;
    m_NumExtensions = other.m_NumExtensions;
    for (int i = 0; i < kMaxExtensions; ++i) m_Extensions[i] = other.m_Extensions[i];
    return *this;
}

void CFileEnumInputs::SetFileLookInAndExtension(const char* lookIn, const char* extension)
{
    m_FilesOrFolders = ListFiles;
    m_pLookInPath = lookIn;
    m_pFolderPrefix = "";
    m_NumExtensions = 0;
    AppendAdditionalExtension(extension);
}

void CFileEnumInputs::SetFolderLookIn(const char* lookIn, bool dashFoldersOnly)
{
    m_FilesOrFolders = ListFolders;
    m_pLookInPath = lookIn;
    m_pFolderPrefix = dashFoldersOnly ? "-" : "";
    m_NumExtensions = 0;
    AppendAdditionalExtension("");
}

void CFileEnumInputs::AppendAdditionalExtension(const char* extension)
{
    if (m_NumExtensions >= kMaxExtensions) return;
    if (!extension) extension = "";
    if (extension[0] == '.') ++extension;
    m_Extensions[m_NumExtensions++].Set(extension);
}

const char* CFileEnumInputs::GetpExtension(int i) const
{
    if (i < 0 || i >= m_NumExtensions) return "";
    return m_Extensions[i].GetCharPtr();
}

// ---- Callbacks ----

bool CEnumerateFilesCallback::ProcessFile(const char* name, uint32_t size, uint64_t time)
{
    if (IsFileNameInList(name)) return false;
    CFileInfo info{size, time};
    ProcessFileCallBack(name, &info);
    return true;
}

CEnumerateFilesToStaticArray::CEnumerateFilesToStaticArray(int maxNameLength, char* names, unsigned long* sizes,
                                                           int maxCount, int stride)
    : m_Count(0),
      m_MaxCount(maxCount),
      m_NextIndex(0),
      m_MaxNameLength(maxNameLength),
      m_pNames(names),
      m_pSizes(sizes),
      m_Stride(stride)
{
}

void CEnumerateFilesToStaticArray::ProcessFileCallBack(const char* name, CFileInfo* info)
{
    if (m_Count >= m_MaxCount) return;
    if (m_pNames) {
        size_t length = std::strlen(name);
        // A slot holds at most stride - 1 characters whatever the stated maximum.
        size_t limit = m_MaxNameLength != 0 ? static_cast<size_t>(m_MaxNameLength) : 0;
        if (m_Stride > 0 && (limit == 0 || limit > static_cast<size_t>(m_Stride - 1))) limit = static_cast<size_t>(m_Stride - 1);
        if (length > limit) {
            CJString text(FileNameTooLongMessage);
            text.ReplaceString(CJString(name));
            text.ReplaceDecimal(static_cast<int32_t>(limit));
            FatalSystemMessage(FileNameTooLongMessageTitle.GetCharPtr(), text.GetCharPtr());
        }
        std::memcpy(m_pNames + static_cast<size_t>(m_NextIndex) * static_cast<size_t>(m_Stride), name, length + 1);
    }
    if (m_pSizes) m_pSizes[m_NextIndex] = info ? info->m_Size : 0;
    ++m_NextIndex;
    ++m_Count;
}

bool CEnumerateFilesToStaticArray::IsFileNameInList(const char* name)
{
    if (!m_pNames) return false;
    for (int i = 0; i < m_NextIndex; ++i)
        if (strcasecmp(m_pNames + static_cast<size_t>(i) * static_cast<size_t>(m_Stride), name) == 0) return true;
    return false;
}

// ---- The walk ----

void BuildFileList(CEnumerateFilesCallback* callback, const CFileEnumInputs* inputs, size_t prefixLength)
{
    if (!callback || !inputs)
        return;
    ReadChangeNotices();
    std::vector<SAncestor> ancestors;
    Walk(callback, inputs, prefixLength, ancestors);
}

int CFile::EnumerateFiles(CEnumerateFilesCallback* callback, CFileEnumInputs* inputs, unsigned int flags)
{
    if (!callback || !inputs) return 0;
    static CPerformanceMonitor s_Monitor("EnumerateFiles");
    CPerformanceMonitorScope section(s_Monitor);
    const char* lookIn = inputs->GetpLookInPath() ? inputs->GetpLookInPath() : "";
    if ((flags & FILE_NAME_FROM_DATA) && *lookIn && !IsSafeRelativeName(lookIn)) return callback->GetCount();
    // A rooted look-in folder is a host folder, not a folder of the data namespace: its names
    // are host paths and no archive is asked. ("./" stays the base folder's own folder.)
    if (lookIn[0] == '/' || lookIn[0] == '\\' || (lookIn[0] && lookIn[1] == ':'))
        flags |= GetAdditionalFlagsFromPathName(lookIn, flags);

    CJString resolved = MakeBasePathName(lookIn, flags);
    // The real case of the look-in folder's existing components.
    std::string hostPath(resolved.GetCharPtr());
    if (!hostPath.empty()) findFileCase(hostPath.data());
    size_t prefixLength = (flags & FILE_BASE_MASK) ? 0 : GetDataBasePrefix().GetLen();
    {
        static CPerformanceMonitor s_NormalMonitor("EnumerateFilesNormal");
        CPerformanceMonitorScope normal(s_NormalMonitor);
        CFileEnumInputs copy(*inputs);
        copy.ChangeLookIn(hostPath.c_str());
        BuildFileList(callback, &copy, prefixLength);
    }
    // Base folders are never looked up in archives, so they are not listed from them either.
    if (IsUsingAMasterArchiveFile() && !(flags & FILE_BASE_MASK)) {
        static CPerformanceMonitor s_ZipMonitor("EnumerateFilesZip");
        CPerformanceMonitorScope zip(s_ZipMonitor);
        CZipArchiveTree::GetpZipArchiveTree()->EnumerateFiles(callback, inputs);
    }
    return callback->GetCount();
}

int CFile::RoughCountFiles(CFileEnumInputs* inputs, unsigned int flags)
{
    CRoughFileCounter counter;
    return EnumerateFiles(&counter, inputs, flags);
}

int CFile::EnumerateFiles(CFileEnumInputs* inputs, char* names, unsigned long* sizes, int entrySize, int maxCount,
                          unsigned int flags)
{
    CEnumerateFilesToStaticArray callback(entrySize - 1, names, sizes, maxCount, entrySize);
    return EnumerateFiles(&callback, inputs, flags);
}
