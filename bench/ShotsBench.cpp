// Ship shots as the playfield runs them (the shot list's update, then its collision passes against
// the bricks), with the shipped stinger and laser shot types of the "Stinger Gun" and "Laser Gun"
// power-ups (their art and the stingers' thrust sparks included):
// - 20 homing stingers over 500 bricks, each step one of them searching for a target with its
//   line-of-sight tests; the rationed search (at most 15 improving candidates, resumed where the
//   last search stopped) against the full scan of the list on the same round;
// - 200 lasers flying up into a wall of 300 bricks.
// Bricks take no damage and a shot that dies is fired again from below, so the load stays the same
// for the whole run. Reported in microseconds per step. The two searches are checked first: over
// the same steps both must claim bricks, and every claim must be a valid target that no other
// brick hides. No peer: no library at hand steps this game's shots; the sprite list's collision
// passes underneath are measured in SpriteBench and PlayfieldBench.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "BenchBrick.h"
#include "PolygonShapes.h"
#include "ShippedData.h"
#include "ShippedLists.h"
#include "game/core/BrickBase.h"
#include "game/core/CarrierPowerUps.h"
#include "game/core/LayeredSprite.h"
#include "game/core/Playfield.h"
#include "game/core/Shots.h"

namespace {


// The shot type of a shipped gun power-up.
CShotAI* ShippedShotType(const char* powerUp)
{
    CPowerUpTypeArray* types = CPowerUpTypeArray::Instance();
    const unsigned int index = types->Find(powerUp);
    if (index == CVirtualArray::NotFound)
        return nullptr;
    auto* carrier = dynamic_cast<CPowerUpAddAccessoryToShip*>(types->GetObject(index));
    auto* gun = carrier ? dynamic_cast<CAccessoryGunBasicDual*>(carrier->m_pShipAccessory) : nullptr;
    return gun ? gun->m_pShotType : nullptr;
}

void UseBenchData()
{
    UseShippedDataCopy("orb-shots-bench");
    static const bool s_Built = (BuildShippedLists(), true);
    (void)s_Built;
}

// A playfield holding a wall of bricks (columns x rows of the box at the spacing from (x0, y0)),
// and shots of one type kept at their number, fired from below at seeded places.
class CShotRound {
public:
    CShotRound(CShotAI* type, int shots, int columns, int rows, float x0, float y0, float dx, float dy,
               const CPolygon2D& box)
        : m_pType(type), m_Shots(shots), m_Box(box)
    {
        CPlayfieldSimulationData* data = m_Playfield.GetSimulationData();
        for (int i = 0; i < columns * rows; ++i) {
            auto* brick = new CBenchBrick(&m_Box);
            auto* sprite = new CLayeredSprite;
            brick->Initialize(sprite);
            const CFPoint at(x0 + dx * float(i % columns), y0 + dy * float(i / columns));
            sprite->SetPosition(at);
            sprite->SetLastPosition(&at);
            data->m_Bricks.AddToEnd(sprite);
        }
        TopUp();
    }
    ~CShotRound() { m_Playfield.DestryAllSprites(); }
    CShotRound(const CShotRound&) = delete;
    CShotRound& operator=(const CShotRound&) = delete;

    // One step of the shots as the playfield's update makes it, then the dead shots fired again.
    void Step()
    {
        CPlayfieldSimulationData* data = m_Playfield.GetSimulationData();
        g_StingerMissileSearchedForTargetThisUpdate = false;
        data->m_PlayerShots.Update();
        m_Playfield.RunCollisionPasses();
        for (CSpriteList& effects : m_Playfield.m_EffectSpriteLists)
            effects.Update();
        TopUp();
    }
    CSpriteList& Shots() { return m_Playfield.GetSimulationData()->m_PlayerShots; }

private:
    void TopUp()
    {
        std::uniform_real_distribution<float> x(40.0f, 600.0f);
        int living = 0;
        for (unsigned int i = 0; i < Shots().GetCount(); ++i)
            living += Shots().GetSprite(i)->IsMarkedForDeletion() ? 0 : 1;
        for (; living < m_Shots; ++living) {
            auto* shot = static_cast<CShotAI*>(m_pType->CloneObject(__FILE__, __LINE__));
            auto* sprite = new CLayeredSprite;
            const CFPoint at(x(m_Random), 540.0f);
            sprite->SetPosition(at);
            sprite->SetLastPosition(&at);
            shot->SetShotByPlayerIndex(0);
            shot->Initialize(sprite);
        }
    }

