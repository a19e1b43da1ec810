// CFrameInterface: default operations, clipping, outlines and transformed-blit point mapping;
// CRenderableObject: construction, copying and the hit test.

#include "image/FrameInterface.h"

#include <atomic>
#include <cstring>

#include <cmath>

#include "blit/Blit.h"
#include "image/BatchedProxyFrame.h"

// ---- Class records ----

// The drawing interface's record names no parent although the class derives from CObject:
// stored files of frames were written against a record with no base.
CObject* CFrameInterface::SNewObject(const char*, unsigned int) { return nullptr; }
// The class is abstract, so there is nothing these hooks could create: they yield null, and the
// matching array delete has nothing to free.
CObject* CFrameInterface::SArrayNewObject(uint32_t, const char*, unsigned int) { return nullptr; }
void CFrameInterface::SArrayDeleteAsCorrectType(CObject*) {}
// Initialised with a constant, so a call made from another file's static initialiser already sees
// null and builds the record, and no later initialiser resets the pointer.
CClassInfo* CFrameInterface::sm_pClassInfo = nullptr;
CClassInfo* CFrameInterface::SGetClassInfo()
{
    // The result of new is not assigned here. The record receives the address of sm_pClassInfo,
    // and the return below relies on that pointer having been filled in.
    if (!sm_pClassInfo)
        new CNormalClassInfo(&sm_pClassInfo, "CFrameInterface", 2.0f, CClassInfo::NoBase(),
                             uint32_t(sizeof(CFrameInterface)),
                             true, nullptr, nullptr, nullptr, &CFrameInterface::AddProperties);
    return sm_pClassInfo;
}
CClassInfo* CFrameInterface::GetClassInfo() const { return SGetClassInfo(); }
static CAutoRegisterClassInfo s_AutoRegisterFrameInterface(&CFrameInterface::SGetClassInfo);

void CFrameInterface::AddProperties() {}

IMPLEMENT_ABSTRACT_PERSISTENT_CLASS(CRenderableObject, 1.0f)

void CRenderableObject::AddProperties() {}

// ---- CFrameInterface ----

namespace {

// Frames may be drawn into on loading threads too.
uint64_t NextChangeStamp()
{
    // The counter starts at 0 and fetch_add returns the old value, so the first stamp is 1 and the
    // next is 2. Relaxed ordering is enough because only the uniqueness of the number matters; it
    // does not publish any other data between threads.
    static std::atomic<uint64_t> s_Last{0};
    return s_Last.fetch_add(1, std::memory_order_relaxed) + 1;
}

}  // namespace

// Taking a fresh stamp at construction keeps a new frame from matching a copy cached for a deleted
// one that had the same address.
CFrameInterface::CFrameInterface() : m_ChangeStamp(NextChangeStamp()) { InitProperties(); }

uint64_t CFrameInterface::GetChangeStamp() const
{
    // GetFinalTarget is not const, hence the cast. A target that answers null falls back to its
    // own stamp.
    const CFrameInterface* target = const_cast<CFrameInterface*>(this)->GetFinalTarget();
    return (target ? target : this)->m_ChangeStamp;
}

// Resolves the target exactly as GetChangeStamp does. If the two differed, drawing through a proxy
// would stamp the proxy while readers of the real frame still saw the old value.
void CFrameInterface::MarkChanged()
{
    CFrameInterface* target = GetFinalTarget();
    (target ? target : this)->m_ChangeStamp = NextChangeStamp();
}

void CFrameInterface::ForgetRecordedReference(const void* object) { CBatchedProxyFrame::ForgetReference(object); }

CFrameInterface::~CFrameInterface()
{
    // Must happen while this address is still occupied: once the memory is released, a new object
    // could take the address and be mistaken for this one. Only the address is passed on, as the
    // derived parts are already destroyed.
    ForgetRecordedReference(this);
    FreeProperties();
}

