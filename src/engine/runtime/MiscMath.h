// Small numeric services: table-driven sine, cosine, arc tangent and square root,
// floor and ceiling, blending and easing, 2-D segment intersection and display percentages.
#pragma once

#include <cstdint>

// Single-precision constants; the tables and the easing curve are built on exactly these.
constexpr float MM_PI = 3.1415927f;          // bits 0x40490FDB
constexpr float MM_PI_OVER_2 = 1.5707964f;   // bits 0x3FC90FDB
constexpr float MM_2PI = 6.2831855f;         // bits 0x40C90FDB

// Table sizes (fixed: results depend on them, so replays and stored curves do too).
constexpr int kMMSinCosTableSteps = 4000;    // entries 0..4000 cover one whole turn
constexpr int kMMATanTableSteps = 1000;      // entries 0..1000 cover ratios 0..1
constexpr int kMMSqrtTableSize = 256;

// Fills every lookup table the first time one is needed. Each table function holds a
// function-static instance; constructing it does the work only once per process.
class CGuaranteeInited {
public:
    CGuaranteeInited();
};

// An angle in radians brought into [0, 2π] by whole turns (2π itself can come out).
// A value that is not a number (NaN, or the infinities) gives 0.
float Normalize0To2PI(float a);

// Table sine and cosine (no interpolation).
float MMSin(float a);
float MMCos(float a);
void MMSinCos(float a, float* sinOut, float* cosOut);

// Angle of (x, y) in (−π, π] from the 1001-entry arc-tangent table.
float MMATan2(float y, float x);

// Square root with 7 significant mantissa bits, for x ≥ 0; MMSqrt(0) is 0.
float MMSqrt(float x);

// Floor and ceiling through round-to-nearest (ties to even) and one correcting step.
int32_t MMFloorFloatToLong(float x);
float MMFloor(float x);
int32_t MMCeilFloatToLong(float x);
float MMCeil(float x);

// a + (b − a)·t.
float BlendValueWithoutRounding(float a, float b, float t);
// old + (new − old), the step clamped to [−maxStep, maxStep].
float AdjustOldValueTowardNew(float oldValue, float newValue, float maxStep);
// Number of bits up to and including the highest set bit; 0 for 0.
unsigned MMGetNumBitsUsed(uint32_t n);

// Eased fraction of t in [0, 1]: quarter-sine acceleration until accelEnd, constant speed
// until decelStart, quarter-sine deceleration to 1 (0 ≤ accelEnd ≤ decelStart ≤ 1).
float EaseInOut(float t, float accelEnd, float decelStart);
// EaseInOut(t, accel, 1 − accel).
float EaseInOut(float t, float accel);

// Percentages for display: 0 only for nothing and 100 only for all.
int Convert0To1ToPercentWithSpecialRounding(float v);
// 0 when whole is 0, else the above of part / whole.
int ConvertFractionToPercentWithSpecialRounding(float part, float whole);

// Whether Intersect2D computes the meeting point (0) or only answers the question.
enum CCalculateIntersectionPoint : int {
    kCalculateIntersectionPoint = 0,
    kDontCalculateIntersectionPoint = 1,
};

// Results of Intersect2D and Intersect2DRay.
enum {
    kIntersect2DNone = 0,
    kIntersect2DHit = 1,
    kIntersect2DParallel = 2,
};

// Segments (x1,y1)–(x2,y2) and (x3,y3)–(x4,y4): 0 no intersection, 1 intersection
// (the point written through xOut/yOut when option is 0), 2 parallel or collinear.
int Intersect2D(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                float* xOut, float* yOut,
                CCalculateIntersectionPoint option = kCalculateIntersectionPoint);
// The infinite lines through the two point pairs: 2 parallel, else 1 and the point.
int Intersect2DRay(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                   float* xOut, float* yOut);
