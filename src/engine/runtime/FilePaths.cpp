// Base folders, the data path and path resolution (static members of CFile): turning a
// name and open flags into a host path, mounting the data at start-up, and the folder-level
// operations built on that resolution.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/Config.h"
#include "runtime/Fatal.h"
#include "runtime/File.h"
#include "runtime/FileTools.h"
#include "runtime/Hal.h"
#include "runtime/LocalizedText.h"
#include "runtime/Performance.h"
#include "runtime/SystemSurfacePrinter.h"
#include "runtime/ZipArchiveTree.h"

namespace {

// Start-up status lines and the damaged-zip message: texts of the start-up tools.
CTranslatedEditorJString EnumeratingZipFilesText("Enumerating Zip Files");
CTranslatedEditorJString NoZipFilesFoundText("No zip files found");
CTranslatedEditorJString OpeningZipFilesText("Opening Zip Files and Retrieving File Lists");
CTranslatedEditorJString DoneOpeningZipFilesText("Done Opening Zip Files and Retrieving File Lists");
CTranslatedEditorJString BadZipFileTitle("Bad Zip file");
// The first %s takes the mount path and the second the archive's name, in the order SetDataPath
// fills them in.
CTranslatedEditorJString BadZipFileText("Unable to open zip file %s %s . May be damaged file.");

const char kInitialDataPath[] = "Contents/Resources/";
constexpr size_t kDataPathSize = 1024;

// Each m_Have flag, not an empty string, tells whether its cached prefix is valid, because an
// empty prefix is a legal value. Code that writes m_DataDir must also clear m_HaveDataShared, or
// GetDataBasePrefix goes on handing out the old folder.
struct SFileLayerState {
    char m_DataDir[kDataPathSize];
    bool m_IsUsingAMasterArchiveFile = false;
    bool m_ShouldPrintToLoadOrderLog = false;
    // The three base prefixes, computed once (or set from outside).
    bool m_HaveGamePrefix = false, m_HaveUserPrefix = false, m_HaveDesktopPrefix = false;
    std::string m_GamePrefix, m_UserPrefix, m_DesktopPrefix;
    // The four prefixes as handed out (shared strings), made again when one changes: every
    // name the file layer resolves starts with one.
    CJString m_GameShared, m_UserShared, m_DesktopShared, m_DataShared;
    bool m_HaveDataShared = false;

    SFileLayerState() { std::strcpy(m_DataDir, kInitialDataPath); }
};
// The state is built on the first call, so static objects elsewhere can resolve names during their
// own construction whatever the initialisation order.
SFileLayerState& State()
{
    static SFileLayerState s_State;
    return s_State;
}

// An empty folder stays empty: adding a slash would turn "no prefix" into the root folder.
std::string WithTrailingSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// A HOME that is set but empty counts as unset. The password database comes next, and the working
// folder is the last resort, so the result is never empty unless the database entry itself is.
std::string HomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    if (const passwd* entry = getpwuid(getuid()))
        if (entry->pw_dir) return entry->pw_dir;
    return ".";
}

// The test of name[0] comes first so that an empty name never has its second character read. Any
// single character followed by a colon counts as a drive, so "C:x" is rooted.
bool IsRootedName(const char* name)
{
    return name[0] == '/' || name[0] == '\\' || (name[0] != 0 && name[1] == ':');
}

// A name from data that is not a plain relative name is refused before it is resolved.
bool RefusedDataName(const char* name, unsigned int flags)
{
    return (flags & FILE_NAME_FROM_DATA) && !CFile::IsSafeRelativeName(name);
}

// The resolved host path with the real case of every existing component.
std::string ResolveOnHost(const char* name, unsigned int flags)
{
    // Backslashes are turned into slashes before the case lookup, so that every component is seen
    // as one. The lookup works in the string's own buffer and therefore cannot make the path
    // longer.
    CJString resolved;
    CFile::MakeBasePathName(&resolved, name, flags | CFile::GetAdditionalFlagsFromPathName(name, flags));
    std::string path(resolved.GetCharPtr());
    for (char& c : path)
        if (c == '\\') c = '/';
    if (!path.empty()) findFileCase(path.data());
    return path;
}

