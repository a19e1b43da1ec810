// Host file tools: case-insensitive look-up on a case-sensitive file system, folder
// creation, copying, file times, the read-only attribute, the game's folders on the host,
// the configuration file names and small path-text functions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

class CJString;
struct stat;

// ---- Existence and case ----

// True when the path exists as written; otherwise each component from the left is looked
// up and, when missing, searched case-insensitively in its parent folder, and the first
// match's real name is written over it in place. "\" and "/" both separate components;
// every separator is rewritten as "/". False as soon as a component cannot be found.
bool findFileCase(char* path);
// Looks for the last component of path among the entries of its folder ("." when the
// path has no "/") without regard to case; on a match copies the entry's name over it.
// Of entries that differ only in case the smallest (strcmp) is taken. Folders read for this
// are kept as case indexes (a few at a time), checked against the folder's modification
// time at every look-up; the engine's own changes update them in place (CFolderStamp).
bool searchForCase(char* path);
// The engine created, renamed or deleted the entry at path: the case index of the folder
// holding it is forgotten, so the next look-up there reads the folder again. For callers
// that cannot take a CFolderStamp before the change.
void ForgetFolderCaseIndex(const char* path);
// The folder holding path as it was just before the engine creates, renames or deletes an
// entry there: which folder, and its modification time (nanoseconds since 1970).
struct CFolderStamp {
    uint64_t m_Device = 0;
    uint64_t m_Inode = 0;
    int64_t m_Modified = 0;
    bool m_Valid = false;  // false when the folder could not be examined
};
CFolderStamp GetFolderStamp(const char* path);
// After that change: the folder's case index, when it has one, loses the entry removedPath
// and gains addedPath (both in that folder; either may be null) instead of being read again.
// When the folder's time had moved before the stamp was taken (a change made behind the
// engine's back), the index is dropped instead. A change made behind the engine's back within
// the same step of the file system's clock as the engine's own leaves the time as it was: it
// is seen from the first look-up once that step is surely over (a few seconds) on.
void NoteFolderEntryChange(const CFolderStamp& before, const char* removedPath, const char* addedPath);
// The wall clock the case indexes compare folder times with, in nanoseconds since 1970. Tests
// install a fake one; null restores the system clock. Returns the previous one.
using FolderCaseClock = int64_t (*)();
FolderCaseClock SetFolderCaseClock(FolderCaseClock clock);
// What a path names.
enum EHostEntry { kHostEntryMissing = 0, kHostEntryFile = 1, kHostEntryFolder = 2 };
// findFileCase that also says whether it found a file or a folder. A folder whose path was
// resolved before is checked again through the case indexes (one look at the folder holding
// each component written in another case, and one at the folder itself) rather than component
// by component; the entry's kind comes from its folder's listing where that gave it.
EHostEntry findFileCaseAndKind(char* path);
// A stretch of look-ups, such as loading one asset or a whole list, in which a folder is
// examined once: a case index that answered alone once answers alone for the rest of the pass
// (a folder it does not yet hold is read), a folder path found once is not checked again, and
// a file's time is examined once. Changes the engine makes meanwhile end that trust at once;
// changes made behind its back during the pass are seen after it. Passes nest, and belong to
// the thread that opened them.
class CFolderLookupPass {
public:
    CFolderLookupPass();
    ~CFolderLookupPass();
    CFolderLookupPass(const CFolderLookupPass&) = delete;
    CFolderLookupPass& operator=(const CFolderLookupPass&) = delete;
};
// findFileCase on a copy: true for existing files and folders.
bool FileExists(const char* path);
// fopen of the path found without regard to case, or null when it does not exist or is
// a folder.
FILE* fopen_if_not_dir(const char* path, const char* mode);
// An existing file (found case-insensitively): whether the user may write it.
// A missing one: whether its folder exists ("." when the path has none).
bool FileIsWritable(const char* path);
// The file exists and the user may not write it.
bool DoesFileHaveReadOnlyAttribute(const char* path);
// On an existing file: true removes every write permission bit, false gives the owner
// write permission back.
void SetFileReadOnlyAttribute(const char* path, bool readOnly);

