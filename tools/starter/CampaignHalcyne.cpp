// The cells, brick scripts and decorations of the levels of Halcyne Reef, Marrow Spires, Thalven Gyre and Quenzara
// Crown.
#include "Campaign.h"

namespace {

std::vector<COverride> ScriptKeys(const std::string&, int, int, char) { return {}; }

std::vector<COverride> DecorationKeys(const std::string&) { return {}; }

}  // namespace

CCampaignGroup HalcyneGroup() { return {{}, &ScriptKeys, &DecorationKeys}; }
