// Reporting a damaged user file (statistics, editor options) that was moved aside.
#pragma once

#include <string>

#include "runtime/JString.h"

// Tells the debug log and the player: the headline ("... is damaged"), where the file was kept
// (empty: it could not be moved aside) and why it was rejected.
void ReportDamagedFileKeptAside(const CJString& headline, const std::string& kept, const CJString& reason);