// A target is its own destination unless a subclass redirects it; both change stamp methods depend
// on this answer.
CFrameInterface* CFrameInterface::GetFinalTarget() { return this; }
bool CFrameInterface::ShouldCreateMipmapWhenGeneratingNativeVersion() const { return true; }
void CFrameInterface::SetShouldCreateMipmapWhenGeneratingNativeVersion(bool) {}
CPalette* CFrameInterface::GetPaletteIfAllocated() const { return nullptr; }
bool CFrameInterface::HasPalette() const { return false; }
bool CFrameInterface::GetBoundingRect(CRect*) const { return false; }
CFrameInterface* CFrameInterface::GetMipMap(unsigned int) const { return nullptr; }
bool CFrameInterface::Erase(CRect*) const { return false; }
bool CFrameInterface::BlitX(const CFrameInterface*, float, float, float, float, float, const CColor&, unsigned int,
                            float, float)
{
    return false;
}
bool CFrameInterface::BlitX(const CRenderableObject&) { return false; }
bool CFrameInterface::RenderShape2D(const Kestrovar::CShape2D*, const CShape2DRenderParams&) { return false; }

bool CFrameInterface::ClipRects(const CRect* clip, CRect* paired, CRect* rect)
{
    if (rect->top < clip->top) {
        paired->top += clip->top - rect->top;
        rect->top = clip->top;
        // The moved edge can pass the opposite one: a rect with rows 0..5 under a clip starting at
        // row 10 gets top 10 and bottom 5, so nothing is visible.
        if (rect->top >= rect->bottom)
            return false;
    }
    if (rect->bottom > clip->bottom) {
        // The difference is negative here, so the paired edge moves inward as well.
        paired->bottom += clip->bottom - rect->bottom;
        rect->bottom = clip->bottom;
        if (rect->bottom <= rect->top)
            return false;
    }
    if (rect->left < clip->left) {
        paired->left += clip->left - rect->left;
        rect->left = clip->left;
        if (rect->left >= rect->right)
            return false;
    }
    if (rect->right > clip->right) {
        paired->right += clip->right - rect->right;
        rect->right = clip->right;
        return rect->right > rect->left;
    }
    return true;
}

bool CFrameInterface::ClipRect(const CRect* clip, CRect* rect)
{
    // Absorbs the edge shifts that ClipRects makes to its second rectangle; its values are never
    // read.
    CRect unused;
    return ClipRects(clip, &unused, rect);
}

namespace {
constexpr unsigned int kOutTop = 1;
constexpr unsigned int kOutRight = 2;
constexpr unsigned int kOutBottom = 4;
constexpr unsigned int kOutLeft = 8;

// One coordinate type's steps of the segment clipper. Integer coordinates are converted to
// float for the line equation and each computed coordinate truncated toward zero.
template <class T, class TRect>
struct CLineClipper {
    const TRect* m_pClip;

    // Left and top are inclusive, right and bottom exclusive, so the last coordinate inside is
    // right - 1 or bottom - 1. Move uses these same limits, for floats too.
    bool Inside(T x, T y) const
    {
        return m_pClip->left <= x && x < m_pClip->right && m_pClip->top <= y && y < m_pClip->bottom;
    }
    // One bit for each edge the point lies beyond; a point off a corner carries two, and 0 means
    // inside.
    unsigned int OutCode(T x, T y) const
    {
        unsigned int c = 0;
        if (y < m_pClip->top)
            c |= kOutTop;
        if (x >= m_pClip->right)
            c |= kOutRight;
        if (y >= m_pClip->bottom)
            c |= kOutBottom;
        if (x < m_pClip->left)
            c |= kOutLeft;
        return c;
    }
    static T FromFloat(float v) { return static_cast<T>(v); }

    // Moves (x, y) onto the rectangle along the line through the other end point (ox, oy).
    void Move(T* x, T* y, T ox, T oy, unsigned int code) const
    {
        // Vertical and horizontal segments are handled first because the line equation would
        // divide by a zero run or a zero slope. Clip has already rejected segments with both ends
        // beyond one edge, so the coordinate shared by both ends is in range and only the other
        // needs moving.
        if (*x == ox) {
            *y = *y < m_pClip->top ? m_pClip->top : m_pClip->bottom - T(1);
            return;
        }
        if (*y == oy) {
            *x = *x < m_pClip->left ? m_pClip->left : m_pClip->right - T(1);
            return;
        }
        const float fx = float(*x), fy = float(*y);
        // The line is y = m * x + b. With clip 0..10 on both axes, the segment (-5, 2) to (5, 7)
        // gives m = 0.5 and b = 4.5, so the left edge is met at y = 4.5 and the integer version
        // stores (0, 4).
        const float m = (fy - float(oy)) / (fx - float(ox));
        const float b = fy - fx * m;
        // A point off a corner tries its edges in turn, each computed from the same m and b, until
        // one lands inside. With clip 0..10, (-4, -2) heading for (6, 8) first reaches (-2, 0) on
        // the top edge, which is outside, then (0, 2) on the left edge.
        if (code & kOutTop) {
            *y = m_pClip->top;
            *x = FromFloat((float(m_pClip->top) - b) / m);
            if (Inside(*x, *y))
                return;
        }
        if (code & kOutRight) {
            *x = m_pClip->right - T(1);
            *y = FromFloat(float(*x) * m + b);
            if (Inside(*x, *y))
                return;
        }
        if (code & kOutBottom) {
            *y = m_pClip->bottom - T(1);
            *x = FromFloat((float(*y) - b) / m);
            if (Inside(*x, *y))
                return;
        }
        if (code & kOutLeft) {
            *x = m_pClip->left;
            *y = FromFloat(float(m_pClip->left) * m + b);
        }
    }

