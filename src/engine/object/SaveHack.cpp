// The save hooks and their fallbacks over the object's own file.
#include "object/SaveHack.h"

#include <cerrno>

#include "object/Object.h"
#include "runtime/File.h"
#include "runtime/SaveFailures.h"

CArrayPOD<CObjectPathNameFunc>& GetPathNameFuncList()
{
    // Created on first call, so hooks may be registered during static initialization of other
    // files whatever order that runs in.
    static CArrayPOD<CObjectPathNameFunc> s_PathNameFuncs;
    return s_PathNameFuncs;
}

CArrayPOD<CObjectIsWritableFunc>& GetIsWritableFuncList()
{
    static CArrayPOD<CObjectIsWritableFunc> s_IsWritableFuncs;
    return s_IsWritableFuncs;
}

CArrayPOD<CObjectSaveFunc>& GetSaveFuncList()
{
    static CArrayPOD<CObjectSaveFunc> s_SaveFuncs;
    return s_SaveFuncs;
}

void RegisterObjectPathNameFunc(CObjectPathNameFunc hook)
{
    if (hook)
        GetPathNameFuncList().Add(hook);
}

bool GetObjectPathName(CObject* object, CJString* path)
{
    if (!object)
        return false;
    // Hooks write into a local, so the caller's path changes only on success. A null path is
    // allowed for callers that only ask whether the file is known.
    CJString found;
    // By index: a hook may register further hooks while it runs.
    for (uint32_t i = 0; i < GetPathNameFuncList().GetCount(); ++i) {
        if (GetPathNameFuncList()[i](object, &found)) {
            if (path)
                *path = found;
            return true;
        }
    }
    return false;
}

bool IsObjectPropertiesWritable(CObject* object)
{
    for (uint32_t i = 0; i < GetIsWritableFuncList().GetCount(); ++i) {
        bool writable = false;
        // The hook's return value says whether it decided, and writable carries the answer; a
        // decided "no" ends the search just as a "yes" does.
        if (GetIsWritableFuncList()[i](object, writable))
            return writable;
    }
    CJString path;
    if (GetObjectPathName(object, &path))
        return CFile::IsWritable(path.GetCharPtr(), 0);
    return true;
}

bool SaveObjectProperties(CObject* object)
{
    for (uint32_t i = 0; i < GetSaveFuncList().GetCount(); ++i) {
        bool saved = false;
        // A hook that decides but reports saved as false is final: the fallback to the object's
        // own file is not tried.
        if (GetSaveFuncList()[i](object, saved))
            return saved;
    }
    CJString path;
    // A null object also ends here, since GetObjectPathName refuses it, so WriteAscii is not
    // called on null.
    if (!GetObjectPathName(object, &path))
        return false;
    return object->WriteAscii(path.GetCharPtr(), 0);
}

bool SaveObjectPropertiesReportingFailure(CObject* object)
{
    CJString path;
    const bool known = GetObjectPathName(object, &path);
    const bool saved = SaveObjectProperties(object);
    if (known && !saved) {
        const unsigned int flags = CFile::GetAdditionalFlagsFromPathName(path.GetCharPtr(), 0);
        const CJString host = CFile::MakeBasePathName(path.GetCharPtr(), flags);
        // The error code is worked out after the failure: EACCES when the file cannot be written,
        // otherwise 0, as no more exact cause is at hand.
        NoteSaveOutcome(host.GetCharPtr(), false, CFile::IsWritable(path.GetCharPtr(), 0) ? 0 : EACCES);
    }
    return saved;
}