// The size test keeps "/" itself: "/a//" becomes "/a", but the root does not become an empty path.
std::string WithoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// Gathers the names an enumeration reports, once each (ignoring case).
class CNameCollector : public CEnumerateFilesCallback {
public:
    int GetCount() override { return static_cast<int>(m_Names.size()); }
    void ProcessFileCallBack(const char* name, CFileInfo*) override { m_Names.emplace_back(name); }
    // ProcessFile asks this before it stores a name, so the first spelling reported is the one
    // kept. EnumerateFiles walks the disk before the archives, so the disk's spelling wins. The
    // scan is linear, which makes collecting n names quadratic.
    bool IsFileNameInList(const char* name) override
    {
        for (const std::string& held : m_Names)
            if (strcasecmp(held.c_str(), name) == 0) return true;
        return false;
    }
    std::vector<std::string> m_Names;
};

void PrintStatus(const CJString& text) { CSystemSurfacePrinter::Instance().Print(text.GetCharPtr(), true, 0); }

}  // namespace

// ---- Base folders ----

CJString CFile::GetGameBasePrefix()
{
    SFileLayerState& state = State();
    if (!state.m_HaveGamePrefix) {
        CJString folder;
        GetGameResourcesDirectory(folder);
        state.m_GamePrefix = WithTrailingSlash(folder.GetCharPtr());
        state.m_HaveGamePrefix = true;
        state.m_GameShared = CJString(state.m_GamePrefix.c_str());
    }
    return state.m_GameShared;
}

CJString CFile::GetUserBasePrefix()
{
    SFileLayerState& state = State();
    if (!state.m_HaveUserPrefix) {
        CJString folder;
        GetUsersGameDataDirectory(folder);
        state.m_UserPrefix = WithTrailingSlash(folder.GetCharPtr());
        state.m_HaveUserPrefix = true;
        state.m_UserShared = CJString(state.m_UserPrefix.c_str());
    }
    return state.m_UserShared;
}

CJString CFile::GetDesktopBasePrefix()
{
    SFileLayerState& state = State();
    if (!state.m_HaveDesktopPrefix) {
        // Ends with "/" like the other prefixes, so that a name made relative to it again
        // (GetAvilableName) stays inside the desktop folder.
        state.m_DesktopPrefix = WithTrailingSlash(HomeFolder()) + "Desktop/";
        state.m_HaveDesktopPrefix = true;
        state.m_DesktopShared = CJString(state.m_DesktopPrefix.c_str());
    }
    return state.m_DesktopShared;
}

CJString CFile::GetDataBasePrefix()
{
    // The slash at the end matters beyond joining names: EnumerateFiles takes this prefix's length
    // as the number of characters to cut from each reported folder. With a data path of "Data" the
    // prefix is "Data/", 5 characters, and the folder "Data/Sub/" is reported as "Sub/".
    SFileLayerState& state = State();
    if (!state.m_HaveDataShared) {
        state.m_DataShared = CJString(WithTrailingSlash(state.m_DataDir).c_str());
        state.m_HaveDataShared = true;
    }
    return state.m_DataShared;
}

CJString CFile::GetBasePrefix(unsigned int flags)
{
    // When several base bits are set, game wins over user and user over desktop. With none set the
    // name belongs to the data folder.
    if (flags & FILE_BASE_GAME) return GetGameBasePrefix();
    if (flags & FILE_BASE_USER) return GetUserBasePrefix();
    if (flags & FILE_BASE_DESKTOP) return GetDesktopBasePrefix();
    return GetDataBasePrefix();
}

void CFile::SetGameBasePrefix(const char* folder)
{
    // Null drops the override, so the next GetGameBasePrefix asks the host again. An empty string
    // is a real override: the flag stays set and names resolve without a prefix.
    State().m_HaveGamePrefix = folder != nullptr;
    State().m_GamePrefix = folder ? WithTrailingSlash(folder) : std::string();
    State().m_GameShared = CJString(State().m_GamePrefix.c_str());
    NoteINIFilesMayHaveChanged();  // settings files live below these folders
}