    bool Clip(T* x1, T* y1, T* x2, T* y2) const
    {
        if (Inside(*x1, *y1) && Inside(*x2, *y2))
            return true;
        const unsigned int c1 = OutCode(*x1, *y1);
        const unsigned int c2 = OutCode(*x2, *y2);
        // A shared bit means both ends lie beyond the same edge, so the segment cannot cross the
        // rectangle.
        if (c1 & c2)
            return false;
        // Works on copies, so both moves see the original end points and a failure leaves the
        // caller's values alone.
        T nx1 = *x1, ny1 = *y1, nx2 = *x2, ny2 = *y2;
        // Each end point moves along the line through the other, unmoved end point.
        if (c1)
            Move(&nx1, &ny1, *x2, *y2, c1);
        if (c2)
            Move(&nx2, &ny2, *x1, *y1, c2);
        // Catches lines that pass a corner without entering. With clip 0..10, (-5, 3) to (3, -5)
        // has no shared bit, yet it meets the left edge at y = -2.
        if (!Inside(nx1, ny1) || !Inside(nx2, ny2))
            return false;
        *x1 = nx1;
        *y1 = ny1;
        *x2 = nx2;
        *y2 = ny2;
        return true;
    }
};
}  // namespace

bool CFrameInterface::ClipLine(const CRect* clip, int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2)
{
    return CLineClipper<int32_t, CRect>{clip}.Clip(x1, y1, x2, y2);
}

bool CFrameInterface::ClipLine(const CFRect* clip, float* x1, float* y1, float* x2, float* y2)
{
    return CLineClipper<float, CFRect>{clip}.Clip(x1, y1, x2, y2);
}

// The source's clipping rectangle is in its own coordinates, so shifting it by (x, y) puts the
// source's origin there. A source spanning -8..8 drawn at x = 100 covers 92..108.
bool CFrameInterface::Blit(const CFrameInterface* source, int32_t x, int32_t y, const CBlitType* blitType)
{
    if (!source)
        return false;
    CRect sourceRect;
    source->GetClippingRect(&sourceRect);
    CRect destRect = sourceRect;
    destRect.Offset(x, y);
    return Blit(source, &sourceRect, &destRect, blitType);
}

void CFrameInterface::Box(const CRect* rect, const CColor& color)
{
    Box(rect->left, rect->top, rect->right, rect->bottom, color);
}

// Line draws both of its end points, so the exclusive edges are reduced by one: a box from 10 to
// 20 draws at 10 and 19. Each corner is drawn by two lines.
void CFrameInterface::Box(int32_t left, int32_t top, int32_t right, int32_t bottom, const CColor& color)
{
    Line(left, top, right - 1, top, color);
    Line(left, bottom - 1, right - 1, bottom - 1, color);
    Line(left, top, left, bottom - 1, color);
    Line(right - 1, top, right - 1, bottom - 1, color);
}

// The order of the lines decides the shared corners where a line overwrites: the left line makes
// the bottom left corner light, and the right line, drawn last, makes the top right corner dark.
void CFrameInterface::Box3DShade(const CRect* rect, const CColor& light, const CColor& dark)
{
    Line(rect->left, rect->top, rect->right - 1, rect->top, light);
    Line(rect->left, rect->bottom - 1, rect->right - 1, rect->bottom - 1, dark);
    Line(rect->left, rect->top, rect->left, rect->bottom - 1, light);
    Line(rect->right - 1, rect->top, rect->right - 1, rect->bottom - 1, dark);
}