    CShotAI* m_pType;
    int m_Shots;
    CPolygon2D m_Box;
    std::mt19937 m_Random{45};
    CPlayfield m_Playfield;
};

// 500 bricks of 20 x 10 in 25 columns and 20 rows over the upper playfield.
CShotRound* NewStingerRound(CShotAI* stinger)
{
    return new CShotRound(stinger, 20, 25, 20, 36.0f, 30.0f, 24.0f, 14.0f, MakeBox(10.0f, 5.0f));
}

// Runs 300 steps of the stinger round with the search and counts the claims; every claim held
// after a step must be a valid target, and no other brick may stand in the way at the moment it
// is made. False when a claim is not.
bool SearchPicksValidTargets(CShotAI* stinger, bool rationed, unsigned int* claims)
{
    CShotStingerMissile::SetRationedSearch(rationed);
    std::unique_ptr<CShotRound> round(NewStingerRound(stinger));
    *claims = 0;
    bool valid = true;
    for (int step = 0; step < 300; ++step) {
        std::vector<CSprite*> before;
        for (unsigned int i = 0; i < round->Shots().GetCount(); ++i)
            before.push_back(static_cast<CShotStingerMissile*>(round->Shots().GetSprite(i)->GetAI())->GetTarget());
        round->Step();
        for (unsigned int i = 0; i < round->Shots().GetCount(); ++i) {
            CSprite* sprite = round->Shots().GetSprite(i);
            auto* missile = static_cast<CShotStingerMissile*>(sprite->GetAI());
            CSprite* target = missile->GetTarget();
            if (!target)
                continue;
            valid = valid && missile->IsValidTarget(target);
            if (i >= before.size() || before[i] != target) {
                ++*claims;
                // The claim was made before the missile moved this step: look from where it was.
                CLayeredSprite from;
                from.SetPosition(sprite->GetLastPosition());
                valid = valid && !missile->GetIsAnythingCollidableInTheWayBetweenHereAndThere(&from, target);
            }
        }
    }
    CShotStingerMissile::SetRationedSearch(true);
    return valid;
}

void BM_Stingers(benchmark::State& state)
{
    UseBenchData();
    CShotAI* stinger = ShippedShotType("Stinger Gun");
    if (!dynamic_cast<CShotStingerMissile*>(stinger)) {
        state.SkipWithError("the shipped \"Stinger Gun\" has no stinger missile");
        return;
    }
    const bool rationed = state.range(0) != 0;
    static bool s_Checked = false;
    if (!s_Checked) {
        unsigned int rationedClaims = 0, fullClaims = 0;
        const bool rationedValid = SearchPicksValidTargets(stinger, true, &rationedClaims);
        const bool fullValid = SearchPicksValidTargets(stinger, false, &fullClaims);
        std::printf("claims over 300 steps: rationed %u (%s), full %u (%s)\n", rationedClaims,
                    rationedValid ? "all valid" : "INVALID", fullClaims, fullValid ? "all valid" : "INVALID");
        if (!rationedValid || !fullValid || rationedClaims == 0 || fullClaims == 0) {
            state.SkipWithError("a search picked no target or an invalid one");
            return;
        }
        s_Checked = true;
    }
    CShotStingerMissile::SetRationedSearch(rationed);
    std::unique_ptr<CShotRound> round(NewStingerRound(stinger));
    for (int i = 0; i < 60; ++i)
        round->Step();
    for (auto _ : state)
        round->Step();
    CShotStingerMissile::SetRationedSearch(true);
}
BENCHMARK(BM_Stingers)->Arg(1)->Arg(0)->ArgName("rationed")->Unit(benchmark::kMicrosecond)->Iterations(3000);

void BM_Lasers(benchmark::State& state)
{
    UseBenchData();
    CShotAI* laser = ShippedShotType("Laser Gun");
    if (!dynamic_cast<CShotGunLaser*>(laser)) {
        state.SkipWithError("the shipped \"Laser Gun\" has no laser");
        return;
    }
    // 300 bricks of 39.5 x 22 in 15 columns and 20 rows, as a full level wall.
    CShotRound round(laser, 200, 15, 20, 38.5f, 40.0f, 40.0f, 24.0f, MakeBox(19.75f, 11.0f));
    for (int i = 0; i < 60; ++i)
        round.Step();
    for (auto _ : state)
        round.Step();
}
BENCHMARK(BM_Lasers)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
