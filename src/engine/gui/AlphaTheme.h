// The alpha theme: the data-driven look (translucent textured borders from frames with alpha,
// designer fonts and colours, hover borders and sounds, a heading font and an icon animation in
// the title), stored with its skin data in a "JWindowSkin" file.
#pragma once

#include "gui/AlphaSkinData.h"
#include "gui/SkinTheme.h"

class CFrameInterface;

class CJWindowAlphaTheme : public CSkinTheme {
    DECLARE_PERSISTENT_CLASS(CJWindowAlphaTheme, CSkinTheme)
    // 0 normal corner; 1 the window carries a close button in its top-right corner.
    enum CTopRightCornerOption : int {
        eNormalCorner = 0,
        eCloseButtonCorner = 1,
    };

    CJWindowAlphaTheme();
    ~CJWindowAlphaTheme() override;

    void InitializeNewWindow(CJWindow* window, const CJWindow* parent) override;
    CFrame* GetBackgroundFrame(CJWindow* window) override;
    CButtonSkin* CreateButtonSkin(CJButton* button) override;
    CStaticTextSkin* CreateStaticTextSkin(CJStatic* control) override;
    CFrameWindowSkin* CreateFrameWindowSkin(CJFrameWindow* window) override;

    // The border's background (and the window's extra background) and/or its highlight.
    void DrawABorder(CJWindow* window, COffsetClippedProxyFrame* frame, const CRect* rect, const CSkinBorder* border,
                     bool drawBackground, CTopRightCornerOption corner, bool drawHighlight);
    // The texture, tiled as it lies on the target, shaped by the alpha frame whose hot spot
    // goes at (x, y). The shaping happens in a scratch copy: the alpha frame is never changed.
    static void DrawAnAlphaFrameWithTextureBackground(CJWindow* window, COffsetClippedProxyFrame* frame, int x, int y,
                                                      const CFrameInterface* alphaFrame,
                                                      const CFrameInterface* texture);

    CAlphaSkinData* GetSkinData() const { return m_pOptions; }
    // The message type id of "Remove Button Border".
    static unsigned int GetRemoveButtonBorderMessageID();

    CAlphaSkinData* m_pOptions = nullptr;
};

class CJWindowAlphaButtonSkin : public CButtonSkin {
public:
    CJWindowAlphaButtonSkin(CJButton* button, CJWindowAlphaTheme* theme);
    bool HandleMessage(CMessage* message) override;
    void Draw(COffsetClippedProxyFrame* frame) override;
    void CalculateSize() override;
    bool GetBorderRemoved() const { return m_bBorderRemoved; }

private:
    CJWindowAlphaTheme* m_pTheme;
    bool m_bBorderRemoved = false;
};

class CJWindowAlphaStaticTextSkin : public CStaticTextSkin {
public:
    CJWindowAlphaStaticTextSkin(CJStatic* control, CJWindowAlphaTheme* theme);

private:
    CJWindowAlphaTheme* m_pTheme;
};

class CJWindowAlphaFrameWindowSkin : public CFrameWindowSkin {
public:
    CJWindowAlphaFrameWindowSkin(CJFrameWindow* window, CJWindowAlphaTheme* theme)
        : CFrameWindowSkin(window), m_pTheme(theme)
    {
    }
    void DrawBackground(COffsetClippedProxyFrame* frame) override;
    void DrawForeground(COffsetClippedProxyFrame* frame) override;
    CFont* GetTitleFont() override;
    int GetOrigonTop() const override;

private:
    CJWindowAlphaTheme* m_pTheme;
};
