// Objects kept in files of the user data folder: their host paths, and writing one as a single
// compressed block of its text through a temporary file, so a crash never leaves half a file.
#pragma once

#include <cstddef>
#include <string>

class CObject;

// The host path of a file of the user data folder (its existing letter case, when it exists).
std::string UserDataHostPath(const char* name);
// The object's text with its class line, compressed at the level, replacing the file at the
// host path; a file marked read-only is written all the same. makeFolders: missing folders are
// made (writes at exit pass false, so a folder removed meanwhile is not made again). durable: the
// bytes reach the disk before the rename (caches rebuilt from their sources pass false). False
// when nothing was written; *error (when given) then holds the errno of the failed step (0 when
// the text could not be made).
bool WriteObjectCompressedAtomically(CObject* object, const char* hostPath, int level, bool makeFolders, bool durable,
                                     int* error = nullptr);
// The bytes as they stand, replacing the file at the host path in the same way (no folders are
// made). False when nothing was written; *error as above.
bool WriteBytesAtomically(const char* hostPath, const void* data, size_t size, bool durable, int* error = nullptr);
// The same as a save the player is told about when it fails (runtime/SaveFailures.h).
bool SaveObjectCompressedAtomically(CObject* object, const char* hostPath, int level, bool makeFolders, bool durable);
// The same save, of a file whose loss hurts (durable), made while the screen holds the game for a
// fade (CScreenFrame::HoldForGammaFadeDown): the text is taken at once, and the disk is waited for
// on a thread of its own, the hold lasting until the file is written, so that no step waits for
// it; a failure is told (on the main thread) when the write is done. Without a hold it is saved
// at once. False when the text could not be made.
bool SaveObjectCompressedBehindFade(CObject* object, const char* hostPath, int level);
