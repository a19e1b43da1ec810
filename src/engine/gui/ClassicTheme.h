// The classic theme: the built-in look and the fallback of every window. Bevelled buttons and
// frame windows drawn with the toolkit's shading over the shared window textures, titles in the
// window's own font. No data file, no properties.
#pragma once

#include "gui/SkinTheme.h"

class CJWindowClassicTheme : public CSkinTheme {
    DECLARE_PERSISTENT_CLASS(CJWindowClassicTheme, CSkinTheme)
    CJWindowClassicTheme();
    ~CJWindowClassicTheme() override;

    // The built-in instance, made on first use.
    static CJWindowClassicTheme& Instance();

    void InitializeNewWindow(CJWindow* window, const CJWindow* parent) override;
    CButtonSkin* CreateButtonSkin(CJButton* button) override;
    CStaticTextSkin* CreateStaticTextSkin(CJStatic* control) override;
    CFrameWindowSkin* CreateFrameWindowSkin(CJFrameWindow* window) override;
};

class CJWindowClassicButtonSkin : public CButtonSkin {
public:
    CJWindowClassicButtonSkin(CJButton* button, CJWindowClassicTheme* theme) : CButtonSkin(button), m_pTheme(theme) {}
    void Draw(COffsetClippedProxyFrame* frame) override;
    void CalculateSize() override;

private:
    CJWindowClassicTheme* m_pTheme;
};

class CJWindowClassicStaticSkin : public CStaticTextSkin {
public:
    CJWindowClassicStaticSkin(CJStatic* control, CJWindowClassicTheme* theme)
        : CStaticTextSkin(control), m_pTheme(theme)
    {
    }

private:
    CJWindowClassicTheme* m_pTheme;
};

class CJWindowClassicFrameWindowSkin : public CFrameWindowSkin {
public:
    CJWindowClassicFrameWindowSkin(CJFrameWindow* window, CJWindowClassicTheme* theme)
        : CFrameWindowSkin(window), m_pTheme(theme)
    {
    }
    void DrawBackground(COffsetClippedProxyFrame* frame) override;
    void DrawForeground(COffsetClippedProxyFrame*) override {}
    int GetOrigonTop() const override;

private:
    CJWindowClassicTheme* m_pTheme;
};

// Whether a button draws pressed: pressed with the pointer inside, flashing after a press, or on.
bool ButtonLooksPressed(CJButton* button);
