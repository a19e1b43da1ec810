// CFontBrowserItem: a font in the asset browsers, shown as its letter A.
#pragma once

#include "object/ImageBrowserItemBridge.h"

class CFont;

class CFontBrowserItem : public CImageBrowserItemBridge {
public:
    // Item 0 whose name says "none" (any letter case) shows nothing; any other item fetches,
    // and so loads, its font.
    CFontBrowserItem(CVirtualTree* tree, unsigned int index);
    // The glyph for 'A' with its hot spot at the point, with the font's blit type.
    void Draw(CFrameInterface* target, CPoint* point) override;
    void Update(float) override {}
    // The glyph's clipping rectangle; without a font or glyph the rectangle is not written.
    void GetBoundingRect(CRect* rect) override;

    CFont* GetFont() const { return m_pFont; }

private:
    CFont* m_pFont = nullptr;  // not owned
};

CImageBrowserItemBridge* FontToImageBrowserBridgeFactory(CVirtualTree* tree, unsigned int index);
