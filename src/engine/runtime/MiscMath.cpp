// Table-driven trigonometry and roots, rounding, easing, intersection and percentages.
#include "runtime/MiscMath.h"

#include <cmath>
#include <cstring>

namespace {

// The extra last entry is for an angle of exactly 2π, which normalizing leaves as it is.
// SinCosIndex and ATanOfRatio do not fill the tables, so public callers run EnsureTables first.
float s_SinTable[kMMSinCosTableSteps + 1];
float s_CosTable[kMMSinCosTableSteps + 1];
float s_ATanTable[kMMATanTableSteps + 1];
uint8_t s_SqrtTable[kMMSqrtTableSize];

uint32_t FloatBits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

float BitsFloat(uint32_t u)
{
    float f;
    std::memcpy(&f, &u, sizeof f);
    return f;
}

// The top 7 mantissa bits of a value in [1, 2).
uint8_t Top7MantissaBits(float v)
{
    // Bits 16 to 22 are the upper part of the mantissa; 1.5 gives 0x40. The exponent is dropped
    // because it is the same for the whole range.
    return uint8_t((FloatBits(v) >> 16) & 0x7F);
}

void EnsureTables()
{
    // A local static is constructed on the first call only, so the tables are filled before the
    // first lookup.
    static CGuaranteeInited s_Inited;
}

// A whole-valued float as a 32-bit integer. Values out of range saturate and a NaN gives 0,
// where a plain conversion would be undefined.
int32_t ClampFloatToInt32(float f)
{
    if (f != f)
        return 0;
    // The limit is 2^31 because a float cannot hold INT32_MAX exactly. -2^31 can be held and
    // converts, so the lower test is strict.
    if (f >= 2147483648.0f)
        return INT32_MAX;
    if (f < -2147483648.0f)
        return INT32_MIN;
    return int32_t(f);
}

// Index of the sine and cosine tables for an angle already in [0, 2π].
int SinCosIndex(float a)
{
    float f = std::floor(a * float(kMMSinCosTableSteps) / MM_2PI);
    // Written as a negation so that a NaN also lands on entry 0.
    if (!(f >= 0.0f))
        return 0;
    if (f >= float(kMMSinCosTableSteps))
        return kMMSinCosTableSteps;
    return int(f);
}

// Arc tangent of a ratio in [0, 1], from the table at the nearest entry.
float ATanOfRatio(float ratio)
{
    float f = std::nearbyint(ratio * float(kMMATanTableSteps));
    int i;
    if (!(f >= 0.0f))
        i = 0;
    else if (f >= float(kMMATanTableSteps))
        i = kMMATanTableSteps;
    else
        i = int(f);
    return s_ATanTable[i];
}

}  // namespace

CGuaranteeInited::CGuaranteeInited()
{
    // Other objects of this type may be constructed as well; the flag makes the later ones do
    // nothing.
    static bool s_Done = false;
    if (s_Done)
        return;
    s_Done = true;
    for (int i = 0; i <= kMMSinCosTableSteps; ++i) {
        double a = 2.0 * M_PI * double(i) / double(kMMSinCosTableSteps);
        s_SinTable[i] = float(std::sin(a));
        s_CosTable[i] = float(std::cos(a));
    }
    for (int i = 0; i <= kMMATanTableSteps; ++i)
        s_ATanTable[i] = float(std::atan(double(i) / double(kMMATanTableSteps)));
    // The first half holds roots of [1, 2), the second roots of [2, 4). Both results lie in [1,
    // 2), so the mantissa bits alone describe them.
    for (int i = 0; i < 128; ++i) {
        float x = 1.0f + float(i) / 128.0f;
        s_SqrtTable[i] = Top7MantissaBits(std::sqrt(x));
        s_SqrtTable[128 + i] = Top7MantissaBits(std::sqrt(2.0f * x));
    }
}

float Normalize0To2PI(float a)
{
    // Adds as many whole turns as needed: -7 gives floor(1.11) + 1 = 2 turns, so about 5.57.
    if (a < 0.0f)
        a = a + (std::floor(a / -MM_2PI) + 1.0f) * MM_2PI;
    else if (a > MM_2PI)
        a = a - std::floor(a / MM_2PI) * MM_2PI;
    // A NaN (also what an infinite angle turns into above) has no place on the circle:
    // it would index outside the tables.
    if (!(a >= 0.0f))
        return 0.0f;
    // Rounding in the steps above can land just past the full circle.
    if (a > MM_2PI)
        return MM_2PI;
    return a;
}

