// The level's stand-in: defaults in memory, no bricks or weights.
#include "game/bricks/BrickLayout.h"

#include "game/core/Playfield.h"
#include "game/effects/Backgrounds.h"
#include "runtime/VirtualArray.h"

// Answers the playfield's questions about a level mostly with fixed results, while three parts do
// real work. The power-up lookups walk the weight array, the play log is created on demand, and
// the background call passes a definition to the playfield. The level owns its music picker and
// play log, so both are deleted here.
CBrickLayout::~CBrickLayout()
{
    delete m_pMusicToPlay;
    m_pMusicToPlay = nullptr;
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

// Callers need n below GetPowerUpWeightTotal() to get a type. With weights {0, 3, 2}, n of 0 to 2
// gives 1, 3 or 4 gives 2, and 5 gives 0. A type of weight zero is never picked, as it leaves the
// sum unchanged.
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
    // Pointers obtained earlier from GetPlayLogStats dangle after this; the next call there
    // allocates fresh zeroed counters.
    delete m_pPlayLogStats;
    m_pPlayLogStats = nullptr;
}

bool CBrickLayout::SetLevelHasBeenTested(float) { return false; }
CDecorationSet* CBrickLayout::GetDecorationSet(unsigned int) const { return nullptr; }

bool CBrickLayout::GetHasLevelBeenTested(CJString* untestedPart) const
{
    // The pointer is optional; emptying the string keeps a caller's old text from showing.
    if (untestedPart)
        untestedPart->Empty();
    return false;
}

void CBrickLayout::CaptureThumbnail(bool) {}
void CBrickLayout::Preload() {}
CColor CBrickLayout::GetBackgroundColor() const { return CColor(0, 0, 0, 255); }

void CBrickLayout::ApplyBackgroundTheme(CBrickLayout*, const CColor& colour, unsigned int backgroundIndex, bool,
                                        bool applyMusic)
{
    CBackgroundDefinitionList* list = CBackgroundDefinitionList::Instance();
    // An index past the end becomes a null definition, yet the colour is still applied.
    CBackgroundDefinition* definition =
        backgroundIndex < list->GetNumItems() ? list->GetObject(backgroundIndex) : nullptr;
    CPlayfield::Instance()->SetBackgroundFrame(colour, definition, nullptr, applyMusic);
}

void DrawDecorationSet(CDecorationSet*, CFrameInterface*) {}

CRoundList* CRoundList::Instance()
{
    static CRoundList s_List;
    return &s_List;
}

CBrickLayout* CRoundList::GetObject(unsigned int) { return nullptr; }
CJString CRoundList::GetName(unsigned int) const { return CJString(); }
unsigned int CRoundList::Find(const char*) const { return CVirtualArray::NotFound; }
