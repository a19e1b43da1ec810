// Saves that fail are told to the player: the reason of a failed write in a few words, and the
// report of a file that could not be saved, made once per file until a save of it succeeds (the
// game goes on meanwhile with what it holds in memory).
#pragma once

// The reason of a failed write in a few words ("disk full", "permission denied", ...).
const char* DescribeSaveError(int error);

// The outcome of a save of the file at the host path; error is the errno of the failure. Every
// failure goes to the debug log; the first one since the last success (or ever) is also reported.
void NoteSaveOutcome(const char* hostPath, bool saved, int error);

// Who reports a failed save. The default shows a system message; the window toolkit installs a
// message box.
using CSaveFailureReporter = void (*)(const char* hostPath, const char* reason);
// Installs the reporter (null: the default); answers the previous one.
CSaveFailureReporter SetSaveFailureReporter(CSaveFailureReporter reporter);
// The default report: the system message "Could Not Save" with the text
// "\"<host path>\" could not be saved: <reason>."
void ShowSaveFailureAsSystemMessage(const char* hostPath, const char* reason);