float MMSin(float a)
{
    EnsureTables();
    return s_SinTable[SinCosIndex(Normalize0To2PI(a))];
}

float MMCos(float a)
{
    EnsureTables();
    return s_CosTable[SinCosIndex(Normalize0To2PI(a))];
}

void MMSinCos(float a, float* sinOut, float* cosOut)
{
    EnsureTables();
    int i = SinCosIndex(Normalize0To2PI(a));
    if (sinOut)
        *sinOut = s_SinTable[i];
    if (cosOut)
        *cosOut = s_CosTable[i];
}

float MMATan2(float y, float x)
{
    EnsureTables();
    // With y zero, any x that is not positive gives π, including the case where both are zero.
    if (y == 0.0f)
        return x > 0.0f ? 0.0f : MM_PI;
    if (x == 0.0f)
        return y > 0.0f ? MM_PI_OVER_2 : -MM_PI_OVER_2;
    // Each branch divides the smaller magnitude by the larger, keeping the ratio within the
    // table's [0, 1], then shifts or mirrors the result into its octant. For y = 2, x = 1 this is
    // π/2 - atan(0.5), about 1.107.
    if (x > 0.0f) {
        if (y > 0.0f)
            return x > y ? ATanOfRatio(y / x) : MM_PI_OVER_2 - ATanOfRatio(x / y);
        return x > -y ? -ATanOfRatio(-y / x) : ATanOfRatio(x / -y) - MM_PI_OVER_2;
    }
    if (y > 0.0f)
        return -x > y ? MM_PI - ATanOfRatio(y / -x) : MM_PI_OVER_2 + ATanOfRatio(-x / y);
    return -x > -y ? ATanOfRatio(y / x) - MM_PI : -MM_PI_OVER_2 - ATanOfRatio(x / y);
}

float MMSqrt(float x)
{
    // Zero has no leading mantissa bit, so the exponent arithmetic below would give a small
    // nonzero result.
    if (x == 0.0f)
        return 0.0f;
    EnsureTables();
    uint32_t bits = FloatBits(x);
    // The sign bit is masked off, so -4 gives the same result as 4.
    int e = int((bits >> 23) & 0xFF) - 127;
    uint32_t m = bits & 0x7FFFFF;
    // An odd exponent moves its spare factor of 2 into the lookup, selecting the second half. For
    // 2.25, e is 1 and the index is 128 + 16; the entry 0x40 with halfE 0 gives 1.5.
    if (e & 1)
        m += 0x800000;
    uint32_t t = s_SqrtTable[m >> 16];
    int halfE = e >= 0 ? e / 2 : -((1 - e) / 2);  // floor(e / 2)
    return BitsFloat((uint32_t(halfE + 127) << 23) | (t << 16));
}

int32_t MMFloorFloatToLong(float x)
{
    return ClampFloatToInt32(MMFloor(x));
}

float MMFloor(float x)
{
    // Rounds to nearest, then steps back if that went up: 2.7 becomes 3 and then 2, while 2.2
    // stays at 2.
    float r = std::nearbyint(x);
    return r > x ? r - 1.0f : r;
}

int32_t MMCeilFloatToLong(float x)
{
    return ClampFloatToInt32(MMCeil(x));
}

float MMCeil(float x)
{
    // The mirror of MMFloor: 2.2 rounds to 2, which is below it, so the answer is 3.
    float r = std::nearbyint(x);
    return x > r ? r + 1.0f : r;
}

float BlendValueWithoutRounding(float a, float b, float t)
{
    return a + (b - a) * t;
}

float AdjustOldValueTowardNew(float oldValue, float newValue, float maxStep)
{
    // maxStep must not be negative. From 10 toward 20 with a maximum of 3 the result is 13; toward
    // 11 it lands on 11 without overshooting.
    float step = newValue - oldValue;
    if (step > maxStep)
        step = maxStep;
    else if (step < -maxStep)
        step = -maxStep;
    return oldValue + step;
}

unsigned MMGetNumBitsUsed(uint32_t n)
{
    // Counts up to the highest set bit: 0 gives 0, 5 gives 3, 256 gives 9.
    unsigned bits = 0;
    while (n) {
        ++bits;
        n >>= 1;
    }
    return bits;
}

