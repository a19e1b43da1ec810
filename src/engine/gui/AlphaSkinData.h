// The data of the alpha theme: skin borders (the simple bevel, the texture shaped by alpha
// corners with a frame of highlight pieces) and CAlphaSkinData with the theme's fonts, colours,
// spacing, borders and sounds; and the frame-list filter of power-of-two textures.
#pragma once

#include "image/PixelTypes.h"
#include "object/ListFilter.h"
#include "object/Object.h"
#include "runtime/Rect.h"

class CFont;
class CFrame;
class CFrameList;
class CJWindow;
class CJWindowAlphaTheme;
class COffsetClippedProxyFrame;

// Draws a window's background (before its children) and its highlight (frame pieces, corners,
// decals; after the children for frame windows). rect is in the target's coordinates.
class CSkinBorder : public CObject {
    DECLARE_PERSISTENT_CLASS(CSkinBorder, CObject)
    CSkinBorder();
    ~CSkinBorder() override;

    virtual void DrawAnAlphaBackground(CJWindow* window, COffsetClippedProxyFrame* frame, const CRect* rect,
                                       CJWindowAlphaTheme* theme) const = 0;
    virtual void DrawABorderHighlight(CJWindow* window, COffsetClippedProxyFrame* frame, const CRect* rect,
                                      CJWindowAlphaTheme* theme, bool special) const = 0;

    // The background texture frame, or null.
    CFrame* GetBackgroundTexture() const;

    unsigned int m_BackgroundTexture = 0;  // index into DefaultFrameList; 0 none
    CColor m_BackgroundColor;
};

// While it lives, the target clips to the window's parent as seen from the window, so borders
// that overhang the window are cut at the parent's edges.
class CParentClipScope {
public:
    CParentClipScope(CJWindow* window, COffsetClippedProxyFrame* frame);
    ~CParentClipScope();
    CParentClipScope(const CParentClipScope&) = delete;
    CParentClipScope& operator=(const CParentClipScope&) = delete;

private:
    COffsetClippedProxyFrame* m_pFrame;
    CRect m_Saved;
};

// A bevel of one-pixel lines over a texture or a colour.
class CClassicSkinBorder : public CSkinBorder {
    DECLARE_PERSISTENT_CLASS(CClassicSkinBorder, CSkinBorder)
    CClassicSkinBorder();
    ~CClassicSkinBorder() override;
    void DrawAnAlphaBackground(CJWindow* window, COffsetClippedProxyFrame* frame, const CRect* rect,
                               CJWindowAlphaTheme* theme) const override;
    void DrawABorderHighlight(CJWindow* window, COffsetClippedProxyFrame* frame, const CRect* rect,
                              CJWindowAlphaTheme* theme, bool special) const override;

    int m_TextureMargin = 0;
    CColor m_TopOuterColor;
    CColor m_TopInnerColor;
    CColor m_BottomInnerColor;
    CColor m_BottomOuterColor;
};

// A texture whose corners are cut by alpha frames, with eight frame pieces, corners and decals.
class CAlphaSkinBorder : public CSkinBorder {
    DECLARE_PERSISTENT_CLASS(CAlphaSkinBorder, CSkinBorder)
    CAlphaSkinBorder();
    ~CAlphaSkinBorder() override;
    void DrawAnAlphaBackground(CJWindow* window, COffsetClippedProxyFrame* frame, const CRect* rect,
                               CJWindowAlphaTheme* theme) const override;
    void DrawABorderHighlight(CJWindow* window, COffsetClippedProxyFrame* frame, const CRect* rect,
                              CJWindowAlphaTheme* theme, bool special) const override;

    unsigned int m_TopLeftAlpha = 0;
    unsigned int m_TopRightAlpha = 0;
    unsigned int m_BottomLeftAlpha = 0;
    unsigned int m_BottomRightAlpha = 0;
    int m_LeftSideOffset = 0;
    int m_TopSideOffset = 0;
    int m_RightSideOffset = 0;
    int m_BottomSideOffset = 0;
    unsigned int m_TopLeftHighlight = 0;
    unsigned int m_TopCenterHighlight = 0;
    unsigned int m_TopRightHighlight = 0;
    unsigned int m_CenterLeftHighlight = 0;
    unsigned int m_CenterRightHighlight = 0;
    unsigned int m_BottomLeftHighlight = 0;
    unsigned int m_BottomCenterHighlight = 0;
    unsigned int m_BottomRightHighlight = 0;
    bool m_OverlapCorners = false;
    int m_TopOverlapAmount = 0;
    unsigned int m_SpecialTopRightHighlight = 0;
    unsigned int m_TopCenterDecal = 0;
    unsigned int m_BottomCenterDecal = 0;
    unsigned int m_LeftCenterDecal = 0;
    unsigned int m_RightCenterDecal = 0;
};

// Everything the alpha theme is made of.
class CAlphaSkinData : public CObject {
    DECLARE_PERSISTENT_CLASS(CAlphaSkinData, CObject)
    CAlphaSkinData();
    ~CAlphaSkinData() override;
    // The legacy key "Space Between Controls" sets both spacings.
    void ReadCustomPropertyAscii(const char* name, const char* value, CObjectStream* stream) override;

    // "General Font", or the toolkit's system font when none is chosen.
    CFont* GetGeneralFont() const;
    // Their own fonts, or the general font.
    CFont* GetStaticTextControlFont() const;
    CFont* GetWindowHeadingFont() const;

    unsigned int m_GeneralFont = 0;
    CColor m_ShortcutKeyHighlightColor;
    CColor m_BackgroundColor;
    CColor m_SelectColor;
    unsigned int m_StaticTextControlFont = 0;
    unsigned int m_WindowHeadingFont = 0;
    int m_WindowHeadingOffset = 0;
    int m_WindowContentsOffsetWhenTitlePresent = -1;
    CPoint m_FrameWindowIconOffset;
    int m_VerticalSpaceBetweenControls = 8;
    int m_HorizontalSpaceBetweenControls = 8;
    int m_Margin = 8;
    CSkinBorder* m_pWindowBorder = nullptr;
    CSkinBorder* m_pListBoxBorder = nullptr;
    CSkinBorder* m_pButtonBorder = nullptr;
    CSkinBorder* m_pPressedButtonBorder = nullptr;
    CSkinBorder* m_pHoverButtonBorder = nullptr;
    int m_ButtonSpaceAroundText = 2;
    bool m_ApplyButtonTextOffsetWhenPressed = true;
    unsigned int m_EnterHoverSound = 0;
    unsigned int m_ExitHoverSound = 0;
};

// Offers only frames that are not run-length compressed and whose sides are powers of two.
class CFilterFrameListToOnlyPowerOfTwo : public CListFilter {
public:
    explicit CFilterFrameListToOnlyPowerOfTwo(CFrameList* list) : m_pList(list) {}
    bool ShouldItemBeIncluded(CVirtualArray* list, unsigned int index) const override;
    static CFilterFrameListToOnlyPowerOfTwo* Instance();

private:
    CFrameList* m_pList;
};

// The frame of a DefaultFrameList index; null for 0.
CFrame* SkinFrame(unsigned int index);