void CFile::SetUserBasePrefix(const char* folder)
{
    State().m_HaveUserPrefix = folder != nullptr;
    State().m_UserPrefix = folder ? WithTrailingSlash(folder) : std::string();
    State().m_UserShared = CJString(State().m_UserPrefix.c_str());
    NoteINIFilesMayHaveChanged();  // settings files live below these folders
}

void CFile::SetDesktopBasePrefix(const char* folder)
{
    State().m_HaveDesktopPrefix = folder != nullptr;
    State().m_DesktopPrefix = folder ? WithTrailingSlash(folder) : std::string();
    State().m_DesktopShared = CJString(State().m_DesktopPrefix.c_str());
}

// The pointer leads into the shared state, so its text changes under the caller when SetDataPath
// runs.
const char* CFile::GetDataPath() { return State().m_DataDir; }
bool CFile::IsUsingAMasterArchiveFile() { return State().m_IsUsingAMasterArchiveFile; }
bool CFile::GetShouldPrintToLoadOrderLog() { return State().m_ShouldPrintToLoadOrderLog; }
const char* CFile::GetCacheFolderName() { return "Cache"; }

// ---- Path resolution ----

unsigned int CFile::GetAdditionalFlagsFromPathName(const char* name, unsigned int flags)
{
    // Both characters are checked here so that the tests below may read name[1]. A name of one
    // character, even "/", gets no extra flags.
    if (!name || !name[0] || !name[1]) return 0;
    bool rootedOrDot = name[0] == '\\' || name[0] == '/' || name[1] == ':' || (name[0] == '.' && name[1] == '/');
    if (!rootedOrDot) return 0;
    // The result is meant to be OR-ed into the caller's flags. A base the caller chose is kept;
    // otherwise the game folder is taken, so "./x" lands there instead of in the data folder. For
    // a rooted name the base does not alter the path, but in EnumerateFiles it keeps the archives
    // from being listed.
    return (flags & FILE_BASE_MASK) ? FILE_NOT_LOGGED : (FILE_NOT_LOGGED | FILE_BASE_GAME);
}

bool CFile::IsSafeRelativeName(const char* name)
{
    if (!name || !*name) return false;
    if (IsRootedName(name)) return false;
    if (name[0] == '.' && (name[1] == '/' || name[1] == '\\')) return false;
    if (CFileBuf::IsFileBufFileName(name)) return false;
    // No ".." component, whichever separator is used.
    const char* p = name;
    // Each turn takes one component, from p up to the next separator or the end. Only a component
    // of exactly two dots is refused: "a/../b" fails on its second turn, while "a..b" and "..."
    // pass.
    while (*p) {
        const char* end = p;
        while (*end && *end != '/' && *end != '\\') ++end;
        if (end - p == 2 && p[0] == '.' && p[1] == '.') return false;
        // A separator is stepped over, but the terminator is not, so the loop ends there instead
        // of running past the string.
        p = *end ? end + 1 : end;
    }
    return true;
}

void CFile::MakeBasePathName(CJString* out, const char* name, unsigned int flags)
{
    if (!name) name = "";
    // A rooted name is taken as it stands, and the base flags have no effect on it.
    if (IsRootedName(name)) {
        out->Set(name);
        return;
    }
    const CJString prefix = GetBasePrefix(flags);
    // The "./" is dropped only when a prefix takes its place; with an empty prefix it stays and
    // means the working folder.
    if (prefix.ContainsSomething() && name[0] == '.' && name[1] == '/') name += 2;
    // The name may lie inside *out.
    const CJString keep(*out);
    // The copy in keep is not read again. It holds on to the old text while Set replaces it,
    // because name may still point there for the append that follows.
    out->Set(prefix);
    out->AppendFileToFolder(name);
}

CJString CFile::MakeBasePathName(const char* name, unsigned int flags)
{
    CJString out;
    MakeBasePathName(&out, name, flags);
    return out;
}

