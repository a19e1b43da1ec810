// Movement plug-ins run as a round runs them: 1000 bricks (16 x 8 boxes, 25 columns of 40 rows
// over the playfield), each with one movement plug-in in its script root; one step updates every
// root once. Four column pairs out of 25 (320 bricks, about a third) walk into each other and stay
// blocked: constant-speed moves to a point, in a direction and away from a point that may not pass
// through bricks, so every update of theirs scans the brick list (MoveToPosition's collision
// pass). The rest shuttle between two points, ease towards a far point, keep a blended position or
// hang on a spring; they move without collision handling. Reported in microseconds per step.
//
// Whether the scans dominate: the step beside the blocked third's updates alone. No library
// answers this game's question (the bricks ahead of a move whose polygons touch it); as a floor
// the same question runs over a flat array of the boxes (axis-aligned overlap), checked to find
// the same bricks blocked first: the bare cost of a linear scan.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "BallShipItems.h"
#include "BenchBrick.h"
#include "FakePlayfield.h"
#include "FrontEndRecords.h"
#include "PolygonShapes.h"
#include "game/core/LayeredSprite.h"
#include "game/script/BrickPlugInBlendPositions.h"
#include "game/script/BrickPlugInMoveBetweenPoints.h"
#include "game/script/ScriptPosition.h"
#include "object/PropertyArrayProperty.h"

