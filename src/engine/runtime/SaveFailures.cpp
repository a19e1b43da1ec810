// The reasons of failed writes and the once-per-file report of failed saves.
#include "runtime/SaveFailures.h"

#include <cerrno>
#include <cstring>
#include <set>
#include <string>

#include "runtime/Fatal.h"
#include "runtime/Hal.h"

namespace {

// Holds a reporter at all times, so NoteSaveOutcome calls it without a null check;
// SetSaveFailureReporter turns null into the default to keep it so.
CSaveFailureReporter s_pReporter = &ShowSaveFailureAsSystemMessage;

// The files whose last save failed. Made on first use and never destroyed: the stores save once
// more while the process's objects are destroyed.
std::set<std::string>& FailedFiles()
{
    static auto* s_pFailed = new std::set<std::string>;
    return *s_pFailed;
}

std::string Describe(const char* hostPath, const char* reason)
{
    std::string text = "\"";
    text += hostPath ? hostPath : "";
    text += "\" could not be saved: ";
    text += reason ? reason : "";
    text += ".";
    return text;
}

}  // namespace

const char* DescribeSaveError(int error)
{
    switch (error) {
    case ENOSPC: return "disk full";
    case EDQUOT: return "disk quota exceeded";
    case EACCES:
    case EPERM: return "permission denied";
    case EROFS: return "read-only file system";
    case EFBIG: return "file too large";
    case EISDIR: return "a folder has the file's name";
    case ENOENT:
    case ENOTDIR: return "its folder is missing";
    case EIO: return "input/output error";
    case 0: return "unknown error";
    // The text of strerror may be overwritten by a later call, so the answer is meant to be used
    // at once or copied.
    default: return std::strerror(error);
    }
}

void NoteSaveOutcome(const char* hostPath, bool saved, int error)
{
    // A null path becomes the empty string, so saves without a path share one entry in the set.
    const std::string path = hostPath ? hostPath : "";
    if (saved) {
        // Forgetting the file makes its next failure news again: fail, fail, succeed, fail gives
        // two reports.
        FailedFiles().erase(path);
        return;
    }
    const char* reason = DescribeSaveError(error);
    HalOutputDebugString(Describe(path.c_str(), reason).c_str());
    // insert answers true only for a path not yet in the set. The path is entered before the
    // reporter runs, so another failure of the same file during the report does not start a second
    // one.
    if (FailedFiles().insert(path).second)
        s_pReporter(path.c_str(), reason);
}

CSaveFailureReporter SetSaveFailureReporter(CSaveFailureReporter reporter)
{
    const CSaveFailureReporter old = s_pReporter;
    s_pReporter = reporter ? reporter : &ShowSaveFailureAsSystemMessage;
    return old;
}

void ShowSaveFailureAsSystemMessage(const char* hostPath, const char* reason)
{
    ShowSystemMessage("Could Not Save", Describe(hostPath, reason).c_str());
}
