// What the bricks give the player's statistics below them (game/progress): the level sets'
// summaries and the product's default set. Registered while the program's objects are built, so
// every program and test that links the bricks has it before the first record is read.
#include "game/core/ProductInfo.h"
#include "game/core/RoundSet.h"
#include "game/progress/StatsServices.h"

namespace {

class CRoundSetSummaries : public CLevelSetSummaries {
public:
    unsigned int GetNumLevels(unsigned int set) override
    {
        return CRoundSetInfoCache::Instance()->GetInfoForRoundSet(set)->m_TotalRoundsInSet;
    }
    CJString GetDefaultSetName() override { return CProductInfo::Instance()->m_DefaultLevelName; }
};

// Never destroyed: the statistics are still saved while the program's objects go.
const bool s_SummariesRegistered = (CLevelSetSummaries::Register(new CRoundSetSummaries), true);

}  // namespace
