// Moving bricks as a round moves them: 1000 bricks on the playfield, a third orbiting a named
// brick (the centre looked up by name every step), a third running round one of ten closed path
// polygons (5 s loops, the path brick looked up every step, half at constant speed, half with
// equal time per side, every fourth path curved) and a third mimicking one of ten guide bricks
// flipped and scaled; one step updates every plug-in once. Reported in microseconds per step.
//
// No outside library runs these plug-ins. The floor is the same motion written as plain C++ over
// an array of structs that holds the centre, path and guide pointers instead of their names (the
// path geometry through the same path brick); both are checked to put every brick on the same
// point after the same steps first. None of these plug-ins asks MoveToPosition for collisions,
// so no step scans the other bricks.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BallShipItems.h"
#include "BenchBrick.h"
#include "FakePlayfield.h"
#include "FrontEndRecords.h"
#include "PolygonShapes.h"
#include "game/bricks/BrickPathPolygon.h"
#include "game/script/BrickPlugInKinds.h"
#include "game/script/BrickPlugInMimicMovement.h"
#include "game/script/BrickPlugInOrbit.h"
#include "game/script/ScriptPosition.h"
#include "runtime/PointRotation.h"

namespace {

constexpr int kBricks = 1000;
constexpr int kGroups = 10;  // centres, paths and guides
constexpr float kTurn = 6.2831855f;

enum CKind { eOrbit = 0, ePath = 1, eMimic = 2 };

std::string Name(const char* stem, int i) { return std::string(stem) + " " + std::to_string(i); }

// The same motion without the plug-ins: what each brick needs, found once.
struct CPlainMover {
    CKind m_Kind;
    CLayeredSprite* m_pSprite;
    CLayeredSprite* m_pTarget;  // centre or guide
    CBrickPathPolygon* m_pPath;
    bool m_VariableSpeed;
    float m_Progress, m_StartAngle, m_Radius, m_Rotations;
    CFPoint m_Start, m_GuideStart;
};

class CMovingRound {
public:
    CMovingRound()
    {
        m_Services.AddRounds(1);
        m_Playfield.m_pBrickLayer = &m_Layer;
        m_Playfield.StartNewGame(0, 0, false, false, false, false);
        m_Playfield.Update(CPlayfield::kStep);
        for (int g = 0; g < kGroups; ++g) {
            const CFPoint at(60.0f + 55.0f * float(g), 60.0f);
            m_Centres.push_back(AddBrick(new CBenchBrick(&m_Box), at, Name("Centre", g)));
            m_Guides.push_back(AddBrick(new CBenchBrick(&m_Box), at + CFPoint(0.0f, 400.0f), Name("Guide", g)));
            auto* path = new CBrickPathPolygon;
            path->ResetToDefault();
            CArrayPOD<CFPoint> points;
            for (const CFPoint& p : {CFPoint(0.0f, 0.0f), CFPoint(40.0f, 0.0f), CFPoint(50.0f, 60.0f),
                                     CFPoint(-10.0f, 80.0f), CFPoint(0.0f, 0.0f)})
                points.Add(p);
            path->m_Polygon.BuildFromPointList(points);
            path->m_CurvedPath = g % 4 == 0;
            AddBrick(path, at + CFPoint(0.0f, 150.0f), Name("Path", g));
            m_Paths.push_back(path);
        }
        for (int i = 0; i < kBricks; ++i) {
            const int g = i % kGroups;
            const CKind kind = CKind(i % 3);
            const CFPoint at(40.0f + float(i % 25) * 22.0f, 100.0f + float(i / 25) * 8.0f);
            auto* brick = new CBenchBrick(&m_Box);
            CLayeredSprite* sprite = AddBrick(brick, at, "");
            CBrickPlugIn* plugIn = nullptr;
            if (kind == eOrbit) {
                auto* orbit = new CBrickPlugInOrbit;
                orbit->ResetToDefault();
                auto* centre = new CScriptPositionNamedObject;
                centre->ResetToDefault();
                centre->m_Position.m_Name = CJString(Name("Centre", g).c_str());
                delete orbit->m_pCenter;
                orbit->m_pCenter = centre;
                plugIn = orbit;
            } else if (kind == ePath) {
                auto* along = new CBrickPlugInMoveAlongPath;
                along->ResetToDefault();
                along->m_Path.m_Name = CJString(Name("Path", g).c_str());
                along->m_PathSpeedType = (i / 3) % 2;
                plugIn = along;
            } else {
                auto* mimic = new CBrickPlugInMimicMovement;
                mimic->ResetToDefault();
                mimic->m_Guide.m_Name = CJString(Name("Guide", g).c_str());
                mimic->m_FlipMovementHorizontally = true;
                static_cast<CScaleTypeProportionate*>(mimic->m_pScaleMovement)->m_By = 0.5f;
                plugIn = mimic;
            }
            brick->GetScriptRoot()->AddPlugIn(plugIn);
            brick->GetScriptRoot()->AttachToBrick(brick);
            CBrickPlugIn::CRestartParams restart;
            brick->GetScriptRoot()->RestartFromBegining(&restart);
            m_Roots.push_back(brick->GetScriptRoot());
            m_Plain.push_back(PlainFor(kind, sprite, g, plugIn));
        }
    }
    ~CMovingRound() { m_Playfield.DestryAllSprites(); }
    CMovingRound(const CMovingRound&) = delete;
    CMovingRound& operator=(const CMovingRound&) = delete;