void CFrameInterface::FillBox(int32_t left, int32_t top, int32_t right, int32_t bottom, const CColor& color)
{
    CRect rect(left, top, right, bottom);
    FillBox(&rect, color);
}

void CFrameInterface::TransBox(int32_t left, int32_t top, int32_t right, int32_t bottom, const CPalette* remap)
{
    // Only inverted rectangles stop here; one with zero width or height still reaches the virtual
    // TransBox.
    if (top > bottom || left > right)
        return;
    CRect rect(left, top, right, bottom);
    TransBox(&rect, remap);
}

void CFrameInterface::LineFloat(const CFPoint* p1, const CFPoint* p2, const CColor& color, float width)
{
    LineFloat(p1->x, p1->y, p2->x, p2->y, color, width);
}

void CFrameInterface::LineFloat(const CFPoint& p1, const CFPoint& p2, const CColor& color, float width)
{
    LineFloat(p1.x, p1.y, p2.x, p2.y, color, width);
}

namespace {
constexpr float kDegreesToRadians = 0.017453292f;
}

// Undoes BlitXTranformPointFromSourceToDest step by step in reverse order, so the two must be
// changed together. Both scales must be nonzero. At position (100, 50), with no rotation, scales
// of 2, centre (8, 8) and kMirrorX, dest (110, 50) gives offset (10, 0), then -10, then -5, and
// source (3, 8).
void CFrameInterface::BlitXTranformPointFromDestToSource(float x, float y, float rotation, float scaleX, float scaleY,
                                                         float centerX, float centerY, uint32_t flags,
                                                         const CFPoint* dest, CFPoint* source)
{
    CFPoint p(dest->x - x, dest->y - y);
    p.Rotate(-(rotation * kDegreesToRadians));
    if (flags & CRenderableObject::kMirrorX)
        p.x = -p.x;
    if (flags & CRenderableObject::kMirrorY)
        p.y = -p.y;
    p.x /= scaleX;
    p.y /= scaleY;
    source->x = p.x + centerX;
    source->y = p.y + centerY;
}

// Scales about the centre, mirrors, rotates, then moves to the position. Mirroring comes before
// the rotation, so the flags act on the source's own axes and not on the target's.
void CFrameInterface::BlitXTranformPointFromSourceToDest(float x, float y, float rotation, float scaleX, float scaleY,
                                                         float centerX, float centerY, uint32_t flags,
                                                         const CFPoint* source, CFPoint* dest)
{
    CFPoint p((source->x - centerX) * scaleX, (source->y - centerY) * scaleY);
    if (flags & CRenderableObject::kMirrorX)
        p.x = -p.x;
    if (flags & CRenderableObject::kMirrorY)
        p.y = -p.y;
    p.Rotate(rotation * kDegreesToRadians);
    dest->x = p.x + x;
    dest->y = p.y + y;
}

// Relies on the default floating-point rounding mode, in which 2.5 gives 2 and 3.5 gives 4. The
// value must fit in an int32_t, as the cast is undefined otherwise.
int32_t CFrameInterface::RoundHalfToEven(float v)
{
    return static_cast<int32_t>(std::nearbyint(v));
}

// ---- CRenderableObject ----

CRenderableObject::CRenderableObject() { InitProperties(); }

// The base is default-constructed and its state brought over by Copy in the body, after
// InitProperties. The members are listed by hand here and in operator=, so a new member has to be
// added to both.
CRenderableObject::CRenderableObject(const CRenderableObject& other)
    : CObject(), m_Flags(other.m_Flags), m_Color(other.m_Color), m_X(other.m_X), m_Y(other.m_Y),
      m_Draw(other.m_Draw), m_Clip(other.m_Clip), m_ClipRect(other.m_ClipRect), m_BoundingRect(other.m_BoundingRect)
{
    InitProperties();
    CObject::Copy(&other);
}

CRenderableObject& CRenderableObject::operator=(const CRenderableObject& other)
{
    if (this != &other) {
        CObject::Copy(&other);
        m_Flags = other.m_Flags;
        m_Color = other.m_Color;
        m_X = other.m_X;
        m_Y = other.m_Y;
        m_Draw = other.m_Draw;
        m_Clip = other.m_Clip;
        m_ClipRect = other.m_ClipRect;
        m_BoundingRect = other.m_BoundingRect;
    }
    return *this;
}

