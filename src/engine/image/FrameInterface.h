// CFrameInterface, the abstract drawing target every drawing routine takes (a frame or a proxy),
// with the shared clipping helpers; CRenderableObject, a drawing command that draws itself.
#pragma once

#include <cstdint>

#include "object/Object.h"
#include "image/Palette.h"
#include "image/PixelTypes.h"
#include "runtime/Rect.h"

class CBlitType;
class CRenderableObject;
class CShape2DRenderParams;
namespace Kestrovar {
class CShape2D;
}

class CFrameInterface : public CObject {
    DECLARE_PERSISTENT_CLASS(CFrameInterface, CObject)
public:
    CFrameInterface();
    ~CFrameInterface() override;

    // Shared colour constants, ready before any static initialiser runs.
    static constexpr CColor WHITE{255, 255, 255, 255};
    static constexpr CColor BLACK{0, 0, 0, 255};
    static constexpr CColor NOTHING{0, 0, 0, 0};

    // Drops the id that recorded drawings (batched proxies) keep for a frame, blit mode or palette
    // about to be destroyed, so a later object at the same address is never taken for it.
    static void ForgetRecordedReference(const void* object);

    // ---- Drawing and queries every target supplies ----
    // Draws the source rectangle of source (source coordinates) onto destRect (this target's
    // coordinates) with the blit mode; both rectangles may be clipped or moved. True when
    // something was drawn (or recorded).
    virtual bool Blit(const CFrameInterface* source, CRect* sourceRect, CRect* destRect,
                      const CBlitType* blitType) = 0;
    // Lets the object draw itself into this target; the object's result.
    virtual bool Render(const CRenderableObject& object) = 0;
    // Every byte of the pixel buffer to 0.
    virtual void Erase() = 0;
    // The rectangle, clipped, to zero bytes.
    virtual void Erase(const CRect* rect) = 0;
    virtual void Fill(const CColor& color) = 0;
    // Every byte of the pixel buffer to the low byte of value.
    virtual void Fill8(unsigned int value) = 0;
    // The rectangle, clipped; a translucent colour blends.
    virtual void FillBox(const CRect* rect, const CColor& color) = 0;
    // 8, 16, 24 or 32; 0 for a target without a depth.
    virtual unsigned int GetBitDepth() const = 0;
    virtual unsigned int GetBytesPerPixel() const = 0;
    // The pixel buffers belong to the target, not to its constness: a blit reads the source's
    // buffers through a const pointer.
    virtual unsigned char* GetBuffer(const CRect* rect) const = 0;
    virtual unsigned char* GetBuffer() const = 0;
    virtual unsigned char* GetBuffer20() const = 0;
    virtual unsigned char* GetBuffer40() const = 0;
    virtual unsigned char* GetBuffer60() const = 0;
    virtual unsigned char* GetBuffer80() const = 0;
    virtual void GetClippingRect(CRect* rect) const = 0;
    // The object that finally receives the pixels.
    virtual CFrameInterface* GetFinalTarget();
    // Depth bits 0x20, 0x40, 0x80, 0x100; compression code flags & 0xE.
    virtual uint32_t GetFlags() const = 0;
    virtual unsigned int GetHeight() const = 0;
    // Pixels from one row's start to the next in the main buffer.
    virtual unsigned int GetScanWidth() const = 0;
    // floor(log2) of width and height.
    virtual unsigned int GetShiftX() const = 0;
    virtual unsigned int GetShiftY() const = 0;
    // Coordinate of buffer pixel (0, 0) in this target's coordinates.
    virtual int32_t GetUpperLeftOffsetX() const = 0;
    virtual int32_t GetUpperLeftOffsetY() const = 0;
    virtual unsigned int GetWidth() const = 0;
    // Row tables: entry y is where row y starts (pixels for the main buffer of an
    // uncompressed frame, bytes for the streams of a compressed one).
    virtual uint32_t* GetYTable() const = 0;
    virtual uint32_t* GetYTable20() const = 0;
    virtual uint32_t* GetYTable40() const = 0;
    virtual uint32_t* GetYTable60() const = 0;
    virtual uint32_t* GetYTable80() const = 0;
    // One-pixel line, both end points drawn, clipped.
    virtual void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& color) = 0;
    virtual void LineFloat(float x1, float y1, float x2, float y2, const CColor& color, float width) = 0;
    // Raw pixel value at (x, y); 0 outside.
    virtual uint32_t PPoint(int32_t x, int32_t y) const = 0;
    // The pixel as a colour; false (colour untouched) outside.
    virtual bool PPoint(int32_t x, int32_t y, CColor* color) const = 0;
    // One pixel; nothing outside.
    virtual void PSet(int32_t x, int32_t y, const CColor& color) = 0;
    // Whether the pixel at (x, y) is solid.
    virtual bool Touching(int32_t x, int32_t y) const = 0;
    // Darkens or lightens the rectangle through a remap table.
    virtual void TransBox(const CRect* rect, const CPalette* remap) = 0;

    // ---- Operations with a behaviour of their own here ----
    virtual bool ShouldCreateMipmapWhenGeneratingNativeVersion() const;  // true
    virtual void SetShouldCreateMipmapWhenGeneratingNativeVersion(bool create);  // nothing
    virtual CPalette* GetPaletteIfAllocated() const;  // null
    virtual bool HasPalette() const;  // false
    virtual bool GetBoundingRect(CRect* rect) const;  // false, rectangle untouched
    virtual CFrameInterface* GetMipMap(unsigned int level) const;  // null
    virtual bool Erase(CRect* rect) const;  // false
    virtual bool BlitX(const CFrameInterface* source, float x, float y, float rotation, float scaleX, float scaleY,
                       const CColor& color, unsigned int flags, float centerX, float centerY);  // false
    virtual bool BlitX(const CRenderableObject& object);  // false
    virtual bool RenderShape2D(const Kestrovar::CShape2D* shape, const CShape2DRenderParams& params);  // false

    // ---- Change stamp ----
    // A value from one program-wide counter, taken anew by every write to the pixels and every
    // reallocation of the target a drawing ends on (a proxy's final target). A copy made of a
    // frame keeps the stamp it was made from; no two states of any frames, alive or deleted,
    // share one, so a copy keyed on it is never taken for a new frame at the same address.
    uint64_t GetChangeStamp() const;
    void MarkChanged();

    // ---- Shared helpers ----
    // Clips rect to clip edge by edge (top, bottom, left, right), moving the same edges of
    // paired by the same amounts. False as soon as a clipped edge leaves rect empty; a rect that
    // needs no clipping answers true even when empty.
    static bool ClipRects(const CRect* clip, CRect* paired, CRect* rect);
    static bool ClipRect(const CRect* clip, CRect* rect);
    // Clips a segment to the rectangle; the end points are written back only on success.
    static bool ClipLine(const CRect* clip, int32_t* x1, int32_t* y1, int32_t* x2, int32_t* y2);
    static bool ClipLine(const CFRect* clip, float* x1, float* y1, float* x2, float* y2);

    // Draws the whole source with its hot spot at (x, y).
    bool Blit(const CFrameInterface* source, int32_t x, int32_t y, const CBlitType* blitType);
    // Rectangle outlines (right and bottom exclusive).
    void Box(const CRect* rect, const CColor& color);
    void Box(int32_t left, int32_t top, int32_t right, int32_t bottom, const CColor& color);
    // Raised outline: top and left in the light colour, bottom and right in the dark one.
    void Box3DShade(const CRect* rect, const CColor& light, const CColor& dark);
    void FillBox(int32_t left, int32_t top, int32_t right, int32_t bottom, const CColor& color);
    // Nothing when top > bottom or left > right.
    void TransBox(int32_t left, int32_t top, int32_t right, int32_t bottom, const CPalette* remap);
    int32_t GetWidthRightOfOrigin() const { return int32_t(GetWidth()) + GetUpperLeftOffsetX(); }
    int32_t GetWidthLeftOfOrigin() const { return -GetUpperLeftOffsetX(); }
    // Row stride in bytes.
    int32_t GetScanWidthBytes() const { return int32_t(GetScanWidth() * GetBytesPerPixel()); }
    void LineFloat(const CFPoint* p1, const CFPoint* p2, const CColor& color, float width);
    void LineFloat(const CFPoint& p1, const CFPoint& p2, const CColor& color, float width);

    // Point mapping through one transformed blit, given by its position, rotation in
    // degrees, scales, centre and mirror flags (0x4 x, 0x8 y).
    static void BlitXTranformPointFromDestToSource(float x, float y, float rotation, float scaleX, float scaleY,
                                                   float centerX, float centerY, uint32_t flags,
                                                   const CFPoint* dest, CFPoint* source);
    static void BlitXTranformPointFromSourceToDest(float x, float y, float rotation, float scaleX, float scaleY,
                                                   float centerX, float centerY, uint32_t flags,
                                                   const CFPoint* source, CFPoint* dest);
    // The same for transformed-blit parameters (CBlitXParams: m_X, m_Y, m_Flags of the
    // renderable, and its own m_Rotation, m_ScaleX, m_ScaleY, m_CenterX, m_CenterY,
    // m_pSourceFrame).
    template <class TBlitXParams>
    static void BlitXTranformPointFromDestToSource(const TBlitXParams* p, const CFPoint* dest, CFPoint* source)
    {
        BlitXTranformPointFromDestToSource(p->m_X, p->m_Y, p->m_Rotation, p->m_ScaleX, p->m_ScaleY, p->m_CenterX,
                                           p->m_CenterY, p->m_Flags, dest, source);
    }
    template <class TBlitXParams>
    static void BlitXTranformPointFromSourceToDest(const TBlitXParams* p, const CFPoint* source, CFPoint* dest)
    {
        BlitXTranformPointFromSourceToDest(p->m_X, p->m_Y, p->m_Rotation, p->m_ScaleX, p->m_ScaleY, p->m_CenterX,
                                           p->m_CenterY, p->m_Flags, source, dest);
    }
    // Maps (x, y) from destination to source, rounds each coordinate to the nearest integer
    // (halves to even) and reads the source pixel there.
    template <class TBlitXParams>
    static bool BlitXGetSourcePixel(const TBlitXParams* p, int32_t x, int32_t y, CColor* color)
    {
        CFPoint dest{float(x), float(y)};
        CFPoint source;
        BlitXTranformPointFromDestToSource(p, &dest, &source);
        if (!p->m_pSourceFrame)
            return false;
        return p->m_pSourceFrame->PPoint(RoundHalfToEven(source.x), RoundHalfToEven(source.y), color);
    }

    static int32_t RoundHalfToEven(float v);

