// The R250 random-number generator CRand and its instances: NetRand for gameplay draws
// that must repeat on replay, LocalRand and CRand::GetLocalRand() for cosmetic choices.
#pragma once

#include <cstdint>

class CRand {
public:
    // Seeded from the platform's millisecond tick count (RandomizeSeed).
    CRand();
    explicit CRand(uint32_t seed);

    void Seed(uint32_t seed);
    void RandomizeSeed();

    // 0..n−1; 0 when n is 0 (and then nothing is drawn).
    uint32_t Rand(uint32_t n);
    // min..max inclusive.
    int32_t Rand(int32_t min, int32_t max);
    long Rand(long min, long max);
    // [a, b).
    float Rand(float a, float b);
    // True with probability p: always for p ≥ 1, never for p ≤ 0.
    bool FlipWeightedCoin(float p);

    // One raw 32-bit draw.
    uint32_t Next();

    uint32_t GetNumDrawn() const { return m_NumDrawn; }
    uint32_t GetSeed() const { return m_Seed; }

    // The function-static cosmetic generator (neither NetRand nor LocalRand).
    static CRand& GetLocalRand();

    // Entry i = (i + 1) mod 250: how both indexes advance.
    static const uint8_t R250IncrementTable[250];

private:
    uint32_t m_NumDrawn;        // values drawn since seeding
    uint32_t m_Seed;
    uint32_t m_SeedState;       // the seeding generator's state after seeding
    uint32_t m_Index1;          // 0..249
    uint32_t m_Index2;          // 0..249
    uint32_t m_State[250];
};

// Gameplay: every draw that must be the same on replay goes through this one, in order.
extern CRand NetRand;
// Cosmetic choices.
extern CRand LocalRand;
