/*
 * Builds the program's name and version texts from fixed constants and translatable words. The
 * full text reuses the short version text, so the build number is formatted in one place, and a
 * null output pointer is ignored.
 */
#include "runtime/Version.h"

#include "runtime/JString.h"
#include "runtime/LocalizedText.h"

namespace {
constexpr int kBuildNumber = 68;
constexpr const char* kVersionNumber = "3";
constexpr const char* kProgramName = "Orbalith Zarn Hollow";
}  // namespace

CTranslatedJString DemoString("Demo", "As in \"Qev DEMO Version 1.0 Build 345\"");
CTranslatedJString VersionString("Version", "As in \"Qev Demo VERSION 1.0 Build 345\"");
CTranslatedJString BuildString("Build", "As in \"Qev Demo Version 1.0 BUILD 345\"");

int CVersion::GetBuildNumber() { return kBuildNumber; }

void CVersion::GetVersionNumerString(CJString* out)
{
    if (!out)
        return;
    out->Set(kVersionNumber);
    *out += " ";
    *out += BuildString;
    *out += " ";
    out->AppendFormat("%d", kBuildNumber);
}

void CVersion::GetProgramNameString(CJString* out)
{
    if (out)
        out->Set(kProgramName);
}

void CVersion::GetVersionNumerWithProgramNameString(CJString* out)
{
    if (!out)
        return;
    // Built in its own string because GetVersionNumerString begins with Set, which would replace a
    // name already placed in out.
    CJString version;
    GetVersionNumerString(&version);
    out->Set(kProgramName);
    *out += " ";
    *out += VersionString;
    *out += " ";
    *out += version;
}
