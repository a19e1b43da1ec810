// Expression trees evaluated as brick scripts evaluate them: 500 ten-node trees per step, each in
// a context of its own with one plug-in in the call chain, into a new value read as a float.
// Arithmetic: not((a * b + c / d) > e); comparison: (a < b and c in d..e) or f; text:
// ('Score: ' appended to n) joined with part of a text, compared with a text. Mixed: the three
// kinds in turn. Reported in microseconds per step.
//
// No peer evaluates designer trees; the same formulas compiled as C++ (checked to give the same
// results first) show the floor. Numeric evaluation makes no heap allocation and forms no
// number text: the counting allocator of this program and the values' own count of formed
// number texts are reported per step (and the run fails when they are not 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "game/core/BrickPlugIns.h"
#include "game/script/ExpressionsCommon.h"
#include "game/script/StringExpressions.h"

namespace {

std::atomic<uint64_t> g_Allocations{0};

}  // namespace

// The replacements stay out of line: inlined, GCC pairs a `malloc` seen inside one with a
// `delete`, or a `new` with the `free` inside one, and warns of a mismatch the pair does not have.
[[gnu::noinline]] void* operator new(std::size_t size)
{
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) { return operator new(size); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kTreesPerStep = 500;

CExpression* N(float value) { return new CExpressionNumber(value); }
CExpression* T(const char* text) { return new CExpressionScriptingText(CJString(text)); }

template <class K>
K* Two(CExpression* a, CExpression* b)
{
    K* node = new K;
    node->ResetToDefault();
    delete node->m_pOperandA;
    delete node->m_pOperandB;
    node->m_pOperandA = a;
    node->m_pOperandB = b;
    return node;
}

// The three formulas, as trees of ten nodes and as C++.
struct CInputs {
    float a, b, c, d, e, f;
};

CInputs InputsOf(int i)
{
    const float x = float(i % 97);
    return {x * 0.5f, 3.0f + float(i % 7), x, 2.0f + float(i % 5), 40.0f, float(i % 2)};
}

CExpression* ArithmeticTree(const CInputs& in)
{
    auto* sum =
        Two<CExpressionAdd>(Two<CExpressionMultiply>(N(in.a), N(in.b)), Two<CExpressionDivide>(N(in.c), N(in.d)));
    auto* negation = new CExpressionNot;
    negation->ResetToDefault();
    negation->m_pOperand = Two<CExpressionIfGreaterThan>(sum, N(in.e));
    return negation;
}
float ArithmeticNative(const CInputs& in) { return !((in.a * in.b + in.c / in.d) > in.e) ? 1.0f : 0.0f; }

CExpression* ComparisonTree(const CInputs& in)
{
    auto* between = new CExpressionIfBetweenInclusive;
    between->ResetToDefault();
    between->m_pValue = N(in.c);
    between->m_pMinimum = N(in.d);
    between->m_pMaximum = N(in.e);
    auto* both = Two<CExpressionAnd>(Two<CExpressionIfLessThan>(N(in.a), N(in.b)), between);
    return Two<CExpressionOr>(both, N(in.f));
}
float ComparisonNative(const CInputs& in)
{
    return ((in.a < in.b && in.c >= in.d && in.c <= in.e) || in.f != 0.0f) ? 1.0f : 0.0f;
}

CExpression* TextTree(const CInputs& in)
{
    auto* part = new CExpressionPartOfText;
    part->ResetToDefault();
    part->m_pText = T("Hello there");
    delete part->m_pSkip;
    part->m_pSkip = N(in.d);
    delete part->m_pInclude;
    part->m_pInclude = N(3);
    auto* joined = Two<CExpressionConcatenate>(Two<CExpressionAppendText>(T("Score: "), N(in.c)), part);
    return Two<CExpressionIfEqualTo>(joined, T("Score: 4o t"));
}
float TextNative(const CInputs& in)
{
    char number[32];
    std::snprintf(number, sizeof number, "%g", double(in.c));
    const std::string text = std::string("Score: ") + number + std::string("Hello there").substr(size_t(in.d), 3);
    return strcasecmp(text.c_str(), "Score: 4o t") == 0 ? 1.0f : 0.0f;
}

enum CMix { eArithmetic, eComparison, eText, eMixed };

CMix KindOf(CMix mix, int i) { return mix == eMixed ? CMix(i % 3) : mix; }

struct CTrees {
    explicit CTrees(CMix mix)
    {
        for (int i = 0; i < kTreesPerStep; ++i) {
            const CInputs in = InputsOf(i);
            switch (KindOf(mix, i)) {
            case eArithmetic: m_Trees.emplace_back(ArithmeticTree(in)); break;
            case eComparison: m_Trees.emplace_back(ComparisonTree(in)); break;
            default: m_Trees.emplace_back(TextTree(in)); break;
            }
        }
    }
    std::vector<std::unique_ptr<CExpression>> m_Trees;
};

float Native(CMix mix, int i)
{
    const CInputs in = InputsOf(i);
    switch (KindOf(mix, i)) {
    case eArithmetic: return ArithmeticNative(in);
    case eComparison: return ComparisonNative(in);
    default: return TextNative(in);
    }
}

// One step: every tree evaluated for the plug-in, as its value function does.
float Step(CTrees& trees, CBrickPlugIn* plugIn)
{
    float sum = 0.0f;
    for (auto& tree : trees.m_Trees)
        sum += plugIn->GetValue(tree.get());
    return sum;
}

void Tree(benchmark::State& state, CMix mix)
{
    CTrees trees(mix);
    CBrickPlugInSimultaneous plugIn;
    // Both ways give the same values first.
    for (int i = 0; i < kTreesPerStep; ++i)
        if (plugIn.GetValue(trees.m_Trees[size_t(i)].get()) != Native(mix, i)) {
            state.SkipWithError("the trees and the C++ formulas disagree");
            return;
        }
    Step(trees, &plugIn);
    const uint64_t allocations = g_Allocations.load();
    const uint64_t texts = CVariant::GetNumberTextsFormed();
    for (auto _ : state)
        benchmark::DoNotOptimize(Step(trees, &plugIn));
    const uint64_t allocated = g_Allocations.load() - allocations;
    const uint64_t formed = CVariant::GetNumberTextsFormed() - texts;
    const double steps = double(state.iterations());
    state.counters["heap_allocs_per_step"] = double(allocated) / steps;
    state.counters["number_texts_per_step"] = double(formed) / steps;
    if (mix != eText && mix != eMixed && (allocated || formed))
        state.SkipWithError("numeric evaluation allocated or formed number texts");
}

void Cpp(benchmark::State& state, CMix mix)
{
    for (auto _ : state) {
        float sum = 0.0f;
        for (int i = 0; i < kTreesPerStep; ++i) {
            int at = i;
            benchmark::DoNotOptimize(at);
            sum += Native(mix, at);
        }
        benchmark::DoNotOptimize(sum);
    }
}

}  // namespace

BENCHMARK_CAPTURE(Tree, Arithmetic, eArithmetic)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Cpp, Arithmetic, eArithmetic)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Tree, Comparison, eComparison)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Cpp, Comparison, eComparison)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Tree, Text, eText)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Cpp, Text, eText)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Tree, Mixed, eMixed)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Cpp, Mixed, eMixed)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
