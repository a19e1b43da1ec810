// Save hooks: where an edited object's file is, whether it can be written and how to save it,
// answered by whichever part of the program owns the object (asset lists, the level editor),
// so that editing windows need not know the owner.
#pragma once

#include "runtime/JString.h"
#include "runtime/List.h"

class CObject;

// True when the hook knows the object's file; the path goes to *path.
typedef bool (*CObjectPathNameFunc)(CObject* object, CJString* path);
// True when the hook decides; the answer goes to writable.
typedef bool (*CObjectIsWritableFunc)(CObject* object, bool& writable);
// True when the hook saved the object or decided; whether it was saved goes to saved.
typedef bool (*CObjectSaveFunc)(CObject* object, bool& saved);

// The hooks, asked in registration order.
CArrayPOD<CObjectPathNameFunc>& GetPathNameFuncList();
CArrayPOD<CObjectIsWritableFunc>& GetIsWritableFuncList();
CArrayPOD<CObjectSaveFunc>& GetSaveFuncList();

// Appends a path-name hook.
void RegisterObjectPathNameFunc(CObjectPathNameFunc hook);

// The path from the first path-name hook that knows the object; false when none does.
bool GetObjectPathName(CObject* object, CJString* path);
// The first is-writable hook that decides; otherwise whether the object's file can be
// written. An object that has no file counts as writable.
bool IsObjectPropertiesWritable(CObject* object);
// The first save hook that decides; otherwise the object is written in its text form to its
// file. An object that has no file is not saved (false).
bool SaveObjectProperties(CObject* object);
// SaveObjectProperties, and a failure to write the object's file is told to the player
// (NoteSaveOutcome), whatever refused it; an object without a file is not saved and not told.
bool SaveObjectPropertiesReportingFailure(CObject* object);
