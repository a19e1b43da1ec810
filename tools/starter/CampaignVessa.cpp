// The cells, brick scripts and decorations of the levels of Vessa Shallows (levels 4 on), Korrin Deep (levels 4 on),
// Glacis Veil and Pyrrhe Forge.
#include "Campaign.h"

namespace {

std::vector<COverride> ScriptKeys(const std::string&, int, int, char) { return {}; }

std::vector<COverride> DecorationKeys(const std::string&) { return {}; }

}  // namespace

CCampaignGroup VessaGroup() { return {{}, &ScriptKeys, &DecorationKeys}; }
