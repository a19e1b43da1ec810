// Brick variables and game state as a round's scripts use them: 500 bricks on a playfield in a
// 25 x 20 grid, each with a script root that counts two variables of its own ($a := $a + 1 and
// $b := $b + $a) and waits on a bricks-near expression (the bricks within 20 pixels of the brick
// itself, at most 9 with the grid's 20-pixel spacing). One step updates every root once.
// Reported in microseconds per step, with the two halves apart (only the variables; only the
// bricks-near scans) to show which one dominates: the variables' linear search of a short list
// or the bricks-near expression, which walks all 500 bricks for each of the 500 bricks.
//
// No outside library runs these scripts; the floor is the same work written as plain C++ over
// an array of structs (its counts checked equal to the scripts' after the same steps first).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "BenchBrick.h"
#include "FakePlayfield.h"
#include "PolygonShapes.h"
#include "game/core/LayeredSprite.h"
#include "game/script/BrickPlugInWaits.h"
#include "game/script/ExpressionsCommon.h"
#include "game/script/OrbalithExpressions.h"
#include "game/script/ScriptPosition.h"
#include "game/script/ScriptVariables.h"

namespace {

constexpr int kBricks = 500;
constexpr int kColumns = 25;
constexpr float kSpacing = 20.0f;

CExpressionLocalVariable* Read(const char* name)
{
    auto* read = new CExpressionLocalVariable;
    read->m_VariableName = CJString(name);
    return read;
}

CBrickPlugIn* Assign(const char* name, CExpression* a, CExpression* b)
{
    auto* add = new CExpressionAdd;
    add->m_pOperandA = a;
    add->m_pOperandB = b;
    auto* set = new CSetLocalVariable;
    set->m_VariableName = CJString(name);
    set->m_pValue = add;
    return set;
}

// Waits while more than 100 bricks are near the brick (never, so it evaluates every step).
CBrickPlugIn* WaitOnNearBricks()
{
    auto* near = new CExpressionBricksNearPosition;
    near->ResetToDefault();
    delete near->m_pPosition;
    auto* self = new CScriptPositionNamedObject;
    self->m_Position.m_Name = CJString("this");
    near->m_pPosition = self;
    auto* crowded = new CExpressionIfGreaterThan;
    crowded->m_pOperandA = near;
    crowded->m_pOperandB = new CExpressionNumber(100.0f);
    auto* wait = new CBrickPlugInWaitForExpression;
    wait->m_pCondition = crowded;
    return wait;
}

enum CParts { eVariables = 1, eNear = 2, eBoth = 3 };

struct CRound {
    explicit CRound(int parts)
    {
        CPlayfieldSimulationData* data = m_Playfield.GetSimulationData();
        for (int i = 0; i < kBricks; ++i) {
            auto* brick = new CBenchBrick(&m_Box);
            const CFPoint at(40.0f + kSpacing * float(i % kColumns), 40.0f + kSpacing * float(i / kColumns));
            brick->m_StartPosition = at - CFPoint(34.0f, 23.0f);
            auto* sprite = new CLayeredSprite;
            sprite->SetPosition(at);
            brick->Initialize(sprite);
            data->m_Bricks.AddToEnd(sprite);
            CBrickPlugInSimultaneous* root = brick->GetScriptRoot();
            if (parts & eVariables) {
                root->AddPlugIn(Assign("a", Read("A"), new CExpressionNumber(1.0f)));
                root->AddPlugIn(Assign("b", Read("B"), Read("a")));
            }
            if (parts & eNear)
                root->AddPlugIn(WaitOnNearBricks());
            m_Roots.push_back(root);
        }
    }
    ~CRound() { m_Playfield.DestryAllSprites(); }
    void Step()
    {
        for (CBrickPlugInSimultaneous* root : m_Roots) {
            CBrickPlugIn::CUpdateParams update;
            root->Update(&update);
        }
    }

    CFakePlayfieldServices m_Services;
    CPlayfield m_Playfield;
    CPolygon2D m_Box = MakeBox(10.0f, 10.0f);
    std::vector<CBrickPlugInSimultaneous*> m_Roots;
};

// The same work as plain C++.
struct CNative {
    float m_X, m_Y;
    float m_A = 0.0f, m_B = 0.0f;
    int m_Near = 0;
};

std::vector<CNative> NativeBricks()
{
    std::vector<CNative> all;
    for (int i = 0; i < kBricks; ++i)
        all.push_back({40.0f + kSpacing * float(i % kColumns), 40.0f + kSpacing * float(i / kColumns)});
    return all;
}

void NativeStep(std::vector<CNative>& all, int parts)
{
    for (CNative& brick : all) {
        if (parts & eVariables) {
            brick.m_A += 1.0f;
            brick.m_B += brick.m_A;
        }
        if (parts & eNear) {
            int near = 0;
            for (const CNative& other : all)
                if (std::fabs(brick.m_X - other.m_X) <= 20.0f && std::fabs(brick.m_Y - other.m_Y) <= 20.0f)
                    ++near;
            brick.m_Near = near;
        }
    }
}

// Both sides agree after 5 steps: every brick's variables, and the counts near each brick.
void CheckEqual()
{
    CRound round(eBoth);
    std::vector<CNative> native = NativeBricks();
    for (int step = 0; step < 5; ++step) {
        round.Step();
        NativeStep(native, eBoth);
    }
    CSpriteList& bricks = round.m_Playfield.GetSimulationData()->m_Bricks;
    for (int i = 0; i < kBricks; ++i) {
        CBrickBase* brick = dynamic_cast<CBrickBase*>(bricks.GetSprite(unsigned(i))->GetAI());
        CVariant a, b, near;
        CLocalVariables::GetLocalVariable(brick, CJString("a"), &a);
        CLocalVariables::GetLocalVariable(brick, CJString("b"), &b);
        CExpressionBricksNearPosition expression;
        expression.ResetToDefault();
        static_cast<CScriptPositionNamedObject*>(expression.m_pPosition)->m_Position.m_Name = CJString("this");
        CScriptingContext context(brick);
        expression.Evaluate(context, &near);
        if (a.GetFloat() != native[size_t(i)].m_A || b.GetFloat() != native[size_t(i)].m_B ||
            near.GetInteger() != native[size_t(i)].m_Near) {
            std::fprintf(stderr, "ScriptStateBench: brick %d differs from the plain C++\n", i);
            std::exit(1);
        }
    }
}

void Scripts(benchmark::State& state, int parts)
{
    static bool s_Checked = false;
    if (!s_Checked) {
        CheckEqual();
        s_Checked = true;
    }
    CRound round(parts);
    for (auto _ : state)
        round.Step();
}

void Plain(benchmark::State& state, int parts)
{
    std::vector<CNative> native = NativeBricks();
    for (auto _ : state) {
        NativeStep(native, parts);
        benchmark::DoNotOptimize(native.data());
    }
}

}  // namespace

BENCHMARK_CAPTURE(Scripts, VariablesAndNear, int(eBoth))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Plain, VariablesAndNear, int(eBoth))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Scripts, VariablesOnly, int(eVariables))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Plain, VariablesOnly, int(eVariables))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Scripts, NearOnly, int(eNear))->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Plain, NearOnly, int(eNear))->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
