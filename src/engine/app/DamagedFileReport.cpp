/*
 * Joins the headline, the fate of the file and the reason into one text, naming the kept file
 * without its folder, then logs it and warns through the game.
 */
#include "app/DamagedFileReport.h"

#include "app/GameBase.h"
#include "runtime/FileTools.h"
#include "runtime/Hal.h"

void ReportDamagedFileKeptAside(const CJString& headline, const std::string& kept, const CJString& reason)
{
    CJString text = headline;
    if (kept.empty()) {
        text += "; it could not be kept aside: ";
    } else {
        text += "; it was kept as \"";
        text += GetFileNameFromPathName(kept.c_str());
        text += "\": ";
    }
    text += reason;
    HalOutputDebugString(text.GetCharPtr());
    GlobalShowWarningMessage(text.GetCharPtr());
}
