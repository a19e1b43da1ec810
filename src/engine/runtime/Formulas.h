// Value formulas: convert a stored number into the one shown and typed, and back
// (for example radians stored, degrees shown), and their shared global instances.
#pragma once

#include "runtime/MiscMath.h"

template <class T>
class CFormula {
public:
    constexpr CFormula() = default;
    constexpr virtual ~CFormula() = default;
    // Stored value → displayed value.
    virtual T Calculate(T value) const = 0;
    // Displayed value → stored value.
    virtual T ReverseCalculate(T value) const = 0;
};

// Shows the value as it is stored. Used over int, unsigned, long, long long and float.
template <class T>
class CNullFormula : public CFormula<T> {
public:
    constexpr CNullFormula() = default;
    T Calculate(T value) const override { return value; }
    T ReverseCalculate(T value) const override { return value; }
};

template <class T>
class CMultipleFormula : public CFormula<T> {
public:
    constexpr explicit CMultipleFormula(T factor) : m_Factor(factor) {}
    T Calculate(T value) const override { return value * m_Factor; }
    T ReverseCalculate(T value) const override { return value / m_Factor; }
    T GetFactor() const { return m_Factor; }

private:
    T m_Factor;
};

template <class T>
class CAddFormula : public CFormula<T> {
public:
    constexpr explicit CAddFormula(T n) : m_N(n) {}
    T Calculate(T value) const override { return value + m_N; }
    T ReverseCalculate(T value) const override { return value - m_N; }

private:
    T m_N;
};

template <class T>
class CSquareFormula : public CFormula<T> {
public:
    constexpr CSquareFormula() = default;
    T Calculate(T value) const override { return value * value; }
    T ReverseCalculate(T value) const override { return MMSqrt(value); }
};

template <class T>
class CSquareRootFormula : public CFormula<T> {
public:
    constexpr CSquareRootFormula() = default;
    T Calculate(T value) const override { return m_Square.ReverseCalculate(value); }
    T ReverseCalculate(T value) const override { return m_Square.Calculate(value); }

private:
    CSquareFormula<T> m_Square;
};

template <class T>
class CReciprocalFormula : public CFormula<T> {
public:
    constexpr CReciprocalFormula() = default;
    T Calculate(T value) const override { return T(1) / value; }
    T ReverseCalculate(T value) const override { return T(1) / value; }
};

// Shared instances. They are constant-initialised, so property descriptors built during
// static initialisation in any file may point at them safely.
extern CMultipleFormula<float> RadToDegFormula;            // factor 57.295776
extern CMultipleFormula<float> WholesToPercentageFormula;  // factor 100
extern CMultipleFormula<float> SecondsToTicksFormula;      // factor 1000
extern CAddFormula<unsigned int> Add1Formula;              // n = 1
extern CReciprocalFormula<float> ReciprocalFormula;
extern CSquareFormula<float> SquareFormula;
extern CSquareRootFormula<float> SquareRootFormula;
