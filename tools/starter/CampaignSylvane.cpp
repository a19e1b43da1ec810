// The cells, brick scripts and decorations of the levels of Sylvane Canopy, Duneth Reach, Orrel Lattice and Cindral
// Wastes.
#include "Campaign.h"

namespace {

std::vector<COverride> ScriptKeys(const std::string&, int, int, char) { return {}; }

std::vector<COverride> DecorationKeys(const std::string&) { return {}; }

}  // namespace

CCampaignGroup SylvaneGroup() { return {{}, &ScriptKeys, &DecorationKeys}; }
