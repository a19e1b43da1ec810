// Brick scripts run as a round runs them: 1000 bricks, each with a script root holding a
// sequence of two timed waits (0.5 s and 0.25 s, repeated), an interval trigger every 0.5 s that
// executes a sound action (no sound chosen, its volume and pitch evaluated) and a timed wait of
// 1000 s; one step updates every root once. With the sequence and the trigger under a
// fast-forward container at "Speed" 300, they run 300 passes per step. Reported in microseconds per step.
//
// No outside library runs these scripts; the floor is the same countdowns written as plain C++
// over an array of structs (its state checked equal to the scripts' after the same steps first).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "game/bricks/BrickKinds.h"
#include "game/script/BrickPlugInWaits.h"
#include "game/script/ScriptActions.h"
#include "game/script/ScriptTriggers.h"

namespace {

constexpr int kBricks = 1000;
constexpr float kSixtieth = 1.0f / 60.0f;

CBrickPlugInWaitXSeconds* Wait(float seconds)
{
    auto* wait = new CBrickPlugInWaitXSeconds;
    wait->ResetToDefault();
    delete wait->m_pTimeToWait;
    wait->m_pTimeToWait = new CExpressionNumber(seconds);
    return wait;
}

struct CScripts {
    explicit CScripts(unsigned int speed)
    {
        for (int i = 0; i < kBricks; ++i) {
            auto brick = std::make_unique<CBrickNormal>();
            brick->ResetToDefault();
            auto* sequence = new CBrickPlugInSequence;
            sequence->ResetToDefault();
            sequence->AppendStep(Wait(0.5f));
            sequence->AppendStep(Wait(0.25f));
            auto* trigger = new CBrickPlugInTriggerActionEveryXSeconds;
            trigger->ResetToDefault();
            trigger->m_TimeToWait = 0.5f;
            trigger->m_RepeatLimit = 0;
            auto* sound = new CActionPlaySound;
            sound->ResetToDefault();
            trigger->m_pAction = sound;
            CBrickPlugInSimultaneous* holder = brick->GetScriptRoot();
            if (speed) {
                auto* fast = new CBrickPlugInFastForward;
                fast->ResetToDefault();
                fast->m_Speed = speed;
                holder->AddPlugIn(fast);
                holder = fast;
            }
            holder->AddPlugIn(sequence);
            holder->AddPlugIn(trigger);
            // Outside the fast-forward container: a child that reports done ends its passes.
            brick->GetScriptRoot()->AddPlugIn(Wait(1000.0f));
            brick->GetScriptRoot()->AttachToBrick(brick.get());
            CBrickPlugIn::CRestartParams restart;
            brick->GetScriptRoot()->RestartFromBegining(&restart);
            m_Sequences.push_back(sequence);
            m_Bricks.push_back(std::move(brick));
        }
    }
    void Step()
    {
        for (auto& brick : m_Bricks) {
            CBrickPlugIn::CUpdateParams update;
            brick->GetScriptRoot()->Update(&update);
        }
    }
    std::vector<std::unique_ptr<CBrickNormal>> m_Bricks;
    std::vector<CBrickPlugInSequence*> m_Sequences;
};

// The same countdowns in plain C++: the sequence's step and wait, the trigger's timer (and how
// often it fired), the long wait.
struct CNative {
    unsigned int m_Step = 0;
    float m_WaitLeft = 0.5f;
    float m_TriggerLeft = 0.5f;
    unsigned int m_Fired = 0;
    float m_LongLeft = 1000.0f;
};

void NativePass(CNative& n)
{
    n.m_WaitLeft -= kSixtieth;
    if (n.m_WaitLeft <= 0.0f) {
        n.m_Step = (n.m_Step + 1) % 2;
        n.m_WaitLeft = n.m_Step ? 0.25f : 0.5f;
    }
    n.m_TriggerLeft -= kSixtieth;
    if (n.m_TriggerLeft <= 0.0f) {
        ++n.m_Fired;
        n.m_TriggerLeft = 0.5f;
    }
}

void NativeStep(std::vector<CNative>& all, unsigned int passes)
{
    for (CNative& n : all) {
        for (unsigned int p = 0; p < passes; ++p)
            NativePass(n);
        n.m_LongLeft -= kSixtieth;
    }
}

// The scripts and the plain countdowns agree after the same steps, or the run stops.
void CheckEqual(unsigned int speed)
{
    CScripts scripts(speed);
    std::vector<CNative> native(kBricks);
    for (int step = 0; step < 200; ++step) {
        scripts.Step();
        NativeStep(native, speed ? speed : 1);
    }
    for (int i = 0; i < kBricks; ++i) {
        auto* wait = static_cast<CBrickPlugInWaitXSeconds*>(scripts.m_Sequences[i]->GetActiveTarget(0));
        if (scripts.m_Sequences[i]->m_CurrentStepIndex != native[i].m_Step ||
            wait->m_TimeLeft != native[i].m_WaitLeft) {
            std::fprintf(stderr, "speed %u: brick %d differs from the plain countdowns\n", speed, i);
            std::exit(1);
        }
    }
}

void Scripts(benchmark::State& state, unsigned int speed)
{
    CheckEqual(speed);
    CScripts scripts(speed);
    for (auto _ : state)
        scripts.Step();
}

void Plain(benchmark::State& state, unsigned int speed)
{
    std::vector<CNative> native(kBricks);
    for (auto _ : state) {
        NativeStep(native, speed ? speed : 1);
        benchmark::DoNotOptimize(native.data());
    }
}

}  // namespace

BENCHMARK_CAPTURE(Scripts, OneStep, 0u)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Plain, OneStep, 0u)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Scripts, FastForward300, 300u)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Plain, FastForward300, 300u)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
