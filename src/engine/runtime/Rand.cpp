// The R250 generator, seeded through a linear congruential generator.
#include "runtime/Rand.h"

#include "runtime/Hal.h"

namespace {

// Produces random numbers by XORing two words of a 250-word ring and storing the result over the
// first. Seed fills the ring, and the drawing methods all go through Next, so the sequence depends
// only on the seed and the order of draws.
constexpr int kR250Words = 250;
constexpr uint32_t kSecondIndexStart = 103;
constexpr uint64_t kLcgMultiplier = 1103515245u;
constexpr uint64_t kLcgIncrement = 12345u;

}  // namespace

const uint8_t CRand::R250IncrementTable[250] = {
#define ORB_R250_ROW(n) n + 1, n + 2, n + 3, n + 4, n + 5, n + 6, n + 7, n + 8, n + 9, n + 10
    ORB_R250_ROW(0),   ORB_R250_ROW(10),  ORB_R250_ROW(20),  ORB_R250_ROW(30),  ORB_R250_ROW(40),
    ORB_R250_ROW(50),  ORB_R250_ROW(60),  ORB_R250_ROW(70),  ORB_R250_ROW(80),  ORB_R250_ROW(90),
    ORB_R250_ROW(100), ORB_R250_ROW(110), ORB_R250_ROW(120), ORB_R250_ROW(130), ORB_R250_ROW(140),
    ORB_R250_ROW(150), ORB_R250_ROW(160), ORB_R250_ROW(170), ORB_R250_ROW(180), ORB_R250_ROW(190),
    ORB_R250_ROW(200), ORB_R250_ROW(210), ORB_R250_ROW(220), ORB_R250_ROW(230),
    241, 242, 243, 244, 245, 246, 247, 248, 249, 0,
#undef ORB_R250_ROW
};

CRand NetRand;
CRand LocalRand;

CRand::CRand()
{
    RandomizeSeed();
}

CRand::CRand(uint32_t seed)
{
    Seed(seed);
}

void CRand::Seed(uint32_t seed)
{
    m_NumDrawn = 0;
    m_Seed = seed;
    uint32_t s = seed;
    m_Index1 = 0;
    m_Index2 = kSecondIndexStart;
    for (int w = kR250Words - 1; w >= 0; --w) {
        uint64_t next = uint64_t(s) * kLcgMultiplier + kLcgIncrement;
        // The low bits of such a generator repeat quickly, so the word is taken from bit 16
        // upwards.
        m_State[w] = uint32_t(next >> 16);
        s = uint32_t(next);
    }
    m_SeedState = s;
    // Makes the 32 words 3, 10, 17 ... linearly independent, so the generator never
    // collapses into a short cycle.
    for (int j = 0; j < 32; ++j) {
        uint32_t mask = 0xFFFFFFFFu >> j;
        uint32_t bit = 0x80000000u >> j;
        // Word 3 gets its top bit set, word 10 its top bit cleared and the next one set, and so on
        // to word 220, which becomes exactly 1.
        uint32_t& word = m_State[3 + 7 * j];
        word = (word & mask) | bit;
    }
}

void CRand::RandomizeSeed()
{
    Seed(GetSystemTickCount());
}

uint32_t CRand::Next()
{
    uint32_t i = m_Index1;
    uint32_t k = m_Index2;
    m_Index1 = R250IncrementTable[i];
    m_Index2 = R250IncrementTable[k];
    uint32_t v = m_State[i] ^ m_State[k];
    m_State[i] = v;
    ++m_NumDrawn;
    return v;
}

uint32_t CRand::Rand(uint32_t n)
{
    if (n == 0)
        return 0;
    // Scales the draw instead of taking a remainder: 0x80000000 with n = 6 gives 3, and the result
    // stays below n.
    return uint32_t((uint64_t(Next()) * n) >> 32);
}

int32_t CRand::Rand(int32_t min, int32_t max)
{
    uint32_t width = uint32_t(max) - uint32_t(min);
    // For the full 32-bit range, width + 1 would wrap to 0 and Rand would return 0 without
    // drawing.
    uint32_t r = width == 0xFFFFFFFFu ? Next() : Rand(width + 1);
    return int32_t(r + uint32_t(min));
}

long CRand::Rand(long min, long max)
{
    return Rand(int32_t(min), int32_t(max));
}

float CRand::Rand(float a, float b)
{
    uint32_t v = Next();
    float fv = float(v >> 16) * 65536.0f + float(v & 0xFFFF);
    return a + (b - a) * fv * 2.3283064e-10f;
}

bool CRand::FlipWeightedCoin(float p)
{
    // Drawn before p is looked at, so each call uses up one number. For p = 0.25 the threshold is
    // 16383; for p = 1 it is 65535, above the largest r, 65534.
    uint32_t r = Rand(65535u);
    float f = p * 65535.0f;
    uint32_t threshold;
    if (!(f > 0.0f))
        threshold = 0;  // negative or NaN: never
    else if (f >= 65536.0f)
        threshold = 65536;
    else
        threshold = uint32_t(f);
    return r < threshold;
}

CRand& CRand::GetLocalRand()
{
    static CRand s_LocalRand;
    return s_LocalRand;
}
