// The caps on what a level can multiply during play, in one place: how many of each kind of
// sprite and effect the playfield holds at once, how much script and brick work one step runs,
// how deeply scripts run inside one another, and how many objects a level and its makers may hold.
// A level made by a designer never meets them; a level from outside made to be hostile meets them
// and plays on without the excess. The first time a cap stops something in a level, the log says
// so once, naming the level.
//
// The step's budgets are counts, never times, so a level plays the same on every machine; their
// values hold the worst step they allow within the 1/60 s frame (bench/HostileLevelBench.cpp).
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/JString.h"

class CPlayLimits {
public:
    // ---- Sprites and effects the playfield holds at once ----
    static constexpr unsigned int kMaxBalls = 100;       // the players' balls (list A)
    static constexpr unsigned int kMaxSmallBalls = 500;  // small balls (list B): converted, released
    static constexpr unsigned int kMaxBricks = 1000;     // bricks of the brick list; the shipped levels lay 101 at most
    // The players' shots and the bricks' projectiles: one gun's largest volley (9999, fired at
    // once when it has no delays) fits; further guns wait for room.
    static constexpr unsigned int kMaxShots = 10000;
    static constexpr unsigned int kMaxPowerUps = 200;        // falling capsules
    static constexpr unsigned int kMaxEffectSprites = 3000;  // sparks, explosions and texts of one effect list
    static constexpr unsigned int kMaxParticleSystems = 64;  // particle systems of bricks' scripts running at once
    static constexpr unsigned int kMaxParticles = 10000;     // the pool of one particle system
    static constexpr unsigned int kMaxCreatures = 400;       // background creatures of one background

    // ---- Work of one step ----
    static constexpr unsigned int kMaxScriptActions = 10000;     // actions run and messages handed to bricks
    static constexpr unsigned int kMaxExpressions = 200000;      // expression nodes evaluated
    static constexpr unsigned int kMaxPlugInUpdates = 60000;     // script plug-ins updated, inside containers too
    static constexpr unsigned int kMaxFastForwardPasses = 3600;  // passes of every fast-forward container together
    static constexpr unsigned int kMaxBrickUpdates = 20000;      // brick updates, the level's fast-forward passes too
    static constexpr unsigned int kMaxBrickContacts = 10000;     // tests of a moving brick against another
    static constexpr unsigned int kMaxObjectsMade = 5000;        // objects of the bricks (and copies) made
    // Containers and expressions running inside one another: deeper than any tree a level file
    // may hold (object/ObjectStream.h reads 200 levels), so every tree read runs whole and only
    // nesting that grows while playing is cut.
    static constexpr unsigned int kMaxScriptDepth = 256;

    // ---- Memory ----
    // Objects one level file may hold (bricks, scripts, templates, decorations); a level with
    // more, or with more bricks than the brick list may hold, is refused when it is read.
    static constexpr unsigned int kMaxLevelObjects = 100000;
    // Objects the bricks made during a round (by factories, makers and splitters) may hold
    // together at once.
    static constexpr unsigned int kMaxMadeObjects = 100000;
    // Most characters a script's text value holds, and most variables one brick's script keeps.
    static constexpr unsigned int kMaxScriptText = 4096;
    static constexpr unsigned int kMaxVariables = 256;
    // What a level's play may add to the heap, all caps reached together: the level's own
    // objects and the made ones at their bounds, the sprites, particles and their frames.
    static constexpr size_t kMemoryBound = size_t(256) << 20;

