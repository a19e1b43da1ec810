// The cells, brick scripts and decorations of the levels of Tarrak Furnace, Nephra Cascade, Umbral Orchard and Radezaz
// Heart.
#include "Campaign.h"

namespace {

std::vector<COverride> ScriptKeys(const std::string&, int, int, char) { return {}; }

std::vector<COverride> DecorationKeys(const std::string&) { return {}; }

}  // namespace

CCampaignGroup TarrakGroup() { return {{}, &ScriptKeys, &DecorationKeys}; }
