// Power-up spawning: a falling capsule at a sprite, of a named type or drawn from the level's
// weights with the gameplay generator.
#include "game/core/Playfield.h"

#include "game/core/BrickLayout.h"
#include "game/core/LayeredSprite.h"
#include "game/core/PowerUps.h"
#include "image/SequenceList.h"
#include "runtime/Rand.h"

namespace {

// Draws before the last candidate is taken even though it was rejected.
constexpr unsigned int kMaximumDraws = 20;
// The capsule's centre keeps a quarter of its art inside the playfield's sides.
constexpr float kPlayfieldLeft = 11.0f;
constexpr float kPlayfieldRight = 626.0f;

float PrimarySequenceWidth(const CPowerUpBase* type)
{
    if (type->m_PrimarySequence >= DefaultSequenceList.GetNumItems())
        return 0.0f;
    CSequence* sequence = DefaultSequenceList.GetObject(type->m_PrimarySequence);
    if (!sequence)
        return 0.0f;
    CRect bounds;
    sequence->GetBoundingRect(&bounds);
    return bounds.GetWidth() > 0 ? float(bounds.GetWidth()) : 0.0f;
}

}  // namespace

CLayeredSprite* CPlayfield::SpawnPowerUp(CLayeredSprite* source, unsigned int powerUpIndex, bool noLevelBreakers,
                                         const CArrayPOD<unsigned int>& excluded)
{
    CPowerUpTypeArray* types = CPowerUpTypeArray::Instance();
    CBrickLayout* level = GetBrickLayout();
    // A draw needs a level with at least one positive weight; without one no capsule is made (a
    // draw below 0 would name no type at all).
    if (!source || (powerUpIndex == 0 && (!level || level->GetPowerUpWeightTotal() == 0)))
        return nullptr;
    if (!m_pSimulationData->MayAnotherPowerUpFall())
        return nullptr;

    auto* sprite = new CLayeredSprite;
    m_pSimulationData->m_PowerUps.AddToEnd(sprite);

    const unsigned int extraBall = types->Find("Extra Ball");

    unsigned int chosen = powerUpIndex;
    if (powerUpIndex == 0) {
        const unsigned int total = level->GetPowerUpWeightTotal();
        for (unsigned int draw = 0; draw < kMaximumDraws; ++draw) {
            chosen = level->GetPowerUp(NetRand.Rand(uint32_t(total)));
            CPowerUpBase* candidate = chosen < types->GetNumItems() ? types->GetObject(chosen) : nullptr;
            bool rejected = noLevelBreakers && candidate && candidate->m_IsALevelBreaker;
            rejected = rejected || excluded.Find(chosen) >= 0;
            if (!rejected && chosen == extraBall && level->m_AdditionalChanceOfGettingConditionalExtraLife != 0)
                rejected = (candidate && PowerupIsInMidAir(candidate->GetClassInfo())) || m_NumLivesLeft >= 3;
            if (!rejected)
                break;
        }
    }

    CPowerUpBase* type = chosen < types->GetNumItems() ? types->GetObject(chosen) : nullptr;
    auto* capsule = type ? static_cast<CPowerUpBase*>(type->CloneObject(__FILE__, __LINE__)) : nullptr;
    if (!capsule) {
        m_pSimulationData->m_PowerUps.RemoveAndDelete(sprite);
        return nullptr;
    }
    capsule->m_TypeIndex = chosen;

    const float quarter = PrimarySequenceWidth(type) / 4.0f;
    CFPoint position = source->m_Position;
    if (position.x < kPlayfieldLeft + quarter)
        position.x = kPlayfieldLeft + quarter;
    if (position.x > kPlayfieldRight - quarter)
        position.x = kPlayfieldRight - quarter;
    sprite->SetPosition(position);
    capsule->Initialize(sprite);
    return sprite;
}

bool CPlayfield::PowerupIsInMidAir(const CClassInfo* type)
{
    CSpriteList& capsules = m_pSimulationData->m_PowerUps;
    for (unsigned int i = 0; i < capsules.GetCount(); ++i)
        if (capsules.GetSprite(i)->FindAttachedAIOfType(type))
            return true;
    return false;
}