    // The guides wander so that the mimics have something to copy.
    void MoveGuides(int step)
    {
        for (int g = 0; g < kGroups; ++g)
            m_Guides[size_t(g)]->SetPosition(CFPoint(60.0f + 55.0f * float(g) + float(step % 40), 460.0f));
    }
    void Step()
    {
        for (CBrickPlugInSimultaneous* root : m_Roots) {
            CBrickPlugIn::CUpdateParams update;
            root->Update(&update);
        }
    }
    void PlainStep()
    {
        for (CPlainMover& m : m_Plain) {
            CFPoint to;
            if (m.m_Kind == eOrbit) {
                m.m_Rotations += 1.0f / 5.0f / 60.0f;
                CFPoint offset(m.m_Radius, 0.0f);
                RotateAccurate(&offset, m.m_Rotations * kTurn + m.m_StartAngle);
                to = m.m_pTarget->m_Position + offset;
            } else if (m.m_Kind == ePath) {
                m.m_Progress += (1.0f / 5.0f) / 60.0f;
                if (m.m_Progress >= 1.0f)
                    m.m_Progress -= 1.0f;
                if (m.m_VariableSpeed)
                    m.m_pPath->GetPointOnPolygon2(m.m_Progress, false, &to);
                else
                    m.m_pPath->GetPointOnPolygon(m.m_Progress, false, &to, -1.0f);
            } else {
                const CFPoint d = m.m_pTarget->m_Position - m.m_GuideStart;
                to = m.m_Start + CFPoint(-d.x, d.y) * 0.5f;
            }
            m.m_pSprite->SetPosition(to);
        }
    }
    // Both ways put every brick on the same point: the plug-ins' positions are kept, the plain
    // step run from the same state and compared.
    bool SameAsPlain(int steps)
    {
        std::vector<CFPoint> scripted;
        for (int i = 0; i < steps; ++i) {
            MoveGuides(i);
            Step();
        }
        for (const CPlainMover& m : m_Plain)
            scripted.push_back(m.m_pSprite->m_Position);
        for (int i = 0; i < steps; ++i) {
            MoveGuides(i);
            PlainStep();
        }
        for (size_t i = 0; i < m_Plain.size(); ++i)
            if (m_Plain[i].m_pSprite->m_Position != scripted[i]) {
                std::fprintf(stderr, "brick %zu: (%g, %g) scripted, (%g, %g) plain\n", i, double(scripted[i].x),
                             double(scripted[i].y), double(m_Plain[i].m_pSprite->m_Position.x),
                             double(m_Plain[i].m_pSprite->m_Position.y));
                return false;
            }
        return true;
    }

private:
    CLayeredSprite* AddBrick(CBrickBase* brick, const CFPoint& at, const std::string& name)
    {
        brick->m_StartPosition = at - CFPoint(34.0f, 23.0f);
        brick->m_ScriptingName = CJString(name.c_str());
        auto* sprite = new CLayeredSprite;
        brick->Initialize(sprite);
        m_Playfield.GetSimulationData()->m_Bricks.AddToEnd(sprite);
        return sprite;
    }
    // The plain mover starts from the plug-in's state after its restart.
    CPlainMover PlainFor(CKind kind, CLayeredSprite* sprite, int g, CBrickPlugIn* plugIn)
    {
        CPlainMover m{kind, sprite, nullptr, m_Paths[size_t(g)], false,    0.0f,
                      0.0f, 0.0f,   0.0f,    sprite->m_Position, CFPoint()};
        if (auto* orbit = dynamic_cast<CBrickPlugInOrbit*>(plugIn)) {
            m.m_pTarget = m_Centres[size_t(g)];
            m.m_StartAngle = orbit->m_StartAngle;
            m.m_Radius = orbit->m_Radius;
        } else if (auto* along = dynamic_cast<CBrickPlugInMoveAlongPath*>(plugIn)) {
            m.m_Progress = along->m_Progress;
            m.m_VariableSpeed = along->m_PathSpeedType == CBrickPlugInMoveAlongPath::eVariableSpeed;
        } else if (auto* mimic = dynamic_cast<CBrickPlugInMimicMovement*>(plugIn)) {
            m.m_pTarget = m_Guides[size_t(g)];
            m.m_GuideStart = mimic->m_GuideStartPosition;
        }
        return m;
    }

    struct CRecords {
        CRecords() { AddDefaultFrontEndRecords(); }
    };
    CBallShipItemsScope m_Items;
    CRecords m_Records;
    CFakePlayfieldServices m_Services;
    CFakeBrickLayer m_Layer;
    CPlayfield m_Playfield;
    const CPolygon2D m_Box = MakeBox(10.0f, 4.0f);
    std::vector<CLayeredSprite*> m_Centres, m_Guides;
    std::vector<CBrickPathPolygon*> m_Paths;
    std::vector<CBrickPlugInSimultaneous*> m_Roots;
    std::vector<CPlainMover> m_Plain;
};

void BM_MovingBricksStep(benchmark::State& state)
{
    CMovingRound round;
    int step = 0;
    for (auto _ : state) {
        round.MoveGuides(step++);
        round.Step();
    }
    state.counters["bricks"] = kBricks;
}
BENCHMARK(BM_MovingBricksStep)->Unit(benchmark::kMicrosecond);

void BM_MovingBricksPlainStep(benchmark::State& state)
{
    CMovingRound round;
    int step = 0;
    for (auto _ : state) {
        round.MoveGuides(step++);
        round.PlainStep();
    }
    state.counters["bricks"] = kBricks;
}
BENCHMARK(BM_MovingBricksPlainStep)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    {
        CMovingRound round;
        if (!round.SameAsPlain(400)) {
            std::fprintf(stderr, "the plug-ins and the plain motion disagree\n");
            return 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