bool CFile::MakeBasePathName(char* dst, size_t size, const char* name, unsigned int flags)
{
    if (!dst || size == 0) return false;
    CJString out;
    MakeBasePathName(&out, name, flags);
    // It is all or nothing: a path that does not fit leaves an empty string and returns false,
    // never a cut path. A buffer of 10 takes a path of at most 9 characters.
    if (out.GetLen() + 1 > size) {
        dst[0] = 0;
        return false;
    }
    std::memcpy(dst, out.GetCharPtr(), out.GetLen() + 1);
    return true;
}

CJString CFile::GetNativeFileName(const char* name, unsigned int flags)
{
    if (!name || RefusedDataName(name, flags)) return CJString();
    // For a name held in an archive the answer is the host path of the archive itself, resolved
    // against the data folder, and not a path to the entry.
    if (IsUsingAMasterArchiveFile())
        if (const char* archive = CZipArchiveTree::GetpZipArchiveTree()->GetNameOfZipArchiveContainingPath(name))
            return MakeBasePathName(archive, 0);
    return MakeBasePathName(name, flags);
}

bool CFile::Delete(const char* name, unsigned int flags)
{
    if (!name || !*name || RefusedDataName(name, flags)) return false;
    std::string path = ResolveOnHost(name, flags);
    if (path.empty()) return false;
    // The stamp has to be taken before unlink, which changes the folder. NoteFolderEntryChange
    // needs the state from before the change, and it is told only when the removal succeeded.
    const CFolderStamp before = GetFolderStamp(path.c_str());
    if (unlink(path.c_str()) != 0) return false;
    NoteFolderEntryChange(before, path.c_str(), nullptr);
    return true;
}

bool CFile::FolderExists(const char* name, unsigned int flags)
{
    if (!name || RefusedDataName(name, flags)) return false;
    std::string path = WithoutTrailingSlashes(MakeBasePathName(name, flags).GetCharPtr());
    return !path.empty() && FileExists(path.c_str());
}

bool CFile::CreateFolderRecursive(const char* name, unsigned int flags)
{
    if (!name || RefusedDataName(name, flags)) return false;
    flags |= GetAdditionalFlagsFromPathName(name, flags);
    std::string path = WithoutTrailingSlashes(MakeBasePathName(name, flags).GetCharPtr());
    if (path.empty()) return false;
    // True means that the path is there now, not that this call made it.
    if (FileExists(path.c_str())) return true;
    return CreateDirectoryRecursive(path.c_str());
}

bool CFile::IsWritable(const char* name, unsigned int flags)
{
    if (!name || RefusedDataName(name, flags)) return false;
    // Only names without a base flag are looked for in the archives. The tree's return value says
    // whether it could answer at all, and the answer comes back through the pointer; without one,
    // the host file decides.
    if (IsUsingAMasterArchiveFile() && !(flags & FILE_BASE_MASK)) {
        bool writable = false;
        if (CZipArchiveTree::GetpZipArchiveTree()->IsWritable(name, &writable)) return writable;
    }
    CJString path = MakeBasePathName(name, flags | GetAdditionalFlagsFromPathName(name, flags));
    return FileIsWritable(path.GetCharPtr());
}

bool CFile::GetAvilableName(CJString* dst, const char* format, unsigned int flags)
{
    if (!dst || !format || !*format) return false;
    if (RefusedDataName(format, flags)) return false;
    flags |= GetAdditionalFlagsFromPathName(format, flags);
    // The prefix comes from the host (home folder, program folder): any "%" in it is
    // doubled so that only the caller's format has conversions.
    std::string prefix;
    const char* rest = format;
    // A rooted format leaves prefix empty. The comparison at the end then matches zero characters,
    // and the caller gets the full path back.
    if (!IsRootedName(format)) {
        prefix = GetBasePrefix(flags).GetCharPtr();
        if (!prefix.empty() && rest[0] == '.' && rest[1] == '/') rest += 2;
        if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    }
    std::string pattern;
    // Formatting turns each doubled "%" back into one, so the found name starts with prefix and
    // not with the doubled text. A prefix "/home/a%b/" goes into the pattern as "/home/a%%b/".
    for (char c : prefix) {
        pattern += c;
        if (c == '%') pattern += '%';
    }
    pattern += rest;

    char found[4096];
    if (!GetAvilableFileName(found, sizeof found, pattern.c_str())) return false;
    const char* relative = found;
    // The result is relative to the base, so it must be resolved with the same base again:
    // "/home/a%b/shot1.png" gives "shot1.png".
    if (std::strncmp(found, prefix.c_str(), prefix.size()) == 0) relative += prefix.size();
    dst->Set(relative);
    return true;
}