namespace {

constexpr int kColumns = 25, kRows = 40;
constexpr float kHalfWidth = 8.0f, kHalfHeight = 4.0f;
constexpr float kBlockedSpeed = 60.0f;  // one pixel per step

// The kinds of the mix. The blocked kinds walk into their partner; the free ones never touch.
enum CKind {
    eBlockedToPoint,
    eBlockedInDirection,
    eBlockedAwayFromPoint,
    eFreeBetweenPoints,
    eFreeToPoint,
    eFreeBlend,
    eFreeSpring,
    // Orbit, path and mimic movement join the free kinds here (and in MakeFree below).
    eNumFreeKinds = 4,
};

CScriptPositionAbsolutePoint* Absolute(const CFPoint& p)
{
    auto* point = new CScriptPositionAbsolutePoint;
    point->m_Position = p;
    return point;
}

CExpressionNumber* Number(float value) { return new CExpressionNumber(value); }

// A blocked kind: heads along +x (towards its right-hand partner) or -x.
CBrickPlugIn* MakeBlocked(int kind, const CFPoint& at, float direction)
{
    switch (kind) {
    case eBlockedToPoint: {
        auto* to = new CBrickPlugInMoveToPointAtConstantSpeed;
        to->ResetToDefault();
        delete to->m_pEndPoint;
        to->m_pEndPoint = Absolute(CFPoint(at.x + 24.0f * direction, at.y));
        to->m_Speed = kBlockedSpeed;
        to->m_CanMoveThroughOtherBricks = false;
        return to;
    }
    case eBlockedInDirection: {
        auto* move = new CBrickPlugInMoveInDirection;
        move->ResetToDefault();
        delete move->m_pSpeed;
        move->m_pSpeed = Number(kBlockedSpeed);
        delete move->m_pAngle;
        move->m_pAngle = Number(direction > 0.0f ? 0.0f : 180.0f);
        move->m_CanMoveThroughOtherBricks = false;
        return move;
    }
    default: {
        auto* away = new CBrickPlugInMoveAwayFromPointAtConstantSpeed;
        away->ResetToDefault();
        delete away->m_pPointToAvoid;
        away->m_pPointToAvoid = Absolute(CFPoint(at.x - 100.0f * direction, at.y));
        away->m_DesiredDistance = 0.0f;  // "Infinite"
        away->m_Speed = kBlockedSpeed;
        away->m_CanMoveThroughOtherBricks = false;
        return away;
    }
    }
}

CBrickPlugIn* MakeFree(int kind, const CFPoint& at)
{
    switch (kind) {
    case 0: {
        auto* between = new CBrickPlugInMoveBetweenPoints;
        between->ResetToDefault();
        delete between->m_pPoint2;
        between->m_pPoint2 = Absolute(CFPoint(at.x + 4.0f, at.y));
        return between;
    }
    case 1: {  // eases towards a far point for as long as the benchmark runs
        auto* to = new CBrickPlugInMoveToPoint;
        to->ResetToDefault();
        to->m_TimeToComplete = 1000000.0f;
        return to;
    }
    case 2: {
        auto* blend = new CBrickPlugInBlendPositions;
        blend->ResetToDefault();
        delete blend->m_pPoint1;
        delete blend->m_pPoint2;
        blend->m_pPoint1 = Absolute(CFPoint(at.x - 50.0f, at.y - 20.0f));
        blend->m_pPoint2 = Absolute(CFPoint(at.x + 50.0f, at.y - 20.0f));
        blend->m_Rotate = true;
        return blend;
    }
    default: {
        auto* spring = new CBrickPlugInSpring;
        spring->ResetToDefault();
        auto* list = static_cast<CPropertyArrayProperty*>(
            CBrickPlugInSpring::SGetClassInfo()->FindPropertyByMember(&CBrickPlugInSpring::m_NumPoints));
        for (float dx : {-30.0f, 30.0f})
            *reinterpret_cast<CObject**>(list->AddItem(AsInstanceData(spring))) =
                Absolute(CFPoint(at.x + dx, at.y - 30.0f));
        return spring;
    }
    }
}

bool IsBlockedColumn(int column) { return column < 20 && (column % 6 == 0 || column % 6 == 1); }

class CMovementField {
public:
    CMovementField()
    {
        AddDefaultFrontEndRecords();
        m_Services.AddRounds(1);
        m_Playfield.m_pBrickLayer = &m_Layer;
        m_Playfield.StartNewGame(0, 0, false, false, false, false);
        m_Playfield.Update(CPlayfield::kStep);
        CPlayfieldSimulationData* data = m_Playfield.GetSimulationData();
        int blockedKind = 0, freeKind = 0;
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column) {
                const CFPoint at(40.0f + 24.0f * float(column), 30.0f + 14.0f * float(row));
                auto* brick = new CBenchBrick(&m_Box);
                brick->SetStartPositionInScreenSpace(at);
                auto* sprite = new CLayeredSprite;
                brick->Initialize(sprite);
                sprite->SetLastPosition(&at);
                data->m_Bricks.AddToEnd(sprite);
                const bool blocked = IsBlockedColumn(column);
                const float direction = column % 6 == 0 ? 1.0f : -1.0f;
                CBrickPlugIn* plugIn =
                    blocked ? MakeBlocked(blockedKind++ % 3, at, direction) : MakeFree(freeKind++ % eNumFreeKinds, at);
                brick->GetScriptRoot()->AddPlugIn(plugIn);
                brick->GetScriptRoot()->AttachToBrick(brick);
                CBrickPlugIn::CRestartParams restart;
                brick->GetScriptRoot()->RestartFromBegining(&restart);
                m_All.push_back(brick);
                if (blocked) {
                    m_Blocked.push_back(brick);
                    m_Directions.push_back(direction);
                }
            }
        // The partners meet after four steps; from then on the blocked third stays put.
        for (int i = 0; i < 30; ++i)
            Step();
    }
    ~CMovementField() { m_Playfield.DestryAllSprites(); }
    CMovementField(const CMovementField&) = delete;
    CMovementField& operator=(const CMovementField&) = delete;

    void Step() { Update(m_All); }
    static void Update(const std::vector<CBrickBase*>& bricks)
    {
        for (CBrickBase* brick : bricks) {
            CBrickPlugIn::CUpdateParams update;
            brick->GetScriptRoot()->Update(&update);
        }
    }