// ---- Folders and copies ----

// Creates every missing folder of the path (mode 0700), each looked up case-insensitively
// first. True when everything exists afterwards.
bool CreateDirectoryRecursive(const char* path);
// Copies source to target (both looked up case-insensitively first) in chunks of 10240
// bytes; the target gets the source's permission bits. With failIfExists an existing
// target is left alone and the result is false. A short read or write deletes the target
// and answers false.
bool CopyFileOsDirct(const char* source, const char* target, bool failIfExists);
// The first n = 0, 1, 2, ... for which format (a printf format with one int conversion)
// names no existing file, written into dst (dstSize bytes). False when the text does not
// fit or no free name was found among the first 100000.
bool GetAvilableFileName(char* dst, size_t dstSize, const char* format);
// Moves a damaged file aside where nothing overwrites it: to "<path>.bad" when no copy is kept
// yet, else to "<path>.bad.<n>", one above the highest n kept. Of the copies only the newest ten
// stay (the oldest go first). Answers the path it was moved to; empty when it could not be moved.
std::string KeepDamagedFileAside(const char* path);

// ---- File times ----
// File times count 100-nanosecond intervals since 1 January 1601.

// Without "*": false when pattern does not exist, true when file does not exist, else
// whether pattern is newer than file. With one "*" (at the start or right after a "/"):
// the newest entry of that folder whose name ends with the text after the "*"
// (case-insensitive) is compared with file the same way; false when nothing matched.
bool FileIsNewer(const char* pattern, const char* file);
uint64_t GetCurrentDateAndTime();
// The modification time of a host file's status as a file time (0 for times before 1601).
uint64_t FileTimeFromStat(const struct stat& st);
// DOS date = (year - 1980) << 9 | month << 5 | day; time = hours << 11 | minutes << 5 |
// seconds / 2; taken as local time (fields out of range carry over, as with mktime). The
// time zone is read again only when TZ changes, not at every call.
uint64_t GetFileTimeFromDosDateTime(uint16_t date, uint16_t time);
// Leaves the given values as they are.
void GetCurrentDosFileDateAndTime(uint16_t* date, uint16_t* time);

// ---- Game folders and configuration names ----

// The game resources folder: the program folder followed by "/".
void GetGameResourcesDirectory(CJString& out);
// The user data folder: "$XDG_DATA_HOME/OrbalithQuenzara/" (XDG_DATA_HOME defaulting to
// "$HOME/.local/share"); missing levels are created with mode 0700.
void GetUsersGameDataDirectory(CJString& out);
// "./Config.INI".
const char* GetDefaultConfigFilename();
// "./<name>.CFG" when the program folder is writable, else "<name>CD.INI".
CJString GetGameConfigFilename(const char* name, bool programFolderWritable);

// ---- Path text ("/" written; "\" also read as a separator) ----

// The text after the last "/" or "\" (the whole path when there is none);
// "In Path Name Null!" for a null path.
const char* GetFileNameFromPathName(const char* path);
char* GetFileNameFromPathName(char* path);
// Cuts the path just after its last separator (the folder keeps its separator).
void StripFileNameFromPathName(char* path);
// The last "." of the file name, or the end of the text when the name has none.
const char* GetFileExtension(const char* path);
char* GetFileExtension(char* path);
// Replaces the extension (dot included) by extension, which brings its own dot ("" removes
// it). False, with path unchanged, when the result would not fit size bytes.
bool SetFileExtension(char* path, size_t size, const char* extension);
// Appends name to folder (size bytes), adding "/" unless folder is empty or ends with "/"
// or "\". Returns where name was copied, or null (folder unchanged) when it would not fit.
char* AppendFileNameToDirectoryName(char* folder, size_t size, const char* name);
// folder copied to dst, then AppendFileNameToDirectoryName. False when it would not fit.
bool MakePathName(char* dst, size_t size, const char* folder, const char* name);