bool CFile::IsNewer(const char* name, unsigned int flags, const char* otherName, unsigned int otherFlags)
{
    static CPerformanceMonitor s_Monitor("IsNewer");
    s_Monitor.Enter();
    // The work sits in a separate function so that its several early returns all pass through the
    // one Exit below.
    bool newer = IsNewerWorker(name, flags, otherName, otherFlags);
    s_Monitor.Exit();
    return newer;
}

bool CFile::IsNewerWorker(const char* name, unsigned int flags, const char* otherName, unsigned int otherFlags)
{
    if (!name || !otherName || RefusedDataName(name, flags) || RefusedDataName(otherName, otherFlags)) return false;
    CJString path = MakeBasePathName(name, flags | GetAdditionalFlagsFromPathName(name, flags));
    CJString otherPath = MakeBasePathName(otherName, otherFlags | GetAdditionalFlagsFromPathName(otherName, otherFlags));
    // The archives are asked only when the host files do not already settle it.
    if (FileIsNewer(path.GetCharPtr(), otherPath.GetCharPtr())) return true;
    if (IsUsingAMasterArchiveFile()) return CZipArchiveTree::GetpZipArchiveTree()->IsNewer(name, otherName);
    return false;
}

bool CFile::IsNewer(const char* name, const char* otherName) { return IsNewer(name, 0, otherName, 0); }

bool CFile::IsFileInAnArchive(const char* name, unsigned int flags)
{
    if (!name || !IsUsingAMasterArchiveFile() || RefusedDataName(name, flags)) return false;
    return CZipArchiveTree::GetpZipArchiveTree()->IsFileInArchive(name, flags);
}

// ---- The data path ----

