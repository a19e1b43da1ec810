// Folder enumeration: the request CFileEnumInputs, the callbacks, the host folder walk
// BuildFileList and CFile::EnumerateFiles over the disk and the mounted archives.
#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "runtime/Fatal.h"
#include "runtime/File.h"
#include "runtime/FileTools.h"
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

// An open folder: entries are examined relative to it, without walking the whole path again.
class COpenFolder {
public:
    explicit COpenFolder(const std::string& folder)
        : m_Fd(open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
    }
    ~COpenFolder()
    {
        if (m_Fd >= 0) close(m_Fd);
    }
    COpenFolder(const COpenFolder&) = delete;
    COpenFolder& operator=(const COpenFolder&) = delete;

    bool IsOpen() const { return m_Fd >= 0; }
    bool Stat(struct stat* st) const { return fstat(m_Fd, st) == 0; }
    bool Stat(const std::string& name, struct stat* st) const { return fstatat(m_Fd, name.c_str(), st, 0) == 0; }
    void ReadNames(std::vector<std::string>* names) const
    {
        int fd = dup(m_Fd);
        if (fd < 0) return;
        DIR* dir = fdopendir(fd);
        if (!dir) {
            close(fd);
            return;
        }
        while (const dirent* entry = readdir(dir)) names->emplace_back(entry->d_name);
        closedir(dir);
    }

private:
    int m_Fd;
};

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

    COpenFolder openFolder(folder);
    if (!openFolder.IsOpen() || !openFolder.Stat(&st)) return;
    for (const SAncestor& a : ancestors)
        if (a.m_Device == st.st_dev && a.m_Inode == st.st_ino) return;
    ancestors.push_back({st.st_dev, st.st_ino});

    std::vector<std::string> names;
    openFolder.ReadNames(&names);

    const bool wantFolders = inputs->GetFilesOrFolders() == CFileEnumInputs::ListFolders;
    const char* folderPrefix = inputs->GetpFolderPrefix() ? inputs->GetpFolderPrefix() : "";
    const size_t folderPrefixLength = std::strlen(folderPrefix);
    const std::string relativeFolder = folder.size() > prefixLength ? folder.substr(prefixLength) : std::string();

    for (int e = 0; e < inputs->GetNumExtensions(); ++e) {
        const char* extension = inputs->GetpExtension(e);
        const size_t extensionLength = std::strlen(extension);
        for (const std::string& name : names) {
            if (name.empty() || name[0] == '.') continue;
            if (folderPrefixLength && name.compare(0, folderPrefixLength, folderPrefix) != 0) continue;
            if (extensionLength && !EndsWithExtension(name, extension, extensionLength)) continue;
            if (!openFolder.Stat(name, &st)) continue;
            if (S_ISDIR(st.st_mode) != wantFolders) continue;
            std::string reported =
                inputs->GetPathAndNameFlag() == CFileEnumInputs::PathRelativeToBase ? relativeFolder + name : name;
            callback->ProcessFile(reported.c_str(), static_cast<uint32_t>(st.st_size), FileTimeFromStat(st));
        }
    }

    const CFileEnumInputs::CRecurseFoldersFlags recurse = inputs->GetRecurseFoldersFlag();
    if (recurse == CFileEnumInputs::RecurseAllFolders || recurse == CFileEnumInputs::RecurseSkipDashFolders) {
        // The zip listing at start-up stays out of the caches.
        const bool skipCache =
            !wantFolders && inputs->GetNumExtensions() == 1 && strcasecmp(inputs->GetpExtension(0), "ZIP") == 0;
        for (const std::string& name : names) {
            if (name.find('.') != std::string::npos) continue;
            if (recurse == CFileEnumInputs::RecurseSkipDashFolders && name[0] == '-') continue;
            if (skipCache && strcasecmp(name.c_str(), "cache") == 0) continue;
            if (!openFolder.Stat(name, &st) || !S_ISDIR(st.st_mode)) continue;
            std::string subFolder = folder + name + "/";
            CFileEnumInputs sub(*inputs);
            sub.ChangeLookIn(subFolder.c_str());
            Walk(callback, &sub, prefixLength, ancestors);
        }
    }
    ancestors.pop_back();
}

}  // namespace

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
    if (!callback || !inputs) return;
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
