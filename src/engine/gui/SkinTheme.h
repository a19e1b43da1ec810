// Skin themes: CSkinTheme initialises every new window (font, colours, spacing), may give its
// background frame, and makes the per-control skins that draw buttons, static texts and frame
// windows. CSkinThemeList is the asset list "Skin Themes" ("JWindowSkin" files).
#pragma once

#include "object/Object.h"
#include "object/ObjectFileArray.h"
#include "runtime/PooledClassBase.h"

class CFont;
class CFrame;
class CJButton;
class CJFrameWindow;
class CJStatic;
class CJWindow;
class CMessage;
class COffsetClippedProxyFrame;
class CButtonSkin;
class CStaticTextSkin;
class CFrameWindowSkin;

class CSkinTheme : public CObject {
    DECLARE_PERSISTENT_CLASS(CSkinTheme, CObject)
    CSkinTheme();
    ~CSkinTheme() override;

    // The list's file names (CObjectArrayTemplate asks the item class).
    static const char* GetSourceDataFileMask() { return "JWindowSkin"; }
    static const char* GetNativeDataFileMask() { return nullptr; }
    static bool CountSourceFilesOrFolders() { return false; }
    static const char* GetSaveExtension() { return "JWindowSkin"; }

    // Applies the theme's defaults to a window under construction (parent may be null).
    virtual void InitializeNewWindow(CJWindow* window, const CJWindow* parent) = 0;
    // The frame that tiles the window's background, or null.
    virtual CFrame* GetBackgroundFrame(CJWindow* window);
    virtual CButtonSkin* CreateButtonSkin(CJButton* button) = 0;
    virtual CStaticTextSkin* CreateStaticTextSkin(CJStatic* control) = 0;
    virtual CFrameWindowSkin* CreateFrameWindowSkin(CJFrameWindow* window) = 0;
};

// A control's skin: a small plain object made by the control's theme and owned by the control.
class CWindowSkin : public CPooledClassBase {
public:
    CWindowSkin() = default;
    CWindowSkin(const CWindowSkin&) = delete;
    CWindowSkin& operator=(const CWindowSkin&) = delete;
    virtual ~CWindowSkin() = default;
    virtual bool HandleMessage(CMessage*) { return false; }
};

class CButtonSkin : public CWindowSkin {
public:
    explicit CButtonSkin(CJButton* button) : m_pButton(button) {}
    // Draws the whole button (background, images, text, border) into its own target.
    virtual void Draw(COffsetClippedProxyFrame* frame) = 0;
    // Sets the button's size from its text, font and space around text.
    virtual void CalculateSize() = 0;
    CJButton* GetButton() const { return m_pButton; }

protected:
    CJButton* m_pButton;
};

class CStaticTextSkin : public CWindowSkin {
public:
    explicit CStaticTextSkin(CJStatic* control) : m_pControl(control) {}

protected:
    CJStatic* m_pControl;
};

class CFrameWindowSkin : public CWindowSkin {
public:
    explicit CFrameWindowSkin(CJFrameWindow* window) : m_pWindow(window) {}
    // Background, frame and title bar, before the children.
    virtual void DrawBackground(COffsetClippedProxyFrame* frame) = 0;
    // Whatever goes over the children.
    virtual void DrawForeground(COffsetClippedProxyFrame* frame) = 0;
    virtual CFont* GetTitleFont();
    // Where the client area starts below the title band; 0 without a title.
    virtual int GetOrigonTop() const = 0;

protected:
    CJFrameWindow* m_pWindow;
};

// The asset list of skin themes; a name the list lacks is fatal ("Fatal Not Found Error").
class CSkinThemeList : public CObjectArrayTemplate<CSkinTheme, CSkinTheme> {
public:
    static CSkinThemeList* Instance();
    // Asset browsers show each theme through this factory: a live sample by default
    // (SkinThemeToImageBrowserBridgeFactory, WindowedBrowsableImage.h).
    CImageBrowserBridgeFactory GetImageBrowserBridgeFactory() override { return s_pBrowserFactory; }
    static void SetImageBrowserBridgeFactory(CImageBrowserBridgeFactory factory) { s_pBrowserFactory = factory; }

private:
    CSkinThemeList() = default;
    static CImageBrowserBridgeFactory s_pBrowserFactory;
};