    enum ECap {
        eBalls,
        eSmallBalls,
        eBricks,
        eShots,
        ePowerUps,
        eEffectSprites,
        eParticleSystems,
        eParticles,
        eCreatures,
        eScriptActions,
        eExpressions,
        ePlugInUpdates,
        eFastForwardPasses,
        eBrickUpdates,
        eBrickContacts,
        eScriptDepth,
        eMadeObjects,
        eObjectsMade,
        eScriptText,
        eVariables,
        kNumCaps
    };
    static constexpr unsigned int kValues[kNumCaps] = {kMaxBalls,
                                                       kMaxSmallBalls,
                                                       kMaxBricks,
                                                       kMaxShots,
                                                       kMaxPowerUps,
                                                       kMaxEffectSprites,
                                                       kMaxParticleSystems,
                                                       kMaxParticles,
                                                       kMaxCreatures,
                                                       kMaxScriptActions,
                                                       kMaxExpressions,
                                                       kMaxPlugInUpdates,
                                                       kMaxFastForwardPasses,
                                                       kMaxBrickUpdates,
                                                       kMaxBrickContacts,
                                                       kMaxScriptDepth,
                                                       kMaxMadeObjects,
                                                       kMaxObjectsMade,
                                                       kMaxScriptText,
                                                       kMaxVariables};

    // The value of the cap.
    static constexpr unsigned int Value(ECap cap) { return kValues[cap]; }
    // What the log calls what the cap counts ("bricks", "script actions in one step").
    static const char* Describe(ECap cap);

    // The level that plays from now on: the log names it, every cap may be reported again once,
    // and the step's budgets are full.
    static void BeginLevel(const CJString& name);
    // The playfield's step (or a round's start) runs while the scope lives: the step's budgets
    // are full at its start and hold until it ends. Outside one (the editor's previews, tools)
    // no budget stops anything.
    class CStepScope {
    public:
        CStepScope();
        ~CStepScope();
        CStepScope(const CStepScope&) = delete;
        CStepScope& operator=(const CStepScope&) = delete;

    private:
        bool m_Outermost;
    };
    static bool IsInStep() { return s_InStep; }
    // Counts the steps (and round starts) begun.
    static uint32_t GetStepNumber() { return s_StepNumber; }

    // Whether one more may join the held ones; at the cap, false (reported once per level).
    static bool MayHoldAnother(ECap cap, unsigned int held)
    {
        if (held < Value(cap))
            return true;
        Reached(cap);
        return false;
    }
    // Takes amount from the step's budget of the cap: true while it lasts; once it is spent,
    // false (reported once per level) until the next step.
    static bool Spend(ECap cap, unsigned int amount = 1)
    {
        if (!s_InStep)
            return true;
        unsigned int& used = s_Used[cap];
        if (used < Value(cap) && amount <= Value(cap) - used) {
            used += amount;
            return true;
        }
        used = Value(cap);
        Reached(cap);
        return false;
    }
    // What the running (or the last) step has taken from the budget of the cap.
    static unsigned int Used(ECap cap) { return s_Used[cap]; }
    // What is left of the step's budget of the cap (all of it outside a step).
    static unsigned int Left(ECap cap) { return s_InStep ? Value(cap) - s_Used[cap] : Value(cap); }

    // The cap stopped something: the log says so the first time in the level.
    static void Reached(ECap cap);
    // Whether the cap stopped something in this level (tests and tools).
    static bool WasReached(ECap cap) { return s_Reported[cap]; }
    static const CJString& GetLevelName();

private:
    static void FillBudgets();

    static inline bool s_InStep = false;
    static inline uint32_t s_StepNumber = 0;
    static inline unsigned int s_Used[kNumCaps] = {};
    static inline bool s_Reported[kNumCaps] = {};
};

// Keeps one level of script depth (containers and expressions inside one another) for its
// lifetime; Entered() is false past kMaxScriptDepth, and the caller then does nothing.
class CScriptDepthScope {
public:
    CScriptDepthScope() : m_Entered(s_Depth < CPlayLimits::kMaxScriptDepth)
    {
        if (m_Entered)
            ++s_Depth;
        else
            CPlayLimits::Reached(CPlayLimits::eScriptDepth);
    }
    ~CScriptDepthScope()
    {
        if (m_Entered)
            --s_Depth;
    }
    CScriptDepthScope(const CScriptDepthScope&) = delete;
    CScriptDepthScope& operator=(const CScriptDepthScope&) = delete;
    bool Entered() const { return m_Entered; }

private:
    bool m_Entered;
    static inline unsigned int s_Depth = 0;
};
