#include "FileTools.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "Hal.h"
#include "JString.h"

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

// The modification time of a path (corrected for case) as a file time, or 0 when it
// cannot be examined.
int64_t ModificationTime(const char* path)
{
    std::string copy = path;
    if (!findFileCase(copy.data()))
        return 0;
    struct stat st{};
    if (stat(copy.c_str(), &st) != 0)
        return 0;
    return FileTimeFromUnixTime(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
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
    if (mkdir(path.c_str(), 0700) == 0)
        return true;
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

}  // namespace

// ---- Existence and case ----

bool searchForCase(char* path)
{
    if (!path)
        return false;
    char* slash = std::strrchr(path, '/');
    std::string folder;
    const char* name;
    if (!slash) {
        folder = ".";
        name = path;
    } else {
        folder.assign(path, size_t(slash - path));
        if (folder.empty())
            folder = "/";
        name = slash + 1;
    }
    if (!*name)
        return false;

    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return false;
    // Of several entries that differ only in case, take the smallest so the answer does
    // not depend on the order the folder happens to list them in.
    std::string best;
    while (const dirent* entry = readdir(dir)) {
        if (EqualNoCase(entry->d_name, name) && (best.empty() || std::strcmp(entry->d_name, best.c_str()) < 0))
            best = entry->d_name;
    }
    closedir(dir);
    if (best.empty())
        return false;
    std::memcpy(const_cast<char*>(name), best.c_str(), best.size());
    return true;
}

bool findFileCase(char* path)
{
    if (!path || !*path)
        return false;
    for (char* p = path; *p; ++p)
        if (*p == '\\')
            *p = '/';
    if (PathExistsAsWritten(path))
        return true;

    // Walk the components from the left; each one that is missing as written is looked
    // for without regard to case in the folder before it (already corrected).
    size_t length = std::strlen(path);
    for (size_t i = 1; i <= length; ++i) {
        if (i < length && path[i] != '/')
            continue;
        if (path[i - 1] == '/')
            continue;  // empty component (a doubled separator)
        char saved = path[i];
        path[i] = 0;
        bool found = PathExistsAsWritten(path) || searchForCase(path);
        path[i] = saved;
        if (!found)
            return false;
    }
    return true;
}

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
    if (!findFileCase(copy.data()))
        return nullptr;
    struct stat st{};
    if (stat(copy.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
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
        folder = ".";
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
        if (!findFileCase(work.data()) && mkdir(work.c_str(), 0700) != 0 && errno != EEXIST) {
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
    int out = open(to.c_str(), flags, srcStat.st_mode & 07777);
    if (out < 0) {
        close(in);
        return false;
    }
    // A new target gets exactly the source's permission bits, whatever the umask.
    if (!existed)
        fchmod(out, srcStat.st_mode & 07777);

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
    if (!ok)
        unlink(to.c_str());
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

uint64_t GetCurrentDateAndTime()
{
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    int64_t nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count();
    return uint64_t(FileTimeFromUnixTime(nanoseconds / 1000000000, nanoseconds % 1000000000));
}

uint64_t GetFileTimeFromDosDateTime(uint16_t date, uint16_t time)
{
    tm local{};
    local.tm_year = (date >> 9) + 80;
    local.tm_mon = ((date >> 5) & 0x0F) - 1;
    local.tm_mday = date & 0x1F;
    local.tm_hour = time >> 11;
    local.tm_min = (time >> 5) & 0x3F;
    local.tm_sec = (time & 0x1F) * 2;
    local.tm_isdst = -1;
    time_t seconds = mktime(&local);
    if (seconds == time_t(-1))
        return 0;
    return uint64_t((int64_t(seconds) + kFileTimeEpochOffset) * kFileTimeTicksPerSecond);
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