void CFile::SetDataPath(const char* path, CPrintOption printOption, CUseDatFileOption useDatFileOption,
                        CEnumerateZipsOption enumerateZipsOption)
{
    SFileLayerState& state = State();
    state.m_ShouldPrintToLoadOrderLog = printOption == PrintToLoadOrderLog;
    // The data is mounted once per run (or again after CloseDataPath).
    if (state.m_IsUsingAMasterArchiveFile) FatalExit(-1);
    // An empty path gives an empty data prefix, so data names then resolve against the working
    // folder.
    if (!path) path = "";

    CZipArchiveTree* tree = CZipArchiveTree::GetpZipArchiveTree();
    if (useDatFileOption == SearchMasterArchives) {
        // The search needs the data folder to be the initial one, because the "./" listing below
        // resolves against it. The caller's path replaces it once the search is over. The cached
        // prefix is dropped both times.
        std::strcpy(state.m_DataDir, kInitialDataPath);
        state.m_HaveDataShared = false;
        // A failed mount is passed over silently; the master archive flag is set by the first
        // success, and the fallbacks below test it.
        auto mount = [&](const char* name, bool listed) {
            // Names found by a listing are opened as names from data.
            unsigned int flags = FILE_BASE_GAME | (listed ? FILE_NAME_FROM_DATA : 0);
            if (tree->AddArchiveToTree(name, CZipArchiveTree::StartNewTree, CZipArchive::ReadOnly, "/", false, flags))
                state.m_IsUsingAMasterArchiveFile = true;
        };

        CFileEnumInputs inputs;
        inputs.SetFileLookInAndExtension("./", "QKD");
        inputs.SetRecurseOptions(CFileEnumInputs::RecurseNone);
        // The first pass only sizes the buffer. The second stores at most count names, so files
        // that appear in between are left out instead of overrunning it.
        int count = RoughCountFiles(&inputs, 0);
        // An entry holds a name of 79 characters and its terminator; a longer one makes the
        // enumeration raise its fatal message.
        constexpr int kEntrySize = 80;
        // The extra byte keeps the vector from being empty, and a negative count is treated as
        // zero.
        std::vector<char> names(static_cast<size_t>(count > 0 ? count : 0) * kEntrySize + 1, 0);
        int found = count > 0 ? EnumerateFiles(&inputs, names.data(), nullptr, kEntrySize, count, 0) : 0;
        std::vector<std::string> sorted;
        for (int i = 0; i < found; ++i) sorted.emplace_back(&names[static_cast<size_t>(i) * kEntrySize]);
        // Each of these archives starts a tree of its own, so sorting keeps the order of the trees
        // independent of the host's folder order.
        std::sort(sorted.begin(), sorted.end(),
                  [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });

        char program[1024];
        // The program file is tried first, then path with ".ZIP", then with ".DAT", and the first
        // that mounts ends this search. The "QKD" files are mounted in addition, whatever the
        // outcome here.
        if (GetProgramFileName(program, sizeof program)) mount(program, false);
        if (!state.m_IsUsingAMasterArchiveFile) mount((std::string(path) + ".ZIP").c_str(), false);
        if (!state.m_IsUsingAMasterArchiveFile) mount((std::string(path) + ".DAT").c_str(), false);
        // The "QKD" files were found in the data folder; mount them from where they were found
        // (the mount resolves names against the game resources folder, the working folder here).
        for (const std::string& name : sorted) mount((std::string(kInitialDataPath) + name).c_str(), true);
    }

    std::strncpy(state.m_DataDir, path, kDataPathSize - 1);
    // strncpy writes no terminator when path has 1023 characters or more, so it is set by hand; a
    // longer path is cut.
    state.m_DataDir[kDataPathSize - 1] = 0;
    state.m_HaveDataShared = false;

    if (enumerateZipsOption == MountDataFolderZips) {
        PrintStatus(EnumeratingZipFilesText);
        CFileEnumInputs inputs;
        // The recursion option keeps its default, so the whole data folder is walked except
        // folders whose names start with "-" or contain a dot. This exact request, files with the
        // single extension "zip", also makes Walk skip folders named "cache".
        inputs.SetFileLookInAndExtension("", "zip");
        CNameCollector zips;
        EnumerateFiles(&zips, &inputs, 0);
        // A stable mount order whatever the host's folder order.
        std::sort(zips.m_Names.begin(), zips.m_Names.end(),
                  [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
        if (zips.m_Names.empty()) {
            PrintStatus(NoZipFilesFoundText);
        } else {
            PrintStatus(OpeningZipFilesText);
            bool first = true;
            for (const std::string& name : zips.m_Names) {
                // The archive appears as a folder named after itself, beside where it lies:
                // "Sub/pack.zip" has 12 characters, the first 8 are kept, and the mount path is
                // "Sub/pack/".
                std::string mountPath = name.size() >= 4 ? name.substr(0, name.size() - 4) + "/" : name + "/";
                // The first zip opens a new tree and the others join it, so all zips of the data
                // folder share one tree, apart from the master archives mounted above.
                bool ok = tree->AddArchiveToTree(name.c_str(),
                                                 first ? CZipArchiveTree::StartNewTree : CZipArchiveTree::AddToNewestTree,
                                                 CZipArchive::Writable, mountPath.c_str(), true, FILE_NAME_FROM_DATA);
                if (!ok) {
                    CJString text(BadZipFileText);
                    text.ReplaceString(CJString(mountPath.c_str()));
                    text.ReplaceString(CJString(name.c_str()));
                    FatalSystemMessage(BadZipFileTitle.GetCharPtr(), text.GetCharPtr());
                }
                first = false;
                state.m_IsUsingAMasterArchiveFile = true;
            }
            PrintStatus(DoneOpeningZipFilesText);
        }
    }
}

void CFile::CloseDataPath()
{
    SFileLayerState& state = State();
    // Clearing the flag is what lets SetDataPath run again, since it exits while an archive is
    // mounted. The data folder's path is left as it was, so names still resolve to the disk there.
    if (!state.m_IsUsingAMasterArchiveFile) return;
    CZipArchiveTree::GetpZipArchiveTree()->CloseAndReset();
    state.m_IsUsingAMasterArchiveFile = false;
}
