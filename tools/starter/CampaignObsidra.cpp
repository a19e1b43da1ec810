// The cells, brick scripts and decorations of the levels of Obsidra Gate, Velum Nebula, Karsk Hollow and Ysolde Mire.
#include "Campaign.h"

namespace {

std::vector<COverride> ScriptKeys(const std::string&, int, int, char) { return {}; }

std::vector<COverride> DecorationKeys(const std::string&) { return {}; }

}  // namespace

CCampaignGroup ObsidraGroup() { return {{}, &ScriptKeys, &DecorationKeys}; }
