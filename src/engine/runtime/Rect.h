// Integer and float 2-D points and rectangles: the coordinate types of every drawing call.
// Rectangles are {left, top, right, bottom} with right and bottom exclusive.
#pragma once

#include <cmath>
#include <cstdint>

#include "runtime/MiscMath.h"

template <class T>
class CPoint2DTemplate {
public:
    T x = T(0);
    T y = T(0);

    constexpr CPoint2DTemplate() = default;
    constexpr CPoint2DTemplate(T px, T py) : x(px), y(py) {}

    constexpr void Set(T px, T py)
    {
        x = px;
        y = py;
    }

    constexpr CPoint2DTemplate operator+(const CPoint2DTemplate& o) const { return {T(x + o.x), T(y + o.y)}; }
    constexpr CPoint2DTemplate operator-(const CPoint2DTemplate& o) const { return {T(x - o.x), T(y - o.y)}; }
    constexpr CPoint2DTemplate operator*(T s) const { return {T(x * s), T(y * s)}; }
    constexpr CPoint2DTemplate& operator+=(const CPoint2DTemplate& o)
    {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr CPoint2DTemplate& operator-=(const CPoint2DTemplate& o)
    {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr bool operator==(const CPoint2DTemplate& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const CPoint2DTemplate& o) const { return !(*this == o); }

    float GetLength() const { return std::sqrt(float(x) * float(x) + float(y) * float(y)); }

    // Turns the point about the origin by a in radians with the table sine and cosine:
    // (x cos a - y sin a, x sin a + y cos a), clockwise on a screen whose y grows downwards.
    void Rotate(float a)
    {
        float s = 0.0f, c = 0.0f;
        MMSinCos(a, &s, &c);
        float nx = float(x) * c - float(y) * s;
        float ny = float(x) * s + float(y) * c;
        x = T(nx);
        y = T(ny);
    }

    // Divides the point by its length; a zero point is left unchanged.
    void Normalize()
    {
        float len = GetLength();
        if (len == 0.0f)
            return;
        x = T(float(x) / len);
        y = T(float(y) / len);
    }

    // atan2(y, x) brought into [0, 2 pi).
    float GetAngle0To2PI() const
    {
        const float twoPi = 6.2831855f;
        float a = std::atan2(float(y), float(x));
        if (a < 0.0f)
            a += twoPi;
        if (a >= twoPi)
            a -= twoPi;
        return a;
    }

    // The other point's angle minus this one's, brought into [-pi, pi].
    float GetDeltaAngle(const CPoint2DTemplate& o) const
    {
        float d = o.GetAngle0To2PI() - GetAngle0To2PI();
        if (d > 3.1415927f)
            d -= 6.2831855f;
        else if (d < -3.1415927f)
            d += 6.2831855f;
        return d;
    }

    // This point becomes (v.y, -v.x) / |v|, or (0, 1) when v has length 0.
    void GetPerpendicularNormal(const CPoint2DTemplate& v)
    {
        float len = v.GetLength();
        if (len == 0.0f) {
            x = T(0);
            y = T(1);
            return;
        }
        x = T(float(v.y) / len);
        y = T(-float(v.x) / len);
    }
};

using CPoint = CPoint2DTemplate<int32_t>;
using CFPoint = CPoint2DTemplate<float>;

template <class T, class TUnsigned>
class CRectTemplate {
public:
    T left = T(0);
    T top = T(0);
    T right = T(0);
    T bottom = T(0);

    constexpr CRectTemplate() = default;
    constexpr CRectTemplate(T l, T t, T r, T b) : left(l), top(t), right(r), bottom(b) {}

    constexpr void Set(T l, T t, T r, T b)
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    constexpr void SetEmpty() { left = top = right = bottom = T(0); }

    constexpr T GetWidth() const { return right - left; }
    constexpr T GetHeight() const { return bottom - top; }
    // Empty when it holds no pixel: left >= right or top >= bottom.
    constexpr bool IsEmpty() const { return !(left < right && top < bottom); }
    constexpr bool IsAllZero() const { return left == T(0) && top == T(0) && right == T(0) && bottom == T(0); }

    constexpr void Offset(T dx, T dy)
    {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }

    constexpr bool PtInRect(T px, T py) const { return px >= left && px < right && py >= top && py < bottom; }

    // This rectangle becomes the intersection of a and b (written even when empty);
    // true when it is not empty.
    constexpr bool IntersectRect(const CRectTemplate* a, const CRectTemplate* b)
    {
        CRectTemplate r(a->left > b->left ? a->left : b->left, a->top > b->top ? a->top : b->top,
                        a->right < b->right ? a->right : b->right,
                        a->bottom < b->bottom ? a->bottom : b->bottom);
        *this = r;
        return left < right && top < bottom;
    }

    // Grows this rectangle to include the other; an all-zero rectangle counts as empty on
    // either side.
    constexpr void GrowToIncludeSupportEmpty(const CRectTemplate* o)
    {
        if (o->IsAllZero())
            return;
        if (IsAllZero()) {
            *this = *o;
            return;
        }
        if (o->left < left)
            left = o->left;
        if (o->top < top)
            top = o->top;
        if (o->right > right)
            right = o->right;
        if (o->bottom > bottom)
            bottom = o->bottom;
    }

    constexpr bool operator==(const CRectTemplate& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    constexpr bool operator!=(const CRectTemplate& o) const { return !(*this == o); }
};

using CRect = CRectTemplate<int32_t, uint32_t>;
using CFRect = CRectTemplate<float, float>;