    // The floor: whether a box moved by one pixel along the direction would overlap a box ahead of
    // it, over a flat array of the positions.
    static bool FlatBlocked(const std::vector<CFPoint>& positions, size_t self, float direction)
    {
        const CFPoint from = positions[self];
        const CFPoint to(from.x + direction, from.y);
        for (size_t j = 0; j < positions.size(); ++j) {
            if (j == self)
                continue;
            const CFPoint p = positions[j];
            if ((p.x - from.x) * direction < 0.0f)
                continue;
            if (p.x - to.x <= 2.0f * kHalfWidth && to.x - p.x <= 2.0f * kHalfWidth &&
                p.y - to.y <= 2.0f * kHalfHeight && to.y - p.y <= 2.0f * kHalfHeight)
                return true;
        }
        return false;
    }
    std::vector<CFPoint> Positions() const
    {
        std::vector<CFPoint> positions;
        for (CBrickBase* brick : m_All)
            positions.push_back(brick->GetOwnerSprite()->m_Position);
        return positions;
    }
    // Every blocked brick stays put through a step, and the flat scan finds each of them blocked.
    void CheckBlockedAgree()
    {
        std::vector<CFPoint> before;
        for (CBrickBase* brick : m_Blocked)
            before.push_back(brick->GetOwnerSprite()->m_Position);
        Step();
        const std::vector<CFPoint> positions = Positions();
        size_t i = 0;
        for (size_t index = 0; index < m_All.size(); ++index) {
            if (i >= m_Blocked.size() || m_All[index] != m_Blocked[i])
                continue;
            if (m_Blocked[i]->GetOwnerSprite()->m_Position != before[i] ||
                !FlatBlocked(positions, index, m_Directions[i])) {
                std::fprintf(stderr, "the blocked bricks disagree at %zu\n", index);
                std::abort();
            }
            ++i;
        }
    }

    CBallShipItemsScope m_Items;
    CFakePlayfieldServices m_Services;
    CFakeBrickLayer m_Layer;
    CPlayfield m_Playfield;
    const CPolygon2D m_Box = MakeBox(kHalfWidth, kHalfHeight);
    std::vector<CBrickBase*> m_All;
    std::vector<CBrickBase*> m_Blocked;
    std::vector<float> m_Directions;
};

// The whole step: every brick's script once.
void BM_MovementStep(benchmark::State& state)
{
    CMovementField field;
    field.CheckBlockedAgree();
    for (auto _ : state)
        field.Step();
    state.counters["bricks"] = double(field.m_All.size());
    state.counters["blocked"] = double(field.m_Blocked.size());
}
BENCHMARK(BM_MovementStep)->Unit(benchmark::kMicrosecond);

// The blocked third alone: their updates are the brick-list scans.
void BM_MovementBlockedThirdOnly(benchmark::State& state)
{
    CMovementField field;
    field.CheckBlockedAgree();
    for (auto _ : state)
        CMovementField::Update(field.m_Blocked);
}
BENCHMARK(BM_MovementBlockedThirdOnly)->Unit(benchmark::kMicrosecond);

// The floor of those scans: the same question over a flat array of the boxes.
void BM_MovementBlockedFlatFloor(benchmark::State& state)
{
    CMovementField field;
    field.CheckBlockedAgree();
    const std::vector<CFPoint> positions = field.Positions();
    std::vector<size_t> blocked;
    for (size_t index = 0, i = 0; index < field.m_All.size(); ++index)
        if (i < field.m_Blocked.size() && field.m_All[index] == field.m_Blocked[i]) {
            blocked.push_back(index);
            ++i;
        }
    for (auto _ : state)
        for (size_t i = 0; i < blocked.size(); ++i)
            benchmark::DoNotOptimize(CMovementField::FlatBlocked(positions, blocked[i], field.m_Directions[i]));
}
BENCHMARK(BM_MovementBlockedFlatFloor)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
