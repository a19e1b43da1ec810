/*
 * Serves the engine's requests to the host from file-level state: a tick source, the recorded
 * arguments, the found program folder, the command line text and the installed hooks. Setters fill
 * that state and the other functions read it, falling back to a built-in default or a flag where a
 * hook is null. HalSetProgramArguments has to run before the program folder or name can be
 * answered. Option lookups share one search over the stored text, repeated at each call. Opening a
 * document goes from the full-screen hook through the name check and the copy to the opener.
 */
#include "runtime/Hal.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "runtime/Debug.h"
#include "runtime/FileTools.h"
#include "runtime/JString.h"

// Handed to the spawned opener so that it inherits this program's environment.
extern char** environ;

namespace {

// Every program that reaches the host through these functions also links the debug
// module, whose exit processing frees the memory pools.
[[gnu::used]] void (*const s_KeepDebugModule)() = &DestroyMemoryPoolsAtExit;

// ---- Ticks ----

uint32_t DefaultTickSource()
{
    // Milliseconds of a monotonic clock, counted from the first time anyone asks.
    static const auto s_Start = std::chrono::steady_clock::now();
    // The first call sets the start and so answers about 0.
    auto elapsed = std::chrono::steady_clock::now() - s_Start;
    int64_t ms = std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count();
    // Keeps the low 32 bits, so the count wraps to 0 after about 49.7 days; unsigned differences
    // between two ticks stay right across one wrap.
    return uint32_t(uint64_t(ms));
}

HalTickSource s_TickSource = nullptr;

// ---- Program arguments and folder ----

int s_Argc = 0;
// Borrowed from the caller and never freed here.
char** s_Argv = nullptr;
std::string s_ProgramPath;  // empty until found
bool s_HaveProgramPath = false;

bool CopyOut(const std::string& text, char* buffer, int size)
{
    // The size counts the terminator: a text of 9 characters needs a size of 10. On failure the
    // buffer is left untouched.
    if (!buffer || size <= 0 || text.size() >= size_t(size))
        return false;
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return true;
}

bool EndsWithNoCase(const std::string& text, const char* ending)
{
    size_t n = std::strlen(ending);
    if (text.size() < n)
        return false;
    // Compares the last n characters, folding only A to Z, so the result does not depend on the
    // locale.
    for (size_t i = 0; i < n; ++i) {
        char a = text[text.size() - n + i];
        char b = ending[i];
        if (a >= 'A' && a <= 'Z')
            a = char(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z')
            b = char(b - 'A' + 'a');
        if (a != b)
            return false;
    }
    return true;
}

bool IsExecutableFile(const std::string& path)
{
    struct stat st{};
    // The test for a regular file matters because a folder also passes X_OK when it may be
    // searched.
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

// ---- Command line ----

std::string& CommandLine()
{
    // Built at the first call, so the text can be used even while other files' static objects are
    // being initialised.
    static std::string s_CommandLine;
    return s_CommandLine;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

char FoldCase(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// Index just past the first case-insensitive occurrence of option, or npos.
size_t FindOptionEnd(const char* option)
{
    // An empty option would match at position 0, so it counts as absent.
    if (!option || !*option)
        return std::string::npos;
    const std::string& line = CommandLine();
    size_t n = std::strlen(option);
    if (line.size() < n)
        return std::string::npos;
    // With the line "game /exit" and the option "/EXIT", the match starts at 5 and the answer is
    // 10, the length of the line. Callers must therefore expect an index at the very end.
    for (size_t i = 0; i + n <= line.size(); ++i) {
        size_t k = 0;
        while (k < n && FoldCase(line[i + k]) == FoldCase(option[k]))
            ++k;
        if (k == n)
            return i + n;
    }
    return std::string::npos;
}

// ---- Program control ----

HalQuitHook s_QuitHook = nullptr;
bool s_QuitPending = false;

HalDocumentOpener s_DocumentOpener = nullptr;
HalLeaveFullScreenHook s_LeaveFullScreenHook = nullptr;

// Starts "xdg-open" with the one argument, without a shell, and reaps it in the
// background so no zombie is left behind.
bool DefaultDocumentOpener(const char* target)
{
    char program[] = "xdg-open";
    // The argument vector takes writable strings, hence the copy of the target.
    std::string argument(target);
    char* argv[] = {program, argument.data(), nullptr};
    pid_t pid = 0;
    // Success means that the process was started, not that it managed to show the target.
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0)
        return false;
    // The process id is captured by value because this function returns before the child ends. The
    // wait is repeated when a signal interrupts it.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

bool OpenWithHostOpener(const char* target)
{
    HalDocumentOpener opener = s_DocumentOpener ? s_DocumentOpener : DefaultDocumentOpener;
    return opener(target);
}

// A document name from the game may not leave the resources folder: no rooted names, no
// drive letters, no ".." anywhere.
bool IsSafeDocumentName(const std::string& name)
{
    if (name.empty())
        return false;
    // Backslashes were already turned into "/" by HalOpenDocument; the second test covers direct
    // use.
    if (name[0] == '/' || name[0] == '\\')
        return false;
    if (name.size() >= 2 && name[1] == ':')
        return false;
    // Looks for the two dots anywhere, not per folder, so a name such as "notes..txt" is refused
    // too.
    if (name.find("..") != std::string::npos)
        return false;
    return true;
}

}  // namespace

// ---- Time and output ----

uint32_t GetSystemTickCount() { return s_TickSource ? s_TickSource() : DefaultTickSource(); }

uint32_t GetSystemTickCountForAmbientAnimation() { return GetSystemTickCount() & 0x00FFFFFFu; }

HalTickSource HalSetTickSource(HalTickSource source)
{
    HalTickSource old = s_TickSource;
    s_TickSource = source;
    return old;
}

void HalOutputDebugString(const char* text)
{
    // Null prints as an empty text, and the flush makes the line appear at once even when the
    // output goes to a pipe.
    std::printf("DEBUG: %s\n", text ? text : "");
    std::fflush(stdout);
}

int32_t divlong(int32_t a, int32_t b, int shift)
{
    if (b == 0)
        return -1;
    // 128 bits so that any shift a caller may pass stays exact before the division.
    if (shift < 0 || shift > 62)
        return -1;
    // The largest magnitude is 2^31 * 2^62 = 2^93, which fits. For example, a = 3, b = 2 and shift
    // = 16 give 196608 / 2 = 98304.
    __int128 numerator = __int128(a) * (__int128(1) << shift);
    __int128 quotient = numerator / b;
    // Going through unsigned types keeps the low 32 bits of a quotient that is too large, and
    // keeps the sign of one that fits.
    return int32_t(uint32_t(uint64_t(quotient)));
}

// ---- Program arguments and location ----

void HalSetProgramArguments(int argc, char** argv)
{
    s_Argc = argv ? argc : 0;
    s_Argv = argv;
    s_ProgramPath.clear();
    s_HaveProgramPath = false;
}

int HalGetProgramArgumentCount() { return s_Argc; }

char** HalGetProgramArgumentVector() { return s_Argv; }

bool GetProgramPath(char* buffer, int size)
{
    // The kept folder still has to fit this caller's buffer, so a small buffer can fail after an
    // earlier success.
    if (s_HaveProgramPath)
        return CopyOut(s_ProgramPath, buffer, size);
    if (s_Argc < 1 || !s_Argv || !s_Argv[0] || !buffer || size <= 0)
        return false;

    std::string path = s_Argv[0];
    size_t slash = path.rfind('/');
    if (slash != std::string::npos) {
        // Keeps the "/" when the program lies in the root folder, as the path would otherwise
        // become empty.
        path.erase(slash == 0 ? 1 : slash);
    } else {
        // A bare name was found through PATH: its folder is the first that holds it as an
        // executable file. An empty PATH entry means the current folder.
        const char* env = std::getenv("PATH");
        if (!env)
            return false;
        std::string folders = env;
        bool found = false;
        size_t start = 0;
        // The bound includes the length itself, so that an empty entry after a final ":" is also
        // tried. "/bin:" gives "/bin" and then ".".
        while (start <= folders.size()) {
            size_t end = folders.find(':', start);
            if (end == std::string::npos)
                end = folders.size();
            std::string folder = end > start ? folders.substr(start, end - start) : std::string(1, '.');
            std::string candidate = folder;
            candidate += '/';
            candidate += path;
            if (candidate.size() >= size_t(size))
                return false;
            if (IsExecutableFile(candidate)) {
                path = folder;
                found = true;
                break;
            }
            start = end + 1;
        }
        if (!found)
            return false;
    }

    char resolved[PATH_MAX];
    // Makes the folder absolute so that the kept answer still holds after the working folder
    // changes. If it cannot be resolved or does not fit, the path stays as found.
    if (realpath(path.c_str(), resolved) && std::strlen(resolved) < size_t(size))
        path = resolved;

    // A program inside "<Name>.app/Contents/MacOS" lives in the folder that holds the bundle.
    static const char kBundleTail[] = "/Contents/MacOS";
    // "/games/Foo.app/Contents/MacOS" loses its tail to become "/games/Foo.app", and cutting at
    // the last "/" then leaves "/games".
    if (path.size() > 14 && EndsWithNoCase(path, kBundleTail)) {
        std::string bundle = path.substr(0, path.size() - (sizeof(kBundleTail) - 1));
        size_t cut = bundle.rfind('/');
        if (cut != std::string::npos)
            path = bundle.substr(0, cut == 0 ? 1 : cut);
    }

    // Checked before the path is kept, so a call that fails for lack of room does not stop a later
    // one with a larger buffer.
    if (path.size() >= size_t(size))
        return false;
    s_ProgramPath = path;
    s_HaveProgramPath = true;
    return CopyOut(s_ProgramPath, buffer, size);
}

bool GetProgramFileName(char* buffer, int size)
{
    if (s_Argc < 1 || !s_Argv || !s_Argv[0])
        return false;
    const char* name = std::strrchr(s_Argv[0], '/');
    name = name ? name + 1 : s_Argv[0];
    return CopyOut(name, buffer, size);
}

void SetCurrentDirectoryToProgramDirectory()
{
    char path[PATH_MAX];
    if (!GetProgramPath(path, sizeof path))
        return;
    size_t n = std::strlen(path);
    // Strips trailing slashes but leaves the root folder's single "/".
    while (n > 1 && path[n - 1] == '/')
        path[--n] = 0;
    if (chdir(path) != 0)
        HalOutputDebugString("Could not make the program folder the working folder");
}

// ---- Stored command line ----

void HalSetCommandLine(const char* text) { CommandLine() = text ? text : ""; }

void HalSetCommandLineFromArguments(int argc, char** argv)
{
    // Also protects a command line set earlier from being replaced by the bare program path.
    if (argc < 2 || !argv || !argv[0])
        return;
    std::string line = argv[0];
    for (int i = 1; i < argc && argv[i]; ++i) {
        line += ' ';
        line += argv[i];
    }
    HalSetCommandLine(line.c_str());
}

const char* HalGetCommandLine() { return CommandLine().c_str(); }

bool HalGetCommandLineIsOptionPresent(const char* option)
{
    size_t end = FindOptionEnd(option);
    if (end == std::string::npos)
        return false;
    const std::string& line = CommandLine();
    // Rejects a longer word that merely begins with the option: "/exitnow" does not count as
    // "/exit".
    return end == line.size() || IsSpace(line[end]);
}

bool HalGetCommandLineWordAfterOption(const char* option, CJString* word)
{
    size_t i = FindOptionEnd(option);
    if (i == std::string::npos)
        return false;
    const std::string& line = CommandLine();
    // White space is optional here, so "/level5" and "/level 5" both yield "5" for "/level".
    while (i < line.size() && IsSpace(line[i]))
        ++i;
    if (i >= line.size())
        return false;
    size_t start = i;
    size_t end = std::string::npos;
    if (line[i] == '"') {
        start = i + 1;
        end = line.find('"', start);
    }
    // Reached for a plain word and for an opening quote without a closing one; the latter then
    // runs to the next white space, without its quote.
    if (end == std::string::npos) {
        end = start;
        while (end < line.size() && !IsSpace(line[end]))
            ++end;
    }
    // With a null word the call only tells whether a word follows.
    if (word)
        word->Set(line.c_str() + start, uint32_t(end - start));
    return true;
}

int HalGetCommandLineNumberAfterOption(const char* option, int defaultValue)
{
    CJString word;
    if (!HalGetCommandLineWordAfterOption(option, &word))
        return defaultValue;
    // The default applies only when no word follows; a word that does not start with a number
    // gives 0.
    return std::atoi(word.GetCharPtr());
}

// ---- Program control ----

void QuitGame()
{
    // An installed hook takes over completely: the pending flag is not raised as well.
    if (s_QuitHook)
        s_QuitHook();
    else
        s_QuitPending = true;
}

HalQuitHook HalSetQuitHook(HalQuitHook hook)
{
    HalQuitHook old = s_QuitHook;
    s_QuitHook = hook;
    return old;
}

bool HalIsQuitPending() { return s_QuitPending; }

void HalClearQuitPending() { s_QuitPending = false; }

bool LaunchProgram(const char*, const char*) { return false; }

bool HalOpenDocument(const char* name)
{
    if (!name || !*name)
        return false;
    // Runs before the name is examined, so full-screen mode is left even for a name that is then
    // refused.
    if (s_LeaveFullScreenHook)
        s_LeaveFullScreenHook();

    // The prefixes are matched with regard to case; anything else is treated as a document name.
    if (std::strncmp(name, "http://", 7) == 0 || std::strncmp(name, "https://", 8) == 0)
        return OpenWithHostOpener(name);

    std::string relative = name;
    // Gives the name check and the folder cut below a single separator to deal with.
    for (char& c : relative)
        if (c == '\\')
            c = '/';
    if (!IsSafeDocumentName(relative)) {
        HalOutputDebugString("OpenDocument refused a name outside the game's folders");
        return false;
    }

    CJString source;
    GetGameResourcesDirectory(source);
    source.AppendFileToFolder(relative.c_str());
    CJString target;
    GetUsersGameDataDirectory(target);
    target.AppendFileToFolder(relative.c_str());

    // The copy may sit in a subfolder of the user data folder.
    std::string folder = target.GetCharPtr();
    size_t slash = folder.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        // Cuts off the file name, so that only the folders leading to the copy are created.
        folder.erase(slash);
        CreateDirectoryRecursive(folder.c_str());
    }
    if (!CopyFileOsDirct(source.GetCharPtr(), target.GetCharPtr(), false))
        return false;
    return OpenWithHostOpener(target.GetCharPtr());
}

int OpenDocument(const char* name)
{
    HalOpenDocument(name);
    return 0;
}

HalDocumentOpener HalSetDocumentOpener(HalDocumentOpener opener)
{
    HalDocumentOpener old = s_DocumentOpener;
    s_DocumentOpener = opener;
    return old;
}

HalLeaveFullScreenHook HalSetLeaveFullScreenHook(HalLeaveFullScreenHook hook)
{
    HalLeaveFullScreenHook old = s_LeaveFullScreenHook;
    s_LeaveFullScreenHook = hook;
    return old;
}

// The null test must come first because the opener builds a string from its argument.
bool HalDefaultDocumentOpener(const char* addressOrPath) { return addressOrPath && DefaultDocumentOpener(addressOrPath); }
