// The level's stand-in: defaults in memory, no bricks or weights.
#include "game/bricks/BrickLayout.h"

CBrickLayout::~CBrickLayout()
{
    delete m_pPlayLogStats;
    m_pPlayLogStats = nullptr;
}

unsigned int CBrickLayout::GetPowerUpWeightTotal() const
{
    unsigned int total = 0;
    for (unsigned int i = 1; i < m_PowerUpWeights.GetCount(); ++i)
        total += m_PowerUpWeights[i];
    return total;
}

unsigned int CBrickLayout::GetPowerUp(unsigned int n) const
{
    unsigned int sum = 0;
    for (unsigned int i = 1; i < m_PowerUpWeights.GetCount(); ++i) {
        sum += m_PowerUpWeights[i];
        if (sum > n)
            return i;
    }
    return 0;
}
bool CBrickLayout::GetPowerUpCanBeSpawnedOnThisLevel(unsigned int) const { return false; }
void CBrickLayout::ResetPowerUpWeightsToDefault() {}
void CBrickLayout::GivePlayerAutomaticPowerUps() {}

CPlayLogStats* CBrickLayout::GetPlayLogStats()
{
    if (!m_pPlayLogStats)
        m_pPlayLogStats = new CPlayLogStats;
    return m_pPlayLogStats;
}

void CBrickLayout::ResetPlayLogStats()
{
    delete m_pPlayLogStats;
    m_pPlayLogStats = nullptr;
}

bool CBrickLayout::SetLevelHasBeenTested(float) { return false; }
CDecorationSet* CBrickLayout::GetDecorationSet(unsigned int) const { return nullptr; }

CRoundList* CRoundList::Instance()
{
    static CRoundList s_List;
    return &s_List;
}

CBrickLayout* CRoundList::GetObject(unsigned int) { return nullptr; }
