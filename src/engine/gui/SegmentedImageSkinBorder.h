// The nine-segment border of the alpha theme: one designed image stretched over a rectangle of
// any size by drawing its four corners once and tiling its edges and centre; and RepeatingBlit,
// which tiles a source rectangle over a destination rectangle without scaling.
#pragma once

#include "gui/AlphaSkinData.h"

class CBlitType;
class CFrameInterface;

class CSegmentedImageSkinBorder : public CSkinBorder {
    DECLARE_PERSISTENT_CLASS(CSegmentedImageSkinBorder, CSkinBorder)
    CSegmentedImageSkinBorder();
    ~CSegmentedImageSkinBorder() override;

    void DrawAnAlphaBackground(CJWindow* window, COffsetClippedProxyFrame* frame, const CRect* rect,
                               CJWindowAlphaTheme* theme) const override;
    void DrawABorderHighlight(CJWindow* window, COffsetClippedProxyFrame* frame, const CRect* rect,
                              CJWindowAlphaTheme* theme, bool special) const override;
    // The image of the default frame list's entry cut into nine segments over rect (nothing for 0).
    virtual void DrawSegmentedImage(unsigned int frameIndex, CJWindow* window, COffsetClippedProxyFrame* frame,
                                    const CRect* rect, CJWindowAlphaTheme* theme) const;

    unsigned int m_BackgroundImage = 0;
    unsigned int m_OverlayImage = 0;
    int m_LeftBorderWidth = 20;
    int m_RightBorderWidth = 20;
    int m_TopBorderHeight = 20;
    int m_BottomBorderHeight = 20;
    int m_LeftOverhang = 0;
    int m_RightOverhang = 0;
    int m_TopOverhang = 0;
    int m_BottomOverhang = 0;
    bool m_DrawCenter = true;
};

// Tiles the source rectangle over the destination rectangle, one blit per tile; the last row
// and column are cut, never scaled. An empty source draws nothing.
void RepeatingBlit(CFrameInterface* target, const CFrameInterface* source, const CRect* sourceRect,
                   const CRect* destRect, const CBlitType* blitType);
