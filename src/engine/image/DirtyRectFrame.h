// CDirtyRectFrame: the back buffer. It marks every area drawn into it, keeps one record per
// screen buffer, restores the background under the last picture and copies only the areas
// that changed for the buffer about to be shown.
#pragma once

#include <cstdint>

#include "image/DirtyRect.h"
#include "image/Frame.h"

class CDirtyRectFrame : public CFrame {
    DECLARE_PERSISTENT_CLASS(CDirtyRectFrame, CFrame)
public:
    using CFrame::Blit;
    using CFrame::Erase;
    using CFrame::Initialize;
    using CFrame::FillBox;
    using CFrame::LineFloat;
    using CFrame::TransBox;

    enum EDrawingMode : uint32_t {
        eMarkOnly = 0,        // nothing is drawn; the areas are still marked
        eNormal = 1,
        eOnlyIntoDirty = 2,   // only into areas already dirty in the erase set
    };
    // Sets marked by drawing (the dirty mask) and by SetDirty.
    static constexpr uint32_t kEraseSet = 1;
    static constexpr uint32_t kCurrentBuffer = 2;
    static constexpr uint32_t kAllBuffers = 4;

    CDirtyRectFrame();
    ~CDirtyRectFrame() override;

    // CFrame::Initialize, every set sized to the frame, everything dirty (mask 3).
    void Initialize(unsigned int width, unsigned int height, unsigned int depth);
    // Recreates the per-buffer records (count at least 1); the current buffer becomes 0.
    void SetNumBuffers(unsigned int count);
    unsigned int GetNumBuffers() const { return m_NumBuffers; }
    unsigned int GetCurrentBuffer() const { return m_CurrentBuffer; }
    // The next buffer, after the last the first; called after each screen flip.
    void SwitchBuffers();

    // Marks rect (frame coordinates; null for the whole frame) in the sets the mask names.
    void SetDirty(uint32_t mask, const CRect* rect);
    void SetDirtyInBufferSpace(uint32_t mask, const CRect* rect) const;
    // Marks every run of the set (buffer space, sized as this frame's sets) in the sets the
    // mask names.
    void SetDirtyInBufferSpace(uint32_t mask, const CDirtyRects& set) const;
    // Counts every marking, by drawing or by SetDirty: two readings differ when anything
    // marked the frame in between.
    uint32_t GetMarkCount() const { return m_MarkCount; }
    void EraseFrameOrColorChanged(const CRect* rect) { SetDirty(kEraseSet | kAllBuffers, rect); }
    // The background copied back into erased areas (not owned; null for the erase colour).
    void SetEraseFrame(CFrameInterface* frame);
    CFrameInterface* GetEraseFrame() const { return m_pEraseFrame; }
    void SetEraseColor(unsigned int r, unsigned int g, unsigned int b, unsigned int a);
    void SetDrawingMode(EDrawingMode mode) { m_DrawingMode = mode; }
    EDrawingMode GetDrawingMode() const { return m_DrawingMode; }
    void SetDirtyMask(uint32_t mask) { m_DirtyMask = mask; }
    uint32_t GetDirtyMask() const { return m_DirtyMask; }
    // A clipping rectangle of its own (frame coordinates), kept within the frame; null for the
    // frame's.
    void SetClippingRect(const CRect* rect);

    // Copies the changed areas (this buffer's drawing now and at its last showing) to the
    // target at the same places, then this buffer's drawn set is clean.
    void DrawDirtyRects(CFrameInterface* target, const CBlitType* blitType);
    void DrawDirtyRectsWithoutSettingClean(CFrameInterface* target, const CBlitType* blitType);

    const CDirtyRects& GetEraseSet() const { return m_EraseSet; }
    const CDirtyRects& GetDrawnSet(unsigned int buffer) const { return m_pDrawn[buffer < m_NumBuffers ? buffer : 0]; }
    const CDirtyRects& GetShownSet(unsigned int buffer) const { return m_pShown[buffer < m_NumBuffers ? buffer : 0]; }

    // ---- Drawing (each marks what it touches) ----
    bool Render(const CRenderableObject& object) override;
    // Restores the erase set's areas from the erase frame or colour; the erase set is clean.
    void Erase() override;
    void Fill(const CColor& color) override;
    void FillBox(const CRect* rect, const CColor& color) override;
    // Marks rect, for callers that write pixels themselves.
    unsigned char* GetBuffer(const CRect* rect) const override;
    unsigned char* GetBuffer() const override { return m_pBuffer; }
    void GetClippingRect(CRect* rect) const override;
    void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const CColor& color) override;
    void LineFloat(float x1, float y1, float x2, float y2, const CColor& color, float width) override;
    // The rectangle a line drawn with float end points may touch (each coordinate kept inside the
    // range rectangles can hold).
    static CRect LineFloatBounds(float x1, float y1, float x2, float y2, float width);
    void PSet(int32_t x, int32_t y, const CColor& color) override;
    void TransBox(const CRect* rect, const CPalette* remap) override;
    void BlitFast(const CFrameInterface* source, const CRect* sourceRect, const CRect* destRect,
                  const CBlitType* blitType) override;
    // Marks rect in this buffer's drawn set and the erase set, then erases it.
    virtual bool Erase(CRect* rect);

    // ---- The screen's brightness, which the platform layer supplies ----
    // Answers whether target is the screen frame and, if so, its total gamma (brightness times
    // fade). Until one is installed no target is the screen.
    using CScreenGammaHook = bool (*)(const CFrameInterface* target, float* totalGamma);
    static CScreenGammaHook SetScreenGammaHook(CScreenGammaHook hook);

private:
    void ResizeSets();
    // The erase set's dirty runs that meet rect (buffer space), each as a rectangle.
    template <class TFunction>
    void ForEachEraseRunIn(const CRect& rect, TFunction function) const;

    CColor m_EraseColor;
    CFrameInterface* m_pEraseFrame = nullptr;
    unsigned int m_CurrentBuffer = 0;
    unsigned int m_NumBuffers = 0;
    CDirtyRects* m_pDrawn = nullptr;
    CDirtyRects* m_pShown = nullptr;
    float* m_pGamma = nullptr;
    mutable CDirtyRects m_EraseSet;
    CDirtyRects m_UnionSet;
    bool m_HasClippingRect = false;
    CRect m_ClippingRect;
    EDrawingMode m_DrawingMode = eNormal;
    uint32_t m_DirtyMask = kEraseSet | kCurrentBuffer;
    mutable uint32_t m_MarkCount = 0;
};
