// The program's name, version and build texts, and the translatable words they use.
#pragma once

#include "runtime/JString.h"
#include "runtime/LocalizedText.h"

class CVersion {
public:
    // 68.
    static int GetBuildNumber();
    // "3 Build 68" (with "Build" translated).
    static void GetVersionNumerString(CJString* out);
    // "Orbalith Zarn Hollow".
    static void GetProgramNameString(CJString* out);
    // "Orbalith Zarn Hollow Version 3 Build 68" (with "Version" and "Build" translated).
    static void GetVersionNumerWithProgramNameString(CJString* out);
};

// Translatable version words: "Demo", "Version", "Build".
extern CTranslatedJString DemoString;
extern CTranslatedJString VersionString;
extern CTranslatedJString BuildString;