float EaseInOut(float t, float accelEnd, float decelStart)
{
    float a = accelEnd;
    float b = decelStart;
    // p and q are the distances covered while speeding up and slowing down when the middle runs at
    // speed 1, so the three pieces meet in value and slope. Dividing by total scales the end to 1.
    float p = 2.0f * a / MM_PI;
    float q = 2.0f * (1.0f - b) / MM_PI;
    float total = p + (b - a) + q;
    float y;
    // With strict comparisons, t from 0 to 1 does not divide by zero when a is 0 or b is 1.
    if (t < a)
        y = (MMSin(t / a * MM_PI * 0.5f - MM_PI_OVER_2) + 1.0f) * p;
    else if (t > b)
        y = p + (b - a) + MMSin((t - b) / (1.0f - b) * MM_PI * 0.5f) * q;
    else
        y = p + t - a;
    return y / total;
}

float EaseInOut(float t, float accel)
{
    return EaseInOut(t, accel, 1.0f - accel);
}

int Convert0To1ToPercentWithSpecialRounding(float v)
{
    // 0 and 100 are kept for values that really reach them: 0.004 shows as 1 and 0.997 as 99.
    // Values outside 0 to 1 are not clamped, so 1.5 gives 150.
    int p = ClampFloatToInt32(std::nearbyint(v * 100.0f));
    if (p == 0 && v > 0.0f)
        return 1;
    if (p == 100 && v < 1.0f)
        return 99;
    return p;
}

int ConvertFractionToPercentWithSpecialRounding(float part, float whole)
{
    if (whole == 0.0f)
        return 0;
    return Convert0To1ToPercentWithSpecialRounding(part / whole);
}

namespace {

// Rejects when e lies outside the interval between 0 and d.
bool OutsideZeroTo(float e, float d)
{
    // Tests whether e / d lies in 0 to 1 without dividing, so the sign of d picks the direction.
    // When d is 0, only e = 0 passes.
    if (d > 0.0f)
        return e < 0.0f || e > d;
    return e > 0.0f || e < d;
}

}  // namespace

int Intersect2D(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                float* xOut, float* yOut, CCalculateIntersectionPoint option)
{
    float Ax = x2 - x1;
    float Bx = x3 - x4;
    float Ay = y2 - y1;
    float By = y3 - y4;

    // Bounding boxes first: most pairs tested are far apart.
    float lo1 = x1 < x2 ? x1 : x2, hi1 = x1 < x2 ? x2 : x1;
    float lo2 = x3 < x4 ? x3 : x4, hi2 = x3 < x4 ? x4 : x3;
    if (hi1 < lo2 || hi2 < lo1)
        return kIntersect2DNone;
    lo1 = y1 < y2 ? y1 : y2, hi1 = y1 < y2 ? y2 : y1;
    lo2 = y3 < y4 ? y3 : y4, hi2 = y3 < y4 ? y4 : y3;
    if (hi1 < lo2 || hi2 < lo1)
        return kIntersect2DNone;

    // e / d is the fraction along the first segment and f / d along the second. For (0,0)-(4,0)
    // and (1,-1)-(1,1), d is 8, e is 2 and f is 4, so the hit is a quarter along the first, at x =
    // 1.
    float d = Ay * Bx - Ax * By;
    float e = (x1 - x3) * By - (y1 - y3) * Bx;
    if (OutsideZeroTo(e, d))
        return kIntersect2DNone;
    float f = (y1 - y3) * Ax - Ay * (x1 - x3);
    if (OutsideZeroTo(f, d))
        return kIntersect2DNone;

    // Must precede the divisions. Parallel segments on separate lines usually fail the range tests
    // above and answer none instead.
    if (std::fabs(d) < 0.01f)
        return kIntersect2DParallel;
    if (option == kCalculateIntersectionPoint) {
        if (xOut)
            *xOut = x1 + Ax * e / d;
        if (yOut)
            *yOut = y1 + Ay * e / d;
    }
    return kIntersect2DHit;
}

int Intersect2DRay(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                   float* xOut, float* yOut)
{
    float Ax = x2 - x1;
    float Bx = x3 - x4;
    float Ay = y2 - y1;
    float By = y3 - y4;
    float d = Ay * Bx - Ax * By;
    // No range tests follow, so both lines extend without end in both directions. For
    // near-parallel lines the outputs are left unwritten.
    if (std::fabs(d) < 0.01f)
        return kIntersect2DParallel;
    float e = (x1 - x3) * By - (y1 - y3) * Bx;
    if (xOut)
        *xOut = x1 + Ax * e / d;
    if (yOut)
        *yOut = y1 + Ay * e / d;
    return kIntersect2DHit;
}