private:
    uint64_t m_ChangeStamp;
};

// A drawing command: the caller fills it (flags, colour, position, draw flag, optional clip)
// and calls Render(target), which writes the rectangle it covers into m_BoundingRect.
class CRenderableObject : public CObject {
    DECLARE_PERSISTENT_CLASS(CRenderableObject, CObject)
public:
    // Flags bits read by the renderers; other bits belong to the subclasses.
    static constexpr uint32_t kRespectDestAlpha = 0x2;
    static constexpr uint32_t kMirrorX = 0x4;
    static constexpr uint32_t kMirrorY = 0x8;

    CRenderableObject();
    CRenderableObject(const CRenderableObject& other);
    CRenderableObject& operator=(const CRenderableObject& other);
    ~CRenderableObject() override;

    // Draws into the target (only measures with m_Draw false); writes m_BoundingRect.
    virtual bool Render(CFrameInterface* target) const = 0;
    // Hit test: whether rendering this object touches the pixel (x, y); its colour when asked.
    virtual bool GetOutputPixel(int32_t x, int32_t y, CColor* color) const;

    uint32_t m_Flags = 0;
    CColor m_Color = CFrameInterface::WHITE;  // tint or draw colour; its alpha is an opacity
    float m_X = 0.0f;
    float m_Y = 0.0f;
    bool m_Draw = true;   // false: compute only the bounding rectangle
    bool m_Clip = false;  // m_ClipRect limits drawing
    CRect m_ClipRect;
    // Written by Render; all zero when nothing is drawn.
    mutable CRect m_BoundingRect;
};