CRenderableObject::~CRenderableObject() { FreeProperties(); }

namespace {

// A 32-bit drawing target of one pixel, placed at (x, y) of drawing coordinates: what a hit
// test renders into. It draws as a one-pixel 32-bit frame does.
class CHitTestPixelFrame : public CFrameInterface {
public:
    using CFrameInterface::Blit;
    using CFrameInterface::Erase;
    using CFrameInterface::FillBox;
    using CFrameInterface::LineFloat;
    using CFrameInterface::TransBox;

    CHitTestPixelFrame(int32_t x, int32_t y) : m_X(x), m_Y(y) {}

    Pixel32 m_Pixel{0, 0, 0, 0};

    // Reduces any blit to the single pixel. For a pixel at (12, 7), source rectangle (0, 0, 32,
    // 32) and destination (10, 5, 42, 37), clipping leaves source (2, 2, 3, 3) and destination
    // (12, 7, 13, 8), which becomes (0, 0, 1, 1) in the buffer.
    bool Blit(const CFrameInterface* source, CRect* sourceRect, CRect* destRect, const CBlitType* blitType) override
    {
        if (!source || !sourceRect || !destRect)
            return false;
        // From source coordinates to buffer coordinates: with an upper left offset of -16, source
        // column -16 becomes buffer column 0.
        sourceRect->Offset(-source->GetUpperLeftOffsetX(), -source->GetUpperLeftOffsetY());
        CRect clip;
        GetClippingRect(&clip);
        if (!ClipRects(&clip, sourceRect, destRect))
            return false;
        // Has to follow the clipping, because the clip rectangle is in drawing coordinates while
        // the blit function is given buffer positions.
        destRect->Offset(-m_X, -m_Y);
        BlitFunction function = blitType ? blitType->GetBlitFunction(source, this) : nullptr;
        if (function)
            function(source, sourceRect, this, destRect, blitType);
        return true;
    }
    bool Render(const CRenderableObject& object) override { return object.Render(this); }
    void Erase() override { m_Pixel = Pixel32{0, 0, 0, 0}; }
    void Erase(const CRect* rect) override
    {
        // A null rectangle erases nothing here, unlike the overload without arguments.
        if (rect && rect->PtInRect(m_X, m_Y))
            Erase();
    }
    void Fill(const CColor& color) override { m_Pixel = color.m_Color32; }
    void Fill8(unsigned int value) override
    {
        const uint8_t v = uint8_t(value);
        m_Pixel = Pixel32{v, v, v, v};
    }
    void FillBox(const CRect* rect, const CColor& color) override
    {
        if (!rect)
            return;
        // Corners may come in either order: (20, 5, 10, 8) is filled as (10, 5, 20, 8).
        CRect r(rect->left < rect->right ? rect->left : rect->right, rect->top < rect->bottom ? rect->top : rect->bottom,
                rect->left < rect->right ? rect->right : rect->left, rect->top < rect->bottom ? rect->bottom : rect->top);
        if (!r.PtInRect(m_X, m_Y))
            return;
        // Alpha up to 7 leaves the pixel alone and alpha above 247 replaces it outright; only
        // values from 8 to 247 are blended, giving weights of 4 to 123.
        const unsigned int a = color.GetAlpha();
        if (a <= 7)
            return;
        if (a > 247) {
            m_Pixel = color.m_Color32;
            return;
        }
        // Half the alpha as a fraction of 128, on all four bytes.
        const int w = int(a >> 1);
        // The four channels as one byte array: pixel structs are not arrays.
        uint8_t d[4];
        uint8_t s[4];
        static_assert(sizeof(m_Pixel) == 4 && sizeof(color.m_Color32) == 4);
        std::memcpy(d, &m_Pixel, 4);
        std::memcpy(s, &color.m_Color32, 4);
        for (int i = 0; i < 4; ++i) {
            // Moves each byte towards the source by w/128, rounding the step down. With alpha 128
            // the weight is 64, so 100 drawn over with 200 becomes 150. The negative branch is
            // needed because integer division truncates toward zero: a difference of -1 at weight
            // 64 is -0.5 and must step by -1. The result stays between the two bytes, so the cast
            // cannot wrap.
            const int diff = (int(s[i]) - int(d[i])) * w;
            d[i] = uint8_t(int(d[i]) + (diff >= 0 ? diff / 128 : -((-diff + 127) / 128)));
        }
        std::memcpy(&m_Pixel, d, 4);
    }
    unsigned int GetBitDepth() const override { return 32; }
    unsigned int GetBytesPerPixel() const override { return 4; }
    unsigned char* GetBuffer(const CRect*) const override { return GetBuffer(); }
    unsigned char* GetBuffer() const override
    {
        return reinterpret_cast<unsigned char*>(const_cast<Pixel32*>(&m_Pixel));
    }
    unsigned char* GetBuffer20() const override { return nullptr; }
    unsigned char* GetBuffer40() const override { return nullptr; }
    unsigned char* GetBuffer60() const override { return nullptr; }
    unsigned char* GetBuffer80() const override { return nullptr; }
    // The clip and the upper left offsets both place the one-pixel buffer at its drawing position,
    // so callers use ordinary drawing coordinates.
    void GetClippingRect(CRect* rect) const override { rect->Set(m_X, m_Y, m_X + 1, m_Y + 1); }
    uint32_t GetFlags() const override { return kBlitFlagsDepth32; }
    unsigned int GetHeight() const override { return 1; }
    unsigned int GetScanWidth() const override { return 1; }
    unsigned int GetShiftX() const override { return 0; }
    unsigned int GetShiftY() const override { return 0; }
    int32_t GetUpperLeftOffsetX() const override { return m_X; }
    int32_t GetUpperLeftOffsetY() const override { return m_Y; }
    unsigned int GetWidth() const override { return 1; }
    // A table with a single entry, 0, since row 0 starts at pixel 0; it may only be indexed with
    // buffer row 0.
    uint32_t* GetYTable() const override { return const_cast<uint32_t*>(&m_RowTable); }
    uint32_t* GetYTable20() const override { return nullptr; }
    uint32_t* GetYTable40() const override { return nullptr; }
    uint32_t* GetYTable60() const override { return nullptr; }
    uint32_t* GetYTable80() const override { return nullptr; }
    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& color) override
    {
        CRect clip;
        GetClippingRect(&clip);
        // The clip area is one pixel, so success means both clipped ends are that pixel. The
        // colour replaces the old one without blending.
        if (ClipLine(&clip, &x1, &y1, &x2, &y2))
            m_Pixel = color.m_Color32;
    }
    void LineFloat(float, float, float, float, const CColor&, float) override {}
    uint32_t PPoint(int32_t x, int32_t y) const override { return x == m_X && y == m_Y ? m_Pixel.GetPacked() : 0; }
    bool PPoint(int32_t x, int32_t y, CColor* color) const override
    {
        if (x != m_X || y != m_Y)
            return false;
        if (color)
            color->SetAccurate(m_Pixel.r, m_Pixel.g, m_Pixel.b, m_Pixel.a);
        return true;
    }
    void PSet(int32_t x, int32_t y, const CColor& color) override
    {
        if (x == m_X && y == m_Y)
            m_Pixel = color.m_Color32;
    }
    // Alpha 6 counts as solid, alpha 5 does not.
    bool Touching(int32_t x, int32_t y) const override { return x == m_X && y == m_Y && m_Pixel.a > 5; }
    void TransBox(const CRect*, const CPalette*) override {}

private:
    int32_t m_X;
    int32_t m_Y;
    uint32_t m_RowTable = 0;
};

}  // namespace

// Renders the object into a single pixel preset to a sentinel colour and treats a changed pixel as
// a hit. An object with m_Draw false only measures, and so reports no hit.
bool CRenderableObject::GetOutputPixel(int32_t x, int32_t y, CColor* color) const
{
    const CColor sentinel(250, 0, 250, 0);
    CHitTestPixelFrame pixel(x, y);
    pixel.Fill(sentinel);
    // A query: the object's bounding rectangle keeps what its last real draw wrote.
    const CRect bounding = m_BoundingRect;
    // Render is const but writes the mutable m_BoundingRect, which is why it is saved and put back
    // around the call, before either return. Two threads must therefore not query the same object
    // at once.
    Render(&pixel);
    m_BoundingRect = bounding;

    CColor result = sentinel;
    pixel.PPoint(x, y, &result);
    if (result.m_Color32 == sentinel.m_Color32)
        return false;
    if (color)
        color->SetAccurate(result.GetRed(), result.GetGreen(), result.GetBlue(), result.GetAlpha());
    return true;
}
